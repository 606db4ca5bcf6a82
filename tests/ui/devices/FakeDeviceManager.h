#pragma once
// The device manager's hub as the page tests need it: a list they fill, the calls the page
// made, and answers they choose (stored or not, or a failure).
#include "core/util/AppError.h"
#include "ui/devices/DeviceManagerPort.h"

#include <QHash>
#include <QStringList>
#include <qcoro/qcorosignal.h>

namespace halvo::test {

class FakeDeviceManager final : public DeviceManagerPort {
    Q_OBJECT
public:
    QList<WsListEntry> list;
    QHash<QString, WSReconnectStatus> sockets;
    bool mdns = true;
    QString myIp = QStringLiteral("192.168.1.20");
    // The answer of add, change and refresh: stored (true), nothing stored (false), or none
    // to fail with "boom".
    std::optional<bool> answer = true;
    QStringList calls;
    int scans = 0;
    bool holdScans = false;  // scans wait until release()

    void setList(QList<WsListEntry> l) {
        list = std::move(l);
        Q_EMIT changed();
    }
    void release() { Q_EMIT released(); }

    QList<WsListEntry> entries() const override { return list; }
    std::optional<WSReconnectStatus> localStatus(const QString& mid) const override {
        auto it = sockets.find(mid);
        return it == sockets.end() ? std::nullopt : std::optional<WSReconnectStatus>(*it);
    }
    bool isMdnsEnabled() const override { return mdns; }
    QCoro::Task<> setMdnsEnabled(bool on) override {
        calls << QStringLiteral("mdns %1").arg(on);
        mdns = on;
        co_return;
    }
    QCoro::Task<> scanOnce() override {
        ++scans;
        if (holdScans) co_await qCoro(this, &FakeDeviceManager::released);
    }
    QCoro::Task<bool> addManualByIp(QString ip) override {
        calls << QStringLiteral("add ") + ip;
        co_return result();
    }
    QCoro::Task<bool> changeIp(QString mid, QString ip) override {
        calls << QStringLiteral("changeIp %1 %2").arg(mid, ip);
        co_return result();
    }
    QCoro::Task<bool> refreshConfig(QString mid) override {
        calls << QStringLiteral("refresh ") + mid;
        co_return result();
    }
    QCoro::Task<> setShow(QString mid, std::optional<bool> show) override {
        calls << QStringLiteral("show %1 %2").arg(mid, show ? (*show ? QStringLiteral("true") : QStringLiteral("false"))
                                                             : QStringLiteral("unset"));
        co_return;
    }
    QCoro::Task<> remove(WsListEntry entry) override {
        calls << QStringLiteral("remove %1 %2").arg(entry.mid, entry.ip);
        co_return;
    }
    QString thisComputerIp() const override { return myIp; }

Q_SIGNALS:
    void released();

private:
    bool result() const {
        if (!answer) throw AppError(QStringLiteral("boom"));
        return *answer;
    }
};

}  // namespace halvo::test
