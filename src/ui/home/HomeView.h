#pragma once
// The home screen: the modules of the selected location scope, each as a block with its
// link pill and output tiles, in the scope's order, under an app bar with the brand, the
// scope and the cloud link indicator. The screen keeps one block per module id and hands
// a block the module's new view model only when it changed, so a packet redraws that
// block alone, never the page.
#include "core/prefs/AppState.h"
#include "store/StoreChanges.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/HomeLinks.h"
#include "ui/home/ModuleSectionV.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

namespace halvo {

class BackendConnectionIcon;
class CScaffold;
class DashboardPrefsDao;
class DeviceList;
class HomeDashboardV;
class HomeDeviceRecoveryNotice;
class LocationEmptyState;
class WDeviceNotFound;
class WNewDeviceCard;

struct HomeViewDeps {
    ModuleListModel* modules = nullptr;  // required
    HomeLinks* links = nullptr;          // null: no hub (modules count as unreachable)
    OutputCommands commands;
    std::function<void(const ModuleVM&)> openModule;
    std::function<void(const ModuleVM&)> openUpdate;
    // What the virtual and water-level sensor cards of the blocks open.
    SensorCardContext sensorPages;
    // Starts the hub with the after-packet callback. The first list is read from the store
    // right after the call, without waiting for the start to end.
    std::function<QCoro::Task<>()> startHub;
    // The hub's device list: new-device cards, the recovery notice, crash badges and the
    // empty hint follow it. Null: no cards, and hasDeviceEntries decides the hint.
    DeviceList* devices = nullptr;
    // Whether the device list has any entry (hidden and undecided ones too); used without
    // a device list.
    std::function<bool()> hasDeviceEntries;
    // Opens the device manager (the recovery notice's tap).
    std::function<void()> openDevices;
    // The header menu of a module block.
    ModuleMenuActions menu;
    // The stored app state's "module_section_redesign", read at start and whenever it is
    // written; absent: the classic blocks.
    std::function<bool()> moduleSectionRedesign;
    // The stored app state's "home_ui_mode", read at start and whenever it is written;
    // absent: classic. The dashboard stores its choices through dashboardPrefs and runs
    // scenes and schedules through these.
    std::function<HomeUiMode()> homeUiMode;
    DashboardPrefsDao* dashboardPrefs = nullptr;
    std::function<void(const ModuleVM&, int64_t)> runScene;
    std::function<void(const ModuleVM&, int64_t)> runSchedule;
    // The stored home-location preferences (scope, sort modes, assignments), read at start
    // and whenever they are written; absent: no locations, every module shown.
    std::function<HomeLocationsPrefs()> locationPrefs;
    // Typed store changes, and whether a batch of them wrote the app state or the
    // preferences above: they are read again then, whoever wrote them.
    StoreChanges* changes = nullptr;
    std::function<bool(const QList<StoreChange>&)> storedStateChanged;
    std::function<void(HomeAppMode)> onSpecialModeTap;
    std::function<void(WSReconnectStatus)> onCloudIconTap;
    QWidget* drawer = nullptr;
    // Without drawer: makes it when first needed (see CScaffold::setDrawerMaker).
    std::function<QWidget*(QWidget* parent)> makeDrawer;
    Clock* clock = nullptr;
};

// The scrolling body: the blocks in one column, or two side by side from a layout width
// of 900, inside the page's maximum width and gutters.
class HomeModuleList final : public QWidget {
    Q_OBJECT
public:
    explicit HomeModuleList(QWidget* parent = nullptr);
    void setBlocks(QList<ModuleSectionV*> blocks);
    void setHint(QWidget* hint);  // shown above the blocks when not null and visible
    // Below the blocks when not null and visible: the scope holds no module.
    void setTrailer(QWidget* trailer);
    // New-device cards and the recovery notice, above the blocks.
    void setTopCards(QList<QWidget*> cards);
    // The card dashboard below the top cards, in place of the blocks, which it shows in its
    // own place once its module list is opened. Null: the classic list.
    void setDashboard(HomeDashboardV* dashboard);
    void relayout();

    struct Geometry {
        double maxWidth;  // infinity without a maximum
        double gutter;
        bool twoColumns;
        double itemWidth;
    };
    static Geometry geometryFor(double width);
    const Geometry& geometry() const { return m_geo; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* e) override;

private:
    int placeWrapOrColumn(const QList<QWidget*>& items, int y, double left, double content, int itemW, bool rtl,
                          int columnGap);

    QList<ModuleSectionV*> m_blocks;
    QList<QPointer<QWidget>> m_top;
    QPointer<QWidget> m_hint;
    QPointer<QWidget> m_trailer;
    QPointer<HomeDashboardV> m_dashboard;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void placeDashboardBlocks();
    // The new-device cards and the recovery notice under the dashboard's header.
    void placeDashboardTop();
    Geometry m_geo{};
    int m_laidWidth = -1;
};

class HomeView final : public QWidget {
    Q_OBJECT
public:
    explicit HomeView(HomeViewDeps deps, QWidget* parent = nullptr);

    // Shows this list: blocks whose module's view model changed are updated in place, new
    // modules get a block, gone ones lose theirs.
    void applyModules(const ModuleVMList& list);
    // The module lists published since the last apply, applied now (normally a timer does
    // it, at most once per frame).
    void applyPending();
    bool hasPending() const { return m_applyTimer.isActive(); }
    ModuleSectionV* block(const QString& mid) const { return m_blocks.value(mid); }
    // Rebuilds the cards above the blocks from the device list.
    void applyDevices();
    HomeModuleList* body() const { return m_list; }
    // The module ids shown, in their order; the effective scope and its preferences.
    const QStringList& shownMids() const { return m_order; }
    const QString& scope() const { return m_scope; }
    const HomeLocationsPrefs& locationPrefs() const { return m_prefs; }
    // The card dashboard while the stored mode asks for it, else null.
    HomeDashboardV* dashboard() const { return m_dashboard; }
    CScaffold* scaffold() const { return m_scaffold; }

protected:
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void retranslate();
    void updateLeading();

    HomeViewDeps m_deps;
    CScaffold* m_scaffold;
    BackendConnectionIcon* m_cloud;
    QScrollArea* m_scroll;
    HomeModuleList* m_list;
    ModuleSectionLoader* m_loader;
    bool loaded() const;
    // The layout flag and the location preferences, as stored.
    void readStoredState();
    void updateTitle();
    void decide(const QString& mid, bool show);
    // Each returns whether the list needs a new layout.
    bool updateHint(bool noModules);
    bool updateTopCards(const QStringList& allMids);
    bool updateLocationEmpty(bool scopeEmpty, bool anyModule);

    WDeviceNotFound* m_hint;
    LocationEmptyState* m_locationEmpty;
    HomeLocationsPrefs m_prefs;
    QString m_scope = homeLocationScope::all;
    ModuleVMList m_modules;  // the last list applied, every scope
    // The list shown by the module list model when there is one, else the last applied.
    ModuleVMList currentModules() const { return m_deps.modules && loaded() ? m_deps.modules->modules() : m_modules; }
    static constexpr qint64 kFrameMs = 16;
    void schedulePending();
    QSet<QString> m_pendingMids;  // rebuilt since the last apply
    QTimer m_applyTimer;
    QElapsedTimer m_sinceApply;
    QStringList m_allMids;   // its module ids
    QHash<QString, WNewDeviceCard*> m_newCards;
    HomeDeviceRecoveryNotice* m_recovery = nullptr;
    int m_topCount = 0;
    bool m_redesign = false;
    HomeDashboardV* m_dashboard = nullptr;
    void setDashboardMode(bool on);
    void updateDashboard(const QList<ModuleVM>& shown);
    bool m_hubStarting = false;  // the hub's start has not ended yet
    QHash<QString, ModuleSectionV*> m_blocks;
    QStringList m_order;
    QWidget* m_menu = nullptr;
};

// The home screen with its dependencies, ready to stand where the signed-in page goes.
QWidget* createHomeView(HomeViewDeps deps, QWidget* parent = nullptr);

class Handlers;
// The switch and timed switch of the command layer, as the tiles start them; nothing is
// sent once the command layer is gone.
OutputCommands outputCommandsOf(Handlers* handlers);

}  // namespace halvo
