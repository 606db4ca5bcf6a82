// The notification, SMS and call action editors by object name: what Save checks and in
// which order, what it writes into the action, and that back hands nothing back.
#include "../RulesRig.h"
#include "support/TestRegistry.h"
#include "ui/rules/RuleParts.h"
#include "ui/rules/actions/ActionParts.h"
#include "ui/rules/actions/IFTT_thenCallV.h"
#include "ui/rules/actions/IFTT_thenSwitchV.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// An action editor opened for its result, as the rule editor opens it.
struct ActionRun {
    RulesRig rig;
    // Kept apart from the result, because a page closed by going back also ends the wait, with no
    // result. Both are needed to tell "still open" from "closed with nothing".
    bool closed = false;
    std::optional<rules::RuleActionResult> result;

    // The module has to be listed before the editor opens, since the page is opened for module M1.
    // The callback captures this, so the object must stay where it was built until the page
    // closes.
    ActionRun(Screen screen, const char* action) {
        rig.put(ruleModule(1, "[]"));
        rules::RuleActionArgs args{ThenBase::fromMap(js(action))};
        QCoro::connect(rig.navigator->openForResult<rules::RuleActionResult>(
                           screen, ScreenArgs::record(QStringLiteral("M1"), args)),
                       rig.window.get(), [this](std::optional<rules::RuleActionResult> r) {
                           closed = true;
                           result = std::move(r);
                       });
    }
    QString page() const { return rig.topName(); }
    // The key is completed with the name of the page on top, so the same helpers serve all the
    // editors. Once the editor has closed, the name belongs to another page and the lookup finds
    // nothing.
    ActionEntry* entry(const QString& key) const { return rig.named<ActionEntry>(page() + u'.' + key); }
    // Replaces the field's whole content. A single-line field gets real key events, as from a
    // user; a text box gets the text in one insertion.
    void type(const QString& key, const QString& text) const {
        ActionEntry* e = entry(key);
        // The macro returns from this helper alone; the calling test runs on, already marked as
        // failed.
        QVERIFY2(e, qPrintable(key));
        if (e->lineEdit()) {
            e->lineEdit()->selectAll();
            QTest::keyClicks(e->lineEdit(), text);
            // Typing an empty string sends no keys and would leave the selected text in place, so
            // Backspace removes it.
            if (text.isEmpty()) QTest::keyClick(e->lineEdit(), Qt::Key_Backspace);
        } else {
            e->textBox()->selectAll();
            e->textBox()->insertPlainText(text);
        }
    }
    // The error under a field; none once the page has closed.
    QString error(const QString& key) const { return entry(key) ? entry(key)->errorText() : QString(); }
    // Calls save() directly instead of clicking a button. The page must still be on top, or the
    // cast gives null and the check fails.
    void save() const {
        auto* page = qobject_cast<ActionEditorPage*>(rig.top());
        QVERIFY(page);
        page->save();
    }
    // The saved action's map, or empty while the page is open.
    QString saved() {
        // Gives the closing page and the waiting callback a turn of the event loop. The callers
        // repeat the call through QTRY_COMPARE, so one turn need not be enough.
        QTest::qWait(0);
        return closed && result ? dumpJsonQ(result->action->toMap()) : QString();
    }
};

}  // namespace

class MessageActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An error in a row goes with an empty "saved": the page must stay open and hand nothing back.
    void notifySave_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("flipAuto");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("saved");
        QTest::newRow("fresh, empty") << R"({"t":2})" << "" << false << "Please fill in the required fields" << "";
        QTest::newRow("blanks only") << R"({"t":2})" << "   " << false << "Please fill in the required fields" << "";
        QTest::newRow("trimmed") << R"({"t":2})" << "  Door open \n" << false << ""
                                 << R"({"t":2,"message":"Door open"})";
        // Automatic messages are written as "dyn":1 with no "message" key.
        QTest::newRow("auto drops the text") << R"({"t":2})" << "kept" << true << "" << R"({"t":2,"dyn":1})";
        // Opens in automatic mode, so the tap turns it off. The field appears, takes "Hi", and
        // "dyn" is gone from the saved action.
        QTest::newRow("auto off again") << R"({"t":2,"dyn":1})" << "Hi" << true << "" << R"({"t":2,"message":"Hi"})";
    }
    void notifySave() {
        QFETCH(QString, action);
        QFETCH(QString, message);
        QFETCH(bool, flipAuto);
        QFETCH(QString, error);
        QFETCH(QString, saved);
        ActionRun run(Screen::ruleNotifyAction, action.toUtf8().constData());
        QCOMPARE(run.page(), QStringLiteral("ruleNotifyPage"));
        // The tap comes before the typing because it decides whether the message field is shown; a
        // hidden field is left alone.
        if (flipAuto) run.rig.named<RuleTapCard>(QStringLiteral("ruleNotifyPage.auto"))->tap();
        if (!run.entry(QStringLiteral("message"))->isHidden()) run.type(QStringLiteral("message"), message);
        run.save();
        // A successful save may already have closed the page. The lookup then gives an empty
        // error, which is what those rows expect.
        QCOMPARE(run.error(QStringLiteral("message")), error);
        QTRY_COMPARE(run.saved(), saved);
        if (!error.isEmpty()) {
            // The next edit clears the error.
            run.type(QStringLiteral("message"), QStringLiteral("x"));
            QCOMPARE(run.error(QStringLiteral("message")), QString());
        }
    }

    // The preview follows the switch and the text; hidden, the field keeps its text.
    void notifyPreview() {
        ActionRun run(Screen::ruleNotifyAction, R"({"t":2})");
        QCOMPARE(run.rig.text(QStringLiteral("ruleNotifyPage.previewMessage")), QStringLiteral("(no message)"));
        // The preview shows the text trimmed, as it would be saved, while the field keeps the
        // blanks; the last check of this test finds them still there.
        run.type(QStringLiteral("message"), QStringLiteral("  Water! "));
        QCOMPARE(run.rig.text(QStringLiteral("ruleNotifyPage.previewMessage")), QStringLiteral("Water!"));
        // Space on the focused card and a click on the switch inside it must both flip the same
        // setting, so one turns it on here and the other turns it off below.
        QTest::keyClick(run.rig.named<QWidget>(QStringLiteral("ruleNotifyPage.auto")), Qt::Key_Space);
        QVERIFY(run.entry(QStringLiteral("message"))->isHidden());
        QCOMPARE(run.rig.text(QStringLiteral("ruleNotifyPage.previewMessage")),
                 QStringLiteral("Device generates the message based on the trigger"));
        run.rig.named<QAbstractButton>(QStringLiteral("ruleNotifyPage.autoSwitch"))->click();
        QCOMPARE(run.entry(QStringLiteral("message"))->text(), QStringLiteral("  Water! "));
    }

    // Checks stop at the first failure: the phone, then an empty message, then its size
    // (measured trimmed).
    void smsSave_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("phoneError");
        QTest::addColumn<QString>("messageError");
        QTest::addColumn<QString>("saved");
        const QString noPhone = QStringLiteral("Please enter your phone number");
        const QString a160(160, u'a');
        // The phone has signs but no digit, so it fails first. The message is empty as well, yet
        // its error must stay empty.
        QTest::newRow("no digits, message not looked at") << "+ (-) " << "" << false << noPhone << "" << "";
        QTest::newRow("empty message") << "0912" << "  " << false << "" << "Please fill in the required fields"
                                       << "";
        // 159 letters and a euro sign are 160 characters but 161 septets, because the euro sign is
        // in the GSM extension table and takes two.
        QTest::newRow("161 septets") << "0912" << a160.left(159) + u'\u20AC' << false << ""
                                     << "Message is too long for one SMS (160 max)." << "";
        // An Arabic letter is outside the GSM 7-bit alphabet, so the whole message counts in
        // 16-bit units with a limit of 70, and 71 is one too many.
        QTest::newRow("71 unicode units") << "0912" << QString(71, u'\u0633') << false << ""
                                          << "Message is too long for one SMS (70 max)." << "";
        // As typed the message is 162 long; trimmed it is exactly 160 and passes. The phone loses
        // its outer blanks but keeps its brackets and dash.
        QTest::newRow("160 and two blanks saves")
            << " +98 (912) 123-45 " << a160 + QStringLiteral("  ") << false << "" << ""
            << QStringLiteral(R"({"t":3,"ph":"+98 (912) 123-45","message":"%1"})").arg(a160);
        // An automatic message needs no text, so the empty field is not an error here.
        QTest::newRow("automatic") << "0912" << "" << true << "" << "" << R"({"t":3,"ph":"0912","dyn":1})";
    }
    void smsSave() {
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QFETCH(bool, automatic);
        QFETCH(QString, phoneError);
        QFETCH(QString, messageError);
        QFETCH(QString, saved);
        ActionRun run(Screen::ruleSmsAction, R"({"t":3})");
        QCOMPARE(run.page(), QStringLiteral("ruleSmsPage"));
        run.type(QStringLiteral("phone"), phone);
        // Typed while the automatic mode is still off, so the field is in its normal state when
        // the text goes in.
        run.type(QStringLiteral("message"), message);
        if (automatic) run.rig.named<RuleTapCard>(QStringLiteral("ruleSmsPage.auto"))->tap();
        run.save();
        // Both errors are compared in every row, so a check that ran on after the first failure
        // would show up as a second error.
        QCOMPARE(run.error(QStringLiteral("phone")), phoneError);
        QCOMPARE(run.error(QStringLiteral("message")), messageError);
        QTRY_COMPARE(run.saved(), saved);
    }

    // The counter measures the text as typed; the phone field drops what a number lacks.
    void smsCounterAndPhone() {
        ActionRun run(Screen::ruleSmsAction, R"({"t":3})");
        QCOMPARE(run.rig.text(QStringLiteral("ruleSmsPage.counter")), QStringLiteral("GSM 7-bit 0/160"));
        // The counter says 162 because it does not trim, although smsSave accepts the same text.
        run.type(QStringLiteral("message"), QString(160, u'a') + QStringLiteral("  "));
        QCOMPARE(run.rig.text(QStringLiteral("ruleSmsPage.counter")), QStringLiteral("GSM 7-bit 162/160"));
        // The emoji forces Unicode for the whole text. It takes two UTF-16 units, so with the two
        // letters before it the count is 4.
        run.type(QStringLiteral("message"), QStringLiteral("\u00E7a\U0001F600"));
        QCOMPARE(run.rig.text(QStringLiteral("ruleSmsPage.counter")), QStringLiteral("Unicode 4/70"));
        // An em dash stands in for the number while the phone field is empty.
        QCOMPARE(run.rig.text(QStringLiteral("ruleSmsPage.previewPhone")), QStringLiteral("\u2014"));
        // As pasted: what a number lacks is dropped, other scripts' digits become 0-9.
        QLineEdit* phone = run.entry(QStringLiteral("phone"))->lineEdit();
        phone->selectAll();
        // The x and the a are dropped and the Persian digit U+06F5 becomes 5. Brackets, blank,
        // plus and dash stay, which gives "+1 (704)5-".
        phone->insert(QStringLiteral("+1 (70x4)\u06F5-a"));
        QCOMPARE(run.entry(QStringLiteral("phone"))->text(), QStringLiteral("+1 (704)5-"));
        // U+2066 and U+2069 isolate the number as left-to-right text, so its signs do not change
        // places inside a right-to-left sentence.
        QCOMPARE(run.rig.text(QStringLiteral("ruleSmsPage.previewPhone")), QStringLiteral("\u2066+1 (704)5-\u2069"));  // kept left to right
        QCOMPARE(run.entry(QStringLiteral("phone"))->lineEdit()->layoutDirection(), Qt::LeftToRight);
    }

    // The rows fix the ring time of a missed call at 1 to 3600 seconds: 0 and 3601 are refused, 1
    // and 3600 are saved. An empty field counts as an error too.
    void callSave_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<int>("mode");  // -1 keep as opened, 0 keep connected, 1 missed call
        QTest::addColumn<QString>("ring");  // "-" leaves the field as opened
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("saved");
        const QString number = QStringLiteral("Enter a number");
        // Nothing is typed into the ring field, so the 15 is the value the editor itself offers
        // for a fresh action.
        QTest::newRow("fresh, missed: 15") << R"({"t":4})" << "0912" << 1 << "-" << "" << R"({"t":4,"ph":"0912","dur":15})";
        QTest::newRow("empty") << R"({"t":4})" << "0912" << 1 << "" << number << "";
        QTest::newRow("zero") << R"({"t":4})" << "0912" << 1 << "0" << number << "";
        QTest::newRow("3601") << R"({"t":4})" << "0912" << 1 << "3601" << number << "";
        QTest::newRow("1") << R"({"t":4})" << "0912" << 1 << "1" << "" << R"({"t":4,"ph":"0912","dur":1})";
        QTest::newRow("3600") << R"({"t":4})" << "0912" << 1 << "3600" << "" << R"({"t":4,"ph":"0912","dur":3600})";
        // 99999 is far out of range, but in this mode the ring field is not checked; "dur":0 is
        // written in place of the old 45.
        QTest::newRow("keep ignores the field") << R"({"t":4,"dur":45})" << "0912" << 0 << "99999" << ""
                                                << R"({"t":4,"ph":"0912","dur":0})";
        // An opened value out of range is neither clamped nor accepted as it was: saving without
        // touching it still reports the error.
        QTest::newRow("5000 as opened") << R"({"t":4,"ph":"1","dur":5000})" << "1" << -1 << "-" << number << "";
        // The ring time 0 is wrong as well, but the phone is checked first and stops the save, so
        // the ring error stays empty.
        QTest::newRow("no digits first") << R"({"t":4})" << "()" << 1 << "0" << "" << "";
    }
    void callSave() {
        QFETCH(QString, action);
        QFETCH(QString, phone);
        QFETCH(int, mode);
        QFETCH(QString, ring);
        QFETCH(QString, error);
        QFETCH(QString, saved);
        ActionRun run(Screen::ruleCallAction, action.toUtf8().constData());
        auto* page = qobject_cast<IFTT_thenCallV*>(run.rig.top());
        QVERIFY(page);
        run.type(QStringLiteral("phone"), phone);
        if (mode >= 0)
            run.rig.named<RuleTapCard>(mode ? QStringLiteral("ruleCallPage.missedCall")
                                            : QStringLiteral("ruleCallPage.keepConnected"))
                ->tap();
        // The ring field belongs to the missed call mode, so that mode is chosen before typing.
        // For a row that tests "keep connected" the mode is then set back, leaving the typed
        // number behind in the field.
        if (ring != u"-") {
            page->chooseMode(IFTT_thenCallV::CallMode::missedCall);
            run.type(QStringLiteral("ring"), ring);
            if (mode == 0) page->chooseMode(IFTT_thenCallV::CallMode::keepConnected);
        }
        run.save();
        QCOMPARE(run.error(QStringLiteral("ring")), error);
        // "()" is the one phone in the table without a digit, so the phone error is expected in
        // that row alone.
        if (phone == u"()") QCOMPARE(run.error(QStringLiteral("phone")), QStringLiteral("Please enter your phone number"));
        QTRY_COMPARE(run.saved(), saved);
    }

    void callOpensAndPreviews() {
        ActionRun run(Screen::ruleCallAction, R"({"t":4,"ph":" 0912 ","dur":45})");
        auto* page = qobject_cast<IFTT_thenCallV*>(run.rig.top());
        // No tap has happened: the 45 seconds in the opened action are what selects the missed
        // call mode.
        QCOMPARE(page->mode(), IFTT_thenCallV::CallMode::missedCall);
        QCOMPARE(run.entry(QStringLiteral("ring"))->text(), QStringLiteral("45"));
        // The blanks around the stored number are gone in the preview, and the number is wrapped
        // in left-to-right isolates.
        QCOMPARE(run.rig.text(QStringLiteral("ruleCallPage.previewPhone")), QStringLiteral("\u20660912\u2069"));
        QCOMPARE(run.rig.text(QStringLiteral("ruleCallPage.previewMode")),
                 QStringLiteral("Missed call alert \u00B7 for 45 seconds"));
        // While the field is empty the preview falls back to 0 seconds, even though saving an
        // empty field is refused.
        run.type(QStringLiteral("ring"), QString());
        QCOMPARE(run.rig.text(QStringLiteral("ruleCallPage.previewMode")),
                 QStringLiteral("Missed call alert \u00B7 for 0 seconds"));
        QTest::keyClick(run.rig.named<QWidget>(QStringLiteral("ruleCallPage.keepConnected")), Qt::Key_Space);
        QCOMPARE(run.rig.text(QStringLiteral("ruleCallPage.previewMode")), QStringLiteral("Keep connected"));
        // With the call kept connected there is no ring time to set, so its whole row is hidden.
        QVERIFY(run.rig.named<QWidget>(QStringLiteral("ruleCallPage.ringRow"))->isHidden());
    }

    // The switch editor's timing fields keep digits only, other scripts' digits as 0-9.
    void switchFieldsKeepDigits() {
        ActionRun run(Screen::ruleSwitchAction, R"({"t":1,"i":5,"s":1})");
        QCOMPARE(run.page(), QStringLiteral("ruleSwitchPage"));
        auto* duration = run.rig.named<QLineEdit>(QStringLiteral("ruleSwitchPage.duration"));
        // The letter and the blank are dropped and the Persian digit U+06F3 becomes 3, so "1a2",
        // that digit and a blank end up as 123.
        duration->insert(QStringLiteral("1a2\u06F3 "));
        QTest::qWait(0);
        // Looked up again by name, so the check reads the field that is on the page now, even if
        // the page has replaced it since the insertion.
        QCOMPARE(run.rig.named<QLineEdit>(QStringLiteral("ruleSwitchPage.duration"))->text(), QStringLiteral("123"));
        qobject_cast<IFTT_thenSwitchV*>(run.rig.top())->save();
        // The output and its state come through unchanged, and the typed duration is added as a
        // number.
        QTRY_COMPARE(run.saved(), QStringLiteral(R"({"t":1,"i":5,"s":1,"dur":123})"));
    }

    // Back after changes hands nothing back.
    void backReturnsNothing_data() {
        // The screen travels through the table as an int and is cast back in the test.
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("action");
        QTest::newRow("notify") << int(Screen::ruleNotifyAction) << R"({"t":2,"message":"a"})";
        QTest::newRow("sms") << int(Screen::ruleSmsAction) << R"({"t":3,"ph":"1","message":"a"})";
        QTest::newRow("call") << int(Screen::ruleCallAction) << R"({"t":4,"ph":"1"})";
    }
    void backReturnsNothing() {
        QFETCH(int, screen);
        QFETCH(QString, action);
        ActionRun run(Screen(screen), action.toUtf8().constData());
        const QString page = run.page();
        // The edit makes sure there is a change that could leak out. The notification editor has
        // no phone field, so its message is changed instead.
        run.type(page == u"ruleNotifyPage" ? QStringLiteral("message") : QStringLiteral("phone"), QStringLiteral("9"));
        QTest::keyClick(run.rig.top(), Qt::Key_Escape);
        // closed without a result is the mark of going back; a save would have filled the result
        // as well.
        QTRY_VERIFY(run.closed);
        QVERIFY(!run.result);
        QCOMPARE(run.rig.topName(), QStringLiteral("firstPage"));
    }
};

HALVO_TEST(MessageActionsTest)
#include "tst_message_actions.moc"
