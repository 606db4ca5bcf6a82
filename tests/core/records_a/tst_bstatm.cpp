/*
 * Checks how BStatM is read from JSON and written back, and how it judges its own timestamps. The
 * times in the freshness and usability tables are offsets from the fixed kNow, so the results
 * don't depend on the day the tests run. The only call that leaves out the current time gets it
 * from a FakeClock installed for that one check. Usability and online freshness are asked of the
 * same parsed record, because the two answers can differ.
 */
#include "core/module/BStatM.h"
#include "core/util/AppError.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

namespace {
const Micros kNow = ts::fromEpochMillis(1704067200000);  // 2024-01-01T00:00:00Z
// Gives the ISO text for a moment relative to kNow, negative meaning the past: at(-10'000'000) is
// ten seconds before midnight, 23:59:50 UTC on the previous day.
QString at(int64_t offsetUs) { return ts::formatIso8601Utc(kNow + std::chrono::microseconds(offsetUs)); }
}  // namespace

class TestBStatM : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("full report in wire order")
            << R"({"t":"bstat","mid":"m1","online":true,"stale":false,"staleReason":"none","lastOnline":"2024-01-01T00:00:00.000Z","cat":"2023-12-31T23:59:00.000Z","uat":"2024-01-01T00:00:00.123456Z","observedAt":"2024-01-01T00:00:01.000Z","_cnt":4,"_backendReceivedAt":"2024-01-01T00:00:02.000Z"})"
            << R"({"t":"bstat","mid":"m1","online":true,"stale":false,"staleReason":"none","lastOnline":"2024-01-01T00:00:00.000Z","cat":"2023-12-31T23:59:00.000Z","uat":"2024-01-01T00:00:00.123456Z","observedAt":"2024-01-01T00:00:01.000Z","_cnt":4,"_backendReceivedAt":"2024-01-01T00:00:02.000Z"})";
        // Absent fields are written as explicit nulls, so the set and order of keys stay the same
        // whatever was read.
        QTest::newRow("only mid writes eleven keys")
            << R"({"mid":"m1"})"
            << R"({"t":null,"mid":"m1","online":null,"stale":null,"staleReason":null,"lastOnline":null,"cat":null,"uat":null,"observedAt":null,"_cnt":null,"_backendReceivedAt":null})";
        // 03:30 at offset +03:30 is midnight UTC, and 7.9 is cut to 7. A date that can't be read,
        // whether text or number, turns into null and does not fail the record.
        QTest::newRow("keys out of order, offset time, counter truncated, bad dates dropped")
            << R"({"_cnt":7.9,"uat":"2024-01-01T03:30:00+03:30","mid":"m","cat":"yesterday","lastOnline":12})"
            << R"({"t":null,"mid":"m","online":null,"stale":null,"staleReason":null,"lastOnline":null,"cat":null,"uat":"2024-01-01T00:00:00.000Z","observedAt":null,"_cnt":7,"_backendReceivedAt":null})";
    }
    void roundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        test::compareRewrite(test::rewritten<BStatM>, in, out);
    }

    // Unlike dates, these fields accept no substitute kind: 1 is not a boolean and "7" is not a
    // counter. One such field rejects the whole record.
    void wrongKindFails_data() {
        QTest::addColumn<QString>("in");
        QTest::newRow("mid number") << R"({"mid":1})";
        QTest::newRow("t bool") << R"({"t":true})";
        QTest::newRow("staleReason list") << R"({"staleReason":[]})";
        QTest::newRow("online int") << R"({"online":1})";
        QTest::newRow("stale text") << R"({"stale":"true"})";
        QTest::newRow("_cnt text") << R"({"_cnt":"7"})";
        QTest::newRow("not a map") << R"([1])";
    }
    void wrongKindFails() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, BStatM::fromMap(J(in)));
    }

    void freshness_data() {
        QTest::addColumn<qint64>("offsetUs");  // the stamp relative to now
        QTest::addColumn<bool>("fresh");
        // The window is uneven and includes both ends: 180 s back and 30 s ahead still pass, one
        // microsecond more does not. The LL suffixes matter, since Qt Test checks the type of each
        // streamed value against the column and a plain 0 would be an int.
        QTest::newRow("now") << 0LL << true;
        QTest::newRow("180 s old") << -180'000'000LL << true;
        QTest::newRow("180.000001 s old") << -180'000'001LL << false;
        QTest::newRow("30 s ahead") << 30'000'000LL << true;
        QTest::newRow("30.000001 s ahead") << 30'000'001LL << false;
    }
    void freshness() {
        QFETCH(qint64, offsetUs);
        QFETCH(bool, fresh);
        const Micros stamp = kNow + std::chrono::microseconds(offsetUs);
        QCOMPARE(BStatM::isConnectionTimestampFresh(stamp, kNow), fresh);
        // Without an explicit now the default clock decides.
        test::FakeClock clock(kNow);
        // The default clock now points at a local object, so it has to be cleared before this
        // function returns.
        Clock::setDefaultClock(&clock);
        QCOMPARE(BStatM::isConnectionTimestampFresh(stamp), fresh);
        Clock::setDefaultClock(nullptr);
        // A missing stamp counts as not fresh.
        QVERIFY(!BStatM::isConnectionTimestampFresh(std::nullopt, kNow));
    }

    void usable_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("onlineFresh");
        QTest::newRow("stale offline report is usable")
            << QStringLiteral(R"({"online":false,"stale":true,"uat":"%1"})").arg(at(-10'000'000)) << true << false;
        // The stale flag blocks an online report from being usable, but isOnlineFreshAt still says
        // true for the same 10 s old stamp. The offline row above shows that stale does not block
        // an offline report.
        QTest::newRow("stale online report is not")
            << QStringLiteral(R"({"online":true,"stale":true,"uat":"%1"})").arg(at(-10'000'000)) << false << true;
        // lastOnline is 200 s old, beyond the 180 s limit, and the 5 s old uat can't rescue it.
        QTest::newRow("lastOnline decides before uat")
            << QStringLiteral(R"({"online":true,"lastOnline":"%1","uat":"%2"})").arg(at(-200'000'000), at(-5'000'000))
            << false << false;
        QTest::newRow("observedAt decides first")
            << QStringLiteral(R"({"online":true,"observedAt":"%1","lastOnline":"%2"})")
                   .arg(at(-1'000'000), at(-900'000'000))
            << true << true;
        QTest::newRow("only cat") << QStringLiteral(R"({"online":true,"cat":"%1"})").arg(at(-10'000'000)) << true
                                  << true;
        // For an offline report the 900 s old lastOnline is passed over and the 1 s old uat
        // decides. Online freshness is false simply because online is false.
        QTest::newRow("offline falls to uat, not lastOnline")
            << QStringLiteral(R"({"online":false,"lastOnline":"%1","uat":"%2"})").arg(at(-900'000'000), at(-1'000'000))
            << true << false;
        // The first time present in the order decides, not the newest one: cat is 1 s old but is
        // not consulted.
        QTest::newRow("uat old, cat fresh: uat decides")
            << QStringLiteral(R"({"online":false,"uat":"%1","cat":"%2"})").arg(at(-900'000'000), at(-1'000'000))
            << false << false;
        QTest::newRow("no times") << R"({"online":true})" << false << false;
        // Without an online value even a stamp equal to now gives false for both questions.
        QTest::newRow("online absent") << QStringLiteral(R"({"uat":"%1"})").arg(at(0)) << false << false;
    }
    void usable() {
        QFETCH(QString, in);
        QFETCH(bool, usable);
        QFETCH(bool, onlineFresh);
        const BStatM b = BStatM::fromMap(J(in));
        QCOMPARE(b.isUsableAt(kNow), usable);
        QCOMPARE(b.isOnlineFreshAt(kNow), onlineFresh);
    }
};
HALVO_TEST(TestBStatM)
#include "tst_bstatm.moc"
