#pragma once

namespace halvo::ui {

// Loads the system's font configuration and lists its fonts on a pool thread, so the first
// text the window lays out finds them ready. Call once the application object exists.
void warmFontsInBackground();

}  // namespace halvo::ui
