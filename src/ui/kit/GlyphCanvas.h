#pragma once
// The drawing surface every line-glyph set of the app shares: a 24-unit grid scaled into the
// glyph's box, round-capped strokes in one colour, and the few shapes the sets are made of.
// The painter's state is restored when the canvas goes.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <initializer_list>

namespace halvo {

class GlyphCanvas {
public:
    enum class Fit {
        Square,   // the largest centred square of the box (icons keep their proportions)
        Stretch,  // the whole box
    };

    GlyphCanvas(QPainter& p, const QRectF& box, const QColor& color, double stroke = 2.0, bool mirrored = false,
                Fit fit = Fit::Square)
        : m_p(p), m_color(color) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        if (fit == Fit::Square) {
            const double s = std::min(box.width(), box.height()) / 24.0;
            p.translate(box.center().x() - 12 * s, box.center().y() - 12 * s);
            if (mirrored) {
                p.translate(24 * s, 0);
                p.scale(-1, 1);
            }
            p.scale(s, s);
        } else {
            p.translate(box.topLeft());
            if (mirrored) {
                p.translate(box.width(), 0);
                p.scale(-1, 1);
            }
            p.scale(box.width() / 24.0, box.height() / 24.0);
        }
        p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    }
    ~GlyphCanvas() { m_p.restore(); }
    GlyphCanvas(const GlyphCanvas&) = delete;
    GlyphCanvas& operator=(const GlyphCanvas&) = delete;

    QPainter& painter() { return m_p; }
    const QColor& color() const { return m_color; }

    // A path filled in the glyph's colour, without an outline.
    void fill(const QPainterPath& path) {
        m_p.save();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(m_color);
        m_p.drawPath(path);
        m_p.restore();
    }
    void dot(double x, double y, double r) {
        QPainterPath d;
        d.addEllipse(QPointF(x, y), r, r);
        fill(d);
    }
    void line(double x1, double y1, double x2, double y2) { m_p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }
    // Open strokes through the points.
    void polyline(std::initializer_list<QPointF> points) { m_p.drawPolyline(QPolygonF(points)); }
    // A closed outline through the points.
    void outline(std::initializer_list<QPointF> points) {
        QPainterPath path;
        path.addPolygon(QPolygonF(points));
        path.closeSubpath();
        m_p.drawPath(path);
    }
    // An arc of the circle at (cx, cy), angles in degrees counter-clockwise from three o'clock.
    void arc(double cx, double cy, double r, double startDeg, double spanDeg) {
        m_p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), int(startDeg * 16), int(spanDeg * 16));
    }
    // A padlock's shackle: a leg up from (left, leftEnd) to the height top, a half circle
    // over to right, and a leg down to (right, rightEnd); an open lock ends its right leg high.
    void shackle(double left, double right, double top, double leftEnd, double rightEnd) {
        const double d = right - left;
        QPainterPath path;
        path.moveTo(left, leftEnd);
        path.lineTo(left, top);
        path.arcTo(QRectF(left, top - d / 2, d, d), 180, -180);
        path.lineTo(right, rightEnd);
        m_p.drawPath(path);
    }

private:
    QPainter& m_p;
    QColor m_color;
};

}  // namespace halvo
