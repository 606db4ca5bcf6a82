#pragma once
// The start-up shell: shows its progress view (the current stage as a support code), starts
// the start-up routine once that whole view has reached the screen, shows the failure page when a
// step fails, and the application once start-up is done.
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

class QStackedLayout;

namespace halvo::ui {

class StartupProgressView;
class StartupFailureView;

class AppBootstrap : public QWidget {
    Q_OBJECT
public:
    using Routine = std::function<QCoro::Task<>(std::function<void(const QString&)>)>;
    using Builder = std::function<QWidget*()>;
    using FailureHook = std::function<void(std::exception_ptr)>;

    AppBootstrap(Routine routine, Builder builder, FailureHook onFailure, QWidget* parent = nullptr);
    ~AppBootstrap() override;

    QString stage() const { return m_stage; }
    bool isReady() const { return m_ready; }
    bool hasError() const { return static_cast<bool>(m_error); }
    StartupProgressView* progressView() const { return m_progress; }
    StartupFailureView* failureView() const { return m_failure; }
    QWidget* application() const { return m_app; }

Q_SIGNALS:
    // Emitted on every redraw caused by a new stage, the failure or readiness.
    void redrawn();
    // Emitted once, after the shell's first frame has been painted: the progress view's
    // frame, logo and spinner; its texts come in the next frame.
    void firstPainted();
    // Emitted once, when the whole progress view has been painted (the routine starts then).
    void progressShown();

protected:
    void changeEvent(QEvent* event) override;

private:
    static QCoro::Task<> drive(Routine routine, QPointer<AppBootstrap> self, FailureHook onFailure);
    void setStage(const QString& label);
    void finished(std::exception_ptr error);
    void tellAboutMemoryOnlySecrets();
    void redraw();
    void keepShellColours();

    QString m_stage = QStringLiteral("startup");
    std::exception_ptr m_error;
    bool m_ready = false;
    bool m_progressShown = false;
    Builder m_builder;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_shellFrame = nullptr;
    StartupProgressView* m_progress = nullptr;
    StartupFailureView* m_failure = nullptr;
    QPointer<QWidget> m_app;
};

}  // namespace halvo::ui
