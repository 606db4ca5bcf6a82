#pragma once
// One rule of the rule list: a badge, the name, the enable switch and a menu (Run once,
// Edit, Delete), then the rule's first condition and first action with counts of the rest.
// The card sends nothing; the list's actions do.
#include "core/module/ModuleVM.h"
#include "core/rules/IFTTM.h"
#include "ui/kit/ActionCard.h"

#include <functional>

class QLabel;

namespace halvo {

class WSwitch;

class RuleCard final : public ActionCard {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> runOnce;
        std::function<void()> edit;
        std::function<void()> remove;
        std::function<void(bool on)> toggle;
    };
    // objectName: "<page>.card.<mid>:<id>"; its parts are named below it (".title" …).
    RuleCard(const QString& objectName, Actions actions, QWidget* parent = nullptr);

    // enabled: what the switch shows (the stored value, or the one being saved); pending:
    // a switch change is being saved.
    void setData(const IFTTM& rule, const ModuleVM& module, bool enabled, bool pending);
    const IFTTM& rule() const { return m_rule; }
    void flipSwitch() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void redraw() override;

private:
    std::function<void(bool on)> m_toggle;
    IFTTM m_rule;
    std::optional<ModuleVM> m_module;
    bool m_enabled = false;
    bool m_pending = false;
    QWidget* m_avatar;
    QLabel* m_title;
    WSwitch* m_switch;
    QLabel* m_ifLabel;
    QLabel* m_ifText;
    QLabel* m_ifMore;
    QLabel* m_thenLabel;
    QLabel* m_thenText;
    QLabel* m_thenMore;
};

}  // namespace halvo
