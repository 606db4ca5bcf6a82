// A signed-in user's cold start, 200 cached modules, to the painted home screen.
//
// BM_SignedInColdStartHome200 times the client as a user starts it: the build's own `halvo`
// executable (which paints its first frame and loads the rest of the client from its module),
// from the spawn to the first frame that shows the home screen with the whole cached list and
// its first block (the client prints "home-shown" then when HALVO_PRINT_HOME_FRAME is set),
// alternating with a minimal Qt Widgets executable that shows an empty window
// (bench_empty_window: linked to Qt Widgets only, same compiler and build type). Reported:
// min/median/max of both, of the pairs' ratios, the resident set 2 s after the frame, and the
// machine's load. The signed-in user is restored as on a desktop: from the encrypted secret
// store, whose key is in a real keyring daemon (gnome-keyring, unlocked) on a private session
// bus that the benchmark starts. The profile (boxes, database, secret store) is written once
// by a child of this executable, through the client's own stores.
//
// BM_SignedInHomeInProcessTurns runs the same start inside this executable (which links the
// whole client, so it says nothing about loading) for what only the inside shows: the longest
// turns of the UI thread before the frame and in the 5 s after it, and when each phase of the
// start ended. Its secret store is kept in memory, written by a step put in right after it
// opens.
//
// Both run in a network namespace of their own with only the loopback interface (when this
// process may make one, as root can): the backend address points at a closed port on
// 127.0.0.1 and discovery finds no interface to ask on, so nothing leaves the machine.
#include "BenchKit.h"
#include "app/account/Auth.h"
#include "app/account/UserModel.h"
#include "app/startup/EarlyKey.h"
#include "app/startup/EarlyStore.h"
#include "app/startup/ProcessMemory.h"
#include "app/startup/Startup.h"
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "net/discovery/MDNS_Service.h"
#include "net/vm/ModuleListModel.h"
#include "platform/KeyringKeyProvider.h"
#include "store/DocumentDb.h"
#include "store/ISecretStore.h"
#include "store/KeyValueBoxes.h"
#include "store/SecureStore.h"
#include "ui/home/HomeView.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"
#include "ui/shell/FontWarmup.h"
#include "ui/shell/HalvoApplication.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <net/if.h>
#include <qcoro/qcorotask.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using halvo::bench::Spread;
using halvo::bench::spreadOf;

using namespace halvo;
using halvo::bench::rssMb;

constexpr int kModules = 200;
constexpr qint64 kTurnWindowMs = 5000;  // turns timed after the frame
constexpr qint64 kLongTurnNs = 16'000'000;

// Times every event the UI thread handles from the event loop (not the ones sent from inside
// another): one such handling is one turn here.
class TurnTimingApp final : public ui::HalvoApplication {
public:
    TurnTimingApp(int& argc, char** argv) : HalvoApplication(argc, argv) {
        m_since.start();
        // HALVO_BENCH_TURNS prints each turn over 16 ms, HALVO_BENCH_TURNS_OVER=MS each over MS.
        if (qEnvironmentVariableIsSet("HALVO_BENCH_TURNS")) m_printOverNs = kLongTurnNs;
        bool ok = false;
        const double ms = qEnvironmentVariable("HALVO_BENCH_TURNS_OVER").toDouble(&ok);
        if (ok) m_printOverNs = qint64(ms * 1e6);
    }
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth > 0) return HalvoApplication::notify(receiver, event);
        const qint64 start = m_since.nsecsElapsed();
        // Read now: the event may delete its receiver.
        const char* receiverClass = receiver->metaObject()->className();
        const int eventType = int(event->type());
        ++m_depth;
        const bool handled = HalvoApplication::notify(receiver, event);
        --m_depth;
        const qint64 took = m_since.nsecsElapsed() - start;
        if (!m_markNs || start < m_markNs + kTurnWindowMs * 1'000'000) {
            if (!m_markNs) {
                m_maxBefore = std::max(m_maxBefore, took);
            } else {
                m_maxAfter = std::max(m_maxAfter, took);
                if (took > kLongTurnNs) ++m_longAfter;
            }
            if (m_printOverNs >= 0 && took > m_printOverNs)
                std::fprintf(stderr, "turn %.1f ms at %.1f ms: event %d to %s\n", double(took) / 1e6,
                             double(start) / 1e6, eventType, receiverClass);
        }
        if (afterTurn) afterTurn(eventType);
        return handled;
    }
    qint64 elapsedMs() const { return m_since.elapsed(); }
    // Called when the UI thread has handled an event from the event loop, with its type.
    std::function<void(int)> afterTurn;
    void markPainted() { m_markNs = m_since.nsecsElapsed(); }
    double maxBeforeMs() const { return double(m_maxBefore) / 1e6; }
    double maxAfterMs() const { return double(m_maxAfter) / 1e6; }
    int longAfter() const { return m_longAfter; }

private:
    QElapsedTimer m_since;
    int m_depth = 0;
    qint64 m_printOverNs = -1;
    qint64 m_markNs = 0;
    qint64 m_maxBefore = 0, m_maxAfter = 0;
    int m_longAfter = 0;
};

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("HALVO"));
    QCoreApplication::setOrganizationName(QStringLiteral("HALVO"));
}

// Discovery on a network where nothing announces itself: browses find nothing, and the own
// multicast querier has no interface to send on.
class SilentBrowse final : public platform::ServiceBrowse {
public:
    void stop() override {}
};
class SilentBrowser final : public platform::ServiceBrowser {
public:
    std::unique_ptr<platform::ServiceBrowse> browse(const QString&) override {
        return std::make_unique<SilentBrowse>();
    }
};

void silenceDiscovery() {
    MDNS_Service::Environment discovery;
    discovery.serviceBrowser = [] { return std::make_unique<SilentBrowser>(); };
    discovery.bindSocket = [](const QHostAddress&, quint16, bool, bool, int) {
        return std::unique_ptr<mdns::DatagramSocket>();
    };
    discovery.interfaces = [](QAbstractSocket::NetworkLayerProtocol) {
        return QList<platform::NetworkInterfaceAddress>();
    };
    MDNS_Service::setEnvironment(discovery);
}

UserModel signedInUser() {
    UserModel user;
    user.uid = QStringLiteral("u-bench");
    user.token = QStringLiteral("bench-token");
    user.displayName = QStringLiteral("Bench");
    return user;
}

// --- the child processes ---------------------------------------------------------------------

// Writes what a signed-in user's earlier run left: the language chosen, the backend address,
// and the documents and state of the account's modules.
int seedMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    nameApplication();
    LogA::setPrintEnabled(false);
    KeyValueBoxes::defaultBox()->put(QStringLiteral("locale"), jsonText(QStringLiteral("en_US")));
    KeyValueBoxes::open(KeyValueBoxes::kDev)
        ->put(QStringLiteral("state.server_url"), jsonText(QString::fromLocal8Bit(argv[2])));
    KeyValueBoxes::flushAll();
    std::shared_ptr<DocumentDb> db = DocumentDb::open(DocumentDb::generatePath());
    bench::seedModules(db, kModules);
    db->sync();
    // With a keyring on the session bus: the signed-in user in the encrypted secret store, as
    // the sign-in left it.
    if (argc >= 4 && std::strcmp(argv[3], "--user") == 0) {
        SecureStore secrets(SecureStore::defaultPath(), std::make_shared<KeyringKeyProvider>());
        QCoro::waitFor(secrets.init());
        if (secrets.mode() != SecureStore::Mode::Persistent) {
            std::printf("no keyring\n");
            return 4;
        }
        secrets.write(Auth::kUserKey, signedInUser().toJson());
    }
    std::printf("seeded\n");
    std::fflush(stdout);
    return 0;
}

// The frame ends when the window has handled its update request (the whole tree painted and
// flushed), not at the next queued call: events already waiting in that turn of the event
// loop (work posted for after the frame) would count as part of it.
class FrameWatch final : public QObject {
public:
    // ready: whether the frame about to be painted is the one waited for.
    FrameWatch(TurnTimingApp& app, QWidget* window, std::function<bool(const QWidget*)> ready)
        : m_ready(std::move(ready)) {
        window->installEventFilter(this);
        app.afterTurn = [this](int eventType) { turnEnded(eventType); };
    }
    std::function<void()> done;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && done && m_ready(static_cast<QWidget*>(o))) m_painting = true;
        return QObject::eventFilter(o, e);
    }
    void turnEnded(int eventType) {
        if (m_painting && eventType == int(QEvent::UpdateRequest)) {
            m_painting = false;
            std::exchange(done, nullptr)();
        }
    }

private:
    std::function<bool(const QWidget*)> m_ready;
    bool m_painting = false;
};

QCoro::Task<> writeSignedInUser() {
    if (auto* secrets = ServiceRegistry::find<ISecretStore>()) secrets->write(Auth::kUserKey, signedInUser().toJson());
    co_return;
}

// The home screen counts as shown once a frame is about to be painted with the home page
// current, the whole module list built and the first block made.
bool homeReady(const QWidget* shell) {
    const auto* list = ServiceRegistry::find<ModuleListModel>();
    if (!list || list->modules()->size() < size_t(kModules)) return false;
    const auto* home = shell->findChild<HomeView*>();
    if (!home || !home->isVisible() || home->shownMids().isEmpty()) return false;
    const ModuleSectionV* first = home->block(home->shownMids().front());
    return first && first->isBuilt() && first->isVisible();
}

int homeMain(int argc, char** argv) {
    // As the client's main() does; HALVO_BENCH_ONE_HEAP keeps every thread on one heap, for
    // a comparison.
    startup::limitMallocArenas();
#if defined(__GLIBC__)
    if (qEnvironmentVariableIsSet("HALVO_BENCH_ONE_HEAP")) mallopt(M_ARENA_MAX, 1);
#endif
    TurnTimingApp app(argc, argv);
    nameApplication();
    startup::configureLogging();
    LogA::setPrintEnabled(false);
    silenceDiscovery();
    // The fonts are looked up, the keyring is asked and the database opens beside the window
    // as in the client's main(); HALVO_BENCH_COLD_FONTS leaves the fonts to the first text,
    // HALVO_BENCH_LATE_KEY asks the keyring in its stage and HALVO_BENCH_LATE_STORE opens the
    // database in its stage only, for comparisons.
    if (!qEnvironmentVariableIsSet("HALVO_BENCH_COLD_FONTS")) ui::warmFontsInBackground();
    std::shared_ptr<startup::EarlyKey> keys;
    if (!qEnvironmentVariableIsSet("HALVO_BENCH_LATE_KEY")) keys = startup::EarlyKey::start();
    std::shared_ptr<startup::EarlyStore> early;
    if (!qEnvironmentVariableIsSet("HALVO_BENCH_LATE_STORE")) early = startup::EarlyStore::start();
    std::vector<startup::StartupStep> steps = startup::startupSteps({}, early, keys);
    const auto opened = std::find_if(steps.begin(), steps.end(), [](const startup::StartupStep& s) {
        return s.what == QLatin1String("Opening the secret store");
    });
    if (opened == steps.end()) return 2;
    steps.insert(opened + 1, startup::StartupStep{opened->stage, QStringLiteral("Signed-in user (benchmark)"),
                                                  std::nullopt, writeSignedInUser});
    // Where the time goes, in ms from the making of the application object: the store open,
    // the stages ended, the root built, the first module list shown and the frame; with the
    // frame, the blocks made by then and the UI thread's processor time.
    auto phases = std::make_shared<QString>();
    const auto mark = [&app, phases](const char* name) {
        *phases += QStringLiteral(" %1 %2").arg(QLatin1String(name)).arg(app.elapsedMs());
    };
    for (startup::StartupStep& s : steps) {
        if (s.what != QLatin1String("Opening the local database")) continue;
        s.run = [run = s.run, mark]() -> QCoro::Task<> {
            co_await run();
            mark("db");
        };
    }
    steps.push_back(startup::StartupStep{steps.back().stage, QStringLiteral("End (benchmark)"), std::nullopt,
                                         [mark]() -> QCoro::Task<> {
                                             mark("stages");
                                             if (auto* list = ServiceRegistry::find<ModuleListModel>())
                                                 QObject::connect(list, &ModuleListModel::loadedChanged, list,
                                                                  [mark] { mark("list"); });
                                             co_return;
                                         }});
    auto routine = [steps](std::function<void(const QString&)> setStage) {
        return startup::runStartupSteps(steps, std::move(setStage));
    };
    const auto buildRoot = [mark] {
        QWidget* root = ui::createAppRoot();
        mark("root");
        return root;
    };
    ui::AppBootstrap shell(routine, buildRoot, [](std::exception_ptr error) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(errorText(error)));
        std::fflush(stderr);
        std::_Exit(3);
    });
    shell.setWindowTitle(QStringLiteral("HALVO"));
    shell.resize(1024, 720);
    QObject::connect(&shell, &ui::AppBootstrap::progressShown, &app, [mark] { mark("progress"); });
    FrameWatch watch(app, &shell, homeReady);
    watch.done = [&app, &shell, phases, mark] {
        app.markPainted();
        mark("painted");
        int built = 0;
        for (const ModuleSectionV* b : shell.findChildren<ModuleSectionV*>()) built += b->isBuilt() ? 1 : 0;
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        *phases += QStringLiteral(" (blocks made %1, UI thread CPU %2 ms, page faults %3)")
                       .arg(built)
                       .arg(double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, 0, 'f', 0)
                       .arg(usage.ru_minflt + usage.ru_majflt);
        std::printf("painted %lld\nphases%s\n", static_cast<long long>(app.elapsedMs()), qPrintable(*phases));
        std::fflush(stdout);
        // Instruction counts of the start alone (under a profiler) end here.
        if (qEnvironmentVariableIsSet("HALVO_BENCH_EXIT_AT_FRAME")) std::_Exit(0);
        QTimer::singleShot(0, &app, [] { startup::releaseFreeHeap(); });
        auto rss = std::make_shared<double>(0);
        QTimer::singleShot(2000, &app, [rss] { *rss = rssMb(); });
        QTimer::singleShot(kTurnWindowMs, &app, [&app, rss] {
            std::printf("turns %.1f %.1f %d\nrss_mb %.1f\n", app.maxBeforeMs(), app.maxAfterMs(), app.longAfter(),
                        *rss);
            std::fflush(stdout);
            std::_Exit(0);
        });
    };
    shell.show();
    return QApplication::exec();
}

// --- the parent ------------------------------------------------------------------------------

struct ChildRun {
    double ms = -1;  // spawn to the frame
    double rss = -1;
    double maxTurnBefore = -1, maxTurnAfter = -1;
    int longTurnsAfter = -1;
    QByteArray phases;
};

QByteArray valueAfter(const QByteArray& out, const char* key) {
    const qsizetype at = out.indexOf(key);
    if (at < 0) return {};
    const qsizetype from = at + qsizetype(std::strlen(key));
    const qsizetype end = out.indexOf('\n', from);
    return end < 0 ? QByteArray() : out.mid(from, end - from).trimmed();
}

ChildRun runChild(const QString& self, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ChildRun run;
    QByteArray out;
    bench::readWhileRunning(p, self, args, env, 30000, [&](const QByteArray& sofar, double ms) {
        out = sofar;
        if (run.ms < 0 && (out.contains("painted ") || out.contains("first-frame"))) run.ms = ms;
        return valueAfter(out, "rss_mb ").isEmpty();
    });
    out += p.readAllStandardOutput();
    run.rss = valueAfter(out, "rss_mb ").toDouble();
    run.phases = valueAfter(out, "phases ");
    if (const QList<QByteArray> turns = valueAfter(out, "turns ").split(' '); turns.size() == 3) {
        run.maxTurnBefore = turns[0].toDouble();
        run.maxTurnAfter = turns[1].toDouble();
        run.longTurnsAfter = turns[2].toInt();
    }
    return run;
}

// A port that was free a moment ago: the backend and its cloud socket are refused at once.
QString closedBackend() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    return backend;
}

// Writes the profile into env's home: boxes and database, and with user the signed-in user
// into the secret store (needs a keyring on env's session bus). Another build of this
// benchmark may write it (HALVO_BENCH_SEEDER), so two builds compare over the same documents.
bool seedProfile(const QProcessEnvironment& env, bool user, QString* why) {
    const QString seeder = qEnvironmentVariableIsSet("HALVO_BENCH_SEEDER") ? qEnvironmentVariable("HALVO_BENCH_SEEDER")
                                                                           : QCoreApplication::applicationFilePath();
    QStringList args{QStringLiteral("--child-seed"), closedBackend()};
    if (user) args << QStringLiteral("--user");
    QProcess seed;
    seed.setProcessEnvironment(env);
    seed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    seed.start(seeder, args);
    const bool finished = seed.waitForFinished(120000);
    const QByteArray out = seed.readAllStandardOutput();
    if (finished && out.contains("seeded")) return true;
    *why = out.contains("no keyring") ? QStringLiteral("the keyring did not take the secret store's key")
                                      : QStringLiteral("seeding failed");
    return false;
}

// Only the loopback interface from here on, for this process and what it starts: nothing
// that the client asks for (backend, discovery) can reach another host. Needs the right to
// make a network namespace (root).
bool isolateNetwork() {
    if (unshare(CLONE_NEWNET) != 0) return false;
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
    ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    ::close(fd);
    return up;
}
bool g_isolated = false;

// A private session bus with an unlocked keyring daemon on it, as a desktop session has,
// for the processes started with the environment it fills in.
class KeyringSession {
public:
    ~KeyringSession() {
        for (QProcess* p : {&m_keyring, &m_bus}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }

    bool start(const QString& dir, QProcessEnvironment& env, QString* why) {
        const QString bus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (bus.isEmpty() || keyring.isEmpty()) {
            *why = QStringLiteral("needs dbus-daemon and gnome-keyring (scripts/setup.sh bench installs them)");
            return false;
        }
        // No service files: nothing is started on the bus but what this starts.
        const QString config = QDir(dir).filePath(QStringLiteral("bus.conf"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly)) return fail(why, QStringLiteral("cannot write the bus configuration"));
        f.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig><type>session</type><listen>unix:dir=" +
                QFile::encodeName(dir) +
                "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        f.close();
        m_bus.start(bus, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
        if (!m_bus.waitForStarted(5000)) return fail(why, QStringLiteral("the session bus did not start"));
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(5000)) {
        }
        const QString address = QString::fromUtf8(m_bus.readLine()).trimmed();
        if (address.isEmpty()) return fail(why, QStringLiteral("the session bus printed no address"));
        const QString runtime = QDir(dir).filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

        // The login keyring, made on first use and unlocked with the password on its input.
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(keyring, {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                                  QStringLiteral("--unlock")});
        if (!m_keyring.waitForStarted(5000)) return fail(why, QStringLiteral("the keyring daemon did not start"));
        m_keyring.write("bench-keyring");
        m_keyring.waitForBytesWritten(5000);  // no event loop runs here to send it
        m_keyring.closeWriteChannel();
        const QString probe = QStringLiteral("keyring-probe");
        bool up = false;
        {
            QDBusConnection c = QDBusConnection::connectToBus(address, probe);
            QElapsedTimer waited;
            waited.start();
            while (c.isConnected() && !waited.hasExpired(10000) &&
                   !(up = c.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))))
                QThread::msleep(20);
        }
        QDBusConnection::disconnectFromBus(probe);
        return up || fail(why, QStringLiteral("the keyring daemon did not come onto the bus"));
    }

private:
    static bool fail(QString* why, const QString& text) {
        *why = text;
        return false;
    }
    QProcess m_bus, m_keyring;
};

double rssMbOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The client's executable from the spawn to its "home-shown" line; its resident set 2 s
// later, then it is ended.
ChildRun runClient(const QString& program, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setProcessEnvironment(env);
    ChildRun run;
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray out;
    while (run.ms < 0 && p.waitForReadyRead(30000)) {
        out += p.readAllStandardOutput();
        if (out.contains("home-shown")) run.ms = double(t.nsecsElapsed()) / 1e6;
    }
    if (run.ms >= 0) {
        QThread::msleep(2000);
        run.rss = rssMbOf(p.processId());
    }
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return run;
}

void BM_SignedInColdStartHome200(benchmark::State& state) {
    if (!g_isolated) {
        state.SkipWithError("needs a network namespace of its own (run as root): the client would ask the network");
        return;
    }
    QTemporaryDir home;
    QProcessEnvironment env = bench::isolatedEnvironment(home);
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    KeyringSession keyring;
    QString why;
    if (!keyring.start(home.path(), env, &why) || !seedProfile(env, true, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    env.insert(QStringLiteral("HALVO_PRINT_HOME_FRAME"), QStringLiteral("1"));
    // HALVO_BENCH_CLIENT: another build's executable (with its modules beside it), to compare
    // two builds over the same profile and keyring.
    const QString client = qEnvironmentVariableIsSet("HALVO_BENCH_CLIENT") ? qEnvironmentVariable("HALVO_BENCH_CLIENT")
                                                                          : QStringLiteral(HALVO_BINARY);
    const QString minimal = QStringLiteral(HALVO_EMPTY_WINDOW_BINARY);
    const QString loadBefore = bench::loadAverage();
    // One unmeasured run of each warms the file cache.
    (void)runChild(minimal, {QStringLiteral("--stay")}, env);
    (void)runClient(client, env);
    std::vector<double> homeMs, emptyMs, ratio, rss, emptyRss;
    for (auto _ : state) {
        const ChildRun e = runChild(minimal, {QStringLiteral("--stay")}, env);
        const ChildRun h = runClient(client, env);
        if (e.ms < 0 || h.ms < 0) {
            state.SkipWithError("a process showed no frame");
            return;
        }
        state.SetIterationTime(h.ms / 1000.0);
        homeMs.push_back(h.ms);
        emptyMs.push_back(e.ms);
        ratio.push_back(h.ms / e.ms);
        rss.push_back(h.rss);
        emptyRss.push_back(e.rss);
    }
    const Spread h = spreadOf(homeMs), e = spreadOf(emptyMs), r = spreadOf(ratio), m = spreadOf(rss),
                 em = spreadOf(emptyRss);
    state.counters["home_ms"] = h.median;
    state.counters["empty_window_ms"] = e.median;
    state.counters["ratio_to_empty"] = r.median;
    state.counters["idle_rss_mb"] = m.median;
    std::printf(
        "signed-in cold start of the client's executable (keyring), %d cached modules, painted home (min/median/max "
        "of %zu pairs): %.0f/%.0f/%.0f ms; minimal Qt Widgets window %.0f/%.0f/%.0f ms; ratio %.2f/%.2f/%.2fx "
        "(goal <= 2.0x); load %s -> %s\n",
        kModules, homeMs.size(), h.min, h.median, h.max, e.min, e.median, e.max, r.min, r.median, r.max,
        qPrintable(loadBefore), qPrintable(bench::loadAverage()));
    std::printf("  idle memory 2 s after the frame: %.1f/%.1f/%.1f MB (goal <= 55 MB); minimal window %.1f MB\n",
                m.min, m.median, m.max, em.median);
}
BENCHMARK(BM_SignedInColdStartHome200)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

void BM_SignedInHomeInProcessTurns(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir home;
    QProcessEnvironment env = bench::isolatedEnvironment(home);
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));  // no keyring: secrets in memory
    QString why;
    if (!seedProfile(env, false, &why)) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    (void)runChild(self, {QStringLiteral("--child-home")}, env);  // warms the file cache
    std::vector<double> before, after, longAfter;
    QByteArray phases;
    for (auto _ : state) {
        const ChildRun h = runChild(self, {QStringLiteral("--child-home")}, env);
        if (h.ms < 0 || h.longTurnsAfter < 0) {
            state.SkipWithError("the home showed no frame");
            return;
        }
        state.SetIterationTime(h.ms / 1000.0);
        before.push_back(h.maxTurnBefore);
        after.push_back(h.maxTurnAfter);
        longAfter.push_back(h.longTurnsAfter);
        phases = h.phases;
    }
    const Spread b = spreadOf(before), a = spreadOf(after), l = spreadOf(longAfter);
    state.counters["long_turns_after"] = l.max;
    std::printf(
        "signed-in home inside one process (min/median/max of %zu runs; load %s): longest UI turn before the frame "
        "%.1f/%.1f/%.1f ms, in the 5 s after it %.1f/%.1f/%.1f ms; turns over 16 ms then %.0f/%.0f/%.0f (goal 0)\n",
        before.size(), qPrintable(bench::loadAverage()), b.min, b.median, b.max, a.min, a.median, a.max, l.min,
        l.median, l.max);
    std::printf("  inside the last home process, ms from its application object: %s\n", phases.constData());
}
BENCHMARK(BM_SignedInHomeInProcessTurns)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--child-seed") == 0 && argc >= 3) return seedMain(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--child-home") == 0) return homeMain(argc, argv);
    g_isolated = isolateNetwork();  // before any thread: the namespace is the calling thread's
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
