/*
 * Draws the shared pieces of cards: a label in a theme colour, and surfaces, icon boxes, round
 * buttons and tiles painted by hand. They follow the theme in two ways. The label copies its
 * colour into its palette, so it listens for themeApplied and copies again; the others look
 * colours up in Theme::colors() inside paintEvent, so a repaint is enough. A colour role is a
 * function called with the current scheme, not a stored colour. Painting runs back to front:
 * shadow or tint first, then surface or glyph.
 */
#include "ui/kit/CardParts.h"

#include "ui/kit/RoundedBox.h"
#include "ui/theme/ThemeManager.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <cmath>

namespace halvo {

TintLabel::TintLabel(const QString& text, const QFont& font, ColorRole color, QWidget* parent)
    : QLabel(text, parent), m_color(std::move(color)) {
    setFont(font);
    // Plain text keeps angle brackets in a name literal. It also matches paintEvent, which lays
    // out text() as raw characters.
    setTextFormat(Qt::PlainText);
    applyColor();
    alignStart();
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] { applyColor(); });
}

void TintLabel::alignStart() {
    if (alignment() & Qt::AlignHCenter) return;
    const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute stops Qt from mirroring the side a second time: without it, AlignRight in a
    // right-to-left layout would come out on the left. The vertical part is kept as the owner set
    // it.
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

// Read back from the palette, so it is the colour paintEvent uses, also when no role was given.
QColor TintLabel::color() const { return palette().color(QPalette::WindowText); }

// Changes only the reading order inside the line; the side it stands on still comes from the
// alignment.
void TintLabel::setLeftToRight(bool on) {
    m_ltr = on;
    update();
}

void TintLabel::applyColor() {
    // An empty role leaves the palette as it stands, so the last colour applied stays.
    if (!m_color) return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_color(Theme::colors()));
    setPalette(pal);
}

void TintLabel::paintEvent(QPaintEvent* e) {
    if (!m_ltr && !wordWrap()) {
        QLabel::paintEvent(e);
        return;
    }
    // Wrapped lines and left-to-right numbers are laid out here: Qt's own placing of a
    // wrapped right-to-left line counts its trailing space twice, so a line that nearly
    // fills the label starts up to a space's width past its left edge and loses its last
    // letter there. The line breaks are Qt's (same width, same wrapping), so the height
    // the label asked for still holds them.
    const int m = margin();
    const QRectF r = QRectF(contentsRect()).adjusted(m, m, -m, -m);
    QString shown = text();
    // QTextLayout breaks a line at the line separator character, not at a newline.
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font());
    // The side is resolved from the widget's direction first, then marked absolute, so a
    // left-to-right number in a right-to-left page still stands on the right.
    const Qt::Alignment h = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    QTextOption opt(h | Qt::AlignAbsolute);
    opt.setTextDirection(m_ltr ? Qt::LeftToRight : layoutDirection());
    opt.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(opt);
    const qreal leading = qMax(0, fontMetrics().leading());
    // Starting at minus the leading puts the first line at 0 and adds leading only between lines.
    // With leading 2 and line height 17.4, the lines start at 0 and ceil(19.4) = 20, and the
    // height ends at 37.4.
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(r.width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    qreal top = r.top();
    if (alignment() & Qt::AlignBottom) top += r.height() - height;
    else if (alignment() & Qt::AlignVCenter) top += (r.height() - height) / 2;

    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const bool startRight = opt.textDirection() == Qt::RightToLeft;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A glyph's ink may reach past its advance (a madda over the first letter of a
        // right-to-left line): the line moves in by that much when it has the room.
        qreal inkLeft = line.x() + line.width(), inkRight = line.x();
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < at.size(); ++g) {
                const QRectF ink = font.boundingRect(glyphs[g]);
                if (ink.isEmpty()) continue;
                inkLeft = std::min(inkLeft, at[g].x() + ink.left());
                inkRight = std::max(inkRight, at[g].x() + ink.right());
            }
        }
        qreal shift = 0;
        // The bounds start swapped, so a line without ink never passes this test and stays put. In
        // a width of 100, ink from -3 to 90 moves right by 3, and ink from 5 to 102 moves left by
        // 2.
        if (inkRight > inkLeft) {
            if (inkRight - inkLeft <= r.width()) {
                if (inkRight > r.width()) shift = r.width() - inkRight;
                else if (inkLeft < 0) shift = -inkLeft;
            } else {
                // Wider than the label (one long word): its reading start stays in sight.
                shift = startRight ? r.width() - inkRight : -inkLeft;
            }
        }
        line.draw(&p, QPointF(r.left() + shift, top));
    }
}

CardSurface::CardSurface(QWidget* parent, int radius) : QWidget(parent), m_radius(radius) {}

void CardSurface::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the shadow, the same box moved down by 2. In a widget 60 high the
    // card spans 4.5 to 54.5 and the shadow ends at 56.5.
    const QRectF r = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -5.5);
    paintRoundedBox(p, r.translated(0, 2), m_radius, Theme::alpha(c.shadow, c.dark ? 0.22 : 0.06));
    paintRoundedBox(p, r, m_radius, c.dark ? c.surfaceContainerLow : c.surface, Theme::alpha(c.outlineVariant, 0.5), 1);
}

IconBox::IconBox(Glyph g, int box, int glyph, ColorRole color, QWidget* parent, double tint)
    : QWidget(parent), m_glyph(g), m_glyphSize(glyph), m_color(std::move(color)), m_tint(tint) {
    setFixedSize(box, box);
    // Clicks fall through to the widget underneath, so the box can sit on a clickable row.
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
    // The role must be callable here; only TintLabel accepts an empty one.
    const QColor c = m_color(Theme::colors());
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(c, m_tint));
    p.drawRoundedRect(QRectF(rect()), width() * 0.27, height() * 0.27);
    // A double keeps the centring exact when box and glyph differ by an odd number: 33 and 18 give
    // an offset of 7.5.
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
    // Inset by 1 with the radius reduced by 1, the ring stays a circle: a button of 32 gets a ring
    // 30 wide with radius 15.
    paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), width() / 2.0 - 1);
    const double g = m_glyphSize;
    Glyphs::paint(p, m_glyph, QRectF((width() - g) / 2, (height() - g) / 2, g, g), c);
}

TileFrame::TileFrame(QWidget* parent, bool shadow) : QWidget(parent), m_shadow(shadow) {}

void TileFrame::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With a shadow the tile gives up 2 more pixels at the bottom. At height 50 it ends at 47.5
    // and its shadow at 49.5, still inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, m_shadow ? -2.5 : -0.5);
    if (m_shadow) paintRoundedBox(p, r.translated(0, 2), 14, Theme::alpha(c.shadow, c.dark ? 0.18 : 0.04));
    paintRoundedBox(p, r, 14, c.dark ? c.surfaceContainer : c.surfaceContainerLowest,
                    Theme::alpha(c.outlineVariant, 0.6), 1);
}

}  // namespace halvo
