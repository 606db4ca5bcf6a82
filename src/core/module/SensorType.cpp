/*
 * Holds the tables of sensor types and subtypes and finds entries by code, along with the
 * translated type names. Codes have gaps, so they are compared one by one and never used as list
 * positions. A new type needs an entry in values() and a case in toStringFa, and
 * SensorValueVM::to_string_for_ui chooses units by the same codes.
 */
#include "core/module/SensorType.h"

#include <QCoreApplication>

namespace halvo {

const QList<SensorType_t>& SensorType_t::values() {
    static const QList<SensorType_t> v{{0, "NA"},
                                       {1, "TemperatureHumidity"},
                                       {2, "Temperature"},
                                       {3, "Humidity"},
                                       {4, "WaterLevel_raw"},
                                       {5, "WaterLevel_percent"},
                                       {6, "WaterLevel_liter"},
                                       {7, "WaterLevel_power"},
                                       {50, "Test"}};
    return v;
}

std::optional<SensorType_t> SensorType_t::fromInt(int64_t code) {
    // Code 50 is found at index 8, while code 8 has no entry and gives none. Code 0 is a real
    // entry, so "NA" and "no type" remain different results.
    for (const SensorType_t& t : values())
        if (t.code == code) return t;
    return std::nullopt;
}

QString SensorType_t::toStringFa(int64_t code) {
    // This switch works on the bare code and does not consult the table. The texts are written out
    // as literals in each call because Qt's lupdate collects translatable strings from the source.
    switch (code) {
    case 0: return QCoreApplication::translate("SensorType_t", "Unknown");
    case 1: return QCoreApplication::translate("SensorType_t", "Temperature & Humidity");
    case 2: return QCoreApplication::translate("SensorType_t", "Temperature");
    case 3: return QCoreApplication::translate("SensorType_t", "Humidity");
    case 4: return QCoreApplication::translate("SensorType_t", "Distance");
    // The percent and power channels of a level sensor get names a person reads, not their
    // unit ("%") or abbreviation ("pw").
    case 5: return QCoreApplication::translate("SensorType_t", "Water level");
    case 6: return QCoreApplication::translate("SensorType_t", "Liter");
    case 7: return QCoreApplication::translate("SensorType_t", "Level sensor power");
    case 50: return QCoreApplication::translate("SensorType_t", "Test");
    }
    return u'?' + QString::number(code);
}

QString SensorType_t::toString() const { return QStringLiteral("{v:%1, n:%2}").arg(code).arg(QLatin1String(name)); }

const QList<SensorSubtype_t>& SensorSubtype_t::values() {
    static const QList<SensorSubtype_t> v{{0, "SensorSubtype_NA"},
                                          {20, "SensorSubtype_TH_ATH10"},
                                          {40, "SensorSubtype_WL_CUBIC"},
                                          {41, "SensorSubtype_WL_CYL_VER"},
                                          {42, "SensorSubtype_WL_CYL_HOR"}};
    return v;
}

std::optional<SensorSubtype_t> SensorSubtype_t::fromInt(int64_t code) {
    // An unlisted subtype gives none instead of falling back to the NA entry, so callers have to
    // test the result.
    for (const SensorSubtype_t& t : values())
        if (t.code == code) return t;
    return std::nullopt;
}

}  // namespace halvo
