// The rule list by object name: cards and their summaries, the empty block and "New", the
// id a new rule gets, the switch sending a copy (and a failure leaving the stored value),
// run once on both generations, and delete behind its question.
#include "RulesRig.h"
#include "support/TestRegistry.h"
#include "ui/rules/IFTTDetailsV.h"
#include "ui/rules/IFTTHomeV.h"
#include "ui/rules/RuleCard.h"

#include <QMenu>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono;

namespace {

// Puts the rules page of "M1" on top by way of the navigator, so the module has to be in the rig
// before this is called. The cast gives null when another type of page is on top, and callers can
// check the result for that.
IFTTHomeV* openRules(RulesRig& rig) {
    rig.navigator->open(Screen::rules, ScreenArgs::module(QStringLiteral("M1")));
    return qobject_cast<IFTTHomeV*>(rig.top());
}

// Builds [{"i":1},{"i":2}, and so on up to {"i":12}]. The second placeholder takes the comma, or
// nothing after the last entry, because JSON allows no trailing comma.
QString twelve() {
    QString all = QStringLiteral("[");
    for (int i = 1; i <= 12; ++i) all += QStringLiteral("{\"i\":%1}%2").arg(i).arg(i < 12 ? "," : "");
    return all + u']';
}

// Opens the card's menu and triggers one entry as a user's choice would. The popup is looked up by
// the card's object name plus ".menuPopup", so renaming either breaks the lookup. QVERIFY returns
// on failure, which is why this helper has to be void.
void triggerMenu(RuleCard* card, const char* entry) {
    card->openMenu();
    auto* menu = card->findChild<QMenu*>(card->objectName() + QStringLiteral(".menuPopup"));
    QVERIFY(menu);
    // Entries are matched by object name and not by their text, so the shown wording can change
    // freely. An unknown name triggers nothing; the caller then notices because the question it
    // waits for does not appear.
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String(entry)) a->trigger();
    menu->close();
}

}  // namespace

// The class has no members: each test function builds its own RulesRig, so a data row cannot pass
// pages, modules or requests on to the next one through this object.
class RuleHomeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void summaries_data() {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("ifText");
        QTest::addColumn<QString>("ifMore");
        QTest::addColumn<QString>("thenText");
        QTest::addColumn<QString>("thenMore");
        QTest::addColumn<bool>("switchOn");
        // Only the first condition and the first action are written out, the rest are counted over
        // all groups: 2 + 3 = 5 conditions leave "+4 more", 2 actions leave "+1 more". The spaces
        // around the name are trimmed for the title.
        QTest::newRow("two groups of 2 and 3")
            << R"({"i":1,"n":" Night ","e":1,"ifs":[[{"t":40,"v":1},{"t":40,"v":0}],[{"t":40,"v":1},{"t":40,"v":1},{"t":40,"v":1}]],)"
               R"("thens":[{"t":20,"del":5},{"t":20,"del":6}]})"
            << "Night" << "Internet is connected" << "+4 more" << "Wait for 5 seconds" << "+1 more" << true;
        // An empty first group is passed over: the text comes from the first condition found, here
        // in the second group. It is the only one, so there is no "more" label.
        QTest::newRow("first group empty")
            << R"({"i":1,"n":"x","e":0,"ifs":[[],[{"t":40,"v":0}]],"thens":[]})"
            << "x" << "Internet is not connected" << "" << "No actions" << "" << false;
        // A name of spaces counts as no name, and a rule without "e" shows its switch off, just
        // like "e":0.
        QTest::newRow("blank name, no e") << R"({"i":1,"n":"   "})"
                                          << "Unnamed Automation" << "No conditions" << "" << "No actions" << ""
                                          << false;
    }
    void summaries() {
        QFETCH(QString, rule);
        QFETCH(QString, title);
        QFETCH(QString, ifText);
        QFETCH(QString, ifMore);
        QFETCH(QString, thenText);
        QFETCH(QString, thenMore);
        QFETCH(bool, switchOn);
        RulesRig rig;
        // The row holds one rule object, while ruleModule takes a list, hence the brackets.
        rig.put(ruleModule(1, (u'[' + rule + u']').toUtf8().constData()));
        QVERIFY(openRules(rig));
        // A card is named after the module id and the rule id, so rule 1 of "M1" is "M1:1"; its
        // labels and switch add their own suffix.
        const QString c = QStringLiteral("rulesPage.card.M1:1.");
        QCOMPARE(rig.text(c + QStringLiteral("title")), title);
        QCOMPARE(rig.text(c + QStringLiteral("ifText")), ifText);
        QCOMPARE(rig.text(c + QStringLiteral("thenText")), thenText);
        // A hidden label reads as an empty string here, so one column can say both "not shown" and
        // which text is shown. isVisible() also needs the parents to be on screen.
        auto more = [&](const QString& name) {
            auto* l = rig.named<QLabel>(c + name);
            return l->isVisible() ? l->text() : QString();
        };
        QCOMPARE(more(QStringLiteral("ifMore")), ifMore);
        QCOMPARE(more(QStringLiteral("thenMore")), thenMore);
        QCOMPARE(rig.named<QAbstractButton>(c + QStringLiteral("switch"))->isChecked(), switchOn);
    }

    // The empty block and "New" both open the editor for the first free id; twelve rules
    // turn "New" off.
    void addAndLimits_data() {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("newEnabled");
        QTest::addColumn<qint64>("newId");
        QTest::newRow("none") << "[]" << true << true << qint64(1);
        // The lowest hole is taken, not the number after the highest: with 1, 2 and 4 in use the
        // new id is 3, not 5.
        QTest::newRow("gap") << R"([{"i":1},{"i":2},{"i":4}])" << false << true << qint64(3);
        // The 0 is a filler: the test returns before it reads the id when "New" is disabled.
        QTest::newRow("twelve") << twelve() << false << false << qint64(0);
    }
    void addAndLimits() {
        QFETCH(QString, rules);
        QFETCH(bool, empty);
        QFETCH(bool, newEnabled);
        QFETCH(qint64, newId);
        RulesRig rig;
        rig.put(ruleModule(1, rules.toUtf8().constData()));
        IFTTHomeV* page = openRules(rig);
        QVERIFY(page);
        QCOMPARE(rig.named(QStringLiteral("rulesPage.empty"))->isVisible(), empty);
        QCOMPARE(rig.named<QPushButton>(QStringLiteral("rulesPage.new"))->isEnabled(), newEnabled);
        if (!newEnabled) return;
        // An empty list is started from the button in the empty block, a filled one from "New";
        // both have to end in the same editor.
        rig.click(empty ? QStringLiteral("rulesPage.createFirst") : QStringLiteral("rulesPage.new"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));
        auto* editor = qobject_cast<IFTTDetailsV*>(rig.top());
        // The id and "e":1 are already set in the editor's copy before anything is saved, so a new
        // rule starts switched on.
        QCOMPARE(editor->copy().id, std::optional<int64_t>(newId));
        QCOMPARE(editor->copy().e, std::optional<int64_t>(1));
        // The new rule has no name yet, and the editor shows this message in the name's place from
        // the start.
        QCOMPARE(rig.top()->findChild<QLabel*>(QStringLiteral("ruleEditorPage.nameText"))->text(),
                 QStringLiteral("If-Then name cannot be empty"));
    }

    // Twelve rules take 1..12: an add that reaches the page anyway (not through the
    // disabled button) shows the notice and opens nothing.
    void addAboveTwelve() {
        RulesRig rig;
        rig.put(ruleModule(1, twelve().toUtf8().constData()));
        IFTTHomeV* page = openRules(rig);
        QVERIFY(page);
        // Called directly because a click on a disabled button does nothing, so the page's own
        // check would not be reached that way.
        page->onAdd();
        QCOMPARE(rig.topName(), QStringLiteral("rulesPage"));
        QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("Maximum 12 automations can be created")});
    }

    // Switching sends a copy with only "e" changed; while it is out the switch shows the new
    // position and is off-limits; a failure leaves the stored rule (absent "e" stays absent).
    void toggle_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("passing") << kRuleOk << true;
        QTest::newRow("refused") << R"({"error":{"code":5,"message":"busy"}})" << false;
        QTest::newRow("no answer") << "" << false;
    }
    void toggle() {
        QFETCH(QString, reply);
        QFETCH(bool, stored);
        RulesRig rig;
        // No "e" here, so the switch starts off and the click turns it on.
        const char* rules = R"([{"i":1,"n":"Night","ifs":[[{"t":1,"i":10,"v":1}]],"thens":[{"t":20,"del":5}]}])";
        // The kept document is separate from the module's own rule list and is where the end of
        // this test looks for the change. It too starts without "e", so an "e":1 found there later
        // can only come from the switch.
        rig.bench.f.data->set(js(R"({"t":"ifts","_v":1,"_c":3,"mid":"M1","items":[{"i":1,"n":"Night"}]})"),
                              QStringLiteral("M1-ifts"));
        rig.put(ruleModule(1, rules));
        IFTTHomeV* page = openRules(rig);
        const QString sw = QStringLiteral("rulesPage.card.M1:1.switch");
        QVERIFY(!rig.named<QAbstractButton>(sw)->isChecked());
        // With the rig's clock and a hold of 500 ms the request stays out until the test moves the
        // clock on, which gives time to look at the pending state. Both have to be set before the
        // click.
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = milliseconds(500);
        rig.bench.replyWith(reply);
        rig.click(sw);
        QTRY_VERIFY(page->isPending(1));
        QVERIFY(rig.named<QAbstractButton>(sw)->isChecked());
        QVERIFY(!rig.named<QAbstractButton>(sw)->isEnabled());
        QTRY_COMPARE(rig.methods(), QStringList{QStringLiteral("ift.upsert")});
        // Parameters are compared as text, so key order counts as well. The condition has gone
        // through the rule model, which is why "i2":null appears and the value 1 is written as
        // 1.0.
        QCOMPARE(rig.lastParams(), QStringLiteral(R"({"i":1,"ifs":[[{"t":1,"i":10,"i2":null,"v":1.0}]],)"
                                                  R"("thens":[{"t":20,"del":5}],"n":"Night","e":1})"));
        // Moving the clock by the whole hold time lets the answer through; only then may the
        // pending mark go away.
        rig.clock.advance(milliseconds(500));
        QTRY_VERIFY(!page->isPending(1));
        // The listed rule is the module's own: it never changed.
        QVERIFY(!rig.modules->find(QStringLiteral("M1"))->ruleList().first().e);
        const QString kept = dumpJsonQ(rig.bench.f.datasDoc(QStringLiteral("M1-ifts"))->at("items"));
        QCOMPARE(kept.contains(QStringLiteral(R"("e":1)")), stored);
        // A failure is reported exactly once, and the switch falls back to the position of the
        // unchanged rule.
        if (!stored) {
            QCOMPARE(rig.ui.errors.size(), 1);
            QVERIFY(!rig.named<QAbstractButton>(sw)->isChecked());
        }
    }

    // Run once asks first; no sends nothing; generation 0 answers "Not implemented" without
    // a request.
    void runOnce_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("info");
        // An empty "info" means that the test does not look at the info messages for that row.
        QTest::newRow("current, yes") << 1 << true << QStringList{QStringLiteral("ift.run")} << "";
        QTest::newRow("current, no") << 1 << false << QStringList{} << "";
        QTest::newRow("legacy, yes") << 0 << true << QStringList{} << "Not implemented";
    }
    void runOnce() {
        QFETCH(int, generation);
        QFETCH(bool, yes);
        QFETCH(QStringList, sent);
        QFETCH(QString, info);
        RulesRig rig;
        rig.put(ruleModule(generation, R"([{"i":2,"n":"a"}])"));
        openRules(rig);
        triggerMenu(rig.named<RuleCard>(QStringLiteral("rulesPage.card.M1:2")), "runOnce");
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(rig.answer(yes));
        // Lets the event loop run before the comparison. Where nothing should be sent, the
        // comparison would otherwise pass at once on the still empty list and miss a request that
        // is sent a moment later.
        QTest::qWait(0);
        QTRY_COMPARE(rig.methods(), sent);
        if (!info.isEmpty()) QTRY_COMPARE(rig.ui.infos, QStringList{info});
        if (!sent.isEmpty()) {
            // The run request names the rule by its id alone; the toast follows once the answer is
            // in.
            QCOMPARE(rig.lastParams(), QStringLiteral(R"({"i":2})"));
            QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Executed")});
        }
    }

    // Delete asks; on yes the current generation deletes by id, the legacy one sends its
    // whole kept list without the rule.
    void remove_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("params");
        QTest::newRow("current") << 1 << "ift.del_by_id" << R"({"i":2})";
        // The older format calls the id "id" instead of "i" and writes empty lists for the missing
        // conditions and actions.
        QTest::newRow("legacy") << 0 << "iftt.set" << R"({"iftts":[{"id":1,"ifs":[],"thens":[],"n":"keep"}]})";
    }
    void remove() {
        QFETCH(int, generation);
        QFETCH(QString, method);
        QFETCH(QString, params);
        RulesRig rig;
        // Both the kept document and the module get the same two rules, so the same setup serves
        // either generation.
        rig.bench.f.data->set(js(R"({"t":"ifts","_v":1,"_c":2,"mid":"M1","items":[{"i":1,"n":"keep"},{"i":2,"n":"go"}]})"),
                              QStringLiteral("M1-ifts"));
        rig.put(ruleModule(generation, R"([{"i":1,"n":"keep"},{"i":2,"n":"go"}])"));
        openRules(rig);
        auto* card = rig.named<RuleCard>(QStringLiteral("rulesPage.card.M1:2"));
        // This goes through the Delete key on the card and not through its menu, so the shortcut
        // is covered too.
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Delete);
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(rig.answer(true));
        QTRY_COMPARE(rig.methods(), QStringList{method});
        QCOMPARE(rig.lastParams(), params);
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Deleted")});
    }
};

HALVO_TEST(RuleHomeTest)
#include "tst_rule_home.moc"
