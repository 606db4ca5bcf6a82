// Saving, deleting and running the items of a module's collections: schedules, rules,
// automatic controls, scenes and groups.
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/CollectionEdit.h"
#include "net/commands/Handlers.h"
#include "net/hub/IModuleRequests.h"
#include "net/jrpc/JRPC.h"
#include "store/DataDao.h"

#include <QCoreApplication>
#include <QPointer>

namespace halvo {

using collection_edit::Missing;
namespace edit = collection_edit;

namespace {
bool isLegacy(const ModuleVM& m) { return m.protocolGeneration == 0; }
}  // namespace

void Handlers::errorSending() { m_deps.ui->toast(QCoreApplication::translate("Handlers", "Error sending data"), true); }

void Handlers::changed(const QString& mid, bool recompute) {
    if (recompute && m_deps.modulesChanged) {
        m_deps.modulesChanged(mid);
        return;
    }
    if (m_deps.refresh) m_deps.refresh();
    else if (m_deps.modulesChanged) m_deps.modulesChanged(mid);
}

QCoro::Task<std::optional<Json>> Handlers::sendChecked(ModuleVM module, Json request) {
    QPointer<Handlers> self(this);
    std::optional<Json> reply;
    try {
        reply = co_await m_deps.requests->send_v2(std::move(request), sendOptionsFor(module));
    } catch (...) {
        LogA::e(QStringLiteral("module request failed"), errorText(std::current_exception()));
        reply.reset();
    }
    if (!self) co_return std::nullopt;
    // An error reply, the local time-out answer and the offline answer are failures too.
    if (!_rpc_result_ok(reply)) {
        errorSending();
        co_return std::nullopt;
    }
    co_return reply;
}

QCoro::Task<bool> Handlers::runEdit(ModuleVM module, Json request, Edit edit) {
    QPointer<Handlers> self(this);
    const auto reply = co_await sendChecked(module, std::move(request));
    if (!self || !reply) co_return false;
    LogA::i(edit.what, dumpJsonQ(*reply));
    m_deps.ui->toast(edit.notice, false);
    if (!edit.patch) co_return true;
    try {
        if (!m_deps.data) throw AppError(QStringLiteral("No module store"));
        if (!edit.patch()) co_return true;
    } catch (...) {
        LogA::e(QStringLiteral("stored collection not updated: ") + edit.what, errorText(std::current_exception()));
        errorSending();
        co_return false;
    }
    changed(module.mid, edit.recompute);
    if (edit.closeScreen) m_deps.ui->closeCurrentScreen();
    co_return true;
}

// ---- schedules ---------------------------------------------------------------------------

QCoro::Task<bool> Handlers::sched_upsert(ModuleVM module, ScheduleM schedule) {
    const QString mid = module.mid;
    const Json request = isLegacy(module) ? JRPC::sched_upsert_v0(schedule) : JRPC::sched_upsert(schedule);
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("schedule saved"), {}};
    e.patch = [data = m_deps.data, mid, schedule] {
        return edit::patch<ScheduleM>(*data, collection::Scheds, mid, Missing::create,
                                      [&](QList<ScheduleM>& items) { edit::upsertById(items, schedule); });
    };
    co_return co_await runEdit(std::move(module), request, std::move(e));
}

QCoro::Task<> Handlers::sched_del(ModuleVM module, int64_t id) {
    const QString mid = module.mid;
    const Json request = isLegacy(module) ? JRPC::sched_del_v0(id) : JRPC::sched_del_by_id(id);
    Edit e{QCoreApplication::translate("Handlers", "Deleted"), QStringLiteral("schedule deleted"), {}};
    e.patch = [data = m_deps.data, mid, id] {
        // Nothing stored: nothing to remove, yet the lists are redrawn.
        edit::patch<ScheduleM>(*data, collection::Scheds, mid, Missing::skip,
                               [id](QList<ScheduleM>& items) { edit::removeById(items, id); });
        return true;
    };
    co_await runEdit(std::move(module), request, std::move(e));
}

QCoro::Task<> Handlers::sched_run(ModuleVM module, int64_t id) {
    const Json request = isLegacy(module) ? JRPC::sched_run_v0(id) : JRPC::sched_run(id);
    Edit e{QCoreApplication::translate("Handlers", "Executed"), QStringLiteral("schedule run"), {}};
    co_await runEdit(std::move(module), request, std::move(e));
}

// ---- rules -------------------------------------------------------------------------------

namespace {
// Legacy modules take their whole rule list at once: the kept list with the change applied.
template <class Change>
Json legacyRuleList(const DataDao* data, const QString& mid, Change&& change) {
    if (!data) throw AppError(QStringLiteral("No module store"));
    auto kept = edit::stored<IFTTM>(*data, collection::Ifts, mid);
    QList<IFTTM> rules = kept ? kept->items : QList<IFTTM>{};
    change(rules);
    return JRPC::iftt_set_v0(std::vector<IFTTM>(rules.begin(), rules.end()));
}

// The rule edit of both generations: legacy modules keep their list with its item count.
template <class Change>
std::function<bool()> rulePatch(DataDao* data, const QString& mid, Missing missing, bool v0, Change change) {
    return [data, mid, missing, v0, change] {
        const bool written = edit::patch<IFTTM>(*data, collection::Ifts, mid, missing, change, v0);
        if (!written) LogA::e(QStringLiteral("no rules stored for ") + mid);
        return written;
    };
}
}  // namespace

QCoro::Task<bool> Handlers::ift_upsert(ModuleVM module, IFTTM rule) {
    const bool v0 = isLegacy(module);
    const auto upsert = [rule](QList<IFTTM>& items) { edit::upsertById(items, rule); };
    Json request;
    try {
        request = v0 ? legacyRuleList(m_deps.data, module.mid, upsert) : JRPC::ift_upsert(rule);
    } catch (...) {
        LogA::e(QStringLiteral("kept rules unreadable"), errorText(std::current_exception()));
        errorSending();
        co_return false;
    }
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("rule saved"), {}};
    // Read again on success: the kept list may have changed while the request was out.
    e.patch = rulePatch(m_deps.data, module.mid, Missing::create, v0, upsert);
    co_return co_await runEdit(std::move(module), request, std::move(e));
}

QCoro::Task<> Handlers::ift_del(ModuleVM module, int64_t id) {
    const bool v0 = isLegacy(module);
    const auto remove = [id](QList<IFTTM>& items) { edit::removeById(items, id); };
    Json request;
    try {
        request = v0 ? legacyRuleList(m_deps.data, module.mid, remove) : JRPC::ift_del_by_id(id);
    } catch (...) {
        LogA::e(QStringLiteral("kept rules unreadable"), errorText(std::current_exception()));
        errorSending();
        co_return;
    }
    Edit e{QCoreApplication::translate("Handlers", "Deleted"), QStringLiteral("rule deleted"), {}};
    e.patch = rulePatch(m_deps.data, module.mid, v0 ? Missing::create : Missing::skip, v0, remove);
    co_await runEdit(std::move(module), request, std::move(e));
}

QCoro::Task<> Handlers::ift_run(ModuleVM module, int64_t id) {
    if (isLegacy(module)) {
        m_deps.ui->info(QCoreApplication::translate("Handlers", "Not implemented"));
        co_return;
    }
    Edit e{QCoreApplication::translate("Handlers", "Executed"), QStringLiteral("rule run"), {}};
    co_await runEdit(std::move(module), JRPC::ift_run(id), std::move(e));
}

// ---- automatic controls, scenes, groups (current generation only) -------------------------

namespace {
// Patches a stored list only; without one nothing is written.
template <DocumentItem T, class Change>
std::function<bool()> storedOnly(DataDao* data, const char* type, const QString& mid, Change change,
                                 bool logMissing = false) {
    return [data, type, mid, change, logMissing] {
        const bool written = edit::patch<T>(*data, type, mid, Missing::skip, change);
        if (!written && logMissing) LogA::e(QStringLiteral("no %1 stored for %2").arg(QLatin1String(type), mid));
        return written;
    };
}
template <DocumentItem T>
auto upserting(T item) {
    return [item](QList<T>& items) { edit::upsertById(items, item); };
}
template <DocumentItem T>
auto removing(int64_t id) {
    return [id](QList<T>& items) { edit::removeById(items, id); };
}
}  // namespace

QCoro::Task<> Handlers::acs_upsert(ModuleVM module, AutomaticControlM control, bool pop_on_success) {
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("automatic control saved"), {}};
    e.patch = storedOnly<AutomaticControlM>(m_deps.data, collection::Acs, module.mid, upserting(control));
    e.closeScreen = pop_on_success;
    co_await runEdit(std::move(module), JRPC::acs_upsert(control), std::move(e));
}

QCoro::Task<> Handlers::acs_del(ModuleVM module, int64_t id) {
    Edit e{QCoreApplication::translate("Handlers", "Deleted"), QStringLiteral("automatic control deleted"), {}};
    e.patch =
        storedOnly<AutomaticControlM>(m_deps.data, collection::Acs, module.mid, removing<AutomaticControlM>(id), true);
    co_await runEdit(std::move(module), JRPC::acs_del_by_id(id), std::move(e));
}

QCoro::Task<> Handlers::scene_upsert(ModuleVM module, SceneM scene) {
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("scene saved"), {}};
    e.patch = storedOnly<SceneM>(m_deps.data, collection::Scenes, module.mid, upserting(scene));
    e.closeScreen = true;
    co_await runEdit(std::move(module), JRPC::scenes_upsert(scene), std::move(e));
}

QCoro::Task<> Handlers::scene_del(ModuleVM module, int64_t id) {
    Edit e{QCoreApplication::translate("Handlers", "Deleted"), QStringLiteral("scene deleted"), {}};
    e.patch = storedOnly<SceneM>(m_deps.data, collection::Scenes, module.mid, removing<SceneM>(id));
    e.recompute = false;
    co_await runEdit(std::move(module), JRPC::scene_del_by_id(id), std::move(e));
}

QCoro::Task<> Handlers::scene_run(ModuleVM module, int64_t id) {
    Edit e{QCoreApplication::translate("Handlers", "Executed"), QStringLiteral("scene run"), {}};
    co_await runEdit(std::move(module), JRPC::scenes_run(id), std::move(e));
}

QCoro::Task<> Handlers::group_upsert(ModuleVM module, GroupM group) {
    Edit e{QCoreApplication::translate("Handlers", "Saved"), QStringLiteral("group saved"), {}};
    e.patch = storedOnly<GroupM>(m_deps.data, collection::Groups, module.mid, upserting(group));
    e.recompute = false;
    e.closeScreen = true;
    co_await runEdit(std::move(module), JRPC::groups_upsert(group), std::move(e));
}

QCoro::Task<> Handlers::group_del(ModuleVM module, int64_t id) {
    Edit e{QCoreApplication::translate("Handlers", "Deleted"), QStringLiteral("group deleted"), {}};
    e.patch = storedOnly<GroupM>(m_deps.data, collection::Groups, module.mid, removing<GroupM>(id));
    e.recompute = false;
    co_await runEdit(std::move(module), JRPC::groups_del_by_id(id), std::move(e));
}

}  // namespace halvo
