/*
 * Builds the outputs, inputs and sensor of a module from its configuration and state records,
 * which are read from JSON here. The configuration gives counts, names and limits, and the state
 * gives bit masks and the sensor value. A second case passes no state.
 */
#include "core/module/LegacyElements.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

class TestLegacyElementsFromRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromConfigurationAndState() {
        const ConfigM c =
            ConfigM::fromMap(J(R"({"mid":"m","type":5,"rc":3,"relays":[{"n":"A","ic":30},{"n":"B","inv":1}],)"
                               R"("ic":2,"inputs":[{"n":"Door","t":2}],"nivo_min":1,"nivo_max":3,"nivo_type":2})"));
        // The masks hold one bit per element from bit 0: 5 is 101, so outputs 0 and 2 are on; 2 is
        // 10, so input 1 is on.
        const StateM s = StateM::fromMap(J(R"({"mid":"m","douts":5,"dins":2,"sensor0":1.5,"sensor0_flag":5})"));

        const auto outs = legacy::douts(c, &s);
        // The count rc decides the size, so output 2 exists without a relay entry and has no name.
        QCOMPARE(outs->size(), 3);
        QCOMPARE((*outs)[0].name, QStringLiteral("A"));
        QCOMPARE((*outs)[0].icon, &CIcon::fromInt(30));
        QCOMPARE((*outs)[1].inv, 1);
        QCOMPARE((*outs)[0].state + (*outs)[1].state + (*outs)[2].state, 2);
        QVERIFY(!(*outs)[2].name);

        const auto ins = legacy::dins(c, &s);
        QCOMPARE(ins.size(), 2);
        QCOMPARE(ins[0].name, QStringLiteral("Door"));
        QCOMPARE(ins[0].switchType->code, 2);
        QCOMPARE(ins[1].name, QStringLiteral("WTF"));
        QCOMPARE(ins[1].state, 1);

        const auto sensor = legacy::sensor(c, &s);
        QCOMPARE(sensor->value, 1.5);
        QCOMPARE(sensor->min, 1.0);
        QCOMPARE(sensor->max, 3.0);
        QVERIFY(sensor->tankType == NivoType::CYL_VER);
        QVERIFY(sensor->flag == NivoDataFlag_t::OK_normal);
    }

    void withoutState() {
        const ConfigM c = ConfigM::fromMap(J(R"({"mid":"m","type":1,"rc":2,"ic":1})"));
        const auto outs = legacy::douts(c, nullptr);
        QCOMPARE(outs->size(), 2);
        QCOMPARE((*outs)[0].state, 0);
        QCOMPARE(legacy::dins(c, nullptr).size(), 1);
        QVERIFY(!legacy::sensor(c, nullptr));
        // Without rc there is no list at all, rather than an empty one.
        QVERIFY(!legacy::douts(ConfigM::fromMap(J(R"({"mid":"m","type":1})")), nullptr));
    }
};
HALVO_TEST(TestLegacyElementsFromRecords)

#include "tst_legacy_elements.moc"
