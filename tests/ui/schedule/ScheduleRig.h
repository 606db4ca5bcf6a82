#pragma once
// The schedule screens in a window with the app's navigator and routes, over the command
// layer on a real store and a scripted request road; modules come from a fake list.
#include "../ModuleScreenRig.h"


namespace halvo::test {

inline const char* const kSchedOk = R"({"success":true,"__halvoTransport":"local"})";

// A module of that generation with the schedules of a JSON list; its clock reading is in
// order unless the test changes it.
inline ModuleVM scheduleModule(int generation, const char* schedules, Micros now, bool local = true) {
    ModuleVM m = commandModule(generation, local);
    QList<ScheduleM> list;
    for (const Json& item : js(schedules)) list << ScheduleM::fromMap(item);
    m.scheds = shareList(list);
    QList<ModuleDOut> outs;
    for (int i = 0; i < 3; ++i) {
        ModuleDOut o;
        o.id = i;
        if (i == 0) o.name = QStringLiteral("Pump");
        outs << o;
    }
    m.douts = shareList(outs);
    m.tz_off = 12600;  // the tests' zone, Asia/Tehran
    m.uat = now - std::chrono::seconds(10);
    m.time = std::chrono::duration_cast<std::chrono::seconds>(m.uat->time_since_epoch()).count();
    return m;
}

struct ScheduleRig : ModuleScreenRig {
    explicit ScheduleRig(QSize size = {900, 700}) : ModuleScreenRig(size, kSchedOk) {}
    QString storedScheds() const {
        const auto doc = bench.f.datasDoc(QStringLiteral("M1-scheds"));
        return doc ? dumpJsonQ(doc->at("items")) : QStringLiteral("none");
    }
};

}  // namespace halvo::test
