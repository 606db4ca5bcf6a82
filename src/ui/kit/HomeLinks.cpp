/*
 * Answers the home screen's questions about links from the hub's live objects, with a fixed
 * fallback for each source that is absent. Changes in the local links and in the cloud status both
 * end in the one changed() signal, which carries no value, so a listener reads the getters again.
 * The free functions join a module with those link inputs into the item the location filter and
 * sorter work on.
 */
#include "ui/kit/HomeLinks.h"

#include "net/hub/HubCloudLink.h"
#include "net/hub/IHubShell.h"

namespace halvo {

HubHomeLinks::HubHomeLinks(LocalConnections* local, HubCloudLink* cloud, const IHubShell* shell, QObject* parent)
    : HomeLinks(parent), m_local(local), m_cloud(cloud), m_shell(shell) {
    // The revision rises on every change of the local links, a socket's status, install and
    // removal included (those also signal the client list, right after): following both
    // would rebuild the home's module list twice for each.
    if (local) connect(local, &LocalConnections::localRevisionChanged, this, [this] { Q_EMIT changed(); });
    if (cloud) connect(cloud, &HubCloudLink::backendStatusChanged, this, [this] { Q_EMIT changed(); });
}

// m_local is a QPointer, so the fallback also applies once the connections object has been
// destroyed.
PhoneDirectConnectionState HubHomeLinks::directState(const QString& mid) const {
    return m_local ? m_local->phoneDirectConnectionStateFor(mid) : PhoneDirectConnectionState::unavailable;
}

WSReconnectStatus HubHomeLinks::backendStatus() const {
    return m_cloud ? m_cloud->backendStatus() : WSReconnectStatus::disconnected;
}

std::optional<Micros> HubHomeLinks::backendConnectedAt() const {
    return m_cloud ? m_cloud->backendConnectedAt() : std::nullopt;
}

std::optional<QString> HubHomeLinks::localIpFor(const QString& mid) const {
    return m_local ? m_local->localIpFor(mid) : std::nullopt;
}

// Demo is asked first: a shell that reports both demo and offline counts as demo.
HomeAppMode HubHomeLinks::appMode() const {
    if (!m_shell) return HomeAppMode::normal;
    if (m_shell->isDemoMode()) return HomeAppMode::demo;
    if (m_shell->isOfflineMode()) return HomeAppMode::offline;
    return HomeAppMode::normal;
}

// A missing name and one of blanks alone both end up empty here.
QString homeLocationModuleLabel(const ModuleVM& vm) {
    const QString name = vm.name.value_or(QString()).trimmed();
    return name.isEmpty() ? vm.mid : name;
}

QString homeLocationModuleTypeLabel(const ModuleVM& vm) {
    const QString pn = vm.pn.value_or(QString()).trimmed();
    return pn.isEmpty() ? QString::fromLatin1(vm.type.name) : pn;
}

HomeLocationModuleItem<const ModuleVM*> homeLocationModuleItem(const ModuleVM& vm, const HomeLinks* links) {
    const LinkInputs in = links ? links->inputsFor(vm.mid) : LinkInputs{};
    const bool online = vm.resolveReachability(in.backendConnected, in.backendConnectedAt, in.directConnected()) !=
                        DeviceReachability::unreachable;
    // The item keeps a pointer to vm, so vm must outlive it.
    return {&vm, vm.mid, homeLocationModuleLabel(vm), homeLocationModuleTypeLabel(vm), online};
}

}  // namespace halvo
