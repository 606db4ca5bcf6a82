/*
 * Opens and closes the pages of one PageStack, and carries an editor's value back to the coroutine
 * that opened it. A page built by the factory goes on top through push, which ties its m_results
 * entry to the page's life; openForAny puts a shared slot in that entry and waits for the page to
 * be destroyed. closeWith fills the slot before the page goes, so the waiter wakes to the value,
 * or to none after a plain close. Index 0 is the first page, which back and closeWith leave in
 * place.
 */
#include "ui/nav/Navigator.h"

#include "core/log/LogA.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/LeaveCheck.h"

#include <qcoro/qcorosignal.h>

namespace halvo {

namespace {
// Says once that the watched page is gone.
class PageGone final : public QObject {
    Q_OBJECT
public:
    // The relay belongs to the waiting coroutine, not to the page, so it is still alive when the
    // page's destroyed signal arrives.
    explicit PageGone(QWidget* page) { connect(page, &QObject::destroyed, this, &PageGone::gone); }
Q_SIGNALS:
    void gone();
};

const char* const kLeaving = "halvo.leaving";
}  // namespace

Navigator::Navigator(PageStack* stack) : QObject(stack), m_stack(stack) {
    setObjectName(QStringLiteral("navigator"));
    // The navigator dies with its stack; one deleted before it leaves the stack popping.
    QPointer<Navigator> self(this);
    stack->setBackHandler([self, stack] {
        if (self) self->back();
        else stack->pop();
    });
}

Navigator::~Navigator() = default;

Navigator* Navigator::of(const QWidget* widget) {
    PageStack* stack = PageStack::of(widget);
    // The widget may be the stack itself. The search below takes direct children only, so the
    // navigator of a stack nested inside a page is not mistaken for this one's.
    if (!stack && widget) stack = qobject_cast<PageStack*>(const_cast<QWidget*>(widget));
    return stack ? stack->findChild<Navigator*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* Navigator::open(Screen screen, ScreenArgs args) {
    QWidget* page = m_factory ? m_factory(screen, args) : nullptr;
    if (!page) {
        LogA::w(QStringLiteral("No page for screen ") + screenKey(screen));
        return nullptr;
    }
    push(page);
    Q_EMIT opened(screen, page);
    return page;
}

void Navigator::push(QWidget* page) {
    // When destroyed fires, the page's widget part is already gone: the pointer serves as a hash
    // key here and must not be dereferenced.
    connect(page, &QObject::destroyed, this, [this, page] { m_results.remove(page); });
    m_stack->push(page);
}

QWidget* Navigator::openAsFirst(Screen screen, ScreenArgs args) {
    QWidget* page = m_factory ? m_factory(screen, args) : nullptr;
    if (!page) {
        LogA::w(QStringLiteral("No page for screen ") + screenKey(screen));
        return nullptr;
    }
    setFirst(page);
    Q_EMIT opened(screen, page);
    return page;
}

void Navigator::setFirst(QWidget* page) { m_stack->setFirst(page); }

QCoro::Task<std::optional<std::any>> Navigator::openForAny(Screen screen, ScreenArgs args) {
    QWidget* page = open(screen, std::move(args));
    if (!page) co_return std::nullopt;
    auto slot = std::make_shared<std::optional<std::any>>();
    m_results.insert(page, slot);
    // A page closes on a later turn of the event loop, so listening after the push is in time.
    auto gone = std::make_unique<PageGone>(page);
    co_await qCoro(gone.get(), &PageGone::gone);
    // The coroutine shares ownership of the slot, so the value outlives the m_results entry that
    // push's connection removes.
    co_return *slot;
}

QWidget* Navigator::top() const { return m_stack->count() ? m_stack->widget(m_stack->count() - 1) : nullptr; }

int Navigator::depth() const { return m_stack->count(); }

void Navigator::back() {
    QWidget* page = top();
    if (!page || m_stack->indexOf(page) <= 0 || page->property(kLeaving).toBool()) return;
    auto* base = dynamic_cast<LeaveCheck*>(page);
    if (!base) {
        close(page);
        return;
    }
    // A second back while the page is still deciding (its question is open) adds nothing.
    page->setProperty(kLeaving, true);
    QPointer<Navigator> self(this);
    // With the page as context, the answer is dropped if the page dies first, so the captured
    // pointer is valid inside. Clearing the mark lets back ask again after a refusal.
    QCoro::connect(base->mayLeave(), page, [self, page](bool leave) {
        page->setProperty(kLeaving, false);
        if (leave && self) self->close(page);
    });
}

void Navigator::backToFirst() {
    while (m_stack->canPop()) m_stack->pop();
}

bool Navigator::close(QWidget* page) { return closeWith(page, std::any()); }

bool Navigator::closeWith(QWidget* page, std::any value) {
    const int index = page ? m_stack->indexOf(page) : -1;
    if (index <= 0) return false;
    // The value must be stored before the page is removed, since its destruction drops the entry
    // and wakes the waiter. An empty std::any, as close passes, leaves the slot at none.
    if (value.has_value())
        if (auto it = m_results.find(page); it != m_results.end()) **it = std::move(value);
    if (index == m_stack->count() - 1) return m_stack->pop();
    // A page below the top is taken out by itself: with four pages, index 2 goes and index 3
    // stays. Deletion is deferred because the page may be calling finish on itself and still has
    // code to return to.
    m_stack->removeWidget(page);
    page->deleteLater();
    Q_EMIT m_stack->pagesChanged();
    return true;
}

}  // namespace halvo

#include "Navigator.moc"
