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
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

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
// A scroll area only shows what it holds. The controls inside take the keys (and scroll
// it, see bringIntoView), so the area is a stop of its own only when nothing else scrolls it
// by keys: no control inside, more content than shows. Then it shows the kit's ring.
bool holdsTabStop(const QScrollArea* area) {
    const QWidget* body = area->widget();
    if (!body) return false;
    const QList<QWidget*> inside = body->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [body](const QWidget* w) { return takesTab(w, body); });
}
bool scrollsOnlyByItself(const QScrollArea* area) {
    return !holdsTabStop(area) && (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0);
}
bool passesKeysOn(const QWidget* w) {
    const auto* area = qobject_cast<const QScrollArea*>(w);
    return area && !scrollsOnlyByItself(area);
}
const CAppBar2* appBarOf(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (auto* bar = qobject_cast<const CAppBar2*>(p)) return bar;
    return nullptr;
}
}  // namespace

QWidget* firstFocusTarget(QWidget* root) {
    if (!root) return nullptr;
    QWidget* control = nullptr;
    QWidget* barAction = nullptr;
    QWidget* back = nullptr;
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain()) {
        if (!root->isAncestorOf(w) || !takesTab(w, root) || passesKeysOn(w)) continue;
        if (isTextInput(w)) return w;
        if (const CAppBar2* bar = appBarOf(w, root)) {
            if (w == bar->backButton()) {
                if (!back) back = w;
            } else if (!barAction) {
                barAction = w;
            }
        } else if (!control) {
            control = w;
        }
    }
    return control ? control : barAction ? barAction : back;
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

// The kit's ring drawn over what a widget shows (its children included), for a widget that
// draws no focus mark of its own.
class FocusRingOverlay final : public QWidget {
public:
    // Shows or hides target's ring; made the first time it shows.
    static void set(QWidget* target, bool on) {
        FocusRingOverlay* ring = nullptr;
        for (QObject* child : target->children())
            if ((ring = dynamic_cast<FocusRingOverlay*>(child))) break;
        if (!on) {
            if (ring) ring->hide();
            return;
        }
        if (!ring) ring = new FocusRingOverlay(target);
        ring->setGeometry(target->rect());
        ring->raise();
        ring->show();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != parent()) return false;
        if (e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        drawFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), Radius::s);
    }

private:
    explicit FocusRingOverlay(QWidget* target) : QWidget(target) {
        setObjectName(target->objectName() + QStringLiteral(".focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        target->installEventFilter(this);
        hide();
    }
};

// Shows the ring of a widget that asked for one while it has the keys.
class RingWhileFocused final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn)
            FocusRingOverlay::set(static_cast<QWidget*>(o), showsFocusMark(static_cast<QFocusEvent*>(e)->reason()));
        else if (e->type() == QEvent::FocusOut)
            FocusRingOverlay::set(static_cast<QWidget*>(o), false);
        return false;
    }
};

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
            if (auto* area = qobject_cast<QScrollArea*>(o))
                FocusRingOverlay::set(area, showsFocusMark(static_cast<QFocusEvent*>(e)->reason()) && !passesKeysOn(area));
            break;
        case QEvent::FocusOut:
            if (auto* area = qobject_cast<QScrollArea*>(o)) FocusRingOverlay::set(area, false);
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
            // A scroll area whose controls take the keys is no stop: on to its first one.
            const bool stop = !passesKeysOn(w);
            if (stop) bringIntoView(w);
            if (stop && !shownPart(w).isEmpty()) {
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

void drawsFocusRing(QWidget* w) {
    static QPointer<RingWhileFocused> rings;
    if (!rings) rings = new RingWhileFocused(qApp);
    w->installEventFilter(rings);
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
