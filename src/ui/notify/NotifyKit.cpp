/*
 * Supplies the small pieces that the alert pages are put together from: icon lookup, divider,
 * label, chip and source banner. Chips and banners take their text and state when they are
 * created, so a new state is shown by making a new widget. Their backgrounds and glyphs ask the
 * theme for colours as they paint, while the divider and the muted label store theirs in a palette
 * at creation. Object names are built from ids, which lets callers find a piece again after a
 * redraw.
 */
#include "ui/notify/NotifyKit.h"

#include "core/notify/AlertRules.h"
#include "ui/kit/Buttons.h"
#include "ui/theme/Theme.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace halvo {

// The table is built on the first call and kept. Names may share a glyph, as "bell" and
// "bellAlert" do, and a name that is not in the table gives the Info glyph rather than failing.
Glyph notifyGlyph(const QString& icon) {
    static const QHash<QString, Glyph> glyphs{
        {QStringLiteral("warning"), Glyph::Warning},   {QStringLiteral("shield"), Glyph::Shield},
        {QStringLiteral("shieldOutline"), Glyph::Shield}, {QStringLiteral("clock"), Glyph::Clock},
        {QStringLiteral("bell"), Glyph::Bell},         {QStringLiteral("bellAlert"), Glyph::Bell},
        {QStringLiteral("cloud"), Glyph::Cloud},       {QStringLiteral("cloudOk"), Glyph::CloudCheck},
        {QStringLiteral("cloudOff"), Glyph::CloudOff}, {QStringLiteral("sms"), Glyph::Message},
        {QStringLiteral("phone"), Glyph::Phone},       {QStringLiteral("info"), Glyph::Info},
        {QStringLiteral("bulb"), Glyph::Bulb},         {QStringLiteral("note"), Glyph::Pencil},
        {QStringLiteral("sensor"), Glyph::Sensor},     {QStringLiteral("power"), Glyph::Power},
        {QStringLiteral("restart"), Glyph::Refresh},   {QStringLiteral("bolt"), Glyph::Bolt},
        {QStringLiteral("sparkles"), Glyph::Sparkles}, {QStringLiteral("mute"), Glyph::Mute},
    };
    return glyphs.value(icon, Glyph::Info);
}

QFrame* notifyDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette pal = line->palette();
    // A plain line frame is drawn in the WindowText colour, so that role is what tints it. The
    // colour is fixed here; a change of theme needs a new divider.
    pal.setColor(QPalette::WindowText, Theme::colors().outlineVariant);
    line->setPalette(pal);
    return line;
}

QLabel* notifyLabel(const QString& text, TextStyle style, QWidget* parent, int weight, bool muted) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(Theme::font(style, weight));
    // A plain-text label lines up by its own text's direction: a Latin name or "DBG" would
    // sit on the left of a right-to-left page. It starts where the page reads from.
    const Qt::LayoutDirection dir = parent ? parent->layoutDirection() : QGuiApplication::layoutDirection();
    // AlignAbsolute stops Qt from mirroring the flag: without it, AlignRight in a right-to-left
    // label would end up on the left. The direction is read once, so a later change of layout
    // direction needs a new label.
    l->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    if (muted) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
        l->setPalette(pal);
    }
    return l;
}

NotifyChip::NotifyChip(Glyph glyph, const QString& text, bool spinner, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notifyChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::s, Space::xs, Space::sm, Space::xs);
    row->setSpacing(Space::xs);
    // The spinner takes the icon's place, and glyph is then ignored.
    if (spinner) {
        row->addWidget(new CircularProgress(this, Size::iconS));
    } else {
        auto* g = new GlyphWidget(glyph, Size::iconS, this);
        g->setColorFn([](const ColorScheme& c) { return c.onSecondaryContainer; });
        row->addWidget(g);
    }
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("chipText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(Theme::font(TextStyle::LabelMedium, QFont::Medium));
    row->addWidget(m_text);
}

QString NotifyChip::text() const { return m_text->text(); }

void NotifyChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::colors().secondaryContainer);
    // Half the height as the radius gives fully round ends: a chip 24 high has a rectangle 23 high
    // and a radius of 11.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

NotifyChip* channelChip(const NotificationChannel& channel, QWidget* parent) {
    auto* chip = new NotifyChip(notifyGlyph(channel.icon), channel.title, false, parent);
    // Replaces the general name set by the constructor, so that chips on one card can be told
    // apart by channel.
    chip->setObjectName(QStringLiteral("channelChip-") + channel.id);
    return chip;
}

NotifyChip* sourceStateChip(const QString& label, NotificationSourceState state, QWidget* parent) {
    // A glyph is chosen even for the loading state, where the chip shows its spinner instead.
    const Glyph g = state == NotificationSourceState::forbidden ? Glyph::Lock : Glyph::Info;
    auto* chip = new NotifyChip(g, label + QStringLiteral(": ") + alertrules::chipStateText(state),
                                state == NotificationSourceState::loading, parent);
    chip->setObjectName(QStringLiteral("sourceChip"));
    return chip;
}

// The text and the button take their names from objectName: "cloudBanner" gives "cloudBannerText"
// and "cloudBannerRetry". Two banners on one page therefore need different names, and a name must
// stay the same across rebuilds for the retry button to get its focus back.
SourceBanner::SourceBanner(const QString& objectName, const QString& label, NotificationSourceState state,
                           std::function<void()> retry, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m, Space::s, Space::s, Space::s);
    row->setSpacing(Space::s);
    if (state == NotificationSourceState::loading) {
        row->addWidget(new CircularProgress(this, Size::iconM));
    } else {
        auto* g = new GlyphWidget(state == NotificationSourceState::forbidden ? Glyph::Lock : Glyph::Info, Size::iconM,
                                  this);
        g->setColorFn([](const ColorScheme& c) { return c.onTertiaryContainer; });
        row->addWidget(g);
    }
    m_text = new QLabel(label + QStringLiteral(": ") + alertrules::bannerMessage(state), this);
    m_text->setObjectName(objectName + QStringLiteral("Text"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(Theme::font(TextStyle::BodyMedium));
    row->addWidget(m_text, 1);
    // An empty function means that trying again is of no use in this state, so the banner has no
    // button.
    if (retry) {
        m_retry = makeButton(ButtonKind::Text, objectName + QStringLiteral("Retry"), this);
        m_retry->setText(tr("Retry"));
        // The function is moved into the connection, which owns it from here on; the parameter
        // must not be used after this line.
        connect(m_retry, &QPushButton::clicked, this, [retry = std::move(retry)] { retry(); });
        row->addWidget(m_retry);
    }
}

QString SourceBanner::message() const { return m_text->text(); }

void SourceBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::colors().tertiaryContainer);
    // There is no outline, so the whole rectangle is filled without the half-pixel inset used by
    // the chip.
    p.drawRoundedRect(QRectF(rect()), Radius::l, Radius::l);
}

}  // namespace halvo
