/*
 * Shows the backend connection as a small focusable widget: a text badge in demo or offline mode,
 * otherwise a cloud, a crossed state or a spinner. Every change goes through refresh(), which
 * picks one Look from the links and derives size, timer, accessible name and tooltip from it.
 * Painting and activation then read only m_look to choose their form. A click or key press ends in
 * activate(), which calls the callback matching the look, if one is set.
 */
#include "ui/home/BackendConnectionIcon.h"

#include "ui/kit/Glyph.h"
#include "ui/kit/TransportGlyph.h"
#include "ui/theme/Theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

namespace halvo {

namespace {
const QColor kDemo = QColor::fromRgba(0xFFFF9800);
const QColor kOffline = QColor::fromRgba(0xFF2196F3);
constexpr int kSpinDots = 12;
// One turn takes 1200 ms over 12 dots, so the timer ticks every 1200 / 12 = 100 ms and moves the
// leading dot by one.
constexpr int kSpinCycleMs = 1200;
}  // namespace

BackendConnectionIcon::BackendConnectionIcon(HomeLinks* links, QWidget* parent) : QWidget(parent), m_links(links) {
    setObjectName(QStringLiteral("backendConnectionIcon"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_spin = new QTimer(this);
    m_spin->setInterval(kSpinCycleMs / kSpinDots);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % kSpinDots;
        update();
    });
    if (links) connect(links, &HomeLinks::changed, this, &BackendConnectionIcon::refresh);
    refresh();
}

BackendConnectionIcon::Look BackendConnectionIcon::lookFor(HomeAppMode mode, WSReconnectStatus status) {
    // The app mode outranks the socket: in demo or offline mode the badge shows whatever the
    // status is. Any status other than connected or connecting ends as cloudOff.
    if (mode == HomeAppMode::demo) return Look::demo;
    if (mode == HomeAppMode::offline) return Look::offline;
    if (status == WSReconnectStatus::connected) return Look::cloud;
    if (status == WSReconnectStatus::connecting) return Look::spinner;
    return Look::cloudOff;
}

void BackendConnectionIcon::refresh() {
    // Without links the icon stays at cloudOff, since no signal is connected that could change it.
    const Look next = m_links ? lookFor(m_links->appMode(), m_links->backendStatus()) : Look::cloudOff;
    m_look = next;
    // m_look must be set before this, because sizeHint() depends on it: badges are as wide as
    // their text, the icons a fixed square.
    setFixedSize(sizeHint());
    // The timer runs only while the spinner shows, so the other looks cause no repeated repaints.
    m_look == Look::spinner ? m_spin->start() : m_spin->stop();
    switch (m_look) {
    case Look::demo: setAccessibleName(QStringLiteral("DEMO")); break;
    case Look::offline: setAccessibleName(QStringLiteral("OFFLINE")); break;
    case Look::cloud: setAccessibleName(tr("Cloud connected")); break;
    case Look::spinner: setAccessibleName(tr("Connecting to the cloud")); break;
    case Look::cloudOff: setAccessibleName(tr("Cloud not connected")); break;
    }
    setToolTip(accessibleName());
    update();
}

QSize BackendConnectionIcon::sizeHint() const {
    if (m_look == Look::demo || m_look == Look::offline) {
        const QFontMetrics fm(Theme::font(TextStyle::LabelMedium, QFont::Bold));
        const QString t = m_look == Look::demo ? QStringLiteral("DEMO") : QStringLiteral("OFFLINE");
        // Leaves 8 pixels on each side of the text. The font must match the one in paintEvent(),
        // or the word may no longer fit.
        return {fm.horizontalAdvance(t) + 16, 24};
    }
    return {32, 32};
}

void BackendConnectionIcon::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring appears only for focus gained by keyboard; a click leaves the icon unmarked.
    if (hasFocus() && m_keyboardFocus) {
        p.setPen(QPen(c.primary, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    if (m_look == Look::demo || m_look == Look::offline) {
        const QColor col = m_look == Look::demo ? kDemo : kOffline;
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(col, 1));
        p.setBrush(Theme::alpha(col, 0.2));
        p.drawRoundedRect(r, 6, 6);
        p.setFont(Theme::font(TextStyle::LabelMedium, QFont::Bold));
        p.setPen(col);
        p.drawText(r, Qt::AlignCenter, m_look == Look::demo ? QStringLiteral("DEMO") : QStringLiteral("OFFLINE"));
        return;
    }
    const QRectF icon(4, 4, 24, 24);
    if (m_look == Look::cloud) {
        paintTransportGlyph(p, icon, {GlyphKind::cloud, 0, true, GlyphFault::none, c.onSurface, 24});
    } else if (m_look == Look::cloudOff) {
        Glyphs::paint(p, Glyph::CloudOff, icon, c.error);
    } else {
        // A ring of dots fading behind the leading one.
        p.setPen(Qt::NoPen);
        const QPointF centre = icon.center();
        for (int i = 0; i < kSpinDots; ++i) {
            // Subtracting a quarter turn puts dot 0 at the top. As y grows downwards, higher
            // numbers run clockwise: dot 3 is at the right.
            const double a = 2 * M_PI * i / kSpinDots - M_PI / 2;
            // Steps since the dot was the leading one; adding kSpinDots keeps it from going
            // negative. With phase 2, dot 11 has age (2 - 11 + 12) % 12 = 3 and opacity 1 - 0.75 *
            // 3 / 12 = 0.8125. The oldest, age 11, still keeps 0.3125.
            const int age = (m_phase - i + kSpinDots) % kSpinDots;
            p.setBrush(Theme::alpha(c.onSurface, 1.0 - 0.75 * age / double(kSpinDots)));
            p.drawEllipse(centre + QPointF(std::cos(a), std::sin(a)) * 9, 1.8, 1.8);
        }
    }
}

void BackendConnectionIcon::activate() {
    if (m_look == Look::demo || m_look == Look::offline) {
        if (onSpecialModeTap) onSpecialModeTap(m_look == Look::demo ? HomeAppMode::demo : HomeAppMode::offline);
        return;
    }
    // The status is read at the moment of the tap. Without links the callback is told
    // disconnected, in line with the look shown.
    if (onCloudIconTap) onCloudIconTap(m_links ? m_links->backendStatus() : WSReconnectStatus::disconnected);
}

void BackendConnectionIcon::mouseReleaseEvent(QMouseEvent* e) {
    // Acting on release lets the user cancel by dragging off the icon before letting go.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) activate();
}

void BackendConnectionIcon::keyPressEvent(QKeyEvent* e) {
    // Gives the keyboard the same action as a click; other keys go on to QWidget.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) return activate();
    QWidget::keyPressEvent(e);
}

void BackendConnectionIcon::focusInEvent(QFocusEvent* e) {
    // The reason is known only in this event, so the answer is stored for paintEvent().
    m_keyboardFocus = isKeyboardFocus(e->reason());
    update();
    QWidget::focusInEvent(e);
}

void BackendConnectionIcon::focusOutEvent(QFocusEvent* e) {
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

}  // namespace halvo
