/*
 * Applies the limits and edits behind the schedule screens to a ScheduleM that the caller owns. An
 * editing session starts from newSchedule or an existing schedule, passes through changeType,
 * upsertWindow, removeWindow and moveZone, and ends in prepareForSave, which may itself still
 * change the schedule. Window edits treat starts and ends as parallel lists in which one index
 * names one window. Apart from ClockRefreshGate, which remembers its last start, the functions
 * keep nothing between calls.
 */
#include "core/schedule/ScheduleEditing.h"

#include "core/time/IntegerTime.h"

#include <QDateTime>
#include <QSet>
#include <limits>

namespace halvo::schedule {

// Generation 0 is the older one; any other number is treated as current, here and in the id rules
// below.
int maxAllowed(int generation) { return generation == 0 ? 5 : 6; }

bool atLimit(int generation, qsizetype count) { return count >= maxAllowed(generation); }

int64_t firstAvailableId(int generation, const QList<ScheduleM>& schedules) {
    QSet<int64_t> used;
    for (const ScheduleM& s : schedules)
        if (s.id) used.insert(*s.id);
    const int64_t first = generation == 0 ? 0 : 1;
    const int64_t last = generation == 0 ? 4 : 99;
    for (int64_t id = first; id <= last; ++id)
        if (!used.contains(id)) return id;
    // Above both limits in idRefused, so a full range leads to a refusal. On the current
    // generation that comes sooner: with 1 to 6 in use the answer is 7, which is refused too.
    return 100;
}

bool idRefused(int generation, int64_t id) { return id > (generation == 0 ? 4 : 6); }

ScheduleM newSchedule(int64_t id) {
    ScheduleM s;
    s.id = id;
    s.type = SchedIntervalType::Weekly;
    s.wd = 0;
    s.enabled = true;
    // An empty list rather than none, so the new schedule has a step list from the start.
    s.zones = QList<ZoneM>{};
    return s;
}

// A forced read skips only the spacing, never a read under way or an unreachable module. After a
// true result the caller has to call started(), and finished() however the read ends; otherwise
// the gate stays in flight and refuses forced reads as well.
bool ClockRefreshGate::mayStart(Micros now, bool reachable, bool force) const {
    if (m_inFlight || !reachable) return false;
    if (force || !m_last) return true;
    // A clock set back (now before the last start) also waits: the gap is below the spacing.
    return now - *m_last >= std::chrono::seconds(kSpacingSeconds);
}

int64_t unitSeconds(PeriodDisplayUnit unit) {
    switch (unit) {
    case PeriodDisplayUnit::seconds: return 1;
    case PeriodDisplayUnit::minutes: return 60;
    case PeriodDisplayUnit::hours: return 3600;
    case PeriodDisplayUnit::days: return 86400;
    }
    // Reached only by a value outside the enum; 1 keeps the divisions by this result valid.
    return 1;
}

PeriodDisplay periodDisplayFor(const ScheduleM& schedule) {
    if (schedule.type != SchedIntervalType::Periodic) return {PeriodDisplayUnit::days, 1};
    const int64_t p = schedule.period.value_or(0);
    PeriodDisplayUnit unit = PeriodDisplayUnit::days;
    // Goes from the smallest unit up and stops at the first one the next larger unit cannot
    // express: 5400 divides by 60 but not by 3600, so it shows as 90 minutes, while 172800 passes
    // every test and shows as 2 days.
    if (p % 60 != 0)
        unit = PeriodDisplayUnit::seconds;
    else if (p % 3600 != 0)
        unit = PeriodDisplayUnit::minutes;
    else if (p % 86400 != 0)
        unit = PeriodDisplayUnit::hours;
    return {unit, p / unitSeconds(unit)};
}

std::optional<int64_t> periodSeconds(int64_t value, PeriodDisplayUnit unit) {
    const int64_t per = unitSeconds(unit);
    // Dividing the limit instead of multiplying the value keeps the test itself from overflowing.
    // For days it allows 2147483647 / 86400 = 24855, so 24856 gives none.
    if (value <= 0 || value > kMaxPeriodSeconds / per) return std::nullopt;
    return value * per;
}

void changeType(ScheduleM& schedule, SchedIntervalType t, int64_t nowEpochSeconds) {
    // Choosing the current type again must not wipe the windows already entered.
    if (schedule.type == t) return;
    ScheduleM::Changes c;
    c.type = t;
    c.starts = QList<int64_t>{};
    c.ends = QList<int64_t>{};
    if (t == SchedIntervalType::Weekly) {
        c.wd = 0;
    } else {
        c.firstEpoch = nowEpochSeconds;
        c.period = 172800;
    }
    schedule = schedule.copyWith(c);
}

namespace {

// Called once per list, so each decides for itself: with two starts and one end, index 1 replaces
// the second start but appends the end, which makes the lists line up again.
void putAt(QList<int64_t>& list, std::optional<qsizetype> index, int64_t value) {
    if (index && *index >= 0 && *index < list.size())
        list[*index] = value;
    else
        list.append(value);
}

}  // namespace

bool upsertWindow(ScheduleM& schedule, std::optional<qsizetype> index, int64_t start, int64_t end) {
    // Checked before either list is touched, so a refusal cannot leave a start without its end.
    if (start >= end) return false;
    putAt(schedule.starts, index, start);
    putAt(schedule.ends, index, end);
    return true;
}

void removeWindow(ScheduleM& schedule, qsizetype index) {
    if (index >= 0 && index < schedule.starts.size()) schedule.starts.removeAt(index);
    if (index >= 0 && index < schedule.ends.size()) schedule.ends.removeAt(index);
}

void moveZone(ScheduleM& schedule, qsizetype oldIndex, qsizetype newIndex) {
    if (!schedule.zones || schedule.zones->size() < 2) return;
    QList<ZoneM>& zones = *schedule.zones;
    // newIndex may equal the size, which means a drop after the last step; oldIndex may not.
    if (oldIndex < 0 || oldIndex >= zones.size() || newIndex < 0 || newIndex > zones.size()) return;
    // Taking the step out shifts the later ones down by one. Moving 0 to 3 in A, B, C becomes an
    // insert at 2 into B, C and gives B, C, A; moving 0 to 1 changes nothing.
    if (newIndex > oldIndex) --newIndex;
    const ZoneM moved = zones.takeAt(oldIndex);
    zones.insert(newIndex, moved);
}

QList<ModuleDOut> outputsForNewStep(const ScheduleM& schedule, const QList<ModuleDOut>& outputs) {
    QSet<int64_t> used;
    if (schedule.zones)
        for (const ZoneM& z : *schedule.zones) used.insert(z.subNodeId);
    QList<ModuleDOut> out;
    for (const ModuleDOut& o : outputs)
        if (o.hd != 1 && !used.contains(o.id)) out.append(o);
    return out;
}

SaveProblem prepareForSave(ScheduleM& schedule, int generation, PeriodDisplayUnit unit) {
    // The unit comes from the editor, not from the period, so 86400 s entered as 24 hours keeps
    // its windows.
    if (schedule.type == SchedIntervalType::Periodic && unit == PeriodDisplayUnit::days) {
        schedule.starts.clear();
        schedule.ends.clear();
    }
    // A name of blanks counts as none, but an accepted name keeps its outer spaces. The first
    // problem found is the one returned, so a missing name hides the ones below.
    if (!schedule.name || schedule.name->trimmed().isEmpty()) return SaveProblem::noName;
    // The day and start checks bind only weekly schedules of the older generation; all others need
    // just a name.
    if (generation != 0 || schedule.type != SchedIntervalType::Weekly) return SaveProblem::none;
    if (schedule.wd.value_or(0) == 0) return SaveProblem::noDays;
    if (schedule.starts.size() != 1) return SaveProblem::notOneStart;
    return SaveProblem::none;
}

std::optional<int64_t> timelineStartSecondOfDay(const ScheduleM& schedule) {
    if (schedule.type == SchedIntervalType::Weekly && !schedule.starts.isEmpty()) {
        // Takes the minimum because upsertWindow appends without sorting, so the first entry need
        // not be the earliest.
        const int64_t first = *std::min_element(schedule.starts.begin(), schedule.starts.end());
        if (first < 0 || first > ScheduleM::kMinutesPerDay) return std::nullopt;
        return first * 60;
    }
    if (schedule.type == SchedIntervalType::Periodic && schedule.firstEpoch) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(*schedule.firstEpoch, Qt::LocalTime);
        if (!local.isValid()) return std::nullopt;
        const QTime t = local.time();
        return int64_t(t.hour()) * 3600 + t.minute() * 60 + t.second();
    }
    return std::nullopt;
}

namespace {

QString twoDigits(int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString timelineClockLabel(int64_t seconds, int64_t startSecondOfDay) {
    const int64_t t = seconds + startSecondOfDay;
    // Flooring keeps the time of day within 0 to 86399 even for a negative sum. For 7200 s after a
    // 23:00 start (82800), t is 90000: one day and 3600 s, shown as "+1d 01:00:00".
    const int64_t days = floorDiv(t, 86400);
    const int64_t s = floorMod(t, 86400);
    QString text = twoDigits(s / 3600) + u':' + twoDigits(s % 3600 / 60) + u':' + twoDigits(s % 60);
    if (days >= 1) text = u'+' + QString::number(days) + QStringLiteral("d ") + text;
    return text;
}

QString hhmmss(int64_t seconds) {
    const bool negative = seconds < 0;
    // Negated as unsigned because the lowest int64_t has no positive counterpart. The sign is put
    // back in front, so -90 reads "-00:01:30".
    const uint64_t s = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(s / 3600, 2, 10, QLatin1Char('0'))
                       .arg(s % 3600 / 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0'));
    return negative ? u'-' + text : text;
}

}  // namespace halvo::schedule
