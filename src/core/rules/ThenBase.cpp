/*
 * Reads action maps into typed action objects, writes them back, and words them for the rule
 * screens. fromMap picks the class by type code and uses the lenient readers of IfBase, so
 * aliases, nulls and unreadable numbers are treated as they are in conditions. Each toMap starts
 * from headed, which puts in the type code that fromMap needs to find the class again. Names of
 * outputs, schedules and scenes are not stored in the action; the texts fetch them from the
 * RuleTextContext each time and show a number or a question mark when there is none.
 */
#include "core/rules/ThenBase.h"

#include "core/json/JsonWrite.h"
#include "core/rules/IfBase.h"
#include "core/util/AppError.h"
#include "core/util/LocalText.h"
#include "core/util/TextForm.h"

#include <QCoreApplication>

namespace halvo {

namespace {

// Any present value as text: text as it is, anything else in its JSON form.
std::optional<QString> textForm(const Json* v) {
    // A phone number stored as a JSON number still becomes text this way: 123 gives "123".
    if (!v) return std::nullopt;
    if (v->is_string()) return toQ(v->get_ref<const std::string&>());
    return dumpJsonQ(*v);
}

// Without "t" in the map, fromMap would reject the action when it is read back.
Json headed(const ThenType& t) {
    Json m = Json::object();
    m["t"] = t.code;
    return m;
}

QString phoneText(const std::optional<QString>& phone) {
    // A missing phone and one of blanks alone both show as a dash.
    const QString p = phone ? phone->trimmed() : QString();
    return p.isEmpty() ? QStringLiteral("-") : ltrInRtl(p);
}
}  // namespace

// These codes are written as "t" and tested as literal numbers in fromMap, so they have to stay in
// step with its cases and with the maps already stored.
const ThenType ThenType::NA{0, "NA"};
const ThenType ThenType::SWITCH{1, "SWITCH"};
const ThenType ThenType::NOTIFY{2, "NOTIFY"};
const ThenType ThenType::SMS{3, "SMS"};
const ThenType ThenType::CALL{4, "CALL"};
const ThenType ThenType::SCHED{10, "SCHED"};
const ThenType ThenType::SCENE{11, "SCENE"};
const ThenType ThenType::SECURITY_STATE{12, "SECURITY_STATE"};
const ThenType ThenType::IR_SEND{13, "IR_SEND"};
const ThenType ThenType::DELAY{20, "DELAY"};

const QList<ThenType>& ThenType::values() {
    static const QList<ThenType> v{NA, SWITCH, NOTIFY, SMS, CALL, SCHED, SCENE, SECURITY_STATE, IR_SEND, DELAY};
    return v;
}

// An unknown code gives NA, which has no case of its own in fromMap and so ends in its exception.
ThenType ThenType::fromIndex(int64_t code) {
    for (const ThenType& t : values())
        if (t.code == code) return t;
    return NA;
}

QString ThenBase::toString() const {
    return QStringLiteral("%1(id: %2)").arg(QLatin1String(getType().name), text::of(id));
}

ThenPtr ThenBase::fromMap(const Json& map) {
    json::requireObject(map, "action");
    auto intOf = [&](std::initializer_list<std::string_view> keys) {
        return IfBase::_to_int_v0(IfBase::firstOf(map, keys));
    };
    const Json* rawType = IfBase::firstOf(map, {"t", "type"});
    const ThenType type = ThenType::fromIndex(IfBase::_to_int_v0(rawType).value_or(0));
    // The same key serves two types: a switch keeps it as an optional delay, while a delay action
    // takes it as its length in seconds.
    const auto del = intOf({"del", "delay"});
    // Just the value 1 turns this on; an absent "dyn" compares unequal and gives false.
    const bool automatic = intOf({"dyn"}) == 1;
    switch (type.code) {
    case 1: {
        auto a = std::make_shared<ThenSwitch>();
        a->id = intOf({"i", "id"});
        a->state = intOf({"s", "state"});
        a->duration = intOf({"dur", "duration"});
        a->delay = del;
        return a;
    }
    case 2: {
        auto a = std::make_shared<ThenNotify>();
        a->message = textForm(json::find(map, "message"));
        a->automatic = automatic;
        return a;
    }
    case 3: {
        auto a = std::make_shared<ThenSms>();
        a->phone = textForm(IfBase::firstOf(map, {"ph", "phone"}));
        // The message is read even when "dyn" is 1, but toMap leaves it out then, so it does not
        // survive the next write.
        a->message = textForm(json::find(map, "message"));
        a->automatic = automatic;
        return a;
    }
    case 4: {
        auto a = std::make_shared<ThenCall>();
        a->phone = textForm(IfBase::firstOf(map, {"ph", "phone"}));
        // An absent duration becomes 0, which the text words as "Keep connected".
        a->duration = intOf({"dur", "duration"}).value_or(0);
        return a;
    }
    case 10: {
        auto a = std::make_shared<ThenSched>();
        a->id = intOf({"i", "id"});
        return a;
    }
    case 11: {
        auto a = std::make_shared<ThenScene>();
        a->id = intOf({"i", "id"});
        return a;
    }
    case 12: {
        auto a = std::make_shared<ThenSecurityState>();
        a->state = intOf({"s", "state"});
        return a;
    }
    case 13: {
        auto a = std::make_shared<ThenIRSend>();
        a->irid = intOf({"irid", "codeId", "irCodeId"});
        return a;
    }
    case 20: {
        auto a = std::make_shared<ThenDelay>();
        a->seconds = del.value_or(0);
        return a;
    }
    default:
        // Reached for NA and thus for any unknown code; the raw value is printed, so "t" 7 shows
        // as 7 and not as 0.
        throw AppError(QLatin1String("invalid type = ") + (rawType ? dumpJsonQ(*rawType) : QStringLiteral("null")),
                       AppError::Kind::Format);
    }
}

// ---- ThenSwitch ----

Json ThenSwitch::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "i", id);
    json::putOrNull(m, "s", state);
    json::putOpt(m, "dur", duration);
    json::putOpt(m, "del", delay);
    return m;
}

QString ThenSwitch::to_string_for_ui(const RuleTextContext& module) const {
    // The texts say "output" themselves: the output stands in them by its name, or by its
    // number when it has none (no "Turn output Output 2 On"); a name that already says it is
    // an output ("Output 1", "Ausgang 1") stands alone.
    QString name = id ? text::plusOne(*id) : QStringLiteral("?");
    bool saysKind = false;
    if (id)
        if (const std::optional<RuleTextContext::Named> out = module.output(*id); out && out->name) {
            const QString n = out->name->trimmed();
            // A blank name leaves the number in place, so an output with id 1 and the name " "
            // shows as 2.
            if (!n.isEmpty()) name = *out->name;
            saysKind = nameSaysKind(n, QStringLiteral("Output")) ||
                       nameSaysKind(n, QCoreApplication::translate("ThenBase", "Output"));
        }
    // Just 0 reads as Off; an absent state reads as On. State 2 is worded as a toggle below and
    // does not use this word.
    const QString onOff = state == 0 ? QCoreApplication::translate("ThenBase", "Off")
                                     : QCoreApplication::translate("ThenBase", "On");
    QString s;
    if (state == 2)
        s = saysKind ? QCoreApplication::translate("ThenBase", "Toggle %1").arg(name)
                     : QCoreApplication::translate("ThenBase", "Toggle output %1").arg(name);
    else
        s = saysKind ? QCoreApplication::translate("ThenBase", "Turn %1 %2").arg(name, onOff)
                     : QCoreApplication::translate("ThenBase", "Turn output %1 %2").arg(name, onOff);
    // Presence decides, not the value: a stored 0 is still worded as " for 0 seconds". With id 1,
    // no name, state 1 and duration 5, the text is "Turn output 2 On for 5 seconds".
    if (duration) s += QCoreApplication::translate("ThenBase", " for %1 seconds").arg(localDigits(*duration));
    if (delay) s += QCoreApplication::translate("ThenBase", " after %1 seconds delay").arg(localDigits(*delay));
    return s;
}

QString ThenSwitch::toString() const {
    return QStringLiteral("ThenSwitch(id: %1, state: %2, duration: %3, delay: %4)")
        .arg(text::of(id), text::of(state), text::of(duration), text::of(delay));
}

// ---- ThenNotify, ThenSms, ThenCall ----

Json ThenNotify::toMap() const {
    Json m = headed(getType());
    // "dyn" and "message" exclude each other in the map: a message still held by an automatic
    // action is not written.
    if (automatic) m["dyn"] = 1;
    else json::putOrNull(m, "message", message);
    return m;
}

QString ThenNotify::to_string_for_ui(const RuleTextContext&) const {
    return automatic ? QCoreApplication::translate("ThenBase", "Auto message")
                     : QCoreApplication::translate("ThenBase", "Send notification");
}

QString ThenNotify::toString() const { return QStringLiteral("ThenNotify(message: %1)").arg(text::of(message)); }

Json ThenSms::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "ph", phone);
    // As for a notification, the automatic flag replaces the message; the phone is written in both
    // cases.
    if (automatic) m["dyn"] = 1;
    else json::putOrNull(m, "message", message);
    return m;
}

QString ThenSms::to_string_for_ui(const RuleTextContext&) const {
    QString s = QCoreApplication::translate("ThenBase", "Send SMS to %1").arg(phoneText(phone));
    if (automatic) s += QLatin1String(" (") + QCoreApplication::translate("ThenBase", "Auto message") + u')';
    return s;
}

Json ThenCall::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "ph", phone);
    // Written even when 0, since duration is a plain number here and not an optional as in a
    // switch.
    m["dur"] = duration;
    return m;
}

QString ThenCall::to_string_for_ui(const RuleTextContext&) const {
    // The duration only picks the wording and is not shown itself: below 1 the call is kept
    // connected, from 1 up it is a missed call alert.
    return QCoreApplication::translate("ThenBase", "Call %1 (%2)")
        .arg(phoneText(phone), duration < 1 ? QCoreApplication::translate("ThenBase", "Keep connected")
                                            : QCoreApplication::translate("ThenBase", "Missed call alert"));
}

// ---- ThenSched, ThenScene ----

Json ThenSched::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "i", id);
    return m;
}

QString ThenSched::to_string_for_ui(const RuleTextContext& module) const {
    std::optional<QString> name;
    if (id) name = module.scheduleNameForUi(*id);
    const QString number = id ? text::plusOne(*id) : QStringLiteral("?");
    // Covers a missing id, a schedule the module does not have and a blank name. Id 2 then reads
    // as 3, and no id as a question mark.
    if (!name || name->trimmed().isEmpty()) return QCoreApplication::translate("ThenBase", "Run schedule %1").arg(number);
    // Keeps the word from appearing twice: "Schedule 3" gives "Run Schedule 3", not "Run schedule
    // Schedule 3". The English word is tried as well as the translated one.
    if (nameSaysKind(*name, QStringLiteral("Schedule")) ||
        nameSaysKind(*name, QCoreApplication::translate("ThenBase", "Schedule")))
        return QCoreApplication::translate("ThenBase", "Run %1").arg(*name);
    return QCoreApplication::translate("ThenBase", "Run schedule %1").arg(*name);
}

QString ThenSched::toString() const { return QStringLiteral("ThenSched(id: %1)").arg(text::of(id)); }

Json ThenScene::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "i", id);
    return m;
}

QString ThenScene::to_string_for_ui(const RuleTextContext& module) const {
    std::optional<QString> name;
    if (id)
        if (const auto scene = module.scene(*id)) name = scene->name;
    const QString number = id ? text::plusOne(*id) : QStringLiteral("?");
    if (!name || name->trimmed().isEmpty()) return QCoreApplication::translate("ThenBase", "Run scenario %1").arg(number);
    if (nameSaysKind(*name, QStringLiteral("Scenario")) ||
        nameSaysKind(*name, QCoreApplication::translate("ThenBase", "Scenario")))
        return QCoreApplication::translate("ThenBase", "Run %1").arg(*name);
    return QCoreApplication::translate("ThenBase", "Run scenario %1").arg(*name);
}

QString ThenScene::toString() const { return QStringLiteral("ThenScene(id: %1)").arg(text::of(id)); }

// ---- ThenSecurityState, ThenIRSend, ThenDelay ----

Json ThenSecurityState::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "s", state);
    return m;
}

QString ThenSecurityState::to_string_for_ui(const RuleTextContext& module) const {
    std::optional<QString> label;
    if (state) label = module.securityStateLabel(*state);
    // An absent state and a state without a label look the same here; the number is not shown,
    // unlike in the security conditions.
    return QCoreApplication::translate("ThenBase", "Security") + QLatin1String(": ") +
           label.value_or(QStringLiteral("?"));
}

Json ThenIRSend::toMap() const {
    Json m = headed(getType());
    json::putOrNull(m, "irid", irid);
    return m;
}

QString ThenIRSend::to_string_for_ui(const RuleTextContext&) const {
    // codeName is neither read by fromMap nor written by toMap, so an action fresh from a map
    // shows its number until something sets the name. The number is shown as stored: irid 12 gives
    // "#12".
    const QString x = (codeName && !codeName->trimmed().isEmpty())
                          ? *codeName
                          : u'#' + (irid ? QString::number(*irid) : QStringLiteral("?"));
    return QCoreApplication::translate("ThenBase", "Send IR code %1").arg(x);
}

Json ThenDelay::toMap() const {
    Json m = headed(getType());
    // Always written, under the key that a switch uses for its delay; fromMap reads it back into
    // seconds.
    m["del"] = seconds;
    return m;
}

QString ThenDelay::to_string_for_ui(const RuleTextContext&) const {
    return QCoreApplication::translate("ThenBase", "Wait for %1 seconds").arg(localDigits(seconds));
}

QString ThenDelay::toString() const { return QStringLiteral("ThenDelay(seconds: %1)").arg(seconds); }

}  // namespace halvo
