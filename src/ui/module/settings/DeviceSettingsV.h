#pragma once
// "Module settings": the module's name. Save renames the module on the module itself and
// keeps the page open with the failure when the module does not take it.
#include "core/module/ConfigM.h"
#include "ui/nav/Screen.h"
#include "ui/page/EditorPage.h"

class QLabel;

namespace halvo {

class WTextField;

class DeviceSettingsV final : public EditorPage<QString> {
    Q_OBJECT
public:
    // The stored configuration the name starts from.
    DeviceSettingsV(const ScreenContext& ctx, const ScreenArgs& args, const ConfigM& config);
    WTextField* nameField() const { return m_name; }

protected:
    void retranslate() override;

private:
    WTextField* m_name;
    QLabel* m_help;
};

}  // namespace halvo
