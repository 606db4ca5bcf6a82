// Local database: open time against a plain read-and-parse of the same file, state write
// times, and the memory an open database takes against its file size.
//
//   bench_store_open            run everything and print a report
//   bench_store_open --peak F   (internal) open F and print the peak memory growth in bytes
#include "core/json/Json.h"
#include "store/DocumentDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace halvo;

namespace {

// Resident-set figures of this process from /proc, in bytes.
qint64 procStatus(const char* field) {
    // The answer is -1 both when the file cannot be opened and when no line carries the field.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The colon belongs to the key, so a field matches by its whole name and not as the start of a
    // longer one.
    const QByteArray key = QByteArray(field) + ':';
    // A line such as "VmRSS:   1234 kB" is cut to "1234 kB", its first word is 1234, and times
    // 1024 that gives 1263616 bytes.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Besides its five fixed keys an item gets `fields` numeric ones, mixing both number kinds: every
// third is a double (f3 is 3.75) and the others are integers (f4 is 4).
Json item(int i, int fields) {
    Json m = Json::object();
    m["id"] = i;
    m["n"] = "Output " + std::to_string(i) + " of the kitchen";
    m["s"] = i % 2;
    m["ic"] = 17 + i;
    m["v"] = 21.5 + i;
    for (int f = 0; f < fields; ++f) m["f" + std::to_string(f)] = f % 3 == 0 ? Json(f * 1.25) : Json(f);
    return m;
}

// With 6 extra fields each item has 11 keys, so the cost of a collection lies mostly in its nested
// items.
Json collection(const std::string& mid, const std::string& t, int items) {
    Json c = Json::object();
    c["mid"] = mid;
    c["t"] = t;
    c["uat"] = "2024-05-01T10:00:00.123Z";
    Json list = Json::array();
    for (int i = 0; i < items; ++i) list.push_back(item(i, 6));
    c["items"] = std::move(list);
    return c;
}

// About 2 KB, like a module's state snapshot.
Json stateRecord(const std::string& mid, int variant) {
    // `variant` changes the values but hardly the length, so repeated writes of one module differ
    // in content while their size stays comparable.
    Json s = Json::object();
    s["mid"] = mid;
    s["time"] = 1714557600 + variant;
    s["offline"] = false;
    s["rssi"] = -61;
    s["temp"] = 23.5;
    Json douts = Json::array();
    // The parity flips with each step of `variant`: 0 gives 0, 1, 0, 1 and 1 gives 1, 0, 1, 0, so
    // two successive variants differ in all 16 outputs.
    for (int i = 0; i < 16; ++i) douts.push_back((i + variant) % 2);
    s["douts"] = douts;
    Json sensors = Json::array();
    for (int i = 0; i < 12; ++i) {
        Json v = Json::object();
        v["id"] = i;
        // The offset repeats every 7 variants: for sensor 0, variant 8 gives 20.25 + 0 + 1 =
        // 21.25, the same as variant 1.
        v["v"] = 20.25 + i + variant % 7;
        v["u"] = "°C";
        v["uat"] = "2024-05-01T10:00:00Z";
        sensors.push_back(v);
    }
    s["sensors"] = sensors;
    Json net = Json::object();
    net["ssid"] = "Home network";
    net["ip"] = "192.168.1.23";
    net["gw"] = "192.168.1.1";
    net["mac"] = "AA:BB:CC:DD:EE:FF";
    s["net"] = net;
    s["fw"] = "3.12+04";
    s["uptime"] = 123456 + variant;
    // Filler that makes up about half of the record's size.
    s["note"] = std::string(1050, 'x');
    return s;
}

// A wide, flat record: 40 numbered keys, with every fourth a double (k4 is 2.0, k5 is 5), and the
// same ten-zone array stored under two keys.
Json configRecord(const std::string& mid) {
    Json c = Json::object();
    c["mid"] = mid;
    c["t"] = "config";
    c["_c"] = 12;
    c["name"] = "Module " + mid;
    for (int i = 0; i < 40; ++i) c["k" + std::to_string(i)] = i % 4 == 0 ? Json(i * 0.5) : Json(i);
    Json sss = Json::array();
    for (int i = 0; i < 10; ++i) {
        Json z = Json::object();
        z["rid"] = i + 1;
        z["t"] = 2;
        z["c"] = "A1B2C3D4E5F6" + std::to_string(i);
        z["n"] = "Zone " + std::to_string(i);
        sss.push_back(z);
    }
    c["sss"] = sss;
    c["rfs"] = sss;
    return c;
}

// 200 generation-1 modules: state, configuration, backend status and 8 collections each.
void writeRealistic(const QString& path) {
    // Each module makes 11 records under keys that start with its id, so the file ends up with
    // 2200 records, no key written twice.
    auto db = DocumentDb::open(path);
    static const char* types[] = {"douts", "dins", "sensors", "scenes", "groups", "scheds", "ifts", "acs"};
    for (int m = 0; m < 200; ++m) {
        const std::string mid = "VELTO-" + std::to_string(100000 + m);
        const QString qmid = toQ(mid);
        db->setData(db::statesStore(), stateRecord(mid, m), qmid);
        db->setData(db::datasStore(), configRecord(mid), qmid + QStringLiteral("-config"));
        Json b = Json::object();
        b["mid"] = mid;
        b["t"] = "bstat";
        b["online"] = true;
        b["_cnt"] = 42;
        b["observedAt"] = "2024-05-01T10:00:00.123456Z";
        db->setData(db::datasStore(), b, qmid + QStringLiteral("-bstat"));
        for (const char* t : types)
            db->setData(db::datasStore(), collection(mid, t, 8), qmid + QLatin1Char('-') + QLatin1String(t));
    }
    // Compacted here so that the timings which follow start from a compacted file.
    db->compact();
}

// The opposite shape to writeRealistic(): very many small records in one store, which brings out
// the cost per record instead of the cost per byte.
void writeManyRecords(const QString& path, int count) {
    auto db = DocumentDb::open(path);
    for (int i = 0; i < count; ++i) {
        Json v = Json::object();
        v["mid"] = "M" + std::to_string(i % 997);
        v["t"] = "douts";
        v["n"] = i;
        v["name"] = "Record number " + std::to_string(i);
        v["v"] = i * 0.5;
        v["flags"] = Json::array({1, 0, 1});
        // Zero-padded to seven digits, so 42 becomes k0000042 and all keys have the same length up
        // to 9999999.
        db->setData(QStringLiteral("datas"), v, QStringLiteral("k%1").arg(i, 7, 10, QLatin1Char('0')));
    }
    db->compact();
}

// The baseline: read the file and parse every line into a Json tree.
size_t readAndParse(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray all = f.readAll();
    size_t objects = 0;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        // A last line without a newline ends at the end of the data; `start` then passes the size
        // and the loop stops.
        if (end < 0) end = all.size();
        // Exceptions are switched off, so a malformed or empty line yields a discarded value,
        // which is no object and is simply not counted.
        const Json j = Json::parse(all.constData() + start, all.constData() + end, nullptr, false);
        if (j.is_object()) ++objects;
        start = end + 1;
    }
    return objects;
}

// Takes a copy because it sorts. For the 7 rounds used here it picks index 3, the fourth smallest;
// an even count gives the upper of the two middle values, and an empty list gives 0.
double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct OpenResult {
    double openMs;
    double baselineMs;
};

// Baseline and open alternate within each round, so a slow spell of the machine falls on both and
// distorts their ratio less.
OpenResult timeOpen(const QString& path, int rounds) {
    std::vector<double> open, base;
    readAndParse(path);  // warm the page cache for both
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        // Volatile makes the count an observable result, which keeps the parse from being
        // optimised away.
        volatile size_t n = readAndParse(path);
        (void)n;
        base.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        auto db = DocumentDb::open(path);
        // Taken while the handle is still alive, so letting go of the database at the end of the
        // round is not part of the figure.
        open.push_back(t.nsecsElapsed() / 1e6);
    }
    return {medianOf(open), medianOf(base)};
}

// Measures in a fresh process, because the high-water mark of this one already contains the memory
// of the earlier runs. Gives -1 when the child cannot be started or prints nothing.
qint64 peakGrowth(const QString& exe, const QString& path) {
    const QByteArray cmd = QFile::encodeName(exe) + " --peak '" + QFile::encodeName(path) + "'";
    FILE* p = ::popen(cmd.constData(), "r");
    if (!p) return -1;
    // Ample for the one line the child prints: a 64-bit number has at most 20 characters with its
    // sign.
    char buf[64] = {};
    const bool ok = std::fgets(buf, sizeof buf, p) != nullptr;
    ::pclose(p);
    return ok ? QByteArray(buf).trimmed().toLongLong() : -1;
}

// A ratio above 1 means that opening is slower than the plain parse: 30 ms against 20 ms prints
// 1.50.
void report(const char* name, const QString& path, const QString& exe) {
    const qint64 size = QFileInfo(path).size();
    const OpenResult r = timeOpen(path, 7);
    const qint64 peak = peakGrowth(exe, path);
    std::printf(
        "%-22s file %8.2f MB  open %8.2f ms  read+parse %8.2f ms  ratio %.2f  peak growth %7.2f MB (%.2f x file)\n",
        name, size / 1048576.0, r.openMs, r.baselineMs, r.openMs / r.baselineMs, peak / 1048576.0,
        double(peak) / double(size));
}

// Rewrites one record that writeRealistic() has already stored (its module 7), so the writes
// replace a value instead of adding keys. The merge pass continues on the file that the
// whole-record pass left behind.
void stateWrites(const QString& path) {
    auto db = DocumentDb::open(path);
    const QString key = QStringLiteral("VELTO-100007");
    std::printf("state record: %zu bytes\n", dumpJson(stateRecord("VELTO-100007", 0)).size());
    for (bool merge : {false, true}) {
        std::vector<double> each;
        QElapsedTimer total;
        total.start();
        int compactions = 0;
        qint64 lastLines = db->lineCount();
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            // Built before the timer starts, so the cost of making the record stays out of the
            // write time.
            const Json s = stateRecord("VELTO-100007", i);
            QElapsedTimer t;
            t.start();
            db->setData(db::statesStore(), s, key, merge);
            each.push_back(t.nsecsElapsed() / 1e3);
            // A drop in the line count after a write is what shows that a compaction has taken
            // place.
            if (db->lineCount() < lastLines) ++compactions;
            lastLines = db->lineCount();
        }
        // The total also covers building the records, so the sustained rate is lower than the
        // single write times alone would suggest.
        const double secs = total.nsecsElapsed() / 1e9;
        std::vector<double> sorted = each;
        std::sort(sorted.begin(), sorted.end());
        // With 20000 samples the median is index 10000 and p99 is index 19800. Samples are in
        // microseconds, hence the division of the maximum to get milliseconds.
        std::printf(
            "state write (%s): median %.1f us, p99 %.1f us, max %.1f ms; sustained %.0f writes/s over %d writes "
            "with %d compactions\n",
            merge ? "merge" : "whole", sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back() / 1e3,
            n / secs, n, compactions);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peak") {
        // Read after the application object exists, so its memory is not counted as growth.
        const qint64 before = procStatus("VmRSS");
        auto db = DocumentDb::open(QFile::decodeName(argv[2]));
        // VmHWM is the highest resident size so far, so it includes buffers that were used during
        // the open and freed again.
        const qint64 peak = procStatus("VmHWM");
        // peakGrowth() reads this first line of output as the result, so nothing may be printed
        // before it.
        std::printf("%lld\n", static_cast<long long>(peak - before));
        return 0;
    }
    // On the disk, not in memory: compaction's fsync is part of the cost.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_store_XXXXXX"));
    const QString exe = QCoreApplication::applicationFilePath();
    const QString realistic = dir.filePath(QStringLiteral("realistic.db"));
    const QString many = dir.filePath(QStringLiteral("many.db"));
    writeRealistic(realistic);
    writeManyRecords(many, 100000);
    report("200 modules", realistic, exe);
    report("100000 records", many, exe);
    // Runs last because it changes the realistic file, which the report above has to measure
    // first.
    stateWrites(realistic);
    return 0;
}
