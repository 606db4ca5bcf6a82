/*
 * Edits one phone-call action on a private copy, with a live preview of the number and the call
 * mode. Edits in either field and taps on a mode card all end in refresh(), which derives the
 * preview, the card marks and the ring row's visibility from the current inputs. Nothing is
 * written back until save() has checked the fields and passed a new action to finish(). The mode
 * is not stored as such: a duration of 0 stands for keeping the line open, a positive one for a
 * missed call.
 */
#include "ui/rules/actions/IFTT_thenCallV.h"

#include "core/rules/RuleEditing.h"
#include "core/util/LocalText.h"
#include "ui/kit/Kit.h"
#include "ui/nav/Screen.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Inclusive upper limit, applied in save() only: 3600 is accepted and 3601 is refused.
constexpr int64_t kMaxRingSeconds = 3600;

// The ring field as a whole number of seconds; none when empty or not a number.
std::optional<int64_t> ringSeconds(const QString& text) {
    // toLongLong() also fails on a number too large for 64 bits, so that ends up as none too.
    // "007" gives 7, and "0" is a valid result here that save() turns down later.
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

}  // namespace

IFTT_thenCallV::IFTT_thenCallV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ActionEditorPage(QStringLiteral("ruleCallPage"), ctx, parent) {
    // The action is copied, so the caller's object stays as it was if the page is left without
    // saving. With no arguments, no action or one of another type, m_action keeps its default
    // state.
    if (const auto a = args.valueAs<rules::RuleActionArgs>())
        if (const auto* c = dynamic_cast<const ThenCall*>(a->action.get())) m_action = *c;
    m_mode = m_action.duration > 0 ? CallMode::missedCall : CallMode::keepConnected;
    const QString p = objectName() + u'.';

    QVBoxLayout* preview = addPreview(Glyph::Phone);
    m_willCall = actionLabel(TextStyle::LabelLarge);
    setMuted(m_willCall, true);
    preview->addWidget(m_willCall);
    m_phoneShown = actionLabel(TextStyle::HeadlineSmall);
    m_phoneShown->setObjectName(p + QStringLiteral("previewPhone"));
    // Swaps the label's font for the monospaced one at the same pixel size.
    m_phoneShown->setFont(Theme::monoFont(Theme::font(TextStyle::HeadlineSmall).pixelSize(), QFont::DemiBold));
    m_phoneShown->setLayoutDirection(Qt::LeftToRight);
    m_phoneShown->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    preview->addWidget(m_phoneShown);
    m_modeLine = actionLabel(TextStyle::BodyMedium);
    m_modeLine->setObjectName(p + QStringLiteral("previewMode"));
    preview->addWidget(m_modeLine);

    m_phoneCaption = addCaption();
    m_phone = new ActionEntry(p + QStringLiteral("phone"), ActionEntry::Kind::phone);
    m_phone->setText(m_action.phone.value_or(QString()));
    column()->addWidget(actionPhoneRow(m_phone));

    m_modeCaption = addCaption();
    m_keep = addModeCard(QStringLiteral("keepConnected"), Glyph::Phone, CallMode::keepConnected);
    m_missed = addModeCard(QStringLiteral("missedCall"), Glyph::Bell, CallMode::missedCall);

    m_ringRow = new RuleTapCard(p + QStringLiteral("ringRow"));
    m_ringRow->setFocusPolicy(Qt::NoFocus);
    m_ringRow->setCursor(Qt::ArrowCursor);
    auto* ring = new QHBoxLayout(m_ringRow);
    ring->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    ring->setSpacing(Space::m);
    auto* timer = new GlyphWidget(Glyph::Timer, Size::iconXL);
    timer->setColorFn([](const ColorScheme& c) { return c.primary; });
    ring->addWidget(timer, 0, Qt::AlignTop);
    m_ringTitle = actionLabel(TextStyle::TitleSmall, QFont::DemiBold);
    ring->addWidget(m_ringTitle, 1, Qt::AlignTop);
    m_ring = new ActionEntry(p + QStringLiteral("ring"), ActionEntry::Kind::digits);
    // A call without a ring time starts at 15, so switching to the missed-call mode offers a value
    // that save() accepts. A stored duration of 30 shows "30".
    m_ring->setText(m_action.duration > 0 ? QString::number(m_action.duration) : QStringLiteral("15"));
    m_ring->setFixedWidth(110);
    ring->addWidget(m_ring, 0, Qt::AlignTop);
    m_ringUnit = actionLabel(TextStyle::BodyMedium);
    m_ringUnit->setWordWrap(false);
    ring->addWidget(m_ringUnit, 0, Qt::AlignTop);
    column()->addWidget(m_ringRow);
    column()->addStretch(1);

    // Connected once all widgets exist, because refresh() touches the preview, both cards and the
    // ring row whichever field was edited.
    connect(m_phone, &WField::edited, this, [this] { refresh(); });
    connect(m_ring, &WField::edited, this, [this] { refresh(); });
    // Fills in the texts and, through refresh(), sets the card marks and the ring row's visibility
    // for the starting mode.
    retranslate();
}

IFTT_thenCallV* IFTT_thenCallV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    return new IFTT_thenCallV(ctx, args);
}

// Appends the card to the column and returns pointers to the parts that change later. The circle
// is only a starting mark; refresh() picks the real one.
IFTT_thenCallV::ModeCard IFTT_thenCallV::addModeCard(const QString& key, Glyph glyph, CallMode mode) {
    ModeCard m{};
    m.card = new RuleTapCard(objectName() + u'.' + key);
    m.card->setOnTap([this, mode] { chooseMode(mode); });
    auto* row = new QHBoxLayout(m.card);
    row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    row->setSpacing(Space::m);
    auto* icon = new GlyphWidget(glyph, Size::iconXL);
    icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m.title = actionLabel(TextStyle::TitleSmall, QFont::Bold);
    m.description = actionLabel(TextStyle::BodySmall);
    setMuted(m.description, true);
    texts->addWidget(m.title);
    texts->addWidget(m.description);
    row->addLayout(texts, 1);
    m.mark = new GlyphWidget(Glyph::Circle, Size::iconXL);
    row->addWidget(m.mark, 0, Qt::AlignVCenter);
    column()->addWidget(m.card);
    return m;
}

void IFTT_thenCallV::retranslate() {
    setTitle(tr("Make a call"));
    m_willCall->setText(tr("Will call"));
    m_phoneCaption->setText(tr("Phone number").toUpper());
    m_modeCaption->setText(tr("Call mode").toUpper());
    m_keep.title->setText(tr("Keep connected"));
    m_keep.description->setText(
        tr("The device keeps the line open until you hang up. Use it when you want to listen in or talk back."));
    m_keep.card->setAccessibleName(m_keep.title->text());
    m_missed.title->setText(tr("Missed call alert"));
    m_missed.description->setText(tr("The device rings for the chosen duration, then hangs up."));
    m_missed.card->setAccessibleName(m_missed.title->text());
    m_ringTitle->setText(tr("Ring duration (seconds)"));
    m_ringUnit->setText(tr("seconds"));
    // The mode line and the cards' "Chosen" description are translated as well, but are set in
    // refresh().
    refresh();
}

void IFTT_thenCallV::chooseMode(CallMode mode) {
    m_mode = mode;
    refresh();
}

void IFTT_thenCallV::refresh() {
    const QString phone = m_phone->text().trimmed();
    // The number is isolated as left-to-right text so that its plus sign and groups keep their
    // order in a right-to-left interface. An empty field shows a dash.
    m_phoneShown->setText(phone.isEmpty() ? QStringLiteral("\u2014") : ltrIsolated(phone));
    setMuted(m_phoneShown, phone.isEmpty());
    const bool missed = m_mode == CallMode::missedCall;
    if (missed) {
        // The preview does not check the range: an empty field reads as 0 seconds and 5000 is
        // shown as it is, though save() refuses both.
        const int64_t n = ringSeconds(m_ring->text()).value_or(0);
        m_modeLine->setText(tr("Missed call alert") + QStringLiteral(" \u00B7 ") +
                            tr("for %1 seconds").arg(localDigits(n)));
    } else {
        m_modeLine->setText(tr("Keep connected"));
    }
    const GlyphWidget::ColorFn on = [](const ColorScheme& c) { return c.primary; };
    const GlyphWidget::ColorFn off = [](const ColorScheme& c) { return c.onSurfaceVariant; };
    // The pairs hold copies of the ModeCard structs, but these contain only pointers, so the real
    // widgets are updated. The two conditions are opposites, so exactly one card is marked.
    for (const auto& [m, chosen] : {std::pair{m_keep, !missed}, std::pair{m_missed, missed}}) {
        m.card->setTone(chosen ? RuleTone::accent : RuleTone::plain);
        m.mark->setGlyph(chosen ? Glyph::Check : Glyph::Circle);
        m.mark->setColorFn(chosen ? on : off);
        m.card->setAccessibleDescription(chosen ? tr("Chosen") : QString());
    }
    // Hidden in keep-connected mode, the ring field keeps its text and any error.
    m_ringRow->setVisible(missed);
}

void IFTT_thenCallV::save() {
    const QString phone = m_phone->text().trimmed();
    // At least one digit is required, so "+" or "()" alone is refused. The digits serve this test
    // only; the number is stored as typed, with its blanks and punctuation, trimmed at the ends.
    if (keepDigits(phone).isEmpty()) {
        m_phone->setError(tr("Please enter your phone number"));
        return;
    }
    // Stays 0 in keep-connected mode, where the hidden ring field is not read and so cannot block
    // saving.
    int64_t seconds = 0;
    if (m_mode == CallMode::missedCall) {
        const std::optional<int64_t> n = ringSeconds(m_ring->text());
        // The test for a missing value must come first, since the others read it. Empty, "0" and
        // "3601" show the error and leave the page open.
        if (!n || *n < 1 || *n > kMaxRingSeconds) {
            m_ring->setError(tr("Enter a number"));
            return;
        }
        seconds = *n;
    }
    // Starting from a copy of the loaded action carries over whatever this page does not edit.
    auto edited = std::make_shared<ThenCall>(m_action);
    edited->phone = phone;
    edited->duration = seconds;
    finish(edited);
}

}  // namespace halvo
