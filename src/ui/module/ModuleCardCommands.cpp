/*
 * Builds the callbacks that module cards and editors run, so that those widgets need no access to
 * the navigator or the command objects. Openers turn a module and an item id into a navigator
 * page, while savers look the module up by its mid and pass it on with the edited record. The
 * callbacks can outlive the screen context they were made from, so they hold guarded pointers and
 * check them when run.
 */
#include "ui/module/ModuleCardCommands.h"

#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/commands/Outputs.h"
#include "net/vm/ModuleListModel.h"
#include "ui/home/HomeView.h"
#include "ui/nav/Navigator.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

namespace {

QString notSentText() { return QCoreApplication::translate("ModuleCardCommands", "Error sending data"); }

// The parameters are taken by value because they must live in the coroutine's frame across the
// co_await; references could dangle once the caller returns.
QCoro::Task<Outcome> saveOutputOf(QPointer<Commands> c, QPointer<ModuleListModel> modules, QString mid, DoutM1 d) {
    const ModuleVM* vm = modules ? modules->find(mid) : nullptr;
    if (!c || !vm) co_return Outcome::failure(notSentText());
    // Copied before the co_await, since find() returns a pointer into the list, which may change
    // while the save is pending.
    ModuleVM module = *vm;
    co_return co_await c->outputs().saveOutput(std::move(module), std::move(d));
}

QCoro::Task<Outcome> saveInputOf(QPointer<Commands> c, QPointer<ModuleListModel> modules, QString mid, DinM1 d) {
    const ModuleVM* vm = modules ? modules->find(mid) : nullptr;
    if (!c || !vm) co_return Outcome::failure(notSentText());
    ModuleVM module = *vm;
    co_return co_await c->outputs().saveInput(std::move(module), std::move(d));
}

}  // namespace

void addEditorOpeners(OutputCommands& commands, Navigator* navigator) {
    QPointer<Navigator> nav(navigator);
    // A navigator that is gone makes the opener do nothing, and the task still completes normally.
    commands.openSettings = [nav](ModuleVM vm, int64_t id) -> QCoro::Task<> {
        if (nav) nav->open(Screen::outputEditor, ScreenArgs::item(vm.mid, id));
        co_return;
    };
    commands.openInputSettings = [nav](ModuleVM vm, int64_t id) -> QCoro::Task<> {
        if (nav) nav->open(Screen::inputEditor, ScreenArgs::item(vm.mid, id));
        co_return;
    };
}

OutputCommands moduleCardCommands(const ScreenContext& ctx) {
    // The switching commands come first; addEditorOpeners() then replaces just the two settings
    // openers.
    OutputCommands c = outputCommandsOf(ctx.handlers);
    addEditorOpeners(c, ctx.navigator);
    return c;
}

SensorCardContext sensorCardContext(const ScreenContext& ctx) {
    QPointer<Navigator> nav(ctx.navigator);
    SensorCardContext s;
    s.clock = ctx.clock;
    s.openPage = [nav](SensorPage page, const ModuleVM& vm, int64_t sensorId) {
        if (!nav) return;
        // Any page other than VirtualSensorSettings opens the water level settings, so a new
        // SensorPage value needs its own case here.
        nav->open(page == SensorPage::VirtualSensorSettings ? Screen::virtualSensorSettings
                                                            : Screen::waterLevelSettings,
                  ScreenArgs::item(vm.mid, sensorId));
    };
    return s;
}

std::function<QCoro::Task<Outcome>(DoutM1)> outputSaver(const ScreenContext& ctx, QString mid) {
    QPointer<Commands> h(ctx.commands);
    QPointer<ModuleListModel> modules(ctx.modules);
    // This lambda is not a coroutine itself: it hands copies of its captures to saveOutputOf(), so
    // a save under way doesn't depend on the std::function staying alive.
    return [h, modules, mid](DoutM1 d) { return saveOutputOf(h, modules, mid, std::move(d)); };
}

std::function<QCoro::Task<Outcome>(DinM1)> inputSaver(const ScreenContext& ctx, QString mid) {
    QPointer<Commands> h(ctx.commands);
    QPointer<ModuleListModel> modules(ctx.modules);
    return [h, modules, mid](DinM1 d) { return saveInputOf(h, modules, mid, std::move(d)); };
}

}  // namespace halvo
