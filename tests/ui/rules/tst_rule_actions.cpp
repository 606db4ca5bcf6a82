// The action type chooser and the switch action editor by object name: the kinds a module
// is offered, the switch editor's checks, preview and saved fields, and a new action made
// through both pages lands in the rule.
#include "RulesRig.h"
#include "support/TestRegistry.h"
#include "ui/rules/IFTTDetailsV.h"
#include "ui/rules/RuleParts.h"
#include "ui/rules/actions/IFTT_thenSelectTypeV.h"
#include "ui/rules/actions/IFTT_thenSwitchV.h"

#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Puts module M1 in place with no rules, then opens the switch action page on the action parsed
// from the JSON text. The cast gives null when some other page is on top, so a caller should check
// the result before using it.
IFTT_thenSwitchV* openSwitch(RulesRig& rig, const QString& action) {
    rig.put(ruleModule(1, "[]"));
    rules::RuleActionArgs args{ThenBase::fromMap(js(action.toUtf8().constData()))};
    rig.navigator->open(Screen::ruleSwitchAction, ScreenArgs::record(QStringLiteral("M1"), args));
    return qobject_cast<IFTT_thenSwitchV*>(rig.top());
}

}  // namespace

class RuleActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The kinds are listed in the order they are offered, so a row fails on a changed order as
    // well as on a missing or extra kind.
    void offeredKinds_data() {
        QTest::addColumn<qint64>("flags");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("outputs");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("nothing") << qint64(0) << "4.41+124" << false << "20 10 11 2";
        QTest::newRow("outputs") << qint64(0) << "4.41+124" << true << "1 20 10 11 2";
        // The flag alone is not enough: on 4.34+118 kind 12 is held back, while the next row, on
        // 4.35+119, gets it.
        QTest::newRow("security, old firmware") << qint64(ConfigFlags::securitySystem) << "4.34+118" << false
                                                << "20 10 11 2";
        QTest::newRow("security and IR") << qint64(ConfigFlags::securitySystem | ConfigFlags::irTransmit)
                                         << "4.35+119" << false << "12 20 10 11 13 2";
        QTest::newRow("everything") << qint64(ConfigFlags::securitySystem | ConfigFlags::irTransmit |
                                              ConfigFlags::simModem)
                                    << "4.35+119" << true << "1 12 20 10 11 13 2 3 4";
    }
    void offeredKinds() {
        QFETCH(qint64, flags);
        QFETCH(QString, firmware);
        QFETCH(bool, outputs);
        QFETCH(QString, kinds);
        ModuleVM m = ruleModule(1, "[]", flags);
        m.v = firmware;
        // The module from ruleModule comes with outputs, so a row without them has to swap in an
        // empty list. With no outputs, kind 1 drops out of the expected text.
        if (!outputs) m.douts = shareList(QList<ModuleDOut>{});
        QStringList codes;
        for (int c : IFTT_thenSelectTypeV::offeredTypes(m)) codes << QString::number(c);
        QCOMPARE(codes.join(u' '), kinds);
    }

    // A fresh action: the output is asked first, then the state; empty fields write no
    // timing, a typed 0 writes 0.
    void switchChecksAndFields() {
        RulesRig rig;
        IFTT_thenSwitchV* page = openSwitch(rig, QStringLiteral(R"({"t":1})"));
        QVERIFY(page);
        // save() is called directly and the error is read on the next line without waiting, so the
        // check has to report before save() returns.
        page->save();
        QCOMPARE(rig.ui.errors, QStringList{QStringLiteral("Select an output")});
        rig.click(QStringLiteral("ruleSwitchPage.output1"));
        // Lets the event loop handle what the click left pending before the next save() looks at
        // the chosen output.
        QTest::qWait(0);
        page->save();
        // Errors pile up in the rig, so the newest one is read here; the first is still in the
        // list.
        QCOMPARE(rig.ui.errors.last(), QStringLiteral("Select an action"));
        rig.click(QStringLiteral("ruleSwitchPage.toggle"));
        QTRY_COMPARE(rig.text(QStringLiteral("ruleSwitchPage.previewLine")), QStringLiteral("Toggle output Lamp"));
        QTest::keyClicks(rig.named<QLineEdit>(QStringLiteral("ruleSwitchPage.duration")), QStringLiteral("0"));
        QTest::keyClicks(rig.named<QLineEdit>(QStringLiteral("ruleSwitchPage.delay")), QStringLiteral("5"));
        // The typed duration of 0 adds no "for ... seconds" part, so the delay of 5 stands alone
        // in the line.
        QTRY_COMPARE(rig.text(QStringLiteral("ruleSwitchPage.detailLine")), QStringLiteral("after 5 seconds delay"));
        page->save();
        // The page was opened straight from the navigator, so a successful save falls back to
        // firstPage and not to a rule editor.
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
    }

    void preview_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("detail");
        // Both timings are present, and the duration comes before the delay: dur 30 and del 5 give
        // "for 30 seconds", the dot, then "after 5 seconds delay".
        QTest::newRow("on, named") << R"({"t":1,"i":5,"s":1,"dur":30,"del":5})" << "Lamp \u2192 On"
                                   << "for 30 seconds \u00B7 after 5 seconds delay";
        QTest::newRow("off, unnamed") << R"({"t":1,"i":0,"s":0})" << "Output 1 \u2192 Off" << "";
        // Index 9 matches no output of the module, so the line says "Output" without a number, and
        // state 7 is neither on nor off, so it reads "...". Values that are not understood must
        // still give a readable line.
        QTest::newRow("unknown output, odd state") << R"({"t":1,"i":9,"s":7})" << "Output \u2192 ..." << "";
    }
    void preview() {
        QFETCH(QString, action);
        QFETCH(QString, line);
        QFETCH(QString, detail);
        RulesRig rig;
        IFTT_thenSwitchV* page = openSwitch(rig, action);
        // Both lines are read without a retry, so they must be right as soon as the page has
        // opened.
        QCOMPARE(page->previewLine(), line);
        QCOMPARE(page->detailLine(), detail);
    }

    // "Add another action" → chooser → switch editor → the rule has the new action.
    void newActionThroughBothPages() {
        RulesRig rig;
        const char* rule = R"({"i":1,"n":"a","ifs":[],"thens":[]})";
        rig.put(ruleModule(1, (QByteArray("[") + rule + "]").constData()));
        rig.navigator->open(Screen::ruleDetails, ScreenArgs::record(QStringLiteral("M1"), IFTTM::fromMap(js(rule))));
        // This pointer is kept while the chooser and the switch editor lie on top, and is read
        // again at the end. The test therefore relies on the editor page staying alive beneath
        // them.
        auto* editor = qobject_cast<IFTTDetailsV*>(rig.top());
        rig.click(QStringLiteral("ruleEditorPage.addThen"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleActionTypePage"));
        auto* option = rig.named<RuleTapCard>(QStringLiteral("ruleActionTypePage.option1"));
        QVERIFY(option);
        option->tap();
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleSwitchPage"));
        // The number in the object name is the position, not the stored index: output1 is saved as
        // "i":5 below.
        rig.click(QStringLiteral("ruleSwitchPage.output1"));
        rig.click(QStringLiteral("ruleSwitchPage.on"));
        QTest::qWait(0);
        // The wait for ruleSwitchPage above returns from the test when it fails, so the cast is
        // reached only with that page on top.
        qobject_cast<IFTT_thenSwitchV*>(rig.top())->save();
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));
        QTRY_COMPARE(editor->copy().thens.size(), 1);
        // The duration and delay fields were left empty, so neither "dur" nor "del" may appear in
        // the saved action.
        QCOMPARE(dumpJsonQ(editor->copy().thens.first()->toMap()), QStringLiteral(R"({"t":1,"i":5,"s":1})"));
    }
};

HALVO_TEST(RuleActionsTest)
#include "tst_rule_actions.moc"
