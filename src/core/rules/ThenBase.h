/*
 * Models a rule's action as a polymorphic object that sits between a JSON map and the screen. Data
 * comes in through fromMap, which yields a ThenPtr, is told apart by getType, is worded for the
 * user by to_string_for_ui and leaves again through toMap. The concrete kinds are final and hold
 * their data by value, so a clone can be edited without changing the action it was made from.
 */
#pragma once
// Actions of if-then rules, run by the module one after the other.
#include "core/json/Json.h"
#include "core/rules/RuleTextContext.h"

#include <QList>
#include <memory>

namespace halvo {

// Works as an enum whose values carry a printable name: the constants below are the named values,
// and code alone gives them their identity.
struct ThenType {
    int code = 0;
    const char* name = "NA";

    static const ThenType NA;
    static const ThenType SWITCH;
    static const ThenType NOTIFY;
    static const ThenType SMS;
    static const ThenType CALL;
    static const ThenType SCHED;
    static const ThenType SCENE;
    static const ThenType SECURITY_STATE;
    static const ThenType IR_SEND;
    static const ThenType DELAY;

    static const QList<ThenType>& values();
    // Takes 64 bits while code is an int, so a number read from JSON need not be narrowed by the
    // caller first.
    static ThenType fromIndex(int64_t code);  // NA when not in the table
    // The name is left out, so two values with the same code are equal whatever they print as.
    bool operator==(const ThenType& o) const { return code == o.code; }
    QString toString() const { return QLatin1String("ThenType.") + QLatin1String(name); }
};

// Declared ahead because clone() and fromMap() inside the class already return ThenPtr.
class ThenBase;
using ThenPtr = std::shared_ptr<ThenBase>;

class ThenBase {
public:
    // Lives in the base so that code holding a ThenPtr can reach it without a cast; empty is
    // distinct from id 0.
    std::optional<int64_t> id;  // "i": output, schedule or scene id; unused by other kinds

    // Needed because actions are held and destroyed through the base type.
    virtual ~ThenBase() = default;
    virtual ThenType getType() const = 0;
    virtual Json toMap() const = 0;
    virtual QString to_string_for_ui(const RuleTextContext& module) const = 0;
    // ThenPtr is shared, so copying the pointer leaves two holders editing one action. Each kind
    // answers with make_shared on *this, which copies the whole object including id; a field added
    // later is copied too, but a pointer field would be shared by both copies.
    virtual ThenPtr clone() const = 0;
    // Not pure: SMS, call, security state and IR actions use this text, the other kinds replace
    // it.
    virtual QString toString() const;

    // Reads one action map; a missing, unreadable or unknown type throws "invalid type = …".
    static ThenPtr fromMap(const Json& map);
};

class ThenSwitch final : public ThenBase {
public:
    // Empty means no state was given, which differs from 0, a real value meaning off.
    std::optional<int64_t> state;     // "s": 0 off, 1 on, 2 toggle
    std::optional<int64_t> duration;  // "dur"
    std::optional<int64_t> delay;     // "del"

    ThenType getType() const override { return ThenType::SWITCH; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenSwitch>(*this); }
    QString toString() const override;
};

class ThenNotify final : public ThenBase {
public:
    // Optional, so an absent message can be told from an empty one.
    std::optional<QString> message;
    bool automatic = false;  // "dyn" 1: the module composes the text

    ThenType getType() const override { return ThenType::NOTIFY; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenNotify>(*this); }
    QString toString() const override;
};

class ThenSms final : public ThenBase {
public:
    std::optional<QString> phone;
    std::optional<QString> message;
    bool automatic = false;

    ThenType getType() const override { return ThenType::SMS; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenSms>(*this); }
};

class ThenCall final : public ThenBase {
public:
    std::optional<QString> phone;
    // A plain number, unlike the optional duration of ThenSwitch: an action that was given none
    // already holds 0 and so keeps the line.
    int64_t duration = 0;  // 0 keeps the line; 1 or more rings that long (missed-call alert)

    ThenType getType() const override { return ThenType::CALL; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenCall>(*this); }
};

class ThenSched final : public ThenBase {
public:
    ThenType getType() const override { return ThenType::SCHED; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenSched>(*this); }
    QString toString() const override;
};

class ThenScene final : public ThenBase {
public:
    ThenType getType() const override { return ThenType::SCENE; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenScene>(*this); }
    QString toString() const override;
};

class ThenSecurityState final : public ThenBase {
public:
    std::optional<int64_t> state;  // "s"

    ThenType getType() const override { return ThenType::SECURITY_STATE; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenSecurityState>(*this); }
};

class ThenIRSend final : public ThenBase {
public:
    std::optional<int64_t> irid;
    // Survives clone(), which copies the whole object, but not a trip through toMap and fromMap.
    std::optional<QString> codeName;  // what the user picked; never written to a map

    ThenType getType() const override { return ThenType::IR_SEND; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenIRSend>(*this); }
};

class ThenDelay final : public ThenBase {
public:
    int64_t seconds = 0;  // "del"

    ThenType getType() const override { return ThenType::DELAY; }
    Json toMap() const override;
    QString to_string_for_ui(const RuleTextContext& module) const override;
    ThenPtr clone() const override { return std::make_shared<ThenDelay>(*this); }
    QString toString() const override;
};

}  // namespace halvo
