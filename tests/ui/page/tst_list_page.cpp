// The list base: rows follow the module's collection, the empty and loading states, Retry
// of a load error, open by click and Enter, the row menu by keyboard, Delete asking first,
// and a failed run or delete showing its text.
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/page/ListPage.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// The module's scenes as the list's items.
class SceneList final : public ListPage<SceneM> {
public:
    // Both calls stand in this body, after the base is built, because a virtual call made while
    // the ListPage constructor runs would not reach the overrides below.
    SceneList(const ScreenContext& ctx, const QString& mid) : ListPage(ctx, mid, QStringLiteral("sceneList")) {
        retranslate();
        followModule();
    }
    // Holds the page's calls in the order they came, with the scene id where there is one, so one
    // comparison checks what ran, on which scene and in what order.
    QStringList log;
    // The answer that both runItem and deleteItem give; a test that wants a refusal sets it before
    // pressing the key.
    Outcome next = Outcome::success();
    int reloads = 0;
    using ListPageBase::showLoadError;

protected:
    QList<SceneM> itemsOf(const ModuleVM& m) const override { return m.sceneList(); }
    // A scene without an id counts as -1, which would also be the number written to the log.
    int64_t idOf(const SceneM& s) const override { return s.id.value_or(-1); }
    QString titleOf(const SceneM& s) const override { return s.name.value_or(QStringLiteral("?")); }
    // The limit of two is this list's own: with no scene or one the add button may show, with two
    // it goes.
    bool canAdd(const ModuleVM& m) const override { return m.sceneList().size() < 2; }
    bool canRun() const override { return true; }
    void addItem() override { log << QStringLiteral("add"); }
    void openItem(const SceneM& s) override { log << QStringLiteral("open %1").arg(idOf(s)); }
    QCoro::Task<Outcome> runItem(SceneM s) override {
        log << QStringLiteral("run %1").arg(idOf(s));
        const Outcome answer = next;  // co_return of a member moves it out
        co_return answer;
    }
    QCoro::Task<Outcome> deleteItem(SceneM s) override {
        log << QStringLiteral("delete %1").arg(idOf(s));
        // A local copy again, so that next keeps its value for a later call.
        const Outcome answer = next;
        co_return answer;
    }
    // Only counts the call and loads nothing, so whatever changes on the page after Retry is not
    // the work of a finished load.
    void reload() override { ++reloads; }
};

SceneM scene(int64_t id, const QString& name) {
    SceneM s;
    s.id = id;
    s.name = name;
    return s;
}

// The id "m" must match the one ListRig opens the page with and the tests pass to refreshModules.
ModuleVM withScenes(QList<SceneM> scenes) {
    ModuleVM vm = fakeModule(QStringLiteral("m"));
    vm.scenes = shareList(std::move(scenes));
    return vm;
}

struct ListRig : NavHost {
    SceneList* page = nullptr;
    // The source is filled before the refresh, and the refresh has ended before the page is built,
    // so the page opens with its rows. With load false the modules stay unread and the page opens
    // in its loading state.
    explicit ListRig(QList<SceneM> scenes, bool load = true) {
        source->put(withScenes(std::move(scenes)));
        if (load) runSync(modules->refresh());
        page = new SceneList(ctx, QStringLiteral("m"));
        navigator->push(page);
    }
    QListWidget* list() const { return page->list(); }
    QLabel* empty() const { return page->findChild<QLabel*>(QStringLiteral("sceneList.empty")); }
    QPushButton* add() const { return page->findChild<QPushButton*>(QStringLiteral("sceneList.add")); }
    // Works on the current row, so a test calls setCurrentRow first.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        list()->setFocus();
        QTest::keyClick(list(), k, m);
    }
};

}  // namespace

class ListPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsFollowTheModule() {
        ListRig rig({scene(1, QStringLiteral("Night"))});
        QCOMPARE(rig.page->rowCount(), 1);
        QVERIFY(!rig.add()->isHidden());
        // The put alone changes only the source; the refresh that follows carries the second scene
        // to the page that is already open, taking it from one row to two.
        rig.source->put(withScenes({scene(1, QStringLiteral("Night")), scene(2, QStringLiteral("Away"))}));
        runSync(rig.modules->refreshModules({QStringLiteral("m")}));
        QCOMPARE(rig.page->rowCount(), 2);
        QVERIFY(rig.list()->item(1)->text().startsWith(QStringLiteral("Away")));
        // At the limit there is no add.
        QVERIFY(rig.add()->isHidden());
    }

    void loadingEmptyAndLoadError() {
        ListRig rig({}, false);
        // Asks whether the label would show if the page did, so the check does not depend on a
        // window being on screen.
        QVERIFY(rig.empty()->isVisibleTo(rig.page));
        QCOMPARE(rig.empty()->text(), QStringLiteral("Loading…"));
        runSync(rig.modules->refresh());
        QCOMPARE(rig.empty()->text(), QStringLiteral("Nothing here yet"));
        QVERIFY(rig.list()->isHidden());

        rig.page->showLoadError(QStringLiteral("The module did not answer"));
        QVERIFY(rig.empty()->isHidden());
        auto* retry = rig.page->findChild<QPushButton*>(QStringLiteral("sceneList.retry"));
        QVERIFY(retry && !retry->isHidden());
        QCOMPARE(rig.page->failureText(), QStringLiteral("The module did not answer"));
        // The click is handled before mouseClick returns, so the count, the hidden button and the
        // cleared text are checked without waiting.
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(rig.page->reloads, 1);
        QVERIFY(retry->isHidden());
        QVERIFY(rig.page->failureText().isEmpty());
    }

    void openAndAdd() {
        ListRig rig({scene(4, QStringLiteral("Night")), scene(9, QStringLiteral("Away"))});
        rig.list()->setCurrentRow(1);
        rig.key(Qt::Key_Return);
        // The click goes to the viewport because visualItemRect gives viewport coordinates. Enter
        // opened row 1, id 9, and this click opens row 0, id 4, hence the order in the log.
        QTest::mouseClick(rig.list()->viewport(), Qt::LeftButton, {},
                          rig.list()->visualItemRect(rig.list()->item(0)).center());
        QCOMPARE(rig.page->log, (QStringList{"open 9", "open 4"}));
        // Two scenes: the limit of this list, so no add; one less and the add works.
        rig.source->put(withScenes({scene(4, QStringLiteral("Night"))}));
        runSync(rig.modules->refreshModules({QStringLiteral("m")}));
        QTest::mouseClick(rig.add(), Qt::LeftButton);
        QCOMPARE(rig.page->log.last(), QStringLiteral("add"));
    }

    // Delete asks first; only a yes deletes; a failure shows its text on the page.
    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("failure");
        // The passes value has no effect here, since a no keeps deleteItem from being called and
        // the log stays empty.
        QTest::newRow("no") << false << true << QStringList{} << "";
        QTest::newRow("yes, deleted") << true << true << QStringList{"delete 9"} << "";
        QTest::newRow("yes, refused") << true << false << QStringList{"delete 9"} << "Error sending data";
    }
    void deleteAsksFirst() {
        QFETCH(bool, answer);
        QFETCH(bool, passes);
        ListRig rig({scene(9, QStringLiteral("Away"))});
        rig.ui.confirmAnswer = answer;
        rig.page->next = passes ? Outcome::success() : Outcome::failure(QStringLiteral("Error sending data"));
        rig.list()->setCurrentRow(0);
        rig.key(Qt::Key_Delete);
        QTRY_COMPARE(rig.ui.questions.size(), 1);
        QVERIFY(rig.ui.questions[0].contains(QStringLiteral("Away")));
        // After a no there is no change to wait for, so pending events are run first; a delete
        // started by mistake would then be in the log.
        QCoreApplication::processEvents();
        QTEST(rig.page->log, "log");
        QTEST(rig.page->failureText(), "failure");
        QVERIFY(!rig.page->isBusy());
    }

    // The menu key and Shift+F10 open the row's menu: Run, then Delete.
    void rowMenuByKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("shift+f10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    void rowMenuByKeyboard() {
        QFETCH(int, key);
        QFETCH(int, mods);
        ListRig rig({scene(4, QStringLiteral("Night"))});
        rig.list()->setCurrentRow(0);
        rig.key(Qt::Key(key), Qt::KeyboardModifiers(mods));
        QWidget* menu = nullptr;
        // The assignment sits inside the condition so that each retry asks for the popup again and
        // menu holds it once it is open.
        QTRY_VERIFY((menu = QApplication::activePopupWidget()) != nullptr);
        auto* run = menu->findChild<QObject*>(QStringLiteral("menuEntry_0"));
        QVERIFY(run);
        // Down moves to the first entry and Return picks it; "run 4" in the log shows that this
        // entry is Run and that it acts on the current row's scene.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_COMPARE(rig.page->log, QStringList{"run 4"});
    }
};
HALVO_TEST(ListPageTest)
#include "tst_list_page.moc"
