// The device manager's rules: an entry's title, state and age, and the listing for a
// search and a filter.
#include "support/TestRegistry.h"
#include "ui/devices/DevicesRules.h"

#include <QLocale>
#include <QTest>

namespace halvo::test {

namespace {

// The rules take the time as an argument, and the tests hand them this fixed instant, so the
// expected ages do not depend on when the suite runs. secondsAgo() repeats the same number; change
// both together or the ages shift.
const Micros kNow = ts::fromEpochMillis(1704067200000);

// A negative count gives a moment after kNow: -300 lands five minutes ahead, which is how the rows
// with a future sighting are made.
Micros secondsAgo(int64_t s) { return ts::fromEpochMillis(1704067200000 - s * 1000); }

WsListEntry ruleEntry(const QString& mid, std::optional<bool> show, Detection d = Detection::mdns) {
    WsListEntry e;
    e.mid = mid;
    e.ip = QStringLiteral("10.0.0.") + QString::number(mid.size());
    e.detection = d;
    e.show = show;
    e.lastUpdated = secondsAgo(5);
    return e;
}

}  // namespace

// Qt Test pairs a slot x() with x_data() by name and runs x() once for each row the table adds.
// Renaming one of the two breaks the pair, and QFETCH then finds no data.
class DevicesRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first matching row wins; freshness is 20 s inclusive, a future sighting is fresh
    // and a typed-in address counts as reachable, until the module's own socket has tried
    // and failed: then neither makes it reachable.
    void state_data() {
        // Text and not bool, because the decision has three values. The cells of a row must follow
        // the order and the types of these columns.
        QTest::addColumn<QString>("show");  // "true", "false", "unset"
        QTest::addColumn<bool>("manual");
        // 9999 is a marker and not an age: state() skips setting the sighting for it, so a real
        // age of 9999 s cannot be tested through this column.
        QTest::addColumn<int>("seenAgo");  // seconds; 9999: never seen
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("socket");  // -1 none, else WSReconnectStatus
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("color");
        // state() reads a negative number as "no socket status", so the marker must stay below
        // zero, apart from the enum values.
        const int none = -1, connecting = int(WSReconnectStatus::connecting);
        const int failed = int(WSReconnectStatus::disconnected), closed = int(WSReconnectStatus::closed);
        // Connected and seen a second ago, yet "Hidden": the user's refusal is tested before the
        // connection.
        QTest::newRow("hidden though connected") << "false" << false << 1 << true << none << "Hidden" << "now"
                                                 << int(devices::StateColor::muted);
        QTest::newRow("undecided and connected") << "unset" << false << 1 << true << none << "connected" << ""
                                                 << int(devices::StateColor::primary);
        // 60 s is past the freshness limit and the entry is not manual, so only the socket's own
        // attempt can account for the label.
        QTest::newRow("approved, socket connecting") << "true" << false << 60 << false << connecting
                                                     << "Connecting\u2026" << "" << int(devices::StateColor::tertiary);
        // Together with the next row this pins the limit: 20 s is still reachable, 21 s is not.
        // The detail stays "now" in both, since the brief age changes only at 60 s.
        QTest::newRow("approved, seen 20 s ago") << "true" << false << 20 << false << none << "Reachable" << "now"
                                                 << int(devices::StateColor::tertiary);
        QTest::newRow("approved, seen 21 s ago") << "true" << false << 21 << false << none << "Offline" << "now"
                                                 << int(devices::StateColor::error);
        // 7200 s is far from fresh, so the typed-in address alone makes it reachable; the detail
        // still tells the true age, 7200 / 3600 = 2 h.
        QTest::newRow("approved manual, seen long ago") << "true" << true << 7200 << false << none << "Reachable"
                                                        << "2h" << int(devices::StateColor::tertiary);
        QTest::newRow("approved manual, socket refused") << "true" << true << 7200 << false << failed << "Offline"
                                                         << "2h" << int(devices::StateColor::error);
        QTest::newRow("approved, fresh, socket dropped") << "true" << false << 3 << false << failed << "Offline"
                                                         << "now" << int(devices::StateColor::error);
        QTest::newRow("approved manual, socket closed") << "true" << true << 30 << false << closed << "Offline"
                                                        << "now" << int(devices::StateColor::error);
        // A failed socket takes reachability from approved entries only: this undecided one was
        // seen 3 s ago and stays "Discovered".
        QTest::newRow("undecided, fresh, socket failed") << "unset" << false << 3 << false << failed << "Discovered"
                                                         << "now" << int(devices::StateColor::secondary);
        // Same label as an approved entry out of reach, but in the outline colour and not the
        // error colour.
        QTest::newRow("undecided, seen 25 s ago") << "unset" << false << 25 << false << none << "Offline" << "now"
                                                  << int(devices::StateColor::outline);
        QTest::newRow("undecided, fresh") << "unset" << false << 3 << false << none << "Discovered" << "now"
                                          << int(devices::StateColor::secondary);
        QTest::newRow("undecided, seen in the future") << "unset" << false << -300 << false << none << "Discovered"
                                                       << "now" << int(devices::StateColor::secondary);
        // The update 5 s ago supplies the detail "now" but does not count as a sighting, so the
        // entry is still offline.
        QTest::newRow("approved, never seen: age of the update")
            << "true" << false << 9999 << false << none << "Offline" << "now" << int(devices::StateColor::error);
    }
    void state() {
        QFETCH(QString, show);
        QFETCH(bool, manual);
        QFETCH(int, seenAgo);
        QFETCH(bool, connected);
        QFETCH(int, socket);
        QFETCH(QString, label);
        QFETCH(QString, detail);
        QFETCH(int, color);
        // Both branches must have one type, so the true/false branch is wrapped in an optional
        // that std::nullopt can convert to.
        WsListEntry e = ruleEntry(QStringLiteral("M1"),
                                  show == QLatin1String("unset") ? std::nullopt
                                                                 : std::optional<bool>(show == QLatin1String("true")),
                                  manual ? Detection::manualIp : Detection::mdns);
        if (seenAgo != 9999) e.lastMdnsSeen = secondsAgo(seenAgo);
        const std::optional<WSReconnectStatus> status =
            socket < 0 ? std::nullopt : std::optional<WSReconnectStatus>(WSReconnectStatus(socket));
        const devices::DeviceState s = devices::resolveState(e, connected, status, kNow);
        QCOMPARE(s.label, label);
        // An absent detail and an empty one compare equal here, so the rows with "" do not tell
        // the two apart.
        QCOMPARE(s.detail.value_or(QString()), detail);
        QCOMPARE(int(s.color), color);
    }

    // Units are cut off and not rounded: 3599 s gives 59m and 86399 s gives 23h. The two texts
    // differ only below a minute, where the brief one says "now" and the other counts seconds.
    void ages_data() {
        QTest::addColumn<int>("ago");
        QTest::addColumn<QString>("brief");
        QTest::addColumn<QString>("details");
        QTest::newRow("59 s") << 59 << "now" << "59s ago";
        QTest::newRow("60 s") << 60 << "1m" << "1m";
        QTest::newRow("61 s") << 61 << "1m" << "1m";
        QTest::newRow("3599 s") << 3599 << "59m" << "59m";
        QTest::newRow("3600 s") << 3600 << "1h" << "1h";
        QTest::newRow("86399 s") << 86399 << "23h" << "23h";
        QTest::newRow("86400 s") << 86400 << "1d" << "1d";
        // The brief text hides a clock that runs ahead, while the detailed one shows the negative
        // count as it is.
        QTest::newRow("in the future") << -5 << "now" << "-5s ago";
    }
    void ages() {
        QFETCH(int, ago);
        QFETCH(QString, brief);
        QFETCH(QString, details);
        WsListEntry e = ruleEntry(QStringLiteral("M1"), true);
        e.lastMdnsSeen = secondsAgo(ago);
        // lastUpdated is still 5 s ago here, so the rows from 60 s up also prove that a sighting
        // goes before the update.
        QCOMPARE(devices::agoText(e, kNow), brief);
        QCOMPARE(devices::absoluteAgo(*e.lastMdnsSeen, kNow), details);
        // Without a sighting the age is the last update's.
        e.lastMdnsSeen.reset();
        // Needed for the second half: with the 5 s that ruleEntry() sets, the rows from 60 s up
        // would get "now".
        e.lastUpdated = secondsAgo(ago);
        QCOMPARE(devices::agoText(e, kNow), brief);
    }

    // In Persian and Arabic the ages use the language's digits, as the word after them does
    // (one digit script per text); the seconds of the details stay English by design.
    void agesInTheLanguagesDigits_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("hours");
        QTest::newRow("fa") << "fa_IR" << QStringLiteral("\u06F2");
        QTest::newRow("ar") << "ar_EG" << QStringLiteral("\u0662");
        QTest::newRow("de") << "de_DE" << QStringLiteral("2");
    }
    void agesInTheLanguagesDigits() {
        QFETCH(QString, locale);
        QFETCH(QString, hours);
        // A default-constructed QLocale is a copy of the current default. That default is global
        // to the process, so it is put back before the checks, which leave the function when they
        // fail.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        WsListEntry e = ruleEntry(QStringLiteral("M1"), true);
        // 7205 s is two whole hours and a little more, so the number shown is 2 in each language.
        e.lastMdnsSeen = secondsAgo(2 * 3600 + 5);
        const QString age = devices::agoText(e, kNow);
        QLocale::setDefault(before);
        QVERIFY2(age.startsWith(hours), qPrintable(age));
        // German writes its ages with the ASCII digits, so the search for stray ones applies to
        // the other two rows only.
        if (hours != QLatin1String("2"))
            for (QChar c : age) QVERIFY2(!(c >= u'0' && c <= u'9'), qPrintable(age));
    }

    // The title falls back step by step: node name, part number, id. An empty string counts as
    // missing, just like an absent configuration.
    void title_data() {
        QTest::addColumn<QString>("config");  // JSON, "" for none
        QTest::addColumn<QString>("title");
        QTest::newRow("no configuration") << "" << "M1";
        QTest::newRow("node name") << R"({"nodeName":"Garage","pn":"P-1","type":1})" << "Garage";
        QTest::newRow("empty node name: part number") << R"({"nodeName":"","pn":"P-1"})" << "P-1";
        QTest::newRow("nothing but the id") << R"({"nodeName":"","pn":""})" << "M1";
    }
    void title() {
        QFETCH(QString, config);
        QFETCH(QString, title);
        WsListEntry e = ruleEntry(QStringLiteral("M1"), true);
        // The result of parseJson is dereferenced unchecked, so a row must hold valid JSON or be
        // empty; empty leaves the entry without a configuration.
        if (!config.isEmpty()) e.config = ConfigM::fromMap(*parseJson(config.toStdString()));
        QCOMPARE(devices::deviceTitle(e), title);
    }

    // Connected first, then the latest update; groups in the order approved, discovered,
    // hidden under "All"; chip counts after the search, header counts before it.
    void listing_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QList<int>>("chips");  // approved, discovered, hidden
        QTest::newRow("all") << "" << int(devices::Filter::all) << QStringList{"AP2", "AP1", "DI", "HI"}
                             << QList<int>{2, 1, 1};
        QTest::newRow("spaces filter nothing") << "   " << int(devices::Filter::all)
                                               << QStringList{"AP2", "AP1", "DI", "HI"} << QList<int>{2, 1, 1};
        QTest::newRow("name in another case") << "gARAGE" << int(devices::Filter::all) << QStringList{"AP1"}
                                              << QList<int>{1, 0, 0};
        // The text occurs in the address of each of the four entries, so the chips stay at 2, 1, 1
        // although the filter lists only the approved ones: chips follow the search and not the
        // filter.
        QTest::newRow("part of an address") << "10.0.0." << int(devices::Filter::approved)
                                            << QStringList{"AP2", "AP1"} << QList<int>{2, 1, 1};
        // Matches the "KX-9" of DI, so the part number is searched too, again without regard to
        // case.
        QTest::newRow("part number") << "kx-9" << int(devices::Filter::all) << QStringList{"DI"}
                                     << QList<int>{0, 1, 0};
        QTest::newRow("no match") << "zzz" << int(devices::Filter::hidden) << QStringList{} << QList<int>{0, 0, 0};
        QTest::newRow("network") << "" << int(devices::Filter::discovered) << QStringList{"DI"}
                                 << QList<int>{2, 1, 1};
    }
    void listing() {
        QFETCH(QString, search);
        QFETCH(int, filter);
        QFETCH(QStringList, listed);
        QFETCH(QList<int>, chips);
        WsListEntry ap1 = ruleEntry(QStringLiteral("AP1"), true);
        ap1.config = ConfigM::fromMap(Json{{"nodeName", "Garage"}});
        // Newer than AP2 by 100 s, so by time alone AP1 would come first; the connection has to
        // turn the two round.
        ap1.lastUpdated = secondsAgo(100);
        WsListEntry ap2 = ruleEntry(QStringLiteral("AP2"), true);
        ap2.lastUpdated = secondsAgo(200);  // older, but connected
        WsListEntry di = ruleEntry(QStringLiteral("DI"), std::nullopt);
        di.config = ConfigM::fromMap(Json{{"pn", "KX-9"}});
        di.lastUpdated = secondsAgo(1);  // newest, yet after the approved ones under "All"
        WsListEntry hi = ruleEntry(QStringLiteral("HI"), false);
        const auto connected = [](const QString& mid) { return mid == QLatin1String("AP2"); };
        // The input is the exact reverse of the order expected under "All", so an implementation
        // that kept the given order would fail.
        const devices::Listing l =
            devices::computeListing({hi, di, ap1, ap2}, connected, search, devices::Filter(filter));
        QStringList got;
        for (const auto& e : l.listed) got << e.mid;
        QCOMPARE(got, listed);
        QCOMPARE((QList<int>{l.approved, l.discovered, l.hidden}), chips);
        // The same numbers for each row: the search and the filter vary, the header counts must
        // not.
        QCOMPARE((QList<int>{l.allApproved, l.allApprovedConnected, l.allDiscovered}), (QList<int>{2, 1, 1}));
    }

    void thisComputerIp_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("ip");
        QTest::newRow("wireless one first") << QStringList{"lo", "eth0", "wlan0"} << "10.0.0.3";
        QTest::newRow("else the first that is not loopback") << QStringList{"lo", "eth0", "docker0"} << "10.0.0.2";
        QTest::newRow("only loopback") << QStringList{"lo"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void thisComputerIp() {
        QFETCH(QStringList, names);
        QFETCH(QString, ip);
        QList<platform::NetworkInterfaceAddress> list;
        for (int i = 0; i < names.size(); ++i) {
            platform::NetworkInterfaceAddress a;
            a.name = names[i];
            a.loopback = names[i] == QLatin1String("lo");
            // QHostAddress parses the text, and the rule hands the address back as text, empty
            // when nothing fits.
            a.address = QHostAddress(a.loopback ? QStringLiteral("127.0.0.1") : QStringLiteral("10.0.0.%1").arg(i + 1));
            list.append(a);
        }
        QCOMPARE(devices::pickThisComputerIp(list), ip);
    }
};

HALVO_TEST(DevicesRulesTest)

}  // namespace halvo::test

#include "tst_devices_rules.moc"
