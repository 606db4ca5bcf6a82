#pragma once
// The card dashboard of the home screen: the scope's modules arranged into titled sections
// (alerts, favorites, rooms, security, water level, watering, home control, all modules)
// in the user's order, without the hidden ones. Every change of favorites, rooms or
// sections is stored at once, applied to the preferences as stored at that moment, so a
// change made elsewhere (a module removed from the device list) is never written back.
// Texts are English in every language.
#include "core/dashboard/DashboardItems.h"
#include "ui/security/WSS_ON_OFF.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class Clock;
class DashboardItemTile;
class DashboardModuleCard;
class DashboardPrefsDao;
class HomeLinks;

struct DashboardDeps {
    DashboardPrefsDao* prefs = nullptr;  // null: the defaults, nothing stored
    HomeLinks* links = nullptr;          // null: no hub, every module unreachable
    // The command layer's switch, scene and schedule runs and the module page; the
    // dashboard sends nothing itself.
    std::function<void(const ModuleVM&, int64_t)> switchOutput;
    std::function<void(const ModuleVM&, int64_t)> runScene;
    std::function<void(const ModuleVM&, int64_t)> runSchedule;
    std::function<void(const ModuleVM&)> openModule;
    // The security card's arm control.
    SecurityTap securityTap;
    // Called after each stored change (the home screen redraws).
    std::function<void()> saved;
    Clock* clock = nullptr;  // long presses and new room ids; the default clock when none
};

class HomeDashboardV final : public QWidget {
    Q_OBJECT
public:
    explicit HomeDashboardV(DashboardDeps deps, QWidget* parent = nullptr);

    // The scope's modules in the home screen's order; only tiles whose item changed repaint
    // while the sections keep their items.
    void setModules(QList<ModuleVM> modules);
    const QList<ModuleVM>& modules() const { return m_modules; }
    const DashboardPrefs& prefs() const { return m_prefs; }
    // Wide from a window of 720.
    bool isWide() const { return m_wide; }
    // Keys of the sections shown, in order.
    QStringList shownSections() const { return m_shown; }
    DashboardItemTile* tile(const QString& section, const DashboardItemRef& ref) const;
    // The module card of a section ("security", "water", "watering"), or null.
    DashboardModuleCard* card(const QString& section, const QString& mid) const;

    // The place of the classic module blocks inside "All modules" (the owner lays the
    // blocks over it) and whether that list is open.
    QWidget* modulesSlot() const { return m_slot; }
    // The room under the header where the owner lays the new-device cards, and its height
    // (0: none).
    QWidget* topSlot() const { return m_topSlot; }
    void setTopHeight(int h);
    bool modulesOpen() const { return m_modulesOpen; }
    void setModulesHeight(int h);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

    // The operations behind the menus (the tests drive some of them directly).
    void toggleFavorite(const DashboardItemRef& ref);
    void addItemToRoom(const QString& roomId, const DashboardItemRef& ref);
    void removeItemFromRoom(const QString& roomId, const DashboardItemRef& ref);
    // Adds a room of that name (trimmed; blank adds nothing); its id, or none.
    std::optional<QString> addRoomNamed(const QString& name);
    void renameRoom(const QString& roomId, const QString& name);
    void deleteRoomNow(const QString& roomId);
    void setSectionVisible(const QString& key, bool visible);
    void moveSection(const QString& key, int step);

    void showItemMenu(const DashboardItemRef& ref, std::optional<QString> roomId = std::nullopt);
    void showAddItemSheet();
    void showSectionsSheet();
    void addRoom();
    void promptRename(const QString& roomId);
    void confirmDelete(const QString& roomId);
    void pickRoomForItem(const DashboardItemRef& ref);
    void openModuleOf(const DashboardItemRef& ref);

Q_SIGNALS:
    // The height or the open state of the module list changed: the owner lays out again.
    void layoutChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    // Applies change to the stored preferences (read again now) and stores the result.
    void update(const std::function<DashboardPrefs(DashboardPrefs)>& change);
    DashboardPrefs current() const;
    bool reachable(const ModuleVM& vm) const;
    void refresh();
    void rebuild();
    QString signature() const;
    QList<DashboardItemRef> controlRefs() const;
    QWidget* buildSection(const QString& key, QWidget* parent);
    DashboardItemTile* makeTile(const ResolvedDashboardItem& item, const QString& section,
                                std::optional<QString> roomId, QWidget* parent);
    void run(const ResolvedDashboardItem& item);
    QList<ModuleVM> modulesOf(const QString& section) const;
    DashboardModuleCard* makeCard(const QString& section, const ModuleVM& vm, QWidget* parent);
    void updateWide();

    DashboardDeps m_deps;
    DashboardPrefs m_prefs;
    QList<ModuleVM> m_modules;
    bool m_wide = false;
    bool m_modulesOpen = false;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_slot;
    QPointer<QWidget> m_topSlot;
    int m_topHeight = 0;
    QString m_signature;
    QStringList m_shown;
    QHash<QString, DashboardItemTile*> m_tiles;  // "section|refkey"
    QHash<QString, DashboardModuleCard*> m_cards;  // "section|mid"
};

}  // namespace halvo
