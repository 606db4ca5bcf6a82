// A Qt generic plugin that walks a user through the real application binary: loaded into
// the unchanged executable by QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=halvosmoke, it finds
// widgets by object name and clicks and types as a user would, one step after the other.
// Each step waits until its widget is on screen; a step that never becomes possible ends
// the process with exit code 3, the last step quits the application normally. Progress goes
// to standard error as "smoke: " lines. It links Qt only, so the binary under test carries
// nothing of it.
// Given a module (HALVO_SMOKE_MODULE) and two names (HALVO_SMOKE_SCHEDULE_NAME,
// HALVO_SMOKE_RULE_NAME), it also makes a schedule and a rule of that module, typing each
// name one key per step as a keyboard does, while the module reports.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

// The widget named name that a user sees (visible, in a visible window), searched below
// within when given; the most recently shown one when several match.
QWidget* onScreen(const QString& name, QWidget* within = nullptr) {
    QWidget* found = nullptr;
    const QWidgetList all = within ? within->findChildren<QWidget*>(name) : QApplication::allWidgets();
    for (QWidget* w : all)
        if (w->objectName() == name && w->isVisible() && w->window()->isVisible()) found = w;
    return found;
}

void say(const QString& line) {
    std::fprintf(stderr, "smoke: %s\n", qPrintable(line));
    std::fflush(stderr);
}

// One key as the keyboard sends it: to the window that has the focus, which hands it to
// whatever widget holds the keyboard at that moment (so a key goes astray when something
// took the focus meanwhile).
void press(Qt::Key key, const QString& text = {}) {
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        if (QWidget* focus = QApplication::focusWidget()) window = focus->window()->windowHandle();
    if (window) QTest::sendKeyEvent(QTest::Click, window, key, text, Qt::NoModifier);
}

void click(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->click();
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton);
}

class SmokeDriver final : public QObject {
public:
    SmokeDriver() {
        m_code = qEnvironmentVariable("HALVO_SMOKE_CODE", QStringLiteral("123456"));
        m_stepLimitMs = qEnvironmentVariableIntValue("HALVO_SMOKE_STEP_MS");
        if (m_stepLimitMs <= 0) m_stepLimitMs = 60000;
        script();
        connect(&m_tick, &QTimer::timeout, this, [this] { poll(); });
        m_tick.start(50);
        m_since.start();
    }

private:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // Waits for name on screen, then clicks it.
    void tap(const QString& name, const QString& within = {}) {
        m_steps.append({QStringLiteral("tap ") + name,
                        [=] {
                            QWidget* scope = within.isEmpty() ? nullptr : onScreen(within);
                            QWidget* w = (within.isEmpty() || scope) ? onScreen(name, scope) : nullptr;
                            return w && w->isEnabled();
                        },
                        [=] { click(onScreen(name, within.isEmpty() ? nullptr : onScreen(within))); }});
    }
    void waitFor(const QString& name) {
        m_steps.append({QStringLiteral("see ") + name, [=] { return onScreen(name) != nullptr; }, [] {}});
    }
    void waitGone(const QString& name) {
        m_steps.append({QStringLiteral("gone ") + name, [=] { return onScreen(name) == nullptr; }, [] {}});
    }
    // Types text into the field name (a line edit is emptied first) and presses Enter.
    void type(const QString& name, const QString& text) {
        m_steps.append({QStringLiteral("type into ") + name, [=] { return onScreen(name) != nullptr; },
                        [=] {
                            QWidget* field = onScreen(name);
                            field->setFocus();
                            if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->clear();
                            QTest::keyClicks(field, text);
                            QTest::keyClick(field, Qt::Key_Return);
                        }});
    }
    // Waits until the line edit name inside the dialog has the keyboard, then types text one
    // key per step and Enter, each to whatever has the focus then, and waits for the dialog
    // to close.
    void typeKeys(const QString& dialog, const QString& name, const QString& text) {
        m_steps.append({QStringLiteral("focus in ") + name,
                        [=] {
                            QWidget* scope = onScreen(dialog);
                            QWidget* field = scope ? onScreen(name, scope) : nullptr;
                            return field && field->hasFocus();
                        },
                        [] {}});
        for (const QChar ch : text)
            m_steps.append({QStringLiteral("key"), [] { return true; }, [ch] {
                                press(ch == u' ' ? Qt::Key_Space : static_cast<Qt::Key>(ch.toUpper().unicode()),
                                      QString(ch));
                            }});
        m_steps.append(
            {QStringLiteral("key Enter"), [] { return true; }, [] { press(Qt::Key_Return, QStringLiteral("\r")); }});
        waitGone(dialog);
    }
    void key(const QString& name, Qt::Key k) {
        m_steps.append({QStringLiteral("key on ") + name, [=] { return onScreen(name) != nullptr; },
                        [=] { QTest::keyClick(onScreen(name), k); }});
    }
    // Lets the posted work of the last step run (language and style changes post events).
    void settle() {
        m_steps.append({QStringLiteral("settle"), [this] { return m_since.elapsed() >= 300; }, [] {}});
    }
    void pick(const QString& tile, const QString& sheet, const QString& entry) {
        tap(tile);
        tap(entry, sheet);
        waitGone(sheet);
        settle();
    }

    // From the module page: the list the action opens, a new record there, its name typed in
    // the name dialog, the editor's control tapped (when given), saved, and back to the
    // module page.
    void makeNamed(const QString& action, const QString& list, const QString& editor, const QString& nameRow,
                   const QString& name, const QString& alsoTap = {}) {
        const auto in = [&](const QString& part) { return editor + u'.' + part; };
        tap(QStringLiteral("action.") + action);
        tap(list + QStringLiteral(".new"));
        tap(in(nameRow));
        typeKeys(QStringLiteral("dEditName2"), QStringLiteral("nameField"), name);
        if (!alsoTap.isEmpty()) tap(in(alsoTap));
        tap(in(QStringLiteral("save")));
        waitGone(editor);
        tap(QStringLiteral("backButton"), list);
        waitGone(list);
    }

    void script() {
        // First start: language, phone number, the code the simulator expects.
        tap(QStringLiteral("languageCard_en"));
        tap(QStringLiteral("confirmButton"), QStringLiteral("LanguageInitV"));
        type(QStringLiteral("phoneField"), QStringLiteral("+4915112345678"));
        type(QStringLiteral("codeField"), m_code);
        waitFor(QStringLiteral("homePage"));

        // A schedule and a rule of the module, each name typed key by key while the module
        // reports and the pages below redraw.
        const QString mid = qEnvironmentVariable("HALVO_SMOKE_MODULE");
        if (!mid.isEmpty()) {
            tap(QStringLiteral("moduleHeader-") + mid);
            makeNamed(QStringLiteral("schedules"), QStringLiteral("schedulesPage"), QStringLiteral("scheduleEditorPage"),
                      QStringLiteral("name"), qEnvironmentVariable("HALVO_SMOKE_SCHEDULE_NAME"), QStringLiteral("day2"));
            makeNamed(QStringLiteral("ifThen"), QStringLiteral("rulesPage"), QStringLiteral("ruleEditorPage"),
                      QStringLiteral("editName"), qEnvironmentVariable("HALVO_SMOKE_RULE_NAME"));
            tap(QStringLiteral("backButton"));
            waitFor(QStringLiteral("homePage"));
        }

        // Settings from the drawer; theme three times, then the language four times with
        // the settings page open.
        tap(QStringLiteral("homeMenuButton"));
        tap(QStringLiteral("drawerSettings"));
        waitFor(QStringLiteral("settingsPage"));
        for (const char* mode : {"0", "1", "2"})  // light, dark, system
            pick(QStringLiteral("themeTile"), QStringLiteral("themeSheet"),
                 QStringLiteral("themeEntry_") + QLatin1String(mode));
        for (const char* lang : {"fa", "ar", "de", "en"})
            pick(QStringLiteral("languageTile"), QStringLiteral("languageSheet"),
                 QStringLiteral("languageEntry_") + QLatin1String(lang));

        // The locations page and back, then back to the home screen.
        tap(QStringLiteral("locationsTile"));
        waitFor(QStringLiteral("homeLocationsPage"));
        tap(QStringLiteral("backButton"));
        waitGone(QStringLiteral("homeLocationsPage"));
        tap(QStringLiteral("backButton"));
        waitGone(QStringLiteral("settingsPage"));

        // The drawer opened, its theme toggle used, closed with Escape.
        tap(QStringLiteral("homeMenuButton"));
        waitFor(QStringLiteral("drawerTheme"));
        m_steps.append({QStringLiteral("drawer theme toggle"), [] { return onScreen(QStringLiteral("drawerTheme")); },
                        [] {
                            QWidget* toggle = onScreen(QStringLiteral("drawerTheme"));
                            const int third = toggle->width() / 3;
                            // Every segment once, the automatic one last.
                            for (int x : {third * 2 + third / 2, third + third / 2, third / 2})
                                QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(x, toggle->height() / 2));
                        }});
        settle();
        key(QStringLiteral("cscaffold-drawer"), Qt::Key_Escape);  // the toggle leaves it open
        waitGone(QStringLiteral("drawerSettings"));

        // Log out through the drawer and its question.
        tap(QStringLiteral("homeMenuButton"));
        tap(QStringLiteral("drawerLogOut"));
        tap(QStringLiteral("confirmButton"), QStringLiteral("dConfirmation"));
        waitFor(QStringLiteral("phoneField"));

        // The demo number, then quit.
        type(QStringLiteral("phoneField"), QStringLiteral("+1 704 440 9318"));
        waitFor(QStringLiteral("homePage"));
        settle();
        m_steps.append({QStringLiteral("quit"), [] { return true; }, [] { QCoreApplication::quit(); }});
    }

    void poll() {
        if (m_at >= m_steps.size()) return;
        const Step& step = m_steps[m_at];
        if (!step.ready()) {
            if (m_since.elapsed() > m_stepLimitMs) {
                say(QStringLiteral("stuck at step %1: %2").arg(m_at + 1).arg(step.what));
                m_tick.stop();
                QCoreApplication::exit(3);
            }
            return;
        }
        say(QStringLiteral("step %1: %2").arg(m_at + 1).arg(step.what));
        ++m_at;
        m_since.restart();
        step.act();
        if (m_at == m_steps.size()) say(QStringLiteral("done"));
    }

    QList<Step> m_steps;
    qsizetype m_at = 0;
    QTimer m_tick;
    QElapsedTimer m_since;
    QString m_code;
    int m_stepLimitMs = 60000;
};

}  // namespace

class SmokePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "smoke.json")
public:
    QObject* create(const QString&, const QString&) override { return new SmokeDriver; }
};

#include "SmokeDriver.moc"
