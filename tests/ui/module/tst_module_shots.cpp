// Pictures of the module screens for review: both generations, the information page and
// the two editors, in light and dark, English and Persian, at phone and wide widths.
#include "ModuleFixture.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/HomeLinks.h"
#include "ui/module/IoEditorRules.h"
#include "ui/module/ModuleDetailsV.h"
#include "ui/module/ModuleDetailsV2.h"
#include "ui/module/ModuleDinsEV.h"
#include "ui/module/ModuleDoutsEV.h"
#include "ui/module/ModuleInfoV.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace halvo::test::modulefx;

namespace {

// Builds two fixed modules, puts them through a navigation host and saves an image of each page
// shown. The builders at the top supply the data, ShotRig stores it and refreshes the module list,
// and one data-driven slot pushes a page, saves it and goes back to the first page before the next
// push. Rows differ in theme, language and width, and each row starts with its own rig, so pages
// and module data do not carry over. The slot makes no assertions of its own; its result is the
// saved images.
ModuleVM richModule() {
    ModuleVM vm = gen1(QStringLiteral("HV-A1B2C3"));
    vm.name = QStringLiteral("Kitchen");
    vm.pn = QStringLiteral("K-200");
    // Flags are combined as raw bits here: 0x300 sets bits 8 and 9, and the other two terms set
    // bits 20 and 24.
    vm.statusFlags = StatusFlags(0x300 | 0x100000 | 0x1000000);
    vm.configFlags = ConfigFlags(ConfigFlags::simModem | ConfigFlags::securitySystem | ConfigFlags::scheduler);
    vm.simStatusFlags = SimStatusFlags(9 | 64 | 128 | 2048);
    vm.rssi = -61;
    vm.localIp = QStringLiteral("192.168.1.40");
    vm.ip = QStringLiteral("192.168.1.40");
    vm.mac = QStringLiteral("24:6F:28:A1:B2:C3");
    vm.v = QStringLiteral("4.70+160");
    vm.hv = 12;
    vm.uptime = 93784;
    vm.time = 1765800000;
    vm.localStatus = WSReconnectStatus::connected;
    // Channels 3 here and 1 among the inputs are given no name, so the pictures also cover unnamed
    // entries beside named ones.
    vm.douts = shareList<ModuleDOut>({out(0, QStringLiteral("Ceiling lamp"), 1), out(1, QStringLiteral("Pump")),
                                      out(2, QStringLiteral("Fan"), 1), out(3), out(4, QStringLiteral("Heater"))});
    vm.dins = shareList<ModuleDIn>({in(0, QStringLiteral("Door"), 0, 1), in(1)});
    vm.sensors_v1 = shareList<SensorVM1>({sensor(5, 2)});
    SceneM night = scene(1);
    night.name = QStringLiteral("Night");
    SceneM away = scene(2);
    away.name = QStringLiteral("Away");
    vm.scenes = shareList<SceneM>({night, away});
    vm.groups = shareList<GroupM>({group(1, QStringLiteral("Living room"), {item(1, 0), item(2, 0), item(3, 5, 0)}),
                                   group(2, QStringLiteral("Garden"), {item(1, 1), item(1, 9)})});
    return vm;
}

// The contrast to richModule(): disconnected, with two outputs, one input, and temperature and
// humidity set directly on the module instead of through a sensor list.
ModuleVM legacyModule() {
    ModuleVM vm = gen0(ModuleType::DOVA, WSReconnectStatus::disconnected, QStringLiteral("HV-0LD"));
    vm.name = QStringLiteral("Garage");
    vm.douts = shareList<ModuleDOut>({out(0, QStringLiteral("Door motor")), out(1, QStringLiteral("Light"), 1)});
    vm.dins = shareList<ModuleDIn>({in(0, QStringLiteral("Button"))});
    vm.tmpr = 21.46;
    vm.hmdt = 48;
    vm.sched_enabled = 1;
    vm.v = QStringLiteral("3.10+01");
    return vm;
}

struct ShotRig : NavHost {
    StaticHomeLinks links;
    explicit ShotRig(QSize size) : NavHost(size) {
        // The factory builds no page for any screen, so every page in a picture is one that the
        // test constructed and pushed itself.
        navigator->setFactory([](Screen, const ScreenArgs&) -> QWidget* { return nullptr; });
    }
    // Stores the module first and refreshes second, because the refresh can only pick up what the
    // source already holds. Call it before building a page for that module.
    void put(const ModuleVM& vm) {
        source->put(vm);
        runSync(modules->refresh());
    }
};

// Stands in for the information page's status request: it ignores the module and finishes at once
// with true, so the picture waits on no device.
QCoro::Task<bool> noStatus(ModuleVM) { co_return true; }

}  // namespace

class TestModuleShots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once after the last row, so the theme and language of that row do not stay set.
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() {
        addShotRowsByWidth({420, 1200});
    }
    void screens() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        QFETCH(int, width);
        applyShotMode(dark, lang);
        // Keeps file names apart between rows: dark, "en" and 420 give "dark_en_420", which each
        // shot below appends to its own prefix.
        const QString tag = QStringLiteral("%1_%2_%3").arg(dark ? "dark" : "light", lang).arg(width);
        ShotRig rig(QSize(width, 900));
        rig.put(richModule());
        rig.put(legacyModule());
        // Only the newer module gets a direct link; the legacy one is left without, matching its
        // disconnected state.
        rig.links.setDirect(QStringLiteral("HV-A1B2C3"), PhoneDirectConnectionState::connected);

        auto* v2 = new ModuleDetailsV2(rig.ctx, ScreenArgs::module(QStringLiteral("HV-A1B2C3")), &rig.links);
        rig.navigator->push(v2);
        saveShot(rig.window.get(), QStringLiteral("module_v2_") + tag);
        // Changes the page already on show, so the second picture needs no new push. It has to
        // come before backToFirst(), while v2 is still the current page.
        v2->applyGroupChoice({modulelayout::GroupMenuEntry::Kind::NoGroup, 0, QString()});
        saveShot(rig.window.get(), QStringLiteral("module_v2_nogroup_") + tag);
        rig.navigator->backToFirst();

        rig.navigator->push(new ModuleDetailsV(rig.ctx, ScreenArgs::module(QStringLiteral("HV-0LD")), &rig.links,
                                               LegacyLocalCalls{}));
        saveShot(rig.window.get(), QStringLiteral("module_v0_") + tag);
        rig.navigator->backToFirst();

        rig.navigator->push(
            new ModuleInfoV(rig.ctx, ScreenArgs::module(QStringLiteral("HV-A1B2C3")), &rig.links, noStatus));
        saveShot(rig.window.get(), QStringLiteral("module_info_") + tag);
        rig.navigator->backToFirst();

        // Both save handlers report success without storing anything. They capture nothing, so
        // their coroutines do not depend on the lambda objects staying alive.
        auto okSaveOut = [](DoutM1) -> QCoro::Task<Outcome> { co_return Outcome::success(); };
        auto okSaveIn = [](DinM1) -> QCoro::Task<Outcome> { co_return Outcome::success(); };
        const ModuleVM rich = richModule();
        rig.navigator->push(new ModuleDoutsEV(rig.ctx, ioeditor::doutRecord(rich.outputs().first()), okSaveOut));
        saveShot(rig.window.get(), QStringLiteral("module_dout_editor_") + tag);
        rig.navigator->backToFirst();
        // Unlike the output editor, this one also receives the module's whole output list, along
        // with the record of the first input, "Door".
        rig.navigator->push(
            new ModuleDinsEV(rig.ctx, ioeditor::dinRecord(rich.inputs().first()), rich.outputs(), okSaveIn));
        saveShot(rig.window.get(), QStringLiteral("module_din_editor_") + tag);
        rig.navigator->backToFirst();
    }
};
HALVO_TEST(TestModuleShots)

#include "tst_module_shots.moc"
