// The start-up shell's first frames: the first one holds the progress view without its texts
// (no font is needed for it), the next one the whole view, and only then does the start-up
// routine begin. Logo and spinner keep their place from one frame to the next. This folder
// is its own process so that the first case sees what a real first start sees: no theme and
// no font loaded yet, the fonts being looked up on a pool thread meanwhile.
#include "support/FakeClock.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/FontWarmup.h"
#include "ui/shell/StartupViews.h"
#include "ui/theme/AppFonts.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeManager.h"

#include <QFontDatabase>
#include <QLabel>
#include <QSvgWidget>
#include <QThreadPool>
#include <QtTest>
#include <optional>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

using namespace halvo;

namespace {
struct Frames {
    std::optional<bool> textsAtFirstFrame;
    std::optional<QString> stageAtFirstFrame;
    std::optional<QString> stageWhenShown;
    QPoint logoAtFirstFrame, spinnerAtFirstFrame;
    QImage firstFrame, wholeView;
    QStringList missingGlyphs;
    bool routineStarted = false;
    bool routineStartedBeforeShown = false;
};

QPoint placeOf(const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); }

// A shell whose routine records that it ran and then waits for the gate; f hears of both
// frames.
struct WatchedShell {
    explicit WatchedShell(Frames& f)
        : shell(
              [&f, this](std::function<void(const QString&)> setStage) -> QCoro::Task<> {
                  f.routineStarted = true;
                  setStage(QStringLiteral("preferences"));
                  if (!released) {
                      gate.setSingleShot(true);
                      gate.start(std::chrono::minutes(1));
                      co_await gate;
                  }
              },
              [] { return new QLabel(QStringLiteral("root")); }, [](std::exception_ptr) {}) {
        ui::StartupProgressView* progress = shell.progressView();
        logo = progress->findChild<QSvgWidget*>();
        spinner = progress->findChild<ui::StartupSpinner*>();
        QObject::connect(&shell, &ui::AppBootstrap::firstPainted, &shell, [this, &f, progress] {
            f.textsAtFirstFrame = progress->textsShown();
            f.stageAtFirstFrame = shell.stage();
            f.logoAtFirstFrame = placeOf(logo);
            f.spinnerAtFirstFrame = placeOf(spinner);
            f.firstFrame = shell.grab().toImage();
        });
        QObject::connect(&shell, &ui::AppBootstrap::progressShown, &shell, [this, &f] {
            f.stageWhenShown = shell.stage();
            f.routineStartedBeforeShown = f.routineStarted;
            f.wholeView = shell.grab().toImage();
            f.missingGlyphs = test::missingGlyphs(&shell);
        });
    }
    ~WatchedShell() {
        // A routine still waiting would never end.
        if (!shell.isReady()) {
            release();
            QTRY_VERIFY(shell.isReady());
        }
    }
    // Lets the routine finish, whether it waits already or has not begun yet.
    void release() {
        released = true;
        gate.start(0);
    }
    bool released = false;
    QTimer gate;
    ui::AppBootstrap shell;
    const QSvgWidget* logo = nullptr;
    const ui::StartupSpinner* spinner = nullptr;
};
}  // namespace

class ShellFirstFrameTest : public QObject {
    Q_OBJECT
    // The shell's fallback (start anyway when no frame has come within a second) counts on
    // the default clock; this clock never moves, so however slow the machine, the routine
    // waits for the frame that completes the view.
    test::FakeClock m_clock;

private Q_SLOTS:
    void initTestCase() {
        m_clock.makeDefault();
        ui::warmFontsInBackground();  // as the client's main() does
    }
    // Runs first: a process that has drawn no text yet.
    void firstFrameThenWholeViewThenRoutine_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("client size") << QSize(1024, 720);
        QTest::newRow("short window") << QSize(420, 260);
    }
    void firstFrameThenWholeViewThenRoutine() {
        QFETCH(QSize, size);
        Frames f;
        WatchedShell w(f);
        QVERIFY(w.logo && w.spinner);
        w.shell.resize(size);
        w.shell.show();
        QTRY_VERIFY(f.stageWhenShown.has_value());
        QCOMPARE(f.textsAtFirstFrame, std::optional<bool>(false));
        QCOMPARE(*f.stageAtFirstFrame, QStringLiteral("startup"));
        QCOMPARE(*f.stageWhenShown, QStringLiteral("startup"));
        QVERIFY(!f.routineStartedBeforeShown);
        QVERIFY(w.shell.progressView()->textsShown());
        QVERIFY(f.missingGlyphs.isEmpty());
        // The place kept for the texts matched them to a few pixels: nothing jumps.
        const QPoint logoMoved = placeOf(w.logo) - f.logoAtFirstFrame;
        QVERIFY2(logoMoved.manhattanLength() <= 3,
                 qPrintable(QStringLiteral("logo moved by %1,%2").arg(logoMoved.x()).arg(logoMoved.y())));
        QVERIFY((placeOf(w.spinner) - f.spinnerAtFirstFrame).manhattanLength() <= 3);
        // The first frame drew the logo and spinner on the shell's own background.
        QVERIFY(test::distinctColours(f.firstFrame) > 5);
        QVERIFY(test::distinctColours(f.wholeView) > test::distinctColours(f.firstFrame));
        const QDir dir(test::shotDir());
        const QString name = QStringLiteral("startup-%1x%2").arg(size.width()).arg(size.height());
        QVERIFY(f.firstFrame.save(dir.filePath(name + QStringLiteral("-first-frame.png"))));
        QVERIFY(f.wholeView.save(dir.filePath(name + QStringLiteral("-whole.png"))));
        w.release();
        QTRY_VERIFY(w.shell.isReady());
    }

    // Start-up applies the stored theme and language while the progress view is on screen;
    // the view keeps its own light look, its texts dark on its light background.
    void wholeViewUnderTheAppTheme_data() { test::addShotRows(); }
    void wholeViewUnderTheAppTheme() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        Frames f;
        WatchedShell w(f);
        w.shell.resize(1024, 720);
        w.shell.show();
        QTRY_VERIFY(f.stageWhenShown.has_value());
        const QList<QLabel*> texts = w.shell.progressView()->findChildren<QLabel*>();
        QVERIFY(!texts.isEmpty());
        QList<QFont> fonts;
        for (const QLabel* text : texts) fonts << text->font();
        const QPoint logoBefore = placeOf(w.logo);
        test::applyShotMode(dark, lang);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QLabel* text = texts[i];
            QVERIFY2(text->palette().color(text->foregroundRole()).lightness() < 80,
                     qPrintable(text->text() + QStringLiteral(" is drawn light")));
            QCOMPARE(text->font().family(), fonts[i].family());
            QCOMPARE(QFontInfo(text->font()).pixelSize(), QFontInfo(fonts[i]).pixelSize());
        }
        QCOMPARE(placeOf(w.logo), logoBefore);
        test::saveShot(&w.shell, QStringLiteral("startup-progress-%1_%2")
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), lang));
    }
    void cleanupTestCase() { test::resetShotMode(); }

    // A shell that is never shown gets no frame: the routine must not wait for one (nor for
    // the fallback: the clock does not move).
    void hiddenShellStartsWithoutFrames() {
        bool started = false;
        ui::AppBootstrap shell(
            [&started](std::function<void(const QString&)>) -> QCoro::Task<> {
                started = true;
                co_return;
            },
            [] { return new QWidget; }, [](std::exception_ptr) {});
        QTRY_VERIFY(started);
        QTRY_VERIFY(shell.isReady());
    }

    // The pool thread and the theme both ask for the app's fonts: whichever comes first
    // registers them, once, and both see the same family.
    void appFontsRegisteredOnce() {
        QThreadPool::globalInstance()->waitForDone();
        const QString family = appFontFamily();
        QVERIFY(QFontDatabase::families().contains(family));
        ThemeManager::instance().ensureInstalled();
        QCOMPARE(Theme::fontFamily(), family);
        // Three files, at most three registrations.
        QVERIFY(QFontDatabase::applicationFontFamilies(3).isEmpty());
    }
};
HALVO_TEST(ShellFirstFrameTest)

#include "tst_shell_first_frame.moc"
