/*
 * Turns a group's conditions into editable state and back. hydrate sorts each condition into a
 * keyed row, the fields of one card, or the kept list; the editor changes these, and build makes
 * new condition objects from them. The two are counterparts, so a change in how one reads a field
 * needs the matching change in the other. The RF and IR methods match the loaded code with the
 * fetched lists, so that a code missing from a list can still be offered and chosen.
 */
#include "core/rules/ConditionGroupState.h"

#include "core/module/ModuleVM.h"
#include "core/util/Digits.h"

#include <QLocale>
#include <cmath>

namespace halvo::rules {

namespace {

// A security state read from a real number, halves away from zero; none when it cannot be
// an arm or runtime state at all.
std::optional<int64_t> roundedState(const std::optional<double>& v) {
    // llround has no defined result for not-a-number or values beyond 64 bits, so those are turned
    // away first. Up to 1e15 a double also still holds each whole number exactly.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > 1e15) return std::nullopt;
    return static_cast<int64_t>(std::llround(*v));
}

// The types that live in m_rows. hydrate puts other IfDIO conditions into the security fields or
// into kept.
bool isRowType(const IfType& t) {
    return t == IfType::DI_Trigger || t == IfType::DO_Trigger || t == IfType::Sensor ||
           t == IfType::IntertnetConnection_Trigger;
}

}  // namespace

// The second colon is written even without id2, so id 5 ends in ":5:" and id 5 with value index 0
// ends in ":5:0"; the two never share a row.
QString ConditionGroupState::key(const IfType& type, int64_t id, std::optional<int64_t> id2) {
    return QLatin1String(type.name) + u':' + QString::number(id) + u':' + (id2 ? QString::number(*id2) : QString());
}

// The reference points into m_rows, and appending another row can move the vector's contents.
// Don't hold it, or a pointer from row(), across a later ensure that may add a row.
ConditionRow& ConditionGroupState::ensure(const IfType& type, int64_t id, std::optional<int64_t> id2) {
    const QString k = key(type, id, id2);
    if (ConditionRow* r = row(k)) return *r;
    ConditionRow fresh;
    fresh.type = type;
    fresh.id = id;
    fresh.id2 = id2;
    m_rows.emplace_back(k, fresh);
    return m_rows.back().second;
}

ConditionRow* ConditionGroupState::row(const QString& k) {
    for (auto& [name, r] : m_rows)
        if (name == k) return &r;
    return nullptr;
}

const ConditionRow* ConditionGroupState::row(const QString& k) const {
    for (const auto& [name, r] : m_rows)
        if (name == k) return &r;
    return nullptr;
}

// Rows already present keep their place and contents. The order is therefore inputs, outputs,
// sensor values, internet only when this runs before hydrate; afterwards the loaded rows come
// first.
void ConditionGroupState::ensureModuleRows(const ModuleVM& module) {
    for (const ModuleDIn& in : module.inputs()) ensure(IfType::DI_Trigger, in.id, std::nullopt);
    for (const ModuleDOut& out : module.outputs()) ensure(IfType::DO_Trigger, out.id, std::nullopt);
    for (const SensorValueVM& s : module.sensors_value_vms()) ensure(IfType::Sensor, s.sensorId, s.valueIndex);
    ensure(IfType::IntertnetConnection_Trigger, 0, std::nullopt);
}

// Clearing the state turns the row off but leaves its typed texts, so they are back when a state
// is chosen again. An unknown key changes nothing.
void ConditionGroupState::setRowState(const QString& k, std::optional<int> state) {
    if (ConditionRow* r = row(k)) {
        r->state = state;
        r->enabled = state.has_value();
    }
}

// Nothing is reset here, so this expects a fresh object: a second call would append to kept again.
// When two conditions fill the same row or card, the later one sets its values.
void ConditionGroupState::hydrate(const QList<IfPtr>& conditions) {
    for (const IfPtr& c : conditions) {
        if (!c) continue;
        const IfType t = c->type();
        if (const auto* w = dynamic_cast<const IfTimeRange*>(c.get())) {
            timeEnabled = hadTime = true;
            startSeconds = w->st;
            endSeconds = w->et;
            days = w->dw;
            outside = w->inv == 1;
        } else if (const auto* rf = dynamic_cast<const IfRF*>(c.get())) {
            rfEnabled = hadRf = true;
            // A stored 0 means no id or no code. It becomes none here, and build writes none back
            // as 0.
            rfRid = rf->rid != 0 ? std::optional<int64_t>(rf->rid) : std::nullopt;
            rfCode = rf->code != 0 ? std::optional<int64_t>(rf->code) : std::nullopt;
            rfTimeout = rf->timeout;
        } else if (const auto* ir = dynamic_cast<const IfIR*>(c.get())) {
            irEnabled = hadIr = true;
            irHash = ir->irh != 0 ? std::optional<int64_t>(ir->irh) : std::nullopt;
            irCodeId = ir->irid != 0 ? std::optional<int64_t>(ir->irid) : std::nullopt;
        } else if (const auto* d = dynamic_cast<const IfDIO*>(c.get())) {
            if (t == IfType::SecurityState_Trigger || t == IfType::SecurityRuntime_Trigger) {
                // One branch serves both security types; mode selects the state fields, otherwise
                // the runtime fields are set.
                const bool mode = t == IfType::SecurityState_Trigger;
                hadSecurity = true;
                (mode ? secStateEnabled : secRuntimeEnabled) = true;
                (mode ? secState : secRuntime) = roundedState(d->v);
                // A hold time below 1 leaves the text empty, which build turns into no hold time.
                if (d->to && *d->to >= 1) (mode ? secStateTimeout : secRuntimeTimeout) = QString::number(*d->to);
            } else if (isRowType(t)) {
                std::optional<int64_t> id = d->i;
                // The link has a single row with id 0, the same one ensureModuleRows creates.
                if (!id && t == IfType::IntertnetConnection_Trigger) id = 0;
                if (!id) continue;
                // A missing value index counts as 0, so the condition lands on the row the
                // module's value 0 uses.
                const std::optional<int64_t> id2 =
                    t == IfType::Sensor ? std::optional<int64_t>(d->i2.value_or(0)) : std::nullopt;
                ConditionRow& r = ensure(t, *id, id2);
                r.enabled = true;
                if (t == IfType::Sensor) {
                    // Only 1 means greater than; other values and an absent one become 0, less
                    // than.
                    r.state = (d->c && *d->c == 1) ? 1 : 0;
                    r.valueText = d->v ? realText(*d->v) : QString();
                } else {
                    r.state = (d->v && *d->v != 0) ? 1 : 0;
                }
                if (d->to && *d->to >= 1) r.timeoutText = QString::number(*d->to);
            } else {
                // Cloned so that the state shares no condition object with the list it was loaded
                // from.
                kept << c->clone();
            }
        } else {
            kept << c->clone();
        }
    }
}

// An entry with a problem is left out and the rest is still built, so the list is complete only
// when problem is none.
ConditionGroupState::Result ConditionGroupState::build() const {
    Result out;
    auto problem = [&out](GroupProblem p) {
        // Keeps the first problem; later ones must not replace it.
        if (out.problem == GroupProblem::none) out.problem = p;
    };
    for (const auto& [name, r] : m_rows) {
        if (!r.enabled) continue;
        if (!r.state) {
            problem(GroupProblem::noState);
            continue;
        }
        auto c = std::make_shared<IfDIO>(r.type);
        c->i = r.id;
        // Text that is not a whole number gives no hold time and raises no problem.
        c->to = parseInt(r.timeoutText);
        if (r.type == IfType::Sensor) {
            bool ok = false;
            const double v = digits::toAscii(r.valueText.trimmed()).toDouble(&ok);
            if (r.valueText.trimmed().isEmpty() || !ok || !std::isfinite(v)) {
                problem(GroupProblem::badThreshold);
                continue;
            }
            c->i2 = r.id2;
            c->v = v;
            // State 0 is written as -1, which hydrate reads back as 0.
            c->c = *r.state == 1 ? 1 : -1;
        } else {
            c->v = static_cast<double>(*r.state);
        }
        out.conditions << c;
    }
    // Cloned again, so changing the result cannot reach into the state and build can be repeated.
    for (const IfPtr& c : kept) out.conditions << c->clone();
    if (timeEnabled) {
        // With no day bit set the window could never apply, so it is reported and left out.
        if (days == 0) {
            problem(GroupProblem::noDays);
        } else {
            auto w = std::make_shared<IfTimeRange>();
            w->st = startSeconds;
            w->et = endSeconds;
            w->dw = days;
            w->inv = outside ? 1 : 0;
            out.conditions << w;
        }
    }
    // Shared by the mode and the alarm status, which differ in type, value, hold time and the
    // problem reported when no value is chosen.
    auto security = [&](bool on, const IfType& type, const std::optional<int64_t>& value, const QString& timeout,
                         GroupProblem missing) {
        if (!on) return;
        if (!value) return problem(missing);
        auto c = std::make_shared<IfDIO>(type);
        c->i = 0;
        c->i2 = 0;
        c->v = static_cast<double>(*value);
        c->to = parseInt(timeout);
        out.conditions << c;
    };
    security(secStateEnabled, IfType::SecurityState_Trigger, secState, secStateTimeout, GroupProblem::noSecurityMode);
    security(secRuntimeEnabled, IfType::SecurityRuntime_Trigger, secRuntime, secRuntimeTimeout,
             GroupProblem::noAlarmStatus);
    if (rfEnabled) {
        if (!rfRid && !rfCode) {
            problem(GroupProblem::noRfCode);
        } else {
            auto c = std::make_shared<IfRF>();
            c->rid = rfRid.value_or(0);
            c->code = rfCode.value_or(0);
            // A loaded timeout passes through unchanged; 1100 is written only when there was none.
            c->timeout = rfTimeout.value_or(1100);
            out.conditions << c;
        }
    }
    if (irEnabled) {
        // hydrate turns a hash of 0 into none, but chooseIr can store 0 from an offered entry
        // whose hash was absent, so both are tested.
        if (!irHash || *irHash == 0) {
            problem(GroupProblem::noIrCode);
        } else {
            auto c = std::make_shared<IfIR>();
            c->irh = *irHash;
            c->irid = irCodeId.value_or(0);
            out.conditions << c;
        }
    }
    return out;
}

// " 30 " gives 30, while "12.5" and "30s" give none.
std::optional<int64_t> ConditionGroupState::parseInt(const QString& text) {
    const QString t = digits::toAscii(text.trimmed());
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return static_cast<int64_t>(v);
}

QString ConditionGroupState::realText(double v) {
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(v) && !t.contains(u'.') && !t.contains(u'e')) t += QStringLiteral(".0");
    return t;
}

// Seconds are cut off, not rounded: 30659, which is 08:30:59, reads 08:30.
QString ConditionGroupState::clockText(int64_t seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'));
}

QList<RFCodeM> ConditionGroupState::rfCodesOf(const Json& reply) {
    QList<RFCodeM> out;
    const Json* params = json::find(reply, "params");
    if (!params || !params->is_array()) return out;
    for (const Json& item : *params) {
        // An item that is not a map is skipped, so one bad entry does not cost the whole list.
        if (!item.is_object()) continue;
        RFCodeM code = RFCodeM::fromMap(item);
        if (!code.hidden) out << code;
    }
    return out;
}

QList<IRCodeM> ConditionGroupState::irCodesOf(const Json& reply) {
    QList<IRCodeM> out;
    const Json* params = json::find(reply, "params");
    if (!params || !params->is_array()) return out;
    for (const Json& item : *params)
        if (item.is_object()) out << IRCodeM::fromMap(item);
    return out;
}

int64_t ConditionGroupState::rfKey(const RFCodeM& code) {
    if (code.rid) return *code.rid;
    return code.code.value_or(0);
}

// Prefers the id as rfKey does; the two must agree, or a loaded code would not be found among the
// fetched ones.
std::optional<int64_t> ConditionGroupState::chosenRfKey() const { return rfRid ? rfRid : rfCode; }

QList<RFCodeM> ConditionGroupState::offeredRfCodes() const {
    QList<RFCodeM> out = rfCodes;
    if (const std::optional<int64_t> k = chosenRfKey()) {
        bool found = false;
        for (const RFCodeM& c : rfCodes) found = found || rfKey(c) == *k;
        if (!found) {
            RFCodeM added;
            // The key goes into code even when it came from rfRid. With no rid set, rfKey returns
            // this number, so the entry matches the current choice.
            added.code = *k;
            added.name = QStringLiteral("RF ") + QString::number(*k);
            out << added;
        }
    }
    return out;
}

// Sets either the id or the raw code and clears the other, so a fetched code with an id is stored
// by that id alone.
void ConditionGroupState::chooseRf(int64_t k) {
    for (const RFCodeM& c : rfCodes) {
        if (rfKey(c) != k) continue;
        rfRid = c.rid;
        rfCode = c.rid ? std::nullopt : c.code;
        return;
    }
    // The entry standing for the loaded code: picking it again keeps that code.
    if (chosenRfKey() == k) return;
    // The key belongs to no offered code, so the choice is cleared and build reports noRfCode.
    rfRid.reset();
    rfCode.reset();
}

// An entry is added only for a known code id; a loaded hash without one adds nothing until
// irCodesArrived finds its code.
QList<IRCodeM> ConditionGroupState::offeredIrCodes() const {
    QList<IRCodeM> out = irCodes;
    if (irCodeId) {
        bool found = false;
        for (const IRCodeM& c : irCodes) found = found || c.id == irCodeId;
        if (!found) {
            IRCodeM added;
            added.id = irCodeId;
            added.name = QStringLiteral("IR Remote");
            added.hash = irHash.value_or(0);
            out << added;
        }
    }
    return out;
}

void ConditionGroupState::chooseIr(int64_t id) {
    // Searches the offered list, not just the fetched one, so picking the added entry again keeps
    // its id and hash.
    for (const IRCodeM& c : offeredIrCodes()) {
        if (c.id != id) continue;
        irCodeId = c.id;
        irHash = c.hash;
        return;
    }
    irCodeId.reset();
    irHash.reset();
}

void ConditionGroupState::irCodesArrived(QList<IRCodeM> codes) {
    irCodes = std::move(codes);
    // A code id already set is never replaced; without a hash there is nothing to match.
    if (irCodeId || !irHash) return;
    for (const IRCodeM& c : irCodes) {
        // The first code with the hash wins. Without a match the hash stays, and build still
        // writes it with code id 0.
        if (c.hash == *irHash) {
            irCodeId = c.id;
            return;
        }
    }
}

}  // namespace halvo::rules
