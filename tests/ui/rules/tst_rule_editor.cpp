// The rule editor by object name: the name rule of Save, groups and their joiners, what
// the group editor's result does, actions moved from the keyboard and removed behind a
// question, the delay and repeat sheets, the IR code picker's replies, and Save sending
// the rule (without a repeat period the firmware cannot take) and keeping it on failure.
#include "RulesRig.h"
#include "support/TestRegistry.h"
#include "ui/rules/IFTTDetailsV.h"
#include "ui/rules/IFT_ifV.h"
#include "ui/rules/RulePickers.h"
#include "core/schedule/ScheduleM.h"

#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Shared by most tests here, which address it by position: group 0 has two conditions, group 1 has
// one (output 5 off), action 0 is a 5 second delay and action 1 sends IR code 2. A change to it
// also changes the expected texts and counts below.
const char* const kRule =
    R"({"i":4,"n":"Night","e":1,"rp":60,"ifs":[[{"t":1,"i":10,"v":1},{"t":40,"v":1}],[{"t":2,"i":5,"v":0}]],)"
    R"("thens":[{"t":20,"del":5},{"t":13,"irid":2}]})";

// Opens the rule editor on module M1 with the given rule. With listed set, the module's own list
// holds the same rule, as for editing an existing one; without it the list is empty, as for a new
// rule. The firmware text replaces the module's own before the module is stored, so the page sees
// it from the start.
IFTTDetailsV* openEditor(RulesRig& rig, const char* rule, const QString& firmware = QStringLiteral("4.41+124"),
                         bool listed = true) {
    ModuleVM m = ruleModule(1, listed ? (QByteArray("[") + rule + "]").constData() : "[]", ConfigFlags::irTransmit);
    m.v = firmware;
    rig.put(m);
    rig.navigator->open(Screen::ruleDetails, ScreenArgs::record(QStringLiteral("M1"), IFTTM::fromMap(js(rule))));
    return qobject_cast<IFTTDetailsV*>(rig.top());
}

// Turns the actions into one JSON text, so a single comparison covers their number, order and
// fields.
QString thensOf(const IFTTM& r) {
    Json list = Json::array();
    for (const ThenPtr& t : r.thens) list.push_back(t->toMap());
    return dumpJsonQ(list);
}

// QVERIFY2 returns from the function it stands in, so a missing button is recorded as a failure
// and ends this helper, while the calling test runs on.
void clickIn(QWidget* dlg, const char* name) {
    auto* b = dlg->findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    b->click();
}

}  // namespace

// Each test builds its own RulesRig, so stored modules, replies and recorded requests do not carry
// over from one test to the next.
class RuleEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A new rule without a name: the card says so, Save says so in a dialog and sends
    // nothing; named, Save sends the rule with its empty lists and closes with it.
    void newRuleNeedsName() {
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, R"({"i":1,"e":1})", QStringLiteral("4.41+124"), false);
        QVERIFY(page);
        QCOMPARE(rig.text(QStringLiteral("ruleEditorPage.nameText")), QStringLiteral("If-Then name cannot be empty"));
        QVERIFY(rig.named(QStringLiteral("ruleEditorPage.ifEmpty"))->isVisible());
        QVERIFY(rig.named(QStringLiteral("ruleEditorPage.thenEmpty"))->isVisible());
        rig.click(QStringLiteral("ruleEditorPage.save"));
        QTRY_COMPARE(rig.ui.infos, QStringList{QStringLiteral("If-Then name cannot be empty")});
        // Read after the dialog text has arrived, so a request sent by the same click would
        // already be in the list.
        QVERIFY(rig.methods().isEmpty());
        QCOMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));

        rig.click(QStringLiteral("ruleEditorPage.editName"));
        QWidget* dlg = rig.overlay(QStringLiteral("dEditName2"));
        QVERIFY(dlg);
        // The spaces around the name are deliberate: they must survive the dialog, the name card
        // and the request, as the expected texts below show.
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral(" Hall "));
        clickIn(dlg, "confirmButton");
        QTRY_COMPARE(rig.text(QStringLiteral("ruleEditorPage.nameText")), QStringLiteral(" Hall "));
        rig.click(QStringLiteral("ruleEditorPage.save"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("ift.upsert")});
        // The rule was opened without "ifs" and "thens", yet both are sent as empty lists. No "rp"
        // is sent, as the rule never had one.
        QCOMPARE(rig.lastParams(), QStringLiteral(R"({"i":1,"ifs":[],"thens":[],"n":" Hall ","e":1})"));
    }

    void groupsAndJoiners() {
        RulesRig rig;
        openEditor(rig, kRule);
        const QString p = QStringLiteral("ruleEditorPage.");
        QCOMPARE(rig.text(p + QStringLiteral("ifCount")), QStringLiteral("2"));
        QVERIFY(rig.named(p + QStringLiteral("ifNote"))->isVisible());
        QVERIFY(rig.named(p + QStringLiteral("or0")));
        // A joiner stands between two groups, so two groups give or0 and no or1.
        QVERIFY(!rig.named(p + QStringLiteral("or1")));
        // The AND label carries the number of the condition it precedes, so the first one in a
        // group is and1.
        QCOMPARE(rig.text(p + QStringLiteral("group0.and1")), QStringLiteral("AND"));
        QCOMPARE(rig.text(p + QStringLiteral("group0.text1")), QStringLiteral("Internet is connected"));
        QCOMPARE(rig.text(p + QStringLiteral("then0.text")), QStringLiteral("Wait for 5 seconds"));
        // The expected text comes from the formatter itself, so this checks that the period of 60
        // reaches the card and leaves the wording to the formatter.
        QCOMPARE(rig.text(p + QStringLiteral("repeatValue")), ScheduleM::duration_to_readable(60));
    }

    // What the group editor's Save does to the rule's groups.
    void groupResults_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("enableInternet");
        QTest::addColumn<bool>("clearAll");
        QTest::addColumn<int>("groups");
        QTest::newRow("existing emptied: removed") << 1 << false << true << 1;
        QTest::newRow("new left empty: nothing") << -1 << false << false << 2;
        QTest::newRow("new with a condition: appended") << -1 << true << false << 3;
        QTest::newRow("existing changed: replaced") << 1 << true << false << 2;
    }
    void groupResults() {
        QFETCH(int, group);
        QFETCH(bool, enableInternet);
        QFETCH(bool, clearAll);
        QFETCH(int, groups);
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, kRule);
        if (group < 0)
            rig.click(QStringLiteral("ruleEditorPage.addGroup"));
        else
            page->editGroup(group);
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleGroupPage"));
        auto* editor = qobject_cast<IFT_ifV*>(rig.top());
        // Waits for the internet card to be there, since the clicks below need its pills.
        QTRY_VERIFY(rig.named(QStringLiteral("ruleGroupPage.internet.connected")));
        // Group 1 holds output 5 with value 0, shown as row1 with off marked. Clicking the marked
        // pill disables the row and leaves the group without conditions.
        if (clearAll) rig.click(QStringLiteral("ruleGroupPage.outputs.row1.off"));  // the marked pill: off
        if (enableInternet) rig.click(QStringLiteral("ruleGroupPage.internet.connected"));
        QTest::qWait(0);
        editor->save();
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));
        QTRY_COMPARE(page->copy().ifs.size(), groups);
        // The number of groups is 2 whether or not the edit arrived, so the replaced group is
        // checked by its size: the output condition plus the internet one makes 2.
        if (group == 1 && enableInternet) QTRY_COMPARE(page->copy().ifs[1].size(), 2);
    }

    // Alt+Down on the first action moves it; Delete asks, and no keeps the action.
    void actionsFromTheKeyboard() {
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, kRule);
        auto* first = rig.named(QStringLiteral("ruleEditorPage.then0"));
        // The key goes to the card as it would from a user, so the card takes the focus first.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(thensOf(page->copy()), QStringLiteral(R"([{"t":13,"irid":2},{"t":20,"del":5}])"));
        QTRY_VERIFY(rig.named(QStringLiteral("ruleEditorPage.then1")));
        // Looked up by name after the move: position 1 now holds the delay, which was action 0
        // before.
        auto* card = rig.named(QStringLiteral("ruleEditorPage.then1"));
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Delete);
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(rig.answer(false));
        // An answer of no leaves nothing to wait for, so the event loop gets a turn in which a
        // wrong removal could show up before the count is read.
        QTest::qWait(0);
        QCOMPARE(page->copy().thens.size(), 2);
        // The same question is asked when removal is called directly. Yes removes position 1, the
        // delay, and leaves the IR action.
        page->removeAction(1);
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(rig.answer(true));
        QTRY_COMPARE(thensOf(page->copy()), QStringLiteral(R"([{"t":13,"irid":2}])"));
    }

    // The delay sheet at zero keeps the delay; the repeat sheet at zero turns repeating off.
    void sheetsAtZero() {
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, kRule);
        // Action 0 is the delay, so editing it brings up the duration sheet and not a page.
        page->editAction(0);
        QWidget* sheet = nullptr;
        // The assignment inside the check keeps the found sheet from the successful try, for use
        // by the click below.
        QTRY_VERIFY((sheet = rig.overlay(QStringLiteral("dEditDuration"))));
        clickIn(sheet, "zeroButton");
        QTest::qWait(0);
        QCOMPARE(thensOf(page->copy()), QStringLiteral(R"([{"t":20,"del":5},{"t":13,"irid":2}])"));
        page->editRepeatPeriod();
        QTRY_VERIFY((sheet = rig.overlay(QStringLiteral("dEditDuration"))));
        clickIn(sheet, "zeroButton");
        QTRY_VERIFY(!page->copy().rp);
        QTRY_COMPARE(rig.text(QStringLiteral("ruleEditorPage.repeatValue")), QStringLiteral("Disabled"));
    }

    // Firmware that cannot repeat: no Advanced card, and Save sends the rule without "rp".
    void repeatNeedsFirmware_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("advanced");
        // The two versions lie on either side of the limit. 4.33+200 has the larger number after
        // the plus and must still count as older than 4.34+118.
        QTest::newRow("4.33+200") << "4.33+200" << false;
        QTest::newRow("4.34+118") << "4.34+118" << true;
    }
    void repeatNeedsFirmware() {
        QFETCH(QString, firmware);
        QFETCH(bool, advanced);
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, kRule, firmware);
        QCOMPARE(rig.named(QStringLiteral("ruleEditorPage.repeat")) != nullptr, advanced);
        page->copy().name = QStringLiteral("Night 2");  // something to save
        page->save();
        QTRY_COMPARE(rig.methods(), QStringList{QStringLiteral("ift.upsert")});
        // The same column decides both checks: where the Advanced card is missing, the period of
        // 60 that the rule came with must be left out of the request too.
        QCOMPARE(rig.lastParams().contains(QStringLiteral(R"("rp":60)")), advanced);
    }

    // A failed save keeps the page, the changes and the reason.
    void saveFailureKeepsPage() {
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, kRule);
        // The reply is set before save(), so that it is ready when the request goes out.
        rig.bench.replyWith(QStringLiteral(R"({"error":{"message":"full"}})"));
        page->copy().name = QStringLiteral("Changed");
        page->save();
        QTRY_COMPARE(page->failureText(), QStringLiteral("full"));
        QCOMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));
        QCOMPARE(page->copy().name, std::optional<QString>(QStringLiteral("Changed")));
        // The stored module still has the old name: edits live in the page's own copy, and a
        // failed save must not leak them into the list.
        QCOMPARE(rig.modules->find(QStringLiteral("M1"))->ruleList().first().name,
                 std::optional<QString>(QStringLiteral("Night")));
    }

    // The IR code picker follows its request: each reply's text, or the codes to pick.
    void irPicker_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("params not a list") << R"({"params":{"id":1}})"
                                           << "No IR codes stored. Learn codes from IR remotes first.";
        // With no message in the error, its code is shown as text, here "5".
        QTest::newRow("error with a code only") << R"({"error":{"code":5}})" << "5";
        // The error may also sit inside the payload, and the leading "Exception: " is cut off
        // before it is shown.
        QTest::newRow("error in the payload") << R"({"payload":{"error":"Exception: busy"}})" << "busy";
        QTest::newRow("no reply") << "" << "Connection error";
        QTest::newRow("codes") << R"({"params":[{"n":"No id","hash":1},{"id":7,"n":"TV on","hash":2}]})" << "";
    }
    void irPicker() {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        RulesRig rig;
        IFTTDetailsV* page = openEditor(rig, kRule);
        // Opening the picker sends the request, so the reply has to be in place before editAction.
        rig.bench.replyWith(reply);
        page->editAction(1);
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("irCodePicker"))));
        QTRY_COMPARE(rig.methods(), QStringList{QStringLiteral("ir.codes_get_all")});
        if (!message.isEmpty()) {
            QTRY_COMPARE(qobject_cast<RulePickDialog*>(dlg)->messageText(), message);
            clickIn(dlg, "cancelButton");
            QTest::qWait(0);
            // Cancel must leave the action as it was, still with IR code 2.
            QCOMPARE(thensOf(page->copy()), QStringLiteral(R"([{"t":20,"del":5},{"t":13,"irid":2}])"));
            return;
        }
        QWidget* row = nullptr;
        QTRY_VERIFY((row = dlg->findChild<QWidget*>(QStringLiteral("irCodePicker.row1"))));
        // The first code has no id that an action could refer to, so its row is listed but cannot
        // be picked.
        QVERIFY(!dlg->findChild<QWidget*>(QStringLiteral("irCodePicker.row0"))->isEnabled());
        QTest::mouseClick(row, Qt::LeftButton);
        // The picked code's id of 7 replaces the 2 in "irid"; its hash, which is also 2, plays no
        // part. The delay before it stays untouched.
        QTRY_COMPARE(thensOf(page->copy()), QStringLiteral(R"([{"t":20,"del":5},{"t":13,"irid":7}])"));
        QTRY_COMPARE(rig.text(QStringLiteral("ruleEditorPage.then1.text")).contains(QStringLiteral("TV on")), true);
    }
};

HALVO_TEST(RuleEditorTest)
#include "tst_rule_editor.moc"
