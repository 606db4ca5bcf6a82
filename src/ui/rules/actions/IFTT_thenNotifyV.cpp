/*
 * Edits one notification action, whose text is either typed here or left to the device. The toggle
 * and the message field both report to refresh(), which updates the preview and shows the field
 * only when it is needed. The loaded action stays untouched while editing; save() reads the
 * widgets and builds a new one from it.
 */
#include "ui/rules/actions/IFTT_thenNotifyV.h"

#include "core/rules/RuleEditing.h"
#include "ui/nav/Screen.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halvo {

IFTT_thenNotifyV::IFTT_thenNotifyV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ActionEditorPage(QStringLiteral("ruleNotifyPage"), ctx, parent) {
    // The cast gives null for a missing action or one of another type, and the page then starts
    // from a default ThenNotify.
    if (const auto a = args.valueAs<rules::RuleActionArgs>())
        if (const auto* n = dynamic_cast<const ThenNotify*>(a->action.get())) m_action = *n;
    const QString p = objectName() + u'.';

    QVBoxLayout* preview = addPreview(Glyph::Bell);
    m_willPush = actionLabel(TextStyle::LabelLarge);
    setMuted(m_willPush, true);
    preview->addWidget(m_willPush);
    m_preview = new MessagePreview(p + QStringLiteral("previewMessage"));
    preview->addWidget(m_preview);

    // Has to come before retranslate(), which sets texts on the caption, toggle and field created
    // here.
    addMessageFields(p, m_action.automatic, m_action.message, [this] { refresh(); });
    column()->addStretch(1);

    retranslate();
}

IFTT_thenNotifyV* IFTT_thenNotifyV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    return new IFTT_thenNotifyV(ctx, args);
}

void IFTT_thenNotifyV::retranslate() {
    setTitle(tr("Then Message"));
    m_willPush->setText(tr("Will push notification"));
    m_messageCaption->setText(tr("Message").toUpper());
    m_auto->setTexts(tr("Auto message"), tr("Device generates the message based on the trigger"));
    m_message->setPlaceholder(tr("Type the notification message..."));
    refresh();
}

void IFTT_thenNotifyV::refresh() {
    const bool automatic = m_auto->isOn();
    m_preview->setContent(automatic, m_message->text().trimmed());
    // Hidden, the field keeps its text and any error for when it comes back.
    m_message->setVisible(!automatic);
}

void IFTT_thenNotifyV::save() {
    const bool automatic = m_auto->isOn();
    const QString message = m_message->text().trimmed();
    // Blanks alone count as empty. In automatic mode the check is skipped, so a leftover empty
    // field does not block saving.
    if (!automatic && message.isEmpty()) {
        m_message->setError(tr("Please fill in the required fields"));
        return;
    }
    auto edited = std::make_shared<ThenNotify>(m_action);
    edited->automatic = automatic;
    // Typed text is dropped when the device writes the message; otherwise " Door open " is stored
    // as "Door open".
    edited->message = automatic ? std::nullopt : std::optional<QString>(message);
    finish(edited);
}

}  // namespace halvo
