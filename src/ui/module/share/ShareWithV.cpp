/*
 * Lists the accounts that may use a module, without its owner, and shares the module, transfers it
 * or removes an account through the backend. The constructor starts _init, which loads the list
 * into m_users; redraw then builds the rows from it. Sharing, transferring and removing each ask
 * the user first and then run changeThenLoad, which makes the change and reads the list again, so
 * m_users is never edited by hand. m_busy is set before a backend call and cleared in both of its
 * result handlers, and the user actions do nothing while it is set.
 */
#include "ui/module/share/ShareWithV.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/ClearLayout.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/module/ListRow.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

using namespace std::chrono_literals;

// One account with access: its phone, left to right, and a red delete button at the end.
// Delete on the row removes it too (after asking).
class ShareUserRow final : public QWidget {
public:
    ShareUserRow(const QString& objectName, const QString& phone, const QString& removeTip,
                 std::function<void()> remove, QWidget* parent = nullptr)
        : QWidget(parent), m_remove(std::move(remove)) {
        setObjectName(objectName);
        setAccessibleName(phone);
        setMinimumHeight(52);
        setFocusPolicy(Qt::StrongFocus);
        auto* row = new QHBoxLayout(this);
        setStartEndMargins(this, row, QMargins(Space::l, Space::xs, Space::xs, Space::xs));
        row->setSpacing(Space::m);
        // The number keeps its own order and sits at the start of the row in either direction.
        auto* text = new ValueText(phone, this);
        text->setObjectName(QStringLiteral("phone"));
        text->setFont(Theme::font(TextStyle::BodyLarge));
        row->addWidget(text);
        row->addStretch(1);
        auto* del = new IconButton(Glyph::Trash, objectName + QStringLiteral(".delete"), this);
        del->setColorFn([](const ColorScheme& c) { return c.error; });
        del->setToolTip(removeTip);
        connect(del, &QAbstractButton::clicked, this, [this] { m_remove(); });
        row->addWidget(del);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Only Delete is taken here; other keys go to the base class, which lets the parent have
        // them.
        if (e->key() == Qt::Key_Delete) {
            m_remove();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    // The focus frame is painted only while the row has focus, so gaining and losing it both ask
    // for a repaint.
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::colors().primary, 2));
        p.setBrush(Theme::alpha(Theme::colors().onSurface, 0.05));
        // Moving the outline in by one pixel leaves room for the outer half of the 2 pixel pen.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }

private:
    std::function<void()> m_remove;
};

QColor addColor(const ColorScheme& c) { return c.success; }

}  // namespace

// The phone is the one required text, since removal addresses an account by it. A missing id or
// role becomes empty text, and an account without a role therefore counts as no owner and is
// listed.
ShareUser ShareUser::fromMap(const Json& map) {
    json::requireObject(map, "share user");
    ShareUser u;
    u.name = json::optText(map, "name");
    u.id = json::optText(map, "id").value_or(QString());
    u.phone = json::reqText(map, "phone");
    u.role = json::optText(map, "role").value_or(QString());
    return u;
}

// The four values go into a single arg call, which fills the places in one pass, so a name that
// itself contains %1 is left as it is. A missing name is written as null.
QString ShareUser::toString() const {
    return QStringLiteral("ShareUser(role: %1, phone: %2, id: %3, name: %4)")
        .arg(role, phone, id, name.value_or(QStringLiteral("null")));
}

// For a "params" list of an owner and two guests this gives the two guests in their order. One bad
// item fails the whole reply, so a partly read list is never returned.
QList<ShareUser> ShareWithV::usersOf(const Json& reply) {
    const Json* params = json::find(reply, "params");
    // A missing "params" and one of another kind fail alike, while an empty list is valid and
    // gives no users.
    if (!params || !params->is_array()) throw AppError(QStringLiteral("Invalid user list response"), AppError::Kind::Format);
    QList<ShareUser> users;
    for (const Json& item : *params) {
        const ShareUser user = ShareUser::fromMap(item);
        if (!user.isOwner()) users.append(user);
    }
    return users;
}

// The order matters: redraw, called by retranslate, needs m_column, and the page must be busy
// before _init, whose handlers clear that state. The first drawing already has the share and
// transfer rows, but m_busy blocks them until the load ends.
ShareWithV::ShareWithV(const ScreenContext& ctx, const ScreenArgs& args)
    : PageBase(QStringLiteral("shareWithPage")), m_ctx(ctx), m_mid(args.mid) {
    auto* scroll = named(new QScrollArea, QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, Space::l, 0, Space::l);
    m_column->setSpacing(0);
    scroll->setWidget(new AdaptivePageBody(body, 720, 720, 720));
    frame()->setBody(scroll);
    retranslate();
    setBusy(true);
    _init();
}

// May be null. Callers pass it on unchecked, and the coroutines turn it into an error that arrives
// in the normal failure handler.
RPC_Remote_Service* ShareWithV::remote() const { return m_ctx.commands ? m_ctx.commands->deps().remote : nullptr; }

void ShareWithV::retranslate() {
    frame()->appBar()->setTitle(tr("Sharing"));
    redraw();
}

void ShareWithV::setBusy(bool busy) {
    m_busy = busy;
    frame()->setBusy(busy);
}

// The user sees the text chosen by the dialogs object, while the log gets the plain error text.
// Without dialogs the error is only logged.
void ShareWithV::failed(std::exception_ptr error, std::chrono::seconds shown) {
    const QString text = m_ctx.dialogs ? m_ctx.dialogs->errorMessage(error) : errorText(error);
    LogA::e(QStringLiteral("Sharing of %1 failed: %2").arg(m_mid, errorText(error)));
    if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(text, shown);
}

namespace {
QCoro::Task<QList<ShareUser>> loadUsers(RPC_Remote_Service* remote, QString mid) {
    // Thrown inside the coroutine, this becomes the task's failure and does not reach the code
    // that creates the task.
    if (!remote) throw AppError(QStringLiteral("No backend"));
    const Json reply = co_await remote->v1_module_get_users(std::move(mid));
    LogA::i(QStringLiteral("result = ") + dumpJsonQ(reply));
    co_return ShareWithV::usersOf(reply);
}

QString usersText(const QList<ShareUser>& users) {
    QStringList parts;
    for (const ShareUser& u : users) parts << u.toString();
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
}  // namespace

// On failure the sections are hidden, and nothing in this class shows them again, so a new attempt
// needs the page to be opened anew. A failure in a later change does not hide them.
void ShareWithV::_init() {
    start(
        loadUsers(remote(), m_mid),
        [this](QList<ShareUser> users) {
            m_users = std::move(users);
            LogA::i(QStringLiteral("users: ") + usersText(m_users));
            setBusy(false);
            redraw();
        },
        [this](std::exception_ptr error) {
            // After a failed load the page stays empty but for its title.
            m_sectionsShown = false;
            failed(error, 20s);
            LogA::i(QStringLiteral("users: ") + usersText(m_users));
            setBusy(false);
            redraw();
        });
}

QCoro::Task<std::optional<QString>> ShareWithV::askPhone() {
    EditNameOptions o;
    o.initialName = QStringLiteral("09");
    o.textDirection = Qt::LeftToRight;
    o.keyboardType = KeyboardType::phone;
    // With the start text unselected, typing continues after 09 instead of replacing it.
    o.selectInitialText = false;
    co_return co_await dEditName2(tr("Phone number"), o);
}

namespace {

// One change, then the list read again; the users it reads come back.
using ShareCall = QCoro::Task<Json> (RPC_Remote_Service::*)(QString, QString);
// The three changes have the same form, module id and phone, so a member pointer selects the call.
// A failed change ends here without a read. A failed read after a good change is reported the same
// way, so an error does not prove that the change was refused.
QCoro::Task<QList<ShareUser>> changeThenLoad(RPC_Remote_Service* remote, ShareCall call, QString mid, QString phone) {
    if (!remote) throw AppError(QStringLiteral("No backend"));
    // The module id is copied here because the read below still needs it; the phone is used once
    // and can be moved.
    co_await (remote->*call)(mid, std::move(phone));
    co_return co_await loadUsers(remote, std::move(mid));
}
}  // namespace

void ShareWithV::_onShare() {
    if (m_busy) return;
    start(askPhone(), [this](std::optional<QString> phone) {
        // The page was not marked busy while the dialog was open, so m_busy is tested again in
        // case another operation has started. A cancelled dialog and an empty number both end here
        // without a call.
        if (!phone || phone->isEmpty() || m_busy) return;
        setBusy(true);
        LogA::i(QStringLiteral("sharing ") + m_mid + QStringLiteral(" with ") + *phone);
        start(
            changeThenLoad(remote(), &RPC_Remote_Service::v1_module_share_with_user, m_mid, *phone),
            [this](QList<ShareUser> users) {
                m_users = std::move(users);
                setBusy(false);
                redraw();
                if (m_ctx.dialogs) m_ctx.dialogs->info(tr("Module successfully shared. Restart the module to apply changes."));
            },
            [this](std::exception_ptr error) {
                failed(error, 20s);
                // No redraw is needed, as m_users has not changed.
                setBusy(false);
            });
    });
}

// Runs in three steps, confirmation, phone number and backend call, each started from the result
// of the one before. Stopping at either dialog leaves the module untouched.
void ShareWithV::_onTransfer() {
    if (m_busy || !m_ctx.dialogs) return;
    // The question comes before the number: a transfer cannot be taken back by this user.
    start(m_ctx.dialogs->confirm(tr("After transfer, only the new owner can access this device. Are you sure?")),
          [this](bool yes) {
              if (!yes) return;
              start(askPhone(), [this](std::optional<QString> phone) {
                  // This test after the second dialog is the last one before the call, so it also
                  // covers the time spent in the confirmation.
                  if (!phone || phone->isEmpty() || m_busy) return;
                  setBusy(true);
                  LogA::i(QStringLiteral("transferring ") + m_mid + QStringLiteral(" to ") + *phone);
                  start(
                      changeThenLoad(remote(), &RPC_Remote_Service::v1_module_transfer_ownership, m_mid, *phone),
                      [this](QList<ShareUser> users) {
                          m_users = std::move(users);
                          setBusy(false);
                          redraw();
                      },
                      [this](std::exception_ptr error) {
                          failed(error, 15s);
                          setBusy(false);
                      });
              });
          });
}

// The user is taken by value because a redraw during the question may destroy the row that started
// it. The same copy gives the phone for both the question and the call.
void ShareWithV::_onRemove(ShareUser user) {
    if (m_busy || !m_ctx.dialogs) return;
    start(m_ctx.dialogs->confirm(tr("Are you sure you want to remove access for ") + user.phone + u'?'),
          [this, user](bool yes) {
              if (!yes || m_busy) return;
              setBusy(true);
              start(
                  changeThenLoad(remote(), &RPC_Remote_Service::v1_module_remove_user, m_mid, user.phone),
                  [this](QList<ShareUser> users) {
                      m_users = std::move(users);
                      setBusy(false);
                      redraw();
                  },
                  [this](std::exception_ptr error) {
                      failed(error, 20s);
                      setBusy(false);
                  });
          });
}

// Builds all rows again from m_users and m_sectionsShown, so it must run after either of them
// changes.
void ShareWithV::redraw() {
    clearLayout(m_column);
    if (m_sectionsShown) {
        QList<QWidget*> rows;
        for (int i = 0; i < m_users.size(); ++i) {
            // Each handler keeps its own copy, so it stays valid after m_users is replaced.
            const ShareUser user = m_users[i];
            rows << new ShareUserRow(objectName() + QStringLiteral(".user.%1").arg(i), user.phone, tr("Remove"),
                                     [this, user] { _onRemove(user); });
        }
        auto* add = new ListRow(Glyph::Plus, objectName() + QStringLiteral(".share"));
        add->setGlyphColor(addColor);
        add->setTitle(tr("Share with new user"));
        connect(add, &QAbstractButton::clicked, this, [this] { _onShare(); });
        // The share row closes the same section as the accounts, so the section has a row even
        // when nobody else has access.
        rows << add;
        m_column->addWidget(new WSection(tr("Share with"), rows));
        m_column->addSpacing(20);
        auto* transfer = new ListRow(Glyph::Share, objectName() + QStringLiteral(".transfer"));
        transfer->setGlyphColor(addColor);
        transfer->setTitle(tr("Transfer ownership"));
        connect(transfer, &QAbstractButton::clicked, this, [this] { _onTransfer(); });
        m_column->addWidget(new WSection(std::nullopt, {transfer}));
    }
    m_column->addStretch(1);
}

}  // namespace halvo
