#include "ui/kit/CardParts.h"

#include "ui/kit/RoundedBox.h"
#include "ui/theme/ThemeManager.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace halvo {

TintLabel::TintLabel(const QString& text, const QFont& font, ColorRole color, QWidget* parent)
    : QLabel(text, parent), m_color(std::move(color)) {
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyColor();
    alignStart();
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] { applyColor(); });
}

void TintLabel::alignStart() {
    if (alignment() & Qt::AlignHCenter) return;
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    setAlignment((alignment() & Qt::AlignVertical_Mask) | Qt::AlignAbsolute | start);
}

void TintLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LayoutDirectionChange) alignStart();
    QLabel::changeEvent(e);
}

void TintLabel::setColorRole(ColorRole color) {
    m_color = std::move(color);
    applyColor();
}

QColor TintLabel::color() const { return palette().color(QPalette::WindowText); }

void TintLabel::setLeftToRight(bool on) {
    m_ltr = on;
    update();
}

void TintLabel::applyColor() {
    if (!m_color) return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_color(Theme::colors()));
    setPalette(pal);
}

void TintLabel::paintEvent(QPaintEvent* e) {
    if (!m_ltr) {
        QLabel::paintEvent(e);
        return;
    }
    // The paragraph direction of a number is left to right; only its place follows the
    // label's alignment.
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    QTextOption opt(QStyle::visualAlignment(layoutDirection(), alignment()));
    opt.setTextDirection(Qt::LeftToRight);
    opt.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.drawText(QRectF(contentsRect()), text(), opt);
}

CardSurface::CardSurface(QWidget* parent, int radius) : QWidget(parent), m_radius(radius) {}

void CardSurface::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -5.5);
    paintRoundedBox(p, r.translated(0, 2), m_radius, Theme::alpha(c.shadow, c.dark ? 0.22 : 0.06));
    paintRoundedBox(p, r, m_radius, c.dark ? c.surfaceContainerLow : c.surface, Theme::alpha(c.outlineVariant, 0.5), 1);
}

IconBox::IconBox(Glyph g, int box, int glyph, ColorRole color, QWidget* parent, double tint)
    : QWidget(parent), m_glyph(g), m_glyphSize(glyph), m_color(std::move(color)), m_tint(tint) {
    setFixedSize(box, box);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconBox::setGlyph(Glyph g) {
    m_glyph = g;
    update();
}

void IconBox::setColorRole(ColorRole color) {
    m_color = std::move(color);
    update();
}

void IconBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_color(Theme::colors());
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(c, m_tint));
    p.drawRoundedRect(QRectF(rect()), width() * 0.27, height() * 0.27);
    const double g = m_glyphSize;
    Glyphs::paint(p, m_glyph, QRectF((width() - g) / 2, (height() - g) / 2, g, g), c);
}

GlyphButton::GlyphButton(Glyph g, const QString& objectName, ColorRole color, QWidget* parent, int size, int glyph)
    : PaintedButton(objectName, parent), m_glyph(g), m_glyphSize(glyph), m_color(std::move(color)) {
    setFixedSize(size, size);
}

void GlyphButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_color(Theme::colors());
    if (hovered() || keyboardFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c, 0.10));
        p.drawEllipse(QRectF(rect()));
    }
    paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), width() / 2.0 - 1);
    const double g = m_glyphSize;
    Glyphs::paint(p, m_glyph, QRectF((width() - g) / 2, (height() - g) / 2, g, g), c);
}

TileFrame::TileFrame(QWidget* parent, bool shadow) : QWidget(parent), m_shadow(shadow) {}

void TileFrame::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, m_shadow ? -2.5 : -0.5);
    if (m_shadow) paintRoundedBox(p, r.translated(0, 2), 14, Theme::alpha(c.shadow, c.dark ? 0.18 : 0.04));
    paintRoundedBox(p, r, 14, c.dark ? c.surfaceContainer : c.surfaceContainerLowest,
                    Theme::alpha(c.outlineVariant, 0.6), 1);
}

}  // namespace halvo
