#pragma once
// The schedule screens in a window with the app's navigator and routes, over the command
// layer on a real store and a scripted request road; modules come from a fake list.
#include "../../net/commands/CommandsFixture.h"
#include "net/commands/Commands.h"
#include "support/RunSync.h"
#include "support/UiHost.h"
#include "ui/shell/Routes.h"

#include <QAbstractButton>
#include <QTest>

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

struct ScheduleRig : NavHost {
    Bench bench;

    explicit ScheduleRig(QSize size = {900, 700}) : NavHost(size) {
        ctx.commands = &bench.handlers->commands();
        navigator->setFactory([this](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        bench.replyWith(QString::fromLatin1(kSchedOk));
        // The stack came after the window was shown: it shows now, as in the app.
        stack->show();
    }
    void put(const ModuleVM& vm) {
        source->put(vm);
        runSync(modules->refresh());
    }
    template <typename W = QWidget>
    W* named(const QString& name) const {
        return window->findChild<W*>(name);
    }
    void click(const QString& name) const {
        auto* b = named<QAbstractButton>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name + QStringLiteral(" disabled")));
        b->click();
    }
    QStringList methods() const { return bench.f.requests.methods(); }
    QString storedScheds() const {
        const auto doc = bench.f.datasDoc(QStringLiteral("M1-scheds"));
        return doc ? dumpJsonQ(doc->at("items")) : QStringLiteral("none");
    }
};

}  // namespace halvo::test
