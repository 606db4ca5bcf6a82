#pragma once
// Catalogue icons of outputs and inputs, tinted and kept ready: a tile repaints many times
// a second while it animates, and drawing the vector image each time would cost far more
// than the rest of the tile.
#include "core/module/CIcon.h"

#include <QColor>
#include <QPixmap>

class QPainter;
class QRectF;

namespace halvo {

// The icon's first or second look, tinted with colour, size x size logical pixels.
QPixmap ciconPixmap(const CIcon& icon, bool firstLook, const QColor& color, int size, qreal dpr);
// Draws it centred in rect (rect's width is the size).
void drawCIcon(QPainter& p, const CIcon& icon, bool firstLook, const QRectF& rect, const QColor& color);

}  // namespace halvo
