// Pictures of the automatic control list and editor in English and Persian, light and dark,
// narrow and wide: they must draw, show every character and mirror in Persian.
#include "../rules/RulesRig.h"
#include "core/log/LogA.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Puts three stored controls through the automatic control list and its editor and saves three
// pictures for each layout shootNarrowAndWide runs. The JSON becomes AutomaticControlM records on
// one module, the module goes into a RulesRig, and the rig's navigator opens the pages. The list
// is drawn first, then the editor on the first record, then the editor after a save click on a
// nearly empty record.
const char* const kShotControls =
    R"([{"i":1,"n":"Greenhouse heater","e":1,"t":1,"i1":7,"i2":0,"io":5,"oin":1,"s":22,"h":1.5,"st":90},)"
    R"({"i":2,"n":"Dehumidifier","e":0,"t":1,"i1":7,"i2":1,"io":0,"oin":0,"s":60,"h":5,"st":1},)"
    R"({"i":3,"t":2}])";

}  // namespace

class ControlsShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() { addShotRows(); }
    void screens() {
        shootNarrowAndWide([&](QSize size, const QString& end, const QString& lang) {
            RulesRig rig(size);
            ModuleVM m = ruleModule(1, "[]");
            QList<AutomaticControlM> list;
            for (const Json& item : js(kShotControls)) list << AutomaticControlM::fromMap(item);
            m.acs = shareList(list);
            rig.put(m);
            rig.navigator->open(Screen::automaticControls, ScreenArgs::module(QStringLiteral("M1")));
            QCOMPARE(rig.top()->layoutDirection(), lang == u"fa" ? Qt::RightToLeft : Qt::LeftToRight);
            saveShot(rig.window.get(), QStringLiteral("controls_list_%1").arg(end));
            rig.navigator->open(Screen::automaticControlEditor, ScreenArgs::record(QStringLiteral("M1"), list.first()));
            // Lets the event loop run so the page just opened can handle its pending events before
            // it is painted.
            QTest::qWait(0);
            saveShot(rig.window.get(), QStringLiteral("controls_editor_%1").arg(end));
            rig.navigator->backToFirst();
            // This record has just two keys, so the save click below meets an almost empty form
            // and the third picture shows how the page answers it.
            rig.navigator->open(Screen::automaticControlEditor,
                                ScreenArgs::record(QStringLiteral("M1"),
                                                   AutomaticControlM::fromMap(js(R"({"i":9,"t":2})"))));
            qobject_cast<QAbstractButton*>(
                rig.top()->findChild<QWidget*>(QStringLiteral("automaticControlEditorPage.save")))
                ->click();
            QTest::qWait(0);
            saveShot(rig.window.get(), QStringLiteral("controls_editor_errors_%1").arg(end));
            rig.navigator->backToFirst();
        });
    }
};

HALVO_TEST(ControlsShotsTest)
#include "tst_controls_shots.moc"
