// The schedule list by object name: cards and limits, the empty block, the switch sending
// the whole record, run and delete behind their questions, and the clock reads it makes.
#include "ScheduleRig.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/kit/LazyRowList.h"
#include "ui/schedule/SchedHomeV.h"
#include "ui/schedule/ScheduleCard.h"
#include "ui/schedule/ScheduleClockStrip.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono;

namespace {

const char* const kTwo = R"([{"n":"Lawn","i":1,"e":true,"wd":127,"ss":[360],"t":1,"zones":[{"sid":0,"dur":600,"del":0}]},
                             {"n":"Hedge","i":2,"e":false,"t":2,"fe":1700000000,"per":86400,"zones":[]}])";

SchedHomeV* openList(ScheduleRig& rig) {
    rig.navigator->open(Screen::schedules, ScreenArgs::module(QStringLiteral("M1")));
    return qobject_cast<SchedHomeV*>(rig.top());
}

QWidget* answerQuestion(ScheduleRig& rig, bool yes) {
    QWidget* dlg = rig.overlay(QStringLiteral("dConfirmation"));
    if (!dlg) return nullptr;
    dlg->findChild<QPushButton*>(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"))->click();
    return dlg;
}

}  // namespace

class SchedHomeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsAndLimits_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("schedules");
        QTest::addColumn<bool>("newEnabled");
        QTest::addColumn<bool>("empty");
        QTest::newRow("current, five") << 1 << R"([{"i":1},{"i":2},{"i":3},{"i":4},{"i":5}])" << true << false;
        QTest::newRow("current, six") << 1 << R"([{"i":1},{"i":2},{"i":3},{"i":4},{"i":5},{"i":6}])" << false
                                      << false;
        QTest::newRow("older, four") << 0 << R"([{"id":0},{"id":1},{"id":2},{"id":3}])" << true << false;
        QTest::newRow("older, five") << 0 << R"([{"id":0},{"id":1},{"id":2},{"id":3},{"id":4}])" << false << false;
        QTest::newRow("none") << 1 << "[]" << true << true;
    }
    void cardsAndLimits() {
        QFETCH(int, generation);
        QFETCH(QString, schedules);
        QFETCH(bool, newEnabled);
        QFETCH(bool, empty);
        ScheduleRig rig;
        rig.put(scheduleModule(generation, schedules.toUtf8().constData(), rig.clock.now()));
        SchedHomeV* page = openList(rig);
        QVERIFY(page);
        QCOMPARE(rig.named<QPushButton>(QStringLiteral("schedulesPage.new"))->isEnabled(), newEnabled);
        QCOMPARE(rig.named(QStringLiteral("schedulesPage.empty"))->isVisible(), empty);
        // One row per schedule; only those near the view are made, the last one when shown.
        const int count = int(js(schedules.toUtf8().constData()).size());
        auto* column = page->findChild<LazyRowList*>();
        QVERIFY(column);
        QCOMPARE(column->rowCount(), count);
        if (count > 0) {
            QWidget* last = column->showRow(count - 1);
            QVERIFY(last && (qobject_cast<ScheduleCard*>(last) || last->findChild<ScheduleCard*>()));
        }
        QVERIFY(!rig.named(QStringLiteral("schedulesPage.clockStrip"))->isVisible());  // clock in order
    }

    // A schedule that arrives with a rebuilt list (as after a save, from the store) is a
    // card whose switch is usable at once, in the turn the list changed.
    void arrivingScheduleUsableAtOnce() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openList(rig);
        QTRY_VERIFY(rig.named(QStringLiteral("schedulesPage.empty"))->isVisible());
        const ModuleVM saved = scheduleModule(1, R"([{"n":"Lawn","i":1,"e":true,"t":1,"zones":[]}])", rig.clock.now());
        // Published the way a rebuild lands, without a turn of the event loop before the check.
        QVERIFY(rig.modules->publish(rig.modules->nextSequence(),
                                     std::make_shared<const std::vector<ModuleVM>>(std::vector<ModuleVM>{saved}),
                                     QStringList{QStringLiteral("M1")}));
        auto* sw = rig.named<QAbstractButton>(QStringLiteral("schedulesPage.card.M1:1.switch"));
        QVERIFY(sw);
        QVERIFY(sw->isVisible());
        QVERIFY(sw->isEnabled());
        QVERIFY(!rig.named(QStringLiteral("schedulesPage.empty"))->isVisible());
    }

    void cardTexts() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, kTwo, rig.clock.now()));
        openList(rig);
        const QString card = QStringLiteral("schedulesPage.card.M1:1");
        QCOMPARE(rig.named<QLabel>(card + QStringLiteral(".title"))->text(), QStringLiteral("Lawn"));
        QCOMPARE(rig.named<QLabel>(card + QStringLiteral(".summary"))->text(),
                 QStringLiteral("Sa Su Mo Tu We Th Fr · 06:00"));
        QVERIFY(rig.named<QLabel>(card + QStringLiteral(".nextRun"))->text().startsWith(QStringLiteral("Next run: ")));
        QCOMPARE(rig.named<QLabel>(card + QStringLiteral(".chip0"))->text(), QStringLiteral("1 Output"));
        QCOMPARE(rig.named<QLabel>(QStringLiteral("schedulesPage.card.M1:2.nextRun"))->text(), QStringLiteral("Paused"));
    }

    // At phone width, in a language whose texts run long, the next-run line and the hint under
    // it wrap inside the card: each is as tall as its text needs at its width, and the card
    // holds them (the walk saw the next run's time drawn over the hint in Persian).
    void cardTextsWrapAtPhoneWidth_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("fa") << QStringLiteral("fa");
        QTest::newRow("de") << QStringLiteral("de");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void cardTextsWrapAtPhoneWidth() {
        QFETCH(QString, language);
        applyShotMode(true, language);
        {
            ScheduleRig rig({410, 720});
            ModuleVM m = scheduleModule(1, kTwo, rig.clock.now());
            m.tz_off = 0;  // the device in another zone than the computer: the hint shows
            rig.put(m);
            openList(rig);
            const QString card = QStringLiteral("schedulesPage.card.M1:1");
            auto* box = rig.named<QWidget>(card);
            QVERIFY(box);
            for (const QString& part : {QStringLiteral(".nextRun"), QStringLiteral(".hint")}) {
                auto* l = rig.named<QLabel>(card + part);
                QVERIFY(l);
                if (!l->isVisible() || l->text().isEmpty()) continue;
                QTRY_VERIFY2(l->height() >= l->heightForWidth(l->width()),
                             qPrintable(QStringLiteral("%1: %2 px tall, needs %3 at %4 px: %5")
                                            .arg(part)
                                            .arg(l->height())
                                            .arg(l->heightForWidth(l->width()))
                                            .arg(l->width())
                                            .arg(l->text())));
                const QRect inCard(l->mapTo(box, QPoint(0, 0)), l->size());
                QVERIFY2(box->rect().contains(inCard), qPrintable(part));
            }
        }
        resetShotMode();
    }

    // A schedule that arrives between two minute ticks is judged at the time it arrives: a
    // periodic one whose first run passed a moment ago runs next one period later, as the
    // editor says, not "in 20 seconds" as seen from the last tick.
    void arrivingScheduleJudgedNow() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openList(rig);
        const int64_t opened = ts::toEpochMicros(rig.clock.now()) / 1000000;
        rig.clock.advance(seconds(30));
        const QString periodic = QStringLiteral(R"([{"n":"Hedge","i":2,"e":true,"t":2,"fe":%1,"per":172800,"zones":[]}])")
                                     .arg(opened + 20);
        rig.put(scheduleModule(1, periodic.toUtf8().constData(), rig.clock.now()));
        QLabel* countdown = nullptr;
        QTRY_VERIFY((countdown = rig.named<QLabel>(QStringLiteral("schedulesPage.card.M1:2.countdown"))));
        QVERIFY2(countdown->text().contains(QStringLiteral("day")), qPrintable(countdown->text()));
    }

    // Switching off sends the whole stored record with "e": false; the stored list changes
    // only once the module's answer passes.
    void switchSendsWholeRecord_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("passing answer") << kSchedOk << true;
        QTest::newRow("error answer") << R"({"error":{"code":5,"message":"busy"}})" << false;
        QTest::newRow("no answer") << "" << false;
    }
    void switchSendsWholeRecord() {
        QFETCH(QString, reply);
        QFETCH(bool, stored);
        ScheduleRig rig;
        rig.bench.f.data->set(js(R"({"t":"scheds","_v":1,"_c":3,"mid":"M1","items":[{"n":"Lawn","i":1,"e":true}]})"),
                              QStringLiteral("M1-scheds"));
        rig.put(scheduleModule(1, kTwo, rig.clock.now()));
        openList(rig);
        const QString before = rig.storedScheds();
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = milliseconds(1000);
        rig.bench.replyWith(reply);
        rig.click(QStringLiteral("schedulesPage.card.M1:1.switch"));
        QTRY_VERIFY(rig.named<ScheduleCard>(QStringLiteral("schedulesPage.card.M1:1"))->isBusy());
        QTRY_COMPARE(rig.methods().count(QStringLiteral("sched.upsert")), 1);
        const Json params = rig.bench.f.requests.calls.back().request.at("params");
        QCOMPARE(dumpJsonQ(params), QStringLiteral(R"({"n":"Lawn","i":1,"e":false,"wd":127,"ss":[360],"t":1,)"
                                                   R"("zones":[{"sid":0,"dur":600,"del":0}]})"));
        // A second flip while the first is out sends nothing.
        rig.named<ScheduleCard>(QStringLiteral("schedulesPage.card.M1:1"))->flipSwitch();
        QCOMPARE(rig.storedScheds(), before);
        rig.clock.advance(milliseconds(1000));
        QTRY_VERIFY(!rig.named<ScheduleCard>(QStringLiteral("schedulesPage.card.M1:1"))->isBusy());
        QCOMPARE(rig.methods().count(QStringLiteral("sched.upsert")), 1);
        QCOMPARE(rig.storedScheds() != before, stored);
        if (stored)
            QVERIFY(rig.storedScheds().contains(QStringLiteral(R"("e":false)")));
        else
            QCOMPARE(rig.ui.errors.size(), 1);
        // The switch shows the stored state until the list is rebuilt from the store.
        QVERIFY(rig.named<QAbstractButton>(QStringLiteral("schedulesPage.card.M1:1.switch"))->isChecked());
    }

    void runAndDeleteAskFirst_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("sent");
        QTest::newRow("run, confirmed") << "runOnce" << true << R"({"i":2})";
        QTest::newRow("run, declined") << "runOnce" << false << "";
        QTest::newRow("delete, confirmed") << "delete" << true << R"({"i":2})";
        QTest::newRow("delete, declined") << "delete" << false << "";
    }
    void runAndDeleteAskFirst() {
        QFETCH(QString, action);
        QFETCH(bool, yes);
        QFETCH(QString, sent);
        ScheduleRig rig;
        rig.put(scheduleModule(1, kTwo, rig.clock.now()));
        openList(rig);
        auto* card = rig.named<ScheduleCard>(QStringLiteral("schedulesPage.card.M1:2"));
        card->openMenu();
        QMenu* menu = rig.named<QMenu>(QStringLiteral("schedulesPage.card.M1:2.menuPopup"));
        QVERIFY(menu);
        menu->findChild<QAction*>(action)->trigger();
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(answerQuestion(rig, yes));
        const QString method = action == u"runOnce" ? QStringLiteral("sched.run") : QStringLiteral("sched.del_by_id");
        if (sent.isEmpty()) {
            QTest::qWait(20);
            QCOMPARE(rig.methods().count(method), 0);
            return;
        }
        QTRY_COMPARE(rig.methods().count(method), 1);
        QCOMPARE(dumpJsonQ(rig.bench.f.requests.calls.back().request.at("params")), sent);
        QTRY_COMPARE(rig.ui.toasts.size(), 1);
        QCOMPARE(rig.ui.toasts.first(), action == u"runOnce" ? QStringLiteral("Executed") : QStringLiteral("Deleted"));
    }

    // Never a state yet: the first frame reads it; the minute tick within 120 s does not,
    // and a read in flight is never doubled.
    void clockReadsSpacedAndSingle() {
        ScheduleRig rig;
        ModuleVM m = scheduleModule(1, kTwo, rig.clock.now());
        m.uat.reset();
        rig.put(m);
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = milliseconds(500);
        SchedHomeV* page = openList(rig);
        QTRY_COMPARE(rig.methods().count(QStringLiteral("status.get")), 1);
        QVERIFY(page->isClockRefreshInFlight());
        page->refreshClock(true);  // "Check again" while in flight
        QCOMPARE(rig.methods().count(QStringLiteral("status.get")), 1);
        rig.clock.advance(milliseconds(500));
        QTRY_VERIFY(!page->isClockRefreshInFlight());
        rig.clock.advance(seconds(60));  // the minute tick, 60.5 s after the first read
        QCOMPARE(rig.methods().count(QStringLiteral("status.get")), 1);
        rig.clock.advance(seconds(60));  // 120.5 s
        QTRY_COMPARE(rig.methods().count(QStringLiteral("status.get")), 2);
        const SendOptions& o = rig.bench.f.requests.calls.back().options;
        QVERIFY(!o.promptConnectionErrors && !o.promptDeviceErrors);
        QVERIFY(rig.ui.errors.isEmpty() && rig.ui.infos.isEmpty());
    }

    // A clock read 479 s old waits; from 480 s the next tick reads it.
    void oldReadingIsRead() {
        ScheduleRig rig;
        ModuleVM m = scheduleModule(1, kTwo, rig.clock.now());
        m.uat = rig.clock.now() - seconds(479 - 60);
        m.time = duration_cast<seconds>(m.uat->time_since_epoch()).count();
        rig.put(m);
        openList(rig);
        QTest::qWait(10);
        QCOMPARE(rig.methods().count(QStringLiteral("status.get")), 0);
        rig.clock.advance(seconds(60));  // 479 s
        QTest::qWait(10);
        QCOMPARE(rig.methods().count(QStringLiteral("status.get")), 0);
        rig.clock.advance(seconds(1));
        rig.clock.advance(seconds(59));  // next tick at 539 s
        QTRY_COMPARE(rig.methods().count(QStringLiteral("status.get")), 1);
    }

    // Reachable only through the cloud: "Check again" is there, "Sync clock" is not; an
    // unset clock without a local link asks for the same Wi-Fi and sends nothing.
    void stripActionsByLink() {
        ScheduleRig rig;
        ModuleVM m = scheduleModule(1, "[]", rig.clock.now(), false);
        m.time = 0;
        m.network = NetworkConnection_t::Local_Remote;  // reachable through the cloud
        rig.put(m);
        openList(rig);
        auto* strip = rig.named<ScheduleClockStrip>(QStringLiteral("schedulesPage.clockStrip"));
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->content()->title, QStringLiteral("Device time is not set"));
        QVERIFY(!rig.named(QStringLiteral("schedulesPage.clockStrip.sync"))->isVisible());
        QVERIFY(rig.named(QStringLiteral("schedulesPage.empty"))->isVisible());
    }

    void syncClockSetsOnlyOnPassingAnswer_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("info");
        QTest::newRow("passing") << kSchedOk << "Device clock updated" << "";
        QTest::newRow("refused") << R"({"success":false})" << "" << "Failed to set time";
    }
    void syncClockSetsOnlyOnPassingAnswer() {
        QFETCH(QString, reply);
        QFETCH(QString, toast);
        QFETCH(QString, info);
        ScheduleRig rig;
        ModuleVM m = scheduleModule(1, "[]", rig.clock.now());
        m.time = 0;
        rig.put(m);
        openList(rig);
        rig.bench.replyWith(reply);
        rig.click(QStringLiteral("schedulesPage.clockStrip.sync"));
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(answerQuestion(rig, true));
        QTRY_COMPARE(rig.methods().count(QStringLiteral("time.set")), 1);
        const auto& call = rig.bench.f.requests.calls.back();
        QVERIFY(call.method() == u"time.set" || call.method() == u"status.get");
        for (const auto& c : rig.bench.f.requests.calls)
            if (c.method() == u"time.set") {
                QVERIFY(c.options.allowLocal && !c.options.allowCloud);
                QCOMPARE(c.request.at("params").at("unixtime").get<int64_t>(),
                         duration_cast<seconds>(rig.clock.now().time_since_epoch()).count());
            }
        QTRY_COMPARE(rig.ui.toasts.join(u'|') + rig.ui.infos.join(u'|'), toast + info);
    }
};

HALVO_TEST(SchedHomeTest)
#include "tst_sched_home.moc"
