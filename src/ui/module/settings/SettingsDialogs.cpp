/*
 * Two modal forms, one for a new local password and one for a SIM user, each awaited through its
 * static ask(). ask() creates a shared, empty result, gives it to the dialog and waits; submit()
 * fills the result and finishes, while Cancel dismisses the dialog with the result still empty.
 * The caller therefore reads no value as "cancelled". m_done keeps a form from being submitted
 * twice.
 */
#include "ui/module/settings/SettingsDialogs.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/settings/ModuleSettingsRules.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo::modsettings {

namespace {
// Makes the two buttons and hands them back through the pointers; the caller connects them and
// adds the returned row to its own layout. The leading stretch pushes both to the end of the row.
QHBoxLayout* actionRow(QWidget* card, QPushButton** cancel, QPushButton** confirm, const QString& confirmText) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    *cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card);
    (*cancel)->setText(QCoreApplication::translate("ModuleSettingsV", "Cancel"));
    *confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card);
    (*confirm)->setText(confirmText);
    row->addWidget(*cancel);
    row->addWidget(*confirm);
    return row;
}
}  // namespace

// Both the Save button and Enter in the field lead to submit(). The result is shared with ask()
// and stays without a value until then.
NewLocalPasswordDialog::NewLocalPasswordDialog(QWidget* host, const QString& target, const QString& details,
                                               std::shared_ptr<std::optional<QString>> result)
    : DialogOverlay(host, QStringLiteral("newLocalPasswordDialog"), Geometry{420, 0, 24, 24, 20}),
      m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
    col->setSpacing(Space::m);
    col->addWidget(
        makeLabel(QStringLiteral("Local password"), TextStyle::TitleLarge, 700, QStringLiteral("title"), card()));
    QLabel* body = makeLabel(QStringLiteral("Set local password for ") + target + u'.', TextStyle::BodyMedium, -1,
                             QStringLiteral("bodyText"), card());
    body->setWordWrap(true);
    col->addWidget(body);
    QLabel* line = makeLabel(details, TextStyle::BodySmall, -1, QStringLiteral("detailsText"), card());
    line->setWordWrap(true);
    setLabelRole(line, secondaryTextRole());
    col->addWidget(line);

    m_field = new WTextField(QStringLiteral("newPassword"), QStringLiteral("New password"), WTextField::Mode::text, card());
    // The same limit feeds the counter below, so the number shown and the length accepted cannot
    // drift apart.
    m_field->setMaxLength(kMaxLength);
    m_field->setObscured(true);
    m_field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    col->addWidget(m_field);
    auto* under = new QHBoxLayout;
    QLabel* helper = makeLabel(QStringLiteral("Leave empty to disable"), TextStyle::BodySmall, -1,
                               QStringLiteral("helperText"), card());
    setLabelRole(helper, secondaryTextRole());
    under->addWidget(helper, 1);
    // Written out for the empty field, because textChanged is not sent before the first edit.
    QLabel* counter = makeLabel(QStringLiteral("0/%1").arg(kMaxLength), TextStyle::LabelSmall, -1,
                                QStringLiteral("counter"), card());
    setLabelRole(counter, secondaryTextRole());
    under->addWidget(counter);
    col->addLayout(under);
    // The counter is the connection's context, so the connection ends with the label that the
    // lambda writes to. The size is in UTF-16 units: an emoji outside the basic plane counts as 2.
    connect(m_field->lineEdit(), &QLineEdit::textChanged, counter, [counter](const QString& text) {
        counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kMaxLength));
    });

    QPushButton* cancel = nullptr;
    QPushButton* save = nullptr;
    col->addLayout(actionRow(card(), &cancel, &save, QCoreApplication::translate("ModuleSettingsV", "Save")));
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(save, &QPushButton::clicked, this, &NewLocalPasswordDialog::submit);
    connect(m_field, &WField::submitted, this, &NewLocalPasswordDialog::submit);
}

// Takes the text as typed, spaces included and with no check for blank: an empty string is a real
// answer here, meaning that the password is to be cleared, and differs from the missing value of a
// cancel.
void NewLocalPasswordDialog::submit() {
    if (m_done) return;
    m_done = true;
    *m_result = m_field->lineEdit()->text();
    finish();
}

// With no host window there is nowhere to show the form, and the answer is the same as for a
// cancel.
QCoro::Task<std::optional<QString>> NewLocalPasswordDialog::ask(QString target, QString details) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    // Owned jointly by this coroutine and the dialog, so the answer outlives whichever of them
    // goes first.
    auto result = std::make_shared<std::optional<QString>>();
    auto* dlg = new NewLocalPasswordDialog(host, target, details, result);
    co_return co_await detail::awaitDialog<QString>(dlg, result, dlg->m_field->focusTarget());
}

// Without an entry the form adds a user and starts blank; with one it edits, and a missing name or
// phone is shown as an empty field.
SimUserDialog::SimUserDialog(QWidget* host, const std::optional<SimUserM>& entry,
                             std::shared_ptr<std::optional<SimUserM>> result)
    : DialogOverlay(host, QStringLiteral("simUserDialog"), Geometry{420, 0, 24, 24, 20}), m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
    col->setSpacing(Space::m);
    col->addWidget(makeLabel(entry ? QCoreApplication::translate("SimUsersV", "Edit")
                                   : QCoreApplication::translate("SimUsersV", "Add SIM user"),
                             TextStyle::TitleLarge, 700, QStringLiteral("title"), card()));
    m_name = new WTextField(QStringLiteral("name"), QCoreApplication::translate("SimUsersV", "Name"),
                            WTextField::Mode::text, card());
    m_name->setPlaceholder(QCoreApplication::translate("SimUsersV", "Optional"));
    m_name->setValue(entry ? entry->n.value_or(QString()) : QString());
    col->addWidget(m_name);
    m_phone = new WTextField(QStringLiteral("phone"), QCoreApplication::translate("SimUsersV", "Phone number"),
                             WTextField::Mode::phone, card());
    m_phone->setValue(entry ? entry->ph.value_or(QString()) : QString());
    col->addWidget(m_phone);
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    col->addLayout(actionRow(card(), &cancel, &confirm, QCoreApplication::translate("SimUsersV", "Confirm")));
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(confirm, &QPushButton::clicked, this, &SimUserDialog::submit);
    connect(m_phone, &WField::submitted, this, &SimUserDialog::submit);
}

void SimUserDialog::submit() {
    if (m_done) return;
    // Enter in the name moves on to the phone; Enter in the phone confirms.
    if (m_name->focusTarget()->hasFocus()) {
        m_phone->focusTarget()->setFocus();
        return;
    }
    const QString phone = m_phone->lineEdit()->text().trimmed();
    // The digits serve just for this check; the trimmed text is what gets stored. For example, "
    // +12 34 " has the digits 1234 and is kept as "+12 34", while "+-" has none and is refused.
    // m_done is still false on refusal, so the user can correct the number and confirm again.
    if (normalizeDigits(phone).isEmpty()) {
        m_phone->setError(QCoreApplication::translate("SimUsersV", "Please enter your phone number"));
        relayout();
        return;
    }
    // A blank name is stored as no name, not as an empty string.
    const QString name = m_name->lineEdit()->text().trimmed();
    *m_result = SimUserM{phone, name.isEmpty() ? std::nullopt : std::optional<QString>(name)};
    // Set after the checks have passed; set any earlier, a refused number would lock the form.
    m_done = true;
    finish();
}

QCoro::Task<std::optional<SimUserM>> SimUserDialog::ask(std::optional<SimUserM> entry) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<SimUserM>>();
    auto* dlg = new SimUserDialog(host, entry, result);
    // The dialog works on its own copy of the values, and the edited user comes back as a new
    // record; the caller's entry is not changed.
    co_return co_await detail::awaitDialog<SimUserM>(dlg, result, dlg->m_name->focusTarget());
}

}  // namespace halvo::modsettings
