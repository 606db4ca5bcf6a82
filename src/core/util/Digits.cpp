/*
 * Maps decimal digits to ASCII by walking the text one code point at a time. codePointAt reports
 * how many UTF-16 units it read and the loops advance by that count, so a surrogate pair is never
 * split.
 */
#include "core/util/Digits.h"

#include <QChar>

namespace halvo::digits {

namespace {
// The code point at i and how many UTF-16 units it takes; a lone surrogate is itself.
char32_t codePointAt(const QString& text, qsizetype i, qsizetype* units) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}
}  // namespace

int decimalValue(char32_t ucs4) {
    if (ucs4 >= U'0' && ucs4 <= U'9') return int(ucs4 - U'0');
    // The category decides, so a superscript two gives -1 whatever digitValue would say of it.
    if (QChar::isSurrogate(ucs4) || QChar::category(ucs4) != QChar::Number_DecimalDigit) return -1;
    return QChar::digitValue(ucs4);
}

QString toAscii(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        const int v = decimalValue(codePointAt(text, i, &units));
        // Any value below 0 means "not a digit", and the one or two units are copied unchanged.
        if (v >= 0) out += QChar(u'0' + v);
        else out += QStringView(text).mid(i, units);
    }
    return out;
}

QString onlyDigits(const QString& text) {
    QString out;
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        const int v = decimalValue(codePointAt(text, i, &units));
        if (v >= 0) out += QChar(u'0' + v);
    }
    return out;
}

}  // namespace halvo::digits
