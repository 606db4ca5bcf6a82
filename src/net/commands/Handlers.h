#pragma once
// The command layer of the older screens: what a user's tap on a module card turns into.
// The commands by domain (Commands) build each request, send it by the road the module's
// generation calls for, test the reply and patch the local copy; Handlers adds the notices
// and questions around them. A failed delivery is shown, never thrown.
#include "core/json/Json.h"
#include "core/module/CIcon.h"
#include "core/module/LConfigM.h"
#include "core/module/ModuleVM.h"
#include "core/security/SSState.h"
#include "net/commands/CommandDeps.h"
#include "net/commands/Outcome.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class Commands;

// A name and an icon picked in the name-and-icon dialog.
struct NameAndIcon {
    QString name;
    const CIcon* icon = nullptr;
};

// The notices and questions of the commands; the UI layer implements it, tests record it.
// Nothing here opens or closes a page: the page that asked does.
class ICommandUi {
public:
    virtual ~ICommandUi() = default;
    // An information dialog.
    virtual void info(const QString& text) = 0;
    // The same dialog, awaited: completes when the user closed it.
    virtual QCoro::Task<> infoClosed(QString text) {
        info(text);
        co_return;
    }
    // An error notice shown for the requested time (the notice service caps it).
    virtual void errorNotice(const QString& text, std::chrono::milliseconds duration) = 0;
    // A short (2 s) or long (4 s) information notice.
    virtual void toast(const QString& text, bool isLong) = 0;
    // The duration sheet, starting at zero; none when dismissed.
    virtual QCoro::Task<std::optional<std::chrono::microseconds>> pickDuration() = 0;
    // The user's text for a failure of the HTTP client (or any other error).
    virtual QString errorMessage(std::exception_ptr error) = 0;

    // The 3 s information notice.
    virtual void snackbar(const QString& text) { toast(text, false); }
    // A yes/no question; true only when the user confirmed.
    virtual QCoro::Task<bool> confirm(QString /*text*/) { co_return false; }
    // The name-and-icon dialog, starting at the given values; none when dismissed.
    virtual QCoro::Task<std::optional<NameAndIcon>> editNameAndIcon(QString /*name*/, const CIcon* /*icon*/) {
        co_return std::nullopt;
    }
};

// The command layer's needs: those of the domain commands, the UI it tells and the one-way
// frames of the legacy module screen.
struct HandlersDeps : CommandDeps {
    ICommandUi* ui = nullptr;
};

class Handlers : public QObject {
    Q_OBJECT
public:
    explicit Handlers(HandlersDeps deps, QObject* parent = nullptr);

    // The domain commands these wrappers run; new screens use them directly.
    Commands& commands() const { return *m_commands; }

    static bool _rpc_result_ok(const std::optional<Json>& reply);
    static inline const char* const kLockedText = "Output is locked by security system";

    // Switches the output to the other state; a locked output is refused.
    QCoro::Task<> onSwitchTap(ModuleVM module, int64_t outputId);
    // Asks for a duration and switches the output on for that time.
    QCoro::Task<> onSwitchLongTap(ModuleVM module, int64_t outputId);
    QCoro::Task<> _onSwitchCmdRaw(ModuleVM module, int64_t outputId, int state,
                                  std::optional<std::chrono::microseconds> duration = std::nullopt);
    void _demoSwitchToggle(const ModuleVM& module, int64_t outputId, int state);
    // Arms or disarms the module's security system.
    QCoro::Task<> on_security_system_state_tap(ModuleVM module, SSState target);

    // ---- collections ---------------------------------------------------------------------
    // Saves, deletes and runs the items of a module's collections. Success needs a reply
    // that passes the reply test; the stored collection is patched only then. A save's
    // true says the editor it came from may close.
    QCoro::Task<bool> sched_upsert(ModuleVM module, ScheduleM schedule);
    QCoro::Task<> sched_del(ModuleVM module, int64_t id);
    QCoro::Task<> sched_run(ModuleVM module, int64_t id);
    QCoro::Task<bool> ift_upsert(ModuleVM module, IFTTM rule);
    QCoro::Task<> ift_del(ModuleVM module, int64_t id);
    QCoro::Task<> ift_run(ModuleVM module, int64_t id);
    QCoro::Task<bool> acs_upsert(ModuleVM module, AutomaticControlM control);
    QCoro::Task<> acs_del(ModuleVM module, int64_t id);
    QCoro::Task<bool> scene_upsert(ModuleVM module, SceneM scene);
    QCoro::Task<> scene_del(ModuleVM module, int64_t id);
    QCoro::Task<> scene_run(ModuleVM module, int64_t id);
    QCoro::Task<bool> group_upsert(ModuleVM module, GroupM group);
    QCoro::Task<> group_del(ModuleVM module, int64_t id);

    // Renames an output or input from the rows of the legacy module screen.
    QCoro::Task<> onSubmoduleOutputLongTap(ModuleVM module, int64_t outputId);
    QCoro::Task<> onSubmoduleInputLongTap(ModuleVM module, int64_t inputId);

    // ---- the module as a whole -------------------------------------------------------------
    // True when the module took it (the editor may close).
    QCoro::Task<bool> on_dout_save(ModuleVM module, DoutM1 output);
    QCoro::Task<bool> on_din_save(ModuleVM module, DinM1 input);
    QCoro::Task<bool> on_lconfig_save(ModuleVM module, LConfigM config);
    // Switches the module's cloud access over its local link; throws on failure.
    QCoro::Task<> onRemoteNetworkSet(ModuleVM module, bool enable);
    // True when the module's local data was deleted (after the user confirmed). A failed
    // removal from the cloud account still deletes it, and says remote access stays.
    QCoro::Task<bool> onDeleteModuleRemote(ModuleVM module);
    QCoro::Task<> onForgetModuleLocal(ModuleVM module);
    QCoro::Task<> onHideModuleLocal(ModuleVM module);
    QCoro::Task<> deleteModuleLocalCacheByMid(std::optional<QString> ip, bool hide, QString mid,
                                              std::optional<ConfigM> config);
    QCoro::Task<> _deleteModuleLocalCache(ModuleVM module, bool hide);
    static ConfigM _moduleRegistryConfig(const ModuleVM& module);
    // Reads the module's live state; true when it was stored.
    QCoro::Task<bool> status_get(ModuleVM module, bool localOnly = false, bool silent = false);

    // The send options of the command pattern for this module.
    static struct SendOptions sendOptionsFor(const ModuleVM& module);
    static LegacyModuleTarget legacyTargetFor(const ModuleVM& module);

private:
    static bool isLocked(const ModuleDOut& out);
    // Reads the stored state, marks the output and writes it back (no suspension between).
    void patchOutput(const QString& mid, int64_t outputId, int state);

    void errorSending();
    // Tells the user how a save, delete or run went, as this layer always has: the
    // command's notice once the module accepted, the long "Error sending data" on any
    // failure. True when ok.
    bool report(const Outcome& outcome, const QString& notice);

    HandlersDeps m_deps;
    Commands* m_commands;
};

}  // namespace halvo
