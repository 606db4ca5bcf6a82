// Composition root: the application object, logging, the two last-resort error handlers
// and the start-up shell.
#include "app/notify/NotificationRouting.h"
#include "app/startup/EarlyKey.h"
#include "app/startup/EarlyStore.h"
#include "app/startup/ProcessMemory.h"
#include "app/startup/Startup.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "store/KeyValueBoxes.h"
#include "ui/kit/PageStack.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"
#include "ui/shell/FontWarmup.h"
#include "ui/shell/HalvoApplication.h"

#include <QElapsedTimer>
#include <QLabel>
#include <cstdio>

int main(int argc, char** argv) {
    using namespace halvo;
    startup::limitMallocArenas();
    ui::HalvoApplication app(argc, argv);
    // The start-up benchmark's baselines: this same executable showing an empty window, or
    // ("text") one with a single line of text.
    if (qEnvironmentVariableIsSet("HALVO_BENCH_EMPTY_WINDOW")) {
        QWidget window;
        window.resize(1024, 720);
        if (qEnvironmentVariable("HALVO_BENCH_EMPTY_WINDOW") == QLatin1String("text"))
            (new QLabel(QStringLiteral("Starting"), &window))->move(480, 340);
        ui::onFirstFrame(&window, [] {
            std::printf("first-frame\n");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        window.show();
        return QApplication::exec();
    }
    QApplication::setApplicationName(QStringLiteral("HALVO"));
    QApplication::setOrganizationName(QStringLiteral("HALVO"));
    startup::configureLogging();
    ui::installToolkitErrorHook();
    // A notification opened while the app runs reaches the running window; this start ends.
    const std::optional<QString> launchPayload = notificationPayloadArgument(QCoreApplication::arguments());
    if (launchPayload &&
        NotificationLaunchChannel::forward(NotificationLaunchChannel::defaultServerName(), *launchPayload))
        return 0;
    auto launchChannel = std::make_shared<NotificationLaunchChannel>();
    if (!launchChannel->listen()) LogA::w(QStringLiteral("Notifications cannot reach this window"));
    ServiceRegistry::put<NotificationLaunchChannel>(launchChannel, true);
    if (launchPayload) ServiceRegistry::putValue(QStringLiteral("notificationPayload"), *launchPayload, true);
    // Past the hand-over to a running window: the fonts are looked up, the secret store's key
    // is read from the keyring, the database opens and its cached module list is built, while
    // the window is made.
    ui::warmFontsInBackground();
    std::shared_ptr<startup::EarlyKey> keys = startup::EarlyKey::start();
    std::shared_ptr<startup::EarlyStore> early = startup::EarlyStore::start();

    int rc = 0;
    {
        const auto buildRoot = [] { return ui::createAppRoot(); };
        const auto routine = [early = std::move(early), keys = std::move(keys)](startup::StageSetter setStage) {
            return startup::runStartupSteps(startup::startupSteps({}, early, keys), std::move(setStage));
        };
        ui::AppBootstrap shell(routine, buildRoot, [](std::exception_ptr error) {
            LogA::e(QStringLiteral("Application startup failed"), errorText(error));
        });
        shell.setWindowTitle(QStringLiteral("HALVO"));
        shell.resize(1024, 720);
        // The start-up benchmark asks for the first frame and for the frame that completes
        // the progress view, and ends the process there.
        if (qEnvironmentVariableIsSet("HALVO_EXIT_AFTER_FIRST_FRAME")) {
            ui::onFirstFrame(&shell, [] {
                std::printf("first-frame\n");
                std::fflush(stdout);
            });
            QObject::connect(&shell, &ui::AppBootstrap::progressShown, [] {
                std::printf("progress-shown\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        // Once the first screen has been painted, the heap may shrink again.
        QObject::connect(&shell, &ui::AppBootstrap::redrawn, &shell, [&shell, trimmed = false]() mutable {
            if (trimmed || (!shell.isReady() && !shell.hasError())) return;
            trimmed = true;
            ui::onFirstFrame(&shell, [] { startup::releaseFreeHeap(); });
        });
        WindowHost::setHost(&shell);
        shell.show();
        rc = QApplication::exec();
        KeyValueBoxes::flushAll();
    }
    // The window and its pages are gone; the services go now, while the application object
    // still exists: a cloud socket left to static teardown would outlive it.
    ServiceRegistry::reset();
    return rc;
}
