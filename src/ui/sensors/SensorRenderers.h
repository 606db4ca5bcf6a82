#pragma once
// How a sensor card draws its body: the first renderer of a fixed list that accepts the
// sensor draws it (virtual sensors, then water level, then temperature/humidity, then
// everything else). Renderers hold no state; cards pick one again on every rebuild.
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

class SensorRenderer {
public:
    virtual ~SensorRenderer() = default;
    virtual const char* kind() const = 0;
    virtual bool matches(const SensorVM1& sensor) const = 0;
    virtual QWidget* buildBody(const SensorCardContext& ctx, const SensorVM1& sensor, QWidget* parent) const = 0;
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
    QWidget* buildBody(const SensorCardContext& ctx, const SensorVM1& sensor, QWidget* parent) const override;
    QList<QWidget*> buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                                       QWidget* parent) const override;
    std::function<void()> onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                      const SensorVM1& sensor) const override;
};

class WaterLevelRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "waterLevel"; }
    bool matches(const SensorVM1& sensor) const override;
    QWidget* buildBody(const SensorCardContext& ctx, const SensorVM1& sensor, QWidget* parent) const override;
    QList<QWidget*> buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                                       QWidget* parent) const override;
    std::function<void()> onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                      const SensorVM1& sensor) const override;
};

class TempHumidityRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "tempHumidity"; }
    bool matches(const SensorVM1& sensor) const override;
    QWidget* buildBody(const SensorCardContext& ctx, const SensorVM1& sensor, QWidget* parent) const override;
};

class GenericSensorRenderer final : public SensorRenderer {
public:
    const char* kind() const override { return "generic"; }
    bool matches(const SensorVM1&) const override { return true; }
    QWidget* buildBody(const SensorCardContext& ctx, const SensorVM1& sensor, QWidget* parent) const override;
};

class SensorRendererRegistry {
public:
    // The first renderer that accepts the sensor.
    static const SensorRenderer& getRenderer(const SensorVM1& sensor);
    static const QList<const SensorRenderer*>& renderers();
};

// The value tiles of a sensor (the first value, and the third when there are more than two)
// or the "No data" placeholder.
QWidget* buildSensorValues(const SensorVM1& sensor, bool hasValues, QWidget* parent);
QWidget* buildSensorValueTile(const SensorVM1& sensor, const SensorValue& value, QWidget* parent);
QWidget* metricTile(Glyph glyph, const QString& label, const QString& value, QWidget* parent);

}  // namespace halvo
