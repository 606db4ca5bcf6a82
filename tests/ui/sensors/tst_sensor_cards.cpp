// Sensor cards: value formatting, labels, the reservoir percentage of each tank shape, the
// renderer each sensor gets and what its card then shows, and the module block's sensor area.
#include "support/FakeClock.h"
#include "support/TestRegistry.h"
#include "ui/kit/CardParts.h"
#include "ui/sensors/ModuleSensorsArea.h"
#include "ui/sensors/SensorCardUtils.h"
#include "ui/sensors/SensorCards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <cmath>

using namespace halvo;
using halvo::test::FakeClock;

namespace {

// Builds one reading with any part left out. A type code that fromInt() does not know still gets a
// type object with that code and the name "X", while no code at all leaves the type unset, which
// is a different case for labels and units.
SensorValue value(std::optional<int> type, std::optional<double> v, std::optional<QString> name = {}) {
    SensorValue s;
    if (type) s.t = SensorType_t::fromInt(*type).value_or(SensorType_t{*type, "X"});
    s.v = v;
    s.name = std::move(name);
    return s;
}

// The name follows from the id, so sensor 9 is "Sensor 9". In this file p is 50 for the sensors
// expected to be virtual, and stateWord is the packed word behind the status chip.
SensorVM1 sensor(int64_t id, QList<SensorValue> values, std::optional<int64_t> p = {},
                 std::optional<int64_t> stateWord = {}) {
    SensorVM1 s;
    s.id = id;
    s.name = QStringLiteral("Sensor %1").arg(id);
    s.p = p;
    s.values = std::move(values);
    s.state = SensorState2::fromInt(stateWord);
    return s;
}

// Readings follow the position, not the code: {2, 3} gives 10.0 for type 2 and 20.0 for type 3.
// The size is read before the new value is appended, hence the + 1.
QList<SensorValue> valuesOfTypes(const QList<int>& codes) {
    QList<SensorValue> out;
    for (int c : codes) out << value(c, 10.0 * (out.size() + 1));
    return out;
}

// The reading is a distance, so it runs against the fill: at min the tank is full and at max it is
// empty.
ModuleSensorV0 reservoir(double reading, std::optional<double> min, std::optional<double> max,
                         std::optional<NivoType> shape) {
    ModuleSensorV0 s;
    s.value = reading;
    s.min = min;
    s.max = max;
    s.tankType = shape;
    return s;
}

// Searches the whole tree below root, not just direct children, and gives an empty list when no
// label has that name.
QStringList texts(const QWidget* root, const QString& objectName) {
    QStringList out;
    for (auto* l : root->findChildren<QLabel*>(objectName)) out << l->text();
    return out;
}

// What a sensor card paints in its body, by part.
enum class Part { valueText, valueLabel, metricLabel, metricValue };
// Values and metrics are separate lists in the body, and a part reads only one of them. Asking for
// metric texts on a card that shows plain values therefore gives an empty list, not an error.
QStringList shown(const DeviceCard3& card, Part part) {
    QStringList out;
    for (const SensorBody::Value& v : card.body().values) {
        if (part == Part::valueText) out << v.text;
        if (part == Part::valueLabel) out << v.label;
    }
    for (const SensorBody::Metric& m : card.body().metrics) {
        if (part == Part::metricLabel) out << m.label;
        if (part == Part::metricValue) out << m.text;
    }
    return out;
}

// Counts the clicks that reach it from the cards it holds (a module block opens its module).
class ClickHost final : public QWidget {
public:
    int clicks = 0;

protected:
    // Accepting the press makes this widget the one that gets the release. QWidget ignores presses
    // by default, which would hand both on to the parent.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // Counts like a button does: left button only, and only when the release falls inside the
    // widget.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) ++clicks;
    }
};

// Whether the card's own edge, between header and body, is drawn in the ring's colour.
bool ringShown(DeviceCard3& card) {
    // grab() renders the card into an image, so the check looks at the pixels actually drawn and
    // not at a focus flag.
    const QImage img = card.grab().toImage();
    const QColor ring = Theme::colors().primary;
    // Scans a few columns near the left edge at mid-height, because the exact column of the line
    // may vary.
    for (int x = 3; x <= 6; ++x) {
        const QColor c = img.pixelColor(x, img.height() / 2);
        // The three channel differences are summed to allow for smoothed edges: 19 off in each
        // channel makes 57 and matches, 20 in each makes 60 and does not.
        if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue()) < 60)
            return true;
    }
    return false;
}

}  // namespace

// QTest keeps table cells as QVariant, so these column types must be registered before addColumn()
// and QFETCH can use them. The macro specialises a template and has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<NivoType>)

class TestSensorCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The type code decides the unit and the number of decimals. Readings are formatted as they
    // come, so a level of 130 stays "130.0%" here; limiting it is left to the gauge.
    void formatValue_data() {
        QTest::addColumn<int>("type");  // -1: no type
        QTest::addColumn<std::optional<double>>("v");
        QTest::addColumn<QString>("text");
        // 21.24 and 21.26 lie on either side of the halfway point, so neither row depends on how a
        // tie is rounded.
        QTest::newRow("temperature rounds to one decimal") << 2 << std::optional(21.24) << "21.2°";
        QTest::newRow("temperature rounds up") << 2 << std::optional(21.26) << "21.3°";
        QTest::newRow("humidity") << 3 << std::optional(55.0) << "55.0%";
        QTest::newRow("combined") << 1 << std::optional(22.5) << "22.5°C/%";
        QTest::newRow("raw level two decimals in metres") << 4 << std::optional(1.5) << "1.50m";
        QTest::newRow("percent level") << 5 << std::optional(130.0) << "130.0%";
        // A locale-aware number format could put a separator after the 1, which this row rules
        // out.
        QTest::newRow("litres without grouping") << 6 << std::optional(1234.5) << "1234.5L";
        QTest::newRow("power has no unit") << 7 << std::optional(40.0) << "40.0";
        QTest::newRow("test") << 50 << std::optional(3.0) << "3.0test";
        QTest::newRow("absent reading is zero") << 3 << std::optional<double>() << "0.0%";
        QTest::newRow("no type no unit") << -1 << std::optional(12.0) << "12.0";
        QTest::newRow("negative") << 2 << std::optional(-4.0) << "-4.0°";
    }
    void formatValue() {
        QFETCH(int, type);
        QFETCH(std::optional<double>, v);
        QFETCH(QString, text);
        // A negative type in the table becomes a missing type here, which is how the "no type" row
        // reaches the formatter.
        QCOMPARE(DeviceCard3::_formatSensorValue(1, value(type < 0 ? std::nullopt : std::optional(type), v)), text);
    }

    // For the linear shapes the percentage is (max - reading) / (max - min) * 100. With limits 20
    // and 120 a reading of 70 gives 50 / 100, so 50%, and 45 gives 75%. Readings of 10 and 150
    // would give 110 and -30, which are cut to 100 and 0.
    void nivoPercent_data() {
        QTest::addColumn<double>("reading");
        QTest::addColumn<std::optional<double>>("min");
        QTest::addColumn<std::optional<double>>("max");
        QTest::addColumn<std::optional<NivoType>>("shape");
        QTest::addColumn<std::optional<double>>("percent");
        // Table cells must have exactly the column's type, so plain numbers are wrapped as
        // optional doubles before they are streamed in.
        const auto some = [](double d) { return std::optional<double>(d); };
        const std::optional<double> none;
        QTest::newRow("cubic half") << 70.0 << some(20) << some(120) << std::optional(NivoType::CUBIC) << some(50);
        QTest::newRow("cubic above full clamps")
            << 10.0 << some(20) << some(120) << std::optional(NivoType::CUBIC) << some(100);
        QTest::newRow("cubic below empty clamps")
            << 150.0 << some(20) << some(120) << std::optional(NivoType::CUBIC) << some(0);
        QTest::newRow("vertical cylinder")
            << 45.0 << some(20) << some(120) << std::optional(NivoType::CYL_VER) << some(75);
        QTest::newRow("shape NA is linear") << 70.0 << some(20) << some(120) << std::optional(NivoType::NA) << some(50);
        // acos(0) = pi/2: pi * 0.5 / 3.1415 * 100, a little over 50.
        QTest::newRow("horizontal cylinder half")
            << 70.0 << some(20) << some(120) << std::optional(NivoType::CYL_HOR) << some(50.0014632);
        // The expected value lies slightly above 100, and the tolerance below is tight enough to
        // tell the two apart, so the horizontal shape is not cut at exactly 100.
        QTest::newRow("horizontal cylinder full")
            << 20.0 << some(20) << some(120) << std::optional(NivoType::CYL_HOR) << some(100.0029264);
        QTest::newRow("horizontal cylinder empty")
            << 120.0 << some(20) << some(120) << std::optional(NivoType::CYL_HOR) << some(0);
        // Equal limits leave a range of zero to divide by. The answer is no percentage at all, the
        // same as for a missing limit or shape.
        QTest::newRow("min equals max") << 50.0 << some(50) << some(50) << std::optional(NivoType::CUBIC) << none;
        QTest::newRow("no min") << 50.0 << none << some(120) << std::optional(NivoType::CUBIC) << none;
        QTest::newRow("no max") << 50.0 << some(20) << none << std::optional(NivoType::CUBIC) << none;
        QTest::newRow("no shape") << 50.0 << some(20) << some(120) << std::optional<NivoType>() << none;
    }
    void nivoPercent() {
        QFETCH(double, reading);
        QFETCH(std::optional<double>, min);
        QFETCH(std::optional<double>, max);
        QFETCH(std::optional<NivoType>, shape);
        QFETCH(std::optional<double>, percent);
        const std::optional<double> got = getNivosorPercent(reservoir(reading, min, max, shape));
        // Presence is compared first and a mismatch ends the test here, so the next line can read
        // *got without checking it again.
        QCOMPARE(got.has_value(), percent.has_value());
        // The tolerance is absolute, since doubles from acos() are not expected to match digit for
        // digit. At 1e-4 it still separates 50.0014632 from a plain 50.
        if (percent) QVERIFY2(std::abs(*got - *percent) < 1e-4, qPrintable(QString::number(*got, 'f', 7)));
    }

    void nivoPercentNaNPassesThrough() {
        // NaN is a present value here, not a missing one, so has_value() alone does not tell a
        // caller that the percentage can be shown.
        const auto got = getNivosorPercent(reservoir(std::nan(""), 20, 120, NivoType::CUBIC));
        QVERIFY(got && std::isnan(*got));
        // The card shows only the distance then.
        LegacySensorCard card(reservoir(std::nan(""), 20, 120, NivoType::CUBIC));
        // One metric instead of two: the card has to test for NaN itself before adding the
        // percentage.
        QCOMPARE(card.metrics().size(), 1);
    }

    // The inputs are the printed forms of enum values: a braced form with a number and a name, or
    // a dotted one. What comes out is the name part made readable.
    void humanize_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");  // empty: none
        // Only the underscore turns into a space. The capital inside "WaterLevel" is kept, so the
        // name is not split there.
        QTest::newRow("type form") << "{v:7, n:WaterLevel_power}"
                                   << "WaterLevel power";
        QTest::newRow("plain name") << "{v:2, n:Temperature}"
                                    << "Temperature";
        QTest::newRow("NA") << "{v:0, n:NA}"
                            << "NA";
        // Percent, raw and liter have fixed wordings of their own. Under the general rule this one
        // would read "WaterLevel percent".
        QTest::newRow("percent is water level") << "{v:5, n:WaterLevel_percent}"
                                                << "Water level";
        QTest::newRow("raw is distance") << "{v:4, n:WaterLevel_raw}"
                                         << "Distance";
        QTest::newRow("liter") << "{v:6, n:WaterLevel_liter}"
                               << "Liters";
        // Both the part before the dot and the "Sensor_Type_" prefix are dropped, then the first
        // letter of the rest is made a capital.
        QTest::newRow("dotted with prefix") << "SensorType_t.Sensor_Type_soil_moisture"
                                            << "Soil moisture";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only separators") << "Sensor____"
                                         << "";
    }
    void humanize() {
        QFETCH(QString, text);
        QFETCH(QString, label);
        // A missing label is compared as empty text, which works because QString treats null and
        // empty as equal.
        QCOMPARE(SensorCardUtils::_humanizeEnumName(text).value_or(QString()), label);
    }

    // The table covers the order of sources: the sensor's own name first, then the type's label,
    // which depends on the reading direction, and "Unknown" when there is no type.
    void typeLabel_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("label");
        QTest::newRow("own name wins") << 5 << "Tank" << false << "Tank";
        QTest::newRow("water level") << 5 << "" << false << "Water level";
        QTest::newRow("distance") << 4 << "" << false << "Distance";
        QTest::newRow("liters") << 6 << "" << false << "Liters";
        QTest::newRow("power humanized") << 7 << "" << false << "WaterLevel power";
        QTest::newRow("test humanized") << 50 << "" << false << "Test";
        // The expected text comes from toStringFa() itself, so this row checks which source is
        // chosen and not its wording.
        QTest::newRow("rtl takes the type's own label") << 4 << "" << true << SensorType_t::toStringFa(4);
        QTest::newRow("no type") << -1 << "" << false << "Unknown";
    }
    void typeLabel() {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, rtl);
        QFETCH(QString, label);
        // An empty cell stands for a sensor without a name, so it is passed as missing and not as
        // an empty name.
        const SensorValue v = value(type < 0 ? std::nullopt : std::optional(type), 1.0,
                                    name.isEmpty() ? std::nullopt : std::optional(name));
        QCOMPARE(SensorCardUtils::typeLabel(v, rtl), label);
    }

    // The rows fix an order of precedence: p of 50 wins over everything, even with no values, then
    // a percent level (5), then humidity or the combined type, and generic for the rest. Changing
    // the order in which renderers are tried would break the mixed rows.
    void rendererChoice_data() {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("p");  // -1: none
        QTest::addColumn<QString>("kind");
        QTest::newRow("temperature and humidity") << QList<int>{2, 3} << -1 << "tempHumidity";
        // Temperature needs humidity beside it to get the tiles. Humidity alone is enough, as
        // tempHumidityTiles() shows.
        QTest::newRow("temperature alone is generic") << QList<int>{2} << -1 << "generic";
        QTest::newRow("combined value") << QList<int>{1} << -1 << "tempHumidity";
        QTest::newRow("water level before humidity") << QList<int>{5, 3} << -1 << "waterLevel";
        QTest::newRow("virtual before water level") << QList<int>{5} << 50 << "virtual";
        QTest::newRow("virtual without values") << QList<int>{} << 50 << "virtual";
        QTest::newRow("no values") << QList<int>{} << -1 << "generic";
        // Types 4 and 6 are levels too, but only type 5 selects the water-level renderer, and a p
        // other than 50 changes nothing.
        QTest::newRow("raw and litres") << QList<int>{4, 6} << 3 << "generic";
    }
    void rendererChoice() {
        QFETCH(QList<int>, types);
        QFETCH(int, p);
        QFETCH(QString, kind);
        const SensorVM1 s = sensor(1, valuesOfTypes(types), p < 0 ? std::nullopt : std::optional<int64_t>(p));
        QCOMPARE(QString::fromLatin1(SensorRendererRegistry::getRenderer(s).kind()), kind);
        DeviceCard3 card(ModuleVM{}, s);
        // The card is asked as well as the registry, so it cannot make a choice of its own that
        // differs.
        QCOMPARE(QString::fromLatin1(card.renderer().kind()), kind);
    }

    // The generic body shows the first value and, with more than two, the third.
    void genericShowsFirstAndThird_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("one") << 1 << QStringList{"1.0"};
        QTest::newRow("two") << 2 << QStringList{"1.0"};
        QTest::newRow("three") << 3 << QStringList{"1.0", "3.0"};
        QTest::newRow("four") << 4 << QStringList{"1.0", "3.0"};
    }
    void genericShowsFirstAndThird() {
        QFETCH(int, count);
        QFETCH(QStringList, shown);
        QList<SensorValue> vs;
        // Each reading equals its position and type 7 has no unit, so "3.0" in the result can only
        // be the third value.
        for (int i = 1; i <= count; ++i) vs << value(7, double(i));
        DeviceCard3 card(ModuleVM{}, sensor(1, vs));
        // The fetched column is also called shown and hides the helper function, so the leading ::
        // is needed to reach it.
        QCOMPARE(::shown(card, Part::valueText), shown);
        QCOMPARE(card.body().noData(), count == 0);
    }

    void tempHumidityTiles() {
        // Humidity is given first but its tile comes second: the tiles have a fixed order,
        // whatever the order of the readings.
        DeviceCard3 both(ModuleVM{}, sensor(1, {value(3, 41.0), value(2, 22.55)}));
        QCOMPARE(shown(both, Part::metricLabel), (QStringList{"Temperature", "Humidity"}));
        QCOMPARE(shown(both, Part::metricValue), (QStringList{"22.6°", "41.0%"}));
        // The temperature tile keeps its place and shows a dash when there is no reading, so the
        // humidity tile does not move.
        DeviceCard3 humidityOnly(ModuleVM{}, sensor(1, {value(3, 41.0)}));
        QCOMPARE(shown(humidityOnly, Part::metricValue), (QStringList{"—", "41.0%"}));
        // A combined reading is one number for both, so it gets a single tile instead of two.
        DeviceCard3 combined(ModuleVM{}, sensor(1, {value(1, 23.0)}));
        QCOMPARE(shown(combined, Part::metricLabel), QStringList{"Temperature & Humidity"});
        QCOMPARE(shown(combined, Part::metricValue), QStringList{"23.0°C/%"});
    }

    // The same reading appears twice with different rules: the text keeps 130.0% as reported,
    // while the gauge label stops at 100%.
    void waterLevelOverFull() {
        DeviceCard3 card(ModuleVM{}, sensor(1, {value(5, 130.0)}));
        QCOMPARE(shown(card, Part::valueText), QStringList{"130.0%"});
        QCOMPARE(card.body().kind, SensorBody::Kind::gauge);
        QCOMPARE(WaterLevelGauge::labelOf(card.body().gaugePercent), QStringLiteral("100%"));
    }

    // The fraction sets how full the gauge is drawn and stays between 0 and 1, while the label is
    // rounded to a whole percent: 66.5 gives 0.665 and "67%".
    void gauge_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("label");
        QTest::newRow("over full") << 150.0 << 1.0 << "100%";
        QTest::newRow("below empty") << -10.0 << 0.0 << "0%";
        QTest::newRow("rounds down") << 33.4 << 0.334 << "33%";
        QTest::newRow("rounds up") << 66.5 << 0.665 << "67%";
        // NaN compares false with everything, so an ordinary range check can let it through. The
        // gauge has to turn it into empty.
        QTest::newRow("not a number") << std::nan("") << 0.0 << "0%";
    }
    void gauge() {
        QFETCH(double, percent);
        QFETCH(double, fraction);
        QFETCH(QString, label);
        WaterLevelGauge g(percent);
        // qFuzzyCompare() is relative and does not work when one side is 0. Adding 1 to both sides
        // keeps the rows with fraction 0 meaningful.
        QVERIFY(qFuzzyCompare(1 + g.fraction(), 1 + fraction));
        QCOMPARE(g.label(), label);
        // The size is fixed and does not depend on the percentage.
        QCOMPARE(g.size(), QSize(64, 140));
    }

    void statusChip_data() {
        // The cell is an optional double because that is the type registered above. The words are
        // small whole numbers, so the conversion back to an integer loses nothing.
        QTest::addColumn<std::optional<double>>("word");  // the packed state word; none: no state
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("no state") << std::optional<double>() << false << "Unknown";
        // An OK status has an empty chip text, so isOk() and the text are checked separately.
        QTest::newRow("ok") << std::optional<double>(1) << true << "";
        // Remote quality (bits 7-9) at its lowest level: still OK, with a warning text.
        QTest::newRow("ok with weak remote link") << std::optional<double>(1 | (1 << 7)) << true << "Remote Err";
        QTest::newRow("error") << std::optional<double>(2) << false << "Error";
        QTest::newRow("disconnected") << std::optional<double>(3) << false << "Disconnected";
        // A state word of 0 is present, yet it reads the same as no state at all: "Unknown" and
        // not OK.
        QTest::newRow("status NA") << std::optional<double>(0) << false << "Unknown";
    }
    void statusChip() {
        QFETCH(std::optional<double>, word);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        const auto w = word ? std::optional<int64_t>(int64_t(*word)) : std::nullopt;
        DeviceCard3 card(ModuleVM{}, sensor(1, {value(7, 1.0)}, {}, w));
        QCOMPARE(card.statusChip()->isOk(), ok);
        QCOMPARE(card.statusChip()->text(), text);
    }

    // Editors open from the header button and a held press, only for virtual and
    // water-level cards, and only where a screen can open them.
    void editors_data() {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("page");  // -1: none
        // The value is an ordinary temperature, so it is p alone that brings the virtual editor.
        QTest::newRow("virtual") << QList<int>{2} << 50 << int(SensorPage::VirtualSensorSettings);
        QTest::newRow("water level") << QList<int>{5} << -1 << int(SensorPage::NivoSettings);
        QTest::newRow("temperature") << QList<int>{2, 3} << -1 << -1;
        // A raw level is not enough for the level editor. It follows the renderer, and type 4 gets
        // the generic one.
        QTest::newRow("generic") << QList<int>{4} << -1 << -1;
    }
    void editors() {
        QFETCH(QList<int>, types);
        QFETCH(int, p);
        QFETCH(int, page);
        ModuleVM m;
        m.mid = QStringLiteral("M7");
        QList<std::tuple<int, QString, int64_t>> opened;
        // The callback stands in for the screen that opens editors and notes the page, module and
        // sensor id it is given. It captures the list by reference, so the list must outlive the
        // card.
        SensorCardContext ctx{[&](SensorPage pg, const ModuleVM& mod, int64_t id) {
            opened.append({int(pg), mod.mid, id});
        }};
        const SensorVM1 s = sensor(9, valuesOfTypes(types), p < 0 ? std::nullopt : std::optional<int64_t>(p));
        DeviceCard3 card(m, s, ctx);
        QCOMPARE(card.headerActionCount(), page < 0 ? 0 : 1);
        QCOMPARE(card.hasLongPress(), page >= 0);
        // Cards without an editor have no button to look for, so the rest applies only to the
        // others.
        if (page < 0) return;
        auto* button = card.findChild<QAbstractButton*>(QStringLiteral("sensorSettings-9"));
        QVERIFY(button);
        // Both ways in are used one after the other, so the list must end up with two equal
        // entries. The button's object name ends in the sensor id.
        button->click();
        card.longPress();
        const std::tuple<int, QString, int64_t> expected{page, QStringLiteral("M7"), 9};
        QCOMPARE(opened, (QList<std::tuple<int, QString, int64_t>>{expected, expected}));
        // Without an editor to open the card offers none.
        DeviceCard3 bare(m, s);
        QCOMPARE(bare.headerActionCount(), 0);
        QVERIFY(!bare.hasLongPress());
    }

    // A held press opens the editor once the delay has passed on the card's clock; a
    // release before that cancels it, and a right-button press never starts it.
    void heldPress_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("heldMs");  // then released
        QTest::addColumn<bool>("opens");
        // The boundary is inclusive: held for exactly the delay opens the editor, and one
        // millisecond less does not.
        QTest::newRow("held to the delay") << int(Qt::LeftButton) << int(kLongPressDelay.count()) << true;
        QTest::newRow("short click") << int(Qt::LeftButton) << 80 << false;
        QTest::newRow("released a moment early") << int(Qt::LeftButton) << int(kLongPressDelay.count()) - 1 << false;
        QTest::newRow("right button") << int(Qt::RightButton) << 2000 << false;
    }
    void heldPress() {
        QFETCH(int, button);
        QFETCH(int, heldMs);
        QFETCH(bool, opens);
        // Declared before the card, so it is destroyed after it. The card holds a pointer to this
        // clock.
        FakeClock clock;
        int opened = 0;
        SensorCardContext ctx{[&](SensorPage, const ModuleVM&, int64_t) { ++opened; }, &clock};
        // The 50 makes this a virtual sensor, which has an editor; without one, a held press would
        // have nothing to open.
        DeviceCard3 card(ModuleVM{}, sensor(9, valuesOfTypes({2}), 50), ctx);
        card.resize(300, 200);
        card.show();
        // A point in the body of the 300 by 200 card, away from the header button, so the press
        // reaches the card itself.
        const QPoint at(150, 150);
        QTest::mousePress(&card, Qt::MouseButton(button), {}, at);
        // Time moves only here, between press and release, so the editor opens while the button is
        // still down and no real waiting is involved.
        clock.advance(std::chrono::milliseconds(heldMs));
        QTest::mouseRelease(&card, Qt::MouseButton(button), {}, at);
        QCOMPARE(opened, opens ? 1 : 0);
        // Nothing left running fires later.
        clock.advance(std::chrono::seconds(5));
        QCOMPARE(opened, opens ? 1 : 0);
        // Checked after both outcomes: a timer must be gone whether it fired or was cancelled by
        // the release.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    // A card paints its texts itself: its header still mirrors for the reading direction
    // (name at the start, status chip at the end, the editor button between them), a long
    // name is cut to its place and shown whole as a tool tip, Tab stops on the card and then
    // on its editor button, which presses on Enter, and screen readers get the name, the
    // status and the values.
    void paintedCard_data() {
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("name");
        QTest::newRow("left to right") << false << "Roof tank";
        QTest::newRow("right to left") << true << "Roof tank";
        // Eighty wide letters cannot fit in a card 360 wide, so the name has to be cut.
        QTest::newRow("long name, left to right") << false << QString(80, u'W');
        QTest::newRow("long name, right to left") << true << QString(80, u'W');
    }
    void paintedCard() {
        QFETCH(bool, rtl);
        QFETCH(QString, name);
        int opened = 0;
        SensorCardContext ctx{[&](SensorPage, const ModuleVM&, int64_t) { ++opened; }};
        // The percent level makes this a water-level card, which brings the editor button. State
        // word 2 gives the chip a text, so all three parts of the header are in play.
        SensorVM1 s = sensor(9, {value(5, 64.0), value(4, 1.2), value(6, 820.0)}, {}, 2);
        s.name = name;
        QWidget window;
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // Created before the card, so it comes first in the Tab order and gives the keyboard steps
        // below a place to start from.
        auto* before = new QLineEdit(&window);
        auto* card = new DeviceCard3(ModuleVM{}, s, ctx, &window);
        before->setGeometry(0, 0, 100, 30);
        card->setGeometry(0, 40, 360, card->sizeHint().height());
        window.resize(400, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* button = card->findChild<QAbstractButton*>(QStringLiteral("sensorSettings-9"));
        QVERIFY(button);
        // The header and body are painted: the chip and the button are the only widgets.
        QCOMPARE(card->findChildren<QWidget*>().size(), 2);
        const QRect nameAt = card->nameRect();
        const QRect chipAt = card->statusChip()->geometry();
        // Being inside the card and not overlapping are checked apart from the order, because a
        // long name could be in the right order and still run over its neighbours.
        QVERIFY(card->rect().contains(nameAt) && card->rect().contains(chipAt) &&
                card->rect().contains(button->geometry()));
        QVERIFY(!nameAt.intersects(chipAt) && !nameAt.intersects(button->geometry()));
        if (rtl) QVERIFY(chipAt.right() < button->geometry().left() && button->geometry().right() < nameAt.left());
        else QVERIFY(nameAt.right() < button->geometry().left() && button->geometry().right() < chipAt.left());

        // The help event is sent straight to the card, so the test does not depend on the pointer
        // resting there. The tip is expected to be the full name in all rows, also for the short
        // name that is not cut.
        QHelpEvent tip(QEvent::ToolTip, nameAt.center(), card->mapToGlobal(nameAt.center()));
        QApplication::sendEvent(card, &tip);
        QTRY_COMPARE(QToolTip::text(), name);
        // The tool tip is shared by the whole application, so it is taken down before the next
        // steps and rows.
        QToolTip::hideText();

        // Focus starts in the line edit and moves only by Tab from here on, which proves the order
        // card, then button.
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card);
        QTest::keyClick(card, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(opened, 1);

        QCOMPARE(card->accessibleName(), name);
        // The order is status, gauge, then the values shown. The distance of 1.2 is left out,
        // since the body shows only the first and third readings.
        QCOMPARE(card->accessibleDescription(), QStringLiteral("Error, 64%, Water level 64.0%, Liters 820.0L"));
    }

    // The card is as tall as what it shows, whatever its width: each row of values adds
    // one row's height, and the empty state has a place of its own.
    void cardHeight() {
        // Builds a card without a parent, reads its preferred height and destroys it again, so
        // nothing is shown on screen.
        const auto height = [](QList<SensorValue> vs) {
            return DeviceCard3(ModuleVM{}, sensor(1, vs)).sizeHint().height();
        };
        const int one = height({value(7, 1.0)});
        // Three readings make two rows and not three, because the generic body leaves out the
        // second one.
        const int two = height({value(7, 1.0), value(7, 2.0), value(7, 3.0)});
        const int none = height({});
        QVERIFY(two > one && none > 0);
        DeviceCard3 wide(ModuleVM{}, sensor(1, {value(7, 1.0)}));
        // The layout must not ask for a height per width, so the minimum height is expected to
        // equal the preferred one.
        QVERIFY(!wide.hasHeightForWidth());
        QVERIFY(wide.minimumSizeHint().width() < 360);
        QCOMPARE(wide.minimumSizeHint().height(), one);
        // A row is the same height in a card of two rows.
        DeviceCard3 virtualTwo(ModuleVM{}, sensor(1, {value(7, 1.0), value(7, 2.0)}, 50));
        // A virtual card shows both of its two readings, while the generic card above needed three
        // to get two rows. Equal heights therefore mean equal rows across renderers.
        QCOMPARE(virtualTwo.sizeHint().height(), two);
    }

    void legacyCard_data() {
        QTest::addColumn<double>("reading");
        QTest::addColumn<std::optional<double>>("min");
        QTest::addColumn<std::optional<NivoType>>("shape");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("half") << 70.0 << std::optional<double>(20) << std::optional(NivoType::CUBIC)
                              << QStringList{"70.0 cm", "50%"};
        // The two numbers follow different rules: the distance is printed as measured, even beyond
        // max, and the percentage is cut at 0.
        QTest::newRow("beyond empty") << 123.44 << std::optional<double>(20) << std::optional(NivoType::CUBIC)
                                      << QStringList{"123.4 cm", "0%"};
        QTest::newRow("no min") << 70.0 << std::optional<double>() << std::optional(NivoType::CUBIC)
                                << QStringList{"70.0 cm"};
        // The upper limit is fixed at 120 in the test body, so a min of 120 makes the range zero
        // and the percentage is left out.
        QTest::newRow("equal limits") << 70.0 << std::optional<double>(120) << std::optional(NivoType::CUBIC)
                                      << QStringList{"70.0 cm"};
        QTest::newRow("unknown shape") << 70.0 << std::optional<double>(20) << std::optional<NivoType>()
                                       << QStringList{"70.0 cm"};
        // The calculated value is about 50.0015, which must not show in the rounded text.
        QTest::newRow("horizontal rounds")
            << 70.0 << std::optional<double>(20) << std::optional(NivoType::CYL_HOR) << QStringList{"70.0 cm", "50%"};
    }
    void legacyCard() {
        QFETCH(double, reading);
        QFETCH(std::optional<double>, min);
        QFETCH(std::optional<NivoType>, shape);
        QFETCH(QStringList, values);
        LegacySensorCard card(reservoir(reading, min, 120, shape));
        QStringList got;
        for (const auto& m : card.metrics()) got << m.second;
        QCOMPARE(got, values);
        // The distance comes first in all rows, since it needs only the reading. The earlier
        // comparison guarantees that the list is not empty.
        QCOMPARE(card.metrics().first().first, QStringLiteral("Distance"));
        // Compares the labels on screen with the card's own list, so a metric that is calculated
        // but not displayed is caught.
        QCOMPARE(texts(&card, QStringLiteral("legacyMetricValue")), values);
    }

    // The keyboard reaches every card: it is a Tab stop with the kit's ring while it has
    // the keys, Enter and Space do what a click does (the block around answers), and the
    // menu key and Shift+F10 do what a held press does (the editor, where the card has one).
    void keyboard_data() {
        QTest::addColumn<int>("p");  // -1: a temperature card, no editor
        QTest::newRow("virtual sensor") << 50;
        QTest::newRow("temperature") << -1;
    }
    void keyboard() {
        QFETCH(int, p);
        int opened = 0;
        SensorCardContext ctx{[&](SensorPage, const ModuleVM&, int64_t) { ++opened; }};
        // The host stands on the stack and owns the card created next, so the card is deleted with
        // it.
        ClickHost host;
        auto* card = new DeviceCard3(ModuleVM{}, sensor(9, valuesOfTypes({2}), p < 0 ? std::nullopt
                                                                                     : std::optional<int64_t>(p)),
                                     ctx, &host);
        card->setGeometry(0, 0, 360, card->sizeHint().height());
        host.resize(380, card->height() + 20);
        host.show();
        host.activateWindow();
        // Keyboard focus is only given in an active window, so the focus checks wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QVERIFY(card->focusPolicy() & Qt::TabFocus);
        // Activating the window may already have focused the card. Clearing it gives a known state
        // without the ring to compare with.
        card->clearFocus();
        QVERIFY(!ringShown(*card));
        card->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(card->hasFocus());
        QVERIFY(ringShown(*card));

        // Three keys must reach the host as three clicks. The keypad's Enter is a key code of its
        // own, so it is tried separately.
        QTest::keyClick(card, Qt::Key_Return);
        QTest::keyClick(card, Qt::Key_Space);
        QTest::keyClick(card, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(host.clicks, 3);
        QCOMPARE(opened, 0);  // a click opens no editor

        QTest::keyClick(card, Qt::Key_Menu);
        QTest::keyClick(card, Qt::Key_F10, Qt::ShiftModifier);
        // Two openings for the virtual sensor, one per key, and none for the temperature card,
        // which has no editor.
        QCOMPARE(opened, p < 0 ? 0 : 2);
        // The menu keys must not count as clicks as well, or the module would open along with the
        // editor.
        QCOMPARE(host.clicks, 3);
    }

    // While the module cannot be reached a card's values are its last report: they are
    // drawn faint and said with "(not current)"; back on the link the card is as before.
    // The area marks its cards, also those it makes afresh, and the legacy card alike.
    void notCurrent() {
        const SensorVM1 s = sensor(9, {value(2, 21.5)});
        DeviceCard3 card(ModuleVM{}, s);
        card.resize(360, card.sizeHint().height());
        // Text and picture are taken before anything is marked, so the later comparisons show that
        // the card returns exactly to this state.
        const QString said = card.accessibleDescription();
        const QImage current = card.grab().toImage();
        QVERIFY(card.isCurrent());
        card.setCurrent(false);
        QVERIFY(!card.isCurrent());
        QCOMPARE(card.accessibleDescription(), said + QStringLiteral(" (not current)"));
        QCOMPARE(card.toolTip(), QStringLiteral("not current"));
        QVERIFY(card.grab().toImage() != current);
        // Where the block around is dimmed already, the card only says so.
        card.setCurrent(false, false);
        QCOMPARE(card.grab().toImage(), current);
        QCOMPARE(card.accessibleDescription(), said + QStringLiteral(" (not current)"));
        card.setCurrent(true);
        QCOMPARE(card.accessibleDescription(), said);
        QVERIFY(card.toolTip().isEmpty());
        QCOMPARE(card.grab().toImage(), current);

        ModuleVM m;
        m.mid = QStringLiteral("M1");
        m.sensors_v1 = shareList<SensorVM1>({s});
        m.sensors_v0 = shareList<ModuleSensorV0>({reservoir(70, 20, 120, NivoType::CUBIC)});
        ModuleSensorsArea area(m, {});
        // Finds marked cards by the suffix of their accessible description, which works for both
        // kinds of card without knowing their types.
        const auto marked = [&area] {
            QStringList out;
            for (QWidget* c : area.cards())
                if (c->accessibleDescription().endsWith(QStringLiteral(" (not current)"))) out << c->objectName();
            return out;
        };
        QVERIFY(marked().isEmpty());
        area.setCurrent(false);
        QCOMPARE(marked(), (QStringList{"sensorCard-9", "legacySensorCard-1"}));
        auto* legacyValue = area.findChild<TintLabel*>(QStringLiteral("legacyMetricValue"));
        // For the legacy card, faint is checked through the colour's alpha, as its values are
        // labels and not painted text.
        QVERIFY(legacyValue->color().alphaF() < 0.5);
        ModuleVM changed = m;
        // A new reading arrives while the module is still out of reach. It must not clear the
        // mark, because only setCurrent(true) does that.
        changed.sensors_v1 = shareList<SensorVM1>({sensor(9, {value(2, 22.0)})});
        area.setModule(changed);
        QCOMPARE(marked(), (QStringList{"sensorCard-9", "legacySensorCard-1"}));
        area.setCurrent(true);
        QVERIFY(marked().isEmpty());
        // The label is looked up again instead of using the earlier pointer, since setModule() ran
        // in between and might have replaced it.
        QCOMPARE(area.findChild<TintLabel*>(QStringLiteral("legacyMetricValue"))->color().alphaF(), 1.0);
    }

    // The block's area: generation-1 cards in the module's order, then legacy cards; two to
    // a row from 860; the same cards kept while the sensors did not change.
    void area() {
        ModuleVM m;
        m.mid = QStringLiteral("M1");
        // Id 4 stands before id 2 on purpose, so cards sorted by id would fail the check on names.
        m.sensors_v1 = shareList<SensorVM1>({sensor(4, {value(2, 20.0), value(3, 50.0)}), sensor(2, {value(7, 1.0)})});
        m.sensors_v0 = shareList<ModuleSensorV0>({reservoir(70, 20, 120, NivoType::CUBIC)});
        ModuleSensorsArea area(m, {});
        QStringList names;
        for (QWidget* c : area.cards()) names << c->objectName();
        QCOMPARE(names, (QStringList{"sensorCard-4", "sensorCard-2", "legacySensorCard-1"}));
        // One pixel below the limit, then exactly on it, so 860 itself is fixed as the first width
        // with two columns.
        area.resize(859, 600);
        area.show();
        QCOMPARE(area.columnCount(), 1);
        area.resize(860, 600);
        QApplication::processEvents();
        QCOMPARE(area.columnCount(), 2);
        QVERIFY(area.isVisible());

        // Comparing this list compares widget pointers, so equality means the very same cards and
        // not just cards that look alike.
        const QList<QWidget*> before = area.cards();
        ModuleVM same = m;
        // Only the signal strength differs, which has nothing to do with the sensors, so no card
        // may be replaced.
        same.rssi = -40;
        area.setModule(same);
        QCOMPARE(area.cards(), before);
        // A view model built again from the next packet holds lists of its own: the same
        // sensors keep their cards.
        ModuleVM rebuilt = m;
        // Copying into new shared lists changes the pointers but not the content, so the area has
        // to compare the sensors themselves.
        rebuilt.sensors_v1 = shareList<SensorVM1>(*m.sensors_v1);
        rebuilt.sensors_v0 = shareList<ModuleSensorV0>(*m.sensors_v0);
        area.setModule(rebuilt);
        QCOMPARE(area.cards(), before);

        // One reading changes: its card shows it in place and keeps the keys a user had on it
        // (a card made again would also land at the end of the Tab order).
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        // before[1] is the card of sensor 2, the one whose reading changes next from 1.0 to 0.0.
        before[1]->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(before[1]->hasFocus());
        const QString saidBefore = before[1]->accessibleDescription();
        ModuleVM reading = m;
        reading.sensors_v1 = shareList<SensorVM1>({sensor(4, {value(2, 20.0), value(3, 50.0)}), sensor(2, {value(7, 0.0)})});
        area.setModule(reading);
        QCOMPARE(area.cards(), before);
        // The changed description proves that the kept card took in the new reading and was not
        // simply left alone.
        QVERIFY(before[1]->accessibleDescription() != saidBefore);
        QVERIFY(before[1]->hasFocus());

        // Another sensor in that place: a card of its own, beside the first as before, and the
        // keys go to it.
        ModuleVM other = m;
        // Sensor 6 takes the place of sensor 2 with the same reading, so the id alone forces a new
        // card.
        other.sensors_v1 = shareList<SensorVM1>({sensor(4, {value(2, 20.0), value(3, 50.0)}), sensor(6, {value(7, 1.0)})});
        area.setModule(other);
        QCOMPARE(area.cards().size(), 3);
        // The neighbours on both sides stay the same widgets; replacing one card must not rebuild
        // the others.
        QCOMPARE(area.cards()[0], before[0]);
        QCOMPARE(area.cards()[2], before[2]);
        QWidget* fresh = area.cards()[1];
        QCOMPARE(fresh->objectName(), QStringLiteral("sensorCard-6"));
        QVERIFY(fresh->hasFocus());
        // The layout places the new card later through the event loop, so its position is waited
        // for. An equal y with a larger x means the same row, second column.
        QTRY_COMPARE(fresh->y(), area.cards()[0]->y());
        QVERIFY(fresh->x() > area.cards()[0]->x());
        ModuleVM none = m;
        // One list is empty and the other is null. Both have to count as having no sensors.
        none.sensors_v1 = shareList<SensorVM1>({});
        none.sensors_v0 = nullptr;
        area.setModule(none);
        QVERIFY(area.cards().isEmpty());
        // Without cards the area hides itself, so it takes up no room in the module block.
        QVERIFY(!area.isVisible());
    }
};

HALVO_TEST(TestSensorCards)
#include "tst_sensor_cards.moc"
