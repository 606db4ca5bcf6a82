/*
 * Shows three modal dialogs over the host window: one edits an RF code's values, one asks for an
 * IR code's name and device, and one displays an IR code's details. The static coroutines find the
 * host, create a shared result slot, build the dialog with it and wait in detail::awaitDialog. In
 * the two editing dialogs submit fills the slot, sets m_done and calls finish, in that order;
 * Cancel calls dismiss and leaves the slot empty, which the caller receives as none. The details
 * sheet reports nothing back.
 */
#include "ui/security/CodeDialogs.h"

#include "core/util/DisplayText.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/form/WTextField.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Makes the shared button row and hands both buttons back through the out pointers, which must not
// be null. The buttons belong to card, but the returned layout has no parent until the caller adds
// it to its own layout. Connecting the clicks is also left to the caller.
QHBoxLayout* codeDialogButtons(QWidget* card, QPushButton** cancel, QPushButton** confirm, const QString& cancelText,
                               const QString& confirmText) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    *cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card);
    (*cancel)->setText(cancelText);
    *confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card);
    (*confirm)->setText(confirmText);
    row->addWidget(*cancel);
    row->addWidget(*confirm);
    return row;
}

// Lets an IR name or device of blanks alone come back as absent, not as an empty string. The RF
// dialog does not use it and returns trimmed strings that may be empty.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

}  // namespace

// ---- RF code ----------------------------------------------------------------------------------

RFCodeDialog::RFCodeDialog(QWidget* host, std::optional<int64_t> code, const QString& name, const QString& device,
                           bool allowMissingCode, std::function<void(QString)> refuse,
                           std::shared_ptr<std::optional<RFEditValues>> result)
    : DialogOverlay(host, QStringLiteral("rfCodeDialog"), Geometry{420, 0, 24, 24, 20}), m_result(std::move(result)),
      m_refuse(std::move(refuse)), m_allowMissing(allowMissingCode) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
    col->setSpacing(Space::m);
    // English in every language.
    col->addWidget(makeLabel(QStringLiteral("RF Code"), TextStyle::TitleLarge, 700, QStringLiteral("title"), card()));
    // The field is left out only when there is no code and that is allowed. submit and ask
    // therefore test m_code before using it.
    if (code || !allowMissingCode) {
        m_code = new WTextField(QStringLiteral("code"), QStringLiteral("Code"), WTextField::Mode::numeric, card());
        if (code) {
            // A code that already exists is shown for reference and cannot be edited; only its
            // name and device can change.
            m_code->setValue(QString::number(*code));
            m_code->lineEdit()->setReadOnly(true);
        }
        col->addWidget(m_code);
    }
    m_name = new WTextField(QStringLiteral("name"), QStringLiteral("Name"), WTextField::Mode::text, card());
    m_name->setValue(name);
    col->addWidget(m_name);
    m_device = new WTextField(QStringLiteral("device"), QStringLiteral("Device"), WTextField::Mode::text, card());
    m_device->setValue(device);
    col->addWidget(m_device);
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    col->addLayout(codeDialogButtons(card(), &cancel, &confirm, QStringLiteral("Cancel"), QStringLiteral("Save")));
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(confirm, &QPushButton::clicked, this, &RFCodeDialog::submit);
}

void RFCodeDialog::submit() {
    // A second click while the dialog is closing must not write the result or finish again.
    if (m_done) return;
    bool ok = false;
    // With no code field the text is empty, the conversion fails and code ends as none. Letters do
    // the same, and so does a number too large for 64 bits, such as 9223372036854775808.
    const QString text = m_code ? m_code->value().trimmed() : QString();
    const qlonglong typed = text.toLongLong(&ok);
    const std::optional<int64_t> code = ok ? std::optional<int64_t>(typed) : std::nullopt;
    // When a code is required, none, 0 and negative numbers are all refused. The refusals return
    // before m_done is set, so the dialog stays open and can be submitted again.
    if (!m_allowMissing && (!code || *code <= 0)) {
        if (m_refuse) m_refuse(QStringLiteral("RF code is required"));
        return;
    }
    // Blanks alone are no name (an empty field leaves the code unnamed).
    if (!m_name->value().isEmpty() && m_name->value().trimmed().isEmpty()) {
        if (m_refuse) m_refuse(QStringLiteral("Name cannot be blank"));
        return;
    }
    *m_result = RFEditValues{code, m_name->value().trimmed(), m_device->value().trimmed()};
    // The slot is filled before finish is called, because the waiting coroutine reads it once the
    // dialog is over.
    m_done = true;
    finish();
}

QCoro::Task<std::optional<RFEditValues>> RFCodeDialog::ask(std::optional<int64_t> code, QString name, QString device,
                                                           bool allowMissingCode, std::function<void(QString)> refuse) {
    QWidget* host = WindowHost::host();
    // Without a host window there is nothing to show the dialog on, and the caller gets the same
    // none as for a cancel.
    if (!host) co_return std::nullopt;
    // Held by the dialog and this coroutine together, so the answer does not depend on how long
    // the dialog object lives.
    auto result = std::make_shared<std::optional<RFEditValues>>();
    auto* dlg = new RFCodeDialog(host, code, name, device, allowMissingCode, std::move(refuse), result);
    // Typing starts in the code field when it is there to be filled in. With a read-only code or
    // no code field, focus goes to the name.
    QWidget* first = dlg->m_code && !code ? dlg->m_code->focusTarget() : dlg->m_name->focusTarget();
    co_return co_await detail::awaitDialog<RFEditValues>(dlg, result, first);
}

// ---- IR name ----------------------------------------------------------------------------------

IRNameDialog::IRNameDialog(QWidget* host, const QString& title, const QString& confirmText, const QString& name,
                           const QString& device, std::shared_ptr<std::optional<IRNameResult>> result)
    : DialogOverlay(host, QStringLiteral("irNameDialog"), Geometry{420, 0, 24, 24, 20}), m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
    col->setSpacing(Space::m);
    // The title and the confirm text come from the caller, so the same dialog can serve different
    // steps, such as naming a new code or renaming one.
    col->addWidget(makeLabel(title, TextStyle::TitleLarge, 700, QStringLiteral("title"), card()));
    m_name = new WTextField(QStringLiteral("name"), QCoreApplication::translate("IRRemotesV", "Code name"),
                            WTextField::Mode::text, card());
    m_name->setValue(name);
    col->addWidget(m_name);
    m_device = new WTextField(QStringLiteral("device"), QCoreApplication::translate("IRRemotesV", "Device (optional)"),
                              WTextField::Mode::text, card());
    m_device->setValue(device);
    col->addWidget(m_device);
    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    col->addLayout(codeDialogButtons(card(), &cancel, &confirm, QCoreApplication::translate("IRRemotesV", "Cancel"),
                                     confirmText));
    connect(cancel, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(confirm, &QPushButton::clicked, this, &IRNameDialog::submit);
}

void IRNameDialog::onEnter() {
    // Enter in the name moves on to the device; Enter there confirms.
    if (m_name->focusTarget()->hasFocus()) {
        m_device->focusTarget()->setFocus();
        return;
    }
    // Only focus in the name field is treated specially above, so Enter with focus anywhere else
    // submits too.
    submit();
}

// Nothing is refused here: two blank fields still give a result whose name and device are both
// none. The caller can tell that from a cancel, where the whole result is none.
void IRNameDialog::submit() {
    if (m_done) return;
    *m_result = IRNameResult{trimmedOrNone(m_name->value()), trimmedOrNone(m_device->value())};
    m_done = true;
    finish();
}

QCoro::Task<std::optional<IRNameResult>> IRNameDialog::ask(QString title, QString confirm, QString name, QString device) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<IRNameResult>>();
    auto* dlg = new IRNameDialog(host, title, confirm, name, device, result);
    // Focus starts in the name, which matches onEnter: Enter once moves to the device, Enter again
    // confirms.
    co_return co_await detail::awaitDialog<IRNameResult>(dlg, result, dlg->m_name->focusTarget());
}

// ---- IR details -------------------------------------------------------------------------------

QStringList IRDetailsSheet::rows(const IRCodeM& code) {
    // Each row is one string of label, colon, space and value. The constructor cuts it at the
    // first ": ", so a label, translated or not, must not contain that pair.
    const QString na = QCoreApplication::translate("IRRemotesV", "N/A");
    // Blanks alone count as missing, so the row shows the N/A text instead of looking empty.
    const auto orNa = [&na](const std::optional<QString>& v) {
        const QString t = v.value_or(QString()).trimmed();
        return t.isEmpty() ? na : t;
    };
    // The stated length wins over the list's own size: rawLen 67 with 60 stored samples shows 67.
    // With neither present the count is 0.
    const int64_t samples = code.rawLen ? *code.rawLen : code.raw ? int64_t(code.raw->size()) : 0;
    return {
        QCoreApplication::translate("IRRemotesV", "Name") + QStringLiteral(": ") + orNa(code.name),
        QCoreApplication::translate("IRRemotesV", "Device") + QStringLiteral(": ") + orNa(code.device),
        QCoreApplication::translate("IRRemotesV", "Protocol") + QStringLiteral(": ") + code.protocol.value_or(na),
        QCoreApplication::translate("IRRemotesV", "Value") + QStringLiteral(": ") + code.value.value_or(na),
        // "Hash", "Bits", "Frequency" and " kHz" are English in every language.
        QStringLiteral("Hash: ") + code.hashHex(),
        QStringLiteral("Bits: ") + QString::number(code.bits.value_or(0)),
        QCoreApplication::translate("IRRemotesV", "Raw samples") + QStringLiteral(": ") + QString::number(samples),
        QStringLiteral("Frequency: ") + QString::number(code.freqKHz.value_or(38)) + QStringLiteral(" kHz"),
    };
}

QString IRDetailsSheet::rawPreview(const IRCodeM& code) {
    // An empty text tells the constructor to leave the raw block out.
    if (!code.raw || code.raw->isEmpty()) return {};
    QStringList parts;
    // Stops after 60 samples, so a list of 200 shows indexes 0 to 59. The full count is still in
    // the "Raw samples" row.
    for (int i = 0; i < code.raw->size() && i < 60; ++i) parts << QString::number(code.raw->at(i));
    return parts.join(QStringLiteral(", "));
}

IRDetailsSheet::IRDetailsSheet(QWidget* host, const IRCodeM& code, std::shared_ptr<std::optional<bool>> result)
    : DialogOverlay(host, QStringLiteral("irDetailsSheet"), Geometry{560, 0, 0, 0, 20, true}) {
    // The sheet only displays, so the slot stays empty; present creates it because awaitDialog
    // takes one.
    Q_UNUSED(result);
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::l, Space::xl, Space::xl);
    col->setSpacing(Space::s);
    col->addWidget(makeLabel(text::forDisplay(code.displayName()), TextStyle::TitleLarge, 700, QStringLiteral("title"), card()));
    const QStringList lines = rows(code);
    for (int i = 0; i < lines.size(); ++i) {
        // The first match is the cut, so a value may hold the separator itself: "Name: a: b"
        // splits at 4 into "Name" and, from position 6, "a: b".
        const qsizetype split = lines[i].indexOf(QStringLiteral(": "));
        auto* row = new QHBoxLayout;
        auto* label = makeLabel(lines[i].left(split), TextStyle::BodyMedium, 600, QStringLiteral("label"), card());
        setLabelRole(label, secondaryTextRole());
        row->addWidget(label);
        row->addStretch(1);
        auto* value = new ValueText(lines[i].mid(split + 2), card());
        // Named by position, so adding or moving an entry in rows shifts the names of the values
        // after it.
        value->setObjectName(QStringLiteral("value.%1").arg(i));
        row->addWidget(value);
        col->addLayout(row);
    }
    if (const QString raw = rawPreview(code); !raw.isEmpty()) {
        auto* text = new QLabel(raw, card());
        text->setObjectName(QStringLiteral("raw"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(Theme::monoFont(12));
        // Six lines of the font set just above, so setFont has to come first; longer text is cut
        // off at that height.
        text->setMaximumHeight(QFontMetrics(text->font()).lineSpacing() * 6);
        // Keeps the samples in their recorded order from left to right when the app runs in a
        // right to left language.
        text->setLayoutDirection(Qt::LeftToRight);
        col->addWidget(text);
    }
    QPushButton* close = makeButton(ButtonKind::Outlined, QStringLiteral("closeButton"), card());
    close->setText(QCoreApplication::translate("IRRemotesV", "Close"));
    connect(close, &QPushButton::clicked, this, [this] { dismiss(); });
    col->addWidget(close);
}

// code is taken by value, so the coroutine holds its own copy for as long as the sheet is open,
// whatever the caller does with the original.
QCoro::Task<> IRDetailsSheet::present(IRCodeM code) {
    QWidget* host = WindowHost::host();
    if (!host) co_return;
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new IRDetailsSheet(host, code, result);
    co_await detail::awaitDialog<bool>(dlg, result);
}

}  // namespace halvo
