/*
 * Holds the decisions behind the module settings pages as free functions that keep no state and
 * draw nothing. From a module record they derive the cards and rows to list, whether a local
 * action may start, the heading texts and the connection chip. The rest checks typed text: error
 * functions return an empty string when the input is acceptable, and the SIM user check returns a
 * cleaned list together with a duplicate flag.
 */
#include "ui/module/settings/ModuleSettingsRules.h"

#include <QCoreApplication>
#include <QSet>

namespace halvo::modsettings {

// There is no default case, so a compiler can warn when a new row lacks a key. A value outside the
// enum gives an empty string.
QString rowKey(HubRow row) {
    switch (row) {
    case HubRow::generalSettings: return QStringLiteral("generalSettings");
    case HubRow::networkSettings: return QStringLiteral("networkSettings");
    case HubRow::inputs: return QStringLiteral("inputs");
    case HubRow::notifications: return QStringLiteral("notifications");
    case HubRow::events: return QStringLiteral("events");
    case HubRow::internetConnection: return QStringLiteral("internetConnection");
    case HubRow::mqtt: return QStringLiteral("mqtt");
    case HubRow::modbus: return QStringLiteral("modbus");
    case HubRow::localPassword: return QStringLiteral("localPassword");
    case HubRow::sharing: return QStringLiteral("sharing");
    case HubRow::zonesKeyfobs: return QStringLiteral("zonesKeyfobs");
    case HubRow::securitySettings: return QStringLiteral("securitySettings");
    case HubRow::scenes: return QStringLiteral("scenes");
    case HubRow::advancedControllers: return QStringLiteral("advancedControllers");
    case HubRow::irRemotes: return QStringLiteral("irRemotes");
    case HubRow::rfSignals: return QStringLiteral("rfSignals");
    case HubRow::simUsers: return QStringLiteral("simUsers");
    case HubRow::setTime: return QStringLiteral("setTime");
    case HubRow::deviceInfo: return QStringLiteral("deviceInfo");
    case HubRow::update: return QStringLiteral("update");
    }
    return {};
}

QString sectionKey(HubSection section) {
    switch (section) {
    case HubSection::general: return QStringLiteral("general");
    case HubSection::connectivity: return QStringLiteral("connectivity");
    case HubSection::security: return QStringLiteral("security");
    case HubSection::automation: return QStringLiteral("automation");
    case HubSection::device: return QStringLiteral("device");
    }
    return {};
}

bool isLocalConnected(const ModuleVM& module) { return module.localStatus == WSReconnectStatus::connected; }

// The connection is tested first, so a module with neither link nor address answers notConnected.
// noLocalIp therefore means that the link is up but the address is absent.
GuardAnswer localGuard(const ModuleVM& module) {
    if (!isLocalConnected(module)) return GuardAnswer::notConnected;
    return module.hasLocalIp() ? GuardAnswer::pass : GuardAnswer::noLocalIp;
}

// The order of the appends is the order of the cards and their rows. The mark and the guard are
// separate: with the link up but no local address, a linked row is unmarked, yet localGuard still
// answers noLocalIp.
QList<HubCard> hubCards(const ModuleVM& module) {
    const bool linkMissing = !isLocalConnected(module);
    // A row that needs the local link: marked while it is missing, guarded on every tap.
    const auto linked = [linkMissing](HubRow row) { return HubRowState{row, linkMissing, true}; };
    const auto plain = [](HubRow row) { return HubRowState{row, false, false}; };

    QList<HubCard> cards;
    HubCard general{HubSection::general, {plain(HubRow::generalSettings), linked(HubRow::networkSettings)}};
    if (!module.inputs().isEmpty()) general.rows << plain(HubRow::inputs);
    general.rows << plain(HubRow::notifications) << plain(HubRow::events);
    cards << general;

    HubCard connectivity{HubSection::connectivity, {linked(HubRow::internetConnection)}};
    if (module.hasMqttCapability()) connectivity.rows << linked(HubRow::mqtt);
    if (module.hasModbusSlaveCapability()) connectivity.rows << linked(HubRow::modbus);
    // The password is set over the module's address alone, whatever its socket does.
    if (module.supportsLocalAuth()) connectivity.rows << HubRowState{HubRow::localPassword, !module.hasLocalIp(), false};
    connectivity.rows << plain(HubRow::sharing);
    cards << connectivity;

    // Without this capability the whole card is left out, not just its rows.
    if (module.hasSecuritySystemCapability())
        cards << HubCard{HubSection::security, {linked(HubRow::zonesKeyfobs), plain(HubRow::securitySettings)}};

    HubCard automation{HubSection::automation, {plain(HubRow::scenes)}};
    // Needs at least one sensor and one visible output; either alone doesn't add the row.
    if (!module.sensors().isEmpty() && !module.visible_douts().isEmpty())
        automation.rows << plain(HubRow::advancedControllers);
    if (module.hasIrCapability()) automation.rows << linked(HubRow::irRemotes);
    if (module.hasRfCodeLibraryCapability()) automation.rows << linked(HubRow::rfSignals);
    cards << automation;

    // Starts empty, but the information and update rows are added for every module, so the card
    // never ends up without rows.
    HubCard device{HubSection::device, {}};
    if (module.hasSimHardware()) device.rows << linked(HubRow::simUsers);
    if (module.type == ModuleType::DOVA || module.type == ModuleType::PELI) device.rows << linked(HubRow::setTime);
    device.rows << plain(HubRow::deviceInfo) << linked(HubRow::update);
    cards << device;
    return cards;
}

QString modelCode(const ModuleVM& module) { return QLatin1String(module.type.name); }

// Falls back from name to pn to model code. Trimming serves only the test: a name of spaces is
// passed over, while " Hall " is returned with its spaces.
QString identityTitle(const ModuleVM& module) {
    if (module.name && !module.name->trimmed().isEmpty()) return *module.name;
    if (module.pn && !module.pn->isEmpty()) return *module.pn;
    return modelCode(module);
}

QString identitySubtitle(const ModuleVM& module) {
    const QString part = module.pn && !module.pn->isEmpty() ? *module.pn : modelCode(module);
    return part + QStringLiteral(" \u00B7 ") + module.mid;
}

// Purely local reach is split by cloud presence: localOnly needs a definite disconnected, and any
// other presence gives localConnected. Both calls get the same cloud state and time, so they judge
// the same moment.
ChipKind connectionChip(const ModuleVM& module, bool cloudSocketUp, std::optional<Micros> cloudSince,
                        bool directLink, std::optional<Micros> now) {
    switch (module.resolveReachability(cloudSocketUp, cloudSince, directLink, now)) {
    case DeviceReachability::localAndRemote: return ChipKind::connected;
    case DeviceReachability::local:
        return module.effectiveCloudPresence(cloudSocketUp, cloudSince, now) == CloudPresence::disconnected
                   ? ChipKind::localOnly
                   : ChipKind::localConnected;
    case DeviceReachability::remote: return ChipKind::online;
    case DeviceReachability::unreachable: return ChipKind::unreachable;
    }
    return ChipKind::unreachable;
}

// Adds the id unless the name already contains it. With id "A12", "Hall" becomes "Hall (A12)",
// "Hall A12" stays as it is and a blank name gives "A12".
QString localPasswordTarget(const std::optional<QString>& name, const QString& mid) {
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty()) return mid;
    if (trimmed.contains(mid)) return trimmed;
    return trimmed + QStringLiteral(" (") + mid + u')';
}

namespace {
// Whole decimal integers only, as the module reads them ("+5", "1.0" and " 7" are not).
std::optional<qlonglong> integerOf(const QString& text) {
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // toLongLong accepts outer spaces and a leading plus, so both are refused separately. A number
    // too large for 64 bits fails through ok and is reported as not numeric.
    if (!ok || text.trimmed() != text || text.startsWith(u'+')) return std::nullopt;
    return v;
}
}  // namespace

QString slaveIdError(const QString& text) {
    if (text.isEmpty()) return QCoreApplication::translate("ModbusSettingsV", "Enter slave ID");
    const auto v = integerOf(text);
    if (!v) return QCoreApplication::translate("ModbusSettingsV", "Slave ID must be numeric");
    if (*v < 0) return QCoreApplication::translate("ModbusSettingsV", "Slave ID must be positive");
    return {};
}

// The checks run from empty to non-numeric to too small, so the first that applies gives the
// message: "" asks for a value, "96k" is not numeric, 9599 is too low and 9600 passes.
QString baudRateError(const QString& text) {
    if (text.isEmpty()) return QCoreApplication::translate("ModbusSettingsV", "Enter baud rate");
    const auto v = integerOf(text);
    if (!v) return QCoreApplication::translate("ModbusSettingsV", "Baud rate must be numeric");
    if (*v < 9600) return QCoreApplication::translate("ModbusSettingsV", "Baud rate must be at least 9600");
    return {};
}

// Keeps ASCII digits alone, so "+12 (34)" becomes "1234". The plus is lost, which makes numbers
// with and without it equal.
QString normalizeDigits(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

// Compares numbers by their digits: "+12 34" and "12-34" are both "1234" and count as a duplicate.
// Entries without digits are skipped, so several blank ones don't clash.
SimUsersCheck checkSimUsers(const QList<SimUserM>& users) {
    SimUsersCheck check;
    QSet<QString> seen;
    for (const SimUserM& user : users) {
        const QString phone = normalizeDigits(user.ph.value_or(QString()));
        if (phone.isEmpty()) continue;
        if (seen.contains(phone)) {
            // The list then holds only the entries before the repeat, so callers must test the
            // flag before using it.
            check.duplicate = true;
            return check;
        }
        seen.insert(phone);
        const QString name = user.n.value_or(QString()).trimmed();
        // The digits replace the number as typed, and a blank name becomes an absent one.
        check.users << SimUserM{phone, name.isEmpty() ? std::nullopt : std::optional<QString>(name)};
    }
    return check;
}

// The fallback is the number as stored, not reduced to digits; with neither name nor number the
// title is empty.
QString simUserTitle(const SimUserM& user) {
    const QString name = user.n.value_or(QString()).trimmed();
    return name.isEmpty() ? user.ph.value_or(QString()) : name;
}

}  // namespace halvo::modsettings
