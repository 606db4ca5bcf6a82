#pragma once
// Live sensor readings of a generation-1 module's state snapshot, with the packed status word.
#include "core/json/Json.h"

#include <QList>

namespace halvo {

struct SensorState_Status {
    int code = 0;
    const char* name = "sensorStateStatusNA";
    const char* label = "NA";

    static const QList<SensorState_Status>& values();
    // The NA entry for a code outside the table.
    static SensorState_Status fromValue(int64_t code);
    QString toString() const { return QLatin1String("SensorState_Status.") + QLatin1String(name); }
    bool operator==(const SensorState_Status& o) const { return code == o.code; }
};

struct SensorState_ConnectionQuality {
    int code = 0;
    const char* name = "sensorStateConnectionQualityNA";
    std::optional<int> percent;  // none for NA

    static const QList<SensorState_ConnectionQuality>& values();
    static SensorState_ConnectionQuality fromValue(int64_t code);
    // "NA", or the percent followed by "%".
    QString label() const;
    QString toString() const { return QLatin1String("SensorState_ConnectionQuality.") + QLatin1String(name); }
    bool operator==(const SensorState_ConnectionQuality& o) const { return code == o.code; }
};

// Bits 0–3 status, 4–6 local link quality, 7–9 remote link quality, 10 water-level pulse.
struct SensorState2 {
    SensorState_Status status;
    SensorState_ConnectionQuality conLocal;
    SensorState_ConnectionQuality conRemote;
    int wlPulseRec = 0;

    static std::optional<SensorState2> fromInt(const std::optional<int64_t>& word);
    void unpack(int64_t word);
    int64_t pack() const;
    QString toString() const;
    // The status text shown on sensor cards.
    QString toStringFa() const;
    bool operator==(const SensorState2&) const = default;
};

struct SensorSM1 {
    int64_t id = 0;                       // "i"
    QList<std::optional<double>> values;  // "values": readings in channel order, null kept
    std::optional<SensorState2> state;    // "s"

    static SensorSM1 fromMap(const Json& map);
    Json toMap() const;
    QString toString() const;
    bool operator==(const SensorSM1&) const = default;
};

}  // namespace halvo
