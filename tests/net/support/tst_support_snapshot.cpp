/*
 * Builds client snapshots from planted stores, observations, logs and packets, and diagnostic
 * payloads from prepared inputs, then checks their order, shape, limits and the removal of
 * secrets. init() gives each test an empty database and empty sources, and a test replaces those
 * it needs before it calls the builder. The sources point at the fixture's own database and clock,
 * so a change to either shows in the next snapshot. Time stands still at a fixed moment, which
 * makes capture times and ages exact.
 */
#include "MemoryDb.h"
#include "core/support/SupportSanitizer.h"
#include "net/support/SupportDiagnosticPayloadBuilder.h"
#include "net/support/SupportSnapshotBundle.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <QTimeZone>
#include <map>

using namespace halvo;
using halvo::test::J;
using halvo::test::MemoryDb;

// The client snapshot and the diagnostic payload built from it.
namespace {

// The first factor is widened because the product in microseconds does not fit in 32 bits.
const Micros kNow = ts::fromEpochMicros(int64_t{1717243200} * 1000000);  // 2024-06-01T12:00:00Z

// A positive agoMs lies in the past and a negative one in the future, as payload() uses to test
// the lower limit of the age.
LogA::Entry logEntry(const QString& msg, LogA::Level level = LogA::Level::Warning, int64_t agoMs = 1000) {
    return LogA::Entry{QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(kNow) - agoMs, QTimeZone::utc()), level, msg};
}

// Packet times count microseconds, so the age in milliseconds is multiplied: 1000 ms becomes
// 1000000 µs.
PacketM packet(const char* json, const char* src = "remote", int64_t agoMs = 1000) {
    return PacketM{std::make_shared<Json>(J(json)), ts::fromEpochMicros(ts::toEpochMicros(kNow) - agoMs * 1000),
                   QString::fromLatin1(src)};
}

// The route and the module id decide which list of the snapshot a transition lands in; an empty
// errorClass leaves that field unset instead of storing an empty text.
ConnectionTransition transition(ConnectionRoute route, std::optional<QString> mid, QString errorClass = {}) {
    ConnectionTransition t;
    t.at = kNow;
    t.route = route;
    t.mid = std::move(mid);
    t.from = QStringLiteral("connecting");
    t.to = QStringLiteral("disconnected");
    if (!errorClass.isEmpty()) t.errorClass = errorClass;
    return t;
}

// The expected lists are not alphabetical, so these comparisons need a Json type that keeps its
// keys in insertion order.
QStringList keysOf(const Json& map) {
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it) out << toQ(it.key());
    return out;
}

}  // namespace

class TestSupportSnapshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Assigning a new value keeps the object in place, so a pointer to m_db stays valid when a
        // test empties the database halfway.
        m_db = MemoryDb();
        m_sources = SupportSnapshotSources();
        m_sources.db = &m_db;
        // The empty lists let a test replace just the sources it is about. observations stays
        // unset here, since the builder can do without it.
        m_sources.appLogs = [] { return QList<LogA::Entry>(); };
        m_sources.packets = [] { return QList<PacketM>(); };
        m_sources.commands = [] { return QList<PacketM>(); };
        m_sources.transitions = [] { return QList<ConnectionTransition>(); };
        m_sources.clock = &m_clock;
        // The extra 250 µs show that capturedAt keeps six decimals, and they vanish from ages in
        // whole milliseconds: 1000.25 ms is reported as 1000.
        m_clock.setNow(kNow + std::chrono::microseconds(250));
    }

    void devicesAndOrder() {
        // Ids are matched without regard to case or outer spaces, so " zz9 " here and ZZ9 in the
        // options are one device. The prefix in velto-AB12 is not stripped, which keeps it apart
        // from AB12.
        m_db.stores[db::configsStore()] = {J(R"({"mid":"velto-AB12","t":"config"})"),
                                           J(R"({"mid":" zz9 ","nodeName":"z"})")};
        // AB12 here and ab12 in the next store join in one device. The record without an id adds
        // no device, while the numeric id 42 becomes the text "42".
        m_db.stores[db::statesStore()] = {J(R"({"mid":"AB12","uat":1})"), J(R"({"uat":2})")};
        m_db.stores[db::datasStore()] = {J(R"({"mid":"ab12","t":"scheds"})"), J(R"({"mid":42})")};
        m_sources.observations = [] { return QList<Json>{J(R"({"mid":"Obs1","seen":true})")}; };
        // The first goes to its device and the remote one to the backend's list. The local one
        // without an id is counted in neither of the lists checked below.
        m_sources.transitions = [] {
            return QList<ConnectionTransition>{transition(ConnectionRoute::localWs, QStringLiteral("ab12")),
                                               transition(ConnectionRoute::localWs, std::nullopt),
                                               transition(ConnectionRoute::remoteWs, std::nullopt)};
        };
        // Obs1 has a real name, while the second name differs from its id in case alone and so
        // counts as none.
        const QList<SupportDeviceOption> options{{QStringLiteral("Obs1"), QStringLiteral("Boiler"), true},
                                                 {QStringLiteral("ZZ9"), QStringLiteral("zz9"), false}};
        // The spaces around the selection do not hinder the match. selectedModuleId repeats the
        // text as given, but the device's own mid is trimmed.
        const Json s = buildSupportSnapshotBundle(options, QStringLiteral(" ab12 "), m_sources);

        QCOMPARE(keysOf(s),
                 (QStringList{"schemaVersion", "capturedAt", "selectedModuleId", "deviceCount", "devices", "appLogs",
                              "packetHistory", "commandHistory", "appBackendConnectionTransitions"}));
        QCOMPARE(s["capturedAt"].get<std::string>(), std::string("2024-06-01T12:00:00.000250Z"));
        QCOMPARE(s["selectedModuleId"].get<std::string>(), std::string(" ab12 "));
        QStringList mids;
        for (const Json& d : s["devices"]) mids << toQ(d["mid"].get<std::string>());
        // The selection first (in its own written form); then by display name or first form.
        QCOMPARE(mids, (QStringList{"ab12", "42", "Obs1", "velto-AB12", "ZZ9"}));
        // Nine mentions of ids in stores, observations, options and selection come down to five
        // devices.
        QCOMPARE(s["deviceCount"].get<int>(), 5);

        const Json& selected = s["devices"][0];
        QCOMPARE(keysOf(selected), (QStringList{"mid", "selected", "displayName", "accountDevice", "records",
                                                "appObservations", "appConnectionTransitions"}));
        QCOMPARE(dumpJsonQ(selected["selected"]), QStringLiteral("true"));
        QCOMPARE(dumpJsonQ(selected["displayName"]), QStringLiteral("null"));
        // No option names this device, so whether it belongs to the account is unknown and null;
        // ZZ9 below has an option that says false.
        QCOMPARE(dumpJsonQ(selected["accountDevice"]), QStringLiteral("null"));
        // Records are grouped by store and keep their own spelling of the id. configs is empty
        // because the one similar record belongs to velto-AB12.
        QCOMPARE(dumpJsonQ(selected["records"]),
                 QStringLiteral(
                     R"({"configs":[],"states":[{"mid":"AB12","uat":1}],"datas":[{"mid":"ab12","t":"scheds"}]})"));
        QCOMPARE(selected["appConnectionTransitions"].size(), size_t(1));
        const Json& obs = s["devices"][2];
        QCOMPARE(dumpJsonQ(obs["displayName"]), QStringLiteral(R"("Boiler")"));
        QCOMPARE(dumpJsonQ(obs["accountDevice"]), QStringLiteral("true"));
        QCOMPARE(obs["appObservations"].size(), size_t(1));
        // A name equal to the module id is no display name.
        QCOMPARE(dumpJsonQ(s["devices"][4]["displayName"]), QStringLiteral("null"));
        QCOMPARE(dumpJsonQ(s["devices"][4]["accountDevice"]), QStringLiteral("false"));
        QCOMPARE(s["appBackendConnectionTransitions"].size(), size_t(1));

        // Without a selection nothing is selected and the order is by name alone.
        const Json none = buildSupportSnapshotBundle({}, std::nullopt, m_sources);
        QCOMPARE(dumpJsonQ(none["selectedModuleId"]), QStringLiteral("null"));
        for (const Json& d : none["devices"]) QCOMPARE(dumpJsonQ(d["selected"]), QStringLiteral("false"));
        // ab12 led the list above because it was selected; without that, 42 sorts before it.
        QCOMPARE(toQ(none["devices"][0]["mid"].get<std::string>()), QStringLiteral("42"));

        // A module known only from the selection still gets an entry.
        m_db = MemoryDb();
        // The transitions set above are still in place and one names ab12, yet the result holds
        // NEW1 alone: a transition by itself makes no device.
        m_sources.observations = nullptr;
        const Json only = buildSupportSnapshotBundle({}, QStringLiteral("NEW1"), m_sources);
        QCOMPARE(
            dumpJsonQ(only["devices"]),
            QStringLiteral(
                R"([{"mid":"NEW1","selected":true,"displayName":null,"accountDevice":null,"records":{"configs":[],"states":[],"datas":[]},"appObservations":[],"appConnectionTransitions":[]}])"));
    }

    // Every kind of secret, planted in every place the snapshot reads from and in the
    // payload's own inputs, under plain and camel-case keys, nested and inside texts.
    void plantedSecretsNeverLeave() {
        // The raw strings below repeat this value by hand, as they do the other planted ones.
        // Change both together, or the search at the end looks for something that was never
        // planted and passes without proving anything.
        const char* token = "tok3nSecretValue9";
        // The same code is planted as a number and as a string, under short and long keys, so
        // removal cannot depend on the value's type or on one spelling of the key. The nested cfg
        // makes it go below the top level.
        m_db.stores[db::configsStore()] = {
            J(R"({"mid":"AB12","token":"tok3nSecretValue9","cfg":{"deep":{"apiKey":"tok3nSecretValue9"}},
            "sss":[{"t":1,"c":7654321},{"type":"RF","code":"7654321"}],"rfs":[{"rid":"r1","code":7654321}]})")};
        // note and x are harmless keys, so there the text of the value alone can give the secret
        // away, even inside an array.
        m_db.stores[db::statesStore()] = {
            J(R"({"mid":"AB12","lconfig":{"password":"hunter2Secret","tokenm":"tok3nSecretValue9",
            "mqp":"hunter2Secret","susers":[{"ph":"+98 912 123 4567","n":"Ali"}]},"note":"Bearer tok3nSecretValue9",
            "x":["wifi_password=hunter2Secret"]})")};
        m_db.stores[db::datasStore()] = {J(R"({"mid":"AB12","t":"ifts","ifts":[{"ifs":[{"t":60,"c":7654321}]}],
            "dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["989121234567"]}]}],
            "_ac":{"a":"app","p":"windows","ar":"assertionBlob42","exp":1900000000,"sig":"assertionBlob42"}})")};
        m_sources.observations = [] {
            Json o = J(R"({"mid":"ab12","ownerPhone":"989121234567","lastCode":"rf_code=7654321"})");
            // The request is dumped into one string, so its keys are no longer keys of the
            // snapshot but part of a text, with their quotes escaped once more when the payload is
            // dumped.
            o["lastRequest"] = dumpJson(
                J(R"({"params":{"_ac":{"ar":"assertionBlob42","sig":"s"},"localToken":"tok3nSecretValue9"}})"));
            return QList<Json>{o};
        };
        // One error text lands under the device and the other in the backend's list, so both
        // places are covered.
        m_sources.transitions = [] {
            return QList<ConnectionTransition>{transition(ConnectionRoute::localWs, QStringLiteral("AB12"),
                                                          QStringLiteral("token=tok3nSecretValue9")),
                                               transition(ConnectionRoute::remoteWs, std::nullopt,
                                                          QStringLiteral("password: hunter2Secret"))};
        };
        // These logs are used twice, as a source of the snapshot and directly as a payload input,
        // and so are the packets below. Cleaning just one of the two paths would leave the secrets
        // in the payload.
        const QList<LogA::Entry> logs{
            logEntry(QStringLiteral("login tempToken=tok3nSecretValue9 for +98 912 123 4567")),
            logEntry(QStringLiteral("rf: 7654321 learnt; jwt eyJhbGciOi.eyJzdWIiOi.assertionBlob42")),
            logEntry(QStringLiteral(R"({"ar":"assertionBlob42","sig":"x","phone":"09121234567"})"))};
        m_sources.appLogs = [logs] { return logs; };
        const QList<PacketM> packets{
            packet(R"({"method":"NotifyRFCode","params":{"c":7654321}})", "local"),
            packet(R"({"method":"lconfig","params":{"mqp":"hunter2Secret","ph":"989121234567"}})"),
            packet(R"({"header":{"t":"RESP"},"payload":{"params":{"_ac":{"ar":"assertionBlob42"}}}})")};
        m_sources.packets = [packets] { return packets; };
        m_sources.commands = [] {
            return QList<PacketM>{packet(R"({"header":{"src":"u1:phone"},"payload":{"method":"sw.set",
                "params":{"newToken":"tok3nSecretValue9","authorization":"Bearer tok3nSecretValue9"}}})")};
        };
        const QList<SupportDeviceOption> options{{QStringLiteral("AB12"), QStringLiteral("Garage"), true}};
        const Json snapshot = buildSupportSnapshotBundle(options, QStringLiteral("AB12"), m_sources);

        SupportDiagnosticInputs in;
        in.description = QStringLiteral("It fails. password: hunter2Secret, call me at +98 912 123 4567");
        in.subject = QStringLiteral("token=tok3nSecretValue9");
        in.idempotencyKey = QStringLiteral("halvox-ticket-1-00");
        in.logs = logs;
        in.packets = packets;
        in.clientSnapshot = snapshot;
        // Searching the whole payload as one text covers keys and values at any depth, without a
        // list of places to look in.
        const QString payload = dumpJsonQ(SupportDiagnosticPayloadBuilder::build(in, m_clock));

        // The last two entries are pieces of the phone number: its digits without a prefix, which
        // match it under both prefixes used above, and a part with its space, which matches the
        // spaced form. The second argument of QVERIFY2 names the value that got through.
        for (const char* secret : {token, "hunter2Secret", "assertionBlob42", "7654321", "9121234567", "912 123"})
            QVERIFY2(!payload.contains(QLatin1String(secret)), secret);
        // The masked forms and the removal markers are there instead.
        QVERIFY(payload.contains(QStringLiteral("•••• 4567")));
        // The search above would also pass on a payload that had lost its content; the markers and
        // the harmless name Garage rule that out.
        QVERIFY(payload.contains(kRemovedCredential));
        QVERIFY(payload.contains(kRemovedRfCode));
        QVERIFY(payload.contains(QStringLiteral("Garage")));
    }

    void payload() {
        SupportDiagnosticInputs in;
        // The description loses its outer blank lines and spaces, and a subject of spaces alone is
        // left out of the payload altogether. An unset category, by contrast, stays as a null.
        in.description = QStringLiteral("\n\n  The pump stops.  \n");
        in.subject = QStringLiteral("   ");
        in.priority = QStringLiteral("normal");
        in.idempotencyKey = QStringLiteral("halvox-ticket-1-ab");
        in.version = QStringLiteral("1.2.3");
        in.build = QStringLiteral("45");
        in.locale = QStringLiteral("fa");
        in.cloudAuthenticated = true;
        // With the two entries added below there are 252 logs, of which the last 100 are kept. The
        // first 152 fall away, so the list starts at "log 152" and the two special entries end up
        // at 98 and 99.
        for (int i = 0; i < 250; ++i) in.logs << logEntry(QStringLiteral("log %1").arg(i), LogA::Level::Info);
        // The first entry tests three limits at once: 5000 characters are cut to 1000, Fatal is
        // sent as error, and a time in the future gives age 0. The second is 8 days old and is
        // capped at 7 days, 604800000 ms.
        in.logs << logEntry(QString(5000, u'x'), LogA::Level::Fatal, -1000)  // stamped a second in the future
                << logEntry(QStringLiteral("trace"), LogA::Level::Trace, int64_t{8} * 86400000);
        // Together with the two below this makes 30 summaries, and all of them are kept.
        for (int i = 0; i < 28; ++i) in.packets << packet(R"({"method":"NotifyState"})");
        // A null method falls back to type, where the slash and the space become underscores. The
        // other packet has its method inside payload and its t inside header; neither is used, so
        // its type is the general "packet".
        in.packets << packet(R"({"method":null,"type":"state/x y"})", "local", int64_t{8} * 86400000)
                   << packet(R"({"header":{"t":"NOTIFY"},"payload":{"method":"x"}})");
        in.clientSnapshot = Json{{"schemaVersion", 2}};
        const Json p = SupportDiagnosticPayloadBuilder::build(in, m_clock);

        QCOMPARE(keysOf(p),
                 (QStringList{"mode", "description", "categoryKey", "moduleId", "priority", "channel", "idempotencyKey",
                              "app", "connectivity", "logs", "packetSummaries", "clientSnapshot"}));
        QCOMPARE(p["description"].get<std::string>(), std::string("The pump stops."));
        QCOMPARE(dumpJsonQ(p["categoryKey"]), QStringLiteral("null"));
        // The test sets version, build and locale; platform and environment come without its
        // doing.
        QCOMPARE(
            dumpJsonQ(p["app"]),
            QStringLiteral(
                R"({"platform":"windows","version":"1.2.3","build":"45","locale":"fa","environment":"production"})"));
        QCOMPARE(dumpJsonQ(p["connectivity"]), QStringLiteral(R"({"cloudAuthenticated":true})"));

        const Json& logs = p["logs"];
        QCOMPARE(logs.size(), size_t(100));
        QCOMPARE(logs[0]["message"].get<std::string>(), std::string("log 152"));
        QCOMPARE(keysOf(logs[0]), (QStringList{"level", "message", "ageMs"}));
        QCOMPARE(dumpJsonQ(logs[0]), QStringLiteral(R"({"level":"info","message":"log 152","ageMs":1000})"));
        // Fatal has no level of its own in the payload and becomes error, just as Trace becomes
        // debug.
        QCOMPARE(logs[98]["level"].get<std::string>(), std::string("error"));
        QCOMPARE(toQ(logs[98]["message"].get<std::string>()).size(), 1000);
        QCOMPARE(logs[98]["ageMs"].get<int64_t>(), 0);
        QCOMPARE(dumpJsonQ(logs[99]), QStringLiteral(R"({"level":"debug","message":"trace","ageMs":604800000})"));

        const Json& packets = p["packetSummaries"];
        QCOMPARE(packets.size(), size_t(30));
        QCOMPARE(
            dumpJsonQ(packets[0]),
            QStringLiteral(
                R"({"direction":"inbound","transport":"remote_ws","type":"NotifyState","outcome":"ok","ageMs":1000})"));
        QCOMPARE(
            dumpJsonQ(packets[28]),
            QStringLiteral(
                R"({"direction":"inbound","transport":"local_ws","type":"state_x_y","outcome":"ok","ageMs":604800000})"));
        QCOMPARE(packets[29]["type"].get<std::string>(), std::string("packet"));

        // The same inputs are built again with a real subject, which is trimmed and takes its
        // place between mode and description.
        in.subject = QStringLiteral("  Pump  ");
        // With neither method nor type the top-level t is used, and a number is written as text.
        in.packets = {packet(R"({"t":7})")};
        const Json q = SupportDiagnosticPayloadBuilder::build(in, m_clock);
        QCOMPARE(keysOf(q).mid(0, 3), (QStringList{"mode", "subject", "description"}));
        QCOMPARE(q["subject"].get<std::string>(), std::string("Pump"));
        QCOMPARE(q["packetSummaries"][0]["type"].get<std::string>(), std::string("7"));
    }

private:
    test::FakeClock m_clock;
    MemoryDb m_db;
    // Holds plain pointers to m_clock and m_db, so it is declared after them and destroyed before
    // them.
    SupportSnapshotSources m_sources;
};
HALVO_TEST(TestSupportSnapshot)
#include "tst_support_snapshot.moc"
