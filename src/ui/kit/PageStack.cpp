#include "ui/kit/PageStack.h"

#include <QKeyEvent>

namespace halvo {

namespace {
QPointer<QWidget> g_host;
}

PageStack::PageStack(QWidget* parent) : QStackedWidget(parent) { setObjectName(QStringLiteral("pageStack")); }

void PageStack::push(QWidget* page) {
    addWidget(page);
    setCurrentWidget(page);
    Q_EMIT pagesChanged();
}

bool PageStack::pop() {
    if (!canPop()) return false;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    Q_EMIT pagesChanged();
    return true;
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
