// Merged writes (which work on the stored text without parsing it) against the same merge
// of parsed maps, and the change events every write posts.
#include "core/json/Json.h"
#include "core/util/AppError.h"
#include "store/DocumentDb.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using halvo::test::TempDir;

namespace {
// Dereferences the parse result unchecked, so the text must be valid JSON; a row without a stored
// record must not come through here.
Json obj(const QString& text) { return *parseJson(text.toStdString()); }

// What the merge means, on parsed maps.
Json reference(const Json& stored, const Json& patch, const QStringList& remove) {
    // A null stored value stands for "no record" and starts the merge from an empty object.
    Json out = stored.is_object() ? stored : Json::object();
    // Only top-level keys are merged: {"b":{"x":1,"y":2}} patched with {"b":{"z":3}} leaves b as
    // {"z":3}.
    for (auto it = patch.begin(); it != patch.end(); ++it) out[it.key()] = it.value();
    // Erasing comes after the overlay, so a key both patched and removed ends up absent; erasing a
    // key that isn't there does nothing.
    for (const QString& r : remove) out.erase(r.toStdString());
    return out;
}

QByteArray lastLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArrayList lines = f.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // With no lines left the index is -1, for which value() returns an empty array instead of
    // failing.
    return lines.value(lines.size() - 1);
}
}  // namespace

// Each test works on a fresh temporary database. Results are compared as dumped text or raw file
// lines, so a changed number form shows up even where the values are equal.
class TestRecordWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row: the stored record (empty: none), the patch, the entries to remove. The
    // result must read back, and be written, exactly as the parsed merge would be.
    void patchMatchesParsedMerge_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QStringList>("remove");
        const QStringList none;
        QTest::newRow("overlay keeps order, new keys last") << R"({"mid":"M","a":1,"b":{"x":1,"y":2},"c":[1,2]})"
                                                            << R"({"d":4,"b":{"z":3},"a":1.0})" << none;
        QTest::newRow("nested objects replaced whole") << R"({"n":5,"o":{"p":1,"q":2}})"
                                                       << R"({"o":{"q":9}})" << none;
        // "time" is both patched to 200 and removed, so it must vanish; "nothere" is in neither
        // map and must be ignored.
        QTest::newRow("removal of stored and patched keys")
            << R"({"mid":"M","time":100,"offline":true,"s":1})"
            << R"({"time":200,"s":2})" << QStringList{"time", "nothere"};
        QTest::newRow("no record yet") << QString() << R"({"mid":"M","time":5,"s":1})" << QStringList{"time"};
        // Plain escapes here: moc misreads raw strings that hold a backslash and a quote.
        QTest::newRow("number kinds and texts kept")
            << "{\"r\":1.0,\"big\":1e+15,\"neg\":-0.0,\"u\":18446744073709551615,\"t\":\"آ \\\"q\\\" \\\\ /\"}"
            << R"({"i":2})" << none;
        // The stored key contains a quote, which a scan of the raw text must not take for the end
        // of the key.
        QTest::newRow("escaped stored key") << "{\"a\\\"b\":1,\"c\":2}"
                                            << R"({"c":3})" << none;
        QTest::newRow("one-key @ objects inside") << R"({"mid":"M","tag":{"@Blob":"AAE="}})"
                                                  << R"({"more":{"@x":{"@y":1}},"list":[{"@":2}]})" << none;
        // This row and the next cross the line between a single @ key and several: here adding w
        // gives "@only" a neighbour, there removing mid leaves "@k" alone.
        QTest::newRow("stored record is a wrapped @ object") << R"({"@only":{"v":1}})"
                                                             << R"({"w":2})" << none;
        QTest::newRow("result becomes a wrapped @ object") << R"({"mid":"M","@k":1})"
                                                           << R"({})" << QStringList{"mid"};
        QTest::newRow("patch key with escapes") << R"({"a":1})"
                                                << R"({"new\nline":2,"é":"ü"})" << none;
        QTest::newRow("empty stored record") << R"({})"
                                             << R"({"a":1})" << none;
    }
    // Patches the record in one database and writes the reference merge whole into a second, then
    // compares the two in memory, in the file and after a reopen.
    void patchMatchesParsedMerge() {
        QFETCH(QString, stored);
        QFETCH(QString, patch);
        QFETCH(QStringList, remove);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        const QString storePath = dir.file(QStringLiteral("reference.db"));
        std::vector<std::string> removeKeys;
        for (const QString& r : remove) removeKeys.push_back(r.toStdString());
        const Json patchMap = obj(patch);
        // A missing record is passed as null, since obj() cannot take the empty text.
        const Json expected = reference(stored.isEmpty() ? Json() : obj(stored), patchMap, remove);
        {
            // Both databases live only in this block: state writes are queued for another thread,
            // and closing the databases gets them into the files before the lines are read.
            auto db = DocumentDb::open(path);
            if (!stored.isEmpty()) db->setData(db::statesStore(), obj(stored), QStringLiteral("M"));
            QCOMPARE(db->patchData(db::statesStore(), QStringLiteral("M"), patchMap, removeKeys), QStringLiteral("M"));
            QCOMPARE(dumpJsonQ(*db->doc(db::statesStore(), QStringLiteral("M"))), dumpJsonQ(expected));
            // The line written is the one a whole write of the merged map gives.
            auto ref = DocumentDb::open(storePath);
            ref->setData(db::statesStore(), expected, QStringLiteral("M"));
        }
        // Only the last lines can match: the patched file may also hold the line of the stored
        // record, which the reference file never had.
        QCOMPARE(lastLine(path), lastLine(storePath));
        // Reading through a new instance proves that the written text parses back to the same
        // record, not just that the copy in memory was right.
        auto again = DocumentDb::open(path);
        QCOMPARE(dumpJsonQ(*again->doc(db::statesStore(), QStringLiteral("M"))), dumpJsonQ(expected));
    }

    void mergeIsOneLevelAndRefusesNonFinite() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        db->setData(db::statesStore(), obj(R"({"a":1})"), QStringLiteral("M"));
        Json bad = obj(R"({"x":{}})");
        // JSON text cannot express infinity, so it is set after parsing, and one level down, where
        // a check of the top-level values alone would miss it.
        bad["x"]["y"] = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(AppError, db->setData(db::statesStore(), bad, QStringLiteral("M"), true));
        QCOMPARE(dumpJsonQ(*db->doc(db::statesStore(), QStringLiteral("M"))), QStringLiteral(R"({"a":1})"));
        // The meta line and the first write; the refused merge must add no line, just as it left
        // the record unchanged above.
        QCOMPARE(db->lineCount(), 2);
    }

    // Every write names what it changed; the events of one turn arrive as one batch.
    void writesPostTypedChanges() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        // The spy must exist before the first write, and nothing up to wait() may run the event
        // loop, or the changes would split into several batches.
        QSignalSpy spy(&db->changes(), &StoreChanges::changed);
        db->setData(db::statesStore(), obj(R"({"mid":"VELTO-1","s":1})"), QStringLiteral("VELTO-1"));
        db->setData(db::datasStore(), obj(R"({"mid":"VELTO-1","t":"douts"})"), QStringLiteral("VELTO-1-douts"));
        // Without a "mid" field the key tells the module.
        db->setData(db::datasStore(), obj(R"({"t":"bstat"})"), QStringLiteral("VELTO-2-bstat"));
        // No such configs record exists yet, so the patch creates it, and is posted as an upsert
        // like a whole write.
        db->patchData(db::configsStore(), QStringLiteral("VELTO-3"), obj(R"({"mid":"VELTO-3"})"));
        db->setData(db::datasStore(), obj(R"({"mid":"VELTO-2","t":"dins"})"), QStringLiteral("VELTO-2-dins"));
        QCOMPARE(db->deleteDocs(db::datasStore(), FilterData(obj(R"({"t":"dins"})"))), 1);
        QVERIFY(spy.wait(1000));
        QCOMPARE(spy.count(), 1);
        // VELTO-2-dins appears twice because its upsert and its removal differ in kind; only exact
        // repeats are folded.
        const QList<StoreChange> expected{
            {"states", "VELTO-1", "VELTO-1", StoreChangeKind::upsert},
            {"datas", "VELTO-1-douts", "VELTO-1", StoreChangeKind::upsert},
            {"datas", "VELTO-2-bstat", "VELTO-2", StoreChangeKind::upsert},
            {"configs", "VELTO-3", "VELTO-3", StoreChangeKind::upsert},
            {"datas", "VELTO-2-dins", "VELTO-2", StoreChangeKind::upsert},
            {"datas", "VELTO-2-dins", "VELTO-2", StoreChangeKind::remove},
        };
        QCOMPARE(spy.at(0).at(0).value<QList<StoreChange>>(), expected);

        // Emptying a store is one "clear"; a write that fails posts nothing.
        QCOMPARE(db->deleteDocs(db::datasStore()), 2);
        // A bare number is not a record object, so the write is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, db->setData(db::statesStore(), Json(1), QStringLiteral("X")));
        QVERIFY(spy.wait(1000));
        // Two records went, yet there is one entry without key or module; an entry for X beside it
        // would mean that the refused write had posted.
        const QList<StoreChange> cleared{{"datas", "", "", StoreChangeKind::clear}};
        QCOMPARE(spy.at(1).at(0).value<QList<StoreChange>>(), cleared);
    }
};
HALVO_TEST(TestRecordWrites)
#include "tst_recordwrites.moc"
