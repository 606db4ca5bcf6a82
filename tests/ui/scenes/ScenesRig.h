#pragma once
// The scene, group and sensor screens in the schedule screens' window (navigator, routes,
// command layer on a real store, scripted request road, fake module list), with the store
// in the screens' context and helpers for the picker dialogs.
#include "../schedule/ScheduleRig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace halvo::test {

inline const char* const kScenesOk = kSchedOk;

// Module M1 of the current generation: outputs 0 "Pump", 1, 2 and a hidden 3, inputs 0
// "Door" and 1, and sensor 7 "Tank" with two values; scenes and groups as JSON lists.
inline ModuleVM scenesModule(const char* scenes = "[]", const char* groups = "[]") {
    ModuleVM m = commandModule(1);
    QList<ModuleDOut> outs;
    for (int i = 0; i < 4; ++i) {
        ModuleDOut o;
        o.id = i;
        if (i == 0) o.name = QStringLiteral("Pump");
        if (i == 3) o.hd = 1;
        outs << o;
    }
    m.douts = shareList(outs);
    QList<ModuleDIn> ins;
    for (int i = 0; i < 2; ++i) {
        ModuleDIn in;
        in.id = i;
        if (i == 0) in.name = QStringLiteral("Door");
        ins << in;
    }
    m.dins = shareList(ins);
    SensorVM1 tank;
    tank.id = 7;
    tank.name = QStringLiteral("Tank");
    tank.values << SensorValue::fromMap(js(R"({"v":1.5,"t":4})")) << SensorValue::fromMap(js(R"({"v":40.0,"t":5})"));
    m.sensors_v1 = shareList(QList<SensorVM1>{tank});
    QList<SceneM> sl;
    for (const Json& item : js(scenes)) sl << SceneM::fromMap(item);
    m.scenes = shareList(sl);
    QList<GroupM> gl;
    for (const Json& item : js(groups)) gl << GroupM::fromMap(item);
    m.groups = shareList(gl);
    return m;
}

struct ScenesRig : ScheduleRig {
    explicit ScenesRig(QSize size = {900, 700}) : ScheduleRig(size) {
        ctx.data = bench.f.data.get();
        ctx.storeChanges = &bench.f.db->changes();
    }
    // Picks the row of an open picker dialog.
    void pick(int row) const {
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = overlay(QStringLiteral("dPicker"))));
        auto* r = dlg->findChild<QWidget*>(QStringLiteral("pickerRow_%1").arg(row));
        QVERIFY2(r, qPrintable(QStringLiteral("pickerRow_%1").arg(row)));
        QTest::mouseClick(r, Qt::LeftButton);
        QTRY_VERIFY(!overlay(QStringLiteral("dPicker")));
    }
    // The labels of the open picker's rows.
    QStringList pickerRows() const {
        QStringList out;
        QWidget* dlg = overlay(QStringLiteral("dPicker"));
        if (!dlg) return out;
        for (int i = 0;; ++i) {
            auto* r = dlg->findChild<QWidget*>(QStringLiteral("pickerRow_%1").arg(i));
            if (!r) break;
            QStringList texts;
            for (QLabel* l : r->findChildren<QLabel*>())
                if (!l->text().isEmpty()) texts << l->text();
            out << texts.join(u'|');
        }
        return out;
    }
    QString lastSent() const {
        const auto& calls = bench.f.requests.calls;
        return calls.empty() ? QString() : dumpJsonQ(calls.back().request);
    }
    QString stored(const QString& key) const {
        const auto doc = bench.f.datasDoc(key);
        return doc ? dumpJsonQ(doc->at("items")) : QStringLiteral("none");
    }
};

}  // namespace halvo::test
