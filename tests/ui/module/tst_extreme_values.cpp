// Ids, codes and times at the ends of the 64-bit range (and past 32 bits, and negative) on
// every list and editor of a module's schedules, rules, scenes, groups, security sensors,
// outputs and inputs, and on the module screen: each page opens and shows its numbers
// without an overflow (the sanitizer build stops at one), and an output at the largest id
// is numbered past it, not wrapped. (The readers refuse such ids; a page may still be
// handed a record built in place.) Lists of any length keep to what a module can hold, and
// names of any length open at once, elided, and are saved back as they came.
#include "../ModuleScreenRig.h"
#include "core/module/SensorCM1.h"
#include "core/util/DisplayText.h"
#include "support/TestRegistry.h"
#include "ui/kit/LazyRowList.h"
#include "ui/module/scenes/SceneTile.h"
#include "ui/schedule/ScheduleTexts.h"

#include <QLabel>
#include <QPointer>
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

constexpr qint64 kNoId = -1000;

// Records of one kind, otherwise empty, with these ids (kNoId: none).
template <class T>
SharedList<T> recordsWithIds(const QList<qint64>& ids) {
    QList<T> out;
    for (const qint64 id : ids) {
        T record;
        if (id != kNoId) record.id = id;
        out << record;
    }
    return shareList(out);
}

// "Long" and a mebibyte of "x".
const QString& megabyteName() {
    static const QString name = QStringLiteral("Long") + QString(1 << 20, u'x');
    return name;
}

// Module M1 with rule 1, schedule 1, scene 1, group 1, sensor 1 and security sensor 1 named
// megabyteName().
ModuleVM megabyteModule() {
    ModuleVM m = commandModule(1);
    const QString& name = megabyteName();
    ScheduleM s;
    s.id = 1;
    s.name = name;
    s.type = SchedIntervalType::Weekly;
    s.enabled = true;
    s.zones = QList<ZoneM>{};
    m.scheds = shareList(QList<ScheduleM>{s});
    IFTTM r = IFTTM::fromMap(js(R"({"i":1,"e":0,"ifs":[[{"t":1,"i":0,"v":1}]],"thens":[{"t":20,"del":5}]})"));
    r.name = name;
    m.ifts = shareList(QList<IFTTM>{r});
    SceneM c = SceneM::fromMap(js(R"({"i":1,"e":1,"o":[]})"));
    c.name = name;
    m.scenes = shareList(QList<SceneM>{c});
    GroupM g = GroupM::fromMap(js(R"({"i":1,"n":"","items":[]})"));
    g.name = name;
    m.groups = shareList(QList<GroupM>{g});
    SensorVM1 sensor;
    sensor.id = 1;
    sensor.name = name;
    sensor.values = {SensorValue::fromMap(js(R"({"v":1.5,"t":1})"))};
    m.sensors_v1 = shareList(QList<SensorVM1>{sensor});
    SSSensor zone = SSSensor::fromMap(js(R"({"rid":1,"c":4242,"n":"","z":2,"t":0})"));
    zone.name = name;
    m.sss = shareList(QList<SSSensor>{zone});
    return m;
}

// The widgets of the module screen whose object names begin so: its scene cards
// ("runScene-") or group sections ("groupSection-").
int moduleScreenParts(QWidget* page, const QString& prefix) {
    int n = 0;
    for (const QWidget* w : page->findChildren<QWidget*>())
        if (w->objectName().startsWith(prefix)) ++n;
    return n;
}

// The records a list page shows: its rows, scene cards or group rows.
int listedRows(QWidget* page) {
    if (auto* rows = page->findChild<LazyRowList*>()) return rows->rowCount();
    if (const auto tiles = page->findChildren<SceneTile*>(); !tiles.isEmpty()) return int(tiles.size());
    int groups = 0;
    for (const QWidget* w : page->findChildren<QWidget*>())
        if (w->property("groupId").isValid()) ++groups;
    return groups;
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
        // The schedule at the largest id (no module gives it, so its list leaves it out) is
        // numbered one past it.
        QVERIFY2(ScheduleCardText::title(m.scheds->at(1)).contains(QStringLiteral("9223372036854775808")),
                 qPrintable(ScheduleCardText::title(m.scheds->at(1))));
    }

    // A list longer than the module can hold, or with ids it never gives, opens with the
    // records within the bound and one notice; later reports of the same list say nothing
    // again, and nothing is sent (the stored copy is the module's business).
    void listsKeepToTheModulesBounds_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("generation");
        QTest::addColumn<QList<qint64>>("ids");  // kNoId: a record without an id
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("notice");
        const auto upTo = [](qint64 first, qint64 last) {
            QList<qint64> out;
            for (qint64 i = first; i <= last; ++i) out << i;
            return out;
        };
        const QString schedules = QStringLiteral("schedules");
        QTest::newRow("schedules, 130") << int(Screen::schedules) << 1 << upTo(1, 130) << 99 << schedules;
        QTest::newRow("schedules, 99") << int(Screen::schedules) << 1 << upTo(1, 99) << 99 << QString();
        QTest::newRow("schedules, ids out of range")
            << int(Screen::schedules) << 1 << QList<qint64>{0, 3, 100, -1, kMax} << 1 << schedules;
        QTest::newRow("older schedules, 0..9") << int(Screen::schedules) << 0 << upTo(0, 9) << 5 << schedules;
        QTest::newRow("older schedules, 0..4") << int(Screen::schedules) << 0 << upTo(0, 4) << 5 << QString();
        const QString rules = QStringLiteral("rules");
        QTest::newRow("rules, 150") << int(Screen::rules) << 1 << upTo(1, 150) << 100 << rules;
        QTest::newRow("rules, ids out of range, one without")
            << int(Screen::rules) << 1 << QList<qint64>{0, 7, 101, kNoId} << 2 << rules;
        const QString scenes = QStringLiteral("scenes");
        QTest::newRow("scenes, 130") << int(Screen::scenes) << 1 << upTo(1, 130) << 100 << scenes;
        QTest::newRow("scenes, ids out of range")
            << int(Screen::scenes) << 1 << QList<qint64>{0, 100, 101} << 1 << scenes;
        const QString groups = QStringLiteral("groups");
        QTest::newRow("groups, 130") << int(Screen::groups) << 1 << upTo(1, 130) << 100 << groups;
        QTest::newRow("groups, 100") << int(Screen::groups) << 1 << upTo(1, 100) << 100 << QString();
        QTest::newRow("groups, ids out of range")
            << int(Screen::groups) << 1 << QList<qint64>{kMin, 1, 2} << 2 << groups;
    }
    void listsKeepToTheModulesBounds() {
        QFETCH(int, screen);
        QFETCH(int, generation);
        QFETCH(QList<qint64>, ids);
        QFETCH(int, shown);
        QFETCH(QString, notice);
        ModuleScreenRig rig({900, 760});
        ModuleVM m = commandModule(generation);
        m.scheds = recordsWithIds<ScheduleM>(ids);
        m.ifts = recordsWithIds<IFTTM>(ids);
        m.scenes = recordsWithIds<SceneM>(ids);
        m.groups = recordsWithIds<GroupM>(ids);
        rig.put(m);
        rig.navigator->open(Screen(screen), ScreenArgs::module(QStringLiteral("M1")));
        QWidget* page = rig.top();
        QVERIFY(page);
        QApplication::processEvents();
        QCOMPARE(listedRows(page), shown);
        const QStringList expected =
            notice.isEmpty()
                ? QStringList()
                : QStringList{QStringLiteral("The module sent more %1 than it can hold, or some numbered out "
                                             "of range; those are not shown")
                                  .arg(notice)};
        QCOMPARE(rig.ui.errors, expected);
        // The next report of the module (its clock moved on) says nothing new.
        m.time = 1'700'000'000;
        rig.put(m);
        QApplication::processEvents();
        QCOMPARE(listedRows(page), shown);
        QCOMPARE(rig.ui.errors, expected);
        for (const QString& method : rig.methods())
            QVERIFY2(!method.contains(QLatin1String("upsert")) && !method.contains(QLatin1String("del")),
                     qPrintable(method));
    }

    // A name of 1 MB opens every list, card and editor that shows it at once: every text on
    // the page is cut for display, and the name stands elided.
    void megabyteNamesOpenElided_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("label");  // the label that shows the name elided, if one does
        QTest::addColumn<QString>("part");   // a part of the page that shows the name, if painted
        QTest::addColumn<bool>("grouped");   // whether the module keeps its group
        QTest::newRow("rules") << int(Screen::rules) << false << QStringLiteral("rulesPage.card.M1:1.title")
                               << QString() << true;
        QTest::newRow("rule editor") << int(Screen::ruleDetails) << true << QStringLiteral("ruleEditorPage.nameText")
                                     << QString() << true;
        QTest::newRow("scenes") << int(Screen::scenes) << false << QStringLiteral("sceneTitle") << QString() << true;
        QTest::newRow("scene editor") << int(Screen::sceneEditor) << true << QStringLiteral("sceneEditorPage.nameValue")
                                      << QString() << true;
        QTest::newRow("groups") << int(Screen::groups) << false << QStringLiteral("groupsPage.group.1.name")
                                << QString() << true;
        QTest::newRow("group editor") << int(Screen::groupEditor) << true << QStringLiteral("groupEditorPage.nameValue")
                                      << QString() << true;
        QTest::newRow("security sensors")
            << int(Screen::rfSensors) << false << QStringLiteral("rfSensorName") << QString() << true;
        QTest::newRow("security sensor editor")
            << int(Screen::rfSensorEditor) << true << QString() << QString() << true;
        // The module screen: its group title, its scene card and (with no group, where the
        // module's sensors stand on their own) its sensor card.
        QTest::newRow("module screen") << int(Screen::moduleDetails) << false << QString()
                                       << QStringLiteral("groupTitle-1") << true;
        QTest::newRow("sensor card") << int(Screen::moduleDetails) << false << QString()
                                     << QStringLiteral("sensorCard-1") << false;
    }
    void megabyteNamesOpenElided() {
        QFETCH(int, screen);
        QFETCH(bool, editor);
        QFETCH(QString, label);
        QFETCH(QString, part);
        QFETCH(bool, grouped);
        ModuleScreenRig rig({900, 760});
        ModuleVM m = megabyteModule();
        if (!grouped) m.groups = shareList(QList<GroupM>{});
        rig.put(m);
        const QString mid = QStringLiteral("M1");
        ScreenArgs args = ScreenArgs::module(mid);
        if (editor && Screen(screen) == Screen::ruleDetails) args = ScreenArgs::record(mid, m.ifts->front().deepCopy());
        if (editor && Screen(screen) == Screen::sceneEditor) args = ScreenArgs::record(mid, m.scenes->front());
        if (editor && Screen(screen) == Screen::groupEditor) args = ScreenArgs::record(mid, m.groups->front());
        if (editor && Screen(screen) == Screen::rfSensorEditor) args = ScreenArgs::record(mid, m.sss->front());
        rig.navigator->open(Screen(screen), args);
        QWidget* page = rig.top();
        QVERIFY(page);
        QApplication::processEvents();
        for (const QLabel* l : page->findChildren<QLabel*>())
            QVERIFY2(l->text().size() <= text::kDisplayChars, qPrintable(l->objectName()));
        for (const QWidget* w : page->findChildren<QWidget*>())
            QVERIFY2(w->accessibleName().size() <= text::kDisplayChars, qPrintable(w->objectName()));
        if (!part.isEmpty()) {
            const QWidget* w = page->findChild<QWidget*>(part);
            QVERIFY2(w && w->isVisible(), qPrintable(part));
            if (!w->accessibleName().isEmpty())
                QVERIFY2(w->accessibleName().contains(QStringLiteral("Longxx")), qPrintable(w->accessibleName()));
        }
        if (label.isEmpty()) return;
        const QLabel* name = page->findChild<QLabel*>(label);
        QVERIFY2(name, qPrintable(label));
        const QString shown = name->text();
        QVERIFY2(shown.startsWith(QStringLiteral("Longxx")) && shown.endsWith(QChar(0x2026)), qPrintable(shown));
    }

    // The module screen keeps its scene cards and group sections to what a module can hold,
    // as the scene and group pages do, with one notice per list that came longer.
    void moduleScreenKeepsToTheModulesBounds_data() {
        QTest::addColumn<QList<qint64>>("scenes");
        QTest::addColumn<QList<qint64>>("groups");
        QTest::addColumn<int>("scenesShown");
        QTest::addColumn<int>("groupsShown");
        QTest::addColumn<QStringList>("notices");  // the lists said to be cut
        const auto upTo = [](qint64 first, qint64 last) {
            QList<qint64> out;
            for (qint64 i = first; i <= last; ++i) out << i;
            return out;
        };
        const QList<qint64> two{1, 2};
        QTest::newRow("within") << upTo(1, 100) << upTo(1, 100) << 100 << 100 << QStringList();
        QTest::newRow("scenes, 130") << upTo(1, 130) << two << 100 << 2 << QStringList{QStringLiteral("scenes")};
        QTest::newRow("groups, 130") << two << upTo(1, 130) << 2 << 100 << QStringList{QStringLiteral("groups")};
        QTest::newRow("ids out of range") << QList<qint64>{0, 5, 101, kMax} << QList<qint64>{kMin, 3, 100, 101} << 1
                                          << 2 << QStringList{QStringLiteral("scenes"), QStringLiteral("groups")};
        QTest::newRow("only out of range")
            << QList<qint64>{0, -1} << two << 0 << 2 << QStringList{QStringLiteral("scenes")};
    }
    void moduleScreenKeepsToTheModulesBounds() {
        QFETCH(QList<qint64>, scenes);
        QFETCH(QList<qint64>, groups);
        QFETCH(int, scenesShown);
        QFETCH(int, groupsShown);
        QFETCH(QStringList, notices);
        ModuleScreenRig rig({900, 760});
        ModuleVM m = commandModule(1);
        m.scenes = recordsWithIds<SceneM>(scenes);
        m.groups = recordsWithIds<GroupM>(groups);
        rig.put(m);
        rig.navigator->open(Screen::moduleDetails, ScreenArgs::module(QStringLiteral("M1")));
        QWidget* page = rig.top();
        QVERIFY(page);
        QApplication::processEvents();
        QCOMPARE(moduleScreenParts(page, QStringLiteral("runScene-")), scenesShown);
        QCOMPARE(moduleScreenParts(page, QStringLiteral("groupSection-")), groupsShown);
        QStringList expected;
        for (const QString& what : notices)
            expected << QStringLiteral(
                            "The module sent more %1 than it can hold, or some numbered out of range; "
                            "those are not shown")
                            .arg(what);
        QCOMPARE(rig.ui.errors, expected);
        // A later report of the same lists says nothing again.
        m.time = 1'700'000'000;
        rig.put(m);
        QApplication::processEvents();
        QCOMPARE(moduleScreenParts(page, QStringLiteral("groupSection-")), groupsShown);
        QCOMPARE(rig.ui.errors, expected);
    }

    // A record saved untouched, or renamed without a change in a field that holds less than
    // the name, sends the name it came with.
    void megabyteNamesSaveUnchanged_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("control");  // the switch of a card, or the editor's Save
        QTest::addColumn<QString>("rename");   // the editor's name row, opened and confirmed first
        QTest::newRow("rule switch") << int(Screen::rules) << QStringLiteral("rulesPage.card.M1:1.switch") << QString();
        QTest::newRow("schedule switch") << int(Screen::schedules) << QStringLiteral("schedulesPage.card.M1:1.switch")
                                         << QString();
        QTest::newRow("scene editor") << int(Screen::sceneEditor) << QStringLiteral("sceneEditorPage.save")
                                      << QStringLiteral("sceneEditorPage.name");
        QTest::newRow("group editor") << int(Screen::groupEditor) << QStringLiteral("groupEditorPage.save")
                                      << QStringLiteral("groupEditorPage.name");
    }
    void megabyteNamesSaveUnchanged() {
        QFETCH(int, screen);
        QFETCH(QString, control);
        QFETCH(QString, rename);
        ModuleScreenRig rig({900, 760}, R"({"success":true,"__halvoTransport":"local"})");
        const ModuleVM m = megabyteModule();
        rig.put(m);
        const QString mid = QStringLiteral("M1");
        ScreenArgs args = ScreenArgs::module(mid);
        if (Screen(screen) == Screen::sceneEditor) args = ScreenArgs::record(mid, m.scenes->front());
        if (Screen(screen) == Screen::groupEditor) args = ScreenArgs::record(mid, m.groups->front());
        rig.navigator->open(Screen(screen), args);
        QVERIFY(rig.top());
        if (!rename.isEmpty()) {
            QTest::keyClick(rig.named(rename), Qt::Key_Return);
            QWidget* dlg = nullptr;
            QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
            const QPointer<QWidget> closing = dlg;
            QTest::mouseClick(dlg->findChild<QAbstractButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
            QTRY_VERIFY(closing.isNull());
            QApplication::processEvents();
        }
        rig.click(control);
        // (The schedule list may read the module's clock first.)
        const auto saved = [&rig]() -> const Json* {
            for (const auto& call : rig.bench.f.requests.calls)
                if (call.method().endsWith(QLatin1String(".upsert"))) return &call.request;
            return nullptr;
        };
        QTRY_VERIFY(saved());
        const Json* n = json::find(saved()->at("params"), "n");
        QVERIFY(n && n->is_string());
        QVERIFY2(toQ(n->get<std::string>()) == megabyteName(), "the name sent is not the one stored");
    }
};

HALVO_TEST(ExtremeValuesTest)
#include "tst_extreme_values.moc"
