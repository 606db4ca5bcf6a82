/*
 * Asks for a password in an overlay that stays open until one is accepted or the user cancels. The
 * static entry point builds the dialog on the current host and awaits a result slot that both
 * sides share. Each submission locks the form and runs the request's own check as a coroutine; its
 * outcome either fills the slot and closes the dialog, or shows an error and unlocks the form for
 * another try. One flag keeps a second check from starting while one runs, another marks the
 * answer as settled.
 */
#include "ui/kit/LocalPasswordDialog.h"

#include "ui/kit/AppNotice.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

LocalPasswordDialog::LocalPasswordDialog(QWidget* host, LocalPasswordRequest request,
                                         std::shared_ptr<std::optional<bool>> result)
    // Modal: a tap outside or Escape does not close it; only Cancel or an accepted password.
    : DialogOverlay(host, QStringLiteral("localPasswordDialog"), Geometry{420, 0, 24, 24, 20}, false),
      m_request(std::move(request)),
      m_result(std::move(result)) {
    // Its texts are English in every language: laid out right to left, the label's closing
    // "(id)." came out as ".(id)" and the buttons swapped sides around English words.
    card()->setLayoutDirection(Qt::LeftToRight);
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
    col->setSpacing(Space::m);
    col->addWidget(
        makeLabel(QStringLiteral("Local password"), TextStyle::TitleLarge, 700, QStringLiteral("title"), card()));

    // Reads m_request, since the request parameter was moved from in the initializer list.
    QLabel* body = makeLabel(QStringLiteral("Enter the local password for ") + m_request.label + QLatin1Char('.'),
                             TextStyle::BodyMedium, -1, QStringLiteral("bodyText"), card());
    body->setWordWrap(true);
    col->addWidget(body);
    QLabel* details = makeLabel(m_request.details, TextStyle::BodySmall, -1, QStringLiteral("detailsText"), card());
    details->setWordWrap(true);
    setLabelRole(details, secondaryTextRole());
    col->addWidget(details);

    col->addWidget(
        makeLabel(QStringLiteral("Password"), TextStyle::LabelMedium, 600, QStringLiteral("passwordLabel"), card()));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(Space::s);
    m_field = new QLineEdit(card());
    m_field->setObjectName(QStringLiteral("passwordField"));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setFont(Theme::font(TextStyle::TitleMedium, 600));
    // Passwords are read left to right whatever the page direction.
    m_field->setLayoutDirection(Qt::LeftToRight);
    fieldRow->addWidget(m_field, 1);
    m_eye = makeButton(ButtonKind::Text, QStringLiteral("eyeButton"), card());
    m_eye->setText(QStringLiteral("Show"));
    // Without a focus policy, a click on the button leaves the focus and the caret in the password
    // field, and Tab passes it by.
    m_eye->setFocusPolicy(Qt::NoFocus);
    fieldRow->addWidget(m_eye);
    col->addLayout(fieldRow);

    auto* under = new QHBoxLayout;
    m_error = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("errorText"), card());
    m_error->setWordWrap(true);
    setLabelRole(m_error, errorRole());
    m_error->hide();
    under->addWidget(m_error, 1);
    m_counter =
        makeLabel(QStringLiteral("0/%1").arg(kMaxLength), TextStyle::LabelSmall, -1, QStringLiteral("counter"), card());
    setLabelRole(m_counter, secondaryTextRole());
    under->addWidget(m_counter, 0, Qt::AlignTop);
    col->addLayout(under);

    auto* row = new QHBoxLayout;
    m_spinner = new QProgressBar(card());
    m_spinner->setObjectName(QStringLiteral("busySpinner"));
    // An empty range makes QProgressBar show a moving busy bar instead of a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(Size::iconXL * 2, Space::xs);
    m_spinner->hide();
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
    m_cancel->setText(QStringLiteral("Cancel"));
    m_unlock = makeButton(ButtonKind::Filled, QStringLiteral("unlockButton"), card());
    m_unlock->setText(QStringLiteral("Unlock"));
    row->addWidget(m_cancel);
    row->addWidget(m_unlock);
    col->addLayout(row);

    // The slot is filled before finish(), so whoever awaits the dialog finds an answer there.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_closing = true;
        *m_result = false;
        finish();
    });
    connect(m_unlock, &QPushButton::clicked, this, &LocalPasswordDialog::submit);
    connect(m_eye, &QPushButton::clicked, this, &LocalPasswordDialog::toggleObscured);
    connect(m_field, &QLineEdit::returnPressed, this, &LocalPasswordDialog::submit);
    // Counts code points, not UTF-16 units: an emoji that takes two QChars adds 1. The field
    // itself accepts longer text; the limit is applied on submitting, with the same count.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_counter->setText(QStringLiteral("%1/%2").arg(text.toUcs4().size()).arg(kMaxLength));
    });
}

QString LocalPasswordDialog::errorText() const { return m_error->text(); }

void LocalPasswordDialog::toggleObscured() {
    m_obscured = !m_obscured;
    m_field->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // The button names what its next press does, not the present state.
    m_eye->setText(m_obscured ? QStringLiteral("Show") : QStringLiteral("Hide"));
}

// Locks or unlocks the whole form, Cancel included, so a running check can't be cancelled from
// here. Disabling the field takes its focus away; it is given back last, because a disabled widget
// can't take it.
void LocalPasswordDialog::setBusy(bool busy) {
    m_busy = busy;
    m_field->setEnabled(!busy);
    m_eye->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_unlock->setEnabled(!busy);
    m_spinner->setVisible(busy);
    if (!busy) m_field->setFocus();
}

// An empty text clears the error and turns Retry back into Unlock. The wrapped error line changes
// the height the card needs, hence the new layout at the end.
void LocalPasswordDialog::setError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    m_unlock->setText(text.isEmpty() ? QStringLiteral("Unlock") : QStringLiteral("Retry"));
    relayout();
}

// Turns a missing function or any exception into failed, so that a check that broke isn't reported
// as a wrong password. The function and the password are taken by value: they live in the
// coroutine's frame across the wait, even if the dialog goes away, and the body uses no member.
QCoro::Task<LocalPasswordDialog::Outcome> LocalPasswordDialog::check(std::function<QCoro::Task<bool>(QString)> submitFn,
                                                                     QString password) {
    try {
        if (!submitFn) co_return Outcome::failed;
        const bool ok = co_await submitFn(std::move(password));
        co_return ok ? Outcome::accepted : Outcome::refused;
    } catch (...) {
        co_return Outcome::failed;
    }
}

void LocalPasswordDialog::submit() {
    // Return in the field and the Unlock button both lead here.
    if (m_busy || m_closing) return;
    const QString text = m_field->text();
    // The limit itself is allowed, only one more is refused. An empty password goes on to the
    // check like any other.
    if (text.toUcs4().size() > kMaxLength) {
        setError(QStringLiteral("Password is too long."));
        return;
    }
    setError(QString());
    // Must come before the check starts: the task runs at once and may end without suspending, and
    // unlocking the form has to come after locking it.
    setBusy(true);
    // With this as the context, the callback is dropped if the dialog is destroyed before the
    // check ends.
    QCoro::connect(check(m_request.submit, text), this, [this](Outcome outcome) { finishCheck(outcome); });
}

void LocalPasswordDialog::finishCheck(Outcome outcome) {
    if (m_closing) return;
    const QString& label = m_request.label;
    switch (outcome) {
    case Outcome::accepted:
        // The form stays locked here, so nothing more can be submitted while the dialog closes.
        m_closing = true;
        Utils::toast(QStringLiteral("Local password accepted for ") + label);
        *m_result = true;
        finish();
        return;
    case Outcome::refused:
        setBusy(false);
        setError(QStringLiteral("Wrong password. Try again or cancel."));
        // Works on the field just enabled and focused, so typing replaces the refused password.
        // After a failed check the text isn't selected, as the same password may well be right on
        // a retry.
        m_field->selectAll();
        Utils::toast(QStringLiteral("Wrong local password for ") + label, true);
        return;
    case Outcome::failed:
        setBusy(false);
        setError(QStringLiteral("Could not check password. Try again or cancel."));
        Utils::toast(QStringLiteral("Could not check local password for ") + label, true);
        return;
    }
}

// Gives true only for an accepted password. No host, a cancel and a dialog that ended with its
// slot still empty all come out as false, and the caller can't tell them apart.
QCoro::Task<bool> LocalPasswordDialog::ask(LocalPasswordRequest request) {
    QWidget* host = WindowHost::host();
    if (!host) co_return false;
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new LocalPasswordDialog(host, std::move(request), result);
    const std::optional<bool> value = co_await detail::awaitDialog<bool>(dlg, result, dlg->m_field);
    co_return value.value_or(false);
}

QCoro::Task<bool> LocalPasswordPrompt::askLocalPassword(LocalPasswordRequest request) {
    return LocalPasswordDialog::ask(std::move(request));
}

void LocalPasswordPrompt::install(LocalAuthService* auth) {
    // A function static, so the pointer handed over outlives this call, and every service
    // installed on shares the one prompt. It holds no request: each one gets its own dialog.
    static LocalPasswordPrompt prompt;
    if (auth) auth->setPasswordPrompt(&prompt);
}

}  // namespace halvo
