/*
 * Checks two bounded in-memory logs: the journal of connection state changes, and PacketLogger
 * with its separate lists of packets and commands. The cases overfill each log and look at what is
 * left, then check how ids, numbers and method names are cleaned before they are stored. A journal
 * is an object made anew in each case, whereas PacketLogger is static and has to be reset between
 * cases. Time comes from a FakeClock, so time stamps and durations can be compared exactly.
 */
#include "net/log/PacketLogger.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "net/ws/WsErrors.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <QThread>
#include <atomic>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {
// A plain failed connect that cases adjust before recording. It sets no time: the stamp seen in a
// snapshot comes from the journal's clock.
TransitionEvent transition(ConnectionRoute route, std::optional<QString> mid) {
    TransitionEvent e;
    e.route = route;
    e.mid = std::move(mid);
    e.from = WSReconnectStatus::connecting;
    e.to = WSReconnectStatus::disconnected;
    e.reason = ConnectionTransitionReason::connectError;
    return e;
}
// Compares with the id as stored, so callers pass M1 for a module recorded as m1. A missing id
// matches only records without one.
int countFor(const ConnectionTransitionJournal& j, ConnectionRoute route, const std::optional<QString>& mid) {
    int n = 0;
    for (const auto& t : j.snapshot())
        if (t.route == route && t.mid == mid) ++n;
    return n;
}
// The command log reads this layout: cid, seq and dst come from the header, with dst stored as
// mid, and the method comes from the payload.
Json envelope(const QString& cid, const Json& method = "sched.upsert") {
    Json h = Json::object();
    h["type"] = "REQ";
    h["src"] = "u:phone";
    h["dst"] = "m1";
    h["seq"] = 7;
    h["cid"] = toStd(cid);
    h["exp"] = 1;
    return Json{{"header", h}, {"payload", {{"method", method}}}};
}
// Twelve letters and four zero-padded digits make the sixteen characters the command log insists
// on: 1 gives abcdefghijkl0001. From 10000 on the id would be too long and its command would not
// be logged.
QString cidOf(int i) { return QStringLiteral("abcdefghijkl%1").arg(i, 4, 10, QLatin1Char('0')); }
}  // namespace

class TestConnectionJournal : public QObject {
    Q_OBJECT
    FakeClock m_clock;

private Q_SLOTS:
    void perConnectionLimit() {
        ConnectionTransitionJournal j(m_clock);
        // These five are the oldest records in the journal and still survive the flood below,
        // since the limit of 32 counts each connection on its own.
        for (int i = 0; i < 5; ++i) j.record(transition(ConnectionRoute::remoteWs, std::nullopt));
        for (int i = 0; i < 40; ++i) {
            auto e = transition(ConnectionRoute::localWs, QStringLiteral("m1"));
            e.attempt = i;
            j.record(e);
        }
        // 40 records less the 8 oldest leave 32, attempts 8 to 39.
        QCOMPARE(countFor(j, ConnectionRoute::localWs, QStringLiteral("M1")), 32);
        QCOMPARE(countFor(j, ConnectionRoute::remoteWs, std::nullopt), 5);
        QList<int64_t> attempts;
        for (const auto& t : j.snapshot())
            if (t.route == ConnectionRoute::localWs) attempts << t.attempt;
        QCOMPARE(attempts.first(), 8);  // the oldest eight are gone
        QCOMPARE(attempts.last(), 39);
    }

    void globalLimitTrimsTheLongestOldestList() {
        ConnectionTransitionJournal j(m_clock);
        // Six full modules (192), then a cloud socket with 8 records: 200.
        for (int m = 0; m < 6; ++m)
            for (int i = 0; i < 32; ++i) j.record(transition(ConnectionRoute::localWs, QStringLiteral("m%1").arg(m)));
        for (int i = 0; i < 8; ++i) j.record(transition(ConnectionRoute::remoteWs, std::nullopt));
        // Exactly 200 is still allowed; trimming starts with the next record. The clock does not
        // move in this case, so all records bear the same time.
        QCOMPARE(j.snapshot().size(), 200);
        // The 201st goes to the cloud list; of the six longest lists module 0 has the
        // oldest record, so module 0 pays.
        j.record(transition(ConnectionRoute::remoteWs, std::nullopt));
        QCOMPARE(j.snapshot().size(), 200);
        QCOMPARE(countFor(j, ConnectionRoute::localWs, QStringLiteral("M0")), 31);
        QCOMPARE(countFor(j, ConnectionRoute::localWs, QStringLiteral("M1")), 32);
        QCOMPARE(countFor(j, ConnectionRoute::remoteWs, std::nullopt), 9);
    }

    void sanitisesModuleIds_data() {
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("stored");
        // Trimming has to come before replacing, or the outer blanks would be stored as
        // underscores.
        QTest::newRow("trim, upper, replace") << "  velto-ab c/d "
                                              << "VELTO-AB_C_D";
        QTest::newRow("allowed punctuation") << "a.b:c_d-e"
                                             << "A.B:C_D-E";
        // The empty text stands for a missing id, since the column cannot hold one.
        QTest::newRow("blank is none") << "   "
                                       << "";
        QTest::newRow("cut to 128") << QString(200, u'x') << QString(128, u'X');
    }
    void sanitisesModuleIds() {
        QFETCH(QString, mid);
        QFETCH(QString, stored);
        ConnectionTransitionJournal j(m_clock);
        j.record(transition(ConnectionRoute::localWs, mid));
        const auto t = j.snapshot().first();
        QCOMPARE(t.mid.value_or(QString()), stored);
        // value_or alone would let an id stored as an empty string pass for a missing one.
        QCOMPARE(t.mid.has_value(), !stored.isEmpty());
    }

    // Values out of range are pulled to the nearest bound and the record is kept, not rejected.
    void clampsNumbers() {
        ConnectionTransitionJournal j(m_clock);
        auto e = transition(ConnectionRoute::localWs, QStringLiteral("m"));
        e.closeCode = 70000;
        e.attemptAgeMs = -5;
        // Ten days, 864000000 ms, is cut to seven, 604800000 ms.
        e.socketAgeMs = 10LL * 24 * 3600 * 1000;
        // 2^40 is cut to 2^31, which is one more than a signed 32-bit integer can hold, so the
        // field needs 64 bits.
        e.generation = int64_t(1) << 40;
        e.attempt = -1;
        // The class is taken from the type of the exception: the text speaks of a timeout, yet
        // "websocket" is stored.
        e.error = std::make_exception_ptr(WebSocketError(QStringLiteral("pong timeout")));
        j.record(e);
        const auto t = j.snapshot().first();
        QCOMPARE(*t.closeCode, 65535);
        QCOMPARE(*t.attemptAgeMs, 0);
        QCOMPARE(*t.socketAgeMs, 604800000);
        QCOMPARE(t.generation, int64_t(2147483648));
        QCOMPARE(t.attempt, 0);
        QCOMPARE(*t.errorClass, QStringLiteral("websocket"));
    }

    void snapshotOrdersByTimeThenSequence() {
        ConnectionTransitionJournal j(m_clock);
        // The module ids run against the order of recording: the first record belongs to "b" and
        // the second to "a". Sorting by id would therefore give 2 before 1 and fail.
        auto a = transition(ConnectionRoute::localWs, QStringLiteral("b"));
        a.attempt = 1;
        j.record(a);
        auto b = transition(ConnectionRoute::localWs, QStringLiteral("a"));
        b.attempt = 2;
        j.record(b);  // same microsecond, other key
        m_clock.setNow(m_clock.now() - 1s);
        auto c = transition(ConnectionRoute::remoteWs, std::nullopt);
        c.attempt = 3;
        j.record(c);  // made last, but earlier on the clock
        QList<int64_t> order;
        for (const auto& t : j.snapshot()) order << t.attempt;
        // Attempt 3 leads because its time is a second earlier; 1 and 2 share a time and fall back
        // to the order in which they were recorded.
        QCOMPARE(order, (QList<int64_t>{3, 1, 2}));
    }

    void toJsonKeys() {
        // A clock of its own, because m_clock is shared by the class and the previous case set it
        // back by a second, which would show in "at".
        FakeClock clock;
        ConnectionTransitionJournal j(clock);
        j.record(transition(ConnectionRoute::remoteWs, std::nullopt));
        // The text comparison also fixes the order of the keys. Optional fields without a value
        // are left out, while generation and attempt are written even when 0.
        QCOMPARE(
            dumpJsonQ(j.snapshot().first().toJson()),
            QStringLiteral(
                R"({"at":"2024-01-01T00:00:00.000Z","route":"remote_ws","generation":0,"attempt":0,"from":"connecting","to":"disconnected","reason":"connect_error"})"));
        auto e = transition(ConnectionRoute::localWs, QStringLiteral("m"));
        e.closeCode = 4000;
        e.error = std::make_exception_ptr(AppError(QStringLiteral("x"), AppError::Kind::Timeout));
        e.attemptAgeMs = 1;
        e.socketAgeMs = 2;
        e.lastInboundAgeMs = 3;
        j.record(e);
        // Both records have the same time, so last() finds the new one only because ties are
        // ordered by sequence.
        QCOMPARE(
            dumpJsonQ(j.snapshot().last().toJson()),
            QStringLiteral(
                R"({"at":"2024-01-01T00:00:00.000Z","mid":"M","route":"local_ws","generation":0,"attempt":0,"from":"connecting","to":"disconnected","reason":"connect_error","closeCode":4000,"errorClass":"timeout","attemptAgeMs":1,"socketAgeMs":2,"lastInboundAgeMs":3})"));
    }
};

class TestPacketLogger : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeClock> m_clock;

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<FakeClock>();
        // The static functions of PacketLogger take no clock, so the fake one has to be the
        // default for the stamps to be predictable.
        m_clock->makeDefault();
        // Packets and commands would otherwise stay from one case, or data row, to the next and
        // upset the counts.
        PacketLogger::resetForTests();
    }
    void cleanup() { m_clock.reset(); }

    void packetLogDropsTheOldestFifty() {
        for (int i = 0; i < 1001; ++i) PacketLogger::add(Json{{"n", i}}, QStringLiteral("local"));
        const auto logs = PacketLogger::getLogs();
        // The 1001st packet goes over the limit and fifty are dropped at once: 1001 - 50 = 951,
        // which leaves n from 50 to 1000.
        QCOMPARE(logs.size(), 951);
        QCOMPARE((*logs.first().data)["n"].get<int>(), 50);
        QCOMPARE(dumpJsonQ(logs.last().toMap()),
                 QStringLiteral(R"({"data":{"n":1000},"src":"local","ts":"2024-01-01T00:00:00.000Z"})"));
    }

    // A dropped packet is freed on another thread than the one that logs: freeing decoded
    // packets is no small part of a busy UI thread's work.
    void droppedPacketFreedElsewhere() {
        // Written by the thread that frees the packet and read by this one, hence atomic; null
        // means not freed yet. The deleter refers to this local, so the wait at the end has to see
        // it set before the case returns.
        std::atomic<Qt::HANDLE> freedOn{nullptr};
        // The pointer is a temporary, so the test keeps no reference and the packet is freed once
        // the logger lets go of it.
        PacketLogger::add(std::shared_ptr<const Json>(new Json{{"n", 0}},
                                                      [&freedOn](const Json* j) {
                                                          // Deletes before storing the thread id, so a value
                                                          // in freedOn proves that the freeing is over.
                                                          delete j;
                                                          freedOn = QThread::currentThreadId();
                                                      }),
                          QStringLiteral("local"));
        // With packet 0 this makes one more than the limit, which sets off a single drop.
        for (int i = 1; i <= PacketLogger::kPacketLimit; ++i) PacketLogger::add(Json{{"n", i}}, QStringLiteral("local"));
        // Packets 0 to kPacketDrop - 1 are gone, so the first one left carries the number
        // kPacketDrop.
        QCOMPARE((*PacketLogger::getLogs().first().data)["n"].get<int>(), PacketLogger::kPacketDrop);
        QTRY_VERIFY(freedOn.load() != nullptr);
        QVERIFY(freedOn.load() != QThread::currentThreadId());
    }

    // Large packets are kept as their start, and the kept ones are bounded in bytes, so a
    // module that sends megabyte packets cannot fill memory through the log.
    void packetLogBoundedInBytes_data() {
        // Length of the blob alone; the packet around it is slightly larger.
        QTest::addColumn<int>("textBytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("kept");  // whole
        QTest::newRow("small") << 200 << 1001 << true;
        QTest::newRow("just under the entry cap") << 60000 << 300 << true;
        // Kept whole, 300 of these would take 270 MB.
        QTest::newRow("0.9 MB") << 900000 << 300 << false;
    }
    void packetLogBoundedInBytes() {
        QFETCH(int, textBytes);
        QFETCH(int, count);
        QFETCH(bool, kept);
        // One object is shared by all the calls, which lets the checks below tell a shared packet
        // from a copied or shortened one.
        auto packet = std::make_shared<const Json>(
            Json{{"method", "NotifyStatus"}, {"params", {{"mid", "M1"}, {"blob", std::string(textBytes, 'x')}}}});
        for (int i = 0; i < count; ++i) PacketLogger::add(packet, QStringLiteral("local"));
        const auto logs = PacketLogger::getLogs();
        // Either limit may be the one that bites, depending on the row, so both are checked as
        // upper bounds.
        QVERIFY(logs.size() <= PacketLogger::kPacketLimit);
        QVERIFY(PacketLogger::keptBytes() <= PacketLogger::kPacketBytesLimit);
        const Json& last = *logs.last().data;
        if (kept) {
            // Compares pointers: a packet within the entry cap is stored as the caller's own
            // object, without a copy.
            QVERIFY(logs.last().data == packet);
        } else {
            // A packet over the cap is replaced by a small object with a "cut" flag and the
            // beginning of its text. The default of false makes a missing flag fail.
            QVERIFY(last.value("cut", false));
            const std::string start = last["start"].get<std::string>();
            // Allows three bytes beyond the excerpt limit.
            QVERIFY(start.size() <= size_t(PacketLogger::kPacketExcerptBytes) + 3);
            const std::string head = "{\"method\":\"NotifyStatus\",\"params\":{\"mid\":\"M1\",\"blob\":\"xxx";
            // Searching backwards from position 0 can match only at 0, so this tests for a prefix
            // without scanning the whole text.
            QVERIFY(start.rfind(head, 0) == 0);
            // No copy of the large packet is held by the log.
            QCOMPARE(packet.use_count(), long(1));
        }
    }

    void commandLogKeepsTheLastHundred() {
        for (int i = 0; i < 101; ++i) PacketLogger::startCommand(envelope(cidOf(i)));
        const auto logs = PacketLogger::getCommandLogs();
        // Commands go one at a time, unlike packets: the 101st pushes out just cid 0, so the list
        // starts at cid 1.
        QCOMPARE(logs.size(), 100);
        QCOMPARE(QString::fromStdString((*logs.first().data)["cid"].get<std::string>()), cidOf(1));
    }

    void onlySixteenCharacterUrlSafeIds_data() {
        QTest::addColumn<QString>("cid");
        QTest::addColumn<bool>("kept");
        QTest::newRow("16") << "abcdefghijklmn-_" << true;
        QTest::newRow("15") << "abcdefghijklmno" << false;
        // Sixteen characters long, so it is the "=" that rules it out and not the length.
        QTest::newRow("padding") << "abcdefghijklmno=" << false;
        QTest::newRow("17") << "abcdefghijklmnopq" << false;
    }
    void onlySixteenCharacterUrlSafeIds() {
        QFETCH(QString, cid);
        QFETCH(bool, kept);
        PacketLogger::startCommand(envelope(cid));
        // For a refused id this must do nothing: finishing a command that was never stored may not
        // create a record.
        PacketLogger::finishCommand(cid, QStringLiteral("ok"));
        QCOMPARE(PacketLogger::getCommandLogs().size(), kept ? 1 : 0);
    }

    void methodIsBounded_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "sched.upsert"
                               << "sched.upsert";
        // The blank and the slash each become an underscore, while the dot in the row above is
        // kept.
        QTest::newRow("blank and slash") << "a b/c"
                                         << "a_b_c";
        QTest::newRow("long") << QString(150, u'm') << QString(100, u'm');
    }
    void methodIsBounded() {
        QFETCH(QString, method);
        QFETCH(QString, stored);
        PacketLogger::startCommand(envelope(cidOf(1), toStd(method)));
        QCOMPARE(QString::fromStdString((*PacketLogger::getCommandLogs().first().data)["method"].get<std::string>()),
                 stored);
    }

    void finishingFillsTheRecord() {
        PacketLogger::startCommand(envelope(cidOf(1)));
        // Taken while the command is still open, to show that finishing changes the shared record
        // in place rather than storing a new one.
        const auto copy = PacketLogger::getCommandLogs();
        m_clock->advance(1500ms);
        // The numeric code 403 ends up as the text "403", and the 1500 ms that the clock was
        // advanced become durationMs.
        PacketLogger::finishCommand(cidOf(1), QStringLiteral("device_error"), Json(403));
        // The copy taken before shares the record.
        QCOMPARE(
            dumpJsonQ(*copy.first().data),
            QStringLiteral(
                R"({"kind":"command","cid":"abcdefghijkl0001","method":"sched.upsert","mid":"m1","seq":7,"transport":"remote_ws","stage":"completed","outcome":"device_error","startedAt":"2024-01-01T00:00:00.000Z","durationMs":1500,"completedAt":"2024-01-01T00:00:01.500Z","errorCode":"403"})"));

        PacketLogger::startCommand(envelope(cidOf(2)));
        // An error given as an object is not stored as a code; the key is left out altogether.
        PacketLogger::finishCommand(cidOf(2), QStringLiteral("device_error"), Json{{"code", 1}});
        QVERIFY(!PacketLogger::getCommandLogs().last().data->contains("errorCode"));

        PacketLogger::startCommand(envelope(cidOf(3)));
        // Eight days pass, but the duration is capped at seven, 604800000 ms.
        m_clock->setNow(m_clock->now() + std::chrono::hours(24 * 8));
        PacketLogger::finishCommand(cidOf(3), QStringLiteral("timeout"));
        QCOMPARE((*PacketLogger::getCommandLogs().last().data)["durationMs"].get<int64_t>(), 604800000);
    }

    void sameIdReplacesTheRecord() {
        PacketLogger::startCommand(envelope(cidOf(1), "a"));
        PacketLogger::startCommand(envelope(cidOf(2), "b"));
        // Reuses the first id: the old record goes and the new one joins at the end, so the list
        // holds b, then c.
        PacketLogger::startCommand(envelope(cidOf(1), "c"));
        const auto logs = PacketLogger::getCommandLogs();
        QCOMPARE(logs.size(), 2);
        QCOMPARE((*logs.last().data)["method"].get<std::string>(), "c");
    }
};

HALVO_TEST(TestConnectionJournal)
HALVO_TEST(TestPacketLogger)
#include "tst_link_logs.moc"
