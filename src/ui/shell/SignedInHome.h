#pragma once
// The signed-in home page over the screen context: the shared module list, the hub and its
// cloud link, and the window's command layer.
#include <functional>

class QWidget;

namespace halvo {

struct ScreenContext;

// The home screen over the context's services, or null without a module list (start-up
// failed before the module stores opened). Its module blocks open their screens through the
// context's navigator. Made under parent, where it is to stand: moving a styled tree styles
// it again. makeDrawer makes its drawer when first needed.
QWidget* createSignedInHome(const ScreenContext& ctx, std::function<QWidget*(QWidget* parent)> makeDrawer = {},
                            QWidget* parent = nullptr);

}  // namespace halvo
