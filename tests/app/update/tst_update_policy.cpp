/*
 * Exercises the update policy: parsing of backend answers, the request body, the stored
 * installation id, throttling, caching and the prompts shown to the user. The service gets its
 * backend, store and time from a FakeCheck, a MemoryBox and a FakeClock, so a test sets the
 * answer, drives the returned task with finish and then looks at the decision, the call count or
 * the box. No real time is waited for. Fixed dates in the answers are measured against the fake
 * clock's start, so moving that start would change which decisions count as lapsed.
 */
#include "app/update/AppUpdatePolicyService.h"
#include "core/util/AppError.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace std::chrono_literals;
using test::FakeClock;

namespace {

Json decisionJson(const char* mode, const QString& validUntil, int revision = 3) {
    Json j = Json::object();
    j["mode"] = mode;
    j["reason"] = "rollout";
    j["policyRevision"] = revision;
    j["latestVersion"] = " 3.11.0 ";
    j["latestBuild"] = 40;
    j["updateUrl"] = "https://example.invalid/get";
    j["message"] = Json{{"title", "Update"}, {"body", "A new version is ready."}};
    j["checkedAt"] = "2024-01-01T00:00:00.000Z";
    j["validUntil"] = toStd(validUntil);
    return j;
}

// A backend whose answer the test sets; counts requests and can hang or fail.
struct FakeCheck {
    int calls = 0;
    std::optional<Json> answer;
    bool hang = false;
    Json lastBody;
    // Read only when hang is set, and must then point to a live clock before the first request.
    Clock* clock = nullptr;

    // The returned callable holds this, so the FakeCheck must stay in place and outlive both the
    // service and any request still suspended in it.
    AppUpdatePolicyService::CheckCall call() {
        return [this](Json body) -> QCoro::Task<Json> {
            // Counted before the first suspension, so a test can see a request that has started
            // but not answered.
            ++calls;
            lastBody = body;
            if (hang) co_await clock->sleep(std::chrono::hours(1));
            // An unset answer stands for an unreachable backend. It is read after the sleep, so a
            // hanging request uses what is set when it wakes.
            if (!answer) throw AppError(QStringLiteral("Connection error"), AppError::Kind::Network);
            co_return *answer;
        };
    }
};

// The build number is padded on purpose: the scope and the request body must both come out with a
// bare 36.
AppInfo info() { return AppInfo{"HALVO", "Example.App", "3.10.0", " 36 "}; }

// Drives a task on the fake clock until it finishes.
void finish(FakeClock& clock, QCoro::Task<> task, bool* done) {
    // Task and flag are passed as parameters, not captured, because the lambda object dies at the
    // end of this statement while the coroutine frame keeps its parameters. The flag must outlive
    // the task.
    [](QCoro::Task<> t, bool* d) -> QCoro::Task<> {
        co_await std::move(t);
        *d = true;
    }(std::move(task), done);
    // Gives up after 100 steps of 10 ms, that is 1 s of fake time, so callers have to check the
    // outcome themselves. The clock moves only while the task is pending, which keeps
    // time-sensitive tests from drifting.
    for (int i = 0; i < 100 && !*done; ++i) {
        QCoreApplication::processEvents();
        if (!*done) clock.advance(10ms);
    }
}

}  // namespace

class UpdatePolicyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("patch");  // JSON merged over a valid recommended answer
        QTest::addColumn<bool>("accepted");
        QTest::newRow("valid") << "{}" << true;
        QTest::newRow("mode capitalised") << R"({"mode":"Required"})" << false;
        QTest::newRow("ftp url") << R"({"updateUrl":"ftp://example.invalid/x"})" << false;
        QTest::newRow("url without scheme") << R"({"updateUrl":"example.invalid/x"})" << false;
        QTest::newRow("blank body") << R"({"message":{"title":"T","body":"  "}})" << false;
        // A number sent as text is accepted, but the range check still applies to it: "7" passes,
        // "-1" in the next row does not.
        QTest::newRow("revision text") << R"({"policyRevision":"7"})" << true;
        QTest::newRow("revision negative text") << R"({"policyRevision":"-1"})" << false;
        QTest::newRow("revision missing") << R"({"policyRevision":null})" << false;
        QTest::newRow("build zero") << R"({"latestBuild":"0"})" << false;
        QTest::newRow("checkedAt not a time") << R"({"checkedAt":"yesterday"})" << false;
        QTest::newRow("not a map") << "[]" << false;
        // Mode none may lack the link, the message and the build, as there is nothing to offer the
        // user.
        QTest::newRow("none without url")
            << R"({"mode":"none","updateUrl":null,"message":null,"latestBuild":null})" << true;
    }
    void parse() {
        QFETCH(QString, patch);
        QFETCH(bool, accepted);
        Json base = decisionJson("recommended", "2030-01-01T00:00:00Z");
        Json p = Json::parse(toStd(patch));
        Json value = base;
        if (p.is_object()) {
            for (auto it = p.begin(); it != p.end(); ++it) {
                // A null in the patch removes the key, so these rows test a missing field, not an
                // explicit null.
                if (it.value().is_null()) value.erase(it.key());
                else value[it.key()] = it.value();
            }
        } else {
            // A patch that is not an object replaces the whole answer, which is how "[]" reaches
            // the parser.
            value = p;
        }
        auto d = AppUpdateDecision::tryParse(value);
        QCOMPARE(d.has_value(), accepted);
    }

    void parseDetails() {
        Json j = decisionJson("none", "2030-01-01T00:00:00Z");
        j["policyRevision"] = "7";
        j["remindAfterHours"] = 0;
        auto d = AppUpdateDecision::tryParse(j);
        QVERIFY(d);
        QCOMPARE(d->policyRevision, int64_t(7));
        QVERIFY(!d->updateUrl);  // mode none keeps no url and no message
        QVERIFY(!d->message);
        QVERIFY(!d->remindAfterHours);  // 0 counts as absent
        QCOMPARE(*d->latestVersion, QStringLiteral("3.11.0"));
        const Json back = d->toJson();
        // The order of keys matters: sorted by name, checkedAt would come first instead of mode.
        QCOMPARE(QString::fromStdString(back.begin().key()), QStringLiteral("mode"));
        // Absent values are written as null, not left out, so the size stays at eleven even though
        // url, message and reminder are empty here.
        QCOMPARE(back.size(), size_t(11));
        QVERIFY(back["updateUrl"].is_null());
    }

    void requestBodyAndScope() {
        FakeClock clock;
        MemoryBox box;
        FakeCheck check;
        AppUpdatePolicyService svc(check.call(), info(), box, clock,
                                   {"production", "default", [] { return QString(); }});
        // The scope lower-cases the app id and shortens production to prod. The body below keeps
        // the id's case, and an empty locale becomes en.
        QCOMPARE(svc.cacheScope(), QStringLiteral("example.app::36::windows::prod::default"));
        // Nothing has been initialised, so the installation id is still empty. The comparison is
        // on the dumped text and therefore fixes key order too.
        const Json body = svc.requestBody();
        QCOMPARE(QString::fromStdString(dumpJson(body)),
                 QStringLiteral(
                     R"({"installationId":"","appId":"Example.App","platform":"windows","environment":"prod",)"
                     R"("channel":"default","version":"3.10.0","build":36,"locale":"en",)"
                     R"("capabilities":["app-update-policy-v1","app-update-canonical-build-v1"]})"));
    }

    void installationId_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("valid") << "install_abcdefghijklmnopqrstuv" << true;
        QTest::newRow("19 characters") << "abcdefghijklmnopqrs" << false;
        // At 29 characters this is longer than the row above, so it is the = sign that gets it
        // replaced.
        QTest::newRow("with =") << "install_abcdefghijklmnopqrst=" << false;
    }
    void installationId() {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        FakeClock clock;
        MemoryBox box;
        // Must be stored before initializeAndCheck, which reads it and either keeps or replaces
        // it.
        box.put("app_update.installation_id", jsonText(stored));
        FakeCheck check;
        check.clock = &clock;
        AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
        bool done = false;
        finish(clock, svc.initializeAndCheck(), &done);
        QVERIFY(done);
        if (kept) {
            QCOMPARE(svc.installationId(), stored);
        } else {
            QVERIFY(svc.installationId() != stored);
            // The prefix install_ takes 8 characters and leaves 24 for the generated part.
            QCOMPARE(svc.installationId().size(), 32);
            QVERIFY(svc.installationId().startsWith("install_"));
            QCOMPARE(toQ(box.get("app_update.installation_id")->get<std::string>()), svc.installationId());
        }
        // Kept or new, the id sent to the backend has to match the one the service reports.
        QCOMPARE(toQ(check.lastBody["installationId"].get<std::string>()), svc.installationId());
    }

    // Unreachable backend, no cache: none "policy_unavailable", valid 300 s; a plain
    // refresh asks again only once that decision has lapsed.
    void failsOpenAndThrottles() {
        FakeClock clock;
        MemoryBox box;
        FakeCheck check;
        check.clock = &clock;
        AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
        bool done = false;
        finish(clock, svc.initializeAndCheck(), &done);
        QCOMPARE(check.calls, 1);
        QVERIFY(svc.decision().mode == AppUpdateMode::none);
        QCOMPARE(svc.decision().reason, QStringLiteral("policy_unavailable"));

        // Brackets the 300 s validity: no request at 299 s, a second one at 301 s.
        clock.advance(299s);
        done = false;
        finish(clock, svc.refresh(), &done);
        QCOMPARE(check.calls, 1);
        clock.advance(2s);
        done = false;
        finish(clock, svc.refresh(), &done);
        QCOMPARE(check.calls, 2);
    }

    // A valid decision survives a failed check; a recommended one within 900 s is not
    // asked again.
    void failureKeepsValidDecision() {
        FakeClock clock;
        MemoryBox box;
        FakeCheck check;
        check.clock = &clock;
        check.answer = decisionJson("recommended", "2024-01-02T00:00:00Z");
        AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
        bool done = false;
        finish(clock, svc.initializeAndCheck(), &done);
        QVERIFY(svc.decision().mode == AppUpdateMode::recommended);
        done = false;
        finish(clock, svc.refresh(), &done);
        QCOMPARE(check.calls, 1);
        // From here the backend fails. The forced refresh skips the throttle, so the count rises
        // to 2 while the earlier decision stays.
        check.answer.reset();
        done = false;
        finish(clock, svc.refresh(true), &done);
        QCOMPARE(check.calls, 2);
        QVERIFY(svc.decision().mode == AppUpdateMode::recommended);
    }

    void expiredAnswerIsAFailure() {
        FakeClock clock;
        MemoryBox box;
        FakeCheck check;
        check.clock = &clock;
        // Well formed, but lapsed before the clock's start. It must neither block the user nor
        // reach the cache.
        check.answer = decisionJson("required", "2023-12-31T23:59:59Z");
        AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
        bool done = false;
        finish(clock, svc.initializeAndCheck(), &done);
        QVERIFY(svc.decision().mode == AppUpdateMode::none);
        QCOMPARE(svc.decision().reason, QStringLiteral("policy_unavailable"));
        QVERIFY(!box.get("app_update.cached_decision"));
    }

    void singleFlight() {
        FakeClock clock;
        MemoryBox box;
        FakeCheck check;
        check.clock = &clock;
        check.hang = true;
        // Should this late answer ever be used, the reason would be rollout, so the check for
        // policy_unavailable also proves that it was dropped.
        check.answer = decisionJson("none", "2024-01-02T00:00:00Z");
        AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
        bool a = false, b = false;
        // Started by hand because finish would wait for the first caller, and both must be pending
        // together. Even forced refreshes share one request.
        [](QCoro::Task<> t, bool* d) -> QCoro::Task<> {
            co_await std::move(t);
            *d = true;
        }(svc.refresh(true), &a);
        [](QCoro::Task<> t, bool* d) -> QCoro::Task<> {
            co_await std::move(t);
            *d = true;
        }(svc.refresh(true), &b);
        QCOMPARE(check.calls, 1);
        // The hanging request is cut at 4 s: both callers finish then, not later.
        clock.advance(3999ms);
        QCoreApplication::processEvents();
        QVERIFY(!a && !b);
        clock.advance(1ms);
        QTRY_VERIFY(a && b);
        QCOMPARE(svc.decision().reason, QStringLiteral("policy_unavailable"));
        // The sleeping request still refers to check and clock, which are locals, so it has to end
        // before they are destroyed.
        clock.advance(std::chrono::hours(1));  // let the abandoned request finish
        QCoreApplication::processEvents();
    }

    // A required decision is cached for its scope and still applies after a restart with
    // the backend gone; another build does not inherit it.
    void requiredSurvivesRestart() {
        FakeClock clock;
        // Box and clock are shared by the three blocks, while each block has its own service, as
        // after a restart.
        MemoryBox box;
        {
            FakeCheck check;
            check.clock = &clock;
            check.answer = decisionJson("required", "2024-01-05T00:00:00Z");
            AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
            bool done = false;
            finish(clock, svc.initializeAndCheck(), &done);
            QVERIFY(svc.showRequired());
            QVERIFY(box.get("app_update.cached_decision"));
        }
        {
            FakeCheck down;
            down.clock = &clock;
            AppUpdatePolicyService svc(down.call(), info(), box, clock, {});
            bool done = false;
            finish(clock, svc.initializeAndCheck(), &done);
            // One failed request was made, so the required state can only come from the cache.
            QCOMPARE(down.calls, 1);
            QVERIFY(svc.showRequired());
        }
        {
            FakeCheck down;
            down.clock = &clock;
            AppInfo newer = info();
            // The build is part of the cache scope, so 37 does not match the entry written for 36,
            // and that entry is removed as well.
            newer.buildNumber = "37";
            AppUpdatePolicyService svc(down.call(), newer, box, clock, {});
            bool done = false;
            finish(clock, svc.initializeAndCheck(), &done);
            QVERIFY(!svc.showRequired());
            QVERIFY(!box.get("app_update.cached_decision"));
        }
    }

    void dismissalAndContinue() {
        FakeClock clock;
        MemoryBox box;
        FakeCheck check;
        check.clock = &clock;
        check.answer = decisionJson("recommended", "2024-02-01T00:00:00Z");
        AppUpdatePolicyService svc(check.call(), info(), box, clock, {});
        bool done = false;
        finish(clock, svc.initializeAndCheck(), &done);
        QVERIFY(svc.showRecommended());
        svc.dismissRecommended();
        QVERIFY(!svc.showRecommended());
        // The dismissal lasts exactly 72 h: still hidden one second before, shown again at the
        // limit without a new request.
        clock.advance(72h - 1s);
        QVERIFY(!svc.showRecommended());
        clock.advance(1s);
        QVERIFY(svc.showRecommended());

        check.answer = decisionJson("persistent", "2024-02-01T00:00:00Z", 4);
        done = false;
        finish(clock, svc.refresh(true), &done);
        QVERIFY(svc.showPersistent());
        svc.continuePersistent();
        QVERIFY(!svc.showPersistent());
        done = false;
        // Continuing past a persistent prompt holds only until the app is resumed, even though the
        // decision is the same.
        finish(clock, svc.handleResumed(), &done);
        QVERIFY(svc.showPersistent());
    }
};
HALVO_TEST(UpdatePolicyTest)
#include "tst_update_policy.moc"
