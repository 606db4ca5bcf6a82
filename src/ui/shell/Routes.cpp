#include "ui/shell/Routes.h"

#include "core/log/LogA.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/commands/ModuleScreens.h"
#include "ui/nav/Navigator.h"
#include "ui/page/StandInPage.h"

namespace halvo::routes {

namespace {

QWidget* standIn(Screen screen, const ScreenArgs& args) { return new StandInPage(screen, args); }

const ModuleVM* listedModule(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = ctx.modules ? ctx.modules->find(args.mid) : nullptr;
    if (!vm) LogA::w(QStringLiteral("No listed module ") + args.mid);
    return vm;
}

QWidget* moduleScreen(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm) return nullptr;
    std::function<void()> settings;
    if (vm->protocolGeneration == 0) {
        Navigator* nav = ctx.navigator;
        settings = [nav, mid = vm->mid] {
            if (nav) nav->open(Screen::deviceSettings, ScreenArgs::module(mid));
        };
    }
    return createModuleScreen(*vm, std::move(settings));
}

QWidget* deviceSettingsForm(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm || !ctx.commands) return nullptr;
    // Without a stored configuration or a local address the form could only fail on Save:
    // nothing opens and the user is told why.
    const auto start = ctx.commands->moduleSettings().settingsFormStart(*vm);
    if (!start.refusal.isEmpty()) {
        if (ctx.dialogs) ctx.dialogs->info(start.refusal);
        return nullptr;
    }
    return createModuleSettingsScreen(*vm, start.config);
}

}  // namespace

QWidget* create(const ScreenContext& ctx, Screen screen, const ScreenArgs& args) {
    switch (screen) {
    case Screen::languageInit: return standIn(screen, args);
    case Screen::loginPhone: return standIn(screen, args);
    case Screen::loginCode: return standIn(screen, args);
    case Screen::home: return standIn(screen, args);
    case Screen::settings: return standIn(screen, args);
    case Screen::homeLocations: return standIn(screen, args);
    case Screen::homeLocationManualOrder: return standIn(screen, args);
    case Screen::devices: return standIn(screen, args);
    case Screen::dashboard: return standIn(screen, args);
    case Screen::moduleDetails: return moduleScreen(ctx, args);
    case Screen::moduleSettings: return standIn(screen, args);
    case Screen::deviceSettings: return deviceSettingsForm(ctx, args);
    case Screen::moduleInfo: return standIn(screen, args);
    case Screen::moduleUpdate: return standIn(screen, args);
    case Screen::moduleNetworkSettings: return standIn(screen, args);
    case Screen::cloudSettings: return standIn(screen, args);
    case Screen::shareWith: return standIn(screen, args);
    case Screen::modbusSettings: return standIn(screen, args);
    case Screen::mqttSettings: return standIn(screen, args);
    case Screen::simUsers: return standIn(screen, args);
    case Screen::outputEditor: return standIn(screen, args);
    case Screen::inputList: return standIn(screen, args);
    case Screen::inputEditor: return standIn(screen, args);
    case Screen::virtualSensorSettings: return standIn(screen, args);
    case Screen::waterLevelSettings: return standIn(screen, args);
    case Screen::scenes: return standIn(screen, args);
    case Screen::sceneEditor: return standIn(screen, args);
    case Screen::groups: return standIn(screen, args);
    case Screen::groupEditor: return standIn(screen, args);
    case Screen::schedules: return standIn(screen, args);
    case Screen::scheduleEditor: return standIn(screen, args);
    case Screen::scheduleOutputEditor: return standIn(screen, args);
    case Screen::rules: return standIn(screen, args);
    case Screen::ruleDetails: return standIn(screen, args);
    case Screen::ruleConditions: return standIn(screen, args);
    case Screen::ruleActionType: return standIn(screen, args);
    case Screen::ruleSwitchAction: return standIn(screen, args);
    case Screen::ruleNotifyAction: return standIn(screen, args);
    case Screen::ruleSmsAction: return standIn(screen, args);
    case Screen::ruleCallAction: return standIn(screen, args);
    case Screen::automaticControls: return standIn(screen, args);
    case Screen::automaticControlEditor: return standIn(screen, args);
    case Screen::securitySettings: return standIn(screen, args);
    case Screen::rfSensors: return standIn(screen, args);
    case Screen::rfSensorEditor: return standIn(screen, args);
    case Screen::rfSignals: return standIn(screen, args);
    case Screen::irRemotes: return standIn(screen, args);
    case Screen::events: return standIn(screen, args);
    case Screen::notificationSettings: return standIn(screen, args);
    case Screen::notificationSettingsLegacy: return standIn(screen, args);
    case Screen::supportHub: return standIn(screen, args);
    case Screen::supportTicket: return standIn(screen, args);
    case Screen::newSupportTicket: return standIn(screen, args);
    }
    return standIn(screen, args);
}

}  // namespace halvo::routes
