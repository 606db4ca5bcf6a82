#pragma once
// "MQTT Settings": the module's MQTT client (switch, server, user, password) on a copy of
// the local configuration read by the settings hub. Save sends the four values alone and
// waits for the module; a passing save closes the editor. English only, left to right.
#include "core/module/LConfigM.h"
#include "ui/nav/Screen.h"
#include "ui/page/EditorPage.h"

namespace halvo {

class WSwitchField;
class WTextField;

class MQTTEV final : public EditorPage<LConfigM> {
    Q_OBJECT
public:
    MQTTEV(const ScreenContext& ctx, const ScreenArgs& args, const LConfigM& config);
    WSwitchField* enabledField() const { return m_enabled; }
    WTextField* serverField() const { return m_server; }
    WTextField* userField() const { return m_user; }
    WTextField* passwordField() const { return m_password; }

protected:
    void saved() override;
    void retranslate() override;

private:
    WSwitchField* m_enabled;
    WTextField* m_server;
    WTextField* m_user;
    WTextField* m_password;
};

}  // namespace halvo
