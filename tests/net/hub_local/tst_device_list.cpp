/*
 * Runs the hub's device list against loopback modules and an in-memory fixture. The tests follow
 * an entry from its JSON form through loading from the box to the changes made by typed addresses
 * and by discovery. Results are read from the list itself, from the notices it raised and from the
 * requests the fixture counted. Calls that finish in the background, such as socket connects and
 * configuration reads, are awaited with the QTRY macros.
 */
#include "HubFixture.h"
#include "StoredEntries.h"
#include "core/util/TextForm.h"
#include "net/LocalNetworkTopologyService.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that parse.
Micros at(const char* iso) { return *ts::parseIso8601(QString::fromLatin1(iso)); }

// Sets every field the stored form writes, so a lost one shows up in the round trip. The times
// differ in precision (six fraction digits, one, none), and show is false rather than unset, which
// keeps "hidden" apart from "undecided".
WsListEntry fullEntry() {
    WsListEntry e;
    e.mid = QStringLiteral("AB12");
    e.ip = QStringLiteral("127.0.0.1:8080");
    e.detection = Detection::mdns;
    e.show = false;
    e.lastMdnsSeen = at("2024-03-01T10:00:00.123456Z");
    e.firstSeen = at("2024-02-01T10:00:00Z");
    e.lastUpdated = at("2024-03-01T10:00:01.5Z");
    e.config = ConfigM::fromMap(Json{{"mid", "velto-AB12"}, {"nodeName", "Kitchen"}});
    e.configUpdatedAt = at("2024-03-01T10:00:02Z");
    e.coredumpWarning = CoredumpWarning::fromJson(Json{{"crashAt", "2024-01-05T00:00:00Z"}, {"status", "new"}});
    e.coredumpCheckedAt = at("2024-03-01T11:00:00Z");
    return e;
}

}  // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each row
// starts with a new fixture and an empty list.
class TestDeviceList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void init() { m_f = std::make_unique<HubFixture>(); }
    void cleanup() { m_f.reset(); }

    // The stored form keeps every field, UTC times to the microsecond, and key order.
    void entryRoundTripsThroughItsStoredForm() {
        const WsListEntry e = fullEntry();
        const Json j = e.toJson();
        QStringList keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys << toQ(it.key());
        // Joined in iteration order, so a moved key fails the test just as a missing one does.
        QCOMPARE(keys.join(u','), QStringLiteral("mid,ip,detection,show,lastMdnsSeen,firstSeen,lastUpdated,config,"
                                                 "configUpdatedAt,coredumpWarning,coredumpCheckedAt"));
        QCOMPARE(toQ(j["lastMdnsSeen"].get<std::string>()), QStringLiteral("2024-03-01T10:00:00.123456Z"));
        // A time without a fraction is written with three digits, 10:00:00Z as 10:00:00.000Z,
        // while the six digits above are kept whole.
        QCOMPARE(toQ(j["firstSeen"].get<std::string>()), QStringLiteral("2024-02-01T10:00:00.000Z"));
        const WsListEntry back = WsListEntry::fromJson(j);
        // Comparing the two dumps covers all fields and their order in one step.
        QCOMPARE(toQ(back.toJson().dump()), toQ(j.dump()));
        QCOMPARE(back.lastMdnsSeen, e.lastMdnsSeen);
        QVERIFY(back.toString().startsWith(
            QStringLiteral("{mid: AB12, ip: 127.0.0.1:8080, detection: Detection.mdns, show: false")));
        QVERIFY(back.toString().endsWith(QStringLiteral("coredumpCheckedAt: 2024-03-01T11:00:00.000Z}")));
    }

    void entryReadingRules_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("detection");
        QTest::addColumn<QString>("show");
        const QString times = entries::times();
        QTest::newRow("no detection is manual")
            << (entries::noDetection() + times + u'}') << true << "Detection.manualIp"
            << "null";
        // The match is case-sensitive: "MDNS" is not "mdns", so the entry falls back to manual
        // instead of being refused.
        QTest::newRow("other detection is manual")
            << (entries::otherDetection() + times + u'}') << true << "Detection.manualIp"
            << "true";
        QTest::newRow("show null is undecided") << (entries::showNull() + times + u'}') << true << "Detection.mdns"
                                                << "null";
        // A wrong type in show, mid, ip or config refuses the whole entry. The empty detection and
        // show columns of such rows are placeholders that are not fetched.
        QTest::newRow("show as text") << (entries::showText() + times + u'}') << false << ""
                                      << "";
        QTest::newRow("mid missing") << (entries::midMissing() + times + u'}') << false << ""
                                     << "";
        QTest::newRow("ip a number") << (entries::ipNumber() + times + u'}') << false << ""
                                     << "";
        QTest::newRow("bad time") << entries::badTime() << false << ""
                                  << "";
        QTest::newRow("config a list") << (entries::configList() + times + u'}') << false << ""
                                       << "";
        // Unlike the faults above, a bad warning costs only the warning; the rest of the entry is
        // still read.
        QTest::newRow("bad crash warning is dropped")
            << (entries::badCrashWarning() + times + u'}') << true << "Detection.manualIp"
            << "null";
    }
    // An unreadable entry must throw AppError. If fromJson returns for such a row, the QVERIFY
    // right after it fails; if it throws for a readable row, the one in the catch block does.
    void entryReadingRules() {
        QFETCH(QString, json);
        QFETCH(bool, readable);
        // Dereferenced unchecked: each row has to be valid JSON, and the faults under test lie in
        // its content.
        const Json j = *parseJson(json.toUtf8());
        try {
            const WsListEntry e = WsListEntry::fromJson(j);
            QVERIFY(readable);
            QFETCH(QString, detection);
            QFETCH(QString, show);
            QCOMPARE(toString(e.detection), detection);
            QCOMPARE(text::of(e.show), show);
            // Holds for all readable rows: the others carry no warning, and the malformed one was
            // dropped.
            QVERIFY(!e.coredumpWarning);
        } catch (const AppError&) {
            QVERIFY(!readable);
        }
    }

    void copyWithKeepsWhatItMustAndReplacesShowEvenWithUnset() {
        const WsListEntry e = fullEntry();
        const Micros t = at("2025-01-01T00:00:00Z");
        // With no changes given, only lastUpdated moves to t; show stays false.
        const WsListEntry same = e.copyWith(t, {});
        QCOMPARE(same.lastUpdated, t);
        QCOMPARE(same.show, e.show);
        QCOMPARE(same.ip, e.ip);
        // An empty optional passed for show counts as a change, not as an omission: show goes from
        // false to unset. Fields not named here, such as config and firstSeen, are carried over.
        const WsListEntry cleared = e.copyWith(t, {.ip = QStringLiteral("1.1.1.1"), .show = std::optional<bool>()});
        QVERIFY(!cleared.show.has_value());
        QCOMPARE(cleared.ip, QStringLiteral("1.1.1.1"));
        QCOMPARE(cleared.firstSeen, e.firstSeen);
        QCOMPARE(cleared.coredumpWarning, e.coredumpWarning);
        QCOMPARE(cleared.config, e.config);
    }

    // The list survives a restart of the app; times read back equal.
    void listSurvivesRestart() {
        FakeModule m;
        m.setModuleId(QStringLiteral("velto-R1"), QStringLiteral("Hall"));
        QVERIFY(m.start());
        runSync(m_f->hub->init([] {}));
        runSync(m_f->hub->devices().addManualByIp(m.address()));
        // Makes a second entry that is hidden and has no address. The id is filed without its
        // "velto-" prefix, as H9.
        runSync(m_f->hub->devices().hideDevice(QStringLiteral("velto-H9"), std::nullopt, QString()));
        // Held by value, so it can still be compared once the hub has been rebuilt.
        const QList<WsListEntry> before = m_f->hub->deviceEntries();
        QCOMPARE(before.size(), 2);

        // Stands for the restart: the entries seen after the next init() can come only from what
        // was stored.
        m_f->build();
        runSync(m_f->hub->init([] {}));
        const QList<WsListEntry> after = m_f->hub->deviceEntries();
        QCOMPARE(after.size(), 2);
        // Equal dumps at equal positions show that both content and order were kept.
        for (int i = 0; i < 2; ++i) QCOMPARE(after[i].toJson().dump(), before[i].toJson().dump());
        QCOMPARE(after[0].mid, QStringLiteral("R1"));
        QCOMPARE(after[1].mid, QStringLiteral("H9"));
        QCOMPARE(after[1].show, std::optional<bool>(false));
        QCOMPARE(after[1].ip, QString());
    }

    // A damaged box never crashes the hub: the readable entries before the fault stay.
    void damagedStoredList_data() {
        QTest::addColumn<QString>("stored");  // JSON of the stored value
        QTest::addColumn<QStringList>("mids");
        const QString ok1 = entries::storedA();
        const QString ok2 = entries::storedC();
        // Loading stops at the first bad entry: from [A, {"mid":7}, C] only A is kept, although C
        // is readable.
        QTest::newRow("bad entry in the middle")
            << (u'[' + ok1 + entries::badMiddle() + ok2 + u']') << QStringList{"A"};
        // The list is encoded twice here: the array's text is itself stored as a JSON string.
        // Loading decodes it again and finds both entries.
        QTest::newRow("list as JSON text")
            << QString::fromStdString(Json(toStd(u'[' + ok1 + u',' + ok2 + u']')).dump()) << QStringList{"A", "C"};
        QTest::newRow("text that is no JSON") << entries::brokenText() << QStringList{};
        // Valid JSON that is not a list gives an empty list, as does the number in the next row.
        QTest::newRow("a map") << entries::aMap() << QStringList{};
        QTest::newRow("a number") << QStringLiteral("42") << QStringList{};
        QTest::newRow("item not a map") << (u'[' + ok1 + QStringLiteral(",3]")) << QStringList{"A"};
    }
    void damagedStoredList() {
        QFETCH(QString, stored);
        QFETCH(QStringList, mids);
        // Has to be in the box before init(), which loads the list.
        m_f->box->put(DeviceList::kDevicesKey, *parseJson(stored.toUtf8()));
        runSync(m_f->hub->init([] {}));
        QStringList got;
        for (const auto& e : m_f->hub->deviceEntries()) got << e.mid;
        QCOMPARE(got, mids);
    }

    // Only an IPv4 literal with an optional port is ever probed.
    void manualAddressMustBeIpv4Literal_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("host name") << "localhost";
        QTest::newRow("short form") << "127.1";
        QTest::newRow("hex part") << "0x7f.0.0.1";
        // Ports end at 65535, and the next row shows that 0 is refused too.
        QTest::newRow("port too big") << "127.0.0.1:70000";
        QTest::newRow("port zero") << "127.0.0.1:0";
        QTest::newRow("empty port") << "127.0.0.1:";
        QTest::newRow("ipv6") << "::1";
        QTest::newRow("path after it") << "127.0.0.1/x";
        QTest::newRow("blank") << "  ";
        QTest::newRow("part over 255") << "127.0.0.256";
    }
    // The refusal comes before any network use: the request count stays 0, no entry is made, and
    // the one notice repeats the text exactly as typed, blanks included.
    void manualAddressMustBeIpv4Literal() {
        QFETCH(QString, typed);
        runSync(m_f->hub->init([] {}));
        QVERIFY(!runSync(m_f->hub->devices().addManualByIp(typed)));
        QCOMPARE(m_f->requests.calls, 0);
        QCOMPARE(m_f->notices, QStringList{QStringLiteral("Config not available from ") + typed});
        QVERIFY(m_f->hub->deviceEntries().isEmpty());
    }

    void manualAddressCanonicalForm() {
        // Leading zeros are dropped and the part is read as decimal: 010 becomes 10, not octal 8.
        // The port is treated alike, 0080 becoming 80, so one address has one spelling.
        QCOMPARE(ipv4::manualModuleAddress(QStringLiteral("192.168.001.010")), std::optional<QString>("192.168.1.10"));
        QCOMPARE(ipv4::manualModuleAddress(QStringLiteral("10.0.0.7:0080")), std::optional<QString>("10.0.0.7:80"));
        LocalNetworkTopology t;
        // With no subnets known, no address counts as local.
        QVERIFY(!t.contains(QStringLiteral("10.0.0.7")));
        t.subnets = {Ipv4Subnet{*ipv4::parse(QStringLiteral("10.0.0.0")), 24}};
        QVERIFY(t.contains(QStringLiteral("10.0.0.7:80")));
        QVERIFY(!t.contains(QStringLiteral("10.0.1.7")));
    }

    // Adding by address reads the module's id; the entry is keyed by it, shown, and the
    // local socket follows. An address answering for a listed hidden module keeps it hidden.
    void addManualByIpReadsTheModule() {
        FakeModule m;
        m.setModuleId(QStringLiteral("velto-M1"), QStringLiteral("Garage"));
        QVERIFY(m.start());
        runSync(m_f->hub->init([] {}));
        QVERIFY(runSync(m_f->hub->devices().addManualByIp(m.address())));
        // The probe of a typed address may neither prompt for a login nor go through the cloud. It
        // names no expected id, since the id is what it is there to learn.
        QCOMPARE(m_f->requests.lastOptions.promptLocalAuth, false);
        QCOMPARE(m_f->requests.lastOptions.allowCloud, false);
        QVERIFY(!m_f->requests.lastOptions.mid);
        // This pointer is used only until the list is changed again; the later checks call find()
        // anew.
        const WsListEntry* e = m_f->hub->devices().find(QStringLiteral("M1"));
        QVERIFY(e);
        QCOMPARE(e->show, std::optional<bool>(true));
        QCOMPARE(toString(e->detection), toString(Detection::manualIp));
        QCOMPARE(e->config->nodeName, std::optional<QString>("Garage"));
        // The socket opens after addManualByIp() has returned, hence the wait.
        QTRY_VERIFY(m_f->hub->local().isLocalConnected(QStringLiteral("velto-M1")));
        QCOMPARE(m.wsHandshakes(), 1);

        // Hidden by choice: adding the same address again succeeds but must not turn show back to
        // true.
        runSync(m_f->hub->devices().setShow(QStringLiteral("M1"), false));
        QVERIFY(runSync(m_f->hub->devices().addManualByIp(m.address())));
        QCOMPARE(m_f->hub->devices().find(QStringLiteral("M1"))->show, std::optional<bool>(false));
        // A refresh says whether it stored a fresh configuration.
        QVERIFY(runSync(m_f->hub->devices().refreshConfigFor(QStringLiteral("M1"))));
        QVERIFY(!runSync(m_f->hub->devices().refreshConfigFor(QStringLiteral("nobody"))));
        // The same address now answers as Z9, so refreshing M1 fails and the notice names the id
        // found, without its prefix.
        m.setModuleId(QStringLiteral("velto-Z9"), QStringLiteral("Other"));
        QVERIFY(!runSync(m_f->hub->devices().refreshConfigFor(QStringLiteral("M1"))));
        QCOMPARE(m_f->notices.last(), QStringLiteral("IP ") + m.address() + QStringLiteral(" belongs to another device (Z9)"));
    }

    void changingAnAddressChecksTheModuleId() {
        FakeModule a, b;
        a.setModuleId(QStringLiteral("A1"));
        b.setModuleId(QStringLiteral("B1"));
        QVERIFY(a.start() && b.start());
        runSync(m_f->hub->init([] {}));
        runSync(m_f->hub->devices().addManualByIp(a.address()));
        // b answers as B1 while the entry is A1, so the change is refused and A1 keeps its old
        // address.
        QVERIFY(!runSync(m_f->hub->devices().validateAndSetManualIp(QStringLiteral("A1"), b.address())));
        QCOMPARE(m_f->notices.last(), QStringLiteral("New IP belongs to another device (B1)"));
        QCOMPARE(m_f->hub->devices().find(QStringLiteral("A1"))->ip, a.address());
        // A host name fails here as well. The wording differs from the notice for adding, "Config
        // not available from".
        QVERIFY(
            !runSync(m_f->hub->devices().validateAndSetManualIp(QStringLiteral("A1"), QStringLiteral("a.example"))));
        QCOMPARE(m_f->notices.last(), QStringLiteral("No config from a.example"));
    }

    // Discovery merges: a manual entry seen at its own address stays manual; seen elsewhere
    // it becomes a discovered one and its configuration is read when missing.
    void discoveryMergeRules() {
        FakeModule m;
        m.setModuleId(QStringLiteral("velto-D1"));
        QVERIFY(m.start());
        runSync(m_f->hub->init([] {}));
        DeviceList& list = m_f->hub->devices();
        WsListEntry manual = m_f->manualEntry(QStringLiteral("D1"), QStringLiteral("127.0.0.1:1"));
        list.put(manual);
        // Same address as the manual entry: the sighting only stamps lastMdnsSeen, and the
        // detection stays manual. The prefixed id finds the entry D1.
        list._upsertFromMdns(QStringLiteral("127.0.0.1:1"), QStringLiteral("velto-D1"));
        QCOMPARE(toString(list.find(QStringLiteral("D1"))->detection), toString(Detection::manualIp));
        QVERIFY(list.find(QStringLiteral("D1"))->lastMdnsSeen);
        QCOMPARE(m.callCount(QStringLiteral("config.get")), 0);

        // Now seen at another address, the entry takes that address and becomes a discovered one.
        // It keeps show as true, so the user's choice outlives the move.
        list._upsertFromMdns(m.address(), QStringLiteral("D1"));
        QCOMPARE(toString(list.find(QStringLiteral("D1"))->detection), toString(Detection::mdns));
        QCOMPARE(list.find(QStringLiteral("D1"))->ip, m.address());
        QCOMPARE(list.find(QStringLiteral("D1"))->show, std::optional<bool>(true));
        // The missing configuration is read in the background; the count below shows that one
        // request was enough.
        QTRY_VERIFY(list.find(QStringLiteral("D1"))->config.has_value());
        QCOMPARE(m.callCount(QStringLiteral("config.get")), 1);

        // A module answering with another id is never filed under the sighting.
        FakeModule other;
        other.setModuleId(QStringLiteral("ZZ"));
        QVERIFY(other.start());
        list._upsertFromMdns(other.address(), QStringLiteral("N1"));
        // Wait for the read to end first: config would also be empty while it was still running,
        // and the next check would prove nothing.
        QTRY_VERIFY(!list.isFetching(QStringLiteral("N1")));
        QVERIFY(!list.find(QStringLiteral("N1"))->config);
        // A newly sighted module stays undecided until the user accepts or hides it.
        QVERIFY(!list.find(QStringLiteral("N1"))->show.has_value());
    }

private:
    std::unique_ptr<HubFixture> m_f;
};

HALVO_TEST(TestDeviceList)
#include "tst_device_list.moc"
