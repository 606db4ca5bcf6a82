/*
 * Checks DocumentDb against its file: a text file with a meta line first and then one JSON line
 * for each write or deletion, where a later line for a key replaces an earlier one. Most tests
 * write such a file by hand or through the database, open it, and compare both the documents and
 * the bytes or lines left on disk. Between them they cover loading damaged files, the written form
 * of values, filters and key order, generated keys, and compaction, including a stop at each of
 * its steps. Tests that look at the file first sync or close the database where writes may still
 * be on their way.
 */
#include "core/json/Json.h"
#include "core/util/AppError.h"
#include "store/DocumentDb.h"
#include "support/FakeClock.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTest>
#include <cmath>
#include <limits>

using namespace halvo;
using halvo::test::TempDir;

namespace {

// The first line of every new or compacted file, without its line end. Tests compare it byte for
// byte, so a change in how the database writes it has to be made here too.
const QByteArray kMeta = R"({"version":1,"docdb":1})";

// A file that cannot be opened gives the same empty result as an empty one. There is no text mode,
// so line ends arrive as they are on disk.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The file closes when this returns, so the bytes are written out before the caller opens a
// database on them. A failed QVERIFY leaves only this helper; the test goes on, but is marked as
// failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// CR LF has to be replaced before the lone CR, or each pair would count as two ends. A last line
// without an end counts as well: "a\r\nb" becomes "a\nb", one end plus the open tail, so 2.
int lineCount(const QString& path) {
    const QByteArray b = readFile(path).replace("\r\n", "\n").replace('\r', '\n');
    int n = 0;
    for (char c : b)
        if (c == '\n') ++n;
    if (!b.isEmpty() && !b.endsWith('\n')) ++n;
    return n;
}

// The parse result is used without a check, so the text must be valid JSON.
Json obj(const char* text) { return *parseJson(std::string_view(text)); }

// The content of the stores the client uses, as one comparable text.
QString snapshot(const IDb& db) {
    // Stores come in this fixed order, whatever their order in the file, and empty ones are left
    // out, so a database without records gives an empty text. Records in other stores do not show
    // up here.
    QStringList parts;
    for (const char* store : {"configs", "states", "datas", "_main"}) {
        const auto values = db.query(QString::fromLatin1(store));
        if (values.empty()) continue;
        Json list = Json::array();
        for (const auto& v : values) list.push_back(v);
        parts << QStringLiteral("%1=%2").arg(QLatin1String(store), dumpJsonQ(list));
    }
    return parts.join(u';');
}

// One record line of the store "states", in the key order the database itself writes and without a
// line end. The value goes in as it stands, so a test can pass damaged JSON; without one, rec("A")
// holds {"mid":"A"}.
QByteArray rec(const char* key, const char* value = nullptr) {
    // Plain escapes: moc misreads raw strings with an odd number of quotes.
    const QByteArray v = value ? QByteArray(value) : "{\"mid\":\"" + QByteArray(key) + "\"}";
    return "{\"key\":\"" + QByteArray(key) + "\",\"store\":\"states\",\"value\":" + v + "}";
}

}  // namespace

// A slot whose name ends in _data fills the rows for the slot of the same name, which Qt Test then
// runs once for each row. The tests declare their TempDir before the database, so that the
// database is destroyed, and its file closed, first.
class TestDocumentDb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingFileOpensEmptyWithMetaLine() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("sub/folder/database.db"));
        auto db = DocumentDb::open(path);
        QCOMPARE(snapshot(*db), QString());
        QCOMPARE(readFile(path), kMeta + "\n");
        // The missing folders are made as well, and the meta line counts as a line: an empty
        // database has 1, not 0.
        QCOMPARE(db->lineCount(), 1);
    }

    // How a file is read back: which records survive, whether it is moved aside, and how
    // many lines the file holds afterwards (fewer than written when it was compacted).
    void loading_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("movedAside");
        QTest::addColumn<int>("linesAfter");
        const QByteArray M = kMeta + "\n";
        const QString AB = QStringLiteral(R"(states=[{"mid":"A"},{"mid":"B"}])");
        const QString A = QStringLiteral(R"(states=[{"mid":"A"}])");
        const QString B = QStringLiteral(R"(states=[{"mid":"B"}])");

        // An empty file counts as a new database and is not moved aside.
        QTest::newRow("empty file") << QByteArray() << QString() << false << 1;
        // Nothing is rescued once the first line is not a meta line: the good record behind it
        // goes aside with the whole file, and a new file with only the meta line takes its place.
        QTest::newRow("first line not JSON") << "garbage\n" + rec("A") + "\n" << QString() << true << 1;
        QTest::newRow("first line without version") << "{\"docdb\":1}\n" + rec("A") + "\n" << QString() << true << 1;
        QTest::newRow("first line null") << "null\n" + rec("A") + "\n" << QString() << true << 1;
        QTest::newRow("first line a list") << "[1]\n" + rec("A") + "\n" << QString() << true << 1;
        // An empty line is skipped further down in the file, but not in the first place, even
        // though a good meta line follows it.
        QTest::newRow("empty first line") << "\n" + M + rec("A") + "\n" << QString() << true << 1;
        QTest::newRow("codec") << readFile(test::dataFile(QStringLiteral("store/codec.db"))) << QString() << true << 1;
        // Lines for one key take effect in file order, so the write after the deletion brings the
        // record back. The two outdated lines do not cause a rewrite: meta, write, deletion and
        // write make 4.
        QTest::newRow("deletion, then the record again")
            << M + rec("A") + "\n" + R"({"key":"A","deleted":true,"store":"states"})" + "\n" +
                   rec("A", R"({"mid":"A","v":2})") + "\n"
            << QStringLiteral(R"(states=[{"mid":"A","v":2}])") << false << 4;
        QTest::newRow("deletion of an unknown key")
            << M + R"({"key":"Z","deleted":true,"store":"states"})" + "\n" + rec("A") + "\n"
            << A << false << 3;
        // Four lines are written and three are left: a line that does not parse costs only itself,
        // and the file is rewritten without it.
        QTest::newRow("bad JSON line skipped and file rewritten") << M + rec("A") + "\n{oops\n" + rec("B") + "\n"
                                                                  << AB << false << 3;
        QTest::newRow("empty line in the middle") << M + "\n" + rec("A") + "\n" << A << false << 2;
        QTest::newRow("record line without value") << M + R"({"key":"A","store":"states"})" + "\n" + rec("B") + "\n"
                                                   << B << false << 2;
        QTest::newRow("value not a map") << M + rec("A", "5") + "\n" + rec("B") + "\n" << B << false << 2;
        QTest::newRow("key not text") << M + R"({"key":5,"store":"states","value":{}})" + "\n" + rec("B") + "\n"
                                      << B << false << 2;
        // This line is valid JSON but neither a record nor a meta line. Unlike a line that does
        // not parse, it ends the reading: A before it is kept, B after it is lost.
        QTest::newRow("line without key or version ends the load") << M + rec("A") + "\n{\"x\":1}\n" + rec("B") + "\n"
                                                                   << A << false << 2;
        // A further meta line is passed over and stays in the file, since nothing causes a rewrite
        // here.
        QTest::newRow("later meta line") << M + rec("A") + "\n" + R"({"version":1,"docdb":1,"n":2})" + "\n"
                                         << A << false << 3;
        QTest::newRow("CR LF and CR line ends") << kMeta + "\r\n" + rec("A") + "\r" + rec("B") + "\r\n"
                                                << AB << false << 3;
        QTest::newRow("bytes that are not UTF-8 are dropped") << M + rec("A") + "\n\xff\xfe\n" + rec("B") + "\n"
                                                              << AB << false << 3;
        // The byte D8 opens a two-byte UTF-8 character whose second byte is missing, as when a
        // write stops halfway. Only this last line is lost.
        QTest::newRow("cut inside a multi-byte character")
            << M + rec("A") + "\n" + "{\"key\":\"B\",\"store\":\"states\",\"value\":{\"n\":\"\xd8" << A << false << 2;
        // Harsher than for a line that does not parse: a valid JSON value that is no object sends
        // the whole file aside, along with the good records around it.
        QTest::newRow("JSON line that is no object") << M + rec("A") + "\n5\n" + rec("B") + "\n"
                                                     << QString() << true << 1;
        // Either fault alone is survived, as the rows above show; bytes that are not UTF-8
        // together with a line that does not parse send the file aside.
        QTest::newRow("second pass meets a bad line") << M + rec("A") + "\n\xff\n{oops\n" << QString() << true << 1;
        QTest::newRow("other key order") << M + R"({"store":"states","value":{"mid":"A"},"key":"A"})" + "\n"
                                         << A << false << 2;
        QTest::newRow("spaces in the line") << M + R"({"key": "A", "store": "states", "value": {"mid": "A"}})" + "\n"
                                            << A << false << 2;
        // The last of two equal keys wins, as with the general parser, so a reader must not stop
        // at the first "value" it finds.
        QTest::newRow("duplicate value key: the last wins")
            << M + R"({"key":"A","store":"states","value":{"mid":"X"},"value":{"mid":"A"}})" + "\n"
            << A << false << 2;
        // Lines of the form this client writes are checked by position; any fault in them
        // still makes the line a damaged one, and any other form still reads.
        QTest::newRow("trailing comma in a value") << M + rec("A", R"({"mid":"A",})") + "\n" + rec("B") + "\n"
                                                   << B << false << 2;
        QTest::newRow("a brace too many") << M + rec("A") + "}\n" + rec("B") + "\n" << B << false << 2;
        QTest::newRow("a bad number in a value") << M + rec("A", R"({"mid":"A","n":01})") + "\n" + rec("B") + "\n"
                                                 << B << false << 2;
        QTest::newRow("an entry after the value")
            << M + R"({"key":"A","store":"states","value":{"mid":"A"},"x":1})" + "\n" << A << false << 2;
        // The object of the line and that of the value count as levels too: 2 + (kMaxJsonDepth -
        // 1) lists is one more than the bound. The row "nested to the bound" further down has one
        // list fewer and must still read.
        QTest::newRow("value nested one past the bound")
            << M + rec("A", ("{\"x\":" + QByteArray(kMaxJsonDepth - 1, '[') + QByteArray(kMaxJsonDepth - 1, ']') + "}").constData()) +
                   "\n" + rec("B") + "\n"
            << B << false << 2;
        QTest::newRow("a record as the first line") << rec("A") + "\n" + M << QString() << true << 1;
        // "_main" is the default store. Compaction also writes its records without a "store"
        // entry, as fileOfAnEarlierRunOpens shows.
        QTest::newRow("line without store goes to the default store")
            << M + R"({"key":"x","value":{"a":1}})" + "\n"
            << QStringLiteral(R"(_main=[{"a":1}])") << false << 2;
    }
    // The file is read in blocks far smaller than a large database: a line longer than a
    // block, and a CR LF whose halves fall in two blocks, read as in one piece. Every offset
    // of the line end near the first few block boundaries is tried.
    void linesAcrossReadBlocks() {
        const QByteArray head = kMeta + "\n";
        const QByteArray longPad(300000, 'x');
        // With 65535 the CR is the last byte of the first 64 KiB and the LF the first byte of the
        // next; the other values put the line end at or beside other powers of two.
        for (const int end : {4095, 4096, 16383, 32767, 65535, 65536, 65537, 131071}) {
            // Record A's line ends (with its CR) at byte `end` of the file.
            const int fixed = int(head.size() + rec("A", R"({"mid":"A","pad":""})").size());
            if (end < fixed) continue;
            const QByteArray pad(end - fixed, 'p');
            const QByteArray recA = rec("A", ("{\"mid\":\"A\",\"pad\":\"" + pad + "\"}").constData());
            const QByteArray content = head + recA + "\r\n" + rec("B") + "\n" +
                                       rec("C", ("{\"mid\":\"C\",\"pad\":\"" + longPad + "\"}").constData()) + "\n";
            // Checks the sum above and not the database: if rec() or kMeta changes its length, the
            // CR must still fall on the wanted byte, or the loop would test nothing of interest.
            QCOMPARE(content.indexOf('\r'), qsizetype(end));
            TempDir dir;
            const QString path = dir.file(QStringLiteral("database.db"));
            writeFile(path, content);
            auto db = DocumentDb::open(path);
            QVERIFY2(db->movedAsidePath().isEmpty(), qPrintable(QString::number(end)));
            const auto values = db->query(QStringLiteral("states"));
            QCOMPARE(values.size(), size_t(3));
            // Values come in key order, so the places 0, 1 and 2 are A, B and C. The pad lengths
            // show that no byte was lost or doubled where two blocks meet.
            QCOMPARE(values[0].at("pad").get<std::string>().size(), size_t(pad.size()));
            QCOMPARE(values[1].at("mid").get<std::string>(), std::string("B"));
            QCOMPARE(values[2].at("pad").get<std::string>().size(), size_t(longPad.size()));
        }
    }

    void loading() {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QFETCH(bool, movedAside);
        QFETCH(int, linesAfter);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        writeFile(path, content);
        auto db = DocumentDb::open(path);
        QCOMPARE(snapshot(*db), expected);
        QCOMPARE(!db->movedAsidePath().isEmpty(), movedAside);
        if (movedAside) {
            // The damaged file is kept byte for byte, so that its records are not lost for good.
            QCOMPARE(readFile(db->movedAsidePath()), content);
            QCOMPARE(readFile(path), kMeta + "\n");
        }
        QCOMPARE(lineCount(path), linesAfter);
        // Whatever was read must read the same after another open.
        db.reset();
        auto again = DocumentDb::open(path);
        QCOMPARE(snapshot(*again), expected);
        // The path tells of this open only: it is empty here even in the rows where the first open
        // has moved a file aside.
        QVERIFY(again->movedAsidePath().isEmpty());
    }

    // A stored record reads as the general parser reads its text: kinds of numbers and the
    // nearest real, key order, the last of equal keys, "@" wrapping, escapes, spaces, deep
    // nesting; and a value written reads back the same.
    void recordsReadAsTheirTextParses_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("collection") << QByteArray(R"({"mid":"A","t":"douts","items":[{"i":1,"n":"x"}]})");
        // Values on both sides of each limit: 18 and 19 digits, the largest unsigned 64-bit number
        // and the one after it, the lowest signed one and the one below it. Those past the limits
        // fit no 64-bit integer.
        QTest::newRow("integers") << QByteArray(R"({"u":1,"i":-1,"z":-0,"d18":999999999999999999,)"
                                                R"("n18":-999999999999999999,"d19":1000000000000000000,)"
                                                R"("big":18446744073709551615,"over":18446744073709551616,)"
                                                R"("low":-9223372036854775808,"below":-9223372036854775809})");
        // Includes the largest double, the smallest one above zero (5e-324), a value too small for
        // a double (1e-400) and numbers with more digits than a double can hold.
        QTest::newRow("reals") << QByteArray(R"({"f":1.0,"e":1e0,"E":1E+2,"m":-2.5e-3,"r":0.1,"z":-0.0,)"
                                             R"("max":1.7976931348623157e308,"tiny":5e-324,)"
                                             R"("sub":2.2250738585072011e-308,"long":0.30000000000000004441,)"
                                             R"("under":1e-400,"many":1.00000000000000000000000001})");
        // The key keeps its first place but takes its last value: "o" reads as {"x":[3],"y":2}.
        QTest::newRow("equal keys: the last wins in the first place")
            << QByteArray(R"({"mid":"B","x":1,"mid":"A","o":{"x":1,"y":2,"x":[3]}})");
        QTest::newRow("wrapped one-key @ objects")
            << QByteArray(R"({"mid":"A","w":{"@":{"@x":1}},"l":[{"@":{"@y":{"@":{"@z":2}}}}],"k":{"@t":3}})");
        QTest::newRow("the whole value wrapped") << QByteArray(R"({"@":{"@mid":"W"}})");
        // A key may hold escapes as well: the second one here spells "mid", so comparing the raw
        // bytes of a key would miss it.
        QTest::newRow("escapes") << QByteArray(
            R"({"a":[1,{"b":"x"}],"m\u0069d":"A","s":"\u00e9\ud83d\ude00\n\u0022\\","\u00e9":1})");
        QTest::newRow("text beyond ASCII") << QByteArray(R"({"n":"ماژول ۱","日本":"é"})");
        QTest::newRow("spaces") << QByteArray(R"({ "a" : [ 1 , 2 ] , "b" : { } , "c" : "x y" })");
        QTest::newRow("empty and nested") << QByteArray(R"({"a":[],"o":{},"n":null,"b":[true,false,[[{}]]]})");
        QTest::newRow("nested to the bound")
            << "{\"x\":" + QByteArray(kMaxJsonDepth - 2, '[') + QByteArray(kMaxJsonDepth - 2, ']') + "}";
    }
    void recordsReadAsTheirTextParses() {
        QFETCH(QByteArray, value);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        writeFile(path, kMeta + "\n{\"key\":\"A\",\"store\":\"datas\",\"value\":" + value + "}\n");
        auto db = DocumentDb::open(path);
        const Json parsed = Json::parse(value.constData(), value.constData() + value.size());
        // The expected text comes from the general parser and the unwrapping of "@" objects, not
        // from a literal. The test thus holds the database's own reading of a record against a
        // second, independent way.
        const QString expected = dumpJsonQ(dbfile::decodeValue(parsed));
        const std::optional<Json> read = db->doc(db::datasStore(), QStringLiteral("A"));
        QVERIFY(read);
        QCOMPARE(dumpJsonQ(*read), expected);
        // Both ways of reading many records, and a snapshot, give it the same.
        const std::vector<Json> all = db->query(db::datasStore());
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(dumpJsonQ(all.front()), expected);
        QString each;
        db->snapshot({db::datasStore()})->queryEach(db::datasStore(), std::nullopt, [&each](const Json& v) {
            each += dumpJsonQ(v);
        });
        // The texts are added up, so a document delivered twice or not at all fails here as well.
        QCOMPARE(each, expected);
        // Written back in our own form, it reads the same.
        db->setData(db::datasStore(), *read, QStringLiteral("B"));
        QCOMPARE(dumpJsonQ(*db->doc(db::datasStore(), QStringLiteral("B"))), expected);
    }

    void cutOffLastLineIsDropped() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        QVERIFY(QFile::copy(test::dataFile(QStringLiteral("store/cut-off.db")), path));
        auto db = DocumentDb::open(path);
        QCOMPARE(snapshot(*db), QStringLiteral(R"(states=[{"mid":"A"},{"mid":"B"}])"));
        // The partial line is gone from the file after the open, not just from memory. Otherwise
        // the next append would join it and be unreadable along with it.
        QCOMPARE(readFile(path), kMeta + "\n" + rec("A") + "\n" + rec("B") + "\n");
        db->setData(QStringLiteral("states"), obj(R"({"mid":"C"})"), QStringLiteral("C"));
        db.reset();
        QCOMPARE(snapshot(*DocumentDb::open(path)), QStringLiteral(R"(states=[{"mid":"A"},{"mid":"B"},{"mid":"C"}])"));
    }

    void lastLineWithoutEndGetsOneBeforeTheNextAppend() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        writeFile(path, kMeta + "\n" + rec("A"));
        auto db = DocumentDb::open(path);
        db->setData(QStringLiteral("states"), obj(R"({"mid":"B"})"), QStringLiteral("B"));
        db.reset();
        // The last line was whole and only lacked its end, so the record is kept and the end is
        // added before B. Without it, A and B would share one line that does not parse.
        QCOMPARE(readFile(path), kMeta + "\n" + rec("A") + "\n" + rec("B") + "\n");
    }

    void fileOfAnEarlierRunOpens() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        QVERIFY(QFile::copy(test::dataFile(QStringLiteral("store/earlier-run.db")), path));
        // QFile::copy takes over the permissions of its source, so a read-only test file would
        // give a database that cannot be written.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto db = DocumentDb::open(path);
        QCOMPARE(dumpJsonQ(*db->doc(QStringLiteral("states"), QStringLiteral("M1"))),
                 QStringLiteral(R"({"mid":"M1","temp":21.0,"cnt":3,"name":"آشپزخانه"})"));
        QCOMPARE(dumpJsonQ(*db->doc(QStringLiteral("datas"), QStringLiteral("M1-douts"))),
                 QStringLiteral(R"({"mid":"M1","t":"douts","items":[{"id":1,"s":1}],"tag":{"@Blob":"AAE="}})"));
        QVERIFY(!db->doc(QStringLiteral("states"), QStringLiteral("M2")));
        QCOMPARE(dumpJsonQ(*db->doc(QStringLiteral("_main"), QStringLiteral("x"))), QStringLiteral(R"({"a":1})"));
        QCOMPARE(dumpJsonQ(*db->doc(QStringLiteral("configs"), QStringLiteral("M3"))),
                 QStringLiteral(R"({"mid":"M3","_c":12})"));
        // Compaction writes the stores in the order they first appeared, records by key.
        db->compact();
        // The @Blob object is wrapped in "@" again here, although doc() above gave it without the
        // wrapping.
        QCOMPARE(
            readFile(path),
            kMeta + "\n" + rec("M1", R"({"mid":"M1","temp":21.0,"cnt":3,"name":"آشپزخانه"})") + "\n" +
                R"({"key":"M1-douts","store":"datas","value":{"mid":"M1","t":"douts","items":[{"id":1,"s":1}],"tag":{"@":{"@Blob":"AAE="}}}})"
                "\n"
                R"({"key":"x","value":{"a":1}})"
                "\n"
                R"({"key":"M3","store":"configs","value":{"mid":"M3","_c":12}})"
                "\n");
    }

    void numberKindsSurviveReopen() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        Json v = Json::object();
        v["int"] = 1;
        v["real"] = 1.0;
        v["negZero"] = -0.0;
        // Reals with a whole value, like this one and 1.0, need a mark in their text, a point or
        // an exponent; without it they would come back as integers after the reopen.
        v["bigReal"] = 1e15;
        v["tiny"] = 1e-5;
        v["umax"] = std::numeric_limits<uint64_t>::max();
        v["imin"] = std::numeric_limits<int64_t>::min();
        v["nested"] = Json::array({2, 2.5, Json::object({{"x", 3.0}})});
        const std::string before = dumpJson(v);
        {
            auto db = DocumentDb::open(path);
            db->setData(QStringLiteral("states"), v, QStringLiteral("k"));
            // Read once before the database closes and, below, once after a new open, so a kind of
            // number lost in memory is told apart from one lost in the file.
            QCOMPARE(dumpJson(*db->doc(QStringLiteral("states"), QStringLiteral("k"))), before);
        }
        auto db = DocumentDb::open(path);
        const Json back = *db->doc(QStringLiteral("states"), QStringLiteral("k"));
        QCOMPARE(dumpJson(back), before);
        QVERIFY(back["int"].is_number_integer());
        QVERIFY(back["real"].is_number_float());
        QVERIFY(back["bigReal"].is_number_float());
        QVERIFY(back["nested"][2]["x"].is_number_float());
    }

    void nonFiniteNumberIsRefused() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        Json v = obj(R"({"mid":"A","x":{}})");
        // JSON has no text for NaN. It sits one level down here, so looking only at the top fields
        // would not find it.
        v["x"]["y"] = std::nan("");
        QVERIFY_THROWS_EXCEPTION(AppError, db->setData(QStringLiteral("states"), v, QStringLiteral("A")));
        QVERIFY(!db->doc(QStringLiteral("states"), QStringLiteral("A")));
        // The refusal comes before any change: neither memory nor the file has a trace of the
        // record. The next check shows that a value which is no object is refused too.
        QCOMPARE(readFile(path), kMeta + "\n");
        QVERIFY_THROWS_EXCEPTION(AppError, db->setData(QStringLiteral("states"), Json(5), QStringLiteral("A")));
    }

    void oneKeyAtObjectsAreWrapped() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        // An object whose only key starts with "@" is written inside a further {"@": ...}, at
        // every depth. "d" already looks like such a wrapper and is wrapped too, or reading would
        // take its own "@" off. "e" has two keys and stays as it is.
        const Json v = obj(R"({"mid":"A","b":{"@Blob":"AAE="},"c":[{"@x":{"@y":1}}],"d":{"@":2},"e":{"@a":1,"b":2}})");
        {
            auto db = DocumentDb::open(path);
            db->setData(QStringLiteral("datas"), v, QStringLiteral("A"));
            QCOMPARE(dumpJson(*db->doc(QStringLiteral("datas"), QStringLiteral("A"))), dumpJson(v));
        }
        QCOMPARE(
            readFile(path),
            kMeta + "\n" +
                R"({"key":"A","store":"datas","value":{"mid":"A","b":{"@":{"@Blob":"AAE="}},"c":[{"@":{"@x":{"@":{"@y":1}}}}],"d":{"@":{"@":2}},"e":{"@a":1,"b":2}}})" +
                "\n");
        auto db = DocumentDb::open(path);
        QCOMPARE(dumpJson(*db->doc(QStringLiteral("datas"), QStringLiteral("A"))), dumpJson(v));
    }

    void compactionThresholds() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        QByteArray content = kMeta + "\n";
        for (int i = 0; i < 10; ++i) content += rec(QByteArray::number(i).constData()) + "\n";
        writeFile(path, content);
        auto db = DocumentDb::open(path);
        QCOMPARE(db->lineCount(), 11);
        // Five writes to one key: 11 lines become 16, and 5 of them are outdated. That does not
        // yet start a compaction; the sixth write below does.
        for (int i = 1; i <= 5; ++i) db->setData(QStringLiteral("states"), obj(R"({"mid":"3"})"), QStringLiteral("3"));
        QCOMPARE(db->lineCount(), 16);
        QCOMPARE(db->obsoleteCount(), 5);
        // Module states reach the file from the appender's thread.
        db->sync();
        QCOMPARE(lineCount(path), 16);
        db->setData(QStringLiteral("states"), obj(R"({"mid":"3","n":6})"), QStringLiteral("3"));
        // The compaction runs beside the caller, so right after the write it may still be going on
        // or be done already. Both are right; the exact numbers are checked after the wait.
        QVERIFY(db->isCompacting() || db->lineCount() == 11);
        db->waitForCompaction();
        QCOMPARE(db->lineCount(), 11);
        QCOMPARE(db->obsoleteCount(), 0);
        QCOMPARE(lineCount(path), 11);
        QVERIFY(!QFile::exists(DocumentDb::tempPathFor(path)));
        // Appends go on into the new file.
        db->setData(QStringLiteral("states"), obj(R"({"mid":"X"})"), QStringLiteral("X"));
        db->sync();
        QCOMPARE(lineCount(path), 12);
        db.reset();
        auto again = DocumentDb::open(path);
        // The ten records from the start and X. The six writes to "3" changed a record and added
        // none.
        QCOMPARE(again->recordCount(), 11);
        QCOMPARE(dumpJsonQ(*again->doc(QStringLiteral("states"), QStringLiteral("3"))),
                 QStringLiteral(R"({"mid":"3","n":6})"));
    }

    void deletionsCountAsObsolete() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        auto db = DocumentDb::open(path);
        for (int i = 0; i < 4; ++i) db->setData(QStringLiteral("states"), obj(R"({"mid":"A"})"), QString::number(i));
        QCOMPARE(db->deleteDocs(QStringLiteral("configs")), 0);  // store never seen
        QCOMPARE(db->deleteDocs(QStringLiteral("states"), FilterData(obj(R"({"mid":"none"})"))), 0);
        db->sync();
        // The two deletions that matched nothing added no lines: the meta line and four records
        // are all there is.
        QCOMPARE(lineCount(path), 5);
        QCOMPARE(db->deleteDocs(QStringLiteral("states"), FilterData(obj(R"({"mid":"A"})"))), 4);
        QCOMPARE(db->obsoleteCount(), 4);
        // Place 0 is the meta line and 1 to 4 are the records, so 5 is the first deletion line. A
        // deletion is appended like a write, with one line for each record removed.
        QCOMPARE(readFile(path).split('\n').at(5), QByteArray(R"({"key":"0","deleted":true,"store":"states"})"));
        QVERIFY(db->query(QStringLiteral("states")).empty());
        db.reset();
        QVERIFY(DocumentDb::open(path)->query(QStringLiteral("states")).empty());
    }

    void queryFiltersAndOrder() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        const QString datas = QStringLiteral("datas");
        for (const char* mid : {"M2", "M1", "M10"}) {
            for (const char* t : {"douts", "dins"}) {
                Json v = Json::object();
                v["mid"] = mid;
                v["t"] = t;
                db->setData(datas, v, QStringLiteral("%1-%2").arg(QLatin1String(mid), QLatin1String(t)));
            }
        }
        auto mids = [](const std::vector<Json>& list) {
            QStringList out;
            for (const auto& v : list) out << toQ(v["mid"].get<std::string>());
            return out.join(u',');
        };
        QCOMPARE(mids(db->query(datas, FilterData(obj(R"({"t":"douts"})")))), QStringLiteral("M1,M10,M2"));
        QCOMPARE(db->query(datas, FilterData(obj(R"({"t":"douts","mid":"M10"})"))).size(), size_t(1));
        // Texts are compared exactly, with upper and lower case kept apart.
        QCOMPARE(db->query(datas, FilterData(obj(R"({"t":"Douts"})"))).size(), size_t(0));
        QCOMPARE(db->query(datas).size(), size_t(6));
        QCOMPARE(db->query(QStringLiteral("nothing")).size(), size_t(0));

        // Fields other than the usual ones, and a "mid" that is no text, are compared too.
        db->setData(QStringLiteral("odd"), obj(R"({"mid":{"a":1},"n":2})"), QStringLiteral("o1"));
        // A real with a whole value: the filter {"n":2} below finds this record and o1, since
        // numbers are compared by value and not by kind.
        db->setData(QStringLiteral("odd"), obj(R"({"n":2.0})"), QStringLiteral("o2"));
        db->setData(QStringLiteral("odd"), obj(R"({"n":null})"), QStringLiteral("o3"));
        QCOMPARE(db->query(QStringLiteral("odd"), FilterData(obj(R"({"mid":{"a":1}})"))).size(), size_t(1));
        QCOMPARE(db->query(QStringLiteral("odd"), FilterData(obj(R"({"n":2})"))).size(), size_t(2));
        QCOMPARE(db->query(QStringLiteral("odd"), FilterData(obj(R"({"n":null})"))).size(), size_t(1));
        const QString q = QStringLiteral("quoted");
        db->setData(q, obj("{\"mid\":\"a\\\"b\",\"t\":1.0}"), QStringLiteral("q1"));
        // Here and in q3 a "mid" also lies deeper in the document. Only the top level counts: the
        // filter for "x" finds each of the two once, and "y", which is only in the list of q3,
        // finds nothing.
        db->setData(q, obj("{\"a\\\"\":{\"mid\":\"x\"},\"mid\":\"x\"}"), QStringLiteral("q2"));
        db->setData(q, obj(R"({"t":"x","mid":"x","more":[{"mid":"y"}]})"), QStringLiteral("q3"));
        QCOMPARE(db->query(q, FilterData(obj("{\"mid\":\"a\\\"b\"}"))).size(), size_t(1));
        QCOMPARE(db->query(q, FilterData(obj(R"({"t":1})"))).size(), size_t(1));
        QCOMPARE(db->query(q, FilterData(obj(R"({"mid":"x"})"))).size(), size_t(2));
        QCOMPARE(db->query(q, FilterData(obj(R"({"mid":"y"})"))).size(), size_t(0));
    }

    void keysSortByUtf16CodeUnits() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        // U+FF5A sorts after U+1D49C in UTF-8 bytes, before it in UTF-16 code units.
        const QStringList keys{QStringLiteral("ｚ"), QStringLiteral("𝒜"), QStringLiteral("b"), QStringLiteral("B")};
        // In UTF-16 the character U+1D49C is the pair D835 DC9C, and D835 is below FF5A. In UTF-8
        // it starts with F0, above the EF that starts U+FF5A, so sorting by bytes would swap the
        // last two keys.
        for (const auto& k : keys) {
            Json v = Json::object();
            v["k"] = toStd(k);
            db->setData(QStringLiteral("s"), v, k);
        }
        QStringList got;
        for (const auto& v : db->query(QStringLiteral("s"))) got << toQ(v["k"].get<std::string>());
        QCOMPARE(got,
                 (QStringList{QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("𝒜"), QStringLiteral("ｚ")}));
    }

    void mergeIsOneLevel() {
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        const QString s = QStringLiteral("states");
        db->setData(s, obj(R"({"n":1,"o":{"a":1,"b":2}})"), QStringLiteral("k"));
        // Merging replaces whole top-level fields: "o" loses a and b and is not joined with c. A
        // null is stored as a value and does not remove the field.
        db->setData(s, obj(R"({"o":{"c":3},"z":null})"), QStringLiteral("k"), true);
        QCOMPARE(dumpJsonQ(*db->doc(s, QStringLiteral("k"))), QStringLiteral(R"({"n":1,"o":{"c":3},"z":null})"));
        db->setData(s, obj(R"({"o":{"d":4}})"), QStringLiteral("k"));
        QCOMPARE(dumpJsonQ(*db->doc(s, QStringLiteral("k"))), QStringLiteral(R"({"o":{"d":4}})"));
        // With no record under the key, a merge stores the given document as it is.
        db->setData(s, obj(R"({"x":1})"), QStringLiteral("new"), true);
        QCOMPARE(dumpJsonQ(*db->doc(s, QStringLiteral("new"))), QStringLiteral(R"({"x":1})"));
    }

    void generatedKeys() {
        test::FakeClock clock;
        // The default clock is global and points at a local object, so it is taken back right
        // after the last key is made. No check may stand in between: a failing one returns at once
        // and would leave the pointer behind.
        Clock::setDefaultClock(&clock);
        TempDir dir;
        auto db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
        // The 64 digits stand in the order of their character codes, so keys of equal length sort
        // as the numbers they spell.
        static const QString alphabet =
            QStringLiteral("-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
        QStringList keys;
        // More than 64 keys within one millisecond: counting up by one, the last digit must run
        // over at least once, so the carry is tested whatever the random start.
        for (int i = 0; i < 70; ++i) keys << db->setData(QStringLiteral("s"), obj("{}"), std::nullopt);
        clock.advance(std::chrono::milliseconds(1));
        keys << db->setData(QStringLiteral("s"), obj("{}"), std::nullopt);
        Clock::setDefaultClock(nullptr);

        int64_t ms = 0;
        // The first 8 characters are the time in milliseconds, 6 bits each with the highest first.
        // The clock has moved on by 1 since the first key, hence the subtraction.
        for (int i = 0; i < 8; ++i) ms = ms * 64 + alphabet.indexOf(keys[0][i]);
        QCOMPARE(ms, clock.nowMs() - 1);
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(keys[i].size(), 20);
            for (QChar c : keys[i]) QVERIFY(alphabet.contains(c));
        }
        // Within one millisecond the random part counts up by one, carrying across digits.
        auto tailValue = [&](const QString& k) {
            int64_t v = 0;
            // The random part has 12 characters, or 72 bits, too many for an int64_t. Only the
            // last 6 are turned into a number; the loop below leaves out a pair where the carry
            // reached the upper 6.
            for (int i = 14; i < 20; ++i) v = v * 64 + alphabet.indexOf(k[i]);
            return v;
        };
        for (int i = 1; i < 70; ++i) {
            QCOMPARE(keys[i].left(8), keys[0].left(8));
            if (keys[i].mid(8, 6) == keys[i - 1].mid(8, 6)) QCOMPARE(tailValue(keys[i]), tailValue(keys[i - 1]) + 1);
        }
        QVERIFY(keys[70].left(8) != keys[0].left(8));
        // 71 keys gave 71 records, so no generated key overwrote another.
        QCOMPARE(db->recordCount(), 71);
    }

    void onlyTheTemporaryFileExists() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        // The state in which only the temporary file is left. The open takes it over under the
        // real name instead of starting an empty database.
        writeFile(DocumentDb::tempPathFor(path), kMeta + "\n" + rec("A") + "\n");
        QCOMPARE(DocumentDb::tempPathFor(path), dir.file(QStringLiteral("~database.db")));
        auto db = DocumentDb::open(path);
        QCOMPARE(snapshot(*db), QStringLiteral(R"(states=[{"mid":"A"}])"));
        QVERIFY(!QFile::exists(DocumentDb::tempPathFor(path)));
        QCOMPARE(readFile(path), kMeta + "\n" + rec("A") + "\n");
    }

    void bothFilesExist() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        writeFile(path, kMeta + "\n" + rec("A") + "\n");
        // A compaction stopped while writing the temporary file.
        writeFile(DocumentDb::tempPathFor(path), kMeta + "\n" + "{\"key\":\"B\",\"sto");
        auto db = DocumentDb::open(path);
        QCOMPARE(snapshot(*db), QStringLiteral(R"(states=[{"mid":"A"}])"));
        // While the real file exists the temporary one is neither read nor removed; the next
        // compaction replaces it and renames it away.
        QVERIFY(QFile::exists(DocumentDb::tempPathFor(path)));
        db->compact();
        QVERIFY(!QFile::exists(DocumentDb::tempPathFor(path)));
        QCOMPARE(snapshot(*db), QStringLiteral(R"(states=[{"mid":"A"}])"));
    }

    // A crash at any step of a compaction leaves the old or the new file whole.
    void crashDuringCompaction_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("temporary file written") << int(DocumentDb::CompactionStep::TempWritten);
        QTest::newRow("temporary file synced") << int(DocumentDb::CompactionStep::TempSynced);
        QTest::newRow("later lines carried over") << int(DocumentDb::CompactionStep::CaughtUp);
        QTest::newRow("renamed, folder not synced") << int(DocumentDb::CompactionStep::Renamed);
    }
    void crashDuringCompaction() {
        QFETCH(int, step);
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        QString expected;
        {
            auto db = DocumentDb::open(path);
            for (int i = 0; i < 5; ++i)
                db->setData(QStringLiteral("states"), obj(R"({"mid":"A"})"), QString::number(i));
            // Every record is written a second time, which leaves five outdated lines and no
            // compaction yet. The write of C below starts it, once the probe is in place.
            for (int i = 0; i < 5; ++i)
                db->setData(QStringLiteral("states"), obj(R"({"mid":"B"})"), QString::number(i));
            bool stopped = false;
            // Called at each step; returning false ends the compaction there, with the files as a
            // crash would leave them.
            db->setCompactionProbe([&](DocumentDb::CompactionStep s) {
                if (int(s) != step) return true;
                stopped = true;
                return false;
            });
            db->setData(QStringLiteral("states"), obj(R"({"mid":"C"})"), QStringLiteral("0"));
            // Needed before reading `stopped`, which the probe sets while the compaction runs.
            db->waitForCompaction();
            // Without this the test would pass even if the step were never reached.
            QVERIFY(stopped);
            expected = snapshot(*db);
        }
        auto db = DocumentDb::open(path);
        // The write of C, which started the compaction, must be there as well, whichever of the
        // two files the open finds.
        QCOMPARE(snapshot(*db), expected);
        QVERIFY(db->movedAsidePath().isEmpty());
    }

    void movedAsideKeepsOneCopy() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        writeFile(path, "first bad\n");
        // The database lives only within this statement, so it is closed before the next bad file
        // is written over its path.
        QCOMPARE(DocumentDb::open(path)->movedAsidePath(), DocumentDb::asidePathFor(path));
        writeFile(path, "second bad\n");
        auto db = DocumentDb::open(path);
        // There is one name for files moved aside, so the second bad file replaces the first and
        // such copies do not pile up.
        QCOMPARE(readFile(DocumentDb::asidePathFor(path)), QByteArray("second bad\n"));
        // The fresh database works.
        db->setData(QStringLiteral("states"), obj(R"({"mid":"A"})"), QStringLiteral("A"));
        db.reset();
        QCOMPARE(snapshot(*DocumentDb::open(path)), QStringLiteral(R"(states=[{"mid":"A"}])"));
    }

    void unreadableFileFailsTheOpen() {
        TempDir dir;
        const QString path = dir.file(QStringLiteral("database.db"));
        QVERIFY(QDir().mkpath(path));  // a folder where the file should be
        // A path that cannot be read as a file is an error for the caller. It is not treated like
        // damaged content: nothing is moved aside, and the folder stays where it is.
        QVERIFY_THROWS_EXCEPTION(AppError, DocumentDb::open(path));
        QVERIFY(QFileInfo(path).isDir());
    }
};

HALVO_TEST(TestDocumentDb)
#include "tst_documentdb.moc"
