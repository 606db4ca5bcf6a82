// The scene list and the scene editor by object name: free ids, the order of a scene's
// outputs, what a save sends and stores, one request for two quick saves, a failure that
// keeps the editor and its changes, and the list's run, delete and new-scene paths.
#include "ScenesRig.h"
#include "net/rpc/ReplyError.h"
#include "support/TestRegistry.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/CScaffold.h"
#include "ui/module/scenes/SceneEditV.h"
#include "ui/module/scenes/SceneRules.h"
#include "ui/module/scenes/SceneTile.h"
#include "ui/module/scenes/ScenesV.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

struct SceneEditorRun {
    std::shared_ptr<std::optional<SceneM>> result = std::make_shared<std::optional<SceneM>>();
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

QCoro::Task<> awaitSceneEditor(Navigator* nav, ScreenArgs args, SceneEditorRun run) {
    *run.result = co_await nav->openForResult<SceneM>(Screen::sceneEditor, std::move(args));
    *run.done = true;
}

SceneEditorRun openSceneEditor(ScenesRig& rig, const char* scene) {
    SceneEditorRun run;
    QCoro::connect(awaitSceneEditor(rig.navigator, ScreenArgs::record(QStringLiteral("M1"), SceneM::fromMap(js(scene))),
                                    run),
                   rig.window.get(), [] {});
    return run;
}

SceneEditV* sceneEditor(ScenesRig& rig) { return qobject_cast<SceneEditV*>(rig.top()); }

QList<int64_t> idRange(int64_t from, int64_t to) {
    QList<int64_t> ids;
    for (int64_t i = from; i <= to; ++i) ids << i;
    return ids;
}

QString sceneJsonList(int64_t from, int64_t to) {
    QStringList items;
    for (int64_t i = from; i <= to; ++i) items << QStringLiteral(R"({"i":%1,"n":"S%1","e":1,"o":[]})").arg(i);
    return u'[' + items.join(u',') + u']';
}

}  // namespace

class ScenesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstFreeId_data() {
        QTest::addColumn<QList<int64_t>>("taken");
        QTest::addColumn<int64_t>("expected");  // -1: none
        QTest::newRow("gap") << QList<int64_t>{1, 2, 4} << int64_t(3);
        QTest::newRow("none taken") << QList<int64_t>{} << int64_t(1);
        QTest::newRow("1 to 99 taken") << idRange(1, 99) << int64_t(100);
        QTest::newRow("1 to 100 taken: refused") << idRange(1, 100) << int64_t(-1);
        QTest::newRow("only 1 free") << idRange(2, 100) << int64_t(1);
        QTest::newRow("ids above 100 do not count") << QList<int64_t>{1, 150} << int64_t(2);
    }
    void firstFreeId() {
        QFETCH(QList<int64_t>, taken);
        QFETCH(int64_t, expected);
        QCOMPARE(scenes::firstFreeId(taken).value_or(-1), expected);
    }

    // Entries stay ordered by output id whatever order they are added in.
    void outputsKeepTheirIdOrder() {
        SceneM scene = SceneM::fromMap(js(R"({"i":1,"o":[{"i":3,"t":1,"v":1}]})"));
        scenes::addSceneOutput(scene, 5, 1);
        scenes::addSceneOutput(scene, 2, 0);
        QCOMPARE(dumpJsonQ(scene.toMap()),
                 QStringLiteral(R"({"i":1,"e":null,"o":[{"i":2,"v":0},{"i":3,"t":1,"v":1},{"i":5,"v":1}]})"));
    }

    // A new scene: outputs picked from the visible ones not yet in it (hidden output 3 is
    // never offered), a name from the dialog, then one "scenes.upsert" with the exact body;
    // the stored list gets the scene and the editor closes with it.
    void newSceneIsBuiltAndSaved() {
        ScenesRig rig;
        rig.put(scenesModule());
        rig.bench.f.data->set(js(R"({"mid":"M1","t":"scenes","_c":1,"items":[]})"), QStringLiteral("M1-scenes"));
        SceneEditorRun run = openSceneEditor(rig, R"({"i":1})");
        QVERIFY(sceneEditor(rig));
        QCOMPARE(rig.navigator->top()->findChild<CAppBar2*>()->title(), QStringLiteral("New Scene"));
        QVERIFY(rig.named(QStringLiteral("sceneEditorPage.noOutputs")));

        rig.click(QStringLiteral("sceneEditorPage.addOutput"));
        QTRY_VERIFY(rig.overlay(QStringLiteral("dPicker")));
        QCOMPARE(rig.pickerRows(), (QStringList{QStringLiteral("Pump"), QStringLiteral("Output 2"), QStringLiteral("Output 3")}));
        rig.pick(2);   // output 2
        rig.pick(0);   // On
        QTRY_VERIFY(rig.named(QStringLiteral("sceneEditorPage.output.2")));
        rig.click(QStringLiteral("sceneEditorPage.addOutput"));
        QTRY_VERIFY(rig.overlay(QStringLiteral("dPicker")));
        QCOMPARE(rig.pickerRows(), (QStringList{QStringLiteral("Pump"), QStringLiteral("Output 2")}));
        rig.pick(0);   // output 0
        rig.pick(1);   // Off
        QTRY_VERIFY(rig.named(QStringLiteral("sceneEditorPage.output.0")));
        QCOMPARE(rig.named<QLabel>(QStringLiteral("sceneEditorPage.output.0.state"))->text(), QStringLiteral("Off"));

        // Save as it stands: no name, so no "n" and "e" null.
        rig.click(QStringLiteral("sceneEditorPage.save"));
        QTRY_VERIFY(*run.done);
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("scenes.upsert")});
        QCOMPARE(rig.lastSent(),
                 QStringLiteral(R"({"method":"scenes.upsert","params":{"i":1,"e":null,"o":[{"i":0,"v":0},{"i":2,"v":1}]}})"));
        QVERIFY(run.result->has_value());
        QCOMPARE(rig.stored(QStringLiteral("M1-scenes")), QStringLiteral(R"([{"i":1,"e":null,"o":[{"i":0,"v":0},{"i":2,"v":1}]}])"));
        QCOMPARE(rig.topName(), QStringLiteral("firstPage"));
    }

    // A module that cannot be reached: the editor says so under its app bar and Save waits
    // for the link; the edits stay, and Save is back with the link.
    void editorWaitsForTheLink() {
        StaticHomeLinks links;
        ScenesRig rig;
        rig.ctx.links = &links;
        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        rig.put(scenesModule(R"([{"i":4,"n":"Old","e":1,"o":[]}])"));
        openSceneEditor(rig, R"({"i":4,"n":"Old","e":1,"o":[]})");
        SceneEditV* page = sceneEditor(rig);
        QVERIFY(page);
        auto* line = page->findChild<QLabel*>(QStringLiteral("sceneEditorPage.moduleLink"));
        QVERIFY(line && !line->isVisibleTo(page));
        auto* save = rig.named<QAbstractButton>(QStringLiteral("sceneEditorPage.save"));
        QVERIFY(save->isEnabled());

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::unavailable);
        QVERIFY(line->isVisibleTo(page));
        QVERIFY(!save->isEnabled());
        QTest::keyClick(save, Qt::Key_Return);  // nothing is sent
        QCOMPARE(rig.top(), page);

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        QVERIFY(!line->isVisibleTo(page));
        QVERIFY(save->isEnabled());
    }

    // Renaming: an empty answer keeps the name; the title follows the name.
    void renameSetsTheTitle() {
        ScenesRig rig;
        rig.put(scenesModule(R"([{"i":4,"n":"Old","e":1,"o":[]}])"));
        openSceneEditor(rig, R"({"i":4,"n":"Old","e":1,"o":[]})");
        QVERIFY(sceneEditor(rig));
        // Save answers untouched too.
        QVERIFY(rig.named<QAbstractButton>(QStringLiteral("sceneEditorPage.save"))->isEnabled());
        QTest::keyClick(rig.named(QStringLiteral("sceneEditorPage.name")), Qt::Key_Return);
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("nameField"));
        field->clear();
        QTest::keyClicks(field, QStringLiteral("Movie night"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(rig.navigator->top()->findChild<CAppBar2*>()->title(), QStringLiteral("Movie night"));
        QCOMPARE(sceneEditor(rig)->copy().name, std::optional<QString>(QStringLiteral("Movie night")));
        QVERIFY(rig.named<QAbstractButton>(QStringLiteral("sceneEditorPage.save"))->isEnabled());

        // An empty answer keeps the name; blanks become it.
        for (const QString& typed : {QString(), QStringLiteral("   ")}) {
            QTest::keyClick(rig.named(QStringLiteral("sceneEditorPage.name")), Qt::Key_Return);
            QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
            field = dlg->findChild<QLineEdit*>(QStringLiteral("nameField"));
            field->clear();
            QTest::keyClicks(field, typed);
            const QPointer<QWidget> closing = dlg;
            QTest::mouseClick(dlg->findChild<QAbstractButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
            QTRY_VERIFY(closing.isNull());  // the answer arrives a turn after the dialog closes
        }
        QCOMPARE(sceneEditor(rig)->copy().name, std::optional<QString>(QStringLiteral("   ")));
    }

    // An entry for an output the module no longer has shows no row and is saved unchanged;
    // with every visible output in the scene, "Add Output" only says so.
    void unknownEntriesStayAndFullScenesSaySo() {
        ScenesRig rig;
        const char* scene = R"({"i":2,"n":"All","e":1,"o":[{"i":0,"v":1},{"i":1,"v":1},{"i":2,"v":0},{"i":9,"t":1,"v":1}]})";
        rig.put(scenesModule((QByteArray("[") + scene + "]").constData()));
        openSceneEditor(rig, scene);
        QVERIFY(sceneEditor(rig));
        QVERIFY(!rig.named(QStringLiteral("sceneEditorPage.output.9")));
        rig.click(QStringLiteral("sceneEditorPage.addOutput"));
        QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("No more outputs available")});
        QVERIFY(!rig.overlay(QStringLiteral("dPicker")));
        rig.click(QStringLiteral("sceneEditorPage.output.1.remove"));
        QTRY_VERIFY(!rig.named(QStringLiteral("sceneEditorPage.output.1")));
        rig.click(QStringLiteral("sceneEditorPage.save"));
        QTRY_COMPARE(rig.methods().size(), 1);
        QCOMPARE(rig.lastSent(),
                 QStringLiteral(R"({"method":"scenes.upsert","params":{"i":2,"n":"All","e":1,"o":[{"i":0,"v":1},{"i":2,"v":0},{"i":9,"t":1,"v":1}]}})"));
    }

    // Two quick saves send one request; a failing reply keeps the editor, its changes and
    // the failure text, stores nothing, and the next save goes out again.
    void doubleSaveAndFailure() {
        ScenesRig rig;
        rig.put(scenesModule(R"([{"i":4,"n":"Old","e":1,"o":[]}])"));
        rig.bench.f.data->set(js(R"({"mid":"M1","t":"scenes","_c":1,"items":[{"i":4,"n":"Old","e":1,"o":[]}]})"),
                              QStringLiteral("M1-scenes"));
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = std::chrono::seconds(1);
        rig.bench.replyWith(QStringLiteral(R"({"error":{"code":500,"message":"busy"}})"));
        SceneEditorRun run = openSceneEditor(rig, R"({"i":4,"n":"Old","e":1,"o":[]})");
        QVERIFY(sceneEditor(rig));
        sceneEditor(rig)->removeOutput(42);  // nothing to remove: still unchanged
        rig.click(QStringLiteral("sceneEditorPage.addOutput"));
        rig.pick(1);
        rig.pick(0);
        QTRY_VERIFY(rig.named(QStringLiteral("sceneEditorPage.output.1")));
        rig.click(QStringLiteral("sceneEditorPage.save"));
        sceneEditor(rig)->save();
        QTest::keyClick(sceneEditor(rig), Qt::Key_Return);
        QCOMPARE(rig.methods().size(), 1);
        rig.clock.advance(std::chrono::seconds(1));
        QTRY_VERIFY(!sceneEditor(rig)->isSaving());
        QVERIFY(!*run.done);
        QVERIFY(!sceneEditor(rig)->failureText().isEmpty());
        QCOMPARE(sceneEditor(rig)->copy().outputs.size(), 1);
        QVERIFY(rig.named(QStringLiteral("sceneEditorPage.output.1")));
        QCOMPARE(rig.stored(QStringLiteral("M1-scenes")), QStringLiteral(R"([{"i":4,"n":"Old","e":1,"o":[]}])"));
        rig.bench.f.requests.hold = std::chrono::milliseconds(0);
        rig.bench.replyWith(QString::fromLatin1(kScenesOk));
        rig.click(QStringLiteral("sceneEditorPage.save"));
        QTRY_VERIFY(*run.done);
        QCOMPARE(rig.methods().size(), 2);
        QCOMPARE(rig.stored(QStringLiteral("M1-scenes")), QStringLiteral(R"([{"i":4,"n":"Old","e":1,"o":[{"i":1,"v":1}]}])"));
    }

    // The list: cards in the module's order; Enter runs, Delete asks and deletes, the menu
    // key opens Settings and Delete; outcomes are shown.
    void listRunsAndDeletes() {
        ScenesRig rig;
        rig.put(scenesModule(R"([{"i":5,"n":"Late","e":1,"o":[]},{"i":2,"n":"Early","e":1,"o":[]}])"));
        rig.navigator->open(Screen::scenes, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<ScenesV*>(rig.top());
        QVERIFY(page);
        QVERIFY(page->tile(5) && page->tile(2));
        QList<SceneTile*> tiles = page->findChildren<SceneTile*>();
        QCOMPARE(tiles.size(), 2);
        QVERIFY(page->tile(5)->y() == page->tile(2)->y());
        QVERIFY((page->tile(5)->x() < page->tile(2)->x()) == (page->layoutDirection() == Qt::LeftToRight));

        page->tile(2)->setFocus();
        QTest::keyClick(page->tile(2), Qt::Key_Return);
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Executed")});
        QCOMPARE(rig.lastSent(), QStringLiteral(R"({"method":"scenes.run","params":{"i":2}})"));

        rig.bench.replyWith(QString());  // no reply: a failure
        QTest::keyClick(page->tile(5), Qt::Key_Return);
        QTRY_COMPARE(rig.ui.errors, QStringList{CommandRoad::errorSendingText()});

        rig.bench.replyWith(QString::fromLatin1(kScenesOk));
        rig.ui.confirmAnswer = false;
        QTest::keyClick(page->tile(5), Qt::Key_Delete);
        QTRY_COMPARE(rig.ui.questions, QStringList{QStringLiteral("Are you sure you want to delete this scene?")});
        QCOMPARE(rig.methods().count(QStringLiteral("scenes.del_by_id")), 0);
        rig.ui.confirmAnswer = true;
        QTest::keyClick(page->tile(5), Qt::Key_Delete);
        QTRY_COMPARE(rig.methods().count(QStringLiteral("scenes.del_by_id")), 1);
        QCOMPARE(rig.lastSent(), QStringLiteral(R"({"method":"scenes.del_by_id","params":{"i":5}})"));
        QTRY_VERIFY(rig.ui.toasts.contains(QStringLiteral("Deleted")));

        // The menu key: Settings opens the editor on that scene.
        QTest::keyClick(page->tile(2), Qt::Key_Menu);
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = rig.window->findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible());
        menu->findChild<QAction*>(QStringLiteral("menuEntry_0"))->trigger();
        menu->hide();
        QTRY_VERIFY(sceneEditor(rig));
        QCOMPARE(sceneEditor(rig)->copy().id, std::optional<int64_t>(2));
        QVERIFY(!sceneEditor(rig)->isNew());
    }

    // No scenes: the empty state opens the editor for scene 1; all of 1..100 taken: a
    // notice and no editor.
    void newSceneIds() {
        ScenesRig rig;
        rig.put(scenesModule());
        rig.navigator->open(Screen::scenes, ScreenArgs::module(QStringLiteral("M1")));
        QVERIFY(rig.named(QStringLiteral("scenesPage.empty")));
        rig.click(QStringLiteral("scenesPage.createFirst"));
        QTRY_VERIFY(sceneEditor(rig));
        QCOMPARE(sceneEditor(rig)->copy().id, std::optional<int64_t>(1));
        QVERIFY(sceneEditor(rig)->isNew());
        rig.navigator->backToFirst();

        rig.put(scenesModule(sceneJsonList(1, 100).toUtf8().constData()));
        rig.navigator->open(Screen::scenes, ScreenArgs::module(QStringLiteral("M1")));
        rig.click(QStringLiteral("scenesPage.add"));
        QCOMPARE(rig.ui.infos.size(), 1);
        QCOMPARE(rig.topName(), QStringLiteral("scenesPage"));
    }
};

HALVO_TEST(ScenesTest)
#include "tst_scenes.moc"
