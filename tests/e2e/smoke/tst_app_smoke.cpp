// The application binary as a user runs it (the build's own optimised executable, unchanged)
// against halvo-sim: a generic plugin loaded through Qt's plugin path walks it through
// sign-in, a schedule and a rule whose names it types key by key while the simulator's
// modules report every 100 ms, three theme changes, four language changes with the settings
// page open, the drawer, settings and locations, log-out and the demo number, then quits.
// The process must live through all of it and end with exit code 0, and the module must
// hold both names exactly as typed. Both processes run in a network
// namespace of their own whose only interface is loopback, so the app's own service
// discovery reaches no real network.
#include "../SimProcess.h"
#include "core/json/Json.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace halvo;
using namespace halvo::test;

namespace {

// Moves this process (and the children it starts from now on) into a new network
// namespace and brings its loopback up; false when the system does not allow it.
bool isolateNetwork(QString* why) {
    if (unshare(CLONE_NEWNET) != 0) {
        *why = QStringLiteral("unshare(CLONE_NEWNET): ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq ifr{};
    std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &ifr) == 0 &&
                    (ifr.ifr_flags |= IFF_UP | IFF_RUNNING, ioctl(fd, SIOCSIFFLAGS, &ifr) == 0);
    if (!up) *why = QStringLiteral("loopback stays down: ") + QString::fromLocal8Bit(strerror(errno));
    if (fd >= 0) close(fd);
    return up;
}

// Every "n" (the name of a schedule or rule as a module keeps it) anywhere in doc.
void namesIn(const Json& doc, QStringList& out) {
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "n" && it.value().is_string())
                out << QString::fromStdString(it.value().get<std::string>());
            else
                namesIn(it.value(), out);
        }
    } else if (doc.is_array()) {
        for (const Json& item : doc) namesIn(item, out);
    }
}

QString tail(const QString& text, int lines) {
    const QStringList all = text.split(u'\n');
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(u'\n');
}

}  // namespace

class AppSmoke : public QObject {
    Q_OBJECT
    TempDir m_root;

private Q_SLOTS:
    void initTestCase() {
        QString why;
        if (!isolateNetwork(&why)) QSKIP(qPrintable(QStringLiteral("no network namespace: ") + why));
    }

    void userWalksThroughTheApp() {
        const QString home = m_root.file(QStringLiteral("home"));
        const QString boxes = QDir(home).filePath(QStringLiteral("Documents/HALVO"));
        QVERIFY(QDir().mkpath(boxes));
        const QString runtime = m_root.file(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        SimProcess sim;
        // Inputs and sensors change every 100 ms, so the pages under the name dialogs redraw
        // many times while a name is typed.
        QVERIFY2(sim.start({QStringLiteral("--modules"), QStringLiteral("2"), QStringLiteral("--gen0"),
                            QStringLiteral("1"), QStringLiteral("--tick"), QStringLiteral("100"),
                            QStringLiteral("--write-settings"), boxes}),
                 qPrintable(sim.error()));
        QString mid;
        for (const SimProcess::Module& m : sim.modules())
            if (m.generation == 1 && mid.isEmpty()) mid = m.mid;
        QVERIFY(!mid.isEmpty());
        // 40 characters each, one in Latin letters and one in Persian.
        const QString scheduleName = QStringLiteral("Evening lawn sprinklers, north side 2026");
        const QString ruleName = QStringLiteral("اگر در باز شد چراغ راهرو را روشن کن لطفا");
        QCOMPARE(scheduleName.size(), 40);
        QCOMPARE(ruleName.size(), 40);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), QDir(home).filePath(QStringLiteral(".cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // No session bus (so no keyring: secrets for this run only) and no system bus (so
        // no discovery daemon that would browse a real network for it).
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                   QStringLiteral("unix:path=") + m_root.file(QStringLiteral("no-bus")));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(HALVO_SMOKE_PLUGIN_DIR));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("halvosmoke"));
        env.insert(QStringLiteral("HALVO_SMOKE_CODE"), sim.smsCode());
        env.insert(QStringLiteral("HALVO_SMOKE_MODULE"), mid);
        env.insert(QStringLiteral("HALVO_SMOKE_SCHEDULE_NAME"), scheduleName);
        env.insert(QStringLiteral("HALVO_SMOKE_RULE_NAME"), ruleName);
        // Crashes and sanitizer errors end the run; leaks are not looked for here: at quit,
        // tasks still waiting (a discovery scan in flight) keep what they hold.
        QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        if (!asan.isEmpty()) asan += u':';
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + QStringLiteral("detect_leaks=0"));

        QProcess app;
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(HALVO_APP_BINARY), {});
        QVERIFY2(app.waitForStarted(30000), qPrintable(app.errorString()));
        // The event loop runs meanwhile, so both processes' output is read as it comes.
        QDeadlineTimer deadline(std::chrono::minutes(8));
        while (app.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(100);
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(10000);
        }
        const QString out = QString::fromLocal8Bit(app.readAll());
        const QString said = tail(out, 60);
        QVERIFY2(app.exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("the app crashed:\n") + said));
        QVERIFY2(app.exitCode() == 0, qPrintable(QStringLiteral("exit code %1:\n").arg(app.exitCode()) + said));
        QVERIFY2(out.contains(QLatin1String("smoke: done")), qPrintable(said));

        // What the module keeps: both names whole, not cut where a redraw took the keys.
        for (const auto& [collection, name] : {std::pair{"scheds", scheduleName}, std::pair{"ifts", ruleName}}) {
            const std::optional<Json> doc = sim.show(mid, QString::fromLatin1(collection));
            QVERIFY2(doc, collection);
            QStringList names;
            namesIn(*doc, names);
            QVERIFY2(names.contains(name), qPrintable(QString::fromLatin1(collection) + QStringLiteral(": ") +
                                                      names.join(QStringLiteral(" | "))));
        }
    }
};
HALVO_TEST(AppSmoke)

#include "tst_app_smoke.moc"
