#pragma once
// Numbers typed on a Persian or Arabic keyboard arrive in those scripts' digits; what is
// stored or sent is always ASCII. Decimal digits of every script (Persian ۰-۹, Arabic-Indic
// ٠-٩, Devanagari, full-width, the mathematical digits beyond the 16-bit range ...) read as
// the ASCII digits '0'-'9'. Numeric fields map what the user types or pastes through this
// one place, so a number typed on a Persian or Arabic keyboard means the same as one typed
// on a Latin keyboard. Only decimal digits map: superscripts, circled numbers and Roman
// numerals stay as they are (they are no digits a number is typed with).
#include <QString>

namespace halvo::digits {

// The value 0-9 of a decimal digit of any script; -1 for anything else.
int decimalValue(char32_t ucs4);

// The text with every decimal digit replaced by its ASCII digit; other characters kept
// (a lone surrogate too), a digit written as a surrogate pair becomes one character.
QString toAscii(const QString& text);

// Only the decimal digits of the text, as ASCII digits.
QString onlyDigits(const QString& text);

}  // namespace halvo::digits
