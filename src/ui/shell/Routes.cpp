/*
 * Maps a screen value and its arguments to a freshly built page: create() is the single entry, and
 * the helpers before it check what a page needs before making it. Many of them first look args.mid
 * up in the context's module list, then unpack the value that the opener put into the arguments. A
 * request ends in one of three ways: the real page, a StandInPage (usually because the arguments
 * lack what the page edits), or null. Services come from the ScreenContext, and several callbacks
 * handed to pages guard them with QPointer, since a page may call them long after create() has
 * returned.
 */
#include "ui/shell/Routes.h"

#include "app/account/Auth.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "store/HomeLocationsPrefsDao.h"
#include "ui/controls/ACEditV.h"
#include "ui/controls/ACsV.h"
#include "ui/devices/DevicesV.h"
#include "ui/drawer/DrawerSections.h"
#include "ui/drawer/DrawerV.h"
#include "ui/kit/PageStack.h"
#include "ui/locations/HomeLocationManualOrderV.h"
#include "ui/locations/HomeLocationsV.h"
#include "ui/login/LanguageInitV.h"
#include "ui/login/LoginGetPhoneV.h"
#include "ui/login/PinCodeVerificationV.h"
#include "ui/module/IoEditorRules.h"
#include "ui/module/ModuleCardCommands.h"
#include "ui/module/ModuleDetailsV.h"
#include "ui/module/ModuleDetailsV2.h"
#include "ui/module/ModuleDinsEV.h"
#include "ui/module/ModuleDinsV.h"
#include "ui/module/ModuleDoutsEV.h"
#include "ui/module/ModuleInfoV.h"
#include "ui/module/network/CloudSettingsV.h"
#include "ui/module/network/ModuleNetworkSettingsV.h"
#include "ui/module/scenes/GroupEditV.h"
#include "ui/module/scenes/GroupsV.h"
#include "ui/module/scenes/SceneEditV.h"
#include "ui/module/scenes/ScenesV.h"
#include "ui/module/sensors/NivoSettingsV.h"
#include "ui/module/sensors/VirtualSensorSettingsV.h"
#include "ui/module/settings/DeviceSettingsV.h"
#include "ui/module/settings/MQTTEV.h"
#include "ui/module/settings/ModbusSettingsV.h"
#include "ui/module/settings/ModuleSettingsV.h"
#include "ui/module/settings/SimUsersV.h"
#include "ui/module/share/ShareWithV.h"
#include "ui/module/update/ModuleUpdateV.h"
#include "ui/nav/Navigator.h"
#include "ui/notify/EventsV.h"
#include "ui/notify/NotificationSettingsV.h"
#include "ui/notify/NotificationSettingsV2.h"
#include "ui/page/StandInPage.h"
#include "ui/rules/IFTTDetailsV.h"
#include "ui/rules/IFTTHomeV.h"
#include "ui/rules/IFT_ifV.h"
#include "ui/rules/actions/IFTT_thenCallV.h"
#include "ui/rules/actions/IFTT_thenNotifyV.h"
#include "ui/rules/actions/IFTT_thenSelectTypeV.h"
#include "ui/rules/actions/IFTT_thenSmsV.h"
#include "ui/rules/actions/IFTT_thenSwitchV.h"
#include "ui/schedule/SchedEditV.h"
#include "ui/schedule/SchedHomeV.h"
#include "ui/schedule/SchedOutputEditV.h"
#include "ui/security/IRRemotesV.h"
#include "ui/security/RFSensorEditV.h"
#include "ui/security/RFSensorsV.h"
#include "ui/security/RFSignalsV.h"
#include "ui/security/SSSettingsV.h"
#include "ui/settings/SettingsV.h"
#include "ui/shell/SignedInHome.h"
#include "ui/support/NewSupportTicketV.h"
#include "ui/support/SupportHubV.h"
#include "ui/support/SupportTicketV.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo::routes {

namespace {

// The answer for a request that is understood but cannot be filled, and for a screen value that
// has no row in create(). The page is given the screen and the arguments it was asked for.
QWidget* standIn(Screen screen, const ScreenArgs& args) { return new StandInPage(screen, args); }

// Null both when the context has no module list and when the list does not hold args.mid; the log
// line is the same for the two. Callers read the result while they build the page and never delete
// it.
const ModuleVM* listedModule(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = ctx.modules ? ctx.modules->find(args.mid) : nullptr;
    if (!vm) LogA::w(QStringLiteral("No listed module ") + args.mid);
    return vm;
}

// The protocol generation picks the page class: 1 gives ModuleDetailsV2, 0 gives ModuleDetailsV
// with its local calls, and any other value, say 2, opens nothing.
QWidget* moduleScreen(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm) return nullptr;
    if (vm->protocolGeneration == 1) return new ModuleDetailsV2(ctx, args, ctx.links);
    if (vm->protocolGeneration != 0) return nullptr;
    LegacyLocalCalls calls;
    // Without the command layer the page is still made, and calls goes to it as
    // default-constructed.
    if (ctx.commands) {
        // The page keeps these callbacks, so the settings object is held weakly and tested again
        // at every call.
        QPointer<commands::ModuleSettings> settings(&ctx.commands->moduleSettings());
        Clock* clock = ctx.clock;
        calls.readLocalConfig = [settings, clock](ModuleVM m) -> QCoro::Task<std::optional<LConfigM>> {
            if (!settings) co_return std::nullopt;
            // A coroutine's frame holds the lambda's parameters but not its captures. settings and
            // clock are therefore read before the await can suspend, and m is taken by value so
            // that it lasts until the answer.
            co_return co_await settings->readLocalConfig(std::move(m), ModuleDetailsV::kLocalConfigLimit, clock);
        };
        // Failure travels as an exception here, while readLocalConfig answers nullopt when the
        // settings object is gone: a failed Outcome is turned into an AppError that carries its
        // error text.
        calls.setTime = [settings, clock](ModuleVM m) -> QCoro::Task<> {
            if (!settings) throw AppError(QStringLiteral("No module settings"));
            const Outcome set = co_await settings->setTime(std::move(m), clock);
            if (!set.ok) throw AppError(set.error);
        };
    }
    return new ModuleDetailsV(ctx, args, ctx.links, std::move(calls));
}

// The lookup decides only whether the page opens. The page's status request goes through the
// handlers and answers false once they are gone.
QWidget* moduleInfo(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    QPointer<Handlers> h(ctx.handlers);
    return new ModuleInfoV(ctx, args, ctx.links, [h](ModuleVM m) -> QCoro::Task<bool> {
        if (!h) co_return false;
        co_return co_await h->status_get(std::move(m));
    });
}

QWidget* outputEditor(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm) return nullptr;
    // Without an output of the module to edit there is nothing to build.
    const std::optional<ModuleDOut> out = args.id ? vm->getSwichById(*args.id) : std::nullopt;
    if (!out) return standIn(Screen::outputEditor, args);
    // The editor works on a record made from the output, and saving goes through a function bound
    // to this module's mid.
    auto* page = new ModuleDoutsEV(ctx, ioeditor::doutRecord(*out), outputSaver(ctx, vm->mid));
    page->followModuleLink(vm->mid);
    return page;
}

// Follows the same steps as outputEditor, but the page also receives the outputs of the same
// module next to the input's record.
QWidget* inputEditor(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm) return nullptr;
    const ModuleDIn* in = args.id ? vm->getDinById(*args.id) : nullptr;
    if (!in) return standIn(Screen::inputEditor, args);
    auto* page = new ModuleDinsEV(ctx, ioeditor::dinRecord(*in), vm->outputs(), inputSaver(ctx, vm->mid));
    page->followModuleLink(vm->mid);
    return page;
}

// The lookup is only a gate: the page is given the context and the arguments, not the module that
// was found. settingsHub, modbusSettings and simUsers work the same way.
QWidget* inputList(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    return new ModuleDinsV(ctx, args);
}

QWidget* deviceSettingsForm(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    // Without the command layer there is no way to ask for the stored configuration, so this ends
    // in null with no dialog.
    if (!vm || !ctx.commands) return nullptr;
    // Without a stored configuration or a local address the form could only fail on Save:
    // nothing opens and the user is told why.
    const auto start = ctx.commands->moduleSettings().settingsFormStart(*vm);
    // The refusal text doubles as the verdict: empty means the form may open, anything else is
    // shown to the user as it is.
    if (!start.refusal.isEmpty()) {
        if (ctx.dialogs) ctx.dialogs->info(start.refusal);
        return nullptr;
    }
    // An empty refusal has to mean that config is set, because it is dereferenced here with no
    // further test. Keep that pairing if settingsFormStart changes.
    return new DeviceSettingsV(ctx, args, *start.config);
}

QWidget* settingsHub(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    return new ModuleSettingsV(ctx, args, ctx.links);
}

QWidget* modbusSettings(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    return new ModbusSettingsV(ctx, args);
}

QWidget* mqttSettings(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    // The editor starts from the local configuration the hub read; without one there is
    // nothing to show.
    const std::optional<LConfigM> config = args.valueAs<LConfigM>();
    if (!config) return standIn(Screen::mqttSettings, args);
    return new MQTTEV(ctx, args, *config);
}

QWidget* simUsers(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    return new SimUsersV(ctx, args);
}

QWidget* sceneEditor(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    // The list hands in the scene to edit, or a new one with its free id.
    if (!args.valueAs<SceneM>()) return standIn(Screen::sceneEditor, args);
    // The scene was only tested for above. The page gets the arguments that still carry it.
    return new SceneEditV(ctx, args);
}

QWidget* sensorEditor(const ScreenContext& ctx, Screen screen, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    // Without a sensor to edit there is nothing to build.
    if (!args.id) return standIn(screen, args);
    if (screen == Screen::virtualSensorSettings) return new VirtualSensorSettingsV(ctx, args);
    return new NivoSettingsV(ctx, args);
}

QWidget* groupEditor(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args)) return nullptr;
    if (!args.valueAs<GroupM>()) return standIn(Screen::groupEditor, args);
    return new GroupEditV(ctx, args);
}

QWidget* securitySettings(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm) return nullptr;
    // The settings start from the configuration as stored; the opener may hand it over.
    std::optional<ConfigM> stored = args.valueAs<ConfigM>();
    // A configuration handed over by the opener wins, and the stored one is asked for only when
    // there is none. The refusal text that deviceSettingsForm shows is not used here, as this
    // screen has its own notice.
    if (!stored && ctx.commands) stored = ctx.commands->moduleSettings().settingsFormStart(*vm).config;
    if (!stored) {
        // Nothing to edit: sending defaults would overwrite the module's own settings.
        if (ctx.dialogs)
            ctx.dialogs->errorNotice(QCoreApplication::translate("SSSettingsV", "Error getting information"),
                                     std::chrono::seconds(3));
        return standIn(Screen::securitySettings, args);
    }
    return new SSSettingsV(ctx, args, *stored);
}

QWidget* rfSensorEditor(const ScreenContext& ctx, const ScreenArgs& args) {
    const std::optional<SSSensor> sensor = args.valueAs<SSSensor>();
    if (!sensor) return standIn(Screen::rfSensorEditor, args);
    return new RFSensorEditV(ctx, args.mid, *sensor);
}

// Copies the listed modules by value, so a page's list is the one that held when the page was
// built. The result is empty when there is no model or when the model has no list to give.
QList<ModuleVM> listedModules(const ScreenContext& ctx) {
    QList<ModuleVM> modules;
    if (ctx.modules)
        if (const ModuleVMList list = ctx.modules->modules())
            for (const ModuleVM& vm : *list) modules << vm;
    return modules;
}

QWidget* signedInHome(const ScreenContext& ctx) {
    // Made where it stands: moving a styled tree styles it again. Its drawer is made when
    // first opened, or shown as the permanent panel.
    QWidget* parent = ctx.navigator ? ctx.navigator->stack() : nullptr;
    // ctx is captured by copy because the drawer can be made long after this call, when the
    // caller's reference may no longer be valid.
    return createSignedInHome(
        ctx, [ctx](QWidget* at) { return createDrawerV(ctx, at); }, parent);
}

QWidget* settings(const ScreenContext& ctx) {
    // SettingsV takes the theme controller by reference, so it cannot be built without one.
    if (!ctx.theme) return nullptr;
    SettingsV::Options o;
    o.versionText = ctx.versionText;
    // openLocations is set only when there is a navigator. The lambda tests it again because the
    // click comes later.
    if (QPointer<Navigator> nav = ctx.navigator)
        o.openLocations = [nav] {
            if (nav) nav->open(Screen::homeLocations);
        };
    return new SettingsV(*ctx.theme, o);
}

// Needs the stored location preferences; with none in the context nothing opens.
QWidget* homeLocations(const ScreenContext& ctx) {
    if (!ctx.homeLocations) return nullptr;
    return new HomeLocationsV(ctx.homeLocations, ctx.storeChanges, listedModules(ctx));
}

// args.text carries the scope whose order is edited. The label is worked out once from the current
// preferences, before the page is made.
QWidget* manualOrder(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!ctx.homeLocations) return nullptr;
    const QString label = homeLocationScopeLabel(ctx.homeLocations->get(), args.text);
    return new HomeLocationManualOrderV(ctx.homeLocations, args.text, label, listedModules(ctx));
}

// Unlike events(), this needs the module itself and not just its mid, so it must be listed.
QWidget* alertRules(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* vm = listedModule(ctx, args);
    if (!vm || !ctx.commands) return nullptr;
    return new NotificationSettingsV2(ctx, *vm, ctx.commands->notifications());
}

QWidget* events(const ScreenContext& ctx, const ScreenArgs& args) {
    // Only a non-empty mid is required, so the events of a module that is not in the list can
    // still be opened.
    if (args.mid.isEmpty() || !ctx.commands) return nullptr;
    // A plain pointer, so the command layer has to outlive the page. buildScreenContext takes it
    // from the Handlers that are registered for the process's lifetime.
    commands::Notifications* n = &ctx.commands->notifications();
    return new EventsV(ctx, args.mid, [n](QString mid) { return n->moduleEvents(std::move(mid)); });
}

QWidget* userAlarms(const ScreenContext& ctx, const ScreenArgs& args) {
    if (!listedModule(ctx, args) || !ctx.commands) return nullptr;
    commands::Notifications* n = &ctx.commands->notifications();
    // The user id is asked for at each call and not fixed when the page opens, so a change of
    // account is seen. It is nullopt once the Auth object is gone.
    QPointer<Auth> account(ctx.account);
    return new NotificationSettingsV(
        ctx, args.mid, [n](QString mid) { return n->moduleGet(std::move(mid)); },
        [n](QString mid, Json values) { return n->notifUserSet(std::move(mid), std::move(values)); },
        [account] { return account ? account->currentUserId() : std::nullopt; });
}

QWidget* networkSettings(const ScreenContext& ctx, const ScreenArgs& args) {
    // Opened with the local configuration its opener read and the address it read it from.
    const std::optional<LConfigM> config = args.valueAs<LConfigM>();
    const ModuleVM* vm = listedModule(ctx, args);
    if (!config || !vm) return standIn(Screen::moduleNetworkSettings, args);
    // The name is trimmed only for the test. A missing name or one of blanks falls back to the
    // mid, while " Hall " is used with its blanks.
    const QString label = vm->name && !vm->name->trimmed().isEmpty() ? *vm->name : vm->mid;
    // args.text is the address the configuration was read from, so the page's calls are bound to
    // that address and not to one looked up again.
    return new ModuleNetworkSettingsV(ctx, vm->mid, *config, vm->supportsWifiNetworkScan(),
                                      ModuleNetworkSettingsV::callsFor(ctx, vm->mid, args.text, label));
}

}  // namespace

QWidget* create(const ScreenContext& ctx, Screen screen, const ScreenArgs& args) {
    // There is no default row, so a compiler that checks switches over enums can point out a
    // screen that was added without one.
    switch (screen) {
    case Screen::languageInit: return new LanguageInitV(ctx);
    case Screen::loginPhone: return new LoginGetPhoneV(ctx);
    case Screen::loginCode:
        // The code page is about the number the code was sent to.
        if (args.text.isEmpty()) return standIn(screen, args);
        return new PinCodeVerificationV(ctx, args.text);
    case Screen::home: return signedInHome(ctx);
    case Screen::settings: return settings(ctx);
    case Screen::homeLocations: return homeLocations(ctx);
    case Screen::homeLocationManualOrder: return manualOrder(ctx, args);
    // buildScreenContext sets deviceManager only when there is a WsHub, so the page can be given
    // null here.
    case Screen::devices: return new DevicesV(ctx, ctx.deviceManager);
    case Screen::moduleDetails: return moduleScreen(ctx, args);
    case Screen::moduleSettings: return settingsHub(ctx, args);
    case Screen::deviceSettings: return deviceSettingsForm(ctx, args);
    case Screen::moduleInfo: return moduleInfo(ctx, args);
    case Screen::moduleUpdate: return listedModule(ctx, args) ? new ModuleUpdateV(ctx, args) : nullptr;
    case Screen::moduleNetworkSettings: return networkSettings(ctx, args);
    case Screen::cloudSettings:
        return listedModule(ctx, args) ? new CloudSettingsV(ctx, args, CloudSettingsV::callsFor(ctx)) : nullptr;
    case Screen::shareWith: return args.mid.isEmpty() ? standIn(screen, args) : new ShareWithV(ctx, args);
    case Screen::modbusSettings: return modbusSettings(ctx, args);
    case Screen::mqttSettings: return mqttSettings(ctx, args);
    case Screen::simUsers: return simUsers(ctx, args);
    case Screen::outputEditor: return outputEditor(ctx, args);
    case Screen::inputList: return inputList(ctx, args);
    case Screen::inputEditor: return inputEditor(ctx, args);
    case Screen::virtualSensorSettings: return sensorEditor(ctx, screen, args);
    case Screen::waterLevelSettings: return sensorEditor(ctx, screen, args);
    case Screen::scenes: return listedModule(ctx, args) ? new ScenesV(ctx, args) : nullptr;
    case Screen::sceneEditor: return sceneEditor(ctx, args);
    case Screen::groups: return listedModule(ctx, args) ? new GroupsV(ctx, args) : nullptr;
    case Screen::groupEditor: return groupEditor(ctx, args);
    case Screen::schedules: return listedModule(ctx, args) ? new SchedHomeV(ctx, args) : nullptr;
    case Screen::scheduleEditor: return listedModule(ctx, args) ? SchedEditV::create(ctx, args) : nullptr;
    // No check is made here, so the page has to cope with whatever the arguments hold.
    case Screen::scheduleOutputEditor: return new SchedOutputEditV(ctx, args);
    case Screen::rules: return listedModule(ctx, args) ? new IFTTHomeV(ctx, args) : nullptr;
    case Screen::ruleDetails: return IFTTDetailsV::create(ctx, args);
    case Screen::ruleConditions: return IFT_ifV::create(ctx, args);
    case Screen::ruleActionType: return IFTT_thenSelectTypeV::create(ctx, args);
    case Screen::ruleSwitchAction: return IFTT_thenSwitchV::create(ctx, args);
    case Screen::ruleNotifyAction: return IFTT_thenNotifyV::create(ctx, args);
    case Screen::ruleSmsAction: return IFTT_thenSmsV::create(ctx, args);
    case Screen::ruleCallAction: return IFTT_thenCallV::create(ctx, args);
    case Screen::automaticControls: return listedModule(ctx, args) ? new ACsV(ctx, args) : nullptr;
    case Screen::automaticControlEditor: {
        // Without its module or control the editor has nothing to edit.
        if (QWidget* page = ACEditV::create(ctx, args)) return page;
        return standIn(screen, args);
    }
    case Screen::securitySettings: return securitySettings(ctx, args);
    case Screen::rfSensors: return listedModule(ctx, args) ? new RFSensorsV(ctx, args) : nullptr;
    case Screen::rfSensorEditor: return rfSensorEditor(ctx, args);
    // The braces are needed: without them the later case labels would jump past the initialisation
    // of vm, which C++ does not allow.
    case Screen::rfSignals: {
        const ModuleVM* vm = listedModule(ctx, args);
        return vm ? new RFSignalsV(ctx, *vm) : nullptr;
    }
    case Screen::irRemotes: {
        const ModuleVM* vm = listedModule(ctx, args);
        return vm ? new IRRemotesV(ctx, *vm) : nullptr;
    }
    case Screen::events: return events(ctx, args);
    case Screen::notificationSettings: return alertRules(ctx, args);
    case Screen::notificationSettingsLegacy: return userAlarms(ctx, args);
    case Screen::supportHub: return new SupportHubV(ctx);
    case Screen::supportTicket:
        if (args.text.isEmpty()) return standIn(screen, args);
        // The flag is optional in the arguments and counts as false when the opener gave none.
        return new SupportTicketV(ctx, args.text, args.valueAs<bool>().value_or(false));
    case Screen::newSupportTicket: {
        // The hub hands in the configuration it loaded; without one there is no form.
        const std::optional<SupportConfiguration> configuration = args.valueAs<SupportConfiguration>();
        if (!configuration) return standIn(screen, args);
        return new NewSupportTicketV(ctx, *configuration);
    }
    }
    // Reached only by a screen value that matched no row, since every row above returns.
    return standIn(screen, args);
}

}  // namespace halvo::routes
