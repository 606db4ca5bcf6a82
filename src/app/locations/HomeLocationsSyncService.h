#pragma once
// Keeps the signed-in user's home locations and module assignments in step with the
// backend, so they follow the account to every installation. Only the synced part of the
// preferences travels; a pending local change is pushed whole and the backend's answer
// becomes the local copy, otherwise the backend's copy replaces the local one. An answer
// is applied only when the local synced part and pending flag are still what they were
// when the request left, so an edit made meanwhile is never overwritten. Screens hear of an
// applied answer as a write of the preferences record, and only when it changed them.
#include "core/json/Json.h"
#include "core/time/Clock.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class Auth;
class BackendService;
class DemoModeService;
class HomeLocationsPrefsDao;

class HomeLocationsSyncService final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{800};
    static constexpr std::chrono::milliseconds kRetry{30000};

    struct Deps {
        QPointer<Auth> auth;
        std::function<BackendService*()> backend;  // looked up per run
        std::shared_ptr<HomeLocationsPrefsDao> dao;
        QPointer<DemoModeService> modes;  // none: never a special mode
        Clock* clock = nullptr;           // none: the default clock
    };
    explicit HomeLocationsSyncService(Deps deps, QObject* parent = nullptr);
    ~HomeLocationsSyncService() override;

    // Hooks the DAO's change callback and the account's user changes, and schedules an
    // immediate sync.
    HomeLocationsSyncService& init();
    // Replaces a pending timer (the retry included) with one that runs syncNow: at once or
    // after the debounce time.
    void scheduleSync(bool immediate = false);
    // Runs syncs until none is asked for meanwhile; while a run is in progress it only asks
    // for one more run and completes at once.
    QCoro::Task<> syncNow();
    // Cancels the timer and unhooks the DAO and the account.
    void onClose();

    bool isRunning() const { return m_running; }

private:
    QCoro::Task<> syncOnce();
    void startTimer(std::chrono::milliseconds delay);
    bool specialMode() const;

    Deps m_deps;
    Clock& m_clock;
    Timer* m_timer = nullptr;
    QMetaObject::Connection m_userSub;
    bool m_running = false;
    bool m_rerun = false;
};

}  // namespace halvo
