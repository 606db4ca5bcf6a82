// The checks of the network set-up form, as tables: addresses, gateways, Wi-Fi names and
// passwords, with the byte limits of the module's fields.
#include "support/TestRegistry.h"
#include "ui/module/network/NetworkValidators.h"

#include <QTest>

using namespace halvo;

namespace {
using NV = NetworkValidators;
// Messages the caller hands to a check. They differ from the validators' own constants such as
// kTooLong, so a row can tell which of the two came back.
const QString kRequired = QStringLiteral("required");
const QString kShort = QStringLiteral("short");

QString orNone(const std::optional<QString>& message) { return message.value_or(QStringLiteral("<none>")); }
}  // namespace

// Each table pairs an input with the text expected back, and the test beside it runs the
// validators on that row. They are static functions without a rig or page, so the rows don't
// depend on each other or on their order.
class NetworkValidatorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseIpv4Host_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("octets");  // empty: refused
        QTest::newRow("plain") << "192.168.1.10" << "192,168,1,10";
        // Leading zeros don't make a part octal: "004" is 4. A part may have three characters at
        // most, which is why "0004" further down is refused although its value would fit.
        QTest::newRow("leading zeros") << "001.002.003.004" << "1,2,3,4";
        QTest::newRow("highest host") << "223.255.255.254" << "223,255,255,254";
        QTest::newRow("first octet 0") << "0.1.2.3" << "";
        QTest::newRow("multicast") << "224.0.0.1" << "";
        // A last octet of 0 or 255 is refused from the text alone; no subnet mask is passed in.
        QTest::newRow("network address") << "10.0.0.0" << "";
        QTest::newRow("broadcast") << "10.0.0.255" << "";
        QTest::newRow("three parts") << "1.2.3" << "";
        QTest::newRow("five parts") << "1.2.3.4.5" << "";
        QTest::newRow("empty part") << "1..3.4" << "";
        QTest::newRow("four characters") << "1.2.3.0004" << "";
        QTest::newRow("above 255") << "1.2.3.256" << "";
        QTest::newRow("sign") << "1.+2.3.4" << "";
        // A Unicode digit is refused too, so a number test that accepts digits of other scripts
        // would break this row.
        QTest::newRow("persian digit") << QStringLiteral("1.2.3.\u06F4") << "";
        // The parser doesn't trim. The form checks do that before they call it, as the "blanks
        // around" row of addressChecks shows.
        QTest::newRow("leading blank") << " 1.2.3.4" << "";
        QTest::newRow("trailing dot") << "1.2.3.4." << "";
    }
    void parseIpv4Host() {
        QFETCH(QString, text);
        QFETCH(QString, octets);
        const auto parsed = NV::parseIpv4Host(text);
        // Stays empty when the parser refuses the text, which matches the empty octets column.
        QString got;
        if (parsed) got = QStringLiteral("%1,%2,%3,%4").arg((*parsed)[0]).arg((*parsed)[1]).arg((*parsed)[2]).arg((*parsed)[3]);
        QCOMPARE(got, octets);
    }

    void addressChecks_data() {
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("gatewayMessage");
        QTest::addColumn<QString>("addressMessage");
        QTest::newRow("other subnet") << "192.168.2.1" << "192.168.1.20" << NV::kOtherSubnet << "<none>";
        QTest::newRow("leading zeros same subnet") << "192.168.001.1" << "192.168.1.20" << "<none>" << "<none>";
        // A gateway can't stand without an address, so a valid gateway beside an empty or blank
        // address returns the caller's required message.
        QTest::newRow("no address") << "192.168.1.1" << "" << kRequired << "<none>";
        QTest::newRow("blank address") << "192.168.1.1" << "   " << kRequired << "<none>";
        // An empty gateway passes whatever the address holds; a bad address is then reported by
        // its own check alone.
        QTest::newRow("empty gateway") << "" << "192.168.1.20" << "<none>" << "<none>";
        QTest::newRow("empty gateway, bad address") << "" << "nonsense" << "<none>" << NV::kInvalidIp;
        // The gateway's own form is checked before the missing address: "router" gives kInvalidIp,
        // not the required message.
        QTest::newRow("gateway not an address") << "router" << "" << NV::kInvalidIp << "<none>";
        QTest::newRow("bad gateway, good address") << "1.2.3" << "192.168.1.20" << NV::kInvalidIp << "<none>";
        QTest::newRow("bad address") << "192.168.1.1" << "192.168.1.300" << NV::kOtherSubnet << NV::kInvalidIp;
        QTest::newRow("blanks around") << " 192.168.1.1 " << " 192.168.1.20 " << "<none>" << "<none>";
    }
    void addressChecks() {
        QFETCH(QString, gateway);
        QFETCH(QString, address);
        QFETCH(QString, gatewayMessage);
        QFETCH(QString, addressMessage);
        QCOMPARE(orNone(NV::gatewayIpv4Host(gateway, kRequired, address)), gatewayMessage);
        QCOMPARE(orNone(NV::optionalIpv4Host(address)), addressMessage);
    }

    void addressHelpers() {
        QCOMPARE(orNone(NV::optionalIpv4Host(std::nullopt)), QStringLiteral("<none>"));
        // A message passed by the caller replaces kInvalidIp.
        QCOMPARE(orNone(NV::optionalIpv4Host(QStringLiteral("x"), QStringLiteral("own"))), QStringLiteral("own"));
        QCOMPARE(orNone(NV::gatewayIpv4Host(QStringLiteral("10.0.0.1"), kRequired, std::nullopt)), kRequired);
        // Octets are compared as numbers, so "001" and "1" are the same subnet.
        QVERIFY(NV::isSameSubnet24(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.001.1")));
        QVERIFY(!NV::isSameSubnet24(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.2.1")));
        QVERIFY(!NV::isSameSubnet24(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.0")));
        // The first three parts are kept as typed, zeros included; the last one becomes 1.
        QCOMPARE(NV::defaultGatewayFor(QStringLiteral("192.168.001.20")), QStringLiteral("192.168.001.1"));
        QCOMPARE(NV::defaultGatewayFor(QStringLiteral("10.0.5.7")), QStringLiteral("10.0.5.1"));
    }

    void sanitize_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("controls and blanks") << QStringLiteral("  My\tHome\nNet \u007F ") << "MyHomeNet";
        QTest::newRow("inner blanks stay") << " My Home Wi Fi " << "My Home Wi Fi";
        // Built from a QChar because a plain C string would end at the NUL and the row would hold
        // no text.
        QTest::newRow("nul") << QString(QChar(0)) + QStringLiteral("x") << "x";
        QTest::newRow("persian") << QStringLiteral(" \u062E\u0627\u0646\u0647 ") << QStringLiteral("\u062E\u0627\u0646\u0647");
    }
    void sanitize() {
        QFETCH(QString, value);
        QFETCH(QString, cleaned);
        QCOMPARE(NV::sanitizeWifiText(value), cleaned);
        QCOMPARE(NV::sanitizeWifiText(std::nullopt), QString());
    }

    // Each length is checked in UTF-16 units and in the module's UTF-8 bytes.
    void wifiTexts_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("hotspotPassword");
        QTest::addColumn<QString>("stationPassword");
        const QString no = QStringLiteral("<none>");
        QTest::newRow("empty") << "" << kRequired << kRequired << kRequired;
        // Nothing is left after cleaning, so this counts as missing and not as too short.
        QTest::newRow("controls only") << "\t\n" << kRequired << kRequired << kRequired;
        // The minimum of eight holds for the hotspot password; a station password may be a single
        // character, since that network's owner chose it.
        QTest::newRow("one") << "a" << no << kShort << no;
        QTest::newRow("seven") << "abcdefg" << no << kShort << no;
        QTest::newRow("eight") << "abcdefgh" << no << no << no;
        // Nine characters as typed, seven once cleaned. Lengths are taken from the cleaned text,
        // or this row would pass as long enough.
        QTest::newRow("seven after cleaning") << " abcdefg\t" << no << kShort << no;
        QTest::newRow("31") << QString(31, u'a') << no << no << no;
        // 31 units is the most that each of the three fields takes, even where the byte limit has
        // room left.
        QTest::newRow("32") << QString(32, u'a') << NV::kTooLong << NV::kTooLong << NV::kTooLong;
        // 16 Persian letters: 16 units, 32 bytes, the name's limit.
        QTest::newRow("32 bytes") << QString(16, QChar(0x062E)) << no << no << no;
        // 17 Persian letters: 17 units but 34 bytes: too long for the name only.
        QTest::newRow("34 bytes") << QString(17, QChar(0x062E)) << NV::kTooLong << no << no;
        // 22 three-byte characters: 66 bytes, over the passphrase's 63.
        QTest::newRow("66 bytes") << QString(22, QChar(0x4E2D)) << NV::kTooLong << NV::kTooLong << NV::kTooLong;
        // 21 of them: 63 bytes, the passphrase's limit.
        QTest::newRow("63 bytes") << QString(21, QChar(0x4E2D)) << NV::kTooLong << no << no;
    }
    void wifiTexts() {
        QFETCH(QString, value);
        QFETCH(QString, ssid);
        QFETCH(QString, hotspotPassword);
        QFETCH(QString, stationPassword);
        QCOMPARE(orNone(NV::wifiSsid(value, kRequired)), ssid);
        // The flag picks the hotspot rules with their minimum length; false picks the station
        // rules.
        QCOMPARE(orNone(NV::wifiPassword(value, true, kShort, kRequired)), hotspotPassword);
        QCOMPARE(orNone(NV::wifiPassword(value, false, kShort, kRequired)), stationPassword);
    }

    void emptyPasswordWithoutMessagePasses() {
        // The blank is cleaned away, and without a required message an empty password passes even
        // under the hotspot rules: the length check is not reached.
        QCOMPARE(orNone(NV::wifiPassword(QStringLiteral(" "), true, kShort, std::nullopt)), QStringLiteral("<none>"));
    }
};

HALVO_TEST(NetworkValidatorsTest)
#include "tst_network_validators.moc"
