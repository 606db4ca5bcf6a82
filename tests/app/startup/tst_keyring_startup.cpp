// The whole start-up against a private session bus that this test starts: without a secret
// service, and with one that is registered but never answers, the app reaches the language
// screen, keeps secrets for this run only and says so once in the window. A silent service
// costs one bounded question, never a keyring job that would wait out its own limit.
#include "app/startup/Startup.h"
#include "core/json/Json.h"
#include "core/util/ServiceRegistry.h"
#include "platform/KeyringKeyProvider.h"
#include "store/KeyValueBoxes.h"
#include "store/SecureStore.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/kit/AppNotice.h"
#include "ui/login/LanguageInitV.h"
#include "ui/kit/PageStack.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

using namespace halvo;

namespace {
// Takes every call to the secret service's objects and never replies, like a keyring
// daemon whose loop is stuck.
class SilentSecretService final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.type() == QDBusMessage::MethodCallMessage) calls << message.member();
        return true;
    }
    QStringList calls;
};

const QString kFakeConnection = QStringLiteral("silentSecrets");
}  // namespace

class KeyringStartupTest : public QObject {
    Q_OBJECT
    test::TempDir m_home;
    QProcess m_bus;
    QString m_busAddress;

    // Runs the real start-up in a shown shell and checks that it reaches the language
    // screen, through "secure-storage", with secrets kept for this run only, told once in
    // the window.
    void startToLanguageScreen() {
        std::exception_ptr failure;
        ui::AppBootstrap shell(startup::initializeApplication, ui::createAppRoot,
                               [&failure](std::exception_ptr e) { failure = e; });
        bool secureStorage = false;
        connect(&shell, &ui::AppBootstrap::redrawn, this, [&shell, &secureStorage] {
            if (shell.stage() == QStringLiteral("secure-storage")) secureStorage = true;
        });
        shell.resize(1024, 720);
        WindowHost::setHost(&shell);
        const auto unhost = qScopeGuard([] { WindowHost::setHost(nullptr); });
        shell.show();
        LanguageInitV* screen = nullptr;
        const auto onScreen = [&shell, &screen] {
            screen = shell.findChild<LanguageInitV*>();
            return screen && screen->isVisible();
        };
        const QDeadlineTimer guard(std::chrono::minutes(2));  // against a hang, not a budget
        while (!onScreen() && !failure && !guard.hasExpired()) QTest::qWait(5);
        QVERIFY2(!failure, qPrintable(shell.stage()));
        QVERIFY(screen && secureStorage);

        const SecureStore* store = ServiceRegistry::find<SecureStore>();
        QVERIFY(store);
        QCOMPARE(store->mode(), SecureStore::Mode::MemoryOnly);
        // Told once, in the window, above the language screen.
        AppNoticeCard* notice = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((notice = AppNotice::current()) && notice->isVisible(), 2000);
        QVERIFY(notice->text().contains(QStringLiteral("keyring")));
        const QObjectList siblings = shell.children();
        QVERIFY(siblings.indexOf(notice) > siblings.indexOf(screen));
    }

private Q_SLOTS:
    void initTestCase() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) QSKIP("dbus-daemon is not installed (package dbus-daemon); scripts/setup.sh installs it");
        // A bus of our own: no service files, so nothing can be started by it.
        const QString config = m_home.file(QStringLiteral("bus.conf"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" +
            m_home.path().toUtf8() +
            "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        f.close();
        m_bus.start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted(5000));
        while (!m_bus.canReadLine() && m_bus.waitForReadyRead(5000)) {
        }
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        QVERIFY2(!m_busAddress.isEmpty(), "the private bus printed no address");
        // Before anything in this process asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());

        // The database and the secret store follow the home folder even in test mode.
        qputenv("HOME", m_home.path().toUtf8());
        KeyValueBoxes::setDirectory(m_home.file(QStringLiteral("boxes")));
        // Start-up steps that call the backend must reach nothing but this machine.
        KeyValueBoxes::open(KeyValueBoxes::kDev)
            ->put(QStringLiteral("state.server_url"), jsonText(QStringLiteral("http://127.0.0.1:9")));
    }

    void cleanup() {
        AppNotice::resetGuard();
        ServiceRegistry::reset();
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(kFakeConnection);
        KeyValueBoxes::closeAll();
        KeyValueBoxes::setDirectory({});
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }

    void noSecretServiceOnTheBus() {
        QVERIFY(!test::runSync(KeyringKeyProvider::secretServiceAnswers(std::chrono::seconds(1))));
        startToLanguageScreen();
    }

    void secretServiceThatNeverAnswers() {
        QDBusConnection fake = QDBusConnection::connectToBus(m_busAddress, kFakeConnection);
        QVERIFY(fake.isConnected());
        SilentSecretService service;
        QVERIFY(
            fake.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"), &service, QDBusConnection::SubPath));
        QVERIFY(fake.registerService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")));

        startToLanguageScreen();
        if (QTest::currentTestFailed()) return;
        // It was asked one question, and its silence was taken as no keyring: no keyring
        // job went to it.
        QCOMPARE(service.calls, QStringList{QStringLiteral("Get")});
        fake.unregisterObject(QStringLiteral("/org/freedesktop/secrets"), QDBusConnection::UnregisterTree);
        fake.unregisterService(QStringLiteral("org.freedesktop.secrets"));
    }
};
HALVO_TEST(KeyringStartupTest)

#include "tst_keyring_startup.moc"
