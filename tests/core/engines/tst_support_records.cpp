/*
 * Checks how support data is read, named and merged. Backend JSON goes through the fromJson
 * functions, where wrong or missing values should end as defaults or empty optionals and not as
 * errors. Idempotency keys are tested with a fixed clock, first with known bytes and then with the
 * real random source, and after that through the holder that keeps a key for retries. The rest
 * covers display text for sizes and labels, and the merge of account devices with locally stored
 * configurations, compared as one line of text.
 */
#include "core/support/SupportDeviceOptions.h"
#include "core/support/SupportKeys.h"
#include "core/support/SupportRecords.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace halvo;
using halvo::test::J;

// Support records read leniently from backend replies, the keys and labels the support
// screens share, and the merge of support device options. Tests run in Asia/Tehran.
namespace {

QString iso(Micros t) { return ts::formatIso8601Utc(t); }

ConfigM config(const QString& mid, std::optional<QString> name = std::nullopt) {
    ConfigM c;
    c.mid = mid;
    c.nodeName = std::move(name);
    return c;
}

// Writes each option as id/name/A or L, with "-" for a missing name and A for an account device.
// The list order is kept, so comparing the text checks the sorting as well.
QString describe(const QList<SupportDeviceOption>& options) {
    QStringList out;
    for (const SupportDeviceOption& o : options)
        out << o.mid + u'/' + o.name.value_or(QStringLiteral("-")) + u'/' + (o.accountDevice ? u'A' : u'L');
    return out.join(u' ');
}

}  // namespace

class TestSupportRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticket_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("needsReply");
        QTest::addColumn<qint64>("revision");
        QTest::addColumn<QString>("lastActivity");
        // An empty map gives a new, active ticket with revision 0 and the epoch as its last
        // activity. The later rows change single fields against this.
        QTest::newRow("defaults") << "{}"
                                  << "new" << true << false << qint64(0) << "1970-01-01T00:00:00.000Z";
        QTest::newRow("resolved") << R"({"status":"resolved"})"
                                  << "resolved" << false << false << qint64(0) << "1970-01-01T00:00:00.000Z";
        QTest::newRow("closed") << R"({"status":"closed"})"
                                << "closed" << false << false << qint64(0) << "1970-01-01T00:00:00.000Z";
        // The reply flag follows responseState, as the next row shows, and a whole number sent as
        // text is accepted as a revision.
        QTest::newRow("waiting for the customer")
            << R"({"status":"waiting_for_customer","responseState":"waiting_for_customer","revision":"3"})"
            << "waiting_for_customer" << true << true << qint64(3) << "1970-01-01T00:00:00.000Z";
        // The upper-case state is not recognised, so no reply is asked for. A JSON number with a
        // fraction is cut to 3, not rounded to 4.
        QTest::newRow("reply state compares exactly")
            << R"({"responseState":"WAITING_FOR_CUSTOMER","revision":3.7})"
            << "new" << true << false << qint64(3) << "1970-01-01T00:00:00.000Z";
        // Text must be a whole number: "3.7" gives 0, although the number 3.7 gives 3.
        QTest::newRow("decimal text revision") << R"({"revision":"3.7"})"
                                               << "new" << true << false << qint64(0) << "1970-01-01T00:00:00.000Z";
        // Text is trimmed and may be hexadecimal: 0x1A is 26.
        QTest::newRow("hex text revision") << R"({"revision":" 0x1A "})"
                                           << "new" << true << false << qint64(26) << "1970-01-01T00:00:00.000Z";
        // A number is turned into text for the status, but a boolean is no number for the revision
        // and leaves it at 0.
        QTest::newRow("numbers as text, dates read")
            << R"({"status":42,"revision":true,"lastActivityAt":"2024-05-01T10:00:00Z"})"
            << "42" << true << false << qint64(0) << "2024-05-01T10:00:00.000Z";
        // 13:30 in Tehran is 10:00 UTC, so this row depends on the zone the tests run in.
        QTest::newRow("date without zone is local")
            << R"({"lastActivityAt":"2024-05-01T13:30:00"})"
            << "new" << true << false << qint64(0) << "2024-05-01T10:00:00.000Z";
        // An explicit null counts as missing, so the status falls back to "new".
        QTest::newRow("date that is not a date") << R"({"lastActivityAt":"soon","status":null})"
                                                 << "new" << true << false << qint64(0) << "1970-01-01T00:00:00.000Z";
    }
    void ticket() {
        QFETCH(QString, map);
        QFETCH(QString, status);
        QFETCH(bool, active);
        QFETCH(bool, needsReply);
        QFETCH(qint64, revision);
        QFETCH(QString, lastActivity);
        const SupportTicket t = SupportTicket::fromJson(J(map));
        QCOMPARE(t.status, status);
        QCOMPARE(t.isActive(), active);
        QCOMPARE(t.needsCustomerReply(), needsReply);
        QCOMPARE(t.revision, revision);
        QCOMPARE(iso(t.lastActivityAt), lastActivity);
    }

    void pagesAndConfiguration() {
        // Two of the four entries remain: the one with an empty id and the one that is not a map
        // are dropped, and the numeric id becomes text. The total is the backend's 12, not the
        // number of tickets kept.
        const SupportTicketList list = SupportTicketList::fromJson(
            J(QStringLiteral(R"({"data":[{"id":"a"},{"id":""},{"id":7},"junk"],"total":12})")));
        QCOMPARE(list.tickets.size(), 2);
        QCOMPARE(list.tickets[1].id, QStringLiteral("7"));
        QCOMPARE(list.total, 12);

        // A category without a key is dropped, and one without a priority gets "normal". The
        // unrelated "source" entry has no effect.
        const SupportConfiguration c = SupportConfiguration::fromJson(J(QStringLiteral(
            R"({"categories":[{"key":"app","name":"App"},{"key":"","name":"x"},{"key":"billing","name":"Payments","defaultPriority":"high"}],"source":{"name":"x"}})")));
        QCOMPARE(c.categories.size(), 2);
        QCOMPARE(c.categories[0].defaultPriority, QStringLiteral("normal"));
        QCOMPARE(c.categories[1].defaultPriority, QStringLiteral("high"));
        QVERIFY(SupportConfiguration::fromJson(J(QStringLiteral(R"({"categories":"none"})"))).categories.isEmpty());
    }

    void ticketDetail() {
        const SupportTicketDetail d = SupportTicketDetail::fromJson(J(QStringLiteral(R"({
            "ticket": {"id": "t1", "ticketNumber": "HX-1"},
            "messages": [{"id": 5, "sequence": 2, "authorType": "external_customer", "body": "hi"}, 3],
            "attachments": [{"id": 15, "messageId": "7", "byteSize": 1536}, {"id": 16}],
            "lastReadMessageSequence": 2,
            "deviceSnapshots": {"selectedModuleId": "AB12", "pendingRequest": {"instructions": "please"}}})")));
        QCOMPARE(d.ticket.ticketNumber, QStringLiteral("HX-1"));
        // Unlike the ticket list, the detail keeps an entry that is not a map, so the 3 becomes a
        // message of its own.
        QCOMPARE(d.messages.size(), 2);
        QVERIFY(d.messages[0].isCustomer());
        QCOMPARE(d.messages[1].authorType, QStringLiteral("system"));  // not a map: all defaults
        QVERIFY(!d.messages[1].isCustomer());
        QCOMPARE(d.attachments[0].messageId, std::optional<int64_t>(7));
        // A missing message id stays empty and does not become 0, so it cannot be mistaken for a
        // real id.
        QCOMPARE(d.attachments[1].messageId, std::nullopt);
        QCOMPARE(d.attachments[1].filename, QStringLiteral("attachment"));
        QCOMPARE(d.attachments[1].mimeType, QStringLiteral("application/octet-stream"));
        QCOMPARE(d.lastReadMessageSequence, 2);
        QCOMPARE(d.deviceSnapshots.selectedModuleId, std::optional<QString>(QStringLiteral("AB12")));
        // One filled field is enough for a pending request to exist; its missing requestId then
        // reads as empty text.
        QVERIFY(d.deviceSnapshots.pendingRequest);
        QCOMPARE(d.deviceSnapshots.pendingRequest->requestId, QString());
        QCOMPARE(d.deviceSnapshots.pendingRequest->instructions, QStringLiteral("please"));

        // An empty or missing pending request is none; a missing ticket reads as defaults.
        for (const char* text : {R"({"deviceSnapshots":{"pendingRequest":{}}})", R"({"deviceSnapshots":"x"})", "{}"}) {
            // The three inputs are an empty request, snapshots of the wrong type and no snapshots
            // at all. None may produce a request.
            const SupportTicketDetail e = SupportTicketDetail::fromJson(J(QString::fromUtf8(text)));
            QVERIFY(!e.deviceSnapshots.pendingRequest);
            QCOMPARE(e.ticket.status, QStringLiteral("new"));
            QVERIFY(e.messages.isEmpty());
        }
        QVERIFY(SupportTicketDetail::fromJson(J(QStringLiteral(R"({"messages":"text"})"))).messages.isEmpty());

        const SupportDiagnosticReceipt r = SupportDiagnosticReceipt::fromJson(J(QStringLiteral(R"({"reportId":"x"})")));
        QCOMPARE(r.state, QStringLiteral("report_created"));
        QCOMPARE(r.ticketId, std::nullopt);
    }

    void idempotencyKey() {
        test::FakeClock clock(ts::fromEpochMicros(1717243200123456));
        const auto random = [](int n) {
            QByteArray b(n, '\0');
            // Gives predictable bytes: 0A first, then F1, F2 and so on. The small first byte shows
            // that its leading zero is kept in the hex text.
            for (int i = 0; i < n; ++i) b[i] = char(i == 0 ? 0x0A : 0xF0 + i);
            return b;
        };
        // The key is the prefix, the scope, the clock's microseconds and 12 random bytes as 24 hex
        // digits, joined by hyphens.
        QCOMPARE(supportIdempotencyKey(QStringLiteral("snapshot-r-17"), clock, random),
                 QStringLiteral("halvox-snapshot-r-17-1717243200123456-0af1f2f3f4f5f6f7f8f9fafb"));

        // The real source: 24 lower-case hex digits, different every time.
        const QRegularExpression form(QStringLiteral("\\Ahalvox-reply-1717243200123456-[0-9a-f]{24}\\z"));
        // Both keys must carry the same microseconds to fit the pattern, so only the random part
        // can make them differ.
        const QString a = supportIdempotencyKey(QStringLiteral("reply"), clock);
        const QString b = supportIdempotencyKey(QStringLiteral("reply"), clock);
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(form.match(b).hasMatch());
        QVERIFY(a != b);
    }

    void heldKeys() {
        test::FakeClock clock;
        HeldIdempotencyKey held;
        const QString first = held.take(QStringLiteral("reply"), {}, clock);
        QCOMPARE(held.take(QStringLiteral("reply"), {}, clock), first);  // a retry reuses it
        // Success drops the held key. Without this, the next reply would go out under the key of
        // the one already sent.
        held.succeeded();
        QVERIFY(held.take(QStringLiteral("reply"), {}, clock) != first);

        // The second argument names what the key is for. The held key is reused only while that
        // stays the same.
        const QString r1 = held.take(QStringLiteral("snapshot-r1"), QStringLiteral("r1"), clock);
        QCOMPARE(held.take(QStringLiteral("snapshot-r1"), QStringLiteral("r1"), clock), r1);
        // Another request must not reuse the key held for r1, so a new one is made with the new
        // scope in it.
        const QString r2 = held.take(QStringLiteral("snapshot-r2"), QStringLiteral("r2"), clock);
        QVERIFY(r2 != r1);
        QVERIFY(r2.startsWith(QStringLiteral("halvox-snapshot-r2-")));
    }

    void bytes_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0 B";
        QTest::newRow("negative") << qint64(-5) << "-5 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B";
        QTest::newRow("1024") << qint64(1024) << "1.0 KB";
        // 1280 / 1024 is exactly 1.25. Rounding half to even would print 1.2, so the tie has to be
        // rounded up.
        QTest::newRow("1280 rounds half up") << qint64(1280) << "1.3 KB";
        QTest::newRow("1536") << qint64(1536) << "1.5 KB";
        // The unit is chosen from the byte count before rounding. One byte short of a megabyte
        // therefore stays in KB and shows as 1024.0.
        QTest::newRow("1048575") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("1048576") << qint64(1048576) << "1.0 MB";
        QTest::newRow("2.25 MB rounds up") << qint64(2359296) << "2.3 MB";
        QTest::newRow("int64 max") << std::numeric_limits<qint64>::max() << "8796093022207.0 MB";
    }
    void bytes() {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(supportFormatBytes(n), text);
    }

    void labels() {
        QCOMPARE(supportStatusLabel(QStringLiteral("waiting_for_customer")), QStringLiteral("Waiting for you"));
        QCOMPARE(supportStatusLabel(QStringLiteral("new")), QStringLiteral("Received"));
        QCOMPARE(supportStatusLabel(QStringLiteral("Open")), QStringLiteral("Open"));
        // A status without its own label is shown as its code, with underscores turned into
        // spaces.
        QCOMPARE(supportStatusLabel(QStringLiteral("escalated_to_engineering")),
                 QStringLiteral("escalated to engineering"));
        // A known key has its own label, which wins over the backend's name "x"; "billing" below
        // shows the backend's name instead.
        QCOMPARE(localizedSupportCategoryName({QStringLiteral("device"), QStringLiteral("x"), {}}),
                 QStringLiteral("Device problem"));
        QCOMPARE(localizedSupportCategoryName({QStringLiteral("billing"), QStringLiteral("Payments"), {}}),
                 QStringLiteral("Payments"));
    }

    void mergeOptions_data() {
        QTest::addColumn<QList<SupportDeviceOption>>("account");
        QTest::addColumn<QList<ConfigM>>("configs");
        QTest::addColumn<QString>("merged");
        const auto acc = [](QString mid, std::optional<QString> name) {
            return SupportDeviceOption{std::move(mid), std::move(name), true};
        };
        // Ids match after trimming and without regard to case. The account's spelling of the id is
        // kept, and the stored name is trimmed.
        QTest::newRow("stored name fills a nameless account device")
            << QList<SupportDeviceOption>{acc("AB12", std::nullopt)} << QList<ConfigM>{config(" ab12 ", " Garage ")}
            << "AB12/Garage/A";
        QTest::newRow("account name wins") << QList<SupportDeviceOption>{acc("AB12", QStringLiteral("Pump"))}
                                           << QList<ConfigM>{config("AB12", "Garage")} << "AB12/Pump/A";
        // The prefix is part of the id, so these two stay separate devices.
        QTest::newRow("prefix makes another module")
            << QList<SupportDeviceOption>{} << QList<ConfigM>{config("velto-AB12"), config("AB12")}
            << "AB12/-/L velto-AB12/-/L";
        // The three configurations are one module. The blank name is skipped, "Later" is the first
        // real one, and the id keeps its first spelling.
        QTest::newRow("first stored name wins, blank names are none")
            << QList<SupportDeviceOption>{}
            << QList<ConfigM>{config("C1", "  "), config("c1", "Later"), config("C1", "Last")} << "C1/Later/L";
        // Here the last row wins, with both its name and its spelling of the id, unlike the stored
        // configurations above.
        QTest::newRow("later account row replaces an earlier one")
            << QList<SupportDeviceOption>{acc("X1", QStringLiteral("Old")), acc("x1", QStringLiteral("New"))}
            << QList<ConfigM>{} << "x1/New/A";
        // Within each group the order ignores case and uses the id where there is no name, so M1
        // comes between aardvark and m2. The configuration with an empty id is left out.
        QTest::newRow("order: account first, then by display name or id")
            << QList<SupportDeviceOption>{acc("Z9", QStringLiteral("beta")), acc("A1", QStringLiteral("Alpha"))}
            << QList<ConfigM>{config("m2", "m2"), config("M1"), config("", "ghost"), config("K5", "aardvark")}
            << "A1/Alpha/A Z9/beta/A K5/aardvark/L M1/-/L m2/m2/L";
    }
    void mergeOptions() {
        QFETCH(QList<SupportDeviceOption>, account);
        QFETCH(QList<ConfigM>, configs);
        QFETCH(QString, merged);
        QCOMPARE(describe(mergeSupportDeviceOptions(account, configs)), merged);
    }
};
HALVO_TEST(TestSupportRecords)
#include "tst_support_records.moc"
