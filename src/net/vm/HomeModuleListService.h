#pragma once
// Turns what the local store holds into the list of module view models every screen shows.
// Each call reads the stores afresh (legacy modules from "configs", current ones from the
// configuration documents and collections of "datas", both with their state from "states")
// and the hub's device list and local sockets; nothing is kept between calls.
#include "core/module/ModuleVM.h"
#include "net/hub/IHubLinkView.h"
#include "net/vm/ModuleVMList.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/StateDao.h"

#include <QMetaObject>
#include <QStringList>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace halvo {

// Whatever computes module lists (the builder, or a fake in tests).
class IModuleListSource {
public:
    virtual ~IModuleListSource() = default;
    virtual QCoro::Task<ModuleVMList> calcModuleVms() = 0;
    // One module's view model built alone, for a change that names only that module; none
    // when the module has none now, or when the source cannot build one module alone (the
    // caller then builds the whole list).
    virtual QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid);
};

class HomeModuleListService final : public IModuleListSource {
public:
    HomeModuleListService(std::shared_ptr<ConfigDao> configs, std::shared_ptr<StateDao> states,
                          std::shared_ptr<DataDao> datas, std::shared_ptr<const IHubLinkView> hub);

    // Legacy and current modules together: legacy ones in store order, then each current
    // one in place of a legacy one with the same module id, or appended. A module hidden in
    // the device list, or without a stored state, gets none; a module whose records do not
    // read is logged and left out. A failing store read fails the call. A database that
    // gives snapshots is read on a pool thread, so the UI thread only takes the snapshot.
    QCoro::Task<ModuleVMList> calcModuleVms() override;
    // Current-generation modules only.
    QCoro::Task<ModuleVMList> calcModuleVmsV1();
    // The module's view model as calcModuleVms would give it: the current generation when it
    // has a current configuration and a state, else the legacy one; none when hidden,
    // without state or unreadable.
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override;

    // The same lists, computed at once (the store is synchronous).
    std::vector<ModuleVM> build() const;
    std::vector<ModuleVM> buildV1() const;
    std::optional<ModuleVM> buildModule(const QString& mid) const;

    // Device-list entries that are shown but have no view model yet (ids compared exactly);
    // empty while the module list has not loaded.
    static QList<WsListEntry> approvedDevicesAwaitingData(const QList<WsListEntry>& entries, const QStringList& mids,
                                                          bool enabled);

    HomeModuleListService(const HomeModuleListService&) = delete;
    HomeModuleListService& operator=(const HomeModuleListService&) = delete;
    ~HomeModuleListService() override;

    // How many modules' stored records buildModule has read from the store (not from what it
    // kept of an earlier build): a count for tests.
    int moduleReads() const { return m_moduleReads; }

private:
    struct ModuleRecords;
    struct RecordCache;
    // A module's stored records other than its state, read from the store or kept from an
    // earlier build while no write touched them.
    std::shared_ptr<const ModuleRecords> recordsOf(const QString& mid) const;

    std::shared_ptr<ConfigDao> m_configs;
    std::shared_ptr<StateDao> m_states;
    std::shared_ptr<DataDao> m_datas;
    std::shared_ptr<const IHubLinkView> m_hub;
    // Kept only over a database that reports every write, which empties a module's entry.
    std::shared_ptr<RecordCache> m_cache;
    QMetaObject::Connection m_cacheWatch;
    mutable int m_moduleReads = 0;
};

}  // namespace halvo
