#pragma once
// A module's alert rules: for each event type it can report, which channels alert the user
// (push, cloud SMS and call kept by the backend; SMS and calls from the module's own SIM).
// Shows the credit, a banner per source that cannot be read, a card per event type; a card
// opens the rule editor of its event type. It keeps the module's view model it was opened
// with.
#include "core/module/ModuleVM.h"
#include "net/notify/AlertRulesController.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

class QScrollArea;

namespace halvo {

class NotificationSettingsV2 final : public PageBase {
    Q_OBJECT
public:
    NotificationSettingsV2(const ScreenContext& ctx, ModuleVM module, IAlertBackend& backend,
                           QWidget* parent = nullptr);

    AlertRulesController& controller() const { return *m_ctl; }
    // Opens the rule editor of an event type (what a tap on its card does).
    void openEditor(const QString& code);

protected:
    void retranslate() override;

private:
    void rebuild();
    QWidget* creditRow(int64_t credit);

    ScreenContext m_ctx;
    AlertRulesController* m_ctl;
    QScrollArea* m_scroll;
};

}  // namespace halvo
