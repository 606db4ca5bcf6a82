#include "ui/shell/AppBootstrap.h"

#include "core/time/Timeout.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/StartTimeline.h"
#include "store/SecureStore.h"
#include "ui/kit/AppNotice.h"
#include "ui/shell/FirstFrame.h"
#include "ui/shell/ShellFrame.h"
#include "ui/shell/StartupViews.h"

#include <QApplication>
#include <QEvent>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace halvo::ui {

AppBootstrap::AppBootstrap(Routine routine, Builder builder, FailureHook onFailure, QWidget* parent)
    : QWidget(parent), m_builder(std::move(builder)) {
    m_stack = new QStackedLayout(this);
    auto* pages = new QStackedWidget;
    m_progress = new StartupProgressView;
    // The failure view (with its right-to-left line) is built only when needed: laying it
    // out would cost the first frame its text shaping.
    pages->addWidget(m_progress);
    m_shellFrame = buildShellFrame(pages);
    m_stack->addWidget(m_shellFrame);
    m_progress->setStage(m_stage);
    keepShellColours();

    onFirstFrame(this, [this] {
        startMark("shell-first-frame");
        Q_EMIT firstPainted();
        m_progress->showTexts();
        onFirstFrame(this, [this] {
            startMark("progress-shown");
            m_progressShown = true;
            Q_EMIT progressShown();
        });
    });
    drive(std::move(routine), this, std::move(onFailure));
}

AppBootstrap::~AppBootstrap() = default;

QCoro::Task<> AppBootstrap::drive(Routine routine, QPointer<AppBootstrap> self, FailureHook onFailure) {
    std::exception_ptr error;
    // A named local, not a temporary inside co_await: GCC 12 mishandles the lifetime of
    // temporaries with non-trivial destructors across the suspension.
    std::function<void(const QString&)> setter = [self](const QString& label) {
        if (self) self->setStage(label);
    };
    // The whole progress view reaches the screen before the first stage runs: wait one turn
    // of the event loop (the window is shown by then), then for the frame that shows the
    // view with its texts. A shell that is not on screen, or gets no such frame within a
    // second (on the default clock), starts at once.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    if (self && self->isVisible() && !self->m_progressShown) {
        auto shown = signalWithin(self.data(), &AppBootstrap::progressShown, std::chrono::seconds(1));
        co_await std::move(shown);
    }
    startMark("routine");
    try {
        co_await routine(setter);
    } catch (...) {
        error = std::current_exception();
    }
    // The hook hears of a failure even when the shell is gone.
    if (error && onFailure) onFailure(error);
    if (self) self->finished(error);
}

// An application style sheet (the app's theme, applied while start-up still runs) replaces
// the palettes of the widgets it polishes, the shell's own among them; a style sheet of the
// shell's frame outranks it. Set only once the app has one: a style sheet costs the first
// frame its parsing and polish.
void AppBootstrap::keepShellColours() {
    if (qApp->styleSheet().isEmpty() || !m_shellFrame->styleSheet().isEmpty()) return;
    m_shellFrame->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(shellTextColour().name()));
}

void AppBootstrap::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) keepShellColours();
    QWidget::changeEvent(event);
}

void AppBootstrap::setStage(const QString& label) {
    if (label == m_stage) return;
    startMark(qPrintable(label));
    m_stage = label;
    redraw();
}

void AppBootstrap::finished(std::exception_ptr error) {
    if (error) {
        m_error = error;
    } else {
        m_ready = true;
    }
    redraw();
    if (m_ready) tellAboutMemoryOnlySecrets();
}

// Once per run, in the window: without a usable keyring, secrets do not outlive this run.
void AppBootstrap::tellAboutMemoryOnlySecrets() {
    const SecureStore* store = ServiceRegistry::find<SecureStore>();
    if (!store || store->mode() != SecureStore::Mode::MemoryOnly || !m_app) return;
    const QString text =
        tr("No system keyring answered: module passwords and your sign-in are kept only until the app closes.");
    // After the application's first frame and what that frame opens (the language screen),
    // so the notice is on top.
    onFirstFrame(m_app,
                 [text] { QTimer::singleShot(0, qApp, [text] { AppNotice::info(text, std::chrono::seconds(6)); }); });
}

void AppBootstrap::redraw() {
    auto* pages = qobject_cast<QStackedWidget*>(m_progress->parentWidget());
    if (m_ready) {
        if (!m_app && m_builder) {
            startMark("root-build");
            m_app = m_builder();
            startMark("root-built");
            if (m_app) m_stack->addWidget(m_app);
        }
        if (m_app) m_stack->setCurrentWidget(m_app);
    } else if (m_error) {
        if (!m_failure) {
            m_failure = new StartupFailureView;
            pages->addWidget(m_failure);
        }
        m_failure->setFailure(m_stage, m_error);
        pages->setCurrentWidget(m_failure);
    } else {
        m_progress->setStage(m_stage);
        pages->setCurrentWidget(m_progress);
    }
    Q_EMIT redrawn();
}

}  // namespace halvo::ui
