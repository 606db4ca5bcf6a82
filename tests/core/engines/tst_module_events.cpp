// A module's event history without widgets: the strict reading of the backend's list, the
// text and tone of each kind, the quick filters and their counts, the advanced filter's
// options and selections, the order newest first and the day groups.
#include "core/notify/ModuleEvent.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

using namespace halvo;
using namespace halvo::test;

namespace moduleeventstest {

// Reads one event without the list reader, so an error of fromJson reaches the test instead of
// being handled by readModuleEvents.
ModuleEvent readEvent(const QString& json) { return ModuleEvent::fromJson(J(json)); }

// Wraps the items in params.items, where readModuleEvents looks for them. The bytes are taken as
// Latin-1, so the literals passed in must stay ASCII; other characters would be garbled.
QList<ModuleEvent> events(const char* items) {
    return readModuleEvents(J(QStringLiteral(R"({"params":{"items":%1}})").arg(QLatin1String(items))));
}

// The numbers in shown are indexes into all, so both must belong to the same list; indexes from
// another list would pick wrong events or run past the end.
QStringList eventTexts(const QList<ModuleEvent>& all, const QList<int>& shown) {
    QStringList out;
    for (int i : shown) out << all[i].toEventStr();
    return out;
}

// The UTC date of an instant, as a stand-in for the page's day text.
QString utcDay(Micros t) { return QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(t), QTimeZone::utc()).toString("yyyy-MM-dd"); }

}  // namespace moduleeventstest

using namespace moduleeventstest;

// The slots share no state: each builds its events from JSON. Most checks compare display text, so
// a change of wording in toEventStr also breaks the order, filter and grouping tests.
class TestModuleEvents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsAndTones_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("severity");
        QTest::newRow("no type") << "{}" << "NA" << int(EventSeverity::info);
        // An unknown type is shown as it came, with the info tone. Codes match exactly, so do_chg
        // is unknown as well and gets no output text.
        QTest::newRow("DEBUG is no code") << R"({"type":"DEBUG"})" << "DEBUG" << int(EventSeverity::info);
        QTest::newRow("DBG") << R"({"type":"DBG"})" << "DBG" << int(EventSeverity::info);
        QTest::newRow("code in other case") << R"({"type":"do_chg"})" << "do_chg" << int(EventSeverity::info);
        // Outputs count from 0 in the data and from 1 on screen: v1 of 0 reads "Output 1". A v2 of
        // 1 means on unless act says otherwise.
        QTest::newRow("output on") << R"({"type":"DO_CHG","v1":0,"v2":1})" << "Output 1: On" << int(EventSeverity::info);
        QTest::newRow("act wins") << R"({"type":"DO_CHG","v1":0,"v2":1,"act":"off"})" << "Output 1: Off"
                                  << int(EventSeverity::info);
        // The repeat suffix needs n above 1, and its seconds need sec above 0. So n 3 with sec 12
        // gives "×3 · 12s", n 1 drops both, and sec 0 leaves "×3".
        QTest::newRow("repeats") << R"({"type":"DO_CHG","v1":0,"v2":1,"n":3,"sec":12})" << "Output 1: On ×3 · 12s"
                                 << int(EventSeverity::info);
        QTest::newRow("one repeat") << R"({"type":"DO_CHG","v1":0,"v2":1,"n":1,"sec":12})" << "Output 1: On"
                                    << int(EventSeverity::info);
        QTest::newRow("repeats without seconds") << R"({"type":"DO_CHG","v1":0,"v2":1,"n":3,"sec":0})"
                                                 << "Output 1: On ×3" << int(EventSeverity::info);
        QTest::newRow("named output") << R"({"type":"DO_CHG","v1":4,"msg2":"Pump","act":"on"})" << "Pump: On"
                                      << int(EventSeverity::info);
        // A missing v1 counts as 0 and a missing v2 as off.
        QTest::newRow("no v1") << R"({"type":"DO_CHG"})" << "Output 1: Off" << int(EventSeverity::info);
        // Inputs show v1 unchanged, unlike outputs: v1 of 2 is "Input 2" here but would be "Output
        // 3" for an output.
        QTest::newRow("input") << R"({"type":"DI_CHG","v1":2,"v2":0})" << "Input 2 became Inactive"
                               << int(EventSeverity::info);
        QTest::newRow("input active") << R"({"type":"DI_CHG","v1":2,"v2":1})" << "Input 2 became Active"
                                      << int(EventSeverity::info);
        QTest::newRow("schedule name") << R"({"type":"SCH_RUN","msg2":"Morning Schedule"})"
                                       << "Schedule Morning Schedule executed" << int(EventSeverity::info);
        // An empty msg2 counts as no name, so the id takes its place, again without adding one.
        QTest::newRow("schedule id") << R"({"type":"SCH_RUN","v1":3,"msg2":""})" << "Schedule 3 executed"
                                     << int(EventSeverity::info);
        QTest::newRow("object defaults") << R"({"type":"OBJ_CHG"})" << "item: update" << int(EventSeverity::info);
        QTest::newRow("object") << R"({"type":"OBJ_CHG","entity":"scene","msg2":"Evening","op":"delete"})"
                                << "scene Evening: delete" << int(EventSeverity::info);
        QTest::newRow("zone") << R"({"type":"SS_TRG","msg2":"2"})" << "Zone 2 triggered"
                              << int(EventSeverity::critical);
        QTest::newRow("boot, empty msg2") << R"({"type":"ESP_BT","msg2":""})" << "Device booted"
                                          << int(EventSeverity::info);
        QTest::newRow("boot") << R"({"type":"ESP_BT","msg2":"power on"})" << "Device booted - power on"
                              << int(EventSeverity::info);
        QTest::newRow("rule") << R"({"type":"IFT_RUN","msg2":"Night"})" << "IFTTT task executed: Night"
                              << int(EventSeverity::info);
        QTest::newRow("scene") << R"({"type":"SCN_RUN","v1":3})" << "Scenes: 3" << int(EventSeverity::info);
        QTest::newRow("online") << R"({"type":"ESP_ONL"})" << "Device online" << int(EventSeverity::success);
        QTest::newRow("offline") << R"({"type":"ESP_OFL"})" << "Device offline" << int(EventSeverity::critical);
        QTest::newRow("armed") << R"({"type":"SS_ARM"})" << "Alarm armed" << int(EventSeverity::warning);
        QTest::newRow("disarmed") << R"({"type":"SS_DSM"})" << "Alarm disarmed" << int(EventSeverity::success);
        QTest::newRow("siren on") << R"({"type":"SS_SON"})" << "Siren on" << int(EventSeverity::critical);
        QTest::newRow("siren off") << R"({"type":"SS_SOF"})" << "Siren off" << int(EventSeverity::info);
        QTest::newRow("reboot") << R"({"type":"ESP_RBT"})" << "Device rebooted" << int(EventSeverity::info);
    }
    void textsAndTones() {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QFETCH(int, severity);
        const ModuleEvent e = readEvent(json);
        QCOMPARE(e.toEventStr(), text);
        // The severity travels as int because the table column is int, so the enum needs no
        // metatype of its own.
        QCOMPARE(int(e.severity()), severity);
    }

    // A value of the wrong kind in a typed key makes the whole list unreadable.
    void strictItems_data() {
        QTest::addColumn<QString>("items");
        // The first item is valid, yet the read must throw rather than return that one event.
        QTest::newRow("v1 as text") << R"([{"type":"DO_CHG"},{"v1":"1"}])";
        // 2.0 is a whole number in value but a real in JSON, and that alone gets it refused.
        QTest::newRow("n as real") << R"([{"n":2.0}])";
        QTest::newRow("index as text") << R"([{"index":"3"}])";
        QTest::newRow("msg as number") << R"([{"msg":3}])";
        QTest::newRow("msg2 as number") << R"([{"msg2":3}])";
        QTest::newRow("item not a map") << R"([{"type":"ESP_ONL"},"ESP_ONL"])";
        QTest::newRow("items not a list") << R"({"type":"ESP_ONL"})";
    }
    void strictItems() {
        QFETCH(QString, items);
        const Json reply = J(QStringLiteral(R"({"params":{"items":%1}})").arg(items));
        QVERIFY_THROWS_EXCEPTION(AppError, readModuleEvents(reply));
    }

    // An event whose number lies outside 0..2^31-1 is left out of the history; the others
    // show, the last number kept counted one past it without overflow.
    void numbersOutOfRangeLeaveTheirEventOut() {
        // Five of the seven events are dropped: two negative values, and three above the limit, of
        // which 2^64-1 does not even fit int64. The sixth holds 2147483647 and shows as output
        // 2147483648, so the added one needs more than 32 bits.
        const QList<ModuleEvent> all = events(R"([{"type":"DO_CHG","v1":-1,"v2":1},
            {"type":"DO_CHG","v1":2147483648,"v2":1},{"type":"SCH_RUN","v1":9223372036854775807},
            {"type":"DI_CHG","v1":18446744073709551615,"v2":1},{"type":"SCN_RUN","v1":-9223372036854775808},
            {"type":"DO_CHG","v1":2147483647,"v2":1},{"type":"DI_CHG","v1":0,"v2":0}])");
        QStringList texts;
        for (const ModuleEvent& e : all) texts << e.toEventStr();
        QCOMPARE(texts, QStringList({"Output 2147483648: On", "Input 0 became Inactive"}));
        // Read on its own, such an event throws; leaving it out is the work of the list reader.
        QVERIFY_THROWS_EXCEPTION(AppError, readEvent(R"({"type":"DO_CHG","v1":-1})"));
    }

    // A long history is read in parts side by side: the order stays, an event out of range
    // in any part is left out, and a bad item in any part still fails the whole read.
    void longHistory_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("badAt");  // -1: none
        QTest::newRow("read whole") << 12000 << -1;
        QTest::newRow("bad item in the first part") << 12000 << 10;
        // Item 11999 would not do, because its v1 is already out of range. At 11998 the wrong msg2
        // is the item's one fault, so the error can come from nothing else.
        QTest::newRow("bad item in the last part") << 12000 << 11998;
    }
    void longHistory() {
        QFETCH(int, count);
        QFETCH(int, badAt);
        Json items = Json::array();
        for (int i = 0; i < count; ++i) {
            Json e = Json::object();
            e["type"] = "DO_CHG";
            // Every thousandth event names an output no module has.
            e["v1"] = i % 1000 == 999 ? int64_t(1) << 40 : int64_t(i);
            e["v2"] = 1;
            // A number in msg2 is a value of the wrong kind, which fails the read, whereas the
            // large v1 merely drops its event.
            if (i == badAt) e["msg2"] = 3;
            items.push_back(std::move(e));
        }
        Json reply = Json::object();
        reply["params"]["items"] = std::move(items);
        if (badAt >= 0) {
            QVERIFY_THROWS_EXCEPTION(AppError, readModuleEvents(reply));
            return;
        }
        const QList<ModuleEvent> all = readModuleEvents(reply);
        // 12000 items lose the 12 at indexes 999, 1999 and so on, which leaves 11988.
        QCOMPARE(all.size(), count - count / 1000);
        // Each v1 equals its original index, so this proves the order across the parts. The kept
        // position k lags by one for each 999 kept before it: k 998 holds 998, k 999 holds 1000
        // because 999 was dropped, and k 1998 holds 2000.
        for (qsizetype k = 0; k < all.size(); ++k) QCOMPARE(*all[k].v1, int64_t(k + k / 999));
    }

    // Missing params or items mean an empty history, not an error; items that are present but not
    // a list do throw.
    void lenientShapes() {
        QVERIFY(readModuleEvents(J("{}")).isEmpty());
        QVERIFY(readModuleEvents(J(R"({"params":{}})")).isEmpty());
        // Text keys take any value as its text; absent stays absent.
        const ModuleEvent e = readEvent(R"({"type":"OBJ_CHG","entity":5,"op":true,"a":null,"eid":"x","ev":1})");
        QCOMPARE(e.toEventStr(), QStringLiteral("5: true"));
        // A JSON null counts as absent and must not become the text "null".
        QVERIFY(!e.a);
    }

    void quickFilters_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<int>>("passes");  // filters in declared order
        // 1 means the filter passes the type. The first filter passes all the types listed here,
        // and a type outside the other groups is found there alone.
        QTest::newRow("armed") << "SS_ARM" << QList<int>{1, 1, 0, 0, 0};
        QTest::newRow("siren off") << "SS_SOF" << QList<int>{1, 1, 0, 0, 0};
        QTest::newRow("scene") << "SCN_RUN" << QList<int>{1, 0, 1, 0, 0};
        QTest::newRow("object") << "OBJ_CHG" << QList<int>{1, 0, 0, 1, 0};
        QTest::newRow("offline") << "ESP_OFL" << QList<int>{1, 0, 0, 0, 1};
        QTest::newRow("input: all only") << "DI_CHG" << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("boot: all only") << "ESP_BT" << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("debug: all only") << "DBG" << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("unknown: all only") << "XYZ" << QList<int>{1, 0, 0, 0, 0};
    }
    void quickFilters() {
        QFETCH(QString, type);
        QFETCH(QList<int>, passes);
        const MQTTEventType t = mqttEventType::ofEvent(type);
        QList<int> got;
        // The list grows with eventfilter::values(), so a new filter makes every row fail until
        // the table gets a column for it.
        for (EventFilter f : eventfilter::values()) got << int(eventfilter::passes(f, t));
        QCOMPARE(got, passes);
    }

    // Newest first; equal times put the later item first; an event without times sorts as
    // 1970; counts ignore the advanced filters.
    void orderAndCounts() {
        // The times are 0 s, 500 s, 0 s, none and 100 s after 1700000000, the last given in
        // milliseconds under ts. The disarming follows the arming in the list at the same time, so
        // it comes out ahead of it.
        const auto all = events(R"([
            {"type":"SS_ARM","ts_server":1700000000},
            {"type":"ESP_ONL","ts_server":1700000500},
            {"type":"SS_DSM","ts_server":1700000000,"a":"sms","ap4":"0912 345 6789"},
            {"type":"DO_CHG","v1":1,"v2":1,"act":"on","a":"app","an":"Sam"},
            {"type":"DI_CHG","v1":1,"v2":1,"ts":1700000100000}])");
        EventListView v = EventListView::calc(all, {});
        QCOMPARE(eventTexts(all, v.shown), (QStringList{"Device online", "Input 1 became Active", "Alarm disarmed",
                                                    "Alarm armed", "Output 2: On"}));
        QCOMPARE(v.counts, (QList<int>{5, 2, 0, 1, 1}));

        EventSelection sel;
        sel.quick = EventFilter::security;
        // This is the actor's filter key: the third event has no name, so its key is just the
        // masked phone. Both filters must pass, which leaves the disarming out of two security
        // events.
        sel.actor = QStringLiteral("•••• 6789");
        v = EventListView::calc(all, sel);
        QCOMPARE(eventTexts(all, v.shown), QStringList{"Alarm disarmed"});
        QCOMPARE(v.counts, (QList<int>{5, 2, 0, 1, 1}));
    }

    void filterOptions() {
        const auto all = events(R"([
            {"type":"DO_CHG","act":"on","a":"app","an":"Sam"},
            {"type":"SS_DSM","a":"sms","ap4":"12"},
            {"type":"ESP_ONL"},
            {"type":"OBJ_CHG","entity":"scene","op":"update","a":"app","an":" Sam ","ap4":"5678"},
            {"type":"DO_CHG","act":"off","a":"app","an":"Sam"}])");
        const EventListView v = EventListView::calc(all, {});
        // The list holds a key and its text per actor, without duplicates, so the two plain "Sam"
        // events give one entry. The phone "12" is too short, so that key falls back to the kind.
        // Order follows the text, capitals first as in "SMS" before "Sam", with the actor without
        // text at the end.
        QList<EventOption> actors{{"sms", "SMS"}, {"Sam", "Sam"}, {"Sam · •••• 5678", "Sam · •••• 5678"},
                                  {"Unknown", ""}};
        QCOMPARE(v.actors, actors);
        // An object event offers its entity and op, other events their type and act; where act is
        // missing the type code stands in, as for ESP_ONL in the actions.
        QCOMPARE(v.entities, (QStringList{"DO_CHG", "ESP_ONL", "SS_DSM", "scene"}));
        QCOMPARE(v.actions, (QStringList{"ESP_ONL", "SS_DSM", "off", "on", "update"}));

        // A selection that a new list no longer offers returns to all.
        EventSelection sel;
        sel.entity = QStringLiteral("scene");
        sel.action = QStringLiteral("update");
        QCOMPARE(EventListView::calc(all, sel).shown.size(), 1);
        const EventListView after = EventListView::calc(events(R"([{"type":"ESP_ONL"}])"), sel);
        // The view returns the selection it really applied. Had the old one been kept, nothing
        // would match scene and the list would be empty with no option on offer to explain it.
        QVERIFY(!after.selection.hasAdvanced());
        QCOMPARE(after.shown.size(), 1);
    }

    void dayGroups() {
        const auto all = events(R"([
            {"type":"ESP_ONL","ts_server":"2024-12-13T10:00:00Z"},
            {"type":"ESP_OFL","ts_server":"2024-12-13T23:00:00Z"},
            {"type":"SS_ARM","ts_server":"2024-12-12T10:00:00Z"},
            {"type":"SS_DSM"}])");
        const EventListView v = EventListView::calc(all, {});
        // Grouping takes the indexes already ordered by calc, so days and the events within them
        // come out newest first. The day text is passed in as a function; with UTC days the result
        // does not depend on the zone of the run, whereas 23:00Z would fall on 14 December in
        // Tehran.
        const auto groups = groupEventsByDay(all, v.shown, utcDay);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].first, QStringLiteral("2024-12-13"));
        QCOMPARE(eventTexts(all, groups[0].second), (QStringList{"Device offline", "Device online"}));
        // The event without a time is not lost: it sorts as 1970 and forms the last group.
        QCOMPARE(groups[2].first, QStringLiteral("1970-01-01"));
    }
};
HALVO_TEST(TestModuleEvents)
#include "tst_module_events.moc"
