#pragma once
// The settings of one input of a current-generation module: name, input type, the output
// it switches, icon. The page edits a copy; Save sends it and, once the module accepted it,
// closes this page only. The link to an output is sent only when the user picked one or
// the input already had one.
#include "core/module/DinM1.h"
#include "core/module/ModuleDOut.h"
#include "ui/page/EditorPage.h"

class QLabel;

namespace halvo {

class IconRow;
class WDropDown;
class WTextField;

class ModuleDinsEV final : public EditorPage<DinM1> {
    Q_OBJECT
public:
    // outputs: every output of the module, hidden ones too.
    ModuleDinsEV(const ScreenContext& ctx, DinM1 record, QList<ModuleDOut> outputs, SaveCommand command,
                 QWidget* parent = nullptr);

    bool isValid() const override;
    void reportInvalid() override;

protected:
    void retranslate() override;
    // Says "Saved", then closes this page.
    void saved() override;

private:
    void pickIcon();

    QList<ModuleDOut> m_outputs;
    WTextField* m_name;
    WDropDown* m_type;
    WDropDown* m_output = nullptr;
    QWidget* m_noOutputs = nullptr;
    QLabel* m_noOutputsTitle = nullptr;
    QLabel* m_noOutputsText = nullptr;
    IconRow* m_icon;
};

}  // namespace halvo
