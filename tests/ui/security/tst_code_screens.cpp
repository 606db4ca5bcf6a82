// The RF signals and IR remotes screens: their gates, what each action sends, which pushed
// codes count, the reception line's age and the learning window's three endings.
#include "SecurityRig.h"
#include "core/module/CodeListRead.h"
#include "support/TestRegistry.h"
#include "ui/kit/HomeLinks.h"
#include "ui/page/ModulePage.h"
#include "ui/kit/form/WTextField.h"
#include "ui/security/CodeDialogs.h"
#include "ui/security/IRRemotesV.h"
#include "ui/security/RFSignalsV.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Starts from the shared security module with an empty list and then overwrites its flags, so the
// flags passed in decide which gates a page sees. Passing local as false gives the module the
// "socket down" row needs.
ModuleVM codeModule(int64_t flags, bool local = true) {
    ModuleVM m = securityModule("[]", local);
    m.configFlags = ConfigFlags(flags);
    return m;
}

// Answers by method; anything else gets {"result":"ok"}.
void answerBy(SecurityRig& rig, QHash<QString, QString> replies) {
    // The table is captured by value because the responder runs long after the caller's temporary
    // hash is gone.
    rig.bench.f.requests.respond = [replies](const Json& request, const SendOptions&) -> std::optional<Json> {
        const QString method = json::scalarText(json::find(request, "method")).value_or(QString());
        // The default applies to methods missing from the table. An entry holding an empty string
        // is found, so it keeps its empty value and becomes nullopt on the next line: that is how
        // rfSaveLast makes a request go unanswered.
        const QString reply = replies.value(method, QStringLiteral(R"({"result":"ok"})"));
        if (reply.isEmpty()) return std::nullopt;
        return js(reply.toUtf8().constData());
    };
}

// Five items of which three survive loading: 305 at index 0, 410 without a name or rid at index 1,
// and "Cloud only" without a code at index 2. The one marked rh and the bare string test the
// filtering, so changing this list shifts the counts and indexes the RF tests rely on.
const char* const kRfList =
    R"({"params":[{"rid":7,"c":305,"n":"Gate","dev":"Garage"},{"c":410,"dev":"Fan"},{"c":999,"n":"Hidden","rh":1},)"
    R"({"rid":8,"n":"Cloud only"},"junk"]})";

}  // namespace

// A test that opens a screen builds its own SecurityRig, so recorded requests, notices and clock
// time never carry over from one row or test to the next. Slots ending in _data fill the table for
// the slot of the same name.
class CodeScreensTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows sit on both sides of the unit changes at 10 s, 60 s and 3600 s. Units are cut down,
    // never rounded up: 3599 s is 59.98 minutes and reads 59m, 86399 s is 23.99 hours and reads
    // 23h.
    void receptionLine_data() {
        QTest::addColumn<qint64>("seconds");  // -1: no code
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(-1) << "No RF code received yet";
        QTest::newRow("9 s") << qint64(9) << "Received just now";
        QTest::newRow("10 s") << qint64(10) << "Received 10s ago";
        QTest::newRow("59 s") << qint64(59) << "Received 59s ago";
        QTest::newRow("60 s") << qint64(60) << "Received 1m ago";
        QTest::newRow("3599 s") << qint64(3599) << "Received 59m ago";
        QTest::newRow("3600 s") << qint64(3600) << "Received 1h ago";
        QTest::newRow("86399 s") << qint64(86399) << "Received 23h ago";
        // 172805 s: the five seconds beyond two full days are dropped.
        QTest::newRow("2 d") << qint64(2 * 86400 + 5) << "Received 2d ago";
    }
    void receptionLine() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        // The table cannot hold an empty optional simply, so -1 stands for it here. Other values
        // widen from seconds to the microseconds the label takes, without loss.
        const auto elapsed = seconds < 0 ? std::nullopt
                                         : std::optional<std::chrono::microseconds>(std::chrono::seconds(seconds));
        // Called on the class, so the wording is checked without a page or a clock.
        QCOMPARE(RFSignalsV::_lastReceivedLabel(elapsed), text);
    }

    // With no flags set the page still opens, but it shows the reason in place of the codes. The
    // zero count matters as much as the text: a gated page must not ask the module for its list.
    void rfGate() {
        SecurityRig rig;
        rig.put(codeModule(0));
        rig.navigator->open(Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<RFSignalsV*>(rig.top());
        QVERIFY(page);
        QCOMPARE(page->errorText(), std::optional<QString>(QStringLiteral("RF receiver is not configured")));
        QCOMPARE(rig.sentCount(), size_t(0));
    }

    void rfListAndLastCode() {
        SecurityRig rig;
        rig.put(codeModule(ConfigFlags::rfCodeLibrary));
        answerBy(rig, {{QStringLiteral("rf.codes_get_all"), QString::fromLatin1(kRfList)}});
        rig.navigator->open(Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<RFSignalsV*>(rig.top());
        // The reply reaches the page through the event loop, so the size is polled instead of
        // compared once.
        QTRY_COMPARE(page->codes().size(), 3);  // the hidden code and the junk item are dropped
        QCOMPARE(rig.sent(), QStringLiteral(R"({"method":"rf.codes_get_all"})"));
        // Nothing has been received yet, so there is no code to save and the button is off.
        QVERIFY(!rig.named<QWidget>(QStringLiteral("rfSignalsPage.saveLast"))->isEnabled());
        // A code matching only the hidden one is not stored; from the cloud while the module
        // has an address it does not count at all.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","mid":"M1","params":{"c":999}})"), false);
        // The push above carried false as its last argument, meaning it came through the cloud.
        // Had it counted, 999 would stand here.
        QCOMPARE(page->lastCode(), std::nullopt);
        // The same code now comes from the module itself, under the key "code" and as text. It
        // must still be read as the number 999, like the "c" form used further down.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"code":"999"}})"), true);
        QCOMPARE(page->lastCode(), std::optional<int64_t>(999));
        // 999 was dropped from the list as hidden, so the lookup finds no saved entry for it.
        QVERIFY(!page->_savedLastCode());
        QCOMPARE(rig.named<QLabel>(QStringLiteral("received"))->text(), QStringLiteral("Received just now"));
        // The highlight ends 900 ms after the last reception; the line ages on the 30 s redraw.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":305}})"), true);
        // 305 is the code of "Gate" at index 0, so this reception does find a saved entry.
        QVERIFY(page->_savedLastCode());
        // With the first 305 at 0 ms and the second at 500 ms, the check at 1300 ms is 800 ms
        // after the second. The highlight is still on, which shows that a repeat restarts the 900
        // ms; counting from the first reception it would have ended at 900 ms.
        rig.clock.advance(std::chrono::milliseconds(500));
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":305}})"), true);
        rig.clock.advance(std::chrono::milliseconds(800));
        QCOMPARE(page->highlighted(), std::optional<int64_t>(305));
        // Now 1000 ms have passed since the second reception, so the highlight has ended.
        rig.clock.advance(std::chrono::milliseconds(200));
        QCOMPARE(page->highlighted(), std::nullopt);
        // The line is drawn again every 30 s from the page's opening, 29.5 s after the code.
        rig.clock.advance(std::chrono::seconds(30));
        // The clock stands at 31.5 s, but the text dates from the redraw at 30 s. The code came at
        // 0.5 s, so the age then was 29.5 s, cut to 29.
        QCOMPARE(rig.named<QLabel>(QStringLiteral("received"))->text(), QStringLiteral("Received 29s ago"));
        QCOMPARE(rig.named<QLabel>(QStringLiteral("savedAs"))->text(), QStringLiteral("Saved as Gate"));
        // The last code is already saved as "Gate", so saving it again is not offered.
        QVERIFY(!rig.named<QWidget>(QStringLiteral("rfSignalsPage.saveLast"))->isEnabled());
    }

    // What rename and delete name, and that a code with neither id nor code sends nothing.
    void rfRenameDelete_data() {
        // The position in the page's list, which matches the order of the reply because none of
        // its items is dropped.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("rename");
        // The rid wins when an entry has both: the delete names rid 7 and leaves code 305 out. The
        // code is the fallback when there is no rid, as in the next row.
        QTest::addColumn<QString>("remove");
        QTest::newRow("rid and code")
            << 0 << R"({"method":"rf.code_rename","params":{"rid":7,"n":"Gate 2","dev":"Garage"}})"
            << R"({"method":"rf.code_delete","params":{"rid":7}})";
        QTest::newRow("code only") << 1 << R"({"method":"rf.code_rename","params":{"c":410,"n":"Gate 2","dev":"Fan"}})"
                                   << R"({"method":"rf.code_delete","params":{"c":410}})";
        // The entry has no device, and the rename still carries "dev" as an empty string instead
        // of leaving the key out.
        QTest::newRow("rid only") << 2 << R"({"method":"rf.code_rename","params":{"rid":8,"n":"Gate 2","dev":""}})"
                                  << R"({"method":"rf.code_delete","params":{"rid":8}})";
        // The empty strings tell the test to expect a refusal and return early.
        QTest::newRow("neither") << 3 << "" << "";
    }
    void rfRenameDelete() {
        QFETCH(int, index);
        QFETCH(QString, rename);
        QFETCH(QString, remove);
        SecurityRig rig;
        rig.put(codeModule(ConfigFlags::rfCodeLibrary));
        // Unlike kRfList this reply has a fourth entry, "Lost", with neither rid nor code. It is
        // listed all the same, so the refusal has to happen when an action is run on it.
        answerBy(rig, {{QStringLiteral("rf.codes_get_all"),
                        QStringLiteral(R"({"params":[{"rid":7,"c":305,"n":"Gate","dev":"Garage"},{"c":410,"dev":"Fan"},)"
                                       R"({"rid":8,"n":"Cloud only"},{"n":"Lost"}]})")}});
        rig.navigator->open(Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<RFSignalsV*>(rig.top());
        QTRY_COMPARE(page->codes().size(), 4);
        // Forgets the list request, so that sent() further down returns the rename itself.
        rig.bench.f.requests.calls.clear();
        page->_rename(index);
        QApplication::processEvents();
        if (rename.isEmpty()) {
            QCOMPARE(rig.ui.errors, QStringList{QStringLiteral("RF code is required")});
            // Delete is turned down before the confirmation: no question is asked, and no request
            // goes out.
            page->_delete(index);
            QCOMPARE(rig.ui.questions, QStringList{});
            QCOMPARE(rig.sentCount(), size_t(0));
            return;
        }
        auto* dialog = rig.named<RFCodeDialog>(QStringLiteral("rfCodeDialog"));
        QVERIFY(dialog);
        // Index 2 is the entry without a code, and its dialog has no code field. For the others
        // the field exists but is read-only, since a rename must not change which code is meant.
        QCOMPARE(dialog->codeField() != nullptr, index != 2);
        if (dialog->codeField()) QVERIFY(dialog->codeField()->lineEdit()->isReadOnly());
        // The blanks around the name must be gone from the request, which expects "Gate 2".
        dialog->nameField()->lineEdit()->setText(QStringLiteral(" Gate 2 "));
        rig.click(QStringLiteral("confirmButton"));
        QTRY_VERIFY(rig.sentCount() >= 1);
        QCOMPARE(rig.sent(), rename);
        QTRY_COMPARE(rig.ui.snackbars, QStringList{QStringLiteral("RF code saved")});
        // The rename has to be fully over before the calls are cleared, or a late request from it
        // could be taken for the delete.
        QTRY_VERIFY(!page->isBusy());
        rig.bench.f.requests.calls.clear();
        // Answers the delete confirmation with yes. Without it the request would depend on the
        // rig's default answer.
        rig.ui.confirmAnswer = true;
        page->_delete(index);
        QTRY_VERIFY(rig.sentCount() >= 1);
        QCOMPARE(rig.sent(), remove);
        // The canned list reply still holds four codes after the delete, so three can come only
        // from the page dropping the entry itself, not from loading the list again.
        QTRY_COMPARE(page->codes().size(), 3);
    }

    // Blanks alone are no name: refused with a notice, the dialog stays and nothing is sent.
    void rfBlankNameRefused() {
        SecurityRig rig;
        rig.put(codeModule(ConfigFlags::rfCodeLibrary));
        answerBy(rig, {{QStringLiteral("rf.codes_get_all"), QString::fromLatin1(kRfList)}});
        rig.navigator->open(Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<RFSignalsV*>(rig.top());
        QTRY_COMPARE(page->codes().size(), 3);
        rig.bench.f.requests.calls.clear();
        page->_rename(0);
        QApplication::processEvents();
        auto* dialog = rig.named<RFCodeDialog>(QStringLiteral("rfCodeDialog"));
        QVERIFY(dialog);
        // The entry opens with a name already, so it is overwritten with blanks to reach the
        // refusal.
        dialog->nameField()->lineEdit()->setText(QStringLiteral("  "));
        rig.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(rig.ui.errors, QStringList{QStringLiteral("Name cannot be blank")});
        QCOMPARE(rig.sentCount(), size_t(0));
        // The dialog is looked up afresh, since the earlier pointer would say nothing about
        // whether it is still open.
        QVERIFY(rig.named<RFCodeDialog>(QStringLiteral("rfCodeDialog")));
    }

    void rfSaveLast() {
        SecurityRig rig;
        rig.put(codeModule(ConfigFlags::rfCodeLibrary));
        // The library loads as empty, which is valid, while the upsert gets no reply at all. That
        // silence is what turns into "Connection error" below.
        answerBy(rig, {{QStringLiteral("rf.codes_get_all"), QStringLiteral(R"({"params":[]})")},
                       {QStringLiteral("rf.code_upsert"), QString()}});
        rig.navigator->open(Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<RFSignalsV*>(rig.top());
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(rig.named(QStringLiteral("rfSignalsPage.empty")));
        // 4242 is not in the empty library, so it counts as unsaved and the save button can be
        // clicked.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":4242}})"), true);
        rig.click(QStringLiteral("rfSignalsPage.saveLast"));
        auto* dialog = rig.named<RFCodeDialog>(QStringLiteral("rfCodeDialog"));
        QVERIFY(dialog);
        dialog->nameField()->lineEdit()->setText(QStringLiteral("Door bell"));
        rig.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(rig.ui.errors, QStringList{QStringLiteral("Connection error")});
        // Index 1, because the calls were not cleared here and index 0 is the list request. The
        // body was sent in full even though the save failed, with the untouched device as an empty
        // string.
        QCOMPARE(rig.sent(1), QStringLiteral(R"({"method":"rf.code_upsert","params":{"c":4242,"n":"Door bell","dev":""}})"));
        // A failed save must not also announce success.
        QVERIFY(rig.ui.snackbars.isEmpty());
    }

    // A list reply that is no list is an error, not an empty library; a list longer than
    // any module keeps shows its first codes and says so.
    void codeListReplies_data() {
        QTest::addColumn<bool>("ir");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("codes");  // -1: the error page
        QTest::addColumn<bool>("cut");
        QString many;
        // Makes 20 items more than the page shows. Both %1 marks in an item take the same number,
        // i + 1, so numbering starts at 1 and a zero never occurs.
        for (int i = 0; i < kMostCodesShown + 20; ++i) many += QStringLiteral(R"({"c":%1,"i":%1},)").arg(i + 1);
        // Removes the comma after the last item, which would make the array invalid JSON and test
        // a different failure.
        many.chop(1);
        for (const bool ir : {false, true}) {
            const QByteArray kind = ir ? "IR, " : "RF, ";
            // This row and the next two are valid JSON whose params is not a list: a map, missing,
            // and the text "[]", which must not be parsed a second time into an empty list.
            QTest::newRow(kind + "a map") << ir << R"({"params":{}})" << -1 << false;
            QTest::newRow(kind + "no params") << ir << R"({"result":"ok"})" << -1 << false;
            QTest::newRow(kind + "text") << ir << R"({"params":"[]"})" << -1 << false;
            // The counterpart of the three above: a real but empty list shows no codes and no
            // error.
            QTest::newRow(kind + "empty list") << ir << R"({"params":[]})" << 0 << false;
            QTest::newRow(kind + "longer than a module keeps")
                << ir << QStringLiteral(R"({"params":[%1]})").arg(many) << int(kMostCodesShown) << true;
        }
    }
    void codeListReplies() {
        QFETCH(bool, ir);
        QFETCH(QString, reply);
        QFETCH(int, codes);
        QFETCH(bool, cut);
        SecurityRig rig;
        // The IR module has transmit without receive on purpose. Such a page does not ask for the
        // last code, so the list request is the one call for both kinds and the check on methods
        // below can be exact.
        rig.put(codeModule(ir ? ConfigFlags::ir | ConfigFlags::irTransmit : ConfigFlags::rfCodeLibrary));
        const QString method = ir ? QStringLiteral("ir.codes_get_all") : QStringLiteral("rf.codes_get_all");
        answerBy(rig, {{method, reply}});
        rig.navigator->open(ir ? Screen::irRemotes : Screen::rfSignals, ScreenArgs::module(QStringLiteral("M1")));
        auto* irPage = qobject_cast<IRRemotesV*>(rig.top());
        auto* rfPage = qobject_cast<RFSignalsV*>(rig.top());
        // One of the two casts is null in each row, so later lines must pick the page by ir before
        // using it.
        QVERIFY(ir ? bool(irPage) : bool(rfPage));
        QTRY_VERIFY(ir ? !irPage->isBusy() : !rfPage->isBusy());
        QCOMPARE(rig.methods(), QStringList{method});
        const qsizetype shown = ir ? irPage->codes().size() : rfPage->codes().size();
        const QString error = (ir ? irPage->errorText() : rfPage->errorText()).value_or(QString());
        if (codes < 0) {
            QCOMPARE(error, QStringLiteral("Invalid module response"));
            QCOMPARE(shown, 0);
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(shown, codes);
        }
        // The cut list is reported once as a notice while its codes stay on show. An invalid reply
        // is told on the page itself and raises no notice.
        QCOMPARE(rig.ui.errors.size(), cut ? 1 : 0);
    }

    void irGates_data() {
        QTest::addColumn<qint64>("flags");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("methods");
        QTest::addColumn<bool>("canLearn");
        QTest::addColumn<bool>("canSend");
        const QStringList both{QStringLiteral("ir.codes_get_all"), QStringLiteral("ir.last_get")};
        QTest::newRow("no IR") << qint64(0) << true << "IR receiver is not configured on this module." << QStringList{}
                               << false << false;
        // IR is configured here, so the missing local connection alone blocks the page. As with
        // "no IR", nothing is requested.
        QTest::newRow("socket down") << qint64(ConfigFlags::ir) << false
                                     << QString::fromUtf8("To change this setting, connect to the device local Wi‑Fi")
                                     << QStringList{} << false << false;
        // With the IR flag alone the module counts as a receiver: it can learn and has a last code
        // to read, but cannot send.
        QTest::newRow("IR alone") << qint64(ConfigFlags::ir) << true << "" << both << true << false;
        // Once transmit is set, receiving is no longer assumed. Without irReceive, learning is off
        // and ir.last_get is not requested; the next row adds the flag and gets both back.
        QTest::newRow("transmit only") << qint64(ConfigFlags::ir | ConfigFlags::irTransmit) << true << ""
                                       << QStringList{QStringLiteral("ir.codes_get_all")} << false << true;
        QTest::newRow("receive and transmit")
            << qint64(ConfigFlags::ir | ConfigFlags::irReceive | ConfigFlags::irTransmit) << true << "" << both << true
            << true;
    }
    void irGates() {
        QFETCH(qint64, flags);
        QFETCH(bool, local);
        QFETCH(QString, error);
        QFETCH(QStringList, methods);
        QFETCH(bool, canLearn);
        QFETCH(bool, canSend);
        SecurityRig rig;
        rig.put(codeModule(flags, local));
        answerBy(rig, {{QStringLiteral("ir.codes_get_all"),
                        QStringLiteral(R"({"params":[{"id":3,"n":"TV power","hash":255,"p":"NEC","bits":32}]})")},
                       {QStringLiteral("ir.last_get"), QStringLiteral(R"({"params":{"hash":255}})")}});
        rig.navigator->open(Screen::irRemotes, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<IRRemotesV*>(rig.top());
        QVERIFY(page);
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(page->errorText().value_or(QString()), error);
        QCOMPARE(rig.methods(), methods);
        // IR requests must stay on the local connection, so none may carry permission to go
        // through the cloud.
        for (const auto& call : rig.bench.f.requests.calls) QVERIFY(!call.options.allowCloud);
        QCOMPARE(rig.named<QWidget>(QStringLiteral("irRemotesPage.learn"))->isEnabled(), canLearn);
        // Checks that the send button exists on the card, not that it is enabled: a module that
        // cannot transmit has a card without it, and an error page has no card at all.
        QCOMPARE(rig.named(QStringLiteral("irRemotesPage.code.0")) &&
                     rig.named(QStringLiteral("irRemotesPage.code.0"))->findChild<QWidget*>(QStringLiteral("send")),
                 canSend && error.isEmpty());
    }

    // Learning: the body, then a code from the module, "Cancel", or the end of the window.
    void irLearn_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("snackbar");
        const QStringList reload{QStringLiteral("ir.codes_get_all"), QStringLiteral("ir.last_get")};
        // A learned code makes the page read the list and the last code again and announce it. The
        // other two endings tell the module to stop and stay silent.
        QTest::newRow("code arrives") << "code" << reload << "IR code learned";
        QTest::newRow("cancel") << "cancel" << QStringList{QStringLiteral("ir.learn_cancel")} << "";
        QTest::newRow("window ends") << "window" << QStringList{QStringLiteral("ir.learn_cancel")} << "";
    }
    void irLearn() {
        QFETCH(QString, ending);
        QFETCH(QStringList, after);
        QFETCH(QString, snackbar);
        SecurityRig rig;
        rig.put(codeModule(ConfigFlags::ir | ConfigFlags::irReceive));
        // The 404 means the module has no last code yet. It is an ordinary state, so the check for
        // no errors at the end covers this reply too.
        answerBy(rig, {{QStringLiteral("ir.codes_get_all"), QStringLiteral(R"({"params":[]})")},
                       {QStringLiteral("ir.last_get"), QStringLiteral(R"({"error":{"code":404,"message":"none"}})")}});
        rig.navigator->open(Screen::irRemotes, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<IRRemotesV*>(rig.top());
        QTRY_VERIFY(!page->isBusy());
        rig.click(QStringLiteral("irRemotesPage.learn"));
        auto* dialog = rig.named<IRNameDialog>(QStringLiteral("irNameDialog"));
        QVERIFY(dialog);
        dialog->nameField()->lineEdit()->setText(QStringLiteral(" Volume up "));
        rig.click(QStringLiteral("confirmButton"));
        QTRY_VERIFY(page->isLearning() && !page->isBusy());
        // Index 2 follows the list and last-code requests made on opening. The typed name is sent
        // without its outer blanks.
        QCOMPARE(rig.sent(2), QStringLiteral(R"({"method":"ir.learn_start","params":{"n":"Volume up","auto":1}})"));
        QVERIFY(!rig.named<QWidget>(QStringLiteral("irRemotesPage.learn"))->isVisible());
        // From here the recorded calls belong to the ending alone, which is what the "after"
        // column lists.
        rig.bench.f.requests.calls.clear();
        if (ending == QLatin1String("code")) {
            rig.push(QStringLiteral(R"({"method":"NotifyIRCode","params":{"id":4,"n":"Volume up","hash":16}})"), true);
        } else if (ending == QLatin1String("cancel")) {
            rig.click(QStringLiteral("irRemotesPage.cancelLearn"));
        } else {
            // The window lasts 45 s: at 44 s learning is still on, and the one second more ends
            // it.
            rig.clock.advance(std::chrono::seconds(44));
            QVERIFY(page->isLearning());
            rig.clock.advance(std::chrono::seconds(1));
        }
        QTRY_VERIFY(!page->isLearning());
        // Polled, because learning can be over before the requests that follow it have gone out.
        QTRY_COMPARE(rig.methods(), after);
        QCOMPARE(rig.ui.snackbars, snackbar.isEmpty() ? QStringList{} : QStringList{snackbar});
        QVERIFY(rig.ui.errors.isEmpty());
        // A code after the window changes the last code and the highlight, nothing else.
        if (ending != QLatin1String("code")) {
            rig.bench.f.requests.calls.clear();
            rig.push(QStringLiteral(R"({"method":"NotifyIRCode","params":{"hash":16}})"), true);
            // The push has a hash but no id or name, which is enough for the highlight.
            QCOMPARE(page->highlightHash(), std::optional<int64_t>(16));
            QVERIFY(page->lastCode());
            QCOMPARE(rig.sentCount(), size_t(0));
        }
    }

    void irActions() {
        SecurityRig rig;
        rig.put(codeModule(ConfigFlags::ir | ConfigFlags::irReceive | ConfigFlags::irTransmit));
        // Index 0 is a usable code and index 1 has id 0, which cannot be named in a request. The
        // send is set to fail, and its error is plain text instead of the map with code and
        // message used in irLearn.
        answerBy(rig, {{QStringLiteral("ir.codes_get_all"),
                        QStringLiteral(R"({"params":[{"id":3,"n":"TV power","hash":255},{"id":0,"n":"No id","hash":1}]})")},
                       {QStringLiteral("ir.last_get"), QStringLiteral(R"({"params":{"hash":255,"dev":"TV"}})")},
                       {QStringLiteral("ir.code_send"), QStringLiteral(R"({"error":"timeout"})")}});
        rig.navigator->open(Screen::irRemotes, ScreenArgs::module(QStringLiteral("M1")));
        auto* page = qobject_cast<IRRemotesV*>(rig.top());
        QTRY_VERIFY(!page->isBusy() && page->lastCode());
        rig.bench.f.requests.calls.clear();
        page->_onSend(0);
        // The module's own error text is shown unchanged.
        QTRY_COMPARE(rig.ui.errors, QStringList{QStringLiteral("timeout")});
        QCOMPARE(rig.sent(), QStringLiteral(R"({"method":"ir.code_send","params":{"id":3,"rep":1}})"));
        QTRY_VERIFY(!page->isBusy());
        // Has no entry in the reply table, so it gets the default ok and takes the success path
        // the send above did not.
        page->_onSendLast();
        QTRY_COMPARE(rig.ui.snackbars, QStringList{QStringLiteral("IR code sent")});
        QCOMPARE(rig.sent(1), QStringLiteral(R"({"method":"ir.last_send","params":{"rep":1}})"));
        QTRY_VERIFY(!page->isBusy());
        // A code whose id is 0: send, rename and delete send nothing.
        rig.bench.f.requests.calls.clear();
        // With the confirmation answered yes, the missing request for index 1 must come from its
        // id of 0 and not from a declined question.
        rig.ui.confirmAnswer = true;
        page->_onSend(1);
        page->_onCodeAction(1, IRRemotesV::CodeAction::remove);
        QApplication::processEvents();
        QCOMPARE(rig.sentCount(), size_t(0));
        page->_onCodeAction(0, IRRemotesV::CodeAction::remove);
        // value(0) gives an empty string while nothing has been sent, so this can be polled
        // without reading past the end.
        QTRY_COMPARE(rig.methods().value(0), QStringLiteral("ir.code_delete"));
        QCOMPARE(rig.sent(), QStringLiteral(R"({"method":"ir.code_delete","params":{"id":3}})"));
        QTRY_VERIFY(!page->isBusy());
        rig.bench.f.requests.calls.clear();
        page->_onSaveLast();
        auto* dialog = rig.named<IRNameDialog>(QStringLiteral("irNameDialog"));
        QVERIFY(dialog);
        // The device is filled in from the last code's "dev", so the user has just the name to
        // type.
        QCOMPARE(dialog->deviceField()->value(), QStringLiteral("TV"));
        dialog->nameField()->lineEdit()->setText(QStringLiteral("Power"));
        rig.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(rig.methods().value(0), QStringLiteral("ir.code_save_last"));
        // The request carries the name and device but no hash or id: the method itself says that
        // the last code is meant.
        QCOMPARE(rig.sent(), QStringLiteral(R"({"method":"ir.code_save_last","params":{"n":"Power","dev":"TV"}})"));
    }

    // While the module cannot be reached the page says so, and what would ask the module is
    // off and sends nothing, also when called directly; once it is back, all is on again.
    void codePagesWaitForTheLink_data() {
        QTest::addColumn<int>("screen");
        // In "<card>/<part>" the part is looked up inside the card, because names such as "edit"
        // or "send" are not unique to one card.
        QTest::addColumn<QStringList>("controls");  // "<name>" or "<card>/<part>"
        QTest::newRow("rf") << int(Screen::rfSignals)
                            << QStringList{QStringLiteral("rfSignalsPage.saveLast"), QStringLiteral("rfSignalsPage.code.0/edit"),
                                           QStringLiteral("rfSignalsPage.code.0/delete")};
        QTest::newRow("ir") << int(Screen::irRemotes)
                            << QStringList{QStringLiteral("irRemotesPage.refresh"), QStringLiteral("irRemotesPage.learn"),
                                           QStringLiteral("irRemotesPage.saveLast"), QStringLiteral("irRemotesPage.sendLast"),
                                           QStringLiteral("irRemotesPage.code.0/send")};
    }
    void codePagesWaitForTheLink() {
        QFETCH(int, screen);
        QFETCH(QStringList, controls);
        // Declared before the rig so that it is destroyed after it; the rig's context keeps a
        // plain pointer to it.
        StaticHomeLinks links;
        SecurityRig rig;
        rig.ctx.links = &links;
        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        // Sets the flags of both screens, so that a single module serves either row and a control
        // can be off just because of the link.
        rig.put(codeModule(ConfigFlags::rfCodeLibrary | ConfigFlags::ir | ConfigFlags::irReceive |
                           ConfigFlags::irTransmit));
        // The last IR code has hash 7 while the stored one has 255, so it is unsaved and
        // "saveLast" starts enabled. The pushed RF code 42 does the same for the RF row.
        answerBy(rig, {{QStringLiteral("rf.codes_get_all"), QString::fromLatin1(kRfList)},
                       {QStringLiteral("ir.codes_get_all"), QStringLiteral(R"({"params":[{"id":3,"n":"TV power","hash":255}]})")},
                       {QStringLiteral("ir.last_get"), QStringLiteral(R"({"params":{"hash":7,"dev":"TV"}})")}});
        rig.navigator->open(Screen(screen), ScreenArgs::module(QStringLiteral("M1")));
        QWidget* page = rig.top();
        const QString card = page->objectName() + QStringLiteral(".code.0");
        QTRY_VERIFY(rig.named(card) && rig.named(page->objectName() + QStringLiteral(".saveLast")));
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":42}})"), true);  // not stored yet
        // Found again each time: the cards are made anew.
        const auto enabled = [&](const QString& control) {
            QWidget* w = rig.named(control.section(u'/', 0, 0));
            if (w && control.contains(u'/')) w = w->findChild<QWidget*>(control.section(u'/', 1));
            return w && w->isEnabled();
        };
        for (const QString& c : controls) QVERIFY2(enabled(c), qPrintable(c));
        auto* line = page->findChild<QLabel*>(page->objectName() + QStringLiteral(".moduleLink"));
        // isVisibleTo asks whether the line would show if the page did, so the result does not
        // depend on the page being on screen.
        QVERIFY(line && !line->isVisibleTo(page));

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::unavailable);
        QApplication::processEvents();
        QVERIFY(line->isVisibleTo(page));
        QCOMPARE(line->text(), ModulePage::unreachableText());
        for (const QString& c : controls) QVERIFY2(!enabled(c), qPrintable(c));
        rig.bench.f.requests.calls.clear();
        // A yes here keeps the delete calls from stopping at the question, which would hide a
        // missing link check.
        rig.ui.confirmAnswer = true;
        // Calls the handlers directly, past the disabled buttons, to show that they check the link
        // themselves.
        if (auto* rf = qobject_cast<RFSignalsV*>(page)) {
            rf->_delete(0);
            rf->_saveLast();
        } else if (auto* ir = qobject_cast<IRRemotesV*>(page)) {
            ir->_onSend(0);
            ir->_onSendLast();
            ir->_onCodeAction(0, IRRemotesV::CodeAction::remove);
            ir->_onLearn();
        }
        QApplication::processEvents();
        QCOMPARE(rig.methods(), QStringList());
        // Saving and learning start with a dialog, so an absent request alone would prove little:
        // the dialog must not open either.
        QVERIFY(!rig.overlay(QStringLiteral("irNameDialog")) && !rig.overlay(QStringLiteral("rfCodeDialog")));

        // Restoring the link is enough to bring the controls back; the page is not opened again.
        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        QApplication::processEvents();
        QVERIFY(!line->isVisibleTo(page));
        for (const QString& c : controls) QVERIFY2(enabled(c), qPrintable(c));
    }

    void irDetails() {
        IRCodeM code = IRCodeM::fromMap(js(R"({"id":3,"n":" TV ","hash":255,"p":"NEC","bits":32,"raw":[1,2,3]})"));
        // Shows the fallbacks next to real values: the name is trimmed, the missing device and
        // value read N/A, and a missing frequency reads 38 kHz. Hash 255 is padded to eight hex
        // digits, 0x000000FF, and the raw samples are given as a count, with their values left to
        // rawPreview.
        QCOMPARE(IRDetailsSheet::rows(code),
                 QStringList({QStringLiteral("Name: TV"), QStringLiteral("Device: N/A"), QStringLiteral("Protocol: NEC"),
                              QStringLiteral("Value: N/A"), QStringLiteral("Hash: 0x000000FF"), QStringLiteral("Bits: 32"),
                              QStringLiteral("Raw samples: 3"), QStringLiteral("Frequency: 38 kHz")}));
        QCOMPARE(IRDetailsSheet::rawPreview(code), QStringLiteral("1, 2, 3"));
    }
};

HALVO_TEST(CodeScreensTest)
#include "tst_code_screens.moc"
