// The virtual sensor and water-level pages: filling in a virtual sensor, reading and
// showing numbers, the exact run-time and save bodies, one request at a time, failures that
// keep the page and its edits, loading from the module when nothing is stored, and the
// reservoir fields with the inert lookup-table section.
#include "ScenesRig.h"
#include "net/rpc/ReplyError.h"
#include "support/TestRegistry.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/sensors/NivoSettingsV.h"
#include "ui/module/sensors/VirtualSensorRules.h"
#include "ui/module/sensors/VirtualSensorSettingsV.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

const char* const kVirtual =
    R"({"i":2,"n":"Bench","t":50,"p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"Temp","v":21.5,"t":2,"m":1,"lo":10.0,"hi":30.0,"d":0.5,"p":60.0,"j":0.0},{"v":5.0,"t":50,"m":7}]})";

void storeSensors(ScenesRig& rig, const QString& items) {
    rig.bench.f.data->set(js((QStringLiteral(R"({"mid":"M1","t":"sensors","_c":3,"items":)") + items + u'}').toUtf8().constData()),
                          QStringLiteral("M1-sensors"));
}

VirtualSensorSettingsV* openVirtual(ScenesRig& rig, int64_t id = 2) {
    rig.navigator->open(Screen::virtualSensorSettings, ScreenArgs::item(QStringLiteral("M1"), id));
    auto* page = qobject_cast<VirtualSensorSettingsV*>(rig.top());
    if (page && !QTest::qWaitFor([page] { return !page->isLoading(); })) return nullptr;
    return page;
}

QLineEdit* edit(ScenesRig& rig, const QString& field) {
    return rig.named<QLineEdit>(QStringLiteral("virtualSensorPage.") + field + QStringLiteral("Input"));
}

}  // namespace

class SensorEditorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What the run-time body of value 0 and the value list become once the sensor is
    // filled in.
    void normalisation_data() {
        QTest::addColumn<QString>("sensor");
        QTest::addColumn<int>("values");
        QTest::addColumn<QString>("firstBody");
        QTest::newRow("nothing set") << R"({"i":9})" << 1
                                     << R"({"i":9,"i2":0,"n":"Value","t":50,"v":0.0,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0,"s":1,"cl":6,"cr":6,"pe":0})";
        QTest::newRow("five values keep four")
            << R"({"i":3,"p":51,"s":9,"values":[{"v":1.0},{"v":2.0},{"v":3.0},{"v":4.0},{"v":5.0}]})" << 4
            << R"({"i":3,"i2":0,"n":"Value","t":50,"v":1.0,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0,"s":9,"cl":6,"cr":6,"pe":0})";
        QTest::newRow("kept fields and an unknown pattern")
            << R"({"i":4,"cl":2,"pe":1,"values":[{"n":"","v":-2.5,"t":4,"m":7,"hi":-1.0}]})" << 1
            << R"({"i":4,"i2":0,"n":"","t":4,"v":-2.5,"m":7,"lo":0.0,"hi":-1.0,"d":1.0,"p":60.0,"j":0.0,"s":1,"cl":2,"cr":6,"pe":1})";
    }
    void normalisation() {
        QFETCH(QString, sensor);
        QFETCH(int, values);
        QFETCH(QString, firstBody);
        SensorCM1 s = SensorCM1::fromMap(js(sensor.toUtf8().constData()));
        vsensor::normalizeConfig(s);
        QCOMPARE(s.p, std::optional<int64_t>(50));
        QCOMPARE(s.values->size(), values);
        QCOMPARE(dumpJsonQ(vsensor::testSetParams(s, 0, 0)), firstBody);
        if (values > 2) QCOMPARE((*s.values)[2].name, std::optional<QString>(QStringLiteral("Value 3")));
    }

    void numbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");  // formatted back; "" for none
        QTest::newRow("whole") << " 100 " << "100";
        QTest::newRow("whole real") << "100.0" << "100";
        QTest::newRow("fraction") << "0.45" << "0.45";
        QTest::newRow("negative") << "-2.5" << "-2.5";
        QTest::newRow("exponent") << "1e3" << "1000";
        QTest::newRow("cut exponent") << "1.5e" << "";
        QTest::newRow("lone minus") << "-" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("words") << "abc" << "";
        QTest::newRow("infinity") << "inf" << "";
    }
    void numbers() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(vsensor::formatNumber(vsensor::parseNumber(typed)), stored);
    }

    void labels() {
        QCOMPARE(vsensor::qualityLabel(0), QStringLiteral("NA"));
        QCOMPARE(vsensor::qualityLabel(1), QStringLiteral("0%"));
        QCOMPARE(vsensor::qualityLabel(6), QStringLiteral("100%"));
        QCOMPARE(QString::fromLatin1(vsensor::modeFor(7).label), QStringLiteral("Manual"));
        QCOMPARE(vsensor::lookupFieldText(QStringLiteral("12.3.4")), QStringLiteral("12.3"));
        QCOMPARE(vsensor::lookupFieldText(QStringLiteral("-1a")), QStringLiteral("-1"));
        QCOMPARE(vsensor::lookupFieldText(QStringLiteral("a1")), QString());
    }

    // The stored sensor: a field cleared before Apply goes out as its default; Save sends
    // the whole sensor once for two quick presses and stores it after the reply.
    void applyAndSave() {
        ScenesRig rig;
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)));
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page && page->sensor());
        QVERIFY(rig.methods().isEmpty());  // the stored list was enough
        QCOMPARE(rig.named<WDropDown>(QStringLiteral("virtualSensorPage.value.1.pattern"))->comboBox()->currentText(),
                 QStringLiteral("Manual"));

        QLineEdit* hi = edit(rig, QStringLiteral("value.0.hi"));
        QVERIFY(hi);
        hi->selectAll();
        QTest::keyClick(hi, Qt::Key_Delete);
        rig.click(QStringLiteral("virtualSensorPage.value.0.apply"));
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Runtime value applied.")});
        QCOMPARE(rig.lastSent(),
                 QStringLiteral(R"({"method":"sensors.test_set","params":{"i":2,"i2":0,"n":"Temp","t":2,"v":21.5,"m":1,"lo":10.0,"hi":100.0,"d":0.5,"p":60.0,"j":0.0,"s":1,"cl":6,"cr":6,"pe":0}})"));

        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = std::chrono::seconds(1);
        rig.click(QStringLiteral("virtualSensorPage.save"));
        page->saveDefinition();
        QCOMPARE(rig.methods().count(QStringLiteral("sensors.upsert")), 1);
        rig.clock.advance(std::chrono::seconds(1));
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(rig.ui.toasts.last(), QStringLiteral("Virtual sensor saved."));
        const QString sent = rig.lastSent();
        QVERIFY2(sent.startsWith(QStringLiteral(R"({"method":"sensors.upsert","params":{"i":2,"n":"Bench")")), qPrintable(sent));
        // The unknown pattern goes back as it was; the value without a name got its default.
        QVERIFY2(sent.contains(QStringLiteral(R"({"n":"Value 2","v":5.0,"t":50,"m":7,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0})")),
                 qPrintable(sent));
        QVERIFY(rig.stored(QStringLiteral("M1-sensors")).contains(QStringLiteral(R"("hi":100.0,"d":0.5)")));
    }

    // The open page follows the stored list (which follows the module): a value the user
    // has not touched shows the module's new one and is what Save sends; the user's own
    // edits stay. The field being typed in keeps its text.
    void followsTheStoredList() {
        ScenesRig rig;
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)));
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page && page->sensor());
        // The page laid out at its size (a first resize may redraw it once).
        QCoreApplication::processEvents();
        QLineEdit* hi = edit(rig, QStringLiteral("value.0.hi"));
        QVERIFY(hi);
        hi->setFocus();
        hi->selectAll();
        QTest::keyClicks(hi, QStringLiteral("55."));
        QLineEdit* shown = edit(rig, QStringLiteral("value.0.v"));
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)
                                                          .replace(QLatin1String(R"("v":21.5)"), QLatin1String(R"("v":40.0)"))
                                                          .replace(QLatin1String(R"("hi":30.0)"), QLatin1String(R"("hi":35.0)"))
                                                          .replace(QLatin1String(R"("lo":10.0)"), QLatin1String(R"("lo":12.0)"))));
        QTRY_COMPARE(edit(rig, QStringLiteral("value.0.v"))->text(), QStringLiteral("40"));
        QCOMPARE(edit(rig, QStringLiteral("value.0.v")), shown);  // in place, not rebuilt
        QCOMPARE(edit(rig, QStringLiteral("value.0.lo"))->text(), QStringLiteral("12"));
        QCOMPARE(hi->text(), QStringLiteral("55."));
        QVERIFY(hi->hasFocus());
        rig.click(QStringLiteral("virtualSensorPage.save"));
        QTRY_VERIFY(!page->isBusy());
        const QString sent = rig.lastSent();
        QVERIFY2(sent.contains(QStringLiteral(R"({"n":"Temp","v":40.0,"t":2,"m":1,"lo":12.0,"hi":55.0,)")), qPrintable(sent));
    }

    // Refresh asks the module even when the list is stored; a module that cannot be read
    // leaves the stored sensor on screen with the failure said.
    void refreshAsksTheModule() {
        ScenesRig rig;
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)));
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page && page->sensor());
        QVERIFY(rig.methods().isEmpty());
        const QString fresh = QString::fromLatin1(kVirtual).replace(QLatin1String(R"("v":21.5)"), QLatin1String(R"("v":40.0)"));
        rig.bench.replyWith(QStringLiteral(R"({"params":{"mid":"M1","t":"sensors","_c":5,"items":[%1]}})").arg(fresh));
        rig.click(QStringLiteral("virtualSensorPage.refresh"));
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("sensors.config_get_all")});
        QCOMPARE(edit(rig, QStringLiteral("value.0.v"))->text(), QStringLiteral("40"));

        rig.bench.replyWith(QString());
        rig.click(QStringLiteral("virtualSensorPage.refresh"));
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(rig.methods().count(QStringLiteral("sensors.config_get_all")), 2);
        QVERIFY(page->sensor());
        QCOMPARE(edit(rig, QStringLiteral("value.0.v"))->text(), QStringLiteral("40"));
        QCOMPARE(rig.ui.errors.size(), 1);
    }

    // A module that cannot be reached: the editor says so and its requests wait (Refresh,
    // Apply, Save, Delete off) until the link is back; the edits stay.
    void requestsWaitForTheLink() {
        StaticHomeLinks links;
        ScenesRig rig;
        rig.ctx.links = &links;
        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)));
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page && page->sensor());
        QCoreApplication::processEvents();
        auto* notice = rig.named<QLabel>(QStringLiteral("virtualSensorPage.moduleLink"));
        QVERIFY(notice && !notice->isVisibleTo(page));
        const QStringList requests{QStringLiteral("refresh"), QStringLiteral("save"), QStringLiteral("applyAll"),
                                   QStringLiteral("delete"), QStringLiteral("value.0.apply")};
        const auto enabled = [&] {
            QStringList on;
            for (const QString& r : requests)
                if (rig.named<QAbstractButton>(QStringLiteral("virtualSensorPage.") + r)->isEnabled()) on << r;
            return on;
        };
        QCOMPARE(enabled(), requests);
        QLineEdit* hi = edit(rig, QStringLiteral("value.0.hi"));
        hi->selectAll();
        QTest::keyClicks(hi, QStringLiteral("77"));

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::unavailable);
        QVERIFY(notice->isVisibleTo(page));
        QCOMPARE(enabled(), QStringList());
        QCOMPARE(edit(rig, QStringLiteral("value.0.hi"))->text(), QStringLiteral("77"));

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        QVERIFY(!notice->isVisibleTo(page));
        QCOMPARE(enabled(), requests);
    }

    // A failing save or apply keeps the page and the edits and stores nothing; Apply all
    // with one failing value still sends the next and claims no success.
    void failuresKeepThePage() {
        ScenesRig rig;
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)));
        const QString before = rig.stored(QStringLiteral("M1-sensors"));
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page);
        QLineEdit* name = edit(rig, QStringLiteral("name"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Renamed"));
        rig.bench.replyWith(QString());
        rig.click(QStringLiteral("virtualSensorPage.save"));
        QTRY_COMPARE(rig.ui.errors, QStringList{CommandRoad::errorSendingText()});
        QVERIFY(rig.ui.toasts.isEmpty());
        QCOMPARE(rig.stored(QStringLiteral("M1-sensors")), before);
        QCOMPARE(rig.topName(), QStringLiteral("virtualSensorPage"));
        QCOMPARE(page->sensor()->name, std::optional<QString>(QStringLiteral("Renamed")));

        int calls = 0;
        rig.bench.f.requests.respond = [&calls](const Json&, const SendOptions&) -> std::optional<Json> {
            return ++calls == 1 ? js(R"({"error":{"code":400,"message":"Invalid value index"}})") : js(kScenesOk);
        };
        rig.click(QStringLiteral("virtualSensorPage.applyAll"));
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(rig.methods().count(QStringLiteral("sensors.test_set")), 2);
        QCOMPARE(rig.ui.errors.size(), 2);
        QVERIFY(rig.ui.toasts.isEmpty());
    }

    // Values: at most four (the button then reads 4/4 and is off), never fewer than one;
    // removing the second of three keeps the others' names; Delete asks, then removes the
    // sensor from the store and closes the page.
    void valuesAndDelete() {
        ScenesRig rig;
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral("[%1]").arg(QString::fromLatin1(kVirtual)));
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page);
        rig.click(QStringLiteral("virtualSensorPage.addValue"));
        QTRY_VERIFY(rig.named(QStringLiteral("virtualSensorPage.value.2.title")));
        rig.click(QStringLiteral("virtualSensorPage.value.1.remove"));
        QTRY_VERIFY(!rig.named(QStringLiteral("virtualSensorPage.value.2.title")));
        QCOMPARE((*page->sensor()->values)[1].name, std::optional<QString>(QStringLiteral("Value 3")));
        rig.click(QStringLiteral("virtualSensorPage.addValue"));
        QTRY_VERIFY(rig.named(QStringLiteral("virtualSensorPage.value.2.title")));
        rig.click(QStringLiteral("virtualSensorPage.addValue"));
        QTRY_VERIFY(rig.named(QStringLiteral("virtualSensorPage.value.3.title")));
        auto* add = rig.named<QAbstractButton>(QStringLiteral("virtualSensorPage.addValue"));
        QCOMPARE(add->text(), QStringLiteral("4/4"));
        QVERIFY(!add->isEnabled());

        rig.ui.confirmAnswer = true;
        rig.click(QStringLiteral("virtualSensorPage.delete"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.ui.questions, QStringList{QStringLiteral("Delete this virtual sensor?")});
        QCOMPARE(rig.lastSent(), QStringLiteral(R"({"method":"sensors.del_by_id","params":{"i":2}})"));
        QCOMPARE(rig.stored(QStringLiteral("M1-sensors")), QStringLiteral("[]"));
    }

    // Nothing stored: the module's list is read and stored; a sensor that is not virtual, or
    // not there, shows its error with Retry.
    void loadsFromTheModule_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stored");
        QTest::newRow("virtual") << QStringLiteral(R"({"params":{"mid":"M1","t":"sensors","_c":4,"items":[%1]}})").arg(QString::fromLatin1(kVirtual))
                                 << QString() << true;
        QTest::newRow("not virtual") << R"({"params":{"mid":"M1","t":"sensors","items":[{"i":2,"p":51,"values":[]}]}})"
                                     << "Sensor 2 is not a virtual sensor." << true;
        QTest::newRow("another module's list") << R"({"params":{"mid":"M9","t":"sensors","items":[{"i":2,"p":50}]}})"
                                               << "Sensor 2 was not found." << false;
        QTest::newRow("no reply") << "" << "Sensor 2 was not found." << false;
    }
    void loadsFromTheModule() {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QFETCH(bool, stored);
        ScenesRig rig;
        rig.put(scenesModule());
        rig.bench.replyWith(reply);
        VirtualSensorSettingsV* page = openVirtual(rig);
        QVERIFY(page);
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("sensors.config_get_all")});
        QCOMPARE(page->errorText(), error);
        QCOMPARE(page->sensor().has_value(), error.isEmpty());
        QCOMPARE(rig.named(QStringLiteral("virtualSensorPage.retry")) != nullptr, !error.isEmpty());
        QCOMPARE(rig.stored(QStringLiteral("M1-sensors")) != QStringLiteral("none"), stored);
    }

    // The reservoir: "min" shown with two decimals; a number replaces it, other text keeps
    // it; shape 4 shows the lookup section, whose Edit and Cancel only switch its button;
    // Save sends the sensor with its stored table and closes; a failing save keeps the page.
    void reservoir() {
        ScenesRig rig;
        rig.put(scenesModule());
        storeSensors(rig, QStringLiteral(R"([{"i":5,"n":"Tank","t":4,"values":[{"v":1.0,"t":4}],"lut":{"x":[1.0],"y":[2.0]},"nivo":{"t":1,"max":1.8,"min":0.3,"vol":1000.0}}])"));
        rig.navigator->open(Screen::waterLevelSettings, ScreenArgs::item(QStringLiteral("M1"), 5));
        auto* page = qobject_cast<NivoSettingsV*>(rig.top());
        QVERIFY(page);
        QLineEdit* min = rig.named<QLineEdit>(QStringLiteral("nivoPage.minInput"));
        QVERIFY(min);
        QCOMPARE(min->text(), QStringLiteral("0.30"));
        QCOMPARE(rig.named<QLineEdit>(QStringLiteral("nivoPage.volInput"))->text(), QStringLiteral("1000"));
        min->selectAll();
        QTest::keyClicks(min, QStringLiteral("0.45"));
        QCOMPARE(page->sensor()->nivo->min, std::optional<double>(0.45));
        min->selectAll();
        QTest::keyClick(min, Qt::Key_Delete);
        QCOMPARE(page->sensor()->nivo->min, std::optional<double>(0.45));

        QComboBox* shape = rig.named<QComboBox>(QStringLiteral("nivoPage.shapeInput"));
        shape->setCurrentIndex(4);
        Q_EMIT shape->activated(4);
        QTRY_VERIFY(rig.named(QStringLiteral("nivoPage.addPoint")));
        QVERIFY(!rig.named(QStringLiteral("nivoPage.minInput")));
        QCOMPARE(rig.named<QAbstractButton>(QStringLiteral("nivoPage.addPoint"))->text(), QStringLiteral("Add point"));
        rig.click(QStringLiteral("nivoPage.editPoint1"));
        QTRY_COMPARE(rig.named<QAbstractButton>(QStringLiteral("nivoPage.addPoint"))->text(), QStringLiteral("Update point"));
        rig.click(QStringLiteral("nivoPage.cancelPoint"));
        QTRY_COMPARE(rig.named<QAbstractButton>(QStringLiteral("nivoPage.addPoint"))->text(), QStringLiteral("Add point"));

        rig.bench.replyWith(QStringLiteral(R"({"error":{"code":500,"message":"flash"}})"));
        rig.click(QStringLiteral("nivoPage.save"));
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Error sending data")});
        QCOMPARE(rig.topName(), QStringLiteral("nivoPage"));
        rig.bench.replyWith(QString::fromLatin1(kScenesOk));
        rig.click(QStringLiteral("nivoPage.save"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.methods().count(QStringLiteral("sensors.upsert")), 2);
        const QString sent = rig.lastSent();
        QVERIFY2(sent.contains(QStringLiteral(R"("lut":{"x":[1.0],"y":[2.0]})")), qPrintable(sent));
        QVERIFY2(sent.contains(QStringLiteral(R"("nivo":{"t":4,"max":1.8,"min":0.45,"vol":1000.0})")), qPrintable(sent));
    }
};

HALVO_TEST(SensorEditorsTest)
#include "tst_sensor_editors.moc"
