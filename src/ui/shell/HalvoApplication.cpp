/*
 * Wraps Qt's event delivery so that an exception stops at the event that raised it, and chains a
 * message handler that copies Qt's critical and fatal messages to the log.
 */
#include "ui/shell/HalvoApplication.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/Uncaught.h"

#include <QEvent>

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
    // The earlier handler runs first, so the usual output comes before the log entry.
    if (previousHandler) previousHandler(type, context, message);
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const QString where =
            context.file ? QStringLiteral("%1:%2").arg(QString::fromUtf8(context.file)).arg(context.line) : QString();
        LogA::e(QStringLiteral("Uncaught Frontkit error"), message, where);
    }
}

}  // namespace

// Install once: a second call would store toolkitMessage as its own predecessor, and the next
// message would recurse without end.
void installToolkitErrorHook() { previousHandler = qInstallMessageHandler(toolkitMessage); }

}  // namespace halvo::ui
