/*
 * Two set-up forms share one frame and one way of running their actions. A subclass constructor
 * calls buildFrame, adds its rows to form() and then calls finishFrame, which makes the buttons
 * and connects them. Save and test each validate the form, mark themselves busy and pass the
 * subclass's task to run, which clears the busy state and closes the sheet after a successful
 * save. The field values leave the sheet only through the callbacks given to the constructor.
 * ChannelSetupHost supplies callbacks that write a log line and, for a test, show a notice.
 */
#include "ui/notify/ChannelConfigSheets.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/form/WSheetFrame.h"
#include "ui/kit/form/WTextField.h"
#include "ui/notify/NotifyKit.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace halvo {

namespace channelsheets {

// Looks only for text and a colon after trimming: "123456789" is refused and "123456789:ABC"
// passes. callSave and callTest trim the same way, so the value checked is the value handed over.
// The free functions borrow ChannelSheetBase::tr to get a translation context.
QString botTokenProblem(const QString& token) {
    const QString t = token.trimmed();
    if (t.isEmpty()) return ChannelSheetBase::tr("This field is required");
    if (!t.contains(u':')) return ChannelSheetBase::tr("Invalid bot token format");
    return {};
}

// An absolute address is required, with any scheme. "example.com/webhook" fails because it has no
// scheme, and "localhost:8080/hook" fails because QUrl reads "localhost" as the scheme and finds
// no authority.
QString urlProblem(const QString& url) {
    const QString t = url.trimmed();
    if (t.isEmpty()) return ChannelSheetBase::tr("This field is required");
    // Strict mode reports malformed input, such as a space inside the address, where QUrl's
    // default mode would try to repair it.
    const QUrl u(t, QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty() || u.authority().isEmpty())
        return ChannelSheetBase::tr("Invalid URL format");
    return {};
}

// Keeps names unique, compared exactly and with case, which removeHeader and the remove buttons'
// object names build on. With A=1 and B=2 in the list, adding A=3 gives A=3, B=2: the position
// stays and only the value changes. A false result means the list was not touched.
bool addHeader(WebhookHeaders& headers, const QString& name, const QString& value) {
    const QString n = name.trimmed(), v = value.trimmed();
    if (n.isEmpty() || v.isEmpty()) return false;
    for (auto& h : headers)
        if (h.first == n) {
            h.second = v;
            return true;
        }
    headers.append({n, v});
    return true;
}

// Scheme, host, port and path stay in the result. The input is trimmed first, as it is for the
// check and the callbacks.
QString loggableUrl(const QString& url) {
    return QUrl(url.trimmed()).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

}  // namespace channelsheets

namespace {

// The sheet's form between its header and its buttons. It asks for the form's whole height at
// its width, so the sheet is as tall as the form where the window allows; in a shorter window
// it gives up height and the form scrolls (the scroll area keeps the form at its height for
// its width), and the fields keep theirs.
class ChannelSheetScroll final : public QScrollArea {
public:
    explicit ChannelSheetScroll(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("sheetScroll"));
        // The area sizes the form to its own width, so labels wrap and no horizontal scroll bar is
        // needed.
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QSizePolicy policy = sizePolicy();
        // Both this policy flag and the hasHeightForWidth override announce that the height
        // depends on the width, so a layout asks heightForWidth instead of relying on the size
        // hint alone.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // Wrapped labels make the form taller as it gets narrower, so its own answer for the width is
    // used. A form without such content gives its fixed hint, and before setWidget the answer is
    // 0.
    int heightForWidth(int width) const override {
        const QWidget* body = widget();
        if (!body) return 0;
        return body->hasHeightForWidth() ? body->heightForWidth(width) : body->sizeHint().height();
    }
    QSize sizeHint() const override {
        const QWidget* body = widget();
        const int w = body ? body->sizeHint().width() : 0;
        // Measures at the area's present width where it has one, since the form's preferred width
        // could wrap its texts differently and give a wrong height.
        return {w, heightForWidth(width() > 0 ? width() : w)};
    }
    // A zero minimum lets the layout shrink this area when space is short, before the header and
    // the action buttons have to give way.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool viewportEvent(QEvent* e) override {
        // The form changed its size wishes; it sits in the viewport, which has no layout. The
        // sheet is measured again, and the form gets its new height even when this area keeps
        // its own.
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            // This goes to the area and not to its viewport, so it does not come back through this
            // function. QScrollArea answers it by sizing its widget again.
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
        return QScrollArea::viewportEvent(e);
    }
};

// The sheet's header icon: the channel's sign in a rounded square of its colour.
class ChannelSheetBadge final : public QWidget {
public:
    ChannelSheetBadge(ChannelSheetBase::Badge badge, QWidget* parent) : QWidget(parent), m_badge(badge) {
        setObjectName(QStringLiteral("sheetBadge"));
        // The side is twice the sign's, so the centred sign has half an iconXL free on every side.
        setFixedSize(2 * Size::iconXL, 2 * Size::iconXL);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor color = Theme::colors().primary;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The same colour serves twice: at 15 percent for the square and at full strength for the
        // sign on it.
        p.setBrush(Theme::alpha(color, 0.15));
        p.drawRoundedRect(QRectF(rect()), Radius::l, Radius::l);
        QRectF sign(0, 0, Size::iconXL, Size::iconXL);
        sign.moveCenter(QRectF(rect()).center());
        // The webhook's sign is symmetric; the plane flies the way the page reads.
        if (m_badge == ChannelSheetBase::Badge::webhook) Glyphs::paint(p, Glyph::Share, sign, color);
        else Glyphs::paint(p, Glyph::Send, sign, color, layoutDirection() == Qt::RightToLeft);
    }

private:
    ChannelSheetBase::Badge m_badge;
};

// The rounded box of a help text.
class ChannelHelpBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Painted beneath the icon and the text, which are child widgets.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(Theme::colors().surfaceContainerHighest, 0.5));
        p.drawRoundedRect(QRectF(rect()), Radius::l, Radius::l);
    }
};

}  // namespace

// Builds no content yet: m_form and the buttons stay null until the subclass constructor has
// called buildFrame and finishFrame.
ChannelSheetBase::ChannelSheetBase(QWidget* host, const QString& objectName)
    : DialogOverlay(host, objectName, Geometry{560, 0, 0, 24, Radius::xxl, true}) {}

// Must run before form() is used. It nests three columns: m_col holds the fixed parts and the
// scroll area, m_body is what scrolls, and m_form sits first inside m_body. Rows added to m_form
// later therefore still land above the help box that finishFrame appends to m_body.
void ChannelSheetBase::buildFrame(Badge badge, const QString& title, const QString& subtitle) {
    m_col = new QVBoxLayout(card());
    m_col->setContentsMargins(Space::xxl, Space::s, Space::xxl, Space::l);
    m_col->setSpacing(Space::m);
    m_col->addWidget(new WSheetHandle(card()));
    auto* header = new QHBoxLayout;
    header->setSpacing(Space::m);
    header->addWidget(new ChannelSheetBadge(badge, card()), 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    m_title = notifyLabel(title, TextStyle::TitleMedium, card(), QFont::Bold);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_subtitle = notifyLabel(subtitle, TextStyle::BodySmall, card(), -1, true);
    col->addWidget(m_title);
    col->addWidget(m_subtitle);
    header->addLayout(col, 1);
    m_col->addLayout(header);
    m_col->addWidget(notifyDivider(card()));
    auto* scroll = new ChannelSheetScroll(card());
    auto* body = new QWidget(scroll);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(Space::m);
    m_form = new QVBoxLayout;
    m_form->setSpacing(Space::s);
    m_body->addLayout(m_form);
    // QScrollArea needs the widget to have its layout before this call, or the widget would not
    // show; rows may still be added to that layout later.
    scroll->setWidget(body);
    // The scroll area is the only stretching item in m_col, so it takes the height the fixed parts
    // leave.
    m_col->addWidget(scroll, 1);
}

// Completes the frame after the subclass has added its rows. The help box and the test row go into
// m_body and scroll with the form, while Cancel and Save go into m_col and stay in view. Widgets
// created on card() move to the scrolled body when a layout there takes them in.
void ChannelSheetBase::finishFrame(const QString& help) {
    auto* box = new ChannelHelpBox(card());
    auto* hl = new QHBoxLayout(box);
    hl->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    auto* icon = new GlyphWidget(Glyph::Info, Size::iconM, box);
    icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    hl->addWidget(icon, 0, Qt::AlignTop);
    m_help = notifyLabel(help, TextStyle::BodySmall, box);
    hl->addWidget(m_help, 1);
    m_body->addWidget(box);

    auto* testRow = new QHBoxLayout;
    m_test = makeButton(ButtonKind::Outlined, QStringLiteral("sheetTest"), card());
    m_testSpin = new CircularProgress(card(), Size::iconM);
    // A hidden widget takes no room in a Qt layout, so the button fills the row until the spinner
    // shows.
    m_testSpin->hide();
    testRow->addWidget(m_test, 1);
    testRow->addWidget(m_testSpin);
    m_body->addLayout(testRow);

    auto* actions = new QHBoxLayout;
    m_cancel = makeButton(ButtonKind::Outlined, QStringLiteral("sheetCancel"), card());
    m_save = makeButton(ButtonKind::Filled, QStringLiteral("sheetSave"), card());
    m_saveSpin = new CircularProgress(card(), Size::iconM);
    m_saveSpin->hide();
    actions->addWidget(m_cancel, 1);
    actions->addWidget(m_save, 1);
    actions->addWidget(m_saveSpin);
    m_col->addLayout(actions);
    // Cancel is not disabled during a save or a test, so the sheet can go away while a task is
    // running; run is written for that case.
    connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    connect(m_save, &QPushButton::clicked, this, &ChannelSheetBase::save);
    connect(m_test, &QPushButton::clicked, this, &ChannelSheetBase::test);
    // The buttons have been created without text, and this call gives them their first one.
    retranslate();
}

// The buttons are null until finishFrame, so the checks make an earlier call harmless.
void ChannelSheetBase::retranslate() {
    if (m_test) m_test->setText(tr("Send Test Notification"));
    if (m_cancel) m_cancel->setText(tr("Cancel"));
    if (m_save) m_save->setText(tr("Save"));
}

// Static, with the sheet held in a QPointer, because the sheet may be deleted while the task is
// awaited; after the await, members are reached only through self. An exception is kept until the
// controls are restored, so a failed action leaves the sheet open and usable. It is logged even
// when the sheet is gone.
QCoro::Task<> ChannelSheetBase::run(QPointer<ChannelSheetBase> self, QCoro::Task<> task, bool saving) {
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // saving selects the flag, button and spinner to reset. The two sets are separate, so a test
    // that ends does not release a save still under way.
    if (self) {
        (saving ? self->m_saving : self->m_testing) = false;
        (saving ? self->m_save : self->m_test)->setEnabled(true);
        (saving ? self->m_saveSpin : self->m_testSpin)->hide();
        // Only a save that did not throw closes the sheet; after a test it stays open for further
        // changes.
        if (!failure && saving) self->finish();
    }
    // The host's failure is not the sheet's to handle: it ends as an uncaught error.
    if (failure) LogA::e(QStringLiteral("Uncaught zone error"), errorText(failure));
}

// Enter also comes here through onEnter, past the disabled button, so m_saving is what stops a
// second save.
void ChannelSheetBase::save() {
    if (m_saving || !validate()) return;
    // The busy state must be set before run is called. QCoro tasks start at once, and a callback
    // that never suspends lets run reset the state before this function returns; setting it
    // afterwards would leave the button disabled and the spinner turning.
    m_saving = true;
    m_save->setEnabled(false);
    m_saveSpin->show();
    QCoro::connect(run(this, callSave(), true), this, [] {});
}

// Follows the same order as save, but guards on its own flag, so a test may start while a save is
// running.
void ChannelSheetBase::test() {
    if (m_testing || !validate()) return;
    m_testing = true;
    m_test->setEnabled(false);
    m_testSpin->show();
    QCoro::connect(run(this, callTest(), false), this, [] {});
}

// ---- Telegram ---------------------------------------------------------------------------------

TelegramConfigSheet::TelegramConfigSheet(QWidget* host, Callback onSave, Callback onTest)
    : ChannelSheetBase(host, QStringLiteral("telegramSheet")),
      m_onSave(std::move(onSave)),
      m_onTest(std::move(onTest)) {
    buildFrame(Badge::telegram, tr("Telegram"), tr("Configure your Telegram bot"));
    m_token = new WTextField(QStringLiteral("botToken"), tr("Bot Token"), WTextField::Mode::text, card());
    m_token->setPlaceholder(QStringLiteral("123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    m_token->setObscured(true);
    m_token->setRequired(tr("This field is required"));
    // The validator sees the raw text and botTokenProblem trims it, so a token made of spaces
    // counts as missing.
    m_token->setValidator([](const QString& t) { return channelsheets::botTokenProblem(t); });
    form()->addWidget(m_token);
    m_chat = new WTextField(QStringLiteral("chatId"), tr("Chat ID"), WTextField::Mode::text, card());
    m_chat->setPlaceholder(QStringLiteral("-1001234567890"));
    m_chat->setRequired(tr("This field is required"));
    // The pattern must match the whole input, so anything but digits and minus signs cannot be
    // typed; it also accepts an empty text, so the field can be cleared. The validator is a child
    // of m_chat because QLineEdit does not take ownership of it.
    m_chat->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), m_chat));
    // Keeps a leading minus to the left of the digits on a right-to-left page too.
    m_chat->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    form()->addWidget(m_chat);
    finishFrame(
        tr("Create a bot via @BotFather on Telegram, then get your chat ID by messaging the bot and "
           "checking the updates API."));
}

// Both fields are validated before the results are combined. Writing the calls directly around &&
// would skip the chat field, and its error, whenever the token is wrong.
bool TelegramConfigSheet::validate() {
    const bool token = m_token->validate();
    const bool chat = m_chat->validate();
    return token && chat;
}

// Not a coroutine itself: it reads the fields now and returns the callback's task, so later edits
// do not alter what is saved. Without a callback it returns a task that is already complete, which
// run treats as a successful save, and the sheet closes.
QCoro::Task<> TelegramConfigSheet::callSave() {
    if (m_onSave) return m_onSave(m_token->value().trimmed(), m_chat->value().trimmed());
    return []() -> QCoro::Task<> { co_return; }();
}

// Hands over the same trimmed values as callSave. Without a callback the test ends at once and the
// sheet stays open.
QCoro::Task<> TelegramConfigSheet::callTest() {
    if (m_onTest) return m_onTest(m_token->value().trimmed(), m_chat->value().trimmed());
    return []() -> QCoro::Task<> { co_return; }();
}

// ---- webhook ----------------------------------------------------------------------------------

WebhookConfigSheet::WebhookConfigSheet(QWidget* host, Callback onSave, Callback onTest)
    : ChannelSheetBase(host, QStringLiteral("webhookSheet")), m_onSave(std::move(onSave)), m_onTest(std::move(onTest)) {
    buildFrame(Badge::webhook, tr("Webhook"), tr("Configure your webhook endpoint"));
    m_url = new WTextField(QStringLiteral("webhookUrl"), tr("Webhook URL"), WTextField::Mode::text, card());
    m_url->setPlaceholder(QStringLiteral("https://example.com/webhook"));
    // urlProblem reports an empty address itself, so the field needs no separate required text.
    m_url->setValidator([](const QString& t) { return channelsheets::urlProblem(t); });
    m_url->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    form()->addWidget(m_url);
    form()->addWidget(notifyLabel(tr("HTTP Method"), TextStyle::LabelLarge, card(), QFont::Medium));
    m_method = new QComboBox(card());
    m_method->setObjectName(QStringLiteral("webhookMethod"));
    // A combo box selects the first item added to it, so POST is the default.
    m_method->addItems({QStringLiteral("POST"), QStringLiteral("GET"), QStringLiteral("PUT"), QStringLiteral("PATCH")});
    form()->addWidget(m_method);
    form()->addWidget(notifyLabel(tr("Custom Headers (Optional)"), TextStyle::LabelLarge, card(), QFont::Medium));
    // The headers get a box of their own so that showHeaders can rebuild or hide them without
    // touching the other form rows.
    m_headerBox = new QWidget(card());
    m_headerBox->setObjectName(QStringLiteral("webhookHeaders"));
    // Passing the box to the constructor installs the layout on it, and the box then owns it.
    new QVBoxLayout(m_headerBox);
    m_headerBox->layout()->setContentsMargins(0, 0, 0, 0);
    form()->addWidget(m_headerBox);
    auto* row = new QHBoxLayout;
    m_headerName = new QLineEdit(card());
    m_headerName->setObjectName(QStringLiteral("headerName"));
    m_headerName->setPlaceholderText(QStringLiteral("Authorization"));
    m_headerName->setAccessibleName(tr("Header Name"));
    m_headerValue = new QLineEdit(card());
    m_headerValue->setObjectName(QStringLiteral("headerValue"));
    m_headerValue->setPlaceholderText(QStringLiteral("Bearer xxx"));
    m_headerValue->setAccessibleName(tr("Header Value"));
    auto* add = makeButton(ButtonKind::Filled, QStringLiteral("headerAdd"), card());
    add->setText(QStringLiteral("+"));
    row->addWidget(m_headerName, 1);
    row->addWidget(m_headerValue, 1);
    row->addWidget(add);
    form()->addLayout(row);
    connect(add, &QPushButton::clicked, this, &WebhookConfigSheet::addHeaderFromFields);
    finishFrame(tr("Your server will receive a POST request with JSON payload containing the alert details."));
    // With no headers yet, this first call hides the empty box.
    showHeaders();
}

// When either part is blank the fields keep their text, so the user can fill in the missing one.
// They are cleared only once the header is in the list.
void WebhookConfigSheet::addHeaderFromFields() {
    if (!channelsheets::addHeader(m_headers, m_headerName->text(), m_headerValue->text())) return;
    m_headerName->clear();
    m_headerValue->clear();
    showHeaders();
}

// Names are unique in m_headers, so at most one entry goes; an unknown name changes nothing.
void WebhookConfigSheet::removeHeader(const QString& name) {
    m_headers.removeIf([&](const auto& h) { return h.first == name; });
    showHeaders();
}

// Rebuilds the rows from m_headers, which is the only record of the headers. Any change to that
// list has to be followed by this call.
void WebhookConfigSheet::showHeaders() {
    QLayout* l = m_headerBox->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Hidden while empty, so the box leaves no gap in the form.
    m_headerBox->setVisible(!m_headers.isEmpty());
    for (const auto& [name, value] : m_headers) {
        auto* row = new QWidget(m_headerBox);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(Space::s, Space::xs, Space::xs, Space::xs);
        auto* texts = new QVBoxLayout;
        texts->addWidget(notifyLabel(name, TextStyle::BodyMedium, row, QFont::Medium));
        texts->addWidget(notifyLabel(value, TextStyle::BodySmall, row));
        rl->addLayout(texts, 1);
        auto* remove = new IconButton(Glyph::Close, QStringLiteral("headerRemove-") + name, row, 32, 18);
        remove->setColorFn([](const ColorScheme& c) { return c.error; });
        // The lambda holds its own copy of the name, since the loop's binding refers to an entry
        // of m_headers and does not outlive the loop.
        connect(remove, &QAbstractButton::clicked, this, [this, n = name] { removeHeader(n); });
        rl->addWidget(remove);
        l->addWidget(row);
    }
}

// Only the address can be wrong here: the method comes from a fixed list, and headers were checked
// when they were added.
bool WebhookConfigSheet::validate() { return m_url->validate(); }

// The callback takes the headers by value, so its task works on its own list even if the user
// edits the rows meanwhile.
QCoro::Task<> WebhookConfigSheet::callSave() {
    if (m_onSave) return m_onSave(m_url->value().trimmed(), m_method->currentText(), m_headers);
    return []() -> QCoro::Task<> { co_return; }();
}

QCoro::Task<> WebhookConfigSheet::callTest() {
    if (m_onTest) return m_onTest(m_url->value().trimmed(), m_method->currentText(), m_headers);
    return []() -> QCoro::Task<> { co_return; }();
}

// ---- the host -----------------------------------------------------------------------------

namespace {
// The parameters are taken by value because a coroutine keeps them in its own frame. It never
// suspends, so the log line and the notice are done by the time the call returns. An empty notice
// function or text means that nothing is shown.
QCoro::Task<> loggedSetup(QString line, std::function<void(QString)> notice, QString noticeText) {
    LogA::i(line);
    if (notice && !noticeText.isEmpty()) notice(noticeText);
    co_return;
}
}  // namespace

TelegramConfigSheet::Callback ChannelSetupHost::telegramSave() const {
    // The parameters are left unnamed, so neither the token nor the chat id can get into the log
    // line.
    return [](QString, QString) {
        return loggedSetup(QStringLiteral("Saving Telegram notification channel configuration"), {}, {});
    };
}

TelegramConfigSheet::Callback ChannelSetupHost::telegramTest() const {
    // Copies notice when the callback is made, so the callback does not depend on this host
    // staying alive, and a notice assigned later has no effect on it.
    return [n = notice](QString, QString chatId) {
        return loggedSetup(QStringLiteral("Testing Telegram: chatId=") + chatId, n,
                           ChannelSheetBase::tr("Test notification sent"));
    };
}

WebhookConfigSheet::Callback ChannelSetupHost::webhookSave() const {
    return [](QString, QString, WebhookHeaders) {
        return loggedSetup(QStringLiteral("Saving webhook notification channel configuration"), {}, {});
    };
}

WebhookConfigSheet::Callback ChannelSetupHost::webhookTest() const {
    return [n = notice](QString url, QString method, WebhookHeaders) {
        // The address passes through loggableUrl before it joins the log line, and the headers
        // parameter is unnamed and unused.
        return loggedSetup(QStringLiteral("Testing Webhook: url=") + channelsheets::loggableUrl(url) +
                               QStringLiteral(", method=") + method,
                           n, ChannelSheetBase::tr("Test notification sent"));
    };
}

}  // namespace halvo
