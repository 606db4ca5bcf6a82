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
// kPieceMargin around it: its corners are the corner pieces, and its middle row and column
// give the colour of each line of the edges, which are plain across the box's length.
struct BoxPieces {
    QImage image;
    QList<QRgb> top, bottom, left, right;  // premultiplied, from the outside in
};

const BoxPieces& boxPieces(const BoxPiecesKey& key, int corner, qreal fx, qreal fy, qreal radius, const QColor& fill,
                           const QColor& line, qreal lineWidth) {
    static QHash<BoxPiecesKey, BoxPieces> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    if (cache.size() >= 128) cache.clear();  // themes and sizes seen in one run are few
    const int side = 2 * kPieceMargin + 2 * corner + 2;
    BoxPieces pieces;
    pieces.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    pieces.image.fill(Qt::transparent);
    {
        QPainter ip(&pieces.image);
        paintBoxDirectly(ip, QRectF(kPieceMargin + fx, kPieceMargin + fy, 2 * corner + 1, 2 * corner + 1), radius, fill,
                         line, lineWidth);
    }
    const int mid = kPieceMargin + corner;
    for (int i = 0; i < mid; ++i) {
        pieces.top << pieces.image.pixel(mid, i);
        pieces.left << pieces.image.pixel(i, mid);
    }
    for (int i = side - 1; i > mid; --i) {
        pieces.bottom << pieces.image.pixel(mid, i);
        pieces.right << pieces.image.pixel(i, mid);
    }
    return *cache.insert(key, std::move(pieces));
}

// One band of an edge: each line in one colour, runs of the same colour filled at once.
// Lines run from the outside in; horizontal bands are rows, vertical ones columns.
void fillEdgeBand(QPainter& p, const QList<QRgb>& lines, const QRect& band, bool rows, bool fromEnd) {
    const int n = int(lines.size());
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && lines[j] == lines[i]) ++j;
        if (qAlpha(lines[i]) > 0) {
            const int from = fromEnd ? n - j : i;  // the band's first line in the target
            const QRect r = rows ? QRect(band.left(), band.top() + from, band.width(), j - i)
                                 : QRect(band.left() + from, band.top(), j - i, band.height());
            p.fillRect(r, QColor::fromRgba(qUnpremultiply(lines[i])));
        }
        i = j;
    }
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
    const BoxPieces& pieces = boxPieces(key, corner, fx, fy, radius, fill, outlined ? line : QColor(), lineWidth);

    // The image splits into a first band (margin and corner), the middle line, and a last
    // band. The corners are copied; the edges and the middle are plain colours over the
    // box's length.
    const int first = kPieceMargin + corner, last = pieces.image.width() - first - 1;
    const int extraW = int(r.width()) - (2 * corner + 1), extraH = int(r.height()) - (2 * corner + 1);
    const int x0 = int(left) - kPieceMargin, y0 = int(top) - kPieceMargin;
    const int midX = x0 + first, midY = y0 + first, midW = 1 + extraW, midH = 1 + extraH;
    const int endX = midX + midW, endY = midY + midH;
    p.save();
    p.drawImage(QPoint(x0, y0), pieces.image, QRect(0, 0, first, first));
    p.drawImage(QPoint(endX, y0), pieces.image, QRect(first + 1, 0, last, first));
    p.drawImage(QPoint(x0, endY), pieces.image, QRect(0, first + 1, first, last));
    p.drawImage(QPoint(endX, endY), pieces.image, QRect(first + 1, first + 1, last, last));
    fillEdgeBand(p, pieces.top, QRect(midX, y0, midW, first), true, false);
    fillEdgeBand(p, pieces.bottom, QRect(midX, endY, midW, last), true, true);
    fillEdgeBand(p, pieces.left, QRect(x0, midY, first, midH), false, false);
    fillEdgeBand(p, pieces.right, QRect(endX, midY, last, midH), false, true);
    if (fill.alpha() > 0) p.fillRect(QRect(midX, midY, midW, midH), fill);
    p.restore();
    return true;
}

}  // namespace halvo
