// The condition group editor by object name: which cards a module is offered, rows
// labelled by position, pills that enable and disable a row, the sensor comparison, the
// first problem as a notice, RF codes only over the local link, the IR error shown even
// while the card is off, and an older sensor condition that survives a Save.
#include "RulesRig.h"
#include "support/KeyTyping.h"
#include "support/TestRegistry.h"
#include "ui/rules/IFTTDetailsV.h"
#include "ui/rules/IFT_ifV.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Stores the module, turns each item of the JSON list into a condition and opens the group page on
// them. The default empty list opens a group without conditions. The module must be stored first,
// as the page is given just its id, M1, and not the module itself.
IFT_ifV* openGroup(RulesRig& rig, ModuleVM m, const QString& group = QStringLiteral("[]")) {
    rig.put(m);
    rules::RuleGroupArgs args;
    for (const Json& item : js(group.toUtf8().constData())) args.conditions << IfBase::fromMap(item);
    rig.navigator->open(Screen::ruleConditions, ScreenArgs::record(QStringLiteral("M1"), args));
    return qobject_cast<IFT_ifV*>(rig.top());
}

// True for a card that exists and is visible on screen. Qt counts a widget inside a hidden parent
// as not visible, so a missing card and a hidden one both give false.
bool shown(const RulesRig& rig, const QString& name) {
    QWidget* w = rig.named(QStringLiteral("ruleGroupPage.") + name);
    return w && w->isVisible();
}

}  // namespace

// The pages are driven through clicks and typing where the controls matter, and read through
// state().build() where the resulting conditions matter. Each test has its own rig.
class RuleGroupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardsByCapability_data() {
        QTest::addColumn<qint64>("flags");
        QTest::addColumn<int>("sc");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("cards");
        QTest::newRow("plain") << qint64(0) << 0 << "4.41+124" << "inputs outputs sensors internet";
        // The capability flag by itself does not bring the time card; the next row shows that
        // sched_enabled does, even without the flag.
        QTest::newRow("scheduler flag only") << qint64(ConfigFlags::scheduler) << 0 << "4.41+124"
                                             << "inputs outputs sensors internet";
        QTest::newRow("scheduler on") << qint64(0) << 1 << "4.41+124" << "inputs outputs sensors internet time";
        QTest::newRow("security, old firmware") << qint64(ConfigFlags::securitySystem) << 0 << "4.34+118"
                                                << "inputs outputs sensors internet";
        // The same flag as in the row above, on newer firmware: 4.35+119 gets the security card
        // and 4.34+118 does not.
        QTest::newRow("security") << qint64(ConfigFlags::securitySystem) << 0 << "4.35+119"
                                  << "inputs outputs sensors internet security";
        QTest::newRow("RF and IR") << qint64(ConfigFlags::rfCodeLibrary | ConfigFlags::irReceive) << 0 << "4.41+124"
                                   << "inputs outputs sensors internet rf ir";
    }
    void cardsByCapability() {
        QFETCH(qint64, flags);
        QFETCH(int, sc);
        QFETCH(QString, firmware);
        QFETCH(QString, cards);
        RulesRig rig;
        ModuleVM m = ruleModule(1, "[]", flags);
        m.sched_enabled = sc;
        m.v = firmware;
        QVERIFY(openGroup(rig, m));
        QStringList seen;
        // The names are tried in this fixed order, so the expected texts must list them the same
        // way. The order of the cards on the page is not checked.
        for (const char* c : {"inputs", "outputs", "sensors", "internet", "time", "security", "rf", "ir"})
            if (shown(rig, QLatin1String(c))) seen << QLatin1String(c);
        QCOMPARE(seen.join(u' '), cards);
        // Input and output rows are numbered from 0 and their labels from 1, so row3 reads "Input
        // 4" and row1 of the outputs "Output 2".
        QCOMPARE(rig.text(QStringLiteral("ruleGroupPage.inputs.row3.label")), QStringLiteral("Input 4"));
        QCOMPARE(rig.text(QStringLiteral("ruleGroupPage.outputs.row1.label")), QStringLiteral("Output 2"));
        QCOMPARE(rig.text(QStringLiteral("ruleGroupPage.sensors.row0.label")), QStringLiteral("Sensor 7"));
        QCOMPARE(rig.text(QStringLiteral("ruleGroupPage.internet.sentence")), QStringLiteral("When internet is ..."));
    }

    // On enables the row with its hold-time field; On again disables it; what was typed
    // comes back with the row.
    void pillsEnableAndDisable() {
        RulesRig rig;
        IFT_ifV* page = openGroup(rig, ruleModule(1, "[]"));
        const QString row = QStringLiteral("ruleGroupPage.inputs.row2");
        rig.click(row + QStringLiteral(".on"));
        QTRY_VERIFY(rig.named<QLineEdit>(row + QStringLiteral(".timeout")));
        // The x is refused while the digits around it are kept, so "3x0" ends up as "30".
        QTest::keyClicks(rig.named<QLineEdit>(row + QStringLiteral(".timeout")), QStringLiteral("3x0"));
        QCOMPARE(rig.named<QLineEdit>(row + QStringLiteral(".timeout"))->text(), QStringLiteral("30"));
        QCOMPARE(rig.text(QStringLiteral("ruleGroupPage.inputs.count")), QStringLiteral("1"));
        rig.click(row + QStringLiteral(".on"));
        // Disabling the row takes the field away altogether, so the typed 30 has to be kept
        // somewhere other than in the widget.
        QTRY_VERIFY(!rig.named(row + QStringLiteral(".timeout")));
        // The row comes back through the other pill, which shows that the kept text does not
        // depend on the state chosen.
        rig.click(row + QStringLiteral(".off"));
        QTRY_VERIFY(rig.named<QLineEdit>(row + QStringLiteral(".timeout")));
        QCOMPARE(rig.named<QLineEdit>(row + QStringLiteral(".timeout"))->text(), QStringLiteral("30"));
        page->save();
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
    }

    // Switched on, a sensor row compares "greater than"; one tap makes it "less than"; an
    // empty threshold is the problem shown, and the page stays.
    void sensorRow() {
        RulesRig rig;
        IFT_ifV* page = openGroup(rig, ruleModule(1, "[]"));
        const QString row = QStringLiteral("ruleGroupPage.sensors.row1");
        rig.click(row + QStringLiteral(".switch"));
        QTRY_VERIFY(rig.named(row + QStringLiteral(".comparison")));
        QCOMPARE(rig.named<QAbstractButton>(row + QStringLiteral(".comparison"))->accessibleName(),
                 QStringLiteral("greater than"));
        rig.click(row + QStringLiteral(".comparison"));
        QTRY_COMPARE(rig.named<QAbstractButton>(row + QStringLiteral(".comparison"))->accessibleName(),
                     QStringLiteral("less than"));
        page->save();
        // The whole list is compared, so exactly one notice may appear for the one empty
        // threshold.
        QCOMPARE(rig.ui.errors, QStringList{QStringLiteral("Enter a number for each sensor threshold.")});
        QCOMPARE(rig.topName(), QStringLiteral("ruleGroupPage"));
        QTest::keyClicks(rig.named<QLineEdit>(row + QStringLiteral(".value")), QStringLiteral("40.5"));
        // Builds the conditions from the page's state without saving, so the page stays open and
        // the result can be read directly.
        const auto result = page->state().build();
        QCOMPARE(result.problem, rules::GroupProblem::none);
        // Less than is stored as "c":-1. The second sensor row is identified by the pair "i":7 and
        // "i2":1, and no "to" is written because the hold time was left empty.
        QCOMPARE(dumpJsonQ(result.conditions.first()->toMap()),
                 QStringLiteral(R"({"t":30,"i":7,"i2":1,"v":40.5,"c":-1})"));
    }

    // Hold time and threshold typed on a Persian or Arabic keyboard keep their values (as
    // ASCII digits); other characters are still refused.
    void digitsOfEveryScript_data() {
        QTest::addColumn<QString>("hold");
        QTest::addColumn<QString>("threshold");
        QTest::newRow("Persian") << QStringLiteral("\u06F4\u06F5") << QStringLiteral("\u06F4\u06F0\u066B\u06F5");
        QTest::newRow("Arabic-Indic") << QStringLiteral("\u0664x\u0665") << QStringLiteral("-\u0664\u0660.\u0665");
    }
    void digitsOfEveryScript() {
        QFETCH(QString, hold);
        QFETCH(QString, threshold);
        RulesRig rig;
        IFT_ifV* page = openGroup(rig, ruleModule(1, "[]"));
        const QString row = QStringLiteral("ruleGroupPage.sensors.row1");
        rig.click(row + QStringLiteral(".switch"));
        QTRY_VERIFY(rig.named<QLineEdit>(row + QStringLiteral(".value")));
        // The threshold goes in before the hold time, and each is typed into its own field, so a
        // mix-up of the two would show in the built condition.
        test::typeInto(rig.named<QLineEdit>(row + QStringLiteral(".value")), threshold);
        test::typeInto(rig.named<QLineEdit>(row + QStringLiteral(".timeout")), hold);
        QCOMPARE(rig.named<QLineEdit>(row + QStringLiteral(".timeout"))->text(), QStringLiteral("45"));
        const auto result = page->state().build();
        QCOMPARE(result.problem, rules::GroupProblem::none);
        // The sign is taken from the typed text, so one expected JSON serves both rows: 40.5 for
        // Persian and -40.5 for Arabic-Indic.
        const QString sign = threshold.startsWith(u'-') ? QStringLiteral("-") : QString();
        QCOMPARE(dumpJsonQ(result.conditions.first()->toMap()),
                 QStringLiteral(R"({"t":30,"i":7,"i2":1,"v":)") + sign + QStringLiteral(R"(40.5,"c":1,"to":45})"));
    }

    // Without the local link no RF request goes out: the card says why, and a loaded code
    // stays offered and chosen.
    void rfWithoutLocalLink() {
        RulesRig rig;
        // The last argument leaves the module without a local link, while the flag still gives it
        // the RF card.
        ModuleVM m = ruleModule(1, "[]", ConfigFlags::rfCodeLibrary, false);
        openGroup(rig, m, QStringLiteral(R"([{"t":60,"code":4660}])"));
        auto* combo = rig.named<QComboBox>(QStringLiteral("ruleGroupPage.rf.codes"));
        QTRY_VERIFY(combo);
        // The single entry is the code from the loaded condition, as no list was fetched.
        QCOMPARE(combo->count(), 1);
        QCOMPARE(combo->currentText(), QStringLiteral("RF 4660"));
        QVERIFY(rig.methods().isEmpty());
        // The loaded condition has the card switched on, so the first click turns it off and the
        // second on again. Turning it on is a moment when codes could be requested, so the request
        // list is checked once more afterwards.
        rig.click(QStringLiteral("ruleGroupPage.rf.switch"));
        rig.click(QStringLiteral("ruleGroupPage.rf.switch"));
        QTRY_VERIFY(rig.named(QStringLiteral("ruleGroupPage.rf.codes")));
        QVERIFY(rig.methods().isEmpty());
    }

    // A local RF read whose answer fails falls back to the module's own list.
    void rfFallsBack() {
        RulesRig rig;
        ModuleVM m = ruleModule(1, "[]", ConfigFlags::rfCodeLibrary);
        RFCodeM stored;
        stored.rid = 3;
        stored.name = QStringLiteral("Gate");
        // The code is marked hidden, yet the combo box must still show it, because the condition
        // refers to it by its rid of 3.
        stored.hidden = true;
        m.rfs = shareList(QList<RFCodeM>{stored});
        // The request goes out when the page opens, so the failing reply has to be set before
        // openGroup.
        rig.bench.replyWith(QStringLiteral(R"({"error":"timeout"})"));
        IFT_ifV* page = openGroup(rig, m, QStringLiteral(R"([{"t":60,"rid":3}])"));
        QTRY_VERIFY(!page->state().rfLoading);
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("rf.codes_get_all")});
        // The request itself must forbid the cloud route; a local link on the module does not
        // prove that.
        QVERIFY(!rig.bench.f.requests.calls.front().options.allowCloud);
        QCOMPARE(page->state().rfError, std::optional<QString>(QStringLiteral("timeout")));
        // The error is kept in the state, and the name "Gate" can come from nowhere but the
        // module's own list, since the reply carried no codes.
        QTRY_COMPARE(rig.named<QComboBox>(QStringLiteral("ruleGroupPage.rf.codes"))->currentText(),
                     QStringLiteral("Gate"));
    }

    // The group has no IR condition, so the card starts switched off, but the codes are requested
    // all the same. The text under "msg" is shown without its "Exception: " prefix, and the
    // refresh button must be there next to it.
    void irErrorWhileOff() {
        RulesRig rig;
        rig.bench.replyWith(QStringLiteral(R"({"error":{"msg":"Exception: no IR"}})"));
        openGroup(rig, ruleModule(1, "[]", ConfigFlags::irReceive));
        QTRY_COMPARE(rig.text(QStringLiteral("ruleGroupPage.ir.message")), QStringLiteral("no IR"));
        QVERIFY(rig.named(QStringLiteral("ruleGroupPage.ir.refresh")));
        QVERIFY(!rig.named<QAbstractButton>(QStringLiteral("ruleGroupPage.ir.switch"))->isChecked());
    }

    // Through the rule editor: a group holding a temperature condition keeps it after an
    // edit of the group's other condition.
    void olderSensorSurvives() {
        RulesRig rig;
        // The group mixes a condition of type 20, which the user does not touch, with input 10 on,
        // which is row0 of the inputs card.
        const char* rule = R"({"i":1,"n":"a","ifs":[[{"t":20,"i":1,"v":30,"c":1},{"t":1,"i":10,"v":1}]],"thens":[]})";
        rig.put(ruleModule(1, (QByteArray("[") + rule + "]").constData()));
        rig.navigator->open(Screen::ruleDetails, ScreenArgs::record(QStringLiteral("M1"), IFTTM::fromMap(js(rule))));
        auto* editor = qobject_cast<IFTTDetailsV*>(rig.top());
        editor->editGroup(0);
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleGroupPage"));
        // Changes only the input, from on to off, so that Save has to write the group anew with
        // the other condition carried along.
        rig.click(QStringLiteral("ruleGroupPage.inputs.row0.off"));
        QTest::qWait(0);
        qobject_cast<IFT_ifV*>(rig.top())->save();
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));
        // Reads the group afresh on each call, so the retrying comparison below sees the list that
        // Save puts in place.
        const auto group = [editor] {
            Json list = Json::array();
            for (const IfPtr& c : editor->copy().ifs.first()) list.push_back(c->toMap());
            return dumpJsonQ(list);
        };
        // Save changes the order: the edited input comes first and the older sensor after it,
        // though the rule had them the other way round. The sensor keeps its index, threshold and
        // comparison; 30 is written as 30.0, and "i2" appears as null.
        QTRY_COMPARE(group(), QStringLiteral(R"([{"t":1,"i":10,"i2":null,"v":0.0},)"
                                             R"({"t":20,"i":1,"i2":null,"v":30.0,"c":1}])"));
    }
};

HALVO_TEST(RuleGroupTest)
#include "tst_rule_group.moc"
