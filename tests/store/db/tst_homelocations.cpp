/*
 * Checks two layers: a preferences value that assigns modules to home locations, and the DAO that
 * keeps one such value per user in a key-value box. Value tests parse JSON, apply a change and
 * compare either single fields or the whole map as text, since changes return a new value and
 * leave the old one alone. The split between a synced part (version, locations, assignments) and a
 * local part (selection, sort modes, manual orders, time) runs through both classes. The DAO
 * raises its pending flag and calls its hook when the synced part changes. A fake clock installed
 * before each test makes the timestamps exact.
 */
#include "core/json/Json.h"
#include "core/prefs/HomeLocationsPrefs.h"
#include "store/HomeLocationsPrefsDao.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;
using std::chrono::milliseconds;

namespace {
// Comparing the dumped text covers every field that toMap() writes and also the order of the keys
// and entries.
QString form(const HomeLocationsPrefs& p) { return dumpJsonQ(p.toMap()); }
// Both strings go in with one arg() call, so a percent marker inside the id would not be replaced
// by the name. They are not escaped, so a quote in either would break the JSON. The times are
// fixed at 1 and 2 to tell them apart from the clock.
QString loc(const char* id, const char* name, int order = 0) {
    return QStringLiteral(R"({"id":"%1","name":"%2","order":%3,"createdAtMs":1,"updatedAtMs":2})")
        .arg(QLatin1String(id), QLatin1String(name))
        .arg(order);
}
// Locations k (kitchen) and g (garden); M1 in both, M2 in g.
HomeLocationsPrefs twoLocations() {
    // The sort modes use both stored forms, the text "name" and the number 1, which reads as the
    // same mode. The time 10 is far from the fake clock, so a test can see whether a change
    // stamped the value.
    return HomeLocationsPrefs::fromMap(
        J(QStringLiteral(
              R"({"locations":[%1,%2],"moduleLocationIdsByMid":{"M1":["k","g"],"M2":["g"]},"selectedLocationId":"k",)"
              R"("sortModeByScope":{"k":"name","all":1},"manualOrderByScope":{"k":["M2","M1"]},"updatedAtMs":10})")
              .arg(loc("k", "Kitchen", 0), loc("g", "Garden", 1))));
}

// Stands in for the caller's own payload; the sorting tests look only at the fields of the item
// around it.
struct Module {
    int n = 0;
};
using Item = HomeLocationModuleItem<Module>;
}  // namespace

// QTest runs each slot with a _data partner once per row and calls init() and cleanup() around
// every row, so a clock advanced in one test cannot affect the next.
class TestHomeLocations : public QObject {
    Q_OBJECT
    std::unique_ptr<test::FakeClock> m_clock;
    // Expected times are computed from this value, so it has to change together with the start of
    // the fake clock.
    const int64_t kNow = 1704067200000;  // the fake clock's start

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<test::FakeClock>();
        Clock::setDefaultClock(m_clock.get());
    }
    void cleanup() {
        // The default clock is a plain pointer to m_clock's object, so it is taken back before the
        // object is destroyed; the other order would leave it dangling.
        Clock::setDefaultClock(nullptr);
        m_clock.reset();
    }

    void normalForm_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // Shared end of the expected text for rows whose local part stays at its defaults. Rows
        // that expect another selection, order or time spell the end out.
        const QString tail = QStringLiteral(
            R"("selectedLocationId":"all","sortModeByScope":{},"manualOrderByScope":{},"updatedAtMs":0})");
        const QString empty = QStringLiteral(R"({"version":1,"locations":[],"moduleLocationIdsByMid":{},)") + tail;

        QTest::newRow("empty map gives the default") << "{}" << empty;
        // A list where a map belongs, a bool as time and the unreadable version "x" raise no
        // error; the result is the same text as for an empty map.
        QTest::newRow("wrong kinds count as absent")
            << R"({"version":"x","locations":{},"moduleLocationIdsByMid":[],"sortModeByScope":3,"manualOrderByScope":"a","updatedAtMs":true})"
            << empty;
        // Five entries go: the reserved id "unassigned", an empty id, a name that is blank after
        // trimming, an entry with no id and a bare number.
        QTest::newRow("invalid locations dropped, name trimmed")
            << QStringLiteral(
                   R"({"locations":[{"id":"unassigned","name":"U"},{"id":"","name":"E"},)"
                   R"({"id":"b","name":"  "},{"name":"no id"},7,{"id":"a","name":"  Hall ","order":0,"createdAtMs":1,"updatedAtMs":2}]})")
            << QStringLiteral(R"({"version":1,"locations":[)") + loc("a", "Hall") +
                   QStringLiteral(R"(],"moduleLocationIdsByMid":{},)") + tail;
        // "First" has order 3 and "Second" order 0, so duplicates must be dropped before sorting;
        // sorting first would let "Second" win. The survivor is then renumbered from 3 to 0.
        QTest::newRow("duplicate id: first survives")
            << QStringLiteral(R"({"locations":[%1,%2]})").arg(loc("a", "First", 3), loc("a", "Second", 0))
            << QStringLiteral(R"({"version":1,"locations":[)") + loc("a", "First") +
                   QStringLiteral(R"(],"moduleLocationIdsByMid":{},)") + tail;
        // Order 2 puts z first; x and y tie at 5, so "Alpha" comes before "beta". The stored
        // orders 2, 5, 5 become 0, 1, 2.
        QTest::newRow("sorted by order then name ignoring case, renumbered")
            << QStringLiteral(R"({"locations":[%1,%2,%3]})")
                   .arg(loc("x", "beta", 5), loc("y", "Alpha", 5), loc("z", "zed", 2))
            << QStringLiteral(R"({"version":1,"locations":[%1,%2,%3],"moduleLocationIdsByMid":{},)")
                       .arg(loc("z", "zed", 0), loc("y", "Alpha", 1), loc("x", "beta", 2)) +
                   tail;
        // The text "2" reads as version 2, 9.9 is cut to 9 and the numeric id 5 becomes "5". A
        // sole location ends up with order 0 whatever its stored order was.
        QTest::newRow("lenient numbers, missing times are now")
            << R"({"version":"2","updatedAtMs":9.9,"locations":[{"id":5,"name":"N","order":"0x1"}]})"
            << QStringLiteral(R"({"version":2,"locations":[{"id":"5","name":"N","order":0,"createdAtMs":%1,)"
                              R"("updatedAtMs":%1}],"moduleLocationIdsByMid":{},"selectedLocationId":"all",)"
                              R"("sortModeByScope":{},"manualOrderByScope":{},"updatedAtMs":9})")
                   .arg(kNow);
        // "velto-M1" and " M1 " both normalize to M1: the later list replaces the earlier one but
        // keeps its place before M2. The list keeps its own order, b before a, without the null
        // and the repeat. M3 has only a stale id, M4 is no list and the last key is empty, so none
        // of them gets an entry.
        QTest::newRow("assignments: normalized keys merge, later wins in place; stale ids go")
            << QStringLiteral(
                   R"({"locations":[%1,%2],"moduleLocationIdsByMid":{"velto-M1":["a"],"M2":["gone","b","b"],)"
                   R"(" M1 ":["b",null,"a","b"],"M3":["gone"],"M4":"a","":["a"]}})")
                   .arg(loc("a", "A", 0), loc("b", "B", 1))
            << QStringLiteral(
                   R"({"version":1,"locations":[%1,%2],"moduleLocationIdsByMid":{"M1":["b","a"],"M2":["b"]},)")
                       .arg(loc("a", "A", 0), loc("b", "B", 1)) +
                   tail;
        // A known scope with an unreadable mode, here "TYPE", is kept as manual, while the unknown
        // scope "gone" loses its entry. In the manual order "velto-M2" and "M2" are the same
        // module, so the first place counts and the result is M2, M1.
        QTest::newRow("scopes: unknown ones dropped, sort modes read, manual orders normalized")
            << QStringLiteral(R"({"locations":[%1],"selectedLocationId":"unassigned",)"
                              R"("sortModeByScope":{"a":2,"all":"TYPE","unassigned":"status","gone":"name"},)"
                              R"("manualOrderByScope":{"a":["velto-M2"," M1","M2",""],"gone":["M1"]}})")
                   .arg(loc("a", "A"))
            << QStringLiteral(
                   R"({"version":1,"locations":[%1],"moduleLocationIdsByMid":{},"selectedLocationId":"unassigned",)"
                   R"("sortModeByScope":{"a":"type","all":"manual","unassigned":"status"},)"
                   R"("manualOrderByScope":{"a":["M2","M1"]},"updatedAtMs":0})")
                   .arg(loc("a", "A"));
        // Only the selection falls back to "all"; the sort mode stored for "unassigned" survives
        // even with no locations.
        QTest::newRow("unassigned without locations selects all")
            << R"({"selectedLocationId":"unassigned","sortModeByScope":{"unassigned":"name"}})"
            << QStringLiteral(R"({"version":1,"locations":[],"moduleLocationIdsByMid":{},"selectedLocationId":"all",)"
                              R"("sortModeByScope":{"unassigned":"name"},"manualOrderByScope":{},"updatedAtMs":0})");
        QTest::newRow("unknown location selected gives all")
            << QStringLiteral(R"({"locations":[%1],"selectedLocationId":"b"})").arg(loc("a", "A"))
            << QStringLiteral(R"({"version":1,"locations":[%1],"moduleLocationIdsByMid":{},)").arg(loc("a", "A")) +
                   tail;
    }
    void normalForm() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const HomeLocationsPrefs p = HomeLocationsPrefs::fromMap(J(stored));
        QCOMPARE(form(p), expected);
        // Normalizing must be idempotent: reading back what toMap() wrote may not reorder,
        // renumber or restamp anything.
        QCOMPARE(form(HomeLocationsPrefs::fromMap(p.toMap())), expected);  // stable
        // The synced text is the expected text cut before the selection and closed again. This
        // works only while the synced keys are written first and in the same order as in toMap().
        QCOMPARE(dumpJsonQ(p.toSyncedMap()),
                 dumpJsonQ(J(expected)).section(QStringLiteral(",\"selectedLocationId\""), 0, 0) + u'}');
    }

    // Text must match exactly, including case, and a number must be an integer within range.
    // Everything else in these rows falls back to manual.
    void sortModeFromStored_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("2") << "2" << int(HomeLocationSortMode::type);
        QTest::newRow("name") << "\"type\"" << int(HomeLocationSortMode::type);
        QTest::newRow("3") << "3" << int(HomeLocationSortMode::status);
        QTest::newRow("other case") << "\"Type\"" << int(HomeLocationSortMode::manual);
        QTest::newRow("7") << "7" << int(HomeLocationSortMode::manual);
        QTest::newRow("-1") << "-1" << int(HomeLocationSortMode::manual);
        // Equal in value to the first row, yet rejected, because a real number is not accepted as
        // a stored mode.
        QTest::newRow("real") << "2.0" << int(HomeLocationSortMode::manual);
        QTest::newRow("null") << "null" << int(HomeLocationSortMode::manual);
    }
    void sortModeFromStored() {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        const Json v = J(stored);
        QCOMPARE(int(homeLocationSortMode::fromStored(&v)), mode);
    }

    void changesLeaveTheOldValueAndTouch() {
        const HomeLocationsPrefs p = twoLocations();
        const QString before = form(p);
        // After this step a touched value carries kNow + 5, which differs from the stored 10 and
        // from the clock's start.
        m_clock->advance(milliseconds(5));

        const auto sel = p.withSelectedLocation(QStringLiteral("g"));
        QCOMPARE(sel.selectedLocationId, QStringLiteral("g"));
        QCOMPARE(sel.updatedAtMs, kNow + 5);
        QCOMPARE(
            p.withSortMode(QStringLiteral("g"), HomeLocationSortMode::status).sortModeForScope(QStringLiteral("g")),
            HomeLocationSortMode::status);
        // Duplicates stay until the next normalization.
        const auto manual =
            p.withManualOrder(QStringLiteral("all"), {QStringLiteral("velto-M1"), QString(), QStringLiteral("M1")});
        // Prefixes are stripped and empty entries dropped at once, so "velto-M1", an empty string
        // and "M1" leave M1 twice; normalized() then keeps one.
        QCOMPARE(manual.manualOrderForScope(QStringLiteral("all")), QStringList({"M1", "M1"}));
        QCOMPARE(manual.normalized().manualOrderForScope(QStringLiteral("all")), QStringList({"M1"}));

        // The module id is trimmed and loses its prefix. The unknown "nope" and the second "g" are
        // dropped, and the caller's order, g before k, is kept.
        const auto assigned = p.setModuleLocationIds(QStringLiteral(" velto-M3"), {"g", "nope", "k", "g"});
        QCOMPARE(assigned.locationIdsForModule(QStringLiteral("M3")), QStringList({"g", "k"}));
        // When no known location is left, the module's entry is removed instead of staying as an
        // empty list.
        QVERIFY(!p.setModuleLocationIds(QStringLiteral("M2"), {"nope"})
                     .moduleLocationIdsByMid.contains(QStringLiteral("M2")));

        // Removal covers both the assignments and the manual orders: scope k goes from M2, M1 to
        // M1.
        const auto removed = p.removeModule(QStringLiteral("velto-M2"));
        QVERIFY(removed.locationIdsForModule(QStringLiteral("M2")).isEmpty());
        QCOMPARE(removed.manualOrderForScope(QStringLiteral("k")), QStringList({"M1"}));
        QCOMPARE(removed.updatedAtMs, kNow + 5);
        QCOMPARE(form(p), before);
    }

    // Deleting a location has to clean up everything that refers to it: garden moves from order 1
    // to 0, M1 goes from k, g to g, the selection of k becomes "all", and both scope entries for k
    // go.
    void deleteLocation() {
        const HomeLocationsPrefs p = twoLocations().deleteLocation(QStringLiteral("k"));
        QCOMPARE(p.locations.size(), 1);
        QCOMPARE(p.locations[0].order, 0);
        QCOMPARE(p.locationIdsForModule(QStringLiteral("M1")), QStringList({"g"}));
        QCOMPARE(p.selectedLocationId, QStringLiteral("all"));
        QVERIFY(!p.sortModeByScope.contains(QStringLiteral("k")));
        QVERIFY(!p.manualOrderByScope.contains(QStringLiteral("k")));
        // A new location with the same id starts unsorted.
        const auto again = p.upsertLocation(HomeLocation{QStringLiteral("k"), QStringLiteral("K2"), 0, 1, 1}, 99);
        QCOMPARE(again.sortModeForScope(QStringLiteral("k")), HomeLocationSortMode::manual);
        QVERIFY(again.manualOrderForScope(QStringLiteral("k")).isEmpty());
        QVERIFY(again.moduleMatchesScope(QStringLiteral("M2"), QStringLiteral("g")));

        // The module whose only location goes becomes unassigned; the last location's
        // deletion makes "unassigned" read as "all".
        const auto none = p.withSelectedLocation(QStringLiteral("unassigned")).deleteLocation(QStringLiteral("g"));
        // Both M1 and M2 were left with only g, so deleting it empties the whole assignment map.
        QVERIFY(none.moduleLocationIdsByMid.isEmpty());
        // The stored selection may be out of date after a change. effectiveSelectedLocationId()
        // corrects it on reading, while normalized() writes the correction into the value.
        QCOMPARE(none.selectedLocationId, QStringLiteral("unassigned"));
        QCOMPARE(none.effectiveSelectedLocationId(), QStringLiteral("all"));
        QCOMPARE(none.normalized().selectedLocationId, QStringLiteral("all"));
    }

    void upsertLocation() {
        const HomeLocationsPrefs p = twoLocations();
        // Replaced in place, then sorted: order 5 moves the kitchen behind the garden.
        const auto renamed = p.upsertLocation(p.locations[0].copyWith(QStringLiteral("Cook"), 5), 77);
        QCOMPARE(renamed.locations.size(), 2);
        QCOMPARE(renamed.locations[0].id, QStringLiteral("g"));
        QCOMPARE(renamed.locations[1].name, QStringLiteral("Cook"));
        // The requested order 5 only decides the position; after sorting, the locations are
        // renumbered without gaps.
        QCOMPARE(renamed.locations[1].order, 1);
        // The time passed to upsertLocation() stamps both the location and the preferences as a
        // whole, while the creation time is carried over.
        QCOMPARE(renamed.locations[1].updatedAtMs, 77);
        QCOMPARE(renamed.locations[1].createdAtMs, 1);
        QCOMPARE(renamed.updatedAtMs, 77);
        // Without a time argument the clock is used, and it replaces the 3 given in the location
        // itself.
        const auto added = p.upsertLocation(HomeLocation{QStringLiteral("n"), QStringLiteral("New"), 2, 3, 3});
        QCOMPARE(added.locations.last().id, QStringLiteral("n"));
        QCOMPARE(added.locations.last().updatedAtMs, kNow);
    }

    void scopesWithoutLocations() {
        const auto p = HomeLocationsPrefs::fromMap(J(R"({"moduleLocationIdsByMid":{"M1":["k"]}})"))
                           .withSelectedLocation(QStringLiteral("k"));
        QCOMPARE(p.effectiveSelectedLocationId(), QStringLiteral("all"));
        // With no locations there is nothing to filter by, so even an unknown scope matches;
        // otherwise a leftover selection would hide the modules.
        for (const char* scope : {"all", "unassigned", "k", "x"})
            QVERIFY(p.moduleMatchesScope(QStringLiteral("M1"), QLatin1String(scope)));
        const auto q = twoLocations();
        QCOMPARE(q.effectiveSelectedLocationId(), QStringLiteral("k"));
        QVERIFY(q.moduleMatchesScope(QStringLiteral("velto-M2"), QStringLiteral("g")));
        QVERIFY(!q.moduleMatchesScope(QStringLiteral("M2"), QStringLiteral("k")));
        QVERIFY(!q.moduleMatchesScope(QStringLiteral("M2"), QStringLiteral("unassigned")));
        // Once locations exist, a module with no assignment belongs to "unassigned", and the
        // unknown scope "x" no longer matches it.
        QVERIFY(q.moduleMatchesScope(QStringLiteral("M9"), QStringLiteral("unassigned")));
        QVERIFY(!q.moduleMatchesScope(QStringLiteral("M9"), QStringLiteral("x")));
    }

    void filterAndSort_data() {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("mode");  // empty: none stored
        QTest::addColumn<QStringList>("manual");
        QTest::addColumn<QStringList>("expected");
        // Items (mid, label, type, online): M1 "b" "Pump" on, velto-M2 "A" "lamp" off,
        // M3 "a" "Lamp" on, M4 "c" "pump" off, M5 "B" "Pump" on. M1 and M2 sit in k.
        QTest::newRow("manual without order keeps incoming")
            << "all"
            << "" << QStringList() << QStringList({"M1", "velto-M2", "M3", "M4", "M5"});
        // The stored M2 finds the item "velto-M2", so ids are normalized for the lookup. Items not
        // in the order follow as they came in: M1, M3, M5.
        QTest::newRow("manual order first, the rest after")
            << "all"
            << "manual" << QStringList({"M4", "M2"}) << QStringList({"M4", "velto-M2", "M1", "M3", "M5"});
        // "a" and "A" tie, and the mid is then compared as given, prefix included: "M3" sorts
        // before "velto-M2", although M2 would come before M3.
        QTest::newRow("name ignores case, then mid")
            << "all"
            << "name" << QStringList() << QStringList({"M3", "velto-M2", "M1", "M5", "M4"});
        // Types ignore case as well: "Lamp" and "lamp" form one group. A case-sensitive comparison
        // would put M1 and M5 ahead of velto-M2.
        QTest::newRow("type, then label")
            << "all"
            << "type" << QStringList() << QStringList({"M3", "velto-M2", "M1", "M5", "M4"});
        // Online items come first, M3, M1, M5 by label and then mid; the offline ones, velto-M2
        // and M4, follow in the same way.
        QTest::newRow("status: reachable first")
            << "all"
            << "status" << QStringList() << QStringList({"M3", "M1", "M5", "velto-M2", "M4"});
        QTest::newRow("location") << "k"
                                  << "name" << QStringList() << QStringList({"velto-M2", "M1"});
        QTest::newRow("unassigned") << "unassigned"
                                    << "" << QStringList() << QStringList({"M3", "M4", "M5"});
    }
    void filterAndSort() {
        QFETCH(QString, scope);
        QFETCH(QString, mode);
        QFETCH(QStringList, manual);
        QFETCH(QStringList, expected);
        HomeLocationsPrefs p = HomeLocationsPrefs::fromMap(
            J(QStringLiteral(R"({"locations":[%1],"moduleLocationIdsByMid":{"M1":["k"],"M2":["k"]}})")
                  .arg(loc("k", "K"))));
        // Storing nothing for an empty mode or order lets those rows check the defaults rather
        // than an explicit manual mode.
        if (!mode.isEmpty()) {
            const Json m = jsonText(mode);
            p = p.withSortMode(scope, homeLocationSortMode::fromStored(&m));
        }
        if (!manual.isEmpty()) p = p.withManualOrder(scope, manual);
        const QList<Item> items = {{{1}, "M1", "b", "Pump", true},
                                   {{2}, "velto-M2", "A", "lamp", false},
                                   {{3}, "M3", "a", "Lamp", true},
                                   {{4}, "M4", "c", "pump", false},
                                   {{5}, "M5", "B", "Pump", true}};
        QStringList got;
        // The items come back with their mids unchanged, so the expected lists contain "velto-M2"
        // and not "M2".
        for (const Item& it : HomeLocationsPrefs::filterAndSortHomeLocationModules(items, p, scope)) got << it.mid;
        QCOMPARE(got, expected);
    }

    void withSyncedMap() {
        const HomeLocationsPrefs p = twoLocations();
        const auto a = p.withSyncedMap(
            J(QStringLiteral(R"({"version":3.7,"locations":[%1],"moduleLocationIdsByMid":{"M1":["g","k"]}})")
                  .arg(loc("g", "Yard"))));
        // The number 3.7 is cut to 3.
        QCOMPARE(a.version, 3);
        QCOMPARE(a.locations.size(), 1);
        // The incoming map no longer has k, so it is removed from M1's list even though that same
        // map still names it.
        QCOMPARE(a.locationIdsForModule(QStringLiteral("M1")), QStringList({"g"}));
        // Local parts stay, except what no longer has a location.
        QCOMPARE(a.selectedLocationId, QStringLiteral("all"));
        QCOMPARE(a.sortModeForScope(QStringLiteral("all")), HomeLocationSortMode::name);
        QVERIFY(!a.sortModeByScope.contains(QStringLiteral("k")));
        // Taking over synced data does not touch the value; the local time 10 stays.
        QCOMPARE(a.updatedAtMs, 10);
        // A version given as text is not read here, unlike in fromMap(), where "2" gives 2.
        QCOMPARE(p.withSyncedMap(J(R"({"version":"4"})")).version, 1);
    }
};

// The test shares the box with the DAO, so it can plant raw values and look at what was really
// written.
class TestHomeLocationsDao : public QObject {
    Q_OBJECT
    std::shared_ptr<MemoryBox> m_box;
    // The DAO asks for the user through a callback that reads this field, so assigning to it
    // switches the account without building a new DAO.
    std::optional<QString> m_user;
    std::unique_ptr<HomeLocationsPrefsDao> m_dao;
    // Holds the argument of each hook call, so both the number of calls and their urgency can be
    // checked.
    QList<bool> m_hookCalls;
    std::unique_ptr<test::FakeClock> m_clock;

    // Renames whatever comes first, which is the kitchen only for values derived from
    // twoLocations(). A name belongs to the synced part, so storing the result counts as a change
    // to sync.
    HomeLocationsPrefs renamedKitchen(const HomeLocationsPrefs& p, const char* name) {
        return p.upsertLocation(p.locations[0].copyWith(QLatin1String(name)), 50);
    }

private Q_SLOTS:
    void init() {
        m_clock = std::make_unique<test::FakeClock>();
        Clock::setDefaultClock(m_clock.get());
        m_box = std::make_shared<MemoryBox>();
        m_user = QStringLiteral("u1");
        m_dao = std::make_unique<HomeLocationsPrefsDao>(m_box, [this] { return m_user; });
        // One test object serves all slots, so calls recorded by an earlier test have to be
        // cleared.
        m_hookCalls.clear();
        m_dao->setChangeHook([this](bool immediate) { m_hookCalls << immediate; });
    }

    void cleanup() {
        Clock::setDefaultClock(nullptr);
        m_clock.reset();
    }

    void perUserKeys() {
        m_dao->set(twoLocations());
        // The keys are written out here rather than built with prefsKey(), so a changed key name,
        // which would orphan stored preferences, fails the test.
        QVERIFY(m_box->contains(QStringLiteral("home_locations_prefs_v2.u1")));
        QCOMPARE(m_box->get(QStringLiteral("home_locations_sync_pending_v1.u1")), Json(true));
        QCOMPARE(m_dao->get().locations.size(), 2);

        m_user = QStringLiteral("u2");
        // The second user sees the defaults and not the first user's locations, though both share
        // one box.
        QVERIFY(!m_dao->get().hasLocations());
        m_dao->set(
            HomeLocationsPrefs{}.upsertLocation(HomeLocation{QStringLiteral("x"), QStringLiteral("X"), 0, 1, 1}, 5));
        QCOMPARE(m_dao->get().locations[0].id, QStringLiteral("x"));
        m_user = QStringLiteral("u1");
        QCOMPARE(m_dao->get().locations[0].id, QStringLiteral("k"));

        // Nobody signed in: defaults, nothing written.
        for (const auto& none : {std::optional<QString>(), std::optional<QString>(QString())}) {
            m_user = none;
            // An absent user and an empty user id are treated alike: both mean that no one is
            // signed in.
            QVERIFY(!m_dao->currentUserId());
            const QStringList keys = m_box->keys();
            m_dao->set(twoLocations());
            QCOMPARE(m_box->keys(), keys);
            QCOMPARE(m_dao->get(), HomeLocationsPrefs{});
        }
    }

    // An array in place of the map gives the defaults, and the text "true" does not count as a set
    // flag; only the JSON bool does.
    void storedValueNotAMap() {
        m_box->put(HomeLocationsPrefsDao::prefsKey(QStringLiteral("u1")), Json::array());
        m_box->put(HomeLocationsPrefsDao::pendingKey(QStringLiteral("u1")), Json("true"));
        QCOMPARE(m_dao->get(), HomeLocationsPrefs{});
        QVERIFY(!m_dao->hasPendingSync(QStringLiteral("u1")));
    }

    void pendingFollowsTheSyncedPart() {
        const auto base = twoLocations();
        // Written straight to the box, because set() would already raise the flag and call the
        // hook.
        m_box->put(HomeLocationsPrefsDao::prefsKey(QStringLiteral("u1")), base.toMap());

        // Local-only changes: no flag, no hook.
        m_dao->set(base.withSelectedLocation(QStringLiteral("g"))
                       .withSortMode(QStringLiteral("g"), HomeLocationSortMode::type));
        // The key must not exist at all; a stored false would also mean that the flag had been
        // written.
        QVERIFY(!m_box->contains(HomeLocationsPrefsDao::pendingKey(QStringLiteral("u1"))));
        QVERIFY(m_hookCalls.isEmpty());
        QCOMPARE(m_dao->get().selectedLocationId, QStringLiteral("g"));

        m_dao->set(renamedKitchen(m_dao->get(), "Cook"));
        QVERIFY(m_dao->hasPendingSync(QStringLiteral("u1")));
        QCOMPARE(m_hookCalls, QList<bool>({false}));

        // The same preferences again: written, the flag stays as it was.
        m_box->put(HomeLocationsPrefsDao::pendingKey(QStringLiteral("u1")), false);
        // touch() changes only the time, which is not part of the synced data, so the flag that
        // was just cleared stays cleared.
        m_dao->set(m_dao->get().touch());
        QVERIFY(!m_dao->hasPendingSync(QStringLiteral("u1")));
        QCOMPARE(m_hookCalls.size(), 1);

        // A module removed on this computer leaves the manual orders (stored, new time) but
        // keeps its locations: the synced part is untouched, nothing is pending.
        m_clock->advance(milliseconds(7));
        // M9 appears nowhere in the preferences, yet the value is still stored with the new time.
        m_dao->removeDeviceLocally(QStringLiteral("M9"));
        QVERIFY(!m_dao->hasPendingSync(QStringLiteral("u1")));
        QCOMPARE(m_dao->get().updatedAtMs, m_clock->nowMs());
        const QStringList locations = m_dao->get().locationIdsForModule(QStringLiteral("M2"));
        QVERIFY(!locations.isEmpty());
        m_dao->removeDeviceLocally(QStringLiteral("velto-M2"));
        QVERIFY(!m_dao->hasPendingSync(QStringLiteral("u1")));
        // This differs from removeModule() on the value, which drops the assignments too; that
        // would change the synced part and mark it as pending.
        QCOMPARE(m_dao->get().locationIdsForModule(QStringLiteral("M2")), locations);
        for (const auto& entry : m_dao->get().manualOrderByScope) QVERIFY(!entry.second.contains(QStringLiteral("M2")));
    }

    void applySyncedSettings() {
        const QString uid = QStringLiteral("u1");
        m_dao->set(twoLocations().withSelectedLocation(QStringLiteral("g")));
        const HomeLocationsPrefs stored = m_dao->get();
        // The caller takes the fingerprint and the pending state beforehand and passes both back;
        // the new settings are applied only if neither has changed since.
        const QString fp = HomeLocationsPrefsDao::syncedFingerprint(stored);
        const Json sameSynced = stored.toSyncedMap();

        // Skipped when the pending flag or the synced part moved: nothing written.
        const Json before = *m_box->get(HomeLocationsPrefsDao::prefsKey(uid));
        // An empty optional means skipped. The negation tests exactly that, since an optional
        // holding false would still count as true. Here the flag is set while the caller expects
        // it clear.
        QVERIFY(!m_dao->applySyncedSettingsIfUnchanged(uid, sameSynced, fp, false));
        QVERIFY(!m_dao->applySyncedSettingsIfUnchanged(uid, sameSynced, fp + u' ', true));
        QCOMPARE(*m_box->get(HomeLocationsPrefsDao::prefsKey(uid)), before);
        QVERIFY(m_dao->hasPendingSync(uid));

        // Same content: written, flag cleared, no change reported.
        QCOMPARE(m_dao->applySyncedSettingsIfUnchanged(uid, sameSynced, fp, true), std::optional<bool>(false));
        // The flag is stored as false, not removed from the box.
        QCOMPARE(m_box->get(HomeLocationsPrefsDao::pendingKey(uid)), Json(false));

        // A local change of only the local part keeps the fingerprint; the backend's copy
        // applies and the local part stays.
        m_dao->set(m_dao->get().withSortMode(QStringLiteral("all"), HomeLocationSortMode::status));
        Json remote = renamedKitchen(stored, "Cook").toSyncedMap();
        remote["version"] = 2;
        // The flag was cleared by the previous call, so false is now the right expectation. The
        // result true reports that the synced content really changed.
        QCOMPARE(m_dao->applySyncedSettingsIfUnchanged(uid, remote, fp, false), std::optional<bool>(true));
        const HomeLocationsPrefs after = m_dao->get();
        QCOMPARE(after.version, 2);
        QCOMPARE(after.locations[0].name, QStringLiteral("Cook"));
        QCOMPARE(after.selectedLocationId, QStringLiteral("g"));
        QCOMPARE(after.sortModeForScope(QStringLiteral("all")), HomeLocationSortMode::status);
        // Applying the backend's copy does not call the hook, even when it changes the synced
        // part.
        QVERIFY(m_hookCalls.size() == 1);  // only the first set changed the synced part
    }

    void fingerprintOrder() {
        const auto a = HomeLocationsPrefs::fromMap(J(R"({"moduleLocationIdsByMid":{}})"));
        HomeLocationsPrefs b = twoLocations();
        HomeLocationsPrefs c = b;
        // The map is emptied and refilled with M2 before M1, so c has the same assignments as b in
        // another order. The fingerprints differ, so entry order counts as a change.
        c.moduleLocationIdsByMid = {};
        c.moduleLocationIdsByMid.set(QStringLiteral("M2"), {"g"});
        c.moduleLocationIdsByMid.set(QStringLiteral("M1"), {"k", "g"});
        QVERIFY(HomeLocationsPrefsDao::syncedFingerprint(b) != HomeLocationsPrefsDao::syncedFingerprint(c));
        QCOMPARE(HomeLocationsPrefsDao::syncedFingerprint(b),
                 HomeLocationsPrefsDao::syncedFingerprint(b.withSelectedLocation(QStringLiteral("g"))));
        // The fingerprint is the plain compact JSON of the synced part, so any change to key order
        // or formatting changes it.
        QCOMPARE(HomeLocationsPrefsDao::syncedFingerprint(a),
                 QStringLiteral(R"({"version":1,"locations":[],"moduleLocationIdsByMid":{}})"));
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the generated moc code is included at the end,
// after their definitions.
HALVO_TEST(TestHomeLocations)
HALVO_TEST(TestHomeLocationsDao)
#include "tst_homelocations.moc"
