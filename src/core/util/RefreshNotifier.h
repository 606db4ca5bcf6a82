#pragma once
// The application-wide signal that module data changed. It carries nothing about what
// changed: every listener re-reads what it shows. Delivery is queued, so listeners never
// run inside notify() and see every change the notifying code made before it returned.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace halvo {

enum class PageToRefresh { All };
QString toString(PageToRefresh page);  // "PageToRefresh.All"

class RefreshSubscription {
public:
    RefreshSubscription() = default;
    // Stops every later delivery, including notifications already queued.
    void cancel();
    bool isActive() const;

    struct Listener;

private:
    friend class RefreshNotifier;
    std::shared_ptr<Listener> m_listener;
};

class RefreshNotifier final : public QObject {
    Q_OBJECT
public:
    // Queues All for the listeners subscribed now; one notification per call, none merged.
    static void notify();
    // Subscribes callback until the returned handle's cancel(), or, with a context, until
    // the context is destroyed (the handle may then be dropped).
    static RefreshSubscription listen(std::function<void(PageToRefresh)> callback, QObject* context = nullptr);

private:
    RefreshNotifier() = default;
    static RefreshNotifier& instance();
};

}  // namespace halvo
