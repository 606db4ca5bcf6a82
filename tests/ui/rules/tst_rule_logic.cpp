// What the rule screens decide without widgets: the id of a new rule, moving an action,
// the save rules, and the condition group state from a loaded group back to conditions.
#include "RulesRig.h"
#include "core/rules/ConditionGroupState.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Parses a JSON list into condition objects in the order of the text, which the tests on row order
// rely on.
QList<IfPtr> conditionsOf(const QString& text) {
    QList<IfPtr> out;
    for (const Json& item : js(text.toUtf8().constData())) out << IfBase::fromMap(item);
    return out;
}

// Writes the conditions with toMap(), the form they are saved in, so a test compares exact text
// including nulls, decimals and key order. The list starts as an array so that no conditions give
// "[]" and not "null".
QString mapsOf(const QList<IfPtr>& conditions) {
    Json list = Json::array();
    for (const IfPtr& c : conditions) list.push_back(c->toMap());
    return dumpJsonQ(list);
}

}  // namespace

class RuleLogicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstAvailableId_data() {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<qint64>("id");
        QTest::newRow("none") << "[]" << qint64(1);
        QTest::newRow("a gap") << R"([{"i":1},{"i":2},{"i":4}])" << qint64(3);
        // The search begins at 1, so a free 1 is used even when all ids from 2 to 12 are taken.
        QTest::newRow("2 to 12") << R"([{"i":2},{"i":3},{"i":4},{"i":5},{"i":6},{"i":7},{"i":8},{"i":9},{"i":10},)"
                                    R"({"i":11},{"i":12}])"
                                 << qint64(1);
        // A rule without an id occupies no number: only 1 is taken, so the result is 2.
        QTest::newRow("a rule without id") << R"([{"n":"x"},{"i":1}])" << qint64(2);
        // With 1 to 100 all taken the result is 100, an id that is in use. The result is therefore
        // free only while there is a gap up to 100; the list page stops adding at twelve rules,
        // well before that.
        QString all = QStringLiteral("[");
        for (int i = 1; i <= 100; ++i) all += QStringLiteral("{\"i\":%1}%2").arg(i).arg(i < 100 ? "," : "");
        QTest::newRow("all taken") << all + u']' << qint64(100);
    }
    void firstAvailableId() {
        QFETCH(QString, rules);
        QFETCH(qint64, id);
        QCOMPARE(rules::firstAvailableId(rulesOf(rules.toUtf8().constData())), id);
    }

    // The target is a gap counted before the item is taken out, so it may equal the list size. In
    // "AB", moving 0 to gap 2 puts A behind B and gives "BA", while gap 1 is the place right after
    // A itself and changes nothing. A source index beyond the list leaves it as it is.
    void moveAction_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("order");
        QTest::newRow("first after the last") << 0 << 2 << "BA";
        QTest::newRow("second to the front") << 1 << 0 << "BA";
        QTest::newRow("onto itself") << 0 << 1 << "AB";
        QTest::newRow("out of range") << 3 << 0 << "AB";
    }
    void moveAction() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, order);
        QList<QChar> items{u'A', u'B'};
        rules::moveItem(items, from, to);
        QCOMPARE(QString(items.data(), items.size()), order);
    }

    // The name is checked untrimmed; firmware below "4.34+118" loses the repeat period.
    void saveRules_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("keepsRepeat");
        // The refusal here comes from the name alone; the repeat period of a refused rule is still
        // there.
        QTest::newRow("no name") << R"({"i":1,"rp":60})" << "4.41+124" << true << true;
        // This rule never had a repeat period, so "keepsRepeat" is false without anything being
        // removed.
        QTest::newRow("empty name") << R"({"i":1,"n":""})" << "4.41+124" << true << false;
        QTest::newRow("blank name passes") << R"({"i":1,"n":"  ","rp":60})" << "4.41+124" << false << true;
        // The part before the plus sign decides first: 4.33+200 is older than 4.34+118 although
        // 200 is more than 118. The next row shows that an equal version keeps the period.
        QTest::newRow("old firmware") << R"({"i":1,"n":"a","rp":60})" << "4.33+200" << false << false;
        QTest::newRow("exactly the version") << R"({"i":1,"n":"a","rp":60})" << "4.34+118" << false << true;
    }
    void saveRules() {
        QFETCH(QString, rule);
        QFETCH(QString, firmware);
        QFETCH(bool, refused);
        QFETCH(bool, keepsRepeat);
        IFTTM r = IFTTM::fromMap(js(rule.toUtf8().constData()));
        ModuleVM m = ruleModule(1, "[]");
        m.v = firmware;
        // prepareForSave changes the rule in place, so the repeat period has to be read after this
        // call.
        QCOMPARE(rules::prepareForSave(r, m) == rules::RuleSaveProblem::noName, refused);
        QCOMPARE(r.rp.has_value(), keepsRepeat);
    }

    // A loaded group read into the editor's state and written back unchanged.
    void groupRoundTrip_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("saved");
        // A loaded 1 comes back as 1.0 and a missing second id as null; the hold time stays a
        // whole number.
        QTest::newRow("input with hold time")
            << R"([{"t":1,"i":3,"v":1,"to":30}])" << R"([{"t":1,"i":3,"i2":null,"v":1.0,"to":30}])";
        QTest::newRow("sensor, less than")
            << R"([{"t":30,"i":5,"i2":1,"v":25,"c":-1}])" << R"([{"t":30,"i":5,"i2":1,"v":25.0,"c":-1}])";
        // The internet condition needs no id: a missing one becomes 0, whereas an input without an
        // id is dropped, as the last row shows.
        QTest::newRow("internet without id")
            << R"([{"t":40,"v":0}])" << R"([{"t":40,"i":0,"i2":null,"v":0.0}])";
        // Conditions with the same type and ids share one row. The later one sets the state to 0
        // but brings no hold time, so the 30 of the first remains.
        QTest::newRow("same input twice: one row, the later state")
            << R"([{"t":1,"i":3,"v":1,"to":30},{"t":1,"i":3,"v":0}])" << R"([{"t":1,"i":3,"i2":null,"v":0.0,"to":30}])";
        // 3630 seconds is 01:00:30. The 30 seconds have to survive loading and saving even though
        // clockText shows only hours and minutes.
        QTest::newRow("window seconds kept")
            << R"([{"t":50,"st":3630,"et":86400,"dw":5,"inv":1}])" << R"([{"t":50,"st":3630,"et":86400,"dw":5,"inv":1}])";
        // A code id of 0 counts as no id, so only the raw code is written.
        QTest::newRow("raw RF code and its time")
            << R"([{"t":60,"rid":0,"code":4660,"to":1500}])" << R"([{"t":60,"code":4660,"to":1500}])";
        // The mode is rounded to a whole number, 2.6 to 3.0, and the second id is written as 0
        // here, not as null.
        QTest::newRow("security mode rounded")
            << R"([{"t":70,"i":0,"v":2.6,"to":5}])" << R"([{"t":70,"i":0,"i2":0,"v":3.0,"to":5}])";
        // Type 20 gets no row of its own. It is carried along and written after the rows, so it
        // changes places with the type 2 condition that followed it.
        QTest::newRow("older sensor kinds pass after the rows")
            << R"([{"t":20,"i":1,"v":30,"c":1},{"t":2,"i":5,"v":1}])"
            << R"([{"t":2,"i":5,"i2":null,"v":1.0},{"t":20,"i":1,"i2":null,"v":30.0,"c":1}])";
        // The group is loaded in a mixed order on purpose: build() sets the order by kind, not by
        // how the conditions came in.
        QTest::newRow("order: rows, window, security, RF, IR")
            << R"([{"t":61,"irh":77,"irid":2},{"t":60,"rid":9},{"t":71,"v":7},{"t":50,"st":0,"et":60,"dw":1},{"t":1,"i":1,"v":1}])"
            << R"([{"t":1,"i":1,"i2":null,"v":1.0},{"t":50,"st":0,"et":60,"dw":1},{"t":71,"i":0,"i2":0,"v":7.0},)"
               R"({"t":60,"rid":9},{"t":61,"irh":77,"irid":2}])";
        QTest::newRow("input without id is dropped") << R"([{"t":1,"v":1}])" << "[]";
    }
    void groupRoundTrip() {
        QFETCH(QString, group);
        QFETCH(QString, saved);
        rules::ConditionGroupState s;
        s.hydrate(conditionsOf(group));
        const auto result = s.build();
        QCOMPARE(result.problem, rules::GroupProblem::none);
        QCOMPARE(mapsOf(result.conditions), saved);
    }

    // The first problem wins, and a hold time that is not a whole number gives none.
    void groupProblems_data() {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<int>("problem");
        // The window without days comes first in the group, yet the threshold is reported: the
        // order of the checks counts, not the order of the conditions.
        QTest::newRow("threshold not a number, before the days")
            << R"([{"t":50,"dw":0},{"t":30,"i":5,"i2":0,"v":1,"c":1}])" << "abc" << int(rules::GroupProblem::badThreshold);
        // A single space is used because an empty column tells the test to leave the loaded
        // threshold alone.
        QTest::newRow("empty threshold") << R"([{"t":30,"i":5,"i2":0,"v":1,"c":1}])" << " " << int(rules::GroupProblem::badThreshold);
        QTest::newRow("no days") << R"([{"t":50,"dw":0}])" << "" << int(rules::GroupProblem::noDays);
        QTest::newRow("security mode without value") << R"([{"t":70}])" << "" << int(rules::GroupProblem::noSecurityMode);
        QTest::newRow("alarm without value") << R"([{"t":71}])" << "" << int(rules::GroupProblem::noAlarmStatus);
        QTest::newRow("RF without code") << R"([{"t":60}])" << "" << int(rules::GroupProblem::noRfCode);
        // The code id alone is not enough; without a hash the condition counts as having no code.
        QTest::newRow("IR hash 0") << R"([{"t":61,"irid":4}])" << "" << int(rules::GroupProblem::noIrCode);
    }
    void groupProblems() {
        QFETCH(QString, group);
        QFETCH(QString, threshold);
        QFETCH(int, problem);
        rules::ConditionGroupState s;
        s.hydrate(conditionsOf(group));
        // A row's key is its type, id and second id, here sensor 5 with second id 0. row() gives
        // null for groups without that row, hence the check.
        if (!threshold.isEmpty())
            if (rules::ConditionRow* r = s.row(QStringLiteral("Sensor:5:0"))) r->valueText = threshold;
        QCOMPARE(int(s.build().problem), problem);
    }

    void holdTimes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("to");
        // A typed 0 is kept as a hold time of 0 and is not the same as leaving the field empty.
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("empty") << "" << "none";
        QTest::newRow("blank") << "  " << "none";
        // A number too large for 64 bits gives no hold time, neither a cut-off value nor a
        // problem.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << "none";
        QTest::newRow("trimmed") << " 45 " << "45";
    }
    void holdTimes() {
        QFETCH(QString, typed);
        QFETCH(QString, to);
        rules::ConditionGroupState s;
        // Without a second id the key ends in a colon, "DO_Trigger:5:". The row also needs a
        // state, set on the next line, because a row without one yields no condition.
        s.ensure(IfType::DO_Trigger, 5, std::nullopt);
        s.setRowState(QStringLiteral("DO_Trigger:5:"), 1);
        s.row(QStringLiteral("DO_Trigger:5:"))->timeoutText = typed;
        const auto result = s.build();
        // Has to come before first(), which must not be called on an empty list.
        QCOMPARE(result.conditions.size(), 1);
        const auto* d = dynamic_cast<const IfDIO*>(result.conditions.first().get());
        QCOMPARE(d->to ? QString::number(*d->to) : QStringLiteral("none"), to);
    }

    // Rows the cards make come after the loaded ones, in card order.
    void rowOrder() {
        rules::ConditionGroupState s;
        s.hydrate(conditionsOf(QStringLiteral(R"([{"t":2,"i":5,"v":1}])")));
        // Adds a row for each item of the module that has none yet; the loaded output 5 keeps its
        // place at the front. The expected keys spell the type names exactly as the code does.
        s.ensureModuleRows(ruleModule(1, "[]"));
        QStringList keys;
        for (const auto& [key, row] : s.rows()) keys << key;
        QCOMPARE(keys.join(u' '), QStringLiteral("DO_Trigger:5: DI_Trigger:10: DI_Trigger:11: DI_Trigger:12: "
                                                 "DI_Trigger:13: DO_Trigger:0: Sensor:7:0 Sensor:7:1 "
                                                 "IntertnetConnection_Trigger:0:"));
        // The internet row is set before input 12, yet the output has them the other way round:
        // rows are written in row order, and those without a state are left out.
        s.setRowState(QStringLiteral("IntertnetConnection_Trigger:0:"), 1);
        s.setRowState(QStringLiteral("DI_Trigger:12:"), 0);
        QCOMPARE(mapsOf(s.build().conditions),
                 QStringLiteral(R"([{"t":2,"i":5,"i2":null,"v":1.0},{"t":1,"i":12,"i2":null,"v":0.0},)"
                                R"({"t":40,"i":0,"i2":null,"v":1.0}])"));
    }

    // A loaded RF code that the module does not list stays offered and chosen; choosing a
    // listed code takes its id; picking the stand-in again keeps the loaded code.
    void rfChoices() {
        rules::ConditionGroupState s;
        s.hydrate(conditionsOf(QStringLiteral(R"([{"t":60,"code":4660,"to":1500}])")));
        // Two of the four entries remain, "Gate" and "Raw". The one marked "rh":1 and the bare
        // number 7, which is not an object, are left out.
        s.rfCodes = rules::ConditionGroupState::rfCodesOf(
            js(R"({"params":[{"rid":3,"n":"Gate"},{"rid":4,"n":"Hidden","rh":1},{"c":99,"n":"Raw"},7]})"));
        QCOMPARE(s.rfCodes.size(), 2);
        QList<RFCodeM> offered = s.offeredRfCodes();
        // Two listed codes plus the loaded 4660, which comes last and is named after its number.
        QCOMPARE(offered.size(), 3);
        QCOMPARE(offered.last().displayName(), QStringLiteral("RF 4660"));
        s.chooseRf(4660);
        QCOMPARE(s.rfCode, std::optional<int64_t>(4660));
        // The one argument can be a code id or a raw code: 3 matches the id of "Gate", and 99
        // further down matches the raw code of "Raw". Choosing one clears the other, so a
        // condition carries either "rid" or "code", while the hold time of 1500 stays.
        s.chooseRf(3);
        QCOMPARE(s.rfRid, std::optional<int64_t>(3));
        QVERIFY(!s.rfCode);
        QCOMPARE(mapsOf(s.build().conditions), QStringLiteral(R"([{"t":60,"rid":3,"to":1500}])"));
        s.chooseRf(99);
        QCOMPARE(mapsOf(s.build().conditions), QStringLiteral(R"([{"t":60,"code":99,"to":1500}])"));
        // An object where the list should be gives no codes.
        QVERIFY(rules::ConditionGroupState::rfCodesOf(js(R"({"params":{"rid":1}})")).isEmpty());
    }

    // A loaded hash without a code id finds its code when the codes arrive.
    void irHashFindsItsCode() {
        rules::ConditionGroupState s;
        s.hydrate(conditionsOf(QStringLiteral(R"([{"t":61,"irh":255}])")));
        s.irCodesArrived(rules::ConditionGroupState::irCodesOf(
            js(R"({"params":[{"id":1,"hash":12},{"id":2,"hash":255},{"id":3,"hash":255}]})")));
        // Codes 2 and 3 share the hash 255, and the first match in the list wins. From then on the
        // id is saved along with the hash.
        QCOMPARE(s.irCodeId, std::optional<int64_t>(2));
        QCOMPARE(mapsOf(s.build().conditions), QStringLiteral(R"([{"t":61,"irh":255,"irid":2}])"));
        // The link works the other way too: choosing code 1 brings its hash, 12.
        s.chooseIr(1);
        QCOMPARE(s.irHash, std::optional<int64_t>(12));
    }

    void texts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Whole numbers keep one decimal, so a threshold of 25 reads "25.0".
        QTest::newRow("whole") << 25.0 << "25.0";
        QTest::newRow("fraction") << 21.5 << "21.5";
        QTest::newRow("negative") << -3.0 << "-3.0";
    }
    void texts() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(rules::ConditionGroupState::realText(value), text);
        // 81000 seconds are 22.5 hours, so 22:30. The end of the day stays 24:00 and does not wrap
        // to 00:00, which keeps it apart from the start.
        QCOMPARE(rules::ConditionGroupState::clockText(81000), QStringLiteral("22:30"));
        QCOMPARE(rules::ConditionGroupState::clockText(86400), QStringLiteral("24:00"));
    }
};

HALVO_TEST(RuleLogicTest)
#include "tst_rule_logic.moc"
