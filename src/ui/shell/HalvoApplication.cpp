#include "ui/shell/HalvoApplication.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/Uncaught.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace halvo::ui {

HalvoApplication::HalvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HalvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        uncaughtErrorHandler(std::current_exception());
        return false;
    }
}

namespace {
QtMessageHandler previousHandler = nullptr;

void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (previousHandler) previousHandler(type, context, message);
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const QString where =
            context.file ? QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line) : QString();
        LogA::e(QStringLiteral("Uncaught Frontkit error"), message, where);
    }
}

class FirstFrameFilter : public QObject {
public:
    FirstFrameFilter(QWidget* window, std::function<void()> fn) : QObject(window), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // A top-level widget paints its whole tree while handling UpdateRequest.
        if ((event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint) && m_fn) {
            // Run after this paint has finished and reached the window.
            QTimer::singleShot(0, parent(), std::exchange(m_fn, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_fn;
};
}  // namespace

void installToolkitErrorHook() { previousHandler = qInstallMessageHandler(toolkitMessage); }

void onFirstFrame(QWidget* window, std::function<void()> fn) {
    window->installEventFilter(new FirstFrameFilter(window, std::move(fn)));
}

}  // namespace halvo::ui
