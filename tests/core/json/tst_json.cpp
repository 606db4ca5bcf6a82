/*
 * Checks the shared JSON, timestamp and waiting helpers. The first class covers reading numbers
 * and text from JSON, the nesting bound, and ISO 8601 parsing and formatting. The second drives
 * timers, withTimeout and signalWithin, with a FakeClock that moves only when a test advances it,
 * so that limits can be hit to the millisecond; one case needs real timers and uses the system
 * clock. A wait has to be started before the clock is advanced, or its timer would be counted from
 * the later time.
 */
#include "core/json/Json.h"
#include "core/time/Timeout.h"
#include "core/time/Timestamp.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <limits>

using namespace halvo;
using halvo::test::FakeClock;
using halvo::test::runSync;

// Two styles of reader are tested here: the lenient one answers "absent" for whatever it cannot
// use, the strict ones throw AppError when a value has the wrong kind.
class TestJsonHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Where present is false the value column is only filler and is not compared.
    void lenientInt_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("value");
        QTest::newRow("absent") << "null" << false << 0LL;
        QTest::newRow("int") << "42" << true << 42LL;
        QTest::newRow("negative") << "-7" << true << -7LL;
        // Reals lose their fraction toward zero, so 2.9 gives 2 and -2.9 gives -2, not -3.
        QTest::newRow("real truncates") << "2.9" << true << 2LL;
        QTest::newRow("negative real toward zero") << "-2.9" << true << -2LL;
        QTest::newRow("text") << "\" 12 \"" << true << 12LL;
        // A leading zero does not switch the base: octal would give 10. Only the 0x prefix in the
        // next row does, giving 31.
        QTest::newRow("decimal, not octal") << "\"012\"" << true << 12LL;
        QTest::newRow("hex") << "\"0x1F\"" << true << 31LL;
        QTest::newRow("signed text") << "\"-5\"" << true << -5LL;
        QTest::newRow("blank") << "\"  \"" << false << 0LL;
        QTest::newRow("junk") << "\"12a\"" << false << 0LL;
        // A fraction written as text is refused, although the real number 2.9 above is truncated.
        QTest::newRow("real text") << "\"1.5\"" << false << 0LL;
        QTest::newRow("bool") << "true" << false << 0LL;
        QTest::newRow("list") << "[1]" << false << 0LL;
        // Far outside 64 bits, so the answer is absent and not a wrapped or clamped number.
        QTest::newRow("huge real") << "1e300" << false << 0LL;
    }
    void lenientInt() {
        QFETCH(QString, json);
        QFETCH(bool, present);
        QFETCH(qint64, value);
        const Json j = *parseJson(json.toUtf8());
        // The "null" row is passed as a null pointer, which is how a missing key looks to the
        // reader; a JSON null itself is not handed over.
        const auto got = json::lenientInt(j.is_null() ? nullptr : &j);
        QCOMPARE(got.has_value(), present);
        if (present) QCOMPARE(*got, value);
    }

    // Half a surrogate pair stands for no character: it is left out of the UTF-8 written,
    // never sent as "?"; whole pairs and other text stay as they are.
    void loneSurrogatesLeftOut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("high alone") << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") << QByteArray("ab");
        QTest::newRow("low alone") << QString(QChar(0xDE00)) + QStringLiteral("b") << QByteArray("b");
        QTest::newRow("high at the end") << QStringLiteral("ab") + QChar(0xD83D) << QByteArray("ab");
        // The first high half is followed by another high half, so it is dropped alone, and the
        // second must still pair with the low half after it.
        QTest::newRow("two highs then a low") << QString(QChar(0xD83D)) + QString::fromUtf8("\xF0\x9F\x98\x80")
                                              << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("whole pair and Persian") << QString::fromUtf8("\xF0\x9F\x98\x80\xD8\xB3")
                                                << QByteArray("\xF0\x9F\x98\x80\xD8\xB3");
    }
    // Both ways out are checked, the plain UTF-8 conversion and the JSON dump. The dump must add
    // nothing but the quotes, so characters outside ASCII are not turned into escapes.
    void loneSurrogatesLeftOut() {
        QFETCH(QString, text);
        QFETCH(QByteArray, utf8);
        QCOMPARE(QByteArray::fromStdString(toStd(text)), utf8);
        QCOMPARE(QByteArray::fromStdString(dumpJson(jsonText(text))), '"' + utf8 + '"');
    }

    void truncation() {
        QVERIFY(!json::truncToInt(std::nan("")));
        QVERIFY(!json::truncToInt(std::numeric_limits<double>::infinity()));
        // The largest 64-bit integer is about 9.223e18. Converting a larger double is undefined in
        // C++, so the range has to be tested before the cast.
        QVERIFY(!json::truncToInt(9.3e18));
        QCOMPARE(*json::truncToInt(-9.2e18), static_cast<int64_t>(-9.2e18));
    }

    // A null and a missing key both read as absent; a value of another kind is an error. That lets
    // a caller tell "not given" from "malformed".
    void strictReadersFailOnWrongKind() {
        const Json m = *parseJson(std::string_view(R"({"a":"x","b":1,"c":1.5,"d":null})"));
        QCOMPARE(*json::optText(m, "a"), QStringLiteral("x"));
        QVERIFY(!json::optText(m, "d"));
        QVERIFY(!json::optInt(m, "missing"));
        QVERIFY_THROWS_EXCEPTION(AppError, json::optInt(m, "a"));
        // 1.5 is not an integer for optInt, while optIntOrTrunc below accepts it and gives 1. In
        // the other direction optReal takes the integer 1 as 1.0.
        QVERIFY_THROWS_EXCEPTION(AppError, json::optInt(m, "c"));
        QCOMPARE(*json::optIntOrTrunc(m, "c"), 1);
        QCOMPARE(*json::optReal(m, "b"), 1.0);
    }

    // 1.0 must not shrink to 1 on the way through, key order has to hold, and the Persian text is
    // written as it is, not escaped.
    void keepsIntegerAndRealApart() {
        const auto j = parseJson(std::string_view(R"({"i":1,"r":1.0,"t":"فارسی"})"));
        QCOMPARE(QString::fromStdString(dumpJson(*j)), QStringLiteral(R"({"i":1,"r":1.0,"t":"فارسی"})"));
    }

    // Nesting is refused past the bound wherever it hides; brackets inside strings and
    // escaped quotes do not count.
    void nestingDepth_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parses");
        // Builds depth openers, the inner text, then as many closers.
        auto nested = [](int depth, char open, char close, const QByteArray& inner = {}) -> QByteArray {
            return QByteArray(depth, open) + inner + QByteArray(depth, close);
        };
        QTest::newRow("lists at the bound") << nested(kMaxJsonDepth, '[', ']') << true;
        QTest::newRow("lists one above") << nested(kMaxJsonDepth + 1, '[', ']') << false;
        QByteArray maps;
        // Opens one map fewer than the bound because the innermost {} is itself the last level: 63
        // + 1 = 64.
        for (int i = 0; i < kMaxJsonDepth - 1; ++i) maps += "{\"a\":";
        maps += "{}" + QByteArray(kMaxJsonDepth - 1, '}');
        QTest::newRow("maps at the bound") << maps << true;
        QTest::newRow("maps one above") << QByteArray(QByteArray("{\"x\":") + maps + "}") << false;
        QTest::newRow("80,000 levels") << nested(80000, '[', ']') << false;
        // The text is broken as well as deep. The refusal must come without recursing through the
        // million levels, or the stack would run out first.
        QTest::newRow("a million levels, never closed") << QByteArray(1000000, '[') << false;
        // The outer map counts too: 70 lists inside it make 71 levels, though neither part looks
        // unusual at the start of the packet.
        QTest::newRow("deep inside a packet")
            << QByteArray(QByteArray("{\"method\":\"x\",\"params\":") + nested(70, '[', ']', "1") + "}") << false;
        QTest::newRow("brackets in a string") << QByteArray(QByteArray("{\"a\":\"") + QByteArray(200, '[') + "\"}")
                                              << true;
        // The text is an opening quote, an escaped quote and 200 braces. Taking the escaped quote
        // for the end of the string would count the braces as levels and refuse it.
        QTest::newRow("escaped quote keeps the string open")
            << QByteArray(QByteArray("[\"\\\"") + QByteArray(200, '{') + "\"]") << true;
        // 5001 short lists side by side reach only depth 2, so closers have to lower the count
        // again.
        QTest::newRow("wide, not deep") << QByteArray(QByteArray("[") + QByteArray("[1],").repeated(5000) + "[1]]")
                                        << true;
    }
    void nestingDepth() {
        QFETCH(QByteArray, text);
        QFETCH(bool, parses);
        QCOMPARE(parseJson(text).has_value(), parses);
        // jsonError must agree with parseJson on every row: empty when the text parses, a reason
        // when it does not.
        const QString why = jsonError(std::string_view(text.constData(), size_t(text.size())));
        if (parses) QVERIFY2(why.isEmpty(), qPrintable(why));
        else QVERIFY(!why.isEmpty());
        // The wording is compared only when depth is the cause. It spells out 64, so changing
        // kMaxJsonDepth means changing this text too.
        if (!parses && !jsonDepthWithin(std::string_view(text.constData(), size_t(text.size()))))
            QCOMPARE(why, QStringLiteral("nested deeper than 64 levels"));
    }

    // The formatted column shows the output rule: UTC with three fraction digits, or six when the
    // microseconds do not fill whole milliseconds.
    void iso8601_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("epochUs");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("utc ms") << "2024-01-02T03:04:05.123Z" << 1704164645123000LL << "2024-01-02T03:04:05.123Z";
        QTest::newRow("utc us kept") << "2024-01-02T03:04:05.123999Z" << 1704164645123999LL
                                     << "2024-01-02T03:04:05.123999Z";
        QTest::newRow("no fraction") << "2024-01-02T03:04:05Z" << 1704164645000000LL << "2024-01-02T03:04:05.000Z";
        // 06:34:05 less 3 h 30 min is 03:04:05 UTC, the same instant as the row above.
        QTest::newRow("offset") << "2024-01-02T06:34:05+03:30" << 1704164645000000LL << "2024-01-02T03:04:05.000Z";
        // Digits past the sixth are cut, not rounded: .1234567 becomes 123456 microseconds, where
        // rounding would give 123457.
        QTest::newRow("long fraction cut")
            << "2024-01-02T03:04:05.1234567Z" << 1704164645123456LL << "2024-01-02T03:04:05.123456Z";
        // Half a second before 1970 is -500000. Formatting has to step back to the previous second
        // and show .500, not a negative fraction.
        QTest::newRow("before epoch") << "1969-12-31T23:59:59.500Z" << -500000LL << "1969-12-31T23:59:59.500Z";
    }
    void iso8601() {
        QFETCH(QString, text);
        QFETCH(qint64, epochUs);
        QFETCH(QString, formatted);
        const auto t = ts::parseIso8601(text);
        QVERIFY(t);
        QCOMPARE(ts::toEpochMicros(*t), epochUs);
        QCOMPARE(ts::formatIso8601Utc(*t), formatted);
    }

    // Bad text gives an empty result, not an exception. The last entry is a valid time with text
    // after it, so a matching start is not enough.
    void iso8601Rejects() {
        for (const char* bad : {"", "2024-13-01T00:00:00Z", "yesterday", "2024-01-02T03:04:05Zjunk"})
            QVERIFY2(!ts::parseIso8601(QString::fromLatin1(bad)), bad);
    }

    void localTimeHasNoZone() {
        // Tests run with TZ=Asia/Tehran (+03:30, no DST since 2022).
        const auto t = ts::parseIso8601(QStringLiteral("2024-06-01T12:00:00"));
        QVERIFY(t);
        // Without a zone the text is read as local time: 12:00 less 3 h 30 min is 08:30 UTC. The
        // local format below carries no suffix, so it gives back the text that was read.
        QCOMPARE(ts::formatIso8601Utc(*t), QStringLiteral("2024-06-01T08:30:00.000Z"));
        QCOMPARE(ts::formatIso8601Local(*t), QStringLiteral("2024-06-01T12:00:00.000"));
    }
};
HALVO_TEST(TestJsonHelpers)

namespace {
// Sleeps on the clock it is given, so under a FakeClock it finishes only when the test advances
// far enough. The clock is held by reference and must outlive the task.
QCoro::Task<int> slowValue(Clock& clock, int ms, int value) {
    co_await clock.sleep(std::chrono::milliseconds(ms));
    co_return value;
}
// The co_return is never reached, but it makes this function a coroutine. The exception is then
// kept in the task and raised at co_await, instead of escaping from the plain call before
// withTimeout has begun.
QCoro::Task<int> failing() {
    throw AppError(QStringLiteral("boom"));
    co_return 0;
}
// A bare signal source for signalWithin. Like the test classes it has Q_OBJECT in a .cpp file, so
// the moc include at the end is needed for it to link.
class Emitter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void fired(int value);
};
// Work and limit run on the same clock, so one advance moves both, and only workMs and limitMs
// decide which ends first.
QCoro::Task<int> bounded(Clock& clock, int workMs, int limitMs) {
    co_return co_await withTimeout(slowValue(clock, workMs, 7), std::chrono::milliseconds(limitMs),
                                   QStringLiteral("work"), clock);
}
}  // namespace

class TestClockAndTimeout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timersFireInDueOrder() {
        FakeClock clock;
        QObject ctx;
        QStringList fired;
        // The later timer is registered first, so firing in order of registration would show up as
        // "b" before "a".
        clock.singleShot(std::chrono::milliseconds(300), &ctx, [&] { fired << QStringLiteral("b"); });
        clock.singleShot(std::chrono::milliseconds(100), &ctx, [&] { fired << QStringLiteral("a"); });
        clock.advance(std::chrono::milliseconds(200));
        QCOMPARE(fired, QStringList{QStringLiteral("a")});
        QCOMPARE(clock.monotonicMs(), 200);
        // Brings the clock to exactly 300: a timer is due when its time is reached, not only once
        // it has passed.
        clock.advance(std::chrono::milliseconds(100));
        QCOMPARE(fired, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }

    void timeoutWinsOverSlowWork() {
        FakeClock clock;
        std::optional<QString> error;
        std::optional<int> value;
        // The coroutine reaches its captures through the lambda object, so the lambda is kept in a
        // named variable that outlives the task.
        auto run = [&]() -> QCoro::Task<> {
            try {
                value = co_await bounded(clock, 5000, 1000);
            } catch (const AppError& e) {
                error = e.message();
            }
        };
        // A QCoro task runs at once up to its first suspension, so the work's sleep and the limit
        // are both set before the clock moves.
        auto t = run();
        clock.advance(std::chrono::milliseconds(999));
        QVERIFY(!error && !value);
        // 999 + 1 reaches the limit exactly; the message is built from the label "work" and the
        // limit in milliseconds.
        clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(error.value_or(QString()), QStringLiteral("work timed out after 1000 ms"));
        // The late completion must not crash anything.
        clock.advance(std::chrono::milliseconds(5000));
        // The clock is now at 6000, past the 5000 the work needed, and its result must not reach
        // the waiter that has already had the error.
        QVERIFY(!value);
    }

    void workWinsOverTimeout() {
        FakeClock clock;
        std::optional<int> value;
        auto run = [&]() -> QCoro::Task<> { value = co_await bounded(clock, 10, 1000); };
        auto t = run();
        // The work ends at 10 ms, long before the limit of 1000. The -1 below stands for "no value
        // yet", so an unfinished wait fails the comparison.
        clock.advance(std::chrono::milliseconds(10));
        QCOMPARE(value.value_or(-1), 7);
    }

    // The signal before the limit, the limit before the signal, the sender gone first; later
    // signals and limits find nothing of a wait that has ended.
    void signalWithinLimit_data() {
        QTest::addColumn<int>("event");  // 0 the signal, 1 the limit, 2 the sender destroyed
        QTest::addColumn<bool>("fired");
        QTest::newRow("signal first") << 0 << true;
        QTest::newRow("limit first") << 1 << false;
        QTest::newRow("sender gone") << 2 << false;
    }
    void signalWithinLimit() {
        QFETCH(int, event);
        QFETCH(bool, fired);
        FakeClock clock;
        auto emitter = std::make_unique<Emitter>();
        auto waiting = signalWithin(emitter.get(), &Emitter::fired, std::chrono::milliseconds(500), clock);
        // One millisecond short of the limit, so the event chosen by the row is what ends the
        // wait.
        clock.advance(std::chrono::milliseconds(499));
        if (event == 0) Q_EMIT emitter->fired(1);
        if (event == 1) clock.advance(std::chrono::milliseconds(1));
        // The clock stays at 499 here, so the destruction itself must end the wait with false,
        // without waiting for the limit.
        if (event == 2) emitter.reset();
        QCOMPARE(runSync(std::move(waiting)), fired);
        // Tries to wake the finished wait again, by a second signal and then by moving past 500
        // ms. In the "sender gone" row there is nothing left to emit.
        if (emitter) Q_EMIT emitter->fired(2);
        clock.advance(std::chrono::milliseconds(1000));
        QCoreApplication::processEvents();
        // The limit's timer must be released however the wait ended, also when the signal came
        // first and the timer never fired.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // The signal and the limit in one turn of the event loop, the signal first: the wait ends
    // once, with the signal. (When a time-out resumed the wait while the signal's delivery
    // was still queued, that delivery reached an awaiter that no longer existed.)
    void signalAndLimitInOneTurn() {
        Emitter emitter;
        QTimer first;  // started before the wait's own timer, due at the same time
        // Coarse Qt timers may be shifted by a few per cent to share wake-ups, which could change
        // which of the two comes first.
        first.setTimerType(Qt::PreciseTimer);
        first.setSingleShot(true);
        connect(&first, &QTimer::timeout, &emitter, [&emitter] {
            Q_EMIT emitter.fired(1);
            // A second signal in the same turn must not resume the wait again.
            Q_EMIT emitter.fired(2);
        });
        first.start(10);
        auto waiting = signalWithin(&emitter, &Emitter::fired, std::chrono::milliseconds(10), Clock::system());
        // Blocks the thread without running the event loop, so both 10 ms timers are overdue and
        // are handled together once runSync starts it.
        QThread::msleep(30);  // both are due when the loop runs next
        QCOMPARE(runSync(std::move(waiting)), true);
        QCoreApplication::processEvents();
        Q_EMIT emitter.fired(3);
        QCoreApplication::processEvents();
    }

    // The error is raised before any suspension, so withTimeout has to hand on a failure that is
    // already there when it starts waiting.
    void errorPassesThrough() {
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 runSync(withTimeout(failing(), std::chrono::milliseconds(1000), QStringLiteral("x"))));
    }
};
HALVO_TEST(TestClockAndTimeout)

#include "tst_json.moc"
