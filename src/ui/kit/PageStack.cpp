#include "ui/kit/PageStack.h"

#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Focus.h"

#include <QApplication>
#include <QKeyEvent>

namespace halvo {

namespace {
QPointer<QWidget> g_host;

bool inDialog(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* d = qobject_cast<const DialogOverlay*>(w)) return d->isVisible();
    return false;
}
}  // namespace

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("pageStack"));
    installKeyboardRules();
    connect(this, &QStackedWidget::currentChanged, this, &PageStack::coverOthers);
}

void PageStack::coverOthers() {
    QWidget* shown = currentWidget();
    for (int i = 0; i < count(); ++i)
        if (QWidget* page = widget(i); page != shown) page->setEnabled(false);
    if (shown) shown->setEnabled(true);
}

void PageStack::push(QWidget* page) {
    // The covered page keeps where the keyboard was, for when it shows again.
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* covered = currentWidget()) {
        const bool on = covered->isAncestorOf(focus);
        m_focusOf.insert(covered, {on ? focus : nullptr, on ? focus->objectName() : QString()});
    }
    // A dialog over the pages that pushed this one keeps the keys until it closes.
    const bool dialogKeeps = inDialog(focus);
    // Off the covered page first: Qt would hand the keys to the new page's first widget in
    // the chain (its back arrow) and a page that picks its own control when it shows could
    // not be told apart.
    if (!dialogKeeps && focus && isAncestorOf(focus)) focus->clearFocus();
    addWidget(page);
    setCurrentWidget(page);
    if (!dialogKeeps) giveFocus(page);
    Q_EMIT pagesChanged();
}

void PageStack::focusTop() {
    QWidget* page = currentWidget();
    if (!page || inDialog(QApplication::focusWidget())) return;
    giveFocus(page);
}

void PageStack::giveFocus(QWidget* page) {
    if (holdsFocus(page)) return;  // the page chose when it showed
    // Chosen while the page was built.
    if (QWidget* chosen = page->focusWidget(); chosen && chosen != page && chosen->isVisible() && chosen->isEnabled()) {
        chosen->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* first = firstFocusTarget(page)) first->setFocus(Qt::OtherFocusReason);
    else page->setFocus(Qt::OtherFocusReason);
}

void PageStack::setFirst(QWidget* page) {
    QWidget* old = count() ? widget(0) : nullptr;
    if (old == page) return;
    const bool oldShown = !old || currentWidget() == old;
    insertWidget(0, page);
    if (old) {
        m_focusOf.remove(old);
        removeWidget(old);
        old->deleteLater();
    }
    if (oldShown) {
        setCurrentWidget(page);
        if (!inDialog(QApplication::focusWidget())) giveFocus(page);
    }
    coverOthers();
    Q_EMIT pagesChanged();
}

bool PageStack::pop() {
    if (!canPop()) return false;
    QWidget* top = widget(count() - 1);
    m_focusOf.remove(top);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    coverOthers();
    restoreFocus();
    Q_EMIT pagesChanged();
    return true;
}

void PageStack::restoreFocus() {
    QWidget* page = currentWidget();
    if (!page) return;
    const KeptFocus keptFocus = m_focusOf.take(page);
    QWidget* kept = keptFocus.widget;
    // The page redrew while covered: the control of that name in its new body.
    if (!kept && !keptFocus.name.isEmpty()) kept = page->findChild<QWidget*>(keptFocus.name);
    QWidget* focus = QApplication::focusWidget();
    // Focus held outside the pages (a dialog over them) stays where it is.
    if (focus && !isAncestorOf(focus)) return;
    if (kept && kept->isVisibleTo(page) && kept->isEnabled()) {
        kept->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (focus && page->isAncestorOf(focus)) return;
    page->setFocus(Qt::OtherFocusReason);
}

void PageStack::replace(QWidget* page) {
    if (count() > 0) {
        QWidget* top = widget(count() - 1);
        m_focusOf.remove(top);
        removeWidget(top);
        top->deleteLater();
    }
    push(page);
}

void PageStack::keyPressEvent(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altLeft = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
    if ((escape || altLeft) && canPop()) {
        requestBack();
        event->accept();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

void PageStack::requestBack() {
    if (m_backHandler) m_backHandler();
    else pop();
}

PageStack* PageStack::of(const QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* s = qobject_cast<PageStack*>(p)) return s;
    return nullptr;
}

void WindowHost::setHost(QWidget* window) { g_host = window; }
QWidget* WindowHost::host() { return g_host.data(); }

}  // namespace halvo
