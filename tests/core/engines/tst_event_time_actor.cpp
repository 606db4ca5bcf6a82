/*
 * Pins how event times are read and chosen, and how an event's actor is put into words. The first
 * class sends JSON values through parseJson into parseEventTimestamp, and pairs of device and
 * server times into the two selection functions. The second sends kind, name, phone, platform and
 * route into the label, filter key and summary functions. Slots with a table get their rows from
 * the function of the same name ending in _data, which Qt Test calls first. Results are compared
 * as text, and one expectation holds only in the local time zone of the run.
 */
#include "core/notify/EventActor.h"
#include "core/notify/EventTimestamp.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <limits>

using namespace halvo;

// Event times and actors of the event history. Tests run in Asia/Tehran (+03:30).
namespace {

// Gives a missing time a word of its own, so that one text column can expect either outcome and a
// failed comparison prints both sides readably.
QString isoOrAbsent(const std::optional<Micros>& t) { return t ? ts::formatIso8601Utc(*t) : QStringLiteral("absent"); }
// A null QString means the field is missing, while an empty one stays a present, empty value. The
// tables rely on this: none becomes nullopt, but "" arrives as empty text, and the two can give
// different keys.
std::optional<QString> optText(const QString& s) { return s.isNull() ? std::nullopt : std::optional<QString>(s); }

}  // namespace

class TestEventTimestamp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QString>("value");  // JSON
        QTest::addColumn<QString>("time");
        // The size of the number decides its unit. 99999999999 is still seconds, in the year 5138;
        // one more, 100000000000, is read as milliseconds, which is 100000000 s and falls in 1973.
        QTest::newRow("largest seconds") << "99999999999"
                                         << "5138-11-16T09:46:39.000Z";
        QTest::newRow("smallest milliseconds") << "100000000000"
                                               << "1973-03-03T09:46:40.000Z";
        QTest::newRow("seconds") << "1700000000"
                                 << "2023-11-14T22:13:20.000Z";
        QTest::newRow("same instant in ms") << "1700000000000"
                                            << "2023-11-14T22:13:20.000Z";
        QTest::newRow("ms keep their fraction") << "1700000000123"
                                                << "2023-11-14T22:13:20.123Z";
        // The fraction is dropped, not rounded: 1.9 gives second 1, and rounding would give second
        // 2.
        QTest::newRow("real cut toward zero") << "1.9"
                                              << "1970-01-01T00:00:01.000Z";
        QTest::newRow("real ms") << "1700000000123.9"
                                 << "2023-11-14T22:13:20.123Z";
        QTest::newRow("numeric text with spaces") << R"("  1700000000 ")"
                                                  << "2023-11-14T22:13:20.000Z";
        QTest::newRow("decimal text") << R"("1700000000.75")"
                                      << "2023-11-14T22:13:20.000Z";
        // The offset is subtracted, so 10:00 at +03:30 becomes 06:30 UTC. The half second survives
        // here, unlike the fraction of a number given in seconds.
        QTest::newRow("ISO with zone") << R"("2024-05-01T10:00:00.5+03:30")"
                                       << "2024-05-01T06:30:00.500Z";
        QTest::newRow("ISO without zone is local") << R"("2024-05-01T10:00:00")"
                                                   << "2024-05-01T06:30:00.000Z";
        // Zero counts as no time at all, not as the first instant of 1970.
        QTest::newRow("zero") << "0"
                              << "absent";
        QTest::newRow("negative") << "-5"
                                  << "absent";
        QTest::newRow("negative text") << R"("-5")"
                                       << "absent";
        QTest::newRow("not a number or date") << R"("yesterday")"
                                              << "absent";
        QTest::newRow("empty text") << R"("")"
                                    << "absent";
        // A boolean must not slip through as the number 1, which would give one second after the
        // epoch.
        QTest::newRow("boolean") << "true"
                                 << "absent";
        QTest::newRow("list") << "[1700000000]"
                              << "absent";
        QTest::newRow("map") << R"({"ts":1700000000})"
                             << "absent";
        QTest::newRow("null") << "null"
                              << "absent";
        QTest::newRow("beyond int64") << "18446744073709551615"
                                      << "absent";
        // This value fits int64 as milliseconds, but turning it into microseconds multiplies it by
        // 1000 and would overflow, so the range has to be checked first.
        QTest::newRow("ms beyond any instant") << "9223372036854775807"
                                               << "absent";
        // Converting a real this large to int64 is undefined in C++, so the limit must be tested
        // while the value is still a double.
        QTest::newRow("huge real") << "1e300"
                                   << "absent";
        QTest::newRow("huge numeric text") << R"("1e300")"
                                           << "absent";
    }
    void parse() {
        QFETCH(QString, value);
        QFETCH(QString, time);
        const std::optional<Json> j = parseJson(value.toUtf8());
        QVERIFY(j);
        QCOMPARE(isoOrAbsent(parseEventTimestamp(*j)), time);
    }

    // JSON text cannot express infinity or NaN, so these values are built directly. NaN is false
    // in every ordered comparison, so a check that merely rejects "too large" or "too small" would
    // let it pass.
    void nonFiniteReals() {
        QCOMPARE(isoOrAbsent(parseEventTimestamp(Json(std::numeric_limits<double>::infinity()))),
                 QStringLiteral("absent"));
        QCOMPARE(isoOrAbsent(parseEventTimestamp(Json(std::numeric_limits<double>::quiet_NaN()))),
                 QStringLiteral("absent"));
        QCOMPARE(isoOrAbsent(parseEventTimestamp(nullptr)), QStringLiteral("absent"));
    }

    void select_data() {
        QTest::addColumn<QString>("device");  // ISO UTC or empty
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("neither") << ""
                                 << ""
                                 << "absent";
        QTest::newRow("server only") << ""
                                     << "2024-05-01T10:00:00Z"
                                     << "2024-05-01T10:00:00.000Z";
        QTest::newRow("device only, plausible") << "2024-05-01T10:00:00Z"
                                                << ""
                                                << "2024-05-01T10:00:00.000Z";
        // With no server time to fall back on, even an implausible device time is shown.
        QTest::newRow("device only, clock never set") << "1970-01-02T00:00:00Z"
                                                      << ""
                                                      << "1970-01-02T00:00:00.000Z";
        // The allowed lead is inclusive: exactly 300 s ahead keeps the device time, and one
        // millisecond more, in the next row, switches to the server.
        QTest::newRow("device 300 s ahead is kept") << "2024-05-01T10:05:00Z"
                                                    << "2024-05-01T10:00:00Z"
                                                    << "2024-05-01T10:05:00.000Z";
        QTest::newRow("device 300.001 s ahead is replaced") << "2024-05-01T10:05:00.001Z"
                                                            << "2024-05-01T10:00:00Z"
                                                            << "2024-05-01T10:00:00.000Z";
        QTest::newRow("device a day behind is kept") << "2024-04-30T10:00:00Z"
                                                     << "2024-05-01T10:00:00Z"
                                                     << "2024-04-30T10:00:00.000Z";
        // The limit is 1000000000 s after the epoch and is itself plausible. Lag behind the server
        // does not matter: this device is over 22 years behind and is still kept.
        QTest::newRow("device at the plausible limit") << "2001-09-09T01:46:40Z"
                                                       << "2024-05-01T10:00:00Z"
                                                       << "2001-09-09T01:46:40.000Z";
        QTest::newRow("device before the plausible limit") << "2001-09-09T01:46:39.999Z"
                                                           << "2024-05-01T10:00:00Z"
                                                           << "2024-05-01T10:00:00.000Z";
    }
    void select() {
        QFETCH(QString, device);
        QFETCH(QString, server);
        QFETCH(QString, shown);
        const auto parse = [](const QString& s) { return s.isEmpty() ? std::nullopt : ts::parseIso8601(s); };
        QCOMPARE(isoOrAbsent(selectEventTimestamp(parse(device), parse(server))), shown);
        // The effective time differs from the selected one when both inputs are missing: it then
        // gives the epoch, so callers get a value they can sort by.
        QCOMPARE(ts::formatIso8601Utc(effectiveEventTimestamp(parse(device), parse(server))),
                 shown == QLatin1String("absent") ? QStringLiteral("1970-01-01T00:00:00.000Z") : shown);
    }

    // The distance from earliest to latest is 2^64-1 microseconds, which does not fit int64, and
    // adding 300 s to latest overflows too. Neither a plain subtraction nor a plain addition can
    // therefore decide the lead. The first case also shows that a server time before 1970 is
    // accepted.
    void selectAtTheFarEnds() {
        const Micros latest = ts::fromEpochMicros(std::numeric_limits<int64_t>::max());
        const Micros earliest = ts::fromEpochMicros(std::numeric_limits<int64_t>::min());
        QCOMPARE(selectEventTimestamp(latest, earliest), std::optional<Micros>(earliest));
        QCOMPARE(selectEventTimestamp(latest, latest), std::optional<Micros>(latest));
    }
};
HALVO_TEST(TestEventTimestamp)

class TestEventActor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The key is the label if there is one, then the kind, then "Unknown". The label joins the
    // trimmed name and the last four digits of the phone, leaving out whichever part is missing.
    void label_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        const QString none;
        QTest::newRow("name and phone") << "app"
                                        << " Sara "
                                        << "+98 912 345 6789"
                                        << "Sara · •••• 6789"
                                        << "Sara · •••• 6789";
        QTest::newRow("phone only") << "sms" << none << "09123456789"
                                    << "•••• 6789"
                                    << "•••• 6789";
        QTest::newRow("phone of four digits") << "sms"
                                              << ""
                                              << "1234"
                                              << "•••• 1234"
                                              << "•••• 1234";
        // Fewer than four digits add no phone part, so the name stands alone.
        QTest::newRow("phone of three digits") << "sms"
                                               << "Ali"
                                               << "123"
                                               << "Ali"
                                               << "Ali";
        QTest::newRow("Persian digits are not digits") << "sms" << none << "۰۹۱۲۳۴۵۶۷۸۹"
                                                       << ""
                                                       << "sms";
        QTest::newRow("nothing but a kind") << "schedule"
                                            << "  " << none << ""
                                            << "schedule";
        // A kind that is present but empty gives an empty key; "Unknown" is kept for a missing
        // kind, as in the next row.
        QTest::newRow("empty kind") << "" << none << none << ""
                                    << "";
        QTest::newRow("no kind") << none << none << none << ""
                                 << "Unknown";
    }
    void label() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, label);
        QFETCH(QString, key);
        QCOMPARE(eventActorLabel(optText(name), optText(phone)), label);
        QCOMPARE(eventActorFilterKey(optText(kind), optText(name), optText(phone)), key);
        // The full number never shows, in the label or the summary.
        if (phone.size() > 4) {
            // Shorter phones are skipped because "1234" is shown whole after the dots.
            QVERIFY(!eventActorLabel(optText(name), optText(phone)).contains(phone));
            QVERIFY(!eventActorSummary({optText(kind), optText(name), optText(phone), {}, {}}).contains(phone));
        }
    }

    void summary_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("summary");  // with name "Sara" and phone ending 6789
        const QString none;
        const QString l = QStringLiteral("Sara · •••• 6789");
        QTest::newRow("app") << "app"
                             << "windows"
                             << "local" << l + " · Windows app · Local connection";
        // A platform without a name of its own falls back to plain "App", and a missing route adds
        // no part.
        QTest::newRow("app, unknown platform, no route") << "app"
                                                         << "linux" << none << l + " · App";
        QTest::newRow("app on a phone") << "app"
                                        << "ios"
                                        << "remote" << l + " · iOS app · Remote connection";
        QTest::newRow("app, android") << "app"
                                      << "android"
                                      << "other" << l + " · Android app";
        QTest::newRow("web") << "web"
                             << "android"
                             << "remote" << l + " · Web app · Remote connection";
        QTest::newRow("local hides the label") << "local" << none << "local"
                                               << "Local web interface · Local connection";
        // The route is given but not shown for this kind.
        QTest::newRow("RF remote") << "remote" << none << "remote" << l + " · RF remote";
        QTest::newRow("sms") << "sms" << none << none << l + " · SMS";
        QTest::newRow("iftt") << "iftt" << none << none << l + " · IFTT";
        // Name, phone, platform and route are all set here, yet the kind's text stands alone. The
        // rows from mqtt to system drop the label in the same way.
        QTest::newRow("schedule alone") << "schedule"
                                        << "web"
                                        << "local"
                                        << "Schedule";
        QTest::newRow("mqtt") << "mqtt" << none << none << "MQTT";
        QTest::newRow("modbus") << "modbus" << none << none << "Modbus";
        QTest::newRow("input") << "input" << none << none << "Physical input";
        QTest::newRow("auto") << "auto" << none << none << "Automatic control";
        QTest::newRow("system") << "system" << none << none << "System";
        // "App" matches no kind, so neither a kind text nor the platform is added and the label
        // remains.
        QTest::newRow("kinds compare exactly") << "App"
                                               << "windows" << none << l;
        QTest::newRow("no kind") << none << none << none << l;
    }
    void summary() {
        QFETCH(QString, kind);
        QFETCH(QString, platform);
        QFETCH(QString, route);
        QFETCH(QString, summary);
        const EventActor a{optText(kind), QStringLiteral("Sara"), QStringLiteral("0912-345-6789"), optText(platform),
                           optText(route)};
        QCOMPARE(eventActorSummary(a), summary);
    }

    // Without a label the text must not start with a separator. The phone "12" is too short to
    // make one, and an actor with no fields gives empty text.
    void summaryWithoutLabel() {
        QCOMPARE(eventActorSummary({QStringLiteral("app"), {}, {}, {}, {}}), QStringLiteral("App"));
        QCOMPARE(eventActorSummary({QStringLiteral("sms"), {}, QStringLiteral("12"), {}, {}}), QStringLiteral("SMS"));
        QCOMPARE(eventActorSummary({}), QString());
    }
};
HALVO_TEST(TestEventActor)
#include "tst_event_time_actor.moc"
