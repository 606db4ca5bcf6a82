#pragma once
// The live link state the home screen draws from: the phone's direct link to each module,
// the account's cloud socket and the app mode. One object per screen tree; it signals
// every change so the pills, the sheet and the cloud indicator follow.
#include "core/module/ModuleVM.h"
#include "core/module/WSReconnectStatus.h"
#include "core/prefs/HomeLocationsPrefs.h"
#include "core/time/Timestamp.h"
#include "net/hub/LocalConnections.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <optional>

namespace halvo {

class HubCloudLink;
class IHubShell;

// What a pill or the sheet needs of the links for one module.
struct LinkInputs {
    PhoneDirectConnectionState direct = PhoneDirectConnectionState::unavailable;
    bool backendConnected = false;
    std::optional<Micros> backendConnectedAt;
    bool directConnected() const { return direct == PhoneDirectConnectionState::connected; }
    bool operator==(const LinkInputs&) const = default;
};

enum class HomeAppMode { normal, demo, offline };

// Focus rings show only when the keyboard moved the focus, not on a click or a window
// activation.
inline bool isKeyboardFocus(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

class HomeLinks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual PhoneDirectConnectionState directState(const QString& mid) const = 0;
    virtual WSReconnectStatus backendStatus() const = 0;
    virtual std::optional<Micros> backendConnectedAt() const = 0;
    virtual HomeAppMode appMode() const = 0;
    // The address of the module's local socket, none without one.
    virtual std::optional<QString> localIpFor(const QString& /*mid*/) const { return std::nullopt; }

    LinkInputs inputsFor(const QString& mid) const {
        return {directState(mid), backendStatus() == WSReconnectStatus::connected, backendConnectedAt()};
    }

Q_SIGNALS:
    // Any of the values above changed.
    void changed();
};

// Values set by hand: the state without a hub (unavailable, no cloud), tests and benchmarks.
class StaticHomeLinks final : public HomeLinks {
    Q_OBJECT
public:
    using HomeLinks::HomeLinks;
    PhoneDirectConnectionState directState(const QString& mid) const override {
        return m_direct.value(mid, PhoneDirectConnectionState::unavailable);
    }
    WSReconnectStatus backendStatus() const override { return m_status; }
    std::optional<Micros> backendConnectedAt() const override { return m_connectedAt; }
    HomeAppMode appMode() const override { return m_mode; }
    std::optional<QString> localIpFor(const QString& mid) const override {
        const QString ip = m_ips.value(mid);
        return ip.isEmpty() ? std::nullopt : std::optional<QString>(ip);
    }

    void setLocalIp(const QString& mid, const QString& ip) {
        m_ips.insert(mid, ip);
        Q_EMIT changed();
    }
    void setDirect(const QString& mid, PhoneDirectConnectionState s) {
        m_direct.insert(mid, s);
        Q_EMIT changed();
    }
    void setBackend(WSReconnectStatus s, std::optional<Micros> connectedAt = {}) {
        m_status = s;
        m_connectedAt = connectedAt;
        Q_EMIT changed();
    }
    void setAppMode(HomeAppMode mode) {
        m_mode = mode;
        Q_EMIT changed();
    }

private:
    QHash<QString, PhoneDirectConnectionState> m_direct;
    QHash<QString, QString> m_ips;
    WSReconnectStatus m_status = WSReconnectStatus::disconnected;
    std::optional<Micros> m_connectedAt;
    HomeAppMode m_mode = HomeAppMode::normal;
};

// The hub's live values: local sockets, the cloud socket and the shell's app mode. Any of
// the three may be missing (then: unavailable, disconnected, normal).
class HubHomeLinks final : public HomeLinks {
    Q_OBJECT
public:
    HubHomeLinks(LocalConnections* local, HubCloudLink* cloud, const IHubShell* shell, QObject* parent = nullptr);
    PhoneDirectConnectionState directState(const QString& mid) const override;
    WSReconnectStatus backendStatus() const override;
    std::optional<Micros> backendConnectedAt() const override;
    HomeAppMode appMode() const override;
    std::optional<QString> localIpFor(const QString& mid) const override;

private:
    QPointer<LocalConnections> m_local;
    QPointer<HubCloudLink> m_cloud;
    const IHubShell* m_shell;
};

// How the location filter and sorter see a module: its trimmed name (else its id), its
// trimmed product name (else its model's name), and whether it can be reached now (without
// links it cannot).
QString homeLocationModuleLabel(const ModuleVM& vm);
QString homeLocationModuleTypeLabel(const ModuleVM& vm);
HomeLocationModuleItem<const ModuleVM*> homeLocationModuleItem(const ModuleVM& vm, const HomeLinks* links);

}  // namespace halvo
