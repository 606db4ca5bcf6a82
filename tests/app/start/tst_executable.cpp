// The shipped executable in its own process: it links none of the client's libraries, shows
// its first frame, then loads the client module, whose start-up shell completes the progress
// view in the same window; without the module it says why it cannot start.
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace halvo;

namespace {
// The executable of this build tree; empty when it has not been built.
QString clientExecutable() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/halvo");
    return QFile::exists(path) ? path : QString();
}

QProcessEnvironment isolatedRun(const test::TempDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    env.insert(QStringLiteral("HALVO_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));  // no keyring
    // It ends in the middle of its start-up stages, whose suspended work is never freed.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:intercept_tls_get_addr=0"));
    return env;
}
}  // namespace

class ExecutableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linksNoneOfTheClientsLibraries() {
        const QString exe = clientExecutable();
        if (exe.isEmpty()) QSKIP("the halvo executable is not built in this tree");
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        if (readelf.isEmpty()) QSKIP("readelf is not installed");
        QProcess p;
        p.start(readelf, {QStringLiteral("-d"), exe});
        QVERIFY(p.waitForFinished(30000));
        QByteArrayList needed;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.contains("(NEEDED)")) needed << line;
        QVERIFY(!needed.isEmpty());
        QVERIFY(needed.join().contains("libQt6Widgets"));
        for (const char* library :
             {"Qt6Network", "Qt6DBus", "Qt6WebSockets", "keychain", "libicu", "libcrypto", "avahi", "QCoro"})
            QVERIFY2(!needed.join().contains(library), library);
    }

    // Loading the client is mostly binding its relocations: a symbol of its own that it
    // exported would be looked up through every library loaded before it. Only the entry
    // points are exported, here and in the keyring module the executable loads first.
    void modulesExportOnlyTheirEntryPoints_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArrayList>("entries");
        QTest::newRow("client") << QStringLiteral("libhalvo_client.so")
                                << QByteArrayList{"halvo_client_start", "halvo_client_finish", "halvo_client_uncaught"};
        QTest::newRow("keyring") << QStringLiteral("libhalvo_keyring.so")
                                 << QByteArrayList{"halvo_keyring_begin", "halvo_keyring_take", "halvo_keyring_end"};
    }
    void modulesExportOnlyTheirEntryPoints() {
        QFETCH(QString, module);
        QFETCH(QByteArrayList, entries);
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/halvo/") + module;
        if (!QFile::exists(path)) QSKIP("the module is not built in this tree");
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        if (readelf.isEmpty()) QSKIP("readelf is not installed");
        QProcess p;
        p.start(readelf, {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), path});
        QVERIFY(p.waitForFinished(30000));
        QByteArrayList defined;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QByteArrayList f = line.simplified().split(' ');
            // Num: Value Size Type Bind Vis Ndx Name
            if (f.size() >= 8 && f[6] != "UND" && (f[3] == "FUNC" || f[3] == "OBJECT")) defined << f[7];
        }
        for (const QByteArray& name : entries) QVERIFY2(defined.contains(name), name.constData());
        for (const QByteArray& name : defined)
            QVERIFY2(!name.startsWith("_ZN5halvo") && !name.startsWith("_ZTVN5halvo"), name.constData());
    }

    void firstFrameThenTheClientsShell() {
        const QString exe = clientExecutable();
        if (exe.isEmpty()) QSKIP("the halvo executable is not built in this tree");
        test::TempDir home;
        QProcess p;
        p.setProcessEnvironment(isolatedRun(home));
        p.start(exe, {});
        QVERIFY(p.waitForFinished(120000));
        const QByteArray out = p.readAllStandardOutput();
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
        const qsizetype first = out.indexOf("first-frame"), shell = out.indexOf("progress-shown");
        QVERIFY2(first >= 0 && shell > first, out.constData());
    }

    void withoutTheModuleItSaysWhy() {
        const QString exe = clientExecutable();
        if (exe.isEmpty()) QSKIP("the halvo executable is not built in this tree");
        test::TempDir home;
        const QString alone = home.file(QStringLiteral("halvo"));
        QVERIFY(QFile::copy(exe, alone));
        QProcess p;
        p.setProcessEnvironment(isolatedRun(home));
        p.start(alone, {});
        QVERIFY(p.waitForStarted(30000));
        QByteArray err;
        QTRY_VERIFY_WITH_TIMEOUT((err += p.readAllStandardError()).contains("could not start"), 60000);
        QVERIFY(err.contains("halvo_client"));
        // The window stays open with the reason until it is closed.
        QCOMPARE(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished(10000);
    }
};
HALVO_TEST(ExecutableTest)

#include "tst_executable.moc"
