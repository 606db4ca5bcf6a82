// How long the UI thread is held by state writes while the database compacts: 20,000
// merged state writes (as the packet router makes them) against a database of about 10 MB,
// each timed on the calling thread, with the event loop turning between bursts. Reports the
// longest stall (a write call or a loop turn) against the 16 ms of one frame.
#include "core/json/Json.h"
#include "store/DocumentDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace halvo;

namespace {

// About 2 KB, like a module's state snapshot.
Json stateRecord(const std::string& mid, int variant) {
    Json s = Json::object();
    s["mid"] = mid;
    s["time"] = 1714557600 + variant;
    s["rssi"] = -61 - variant % 20;
    s["temp"] = 23.5;
    Json douts = Json::array();
    for (int i = 0; i < 16; ++i) douts.push_back((i + variant) % 2);
    s["douts"] = douts;
    Json sensors = Json::array();
    for (int i = 0; i < 12; ++i) {
        Json v = Json::object();
        v["id"] = i;
        v["v"] = 20.25 + i + variant % 7;
        v["u"] = "°C";
        sensors.push_back(v);
    }
    s["sensors"] = sensors;
    s["note"] = std::string(1200, 'x');
    return s;
}

Json collection(const std::string& mid, const char* t) {
    Json c = Json::object();
    c["mid"] = mid;
    c["t"] = t;
    Json list = Json::array();
    for (int i = 0; i < 8; ++i) {
        Json item = Json::object();
        item["id"] = i;
        item["n"] = "Output " + std::to_string(i) + " of the kitchen";
        item["s"] = i % 2;
        item["v"] = 21.5 + i;
        list.push_back(item);
    }
    c["items"] = std::move(list);
    return c;
}

std::vector<std::string> fill(DocumentDb& db, qint64 bytes) {
    static const char* types[] = {"douts", "dins", "sensors", "scenes", "groups", "scheds", "ifts", "acs"};
    std::vector<std::string> mids;
    while (QFileInfo(db.path()).size() < bytes) {
        const std::string mid = "VELTO-" + std::to_string(100000 + mids.size());
        const QString qmid = toQ(mid);
        db.setData(db::statesStore(), stateRecord(mid, 0), qmid);
        for (const char* t : types)
            db.setData(db::datasStore(), collection(mid, t), qmid + QLatin1Char('-') + QLatin1String(t));
        mids.push_back(mid);
    }
    db.compact();
    return mids;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // On the disk, not in memory: the syncs and the rewrite are the cost that matters.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_stall_XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("database.db"));
    auto db = DocumentDb::open(path);
    const std::vector<std::string> mids = fill(*db, 10 * 1024 * 1024);
    std::printf("database: %.1f MB, %lld records, %zu modules\n", QFileInfo(path).size() / 1048576.0,
                static_cast<long long>(db->recordCount()), mids.size());

    constexpr int kWrites = 20000;
    constexpr int kBurst = 20;  // writes per event-loop turn, like a burst of packets
    std::vector<double> writeMs;
    writeMs.reserve(kWrites);
    double longestTurn = 0;
    int compactions = 0;
    int done = 0;
    QElapsedTimer total;
    total.start();
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        QElapsedTimer turn;
        turn.start();
        for (int b = 0; b < kBurst && done < kWrites; ++b, ++done) {
            const std::string& mid = mids[static_cast<size_t>(done) % mids.size()];
            const Json s = stateRecord(mid, done);
            const qint64 linesBefore = db->lineCount();
            QElapsedTimer t;
            t.start();
            db->patchData(db::statesStore(), toQ(mid), s);
            writeMs.push_back(t.nsecsElapsed() / 1e6);
            if (db->lineCount() < linesBefore) ++compactions;  // a finished compaction was taken in
        }
        longestTurn = std::max(longestTurn, turn.nsecsElapsed() / 1e6);
        if (done >= kWrites) {
            tick.stop();
            QCoreApplication::quit();
        }
    });
    tick.start();
    QCoreApplication::exec();
    const double secs = total.nsecsElapsed() / 1e9;
    db->waitForCompaction();

    std::vector<double> sorted = writeMs;
    std::sort(sorted.begin(), sorted.end());
    const double longest = std::max(sorted.back(), longestTurn);
    std::printf("%d state writes in %.2f s with %d background compactions\n", kWrites, secs, compactions);
    std::printf("write call: median %.3f ms, p99 %.3f ms, longest %.3f ms; longest loop turn (%d writes) %.3f ms\n",
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), kBurst, longestTurn);
    std::printf("longest UI-thread stall %.2f ms (one frame: 16 ms) -> %s\n", longest,
                longest <= 16 ? "ok" : "TOO LONG");
    return 0;
}
