/*
 * Checks how RPC replies are judged and how their failure text is worded, with one table row per
 * reply. In the first test a reply text is parsed and handed to rpcResultOk, which decides whether
 * a module command succeeded, and to cloudReplyError, which gives the backend's error text or
 * none. Further tables cover replyFailureText, which picks the text for a missing or failed reply
 * and takes a fallback, and shownErrorText, which strips a leading exception prefix. A data
 * function fills the table that its test method reads with QFETCH, so column names and types must
 * match in both.
 */
#include "net/rpc/ReplyError.h"
#include "net/rpc/RpcReply.h"
#include "support/TestRegistry.h"

#include "core/util/AppError.h"

#include <QTest>

using namespace halvo;

class TestReplyTests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("commandOk");      // module command reply test
        QTest::addColumn<QString>("cloudError");  // empty: backend reply is good
        // The two checks part here: a null reply fails a module command, while cloudReplyError
        // finds no error in it.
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
        // An error key holding null still fails the module command, yet the backend check reports
        // nothing for it.
        QTest::newRow("error null") << R"({"error":null,"params":{}})" << false << "";
        QTest::newRow("error map without message") << R"({"error":{"code":3}})" << false << "Request failed";
        QTest::newRow("payload error") << R"({"payload":{"error":{"message":"Busy"}}})" << false << "Busy";
        QTest::newRow("payload success false") << R"({"payload":{"success":false}})" << false << "Request failed";
        QTest::newRow("payload status error") << R"({"payload":{"status":"error"}})" << false << "Request failed";
        QTest::newRow("payload good") << R"({"payload":{"params":{}}})" << true << "";
        // The payload is looked into as a map, so the plain text "error" in its place does not
        // count as a failure.
        QTest::newRow("payload not a map") << R"({"payload":"error"})" << true << "";
        QTest::newRow("deeper error ignored") << R"({"params":{"error":1}})" << true << "";
    }
    void replies() {
        QFETCH(QString, reply);
        QFETCH(bool, commandOk);
        QFETCH(QString, cloudError);
        // The parse result is dereferenced directly, so a row must hold valid JSON. The text
        // "null" parses to a Json null and not to an empty optional.
        const Json j = *parseJson(reply.toUtf8());
        // A Json null is turned into a null pointer, so the first row tests the pointer form of a
        // missing reply.
        QCOMPARE(rpcResultOk(j.is_null() ? nullptr : &j), commandOk);
        const auto err = cloudReplyError(j);
        // No error and an empty error text look the same after value_or, so an empty cloudError
        // column cannot tell them apart.
        QCOMPARE(err.value_or(QString()), cloudError);
    }

    void missingReplyFails() { QVERIFY(!rpcResultOk(std::optional<Json>{})); }

    // The text a user sees for a refused module request.
    void errorText_data() {
        QTest::addColumn<QString>("reply");  // "" for no reply
        QTest::addColumn<QString>("text");   // the failure text shown ("-" is the fallback)
        QTest::newRow("no reply") << "" << "Connection error";
        QTest::newRow("null reply") << "null" << "Connection error";
        // Within an error map msg wins over message, and message over code. A null entry is passed
        // over, as the "Late" row below shows.
        QTest::newRow("msg first") << R"({"error":{"code":7,"message":"m","msg":"Busy"}})" << "Busy";
        QTest::newRow("message before code") << R"({"error":{"code":7,"message":"Full"}})" << "Full";
        QTest::newRow("code as text") << R"({"error":{"code":404}})" << "404";
        QTest::newRow("null msg skipped") << R"({"error":{"msg":null,"message":"Late"}})" << "Late";
        // An error map ends the search even without a usable text, so the payload's "inner" is not
        // shown. Only when error itself is null, as in a later row, is the payload read instead.
        QTest::newRow("map without any: no text, payload not read")
            << R"({"error":{"x":1},"payload":{"error":"inner"}})" << "-";
        QTest::newRow("error text") << R"({"error":"timeout","ip":"10.0.0.2"})" << "timeout";
        QTest::newRow("error number") << R"({"error":5})" << "5";
        QTest::newRow("error flag") << R"({"error":true})" << "true";
        QTest::newRow("null error reads the payload") << R"({"error":null,"payload":{"error":"inner"}})" << "inner";
        QTest::newRow("payload error map") << R"({"payload":{"error":{"message":"Denied"}}})" << "Denied";
        QTest::newRow("payload error text") << R"({"payload":{"error":"Nope"}})" << "Nope";
        QTest::newRow("payload failure without error") << R"({"payload":{"success":false}})" << "-";
        QTest::newRow("status error without text") << R"({"status":"error"})" << "-";
        QTest::newRow("exception prefix dropped") << R"({"error":{"msg":"Exception: Out of range"}})"
                                                  << "Out of range";
        QTest::newRow("prefix inside kept") << R"({"error":"No Exception: here"})" << "No Exception: here";
        QTest::newRow("blank text falls back") << R"({"error":"  "})" << "-";
        QTest::newRow("deeper error ignored") << R"({"params":{"error":"x"},"success":false})" << "-";
    }
    void errorText() {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        std::optional<Json> r;
        // An empty row leaves r without a value, which keeps "no reply at all" apart from the
        // parsed text "null"; both must give the connection text.
        if (!reply.isEmpty()) r = *parseJson(reply.toUtf8());
        QCOMPARE(replyFailureText(r, QStringLiteral("-")), text);
    }

    void shownTextDropsExceptionPrefix_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("prefix") << "Exception: Timed out" << "Timed out";
        // Nothing follows the prefix, so the result is empty: shownErrorText puts no fallback in
        // its place.
        QTest::newRow("only prefix") << "Exception: " << "";
        QTest::newRow("no prefix") << "Timed out" << "Timed out";
        QTest::newRow("case differs") << "exception: x" << "exception: x";
        QTest::newRow("twice, once dropped") << "Exception: Exception: x" << "Exception: x";
    }
    void shownTextDropsExceptionPrefix() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(shownErrorText(text), shown);
        // The same text carried by an exception must be shown alike, so each row also runs through
        // the exception_ptr overload.
        QCOMPARE(shownErrorText(std::make_exception_ptr(AppError(text))), shown);
    }
};

HALVO_TEST(TestReplyTests)
#include "tst_reply_test.moc"
