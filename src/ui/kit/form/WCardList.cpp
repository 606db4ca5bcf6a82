/*
 * Holds the cards' order twice, in m_cards and in the layout, and moveCard changes both together.
 * The event filter on each card turns Alt+Up and Alt+Down into a move at once, and a left press
 * that travels far enough into a drag. The drag carries the card's position as text; dropEvent
 * reads it back, asks dropIndex for the target and ends in moveCard as well.
 */
#include "ui/kit/form/WCardList.h"

#include "ui/kit/form/FlowLayout.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <algorithm>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace halvo {

QString WCardList::mimeType() { return QStringLiteral("application/x-halvo-card-position"); }

WCardList::WCardList(const QString& objectName, Arrangement arrangement, QWidget* parent)
    : QWidget(parent), m_arrangement(arrangement) {
    setObjectName(objectName);
    setAcceptDrops(true);
    if (arrangement == Arrangement::wrapping) {
        new FlowLayout(this, Space::s);
    } else {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(Space::s);
    }
}

void WCardList::addCard(QWidget* card) {
    card->setParent(this);
    if (card->focusPolicy() == Qt::NoFocus) card->setFocusPolicy(Qt::StrongFocus);
    card->installEventFilter(this);
    layout()->addWidget(card);
    m_cards.append(card);
    // setParent hides a widget, so the card has to be shown again.
    card->show();
}

void WCardList::clear() {
    for (QWidget* c : std::as_const(m_cards)) {
        layout()->removeWidget(c);
        delete c;
    }
    m_cards.clear();
    // Would otherwise point at a deleted card.
    m_pressed = nullptr;
}

int WCardList::indexOf(const QWidget* card) const { return int(m_cards.indexOf(const_cast<QWidget*>(card))); }

bool WCardList::moveCard(int from, int to) {
    if (from < 0 || from >= m_cards.size() || to < 0 || to >= m_cards.size() || from == to) return false;
    QWidget* card = m_cards.takeAt(from);
    m_cards.insert(to, card);
    // FlowLayout has no Q_OBJECT, so qobject_cast cannot be used to recognise it.
    if (auto* flow = dynamic_cast<FlowLayout*>(layout())) {
        flow->moveItem(from, to);
    } else {
        auto* v = static_cast<QVBoxLayout*>(layout());
        v->removeWidget(card);
        v->insertWidget(to, card);
    }
    // Emitted once both orders agree, so a slot that reads cards() sees the new one.
    Q_EMIT moved(from, to);
    return true;
}

int WCardList::dropIndex(int from, QPoint pos) const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The first card the point lies before, in reading order: a row above it, or its own
    // row before its middle.
    int before = int(m_cards.size());
    for (int i = 0; i < m_cards.size(); ++i) {
        const QRect g = m_cards[i]->geometry();
        bool isBefore;
        if (m_arrangement == Arrangement::vertical) {
            isBefore = pos.y() < g.center().y();
        } else if (pos.y() < g.top()) {
            isBefore = true;
        } else if (pos.y() <= g.bottom()) {
            // A point past the middle of a row's last card falls through to the next row's first
            // card, which it lies above.
            isBefore = rtl ? pos.x() > g.center().x() : pos.x() < g.center().x();
        } else {
            isBefore = false;
        }
        if (isBefore) {
            before = i;
            break;
        }
    }
    // Taking the card out first shifts the places after it.
    const int to = before > from ? before - 1 : before;
    // Moving card 0 to just before card 2 gives before = 2 and so to = 1. A card dropped on itself
    // gets its own position, which moveCard turns down without a signal. The clamp also yields 0
    // for an empty list.
    return std::clamp(to, 0, std::max(0, int(m_cards.size()) - 1));
}

QWidget* WCardList::cardOf(QObject* o) const {
    auto* w = qobject_cast<QWidget*>(o);
    while (w && w->parentWidget() != this) w = w->parentWidget();
    // The climb ends at a direct child of the list, which need not be a card, hence the lookup.
    return w && m_cards.contains(w) ? w : nullptr;
}

bool WCardList::eventFilter(QObject* o, QEvent* e) {
    QWidget* card = cardOf(o);
    if (!card || !m_reorderable) return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::AltModifier && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            const int at = indexOf(card);
            if (moveCard(at, at + (k->key() == Qt::Key_Up ? -1 : 1))) card->setFocus(Qt::OtherFocusReason);
            // The key is consumed even at either end of the list, where moveCard refuses the step.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            // Only noted, not consumed, so the card still gets its ordinary click.
            m_pressed = card;
            m_pressPos = m->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m_pressed == card && (m->buttons() & Qt::LeftButton) &&
            (m->globalPosition().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            // Cleared before the drag because exec() runs its own event loop and the release that
            // ends the drag may not come through this filter.
            m_pressed = nullptr;
            startDrag(card);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: m_pressed = nullptr; break;
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

void WCardList::startDrag(QWidget* card) {
    auto* mime = new QMimeData;
    mime->setData(mimeType(), QByteArray::number(indexOf(card)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(card->grab());
    drag->setHotSpot(card->mapFromGlobal(QCursor::pos()));
    // Blocks until the drop; the move itself happens in dropEvent, so the result is not needed
    // here.
    drag->exec(Qt::MoveAction);
}

void WCardList::dragEnterEvent(QDragEnterEvent* e) {
    // Another WCardList uses the same MIME type, but its positions mean nothing here, so the
    // source must be this list.
    if (e->source() == this && e->mimeData()->hasFormat(mimeType())) e->acceptProposedAction();
}

void WCardList::dragMoveEvent(QDragMoveEvent* e) {
    if (e->source() == this && e->mimeData()->hasFormat(mimeType())) e->acceptProposedAction();
}

void WCardList::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasFormat(mimeType())) return;
    bool ok = false;
    const int from = e->mimeData()->data(mimeType()).toInt(&ok);
    if (!ok) return;
    moveCard(from, dropIndex(from, e->position().toPoint()));
    e->acceptProposedAction();
}

}  // namespace halvo
