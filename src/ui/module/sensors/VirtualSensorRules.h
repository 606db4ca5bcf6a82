#pragma once
// What the virtual sensor and water-level pages decide without widgets: filling in a
// virtual sensor's defaults, the patterns and flag labels, reading and showing numbers, and
// the body of a run-time value change.
#include "core/module/SensorCM1.h"

#include <QList>
#include <QString>
#include <optional>

namespace halvo::vsensor {

inline constexpr int kMaxValues = 4;

// A value's pattern: its wire value, label and description (English only).
struct Mode {
    int64_t value;
    const char* label;
    const char* description;
};
const QList<Mode>& modes();
// The pattern with that value; manual for any other.
const Mode& modeFor(int64_t value);

// A value's defaults for its place (0 first): name "Value" or "Value <n>", v 0, type Test,
// pattern 0, lo 0, hi 100, d 1, p 60, j 0; present fields are kept.
void normalizeValue(SensorValue& value, int index);
// Name "Virtual", p 50, s 1, cl 6, cr 6, pe 0 where absent (p always 50), at most four
// values and at least one, each normalised.
void normalizeConfig(SensorCM1& sensor);
// A new value for that place.
SensorValue newValue(int index);

// The trimmed text as a finite number; none for empty text or anything else.
std::optional<double> parseNumber(const QString& text);
// A whole number without decimals, any other in its shortest exact form; empty when none.
QString formatNumber(std::optional<double> value);

// "sensors.test_set" parameters for the value at index of a normalised sensor: every key
// present.
Json testSetParams(const SensorCM1& sensor, int64_t sensorId, int index);

// The run-time status codes and their labels.
const QList<std::pair<int64_t, const char*>>& statuses();
// Link quality: "NA" for 0, else the percent of its level (1 is 0 %, 6 is 100 %).
QString qualityLabel(int64_t code);

// Water level: the reservoir shape labels (0..4), "Unknown" for any other code
// (translated).
QString shapeLabel(int64_t code);
// Keeps the start of the text that matches an optional minus, digits, one point and digits.
QString lookupFieldText(const QString& typed);

}  // namespace halvo::vsensor
