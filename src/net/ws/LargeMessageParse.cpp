#include "net/ws/LargeMessageParse.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace halvo {

namespace {

// Several documents freed within one turn of the event loop share one trim.
std::atomic<bool> g_trimQueued{false};

void releaseFreeHeapSoon() {
#if defined(__GLIBC__)
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_trimQueued.exchange(true)) return;
    QMetaObject::invokeMethod(
        app,
        [] {
            g_trimQueued = false;
            malloc_trim(0);
        },
        Qt::QueuedConnection);
#endif
}

// One thread that never expires: the jobs run one after the other, in the order given.
struct ParseThread {
    QThreadPool pool;
    ParseThread() {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
    }
};
Q_GLOBAL_STATIC(ParseThread, parseThread)

WsMessage parsed(QByteArray utf8) {
    WsMessage m;
    m.utf8 = std::move(utf8);
    if (std::optional<Json> value = parseJson(m.utf8)) {
        m.json = std::shared_ptr<const Json>(new Json(std::move(*value)), [](const Json* doc) {
            delete doc;
            releaseFreeHeapSoon();
        });
    } else {
        m.badJson = true;
    }
    return m;
}

}  // namespace

void parseLargeMessage(QByteArray utf8, QObject* context, std::function<void(WsMessage)> done) {
    ParseThread* thread = parseThread();
    if (!thread) return;  // the process is ending
    thread->pool.start([utf8 = std::move(utf8), context = QPointer<QObject>(context), done = std::move(done)]() mutable {
        auto message = std::make_shared<WsMessage>(parsed(std::move(utf8)));
        // Handed to the main thread through the application object, which outlives the
        // context; whether the context is still there is asked on the main thread only.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app,
            [context = std::move(context), done = std::move(done), message = std::move(message)] {
                if (context) done(std::move(*message));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace halvo
