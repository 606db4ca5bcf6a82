#pragma once
// How much of one SMS a text fills: GSM 7-bit septets while every character is in the
// default alphabet (or its extension table, two septets each), else UTF-16 code units.
#include <QString>

namespace halvo {

struct SmsMessageMetrics {
    bool isUnicode = false;
    int units = 0;    // septets, or UTF-16 code units when isUnicode
    int limit = 160;  // what fits one message: 160 septets or 70 UTF-16 units

    static SmsMessageMetrics analyze(const QString& text);
    // Septets of one code point: 1 in the basic table, 2 in the extension table, 0 when
    // the default alphabet lacks it.
    static int gsmCost(char32_t codePoint);

    bool fits() const { return units <= limit; }
    bool operator==(const SmsMessageMetrics&) const = default;
};

}  // namespace halvo
