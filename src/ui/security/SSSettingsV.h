#pragma once
// "Security settings": the alarm's duration, the hold-back time of repeated notices from one
// sensor and whether the alarm is enabled, started from the configuration as stored. Save
// sends only these three values ("ssc" with "reset": false).
#include "core/module/ConfigM.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QPushButton;

namespace halvo {

class WSwitchField;
class WTextField;

class SSSettingsV final : public ModulePage {
    Q_OBJECT
public:
    SSSettingsV(const ScreenContext& ctx, const ScreenArgs& args, const ConfigM& stored);

    // The settings the form's texts stand for: each number whole after trimming, else
    // missing; a missing duration is 0, a missing time-out 120.
    static SecuritySystemConfig formValues(const QString& ad, const QString& tc, bool ae);
    bool isSaving() const { return m_saving; }
    void _onDone();

protected:
    void moduleChanged(const ModuleVM&) override {}
    void retranslate() override;

private:
    WTextField* m_ad;
    WTextField* m_tc;
    WSwitchField* m_ae;
    QPushButton* m_save;
    QWidget* m_section;
    bool m_saving = false;
};

}  // namespace halvo
