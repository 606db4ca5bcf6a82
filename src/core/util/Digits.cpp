#include "core/util/Digits.h"

namespace halvo::digits {

QString toAscii(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Decimal digits outside the basic plane (e.g. mathematical digits) come as surrogate
    // pairs: read by code point.
    for (const char32_t c : text.toUcs4()) {
        if (c > 0x7F && QChar::category(c) == QChar::Number_DecimalDigit) {
            const int v = QChar::digitValue(c);
            if (v >= 0 && v <= 9) {
                out += QChar(u'0' + v);
                continue;
            }
        }
        out += QString::fromUcs4(&c, 1);
    }
    return out;
}

}  // namespace halvo::digits
