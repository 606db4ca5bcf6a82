#pragma once
// What the scene and group screens decide without widgets: the next free id, the outputs a
// scene may still take, the members a group may still take, and moving a member.
#include "core/module/ModuleVM.h"

#include <QList>
#include <QString>
#include <optional>

namespace halvo::scenes {

// The highest id a new scene or group may get.
inline constexpr int64_t kMaxId = 100;

// The lowest id of 1..100 that no item has; none when all are taken (a new item would
// overwrite the one that holds 100).
std::optional<int64_t> firstFreeId(const QList<int64_t>& taken);
std::optional<int64_t> firstFreeSceneId(const ModuleVM& module);
std::optional<int64_t> firstFreeGroupId(const ModuleVM& module);

// The name of an output, or "Output " and its id + 1.
QString outputLabel(const ModuleDOut& output);
// The name of an input, or "Input " and its id + 1.
QString inputLabel(const ModuleDIn& input);

// The visible outputs, in the module's order, that the scene does not list yet.
QList<ModuleDOut> sceneOutputCandidates(const ModuleVM& module, const SceneM& scene);
// Adds the output with that state and keeps the entries ordered by output id.
void addSceneOutput(SceneM& scene, int64_t outputId, int64_t state);
// Removes the first entry of that output.
void removeSceneOutput(SceneM& scene, int64_t outputId);

// A member the group can take, with the texts of its row.
struct GroupOffer {
    GroupItemM item;
    QString label;
    QString trailing;  // the sensor's name at the row's end (sensor values only)
};
enum class GroupKind { output, input, sensor };
// The kinds the "Select item" dialog offers for the module, in order.
QList<GroupKind> groupKinds(const ModuleVM& module);
// The members of that kind the group does not hold yet.
QList<GroupOffer> groupOffers(const ModuleVM& module, const GroupM& group, GroupKind kind);
// Takes the member out at from and puts it in at to; false when either is out of range.
bool moveGroupItem(GroupM& group, int from, int to);

// Scenes and groups compared by what would be sent.
bool sameScene(const SceneM& a, const SceneM& b);
bool sameGroup(const GroupM& a, const GroupM& b);

}  // namespace halvo::scenes
