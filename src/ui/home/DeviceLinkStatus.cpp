#include "ui/home/DeviceLinkStatus.h"

#include "ui/home/ConnectivitySheet.h"
#include "ui/home/SignalPercent.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace halvo {

namespace {

constexpr int kSlotSize = 16;

GlyphLook glyph(GlyphKind kind, bool active, const QColor& color, GlyphFault fault = GlyphFault::none, int level = 0) {
    return GlyphLook{kind, level, active, fault, color, kSlotSize};
}

// The red "Unreachable" chip: a crossed cloud and the word.
class UnreachablePill final : public QWidget {
public:
    explicit UnreachablePill(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("unreachablePill"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 2, 8, 2);
        row->setSpacing(4);
        m_icon = new GlyphWidget(Glyph::CloudOff, 14, this);
        m_icon->setColorFn([](const ColorScheme& c) { return c.error; });
        m_label = new QLabel(this);
        m_label->setObjectName(QStringLiteral("unreachableText"));
        QFont f = Theme::font(TextStyle::LabelSmall, QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
        m_label->setFont(f);
        row->addWidget(m_icon);
        row->addWidget(m_label);
        retranslate();
    }
    void retranslate() {
        m_label->setText(QCoreApplication::translate("halvo::DeviceLinkStatus", "Unreachable"));
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, Theme::colors().error);
        m_label->setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = Theme::colors().error;
        p.setPen(QPen(Theme::alpha(c, 0.32), 0.8));
        p.setBrush(Theme::alpha(c, 0.10));
        const QRectF r = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange || e->type() == QEvent::PaletteChange) retranslate();
        QWidget::changeEvent(e);
    }

private:
    GlyphWidget* m_icon;
    QLabel* m_label;
};

}  // namespace

QList<GlyphLook> DeviceLinkStatus::_ethernetSlot(const ModuleVM& vm, const QColor& neutral) {
    if (!vm.statusFlags.has(2048)) return {};
    return {glyph(GlyphKind::ethernet, true, neutral)};
}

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

QList<GlyphLook> DeviceLinkStatus::_cellularSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning) {
    if (!vm.hasSimHardware()) return {};
    if (!vm.simStatusFlags) return {glyph(GlyphKind::cellular, false, neutral)};
    const SimStatusFlags& sim = *vm.simStatusFlags;
    if (!sim.modemOk()) return {glyph(GlyphKind::cellular, false, warning, GlyphFault::alert)};
    if (!sim.simReady()) return {glyph(GlyphKind::cellular, false, warning, GlyphFault::slash)};
    if (!sim.netRegistered()) return {glyph(GlyphKind::cellular, false, neutral)};
    const int level = cellularLevelForCsq(sim.csq());
    const bool degraded = vm.supportsGprsDataHealth() && sim.gprsDataDegraded();
    if (sim.gprsConnected() && !degraded)
        return {glyph(GlyphKind::cellular, true, neutral, sim.roaming() ? GlyphFault::roam : GlyphFault::none, level)};
    return {glyph(GlyphKind::cellular, true, warning, GlyphFault::alert, level)};
}

QList<GlyphLook> DeviceLinkStatus::_cloudSlot(const ModuleVM& vm, const QColor& neutral, const QColor& warning,
                                              CloudPresence presence, std::optional<Micros> now) {
    if (!vm.isCloudAccessConfigured(now)) return {};
    if (presence == CloudPresence::disconnected) return {glyph(GlyphKind::cloud, true, warning, GlyphFault::slash)};
    return {glyph(GlyphKind::cloud, presence != CloudPresence::unknown, neutral)};
}

LinkPillModel DeviceLinkStatus::modelFor(const ModuleVM& vm, const LinkInputs& in, const QColor& neutral,
                                         const QColor& warning, std::optional<Micros> now) {
    LinkPillModel m;
    const bool direct = in.directConnected();
    const DeviceReachability reach = vm.resolveReachability(in.backendConnected, in.backendConnectedAt, direct, now);
    if (reach == DeviceReachability::unreachable) {
        m.chip = LinkPillModel::Chip::unreachable;
        return m;
    }
    const CloudPresence presence = vm.effectiveCloudPresence(in.backendConnected, in.backendConnectedAt, now);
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
    setAttribute(Qt::WA_Hover);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 4, 6, 4);
    m_row->setSpacing(7);
    refresh();
}

void DeviceLinkStatus::setModule(const ModuleVM& vm) {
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
    if (next == m_model && (!m_parts.isEmpty() || next.isEmpty()) && m_drawn) return;
    m_drawn = true;
    m_model = std::move(next);
    rebuild();
}

void DeviceLinkStatus::rebuild() {
    // A palette change rebuilds the parts, and it reaches this widget from a list of widgets
    // that Qt made before (an application style sheet's repolish): a part deleted at once
    // would still be reached from that list. The old parts leave sight and their names now
    // and are deleted once the change is over.
    for (QWidget* w : std::as_const(m_parts)) {
        w->hide();
        w->setObjectName(QString());
        m_row->removeWidget(w);
        w->deleteLater();
    }
    m_parts.clear();
    int i = 0;
    for (const GlyphLook& s : m_model.slots) {
        auto* g = new TransportGlyph(s, this);
        g->setObjectName(QStringLiteral("linkSlot-%1").arg(i++));
        g->setToolTip(toString(s.kind).section(QLatin1Char('.'), 1));
        m_row->addWidget(g);
        m_parts << g;
    }
    if (m_model.chip != LinkPillModel::Chip::none && !m_model.slots.isEmpty()) m_row->addSpacing(3);
    if (m_model.chip == LinkPillModel::Chip::local) {
        auto* g =
            new TransportGlyph({GlyphKind::localPeers, 0, true, GlyphFault::none, Theme::colors().onSurfaceVariant, 14},
                               this);
        g->setObjectName(QStringLiteral("localChip"));
        g->setAccessibleName(tr("Local connection"));
        g->setToolTip(tr("Local connection"));
        m_row->addWidget(g);
        m_parts << g;
    } else if (m_model.chip == LinkPillModel::Chip::unreachable) {
        auto* pill = new UnreachablePill(this);
        m_row->addWidget(pill);
        m_parts << pill;
    }
    setVisible(!m_model.isEmpty());
    updateGeometry();
}

void DeviceLinkStatus::paintEvent(QPaintEvent*) {
    const bool ring = hasFocus() && m_keyboardFocus;
    if (!ring && !underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ring ? QPen(Theme::colors().primary, 1.5) : Qt::NoPen);
    p.setBrush(Theme::alpha(Theme::colors().onSurface, 0.06));
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.drawRoundedRect(r, std::min(22.0, r.height() / 2), std::min(22.0, r.height() / 2));
}

void DeviceLinkStatus::mousePressEvent(QMouseEvent* e) {
    // Taken here: the module header under the pill would start its long press (the
    // module's menu) from the same press.
    e->accept();
}

void DeviceLinkStatus::mouseReleaseEvent(QMouseEvent* e) {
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
    if (e->type() == QEvent::PaletteChange) {
        refresh();
    }
    QWidget::changeEvent(e);
}

void DeviceLinkStatus::open() {
    Q_EMIT activated();
    QCoro::connect(showDeviceConnectivitySheet(window(), m_vm, m_links), this, [] {});
}

void DeviceLinkStatus::focusInEvent(QFocusEvent* e) {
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
