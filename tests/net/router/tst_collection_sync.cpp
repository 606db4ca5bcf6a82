// Automatic collection sync after framed state packets: what is fetched, by which road,
// the back-off of failing fetches, the switch-off of disabled features and the check of
// fetched replies.
#include "RouterFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

// init gives each test row a new fixture and a scripted module, so no stored data, waiting time or
// request list carries over. The script reads m_config, m_silent and m_errors at the moment of a
// request, which lets a test change the module's behaviour between two frames.
class TestCollectionSync : public QObject {
    Q_OBJECT
    std::unique_ptr<RouterFixture> f;
    // The configuration a "config.get" returns.
    Json m_config;
    // Methods that answer "no reply".
    QStringList m_silent;
    // Per method, an error the module answers with.
    QHash<QString, Json> m_errors;

    // The order of the checks sets the precedence: a silent method gives no reply even if it has
    // an error, and an error comes before the ordinary answer.
    void answerLikeAModule() {
        f->requests.respond = [this](const Json& request, const SendOptions& options) -> std::optional<Json> {
            const QString method = json::scalarText(json::find(request, "method")).value_or(QString());
            if (m_silent.contains(method)) return std::nullopt;
            if (m_errors.contains(method)) {
                // A device error reaches the caller twice, through the callback and in the reply.
                // The callback is optional, so it is tested before the call.
                if (options.onDeviceError) options.onDeviceError(m_errors.value(method));
                return Json::object({{"error", m_errors.value(method)}, {"__halvoTransport", "local"}});
            }
            if (method == QLatin1String("config.get"))
                return Json::object({{"params", m_config}, {"__halvoTransport", "remote"}});
            // Fetched collections have revision 1, so a later state that reports 1 for them finds
            // them up to date.
            return collectionReply(typeOf(method), 1);
        };
    }
    // Writes through the DAO and not through the router, so preparing a test causes no fetch.
    void storeConfig(const char* map) { f->data->upsertConfig(js(map), ConfigTransport::local); }
    // The stored revision is what a state's counter is later compared with; the items are empty.
    void storeCollection(const char* type, int64_t revision) {
        f->data->set(collectionReply(type, revision).at("params"));
    }
    int callsOf(const char* method) const { return int(f->requests.methods().count(QString::fromLatin1(method))); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<RouterFixture>();
        // Revision 3 matches the "v_c":3 that most tests send, which is needed for the capability
        // bits to be used: 68 is 64 + 4.
        m_config = js(R"({"t":"config","mid":"M1","_c":3,"cf":68})");  // scenes (64) and schedules (4)
        m_silent.clear();
        m_errors.clear();
        answerLikeAModule();
    }
    void cleanup() { f.reset(); }

    // Fetches after a local state go to the address the socket was opened on.
    void localFetchesGoToTheSocketsAddress_data() {
        QTest::addColumn<QString>("socketUrl");
        QTest::addColumn<QString>("address");
        // The usual port is left out of the address whether the URL names it or not, while any
        // other port must be kept.
        QTest::newRow("usual port") << "ws://192.168.7.20/ws"
                                    << "192.168.7.20";
        QTest::newRow("usual port named") << "ws://192.168.7.20:80/ws"
                                          << "192.168.7.20";
        QTest::newRow("own port") << "ws://127.0.0.1:36461/ws"
                                  << "127.0.0.1:36461";
    }
    void localFetchesGoToTheSocketsAddress() {
        QFETCH(QString, socketUrl);
        QFETCH(QString, address);
        PacketRouter::Delivery d = f->delivery(true);
        // Replaces the fixture's own socket URL, so the expected address can come from nowhere but
        // this delivery.
        d.sourceUrl = socketUrl;
        runSync(f->router->handle(dumpJsonQ(stateFrame(R"({"v_c":3,"douts":0})")), d));
        // Without this check the loop below would pass when nothing was fetched.
        QVERIFY(!f->requests.calls.empty());
        for (const auto& call : f->requests.calls) QCOMPARE(call.options.localIp, std::optional<QString>(address));
    }

    void firstStateOfANewModuleFetchesAll() {
        f->feed(stateFrame(R"({"v_c":3,"douts":0})"), true);
        // The configuration comes first because its bits decide on the optional collections.
        // Inputs, outputs and sensors are required and missing, so they follow; 68 then adds
        // scenes and schedules, but not groups, rules or controls.
        QCOMPARE(f->requests.methods(), (QStringList{"config.get", "config.din_get_all", "config.dout_get_all",
                                                     "sensors.config_get_all", "scenes.get_all", "sched.get_all"}));
        for (const auto& call : f->requests.calls) {
            QVERIFY(call.options.allowLocal);
            QVERIFY(!call.options.allowCloud);  // no fresh backend status of M1
            QCOMPARE(call.options.localIp, std::optional<QString>(QStringLiteral("192.168.7.20")));
            QCOMPARE(call.options.mid, std::optional<QString>(QStringLiteral("M1")));
            // These fetches are started by a packet and not by a user, so device errors must not
            // be prompted.
            QVERIFY(!call.options.promptDeviceErrors);
        }
        QCOMPARE(f->data->queryConfigs(QStringLiteral("M1")).size(), 1);
        for (const char* type : {"dins", "douts", "sensors", "scenes", "scheds"})
            QVERIFY2(f->datasDoc(QStringLiteral("M1-") + QLatin1String(type)), type);
        // Groups need bit 8192, which 68 does not have.
        QVERIFY(!f->datasDoc(QStringLiteral("M1-groups")));
        QCOMPARE(f->afterPackets, 1);

        // Nothing is stale any more: the same state fetches nothing.
        f->requests.calls.clear();
        f->clock.advance(1s);
        // The counters equal the revisions just stored, 3 for the configuration and 1 for the
        // collections, and groups stay out because their bit is clear.
        f->feed(stateFrame(R"({"v_c":3,"v_dins":1,"v_douts":1,"v_sensors":1,"v_scenes":1,"v_s":1,"douts":1})"), true);
        QVERIFY(f->requests.methods().isEmpty());
    }

    void fetchedConfigOfAnotherRevisionDecidesNothing() {
        // The module answers with revision 2 although the state announced 3. Its bits are then not
        // used, so scenes are not asked for despite bit 64 and a counter, while the required
        // collections are.
        m_config = js(R"({"t":"config","mid":"M1","_c":2,"cf":68})");
        f->feed(stateFrame(R"({"v_c":3,"v_scenes":1})"), true);
        QCOMPARE(f->requests.methods(),
                 (QStringList{"config.get", "config.din_get_all", "config.dout_get_all", "sensors.config_get_all"}));
    }

    // One collection against what is stored, what the state reports and the capability bits.
    void collectionDecision_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("counterKey");
        QTest::addColumn<int>("stored");   // stored "_c"; -1: nothing stored
        QTest::addColumn<int>("counter");  // -1: the state has no counter
        QTest::addColumn<int>("cf");       // -1: the configuration has no "cf"
        QTest::addColumn<bool>("fetch");

        // The rows from here on change one condition at a time. With 5 stored and 5 reported there
        // is nothing to fetch.
        QTest::newRow("same revision") << "config.din_get_all"
                                       << "dins"
                                       << "v_dins" << 5 << 5 << 0 << false;
        QTest::newRow("newer revision") << "config.din_get_all"
                                        << "dins"
                                        << "v_dins" << 5 << 6 << 0 << true;
        // The revisions are compared for being different, not for being larger: 4 against a stored
        // 5 also fetches.
        QTest::newRow("older revision too") << "config.din_get_all"
                                            << "dins"
                                            << "v_dins" << 5 << 4 << 0 << true;
        // Without a counter there is nothing to compare with, so the stored collection is kept.
        QTest::newRow("stored, no counter") << "config.din_get_all"
                                            << "dins"
                                            << "v_dins" << 5 << -1 << 0 << false;
        // A required collection needs no hint from the state: having nothing stored is enough.
        QTest::newRow("required, nothing stored, no counter") << "config.din_get_all"
                                                              << "dins"
                                                              << "v_dins" << -1 << -1 << 0 << true;
        // Without "cf" it is unknown whether the module has scenes. Just a counter, as in the next
        // row, is taken as a sign that it does.
        QTest::newRow("optional without cf, no counter") << "scenes.get_all"
                                                         << "scenes"
                                                         << "v_scenes" << -1 << -1 << -1 << false;
        QTest::newRow("optional without cf, counter") << "scenes.get_all"
                                                      << "scenes"
                                                      << "v_scenes" << -1 << 2 << -1 << true;
        // A clear bit outweighs a counter: 4 does not contain 64, so scenes are not fetched even
        // though 2 differs from the stored 1.
        QTest::newRow("optional, bit clear") << "scenes.get_all"
                                             << "scenes"
                                             << "v_scenes" << 1 << 2 << 4 << false;
        QTest::newRow("optional, bit set") << "scenes.get_all"
                                           << "scenes"
                                           << "v_scenes" << 1 << 2 << 64 << true;
        // A set bit makes an optional collection behave like a required one: nothing stored leads
        // to a fetch without any counter.
        QTest::newRow("optional, bit set, nothing stored, no counter") << "scenes.get_all"
                                                                       << "scenes"
                                                                       << "v_scenes" << -1 << -1 << 64 << true;
        QTest::newRow("groups bit") << "groups.get_all"
                                    << "groups"
                                    << "v_groups" << 1 << 2 << 8192 << true;
        QTest::newRow("rules bit") << "ift.get_all"
                                   << "ifts"
                                   << "v_i" << 1 << 2 << 128 << true;
        QTest::newRow("controls bit") << "acs.get_all"
                                      << "acs"
                                      << "v_acs" << 1 << 2 << 256 << true;
        QTest::newRow("schedules bit") << "sched.get_all"
                                       << "scheds"
                                       << "v_s" << 1 << 2 << 4 << true;
    }
    void collectionDecision() {
        QFETCH(QString, method);
        QFETCH(QString, type);
        QFETCH(QString, counterKey);
        QFETCH(int, stored);
        QFETCH(int, counter);
        QFETCH(int, cf);
        QFETCH(bool, fetch);

        // Stored at the revision the state reports, so the configuration is not fetched and the
        // row's own "cf" decides. The last check of the test confirms this.
        Json config = js(R"({"t":"config","mid":"M1","_c":3})");
        if (cf >= 0) config["cf"] = cf;
        f->data->upsertConfig(config, ConfigTransport::local);
        if (stored >= 0) f->data->set(collectionReply(type.toLatin1().constData(), stored).at("params"));
        Json counters = js(R"({"v_c":3})");
        if (counter >= 0) counters[toStd(counterKey)] = counter;
        // The dumped text is a temporary that lives to the end of this statement, long enough for
        // stateFrame to parse it.
        f->feed(stateFrame(dumpJson(counters).c_str()), true);
        // Counts the row's method alone, since required collections that are not stored are
        // fetched alongside it.
        QCOMPARE(f->requests.methods().count(method), fetch ? 1 : 0);
        QVERIFY(!f->requests.methods().contains(QStringLiteral("config.get")));
    }

    void failedConfigFetchSkipsOptionalCollections() {
        // The stored bits belong to revision 2 and the state announces 3, so once the fetch fails
        // they are out of date and must not lead to scenes or schedules being fetched.
        storeConfig(R"({"t":"config","mid":"M1","_c":2,"cf":68})");
        m_silent << QStringLiteral("config.get");
        f->feed(stateFrame(R"({"v_c":3,"v_scenes":4,"v_s":4,"v_dins":9})"), true);
        QCOMPARE(f->requests.methods(),
                 (QStringList{"config.get", "config.din_get_all", "config.dout_get_all", "sensors.config_get_all"}));
        QVERIFY(RouterFixture::loggedContaining(
            QStringLiteral("automatic sync deferred mid=M1 method=config.get retry=2s")));
        QVERIFY(f->stateDoc(QStringLiteral("M1")));  // the state itself stays stored
    }

    // Which roads a fetch may take.
    void roads_data() {
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<QString>("bstat");  // stored backend status, empty for none
        QTest::addColumn<bool>("allowLocal");
        QTest::addColumn<bool>("allowCloud");
        // A packet from the cloud leaves the local road closed, and its requests have no local
        // address.
        QTest::newRow("cloud packet") << false << "" << false << true;
        QTest::newRow("local packet, no backend status") << true << "" << true << false;
        // This row and the next differ in "uat" alone, so the age of the backend's report against
        // the fixture's clock decides whether the cloud road opens.
        QTest::newRow("local packet, module online in the cloud")
            << true << R"({"t":"bstat","mid":"M1","online":true,"uat":"2023-12-31T23:59:00Z"})" << true << true;
        QTest::newRow("local packet, cloud report too old")
            << true << R"({"t":"bstat","mid":"M1","online":true,"uat":"2023-12-31T23:00:00Z"})" << true << false;
    }
    void roads() {
        QFETCH(bool, isLocal);
        QFETCH(QString, bstat);
        QFETCH(bool, allowLocal);
        QFETCH(bool, allowCloud);
        // The status is stored before the frame is fed, because the roads are chosen while that
        // packet is handled.
        if (!bstat.isEmpty()) f->data->upsertBStat(js(bstat.toUtf8().constData()));
        f->feed(stateFrame(R"({"v_c":3})"), isLocal);
        QVERIFY(!f->requests.calls.empty());
        for (const auto& call : f->requests.calls) {
            QCOMPARE(call.options.allowLocal, allowLocal);
            QCOMPARE(call.options.allowCloud, allowCloud);
            QCOMPARE(call.options.localIp.has_value(), isLocal);
        }
    }

    // Tests the back-off class directly, on the fixture's clock and without a router. A key names
    // the fetch and a revision says which state of the module it is for.
    void backoffSequence() {
        FakeClock& clock = f->clock;
        AutomaticSyncBackoff b(&clock);
        const QString key = QStringLiteral("M1:config.get");
        const QString rev = collectionSyncRevision(3);
        std::vector<int64_t> delays;
        for (int i = 0; i < 7; ++i) {
            // A start must be granted before a failure can be counted, and until fail or succeed
            // is called the key stays taken.
            QVERIFY(b.tryStart(key, rev));
            QVERIFY(!b.tryStart(key, rev));                        // in flight
            QVERIFY(!b.tryStart(key, collectionSyncRevision(4)));  // in flight, whatever the revision
            const auto delay = b.fail(key, rev);
            delays.push_back(delay.count());
            // Stops one millisecond short of the wait: after a first failure, 1999 ms is still
            // refused and 2000 ms is allowed at the top of the next round.
            clock.advance(std::chrono::duration_cast<std::chrono::milliseconds>(delay) - 1ms);
            QVERIFY(!b.tryStart(key, rev));
            clock.advance(1ms);
        }
        // The waits are in seconds and stay at 30 from the fifth failure on.
        QCOMPARE(delays, (std::vector<int64_t>{2, 5, 10, 20, 30, 30, 30}));
        // A failure of another revision changes nothing; a success starts afresh.
        QCOMPARE(b.fail(key, collectionSyncRevision(9)).count(), 0);
        QVERIFY(b.tryStart(key, rev));
        b.succeed(key);
        // Success removes the record of the key entirely, so the failure below waits 2 s again and
        // not 30.
        QVERIFY(!b.attempt(key));
        QVERIFY(b.tryStart(key, rev));
        QCOMPARE(b.fail(key, rev).count(), 2);
        // A new revision is not held back by the old one's waiting time.
        QVERIFY(b.tryStart(key, collectionSyncRevision(4)));
    }

    void failingFetchWaitsBetweenStatePackets() {
        storeConfig(R"({"t":"config","mid":"M1","_c":3})");
        // Inputs alone are left out, and the other counters equal the stored revisions, so every
        // request comes from the missing inputs.
        for (const char* t : {"douts", "sensors"}) storeCollection(t, 1);
        m_silent << QStringLiteral("config.din_get_all");
        const Json frame = stateFrame(R"({"v_c":3,"v_douts":1,"v_sensors":1})");
        int expected = 0;
        // The steps add up to 0, 1, 1.999, 2, 6.999 and 7 seconds. The first failure waits 2 s and
        // the second 5 s, so the attempts fall on 0, 2 and 7.
        for (const auto step : {0ms, 1000ms, 999ms, 1ms, 4999ms, 1ms}) {
            f->clock.advance(step);
            f->feed(frame, true);
            // Fetches at 0 s, 2 s and 7 s only.
            if (step == 0ms || step == 1ms) ++expected;
            QCOMPARE(callsOf("config.din_get_all"), expected);
        }
        QVERIFY(RouterFixture::loggedContaining(
            QStringLiteral("automatic sync deferred mid=M1 method=config.din_get_all retry=5s")));
        // An answer resets the waits.
        m_silent.clear();
        // The third failure, at 7 s, set a wait of 10 s, so this is the first moment at which a
        // new attempt is allowed.
        f->clock.advance(10s);
        f->feed(frame, true);
        // An empty result means that the back-off holds no failures for this fetch any more.
        QVERIFY(!f->router->automaticSyncBackoff().attempt(QStringLiteral("M1:config.din_get_all")));
    }

    void featureDisabled_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("switchedOff");
        QTest::addColumn<QString>("logLine");
        // The words are found whatever their case and with spaces around them.
        QTest::newRow("optional, not enabled")
            << "scenes.get_all"
            << R"({"code":403,"msg":" Scenes NOT ENABLED "})" << true
            << "automatic sync disabled until config changes mid=M1 method=scenes.get_all";
        QTest::newRow("optional, disabled in message")
            << "scenes.get_all"
            << R"({"code":403,"message":"feature disabled"})" << true
            << "automatic sync disabled until config changes mid=M1 method=scenes.get_all";
        // The code 403 alone does not switch a collection off; the text must also say that the
        // feature is disabled or not enabled.
        QTest::newRow("optional, forbidden") << "scenes.get_all"
                                             << R"({"code":403,"msg":"forbidden"})" << false
                                             << "automatic sync deferred mid=M1 method=scenes.get_all retry=2s";
        // A required collection is not switched off even by the matching text, so it goes on being
        // retried.
        QTest::newRow("required backs off only") << "config.din_get_all"
                                                 << R"({"code":403,"msg":"not enabled"})" << false
                                                 << "automatic sync deferred mid=M1 method=config.din_get_all retry=2s";
    }
    void featureDisabled() {
        QFETCH(QString, method);
        QFETCH(QString, error);
        QFETCH(bool, switchedOff);
        QFETCH(QString, logLine);

        storeConfig(R"({"t":"config","mid":"M1","_c":3,"cf":64})");
        // All are stored at revision 1 and the state reports 2 for inputs and scenes, so whichever
        // method the row names is due for a fetch.
        for (const char* t : {"dins", "douts", "sensors", "scenes"}) storeCollection(t, 1);
        m_errors.insert(method, js(error.toUtf8().constData()));
        f->feed(stateFrame(R"({"v_c":3,"v_dins":2,"v_scenes":2})"), true);
        QCOMPARE(f->requests.methods().count(method), 1);
        QVERIFY2(RouterFixture::loggedContaining(logLine), qPrintable(logLine));

        // Long after any back-off, the same revisions fetch again only when not switched off.
        f->clock.advance(60s);
        f->feed(stateFrame(R"({"v_c":3,"v_dins":2,"v_scenes":2})"), true);
        // A minute exceeds the longest wait of 30 s, so a mere back-off has ended: the count stays
        // at 1 if the collection was switched off and rises to 2 if not.
        QCOMPARE(f->requests.methods().count(method), switchedOff ? 1 : 2);
        // A changed counter always asks again.
        f->clock.advance(1s);
        f->feed(stateFrame(R"({"v_c":3,"v_dins":3,"v_scenes":3})"), true);
        // Just one second has passed, less than the 5 s after a second failure, so it is the
        // changed counter that lets this request through.
        QCOMPARE(f->requests.methods().count(method), switchedOff ? 2 : 3);
    }

    // The configuration revision and the scenes counter stay the same and bit 64 stays set; "cf"
    // going from 64 to 65 is the sole difference. One second is also less than the first wait of 2
    // s, so a retry cannot explain the second request.
    void switchOffEndsWhenCapabilityBitsChange() {
        storeConfig(R"({"t":"config","mid":"M1","_c":3,"cf":64})");
        for (const char* t : {"dins", "douts", "sensors", "scenes"}) storeCollection(t, 1);
        m_errors.insert(QStringLiteral("scenes.get_all"), js(R"({"code":403,"msg":"not enabled"})"));
        f->feed(stateFrame(R"({"v_c":3,"v_scenes":2})"), true);
        storeConfig(R"({"t":"config","mid":"M1","_c":3,"cf":65})");
        f->clock.advance(1s);
        f->feed(stateFrame(R"({"v_c":3,"v_scenes":2})"), true);
        QCOMPARE(callsOf("scenes.get_all"), 2);
    }

    void featureDisabledRule_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("not enabled") << R"({"code":403,"msg":"not enabled"})" << true;
        // The code is compared as a number, so 403.0 matches, while the text "403" in a later row
        // does not.
        QTest::newRow("real 403") << R"({"code":403.0,"msg":"disabled"})" << true;
        // The message field is read only in the absence of msg, so "no" hides the "disabled"
        // behind it.
        QTest::newRow("msg before message") << R"({"code":403,"msg":"no","message":"disabled"})" << false;
        QTest::newRow("message as fallback") << R"({"code":403,"message":"Disabled"})" << true;
        QTest::newRow("code as text") << R"({"code":"403","msg":"disabled"})" << false;
        QTest::newRow("other code") << R"({"code":401,"msg":"disabled"})" << false;
        QTest::newRow("no message") << R"({"code":403})" << false;
        QTest::newRow("not a map") << R"("disabled")" << false;
    }
    void featureDisabledRule() {
        QFETCH(QString, error);
        QFETCH(bool, disabled);
        QCOMPARE(isFeatureDisabledRpcError(js(error.toUtf8().constData())), disabled);
    }

    // Fixes the texts that tell one attempt from another. A missing part is written as "unknown"
    // and a zero as "0", so a counter of 0 is not confused with no counter.
    void syncRevisionText() {
        QCOMPARE(collectionSyncRevision(std::nullopt), QStringLiteral("unknown:unknown:unknown"));
        QCOMPARE(collectionSyncRevision(5, 3, 8196), QStringLiteral("5:3:8196"));
        QCOMPARE(collectionSyncRevision(0, std::nullopt, 0), QStringLiteral("0:unknown:0"));
        // A request without a method still gets a key; an ordinary one looks like "M1:config.get".
        QCOMPARE(automaticSyncKey(QStringLiteral("M1"), js(R"({"params":{}})")), QStringLiteral("M1:unknown"));
        QCOMPARE(toString(CollectionCapability::disabled), QStringLiteral("CollectionCapability.disabled"));
    }

    // A reply that is not the module's own answer of the asked type is not stored and
    // counts as a failed fetch.
    void foreignReplyRefused_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("reply");
        // The rows cover a wrong or missing module id, a wrong type and content that cannot be
        // read, for the configuration and for inputs.
        QTest::newRow("configuration of another module") << "config.get"
                                                         << R"({"params":{"t":"config","mid":"M2","_c":3}})";
        QTest::newRow("configuration without mid") << "config.get"
                                                   << R"({"params":{"t":"config","_c":3}})";
        QTest::newRow("configuration of another type") << "config.get"
                                                       << R"({"params":{"t":"dins","mid":"M1"}})";
        QTest::newRow("unreadable configuration") << "config.get"
                                                  << R"({"params":{"t":"config","mid":"M1","_c":"three"}})";
        QTest::newRow("inputs of another module") << "config.din_get_all"
                                                  << R"({"params":{"t":"dins","mid":"M2","_c":1,"items":[]}})";
        QTest::newRow("outputs for inputs") << "config.din_get_all"
                                            << R"({"params":{"t":"douts","mid":"M1","_c":1,"items":[]}})";
        QTest::newRow("unreadable inputs") << "config.din_get_all"
                                           << R"({"params":{"t":"dins","mid":"M1","_c":1,"items":[1]}})";
    }
    void foreignReplyRefused() {
        QFETCH(QString, method);
        QFETCH(QString, reply);
        // A copy of the scripted module is taken before it is replaced, so that other methods are
        // still answered and the new function does not call itself.
        const auto fallback = f->requests.respond;
        // Captures the test's local variables by reference, which holds because feed finishes
        // before this function returns.
        f->requests.respond = [&](const Json& request, const SendOptions& options) -> std::optional<Json> {
            if (json::scalarText(json::find(request, "method")) == method) return js(reply.toUtf8().constData());
            return fallback(request, options);
        };
        f->feed(stateFrame(R"({"v_c":3})"), true);
        QCOMPARE(f->requests.methods().count(method), 1);
        // A reply naming M2 must not be filed under that module either.
        QVERIFY(!f->datasDoc(QStringLiteral("M2-config")));
        QVERIFY(!f->datasDoc(QStringLiteral("M2-dins")));
        if (method == QLatin1String("config.get")) QVERIFY(f->data->queryConfigs().isEmpty());
        else QVERIFY(!f->datasDoc(QStringLiteral("M1-dins")));
        QVERIFY(
            RouterFixture::loggedContaining(QStringLiteral("automatic sync reply refused mid=M1 method=") + method));
        const auto attempt = f->router->automaticSyncBackoff().attempt(QStringLiteral("M1:") + method);
        QVERIFY(attempt);
        // The refusal counts as one failure and the key is free again, so the fetch is retried
        // after its wait instead of staying blocked.
        QCOMPARE(attempt->failures, 1);
        QVERIFY(!attempt->inFlight);
    }

    void thrownRequestErrorBacksOff() {
        // Throws for any method, so no configuration arrives and the optional collections are left
        // out. The four requests are the configuration, inputs, outputs and sensors.
        f->requests.respond = [](const Json&, const SendOptions&) -> std::optional<Json> {
            throw AppError(QStringLiteral("road closed"));
        };
        f->feed(stateFrame(R"({"v_c":3})"), true);
        QVERIFY(RouterFixture::loggedContaining(
            QStringLiteral("automatic sync failed mid=M1 method=config.get retry=2s error=road closed")));
        // Every collection was still examined, and the packet completed.
        QCOMPARE(f->requests.methods().size(), 4);
        // The exceptions stay within the sync, so the callback after the packet still runs.
        QCOMPARE(f->afterPackets, 1);
    }

    // The second state has the same "uat" as the first and is refused, so its higher "v_c" of 4
    // must not start a fetch.
    void refusedStateFetchesNothing() {
        f->feed(stateFrame(R"({"v_c":3,"uat":"2024-01-01T00:00:00Z"})"), true);
        f->requests.calls.clear();
        f->feed(stateFrame(R"({"v_c":4,"uat":"2024-01-01T00:00:00Z"})"), true);
        QVERIFY(f->requests.calls.empty());
    }

    // A rename raises a collection's revision while the fetch of the older one is still
    // under way: that state's own fetch is refused (one at a time), so the fetch in flight
    // fetches once more when it ends and the newest collection is stored. The same for
    // the configuration.
    void revisionAnnouncedMidFetchIsFetched_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("doc");
        // In this row the outputs are stored at 1, the first state announces 2 and the second 3.
        // The configuration row does the same with 3, 4 and 5.
        QTest::newRow("outputs") << "config.dout_get_all" << R"({"v_c":3,"v_dins":1,"v_douts":2,"v_sensors":1})"
                                 << R"({"v_c":3,"v_dins":1,"v_douts":3,"v_sensors":1})"
                                 << "M1-douts";
        QTest::newRow("configuration") << "config.get" << R"({"v_c":4,"v_dins":1,"v_douts":1,"v_sensors":1})"
                                       << R"({"v_c":5,"v_dins":1,"v_douts":1,"v_sensors":1})"
                                       << "";
    }
    void revisionAnnouncedMidFetchIsFetched() {
        QFETCH(QString, method);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, doc);
        storeConfig(R"({"t":"config","mid":"M1","_c":3})");
        // Stored at the revision both states report for the collections not under test, so the
        // row's method is the one that is due.
        for (const char* type : {"dins", "douts", "sensors"}) storeCollection(type, 1);
        // The module answers with what it holds when the request reaches it.
        int64_t revision = 2;
        int asked = 0;
        f->requests.respond = [&](const Json& request, const SendOptions&) -> std::optional<Json> {
            const QString m = json::scalarText(json::find(request, "method")).value_or(QString());
            if (m != method) return std::nullopt;
            // Each request is answered one revision higher than the one before: 2 and then 3 for
            // outputs, and 4 and then 5 for the configuration through the added 2.
            const int64_t r = revision + asked++;
            if (m == QLatin1String("config.get"))
                return Json::object({{"params", Json::object({{"t", "config"}, {"mid", "M1"}, {"_c", r + 2}})},
                                     {"__halvoTransport", "local"}});
            return collectionReply(typeOf(m), r);
        };
        // Keeps the first request open in real time. The fake clock does not drive this delay, so
        // advancing it below does not end the request.
        f->requests.delay = std::chrono::milliseconds(10);
        // The handler runs up to its first wait as soon as it is called, so the request is already
        // recorded before the event loop runs.
        QCoro::Task<> inFlight = f->router->handle(dumpJsonQ(stateFrame(first.toUtf8().constData())), f->delivery(true));
        QCOMPARE(f->requests.methods().count(method), 1);
        f->clock.advance(1s);
        // Handled while the first fetch is open. The second state's own request is held off, and
        // the total of 2 below is the first fetch plus its repeat.
        runSync(f->router->handle(dumpJsonQ(stateFrame(second.toUtf8().constData())), f->delivery(true)));
        runSync(std::move(inFlight));
        QCOMPARE(f->requests.methods().count(method), 2);
        // The configuration is not looked up by a document key, so its row leaves doc empty and
        // the DAO is asked instead.
        if (doc.isEmpty()) {
            QCOMPARE(f->data->queryConfigs(QStringLiteral("M1")).size(), 1);
            QCOMPARE(f->data->queryConfigs(QStringLiteral("M1")).first().v_c, std::optional<int64_t>(5));
        } else {
            QCOMPARE(f->datasDoc(doc)->at("_c").get<int64_t>(), int64_t(3));
        }
        // Nothing further is asked for.
        f->requests.calls.clear();
        f->clock.advance(1s);
        // The second state again: its counters now equal what is stored, so the repeat fetch has
        // brought everything up to date.
        f->feed(stateFrame(second.toUtf8().constData()), true);
        QCOMPARE(f->requests.methods().count(method), 0);
    }

    void routerGoneMidSync() {
        // The router may go away while a fetch is under way; the late reply must find nothing.
        f->requests.delay = std::chrono::milliseconds(20);
        QCoro::Task<> task = f->router->handle(dumpJsonQ(stateFrame(R"({"v_c":3})")), f->delivery(true));
        // Destroys the router while its handler waits for the first reply. The fixture itself
        // stays, so the callbacks in the delivery remain usable.
        f->router.reset();
        QCOMPARE(f->requests.calls.size(), size_t(1));
        // The task must still come to an end without the router; it is moved because runSync takes
        // it over.
        runSync(std::move(task));
        // The packet counts as abandoned: its callback is not called, and the required collections
        // that would have followed the configuration are not requested.
        QCOMPARE(f->afterPackets, 0);
        QCOMPARE(f->requests.calls.size(), size_t(1));
    }
};

HALVO_TEST(TestCollectionSync)
#include "tst_collection_sync.moc"
