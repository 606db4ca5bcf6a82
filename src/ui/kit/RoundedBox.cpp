#include "ui/kit/RoundedBox.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace halvo {

namespace {

// Room around the box in the pieces' image for the outline and its antialiasing.
constexpr int kPieceMargin = 2;

struct BoxPiecesKey {
    int radius = 0, lineWidth = 0, fx = 0, fy = 0;  // in 1/64 px
    QRgb fill = 0, line = 0;
    bool operator==(const BoxPiecesKey&) const = default;
};

size_t qHash(const BoxPiecesKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.radius, k.lineWidth, k.fx, k.fy, k.fill, k.line);
}

int in64ths(qreal v) { return int(std::lround(v * 64)); }

void paintBoxDirectly(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& line,
                      qreal lineWidth) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(lineWidth > 0 && line.alpha() > 0 ? QPen(line, lineWidth) : QPen(Qt::NoPen));
    p.setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

// A box of side 2 * corner + 1 at the given fraction of a pixel, drawn into an image with
// kPieceMargin around it: its corners and its middle row and column are the pieces.
const QImage& boxPieces(const BoxPiecesKey& key, int corner, qreal fx, qreal fy, qreal radius, const QColor& fill,
                        const QColor& line, qreal lineWidth) {
    static QHash<BoxPiecesKey, QImage> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    if (cache.size() >= 128) cache.clear();  // themes and sizes seen in one run are few
    const int side = 2 * kPieceMargin + 2 * corner + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter ip(&image);
        paintBoxDirectly(ip, QRectF(kPieceMargin + fx, kPieceMargin + fy, 2 * corner + 1, 2 * corner + 1), radius, fill,
                         line, lineWidth);
    }
    return *cache.insert(key, image);
}

}  // namespace

bool paintRoundedBox(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& line,
                     qreal lineWidth) {
    const bool outlined = lineWidth > 0 && line.isValid() && line.alpha() > 0;
    const QTransform t = p.deviceTransform();
    const bool plain = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
                       t.dy() == std::floor(t.dy()) && p.opacity() >= 1.0 &&
                       p.compositionMode() == QPainter::CompositionMode_SourceOver;
    // Pixels of the corner, counted from the box's first pixel column, that the arc, its
    // outline or their antialiasing can touch.
    const int corner = int(std::ceil(radius + (outlined ? lineWidth : 0) + 1));
    if (!plain || r.width() != std::floor(r.width()) || r.height() != std::floor(r.height()) ||
        r.width() < 2 * corner + 1 || r.height() < 2 * corner + 1 || radius <= 0) {
        paintBoxDirectly(p, r, radius, fill, line, lineWidth);
        return false;
    }
    const qreal left = std::floor(r.x()), top = std::floor(r.y());
    const qreal fx = r.x() - left, fy = r.y() - top;
    const BoxPiecesKey key{in64ths(radius), in64ths(outlined ? lineWidth : 0), in64ths(fx), in64ths(fy),
                           fill.rgba(),     outlined ? line.rgba() : 0};
    const QImage& pieces = boxPieces(key, corner, fx, fy, radius, fill, outlined ? line : QColor(), lineWidth);

    // The image splits into a first band (margin and corner), the middle pixel, and a last
    // band; the middle row and column stretch over the box's extra width and height.
    const int first = kPieceMargin + corner, last = pieces.width() - first - 1;
    const int extraW = int(r.width()) - (2 * corner + 1), extraH = int(r.height()) - (2 * corner + 1);
    const int x0 = int(left) - kPieceMargin, y0 = int(top) - kPieceMargin;
    const int xs[3] = {x0, x0 + first, x0 + first + 1 + extraW};
    const int ys[3] = {y0, y0 + first, y0 + first + 1 + extraH};
    const int ws[3] = {first, 1 + extraW, last}, hs[3] = {first, 1 + extraH, last};
    const int sx[3] = {0, first, first + 1}, sw[3] = {first, 1, last};
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1) {
                if (fill.alpha() > 0) p.fillRect(QRect(xs[1], ys[1], ws[1], hs[1]), fill);
                continue;
            }
            const QRect source(sx[col], sx[row], sw[col], sw[row]);
            const QRect target(xs[col], ys[row], ws[col], hs[row]);
            if (source.size() == target.size()) p.drawImage(target.topLeft(), pieces, source);
            else p.drawImage(target, pieces, source);
        }
    p.restore();
    return true;
}

}  // namespace halvo
