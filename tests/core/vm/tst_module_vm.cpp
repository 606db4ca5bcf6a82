// One module view model built from its records: outputs, inputs and sensors of both
// generations, addresses, presence and reachability, lookups, value texts and equality.
#include "core/module/ModuleVM.h"
#include "core/util/AppError.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;

// Builds module view models from short JSON records and checks what comes out. The helpers turn
// JSON text into configuration, state and collection records, which go into the legacy builder
// (v0) or the current one (v1), and the slots then read lists, lookups and single fields of the
// result. Some presence slots skip the builders and set the fields of an empty view model
// directly. Time enters as a fixed kNow, so freshness rules give the same answer on every run.
// Collections are handed over by raw pointer, so a slot keeps them in locals that outlive the
// build. The metatype declarations allow the enums as table columns.
Q_DECLARE_METATYPE(CloudPresence)
Q_DECLARE_METATYPE(DeviceReachability)

namespace {

// Timestamps in the presence tests are offsets from this instant, so nothing there depends on the
// wall clock.
const Micros kNow = ts::fromEpochMillis(1704067200000);  // 2024-01-01T00:00:00Z

// Parsing through fromMap means the tests also depend on the short JSON keys, such as "rc" for the
// output count and "ic" for the input count.
ConfigM cfg(const QString& json) { return ConfigM::fromMap(J(json)); }
StateM st(const QString& json) { return StateM::fromMap(J(json)); }
template <class T>
Collection<T> coll(const QString& items) {
    // The items argument must be the text of a JSON array; it is pasted into the record unquoted.
    return Collection<T>::fromMap(J(QStringLiteral(R"({"mid":"m","items":%1})").arg(items)));
}

// Fixes the local connection as connected and passes no cloud status (nullptr), so tests that care
// about presence call the builder directly.
ModuleVM v1(const ConfigM& c, const StateM& s, const ModuleVM::V1Collections& cols = {}) {
    return ModuleVM::from_config_state_v1(c, s, WSReconnectStatus::connected, nullptr, cols, kNow);
}

// Keeps the list's order, so comparing the result checks the order as well as the ids.
QList<int64_t> ids(const QList<ModuleDOut>& outs) {
    QList<int64_t> out;
    for (const auto& d : outs) out << d.id;
    return out;
}

// Negative seconds give a time in the past: at(-600) is ten minutes before kNow.
QString at(int secondsFromNow) { return ts::formatIso8601Utc(kNow + std::chrono::seconds(secondsFromNow)); }

}  // namespace

class TestModuleVM : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void legacyElements() {
        // Three outputs are counted but only two are described, so the third shows what an output
        // without a description looks like.
        const ConfigM c = cfg(R"({"mid":"m","type":2,"rc":3,"relays":[{"n":"Pump","inv":1},{"n":"Lamp"}],"ic":2})");
        const ModuleVM vm = ModuleVM::from_config_state_v0(c, st(R"({"mid":"m","douts":5,"offline":true})"),
                                                           WSReconnectStatus::closed, nullptr, nullptr, nullptr, kNow);
        QCOMPARE(vm.protocolGeneration, 0);
        QCOMPARE(ids(vm.outputs()), (QList<int64_t>{0, 1, 2}));
        // The state word 5 is binary 101: outputs 0 and 2 are on and output 1 is off.
        QCOMPARE(vm.outputs()[0].state, 1);
        QCOMPARE(vm.outputs()[1].state, 0);
        QCOMPARE(vm.outputs()[2].state, 1);
        QCOMPARE(vm.outputs()[0].inv, std::optional<int64_t>(1));
        // Output 2 has no entry in "relays", so its name, icon and inversion stay absent instead
        // of getting defaults.
        QVERIFY(!vm.outputs()[2].name && !vm.outputs()[2].icon && !vm.outputs()[2].inv);
        QCOMPARE(vm.inputs().size(), 2);
        for (const ModuleDIn& in : vm.inputs()) {
            // Legacy inputs carry this fixed text as their name; current inputs without a record
            // have no name at all.
            QCOMPARE(in.name, QStringLiteral("WTF"));
            // Icons are compared by address, so the view model must point at the shared icon
            // object and not at a copy.
            QCOMPARE(in.icon, &CIcon::input());
        }
        QCOMPARE(vm.offline, std::optional<bool>(true));
        QVERIFY(vm.localStatus == WSReconnectStatus::closed);
        QVERIFY(!vm.scenes && !vm.groups && !vm.acs && !vm.sensors_v1);

        // Without an output count a legacy module has no output list at all.
        const ModuleVM none =
            ModuleVM::from_config_state_v0(cfg(R"({"mid":"m","type":2,"rc":0})"), st(R"({"mid":"m"})"),
                                           WSReconnectStatus::closed, nullptr, nullptr, nullptr, kNow);
        // A count of 0 leaves the list itself unset. outputs() still returns an empty list and the
        // lookup returns nothing, so callers of those two need no check of their own.
        QVERIFY(!none.douts);
        QVERIFY(none.outputs().isEmpty());
        QVERIFY(!none.getSwichById(0));
    }

    // Current outputs come from the collection's items by id; positions do not matter.
    void currentOutputs_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QVariant>("items");  // invalid: no collection
        QTest::addColumn<QList<qint64>>("expected");
        // An empty collection does not mean "no outputs": the count in "rc" still numbers them
        // from 0.
        QTest::newRow("rc 4, empty collection")
            << R"({"mid":"m","type":2,"rc":4})" << QVariant("[]") << QList<qint64>{0, 1, 2, 3};
        QTest::newRow("rc 4, no collection")
            << R"({"mid":"m","type":2,"rc":4})" << QVariant() << QList<qint64>{0, 1, 2, 3};
        // Once the collection has items, the count of 4 is ignored and the ids may have gaps.
        QTest::newRow("items 2 and 7 win over rc")
            << R"({"mid":"m","type":2,"rc":4})" << QVariant(R"([{"i":2,"n":"Two"},{"i":7,"n":"Seven"}])")
            << QList<qint64>{2, 7};
        // Id 9 stays ahead of id 1, so the builder must not sort.
        QTest::newRow("collection order kept, items without id dropped")
            << R"({"mid":"m","type":2})" << QVariant(R"([{"i":9},{"n":"no id"},{"i":1}])") << QList<qint64>{9, 1};
        QTest::newRow("no rc, no items") << R"({"mid":"m","type":2})" << QVariant("[]") << QList<qint64>{};
        // The count is cut to 256, giving ids 0 to 255, so a bad record cannot make the builder
        // create a hundred million outputs. The lambda is called on the spot to build the expected
        // list.
        QTest::newRow("a hostile count is cut") << R"({"mid":"m","type":2,"rc":100000000})" << QVariant() << [] {
            QList<qint64> l;
            for (qint64 i = 0; i < 256; ++i) l << i;
            return l;
        }();
    }
    void currentOutputs() {
        QFETCH(QString, config);
        QFETCH(QVariant, items);
        QFETCH(QList<qint64>, expected);
        // Declared out here because the collections struct only stores its address; it has to stay
        // alive through the build.
        std::optional<Collection<DoutM1>> douts;
        if (items.isValid()) douts = coll<DoutM1>(items.toString());
        ModuleVM::V1Collections c;
        c.douts = douts ? &*douts : nullptr;
        const ModuleVM vm = v1(cfg(config), st(R"({"mid":"m"})"), c);
        // The list is set even in the row without count and items, unlike the legacy builder,
        // which leaves it unset for a count of 0.
        QVERIFY(vm.douts);
        QList<qint64> got;
        for (const auto& d : vm.outputs()) got << d.id;
        QCOMPARE(got, expected);
    }

    void currentOutputFields() {
        const auto douts = coll<DoutM1>(R"([{"i":2,"n":"Two","ic":30,"inv":1,"ss":2,"hd":0,"ul":1},{"i":70},{"i":3}])");
        // In a group item "t" tells what "i" refers to: 3 is a sensor and 1 an output. Output 2
        // thus shares only its number with the item in the first group.
        const auto groups = coll<GroupM>(R"([{"i":1,"n":"Sensors only","items":[{"t":3,"i":2,"i2":0}]},
                                              {"i":2,"n":"Lights","items":[{"t":1,"i":3}]}])");
        ModuleVM::V1Collections c;
        c.douts = &douts;
        c.groups = &groups;
        // The state word 12 is binary 1100, so bits 2 and 3 are on. Bits are matched to outputs by
        // id and not by place in the list, where output 3 comes last.
        const ModuleVM vm = v1(cfg(R"({"mid":"m","type":2})"), st(R"({"mid":"m","douts":12})"), c);
        const ModuleDOut two = *vm.getSwichById(2);
        QCOMPARE(two.name, QStringLiteral("Two"));
        QCOMPARE(two.icon, &CIcon::fromInt(30));
        QCOMPARE(two.inv, std::optional<int64_t>(1));
        QCOMPARE(two.ss, std::optional<int64_t>(2));
        QCOMPARE(two.hd, std::optional<int64_t>(0));
        QCOMPARE(two.ul, std::optional<int64_t>(1));
        QCOMPARE(two.state, 1);  // bit 2 of 12
        QCOMPARE(vm.getSwichById(3)->state, 1);
        QCOMPARE(vm.getSwichById(70)->state, 0);  // ids of 64 and more read as off
        // A sensor item with the output's id is not the output's group.
        QVERIFY(two.group == nullptr);
        // The output's group is the view model's own group record.
        QCOMPARE(vm.getSwichById(3)->group, &vm.groupList()[1]);
        // Output 3 belongs to "Lights"; the other two keep the collection's order.
        QCOMPARE(ids(vm.douts_ungrouped()), (QList<int64_t>{2, 70}));
        const ModuleVM copy = vm;  // copies share the records, so the pointer stays valid
        QCOMPARE(copy.getSwichById(3)->group->name, QStringLiteral("Lights"));
    }

    void visibleOutputs() {
        const auto douts = coll<DoutM1>(R"([{"i":0,"hd":0},{"i":1},{"i":2,"hd":1},{"i":3,"hd":2}])");
        ModuleVM::V1Collections c;
        c.douts = &douts;
        const ModuleVM vm = v1(cfg(R"({"mid":"m","type":2})"), st(R"({"mid":"m"})"), c);
        // Only a "hd" of exactly 1 hides an output. Absent, 0 and 2 all leave it visible.
        QCOMPARE(ids(vm.visible_douts()), (QList<int64_t>{0, 1, 3}));
    }

    void currentInputs() {
        const auto dins = coll<DinM1>(R"([{"i":4,"n":"Door","ic":3,"t":2,"o":1,"inv":1,"it":5},{"i":1,"n":"Bell"}])");
        ModuleVM::V1Collections c;
        c.dins = &dins;
        // The items win over the count of 8, so there are two inputs. The state word 16 is bit 4,
        // which turns on the input with id 4, although it is first in the list.
        const ModuleVM vm = v1(cfg(R"({"mid":"m","type":2,"ic":8})"), st(R"({"mid":"m","dins":16})"), c);
        QCOMPARE(vm.inputs().size(), 2);
        const ModuleDIn* door = vm.getDinById(4);
        QVERIFY(door);
        QCOMPARE(door->name, QStringLiteral("Door"));
        QCOMPARE(door->icon, &CIcon::fromInt(3));
        QCOMPARE(door->switchType->code, 2);  // MOMENTARY
        QCOMPARE(door->o, std::optional<int64_t>(1));
        QCOMPARE(door->it, std::optional<int64_t>(5));
        QCOMPARE(door->state, 1);
        QCOMPARE(vm.getDinById(1)->icon, &CIcon::input());  // no icon: the input icon
        // Id 0 would exist if "ic" had been used for numbering; an unknown id gives a null
        // pointer.
        QVERIFY(!vm.getDinById(0));

        // Without items, "ic" numbers the inputs, each with the input icon.
        const ModuleVM counted = v1(cfg(R"({"mid":"m","type":2,"ic":2})"), st(R"({"mid":"m","dins":2})"));
        QCOMPARE(counted.inputs().size(), 2);
        // The state word 2 is bit 1, so input 1 is on.
        QCOMPARE(counted.getDinById(1)->state, 1);
        QVERIFY(!counted.getDinById(1)->name);
        QCOMPARE(counted.getDinById(0)->icon, &CIcon::input());
    }

    void currentSensors() {
        const auto sensors = coll<SensorCM1>(R"([
            {"i":1,"n":"Climate","p":3,"values":[{"n":"T","t":2,"lo":-5},{"n":"H","t":3},{"n":"X","t":4}]},
            {"n":"no id","values":[{"t":2}]},
            {"i":2,"n":"Tank","values":[{"t":6}]},
            {"i":3,"n":"Short","values":[{"t":5}]}])");
        // The first item names a value index (i2 is 1) and so covers one value of sensor 1. The
        // second gives only the sensor.
        const auto groups = coll<GroupM>(R"([{"i":1,"n":"G","items":[{"t":3,"i":1,"i2":1},{"t":3,"i":3}]}])");
        ModuleVM::V1Collections c;
        c.sensors = &sensors;
        c.groups = &groups;
        // Live values exist for sensors 1 and 3 only, with one value too few for the first and two
        // too many for the other.
        const StateM state =
            st(R"({"mid":"m","sensors":[{"i":1,"values":[21.5,40],"s":1},{"i":3,"values":[10,20,30]}]})");
        // Live readings are joined to the configured sensors by id, and then to their values by
        // position.
        const ModuleVM vm = v1(cfg(R"({"mid":"m","type":2})"), state, c);
        QCOMPARE(vm.sensors().size(), 3);  // the item without id is left out
        const SensorVM1& climate = vm.sensors()[0];
        // A value needs both a configured entry and a live reading: three and two give two here,
        // one and three give one for sensor 3.
        QCOMPARE(climate.values.size(), 2);  // three configured, two live
        QCOMPARE(climate.values[0].v, std::optional<double>(21.5));
        QCOMPARE(climate.values[0].lo, std::optional<double>(-5));
        QCOMPARE(climate.values[1].name, QStringLiteral("H"));
        QCOMPARE(climate.p, std::optional<int64_t>(3));
        QVERIFY(climate.state);
        QVERIFY(vm.sensors()[1].values.isEmpty());  // no live sensor: no values
        QVERIFY(!vm.sensors()[1].state);
        QCOMPARE(vm.sensors()[2].values.size(), 1);  // live values beyond the configured ones are dropped

        // Flattens the values of all sensors in order: two of sensor 1, none of sensor 2 and one
        // of sensor 3 make three.
        const QList<SensorValueVM> values = vm.sensors_value_vms();
        QCOMPARE(values.size(), 3);
        QCOMPARE(values[1].sensorId, 1);
        QCOMPARE(values[1].valueIndex, 1);
        // The flattened value carries the sensor's name, not its own name "H".
        QCOMPARE(values[1].name, QStringLiteral("Climate"));
        QCOMPARE(values[1].value, std::optional<double>(40));
        QCOMPARE(vm.getSensorById(3, 0)->value, std::optional<double>(10));
        // Sensor 3 did report a value at index 1, but it was dropped for lack of a configured
        // entry, so the lookup finds nothing.
        QVERIFY(!vm.getSensorById(3, 1));
        // Grouped: sensor 1 value 1; sensor 3 only by an item without a value index.
        QList<QPair<int64_t, int>> ungrouped;
        for (const auto& v : vm.sensors_ungrouped()) ungrouped << qMakePair(v.sensorId, v.valueIndex);
        // Value 1 of sensor 1 is left out as grouped. Value 0 of sensor 3 stays, because an item
        // without a value index does not group it.
        QCOMPARE(ungrouped, (QList<QPair<int64_t, int>>{{1, 0}, {3, 0}}));

        // A legacy module has no current sensors.
        const ModuleVM legacy =
            ModuleVM::from_config_state_v0(cfg(R"({"mid":"m","type":2})"), state, WSReconnectStatus::closed, nullptr,
                                           nullptr, nullptr, kNow);
        // The state passed in does contain live sensors, so the empty list comes from the builder
        // and not from missing data.
        QVERIFY(legacy.sensors_value_vms().isEmpty());
    }

    // Both generations take the legacy water sensor from the state.
    void legacyWaterSensor() {
        const ConfigM c = cfg(R"({"mid":"m","type":5,"nivo_min":20,"nivo_max":180,"nivo_type":2})");
        const StateM s = st(R"({"mid":"m","sensor0":97.5,"sensor0_flag":5})");
        // Runs the same checks on the results of both builders, so a difference between them shows
        // up here.
        for (const ModuleVM& vm : {v1(c, s), ModuleVM::from_config_state_v0(c, s, WSReconnectStatus::closed, nullptr,
                                                                            nullptr, nullptr, kNow)}) {
            QCOMPARE(vm.legacySensors().size(), 1);
            // The reading comes from the state ("sensor0"), while the upper limit and tank type
            // come from the configuration.
            QCOMPARE(vm.legacySensors()[0].value, 97.5);
            QCOMPARE(vm.legacySensors()[0].max, std::optional<double>(180));
            QCOMPARE(vm.legacySensors()[0].tankType, NivoType::fromInt(2));
        }
        // Tank settings in the configuration are not enough: without a reading in the state the
        // list stays unset.
        QVERIFY(!v1(c, st(R"({"mid":"m"})")).sensors_v0);
    }

    void fieldsFromRecords() {
        const ConfigM c = cfg(R"({"mid":"m","type":7,"nodeName":"Yard","pn":"DV-2","mac":"AA","v":"4.41+124","hv":12,
            "network":2,"sc":1,"rs":0,"ss":1,"mqe":1,"dp":4,"tz_off":12600,"cf":516,"ssc":{"is":3,"ad":60,"ae":1},
            "sss":[{"n":"Door","t":0,"c":1}],"rfs":[{"c":123,"n":"Remote"}]})");
        // The state has a "mac" that differs from the configuration's, so the check below can tell
        // which record was used.
        const StateM s = st(R"({"mid":"m","rssi":-61,"s":768,"sim_status":106,"timedOut":true,"tmpr":21.5,
            "hmdt":40.25,"uat":"2024-01-01T00:00:00.123456Z","uptime":99,"time":1704067200,"sss":2,"ssr":7,
            "mac":"state mac"})");
        const ModuleVM vm = v1(c, s);
        QCOMPARE(vm.mid, QStringLiteral("m"));
        QCOMPARE(vm.type, ModuleType::DOVA);
        QCOMPARE(vm.name, QStringLiteral("Yard"));
        QCOMPARE(vm.pn, QStringLiteral("DV-2"));
        QCOMPARE(vm.mac, QStringLiteral("AA"));  // the configuration's
        QCOMPARE(vm.hv, std::optional<int64_t>(12));
        QVERIFY(vm.network == NetworkConnection_t::Local_Remote);
        QCOMPARE(vm.tz_off, std::optional<int64_t>(12600));
        QCOMPARE(vm.configFlags.value, std::optional<int64_t>(516));
        QCOMPARE(vm.statusFlags.value, std::optional<int64_t>(768));
        // 106 is 0x6A, and its low nibble 0xA is 10.
        QCOMPARE(vm.simStatusFlags->csq(), 10);
        QCOMPARE(vm.rssi, std::optional<int64_t>(-61));
        QCOMPARE(vm.timedOut, std::optional<bool>(true));
        QCOMPARE(vm.hmdt, std::optional<double>(40.25));
        // The fraction must come back with all six digits, so the time may not be cut to
        // milliseconds on the way.
        QCOMPARE(ts::formatIso8601Utc(*vm.uat), QStringLiteral("2024-01-01T00:00:00.123456Z"));
        QCOMPARE(vm.securityState, SSState(SSState::away));
        QCOMPARE(vm.securityRuntimeState, SSRuntimeState(SSRuntimeState::alarm));
        QCOMPARE(vm.securitySensors().size(), 1);
        QCOMPARE(vm.rfCodes().size(), 1);
        QCOMPARE(vm.ssc->alarm_pin_ind, 3);
        // The state's "time" counts seconds, not milliseconds.
        QCOMPARE(vm.moduleTime()->toSecsSinceEpoch(), 1704067200);
        QCOMPARE(vm.protocolGeneration, 1);
        // Without "sim_status" the member itself is absent, so code must test it before calling
        // csq() or its other methods.
        QVERIFY(!v1(c, st(R"({"mid":"m"})")).simStatusFlags);
        // A time of 0 means unset and must not turn into a date in 1970.
        QVERIFY(!v1(c, st(R"({"mid":"m","time":0})")).moduleTime());
    }

    void addresses_data() {
        QTest::addColumn<QString>("state");
        // localIp is the address picked for use, while ip and eip are the two sources after
        // unusable texts are dropped. An invalid variant stands for absent.
        QTest::addColumn<QVariant>("localIp");
        QTest::addColumn<QVariant>("ip");
        QTest::addColumn<QVariant>("eip");
        QTest::addColumn<bool>("hasLocalIp");
        QTest::newRow("wifi address") << R"({"mid":"m","ip":"10.0.0.2","eip":"10.0.0.3"})" << QVariant("10.0.0.2")
                                      << QVariant("10.0.0.2") << QVariant("10.0.0.3") << true;
        // 2048 is 0x800, the useEthernetIp bit; it changes the pick but leaves both sources as
        // they are.
        QTest::newRow("bit 0x800 picks ethernet")
            << R"({"mid":"m","s":2048,"ip":"10.0.0.2","eip":"10.0.0.3"})" << QVariant("10.0.0.3")
            << QVariant("10.0.0.2") << QVariant("10.0.0.3") << true;
        // The bit is only a preference: an empty ethernet address counts as absent, and the wifi
        // address is used.
        QTest::newRow("bit 0x800 without ethernet")
            << R"({"mid":"m","s":2048,"ip":"10.0.0.2","eip":""})" << QVariant("10.0.0.2") << QVariant("10.0.0.2")
            << QVariant() << true;
        QTest::newRow("unset wifi falls back to ethernet")
            << R"x({"mid":"m","ip":"(IP unset)","eip":"10.0.0.3"})x" << QVariant("10.0.0.3") << QVariant()
            << QVariant("10.0.0.3") << true;
        // localIp may hold text that is not an address, so hasLocalIp() has to be asked before it
        // is used to connect.
        QTest::newRow("both unusable: the raw wifi text")
            << R"x({"mid":"m","ip":"(IP unset)","eip":"(IP unset)"})x" << QVariant("(IP unset)") << QVariant()
            << QVariant() << false;
        // An empty text is passed through as present but empty, unlike the next row, where no
        // address was reported at all.
        QTest::newRow("empty wifi, no ethernet")
            << R"({"mid":"m","ip":""})" << QVariant("") << QVariant() << QVariant() << false;
        QTest::newRow("nothing") << R"({"mid":"m"})" << QVariant() << QVariant() << QVariant() << false;
    }
    void addresses() {
        QFETCH(QString, state);
        QFETCH(QVariant, localIp);
        QFETCH(QVariant, ip);
        QFETCH(QVariant, eip);
        QFETCH(bool, hasLocalIp);
        const auto opt = [](const QVariant& v) {
            return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };
        const ModuleVM vm = v1(cfg(R"({"mid":"m","type":2})"), st(state));
        QCOMPARE(vm.localIp, opt(localIp));
        QCOMPARE(vm.ip, opt(ip));
        QCOMPARE(vm.eip, opt(eip));
        QCOMPARE(vm.hasLocalIp(), hasLocalIp);
    }

    void resolvePresence_data() {
        QTest::addColumn<QString>("bstat");  // empty: none
        QTest::addColumn<CloudPresence>("presence");
        QTest::addColumn<QVariant>("observedAt");
        QTest::addColumn<bool>("offline");
        QTest::newRow("no status") << "" << CloudPresence::unknown << QVariant() << true;
        // The stale mark outweighs both "online" and a fresh timestamp, and the observation time
        // is dropped as well.
        QTest::newRow("online and stale, just received")
            << QStringLiteral(R"({"mid":"m","online":true,"stale":true,"observedAt":"%1","_backendReceivedAt":"%1"})")
                   .arg(at(0))
            << CloudPresence::unknown << QVariant() << true;
        // At 600 seconds the report is too old to count by itself, and no receipt time vouches for
        // it.
        QTest::newRow("old report, never received here")
            << QStringLiteral(R"({"mid":"m","online":true,"observedAt":"%1"})").arg(at(-600)) << CloudPresence::unknown
            << QVariant() << true;
        // A receipt time lets the old report count, even though it is itself 500 seconds back. The
        // observation time stays that of the report, at -600, and is not replaced by the receipt.
        QTest::newRow("old report received here counts")
            << QStringLiteral(R"({"mid":"m","online":true,"observedAt":"%1","_backendReceivedAt":"%2"})")
                   .arg(at(-600), at(-500))
            << CloudPresence::connected << QVariant(at(-600)) << false;
        // For an online module lastOnline is taken even though uat is five seconds newer.
        QTest::newRow("online: last online before uat")
            << QStringLiteral(R"({"mid":"m","online":true,"lastOnline":"%1","uat":"%2"})").arg(at(-10), at(-5))
            << CloudPresence::connected << QVariant(at(-10)) << false;
        QTest::newRow("offline: uat, not last online")
            << QStringLiteral(R"({"mid":"m","online":false,"lastOnline":"%1","uat":"%2"})").arg(at(-10), at(-5))
            << CloudPresence::disconnected << QVariant(at(-5)) << true;
        QTest::newRow("offline: cat when no uat")
            << QStringLiteral(R"({"mid":"m","online":false,"cat":"%1"})").arg(at(-7)) << CloudPresence::disconnected
            << QVariant(at(-7)) << true;
        // A missing "online" is read as false, which differs from having no status at all, where
        // the presence is unknown.
        QTest::newRow("online absent reads disconnected")
            << QStringLiteral(R"({"mid":"m","uat":"%1","_backendReceivedAt":"%1"})").arg(at(-1))
            << CloudPresence::disconnected << QVariant(at(-1)) << true;
    }
    void resolvePresence() {
        QFETCH(QString, bstat);
        QFETCH(CloudPresence, presence);
        QFETCH(QVariant, observedAt);
        QFETCH(bool, offline);
        // Lets an empty text reach the resolver as a null pointer, which stands for "no status".
        std::optional<BStatM> b;
        if (!bstat.isEmpty()) b = BStatM::fromMap(J(bstat));
        const ResolvedPresence r = ModuleVM::resolveCloudPresence(b ? &*b : nullptr, kNow);
        QCOMPARE(toString(r.presence), toString(presence));
        QCOMPARE(r.observedAt ? QVariant(ts::formatIso8601Utc(*r.observedAt)) : QVariant(), observedAt);
        // The current builder sets offline unless the module is connected.
        const ModuleVM vm =
            ModuleVM::from_config_state_v1(cfg(R"({"mid":"m","type":2})"), st(R"({"mid":"m"})"),
                                           WSReconnectStatus::disconnected, b ? &*b : nullptr, {}, kNow);
        // The builder must agree with the static resolver for the same status and time.
        QCOMPARE(toString(vm.reportedPresence), toString(presence));
        // An unknown presence counts as offline too, not just a disconnected one.
        QCOMPARE(vm.offline, std::optional<bool>(offline));
    }

    // A connected report received 10 minutes ago, after the cloud socket connected, counts
    // for the effective presence but not for the freshness-bound one.
    void effectivePresenceAndReachability_data() {
        QTest::addColumn<bool>("cloudConnected");
        // 1 can serve as the mark for "no time" because the real rows use values below zero.
        QTest::addColumn<int>("sinceSeconds");  // 1: no connection time
        QTest::addColumn<bool>("local");
        QTest::addColumn<CloudPresence>("effective");
        QTest::addColumn<DeviceReachability>("reach");
        // While the app's own cloud connection is down nothing is known about the cloud side, so
        // only the local link makes the module reachable.
        QTest::newRow("own socket down") << false << -900 << true << CloudPresence::unknown
                                         << DeviceReachability::local;
        QTest::newRow("no connection time: freshness decides")
            << true << 1 << false << CloudPresence::unknown << DeviceReachability::unreachable;
        QTest::newRow("received after connecting")
            << true << -900 << true << CloudPresence::connected << DeviceReachability::localAndRemote;
        // The limit is inclusive: a report received at the very second of connecting, -600, still
        // counts.
        QTest::newRow("received at connecting")
            << true << -600 << false << CloudPresence::connected << DeviceReachability::remote;
        // The connection is one second younger than the receipt, at -599 against -600, so the
        // report belongs to the time before it and is ignored.
        QTest::newRow("received before connecting")
            << true << -599 << false << CloudPresence::unknown << DeviceReachability::unreachable;
    }
    void effectivePresenceAndReachability() {
        QFETCH(bool, cloudConnected);
        QFETCH(int, sinceSeconds);
        QFETCH(bool, local);
        QFETCH(CloudPresence, effective);
        QFETCH(DeviceReachability, reach);
        ModuleVM vm;
        vm.reportedPresence = CloudPresence::connected;
        vm.presenceObservedAt = kNow - std::chrono::seconds(600);
        vm.presenceReceivedAt = kNow - std::chrono::seconds(600);
        // The same report is too old when judged by freshness alone, so any connected result below
        // comes from the comparison with the connection time.
        QVERIFY(vm.cloudPresence(kNow) == CloudPresence::unknown);
        QVERIFY(!vm.isCloudConnected(kNow));
        const std::optional<Micros> since =
            sinceSeconds == 1 ? std::nullopt : std::optional<Micros>(kNow + std::chrono::seconds(sinceSeconds));
        QCOMPARE(toString(vm.effectiveCloudPresence(cloudConnected, since, kNow)), toString(effective));
        QCOMPARE(toString(vm.resolveReachability(cloudConnected, since, local, kNow)), toString(reach));
    }

    void freshPresence() {
        ModuleVM vm;
        vm.reportedPresence = CloudPresence::disconnected;
        // A report 180 seconds old is still fresh, and no receipt time is needed for that.
        vm.presenceObservedAt = kNow - std::chrono::seconds(180);
        QVERIFY(vm.cloudPresence(kNow) == CloudPresence::disconnected);
        // Without a connection time the effective presence falls back to the freshness rule and
        // gives the same answer.
        QVERIFY(vm.effectiveCloudPresence(true, std::nullopt, kNow) == CloudPresence::disconnected);
        // A report from 31 seconds in the future is not believed either, so a clock that runs far
        // ahead cannot keep a module's presence fresh.
        vm.presenceObservedAt = kNow + std::chrono::seconds(31);
        QVERIFY(vm.cloudPresence(kNow) == CloudPresence::unknown);
    }

    void sensorValueText_data() {
        QTest::addColumn<int>("type");  // -1: none
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("temperature and humidity") << 1 << QVariant(21.46) << "21.5°C/%";
        QTest::newRow("temperature") << 2 << QVariant(-3.0) << "-3.0°";
        QTest::newRow("humidity") << 3 << QVariant(40.0) << "40.0%";
        // Type 4 is the one type in this table with two decimals; the other rows use one.
        QTest::newRow("raw level, two decimals") << 4 << QVariant(1.5) << "1.50m";
        QTest::newRow("percent") << 5 << QVariant(99.94) << "99.9%";
        // An absent value is printed as zero, so this text cannot tell "no reading" from a reading
        // of 0.
        QTest::newRow("litres, absent value") << 6 << QVariant() << "0.0L";
        QTest::newRow("power has no unit") << 7 << QVariant(3.0) << "3.0";
        QTest::newRow("test") << 50 << QVariant(1.0) << "1.0test";
        // Without a type there is no unit, and the thousands get no separator.
        QTest::newRow("no type") << -1 << QVariant(12345.67) << "12345.7";
    }
    void sensorValueText() {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        SensorValueVM v;
        if (type >= 0) v.type = SensorType_t::fromInt(type);
        if (value.isValid()) v.value = value.toDouble();
        // German uses a decimal comma, so text formatted with the default locale would give "21,5"
        // and fail.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));  // the text ignores the locale
        QCOMPARE(v.to_string_for_ui(), text);
        QLocale::setDefault(QLocale::c());
    }

    void unbuildableConfigurations_data() {
        QTest::addColumn<QString>("config");
        QTest::newRow("no mid") << R"({"type":2})";
        QTest::newRow("no type") << R"({"mid":"m"})";
        // Type 99 is a number, but it matches no known module type, so it is refused just like a
        // missing one.
        QTest::newRow("unknown type") << R"({"mid":"m","type":99})";
    }
    void unbuildableConfigurations() {
        QFETCH(QString, config);
        // Both builders must throw an AppError rather than return a half-filled view model.
        QVERIFY_THROWS_EXCEPTION(AppError, v1(cfg(config), st(R"({"mid":"m"})")));
        QVERIFY_THROWS_EXCEPTION(AppError, ModuleVM::from_config_state_v0(cfg(config), st(R"({"mid":"m"})"),
                                                                          WSReconnectStatus::closed, nullptr, nullptr,
                                                                          nullptr, kNow));
    }

    void equality() {
        const ConfigM c = cfg(R"({"mid":"m","type":2,"rc":2,"ic":1,"nodeName":"A","pn":"P"})");
        const StateM s = st(R"({"mid":"m","douts":1,"rssi":-50})");
        // The empty rule list is there so that its identity can be compared below; without a
        // collection there would be no list of this slot's own to share.
        const auto ifts = coll<IFTTM>("[]");
        ModuleVM::V1Collections cols;
        cols.ifts = &ifts;
        const ModuleVM a = v1(c, s, cols);
        const ModuleVM copy = a;
        QVERIFY(copy == a);
        // Objects that compare equal must also hash alike, or lookups in a QHash or QSet would
        // miss them.
        QCOMPARE(qHash(copy), qHash(a));

        ModuleVM otherRssi = a;  // rssi, pn and schedules take no part
        otherRssi.rssi = -90;
        otherRssi.pn = QStringLiteral("Q");
        otherRssi.scheds = shareList(QList<ScheduleM>{ScheduleM()});
        QVERIFY(otherRssi == a);
        // Fields that equality ignores must stay out of the hash as well.
        QCOMPARE(qHash(otherRssi), qHash(a));

        ModuleVM renamed = a;
        renamed.name = QStringLiteral("B");
        QVERIFY(!(renamed == a));
        ModuleVM switched = a;
        // Switches on the remote-access bit, which shows that the status word takes part in
        // equality.
        switched.statusFlags.set();
        QVERIFY(!(switched == a));

        // Rebuilt from the same records: outputs compare by value, but rules must be the same
        // list and inputs the same objects.
        const ModuleVM rebuilt = v1(c, s, cols);
        QVERIFY(!(rebuilt == a));
        ModuleVM sameLists = rebuilt;
        sameLists.ifts = a.ifts;
        sameLists.dins = a.dins;
        // Sharing just these two lists is enough to restore equality, so the separately built
        // outputs are compared by content.
        QVERIFY(sameLists == a);
        ModuleVM otherOutputs = sameLists;
        // Works on a copy of the list, because the original is shared with the other view models.
        auto outs = *a.douts;
        // The state word was 1, so output 1 was off; turning it on is the only difference left.
        outs[1].state = 1;
        otherOutputs.douts = shareList(outs);
        QVERIFY(!(otherOutputs == a));

        // The text is matched in full. Type 2 appears as KORA, and fields that were never set are
        // printed as null.
        QCOMPARE(a.toString(), QStringLiteral("ModuleSchema(mid: m, name: A, index: null, type: KORA, "
                                              "douts: [sw[0]=1), sw[1]=0)], timedOut:null, scenes:null)"));
    }
};

HALVO_TEST(TestModuleVM)
#include "tst_module_vm.moc"
