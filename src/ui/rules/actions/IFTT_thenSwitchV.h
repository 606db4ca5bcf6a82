#pragma once
// "Set Output": one output-switching action of a rule: the output, off, on or toggle, how
// long the command lasts and how long the module waits first, with a preview of what the
// action does. Save closes the page with the edited action (rules::RuleActionResult);
// back closes it with none and the rule keeps its action as it was.
#include "core/module/ModuleVM.h"
#include "core/rules/ThenBase.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

class QPushButton;
class QScrollArea;

namespace halvo {

struct ScreenArgs;

class IFTT_thenSwitchV final : public PageBase {
    Q_OBJECT
public:
    // args.mid: the module; args.value: rules::RuleActionArgs with a ThenSwitch (none: a fresh one).
    IFTT_thenSwitchV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    static IFTT_thenSwitchV* create(const ScreenContext& ctx, const ScreenArgs& args);

    void chooseOutput(int64_t id);
    void chooseState(int64_t state);
    void save();
    // The preview's main line and detail line.
    QString previewLine() const;
    QString detailLine() const;

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed();
    void redraw();
    QString outputName(const ModuleDOut& o) const;
    QString chosenName() const;

    ScreenContext m_ctx;
    ModuleVM m_module;
    ThenSwitch m_action;
    std::optional<int64_t> m_outputId;
    std::optional<int64_t> m_state;
    QString m_duration;
    QString m_delay;
    bool m_redrawPending = false;
    QPushButton* m_save;
    QScrollArea* m_scroll;
};

}  // namespace halvo
