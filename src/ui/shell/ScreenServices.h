#pragma once
// The screen context of the window, built once from the services start-up made: the only
// place screens' services are looked up.
#include "ui/nav/ScreenContext.h"

#include <memory>

namespace halvo {

class Navigator;

std::shared_ptr<ScreenContext> buildScreenContext(Navigator* navigator);

}  // namespace halvo
