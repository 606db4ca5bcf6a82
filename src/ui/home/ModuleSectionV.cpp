#include "ui/home/ModuleSectionV.h"

#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/SignalPercent.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace halvo {

namespace {

QColor accentFor(const ModuleVM& vm) {
    const ColorScheme& c = Theme::colors();
    switch (vm.type.code) {
    case 5:
    case 51:
        return c.primary;
    case 7:
    case 20:
        return c.secondary;
    default:
        return c.tertiary.isValid() ? c.tertiary : c.secondary;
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
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -3.5);
        // A soft shadow under the card.
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.shadow, c.dark ? 0.22 : 0.07));
        p.drawRoundedRect(r.translated(0, 3), 20, 20);
        p.setBrush(c.surface);
        p.setPen(QPen(Theme::alpha(c.outlineVariant, 0.45), 1));
        p.drawRoundedRect(r, 20, 20);
    }
};

}  // namespace

double ModuleSectionV::calc_wifiPer_from_rssi(double rssi) {
    return double(wifiPercent(int64_t(std::llround(rssi))));
}

int ModuleSectionV::_cols(double width) {
    if (!std::isfinite(width) || width <= 0) return 2;
    return std::clamp(int(std::floor(width / kCellWidth)), 2, 6);
}

QString ModuleSectionV::_displayName(const ModuleVM& vm) {
    const QString name = vm.name.value_or(QString()).trimmed();
    if (!name.isEmpty()) return name;
    return vm.mid.size() > 16 ? vm.mid.left(16) : vm.mid;
}

ModuleSectionV::ModuleSectionV(const ModuleVM& vm, ModuleSectionDeps deps, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_deps(std::move(deps)) {
    setObjectName(QStringLiteral("module-") + vm.mid);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 8, 0, 8);
    m_card = new BlockCard(this);
    outer->addWidget(m_card);
    auto* col = new QVBoxLayout(m_card);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(0);

    m_header = new QWidget(m_card);
    m_header->setObjectName(QStringLiteral("moduleHeader-") + vm.mid);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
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
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_sub = new QLabel(m_header);
    m_sub->setFont(Theme::font(TextStyle::BodySmall));
    m_sub->setTextFormat(Qt::PlainText);
    m_sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_sub->setForegroundRole(QPalette::PlaceholderText);
    names->addWidget(m_name);
    names->addWidget(m_sub);
    head->addLayout(names, 1);
    m_pill = new DeviceLinkStatus(vm, m_deps.links, m_header);
    head->addWidget(m_pill, 0, Qt::AlignVCenter);
    col->addWidget(m_header);

    m_body = new QWidget(m_card);
    m_body->setObjectName(QStringLiteral("moduleBody-") + vm.mid);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(14, 10, 14, 0);
    body->setSpacing(8);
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
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->installEventFilter(this);
    auto* up = new QHBoxLayout(m_update);
    up->setContentsMargins(14, 10, 14, 0);
    auto* warn = new GlyphWidget(Glyph::Warning, 18, m_update);
    warn->setColorFn([](const ColorScheme& s) { return s.warning; });
    up->addWidget(warn);
    m_updateText = new QLabel(m_update);
    up->addWidget(m_updateText, 1);
    col->addWidget(m_update);
    // Beside a taller block the card keeps its content at the top.
    col->addStretch(1);

    if (m_deps.links) connect(m_deps.links, &HomeLinks::changed, this, &ModuleSectionV::refreshLinks);
    retranslate();
    alignNames();
    syncOutputs();
    setModule(vm);
    m_updates = 0;
}

void ModuleSectionV::retranslate() {
    m_outputsLabel->setText(QLocale().toUpper(tr("Outputs")));
    m_noData->setText(tr("No data"));
    m_updateText->setText(tr("Update device software"));
}

void ModuleSectionV::setModule(const ModuleVM& vm) {
    ++m_updates;
    const bool outputsMoved = vm.douts != m_vm.douts || vm.groups != m_vm.groups;
    m_vm = vm;
    m_name->setText(_displayName(vm));
    m_name->setToolTip(_displayName(vm));
    m_sub->setText(vm.pn.value_or(QLatin1String(vm.type.name)));
    m_pill->setModule(vm);
    if (outputsMoved) syncOutputs();
    const bool hasOutputs = !m_tiles.isEmpty();
    m_outputsLabel->setVisible(hasOutputs);
    m_grid->setVisible(hasOutputs);
    m_noData->setVisible(!hasOutputs && vm.sensors().isEmpty() && vm.legacySensors().isEmpty() &&
                         !vm.hasSecuritySystemCapability());
    m_update->setVisible(vm.needs_update());
    m_typeTile->update();
    refreshLinks();
}

void ModuleSectionV::syncOutputs() {
    const QList<ModuleDOut> outs = m_vm.douts_ungrouped();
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

void ModuleSectionV::placeTiles() {
    while (m_gridLayout->count() > 0) delete m_gridLayout->takeAt(0);
    for (int i = 0; i < m_tiles.size(); ++i) {
        m_gridLayout->addWidget(m_tiles[i], i / m_cols, i % m_cols);
        m_tiles[i]->show();
    }
    for (int c = 0; c < 6; ++c) m_gridLayout->setColumnStretch(c, c < m_cols ? 1 : 0);
}

void ModuleSectionV::prepareWidth(int width) {
    // The grid gets the block's width less the card's inner padding.
    const int cols = _cols(width - 28);
    if (cols == m_cols) return;
    m_cols = cols;
    placeTiles();
}

void ModuleSectionV::resizeEvent(QResizeEvent* e) {
    prepareWidth(width());
    QWidget::resizeEvent(e);
}

void ModuleSectionV::refreshLinks() {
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
    if (reachable == m_reachable && (reachable || m_dim)) return;
    m_reachable = reachable;
    // Unreachable: the body is dimmed and takes no input; the update notice stays usable.
    if (!reachable) {
        if (!m_dim) {
            m_dim = new QGraphicsOpacityEffect(m_body);
            m_dim->setOpacity(0.46);
            m_body->setGraphicsEffect(m_dim);
        }
    } else if (m_dim) {
        m_body->setGraphicsEffect(nullptr);  // deletes the effect
        m_dim = nullptr;
    }
    m_body->setEnabled(reachable);
}

void ModuleSectionV::alignNames() {
    // Ids and product names are left-to-right text; they still stand at the reading start.
    const Qt::Alignment start =
        Qt::AlignAbsolute | Qt::AlignVCenter | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    m_name->setAlignment(start);
    m_sub->setAlignment(start);
}

void ModuleSectionV::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    if (e->type() == QEvent::LayoutDirectionChange) alignNames();
    QWidget::changeEvent(e);
}

bool ModuleSectionV::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        auto* w = static_cast<QWidget*>(o);
        if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            if (o == m_header && m_deps.openModule) {
                m_deps.openModule(m_vm);
                return true;
            }
            if (o == m_update) {
                if (m_vm.localStatus == WSReconnectStatus::connected && m_deps.openUpdate) m_deps.openUpdate(m_vm);
                else
                    QCoro::connect(dInfo(tr("To update, you must be connected to the device local Wi‑Fi network.")),
                                   this, [] {});
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace halvo
