/*
 * Decodes live sensor readings and the status word packed into them. SensorSM1::fromMap reads the
 * id, the readings and the word "s", which SensorState2::unpack splits into bit fields and looks
 * up in the two tables here; toMap packs them again. Both lookups fall back to the first table
 * entry, so the NA entry has to stay in front. Codes that are not in a table therefore turn into 0
 * and are not restored by pack.
 */
#include "core/module/SensorSM1.h"

#include "core/util/AppError.h"
#include "core/util/TextForm.h"

#include <QCoreApplication>

namespace halvo {

// The table is built once, on the first call, and shared from then on. Callers get a reference
// that stays valid.
const QList<SensorState_Status>& SensorState_Status::values() {
    static const QList<SensorState_Status> v{{0, "sensorStateStatusNA", "NA"},
                                             {1, "sensorStateStatusOK", "OK"},
                                             {2, "sensorStateStatusError", "Error"},
                                             {3, "sensorStateStatusNotConnected", "Not Connected"},
                                             {4, "sensorStateStatusNotFound", "Not Found"}};
    return v;
}

SensorState_Status SensorState_Status::fromValue(int64_t code) {
    for (const auto& s : values())
        if (s.code == code) return s;
    return values().front();
}

// The percent is a separate column and not the number in the name: code 2 ends in 15 but shows as
// 20%. Code 7 fits the three bits of the word but has no entry, so it reads as NA.
const QList<SensorState_ConnectionQuality>& SensorState_ConnectionQuality::values() {
    static const QList<SensorState_ConnectionQuality> v{{0, "sensorStateConnectionQualityNA", std::nullopt},
                                                        {1, "sensorStateConnectionQuality0", 0},
                                                        {2, "sensorStateConnectionQuality15", 20},
                                                        {3, "sensorStateConnectionQuality30", 40},
                                                        {4, "sensorStateConnectionQuality45", 60},
                                                        {5, "sensorStateConnectionQuality60", 80},
                                                        {6, "sensorStateConnectionQuality75", 100}};
    return v;
}

SensorState_ConnectionQuality SensorState_ConnectionQuality::fromValue(int64_t code) {
    for (const auto& q : values())
        if (q.code == code) return q;
    return values().front();
}

QString SensorState_ConnectionQuality::label() const {
    // Code 1 has a percent of 0, which is present and prints "0%"; only the NA entry, without a
    // percent, prints "NA".
    return percent ? QString::number(*percent) + u'%' : QStringLiteral("NA");
}

std::optional<SensorState2> SensorState2::fromInt(const std::optional<int64_t>& word) {
    if (!word) return std::nullopt;
    SensorState2 s;
    s.unpack(*word);
    return s;
}

void SensorState2::unpack(int64_t w) {
    // Example: 1841 is 1 + 3·16 + 6·128 + 1024, so status 1 (OK), local quality 3 (40%), remote
    // quality 6 (100%) and pulse 1. Bits above the tenth are ignored.
    status = SensorState_Status::fromValue(w & 0xF);
    conLocal = SensorState_ConnectionQuality::fromValue((w >> 4) & 0x7);
    conRemote = SensorState_ConnectionQuality::fromValue((w >> 7) & 0x7);
    wlPulseRec = static_cast<int>((w >> 10) & 0x1);
}

int64_t SensorState2::pack() const {
    // Each mask keeps a field inside its own bits, so an oversized value cannot spill into its
    // neighbour. The shifts must match those in unpack.
    return (status.code & 0xF) | ((conLocal.code & 0x7) << 4) | ((conRemote.code & 0x7) << 7) |
           ((wlPulseRec & 0x1) << 10);
}

QString SensorState2::toString() const {
    return QStringLiteral("{status:%1, conLocal:%2, conRemote:%3, wlPulseRec:%4}")
        .arg(QLatin1String(status.label), QLatin1String(conLocal.name), QLatin1String(conRemote.name))
        .arg(wlPulseRec);
}

QString SensorState2::toStringFa() const {
    // A remote quality of code 1 (0%) is tested first and hides the status, even an OK one. Code 0
    // means not known and does not count as an error.
    if (conRemote.code == 1) return QCoreApplication::translate("SensorState2", "Remote Err");
    switch (status.code) {
    // An OK sensor gives an empty text.
    case 1: return QString();
    case 2: return QCoreApplication::translate("SensorState2", "Error");
    case 3: return QCoreApplication::translate("SensorState2", "Disconnected");
    case 4: return QCoreApplication::translate("SensorState2", "Not Found");
    }
    return QCoreApplication::translate("SensorState2", "Unknown");
}

SensorSM1 SensorSM1::fromMap(const Json& map) {
    json::requireObject(map, "sensor reading");
    SensorSM1 s;
    s.id = json::reqInt(map, "i");
    if (const Json* list = json::optList(map, "values")) {
        for (const Json& v : *list) {
            // A null keeps its place so that later readings hold their channel index: in [21.5,
            // null, 60] the 60 stays at index 2. Anything else that is not a number rejects the
            // whole reading.
            if (v.is_null()) s.values << std::nullopt;
            else if (v.is_number()) s.values << v.get<double>();
            else throw AppError(QStringLiteral("values: expected numbers"), AppError::Kind::Format);
        }
    }
    // A missing word leaves no state, while a word of 0 gives a state whose fields are all NA or
    // 0.
    s.state = SensorState2::fromInt(json::optInt(map, "s"));
    return s;
}

Json SensorSM1::toMap() const {
    Json m = Json::object();
    m["i"] = id;
    Json list = Json::array();
    for (const auto& v : values) list.push_back(v ? Json(*v) : Json(nullptr));
    m["values"] = std::move(list);
    if (state) m["s"] = state->pack();
    return m;
}

QString SensorSM1::toString() const {
    QString s = QStringLiteral("SensorSM1{id: %1").arg(id);
    if (!values.isEmpty()) s += QStringLiteral(", value: %1").arg(text::of(values.first()));
    return s + u'}';
}

}  // namespace halvo
