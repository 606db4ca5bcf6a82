// The command layer's collection commands: each runs its domain command and tells the user
// how it went; a save says whether the editor it came from may close.
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/rpc/RpcReply.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

namespace {
// The context string is part of the key a translation is found under, so changing "Handlers" here
// alone would lose the translated text. The lookup runs on each call, so a translator installed
// later takes effect.
QString savedText() { return QCoreApplication::translate("Handlers", "Saved"); }
QString deletedText() { return QCoreApplication::translate("Handlers", "Deleted"); }
QString executedText() { return QCoreApplication::translate("Handlers", "Executed"); }
}  // namespace

// One fixed text serves here whatever went wrong: the outcome's own error text is not shown.
void Handlers::errorSending() { m_deps.ui->toast(commands::Collections::errorSendingText(), true); }

// The notice depends on the reply, the return value on outcome.ok. A save that the module accepted
// but the store did not therefore shows "Saved", then the error toast, and returns false, so the
// editor may not close.
bool Handlers::report(const Outcome& outcome, const QString& notice) {
    // A reply that passed yet a failed outcome: the module has the change, the local copy
    // could not take it.
    if (rpcResultOk(outcome.reply)) m_deps.ui->toast(notice, false);
    if (!outcome.ok) {
        errorSending();
        return false;
    }
    return true;
}

// ---- schedules ---------------------------------------------------------------------------

QCoro::Task<bool> Handlers::sched_upsert(ModuleVM module, ScheduleM schedule) {
    // This object may be destroyed while the command is awaited. The QPointer is then null, and
    // the short circuit at the end gives false without touching a member, where a plain this would
    // dangle.
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().saveSchedule(std::move(module), std::move(schedule));
    co_return self && report(o, savedText());
}

QCoro::Task<> Handlers::sched_del(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().deleteSchedule(std::move(module), id);
    // The task carries no value, so the result of report is dropped; if this object is gone,
    // nothing is shown.
    if (self) report(o, deletedText());
}

QCoro::Task<> Handlers::sched_run(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().runSchedule(std::move(module), id);
    if (self) report(o, executedText());
}

// ---- rules -------------------------------------------------------------------------------

QCoro::Task<bool> Handlers::ift_upsert(ModuleVM module, IFTTM rule) {
    QPointer<Handlers> self(this);
    // When a legacy module's kept rules cannot be read, the outcome fails without a reply: only
    // the error toast appears and the caller gets false.
    const Outcome o = co_await m_commands->collections().saveRule(std::move(module), std::move(rule));
    co_return self && report(o, savedText());
}

QCoro::Task<> Handlers::ift_del(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().deleteRule(std::move(module), id);
    if (self) report(o, deletedText());
}

QCoro::Task<> Handlers::ift_run(ModuleVM module, int64_t id) {
    // Generation 0 is answered here, before anything is sent. Collections::runRule would refuse it
    // too, but its text would be lost on the way, because report shows the general sending error
    // for a failed outcome.
    if (module.protocolGeneration == 0) {
        m_deps.ui->info(commands::Collections::notImplementedText());
        co_return;
    }
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().runRule(std::move(module), id);
    if (self) report(o, executedText());
}

// ---- automatic controls, scenes, groups ----------------------------------------------------

QCoro::Task<bool> Handlers::acs_upsert(ModuleVM module, AutomaticControlM control) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().saveAutomaticControl(std::move(module), std::move(control));
    co_return self && report(o, savedText());
}

QCoro::Task<> Handlers::acs_del(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().deleteAutomaticControl(std::move(module), id);
    if (self) report(o, deletedText());
}

QCoro::Task<bool> Handlers::scene_upsert(ModuleVM module, SceneM scene) {
    QPointer<Handlers> self(this);
    // The save patches only a scene list that is already stored; it does not create one, unlike a
    // saved schedule, rule or automatic control.
    const Outcome o = co_await m_commands->collections().saveScene(std::move(module), std::move(scene));
    co_return self && report(o, savedText());
}

QCoro::Task<> Handlers::scene_del(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().deleteScene(std::move(module), id);
    if (self) report(o, deletedText());
}

QCoro::Task<> Handlers::scene_run(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().runScene(std::move(module), id);
    if (self) report(o, executedText());
}

QCoro::Task<bool> Handlers::group_upsert(ModuleVM module, GroupM group) {
    QPointer<Handlers> self(this);
    // Groups follow the scenes: without a stored group list the saved group is not written
    // locally, even when the module accepts it.
    const Outcome o = co_await m_commands->collections().saveGroup(std::move(module), std::move(group));
    co_return self && report(o, savedText());
}

QCoro::Task<> Handlers::group_del(ModuleVM module, int64_t id) {
    QPointer<Handlers> self(this);
    const Outcome o = co_await m_commands->collections().deleteGroup(std::move(module), id);
    if (self) report(o, deletedText());
}

}  // namespace halvo
