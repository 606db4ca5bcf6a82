// A module's records are found through the store's index by module id and type: a filtered
// query gives exactly what a scan of every record gives, across writes, patches that move a
// record to another module or type, deletes, a compaction, a reopen and a snapshot, and it
// tests only the records of that module.
#include "core/json/Json.h"
#include "store/DocumentDb.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <thread>

using namespace halvo;
using halvo::test::TempDir;

namespace {

const QString kStore = QStringLiteral("datas");

// Module ids of every kind a record may hold: plain, with an escape, not ASCII, a number,
// an object; and types likewise.
Json midValue(int i) {
    switch (i % 7) {
    case 0: return "M1";
    case 1: return "M2";
    case 2: return "M\"3";  // written with an escape
    case 3: return "Mö4";
    case 4: return 5;
    case 5: return Json::object({{"m", 1}});
    default: return "M10";
    }
}
Json typeValue(int i) {
    switch (i % 4) {
    case 0: return "douts";
    case 1: return "dins";
    case 2: return "config";
    default: return 1.0;
    }
}

// What a scan of every record gives for the filter.
std::vector<Json> scanned(const IDb& db, const Json& filter) {
    std::vector<Json> out;
    for (const Json& v : db.query(kStore)) {
        bool all = true;
        for (auto it = filter.begin(); it != filter.end(); ++it) {
            const auto f = v.find(it.key());
            all = all && f != v.end() && *f == it.value();
        }
        if (all) out.push_back(v);
    }
    return out;
}

// Every filter on module id, type or both over the values used gives what the scan gives.
void compareWithScan(const IDb& db, const char* when) {
    for (int m = 0; m < 7; ++m) {
        for (int t = -1; t < 4; ++t) {
            Json filter = Json::object();
            filter["mid"] = midValue(m);
            if (t >= 0) filter["t"] = typeValue(t);
            const std::vector<Json> got = db.query(kStore, FilterData(filter));
            QVERIFY2(got == scanned(db, filter), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when),
                                                                                          dumpJsonQ(filter))));
        }
        for (int t = 0; t < 4; ++t) {
            Json filter = Json::object({{"t", typeValue(t)}});
            QVERIFY2(db.query(kStore, FilterData(filter)) == scanned(db, filter), when);
        }
    }
}

}  // namespace

class TestDbIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void indexFollowsEveryChange() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        QRandomGenerator rng(7);
        // Queried before any write: the index is made on an empty store, then kept.
        compareWithScan(*db, "empty");
        for (int step = 0; step < 600; ++step) {
            const QString key = QStringLiteral("k%1").arg(rng.bounded(60));
            const int what = int(rng.bounded(10));
            if (what < 5) {
                Json v = Json::object({{"n", step}});
                if (rng.bounded(8) != 0) v["mid"] = midValue(int(rng.bounded(7)));
                if (rng.bounded(8) != 0) v["t"] = typeValue(int(rng.bounded(4)));
                db->setData(kStore, v, key);
            } else if (what < 8) {
                // Moves the record to another module or type, or takes the field away.
                Json patch = Json::object({{"p", step}});
                std::vector<std::string> remove;
                if (rng.bounded(3) == 0) patch["mid"] = midValue(int(rng.bounded(7)));
                if (rng.bounded(3) == 0) patch["t"] = typeValue(int(rng.bounded(4)));
                if (rng.bounded(6) == 0) remove.emplace_back(rng.bounded(2) ? "mid" : "t");
                for (const auto& r : remove) patch.erase(r);
                db->patchData(kStore, key, patch, remove);
            } else if (what < 9) {
                db->deleteDocs(kStore, FilterData(Json::object({{"mid", midValue(int(rng.bounded(7)))}})));
            } else {
                db->deleteDocs(kStore, FilterData(Json::object({{"t", typeValue(int(rng.bounded(4)))}})));
            }
            if (step % 25 == 0) compareWithScan(*db, "after writes");
            if (step == 300) {
                db->deleteDocs(kStore);
                compareWithScan(*db, "after deleting all");
            }
        }
        compareWithScan(*db, "after writes");
        db->compact();
        compareWithScan(*db, "after a compaction");
        db->setData(kStore, Json::object({{"mid", "M1"}, {"t", "douts"}}), QStringLiteral("late"));
        compareWithScan(*db, "after a write past the compaction");
        const std::shared_ptr<IDb> frozen = db->snapshot({kStore});
        db->deleteDocs(kStore, FilterData(Json::object({{"mid", "M1"}})));
        compareWithScan(*frozen, "in a snapshot");
        compareWithScan(*db, "after a write past the snapshot");
        const std::vector<Json> before = db->query(kStore);
        db.reset();
        db = DocumentDb::open(path);
        QVERIFY(db->query(kStore) == before);
        compareWithScan(*db, "after a reopen");
    }

    // Threads that read one snapshot at once (as the module list's build does) each get what
    // the database gives: the first read of a store indexes it for all of them.
    void snapshotReadSideBySide() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        for (int i = 0; i < 700; ++i)
            db->setData(kStore, Json::object({{"n", i}, {"mid", midValue(i)}, {"t", typeValue(i / 7)}}),
                        QStringLiteral("k%1").arg(i));
        std::vector<Json> filters;
        for (int m = 0; m < 7; ++m) filters.push_back(Json::object({{"mid", midValue(m)}}));
        for (int t = 0; t < 4; ++t) filters.push_back(Json::object({{"t", typeValue(t)}}));
        filters.push_back(Json::object({{"mid", midValue(0)}, {"t", typeValue(0)}}));
        std::vector<std::vector<Json>> expected;
        for (const Json& f : filters) expected.push_back(db->query(kStore, FilterData(f)));
        const std::shared_ptr<IDb> frozen = db->snapshot({kStore});
        db->deleteDocs(kStore);  // the snapshot keeps what it was given
        std::atomic<int> wrong{0};
        std::vector<std::thread> readers;
        for (int r = 0; r < 6; ++r)
            readers.emplace_back([&, r] {
                for (size_t n = 0; n < filters.size(); ++n) {
                    const size_t i = (n + size_t(r)) % filters.size();  // each starts elsewhere
                    std::vector<Json> got;
                    frozen->queryEach(kStore, FilterData(filters[i]), [&got](const Json& v) { got.push_back(v); });
                    if (got != expected[i]) ++wrong;
                }
            });
        for (std::thread& t : readers) t.join();
        QCOMPARE(wrong.load(), 0);
        QVERIFY(db->query(kStore).empty());
    }

    // A module's records of one type are found without testing the other modules' records.
    void moduleQueryTestsOnlyItsRecords() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        const char* types[] = {"config", "douts", "dins", "sensors", "scenes"};
        for (int m = 0; m < 200; ++m)
            for (const char* t : types)
                db->setData(kStore, Json::object({{"mid", "M" + std::to_string(m)}, {"t", t}}),
                            QStringLiteral("M%1-%2").arg(m).arg(QLatin1String(t)));
        const Json one = Json::object({{"mid", "M42"}, {"t", "douts"}});
        QCOMPARE(db->query(kStore, FilterData(one)).size(), size_t(1));  // the index is made here
        qint64 before = DocumentDb::recordsTested();
        QCOMPARE(db->query(kStore, FilterData(one)).size(), size_t(1));
        QCOMPARE(DocumentDb::recordsTested() - before, qint64(std::size(types)));
        before = DocumentDb::recordsTested();
        QCOMPARE(db->query(kStore, FilterData(Json::object({{"t", "dins"}}))).size(), size_t(200));
        QCOMPARE(DocumentDb::recordsTested() - before, qint64(200));
        // A write keeps the index: the moved record is found under its new module only.
        db->patchData(kStore, QStringLiteral("M42-douts"), Json::object({{"mid", "M43"}}));
        QCOMPARE(db->query(kStore, FilterData(one)).size(), size_t(0));
        QCOMPARE(db->query(kStore, FilterData(Json::object({{"mid", "M43"}, {"t", "douts"}}))).size(), size_t(2));
    }
};

HALVO_TEST(TestDbIndex)
#include "tst_dbindex.moc"
