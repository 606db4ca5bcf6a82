// The schedule editor's "Timing" card as a widget: its total, its lane labels (split at a
// 190-pixel bar, one centred label below), where the start label stands in both reading
// directions, and the names of outputs the module does not know, in English and Persian.
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/schedule/OutputTimelinePreview.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace halvo;

namespace {

ZoneM timelineStep(int64_t output, int64_t delay, int64_t duration, std::optional<int64_t> cmd = 1) {
    ZoneM z;
    z.subNodeId = output;
    z.delay = delay;
    z.duration = duration;
    z.cmd = cmd;
    return z;
}

QString secondsText(int64_t s) { return QString::number(s) + QStringLiteral("s"); }

// The columns of the lane's label band whose colour is near ink.
QPair<int, int> labelInk(QWidget* lane, const QColor& ink) {
    const QImage img = lane->grab().toImage();
    int left = img.width(), right = -1;
    for (int y = 29; y < std::min(img.height(), 44); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor px = img.pixelColor(x, y);
            if (qAbs(px.red() - ink.red()) + qAbs(px.green() - ink.green()) + qAbs(px.blue() - ink.blue()) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    return {left, right};
}

}  // namespace

class TimelinePreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void totalAndOpenSteps() {
        OutputTimelinePreview w(QStringLiteral("timing"));
        w.show();
        w.resize(424, 200);
        QApplication::processEvents();
        w.setData({timelineStep(0, 0, 600), timelineStep(1, 300, 60)}, ModuleVM{}, std::nullopt, secondsText);
        QCOMPARE(w.totalText(), QStringLiteral("600s"));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("timing.total"))->text(), QStringLiteral("600s"));
        // An open step: "∞", and its lane shows its start alone however wide it is.
        w.setData({timelineStep(0, 0, 600), timelineStep(1, 120, 0)}, ModuleVM{}, 18000, secondsText);
        QCOMPARE(w.totalText(), QStringLiteral("∞"));
        QCOMPARE(w.laneLabels(1), QStringList{QStringLiteral("05:02:00")});
        QCOMPARE(w.laneLabels(0), (QStringList{QStringLiteral("05:00:00"), QStringLiteral("05:10:00")}));
    }

    // One finite step fills the lanes' width: the labels split from a bar of 190 pixels.
    void splitAt190_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("189") << 189 << QStringList{QStringLiteral("23:00:00 - +1d 00:00:00")};
        QTest::newRow("190") << 190 << QStringList{QStringLiteral("23:00:00"), QStringLiteral("+1d 00:00:00")};
    }
    void splitAt190() {
        QFETCH(int, bar);
        OutputTimelinePreview w(QStringLiteral("timing"));
        w.show();
        w.setData({timelineStep(0, 0, 3600)}, ModuleVM{}, 82800, secondsText);
        // The card's padding around the lanes.
        w.resize(bar + 2 * Space::m, 200);
        QApplication::processEvents();
        QCOMPARE(w.scrollArea()->viewport()->width(), bar);
        QTEST(w.laneLabels(0), "labels");
    }

    // Where the labels stand: the start at the bar's start, the end at its end, in left to
    // right and right to left.
    void labelSides_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("fa") << QStringLiteral("fa");
    }
    void labelSides() {
        QFETCH(QString, lang);
        const auto mode = test::shotModeScope(false, lang);
        const bool rtl = lang == QLatin1String("fa");
        QWidget host;
        host.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto* w = new OutputTimelinePreview(QStringLiteral("timing"), &host);
        host.resize(424, 200);
        w->resize(424, 200);
        host.show();
        w->setData({timelineStep(0, 0, 600)}, ModuleVM{}, 18000, secondsText);
        QApplication::processEvents();
        QCOMPARE(w->laneLabels(0).size(), 2);
        QWidget* lane = w->findChild<QWidget*>(QStringLiteral("schedule-output-timeline-lane-0"));
        QVERIFY(lane);
        const int mid = lane->width() / 2;
        const QPair<int, int> start = labelInk(lane, Theme::colors().onSurfaceVariant);
        const QPair<int, int> end = labelInk(lane, Theme::colors().primary);
        QVERIFY(start.second >= 0 && end.second >= 0);
        if (rtl) {
            QVERIFY2(start.first > mid, "start label not at the bar's start (right)");
            QVERIFY2(end.second < mid, "end label not at the bar's end (left)");
        } else {
            QVERIFY2(start.second < mid, "start label not at the bar's start (left)");
            QVERIFY2(end.first > mid, "end label not at the bar's end (right)");
        }
    }

    void unknownOutputName_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Output 4");
        QTest::newRow("fa") << QStringLiteral("fa") << QStringLiteral("خروجی 4");
    }
    void unknownOutputName() {
        QFETCH(QString, lang);
        const auto mode = test::shotModeScope(false, lang);
        ModuleVM vm;
        vm.douts = shareList<ModuleDOut>({});
        QTEST(scheduleOutputName(vm, 3), "name");
    }

    // One lane per step, named by its output, in the steps' order; a click on a lane asks
    // for that step, and lanes follow when steps go.
    void lanesByName() {
        OutputTimelinePreview w(QStringLiteral("timing"));
        w.show();
        w.resize(424, 300);
        ModuleVM vm;
        ModuleDOut pump;
        pump.id = 4;
        pump.name = QStringLiteral("Pump");
        vm.douts = shareList<ModuleDOut>({pump});
        w.setData({timelineStep(4, 0, 600), timelineStep(7, 600, 60), timelineStep(2, 30, 0)}, vm, std::nullopt,
                  secondsText);
        QApplication::processEvents();
        QList<int> tapped;
        connect(&w, &OutputTimelinePreview::laneTapped, &w, [&tapped](int i) { tapped << i; });
        const QStringList names{QStringLiteral("schedule-output-timeline-lane-4"),
                                QStringLiteral("schedule-output-timeline-lane-7"),
                                QStringLiteral("schedule-output-timeline-lane-2")};
        for (int i = 0; i < names.size(); ++i) {
            QWidget* lane = w.findChild<QWidget*>(names[i]);
            QVERIFY2(lane && lane->isVisible(), qPrintable(names[i]));
            QCOMPARE(lane->y(), 48 * i);
            QTest::mouseClick(lane, Qt::LeftButton, {}, QPoint(5, 20));
        }
        QCOMPARE(tapped, (QList<int>{0, 1, 2}));
        QVERIFY(w.findChild<QWidget*>(names[0])->accessibleName().startsWith(QStringLiteral("Pump, ")));
        QVERIFY(w.findChild<QWidget*>(names[1])->accessibleName().startsWith(QStringLiteral("Output 8, ")));

        w.setData({timelineStep(7, 0, 60)}, vm, std::nullopt, secondsText);
        QApplication::processEvents();
        QVERIFY(!w.findChild<QWidget*>(names[0]));
        QVERIFY(!w.findChild<QWidget*>(names[2]));
        QWidget* only = w.findChild<QWidget*>(names[1]);
        QVERIFY(only);
        QTest::mouseClick(only, Qt::LeftButton, {}, QPoint(5, 20));
        QCOMPARE(tapped.last(), 0);
    }

    // Steps that fit are stretched to the width and no scroll bar stays; a long run scrolls.
    void fitsOrScrolls() {
        OutputTimelinePreview w(QStringLiteral("timing"));
        w.show();
        w.resize(424, 300);
        w.setData({timelineStep(0, 0, 600)}, ModuleVM{}, std::nullopt, secondsText);
        QApplication::processEvents();
        QWidget* lanes = w.findChild<QWidget*>(QStringLiteral("timing.lanes"));
        QCOMPARE(lanes->width(), w.scrollArea()->viewport()->width());
        QVERIFY(!w.scrollArea()->horizontalScrollBar()->isVisible());
        QList<ZoneM> many;
        for (int i = 0; i < 8; ++i) many << timelineStep(i, i * 4000, 60);
        w.setData(many, ModuleVM{}, std::nullopt, secondsText);
        QApplication::processEvents();
        QVERIFY(lanes->width() > w.scrollArea()->viewport()->width());
        QCOMPARE(lanes->height(), 48 * 8);
    }
};

HALVO_TEST(TimelinePreviewTest)
#include "tst_timeline_preview.moc"
