/*
 * Paints a clickable row with its title at the reading start and its icon at the far end, working
 * out the geometry on each paint from the current size and layout direction, so a setter stores
 * its value and asks for a repaint.
 */
#include "ui/module/IconRow.h"

#include "ui/home/HomeIcons.h"
#include "ui/theme/Theme.h"

#include <QPainter>

namespace halvo {

IconRow::IconRow(const QString& objectName, const CIcon* icon, QWidget* parent)
    : PaintedButton(objectName, parent), m_icon(icon) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void IconRow::setIcon(const CIcon* icon) {
    m_icon = icon;
    update();
}

void IconRow::setTitle(const QString& title) {
    m_title = title;
    setAccessibleName(title);
    update();
}

void IconRow::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (hovered() || keyboardFocus()) {
        p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
        p.setBrush(Theme::alpha(c.onSurface, 0.05));
        p.drawRoundedRect(r, 10, 10);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double pad = 12;
    // At 240 by 56, left to right, r spans x 1 to 239, so the icon starts at 239 - 12 - 32 = 195
    // and the title gets 13 to 183, one pad short of it.
    const QRectF iconR(rtl ? r.left() + pad : r.right() - pad - 32, r.center().y() - 16, 32, 32);
    // A null icon draws nothing, but its room stays reserved.
    if (m_icon) drawCIcon(p, *m_icon, true, iconR, c.onSurface);
    p.setPen(c.onSurface);
    p.setFont(Theme::font(TextStyle::BodyLarge));
    const QRectF textR = rtl ? QRectF(iconR.right() + pad, r.top(), r.right() - pad - iconR.right() - pad, r.height())
                             : QRectF(r.left() + pad, r.top(), iconR.left() - pad - r.left() - pad, r.height());
    p.drawText(textR, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_title);
}

}  // namespace halvo
