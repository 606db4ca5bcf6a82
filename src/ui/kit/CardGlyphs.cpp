/*
 * Draws line icons as vector strokes, so one description serves every size and colour. A single
 * paint function does the work: it hands three of the glyphs to the kit's own painter and draws
 * the others itself from hard-coded coordinates, after a canvas object has been set up over the
 * target rectangle. The widget at the end keeps a glyph and an optional colour, and calls that
 * function on each paint event. Its setters only store a value and ask for a repaint, so nothing
 * is drawn outside the paint event.
 */
#include "ui/kit/CardGlyphs.h"

#include "ui/kit/Glyph.h"
#include "ui/kit/GlyphCanvas.h"
#include "ui/theme/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace halvo {

namespace {

// The shield outline shared by the arm control's Away and the drawer's privacy row.
QPainterPath shieldPath() {
    // Symmetric about x = 12: the sides stand at 19.5 and 4.5, each 7.5 away. Closing the subpath
    // draws the last edge, from (4.5, 5.8) back up to the tip, so callers get a closed outline.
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

}  // namespace

void paintCardGlyph(QPainter& p, CardGlyph g, const QRectF& rect, const QColor& color, bool mirrored) {
    // The kit already draws these.
    if (g == CardGlyph::Info || g == CardGlyph::CloudOff || g == CardGlyph::Plus) {
        // The last branch needs no test of its own: the condition above lets in only these three
        // values, so what is neither Info nor CloudOff is Plus.
        const Glyph same = g == CardGlyph::Info ? Glyph::Info : g == CardGlyph::CloudOff ? Glyph::CloudOff : Glyph::Plus;
        Glyphs::paint(p, same, rect, color, mirrored);
        return;
    }
    // The cases below mix calls on p with calls on cv in the same coordinates, so the canvas has
    // to be built before the first of them.
    GlyphCanvas cv(p, rect, color, 2.0, mirrored);
    auto fill = [&](const QPainterPath& path) { cv.fill(path); };
    auto dot = [&](double x, double y, double r = 1.3) { cv.dot(x, y, r); };
    // There is no default branch, so a compiler that checks switches over enums can report a glyph
    // left without a case. The three glyphs already handled above are listed for the same reason;
    // they never reach this point.
    switch (g) {
    case CardGlyph::Info:
    case CardGlyph::CloudOff:
    case CardGlyph::Plus: break;
    case CardGlyph::Thermometer:
        p.drawLine(QPointF(10, 5), QPointF(10, 14.5));
        p.drawLine(QPointF(14, 5), QPointF(14, 14.5));
        p.drawArc(QRectF(10, 3, 4, 4), 0, 180 * 16);
        // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // arc starts at 60° and runs 300° clockwise to 120°, leaving the top of the bulb open.
        // With centre (12, 17) and radius 4 its ends fall at x = 14 and x = 10, right on the two
        // tube walls, so moving either shape means moving both.
        p.drawArc(QRectF(8, 13, 8, 8), 60 * 16, -300 * 16);
        dot(12, 17, 2);
        p.drawLine(QPointF(12, 9), QPointF(12, 16));
        break;
    case CardGlyph::Thermostat: {
        p.drawLine(QPointF(8, 5), QPointF(8, 14));
        p.drawLine(QPointF(12, 5), QPointF(12, 14));
        p.drawArc(QRectF(8, 3, 4, 4), 0, 180 * 16);
        p.drawArc(QRectF(6, 12.5, 8, 8), 60 * 16, -300 * 16);
        dot(10, 16.5, 1.8);
        p.drawLine(QPointF(15.5, 7), QPointF(20, 7));
        p.drawLine(QPointF(15.5, 11), QPointF(20, 11));
        p.drawLine(QPointF(15.5, 15), QPointF(18, 15));
        break;
    }
    case CardGlyph::Drop: {
        QPainterPath d;
        // The first control point repeats the start, and the last curve ends the same way, which
        // gives the drop a sharp tip at (12, 3) instead of a rounded one.
        d.moveTo(12, 3);
        d.cubicTo(12, 3, 5, 11, 5, 14.5);
        d.cubicTo(5, 18.5, 8.2, 21, 12, 21);
        d.cubicTo(15.8, 21, 19, 18.5, 19, 14.5);
        d.cubicTo(19, 11, 12, 3, 12, 3);
        p.drawPath(d);
        break;
    }
    case CardGlyph::Tune:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        // The knobs are filled with the surface colour and drawn after the tracks, so each hides
        // the piece of line behind it: the upper one covers x from 6.6 to 11.4. Without the brush
        // the line would run through the rings.
        p.setBrush(Theme::colors().surface);
        p.drawEllipse(QPointF(9, 7), 2.4, 2.4);
        p.drawEllipse(QPointF(15, 17), 2.4, 2.4);
        break;
    case CardGlyph::CheckCircle:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        cv.polyline({{7.8, 12.4}, {10.8, 15.2}, {16.4, 9.2}});
        break;
    case CardGlyph::Error:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        dot(12, 16.6);
        break;
    case CardGlyph::LockOpen: {
        // The shackle swings out beside the body, so the open lock still reads as open
        // next to the closed one at small sizes.
        p.drawRoundedRect(QRectF(3, 12, 13, 9), 2, 2);
        cv.shackle(13, 21, 6, 12, 7.5);
        dot(9.5, 16.5, 1.5);
        break;
    }
    case CardGlyph::House:
        cv.polyline({{3, 11.5}, {12, 3.5}, {21, 11.5}});
        cv.polyline({{5.5, 9.5}, {5.5, 20.5}, {18.5, 20.5}, {18.5, 9.5}});
        cv.polyline({{10, 20.5}, {10, 14.5}, {14, 14.5}, {14, 20.5}});
        break;
    case CardGlyph::Shield: {
        p.drawPath(shieldPath());
        cv.polyline({{8.8, 12}, {11.2, 14.4}, {15.4, 9.6}});
        break;
    }
    case CardGlyph::Bell: {
        QPainterPath b;
        b.moveTo(6, 17);
        b.lineTo(6, 11);
        b.cubicTo(6, 7.4, 8.6, 4.8, 12, 4.8);
        b.cubicTo(15.4, 4.8, 18, 7.4, 18, 11);
        b.lineTo(18, 17);
        b.lineTo(19.5, 18.5);
        b.lineTo(4.5, 18.5);
        b.closeSubpath();
        p.drawPath(b);
        p.drawLine(QPointF(10.5, 21), QPointF(13.5, 21));
        // The ringing strokes.
        p.drawArc(QRectF(1.5, 5, 6, 10), 120 * 16, 80 * 16);
        // The mirror image of the left stroke about x = 12: that one spans 120° to 200°, this one
        // -20° to 60°.
        p.drawArc(QRectF(16.5, 5, 6, 10), -20 * 16, 80 * 16);
        break;
    }
    case CardGlyph::Cable:
        p.drawRoundedRect(QRectF(8, 3, 8, 7), 1.5, 1.5);
        p.drawLine(QPointF(10, 1.5), QPointF(10, 3));
        p.drawLine(QPointF(14, 1.5), QPointF(14, 3));
        p.drawLine(QPointF(12, 10), QPointF(12, 14));
        p.drawArc(QRectF(6, 12, 12, 10), 0, -180 * 16);
        break;
    case CardGlyph::SensorWaves:
        dot(12, 14, 2.6);
        // Both arcs share the dot's centre (12, 14), with radii 5.5 and 9, and span 40° to 140°,
        // so the waves are centred on straight up.
        p.drawArc(QRectF(6.5, 8.5, 11, 11), 40 * 16, 100 * 16);
        p.drawArc(QRectF(3, 5, 18, 18), 40 * 16, 100 * 16);
        p.drawLine(QPointF(12, 16.5), QPointF(12, 21));
        break;
    case CardGlyph::Remote:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        dot(12, 12, 4.5);
        break;
    case CardGlyph::UnknownDevice: {
        p.drawRoundedRect(QRectF(6, 2.5, 12, 19), 2.5, 2.5);
        QPainterPath q;
        q.moveTo(10, 9.5);
        q.cubicTo(10, 7, 14, 7, 14, 9.5);
        q.cubicTo(14, 11.2, 12, 11.2, 12, 13);
        p.drawPath(q);
        dot(12, 16.5, 1.1);
        break;
    }
    case CardGlyph::Bin:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        cv.polyline({{9, 6.5}, {9, 3.5}, {15, 3.5}, {15, 6.5}});
        cv.polyline({{6, 6.5}, {7, 20.5}, {17, 20.5}, {18, 6.5}});
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
        break;
    case CardGlyph::SensorOff:
        dot(12, 14, 2.6);
        p.drawArc(QRectF(6.5, 8.5, 11, 11), 40 * 16, 100 * 16);
        p.drawArc(QRectF(3, 5, 18, 18), 40 * 16, 100 * 16);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    case CardGlyph::Sort:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(15, 12));
        p.drawLine(QPointF(4, 17), QPointF(10, 17));
        break;
    case CardGlyph::Settings: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        // Eight teeth, 45° apart, each running from radius 6 to radius 9. They start exactly on
        // the ring drawn below, so its radius and the inner 6 here belong together.
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                       QPointF(12 + 9 * std::cos(a), 12 + 9 * std::sin(a)));
        }
        p.drawEllipse(QPointF(12, 12), 6, 6);
        break;
    }
    case CardGlyph::Pin:
    case CardGlyph::PinOff: {
        QPainterPath pin;
        pin.moveTo(12, 21.5);
        pin.cubicTo(12, 21.5, 5, 14.5, 5, 9.5);
        pin.cubicTo(5, 5.5, 8.2, 2.5, 12, 2.5);
        pin.cubicTo(15.8, 2.5, 19, 5.5, 19, 9.5);
        pin.cubicTo(19, 14.5, 12, 21.5, 12, 21.5);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.3, 2.3);
        // The two pins share one outline; the off state only adds the slash, on the same diagonal
        // as SensorOff.
        if (g == CardGlyph::PinOff) p.drawLine(QPointF(3, 3), QPointF(21, 21));
        break;
    }
    case CardGlyph::Grid:
        // Two tiles of 6.5 with a gap of 3: they cover 4 to 10.5 and 13.5 to 20 on both axes.
        for (double x : {4.0, 13.5})
            for (double y : {4.0, 13.5}) p.drawRoundedRect(QRectF(x, y, 6.5, 6.5), 1.5, 1.5);
        break;
    case CardGlyph::Brightness:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        {
            // The right half of the disc: from the top point the arc runs 180° clockwise to (12,
            // 20.5), and closing the path adds the vertical diameter. The path starts where the
            // arc begins, so no stray line joins them.
            QPainterPath half;
            half.moveTo(12, 3.5);
            half.arcTo(QRectF(3.5, 3.5, 17, 17), 90, -180);
            half.closeSubpath();
            fill(half);
        }
        break;
    case CardGlyph::Auto:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        cv.polyline({{8.5, 16.5}, {12, 7.5}, {15.5, 16.5}});
        p.drawLine(QPointF(9.8, 13.5), QPointF(14.2, 13.5));
        break;
    case CardGlyph::Sun:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            p.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)),
                       QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
        }
        break;
    case CardGlyph::Moon: {
        QPainterPath m;
        // The last curve returns to the starting point, so the crescent is closed without
        // closeSubpath.
        m.moveTo(15, 3.5);
        m.cubicTo(8, 4, 5, 12, 9, 17);
        m.cubicTo(12, 21, 18, 21, 20.5, 16.5);
        m.cubicTo(14, 17, 10.5, 9.5, 15, 3.5);
        p.drawPath(m);
        break;
    }
    case CardGlyph::Devices:
        p.drawRoundedRect(QRectF(3, 5, 13, 10), 1.5, 1.5);
        p.drawLine(QPointF(6, 19), QPointF(12, 19));
        p.drawLine(QPointF(9, 15), QPointF(9, 19));
        p.drawRoundedRect(QRectF(16.5, 8, 5, 11), 1.2, 1.2);
        break;
    case CardGlyph::Support: {
        p.drawArc(QRectF(4, 4, 16, 16), 0, 180 * 16);
        p.drawRoundedRect(QRectF(3, 12, 4, 6), 1.2, 1.2);
        p.drawRoundedRect(QRectF(17, 12, 4, 6), 1.2, 1.2);
        cv.polyline({{19, 18}, {19, 20}, {14, 20.5}});
        break;
    }
    case CardGlyph::Privacy: {
        p.drawPath(shieldPath());
        p.drawRoundedRect(QRectF(9, 11, 6, 5), 1, 1);
        p.drawArc(QRectF(10, 8, 4, 5), 0, 180 * 16);
        break;
    }
    case CardGlyph::Logout:
        cv.polyline({{10, 4}, {4.5, 4}, {4.5, 20}, {10, 20}});
        p.drawLine(QPointF(9.5, 12), QPointF(20, 12));
        cv.polyline({{16, 8}, {20, 12}, {16, 16}});
        break;
    case CardGlyph::DeleteUser:
        p.drawEllipse(QPointF(10, 8), 3.8, 3.8);
        // Only the upper half of the ellipse is drawn. Its box reaches down to y = 26, but the
        // shoulders end at the middle, y = 20.
        p.drawArc(QRectF(3, 14, 14, 12), 0, 180 * 16);
        p.drawLine(QPointF(17, 8), QPointF(21.5, 12.5));
        p.drawLine(QPointF(21.5, 8), QPointF(17, 12.5));
        break;
    case CardGlyph::Chevron: cv.polyline({{9.5, 6}, {15.5, 12}, {9.5, 18}}); break;
    case CardGlyph::Person:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4.5, 14, 15, 13), 0, 180 * 16);
        break;
    case CardGlyph::OpenInNew:
        // The frame is left open at its upper right corner, between (11, 5) and (19, 13), to let
        // the arrow pass out through the gap.
        cv.polyline({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}});
        p.drawLine(QPointF(11, 13), QPointF(19.5, 4.5));
        cv.polyline({{14, 4.5}, {19.5, 4.5}, {19.5, 10}});
        break;
    }
}

// The fixed square size keeps layouts from stretching the icon. Being transparent for mouse
// events, it lets a click reach the widget beneath it, so an icon on a clickable card doesn't
// swallow the press.
CardGlyphWidget::CardGlyphWidget(CardGlyph g, int size, QWidget* parent) : QWidget(parent), m_glyph(g), m_size(size) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CardGlyphWidget::setGlyph(CardGlyph g) {
    if (g == m_glyph) return;
    m_glyph = g;
    update();
}

// An invalid QColor is a legal value here: it returns the icon to the theme's default colour,
// which is chosen in paintEvent.
void CardGlyphWidget::setColor(const QColor& c) {
    if (c == m_color) return;
    m_color = c;
    update();
}

void CardGlyphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The theme colour is read at paint time and not stored, so an icon without its own colour
    // follows a theme change at its next repaint. Mirroring needs both the directional flag and a
    // right-to-left layout; other icons look the same in either direction.
    paintCardGlyph(p, m_glyph, QRectF(rect()), m_color.isValid() ? m_color : Theme::colors().onSurfaceVariant,
                   m_directional && layoutDirection() == Qt::RightToLeft);
}

}  // namespace halvo
