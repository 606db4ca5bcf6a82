// The line glyphs: every one draws, and stays inside the box it is given (a stroke that
// leaves it is cut off by the icon boxes, buttons and pixmaps the glyphs are drawn into).
#include "support/TestRegistry.h"
#include "ui/kit/Glyph.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace halvo;

class TestGlyphs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawInsideTheirBox_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("14") << 14 << false;
        QTest::newRow("24") << 24 << false;
        QTest::newRow("24 mirrored") << 24 << true;
        QTest::newRow("48") << 48 << false;
    }
    void drawInsideTheirBox() {
        QFETCH(int, size);
        QFETCH(bool, mirrored);
        const int margin = 8;
        // Half the stroke and the antialiased edge may pass the box by a pixel at most.
        const QRect allowed = QRect(margin, margin, size, size).adjusted(-1, -1, 1, 1);
        for (int i = int(Glyph::None) + 1; i <= int(Glyph::DeleteUser); ++i) {
            QImage img(size + 2 * margin, size + 2 * margin, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            {
                QPainter p(&img);
                Glyphs::paint(p, Glyph(i), QRectF(margin, margin, size, size), Qt::black, mirrored);
            }
            int inked = 0;
            QStringList outside;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    if (qAlpha(img.pixel(x, y)) < 24) continue;
                    ++inked;
                    if (!allowed.contains(x, y)) outside << QStringLiteral("(%1,%2)").arg(x).arg(y);
                }
            QVERIFY2(inked > 0, qPrintable(QStringLiteral("glyph %1 draws nothing").arg(i)));
            QVERIFY2(outside.isEmpty(),
                     qPrintable(QStringLiteral("glyph %1 leaves its box at %2").arg(i).arg(outside.mid(0, 4).join(u' '))));
        }
    }

    // Where a glyph's shape is its meaning: a power sign's ring opens at the top (not at
    // the side, where it reads as "refresh"), and only the filled star is filled.
    void shapes_data() {
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QPointF>("at");  // on the glyphs' 24-unit grid
        QTest::addColumn<bool>("inked");
        QTest::newRow("power: ring at the left") << int(Glyph::Power) << QPointF(4, 13) << true;
        QTest::newRow("power: ring at the bottom") << int(Glyph::Power) << QPointF(12, 21) << true;
        QTest::newRow("power: open near the top") << int(Glyph::Power) << QPointF(14.07, 5.27) << false;
        QTest::newRow("power: stroke at the top") << int(Glyph::Power) << QPointF(12, 6) << true;
        QTest::newRow("star: hollow") << int(Glyph::Star) << QPointF(12, 12.8) << false;
        QTest::newRow("filled star: filled") << int(Glyph::StarFilled) << QPointF(12, 12.8) << true;
    }
    void shapes() {
        QFETCH(int, glyph);
        QFETCH(QPointF, at);
        QFETCH(bool, inked);
        const int scale = 4;
        QImage img(24 * scale, 24 * scale, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            Glyphs::paint(p, Glyph(glyph), QRectF(0, 0, img.width(), img.height()), Qt::black);
        }
        const QPoint px = (at * scale).toPoint();
        QCOMPARE(qAlpha(img.pixel(px)) >= 128, inked);
    }
};

HALVO_TEST(TestGlyphs)
#include "tst_glyphs.moc"
