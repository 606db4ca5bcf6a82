#pragma once
// Numbers typed on a Persian or Arabic keyboard arrive in those scripts' digits; what is
// stored or sent is always ASCII.
#include <QString>

namespace halvo::digits {

// Every Unicode decimal digit (Persian, Arabic-Indic, Devanagari, full-width …) becomes
// its ASCII digit; everything else stays as it is.
QString toAscii(const QString& text);

}  // namespace halvo::digits
