#pragma once
// One schedule of the list: name and kind, the next run on the module's clock with a
// countdown and (when the clocks differ) the device time, a summary, chips, the enable
// switch and a menu (Run once, Edit, Delete). The card sends nothing; the list's actions do.
// Also ScheduleCardButton, the small labelled icon button of the automatic control list.
#include "core/schedule/DeviceClock.h"
#include "core/schedule/ScheduleM.h"
#include "ui/kit/ActionCard.h"
#include "ui/kit/Buttons.h"

#include <functional>
#include <qcoro/qcorotask.h>

class QLabel;

namespace halvo {

class GlyphWidget;
class WSwitch;

class ScheduleCard final : public ActionCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> runOnce;
        std::function<void()> edit;
        std::function<void()> remove;
        // Awaited; the switch is busy until it ends (a failure is only logged).
        std::function<QCoro::Task<>(bool enabled)> toggle;
    };
    // objectName: "<page>.card.<mid>:<id>"; its parts are named below it (".title" …).
    ScheduleCard(const QString& objectName, Actions actions, QWidget* parent = nullptr);

    void setData(const ScheduleM& schedule, const DeviceClock& clock, Micros now);
    const ScheduleM& schedule() const { return m_schedule; }
    bool isBusy() const { return m_busy; }
    void flipSwitch() override;

protected:
    bool isCardBusy() const override { return m_busy; }
    void redraw() override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void setBusy(bool busy);
    void fitCountdown();

    std::function<QCoro::Task<>(bool enabled)> m_toggle;
    ScheduleM m_schedule;
    DeviceClock m_clock;
    Micros m_now{};
    bool m_busy = false;
    QLabel* m_title;
    QLabel* m_type;
    GlyphWidget* m_runIcon;
    QLabel* m_nextRun;
    QLabel* m_countdown;
    QLabel* m_hint;
    GlyphWidget* m_summaryIcon;
    QLabel* m_summary;
    QWidget* m_chips;
    WSwitch* m_switch;
    QWidget* m_spinner;
};

class ScheduleCardButton final : public PaintedButton {
    Q_OBJECT
public:
    ScheduleCardButton(Glyph icon, const QString& label, const QString& objectName, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_icon;
    QString m_label;
};

}  // namespace halvo
