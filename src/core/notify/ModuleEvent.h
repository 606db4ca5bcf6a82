#pragma once
// One event of a module's history as the backend keeps it, and the rules of the history
// list: its text, tone and icon, the quick filters with their counts, the advanced filter's
// options and selections, and the order newest first.
#include "core/json/Json.h"
#include "core/notify/MQTTEventType.h"
#include "core/time/Timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace halvo {

enum class EventSeverity { info, success, warning, critical };
enum class EventFilter { all, security, schedule, activity, system };

struct ModuleEvent {
    MQTTEventType type = MQTTEventType::NA;
    std::optional<QString> rawType;  // only when the code was not recognised
    std::optional<int64_t> v1, v2;
    std::optional<Micros> ts, ts_server;
    std::optional<QString> msg2;
    std::optional<QString> a, p, r, an, ap4;
    std::optional<QString> act;
    std::optional<int64_t> n, sec;
    std::optional<QString> entity, op;

    // Throws AppError (format) when a typed key holds a value of another kind: one bad
    // item makes the whole list unreadable.
    static ModuleEvent fromJson(const Json& map);

    // The line the history shows, in the active language.
    QString toEventStr() const;
    Micros effectiveTimestamp() const;
    EventSeverity severity() const;
    // "info", "bulb", "note", "sensor", "power", "restart", "cloudOk", "cloudOff", "clock",
    // "bolt", "sparkles", "shield", "shieldOutline", "bellAlert", "mute".
    QString icon() const;

    QString actorSummary() const;
    QString actorKey() const;
    // What the "Entity" and "Action" filters compare.
    QString entityKey() const;
    QString actionKey() const;
};

namespace eventfilter {
// In declared order.
const QList<EventFilter>& values();
QString label(EventFilter f);
bool passes(EventFilter f, MQTTEventType type);
}  // namespace eventfilter

// The events of a "module.get_events" reply: "params" then "items" (none: no events).
// Throws AppError (format) when "items" is not a list or an item is not a map or breaks
// its kinds.
QList<ModuleEvent> readModuleEvents(const Json& reply);

struct EventOption {
    QString key;
    QString label;  // may be empty: shown by the key
    bool operator==(const EventOption&) const = default;
};

struct EventSelection {
    EventFilter quick = EventFilter::all;
    std::optional<QString> actor, entity, action;
    bool hasAdvanced() const { return actor || entity || action; }
};

// The history as shown: the options of the filter sheet, the selection after options that
// went away fell back to all, the counts of the quick filters and the shown events (indexes
// into the list) newest first.
struct EventListView {
    QList<EventOption> actors;
    QStringList entities, actions;
    EventSelection selection;
    QList<int> counts;  // per quick filter, in declared order
    QList<int> shown;

    static EventListView calc(const QList<ModuleEvent>& all, EventSelection selection);
};

// The shown events grouped by the text of their day (dayText of the effective time), in
// order of each group's newest event.
QList<std::pair<QString, QList<int>>> groupEventsByDay(const QList<ModuleEvent>& all, const QList<int>& shown,
                                                       const std::function<QString(Micros)>& dayText);

}  // namespace halvo
