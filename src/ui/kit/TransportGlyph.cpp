/*
 * Paints a link glyph from vector shapes on a 16-unit grid, directly or by way of an image layer.
 * paintTransportGlyph picks the route, drawScaled maps the grid onto the area, then drawMark draws
 * the symbol and drawFault cuts its overlay out of it. GlyphPainter carries the painter and colour
 * through these steps. The widget keeps a GlyphLook, sizes itself from it and paints it on each
 * paint event.
 */
#include "ui/kit/TransportGlyph.h"

#include "ui/kit/Glyph.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace halvo {

// The table is indexed by the enum's value, so its names must stay in the order of GlyphKind and a
// new kind needs an entry here.
QString toString(GlyphKind k) {
    static const char* names[] = {"wifi", "accessPoint", "cellular", "ethernet", "cloud", "localPeers"};
    return QStringLiteral("_GlyphKind.") + QLatin1String(names[int(k)]);
}

QString toString(GlyphFault f) {
    static const char* names[] = {"none", "slash", "alert", "roam"};
    return QStringLiteral("GlyphFault.") + QLatin1String(names[int(f)]);
}

namespace {

constexpr double kDim = 0.24;

struct GlyphPainter {
    QPainter& p;
    QColor color;

    // Scales the colour's own alpha instead of replacing it: a colour at alpha 0.5 drawn at kDim
    // comes out at 0.12.
    QColor at(double opacity) const {
        QColor c = color;
        c.setAlphaF(float(color.alphaF() * opacity));
        return c;
    }
    void fill(const QPainterPath& path, double opacity = 1) { p.fillPath(path, at(opacity)); }
    void stroke(const QPainterPath& path, double width, double opacity = 1) {
        QPen pen(at(opacity), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(path, pen);
    }
    // Clear mode wipes what the shape covers, whatever the pen or brush colour; the old mode must
    // come back or later shapes would erase too. With strokeWidth the path is a line of that
    // width, without it a filled area.
    void erase(const QPainterPath& path, std::optional<double> strokeWidth = {}) {
        const auto mode = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        if (strokeWidth) p.strokePath(path, QPen(Qt::black, *strokeWidth, Qt::SolidLine, Qt::RoundCap));
        else p.fillPath(path, Qt::black);
        p.setCompositionMode(mode);
    }
};

QPainterPath rrect(double l, double t, double r, double b, double radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(l, t), QPointF(r, b)), radius, radius);
    return path;
}

QPainterPath disc(double cx, double cy, double radius) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), radius, radius);
    return path;
}

// An arc in the grid's angles: 0 points right and angles grow clockwise (y down).
QPainterPath arc(double cx, double cy, double radius, double startDeg, double sweepDeg) {
    QPainterPath path;
    const QRectF box(cx - radius, cy - radius, 2 * radius, 2 * radius);
    // Qt counts arc angles counter-clockwise, hence the negated values. The Wi-Fi arcs, from -142
    // over 104 degrees, end at -38 and so are centred on -90, straight up.
    path.arcMoveTo(box, -startDeg);
    path.arcTo(box, -startDeg, -sweepDeg);
    return path;
}

QPainterPath line(double x1, double y1, double x2, double y2) {
    QPainterPath path;
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
    return path;
}

void drawMark(GlyphPainter& g, const GlyphLook& s) {
    switch (s.kind) {
    case GlyphKind::wifi: {
        g.fill(disc(8, 13, 1.35), s.active ? 1 : kDim);
        const double radii[] = {3.7, 6.9, 10.4};
        for (int i = 0; i < 3; ++i) {
            const bool lit = s.active && i < s.level;
            g.stroke(arc(8, 13, radii[i], -142, 104), lit ? 1.9 : 1.1, lit ? 1 : kDim);
        }
        break;
    }
    case GlyphKind::accessPoint:
        g.fill(rrect(5.6, 8.9, 10.4, 13.2, 1.1));
        for (double r : {4.6, 6.4}) {
            g.stroke(arc(8, 11.05, r, -22, 44), 1.5);
            g.stroke(arc(8, 11.05, r, 158, 44), 1.5);
        }
        break;
    case GlyphKind::cellular: {
        const double heights[] = {4.0, 6.4, 8.8, 11.3};
        for (int i = 0; i < 4; ++i) {
            const double x = 1 + 3.8 * i;
            // Level 2 lights bars 0 and 1; an inactive link lights none, whatever its level.
            const bool lit = s.active && i < s.level;
            g.fill(rrect(x, 14 - heights[i], x + 2.6, 14, 0.6), lit ? 1 : kDim);
        }
        break;
    }
    case GlyphKind::ethernet:
        g.fill(rrect(6.6, 2.2, 9.4, 4.4, 0.6));
        g.fill(rrect(3.4, 4.2, 12.6, 11.6, 1.1));
        g.fill(rrect(7.3, 11.6, 8.7, 14.0, 0.5));
        // The slots are cut after the body is filled and reach its lower edge at 11.6, so this
        // kind needs a layer even without a fault.
        for (double x : {5.3, 7.45, 9.6}) g.erase(rrect(x, 8.6, x + 1.1, 11.6, 0.25));
        break;
    case GlyphKind::cloud: {
        // The kit's cloud, on its 24-unit grid over this 16-unit one.
        constexpr double kToKitGrid = 24.0 / 16.0;
        const double width = s.active ? 1.45 : 1.1;
        Glyphs::paint(g.p, Glyph::Cloud, QRectF(0, 0, 16, 16), g.at(s.active ? 1 : kDim), false, width * kToKitGrid);
        break;
    }
    case GlyphKind::localPeers:
        g.fill(rrect(1.5, 5.6, 6.2, 10.4, 1.2));
        g.fill(rrect(9.8, 5.6, 14.5, 10.4, 1.2));
        g.stroke(line(6.6, 8, 9.4, 8), 1.5);
        break;
    }
}

void drawFault(GlyphPainter& g, GlyphFault fault) {
    switch (fault) {
    case GlyphFault::none: break;
    case GlyphFault::slash:
        // Clearing 2.9 wide before drawing 1.5 leaves a gap of 0.7 on either side, which keeps the
        // slash apart from the mark.
        g.erase(line(2.2, 13.8, 13.8, 2.2), 2.9);
        g.stroke(line(2.2, 13.8, 13.8, 2.2), 1.5);
        break;
    case GlyphFault::alert:
        // Clearing a radius of 4 leaves a ring one unit wide around the badge of radius 3. The bar
        // and dot are then cut through the badge, so the background shows in them.
        g.erase(disc(12.8, 12.8, 4));
        g.fill(disc(12.8, 12.8, 3));
        g.erase(rrect(12.28, 10.95, 13.32, 13.11, 0.52));
        g.erase(disc(12.8, 14.22, 0.6));
        break;
    case GlyphFault::roam:
        g.erase(disc(12.8, 12.8, 4));
        g.stroke(disc(12.8, 12.8, 2.45), 1.15);
        break;
    }
}

void drawScaled(QPainter& p, const QRectF& area, const GlyphLook& look) {
    const double side = std::min(area.width(), area.height());
    if (side <= 0) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(area.topLeft());
    p.scale(side / 16.0, side / 16.0);
    GlyphPainter g{p, look.color};
    drawMark(g, look);
    drawFault(g, look.fault);
    p.restore();
}

}  // namespace

void paintTransportGlyph(QPainter& p, const QRectF& area, const GlyphLook& look) {
    // Must cover each case that calls erase: Clear on the caller's painter would wipe the
    // background along with the glyph.
    const bool erases = look.fault != GlyphFault::none || look.kind == GlyphKind::ethernet;
    if (!erases) {
        drawScaled(p, area, look);
        return;
    }
    // A layer of its own, so erasing removes the glyph's pixels and not what lies beneath.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Rounded up so a fractional size keeps its edge: 17 units at a ratio of 1.5 make 25.5, hence
    // 26 pixels.
    const QSize px(int(std::ceil(area.width() * dpr)), int(std::ceil(area.height() * dpr)));
    if (px.isEmpty()) return;
    QImage layer(px, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        drawScaled(lp, QRectF(QPointF(0, 0), area.size()), look);
    }
    p.drawImage(area.topLeft(), layer);
}

TransportGlyph::TransportGlyph(GlyphLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
}

void TransportGlyph::setLook(const GlyphLook& look) {
    if (look == m_look) return;
    // Compared before m_look is overwritten; sizeHint then reads the new size from it.
    const bool resized = look.size != m_look.size;
    m_look = look;
    if (resized) setFixedSize(sizeHint());
    update();
}

QSize TransportGlyph::sizeHint() const {
    const int s = int(std::ceil(m_look.size));
    return {s, s};
}

void TransportGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintTransportGlyph(p, QRectF(rect()), m_look);
}

}  // namespace halvo
