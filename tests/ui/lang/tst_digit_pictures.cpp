// Pictures of the places where numbers from several sources meet, in Persian and Arabic: the
// schedule cards, the connectivity sheet over Wi-Fi and cellular, the module information.
// They must draw every character; a person checks on them that each text keeps one digit
// script and that signal values, versions and addresses read left to right.
#include "../RouteRig.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "core/time/Clock.h"
#include "ui/home/ConnectivitySheet.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

class DigitPicturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { resetShotMode(); }

    void pictures_data() {
        QTest::addColumn<QString>("lang");
        for (const char* l : {"fa", "ar"}) QTest::newRow(l) << QString::fromLatin1(l);
    }
    void pictures() {
        QFETCH(QString, lang);
        const auto mode = shotModeScope(false, lang);
        RouteRig rig({420, 860});
        for (const Screen s : {Screen::schedules, Screen::moduleInfo}) {
            QVERIFY(rig.open(RouteCase{screenKey(s), s, ScreenArgs::module(QStringLiteral("M1"))}));
            saveShot(rig.window.get(), QStringLiteral("digits_%1_%2").arg(screenKey(s), lang));
            rig.closeAll();
        }
        // Unreachable, so the sheet also says when the module last reported; Wi-Fi with its
        // signal and a roaming SIM with its chain.
        ModuleVM vm = routeModule();
        vm.statusFlags = StatusFlags(512);
        vm.rssi = -58;
        vm.simStatusFlags = SimStatusFlags(16 | 32 | 64 | 128 | 2048 | 4096 | 9);
        vm.uat = Clock::defaultClock().now() - std::chrono::minutes(75);  // the sheet reads the real clock
        ConnectivitySheet sheet(vm, nullptr);
        sheet.resize(420, sheet.sizeHint().height());
        sheet.show();
        saveShot(&sheet, QStringLiteral("digits_connectivity_%1").arg(lang));
    }
};

HALVO_TEST(DigitPicturesTest)
#include "tst_digit_pictures.moc"
