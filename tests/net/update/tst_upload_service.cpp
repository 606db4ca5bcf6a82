// Firmware transfers against loopback peers: the version check's request and answers, the
// download's failures, and the upload's headers, proof of the module, unlock and stall.
#include "net/auth/LocalAuthService.h"
#include "net/http/HttpClient.h"
#include "net/local/RestService.h"
#include "net/update/UploadService.h"
#include "simkit/FakeModule.h"
#include "simkit/LoopbackHttpServer.h"
#include "support/FakeClock.h"
#include "support/HostilePeer.h"
#include "support/RunSync.h"
#include "support/StreamedHttpPeer.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Gives a task without a result a value, so a probe can tell success (a value) from failure (an
// error). An exception passes through the co_await unchanged, and the task is taken by value so
// that the coroutine owns it while suspended.
QCoro::Task<bool> finished(QCoro::Task<> task) {
    co_await std::move(task);
    co_return true;
}

// Bytes follow a fixed pattern, 3, 10, 17 and so on, wrapping at 256: index 36 gives 255 and index
// 37 gives 6. As 7 is odd, a run of 256 bytes holds each value once, zeros and line breaks
// included, so a transfer that treats the image as text or shifts it shows up in the comparison.
QByteArray testImage(int size = 5000) {
    QByteArray image(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) image[i] = char((i * 7 + 3) & 0xff);
    return image;
}

// The module's local token as a stored one would be, and the unlock's answer.
struct FakeLocalAuth final : LocalAuthHooks {
    // Read anew on each call of headersForHost(), so a sender sees the token set by unlock() only
    // if it asks for the headers again.
    QString token = QStringLiteral("tok-1");
    bool unlockAnswer = true;
    QStringList unlocks;
    QList<HttpHeader> headersForHost(const QString&, const std::optional<QString>&) override {
        return {{LocalAuthService::kTokenHeader, token.toUtf8()}};
    }
    // Notes each request as address/id, and on success changes the token before it answers, so the
    // next headers already carry the new one. A refusal leaves the old token in place.
    QCoro::Task<bool> unlock(QString address, std::optional<QString> id, std::optional<QString>) override {
        unlocks << address + u'/' + id.value_or(QString());
        if (unlockAnswer) token = QStringLiteral("tok-2");
        co_return unlockAnswer;
    }
};

// The part named "file" of a multipart body.
QByteArray filePartOf(const LoopbackRequest& req) {
    // Takes all that follows "boundary=", 9 characters long, so the boundary has to be the last
    // parameter and unquoted.
    const QByteArray type = req.header("Content-Type").value_or(QByteArray());
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0) return {};
    const QByteArray delimiter = "--" + type.mid(at + 9);
    // The part's headers end at the first empty line after the opening delimiter. Its content ends
    // at the line break before the next delimiter, so line breaks within the image do not cut it
    // short.
    const qsizetype head = req.body.indexOf(delimiter);
    const qsizetype start = req.body.indexOf("\r\n\r\n", head);
    const qsizetype end = req.body.indexOf("\r\n" + delimiter, start);
    // The searches go on even when an earlier one found nothing, so all three positions are tested
    // before any is used. Just the first part of the body is looked at.
    if (head < 0 || start < 0 || end < 0 || !req.body.mid(head, start - head).contains("name=\"file\"")) return {};
    // The 4 skips the two line breaks that end the part's headers.
    return req.body.mid(start + 4, end - start - 4);
}

}  // namespace

// Each test plays the other side with a loopback server or fake module and inspects both the
// requests it got and the outcome of the call. Where a request must be answered while the test
// waits, the call runs in a probe and QTRY_VERIFY keeps the event loop going until it is done.
// Time limits are tested with a fake clock handed to the HTTP client.
class UploadServiceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<HttpClient> m_http;

    // The expected id is M1 throughout, so a test makes the wrong module answer by changing the
    // fake module's id and not the target.
    FirmwareTarget targetAt(const QString& address) const {
        return FirmwareTarget{QStringLiteral("M1"), QStringLiteral("Pump"), QStringLiteral("KORA"), address};
    }

private Q_SLOTS:
    void init() {
        m_http = std::make_unique<HttpClient>();
        // Keeps a proxy set on the machine from taking the loopback requests.
        m_http->setProxy(QNetworkProxy::NoProxy);
    }
    void cleanup() {
        m_http.reset();
        // The endpoint is static and would outlast the test. Resetting it here also covers a test
        // that returned early from a failed check.
        UploadService::setFirmwareEndpoint(std::nullopt);
    }

    void endpointIsTheBuildsBackendUnlessMoved() {
        // Taken before the endpoint is moved, as the value that the reset below has to bring back.
        const QUrl built = UploadService::firmwareEndpoint();
        QCOMPARE(built.path(), QStringLiteral("/firmware/update"));
        UploadService::setFirmwareEndpoint(QUrl(QStringLiteral("http://127.0.0.1:9/firmware/update")));
        QCOMPARE(UploadService::firmwareEndpoint().port(), 9);
        UploadService::setFirmwareEndpoint(std::nullopt);
        QCOMPARE(UploadService::firmwareEndpoint(), built);
        QCOMPARE(UploadService::imageName(QStringLiteral("KORA")), QStringLiteral("KORA_2.00+00.bin"));
    }

    void versionCheck_data() {
        QTest::addColumn<int>("status");
        // The marker keeps a missing header apart from one that is sent but empty; both have to
        // end in the same error.
        QTest::addColumn<QByteArray>("header");  // "-" for none
        QTest::addColumn<QString>("version");    // expected, or empty
        QTest::addColumn<int>("errorStatus");    // HttpError status expected, 0 for none
        QTest::addColumn<QString>("error");
        QTest::newRow("version") << 200 << QByteArray("4.80+170") << "4.80+170" << 0 << "";
        QTest::newRow("no header") << 200 << QByteArray("-") << "" << 0 << "Invalid latest firmware response";
        QTest::newRow("empty header") << 200 << QByteArray("") << "" << 0 << "Invalid latest firmware response";
        QTest::newRow("no newer firmware") << 404 << QByteArray("-") << "" << 404 << "";
        // A version sent along with an error status is not used: the status decides.
        QTest::newRow("server error") << 503 << QByteArray("9.9") << "" << 503 << "";
    }
    void versionCheck() {
        QFETCH(int, status);
        QFETCH(QByteArray, header);
        QFETCH(QString, version);
        QFETCH(int, errorStatus);
        QFETCH(QString, error);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        QList<LoopbackRequest> seen;
        // The handler refers to locals of this test, so the request has to be over before they go;
        // the wait for the probe sees to that.
        server.setHandler([&](const LoopbackRequest& req, LoopbackResponder r) {
            seen << req;
            QList<std::pair<QByteArray, QByteArray>> headers;
            if (header != "-") headers.append({"X-Halvo-Fw-Version", header});
            r.send(status, {}, "application/octet-stream", headers);
        });
        const QUrl url(QStringLiteral("http://%1/firmware/update").arg(server.hostPort()));
        auto probe = startTask(UploadService::latestVersion(*m_http, url, UploadService::imageName("KORA")));
        QTRY_VERIFY(probe->done);
        // One request in each row, so a failed check is not repeated by itself.
        QCOMPARE(seen.size(), 1);
        const LoopbackRequest& req = seen.first();
        QCOMPARE(req.method, QByteArray("HEAD"));
        QCOMPARE(req.header("Cache-Control"), std::optional<QByteArray>("no-cache"));
        QCOMPARE(req.header("Pragma"), std::optional<QByteArray>("no-cache"));
        QCOMPARE(req.header("x-esp8266-version"), std::optional<QByteArray>("KORA_2.00+00.bin"));
        // The version check sends no account credentials.
        QVERIFY(!req.header("Authorization"));
        if (!version.isEmpty()) {
            QCOMPARE(probe->value, std::optional<QString>(version));
            return;
        }
        QVERIFY(probe->error);
        // A bad status arrives as an HttpError that carries it, so a caller can tell 404 from a
        // server failure. A good status without a usable version has just a message to compare.
        if (errorStatus) {
            const auto* http = probe->errorAs<HttpError>();
            QVERIFY(http);
            QCOMPARE(http->statusCode(), errorStatus);
        } else {
            QCOMPARE(probe->errorMessage(), error);
        }
    }

    void versionCheckGivesUpAfterFourSeconds() {
        FakeClock clock;
        // The client takes its time from the fake clock, so the four seconds pass without waiting.
        HttpClient http(nullptr, clock);
        http.setProxy(QNetworkProxy::NoProxy);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        bool asked = false;
        server.setHandler([&](const LoopbackRequest&, LoopbackResponder) { asked = true; });  // never answers
        auto probe = startTask(UploadService::latestVersion(
            http, QUrl(QStringLiteral("http://%1/firmware/update").arg(server.hostPort())), "KORA_2.00+00.bin"));
        // The clock may move only once the request has arrived; moved earlier, it could pass
        // before there is a time limit to run out.
        QTRY_VERIFY(asked);
        clock.advance(std::chrono::milliseconds(3900));
        // Gives a limit that fires too early the chance to end the call; without it the next check
        // would hold simply because nothing had run.
        QCoreApplication::processEvents();
        QVERIFY(!probe->done);
        // 3900 ms and 200 ms make 4100, just past the limit.
        clock.advance(std::chrono::milliseconds(200));
        QTRY_VERIFY(probe->done);
        QVERIFY(probe->errorAs<HttpError>());
        QCOMPARE(probe->errorAs<HttpError>()->kind(), AppError::Kind::Timeout);
    }

    void downloadReturnsTheImageWithProgress() {
        const QByteArray image = testImage(200000);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        std::optional<LoopbackRequest> seen;
        server.setHandler([&](const LoopbackRequest& req, LoopbackResponder r) {
            seen = req;
            r.send(200, image, "application/octet-stream");
        });
        QList<std::pair<qint64, qint64>> progress;
        const QByteArray got = runSync(UploadService::download(
            *m_http, QUrl(QStringLiteral("http://%1/firmware/update").arg(server.hostPort())), "KORA_2.00+00.bin",
            [&](qint64 done, qint64 total) { progress.append({done, total}); }));
        QCOMPARE(got, image);
        QCOMPARE(seen->method, QByteArray("GET"));
        QCOMPARE(seen->header("x-esp8266-version"), std::optional<QByteArray>("KORA_2.00+00.bin"));
        QCOMPARE(seen->header("content-type"), std::optional<QByteArray>("application/octet-stream"));
        // last() must not be called on an empty list, so this check has to come first.
        QVERIFY(!progress.isEmpty());
        // The final report has both numbers equal to the image size, 200000 of 200000.
        QCOMPARE(progress.last(), (std::pair<qint64, qint64>(image.size(), image.size())));
        // The expected hash comes straight from Qt, which also fixes the form as lower-case hex.
        QCOMPARE(UploadService::sha256Hex(image),
                 QString::fromLatin1(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()));
    }

    void downloadFailsWithoutAWholeImage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found") << 404 << QByteArray("no such firmware");
        // The body has the bytes of an image, so it is the status that must make this fail.
        QTest::newRow("server error") << 500 << testImage(100);
        // A success status is not enough: an image without bytes would otherwise be passed on for
        // upload.
        QTest::newRow("empty") << 200 << QByteArray();
    }
    void downloadFailsWithoutAWholeImage() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([&](const LoopbackRequest&, LoopbackResponder r) { r.send(status, body, "application/octet-stream"); });
        auto probe = startTask(UploadService::download(
            *m_http, QUrl(QStringLiteral("http://%1/firmware/update").arg(server.hostPort())), "KORA_2.00+00.bin", {}));
        QTRY_VERIFY(probe->done);
        // Besides the error there must be no value, so a caller cannot take an error page or an
        // empty body for firmware.
        QVERIFY(!probe->value);
        QVERIFY(probe->error);
    }

    // A body streamed without a length is taken whole, its progress without a total (-1);
    // streamed empty it is still no image.
    void downloadWithoutALength_data() {
        QTest::addColumn<QByteArray>("image");
        QTest::newRow("image") << testImage(150000);
        QTest::newRow("empty") << QByteArray();
    }
    void downloadWithoutALength() {
        QFETCH(QByteArray, image);
        StreamedHttpPeer peer([&](const QByteArray&) { return chunkedReply(200, image, {}, 20000); });
        QVERIFY(peer.listen());
        QList<std::pair<qint64, qint64>> progress;
        auto probe = startTask(UploadService::download(
            *m_http, QUrl(QStringLiteral("http://%1/firmware/update").arg(peer.hostPort())), "KORA_2.00+00.bin",
            [&](qint64 done, qint64 total) { progress.append({done, total}); }));
        // Waits up to ten seconds, more than the usual five of QTRY_VERIFY, as the body arrives in
        // pieces.
        QTRY_VERIFY_WITH_TIMEOUT(probe->done, 10000);
        if (image.isEmpty()) {
            QVERIFY(probe->error);
            return;
        }
        QVERIFY(probe->value);
        QCOMPARE(*probe->value, image);
        QVERIFY(!progress.isEmpty());
        // The bytes received still add up to the full size; it is the total alone that stays
        // unknown to the end.
        QCOMPARE(progress.last(), (std::pair<qint64, qint64>(image.size(), -1)));
    }

    void downloadCutShortFails() {
        HostilePeer peer(HostilePeer::Attack::CutShort);
        QVERIFY(peer.start());
        auto probe = startTask(UploadService::download(
            *m_http, QUrl(QStringLiteral("http://%1/firmware/update").arg(peer.hostPort())), "KORA_2.00+00.bin", {}));
        QTRY_VERIFY_WITH_TIMEOUT(probe->done, 10000);
        // The bytes that came before the cut must not be returned as an image.
        QVERIFY(!probe->value);
        QVERIFY(probe->error);
    }

    void uploadCarriesTheFirmwareHeadersAndToken() {
        FakeModule module;
        QVERIFY(module.start());
        module.setModuleId(QStringLiteral("M1"));
        QList<LoopbackRequest> posts;
        // Uploads are counted in this handler and RPC calls in module.calls(), so the two can be
        // checked apart.
        module.setPathHandler(QStringLiteral("/update"), [&](const LoopbackRequest& req, LoopbackResponder r) {
            posts << req;
            r.send(200, "OK", "text/plain");
        });
        FakeLocalAuth auth;
        const QByteArray image = testImage();
        QList<std::pair<qint64, qint64>> progress;
        QVERIFY(runSync(finished(UploadService::uploadToModule(
            *m_http, &auth, targetAt(module.address()), image, QString(), QStringLiteral("4.80+170"),
            [&](qint64 sent, qint64 total) { progress.append({sent, total}); }))));
        // The first token is accepted, so the image is sent once.
        QCOMPARE(posts.size(), 1);
        const LoopbackRequest& post = posts.first();
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.header("X-HALVO-FW-Type"), std::optional<QByteArray>("KORA"));
        QCOMPARE(post.header("X-HALVO-FW-Version"), std::optional<QByteArray>("4.80+170"));
        QCOMPARE(post.header("X-HALVO-FW-Size"), std::optional<QByteArray>(QByteArray::number(image.size())));
        // The hash is of the image alone and not of the multipart body around it, just as the size
        // above.
        QCOMPARE(post.header("X-HALVO-FW-SHA256"),
                 std::optional<QByteArray>(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()));
        // This is the token that FakeLocalAuth gave out, so the upload takes its headers from the
        // hooks it was handed.
        QCOMPARE(post.header("X-HALVO-Local-Token"), std::optional<QByteArray>("tok-1"));
        QVERIFY(!post.header("Authorization"));
        QVERIFY(post.header("Content-Type")->startsWith("multipart/form-data; boundary="));
        // Compares the extracted part byte for byte, which shows that the multipart framing
        // neither adds to the image nor cuts it.
        QCOMPARE(filePartOf(post), image);
        QVERIFY(!progress.isEmpty());
        // The two numbers are compared with each other and not with the image size, so the check
        // holds whether or not the multipart framing is counted.
        QCOMPARE(progress.last().first, progress.last().second);
        // The module proved who it is before anything was sent.
        QCOMPARE(module.calls().size(), 1);
        // The module's id is asked for through config.get; it is the single RPC call of an upload.
        QCOMPARE(module.calls().first().method, QStringLiteral("config.get"));
        // An accepted token must not bring up the password request.
        QVERIFY(auth.unlocks.isEmpty());
    }

    void uploadUnlocksOnceOn401_data() {
        QTest::addColumn<bool>("unlocks");
        QTest::addColumn<int>("posts");
        QTest::addColumn<bool>("succeeds");
        // The first send gets a 401 for tok-1, the unlock changes the token to tok-2 and the
        // second send passes, which makes two posts.
        QTest::newRow("unlocked, second send passes") << true << 2 << true;
        // Without a new token the image is not sent again, and the 401 of the one post is what the
        // caller gets.
        QTest::newRow("password dialog dismissed") << false << 1 << false;
    }
    void uploadUnlocksOnceOn401() {
        QFETCH(bool, unlocks);
        QFETCH(int, posts);
        QFETCH(bool, succeeds);
        FakeModule module;
        QVERIFY(module.start());
        module.setModuleId(QStringLiteral("M1"));
        QList<QByteArray> tokens;
        // Accepts just the token that exists after an unlock, so the first send is refused in both
        // rows.
        module.setPathHandler(QStringLiteral("/update"), [&](const LoopbackRequest& req, LoopbackResponder r) {
            const QByteArray token = req.header("X-HALVO-Local-Token").value_or(QByteArray());
            tokens << token;
            if (token == "tok-2") r.send(200, "OK", "text/plain");
            else r.send(401, "Unauthorized", "text/plain");
        });
        FakeLocalAuth auth;
        auth.unlockAnswer = unlocks;
        auto probe = startTask(finished(UploadService::uploadToModule(*m_http, &auth, targetAt(module.address()),
                                                                      testImage(), QString(), QStringLiteral("4.80+170"), {})));
        QTRY_VERIFY(probe->done);
        QCOMPARE(tokens.size(), posts);
        // One request in either row, with the address and the module id, so neither success nor
        // refusal leads to a second one.
        QCOMPARE(auth.unlocks, QStringList{module.address() + QStringLiteral("/M1")});
        QCOMPARE(probe->value.has_value(), succeeds);
        if (!succeeds) QCOMPARE(probe->errorAs<HttpError>()->statusCode(), 401);
        else QCOMPARE(tokens.last(), QByteArray("tok-2"));
    }

    void uploadGoesOnlyToTheProvenModule_data() {
        QTest::addColumn<QString>("address");  // "module" for the fake module's own
        QTest::addColumn<QString>("answersAs");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("error");
        // The port is not known until the module has started, so %1 is filled with the address
        // when the error is compared.
        QTest::newRow("another module answers") << "module" << "M2" << "4.80+170" << "Another module answered at %1";
        // The name keeps the module's real port and M1 answers there, so the upload could get
        // through; it is refused because the address is a name and not an IP address.
        QTest::newRow("host name") << "localhost" << "M1" << "4.80+170" << "Invalid module address";
        QTest::newRow("no address") << "(IP unset)" << "M1" << "4.80+170" << "Invalid module address";
        // The address and the id are right here, so the missing version alone has to stop the
        // upload.
        QTest::newRow("no target version") << "module" << "M1" << "" << "missing firmware target version";
    }
    void uploadGoesOnlyToTheProvenModule() {
        QFETCH(QString, address);
        QFETCH(QString, answersAs);
        QFETCH(QString, version);
        QFETCH(QString, error);
        FakeModule module;
        QVERIFY(module.start());
        module.setModuleId(answersAs);
        int posts = 0;
        module.setPathHandler(QStringLiteral("/update"), [&](const LoopbackRequest&, LoopbackResponder r) {
            ++posts;
            r.send(200, "OK", "text/plain");
        });
        // Replaces the marker by the real address. For the host name the text after the first
        // colon is kept, so an address ending in :5000 gives localhost:5000.
        if (address == QLatin1String("module")) address = module.address();
        else if (address == QLatin1String("localhost")) address = QStringLiteral("localhost:%1").arg(module.address().section(u':', 1));
        FakeLocalAuth auth;
        // An empty version in the row stands for none at all and is passed as nullopt, not as an
        // empty text.
        auto probe = startTask(finished(UploadService::uploadToModule(
            *m_http, &auth, targetAt(address), testImage(), QString(),
            version.isEmpty() ? std::nullopt : std::optional<QString>(version), {})));
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->value);
        QCOMPARE(probe->errorMessage(), error.contains(QLatin1String("%1")) ? error.arg(address) : error);
        // The refusal has to come before the image leaves, so an error raised after sending would
        // not be enough.
        QCOMPARE(posts, 0);
    }

    // No time-out is given for the module's answer as such, but a module that stops taking
    // or answering the upload ends it.
    void stalledUploadFails() {
        FakeClock clock;
        HttpClient http(nullptr, clock);
        http.setProxy(QNetworkProxy::NoProxy);
        FakeModule module;
        QVERIFY(module.start());
        module.setModuleId(QStringLiteral("M1"));
        bool received = false;
        // Notes the upload but sends no answer, which leaves the client waiting.
        module.setPathHandler(QStringLiteral("/update"), [&](const LoopbackRequest&, LoopbackResponder) { received = true; });
        FakeLocalAuth auth;
        auto probe = startTask(finished(UploadService::uploadToModule(http, &auth, targetAt(module.address()), testImage(),
                                                                      QString(), QStringLiteral("4.80+170"), {})));
        // Waits until the module has the upload, so that it is the missing answer that runs into
        // the limit.
        QTRY_VERIFY(received);
        // One second short of the limit the upload has to be still alive; the two seconds added
        // below carry it one second past. Both steps follow the constant, so the test stays right
        // if the limit is changed.
        clock.advance(UploadService::kTransferStallLimit - std::chrono::seconds(1));
        QCoreApplication::processEvents();
        QVERIFY(!probe->done);
        clock.advance(std::chrono::seconds(2));
        QTRY_VERIFY(probe->done);
        QVERIFY(probe->error);
        // A stall is reported as a time-out, which sets it apart from a refusal with a status such
        // as 401.
        QCOMPARE(probe->errorAs<HttpError>()->kind(), AppError::Kind::Timeout);
    }
};

HALVO_TEST(UploadServiceTest)
#include "tst_upload_service.moc"
