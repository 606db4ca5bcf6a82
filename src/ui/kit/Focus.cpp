#include "ui/kit/Focus.h"

#include "ui/kit/CScaffold.h"
#include "ui/theme/Theme.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>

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

namespace {

bool g_keyboardInUse = false;
// Unseen Tab stops passed over in a row; a page made only of such stops ends the walk.
int g_hops = 0;

// What the window shows of w: its rectangle cut by every parent's.
QRect shownPart(const QWidget* w) {
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && !r.isEmpty(); p = p->parentWidget())
        r &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    return r;
}

// Scrolls every scroll area around w so that w shows: the innermost first, as an outer area
// places what the inner one moved. QScrollArea follows Tab only when the keys were already
// inside it: Tab from the app bar or the footer into the body would leave the control out
// of view.
void bringIntoView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w);
}

bool isPlainEnter(const QKeyEvent* k) {
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Outside a QDialog Qt's push and tool buttons let Enter pass to their parents (a form
// would take it as "save", a tappable card around the button as its own tap). A default
// button of a QDialog presses itself.
QAbstractButton* buttonEnterClicks(QObject* o) {
    if (auto* p = qobject_cast<QPushButton*>(o)) return p->autoDefault() || p->isDefault() ? nullptr : p;
    return qobject_cast<QToolButton*>(o);
}

class KeyboardRules final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: {
            g_keyboardInUse = true;
            auto* k = static_cast<QKeyEvent*>(e);
            QAbstractButton* b = isPlainEnter(k) ? buttonEnterClicks(o) : nullptr;
            // Only where the key arrives, not again on its way up through the parents.
            if (b && b->window()->focusWidget() == b) {
                if (b->isEnabled()) b->click();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::Wheel: g_keyboardInUse = false; break;
        case QEvent::FocusIn:
            if (o->isWidgetType()) follow(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason());
            break;
        default: break;
        }
        return false;
    }

private:
    static void follow(QWidget* w, Qt::FocusReason reason) {
        if (w->isWindow()) return;
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason: {
            bringIntoView(w);
            if (!shownPart(w).isEmpty()) {
                g_hops = 0;
                return;
            }
            // Once the focus change is over: the next stop the same way.
            if (++g_hops > 200) return;
            const bool back = reason == Qt::BacktabFocusReason;
            QMetaObject::invokeMethod(w, [w, back] {
                if (!w->hasFocus()) return;
                QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                              back ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::sendEvent(w, &tab);
            }, Qt::QueuedConnection);
            return;
        }
        case Qt::ShortcutFocusReason: bringIntoView(w); return;
        // A click lands on what shows; the focus a page gives back after a redraw lands in a
        // body that may not be laid out yet, where the page keeps its own scroll position.
        default: return;
        }
    }
};

}  // namespace

void installKeyboardRules() {
    static QPointer<KeyboardRules> rules;
    if (rules || !qApp) return;
    rules = new KeyboardRules(qApp);
    qApp->installEventFilter(rules);
}

bool keyboardInUse() { return g_keyboardInUse; }

bool showsFocusMark(Qt::FocusReason reason) {
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) return true;
    return reason != Qt::MouseFocusReason && g_keyboardInUse;
}

bool cycleFocusWithin(QWidget* root, bool next) {
    // The whole window's chain, not only the run after root: a widget moved under root later
    // (the drawer put into its panel) keeps its place further along.
    QList<QWidget*> chain;
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->focusProxy())
            chain.append(w);
    if (chain.isEmpty()) return true;
    const qsizetype at = chain.indexOf(root->window()->focusWidget());
    const qsizetype n = chain.size();
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void drawFocusRing(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setPen(QPen(Theme::colors().primary, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

}  // namespace halvo
