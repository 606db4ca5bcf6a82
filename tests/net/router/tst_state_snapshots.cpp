// State snapshots: the newer-than test, the optimistic output marks and their 2 s window,
// and the "offline" mark of snapshots that came through the cloud.
#include "RouterFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {
const Micros kT0 = ts::fromEpochMillis(1704067200000);  // the fake clock's start

StateM stateWith(std::optional<Micros> uat, std::optional<int64_t> douts) {
    StateM s;
    s.mid = QStringLiteral("M1");
    s.uat = uat;
    s.douts = douts;
    return s;
}
}  // namespace

class TestStateSnapshots : public QObject {
    Q_OBJECT
    std::unique_ptr<RouterFixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<RouterFixture>(); }
    void cleanup() { f.reset(); }

    void newerThan_data() {
        QTest::addColumn<bool>("hasStored");
        QTest::addColumn<qint64>("storedUatMs");    // -1: none
        QTest::addColumn<qint64>("incomingUatMs");  // -1: none
        QTest::addColumn<bool>("hasOwnUat");
        QTest::addColumn<qint64>("markAgoUs");   // how long before now the mark was set; INT64_MIN: none
        QTest::addColumn<int>("incomingDouts");  // -1: none
        QTest::addColumn<bool>("apply");

        const qint64 none = std::numeric_limits<qint64>::min();
        QTest::newRow("nothing stored") << false << qint64(-1) << qint64(1000) << true << none << 1 << true;
        QTest::newRow("stored without time") << true << qint64(-1) << qint64(1000) << true << none << 1 << true;
        QTest::newRow("incoming without time") << true << qint64(1000) << qint64(-1) << false << none << 1 << true;
        QTest::newRow("same time refused") << true << qint64(1000) << qint64(1000) << true << none << 1 << false;
        QTest::newRow("earlier refused") << true << qint64(1000) << qint64(999) << true << none << 1 << false;
        QTest::newRow("later applies") << true << qint64(1000) << qint64(1001) << true << none << 1 << true;
        QTest::newRow("own time beats a fresh mark")
            << true << qint64(1000) << qint64(2000) << true << qint64(500000) << 1 << true;
        QTest::newRow("receipt time, mark 1.5 s ago, other outputs")
            << true << qint64(1000) << qint64(2000) << false << qint64(1500000) << 1 << false;
        QTest::newRow("receipt time, mark exactly 2 s ago")
            << true << qint64(1000) << qint64(2000) << false << qint64(2000000) << 1 << false;
        QTest::newRow("receipt time, mark just over 2 s ago")
            << true << qint64(1000) << qint64(2000) << false << qint64(2000001) << 1 << true;
        QTest::newRow("receipt time, mark at this instant")
            << true << qint64(1000) << qint64(2000) << false << qint64(0) << 1 << false;
        QTest::newRow("receipt time, mark in the future")
            << true << qint64(1000) << qint64(2000) << false << qint64(-1) << 1 << true;
        QTest::newRow("receipt time, same outputs")
            << true << qint64(1000) << qint64(2000) << false << qint64(1000000) << 6 << true;
        QTest::newRow("receipt time, no outputs reported")
            << true << qint64(1000) << qint64(2000) << false << qint64(1000000) << -1 << true;
    }
    void newerThan() {
        QFETCH(bool, hasStored);
        QFETCH(qint64, storedUatMs);
        QFETCH(qint64, incomingUatMs);
        QFETCH(bool, hasOwnUat);
        QFETCH(qint64, markAgoUs);
        QFETCH(int, incomingDouts);
        QFETCH(bool, apply);

        const auto at = [](qint64 ms) {
            return ms < 0 ? std::optional<Micros>() : kT0 + std::chrono::milliseconds(ms);
        };
        std::optional<StateM> stored;
        if (hasStored) stored = stateWith(at(storedUatMs), 6);
        const StateM incoming =
            stateWith(at(incomingUatMs), incomingDouts < 0 ? std::nullopt : std::optional<int64_t>(incomingDouts));
        const Micros now = kT0 + 10s;
        std::optional<Micros> mark;
        if (markAgoUs != std::numeric_limits<qint64>::min()) mark = now - std::chrono::microseconds(markAgoUs);
        QCOMPARE(shouldApplyIncomingStatePacket(incoming, stored, hasOwnUat, now, mark), apply);
    }

    void markLookupDropsOldMarks() {
        PacketRouter& r = *f->router;
        r.markOptimisticOutputState(QStringLiteral("M1"), kT0);
        QCOMPARE(r._optimisticOutputUpdatedAt(QStringLiteral("M1"), kT0 + 2s), std::optional<Micros>(kT0));
        QCOMPARE(r._optimisticOutputUpdatedAt(QStringLiteral("M1"), kT0 - 5s), std::optional<Micros>(kT0));
        QCOMPARE(r._optimisticOutputUpdatedAt(QStringLiteral("M1"), kT0 + 2s + 1us), std::nullopt);
        // Gone for good, even when asked again inside the window.
        QCOMPARE(r._optimisticOutputUpdatedAt(QStringLiteral("M1"), kT0), std::nullopt);
        QCOMPARE(r._optimisticOutputUpdatedAt(QStringLiteral("M2"), kT0), std::nullopt);
    }

    void optimisticOutputBits_data() {
        QTest::addColumn<qint64>("douts");  // -1: absent
        QTest::addColumn<qint64>("outputId");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("set on absent") << qint64(-1) << qint64(2) << qint64(1) << qint64(4);
        QTest::newRow("clear") << qint64(7) << qint64(1) << qint64(0) << qint64(5);
        QTest::newRow("any other value clears") << qint64(7) << qint64(0) << qint64(2) << qint64(6);
        QTest::newRow("top bit") << qint64(0) << qint64(63) << qint64(1) << std::numeric_limits<qint64>::min();
        QTest::newRow("id 64 changes nothing") << qint64(3) << qint64(64) << qint64(1) << qint64(3);
        QTest::newRow("negative id changes nothing") << qint64(3) << qint64(-1) << qint64(0) << qint64(3);
    }
    void optimisticOutputBits() {
        QFETCH(qint64, douts);
        QFETCH(qint64, outputId);
        QFETCH(qint64, value);
        QFETCH(qint64, expected);
        StateM s = stateWith(kT0, douts < 0 ? std::nullopt : std::optional<int64_t>(douts));
        const StateM out = f->router->applyOptimisticOutputState(s, outputId, value);
        QCOMPARE(out.douts, std::optional<int64_t>(expected));
        QCOMPARE(f->router->_optimisticOutputUpdatedAt(QStringLiteral("M1"), f->clock.now()),
                 std::optional<Micros>(f->clock.now()));
    }

    // A command switched an output; a state without its own time that still reports the
    // old outputs is kept out for 2 s, then accepted with its receipt time.
    void switchedOutputSurvivesStaleSnapshot() {
        PacketRouter& r = *f->router;
        QVERIFY(r.storeIncomingStateMap(js(R"({"douts":0,"uat":"2023-12-31T23:59:59Z"})"), true, QStringLiteral("M1")));
        StateM switched = r.applyOptimisticOutputState(*f->states->get(QStringLiteral("M1")), 0, 1);
        f->states->set(switched);

        f->clock.advance(1500ms);
        QVERIFY(!r.storeIncomingStateMap(js(R"({"douts":0})"), true, QStringLiteral("M1")));
        QCOMPARE(f->states->get(QStringLiteral("M1"))->douts, std::optional<int64_t>(1));
        QVERIFY(RouterFixture::loggedContaining(
            QStringLiteral("outdated or stale state packet received, ignoring. mid=M1, prev=2023-12-31T23:59:59.000Z, "
                           "curr=2024-01-01T00:00:01.500Z, hasUat=false, prevDouts=1, currDouts=0")));
        // The same outputs as stored pass inside the window.
        QVERIFY(r.storeIncomingStateMap(js(R"({"douts":1,"rssi":-40})"), true, QStringLiteral("M1")));

        f->clock.advance(1000ms);  // 2.5 s after the mark
        const auto stored = r.storeIncomingStateMap(js(R"({"douts":0})"), true, QStringLiteral("M1"));
        QVERIFY(stored);
        QCOMPARE(stored->uat, std::optional<Micros>(f->clock.now()));
        QCOMPARE(f->states->get(QStringLiteral("M1"))->douts, std::optional<int64_t>(0));
        QCOMPARE(r._optimisticOutputUpdatedAt(QStringLiteral("M1"), f->clock.now() - 2s), std::nullopt);
    }

    // A module whose states keep losing against the stored one warns once, not at every
    // packet; a stored state of it lets the next refusal warn again. Other modules apart.
    void staleWarningOncePerModule() {
        PacketRouter& r = *f->router;
        const QString prefix = QStringLiteral("outdated or stale state packet received, ignoring. mid=");
        auto warnings = [&](const QString& mid) {
            int n = 0;
            for (const QString& line : RouterFixture::logged(LogA::Level::Warning))
                if (line.startsWith(prefix + mid + u',')) ++n;
            return n;
        };
        for (const char* mid : {"M1", "M2"})
            QVERIFY(r.storeIncomingStateMap(js(R"({"douts":0,"uat":"2024-01-01T00:00:10Z"})"), false,
                                            QString::fromLatin1(mid)));
        for (int tick = 0; tick < 5; ++tick) {
            QVERIFY(!r.storeIncomingStateMap(js(R"({"douts":1,"uat":"2024-01-01T00:00:05Z"})"), false,
                                             QStringLiteral("M1")));
            if (tick == 2)
                QVERIFY(!r.storeIncomingStateMap(js(R"({"douts":1,"uat":"2024-01-01T00:00:05Z"})"), false,
                                                 QStringLiteral("M2")));
        }
        QCOMPARE(warnings(QStringLiteral("M1")), 1);
        QCOMPARE(warnings(QStringLiteral("M2")), 1);
        QVERIFY(r.storeIncomingStateMap(js(R"({"douts":1,"uat":"2024-01-01T00:00:20Z"})"), false, QStringLiteral("M1")));
        QVERIFY(!r.storeIncomingStateMap(js(R"({"douts":1,"uat":"2024-01-01T00:00:15Z"})"), false, QStringLiteral("M1")));
        QCOMPARE(warnings(QStringLiteral("M1")), 2);
    }

    // A module linked both ways sends every state twice, in either order: the copy that
    // finds itself already stored is expected and logs nothing above debug, and does not use
    // up the one warning a really stale state of the module still gets.
    void sameStateByBothRoadsIsQuiet() {
        const char* states[] = {R"({"douts":1,"uat":"2024-01-01T00:00:01Z"})",
                                R"({"douts":0,"uat":"2024-01-01T00:00:02Z"})",
                                R"({"douts":0,"uat":"2024-01-01T00:00:03Z"})"};
        bool localFirst = true;
        for (const char* counters : states) {
            f->feed(stateFrame(counters), localFirst);
            f->feed(stateFrame(counters), !localFirst);
            localFirst = !localFirst;
        }
        QCOMPARE(f->states->get(QStringLiteral("M1"))->uat, std::optional<Micros>(kT0 + 3s));
        // (A state also starts the module's automatic sync, which this fixture defers and
        // logs: that line is not about the copies.)
        for (const auto& e : LogA::entries())
            if (e.message.contains(QLatin1String("state packet")))
                QVERIFY2(e.level > LogA::Level::Info, qPrintable(e.message));

        f->feed(stateFrame(R"({"douts":1,"uat":"2024-01-01T00:00:02Z"})"), true);
        QStringList stale = RouterFixture::logged(LogA::Level::Warning);
        stale.removeIf([](const QString& line) { return !line.contains(QLatin1String("state packet")); });
        QCOMPARE(stale.size(), 1);
        QVERIFY(stale.front().startsWith(QStringLiteral("outdated or stale state packet received, ignoring. mid=M1,")));
    }

    void snapshotMidIsTrimmedAndRequired() {
        QVERIFY(!f->router->storeIncomingStateMap(js(R"({"douts":1})"), false, QStringLiteral("  ")));
        QVERIFY(RouterFixture::loggedContaining(
            QStringLiteral("[PacketRouter] ignored state snapshot without a routed mid")));
        const auto stored =
            f->router->storeIncomingStateMap(js(R"({"mid":"X","douts":1})"), false, QStringLiteral(" M1 "));
        QVERIFY(stored);
        QCOMPARE(stored->mid, QStringLiteral("M1"));
        QVERIFY(f->stateDoc(QStringLiteral("M1")));
        QVERIFY(!f->stateDoc(QStringLiteral("X")));
    }

    // Cloud snapshots are marked offline by the age of their time; local ones keep the mark.
    void offlineMark_data() {
        QTest::addColumn<bool>("isLocal");
        QTest::addColumn<QString>("uat");
        QTest::addColumn<QString>("expected");  // stored "offline", "absent" when not stored
        QTest::newRow("cloud, 200 s old") << false << "2023-12-31T23:56:40Z"
                                          << "true";
        QTest::newRow("cloud, 20 s old") << false << "2023-12-31T23:59:40Z"
                                         << "false";
        QTest::newRow("cloud, 180 s old") << false << "2023-12-31T23:57:00Z"
                                          << "false";
        QTest::newRow("cloud, 31 s ahead") << false << "2024-01-01T00:00:31Z"
                                           << "true";
        QTest::newRow("local keeps the stored mark") << true << "2023-12-31T23:56:40Z"
                                                     << "false";
    }
    void offlineMark() {
        QFETCH(bool, isLocal);
        QFETCH(QString, uat);
        QFETCH(QString, expected);
        f->db->setData(db::statesStore(), js(R"({"mid":"M1","uat":"2023-12-31T23:00:00Z","offline":false})"),
                       QStringLiteral("M1"));
        Json incoming = js(R"({"douts":1,"offline":true})");
        incoming["uat"] = toStd(uat);
        QVERIFY(f->router->storeIncomingStateMap(incoming, isLocal, QStringLiteral("M1")));
        const Json stored = *f->stateDoc(QStringLiteral("M1"));
        QCOMPARE(QString::fromStdString(stored.at("offline").dump()), expected);
    }

    // The router keeps what it stored of each module between packets. A write to the stored
    // snapshot by any other road, with no event-loop turn before the next packet, must decide
    // that packet as if nothing had been kept.
    void otherWriterBetweenPackets_data() {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("incoming");  // the next packet's state map
        QTest::addColumn<bool>("apply");
        QTest::addColumn<qint64>("storedDouts");  // after the packet; -1: absent

        // Stored by the router first: uat 23:59:10Z, douts 1 (the clock reads 00:00:00Z).
        QTest::newRow("nothing, same time") << "none"
                                            << R"({"douts":3,"uat":"2023-12-31T23:59:10Z"})" << false << qint64(1);
        QTest::newRow("nothing, later time") << "none"
                                             << R"({"uat":"2023-12-31T23:59:11Z"})" << true << qint64(1);
        QTest::newRow("newer snapshot set") << "set uat 23:59:30"
                                            << R"({"douts":3,"uat":"2023-12-31T23:59:20Z"})" << false << qint64(5);
        QTest::newRow("older snapshot written over")
            << "replace uat 23:59:05"
            << R"({"douts":3,"uat":"2023-12-31T23:59:10Z"})" << true << qint64(3);
        QTest::newRow("time patched") << "patch uat 23:59:30"
                                      << R"({"douts":3,"uat":"2023-12-31T23:59:20Z"})" << false << qint64(1);
        QTest::newRow("snapshot removed") << "delete"
                                          << R"({"uat":"2023-12-31T23:59:10Z"})" << true << qint64(-1);
        QTest::newRow("store cleared") << "clear"
                                       << R"({"douts":3,"uat":"2023-12-31T23:59:10Z"})" << true << qint64(3);
        QTest::newRow("snapshot damaged") << "damage"
                                          << R"({"douts":3,"uat":"2023-12-31T23:59:10Z"})" << true << qint64(3);
        // A command switched the outputs to 5: a snapshot without its own time that still
        // reports 1 is stale, and one that reports 5 is not.
        QTest::newRow("outputs switched, stale report") << "switch"
                                                        << R"({"douts":1})" << false << qint64(5);
        QTest::newRow("outputs switched, matching report") << "switch"
                                                           << R"({"douts":5})" << true << qint64(5);
    }
    void otherWriterBetweenPackets() {
        QFETCH(QString, write);
        QFETCH(QString, incoming);
        QFETCH(bool, apply);
        QFETCH(qint64, storedDouts);
        const QString m1 = QStringLiteral("M1");
        PacketRouter& r = *f->router;
        QVERIFY(r.storeIncomingStateMap(js(R"({"douts":1,"uat":"2023-12-31T23:59:10Z"})"), true, m1));

        if (write == QLatin1String("set uat 23:59:30")) {
            f->states->set(StateM::fromMap(js(R"({"mid":"M1","douts":5,"uat":"2023-12-31T23:59:30Z"})")));
        } else if (write == QLatin1String("replace uat 23:59:05")) {
            f->db->setData(db::statesStore(), js(R"({"mid":"M1","douts":2,"uat":"2023-12-31T23:59:05Z"})"), m1);
        } else if (write == QLatin1String("patch uat 23:59:30")) {
            f->db->patchData(db::statesStore(), m1, js(R"({"uat":"2023-12-31T23:59:30Z"})"));
        } else if (write == QLatin1String("delete")) {
            QCOMPARE(f->states->delete_by_id(m1), 1);
        } else if (write == QLatin1String("clear")) {
            f->db->deleteDocs(db::statesStore());
        } else if (write == QLatin1String("damage")) {
            f->db->setData(db::statesStore(), js(R"({"mid":"M1","douts":"garbage"})"), m1);
        } else if (write == QLatin1String("switch")) {
            f->states->set(r.applyOptimisticOutputState(*f->states->get(m1), 2, 1));
            QCOMPARE(f->states->get(m1)->douts, std::optional<int64_t>(5));
        }

        QCOMPARE(bool(r.storeIncomingStateMap(js(incoming.toUtf8().constData()), true, m1)), apply);
        const std::optional<StateM> after = f->states->get(m1);
        QVERIFY(after);
        QCOMPARE(after->douts, storedDouts < 0 ? std::nullopt : std::optional<int64_t>(storedDouts));
    }

    // What the router keeps of its own write is what the store then holds: a snapshot
    // without outputs leaves the stored ones, which the next stale report is tested against.
    void ownWritesKeepStoredOutputs() {
        const QString m1 = QStringLiteral("M1");
        PacketRouter& r = *f->router;
        QVERIFY(r.storeIncomingStateMap(js(R"({"douts":4,"uat":"2023-12-31T23:59:10Z"})"), true, m1));
        QVERIFY(r.storeIncomingStateMap(js(R"({"rssi":-50,"uat":"2023-12-31T23:59:11Z"})"), true, m1));
        r.markOptimisticOutputState(m1, f->clock.now());
        QVERIFY(!r.storeIncomingStateMap(js(R"({"douts":1})"), true, m1));
        QVERIFY(RouterFixture::loggedContaining(QStringLiteral("prev=2023-12-31T23:59:11.000Z")));
        QVERIFY(RouterFixture::loggedContaining(QStringLiteral("prevDouts=4, currDouts=1")));
        QVERIFY(r.storeIncomingStateMap(js(R"({"douts":4})"), true, m1));
        QCOMPARE(f->states->get(m1)->rssi, std::optional<int64_t>(-50));
    }

    // A damaged stored snapshot is replaced by the next good one instead of blocking it.
    void unreadableStoredSnapshotIsReplaced() {
        f->db->setData(db::statesStore(), js(R"({"mid":"M1","douts":"garbage"})"), QStringLiteral("M1"));
        QVERIFY(f->router->storeIncomingStateMap(js(R"({"douts":2})"), false, QStringLiteral("M1")));
        QCOMPARE(f->states->get(QStringLiteral("M1"))->douts, std::optional<int64_t>(2));
    }
};

HALVO_TEST(TestStateSnapshots)
#include "tst_state_snapshots.moc"
