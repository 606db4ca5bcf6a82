/*
 * Describes start-up as a table of steps and runs them in order, reporting the current stage on
 * the way. The hook steps of one table share a single context, through which an earlier step's
 * results reach later ones. Each step is awaited to its end before the next begins, and the first
 * exception leaves the run. The remaining functions set the log level and turn errors and build
 * constants into short texts.
 */
#include "app/startup/Startup.h"

#include "BuildConfig.h"
#include "app/startup/StartupHooks.h"
#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/StartTimeline.h"
#include "store/KeyValueBoxes.h"

#include <QLocale>
#include <QRegularExpression>
#include <QThreadPool>
#include <cxxabi.h>

namespace halvo::startup {

namespace {
// Gives a synchronous function the shape of a step. A throw from fn is kept in the task and comes
// out where the task is awaited, as with the asynchronous steps.
QCoro::Task<> runPlain(std::function<void()> fn) {
    fn();
    co_return;
}

StartupStep step(QString stage, QString what, std::optional<std::chrono::milliseconds> timeout,
                 std::function<QCoro::Task<>()> run) {
    return StartupStep{std::move(stage), std::move(what), timeout, std::move(run)};
}
// Gets no time-out because the function holds the thread until it returns; a timer could not fire
// in the meantime.
StartupStep plainStep(QString stage, QString what, std::function<void()> fn) {
    return step(std::move(stage), std::move(what), std::nullopt, [fn = std::move(fn)] { return runPlain(fn); });
}

QCoro::Task<> openBox(QString name) { co_await KeyValueBoxes::openAsync(std::move(name)); }

// Does no push work: it writes a start line to the log and fixes the default locale. QLocale
// objects default-constructed afterwards format as English whatever the system language is.
void cloudPush() {
    LogA::i(QStringLiteral("main started production ") + QString(40, u'*'));
    // Relative-time phrases for fa, ar and de come with ICU; nothing to register.
    QLocale::setDefault(QLocale(QStringLiteral("en")));
}
}  // namespace

// Only builds the table; no hook runs here. The limits are copied into the steps, so the time-outs
// object need not outlive the call.
std::vector<StartupStep> startupSteps(const StartupTimeouts& t, std::shared_ptr<EarlyStore> early,
                                      std::shared_ptr<EarlyKey> keys) {
    using namespace hooks;
    const QString prefs = QStringLiteral("preferences"), push = QStringLiteral("cloud-push"),
                  db = QStringLiteral("local-database"), appPrefs = QStringLiteral("app-preferences"),
                  secure = QStringLiteral("secure-storage"), services = QStringLiteral("app-services"),
                  platform = QStringLiteral("platform-info"), update = QStringLiteral("app-update-policy"),
                  account = QStringLiteral("account"), sync = QStringLiteral("settings-sync");
    // What the stages hand on to each other in this run.
    const Ctx ctx = std::make_shared<StartupContext>();
    // Both may be null, as when the table is built with default arguments, so hooks must allow for
    // that.
    ctx->early = std::move(early);
    ctx->keys = std::move(keys);
    // Two adapters turn a hook's function pointer into a step body: task for hooks that return a
    // coroutine, plain for synchronous ones. Both capture the shared context by value, which keeps
    // it alive as long as a step holds it.
    const auto task = [ctx](QCoro::Task<> (*hook)(Ctx)) { return [ctx, hook] { return hook(ctx); }; };
    const auto plain = [ctx](void (*hook)(StartupContext&)) { return [ctx, hook] { hook(*ctx); }; };
    // Order matters: a new step belongs after the rows that provide what it uses. Limits count per
    // step, not per stage: with the defaults, secure-storage allows 10 s for the secret store and
    // another 10 s for the app lock. The update policy check is the one asynchronous step without
    // a limit.
    return {
        step(prefs, QStringLiteral("Opening the default settings box"), t.preferences,
             [] { return openBox(KeyValueBoxes::kDefaultBox); }),
        step(prefs, QStringLiteral("Opening the settings box \"dev\""), t.preferences,
             [] { return openBox(KeyValueBoxes::kDev); }),
        plainStep(push, QStringLiteral("Start-up log and formatting locale"), cloudPush),
        step(db, QStringLiteral("Opening the local database"), t.localDatabase, task(openDocumentDatabase)),
        plainStep(db, QStringLiteral("Creating the theme controller"), plain(registerThemeController)),
        step(appPrefs, QStringLiteral("Opening the storage service"), t.appPreferences, task(initStorageService)),
        step(secure, QStringLiteral("Opening the secret store"), t.secureStorage, task(openSecretStore)),
        step(secure, QStringLiteral("Starting the app lock"), t.secureStorage, task(initAppLockService)),
        plainStep(secure, QStringLiteral("Creating the module authentication service"),
                  plain(registerLocalAuthService)),
        plainStep(secure, QStringLiteral("Creating the connection hub"), plain(registerWsHub)),
        step(services, QStringLiteral("Reading the app mode"), t.appServices, task(initDemoModeService)),
        plainStep(services, QStringLiteral("Creating the account service"), plain(registerAuth)),
        plainStep(services, QStringLiteral("Creating the module data access"), plain(registerModuleDaos)),
        plainStep(services, QStringLiteral("Building the HTTP client"), plain(buildHttpClient)),
        plainStep(platform, QStringLiteral("Registering the HTTP client"), plain(registerHttpClient)),
        step(platform, QStringLiteral("Reading the application information"), t.platformInfo, task(registerAppInfo)),
        plainStep(platform, QStringLiteral("Forming the version text"),
                  [] { ServiceRegistry::putValue(QStringLiteral("version"), versionText(), true); }),
        plainStep(platform, QStringLiteral("Creating the backend client"), plain(registerBackendService)),
        step(update, QStringLiteral("Checking the update policy"), std::nullopt, task(initAppUpdatePolicy)),
        plainStep(update, QStringLiteral("Creating the cloud RPC client"), plain(registerRemoteRpcService)),
        step(account, QStringLiteral("Restoring the sign-in"), t.account, task(restoreSignIn)),
        plainStep(account, QStringLiteral("Creating the preference data access"), plain(registerPreferenceDaos)),
        step(sync, QStringLiteral("Starting the home-location sync"), t.settingsSync, task(initHomeLocationsSync)),
    };
}

// The steps and the setter are taken by value so that they live in the coroutine's frame across
// every suspension. The clock is only borrowed and must outlive the run.
QCoro::Task<> runStartupSteps(std::vector<StartupStep> steps, StageSetter setStage, Clock* clock) {
    Clock& c = clock ? *clock : Clock::defaultClock();
    for (auto& s : steps) {
        // Called for each step, so a label repeats within its stage: "preferences" is set twice.
        // The setter must not be empty, since calling an empty std::function throws.
        setStage(s.stage);
        startMark(qPrintable(s.what));
        if (s.timeout) {
            // The task starts running when s.run() is called, so whatever a step does before its
            // first suspension comes before the limit starts counting.
            co_await withTimeout(s.run(), *s.timeout, s.what, c);
        } else {
            co_await s.run();
        }
    }
}

QCoro::Task<> initializeApplication(StageSetter setStage) {
    co_await runStartupSteps(startupSteps(), std::move(setStage));
}

// A name that levelFromName() cannot map gives Warning instead of an error.
void configureLogging(const QString& levelName) {
    LogA::configure(LogA::levelFromName(levelName).value_or(LogA::Level::Warning));
}
void configureLogging() {
    configureLogging(QString::fromUtf8(build::kLogLevel));
    // Every entry passes the redaction patterns, and the first one compiles them all (several
    // milliseconds): that happens here, on a pool thread, instead of in the first UI turn
    // that logs. An entry logged meanwhile waits for the patterns as it would have anyway.
    QThreadPool::globalInstance()->start([] { (void)LogA::redact(QStringLiteral("token=")); });
}

QString startupErrorDetails(const QString& errorText, const QString& typeName) {
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    // "Timed out\r\nmore" gives "Timed out". A text that starts with a line break has an empty
    // first line, so the type name is used even if later lines hold text.
    QString first = errorText.section(lineBreak, 0, 0).trimmed();
    if (first.isEmpty()) first = typeName;
    constexpr qsizetype kMax = 240;
    // Exactly 240 characters pass unchanged; 241 become 240 plus the ellipsis.
    if (first.size() > kMax) return first.left(kMax) + QString(QChar(0x2026));
    return first;
}

// error must hold an exception, as rethrowing a null pointer is undefined. It is rethrown because
// the runtime names the type only of an exception being handled, which also covers types not
// derived from std::exception.
QString startupErrorDetails(std::exception_ptr error) {
    QString text;
    QString type = QStringLiteral("Error");
    try {
        std::rethrow_exception(error);
    } catch (...) {
        if (const std::type_info* ti = abi::__cxa_current_exception_type()) {
            int status = 0;
            // With a null buffer the demangler allocates the name with malloc, hence the free
            // below; on failure the mangled name is used.
            char* name = abi::__cxa_demangle(ti->name(), nullptr, nullptr, &status);
            type = QString::fromUtf8(status == 0 && name ? name : ti->name());
            std::free(name);
            // Keeps what follows the last "::", so halvo::AppError becomes AppError.
            type = type.section(QStringLiteral("::"), -1);
        }
        text = errorText(std::current_exception());
    }
    return startupErrorDetails(text, type);
}

// Version 3.10.0 with build 36 gives "3.10.0+36".
QString versionText() { return QString::fromUtf8(build::kVersion) + u'+' + QString::fromUtf8(build::kBuildNumber); }

}  // namespace halvo::startup
