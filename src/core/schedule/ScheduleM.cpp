/*
 * Reads schedules and their output steps from two generations of JSON maps, writes them back in
 * either, and turns them into display texts and run times. ScheduleM::fromMap hands a map with a
 * legacy key to fromMap_v0; both then pass through readCommon, which fills the fields the two
 * forms share. Some bad values refuse the whole record with an AppError, while others merely leave
 * a field absent, so the later methods must cope with missing values. On writing, the schedule's
 * type decides which timing fields go out. Weekday texts and setters all share one bit mask,
 * Saturday in bit 0.
 */
#include "core/schedule/ScheduleM.h"

#include "core/json/JsonRead.h"
#include "core/json/JsonWrite.h"
#include "core/time/IntegerTime.h"
#include "core/util/AppError.h"
#include "core/util/DisplayText.h"
#include "core/util/LocalText.h"
#include "core/util/TextForm.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>
#include <limits>

namespace halvo {

namespace {

// An absent command does not equal 1, so it shows as Off.
QString onOff(const std::optional<int64_t>& cmd) {
    return cmd == 1 ? QCoreApplication::translate("ScheduleM", "On") : QCoreApplication::translate("ScheduleM", "Off");
}

constexpr int64_t kLargestId = std::numeric_limits<int32_t>::max();
// The last second of the year 9999: no run lies beyond it.
constexpr int64_t kLatestEpochSeconds = 253402300799;

// A whole number within [lo, hi]; one outside refuses the record, so no text or time
// computed from it later can overflow.
std::optional<int64_t> boundedInt(const Json& map, std::string_view key, int64_t lo, int64_t hi) {
    const std::optional<int64_t> v = json::optInt(map, key);
    if (v && (*v < lo || *v > hi))
        throw AppError(QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral(": out of range"),
                       AppError::Kind::Format);
    return v;
}

// A whole number within [lo, hi], else absent (what the schedule then lacks, the next-run
// computation calls incomplete).
std::optional<int64_t> intWithin(const Json& map, std::string_view key, int64_t lo, int64_t hi) {
    const std::optional<int64_t> v = json::optInt(map, key);
    return v && *v >= lo && *v <= hi ? v : std::nullopt;
}

// Minutes of the day, 0..1440: a list holding anything else refuses the record.
QList<int64_t> minuteList(const Json& map, std::string_view key) {
    // A missing list reads as empty. 1440 is let through because an end is exclusive and may be
    // midnight at the close of the day. The same check serves starts, so a start of 1440 also
    // passes here and is turned down later, by toMap_v0 or the next-run checks.
    const Json* list = json::optList(map, key);
    const QList<int64_t> minutes = list ? json::numberItems<int64_t>(*list, key) : QList<int64_t>{};
    for (const int64_t m : minutes)
        if (m < 0 || m > ScheduleM::kMinutesPerDay)
            throw AppError(QString::fromUtf8(key.data(), qsizetype(key.size())) + QStringLiteral(": not a minute of the day"),
                           AppError::Kind::Format);
    return minutes;
}

// Fields shared by both forms.
void readCommon(ScheduleM& s, const Json& map) {
    s.enabled = json::optBool(map, "e");
    s.enabledSeasonalAdjust = json::optBool(map, "esa");
    s.seasonalAdjust = json::optInt(map, "sa");
    // Unlike the id, an out-of-range first run or period does not refuse the record. It becomes
    // absent, and getInstances then returns an empty list.
    s.firstEpoch = intWithin(map, "fe", 0, kLatestEpochSeconds);
    s.period = intWithin(map, "per", 0, kLatestEpochSeconds);
    // The mask is not range-checked; the day methods below look at bits 0 to 6 only.
    s.wd = json::optInt(map, "wd");
    s.ends = minuteList(map, "es");
    if (const Json* list = json::optList(map, "ifs")) {
        for (const Json& c : *list) {
            const IfPtr cond = IfBase::fromMap(c);
            // Only sensor conditions are accepted: any other kind yields a null pointer from the
            // cast and refuses the whole record. The object is copied into the list because cond
            // lives for a single pass of the loop.
            const auto* dio = dynamic_cast<const IfDIO*>(cond.get());
            if (!dio) throw AppError(QStringLiteral("ifs: expected sensor conditions"), AppError::Kind::Format);
            s.ifs << *dio;
        }
    }
    // A missing, non-integer or unknown type becomes Undefined rather than absent, so toMap writes
    // 0 for it. The range test must come before the cast, so that no value outside the enumerators
    // gets in.
    s.type = SchedIntervalType::Undefined;
    if (const Json* t = json::find(map, "t"); t && t->is_number_integer()) {
        const auto v = t->get<int64_t>();
        if (v >= 0 && v <= 2) s.type = static_cast<SchedIntervalType>(v);
    }
    // After reading, zones is always set: a missing list gives an empty one, not an absent one.
    QList<ZoneM> zones;
    if (const Json* list = json::optList(map, "zones"))
        for (const Json& z : *list) zones << ZoneM::fromMap(z);
    s.zones = zones;
}
}  // namespace

QString toString(SchedIntervalType t) {
    switch (t) {
    case SchedIntervalType::Undefined: return QStringLiteral("SchedIntervalType.Undefined");
    case SchedIntervalType::Weekly: return QStringLiteral("SchedIntervalType.Weekly");
    case SchedIntervalType::Periodic: return QStringLiteral("SchedIntervalType.Periodic");
    }
    // Reached only by a value that is none of the enumerators, since each of those returns inside
    // the switch.
    return QStringLiteral("SchedIntervalType.Undefined");
}

// ---- ZoneM ----

ZoneM ZoneM::fromMap(const Json& map) {
    json::requireObject(map, "zone");
    ZoneM z;
    z.subNodeId = json::reqInt(map, "sid");
    z.duration = json::reqInt(map, "dur");
    z.delay = json::reqInt(map, "del");
    // Output ids and seconds a step can hold; sums and products of them stay small.
    for (const int64_t v : {z.subNodeId, z.duration, z.delay})
        if (v < 0 || v > kLargestId) throw AppError(QStringLiteral("zone: out of range"), AppError::Kind::Format);
    // The older key is consulted only when "cmd" is not there, so "cmd" wins in a map that has
    // both.
    z.cmd = json::has(map, "cmd") ? json::optInt(map, "cmd") : json::optInt(map, "state");
    return z;
}

Json ZoneM::toMap() const {
    Json m = Json::object();
    m["sid"] = subNodeId;
    m["dur"] = duration;
    m["del"] = delay;
    json::putOpt(m, "cmd", cmd);
    return m;
}

Json ZoneM::toMap_v0() const {
    Json m = Json::object();
    m["sid"] = subNodeId;
    m["dur"] = duration;
    m["del"] = delay;
    // The older form always carries a number here; an absent command is written as 1, on.
    m["state"] = cmd.value_or(1);
    return m;
}

QString ZoneM::toString() const {
    return QStringLiteral("ZoneM(subNodeId: %1, duration: %2, delay: %3)").arg(subNodeId).arg(duration).arg(delay);
}

size_t ZoneM::hash() const {
    // Leaves cmd out just as operator== does. Steps that compare equal must hash equal, so a field
    // added to one has to be added to the other.
    std::hash<int64_t> h;
    return h(subNodeId) ^ h(duration) ^ h(delay);
}

QString ZoneM::getDuration() const {
    // Rounds to hundredths of a minute: 100 seconds is 1.666… minutes, scaled to 166.67, rounded
    // to 167 and shown as 1.67. The shortest format drops trailing zeros, so 90 seconds reads 1.5.
    const double minutes = std::round(static_cast<double>(duration) / 60.0 * 100.0) / 100.0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QCoreApplication::translate("ScheduleM", "%1 min %2")
        .arg(locale.toString(minutes, 'f', QLocale::FloatingPointShortest), onOff(cmd));
}

QString ZoneM::getDurationDelay() const {
    // Passing all the texts in one arg call fills the markers in a single pass, so a percent sign
    // inside one text is not taken for a marker.
    return QCoreApplication::translate("ScheduleM", "After %1, %2 %3")
        .arg(ScheduleM::duration_to_readable(delay), ScheduleM::duration_to_readable(duration), onOff(cmd));
}

// ---- ScheduleM ----

ScheduleM ScheduleM::fromMap(const Json& map) {
    json::requireObject(map, "schedule");
    // One legacy key is enough, whatever its value. The current form's own keys, such as "n", "i"
    // and "ss", do not clash with these; a new key that did would send current maps down the
    // legacy path.
    for (const char* legacy : {"id", "name", "h", "m", "s"})
        if (map.contains(legacy)) return fromMap_v0(map);
    ScheduleM s;
    s.name = json::optText(map, "n");
    s.id = boundedInt(map, "i", 0, kLargestId);
    s.starts = minuteList(map, "ss");
    readCommon(s, map);
    return s;
}

ScheduleM ScheduleM::fromMap_v0(const Json& map) {
    json::requireObject(map, "schedule");
    ScheduleM s;
    // Each field falls back to its current key, since a map may reach this reader because of just
    // one legacy key.
    s.name = json::has(map, "name") ? json::optText(map, "name") : json::optText(map, "n");
    s.id = json::has(map, "id") ? boundedInt(map, "id", 0, kLargestId) : boundedInt(map, "i", 0, kLargestId);
    const Json* h = json::find(map, "h");
    const Json* m = json::find(map, "m");
    int64_t start = 0;
    // Hour and minute must both be integers to make a single start: 7 and 30 give 7 × 60 + 30 =
    // 450. The overflow checks run before the range test, which therefore sees only a true sum. An
    // hour of 25 gives 1500, beyond the day, and so falls through to "ss".
    bool single = h && m && h->is_number_integer() && m->is_number_integer();
    // A start that does not fit is no start time; the list form is read instead.
    if (single && (__builtin_mul_overflow(h->get<int64_t>(), int64_t{60}, &start) ||
                   __builtin_add_overflow(start, m->get<int64_t>(), &start) || start < 0 || start > kMinutesPerDay))
        single = false;
    if (single) s.starts = {start};
    else s.starts = minuteList(map, "ss");
    readCommon(s, map);
    return s;
}

Json ScheduleM::toMap() const {
    Json m = Json::object();
    json::putOpt(m, "n", name);
    json::putOpt(m, "i", id);
    json::putOpt(m, "e", enabled);
    json::putOpt(m, "esa", enabledSeasonalAdjust);
    json::putOpt(m, "sa", seasonalAdjust);
    // Only the timing fields of the current type are written. A schedule switched from Weekly to
    // Periodic thus loses its weekday mask once it is stored and read back.
    if (type == SchedIntervalType::Weekly) json::putOpt(m, "wd", wd);
    if (type == SchedIntervalType::Periodic) {
        json::putOpt(m, "fe", firstEpoch);
        json::putOpt(m, "per", period);
    }
    // Empty lists are left out; minuteList and readCommon turn a missing list back into an empty
    // one.
    if (!starts.isEmpty()) m["ss"] = json::arrayOf(starts);
    if (!ends.isEmpty()) m["es"] = json::arrayOf(ends);
    if (!ifs.isEmpty()) m["ifs"] = json::mapList(ifs);
    m["t"] = type ? Json(static_cast<int>(*type)) : Json(nullptr);
    m["zones"] = zones ? json::mapList(*zones) : Json(nullptr);
    return m;
}

// Carries less than toMap: ends, sensor conditions and starts after the first are left out, and a
// Periodic schedule is written without a start time. It throws when the first start of a Weekly
// schedule lies outside the day.
Json ScheduleM::toMap_v0() const {
    Json m = Json::object();
    json::putOpt(m, "name", name);
    json::putOpt(m, "id", id);
    json::putOpt(m, "e", enabled);
    json::putOpt(m, "esa", enabledSeasonalAdjust);
    json::putOpt(m, "sa", seasonalAdjust);
    if (type == SchedIntervalType::Weekly) {
        json::putOpt(m, "wd", wd);
        // Generation-0 modules hold one start time only, as hour and minute of a day.
        if (!starts.isEmpty()) {
            // The upper bound is exclusive here, although reading accepts 1440: that minute would
            // come out as hour 24.
            if (starts.first() < 0 || starts.first() >= kMinutesPerDay)
                throw AppError(QStringLiteral("Start time outside the day: %1").arg(starts.first()),
                               AppError::Kind::Format);
            // A start of 450 is written as hour 7, minute 30.
            m["h"] = floorDiv(starts.first(), 60);
            m["m"] = floorMod(starts.first(), 60);
            m["s"] = 0;
        }
    }
    if (type == SchedIntervalType::Periodic) {
        json::putOpt(m, "fe", firstEpoch);
        json::putOpt(m, "per", period);
    }
    m["t"] = type ? Json(static_cast<int>(*type)) : Json(nullptr);
    Json list = Json::array();
    // Steps with duration 0, which are never undone, are not written in this form. With no zones
    // at all the result is still an empty array, not null.
    if (zones)
        for (const ZoneM& z : *zones)
            if (z.duration != 0) list.push_back(z.toMap_v0());
    m["zones"] = std::move(list);
    return m;
}

QString ScheduleM::toString() const {
    QStringList z;
    if (zones)
        for (const ZoneM& zone : *zones) z << zone.toString();
    QStringList ss, es;
    for (int64_t v : starts) ss << QString::number(v);
    for (int64_t v : ends) es << QString::number(v);
    // The first arg call fills %1 to %9 at once. Each later call fills the lowest marker left, so
    // the calls must stay in the order of %10 to %13.
    return QStringLiteral(
               "ScheduleM{id: %1, name: %2, firstEpoch: %3, period: %4, enabled: %5, "
               "enabledSeasonalAdjust: %6, seasonalAdjust: %7, wd: %8, starts: [%9], ends: [%10], "
               "ifs: %11, zones: %12, type: %13}")
        .arg(text::of(id), text::of(name), text::of(firstEpoch), text::of(period), text::of(enabled),
             text::of(enabledSeasonalAdjust), text::of(seasonalAdjust), text::of(wd), ss.join(QLatin1String(", ")))
        .arg(es.join(QLatin1String(", ")))
        .arg(ifs.size())
        .arg(zones ? u'[' + z.join(QLatin1String(", ")) + u']' : QStringLiteral("null"))
        .arg(type ? halvo::toString(*type) : QStringLiteral("null"));
}

// An absent change keeps the present value, so this cannot clear a field back to absent. A list
// that is set but empty does replace the old one. Name, id, zones and conditions are carried over
// as they are.
ScheduleM ScheduleM::copyWith(const Changes& c) const {
    ScheduleM s = *this;
    if (c.enabled) s.enabled = c.enabled;
    if (c.ends) s.ends = *c.ends;
    if (c.firstEpoch) s.firstEpoch = c.firstEpoch;
    if (c.period) s.period = c.period;
    if (c.starts) s.starts = *c.starts;
    if (c.type) s.type = c.type;
    if (c.wd) s.wd = c.wd;
    return s;
}

QString ScheduleM::name_for_ui() const {
    // An empty name counts as none and falls back to the id; with neither, the result is an empty
    // string.
    if (name && !name->isEmpty()) return text::forDisplay(*name);
    return id ? text::plusOne(*id) : QString();
}

// Delays count from the start of the run, so steps overlap and the length is the latest end, not a
// sum. Steps of 600 seconds with delays 0 and 300 end at 600 and 900, giving 900; a seasonal
// adjustment of 50 percent makes that 450. The factor scales the delay along with the duration.
int64_t ScheduleM::totalWateringLength() const {
    double longest = 0;
    if (zones)
        for (const ZoneM& z : *zones)
            longest = std::max(longest, static_cast<double>(z.duration) + static_cast<double>(z.delay));
    double f = 1.0;
    // An absent flag means no adjustment, and an absent percentage counts as 100.
    if (enabledSeasonalAdjust == true) f = static_cast<double>(seasonalAdjust.value_or(100)) / 100.0;
    return json::truncToInt(longest * f).value_or(0);
}

QDateTime ScheduleM::get_first_epoch_dateTime() const {
    // The result is in this computer's time zone, and invalid when there is no first run.
    return firstEpoch ? QDateTime::fromSecsSinceEpoch(*firstEpoch) : QDateTime();
}

QList<int64_t> ScheduleM::getInstances(int64_t after, int count) const {
    QList<int64_t> out;
    if (!firstEpoch || !period || *period <= 0) return out;
    int64_t k = 0;
    if (after > *firstEpoch) {
        int64_t s = 0;
        if (__builtin_sub_overflow(after, *firstEpoch, &s)) return out;
        // Rounds up to the first run not before `after`. With a first run at 1000, a period of 300
        // and `after` 1700, 700 / 300 is 2 with a remainder, so k is 3 and the run is at 1900.
        // When `after` is not past the first run, k stays 0.
        k = s / *period + (s % *period != 0 ? 1 : 0);
    }
    for (int n = 0; n < count; ++n, ++k) {
        int64_t t = 0;
        // Overflow ends the list early, so callers may get fewer than count entries.
        if (__builtin_mul_overflow(k, *period, &t) || __builtin_add_overflow(t, *firstEpoch, &t)) break;
        out << t;
    }
    return out;
}

std::array<bool, 7> ScheduleM::customWeekDayIsSelected() const {
    std::array<bool, 7> days{};
    // With no mask all days are false. The array index is the bit number, so index 0 is Saturday.
    for (int bit = 0; bit < 7; ++bit) days[size_t(bit)] = wd && (*wd & (int64_t{1} << bit));
    return days;
}

void ScheduleM::setCustomWeekDayIsSelected(const std::array<bool, 7>& days) {
    // The mask is rebuilt from nothing, dropping bits above 6. No days selected stores 0 rather
    // than absent, which the next-run check treats as incomplete.
    int64_t mask = 0;
    for (int bit = 0; bit < 7; ++bit)
        if (days[size_t(bit)]) mask |= int64_t{1} << bit;
    wd = mask;
}

bool ScheduleM::hasSelectedDays() const {
    for (bool d : customWeekDayIsSelected())
        if (d) return true;
    return false;
}

QString ScheduleM::getSelectedWeekDaysNames() const {
    // The order must match the mask bits: a mask of 5 has bits 0 and 2 set and picks "Sa" and
    // "Mo". The macro only marks the names for translation; the lookup happens in the loop, in the
    // language then in force.
    static const char* const names[] = {QT_TRANSLATE_NOOP("ScheduleM", "Sa"), QT_TRANSLATE_NOOP("ScheduleM", "Su"),
                                        QT_TRANSLATE_NOOP("ScheduleM", "Mo"), QT_TRANSLATE_NOOP("ScheduleM", "Tu"),
                                        QT_TRANSLATE_NOOP("ScheduleM", "We"), QT_TRANSLATE_NOOP("ScheduleM", "Th"),
                                        QT_TRANSLATE_NOOP("ScheduleM", "Fr")};
    QStringList picked;
    const auto days = customWeekDayIsSelected();
    for (int bit = 0; bit < 7; ++bit)
        if (days[size_t(bit)]) picked << QCoreApplication::translate("ScheduleM", names[bit]);
    return picked.isEmpty() ? QCoreApplication::translate("ScheduleM", "Select days") : picked.join(u' ');
}

QString ScheduleM::toHM(int64_t m) {
    // Both parts are padded to two digits; 1440 comes out as "24:00".
    return QStringLiteral("%1:%2").arg(floorDiv(m, 60), 2, 10, QChar(u'0')).arg(floorMod(m, 60), 2, 10, QChar(u'0'));
}

QString ScheduleM::getStartTimes() const {
    if (starts.isEmpty()) return QCoreApplication::translate("ScheduleM", "Select times");
    QStringList parts;
    // Times appear in stored order, unsorted.
    for (int64_t m : starts) parts << toHM(m);
    return parts.join(QLatin1String("  "));
}

QString ScheduleM::duration_to_readable(int64_t d) {
    // Each unit is what remains after the larger ones. 93784 seconds is 26 whole hours, so 1 day
    // and 2 hours, then 1563 − 1560 = 3 minutes and 4 seconds.
    const int64_t days = d / 86400;
    const int64_t hours = d / 3600 - 24 * days;
    const int64_t minutes = d / 60 - 60 * (d / 3600);
    const int64_t seconds = d - 60 * (d / 60);
    QStringList phrases;
    // Skips parts that are zero or negative. The singular text has no marker, so only the plural
    // one gets the number.
    auto add = [&](int64_t n, const char* one, const char* many) {
        if (n > 0)
            phrases << localDigits(n == 1 ? QCoreApplication::translate("ScheduleM", one)
                                          : QCoreApplication::translate("ScheduleM", many).arg(n));
    };
    add(days, QT_TRANSLATE_NOOP("ScheduleM", "1 day"), QT_TRANSLATE_NOOP("ScheduleM", "%1 days"));
    add(hours, QT_TRANSLATE_NOOP("ScheduleM", "1 hour"), QT_TRANSLATE_NOOP("ScheduleM", "%1 hours"));
    add(minutes, QT_TRANSLATE_NOOP("ScheduleM", "1 minute"), QT_TRANSLATE_NOOP("ScheduleM", "%1 minutes"));
    add(seconds, QT_TRANSLATE_NOOP("ScheduleM", "1 second"), QT_TRANSLATE_NOOP("ScheduleM", "%1 seconds"));
    // Zero and negative durations leave no phrase and read as 0 seconds.
    if (phrases.isEmpty()) return localDigits(QCoreApplication::translate("ScheduleM", "%1 seconds").arg(0));
    return phrases.join(u' ' + QCoreApplication::translate("ScheduleM", "and") + u' ');
}

}  // namespace halvo
