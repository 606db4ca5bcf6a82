#pragma once
// What several benchmarks share: the resident set of this process, and a store filled the
// way the simulator's modules report themselves.
#include "core/module/StateM.h"
#include "simkit/SimModule.h"
#include "store/DataDao.h"
#include "store/IDb.h"
#include "store/StateDao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace halvo::bench {

// Megabytes resident, from /proc/self/status.
inline double rssMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The lowest, middle and highest of a run's figures.
struct Spread {
    double min = 0, median = 0, max = 0;
};
inline Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {};
    return {v.front(), v[v.size() / 2], v.back()};
}

// The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them: the
// machine may be shared, and figures only compare at a like load.
inline QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() < 3 ? QStringLiteral("?")
                            : QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2]);
}

// This environment for a client started by a start-up benchmark: drawn off screen, with its
// home, data, settings and cache in home, so a run neither reads nor changes the user's.
inline QProcessEnvironment isolatedEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    return env;
}

// Starts program and hands its standard output, all of it so far, to onOutput each time more
// comes, with the milliseconds since the start, until onOutput returns false, the process
// ends or waitMs pass without output; then waits for the process to end. p keeps the rest.
inline void readWhileRunning(QProcess& p, const QString& program, const QStringList& args,
                             const QProcessEnvironment& env, int waitMs,
                             const std::function<bool(const QByteArray&, double)>& onOutput) {
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    QByteArray out;
    while (p.waitForReadyRead(waitMs)) {
        out += p.readAllStandardOutput();
        if (!onOutput(out, double(t.nsecsElapsed()) / 1e6)) break;
    }
    p.waitForFinished(10000);
}

// Writes the documents and state of n current-generation simulated modules into the store.
inline void seedModules(const std::shared_ptr<IDb>& db, int n) {
    DataDao datas(db);
    StateDao states(db);
    for (int i = 1; i <= n; ++i) {
        test::SimModule::Options o;
        o.mid = QStringLiteral("SIM1-%1").arg(i, 4, 10, QLatin1Char('0'));
        o.name = QStringLiteral("Sim module %1").arg(i);
        test::SimModule m(o);
        const std::vector<Json> docs = m.documents();
        datas.upsertConfig(docs.front(), ConfigTransport::remote);
        for (size_t d = 1; d < docs.size(); ++d) datas.set(docs[d]);
        states.set(StateM::fromMap(m.stateMap()));
    }
}

}  // namespace halvo::bench
