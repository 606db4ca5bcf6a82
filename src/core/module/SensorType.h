#pragma once
// Kinds of sensors and sensor values, with their display texts.
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace halvo {

struct SensorType_t {
    int code = 0;
    const char* name = "NA";

    static const QList<SensorType_t>& values();
    // None for a code outside the table.
    static std::optional<SensorType_t> fromInt(int64_t code);
    // The display text in the active language; "?" and the code for codes outside the table.
    static QString toStringFa(int64_t code);
    QString toStringFa() const { return toStringFa(code); }
    QString toString() const;
    bool operator==(const SensorType_t& o) const { return code == o.code; }
};

struct SensorSubtype_t {
    int code = 0;
    const char* name = "SensorSubtype_NA";

    static const QList<SensorSubtype_t>& values();
    static std::optional<SensorSubtype_t> fromInt(int64_t code);
    bool operator==(const SensorSubtype_t& o) const { return code == o.code; }
};

}  // namespace halvo
