/*
 * Turns the backend's JSON history into ModuleEvent values and works out what the history list
 * shows of them. readModuleEvents splits a long list over threads, and each item passes through
 * ModuleEvent::fromJson, which checks kinds and ranges. EventListView::calc then derives filter
 * options, counts and the sorted indexes of the shown events, and groupEventsByDay cuts those
 * indexes into days. Both work with positions in the same event list, so that list must stay
 * unchanged while their results are in use. Sorting and grouping share effectiveTimestamp, which
 * keeps an event's place and its day in agreement.
 */
#include "core/notify/ModuleEvent.h"

#include "core/notify/EventActor.h"
#include "core/log/LogA.h"
#include "core/module/ElementId.h"
#include "core/notify/EventTimestamp.h"
#include "core/util/AppError.h"
#include "core/util/TextForm.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace halvo {

namespace {

// Any value as its text: texts as they are, other values by their JSON text.
std::optional<QString> anyText(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return toQ(v->get_ref<const std::string&>());
    return dumpJsonQ(*v);
}

// Treats an empty text like a missing one, so that an empty msg2 still gets the fallback wording
// in toEventStr.
std::optional<QString> nonEmpty(const std::optional<QString>& s) {
    if (s && !s->isEmpty()) return s;
    return std::nullopt;
}

// With msg2 "Night" and v1 4 this gives "Night", with an empty msg2 "4", and with neither an empty
// text.
QString nameOr(const std::optional<QString>& msg2, const std::optional<int64_t>& v1) {
    if (auto n = nonEmpty(msg2)) return *n;
    if (v1) return QString::number(*v1);
    return {};
}

// Has to pass before any key is looked up. It throws the format kind itself and so needs no
// formatChecked around it.
void requireTextKeys(const Json& map) {
    if (!map.is_object()) throw AppError(QStringLiteral("Event item: expected a JSON object"), AppError::Kind::Format);
}

// Runs the reader and rethrows an AppError of whatever kind as a format error with the same
// message, so callers of fromJson have one kind to handle. Exceptions of other types pass through
// unchanged.
template <typename F>
auto formatChecked(F read) {
    try {
        return read();
    } catch (const AppError& e) {
        throw AppError(e.message(), AppError::Kind::Format);
    }
}

}  // namespace

// Builds the event inside formatChecked, so a value of the wrong kind in a checked key ends the
// read and no half-filled event is returned. Keys read with anyText accept other kinds and keep
// their JSON text: a number 7 under "a" becomes the text "7".
ModuleEvent ModuleEvent::fromJson(const Json& map) {
    requireTextKeys(map);
    return formatChecked([&] {
        ModuleEvent e;
        const std::optional<QString> type = anyText(map, "type");
        e.type = mqttEventType::ofEvent(type);
        // Keeps the text that toEventStr shows for such an event. An unknown code "XYZ" is kept as
        // it came; an event without a type gets "NA".
        if (e.type == MQTTEventType::NA) e.rawType = type.value_or(QStringLiteral("NA"));
        // An output or input number, a schedule or scene id: one outside 0..2^31-1 refuses the
        // event, so that no text counts past it (and none says "Output 1" of another number).
        e.v1 = json::optInt(map, "v1");
        if (e.v1 && (*e.v1 < 0 || *e.v1 > kLargestElementId))
            throw AppError(QStringLiteral("v1: out of range"), AppError::Kind::Format);
        e.v2 = json::optInt(map, "v2");
        e.n = json::optInt(map, "n");
        e.sec = json::optInt(map, "sec");
        // Checked for their kind, not kept.
        (void)json::optInt(map, "ev");
        (void)json::optInt(map, "index");
        (void)json::optText(map, "msg");
        (void)json::optText(map, "eid");
        e.msg2 = json::optText(map, "msg2");
        e.a = anyText(map, "a");
        e.p = anyText(map, "p");
        e.r = anyText(map, "r");
        e.an = anyText(map, "an");
        e.ap4 = anyText(map, "ap4");
        e.act = anyText(map, "act");
        e.entity = anyText(map, "entity");
        e.op = anyText(map, "op");
        // The two times are kept apart here; the choice between them is made anew in each
        // effectiveTimestamp call.
        e.ts = parseEventTimestamp(json::find(map, "ts"));
        e.ts_server = parseEventTimestamp(json::find(map, "ts_server"));
        return e;
    });
}

// Picks the wording by type and fills it from the optional fields, each with a fallback, so an
// event with few keys still gives a line. Translated parts are looked up on each call, so a stored
// event follows a change of language.
QString ModuleEvent::toEventStr() const {
    using T = MQTTEventType;
    switch (type) {
    case T::NA: return rawType.value_or(QStringLiteral("NA"));
    case T::DEBUG: return mqttEventType::code(type);
    case T::DOUT_CHANGE: {
        // A name in msg2 wins over the numbered label. Without either, v1 counts as 0, the first
        // output.
        const QString label = nonEmpty(msg2).value_or(QCoreApplication::translate("ModuleEvent", "Output %1")
                                                          .arg(text::plusOne(v1.value_or(0))));
        // When act is present it alone decides, and a value other than "on" means off even if v2
        // is 1. Only without act does v2 count, where 1 is on and a missing v2 is off.
        const bool on = act ? *act == QLatin1String("on") : v2 == 1;
        QString text = label + QStringLiteral(": ") +
                       (on ? QCoreApplication::translate("ModuleEvent", "On")
                           : QCoreApplication::translate("ModuleEvent", "Off"));
        // A missing n counts as one change and adds nothing. With msg2 "Lamp", act "on", n 3 and
        // sec 10 the line is "Lamp: On ×3 · 10s" in English; with n 1 the seconds are left out
        // too.
        const int64_t count = n.value_or(1);
        if (count > 1) {
            text += QStringLiteral(" \u00D7") + QString::number(count);
            if (sec.value_or(0) > 0) text += QStringLiteral(" \u00B7 ") + QString::number(*sec) + u's';
        }
        return text;
    }
    case T::OBJECT_CHANGE: {
        QString text = entity.value_or(QStringLiteral("item"));  // English in every language
        if (auto m = nonEmpty(msg2)) text += u' ' + *m;
        return text + QStringLiteral(": ") + op.value_or(QStringLiteral("update"));
    }
    // Only a v2 of 1 reads as active; a missing or different value reads as inactive. The number
    // is shown as v1 holds it, without the plus one used for outputs.
    case T::DIN_CHANGE:
        return v2 == 1 ? QCoreApplication::translate("ModuleEvent", "Input %1 became Active").arg(v1.value_or(0))
                       : QCoreApplication::translate("ModuleEvent", "Input %1 became Inactive").arg(v1.value_or(0));
    case T::ESP_BOOT: {
        QString text = QCoreApplication::translate("ModuleEvent", "Device booted");
        if (auto m = nonEmpty(msg2)) text += QStringLiteral(" - ") + *m;
        return text;
    }
    case T::ESP_REBOOT: return QCoreApplication::translate("ModuleEvent", "Device rebooted");
    case T::ESP_ONLINE: return QCoreApplication::translate("ModuleEvent", "Device online");
    case T::ESP_OFFLINE: return QCoreApplication::translate("ModuleEvent", "Device offline");
    case T::SCHED_RUN: return QCoreApplication::translate("ModuleEvent", "Schedule %1 executed").arg(nameOr(msg2, v1));
    case T::IFTT_RUN: {
        QString text = QCoreApplication::translate("ModuleEvent", "IFTTT task executed");
        if (auto m = nonEmpty(msg2)) text += QStringLiteral(": ") + *m;
        return text;
    }
    case T::SCENE_RUN: return QCoreApplication::translate("ModuleEvent", "Scenes") + QStringLiteral(": ") + nameOr(msg2, v1);
    case T::SS_ARM: return QCoreApplication::translate("ModuleEvent", "Alarm armed");
    case T::SS_DISARM: return QCoreApplication::translate("ModuleEvent", "Alarm disarmed");
    case T::SS_TRG: return QCoreApplication::translate("ModuleEvent", "Zone %1 triggered").arg(msg2.value_or(QString()));
    case T::SS_SON: return QCoreApplication::translate("ModuleEvent", "Siren on");
    case T::SS_SOF: return QCoreApplication::translate("ModuleEvent", "Siren off");
    }
    // Reached only for a value that is no member, since the switch returns for each of them.
    return {};
}

Micros ModuleEvent::effectiveTimestamp() const { return effectiveEventTimestamp(ts, ts_server); }

// Types not named in the switch fall to info, so a new member gets that tone until it is given a
// case here.
EventSeverity ModuleEvent::severity() const {
    using T = MQTTEventType;
    switch (type) {
    case T::ESP_ONLINE:
    case T::SS_DISARM: return EventSeverity::success;
    case T::SS_ARM: return EventSeverity::warning;
    case T::ESP_OFFLINE:
    case T::SS_TRG:
    case T::SS_SON: return EventSeverity::critical;
    default: return EventSeverity::info;
    }
}

QString ModuleEvent::icon() const {
    using T = MQTTEventType;
    switch (type) {
    case T::NA:
    case T::DEBUG: return QStringLiteral("info");
    case T::DOUT_CHANGE: return QStringLiteral("bulb");
    case T::OBJECT_CHANGE: return QStringLiteral("note");
    case T::DIN_CHANGE: return QStringLiteral("sensor");
    case T::ESP_BOOT: return QStringLiteral("power");
    case T::ESP_REBOOT: return QStringLiteral("restart");
    case T::ESP_ONLINE: return QStringLiteral("cloudOk");
    case T::ESP_OFFLINE: return QStringLiteral("cloudOff");
    case T::SCHED_RUN: return QStringLiteral("clock");
    case T::IFTT_RUN: return QStringLiteral("bolt");
    case T::SCENE_RUN: return QStringLiteral("sparkles");
    case T::SS_ARM: return QStringLiteral("shield");
    case T::SS_DISARM: return QStringLiteral("shieldOutline");
    case T::SS_TRG:
    case T::SS_SON: return QStringLiteral("bellAlert");
    case T::SS_SOF: return QStringLiteral("mute");
    }
    return QStringLiteral("info");
}

QString ModuleEvent::actorSummary() const { return eventActorSummary(EventActor{a, an, ap4, p, r}); }
QString ModuleEvent::actorKey() const { return eventActorFilterKey(a, an, ap4); }
// An event without an entity is filed under its type's wire code, for example "DO_CHG". Events
// with unknown codes therefore share the key "NA", whatever rawType says.
QString ModuleEvent::entityKey() const { return entity.value_or(mqttEventType::code(type)); }
// Takes op first, then act, then the wire code. An output event with act "on" and no op gives
// "on", and events of different types with the same op share one option.
QString ModuleEvent::actionKey() const {
    if (op) return *op;
    if (act) return *act;
    return mqttEventType::code(type);
}

namespace eventfilter {

// The order matters: EventListView::calc appends its counts in this order, so a count is found by
// the filter's position.
const QList<EventFilter>& values() {
    static const QList<EventFilter> all{EventFilter::all, EventFilter::security, EventFilter::schedule,
                                        EventFilter::activity, EventFilter::system};
    return all;
}

QString label(EventFilter f) {
    switch (f) {
    case EventFilter::all: return QCoreApplication::translate("ModuleEvent", "All");
    case EventFilter::security: return QCoreApplication::translate("ModuleEvent", "Security");
    case EventFilter::schedule: return QCoreApplication::translate("ModuleEvent", "Program");
    case EventFilter::activity: return QCoreApplication::translate("ModuleEvent", "Activity");
    case EventFilter::system: return QCoreApplication::translate("ModuleEvent", "System");
    }
    return {};
}

// Apart from "all", the filters do not overlap. NA, DIN_CHANGE, ESP_BOOT, ESP_REBOOT and DEBUG
// pass only "all", so the other four counts can add up to less than the total.
bool passes(EventFilter f, MQTTEventType t) {
    using T = MQTTEventType;
    switch (f) {
    case EventFilter::all: return true;
    case EventFilter::security:
        return t == T::SS_ARM || t == T::SS_DISARM || t == T::SS_TRG || t == T::SS_SON || t == T::SS_SOF;
    case EventFilter::schedule: return t == T::SCHED_RUN || t == T::IFTT_RUN || t == T::SCENE_RUN;
    case EventFilter::activity: return t == T::DOUT_CHANGE || t == T::OBJECT_CHANGE;
    case EventFilter::system: return t == T::ESP_ONLINE || t == T::ESP_OFFLINE;
    }
    return false;
}

}  // namespace eventfilter

namespace {

// Each part fills its own result, so the threads share no counter or list and need no lock.
struct EventsPart {
    QList<ModuleEvent> events;
    qsizetype outOfRange = 0;
};

// Reads items from (included) to to (excluded) and keeps their order. It only reads the shared
// JSON, which lets several parts run over it at once.
EventsPart readEventItems(const Json& items, std::size_t from, std::size_t to) {
    EventsPart part;
    part.events.reserve(qsizetype(to - from));
    for (std::size_t i = from; i < to; ++i) {
        const Json& item = items[i];
        // One event whose number no module counts to is left out; the rest of the history shows.
        const Json* v1 = json::find(item, "v1");
        // A number stored as unsigned is compared as unsigned, because a very large one would turn
        // negative as int64_t and be judged wrongly. So -1 and 3000000000 are left out here, while
        // a v1 that is not an integer goes on to fromJson, which decides.
        const bool outside =
            v1 && v1->is_number_integer() &&
            (v1->is_number_unsigned() ? v1->get<uint64_t>() > uint64_t(kLargestElementId)
                                      : v1->get<int64_t>() < 0 || v1->get<int64_t>() > kLargestElementId);
        if (outside) {
            ++part.outOfRange;
            continue;
        }
        // An error from here is not caught, so a malformed item ends the whole read, unlike a
        // number out of range, which costs only its own event.
        part.events.push_back(ModuleEvent::fromJson(item));
    }
    return part;
}

// A history of thousands is read in a few parts side by side: its first rows wait for the
// whole read.
constexpr std::size_t kEventsPerPart = 2500;
// Upper limit of parts, with the calling thread's own part included.
constexpr unsigned kMostParts = 4;

}  // namespace

// A reply that is not a map, or one without params or items, gives an empty list; a wrong kind
// further in throws. The result keeps the reply's order, which calc relies on to rank events of
// equal time.
QList<ModuleEvent> readModuleEvents(const Json& reply) {
    const Json* params = reply.is_object() ? json::find(reply, "params") : nullptr;
    if (!params) return {};
    if (!params->is_object()) throw AppError(QStringLiteral("Events: params is not a map"), AppError::Kind::Format);
    const Json* items = json::find(*params, "items");
    if (!items) return {};
    if (!items->is_array()) throw AppError(QStringLiteral("Events: items is not a list"), AppError::Kind::Format);
    const std::size_t n = items->size();
    // 4999 items give one part and 6000 give two; 30000 would give twelve but are held to four, or
    // fewer on a machine with fewer threads. hardware_concurrency may return 0 when unknown, and
    // the inner clamp turns that into 1.
    const std::size_t parts =
        std::clamp<std::size_t>(n / kEventsPerPart, 1, std::clamp(std::thread::hardware_concurrency(), 1u, kMostParts));
    // The other parts' threads are joined before this returns or throws (a future of
    // std::async waits in its destructor): none outlives the reply it reads.
    std::vector<std::future<EventsPart>> others;
    // Neighbouring parts share a bound, so no item is read twice or lost to rounding: 7501 items
    // in three parts split at 2500 and 5000, and the last part takes 2501.
    for (std::size_t p = 1; p < parts; ++p)
        others.push_back(std::async(std::launch::async, readEventItems, std::cref(*items), p * n / parts,
                                    (p + 1) * n / parts));
    // The calling thread reads the first part itself, so a short list starts no thread.
    EventsPart all = readEventItems(*items, 0, n / parts);
    for (std::future<EventsPart>& other : others) {
        // Collected in part order, not in order of completion, which restores the reply's order.
        // It also means that with several bad items the error of the earliest one is thrown.
        EventsPart part = other.get();  // rethrows a bad item's error
        all.events.append(std::move(part.events));
        all.outOfRange += part.outOfRange;
    }
    if (all.outOfRange > 0) LogA::w(QStringLiteral("Events: %1 left out, v1 out of range").arg(all.outOfRange));
    // A member of a local is not moved on return by itself; without std::move the list would be
    // copied.
    return std::move(all.events);
}

// Collects the options, drops selections that no longer exist, counts, filters and sorts, in that
// order. The options and counts come from all events, so choosing one filter does not shrink the
// others. The selection is a copy, and the caller reads the corrected one from the result.
EventListView EventListView::calc(const QList<ModuleEvent>& all, EventSelection selection) {
    EventListView v;
    // Options: the last event of a key names it.
    // Sets, not lists: a history of thousands of distinct entities stays linear.
    QMap<QString, QString> actorLabels;
    QSet<QString> entitySet, actionSet;
    for (const ModuleEvent& e : all) {
        const QString label = eventActorLabel(e.an, e.ap4);
        // insert replaces the earlier label, so a renamed actor appears once, under the name of
        // its last event in the list. With an empty label the summary stands in.
        actorLabels.insert(e.actorKey(), label.isEmpty() ? e.actorSummary() : label);
        entitySet.insert(e.entityKey());
        actionSet.insert(e.actionKey());
    }
    // QSet has no fixed order, so both lists are sorted below to keep the options from moving
    // between calls.
    QStringList entities(entitySet.cbegin(), entitySet.cend());
    QStringList actions(actionSet.cbegin(), actionSet.cend());
    for (auto it = actorLabels.cbegin(); it != actorLabels.cend(); ++it) v.actors.append({it.key(), it.value()});
    auto sortKey = [](const EventOption& o) { return o.label.isEmpty() ? o.key : o.label; };
    // The map delivers actors by key, and the stable sort keeps that order among equal labels. The
    // comparison is by character code, so "Zoe" comes before "adam".
    std::stable_sort(v.actors.begin(), v.actors.end(),
                     [&](const EventOption& x, const EventOption& y) { return sortKey(x) < sortKey(y); });
    std::sort(entities.begin(), entities.end());
    std::sort(actions.begin(), actions.end());
    v.entities = entities;
    v.actions = actions;

    // Must come before the filtering below: a selected value that no event has would otherwise
    // leave the list empty with no matching option to show for it.
    if (selection.actor && !actorLabels.contains(*selection.actor)) selection.actor.reset();
    if (selection.entity && !entitySet.contains(*selection.entity)) selection.entity.reset();
    if (selection.action && !actionSet.contains(*selection.action)) selection.action.reset();
    v.selection = selection;

    for (EventFilter f : eventfilter::values())
        v.counts << int(std::count_if(all.begin(), all.end(),
                                      [f](const ModuleEvent& e) { return eventfilter::passes(f, e.type); }));

    // Stores positions instead of copies of the events. The conditions are combined, so an event
    // has to pass the quick filter and each selection that is set.
    for (int i = 0; i < all.size(); ++i) {
        const ModuleEvent& e = all[i];
        if (!eventfilter::passes(selection.quick, e.type)) continue;
        if (selection.actor && e.actorKey() != *selection.actor) continue;
        if (selection.entity && e.entityKey() != *selection.entity) continue;
        if (selection.action && e.actionKey() != *selection.action) continue;
        v.shown << i;
    }
    // Newest first; at equal times the later one in the reply first.
    std::sort(v.shown.begin(), v.shown.end(), [&](int x, int y) {
        // Positions are distinct, so two entries never compare equal and the order is fully
        // determined: at the same time, position 7 comes before position 3.
        const Micros tx = all[x].effectiveTimestamp(), ty = all[y].effectiveTimestamp();
        if (tx != ty) return tx > ty;
        return x > y;
    });
    return v;
}

// Groups appear in the order their day is first met in shown, so newest first holds only if shown
// is already sorted that way, as calc leaves it. Equal day texts join one group even when they are
// not adjacent.
QList<std::pair<QString, QList<int>>> groupEventsByDay(const QList<ModuleEvent>& all, const QList<int>& shown,
                                                       const std::function<QString(Micros)>& dayText) {
    QList<std::pair<QString, QList<int>>> groups;
    // Holds positions, not pointers, because appending to groups may move its elements.
    QHash<QString, qsizetype> at;  // day text -> its group
    for (int i : shown) {
        const QString day = dayText(all[i].effectiveTimestamp());
        const auto it = at.constFind(day);
        if (it == at.cend()) {
            at.insert(day, groups.size());
            groups.append({day, {i}});
        } else {
            groups[*it].second << i;
        }
    }
    return groups;
}

}  // namespace halvo
