/*
 * Small inline helpers build the records and return them by value, sharing no state. A test makes
 * outputs, inputs, sensors or groups, wraps them with shareList and assigns them to a module from
 * gen1() or gen0(). What a helper does not set keeps the record's own default.
 */
#pragma once
// Modules for the module screens' tests, built field by field: outputs, inputs, groups,
// scenes and sensors of a current-generation module, or a legacy module with its link.
#include "core/module/ModuleVM.h"

#include <QList>

namespace halvo::test::modulefx {

inline ModuleDOut out(int64_t id, std::optional<QString> name = {}, int state = 0, std::optional<int64_t> hd = {}) {
    ModuleDOut o;
    o.id = id;
    o.name = std::move(name);
    o.state = state;
    o.hd = hd;
    return o;
}

inline ModuleDIn in(int64_t id, std::optional<QString> name = {}, std::optional<int64_t> o = {}, int state = 0) {
    ModuleDIn i;
    i.id = id;
    i.name = std::move(name);
    i.o = o;
    i.state = state;
    return i;
}

inline GroupItemM item(int64_t t, int64_t id, std::optional<int64_t> id2 = {}) {
    GroupItemM g;
    g.t = t;
    g.id = id;
    g.id2 = id2;
    return g;
}

inline GroupM group(int64_t id, QString name, QList<GroupItemM> items) {
    GroupM g;
    g.id = id;
    g.name = std::move(name);
    g.items = std::move(items);
    return g;
}

inline SensorVM1 sensor(int64_t id, int values) {
    SensorVM1 s;
    s.id = id;
    s.name = QStringLiteral("S%1").arg(id);
    // Readings rise by one from 20.0, all of type 2: sensor(5, 2) holds 20.0 at index 0 and 21.0
    // at index 1. A count of zero leaves the list empty.
    for (int k = 0; k < values; ++k) {
        SensorValue v;
        v.v = 20.0 + k;
        v.t = SensorType_t::fromInt(2);
        s.values << v;
    }
    return s;
}

inline SceneM scene(int64_t id) {
    SceneM s;
    s.id = id;
    return s;
}

inline ModuleVM gen1(QString mid = QStringLiteral("m1")) {
    ModuleVM vm;
    vm.mid = std::move(mid);
    vm.name = QStringLiteral("Kitchen");
    vm.type = ModuleType::KORA;
    vm.protocolGeneration = 1;
    // These four lists are set but empty. The inputs are not among them, so a test that needs
    // inputs assigns dins itself.
    vm.douts = shareList<ModuleDOut>({});
    vm.sensors_v1 = shareList<SensorVM1>({});
    vm.scenes = shareList<SceneM>({});
    vm.groups = shareList<GroupM>({});
    return vm;
}

inline ModuleVM gen0(ModuleType type, WSReconnectStatus link, QString mid = QStringLiteral("m0")) {
    ModuleVM vm;
    vm.mid = std::move(mid);
    vm.name = QStringLiteral("Legacy");
    vm.type = type;
    vm.protocolGeneration = 0;
    vm.localStatus = link;
    return vm;
}

}  // namespace halvo::test::modulefx
