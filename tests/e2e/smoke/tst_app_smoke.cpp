// The application binary as a user runs it (the build's own optimised executable, unchanged)
// against halvo-sim: a generic plugin loaded through Qt's plugin path walks it through
// sign-in, three theme changes, four language changes with the settings page open, the
// drawer, settings and locations, log-out and the demo number, then quits. The process must
// live through all of it and end with exit code 0. Both processes run in a network
// namespace of their own whose only interface is loopback, so the app's own service
// discovery reaches no real network.
#include "../SimProcess.h"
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
        QVERIFY2(sim.start({QStringLiteral("--modules"), QStringLiteral("2"), QStringLiteral("--gen0"),
                            QStringLiteral("1"), QStringLiteral("--tick"), QStringLiteral("0"),
                            QStringLiteral("--write-settings"), boxes}),
                 qPrintable(sim.error()));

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
    }
};
HALVO_TEST(AppSmoke)

#include "tst_app_smoke.moc"
