#pragma once
// The rules of a module's settings hub and its small forms, apart from widgets: which rows
// the hub shows for a module and which carry the lock mark, what the local-link guard
// answers, the identity texts and the connection chip, the local
// password's target, the Modbus checks and the SIM user list a save sends.
#include "core/module/LConfigM.h"
#include "core/module/ModuleFlags.h"
#include "core/module/ModuleVM.h"

#include <QList>
#include <QString>
#include <optional>

namespace halvo::modsettings {

enum class HubSection { general, connectivity, security, automation, device };

enum class HubRow {
    generalSettings,
    networkSettings,
    inputs,
    notifications,
    events,
    internetConnection,
    mqtt,
    modbus,
    localPassword,
    sharing,
    zonesKeyfobs,
    securitySettings,
    scenes,
    advancedControllers,
    irRemotes,
    rfSignals,
    simUsers,
    setTime,
    deviceInfo,
    update,
};

struct HubRowState {
    HubRow row;
    bool locked = false;   // the lock mark (the row stays tappable)
    bool guarded = false;  // the tap asks the local-link guard first
    bool operator==(const HubRowState&) const = default;
};

struct HubCard {
    HubSection section;
    QList<HubRowState> rows;
    bool operator==(const HubCard&) const = default;
};

// The stable key of a row or a section, for object names ("mqtt", "connectivity").
QString rowKey(HubRow row);
QString sectionKey(HubSection section);

// The cards the hub shows for this module, in order, with their rows.
QList<HubCard> hubCards(const ModuleVM& module);
// The local link is connected: no banner, and the link-locked rows lose their mark.
bool isLocalConnected(const ModuleVM& module);

enum class GuardAnswer { pass, noLocalIp, notConnected };
// What the guard of a row that needs the local link answers.
GuardAnswer localGuard(const ModuleVM& module);

// The hub's title: the stored name when its trimmed text is not empty, else the part
// number, else the model code.
QString identityTitle(const ModuleVM& module);
// The part number (or model code), " · " and the module id.
QString identitySubtitle(const ModuleVM& module);
QString modelCode(const ModuleVM& module);

enum class ChipKind { connected, localOnly, localConnected, online, unreachable };
ChipKind connectionChip(const ModuleVM& module, bool cloudSocketUp, std::optional<Micros> cloudSince,
                        bool directLink, std::optional<Micros> now = {});

// "Pump (A1B2)", a name that already holds the id alone, or the id for a blank name.
QString localPasswordTarget(const std::optional<QString>& name, const QString& mid);

// The Modbus fields' checks: the message to show under the field, empty when it passes.
QString slaveIdError(const QString& text);
QString baudRateError(const QString& text);

// The SIM users' phone reduced to the digits 0 to 9.
QString normalizeDigits(const QString& text);
struct SimUsersCheck {
    QList<SimUserM> users;  // normalised: digits, trimmed names, blank names none, no empty phones
    bool duplicate = false;  // two entries have the same digits: nothing may be sent
};
SimUsersCheck checkSimUsers(const QList<SimUserM>& users);
// The list row's title: the trimmed name, else the phone.
QString simUserTitle(const SimUserM& user);

}  // namespace halvo::modsettings
