/*
 * Holds the rows that tie each kind, zone and keyfob action to its name and label, plus the
 * lookups that go beyond the shared template. Two extra wire numbers are mapped to constants
 * before the table search, and an unknown kind becomes an error. Lookups scan the rows, so a
 * constant added to an enum needs a row here too.
 */
#include "core/security/SSSensorCodes.h"

#include "core/util/AppError.h"

namespace halvo {

const QList<SSCodeRow<SSSensorTypeCode>>& SSSensorType::rows() {
    // The context in each QT_TRANSLATE_NOOP has to equal typeName, because label() looks the text
    // up under that context. Row order is also the order values() returns.
    static const QList<SSCodeRow<SSSensorTypeCode>> t{
        {Wired, "Wired", QT_TRANSLATE_NOOP("SSSensorType", "Wired")},
        {RF, "RF", QT_TRANSLATE_NOOP("SSSensorType", "Wireless")},
        {RF_Remote, "RF_Remote", QT_TRANSLATE_NOOP("SSSensorType", "Remote")},
    };
    return t;
}

SSSensorType SSSensorType::fromValueOrThrow(int64_t code) {
    if (auto t = fromValue(code)) return *t;
    throw AppError(QStringLiteral("Unknown security entry type %1").arg(code), AppError::Kind::Format);
}

QString SSSensorType::description() const {
    switch (member()) {
    case Wired: return QCoreApplication::translate("SSSensorType", "Connected via cable to the module input");
    case RF: return QCoreApplication::translate("SSSensorType", "RF wireless sensor (433MHz)");
    case RF_Remote: return QCoreApplication::translate("SSSensorType", "RF remote control for arming/disarming");
    }
    return {};
}

SSSensorType::Accent SSSensorType::accent() const {
    switch (member()) {
    case Wired: return Accent::Tertiary;
    case RF: return Accent::Primary;
    case RF_Remote: return Accent::Secondary;
    }
    return Accent::Primary;
}

const QList<SSCodeRow<SSSensorZoneCode>>& SSSensorZone::rows() {
    static const QList<SSCodeRow<SSSensorZoneCode>> t{
        {undefined, "undefined", QT_TRANSLATE_NOOP("SSSensorZone", "Unknown")},
        {off, "off", QT_TRANSLATE_NOOP("SSSensorZone", "Off")},
        {perimeter, "perimeter", "Perimeter", false},
        {interior, "interior", "Interior", false},
        {fire24h, "fire24h", "Fire 24h", false},
        {panic24h, "panic24h", "Panic 24h", false},
        {water24h, "water24h", "Water/Flood 24h", false},
        {tamper24h, "tamper24h", "Tamper 24h", false},
    };
    return t;
}

std::optional<SSSensorZone> SSSensorZone::fromValue(std::optional<int64_t> code) {
    // 3 has no row, so the plain lookup would give none. The result is the normal tamper24h
    // constant, so an entry read with 3 is written back with 10.
    if (code == 3) return SSSensorZone(tamper24h);
    return SSCode::fromValue(code);
}

QList<SSSensorZone> SSSensorZone::selectableValues(std::optional<SSSensorZone> current) {
    QList<SSSensorZone> out = values();
    // undefined is dropped even when it is the current zone.
    out.removeAll(SSSensorZone(undefined));
    if (current && *current != SSSensorZone(undefined) && !out.contains(*current)) out << *current;
    return out;
}

const QList<SSCodeRow<SSRemoteActionCode>>& SSRemoteAction::rows() {
    static const QList<SSCodeRow<SSRemoteActionCode>> t{
        {None, "None", QT_TRANSLATE_NOOP("SSRemoteAction", "None")},
        {Disarm, "Disarm", QT_TRANSLATE_NOOP("SSRemoteAction", "Disarm")},
        {ArmHome, "ArmHome", "Arm Stay", false},
        {ArmAway, "ArmAway", "Arm Away", false},
    };
    return t;
}

std::optional<SSRemoteAction> SSRemoteAction::fromValue(std::optional<int64_t> code) {
    // An empty optional never equals 1, so an absent code passes on to the table search and comes
    // back as none.
    if (code == 1) return SSRemoteAction(ArmAway);
    return SSCode::fromValue(code);
}

}  // namespace halvo
