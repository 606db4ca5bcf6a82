/*
 * Turns mouse, keyboard and context menu input on a card into calls of the actions handed to its
 * constructor, and draws the frame behind the card. The menu routes all meet in openMenu, while
 * opening and deleting test the busy state where the input arrives. Derived cards supply the
 * switch and the redraw.
 */
#include "ui/kit/ActionCard.h"

#include "ui/kit/Buttons.h"
#include "ui/kit/CardColumn.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace halvo {

ActionCard::ActionCard(const QString& objectName, CardActions actions, QWidget* parent)
    : QWidget(parent), m_cardActions(std::move(actions)) {
    // Set before makeMenuButton runs, because the button's name is built from objectName().
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

IconButton* ActionCard::makeMenuButton() {
    m_menu = new IconButton(Glyph::MoreVert, objectName() + QStringLiteral(".menu"), nullptr, 36, 20);
    connect(m_menu, &QAbstractButton::clicked, this, &ActionCard::openMenu);
    return m_menu;
}

void ActionCard::openMenu() {
    if (isCardBusy()) return;
    popupRunEditDeleteMenu(this, m_menu, m_cardActions.runOnce, m_cardActions.edit, m_cardActions.remove);
}

void ActionCard::paintFrame(QPainter& p, const QColor& border, qreal width) const {
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    // A pen is centred on its path, so an unfocused border of width 1 needs the rectangle 0.5
    // further in on each side to stay inside the widget.
    const QRectF r = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setBrush(c.surfaceContainerLow);
    p.setPen(QPen(hasFocus() ? c.primary : border, hasFocus() ? 2.0 : width));
    p.drawRoundedRect(r, Radius::xl, Radius::xl);
}

void ActionCard::mouseReleaseEvent(QMouseEvent* e) {
    // Releasing outside the card cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && !isCardBusy() &&
        m_cardActions.edit)
        m_cardActions.edit();
}

void ActionCard::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!isCardBusy() && m_cardActions.edit) m_cardActions.edit();
        // Returns even when busy or without an action, so the key does not travel on to the
        // parent.
        return;
    case Qt::Key_Space: flipSwitch(); return;
    case Qt::Key_Delete:
        if (!isCardBusy() && m_cardActions.remove) m_cardActions.remove();
        return;
    case Qt::Key_Menu: openMenu(); return;
    case Qt::Key_F10:
        if (e->modifiers() & Qt::ShiftModifier) {
            openMenu();
            return;
        }
        // Plain F10 leaves the switch and reaches QWidget, which ignores it so that the parent can
        // take it.
        break;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

void ActionCard::contextMenuEvent(QContextMenuEvent*) { openMenu(); }

void ActionCard::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) redraw();
}

}  // namespace halvo
