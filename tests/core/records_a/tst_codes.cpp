/*
 * Checks the tolerant reading of IR and RF codes, then the lookup of event types and the names and
 * predicates of the notification enums. Both code tables use the same columns: the input map, the
 * map written back, the display name and the detail line. The expected map is also read again,
 * which shows that the written keys are ones the reader accepts. Values that can't be read are
 * dropped or defaulted instead of failing the record.
 */
#include "core/module/IRCodeM.h"
#include "core/module/RFCodeM.h"
#include "core/notify/MQTTEventType.h"
#include "core/notify/NotificationChannel.h"
#include "core/notify/NotificationSourceState.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

class TestCodeRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Lenient readers: nothing fails, long keys are read, short keys are written.
    void irRoundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("detail");
        QTest::newRow("current firmware")
            << R"({"i":3,"n":"TV on","dev":"TV","hash":305419896,"ts":1700,"p":"NEC","pt":3,"bits":32,"v":"0x20DF10EF","a":4,"c":8,"rl":68,"frq":38,"rep":true,"raw":[9000,4500]})"
            << R"({"id":3,"n":"TV on","dev":"TV","hash":305419896,"ts":1700,"p":"NEC","pt":3,"bits":32,"v":"0x20DF10EF","a":4,"c":8,"rl":68,"frq":38,"rep":true,"raw":[9000,4500]})"
            << "TV on"
            << "NEC - 32 bits - 68 raw";
        // Numbers and texts are converted to the kind of the field: "4" gives 4, 12 gives "12",
        // 1.9 gives 1 and " 7 " gives 7. The blank name is kept in the map but skipped for
        // display, so the device name shows. A raw length of 0 adds nothing to the detail line.
        QTest::newRow("older firmware long keys")
            << R"({"id":3,"name":" ","device":"Amp","h":255,"protocol":"SONY","decodeType":"4","value":12,"address":1.9,"command":" 7 ","rawLen":0,"freqKHz":40})"
            << R"({"id":3,"n":" ","dev":"Amp","hash":255,"p":"SONY","pt":4,"v":"12","a":1,"c":7,"rl":0,"frq":40})"
            << "Amp"
            << "SONY";
        // A null short key counts as absent, so id supplies 9. Where both spellings have a value,
        // hash 1 beats h 2 and n beats name. With no protocol to show, the detail line falls back
        // to the hash.
        QTest::newRow("short key wins, null falls back") << R"({"i":null,"id":9,"hash":1,"h":2,"n":"A","name":"B"})"
                                                         << R"({"id":9,"n":"A","hash":1})"
                                                         << "A"
                                                         << "0x00000001";
        // The hash is printed as eight upper-case hex digits with leading zeros: 255 gives
        // 0x000000FF.
        QTest::newRow("nothing known shows the hash") << R"({"hash":255})"
                                                      << R"({"hash":255})"
                                                      << "0x000000FF"
                                                      << "0x000000FF";
        // Text flags are trimmed and compared without case, and the number 2 counts as true. "yes"
        // is not understood, so ac is left out. An absent hash is still written, as 0.
        QTest::newRow("flags: texts, numbers, other words") << R"({"rep":" TRUE ","ovf":2,"ac":"yes"})"
                                                            << R"({"hash":0,"rep":true,"ovf":true})"
                                                            << "0x00000000"
                                                            << "0x00000000";
        // "3" is parsed and 4.7 is cut to 4, while "x" and null are skipped. A bits value of 0 is
        // kept in the map but not mentioned in the detail line.
        QTest::newRow("raw drops unreadable items, keeps order") << R"({"raw":[1,"x","3",4.7,null],"bits":0})"
                                                                 << R"({"hash":0,"bits":0,"raw":[1,3,4]})"
                                                                 << "0x00000000"
                                                                 << "0x00000000";
        // A raw text is not split at its commas; the field is dropped, like the unreadable bits
        // and the boolean ts.
        QTest::newRow("raw not a list, bad numbers") << R"({"raw":"1,2","bits":"many","ts":true})"
                                                     << R"({"hash":0})"
                                                     << "0x00000000"
                                                     << "0x00000000";
    }
    void irRoundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, display);
        QFETCH(QString, detail);
        const IRCodeM c = IRCodeM::fromMap(J(in));
        QCOMPARE(dumpJsonQ(c.toMap()), out);
        // The written form must be stable: reading it and writing it again gives the same text.
        QCOMPARE(dumpJsonQ(IRCodeM::fromMap(J(out)).toMap()), out);
        QCOMPARE(c.displayName(), display);
        QCOMPARE(c.detailLine(), detail);
    }

    void rfRoundTrip_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("detail");
        // Blanks around the name stay in the map and are trimmed only for display.
        QTest::newRow("current firmware") << R"({"c":5592405,"rid":7,"n":" Gate ","dev":"Remote","rh":1})"
                                          << R"({"c":5592405,"rid":7,"n":" Gate ","dev":"Remote","rh":1})"
                                          << "Gate"
                                          << "Remote - Code 5592405";
        // An empty name is left out of the written map, and the display name is then built from
        // the code. The text "1" under the old key becomes rh 1.
        QTest::newRow("older firmware, hidden as text 1") << R"({"code":"5","id":0,"name":"","hidden":"1"})"
                                                          << R"({"c":5,"rid":0,"rh":1})"
                                                          << "RF 5"
                                                          << "Code 5";
        // Here true does not stand for 1, in contrast to the IR flags, where any of several forms
        // can mean true.
        QTest::newRow("boolean true is not hidden") << R"({"c":5,"hidden":true})"
                                                    << R"({"c":5})"
                                                    << "RF 5"
                                                    << "Code 5";
        // Only 1 marks a code as hidden; 2 is dropped, not rounded down to it. Without a name or
        // code, the trimmed device name fills both texts.
        QTest::newRow("rh 2 is not hidden") << R"({"rh":2,"dev":" D "})"
                                            << R"({"dev":" D "})"
                                            << "D"
                                            << "D";
        // With no readable code the display name is the bare prefix, the detail line is empty and
        // the map has no keys, not even a default code.
        QTest::newRow("nothing") << R"({"c":"x"})"
                                 << R"({})"
                                 << "RF"
                                 << "";
    }
    void rfRoundTrip() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, display);
        QFETCH(QString, detail);
        const RFCodeM c = RFCodeM::fromMap(J(in));
        QCOMPARE(dumpJsonQ(c.toMap()), out);
        // Compares records instead of text, so this check relies on the equality of RFCodeM.
        QCOMPARE(RFCodeM::fromMap(J(out)), c);
        QCOMPARE(c.displayName(), display);
        QCOMPARE(c.detailLine(), detail);
    }

    void eventTypes_data() {
        QTest::addColumn<QString>("code");  // "<none>" for an event without a type
        QTest::addColumn<QString>("member");
        // Codes and member names are separate sets of words: SS_DSM finds SS_DISARM, but the
        // member name DEBUG used as a code finds nothing and gives NA.
        QTest::newRow("disarm code") << "SS_DSM"
                                     << "MQTTEventType.SS_DISARM";
        QTest::newRow("debug code") << "DBG"
                                    << "MQTTEventType.DEBUG";
        QTest::newRow("member name is no code") << "DEBUG"
                                                << "MQTTEventType.NA";
        QTest::newRow("no type") << "<none>"
                                 << "MQTTEventType.NA";
        QTest::newRow("schedule") << "SCH_RUN"
                                  << "MQTTEventType.SCHED_RUN";
        QTest::newRow("case matters") << "ss_arm"
                                      << "MQTTEventType.NA";
    }
    void eventTypes() {
        QFETCH(QString, code);
        QFETCH(QString, member);
        const auto c = code == "<none>" ? std::nullopt : std::optional<QString>(code);
        QCOMPARE(toString(mqttEventType::ofEvent(c)), member);
    }

    void enumerationsPrintTypeDotMember() {
        // The size and the tenth entry are pinned, so adding, removing or moving a member before
        // it means updating these lines.
        QCOMPARE(mqttEventType::values().size(), 17);
        QCOMPARE(mqttEventType::code(mqttEventType::values().at(9)), QStringLiteral("IFT_RUN"));
        QCOMPARE(toString(NotificationChannelType::directCall), QStringLiteral("NotificationChannelType.directCall"));
        // The id is a short code of its own and can't be derived from the printed member name.
        QCOMPARE(NotificationChannel::idOf(NotificationChannelType::directSms), QStringLiteral("dsms"));
        QVERIFY(NotificationChannel{.type = NotificationChannelType::directCall}.isDirect());
        QVERIFY(!NotificationChannel{.type = NotificationChannelType::call}.isDirect());
        QCOMPARE(toString(NotificationSourceState::loadedEmpty), QStringLiteral("NotificationSourceState.loadedEmpty"));
        QVERIFY(isUnavailable(NotificationSourceState::loading));
        // An empty result that has been loaded is a known answer, so it counts as available, while
        // loading does not.
        QVERIFY(!isUnavailable(NotificationSourceState::loadedEmpty));
    }
};
HALVO_TEST(TestCodeRecords)
#include "tst_codes.moc"
