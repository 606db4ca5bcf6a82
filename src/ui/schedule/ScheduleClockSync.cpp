/*
 * Asks the user, then sets a module's clock from this computer's over the local link and reports
 * whether that worked.
 */
#include "ui/schedule/ScheduleClockSync.h"

#include "core/time/Clock.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Dialogs.h"

#include <QCoreApplication>

namespace halvo {

// The parameters are taken by value because the coroutine may go on after the caller's own objects
// are gone.
QCoro::Task<bool> syncScheduleDeviceClock(QPointer<QWidget> screen, ScreenContext ctx, ModuleVM module) {
    if (module.localStatus != WSReconnectStatus::connected || !module.hasLocalIp()) {
        if (ctx.dialogs)
            ctx.dialogs->info(QCoreApplication::translate(
                "ScheduleClockStrip", "Connect to the same Wi-Fi as the device to sync its clock."));
        co_return false;
    }
    const std::optional<bool> yes =
        co_await dConfirmation(QCoreApplication::translate("ScheduleClockStrip", "Set device time using phone time?"));
    // A dialog closed without an answer counts as no.
    if (yes != true || !ctx.commands) co_return false;
    const Clock& clock = ctx.clock ? *ctx.clock : Clock::defaultClock();
    // Read after the answer, so the time spent on the question does not make it old. floor drops
    // the fraction: 10.9 s becomes 10.
    const int64_t unix = std::chrono::floor<std::chrono::seconds>(clock.now()).time_since_epoch().count();
    const Outcome set = co_await ctx.commands->collections().setScheduleClock(module, unix);
    if (set.ok) {
        if (ctx.dialogs) ctx.dialogs->toast(QCoreApplication::translate("ScheduleClockStrip", "Device clock updated"), false);
        co_return true;
    }
    if (screen && ctx.dialogs) ctx.dialogs->info(QCoreApplication::translate("ScheduleClockStrip", "Failed to set time"));
    co_return false;
}

}  // namespace halvo
