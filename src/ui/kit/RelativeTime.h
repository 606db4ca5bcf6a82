#pragma once
// Phrases of elapsed time and plural choices in the active language, from the platform's
// locale data, so every language gets its own wording and grammar.
#include "core/time/Timestamp.h"

#include <QString>

namespace halvo {

// "5 minutes ago" (or its translation) for a moment before now; a moment after now reads
// as now. Falls back to the date and time when the locale has no phrases.
QString relativeAgo(Micros then, Micros now);

enum class AgeUnit { second, minute, hour, day, month, year };

// "<count> <unit>s ago" in the active language; empty when the locale has no phrases.
QString agoPhrase(AgeUnit unit, int64_t count);

// Whether the active language files a count under its "one" form.
bool pluralIsOne(int64_t count);

}  // namespace halvo
