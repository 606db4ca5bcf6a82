// The named questions screens and commands ask of a module: firmware gates, capabilities,
// cloud access, dashboard purposes and the security summary. None changes anything.
#include "core/module/ModuleVM.h"

namespace halvo {

namespace {

// Digit runs are compared as numbers of any length: without leading zeros, a longer run
// is the larger number, equal lengths compare digit by digit.
int compareRuns(const QString& a, const QString& b) {
    // Both runs must already be stripped of leading zeros, as digitRuns does. Otherwise "010"
    // would outrank "12" by its length alone.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Every character that is not an ASCII digit acts as a separator, so "4.03+101" gives "4", "3" and
// "101". An absent text, or one without digits, gives an empty list, which compareFirmwareVersions
// treats as no version.
QStringList digitRuns(const std::optional<QString>& v) {
    QStringList runs;
    if (!v) return runs;
    const QString text = v->trimmed();
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] < u'0' || text[i] > u'9') {
            ++i;
            continue;
        }
        // The zero-skipping loop stops at the run's last digit, so "000" becomes "0" and not an
        // empty run, which compareRuns would rank below "0".
        qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') ++i;
        while (start < i - 1 && text[start] == u'0') ++start;  // leading zeros vanish
        runs << text.mid(start, i - start);
    }
    return runs;
}

// A plain case-sensitive substring test: the words must be lower case, since PurposeText
// lower-cases its text, and "zone" is also found inside "zones".
bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (text.contains(QLatin1String(w))) return true;
    return false;
}

// Name, part number and the given element names, absent ones dropped, joined with single
// blanks, lower-cased.
class PurposeText {
public:
    PurposeText(const std::optional<QString>& name, const std::optional<QString>& pn) {
        add(name);
        add(pn);
    }
    void add(const std::optional<QString>& part) {
        if (part) m_parts << *part;
    }
    QString text() const { return m_parts.join(u' ').toLower(); }

private:
    QStringList m_parts;
};

}  // namespace

// ---- firmware --------------------------------------------------------------------------

QList<uint64_t> ModuleVM::_firmwareVersionParts(const std::optional<QString>& v) {
    // A run too large for 64 bits saturates at UINT64_MAX, so two different oversized runs come
    // out equal here. compareFirmwareVersions works on the digit strings instead and still tells
    // them apart.
    QList<uint64_t> out;
    for (const QString& run : digitRuns(v)) {
        bool ok = false;
        const uint64_t n = run.toULongLong(&ok, 10);
        out << (ok ? n : UINT64_MAX);
    }
    return out;
}

// Runs are compared from left to right and the first difference decides: "4.35+119" is newer than
// "4.4+1" because 35 exceeds 4. The shorter version is padded with zeros, so "4.3" equals "4.3.0".
int ModuleVM::compareFirmwareVersions(const std::optional<QString>& a, const std::optional<QString>& b) {
    const QStringList pa = digitRuns(a);
    const QStringList pb = digitRuns(b);
    // A version without digits ranks below one that has them, and two such versions are equal.
    // This is what makes firmwareAtLeast answer no while the module's version is unknown.
    if (pa.isEmpty() || pb.isEmpty()) return pa.isEmpty() ? (pb.isEmpty() ? 0 : -1) : 1;
    const qsizetype n = std::max(pa.size(), pb.size());
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < n; ++i) {
        const int c = compareRuns(i < pa.size() ? pa[i] : zero, i < pb.size() ? pb[i] : zero);
        if (c != 0) return c;
    }
    return 0;
}

// The number after the plus sign counts only when the earlier ones tie: "4.03+100" fails a
// "4.03+101" gate, while "4.04+1" passes it.
bool ModuleVM::firmwareAtLeast(const QString& version) const { return compareFirmwareVersions(v, version) >= 0; }

bool ModuleVM::supportsWifiNetworkScan() const { return firmwareAtLeast(QStringLiteral("4.00+63")); }
// The firmware gate alone is not enough here: the protocol generation must be exactly 1, whatever
// the version says.
bool ModuleVM::supportsLocalEnrollment() const {
    return protocolGeneration == 1 && firmwareAtLeast(QStringLiteral("4.03+101"));
}
bool ModuleVM::supportsIfttRepeatPeriod() const { return firmwareAtLeast(QStringLiteral("4.34+118")); }
bool ModuleVM::supportsIfttSecurityState() const { return firmwareAtLeast(QStringLiteral("4.35+119")); }
bool ModuleVM::supportsLocalAuth() const { return firmwareAtLeast(QStringLiteral("4.41+124")); }
bool ModuleVM::supportsGprsDataHealth() const { return firmwareAtLeast(QStringLiteral("4.67+153")); }

// An absent or blank version is ruled out first. compareFirmwareVersions ranks it below every
// numbered one, so without these checks a module of unknown version would count as legacy.
bool ModuleVM::hasLegacyWifiStaTelemetry() const {
    if (!v) return false;
    const QString trimmed = v->trimmed();
    return !trimmed.isEmpty() && compareFirmwareVersions(trimmed, QStringLiteral("4.46+129")) < 0;
}

// Tells whether a clear remote-access bit really means off. Without a status word, or with
// firmware below the gate, the bit carries no answer and the cloud access methods fall back on the
// network setting.
bool ModuleVM::_reportsRemoteEnabledFlag() const {
    return statusFlags.value.has_value() && v.has_value() && firmwareAtLeast(QStringLiteral("4.03+100"));
}

// An absent version is read as "0", which sorts before "3.12+00", so these two types then ask for
// an update. In text order "3.2+00" does not, because its "2" sorts after the "1" of "3.12".
bool ModuleVM::needs_update() const {
    if (type.code != ModuleType::DOVA.code && type.code != ModuleType::PELI.code) return false;
    // Plain code-unit order on purpose: these modules compare their version texts this way.
    return v.value_or(QStringLiteral("0")) < QStringLiteral("3.12+00");
}

// ---- capabilities ----------------------------------------------------------------------

bool ModuleVM::hasSimHardware() const {
    return configFlags.has(ConfigFlags::simModem) || statusFlags.has(StatusFlags::simHardware);
}
// The capability bit or the separate enabled field is enough. The field counts only when it is
// exactly 1, so an absent one adds nothing; the MQTT, Modbus and security questions follow the
// same rule.
bool ModuleVM::hasSchedCapability() const { return configFlags.has(ConfigFlags::scheduler) || sched_enabled == 1; }
bool ModuleVM::hasMqttCapability() const { return configFlags.has(ConfigFlags::mqtt) || mqtt_enabled == 1; }
bool ModuleVM::hasModbusSlaveCapability() const {
    return configFlags.has(ConfigFlags::modbusSlave) || modbus_slave_enabled == 1;
}
bool ModuleVM::hasSecuritySystemCapability() const {
    return configFlags.has(ConfigFlags::securitySystem) || security_system_enabled == 1;
}
bool ModuleVM::hasEthernetCapability() const { return configFlags.has(ConfigFlags::ethernet); }
bool ModuleVM::hasIrCapability() const { return configFlags.has(ConfigFlags::ir); }
bool ModuleVM::hasIrReceiveCapability() const {
    // The general IR bit without the transmit bit is taken as receive. A word of 1024 therefore
    // answers yes, 1024 + 4096 = 5120 answers no, and adding 2048 makes it yes again.
    return configFlags.has(ConfigFlags::irReceive) ||
           (configFlags.has(ConfigFlags::ir) && !configFlags.has(ConfigFlags::irTransmit));
}
bool ModuleVM::hasIrTransmitCapability() const { return configFlags.has(ConfigFlags::irTransmit); }
bool ModuleVM::hasRfCodeLibraryCapability() const { return configFlags.has(ConfigFlags::rfCodeLibrary); }
bool ModuleVM::supportsRemoteDirectNotifications() const {
    return configFlags.has(ConfigFlags::remoteDirectNotifications);
}

// ---- cloud access and telemetry --------------------------------------------------------

bool ModuleVM::isCloudAccessEnabled(std::optional<Micros> now) const {
    // A current connection settles the matter before any reported setting is read, so a module
    // that is connected counts as enabled even when its flag is clear.
    if (isCloudConnected(now)) return true;
    if (_reportsRemoteEnabledFlag()) return statusFlags.has(StatusFlags::remoteAccessEnabled);
    return network == NetworkConnection_t::Local_Remote;
}

// Unlike isCloudAccessEnabled, the reported flag comes first here: a connected module whose flag
// is clear is enabled by that method but not configured by this one.
bool ModuleVM::isCloudAccessConfigured(std::optional<Micros> now) const {
    if (_reportsRemoteEnabledFlag()) return statusFlags.has(StatusFlags::remoteAccessEnabled);
    if (network == NetworkConnection_t::Local_Remote) return true;
    // Without the flag, a fresh connected presence is accepted as evidence, unless the network
    // setting is plainly Local.
    return network != NetworkConnection_t::Local && cloudPresence(now) == CloudPresence::connected;
}

bool ModuleVM::hasLegacyWifiStaTelemetryConflict(bool localConnected) const {
    // The client reaches the module locally although its status word shows neither a station link
    // nor an access point. A word of 0x100 gives a conflict; 0x300 and 0x500 do not, as each shows
    // one of the two.
    return localConnected && hasLegacyWifiStaTelemetry() && statusFlags.has(StatusFlags::wifiStaConfigured) &&
           !statusFlags.has(StatusFlags::wifiStaConnected) && !statusFlags.has(StatusFlags::accessPointOn);
}

// ---- dashboard purposes ----------------------------------------------------------------

bool ModuleVM::dashboardPurposeHas(int64_t bit) const { return (dashboard_purpose.value_or(0) & bit) != 0; }

bool ModuleVM::hasDashboardSecurityPurpose() const {
    // The explicit purpose bit and the capability are tried first; names are gathered and searched
    // only when both say no.
    if (dashboardPurposeHas(PurposeSecurity) || hasSecuritySystemCapability()) return true;
    PurposeText text(name, pn);
    for (const ModuleDOut& d : outputs()) text.add(d.name);
    for (const ModuleDIn& d : inputs()) text.add(d.name);
    return containsAny(text.text(), {"alarm", "siren", "security", "zone", "pir"});
}

bool ModuleVM::hasDashboardWaterPurpose() const {
    if (dashboardPurposeHas(PurposeWater)) return true;
    if (type.code == ModuleType::NIVO.code || type.code == ModuleType::NIVOPRO.code) return true;
    if (!legacySensors().isEmpty()) return true;
    // One typed channel with a code from 4 to 7 is enough; channels without a type are passed
    // over.
    for (const SensorVM1& s : sensors())
        for (const SensorValue& value : s.values)
            if (value.t && value.t->code >= 4 && value.t->code <= 7) return true;
    return false;
}

bool ModuleVM::hasDashboardWateringPurpose() const {
    if (dashboardPurposeHas(PurposeWatering)) return true;
    if (type.code == ModuleType::DOVA.code || type.code == ModuleType::PELI.code) return true;
    // Names are weighed only for a module that can schedule and has at least one schedule, so an
    // output called "pump" does not qualify by itself.
    if (!hasSchedCapability() || schedList().isEmpty()) return false;
    PurposeText text(name, pn);
    for (const ModuleDOut& d : outputs()) text.add(d.name);
    for (const ScheduleM& s : schedList()) text.add(s.name);
    return containsAny(text.text(), {"water", "irrigation", "pump", "valve", "zone"});
}

// The explicit bit wins even beside other purposes. Without it this is a fallback: a module that
// already has a security, water or watering purpose is left out, however many scenes or groups it
// holds.
bool ModuleVM::hasDashboardHomeControlPurpose() const {
    if (dashboardPurposeHas(PurposeHomeControl)) return true;
    if (hasDashboardSecurityPurpose() || hasDashboardWaterPurpose() || hasDashboardWateringPurpose()) return false;
    return hasIrCapability() || !visible_douts().isEmpty() || !sceneList().isEmpty() || !groupList().isEmpty();
}

// ---- security system -------------------------------------------------------------------

bool ModuleVM::isSecurityActiveOrPending() const {
    // Any of the three armed states suffices. The runtime alarm is checked separately, so an alarm
    // counts even while the arm state is none of them.
    if (securityState) {
        const auto s = securityState->member();
        if (s == SSState::away || s == SSState::stay || s == SSState::night) return true;
    }
    return securityRuntimeState && securityRuntimeState->member() == SSRuntimeState::alarm;
}

// The raw numbers are handed on, not the members, so securityStatusLabelOf can also label values
// that match no case.
QString ModuleVM::securityStatusLabel() const {
    return securityStatusLabelOf(securityState ? std::optional<int64_t>(securityState->value()) : std::nullopt,
                                 securityRuntimeState ? std::optional<int64_t>(securityRuntimeState->value())
                                                      : std::nullopt);
}

QString ModuleVM::securityStatusLabelOf(std::optional<int64_t> state, std::optional<int64_t> runtime) {
    // The arm state is shown only while the runtime is absent or 0; any other runtime replaces it.
    // State 2 with runtime 0 reads "Away", but with runtime 7 it reads "Alarm".
    if (!runtime || *runtime == 0) {
        switch (state.value_or(0)) {
        case 0: return QStringLiteral("Ready");
        case 1: return QStringLiteral("Off");
        case 2: return QStringLiteral("Away");
        case 3: return QStringLiteral("Stay");
        case 4: return QStringLiteral("Night");
        default: return QStringLiteral("Unknown");
        }
    }
    switch (*runtime) {
    case 7: return QStringLiteral("Alarm");
    case 8: return QStringLiteral("Trouble");
    default: return QStringLiteral("Idle");
    }
}

std::optional<ModuleDOut> ModuleVM::securitySirenOutput() const {
    // An index of 255 means that no siren output is assigned. Any other index is looked up as an
    // output id and still gives none when no output has it.
    if (!ssc || ssc->alarm_pin_ind == 255) return std::nullopt;
    return getSwichById(ssc->alarm_pin_ind);
}

}  // namespace halvo
