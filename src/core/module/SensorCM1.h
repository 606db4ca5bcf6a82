#pragma once
// Configured sensors of a generation-1 module (collection "sensors") and the view record
// the module screens show. A sensor whose "p" is 50 is a virtual (test) sensor.
#include "core/module/Document.h"
#include "core/module/SensorSM1.h"
#include "core/module/SensorType.h"

#include <QList>

namespace halvo {

struct SensorValue : Document {
    std::optional<QString> name;    // "n"
    std::optional<double> v;        // "v"
    std::optional<SensorType_t> t;  // "t"
    std::optional<int64_t> m;       // "m": pattern of a virtual value
    std::optional<double> lo, hi, d, p, j;

    static SensorValue fromMap(const Json& map);
    Json toMap() const;
    QString toString() const { return dumpJsonQ(toMap()); }
    bool operator==(const SensorValue&) const = default;
};

struct SensorConstrainData : Document {
    std::optional<int64_t> imx, imn, omx, omn;

    static SensorConstrainData fromMap(const Json& map);
    Json toMap() const;
    bool operator==(const SensorConstrainData&) const = default;
};

struct LutData {
    std::optional<QList<double>> x, y;

    static LutData fromMap(const Json& map);
    Json toMap() const;
    QString toString() const { return dumpJsonQ(toMap()); }
    bool operator==(const LutData&) const = default;
};

struct NivoData {
    std::optional<int64_t> t;  // reservoir type: 0 none … 4 lookup table
    std::optional<double> max, min, vol, ts, te;

    static NivoData fromMap(const Json& map);
    Json toMap() const;
    QString toString() const { return dumpJsonQ(toMap()); }
    bool operator==(const NivoData&) const = default;
};

struct SensorCM1 : Document {
    static constexpr int64_t VirtualSource = 50;

    std::optional<QString> name;        // "n"
    std::optional<SensorType_t> t;      // "t"
    std::optional<SensorSubtype_t> st;  // "st"
    std::optional<int64_t> p, s, cl, cr, pe;
    std::optional<SensorConstrainData> cd;
    std::optional<QList<SensorValue>> values;
    std::optional<LutData> lut;
    std::optional<NivoData> nivo;

    static SensorCM1 fromMap(const Json& map);
    Json toMap() const;
    QString toString() const;
    bool isVirtual() const { return p == VirtualSource; }
    bool operator==(const SensorCM1&) const = default;
};

// One sensor as the module view model shows it: configured values carrying live readings.
struct SensorVM1 {
    int64_t id = 0;
    std::optional<QString> name;
    std::optional<int64_t> p;
    QList<SensorValue> values;
    std::optional<SensorState2> state;
    bool operator==(const SensorVM1&) const = default;
};

}  // namespace halvo
