#pragma once
// The rules the schedule screens apply to a module's schedules: how many a module keeps and
// which id a new one gets (per protocol generation), when the list may read the module's
// clock again, how a period is shown, and the edits the schedule editor makes on its
// working copy. Pure, so the screens stay thin and every rule is tested on its own.
#include "core/module/ModuleDOut.h"
#include "core/schedule/ScheduleM.h"
#include "core/time/Timestamp.h"

#include <optional>

namespace halvo::schedule {

// ---- the list --------------------------------------------------------------------------

// Most schedules a module keeps: 6 on the current generation, 5 on the older one.
int maxAllowed(int generation);
bool atLimit(int generation, qsizetype count);
// The id of a new schedule: the first of 1..99 (current generation) or 0..4 (older) that no
// schedule uses, 100 when all are taken.
int64_t firstAvailableId(int generation, const QList<ScheduleM>& schedules);
// A new schedule with this id is refused: above 6 (current) or 4 (older generation).
bool idRefused(int generation, int64_t id);
// What "New" opens the editor with: Weekly, no days, enabled, nothing else but the id.
ScheduleM newSchedule(int64_t id);

// Keeps the module-state reads of one screen single-flight and, unless forced, 120 s apart
// (a phone clock set back blocks until a forced read).
class ClockRefreshGate {
public:
    static constexpr int64_t kSpacingSeconds = 120;

    // Whether a read may start now; `reachable`: local socket up or cloud access enabled.
    bool mayStart(Micros now, bool reachable, bool force) const;
    void started(Micros now) {
        m_last = now;
        m_inFlight = true;
    }
    void finished() { m_inFlight = false; }
    bool inFlight() const { return m_inFlight; }
    std::optional<Micros> lastStart() const { return m_last; }

private:
    std::optional<Micros> m_last;
    bool m_inFlight = false;
};

// ---- the period ------------------------------------------------------------------------

enum class PeriodDisplayUnit { seconds, minutes, hours, days };
int64_t unitSeconds(PeriodDisplayUnit unit);

struct PeriodDisplay {
    PeriodDisplayUnit unit = PeriodDisplayUnit::days;
    int64_t value = 1;
    bool operator==(const PeriodDisplay&) const = default;
};
// The largest unit that divides a Periodic schedule's period (0 reads 0 days); 1 day for
// other kinds.
PeriodDisplay periodDisplayFor(const ScheduleM& schedule);

// The module keeps the period in a signed 32-bit field.
constexpr int64_t kMaxPeriodSeconds = 2147483647;
// value × unit in seconds, none when the value is not above 0 or the product is beyond what
// a module holds (checked without overflow).
std::optional<int64_t> periodSeconds(int64_t value, PeriodDisplayUnit unit);

// ---- edits of the working copy ---------------------------------------------------------

constexpr int kMaxStartTimes = 5;
// Weekly keeps firstEpoch and period, Periodic keeps wd (each is written only for its own
// type). To Periodic: first run now, period 2 days. Starts and ends are emptied either way.
// Nothing happens when the type is already t.
void changeType(ScheduleM& schedule, SchedIntervalType t, int64_t nowEpochSeconds);
// A new window [start, end) in minutes of day, or a change of window `index`; false (and no
// change) when end is not after start. An index beyond one of the lists appends there, so
// lists of unequal length never fail.
bool upsertWindow(ScheduleM& schedule, std::optional<qsizetype> index, int64_t start, int64_t end);
// Removes entry `index` from starts and from ends, wherever it exists.
void removeWindow(ScheduleM& schedule, qsizetype index);
// The editor's reorder: a drop position counted before the removal (new > old is one less
// once the step is taken out). Nothing with fewer than two steps or an index outside.
void moveZone(ScheduleM& schedule, qsizetype oldIndex, qsizetype newIndex);
// The outputs a new step may use: shown ("hd" not 1) and not used by a step yet.
QList<ModuleDOut> outputsForNewStep(const ScheduleM& schedule, const QList<ModuleDOut>& outputs);

enum class SaveProblem { none, noName, noDays, notOneStart };
// Save's checks; a whole-days period drops its windows first (also when a check fails).
SaveProblem prepareForSave(ScheduleM& schedule, int generation, PeriodDisplayUnit unit);

// The run's start as a second of the day: the earliest weekly start, or the first run's time
// of day on this computer's clock; none otherwise.
std::optional<int64_t> timelineStartSecondOfDay(const ScheduleM& schedule);
// A clock label of `seconds` after a run that starts at `startSecondOfDay`: "hh:mm:ss",
// with "+Nd " in front from the next day on.
QString timelineClockLabel(int64_t seconds, int64_t startSecondOfDay);

// hh:mm:ss with hours counting on past a day (26 hours read 26:00:00).
QString hhmmss(int64_t seconds);

}  // namespace halvo::schedule
