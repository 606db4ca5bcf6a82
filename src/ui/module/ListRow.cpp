/*
 * Paints a clickable row with a glyph at the reading start and a title cut to the room beside it,
 * and keeps its colours and focus policy in step with whether the row is enabled.
 */
#include "ui/module/ListRow.h"

#include "ui/theme/Theme.h"

#include <QEvent>
#include <QPainter>

namespace halvo {

ListRow::ListRow(Glyph glyph, const QString& objectName, QWidget* parent)
    : PaintedButton(objectName, parent), m_glyph(glyph) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListRow::setTitle(const QString& title) {
    m_title = title;
    setAccessibleName(title);
    update();
}

void ListRow::setGlyphColor(GlyphWidget::ColorFn color) {
    m_glyphColor = color;
    update();
}

void ListRow::changeEvent(QEvent* e) {
    // Qt also sends this event when an ancestor is enabled or disabled, so the policy follows the
    // effective state from isEnabled(), in both directions.
    if (e->type() == QEvent::EnabledChange) setFocusPolicy(isEnabled() ? Qt::StrongFocus : Qt::NoFocus);
    PaintedButton::changeEvent(e);
}

void ListRow::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (isEnabled() && (hovered() || keyboardFocus())) {
        p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
        p.setBrush(Theme::alpha(c.onSurface, 0.05));
        p.drawRoundedRect(r, 10, 10);
    }
    const QColor fg = isEnabled() ? c.onSurface : Theme::alpha(c.onSurface, 0.38);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double pad = 12;
    const QRectF iconR(rtl ? r.right() - pad - 24 : r.left() + pad, r.center().y() - 12, 24, 24);
    const QColor glyph = m_glyphColor ? m_glyphColor(c) : c.onSurfaceVariant;
    // A disabled row sets the chosen glyph colour aside and uses the same 38% tint as its title.
    Glyphs::paint(p, m_glyph, iconR, isEnabled() ? glyph : fg);
    p.setPen(fg);
    p.setFont(Theme::font(TextStyle::BodyLarge));
    // At 240 by 48, left to right, the glyph covers x 13 to 37 and the title gets 53 to 227; a
    // title wider than those 174 px ends in an ellipsis.
    const QRectF textR = rtl ? QRectF(r.left() + pad, r.top(), iconR.left() - 16 - r.left() - pad, r.height())
                             : QRectF(iconR.right() + 16, r.top(), r.right() - pad - iconR.right() - 16, r.height());
    p.drawText(textR, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               QFontMetricsF(p.font()).elidedText(m_title, Qt::ElideRight, textR.width()));
}

}  // namespace halvo
