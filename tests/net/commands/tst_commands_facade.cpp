/*
 * Runs commands from Handlers::commands() against a Bench and checks the Outcome they return: the
 * ok flag, the error text and the reply. A test scripts the module's answer with replyWith, runs
 * the command to its end with runSync, then compares the outcome with the recorded requests or the
 * stored M1-scheds document. Where the bench's toasts and errors are checked they must be empty,
 * since showing a result is the caller's job. saveScheduleOn is the shared way in for the schedule
 * tests, with the generation choosing the legacy (0) or current (1) path.
 */
#include "CommandsFixture.h"
#include "net/commands/Commands.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {
const char* const kFacadeOk = R"({"success":true,"__halvoTransport":"local"})";

// The generation picks the protocol branch, and the schedule text is parsed into a ScheduleM, so a
// test can name just the keys it needs.
Outcome saveScheduleOn(Bench& b, int generation, const char* schedule) {
    return runSync(b.handlers->commands().collections().saveSchedule(commandModule(generation),
                                                                     ScheduleM::fromMap(js(schedule))));
}
}  // namespace

// The facade's commands hand back what happened and leave telling and closing to the page.
class CommandsFacadeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcome_data() {
        QTest::addColumn<QString>("reply");  // "" for no reply
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("after");  // stored schedules afterwards
        // Nothing is stored beforehand, so an accepted save creates the list: item 3 appears and
        // _c is null, which the summary prints as c=null. The failing rows expect "none", no
        // document at all.
        QTest::newRow("accepted") << kFacadeOk << true << "" << "c=null;3:Night";
        QTest::newRow("module's error text") << R"({"error":{"msg":"Schedule limit reached","code":9}})" << false
                                             << "Schedule limit reached"
                                             << "none";
        QTest::newRow("local time-out") << R"({"error":"timeout","__halvoTransport":"local"})" << false << "timeout"
                                        << "none";
        QTest::newRow("refused without text") << R"({"success":false})" << false << "Error sending data"
                                              << "none";
        // An empty reply cell stands for no answer, and it ends in the same general text as a
        // refusal that carries no message.
        QTest::newRow("no reply") << "" << false << "Error sending data"
                                  << "none";
    }
    void outcome() {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(QString, after);
        Bench b;
        b.replyWith(reply);
        const Outcome o = saveScheduleOn(b, 1, R"({"i":3,"n":"Night"})");
        QCOMPARE(o.ok, ok);
        QCOMPARE(bool(o), ok);
        QCOMPARE(o.error, error);
        QCOMPARE(collectionSummary(b.f.datasDoc(QStringLiteral("M1-scheds"))), after);
        // Nothing shown: that is the page's part.
        QVERIFY(b.ui.toasts.isEmpty());
        QVERIFY(b.ui.errors.isEmpty());
        // The store must be written exactly when the save succeeded, so a failed save may not even
        // touch it.
        QCOMPARE(b.written.mids.isEmpty(), !ok);
    }

    // A legacy module keeps one start time and no conditions: the stored copy is what it was
    // sent, not the richer form the editor held.
    void legacyScheduleStoredAsSent() {
        Bench b;
        b.replyWith(QString::fromLatin1(kFacadeOk));
        const Outcome o = saveScheduleOn(b, 0, R"({"i":2,"n":"Lawn","t":1,"wd":5,"ss":[480,600],"es":[500,620]})");
        QVERIFY(o.ok);
        QCOMPARE(b.f.requests.calls[0].method(), QStringLiteral("sched.upsert"));
        const Json& params = b.f.requests.calls[0].request.at("params");
        // The first start, 480 minutes, leaves as h = 480 / 60 = 8.
        QCOMPARE(dumpJsonQ(params.at("h")), QStringLiteral("8"));
        const auto stored = b.f.datasDoc(QStringLiteral("M1-scheds"));
        QVERIFY(stored);
        const auto items = Collection<ScheduleM>::fromMap(*stored).items;
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].id, std::optional<int64_t>(2));
        QCOMPARE(items[0].name, std::optional<QString>(QStringLiteral("Lawn")));
        // The second start, 600, is gone from the stored copy, because a legacy request has room
        // for a single one.
        QCOMPARE(items[0].starts, QList<int64_t>{480});
        QCOMPARE(items[0].wd, std::optional<int64_t>(5));
    }

    // A stored list that does not take the change: the module has it, the outcome says the
    // save failed and keeps the passing reply.
    void storeFailureAfterAcceptedReply() {
        Bench b;
        // The bare 5 in items is no schedule object, so putting the new schedule into this list
        // fails even though the module accepted it.
        const Json damaged = js(R"({"t":"scheds","_v":null,"_c":4,"mid":"M1","items":[5]})");
        b.f.data->set(damaged, QStringLiteral("M1-scheds"));
        b.replyWith(QString::fromLatin1(kFacadeOk));
        const Outcome o = saveScheduleOn(b, 1, R"({"i":1})");
        QVERIFY(!o.ok);
        QCOMPARE(o.error, QStringLiteral("Error sending data"));
        QVERIFY(o.reply);
        // A failed store update must leave the old document as it was, not half rewritten.
        QCOMPARE(dumpJsonQ(*b.f.datasDoc(QStringLiteral("M1-scheds"))), dumpJsonQ(damaged));
    }

    // Runs and deletes of each domain name their wire method and report the same way.
    void domains_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("method");
        QTest::newRow("run scene") << "runScene" << "scenes.run";
        QTest::newRow("delete sensor") << "deleteSensor" << "sensors.del_by_id";
        QTest::newRow("delete control") << "deleteAutomaticControl" << "acs.del_by_id";
        QTest::newRow("run rule") << "runRule" << "ift.run";
        QTest::newRow("save local config") << "saveLocalConfig" << "lconfig.set";
        QTest::newRow("save output") << "saveOutput" << "config.dout_upsert";
    }
    void domains() {
        QFETCH(QString, command);
        QFETCH(QString, method);
        Bench b;
        // The text sits under "message" here and under "msg" in outcome_data; both must reach
        // Outcome::error.
        b.replyWith(QStringLiteral(R"({"error":{"message":"Refused"}})"));
        Commands& c = b.handlers->commands();
        const ModuleVM m = commandModule(1);
        Outcome o;
        // A row name that matches no branch sends nothing, and the method comparison below then
        // fails.
        if (command == u"runScene") o = runSync(c.collections().runScene(m, 1));
        else if (command == u"deleteSensor") o = runSync(c.collections().deleteSensor(m, 1));
        else if (command == u"deleteAutomaticControl") o = runSync(c.collections().deleteAutomaticControl(m, 1));
        else if (command == u"runRule") o = runSync(c.collections().runRule(m, 1));
        else if (command == u"saveLocalConfig") o = runSync(c.moduleSettings().saveLocalConfig(m, LConfigM()));
        else if (command == u"saveOutput") o = runSync(c.outputs().saveOutput(m, DoutM1()));
        QCOMPARE(b.f.requests.methods(), QStringList{method});
        QVERIFY(!o.ok);
        QCOMPARE(o.error, QStringLiteral("Refused"));
        QVERIFY(b.ui.toasts.isEmpty());
    }

    // A legacy module runs no rule: nothing goes out, the outcome says so.
    void legacyRuleRunRefused() {
        Bench b;
        // No reply is scripted, as the refusal has to come before any request.
        const Outcome o = runSync(b.handlers->commands().collections().runRule(commandModule(0), 1));
        QVERIFY(!o.ok);
        QCOMPARE(o.error, QStringLiteral("Not implemented"));
        QVERIFY(b.f.requests.calls.empty());
    }
};
HALVO_TEST(CommandsFacadeTest)
#include "tst_commands_facade.moc"
