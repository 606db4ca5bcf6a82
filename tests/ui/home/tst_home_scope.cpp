// The home list of one location scope: which modules stand there and in what order, the
// note for a scope without modules, the recovery notice counting only its own scope, the
// scope under the brand, and a scope or sort chosen in the drawer reaching the list at once.
#include "HomeFixture.h"
#include "net/hub/DeviceList.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "store/ObservedBox.h"
#include "support/TestRegistry.h"
#include "ui/drawer/DrawerSections.h"
#include "ui/drawer/DrawerV.h"
#include "ui/home/HomeNotices.h"
#include "ui/home/HomeView.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/UiFixture.h"
#include "ui/theme/ThemeManager.h"

#include <QLabel>
#include <QTest>

using namespace halvo;
using halvo::test::homeStateWrite;
using halvo::test::isHomeStateWrite;
using halvo::test::MapSource;
using halvo::test::module;
using halvo::test::output;

namespace {

// Kitchen holds a and c, Garden holds b and c, Shed holds nothing; d and e are in no
// location. Names, product names and links are chosen so that every sort mode gives
// another order.
HomeLocationsPrefs threeLocations() {
    HomeLocationsPrefs p;
    p = p.upsertLocation(HomeLocation{QStringLiteral("kitchen"), QStringLiteral("Kitchen"), 0, 1, 1}, 1);
    p = p.upsertLocation(HomeLocation{QStringLiteral("garden"), QStringLiteral("Garden"), 1, 1, 1}, 1);
    p = p.upsertLocation(HomeLocation{QStringLiteral("shed"), QStringLiteral("Shed"), 2, 1, 1}, 1);
    p = p.setModuleLocationIds(QStringLiteral("a"), {QStringLiteral("kitchen")});
    p = p.setModuleLocationIds(QStringLiteral("velto-b"), {QStringLiteral("garden")});
    p = p.setModuleLocationIds(QStringLiteral("c"), {QStringLiteral("kitchen"), QStringLiteral("garden")});
    return p;
}

void putModules(MapSource& source) {
    auto with = [](const QString& mid, const QString& name, std::optional<QString> pn) {
        ModuleVM vm = module(mid, name, {output(0, 0)});
        vm.pn = std::move(pn);
        return vm;
    };
    source.put(with(QStringLiteral("a"), QStringLiteral("zeta"), QStringLiteral("KORA-2")));
    source.put(with(QStringLiteral("b"), QStringLiteral("Alpha"), QStringLiteral("NIVO")));
    source.put(with(QStringLiteral("c"), QStringLiteral("  "), std::nullopt));  // label: its id
    source.put(with(QStringLiteral("d"), QStringLiteral("beta"), QStringLiteral("kora-1")));
    source.put(with(QStringLiteral("e"), QStringLiteral("Beta"), QStringLiteral("DOVA")));
}

WsListEntry approved(const QString& mid, std::optional<bool> show = true) {
    WsListEntry e;
    e.mid = mid;
    e.ip = QStringLiteral("127.0.0.1");
    e.show = show;
    return e;
}

struct ScopeScreen {
    halvo::test::UiHost host{{1000, 800}};
    std::shared_ptr<MapSource> source = std::make_shared<MapSource>();
    ModuleListModel model{source};
    StaticHomeLinks links;
    StoreChanges changes;
    DeviceList devices{DeviceList::Hooks{}};
    HomeLocationsPrefs prefs;
    HomeView* view = nullptr;

    // A screen over a store of its own posts on changes; storeChanges and written name
    // another store's events and which of them write the preferences.
    explicit ScopeScreen(HomeLocationsPrefs stored, QList<WsListEntry> entries = {}, QWidget* drawer = nullptr,
                         std::function<HomeLocationsPrefs()> read = {}, StoreChanges* storeChanges = nullptr,
                         std::function<bool(const QList<StoreChange>&)> written = isHomeStateWrite)
        : prefs(std::move(stored)) {
        ThemeManager::instance().ensureInstalled();
        putModules(*source);
        for (const WsListEntry& e : entries) devices.put(e);
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        deps.devices = &devices;
        deps.drawer = drawer;
        deps.locationPrefs = read ? std::move(read) : [this] { return prefs; };
        deps.changes = storeChanges ? storeChanges : &changes;
        deps.storedStateChanged = std::move(written);
        view = new HomeView(deps, host.window.get());
        view->resize(host.window->size());
        view->show();
        QTRY_VERIFY(model.isLoaded());
        QApplication::processEvents();
    }
    QStringList blocksOnScreen() const {
        // Top to bottom, then by reading order within a row.
        QList<ModuleSectionV*> shown;
        for (ModuleSectionV* b : view->findChildren<ModuleSectionV*>())
            if (b->isVisible()) shown << b;
        std::sort(shown.begin(), shown.end(), [](ModuleSectionV* x, ModuleSectionV* y) {
            return x->y() != y->y() ? x->y() < y->y() : x->x() < y->x();
        });
        QStringList mids;
        for (ModuleSectionV* b : shown) mids << b->module().mid;
        return mids;
    }
    LocationEmptyState* emptyState() const {
        return view->findChild<LocationEmptyState*>(QStringLiteral("homeLocationEmptyState"));
    }
    HomeDeviceRecoveryNotice* recovery() const {
        return view->findChild<HomeDeviceRecoveryNotice*>(QStringLiteral("homeDeviceRecoveryNotice"));
    }
    QString title() const { return view->scaffold()->appBar()->titleLabel()->text(); }
};

}  // namespace

class TestHomeScope : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English)); }

    void modulesOfTheScope_data() {
        QTest::addColumn<bool>("locations");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QStringList>("manual");
        QTest::addColumn<QString>("manualFor");  // empty: the shown scope
        QTest::addColumn<QStringList>("expected");
        using L = QStringList;
        const L all{"a", "b", "c", "d", "e"};
        QTest::newRow("no location: every module, list order") << false << "kitchen"
                                                               << "" << L{} << "" << all;
        QTest::newRow("no location: a sort of all still applies") << false << "all"
                                                                  << "name" << L{} << "" << L{"b", "d", "e", "c", "a"};
        QTest::newRow("all") << true << "all"
                             << "" << L{} << "" << all;
        QTest::newRow("a gone location counts as all") << true << "cellar"
                                                       << "" << L{} << "" << all;
        QTest::newRow("location, list order") << true << "kitchen"
                                              << "" << L{} << "" << L{"a", "c"};
        QTest::newRow("prefixed assignment") << true << "garden"
                                             << "" << L{} << "" << L{"b", "c"};
        QTest::newRow("unassigned") << true << "unassigned"
                                    << "" << L{} << "" << L{"d", "e"};
        QTest::newRow("empty location") << true << "shed"
                                        << "" << L{} << "" << L{};
        // Names in lower case, then the id: "beta" and "Beta" tie and go by id; c's label is
        // its id.
        QTest::newRow("by name") << true << "all"
                                 << "name" << L{} << "" << L{"b", "d", "e", "c", "a"};
        QTest::newRow("by type, then name") << true << "all"
                                            << "type" << L{} << "" << L{"e", "c", "d", "a", "b"};
        QTest::newRow("reachable first, then name") << true << "all"
                                                    << "status" << L{} << "" << L{"d", "a", "b", "e", "c"};
        QTest::newRow("manual order, the rest after in list order")
            << true << "all"
            << "manual" << L{"e", "velto-c"} << "" << L{"e", "c", "a", "b", "d"};
        QTest::newRow("manual order of another scope does not apply")
            << true << "garden"
            << "manual" << L{"e", "a"} << "all" << L{"b", "c"};
    }
    void modulesOfTheScope() {
        QFETCH(bool, locations);
        QFETCH(QString, scope);
        QFETCH(QString, sort);
        QFETCH(QStringList, manual);
        QFETCH(QString, manualFor);
        QFETCH(QStringList, expected);
        HomeLocationsPrefs p = locations ? threeLocations() : HomeLocationsPrefs{};
        // Set by hand: a stored scope that names no location survives until it is read.
        p.selectedLocationId = scope;
        const QString effective = p.effectiveSelectedLocationId();
        if (!sort.isEmpty()) {
            const Json stored(sort.toStdString());
            p = p.withSortMode(effective, homeLocationSortMode::fromStored(&stored));
        }
        if (!manual.isEmpty()) p = p.withManualOrder(manualFor.isEmpty() ? effective : manualFor, manual);

        ScopeScreen s(HomeLocationsPrefs{});
        s.links.setDirect(QStringLiteral("a"), PhoneDirectConnectionState::connected);
        s.links.setDirect(QStringLiteral("d"), PhoneDirectConnectionState::connected);
        s.prefs = p;
        s.changes.post(homeStateWrite());
        QTRY_COMPARE(s.view->shownMids(), expected);
        QApplication::processEvents();
        QCOMPARE(s.blocksOnScreen(), expected);
        QCOMPARE(s.view->scope(), effective);

        // The note only when this scope is empty while modules exist elsewhere.
        LocationEmptyState* empty = s.emptyState();
        QCOMPARE(empty->isVisible(), expected.isEmpty());
        if (expected.isEmpty()) {
            QCOMPARE(empty->title(), QStringLiteral("No modules in this location"));
            QCOMPARE(empty->scopeLabel(), QStringLiteral("Shed"));
        }
        // The brand alone without locations, else with the scope's name under it.
        const QString label = homeLocationScopeLabel(p, effective);
        QVERIFY(s.title().contains(QStringLiteral("VELTO")));
        QCOMPARE(s.title().contains(label), locations);
    }

    void statusOrderFollowsTheLinks() {
        ScopeScreen s(threeLocations().withSortMode(QStringLiteral("all"), HomeLocationSortMode::status));
        QCOMPARE(s.view->shownMids(), (QStringList{"b", "d", "e", "c", "a"}));
        ModuleSectionV* c = s.view->block(QStringLiteral("c"));
        s.links.setDirect(QStringLiteral("c"), PhoneDirectConnectionState::connected);
        QCOMPARE(s.view->shownMids(), (QStringList{"c", "b", "d", "e", "a"}));
        // The block moved, it was not built again.
        QCOMPARE(s.view->block(QStringLiteral("c")), c);
    }

    void emptyStateNeedsOtherModules() {
        // No module at all: the hint about finding devices, not the location note.
        ScopeScreen s(threeLocations().withSelectedLocation(QStringLiteral("shed")));
        QVERIFY(s.emptyState()->isVisible());
        for (const char* mid : {"a", "b", "c", "d", "e"}) s.source->remove(QString::fromLatin1(mid));
        test::runSync(s.model.refresh());
        QTRY_VERIFY(!s.emptyState()->isVisible());
        QVERIFY(s.view->findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"))->isVisible());
    }

    void recoveryCountFollowsTheScope_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("count");
        QTest::newRow("all") << "all" << 4;
        QTest::newRow("kitchen") << "kitchen" << 2;
        QTest::newRow("garden") << "garden" << 1;
        QTest::newRow("unassigned") << "unassigned" << 2;
        QTest::newRow("shed: no notice") << "shed" << 0;
    }
    void recoveryCountFollowsTheScope() {
        QFETCH(QString, scope);
        QFETCH(int, count);
        // Approved without data: x in the kitchen, y in kitchen and garden, z and q in no
        // location. a has data, n is undecided and r rejected: none of them counts.
        HomeLocationsPrefs p = threeLocations();
        p = p.setModuleLocationIds(QStringLiteral("x"), {QStringLiteral("kitchen")});
        p = p.setModuleLocationIds(QStringLiteral("y"), {QStringLiteral("kitchen"), QStringLiteral("garden")});
        ScopeScreen s(p.withSelectedLocation(scope),
                      {approved(QStringLiteral("x")), approved(QStringLiteral("y")), approved(QStringLiteral("z")),
                       approved(QStringLiteral("q")), approved(QStringLiteral("a")), approved(QStringLiteral("n"), {}),
                       approved(QStringLiteral("r"), false)});
        HomeDeviceRecoveryNotice* notice = s.recovery();
        QCOMPARE(notice != nullptr && notice->isVisible(), count > 0);
        if (count > 0) QCOMPARE(notice->count(), count);
    }

    void newDeviceCardsStandInEveryScope() {
        HomeLocationsPrefs p = threeLocations().setModuleLocationIds(QStringLiteral("n"), {QStringLiteral("garden")});
        ScopeScreen s(p.withSelectedLocation(QStringLiteral("shed")), {approved(QStringLiteral("n"), {})});
        QVERIFY(s.view->findChild<QWidget*>(QStringLiteral("newDeviceCard-n"))->isVisible());
        QVERIFY(s.emptyState()->isVisible());
    }

    // The drawer stores the choice; the list follows the write of the preferences without
    // any other event.
    void drawerChoiceReachesTheList() {
        StoreChanges changes;
        auto box = std::make_shared<ObservedBox>(std::make_shared<MemoryBox>(QStringLiteral("default")), &changes);
        auto dao = halvo::test::memoryLocationsDao(box);
        dao->set(threeLocations());
        DrawerDeps d;
        d.locations = dao;
        d.changes = &changes;
        auto* drawer = new DrawerV(d);
        ScopeScreen s(
            HomeLocationsPrefs{}, {}, drawer, [dao] { return dao->get(); }, &changes,
            [dao](const QList<StoreChange>& batch) { return dao->concerns(batch); });
        QCOMPARE(s.view->shownMids(), (QStringList{"a", "b", "c", "d", "e"}));

        drawer->locationSection()->row(QStringLiteral("kitchen"))->click();
        QTRY_COMPARE(s.view->shownMids(), (QStringList{"a", "c"}));
        QVERIFY(s.title().contains(QStringLiteral("Kitchen")));

        QTRY_VERIFY(drawer->locationSection() && drawer->locationSection()->currentScope() == u"kitchen");
        drawer->locationSection()->chooseSort(QStringLiteral("name"));
        QTRY_COMPARE(s.view->shownMids(), (QStringList{"c", "a"}));

        QTRY_VERIFY(drawer->locationSection());
        drawer->locationSection()->row(QStringLiteral("shed"))->click();
        QTRY_VERIFY(s.emptyState()->isVisible());
        QVERIFY(s.view->shownMids().isEmpty());
        QCOMPARE(s.emptyState()->scopeLabel(), QStringLiteral("Shed"));
    }
};

HALVO_TEST(TestHomeScope)
#include "tst_home_scope.moc"
