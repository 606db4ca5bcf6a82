#pragma once

#include <QString>

namespace halvo {

// The app's own font files, registered with the font database once from whichever thread asks
// first (start-up asks on a pool thread); the family they add, or the fallback family when
// they are missing from this build or cannot be read.
QString appFontFamily();

}  // namespace halvo
