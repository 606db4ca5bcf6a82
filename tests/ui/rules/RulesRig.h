#pragma once
// The rule screens in a window with the app's navigator and routes, over the command layer
// on a real store and a scripted request road; modules come from a fake list.
#include "../ModuleScreenRig.h"
#include "core/rules/RuleEditing.h"

#include <QPushButton>

namespace halvo::test {

inline const char* const kRuleOk = R"({"success":true,"__halvoTransport":"local"})";

inline QList<IFTTM> rulesOf(const char* rules) {
    QList<IFTTM> list;
    for (const Json& item : js(rules)) list << IFTTM::fromMap(item);
    return list;
}

// A module with four inputs (ids 10..13), two outputs (ids 0, 5), one sensor with two
// values, and the rules of a JSON list. flags: configuration capability bits.
inline ModuleVM ruleModule(int generation, const char* rules, int64_t flags = 0, bool local = true) {
    ModuleVM m = commandModule(generation, local);
    m.ifts = shareList(rulesOf(rules));
    QList<ModuleDIn> ins;
    for (int64_t id : {10, 11, 12, 13}) {
        ModuleDIn d;
        d.id = id;
        if (id == 10) d.name = QStringLiteral("Door");
        ins << d;
    }
    m.dins = shareList(ins);
    QList<ModuleDOut> outs;
    for (int64_t id : {0, 5}) {
        ModuleDOut o;
        o.id = id;
        if (id == 5) o.name = QStringLiteral("Lamp");
        outs << o;
    }
    m.douts = shareList(outs);
    SensorVM1 s;
    s.id = 7;
    SensorValue t;
    t.t = SensorType_t::fromInt(1);
    t.v = 21.5;
    SensorValue h;
    h.t = SensorType_t::fromInt(2);
    s.values = {t, h};
    m.sensors_v1 = shareList(QList<SensorVM1>{s});
    m.configFlags = ConfigFlags(flags);
    m.v = QStringLiteral("4.41+124");
    return m;
}

struct RulesRig : ModuleScreenRig {
    explicit RulesRig(QSize size = {900, 760}) : ModuleScreenRig(size, kRuleOk) {}
    // Answers the open yes/no question.
    bool answer(bool yes) const {
        QWidget* dlg = overlay(QStringLiteral("dConfirmation"));
        if (!dlg) return false;
        dlg->findChild<QPushButton*>(yes ? QStringLiteral("confirmButton") : QStringLiteral("cancelButton"))->click();
        return true;
    }
    QString lastParams() const {
        return bench.f.requests.calls.empty() ? QString()
                                              : dumpJsonQ(bench.f.requests.calls.back().request.at("params"));
    }
};

}  // namespace halvo::test
