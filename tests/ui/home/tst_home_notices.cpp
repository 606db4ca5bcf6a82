// The cards above the module blocks: a card per undecided device-list entry that "Add" and
// a confirmed "Reject" make go, the notice for approved modules without data, and the hint
// when nothing at all is known.
#include "HomeFixture.h"
#include "net/hub/DeviceList.h"
#include "support/TestRegistry.h"
#include "ui/home/HomeNotices.h"
#include "store/DashboardPrefsDao.h"
#include "ui/home/HomeView.h"
#include "ui/home/dashboard/HomeDashboardV.h"
#include "ui/kit/UiFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using halvo::test::MapSource;
using halvo::test::module;
using halvo::test::output;

namespace {

// Builds a device-list entry whose `show` carries the decision: nullopt is undecided, true
// approved, false rejected. A configuration is attached only when a node name or part number is
// given, so entry("b", true) has the default `config` and tests can cover a device that has told
// nothing about itself.
WsListEntry entry(const QString& mid, std::optional<bool> show, std::optional<QString> nodeName = {},
                  std::optional<QString> pn = {}) {
    WsListEntry e;
    e.mid = mid;
    e.ip = QStringLiteral("127.0.0.1");
    e.show = show;
    if (nodeName || pn) {
        ConfigM c;
        c.nodeName = std::move(nodeName);
        c.part_number = std::move(pn);
        e.config = c;
    }
    return e;
}

// A whole home screen over in-memory data. Members are initialised in declaration order, so
// `source` must stay above `model` and `box` above `dashboardPrefs`, which are built from them.
// The device list and the dashboard preferences share the one box.
struct NoticesScreen {
    halvo::test::UiHost host{{1000, 800}};
    std::shared_ptr<MapSource> source = std::make_shared<MapSource>();
    ModuleListModel model{source};
    std::shared_ptr<MemoryBox> box = std::make_shared<MemoryBox>();
    DeviceList devices{DeviceList::Hooks{}};
    HomeView* view = nullptr;
    int devicesOpened = 0;

    DashboardPrefsDao dashboardPrefs{box};

    // Modules and entries are put in before the view is created, so its first build already sees
    // them. Each id in `moduleMids` becomes a module with data: "b" gives "Module b" with output 0
    // switched off. An id found only in `entries` is a device without data.
    NoticesScreen(QStringList moduleMids, QList<WsListEntry> entries, bool dashboard = false) {
        devices.setBox(box);
        for (const WsListEntry& e : entries) devices.put(e);
        for (const QString& mid : moduleMids) source->put(module(mid, QStringLiteral("Module ") + mid, {output(0, 0)}));
        HomeViewDeps deps;
        deps.modules = &model;
        deps.devices = &devices;
        // Without `dashboard` both dependencies stay unset and the view picks its own default
        // mode.
        if (dashboard) {
            deps.homeUiMode = [] { return HomeUiMode::dashboardPreview; };
            deps.dashboardPrefs = &dashboardPrefs;
        }
        // Captures `this`, so the screen must stay where it was built; the tests keep it as a
        // local and never copy it.
        deps.openDevices = [this] { ++devicesOpened; };
        view = new HomeView(deps, host.window.get());
        view->resize(host.window->size());
        view->show();
        // Runs the event loop until the first load is done, so tests can check the cards and the
        // hint without waiting for it themselves.
        QTRY_VERIFY(model.isLoaded());
        QApplication::processEvents();
    }
    // Null when no such card exists. A card that is merely hidden is still found, which is why the
    // tests accept either a missing or an invisible one as gone.
    WNewDeviceCard* card(const QString& mid) const {
        return view->findChild<WNewDeviceCard*>(QStringLiteral("newDeviceCard-") + mid);
    }
    // Treats a hidden notice like a missing one, so callers need only test for null.
    HomeDeviceRecoveryNotice* notice() const {
        auto* n = view->findChild<HomeDeviceRecoveryNotice*>(QStringLiteral("homeDeviceRecoveryNotice"));
        return n && n->isVisible() ? n : nullptr;
    }
};

}  // namespace

class TestHomeNotices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On the dashboard the cards stand under its "Dashboard" header, above its sections.
    void dashboardCardsUnderItsHeader() {
        NoticesScreen s({QStringLiteral("m1")}, {entry(QStringLiteral("n1"), std::nullopt, QStringLiteral("Porch"))},
                        true);
        HomeDashboardV* board = s.view->dashboard();
        QVERIFY(board);
        WNewDeviceCard* card = s.card(QStringLiteral("n1"));
        QVERIFY(card);
        // Title, card and section may have different parents, so their tops are compared in window
        // coordinates.
        auto top = [](QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); };
        // Looks up the title and the first section anew on each try, so widgets built late are
        // picked up. The null checks come first and guard the geometry. With a title at 20 that is
        // 30 high, the card must start below 50; it may touch the section under it.
        auto placed = [&] {
            auto* title = board->findChild<QWidget*>(QStringLiteral("dashboardTitle"));
            auto* first =
                board->findChild<QWidget*>(QStringLiteral("dashboardSection_") + board->shownSections().value(0));
            return title && first && card->isVisible() && top(card) > top(title) + title->height() &&
                   top(card) + card->height() <= top(first);
        };
        QTRY_VERIFY(placed());
    }

    void cardPerUndecidedEntryAndAddMakesItGo() {
        // "a" waits for a decision, "b" is approved with data, "c" was rejected.
        NoticesScreen s({"b"}, {entry("a", std::nullopt, QStringLiteral("Hall")), entry("b", true), entry("c", false)});
        WNewDeviceCard* a = s.card("a");
        QVERIFY(a && a->isVisible());
        QVERIFY(!s.card("b") && !s.card("c"));
        QCOMPARE(a->findChild<QLabel*>(QStringLiteral("newDeviceName"))->text(), QStringLiteral("Hall"));
        QVERIFY(!s.notice());
        // The card stands above the module block.
        QVERIFY(a->geometry().bottom() < s.view->block("b")->y());

        QTest::mouseClick(a->findChild<QPushButton*>(QStringLiteral("newDeviceAdd-a")), Qt::LeftButton);
        QTRY_VERIFY(!s.card("a") || !s.card("a")->isVisible());
        QCOMPARE(s.devices.find(QStringLiteral("a"))->show, std::optional<bool>(true));
        // Approved but without data yet: the notice counts it and opens the device manager.
        QTRY_VERIFY(s.notice());
        // Only "a" counts: "b" is approved but has data, and "c" is rejected.
        QCOMPARE(s.notice()->count(), 1);
        QTest::mouseClick(s.view->findChild<QWidget*>(QStringLiteral("homeDeviceRecoveryCard")), Qt::LeftButton);
        QCOMPARE(s.devicesOpened, 1);
        // Its data arrives: the notice goes.
        s.source->put(module("a", "Hall", {output(0, 1)}));
        // The fixture subscribes the model to no store, so a changed source is read only when
        // refresh() is called.
        halvo::test::runSync(s.model.refresh());
        QTRY_VERIFY(!s.notice());
        QVERIFY(s.view->block("a"));
    }

    void rejectAsksFirst() {
        NoticesScreen s({}, {entry("a", std::nullopt)});
        // Finds the card again at each click, since the test rejects twice; the card must exist at
        // that moment.
        auto reject = [&] {
            QTest::mouseClick(s.card("a")->findChild<QPushButton*>(QStringLiteral("newDeviceReject-a")),
                              Qt::LeftButton);
        };
        // "Back" changes nothing.
        reject();
        QTRY_VERIFY(s.host.overlay(QStringLiteral("dConfirmation")));
        QWidget* dlg = s.host.overlay(QStringLiteral("dConfirmation"));
        QCOMPARE(dlg->findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(), QStringLiteral("Back"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!s.host.overlay(QStringLiteral("dConfirmation")));
        // Still undecided, which is different from a stored false.
        QVERIFY(!s.devices.find(QStringLiteral("a"))->show.has_value());
        QVERIFY(s.card("a")->isVisible());
        // "OK" rejects: the entry is hidden and the card goes; the rejected entry keeps the
        // empty-list hint away.
        reject();
        QTRY_VERIFY(s.host.overlay(QStringLiteral("dConfirmation")));
        // The first dialog has gone, so the old pointer must not be used again.
        dlg = s.host.overlay(QStringLiteral("dConfirmation"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_COMPARE(s.devices.find(QStringLiteral("a"))->show, std::optional<bool>(false));
        QTRY_VERIFY(!s.card("a") || !s.card("a")->isVisible());
        QVERIFY(!s.view->findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"))->isVisible());
        QVERIFY(!s.notice());
    }

    void cardName_data() {
        QTest::addColumn<std::optional<QString>>("nodeName");
        QTest::addColumn<std::optional<QString>>("pn");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("nameValue");
        // The two labels differ only here: the headline falls back to the id, while the name field
        // stays empty.
        QTest::newRow("no configuration: the id, empty name")
            << std::optional<QString>() << std::optional<QString>() << "m-17"
            << "";
        QTest::newRow("part number only") << std::optional<QString>() << std::optional<QString>("KR-4") << "KR-4"
                                          << "KR-4";
        QTest::newRow("node name wins") << std::optional<QString>("Garage") << std::optional<QString>("KR-4")
                                        << "Garage"
                                        << "Garage";
    }
    void cardName() {
        QFETCH(std::optional<QString>, nodeName);
        QFETCH(std::optional<QString>, pn);
        QFETCH(QString, subtitle);
        QFETCH(QString, nameValue);
        NoticesScreen s({}, {entry("m-17", std::nullopt, nodeName, pn)});
        WNewDeviceCard* c = s.card("m-17");
        QVERIFY(c);
        QCOMPARE(c->findChild<QLabel*>(QStringLiteral("newDeviceName"))->text(), subtitle);
        QCOMPARE(c->findChild<QLabel*>(QStringLiteral("infoValue"))->text(), nameValue);
    }

    // The text is read straight after the direction is set, with no event loop in between, so the
    // card has to change its badge within that call.
    void badgeFollowsDirection() {
        WNewDeviceCard card(QStringLiteral("a"), QString(), nullptr);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("newDeviceBadge"))->text(), QStringLiteral("NEW"));
        card.setLayoutDirection(Qt::RightToLeft);
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("newDeviceBadge"))->text(), QStringLiteral("جدید"));
    }

    // The badge stops at 99 but the title keeps the true number: 150 gives "99+" beside "150 saved
    // devices". One device has a wording of its own.
    void recoveryCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << 1 << "1"
                           << "One saved device needs attention";
        QTest::newRow("2") << 2 << "2"
                           << "2 saved devices need attention";
        QTest::newRow("99") << 99 << "99"
                            << "99 saved devices need attention";
        QTest::newRow("150") << 150 << "99+"
                             << "150 saved devices need attention";
    }
    void recoveryCount() {
        QFETCH(int, count);
        QFETCH(QString, badge);
        QFETCH(QString, title);
        HomeDeviceRecoveryNotice n(count, nullptr);
        QCOMPARE(n.badge(), badge);
        QCOMPARE(n.title(), title);
    }

    // The entry is added after the view is built, so the view has to follow later changes of the
    // device list. An undecided entry is enough to remove the hint.
    void hintOnlyWhenNothingIsKnown() {
        NoticesScreen empty({}, {});
        QVERIFY(empty.view->findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"))->isVisible());
        // An entry that arrives later (found on the network) takes the hint away.
        empty.devices.put(entry("z", std::nullopt));
        QTRY_VERIFY(!empty.view->findChild<QWidget*>(QStringLiteral("homeNoDevicesHint"))->isVisible());
        QVERIFY(empty.card("z"));
    }
};

HALVO_TEST(TestHomeNotices)
#include "tst_home_notices.moc"
