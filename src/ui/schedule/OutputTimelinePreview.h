#pragma once
// The "Timing" card under a schedule's output steps: one lane per step on one time axis
// (the timeline layout), each with the output's name on its bar, the wait before it and its
// start and end as clock times of the run (or offsets when the start is unknown). A tap on
// a lane asks to edit that step.
#include "core/module/ModuleVM.h"
#include "core/schedule/ScheduleM.h"

#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace halvo {

class OutputTimelinePreview final : public QWidget {
    Q_OBJECT
public:
    using Formatter = std::function<QString(int64_t seconds)>;
    OutputTimelinePreview(const QString& objectName, QWidget* parent = nullptr);

    void setData(const QList<ZoneM>& zones, const ModuleVM& module, std::optional<int64_t> startSecondOfDay,
                 Formatter format);
    // The total run length shown in the header ("∞" with an open step).
    QString totalText() const;
    // The lane's labels as drawn: "start - end", or start and end apart on wide lanes.
    QStringList laneLabels(int index) const;
    QScrollArea* scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void laneTapped(int index);

protected:
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void relayout();

    QList<ZoneM> m_zones;
    ModuleVM m_module;
    std::optional<int64_t> m_start;
    Formatter m_format;
    QLabel* m_title;
    QLabel* m_total;
    QScrollArea* m_scroll;
    QWidget* m_lanes;
};

// The output's name for a step: its name, else "Output " and id + 1.
QString scheduleOutputName(const ModuleVM& module, int64_t outputId);

}  // namespace halvo
