#pragma once
// The user's home locations: create, rename, delete (modules stay) and reorder them by
// dragging. Every change is stored at once; the other screens follow the stored record.
#include "core/module/ModuleVM.h"
#include "core/prefs/HomeLocationsPrefs.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QListWidget;
class QVBoxLayout;

namespace halvo {

class HomeLocationsPrefsDao;
class StoreChanges;

class HomeLocationsV final : public QWidget {
    Q_OBJECT
public:
    // A name asked for (the current one when renaming): trimmed, or none when cancelled.
    using NamePrompt = std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> current)>;
    // Whether to delete the named location.
    using DeleteConfirm = std::function<QCoro::Task<bool>(QString name)>;
    // The modules of one location picked from the page's modules (normalised ids ticked at
    // first): the ticked ids after Save, none when cancelled.
    using ModulesPrompt = std::function<QCoro::Task<std::optional<QSet<QString>>>(
        HomeLocation location, QList<ModuleVM> modules, QSet<QString> ticked)>;

    // changes: the store's typed change events; the page follows its record through them.
    HomeLocationsV(std::shared_ptr<HomeLocationsPrefsDao> dao, StoreChanges* changes, QList<ModuleVM> modules,
                   NamePrompt askName = {}, DeleteConfirm confirmDelete = {}, QWidget* parent = nullptr);

    // The parts of a row a click acts on, and where they are in a row of the list.
    enum class RowAction { rename, remove, drag };
    static QRect rowActionRect(const QRect& row, bool rtl, RowAction action);
    static constexpr int kNameRole = Qt::UserRole + 1, kCountRole = Qt::UserRole + 2;

    const HomeLocationsPrefs& prefs() const { return m_prefs; }
    QListWidget* list() const { return m_list; }
    // "No modules", "1 module" or "N modules" of the page's modules in that location.
    QString countText(const QString& locationId) const;

    void setModulesPrompt(ModulesPrompt prompt) { m_askModules = std::move(prompt); }

    void addLocation();
    // Picks the location's modules in the sheet and stores the choice.
    void assignModules(const QString& id);
    void renameLocation(const QString& id);
    void deleteLocation(const QString& id);
    // Moves the location at from to to (positions in the shown order).
    void moveLocation(int from, int to);
    // Stores the order the list shows now (after a drag).
    void takeShownOrder();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void rebuild();
    void save(HomeLocationsPrefs prefs);
    // The stored preferences, read again before each change: a sync or another screen may
    // have stored newer ones since this page drew.
    const HomeLocationsPrefs& reread();
    void openMenu(const QString& id, QPoint globalPos);

    std::shared_ptr<HomeLocationsPrefsDao> m_dao;
    QList<ModuleVM> m_modules;
    NamePrompt m_askName;
    DeleteConfirm m_confirmDelete;
    ModulesPrompt m_askModules;
    HomeLocationsPrefs m_prefs;
    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QListWidget* m_list = nullptr;
    bool m_rowActionTaken = false;  // the click that ran a row's action opens no menu
};

}  // namespace halvo
