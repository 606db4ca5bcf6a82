#pragma once
// The block of one module on the home list: a rounded card with the module's type tile,
// name, product name and link pill, and its outputs without a group as tiles. Updated in
// place when a new view model of the module arrives, so a packet redraws only its block.
#include "core/module/ModuleVM.h"
#include "ui/kit/HomeLinks.h"
#include "ui/home/OutputTile.h"
#include "ui/sensors/SensorRenderers.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QGridLayout;
class QScrollArea;
class QScrollBar;
class QTimer;
class QGraphicsOpacityEffect;
class QLabel;
class QVBoxLayout;

namespace halvo {

class NotificationCard;
class DevCrashBadge;
class DeviceCard;
class DeviceList;
class DeviceLinkStatus;
class ModuleSensorsArea;

// The choices of a block's header menu; an absent one does nothing.
struct ModuleMenuActions {
    std::function<void(const ModuleVM&)> settings;
    std::function<QCoro::Task<>(ModuleVM)> locations;
    std::function<QCoro::Task<>(ModuleVM)> hide;
    std::function<QCoro::Task<>(ModuleVM)> remove;
};

enum class SectionTitlePopups { settings, locations, hide, remove };

struct ModuleSectionDeps {
    HomeLinks* links = nullptr;  // null: no hub, the block counts as unreachable
    OutputCommands commands;
    std::function<void(const ModuleVM&)> openModule;
    // Opens the firmware update of a module whose local socket is connected.
    std::function<void(const ModuleVM&)> openUpdate;
    Clock* clock = nullptr;
    ModuleMenuActions menu;
    DeviceList* devices = nullptr;  // crash warnings of the device list; none without it
    bool redesign = false;          // the layout a new block starts with
    // The block starts as an empty frame of the expected height and makes its content only
    // when build() is called (a long list builds the blocks near the visible part).
    bool deferred = false;
    // What the virtual and water-level sensor cards open; none: no editor.
    SensorCardContext sensorPages{};
};

class ModuleSectionV final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 210, kCellHeight = 88, kCellGap = 14;

    ModuleSectionV(const ModuleVM& vm, ModuleSectionDeps deps, QWidget* parent = nullptr);

    // Makes the content of a deferred block (nothing once made). Its focusable parts take
    // the block's place in the tab order, as if they had been made with it.
    void build();
    bool isBuilt() const { return m_built; }
    // Sent (not posted) to the parent when Tab made a block, so the list places it at once.
    static QEvent::Type builtEventType();
    // A deferred block stands in with the height last seen of a built block of the same
    // shape, so the list hardly moves when it is made.
    QSize sizeHint() const override;
    // Whether a block of this shape was seen built at this width (else it stands in with a
    // guess).
    bool standInHeightKnown() const;

    // The RSSI rounded, as wifiPercent gives it.
    static double calc_wifiPer_from_rssi(double rssi);
    // Output grid columns for a width: width / 210, at least 2 and at most 6.
    static int _cols(double width);
    // The name trimmed, else the module id cut to 16 characters.
    static QString _displayName(const ModuleVM& vm);
    // Where the last press on any block's header went down (global); the menu opens there.
    static QPoint _tapPos;

    const ModuleVM& module() const { return m_vm; }
    // Takes the module's new view model; redraws only what shows it.
    void setModule(const ModuleVM& vm);
    // Re-reads the links: the pill and whether the body is dimmed.
    void refreshLinks();
    bool isReachable() const { return m_reachable; }
    // How often a new view model was taken (tests and benchmarks watch this).
    int updateCount() const { return m_updates; }
    int columnCount() const { return m_cols; }
    // Places the output tiles for a block of this width.
    void prepareWidth(int width);
    // Opens the header menu at _tapPos and runs the choice.
    void _renameLongPressHandler();
    // Re-reads the crash warning of the module's device-list entry.
    void refreshCrashBadge();
    // Switches between the classic and the redesigned layout.
    void setRedesign(bool on);
    bool isRedesigned() const { return m_redesign; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    static constexpr int kUnknownHeight = 240;
    void buildContent();
    void updateShape();
    // The update banner's tap: the update page over a local link, else why not.
    void openUpdate();
    quint64 shapeKey(int width) const;
    // The width a block not made yet is measured at: the one prepared for it, else its own.
    int standInWidth() const;
    void rememberHeight();
    void syncOutputs();
    void syncCards(const QList<ModuleDOut>& outs);
    void applyLayout();
    void placeTiles();
    void retranslate();
    void alignNames();
    void sayUnreachable();
    void showAge();

    ModuleVM m_vm;
    ModuleSectionDeps m_deps;
    bool m_built = false;
    int m_preparedWidth = 0;
    quint64 m_shape = 0;  // what moves the height besides the width (updateShape)
    QWidget* m_card = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_typeTile = nullptr;
    QLabel* m_name = nullptr;
    DevCrashBadge* m_crash = nullptr;
    QLabel* m_sub = nullptr;
    Timer* m_headerLong = nullptr;
    bool m_headerLongFired = false;
    DeviceLinkStatus* m_pill = nullptr;
    QLabel* m_age = nullptr;  // the last report's age while unreachable
    QWidget* m_body = nullptr;
    ModuleSensorsArea* m_sensors = nullptr;  // arm control and sensor cards
    QGraphicsOpacityEffect* m_dim = nullptr;
    QWidget* m_dimmed = nullptr;  // the part m_dim fades: the body or the classic cards
    QLabel* m_outputsLabel = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QLabel* m_noData = nullptr;
    QWidget* m_update = nullptr;  // holds the update banner with the block's margins
    NotificationCard* m_updateCard = nullptr;
    QList<RedesignedOutputTile*> m_tiles;
    QList<DeviceCard*> m_cards;
    QList<int64_t> m_cardIds;
    bool m_redesign = false;
    int m_cols = 2;
    int m_updates = 0;
    bool m_reachable = true;
};

// Makes the deferred blocks of a scrolling list once they come within a view's height of
// the visible part (at least kMinView pixels): nothing before the list is first shown, then
// those on screen first and about kTurnShareMs of them per turn of the event loop, so the
// list never holds the window up. After making some it lays the list out again and keeps
// the first visible block where it stood.
class ModuleSectionLoader final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinView = 800;
    static constexpr int kTurnShareMs = 8;

    // relayout places the blocks of the scroll area's widget again.
    ModuleSectionLoader(QScrollArea* scroll, std::function<void()> relayout);
    // Call after the list was laid out; scrolling and resizing call it by themselves.
    void buildNearView();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPointer<QWidget> m_list;
    QPointer<QWidget> m_viewport;
    QPointer<QScrollBar> m_bar;
    std::function<void()> m_relayout;
    int m_width = -1;
    bool m_busy = false;
    bool m_scheduled = false;  // a later turn goes on making blocks
    bool event(QEvent* e) override;
};

}  // namespace halvo
