#include "ui/home/HomeView.h"

#include "core/log/LogA.h"
#include "net/commands/Handlers.h"
#include "ui/home/BackendConnectionIcon.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/CScaffold.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <cmath>

namespace halvo {

namespace {

constexpr int kItemGap = 12;
constexpr double kTwoColumnWidth = 900;

QCoro::Task<> startHome(std::function<QCoro::Task<>()> startHub, QPointer<ModuleListModel> model) {
    try {
        if (startHub) co_await startHub();
        if (model && !model->isLoaded()) co_await model->refresh();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("home start failed"), QString::fromUtf8(e.what()));
    }
}

}  // namespace

// ---- body ----------------------------------------------------------------------------

HomeModuleList::HomeModuleList(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("homeModuleList")); }

HomeModuleList::Geometry HomeModuleList::geometryFor(double width) {
    const AdaptiveMetrics m = AdaptiveBreakpoints::metrics(width, 1120, 1280, 960);
    Geometry g;
    g.maxWidth = m.maxPageWidth;
    g.gutter = m.gutter;
    const double layoutWidth = std::isinf(g.maxWidth) ? width : g.maxWidth;
    g.twoColumns = layoutWidth >= kTwoColumnWidth;
    // Two blocks of equal width side by side inside the padded page.
    const double content = std::max(0.0, std::min(width, g.maxWidth) - 2 * g.gutter);
    g.itemWidth = g.twoColumns ? std::floor((content - kItemGap) / 2) : content;
    return g;
}

void HomeModuleList::setBlocks(QList<ModuleSectionV*> blocks) {
    m_blocks = std::move(blocks);
    relayout();
}

void HomeModuleList::setHint(QWidget* hint) {
    m_hint = hint;
    relayout();
}

void HomeModuleList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (width() != m_laidWidth) relayout();
}

void HomeModuleList::relayout() {
    const int w = width();
    m_laidWidth = w;
    m_geo = geometryFor(w);
    const double page = std::min(double(w), m_geo.maxWidth);
    const double left = (w - page) / 2 + m_geo.gutter;
    const double content = std::max(0.0, page - 2 * m_geo.gutter);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int itemW = int(m_geo.itemWidth);
    int y = 0;
    if (m_hint && !m_hint->isHidden()) {
        y += 16;
        const int h = m_hint->heightForWidth(int(content)) > 0 ? m_hint->heightForWidth(int(content))
                                                                 : m_hint->sizeHint().height();
        m_hint->setGeometry(int(left), y, int(content), h);
        y += h + 8;
    }
    const int cols = m_geo.twoColumns ? 2 : 1;
    for (int i = 0; i < m_blocks.size(); i += cols) {
        int rowH = 0;
        for (int c = 0; c < cols && i + c < m_blocks.size(); ++c) {
            ModuleSectionV* b = m_blocks[i + c];
            b->prepareWidth(itemW);
            rowH = std::max(rowH, b->sizeHint().height());
        }
        for (int c = 0; c < cols && i + c < m_blocks.size(); ++c) {
            ModuleSectionV* b = m_blocks[i + c];
            const double x = rtl ? left + content - itemW - c * (itemW + kItemGap) : left + c * (itemW + kItemGap);
            b->setGeometry(int(x), y, itemW, cols == 2 ? rowH : b->sizeHint().height());
            if (b->isHidden()) b->show();
        }
        y += rowH + (i + cols < m_blocks.size() && cols == 2 ? kItemGap : 0);
    }
    y += 12;
    setMinimumHeight(y);
}

// ---- screen ---------------------------------------------------------------------------

HomeView::HomeView(HomeViewDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps)) {
    // The root application looks the signed-in page up under this name.
    setObjectName(QStringLiteral("homePage"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new CScaffold(this);
    lay->addWidget(m_scaffold);

    auto* bar = new CAppBar2(QString(), m_scaffold);
    bar->setObjectName(QStringLiteral("homeAppBar"));
    m_cloud = new BackendConnectionIcon(m_deps.links, bar);
    m_cloud->onSpecialModeTap = m_deps.onSpecialModeTap;
    m_cloud->onCloudIconTap = m_deps.onCloudIconTap;
    auto* actions = new QWidget(bar);
    auto* ah = new QHBoxLayout(actions);
    ah->setContentsMargins(0, 0, 24, 0);
    ah->addWidget(m_cloud);
    bar->addAction(actions);
    m_scaffold->setAppBar(bar);
    if (m_deps.drawer) m_scaffold->setDrawer(m_deps.drawer);
    m_scaffold->setBodyPadding(QMargins(0, 0, 0, 0));
    m_scaffold->setGradient(true);

    m_scroll = new QScrollArea(m_scaffold);
    m_scroll->setObjectName(QStringLiteral("homeScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new HomeModuleList(m_scroll);
    m_list->setAutoFillBackground(false);
    m_scroll->setWidget(m_list);
    m_scaffold->setBody(m_scroll);

    m_hint = new QLabel(m_list);
    m_hint->setObjectName(QStringLiteral("homeNoDevicesHint"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    m_hint->setFont(Theme::font(TextStyle::BodyLarge));
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->hide();
    m_list->setHint(m_hint);

    retranslate();
    if (m_deps.modules) {
        connect(m_deps.modules, &ModuleListModel::modulesChanged, this,
                [this] { applyModules(m_deps.modules->modules()); });
        applyModules(m_deps.modules->modules());
        QCoro::connect(startHome(m_deps.startHub, m_deps.modules), this,
                       [this] { applyModules(m_deps.modules->modules()); });
    }
}

void HomeView::retranslate() {
    m_scaffold->appBar()->setTitle(tr("VELTO"));
    m_hint->setText(tr("No new devices found yet."));
}

void HomeView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    if (e->type() == QEvent::LayoutDirectionChange) m_list->relayout();
    QWidget::changeEvent(e);
}

void HomeView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    updateLeading();
}

void HomeView::updateLeading() {
    // The menu opens the drawer on windows narrower than the permanent side panel.
    if (!m_deps.drawer) return;
    const bool wide = window()->width() >= AdaptiveBreakpoints::kPermanentDrawer;
    if (!wide && !m_menu) {
        auto* menu = new IconButton(Glyph::Menu, QStringLiteral("homeMenuButton"), m_scaffold->appBar());
        connect(menu, &QAbstractButton::clicked, m_scaffold, &CScaffold::openDrawer);
        m_menu = menu;
        m_scaffold->appBar()->setLeading(menu);
    } else if (wide && m_menu) {
        m_scaffold->appBar()->setLeading(nullptr);
        m_menu = nullptr;
    }
}

void HomeView::applyModules(const ModuleVMList& list) {
    QStringList order;
    bool sizesMoved = false;
    QHash<QString, ModuleSectionV*> keep;
    ModuleSectionDeps bd{m_deps.links, m_deps.commands, m_deps.openModule, m_deps.openUpdate, m_deps.clock};
    if (list) {
        order.reserve(int(list->size()));
        for (const ModuleVM& vm : *list) {
            if (keep.contains(vm.mid)) continue;  // one block per module id
            order << vm.mid;
            ModuleSectionV* b = m_blocks.take(vm.mid);
            if (!b) {
                b = new ModuleSectionV(vm, bd, m_list);
                sizesMoved = true;
            } else if (!(b->module() == vm)) {
                const int before = b->sizeHint().height();
                b->setModule(vm);
                sizesMoved = sizesMoved || b->sizeHint().height() != before;
            }
            keep.insert(vm.mid, b);
        }
    }
    // Blocks of modules that left the list.
    for (ModuleSectionV* gone : std::as_const(m_blocks)) {
        gone->hide();
        gone->deleteLater();
        sizesMoved = true;
    }
    m_blocks = std::move(keep);
    const bool loaded = m_deps.modules && m_deps.modules->isLoaded();
    const bool showHint =
        loaded && order.isEmpty() && !(m_deps.hasDeviceEntries && m_deps.hasDeviceEntries());
    const bool hintMoved = showHint != !m_hint->isHidden();
    m_hint->setVisible(showHint);
    if (order != m_order || sizesMoved || hintMoved) {
        m_order = order;
        QList<ModuleSectionV*> blocks;
        blocks.reserve(order.size());
        for (const QString& mid : std::as_const(order)) blocks << m_blocks.value(mid);
        m_list->setBlocks(blocks);
    }
}

QWidget* createHomeView(HomeViewDeps deps, QWidget* parent) { return new HomeView(std::move(deps), parent); }

namespace {
QCoro::Task<> nothing() { co_return; }
}  // namespace

OutputCommands outputCommandsOf(Handlers* handlers) {
    QPointer<Handlers> h(handlers);
    return OutputCommands{
        [h](ModuleVM vm, int64_t id) { return h ? h->onSwitchTap(std::move(vm), id) : nothing(); },
        [h](ModuleVM vm, int64_t id) { return h ? h->onSwitchLongTap(std::move(vm), id) : nothing(); },
    };
}

}  // namespace halvo
