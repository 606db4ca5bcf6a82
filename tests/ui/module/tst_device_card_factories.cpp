// The input, sensor and group-member cards: titles, value lines with the linked output,
// gestures (an input's long press opens its settings, group cards take none), and the
// boxes group members stand in.
#include "support/TestRegistry.h"
#include "ModuleFixture.h"
#include "ui/home/DeviceCard.h"

#include <QLabel>
#include <QTest>

using namespace halvo;
using namespace halvo::test::modulefx;

// Checks device cards at two levels: the Fields that inputFields() and sensorFields() compute, and
// the widgets that input(), sensor() and from_groupitem() build. Widgets are found by object name,
// which joins the kind, the ids and for a sensor the value index. Each slot ending in _data feeds
// its rows to the slot of the same name without the suffix.
class TestDeviceCardFactories : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest matches a streamed value to its column by exact type, so ids are wrapped in int64_t
    // and absent values are written as typed empty optionals.
    void inputValueLine_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<int64_t>("id");
        QTest::addColumn<std::optional<int64_t>>("o");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        // With no link given, the input's own id picks the output: id 1 finds output 1, "Pump".
        // The title counts from one, so id 1 reads "Input 2".
        QTest::newRow("own id names output") << std::optional<QString>() << int64_t(1) << std::optional<int64_t>()
                                             << QStringLiteral("Input 2") << QStringLiteral("On - Pump");
        // The link wins over the input's own id: o is 0, so output 0 is named, not output 2. That
        // output has no name and falls back to "Output 1".
        QTest::newRow("linked unnamed output") << std::optional<QString>(QStringLiteral("Door")) << int64_t(2)
                                               << std::optional<int64_t>(0) << QStringLiteral("Door")
                                               << QStringLiteral("On - Output 1");
        // A name that is present but empty counts as no name, so id 2 is titled "Input 3". Link 7
        // matches no output, which leaves the bare state without a dash.
        QTest::newRow("linked output missing") << std::optional<QString>(QString()) << int64_t(2)
                                               << std::optional<int64_t>(7) << QStringLiteral("Input 3")
                                               << QStringLiteral("On");
    }
    void inputValueLine() {
        QFETCH(std::optional<QString>, name);
        QFETCH(int64_t, id);
        QFETCH(std::optional<int64_t>, o);
        QFETCH(QString, title);
        QFETCH(QString, value);
        ModuleVM vm = gen1();
        vm.douts = shareList<ModuleDOut>({out(0), out(1, QStringLiteral("Pump"))});
        // The last argument to in() is state 1, which gives "On" in each row. Even with the third
        // argument true, an input gets no tap action.
        const DeviceCard::Fields f = DeviceCard::inputFields(vm, in(id, name, o, 1), true, {});
        QCOMPARE(f.title, title);
        QCOMPARE(f.value, value);
        QVERIFY(f.state);
        QVERIFY(f.statusDot);
        QVERIFY(!f.onTap);
    }

    void inputLongPressOpensSettings() {
        ModuleVM vm = gen1();
        vm.dins = shareList<ModuleDIn>({in(4)});
        QString opened;
        OutputCommands c;
        c.openInputSettings = [&](ModuleVM m, int64_t id) -> QCoro::Task<> {
            opened = m.mid + QStringLiteral("/") + QString::number(id);
            co_return;
        };
        // Neither pointer argument names a parent, so the unique_ptr is the card's sole owner.
        std::unique_ptr<DeviceCard> card(DeviceCard::input(vm, vm.inputs().first(), true, c, nullptr, nullptr));
        QCOMPARE(card->objectName(), QStringLiteral("in-m1-4"));
        card->show();
        QTest::keyClick(card.get(), Qt::Key_Return);  // a tap does nothing
        QCOMPARE(opened, QString());
        // The Menu key acts as the long press from the keyboard. The recorded text joins module
        // and input id, so "m1/4" proves that both reach the command.
        QTest::keyClick(card.get(), Qt::Key_Menu);
        QCOMPARE(opened, QStringLiteral("m1/4"));
        // Without gestures the long press is not offered.
        opened.clear();
        std::unique_ptr<DeviceCard> still(DeviceCard::input(vm, vm.inputs().first(), false, c, nullptr, nullptr));
        still->show();
        QTest::keyClick(still.get(), Qt::Key_Menu);
        QCOMPARE(opened, QString());
    }

    void sensorCard() {
        SensorValueVM v;
        v.sensorId = 5;
        v.valueIndex = 1;
        v.value = 21.5;
        v.type = SensorType_t::fromInt(2);
        const DeviceCard::Fields f = DeviceCard::sensorFields(v);
        // Title and value are compared with the type's and the value's own text functions, so a
        // change of wording there does not break this test.
        QCOMPARE(f.title, SensorType_t::toStringFa(2));
        QCOMPARE(f.value, v.to_string_for_ui());
        QVERIFY(f.state);
        QVERIFY(!f.enableGestures);
        std::unique_ptr<DeviceCard> card(DeviceCard::sensor(v, nullptr, nullptr));
        QCOMPARE(card->objectName(), QStringLiteral("sensor-5-1"));
    }

    void groupItemWidth_data() {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        // The window loses 16 for its margins and 8 for each gap between columns, and the rest is
        // shared equally. At 600 that is (600 - 16 - 8) / 2 = 288; at 1200 there are three gaps,
        // giving 1160 / 4 = 290.
        QTest::newRow("narrow: 2") << 600.0 << (600.0 - 16 - 8) / 2;
        QTest::newRow("900: 3") << 900.0 << (900.0 - 16 - 16) / 3;
        QTest::newRow("1200: 4") << 1200.0 << (1200.0 - 16 - 24) / 4;
    }
    void groupItemWidth() {
        QFETCH(double, window);
        QFETCH(double, width);
        QCOMPARE(DeviceCard::groupItemWidth(window), width);
    }

    void groupItemCards_data() {
        QTest::addColumn<GroupItemM>("member");
        QTest::addColumn<QString>("shows");  // "empty", a card's name or the unknown text
        QTest::newRow("output") << item(1, 0) << QStringLiteral("out-m1-0");
        QTest::newRow("hidden output") << item(1, 2) << QStringLiteral("empty");
        QTest::newRow("locked output still shown") << item(1, 3) << QStringLiteral("out-m1-3");
        QTest::newRow("missing input") << item(2, 9) << QStringLiteral("empty");
        QTest::newRow("input") << item(2, 0) << QStringLiteral("in-m1-0");
        // For kind 3 the second id is the index of the value within the sensor. Sensor 5 has two
        // values, so index 1 is the last one, and index 4 in the next row finds nothing.
        QTest::newRow("sensor value") << item(3, 5, 1) << QStringLiteral("sensor-5-1");
        QTest::newRow("missing value") << item(3, 5, 4) << QStringLiteral("empty");
        // The unknown text gives the id first and the kind second, the reverse of item()'s
        // arguments.
        QTest::newRow("kind 4 missing") << item(4, 6, 0) << QStringLiteral("Not Implemented 6 4");
        QTest::newRow("unknown kind") << item(7, 1) << QStringLiteral("Not Implemented 1 7");
    }
    void groupItemCards() {
        QFETCH(GroupItemM, member);
        QFETCH(QString, shows);
        ModuleVM vm = gen1();
        ModuleDOut locked = out(3);
        locked.ul = 1;
        // Output 2 has hd set to 1, which hides it, while output 3 has only ul set and must still
        // get its card.
        vm.douts = shareList<ModuleDOut>({out(0), out(1), out(2, {}, 0, 1), locked});
        vm.dins = shareList<ModuleDIn>({in(0)});
        vm.sensors_v1 = shareList<SensorVM1>({sensor(5, 2)});
        std::unique_ptr<QWidget> box(DeviceCard::from_groupitem(member, vm, 1000));
        if (shows == QLatin1String("empty")) {
            // A member with nothing to show still yields a box, but of zero size, so it takes up
            // no room.
            QCOMPARE(box->size(), QSize(0, 0));
            return;
        }
        // The computed width is cut to whole pixels, as the box itself must be.
        QCOMPARE(box->size(), QSize(int(DeviceCard::groupItemWidth(1000)), 86));
        // The label is looked for before the card. A row that expects a card but gets the unknown
        // text therefore fails here, on the text comparison.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("groupItemUnknown"))) {
            QCOMPARE(label->text(), shows);
            return;
        }
        auto* card = box->findChild<DeviceCard*>(shows);
        QVERIFY(card);
        QVERIFY(!card->fields().enableGestures);
    }
};
HALVO_TEST(TestDeviceCardFactories)

#include "tst_device_card_factories.moc"
