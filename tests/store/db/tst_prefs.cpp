/*
 * Checks how stored preferences become AppState and DashboardPrefs values, along with the grouping
 * and day label helpers. The DAO tests put JSON in a MemoryBox of their own, under the key the DAO
 * reads, and inspect what get() returns. A missing entry gives defaults in both DAOs. A stored
 * value that is not an object is an error for AppState but reads as defaults for DashboardPrefs.
 */
#include "core/json/Json.h"
#include "core/prefs/AppState.h"
#include "core/prefs/DashboardPrefs.h"
#include "core/util/AppError.h"
#include "core/util/Iterables.h"
#include "store/AppStateDao.h"
#include "store/DashboardPrefsDao.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;

class TestPrefs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void homeUiMode_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dashboard");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("name") << "\"dashboardPreview\"" << true;
        QTest::newRow("other case") << "\"DashboardPreview\"" << false;
        QTest::newRow("2") << "2" << false;
        // Parsed as a floating-point number, so it does not count as the integer 1.
        QTest::newRow("1.0") << "1.0" << false;
        QTest::newRow("0") << "0" << false;
    }
    void homeUiMode() {
        QFETCH(QString, stored);
        QFETCH(bool, dashboard);
        // The parse result is dereferenced unchecked, so each row must be valid JSON; that is why
        // the names carry inner quotes.
        const Json v = *parseJson(stored.toUtf8());
        QCOMPARE(homeUiMode::fromStored(&v) == HomeUiMode::dashboardPreview, dashboard);
    }

    void appStateDefaultsAndForm() {
        auto box = std::make_shared<MemoryBox>();
        AppStateDao dao(box);
        QCOMPARE(dao.get(), AppState{});
        box->put(QStringLiteral("app_state"), J(R"({"disable_local":true})"));
        const AppState s = dao.get();
        QVERIFY(!s.disableRemote);
        QCOMPARE(s.homeUiMode, HomeUiMode::classic);
        QVERIFY(s.staticIpDevices.isEmpty());
        // Unset entries such as the server address and the empty device list are left out, while
        // the mode and the redesign flag are written even at their defaults.
        QCOMPARE(s.toJson(),
                 std::string(R"({"disable_local":true,"home_ui_mode":"classic","module_section_redesign":false})"));
        box->put(QStringLiteral("app_state"),
                 J(R"({"server_url":"u","home_ui_mode":1,"module_section_redesign":true,"static_ip_devices":["a"]})"));
        // The mode is read from the number 1 but written back by name, so saving changes the
        // stored form.
        QCOMPARE(
            dao.get().toJson(),
            std::string(
                R"({"server_url":"u","home_ui_mode":"dashboardPreview","module_section_redesign":true,"static_ip_devices":["a"]})"));
    }

    void appStateTypeErrors_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not an object") << "[1]";
        QTest::newRow("text for a flag") << R"({"disable_local":"yes"})";
        // One wrong item fails the whole read; the valid "a" before it is not salvaged.
        QTest::newRow("number in the list") << R"({"static_ip_devices":["a",1]})";
    }
    void appStateTypeErrors() {
        QFETCH(QString, stored);
        auto box = std::make_shared<MemoryBox>();
        box->put(QStringLiteral("app_state"), *parseJson(stored.toUtf8()));
        QVERIFY_THROWS_EXCEPTION(AppError, AppStateDao(box).get());
    }

    void groupByAndDayLabel() {
        QVERIFY(iterables::groupBy(std::vector<QString>{}, [](const QString& s) { return s; }).empty());
        const std::vector<QString> list{QStringLiteral("B1"), QStringLiteral("A1"), QStringLiteral("B2")};
        const auto groups = iterables::groupBy(list, [](const QString& s) { return s.left(1); });
        QCOMPARE(groups.size(), size_t(2));
        // Groups come in order of first appearance, not sorted: B1 is seen before A1. Items keep
        // their list order within a group.
        QCOMPARE(groups[0].first, QStringLiteral("B"));
        QCOMPARE(groups[0].second, (std::vector<QString>{QStringLiteral("B1"), QStringLiteral("B2")}));
        QCOMPARE(groups[1].first, QStringLiteral("A"));
        QCOMPARE(dtex::toWeekdayDayMonth(QDate(2026, 1, 5)), QStringLiteral("Mon 5 Jan"));
    }

    void dashboardParsing() {
        const DashboardPrefs p = DashboardPrefs::fromMap(J(R"({
            "sectionOrder":["water","favorites","nope","water"],
            "favorites":[{"type":"output","mid":"M1","id":3},{"type":"output","mid":"M1","id":"3"},
                         {"type":"output","mid":"M1","id":3,"id2":1},{"type":"sensor","mid":"M1","id":"x"},
                         {"type":"","mid":"M1"},5],
            "rooms":[{"id":"r1","name":"","items":[]},{"id":"r2","name":"Kitchen","items":[{"type":"module","mid":"M2"}]}],
            "hiddenSections":["alerts"]})"));
        // The unknown "nope" is dropped, the repeated "water" stays, and sections not named are
        // appended. "alerts" is listed although it is hidden, as hiding does not affect the order.
        QCOMPARE(p.sectionOrder, (QStringList{"water", "favorites", "water", "alerts", "rooms", "security", "watering",
                                              "controls", "allModules"}));
        // Six entries give three. The id "3" reads as 3 and duplicates the first entry, while id2
        // makes the next one distinct. "x" is no number, so that sensor stays without an id. The
        // empty type and the bare 5 are dropped.
        QCOMPARE(p.favorites.size(), 3);
        QCOMPARE(p.favorites[0].key(), QStringLiteral("output|M1|3|"));
        QCOMPARE(p.favorites[1].key(), QStringLiteral("output|M1|3|1"));
        QCOMPARE(p.favorites[2].key(), QStringLiteral("sensor|M1||"));
        // Room r1 is dropped for its empty name, not its empty list: dashboardDaoRemovesAModule
        // ends with a room that has no items.
        QCOMPARE(p.rooms.size(), 1);
        QCOMPARE(p.rooms[0].name, QStringLiteral("Kitchen"));
        QCOMPARE(p.version, 1);
        // Parsing must be stable: the cleaned-up form, written out and read again, gives the same
        // map.
        QCOMPARE(dumpJson(DashboardPrefs::fromMap(p.toMap()).toMap()), dumpJson(p.toMap()));
        // Wrong types here throw, unlike a bad entry among the favorites, which is just skipped.
        QVERIFY_THROWS_EXCEPTION(AppError, DashboardPrefs::fromMap(J(R"({"hiddenSections":[1]})")));
        QVERIFY_THROWS_EXCEPTION(AppError, DashboardPrefs::fromMap(J(R"({"sectionOrder":"water"})")));
    }

    void dashboardDaoRemovesAModule() {
        auto box = std::make_shared<MemoryBox>();
        DashboardPrefsDao dao(box);
        QCOMPARE(dao.get(), DashboardPrefs{});
        box->put(DashboardPrefsDao::key(), Json(5));
        QCOMPARE(dao.get(), DashboardPrefs{});
        box->put(DashboardPrefsDao::key(), J(R"({"favorites":[{"type":"module","mid":"velto-A"},
            {"type":"module","mid":"A"},{"type":"module","mid":"B"}],
            "rooms":[{"id":"r","name":"Hall","items":[{"type":"output","mid":"A","id":1}]}]})"));
        dao.removeDevice(QStringLiteral("velto-A"));
        const DashboardPrefs p = dao.get();
        // The prefix is ignored when modules are matched, so removing "velto-A" also takes out the
        // favorite stored as "A".
        QCOMPARE(p.favorites.size(), 1);
        QCOMPARE(p.favorites[0].mid, QStringLiteral("B"));
        QCOMPARE(p.rooms.size(), 1);
        // The room outlives its last item.
        QVERIFY(p.rooms[0].items.isEmpty());
        // Only the first "velto-" is removed, wherever it stands in the text.
        QCOMPARE(DashboardPrefs::normalizeMid(QStringLiteral("x-velto-y velto-")), QStringLiteral("x-y velto-"));
    }
};

HALVO_TEST(TestPrefs)
#include "tst_prefs.moc"
