#pragma once
// Texts a module or a peer sends (names above all) can be of any length: screens show at
// most kDisplayChars UTF-16 units of one, cut with "…", and lay no longer text out. The
// record keeps the whole text; only what is shown is cut.
#include <QString>

namespace halvo::text {

inline constexpr qsizetype kDisplayChars = 200;

inline QString forDisplay(const QString& text) {
    if (text.size() <= kDisplayChars) return text;
    qsizetype cut = kDisplayChars - 1;
    if (text[cut - 1].isHighSurrogate()) --cut;  // never half a character
    return text.left(cut) + QChar(0x2026);
}

}  // namespace halvo::text
