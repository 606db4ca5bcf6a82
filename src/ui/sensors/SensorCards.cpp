/*
 * Draws the sensor cards. DeviceCard3 paints its name, values, metrics and gauge itself and has
 * child widgets only for the status chip and the header actions, while LegacySensorCard is built
 * from labels in layouts. A renderer from the registry turns a sensor into a body; takeReadings
 * derives the spoken text from it and ends in measure, which stores the text sizes that the size
 * hints, the placing and the painting share. New readings or fonts must therefore pass through
 * measure before the next paint. Most geometry is worked out for left-to-right reading and
 * mirrored last.
 */
#include "ui/sensors/SensorCards.h"

#include "core/util/DisplayText.h"
#include "ui/kit/RoundedBox.h"
#include "ui/sensors/SensorCardUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace halvo {

namespace {

// Colour roles: functions of the scheme, handed to the labels and the icon box below in place of
// fixed colours.
QColor primary(const ColorScheme& c) { return c.primary; }
QColor onSurface(const ColorScheme& c) { return c.onSurface; }
QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }

}  // namespace

// ---- status chip -------------------------------------------------------------------------

SensorStatusChip::SensorStatusChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sensorStatus"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SensorStatusChip::setStatus(bool ok, const QString& text) {
    // Unchanged readings stop here, without a new layout or repaint.
    if (ok == m_ok && text == m_text) return;
    m_ok = ok;
    m_text = text;
    setToolTip(text);
    // The width follows the text, so the size hint has changed too.
    updateGeometry();
    update();
}

QSize SensorStatusChip::sizeHint() const {
    // Side padding 10, icon 16, side padding 10. A text 40 wide adds a gap of 6 and itself: 82 in
    // all, of which paintEvent gives the text 82 - 42 = 40.
    int w = 10 + 16 + 10;
    if (!m_text.isEmpty())
        w += 6 + QFontMetrics(Theme::font(TextStyle::LabelSmall, QFont::Medium)).horizontalAdvance(m_text);
    return {w, 26};
}

void SensorStatusChip::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const QColor tone = m_ok ? c.primary : c.error;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(tone, 0.10));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // 26 is the icon's 16 plus the padding of 10, measured from the right edge.
    const QRectF icon(rtl ? width() - 26 : 10, 5, 16, 16);
    Glyphs::paint(p, m_ok ? Glyph::CheckCircle : Glyph::ErrorOutline, icon, tone);
    if (m_text.isEmpty()) return;
    p.setPen(tone);
    p.setFont(Theme::font(TextStyle::LabelSmall, QFont::Medium));
    const QRectF text = rtl ? QRectF(10, 0, width() - 42, height()) : QRectF(32, 0, width() - 42, height());
    // The side is already chosen by hand. Without AlignAbsolute, Qt would swap left and right once
    // more in a right-to-left layout.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_text);
}

// ---- sensor card ---------------------------------------------------------------------------

QString DeviceCard3::_formatSensorValue(int64_t sensorId, const SensorValue& value) {
    return SensorCardUtils::formatSensorValue(sensorId, value);
}

namespace sensor_card_look {

// The card's measures: the frame's padding (room for the shadow), the header's and body's
// margins and the sizes of their parts.
constexpr int kFrameLeft = 4, kFrameTop = 4, kFrameRight = 4, kFrameBottom = 5;
constexpr int kHeadLeft = 16, kHeadTop = 14, kHeadRight = 14, kHeadBottom = 12, kHeadGap = 10;
constexpr int kMark = 34, kMarkGlyph = 20, kActionSize = 32, kChipHeight = 26;
constexpr int kBodySide = 20, kBodyBottom = 20;
constexpr int kRowGap = 10, kRowLeft = 14, kRowRight = 10, kRowVertical = 10, kRowSpacing = 10;
constexpr int kChipSide = 10, kChipVertical = 4;
constexpr int kMetricGap = 12, kMetricLeft = 12, kMetricTop = 12, kMetricBottom = 14, kMetricIcon = 40,
              kMetricGlyph = 22, kMetricSpacing = 12, kMetricLines = 6;
constexpr int kGaugeGap = 16;
constexpr int kNoDataPad = 8, kNoDataGlyph = 32;
// Values that are not current are drawn as faint as a dimmed module block.
constexpr double kNotCurrentOpacity = 0.46;

QFont nameFont() { return Theme::font(TextStyle::TitleMedium, QFont::DemiBold); }
QFont rowLabelFont() { return Theme::font(TextStyle::BodySmall, QFont::Medium); }
QFont chipFont() { return Theme::font(TextStyle::TitleMedium, QFont::Bold); }
QFont metricLabelFont() { return Theme::font(TextStyle::BodySmall); }
QFont metricValueFont() { return Theme::font(TextStyle::TitleLarge, QFont::Bold); }

// The height and width of one line of text as a label lays it out. The height is the same
// for every line in a font, so it is measured once per font.
int lineHeight(const QFont& font) {
    // Shared by all cards and keyed by the font's full description, so a changed theme font gets
    // an entry of its own.
    static QHash<QString, int> heights;
    const QString key = font.key();
    if (const auto it = heights.constFind(key); it != heights.constEnd()) return *it;
    // Keeps the cache bounded when fonts keep changing; the heights still in use are simply
    // measured again.
    if (heights.size() > 64) heights.clear();
    const int h = QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, QStringLiteral("0")).height();
    heights.insert(key, h);
    return h;
}
int lineWidth(const QFont& font, const QString& text) {
    // The large box keeps the text from being cut or wrapped by the measuring rect.
    return QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).width();
}

// A rect given for left-to-right reading, placed for the direction inside outer.
QRect mirroredIn(const QRect& r, const QRect& outer, bool rtl) {
    if (!rtl) return r;
    // The gap on the left becomes the gap on the right. Inside an outer rect from 0 to 99, a rect
    // from 10 to 29 moves to 0 + 99 - 29 = 70 and ends at 89, again 10 from the edge. QRect's
    // inclusive right edges cancel out in the sum.
    return QRect(outer.left() + outer.right() - r.right(), r.top(), r.width(), r.height());
}

// The tinted square of a mark with its glyph, as the kit's icon box draws it.
void paintMark(QPainter& p, const QRect& box, Glyph g, int glyph, const QColor& c, double tint = 0.12) {
    paintRoundedBox(p, QRectF(box), box.width() * 0.27, Theme::alpha(c, tint));
    Glyphs::paint(p, g,
                  QRectF(box.x() + (box.width() - glyph) / 2.0, box.y() + (box.height() - glyph) / 2.0, glyph, glyph),
                  c);
}

// The rounded tile of value rows and metric tiles: 1-px border, radius 14.
void paintTile(QPainter& p, const QRect& box, bool shadow) {
    const ColorScheme& c = Theme::colors();
    // The half pixel puts the 1-px border on pixel centres, so it stays sharp. A tile with a
    // shadow gives up 2 more pixels at the bottom, where the shadow, shifted down by 2, shows.
    const QRectF r = QRectF(box).adjusted(0.5, 0.5, -0.5, shadow ? -2.5 : -0.5);
    if (shadow) paintRoundedBox(p, r.translated(0, 2), 14, Theme::alpha(c.shadow, c.dark ? 0.18 : 0.04));
    paintRoundedBox(p, r, 14, c.dark ? c.surfaceContainer : c.surfaceContainerLowest,
                    Theme::alpha(c.outlineVariant, 0.6), 1);
}

// One line of text in r, at the reading start (or centred), elided at its end. Numbers and
// units keep their left-to-right order in every language.
void paintLine(QPainter& p, const QRect& r, const QString& text, const QFont& font, const QColor& color, bool rtl,
               bool leftToRightText = false, bool centred = false) {
    // The font and pen stay set on the painter afterwards; callers must not count on earlier ones.
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics fm(font);
    QTextOption opt(centred ? Qt::AlignCenter
                            : Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    opt.setWrapMode(QTextOption::NoWrap);
    // This changes only the order of the characters within the line. The side it stands on still
    // follows rtl, through the alignment above.
    if (leftToRightText) opt.setTextDirection(Qt::LeftToRight);
    else opt.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(QRectF(r),
               fm.horizontalAdvance(text) > r.width() ? fm.elidedText(text, Qt::ElideRight, r.width()) : text, opt);
}

}  // namespace sensor_card_look

using namespace sensor_card_look;

// The body is made through m_renderer, so that member must be declared, and thus initialised,
// before m_body. The renderer is kept by address, which setSensor later uses to tell whether a
// sensor still belongs to the same kind of card.
DeviceCard3::DeviceCard3(const ModuleVM& module, const SensorVM1& sensor, SensorCardContext ctx, QWidget* parent)
    : CardSurface(parent),
      m_id(sensor.id),
      m_renderer(&SensorRendererRegistry::getRenderer(sensor)),
      m_name(text::forDisplay(sensor.name.value_or(QString()))),
      m_body(m_renderer->body(sensor)) {
    setObjectName(QStringLiteral("sensorCard-%1").arg(sensor.id));
    // Actions and chip must both exist before takeReadings, which fills the chip and, through
    // measure, places them all.
    m_actions = m_renderer->buildHeaderActions(ctx, module, sensor, this);
    m_chip = new SensorStatusChip(this);
    takeReadings(sensor);
    // A stop for Tab, so the values can be read by keyboard, and the long press by the menu key.
    setFocusPolicy(Qt::StrongFocus);

    m_longPress = m_renderer->onLongPress(ctx, module, sensor);
    // Made even when the card has no long press, as mouseReleaseEvent stops it without a check.
    m_hold = longPressTimer(
        this, [this] { longPress(); }, ctx.clock);
    if (m_longPress) onContextRequest(this, [this](QPoint) { longPress(); });
}

// Expects m_name and m_body to hold the new sensor already; only the status is read from the
// sensor itself. The spoken parts are joined in a fixed order: status, gauge level, metrics,
// values, and "No data" when the body has none.
void DeviceCard3::takeReadings(const SensorVM1& sensor) {
    m_chip->setStatus(SensorCardUtils::isOk(sensor), SensorCardUtils::get_state_str(sensor));
    // What the painted texts say, for screen readers.
    QStringList said;
    if (!m_chip->text().isEmpty()) said << m_chip->text();
    if (m_body.kind == SensorBody::Kind::gauge) said << WaterLevelGauge::labelOf(m_body.gaugePercent);
    for (const SensorBody::Metric& m : std::as_const(m_body.metrics)) said << m.label + QStringLiteral(" ") + m.text;
    for (const SensorBody::Value& v : std::as_const(m_body.values)) said << v.label + QStringLiteral(" ") + v.text;
    if (m_body.noData()) said << QCoreApplication::translate("SensorCard", "No data");
    m_said = said.join(QStringLiteral(", "));
    setAccessibleName(m_name);
    describe();
    // Comes last because it sizes the card from the chip and the body set above.
    measure();
}

// A refusal comes before anything is changed, so the caller can still replace the card. Otherwise
// name and body are renewed first, since takeReadings works from them.
bool DeviceCard3::setSensor(const SensorVM1& sensor) {
    // Its header actions and held press belong to the sensor's id and kind.
    if (sensor.id != m_id || &SensorRendererRegistry::getRenderer(sensor) != m_renderer) return false;
    m_name = text::forDisplay(sensor.name.value_or(QString()));
    m_body = m_renderer->body(sensor);
    takeReadings(sensor);
    update();
    return true;
}

// Called after a change of either the readings or their being current, as the spoken text is made
// of both.
void DeviceCard3::describe() { setAccessibleDescription(SensorCardUtils::spoken(m_said, m_current)); }

void DeviceCard3::setCurrent(bool current, bool dim) {
    // A current card counts as not dimmed whatever was passed, so a differing dim alone causes no
    // repaint while the card stays current.
    dim = dim && !current;
    if (current == m_current && dim == m_dim) return;
    m_current = current;
    m_dim = dim;
    setToolTip(current ? QString() : SensorCardUtils::notCurrentText());
    describe();
    update();
}

// Works out every stored size anew, then reports the new size hint and moves the children. It must
// run after a change of body or font, because painting relies on these numbers and does not
// measure them again.
void DeviceCard3::measure() {
    m_nameHeight = lineHeight(nameFont());
    m_rowLabelHeight = lineHeight(rowLabelFont());
    m_chipTextHeight = lineHeight(chipFont());
    m_metricLabelHeight = lineHeight(metricLabelFont());
    m_metricValueHeight = lineHeight(metricValueFont());
    m_noDataHeight = lineHeight(Theme::font(TextStyle::BodySmall));
    // One width per value, in the order of m_body.values; paintValueRows looks them up by the same
    // index.
    m_chipTextWidths.clear();
    for (const SensorBody::Value& v : std::as_const(m_body.values)) m_chipTextWidths << lineWidth(chipFont(), v.text);
    // All tiles share the width of the widest one. A value 70 wide needs 12 + 40 + 12 + 70 + 12 =
    // 146. Labels are left out of the sum and are elided when too long.
    m_metricMinWidth = 0;
    for (const SensorBody::Metric& m : std::as_const(m_body.metrics))
        m_metricMinWidth = std::max(m_metricMinWidth, kMetricLeft + kMetricIcon + kMetricSpacing +
                                                          lineWidth(metricValueFont(), m.text) + kMetricLeft);
    updateGeometry();
    placeChildren();
}

int DeviceCard3::headerHeight() const {
    // The tallest part sets the height. When the mark's 34 is the largest, the header is 14 + 34 +
    // 12 = 60 high.
    int inner = std::max({kMark, m_nameHeight, int(kChipHeight)});
    if (!m_actions.isEmpty()) inner = std::max(inner, kActionSize);
    return kHeadTop + inner + kHeadBottom;
}

int DeviceCard3::valueRowHeight() const {
    // A label 16 high beside a chip text 24 high gives 10 + max(16, 4 + 24 + 4) + 10 = 52.
    return kRowVertical + std::max(m_rowLabelHeight, kChipVertical + m_chipTextHeight + kChipVertical) + kRowVertical;
}

int DeviceCard3::valuesHeight() const {
    // The empty case reserves what paintNoData uses: glyph and text with padding above, between
    // and below.
    if (m_body.values.isEmpty()) return kNoDataPad + kNoDataGlyph + kNoDataPad + m_noDataHeight + kNoDataPad;
    const int n = int(m_body.values.size());
    // Gaps stand only between rows: three rows of 52 take 156 + 20 = 176.
    return n * valueRowHeight() + (n - 1) * kRowGap;
}

// Includes the padding below the body, which paintEvent takes off again to get the area to paint
// in. A gauge card is as high as the taller of the gauge and the values beside it.
int DeviceCard3::bodyHeight() const {
    switch (m_body.kind) {
    case SensorBody::Kind::metrics:
        return kMetricTop + std::max(kMetricIcon, m_metricLabelHeight + kMetricLines + m_metricValueHeight) +
               kMetricBottom + kBodyBottom;
    case SensorBody::Kind::gauge: return std::max(int(WaterLevelGauge::kHeight), valuesHeight()) + kBodyBottom;
    case SensorBody::Kind::values: break;
    }
    return valuesHeight() + kBodyBottom;
}

QSize DeviceCard3::sizeHint() const {
    return {minimumSizeHint().width(), kFrameTop + headerHeight() + bodyHeight() + kFrameBottom};
}

// The name and the row labels add nothing to the width because they are elided, so a long name
// cannot force a card wider. Only the chip, an action and the values claim room.
QSize DeviceCard3::minimumSizeHint() const {
    int header = kHeadLeft + kMark + kHeadGap + m_chip->sizeHint().width() + kHeadRight;
    if (!m_actions.isEmpty()) header += kActionSize + kHeadGap;
    int body = 0;
    for (int w : m_chipTextWidths)
        body = std::max(body, kRowLeft + kRowSpacing + kChipSide + w + kChipSide + kRowRight);
    // The gauge stands beside the values, so its width adds to theirs.
    if (m_body.kind == SensorBody::Kind::gauge) body += WaterLevelGauge::kWidth + kGaugeGap;
    // Two tiles of 146 take 2 * 146 + 12 = 304; the body's sides make it 344 and the frame 352.
    if (m_body.kind == SensorBody::Kind::metrics)
        body = int(m_body.metrics.size()) * m_metricMinWidth + int(m_body.metrics.size() - 1) * kMetricGap;
    body += 2 * kBodySide;
    return {kFrameLeft + std::max(header, body) + kFrameRight,
            kFrameTop + headerHeight() + bodyHeight() + kFrameBottom};
}

// The room between the mark and the first part on the far side. It must reserve the same widths
// and gaps as placeChildren, or the name would run under the chip. Painting and the tooltip both
// use this rect.
QRect DeviceCard3::nameRect() const {
    const QRect content = rect().adjusted(kFrameLeft, kFrameTop, -kFrameRight, -kFrameBottom);
    const int top = content.top() + kHeadTop;
    const int inner = headerHeight() - kHeadTop - kHeadBottom;
    const int left = content.left() + kHeadLeft + kMark + kHeadGap;
    // The + 1 turns QRect's inclusive right edge into the first pixel beyond it, so widths can be
    // subtracted directly.
    int right = content.right() + 1 - kHeadRight - m_chip->sizeHint().width() - kHeadGap;
    if (!m_actions.isEmpty()) right -= kActionSize + kHeadGap;
    const QRect header(content.left(), content.top(), content.width(), headerHeight());
    // A card narrower than its fixed parts gets a width of 0 here, not a negative one.
    return mirroredIn(QRect(left, top, std::max(0, right - left), inner), header, layoutDirection() == Qt::RightToLeft);
}

// Works from the far edge inwards: the chip first, then the actions from last to first, so they
// read in list order. Each rect is mirrored within the header only when it is set, which keeps the
// running edge free of the direction.
void DeviceCard3::placeChildren() {
    const QRect content = rect().adjusted(kFrameLeft, kFrameTop, -kFrameRight, -kFrameBottom);
    const QRect header(content.left(), content.top(), content.width(), headerHeight());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int mid = content.top() + kHeadTop + (headerHeight() - kHeadTop - kHeadBottom) / 2;
    const QSize chip = m_chip->sizeHint();
    int right = content.right() + 1 - kHeadRight;
    m_chip->setGeometry(
        mirroredIn(QRect(right - chip.width(), mid - chip.height() / 2, chip.width(), chip.height()), header, rtl));
    right -= chip.width() + kHeadGap;
    for (int i = int(m_actions.size()) - 1; i >= 0; --i) {
        m_actions[i]->setGeometry(
            mirroredIn(QRect(right - kActionSize, mid - kActionSize / 2, kActionSize, kActionSize), header, rtl));
        right -= kActionSize + kHeadGap;
    }
}

void DeviceCard3::resizeEvent(QResizeEvent* e) {
    CardSurface::resizeEvent(e);
    placeChildren();
}

void DeviceCard3::changeEvent(QEvent* e) {
    // A new direction moves the children but leaves all sizes as they are; a new font changes the
    // sizes, so it goes through measure.
    if (e->type() == QEvent::LayoutDirectionChange) placeChildren();
    if (e->type() == QEvent::FontChange || e->type() == QEvent::ApplicationFontChange) measure();
    CardSurface::changeEvent(e);
}

bool DeviceCard3::event(QEvent* e) {
    // The name may be cut short: its full text shows over it.
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        // The tip is bound to the name's rect, so it closes once the pointer leaves the name.
        if (nameRect().contains(he->pos()) && !m_name.isEmpty())
            QToolTip::showText(he->globalPos(), m_name, this, nameRect());
        else QToolTip::hideText();
        return true;
    }
    return CardSurface::event(e);
}

void DeviceCard3::paintEvent(QPaintEvent* e) {
    // The base paints its surface first; everything below goes on top of it.
    CardSurface::paintEvent(e);
    const ColorScheme& c = Theme::colors();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect content = rect().adjusted(kFrameLeft, kFrameTop, -kFrameRight, -kFrameBottom);
    const QRect header(content.left(), content.top(), content.width(), headerHeight());
    const int inner = headerHeight() - kHeadTop - kHeadBottom;
    // Centred by hand, since the header grows beyond the mark when the name's line is higher than
    // 34.
    const QRect mark(content.left() + kHeadLeft, content.top() + kHeadTop + (inner - kMark) / 2, kMark, kMark);
    paintMark(p, mirroredIn(mark, header, rtl), Glyph::SensorWaves, kMarkGlyph, c.primary);
    paintLine(p, nameRect(), m_name, nameFont(), c.onSurface, rtl);

    if (hasFocus()) {
        // The kit's focus ring, along the card's own edge.
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        // The frame's padding of 4, and 5 at the bottom, plus half a pixel.
        p.drawRoundedRect(QRectF(rect()).adjusted(4.5, 4.5, -4.5, -5.5), 20, 20);
    }

    // The body starts on the pixel after the header, as bottom() is still inside it.
    const QRect body(content.left() + kBodySide, header.bottom() + 1, content.width() - 2 * kBodySide,
                     bodyHeight() - kBodyBottom);
    // Set only now, so that the mark, the name and the focus ring keep their full strength. The
    // painter ends with this method, so nothing has to be set back.
    if (m_dim) p.setOpacity(kNotCurrentOpacity);
    switch (m_body.kind) {
    case SensorBody::Kind::values: paintValueRows(p, body, rtl); break;
    case SensorBody::Kind::metrics: {
        // Temperature stays on the left in both directions; each tile reads in the language's.
        const int n = int(m_body.metrics.size());
        // A body 320 wide with two tiles gives (320 - 12) / 2 = 154 each, the second starting at
        // 166. The max keeps an empty list from dividing by zero.
        const int w = (body.width() - (n - 1) * kMetricGap) / std::max(1, n);
        for (int i = 0; i < n; ++i) {
            const int x = body.left() + i * (w + kMetricGap);
            const QRect tile(n > 1 ? x : body.left(), body.top(), n > 1 ? w : body.width(), body.height());
            paintMetric(p, m_body.metrics[i], tile, rtl);
        }
        break;
    }
    case SensorBody::Kind::gauge: {
        // The gauge stays on the left in both directions, the values beside it.
        WaterLevelGauge::paint(p, QRect(body.left(), body.top(), WaterLevelGauge::kWidth, WaterLevelGauge::kHeight),
                               m_body.gaugePercent);
        // The rows are centred beside a taller gauge. When they are the taller part, the offset
        // comes out as 0 and they fill the height.
        const int h = valuesHeight();
        const int left = body.left() + WaterLevelGauge::kWidth + kGaugeGap;
        paintValueRows(p, QRect(left, body.top() + (body.height() - h) / 2, body.right() + 1 - left, h), rtl);
        break;
    }
    }
}

void DeviceCard3::paintValueRows(QPainter& p, const QRect& area, bool rtl) const {
    const ColorScheme& c = Theme::colors();
    if (m_body.values.isEmpty()) {
        paintNoData(p, area);
        return;
    }
    // The same height and gap as in valuesHeight, so the last row ends where the reserved area
    // ends.
    const int rowH = valueRowHeight();
    for (int i = 0; i < m_body.values.size(); ++i) {
        const QRect row(area.left(), area.top() + i * (rowH + kRowGap), area.width(), rowH);
        paintTile(p, row, false);
        // The width measured earlier, not a new one, so the chip agrees with the minimum width
        // reported to the layout.
        const int chipW = kChipSide + m_chipTextWidths.value(i) + kChipSide;
        const int chipH = kChipVertical + m_chipTextHeight + kChipVertical;
        const QRect chip(row.right() + 1 - kRowRight - chipW, row.top() + (rowH - chipH) / 2, chipW, chipH);
        // The label gets what the chip leaves over, down to 0 on a narrow card.
        const QRect label(row.left() + kRowLeft, row.top() + kRowVertical,
                          std::max(0, chip.left() - kRowSpacing - row.left() - kRowLeft), rowH - 2 * kRowVertical);
        // Label and chip are mirrored within their own row, so they change sides while the row
        // stays where it is.
        paintLine(p, mirroredIn(label, row, rtl), m_body.values[i].label, rowLabelFont(), c.onSurfaceVariant, rtl);
        const QRect placed = mirroredIn(chip, row, rtl);
        paintRoundedBox(p, QRectF(placed), 10, Theme::alpha(c.primary, 0.10));
        paintLine(p, placed.adjusted(kChipSide, kChipVertical, -kChipSide, -kChipVertical), m_body.values[i].text,
                  chipFont(), c.primary, rtl, true);
    }
}

void DeviceCard3::paintMetric(QPainter& p, const SensorBody::Metric& m, const QRect& tile, bool rtl) const {
    const ColorScheme& c = Theme::colors();
    paintTile(p, tile, true);
    // With a label 16 and a value 28 high the tile is 12 + 50 + 14 = 76 high. The inner 50 leaves
    // the icon of 40 an offset of 5, and the text block fills it.
    const int inner = tile.height() - kMetricTop - kMetricBottom;
    const QRect icon(tile.left() + kMetricLeft, tile.top() + kMetricTop + (inner - kMetricIcon) / 2, kMetricIcon,
                     kMetricIcon);
    paintMark(p, mirroredIn(icon, tile, rtl), m.glyph, kMetricGlyph, c.primary);
    const int textLeft = icon.right() + 1 + kMetricSpacing;
    const int textW = std::max(0, tile.right() + 1 - kMetricLeft - textLeft);
    // Label, gap and value are centred as one block, level with the middle of the icon.
    const int textTop =
        tile.top() + kMetricTop + (inner - m_metricLabelHeight - kMetricLines - m_metricValueHeight) / 2;
    const QRect label(textLeft, textTop, textW, m_metricLabelHeight);
    const QRect value(textLeft, label.bottom() + 1 + kMetricLines, textW, m_metricValueHeight);
    paintLine(p, mirroredIn(label, tile, rtl), m.label, metricLabelFont(), c.onSurfaceVariant, rtl);
    paintLine(p, mirroredIn(value, tile, rtl), m.text, metricValueFont(), c.primary, rtl, true);
}

void DeviceCard3::paintNoData(QPainter& p, const QRect& area) const {
    const ColorScheme& c = Theme::colors();
    const QRect glyph(area.left() + (area.width() - kNoDataGlyph) / 2, area.top() + kNoDataPad, kNoDataGlyph,
                      kNoDataGlyph);
    Glyphs::paint(p, Glyph::Info, QRectF(glyph), Theme::alpha(c.onSurfaceVariant, 0.5));
    const QRect text(area.left(), glyph.bottom() + 1 + kNoDataPad, area.width(), m_noDataHeight);
    paintLine(p, text, QCoreApplication::translate("SensorCard", "No data"), Theme::font(TextStyle::BodySmall),
              c.onSurfaceVariant, layoutDirection() == Qt::RightToLeft, false, true);
}

void DeviceCard3::longPress() {
    // Called by the hold timer and by the context request; does nothing on a card without an
    // editor.
    if (m_longPress) m_longPress();
}

void DeviceCard3::mousePressEvent(QMouseEvent* e) {
    // A tap shows nothing; only a held press opens the editor of the cards that have one.
    if (e->button() == Qt::LeftButton && m_longPress) m_hold->start(kLongPressDelay);
    CardSurface::mousePressEvent(e);
}

void DeviceCard3::mouseReleaseEvent(QMouseEvent* e) {
    // A release before the delay ends the wait, so a short tap does not open the editor.
    m_hold->stop();
    CardSurface::mouseReleaseEvent(e);
}

void DeviceCard3::click() {
    // Through the mouse's own road, so what holds the card (a module block that opens its
    // module on a click) answers the key as it answers the click.
    const QPointF at = QRectF(rect()).center();
    // sendEvent delivers before it returns, so events on the stack are enough here. The press
    // starts the hold timer and the release that follows stops it, so a key click does not count
    // as a held press.
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

void DeviceCard3::keyPressEvent(QKeyEvent* e) {
    // Enter on the number pad carries the keypad modifier, which is masked out so that it counts
    // as a plain key.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        // Repeats of a held key are swallowed, so one press clicks once. Other keys go on to the
        // base class.
        if (!e->isAutoRepeat()) click();
        return;
    }
    CardSurface::keyPressEvent(e);
}

// ---- gauge --------------------------------------------------------------------------------

WaterLevelGauge::WaterLevelGauge(double percent, QWidget* parent) : QWidget(parent), m_percent(percent) {
    setObjectName(QStringLiteral("waterLevelGauge"));
    setFixedSize(kWidth, kHeight);
}

double WaterLevelGauge::fractionOf(double percent) {
    // std::clamp would let a value that is not a number through, and with it the fill height and
    // the rounded label would have no meaning.
    if (std::isnan(percent)) return 0;
    return std::clamp(percent, 0.0, 100.0) / 100.0;
}

QString WaterLevelGauge::labelOf(double percent) {
    // Goes through fractionOf so that text and fill agree: 72.6 reads "73%", 130 reads "100%", and
    // a value that is not a number reads "0%".
    return QString::number(std::lround(fractionOf(percent) * 100)) + u'%';
}

void WaterLevelGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), m_percent);
}

// Static, so that a DeviceCard3 can draw the gauge in its own paintEvent without a child widget;
// the widget's paintEvent uses it too. Each save is paired with a restore, so the caller's pen,
// brush, font and clip come back unchanged, while an opacity set by the caller still applies.
void WaterLevelGauge::paint(QPainter& p, const QRect& area, double percent) {
    const ColorScheme& c = Theme::colors();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surfaceContainerHighest.isValid() ? c.surfaceContainerHighest : c.surface);
    p.drawRoundedRect(box, 14, 14);
    const double h = box.height() * fractionOf(percent);
    // At 0 there is no fill to draw, and the gradient would have no length.
    if (h > 0) {
        // Runs from the fill's surface down to the bottom, so the surface is the stronger tint at
        // any level.
        QLinearGradient g(0, box.bottom() - h, 0, box.bottom());
        g.setColorAt(0, Theme::alpha(c.primary, 0.20));
        g.setColorAt(1, Theme::alpha(c.primary, 0.10));
        QPainterPath clip;
        clip.addRoundedRect(box, 14, 14);
        // A low fill is too flat to follow the corner radius of 14 and would stick out at the
        // bottom corners. Intersecting keeps whatever clip the caller had set.
        p.setClipPath(clip, Qt::IntersectClip);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(box.left(), box.bottom() - h, box.width(), h), 14, 14);
    }
    // Drops the clip, brush and pen of the fill before the label is drawn over it.
    p.restore();
    p.save();
    p.setPen(c.onSurface);
    p.setFont(Theme::font(TextStyle::TitleSmall, QFont::Bold));
    p.drawText(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), Qt::AlignCenter, labelOf(percent));
    p.restore();
}

// ---- legacy reservoir card ------------------------------------------------------------------

namespace {

class LegacyMetric final : public TileFrame {
public:
    LegacyMetric(const QString& label, const QString& value, QWidget* parent) : TileFrame(parent) {
        setMinimumWidth(128);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(14, 10, 14, 12);
        col->setSpacing(4);
        auto* l = new TintLabel(label, Theme::font(TextStyle::BodySmall), muted, this);
        m_value = new TintLabel(value, Theme::font(TextStyle::TitleLarge, QFont::Bold), primary, this);
        m_value->setObjectName(QStringLiteral("legacyMetricValue"));
        // Keeps number and unit in their order in a right-to-left language.
        m_value->setLeftToRight(true);
        col->addWidget(l);
        col->addWidget(m_value);
    }
    TintLabel* value() const { return m_value; }

private:
    TintLabel* m_value;
};

// Fades the value by its colour, because these values are labels and not painted under an opacity
// as in DeviceCard3.
QColor faintPrimary(const ColorScheme& c) { return Theme::alpha(c.primary, kNotCurrentOpacity); }

}  // namespace

// The readings are fixed here: m_metrics holds the texts and m_values the labels that show them,
// in the same order, and setCurrent later changes only how they look and are spoken.
LegacySensorCard::LegacySensorCard(const ModuleSensorV0& sensor, QWidget* parent) : CardSurface(parent) {
    setObjectName(QStringLiteral("legacySensorCard-%1").arg(sensor.id));
    auto* col = new QVBoxLayout(this);
    // The first number of each sum is the frame's padding, the second the inner margin.
    col->setContentsMargins(4 + 20, 4 + 18, 4 + 20, 5 + 20);
    col->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new IconBox(Glyph::Drop, 34, 20, primary, this), 0, Qt::AlignVCenter);
    auto* title =
        new TintLabel(tr("Reservoir sensor"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold), onSurface, this);
    // With its own width ignored, a long translated title cannot widen the card; it takes the
    // space left beside the icon.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(title, 1);
    col->addLayout(head);

    m_metrics << qMakePair(tr("Distance"), QString::number(sensor.value, 'f', 1) + QStringLiteral(" cm"));
    // A level that is missing or not a number gets no tile at all. Otherwise it is clamped before
    // rounding, as the formula does not promise a result within 0 to 100.
    if (std::optional<double> percent = getNivosorPercent(sensor); percent && !std::isnan(*percent))
        m_metrics << qMakePair(QStringLiteral("%"),
                               QString::number(std::lround(std::clamp(*percent, 0.0, 100.0))) + u'%');
    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    for (const auto& [label, value] : std::as_const(m_metrics)) {
        auto* metric = new LegacyMetric(label, value, this);
        m_values << metric->value();
        metrics->addWidget(metric);
    }
    metrics->addStretch(1);
    col->addLayout(metrics);
    col->addStretch(1);
    setAccessibleName(tr("Reservoir sensor"));
    // Must come after the loop, since it speaks m_metrics and colours m_values.
    setCurrent(true);
}

// There is no early return for an unchanged state, so the constructor's call sets the description
// even though nothing has changed yet.
void LegacySensorCard::setCurrent(bool current, bool dim) {
    m_current = current;
    QStringList said;
    for (const auto& [label, value] : std::as_const(m_metrics)) said << label + QStringLiteral(" ") + value;
    setAccessibleDescription(SensorCardUtils::spoken(said.join(QStringLiteral(", ")), current));
    setToolTip(current ? QString() : SensorCardUtils::notCurrentText());
    // Values are faint only when the card is not current and dim is asked for; without dim, the
    // tooltip and the spoken text alone carry the mark.
    for (TintLabel* v : std::as_const(m_values)) v->setColorRole(current || !dim ? primary : faintPrimary);
}

}  // namespace halvo
