/*
 * Edits one SMS action on a page that keeps a live preview above its fields. The constructor
 * copies the incoming action into m_action and fills the fields from it; from then on the widgets
 * hold the edited state and m_action stays as it came. Field edits lead to refresh(), which
 * redraws the preview and the counter from the widgets. save() checks the phone number first and
 * then the message, and hands over a new action only when both pass.
 */
#include "ui/rules/actions/IFTT_thenSmsV.h"

#include "core/rules/RuleEditing.h"
#include "core/rules/SmsMessageMetrics.h"
#include "ui/kit/Kit.h"
#include "ui/nav/Screen.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halvo {


IFTT_thenSmsV::IFTT_thenSmsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ActionEditorPage(QStringLiteral("ruleSmsPage"), ctx, parent) {
    // Without arguments, or with an action of another kind, the cast gives null and m_action stays
    // default-constructed.
    if (const auto a = args.valueAs<rules::RuleActionArgs>())
        if (const auto* s = dynamic_cast<const ThenSms*>(a->action.get())) m_action = *s;
    const QString p = objectName() + u'.';

    QVBoxLayout* preview = addPreview(Glyph::Message);
    m_willSms = actionLabel(TextStyle::LabelLarge);
    setMuted(m_willSms, true);
    preview->addWidget(m_willSms);
    m_phoneShown = actionLabel(TextStyle::TitleMedium);
    m_phoneShown->setObjectName(p + QStringLiteral("previewPhone"));
    m_phoneShown->setFont(Theme::monoFont(Theme::font(TextStyle::TitleMedium).pixelSize(), QFont::DemiBold));
    // A phone number reads left to right in right-to-left languages too, so direction and
    // alignment are both fixed here.
    m_phoneShown->setLayoutDirection(Qt::LeftToRight);
    m_phoneShown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    preview->addWidget(m_phoneShown);
    m_preview = new MessagePreview(p + QStringLiteral("previewMessage"));
    preview->addWidget(m_preview);

    m_phoneCaption = addCaption();
    m_phone = new ActionEntry(p + QStringLiteral("phone"), ActionEntry::Kind::phone);
    m_phone->setText(m_action.phone.value_or(QString()));
    column()->addWidget(actionPhoneRow(m_phone));

    addMessageFields(p, m_action.automatic, m_action.message, [this] { refresh(); });
    m_counter = actionLabel(TextStyle::LabelMedium);
    m_counter->setObjectName(p + QStringLiteral("counter"));
    m_counter->setWordWrap(false);
    m_counter->setLayoutDirection(Qt::LeftToRight);
    column()->addWidget(m_counter, 0, Qt::AlignRight);
    column()->addStretch(1);

    connect(m_phone, &WField::edited, this, [this] { refresh(); });
    // Runs last because it ends in refresh(), which reads the phone field, the message fields and
    // the counter; all of them must exist by then.
    retranslate();
}

IFTT_thenSmsV* IFTT_thenSmsV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    return new IFTT_thenSmsV(ctx, args);
}

void IFTT_thenSmsV::retranslate() {
    setTitle(tr("Send SMS"));
    m_willSms->setText(tr("Will SMS to"));
    m_phoneCaption->setText(tr("Phone number").toUpper());
    m_messageCaption->setText(tr("Message").toUpper());
    m_auto->setTexts(tr("Auto message"), tr("Device generates the message based on the trigger"));
    m_message->setPlaceholder(tr("Type the SMS message..."));
    refresh();
}

void IFTT_thenSmsV::refresh() {
    const QString phone = m_phone->text().trimmed();
    m_phoneShown->setText(phone.isEmpty() ? QStringLiteral("\u2014") : ltrIsolated(phone));
    setMuted(m_phoneShown, phone.isEmpty());
    const bool automatic = m_auto->isOn();
    m_preview->setContent(automatic, m_message->text().trimmed());
    // Automatic mode only hides the message field. Its text stays, so switching back brings the
    // typed message up again.
    m_message->setVisible(!automatic);
    m_counter->setVisible(!automatic);
    // The counter measures the text as typed, blanks around it included.
    const SmsMessageMetrics m = SmsMessageMetrics::analyze(m_message->text());
    const QString encoding = m.isUnicode ? tr("Unicode") : QStringLiteral("GSM 7-bit");
    m_counter->setText(encoding + u' ' + QString::number(m.units) + u'/' + QString::number(m.limit));
    QPalette pal = m_counter->palette();
    pal.setColor(QPalette::WindowText, m.fits() ? Theme::colors().onSurfaceVariant : Theme::colors().error);
    m_counter->setPalette(pal);
}

void IFTT_thenSmsV::save() {
    const QString phone = m_phone->text().trimmed();
    // The number needs at least one digit, so "+" alone is refused. The digits are only counted
    // here: the action gets the trimmed text with its other characters.
    if (keepDigits(phone).isEmpty()) {
        m_phone->setError(tr("Please enter your phone number"));
        return;
    }
    const bool automatic = m_auto->isOn();
    const QString message = m_message->text().trimmed();
    // An automatic message skips both checks, so hidden text that is too long cannot block saving.
    if (!automatic) {
        if (message.isEmpty()) {
            m_message->setError(tr("Please fill in the required fields"));
            return;
        }
        const SmsMessageMetrics m = SmsMessageMetrics::analyze(message);
        if (!m.fits()) {
            m_message->setError(tr("Message is too long for one SMS (%1 max).").arg(m.limit));
            return;
        }
    }
    // Starting from a copy of m_action carries over the fields this page does not edit. Automatic
    // mode stores no message, even if the hidden field still holds text.
    auto edited = std::make_shared<ThenSms>(m_action);
    edited->phone = phone;
    edited->automatic = automatic;
    edited->message = automatic ? std::nullopt : std::optional<QString>(message);
    finish(edited);
}

}  // namespace halvo
