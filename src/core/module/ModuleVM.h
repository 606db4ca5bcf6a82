#pragma once
// The one object through which screens, commands and the request path see a module: its
// configuration, last state, cloud presence, local link, outputs, inputs, sensors and the
// collections it keeps, joined at build time. A view model is never stored or sent and is
// not changed once built (only the remote-access bit of its status word, see
// StatusFlags::set): new module data makes new view models.
//
// The lists are shared and read-only: copying a view model is cheap, and output entries
// point into the group list the view model itself keeps alive.
#include "core/module/BStatM.h"
#include "core/module/Collection.h"
#include "core/module/ConfigM.h"
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/GroupM.h"
#include "core/module/ModuleDOut.h"
#include "core/module/ModuleFlags.h"
#include "core/module/ModuleType.h"
#include "core/module/RFCodeM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/module/SensorValueVM.h"
#include "core/module/StateM.h"
#include "core/module/WSReconnectStatus.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/ScheduleM.h"
#include "core/security/SSSensor.h"
#include "core/security/SSState.h"
#include "core/time/Timestamp.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>

namespace halvo {

// A shared, read-only list; null means the module has no such list.
template <class T>
using SharedList = std::shared_ptr<const QList<T>>;

template <class T>
SharedList<T> shareList(QList<T> list) {
    return std::make_shared<const QList<T>>(std::move(list));
}

// The backend's view of a module's cloud link at the time it was read.
struct ResolvedPresence {
    std::optional<Micros> observedAt;
    CloudPresence presence = CloudPresence::unknown;
    std::optional<Micros> receivedAt;
};

class ModuleVM {
public:
    QString mid;
    std::optional<QString> name;  // config "nodeName"
    ModuleType type;
    std::optional<QString> pn;
    StatusFlags statusFlags;
    ConfigFlags configFlags;
    std::optional<SimStatusFlags> simStatusFlags;
    // Generation 0: none when "rc" is absent or 0; generation 1: always a list.
    SharedList<ModuleDOut> douts;
    SharedList<ModuleDIn> dins = shareList<ModuleDIn>({});
    SharedList<ModuleSensorV0> sensors_v0;
    SharedList<SensorVM1> sensors_v1;   // generation 0: none
    SharedList<SceneM> scenes;          // generation 0: none
    SharedList<GroupM> groups;          // generation 0: none
    SharedList<AutomaticControlM> acs;  // generation 0: none
    SharedList<ScheduleM> scheds;
    SharedList<IFTTM> ifts;
    std::optional<int64_t> rssi;
    std::optional<double> tmpr;
    std::optional<double> hmdt;
    std::optional<Micros> uat;
    std::optional<bool> timedOut;
    std::optional<QString> localIp;
    std::optional<QString> ip;
    std::optional<QString> eip;
    std::optional<QString> mac;  // the configuration's, not the state's
    std::optional<int64_t> uptime;
    std::optional<bool> offline;
    CloudPresence reportedPresence = CloudPresence::unknown;
    std::optional<Micros> presenceObservedAt;
    std::optional<Micros> presenceReceivedAt;
    WSReconnectStatus localStatus = WSReconnectStatus::disconnected;
    std::optional<QString> v;   // firmware version, e.g. "4.41+124"
    std::optional<int64_t> hv;  // hardware version in tenths
    std::optional<NetworkConnection_t> network;
    std::optional<int64_t> sched_enabled;
    std::optional<int64_t> modbus_slave_enabled;
    std::optional<int64_t> security_system_enabled;
    std::optional<int64_t> mqtt_enabled;
    std::optional<int64_t> dashboard_purpose;
    std::optional<int64_t> tz_off;
    SharedList<SSSensor> sss;
    SharedList<RFCodeM> rfs;
    std::optional<SecuritySystemConfig> ssc;
    std::optional<SSState> securityState;
    std::optional<SSRuntimeState> securityRuntimeState;
    std::optional<int64_t> time;  // the module's clock, seconds since the epoch
    int protocolGeneration = 0;

    // ---- builders ----------------------------------------------------------------------
    // Both throw AppError when the configuration has no module id or no known module type:
    // every view model needs both, and the caller skips that one module.

    // A legacy module from its configuration, state, local socket status, backend status and
    // its "ifts" and "scheds" collections.
    static ModuleVM from_config_state_v0(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                                         const BStatM* bstat, const Collection<IFTTM>* ifts,
                                         const Collection<ScheduleM>* scheds, std::optional<Micros> now = {});

    struct V1Collections {
        const Collection<AutomaticControlM>* acs = nullptr;
        const Collection<DinM1>* dins = nullptr;
        const Collection<DoutM1>* douts = nullptr;
        const Collection<GroupM>* groups = nullptr;
        const Collection<IFTTM>* ifts = nullptr;
        const Collection<SceneM>* scenes = nullptr;
        const Collection<ScheduleM>* scheds = nullptr;
        const Collection<SensorCM1>* sensors = nullptr;
    };
    // A current module from its configuration, state, local socket status, backend status
    // and collections (each may be missing).
    static ModuleVM from_config_state_v1(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                                         const BStatM* bstat, const V1Collections& collections,
                                         std::optional<Micros> now = {});

    // The outputs of a legacy module (none when "rc" is absent or 0).
    static std::optional<QList<ModuleDOut>> get_douts(const ConfigM& config, const StateM& state);

    // ---- typed accessors (empty lists where the module has none) ----------------------
    const QList<ModuleDOut>& outputs() const { return orEmpty(douts); }
    const QList<ModuleDIn>& inputs() const { return orEmpty(dins); }
    const QList<SensorVM1>& sensors() const { return orEmpty(sensors_v1); }
    const QList<ModuleSensorV0>& legacySensors() const { return orEmpty(sensors_v0); }
    const QList<SceneM>& sceneList() const { return orEmpty(scenes); }
    const QList<GroupM>& groupList() const { return orEmpty(groups); }
    const QList<ScheduleM>& schedList() const { return orEmpty(scheds); }
    const QList<IFTTM>& ruleList() const { return orEmpty(ifts); }
    const QList<AutomaticControlM>& automaticControls() const { return orEmpty(acs); }
    const QList<SSSensor>& securitySensors() const { return orEmpty(sss); }
    const QList<RFCodeM>& rfCodes() const { return orEmpty(rfs); }
    bool isCurrentGeneration() const { return protocolGeneration == 1; }

    // ---- lookups ------------------------------------------------------------------------
    std::optional<ModuleDOut> getSwichById(int64_t id) const;
    const ModuleDIn* getDinById(int64_t id) const;
    QList<ModuleDOut> visible_douts() const;
    QList<ModuleDOut> douts_ungrouped() const;
    QList<SensorValueVM> sensors_value_vms() const;
    QList<SensorValueVM> sensors_ungrouped() const;
    std::optional<SensorValueVM> getSensorById(int64_t sensorId, int64_t valueIndex) const;

    // ---- addresses and time -------------------------------------------------------------
    bool hasLocalIp() const;
    // The module's clock as local date and time; none while it reports no time.
    std::optional<QDateTime> moduleTime() const;

    // A usable address: present, not empty and not "(IP unset)".
    static std::optional<QString> _usableIp(const std::optional<QString>& ip);
    // The address to reach the module locally: "eip" when the status asks for it, else the
    // usable "ip", else the usable "eip", else the raw "ip".
    static std::optional<QString> _effectiveLocalIp(const StateM& state);

    // ---- presence and reachability ------------------------------------------------------
    // now defaults to the default clock's time.
    static ResolvedPresence resolveCloudPresence(const BStatM* bstat, std::optional<Micros> now = {});
    CloudPresence cloudPresence(std::optional<Micros> now = {}) const;
    bool isCloudConnected(std::optional<Micros> now = {}) const {
        return cloudPresence(now) == CloudPresence::connected;
    }
    CloudPresence effectiveCloudPresence(bool cloudConnected, std::optional<Micros> cloudConnectedSince,
                                         std::optional<Micros> now = {}) const;
    DeviceReachability resolveReachability(bool cloudConnected, std::optional<Micros> cloudConnectedSince,
                                           bool localConnected, std::optional<Micros> now = {}) const;

    // ---- firmware -----------------------------------------------------------------------
    // Compares the runs of decimal digits of both texts as numbers, a missing run as 0; a
    // text without digits is below any text with digits. -1, 0 or 1.
    static int compareFirmwareVersions(const std::optional<QString>& a, const std::optional<QString>& b);
    static QList<uint64_t> _firmwareVersionParts(const std::optional<QString>& v);
    bool firmwareAtLeast(const QString& version) const;
    bool supportsWifiNetworkScan() const;
    bool supportsLocalEnrollment() const;
    bool supportsIfttRepeatPeriod() const;
    bool supportsIfttSecurityState() const;
    bool supportsLocalAuth() const;
    bool supportsGprsDataHealth() const;
    bool hasLegacyWifiStaTelemetry() const;
    bool _reportsRemoteEnabledFlag() const;
    // Types 7 and 20 with firmware below "3.12+00" by plain text order.
    bool needs_update() const;

    // ---- capabilities -------------------------------------------------------------------
    bool hasSimHardware() const;
    bool hasSchedCapability() const;
    bool hasMqttCapability() const;
    bool hasModbusSlaveCapability() const;
    bool hasSecuritySystemCapability() const;
    bool hasEthernetCapability() const;
    bool hasIrCapability() const;
    bool hasIrReceiveCapability() const;
    bool hasIrTransmitCapability() const;
    bool hasRfCodeLibraryCapability() const;
    bool supportsRemoteDirectNotifications() const;

    // ---- cloud access and telemetry -----------------------------------------------------
    bool isCloudAccessEnabled(std::optional<Micros> now = {}) const;
    bool isCloudAccessConfigured(std::optional<Micros> now = {}) const;
    bool hasLegacyWifiStaTelemetryConflict(bool localConnected) const;

    // ---- dashboard purposes -------------------------------------------------------------
    static constexpr int64_t PurposeSecurity = 1;
    static constexpr int64_t PurposeWater = 2;
    static constexpr int64_t PurposeWatering = 4;
    static constexpr int64_t PurposeHomeControl = 8;
    bool dashboardPurposeHas(int64_t bit) const;
    bool hasDashboardSecurityPurpose() const;
    bool hasDashboardWaterPurpose() const;
    bool hasDashboardWateringPurpose() const;
    bool hasDashboardHomeControlPurpose() const;

    // ---- security system ----------------------------------------------------------------
    bool isSecurityActiveOrPending() const;
    // "Ready", "Off", "Away", "Stay", "Night", "Unknown", "Alarm", "Trouble" or "Idle"
    // (English only).
    QString securityStatusLabel() const;
    // The same label from raw arming and runtime codes.
    static QString securityStatusLabelOf(std::optional<int64_t> state, std::optional<int64_t> runtime);
    std::optional<ModuleDOut> securitySirenOutput() const;

    // ---- identity -----------------------------------------------------------------------
    // Compares what screens show; "ifts" must be the very same list, inputs, sensors and
    // security entries the very same objects.
    bool operator==(const ModuleVM& o) const;
    // For logs only.
    QString toString() const;

private:
    template <class T>
    static const QList<T>& orEmpty(const SharedList<T>& list) {
        static const QList<T> empty;
        return list ? *list : empty;
    }
};

size_t qHash(const ModuleVM& vm, size_t seed = 0);

}  // namespace halvo
