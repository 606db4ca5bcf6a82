#pragma once
// An automatic control: the module switches one output around a set-point of one sensor
// value, with a hysteresis band on either side. Generation-1 modules only.
#include "core/module/Document.h"

#include <QString>

namespace halvo {

struct AC_t {
    int code = 0;
    const char* name = "NA";

    static const AC_t NA;
    static const AC_t BANG_BANG;
    static const AC_t PID;

    static std::optional<AC_t> fromInt(int64_t code);
    QString toLocalizedString() const;
    bool operator==(const AC_t& o) const { return code == o.code; }
};

class AutomaticControlM : public Document {
public:
    std::optional<QString> name;             // "n"
    std::optional<int64_t> enabled;          // "e"
    std::optional<AC_t> type;                // "t"
    std::optional<int64_t> i1;               // "i1": sensor id
    std::optional<int64_t> i2;               // "i2": value index within the sensor
    std::optional<int64_t> oid;              // "io": output id
    std::optional<int64_t> output_inverted;  // "oin"
    std::optional<double> setpoint;          // "s"
    std::optional<double> hysteresis;        // "h"
    std::optional<int64_t> stable_time_s;    // "st"

    static AutomaticControlM fromMap(const Json& map);
    Json toMap() const;
    AutomaticControlM copyWith(std::optional<QString> newName = std::nullopt) const;
    QString toString() const;

    // The band ends; absent unless both set-point and hysteresis are present.
    std::optional<double> lowerThreshold() const;
    std::optional<double> upperThreshold() const;
    void setThresholds(double lower, double upper);

    bool operator==(const AutomaticControlM& o) const;
    size_t hash() const;
};

}  // namespace halvo
