#pragma once
// What the schedule card and the clock strip say, apart from their widgets: next-run line,
// day words, countdown, device-time hint, summary, chips, and which strip row a clock
// shows. Texts follow the app's language; times and dates go through the one formatting
// place.
#include "core/schedule/DeviceClock.h"
#include "core/schedule/ScheduleNextRun.h"

#include <QCoreApplication>
#include <QStringList>

namespace halvo {

class ScheduleCardText {
    Q_DECLARE_TR_FUNCTIONS(ScheduleCard)
public:
    // The name without surrounding blanks, else "Schedule " and id + 1 (no id counts as 0).
    static QString title(const ScheduleM& s);
    static QString typeText(const ScheduleM& s);
    static QString nextRunText(const ScheduleNextRun& run, Micros now);
    // "Today", "Tomorrow" (the day after now's local date, whatever a DST change does to
    // 24 hours), else the short month and day.
    static QString relativeDate(Micros run, Micros now);
    // Whole seconds to the run: under a minute in seconds, else minutes rounded up.
    static QString countdown(Micros now, Micros run);
    // "Set for … device time" when the module's wall clock reads the run 60 s or more apart
    // from this computer's; empty otherwise.
    static QString deviceTimeHint(const ScheduleNextRun& run);
    // Every text of a card is in the digits of the app's language (the name excepted).
    static QString summary(const ScheduleM& s);
    static QStringList chips(const ScheduleM& s);

private:
    static QString summaryText(const ScheduleM& s);
};

enum class ClockStripKind { unset, drift, stale, unknown, zoneUnknown, zoneDifferent };
enum class ClockStripAction { none, sync, checkAgain };

struct ClockStripContent {
    ClockStripKind kind = ClockStripKind::unknown;
    QString title;
    QString body;
    ClockStripAction action = ClockStripAction::none;
};

class ScheduleClockStripText {
    Q_DECLARE_TR_FUNCTIONS(ScheduleClockStrip)
public:
    // True when the clock is measured, healthy and in this computer's zone: no strip.
    static bool isInOrder(const DeviceClock& clock);
    // The first matching row; none when the clock is in order.
    static std::optional<ClockStripContent> content(const DeviceClock& clock, bool canSyncLocally,
                                                    bool hasCheckAgain);
    // "UTC+03:30", "UTC-05:00", "UTC+00:00".
    static QString formatUtcOffset(std::chrono::seconds offset);
};

}  // namespace halvo
