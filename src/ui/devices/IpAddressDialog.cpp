/*
 * Builds the address dialog and turns it into one awaitable question. askIpAddress creates a
 * shared result slot, gives it to the dialog and waits for the dialog to close; submit fills the
 * slot, and closing any other way leaves it empty.
 */
#include "ui/devices/IpAddressDialog.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

IpAddressDialog::IpAddressDialog(QWidget* host, const QString& title, const QString& initial,
                                 std::shared_ptr<std::optional<QString>> result)
    : DialogOverlay(host, QStringLiteral("ipAddressDialog"), Geometry{400, 0, 24, 24, 20}),
      m_result(std::move(result)) {
    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
    col->setSpacing(Space::m);
    addHeaderRow(this, col, title, Glyph::Globe, TextStyle::TitleLarge);
    QLabel* caption = makeLabel(tr("IP Address"), TextStyle::LabelMedium, QFont::DemiBold,
                                QStringLiteral("ipAddressCaption"), card());
    col->addWidget(caption);
    m_field = new QLineEdit(card());
    m_field->setObjectName(QStringLiteral("ipAddressField"));
    m_field->setText(initial);
    m_field->setPlaceholderText(QStringLiteral("192.168.1.50"));
    // An address reads left to right even when the interface is mirrored.
    m_field->setLayoutDirection(Qt::LeftToRight);
    // The hints merely suggest a keyboard; letters can still be typed or pasted.
    m_field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoAutoUppercase);
    m_field->setFont(Theme::monoFont(16));
    caption->setBuddy(m_field);
    col->addWidget(m_field);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
    cancel->setText(tr("Cancel"));
    QPushButton* ok = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card());
    ok->setText(tr("OK"));
    row->addWidget(cancel);
    row->addWidget(ok);
    col->addLayout(row);
    connect(cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    connect(ok, &QPushButton::clicked, this, &IpAddressDialog::submit);
}

// The slot is filled before finish(), because closing lets the waiting side read it. An empty
// field still gives a value, an empty text, which differs from the none of Cancel.
void IpAddressDialog::submit() {
    *m_result = m_field->text().trimmed();
    finish();
}

// With no window to sit on, the answer is none, the same as after Cancel.
QCoro::Task<std::optional<QString>> askIpAddress(QString title, QString initial) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    // Shared ownership lets the answer outlive the dialog that wrote it.
    auto result = std::make_shared<std::optional<QString>>();
    auto* dlg = new IpAddressDialog(host, title, initial, result);
    QCoro::Task<std::optional<QString>> closed = detail::awaitDialog(dlg, result, dlg->field());
    co_return co_await std::move(closed);
}

}  // namespace halvo
