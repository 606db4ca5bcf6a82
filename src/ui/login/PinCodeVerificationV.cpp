/*
 * Draws a six-cell code entry and runs the page that turns an SMS code into a sign-in. The page's
 * confirm() checks the length and starts PinCodeFlow::confirm, which sends the code, asks for a
 * second password if the server requires one, prompts for a user name and closes the page. A token
 * kept in the page means the code was already accepted, so a later confirm resumes at the
 * password; a successful resend drops it. The coroutines hold the page through a QPointer and
 * check it after a wait before using it again. A countdown holds back the resend.
 */
#include "ui/login/PinCodeVerificationV.h"

#include "app/account/Auth.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/Digits.h"
#include "core/util/Uncaught.h"
#include "net/http/HttpClient.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/login/LegalUrls.h"
#include "ui/login/LoginDialogs.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace halvo {

using namespace std::chrono;

namespace {

constexpr int kCells = 6, kCellW = 46, kCellH = 56, kGap = 10;
// Not used to send anything here: the flow notes which request is running, and the error checks
// below match that note against these two paths.
const QString kLoginPath = QStringLiteral("/auth/login_with_sms");
const QString kFinalizePath = QStringLiteral("/auth/finalize_password_login");

std::optional<QString> messageCode(const Json& body) { return json::scalarText(json::find(body, "messageCode")); }

}  // namespace

// ------------------------------------------------------------------------- code cells

PinCodeField::PinCodeField(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("codeField"));
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute a plain QWidget gets no input method events, and inputMethodEvent()
    // would not be called for on-screen keyboards.
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhDigitsOnly);
    setLayoutDirection(Qt::LeftToRight);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_shake = new QVariantAnimation(this);
    m_shake->setStartValue(0.0);
    m_shake->setEndValue(1.0);
    m_shake->setDuration(400);
    connect(m_shake, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        const double t = v.toDouble();
        // Three full swings that fade out: at t = 0.25 the sine is -1 and the offset -7.5 pixels,
        // and at t = 1 it is 0, so the cells come to rest in the centre.
        m_offset = std::sin(t * 6 * M_PI) * 10 * (1 - t);
        update();
    });
}

// The cells and gaps take 6 * 46 + 5 * 10 = 326 pixels. The 24 extra leave 12 on each side, enough
// for the shake, which stays under 10. The 4 extra in height match the 2-pixel top offset used in
// paintEvent().
QSize PinCodeField::sizeHint() const { return {kCells * kCellW + (kCells - 1) * kGap + 24, kCellH + 4}; }

// Typing, pasting and input methods all change the code through here. It cuts to six characters
// and stays silent when nothing changed, but does not check for digits; that is left to the
// callers.
void PinCodeField::setCode(const QString& code) {
    const QString c = code.left(kCells);
    if (c == m_code) return;
    m_code = c;
    update();
    Q_EMIT codeChanged(m_code);
}

void PinCodeField::shake() { m_shake->start(); }

void PinCodeField::paste() {
    const QString text = QApplication::clipboard()->text().trimmed();
    // Picks the digits out of a longer text, so "Code 123-456" fills in 123456, replacing what was
    // there. Text without digits goes in as it is and is refused later, when the flow parses the
    // code as a number.
    const QString code = digits::onlyDigits(text);
    setCode(code.isEmpty() ? text : code);
}

void PinCodeField::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Q_EMIT submitted(); return;
    case Qt::Key_Backspace:
        // The key is consumed even when the cells are empty, so it does not travel on to the
        // parent widget.
        if (!m_code.isEmpty()) setCode(m_code.left(m_code.size() - 1));
        return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: QWidget::keyPressEvent(e); return;
    default: break;
    }
    const QString add = digits::onlyDigits(e->text());
    // A full code is not overwritten: further digits fall through to the base class, and the user
    // has to delete first.
    if (!add.isEmpty() && m_code.size() < kCells) {
        setCode(m_code + add);
        return;
    }
    QWidget::keyPressEvent(e);
}

void PinCodeField::inputMethodEvent(QInputMethodEvent* e) {
    // Only committed text counts; a composition in progress is ignored. There is no length check
    // because setCode() cuts: "12345" plus "67" becomes "123456".
    const QString add = digits::onlyDigits(e->commitString());
    if (!add.isEmpty()) setCode(m_code + add);
    e->accept();
}

void PinCodeField::mousePressEvent(QMouseEvent*) { setFocus(Qt::MouseFocusReason); }
void PinCodeField::focusInEvent(QFocusEvent*) { update(); }
void PinCodeField::focusOutEvent(QFocusEvent*) { update(); }

void PinCodeField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const int total = kCells * kCellW + (kCells - 1) * kGap;
    const qreal x0 = (width() - total) / 2.0 + m_offset;
    // The active cell is the next one to fill: index 3 after "123". With six digits it stays on
    // the last cell, which then has the highlighted border but no caret, since a filled cell draws
    // its digit instead. Without focus no cell is active.
    const int active = hasFocus() ? std::min<int>(int(m_code.size()), kCells - 1) : -1;
    QFont f = Theme::font(TextStyle::HeadlineSmall, 700);
    p.setFont(f);
    for (int i = 0; i < kCells; ++i) {
        const QRectF r(x0 + i * (kCellW + kGap), 2, kCellW, kCellH);
        QPainterPath path;
        path.addRoundedRect(r, Radius::l, Radius::l);
        p.fillPath(path, c.surfaceContainerHigh);
        const bool filled = i < m_code.size();
        QPen pen(i == active ? c.primary : filled ? c.outline : c.outlineVariant, i == active ? 2.0 : 1.0);
        p.setPen(pen);
        p.drawPath(path);
        if (filled) {
            p.setPen(c.onSurface);
            p.drawText(r, Qt::AlignCenter, m_code.mid(i, 1));
        } else if (i == active) {
            p.setPen(QPen(c.primary, 2));
            const qreal cx = r.center().x();
            p.drawLine(QPointF(cx, r.top() + 14), QPointF(cx, r.bottom() - 14));
        }
    }
}

// ------------------------------------------------------------------------- page flow

struct PinCodeFlow {
    static QString incorrectPasswordText() {
        return PinCodeVerificationV::tr(
            "Incorrect second password. The SMS code was accepted, but the account password did not match.");
    }

    // Asks for the second password until it is right, cancelled or another failure comes.
    static QCoro::Task<bool> passwordStep(QPointer<PinCodeVerificationV> self, QString tempToken) {
        // Returns true once the server accepts the password, and false when the dialog is
        // cancelled, left blank or the page is gone. Failures other than a wrong password are
        // thrown to confirm(), which reports them. The token is a parameter by value, so it lives
        // in the coroutine and not in the page.
        while (self) {
            self->setBusy(false);
            self->setErrorShown(false);
            // The page is not busy while the dialog is up, so this flag is what makes confirm()
            // refuse a second start.
            self->m_dialogOpen = true;
            std::optional<QString> answer;
            // The exception is kept rather than left to escape, so the page check and the reset of
            // m_dialogOpen run first. Otherwise the flag would stay set and block the Confirm
            // button.
            std::exception_ptr dialogError;
            try {
                answer = co_await dSecondPassword();
            } catch (...) {
                dialogError = std::current_exception();
            }
            if (!self) co_return false;
            self->m_dialogOpen = false;
            if (dialogError) std::rethrow_exception(dialogError);
            // A password of blanks counts as a cancel, and no request is sent for it.
            if (!answer || answer->trimmed().isEmpty()) co_return false;
            QPointer<Auth> auth = self->m_account;
            if (!auth) throw AppError(QStringLiteral("The account service is not available"));
            self->setBusy(true);
            std::exception_ptr error;
            try {
                co_await auth->finalizePasswordLogin(answer->trimmed(), tempToken);
                co_return true;
            } catch (...) {
                error = std::current_exception();
            }
            // A wrong password shows a notice and goes round to a fresh dialog with the same
            // token; anything else leaves the loop. Passing the finalize path lets a bare 401
            // count as a wrong password.
            if (!PinCodeVerificationV::isIncorrectPasswordError(error, kFinalizePath)) std::rethrow_exception(error);
            AppNotice::info(incorrectPasswordText(), seconds(2));
        }
        co_return false;
    }

    // Expects a live page that passed the checks in the page's confirm(), as it uses self before
    // the first wait. path names the request under way, so the error handling at the end can tell
    // what a 401 means.
    static QCoro::Task<> confirm(QPointer<PinCodeVerificationV> self, QString code) {
        self->setBusy(true);
        QString path;
        std::exception_ptr error;
        try {
            // With a token from an earlier attempt the code is not sent again; the flow goes
            // straight to the password.
            if (!self->m_tempToken) {
                path = kLoginPath;
                bool ok = false;
                const qlonglong number = code.toLongLong(&ok, 10);
                // Thrown before any request, for instance when letters were pasted. As it is not
                // an HttpError, it does not count as a wrong code below.
                if (!ok) throw AppError(PinCodeVerificationV::tr("The verification code may only contain digits"));
                QPointer<Auth> auth = self->m_account;
                if (!auth) throw AppError(QStringLiteral("The account service is not available"));
                const SmsSignInResult result = co_await auth->signinWithSmsCode(self->m_phone, number);
                if (!self) co_return;
                // Stored in the page and not in a local, so it survives a cancelled password
                // dialog and the next confirm can pick up from there.
                if (result.requiresPassword()) self->m_tempToken = result.tempToken();
            }
            if (self->m_tempToken) {
                path = kFinalizePath;
                const bool done = co_await passwordStep(self, *self->m_tempToken);
                if (!self) co_return;
                // A cancel is not an error: nothing is shown, and the token stays for the next
                // try.
                if (!done) {
                    self->setBusy(false);
                    co_return;
                }
            }
            self->m_tempToken.reset();
            self->setErrorShown(false);
            // Sign-in is finished here. With the path cleared, a bare 401 from the user name step
            // is not mistaken for a wrong code or password.
            path.clear();
            co_await promptForMissingUserName(self, self->m_account, self->m_modes);
            if (!self) co_return;
            // Closes the page only while it is on top. If another page covers it, control runs on
            // to the end, where the busy state is lifted.
            if (self->m_navigator && self->m_navigator->top() == self) {
                self->m_navigator->close(self);
                co_return;
            }
        } catch (...) {
            error = std::current_exception();
        }
        if (!self) co_return;
        if (error) {
            self->m_dialogOpen = false;
            const bool invalidCode = PinCodeVerificationV::isInvalidSmsCodeError(error, path);
            if (invalidCode) self->m_codeField->shake();
            // The server words a wrong code in English; the user reads it in their language.
            const QString message = PinCodeVerificationV::isIncorrectPasswordError(error, path) ? incorrectPasswordText()
                                    : invalidCode ? PinCodeVerificationV::tr("Wrong verification code")
                                                  : Utils::generateErrorMessage(error);
            Utils::toast(message);
            // Shows the line under the cells for a wrong code and hides an earlier one for other
            // failures, which appear in the toast alone.
            self->setErrorShown(invalidCode);
            LogA::w(QStringLiteral("Sign-in with the SMS code failed"), errorText(error));
        }
        self->setBusy(false);
        // The user types the code again: the keys go back to the cells.
        if (error) self->m_codeField->setFocus(Qt::OtherFocusReason);
    }

    static QCoro::Task<> resend(QPointer<PinCodeVerificationV> self) {
        QPointer<Auth> auth = self->m_account;
        std::exception_ptr error;
        try {
            if (!auth) throw AppError(QStringLiteral("The account service is not available"));
            co_await auth->reqSmsCode(self->m_phone);
            if (!self) co_return;
            // These steps run only after the server took the request, so a failed resend leaves
            // the token and the countdown as they were. With the token gone, the next confirm
            // sends the new code instead of resuming at the password.
            self->m_tempToken.reset();
            self->m_timeout = PinCodeVerificationV::kCountdownSeconds;
            self->updateCountdown();
            // The resend button hides with the countdown; the new code goes into the cells.
            self->m_codeField->setFocus(Qt::OtherFocusReason);
            co_return;
        } catch (...) {
            error = std::current_exception();
        }
        // Thrown again to sort it by type: no response gives a connection message, a response with
        // a text under "error" shows that text, and the rest goes to the general handler.
        try {
            std::rethrow_exception(error);
        } catch (const HttpError& e) {
            if (!e.hasResponse()) {
                Utils::snackbarError(PinCodeVerificationV::tr("Connection error"));
                co_return;
            }
            LogA::e(QStringLiteral("SMS code resend failed"), e.message());
            const auto body = e.bodyJson();
            const Json* text = body && body->is_object() ? json::find(*body, "error") : nullptr;
            if (text && text->is_string()) {
                Utils::snackbarError(toQ(text->get<std::string>()));
                co_return;
            }
            uncaughtErrorHandler(error);
        } catch (...) {
            uncaughtErrorHandler(error);
        }
    }
};

// A JSON object in the response decides by its messageCode alone, so a 401 with some other code is
// not a wrong code. Without such a body, a 401 counts only if it came from the SMS login. A null
// error or another exception type gives false.
bool PinCodeVerificationV::isInvalidSmsCodeError(std::exception_ptr error, const QString& path) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const HttpError& e) {
        const auto body = e.bodyJson();
        if (body && body->is_object()) {
            const auto code = messageCode(*body);
            return code == QStringLiteral("auth.wrong_code") || code == QStringLiteral("auth.invalid_code_format");
        }
        return path.contains(kLoginPath) && e.statusCode() == 401;
    } catch (...) {
    }
    return false;
}

// The two password codes count on either path. Otherwise it takes a 401 from the finalize request,
// and if that has a JSON object, its texts must mention "password": "Invalid password" gives true,
// "Token expired" gives false. The same 401 without a JSON object counts as a wrong password.
bool PinCodeVerificationV::isIncorrectPasswordError(std::exception_ptr error, const QString& path) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const HttpError& e) {
        const bool finalize401 = path.contains(kFinalizePath) && e.statusCode() == 401;
        const auto body = e.bodyJson();
        if (body && body->is_object()) {
            const auto code = messageCode(*body);
            if (code == QStringLiteral("auth.wrong_password") || code == QStringLiteral("auth.invalid_password"))
                return true;
            if (!finalize401) return false;
            const QString joined = json::scalarText(json::find(*body, "message")).value_or(QString()) +
                                   QLatin1Char(' ') + json::scalarText(json::find(*body, "error")).value_or(QString());
            return joined.toLower().contains(QLatin1String("password"));
        }
        return finalize401;
    } catch (...) {
    }
    return false;
}

// ------------------------------------------------------------------------- page

PinCodeVerificationV::PinCodeVerificationV(const ScreenContext& ctx, QString phone, QWidget* parent)
    : QWidget(parent),
      m_navigator(ctx.navigator),
      m_account(ctx.account),
      m_modes(ctx.modes),
      m_phone(std::move(phone)) {
    setObjectName(QStringLiteral("pinCodeVerificationV"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new CScaffold(this);
    m_scaffold->setAppBar(new CAppBar2);
    m_scaffold->setBodyPadding({0, 0, 0, 0});
    outer->addWidget(m_scaffold);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("codeScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(Space::l, Space::xxxl, Space::l, Space::xl);
    col->setSpacing(Space::l);

    m_heading = makeLabel(QString(), TextStyle::TitleLarge, 700, QStringLiteral("codeHeading"), content);
    m_heading->setAlignment(Qt::AlignCenter);
    col->addWidget(m_heading);
    m_sentTo = makeLabel(QString(), TextStyle::BodyMedium, -1, QStringLiteral("codeSentTo"), content);
    m_sentTo->setAlignment(Qt::AlignCenter);
    m_sentTo->setWordWrap(true);
    setLabelRole(m_sentTo, secondaryTextRole());
    col->addWidget(m_sentTo);
    col->addSpacing(Space::s);
    m_codeField = new PinCodeField(content);
    col->addWidget(m_codeField, 0, Qt::AlignHCenter);
    m_error = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("codeError"), content);
    m_error->setAlignment(Qt::AlignCenter);
    setLabelRole(m_error, errorRole());
    m_error->hide();
    col->addWidget(m_error);
    m_countdown = makeLabel(QString(), TextStyle::TitleMedium, 600, QStringLiteral("countdown"), content);
    m_countdown->setAlignment(Qt::AlignCenter);
    col->addWidget(m_countdown);
    m_resend = makeButton(ButtonKind::Text, QStringLiteral("resendButton"), content);
    col->addWidget(m_resend, 0, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(Space::m);
    m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), content);
    m_support = makeButton(ButtonKind::Outlined, QStringLiteral("supportButton"), content, Glyph::Help);
    for (QPushButton* b : {m_confirm, m_support}) {
        b->setMinimumHeight(48);
        row->addWidget(b, 1);
    }
    col->addLayout(row);
    col->addStretch(1);
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    centreRow->addStretch(1);
    // The large stretch gives the form nearly the whole width until it reaches its 560-pixel
    // maximum; beyond that the two side stretches share the rest equally and keep it centred.
    centreRow->addWidget(scroll, 100);
    centreRow->addStretch(1);
    scroll->setMaximumWidth(560);
    m_scaffold->setBody(centre);

    m_timer = Clock::defaultClock().createTimer(this);
    connect(m_timer, &Timer::timeout, this, &PinCodeVerificationV::tick);
    // Neither stopped here nor in tick() at zero, so a resend only has to set m_timeout again for
    // the countdown to go on.
    m_timer->start(seconds(1));

    connect(m_codeField, &PinCodeField::submitted, this, &PinCodeVerificationV::confirm);
    connect(m_confirm, &QPushButton::clicked, this, &PinCodeVerificationV::confirm);
    connect(m_resend, &QPushButton::clicked, this, &PinCodeVerificationV::resend);
    connect(m_support, &QPushButton::clicked, this, [] { Utils::launchExternalUrl(LegalUrls::support()); });
    // Comes last because it writes to the widgets made above. Through updateCountdown() it also
    // settles whether the countdown or the resend button shows first.
    retranslate();
}

PinCodeVerificationV::~PinCodeVerificationV() = default;

bool PinCodeVerificationV::isBusy() const { return m_scaffold->isBusy(); }
// isHidden() reflects the label's own setting, so the answer also holds while the page itself is
// not on screen; isVisible() would be false then.
bool PinCodeVerificationV::errorShown() const { return !m_error->isHidden(); }
void PinCodeVerificationV::setBusy(bool busy) { m_scaffold->setBusy(busy); }
void PinCodeVerificationV::setErrorShown(bool shown) { m_error->setVisible(shown); }

void PinCodeVerificationV::retranslate() {
    m_scaffold->appBar()->setTitle(tr("Verify Phone Number"));
    m_heading->setText(tr("Enter verification code"));
    // The number keeps its left-to-right order inside a right-to-left sentence.
    m_sentTo->setText(tr("We sent the verification code to ") + ltrIsolated(Utils::formatPhoneNumber(m_phone)));
    m_error->setText(tr("Please enter the correct verification code"));
    m_resend->setText(tr("Resend verification code"));
    m_confirm->setText(tr("Confirm"));
    m_support->setText(tr("Support"));
    updateCountdown();
}

void PinCodeVerificationV::changeEvent(QEvent* e) {
    // A change of direction matters too, because updateCountdown() picks its digits by it.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::LayoutDirectionChange) retranslate();
    QWidget::changeEvent(e);
}

void PinCodeVerificationV::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing takes the focus; when the page is shown again, it stays where the
    // user left it.
    if (!m_focusedOnce) {
        m_codeField->setFocus(Qt::OtherFocusReason);
        m_focusedOnce = true;
    }
}

void PinCodeVerificationV::tick() {
    if (m_timeout > 0) {
        --m_timeout;
        // The step from 1 to 0 swaps the number for the resend button; after that, ticks change
        // nothing.
        updateCountdown();
    }
}

void PinCodeVerificationV::updateCountdown() {
    const bool running = m_timeout > 0;
    if (running) {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // A right-to-left layout shows Persian digits, so 45 reads ۴۵ there and 45 elsewhere.
        QLocale loc = rtl ? QLocale(QLocale::Persian, QLocale::Iran) : QLocale::c();
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        m_countdown->setText(loc.toString(m_timeout));
    }
    m_countdown->setVisible(running);
    m_resend->setVisible(!running);
}

void PinCodeVerificationV::confirm() {
    // Both checks are needed: the busy state covers running requests, and m_dialogOpen covers the
    // password dialog, during which busy is off.
    if (isBusy() || m_dialogOpen) return;
    const QString code = m_codeField->code().trimmed();
    // Five digits shake the cells and send nothing. Once a token is held the length no longer
    // matters, because the code was already accepted.
    if (!m_tempToken && code.size() != 6) {
        m_codeField->shake();
        setErrorShown(true);
        m_codeField->setFocus(Qt::OtherFocusReason);
        return;
    }
    PinCodeFlow::confirm(this, code);
}

void PinCodeVerificationV::resend() {
    // The button is hidden during the countdown, but the rule is also kept here for direct calls.
    if (m_timeout > 0 || isBusy()) return;
    PinCodeFlow::resend(this);
}

}  // namespace halvo
