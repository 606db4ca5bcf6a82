// Pictures of the security pages, sheets and dialogs in both languages and themes, at phone
// and wide widths, for review.
#include "SecurityRig.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/security/CodeDialogs.h"
#include "ui/security/IRRemotesV.h"
#include "ui/security/RFSensorsV.h"
#include "ui/security/RFSignalsV.h"
#include "ui/security/SecurityParts.h"
#include "ui/security/SecuritySheets.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Adjacent raw strings join into one JSON array of four sensors. Their order matters: the edit
// shots below pass positions counted from 0, so 1 is "Hall motion" and 3 is "Car fob".
const char* const kShotList = R"([{"rid":11,"c":5592500,"n":"Front door","z":2,"t":1},)"
                              R"({"rid":14,"c":5592600,"n":"Hall motion","z":4,"t":1,"ch":1},)"
                              R"({"rid":12,"c":1,"n":"Window","z":8,"t":0},)"
                              R"({"rid":13,"c":777,"n":"Car fob","a":5,"t":10}])";

QCoro::Task<> kindSheet() { co_await SensorTypeDialog::ask(); }
// The list is taken by value, so the coroutine's frame owns it for as long as the sheet stays
// open, after the caller's temporary is gone.
QCoro::Task<> inputSheet(QList<ModuleDIn> inputs) { co_await SelectWiredInputDialog::ask(std::move(inputs)); }
// The empty callback is a local of the coroutine, so it lives until the dialog is answered or
// closed.
QCoro::Task<> rfDialog() {
    std::function<void(QString)> refuse;
    co_await RFCodeDialog::ask(4242, QString(), QString(), false, refuse);
}
// This record carries "v", "rl" and "raw", which the entries of the faked list reply below leave
// out, so the sheet has more to show.
QCoro::Task<> irDetails() {
    co_await IRDetailsSheet::present(IRCodeM::fromMap(
        js(R"({"id":1,"n":"TV power","dev":"TV","hash":3772793023,"p":"NEC","bits":32,"v":"0x20DF10EF","rl":68,)"
           R"("raw":[9000,4500,560,560,560,1690,560,560,560,1690,560,560]})")));
}

// Escape goes to the widget with focus, or to the window when nothing has it. A plain
// processEvents() leaves deferred deletes queued when no event loop runs, so they are sent by hand
// afterwards.
void closeOverlays(SecurityRig& rig) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window.get(), Qt::Key_Escape);
    QApplication::processEvents();
    // Closed sheets go now, so that names find the next one's widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Each data row sets one theme and language, then walks through the pages twice, once per window
// size, with a fresh rig each time. The steps share that rig, so each one has to close its overlay
// or go back before the next begins.
class SecurityShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once after the last row, so the theme and language set by applyShotMode() do not stay
    // on for whatever runs next in the same program.
    void cleanupTestCase() { resetShotMode(); }

    void pages_data() { addShotRows(); }
    void pages() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        for (const QSize size : {QSize(390, 844), QSize(1200, 860)}) {
            // The tag keeps file names apart: with dark set, the 390 wide window gives the
            // language followed by "_dark_phone", the 1200 wide one "_dark_wide".
            const QString tag = QStringLiteral("%1_%2_%3").arg(lang, dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                                           size.width() < 720 ? QStringLiteral("phone")
                                                                              : QStringLiteral("wide"));
            SecurityRig rig(size);
            ModuleVM vm = securityModule(kShotList);
            vm.configFlags = ConfigFlags(ConfigFlags::securitySystem | ConfigFlags::rfCodeLibrary | ConfigFlags::ir |
                                         ConfigFlags::irReceive | ConfigFlags::irTransmit);
            rig.put(vm);
            // Set before a page opens, because the RF and IR pages ask for their lists on opening.
            // A request without a method reads as an empty string and gets the plain "ok".
            rig.bench.f.requests.respond = [](const Json& request, const SendOptions&) -> std::optional<Json> {
                const QString method = json::scalarText(json::find(request, "method")).value_or(QString());
                if (method == QLatin1String("rf.codes_get_all"))
                    return js(R"({"params":[{"rid":1,"c":5592405,"n":"Gate","dev":"Remote A"},{"c":1398101,"dev":"Remote A"}]})");
                if (method == QLatin1String("ir.codes_get_all"))
                    return js(R"({"params":[{"id":1,"n":"TV power","dev":"TV","hash":3772793023,"p":"NEC","bits":32},)"
                              R"({"id":2,"n":"Volume up","hash":551502015,"p":"NEC","bits":32}]})");
                // The hash is that of "Volume up" in the list above, so the last received code is
                // a known one.
                if (method == QLatin1String("ir.last_get")) return js(R"({"params":{"hash":551502015,"p":"NEC","bits":32}})");
                return js(R"({"result":"ok"})");
            };

            auto* list = qobject_cast<RFSensorsV*>(rig.navigator->open(Screen::rfSensors, ScreenArgs::module(QStringLiteral("M1"))));
            QVERIFY(list);
            // 5592600 is the code of "Hall motion", so the page is pictured just after a listed
            // sensor has reported.
            rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":5592600}})"), true);
            saveShot(rig.window.get(), QStringLiteral("security_sensors_") + tag);
            // Starts the sheet without waiting for its answer. Waiting would hang, since it is
            // closeOverlays() further down that ends it.
            QCoro::connect(kindSheet(), rig.window.get(), [] {});
            saveShot(rig.window.get(), QStringLiteral("security_kind_sheet_") + tag);
            closeOverlays(rig);
            QCoro::connect(inputSheet(vm.inputs()), rig.window.get(), [] {});
            saveShot(rig.window.get(), QStringLiteral("security_input_sheet_") + tag);
            closeOverlays(rig);
            rig.click(QStringLiteral("rfSensorsPage.add"));
            // The row's signal is emitted directly instead of clicking it. The earlier kind sheet
            // must be deleted by now, or this name could find its row instead.
            Q_EMIT rig.named<SecurityChoiceRow>(QStringLiteral("sensorType.1"))->activated();
            QApplication::processEvents();
            saveShot(rig.window.get(), QStringLiteral("security_sensors_waiting_") + tag);
            list->_cancelWaitingForCode();

            // The list page is used again after back(), so it has to survive underneath the edit
            // page.
            list->_onEditSensor(1);
            QApplication::processEvents();
            saveShot(rig.window.get(), QStringLiteral("security_edit_sensor_") + tag);
            rig.navigator->back();
            QApplication::processEvents();
            list->_onEditSensor(3);
            QApplication::processEvents();
            saveShot(rig.window.get(), QStringLiteral("security_edit_keyfob_") + tag);
            rig.navigator->backToFirst();
            QApplication::processEvents();

            // Swaps in a module without the sensor list for the empty state. The full one is put
            // back afterwards for the pages that follow.
            rig.put(securityModule());
            rig.navigator->open(Screen::rfSensors, ScreenArgs::module(QStringLiteral("M1")));
            saveShot(rig.window.get(), QStringLiteral("security_sensors_empty_") + tag);
            rig.navigator->backToFirst();
            rig.put(vm);

            rig.navigator->open(Screen::securitySettings,
                                ScreenArgs::record(QStringLiteral("M1"),
                                                   ConfigM::fromMap(js(R"({"mid":"M1","ssc":{"ad":180,"ae":1,"tc":120}})"))));
            saveShot(rig.window.get(), QStringLiteral("security_settings_") + tag);
            rig.navigator->backToFirst();

            auto* rf = qobject_cast<RFSignalsV*>(rig.navigator->open(Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1"))));
            // The faked reply arrives through the event loop, so the shot waits until the page has
            // finished loading.
            QTRY_VERIFY(!rf->isBusy());
            rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":5592405}})"), true);
            saveShot(rig.window.get(), QStringLiteral("security_rf_signals_") + tag);
            QCoro::connect(rfDialog(), rig.window.get(), [] {});
            saveShot(rig.window.get(), QStringLiteral("security_rf_dialog_") + tag);
            closeOverlays(rig);
            rig.navigator->backToFirst();

            auto* ir = qobject_cast<IRRemotesV*>(rig.navigator->open(Screen::irRemotes, ScreenArgs::module(QStringLiteral("M1"))));
            QTRY_VERIFY(!ir->isBusy());
            saveShot(rig.window.get(), QStringLiteral("security_ir_remotes_") + tag);
            QCoro::connect(irDetails(), rig.window.get(), [] {});
            saveShot(rig.window.get(), QStringLiteral("security_ir_details_") + tag);
            closeOverlays(rig);
            ir->_onLearn();
            QApplication::processEvents();
            saveShot(rig.window.get(), QStringLiteral("security_ir_learn_dialog_") + tag);
            rig.click(QStringLiteral("confirmButton"));
            // Confirming sends a request first. Both conditions are needed to picture the settled
            // learning state and not the moment before the reply.
            QTRY_VERIFY(ir->isLearning() && !ir->isBusy());
            saveShot(rig.window.get(), QStringLiteral("security_ir_learning_") + tag);
            // Learning is ended before the rig is destroyed at the end of this pass.
            ir->_cancelLearn();
            QApplication::processEvents();
        }
    }
};

HALVO_TEST(SecurityShotsTest)
#include "tst_security_shots.moc"
