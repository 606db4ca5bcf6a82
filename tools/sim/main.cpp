// halvo-sim: a backend and simulated modules on 127.0.0.1, to run the app against without
// hardware. Prints where everything listens and reads commands from standard input.
#include "core/time/Clock.h"
#include "core/time/Timestamp.h"
#include "simkit/Simulator.h"
#include "store/KeyValueBox.h"
#include "store/KeyValueBoxes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

// Flushes after every line, because stdout is buffered in blocks when it goes to a pipe or file
// and a waiting script would not see the text in time.
void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Creates the folder if needed. A write still pending after flush() is taken as failed, and the
// two functions below report failure in the same way.
bool writeServerUrl(const QString& dir, const QString& url) {
    if (!QDir().mkpath(dir)) return false;
    auto box = halvo::KeyValueBox::openIn(dir, halvo::KeyValueBoxes::kDev);
    box->put(QStringLiteral("state.server_url"), halvo::jsonText(url));
    box->flush();
    return !box->hasPendingWrite();
}

// The home screen's mode in the app state of the default box; the state's other keys stay.
bool writeHomeUiMode(const QString& dir, const QString& mode) {
    if (!QDir().mkpath(dir)) return false;
    auto box = halvo::KeyValueBox::openIn(dir, halvo::KeyValueBoxes::kDefaultBox);
    const QString key = QStringLiteral("app_state");
    std::optional<halvo::Json> state = box->get(key);
    // A missing state, or one that is no object, starts as an empty object. The mode "dashboard"
    // is stored as "dashboardPreview", anything else as "classic"; main lets only these two words
    // through.
    if (!state || !state->is_object()) state = halvo::Json::object();
    (*state)["home_ui_mode"] = mode == QLatin1String("dashboard") ? "dashboardPreview" : "classic";
    box->put(key, *state);
    box->flush();
    return !box->hasPendingWrite();
}

// Every module as an approved entry of the app's device list (typed in by address), so
// the app reaches them on the local network road from its start, as modules on the user's
// own network are once added. The list lives in the hub's box; entries already there stay
// unless they name the same module.
bool writeLocalDevices(const QString& dir, const halvo::test::Simulator& sim) {
    if (!QDir().mkpath(dir)) return false;
    auto box = halvo::KeyValueBox::openIn(dir, halvo::KeyValueBoxes::kWsHub);
    const QString key = QStringLiteral("ws_devices_v1");
    // A stored value that is no array is replaced by an empty list.
    std::optional<halvo::Json> list = box->get(key);
    if (!list || !list->is_array()) list = halvo::Json::array();
    // Taken once, so all entries of this run carry the same time in both fields.
    const std::string now = halvo::toStd(halvo::ts::formatIso8601Utc(halvo::Clock::defaultClock().now()));
    // Rebuilds the list once per module: entries with its mid are dropped and a new one goes to
    // the end. With A and X stored and modules A and B running, the list becomes X, A and then X,
    // A, B, so repeated runs add no duplicates.
    for (const auto& m : sim.modules()) {
        const std::string mid = halvo::toStd(m->mid());
        halvo::Json kept = halvo::Json::array();
        // is_object() is asked first because value() works on objects only. Entries of another
        // type are kept as they are.
        for (const halvo::Json& e : *list)
            if (!e.is_object() || e.value("mid", std::string()) != mid) kept.push_back(e);
        kept.push_back(halvo::Json{{"mid", mid},
                                   {"ip", halvo::toStd(m->address())},
                                   {"detection", "manualIp"},
                                   {"show", true},
                                   {"firstSeen", now},
                                   {"lastUpdated", now}});
        list = std::move(kept);
    }
    box->put(key, *list);
    box->flush();
    return !box->hasPendingWrite();
}

}  // namespace

// Checks the numbers, starts the simulator, writes the settings asked for, prints where it listens
// and then serves in the event loop. Returns 2 for an option value refused here and 1 when
// listening or writing fails.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("halvo-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Backend, cloud and module simulator on 127.0.0.1.\n\n") + halvo::test::Simulator::summary());
    parser.addHelpOption();
    const QCommandLineOption modules(QStringLiteral("modules"), QStringLiteral("Current-generation modules."),
                                     QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption gen0(QStringLiteral("gen0"), QStringLiteral("Older-generation modules."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the live changes."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port of the backend (0: a free one)."),
                                  QStringLiteral("PORT"), QStringLiteral("0"));
    const QCommandLineOption tick(QStringLiteral("tick"),
                                  QStringLiteral("Live changes every MS milliseconds (0: none)."), QStringLiteral("MS"),
                                  QStringLiteral("1000"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Local password of every module (empty: none)."),
                                      QStringLiteral("TEXT"), QStringLiteral("1234"));
    const QCommandLineOption code(QStringLiteral("sms-code"), QStringLiteral("The sign-in code the backend expects."),
                                  QStringLiteral("CODE"), QStringLiteral("123456"));
    const QCommandLineOption writeSettings(
        QStringLiteral("write-settings"),
        QStringLiteral("Write the backend's address into the app's box folder DIR (the \"dev\" box)."),
        QStringLiteral("DIR"));
    const QCommandLineOption noConsole(QStringLiteral("no-console"),
                                       QStringLiteral(
                                           "Read no commands from standard input (to run it in the background)."));
    const QCommandLineOption homeUiMode(
        QStringLiteral("home-ui-mode"),
        QStringLiteral("With --write-settings: the home screen's mode, classic or dashboard (app state \"home_ui_mode\")."),
        QStringLiteral("MODE"));
    const QCommandLineOption localDevices(
        QStringLiteral("local-devices"),
        QStringLiteral("With --write-settings: every module in the app's device list, reached on the local road."));
    const QCommandLineOption noName(QStringLiteral("no-name"),
                                    QStringLiteral("The account has no name yet (the app asks for one)."));
    const QCommandLineOption secondPassword(QStringLiteral("second-password"),
                                            QStringLiteral("The account's second password, asked after the SMS code."),
                                            QStringLiteral("TEXT"));
    parser.addOptions({modules, gen0, seed, port, tick, password, code, writeSettings, noConsole, noName,
                       secondPassword, homeUiMode, localDevices});
    parser.process(app);

    // Both limits are allowed. Text that is no number, or one out of range, ends the program
    // inside the lambda, so callers get a usable value: --port 70000 prints that --port wants a
    // number from 0 to 65535 and exits with 2.
    auto number = [&parser](const QCommandLineOption& o, int low, int high) {
        bool ok = false;
        const int v = parser.value(o).toInt(&ok);
        if (!ok || v < low || v > high) {
            say(QStringLiteral("halvo-sim: --%1 wants a number from %2 to %3")
                    .arg(o.names().first())
                    .arg(low)
                    .arg(high));
            std::exit(2);
        }
        return v;
    };
    halvo::test::Simulator::Options options;
    options.modules = number(modules, 0, 1000);
    options.gen0 = number(gen0, 0, 1000);
    // The upper limit is the largest int, so the value passes toInt and the cast loses nothing;
    // the port's limit does the same for quint16.
    options.seed = static_cast<quint32>(number(seed, 0, 2147483647));
    options.port = static_cast<quint16>(number(port, 0, 65535));
    options.tickMs = number(tick, 0, 3600000);
    const QString pw = parser.value(password);
    // An empty text given on the command line means no password; leaving the option out means the
    // default, 1234.
    options.password = pw.isEmpty() ? std::nullopt : std::optional<QString>(pw);
    options.userWithoutName = parser.isSet(noName);
    if (parser.isSet(secondPassword) && !parser.value(secondPassword).isEmpty())
        options.secondPassword = parser.value(secondPassword);

    halvo::test::Simulator sim;
    // Set before the start, so that the first sign-in already meets the chosen code.
    sim.setSmsCode(parser.value(code));
    if (!sim.start(options)) {
        say(QStringLiteral("halvo-sim: could not listen on 127.0.0.1 (port %1)").arg(options.port));
        return 1;
    }
    // Comes after the start, because with port 0 the address is known only once the simulator
    // listens.
    if (parser.isSet(writeSettings)) {
        const QString dir = parser.value(writeSettings);
        if (!writeServerUrl(dir, sim.serverUrl())) {
            say(QStringLiteral("halvo-sim: could not write the settings into %1").arg(dir));
            return 1;
        }
        say(QStringLiteral("halvo-sim: wrote state.server_url into %1")
                .arg(QDir(dir).filePath(QStringLiteral("dev.json"))));
        // Looked at only together with --write-settings and without regard to case. A wrong word
        // is noticed here, when the server address has already been written.
        if (parser.isSet(homeUiMode)) {
            const QString mode = parser.value(homeUiMode).toLower();
            if (mode != QLatin1String("classic") && mode != QLatin1String("dashboard")) {
                say(QStringLiteral("halvo-sim: --home-ui-mode wants classic or dashboard"));
                return 2;
            }
            if (!writeHomeUiMode(dir, mode)) {
                say(QStringLiteral("halvo-sim: could not write the app state into %1").arg(dir));
                return 1;
            }
            say(QStringLiteral("halvo-sim: wrote app_state.home_ui_mode %1 into %2")
                    .arg(mode, QDir(dir).filePath(QStringLiteral("default.json"))));
        }
    }
    if (parser.isSet(writeSettings) && parser.isSet(localDevices)) {
        const QString dir = parser.value(writeSettings);
        if (!writeLocalDevices(dir, sim)) {
            say(QStringLiteral("halvo-sim: could not write the device list into %1").arg(dir));
            return 1;
        }
        say(QStringLiteral("halvo-sim: wrote the modules' addresses into %1")
                .arg(QDir(dir).filePath(QStringLiteral("ws_hub.json"))));
    }
    say(sim.describe());
    // When this line appears, the simulator is listening and the settings asked for are written,
    // so a script can wait for it.
    say(QStringLiteral("ready ") + sim.serverUrl());

    // Lets console input arrive through the event loop, so that waiting for a command doesn't hold
    // up the simulator.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // A job in the background that reads the terminal is stopped by it: no console then.
    input.setEnabled(!parser.isSet(noConsole));
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &sim] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // Zero is the end of the input, a negative number an error. At the end the descriptor
        // stays readable, so a notifier left on would fire without pause.
        if (n <= 0) {
            // Standard input closed: keep serving until killed (e.g. run in the background).
            input.setEnabled(false);
            return;
        }
        // Keeps an unfinished line between calls, as a read may end anywhere: "he" followed by
        // "lp\nqu" gives the line "help" and leaves "qu". Decoding waits for the whole line, so a
        // UTF-8 character split between two reads stays intact.
        static QByteArray pending;
        pending.append(buffer, n);
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
            // Removes the line with its newline before it is handled, so the loop moves on to the
            // next one.
            pending.remove(0, nl + 1);
            if (line == QLatin1String("quit") || line == QLatin1String("exit")) {
                // Only asks the event loop to end. The return keeps further lines of the same read
                // from being run.
                QCoreApplication::quit();
                return;
            }
            const QString answer = sim.command(line);
            if (!answer.isEmpty()) say(answer);
        }
    });
    return QCoreApplication::exec();
}
