#pragma once
// What the one-line texts of conditions and actions look up in a module: names of inputs,
// outputs, sensor values, schedules and scenes, learned RF codes, security sensors and the
// labels of security states. The module view model provides it; the defaults know nothing,
// so every text falls back to its numbered form.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

class RuleTextContext {
public:
    struct Named {
        std::optional<QString> name;
    };
    struct SensorChannel {
        int64_t sensorId = 0;
        std::optional<QString> sensorName;
        std::optional<QString> typeName;  // the sensor type table's member name, untranslated
    };
    struct RfCode {
        std::optional<int64_t> rid;
        std::optional<int64_t> code;
        QString displayName;
    };
    struct SecuritySensor {
        std::optional<int64_t> code;
        std::optional<QString> name;
    };

    virtual ~RuleTextContext() = default;

    virtual std::optional<Named> input(int64_t id) const { return std::nullopt; }
    virtual std::optional<Named> output(int64_t id) const { return std::nullopt; }
    // The first sensor value channel with that sensor id and value index.
    virtual std::optional<SensorChannel> sensorValue(int64_t sensorId, int64_t index) const { return std::nullopt; }
    virtual std::optional<QList<RfCode>> rfCodes() const { return std::nullopt; }
    virtual QList<SecuritySensor> securitySensors() const { return {}; }
    virtual std::optional<QString> securityStateLabel(int64_t state) const { return std::nullopt; }
    virtual std::optional<QString> securityRuntimeLabel(int64_t state) const { return std::nullopt; }
    // The schedule's display name (its name, or its id + 1) when the module has it.
    virtual std::optional<QString> scheduleNameForUi(int64_t id) const { return std::nullopt; }
    virtual std::optional<Named> scene(int64_t id) const { return std::nullopt; }
};

}  // namespace halvo
