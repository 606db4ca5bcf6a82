#pragma once
// The signed-in home page as start-up left the services: the shared module list, the hub
// and its cloud link, and one command layer for the process.
class QWidget;

namespace halvo {

class Handlers;
class ModuleListModel;
struct ScreenContext;

// The command layer, built on first use from the registered request road, router and
// stores; registered so every page shares it. Null when the module stores are not open.
Handlers* commandHandlers();

// The home screen over the context's services, or null without a module list (start-up
// failed before the module stores opened). Its module blocks open their screens through the
// context's navigator. Made under parent, where it is to stand: moving a styled tree styles
// it again.
QWidget* createSignedInHome(const ScreenContext& ctx, QWidget* drawer = nullptr, QWidget* parent = nullptr);

}  // namespace halvo
