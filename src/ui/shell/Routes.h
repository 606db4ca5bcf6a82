#pragma once
// The routes: which class builds the page of each screen. Routes.cpp is the only file that
// includes every screen; a screen issue replaces its screen's stand-in row with its class.
#include "ui/nav/Screen.h"
#include "ui/nav/ScreenContext.h"

class QWidget;

namespace halvo::routes {

// The page of the screen for these arguments; null when they name nothing to show (e.g. a
// module that is not listed).
QWidget* create(const ScreenContext& ctx, Screen screen, const ScreenArgs& args);

}  // namespace halvo::routes
