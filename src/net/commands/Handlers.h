#pragma once
// The command layer: what a user's tap on a module turns into. Each command builds its
// request, sends it by the road the module's generation calls for, tests the reply, patches
// the local copy, rebuilds the module list, fires the refresh signal and tells the user.
// A failed delivery is shown, never thrown.
#include "core/json/Json.h"
#include "core/module/ModuleVM.h"
#include "core/security/SSState.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class IModuleRequests;
class PacketRouter;
class StateDao;
struct LegacyModuleTarget;

// What the commands show; the UI layer implements it, tests record it.
class ICommandUi {
public:
    virtual ~ICommandUi() = default;
    // An information dialog.
    virtual void info(const QString& text) = 0;
    // An error notice shown for the requested time (the notice service caps it).
    virtual void errorNotice(const QString& text, std::chrono::milliseconds duration) = 0;
    // A short (2 s) or long (4 s) information notice.
    virtual void toast(const QString& text, bool isLong) = 0;
    // The duration sheet, starting at zero; none when dismissed.
    virtual QCoro::Task<std::optional<std::chrono::microseconds>> pickDuration() = 0;
    // The user's text for a failure of the HTTP client (or any other error).
    virtual QString errorMessage(std::exception_ptr error) = 0;
};

struct HandlersDeps {
    IModuleRequests* requests = nullptr;  // the central request path
    // The legacy send of a generation-0 module (local post ignoring the reply, else one
    // cloud frame).
    std::function<QCoro::Task<>(Json request, LegacyModuleTarget module)> sendOld;
    // A local post to a generation-0 module by its address alone; the reply is not read.
    std::function<QCoro::Task<Json>(QString address, Json request)> localPost;
    PacketRouter* router = nullptr;  // optimistic output marks
    StateDao* states = nullptr;
    ICommandUi* ui = nullptr;
    std::function<bool()> isDemoMode;
    // Rebuilds the module view models of the named module and fires the refresh signal.
    std::function<void(const QString& mid)> modulesChanged;
};

class Handlers : public QObject {
    Q_OBJECT
public:
    explicit Handlers(HandlersDeps deps, QObject* parent = nullptr);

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

    // The send options of the command pattern for this module.
    static struct SendOptions sendOptionsFor(const ModuleVM& module);
    static LegacyModuleTarget legacyTargetFor(const ModuleVM& module);

private:
    static bool isLocked(const ModuleDOut& out);
    // Reads the stored state, marks the output and writes it back (no suspension between).
    void patchOutput(const QString& mid, int64_t outputId, int state);

    HandlersDeps m_deps;
};

}  // namespace halvo
