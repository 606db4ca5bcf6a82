#pragma once
// Foreground and background of the application. The window going hidden or minimised is
// the background, coming back is the foreground; focus moving to another window is
// neither. The foreground flag starts true, so discovery scans run from the first start.
#include <QObject>
#include <functional>
#include <qcoro/qcorotask.h>

namespace halvo {

class AppLifecycle final : public QObject {
    Q_OBJECT
public:
    static AppLifecycle& instance();
    static bool isForeground() { return instance().m_foreground; }

    // A step of the return to the foreground, run after the hub's resume in the order added
    // (the home-location sync); a failure is logged and the next steps still run.
    using ResumeStep = std::function<QCoro::Task<>()>;
    void addResumeStep(QString name, ResumeStep step);

    // What the window reports; runs the background and resumed steps.
    void backgrounded();
    QCoro::Task<> resumed();

    // Tests: forget the steps and start in the foreground again.
    void resetForTests();

Q_SIGNALS:
    void foregroundChanged(bool foreground);

private:
    AppLifecycle() = default;
    bool m_foreground = true;
    QList<std::pair<QString, ResumeStep>> m_steps;
};

}  // namespace halvo
