/*
 * Shows five rows of numbers with the current value in the middle one. Wheel, key and mouse input
 * all end in turn(), which clamps and emits turned only if the value really changed, while
 * setValue clamps silently. Painting and clicking both rely on rowHeight() being a fifth of the
 * height.
 */
#include "ui/kit/WheelPicker.h"

#include "ui/theme/Theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

namespace halvo {

WheelPicker::WheelPicker(int minimum, int maximum, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_min(minimum), m_max(maximum), m_value(minimum) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(56, 120);
    setLayoutDirection(Qt::LeftToRight);
}

void WheelPicker::setValue(int v) {
    m_value = std::clamp(v, m_min, m_max);
    update();
}

void WheelPicker::turn(int steps) {
    const int v = std::clamp(m_value + steps, m_min, m_max);
    if (v == m_value) return;
    m_value = v;
    update();
    Q_EMIT turned(v);
}

void WheelPicker::wheelEvent(QWheelEvent* e) {
    // A notch is 120, and finer wheels send less, so the remainder is carried over: three events
    // of 50 add up to 150, which gives one step and keeps 30. Rolling up is positive and lowers
    // the value.
    m_wheelAccum += e->angleDelta().y();
    const int steps = m_wheelAccum / 120;
    m_wheelAccum %= 120;
    if (steps) turn(-steps);
    e->accept();
}

void WheelPicker::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up: turn(-1); break;
    case Qt::Key_Down: turn(1); break;
    case Qt::Key_PageUp: turn(-5); break;
    case Qt::Key_PageDown: turn(5); break;
    case Qt::Key_Home: turn(m_min - m_value); break;
    case Qt::Key_End: turn(m_max - m_value); break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

void WheelPicker::mouseReleaseEvent(QMouseEvent* e) {
    // At height 200 a row is 40 high, so a click at y 130 hits row 3 and turns by 1; the middle
    // row, 2, turns by nothing.
    const int row = static_cast<int>(e->position().y()) / std::max(1, rowHeight());
    turn(row - 2);
}

void WheelPicker::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int rh = rowHeight();
    const QRect centre(2, 2 * rh, width() - 4, rh);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(c.primary, hasFocus() ? 0.16 : 0.10));
    p.drawRoundedRect(centre, Radius::sm, Radius::sm);
    for (int i = -2; i <= 2; ++i) {
        const int v = m_value + i;
        // The wheel does not wrap round: at the minimum the two rows above stay blank.
        if (v < m_min || v > m_max) continue;
        QFont f = Theme::monoFont(i == 0 ? 22 : 17, i == 0 ? 700 : 400);
        p.setFont(f);
        p.setPen(i == 0 ? c.onSurface : Theme::alpha(c.onSurfaceVariant, i == 1 || i == -1 ? 0.7 : 0.4));
        p.drawText(QRect(0, (i + 2) * rh, width(), rh), Qt::AlignCenter,
                   QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
    }
}

}  // namespace halvo
