// An installed local socket sends the module's token as it is at each attempt: a token
// renewed by an unlock over HTTP is what the next reconnect carries, in the header and in
// the "lt" query, without the socket being refused and rebuilt first.
#include "HubFixture.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

class TestSocketToken : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void init() {
        m_f = std::make_unique<HubFixture>();
        m_f->box->put(DeviceList::kMdnsEnabledKey, false);
        runSync(m_f->hub->init([] {}));
    }
    void cleanup() { m_f.reset(); }

    void reconnectAfterUnlockCarriesRenewedToken() {
        const QString mid = QStringLiteral("T1");
        FakeModule m;
        m.setModuleId(mid);
        m.setPassword(QStringLiteral("pw"));
        QVERIFY(m.start());
        QVERIFY(runSync(m_f->auth.login(m.address(), QStringLiteral("pw"), mid)));
        const QString first = *m_f->auth.tokenForHost(m.address(), mid);
        QVERIFY(m_f->connectManual(m, mid));
        QCOMPARE(tokensOf(*m.lastWsHandshake()), (QStringList{first, first}));

        // An HTTP request is refused and unlocks the module: the module now knows only the
        // new token.
        m_f->prompt.answer = QStringLiteral("pw");
        QVERIFY(runSync(m_f->auth.unlock(m.address(), mid)));
        const QString renewed = *m_f->auth.tokenForHost(m.address(), mid);
        QVERIFY(renewed != first);

        LocalConnections& local = m_f->hub->local();
        m.drop();
        QTRY_VERIFY(!local.isLocalConnected(mid));
        QVERIFY(m.comeBack());
        for (int i = 0; i < 20 && !local.isLocalConnected(mid); ++i) {
            m_f->clock.advance(500ms);
            QTest::qWait(20);
        }
        QTRY_VERIFY(local.isLocalConnected(mid));
        QCOMPARE(tokensOf(*m.lastWsHandshake()), (QStringList{renewed, renewed}));
        // The first reconnect was taken: no refusal, no second preparation, no prompt.
        QCOMPARE(m.wsHandshakes(), 2);
        QCOMPARE(m_f->credentialCalls, 1);
        QCOMPARE(local.localClients().size(), 1);
    }

private:
    // The token of a handshake: its header, then its "lt" query value.
    static QStringList tokensOf(const LoopbackRequest& handshake) {
        const auto header = handshake.header("X-HALVO-Local-Token");
        return {header ? QString::fromUtf8(*header) : QString(),
                handshake.query.queryItemValue(QStringLiteral("lt"), QUrl::FullyDecoded)};
    }

    std::unique_ptr<HubFixture> m_f;
};

HALVO_TEST(TestSocketToken)
#include "tst_socket_token.moc"
