/*
 * Turns mouse and key input on a scene card into the run, menu and remove callbacks, each of which
 * may be empty. A left press records its time and place, and the release decides between run and
 * menu; no timer is involved. The menu opens at lastTouch(), which depends on whether the latest
 * input came from the pointer or the keyboard.
 */
#include "ui/module/scenes/SceneTile.h"

#include "core/time/Clock.h"
#include "ui/home/SceneCard.h"
#include "ui/theme/Theme.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

SceneTile::SceneTile(const QString& objectName, const SceneM& scene, const ModuleVM& vm, Actions actions,
                     QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* l = new QVBoxLayout(this);
    // Room for the focus ring around the card.
    l->setContentsMargins(2, 2, 2, 2);
    m_card = new WSceneCard(scene, vm, this);
    m_card->setData(scene, vm);
    // Mouse events go to the tile itself, so their positions are in its own coordinates.
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    l->addWidget(m_card);
    setAccessibleName(m_card->title());
}

QPoint SceneTile::lastTouch() const { return m_touched ? m_touch : mapToGlobal(rect().center()); }

// The card paints over the tile, so the ring shows only where the card leaves room. The focus
// handlers request the repaint.
void SceneTile::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::colors().primary, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), Radius::xl + 2, Radius::xl + 2);
}

// The place is kept for other buttons too, but only a left press starts the clock.
void SceneTile::mousePressEvent(QMouseEvent* e) {
    m_touch = e->globalPosition().toPoint();
    m_touched = true;
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressMs = Clock::defaultClock().monotonicMs();
}

void SceneTile::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_pressMs < 0) return QWidget::mouseReleaseEvent(e);
    // Released after 499 ms the scene runs, after 500 ms the menu opens.
    const bool longPress = Clock::defaultClock().monotonicMs() - m_pressMs >= 500;
    // Reset before the checks below, so a release without its own press does nothing. Letting go
    // outside the tile cancels.
    m_pressMs = -1;
    if (!rect().contains(e->position().toPoint())) return;
    if (longPress) {
        if (m_actions.menu) m_actions.menu(lastTouch());
    } else if (m_actions.run) {
        m_actions.run();
    }
}

void SceneTile::contextMenuEvent(QContextMenuEvent* e) {
    if (e->reason() == QContextMenuEvent::Mouse) {
        m_touch = e->globalPos();
        m_touched = true;
    } else {
        // A menu asked for by key has no pointer position and falls back to the centre.
        m_touched = false;
    }
    if (m_actions.menu) m_actions.menu(lastTouch());
}

void SceneTile::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_actions.run) {
        m_actions.run();
        return;
    }
    if ((key == Qt::Key_Menu || (key == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) && m_actions.menu) {
        m_touched = false;
        m_actions.menu(lastTouch());
        return;
    }
    if (key == Qt::Key_Delete && m_actions.remove) {
        m_actions.remove();
        return;
    }
    // Keys without a matching callback also end here, so a parent can still handle them.
    QWidget::keyPressEvent(e);
}

}  // namespace halvo
