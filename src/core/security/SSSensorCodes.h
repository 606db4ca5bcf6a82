#pragma once
// Code tables of one security entry: its kind, its zone and a keyfob button's action.
#include "core/security/SSCodeTable.h"

namespace halvo {

enum class SSSensorTypeCode : int { Wired = 0, RF = 1, RF_Remote = 10 };

class SSSensorType : public SSCode<SSSensorType, SSSensorTypeCode> {
public:
    using enum SSSensorTypeCode;
    using SSCode::SSCode;
    static constexpr const char* typeName = "SSSensorType";
    static const QList<SSCodeRow<SSSensorTypeCode>>& rows();

    // Unlike the other tables an unknown kind is an error: the entry cannot be read.
    static SSSensorType fromValueOrThrow(int64_t code);

    QString toStringFa() const { return label(); }  // the label in the active language
    QString description() const;
    // The theme role of the kind's icon and tint; the UI maps it to a colour.
    enum class Accent { Tertiary, Primary, Secondary };
    Accent accent() const;
};

enum class SSSensorZoneCode : int {
    undefined = 0,
    off = 1,
    perimeter = 2,
    interior = 4,
    fire24h = 7,
    panic24h = 8,
    water24h = 9,
    tamper24h = 10,
};

class SSSensorZone : public SSCode<SSSensorZone, SSSensorZoneCode> {
public:
    using enum SSSensorZoneCode;
    using SSCode::SSCode;
    static constexpr const char* typeName = "SSSensorZone";
    static const QList<SSCodeRow<SSSensorZoneCode>>& rows();

    // Modules still send 3 for the tamper zone.
    static std::optional<SSSensorZone> fromValue(std::optional<int64_t> code);
    // Every zone but undefined, plus the current one when it is not offered otherwise.
    static QList<SSSensorZone> selectableValues(std::optional<SSSensorZone> current = std::nullopt);

    SSSensorZone clone() const { return *this; }
    QString toLocalized() const { return label(); }
    // "si" a sensor of this zone has unless told otherwise: a silent panic zone is 0.
    int64_t defaultSiren() const { return member() == panic24h ? 0 : 1; }
};

enum class SSRemoteActionCode : int { None = 0, Disarm = 2, ArmHome = 4, ArmAway = 5 };

class SSRemoteAction : public SSCode<SSRemoteAction, SSRemoteActionCode> {
public:
    using enum SSRemoteActionCode;
    using SSCode::SSCode;
    static constexpr const char* typeName = "SSRemoteAction";
    static const QList<SSCodeRow<SSRemoteActionCode>>& rows();

    // Older keyfobs send 1 for arming away.
    static std::optional<SSRemoteAction> fromValue(std::optional<int64_t> code);

    SSRemoteAction clone() const { return *this; }
    QString toLocalized() const { return label(); }
};

}  // namespace halvo
