/*
 * Paints a rounded, tinted card with a centred warning icon and text, and turns a left click or a
 * confirming key into one callback. The callback is fixed at construction; when it is empty the
 * card gets no hand cursor or focus policy, and presses and keys go on to QWidget. A press sets
 * m_pressed, which the painting shows as a darker layer and which the release handler requires
 * before it runs the callback.
 */
#include "ui/notify/NotificationCard.h"

#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace halvo {

NotificationCard::NotificationCard(std::function<void()> onTap, const QString& text, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("notificationCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    row->setSpacing(Space::s);
    row->addStretch(1);
    auto* icon = new GlyphWidget(Glyph::Warning, Size::iconL, this);
    icon->setColorFn([](const ColorScheme& c) { return c.onTertiaryContainer; });
    row->addWidget(icon, 0, Qt::AlignVCenter);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("notificationCardText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(Theme::font(TextStyle::BodyMedium, QFont::DemiBold));
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
}

void NotificationCard::setText(const QString& text) { m_text->setText(text); }
QString NotificationCard::text() const { return m_text->text(); }

void NotificationCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPalette pal = m_text->palette();
    // The label's colour is brought in line at paint time, so it follows a change of scheme. The
    // comparison is needed because setPalette asks for another repaint, which could otherwise go
    // on without end.
    if (pal.color(QPalette::WindowText) != c.onTertiaryContainer) {
        pal.setColor(QPalette::WindowText, c.onTertiaryContainer);
        m_text->setPalette(pal);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::alpha(c.onTertiaryContainer, 0.15), 1));
    p.setBrush(c.tertiaryContainer);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border inside: a
    // card 200 wide is outlined from 0.5 to 199.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, Radius::l, Radius::l);
    if (hasFocus() || m_pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.onTertiaryContainer, m_pressed ? 0.12 : 0.08));
        p.drawRoundedRect(r, Radius::l, Radius::l);
    }
}

void NotificationCard::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_onTap) return QWidget::mousePressEvent(e);
    m_pressed = true;
    update();
}

void NotificationCard::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_pressed) return QWidget::mouseReleaseEvent(e);
    m_pressed = false;
    update();
    // Letting go outside the card cancels the tap. The callback runs last, once m_pressed is
    // reset, so no member is touched after it.
    if (rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
}

void NotificationCard::keyPressEvent(QKeyEvent* e) {
    if (m_onTap && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace halvo
