/*
 * Supplies the kit's buttons and its spinner. Two routes lead to a look: the self-painted buttons
 * turn enter, leave and focus events into two flags that painting reads, while makeButton() and
 * CEButton give plain push buttons that carry a "kind" property and leave the drawing to the
 * style. Painting code takes its colours from the theme at that moment; the icon of makeButton()
 * has its colour picked at the call. The spinner is driven by a timer that runs while it is shown.
 */
#include "ui/kit/Buttons.h"

#include "ui/kit/Focus.h"
#include "ui/theme/Theme.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace halvo {

PaintedButton::PaintedButton(const QString& objectName, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PaintedButton::enterEvent(QEnterEvent* e) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}
void PaintedButton::leaveEvent(QEvent* e) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}
void PaintedButton::focusInEvent(QFocusEvent* e) {
    // The focus reason comes with this event alone, so the answer is stored for painting. The base
    // handler asks for the repaint, hence no update() here.
    m_keyboardFocus = showsFocusMark(e->reason());
    QAbstractButton::focusInEvent(e);
}
void PaintedButton::focusOutEvent(QFocusEvent* e) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}
void PaintedButton::paintFocusRing(QPainter& p, const QRectF& r, qreal radius) const {
    if (keyboardFocus()) drawFocusRing(p, r, radius);
}
// Masking the keypad bit lets both Enter keys click, while Ctrl+Enter keeps its modifier and goes
// to the base class, as Space does. click() does nothing on a disabled button.
void PaintedButton::keyPressEvent(QKeyEvent* e) {
    // The keypad's Enter comes with the keypad modifier.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

IconButton::IconButton(Glyph g, const QString& objectName, QWidget* parent, int size, int glyphSize)
    : PaintedButton(objectName, parent), m_glyph(g), m_size(size), m_glyphSize(glyphSize) {
    setFixedSize(size, size);
}

void IconButton::setGlyph(Glyph g) {
    m_glyph = g;
    update();
}
void IconButton::setColorFn(GlyphWidget::ColorFn fn) {
    m_color = fn;
    update();
}
void IconButton::setFilled(bool on) {
    m_filled = on;
    update();
}
void IconButton::setDirectional(bool on) {
    m_directional = on;
    update();
}
void IconButton::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = m_color ? m_color(c) : c.onSurfaceVariant;
    const bool focusRing = keyboardFocus();
    if (hovered() || focusRing) {
        p.setPen(Qt::NoPen);
        // Keyboard focus outranks hover: with both, the disc gets 0.12 and not 0.08.
        p.setBrush(Theme::alpha(c.onSurface, focusRing ? 0.12 : 0.08));
        p.drawEllipse(rect());
    }
    QRectF gr(0, 0, m_glyphSize, m_glyphSize);
    gr.moveCenter(QRectF(rect()).center());
    const bool mirror = m_directional && layoutDirection() == Qt::RightToLeft;
    if (m_filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(fg);
        p.drawEllipse(gr);
        // A glyph size of 20 leaves 14 for the glyph, drawn on the disc in the surface colour.
        Glyphs::paint(p, m_glyph, gr.adjusted(3, 3, -3, -3), c.surface, mirror);
    } else {
        Glyphs::paint(p, m_glyph, gr, isEnabled() ? fg : Theme::alpha(fg, 0.38), mirror);
    }
}

QPushButton* makeButton(ButtonKind kind, const QString& objectName, QWidget* parent, Glyph glyph) {
    auto* b = new QPushButton(parent);
    b->setObjectName(objectName);
    const char* k = "filled";
    switch (kind) {
    case ButtonKind::Filled: k = "filled"; break;
    case ButtonKind::Outlined: k = "outlined"; break;
    case ButtonKind::Text: k = "text"; break;
    case ButtonKind::Danger: k = "danger"; break;
    }
    b->setProperty("kind", QString::fromLatin1(k));
    b->setCursor(Qt::PointingHandCursor);
    // Inside a QDialog push buttons are auto-default from the start, and Enter in a text field
    // could press one of them.
    b->setAutoDefault(false);
    if (glyph != Glyph::None) {
        const ColorScheme& c = Theme::colors();
        const QColor fg = kind == ButtonKind::Filled ? c.onPrimary : kind == ButtonKind::Danger ? c.onError : c.primary;
        // Arrows point the reading way.
        const bool mirrored =
            (glyph == Glyph::Back || glyph == Glyph::Forward) && QGuiApplication::layoutDirection() == Qt::RightToLeft;
        b->setIcon(Glyphs::icon(glyph, fg, Size::iconM, mirrored));
        b->setIconSize(QSize(Size::iconM, Size::iconM));
    }
    return b;
}

CEButton::CEButton(const QString& label, QWidget* parent) : QPushButton(label, parent) {
    setProperty("kind", QStringLiteral("success"));
    setFixedHeight(Size::ceButton);
    setCursor(Qt::PointingHandCursor);
}

CircularProgress::CircularProgress(QWidget* parent, int size)
    : QWidget(parent), m_size(size), m_timer(new QTimer(this)) {
    setObjectName(QStringLiteral("circularProgress"));
    setFixedSize(size, size);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // At 8 degrees per 16 ms tick, a turn takes 45 ticks, or about 720 ms.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

// Tied to visibility, so a spinner on a hidden page costs no timer ticks.
void CircularProgress::showEvent(QShowEvent*) { m_timer->start(); }
void CircularProgress::hideEvent(QHideEvent*) { m_timer->stop(); }

void CircularProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Theme::colors().primary, 3.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
    // drawArc() counts in sixteenths of a degree, counterclockwise; the minus makes the arc turn
    // clockwise. The span of 270 * 16 = 4320 leaves a quarter of the circle open.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

}  // namespace halvo
