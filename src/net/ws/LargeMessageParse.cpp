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

// One thread that never expires: the jobs run one after the other, in the order given.
struct ParseThread {
    QThreadPool pool;
    ParseThread() {
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
    }
};
Q_GLOBAL_STATIC(ParseThread, parseThread)

// Large documents waiting on the parse thread to be freed; the last of them trims.
std::atomic<int> g_releasesQueued{0};

// A large document is freed on the parse thread as well: handing its pages back to the
// system (unmapping them, trimming the heaps) takes longer than a turn of the event loop
// may.
void releaseDocument(const Json* doc) {
    ParseThread* thread = parseThread();
    if (!thread) {  // the process is ending
        delete doc;
        return;
    }
    ++g_releasesQueued;
    thread->pool.start([doc] {
        delete doc;
#if defined(__GLIBC__)
        if (--g_releasesQueued == 0) malloc_trim(0);
#else
        --g_releasesQueued;
#endif
    });
}

WsMessage parsed(QByteArray utf8) {
    WsMessage m;
    m.utf8 = std::move(utf8);
    if (std::optional<Json> value = parseJson(m.utf8)) {
        m.json = std::shared_ptr<const Json>(new Json(std::move(*value)), releaseDocument);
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
