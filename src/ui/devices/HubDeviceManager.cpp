/*
 * Connects the device manager's port to the hub. Queries and commands go on to the hub itself, its
 * device list or its local connections, while removal goes to the command handlers. Two hub
 * signals, one for the device list and one for local clients, come out as the single changed
 * signal, so a listener need not know which part moved. Without a hub the queries answer empty or
 * false and the commands finish at once.
 */
#include "net/commands/Handlers.h"
#include "net/hub/DeviceList.h"
#include "net/hub/LocalConnections.h"
#include "net/hub/WsHub.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/devices/DevicesRules.h"

namespace halvo {

HubDeviceManager::HubDeviceManager(WsHub* hub, Handlers* handlers, QObject* parent)
    : DeviceManagerPort(parent), m_hub(hub), m_handlers(handlers) {
    if (!hub) return;
    connect(&hub->devices(), &DeviceList::changed, this, &DeviceManagerPort::changed);
    connect(&hub->local(), &LocalConnections::localClientsChanged, this, &DeviceManagerPort::changed);
}

QList<WsListEntry> HubDeviceManager::entries() const { return m_hub ? m_hub->deviceEntries() : QList<WsListEntry>(); }

std::optional<WSReconnectStatus> HubDeviceManager::localStatus(const QString& mid) const {
    return m_hub ? m_hub->local().localConnectionStatusFor(mid) : std::nullopt;
}

bool HubDeviceManager::isMdnsEnabled() const { return m_hub && m_hub->isMdnsEnabled(); }

QCoro::Task<> HubDeviceManager::setMdnsEnabled(bool on) {
    if (m_hub) co_await m_hub->setMdnsEnabled(on);
}

QCoro::Task<> HubDeviceManager::scanOnce() {
    if (m_hub) co_await m_hub->_scanMdnsOnce();
}

QCoro::Task<bool> HubDeviceManager::addManualByIp(QString ip) {
    if (!m_hub) co_return false;
    co_return co_await m_hub->devices().addManualByIp(std::move(ip));
}

QCoro::Task<bool> HubDeviceManager::changeIp(QString mid, QString ip) {
    if (!m_hub) co_return false;
    co_return co_await m_hub->devices().validateAndSetManualIp(std::move(mid), std::move(ip));
}

QCoro::Task<bool> HubDeviceManager::refreshConfig(QString mid) {
    if (!m_hub) co_return false;
    co_return co_await m_hub->devices().refreshConfigFor(std::move(mid));
}

QCoro::Task<> HubDeviceManager::setShow(QString mid, std::optional<bool> show) {
    if (m_hub) co_await m_hub->devices().setShowAndReconcile(std::move(mid), show);
}

// The entry is taken by value: the coroutine may suspend in the handler, and its own copy stays
// valid even if the caller's list is replaced meanwhile.
QCoro::Task<> HubDeviceManager::remove(WsListEntry entry) {
    if (!m_handlers) co_return;
    // An entry with no address is passed on as none, not as an empty text.
    std::optional<QString> ip = entry.ip.isEmpty() ? std::nullopt : std::optional<QString>(entry.ip);
    co_await m_handlers->deleteModuleLocalCacheByMid(std::move(ip), false, entry.mid, entry.config);
}

QString HubDeviceManager::thisComputerIp() const {
    return devices::pickThisComputerIp(platform::thisComputerIPv4Interfaces());
}

}  // namespace halvo
