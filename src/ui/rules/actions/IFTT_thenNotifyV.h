#pragma once
// "Then Message": one push-notification action of a rule: a fixed message, or the text the
// module composes from the trigger. Save checks the message and closes the page with the
// edited action (rules::RuleActionResult); back closes it with none.
#include "core/rules/ThenBase.h"
#include "ui/rules/actions/ActionParts.h"

namespace halvo {

struct ScreenArgs;

class IFTT_thenNotifyV final : public ActionEditorPage {
    Q_OBJECT
public:
    // args.value: rules::RuleActionArgs with a ThenNotify (none: a fresh one).
    IFTT_thenNotifyV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    static IFTT_thenNotifyV* create(const ScreenContext& ctx, const ScreenArgs& args);

    void save() override;

protected:
    void retranslate() override;

private:
    void refresh();

    ThenNotify m_action;
    QLabel* m_willPush;
    MessagePreview* m_preview;
};

}  // namespace halvo
