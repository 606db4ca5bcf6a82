#pragma once
// The editor of one schedule. It works on a copy of the record and saves it itself through
// the command facade: after a passing reply it closes with the saved record; a failure keeps
// the page and the user's changes. Back leaves without a result, and the list keeps the
// stored schedule. It keeps the module's clock fresh like the list does, and redraws the
// moment the last clock reading turns stale.
#include "core/schedule/ScheduleEditing.h"
#include "ui/page/EditorPage.h"

class QLineEdit;
class QScrollArea;

namespace halvo {

class ScheduleClockStrip;
class Timer;
class WCardList;

class SchedEditV final : public EditorPage<ScheduleM> {
    Q_OBJECT
public:
    // args.mid: the module; args.value: the ScheduleM to edit (a new one for "New").
    SchedEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    // The editor of the schedule in args, or of a new one (the module's next free id) when
    // args hold none; null when the module is not listed.
    static SchedEditV* create(const ScreenContext& ctx, const ScreenArgs& args);

    using EditorPage<ScheduleM>::copy;
    schedule::PeriodDisplay periodDisplay() const { return m_period; }
    std::array<int64_t, 3> countdown() const { return m_countdown; }
    Micros referenceTime() const { return m_reference; }
    bool isClockExpiryArmed() const;

    // The operations the sections call (public for keyboard and tests).
    void changeType(SchedIntervalType t);
    void setWeekday(int bit, bool on);
    void addStartTime();
    void editStartTime(int index);
    void removeStartTime(int index);
    void setPeriodValue(int64_t value);
    void setPeriodUnit(schedule::PeriodDisplayUnit unit);
    void pickFirstRun();
    void upsertRange(std::optional<int> index);
    void removeRange(int index);
    void addZone();
    void editZone(int index);
    void deleteZone(int index);
    void moveZone(int from, int to);
    void editSeasonalAdjust();
    void addCondition();
    void removeCondition(int index);
    void editName();
    void refreshClock();

    // A duration as the editor writes it: words in right-to-left languages, else hh:mm:ss.
    QString formatDuration(int64_t seconds) const;

protected:
    bool isDirty() const override;
    QCoro::Task<Outcome> runSave() override;
    void retranslate() override;

private:
    const ModuleVM* module() const;
    void changed();
    void redraw();
    void scheduleRedraw();
    void refreshPeriodDisplay();
    void armClockExpiry();
    void renewReference();
    void syncClock();
    QWidget* buildBody();
    QCoro::Task<std::optional<int>> pickTime(int minutes, QString help, bool endOfDay);

    QString m_mid;
    bool m_isNew = false;
    schedule::PeriodDisplay m_period;
    std::array<int64_t, 3> m_countdown{0, 0, 0};
    Micros m_reference;
    Timer* m_expiry = nullptr;
    bool m_refreshing = false;
    bool m_syncing = false;
    bool m_redrawPending = false;
    QScrollArea* m_scroll;
    ScheduleClockStrip* m_strip;
    QWidget* m_body = nullptr;
};

}  // namespace halvo
