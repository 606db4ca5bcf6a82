#pragma once
// The schedules of one module: a card per schedule (or the empty block), the clock strip
// when the module's clock is not in order, and "New". Saves, switches, runs and deletes go
// through the command facade; the list redraws from the module feed, never by itself. It
// keeps the module's clock reading fresh: a silent state read after the first frame, on
// the minute tick and on the return to the foreground, when the reading is old, at most
// one at a time and 120 s apart unless the user asks ("Check again").
#include "core/module/ListBounds.h"
#include "core/schedule/DeviceClock.h"
#include "core/schedule/ScheduleEditing.h"
#include "net/commands/Outcome.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <vector>

class QPushButton;

namespace halvo {

class LazyCardColumn;
class ScheduleCard;
class ScheduleClockStrip;
class Timer;

class SchedHomeV final : public ModulePage {
    Q_OBJECT
public:
    SchedHomeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    Micros now() const { return m_now; }
    bool isClockRefreshInFlight() const { return m_gate.inFlight(); }
    ScheduleCard* card(int64_t id) const;

    void onAdd();
    void onEdit(const ScheduleM& schedule);
    // A forced read skips only the 120 s spacing.
    void refreshClock(bool force);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    void redraw();
    QWidget* makeCard(int row);
    void tick();
    void refreshClockIfNeeded();
    void onRunOnce(ScheduleM schedule);
    void onDelete(ScheduleM schedule);
    QCoro::Task<> onToggle(int64_t id, bool value);
    void syncClock();
    void showOutcome(const Outcome& outcome, const QString& success);
    bool reachable(const ModuleVM& m) const;

    Micros m_now;
    schedule::ClockRefreshGate m_gate;
    Timer* m_minute;
    ScheduleClockStrip* m_strip;
    LazyCardColumn* m_column;
    QPushButton* m_new;
    std::vector<int64_t> m_order;  // the id of each card
    std::vector<int> m_shown;      // where each card's schedule stands in the module's list
    DeviceClock m_clock;
    bool m_syncing = false;
    bounds::LeftOutNotice m_leftOut;
};

}  // namespace halvo
