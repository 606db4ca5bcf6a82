#pragma once
// "Send SMS": one SMS action of a rule: the number the module texts, and a fixed message
// that must fit one SMS or the text the module composes from the trigger. The counter
// measures the message as typed; Save measures it trimmed. Save closes the page with the
// edited action (rules::RuleActionResult); back closes it with none.
#include "core/rules/ThenBase.h"
#include "ui/rules/actions/ActionParts.h"

namespace halvo {

struct ScreenArgs;

class IFTT_thenSmsV final : public ActionEditorPage {
    Q_OBJECT
public:
    // args.value: rules::RuleActionArgs with a ThenSms (none: a fresh one).
    IFTT_thenSmsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    static IFTT_thenSmsV* create(const ScreenContext& ctx, const ScreenArgs& args);

    void save() override;

protected:
    void retranslate() override;

private:
    void refresh();

    ThenSms m_action;
    QLabel* m_willSms;
    QLabel* m_phoneShown;
    MessagePreview* m_preview;
    QLabel* m_phoneCaption;
    ActionEntry* m_phone;
    QLabel* m_counter;
};

}  // namespace halvo
