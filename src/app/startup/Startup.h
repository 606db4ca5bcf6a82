#pragma once
// Start-up: the named stages that register every service before the first real page, each
// step bounded by its own time-out, and the two texts the start-up shell shows.
#include "app/startup/SupportCode.h"
#include "core/time/Clock.h"

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvo::startup {

class EarlyStore;
class EarlyKey;

using StageSetter = std::function<void(const QString&)>;

struct StartupStep {
    QString stage;                                     // stage label shown while the step runs
    QString what;                                      // names the step in its time-out error
    std::optional<std::chrono::milliseconds> timeout;  // none: unbounded
    std::function<QCoro::Task<>()> run;
};

// Per-step time-outs; tests shorten them.
struct StartupTimeouts {
    std::chrono::milliseconds preferences{10000};  // each of the two box openings
    std::chrono::milliseconds localDatabase{15000};
    std::chrono::milliseconds appPreferences{10000};
    std::chrono::milliseconds secureStorage{10000};  // secret store, then app lock
    std::chrono::milliseconds appServices{10000};
    std::chrono::milliseconds platformInfo{10000};
    std::chrono::milliseconds account{10000};
    std::chrono::milliseconds settingsSync{10000};
};

// The stage table in its order: preferences, cloud-push, local-database, app-preferences,
// secure-storage, app-services, platform-info, app-update-policy, account, settings-sync.
// early: the database's opening main() started, awaited by "local-database"; keys: the
// keyring read main() started, awaited by "secure-storage".
std::vector<StartupStep> startupSteps(const StartupTimeouts& timeouts = {}, std::shared_ptr<EarlyStore> early = {},
                                      std::shared_ptr<EarlyKey> keys = {});

// Runs the steps strictly one after another, setting the stage label before each; the
// first error or time-out ends the run and reaches the caller. Nothing is rolled back and
// a timed-out step is not cancelled.
QCoro::Task<> runStartupSteps(std::vector<StartupStep> steps, StageSetter setStage, Clock* clock = nullptr);

// The start-up routine the shell runs: every step of startupSteps().
QCoro::Task<> initializeApplication(StageSetter setStage);

// The log level of this build (warning when the build names none).
void configureLogging();
void configureLogging(const QString& levelName);

// The first line of the error text (the error's type name when that is blank), cut to 240
// characters plus "…".
QString startupErrorDetails(const QString& errorText, const QString& typeName);
QString startupErrorDetails(std::exception_ptr error);

// The running application's version and build number joined by "+".
QString versionText();

}  // namespace halvo::startup
