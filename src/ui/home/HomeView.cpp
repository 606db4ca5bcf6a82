#include "ui/home/HomeView.h"

#include "core/log/LogA.h"
#include "net/commands/Handlers.h"
#include "net/hub/DeviceList.h"
#include "net/vm/HomeModuleListService.h"
#include "ui/drawer/DrawerSections.h"
#include "ui/home/BackendConnectionIcon.h"
#include "ui/home/Gestures.h"
#include "ui/home/HomeNotices.h"
#include "ui/home/dashboard/HomeDashboardV.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/CScaffold.h"
#include "ui/theme/FontPrimer.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

namespace halvo {

namespace {
// The fonts of a module block, its link pill and its sensor cards, the most used first.
QList<QFont> firstBlockFonts() {
    return {Theme::font(TextStyle::BodyMedium),
            Theme::font(TextStyle::TitleSmall, QFont::Bold),
            Theme::font(TextStyle::TitleMedium, QFont::Bold),
            Theme::font(TextStyle::BodySmall),
            Theme::font(TextStyle::LabelSmall, QFont::Bold),
            Theme::font(TextStyle::LabelSmall),
            Theme::font(TextStyle::LabelMedium),
            Theme::font(TextStyle::TitleMedium, QFont::DemiBold),
            Theme::font(TextStyle::Headline7, QFont::DemiBold),
            Theme::font(TextStyle::TitleLarge, QFont::DemiBold),
            Theme::font(TextStyle::TitleLarge, QFont::Bold)};
}

constexpr int kItemGap = 12;
constexpr double kTwoColumnWidth = 900;

// The cached list is read and shown at once, the hub starts beside it; what the hub finds
// reaches the list as any later change does. Ends once the hub's start has ended.
QCoro::Task<> startHome(std::function<QCoro::Task<>()> startHub, QPointer<ModuleListModel> model) {
    // Started first: the hub loads its device list before its first wait, so the list read
    // below already leaves hidden modules out.
    std::optional<QCoro::Task<>> hub;
    try {
        if (startHub) hub.emplace(startHub());
        if (model && !model->isLoaded()) co_await model->refresh();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("home start failed"), QString::fromUtf8(e.what()));
    }
    try {
        if (hub) co_await std::move(*hub);
        if (model && !model->isLoaded()) co_await model->refresh();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("hub start failed"), QString::fromUtf8(e.what()));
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

void HomeModuleList::setTopCards(QList<QWidget*> cards) {
    m_top.clear();
    for (QWidget* w : cards) m_top << w;
    relayout();
}

int HomeModuleList::placeWrapOrColumn(const QList<QWidget*>& items, int y, double left, double content, int itemW,
                                      bool rtl, int columnGap) {
    // Two side by side with 12 between them, or one per row across the content.
    const int cols = m_geo.twoColumns ? 2 : 1;
    for (int i = 0; i < items.size(); i += cols) {
        int rowH = 0;
        for (int c = 0; c < cols && i + c < items.size(); ++c) {
            QWidget* w = items[i + c];
            const int h = w->hasHeightForWidth() ? w->heightForWidth(itemW) : w->sizeHint().height();
            rowH = std::max(rowH, h);
        }
        for (int c = 0; c < cols && i + c < items.size(); ++c) {
            QWidget* w = items[i + c];
            const double x = rtl ? left + content - itemW - c * (itemW + kItemGap) : left + c * (itemW + kItemGap);
            const int h = w->hasHeightForWidth() ? w->heightForWidth(itemW) : w->sizeHint().height();
            w->setGeometry(int(x), y, itemW, cols == 2 ? rowH : h);
            if (w->isHidden()) w->show();
        }
        y += rowH + (i + cols < items.size() ? (cols == 2 ? kItemGap : columnGap) : 0);
    }
    return y;
}

void HomeModuleList::setDashboard(HomeDashboardV* dashboard) {
    if (m_dashboard == dashboard) return;
    m_dashboard = dashboard;
    if (dashboard) {
        connect(dashboard, &HomeDashboardV::layoutChanged, this, [this] {
            if (QWidget* slot = m_dashboard ? m_dashboard->modulesSlot() : nullptr) slot->installEventFilter(this);
            if (QWidget* slot = m_dashboard ? m_dashboard->topSlot() : nullptr) slot->installEventFilter(this);
            relayout();
        });
        if (QWidget* slot = dashboard->modulesSlot()) slot->installEventFilter(this);
        if (QWidget* slot = dashboard->topSlot()) slot->installEventFilter(this);
    }
    relayout();
}

bool HomeModuleList::eventFilter(QObject* watched, QEvent* e) {
    // The slot moves once the dashboard's layouts have settled: the blocks follow it.
    if (m_dashboard && watched == m_dashboard->modulesSlot() &&
        (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show))
        placeDashboardBlocks();
    if (m_dashboard && watched == m_dashboard->topSlot() && (e->type() == QEvent::Move || e->type() == QEvent::Show))
        placeDashboardTop();
    return QWidget::eventFilter(watched, e);
}

void HomeModuleList::placeDashboardTop() {
    QWidget* slot = m_dashboard ? m_dashboard->topSlot() : nullptr;
    if (!slot || m_dashboard->isHidden()) return;
    QList<QWidget*> top;
    for (const QPointer<QWidget>& w : std::as_const(m_top))
        if (w) top << w.data();
    if (top.isEmpty()) {
        m_dashboard->setTopHeight(0);
        return;
    }
    const int w = width();
    const double page = std::min(double(w), m_geo.maxWidth);
    const double left = (w - page) / 2 + m_geo.gutter;
    const double content = std::max(0.0, page - 2 * m_geo.gutter);
    // 8 above and below the cards, inside the slot.
    const int y = slot->mapTo(this, QPoint(0, 0)).y();
    const int bottom = placeWrapOrColumn(top, y + 8, left, content, int(m_geo.itemWidth),
                                         layoutDirection() == Qt::RightToLeft, kItemGap) + 8;
    for (QWidget* card : std::as_const(top)) card->raise();
    m_dashboard->setTopHeight(bottom - y);
}

void HomeModuleList::placeDashboardBlocks() {
    QWidget* slot = m_dashboard ? m_dashboard->modulesSlot() : nullptr;
    const bool open = slot && m_dashboard->modulesOpen() && !m_dashboard->isHidden();
    if (!open) {
        for (ModuleSectionV* b : std::as_const(m_blocks)) b->hide();
        return;
    }
    const int w = width();
    const double page = std::min(double(w), m_geo.maxWidth);
    const double left = (w - page) / 2 + m_geo.gutter;
    const double content = std::max(0.0, page - 2 * m_geo.gutter);
    QList<QWidget*> blocks;
    for (ModuleSectionV* b : std::as_const(m_blocks)) {
        b->prepareWidth(int(m_geo.itemWidth));
        blocks << b;
    }
    const int top = slot->mapTo(this, QPoint(0, 0)).y();
    const int bottom =
        placeWrapOrColumn(blocks, top, left, content, int(m_geo.itemWidth), layoutDirection() == Qt::RightToLeft, 0);
    for (QWidget* b : std::as_const(blocks)) b->raise();
    m_dashboard->setModulesHeight(bottom - top);
}

void HomeModuleList::setHint(QWidget* hint) {
    m_hint = hint;
    relayout();
}

void HomeModuleList::setTrailer(QWidget* trailer) {
    m_trailer = trailer;
    relayout();
}

void HomeModuleList::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (width() != m_laidWidth) relayout();
}

bool HomeModuleList::event(QEvent* e) {
    // The dashboard is placed by hand, so nobody else hears that its height changed: its
    // rebuilt sections are shown by their layout a turn after the rebuild, and only then
    // does it know how tall it is.
    if (e->type() == QEvent::LayoutRequest && m_dashboard && !m_dashboard->isHidden() &&
        m_dashboard->heightForWidth(m_dashboard->width()) != m_dashboard->height())
        relayout();
    return QWidget::event(e);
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
        y += h;
    }
    QList<QWidget*> top;
    for (const QPointer<QWidget>& w : std::as_const(m_top))
        if (w) top << w.data();
    const bool dashboardShown = m_dashboard && !m_dashboard->isHidden();
    if (!top.isEmpty() && !dashboardShown) {
        // Each card keeps 4 above and below inside its slot.
        y += 8;
        y = placeWrapOrColumn(top, y, left, content, itemW, rtl, kItemGap);
        y += 8;
    }
    if (dashboardShown) {
        // The cards stand under the dashboard's header, in the room it keeps for them.
        const int h = m_dashboard->heightForWidth(int(content));
        m_dashboard->setGeometry(int(left), y, int(content), h);
        y += h;
        placeDashboardTop();
        placeDashboardBlocks();
    } else if (!m_dashboard) {
        QList<QWidget*> blocks;
        for (ModuleSectionV* b : std::as_const(m_blocks)) {
            b->prepareWidth(itemW);
            blocks << b;
        }
        // Blocks carry their own 8 above and below: in one column they follow without a gap.
        y = placeWrapOrColumn(blocks, y, left, content, itemW, rtl, 0);
    } else {
        for (ModuleSectionV* b : std::as_const(m_blocks)) b->hide();
    }
    if (m_trailer && !m_trailer->isHidden()) {
        y += 12;
        const int h =
            m_trailer->hasHeightForWidth() ? m_trailer->heightForWidth(int(content)) : m_trailer->sizeHint().height();
        m_trailer->setGeometry(int(left), y, int(content), h);
        y += h + 8;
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
    if (m_deps.drawer) {
        m_scaffold->setDrawer(m_deps.drawer);
    } else if (m_deps.makeDrawer) {
        m_scaffold->setDrawerMaker(m_deps.makeDrawer);
    }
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
    // Blocks are made as they come near the visible part of the list.
    m_loader = new ModuleSectionLoader(m_scroll, [this] { m_list->relayout(); });

    m_hint = new WDeviceNotFound(m_list);
    m_hint->hide();
    if (m_deps.links && m_deps.links->appMode() == HomeAppMode::offline && m_deps.onSpecialModeTap)
        m_hint->setOfflineMode([tap = m_deps.onSpecialModeTap] { tap(HomeAppMode::offline); });
    m_list->setHint(m_hint);
    m_locationEmpty = new LocationEmptyState(m_list);
    m_locationEmpty->hide();
    m_list->setTrailer(m_locationEmpty);
    if (m_deps.devices) connect(m_deps.devices, &DeviceList::changed, this, &HomeView::applyDevices);
    if (m_deps.links)
        connect(m_deps.links, &HomeLinks::changed, this, [this] {
            // Only the status order moves with the links.
            if (m_prefs.sortModeForScope(m_scope) == HomeLocationSortMode::status) applyModules(currentModules());
        });

    readStoredState();
    retranslate();
    // A scope, sort mode or location chosen elsewhere (the drawer, the locations pages,
    // the sync) and a stored layout arrive as writes of their records.
    if (m_deps.changes && m_deps.storedStateChanged)
        connect(m_deps.changes, &StoreChanges::changed, this, [this](const QList<StoreChange>& batch) {
            if (m_deps.storedStateChanged(batch)) readStoredState();
        });
    if (m_deps.modules) {
        // A list that names the modules it rebuilt updates their blocks only, once per frame
        // however many packets came meanwhile; one where modules came, went or moved is laid
        // out whole.
        m_applyTimer.setSingleShot(true);
        connect(&m_applyTimer, &QTimer::timeout, this, &HomeView::applyPending);
        connect(m_deps.modules, &ModuleListModel::listChanged, this, [this](const ModuleListDelta& d) {
            if (!d.added.isEmpty() || !d.removed.isEmpty() || d.reordered) {
                applyModules(m_deps.modules->modules());
                return;
            }
            for (const QString& mid : d.changed) m_pendingMids.insert(mid);
            schedulePending();
        });
        applyModules(m_deps.modules->modules());
        m_hubStarting = bool(m_deps.startHub);
        QCoro::connect(startHome(m_deps.startHub, m_deps.modules), this, [this] {
            m_hubStarting = false;
            applyModules(m_deps.modules->modules());
        });
        // The cached list comes from a thread that reads the store: meanwhile the fonts its
        // first blocks draw with are loaded, so the frame that shows them does not.
        if (!loaded())
            FontPrimer::start(this, firstBlockFonts(), FontPrimer::sampleFor(locale()), [this] { return !loaded(); });
    }
}

void HomeView::retranslate() { updateTitle(); }

void HomeView::updateTitle() {
    // The brand, and under it the scope's name once the user has any location.
    const QString brand = tr("VELTO");
    QLabel* title = m_scaffold->appBar()->titleLabel();
    if (!m_prefs.hasLocations()) {
        title->setTextFormat(Qt::PlainText);
        m_scaffold->appBar()->setTitle(brand);
        return;
    }
    const QFont small = Theme::font(TextStyle::LabelSmall, QFont::DemiBold);
    const QString brandText = QFontMetrics(title->font()).elidedText(brand, Qt::ElideRight, 240);
    const QString scope = QFontMetrics(small).elidedText(homeLocationScopeLabel(m_prefs, m_scope), Qt::ElideRight, 220);
    const QColor muted = Theme::colors().onSurfaceVariant;
    title->setTextFormat(Qt::RichText);
    m_scaffold->appBar()->setTitle(QStringLiteral("<div>%1</div><div style=\"font-size:%2px; font-weight:600; "
                                                  "color:%3\">%4</div>")
                                       .arg(brandText.toHtmlEscaped())
                                       .arg(small.pixelSize())
                                       .arg(muted.name(), scope.toHtmlEscaped()));
}

void HomeView::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) {
        retranslate();
        updateLocationEmpty(m_order.isEmpty(), !m_allMids.isEmpty());
    }
    if (e->type() == QEvent::PaletteChange) updateTitle();
    if (e->type() == QEvent::LayoutDirectionChange) m_list->relayout();
    QWidget::changeEvent(e);
}

void HomeView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    updateLeading();
}

void HomeView::updateLeading() {
    // The menu opens the drawer on windows narrower than the permanent side panel.
    if (!m_deps.drawer && !m_deps.makeDrawer) return;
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

void HomeView::schedulePending() {
    if (m_applyTimer.isActive()) return;
    // The first change after a quiet spell goes out on the next turn; then at most one
    // apply per frame.
    const qint64 since = m_sinceApply.isValid() ? m_sinceApply.elapsed() : kFrameMs;
    m_applyTimer.start(int(std::max<qint64>(0, kFrameMs - since)));
}

void HomeView::applyPending() {
    const ModuleVMList list = m_deps.modules->modules();
    if (m_dashboard || !m_modules || !list || !list->sameIdsAs(*m_modules)) {
        applyModules(list);
        return;
    }
    const QSet<QString> mids = std::exchange(m_pendingMids, {});
    m_sinceApply.start();
    const ModuleVMList before = std::exchange(m_modules, list);
    bool sizesMoved = false;
    for (const QString& mid : mids) {
        const ModuleVM* vm = list->find(mid);
        const ModuleVM* old = before->find(mid);
        if (!vm || !old) continue;
        // What the scope's order sorts by: when it changed, the order may change too.
        const auto a = homeLocationModuleItem(*old, m_deps.links), b = homeLocationModuleItem(*vm, m_deps.links);
        if (a.label != b.label || a.typeLabel != b.typeLabel || a.isOnline != b.isOnline) {
            applyModules(list);
            return;
        }
        ModuleSectionV* block = m_blocks.value(mid);
        if (!block || block->module() == *vm) continue;
        const int height = block->sizeHint().height();
        block->setModule(*vm);
        sizesMoved = sizesMoved || block->sizeHint().height() != height;
    }
    if (sizesMoved) {
        m_list->relayout();
        m_loader->buildNearView();
    }
}

void HomeView::applyModules(const ModuleVMList& list) {
    if (m_deps.modules && list == m_deps.modules->modules()) {
        m_pendingMids.clear();
        m_applyTimer.stop();
    }
    m_sinceApply.start();
    m_modules = list;
    // Every module once, then those of the scope in the scope's order.
    QStringList all;
    QList<HomeLocationModuleItem<const ModuleVM*>> items;
    if (list) {
        all.reserve(int(list->size()));
        items.reserve(qsizetype(list->size()));
        QSet<QString> seen;
        for (const ModuleVM& vm : *list) {
            if (seen.contains(vm.mid)) continue;  // one block per module id
            seen.insert(vm.mid);
            all << vm.mid;
            items << homeLocationModuleItem(vm, m_deps.links);
        }
    }
    const auto shown = HomeLocationsPrefs::filterAndSortHomeLocationModules(items, m_prefs, m_scope);
    QStringList order;
    order.reserve(shown.size());
    bool sizesMoved = false;
    QHash<QString, ModuleSectionV*> keep;
    ModuleSectionDeps bd{m_deps.links, m_deps.commands, m_deps.openModule, m_deps.openUpdate,
                         m_deps.clock, m_deps.menu,     m_deps.devices,    m_redesign};
    bd.deferred = true;
    bd.sensorPages = m_deps.sensorPages;
    for (const auto& item : shown) {
        const ModuleVM& vm = *item.module;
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
    // Blocks of modules that left the list or the scope.
    for (ModuleSectionV* gone : std::as_const(m_blocks)) {
        gone->hide();
        gone->deleteLater();
        sizesMoved = true;
    }
    m_blocks = std::move(keep);
    m_allMids = all;
    const bool topMoved = updateTopCards(all);
    const bool hintMoved = updateHint(all.isEmpty());
    const bool emptyMoved = updateLocationEmpty(order.isEmpty(), !all.isEmpty());
    if (m_dashboard) {
        QList<ModuleVM> scoped;
        scoped.reserve(shown.size());
        for (const auto& item : shown) scoped << *item.module;
        updateDashboard(scoped);
    }
    if (order != m_order || sizesMoved || hintMoved || topMoved || emptyMoved) {
        m_order = order;
        QList<ModuleSectionV*> blocks;
        blocks.reserve(order.size());
        for (const QString& mid : std::as_const(order)) blocks << m_blocks.value(mid);
        m_list->setBlocks(blocks);
        m_loader->buildNearView();
    }
}

void HomeView::readStoredState() {
    bool on = false;
    try {
        on = m_deps.moduleSectionRedesign && m_deps.moduleSectionRedesign();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("app state unreadable"), QString::fromUtf8(e.what()));
    }
    // Unreadable preferences show every module, as if there were no location.
    HomeLocationsPrefs prefs;
    try {
        if (m_deps.locationPrefs) prefs = m_deps.locationPrefs();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("home locations unreadable"), QString::fromUtf8(e.what()));
    }
    bool dashboardMode = false;
    try {
        dashboardMode = m_deps.homeUiMode && m_deps.homeUiMode() == HomeUiMode::dashboardPreview;
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("app state unreadable"), QString::fromUtf8(e.what()));
    }
    setDashboardMode(dashboardMode);
    if (on != m_redesign) {
        m_redesign = on;
        for (ModuleSectionV* b : std::as_const(m_blocks)) b->setRedesign(on);
        m_list->relayout();
        m_loader->buildNearView();
    }
    if (prefs == m_prefs) return;
    m_prefs = std::move(prefs);
    m_scope = m_prefs.effectiveSelectedLocationId();
    updateTitle();
    if (m_modules || loaded()) applyModules(currentModules());
}

void HomeView::setDashboardMode(bool on) {
    if (on == bool(m_dashboard)) return;
    if (!on) {
        m_list->setDashboard(nullptr);
        m_dashboard->hide();
        m_dashboard->deleteLater();
        m_dashboard = nullptr;
        updateHint(m_allMids.isEmpty());
        m_list->relayout();
        m_loader->buildNearView();
        return;
    }
    DashboardDeps d;
    d.prefs = m_deps.dashboardPrefs;
    d.links = m_deps.links;
    QPointer<HomeView> self(this);
    d.switchOutput = [self](const ModuleVM& vm, int64_t id) {
        if (self && self->m_deps.commands.switchTap)
            QCoro::connect(quietly(self->m_deps.commands.switchTap(vm, id)), self.data(), [] {});
    };
    d.runScene = m_deps.runScene;
    d.runSchedule = m_deps.runSchedule;
    d.openModule = m_deps.openModule;
    d.securityTap = m_deps.commands.securityTap;
    d.clock = m_deps.clock;
    m_dashboard = new HomeDashboardV(std::move(d), m_list);
    m_list->setDashboard(m_dashboard);
    if (m_modules) applyModules(m_modules);
}

void HomeView::updateDashboard(const QList<ModuleVM>& shown) {
    // Without a module or a card the hint above stands alone; a scope without modules shows
    // its own empty state under the cards instead.
    const bool show = !shown.isEmpty() || (m_topCount > 0 && m_locationEmpty->isHidden());
    m_dashboard->setModules(shown);
    if (show == !m_dashboard->isHidden()) return;
    m_dashboard->setVisible(show);
    m_list->relayout();
}

bool HomeView::loaded() const { return m_deps.modules && m_deps.modules->isLoaded(); }

bool HomeView::updateHint(bool noModules) {
    const bool anyEntry =
        m_deps.devices ? !m_deps.devices->entries().isEmpty() : (m_deps.hasDeviceEntries && m_deps.hasDeviceEntries());
    // "No module found" is the first scan's finding: it waits for the hub's start. The
    // dashboard says it whenever it has neither a module nor a card to show, so a list whose
    // every entry is hidden is not a blank page.
    const bool show =
        loaded() && !m_hubStarting && noModules && (m_dashboard ? m_topCount == 0 : !anyEntry);
    if (show == !m_hint->isHidden()) return false;
    m_hint->setVisible(show);
    return true;
}

bool HomeView::updateTopCards(const QStringList& allMids) {
    if (!m_deps.devices) return false;
    bool moved = false;
    // One card per entry the user has not decided on, in the list's order, whatever the
    // location; cards of decided or gone entries leave.
    QList<QWidget*> top;
    QHash<QString, WNewDeviceCard*> keep;
    const QList<WsListEntry>& entries = m_deps.devices->entries();
    for (const WsListEntry& e : entries) {
        if (e.show.has_value() || keep.contains(e.mid)) continue;
        QString name;
        if (e.config) name = e.config->nodeName.value_or(e.config->part_number.value_or(QString()));
        WNewDeviceCard* card = m_newCards.take(e.mid);
        if (!card) {
            const QString mid = e.mid;
            card = new WNewDeviceCard(
                mid, name, [this, mid](bool show) { decide(mid, show); }, m_list);
            moved = true;
        } else if (card->name() != name) {
            card->setName(name);
        }
        keep.insert(e.mid, card);
        top << card;
    }
    for (WNewDeviceCard* gone : std::as_const(m_newCards)) {
        gone->hide();
        gone->deleteLater();
        moved = true;
    }
    m_newCards = std::move(keep);
    // Approved entries of the scope without a module view model, once the first list is
    // there.
    QStringList keys;
    keys.reserve(allMids.size());
    for (const QString& m : allMids) keys << hubNormalizeMid(m);
    int waiting = 0;
    for (const WsListEntry& e : HomeModuleListService::approvedDevicesAwaitingData(entries, keys, loaded()))
        if (m_prefs.moduleMatchesScope(e.mid, m_scope)) ++waiting;
    if (waiting > 0) {
        if (!m_recovery) {
            m_recovery = new HomeDeviceRecoveryNotice(
                waiting,
                [this] {
                    if (m_deps.openDevices) m_deps.openDevices();
                },
                m_list);
            moved = true;
        }
        m_recovery->setCount(waiting);
        top << m_recovery;
    } else if (m_recovery) {
        m_recovery->hide();
        m_recovery->deleteLater();
        m_recovery = nullptr;
        moved = true;
    }
    if (moved || top.size() != m_topCount) {
        m_topCount = int(top.size());
        m_list->setTopCards(top);
        return true;
    }
    return false;
}

bool HomeView::updateLocationEmpty(bool scopeEmpty, bool anyModule) {
    const bool show = scopeEmpty && anyModule && m_prefs.hasLocations();
    if (show) m_locationEmpty->setScopeLabel(homeLocationScopeLabel(m_prefs, m_scope));
    if (show == !m_locationEmpty->isHidden()) return false;
    m_locationEmpty->setVisible(show);
    return true;
}

void HomeView::applyDevices() {
    updateTopCards(m_allMids);
    updateHint(m_allMids.isEmpty());
    m_list->relayout();
    m_loader->buildNearView();
}

void HomeView::decide(const QString& mid, bool show) {
    // The card goes once the list has stored the decision (the list signals the change).
    if (!m_deps.devices) return;
    QCoro::connect(m_deps.devices->setShow(mid, show), this, [this] { applyDevices(); });
}

QWidget* createHomeView(HomeViewDeps deps, QWidget* parent) { return new HomeView(std::move(deps), parent); }

namespace {
QCoro::Task<> nothing() { co_return; }
}  // namespace

OutputCommands outputCommandsOf(Handlers* handlers) {
    QPointer<Handlers> h(handlers);
    OutputCommands c;
    c.switchTap = [h](ModuleVM vm, int64_t id) { return h ? h->onSwitchTap(std::move(vm), id) : nothing(); };
    c.switchLongTap = [h](ModuleVM vm, int64_t id) { return h ? h->onSwitchLongTap(std::move(vm), id) : nothing(); };
    c.securityTap = [h](ModuleVM vm, SSState s) {
        return h ? h->on_security_system_state_tap(std::move(vm), s) : nothing();
    };
    return c;
}

}  // namespace halvo
