// Pictures of the schedule list, the editor (weekly and periodic) and the zone editor in
// English and Persian, light and dark, narrow and wide: they must draw, show every
// character and mirror in Persian.
#include "ScheduleRig.h"
#include "core/log/LogA.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono;

namespace {

// Draws the schedule screens with fixed sample data and saves a picture of each. For every row and
// window size a fresh ScheduleRig opens the list, the editors and the zone editor of one module,
// then the list of a second module without schedules. The order matters: each picture shows the
// screen the navigator opened last. Besides the pictures, the layout direction and the height of
// the countdown texts are checked.
const char* const kShotSchedules =
    R"([{"n":"Lawn","i":1,"e":true,"wd":85,"ss":[360,1080],"t":1,"esa":true,"sa":80,
         "zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":900,"del":300,"cmd":1}]},
        {"n":"Greenhouse mist","i":2,"e":true,"t":2,"fe":1704067200,"per":5400,"ss":[360,720,1080],"es":[420,780,1140],
         "zones":[{"sid":2,"dur":0,"del":0,"cmd":0}]},
        {"n":"Holiday","i":3,"e":false,"t":1,"wd":0,"zones":[]}])";

}  // namespace

class ScheduleShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    // The shot mode outlives a single row, so it is reset once here after the last one.
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() { addShotRows(); }
    void screens() {
        shootNarrowAndWide([&](QSize size, const QString& end, const QString& lang) {
            ScheduleRig rig(size);
            // Takes the rig's clock, so the module and the screens agree on the current time.
            ModuleVM m = scheduleModule(1, kShotSchedules, rig.clock.now());
            m.tz_off = 16200;  // another zone than this computer's: the strip shows
            rig.put(m);
            rig.navigator->open(Screen::schedules, ScreenArgs::module(QStringLiteral("M1")));
            QCOMPARE(rig.top()->layoutDirection(), lang == u"fa" ? Qt::RightToLeft : Qt::LeftToRight);
            saveShot(rig.window.get(), QStringLiteral("schedules_list_%1").arg(end));
            // A countdown wraps at most once beside its next-run line.
            int countdowns = 0;
            // Finds the labels by the end of their object name, so renaming them would leave
            // nothing to measure. The count after the loop turns that into a failure.
            for (const QLabel* c : rig.window->findChildren<QLabel*>()) {
                if (!c->objectName().endsWith(u".countdown") || !c->isVisible()) continue;
                ++countdowns;
                // Two lines plus 2 px of slack: with a line spacing of 20 px, up to 42 px pass and
                // a third line fails.
                QVERIFY2(c->height() <= 2 * c->fontMetrics().lineSpacing() + 2,
                         qPrintable(QStringLiteral("%1 px for \"%2\"").arg(c->height()).arg(c->text())));
            }
            QVERIFY(countdowns > 0);

            for (const ScheduleM& s : m.schedList()) {
                // Schedules 1 and 2 already cover the weekly and the periodic editor. A third
                // picture would also take the file name of the first, as both are weekly.
                if (s.id == 3) continue;
                rig.navigator->open(Screen::scheduleEditor, ScreenArgs::record(QStringLiteral("M1"), s));
                saveShot(rig.window.get(), QStringLiteral("schedules_editor_%1_%2")
                                               .arg(s.type == SchedIntervalType::Weekly ? QStringLiteral("weekly")
                                                                                        : QStringLiteral("periodic"),
                                                    end));
                // Returns to the list, so the next editor does not open on top of this one.
                rig.navigator->back();
            }
            ScreenArgs zone = ScreenArgs::record(QStringLiteral("M1"), ZoneM{0, 600, 90, 0});
            zone.text = QStringLiteral("Pump");
            rig.navigator->open(Screen::scheduleOutputEditor, zone);
            saveShot(rig.window.get(), QStringLiteral("schedules_zone_%1").arg(end));

            ModuleVM empty = scheduleModule(1, "[]", rig.clock.now());
            // Another id keeps this module apart from M1, which stays in the rig.
            empty.mid = QStringLiteral("M2");
            empty.time = 0;
            rig.put(empty);
            // Leaves the screens of M1 before the empty list is opened.
            rig.navigator->backToFirst();
            rig.navigator->open(Screen::schedules, ScreenArgs::module(QStringLiteral("M2")));
            saveShot(rig.window.get(), QStringLiteral("schedules_empty_%1").arg(end));
        });
    }
};

HALVO_TEST(ScheduleShotsTest)
#include "tst_schedule_shots.moc"
