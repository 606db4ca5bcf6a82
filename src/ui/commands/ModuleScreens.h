#pragma once
// The screens the command layer opens for a module, and the page-stack steps its notices
// need: open a page and wait until it has closed, close the page on top.
//
// The module screen and the settings form are plain pages for now: the module's name and
// id, its outputs and inputs, and on legacy modules a settings action.
#include "core/module/ConfigM.h"
#include "core/module/ModuleVM.h"

#include <QObject>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo {

class PageStack;

// The page stack of the window dialogs open over, or nullptr.
PageStack* appPageStack();

// Pushes the page onto the application's stack and completes once it has closed; without a
// stack the page is deleted and the task completes at once.
QCoro::Task<> pushAndWaitClosed(QWidget* page);

// Closes the page on top of the application's stack (never the first page).
void closeTopPage();

// "moduleDetailsPage"; with a settings action the app bar carries "moduleSettingsAction".
QWidget* createModuleScreen(const ModuleVM& module, std::function<void()> settingsAction);
// "moduleSettingsPage", titled "Module settings".
QWidget* createModuleSettingsScreen(const ModuleVM& module, const std::optional<ConfigM>& config);

namespace detail {
// Emits closed() once the watched page is gone.
class PageClosedWatch final : public QObject {
    Q_OBJECT
public:
    explicit PageClosedWatch(QWidget* page);
Q_SIGNALS:
    void closed();
};
}  // namespace detail

}  // namespace halvo
