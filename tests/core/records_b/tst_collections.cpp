/*
 * Checks how output, input and relay records, and collections of them, are read from JSON and
 * written back. Two data slots fill rows that name a family, and the shared helpers use that name
 * to pick the matching reader and writer from the table below. Round-trip rows carry the input
 * text and the exact text expected back; failure rows carry input alone. The remaining slots call
 * the record classes directly for id ranges, error messages, counters, equality and copies.
 */
#include "core/module/Collection.h"
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/RelayM.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::J;

namespace {
// Each family: its record's reader, then its writer.
const test::Families collectionFamilies{{"dout", test::rewritten<DoutM1>},
                                        {"din", test::rewritten<DinM1>},
                                        {"relay", test::rewritten<RelayM>},
                                        {"input", test::rewritten<InputM>},
                                        {"douts", test::rewritten<Collection<DoutM1>>},
                                        {"raw", test::rewritten<Collection<RawDocument>>}};
}  // namespace

class TestCollections : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        test::addFamilyColumns(true);
        // The writer has a key order of its own: t, _v, _c, mid, items, whatever order came in. A
        // missing _v is written as null.
        QTest::newRow("collection keeps order, adds _v") << "douts"
                                                         << R"({"items":[],"mid":"m1","_c":3,"t":"dins"})"
                                                         << R"({"t":"dins","_v":null,"_c":3,"mid":"m1","items":[]})";
        QTest::newRow("collection without items") << "douts"
                                                  << R"({"t":"douts"})"
                                                  << R"({"t":"douts","_v":null,"_c":null,"mid":null,"items":[]})";
        QTest::newRow("raw legacy items kept as received")
            << "raw"
            << R"({"t":"scheds","_c":1,"mid":"m","items":[{"id":2,"name":"x","h":7}]})"
            << R"({"t":"scheds","_v":null,"_c":1,"mid":"m","items":[{"id":2,"name":"x","h":7}]})";
        QTest::newRow("dout full") << "dout"
                                   << R"({"ul":0,"i":2,"n":"Pump","ss":3,"ic":121,"inv":1,"hd":1})"
                                   << R"({"i":2,"n":"Pump","ss":3,"ic":121,"inv":1,"hd":1,"ul":0})";
        // A missing id is written as null, while a missing name, ss or inv is left out.
        QTest::newRow("dout without id or name") << "dout"
                                                 << R"({"ic":30})"
                                                 << R"({"i":null,"ic":30})";
        // No icon has code 777, so the reader falls back to the unknown icon, whose id 202 is
        // written. The received code is lost in a rewrite.
        QTest::newRow("dout unknown icon") << "dout"
                                           << R"({"i":0,"ic":777})"
                                           << R"({"i":0,"ic":202})";
        QTest::newRow("din absent type is 0") << "din"
                                              << R"({"i":1,"n":"Door"})"
                                              << R"({"i":1,"n":"Door","t":0})";
        QTest::newRow("din full") << "din"
                                  << R"({"i":1,"n":"D","ic":86,"t":3,"o":2,"inv":0,"it":5})"
                                  << R"({"i":1,"n":"D","ic":86,"t":3,"o":2,"inv":0,"it":5})";
        // Unlike icon code 777 above, type 9 is written back as received, so a rewrite does not
        // change it.
        QTest::newRow("din unknown type kept") << "din"
                                               << R"({"i":1,"t":9})"
                                               << R"({"i":1,"t":9})";
        // thr is held as a real, so 30 returns as 30.0. The absent ac becomes 0 and is written.
        QTest::newRow("relay ac default, thr as real")
            << "relay"
            << R"({"ic":30,"n":"R","thr":30,"hys":1.5,"off_delay":4,"d":2,"inv":1})"
            << R"({"n":"R","thr":30.0,"hys":1.5,"ac":0,"inv":1,"d":2,"off_delay":4,"ic":30})";
        QTest::newRow("input null type") << "input"
                                         << R"({"n":"In","t":null,"ic":88})"
                                         << R"({"n":"In","ic":88,"t":0})";
    }
    void roundTrip() { test::compareFamilyRewrite(collectionFamilies); }

    void wrongKindFails_data() {
        test::addFamilyColumns(false);
        QTest::newRow("dout id as text") << "dout"
                                         << R"({"i":"1"})";
        QTest::newRow("dout name as number") << "dout"
                                             << R"({"i":1,"n":5})";
        // 1.5 is a JSON number but not a whole one; it is rejected rather than cut to 1.
        QTest::newRow("din real type") << "din"
                                       << R"({"t":1.5})";
        QTest::newRow("relay thr text") << "relay"
                                        << R"({"thr":"30"})";
        QTest::newRow("item not a map") << "douts"
                                        << R"({"t":"douts","items":[{"i":0},3]})";
        // true is not taken as 1. One bad item makes the whole collection fail, although the item
        // before it is well formed.
        QTest::newRow("bad item") << "douts"
                                  << R"({"t":"douts","items":[{"i":0},{"i":true}]})";
        QTest::newRow("revision as text") << "douts"
                                          << R"({"t":"douts","_c":"3","items":[]})";
    }
    void wrongKindFails() { test::expectFamilyFailure(collectionFamilies); }

    void malformedItemFailsOnlyItsDocument() {
        // Documents a and c are well formed, while item 1 of b has a list where its name should
        // be. The try sits inside the loop, so the throw for b does not stop c from being read.
        const Json docs = J(R"([{"t":"douts","mid":"a","_c":1,"items":[{"i":0,"n":"ok"}]},
                               {"t":"douts","mid":"b","_c":1,"items":[{"i":0},{"i":1,"n":[]}]},
                               {"t":"douts","mid":"c","_c":2,"items":[{"i":5}]}])");
        QStringList read;
        QStringList failed;
        for (const Json& d : docs) {
            try {
                read << Collection<DoutM1>::fromMap(d).mid.value_or(QString());
            } catch (const AppError& e) {
                failed << e.message();
            }
        }
        QCOMPARE(read, QStringList({"a", "c"}));
        QCOMPARE(failed.size(), 1);
        // The message starts with the path to the bad value: the zero-based item index, then the
        // key within that item.
        QVERIFY2(failed[0].startsWith(QLatin1String("items[1]: n")), qPrintable(failed[0]));
    }

    // An output or input id, or an input's bound output, outside 0..2^31-1 reads as absent:
    // the element is then not shown, and no "Output n" counts past the end of its number.
    void elementIdsWithinRange_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qlonglong>("read");  // -1: absent
        QTest::newRow("0") << "0" << 0LL;
        QTest::newRow("largest kept") << "2147483647" << 2147483647LL;
        QTest::newRow("2^31") << "2147483648" << -1LL;
        QTest::newRow("minus one") << "-1" << -1LL;
        QTest::newRow("largest 64-bit") << "9223372036854775807" << -1LL;
        QTest::newRow("smallest 64-bit") << "-9223372036854775808" << -1LL;
    }
    void elementIdsWithinRange() {
        QFETCH(QString, value);
        QFETCH(qlonglong, read);
        // -1 can stand for absent in the column because a negative id is itself read as absent.
        const std::optional<int64_t> expected = read < 0 ? std::nullopt : std::optional<int64_t>(read);
        QCOMPARE(DoutM1::fromMap(J(QStringLiteral(R"({"i":%1,"n":"x"})").arg(value))).id, expected);
        // arg() fills both %1 markers, so id and bound output are tested with the same value.
        const DinM1 in = DinM1::fromMap(J(QStringLiteral(R"({"i":%1,"o":%1,"n":"x"})").arg(value)));
        QCOMPARE(in.id, expected);
        QCOMPARE(in.boundOutputId, expected);
        // The name and the rest of the record read as they came.
        QCOMPARE(in.name, std::optional<QString>(QStringLiteral("x")));
    }

    void collectionBasics() {
        auto c = Collection<DoutM1>::fromMap(J(R"({"t":"douts","mid":"m","items":[{"i":4,"n":"x"}]})"));
        // One item but cnt() is 0: it does not count the items, and this document has no _c.
        QCOMPARE(c.cnt(), 0);
        QCOMPARE(c[0].id, 4);
        auto e = Collection<DinM1>::empty("m2", "dins");
        QCOMPARE(dumpJsonQ(e.toMap()), QStringLiteral(R"({"t":"dins","_v":null,"_c":null,"mid":"m2","items":[]})"));
        // of() finds a type by its t text. The result tests false for a text it does not know, so
        // test it before reading stateCounter.
        QCOMPARE(QString::fromLatin1(CollectionType::of("scheds")->stateCounter), QStringLiteral("v_s"));
        QCOMPARE(QString::fromLatin1(CollectionType::of("ifts")->stateCounter), QStringLiteral("v_i"));
        QVERIFY(!CollectionType::of("relays"));
        QCOMPARE(CollectionType::all().size(), 8);
    }

    void dinEqualityIgnoresId() {
        const auto a = DinM1::fromMap(J(R"({"i":1,"n":"x","t":2})"));
        const auto b = DinM1::fromMap(J(R"({"i":7,"n":"x","t":2})"));
        // The ids 1 and 7 differ, yet the records are equal. The hash must leave out the id too,
        // or equal records would land apart in a QHash.
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == DinM1::fromMap(J(R"({"i":1,"n":"x","t":1})"))));
    }

    void relayCopyKeepsIcon() {
        const auto r = RelayM::fromMap(J(R"({"n":"R","ic":31,"ac":2})"));
        const RelayM c = r.copyWith();
        QVERIFY(c == r);
        // fromInt hands out shared icon objects, so comparing addresses shows that the copy points
        // to the same one.
        QCOMPARE(c.icon, &CIcon::fromInt(31));
        QCOMPARE(c.autoControl()->name, "TEMP");
    }
};
HALVO_TEST(TestCollections)

#include "tst_collections.moc"
