/*
 * Checks how module configs and state snapshots are merged into a document database and read back
 * from it. The tests write through a DAO or straight through the shared DocumentDb, then compare
 * the stored JSON as text or the records that a DAO returns. Raw writes plant records with odd
 * keys, extra entries or unreadable fields. DAOs built on the same DocumentDb must notice each
 * other's writes, which matters because StateDao keeps parsed snapshots in memory. In these tests
 * a list query skips an unreadable record, while a lookup of that one record throws AppError.
 */
#include "core/json/Json.h"
#include "core/util/AppError.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "support/RecordTest.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;
using halvo::test::TempDir;

namespace {
// Puts one document on each line in query order. An empty store gives an empty string, which
// QCOMPARE treats as equal to a null QString, so comparing with QString() asserts that nothing is
// stored.
QString dumpStore(const IDb& db, const QString& store) {
    QStringList out;
    for (const Json& v : db.query(store)) out << dumpJsonQ(v);
    return out.join(u'\n');
}
// Catches only AppError; an exception of another type passes through and fails the test. An empty
// result means that nothing was thrown or that the message was empty, so checks for failure look
// for text.
QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}
}  // namespace

class TestModuleDaos : public QObject {
    Q_OBJECT
    TempDir m_dir;
    // Declared after m_dir, so on destruction this handle is released before the directory object
    // goes.
    std::shared_ptr<DocumentDb> m_db;

    QString configs() const { return dumpStore(*m_db, db::configsStore()); }
    QString states() const { return dumpStore(*m_db, db::statesStore()); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // records left by the one before.
    void init() {
        QFile::remove(m_dir.file(QStringLiteral("database.db")));
        m_db = DocumentDb::open(m_dir.file(QStringLiteral("database.db")));
    }

    void configSetMergesAndNeedsAModule() {
        ConfigDao dao(m_db);
        // A record without a mid and one with an empty mid are refused with the same message.
        QCOMPARE(errorOf([&] { dao.set(ConfigM{}); }), QStringLiteral("config.mid is required"));
        QCOMPARE(errorOf([&] { dao.set(ConfigM::fromMap(J(R"({"mid":""})"))); }),
                 QStringLiteral("config.mid is required"));
        // The refusal comes before any write, so the store is still empty.
        QCOMPARE(configs(), QString());

        // The raw write plants an "extra" entry that the config passed to set() does not carry, to
        // tell a merge from a full replacement.
        m_db->setData(db::configsStore(), J(R"({"mid":"M1","nodeName":"Old","extra":7})"), QStringLiteral("M1"));
        QCOMPARE(dao.set(ConfigM::fromMap(J(R"({"mid":"M1","nodeName":"New"})"))), QStringLiteral("M1"));
        const Json stored = *m_db->doc(db::configsStore(), QStringLiteral("M1"));
        QCOMPARE(toQ(stored.at("nodeName").get<std::string>()), QStringLiteral("New"));
        QCOMPARE(stored.at("extra").get<int>(), 7);  // entries the record leaves out stay
    }

    void configQueriesAndDelete() {
        ConfigDao dao(m_db);
        // Keys differ from "mid" on purpose: getByMid filters by the field, not the key.
        m_db->setData(db::configsStore(), J(R"({"mid":"B","nodeName":"b"})"), QStringLiteral("k2"));
        m_db->setData(db::configsStore(), J(R"({"mid":"A","nodeName":"a"})"), QStringLiteral("k3"));
        // Its key sorts first, but nodeName is a number where text is needed, so query() has to
        // pass over it and still return the rest.
        m_db->setData(db::configsStore(), J(R"({"mid":"C","nodeName":5})"), QStringLiteral("k1"));  // unreadable
        m_db->setData(db::configsStore(), J(R"({"mid":"B","nodeName":"b2"})"), QStringLiteral("k4"));

        const QList<ConfigM> all = dao.query();
        QCOMPARE(all.size(), 3);
        QCOMPARE(*all[0].nodeName, QStringLiteral("b"));  // key order: k2, k3, k4
        QCOMPARE(*all[1].nodeName, QStringLiteral("a"));
        QCOMPARE(*all[2].nodeName, QStringLiteral("b2"));

        // Two records have mid B, under k2 and k4. The first in key order wins, hence "b" and not
        // "b2".
        QCOMPARE(*dao.getByMid(QStringLiteral("B"))->nodeName, QStringLiteral("b"));
        QVERIFY(!dao.getByMid(QStringLiteral("k3")));
        QVERIFY(!dao.getByMid(QStringLiteral("b")));  // exact case
        // Unlike query(), a lookup that hits the unreadable record throws instead of acting as if
        // there were no match.
        QVERIFY_THROWS_EXCEPTION(AppError, dao.getByMid(QStringLiteral("C")));

        // Deletion also goes by the "mid" field: both k2 and k4 go in one call, and a repeat finds
        // nothing and returns 0.
        QCOMPARE(dao.delete_by_id(QStringLiteral("B")), 2);
        QCOMPARE(dao.delete_by_id(QStringLiteral("B")), 0);
        // Records A and C remain in the store, but only A can be read.
        QCOMPARE(dao.query().size(), 1);
    }

    void configUpsertMergesPrivateLists() {
        ConfigDao dao(m_db);
        QCOMPARE(errorOf([&] { dao.upsertConfig(ConfigM{}, ConfigTransport::local); }),
                 QStringLiteral("config.mid is required"));
        QCOMPARE(configs(), QString());

        // The revision arrives as "_c" and is stored as __halvoPrivateVersion; the later upserts
        // are judged against that stored 4.
        const auto local = ConfigM::fromMap(J(R"({"mid":"M1","_c":4,"rfs":[{"rid":2,"c":12345}]})"));
        QCOMPARE(dao.upsertConfig(local, ConfigTransport::local), QStringLiteral("M1"));
        const Json first = *m_db->doc(db::configsStore(), QStringLiteral("M1"));
        QCOMPARE(first.at("__halvoPrivateVersion").get<int>(), 4);
        // This flag follows the transport of the last accepted upsert: true after the local one,
        // false after the remote one below.
        QCOMPARE(first.at("__halvoPrivateLocal").get<bool>(), true);

        // A cloud copy of the same revision without the raw code: the second upsert reads
        // what the first wrote and puts the code back.
        const auto remote = ConfigM::fromMap(J(R"({"mid":"M1","_c":4,"nodeName":"N","rfs":[{"rid":2}]})"));
        dao.upsertConfig(remote, ConfigTransport::remote);
        Json second = *m_db->doc(db::configsStore(), QStringLiteral("M1"));
        // The merge works in both directions: nodeName comes from the remote copy, while the code
        // missing from its rid 2 entry comes from the stored one.
        QCOMPARE(toQ(second.at("nodeName").get<std::string>()), QStringLiteral("N"));
        QCOMPARE(dumpJsonQ(second.at("rfs")[0].at("c")), QStringLiteral("12345"));
        QCOMPARE(second.at("__halvoPrivateLocal").get<bool>(), false);

        // An older cloud copy keeps the stored list.
        const auto older = ConfigM::fromMap(J(R"({"mid":"M1","_c":3,"rfs":[]})"));
        dao.upsertConfig(older, ConfigTransport::remote);
        const Json third = *m_db->doc(db::configsStore(), QStringLiteral("M1"));
        // Revision 3 is below the stored 4, so the empty incoming list does not clear the stored
        // entry, and the version does not fall back to 3.
        QCOMPARE(third.at("rfs").size(), size_t(1));
        QCOMPARE(third.at("__halvoPrivateVersion").get<int>(), 4);
        // The stored record reads back through the bookkeeping keys.
        QCOMPARE(dao.getByMid(QStringLiteral("M1"))->rfcodes->size(), 1);
    }

    // The expected texts also fix the key order: a stored key keeps its place when its value is
    // replaced, so douts stays ahead of rssi in the first row.
    void mergeStateSnapshot_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<bool>("preserveOffline");
        QTest::addColumn<bool>("hadTime");
        QTest::addColumn<QString>("expected");

        QTest::newRow("overlay keeps stored entries the packet lacks")
            << R"({"mid":"M","douts":1,"rssi":-50})"
            << R"({"mid":"M","douts":3})" << false << false << R"({"mid":"M","douts":3,"rssi":-50})";
        QTest::newRow("no time in the packet drops the stored one")
            << R"({"mid":"M","time":100})"
            << R"({"mid":"M"})" << false << false << R"({"mid":"M"})";
        QTest::newRow("time in the packet stays")
            << R"({"mid":"M","time":100})"
            << R"({"mid":"M","time":200})" << false << true << R"({"mid":"M","time":200})";
        // Same maps as the row that drops the time; only hadTime differs. The flag, not the
        // presence of "time" in the map, decides whether the stored 100 survives.
        QTest::newRow("hadTime keeps the stored time when the map has none")
            << R"({"mid":"M","time":100})"
            << R"({"mid":"M"})" << false << true << R"({"mid":"M","time":100})";
        QTest::newRow("preserved offline true over incoming false")
            << R"({"mid":"M","offline":true})"
            << R"({"mid":"M","offline":false})" << true << false << R"({"mid":"M","offline":true})";
        // Preserving means that the stored side decides entirely, even when it has no "offline"
        // entry: the incoming true is removed, not stored.
        QTest::newRow("preserved absence removes incoming offline")
            << R"({"mid":"M"})"
            << R"({"mid":"M","offline":true})" << true << false << R"({"mid":"M"})";
        QTest::newRow("not preserved: incoming offline stands")
            << R"({"mid":"M","offline":true})"
            << R"({"mid":"M","offline":false})" << false << false << R"({"mid":"M","offline":false})";
        QTest::newRow("not preserved and not sent: stored offline stays")
            << R"({"mid":"M","offline":true})"
            << R"({"mid":"M"})" << false << false << R"({"mid":"M","offline":true})";
        // With an empty stored map the packet passes through whole, even with both flags set.
        QTest::newRow("nothing stored") << "{}"
                                        << R"({"mid":"M","s":1,"time":5})" << true << true
                                        << R"({"mid":"M","s":1,"time":5})";
    }
    // The inputs are dumped again and compared with the row texts, so each row must be written
    // exactly as dumpJsonQ prints it, without spaces and with keys in order.
    void mergeStateSnapshot() {
        QFETCH(QString, stored);
        QFETCH(QString, incoming);
        QFETCH(bool, preserveOffline);
        QFETCH(bool, hadTime);
        QFETCH(QString, expected);
        const Json storedMap = J(stored);
        const Json incomingMap = J(incoming);
        // A static function on plain maps, so no record is stored here. Mind the argument order:
        // the incoming map comes first and the stored one third.
        const Json merged = StateDao::mergeStateSnapshotForStorage(incomingMap, preserveOffline, storedMap, hadTime);
        QCOMPARE(dumpJsonQ(merged), expected);
        QCOMPARE(dumpJsonQ(storedMap), stored);  // inputs untouched
        QCOMPARE(dumpJsonQ(incomingMap), incoming);
    }

    void stateWrites() {
        StateDao dao(m_db);
        StateM s = StateM::fromMap(J(R"({"t":"state","mid":"M1","douts":1,"time":100,"offline":true})"));
        // The two flags are preserveOffline and hadTime. With false and true, the record's own
        // offline mark and time are both stored.
        QCOMPARE(dao.setSnapshot(s, false, true), QStringLiteral("M1"));
        QCOMPARE(states(), QStringLiteral(R"({"t":"state","mid":"M1","douts":1,"time":100,"offline":true})"));

        // A local snapshot without a clock reading: stored offline mark kept, time dropped.
        dao.setSnapshot(StateM::fromMap(J(R"({"t":"state","mid":"M1","douts":2,"offline":false})")), true, false);
        // From the record above, douts goes from 1 to 2, time 100 disappears because hadTime is
        // false, and the incoming offline false loses to the stored true.
        QCOMPARE(states(), QStringLiteral(R"({"t":"state","mid":"M1","douts":2,"offline":true})"));

        // A plain set never touches "offline", set or not in the record.
        dao.set(StateM::fromMap(J(R"({"t":"state","mid":"M1","dins":4,"offline":false})")));
        // The new dins entry goes last, and douts survives because set() merges too.
        QCOMPARE(states(), QStringLiteral(R"({"t":"state","mid":"M1","douts":2,"offline":true,"dins":4})"));
        dao.set(StateM::fromMap(J(R"({"t":"state","mid":"M2","offline":true})")));
        // With no earlier record to keep a mark from, set() leaves "offline" out altogether
        // instead of storing the true it was given.
        QCOMPARE(dumpJsonQ(*m_db->doc(db::statesStore(), QStringLiteral("M2"))),
                 QStringLiteral(R"({"t":"state","mid":"M2"})"));

        QCOMPARE(*dao.get(QStringLiteral("M1"))->dins, 4);
        // A missing record is an empty result, not an error.
        QVERIFY(!dao.get(QStringLiteral("nobody")));
        QCOMPARE(dao.delete_by_id(QStringLiteral("M1")), 1);
        QVERIFY(!dao.get(QStringLiteral("M1")));
    }

    // A module's snapshot is kept parsed between its writes: what get() answers after a
    // write must be what a read of the stored record gives, field for field.
    void keptSnapshotReadsAsStored_data() {
        QTest::addColumn<QString>("stored");  // empty: no record
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<bool>("preserveOffline");
        QTest::addColumn<bool>("hadTime");

        // The adjacent literals join into one JSON text. It holds a null sensor value and a uat
        // with microseconds, details that a kept copy could easily lose.
        const char* full = R"({"t":"state","mid":"M","rssi":-61,"simStrength":3,"sim_status":1,"s":2,"douts":5,)"
                           R"("dins":2,"sensor0":12.5,"sensor0_pwr":1,"sensor0_flag":5,"tmpr":21.25,"hmdt":40,)"
                           R"("ip":"10.0.0.7","eip":"1.2.3.4","mac":"aa:bb","time":1700000000,"name":"Hall",)"
                           R"("v_c":7,"timedOut":false,"uptime":99,"uat":"2026-01-02T03:04:05.123456Z",)"
                           R"("updateCount":4,"offline":true,"sss":1,"ssr":2,"sensors":[{"i":1,"values":[1.5,null],)"
                           R"("s":1170}],"v_s":1,"v_i":2,"v_douts":3,"v_dins":4,"v_sensors":5,"v_scenes":6,)"
                           R"("v_groups":7,"v_acs":8})";
        QTest::newRow("a few fields over a full record")
            << full << R"({"mid":"M","douts":6,"uat":"2026-01-02T03:04:06Z"})" << false << false;
        // The stored "extra" entry is absent from the incoming record, so the merge leaves it in
        // the document while the kept copy must still match a fresh read.
        QTest::newRow("every field over a sparse record")
            << R"({"mid":"M","douts":1,"extra":[1,2]})" << full << false << true;
        QTest::newRow("local: stored offline and time stand")
            << full << R"({"t":"state","mid":"M","offline":false,"time":5})" << true << true;
        QTest::newRow("local without a clock reading: stored time dropped")
            << full << R"({"mid":"M","offline":false})" << true << false;
        QTest::newRow("no record yet") << QString() << full << false << true;
        // The packet does not send sensor0_flag or uat, so the odd stored values stay in the
        // document. The kept copy must show them just as a fresh parse would.
        QTest::newRow("stored values that read as absent")
            << R"({"mid":"M","sensor0_flag":99,"uat":"not a time","t":"state","sensors":[]})"
            << R"({"mid":"M","rssi":1.75,"sensors":[{"i":2,"values":[],"s":-1}]})" << false << false;
    }
    // Loads the stored record into the DAO, writes a snapshot over it, then compares what get()
    // returns with a separate parse of the stored document.
    void keptSnapshotReadsAsStored() {
        QFETCH(QString, stored);
        QFETCH(QString, incoming);
        QFETCH(bool, preserveOffline);
        QFETCH(bool, hadTime);
        const QString mid = QStringLiteral("M");
        StateDao dao(m_db);
        if (!stored.isEmpty()) m_db->setData(db::statesStore(), J(stored), mid);
        (void)dao.get(mid);  // what the module's previous packet left kept
        // Taken after the first get() and before the write, so the equality below covers both
        // setSnapshot() and the second get(): neither may read the record again.
        const int reads = dao.recordReads();
        dao.setSnapshot(StateM::fromMapWithMid(J(incoming), mid), preserveOffline, hadTime);
        const std::optional<StateM> kept = dao.get(mid);
        QCOMPARE(dao.recordReads(), reads);
        QVERIFY(kept);
        // Both sides go through toMap(), so the comparison covers what the record type can express
        // and ignores entries it does not carry.
        QCOMPARE(dumpJsonQ(kept->toMap()), dumpJsonQ(StateM::fromMap(*m_db->doc(db::statesStore(), mid)).toMap()));
    }

    void keptSnapshotFollowsEveryWrite() {
        const QString mid = QStringLiteral("M");
        StateDao dao(m_db);
        // A second DAO on the same database, with its own kept snapshots; its writes must still
        // reach the first one's readers.
        StateDao other(m_db);
        dao.setSnapshot(StateM::fromMap(J(R"({"mid":"M","douts":1})")), false, false);
        QCOMPARE(*dao.get(mid)->douts, 1);
        // Writes by other roads (another reader's set, a raw write, a delete) drop what is kept.
        other.set(StateM::fromMap(J(R"({"mid":"M","douts":2})")));
        QCOMPARE(*dao.get(mid)->douts, 2);
        m_db->setData(db::statesStore(), J(R"({"mid":"M","douts":3})"), mid);
        QCOMPARE(*dao.get(mid)->douts, 3);
        other.delete_by_id(mid);
        QVERIFY(!dao.get(mid));
        // A time that would not read back as written is not kept.
        StateM far = StateM::fromMap(J(R"({"mid":"M","douts":4})"));
        // The count is in seconds, one past the end of year 9999 in UTC. The LL suffix keeps the
        // product, about 2.5e17, in 64-bit arithmetic.
        far.uat = Micros(std::chrono::microseconds(253402300800LL * 1000000));  // year 10000
        const int reads = dao.recordReads();
        dao.setSnapshot(far, false, false);
        (void)dao.get(mid);
        // The count rises by one over the write and the get, whereas a kept snapshot leaves it
        // unchanged.
        QCOMPARE(dao.recordReads(), reads + 1);
        // A record that does not read throws at every read, and is never kept.
        m_db->setData(db::statesStore(), J(R"({"mid":"","douts":1})"), mid);
        // Asked twice because a failed first read must not leave anything behind that the second
        // could return.
        QVERIFY(!errorOf([&] { dao.get(mid); }).isEmpty());
        QVERIFY(!errorOf([&] { dao.get(mid); }).isEmpty());
    }

    void stateReadsOfDamagedSnapshots() {
        StateDao dao(m_db);
        m_db->setData(db::statesStore(), J(R"({"mid":"A","douts":1})"), QStringLiteral("A"));
        m_db->setData(db::statesStore(), J(R"({"mid":"","douts":1})"), QStringLiteral("B"));
        m_db->setData(db::statesStore(), J(R"({"mid":"C"})"), QStringLiteral("C"));
        m_db->setData(db::statesStore(), J(R"({"douts":1})"), QStringLiteral("D"));
        const QList<StateM> all = dao.query();
        // B has an empty mid and D has none, so both are skipped. C, with nothing but a mid, is a
        // valid state.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].mid, QStringLiteral("A"));
        QCOMPARE(all[1].mid, QStringLiteral("C"));
        // The same records that query() skips make get() throw, so a caller asking for one module
        // learns that its record is damaged.
        QVERIFY(errorOf([&] { dao.get(QStringLiteral("B")); }).startsWith(QStringLiteral("invalid state {")));
        QVERIFY(!errorOf([&] { dao.get(QStringLiteral("D")); }).isEmpty());
    }

    void dataQueryConfigs() {
        DataDao dao(m_db);
        dao.upsertConfig(J(R"({"mid":"M2","t":"config","nodeName":"two"})"), ConfigTransport::local);
        dao.upsertConfig(J(R"({"mid":"M1","t":"config","nodeName":"one","__halvoPrivateLocal":true})"),
                         ConfigTransport::local);
        // A list as nodeName is stored without complaint; it fails only when read as a ConfigM.
        dao.upsertConfig(J(R"({"mid":"M3","t":"config","nodeName":[]})"), ConfigTransport::local);
        dao.set(J(R"({"mid":"M1","t":"douts","items":[]})"));
        // Four writes give two configs: M3 cannot be read, and M1's "douts" record is of another
        // type and neither counts as a config nor replaces M1's. M1 comes first although M2 was
        // written first.
        const QList<ConfigM> all = dao.queryConfigs();
        QCOMPARE(all.size(), 2);
        QCOMPARE(*all[0].nodeName, QStringLiteral("one"));
        QCOMPARE(*all[1].nodeName, QStringLiteral("two"));
        const QList<ConfigM> one = dao.queryConfigs(QStringLiteral("M2"));
        QCOMPARE(one.size(), 1);
        QCOMPARE(*one[0].mid, QStringLiteral("M2"));
        // An unknown mid gives an empty list, not an error.
        QVERIFY(dao.queryConfigs(QStringLiteral("M9")).isEmpty());
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file.
HALVO_TEST(TestModuleDaos)
#include "tst_moduledaos.moc"
