#include "ui/kit/PageStack.h"

#include <QApplication>
#include <QKeyEvent>

namespace halvo {

namespace {
QPointer<QWidget> g_host;
}

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) { setObjectName(QStringLiteral("pageStack")); }

void PageStack::push(QWidget* page) {
    // The covered page keeps where the keyboard was, for when it shows again.
    if (QWidget* covered = currentWidget()) {
        QWidget* focus = QApplication::focusWidget();
        m_focusOf.insert(covered, covered->isAncestorOf(focus) ? focus : nullptr);
    }
    addWidget(page);
    setCurrentWidget(page);
    Q_EMIT pagesChanged();
}

bool PageStack::pop() {
    if (!canPop()) return false;
    QWidget* top = widget(count() - 1);
    m_focusOf.remove(top);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    restoreFocus();
    Q_EMIT pagesChanged();
    return true;
}

void PageStack::restoreFocus() {
    QWidget* page = currentWidget();
    if (!page) return;
    const QPointer<QWidget> kept = m_focusOf.take(page);
    QWidget* focus = QApplication::focusWidget();
    // Focus held outside the pages (a dialog over them) stays where it is.
    if (focus && !isAncestorOf(focus)) return;
    if (kept && kept->isVisibleTo(page) && kept->isEnabled()) {
        kept->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Taking the top page away lets Qt hand focus to any widget of the stack, also one on a
    // covered page: the keyboard would then work a page the user cannot see.
    if (focus && page->isAncestorOf(focus)) return;
    page->setFocus(Qt::OtherFocusReason);
}

void PageStack::replace(QWidget* page) {
    if (count() > 0) {
        QWidget* top = widget(count() - 1);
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
