// Rounded boxes put together from cached pieces paint the pixels QPainter::drawRoundedRect
// paints: at whole and half pixel positions, with and without an outline, with
// translucent colours over a busy background, inside a translated painter, and through the
// direct path where the pieces cannot stand for the box.
#include "support/TestRegistry.h"
#include "ui/kit/RoundedBox.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace halvo;

namespace {

// A background with colour in every pixel, so blending mistakes show.
QImage roundedBoxBackground(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // Each channel runs at its own pace: pixel (40, 60) gets red 280 % 256 = 24, green 300 % 256 =
    // 44 and blue 100. qRgb sets alpha to 255, so the premultiplied format keeps these values as
    // they are.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return img;
}

// The largest difference of any channel between two images.
int roundedBoxWorstDifference(const QImage& a, const QImage& b) {
    int worst = 0;
    // b is read at a's coordinates, so it must be at least as large as a; the caller passes two
    // copies of one background.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

}  // namespace

Q_DECLARE_METATYPE(QRectF)

class TestRoundedBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // fromPieces is the expected return value of paintRoundedBox: false stands for the direct
    // path. Numbers keep their decimal point because QTest stops on a value whose type is not the
    // column's, and 20 would be an int.
    void samePixels_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("line");
        QTest::addColumn<double>("lineWidth");
        QTest::addColumn<QPoint>("translate");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("fromPieces");
        // At 45 % opacity an outline painted twice where two pieces meet would show: two layers
        // cover 1 - 0.55 * 0.55, about 70 %.
        const QColor surface(250, 252, 253), outline = QColor::fromRgbF(0.4f, 0.5f, 0.5f, 0.45f);
        QTest::newRow("card on half pixels")
            << QRectF(4.5, 4.5, 311, 161) << 20.0 << surface << outline << 1.0 << QPoint() << 1.0 << true;
        QTest::newRow("tile on whole pixels")
            << QRectF(10, 12, 200, 75) << 16.0 << surface << outline << 1.35 << QPoint() << 1.0 << true;
        QTest::newRow("translucent shadow, no outline")
            << QRectF(4.5, 6.5, 240, 90) << 20.0 << QColor::fromRgbF(0, 0, 0, 0.07f) << QColor() << 0.0 << QPoint()
            << 1.0 << true;
        QTest::newRow("outline only") << QRectF(0.5, 0.5, 120, 60) << 14.0 << QColor(Qt::transparent)
                                      << QColor(30, 90, 200) << 1.0 << QPoint() << 1.0 << true;
        QTest::newRow("wide outline") << QRectF(8, 8, 150, 80) << 12.0 << QColor(255, 230, 230) << QColor(200, 0, 0)
                                      << 2.0 << QPoint() << 1.0 << true;
        QTest::newRow("translated painter")
            << QRectF(0.5, 0.5, 180, 70) << 14.0 << surface << outline << 1.0 << QPoint(37, 23) << 1.0 << true;
        // Two corners of radius 14 need 28 pixels, but the box is 20 high, so corner pieces would
        // overlap.
        QTest::newRow("smaller than its corners")
            << QRectF(3.5, 3.5, 30, 20) << 14.0 << surface << outline << 1.0 << QPoint() << 1.0 << false;
        // The box runs from x 3.5 to 103.9, so its left and right edges cut their pixels
        // differently.
        QTest::newRow("fractional size") << QRectF(3.5, 3.5, 100.4, 60) << 14.0 << surface << outline << 1.0 << QPoint()
                                         << 1.0 << false;
        QTest::newRow("scaled painter") << QRectF(3.5, 3.5, 100, 60) << 14.0 << surface << outline << 1.0 << QPoint()
                                        << 1.5 << false;
    }
    void samePixels() {
        QFETCH(QRectF, box);
        QFETCH(double, radius);
        QFETCH(QColor, fill);
        QFETCH(QColor, line);
        QFETCH(double, lineWidth);
        QFETCH(QPoint, translate);
        QFETCH(double, scale);
        QFETCH(bool, fromPieces);
        // The largest box, the card, ends at 315.5 x 165.5, so background is left around it and
        // stray paint outside a box counts as a difference too.
        const QImage background = roundedBoxBackground(QSize(420, 240));
        for (int pass = 0; pass < 2; ++pass) {  // the second pass paints from the cache
            QImage direct = background, pieces = background;
            QPainter p(&direct);
            // The reference painter alone gets the hint; paintRoundedBox is handed a painter
            // without it and must still match the smooth edges.
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(translate);
            p.scale(scale, scale);
            // Width 0 has to become NoPen: QPainter draws a pen of width 0 as a one-pixel line.
            p.setPen(lineWidth > 0 && line.isValid() ? QPen(line, lineWidth) : QPen(Qt::NoPen));
            p.setBrush(fill);
            p.drawRoundedRect(box, radius, radius);
            QPainter q(&pieces);
            q.translate(translate);
            q.scale(scale, scale);
            QCOMPARE(paintRoundedBox(q, box, radius, fill, line, lineWidth), fromPieces);
            p.end();
            q.end();
            // One level per channel is left for rounding in the blending; a seam or a shifted edge
            // differs by more.
            QVERIFY2(roundedBoxWorstDifference(direct, pieces) <= 1,
                     qPrintable(
                         QStringLiteral("pass %1: %2").arg(pass).arg(roundedBoxWorstDifference(direct, pieces))));
        }
    }
};

HALVO_TEST(TestRoundedBox)
#include "tst_rounded_box.moc"
