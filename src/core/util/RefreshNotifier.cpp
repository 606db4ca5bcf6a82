/*
 * Keeps a process-wide list of refresh listeners and calls them through the event loop. listen()
 * stores a Listener that the returned handle shares; notify() copies the live ones into a snapshot
 * and queues one call that runs their callbacks. Liveness is tested again at delivery, since a
 * listener can end while the call waits.
 */
#include "core/util/RefreshNotifier.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/EnumText.h"

#include <QCoreApplication>
#include <vector>

namespace halvo {

struct RefreshSubscription::Listener {
    std::function<void(PageToRefresh)> callback;
    bool active = true;
    // A null QPointer alone could mean either no context given or a context destroyed; this flag
    // tells them apart.
    bool hasContext = false;
    QPointer<QObject> context;

    bool live() const { return active && (!hasContext || context); }
};

namespace {
// Listeners in subscription order; ended ones are dropped at the next notify. The list
// keeps them alive, so a caller with a context object may drop the returned handle.
std::vector<std::shared_ptr<RefreshSubscription::Listener>>& listeners() {
    static std::vector<std::shared_ptr<RefreshSubscription::Listener>> list;
    return list;
}
}  // namespace

QString toString(PageToRefresh) { return enumText("PageToRefresh", "All"); }

void RefreshSubscription::cancel() {
    // Copies of a handle share one listener, so cancelling one ends them all; a
    // default-constructed handle does nothing.
    if (m_listener) m_listener->active = false;
}

bool RefreshSubscription::isActive() const { return m_listener && m_listener->live(); }

RefreshNotifier& RefreshNotifier::instance() {
    static RefreshNotifier* notifier = new RefreshNotifier();  // lives as long as the process
    return *notifier;
}

void RefreshNotifier::notify() {
    std::vector<std::shared_ptr<RefreshSubscription::Listener>> snapshot;
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end();) {
        if (!(*it)->live()) {
            it = list.erase(it);
            continue;
        }
        // The snapshot fixes who gets this notification and lets callbacks call listen() or
        // notify() without disturbing the loop that runs them.
        snapshot.push_back(*it);
        ++it;
    }
    if (snapshot.empty()) return;
    QMetaObject::invokeMethod(
        &instance(),
        [snapshot = std::move(snapshot)] {
            for (const auto& l : snapshot) {
                if (!l->live()) continue;
                // Caught per listener, so one that throws a standard exception does not keep the
                // later ones from running.
                try {
                    l->callback(PageToRefresh::All);
                } catch (const std::exception& e) {
                    LogA::w(QStringLiteral("Refresh listener failed"), errorText(e));
                }
            }
        },
        Qt::QueuedConnection);
}

RefreshSubscription RefreshNotifier::listen(std::function<void(PageToRefresh)> callback, QObject* context) {
    RefreshSubscription sub;
    sub.m_listener = std::make_shared<RefreshSubscription::Listener>();
    sub.m_listener->callback = std::move(callback);
    sub.m_listener->hasContext = context != nullptr;
    sub.m_listener->context = context;
    listeners().push_back(sub.m_listener);
    return sub;
}

}  // namespace halvo
