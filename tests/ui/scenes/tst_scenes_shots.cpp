// Pictures of the scene, group and sensor pages in English and Persian, light and dark,
// narrow and wide: they must draw and show every character; all but the virtual sensor
// page mirror in Persian.
#include "ScenesRig.h"
#include "core/log/LogA.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Takes pictures of the module pages by feeding three JSON lists to a test window and opening one
// page after another. Each data row sets a theme and language, each of two sizes gets a fresh rig,
// and the shot lambda opens a page, checks its layout direction, saves it and goes back. Filled
// pages come first, because the last picture needs the module replaced by one without these lists.
// Scene 3 has no name and no outputs.
const char* const kShotScenes =
    R"([{"i":1,"n":"Movie night","e":1,"o":[{"i":0,"v":1},{"i":2,"v":0}]},{"i":2,"n":"Away","e":1,"o":[{"i":1,"v":0}]},
        {"i":3,"e":1,"o":[]}])";
// Hall has no items, so the list page shows an empty group beside a filled one.
const char* const kShotGroups =
    R"([{"i":1,"n":"Garden","items":[{"i":0,"t":1},{"i":1,"t":2},{"i":7,"t":3,"i2":1},{"i":2,"t":1}]},{"i":2,"n":"Hall","items":[]}])";
// Sensor 2 leaves its second value unnamed; sensors 5 and 6 differ in nivo "t", where 4 brings up
// the lookup-table section instead of the size fields.
const char* const kShotSensors =
    R"({"mid":"M1","t":"sensors","_c":1,"items":[
        {"i":2,"n":"Bench","p":50,"s":1,"cl":6,"cr":4,"pe":0,"values":[{"n":"Temp","v":21.5,"t":2,"m":1,"lo":10.0,"hi":30.0,"d":0.5,"p":60.0,"j":0.0},{"v":5.0,"t":50,"m":3}]},
        {"i":5,"n":"Tank","t":4,"values":[{"v":1.0,"t":4}],"nivo":{"t":1,"max":1.8,"min":0.3,"vol":1000.0}},
        {"i":6,"n":"Well","t":4,"values":[{"v":1.0,"t":4}],"nivo":{"t":4}}]})";

}  // namespace

class ScenesShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    // Each row leaves its mode applied, so the reset here keeps the last one from outliving this
    // class.
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() { addShotRows(); }
    void screens() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Only "fa" expects right-to-left; any other language expects left-to-right.
        const Qt::LayoutDirection mirrored = lang == u"fa" ? Qt::RightToLeft : Qt::LeftToRight;
        for (const QSize size : {QSize(420, 860), QSize(1100, 760)}) {
            const QString width = size.width() < 600 ? QStringLiteral("narrow") : QStringLiteral("wide");
            ScenesRig rig(size);
            rig.put(scenesModule(kShotScenes, kShotGroups));
            rig.bench.f.data->set(js(kShotSensors), QStringLiteral("M1-sensors"));
            // A failed check returns from this lambda alone, before backToFirst, and the later
            // pages are still tried.
            const auto shot = [&](Screen screen, ScreenArgs args, const QString& name, Qt::LayoutDirection dir) {
                rig.navigator->open(screen, std::move(args));
                QVERIFY(rig.top());
                QCOMPARE(rig.top()->layoutDirection(), dir);
                saveShot(rig.window.get(), QStringLiteral("%1_%2_%3").arg(name, tag, width));
                rig.navigator->backToFirst();
            };
            shot(Screen::scenes, ScreenArgs::module(QStringLiteral("M1")), QStringLiteral("scenes_list"), mirrored);
            // front() needs a non-empty list, so this must run while the module still holds the
            // scenes put above; it opens "Movie night".
            shot(Screen::sceneEditor,
                 ScreenArgs::record(QStringLiteral("M1"), rig.modules->find(QStringLiteral("M1"))->sceneList().front()),
                 QStringLiteral("scenes_editor"), mirrored);
            shot(Screen::groups, ScreenArgs::module(QStringLiteral("M1")), QStringLiteral("groups_list"), mirrored);
            shot(Screen::groupEditor,
                 ScreenArgs::record(QStringLiteral("M1"), rig.modules->find(QStringLiteral("M1"))->groupList().front()),
                 QStringLiteral("groups_editor"), mirrored);
            shot(Screen::virtualSensorSettings, ScreenArgs::item(QStringLiteral("M1"), 2), QStringLiteral("virtual_sensor"),
                 Qt::LeftToRight);
            shot(Screen::waterLevelSettings, ScreenArgs::item(QStringLiteral("M1"), 5), QStringLiteral("water_level"),
                 mirrored);
            shot(Screen::waterLevelSettings, ScreenArgs::item(QStringLiteral("M1"), 6), QStringLiteral("water_level_table"),
                 mirrored);
            // Replaces the filled module in the same rig, so the scene list is drawn with nothing
            // in it.
            rig.put(scenesModule());
            shot(Screen::scenes, ScreenArgs::module(QStringLiteral("M1")), QStringLiteral("scenes_empty"), mirrored);
        }
    }
};

HALVO_TEST(ScenesShotsTest)
#include "tst_scenes_shots.moc"
