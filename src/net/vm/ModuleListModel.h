#pragma once
// The process-wide module list that every screen reads. Each rebuild takes a sequence
// number when it starts; a result is published only when it is newer than the list shown,
// so a slow, older rebuild finishing last never replaces a newer list. A whole rebuild
// overtaken only by rebuilds of single modules is still published, with those modules as
// they rebuilt. Store changes of module data start a rebuild; the batch of one event-loop
// turn starts one, of at most kModulesPerTurn modules per turn.
//
// Every published list says which modules it rebuilt (listChanged): a screen of one module
// watches it through ModuleWatch and redraws only when its own module was rebuilt.
#include "net/vm/HomeModuleListService.h"
#include "store/StoreChanges.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QPointer>
#include <memory>

namespace halvo {

// What one published list changed against the list shown before it.
struct ModuleListDelta {
    // Listed modules whose view model was rebuilt (new ones included); every listed module
    // after a whole-list build.
    QStringList changed;
    QStringList added;
    QStringList removed;
    // The module ids or their order differ from the list before.
    bool reordered = false;

    bool touches(const QString& mid) const { return changed.contains(mid) || removed.contains(mid); }
};

class ModuleListModel final : public QObject {
    Q_OBJECT
public:
    // Modules rebuilt in one turn of the event loop after store changes; more wait for the
    // next turns.
    static constexpr int kModulesPerTurn = 32;

    explicit ModuleListModel(std::shared_ptr<IModuleListSource> source, QObject* parent = nullptr);

    // The list shown now (empty before the first build); never null.
    ModuleVMList modules() const { return m_list; }
    // The sequence number of that list (0 before the first build).
    quint64 sequence() const { return m_published; }
    // True once a first list has been published.
    bool isLoaded() const { return m_loaded; }
    // The view model of one module in the list shown, or null.
    const ModuleVM* find(const QString& mid) const;

    // Builds a new list and publishes it unless a newer one was published meanwhile;
    // completes with the list shown afterwards. A failing build reaches the caller and
    // leaves the shown list as it is.
    QCoro::Task<ModuleVMList> refresh();
    // Rebuilds only the named modules, each in its place; falls back to refresh() when one
    // of them is not listed or has no view model now (a module came or went).
    QCoro::Task<ModuleVMList> refreshModules(QStringList mids);

    // For lists computed elsewhere: take a number before computing, publish with it after.
    quint64 nextSequence() { return ++m_issued; }
    // Publishes list under seq unless a list with that or a later number is shown; true
    // when it was published. rebuilt names the modules built anew (every module when
    // absent).
    bool publish(quint64 seq, ModuleVMList list, std::optional<QStringList> rebuilt = std::nullopt);

    // Shows a sent remote-access setting on one module before its next state confirms it:
    // a new list with that module's status word changed.
    void setRemoteAccessFlag(const QString& mid, bool enabled);

    // Rebuilds on every batch of store changes that touches module data: only the named
    // modules when every change names its module, else the whole list.
    void subscribe(StoreChanges* changes);
    static bool concernsModules(const QList<StoreChange>& batch);
    // The modules a batch names, or none when a change concerns a whole store.
    static std::optional<QStringList> modulesNamed(const QList<StoreChange>& batch);

Q_SIGNALS:
    // A new list is shown; listChanged says what changed in it and comes first.
    void modulesChanged();
    void listChanged(const halvo::ModuleListDelta& delta);
    void loadedChanged(bool loaded);

private:
    static constexpr qint64 kFrameMs = 16;

    QCoro::Task<> refreshQuietly(std::optional<QStringList> mids);
    void rebuildPending();

    std::shared_ptr<IModuleListSource> m_source;
    ModuleVMList m_list;
    quint64 m_issued = 0;
    quint64 m_published = 0;
    // The number of the whole build the list shown stems from, and per module the number
    // of the last rebuild of that module alone that was published.
    quint64 m_wholeSequence = 0;
    QHash<QString, quint64> m_moduleSequence;
    bool m_loaded = false;
    QPointer<StoreChanges> m_changes;
    // Modules named by store changes since the last rebuild; a whole rebuild when a change
    // named none.
    QSet<QString> m_pendingMids;
    bool m_pendingWhole = false;
    bool m_continuing = false;  // the next share of the pending modules is queued
    QTimer m_rebuildTimer;
    QElapsedTimer m_sinceRebuild;
};

}  // namespace halvo
