/*
 * Turns a module's view model and its current link inputs into a small row of painted glyphs that
 * the user can click. Every path to new content ends in refresh() or measure(): refresh() builds a
 * model and compares it with the one held, and measure() lays out rectangles, sets the accessible
 * name and decides whether the widget shows at all. Painting and tool tips read only that stored
 * model and those rectangles, so the two must always be rebuilt together. A part's index is its
 * slot number, with the chip directly after the last slot.
 */
#include "ui/home/DeviceLinkStatus.h"

#include "ui/home/ConnectivitySheet.h"
#include "ui/home/SignalPercent.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeManager.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace halvo {

namespace {

constexpr int kSlotSize = 16;

// The level comes last here but second in GlyphLook, so the callers that have no signal strength
// can leave it out.
GlyphLook glyph(GlyphKind kind, bool active, const QColor& color, GlyphFault fault = GlyphFault::none, int level = 0) {
    return GlyphLook{kind, level, active, fault, color, kSlotSize};
}

// The pill's measures: its padding, the gaps between parts, and the "Unreachable" chip's
// padding, mark and word.
constexpr int kPillSide = 6, kPillVertical = 4, kPartGap = 7, kChipLead = 3;
// Smaller than a slot, so in a row 16 high the mark sits (16 - 14) / 2 = 1 pixel lower than the
// glyphs.
constexpr int kLocalSize = 14;
constexpr int kUnreachableSide = 8, kUnreachableVertical = 2, kUnreachableMark = 14, kUnreachableGap = 4;

// Measuring and painting both take the font from here; if they differed, the word would no longer
// fit the chip sized for it.
QFont unreachableFont() {
    QFont f = Theme::font(TextStyle::LabelSmall, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    return f;
}

// A free function has no tr(), so the class's translation context is spelled out by hand.
QString unreachableWord() { return QCoreApplication::translate("halvo::DeviceLinkStatus", "Unreachable"); }

// The word's box as a label lays it out; every pill of the list shows the same word, so it
// is laid out once per language and font.
QSize unreachableWordSize() {
    static QString laidWord, laidFont;
    static QSize laid;
    const QFont font = unreachableFont();
    const QString word = unreachableWord();
    if (word != laidWord || font.key() != laidFont) {
        // The 4000 pixel box is only generous room, so its edges do not limit the word's measured
        // size.
        laid = QFontMetrics(font).boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, word).size();
        laidWord = word;
        laidFont = font.key();
    }
    return laid;
}

// The red "Unreachable" chip: a crossed cloud and the word.
void paintUnreachableChip(QPainter& p, const QRect& box, bool rtl) {
    const QColor c = Theme::colors().error;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::alpha(c, 0.32), 0.8));
    p.setBrush(Theme::alpha(c, 0.10));
    // Inset by half of the 0.8 pen, so the outline stays inside the box and is not cut at its
    // edge.
    const QRectF r = QRectF(box).adjusted(0.4, 0.4, -0.4, -0.4);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const int inner = box.height() - 2 * kUnreachableVertical;
    const QRect mark(box.left() + kUnreachableSide, box.top() + kUnreachableVertical, kUnreachableMark, inner);
    // QRect::right() is left + width - 1, hence the + 1 terms. With a word of width 60 the box is
    // 8 + 14 + 4 + 60 + 8 = 94 wide: the mark covers 8 to 21, the word starts at 26 and gets
    // exactly 60 back.
    const QRect word(mark.right() + 1 + kUnreachableGap, mark.top(),
                     box.right() + 1 - kUnreachableSide - mark.right() - 1 - kUnreachableGap, inner);
    const auto place = [&](const QRect& r) {
        return rtl ? QRect(box.left() + box.right() - r.right(), r.top(), r.width(), r.height()) : r;
    };
    Glyphs::paint(p, Glyph::CloudOff, QRectF(place(mark)), c);
    p.setPen(c);
    p.setFont(unreachableFont());
    // AlignAbsolute keeps Qt from swapping left and right itself in a right-to-left layout; the
    // side is already chosen here and a second swap would undo it.
    p.drawText(place(word), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               unreachableWord());
    p.restore();
}

}  // namespace

QList<GlyphLook> DeviceLinkStatus::_ethernetSlot(const ModuleVM& vm, const QColor& neutral) {
    if (!vm.statusFlags.has(2048)) return {};
    return {glyph(GlyphKind::ethernet, true, neutral)};
}

// The access point and the station are judged separately, so flags 1024 and 512 together give two
// glyphs. For the station the first match wins: 512 shows the level, then the telemetry conflict
// shows a plain inactive glyph, and 256 alone shows the warning slash, but not beside an access
// point.
QList<GlyphLook> DeviceLinkStatus::_wifiSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning,
                                             bool directConnected) {
    QList<GlyphLook> out;
    const bool ap = vm.statusFlags.has(1024);
    if (ap) out << glyph(GlyphKind::accessPoint, true, neutral);
    if (vm.statusFlags.has(512))
        out << glyph(GlyphKind::wifi, true, neutral, GlyphFault::none, wifiLevelForRssi(vm.rssi));
    else if (vm.hasLegacyWifiStaTelemetryConflict(directConnected)) out << glyph(GlyphKind::wifi, false, neutral);
    else if (vm.statusFlags.has(256) && !ap) out << glyph(GlyphKind::wifi, false, warning, GlyphFault::slash);
    return out;
}

// The checks run from the hardware up to the data link and the first one that fails decides the
// glyph, so a later state is not consulted while an earlier one is missing. The flags must be
// tested for presence before they are dereferenced.
QList<GlyphLook> DeviceLinkStatus::_cellularSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning) {
    if (!vm.hasSimHardware()) return {};
    if (!vm.simStatusFlags) return {glyph(GlyphKind::cellular, false, neutral)};
    const SimStatusFlags& sim = *vm.simStatusFlags;
    if (!sim.modemOk()) return {glyph(GlyphKind::cellular, false, warning, GlyphFault::alert)};
    if (!sim.simReady()) return {glyph(GlyphKind::cellular, false, warning, GlyphFault::slash)};
    if (!sim.netRegistered()) return {glyph(GlyphKind::cellular, false, neutral)};
    const int level = cellularLevelForCsq(sim.csq());
    // A degraded report counts only for modules that support this health data. It outranks
    // roaming: a connected, roaming but degraded link gets the alert mark, not the roam mark.
    const bool degraded = vm.supportsGprsDataHealth() && sim.gprsDataDegraded();
    if (sim.gprsConnected() && !degraded)
        return {glyph(GlyphKind::cellular, true, neutral, sim.roaming() ? GlyphFault::roam : GlyphFault::none, level)};
    return {glyph(GlyphKind::cellular, true, warning, GlyphFault::alert, level)};
}

QList<GlyphLook> DeviceLinkStatus::_cloudSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning,
                                              CloudPresence presence, std::optional<Micros> now) {
    if (!vm.isCloudAccessConfigured(now)) return {};
    // Disconnected is drawn active but in the warning colour with a slash, while an unknown
    // presence is inactive and neutral, so missing knowledge does not look like a failure.
    if (presence == CloudPresence::disconnected) return {glyph(GlyphKind::cloud, true, warning, GlyphFault::slash)};
    return {glyph(GlyphKind::cloud, presence != CloudPresence::unknown, neutral)};
}

LinkPillModel DeviceLinkStatus::modelFor(const ModuleVM& vm, const LinkInputs& in, const QColor& neutral,
                                         const QColor& warning, std::optional<Micros> now) {
    LinkPillModel m;
    const bool direct = in.directConnected();
    const DeviceReachability reach = vm.resolveReachability(in.backendConnected, in.backendConnectedAt, direct, now);
    // An unreachable module gets the chip alone: its reported transports are left out, and the
    // chip becomes part 0.
    if (reach == DeviceReachability::unreachable) {
        m.chip = LinkPillModel::Chip::unreachable;
        return m;
    }
    const CloudPresence presence = vm.effectiveCloudPresence(in.backendConnected, in.backendConnectedAt, now);
    // This order is the order on screen, in the tool tips and in the accessible name.
    m.slots << _ethernetSlot(vm, neutral) << _wifiSlot(vm, neutral, warning, direct)
            << _cellularSlot(vm, neutral, warning) << _cloudSlot(vm, neutral, warning, presence, now);
    if (reach == DeviceReachability::local || reach == DeviceReachability::localAndRemote)
        m.chip = LinkPillModel::Chip::local;
    return m;
}

DeviceLinkStatus::DeviceLinkStatus(const ModuleVM& vm, HomeLinks* links, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_links(links) {
    setObjectName(QStringLiteral("linkStatus-") + vm.mid);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the hover background in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
    // The glyphs' colours come from the theme, not from this widget's palette: a theme that
    // changes only the colours it hands out sends no palette change here.
    connect(&ThemeManager::instance(), &ThemeManager::themeApplied, this, [this] { refresh(); });
}

void DeviceLinkStatus::setModule(const ModuleVM& vm) {
    // Stored even when the drawing stays the same, because open() hands this copy to the sheet.
    m_vm = vm;
    refresh();
}

void DeviceLinkStatus::refresh() {
    const ColorScheme& c = Theme::colors();
    const LinkInputs in = m_links ? m_links->inputsFor(m_vm.mid) : LinkInputs{};
    // Demo modules live in the app and switch at once: they have no link to show, and
    // "Unreachable" would tell the user something false.
    const bool demo = m_links && m_links->appMode() == HomeAppMode::demo;
    LinkPillModel next = demo ? LinkPillModel{} : modelFor(m_vm, in, c.onSurfaceVariant, c.warning);
    // A fresh pill holds an empty model, which equals the result for a module with nothing to
    // show. Without m_drawn the first call would return here and measure() would never hide the
    // pill.
    if (next == m_model && m_drawn) return;
    m_drawn = true;
    m_model = std::move(next);
    measure();
}

QString DeviceLinkStatus::partText(int part) const {
    if (part >= 0 && part < m_model.slots.size())
        return toString(m_model.slots[part].kind).section(QLatin1Char('.'), 1);
    if (part != m_model.slots.size()) return {};
    switch (m_model.chip) {
    case LinkPillModel::Chip::local: return tr("Local connection");
    case LinkPillModel::Chip::unreachable: return unreachableWord();
    case LinkPillModel::Chip::none: break;
    }
    return {};
}

void DeviceLinkStatus::measure() {
    // The parts side by side, each centred in a row as tall as the tallest; a chip after
    // slots keeps a little more room.
    QList<QSize> sizes;
    for (const GlyphLook& s : std::as_const(m_model.slots)) {
        const int side = int(std::ceil(s.size));
        sizes << QSize(side, side);
    }
    if (m_model.chip == LinkPillModel::Chip::local) sizes << QSize(kLocalSize, kLocalSize);
    if (m_model.chip == LinkPillModel::Chip::unreachable) {
        const QSize word = unreachableWordSize();
        sizes << QSize(kUnreachableSide + kUnreachableMark + kUnreachableGap + word.width() + kUnreachableSide,
                       kUnreachableVertical + std::max(kUnreachableMark, word.height()) + kUnreachableVertical);
    }
    int rowH = 0;
    for (const QSize& s : std::as_const(sizes)) rowH = std::max(rowH, s.height());
    m_partRects.clear();
    int x = kPillSide;
    for (int i = 0; i < sizes.size(); ++i) {
        // Two slots and the local mark: the slots start at 6 and 6 + 16 + 7 = 29, the chip at 45 +
        // 7 + 3 = 55, and the pill is 55 + 14 + 6 = 75 wide and 24 high. A chip without slots is
        // part 0 and gets no gap.
        if (i > 0) x += kPartGap + (i == m_model.slots.size() ? kChipLead : 0);
        m_partRects << QRect(x, kPillVertical + (rowH - sizes[i].height()) / 2, sizes[i].width(), sizes[i].height());
        x += sizes[i].width();
    }
    m_size = QSize(x + kPillSide, kPillVertical + rowH + kPillVertical);
    QStringList said;
    for (int i = 0; i < m_partRects.size(); ++i) said << partText(i);
    setAccessibleName(said.join(QStringLiteral(", ")));
    // Visibility is set on each measure, so a hide() from outside lasts only until the next one.
    setVisible(!m_model.isEmpty());
    // The size hints return m_size, so the layout has to be told to ask again.
    updateGeometry();
    update();
}

void DeviceLinkStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool ring = hasFocus() && m_keyboardFocus;
    if (ring || underMouse()) {
        p.setPen(ring ? QPen(Theme::colors().primary, 1.5) : Qt::NoPen);
        p.setBrush(Theme::alpha(Theme::colors().onSurface, 0.06));
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.drawRoundedRect(r, std::min(22.0, r.height() / 2), std::min(22.0, r.height() / 2));
    }
    // The row reads from the start of the line: mirrored in a right-to-left layout.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In a pill 75 wide, a glyph at 6 to 21 moves to 75 - 21 - 1 = 53, which leaves the same 6
    // pixels on the right.
    const auto placed = [&](const QRect& r) {
        return rtl ? QRect(width() - r.right() - 1, r.top(), r.width(), r.height()) : r;
    };
    for (int i = 0; i < m_model.slots.size() && i < m_partRects.size(); ++i)
        paintTransportGlyph(p, QRectF(placed(m_partRects[i])), m_model.slots[i]);
    // One rectangle more than there are slots means a chip; otherwise back() would be a slot or,
    // in an empty list, invalid.
    if (m_partRects.size() <= m_model.slots.size()) return;
    const QRect chip = placed(m_partRects.back());
    if (m_model.chip == LinkPillModel::Chip::local)
        paintTransportGlyph(p, QRectF(chip),
                            {GlyphKind::localPeers, 0, true, GlyphFault::none, Theme::colors().onSurfaceVariant,
                             double(kLocalSize)});
    else if (m_model.chip == LinkPillModel::Chip::unreachable) paintUnreachableChip(p, chip, rtl);
}

bool DeviceLinkStatus::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (int i = 0; i < m_partRects.size(); ++i) {
            const QRect& r = m_partRects[i];
            // Must mirror exactly as paintEvent() does, or the tips would belong to the wrong
            // glyphs in a right-to-left layout.
            const QRect at = rtl ? QRect(width() - r.right() - 1, r.top(), r.width(), r.height()) : r;
            // The unreachable chip says its word already.
            if (!at.contains(he->pos()) ||
                (i == m_model.slots.size() && m_model.chip == LinkPillModel::Chip::unreachable))
                continue;
            // Passing the part's rectangle makes the tip vanish once the pointer leaves that part,
            // so a neighbour can show its own.
            QToolTip::showText(he->globalPos(), partText(i), this, at);
            return true;
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void DeviceLinkStatus::mousePressEvent(QMouseEvent* e) {
    // Taken here: the module header under the pill would start its long press (the
    // module's menu) from the same press.
    e->accept();
}

void DeviceLinkStatus::mouseReleaseEvent(QMouseEvent* e) {
    // The widget that took the press also gets the release, even outside its bounds, so dragging
    // off the pill before letting go cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) open();
    e->accept();
}

void DeviceLinkStatus::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        open();
        return;
    }
    QWidget::keyPressEvent(e);
}

void DeviceLinkStatus::changeEvent(QEvent* e) {
    // The glyphs take their colours from the theme, the chip its word from the language.
    if (e->type() == QEvent::PaletteChange) refresh();
    // Calls measure() directly: a new word or font changes the chip's width but not the model, so
    // refresh() would return early.
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::FontChange) measure();
    QWidget::changeEvent(e);
}

void DeviceLinkStatus::open() {
    Q_EMIT activated();
    // The task is not awaited; the pill is the context of the empty continuation, which does not
    // run once the pill is gone.
    QCoro::connect(showDeviceConnectivitySheet(window(), m_vm, m_links), this, [] {});
}

void DeviceLinkStatus::focusInEvent(QFocusEvent* e) {
    // A click gives focus too, so the reason is kept to draw the ring only for focus that came
    // from the keyboard.
    m_keyboardFocus = isKeyboardFocus(e->reason());
    update();
    QWidget::focusInEvent(e);
}

void DeviceLinkStatus::focusOutEvent(QFocusEvent* e) {
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

}  // namespace halvo
