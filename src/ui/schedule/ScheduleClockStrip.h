#pragma once
// The banner above the schedule list and editor when the module's clock is not in order:
// never set, too old, not reported, off by a minute or more, or in another zone. It says
// what that means for schedules and offers the one action that helps. Hidden when the
// clock is measured, healthy and in this computer's zone.
#include "core/schedule/DeviceClock.h"
#include "ui/schedule/ScheduleTexts.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace halvo {

class GlyphWidget;
class ModuleVM;

class ScheduleClockStrip final : public QWidget {
    Q_OBJECT
public:
    // objectName: "<page>.clockStrip"; parts ".title", ".body", ".sync", ".checkAgain".
    explicit ScheduleClockStrip(const QString& objectName, QWidget* parent = nullptr);

    // Shows or hides itself; hasCheckAgain: the host offers a forced state read.
    void setClock(const DeviceClock& clock, bool canSyncLocally, bool hasCheckAgain);
    std::optional<ClockStripContent> content() const { return m_content; }

    static DeviceClock scheduleClockForModule(const ModuleVM& module, Micros phoneNow);

Q_SIGNALS:
    void syncClicked();
    void checkAgainClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void redraw();

    DeviceClock m_clock;
    bool m_canSync = false;
    bool m_hasCheckAgain = false;
    std::optional<ClockStripContent> m_content;
    GlyphWidget* m_icon;
    QLabel* m_title;
    QLabel* m_body;
    QPushButton* m_sync;
    QPushButton* m_check;
};

}  // namespace halvo
