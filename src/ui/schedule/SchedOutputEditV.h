#pragma once
// One output step of a schedule: how long its command stays applied, how long after the
// run starts it is applied, and whether it switches the output on or off, with a preview
// in plain words. Works on a copy; "Save" hands the copy back, back hands back nothing.
// Nothing is sent from here.
#include "core/schedule/ScheduleM.h"
#include "ui/nav/Screen.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class GlyphWidget;
class SchedulePill;
class ScheduleRowCard;

class SchedOutputEditV final : public PageBase {
    Q_OBJECT
public:
    // args.value: the ZoneM; args.text: the title (the output's name).
    SchedOutputEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    const ZoneM& zone() const { return m_zone; }
    bool isAdvancedExpanded() const { return m_advanced; }
    // The numbered preview lines as shown.
    QStringList previewLines() const;
    // A duration as this page writes it: words in right-to-left languages, else hh:mm:ss.
    QString formatDuration(int64_t seconds) const;

    void save();
    void setCommand(int64_t cmd);
    void setDuration(int64_t seconds);
    void setDelay(int64_t seconds);
    void toggleAdvanced();

protected:
    void retranslate() override;

private:
    void redraw();
    void pickDuration(bool delay);
    bool isOn() const { return !m_zone.cmd || *m_zone.cmd == 1; }

    ScreenContext m_ctx;
    QString m_title;
    ZoneM m_zone;
    bool m_advanced;
    QPushButton* m_save;
    QLabel* m_previewTitle;
    GlyphWidget* m_previewIcon;
    QVBoxLayout* m_preview;
    QLabel* m_timing;
    ScheduleRowCard* m_duration;
    ScheduleRowCard* m_delay;
    QWidget* m_zeroBox;
    QLabel* m_zeroWarning;
    ScheduleRowCard* m_advancedHeader;
    GlyphWidget* m_advancedArrow;
    QWidget* m_advancedBody;
    QLabel* m_actionCaption;
    SchedulePill* m_on;
    SchedulePill* m_off;
};

}  // namespace halvo
