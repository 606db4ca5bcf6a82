#pragma once
// The modules this computer knows on the local network: found by discovery, typed in by
// address, or hidden by the user. Each entry keeps the user's decision (show), when
// discovery last saw it and the configuration read from the module itself. The list lives
// in the hub's own key-value box, so nothing else ever writes into it and erasing it
// touches nothing else.
#include "core/time/Clock.h"
#include "net/hub/IHubLinkView.h"
#include "net/hub/IModuleRequests.h"
#include "store/IKeyValueBox.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class DeviceList : public QObject {
    Q_OBJECT
public:
    static inline const QString kDevicesKey = QStringLiteral("ws_devices_v1");
    static inline const QString kMdnsEnabledKey = QStringLiteral("mdns_enabled");

    struct Hooks {
        Clock* clock = nullptr;               // Clock::defaultClock() when null
        IModuleRequests* requests = nullptr;  // reads configurations by address
        // English-only error notices of the manual operations.
        std::function<void(const QString& text, std::chrono::milliseconds duration)> errorNotice;
        // The local connections follow the list.
        std::function<QCoro::Task<>()> reconcile;
        std::function<void()> enableLocalConnections;
    };

    explicit DeviceList(Hooks hooks, QObject* parent = nullptr);

    // The box the list is kept in (opened by the hub); without one nothing is stored.
    void setBox(std::shared_ptr<IKeyValueBox> box) { m_box = std::move(box); }
    IKeyValueBox* box() const { return m_box.get(); }
    // The request road is built after the hub (it reads the hub's sockets).
    void setModuleRequests(IModuleRequests* requests) { m_hooks.requests = requests; }

    // In insertion order.
    const QList<WsListEntry>& entries() const { return m_entries; }
    const WsListEntry* find(const QString& key) const;
    // Replaces the entry of the same mid in its place, or appends it.
    void put(WsListEntry entry);
    void remove(const QString& key);
    // Empties the list and forgets running configuration reads.
    void clear();

    void _loadDevicesFromStorage();
    void _saveDevicesToStorage();

    // Files a discovery sighting under the normalised id; the caller saves.
    void _upsertFromMdns(const QString& ip, const QString& mid);
    QCoro::Task<> _maybeFetchConfig(QString key, QString ip);
    QCoro::Task<std::optional<ConfigM>> _probeConfigByIp(QString ip);

    // Each answers whether it stored what it read (the screen says "Success" only then);
    // when not, the hub has shown its own notice, or there was nothing to say.
    QCoro::Task<bool> addManualByIp(QString ip);
    QCoro::Task<bool> validateAndSetManualIp(QString mid, QString ip);
    QCoro::Task<bool> refreshConfigFor(QString mid);
    QCoro::Task<> setShow(QString mid, std::optional<bool> show);
    QCoro::Task<> setShowAndReconcile(QString mid, std::optional<bool> show);
    QCoro::Task<> hideDevice(QString mid, std::optional<ConfigM> config, std::optional<QString> ip);
    QCoro::Task<> removeDevice(QString mid);

    // Whether a configuration read for the id is running (tests, diagnostics).
    bool isFetching(const QString& key) const { return m_fetching.contains(key); }

Q_SIGNALS:
    void changed();

private:
    Micros now() const { return m_clock->now(); }
    QCoro::Task<> reconcile();
    void notice(const QString& text, std::chrono::milliseconds duration);

    Hooks m_hooks;
    Clock* m_clock;
    std::shared_ptr<IKeyValueBox> m_box;
    QList<WsListEntry> m_entries;
    QSet<QString> m_fetching;
};

}  // namespace halvo
