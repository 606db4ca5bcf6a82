// Ids, codes and times at the ends of the 64-bit range (and past 32 bits, and negative) on
// every list and editor of a module's schedules, rules, scenes, groups, security sensors,
// outputs and inputs, and on the module screen: each page opens and shows its numbers
// without an overflow (the sanitizer build stops at one), and an output at the largest id
// is numbered past it, not wrapped. (The readers refuse such ids; a page may still be
// handed a record built in place.)
#include "../ModuleScreenRig.h"
#include "core/module/SensorCM1.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <limits>

using namespace halvo;
using namespace halvo::test;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// A schedule built in place (a read refuses such numbers) as a page may still be handed one.
ScheduleM extremeSchedule(SchedIntervalType type, int64_t id, int64_t number) {
    ScheduleM s;
    s.id = id;
    s.type = type;
    s.enabled = true;
    s.wd = 127;
    s.firstEpoch = number;
    s.period = number;
    s.starts = {number, 0};
    s.ends = {number, 1440};
    ZoneM z;
    z.subNodeId = number;
    z.duration = number;
    z.delay = number;
    z.cmd = 1;
    s.zones = QList<ZoneM>{z};
    return s;
}

ModuleVM extremeModule(int64_t number) {
    ModuleVM m = commandModule(1);
    QList<ModuleDOut> outs;
    QList<ModuleDIn> ins;
    for (const int64_t id : {int64_t(0), number, kMax, kMin}) {
        ModuleDOut o;
        o.id = id;
        outs << o;
        ModuleDIn d;
        d.id = id;
        ins << d;
    }
    m.douts = shareList(outs);
    m.dins = shareList(ins);
    SensorVM1 sensor;
    sensor.id = number;
    sensor.values = {SensorValue::fromMap(js(R"({"v":1.5,"t":1})"))};
    m.sensors_v1 = shareList(QList<SensorVM1>{sensor});
    m.scheds = shareList(QList<ScheduleM>{extremeSchedule(SchedIntervalType::Weekly, number, number),
                                          extremeSchedule(SchedIntervalType::Periodic, kMax, number)});
    const QString n = QString::number(number);
    QList<IFTTM> rules;
    rules << IFTTM::fromMap(js(QStringLiteral(R"({"i":%1,"e":1,"rp":%1,"ifs":[[{"t":1,"i":%1,"v":1},)"
                                              R"({"t":2,"i":%1,"v":0,"to":%1},{"t":30,"i":%1,"i2":%1,"v":1.5,"c":1,"to":%1}]],)"
                                              R"("thens":[{"t":1,"i":%1,"s":1,"del":%1,"dur":%1},{"t":20,"del":%1}]})")
                                   .arg(n)
                                   .toUtf8()
                                   .constData()));
    m.ifts = shareList(rules);
    m.scenes = shareList(QList<SceneM>{SceneM::fromMap(
        js(QStringLiteral(R"({"i":%1,"e":1,"o":[{"i":%1,"v":1},{"i":0,"v":0}]})").arg(n).toUtf8().constData()))});
    m.groups = shareList(QList<GroupM>{GroupM::fromMap(js(
        QStringLiteral(R"({"i":%1,"n":"","items":[{"i":%1,"t":1},{"i":%1,"t":2},{"i":%1,"t":4,"i2":%1}]})")
            .arg(n)
            .toUtf8()
            .constData()))});
    QList<SSSensor> sss;
    sss << SSSensor::fromMap(js(QStringLiteral(R"({"rid":%1,"c":%1,"n":"","z":2,"t":0})").arg(n).toUtf8().constData()))
        << SSSensor::fromMap(js(QStringLiteral(R"({"rid":%1,"c":%1,"n":"Key","z":1,"t":1})").arg(n).toUtf8().constData()));
    m.sss = shareList(sss);
    m.v = QStringLiteral("4.41+124");
    return m;
}

}  // namespace

class ExtremeValuesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyListAndEditorOpens_data() {
        QTest::addColumn<qint64>("number");
        QTest::newRow("largest") << qint64(kMax);
        QTest::newRow("smallest") << qint64(kMin);
        QTest::newRow("2^31") << qint64(int64_t(1) << 31);
        QTest::newRow("minus one") << qint64(-1);
    }
    void everyListAndEditorOpens() {
        QFETCH(qint64, number);
        ModuleScreenRig rig({900, 760});
        rig.put(extremeModule(number));
        const ModuleVM m = *rig.modules->find(QStringLiteral("M1"));
        const QString mid = QStringLiteral("M1");
        const QList<std::pair<Screen, ScreenArgs>> pages = {
            {Screen::schedules, ScreenArgs::module(mid)},
            {Screen::scheduleEditor, ScreenArgs::record(mid, m.scheds->at(0))},
            {Screen::scheduleEditor, ScreenArgs::record(mid, m.scheds->at(1))},
            {Screen::rules, ScreenArgs::module(mid)},
            {Screen::ruleDetails, ScreenArgs::record(mid, m.ifts->front())},
            {Screen::scenes, ScreenArgs::module(mid)},
            {Screen::sceneEditor, ScreenArgs::record(mid, m.scenes->front())},
            {Screen::groups, ScreenArgs::module(mid)},
            {Screen::groupEditor, ScreenArgs::record(mid, m.groups->front())},
            {Screen::rfSensors, ScreenArgs::module(mid)},
            {Screen::rfSensorEditor, ScreenArgs::record(mid, m.sss->at(0))},
            {Screen::rfSensorEditor, ScreenArgs::record(mid, m.sss->at(1))},
            {Screen::moduleDetails, ScreenArgs::module(mid)},
            {Screen::inputList, ScreenArgs::module(mid)},
            {Screen::outputEditor, ScreenArgs::item(mid, number)},
            {Screen::outputEditor, ScreenArgs::item(mid, kMax)},
            {Screen::inputEditor, ScreenArgs::item(mid, number)},
            {Screen::inputEditor, ScreenArgs::item(mid, kMin)},
        };
        for (const auto& [screen, args] : pages) {
            rig.navigator->open(screen, args);
            QVERIFY2(rig.top(), qPrintable(screenKey(screen)));
            QApplication::processEvents();
            rig.navigator->backToFirst();
        }
        // The schedule at the largest id is numbered one past it.
        rig.navigator->open(Screen::schedules, ScreenArgs::module(mid));
        QStringList texts;
        for (const QLabel* l : rig.window->findChildren<QLabel*>()) texts << l->text();
        QVERIFY2(texts.join(u'|').contains(QStringLiteral("9223372036854775808")), qPrintable(texts.join(u'|')));
    }
};

HALVO_TEST(ExtremeValuesTest)
#include "tst_extreme_values.moc"
