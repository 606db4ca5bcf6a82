#pragma once
// "Make a call": one phone-call action of a rule: the number the module calls, and whether
// it keeps the line open ("dur" 0) or rings 1 to 3600 seconds as a missed-call alert.
// Save closes the page with the edited action (rules::RuleActionResult); back closes it
// with none.
#include "core/rules/ThenBase.h"
#include "ui/rules/actions/ActionParts.h"

namespace halvo {

struct ScreenArgs;

class IFTT_thenCallV final : public ActionEditorPage {
    Q_OBJECT
public:
    enum class CallMode { keepConnected, missedCall };

    // args.value: rules::RuleActionArgs with a ThenCall (none: a fresh one).
    IFTT_thenCallV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    static IFTT_thenCallV* create(const ScreenContext& ctx, const ScreenArgs& args);

    void chooseMode(CallMode mode);
    CallMode mode() const { return m_mode; }
    void save() override;

protected:
    void retranslate() override;

private:
    struct ModeCard {
        RuleTapCard* card;
        GlyphWidget* mark;
        QLabel* title;
        QLabel* description;
    };
    ModeCard addModeCard(const QString& key, Glyph glyph, CallMode mode);
    void refresh();

    ThenCall m_action;
    CallMode m_mode;
    QLabel* m_willCall;
    QLabel* m_phoneShown;
    QLabel* m_modeLine;
    QLabel* m_phoneCaption;
    ActionEntry* m_phone;
    QLabel* m_modeCaption;
    ModeCard m_keep;
    ModeCard m_missed;
    RuleTapCard* m_ringRow;
    QLabel* m_ringTitle;
    ActionEntry* m_ring;
    QLabel* m_ringUnit;
};

}  // namespace halvo
