/*
 * Takes a phone number and starts one of three ways in: an SMS code request that leads to the code
 * page, a direct sign-in for a demo number, or offline mode after a confirmation. The phone field
 * reports each change to onPhoneChanged(), which keeps the number, dial code and validity that
 * confirm() later judges. A number typed in international form also starts a short timer that
 * switches the country to match. The three ways are static coroutines that mark the page busy
 * while they work; confirm() and useOfflineMode() do nothing during that time, so each coroutine
 * must clear the mark on success and failure alike.
 */
#include "ui/login/LoginGetPhoneV.h"

#include "app/account/Auth.h"
#include "app/account/PhoneRules.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/time/Timeout.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/login/LegalUrls.h"
#include "ui/login/LoginDialogs.h"
#include "ui/login/PhoneField.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace halvo {

using namespace std::chrono;

namespace {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setObjectName(QStringLiteral("divider"));
    return line;
}

}  // namespace

// The page's asynchronous steps; each checks that the page still exists after every wait.
struct LoginGetPhoneFlow {
    // Uses the same account call as a real code, with code 0, and opens no code page. The page is
    // used unchecked only up to the first wait, as the caller has just passed itself in.
    static QCoro::Task<> demo(QPointer<LoginGetPhoneV> self, QString phone) {
        QPointer<Auth> auth = self->m_account;
        self->setBusy(true);
        Snackbars::info(LoginGetPhoneV::tr("Entering Demo Mode..."));
        try {
            // Thrown instead of returned, so a missing account also gives a notice and a log entry
            // and the busy mark is cleared below.
            if (!auth) throw AppError(QStringLiteral("The account service is not available"));
            co_await auth->signinWithSmsCode(phone, 0);
            // A successful sign-in may already have removed the page, which leaves the guarded
            // pointer null.
            if (self) self->closeIfOnTop();
        } catch (...) {
            const auto error = std::current_exception();
            // The notice does not depend on the page, so the user learns of the failure even after
            // leaving it.
            AppNotice::error(Utils::generateErrorMessage(error), seconds(15));
            LogA::e(QStringLiteral("Demo sign-in failed"), errorText(error));
        }
        // Placed after the catch so that it runs for both outcomes. Inside the try block a failure
        // would leave the page blocked.
        if (self) self->setBusy(false);
    }

    static QCoro::Task<> requestCode(QPointer<LoginGetPhoneV> self, QString phone) {
        QPointer<Auth> auth = self->m_account;
        self->setBusy(true);
        Snackbars::info(LoginGetPhoneV::tr("Requesting login code"));
        try {
            if (!auth) throw AppError(QStringLiteral("The account service is not available"));
            // The wait is limited to 30 seconds, so a service that does not answer cannot keep the
            // page busy without end.
            co_await withTimeout(auth->reqSmsCode(phone), seconds(30), QStringLiteral("SMS code request"));
            if (self && self->m_navigator) {
                // The code page receives the number through the screen arguments. This page is not
                // closed, so going back leads to the number already typed.
                ScreenArgs code;
                code.text = phone;
                self->m_navigator->open(Screen::loginCode, code);
            }
        } catch (...) {
            const auto error = std::current_exception();
            AppNotice::error(Utils::generateErrorMessage(error), seconds(15));
            LogA::e(QStringLiteral("SMS code request failed"), errorText(error));
        }
        if (self) self->setBusy(false);
    }

    static QCoro::Task<> offline(QPointer<LoginGetPhoneV> self) {
        // The question comes before the page is marked busy, so cancelling leaves nothing to undo.
        const std::optional<bool> go = co_await dOfflineModeConfirmation();
        // Cancelled and dismissed both stop here, as does a page that was closed while the dialog
        // was open. Only after this test may the page's fields be read.
        if (!self || go != true) co_return;
        QPointer<Auth> auth = self->m_account;
        self->setBusy(true);
        Snackbars::info(LoginGetPhoneV::tr("Entering Offline Mode..."));
        try {
            if (!auth) throw AppError(QStringLiteral("The account service is not available"));
            co_await auth->signinOfflineMode();
            if (self) self->closeIfOnTop();
        } catch (...) {
            const auto error = std::current_exception();
            AppNotice::error(Utils::generateErrorMessage(error), seconds(15));
            LogA::e(QStringLiteral("Offline sign-in failed"), errorText(error));
        }
        if (self) self->setBusy(false);
    }
};

LoginGetPhoneV::LoginGetPhoneV(const ScreenContext& ctx, QWidget* parent)
    : QWidget(parent), m_navigator(ctx.navigator), m_account(ctx.account) {
    setObjectName(QStringLiteral("loginGetPhoneV"));
    m_detectTimer = Clock::defaultClock().createTimer(this);
    // One run per start; scheduleCountryDetection() starts it again after further typing.
    m_detectTimer->setSingleShot(true);
    connect(m_detectTimer, &Timer::timeout, this, &LoginGetPhoneV::runCountryDetection);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new CScaffold(this);
    m_scaffold->setAppBar(new CAppBar2);
    m_scaffold->setGradient(true);
    m_scaffold->setBodyPadding({0, 0, 0, 0});
    outer->addWidget(m_scaffold);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(Space::l, Space::xl, Space::l, Space::xl);
    m_column = new QWidget(content);
    centre->addStretch(1);
    // The stretch of 100 against 1 on each side gives the column nearly the whole width. Once it
    // reaches the maximum set in resizeEvent(), the sides share the rest and keep it centred.
    centre->addWidget(m_column, 100);
    centre->addStretch(1);
    auto* col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::l);

    auto* logo = new QSvgWidget(QStringLiteral(":/icons/app/logo.svg"), m_column);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setFixedSize(72, 72);
    logo->setAccessibleName(QStringLiteral("VELTO"));
    col->addWidget(logo, 0, Qt::AlignHCenter);

    auto* head = new QHBoxLayout;
    head->setSpacing(Space::m);
    head->addWidget(makeBadge(Glyph::Person, primaryRole(), m_column), 0, Qt::AlignTop);
    auto* headText = new QVBoxLayout;
    headText->setSpacing(Space::xs);
    m_welcome = makeLabel(QString(), TextStyle::HeadlineSmall, 700, QStringLiteral("welcomeTitle"), m_column);
    m_intro = makeLabel(QString(), TextStyle::BodyMedium, -1, QStringLiteral("welcomeText"), m_column);
    m_intro->setWordWrap(true);
    setLabelRole(m_intro, secondaryTextRole());
    headText->addWidget(m_welcome);
    headText->addWidget(m_intro);
    head->addLayout(headText, 1);
    col->addLayout(head);

    auto* form = new QWidget;
    auto* formCol = new QVBoxLayout(form);
    formCol->setContentsMargins(0, 0, 0, 0);
    formCol->setSpacing(Space::m);
    m_fieldLabel = makeLabel(QString(), TextStyle::LabelLarge, 600, QStringLiteral("phoneLabel"), form);
    formCol->addWidget(m_fieldLabel);
    m_field = new PhoneField(m_country, form);
    formCol->addWidget(m_field);
    // Without the phone-number rules no number passes the check; the user learns why here
    // instead of at each "Confirm", and the demo number and offline mode still work.
    m_rulesMissing = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("phoneRulesMissing"), form);
    m_rulesMissing->setWordWrap(true);
    m_rulesMissing->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setLabelRole(m_rulesMissing, errorRole());
    // Set before retranslate() runs, which uses this state to decide whether the message needs a
    // text.
    m_rulesMissing->setVisible(!phone::available());
    formCol->addWidget(m_rulesMissing);
    m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), form);
    m_confirm->setMinimumHeight(Size::bigButton);
    formCol->addWidget(m_confirm);
    m_legal = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("legalLinks"), form);
    m_legal->setTextFormat(Qt::RichText);
    m_legal->setAlignment(Qt::AlignCenter);
    m_legal->setWordWrap(true);
    // Links work by mouse and keyboard. The label does not open them itself but emits
    // linkActivated, which is connected below.
    m_legal->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    formCol->addWidget(m_legal);
    AppCard::Options cardOptions;
    cardOptions.padding = QMargins(Space::l, Space::l, Space::l, Space::l);
    col->addWidget(new AppCard(form, cardOptions, m_column));

    auto* orRow = new QHBoxLayout;
    orRow->addWidget(divider(m_column), 1);
    m_or = makeLabel(QString(), TextStyle::LabelMedium, 600, QStringLiteral("orLabel"), m_column);
    setLabelRole(m_or, secondaryTextRole());
    orRow->addWidget(m_or);
    orRow->addWidget(divider(m_column), 1);
    col->addLayout(orRow);

    auto* offlineBox = new QWidget;
    auto* offlineCol = new QVBoxLayout(offlineBox);
    offlineCol->setContentsMargins(0, 0, 0, 0);
    offlineCol->setSpacing(Space::s);
    m_offline = makeButton(ButtonKind::Outlined, QStringLiteral("offlineButton"), offlineBox, Glyph::CloudOff);
    m_offline->setMinimumHeight(Size::bigButton);
    offlineCol->addWidget(m_offline);
    m_offlineCaption = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("offlineCaption"), offlineBox);
    m_offlineCaption->setAlignment(Qt::AlignCenter);
    m_offlineCaption->setWordWrap(true);
    setLabelRole(m_offlineCaption, secondaryTextRole());
    offlineCol->addWidget(m_offlineCaption);
    col->addWidget(new AppCard(offlineBox, cardOptions, m_column));

    col->addWidget(divider(m_column));
    m_support = makeButton(ButtonKind::Text, QStringLiteral("supportButton"), m_column, Glyph::Help);
    col->addWidget(m_support, 0, Qt::AlignHCenter);
    col->addStretch(1);
    m_scaffold->setBody(scroll);

    connect(m_field, &PhoneField::changed, this, &LoginGetPhoneV::onPhoneChanged);
    // Focus gained after the opening one ends the automatic first guess. Detection from a typed
    // international prefix does not look at this flag and goes on working.
    connect(m_field, &PhoneField::focusGained, this, [this] {
        // The focus the page gives the field when it opens is not the user's choice.
        if (m_focusedOnce) m_autoCountry = false;
    });
    connect(m_field, &PhoneField::submitted, this, &LoginGetPhoneV::confirm);
    connect(m_confirm, &QPushButton::clicked, this, &LoginGetPhoneV::confirm);
    connect(m_offline, &QPushButton::clicked, this, &LoginGetPhoneV::useOfflineMode);
    connect(m_support, &QPushButton::clicked, this, [] { Utils::launchExternalUrl(LegalUrls::support()); });
    connect(m_legal, &QLabel::linkActivated, this, [](const QString& link) { Utils::launchExternalUrl(QUrl(link)); });
    // Needs every label and button above to exist, since it writes to all of them.
    retranslate();

    // The first guess of the country, before the user has touched the field.
    const auto detected = ctx.countryGuess ? ctx.countryGuess() : std::nullopt;
    // The guess must not override the user, so it applies only while the field is empty and
    // untouched, and only when it would change the country.
    if (detected && m_autoCountry && m_field->text().trimmed().isEmpty() && *detected != m_country)
        selectCountry(*detected);
}

LoginGetPhoneV::~LoginGetPhoneV() = default;

// The scaffold holds the busy state and the page keeps no copy, so the overlay and the checks in
// the code cannot differ.
bool LoginGetPhoneV::isBusy() const { return m_scaffold->isBusy(); }

void LoginGetPhoneV::setBusy(bool busy) { m_scaffold->setBusy(busy); }

void LoginGetPhoneV::retranslate() {
    m_scaffold->appBar()->setTitle(tr("Phone Login"));
    m_welcome->setText(tr("Welcome!"));
    m_intro->setText(tr("Enter your phone number to sign in to the application."));
    m_fieldLabel->setText(tr("Phone number"));
    // isHidden() is true only for a widget hidden explicitly. isVisible() would be false for
    // everything during the constructor, when the page is not on screen yet, and the message would
    // stay empty.
    if (!m_rulesMissing->isHidden())
        m_rulesMissing->setText(
            tr("Sign-in by phone is not available: the phone number rules could not be loaded. Offline mode still "
               "works.") +
            QLatin1Char('\n') + phone::unavailableReason());
    m_confirm->setText(tr("Confirm"));
    // The label is rich text, so the translated parts are escaped; otherwise a "<" or "&" in a
    // translation would be read as markup. The three values are filled in by one call, so a "%1"
    // inside one of them is not replaced in turn.
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color:%3\">%2</a>");
    const QString primary = Theme::colors().primary.name();
    m_legal->setText(tr("By continuing, you agree to our ").toHtmlEscaped() +
                     link.arg(LegalUrls::terms().toString(), tr("Terms").toHtmlEscaped(), primary) +
                     QString::fromUtf8(" \u00b7 ") +
                     link.arg(LegalUrls::privacy().toString(), tr("Privacy Policy").toHtmlEscaped(), primary));
    m_or->setText(tr("OR"));
    m_offline->setText(tr("Use Offline Mode"));
    m_offlineCaption->setText(tr("Control devices on your local network without internet"));
    m_support->setText(tr("Support"));
}

void LoginGetPhoneV::changeEvent(QEvent* e) {
    // A palette change counts too, because the colour of the legal links is written into their
    // text and would otherwise keep the old theme's value.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) retranslate();
    QWidget::changeEvent(e);
}

void LoginGetPhoneV::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The field gets the focus only the first time the page is shown; on a return to the page it
    // stays where it was. The flag is set after setFocus(), so a focusGained caused by this call
    // still finds it false and is not taken for the user's choice.
    if (!m_focusedOnce) {
        m_field->edit()->setFocus(Qt::OtherFocusReason);
        m_focusedOnce = true;
    }
}

void LoginGetPhoneV::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The window's width decides, not the page's: at 600 or more the column may grow to 520, at
    // 599 only to 440.
    const int window = this->window() ? this->window()->width() : width();
    m_column->setMaximumWidth(window >= 600 ? 520 : 440);
}

void LoginGetPhoneV::selectCountry(const QString& iso) {
    // Stored before the field is told, so if the field reports the change back, onPhoneChanged()
    // already finds the same country.
    m_country = iso.toUpper();
    m_field->setIso(m_country);
}

// Stores what confirm() will need. A country picked in the field is only copied, as the field
// already shows it, and an empty one leaves the current country in place. Any text in the field
// also ends the automatic first guess.
void LoginGetPhoneV::onPhoneChanged(const QString& iso, const QString& dialCode, const QString& number, bool valid) {
    m_number = number;
    m_dialCode = dialCode;
    m_valid = valid;
    if (m_autoCountry && !m_field->text().trimmed().isEmpty()) m_autoCountry = false;
    if (!iso.isEmpty() && iso != m_country) m_country = iso;
    scheduleCountryDetection(m_field->text());
}

void LoginGetPhoneV::scheduleCountryDetection(const QString& text) {
    // Each change cancels the detection planned before it, so only the last text within a quiet
    // 250 ms is looked up.
    m_detectTimer->stop();
    QString cleaned = phone::dialable(text, 64);
    if (cleaned.isEmpty()) return;
    // The "00" prefix means the same as "+": "004930" becomes "+4930". Text with neither is a
    // national number, which says nothing about its country, so no detection is planned.
    if (cleaned.startsWith(QLatin1String("00"))) cleaned = QLatin1Char('+') + cleaned.mid(2);
    if (!cleaned.startsWith(u'+')) return;
    m_pendingDetection = cleaned;
    m_detectTimer->start(milliseconds(250));
}

void LoginGetPhoneV::runCountryDetection() {
    m_detectTimer->stop();
    // Taking the number also empties it, so a further call without new input does nothing. Both
    // the timer and confirm() come through here.
    const QString number = std::exchange(m_pendingDetection, QString());
    if (number.isEmpty()) return;
    const auto region = phone::regionOfInternational(number, m_country);
    // An unknown region, or the one already selected, leaves the field alone.
    if (region && !region->isEmpty() && *region != m_country) selectCountry(*region);
}

// Builds an international number from the dial code and the text: 49 and 30123456 give
// "+4930123456". If either has no digits left after normalizing, there is no candidate.
std::optional<QString> LoginGetPhoneV::composeE164Candidate(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    const QString dial = DemoModeService::normalizePhoneDigits(m_dialCode);
    const QString digits = DemoModeService::normalizePhoneDigits(t);
    if (dial.isEmpty() || digits.isEmpty()) return std::nullopt;
    return QLatin1Char('+') + dial + digits;
}

QString LoginGetPhoneV::numberToCheck() const {
    // The field's own report comes first, even when it is empty. The composed number and the bare
    // text serve only while no report has been stored.
    if (m_number) return m_number->trimmed();
    if (auto c = composeE164Candidate(m_field->text())) return *c;
    return m_field->text().trimmed();
}

// Returns the message to show, or an empty string when the number may be used. A demo number
// passes even if the field calls it invalid, which keeps demo mode reachable without the
// phone-number rules.
QString LoginGetPhoneV::validate() const {
    if (m_field->text().trimmed().isEmpty()) return tr("Please enter your phone number");
    if (m_valid || DemoModeService::isDemoPhone(numberToCheck())) return {};
    return tr("Invalid phone number");
}

void LoginGetPhoneV::confirm() {
    // The overlay stops clicks; Enter still reaches the field.
    if (isBusy()) return;
    // Enter right after typing an international number: the country guess would follow
    // 250 ms later; take it now so the number is judged for its own country.
    if (m_detectTimer->isActive()) runCountryDetection();
    if (QWidget* f = focusWidget()) f->clearFocus();
    // Judged after the detection above, because a change of country can change the validity the
    // field reports.
    const QString message = validate();
    // Set in both cases: an empty message clears the error of an earlier try.
    m_field->setError(message);
    if (!message.isEmpty()) {
        m_field->edit()->setFocus();
        return;
    }
    const QString number = numberToCheck();
    const std::optional<QString> demo = DemoModeService::resolveDemoPhone(number);
    // A demo number is replaced by its resolved form. For a real one only the field's reported
    // number is good enough to send; the fallbacks of numberToCheck() serve for checking alone, so
    // without a report the page shows an error.
    const QString phone = demo ? *demo : (m_number ? m_number->trimmed() : QString());
    if (phone.isEmpty()) {
        Snackbars::error(tr("Invalid phone number"));
        return;
    }
    // The task starts at once and marks the page busy before its first wait, so a second Enter is
    // stopped by the check at the top.
    if (demo) LoginGetPhoneFlow::demo(this, phone);
    else LoginGetPhoneFlow::requestCode(this, phone);
}

void LoginGetPhoneV::closeIfOnTop() {
    // A sign-in replaces the first page by itself; a phone page opened over others closes.
    if (m_navigator && m_navigator->top() == this) m_navigator->close(this);
}

void LoginGetPhoneV::useOfflineMode() {
    if (!isBusy()) LoginGetPhoneFlow::offline(this);
}

}  // namespace halvo
