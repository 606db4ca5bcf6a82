/*
 * Runs the support calls against a fake backend on the loopback and checks how its replies become
 * records, errors and bytes. A test sets a reply on the backend, waits for the call through
 * runSync and then compares the result or the request the backend saw last. RPC replies are set by
 * method name, while diagnostics and attachments are set as HTTP routes. The fixture is rebuilt
 * for each test, so no reply carries over.
 */
#include "net/http/HttpClient.h"
#include "net/support/SupportApi.h"
#include "simkit/FakeBackend.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// The support calls answered as records, against a backend on 127.0.0.1.
class TestSupportApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_http = std::make_unique<HttpClient>();
        m_http->setProxy(QNetworkProxy::NoProxy);
        m_base = m_backend->baseUrl();
        // The address is read through a callable that captures this, so m_base has to be set
        // before the first call and the fixture has to outlive the service.
        m_rpc = std::make_unique<RPC_Remote_Service>(*m_http, [this] { return m_base; });
        m_api = std::make_unique<SupportApi>(*m_rpc);
    }
    void cleanup() {
        // Released in reverse order of creation, as each object was built on a reference to the
        // next one.
        m_api.reset();
        m_rpc.reset();
        m_http.reset();
        m_backend.reset();
    }

    void recordsFromReplies() {
        m_backend->setRpcReply(
            QStringLiteral("support.tickets.list"),
            Json{
                {"params",
                 {{"data", Json::array({Json{{"id", "t1"}, {"status", "closed"}}, Json{{"id", ""}}})}, {"total", 9}}}});
        // Of the two entries the one with an empty id is dropped, while total stays the backend's
        // 9 and is not recounted from the list.
        const SupportTicketList list = runSync(m_api->ticketsList());
        QCOMPARE(list.tickets.size(), 1);
        QVERIFY(!list.tickets[0].isActive());
        QCOMPARE(list.total, 9);

        m_backend->setRpcReply(QStringLiteral("support.tickets.get"),
                               Json{{"params", {{"ticket", {{"id", "t1"}, {"revision", "4"}}}, {"messages", "none"}}}});
        // The revision arrives as the string "4" and is read as a number; messages that are no
        // array give an empty list instead of failing the call.
        const SupportTicketDetail d = runSync(m_api->ticketGet(QStringLiteral("t1")));
        QCOMPARE(d.ticket.revision, 4);
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(dumpJsonQ(m_backend->lastCall().body["params"]), QStringLiteral(R"({"ticketId":"t1"})"));

        // A backend error fails the call with its message.
        m_backend->setRpcReply(QStringLiteral("support.configuration"), Json{{"error", {{"message", "Not allowed"}}}});
        try {
            runSync(m_api->configuration());
            QFAIL("expected a failure");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Not allowed"));
        }
    }

    void uploadsAndAttachments() {
        m_backend->setRoute("POST", QStringLiteral("/support/diagnostics"),
                            FakeBackend::Reply{200, QByteArray(R"({"reportId":"r","ticketId":"t-5"})"), {}});
        // The reply carries no state, yet the receipt reads report_created.
        const SupportDiagnosticReceipt r = runSync(m_api->diagnosticCreate(Json{{"mode", "identified"}}));
        QCOMPARE(r.state, QStringLiteral("report_created"));
        QCOMPARE(r.ticketId, std::optional<QString>(QStringLiteral("t-5")));

        m_backend->setRoute("GET", QStringLiteral("/support/attachments/15"),
                            FakeBackend::Reply{200, QByteArray("\x00\x01 file", 7), {}});
        // The length is given because the bytes start with a zero, where a plain C string would
        // end.
        QCOMPARE(runSync(m_api->attachmentDownload(15)), QByteArray("\x00\x01 file", 7));
        QCOMPARE(m_backend->lastCall().http.path, QStringLiteral("/support/attachments/15"));
    }

private:
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<RPC_Remote_Service> m_rpc;
    std::unique_ptr<SupportApi> m_api;
    QString m_base;
};
HALVO_TEST(TestSupportApi)
#include "tst_support_api.moc"
