#include "ui/kit/Focus.h"

#include "ui/kit/CScaffold.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace halvo {

namespace {
bool takesTab(const QWidget* w, const QWidget* root) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(root) && w->isEnabled();
}
bool isTextInput(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w)) return !e->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}
bool inAppBar(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const CAppBar2*>(p)) return true;
    return false;
}
}  // namespace

QWidget* firstFocusTarget(QWidget* root) {
    if (!root) return nullptr;
    QWidget* control = nullptr;
    QWidget* barControl = nullptr;
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (!root->isAncestorOf(w) || !takesTab(w, root)) continue;
        if (isTextInput(w)) return w;
        if (inAppBar(w, root)) {
            if (!barControl) barControl = w;
        } else if (!control) {
            control = w;
        }
    }
    return control ? control : barControl;
}

bool holdsFocus(const QWidget* root) {
    const QWidget* focus = QApplication::focusWidget();
    return root && focus && (focus == root || root->isAncestorOf(focus));
}

}  // namespace halvo
