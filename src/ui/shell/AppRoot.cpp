#include "ui/shell/AppRoot.h"

#include "app/theme/ThemeController.h"
#include "ui/kit/LanguageInitV.h"
#include "ui/kit/Navigator.h"
#include "ui/shell/HalvoApplication.h"
#include "ui/shell/StartupViews.h"
#include "ui/theme/ThemeManager.h"

namespace halvo::ui {

QWidget* createAppRoot() {
    ThemeController* controller = ThemeController::to();
    ThemeManager::instance().attach(controller);
    QWidget* page = createReadyPlaceholder();
    page->setObjectName(QStringLiteral("appRoot"));
    if (controller && !controller->locale()) {
        // The screen covers the whole window, which has its final size only once painted.
        onFirstFrame(page, [] {
            if (QWidget* window = Navigator::host()) LanguageInitV::openOver(window);
        });
    }
    return page;
}

}  // namespace halvo::ui
