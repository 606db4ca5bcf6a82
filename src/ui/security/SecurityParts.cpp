/*
 * Provides the building blocks of the security pages: rows and cards that paint their own frame
 * and report taps, plus helpers for headers, column width and replacing a scrolled body. Both row
 * constructors make their leading widget and pass it to build(), which lays out the rest; from
 * then on setSelected() is the one place that changes the selection, and paintEvent() draws frame
 * and badge from it. A row only emits activated(); whether it becomes selected is up to the
 * receiver.
 */
#include "ui/security/SecurityParts.h"

#include "ui/kit/DialogParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

// Returns a function of the scheme, not a colour, so the colour can be looked up again when the
// theme changes. A kind outside the three cases gets the outline colour.
ColorRole securityKindAccent(SSSensorType type) {
    switch (type.member()) {
    case SSSensorType::Wired:
        return [](const ColorScheme& c) { return c.tertiary.isValid() ? c.tertiary : c.secondary; };
    case SSSensorType::RF: return [](const ColorScheme& c) { return c.primary; };
    case SSSensorType::RF_Remote: return [](const ColorScheme& c) { return c.secondary; };
    }
    return [](const ColorScheme& c) { return c.outline; };
}

Glyph securityKindGlyph(SSSensorType type) {
    switch (type.member()) {
    case SSSensorType::Wired: return Glyph::Cable;
    case SSSensorType::RF: return Glyph::SensorWaves;
    case SSSensorType::RF_Remote: return Glyph::Remote;
    }
    return Glyph::UnknownDevice;
}

SecurityChoiceRow::SecurityChoiceRow(Glyph glyph, ColorRole accent, const QString& title, const QString& subtitle,
                                     Trailing trailing, QWidget* parent)
    : QFrame(parent), m_trailing(trailing) {
    build(new IconBox(glyph, 44, 22, std::move(accent), this), title, subtitle);
}

SecurityChoiceRow::SecurityChoiceRow(int number, const QString& title, const QString& subtitle, Trailing trailing,
                                     QWidget* parent)
    : QFrame(parent), m_trailing(trailing) {
    m_badge = new QLabel(QString::number(number), this);
    m_badge->setObjectName(QStringLiteral("badge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(40, 40);
    m_badge->setFont(Theme::font(TextStyle::TitleSmall, QFont::Bold));
    build(m_badge, title, subtitle);
}

// Runs once, at the end of either constructor: m_trailing and, for a numbered row, m_badge must be
// set before, as setSelected(false) reads both. An empty subtitle creates no label, so m_subtitle
// stays null and subtitle() returns an empty string.
void SecurityChoiceRow::build(QWidget* leading, const QString& title, const QString& subtitle) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    row->setSpacing(Space::m);
    row->addWidget(leading, 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xxs);
    m_title = new TintLabel(
        title, Theme::font(TextStyle::TitleSmall, QFont::DemiBold), [](const ColorScheme& c) { return c.onSurface; },
        this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setWordWrap(true);
    col->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new TintLabel(
            subtitle, Theme::font(TextStyle::BodySmall), [](const ColorScheme& c) { return c.onSurfaceVariant; }, this);
        m_subtitle->setObjectName(QStringLiteral("subtitle"));
        m_subtitle->setWordWrap(true);
        col->addWidget(m_subtitle);
    }
    row->addLayout(col, 1);
    m_mark = new GlyphWidget(m_trailing == Trailing::Chevron ? Glyph::Chevron : Glyph::CheckCircle, 22, this);
    m_mark->setObjectName(QStringLiteral("mark"));
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    setSelected(false);
}

QString SecurityChoiceRow::title() const { return m_title->text(); }
QString SecurityChoiceRow::subtitle() const { return m_subtitle ? m_subtitle->text() : QString(); }

// A chevron stays visible either way; a check mark shows only while selected, and takes no room in
// the layout when hidden.
void SecurityChoiceRow::setSelected(bool on) {
    m_selected = on;
    if (m_trailing == Trailing::CheckWhenSelected) m_mark->setVisible(on);
    const ColorScheme& c = Theme::colors();
    m_mark->setColorFn(m_trailing == Trailing::Chevron ? secondaryTextRole() : primaryRole());
    if (m_badge) {
        QPalette p = m_badge->palette();
        p.setColor(QPalette::WindowText, on ? c.primary : c.onSurfaceVariant);
        m_badge->setPalette(p);
    }
    update();
}

void SecurityChoiceRow::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 so that the 2 px pen, centred on the edge, is not clipped by the widget.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_selected) {
        p.setBrush(Theme::alpha(c.primary, 0.10));
        p.setPen(QPen(c.primary, 2));
    } else {
        p.setBrush(c.dark ? c.surfaceContainerLow : c.surface);
        p.setPen(QPen(hasFocus() ? c.primary : Theme::alpha(c.outlineVariant, 0.7), hasFocus() ? 2 : 1));
    }
    p.drawRoundedRect(r, Radius::lm, Radius::lm);
    if (m_badge) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(m_selected ? c.primary : c.onSurfaceVariant, 0.12));
        // The row paints before its children, so the number label lands on top of this square.
        p.drawRoundedRect(QRectF(m_badge->geometry()), Radius::m, Radius::m);
    }
}

void SecurityChoiceRow::mouseReleaseEvent(QMouseEvent* e) {
    // The release must fall inside the row: a press dragged off it does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT activated();
}

void SecurityChoiceRow::keyPressEvent(QKeyEvent* e) {
    // Key events arrive accepted, so a plain return ends the key here and Enter on a chevron row
    // goes no further. m_trailing is read after the signal, so a receiver must not delete the row
    // directly.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT activated();
        // A choice among several: Enter also submits what holds it (sheet or form).
        if (m_trailing == Trailing::CheckWhenSelected) e->ignore();
        return;
    case Qt::Key_Space: Q_EMIT activated(); return;
    default: QFrame::keyPressEvent(e);
    }
}

HighlightCard::HighlightCard(bool highlighted, std::function<void()> tap, QWidget* parent)
    : CardSurface(parent, 16), m_highlighted(highlighted), m_tap(std::move(tap)) {
    if (m_tap) setCursor(Qt::PointingHandCursor);
}

void HighlightCard::paintEvent(QPaintEvent* e) {
    // The base card goes first; the tint is translucent and covers it, while child widgets paint
    // later and keep their colours.
    CardSurface::paintEvent(e);
    if (!m_highlighted) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    p.setBrush(Theme::alpha(c.primary, 0.14));
    p.setPen(QPen(c.primary, 2));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
}

void HighlightCard::mouseReleaseEvent(QMouseEvent* e) {
    if (m_tap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_tap();
}

// Returns a widget without a parent: the caller must hand it to an owner, such as
// QScrollArea::setWidget(). The column becomes its child.
QWidget* centredColumn(QWidget* column, int maxWidth) {
    auto* outer = new QWidget;
    outer->setObjectName(QStringLiteral("centredColumn"));
    auto* row = new QHBoxLayout(outer);
    row->setContentsMargins(Space::l, 0, Space::l, Space::l);
    row->setSpacing(0);
    // The column takes nearly all the width until maxWidth stops it, and the two stretches share
    // the rest. With 1000 px between the margins and a maximum of 720, each side gets 140.
    column->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    return outer;
}

void swapScrollBody(QScrollArea* scroll, QWidget* body) {
    const int y = scroll->verticalScrollBar()->value();
    // Taken out first because setWidget() deletes the widget it replaces at once.
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(body);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // The bar clamps the value to its new range: a position of 400 in a body that now scrolls only
    // to 250 becomes 250.
    scroll->verticalScrollBar()->setValue(y);
}

QWidget* securitySectionHeader(Glyph glyph, ColorRole accent, const QString& title, std::optional<int> count,
                               const QString& objectName, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(Space::xs, Space::m, Space::xs, Space::xs);
    row->setSpacing(Space::s);
    row->addWidget(new IconBox(glyph, 32, 18, accent, w));
    auto* label = new TintLabel(
        title, Theme::font(TextStyle::TitleSmall, QFont::Bold), [](const ColorScheme& c) { return c.onSurface; }, w);
    label->setObjectName(QStringLiteral("title"));
    row->addWidget(label);
    // No count means no badge, but a count of 0 still shows one.
    if (count) {
        auto* badge =
            new TintLabel(QString::number(*count), Theme::font(TextStyle::LabelSmall, QFont::DemiBold), accent, w);
        badge->setObjectName(QStringLiteral("count"));
        badge->setLeftToRight(true);
        row->addWidget(badge);
    }
    row->addStretch(1);
    return w;
}

}  // namespace halvo
