#pragma once
// One automatic control in the list: its name and switch, what it watches and its band,
// the rule, the stable time and the current reading, and Edit / Delete. Enter edits,
// Delete asks to delete.
#include "core/module/ModuleVM.h"
#include "core/rules/AutomaticControlM.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace halvo {

class ScheduleCardButton;
class WSwitch;

class ACCard final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> toggle;
        std::function<void()> edit;
        std::function<void()> remove;
    };
    ACCard(const QString& objectName, Actions actions, QWidget* parent = nullptr);

    // shownOn: the switch's position (the asked one while a change is being saved).
    void setData(const AutomaticControlM& control, const ModuleVM& module, bool shownOn, bool pending);
    void retranslate();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    QLabel* label(const QString& key, int style, bool end);

    Actions m_actions;
    AutomaticControlM m_control;
    ModuleVM m_module;
    bool m_shownOn = false;
    bool m_pending = false;
    QLabel* m_name;
    QLabel* m_state;
    WSwitch* m_switch;
    QLabel* m_type;
    QLabel* m_lower;
    QLabel* m_upper;
    QLabel* m_rule;
    QLabel* m_stable;
    QLabel* m_current;
    ScheduleCardButton* m_edit;
    ScheduleCardButton* m_delete;
};

}  // namespace halvo
