/*
 * Turns a Glyph value into strokes on a painter, and offers that one routine as a pixmap, an icon
 * and a widget as well. Glyphs::paint holds the shapes: it sets up a GlyphCanvas over the target
 * rectangle, then draws through both the canvas helpers and the painter itself, in coordinates of
 * the 24-unit grid. pixmap() runs paint on a transparent bitmap and icon() collects two of those,
 * so colour and direction are fixed when they are made, while GlyphWidget looks both up at each
 * paint event. Angles given to drawArc are sixteenths of a degree, counter-clockwise from three
 * o'clock, hence the factors of 16.
 */
#include "ui/kit/Glyph.h"

#include "ui/kit/GlyphCanvas.h"
#include "ui/theme/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace halvo {

namespace {

// The cloud of the cloud glyphs, which the link glyph of a module draws too.
QPainterPath cloudPath() {
    QPainterPath c;
    c.moveTo(5.1, 19.5);
    c.cubicTo(3.075, 19.5, 1.5, 17.925, 1.5, 15.9);
    c.cubicTo(1.5, 14.025, 2.85, 12.45, 4.8, 12.075);
    c.cubicTo(5.625, 9.525, 7.875, 7.95, 10.575, 8.25);
    c.cubicTo(12.825, 5.625, 17.175, 6.675, 17.85, 10.575);
    c.cubicTo(20.475, 10.875, 22.5, 12.825, 22.5, 15.3);
    c.cubicTo(22.5, 17.7, 20.55, 19.5, 18.075, 19.5);
    // Closing the path draws the flat base, from (18.075, 19.5) back to the start at (5.1, 19.5).
    c.closeSubpath();
    return c;
}

// The outline behind Shield, ShieldCheck and Privacy, symmetric about x = 12. The two lower curves
// meet in the point at (12, 21.2), and closing the path draws the left shoulder from (4.5, 5.8) up
// to (12, 2.8). A change here moves the frame around the tick and the small lock too.
QPainterPath shieldPath() {
    QPainterPath sh;
    sh.moveTo(12, 2.8);
    sh.lineTo(19.5, 5.8);
    sh.lineTo(19.5, 11);
    sh.cubicTo(19.5, 16, 16, 19.5, 12, 21.2);
    sh.cubicTo(8, 19.5, 4.5, 16, 4.5, 11);
    sh.lineTo(4.5, 5.8);
    sh.closeSubpath();
    return sh;
}

// The bell with its clapper.
void paintBell(QPainter& p) {
    // The dome is traced from the left end of the rim, along the rim to the right, then over the
    // top and back to (5, 17). It ends on its starting point, so no closing segment is needed.
    QPainterPath b;
    b.moveTo(5, 17);
    b.lineTo(19, 17);
    b.cubicTo(17, 15, 17.5, 13, 17.5, 10.5);
    b.cubicTo(17.5, 7, 15, 4.5, 12, 4.5);
    b.cubicTo(9, 4.5, 6.5, 7, 6.5, 10.5);
    b.cubicTo(6.5, 13, 7, 15, 5, 17);
    p.drawPath(b);
    // Starting at 180 degrees and sweeping 180 counter-clockwise passes through the bottom, so
    // this is the lower half of the ellipse, hanging from y = 19 to 20.5 below the rim at 17.
    p.drawArc(QRectF(10, 17.5, 4, 3), 180 * 16, 180 * 16);
}

}  // namespace

namespace Glyphs {

// Draws one glyph. The stroke width, colour and mirroring go to the canvas once, up front; the
// cases then give plain grid coordinates, whatever the size of rect.
void paint(QPainter& p, Glyph g, const QRectF& rect, const QColor& color, bool mirrored, double stroke) {
    // Leaves before the canvas is built, so an empty glyph does not touch the painter.
    if (g == Glyph::None) return;
    // Must stand before the drawing calls: the cases use p directly with 24-unit coordinates,
    // which match rect only once the canvas has set the painter up.
    GlyphCanvas cv(p, rect, color, stroke, mirrored);
    auto dot = [&](double x, double y, double r = 1.2) { cv.dot(x, y, r); };
    // There is no default branch, so an enumerator added without a case here draws nothing;
    // leaving it out also lets compilers that check switches over enums point to the gap.
    switch (g) {
    case Glyph::None: break;
    case Glyph::Warning: {
        cv.outline({{12, 3}, {22, 20.5}, {2, 20.5}});
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        dot(12, 17.2);
        break;
    }
    case Glyph::Help:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        {
            // The extra braces end the scope of q before the next case label, since C++ does not
            // allow a jump past its initialisation. The hook rises from (9.2, 9.4) to a top at y =
            // 7, then curls back to the middle at (12, 13.8), above the dot.
            QPainterPath q;
            q.moveTo(9.2, 9.4);
            q.cubicTo(9.2, 6.2, 14.8, 6.2, 14.8, 9.4);
            q.cubicTo(14.8, 11.6, 12, 11.6, 12, 13.8);
            p.drawPath(q);
        }
        dot(12, 17);
        break;
    case Glyph::Info:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        dot(12, 7.6);
        break;
    case Glyph::ErrorOutline:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        dot(12, 16.5);
        break;
    case Glyph::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Check: {
        cv.polyline({{5, 12.5}, {10, 17.5}, {19.5, 7}});
        break;
    }
    case Glyph::Back:
    case Glyph::Forward: {
        if (g == Glyph::Forward) {
            // Forward is the Back arrow flipped about x = 12. Painter transforms apply last to
            // first, so a point is negated and then shifted: the tip at x = 4.5 becomes -4.5 and
            // lands at 19.5. Swapping the two calls would throw the arrow off the grid.
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.drawLine(QPointF(4.5, 12), QPointF(19.5, 12));
        cv.polyline({{11, 5.5}, {4.5, 12}, {11, 18.5}});
        break;
    }
    case Glyph::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    case Glyph::Timer:
        p.drawEllipse(QPointF(12, 13.5), 8, 8);
        p.drawLine(QPointF(12, 13.5), QPointF(12, 9));
        p.drawLine(QPointF(9.5, 2.5), QPointF(14.5, 2.5));
        p.drawLine(QPointF(18.5, 6.5), QPointF(20, 5));
        break;
    case Glyph::Clock:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    case Glyph::Leaf: {
        QPainterPath l;
        l.moveTo(5, 19);
        l.cubicTo(3, 9, 10, 4, 20, 4);
        l.cubicTo(20, 14, 15, 20, 5, 19);
        p.drawPath(l);
        p.drawLine(QPointF(5, 19), QPointF(13, 11));
        break;
    }
    case Glyph::Pencil: {
        cv.outline({{4, 20}, {5, 15.5}, {15.5, 5}, {19, 8.5}, {8.5, 19}});
        p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
        break;
    }
    case Glyph::Label: {
        cv.outline({{3.5, 6}, {15, 6}, {20.5, 12}, {15, 18}, {3.5, 18}});
        break;
    }
    case Glyph::Title:
        p.drawLine(QPointF(5, 6), QPointF(19, 6));
        p.drawLine(QPointF(12, 6), QPointF(12, 19));
        break;
    case Glyph::Grid:
        // Cells of 6.5 at 4 and 13.5 cover 4 to 10.5 and 13.5 to 20, which leaves a gap of 3 and
        // equal margins of 4 on both sides.
        for (double x : {4.0, 13.5})
            for (double y : {4.0, 13.5}) p.drawRoundedRect(QRectF(x, y, 6.5, 6.5), 1.2, 1.2);
        break;
    case Glyph::Zero:
        p.drawEllipse(QPointF(12, 12), 5.5, 8);
        p.drawLine(QPointF(8.5, 17), QPointF(15.5, 7));
        break;
    case Glyph::Circle: p.drawEllipse(QPointF(12, 12), 8.5, 8.5); break;
    case Glyph::Power: {
        // The ring opens at the top, where the stroke comes down into it.
        p.drawArc(QRectF(4, 5, 16, 16), 60 * 16, -300 * 16);
        // The arc runs clockwise from 60 degrees through 300 to end at 120, so the gap is 60
        // degrees wide and centred on the top. This stroke goes through it, from above the ring's
        // top at y = 5 to inside the ring.
        p.drawLine(QPointF(12, 3), QPointF(12, 11));
        break;
    }
    case Glyph::ArrowUp:
    case Glyph::ArrowDown: {
        if (g == Glyph::ArrowDown) {
            // The same trick as for Forward, on the other axis: y becomes 24 - y, so the tip at
            // 4.5 moves to 19.5.
            p.translate(0, 24);
            p.scale(1, -1);
        }
        p.drawLine(QPointF(12, 19.5), QPointF(12, 4.5));
        cv.polyline({{5.5, 11}, {12, 4.5}, {18.5, 11}});
        break;
    }
    case Glyph::Menu:
        for (double y : {6.5, 12.0, 17.5}) p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case Glyph::Ruler:
        p.drawRoundedRect(QRectF(2.5, 8, 19, 8), 1.5, 1.5);
        for (double x : {7.0, 11.5, 16.0}) p.drawLine(QPointF(x, 8), QPointF(x, 11.5));
        break;
    case Glyph::Person:
        p.drawEllipse(QPointF(12, 8), 3.8, 3.8);
        // The shoulders are the upper half of an ellipse centred at y = 20, so they rise from 20
        // to 14 and stay open below.
        p.drawArc(QRectF(4.5, 14, 15, 12), 0, 180 * 16);
        break;
    case Glyph::People:
        p.drawEllipse(QPointF(9, 8.5), 3.2, 3.2);
        p.drawEllipse(QPointF(16.5, 9.5), 2.6, 2.6);
        p.drawArc(QRectF(2.5, 14, 13, 11), 0, 180 * 16);
        p.drawArc(QRectF(12, 14.5, 10, 9), 0, 180 * 16);
        break;
    case Glyph::CloudOff: {
        p.drawPath(cloudPath());
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    }
    case Glyph::Sensor:
        // The waves share the dot's centre (12, 12), with radii 6 and 9.5. The quarter arcs run
        // from 45 to 135 degrees above and from 225 to 315 below, leaving the sides open.
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        p.drawArc(QRectF(6, 6, 12, 12), 45 * 16, 90 * 16);
        p.drawArc(QRectF(2.5, 2.5, 19, 19), 45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 6, 12, 12), 225 * 16, 90 * 16);
        p.drawArc(QRectF(2.5, 2.5, 19, 19), 225 * 16, 90 * 16);
        break;
    case Glyph::Output:
        p.drawRoundedRect(QRectF(3, 7, 18, 10), 5, 5);
        dot(16, 12, 3);
        break;
    case Glyph::Eye:
    case Glyph::EyeOff: {
        QPainterPath e;
        e.moveTo(2, 12);
        // A quadratic curve gets halfway to its control point: with ends at y = 12 and controls at
        // 2.5 and 21.5, the lids peak at 7.25 and 16.75. The iris, from 9 to 15, therefore fits
        // between them.
        e.quadTo(12, 2.5, 22, 12);
        e.quadTo(12, 21.5, 2, 12);
        p.drawPath(e);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (g == Glyph::EyeOff) p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    }
    case Glyph::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        dot(8.5, 14, 1.1);
        dot(12, 14, 1.1);
        dot(15.5, 14, 1.1);
        break;
    case Glyph::DragHandle:
        for (double y : {8.0, 12.0, 16.0}) {
            dot(9, y, 1.3);
            dot(15, y, 1.3);
        }
        break;
    case Glyph::Gear: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (int k = 0; k < 8; ++k) {
            // Eight teeth 45 degrees apart, each from radius 6.5, where the rim is drawn, out to
            // 9.5. For k = 1 the tooth goes from about (16.6, 16.6) to (18.7, 18.7); y grows
            // downwards, so the angle runs clockwise on screen.
            const double a = k * std::numbers::pi / 4;
            p.drawLine(QPointF(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a)),
                       QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
        }
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        break;
    }
    case Glyph::History:
        // Sweeps 300 degrees clockwise from 200 to 260, so the ring is open at the lower left. The
        // next two lines put the arrowhead beside the arc's start.
        p.drawArc(QRectF(3, 3, 18, 18), 200 * 16, -300 * 16);
        p.drawLine(QPointF(3.6, 8.5), QPointF(3.6, 13));
        p.drawLine(QPointF(3.6, 13), QPointF(7.8, 12));
        p.drawLine(QPointF(12, 12), QPointF(12, 7.5));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        break;
    case Glyph::PlayCircle: {
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        cv.outline({{10, 8}, {16, 12}, {10, 16}});
        break;
    }
    case Glyph::Wifi:
        // The dot is the foot of the fan. The three arcs share the centre (12, 15.5) with radii 4,
        // 7.5 and 11, so their tops are an even 3.5 apart; keep that centre when changing a box.
        dot(12, 19, 1.8);
        p.drawArc(QRectF(8, 11.5, 8, 8), 45 * 16, 90 * 16);
        p.drawArc(QRectF(4.5, 8, 15, 15), 45 * 16, 90 * 16);
        p.drawArc(QRectF(1, 4.5, 22, 22), 45 * 16, 90 * 16);
        break;
    case Glyph::Cloud: {
        p.drawPath(cloudPath());
        break;
    }
    case Glyph::Shield: p.drawPath(shieldPath()); break;
    case Glyph::Bell: paintBell(p); break;
    case Glyph::Refresh:
        // Runs counter-clockwise from 60 to 340 degrees and leaves the right side open. It begins
        // near (16, 5), where the first line of the arrowhead starts.
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
        p.drawLine(QPointF(16, 5), QPointF(16.5, 9.5));
        p.drawLine(QPointF(16.5, 9.5), QPointF(12, 9));
        break;
    case Glyph::Sync:
        // Two arcs of 140 degrees with gaps of 40 at the left and right. The second arrowhead is
        // the first one turned by half a circle about (12, 12), so (19.2, 10) corresponds to (4.8,
        // 14); move both together.
        p.drawArc(QRectF(4, 4, 16, 16), 20 * 16, 140 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, 140 * 16);
        p.drawLine(QPointF(19.5, 6), QPointF(19.2, 10));
        p.drawLine(QPointF(19.2, 10), QPointF(15.5, 9));
        p.drawLine(QPointF(4.5, 18), QPointF(4.8, 14));
        p.drawLine(QPointF(4.8, 14), QPointF(8.5, 15));
        break;
    case Glyph::Share:
        dot(17, 5.5, 2.5);
        dot(7, 12, 2.5);
        dot(17, 18.5, 2.5);
        // The links end just inside the dots: (9, 11) is about 2.24 from the centre (7, 12), less
        // than the dot's radius of 2.5, so no gap shows.
        p.drawLine(QPointF(9, 11), QPointF(15, 6.8));
        p.drawLine(QPointF(9, 13), QPointF(15, 17.2));
        break;
    case Glyph::Drop: {
        QPainterPath d;
        d.moveTo(12, 3);
        d.cubicTo(15, 8, 18.5, 11, 18.5, 14.5);
        d.cubicTo(18.5, 18.5, 15.5, 21, 12, 21);
        d.cubicTo(8.5, 21, 5.5, 18.5, 5.5, 14.5);
        d.cubicTo(5.5, 11, 9, 8, 12, 3);
        p.drawPath(d);
        break;
    }
    case Glyph::Bolt: {
        // The last three corners are the first three turned by half a circle about (12, 12), for
        // example (13.5, 2.5) and (10.5, 21.5).
        cv.outline({{13.5, 2.5}, {5.5, 13.5}, {11.5, 13.5}, {10.5, 21.5}, {18.5, 10.5}, {12.5, 10.5}});
        break;
    }
    case Glyph::Chip:
        p.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
        // The body is a square centred on the grid, so the same three values serve as x for the
        // pins above and below and as y for those at the sides.
        for (double x : {9.0, 12.0, 15.0}) {
            p.drawLine(QPointF(x, 2.5), QPointF(x, 6));
            p.drawLine(QPointF(x, 18), QPointF(x, 21.5));
            p.drawLine(QPointF(2.5, x), QPointF(6, x));
            p.drawLine(QPointF(18, x), QPointF(21.5, x));
        }
        break;
    case Glyph::Plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case Glyph::Globe:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawEllipse(QPointF(12, 12), 4.2, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        break;
    case Glyph::Repeat: {
        // Two arrows chasing each other round a rounded rectangle.
        QPainterPath top;
        top.moveTo(5, 12);
        top.lineTo(5, 10);
        top.quadTo(5, 7, 8, 7);
        top.lineTo(18.5, 7);
        p.drawPath(top);
        p.drawLine(QPointF(15.5, 4), QPointF(18.5, 7));
        p.drawLine(QPointF(15.5, 10), QPointF(18.5, 7));
        QPainterPath bottom;
        // The lower arrow is the upper one turned by half a circle about (12, 12): each point (x,
        // y) becomes (24 - x, 24 - y), so the tip at (18.5, 7) turns into (5.5, 17).
        bottom.moveTo(19, 12);
        bottom.lineTo(19, 14);
        bottom.quadTo(19, 17, 16, 17);
        bottom.lineTo(5.5, 17);
        p.drawPath(bottom);
        p.drawLine(QPointF(8.5, 14), QPointF(5.5, 17));
        p.drawLine(QPointF(8.5, 20), QPointF(5.5, 17));
        break;
    }
    case Glyph::Trash:
        // Joined strokes: a translucent colour shows no darker dots at the corners.
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        // The handle starts and ends on the lid line at y = 6.5, as the can below does.
        cv.polyline({{9, 6.5}, {9, 3.5}, {15, 3.5}, {15, 6.5}});
        cv.polyline({{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}});
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
        break;
    case Glyph::MoreVert:
        dot(12, 5.5, 1.8);
        dot(12, 12, 1.8);
        dot(12, 18.5, 1.8);
        break;
    case Glyph::Lock:
        p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
        // The shackle's arc ends at the middle of its box, y = 9, and the body begins at 10.5; the
        // two short lines bridge that distance.
        p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 9), QPointF(8, 10.5));
        p.drawLine(QPointF(16, 9), QPointF(16, 10.5));
        dot(12, 15.5);
        break;
    case Glyph::Funnel:
    case Glyph::FunnelFilled:
    case Glyph::FunnelOff: {
        QPainterPath f;
        f.moveTo(4, 5);
        f.lineTo(20, 5);
        f.lineTo(14, 12.5);
        f.lineTo(14, 19);
        f.lineTo(10, 17);
        f.lineTo(10, 12.5);
        f.closeSubpath();
        // The brush has to be set before the path is drawn, because drawPath fills with the brush
        // current at that moment. The other two variants skip this and stay outlines.
        if (g == Glyph::FunnelFilled) p.setBrush(color);
        p.drawPath(f);
        if (g == Glyph::FunnelOff) p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        break;
    }
    case Glyph::Phone: {
        QPainterPath h;
        h.moveTo(6.5, 3.5);
        h.lineTo(9.5, 3.5);
        h.lineTo(11, 8);
        h.lineTo(9, 9.5);
        h.cubicTo(10, 11.8, 12.2, 14, 14.5, 15);
        h.lineTo(16, 13);
        h.lineTo(20.5, 14.5);
        h.lineTo(20.5, 17.5);
        h.cubicTo(20.5, 19, 19.5, 20.5, 17.5, 20.5);
        h.cubicTo(10, 20, 4, 14, 3.5, 6.5);
        // Ends on the starting point (6.5, 3.5), which completes the handset's outline without a
        // closing segment.
        h.cubicTo(3.5, 4.5, 5, 3.5, 6.5, 3.5);
        p.drawPath(h);
        break;
    }
    case Glyph::Message: {
        cv.outline({{4, 5}, {20, 5}, {20, 16}, {9, 16}, {5, 19.5}, {5, 16}, {4, 16}});
        dot(8.5, 10.5, 1);
        dot(12, 10.5, 1);
        dot(15.5, 10.5, 1);
        break;
    }
    case Glyph::Wallet:
        p.drawRoundedRect(QRectF(3.5, 6.5, 17, 13), 2, 2);
        p.drawLine(QPointF(6, 6.5), QPointF(15.5, 3.5));
        // The clasp's right edge, 14 + 6.5 = 20.5, lies on the wallet's own right edge, 3.5 + 17.
        p.drawRoundedRect(QRectF(14, 11, 6.5, 4), 1.5, 1.5);
        dot(16.5, 13, 0.9);
        break;
    case Glyph::Bulb:
        // From -40 degrees counter-clockwise to 220, which leaves 100 degrees open at the bottom,
        // above the neck.
        p.drawArc(QRectF(6, 3, 12, 12), -40 * 16, 260 * 16);
        p.drawLine(QPointF(9.5, 14), QPointF(9.5, 17));
        p.drawLine(QPointF(14.5, 14), QPointF(14.5, 17));
        p.drawLine(QPointF(9.5, 17), QPointF(14.5, 17));
        p.drawLine(QPointF(10.5, 20), QPointF(13.5, 20));
        break;
    case Glyph::Sparkles: {
        // A four-pointed star with tips at distance r. The centre is the control point of each
        // side, which pulls the sides inwards: between the top and right tips of the star with r =
        // 7 at (10, 13), the curve passes through (11.75, 11.25).
        auto star = [&](double x, double y, double r) {
            QPainterPath st;
            st.moveTo(x, y - r);
            st.quadTo(x, y, x + r, y);
            st.quadTo(x, y, x, y + r);
            st.quadTo(x, y, x - r, y);
            st.quadTo(x, y, x, y - r);
            p.drawPath(st);
        };
        star(10, 13, 7);
        star(18, 6, 3);
        break;
    }
    case Glyph::Star:
    case Glyph::StarFilled: {
        QPainterPath st;
        for (int i = 0; i < 10; ++i) {
            // Ten corners in steps of 36 degrees, outer at even i and inner at odd i. Starting at
            // -90 puts i = 0 at the top, (12, 3.3), and i = 1 is the inner corner near (14.4,
            // 9.5). The centre is at 12.8, not 12, because the lower tips reach down only to about
            // 20.5, so the star would otherwise sit too high.
            const double r = i % 2 == 0 ? 9.5 : 4.1;
            const double a = (-90.0 + 36.0 * i) * std::numbers::pi / 180.0;
            const QPointF pt(12 + r * std::cos(a), 12.8 + r * std::sin(a));
            if (i == 0)
                st.moveTo(pt);
            else
                st.lineTo(pt);
        }
        st.closeSubpath();
        // Set before drawPath, as for the filled funnel; the outline star leaves the brush alone.
        if (g == Glyph::StarFilled) p.setBrush(color);
        p.drawPath(st);
        break;
    }
    case Glyph::Mute: {
        cv.outline({{4, 9.5}, {7.5, 9.5}, {12, 5.5}, {12, 18.5}, {7.5, 14.5}, {4, 14.5}});
        p.drawLine(QPointF(15.5, 9.5), QPointF(20.5, 14.5));
        p.drawLine(QPointF(20.5, 9.5), QPointF(15.5, 14.5));
        break;
    }
    case Glyph::CloudCheck:
        p.drawPath(cloudPath());
        cv.polyline({{9, 14.5}, {11.2, 16.7}, {15.2, 12.3}});
        break;
    case Glyph::Send: {
        QPainterPath plane;
        plane.moveTo(2, 21);
        plane.lineTo(23, 12);
        plane.lineTo(2, 3);
        plane.lineTo(2, 10);
        // These corners cut a notch from the tail at x = 2 to (16, 12), which separates the wings
        // of the filled shape.
        plane.lineTo(16, 12);
        plane.lineTo(2, 14);
        plane.closeSubpath();
        cv.fill(plane);
        break;
    }
    case Glyph::Thermometer:
        p.drawLine(QPointF(10, 5), QPointF(10, 14.5));
        p.drawLine(QPointF(14, 5), QPointF(14, 14.5));
        p.drawArc(QRectF(10, 3, 4, 4), 0, 180 * 16);
        // The bulb is centred at (12, 17) with radius 4 and open from 60 to 120 degrees at the
        // top. The open ends lie at x = 12 ± 4 · cos 60° = 10 and 14, exactly where the tube's
        // walls come down, so a change of radius needs a new angle or tube width.
        p.drawArc(QRectF(8, 13, 8, 8), 60 * 16, -300 * 16);
        dot(12, 17, 2);
        p.drawLine(QPointF(12, 9), QPointF(12, 16));
        break;
    case Glyph::Thermostat: {
        p.drawLine(QPointF(8, 5), QPointF(8, 14));
        p.drawLine(QPointF(12, 5), QPointF(12, 14));
        p.drawArc(QRectF(8, 3, 4, 4), 0, 180 * 16);
        // The same construction shifted left to make room for the scale: the bulb's centre is (10,
        // 16.5), so its open ends meet the walls at x = 8 and 12.
        p.drawArc(QRectF(6, 12.5, 8, 8), 60 * 16, -300 * 16);
        dot(10, 16.5, 1.8);
        p.drawLine(QPointF(15.5, 7), QPointF(20, 7));
        p.drawLine(QPointF(15.5, 11), QPointF(20, 11));
        p.drawLine(QPointF(15.5, 15), QPointF(18, 15));
        break;
    }
    case Glyph::Tune:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        // The knobs are filled with the theme's surface colour to hide the track beneath them, so
        // they must come after the tracks. This fill comes from the current theme, not from the
        // color argument, and a pixmap keeps the one that was current when it was drawn.
        p.setBrush(Theme::colors().surface);
        p.drawEllipse(QPointF(9, 7), 2.4, 2.4);
        p.drawEllipse(QPointF(15, 17), 2.4, 2.4);
        break;
    case Glyph::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        cv.polyline({{7.8, 12.4}, {10.8, 15.2}, {16.4, 9.2}});
        break;
    case Glyph::LockOpen: {
        // The shackle swings out beside the body, so the open lock still reads as open
        // next to the closed one at small sizes.
        p.drawRoundedRect(QRectF(3, 12, 13, 9), 2, 2);
        cv.shackle(13, 21, 6, 12, 7.5);
        dot(9.5, 16.5, 1.5);
        break;
    }
    case Glyph::House:
        cv.polyline({{3, 11.5}, {12, 3.5}, {21, 11.5}});
        // The walls start at y = 9.5, just under the roof line, which passes x = 5.5 at about 9.3.
        // The door in the next line stands on the floor at 20.5 and needs no bottom edge.
        cv.polyline({{5.5, 9.5}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 9.5}});
        cv.polyline({{10, 20.5}, {10, 14.5}, {14, 14.5}, {14, 20.5}});
        break;
    case Glyph::ShieldCheck:
        p.drawPath(shieldPath());
        cv.polyline({{8.8, 12}, {11.2, 14.4}, {15.4, 9.6}});
        break;
    case Glyph::BellRinging:
        paintBell(p);
        // The two sound arcs mirror each other about x = 12: 120 to 200 degrees on the left
        // answers -20 to 60 on the right.
        p.drawArc(QRectF(1.5, 5, 6, 10), 120 * 16, 80 * 16);
        p.drawArc(QRectF(16.5, 5, 6, 10), -20 * 16, 80 * 16);
        break;
    case Glyph::Cable:
        p.drawRoundedRect(QRectF(8, 3, 8, 7), 1.5, 1.5);
        p.drawLine(QPointF(10, 1.5), QPointF(10, 3));
        p.drawLine(QPointF(14, 1.5), QPointF(14, 3));
        p.drawLine(QPointF(12, 10), QPointF(12, 14));
        // The negative span goes clockwise from the right end and so draws the lower half of the
        // ellipse, from y = 17 down to 22; a positive one would give the upper half.
        p.drawArc(QRectF(6, 12, 12, 10), 0, -180 * 16);
        break;
    case Glyph::SensorWaves:
        dot(12, 14, 2.6);
        // Both arcs are centred on the dot at (12, 14), with radii 5.5 and 9, and span 40 to 140
        // degrees. SensorOff repeats these numbers with a slash instead of the stem, so change the
        // two cases together.
        p.drawArc(QRectF(6.5, 8.5, 11, 11), 40 * 16, 100 * 16);
        p.drawArc(QRectF(3, 5, 18, 18), 40 * 16, 100 * 16);
        p.drawLine(QPointF(12, 16.5), QPointF(12, 21));
        break;
    case Glyph::Remote:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        dot(12, 12, 4.5);
        break;
    case Glyph::UnknownDevice: {
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2.5, 2.5);
        QPainterPath q;
        q.moveTo(10, 9.5);
        q.cubicTo(10, 7, 14, 7, 14, 9.5);
        q.cubicTo(14, 11.2, 12, 11.2, 12, 13);
        p.drawPath(q);
        dot(12, 16.5, 1.1);
        break;
    }
    case Glyph::SensorOff:
        dot(12, 14, 2.6);
        p.drawArc(QRectF(6.5, 8.5, 11, 11), 40 * 16, 100 * 16);
        p.drawArc(QRectF(3, 5, 18, 18), 40 * 16, 100 * 16);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case Glyph::Sort:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(15, 12));
        p.drawLine(QPointF(4, 17), QPointF(10, 17));
        break;
    case Glyph::Pin:
    case Glyph::PinOff: {
        QPainterPath pin;
        pin.moveTo(12, 21.5);
        // The first control point equals the start, so the curve leaves the tip in a straight
        // direction and the pin gets a sharp point; the last curve arrives there in the same way.
        pin.cubicTo(12, 21.5, 5, 14.5, 5, 9.5);
        pin.cubicTo(5, 5.5, 8.2, 2.5, 12, 2.5);
        pin.cubicTo(15.8, 2.5, 19, 5.5, 19, 9.5);
        pin.cubicTo(19, 14.5, 12, 21.5, 12, 21.5);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.3, 2.3);
        if (g == Glyph::PinOff) p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    }
    case Glyph::Brightness:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        {
            QPainterPath half;
            half.moveTo(12, 3.5);
            // QPainterPath::arcTo takes whole degrees, unlike drawArc with its sixteenths. The arc
            // starts at the top of the circle, where moveTo already stands, and goes clockwise
            // down the right side; closing the path adds the vertical diameter, so the right half
            // is filled.
            half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, -180);
            half.closeSubpath();
            cv.fill(half);
        }
        break;
    case Glyph::Auto:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        cv.polyline({{8.5, 16.5}, {12, 7.5}, {15.5, 16.5}});
        // At y = 13.5 the legs stand at about x = 9.7 and 14.3, so the bar from 9.8 to 14.2 just
        // spans them.
        p.drawLine(QPointF(9.8, 13.5), QPointF(14.2, 13.5));
        break;
    case Glyph::Sun:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            // The rays start at radius 7, which leaves 3 units between them and the disc of radius
            // 4.
            p.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)),
                       QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
        }
        break;
    case Glyph::Moon: {
        QPainterPath m;
        m.moveTo(15, 3.5);
        m.cubicTo(8, 4, 5, 12, 9, 17);
        m.cubicTo(12, 21, 18, 21, 20.5, 16.5);
        m.cubicTo(14, 17, 10.5, 9.5, 15, 3.5);
        p.drawPath(m);
        break;
    }
    case Glyph::Devices:
        p.drawRoundedRect(QRectF(3, 5, 13, 10), 1.5, 1.5);
        p.drawLine(QPointF(6, 19), QPointF(12, 19));
        p.drawLine(QPointF(9, 15), QPointF(9, 19));
        p.drawRoundedRect(QRectF(16.5, 8, 5, 11), 1.2, 1.2);
        break;
    case Glyph::Support: {
        // The headband ends at (4, 12) and (20, 12), on the top edges of the ear cups drawn next.
        p.drawArc(QRectF(4, 4, 16, 16), 0, 180 * 16);
        p.drawRoundedRect(QRectF(3, 12, 4, 6), 1.2, 1.2);
        p.drawRoundedRect(QRectF(17, 12, 4, 6), 1.2, 1.2);
        cv.polyline({{19, 18}, {19, 20}, {14, 20.5}});
        break;
    }
    case Glyph::Privacy: {
        p.drawPath(shieldPath());
        p.drawRoundedRect(QRectF(9, 11, 6, 5), 1, 1);
        p.drawArc(QRectF(10, 8, 4, 5), 0, 180 * 16);
        break;
    }
    case Glyph::Logout:
        cv.polyline({{10, 4}, {4.5, 4}, {4.5, 20}, {10, 20}});
        p.drawLine(QPointF(9.5, 12), QPointF(20, 12));
        cv.polyline({{16, 8}, {20, 12}, {16, 16}});
        break;
    case Glyph::DeleteUser:
        p.drawEllipse(QPointF(10, 8), 3.8, 3.8);
        p.drawArc(QRectF(3, 14, 14, 12), 0, 180 * 16);
        p.drawLine(QPointF(17, 8), QPointF(21.5, 12.5));
        p.drawLine(QPointF(21.5, 8), QPointF(17, 12.5));
        break;
    case Glyph::Chevron: cv.polyline({{9.5, 6}, {15.5, 12}, {9.5, 18}}); break;
    case Glyph::OpenInNew:
        // The frame is left open at the upper right, where the arrow leaves it.
        cv.polyline({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}});
        p.drawLine(QPointF(11, 13), QPointF(19.5, 4.5));
        cv.polyline({{14, 4.5}, {19.5, 4.5}, {19.5, 10}});
        break;
    }
}

// Here size is in logical pixels and dpr scales the bitmap behind it: size 24 at dpr 2 gives 48 by
// 48 device pixels that still count as 24 by 24 when laid out.
QPixmap pixmap(Glyph g, const QColor& color, int size, qreal dpr, bool mirrored) {
    QPixmap pm(QSize(size, size) * dpr);
    // Set before the painter is opened, so that painting happens in logical units and the
    // rectangle of size by size below covers the whole bitmap.
    pm.setDevicePixelRatio(dpr);
    // A new QPixmap has undefined content; without this, leftovers could show around the strokes.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, g, QRectF(0, 0, size, size), color, mirrored);
    return pm;
}

// Holds a rendering for normal and one for double density, from which QIcon picks. The colour and
// mirroring are baked in, so after a change of theme or layout direction the owner has to build a
// new icon.
QIcon icon(Glyph g, const QColor& color, int size, bool mirrored) {
    QIcon ic;
    ic.addPixmap(pixmap(g, color, size, 1.0, mirrored));
    ic.addPixmap(pixmap(g, color, size, 2.0, mirrored));
    return ic;
}

}  // namespace Glyphs

GlyphWidget::GlyphWidget(Glyph g, int size, QWidget* parent) : QWidget(parent), m_glyph(g), m_size(size) {
    setFixedSize(size, size);
    // Clicks pass through to the widget underneath, so a glyph placed on a button or row does not
    // swallow them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphWidget::setGlyph(Glyph g) {
    // Setting the same glyph again costs no repaint.
    if (g == m_glyph) return;
    m_glyph = g;
    update();
}

// Takes a plain function pointer, so a lambda passed here cannot capture anything. Null is valid
// and brings back the default colour, which paintEvent chooses.
void GlyphWidget::setColorFn(ColorFn fn) {
    m_color = fn;
    update();
}

void GlyphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Colour and direction are looked up at each paint instead of being stored. The glyph is
    // mirrored when setDirectional(true) was called and the layout also runs right to left; either
    // condition alone leaves it as drawn.
    Glyphs::paint(p, m_glyph, rect(), m_color ? m_color(Theme::colors()) : Theme::colors().onSurface,
                  m_directional && layoutDirection() == Qt::RightToLeft);
}

}  // namespace halvo
