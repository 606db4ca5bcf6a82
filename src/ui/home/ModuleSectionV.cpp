#include "ui/home/ModuleSectionV.h"

#include "core/time/Clock.h"
#include "net/hub/DeviceList.h"
#include "ui/home/DeviceCard.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/Gestures.h"
#include "ui/kit/RelativeTime.h"
#include "ui/home/SignalPercent.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/DevCrashBadge.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RoundedBox.h"
#include "ui/notify/NotificationCard.h"
#include "ui/sensors/ModuleSensorsArea.h"
#include "ui/theme/Theme.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace halvo {

namespace {

QColor accentFor(const ModuleVM& vm) {
    const ColorScheme& c = Theme::colors();
    switch (vm.type.code) {
    case 5:
    case 51: return c.primary;
    case 7:
    case 20: return c.secondary;
    default: return c.tertiary.isValid() ? c.tertiary : c.secondary;
    }
}

// The 42 x 42 tile with the module type's mark in its accent colour.
class TypeTile final : public QWidget {
public:
    TypeTile(QWidget* parent, const ModuleSectionV* block) : QWidget(parent), m_block(block) { setFixedSize(42, 42); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = accentFor(m_block->module());
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(accent, 0.16));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        const int n = m_block->module().type.code;
        const Glyph g = (n == 5 || n == 51) ? Glyph::Sensor : (n == 7 || n == 20) ? Glyph::Power : Glyph::Grid;
        Glyphs::paint(p, g, QRectF(10, 10, 22, 22), accent);
    }

private:
    const ModuleSectionV* m_block;
};

class BlockCard final : public QWidget {
public:
    BlockCard(const ModuleSectionV* block, QWidget* parent) : QWidget(parent), m_block(block) {}
    bool framed = true;  // the classic block has no card of its own
    QWidget* header = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!framed) return;
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -3.5);
        // A soft shadow under the card.
        paintRoundedBox(p, r.translated(0, 3), 20, Theme::alpha(c.shadow, c.dark ? 0.22 : 0.07));
        paintRoundedBox(p, r, 20, c.surface);
        if (header) {
            // The header fades from the type's accent at the reading start to the surface;
            // a reachable module's header is closed by a thin line.
            QPainterPath shape;
            shape.addRoundedRect(r, 20, 20);
            p.save();
            p.setClipPath(shape);
            const QRectF h = QRectF(header->geometry()).intersected(r);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            QLinearGradient g(rtl ? h.topRight() : h.topLeft(), rtl ? h.bottomLeft() : h.bottomRight());
            g.setColorAt(0, Theme::alpha(accentFor(m_block->module()), 0.08));
            g.setColorAt(1, c.surface);
            p.fillRect(h, g);
            if (m_block->isReachable()) {
                p.setPen(QPen(Theme::alpha(c.outlineVariant, 0.4), 0.6));
                p.drawLine(QPointF(h.left(), h.bottom()), QPointF(h.right(), h.bottom()));
            }
            p.restore();
        }
        paintRoundedBox(p, r, 20, Qt::transparent, Theme::alpha(c.outlineVariant, 0.45), 1);
    }

private:
    const ModuleSectionV* m_block;
};

// The heights of built blocks by shape and width, for the blocks not made yet.
struct HeightMemo {
    QHash<quint64, int> byShape;
    int last = 0;
};
HeightMemo& heightMemo() {
    static HeightMemo memo;
    return memo;
}

}  // namespace

QPoint ModuleSectionV::_tapPos;

void ModuleSectionV::updateShape() {
    // What moves a block's height besides its width: its layout, how many output cells and
    // sensor cards it has, and the arm control and the update notice. Read once per view
    // model: the list asks the size of every block not made yet many times per layout.
    quint64 shape = 0;
    for (const auto& [value, bits] : {std::pair<qint64, int>{m_redesign, 1},
                                      {m_vm.douts_ungrouped().size(), 12},
                                      {m_vm.sensors().size(), 12},
                                      {m_vm.legacySensors().size(), 12},
                                      {m_vm.hasSecuritySystemCapability(), 1},
                                      {m_vm.needs_update(), 1}})
        shape = (shape << bits) | quint64(std::clamp<qint64>(value, 0, (qint64(1) << bits) - 1));
    m_shape = shape;
}

quint64 ModuleSectionV::shapeKey(int width) const { return (m_shape << 16) | quint64(std::clamp(width, 0, 0xFFFF)); }

void ModuleSectionV::rememberHeight() {
    const int w = width();
    if (w <= 0) return;
    const int h = hasHeightForWidth() ? heightForWidth(w) : QWidget::sizeHint().height();
    if (h <= 0) return;
    HeightMemo& memo = heightMemo();
    if (memo.byShape.size() > 512) memo.byShape.clear();
    memo.byShape.insert(shapeKey(w), h);
    memo.last = h;
}

int ModuleSectionV::standInWidth() const { return m_preparedWidth > 0 ? m_preparedWidth : width(); }

QSize ModuleSectionV::sizeHint() const {
    if (m_built) return QWidget::sizeHint();
    const int w = standInWidth();
    const HeightMemo& memo = heightMemo();
    const int h = memo.byShape.value(shapeKey(w), memo.last > 0 ? memo.last : kUnknownHeight);
    return {w, h};
}

bool ModuleSectionV::standInHeightKnown() const { return heightMemo().byShape.contains(shapeKey(standInWidth())); }

double ModuleSectionV::calc_wifiPer_from_rssi(double rssi) { return double(wifiPercent(int64_t(std::llround(rssi)))); }

int ModuleSectionV::_cols(double width) {
    if (!std::isfinite(width) || width <= 0) return 2;
    return std::clamp(int(std::floor(width / kCellWidth)), 2, 6);
}

namespace {
QCoro::Task<> notSent() { co_return; }
}  // namespace

QString ModuleSectionV::_displayName(const ModuleVM& vm) {
    const QString name = vm.name.value_or(QString()).trimmed();
    if (!name.isEmpty()) return name;
    return vm.mid.size() > 16 ? vm.mid.left(16) : vm.mid;
}

ModuleSectionV::ModuleSectionV(const ModuleVM& vm, ModuleSectionDeps deps, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_deps(std::move(deps)) {
    m_redesign = m_deps.redesign;
    updateShape();
    setObjectName(QStringLiteral("module-") + vm.mid);
    // A switch of a module that cannot be reached is not sent: the user hears so at once.
    for (auto* fn : {&m_deps.commands.switchTap, &m_deps.commands.switchLongTap}) {
        if (!*fn) continue;
        *fn = [self = QPointer<ModuleSectionV>(this), send = *fn](ModuleVM vm, int64_t id) {
            if (!self || self->m_reachable) return send(std::move(vm), id);
            self->sayUnreachable();
            return notSent();
        };
    }
    if (m_deps.deferred) {
        // Tab may reach the block before it is made: it makes itself then and passes the
        // focus on (focusInEvent).
        setFocusPolicy(Qt::TabFocus);
        return;
    }
    buildContent();
}

void ModuleSectionV::build() {
    if (m_built) return;
    // Widgets made under a window join the end of its focus chain.
    QWidget* const win = window();
    QWidget* const lastBefore = win->previousInFocusChain();
    buildContent();
    QList<QWidget*> made;
    for (QWidget* w = lastBefore->nextInFocusChain(); w && w != win; w = w->nextInFocusChain())
        if (!w->focusProxy()) made << w;  // setting a policy would reach the proxy too
    // Put them right after the block, in the order they were made: the tab order is then
    // the one a block made at once has. setTabOrder moves only widgets that take focus.
    QList<QWidget*> inert;
    for (QWidget* w : std::as_const(made))
        if (w->focusPolicy() == Qt::NoFocus) {
            inert << w;
            w->setFocusPolicy(Qt::TabFocus);
        }
    QWidget* prev = this;
    for (QWidget* w : std::as_const(made)) {
        QWidget::setTabOrder(prev, w);
        prev = w;
    }
    for (QWidget* w : std::as_const(inert)) w->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::NoFocus);
    // Children made under a shown widget stay hidden until shown; the card shows them all.
    if (isVisible()) m_card->show();
    layout()->activate();
    updateGeometry();
}

void ModuleSectionV::buildContent() {
    m_built = true;
    const int updates = m_updates;
    const ModuleVM vm = m_vm;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 8);
    auto* card = new BlockCard(this, this);
    m_card = card;
    outer->addWidget(m_card);
    auto* col = new QVBoxLayout(m_card);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);

    m_header = new QWidget(m_card);
    m_header->setObjectName(QStringLiteral("moduleHeader-") + vm.mid);
    card->header = m_header;
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setFocusPolicy(Qt::StrongFocus);
    m_header->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_header->installEventFilter(this);
    m_headerLong = longPressTimer(
        this,
        [this] {
            m_headerLongFired = true;
            _renameLongPressHandler();
        },
        m_deps.clock);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(14, 12, 10, 10);
    head->setSpacing(12);
    m_typeTile = new TypeTile(m_header, this);
    head->addWidget(m_typeTile);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    m_name = new QLabel(m_header);
    m_name->setObjectName(QStringLiteral("moduleName-") + vm.mid);
    QFont nf = Theme::font(TextStyle::TitleMedium, QFont::Bold);
    nf.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    m_name->setFont(nf);
    m_name->setTextFormat(Qt::PlainText);
    // As wide as the name and no wider, so the badge and the chevron follow it; it gives
    // way to the pill when the row is short.
    m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_name->setMinimumWidth(1);
    m_sub = new QLabel(m_header);
    m_sub->setFont(Theme::font(TextStyle::BodySmall));
    m_sub->setTextFormat(Qt::PlainText);
    m_sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_sub->setForegroundRole(QPalette::PlaceholderText);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    nameRow->addWidget(m_name);
    m_crash = new DevCrashBadge(std::nullopt, m_header);
    nameRow->addWidget(m_crash);
    auto* chevron = new GlyphWidget(Glyph::Forward, 18, m_header);
    chevron->setColorFn([](const ColorScheme& s) { return s.primary; });
    chevron->setDirectional(true);
    nameRow->addWidget(chevron);
    nameRow->addStretch(1);
    names->addLayout(nameRow);
    names->addWidget(m_sub);
    head->addLayout(names, 1);
    m_pill = new DeviceLinkStatus(vm, m_deps.links, m_header);
    head->addWidget(m_pill, 0, Qt::AlignVCenter);
    col->addWidget(m_header);
    // How old the values below are, while the module cannot be reached: they are its last
    // report, not its state now. Outside the dimmed body, so it reads clearly.
    m_age = new QLabel(m_card);
    m_age->setObjectName(QStringLiteral("moduleAge-") + vm.mid);
    m_age->setFont(Theme::font(TextStyle::BodySmall));
    m_age->setForegroundRole(QPalette::PlaceholderText);
    m_age->setContentsMargins(14, 0, 14, 0);
    m_age->hide();
    col->addWidget(m_age);

    m_body = new QWidget(m_card);
    m_body->setObjectName(QStringLiteral("moduleBody-") + vm.mid);
    m_body->installEventFilter(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(14, 10, 14, 0);
    body->setSpacing(8);
    m_sensors = new ModuleSensorsArea(vm, m_deps.commands.securityTap, m_body, m_deps.sensorPages);
    body->addWidget(m_sensors);
    m_outputsLabel = new QLabel(m_body);
    QFont lf = Theme::font(TextStyle::LabelSmall, QFont::Bold);
    lf.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
    m_outputsLabel->setFont(lf);
    m_outputsLabel->setForegroundRole(QPalette::PlaceholderText);
    body->addWidget(m_outputsLabel);
    m_grid = new QWidget(m_body);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(kCellGap);
    body->addWidget(m_grid);
    m_noData = new QLabel(m_body);
    m_noData->setObjectName(QStringLiteral("noData-") + vm.mid);
    QFont itf = Theme::font(TextStyle::BodySmall);
    itf.setItalic(true);
    m_noData->setFont(itf);
    m_noData->setForegroundRole(QPalette::PlaceholderText);
    body->addWidget(m_noData);
    col->addWidget(m_body);

    m_update = new QWidget(m_card);
    m_update->setObjectName(QStringLiteral("updateNotice-") + vm.mid);
    auto* up = new QHBoxLayout(m_update);
    up->setContentsMargins(14, 10, 14, 0);
    m_updateCard = new NotificationCard([this] { openUpdate(); }, QString(), m_update);
    m_updateCard->setObjectName(QStringLiteral("updateBanner-") + vm.mid);
    up->addWidget(m_updateCard, 1);
    col->addWidget(m_update);
    // Beside a taller block the card keeps its content at the top.
    col->addStretch(1);

    if (m_deps.links) connect(m_deps.links, &HomeLinks::changed, this, &ModuleSectionV::refreshLinks);
    if (m_deps.devices) connect(m_deps.devices, &DeviceList::changed, this, &ModuleSectionV::refreshCrashBadge);
    refreshCrashBadge();
    retranslate();
    alignNames();
    applyLayout();
    setModule(vm);
    m_updates = updates;
}

void ModuleSectionV::setRedesign(bool on) {
    if (on == m_redesign) return;
    m_redesign = on;
    updateShape();
    if (!m_built) {
        updateGeometry();
        return;
    }
    // Every cell changes kind: the old ones go.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    qDeleteAll(m_cards);
    m_cards.clear();
    applyLayout();
    setModule(m_vm);
}

void ModuleSectionV::applyLayout() {
    // Redesigned: a rounded card with the type tile, the product name and a tile grid.
    // Classic: the name row over a grid of output cards, no card of its own.
    const bool r = m_redesign;
    static_cast<BlockCard*>(m_card)->framed = r;
    m_card->update();
    layout()->setContentsMargins(0, r ? 8 : 0, 0, r ? 8 : 0);
    m_card->layout()->setContentsMargins(0, r ? 0 : 12, 0, r ? 12 : 8);
    m_typeTile->setVisible(r);
    m_sub->setVisible(r);
    m_header->layout()->setContentsMargins(r ? 14 : 0, r ? 12 : 0, r ? 10 : 0, r ? 10 : 8);
    QFont nf =
        r ? Theme::font(TextStyle::TitleMedium, QFont::Bold) : Theme::font(TextStyle::Headline7, QFont::DemiBold);
    if (r) nf.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    m_name->setFont(nf);
    m_body->layout()->setContentsMargins(r ? 14 : 0, r ? 10 : 0, r ? 14 : 0, 0);
    m_gridLayout->setSpacing(r ? kCellGap : 8);
    static_cast<QHBoxLayout*>(m_update->layout())->setContentsMargins(r ? 14 : 0, r ? 10 : 0, r ? 14 : 0, 0);
    syncOutputs();
    refreshLinks();
}

void ModuleSectionV::retranslate() {
    if (!m_built) return;
    showAge();
    m_outputsLabel->setText(QLocale().toUpper(tr("Outputs")));
    m_noData->setText(tr("No data"));
    m_updateCard->setText(tr("Update device software"));
    // The classic cards hold their value line as text ("On", "Off"), so it is made anew in
    // the new language; the redesigned tiles word their state when they paint.
    if (!m_redesign) syncCards(m_vm.douts_ungrouped());
}

void ModuleSectionV::setModule(const ModuleVM& vm) {
    ++m_updates;
    if (!m_built) {
        m_vm = vm;
        updateShape();
        return;
    }
    const bool outputsMoved = vm.douts != m_vm.douts || vm.groups != m_vm.groups;
    // The type's mark and the header's accent follow the type alone: a state packet leaves
    // them as drawn.
    const bool typeMoved = vm.type.code != m_vm.type.code;
    m_vm = vm;
    updateShape();
    m_name->setText(_displayName(vm));
    m_name->setToolTip(_displayName(vm));
    m_sub->setText(vm.pn.value_or(QLatin1String(vm.type.name)));
    m_pill->setModule(vm);
    m_sensors->setModule(vm);
    if (outputsMoved) syncOutputs();
    const bool hasOutputs = !m_tiles.isEmpty() || !m_cards.isEmpty();
    m_outputsLabel->setVisible(hasOutputs && m_redesign);
    m_grid->setVisible(hasOutputs);
    m_noData->setVisible(m_redesign && !hasOutputs && vm.sensors().isEmpty() && vm.legacySensors().isEmpty() &&
                         !vm.hasSecuritySystemCapability());
    m_update->setVisible(vm.needs_update());
    if (typeMoved) {
        m_typeTile->update();
        m_card->update();
    }
    refreshLinks();
}

void ModuleSectionV::syncOutputs() {
    const QList<ModuleDOut> outs = m_vm.douts_ungrouped();
    if (!m_redesign) {
        syncCards(outs);
        return;
    }
    bool same = outs.size() == m_tiles.size();
    for (int i = 0; same && i < outs.size(); ++i) same = m_tiles[i]->output().id == outs[i].id;
    if (same) {
        for (int i = 0; i < outs.size(); ++i)
            if (!(m_tiles[i]->output() == outs[i])) m_tiles[i]->setOutput(m_vm, outs[i]);
        return;
    }
    // The set of outputs changed: keep the tiles of ids still listed (their pending state
    // survives), make the new ones.
    QHash<int64_t, RedesignedOutputTile*> old;
    for (auto* t : m_tiles) old.insert(t->output().id, t);
    QList<RedesignedOutputTile*> next;
    for (const ModuleDOut& o : outs) {
        RedesignedOutputTile* t = old.take(o.id);
        if (t) t->setOutput(m_vm, o);
        else t = new RedesignedOutputTile(m_vm, o, m_deps.commands, m_deps.clock, m_grid);
        next << t;
    }
    for (auto* t : std::as_const(old)) delete t;
    m_tiles = next;
    placeTiles();
}

void ModuleSectionV::syncCards(const QList<ModuleDOut>& outs) {
    // The same rule as the tiles: cards of ids still listed stay (with their pending state).
    QHash<int64_t, DeviceCard*> old;
    for (int i = 0; i < m_cards.size(); ++i) old.insert(m_cardIds[i], m_cards[i]);
    QList<DeviceCard*> next;
    QList<int64_t> ids;
    bool moved = outs.size() != m_cards.size();
    for (int i = 0; i < outs.size(); ++i) {
        const ModuleDOut& o = outs[i];
        DeviceCard* c = old.take(o.id);
        if (c) {
            c->setFields(DeviceCard::outputFields(m_vm, o, true, m_deps.commands));
            moved = moved || m_cardIds[i] != o.id;
        } else {
            c = DeviceCard::output(m_vm, o, true, m_deps.commands, m_deps.clock, m_grid);
            c->setFixedHeight(86);
            c->setDimmed(!m_reachable);
            moved = true;
        }
        next << c;
        ids << o.id;
    }
    qDeleteAll(old);
    m_cards = next;
    m_cardIds = ids;
    if (moved) placeTiles();
}

void ModuleSectionV::placeTiles() {
    while (m_gridLayout->count() > 0) delete m_gridLayout->takeAt(0);
    QList<QWidget*> cells;
    for (auto* t : std::as_const(m_tiles)) cells << t;
    for (auto* c : std::as_const(m_cards)) cells << c;
    for (int i = 0; i < cells.size(); ++i) {
        m_gridLayout->addWidget(cells[i], i / m_cols, i % m_cols);
        cells[i]->show();
    }
    for (int c = 0; c < 6; ++c) m_gridLayout->setColumnStretch(c, c < m_cols ? 1 : 0);
}

void ModuleSectionV::prepareWidth(int width) {
    // The grid gets the block's width less the card's inner padding.
    m_preparedWidth = width;
    const int cols = _cols(width - (m_redesign ? 28 : 0));
    if (cols == m_cols) return;
    m_cols = cols;
    if (m_built) placeTiles();
}

void ModuleSectionV::resizeEvent(QResizeEvent* e) {
    prepareWidth(width());
    QWidget::resizeEvent(e);
    if (m_built) rememberHeight();
}

void ModuleSectionV::refreshLinks() {
    if (!m_built) return;
    m_pill->refresh();
    bool reachable = false;
    if (m_deps.links && m_deps.links->appMode() == HomeAppMode::demo) {
        // Demo modules have no link at all; the demo exists to be tried, so they take input.
        reachable = true;
    } else if (m_deps.links) {
        const LinkInputs in = m_deps.links->inputsFor(m_vm.mid);
        reachable = m_vm.resolveReachability(in.backendConnected, in.backendConnectedAt, in.directConnected()) !=
                    DeviceReachability::unreachable;
    }
    const bool changed = reachable != m_reachable;
    m_reachable = reachable;
    // Unreachable: the redesigned body is dimmed and takes no input, the classic output
    // cards are dimmed; a tap on either says so at once instead of waiting for the command
    // to time out. The update notice stays usable. The classic cards fade themselves, so a
    // packet that switches one output repaints that card alone.
    for (DeviceCard* c : std::as_const(m_cards)) c->setDimmed(!reachable);
    QWidget* const dimmed = reachable || !m_redesign ? nullptr : m_body;
    if (dimmed != m_dimmed) {
        if (m_dimmed) m_dimmed->setGraphicsEffect(nullptr);  // deletes the effect
        m_dim = nullptr;
        m_dimmed = dimmed;
        if (dimmed) {
            m_dim = new QGraphicsOpacityEffect(dimmed);
            m_dim->setOpacity(0.46);
            dimmed->setGraphicsEffect(m_dim);
        }
    }
    m_body->setEnabled(reachable || !m_redesign);
    // The readings are the module's last report; the redesigned body is dimmed whole already.
    m_sensors->setCurrent(reachable, !m_redesign);
    if (changed) m_card->update();  // the header's closing line
    showAge();
}

void ModuleSectionV::showAge() {
    const bool stale = !m_reachable && m_vm.uat;
    if (stale) {
        const Micros now = (m_deps.clock ? m_deps.clock : &Clock::defaultClock())->now();
        m_age->setText(tr("Last reported ") + relativeAgo(*m_vm.uat, now));
    }
    m_age->setVisible(stale);
}

void ModuleSectionV::sayUnreachable() { Utils::toast(tr("Cannot reach this device")); }

void ModuleSectionV::alignNames() {
    if (!m_built) return;
    // Ids and product names are left-to-right text; they still stand at the reading start.
    const Qt::Alignment start =
        Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    m_name->setAlignment(start);
    m_sub->setAlignment(start);
}

void ModuleSectionV::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (m_built) return;
    // Reached by Tab before it was made: make it, let the list place it, and hand the focus
    // to its first part (its last one going backwards).
    build();
    if (QWidget* list = parentWidget()) {
        QEvent built(builtEventType());
        QCoreApplication::sendEvent(list, &built);
    }
    const bool back = e->reason() == Qt::BacktabFocusReason;
    QWidget* target = nullptr;
    for (QWidget* w = nextInFocusChain(); w && isAncestorOf(w); w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
            target = w;
            if (!back) break;
        }
    if (target) target->setFocus(e->reason());
    else focusNextPrevChild(!back);
}

QEvent::Type ModuleSectionV::builtEventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool ModuleSectionV::event(QEvent* e) {
    // The block paints nothing itself and no rule of the application style sheet names it
    // (its parts are styled on their own), yet polishing it through the sheet costs about
    // 8 KB of rule caches and a noticeable share of the first show of a long home list, which
    // holds a block, made or not, for every module. The base style polishes a plain widget
    // with nothing either, so the block only notes that it is polished.
    if (e->type() == QEvent::Polish) {
        setAttribute(Qt::WA_WState_Polished);
        return true;
    }
    return QWidget::event(e);
}

void ModuleSectionV::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    if (e->type() == QEvent::LayoutDirectionChange) alignNames();
    QWidget::changeEvent(e);
}

bool ModuleSectionV::eventFilter(QObject* o, QEvent* e) {
    if (o == m_header) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::LeftButton) {
                _tapPos = me->globalPosition().toPoint();
                m_headerLongFired = false;
                m_headerLong->start(kLongPressDelay);
            }
            break;
        }
        case QEvent::ContextMenu: {
            auto* ce = static_cast<QContextMenuEvent*>(e);
            m_headerLong->stop();
            _tapPos = ce->reason() == QContextMenuEvent::Mouse ? ce->globalPos()
                                                               : m_header->mapToGlobal(m_header->rect().center());
            _renameLongPressHandler();
            return true;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(e);
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Space) &&
                !ke->isAutoRepeat()) {
                if (m_deps.openModule) m_deps.openModule(m_vm);
                return true;
            }
            break;
        }
        default: break;
        }
    }
    if (o == m_body && !m_reachable && m_redesign && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // The disabled tiles pass their clicks up to the body.
        sayUnreachable();
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* w = static_cast<QWidget*>(o);
        if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            if (o == m_header) {
                m_headerLong->stop();
                const bool wasLong = m_headerLongFired;
                m_headerLongFired = false;
                if (!wasLong && m_deps.openModule) m_deps.openModule(m_vm);
                return true;
            }
        }
        if (o == m_header) m_headerLong->stop();
    }
    return QWidget::eventFilter(o, e);
}

void ModuleSectionV::openUpdate() {
    if (m_vm.localStatus == WSReconnectStatus::connected && m_deps.openUpdate) m_deps.openUpdate(m_vm);
    else QCoro::connect(dInfo(tr("To update, you must be connected to the device local Wi‑Fi network.")), this, [] {});
}

namespace {
// Errors of a menu choice end it quietly; the operations report their own failures.
QCoro::Task<> runChoice(std::function<QCoro::Task<>(ModuleVM)> fn, ModuleVM vm) {
    if (!fn) co_return;
    QCoro::Task<> task = fn(std::move(vm));
    co_await quietly(std::move(task));
}
}  // namespace

void ModuleSectionV::_renameLongPressHandler() {
    using P = SectionTitlePopups;
    QList<MenuEntry<P>> entries{
        {P::settings, tr("Settings")},
        {P::locations, tr("Locations")},
        {P::hide, tr("Hide")},
        {P::remove, tr("Remove")},
    };
    QPointer<ModuleSectionV> self(this);
    QCoro::connect(PopupMenu::show_menu<P>(_tapPos, std::move(entries)), this, [self](std::optional<P> choice) {
        if (!self || !choice) return;
        const ModuleVM vm = self->m_vm;
        const ModuleMenuActions& a = self->m_deps.menu;
        switch (*choice) {
        case P::settings:
            if (a.settings) a.settings(vm);
            break;
        case P::locations: QCoro::connect(runChoice(a.locations, vm), self.data(), [] {}); break;
        case P::hide: QCoro::connect(runChoice(a.hide, vm), self.data(), [] {}); break;
        case P::remove: QCoro::connect(runChoice(a.remove, vm), self.data(), [] {}); break;
        }
    });
}

void ModuleSectionV::mousePressEvent(QMouseEvent* e) {
    if (!m_redesign && e->button() == Qt::LeftButton) return e->accept();
    QWidget::mousePressEvent(e);
}

void ModuleSectionV::mouseReleaseEvent(QMouseEvent* e) {
    // A click anywhere on a classic block outside its controls opens the module.
    if (!m_redesign && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_deps.openModule) {
        m_deps.openModule(m_vm);
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void ModuleSectionV::refreshCrashBadge() {
    if (!m_built) return;
    std::optional<CoredumpWarning> warning;
    if (m_deps.devices) {
        if (const WsListEntry* e = m_deps.devices->find(hubNormalizeMid(m_vm.mid))) warning = e->coredumpWarning;
    }
    if (warning != m_crash->warning()) m_crash->setWarning(warning);
}

}  // namespace halvo

namespace halvo {

ModuleSectionLoader::ModuleSectionLoader(QScrollArea* scroll, std::function<void()> relayout)
    : QObject(scroll),
      m_list(scroll->widget()),
      m_viewport(scroll->viewport()),
      m_bar(scroll->verticalScrollBar()),
      m_relayout(std::move(relayout)) {
    m_viewport->installEventFilter(this);
    if (m_list) m_list->installEventFilter(this);
}

bool ModuleSectionLoader::eventFilter(QObject* o, QEvent* e) {
    // Only these events start work: the scroll area may be half torn down for the others.
    const QEvent::Type type = e->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show &&
        type != ModuleSectionV::builtEventType())
        return false;
    if (m_busy || !m_list) return false;
    if (o == m_list) {
        if (type == QEvent::Resize && m_list->width() != m_width) {
            // A new width places every block anew: do it before looking for blocks to make.
            m_width = m_list->width();
            if (m_relayout) m_relayout();
        } else if (type == ModuleSectionV::builtEventType() && m_relayout) {
            m_relayout();
        }
        buildNearView();  // scrolled, resized or a block made
    } else if (o == m_viewport && (type == QEvent::Resize || type == QEvent::Show)) {
        buildNearView();
    }
    return false;
}

namespace {
// The loader's own event: its next turn of making blocks.
const auto kLoaderNextTurn = static_cast<QEvent::Type>(QEvent::registerEventType());

// How far a block stands from the part of the list on screen (0 when on screen).
int distanceFromView(const QRect& g, int top, int bottom) {
    if (g.bottom() < top) return top - g.bottom();
    if (g.top() > bottom) return g.top() - bottom;
    return 0;
}
}  // namespace

void ModuleSectionLoader::buildNearView() {
    // Off screen the list has no final width yet (a page made before it is placed): blocks
    // made now would be laid out for a width it never shows, and more of them would fall
    // near the view. Showing the viewport makes the first ones, before the first frame.
    if (!m_list || !m_viewport || m_busy || !m_viewport->isVisible()) return;
    m_busy = true;
    m_width = m_list->width();
    // Blocks on screen first, then the nearest; a turn of the event loop makes what fits in
    // its share of time (at least one block) and the next turn goes on. Every pass makes
    // what lies in the band; the next pass sees the list placed again with their real
    // heights.
    QElapsedTimer turn;
    turn.start();
    bool more = false;
    // With a later turn already due (this call came from a move or resize of the list in
    // between), only what is on screen is made now.
    bool madeOnScreen = m_scheduled;
    for (int pass = 0; pass < 64 && !more; ++pass) {
        const int top = -m_list->y();
        const int bottom = top + m_viewport->height();
        const int view = std::max(m_viewport->height(), kMinView);
        const int from = top - view, to = top + 2 * view;
        QList<ModuleSectionV*> due;
        ModuleSectionV* anchor = nullptr;
        for (QObject* child : m_list->children()) {
            auto* b = qobject_cast<ModuleSectionV*>(child);
            if (!b || b->isHidden()) continue;
            const QRect g = b->geometry();
            if (g.bottom() >= top && (!anchor || g.top() < anchor->y())) anchor = b;
            if (!b->isBuilt() && g.bottom() >= from && g.top() <= to) due << b;
        }
        if (due.isEmpty()) break;
        std::stable_sort(due.begin(), due.end(), [top, bottom](const ModuleSectionV* a, const ModuleSectionV* b) {
            const int da = distanceFromView(a->geometry(), top, bottom);
            const int db = distanceFromView(b->geometry(), top, bottom);
            return da != db ? da < db : a->y() < b->y();
        });
        const int anchorY = anchor ? anchor->y() : 0;
        for (ModuleSectionV* b : std::as_const(due)) {
            // Blocks on screen are made before the frame that shows them; those only near it
            // wait for a later turn, after that frame.
            const bool onScreen = distanceFromView(b->geometry(), top, bottom) == 0;
            if (!onScreen && madeOnScreen) {
                more = true;
                break;
            }
            // A block of a shape not seen yet stood in with a guess: once it is made, the
            // others of its shape stand in with its height, so the list is placed again
            // before the next is chosen (else blocks that then fall below the view are made).
            const bool guessed = !b->standInHeightKnown();
            b->build();
            madeOnScreen = madeOnScreen || onScreen;
            if (turn.elapsed() >= kTurnShareMs) {
                more = true;
                break;
            }
            if (guessed) break;
        }
        if (m_relayout) m_relayout();
        // Blocks made above the view may be taller or shorter than their stand-ins: keep
        // what the user looks at in place.
        if (anchor && top > 0 && anchor->y() != anchorY && m_bar)
            m_bar->setValue(m_bar->value() + anchor->y() - anchorY);
    }
    m_busy = false;
    if (more && !m_scheduled) {
        // Posted at the frame's low priority, after it: the blocks made in this turn reach
        // the screen before the next turn makes more.
        m_scheduled = true;
        QCoreApplication::postEvent(this, new QEvent(kLoaderNextTurn), Qt::LowEventPriority);
    }
}

bool ModuleSectionLoader::event(QEvent* e) {
    if (e->type() != kLoaderNextTurn) return QObject::event(e);
    m_scheduled = false;
    buildNearView();
    return true;
}

}  // namespace halvo
