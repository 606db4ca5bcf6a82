// The group list and the group editor by object name: what the add dialogs offer, the
// order after a move (drag or Alt+Up/Down) as it is sent, the empty-name check, one request
// for two quick saves, a failure that keeps the editor, and the list's paths.
#include "ScenesRig.h"
#include "net/rpc/ReplyError.h"
#include "support/TestRegistry.h"
#include "ui/kit/form/WCardList.h"
#include "ui/module/scenes/GroupEditV.h"
#include "ui/module/scenes/GroupsV.h"
#include "ui/module/scenes/SceneRules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

struct GroupEditorRun {
    std::shared_ptr<std::optional<GroupM>> result = std::make_shared<std::optional<GroupM>>();
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

QCoro::Task<> awaitGroupEditor(Navigator* nav, ScreenArgs args, GroupEditorRun run) {
    *run.result = co_await nav->openForResult<GroupM>(Screen::groupEditor, std::move(args));
    *run.done = true;
}

GroupEditorRun openGroupEditor(ScenesRig& rig, const char* group) {
    GroupEditorRun run;
    QCoro::connect(awaitGroupEditor(rig.navigator, ScreenArgs::record(QStringLiteral("M1"), GroupM::fromMap(js(group))),
                                    run),
                   rig.window.get(), [] {});
    return run;
}

GroupEditV* groupEditor(ScenesRig& rig) { return qobject_cast<GroupEditV*>(rig.top()); }

QString itemsOf(const GroupM& g) { return dumpJsonQ(g.toMap().at("items")); }

const char* const kThree = R"({"i":3,"n":"Yard","items":[{"i":0,"t":1},{"i":1,"t":2},{"i":7,"t":3,"i2":1}]})";

}  // namespace

class GroupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What each add dialog offers for a group holding output 0, input 1 and value 1 of
    // sensor 7 (as kind 4): hidden output 3 never; input 0 though output 0 is held.
    void offers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("offered");
        QTest::newRow("outputs") << int(scenes::GroupKind::output) << R"([{"i":1,"t":1},{"i":2,"t":1}])";
        QTest::newRow("inputs") << int(scenes::GroupKind::input) << R"([{"i":0,"t":2}])";
        QTest::newRow("sensor values") << int(scenes::GroupKind::sensor) << R"([{"i":7,"t":3,"i2":0}])";
    }
    void offers() {
        QFETCH(int, kind);
        QFETCH(QString, offered);
        const ModuleVM vm = scenesModule();
        const GroupM g = GroupM::fromMap(js(R"({"i":1,"n":"G","items":[{"i":0,"t":1},{"i":1,"t":2},{"i":7,"t":4,"i2":1}]})"));
        Json items = Json::array();
        for (const scenes::GroupOffer& o : scenes::groupOffers(vm, g, scenes::GroupKind(kind))) items.push_back(o.item.toMap());
        QCOMPARE(dumpJsonQ(items), offered);
        QCOMPARE(scenes::groupKinds(vm).size(), 3);
    }

    void moves_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        QTest::newRow("first to last") << 0 << 2 << "1,7,0";
        QTest::newRow("last to first") << 2 << 0 << "7,0,1";
        QTest::newRow("same place") << 1 << 1 << "0,1,7";
        QTest::newRow("out of range") << 0 << 3 << "0,1,7";
    }
    void moves() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        GroupM g = GroupM::fromMap(js(kThree));
        scenes::moveGroupItem(g, from, to);
        QStringList ids;
        for (const GroupItemM& i : g.items) ids << QString::number(i.id.value_or(-1));
        QCOMPARE(ids.join(u','), order);
    }

    // A new group: Save without a name says so and sends nothing; named, with an output and
    // a sensor value added, it is sent with its members in order and the editor closes.
    void newGroupNeedsAName() {
        ScenesRig rig;
        rig.put(scenesModule());
        rig.bench.f.data->set(js(R"({"mid":"M1","t":"groups","_c":1,"items":[]})"), QStringLiteral("M1-groups"));
        GroupEditorRun run = openGroupEditor(rig, R"({"i":1,"n":"","items":[]})");
        QVERIFY(groupEditor(rig));
        rig.click(QStringLiteral("groupEditorPage.save"));
        QTRY_COMPARE(groupEditor(rig)->failureText(), QStringLiteral("Group name cannot be empty"));
        QVERIFY(rig.methods().isEmpty());

        rig.click(QStringLiteral("groupEditorPage.add"));
        QTRY_VERIFY(rig.overlay(QStringLiteral("dPicker")));
        QCOMPARE(rig.pickerRows(), (QStringList{QStringLiteral("Output"), QStringLiteral("Input"), QStringLiteral("Sensor")}));
        rig.pick(0);
        QTRY_VERIFY(rig.overlay(QStringLiteral("dPicker")));
        QCOMPARE(rig.pickerRows(), (QStringList{QStringLiteral("Pump"), QStringLiteral("Output 2"), QStringLiteral("Output 3")}));
        rig.pick(1);
        QTRY_VERIFY(rig.named(QStringLiteral("groupEditorPage.item.0")));
        rig.click(QStringLiteral("groupEditorPage.add"));
        rig.pick(2);
        QTRY_COMPARE(rig.pickerRows().size(), 2);
        rig.pick(1);
        QTRY_VERIFY(rig.named(QStringLiteral("groupEditorPage.item.1")));

        QTest::keyClick(rig.named(QStringLiteral("groupEditorPage.name")), Qt::Key_Return);
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Garden"));
        QTest::keyClick(dlg->findChild<QLineEdit*>(QStringLiteral("nameField")), Qt::Key_Return);
        QTRY_COMPARE(groupEditor(rig)->copy().name, QStringLiteral("Garden"));
        rig.click(QStringLiteral("groupEditorPage.save"));
        QTRY_VERIFY(*run.done);
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("groups.upsert")});
        QCOMPARE(rig.lastSent(), QStringLiteral(R"({"method":"groups.upsert","params":{"i":1,"n":"Garden","items":[{"i":1,"t":1},{"i":7,"t":3,"i2":1}]}})"));
        QCOMPARE(rig.stored(QStringLiteral("M1-groups")), QStringLiteral(R"([{"i":1,"n":"Garden","items":[{"i":1,"t":1},{"i":7,"t":3,"i2":1}]}])"));
    }

    // The rename dialog takes an empty name; Save refuses it with its message. An untouched
    // group is saved as it is.
    void blankNameRefusedAtSave() {
        ScenesRig rig;
        rig.put(scenesModule("[]", (QByteArray("[") + kThree + "]").constData()));
        GroupEditorRun run = openGroupEditor(rig, kThree);
        QVERIFY(groupEditor(rig));
        QTest::keyClick(rig.named(QStringLiteral("groupEditorPage.name")), Qt::Key_Return);
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
        dlg->findChild<QLineEdit*>(QStringLiteral("nameField"))->clear();
        auto* confirm = dlg->findChild<QAbstractButton*>(QStringLiteral("confirmButton"));
        QVERIFY(confirm->isEnabled());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(groupEditor(rig)->copy().name, QString());
        rig.click(QStringLiteral("groupEditorPage.save"));
        QTRY_COMPARE(groupEditor(rig)->failureText(), QStringLiteral("Group name cannot be empty"));
        QVERIFY(rig.methods().isEmpty());
        rig.ui.confirmAnswer = true;  // discard the blank name
        rig.navigator->back();
        QTRY_VERIFY(*run.done);

        GroupEditorRun again = openGroupEditor(rig, kThree);
        QVERIFY(groupEditor(rig));
        rig.click(QStringLiteral("groupEditorPage.save"));
        QTRY_VERIFY(*again.done);
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("groups.upsert")});
    }

    // Moving the first member to the end (by the list, as a drop does) and back one place
    // with Alt+Up: sent in that order; a member of kind 4 goes back unchanged. Two quick
    // saves send one request; a failure keeps the editor and its order.
    void orderIsSentAndFailureKeepsIt() {
        ScenesRig rig;
        const char* group = R"({"i":3,"n":"Yard","items":[{"i":0,"t":1},{"i":1,"t":2},{"i":7,"t":4,"i2":1}]})";
        rig.put(scenesModule("[]", (QByteArray("[") + group + "]").constData()));
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = std::chrono::seconds(1);
        rig.bench.replyWith(QString());
        GroupEditorRun run = openGroupEditor(rig, group);
        QVERIFY(groupEditor(rig));
        QCOMPARE(groupEditor(rig)->items()->count(), 3);
        QVERIFY(groupEditor(rig)->items()->moveCard(0, 2));
        QTRY_COMPARE(itemsOf(groupEditor(rig)->copy()), QStringLiteral(R"([{"i":1,"t":2},{"i":7,"t":4,"i2":1},{"i":0,"t":1}])"));
        QCoreApplication::processEvents();  // the queued redraw names the cards by their new places
        QWidget* last = rig.named(QStringLiteral("groupEditorPage.item.2"));
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(itemsOf(groupEditor(rig)->copy()), QStringLiteral(R"([{"i":1,"t":2},{"i":0,"t":1},{"i":7,"t":4,"i2":1}])"));

        rig.click(QStringLiteral("groupEditorPage.save"));
        groupEditor(rig)->save();
        QCOMPARE(rig.methods().size(), 1);
        rig.clock.advance(std::chrono::seconds(1));
        QTRY_VERIFY(!groupEditor(rig)->isSaving());
        // No reply: the command layer's own text.
        QCOMPARE(groupEditor(rig)->failureText(), QStringLiteral("Error sending data"));
        QVERIFY(!*run.done);
        QCOMPARE(rig.lastSent(), QStringLiteral(R"({"method":"groups.upsert","params":{"i":3,"n":"Yard","items":[{"i":1,"t":2},{"i":0,"t":1},{"i":7,"t":4,"i2":1}]}})"));
        // The list's group is untouched.
        QCOMPARE(itemsOf(rig.modules->find(QStringLiteral("M1"))->groupList().front()),
                 QStringLiteral(R"([{"i":0,"t":1},{"i":1,"t":2},{"i":7,"t":4,"i2":1}])"));

        // Delete on a focused member removes it.
        QTRY_VERIFY(rig.named(QStringLiteral("groupEditorPage.item.0")));
        rig.named(QStringLiteral("groupEditorPage.item.0"))->setFocus();
        QTest::keyClick(rig.named(QStringLiteral("groupEditorPage.item.0")), Qt::Key_Delete);
        QTRY_COMPARE(groupEditor(rig)->copy().items.size(), 2);
    }

    // The list: rows in the module's order, a tap opens the editor, the red button asks
    // with the group's name, Add takes the next free id, and refuses when 1..100 are taken.
    void listPaths() {
        ScenesRig rig;
        rig.put(scenesModule("[]", R"([{"i":4,"n":"B","items":[]},{"i":1,"n":"A","items":[]}])"));
        rig.navigator->open(Screen::groups, ScreenArgs::module(QStringLiteral("M1")));
        QVERIFY(qobject_cast<GroupsV*>(rig.top()));
        QVERIFY(rig.named(QStringLiteral("groupsPage.group.4")) && rig.named(QStringLiteral("groupsPage.group.1")));

        rig.ui.confirmAnswer = true;
        rig.click(QStringLiteral("groupsPage.group.4.delete"));
        QTRY_COMPARE(rig.ui.questions, QStringList{QStringLiteral("Are you sure you want to delete group B?")});
        QTRY_COMPARE(rig.lastSent(), QStringLiteral(R"({"method":"groups.del_by_id","params":{"i":4}})"));
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Deleted")});

        QTest::keyClick(rig.named(QStringLiteral("groupsPage.group.1")), Qt::Key_Return);
        QTRY_VERIFY(groupEditor(rig));
        QCOMPARE(groupEditor(rig)->copy().name, QStringLiteral("A"));
        QVERIFY(!groupEditor(rig)->isNew());
        rig.navigator->back();
        QTRY_COMPARE(rig.topName(), QStringLiteral("groupsPage"));

        rig.click(QStringLiteral("groupsPage.add"));
        QTRY_VERIFY(groupEditor(rig));
        QCOMPARE(groupEditor(rig)->copy().id, std::optional<int64_t>(2));
        rig.navigator->backToFirst();

        QStringList all;
        for (int i = 1; i <= 100; ++i) all << QStringLiteral(R"({"i":%1,"n":"G%1","items":[]})").arg(i);
        rig.put(scenesModule("[]", (u'[' + all.join(u',') + u']').toUtf8().constData()));
        rig.navigator->open(Screen::groups, ScreenArgs::module(QStringLiteral("M1")));
        rig.click(QStringLiteral("groupsPage.add"));
        QCOMPARE(rig.ui.infos.size(), 1);
        QCOMPARE(rig.topName(), QStringLiteral("groupsPage"));
    }

    // A report that leaves the groups as they were leaves the rows too, with the keys where
    // they were; a renamed group redraws them.
    void rowsStayUntilTheGroupsChange() {
        ScenesRig rig;
        const char* const groups = R"([{"i":4,"n":"B","items":[]},{"i":1,"n":"A","items":[]}])";
        ModuleVM vm = scenesModule("[]", groups);
        rig.put(vm);
        rig.navigator->open(Screen::groups, ScreenArgs::module(QStringLiteral("M1")));
        QPointer<QWidget> row = rig.named(QStringLiteral("groupsPage.group.1"));
        QVERIFY(row);
        row->setFocus();

        vm.tmpr = 31.5;  // the module's own temperature
        rig.put(vm);
        QApplication::processEvents();
        QVERIFY(row);
        QVERIFY(row->hasFocus());

        rig.put(scenesModule("[]", R"([{"i":4,"n":"B","items":[]},{"i":1,"n":"Attic","items":[]}])"));
        QApplication::processEvents();
        QVERIFY(!row);
        QCOMPARE(rig.named(QStringLiteral("groupsPage.group.1"))->accessibleName(), QStringLiteral("Attic"));
    }
};

HALVO_TEST(GroupsTest)
#include "tst_groups.moc"
