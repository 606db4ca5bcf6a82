/*
 * Supplies painted row cards, an icon view and pill buttons. A row card lays out its badge, texts,
 * value and arrow once; its setters store state, recolor hands colours to the child widgets, and
 * paintEvent draws what lies behind them: ground, frame and the rounded shape under the value. The
 * accent is a function from scheme to colour, asked again at each recolor or paint, so no old
 * theme colour is kept in it. A pill paints its own glyph and text and only makes room for an
 * optional control at its reading end.
 */
#include "ui/schedule/ScheduleParts.h"

#include "core/module/CIcon.h"
#include "ui/home/HomeIcons.h"
#include "ui/kit/Kit.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

namespace {

// The accent used when none is given. Both classes start with it and setAccent falls back to it,
// so m_accent can be called without a check.
QColor partPrimary(const ColorScheme& c) { return c.primary; }

void setPartTextColor(QLabel* l, const QColor& color) {
    // Works on a copy of the label's palette, so only the text colour changes.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
}

}  // namespace

// The round tinted badge behind a row's icon.
class ScheduleRowCard::Badge final : public QWidget {
public:
    explicit Badge(Glyph g, QWidget* parent = nullptr) : QWidget(parent), m_glyph(g) { setFixedSize(Size::badge, Size::badge); }
    void setColor(const QColor& c) {
        m_color = c;
        update();
    }
    // Only the pointer is kept, so the icon must live as long as the badge shows it. Null brings
    // back the glyph given at construction.
    void setIcon(const CIcon* icon) {
        m_icon = icon;
        update();
    }
    const CIcon* icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(m_color, 0.14));
        p.drawEllipse(QRectF(rect()));
        const QRectF icon(QPointF(0, 0), QSizeF(Size::iconL, Size::iconL));
        // Moves the icon's square by the distance between the two centres: in a 40 px badge a 24
        // px icon would move by 8 px each way.
        const QRectF at = icon.translated(QRectF(rect()).center() - icon.center());
        if (m_icon) drawCIcon(p, *m_icon, true, at, m_color);
        else Glyphs::paint(p, m_glyph, at, m_color);
    }

private:
    Glyph m_glyph;
    const CIcon* m_icon = nullptr;
    QColor m_color;
};

OutputIconView::OutputIconView(const CIcon& icon, int size, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size) {
    setObjectName(QStringLiteral("outputIcon"));
    setFixedSize(size, size);
}

void OutputIconView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawCIcon(p, m_icon, true, QRectF(rect()), Theme::colors().primary);
}

void ScheduleRowCard::setIcon(const CIcon* icon) { m_badge->setIcon(icon); }
const CIcon* ScheduleRowCard::icon() const { return m_badge->icon(); }

ScheduleRowCard::ScheduleRowCard(const QString& objectName, Glyph glyph, QWidget* parent)
    : PaintedButton(objectName, parent), m_accent(&partPrimary) {
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the hover fill in paintEvent
    // relies on.
    setAttribute(Qt::WA_Hover);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(Space::m, Space::m, Space::s, Space::m);
    m_row->setSpacing(Space::m);
    m_badge = new Badge(glyph);
    m_row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m_title = new QLabel;
    m_title->setObjectName(objectName + QStringLiteral(".title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(objectName + QStringLiteral(".subtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(Theme::font(TextStyle::BodySmall));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_row->addLayout(texts, 1);
    m_value = new QLabel;
    m_value->setObjectName(objectName + QStringLiteral(".value"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setFont(Theme::font(TextStyle::LabelMedium, QFont::DemiBold));
    // Stays hidden until setValue brings a text, so an empty value takes no room in the row.
    m_value->hide();
    m_row->addWidget(m_value, 0, Qt::AlignVCenter);
    m_chevron = new GlyphWidget(Glyph::Forward, Size::iconM);
    m_chevron->setDirectional(true);
    m_chevron->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    m_row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // Both calls reach into the child widgets, so they come after all of them exist.
    alignTextsToStart();
    recolor();
}

void ScheduleRowCard::alignTextsToStart() {
    // A plain label lays a Latin text ("Garden watering", "Output 2") out from the left even
    // on a right-to-left page, away from its icon and its title; texts stand at the reading start.
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // The side is already worked out, and AlignAbsolute keeps Qt from mirroring it a second time.
    for (QLabel* l : {m_title, m_subtitle}) l->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | start);
}

void ScheduleRowCard::setTexts(const QString& title, const QString& subtitle) {
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    // A hidden label takes no space, so a row without a subtitle closes up around its title.
    m_subtitle->setVisible(!subtitle.isEmpty());
    setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(". ") + subtitle);
}

void ScheduleRowCard::setValue(const QString& value, bool badge, bool active) {
    m_value->setText(value);
    m_value->setVisible(!value.isEmpty());
    m_valueBadge = badge;
    m_valueActive = active;
    // The margins widen the label itself, because paintEvent takes the badge's shape from the
    // label's geometry. Without a badge they go back to 0.
    m_value->setContentsMargins(badge ? Space::s : 0, badge ? Space::xxs : 0, badge ? Space::s : 0, badge ? Space::xxs : 0);
    recolor();
    // recolor reaches only the child widgets; the shape behind the value is painted by the card,
    // which needs its own repaint.
    update();
}

void ScheduleRowCard::setAccent(SchemeColor accent) {
    m_accent = accent ? accent : &partPrimary;
    recolor();
}

// With outlineOnly just the frame turns to the error colour, while badge and texts keep theirs. It
// has no effect while on is false.
void ScheduleRowCard::setError(bool on, bool outlineOnly) {
    m_error = on;
    m_errorOutlineOnly = outlineOnly;
    recolor();
    update();
}

void ScheduleRowCard::setChevron(bool on) { m_chevron->setVisible(on); }

// Goes in front of the badge; a later call goes in front of an earlier one.
void ScheduleRowCard::setLeading(QWidget* w) { m_row->insertWidget(0, w, 0, Qt::AlignVCenter); }

// The arrow's place is looked up each time because earlier insertions shift it. Added widgets thus
// keep their order and the arrow stays last.
void ScheduleRowCard::addTrailing(QWidget* w) { m_row->insertWidget(m_row->indexOf(m_chevron), w, 0, Qt::AlignVCenter); }

void ScheduleRowCard::setFlat(bool flat) {
    m_flat = flat;
    update();
}

QString ScheduleRowCard::title() const { return m_title->text(); }
QString ScheduleRowCard::subtitle() const { return m_subtitle->text(); }
QString ScheduleRowCard::value() const { return m_value->text(); }

void ScheduleRowCard::recolor() {
    const ColorScheme& c = Theme::colors();
    // An error shown in full outranks the accent, in the badge and in an active value as well.
    const bool errorTexts = m_error && !m_errorOutlineOnly;
    const QColor accent = errorTexts ? c.error : m_accent(c);
    m_badge->setColor(accent);
    setPartTextColor(m_title, errorTexts ? c.error : c.onSurface);
    setPartTextColor(m_subtitle, errorTexts ? c.error : c.onSurfaceVariant);
    // The value takes the accent only when it is both a badge and active; a plain value stays
    // muted whatever active says.
    setPartTextColor(m_value, m_valueBadge && m_valueActive ? accent : c.onSurfaceVariant);
}

void ScheduleRowCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_flat ? Qt::transparent : c.surfaceContainerLow;
    // A flat card has a transparent fill with no colour of its own to mix, so the hover shade is
    // blended with the surface colour instead.
    if (hovered() || isDown()) fill = Theme::blend(c.onSurface, m_flat ? c.surface : fill, isDown() ? 0.10 : 0.05);
    p.setBrush(fill);
    // The order decides: keyboard focus hides the error frame, and the error frame shows even on a
    // flat card, which otherwise has none.
    if (keyboardFocus())
        p.setPen(QPen(c.primary, 2));
    else if (m_error)
        p.setPen(QPen(c.error, 1));
    else
        p.setPen(m_flat ? Qt::NoPen : QPen(c.outlineVariant, 1));
    p.drawRoundedRect(r, Radius::l, Radius::l);
    // A parent paints before its children, so this shape ends up under the value's text. Half the
    // height as radius gives round ends: 20 px high, radius 10.
    if (m_value->isVisible() && m_valueBadge) {
        const QColor accent = m_error && !m_errorOutlineOnly ? c.error : m_accent(c);
        p.setPen(Qt::NoPen);
        p.setBrush(m_valueActive ? Theme::alpha(accent, 0.14) : c.surfaceContainerHigh);
        const QRectF v = QRectF(m_value->geometry());
        p.drawRoundedRect(v, v.height() / 2, v.height() / 2);
    }
}

void ScheduleRowCard::changeEvent(QEvent* e) {
    PaintedButton::changeEvent(e);
    // recolor changes the palettes of the child widgets and not this one's, so it does not bring
    // the same event back here.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) recolor();
    if (e->type() == QEvent::LayoutDirectionChange) alignTextsToStart();
}

// ---- SchedulePill ---------------------------------------------------------------------------

SchedulePill::SchedulePill(const QString& objectName, const QString& label, Glyph glyph, QWidget* parent)
    : PaintedButton(objectName, parent), m_glyph(glyph), m_accent(&partPrimary) {
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(Theme::font(TextStyle::LabelLarge, QFont::DemiBold));
    setAccessibleName(label);
}

void SchedulePill::setAccent(SchemeColor accent) {
    m_accent = accent ? accent : &partPrimary;
    update();
}

// A round pill asks for 40 by 40 whatever its text, so the layout has to measure it again.
void SchedulePill::setRound(bool round) {
    m_round = round;
    updateGeometry();
}

void SchedulePill::setTrailing(QWidget* w) {
    m_trailing = w;
    // w must not be null. setParent hides a widget, so show has to follow it; the place comes from
    // resizeEvent.
    w->setParent(this);
    w->show();
    updateGeometry();
}

QSize SchedulePill::sizeHint() const {
    if (m_round) return {40, 40};
    const QFontMetrics fm(font());
    // The gap counts only together with a glyph, so a pill with text alone asks for no empty room
    // before it.
    const int icon = m_glyph == Glyph::None ? 0 : Size::iconM + Space::s;
    const int trailing = m_trailing ? m_trailing->sizeHint().width() : 0;
    return {fm.horizontalAdvance(text()) + icon + trailing + 2 * Space::l, m_trailing ? 40 : 44};
}

QRectF SchedulePill::contentRect() const {
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!m_trailing) return r;
    // The text stays clear of the control at the end.
    const int w = m_trailing->width();
    // A pill 200 px wide has content from 1 to 199; a 30 px control leaves 1 to 169, or 31 to 199
    // in a right-to-left layout.
    return layoutDirection() == Qt::RightToLeft ? r.adjusted(w, 0, 0, 0) : r.adjusted(0, 0, -w, 0);
}

void SchedulePill::resizeEvent(QResizeEvent* e) {
    PaintedButton::resizeEvent(e);
    if (!m_trailing) return;
    const QSize s = m_trailing->sizeHint();
    const int y = (height() - s.height()) / 2;
    // The control sits at the reading end, the same side that contentRect leaves free, so both
    // have to treat the direction alike.
    const int x = layoutDirection() == Qt::RightToLeft ? Space::xs : width() - s.width() - Space::xs;
    m_trailing->setGeometry(x, y, s.width(), s.height());
}

void SchedulePill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const QColor accent = m_accent(c);
    const bool on = isChecked();
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_round) {
        const double d = std::min(r.width(), r.height());
        // The largest centred square: a 60 by 40 pill has 58 by 38 inside its inset, so the circle
        // is 38 px across and runs from 11 to 49.
        r = QRectF(r.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
    }
    const double radius = r.height() / 2;
    // A checked round pill is filled with the full accent, any other checked pill only with a
    // light tint. That is why the text below is onPrimary in the first case and the accent in the
    // second.
    QColor fill = on ? (m_round ? accent : Theme::alpha(accent, 0.14)) : c.surface;
    if (hovered() || isDown()) fill = Theme::blend(c.onSurface, on && m_round ? accent : fill, 0.08);
    p.setBrush(fill);
    p.setPen(keyboardFocus() ? QPen(c.primary, 2) : on ? QPen(accent, m_round ? 1 : 2) : QPen(c.outlineVariant, 1));
    p.drawRoundedRect(r, radius, radius);
    const QColor fg = !isEnabled() ? Theme::alpha(c.onSurface, 0.38)
                      : on         ? (m_round ? c.onPrimary : accent)
                                   : c.onSurfaceVariant;
    // The overlap keeps the text inside the circle of a round pill and clear of the trailing
    // control at once.
    r = contentRect() & r;
    p.setFont(font());
    const QFontMetrics fm(font());
    if (m_glyph == Glyph::None) {
        p.setPen(fg);
        p.drawText(r, Qt::AlignCenter, text());
        return;
    }
    // Glyph and label centred together, the glyph first in the reading direction.
    const int textW = fm.horizontalAdvance(text());
    const double total = Size::iconM + Space::s + textW;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // With a 20 px glyph, an 8 px gap and 60 px of text the total is 88, so around a centre of 100
    // it starts at 56. Left to right the glyph is at 56 and the text at 84; right to left the text
    // is at 56 and the glyph at 124.
    const double x0 = r.center().x() - total / 2;
    QRectF icon(0, r.center().y() - Size::iconM / 2.0, Size::iconM, Size::iconM);
    QRectF label(0, r.top(), textW, r.height());
    icon.moveLeft(rtl ? x0 + total - Size::iconM : x0);
    label.moveLeft(rtl ? x0 : x0 + Size::iconM + Space::s);
    Glyphs::paint(p, m_glyph, icon, on ? accent : c.onSurfaceVariant);
    p.setPen(fg);
    p.drawText(label, Qt::AlignCenter, text());
}

}  // namespace halvo
