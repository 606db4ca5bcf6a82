#pragma once
// One automatic control, edited on a copy: name, watched value, output, the two ends of the
// band, which side of the band turns the output on, and the stable time. Save checks the
// copy (every problem listed at the top, in order) and sends it; a passing reply closes
// this page only, a failure keeps it with the user's changes. Two quick Saves send one
// request.
#include "core/module/ModuleVM.h"
#include "core/rules/AutomaticControlM.h"
#include "ui/page/EditorPage.h"

class QLabel;
class QScrollArea;

namespace halvo {

class RuleTapCard;
struct ScreenArgs;

class ACEditV final : public EditorPage<AutomaticControlM> {
    Q_OBJECT
public:
    // args.mid: the module; args.value: the AutomaticControlM to edit.
    ACEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    static ACEditV* create(const ScreenContext& ctx, const ScreenArgs& args);

    bool isDirty() const override;
    QString title() const;

    // What the dialogs hand back (none: closed without a value).
    void applyName(const QString& name);
    // A typed threshold; text that is not a number changes nothing.
    void applyLower(const QString& typed);
    void applyUpper(const QString& typed);
    void applySensor(int64_t sensorId, int64_t valueIndex);
    void applyOutput(int64_t id);
    void applyStableTime(int64_t seconds);
    void chooseOnBelow(bool onBelow);

    void editName();
    void editSensor();
    void editOutput();
    void editLower();
    void editUpper();
    void editStableTime();

protected:
    void retranslate() override;
    QCoro::Task<Outcome> runSave() override;

private:
    struct Row {
        RuleTapCard* card;
        QLabel* title;
        QLabel* detail;
        QLabel* value;
    };
    Row addRow(QWidget* into, const QString& key, bool tappable);
    QLabel* addCaption(QWidget* into);
    void editThreshold(bool lower);
    void changedCopy();
    void refresh();

    ModuleVM m_module;
    bool m_isNew = false;
    QScrollArea* m_scroll;
    Row m_name;
    Row m_type;
    Row m_sensor;
    Row m_output;
    QLabel* m_thresholdsCaption;
    Row m_lower;
    Row m_upper;
    QLabel* m_ruleCaption;
    RuleTapCard* m_onBelow;
    RuleTapCard* m_onAbove;
    QLabel* m_onBelowText;
    QLabel* m_onAboveText;
    QLabel* m_filteringCaption;
    Row m_stable;
};

}  // namespace halvo
