#pragma once
// Conditions of if-then rules (and the sensor conditions of schedules). The map form is the
// same in the store and on the wire; generation-0 modules get it renamed by the rule record.
#include "core/json/Json.h"
#include "core/rules/RuleTextContext.h"

#include <QList>
#include <memory>

namespace halvo {

struct IfType {
    int code = 0;
    const char* name = "IfType_NA";

    static const IfType NA;
    static const IfType DI_Trigger;
    static const IfType DO_Trigger;
    static const IfType TEMP;
    static const IfType HUM;
    static const IfType LevelMeter;
    static const IfType Sensor;
    static const IfType IntertnetConnection_Trigger;
    static const IfType TimeRange_Trigger;
    static const IfType RF_Trigger;
    static const IfType IR_Trigger;
    static const IfType SecurityState_Trigger;
    static const IfType SecurityRuntime_Trigger;

    static const QList<IfType>& values();
    static IfType fromIndex(int64_t code);  // NA when not in the table
    static IfType fromName(const QString& name);
    bool operator==(const IfType& o) const { return code == o.code; }
    QString toString() const { return QLatin1String("IfType.") + QLatin1String(name); }
};

class IfBase;
using IfPtr = std::shared_ptr<IfBase>;

class IfBase {
public:
    virtual ~IfBase() = default;

    virtual IfType type() const = 0;
    virtual Json toMap() const = 0;
    virtual QString tostring_for_ui(const RuleTextContext& module) const = 0;
    virtual bool equals(const IfBase& other) const = 0;
    virtual size_t hash() const = 0;
    virtual IfPtr clone() const = 0;

    bool operator==(const IfBase& other) const { return equals(other); }

    // Reads one condition map; a missing, unreadable or unknown type throws
    // "invalid type = …".
    static IfPtr fromMap(const Json& map);

    // The lenient readers of rule maps: absent (or unreadable) gives none. The real reader
    // never gives NaN or an infinity.
    static std::optional<int64_t> _to_int_v0(const Json* value);
    static std::optional<double> _to_double_v0(const Json* value);

    // The first of the keys whose value is present and not null; later keys are aliases.
    static const Json* firstOf(const Json& map, std::initializer_list<std::string_view> keys);
};

class IfDIO final : public IfBase {
public:
    IfType t;
    std::optional<int64_t> i;
    std::optional<int64_t> i2;
    std::optional<double> v;
    std::optional<int64_t> c;
    std::optional<int64_t> to;

    IfDIO() = default;
    explicit IfDIO(IfType type) : t(type) {}

    IfType type() const override { return t; }
    Json toMap() const override;
    QString tostring_for_ui(const RuleTextContext& module) const override;
    bool equals(const IfBase& other) const override;
    size_t hash() const override;
    IfPtr clone() const override { return std::make_shared<IfDIO>(*this); }
};

class IfTimeRange final : public IfBase {
public:
    int64_t st = 0;
    int64_t et = 0;
    int64_t dw = 127;
    int64_t inv = 0;

    IfType type() const override { return IfType::TimeRange_Trigger; }
    Json toMap() const override;
    QString tostring_for_ui(const RuleTextContext& module) const override;
    bool equals(const IfBase& other) const override;
    size_t hash() const override;
    IfPtr clone() const override { return std::make_shared<IfTimeRange>(*this); }
};

class IfRF final : public IfBase {
public:
    int64_t rid = 0;
    int64_t code = 0;
    int64_t timeout = 1100;

    IfType type() const override { return IfType::RF_Trigger; }
    Json toMap() const override;
    QString tostring_for_ui(const RuleTextContext& module) const override;
    bool equals(const IfBase& other) const override;
    size_t hash() const override;
    IfPtr clone() const override { return std::make_shared<IfRF>(*this); }
};

class IfIR final : public IfBase {
public:
    int64_t irh = 0;
    int64_t irid = 0;

    IfType type() const override { return IfType::IR_Trigger; }
    Json toMap() const override;
    QString tostring_for_ui(const RuleTextContext& module) const override;
    bool equals(const IfBase& other) const override;
    size_t hash() const override;
    IfPtr clone() const override { return std::make_shared<IfIR>(*this); }
};

}  // namespace halvo
