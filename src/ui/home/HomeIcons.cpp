/*
 * Turns a catalogue icon into a one-colour pixmap and paints it. ciconPixmap asks Qt's
 * application-wide pixmap cache first and renders only on a miss; drawCIcon takes the size from
 * the rectangle's width and the pixel ratio from the paint device. A resource that cannot be read
 * gives a circle, which is cached like an icon.
 */
#include "ui/home/HomeIcons.h"

#include "ui/kit/Glyph.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace halvo {

QPixmap ciconPixmap(const CIcon& icon, bool firstLook, const QColor& color, int size, qreal dpr) {
    // Each argument that changes the pixels is in the key; one left out would let different
    // pictures share an entry.
    const QString key = QStringLiteral("cicon:%1:%2:%3:%4:%5")
                            .arg(icon.id)
                            .arg(firstLook ? 1 : 2)
                            .arg(color.rgba(), 0, 16)
                            .arg(size)
                            .arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    const CIcon::Plan plan = icon.plan(firstLook, std::nullopt, std::nullopt, size);
    // Size 24 at ratio 1.5 gives 36 device pixels; the minimum of 1 avoids an empty image.
    const int px = std::max(1, int(std::lround(size * dpr)));
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    bool drawn = false;
    {
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(0, 0, px, px);
        if (plan.kind == CIcon::Plan::Kind::Raster) {
            const QImage src(plan.resource);
            if (!src.isNull()) ip.drawImage(box, src), drawn = true;
        } else {
            QSvgRenderer svg(plan.resource);
            if (svg.isValid()) {
                svg.setAspectRatioMode(Qt::KeepAspectRatio);
                svg.render(&ip, box);
                drawn = true;
            }
        }
        if (drawn) {
            // SourceIn keeps the drawn alpha and replaces the colour, so the icon's shape and soft
            // edges survive the tint.
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(img.rect(), color);
        } else {
            Glyphs::paint(ip, Glyph::Circle, box, color);
        }
    }
    pm = QPixmap::fromImage(std::move(img));
    pm.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pm);
    return pm;
}

void drawCIcon(QPainter& p, const CIcon& icon, bool firstLook, const QRectF& rect, const QColor& color) {
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int size = int(std::lround(rect.width()));
    p.drawPixmap(rect.topLeft(), ciconPixmap(icon, firstLook, color, size, dpr));
}

}  // namespace halvo
