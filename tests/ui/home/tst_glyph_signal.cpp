// Signal percentages and strength marks, and the painted transport glyph: its holes and
// gaps must let the background through, its dim parts must stay faint.
#include "support/TestRegistry.h"
#include "ui/home/ModuleSectionV.h"
#include "ui/home/SignalPercent.h"
#include "ui/kit/TransportGlyph.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace halvo;

namespace {

constexpr int kScale = 10;  // grid unit in pixels for the pictures below

QImage render(const GlyphLook& look, QColor background = Qt::transparent, int side = 16 * kScale) {
    QImage img(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(background);
    QPainter p(&img);
    paintTransportGlyph(p, QRectF(0, 0, side, side), look);
    return img;
}

// The pixel at a grid point.
QColor at(const QImage& img, double gx, double gy) { return img.pixelColor(int(gx * kScale), int(gy * kScale)); }

}  // namespace

class TestSignalPercent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wifiPercent_data() {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<int>("percent");
        QTest::newRow("not reported") << 0 << 0;
        QTest::newRow("-120") << -120 << 0;
        QTest::newRow("-90") << -90 << 0;
        QTest::newRow("-78") << -78 << 20;
        QTest::newRow("-67") << -67 << 38;
        QTest::newRow("-60") << -60 << 50;
        QTest::newRow("-55") << -55 << 58;
        QTest::newRow("-30") << -30 << 100;
        QTest::newRow("-10") << -10 << 100;
        QTest::newRow("positive") << 7 << 100;
    }
    void wifiPercent() {
        QFETCH(int, rssi);
        QFETCH(int, percent);
        QCOMPARE(halvo::wifiPercent(rssi), percent);
        // The module information screen's real-valued form agrees on whole readings.
        QCOMPARE(ModuleSectionV::calc_wifiPer_from_rssi(rssi), double(percent));
    }

    void realReadingsAreRoundedFirst() {
        QCOMPARE(ModuleSectionV::calc_wifiPer_from_rssi(-75.4), 25.0);
        QCOMPARE(ModuleSectionV::calc_wifiPer_from_rssi(-0.4), 0.0);  // rounds to "not reported"
    }

    void cellularPercent_data() {
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("percent");
        QTest::newRow("negative") << -3 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 7;
        QTest::newRow("4") << 4 << 27;
        QTest::newRow("7") << 7 << 47;
        QTest::newRow("8") << 8 << 53;
        QTest::newRow("12") << 12 << 80;
        QTest::newRow("15") << 15 << 100;
        QTest::newRow("above") << 31 << 100;
    }
    void cellularPercent() {
        QFETCH(int, q);
        QFETCH(int, percent);
        QCOMPARE(halvo::cellularPercent(q), percent);
    }

    void strengthMarks() {
        QCOMPARE(wifiLevelForRssi(std::nullopt), 0);
        QCOMPARE(wifiLevelForRssi(0), 0);
        QCOMPARE(wifiLevelForRssi(-55), 3);
        QCOMPARE(wifiLevelForRssi(-56), 2);
        QCOMPARE(wifiLevelForRssi(-67), 2);
        QCOMPARE(wifiLevelForRssi(-68), 1);
        QCOMPARE(wifiLevelForRssi(-78), 1);
        QCOMPARE(wifiLevelForRssi(-79), 0);
        QCOMPARE(cellularLevelForCsq(0), 0);
        QCOMPARE(cellularLevelForCsq(3), 1);
        QCOMPARE(cellularLevelForCsq(4), 2);
        QCOMPARE(cellularLevelForCsq(11), 3);
        QCOMPARE(cellularLevelForCsq(12), 4);
    }
};

class TestTransportGlyph : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ethernetSlotsAreHoles() {
        // The slots are cut out of the body: the red background shows through them, while
        // the body around them is painted in the glyph's colour.
        const QImage img = render({GlyphKind::ethernet, 0, true, GlyphFault::none, Qt::blue, 16}, Qt::red);
        for (double x : {5.85, 8.0, 10.15}) QCOMPARE(at(img, x, 10.2), QColor(Qt::red));
        QCOMPARE(at(img, 4.2, 6.0), QColor(Qt::blue));
        QCOMPARE(at(img, 8.0, 3.3), QColor(Qt::blue));   // latch
        QCOMPARE(at(img, 8.0, 13.5), QColor(Qt::blue));  // cable
        QCOMPARE(at(img, 1.0, 1.0), QColor(Qt::red));    // outside the plug
        // On a transparent canvas the slots stay transparent.
        const QImage clear = render({GlyphKind::ethernet, 0, true, GlyphFault::none, Qt::blue, 16});
        QCOMPARE(at(clear, 7.45 + 0.55, 10.0).alpha(), 0);
    }

    void slashLeavesAGap_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("wifi") << int(GlyphKind::wifi);
        QTest::newRow("cellular") << int(GlyphKind::cellular);
        QTest::newRow("cloud") << int(GlyphKind::cloud);
        QTest::newRow("ethernet") << int(GlyphKind::ethernet);
    }
    void slashLeavesAGap() {
        QFETCH(int, kind);
        const QImage img = render({GlyphKind(kind), 4, true, GlyphFault::slash, Qt::blue, 16}, Qt::red);
        // On the slash: the colour. 1.1 units beside it (inside the 2.9 erase, outside the
        // 1.5 stroke): the background, whatever the mark drew there.
        QCOMPARE(at(img, 8.0, 8.0), QColor(Qt::blue));
        const double off = 1.1 / std::sqrt(2.0);
        QCOMPARE(at(img, 8.0 + off, 8.0 + off), QColor(Qt::red));
        QCOMPARE(at(img, 8.0 - off, 8.0 - off), QColor(Qt::red));
    }

    void alertBadgeHasAHoleAndAnExclamation() {
        const QImage img = render({GlyphKind::cellular, 4, true, GlyphFault::alert, Qt::blue, 16}, Qt::red);
        QCOMPARE(at(img, 12.8, 12.0), QColor(Qt::red));   // the exclamation bar is cut out
        QCOMPARE(at(img, 11.0, 12.8), QColor(Qt::blue));  // the disc beside it
        QCOMPARE(at(img, 9.3, 12.8), QColor(Qt::red));    // the ring of clear space around the badge
    }

    void inactiveWifiIsDim() {
        const QImage active = render({GlyphKind::wifi, 3, true, GlyphFault::none, Qt::black, 16});
        const QImage faint = render({GlyphKind::wifi, 3, false, GlyphFault::none, Qt::black, 16});
        // The dot at (8, 13): full when active, about a quarter when not, whatever the level.
        QCOMPARE(at(active, 8, 13).alpha(), 255);
        const int dim = at(faint, 8, 13).alpha();
        QVERIFY2(dim > 40 && dim < 80, qPrintable(QString::number(dim)));
        // Active at level 0: the dot full and the arcs dim (inner arc top at (8, 9.3)).
        const QImage none = render({GlyphKind::wifi, 0, true, GlyphFault::none, Qt::black, 16});
        QCOMPARE(at(none, 8, 13).alpha(), 255);
        QVERIFY(at(none, 8, 9.3).alpha() < 80);
        QCOMPARE(at(active, 8, 9.3).alpha(), 255);
        // A level above the number of arcs lights them all.
        const QImage over = render({GlyphKind::wifi, 9, true, GlyphFault::none, Qt::black, 16});
        QCOMPARE(over, active);
    }

    void scalesWithTheShorterSide() {
        for (int side : {14, 16, 18}) {
            const QImage big =
                render({GlyphKind::localPeers, 0, true, GlyphFault::none, Qt::black, 16}, Qt::white, side * kScale);
            // The left square's centre and the gap between the squares keep their places.
            QCOMPARE(big.pixelColor(int(3.85 * side * kScale / 16), int(8.0 * side * kScale / 16)), QColor(Qt::black));
            QCOMPARE(big.pixelColor(int(8.0 * side * kScale / 16), int(6.0 * side * kScale / 16)), QColor(Qt::white));
        }
        // A wide area draws the glyph in a square of its height.
        QImage wide(320, 160, QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::white);
        {
            QPainter p(&wide);
            paintTransportGlyph(p, QRectF(0, 0, 320, 160),
                                {GlyphKind::localPeers, 0, true, GlyphFault::none, Qt::black, 16});
        }
        QCOMPARE(wide.pixelColor(200, 80), QColor(Qt::white));
        QCOMPARE(wide.pixelColor(120, 80), QColor(Qt::black));
    }

    void enumsReadAsTheirTypeAndName() {
        QCOMPARE(toString(GlyphFault::slash), QStringLiteral("GlyphFault.slash"));
        QCOMPARE(toString(GlyphKind::localPeers), QStringLiteral("_GlyphKind.localPeers"));
    }
};

HALVO_TEST(TestSignalPercent)
HALVO_TEST(TestTransportGlyph)
#include "tst_glyph_signal.moc"
