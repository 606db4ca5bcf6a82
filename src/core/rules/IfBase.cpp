/*
 * Turns condition maps into typed condition objects, writes them back, and words them as one line
 * of text for the rule screens. fromMap reads the type code first and then picks the class: time
 * range, RF and IR have their own, and the other known codes share IfDIO, whose t keeps them
 * apart. Reading accepts several key aliases, while writing uses just the short ones. The texts
 * look names up in a RuleTextContext and fall back to numbers or a generic wording. In each class
 * equals and hash cover the same fields, so a new field has to go into both as well as into toMap
 * and fromMap.
 */
#include "core/rules/IfBase.h"

#include "core/json/JsonWrite.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/LocalText.h"
#include "core/util/TextForm.h"

#include <QCoreApplication>
#include <cmath>
#include <functional>

namespace halvo {

namespace {
// An absent value hashes to a fixed non-zero constant, so that it normally differs from a stored
// 0. A real value may still collide with it; that is harmless, because equals compares the
// optionals themselves.
size_t hashOf(const std::optional<int64_t>& v) { return v ? std::hash<int64_t>{}(*v) : 0x9e37; }
size_t hashOf(const std::optional<double>& v) { return v ? std::hash<double>{}(*v) : 0x9e37; }

void putOrNullInt(Json& m, const char* key, const std::optional<int64_t>& v) { json::putOrNull(m, key, v); }
}  // namespace

// The code is what toMap writes as "t", and the switches in fromMap and tostring_for_ui test it as
// a literal number. Changing a code here means changing those cases too, and maps already stored
// with the old number would no longer be read as the same type.
const IfType IfType::NA{0, "IfType_NA"};
const IfType IfType::DI_Trigger{1, "DI_Trigger"};
const IfType IfType::DO_Trigger{2, "DO_Trigger"};
const IfType IfType::TEMP{20, "TEMP"};
const IfType IfType::HUM{21, "HUM"};
const IfType IfType::LevelMeter{22, "LevelMeter"};
const IfType IfType::Sensor{30, "Sensor"};
const IfType IfType::IntertnetConnection_Trigger{40, "IntertnetConnection_Trigger"};
const IfType IfType::TimeRange_Trigger{50, "TimeRange_Trigger"};
const IfType IfType::RF_Trigger{60, "RF_Trigger"};
const IfType IfType::IR_Trigger{61, "IR_Trigger"};
const IfType IfType::SecurityState_Trigger{70, "SecurityState_Trigger"};
const IfType IfType::SecurityRuntime_Trigger{71, "SecurityRuntime_Trigger"};

// Both lookups below search this list, so a constant that is left out of it cannot be found and
// fromMap rejects its code.
const QList<IfType>& IfType::values() {
    static const QList<IfType> v{NA,
                                 DI_Trigger,
                                 DO_Trigger,
                                 TEMP,
                                 HUM,
                                 LevelMeter,
                                 Sensor,
                                 IntertnetConnection_Trigger,
                                 TimeRange_Trigger,
                                 RF_Trigger,
                                 IR_Trigger,
                                 SecurityState_Trigger,
                                 SecurityRuntime_Trigger};
    return v;
}

// The comparison is done in 64 bits, so a huge code cannot wrap round onto a known one. NA has
// code 0, which fromMap turns into an exception.
IfType IfType::fromIndex(int64_t code) {
    for (const IfType& t : values())
        if (t.code == code) return t;
    return NA;
}

// The match is exact, including case; an unknown name gives NA just as an unknown code does.
IfType IfType::fromName(const QString& name) {
    for (const IfType& t : values())
        if (name == QLatin1String(t.name)) return t;
    return NA;
}

// ---- lenient readers ----

std::optional<int64_t> IfBase::_to_int_v0(const Json* value) { return json::lenientInt(value); }

std::optional<double> IfBase::_to_double_v0(const Json* value) {
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_number()) return value->get<double>();
    QString text = value->is_string() ? toQ(value->get_ref<const std::string&>()) : toQ(dumpJson(*value));
    if (value->is_string()) text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    // "nan" and "inf" parse, but a non-finite threshold cannot be stored or sent.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

// The order of the keys is their priority. A value that is present but unreadable still wins over
// a later alias: with "st" set to "x" and "startTime" to 60, the caller gets "x" and ends up with
// its default, not with 60.
const Json* IfBase::firstOf(const Json& map, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (const Json* v = json::find(map, k)) return v;
    return nullptr;
}

IfPtr IfBase::fromMap(const Json& map) {
    json::requireObject(map, "condition");
    const Json* rawType = firstOf(map, {"t", "type"});
    // A missing or unreadable type becomes 0, the code of NA, so it ends in the same exception as
    // an unknown one.
    const int64_t code = _to_int_v0(rawType).value_or(0);
    const IfType type = IfType::fromIndex(code);
    // For the classes with plain integer fields: the default stands in for an absent value and for
    // an unreadable one alike.
    auto intOr = [&](std::initializer_list<std::string_view> keys, int64_t def) {
        return _to_int_v0(firstOf(map, keys)).value_or(def);
    };
    switch (type.code) {
    case 0:
        // The raw value is printed, not the looked-up code: for "t" 99 the lookup gives NA, yet
        // the message says 99.
        throw AppError(QLatin1String("invalid type = ") + (rawType ? dumpJsonQ(*rawType) : QStringLiteral("null")),
                       AppError::Kind::Format);
    case 50: {
        auto r = std::make_shared<IfTimeRange>();
        r->st = intOr({"st", "startTime"}, 0);
        r->et = intOr({"et", "endTime"}, 0);
        // 127 has the seven low bits set, one for each day, so a map without days means every day.
        r->dw = intOr({"dw", "daysOfWeek"}, 127);
        r->inv = intOr({"inv", "inverted"}, 0);
        return r;
    }
    case 60: {
        auto r = std::make_shared<IfRF>();
        r->rid = intOr({"rid", "rfId"}, 0);
        r->code = intOr({"code", "rfCode"}, 0);
        // This default must equal the member's initial value and the value IfRF::toMap leaves out;
        // otherwise a condition would change its timeout when written and read again.
        r->timeout = intOr({"to", "timeout"}, 1100);
        return r;
    }
    case 61: {
        auto r = std::make_shared<IfIR>();
        r->irh = intOr({"irh", "irHash", "hash"}, 0);
        r->irid = intOr({"irid", "codeId", "irCodeId"}, 0);
        return r;
    }
    default: {
        // Unknown codes have already become NA, so just the remaining types of the table arrive
        // here. The fields stay optional, which lets equals and toMap tell an absent value from 0.
        // A type newly added to the table lands here too unless it gets its own case.
        auto d = std::make_shared<IfDIO>(type);
        d->i = _to_int_v0(firstOf(map, {"i", "id"}));
        d->i2 = _to_int_v0(firstOf(map, {"i2", "id2"}));
        d->c = _to_int_v0(firstOf(map, {"c", "condition"}));
        d->to = _to_int_v0(firstOf(map, {"to", "timeout"}));
        d->v = _to_double_v0(firstOf(map, {"v", "trigVal"}));
        return d;
    }
    }
}

// ---- IfDIO ----

Json IfDIO::toMap() const {
    Json m = Json::object();
    m["t"] = t.code;
    putOrNullInt(m, "i", i);
    putOrNullInt(m, "i2", i2);
    // An absent v is written as an explicit null, which the reader turns back into none.
    m["v"] = v ? Json(static_cast<double>(*v)) : Json(nullptr);
    json::putOpt(m, "c", c);
    json::putOpt(m, "to", to);
    return m;
}

QString IfDIO::tostring_for_ui(const RuleTextContext& module) const {
    // The duration is worded from one second up; an absent, zero or negative one gives no prefix.
    const QString prefix =
        (to && *to >= 1) ? QCoreApplication::translate("IfBase", "For more than %1 seconds ").arg(localDigits(*to))
                         : QString();
    const QString invalid = QCoreApplication::translate("IfBase", "Invalid type");
    // An absent c reads as "less than", the same as 0.
    const QString comparison = (c && *c >= 1) ? QCoreApplication::translate("IfBase", "more than")
                                              : QCoreApplication::translate("IfBase", "less than");
    // A name that already says what it is ("Input 1", "Eingang 2") is not prefixed again;
    // an empty name reads as the number.
    auto named = [&](const std::optional<RuleTextContext::Named>& n, const char* englishKind, const QString& kind) {
        const QString name = (n && n->name) ? n->name->trimmed() : QString();
        // This dereferences i, so the caller must have checked it, as the input and output case
        // does. The number shown is one above the id: id 0 reads as 1.
        if (name.isEmpty()) return std::pair{text::plusOne(*i), false};
        // The trimmed name is tested but the stored one is shown. Both the English and the
        // translated word are tried, so "Input 1" is recognised under another interface language
        // too.
        return std::pair{*n->name, nameSaysKind(name, QLatin1String(englishKind)) || nameSaysKind(name, kind)};
    };
    auto threshold = [&](const char* warning, const char* pattern) -> QString {
        // Without a threshold there is nothing to compare with, so the whole part becomes the
        // invalid text.
        if (!v) {
            LogA::w(QString::fromLatin1(warning));
            return invalid;
        }
        // The pattern arrives as a variable, so the callers mark their literals with
        // QT_TRANSLATE_NOOP for the translation tools to find. Passing both strings to one arg
        // call keeps a percent sign in the first from being taken as a placeholder for the second.
        return QCoreApplication::translate("IfBase", pattern).arg(comparison, ltrInRtl(text::real(*v)));
    };
    QString part;
    switch (t.code) {
    case 1:
    case 2: {
        const bool isInput = t.code == 1;
        if (!i) {
            LogA::w(isInput ? QStringLiteral("IfDIO DI_Trigger missing id")
                            : QStringLiteral("IfDIO DO_Trigger missing id"));
            part = invalid;
            break;
        }
        // Any non-zero v counts as on, and an absent one reads as off.
        const QString state = v.value_or(0.0) != 0.0 ? QCoreApplication::translate("IfBase", "on")
                                                     : QCoreApplication::translate("IfBase", "off");
        const auto [name, saysKind] =
            isInput ? named(module.input(*i), "Input", QCoreApplication::translate("IfBase", "Input"))
                    : named(module.output(*i), "Output", QCoreApplication::translate("IfBase", "Output"));
        if (saysKind) part = QCoreApplication::translate("IfBase", "%1 was %2 ").arg(name, state);
        else if (isInput) part = QCoreApplication::translate("IfBase", "Input %1 was %2 ").arg(name, state);
        else part = QCoreApplication::translate("IfBase", "Output %1 was %2 ").arg(name, state);
        break;
    }
    case 20:
        part = threshold("IfDIO Temperature missing trigVal", QT_TRANSLATE_NOOP("IfBase", "Temperature is %1 %2"));
        break;
    case 21:
        part = threshold("IfDIO Humidity missing trigVal", QT_TRANSLATE_NOOP("IfBase", "Humidity is %1 %2"));
        break;
    case 22:
        part = threshold("IfDIO LevelMeter missing trigVal", QT_TRANSLATE_NOOP("IfBase", "Level meter is %1 %2"));
        break;
    case 30: {
        if (!v) {
            LogA::w(QStringLiteral("IfDIO Sensor missing trigVal"));
            part = invalid;
            break;
        }
        std::optional<RuleTextContext::SensorChannel> ch;
        // A channel is identified by sensor id and value index together, so the lookup needs both.
        if (i && i2) ch = module.sensorValue(*i, *i2);
        if (!ch) {
            LogA::e(QStringLiteral("Sensor not found for id=%1, id2=%2").arg(text::of(i), text::of(i2)));
            // An unknown channel ends the method with the prefix alone, which is empty when there
            // is no duration, so callers can receive an empty text.
            return prefix;
        }
        // Sensor ids are shown as stored, not raised by one as input and output ids are.
        const QString name = ch->sensorName
                                 ? *ch->sensorName
                                 : QCoreApplication::translate("IfBase", "Sensor %1").arg(i.value_or(ch->sensorId));
        part = ch->typeName && !ch->typeName->isEmpty()
                   ? QCoreApplication::translate("IfBase", "%1 %2 is %3 %4")
                         .arg(name, *ch->typeName, comparison, ltrInRtl(text::real(*v)))
                   : QCoreApplication::translate("IfBase", "%1 is %2 %3").arg(name, comparison, ltrInRtl(text::real(*v)));
        break;
    }
    case 40:
        part = v.value_or(0.0) != 0.0 ? QCoreApplication::translate("IfBase", "Internet is connected")
                                      : QCoreApplication::translate("IfBase", "Internet is not connected");
        break;
    case 70:
    case 71: {
        QString x = QStringLiteral("?");
        if (v) {
            // Halves away from zero; a number beyond the integer range is shown as it is.
            if (const auto r = json::truncToInt(std::round(*v))) {
                // For example, 1.6 is rounded to 2 and the label of 2 is looked up; without a
                // label the text shows "2". An absent v keeps the question mark.
                const auto label = t.code == 70 ? module.securityStateLabel(*r) : module.securityRuntimeLabel(*r);
                x = label ? *label : QString::number(*r);
            } else {
                x = text::real(*v);
            }
        }
        part = t.code == 70 ? QCoreApplication::translate("IfBase", "Security mode is %1").arg(x)
                            : QCoreApplication::translate("IfBase", "Security runtime is %1").arg(x);
        break;
    }
    default: part = invalid;
    }
    return prefix + part;
}

bool IfDIO::equals(const IfBase& other) const {
    // The cast gives null for a condition of another class, so the comparison is false before any
    // field is touched.
    const auto* o = dynamic_cast<const IfDIO*>(&other);
    return o && t == o->t && i == o->i && i2 == o->i2 && v == o->v && c == o->c && to == o->to;
}

size_t IfDIO::hash() const {
    // XOR ignores order, so swapped i and i2 hash alike, and equals has to tell them apart.
    return std::hash<int>{}(t.code) ^ hashOf(i) ^ hashOf(i2) ^ hashOf(v) ^ hashOf(c) ^ hashOf(to);
}

// ---- IfTimeRange ----

Json IfTimeRange::toMap() const {
    Json m = Json::object();
    m["t"] = IfType::TimeRange_Trigger.code;
    m["st"] = st;
    m["et"] = et;
    m["dw"] = dw;
    // Left out at 0, which is the reader's default, so the round trip keeps it.
    if (inv != 0) m["inv"] = inv;
    return m;
}

// Takes seconds since midnight and drops the odd seconds: 27000 gives 7 hours and 1800 / 60 = 30
// minutes, so "07:30". Nothing wraps at midnight: 86400 gives "24:00".
static QString timeOfDay(int64_t s) {
    return QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QChar(u'0')).arg((s % 3600) / 60, 2, 10, QChar(u'0'));
}

QString IfTimeRange::tostring_for_ui(const RuleTextContext&) const {
    if (dw == 127)
        return (inv == 1 ? QCoreApplication::translate("IfBase", "Time is NOT between %1 and %2, every day")
                         : QCoreApplication::translate("IfBase", "Time is between %1 and %2, every day"))
            .arg(timeOfDay(st), timeOfDay(et));
    QString days;
    {
        // The index is the bit number in dw, so the order is part of the stored format: bit 0 is
        // Saturday and bit 6 Friday. A dw of 65 (1 + 64) gives "Sat, Fri"; higher bits are
        // ignored.
        static const char* const names[] = {QT_TRANSLATE_NOOP("IfBase", "Sat"), QT_TRANSLATE_NOOP("IfBase", "Sun"),
                                            QT_TRANSLATE_NOOP("IfBase", "Mon"), QT_TRANSLATE_NOOP("IfBase", "Tue"),
                                            QT_TRANSLATE_NOOP("IfBase", "Wed"), QT_TRANSLATE_NOOP("IfBase", "Thu"),
                                            QT_TRANSLATE_NOOP("IfBase", "Fri")};
        QStringList picked;
        for (int bit = 0; bit < 7; ++bit)
            if (dw & (int64_t{1} << bit)) picked << QCoreApplication::translate("IfBase", names[bit]);
        days = picked.join(QLatin1String(", "));
    }
    return (inv == 1 ? QCoreApplication::translate("IfBase", "Time is NOT between %1 and %2 on %3")
                     : QCoreApplication::translate("IfBase", "Time is between %1 and %2 on %3"))
        .arg(timeOfDay(st), timeOfDay(et), days);
}

bool IfTimeRange::equals(const IfBase& other) const {
    const auto* o = dynamic_cast<const IfTimeRange*>(&other);
    return o && st == o->st && et == o->et && dw == o->dw && inv == o->inv;
}

size_t IfTimeRange::hash() const {
    std::hash<int64_t> h;
    return h(st) ^ h(et) ^ h(dw) ^ h(inv);
}

// ---- IfRF ----

Json IfRF::toMap() const {
    Json m = Json::object();
    m["t"] = IfType::RF_Trigger.code;
    // A non-zero rid identifies the code by itself, so code is written just without one. A
    // condition holding both comes back with code 0, and equals then sees it as different.
    if (rid != 0) m["rid"] = rid;
    else if (code != 0) m["code"] = code;
    if (timeout != 1100) m["to"] = timeout;
    return m;
}

QString IfRF::tostring_for_ui(const RuleTextContext& module) const {
    if (const auto codes = module.rfCodes()) {
        for (const auto& c : *codes) {
            // With a rid, only the rid decides, even if some entry has the same code.
            const bool match = rid != 0 ? c.rid == rid : c.code == code;
            if (match) return QCoreApplication::translate("IfBase", "RF %1 triggered").arg(c.displayName);
        }
    }
    if (rid == 0) {
        for (const auto& s : module.securitySensors()) {
            if (s.code == code) {
                if (s.name) return QCoreApplication::translate("IfBase", "RF %1 triggered").arg(*s.name);
                // The first sensor with this code settles it: when it has no name, the search
                // stops and the bare code is shown.
                break;
            }
        }
        return QCoreApplication::translate("IfBase", "RF remote code %1 received").arg(code);
    }
    // Reached with a rid that the module's list does not hold; the text stays generic and leaves
    // the number out.
    return QCoreApplication::translate("IfBase", "RF %1 triggered")
        .arg(QCoreApplication::translate("IfBase", "RF trigger"));
}

bool IfRF::equals(const IfBase& other) const {
    const auto* o = dynamic_cast<const IfRF*>(&other);
    return o && rid == o->rid && code == o->code && timeout == o->timeout;
}

size_t IfRF::hash() const {
    std::hash<int64_t> h;
    return h(rid) ^ h(code) ^ h(timeout);
}

// ---- IfIR ----

Json IfIR::toMap() const {
    Json m = Json::object();
    m["t"] = IfType::IR_Trigger.code;
    // Zero stands for "not set" in both fields and is the reader's default, so leaving it out
    // loses nothing.
    if (irh != 0) m["irh"] = irh;
    if (irid != 0) m["irid"] = irid;
    return m;
}

QString IfIR::tostring_for_ui(const RuleTextContext&) const {
    // The id takes precedence over the hash when both are set.
    return irid != 0 ? QCoreApplication::translate("IfBase", "IR remote code #%1 received").arg(irid)
                     : QCoreApplication::translate("IfBase", "IR remote hash %1 received").arg(irh);
}

bool IfIR::equals(const IfBase& other) const {
    const auto* o = dynamic_cast<const IfIR*>(&other);
    return o && irh == o->irh && irid == o->irid;
}

size_t IfIR::hash() const {
    std::hash<int64_t> h;
    return h(irh) ^ h(irid);
}

}  // namespace halvo
