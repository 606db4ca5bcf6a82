/*
 * Runs the exchange of location settings with the backend, one run at a time. Local changes, user
 * changes and retries all go through one single-shot timer, which starts syncNow; that loops over
 * syncOnce until no further run is asked for. syncOnce pushes when a change is pending and pulls
 * otherwise, then lets the DAO apply the answer if nothing changed meanwhile. The service can be
 * destroyed during a request, so the coroutines check a QPointer before touching members again.
 */
#include "app/locations/HomeLocationsSyncService.h"

#include "app/account/Auth.h"
#include "app/account/BackendService.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/Uncaught.h"
#include "store/HomeLocationsPrefsDao.h"

namespace halvo {

HomeLocationsSyncService::HomeLocationsSyncService(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_clock(m_deps.clock ? *m_deps.clock : Clock::defaultClock()) {
    m_timer = m_clock.createTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &Timer::timeout, this, [this] { runGuarded(syncNow()); });
}

HomeLocationsSyncService::~HomeLocationsSyncService() { onClose(); }

HomeLocationsSyncService& HomeLocationsSyncService::init() {
    if (m_deps.dao) {
        // The DAO is shared and may outlive this object, so the hook holds a guarded pointer
        // instead of a bare this.
        QPointer<HomeLocationsSyncService> self(this);
        m_deps.dao->setChangeHook([self](bool immediate) {
            if (self) self->scheduleSync(immediate);
        });
    }
    if (m_deps.auth) {
        // Dropping the earlier connection first keeps a repeated init from scheduling twice per
        // user change.
        disconnect(m_userSub);
        m_userSub = connect(m_deps.auth, &Auth::userChanged, this, [this] { scheduleSync(true); });
    }
    scheduleSync(true);
    return *this;
}

void HomeLocationsSyncService::onClose() {
    if (m_timer) m_timer->stop();
    disconnect(m_userSub);
    if (m_deps.dao) m_deps.dao->setChangeHook({});
}

void HomeLocationsSyncService::startTimer(std::chrono::milliseconds delay) {
    m_timer->stop();
    m_timer->start(delay);
}

void HomeLocationsSyncService::scheduleSync(bool immediate) {
    // Every call restarts the wait, so a burst of edits becomes one run: changes at 0 ms and 500
    // ms lead to a sync at 1300 ms.
    startTimer(immediate ? std::chrono::milliseconds(0) : kDebounce);
}

bool HomeLocationsSyncService::specialMode() const { return m_deps.modes && m_deps.modes->isSpecialMode(); }

QCoro::Task<> HomeLocationsSyncService::syncNow() {
    if (m_running) {
        m_rerun = true;
        co_return;
    }
    m_running = true;
    QPointer<HomeLocationsSyncService> self(this);
    try {
        for (;;) {
            // Cleared before the run, not after it, so that a request arriving while syncOnce is
            // suspended is still seen below.
            m_rerun = false;
            co_await syncOnce();
            if (!self) co_return;
            if (!m_rerun) break;
        }
    } catch (...) {
        // Without this reset a failure would leave the flag set, and each later call would only
        // ask for a rerun that never comes.
        if (self) m_running = false;
        throw;
    }
    m_running = false;
}

QCoro::Task<> HomeLocationsSyncService::syncOnce() {
    QPointer<HomeLocationsSyncService> self(this);
    const std::optional<QString> user = m_deps.auth ? m_deps.auth->currentUserId() : std::nullopt;
    // Without a signed-in user or a DAO there is nothing to sync; the run ends quietly and no
    // retry is scheduled.
    if (!user || user->isEmpty() || !m_deps.dao) co_return;
    if (specialMode()) co_return;
    const QString uid = *user;
    // User id, DAO and pending flag are held as locals, so they stay valid across the awaits and
    // describe the state in which the request was made.
    std::shared_ptr<HomeLocationsPrefsDao> dao = m_deps.dao;
    const bool pending = dao->hasPendingSync(uid);
    try {
        BackendService* backend = m_deps.backend ? m_deps.backend() : nullptr;
        if (!backend) throw AppError(QStringLiteral("No backend client"));
        const HomeLocationsPrefs stored = dao->getForUser(uid);
        // Taken before the request leaves; comparing it afterwards shows whether the user edited
        // the synced part in the meantime.
        const QString fingerprint = HomeLocationsPrefsDao::syncedFingerprint(stored);
        Json settings;
        if (pending) {
            Json body = stored.normalized().toSyncedMap();
            UserLocationsSettingsResponse answer = co_await backend->putUserLocationSettings(std::move(body));
            settings = std::move(answer.settings);
        } else {
            UserLocationsSettingsResponse answer = co_await backend->getUserLocationSettings();
            settings = std::move(answer.settings);
        }
        if (!self) co_return;
        // The user id from the start is used, so an answer arriving after an account switch is
        // still filed under the user it was requested for.
        const std::optional<bool> applied = dao->applySyncedSettingsIfUnchanged(uid, settings, fingerprint, pending);
        // Skipped: the user changed the synced part meanwhile; the rerun pushes it.
        if (!applied) m_rerun = true;
    } catch (...) {
        LogA::w(QStringLiteral("Location settings sync deferred: ") + errorText(std::current_exception()));
        // A failed pull waits for the next trigger; a pending change keeps being pushed.
        if (self && pending) startTimer(kRetry);
    }
}

}  // namespace halvo
