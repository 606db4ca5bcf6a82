#include "ui/shell/FontWarmup.h"

#include "ui/theme/AppFonts.h"

#include <QFontDatabase>
#include <QThreadPool>

namespace halvo::ui {

void warmFontsInBackground() {
    // The first text laid out reads the font configuration and lists every system font, and the
    // theme then registers the app's own fonts (together a good part of a cold start's first
    // frames). The font database is shared between threads under its own lock, so a pool
    // thread does both while the UI thread makes the window; a text laid out meanwhile waits
    // on the lock for what it would have done itself.
    QThreadPool::globalInstance()->start([] {
        (void)QFontDatabase::families();
        (void)appFontFamily();
    });
}

}  // namespace halvo::ui
