#pragma once
// A module list built ahead, on another thread, from the store as it was opened, with no
// hub (no module hidden, every local link down), and the source that answers the first
// build of the list with it in place of reading every record again.
#include "net/vm/HomeModuleListService.h"

#include <QFuture>
#include <QMetaObject>
#include <memory>
#include <optional>

namespace halvo {

class IDb;

class PrebuiltModuleList final {
public:
    // Made on the UI thread once the database is handed over: from then on every write of
    // module data makes it stale.
    PrebuiltModuleList(QFuture<ModuleVMList> building, IDb& db);
    ~PrebuiltModuleList();
    PrebuiltModuleList(const PrebuiltModuleList&) = delete;
    PrebuiltModuleList& operator=(const PrebuiltModuleList&) = delete;

    // The whole list from db with no hub; db may be a snapshot read on any thread.
    static ModuleVMList build(const std::shared_ptr<IDb>& db);

    // The list as a build with this hub would give it now: hidden modules left out. None
    // when a module record was written since, when a local link of a listed module is up
    // (its status is part of the view model), or when the build failed.
    QCoro::Task<std::optional<ModuleVMList>> take(std::shared_ptr<const IHubLinkView> hub);

private:
    QFuture<ModuleVMList> m_building;
    std::shared_ptr<bool> m_stale;
    QMetaObject::Connection m_watch;
};

// The builder, whose first whole list is the one built ahead while that is still current.
class PrebuiltFirstSource final : public IModuleListSource {
public:
    PrebuiltFirstSource(std::shared_ptr<HomeModuleListService> builder, std::shared_ptr<const IHubLinkView> hub,
                        std::shared_ptr<PrebuiltModuleList> first);
    QCoro::Task<ModuleVMList> calcModuleVms() override;
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override;

private:
    std::shared_ptr<HomeModuleListService> m_builder;
    std::shared_ptr<const IHubLinkView> m_hub;
    std::shared_ptr<PrebuiltModuleList> m_first;
};

}  // namespace halvo
