/*
 * Runs a module's alert rules from two independent sources, the backend's channels and the
 * module's SIM rules, and merges both into one list of event types. The loads are coroutines: each
 * sets a loading state, waits, and then writes its result only if the controller still exists and
 * no newer load or link loss has raised that source's generation. Connectivity changes compare the
 * links with the last noted ones to mark sources unreachable or load them again. A save checks the
 * plan, sends cloud changes before the direct one, and reloads what it touched if a step fails.
 * State changes are announced through changed().
 */
#include "net/notify/AlertRulesController.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"

#include <QCoreApplication>

namespace halvo {

using S = NotificationSourceState;
using alertrules::persianOrEnglish;

// The service is built on a reference to the transport, so the member order matters: members are
// destroyed in reverse, and the service goes first.
struct AlertRulesController::Direct {
    std::unique_ptr<DirectNotifTransport> transport;
    std::unique_ptr<DirectNotifService> service;
};

namespace {

// Editing, saving and taking over a direct snapshot all share this one test.
bool loadedState(S s) { return !isUnavailable(s); }

// How a failed backend request leaves the cloud source.
S cloudFailureState(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const AppError& err) {
        // A time-out suggests that the backend cannot be reached now. Other kinds, such as the
        // Format error loadCloud throws for a reply without an array, mean that an answer came but
        // was of no use.
        return err.kind() == AppError::Kind::Timeout ? S::unreachable : S::error;
    } catch (...) {
        return S::error;
    }
}

}  // namespace

AlertRulesController::AlertRulesController(ModuleVM module, IAlertBackend& backend, AlertLinks links,
                                           AlertPrompts prompts, Clock& clock, QObject* parent)
    : QObject(parent),
      m_module(std::move(module)),
      m_backend(backend),
      m_links(std::move(links)),
      m_prompts(std::move(prompts)),
      m_clock(clock),
      m_direct(std::make_shared<Direct>()) {
    m_direct->transport = m_backend.directTransport();
    // Without a transport the service stays null. loadDirect and save both test for that and keep
    // their preset unreachable result.
    if (m_direct->transport) m_direct->service = std::make_unique<DirectNotifService>(*m_direct->transport, m_clock);
    // The event types exist before the first reply arrives; the loads later merge their data into
    // this list.
    m_eventTypes = alertrules::initEventTypes(m_module.hasSecuritySystemCapability());
}

AlertRulesController::~AlertRulesController() = default;

// A link callback that was not supplied counts as a link that is down.
bool AlertRulesController::hasInternet() const { return m_links.cloudConnected && m_links.cloudConnected(); }
bool AlertRulesController::isLocalConnected() const { return m_links.localConnected && m_links.localConnected(); }
std::optional<QString> AlertRulesController::localIp() const {
    std::optional<QString> ip = m_links.localIp ? m_links.localIp() : std::nullopt;
    if (ip) {
        *ip = ip->trimmed();
        // A blank address becomes no address, so callers need only test has_value(): "  " trims to
        // "" and is reset.
        if (ip->isEmpty()) ip.reset();
    }
    return ip;
}

// Asked with the current time on each call, so the answer can change without a connectivity event.
bool AlertRulesController::cloudAccessEnabled() const { return m_module.isCloudAccessEnabled(m_clock.now()); }

DirectNotifModule AlertRulesController::directModule() const {
    return DirectNotifModule::fromModuleVM(m_module, m_clock.now());
}

// The legacy protocol works over the local link alone. With the narrow protocol, or while the
// protocol is still unknown, the cloud also serves as a route, provided cloud access is enabled
// for the module.
bool AlertRulesController::hasUsableDirectRoute() const {
    const bool local = isLocalConnected() && localIp().has_value();
    if (m_directProtocol == DirectNotifProtocol::legacyLocal) return local;
    return local || (hasInternet() && cloudAccessEnabled());
}

void AlertRulesController::start() {
    // The links are noted before the loads start. Otherwise the first connectivityChanged() would
    // take a link that was already up for a new one and load everything a second time.
    m_lastCloudConnected = hasInternet();
    m_lastLocalConnected = isLocalConnected();
    // Each load reports its own outcome through the state; none throws.
    QCoro::connect(loadCloud(), this, [] {});
    QCoro::connect(loadDirect(), this, [] {});
    QCoro::connect(loadCredit(), this, [] {});
}

// Works on edges, not levels: a call that finds both links as they were last noted does nothing.
// Losses are handled before gains, so when one link replaces the other in the same call, the
// reload has the last word on the state.
void AlertRulesController::connectivityChanged() {
    const bool cloud = hasInternet();
    const bool local = isLocalConnected();
    const bool cloudUp = cloud && !m_lastCloudConnected, localUp = local && !m_lastLocalConnected;
    const bool cloudDown = !cloud && m_lastCloudConnected, localDown = !local && m_lastLocalConnected;
    m_lastCloudConnected = cloud;
    m_lastLocalConnected = local;
    if (cloudDown || localDown) {
        if (cloudDown) {
            // Raising the generation makes a cloud load still in flight drop its reply, which
            // would otherwise overwrite the unreachable state set here.
            ++m_cloudGeneration;
            m_cloudState = S::unreachable;
        }
        // Losing one link matters to the SIM rules only when the other cannot carry them. If the
        // local link drops while the narrow protocol can go through an enabled cloud, the direct
        // state stays as it is.
        if (!hasUsableDirectRoute()) {
            ++m_directGeneration;
            const DirectNotifModule dm = directModule();
            // Unsupported is chosen when the module is known to need the local link: it speaks the
            // legacy protocol, or its flags are known and rule out remote access. Unknown flags
            // give unreachable.
            const bool unsupported = m_directProtocol == DirectNotifProtocol::legacyLocal ||
                                     (dm.configFlags && !dm.supportsRemoteDirectNotifications());
            m_directState = unsupported ? S::unsupported : S::unreachable;
        }
        Q_EMIT changed();
    }
    if (cloudUp) {
        QCoro::connect(loadCloud(), this, [] {});
        QCoro::connect(loadCredit(), this, [] {});
    }
    // Either link may carry the SIM rules, so each one coming up starts a new load, whereas the
    // credit and the cloud channels depend on the cloud alone.
    if (cloudUp || localUp) QCoro::connect(loadDirect(), this, [] {});
}

QCoro::Task<> AlertRulesController::loadCloud() {
    QPointer<AlertRulesController> self(this);
    // The newest load wins. If load 4 is waiting when load 5 starts, the reply to 4 finds the
    // counter at 5 and is dropped. The counter rises before the link test, so an offline call also
    // cancels an older load.
    const int generation = ++m_cloudGeneration;
    if (!hasInternet()) {
        m_cloudState = S::unreachable;
        Q_EMIT changed();
        co_return;
    }
    m_cloudState = S::loading;
    Q_EMIT changed();
    // Taken into the frame so that nothing between the await and the check of self reads a member
    // of the controller, which may be gone by then.
    IAlertBackend& backend = m_backend;
    Clock& clock = m_clock;
    const QString mid = m_module.mid;
    std::exception_ptr failure;
    std::optional<Json> list;
    try {
        const Json reply = co_await withTimeout(backend.notifGetAll(mid), kRequestLimit, QStringLiteral("notif.getall"),
                                                clock);
        const Json* params = json::find(reply, "params");
        if (!params || !params->is_array())
            throw AppError(QStringLiteral("Cloud notification response must contain an array"),
                           AppError::Kind::Format);
        list = *params;
    } catch (...) {
        // Kept for later, because a failure of a stale load must not touch the state either.
        failure = std::current_exception();
    }
    if (!self || generation != m_cloudGeneration) co_return;
    if (failure) {
        // Only the state changes on failure; m_cloudPreferences keeps what the last good load
        // stored.
        m_cloudState = cloudFailureState(failure);
        LogA::w(QStringLiteral("Cloud notification settings of %1 not loaded: %2").arg(mid, errorText(failure)));
    } else {
        // The emptiness is read before the list is moved away on the next line.
        m_cloudState = list->empty() ? S::loadedEmpty : S::loaded;
        m_cloudPreferences = std::move(list);
        syncEventTypes();
    }
    Q_EMIT changed();
}

QCoro::Task<> AlertRulesController::loadDirect() {
    QPointer<AlertRulesController> self(this);
    // With no SIM hardware there are no direct rules to ask for, which counts as an empty load,
    // not a failure.
    if (!hasSimHardware()) {
        m_directState = S::loadedEmpty;
        Q_EMIT changed();
        co_return;
    }
    const int generation = ++m_directGeneration;
    m_directState = S::loading;
    Q_EMIT changed();
    // This copy keeps the service and its transport alive while the call is suspended, even if the
    // controller is destroyed meanwhile.
    const std::shared_ptr<Direct> direct = m_direct;
    DirectNotifResult result = DirectNotifResult::failure(S::unreachable);
    if (direct->service) {
        const DirectNotifModule dm = directModule();
        const bool local = isLocalConnected();
        const std::optional<QString> ip = localIp();
        const bool remote = hasInternet();
        // No try block is needed around this call: DirectNotifService::load turns failed exchanges
        // into results that carry a state.
        result = co_await direct->service->load(dm, local, ip, remote);
    }
    if (!self || generation != m_directGeneration) co_return;
    applyDirectResult(result);
    syncEventTypes();
    Q_EMIT changed();
}

QCoro::Task<> AlertRulesController::loadCredit() {
    QPointer<AlertRulesController> self(this);
    // Offline, the last known credit stays as it is.
    if (!hasInternet()) co_return;
    IAlertBackend& backend = m_backend;
    std::optional<Json> credit;
    try {
        credit = co_await withTimeout(backend.creditGet(m_module.mid), kRequestLimit, QStringLiteral("credit.get"),
                                      m_clock);
    } catch (...) {
        co_return;  // the credit is only shown when it could be read
    }
    if (!self) co_return;
    // An answer without a value clears the credit, unlike a failed request, which leaves it alone.
    if (!credit || credit->is_null()) {
        m_credit.reset();
    } else if (credit->is_number_integer()) {
        // JSON integers may be unsigned and exceed int64_t. 9223372036854775808, one above
        // INT64_MAX, clears the credit instead of wrapping to a negative number.
        m_credit = credit->is_number_unsigned() && credit->get<uint64_t>() > uint64_t(INT64_MAX)
                       ? std::optional<int64_t>()
                       : std::optional<int64_t>(credit->get<int64_t>());
    } else {
        co_return;  // not a whole number: the last credit stays
    }
    Q_EMIT changed();
}

// The state is always taken, but snapshot, protocol and legacy configuration change together and
// only on a loaded result. After a failure the protocol therefore stays known, and
// hasUsableDirectRoute() and connectivityChanged() can still judge the routes by it.
void AlertRulesController::applyDirectResult(const DirectNotifResult& result) {
    m_directState = result.state;
    if (loadedState(result.state) && result.snapshot) {
        m_directSnapshot = result.snapshot;
        m_directProtocol = result.protocol;
        m_legacyConfig = result.legacyConfig;
    }
}

// A source that has not loaded yet is passed as null.
void AlertRulesController::syncEventTypes() {
    alertrules::syncEventTypes(m_eventTypes, m_cloudPreferences ? &*m_cloudPreferences : nullptr,
                               m_directSnapshot ? &*m_directSnapshot : nullptr);
}

// Needs both a loaded source and a link that is up at this moment, since the state alone does not
// show whether a change could be sent.
bool AlertRulesController::isChannelEditable(const QString& id) const {
    if (alertrules::isCloudChannel(id)) return loadedState(m_cloudState) && hasInternet();
    if (alertrules::isDirectChannel(id)) return loadedState(m_directState) && hasUsableDirectRoute();
    return false;
}

// An id that is not a cloud channel is explained by the direct state.
QString AlertRulesController::unavailableChannelText(const QString& id) const {
    return alertrules::unavailableChannelText(alertrules::isCloudChannel(id) ? m_cloudState : m_directState);
}

QString AlertRulesController::saveRefusal(const alertrules::AlertSavePlan& plan) const {
    // The link is asked again here, because the state dates from the last load or the last noted
    // change.
    if (!plan.cloudChanges.isEmpty() && (!loadedState(m_cloudState) || !hasInternet()))
        return persianOrEnglish(QStringLiteral("تنظیمات اعلان ابری در دسترس نیست. دوباره بارگذاری و تلاش کنید."),
                                QStringLiteral("Cloud notification settings are unavailable. Reload and try again."));
    if (!plan.directChanged) return {};
    if (!loadedState(m_directState) || !m_directSnapshot || !m_directProtocol)
        return persianOrEnglish(QStringLiteral("تنظیمات مستقیم سیم‌کارت بارگذاری نشده است. دوباره بارگذاری و تلاش کنید."),
                                QStringLiteral("Direct SIM settings are not loaded. Reload and try again."));
    // A legacy save rebuilds the rule list from the loaded configuration and posts it to the local
    // address, so it needs the configuration, the local link and an address.
    if (*m_directProtocol == DirectNotifProtocol::legacyLocal) {
        if (!m_legacyConfig || !isLocalConnected() || !localIp())
            return QCoreApplication::translate("AlertRules", "To change this setting, connect to the device local Wi‑Fi");
    } else if (!hasUsableDirectRoute()) {
        return persianOrEnglish(QStringLiteral("تنظیمات مستقیم سیم‌کارت در حال حاضر در دسترس نیست."),
                                QStringLiteral("Direct SIM settings are currently unavailable."));
    }
    return {};
}

// The arguments are taken by value because the coroutine outlives the call that started it. The
// result is true only when all steps succeeded; false covers a refusal, a failure and a controller
// destroyed on the way.
QCoro::Task<bool> AlertRulesController::save(QString code, alertrules::RuleEditorResult result) {
    QPointer<AlertRulesController> self(this);
    const alertrules::AlertSavePlan plan =
        alertrules::planAlertSave(code, result, m_cloudPreferences ? &*m_cloudPreferences : nullptr,
                                  m_directSnapshot ? &*m_directSnapshot : nullptr);
    // A copy, so that the dialog's function object survives the wait even if the controller does
    // not.
    const AlertPrompts prompts = m_prompts;
    if (const QString refusal = saveRefusal(plan); !refusal.isEmpty()) {
        if (prompts.info) co_await prompts.info(refusal);
        co_return false;
    }

    // Set after the refusal check, so a refused save does not show as saving.
    m_saving = true;
    Q_EMIT changed();
    IAlertBackend& backend = m_backend;
    Clock& clock = m_clock;
    const QString mid = m_module.mid;
    const std::shared_ptr<Direct> direct = m_direct;
    bool cloudTouched = false, directTouched = false, saved = false;
    std::exception_ptr failure;
    try {
        // Sent one at a time, and the first failure ends the loop. If the second of three changes
        // times out, the first has been applied and the third is not sent.
        for (const alertrules::CloudChange& change : plan.cloudChanges) {
            // Raised before sending, since a request that times out may still have taken effect.
            cloudTouched = true;
            co_await withTimeout(backend.notifSet(mid, code, change.id, change.value), kRequestLimit,
                                 QStringLiteral("notif.set"), clock);
            if (!self) co_return false;
        }
        if (!plan.cloudChanges.isEmpty()) {
            co_await loadCloud();
            if (!self) co_return false;
            // loadCloud() reports failure through the state and does not throw, so the state has
            // to be read here.
            if (!loadedState(m_cloudState))
                throw AppError(QStringLiteral("Cloud notification settings could not be refreshed"));
        }
        if (plan.directChanged) {
            const DirectNotifPatchM patch(code, plan.patchMethods);
            directTouched = true;
            DirectNotifResult r = DirectNotifResult::failure(S::unreachable);
            if (direct->service) {
                const DirectNotifModule dm = directModule();
                const bool local = isLocalConnected();
                const std::optional<QString> ip = localIp();
                if (m_directProtocol == DirectNotifProtocol::narrow) {
                    // saveRefusal() insisted on a snapshot, and later results can replace it but
                    // not clear it, so it is still there after the awaits above.
                    const DirectNotifSnapshotM snapshot = *m_directSnapshot;
                    const bool remote = hasInternet();
                    r = co_await direct->service->patchNarrow(dm, snapshot, patch, local, ip, remote);
                } else {
                    const std::optional<LConfigM> legacy = m_legacyConfig;
                    r = co_await direct->service->patchLegacy(dm, legacy, patch, local, ip);
                }
            }
            if (!self) co_return false;
            // Applied before the failure test, so that a failed patch also shows in the direct
            // state.
            applyDirectResult(r);
            if (!r.isLoaded()) {
                Q_EMIT changed();
                throw AppError(QStringLiteral("Direct notification settings were not saved"));
            }
            syncEventTypes();
        }
        syncEventTypes();
        Q_EMIT changed();
        saved = true;
    } catch (...) {
        // A coroutine may not await inside a catch handler, so the recovery runs after it.
        failure = std::current_exception();
    }

    if (failure && self) {
        LogA::w(QStringLiteral("Alert rule of %1 %2 not saved: %3").arg(mid, code, errorText(failure)));
        if (cloudTouched || directTouched) {
            // Whatever may have changed is read again, together; their failures show in
            // their states.
            std::optional<QCoro::Task<>> cloud, sim;
            // QCoro tasks start running when they are created, so both reloads are under way
            // before the first is awaited.
            if (cloudTouched) cloud.emplace(loadCloud());
            if (directTouched) sim.emplace(loadDirect());
            if (cloud) co_await std::move(*cloud);
            if (sim) co_await std::move(*sim);
            if (!self) co_return false;
            if (prompts.info)
                co_await prompts.info(persianOrEnglish(
                    QStringLiteral("ممکن است برخی تغییرات اعمال شده باشند. تنظیمات دوباره بارگذاری شد؛ پیش از تلاش "
                                   "دوباره آن‌ها را بررسی کنید."),
                    QStringLiteral("Some changes may have been applied. Settings were reloaded; review them before "
                                   "trying again.")));
        } else if (prompts.toast) {
            prompts.toast(QCoreApplication::translate("AlertRules", "Error saving changes"));
        }
    }
    // Reached after success and failure alike. After a partial failure the saving flag stays set
    // until the reloads are done and the dialog is closed.
    if (self) {
        m_saving = false;
        Q_EMIT changed();
    }
    co_return saved;
}

}  // namespace halvo
