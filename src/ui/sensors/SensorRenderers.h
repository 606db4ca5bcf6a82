#pragma once
// What a sensor card shows under its header: the first renderer of a fixed list that
// accepts the sensor decides it (virtual sensors, then water level, then
// temperature/humidity, then everything else). Renderers hold no state; cards pick one again
// on every rebuild. The card paints what the renderer describes itself, so a card costs one
// widget (plus its buttons) however many values it shows.
#include "core/module/ModuleVM.h"
#include "ui/kit/Glyph.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace halvo {

class Clock;

// The editor pages a card can open; the module screens that own them hand in the opener.
enum class SensorPage { VirtualSensorSettings, NivoSettings };

struct SensorCardContext {
    // Opens an editor page for the module's sensor; none: the cards offer no editor.
    std::function<void(SensorPage, const ModuleVM&, int64_t sensorId)> openPage;
    // The clock of a held press; none: the default clock.
    Clock* clock = nullptr;
};

// The body of a sensor card: value rows (a label and the formatted value in a chip), metric
// tiles (a glyph, a label and a large value) or the level gauge beside value rows. Value
// rows of a values or gauge body that has none show "No data".
struct SensorBody {
    enum class Kind { values, metrics, gauge };
    struct Value {
        QString label;
        QString text;
        bool operator==(const Value&) const = default;
    };
    struct Metric {
        Glyph glyph = Glyph::None;
        QString label;
        QString text;
        bool operator==(const Metric&) const = default;
    };
    Kind kind = Kind::values;
    QList<Value> values;
    QList<Metric> metrics;
    double gaugePercent = 0;
    bool noData() const { return kind != Kind::metrics && values.isEmpty(); }
    bool operator==(const SensorBody&) const = default;
};

class SensorRenderer {
public:
    virtual ~SensorRenderer() = default;
    virtual const char* kind() const = 0;
    virtual bool matches(const SensorVM1& sensor) const = 0;
    virtual SensorBody body(const SensorVM1& sensor) const = 0;
    // Buttons placed in the header after the name.
    virtual QList<QWidget*> buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module,
                                               const SensorVM1& sensor, QWidget* parent) const;
    // The action of a long press on the card, or none.
    virtual std::function<void()> onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                              const SensorVM1& sensor) const;
};

class VirtualSensorRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "virtual"; }
    bool matches(const SensorVM1& sensor) const override;
    SensorBody body(const SensorVM1& sensor) const override;
    QList<QWidget*> buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                                       QWidget* parent) const override;
    std::function<void()> onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                      const SensorVM1& sensor) const override;
};

class WaterLevelRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "waterLevel"; }
    bool matches(const SensorVM1& sensor) const override;
    SensorBody body(const SensorVM1& sensor) const override;
    QList<QWidget*> buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                                       QWidget* parent) const override;
    std::function<void()> onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                      const SensorVM1& sensor) const override;
};

class TempHumidityRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "tempHumidity"; }
    bool matches(const SensorVM1& sensor) const override;
    SensorBody body(const SensorVM1& sensor) const override;
};

class GenericSensorRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "generic"; }
    bool matches(const SensorVM1&) const override { return true; }
    SensorBody body(const SensorVM1& sensor) const override;
};

class SensorRendererRegistry {
public:
    // The first renderer that accepts the sensor.
    static const SensorRenderer& getRenderer(const SensorVM1& sensor);
    static const QList<const SensorRenderer*>& renderers();
};

// The value rows of a sensor: the first value, and the third when there are more than two.
QList<SensorBody::Value> sensorValueRows(const SensorVM1& sensor);
SensorBody::Value sensorValueRow(const SensorVM1& sensor, const SensorValue& value);

}  // namespace halvo
