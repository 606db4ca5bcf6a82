#pragma once
// The module list source of the tests: holds view models by module id and builds the whole
// list in the order they were put, or one module alone; counts both and can fail.
#include "core/util/AppError.h"
#include "net/vm/HomeModuleListService.h"

#include <QFuture>
#include <QHash>
#include <QStringList>
#include <optional>
#include <qcoro/qcorofuture.h>

namespace halvo::test {

class FakeModuleListSource final : public IModuleListSource {
public:
    QStringList order;
    QHash<QString, ModuleVM> byMid;
    int fullBuilds = 0;
    int singleBuilds = 0;
    bool fail = false;
    // When set, whole builds wait for it (a store still being read).
    std::optional<QFuture<void>> gate;

    void put(const ModuleVM& vm) {
        if (!byMid.contains(vm.mid)) order << vm.mid;
        byMid.insert(vm.mid, vm);
    }
    void remove(const QString& mid) {
        order.removeAll(mid);
        byMid.remove(mid);
    }
    QCoro::Task<ModuleVMList> calcModuleVms() override {
        ++fullBuilds;
        if (gate) {
            QFuture<void> waiting = *gate;
            co_await waiting;
        }
        if (fail) throw AppError(QStringLiteral("store gone"));
        std::vector<ModuleVM> list;
        for (const QString& mid : std::as_const(order)) list.push_back(byMid.value(mid));
        co_return std::make_shared<const std::vector<ModuleVM>>(std::move(list));
    }
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override {
        ++singleBuilds;
        if (fail) throw AppError(QStringLiteral("store gone"));
        if (!byMid.contains(mid)) co_return std::nullopt;
        co_return byMid.value(mid);
    }
};

// A module view model with an id, a name and a protocol generation.
inline ModuleVM fakeModule(const QString& mid, const QString& name = {}, int generation = 1) {
    ModuleVM vm;
    vm.mid = mid;
    if (!name.isEmpty()) vm.name = name;
    vm.protocolGeneration = generation;
    return vm;
}

}  // namespace halvo::test
