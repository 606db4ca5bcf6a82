// The alert rules screen's controller over a fake backend and a fake road to the module's
// SIM rules: loads and stale replies, the reaction to links, the credit, and saves with
// their order, refusals and recovery.
#include "core/module/ModuleVM.h"
#include "net/notify/AlertRulesController.h"
#include "support/FakeAlertBackend.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::test;
namespace ar = halvo::alertrules;

namespace alertctl {

using S = NotificationSourceState;

// Gives a task without a result a value, so that startTask() can watch it like a save. The task is
// taken by value: the coroutine frame then owns it for as long as it waits.
QCoro::Task<bool> finished(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

// Comparing names instead of enum values makes a failed QCOMPARE print readable states.
QString name(S s) { return toString(s); }

// Stands for a dialog the user dismisses at once, so a save that waits for it goes on without help
// from the test.
QCoro::Task<> closedAtOnce() { co_return; }

// An exchange holds the reply first and the error second; this one has a reply and no error.
DirectNotifRpcExchange replyOf(const char* json) { return {J(json), std::nullopt}; }

// Everything one test needs around a controller. The lambdas given to the controller capture this,
// so a Rig must stay where it was built and not be moved.
struct Rig {
    FakeClock clock;
    FakeAlertBackend backend;
    // Read through the link lambdas whenever the controller asks. Flipping one sends no signal; a
    // test that wants the loaded states to follow calls connectivityChanged() afterwards.
    bool cloud = true, local = true;
    // An empty text stands for no known address and reaches the controller as nullopt.
    QString ip = QStringLiteral("127.0.0.1");
    QStringList infos, toasts;
    // Declared last and so destroyed first, while the backend, the clock and the flags it refers
    // to still exist.
    std::unique_ptr<AlertRulesController> ctl;

    explicit Rig(ModuleVM vm = alertModule()) {
        // The default module: it returns the stored SIM rules for dnotif.get and answers any other
        // method with a rule without methods. Tests replace this for errors or for an echo.
        backend.sim->answer = [](const Json& r) {
            if (r["method"] == "dnotif.get") return replyOf(kSimGet);
            return replyOf(R"({"params":{"t":"SS_TRG","ms":[]}})");
        };
        AlertLinks links{[this] { return cloud; }, [this] { return local; },
                         [this] { return ip.isEmpty() ? std::nullopt : std::optional<QString>(ip); }};
        AlertPrompts prompts{[this](QString t) {
                                 infos << t;
                                 return closedAtOnce();
                             },
                             [this](QString t) { toasts << t; }};
        ctl = std::make_unique<AlertRulesController>(std::move(vm), backend, links, prompts, clock);
    }
    const NotificationEventType& type(const QString& code) const {
        for (const auto& t : ctl->eventTypes())
            if (t.code == code) return t;
        // Ends the whole test program, so a mistyped code can't pass for a channel that is
        // switched off.
        qFatal("no event type");
    }
    // Builds what the editor would return if the user changed nothing. Tests alter single entries
    // of it, so that save() finds just those differences. It dereferences the snapshot, so the SIM
    // rules must have been loaded before.
    ar::RuleEditorResult editing(const QString& code) const {
        ar::RuleEditorResult r;
        r.enabledChannels = type(code).enabled;
        r.recipients.insert("dsms", ar::ruleRecipients(&*ctl->directSnapshot(), code, "dsms"));
        r.recipients.insert("dcal", ar::ruleRecipients(&*ctl->directSnapshot(), code, "dcal"));
        return r;
    }
};

}  // namespace alertctl

using namespace alertctl;

// Every test builds its own Rig on the stack, so nothing carries over. The fakes answer at once
// unless told to hold, which is why many results can be checked right after start().
class TestAlertRulesController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startLoadsBothSourcesAndCredit() {
        Rig rig;
        // A method may come as plain text or as an object with a method key; both forms must
        // switch the channel on.
        rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_TRG","methods":["push",{"method":"sms"}]}]})"); };
        rig.ctl->start();
        QCOMPARE(rig.backend.calls, (QStringList{"notif.getall", "credit.get"}));
        QCOMPARE(rig.backend.sim->methods, QStringList{"dnotif.get"});
        QCOMPARE(name(rig.ctl->cloudState()), name(S::loaded));
        QCOMPARE(name(rig.ctl->directState()), name(S::loaded));
        QCOMPARE(rig.ctl->credit().value_or(-1), int64_t(1200));
        QVERIFY(rig.type("SS_TRG").isChannelEnabled("push"));
        QVERIFY(rig.type("SS_TRG").isChannelEnabled("sms"));
        // The dsms channel comes from the SIM rules and the other two from the cloud, so one event
        // type merges both sources.
        QVERIFY(rig.type("SS_TRG").isChannelEnabled("dsms"));
        QVERIFY(!rig.type("SS_ARM").isChannelEnabled("push"));
    }

    // Cloud down at the start: nothing goes to the backend; a module without SIM hardware
    // never asks for its SIM rules.
    void nothingSentWithoutRoutes() {
        Rig rig(alertModule(0x20));
        rig.cloud = false;
        rig.ctl->start();
        QVERIFY(rig.backend.calls.isEmpty());
        QVERIFY(rig.backend.sim->methods.isEmpty());
        QCOMPARE(name(rig.ctl->cloudState()), name(S::unreachable));
        // Counts as loaded with nothing in it rather than as a failure; the generation of 0 shows
        // that no load was accepted.
        QCOMPARE(name(rig.ctl->directState()), name(S::loadedEmpty));
        QCOMPARE(rig.ctl->directGeneration(), 0);
        QVERIFY(!rig.ctl->credit());
    }

    void cloudReplies_data() {
        QTest::addColumn<QString>("reply");  // "throw", "timeout" or a reply
        QTest::addColumn<int>("state");
        // An empty list is a valid answer and clears the preferences. A wrong or missing params is
        // an error, and no answer in time means unreachable.
        QTest::newRow("empty list") << R"({"params":[]})" << int(S::loadedEmpty);
        QTest::newRow("params not a list") << R"({"params":{"type":"SS_TRG"}})" << int(S::error);
        QTest::newRow("no params") << R"({"result":"ok"})" << int(S::error);
        QTest::newRow("backend error") << "throw" << int(S::error);
        QTest::newRow("time-out") << "timeout" << int(S::unreachable);
    }
    void cloudReplies() {
        QFETCH(QString, reply);
        QFETCH(int, state);
        Rig rig;
        // The first load switches push on, so that the second one has something to keep or to
        // clear.
        rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_TRG","methods":["push"]}]})"); };
        rig.ctl->start();
        QVERIFY(rig.type("SS_TRG").isChannelEnabled("push"));
        if (reply == "throw") {
            rig.backend.getall = []() -> Json { throw AppError(QStringLiteral("Module not found")); };
        } else if (reply == "timeout") {
            // The backend keeps the reply back until released() is emitted below.
            rig.backend.holdGetAll = true;
        } else {
            rig.backend.getall = [reply] { return J(reply); };
        }
        // Started without waiting for its end, because in the time-out row it finishes only when
        // the clock moves.
        auto load = startTask(finished(rig.ctl->loadCloud()));
        // Exactly the request limit, enough to end the held request. In the other rows the load is
        // finished already and this changes nothing.
        rig.clock.advance(AlertRulesController::kRequestLimit);
        QVERIFY(load->done);
        QCOMPARE(int(rig.ctl->cloudState()), state);
        // The last good preferences stay in use unless a new list was accepted.
        QCOMPARE(rig.type("SS_TRG").isChannelEnabled("push"), state != int(S::loadedEmpty));
        Q_EMIT rig.backend.released();  // the late reply changes nothing
        QCoreApplication::processEvents();
        QCOMPARE(int(rig.ctl->cloudState()), state);
    }

    // A reply that arrives after a newer load started, or after the cloud went down, is
    // dropped.
    void staleCloudReplies() {
        Rig rig;
        rig.ctl->start();
        // Set after start(), so the first load has gone through and only the next one hangs.
        rig.backend.holdGetAll = true;
        rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_TRG","methods":["sms"]}]})"); };
        auto first = startTask(finished(rig.ctl->loadCloud()));
        // The cloud goes down while the reply is still on its way, which makes that reply stale.
        rig.cloud = false;
        rig.ctl->connectivityChanged();
        QCOMPARE(name(rig.ctl->cloudState()), name(S::unreachable));
        Q_EMIT rig.backend.released();
        // The load itself must come to an end even though its result is thrown away.
        QTRY_VERIFY(first->done);
        QCOMPARE(name(rig.ctl->cloudState()), name(S::unreachable));
        QVERIFY(!rig.type("SS_TRG").isChannelEnabled("sms"));

        // Back up: cloud, credit and SIM rules are read again without the user.
        rig.backend.holdGetAll = false;
        // Emptied so that the comparisons below see only what the return of the cloud sets off.
        rig.backend.calls.clear();
        rig.backend.sim->methods.clear();
        rig.cloud = true;
        rig.ctl->connectivityChanged();
        QCOMPARE(rig.backend.calls, (QStringList{"notif.getall", "credit.get"}));
        QCOMPARE(rig.backend.sim->methods, QStringList{"dnotif.get"});
        // The same reply that was dropped before is accepted now, since it belongs to the current
        // load.
        QVERIFY(rig.type("SS_TRG").isChannelEnabled("sms"));
    }

    void localLinkLost_data() {
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<int64_t>("flags");
        QTest::addColumn<int>("state");
        // The narrow protocol can also go through the cloud, so losing the local link alone leaves
        // it usable. The legacy one works over the local link only.
        QTest::newRow("narrow, cloud still there") << false << true << int64_t(0x10021) << int(S::loaded);
        QTest::newRow("legacy") << true << true << int64_t(0x10021) << int(S::unsupported);
        QTest::newRow("narrow, no cloud") << false << false << int64_t(0x10021) << int(S::unreachable);
        // The flags differ from the other rows in bit 0x10000 alone. Without it there is no remote
        // way even in principle, hence unsupported and not unreachable.
        QTest::newRow("narrow, no cloud, no remote flag") << false << false << int64_t(0x21) << int(S::unsupported);
    }
    void localLinkLost() {
        QFETCH(bool, legacy);
        QFETCH(bool, cloud);
        QFETCH(int64_t, flags);
        QFETCH(int, state);
        Rig rig(alertModule(flags));
        if (legacy) {
            // The error for an unknown method makes the controller fall back to the legacy
            // protocol, which reads the rules from the module's configuration.
            rig.backend.sim->answer = [](const Json&) {
                return DirectNotifRpcExchange{std::nullopt, J(R"({"code":404,"msg":"Method not found"})")};
            };
            LConfigM lc;
            // Empty but present: the configuration then has a rule list that can be loaded.
            lc.dnotifs = QList<DirectNotifRuleM>{};
            rig.backend.sim->lconfig = lc;
        }
        rig.ctl->start();
        // Makes sure the fallback took place before the link is cut; otherwise the legacy row
        // would test the narrow protocol.
        QVERIFY(rig.ctl->directProtocol() ==
                (legacy ? DirectNotifProtocol::legacyLocal : DirectNotifProtocol::narrow));
        rig.cloud = cloud;
        rig.local = false;
        rig.ctl->connectivityChanged();
        // The first row asks only that the SIM rules remain available, not for one exact state.
        if (state != int(S::loaded)) QCOMPARE(int(rig.ctl->directState()), state);
        else QVERIFY(!isUnavailable(rig.ctl->directState()));
        QVERIFY(rig.ctl->directSnapshot().has_value());  // the last good snapshot stays
    }

    void credit_data() {
        QTest::addColumn<QString>("reply");  // JSON of the credit, "none" or "throw"
        QTest::addColumn<int>("credit");     // -1: none
        QTest::newRow("integer") << "25000" << 25000;
        // A clear answer that there is no credit removes the old value of 7, while an answer that
        // can't be read leaves it in place.
        QTest::newRow("no credit") << "none" << -1;
        // Only whole numbers count: 12.5 is not rounded, and the text in the next row is not
        // converted.
        QTest::newRow("real is ignored") << "12.5" << 7;
        QTest::newRow("text is ignored") << "\"9\"" << 7;
        QTest::newRow("failure is ignored") << "throw" << 7;
    }
    void credit() {
        QFETCH(QString, reply);
        QFETCH(int, credit);
        Rig rig;
        rig.backend.credit = [] { return std::optional<Json>(Json(7)); };
        rig.ctl->start();
        // Exchanged after start(), so the controller already holds 7 when the reply under test
        // arrives.
        rig.backend.credit = [reply]() -> std::optional<Json> {
            if (reply == "throw") throw AppError(QStringLiteral("down"));
            if (reply == "none") return std::nullopt;
            return J(reply);
        };
        runSync(rig.ctl->loadCredit());
        QCOMPARE(rig.ctl->credit().value_or(-1), int64_t(credit));
    }

    void editability() {
        Rig rig;
        rig.ctl->start();
        QVERIFY(rig.ctl->isChannelEditable("push"));
        QVERIFY(rig.ctl->isChannelEditable("dsms"));
        QVERIFY(!rig.ctl->isChannelEditable("fax"));
        // The links change without connectivityChanged(). Editability asks them directly, so it is
        // false at once although both sources still count as loaded.
        rig.cloud = false;
        rig.local = false;
        QVERIFY(!rig.ctl->isChannelEditable("push"));
        QVERIFY(!rig.ctl->isChannelEditable("dcal"));
        // Loaded but without a route: the reason says so.
        QCOMPARE(rig.ctl->unavailableChannelText("dcal"), QStringLiteral("No route is currently available."));
        // Now the cloud state itself becomes unreachable, and the text changes from a missing
        // route to a failed source.
        rig.ctl->connectivityChanged();
        QCOMPARE(rig.ctl->unavailableChannelText("push"),
                 QStringLiteral("Unavailable. Check the connection and retry."));
    }

    // Cloud changes go one after the other in the result's order, then one reload; an
    // answer without changes sends nothing.
    void saveCloudChanges() {
        Rig rig;
        rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_TRG","methods":["sms"]}]})"); };
        rig.ctl->start();
        rig.backend.calls.clear();
        // Saving an unchanged rule succeeds without a request, not even a reload.
        QVERIFY(runSync(rig.ctl->save("SS_TRG", rig.editing("SS_TRG"))));
        QVERIFY(rig.backend.calls.isEmpty());
        // The one method is the dnotif.get from start(), so no patch was sent.
        QVERIFY(rig.backend.sim->methods.size() == 1);

        ar::RuleEditorResult r = rig.editing("SS_TRG");
        // sms is changed before push, and the calls below come in that order, which is not the
        // alphabetical one.
        r.enabledChannels.set("sms", false);
        r.enabledChannels.set("push", true);
        QVERIFY(runSync(rig.ctl->save("SS_TRG", r)));
        // Only channels that differ from the loaded state are sent. dsms is on before and after,
        // so no SIM patch is due either.
        QCOMPARE(rig.backend.calls,
                 (QStringList{"notif.set SS_TRG sms 0", "notif.set SS_TRG push 1", "notif.getall"}));
        QVERIFY(!rig.ctl->isSaving());
    }

    // The second notif.set fails: no patch goes out, the cloud is read again, and the user
    // is told to review.
    void saveFailsHalfWay() {
        Rig rig;
        rig.ctl->start();
        rig.backend.calls.clear();
        rig.backend.sim->methods.clear();
        // Fails by channel: the call for sms gets through and the one for push throws, which
        // leaves the cloud half changed.
        rig.backend.set = [](const QString& call) -> Json {
            if (call.contains("push")) throw AppError(QStringLiteral("refused"));
            return J(R"({"result":"ok"})");
        };
        ar::RuleEditorResult r = rig.editing("SS_TRG");
        r.enabledChannels.set("sms", true);
        r.enabledChannels.set("push", true);
        r.enabledChannels.set("dsms", false);  // a direct change too
        QVERIFY(!runSync(rig.ctl->save("SS_TRG", r)));
        // The reload after the failure shows which of the changes the cloud has really taken.
        QCOMPARE(rig.backend.calls,
                 (QStringList{"notif.set SS_TRG sms 1", "notif.set SS_TRG push 1", "notif.getall"}));
        // The cloud part goes first, and the SIM patch is sent only when all of it succeeded. The
        // dsms change therefore never leaves the controller.
        QVERIFY(rig.backend.sim->methods.isEmpty());
        QCOMPARE(rig.infos.size(), 1);
        QVERIFY(rig.infos[0].startsWith("Some changes may have been applied."));
        QVERIFY(!rig.ctl->isSaving());
    }

    void firstSetTimesOut() {
        Rig rig;
        rig.ctl->start();
        rig.backend.calls.clear();
        rig.backend.holdSet = true;
        ar::RuleEditorResult r = rig.editing("SS_TRG");
        r.enabledChannels.set("push", true);
        // The save can't finish until the clock moves, so it is started and watched, not run to
        // its end.
        auto save = startTask(rig.ctl->save("SS_TRG", r));
        QVERIFY(rig.ctl->isSaving());
        rig.clock.advance(AlertRulesController::kRequestLimit);
        QVERIFY(save->done);
        // The fallback is true, so a save that ended without a value would fail here as well.
        QCOMPARE(save->value.value_or(true), false);
        // A change without an answer may still have been made, so the cloud is read again after a
        // time-out too.
        QCOMPARE(rig.backend.calls, (QStringList{"notif.set SS_TRG push 1", "notif.getall"}));
        QCOMPARE(rig.infos.size(), 1);
        Q_EMIT rig.backend.released();  // the late answer finds nothing waiting for it
        QCoreApplication::processEvents();
    }

    // Refusals come before anything is sent; SIM-only changes need no cloud.
    void refusals_data() {
        QTest::addColumn<QString>("change");  // "cloud" or "sim"
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("info");
        QTest::newRow("cloud while in error") << "cloud" << "cloudError"
                                              << "Cloud notification settings are unavailable. Reload and try again.";
        QTest::newRow("cloud without internet") << "cloud" << "noInternet"
                                                << "Cloud notification settings are unavailable. Reload and try again.";
        QTest::newRow("sim not loaded") << "sim" << "simError"
                                        << "Direct SIM settings are not loaded. Reload and try again.";
        QTest::newRow("legacy without local link") << "sim" << "legacyNoLocal"
                                                   << "To change this setting, connect to the device local Wi‑Fi";
        QTest::newRow("narrow without route") << "sim" << "noRoute"
                                              << "Direct SIM settings are currently unavailable.";
        // An empty info means that the save must succeed: the failed cloud load doesn't matter to
        // a change of SIM channels.
        QTest::newRow("sim while cloud down") << "sim" << "cloudError" << "";
    }
    void refusals() {
        QFETCH(QString, change);
        QFETCH(QString, setup);
        QFETCH(QString, info);
        Rig rig;
        // The failures that concern loading are set up before start(). The lost links come after
        // it, so that the sources are loaded and only the way to them is gone.
        if (setup == "cloudError") rig.backend.getall = []() -> Json { throw AppError(QStringLiteral("x")); };
        if (setup == "simError")
            rig.backend.sim->answer = [](const Json&) { return DirectNotifRpcExchange{std::nullopt, J(R"({"code":500})")}; };
        if (setup == "legacyNoLocal") {
            rig.backend.sim->answer = [](const Json&) {
                // The text is in capitals and under message, where other tests use msg: the
                // fallback must recognise both spellings.
                return DirectNotifRpcExchange{std::nullopt, J(R"({"code":404,"message":"METHOD NOT FOUND"})")};
            };
            LConfigM lc;
            lc.susers = QList<SimUserM>{SimUserM{QStringLiteral("0912"), {}}};
            rig.backend.sim->lconfig = lc;
        }
        rig.ctl->start();
        // Without connectivityChanged() the controller still holds loaded states, so save() has to
        // ask the links itself before it sends anything.
        if (setup == "noInternet") rig.cloud = false;
        if (setup == "legacyNoLocal") rig.local = false;
        if (setup == "noRoute") {
            rig.local = false;
            rig.cloud = false;
        }
        rig.backend.calls.clear();
        rig.backend.sim->methods.clear();
        // Built by hand, because editing() needs a loaded snapshot and the simError row has none.
        ar::RuleEditorResult r;
        if (change == "cloud") {
            // dsms is on in the default SIM rules and missing here, so these rows carry a SIM
            // change as well. The user still gets the cloud message alone.
            r.enabledChannels.set("push", true);
        } else {
            r.enabledChannels.set("dsms", true);
            r.recipients.insert("dsms", {"0912"});
        }
        const bool saved = runSync(rig.ctl->save("SS_TRG", r));
        if (info.isEmpty()) {
            QVERIFY(saved);
            // Just the patch: its reply is enough, and the rules are not read a second time.
            QCOMPARE(rig.backend.sim->methods, QStringList{"dnotif.patch"});
            return;
        }
        QVERIFY(!saved);
        QCOMPARE(rig.infos, QStringList{info});
        QVERIFY(rig.backend.calls.isEmpty());
        QVERIFY(rig.backend.sim->methods.isEmpty());
        QVERIFY(!rig.ctl->isSaving());
    }

    // The patch sends the editor's methods; the module's echo becomes the rule; switching
    // both SIM channels off sends a patch without methods.
    void savePatch() {
        Rig rig;
        rig.ctl->start();
        // Returns the params of the request as the module's reply, so the rule after the save is
        // what was sent.
        rig.backend.sim->answer = [](const Json& r) { return DirectNotifRpcExchange{Json{{"params", r["params"]}}, {}}; };
        ar::RuleEditorResult r = rig.editing("SS_TRG");
        r.enabledChannels.set("dcal", true);
        // Typed with spaces; the request below carries it as 09123334444. The call duration is
        // sent with dcal only, as du.
        r.recipients.insert("dcal", {"0912 333 4444"});
        r.callDuration = 30;
        QVERIFY(runSync(rig.ctl->save("SS_TRG", r)));
        QCOMPARE(dumpJsonQ(rig.backend.sim->requests.last()),
                 QStringLiteral(R"({"method":"dnotif.patch","params":{"t":"SS_TRG","ms":[)"
                                R"({"m":"dsms","u":["09121112222"]},{"m":"dcal","u":["09123334444"],"du":30}]}})"));
        QVERIFY(rig.type("SS_TRG").isChannelEnabled("dcal"));
        QCOMPARE(ar::ruleCallDuration(&*rig.ctl->directSnapshot(), "SS_TRG"), 30);

        // Taken anew after the first save, so that it starts from the rule with both channels on.
        r = rig.editing("SS_TRG");
        r.enabledChannels.set("dsms", false);
        r.enabledChannels.set("dcal", false);
        QVERIFY(runSync(rig.ctl->save("SS_TRG", r)));
        QCOMPARE(dumpJsonQ(rig.backend.sim->requests.last()["params"]), QStringLiteral(R"({"t":"SS_TRG","ms":[]})"));
        // This was the only rule, so without its methods the SIM rules count as empty.
        QCOMPARE(name(rig.ctl->directState()), name(S::loadedEmpty));
        QVERIFY(!rig.type("SS_TRG").isChannelEnabled("dsms"));
    }

    // The patch fails after a cloud change: both sources are read again, then the dialog.
    void patchFailsAfterCloud() {
        Rig rig;
        rig.ctl->start();
        rig.backend.calls.clear();
        rig.backend.sim->methods.clear();
        // Reading still works and only the patch is refused, so the recovery can load the rules
        // again.
        rig.backend.sim->answer = [](const Json& r) {
            if (r["method"] == "dnotif.get") return replyOf(kSimGet);
            return DirectNotifRpcExchange{std::nullopt, J(R"({"code":403})")};
        };
        ar::RuleEditorResult r = rig.editing("SS_TRG");
        r.enabledChannels.set("push", true);
        r.enabledChannels.set("dsms", false);
        QVERIFY(!runSync(rig.ctl->save("SS_TRG", r)));
        // The first notif.getall follows the successful cloud change, the second belongs to the
        // recovery after the refused patch.
        QCOMPARE(rig.backend.calls, (QStringList{"notif.set SS_TRG push 1", "notif.getall", "notif.getall"}));
        QCOMPARE(rig.backend.sim->methods, (QStringList{"dnotif.patch", "dnotif.get"}));
        QCOMPARE(rig.infos.size(), 1);
        QCOMPARE(name(rig.ctl->directState()), name(S::loaded));
    }

    // A legacy module: the write carries only the rules, then the rules are read back.
    void saveLegacy() {
        Rig rig;
        rig.backend.sim->answer = [](const Json&) {
            // Here the code is a text and not a number; it must lead to the legacy protocol all
            // the same.
            return DirectNotifRpcExchange{std::nullopt, J(R"({"code":"404","msg":"method not found"})")};
        };
        LConfigM lc;
        // Put in only to show below that the write leaves it out: sending the whole configuration
        // back could overwrite settings that have nothing to do with the rules.
        lc.ssid = QStringLiteral("home");
        lc.susers = QList<SimUserM>{SimUserM{QStringLiteral("0912"), {}}};
        lc.dnotifs = QList<DirectNotifRuleM>{};
        rig.backend.sim->lconfig = lc;
        rig.ctl->start();
        QVERIFY(rig.ctl->directProtocol() == DirectNotifProtocol::legacyLocal);
        ar::RuleEditorResult r;
        r.enabledChannels.set("dsms", true);
        r.recipients.insert("dsms", {"0912"});
        QVERIFY(runSync(rig.ctl->save("SCH_RUN", r)));
        // One write for the whole save.
        QCOMPARE(rig.backend.sim->saved.size(), 1);
        QVERIFY(!rig.backend.sim->saved[0].ssid);
        // Comes from the rules read back after the write.
        QVERIFY(rig.type("SCH_RUN").isChannelEnabled("dsms"));
    }

    // The screen closes while a save waits: the late answer changes nothing and shows nothing.
    void closedWhileSaving() {
        Rig rig;
        rig.ctl->start();
        // Holds the answer to notif.set, so the save is suspended when the controller goes away.
        rig.backend.holdSet = true;
        ar::RuleEditorResult r = rig.editing("SS_TRG");
        r.enabledChannels.set("push", true);
        auto save = startTask(rig.ctl->save("SS_TRG", r));
        // Destroys the controller under a suspended save. When the answer arrives, the coroutine
        // must notice this before it touches any member.
        rig.ctl.reset();
        Q_EMIT rig.backend.released();
        QTRY_VERIFY(save->done);
        // The save still ends, with false, so a caller waiting for it isn't left hanging.
        QCOMPARE(save->value.value_or(true), false);
        QVERIFY(rig.infos.isEmpty());
    }
};
HALVO_TEST(TestAlertRulesController)
#include "tst_alert_rules_controller.moc"
