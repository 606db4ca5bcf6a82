/*
 * Shows the phone entries of a module's local configuration and lets the user add, edit or remove
 * them. The constructor starts one read, whose result lands in m_config, and redrawList builds the
 * rows from that through shownUsers. Adding, editing and removing follow one path: check the local
 * connection, ask in a dialog, change a copy of the list and pass it to _saveUsers. That method
 * checks the list, sends it and updates m_config after a successful reply, so the rows show what
 * was last read or saved. m_loading holds back the list until the read ends, and m_saving keeps a
 * second change from starting during a save.
 */
#include "ui/module/settings/SimUsersV.h"

#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/ClearLayout.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/module/settings/HubWidgets.h"
#include "ui/module/settings/ModuleSettingsRules.h"
#include "ui/module/settings/SettingsDialogs.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

using namespace modsettings;

namespace {

// One entry: avatar, title, the phone under a name, and a delete button. Enter edits,
// Delete removes (after asking).
class SimUserRow final : public QFrame {
public:
    // Both callbacks are called without a test for emptiness, so the caller must pass two usable
    // functions.
    SimUserRow(const SimUserM& user, std::function<void()> edit, std::function<void()> remove, QWidget* parent)
        : QFrame(parent), m_edit(std::move(edit)), m_remove(std::move(remove)) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
        row->setSpacing(Space::m);
        auto* avatar = new HubIconBox(HubIcon::personPlus, 40, 20, 20, this);
        avatar->setIcon(HubIcon::sim);
        avatar->setColors(Theme::colors().secondaryContainer, Theme::colors().onSecondaryContainer);
        row->addWidget(avatar);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        auto* title = makeLabel(simUserTitle(user), TextStyle::TitleSmall, 600, QStringLiteral("title"), this);
        texts->addWidget(title);
        // A name of blanks only counts as none, and then no phone line goes under the title.
        const QString name = user.n.value_or(QString()).trimmed();
        if (!name.isEmpty()) {
            auto* phone = new ValueText(user.ph.value_or(QString()), this);
            phone->setObjectName(QStringLiteral("phone"));
            texts->addWidget(phone);
        }
        row->addLayout(texts, 1);
        auto* del = new IconButton(Glyph::Close, QStringLiteral("delete"), this);
        del->setColorFn([](const ColorScheme& c) { return c.error; });
        del->setToolTip(QCoreApplication::translate("SimUsersV", "Remove"));
        row->addWidget(del);
        QObject::connect(del, &QAbstractButton::clicked, this, [this] { m_remove(); });
    }

protected:
    // The release counts only inside the row, so pressing and then dragging off the row cancels
    // the edit.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint())) m_edit();
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // listed. Unhandled keys go to the base class, which lets the parent have them.
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: m_edit(); return;
        case Qt::Key_Delete: m_remove(); return;
        default: QFrame::keyPressEvent(e);
        }
    }
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        p.setPen(hasFocus() ? QPen(c.primary, 2) : QPen(c.outlineVariant, 1));
        p.setBrush(c.surfaceContainerLow);
        // The rectangle is one pixel smaller on each side because a 2 pixel pen reaches one pixel
        // past its path; without that the focus border would be cut off at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Radius::lm, Radius::lm);
        QFrame::paintEvent(e);
    }

private:
    std::function<void()> m_edit;
    std::function<void()> m_remove;
};

// The arguments are taken by value because they must live in the coroutine while it waits. No
// command object gives none, which the constructor reports like a failed read.
QCoro::Task<std::optional<LConfigM>> readUsers(ScreenContext ctx, ModuleVM module) {
    if (!ctx.commands) co_return std::nullopt;
    co_return co_await ctx.commands->moduleSettings().readLocalConfig(std::move(module), SimUsersV::kReadLimit,
                                                                       ctx.clock);
}

// A missing command object becomes an ordinary failed outcome, so _saveUsers needs no separate
// branch for it.
QCoro::Task<Outcome> saveUsers(ScreenContext ctx, ModuleVM module, QList<SimUserM> users) {
    if (!ctx.commands) co_return Outcome::failure(QCoreApplication::translate("Handlers", "Error sending data"));
    co_return co_await ctx.commands->moduleSettings().saveSimUsers(std::move(module), std::move(users));
}

}  // namespace

SimUsersV::SimUsersV(const ScreenContext& ctx, const ScreenArgs& args)
    : ModulePage(ctx, args.mid, QStringLiteral("simUsersPage")) {
    auto* scroll = named(new QScrollArea, QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHost = new QWidget;
    m_list = new QVBoxLayout(m_listHost);
    m_list->setContentsMargins(0, Space::s, 0, Space::l);
    m_list->setSpacing(Space::s);
    scroll->setWidget(new AdaptivePageBody(m_listHost, 840, 840, 840));
    auto* bar = new QProgressBar;
    bar->setObjectName(objectName() + QStringLiteral(".loading"));
    // Equal bounds of 0 make Qt show a bar that moves without a percentage, as the length of the
    // read is unknown.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(Space::xs);
    m_spinner = bar;
    contentLayout()->addWidget(m_spinner);
    contentLayout()->addWidget(scroll, 1);
    m_add = named(makeButton(ButtonKind::Filled, QString()), QStringLiteral("add"));
    m_add->hide();
    frame()->setFloatingActionButton(m_add);
    connect(m_add, &QPushButton::clicked, this, [this] { _onAddUser(); });
    // This needs m_add to exist already. m_loading is still true here, so only texts are set and
    // the list waits for the read.
    retranslate();
    followModule();

    if (const ModuleVM* vm = module()) {
        start(readUsers(context(), *vm), [this](std::optional<LConfigM> read) {
            if (read) m_config = std::move(read);
            else if (context().dialogs)
                context().dialogs->errorNotice(tr("Error fetching data"), std::chrono::seconds(4));
            // The flag must fall before redrawList, which otherwise clears the layout and returns
            // without drawing anything. This happens after a failed read too, so the page then
            // shows the empty state.
            m_loading = false;
            redrawList();
        });
    } else {
        m_loading = false;
        redrawList();
    }
}

void SimUsersV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("SIM users"));
    m_add->setText(tr("Add SIM user"));
    // The rows and the empty state get their texts when they are built, so a language change needs
    // them built again.
    if (!m_loading) redrawList();
}

// Returns a copy that callers may change freely; m_config is not touched by it. A configuration
// not read and one without a user list both give an empty list.
QList<SimUserM> SimUsersV::shownUsers() const {
    return m_config && m_config->susers ? *m_config->susers : QList<SimUserM>{};
}

// Rebuilds the whole list each time instead of updating rows. The old content is cleared before
// the loading check, so no stale rows stay beside the bar.
void SimUsersV::redrawList() {
    m_spinner->setVisible(m_loading);
    m_add->setVisible(!m_loading);
    clearLayout(m_list);
    if (m_loading) return;
    const QList<SimUserM> users = shownUsers();
    if (users.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(objectName() + QStringLiteral(".empty"));
        auto* col = new QVBoxLayout(empty);
        col->setContentsMargins(Space::xl, Space::xxl, Space::xl, Space::xxl);
        col->setSpacing(Space::s);
        auto* icon = new HubIconBox(HubIcon::sim, 36, 0, 36, empty);
        icon->setColors(Qt::transparent, Theme::colors().onSurfaceVariant);
        col->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = makeLabel(tr("No SIM users yet"), TextStyle::TitleMedium, 700, QStringLiteral("title"), empty);
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        auto* line = makeLabel(tr("Add phone numbers that are allowed to call the device."), TextStyle::BodyMedium, -1,
                               QStringLiteral("line"), empty);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        col->addWidget(line);
        m_list->addWidget(empty);
    } else {
        for (int i = 0; i < users.size(); ++i) {
            // The handlers hold their own copy of the entry, so they do not depend on an index or
            // on a list that a later save replaces.
            const SimUserM user = users[i];
            auto* row = new SimUserRow(user, [this, user] { _onEditUser(user); }, [this, user] { _onDeleteUser(user); },
                                       m_listHost);
            row->setObjectName(objectName() + QStringLiteral(".user.%1").arg(i));
            m_list->addWidget(row);
        }
    }
    // The stretch takes the spare height and keeps a short list at the top.
    m_list->addStretch(1);
}

void SimUsersV::setSaving(bool saving) {
    m_saving = saving;
    frame()->setBusy(saving);
}

// Besides answering, this tells the user why nothing happens when the link is down, so call it
// only in reply to a user action.
bool SimUsersV::_hasLocalConnection() {
    const ModuleVM* vm = module();
    if (vm && vm->localStatus == WSReconnectStatus::connected) return true;
    if (context().dialogs)
        context().dialogs->info(QCoreApplication::translate(
            "ModuleSettingsV", "To change this setting, connect to the device local Wi‑Fi"));
    return false;
}

void SimUsersV::_onAddUser() {
    // m_saving is tested first, so a click during a save does not bring up the connection notice.
    if (m_saving || !_hasLocalConnection()) return;
    start(SimUserDialog::ask(std::nullopt), [this](std::optional<SimUserM> entry) {
        if (!entry) return;
        QList<SimUserM> users = shownUsers();
        users << *entry;
        _saveUsers(users);
    });
}

void SimUsersV::_onEditUser(SimUserM entry) {
    if (m_saving || !_hasLocalConnection()) return;
    start(SimUserDialog::ask(entry), [this, entry](std::optional<SimUserM> edited) {
        if (!edited) return;
        QList<SimUserM> users = shownUsers();
        // The entry is looked up by value in the list as it is now, not by its old position.
        // Entries equal to it are all replaced; if none is left, the list goes on unchanged.
        for (SimUserM& u : users)
            if (u == entry) u = *edited;
        _saveUsers(users);
    });
}

void SimUsersV::_onDeleteUser(SimUserM entry) {
    // The dialogs are required here because nothing is removed without a confirmation.
    if (m_saving || !_hasLocalConnection() || !context().dialogs) return;
    const QString question = tr("Remove SIM user ") + entry.ph.value_or(QString()) + u'?';
    start(context().dialogs->confirm(question), [this, entry](bool yes) {
        if (!yes) return;
        QList<SimUserM> users = shownUsers();
        users.removeAll(entry);
        _saveUsers(users);
    });
}

void SimUsersV::_saveUsers(QList<SimUserM> users) {
    // Without a configuration that was read, nothing is sent. After a failed read the page looks
    // empty, and a save from there would send a list holding just the new entry.
    if (!m_config || m_saving) return;
    const SimUsersCheck check = checkSimUsers(users);
    if (check.duplicate) {
        if (context().dialogs)
            context().dialogs->errorNotice(tr("This phone number is already added"), std::chrono::seconds(4));
        return;
    }
    const ModuleVM* vm = module();
    if (!vm) return;
    setSaving(true);
    // The list returned by the check is both sent and kept, so the page later shows exactly what
    // was sent, not the unchecked input.
    start(saveUsers(context(), *vm, check.users), [this, kept = check.users](Outcome outcome) {
        // Cleared before the outcome is examined, so a failed save also leaves the page usable.
        setSaving(false);
        if (!outcome.ok) {
            if (context().dialogs) context().dialogs->errorNotice(outcome.error, std::chrono::seconds(4));
            return;
        }
        // Reached on success only; after a failure the old configuration and its rows stay as they
        // were.
        m_config = m_config->copyWith(kept);
        redrawList();
        if (context().dialogs) context().dialogs->toast(QCoreApplication::translate("Handlers", "Saved"), false);
    });
}

}  // namespace halvo
