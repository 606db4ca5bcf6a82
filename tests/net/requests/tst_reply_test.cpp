#include "net/rpc/RpcReply.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

class TestReplyTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("commandOk");      // module command reply test
        QTest::addColumn<QString>("cloudError");  // empty: backend reply is good
        QTest::newRow("null reply") << "null" << false << "";
        QTest::newRow("empty map") << "{}" << true << "";
        QTest::newRow("success true") << R"({"success":true})" << true << "";
        QTest::newRow("success false") << R"({"success":false})" << false << "Request failed";
        QTest::newRow("success false with message")
            << R"({"success":false,"message":"No credit"})" << false << "No credit";
        QTest::newRow("success as text is no failure") << R"({"success":"false"})" << true << "";
        QTest::newRow("status error") << R"({"status":"error"})" << false << "Request failed";
        QTest::newRow("status ok") << R"({"status":"ok"})" << true << "";
        QTest::newRow("error map") << R"({"error":{"message":"Nope"},"params":{"a":1}})" << false << "Nope";
        QTest::newRow("error text") << R"({"error":"timeout","ip":"10.0.0.2"})" << false << "timeout";
        QTest::newRow("error null") << R"({"error":null,"params":{}})" << false << "";
        QTest::newRow("error map without message") << R"({"error":{"code":3}})" << false << "Request failed";
        QTest::newRow("payload error") << R"({"payload":{"error":{"message":"Busy"}}})" << false << "Busy";
        QTest::newRow("payload success false") << R"({"payload":{"success":false}})" << false << "Request failed";
        QTest::newRow("payload status error") << R"({"payload":{"status":"error"}})" << false << "Request failed";
        QTest::newRow("payload good") << R"({"payload":{"params":{}}})" << true << "";
        QTest::newRow("payload not a map") << R"({"payload":"error"})" << true << "";
        QTest::newRow("deeper error ignored") << R"({"params":{"error":1}})" << true << "";
    }
    void replies() {
        QFETCH(QString, reply);
        QFETCH(bool, commandOk);
        QFETCH(QString, cloudError);
        const Json j = *parseJson(reply.toUtf8());
        QCOMPARE(rpcResultOk(j.is_null() ? nullptr : &j), commandOk);
        const auto err = cloudReplyError(j);
        QCOMPARE(err.value_or(QString()), cloudError);
    }

    void missingReplyFails() { QVERIFY(!rpcResultOk(std::optional<Json>{})); }
};

HALVO_TEST(TestReplyTests)
#include "tst_reply_test.moc"
