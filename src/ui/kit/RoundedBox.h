#pragma once
// Rounded boxes (cards, tiles, chips) painted the way QPainter::drawRoundedRect paints them
// with antialiasing, at a fraction of its cost: the corners and the edge cross-sections are
// drawn once into a small cached image, and a box is put together from those pieces and a
// plain fill of its middle. Lists of cards paint dozens of such boxes per frame.
#include <QColor>
#include <QRectF>

class QPainter;

namespace halvo {

// Fills r with fill and outlines it with a line of lineWidth (none when the width is 0 or
// the colour transparent), with round corners of radius. Same pixels as drawRoundedRect;
// boxes the pieces cannot stand for (a painter that scales or rotates, a box smaller than
// its corners, a fractional size) are drawn directly. True when painted from the pieces.
bool paintRoundedBox(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& line = {},
                     qreal lineWidth = 0);

}  // namespace halvo
