#pragma once
// What the device manager page needs of the hub: the device list and its local sockets,
// the discovery switch and scan, and the per-module operations. The page reads the list
// afresh on every change and keeps no copy of it.
#include "core/module/WSReconnectStatus.h"
#include "net/hub/IHubLinkView.h"

#include <QObject>
#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class Handlers;
class WsHub;

class DeviceManagerPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<WsListEntry> entries() const = 0;
    // The status of the module's local socket; none when it has none.
    virtual std::optional<WSReconnectStatus> localStatus(const QString& mid) const = 0;
    virtual bool isMdnsEnabled() const = 0;
    virtual QCoro::Task<> setMdnsEnabled(bool on) = 0;
    // One discovery scan (joins a running one; nothing while discovery is off).
    virtual QCoro::Task<> scanOnce() = 0;
    // Each answers whether the hub stored what it read from the module.
    virtual QCoro::Task<bool> addManualByIp(QString ip) = 0;
    virtual QCoro::Task<bool> changeIp(QString mid, QString ip) = 0;
    virtual QCoro::Task<bool> refreshConfig(QString mid) = 0;
    virtual QCoro::Task<> setShow(QString mid, std::optional<bool> show) = 0;
    // Forgets the module and everything stored about it.
    virtual QCoro::Task<> remove(WsListEntry entry) = 0;
    // This computer's address on the local network, or empty.
    virtual QString thisComputerIp() const = 0;

Q_SIGNALS:
    // The device list or the local sockets changed.
    void changed();
};

// The port over the running hub and the command layer.
class HubDeviceManager final : public DeviceManagerPort {
    Q_OBJECT
public:
    HubDeviceManager(WsHub* hub, Handlers* handlers, QObject* parent = nullptr);

    QList<WsListEntry> entries() const override;
    std::optional<WSReconnectStatus> localStatus(const QString& mid) const override;
    bool isMdnsEnabled() const override;
    QCoro::Task<> setMdnsEnabled(bool on) override;
    QCoro::Task<> scanOnce() override;
    QCoro::Task<bool> addManualByIp(QString ip) override;
    QCoro::Task<bool> changeIp(QString mid, QString ip) override;
    QCoro::Task<bool> refreshConfig(QString mid) override;
    QCoro::Task<> setShow(QString mid, std::optional<bool> show) override;
    QCoro::Task<> remove(WsListEntry entry) override;
    QString thisComputerIp() const override;

private:
    QPointer<WsHub> m_hub;
    QPointer<Handlers> m_handlers;
};

}  // namespace halvo
