/*
 * Runs HttpClient against a FakeModule and checks what a caller gets back: a decoded reply, an
 * HttpError or lines in the debug log. A case sets a reply or a mode on the module, then waits for
 * the send task with runSync, or starts it with startTask and watches the probe. The client is
 * given a FakeClock, so a time-out is reached by advancing that clock. The body size cases use a
 * LoopbackHttpServer instead, which answers with raw bytes.
 */
#include "core/log/LogA.h"
#include "net/http/HttpClient.h"
#include "simkit/FakeModule.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {
// Dereferences the module, so a case that destroys it must build its URL first, as
// noResponseIsANetworkError does.
QUrl rpcUrl(const FakeModule& m) { return QUrl(QStringLiteral("http://%1/api/rpc").arg(m.address())); }
}  // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so calls() starts
    // empty for every row.
    void init() {
        m_module = std::make_unique<FakeModule>();
        QVERIFY(m_module->start());
        m_client = std::make_unique<HttpClient>(nullptr, m_clock);
        // A proxy set for the application would otherwise come between the client and the module.
        m_client->setProxy(QNetworkProxy::NoProxy);
    }
    // Runs after a failed case too. The module may already be gone here; resetting an empty
    // pointer does nothing.
    void cleanup() {
        m_client.reset();
        m_module.reset();
        // The level belongs to LogA as a whole, so the Debug level set by the logging case would
        // leak into later ones.
        LogA::configure(LogA::Level::Warning);
    }

    void postsJsonWithHeadersAndDecodesReply() {
        m_module->setReply(QStringLiteral("sys.info"), Json{{"params", {{"v", "4.03"}}}, {"ratio", 1.0}});
        HttpRequest req =
            HttpRequest::postJson(rpcUrl(*m_module), Json{{"method", "sys.info"}, {"params", Json::object()}});
        req.setHeader("X-Extra", "a b");
        const HttpResponse res = runSync(m_client->send(req));
        QCOMPARE(res.status, 200);
        // Compared as text because 1 and 1.0 are equal as Json values; only the dump shows that
        // the ratio stayed a floating point number.
        QCOMPARE(QString::fromStdString(dumpJson(*res.json())),
                 QStringLiteral(R"({"params":{"v":"4.03"},"ratio":1.0})"));
        QCOMPARE(m_module->calls().size(), 1);
        const auto& call = m_module->calls().first();
        QCOMPARE(call.method, QStringLiteral("sys.info"));
        // Set as X-Extra and looked up as x-extra: the lookup ignores case, and the blank inside
        // the value survives.
        QCOMPARE(*call.http.header("x-extra"), QByteArray("a b"));
        QCOMPARE(*call.http.header("Content-Type"), QByteArray("application/json"));
    }

    void statusOutsideSuccessIsAnErrorWithBody_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("redirect is not followed") << 302;
        QTest::newRow("unauthorized") << 401;
        QTest::newRow("server error") << 500;
    }
    // Any of these statuses must surface as an exception that still carries the reply, so a caller
    // can read the peer's message from the body.
    void statusOutsideSuccessIsAnErrorWithBody() {
        QFETCH(int, status);
        m_module->setReply(QStringLiteral("x"), Json{{"message", "nope"}}, status);
        try {
            // runSync rethrows what the task threw, which is how the error gets to the catch
            // below.
            runSync(m_client->send(HttpRequest::postJson(rpcUrl(*m_module), Json{{"method", "x"}})));
            QFAIL("expected an HttpError");
        } catch (const HttpError& e) {
            QCOMPARE(e.statusCode(), status);
            QVERIFY(e.hasResponse());
            QCOMPARE(QString::fromStdString((*e.bodyJson())["message"].get<std::string>()), QStringLiteral("nope"));
        }
    }

    void noResponseIsANetworkError() {
        const QUrl url = rpcUrl(*m_module);
        m_module.reset();  // nothing listens on that port any more
        try {
            runSync(m_client->send(HttpRequest::postJson(url, Json::object())));
            QFAIL("expected an HttpError");
        } catch (const HttpError& e) {
            // Status 0 means that no HTTP reply came at all; kind() then tells what went wrong.
            QCOMPARE(e.statusCode(), 0);
            QCOMPARE(e.kind(), AppError::Kind::Network);
        }
    }

    void silentPeerHitsReceiveTimeoutOnTheClock_data() {
        // 0 leaves the request's own limit unset, so the client's default of 15000 ms applies.
        QTest::addColumn<int>("overrideMs");
        QTest::addColumn<int>("limitMs");
        QTest::newRow("client default 15 s") << 0 << 15000;
        QTest::newRow("per-request 2 s") << 2000 << 2000;
    }
    void silentPeerHitsReceiveTimeoutOnTheClock() {
        QFETCH(int, overrideMs);
        QFETCH(int, limitMs);
        m_module->setHttpMode(FakeModule::HttpMode::Silent);
        HttpRequest req = HttpRequest::postJson(rpcUrl(*m_module), Json{{"method", "x"}});
        if (overrideMs) req.receiveTimeout = std::chrono::milliseconds(overrideMs);
        auto probe = startTask(m_client->send(req));
        // Lets the real event loop carry the request to the module while the fake clock stands
        // still, so none of the limit is used up yet.
        QTRY_COMPARE(m_module->calls().size(), 1);
        // Pins the limit from both sides: for 2000 ms the task is still pending at 1999 and ends
        // at 2000.
        m_clock.advance(std::chrono::milliseconds(limitMs - 1));
        QVERIFY(!probe->done);
        m_clock.advance(std::chrono::milliseconds(1));
        QTRY_VERIFY(probe->done);
        const auto* err = probe->errorAs<HttpError>();
        QVERIFY(err);
        QCOMPARE(err->kind(), AppError::Kind::Timeout);
        QCOMPARE(err->message(), QStringLiteral("HTTP receive timed out after %1 ms").arg(limitMs));
    }

    void bodiesAreCappedAndDownloadsStreamed_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("cap");  // 0: the request's default
        QTest::addColumn<bool>("toSink");
        // An empty text means that the request must succeed.
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("head");
        QTest::newRow("json within the backend cap") << 300000 << 0 << false << "" << false;
        // The message names the cap, not the size of the body.
        QTest::newRow("json one byte over") << 1001 << 1000 << false << "HTTP reply body exceeds 1000 bytes" << false;
        QTest::newRow("download streamed") << 300000 << 0 << true << "" << false;
        QTest::newRow("download over its cap") << 2000 << 1000 << true << "HTTP reply body exceeds 1000 bytes" << false;
        // A HEAD reply announces the length of the file it describes: no body, no cap.
        QTest::newRow("head of a large file") << 2000 << 1000 << false << "" << true;
    }
    void bodiesAreCappedAndDownloadsStreamed() {
        QFETCH(int, size);
        QFETCH(int, cap);
        QFETCH(bool, toSink);
        QFETCH(QString, error);
        QFETCH(bool, head);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        const QByteArray file(size, 'x');
        // The lambda holds its own copy of the bytes and never looks at the request, so GET and
        // HEAD take the same path here.
        server.setHandler(
            [file](const LoopbackRequest&, LoopbackResponder r) { r.send(200, file, "application/octet-stream"); });
        const QUrl url(QStringLiteral("http://%1/f").arg(server.hostPort()));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        HttpRequest req = toSink ? HttpRequest::download(url, &sink) : HttpRequest::get(url);
        if (cap) req.maxBodyBytes = cap;
        if (head) req.method = "HEAD";
        try {
            const HttpResponse res = runSync(m_client->send(req));
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            QVERIFY2(error.isEmpty(), "an oversize reply was accepted");
            if (head) {
                // 2000 is announced against a cap of 1000 and the request still succeeds: the
                // announced length alone must not trip the cap.
                QCOMPARE(res.header("Content-Length"), std::optional<QByteArray>(QByteArray::number(size)));
                return;
            }
            // The count covers streamed bytes too, although body stays empty for them.
            QCOMPARE(res.bodyBytes, size);
            QCOMPARE(toSink ? sink.data() : res.body, file);
            if (toSink) QVERIFY(res.body.isEmpty());  // never held in memory as well
        } catch (const HttpError& e) {
            // Also guards the rows meant to succeed: their expected text is empty, so an error
            // with a message fails the comparison.
            QCOMPARE(e.message(), error);
        }
    }

    void numbersAndLogsRequestsWithoutMarkedBodies() {
        LogA::configure(LogA::Level::Debug);
        LogA::clearEntries();
        // The counter is static and other cases have already moved it, so the numbers below are
        // relative to this value.
        const int64_t before = HttpInterceptor::requestCount();
        HttpRequest secret = HttpRequest::postJson(rpcUrl(*m_module), Json{{"method", "local_auth.login"},
                                                                           {"params", {{"password", "hunter2"}}}});
        secret.redactBody = true;
        // The order matters: this request is logged as before + 1 and the next one as before + 2.
        // No reply is set for either method, so the module's default answer has to count as
        // success or runSync would throw.
        runSync(m_client->send(secret));
        runSync(m_client->send(HttpRequest::postJson(rpcUrl(*m_module), Json{{"method", "sys.info"}})));
        QCOMPARE(HttpInterceptor::requestCount(), before + 2);

        QStringList lines;
        for (const auto& e : LogA::entries()) lines << e.message;
        const QString all = lines.join(u'\n');
        // Searches every entry, not just the request line, so the password may not turn up
        // anywhere else in the log either.
        QVERIFY2(!all.contains(QLatin1String("hunter2")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("[HTTP] %1:POST %2 <redacted support payload>")
                                 .arg(before + 1)
                                 .arg(rpcUrl(*m_module).toString())));
        QVERIFY(all.contains(QStringLiteral("[HTTP] %1:POST %2 {\"method\":\"sys.info\"}")
                                 .arg(before + 2)
                                 .arg(rpcUrl(*m_module).toString())));
        QVERIFY(all.contains(QStringLiteral("[HTTP] %1:[200] POST").arg(before + 2)));
    }

private:
    // Lives as long as the test object and is not set back between cases, so a case may rely only
    // on time that it adds itself. Being declared before the client, it is also destroyed after
    // it.
    FakeClock m_clock;
    std::unique_ptr<FakeModule> m_module;
    std::unique_ptr<HttpClient> m_client;
};

HALVO_TEST(TestHttpClient)
#include "tst_http_client.moc"
