// A signed-in start in its own process: the real start-up with a restored sign-in reaches the
// home screen over cached modules without ever mapping the phone-number rules (only the
// sign-in page needs them), and with a plain http backend it opens its cloud socket without
// setting TLS up; asking for the rules or for TLS afterwards maps them.
#include "app/account/Auth.h"
#include "app/account/PhoneRules.h"
#include "app/account/UserModel.h"
#include "app/startup/Startup.h"
#include "core/json/Json.h"
#include "core/util/ServiceRegistry.h"
#include "simkit/SimModule.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/ISecretStore.h"
#include "store/KeyValueBoxes.h"
#include "store/StateDao.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/home/HomeView.h"
#include "ui/kit/PageStack.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"

#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace halvo;

namespace {

// The files mapped into this process whose names contain one of the parts.
QStringList mappingsOf(const QList<QByteArray>& parts) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("unreadable /proc/self/maps")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QByteArray file = line.mid(line.lastIndexOf(' ') + 1);
        for (const QByteArray& part : parts)
            if (file.contains(part)) found << QString::fromUtf8(file);
    }
    found.removeDuplicates();
    return found;
}

QStringList phoneRulesMappings() { return mappingsOf({"halvo_phonerules", "libphonenumber"}); }
QStringList tlsMappings() { return mappingsOf({"libssl", "opensslbackend", "qcertonlybackend"}); }

// The backend on loopback: every request, the cloud socket's handshake included, is noted and
// answered 503.
class RefusingBackend : public QObject {
public:
    QTcpServer server;
    QList<QByteArray> requests;
    RefusingBackend() {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QPointer<QTcpSocket> c = server.nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            connect(c, &QTcpSocket::readyRead, this, [this, c, buffer] {
                *buffer += c->readAll();
                if (!buffer->contains("\r\n\r\n")) return;
                requests << buffer->left(buffer->indexOf("\r\n"));
                if (buffer->contains("Upgrade: websocket")) requests.last() += " (upgrade)";
                c->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                c->disconnectFromHost();
            });
        });
    }
    bool sawUpgrade() const {
        return std::any_of(requests.begin(), requests.end(),
                           [](const QByteArray& r) { return r.endsWith("(upgrade)"); });
    }
};

QCoro::Task<> writeSignedInUser() {
    if (auto* secrets = ServiceRegistry::find<ISecretStore>()) {
        UserModel user;
        user.uid = QStringLiteral("u-home");
        user.token = QStringLiteral("home-token");
        user.displayName = QStringLiteral("Home");
        secrets->write(Auth::kUserKey, user.toJson());
    }
    co_return;
}

}  // namespace

class SignedInHomeTest : public QObject {
    Q_OBJECT
    test::TempDir m_home;
    RefusingBackend m_backend;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(phoneRulesMappings().isEmpty(), qPrintable(phoneRulesMappings().join(u' ')));
        QVERIFY2(tlsMappings().isEmpty(), qPrintable(tlsMappings().join(u' ')));
        QVERIFY(m_backend.server.isListening());
        // No keyring: the secret store keeps the user in memory, for this run only.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("HOME", m_home.path().toUtf8());
        KeyValueBoxes::setDirectory(m_home.file(QStringLiteral("boxes")));
        KeyValueBoxes::defaultBox()->put(QStringLiteral("locale"), jsonText(QStringLiteral("en_US")));
        KeyValueBoxes::open(KeyValueBoxes::kDev)
            ->put(QStringLiteral("state.server_url"),
                  jsonText(QStringLiteral("http://127.0.0.1:%1").arg(m_backend.server.serverPort())));
        KeyValueBoxes::open(KeyValueBoxes::kWsHub)->put(QStringLiteral("mdns_enabled"), Json(false));
        // What the account's modules left in the store on an earlier run.
        std::shared_ptr<DocumentDb> db = DocumentDb::open(DocumentDb::generatePath());
        DataDao datas(db);
        StateDao states(db);
        for (int i = 1; i <= 3; ++i) {
            test::SimModule::Options o;
            o.mid = QStringLiteral("SIM1-%1").arg(i);
            o.name = QStringLiteral("Cached %1").arg(i);
            test::SimModule m(o);
            const std::vector<Json> docs = m.documents();
            datas.upsertConfig(docs.front(), ConfigTransport::remote);
            for (size_t d = 1; d < docs.size(); ++d) datas.set(docs[d]);
            states.set(StateM::fromMap(m.stateMap()));
        }
        db->sync();
    }

    void cleanupTestCase() {
        ServiceRegistry::reset();
        KeyValueBoxes::closeAll();
        KeyValueBoxes::setDirectory({});
    }

    void homeMapsNeitherThePhoneRulesNorTls() {
        std::vector<startup::StartupStep> steps = startup::startupSteps();
        const auto opened = std::find_if(steps.begin(), steps.end(), [](const startup::StartupStep& s) {
            return s.what == QLatin1String("Opening the secret store");
        });
        QVERIFY(opened != steps.end());
        steps.insert(opened + 1, startup::StartupStep{opened->stage, QStringLiteral("Signed-in user (test)"),
                                                      std::nullopt, writeSignedInUser});
        std::exception_ptr failure;
        ui::AppBootstrap shell(
            [steps](std::function<void(const QString&)> setStage) {
                return startup::runStartupSteps(steps, std::move(setStage));
            },
            ui::createAppRoot, [&failure](std::exception_ptr e) { failure = e; });
        shell.resize(1024, 720);
        WindowHost::setHost(&shell);
        const auto unhost = qScopeGuard([] { WindowHost::setHost(nullptr); });
        shell.show();
        HomeView* home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(failure || ((home = shell.findChild<HomeView*>()) && home->isVisible()), 60000);
        QVERIFY2(!failure, qPrintable(shell.stage()));
        QTRY_VERIFY(home->block(QStringLiteral("SIM1-1")) && home->block(QStringLiteral("SIM1-3")));
        QTest::qWait(200);  // the turns after the first frame, where late work would start
        QVERIFY2(phoneRulesMappings().isEmpty(), qPrintable(phoneRulesMappings().join(u' ')));

        // The cloud socket tries the plain backend without setting TLS up.
        QTRY_VERIFY_WITH_TIMEOUT(m_backend.sawUpgrade(), 20000);
        QVERIFY2(tlsMappings().isEmpty(), qPrintable(tlsMappings().join(u' ')));

        // The checks see the module and TLS once something asks for them.
        QVERIFY2(phone::available(), qPrintable(phone::unavailableReason()));
        QVERIFY(!phoneRulesMappings().isEmpty());
        QVERIFY(QSslSocket::supportsSsl());
        QVERIFY(!tlsMappings().isEmpty());
    }
};

HALVO_TEST(SignedInHomeTest)
#include "tst_signed_in_home.moc"
