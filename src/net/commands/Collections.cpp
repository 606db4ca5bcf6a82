/*
 * Pairs each edit of a module's collections with a patch closure for the stored copy and hands
 * both to sendAndPatch; runs and sensor tests only send. Generation 0 modules branch off to older
 * request forms, and for rules to a request built from the stored list itself. The clock and
 * sensor reads store what the reply carries instead of applying a patch. Patches outlive the call
 * that builds them, so they hold copies of the item and module id, but only a raw pointer to the
 * store, which must still exist when they run.
 */
#include "net/commands/Collections.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/CollectionEdit.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/IModuleRequests.h"
#include "net/jrpc/JRPC.h"
#include "net/router/PacketRouter.h"
#include "net/rpc/ReplyError.h"
#include "net/rpc/RpcReply.h"
#include "store/DataDao.h"

#include <QPointer>

#include <QCoreApplication>

namespace halvo::commands {

namespace {
namespace edit = collection_edit;
using edit::Missing;

bool isLegacyModule(const ModuleVM& m) { return m.protocolGeneration == 0; }

// Patches the module's stored list of that kind; missing says what happens without one.
template <DocumentItem T, class Change>
std::function<bool()> listPatch(DataDao* data, const char* type, const QString& mid, Missing missing, Change change,
                                bool legacyCount = false) {
    // Captured by value because the closure runs after the reply, when the references passed in
    // may be gone. Only the pointer of type is copied, so it has to be a lasting constant such as
    // collection::Scheds.
    return [data, type, mid, missing, change, legacyCount] {
        // False means that no list was stored and missing said skip; a stored list that cannot be
        // read throws instead.
        const bool written = edit::patch<T>(*data, type, mid, missing, change, legacyCount);
        if (!written) LogA::d(QStringLiteral("no %1 stored for %2").arg(QLatin1String(type), mid));
        return written;
    };
}
template <DocumentItem T>
auto upsertOf(T item) {
    // The closure owns its copy of the item and can be applied to more than one list. With ids 3
    // and 7 stored, an item with id 7 replaces the second in place, while one with id 9 is
    // appended as a third.
    return [item](QList<T>& items) { edit::upsertById(items, item); };
}
template <DocumentItem T>
auto removalOf(int64_t id) {
    // T has to be named by the caller, since it cannot be deduced from an id. An id that is not in
    // the list leaves the list as it was.
    return [id](QList<T>& items) { edit::removeById(items, id); };
}

// The kept rule list of a legacy module with the change applied, as the module takes it.
template <class Change>
Json legacyRuleRequest(const DataDao* data, const QString& mid, Change&& change) {
    // Throwing here, as for an unreadable list, stops the command before it sends. A request built
    // without the kept rules would hand the module an incomplete list as its whole one.
    if (!data) throw AppError(QStringLiteral("No module store"));
    auto kept = edit::stored<IFTTM>(*data, collection::Ifts, mid);
    // The change works on a copy, so the store stays untouched until the patch runs. No stored
    // list counts as an empty one: a first save sends one rule, a deletion sends none.
    QList<IFTTM> rules = kept ? kept->items : QList<IFTTM>{};
    change(rules);
    return JRPC::iftt_set_v0(std::vector<IFTTM>(rules.begin(), rules.end()));
}
}  // namespace

QString Collections::notImplementedText() { return QCoreApplication::translate("Handlers", "Not implemented"); }

// ---- schedules -----------------------------------------------------------------------------

QCoro::Task<Outcome> Collections::saveSchedule(ModuleVM module, ScheduleM schedule) {
    // Taken from module while it is still whole; it is moved away in the last statement.
    const bool legacy = isLegacyModule(module);
    const Json request = legacy ? JRPC::sched_upsert_v0(schedule) : JRPC::sched_upsert(schedule);
    // The older form carries less than the current one: keep what the module was given.
    const ScheduleM kept = legacy ? ScheduleM::fromMap_v0(request.at("params")) : schedule;
    // The id read back from the older form decides which stored schedule is replaced. The patch
    // must be built before module is moved, as it copies module.mid.
    auto patch = listPatch<ScheduleM>(m_deps.data, collection::Scheds, module.mid, Missing::create, upsertOf(kept));
    co_return co_await sendAndPatch(std::move(module), request, std::move(patch));
}

QCoro::Task<Outcome> Collections::deleteSchedule(ModuleVM module, int64_t id) {
    const Json request = isLegacyModule(module) ? JRPC::sched_del_v0(id) : JRPC::sched_del_by_id(id);
    // Written out instead of using listPatch, which would give false when no schedule list is
    // stored; this patch gives true in that case too. The init captures copy the id out of module
    // before the move.
    auto patch = [data = m_deps.data, mid = module.mid, id] {
        // Nothing stored: nothing to remove.
        edit::patch<ScheduleM>(*data, collection::Scheds, mid, Missing::skip, removalOf<ScheduleM>(id));
        return true;
    };
    co_return co_await sendAndPatch(std::move(module), request, std::move(patch));
}

QCoro::Task<Outcome> Collections::runSchedule(ModuleVM module, int64_t id) {
    const Json request = isLegacyModule(module) ? JRPC::sched_run_v0(id) : JRPC::sched_run(id);
    // A run leaves the stored list as it is, so there is no patch.
    co_return co_await send(std::move(module), request);
}

namespace {

// The local road opens only with a connected socket, the cloud only when the module allows it and
// localOnly is not set. Both can end up closed, so a caller has to test the flags or the link
// itself before sending. An unnamed module is labelled with its id.
SendOptions clockOptions(const ModuleVM& module, bool localOnly) {
    SendOptions o;
    o.allowLocal = module.localStatus == WSReconnectStatus::connected;
    o.allowCloud = !localOnly && module.isCloudAccessEnabled();
    o.localIp = module.localIp;
    o.mid = module.mid;
    o.localAuthLabel = module.name.value_or(module.mid);
    o.promptConnectionErrors = false;
    o.promptDeviceErrors = false;
    return o;
}

}  // namespace

QCoro::Task<Outcome> Collections::readScheduleClock(ModuleVM module, bool localOnly) {
    QPointer<Collections> self(this);
    std::optional<Json> reply;
    try {
        // The throw lands in the catch below, so a missing dependency ends as the same failure as
        // a send that throws.
        if (!m_deps.requests || !m_deps.router) throw AppError(QStringLiteral("No request road"));
        SendOptions o = clockOptions(module, localOnly);
        if (!o.allowLocal && !o.allowCloud) co_return Outcome::failure(errorSendingText());
        reply = co_await m_deps.requests->send_v2(JRPC::status_get(), std::move(o));
        // Has to come before the router is used: m_deps belongs to this object, which may have
        // gone during the wait.
        if (!self) co_return Outcome::failure(errorSendingText());
        if (!rpcResultOk(reply)) co_return Outcome::failure(replyFailureText(reply, errorSendingText()), reply);
        const Json* params = json::find(*reply, "params");
        if (!params || !params->is_object()) co_return Outcome::failure(errorSendingText(), reply);
        // module is this coroutine's own copy, so the local status passed here is the one from
        // before the request, not the present one. It must not be moved into the send for that
        // reason.
        const bool isLocal = CommunicationService::resolvedResponseTransport(
                                 *reply, module.localStatus == WSReconnectStatus::connected) == ConfigTransport::local;
        if (!m_deps.router->storeIncomingStateMap(*params, isLocal, module.mid))
            co_return Outcome::failure(errorSendingText(), reply);
    } catch (...) {
        // Reached also when this object is gone, so only static texts are used here and no member.
        LogA::w(QStringLiteral("schedule clock read failed: ") + errorText(std::current_exception()));
        co_return Outcome::failure(errorSendingText());
    }
    co_return Outcome::success(std::move(reply));
}

QCoro::Task<Outcome> Collections::setScheduleClock(ModuleVM module, int64_t unixSeconds) {
    QPointer<Collections> self(this);
    // Stricter than the read: an address is needed besides the connected socket, and there is no
    // cloud road to fall back on.
    if (module.localStatus != WSReconnectStatus::connected || !module.hasLocalIp() || !m_deps.requests)
        co_return Outcome::failure(errorSendingText());
    SendOptions o = clockOptions(module, true);
    o.promptConnectionErrors = false;
    Json params = Json::object();
    // Whole seconds, not milliseconds: the request carries for example {"unixtime": 1700000000}.
    params["unixtime"] = unixSeconds;
    const Json request = JRPC::request("time.set", std::move(params));
    std::optional<Json> reply;
    try {
        reply = co_await m_deps.requests->send_v2(request, std::move(o));
    } catch (...) {
        LogA::w(QStringLiteral("time.set failed: ") + errorText(std::current_exception()));
        // An exception is turned into a missing reply, so both take the failure path below.
        reply.reset();
    }
    // Needed before the follow-up read, which is called on this object.
    if (!self) co_return Outcome::failure(errorSendingText());
    LogA::d(QStringLiteral("time.set result = ") + (reply ? dumpJsonQ(*reply) : QStringLiteral("none")));
    if (!rpcResultOk(reply)) co_return Outcome::failure(replyFailureText(reply, errorSendingText()), reply);
    // The read only renews the clock shown; the clock is set whatever it says.
    co_await readScheduleClock(module, true);
    co_return Outcome::success(std::move(reply));
}

// ---- rules ---------------------------------------------------------------------------------

QCoro::Task<Outcome> Collections::saveRule(ModuleVM module, IFTTM rule) {
    const bool legacy = isLegacyModule(module);
    // Used twice for a legacy module: on the kept list to build the request, then on the list
    // stored when the reply arrives. With rules 1 and 2 kept, saving 2 sends 1 and the new 2; if
    // rule 5 was stored meanwhile, the patch leaves 1, the new 2 and 5, with a count of 3.
    const auto upsert = upsertOf(rule);
    Json request;
    try {
        request = legacy ? legacyRuleRequest(m_deps.data, module.mid, upsert) : JRPC::ift_upsert(rule);
    } catch (...) {
        LogA::e(QStringLiteral("kept rules unreadable"), errorText(std::current_exception()));
        co_return Outcome::failure(errorSendingText());
    }
    // Read again on success: the kept list may have changed while the request was out.
    auto patch = listPatch<IFTTM>(m_deps.data, collection::Ifts, module.mid, Missing::create, upsert, legacy);
    co_return co_await sendAndPatch(std::move(module), request, std::move(patch));
}

QCoro::Task<Outcome> Collections::deleteRule(ModuleVM module, int64_t id) {
    const bool legacy = isLegacyModule(module);
    // As in saveRule, one change serves both the request and the stored list, so the two drop the
    // same id.
    const auto remove = removalOf<IFTTM>(id);
    Json request;
    try {
        request = legacy ? legacyRuleRequest(m_deps.data, module.mid, remove) : JRPC::ift_del_by_id(id);
    } catch (...) {
        LogA::e(QStringLiteral("kept rules unreadable"), errorText(std::current_exception()));
        co_return Outcome::failure(errorSendingText());
    }
    // A legacy module without a stored list has just been sent an empty one, so an empty list with
    // count 0 is stored to match. For the current generation there is nothing to remove and
    // nothing is written.
    auto patch = listPatch<IFTTM>(m_deps.data, collection::Ifts, module.mid, legacy ? Missing::create : Missing::skip,
                                  remove, legacy);
    co_return co_await sendAndPatch(std::move(module), request, std::move(patch));
}

QCoro::Task<Outcome> Collections::runRule(ModuleVM module, int64_t id) {
    // Tested here as well as in Handlers::ift_run, so a caller that comes straight to this class
    // also gets the failure without a request.
    if (isLegacyModule(module)) co_return Outcome::failure(notImplementedText());
    co_return co_await send(std::move(module), JRPC::ift_run(id));
}

// ---- automatic controls, scenes, groups, sensors (current generation) -------------------------

QCoro::Task<Outcome> Collections::saveAutomaticControl(ModuleVM module, AutomaticControlM control) {
    auto patch = listPatch<AutomaticControlM>(m_deps.data, collection::Acs, module.mid, Missing::create,
                                              upsertOf(control));
    co_return co_await sendAndPatch(std::move(module), JRPC::acs_upsert(control), std::move(patch));
}

QCoro::Task<Outcome> Collections::deleteAutomaticControl(ModuleVM module, int64_t id) {
    // Skip keeps a deletion from creating an empty collection where none was stored.
    auto patch = listPatch<AutomaticControlM>(m_deps.data, collection::Acs, module.mid, Missing::skip,
                                              removalOf<AutomaticControlM>(id));
    co_return co_await sendAndPatch(std::move(module), JRPC::acs_del_by_id(id), std::move(patch));
}

QCoro::Task<Outcome> Collections::saveScene(ModuleVM module, SceneM scene) {
    // With skip, a module without a stored scene list gets none from this save: the patch logs
    // that and gives false. A list holding just this scene would look like the module's complete
    // set.
    auto patch = listPatch<SceneM>(m_deps.data, collection::Scenes, module.mid, Missing::skip, upsertOf(scene));
    co_return co_await sendAndPatch(std::move(module), JRPC::scenes_upsert(scene), std::move(patch));
}

QCoro::Task<Outcome> Collections::deleteScene(ModuleVM module, int64_t id) {
    auto patch = listPatch<SceneM>(m_deps.data, collection::Scenes, module.mid, Missing::skip, removalOf<SceneM>(id));
    co_return co_await sendAndPatch(std::move(module), JRPC::scene_del_by_id(id), std::move(patch));
}

QCoro::Task<Outcome> Collections::runScene(ModuleVM module, int64_t id) {
    co_return co_await send(std::move(module), JRPC::scenes_run(id));
}

QCoro::Task<Outcome> Collections::saveGroup(ModuleVM module, GroupM group) {
    // The same choice as for scenes: a lone saved group does not start a stored list.
    auto patch = listPatch<GroupM>(m_deps.data, collection::Groups, module.mid, Missing::skip, upsertOf(group));
    co_return co_await sendAndPatch(std::move(module), JRPC::groups_upsert(group), std::move(patch));
}

QCoro::Task<Outcome> Collections::deleteGroup(ModuleVM module, int64_t id) {
    auto patch = listPatch<GroupM>(m_deps.data, collection::Groups, module.mid, Missing::skip, removalOf<GroupM>(id));
    co_return co_await sendAndPatch(std::move(module), JRPC::groups_del_by_id(id), std::move(patch));
}

QCoro::Task<Outcome> Collections::saveSensor(ModuleVM module, SensorCM1 sensor) {
    // Built before the call below, whose first argument moves module away together with its mid.
    auto patch =
        listPatch<SensorCM1>(m_deps.data, collection::Sensors, module.mid, Missing::create, upsertOf(sensor));
    co_return co_await sendAndPatch(std::move(module), JRPC::sensors_upsert(sensor), std::move(patch));
}

QCoro::Task<Outcome> Collections::deleteSensor(ModuleVM module, int64_t id) {
    auto patch = listPatch<SensorCM1>(m_deps.data, collection::Sensors, module.mid, Missing::skip,
                                      removalOf<SensorCM1>(id));
    co_return co_await sendAndPatch(std::move(module), JRPC::sensors_del_by_id(id), std::move(patch));
}

QCoro::Task<Outcome> Collections::testSetSensor(ModuleVM module, Json params) {
    co_return co_await send(std::move(module), JRPC::sensors_test_set(std::move(params)));
}

QCoro::Task<Outcome> Collections::readSensors(ModuleVM module) {
    QPointer<Collections> self(this);
    // Copied first, because module is moved into send while the id is still needed for the checks
    // and the document key.
    const QString mid = module.mid;
    Outcome read = co_await send(std::move(module), JRPC::sensors_config_getAll());
    // A failed read is passed on unchanged, with its own error and reply. The test of self guards
    // the later use of the store through m_deps.
    if (!self || !read.ok) co_return read;
    const Json* params = read.reply ? json::find(*read.reply, "params") : nullptr;
    if (!params || !params->is_object()) co_return Outcome::failure(errorSendingText(), read.reply);
    // A copy, so the fields set below do not alter the reply handed back in the outcome.
    Json list = *params;
    // Another module's list, or another kind of list, is not this module's sensors.
    const std::optional<QString> listMid = json::scalarText(json::find(list, "mid"));
    const std::optional<QString> listType = json::scalarText(json::find(list, "t"));
    // Only a name that is present and different refuses the list; a missing "mid" or "t" passes
    // and is filled in below. Setting them before this test would make it pass for any list.
    if ((listMid && *listMid != mid) || (listType && *listType != QLatin1String(collection::Sensors))) {
        LogA::w(QStringLiteral("sensor list of another module or kind ignored for ") + mid);
        co_return Outcome::failure(errorSendingText(), read.reply);
    }
    list["mid"] = toStd(mid);
    list["t"] = collection::Sensors;
    // The list is parsed only to see whether it reads, and the result is thrown away. A list that
    // does not read throws before set, so the stored one stays; otherwise later sensor edits would
    // fail on it. What is stored is the module's own map, including fields the parser may not
    // know.
    try {
        if (!m_deps.data) throw AppError(QStringLiteral("No module store"));
        (void)Collection<SensorCM1>::fromMap(list);
        m_deps.data->set(list, edit::documentId(mid, collection::Sensors));
    } catch (...) {
        LogA::w(QStringLiteral("sensor list not stored for ") + mid, errorText(std::current_exception()));
        co_return Outcome::failure(errorSendingText(), read.reply);
    }
    co_return read;
}

}  // namespace halvo::commands
