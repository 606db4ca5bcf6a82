#pragma once
// The settings of one output of a current-generation module: name, startup state,
// inverted, icon. The page edits a copy; Save sends it and, once the module accepted it,
// closes this page only.
#include "core/module/DoutM1.h"
#include "ui/page/EditorPage.h"

namespace halvo {

class IconRow;
class WDropDown;
class WSwitchField;
class WTextField;

class ModuleDoutsEV final : public EditorPage<DoutM1> {
    Q_OBJECT
public:
    // record: the output as its card read it; the fields start from it, the startup state
    // and the switch at their shown values.
    ModuleDoutsEV(const ScreenContext& ctx, DoutM1 record, SaveCommand command, QWidget* parent = nullptr);

protected:
    void retranslate() override;
    // Says "Saved", then closes this page.
    void saved() override;

private:
    void pickIcon();

    WTextField* m_name;
    WDropDown* m_startup;
    WSwitchField* m_inverted;
    IconRow* m_icon;
};

}  // namespace halvo
