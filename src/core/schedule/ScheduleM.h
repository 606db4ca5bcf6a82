#pragma once
// A schedule a module runs on its own clock: weekly start times or a fixed period, each run
// applying output steps ("zones"). Both protocol generations' map forms are read; the
// current form is also the stored one.
#include "core/module/Document.h"
#include "core/rules/IfBase.h"

#include <QDateTime>
#include <QList>
#include <array>

namespace halvo {

enum class SchedIntervalType { Undefined = 0, Weekly = 1, Periodic = 2 };
QString toString(SchedIntervalType t);

struct ZoneM {
    int64_t subNodeId = 0;       // "sid": output id
    int64_t duration = 0;        // "dur": seconds; 0 = never undone
    int64_t delay = 0;           // "del": seconds from the start of the run
    std::optional<int64_t> cmd;  // "cmd" (legacy "state"): 1 on, 0 off

    static ZoneM fromMap(const Json& map);
    Json toMap() const;
    Json toMap_v0() const;
    QString toJson() const { return dumpJsonQ(toMap()); }
    QString toString() const;
    ZoneM copyWith() const { return *this; }

    QString getDuration() const;
    QString getDurationDelay() const;

    // cmd is not part of a step's identity.
    bool operator==(const ZoneM& o) const {
        return subNodeId == o.subNodeId && duration == o.duration && delay == o.delay;
    }
    size_t hash() const;
};

class ScheduleM : public Document {
public:
    std::optional<QString> name;                        // "n" / "name"
    std::optional<int64_t> firstEpoch;                  // "fe"
    std::optional<int64_t> period;                      // "per"
    std::optional<bool> enabled = false;                // "e"
    std::optional<bool> enabledSeasonalAdjust = false;  // "esa"
    std::optional<int64_t> seasonalAdjust;              // "sa": percent
    std::optional<int64_t> wd;                          // weekday mask, bit 0 Saturday … bit 6 Friday
    // Minutes of the day: starts 0..1439, ends 1..1440. A record with minutes outside 0..1440
    // is refused when read; within it, the next-run computation calls the rest incomplete
    // and the older generation's form refuses a start outside the day.
    static constexpr int64_t kMinutesPerDay = 1440;
    QList<int64_t> starts;  // "ss"
    QList<int64_t> ends;    // "es": exclusive
    QList<IfDIO> ifs;                                   // sensor conditions
    std::optional<QList<ZoneM>> zones;
    std::optional<SchedIntervalType> type;  // "t"

    // Legacy maps (any of "id", "name", "h", "m", "s") go through fromMap_v0.
    static ScheduleM fromMap(const Json& map);
    static ScheduleM fromMap_v0(const Json& map);
    Json toMap() const;
    Json toMap_v0() const;
    QString toJson() const { return dumpJsonQ(toMap()); }
    QString toString() const;

    struct Changes {
        std::optional<bool> enabled;
        std::optional<QList<int64_t>> ends;
        std::optional<int64_t> firstEpoch;
        std::optional<int64_t> period;
        std::optional<QList<int64_t>> starts;
        std::optional<SchedIntervalType> type;
        std::optional<int64_t> wd;
    };
    ScheduleM copyWith(const Changes& changes = {}) const;

    QString name_for_ui() const;
    int64_t totalWateringLength() const;
    QDateTime get_first_epoch_dateTime() const;
    // The next `count` run times (unix seconds) from firstEpoch + k × period not before
    // `after`; empty without a first run or a positive period.
    QList<int64_t> getInstances(int64_t after, int count) const;

    std::array<bool, 7> customWeekDayIsSelected() const;
    void setCustomWeekDayIsSelected(const std::array<bool, 7>& days);
    bool hasSelectedDays() const;
    QString getSelectedWeekDaysNames() const;
    QString getStartTimes() const;

    static QString duration_to_readable(int64_t seconds);
    // "07:30" for 450: hours and minutes of a minute of day.
    static QString toHM(int64_t minuteOfDay);
};

}  // namespace halvo
