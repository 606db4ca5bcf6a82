// The demo modules and the demo phone number.
#include "app/modes/DemoModeService.h"
#include "core/module/ConfigM.h"
#include "core/module/StateM.h"
#include "store/DataDao.h"
#include "store/StateDao.h"
#include "support/AccountRig.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Checks the data that demo mode puts into the stores and the texts that lead into it.
// enableDemoMode() writes two complete modules, which are read back through the same DAOs the app
// uses. The demo events are built from a clock passed in, so they can be compared at two known
// times. The stored mode is read by init(), which treats a text it does not know as normal.
class DemoModeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The typed text is reduced to its digits and must then equal the demo number's eleven digits.
    // That is why a missing plus is fine, while a 00 prefix, which adds two digits, makes it
    // another number.
    void resolveDemoPhone_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("demo");
        QTest::newRow("canonical") << "+17044409318" << true;
        QTest::newRow("spaces and brackets") << "+1 (704) 440-9318" << true;
        QTest::newRow("no plus") << "17044409318" << true;
        QTest::newRow("00 prefix is another number") << "0017044409318" << false;
        QTest::newRow("one digit more") << "+170444093180" << false;
        QTest::newRow("one digit less") << "+1704440931" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no digits") << "+-()" << false;
    }
    // A match gives back the canonical form with the plus, whatever was typed, so callers need not
    // clean it up again.
    void resolveDemoPhone() {
        QFETCH(QString, typed);
        QFETCH(bool, demo);
        QCOMPARE(DemoModeService::resolveDemoPhone(typed),
                 demo ? std::optional<QString>("+17044409318") : std::nullopt);
    }

    // What the seeded stores hold: readable records, and state revision counters equal to
    // the documents' so the collection sync finds nothing stale.
    void seededModulesAreConsistent() {
        AccountRig rig(false);
        runSync(rig.modes->enableDemoMode());
        DataDao datas(rig.db);
        StateDao states(rig.db);
        const auto configs = datas.queryConfigs();
        QCOMPARE(configs.size(), 2);
        for (const QString& mid : {DemoModeService::kDemoMid1, DemoModeService::kDemoMid2}) {
            const std::optional<StateM> st = states.get(mid);
            QVERIFY(st);
            QCOMPARE(st->status, std::optional<int64_t>(272773888));
            QVERIFY(st->uat);
            // Read as raw JSON, because the counters are looked up below by key names built at run
            // time.
            const Json stored = *rig.db->doc(db::statesStore(), mid);
            for (const char* type : {"douts", "dins", "sensors", "scenes", "groups", "acs"}) {
                const auto docs = datas.queryType(type, mid);
                QCOMPARE(int(docs.size()), 1);
                // The counter for a type is stored under v_ and the type's name: v_douts must
                // equal _c of the douts document. If the two differed, the sync would take the
                // seeded document for stale.
                const std::string key = std::string("v_") + type;
                QVERIFY2(stored.contains(key), key.c_str());
                QCOMPARE(stored.at(key).get<int64_t>(), docs.front().at("_c").get<int64_t>());
            }
            // Schedules and ifts follow the same rule under the short keys v_s and v_i, so the
            // loop above cannot cover them.
            QCOMPARE(stored.at("v_s").get<int64_t>(), datas.queryType("scheds", mid).front().at("_c").get<int64_t>());
            QCOMPARE(stored.at("v_i").get<int64_t>(), datas.queryType("ifts", mid).front().at("_c").get<int64_t>());
            QCOMPARE(int(datas.queryBStats(mid).size()), 1);
        }
        QCOMPARE(datas.queryDouts(DemoModeService::kDemoMid1).at(0).items.at(0).name,
                 std::optional<QString>("Living Room Lamp"));
        // A missing list and an empty one are kept apart: this groups document has no items key,
        // while the ifts document below has the key with nothing in it.
        QVERIFY(!datas.queryType("groups", DemoModeService::kDemoMid1).front().contains("items"));
        QCOMPARE(datas.queryType("ifts", DemoModeService::kDemoMid2).front().at("items").size(), 0u);
    }

    // Builds the events twice, one minute apart. Each time stamp must move by exactly 60000 ms,
    // which shows that they are counted from the given clock and are not fixed dates.
    void demoEventsFollowTheClock() {
        FakeClock clock;
        const auto first = DemoModeService::getDemoEvents(clock);
        clock.advance(std::chrono::minutes(1));
        const auto second = DemoModeService::getDemoEvents(clock);
        QCOMPARE(first.size(), size_t(10));
        for (size_t i = 0; i < first.size(); ++i) {
            // The index starts at 1, so the event at position 2, picked below, carries index 3.
            QCOMPARE(first[i].at("index").get<int>(), int(i) + 1);
            const auto a = ts::parseIso8601(toQ(first[i].at("ts_server").get<std::string>()));
            const auto b = ts::parseIso8601(toQ(second[i].at("ts_server").get<std::string>()));
            QVERIFY(a && b);
            QCOMPARE(ts::toEpochMillis(*b) - ts::toEpochMillis(*a), int64_t(60000));
        }
        Json third = first[2];
        // The time stamp depends on the clock, so it is removed before the rest is compared as
        // text.
        third.erase("ts_server");
        QCOMPARE(dumpJsonQ(third), QStringLiteral(R"({"index":3,"type":"SCH_RUN","v1":1,"msg2":"Morning Schedule"})"));
    }

    // The match is exact: upper case, an empty text and a trailing space all end in normal mode.
    // An unknown value must not stop the start.
    void storedModeAnyTextIsNormal() {
        for (const char* text : {"normal", "DEMO", "", "offline "}) {
            AccountRig rig(false);
            rig.modeBox->put(QStringLiteral("app_mode"), Json(text));
            runSync(rig.modes->init());
            QVERIFY(rig.modes->appMode() == AppMode::normal);
        }
        AccountRig rig(false);
        // A value that is not even text must be handled as well, without an exception from init().
        rig.modeBox->put(QStringLiteral("app_mode"), Json(42));
        runSync(rig.modes->init());
        QVERIFY(rig.modes->appMode() == AppMode::normal);
    }
};

HALVO_TEST(DemoModeTest)
#include "tst_demo.moc"
