#pragma once
// Small modules and a list source for the home screen tests.
#include "app/modes/DemoModeService.h"
#include "net/hub/IHubLinkView.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/ModuleListModel.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "store/StateDao.h"
#include "support/FakeHubLinkView.h"
#include "support/FakeModuleListSource.h"
#include "support/RunSync.h"
#include "ui/kit/HomeLinks.h"

#include <QHash>
#include <memory>

namespace halvo::test {

inline ModuleDOut output(int64_t id, int state, std::optional<QString> name = {}, std::optional<int64_t> ul = {}) {
    ModuleDOut o;
    o.id = id;
    o.state = state;
    o.name = std::move(name);
    o.ul = ul;
    return o;
}

inline ModuleVM module(const QString& mid, const QString& name, QList<ModuleDOut> outs = {},
                       std::optional<int64_t> status = {}) {
    ModuleVM vm;
    vm.mid = mid;
    vm.name = name;
    vm.type = ModuleType::KORA;
    vm.protocolGeneration = 1;
    vm.douts = shareList(std::move(outs));
    vm.statusFlags = StatusFlags(status);
    vm.v = QStringLiteral("4.70+160");
    return vm;
}

// Holds the modules by id; builds the whole list in insertion order, or one module alone.
using MapSource = FakeModuleListSource;

// The demo modules as demo mode stores them in db, read through the real list service.
inline std::shared_ptr<HomeModuleListService> demoModuleList(const std::shared_ptr<DocumentDb>& db) {
    const Micros now = Clock::defaultClock().now();
    for (const QString& mid : {DemoModeService::kDemoMid1, DemoModeService::kDemoMid2}) {
        for (const DemoModeService::SeedDoc& d : DemoModeService::demoDatas(mid, now))
            db->setData(db::datasStore(), d.map, d.key);
        db->setData(db::statesStore(), DemoModeService::demoState(mid, now), mid);
    }
    return std::make_shared<HomeModuleListService>(std::make_shared<ConfigDao>(db), std::make_shared<StateDao>(db),
                                                   std::make_shared<DataDao>(db), std::make_shared<FakeHubLinkView>());
}

// Location preferences of the user "u1", kept in memory (or in the given box).
inline std::shared_ptr<HomeLocationsPrefsDao> memoryLocationsDao(
    std::shared_ptr<IKeyValueBox> box = std::make_shared<MemoryBox>()) {
    return std::make_shared<HomeLocationsPrefsDao>(std::move(box),
                                                   [] { return std::optional<QString>(QStringLiteral("u1")); });
}

// A write of the home screen's stored state (app state or location preferences) as the
// store's typed changes tell of it; the screens of these tests read the state through
// functions and hear of a change only through this.
inline StoreChange homeStateWrite() { return {QStringLiteral("default"), QStringLiteral("home_state"), QString()}; }
inline bool isHomeStateWrite(const QList<StoreChange>& batch) { return batch.contains(homeStateWrite()); }

}  // namespace halvo::test
