/*
 * Checks the start-up sequence from its table of steps to the window that shows its progress,
 * together with the logging, server address and JSON list helpers around it. StartupTest runs the
 * steps, real or with replaced bodies, and turns the last reported stage and the caught exception
 * into a support code and a short details text. AppBootstrapTest gives the shell a scripted
 * routine on a fake clock, so its waits end only when a test advances the time. Key-value boxes
 * and the default locale are process-wide, so the cases that redirect or change them put them back
 * at their end.
 */
#include "QuietLog.h"
#include "app/startup/EarlyStore.h"
#include "app/startup/Startup.h"
#include "core/json/ToList.h"
#include "core/log/LogA.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/Uncaught.h"
#include "net/vm/PrebuiltModuleList.h"
#include "store/DocumentDb.h"
#include "store/ISecretStore.h"
#include "store/KeyValueBoxes.h"
#include "store/ServerUrl.h"
#include "store/StorageService.h"
#include "support/FakeClock.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/HalvoApplication.h"
#include "ui/shell/StartupViews.h"

#include "BuildConfig.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace halvo;
using namespace std::chrono_literals;
using halvo::test::FakeClock;

namespace {
// Turns a task into two values a test can poll while it moves the clock. The error is stored
// before the flag is set, so whoever sees done can read it. Both pointers are written when the
// task ends, possibly long after this call returned, so their targets must live until then.
QCoro::Task<> capture(QCoro::Task<> task, bool* done, std::exception_ptr* error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

// Completes without suspending, so a step given this body uses up none of its time limit.
QCoro::Task<> noop() { co_return; }

// Its empty message forces the details text to fall back to the name of the type.
struct CustomError : std::exception {
    const char* what() const noexcept override { return ""; }
};

// Writes a picture only when the environment variable names a folder; an ordinary run leaves no
// files behind. The folder is made first, because saving an image does not create it.
void saveShot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("HALVO_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name));
}

bool logged(const QString& text) { return test::loggedCount(text) > 0; }
}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::quietLog(); }
    void cleanup() { ServiceRegistry::reset(); }
    void cleanupTestCase() { LogA::setPrintEnabled(true); }

    void supportCode_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::newRow("startup") << "startup"
                                 << "STARTUP-STARTUP";
        QTest::newRow("local-database") << "local-database"
                                        << "STARTUP-LOCAL-DATABASE";
        QTest::newRow("app-update-policy") << "app-update-policy"
                                           << "STARTUP-APP-UPDATE-POLICY";
        QTest::newRow("cloud-push") << "cloud-push"
                                    << "STARTUP-CLOUD-PUSH";
        // Nothing in this label can be kept, so the code takes the fallback word instead of ending
        // in a bare dash.
        QTest::newRow("punctuation only") << " !?-- "
                                          << "STARTUP-UNKNOWN";
        QTest::newRow("empty") << ""
                               << "STARTUP-UNKNOWN";
        // Separators at either end are dropped, not turned into dashes, while the single space
        // inside becomes one.
        QTest::newRow("spaced with bangs") << "  app services!!  "
                                           << "STARTUP-APP-SERVICES";
        QTest::newRow("runs fold to one dash") << "a__b..c"
                                               << "STARTUP-A-B-C";
        // The accented e, the space and the accented u form one run of characters outside A-Z and
        // 0-9, so they give a single dash: "CAF", "BER", "9".
        QTest::newRow("letters outside A-Z fold too")
            << QString::fromUtf8("caf\u00e9 \u00fcber-9") << "STARTUP-CAF-BER-9";
    }
    void supportCode() {
        QFETCH(QString, label);
        QFETCH(QString, code);
        QCOMPARE(startup::startupSupportCode(label), code);
    }

    void errorDetails_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        const QString x240(240, u'x');
        // Only the text before the first line break counts, and it is trimmed, which also removes
        // the carriage return.
        QTest::newRow("first line trimmed") << "  Box timed out \r\nmore"
                                            << "Box timed out";
        QTest::newRow("empty gives type") << ""
                                          << "CustomError";
        // The first line decides even when it is empty; the search does not go on to "second".
        QTest::newRow("leading line break gives type") << "\nsecond"
                                                       << "CustomError";
        QTest::newRow("240 whole") << x240 << x240;
        // The limit applies to the kept text, not to the result: 241 characters become 240 plus
        // the ellipsis, which is 241 again.
        QTest::newRow("241 cut") << x240 + u'y' << x240 + QChar(0x2026);
    }
    void errorDetails() {
        QFETCH(QString, text);
        QFETCH(QString, details);
        QCOMPARE(startup::startupErrorDetails(text, QStringLiteral("CustomError")), details);
    }

    void errorDetailsOfExceptions() {
        QCOMPARE(startup::startupErrorDetails(std::make_exception_ptr(AppError(QStringLiteral("No box\nat all")))),
                 QStringLiteral("No box"));
        // The type name is taken from the exception itself and comes without its namespace.
        QCOMPARE(startup::startupErrorDetails(std::make_exception_ptr(CustomError())), QStringLiteral("CustomError"));
    }

    void stageTableOrder() {
        // Neighbouring steps of one stage are folded into one entry. A stage that came back later
        // would appear twice and fail the comparison, so the steps of a stage have to stay
        // together.
        const auto steps = startup::startupSteps();
        QStringList stages;
        for (const auto& s : steps)
            if (stages.isEmpty() || stages.last() != s.stage) stages << s.stage;
        QCOMPARE(stages,
                 (QStringList{"preferences", "cloud-push", "local-database", "app-preferences", "secure-storage",
                              "app-services", "platform-info", "app-update-policy", "account", "settings-sync"}));
        QCOMPARE(steps.front().timeout, std::optional(std::chrono::milliseconds(10000)));
    }

    // A step that never finishes fails when its own limit has passed, with the code of its stage.
    void hangingStepTimesOut_data() {
        QTest::addColumn<QString>("stepWhat");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QString>("code");
        QTest::newRow("dev box") << "Opening the settings box \"dev\"" << 10000 << "STARTUP-PREFERENCES";
        QTest::newRow("database") << "Opening the local database" << 15000 << "STARTUP-LOCAL-DATABASE";
        QTest::newRow("sign-in") << "Restoring the sign-in" << 10000 << "STARTUP-ACCOUNT";
    }
    void hangingStepTimesOut() {
        QFETCH(QString, stepWhat);
        QFETCH(int, limitMs);
        QFETCH(QString, code);
        FakeClock clock;
        // Starts from the real table and replaces only the bodies, so the stages, texts and time
        // limits under test are the ones the application uses.
        auto steps = startup::startupSteps();
        bool found = false;
        for (auto& s : steps) {
            if (s.what == stepWhat) {
                found = true;
                // An hour is far beyond the longest limit tried here, 15000 ms, so the limit is
                // what ends the step.
                s.run = [&clock] { return clock.sleep(std::chrono::hours(1)); };
            } else {
                s.run = noop;
            }
        }
        // Guards against a renamed step: without a match each step would be a no-op and nothing
        // would hang.
        QVERIFY(found);
        QString stage;
        bool done = false;
        std::exception_ptr error;
        capture(startup::runStartupSteps(
                    std::move(steps), [&stage](const QString& s) { stage = s; }, &clock),
                &done, &error);
        // One millisecond short of the limit, for example 9999 of 10000, the run must still be
        // waiting; the next millisecond ends it.
        clock.advance(std::chrono::milliseconds(limitMs - 1));
        QCoreApplication::processEvents();
        QVERIFY(!done);
        clock.advance(1ms);
        QTRY_VERIFY(done);
        QVERIFY(error);
        // The run stops at the failing step, so the last stage reported is the one that failed.
        QCOMPARE(startup::startupSupportCode(stage), code);
        QCOMPARE(startup::startupErrorDetails(error), stepWhat + QStringLiteral(" timed out after %1 ms").arg(limitMs));
        // The abandoned step still waits on the clock; let it finish so its frame is freed.
        clock.advance(std::chrono::hours(1));
        QCoreApplication::processEvents();
    }

    void realStepsRegisterTodaysServices() {
        test::TempDir dir;
        // Keeps the boxes the real steps open inside the temporary folder, away from the user's
        // own settings.
        KeyValueBoxes::setDirectory(dir.path());
        startup::configureLogging(QString());  // this build's empty level name
        QCOMPARE(LogA::level(), LogA::Level::Warning);
        QStringList stages;
        // No fake clock is passed, so the steps run in real time; the 20000 ms bound the wait for
        // the whole run.
        test::runSync(startup::runStartupSteps(startup::startupSteps(),
                                               [&stages](const QString& s) {
                                                   if (stages.isEmpty() || stages.last() != s) stages << s;
                                               }),
                      20000);
        QCOMPARE(stages.size(), 10);
        QVERIFY(ServiceRegistry::isRegistered<StorageService>());
        QVERIFY(ServiceRegistry::isRegistered<ISecretStore>());
        QCOMPARE(ServiceRegistry::value(QStringLiteral("version")).toString(),
                 QStringLiteral("%1+%2").arg(build::kVersion, build::kBuildNumber));
        QVERIFY(KeyValueBoxes::find(KeyValueBoxes::kDefaultBox));
        QVERIFY(KeyValueBoxes::find(KeyValueBoxes::kDev));
        // At warning level the info line of "cloud-push" leaves no trace.
        QVERIFY(!logged(QStringLiteral("main started production")));
        // Registered services survive the registry's clean-up only when permanent.
        ServiceRegistry::clearTransient();
        QVERIFY(ServiceRegistry::hasValue(QStringLiteral("version")));
        // The boxes are closed while their folder still exists, since dir goes at the end of the
        // function.
        KeyValueBoxes::closeAll();
        KeyValueBoxes::setDirectory({});
        // The default locale belongs to the whole process, so later cases must not inherit one set
        // during the run.
        QLocale::setDefault(QLocale::system());
    }

    // The database main() starts opening before the stages: "local-database" registers the
    // same one, the module list built from it comes with it, and a failed opening fails that
    // stage with the opening's own error.
    void earlyStoreOpening() {
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("data/database.db"));
        {
            // Prepares a database with one config and one state record under the same id. The
            // inner scope drops this handle before the early opening below uses the same path.
            std::shared_ptr<DocumentDb> db = DocumentDb::open(path);
            db->setData(db::configsStore(), test::J(R"({"mid":"a","type":2})"), QStringLiteral("a"));
            db->setData(db::statesStore(), test::J(R"({"mid":"a"})"), QStringLiteral("a"));
            db->sync();
        }
        auto early = startup::EarlyStore::start(path);
        const std::shared_ptr<DocumentDb> db = test::runSync(early->database());
        QCOMPARE(db->path(), path);
        // Asking again hands out the same object, not a second opening of the file.
        QCOMPARE(test::runSync(early->database()), db);
        std::shared_ptr<PrebuiltModuleList> ahead = early->prebuiltList(*db);
        QVERIFY(ahead);
        const std::optional<ModuleVMList> list = test::runSync(ahead->take(nullptr));
        // Two things can be missing, the optional and the list inside it, so both are checked
        // before the list is read.
        QVERIFY(list && *list);
        // The config and the state share the id "a", so they make one module, not two.
        QCOMPARE((*list)->size(), size_t(1));
        QCOMPARE((*list)->front().mid, QStringLiteral("a"));
    }
    void earlyStoreFailureFailsItsStage() {
        test::TempDir dir;
        KeyValueBoxes::setDirectory(dir.path());
        QFile blocker(dir.file(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Its folder cannot be made: a file stands there.
        auto early = startup::EarlyStore::start(dir.file(QStringLiteral("blocker/database.db")));
        QStringList stages;
        bool done = false;
        std::exception_ptr error;
        // The opening fails on its own, but the run hears of it only when it reaches the database
        // stage. The stages before it are still reported, so the failure gets the right support
        // code.
        capture(startup::runStartupSteps(startup::startupSteps({}, early),
                                         [&stages](const QString& s) {
                                             if (stages.isEmpty() || stages.last() != s) stages << s;
                                         }),
                &done, &error);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY(error);
        QCOMPARE(stages.last(), QStringLiteral("local-database"));
        QVERIFY(startup::startupErrorDetails(error).startsWith(QLatin1String("Cannot create the folder")));
        // The failed stage must not leave a half-made database behind in the registry.
        QVERIFY(!ServiceRegistry::isRegistered<IDb>());
        KeyValueBoxes::closeAll();
        KeyValueBoxes::setDirectory({});
        QLocale::setDefault(QLocale::system());
    }

    void logLevelOfBuild() {
        // Case and surrounding spaces do not matter in a level name.
        startup::configureLogging(QStringLiteral(" DEBUG "));
        QCOMPARE(LogA::level(), LogA::Level::Debug);
        // An unknown name sets Warning. As the level was Debug just before, this also shows that
        // it is really set and not merely left alone.
        startup::configureLogging(QStringLiteral("verbose"));
        QCOMPARE(LogA::level(), LogA::Level::Warning);
    }

    void serverUrl_data() {
        QTest::addColumn<QString>("stored");  // JSON; empty: nothing stored
        QTest::addColumn<QString>("url");
        const QString def = QString::fromUtf8(build::kDefaultServerUrl);
        QTest::newRow("absent") << "" << def;
        QTest::newRow("empty text") << "\"\"" << def;
        // A stored value of another JSON type counts as absent instead of raising an error.
        QTest::newRow("not text") << "5" << def;
        // The text is used as stored: neither the spaces nor the closing slash are removed.
        QTest::newRow("taken exactly") << "\" https://dev.invalid/ \""
                                       << " https://dev.invalid/ ";
    }
    void serverUrl() {
        QFETCH(QString, stored);
        QFETCH(QString, url);
        test::TempDir dir;
        KeyValueBoxes::setDirectory(dir.path());
        // An empty column leaves the key out altogether, unlike the row that stores an empty JSON
        // text.
        if (!stored.isEmpty())
            KeyValueBoxes::open(KeyValueBoxes::kDev)
                ->put(QStringLiteral("state.server_url"), *parseJson(stored.toStdString()));
        QCOMPARE(server_url(), url);
        KeyValueBoxes::closeAll();
        KeyValueBoxes::setDirectory({});
    }

    void tolistForms() {
        // A null pointer and a JSON null both mean "no list" and give nullopt, while an empty
        // array gives a list without elements. Callers can tell the two apart.
        QCOMPARE(tolist<QString>(nullptr), std::nullopt);
        const Json null;
        QCOMPARE(tolist<QString>(null), std::nullopt);
        QCOMPARE(tolist<QString>(Json::array()), std::optional(QList<QString>{}));
        QCOMPARE(tolist<QString>(Json::array({"a", "b"})), std::optional(QList<QString>{"a", "b"}));
        QVERIFY_THROWS_EXCEPTION(AppError, tolist<QString>(Json::object()));
        // One element of the wrong type fails the whole conversion; it is not skipped.
        QVERIFY_THROWS_EXCEPTION(AppError, tolist<QString>(Json::array({1})));
        const std::function<int(const Json&)> fromMap = [](const Json& m) { return m.at("n").get<int>(); };
        QCOMPARE(tolist<int>(Json::parse("[{\"n\":1},{\"n\":2}]"), fromMap), std::optional(QList<int>{1, 2}));
        // The first element converts, but 3 is no object to read "n" from. The failure arrives as
        // an AppError, the same type as for the other malformed inputs.
        QVERIFY_THROWS_EXCEPTION(AppError, tolist<int>(Json::parse("[{\"n\":1},3]"), fromMap));
    }

    void uncaughtErrorsAreLogged() {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // exception is then held in the task for runGuarded() to find; a plain function would
        // throw before runGuarded() was even called.
        runGuarded([]() -> QCoro::Task<> {
            throw AppError(QStringLiteral("packet handler broke"));
            co_return;
        }());
        QVERIFY(logged(QStringLiteral("Uncaught zone error\npacket handler broke")));

        // The hook listens to Qt's messages, which is why a plain qCritical() reaches the log
        // below.
        ui::installToolkitErrorHook();
        qCritical("paint failed");
        // Brings back Qt's default handler before the check, which may leave the function early,
        // so later messages do not go through the hook.
        qInstallMessageHandler(nullptr);
        QVERIFY(logged(QStringLiteral("Uncaught Frontkit error\npaint failed")));
    }
};
HALVO_TEST(StartupTest)

namespace {
// A start-up routine driven by the test through a FakeClock.
QCoro::Task<> scriptedRoutine(std::function<void(const QString&)> setStage, FakeClock* clock, bool fail) {
    // The stage is set twice on purpose, so that progressThenReady() can tell a repeat from a
    // change when it counts redraws.
    setStage(QStringLiteral("preferences"));
    setStage(QStringLiteral("preferences"));
    co_await clock->sleep(1s);
    setStage(QStringLiteral("local-database"));
    co_await clock->sleep(1s);
    // The message has a second line so that the failure case can show it being cut from the
    // details.
    if (fail) throw AppError(QStringLiteral("Opening the local database timed out after 15000 ms\nat step 4"));
}
}  // namespace

// Each case builds the shell from three callables: the routine to run, a factory for the
// application's widget and a hook for failures. The routine moves on only when the clock is
// advanced and the event loop runs, so the cases alternate between the two.
class AppBootstrapTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::quietLog(); }
    void cleanupTestCase() { LogA::setPrintEnabled(true); }

    void progressThenReady() {
        FakeClock clock;
        QWidget* app = nullptr;
        int hookCalls = 0;
        ui::AppBootstrap shell([&clock](auto set) { return scriptedRoutine(set, &clock, false); },
                               [&app] { return app = new QLabel(QStringLiteral("root")); },
                               [&hookCalls](std::exception_ptr) { ++hookCalls; });
        // Connected before the shell is shown, so no redraw escapes the count.
        QSignalSpy redraws(&shell, &ui::AppBootstrap::redrawn);
        // The progress view is on screen before the routine runs its first stage.
        QString stageAtFirstFrame;
        // The stage is read inside the signal handler. By the time the test looked for itself, the
        // routine might already have moved it on.
        connect(&shell, &ui::AppBootstrap::firstPainted, this,
                [&shell, &stageAtFirstFrame] { stageAtFirstFrame = shell.stage(); });
        shell.resize(800, 600);
        shell.show();
        // No events have been processed since show(), so the shell must have this stage from the
        // start, not from the routine.
        QCOMPARE(shell.stage(), QStringLiteral("startup"));
        QTRY_COMPARE(stageAtFirstFrame, QStringLiteral("startup"));
        QTRY_COMPARE(shell.stage(), QStringLiteral("preferences"));
        QCOMPARE(shell.progressView()->supportCode(), QStringLiteral("STARTUP-PREFERENCES"));
        saveShot(&shell, QStringLiteral("startup-progress.png"));
        clock.advance(1s);
        QTRY_COMPARE(shell.stage(), QStringLiteral("local-database"));
        QCOMPARE(shell.progressView()->supportCode(), QStringLiteral("STARTUP-LOCAL-DATABASE"));
        clock.advance(1s);
        QTRY_VERIFY(shell.isReady());
        // The shell exposes the very widget the factory made, and the hook stays silent on
        // success.
        QCOMPARE(shell.application(), app);
        QVERIFY(app->isVisible());
        QCOMPARE(hookCalls, 0);
        // "preferences" once (the repeat is no redraw), then "local-database" and ready.
        QCOMPARE(redraws.count(), 3);
    }

    void failureShowsCodeAndCopiesDetails() {
        FakeClock clock;
        std::exception_ptr hooked;
        ui::AppBootstrap shell([&clock](auto set) { return scriptedRoutine(set, &clock, true); },
                               [] { return new QLabel(QStringLiteral("never")); },
                               [&hooked](std::exception_ptr e) { hooked = e; });
        shell.resize(800, 600);
        shell.show();
        QTRY_COMPARE(shell.stage(), QStringLiteral("preferences"));
        clock.advance(1s);
        QTRY_COMPARE(shell.stage(), QStringLiteral("local-database"));
        clock.advance(1s);
        QTRY_VERIFY(shell.hasError());
        QVERIFY(hooked);
        // A failed routine leaves the shell not ready, so the two end states exclude each other.
        QVERIFY(!shell.isReady());
        const QString expected =
            QStringLiteral("STARTUP-LOCAL-DATABASE\nOpening the local database timed out after 15000 ms");
        // The support code of the last stage comes first, then the first line of the error; "at
        // step 4" is gone.
        QCOMPARE(shell.failureView()->diagnosticText(), expected);
        QVERIFY(shell.failureView()->isVisible());
        // The button must copy exactly the text on display, as the comparison with the same string
        // shows.
        shell.failureView()->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        saveShot(&shell, QStringLiteral("startup-failure.png"));
    }

    void hookHearsOfFailureAfterShellIsGone() {
        FakeClock clock;
        bool hooked = false;
        bool started = false;
        // On the heap, so that it can be deleted before it is ever shown.
        auto* shell = new ui::AppBootstrap(
            [&clock, &started](auto set) {
                started = true;
                return scriptedRoutine(set, &clock, true);
            },
            [] { return new QWidget; }, [&hooked](std::exception_ptr) { hooked = true; });
        delete shell;
        // A shell that never reached the screen still runs the routine.
        QTRY_VERIFY(started);
        // Resumes the routine after the shell is gone. It then calls setStage with
        // "local-database", so that callback must not depend on a living shell.
        clock.advance(1s);
        // The routine starts its second sleep only once it has resumed from the first, so events
        // are processed before the clock moves again.
        QCoreApplication::processEvents();
        clock.advance(1s);
        QTRY_VERIFY(hooked);
    }
};
HALVO_TEST(AppBootstrapTest)

#include "tst_startup.moc"
