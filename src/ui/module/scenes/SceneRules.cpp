/*
 * These are plain functions over a module, scene or group, and they keep no state between calls.
 * The ones that offer choices walk the module's lists in order and leave out what the record
 * already holds; the ones that edit change the passed record in place. Adding does not look for
 * duplicates, so a caller takes its choice from the candidates first.
 */
#include "ui/module/scenes/SceneRules.h"

#include "core/util/TextForm.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>

namespace halvo::scenes {

// Counts upwards and stops at the first gap: 1, 2 and 4 taken gives 3, and an empty list gives 1.
// Order and duplicates do not matter, and ids outside the range block nothing.
std::optional<int64_t> firstFreeId(const QList<int64_t>& taken) {
    for (int64_t n = 1; n <= kMaxId; ++n)
        if (!taken.contains(n)) return n;
    return std::nullopt;
}

// A scene without an id blocks no number.
std::optional<int64_t> firstFreeSceneId(const ModuleVM& module) {
    QList<int64_t> ids;
    for (const SceneM& s : module.sceneList())
        if (s.id) ids << *s.id;
    return firstFreeId(ids);
}

// Groups are counted apart from scenes, so scene 1 and group 1 can both exist.
std::optional<int64_t> firstFreeGroupId(const ModuleVM& module) {
    QList<int64_t> ids;
    for (const GroupM& g : module.groupList())
        if (g.id) ids << *g.id;
    return firstFreeId(ids);
}

// Only a missing name falls back to the number; a name that is set but empty is returned as it is.
// Output id 0 reads "Output 1". The translation context is named by hand, as a free function has
// no tr() of its own.
QString outputLabel(const ModuleDOut& output) {
    if (output.name) return *output.name;
    return QCoreApplication::translate("SceneEditV", "Output %1").arg(text::plusOne(output.id));
}

QString inputLabel(const ModuleDIn& input) {
    if (input.name) return *input.name;
    return QCoreApplication::translate("GroupEditV", "Input %1").arg(text::plusOne(input.id));
}

// An output counts as listed whatever its state. With outputs 0, 1 and 2 visible and 1 in the
// scene, the result is 0 and 2. An entry without an id matches no output.
QList<ModuleDOut> sceneOutputCandidates(const ModuleVM& module, const SceneM& scene) {
    QList<ModuleDOut> out;
    for (const ModuleDOut& d : module.visible_douts()) {
        const bool listed = std::any_of(scene.outputs.begin(), scene.outputs.end(),
                                        [&](const SceneOutputM& o) { return o.id == d.id; });
        if (!listed) out << d;
    }
    return out;
}

// Appends first and sorts afterwards: 3 added to 1 and 5 gives 1, 3, 5. The stable sort keeps
// entries with equal ids in their present order.
void addSceneOutput(SceneM& scene, int64_t outputId, int64_t state) {
    SceneOutputM entry;
    entry.id = outputId;
    entry.v = state;
    scene.outputs.append(entry);
    // Entries without an id stand first, as the lowest.
    std::stable_sort(scene.outputs.begin(), scene.outputs.end(), [](const SceneOutputM& a, const SceneOutputM& b) {
        return a.id.value_or(INT64_MIN) < b.id.value_or(INT64_MIN);
    });
}

// An output the scene does not list changes nothing. The return right after the removal ends the
// loop before the shifted indexes matter.
void removeSceneOutput(SceneM& scene, int64_t outputId) {
    for (qsizetype i = 0; i < scene.outputs.size(); ++i) {
        if (scene.outputs[i].id == outputId) {
            scene.outputs.removeAt(i);
            return;
        }
    }
}

// A kind is offered when the module has at least one such item, even if the group already holds
// them all, so groupOffers() can still come back empty.
QList<GroupKind> groupKinds(const ModuleVM& module) {
    QList<GroupKind> kinds;
    if (!module.visible_douts().isEmpty()) kinds << GroupKind::output;
    if (!module.inputs().isEmpty()) kinds << GroupKind::input;
    if (!module.sensors_value_vms().isEmpty()) kinds << GroupKind::sensor;
    return kinds;
}

namespace {

// Type and id must both match, since output 2 and input 2 are different members.
bool holds(const GroupM& group, int64_t type, int64_t id) {
    return std::any_of(group.items.begin(), group.items.end(),
                       [&](const GroupItemM& i) { return i.t == type && i.id == id; });
}

// A sensor value is held by any member naming the same sensor and value index, whatever
// its kind.
bool holdsValue(const GroupM& group, int64_t sensorId, int64_t index) {
    return std::any_of(group.items.begin(), group.items.end(), [&](const GroupItemM& i) {
        // Values 0 and 1 of one sensor are separate members, and a member without a value index
        // matches neither.
        return (i.t == GroupItemM::SensorValue || i.t == GroupItemM::Sensor) && i.id == sensorId && i.id2 == index;
    });
}

// id2 stays empty for outputs and inputs, which their id alone identifies; a sensor value puts its
// index there.
GroupItemM member(int64_t type, int64_t id, std::optional<int64_t> id2 = std::nullopt) {
    GroupItemM item;
    item.t = type;
    item.id = id;
    item.id2 = id2;
    return item;
}

}  // namespace

QList<GroupOffer> groupOffers(const ModuleVM& module, const GroupM& group, GroupKind kind) {
    QList<GroupOffer> offers;
    switch (kind) {
    case GroupKind::output:
        for (const ModuleDOut& d : module.visible_douts())
            if (!holds(group, GroupItemM::Output, d.id)) offers << GroupOffer{member(GroupItemM::Output, d.id), outputLabel(d), {}};
        break;
    case GroupKind::input:
        for (const ModuleDIn& in : module.inputs())
            if (!holds(group, GroupItemM::Input, in.id)) offers << GroupOffer{member(GroupItemM::Input, in.id), inputLabel(in), {}};
        break;
    case GroupKind::sensor:
        for (const SensorValueVM& v : module.sensors_value_vms()) {
            if (holdsValue(group, v.sensorId, v.valueIndex)) continue;
            // For sensors the value's type is the row's main text and the sensor's name goes to
            // the end; a value without a type leaves the main text empty.
            const QString type = v.type ? v.type->toStringFa() : QString();
            const QString sensor =
                v.name ? *v.name : QCoreApplication::translate("GroupEditV", "Sensor %1").arg(text::plusOne(v.sensorId));
            offers << GroupOffer{member(GroupItemM::SensorValue, v.sensorId, v.valueIndex), type, sensor};
        }
        break;
    }
    return offers;
}

// The target is the index after the item has been taken out: moving 0 to 2 in A, B, C, D gives B,
// C, A, D. Equal indexes return false too, so true means the order was changed.
bool moveGroupItem(GroupM& group, int from, int to) {
    const int n = int(group.items.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return false;
    const GroupItemM item = group.items.takeAt(from);
    group.items.insert(to, item);
    return true;
}

// A field counts as a difference only if toMap() writes it, which matters to the editor's unsaved
// check when a field is added.
bool sameScene(const SceneM& a, const SceneM& b) { return dumpJson(a.toMap()) == dumpJson(b.toMap()); }
bool sameGroup(const GroupM& a, const GroupM& b) { return dumpJson(a.toMap()) == dumpJson(b.toMap()); }

}  // namespace halvo::scenes
