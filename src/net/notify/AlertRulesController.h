#pragma once
// The state and work of a module's alert rules screen, apart from its widgets: two sources
// (the backend's channels and the module's own SIM rules), each with a load state and a
// generation so that a stale reply is dropped, the credit, the merge into the event types,
// the reaction to links coming and going, and the save of one event type's rule with its
// refusals and its recovery.
#include "core/module/ModuleVM.h"
#include "core/notify/AlertRules.h"
#include "core/time/Clock.h"
#include "net/notify/DirectNotifService.h"

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

// The backend calls of the screen; commands::Notifications in the app, fakes in tests.
class IAlertBackend {
public:
    virtual ~IAlertBackend() = default;
    virtual QCoro::Task<Json> notifGetAll(QString mid) = 0;
    virtual QCoro::Task<Json> notifSet(QString mid, QString type, QString method, bool value) = 0;
    virtual QCoro::Task<std::optional<Json>> creditGet(QString mid) = 0;
    // None when the app has no road to modules.
    virtual std::unique_ptr<DirectNotifTransport> directTransport() const = 0;
};

// The live links, read when needed.
struct AlertLinks {
    std::function<bool()> cloudConnected;
    std::function<bool()> localConnected;
    std::function<std::optional<QString>()> localIp;
};

// What the controller shows the user; the screen supplies them.
struct AlertPrompts {
    // An information dialog; completes when it was closed.
    std::function<QCoro::Task<>(QString)> info;
    // A short notice.
    std::function<void(QString)> toast;
};

class AlertRulesController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRequestLimit{5000};

    // backend must outlive the controller.
    AlertRulesController(ModuleVM module, IAlertBackend& backend, AlertLinks links, AlertPrompts prompts,
                         Clock& clock, QObject* parent = nullptr);
    ~AlertRulesController() override;

    // Notes the links as they are and starts the three loads.
    void start();
    // A link changed (the cloud socket's status, a local socket).
    void connectivityChanged();

    QCoro::Task<> loadCloud();
    QCoro::Task<> loadDirect();
    QCoro::Task<> loadCredit();

    // Saves one event type's editor answer; true when everything was saved.
    QCoro::Task<bool> save(QString code, alertrules::RuleEditorResult result);

    // ---- state ---------------------------------------------------------------------------
    const ModuleVM& module() const { return m_module; }
    NotificationSourceState cloudState() const { return m_cloudState; }
    NotificationSourceState directState() const { return m_directState; }
    const std::optional<Json>& cloudPreferences() const { return m_cloudPreferences; }
    const std::optional<int64_t>& credit() const { return m_credit; }
    const std::optional<DirectNotifSnapshotM>& directSnapshot() const { return m_directSnapshot; }
    const std::optional<DirectNotifProtocol>& directProtocol() const { return m_directProtocol; }
    const std::optional<LConfigM>& legacyConfig() const { return m_legacyConfig; }
    const QList<NotificationEventType>& eventTypes() const { return m_eventTypes; }
    bool isSaving() const { return m_saving; }
    int cloudGeneration() const { return m_cloudGeneration; }
    int directGeneration() const { return m_directGeneration; }

    bool hasInternet() const;
    bool isLocalConnected() const;
    std::optional<QString> localIp() const;
    bool hasSimHardware() const { return m_module.hasSimHardware(); }
    bool hasUsableDirectRoute() const;

    // The offered channels and, for one event type's editor, which can be changed now and
    // why the others cannot.
    QList<NotificationChannel> offeredChannels() const { return alertrules::offeredChannels(hasSimHardware()); }
    bool isChannelEditable(const QString& id) const;
    QString unavailableChannelText(const QString& id) const;

    // The reason a save of this plan is refused before anything is sent, or empty.
    QString saveRefusal(const alertrules::AlertSavePlan& plan) const;

    // Takes a direct result into the state (its snapshot only when it loaded).
    void applyDirectResult(const DirectNotifResult& result);
    void syncEventTypes();

Q_SIGNALS:
    // Redraw.
    void changed();

private:
    struct Direct;
    DirectNotifModule directModule() const;
    bool cloudAccessEnabled() const;

    ModuleVM m_module;
    IAlertBackend& m_backend;
    AlertLinks m_links;
    AlertPrompts m_prompts;
    Clock& m_clock;
    // The service and its transport; calls in flight keep them alive after the controller.
    std::shared_ptr<Direct> m_direct;

    bool m_saving = false;
    std::optional<Json> m_cloudPreferences;
    std::optional<int64_t> m_credit;
    std::optional<DirectNotifSnapshotM> m_directSnapshot;
    std::optional<DirectNotifProtocol> m_directProtocol;
    std::optional<LConfigM> m_legacyConfig;
    NotificationSourceState m_cloudState = NotificationSourceState::loading;
    NotificationSourceState m_directState = NotificationSourceState::loading;
    bool m_lastCloudConnected = false;
    bool m_lastLocalConnected = false;
    int m_cloudGeneration = 0;
    int m_directGeneration = 0;
    QList<NotificationEventType> m_eventTypes;
};

}  // namespace halvo
