// The whole start-up against a private session bus that this test starts: without a secret
// service, and with one that is registered but never answers, the app reaches the language
// screen, keeps secrets for this run only and says so once in the window. A silent service
// costs one bounded question, never a keyring job that would wait out its own limit.
//
// The key read straight from a secret service on that bus (a fake that does its side of the
// key exchange and encrypts as a keyring daemon does), and every answer it does not take as
// the plain case handed to the keychain read instead.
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

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>
#include <memory>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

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

// What the fake secret service gets wrong, one thing per case.
enum class SecretFault {
    None,
    NoItem,
    Locked,
    LockedBeside,
    Several,
    OpenError,
    SearchError,
    SecretsError,
    SessionKeyShape,
    WeakServiceKey,
    SearchShape,
    SecretsShape,
    OtherSession,
    BadPadding,
    ShortIv,
    NotBase64,
};

// A secret as the service sends it: (session, parameters, value, content type).
struct WireSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
using WireSecrets = QMap<QDBusObjectPath, WireSecret>;

QDBusArgument& operator<<(QDBusArgument& arg, const WireSecret& s) {
    arg.beginStructure();
    arg << s.session << s.parameters << s.value << s.contentType;
    arg.endStructure();
    return arg;
}
const QDBusArgument& operator>>(const QDBusArgument& arg, WireSecret& s) {
    arg.beginStructure();
    arg >> s.session >> s.parameters >> s.value >> s.contentType;
    arg.endStructure();
    return arg;
}

// The service's side of the session: its own Diffie-Hellman half over the same group, and the
// AES key both sides derive. Written with another library than the client's, so the two
// check each other.
struct ServiceSession {
    QByteArray publicKey;
    QByteArray aesKey;

    // False when the client's public key is not a number of the group.
    bool open(const QByteArray& clientKey, bool weakKey) {
        const auto bn = [](BIGNUM* b) { return std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>(b, &BN_clear_free); };
        auto prime = bn(BN_get_rfc2409_prime_1024(nullptr));
        auto own = bn(BN_new());
        auto mine = bn(BN_new());
        auto two = bn(BN_new());
        auto peer = bn(BN_bin2bn(reinterpret_cast<const unsigned char*>(clientKey.constData()), int(clientKey.size()),
                                 nullptr));
        auto shared = bn(BN_new());
        std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), &BN_CTX_free);
        if (!BN_rand_range(own.get(), prime.get()) || !BN_set_word(two.get(), 2) ||
            !BN_mod_exp(mine.get(), two.get(), own.get(), prime.get(), ctx.get()) ||
            !BN_mod_exp(shared.get(), peer.get(), own.get(), prime.get(), ctx.get()))
            return false;
        // A public key of 1 makes the shared secret 1, known to anyone on the bus.
        if (weakKey && (!BN_one(mine.get()) || !BN_one(shared.get()))) return false;
        publicKey.resize(BN_num_bytes(mine.get()));
        BN_bn2bin(mine.get(), reinterpret_cast<unsigned char*>(publicKey.data()));
        QByteArray secret(128, '\0');
        BN_bn2binpad(shared.get(), reinterpret_cast<unsigned char*>(secret.data()), 128);
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> kdf(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                         &EVP_PKEY_CTX_free);
        aesKey.resize(16);
        size_t length = 16;
        return EVP_PKEY_derive_init(kdf.get()) > 0 && EVP_PKEY_CTX_set_hkdf_md(kdf.get(), EVP_sha256()) > 0 &&
               EVP_PKEY_CTX_set1_hkdf_key(kdf.get(), reinterpret_cast<const unsigned char*>(secret.constData()),
                                          int(secret.size())) > 0 &&
               EVP_PKEY_derive(kdf.get(), reinterpret_cast<unsigned char*>(aesKey.data()), &length) > 0;
    }

    // AES-128-CBC; with padding off, text must already fill whole blocks.
    QByteArray encrypt(const QByteArray& text, const QByteArray& iv, bool pad) const {
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> c(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
        QByteArray out(text.size() + 16, '\0');
        int n = 0, last = 0;
        const auto* k = reinterpret_cast<const unsigned char*>(aesKey.constData());
        const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
        auto* o = reinterpret_cast<unsigned char*>(out.data());
        if (EVP_EncryptInit_ex(c.get(), EVP_aes_128_cbc(), nullptr, k, v) <= 0) return {};
        EVP_CIPHER_CTX_set_padding(c.get(), pad ? 1 : 0);
        if (EVP_EncryptUpdate(c.get(), o, &n, reinterpret_cast<const unsigned char*>(text.constData()),
                              int(text.size())) <= 0 ||
            EVP_EncryptFinal_ex(c.get(), o + n, &last) <= 0)
            return {};
        out.resize(n + last);
        return out;
    }
};

// A keyring daemon with one item of ours, stored as QtKeychain stores binary data, that gets
// one answer wrong as the case says.
class FakeSecretService final : public QDBusVirtualObject {
public:
    QByteArray key;
    SecretFault fault = SecretFault::None;
    QStringList calls;
    QMap<QString, QString> searchedFor;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) return false;
        calls << message.member();
        const QDBusMessage reply = answer(message);
        if (reply.type() != QDBusMessage::InvalidMessage) connection.send(reply);
        return true;
    }

private:
    QDBusMessage answer(const QDBusMessage& m) {
        const auto error = [&m] {
            return m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"), QStringLiteral("broken"));
        };
        const QString member = m.member();
        if (member == QLatin1String("OpenSession")) {
            if (fault == SecretFault::OpenError) return error();
            const QByteArray clientKey = m.arguments().value(1).value<QDBusVariant>().variant().toByteArray();
            if (m.arguments().value(0).toString() != QLatin1String("dh-ietf1024-sha256-aes128-cbc-pkcs7") ||
                !m_session.open(clientKey, fault == SecretFault::WeakServiceKey))
                return error();
            const QVariant output = fault == SecretFault::SessionKeyShape ? QVariant(QStringLiteral("plain"))
                                                                          : QVariant(m_session.publicKey);
            return m.createReply({QVariant::fromValue(QDBusVariant(output)), QVariant::fromValue(kSession)});
        }
        if (member == QLatin1String("SearchItems")) {
            searchedFor = qdbus_cast<QMap<QString, QString>>(m.arguments().value(0));
            if (fault == SecretFault::SearchError) return error();
            if (fault == SecretFault::SearchShape) return m.createReply(QStringLiteral("not paths"));
            QList<QDBusObjectPath> unlocked{kItem}, locked;
            if (fault == SecretFault::NoItem) unlocked.clear();
            if (fault == SecretFault::Locked) std::swap(unlocked, locked);
            if (fault == SecretFault::LockedBeside) locked << QDBusObjectPath(QStringLiteral("/i/2"));
            if (fault == SecretFault::Several) unlocked << QDBusObjectPath(QStringLiteral("/i/2"));
            return m.createReply({QVariant::fromValue(unlocked), QVariant::fromValue(locked)});
        }
        if (member == QLatin1String("GetSecrets")) {
            if (fault == SecretFault::SecretsError) return error();
            if (fault == SecretFault::SecretsShape) return m.createReply(QVariant::fromValue(QList<QDBusObjectPath>{kItem}));
            QByteArray iv(16, '\0');
            for (int i = 0; i < iv.size(); ++i) iv[i] = char(0x31 * i + 7);
            WireSecret secret{fault == SecretFault::OtherSession ? QDBusObjectPath(QStringLiteral("/s/other")) : kSession,
                              iv, {}, QStringLiteral("text/plain")};
            if (fault == SecretFault::BadPadding) {
                // Two whole blocks whose last byte claims more padding than a block holds.
                QByteArray text = key.toBase64();
                text.append(16 - text.size() % 16, '\x11');
                secret.value = m_session.encrypt(text, iv, false);
            } else {
                const QByteArray text = fault == SecretFault::NotBase64 ? QByteArray("not base64 at all!") : key.toBase64();
                secret.value = m_session.encrypt(text, iv, true);
            }
            if (fault == SecretFault::ShortIv) secret.parameters.truncate(8);
            return m.createReply(QVariant::fromValue(WireSecrets{{kItem, secret}}));
        }
        if (member == QLatin1String("Close")) return m.createReply();
        return error();
    }

    const QDBusObjectPath kSession{QStringLiteral("/org/freedesktop/secrets/session/s1")};
    const QDBusObjectPath kItem{QStringLiteral("/org/freedesktop/secrets/collection/login/1")};
    ServiceSession m_session;
};

const QString kFakeConnection = QStringLiteral("fakeSecrets");

// Stands in for the keychain job and counts how often it ran.
QCoro::Task<ISecretKeyProvider::Result> keychainStandIn(std::shared_ptr<int> runs) {
    ++*runs;
    co_return ISecretKeyProvider::Result{ISecretKeyProvider::Status::Ok, QByteArray("from the keychain")};
}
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

    // Puts service on the private bus as the secret service, until the returned guard goes.
    auto serve(QDBusVirtualObject* service) {
        QDBusConnection fake = QDBusConnection::connectToBus(m_busAddress, kFakeConnection);
        const QString path = QStringLiteral("/org/freedesktop/secrets");
        const bool served = fake.isConnected() &&
                            fake.registerVirtualObject(path, service, QDBusConnection::SubPath) &&
                            fake.registerService(QStringLiteral("org.freedesktop.secrets"));
        [&] { QVERIFY(served); }();
        return qScopeGuard([fake, path]() mutable {
            fake.unregisterObject(path, QDBusConnection::UnregisterTree);
            fake.unregisterService(QStringLiteral("org.freedesktop.secrets"));
        });
    }

    // The provider as the early read makes it, with the keychain job replaced by a stand-in
    // that counts its runs; warnings are collected.
    struct Reader {
        std::shared_ptr<int> keychainRuns = std::make_shared<int>(0);
        std::shared_ptr<QStringList> warnings = std::make_shared<QStringList>();
        KeyringKeyProvider provider;
        explicit Reader(std::chrono::milliseconds limit = std::chrono::seconds(2))
            : provider([w = warnings](const QString& message, const QString&) { w->append(message); },
                       QStringLiteral("HALVO Desktop"), QStringLiteral("secret-store-key"), limit,
                       std::chrono::seconds(3), [runs = keychainRuns] { return keychainStandIn(runs); }) {}
    };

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

        qDBusRegisterMetaType<WireSecret>();
        qDBusRegisterMetaType<WireSecrets>();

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
        SilentSecretService service;
        const auto unserve = serve(&service);
        if (QTest::currentTestFailed()) return;
        QVERIFY(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")));

        startToLanguageScreen();
        if (QTest::currentTestFailed()) return;
        // It was asked one question (opening a session), and its silence was taken as no
        // keyring: no keyring job went to it.
        QCOMPARE(service.calls, QStringList{QStringLiteral("OpenSession")});
    }

    void silentServiceEndsTheReadWithinItsLimit() {
        SilentSecretService service;
        const auto unserve = serve(&service);
        if (QTest::currentTestFailed()) return;
        Reader reader(std::chrono::milliseconds(300));
        QElapsedTimer took;
        took.start();
        const ISecretKeyProvider::Result result = test::runSync(reader.provider.readKey());
        QCOMPARE(result.status, ISecretKeyProvider::Status::Unavailable);
        QVERIFY2(took.elapsed() < 1500, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(*reader.keychainRuns, 0);
        QCOMPARE(*reader.warnings, QStringList{QStringLiteral("No secret service answers on the session bus")});
        // Taken as no keyring for the provider's life: a second read asks nothing.
        QCOMPARE(test::runSync(reader.provider.readKey()).status, ISecretKeyProvider::Status::Unavailable);
        QCOMPARE(service.calls, QStringList{QStringLiteral("OpenSession")});
    }

    void keyReadStraightFromTheService() {
        FakeSecretService service;
        for (int i = 0; i < 32; ++i) service.key.append(char(i * 37 + 200));
        const auto unserve = serve(&service);
        if (QTest::currentTestFailed()) return;
        Reader reader;
        // Twice: each read opens a session of its own with a fresh key exchange.
        for (int round = 0; round < 2; ++round) {
            const ISecretKeyProvider::Result result = test::runSync(reader.provider.readKey());
            QCOMPARE(result.status, ISecretKeyProvider::Status::Ok);
            QCOMPARE(result.key, service.key);
        }
        QCOMPARE(*reader.keychainRuns, 0);
        QVERIFY(reader.warnings->isEmpty());
        // QtKeychain's attributes for binary data, as a keyring daemon holds them.
        const QMap<QString, QString> attributes{{QStringLiteral("server"), QStringLiteral("HALVO Desktop")},
                                                {QStringLiteral("user"), QStringLiteral("secret-store-key")},
                                                {QStringLiteral("type"), QStringLiteral("base64")},
                                                {QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain")}};
        QCOMPARE(service.searchedFor, attributes);
        const QStringList oneRead{QStringLiteral("OpenSession"), QStringLiteral("SearchItems"),
                                  QStringLiteral("GetSecrets"), QStringLiteral("Close")};
        QTRY_COMPARE(service.calls, oneRead + oneRead);
    }

    void answersOtherThanThePlainCaseGoToTheKeychain_data() {
        QTest::addColumn<SecretFault>("fault");
        QTest::newRow("no item") << SecretFault::NoItem;
        QTest::newRow("locked item") << SecretFault::Locked;
        QTest::newRow("locked item beside") << SecretFault::LockedBeside;
        QTest::newRow("several items") << SecretFault::Several;
        QTest::newRow("error opening") << SecretFault::OpenError;
        QTest::newRow("error searching") << SecretFault::SearchError;
        QTest::newRow("error getting") << SecretFault::SecretsError;
        QTest::newRow("session key not bytes") << SecretFault::SessionKeyShape;
        QTest::newRow("session key of 1") << SecretFault::WeakServiceKey;
        QTest::newRow("search reply shape") << SecretFault::SearchShape;
        QTest::newRow("secrets reply shape") << SecretFault::SecretsShape;
        QTest::newRow("secret of another session") << SecretFault::OtherSession;
        QTest::newRow("bad padding") << SecretFault::BadPadding;
        QTest::newRow("short iv") << SecretFault::ShortIv;
        QTest::newRow("not base64") << SecretFault::NotBase64;
    }

    void answersOtherThanThePlainCaseGoToTheKeychain() {
        QFETCH(SecretFault, fault);
        FakeSecretService service;
        service.key = QByteArray(32, 'k');
        service.fault = fault;
        const auto unserve = serve(&service);
        if (QTest::currentTestFailed()) return;
        Reader reader;
        const ISecretKeyProvider::Result result = test::runSync(reader.provider.readKey());
        QCOMPARE(result.status, ISecretKeyProvider::Status::Ok);
        QCOMPARE(result.key, QByteArray("from the keychain"));
        QCOMPARE(*reader.keychainRuns, 1);
        QVERIFY(reader.warnings->isEmpty());
        // A session that was opened is closed again.
        if (fault != SecretFault::OpenError) QTRY_VERIFY(service.calls.contains(QStringLiteral("Close")));
    }
};
HALVO_TEST(KeyringStartupTest)

#include "tst_keyring_startup.moc"
