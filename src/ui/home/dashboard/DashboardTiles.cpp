/*
 * Paints the dashboard's item tiles, alerts and hint cards by hand with QPainter and arranges
 * widgets in a grid of equal columns. In an item tile, mouse, keyboard and a hold timer all end in
 * tap() or longPress(), which pass the item last given to setItem() to callbacks set from outside.
 * Alerts and hints derive their height from wrapped text, so heightForWidth() and paintEvent()
 * must keep the same fonts and margins. The grid asks its tiles for their heights both when it
 * reports its own height and when it places them, so those two passes must agree as well.
 * Horizontal positions are worked out separately for right-to-left layouts rather than left to the
 * painter.
 */
#include "ui/home/dashboard/DashboardTiles.h"

#include "core/time/Clock.h"
#include "ui/home/Gestures.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/CardParts.h"
#include "ui/theme/Theme.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace halvo {

namespace {

constexpr int kTileHeight = 72;
constexpr int kGridGap = 8;

// A menu request from the keyboard: the menu key or Shift+F10.
bool isMenuKey(const QKeyEvent* e) {
    // Shift is tested as a bit, not by equality, so F10 with Shift and a further modifier counts
    // too.
    return e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier));
}

// Qt has separate codes for the main Return key and the keypad's Enter, hence both.
bool isActivateKey(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

// Does nothing without focus, so callers call it last and unconditionally, which puts the ring on
// top of everything else. The 2 px pen is centred on its path; moving the path in by 1 px keeps
// the whole stroke inside r.
void paintFocusRing(QPainter& p, const QWidget* w, const QRectF& r, int radius) {
    if (!w->hasFocus()) return;
    p.setPen(QPen(Theme::colors().primary, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
}

}  // namespace

// Several icons share a glyph: humidity and waterDrop both give Drop, thermometer and sensor both
// give Sensor. The switch has no default, which lets a compiler warn about an enumerator without a
// case; a value that matches none falls through to Chip.
Glyph glyphOf(DashboardIcon icon) {
    switch (icon) {
    case DashboardIcon::power: return Glyph::Power;
    case DashboardIcon::lock: return Glyph::Lock;
    case DashboardIcon::input: return Glyph::Circle;
    case DashboardIcon::thermometer: return Glyph::Sensor;
    case DashboardIcon::humidity: return Glyph::Drop;
    case DashboardIcon::waterDrop: return Glyph::Drop;
    case DashboardIcon::sensor: return Glyph::Sensor;
    case DashboardIcon::scenes: return Glyph::Sparkles;
    case DashboardIcon::shield: return Glyph::Shield;
    case DashboardIcon::repeat: return Glyph::Repeat;
    case DashboardIcon::board: return Glyph::Chip;
    case DashboardIcon::wifiOff: return Glyph::CloudOff;
    case DashboardIcon::campaign: return Glyph::Bell;
    case DashboardIcon::sensorOff: return Glyph::Warning;
    }
    return Glyph::Chip;
}

// ---- item tile -------------------------------------------------------------------------

DashboardItemTile::DashboardItemTile(ResolvedDashboardItem item, const QString& objectName, QWidget* parent,
                                     Clock* clock)
    : QWidget(parent), m_item(std::move(item)) {
    setObjectName(objectName);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kTileHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The timer runs from a left press to its release. m_longFired is set before longPress() runs
    // the callback, so the release that ends the hold is not taken for a tap as well.
    m_hold = longPressTimer(
        this,
        [this] {
            if (!m_pressed) return;
            m_longFired = true;
            longPress();
        },
        clock);
    updateTip();
}

// Repaints and renews the spoken text only when one of the compared fields differs, so a packet
// that changes none of them costs no paint. The item is stored before the early return because
// tap() and longPress() hand m_item to the callbacks and must pass the latest one.
void DashboardItemTile::setItem(const ResolvedDashboardItem& item) {
    const bool same = item.title == m_item.title && item.subtitle == m_item.subtitle &&
                      item.stateText == m_item.stateText && item.icon == m_item.icon && item.active == m_item.active &&
                      item.reachable == m_item.reachable;
    m_item = item;
    if (same) return;
    updateTip();
    update();
}

void DashboardItemTile::updateTip() {
    // Screen readers hear what the tile paints: name, subtitle, state and, when the module
    // cannot be reached, that it cannot (the painted badge), with the reason as description.
    const bool unreachable = !m_item.reachable;
    // An item that is not a module has its state replaced by "Unreachable", since its last state
    // may no longer hold; a module keeps its own state text.
    const QString state =
        unreachable && m_item.ref.type != QLatin1String("module") ? QStringLiteral("Unreachable") : m_item.stateText;
    QStringList said;
    // Empty parts are left out so that no stray commas are read. Title "Pump", no subtitle and
    // state "On" give "Pump, On"; when the module is unreachable the same tile gives "Pump,
    // Unreachable".
    for (const QString& part : {m_item.title, m_item.subtitle, state})
        if (!part.isEmpty()) said << part;
    // Reached by modules, whose state text was kept above. The comparison avoids saying the word
    // twice when that text already is "Unreachable".
    if (unreachable && state != QLatin1String("Unreachable")) said << QStringLiteral("Unreachable");
    setAccessibleName(said.join(QStringLiteral(", ")));
    // Both texts are cleared explicitly, or a tile whose module came back would keep the old
    // reason.
    if (!unreachable) {
        setToolTip(QString());
        setAccessibleDescription(QString());
        return;
    }
    // The name is optional and may also be empty; in both cases the mid stands in, so the sentence
    // keeps a subject.
    const QString who = m_item.module.name && !m_item.module.name->isEmpty() ? *m_item.module.name : m_item.module.mid;
    setToolTip(who + QStringLiteral(" is unreachable"));
    setAccessibleDescription(toolTip());
}

// The item itself decides through tapRuns() whether a tap has an effect; otherwise, or with no
// callback set, the tap is dropped silently. longPress() has no such condition, so the long-press
// callback is reached for every item.
void DashboardItemTile::tap() {
    if (m_item.tapRuns() && onTap) onTap(m_item);
}

void DashboardItemTile::longPress() {
    if (onLongPress) onLongPress(m_item);
}

// Other buttons go to the base class and start no hold; a right click arrives through
// contextMenuEvent() instead. Clearing m_longFired here keeps an earlier long press from
// swallowing this tap.
void DashboardItemTile::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    m_pressed = true;
    m_longFired = false;
    m_hold->start(kLongPressDelay);
}

// A tap needs three things: the press began on this tile, the hold has not fired, and the pointer
// is still inside, so dragging off the tile cancels it. The state is reset and the timer stopped
// before tap(), so the callback runs with the gesture already finished.
void DashboardItemTile::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    m_hold->stop();
    if (wasPressed && !m_longFired && rect().contains(e->position().toPoint())) tap();
}

void DashboardItemTile::keyPressEvent(QKeyEvent* e) {
    if (isMenuKey(e)) return longPress();
    if (isActivateKey(e)) return tap();
    QWidget::keyPressEvent(e);
}

void DashboardItemTile::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    longPress();
}

void DashboardItemTile::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const bool unreachable = !m_item.reachable;
    // The active look needs a reachable module; an item last reported as on is not highlighted
    // once its module is lost.
    const bool active = m_item.active && m_item.reachable;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 px outline on pixel centres, so it stays sharp and
    // is not cut at the widget's edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = c.surface;
    if (unreachable) fill = Theme::blend(c.error, c.surface, 0.04);
    else if (active) fill = Theme::blend(c.primary, c.surface, 0.06);
    p.setPen(unreachable ? QPen(Theme::alpha(c.error, 0.35), 1) : QPen(c.outlineVariant, 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, Radius::xl, Radius::xl);

    // Icon circle, then texts; mirrored in right-to-left layouts.
    const int pad = 12;
    const QRect circle(rtl ? width() - pad - 40 : pad, (height() - 40) / 2, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? c.primaryContainer : c.surfaceContainerHighest);
    p.drawEllipse(circle);
    const Glyph g = unreachable ? Glyph::CloudOff : glyphOf(m_item.icon);
    Glyphs::paint(p, g, QRectF(circle).adjusted(9, 9, -9, -9), active ? c.onPrimaryContainer : c.onSurfaceVariant);
    if (unreachable) {
        // The warning badge over the icon circle.
        const QRectF badge(rtl ? width() - 28 - 14 : 28, 4, 14, 14);
        // The outline in the surface colour separates the badge from the icon circle it overlaps:
        // the circle starts at y = 16 in a 72 px tile, and the badge covers y = 4 to 18.
        p.setPen(QPen(c.surface, 1.5));
        p.setBrush(c.errorContainer);
        p.drawEllipse(badge);
        QFont f = Theme::font(TextStyle::LabelSmall, QFont::Bold);
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(c.onErrorContainer);
        p.drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }

    // End column: the state text and, when unreachable, the badge below it.
    const QString state =
        unreachable && m_item.ref.type != QLatin1String("module") ? QStringLiteral("Unreachable") : m_item.stateText;
    const QFont stateFont = Theme::font(TextStyle::LabelLarge, QFont::Bold);
    const QFontMetrics sfm(stateFont);
    // The state takes at most a third of the tile, so a long one is elided instead of squeezing
    // out the title. At 300 px a state 40 px wide gets 42, one of 150 px gets 100. The state text
    // follows the same rule as in updateTip(); change both together, or screen readers hear
    // something other than what is painted.
    const int endW = std::min(sfm.horizontalAdvance(state) + 2, width() / 3);
    const int endX = rtl ? pad : width() - pad - endW;
    p.setFont(stateFont);
    p.setPen(unreachable ? c.error : active ? c.primary : c.onSurfaceVariant);
    // Alone, the state is centred vertically; when unreachable it moves up to a fixed 14 px to
    // leave room for the badge below it.
    const int stateY = unreachable ? 14 : (height() - sfm.height()) / 2;
    // Texts take their own direction (English states, names in any script); AlignAbsolute
    // keeps each at the side computed above, which the painter would mirror again.
    p.setLayoutDirection(Qt::LayoutDirectionAuto);
    p.drawText(QRect(endX, stateY, endW, sfm.height()),
               Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
               sfm.elidedText(state, Qt::ElideRight, endW));
    if (unreachable) {
        QFont bf = Theme::font(TextStyle::LabelSmall, QFont::Bold);
        bf.setPixelSize(10);
        const QFontMetrics bfm(bf);
        const QString text = QStringLiteral("Unreachable");
        // The 23 px beside the text are 4 before the glyph, 11 for the glyph, 2 between, 4 after
        // the text and 2 spare. The 17 and 4 in the text box further down follow from the same
        // sum, so change them together.
        const int bw = bfm.horizontalAdvance(text) + 11 + 12;
        const QRectF box(rtl ? pad : width() - pad - bw, stateY + sfm.height() + 3, bw, bfm.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(c.errorContainer);
        p.drawRoundedRect(box, 8, 8);
        const QRectF glyph(rtl ? box.right() - 15 : box.left() + 4, box.top() + (box.height() - 11) / 2, 11, 11);
        Glyphs::paint(p, Glyph::CloudOff, glyph, c.onErrorContainer);
        p.setFont(bf);
        p.setPen(c.onErrorContainer);
        p.drawText(box.adjusted(rtl ? 4 : 17, 0, rtl ? -17 : -4, 0), Qt::AlignVCenter | Qt::AlignHCenter, text);
    }

    // Text column: title and subtitle, each one line.
    const int textStart = rtl ? endX + endW + 8 : circle.right() + 12;
    const int textEnd = rtl ? circle.left() - 12 : endX - 8;
    // On a very narrow tile the end can fall before the start; the width then becomes 0 rather
    // than negative.
    const int textW = std::max(0, textEnd - textStart);
    const QFont titleFont = Theme::font(TextStyle::TitleSmall, QFont::Bold);
    const QFont subFont = Theme::font(TextStyle::BodySmall, QFont::Medium);
    const QFontMetrics tfm(titleFont), bfm(subFont);
    const int top = (height() - tfm.height() - bfm.height() - 2) / 2;
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    p.setFont(titleFont);
    p.setPen(c.onSurface);
    p.drawText(QRect(textStart, top, textW, tfm.height()), align, tfm.elidedText(m_item.title, Qt::ElideRight, textW));
    p.setFont(subFont);
    p.setPen(unreachable ? c.error : c.onSurfaceVariant);
    p.drawText(QRect(textStart, top + tfm.height() + 2, textW, bfm.height()), align,
               bfm.elidedText(m_item.subtitle, Qt::ElideRight, textW));
    paintFocusRing(p, this, card, Radius::xl);
}

// ---- alert tile ------------------------------------------------------------------------

DashboardAlertTile::DashboardAlertTile(const DashboardAlert& alert, QWidget* parent) : QWidget(parent), m_alert(alert) {
    setObjectName(QStringLiteral("dashboardAlert"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Adds up the margins, one title line and the wrapped detail, of which at most two lines count;
// paintEvent() gives the detail the same two lines. With a 20 px title and 16 px lines, a
// three-line detail counts as 32, not 48: 12 + 20 + 2 + 32 + 12 = 78.
int DashboardAlertTile::heightForWidth(int w) const {
    const QFontMetrics tfm(Theme::font(TextStyle::TitleSmall, QFont::Bold));
    const QFontMetrics dfm(Theme::font(TextStyle::BodySmall));
    // Two side margins of 12, the 24 px icon and a 12 px gap come off, so 300 px leave 240. The
    // floor of 40 keeps the wrapping measurable when a layout asks about a tiny width.
    const int textW = std::max(40, w - 24 - 24 - 12);
    const QRect d = dfm.boundingRect(QRect(0, 0, textW, 1000), Qt::TextWordWrap, m_alert.detail);
    return 12 + tfm.height() + 2 + std::min(d.height(), 2 * dfm.lineSpacing()) + 12;
}

void DashboardAlertTile::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const bool critical = m_alert.severity == DashboardAlertSeverity::critical;
    const QColor fill = critical ? c.errorContainer : c.tertiaryContainer;
    const QColor ink = critical ? c.onErrorContainer : c.onTertiaryContainer;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), Radius::l, Radius::l);
    const QRectF icon(rtl ? width() - 12 - 24 : 12, 12, 24, 24);
    Glyphs::paint(p, glyphOf(m_alert.icon), icon, ink);
    // Only the start of the text depends on the direction: right to left the icon sits at the far
    // end, so the text begins at the plain margin. The width is the same either way.
    const int textX = rtl ? 12 : 12 + 24 + 12;
    const int textW = std::max(0, width() - 24 - 24 - 12);
    const QFont tf = Theme::font(TextStyle::TitleSmall, QFont::Bold);
    const QFont df = Theme::font(TextStyle::BodySmall);
    const QFontMetrics tfm(tf), dfm(df);
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.setLayoutDirection(Qt::LayoutDirectionAuto);  // English texts keep their own order
    p.setPen(ink);
    p.setFont(tf);
    p.drawText(QRect(textX, 12, textW, tfm.height()), align | Qt::AlignVCenter,
               tfm.elidedText(m_alert.title, Qt::ElideRight, textW));
    p.setFont(df);
    p.drawText(QRect(textX, 12 + tfm.height() + 2, textW, 2 * dfm.lineSpacing()), align | Qt::TextWordWrap,
               m_alert.detail);
}

// ---- hint card -------------------------------------------------------------------------

DashboardHintCard::DashboardHintCard(Glyph icon, const QString& title, const QString& text,
                                     std::function<void()> action, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_title(title), m_text(text), m_action(std::move(action)) {
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Tests the member, because the parameter has been moved from by now. Without an action the
    // card is plain information: it stays out of the tab order and keeps the normal cursor.
    if (m_action) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
}

// Gives the text width for a card w wide; heightForWidth() and paintEvent() both use it, so the
// text wraps the same when measured and when drawn. A 300 px card leaves 228, or 192 with an
// action, which reserves 24 for the plus and 12 for its gap. The height of 1000 is just ample room
// for measuring; paintEvent() reads only the width.
QRect DashboardHintCard::textRect(int w) const {
    const int end = m_action ? 24 + 12 : 0;
    return QRect(0, 0, std::max(40, w - 16 - 28 - 12 - 16 - end), 1000);
}

int DashboardHintCard::heightForWidth(int w) const {
    const QFontMetrics tfm(Theme::font(TextStyle::TitleSmall, QFont::Bold));
    const QFontMetrics dfm(Theme::font(TextStyle::BodySmall));
    const QRect d = dfm.boundingRect(textRect(w), Qt::TextWordWrap, m_text);
    // Unlike an alert, the hint text has no line limit: the card grows until all of it fits.
    return 16 + tfm.height() + 4 + d.height() + 16;
}

void DashboardHintCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surface);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(card, Radius::xl, Radius::xl);
    Glyphs::paint(p, m_icon, QRectF(rtl ? width() - 16 - 28 : 16, 16, 28, 28), c.onSurfaceVariant);
    if (m_action)
        Glyphs::paint(p, Glyph::Plus, QRectF(rtl ? 16 : width() - 16 - 24, (height() - 24) / 2.0, 24, 24), c.primary);
    const QRect tr = textRect(width());
    // Right to left, the text block ends 12 px before the icon. On a 300 px card with an action it
    // starts at 300 - 56 - 192 = 52, which is 12 px after the plus that covers 16 to 40.
    const int x = rtl ? width() - 16 - 28 - 12 - tr.width() : 16 + 28 + 12;
    const QFont tf = Theme::font(TextStyle::TitleSmall, QFont::Bold);
    const QFontMetrics tfm(tf);
    const Qt::Alignment align = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.setLayoutDirection(Qt::LayoutDirectionAuto);  // English texts keep their own order
    p.setFont(tf);
    p.setPen(c.onSurface);
    p.drawText(QRect(x, 16, tr.width(), tfm.height()), align | Qt::AlignVCenter,
               tfm.elidedText(m_title, Qt::ElideRight, tr.width()));
    p.setFont(Theme::font(TextStyle::BodySmall));
    p.setPen(c.onSurfaceVariant);
    p.drawText(QRect(x, 16 + tfm.height() + 4, tr.width(), height()), align | Qt::TextWordWrap, m_text);
    paintFocusRing(p, this, card, Radius::xl);
}

// Releasing outside the card cancels the click. A card without an action ignores it.
void DashboardHintCard::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && m_action && rect().contains(e->position().toPoint())) m_action();
}

// Keys that are not used here go to the base class, which leaves them to the parent widget.
void DashboardHintCard::keyPressEvent(QKeyEvent* e) {
    if (m_action && isActivateKey(e)) return m_action();
    QWidget::keyPressEvent(e);
}

// ---- grid ----------------------------------------------------------------------------

DashboardGrid::DashboardGrid(int minTileWidth, QWidget* parent) : QWidget(parent), m_min(minTileWidth) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Whole minimum widths that fit, held between 1 and 4: at a minimum of 160, a width of 100 gives
// 1, 500 gives 3 and 900 gives 4. Gaps are not counted but come out of the tiles, so 320 px give
// two tiles of 156. A minimum of 0 or less means one column and also avoids dividing by zero.
int DashboardGrid::columnsFor(int width, int minTileWidth) {
    if (minTileWidth <= 0) return 1;
    return std::clamp(width / minTileWidth, 1, 4);
}

// The grid becomes the parent and thus the owner of the tile. Changing the parent hides a widget,
// so show() must follow. place() is called directly because a new tile in a row with a free column
// need not resize the grid, and then no resize event would come.
void DashboardGrid::addTile(QWidget* w) {
    w->setParent(this);
    m_tiles << w;
    w->show();
    updateGeometry();
    place();
}

// Each row is as high as its tallest tile, and the gap is added only between rows. Three 72 px
// tiles in two columns need 72 + 8 + 72 = 152; an empty grid needs 0.
int DashboardGrid::heightForWidth(int w) const {
    const int n = columnsFor(w, m_min);
    const int tileW = std::max(1, (w - (n - 1) * kGridGap) / n);
    int y = 0;
    for (int i = 0; i < m_tiles.size(); i += n) {
        int rowH = 0;
        for (int k = i; k < std::min<int>(int(m_tiles.size()), i + n); ++k) {
            QWidget* t = m_tiles[k];
            rowH = std::max(rowH, t->hasHeightForWidth() ? t->heightForWidth(tileW) : t->sizeHint().height());
        }
        y += rowH + (i + n < m_tiles.size() ? kGridGap : 0);
    }
    return y;
}

void DashboardGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place();
}

// The grid has no QLayout, so when a child's size hint changes Qt posts a LayoutRequest to it. The
// tiles are placed anew, and updateGeometry() passes the change on to the layout around the grid,
// which may have to give it another height.
bool DashboardGrid::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
    }
    return QWidget::event(e);
}

void DashboardGrid::place() {
    const int w = width();
    const int n = columnsFor(w, m_min);
    // Kept fractional so the rounding remainder does not pile up at the end of the row. At 510 px
    // with a minimum of 160 each of three tiles gets 164.67, and they start at 0, 172 and 345;
    // whole widths would put the last at 344.
    const double tileW = std::max(1.0, double(w - (n - 1) * kGridGap) / n);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int y = 0;
    for (int i = 0; i < m_tiles.size(); i += n) {
        int rowH = 0;
        for (int k = i; k < std::min<int>(int(m_tiles.size()), i + n); ++k) {
            QWidget* t = m_tiles[k];
            rowH = std::max(rowH, t->hasHeightForWidth() ? t->heightForWidth(int(tileW)) : t->sizeHint().height());
        }
        for (int k = i; k < std::min<int>(int(m_tiles.size()), i + n); ++k) {
            const int col = k - i;
            // Right to left counts the columns from the right edge. With two 160 px tiles in 328
            // px, the first sits at 0 or, mirrored, at 168.
            const double x = rtl ? w - (col + 1) * tileW - col * kGridGap : col * (tileW + kGridGap);
            QWidget* t = m_tiles[k];
            // Each tile keeps its own height and is not stretched to the row, so a shorter one is
            // aligned to the top.
            const int h = t->hasHeightForWidth() ? t->heightForWidth(int(tileW)) : t->sizeHint().height();
            t->setGeometry(int(x), y, int(tileW), h);
        }
        y += rowH + kGridGap;
    }
}

// ---- section frame -------------------------------------------------------------------

QWidget* dashboardSection(const QString& key, Glyph icon, const QString& title, QWidget* body, QWidget* trailing,
                          QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("dashboardSection_") + key);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, Space::ml);
    v->setSpacing(Space::s);
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::s);
    auto* glyph = new GlyphWidget(icon, Size::iconL, w);
    glyph->setColorFn([](const ColorScheme& c) { return c.primary; });
    row->addWidget(glyph);
    auto* label = new TintLabel(title, Theme::font(TextStyle::TitleMedium, QFont::Bold), roles::onSurface, w);
    label->setObjectName(QStringLiteral("dashboardSectionTitle"));
    label->setLeftToRight(true);
    // The stretch gives the title all spare width, which pushes trailing to the end of the row.
    row->addWidget(label, 1);
    if (trailing) row->addWidget(trailing);
    v->addLayout(row);
    v->addWidget(body);
    return w;
}

}  // namespace halvo
