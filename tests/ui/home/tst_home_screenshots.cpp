// The home screen with demo-like modules (one unreachable), and the connectivity sheet, in light and
// dark, English and Persian: saved for review and checked to have drawn every character
// of their texts and to mirror in Persian.
#include "HomeFixture.h"
#include "app/modes/DemoModeService.h"
#include "core/time/Clock.h"
#include "net/hub/DeviceList.h"
#include "net/vm/HomeModuleListService.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "store/StateDao.h"
#include "support/ScreenshotKit.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/drawer/DrawerV.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/locations/HomeLocationManualOrderV.h"
#include "ui/locations/HomeLocationsV.h"
#include "ui/home/HomeView.h"
#include "ui/kit/PageStack.h"

#include <QApplication>

using namespace halvo;
using namespace halvo::test;

namespace {

// Applies the row's theme and language; the result picks the row's wording of a text.
std::function<QString(const char*, const char*)> shotRow() {
    // QFETCH looks the columns up by name in the row being run, so this helper can be called from
    // a test slot as long as that slot's _data function has added dark and lang. Here the _data
    // functions get their columns from addShotRows.
    QFETCH(bool, dark);
    QFETCH(QString, lang);
    applyShotMode(dark, lang);
    const bool fa = lang == u"fa";
    // fa is captured by value because the returned function outlives this call. Both wordings are
    // UTF-8 literals: in a row with lang "fa" the second one is taken, with another lang the
    // first.
    return [fa](const char* en, const char* persian) { return QString::fromUtf8(fa ? persian : en); };
}

}  // namespace

// Qt Test runs each slot once per row of its _data function, and a row's tag ends the name of the
// pictures it saves, so the rows of one test do not overwrite each other. The slots share no
// members: each builds its own store, models and widgets, and only the theme, the language and the
// WindowHost window reach beyond a slot.
class TestHomeScreenshots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once after the last test. Between tests no reset is needed, because each row applies
    // its own theme and language before it builds a widget.
    void cleanupTestCase() { resetShotMode(); }

    // The demo modules as demo mode stores them, read back through the real list service,
    // in both block layouts at a phone and a wide width, under a new-device card.
    void demo_data() { addShotRows(); }
    // One list model, device list and set of links serve the four views of a row; the window and
    // the view are new for each combination of layout and width.
    void demo() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        TempDir dir;
        // dir is declared before model, so it is destroyed after it and the folder outlasts the
        // model that reads from the database in it.
        ModuleListModel model(demoModuleList(DocumentDb::open(dir.file(QStringLiteral("demo.db")))));
        DeviceList devices{DeviceList::Hooks{}};
        WsListEntry found;
        // The same mid is part of the card's object name looked up below. show is not set here:
        // the card stands for a device that is neither approved nor rejected.
        found.mid = QStringLiteral("KR-0003");
        ConfigM cfg;
        cfg.nodeName = lang == u"fa" ? QStringLiteral("انباری") : QStringLiteral("Storage room");
        found.config = cfg;
        devices.put(found);
        StaticHomeLinks links;
        links.setDirect(DemoModeService::kDemoMid1, PhoneDirectConnectionState::connected);
        links.setBackend(WSReconnectStatus::connected);

        // Two layouts times two sizes give four pictures for each row.
        for (const bool redesign : {false, true}) {
            for (const QSize size : {QSize(1280, 860), QSize(400, 860)}) {
                QWidget window;
                window.resize(size);
                HomeViewDeps deps;
                deps.modules = &model;
                deps.links = &links;
                deps.devices = &devices;
                // The layout is handed over as a function, not a flag. It captures redesign by
                // value and so keeps the value of its own pass.
                deps.moduleSectionRedesign = [redesign] { return redesign; };
                auto* home = createHomeView(deps, &window);
                home->resize(window.size());
                window.show();
                WindowHost::setHost(&window);
                // QTRY_VERIFY runs the event loop until the model has loaded or the timeout fails
                // the test. processEvents then delivers what is still queued, so that the lookups
                // and the picture meet the filled list.
                QTRY_VERIFY(model.isLoaded());
                QApplication::processEvents();
                QVERIFY(home->findChild<QWidget*>(QStringLiteral("newDeviceCard-KR-0003")));
                QVERIFY(home->findChild<QWidget*>(QStringLiteral("module-") + DemoModeService::kDemoMid1));
                // 700 only separates the two widths used here: 1280 becomes "wide" and 400
                // "phone", so the first pass saves home_demo_classic_wide_ followed by the row's
                // tag.
                saveShot(&window, QStringLiteral("home_demo_%1_%2_%3")
                                      .arg(redesign ? QStringLiteral("redesign") : QStringLiteral("classic"),
                                           size.width() > 700 ? QStringLiteral("wide") : QStringLiteral("phone"),
                                           QString::fromLatin1(QTest::currentDataTag())));
                // window ends with this pass of the loop, so the host is cleared first and does
                // not keep pointing at a destroyed widget.
                WindowHost::setHost(nullptr);
            }
        }
    }

    void home_data() { addShotRows(); }
    void home() {
        const auto t = shotRow();

        auto source = std::make_shared<MapSource>();
        // A relay board on Wi-Fi with a SIM, reachable directly; a water-level module
        // reachable only through the cloud, with a locked output.
        ModuleVM relay = module(QStringLiteral("KR-0001"), t("Living room", "پذیرایی"),
                                {output(0, 1, t("Ceiling light", "چراغ سقف")), output(1, 0, t("Fan", "پنکه")),
                                 output(2, 0), output(3, 1, t("Garden pump", "پمپ باغ"))},
                                512 | StatusFlags::simHardware | StatusFlags::remoteAccessEnabled);
        relay.rssi = -58;
        relay.pn = QStringLiteral("KORA-4R");
        // 11 fits in the four bits below 16, so it overlaps none of the other parts and the value
        // is 240 + 11 = 251.
        relay.simStatusFlags = SimStatusFlags(16 | 32 | 64 | 128 | 11);
        ModuleVM tank = module(QStringLiteral("NV-0002"), t("Roof tank", "مخزن پشت بام"),
                               {output(0, 0, t("Valve", "شیر آب")), output(1, 1, t("Siren", "آژیر"), 1)},
                               2048 | StatusFlags::remoteAccessEnabled);
        tank.type = ModuleType::NIVO;
        tank.pn = QStringLiteral("NIVO-PRO");
        // A fixed instant shared by the backend link and both presences. The presences are stamped
        // 5 seconds later, 1704067205000 in epoch milliseconds, so they count as received after
        // the backend came up.
        const Micros up = ts::fromEpochMillis(1704067200000);
        tank.reportedPresence = CloudPresence::connected;
        tank.presenceReceivedAt = up + std::chrono::seconds(5);
        relay.reportedPresence = CloudPresence::connected;
        relay.presenceReceivedAt = up + std::chrono::seconds(5);
        // A module that cannot be reached: faded outputs, the last report's age.
        ModuleVM garage = module(QStringLiteral("GR-0003"), t("Garage", "پارکینگ"),
                                 {output(0, 1, t("Door", "در")), output(1, 0)}, 512);
        garage.pn = QStringLiteral("KORA-2R");
        // Taken from the running clock, so the report is about 20 minutes old on every run. With a
        // fixed instant the age in the picture would grow from run to run.
        garage.uat = Clock::defaultClock().now() - std::chrono::microseconds(std::chrono::minutes(20));
        source->put(relay);
        source->put(tank);
        source->put(garage);
        ModuleListModel model(source);
        StaticHomeLinks links;
        // The relay alone gets a direct link. The tank has just its cloud presence, and the garage
        // has neither, which makes it the unreachable module.
        links.setDirect(relay.mid, PhoneDirectConnectionState::connected);
        links.setBackend(WSReconnectStatus::connected, up);

        QWidget window;
        window.resize(1180, 820);
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        deps.moduleSectionRedesign = [] { return true; };
        auto* home = createHomeView(deps, &window);
        // No layout ties the view to the window, so its size is set by hand here and again after
        // each resize of the window.
        home->resize(window.size());
        window.show();
        WindowHost::setHost(&window);
        QTRY_VERIFY(model.isLoaded());
        QApplication::processEvents();
        auto* title = home->findChild<QWidget*>(QStringLiteral("moduleName-KR-0001"));
        auto* pill = home->findChild<QWidget*>(QStringLiteral("linkStatus-KR-0001"));
        // QVERIFY leaves the test when it fails, so both pointers can be used below without
        // another check.
        QVERIFY(title && pill);
        // The two widgets may have different parents, so their left edges are mapped into the view
        // before they are compared. In English the pill must have the larger x, in Persian the
        // smaller one.
        const int tx = title->mapTo(home, QPoint()).x(), px = pill->mapTo(home, QPoint()).x();
        const bool rtl = home->layoutDirection() == Qt::RightToLeft;
        QVERIFY2(rtl ? px < tx : px > tx, "the pill stands at the end of the header");
        saveShot(&window, QStringLiteral("home_%1").arg(QString::fromLatin1(QTest::currentDataTag())));

        // A narrow window: one column.
        window.resize(560, 1100);
        home->resize(window.size());
        saveShot(&window, QStringLiteral("home_narrow_%1").arg(QString::fromLatin1(QTest::currentDataTag())));

        // The connectivity sheet of the relay board.
        QTest::mouseClick(pill, Qt::LeftButton);
        // Searched from the window, not from the view, since the sheet opens over the window set
        // as host. It may appear some event loop turns after the click, hence the retry.
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("connectivitySheet")));
        saveShot(&window, QStringLiteral("home_sheet_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        auto* confirm = window.findChild<QAbstractButton*>(QStringLiteral("connectivityConfirm"));
        QVERIFY(confirm);
        // The sheet is closed through its own button and the queued events are handled while the
        // window, the model and the links still exist; the host is cleared after that.
        confirm->click();
        QApplication::processEvents();
        WindowHost::setHost(nullptr);
    }

    // 0, 3 and 40 modules under two locations with the drawer beside them: the scope under
    // the brand, a location's modules, and a location without modules.
    void scopes_data() { addShotRows(); }
    // Each row saves five wide pictures, one for 0 modules and two each for 3 and 40, and two
    // phone pictures for 3 modules.
    void scopes() {
        const auto t = shotRow();
        const QStringList names{t("Living room", "پذیرایی"), t("Roof tank", "مخزن پشت بام"),
                                t("Garage door", "درب پارکینگ"), t("Irrigation", "آبیاری")};
        HomeLocationsPrefs prefs;
        prefs = prefs.upsertLocation(HomeLocation{QStringLiteral("kitchen"), t("Kitchen", "آشپزخانه"), 0, 1, 1}, 1);
        prefs = prefs.upsertLocation(HomeLocation{QStringLiteral("shed"), t("Shed", "انباری"), 1, 1, 1}, 1);
        for (const int count : {0, 3, 40}) {
            auto source = std::make_shared<MapSource>();
            // Each count starts from a copy of the two bare locations, so assignments made for 3
            // modules do not carry over to 40.
            HomeLocationsPrefs p = prefs;
            for (int i = 0; i < count; ++i) {
                // Padded to four digits in base 10: i = 7 gives KR-0007. The links below build
                // their ids with the same pattern and must keep matching it.
                const QString mid = QStringLiteral("KR-%1").arg(i, 4, 10, QLatin1Char('0'));
                QList<ModuleDOut> outs;
                // Between two and four outputs: i = 0 gives 2, i = 1 gives 3, i = 2 gives 4, then
                // again from 2. The second argument alternates, so the module with i = 1 gets 1,
                // 0, 1.
                for (int o = 0; o < 2 + i % 3; ++o) outs << output(o, (i + o) % 2);
                // The four names repeat, and the number keeps them apart: i = 4 is "Living room
                // 5".
                source->put(module(mid, names[i % names.size()] + QStringLiteral(" %1").arg(i + 1), outs));
                // Even indexes go to the kitchen, odd ones to no location. Of 3 modules the
                // kitchen gets 2, of 40 it gets 20, and the shed stays empty at every count.
                if (i % 2 == 0) p = p.setModuleLocationIds(mid, {QStringLiteral("kitchen")});
            }
            for (const QString& scope : {QStringLiteral("kitchen"), QStringLiteral("shed")}) {
                // Without modules both locations are equally empty, so the kitchen alone stands
                // for that case.
                if (count == 0 && scope == u"shed") continue;
                ModuleListModel model(source);
                StaticHomeLinks links;
                links.setBackend(WSReconnectStatus::connected);
                // Every third module is linked directly: one of 3 (KR-0000), 14 of 40.
                for (int i = 0; i < count; i += 3)
                    links.setDirect(QStringLiteral("KR-%1").arg(i, 4, 10, QLatin1Char('0')),
                                    PhoneDirectConnectionState::connected);
                const HomeLocationsPrefs shown = p.withSelectedLocation(scope);
                QWidget window;
                window.resize(1280, 820);
                HomeViewDeps deps;
                deps.modules = &model;
                deps.links = &links;
                deps.moduleSectionRedesign = [] { return true; };
                // The view reads its preferences through this function, while the drawer reads
                // them from dao. Both are given the same value, so the scope marked in the drawer
                // is the one the list shows.
                deps.locationPrefs = [shown] { return shown; };
                DrawerDeps dd;
                auto dao = halvo::test::memoryLocationsDao();
                dao->set(shown);
                dd.locations = dao;
                deps.drawer = new DrawerV(dd);
                auto* home = createHomeView(deps, &window);
                home->resize(window.size());
                window.show();
                WindowHost::setHost(&window);
                QTRY_VERIFY(model.isLoaded());
                QApplication::processEvents();
                auto* empty = home->findChild<QWidget*>(QStringLiteral("homeLocationEmptyState"));
                // The note needs modules that stand elsewhere: it shows for the shed with 3 or 40
                // modules, but not for the kitchen, not even with 0 modules.
                QCOMPARE(empty->isVisible(), count > 0 && scope == u"shed");
                saveShot(&window,
                         QStringLiteral("home_scope_%1_%2_%3")
                             .arg(QString::number(count), scope, QString::fromLatin1(QTest::currentDataTag())));
                // The phone width is taken at one count only. The same window and view are
                // resized, so this picture must come after the wide one.
                if (count == 3) {
                    window.resize(420, 820);
                    home->resize(window.size());
                    saveShot(&window, QStringLiteral("home_scope_phone_%1_%2")
                                          .arg(scope, QString::fromLatin1(QTest::currentDataTag())));
                }
                WindowHost::setHost(nullptr);
            }
        }
    }

    // The sheet that puts a module into locations, over the home screen.
    void assignSheet_data() { addShotRows(); }
    void assignSheet() {
        const auto t = shotRow();
        auto dao = halvo::test::memoryLocationsDao();
        HomeLocationsPrefs p;
        p = p.upsertLocation(HomeLocation{QStringLiteral("kitchen"), t("Kitchen", "آشپزخانه"), 0, 1, 1}, 1);
        p = p.upsertLocation(HomeLocation{QStringLiteral("shed"), t("Shed", "انباری"), 1, 1, 1}, 1);
        // The module already stands in the shed, so the sheet opens on an existing assignment and
        // not on a blank choice.
        dao->set(p.setModuleLocationIds(QStringLiteral("KR-0001"), {QStringLiteral("shed")}));
        QWidget window;
        window.resize(900, 700);
        window.show();
        WindowHost::setHost(&window);
        // The host must be set before this call, as the sheet opens in that window. The task stays
        // pending while the sheet is open, so it is kept here and finished below.
        auto task = showHomeLocationAssignment(dao, module(QStringLiteral("KR-0001"), t("Living room", "پذیرایی")));
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("homeLocationAssignment")));
        saveShot(&window, QStringLiteral("home_assign_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // Cancel lets the task come to its end. runSync waits for that end, so it has to follow
        // the click, and both have to come before the host is cleared.
        window.findChild<QAbstractButton*>(QStringLiteral("locationAssignCancel"))->click();
        runSync(std::move(task));
        WindowHost::setHost(nullptr);
    }

    // The manual order page of a location.
    void manualOrder_data() { addShotRows(); }
    void manualOrder() {
        const auto t = shotRow();
        auto dao = halvo::test::memoryLocationsDao();
        dao->set(HomeLocationsPrefs{}.upsertLocation(HomeLocation{QStringLiteral("kitchen"), t("Kitchen", "آشپزخانه"),
                                                                  0, 1, 1},
                                                     1));
        QList<ModuleVM> modules{module(QStringLiteral("KR-0001"), t("Living room", "پذیرایی")),
                                module(QStringLiteral("KR-0002"), t("Roof tank", "مخزن پشت بام"))};
        // The scope's key is the same in both languages and only its label is translated. The page
        // is a window of its own here and needs no host.
        HomeLocationManualOrderV page(dao, QStringLiteral("all"), t("All", "همه"), modules);
        page.resize(700, 500);
        page.show();
        saveShot(&page, QStringLiteral("home_manual_order_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // The locations page, empty and with two locations.
    void locationsPage_data() { addShotRows(); }
    void locationsPage() {
        const auto t = shotRow();
        auto dao = halvo::test::memoryLocationsDao();
        const QList<ModuleVM> modules{module(QStringLiteral("KR-0001"), t("Living room", "پذیرایی"))};
        {
            // The inner block destroys this page before the store is filled. The second picture
            // then comes from a page built on the filled store and does not depend on a page
            // noticing the write.
            HomeLocationsV page(dao, nullptr, modules);
            page.resize(700, 500);
            page.show();
            saveShot(&page,
                     QStringLiteral("home_locations_empty_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        }
        HomeLocationsPrefs p;
        p = p.upsertLocation(HomeLocation{QStringLiteral("kitchen"), t("Kitchen", "آشپزخانه"), 0, 1, 1}, 1);
        p = p.upsertLocation(HomeLocation{QStringLiteral("shed"), t("Shed", "انباری"), 1, 1, 1}, 1);
        // The kitchen is left without modules and the shed has one, so the page shows both cases.
        dao->set(p.setModuleLocationIds(QStringLiteral("KR-0001"), {QStringLiteral("shed")}));
        HomeLocationsV page(dao, nullptr, modules);
        page.resize(700, 500);
        page.show();
        saveShot(&page, QStringLiteral("home_locations_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }
};

HALVO_TEST(TestHomeScreenshots)
#include "tst_home_screenshots.moc"
