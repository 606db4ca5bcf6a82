#pragma once
// Rounded boxes (cards, tiles, chips) painted the way QPainter::drawRoundedRect paints them
// with antialiasing, at a fraction of its cost: the corners and the edge cross-sections are
// drawn once into a small cached image, and a box is put together from those pieces and a
// plain fill of its middle. Lists of cards paint dozens of such boxes per frame.
#include <QColor>
#include <QRectF>

class QBrush;
class QPainter;
class QRect;

namespace halvo {

// Fills r with fill and outlines it with a line of lineWidth (none when the width is 0 or
// the colour transparent), with round corners of radius. Same pixels as drawRoundedRect;
// boxes the pieces cannot stand for (a painter that scales or rotates, a box smaller than
// its corners, a fractional size) are drawn directly. True when painted from the pieces.
bool paintRoundedBox(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& line = {},
                     qreal lineWidth = 0);

// QPainter::fillRect in bands of rows. The raster engine hands a blended fill (a colour
// that is not opaque, a gradient, any fill inside a clip of several rects) of 96 rows or
// more to a pool of its own in parts and waits for them: waking those threads costs the
// event loop more than the fill of a card or a window's background.
void fillRectInBands(QPainter& p, const QRect& r, const QBrush& brush);
void fillRectInBands(QPainter& p, const QRect& r, const QColor& color);

}  // namespace halvo
