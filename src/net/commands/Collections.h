#pragma once
// Saving, deleting and running the items of a module's collections: schedules, rules,
// automatic controls, scenes, groups and sensors. Each command sends one request, patches
// the stored collection only after a reply that passes the reply test, and hands back its
// outcome; it shows nothing and closes nothing.
#include "core/module/GroupM.h"
#include "core/module/SceneM.h"
#include "core/module/SensorCM1.h"
#include "core/rules/AutomaticControlM.h"
#include "core/rules/IFTTM.h"
#include "core/schedule/ScheduleM.h"
#include "net/commands/CommandRoad.h"

namespace halvo::commands {

class Collections final : public CommandRoad {
    Q_OBJECT
public:
    using CommandRoad::CommandRoad;

    // Legacy modules get the schedule in their older form, and the stored copy is what was
    // sent, read back in that form.
    QCoro::Task<Outcome> saveSchedule(ModuleVM module, ScheduleM schedule);
    QCoro::Task<Outcome> deleteSchedule(ModuleVM module, int64_t id);
    QCoro::Task<Outcome> runSchedule(ModuleVM module, int64_t id);
    // A silent "status.get" for the schedule screens' clock: local when the socket is up,
    // else through the cloud unless localOnly. A passing reply is stored as the module's
    // state (the module is redrawn); nothing is ever shown.
    QCoro::Task<Outcome> readScheduleClock(ModuleVM module, bool localOnly = false);
    // "time.set" with this computer's unix seconds, over the local link only, then a local
    // state read whose result is not judged. Success only on a passing "time.set" reply.
    QCoro::Task<Outcome> setScheduleClock(ModuleVM module, int64_t unixSeconds);

    // Legacy modules take their whole rule list: the kept list with the change applied.
    QCoro::Task<Outcome> saveRule(ModuleVM module, IFTTM rule);
    QCoro::Task<Outcome> deleteRule(ModuleVM module, int64_t id);
    // Legacy modules cannot run a rule: a failure saying so, nothing sent.
    QCoro::Task<Outcome> runRule(ModuleVM module, int64_t id);

    // A module without a stored "acs" collection gets one holding the saved control.
    QCoro::Task<Outcome> saveAutomaticControl(ModuleVM module, AutomaticControlM control);
    QCoro::Task<Outcome> deleteAutomaticControl(ModuleVM module, int64_t id);

    QCoro::Task<Outcome> saveScene(ModuleVM module, SceneM scene);
    QCoro::Task<Outcome> deleteScene(ModuleVM module, int64_t id);
    QCoro::Task<Outcome> runScene(ModuleVM module, int64_t id);

    QCoro::Task<Outcome> saveGroup(ModuleVM module, GroupM group);
    QCoro::Task<Outcome> deleteGroup(ModuleVM module, int64_t id);

    // A module without a stored sensor list gets one holding the saved sensor.
    QCoro::Task<Outcome> saveSensor(ModuleVM module, SensorCM1 sensor);
    QCoro::Task<Outcome> deleteSensor(ModuleVM module, int64_t id);
    // A virtual sensor's value takes these settings at once ("sensors.test_set"); nothing
    // is stored.
    QCoro::Task<Outcome> testSetSensor(ModuleVM module, Json params);
    // Reads the module's sensor list ("sensors.config_get_all") and stores it as the
    // module's when it names this module (or no module) and reads as a sensor list.
    QCoro::Task<Outcome> readSensors(ModuleVM module);

    // The text of a legacy rule run.
    static QString notImplementedText();
};

}  // namespace halvo::commands
