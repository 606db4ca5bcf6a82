// The dashboard's module cards driven by object names: the security card (arm control,
// siren, input pills, star), the water card (reading, pump and valve actions) and the
// watering card (schedules, output pills), reachable and not, narrow and wide, right to
// left, and updated in place by a packet.
#include "store/DashboardPrefsDao.h"
#include "support/FakeClock.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/home/HomeFixture.h"
#include "ui/home/dashboard/DashboardCards.h"
#include "ui/home/dashboard/DashboardTiles.h"
#include "ui/home/dashboard/HomeDashboardV.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CardParts.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using namespace halvo;

// Builds module view models in memory, shows them on a HomeDashboardV and checks the cards by key
// presses and clicks. alarmModule, reservoir and garden make the modules; CardBoard holds the
// preferences, link states and clock, and gives the view callbacks that record what was switched,
// run or opened. A test finds its card by section and module id, acts on it, then compares those
// records or the stored favorites. Cards can be replaced when sections are built again, so a card
// is looked up anew after such a change.
Q_DECLARE_METATYPE(halvo::DashboardItemRef)

namespace {

// "Alarm" (s1): the security system on, siren output 3, nine inputs (input 0 unnamed, on).
ModuleVM alarmModule(bool sirenLocked) {
    // Outputs 0 to 3 all start off. Output 3 gets no name, so the card must supply a label of its
    // own, and it is the one locked when sirenLocked is set.
    QList<ModuleDOut> outs;
    for (int i = 0; i < 4; ++i)
        outs << test::output(i, 0, i == 3 ? std::nullopt : std::optional<QString>(QStringLiteral("Light %1").arg(i)),
                             i == 3 && sirenLocked ? std::optional<int64_t>(1) : std::nullopt);
    ModuleVM vm = test::module(QStringLiteral("s1"), QStringLiteral("Alarm"), outs);
    vm.security_system_enabled = 1;
    SecuritySystemConfig ssc;
    // Index 3 points at the unnamed output above and so makes it the siren: a press on the siren
    // action must report the pair s1, 3.
    ssc.alarm_pin_ind = 3;
    vm.ssc = ssc;
    QList<ModuleDIn> ins;
    // Nine inputs are more than the six pills a card shows, so in6 to in8 have to be cut.
    for (int i = 0; i < 9; ++i) {
        ModuleDIn in;
        in.id = i;
        if (i > 0) in.name = QStringLiteral("Door %1").arg(i);
        in.state = i == 0 ? 1 : 0;
        ins << in;
    }
    vm.dins = shareList(ins);
    vm.dashboard_purpose = ModuleVM::PurposeSecurity;
    return vm;
}

// Makes a sensor with a single value of 40.0. That value stands at index 0, which is why the
// favorite expected for sensor 4 carries 0 as its second id.
SensorVM1 levelSensor(int64_t id, int type) {
    SensorVM1 s;
    s.id = id;
    s.name = QStringLiteral("Tank");
    SensorValue v;
    v.v = 40.0;
    v.t = SensorType_t::fromInt(type);
    s.values << v;
    return s;
}

// "Reservoir" (w1): water purpose; outputs Main Pump (on), Garden water, Valve 2, Light.
ModuleVM reservoir(bool channel, bool legacy) {
    // Light has id 1, between outputs the card picks, so the choice cannot be a plain cut of the
    // first three. The trailing 1 on Valve 2 is its lock, so a press on it must switch nothing.
    ModuleVM vm = test::module(QStringLiteral("w1"), QStringLiteral("Reservoir"),
                               {test::output(0, 1, QStringLiteral("Main Pump")), test::output(1, 0, QStringLiteral("Light")),
                                test::output(2, 0, QStringLiteral("Garden water")),
                                test::output(3, 0, QStringLiteral("Valve 2"), 1)});
    vm.dashboard_purpose = ModuleVM::PurposeWater;
    // The two flags are independent. With both set the module carries a sensor value and a legacy
    // value at once, and the card has to choose between them.
    if (channel) vm.sensors_v1 = shareList<SensorVM1>({levelSensor(4, 5)});
    if (legacy) {
        ModuleSensorV0 s;
        s.value = 120;
        vm.sensors_v0 = shareList<ModuleSensorV0>({s});
    }
    return vm;
}

// "Garden" (g1): watering purpose; schedules 1..5 (7 unnamed, enabled), outputs 0..5.
ModuleVM garden(int schedules = 5) {
    QList<ModuleDOut> outs;
    // Only output 1 is on, and no names are passed, so the pills must number themselves: id 0
    // reads "Output 1".
    for (int i = 0; i < 6; ++i) outs << test::output(i, i == 1 ? 1 : 0);
    ModuleVM vm = test::module(QStringLiteral("g1"), QStringLiteral("Garden"), outs);
    vm.dashboard_purpose = ModuleVM::PurposeWatering;
    QList<ScheduleM> list;
    for (int i = 0; i < schedules; ++i) {
        ScheduleM s;
        // With the default of five the ids run 7, 1, 2, 3, 4. The first id differs from its
        // position, so running a schedule by position instead of by id would show up in the
        // recorded pair.
        s.id = i == 0 ? 7 : i;
        if (i > 0) s.name = QStringLiteral("Zone %1").arg(i);
        s.enabled = i == 0;
        list << s;
    }
    vm.scheds = shareList(list);
    return vm;
}

// Both ids are optional because a security reference names just the module, an output or schedule
// adds one id, and a sensor's channel value needs two.
DashboardItemRef itemRef(const char* type, const char* mid, std::optional<int64_t> id = {},
                         std::optional<int64_t> id2 = {}) {
    return {QString::fromLatin1(type), QString::fromLatin1(mid), id, id2};
}

// The view is handed raw pointers to dao, links and clock, and its callbacks capture this, so a
// board has to stay where it was built and must not be copied or moved.
struct CardBoard {
    test::UiHost host;
    std::shared_ptr<MemoryBox> box = std::make_shared<MemoryBox>();
    DashboardPrefsDao dao{box};
    StaticHomeLinks links;
    test::FakeClock clock;
    // Pairs of module id and output or schedule id, in the order the callbacks came. Tests compare
    // the whole list, so an extra call fails them as well as a missing one.
    QList<QPair<QString, int64_t>> switched, ran;
    QStringList opened;
    HomeDashboardV* view;

    explicit CardBoard(QList<ModuleVM> modules, int width = 1000) : host({width, 900}) {
        // Each module starts out connected, before the view sees it; a test of an unreachable
        // module changes the link after the board is built.
        for (const ModuleVM& vm : modules) links.setDirect(vm.mid, PhoneDirectConnectionState::connected);
        DashboardDeps d;
        d.prefs = &dao;
        d.links = &links;
        d.clock = &clock;
        d.switchOutput = [this](const ModuleVM& vm, int64_t id) { switched.append({vm.mid, id}); };
        d.runSchedule = [this](const ModuleVM& vm, int64_t id) { ran.append({vm.mid, id}); };
        d.openModule = [this](const ModuleVM& vm) { opened << vm.mid; };
        view = new HomeDashboardV(std::move(d), host.window.get());
        view->setModules(std::move(modules));
        place();
        view->show();
        // Measured a second time because the height the view asks for may differ once it is
        // visible and its show events have run.
        place();
    }
    // Events run before measuring so that rebuilt parts are laid out when heightForWidth is asked,
    // and again afterwards so that the new geometry reaches the children before a test reads their
    // positions.
    void place() {
        QApplication::processEvents();
        view->setGeometry(0, 0, host.window->width(), view->heightForWidth(host.window->width()));
        QApplication::processEvents();
    }
    // Null means either that the view has no such card or that the object name leads to a
    // different widget. A pointer from here should not be kept across a rebuild of the sections.
    DashboardModuleCard* card(const char* section, const char* mid) const {
        auto* c = view->card(QString::fromLatin1(section), QString::fromLatin1(mid));
        // The same card is reached by its object name.
        if (c && view->findChild<DashboardModuleCard*>(QStringLiteral("dashboardCard_%1_%2")
                                                           .arg(QLatin1String(section), QLatin1String(mid))) != c)
            return nullptr;
        return c;
    }
    // Return stands for a tap and the Menu key for a long press, so the tests need no timed mouse
    // holding.
    void press(QWidget* w, int key) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key));
    }
};

}  // namespace

class TestDashboardCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void securityCard_data() {
        QTest::addColumn<bool>("locked");
        QTest::newRow("siren free") << false;
        QTest::newRow("siren locked") << true;
    }
    void securityCard() {
        QFETCH(bool, locked);
        CardBoard b({alarmModule(locked)});
        DashboardModuleCard* card = b.card("security", "s1");
        QVERIFY(card);
        // card() returns the base type; the cast shows that the security section made its own kind
        // of card.
        QVERIFY(qobject_cast<SecurityModuleCard*>(card));
        QCOMPARE(card->header()->title()->text(), QStringLiteral("Alarm"));
        QVERIFY(card->findChild<WSS_ON_OFF*>(QStringLiteral("dashboardCardArm")));
        // The expected text comes from an equal module's own label, so the test ties the card to
        // the model and does not fix the wording.
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("dashboardCardStatus"))->text(),
                 alarmModule(locked).securityStatusLabel());

        MiniAction* siren = card->action(QStringLiteral("siren"));
        QVERIFY(siren);
        QCOMPARE(siren->label(), QStringLiteral("Siren"));  // the output has no name
        QCOMPARE(siren->state(), QStringLiteral("Off"));
        QCOMPARE(siren->hasTap(), !locked);
        b.press(siren, Qt::Key_Return);
        using Switched = QList<QPair<QString, int64_t>>;
        const Switched expected = locked ? Switched{} : Switched{{QStringLiteral("s1"), 3}};
        QCOMPARE(b.switched, expected);
        // A locked siren has nothing to do: Enter falls through to the card, which opens the module.
        QCOMPARE(b.opened, locked ? QStringList{QStringLiteral("s1")} : QStringList{});
        // The locked row has already recorded s1 here. Without clearing, the later check for a
        // single opened module would find s1 twice.
        b.opened.clear();

        // The first six inputs, the unnamed one as "Input 1", lit while on; they do nothing.
        int pills = 0;
        // The name prefix keeps the count to input pills, as findChildren returns every StatePill
        // below the card, whatever its part.
        for (auto* p : card->findChildren<StatePill*>())
            if (p->objectName().startsWith(QLatin1String("dashboardCardPill_in"))) ++pills;
        QCOMPARE(pills, 6);
        QVERIFY(!card->pill(QStringLiteral("in6")));
        QCOMPARE(card->pill(QStringLiteral("in0"))->text(), QStringLiteral("Input 1"));
        QVERIFY(card->pill(QStringLiteral("in0"))->isHighlighted());
        QVERIFY(!card->pill(QStringLiteral("in1"))->isHighlighted());
        QVERIFY(!card->pill(QStringLiteral("in0"))->hasTap());

        // The star stores the security reference; the card opens the module.
        auto* star = card->findChild<IconButton*>(QStringLiteral("dashboardCardFavorite"));
        QCOMPARE(star->toolTip(), QStringLiteral("Favorite"));
        QCOMPARE(star->glyph(), Glyph::Star);
        QTest::mouseClick(star, Qt::LeftButton);
        QTRY_COMPARE(b.dao.get().favorites, QList<DashboardItemRef>{itemRef("security", "s1")});
        // Storing a favorite may build the sections again, so the card is fetched anew before it
        // is pressed.
        card = b.card("security", "s1");
        b.press(card, Qt::Key_Return);
        QCOMPARE(b.opened, QStringList{QStringLiteral("s1")});
        QVERIFY(card->accessibleName().contains(QStringLiteral("Alarm")));
        QVERIFY(card->accessibleDescription().contains(QStringLiteral("Siren Off")));
        QVERIFY(card->accessibleDescription().contains(QStringLiteral("Input 1 on")));
    }

    void waterCardReading_data() {
        QTest::addColumn<bool>("channel");
        QTest::addColumn<bool>("legacy");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // DashboardItemRef can serve as a test data column because Q_DECLARE_METATYPE makes it
        // known to Qt's meta-type system.
        QTest::addColumn<DashboardItemRef>("favorite");
        const QString level = SensorType_t::fromInt(5)->toStringFa();
        // Built from the same 40.0 and type code 5 as levelSensor, so the expected text follows
        // the model's own formatting rather than a copied string.
        SensorValueVM channel;
        channel.value = 40.0;
        channel.type = SensorType_t::fromInt(5);
        // With both readings present the sensor value must win, and its star must store sensor 4
        // with value index 0.
        QTest::newRow("channel over legacy") << true << true << level << channel.to_string_for_ui()
                                             << itemRef("sensor", "w1", 4, 0);
        // A legacy reading is stored with the single id 1 and no second id. Its raw 120 has to
        // appear with one decimal and a unit.
        QTest::newRow("legacy") << false << true << QStringLiteral("Water level") << QStringLiteral("120.0 cm")
                                << itemRef("sensor", "w1", 1);
        QTest::newRow("none") << false << false << QString() << QString() << DashboardItemRef{};
    }
    void waterCardReading() {
        QFETCH(bool, channel);
        QFETCH(bool, legacy);
        QFETCH(DashboardItemRef, favorite);
        CardBoard b({reservoir(channel, legacy)});
        DashboardModuleCard* card = b.card("water", "w1");
        QVERIFY(qobject_cast<WaterModuleCard*>(card));
        // Without a reading there is no metric and so no star to click, which is why this row ends
        // here and its favorite column stays unused.
        if (!channel && !legacy) {
            QVERIFY(!card->metric());
            QCOMPARE(card->findChild<QLabel*>(QStringLiteral("dashboardCardEmpty"))->text(),
                     QStringLiteral("No water value is available yet."));
            return;
        }
        QVERIFY(card->metric());
        QTEST(card->metric()->label(), "label");
        QTEST(card->metric()->value(), "value");
        QCOMPARE(card->metric()->star()->toolTip(), QStringLiteral("Favorite"));
        QTest::mouseClick(card->metric()->star(), Qt::LeftButton);
        QTRY_COMPARE(b.dao.get().favorites, QList<DashboardItemRef>{favorite});
    }

    void waterCardOutputs() {
        CardBoard b({reservoir(true, false)});
        DashboardModuleCard* card = b.card("water", "w1");
        // Pump, water and valve outputs, at most three; Light is left out.
        QStringList labels;
        // findChildren walks the children in their order, so the comparison below covers the order
        // of the actions as well as the choice.
        for (auto* a : card->findChildren<MiniAction*>()) labels << a->label();
        QCOMPARE(labels, (QStringList{QStringLiteral("Main Pump"), QStringLiteral("Garden water"),
                                      QStringLiteral("Valve 2")}));
        MiniAction* pump = card->action(QStringLiteral("out0"));
        QCOMPARE(pump->state(), QStringLiteral("On"));
        QVERIFY(pump->isHighlighted());
        b.press(pump, Qt::Key_Return);
        b.press(card->action(QStringLiteral("out3")), Qt::Key_Return);  // locked
        // Two presses but one entry: the pump's press came through and the one on the locked valve
        // did not.
        QCOMPARE(b.switched, (QList<QPair<QString, int64_t>>{{QStringLiteral("w1"), 0}}));

        // A long press opens the output's item menu: "Add to favorites".
        b.press(pump, Qt::Key_Menu);
        QWidget* picker = nullptr;
        // The picker may appear only after events have run, so it is polled for. The assignment
        // inside the check keeps the pointer that was found.
        QTRY_VERIFY((picker = b.host.overlay(QStringLiteral("dPicker"))));
        QTest::mouseClick(picker->findChild<QWidget*>(QStringLiteral("pickerRow_0")), Qt::LeftButton);
        QTRY_COMPARE(b.dao.get().favorites, QList<DashboardItemRef>{itemRef("output", "w1", 0)});
    }

    void wateringCard() {
        CardBoard b({garden()});
        DashboardModuleCard* card = b.card("watering", "g1");
        QVERIFY(qobject_cast<WateringModuleCard*>(card));
        // The list order is 7, 1, 2, 3, 4 and the card shows the first three, so sched3 is the
        // first one missing.
        QVERIFY(card->action(QStringLiteral("sched7")));
        QVERIFY(card->action(QStringLiteral("sched2")));
        QVERIFY(!card->action(QStringLiteral("sched3")));  // three of five
        MiniAction* first = card->action(QStringLiteral("sched7"));
        // An unnamed schedule is labelled with its id, 7, whereas an unnamed output or input is
        // labelled with its id plus one.
        QCOMPARE(first->label(), QStringLiteral("Schedule 7"));
        QCOMPARE(first->state(), QStringLiteral("Enabled"));
        QVERIFY(first->isHighlighted());
        QCOMPARE(card->action(QStringLiteral("sched1"))->state(), QStringLiteral("Disabled"));
        b.press(first, Qt::Key_Return);
        QCOMPARE(b.ran, (QList<QPair<QString, int64_t>>{{QStringLiteral("g1"), 7}}));
        // A long press on a schedule toggles it as a favourite.
        b.press(first, Qt::Key_Menu);
        QTRY_COMPARE(b.dao.get().favorites, QList<DashboardItemRef>{itemRef("schedule", "g1", 7)});

        // The favorite stored above may have replaced the card, so neither the old card nor its
        // actions are used from here on.
        card = b.card("watering", "g1");
        QVERIFY(card->pill(QStringLiteral("out3")));
        QVERIFY(!card->pill(QStringLiteral("out4")));  // the first four outputs
        QCOMPARE(card->pill(QStringLiteral("out0"))->text(), QStringLiteral("Output 1"));
        QVERIFY(card->pill(QStringLiteral("out1"))->isHighlighted());
        // Output pills act on a press, unlike the input pills of the security card, which have no
        // tap.
        b.press(card->pill(QStringLiteral("out2")), Qt::Key_Return);
        QCOMPARE(b.switched, (QList<QPair<QString, int64_t>>{{QStringLiteral("g1"), 2}}));

        CardBoard none({garden(0)});
        QCOMPARE(none.card("watering", "g1")->findChild<QLabel*>(QStringLiteral("dashboardCardEmpty"))->text(),
                 QStringLiteral("No watering schedules are configured."));
    }

    // The header's pill follows the link, and so does the reading, marked as not current
    // while the module cannot be reached; a packet that changes states updates the parts in
    // place, without building the card again.
    void reachabilityAndPacketsUpdateInPlace() {
        CardBoard b({reservoir(true, false), garden()});
        DashboardModuleCard* water = b.card("water", "w1");
        QCOMPARE(water->header()->pill()->text(), QStringLiteral("Online"));
        QVERIFY(water->header()->pill()->isHighlighted());
        // Kept from the connected state as the reference: while the module is unreachable the name
        // must be this text plus a suffix, and after reconnecting it must be exactly this again.
        const QString reading = water->metric()->accessibleName();
        QVERIFY(water->metric()->isCurrent());
        QVERIFY(!reading.contains(QStringLiteral("not current")));

        // (The module's unreachable alert comes with it: the sections are built again.)
        b.links.setDirect(QStringLiteral("w1"), PhoneDirectConnectionState::unavailable);
        water = b.card("water", "w1");
        StatePill* link = water->header()->pill();
        QCOMPARE(link->text(), QStringLiteral("Unreachable"));
        QVERIFY(!link->isHighlighted());
        QVERIFY(water->accessibleDescription().startsWith(QStringLiteral("Unreachable")));
        QVERIFY(!water->metric()->isCurrent());
        QCOMPARE(water->metric()->accessibleName(), reading + QStringLiteral(" (not current)"));
        QVERIFY(water->accessibleDescription().contains(QStringLiteral(" (not current)")));
        auto* value = water->findChild<TintLabel*>(QStringLiteral("dashboardCardMetricValue"));
        // A stale reading is drawn faded, below half opacity; the check after reconnecting expects
        // the full 1.0.
        QVERIFY(value->color().alphaF() < 0.5);
        // An unchanged card address would not reveal that the card had rebuilt its parts inside
        // itself, so the build count is compared too.
        const int builds = water->builds();
        // Opening the module needs no link.
        b.press(water, Qt::Key_Return);
        QCOMPARE(b.opened, QStringList{QStringLiteral("w1")});

        ModuleVM changed = reservoir(true, false);
        QList<ModuleDOut> outs = changed.outputs();
        // Output 0 goes from on to off and nothing else differs. No part has to be added or
        // removed, so the existing card can simply take the new state.
        outs[0].state = 0;
        changed.douts = shareList(outs);
        b.view->setModules({changed, garden()});
        QCOMPARE(b.card("water", "w1"), water);
        QCOMPARE(water->builds(), builds);
        QCOMPARE(water->action(QStringLiteral("out0"))->state(), QStringLiteral("Off"));
        QVERIFY(!water->action(QStringLiteral("out0"))->isHighlighted());

        b.links.setDirect(QStringLiteral("w1"), PhoneDirectConnectionState::connected);
        water = b.card("water", "w1");
        QVERIFY(water->metric()->isCurrent());
        QCOMPARE(water->metric()->accessibleName(), reading);
        QCOMPARE(water->findChild<TintLabel*>(QStringLiteral("dashboardCardMetricValue"))->color().alphaF(), 1.0);

        // An output renamed into the card's choice adds a part: the card is new.
        outs[1].name = QStringLiteral("Well pump");
        changed.douts = shareList(outs);
        b.view->setModules({changed, garden()});
        QVERIFY(b.card("water", "w1")->action(QStringLiteral("out1")));
    }

    void layouts_data() {
        // With at least 360 for a card, a width of 400 holds one column. A width of 1000 holds
        // two, which need 720, but not three, which would need 1080.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 400 << 1;
        QTest::newRow("wide") << 1000 << 2;  // 360 each at least
    }
    void layouts() {
        QFETCH(int, width);
        QFETCH(int, columns);
        ModuleVM second = garden();
        // The same garden under a second id gives the watering section two cards, the least that
        // can tell one column from two.
        second.mid = QStringLiteral("g2");
        CardBoard b({garden(), second, alarmModule(false), reservoir(true, false)}, width);
        QVERIFY(b.card("security", "s1") && b.card("water", "w1") && b.card("watering", "g2"));
        auto* grid = b.view->findChild<DashboardGrid*>(QStringLiteral("dashboardGrid_watering"));
        QCOMPARE(grid->columns(), columns);
        DashboardModuleCard* g1 = b.card("watering", "g1");
        DashboardModuleCard* g2 = b.card("watering", "g2");
        // The cards share a top edge exactly when there are two columns; in one column g2 must
        // stand at another height.
        QCOMPARE(g1->y() == g2->y(), columns == 2);
        // Every part fits inside its card.
        for (DashboardModuleCard* c : b.view->findChildren<DashboardModuleCard*>()) {
            QVERIFY2(c->height() >= c->heightForWidth(c->width()), qPrintable(c->objectName()));
            for (QWidget* part : c->findChildren<DashboardPressable*>()) {
                // A part's own position is relative to its direct parent, which need not be the
                // card, so it is mapped into card coordinates before the comparison.
                const QRect r(part->mapTo(c, QPoint(0, 0)), part->size());
                QVERIFY2(c->rect().contains(r), qPrintable(c->objectName() + u' ' + part->objectName()));
            }
        }
    }

    // Right to left: the header's icon at the right, the star and pill at the left, a mini
    // action's icon at its right edge.
    void rightToLeft() {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // The layout direction belongs to the whole application. The guard puts it back even when
        // a failed check returns early, so later tests are not mirrored.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        CardBoard b({alarmModule(false), reservoir(true, false)});
        DashboardModuleCard* sec = b.card("security", "s1");
        auto* icon = sec->header()->findChild<QWidget*>(QStringLiteral("dashboardCardIcon"));
        auto* star = sec->findChild<QWidget*>(QStringLiteral("dashboardCardFavorite"));
        QVERIFY(icon->x() > sec->header()->title()->x());
        QVERIFY(star->x() < sec->header()->title()->x());
        DashboardModuleCard* water = b.card("water", "w1");
        QVERIFY(water->header()->pill()->x() < water->header()->title()->x());

        // The pump's icon (the only ink of the action's icon colour) sits at its right end.
        MiniAction* pump = water->action(QStringLiteral("out0"));
        const QImage img = pump->grab().toImage();
        const QColor ink = Theme::colors().onSecondaryContainer;
        // Stays -1 when no pixel matches, so a missing icon fails the final check too.
        int right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px = img.pixelColor(x, y);
                // The channel differences are added up: a pixel 10 off in each channel gives 30
                // and counts as ink, one 15 off in each gives 45 and does not.
                if (qAbs(px.red() - ink.red()) + qAbs(px.green() - ink.green()) + qAbs(px.blue() - ink.blue()) < 40)
                    right = std::max(right, x);
            }
        QVERIFY(right > img.width() - 30);
    }

    // The three cards (a Persian-named module among them, one module unreachable) in both
    // themes and languages, narrow and wide.
    void screenshots_data() { test::addShotRowsByWidth({400, 1000}); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        QFETCH(int, width);
        // Declared before the board, so the board is built in this theme and language and is
        // destroyed before the mode object is.
        const auto mode = test::shotModeScope(dark, lang);
        ModuleVM pumps = reservoir(true, false);
        pumps.name = QStringLiteral("مخزن آب");
        CardBoard b({alarmModule(false), pumps, garden()}, width);
        // Set after construction because the board's constructor marks each module as connected.
        b.links.setDirect(QStringLiteral("g1"), PhoneDirectConnectionState::unavailable);
        // The window takes the full height the cards need at this width, so the picture is not cut
        // at the board's initial 900.
        b.host.window->resize(width, b.view->heightForWidth(width));
        b.place();
        test::saveShot(b.view, QStringLiteral("dashboard_cards_") + QString::fromLatin1(QTest::currentDataTag()));
    }
};

HALVO_TEST(TestDashboardCards)
#include "tst_dashboard_cards.moc"
