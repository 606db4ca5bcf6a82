// Pictures of the rule list, the rule editor and the condition group editor in English and
// Persian, light and dark, narrow and wide: they must draw, show every character and
// mirror in Persian.
#include "RulesRig.h"
#include "core/log/LogA.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// One rule with two groups and two actions, one switched off without actions, and one without a
// name or content. The first window runs from 79200 to 21600 seconds, 22:00 to 06:00, so it
// crosses midnight.
const char* const kShotRules =
    R"([{"i":1,"n":"Night lights","e":1,"rp":90,"ifs":[[{"t":1,"i":10,"v":1,"to":30},{"t":50,"st":79200,"et":21600,"dw":127}],)"
    R"([{"t":40,"v":0}]],"thens":[{"t":20,"del":5},{"t":13,"irid":2}]},)"
    R"({"i":2,"n":"Frost guard","e":0,"ifs":[[{"t":30,"i":7,"i2":0,"v":2,"c":-1}]],"thens":[]},)"
    R"({"i":3,"ifs":[],"thens":[]}])";

// One condition for each kind of card, so that a single page shows them all filled in. The
// infrared hash 255 comes without a code id; the reply set up in the test lists a code with that
// hash.
const char* const kShotGroup =
    R"([{"t":1,"i":10,"v":1,"to":30},{"t":30,"i":7,"i2":0,"v":2,"c":-1},{"t":50,"st":79200,"et":21600,"dw":85,"inv":1},)"
    R"({"t":70,"v":2,"to":10},{"t":60,"code":4660},{"t":61,"irh":255}])";

}  // namespace

class RuleShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() { addShotRows(); }
    void screens() {
        // Runs once for each size and language it is given. Every run builds a new rig, and "end"
        // keeps the picture names apart.
        shootNarrowAndWide([&](QSize size, const QString& end, const QString& lang) {
            RulesRig rig(size);
            const int64_t flags = ConfigFlags::securitySystem | ConfigFlags::rfCodeLibrary | ConfigFlags::irReceive;
            ModuleVM m = ruleModule(1, kShotRules, flags, false);
            m.sched_enabled = 1;
            // Has to be in place before the pages open, so that a request they send finds this
            // answer.
            rig.bench.replyWith(QStringLiteral(R"({"params":[{"id":2,"n":"TV power","hash":255}]})"));
            rig.put(m);
            rig.navigator->open(Screen::rules, ScreenArgs::module(QStringLiteral("M1")));
            // Checks the mirroring itself, since a saved picture alone would not make the test
            // fail.
            QCOMPARE(rig.top()->layoutDirection(), lang == u"fa" ? Qt::RightToLeft : Qt::LeftToRight);
            saveShot(rig.window.get(), QStringLiteral("rules_list_%1").arg(end));

            rig.navigator->open(Screen::ruleDetails, ScreenArgs::record(QStringLiteral("M1"), m.ruleList().first()));
            saveShot(rig.window.get(), QStringLiteral("rules_editor_%1").arg(end));
            // The last rule has no name, conditions or actions, so the editor looks as it does for
            // a new one.
            rig.navigator->open(Screen::ruleDetails, ScreenArgs::record(QStringLiteral("M1"), m.ruleList().last()));
            saveShot(rig.window.get(), QStringLiteral("rules_editor_new_%1").arg(end));

            rules::RuleGroupArgs group;
            for (const Json& item : js(kShotGroup)) group.conditions << IfBase::fromMap(item);
            rig.navigator->open(Screen::ruleConditions, ScreenArgs::record(QStringLiteral("M1"), group));
            // Lets waiting events run first, so that the picture shows the page after them.
            QTest::qWait(0);
            saveShot(rig.window.get(), QStringLiteral("rules_group_%1").arg(end));
            if (auto* scroll = rig.named<QScrollArea>(QStringLiteral("ruleGroupPage.scroll"))) {
                // The page can be taller than the window, so a second picture shows its lower end.
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                saveShot(rig.window.get(), QStringLiteral("rules_group_end_%1").arg(end));
            }

            ModuleVM empty = ruleModule(1, "[]");
            // A separate id keeps this module from replacing "M1". The navigator then goes back to
            // its first page, so the empty list does not open on top of the pages for "M1".
            empty.mid = QStringLiteral("M2");
            rig.put(empty);
            rig.navigator->backToFirst();
            rig.navigator->open(Screen::rules, ScreenArgs::module(QStringLiteral("M2")));
            saveShot(rig.window.get(), QStringLiteral("rules_empty_%1").arg(end));
        });
    }
};

HALVO_TEST(RuleShotsTest)
#include "tst_rule_shots.moc"
