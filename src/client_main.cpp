// The client module's side of the composition root (the executable's main() shows the first
// frame and loads this): the application's name, logging, the notification hand-over, the
// work started beside the window and the start-up shell.
#include "app/notify/NotificationRouting.h"
#include "app/startup/EarlyKey.h"
#include "app/startup/EarlyStore.h"
#include "app/startup/ProcessMemory.h"
#include "app/startup/Startup.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/StartTimeline.h"
#include "core/util/Uncaught.h"
#include "net/vm/ModuleListModel.h"
#include "platform/KeyringHandover.h"
#include "platform/KeyringKeyProvider.h"
#include "store/KeyValueBoxes.h"
#include "store/SecureStore.h"
#include "ui/home/HomeView.h"
#include "ui/home/ModuleSectionV.h"
#include "ui/kit/PageStack.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"
#include "ui/shell/ClientModule.h"
#include "ui/shell/FirstFrame.h"
#include "ui/shell/FontWarmup.h"
#include "ui/shell/HalvoApplication.h"

#include <QLayout>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>

using namespace halvo;

namespace {
// The shell lives from the start until the event loop has ended.
std::unique_ptr<ui::AppBootstrap>& shellSlot() {
    static std::unique_ptr<ui::AppBootstrap> shell;
    return shell;
}

// The home screen is on screen with the whole cached list and the block of its first module.
bool homeShowing(const QWidget* window) {
    const auto* list = ServiceRegistry::find<ModuleListModel>();
    if (!list || !list->isLoaded()) return false;
    const auto* home = window->findChild<HomeView*>();
    if (!home || !home->isVisible()) return false;
    if (home->shownMids().isEmpty()) return true;
    const ModuleSectionV* first = home->block(home->shownMids().front());
    return first && first->isBuilt() && first->isVisible();
}

bool start(QWidget* window, keyring::TakeFn earlyKey) {
    startMark("client-start");
    QApplication::setApplicationName(QStringLiteral("HALVO"));
    QApplication::setOrganizationName(QStringLiteral("HALVO"));
    startup::configureLogging();
    ui::installToolkitErrorHook();
    // A notification opened while the app runs reaches the running window; this start ends.
    const std::optional<QString> launchPayload = notificationPayloadArgument(QCoreApplication::arguments());
    if (launchPayload &&
        NotificationLaunchChannel::forward(NotificationLaunchChannel::defaultServerName(), *launchPayload))
        return false;
    // Past the hand-over to a running window: the database opens and its cached module list is
    // built, the secret store's key is read from the keyring (the read the executable began is
    // taken first) and the fonts are looked up, while the shell is made. The database goes
    // first: its open is the longest of the start's waits.
    std::shared_ptr<startup::EarlyStore> early = startup::EarlyStore::start();
    SecureStore::prepareCipherInBackground();
    startup::EarlyKey::Factory keyring;
    if (earlyKey) {
        keyring = [earlyKey]() -> std::shared_ptr<ISecretKeyProvider> {
            return std::make_shared<HandedOverKeyProvider>(earlyKey, std::make_shared<KeyringKeyProvider>());
        };
    }
    std::shared_ptr<startup::EarlyKey> keys = startup::EarlyKey::start(std::move(keyring));
    auto launchChannel = std::make_shared<NotificationLaunchChannel>();
    if (!launchChannel->listen()) LogA::w(QStringLiteral("Notifications cannot reach this window"));
    ServiceRegistry::put<NotificationLaunchChannel>(launchChannel, true);
    if (launchPayload) ServiceRegistry::putValue(QStringLiteral("notificationPayload"), *launchPayload, true);
    ui::warmFontsInBackground();

    const auto buildRoot = [] { return ui::createAppRoot(); };
    const auto routine = [early = std::move(early), keys = std::move(keys)](startup::StageSetter setStage) {
        return startup::runStartupSteps(startup::startupSteps({}, early, keys), std::move(setStage));
    };
    // Made inside the window, so that it counts its frames as the window's.
    auto shell = std::make_unique<ui::AppBootstrap>(
        routine, buildRoot,
        [](std::exception_ptr error) { LogA::e(QStringLiteral("Application startup failed"), errorText(error)); },
        window);
    ui::AppBootstrap* s = shell.get();
    // The start-up benchmark ends the process at the frame that completes the progress view.
    if (qEnvironmentVariableIsSet("HALVO_EXIT_AFTER_FIRST_FRAME")) {
        QObject::connect(s, &ui::AppBootstrap::progressShown, s, [] {
            std::printf("progress-shown\n");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }
    // For the cold-start benchmark: a line at the first frame that shows the signed-in home.
    if (qEnvironmentVariableIsSet("HALVO_PRINT_HOME_FRAME")) {
        ui::onFirstFrameShowing(
            window, [window] { return homeShowing(window); },
            [] {
                startMark("home-shown");
                std::printf("home-shown\n");
                std::fflush(stdout);
            });
    }
    // Once the first screen has been painted, the heap may shrink again.
    QObject::connect(s, &ui::AppBootstrap::redrawn, s, [s, trimmed = false]() mutable {
        if (trimmed || (!s->isReady() && !s->hasError())) return;
        trimmed = true;
        ui::onFirstFrame(s, [] { startup::releaseFreeHeap(); });
    });
    // The shell takes the window's place of whatever showed the first frame there.
    QLayout* layout = window->layout();
    if (!layout) layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    layout->addWidget(s);
    WindowHost::setHost(s);
    s->show();
    shellSlot() = std::move(shell);
    return true;
}

void finish() {
    KeyValueBoxes::flushAll();
    WindowHost::setHost(nullptr);
    shellSlot().reset();
    // The window and its pages are gone; the services go now, while the application object
    // still exists: a cloud socket left to static teardown would outlive it.
    ServiceRegistry::reset();
}
}  // namespace

extern "C" {
Q_DECL_EXPORT bool halvo_client_start(QWidget* window, keyring::TakeFn earlyKey) { return start(window, earlyKey); }
Q_DECL_EXPORT void halvo_client_finish() { finish(); }
Q_DECL_EXPORT void halvo_client_uncaught(std::exception_ptr error) { uncaughtErrorHandler(std::move(error)); }
}

// The entry points keep the types the executable calls them through.
static_assert(std::is_same_v<decltype(&halvo_client_start), client::StartFn>);
static_assert(std::is_same_v<decltype(&halvo_client_finish), client::FinishFn>);
static_assert(std::is_same_v<decltype(&halvo_client_uncaught), client::UncaughtFn>);
