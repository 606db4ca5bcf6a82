// The schedule editor and the zone editor by object name: save checks with their
// messages, what a save sends and stores on both generations, back without a result, the
// period field, the zone row a tap replaces, and the zone editor's preview.
#include "ScheduleRig.h"
#include "core/util/DisplayText.h"
#include "support/KeyTyping.h"
#include "support/TestRegistry.h"
#include "ui/kit/form/WPickers.h"
#include "ui/schedule/SchedEditV.h"
#include "ui/schedule/SchedOutputEditV.h"
#include "ui/schedule/ScheduleParts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono;

namespace {

// Both fields are shared pointers because the coroutine and the test each hold a copy of this
// struct and must see the same values. done is kept apart from result: an editor left with back
// also yields an empty optional, so result alone can't tell "still open" from "closed without a
// result".
struct EditorRun {
    std::shared_ptr<std::optional<ScheduleM>> result = std::make_shared<std::optional<ScheduleM>>();
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

// The parameters are taken by value so that the coroutine frame owns them while it is suspended;
// references would dangle once openEditor returns. done is set after result, so a test that has
// seen done may read result.
QCoro::Task<> awaitEditor(Navigator* nav, ScreenArgs args, EditorRun run) {
    *run.result = co_await nav->openForResult<ScheduleM>(Screen::scheduleEditor, std::move(args));
    *run.done = true;
}

// Starts the editor and returns while it is still open; the caller then drives the page and waits
// on run.done. The schedule text is parsed in this call, so a pointer into a temporary QByteArray
// is enough. Callers put the module into the rig first.
EditorRun openEditor(ScheduleRig& rig, const char* schedule) {
    EditorRun run;
    QCoro::connect(awaitEditor(rig.navigator, ScreenArgs::record(QStringLiteral("M1"), ScheduleM::fromMap(js(schedule))),
                               run),
                   rig.window.get(), [] {});
    return run;
}

// Null when the page in front is of another class, so QVERIFY(editor(rig)) also checks that the
// editor is still the top page.
SchedEditV* editor(ScheduleRig& rig) { return qobject_cast<SchedEditV*>(rig.top()); }

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for its
// namesake. Test slots build their own ScheduleRig, so no state passes between them. Effects that
// arrive through the event loop are awaited with QTRY_ macros; a plain QCOMPARE needs the effect
// to be there already.
class SchedEditTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveChecks_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<QString>("info");
        // The record also has wd 0 and no ss, yet only the name message is expected: a missing
        // name is reported ahead of anything else, and alone.
        QTest::newRow("new, no name") << 1 << R"({"i":3,"e":true,"wd":0,"t":1,"zones":[]})" << "Enter a schedule name";
        // wd is a bit mask of weekdays, so 0 means no day is chosen.
        QTest::newRow("older, no days") << 0 << R"({"n":"A","i":3,"e":true,"wd":0,"ss":[60],"t":1,"zones":[]})"
                                        << "Select days";
        // wd 5 is 1 + 4, days 0 and 2, so the days pass and the two entries in ss are what stops
        // the save.
        QTest::newRow("older, two starts") << 0 << R"({"n":"A","i":3,"e":true,"wd":5,"ss":[60,90],"t":1,"zones":[]})"
                                           << "Legacy v0 devices require exactly one weekly start time.";
    }
    void saveChecks() {
        QFETCH(int, generation);
        QFETCH(QString, schedule);
        QFETCH(QString, info);
        ScheduleRig rig;
        rig.put(scheduleModule(generation, "[]", rig.clock.now()));
        EditorRun run = openEditor(rig, schedule.toUtf8().constData());
        QVERIFY(editor(rig));
        rig.click(QStringLiteral("scheduleEditorPage.save"));
        // The whole list is compared, so a second message would fail the row too. Waiting for the
        // message first gives the check below its meaning: by then the save has been judged.
        QTRY_COMPARE(rig.ui.infos, QStringList{info});
        QCOMPARE(rig.methods().count(QStringLiteral("sched.upsert")), 0);
        QVERIFY(editor(rig));
        QVERIFY(!*run.done);
    }

    // What is sent is what is stored: the older generation's form, read back, so steps and
    // starts it cannot carry do not linger in the list.
    void saveSendsAndStores_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("stored");
        // The second step has dur 0 and no cmd, and the current generation keeps it as it is, with
        // both starts.
        QTest::newRow("current") << 1
                                 << R"({"n":"A","i":3,"e":true,"wd":5,"ss":[60,90],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":0,"del":5}]})"
                                 << R"([{"n":"A","i":3,"e":true,"wd":5,"ss":[60,90],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":0,"del":5}]}])";
        // The older form uses other keys: n becomes name, i becomes id, cmd becomes state, and the
        // start at minute 60 becomes h 1, m 0, s 0. The step on sid 1 is not sent. Reading this
        // form back gives ss [60] and a single zone, which is what the stored column expects.
        QTest::newRow("older") << 0
                               << R"({"name":"A","id":3,"e":true,"wd":5,"h":1,"m":0,"s":0,"t":1,"zones":[{"sid":0,"dur":600,"del":0,"state":1}]})"
                               << R"([{"n":"A","i":3,"e":true,"wd":5,"ss":[60],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1}]}])";
    }
    void saveSendsAndStores() {
        QFETCH(int, generation);
        QFETCH(QString, sent);
        QFETCH(QString, stored);
        ScheduleRig rig;
        rig.put(scheduleModule(generation, "[]", rig.clock.now()));
        // The older record starts with one entry in ss, since two would be stopped by the check
        // that saveChecks covers. It still has the second step, so the row can show that step
        // being dropped.
        const char* schedule = generation == 1
            ? R"({"n":"A","i":3,"e":true,"wd":5,"ss":[60,90],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":0,"del":5}]})"
            : R"({"n":"A","i":3,"e":true,"wd":5,"ss":[60],"t":1,"zones":[{"sid":0,"dur":600,"del":0,"cmd":1},{"sid":1,"dur":0,"del":5}]})";
        EditorRun run = openEditor(rig, schedule);
        rig.click(QStringLiteral("scheduleEditorPage.save"));
        QTRY_VERIFY(*run.done);
        QVERIFY(run.result->has_value());
        // Compared as text, so key order counts as well as the values. calls.back() is the save
        // only as long as no other request follows it.
        QCOMPARE(dumpJsonQ(rig.bench.f.requests.calls.back().request.at("params")), sent);
        QCOMPARE(rig.storedScheds(), stored);
    }

    // A name of a megabyte from a module: the list and the editor show its start, cut; a
    // save, even after the name dialog was confirmed as it showed the name, sends the whole
    // name back; a name the user types replaces it.
    void hugeNameShownCutAndKept() {
        // 1 + 1048576 characters, and each U+0634 takes two bytes in UTF-8, so the record is a
        // little over 2 MiB.
        const QString huge = QStringLiteral("N") + QString(1 << 20, u'\u0634');
        QString schedule = QStringLiteral(R"({"n":"%1","i":1,"e":true,"wd":1,"ss":[60],"t":1,"zones":[]})").arg(huge);
        const QByteArray utf8 = schedule.toUtf8();
        ScheduleRig rig;
        rig.put(scheduleModule(1, (QByteArray("[") + utf8 + "]").constData(), rig.clock.now()));
        rig.navigator->open(Screen::schedules, ScreenArgs::module(QStringLiteral("M1")));
        qsizetype longest = 0;
        for (const QLabel* l : rig.window->findChildren<QLabel*>()) longest = std::max(longest, l->text().size());
        // The message gives only the length, as the text itself could run to a million characters.
        QVERIFY2(longest <= text::kDisplayChars, qPrintable(QString::number(longest)));
        rig.navigator->backToFirst();

        EditorRun run = openEditor(rig, utf8.constData());
        SchedEditV* page = editor(rig);
        for (const QLabel* l : page->findChildren<QLabel*>()) QVERIFY(l->text().size() <= text::kDisplayChars);
        rig.click(QStringLiteral("scheduleEditorPage.nameEdit"));
        QWidget* dlg = nullptr;
        // The dialog opens through the event loop, so the lookup is repeated inside the macro; the
        // extra parentheses make the assignment the tested value.
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
        // Return confirms the field untouched, while it holds the cut text. Were that taken as a
        // new name, the save below would send the short form.
        QTest::keyClick(dlg->findChild<QLineEdit*>(QStringLiteral("nameField")), Qt::Key_Return);
        QTRY_VERIFY(!rig.overlay(QStringLiteral("dEditName2")));
        page->setWeekday(3, true);
        rig.click(QStringLiteral("scheduleEditorPage.save"));
        QTRY_VERIFY(*run.done);
        const Json& sent = rig.bench.f.requests.calls.back().request.at("params");
        QVERIFY(toQ(sent.at("n").get<std::string>()) == huge);

        EditorRun typed = openEditor(rig, utf8.constData());
        rig.click(QStringLiteral("scheduleEditorPage.nameEdit"));
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("dEditName2"))));
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("nameField"));
        // Without the selection the typed letters would be added to the shown name instead of
        // replacing it.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Lawn"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(editor(rig)->copy().name, std::optional<QString>(QStringLiteral("Lawn")));
    }

    // A failed save keeps the page and the user's copy; back then gives no result and the
    // stored list is untouched.
    void failedSaveThenBack() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, R"([{"n":"A","i":1,"e":true,"wd":1,"ss":[60],"t":1,"zones":[]}])", rig.clock.now()));
        EditorRun run = openEditor(rig, R"({"n":"A","i":1,"e":true,"wd":1,"ss":[60],"t":1,"zones":[]})");
        SchedEditV* page = editor(rig);
        // Day 3 is bit 8, so wd goes from 1 to 9. This is the edit that has to survive the failed
        // save.
        page->setWeekday(3, true);
        rig.bench.replyWith(QStringLiteral(R"({"error":{"code":1,"message":"Flash busy"}})"));
        rig.click(QStringLiteral("scheduleEditorPage.save"));
        QTRY_VERIFY(!page->failureText().isEmpty());
        QCOMPARE(page->copy().wd.value_or(0), 9);
        // The list was given to the module only, not written to the store, so "none" means that
        // the failed save wrote nothing.
        QCOMPARE(rig.storedScheds(), QStringLiteral("none"));
        // Set before back(), because leaving with an unsaved edit asks a question and this is the
        // answer it gets.
        rig.ui.confirmAnswer = true;  // discard the changes
        rig.navigator->back();
        // done has to be awaited first: result is empty from the start, so checking it alone would
        // pass even if the editor had not closed.
        QTRY_VERIFY(*run.done);
        QVERIFY(!run.result->has_value());
    }

    void periodField() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openEditor(rig, R"({"n":"P","i":1,"t":2,"fe":1700000000,"per":7200,"ss":[60],"es":[120],"zones":[]})");
        SchedEditV* page = editor(rig);
        // per is in seconds and the field shows it in a fitting unit: 7200 s is 2 hours.
        QCOMPARE(rig.named<QLineEdit>(QStringLiteral("scheduleEditorPage.periodValue"))->text(), QStringLiteral("2"));
        QVERIFY(rig.named(QStringLiteral("scheduleEditorPage.range0")));
        // Text that is no whole number above 0 leaves the period alone.
        for (const QString& typed : {QStringLiteral("0"), QStringLiteral("-4"), QStringLiteral("x")}) {
            // Looked up again on each pass, because an edit can rebuild the page and replace the
            // field.
            auto* field = rig.named<QLineEdit>(QStringLiteral("scheduleEditorPage.periodValue"));
            field->selectAll();
            test::typeInto(field, typed);
            // The expected value is already there, so a QTRY_ check would pass at once. The wait
            // lets pending events run, so a wrong change would show.
            QTest::qWait(1);
            QCOMPARE(page->copy().period.value_or(0), 7200);
        }
        auto* field = rig.named<QLineEdit>(QStringLiteral("scheduleEditorPage.periodValue"));
        field->selectAll();
        // The unit is still hours: 24 × 3600 = 86400 s. That is a whole day, so the field then
        // changes to "1" with the unit "Day".
        QTest::keyClicks(field, QStringLiteral("24"));
        QTRY_COMPARE(page->copy().period.value_or(0), 86400);
        QTRY_COMPARE(rig.named<QLineEdit>(QStringLiteral("scheduleEditorPage.periodValue"))->text(), QStringLiteral("1"));
        QCOMPARE(rig.named<QComboBox>(QStringLiteral("scheduleEditorPage.periodUnit"))->currentText(),
                 QStringLiteral("Day"));
        QVERIFY(!rig.named(QStringLiteral("scheduleEditorPage.range0")));  // hidden, kept until save
        QCOMPARE(page->copy().starts.size(), 1);
        // Digits of every script are their values: three days, in Persian and Arabic-Indic.
        for (const QString& typed : {QStringLiteral("\u06F3"), QStringLiteral("\u0663")}) {
            // Back to one day before each script; otherwise the second pass would find the three
            // days left by the first and pass without reading its digit.
            page->setPeriodValue(1);
            auto* days = rig.named<QLineEdit>(QStringLiteral("scheduleEditorPage.periodValue"));
            days->selectAll();
            test::typeInto(days, typed);
            QTRY_COMPARE(page->copy().period.value_or(0), 3 * 86400);
        }
        // Beyond what the module holds: refused, the period stays.
        page->setPeriodValue(1);
        // The value 1 stays and only its unit changes, so the period goes from 86400 s to 60 s.
        page->setPeriodUnit(schedule::PeriodDisplayUnit::minutes);
        QCOMPARE(page->copy().period.value_or(0), 60);
        // 40000000 minutes would be 2400000000 s, more than a signed 32-bit integer can hold
        // (2147483647).
        page->setPeriodValue(40000000);
        QCOMPARE(page->copy().period.value_or(0), 60);
        QVERIFY(!page->failureText().isEmpty());
    }

    // The pills show the chosen type and days after every rebuild; a tap on the chosen type
    // keeps it chosen and changes nothing.
    void typeAndDayPills() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openEditor(rig, R"({"n":"W","i":1,"t":1,"wd":1,"ss":[60],"zones":[]})");
        SchedEditV* page = editor(rig);
        // Finds the pill by name on each call. A rebuild replaces the buttons, so a pointer kept
        // across a click could dangle.
        const auto pill = [&rig](const QString& name) {
            return rig.named<QAbstractButton>(QStringLiteral("scheduleEditorPage.") + name);
        };
        QVERIFY(pill(QStringLiteral("typeWeekly"))->isChecked());
        QVERIFY(!pill(QStringLiteral("typePeriodic"))->isChecked());
        QVERIFY(pill(QStringLiteral("day0"))->isChecked());
        QVERIFY(!pill(QStringLiteral("day3"))->isChecked());

        rig.click(QStringLiteral("scheduleEditorPage.day3"));
        QTRY_COMPARE(page->copy().wd.value_or(0), 9);
        // The pill may be absent for a moment during the rebuild, hence the null test before
        // isChecked().
        QTRY_VERIFY(pill(QStringLiteral("day3")) && pill(QStringLiteral("day3"))->isChecked());

        rig.click(QStringLiteral("scheduleEditorPage.typeWeekly"));
        QTest::qWait(1);
        QVERIFY(pill(QStringLiteral("typeWeekly"))->isChecked());
        QCOMPARE(page->copy().starts.size(), 1);
        QCOMPARE(page->copy().wd.value_or(0), 9);

        rig.click(QStringLiteral("scheduleEditorPage.typePeriodic"));
        QTRY_VERIFY(!pill(QStringLiteral("day0")));  // rebuilt with the periodic sections
        QVERIFY(pill(QStringLiteral("typePeriodic"))->isChecked());
        QVERIFY(!pill(QStringLiteral("typeWeekly"))->isChecked());
        // A switch to periodic starts with a period of two days (2 × 86400 s) and drops the weekly
        // start times.
        QCOMPARE(page->copy().period.value_or(0), 172800);
        QVERIFY(page->copy().starts.isEmpty());
    }

    // The record already holds five starts, so the tap on add has to end in the message, without
    // the time sheet opening.
    void startTimesAtMostFive() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openEditor(rig, R"({"n":"W","i":1,"t":1,"wd":1,"ss":[1,2,3,4,5],"zones":[]})");
        rig.click(QStringLiteral("scheduleEditorPage.addStart"));
        QCOMPARE(rig.ui.infos, QStringList{QStringLiteral("You can select at most 5 start times")});
        QVERIFY(!rig.overlay(QStringLiteral("scheduleTimeSheet")));
    }

    // Two steps on one output: the tapped row is the one replaced.
    void zoneTapReplacesThatRow() {
        // Both steps have sid 0, so a replacement that looked up its row by output would hit the
        // first one. The durations 60 and 120 tell the rows apart.
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openEditor(rig, R"({"n":"Z","i":1,"t":1,"wd":1,"ss":[60],"zones":[{"sid":0,"dur":60,"del":0},{"sid":0,"dur":120,"del":300}]})");
        SchedEditV* page = editor(rig);
        rig.click(QStringLiteral("scheduleEditorPage.zone1.open"));
        auto* zonePage = qobject_cast<SchedOutputEditV*>(rig.top());
        QVERIFY(zonePage);
        QCOMPARE(zonePage->zone().duration, 120);
        zonePage->setCommand(0);
        rig.click(QStringLiteral("scheduleOutputPage.save"));
        QTRY_COMPARE(page->copy().zones->at(1).cmd.value_or(-1), 0);
        // Neither step came with a cmd, and -1 stands for that absence: the first row must still
        // have none.
        QCOMPARE(page->copy().zones->at(0).cmd.value_or(-1), -1);
        QTRY_VERIFY(rig.named(QStringLiteral("scheduleEditorPage.zone0.open")));
        // Back from the zone editor keeps the step as it was.
        rig.click(QStringLiteral("scheduleEditorPage.zone0.open"));
        qobject_cast<SchedOutputEditV*>(rig.top())->setDuration(999);
        rig.navigator->back();
        QTRY_COMPARE(rig.top(), static_cast<QWidget*>(page));
        // A result that wrongly came back from the zone editor would land a little later; checking
        // at once could miss it.
        QTest::qWait(20);
        QCOMPARE(page->copy().zones->at(0).duration, 60);
    }

    // Each step row and each output in the add picker shows that output's own icon;
    // "toggle1" stands for an output without one and for one the module does not know.
    void outputIcons() {
        ScheduleRig rig;
        ModuleVM m = scheduleModule(1, "[]", rig.clock.now());
        QList<ModuleDOut> outs = m.outputs();
        // Outputs 0 and 2 get different icons and output 1 is left without one. The step on sid 7
        // refers to an output outside the module's list.
        outs[0].icon = CIcon::douts().value(2);
        outs[2].icon = CIcon::douts().value(3);
        m.douts = shareList(outs);
        rig.put(m);
        openEditor(rig, R"({"n":"Z","i":1,"t":1,"wd":1,"ss":[60],"zones":[{"sid":0,"dur":60,"del":0},{"sid":7,"dur":60,"del":0}]})");
        QVERIFY(editor(rig));
        auto rowIcon = [&rig](int i) {
            // The card is found by row index, and icons are compared by address, so a match means
            // the same icon object and not a lookalike.
            auto* row = qobject_cast<ScheduleRowCard*>(rig.named(QStringLiteral("scheduleEditorPage.zone%1.open").arg(i)));
            return row ? row->icon() : nullptr;
        };
        QCOMPARE(rowIcon(0), CIcon::douts().value(2));
        QCOMPARE(rowIcon(1), &CIcon::toggle1());

        rig.click(QStringLiteral("scheduleEditorPage.addZone"));
        QWidget* picker = nullptr;
        QTRY_VERIFY((picker = rig.overlay(QStringLiteral("dPicker"))));
        auto pickerIcon = [picker](int row) -> const CIcon* {
            QWidget* r = picker->findChild<QWidget*>(QStringLiteral("pickerRow_%1").arg(row));
            auto* view = r ? r->findChild<OutputIconView*>(QStringLiteral("outputIcon")) : nullptr;
            return view ? &view->icon() : nullptr;
        };
        // Outputs 1 (no icon) and 2; output 0 already has a step.
        QCOMPARE(pickerIcon(0), &CIcon::toggle1());
        QCOMPARE(pickerIcon(1), CIcon::douts().value(3));
        // Closes the picker so that it is not left open when the rig is torn down.
        QTest::keyClick(picker, Qt::Key_Escape);
    }

    // With no steps, the message and its hint take the place of the timeline.
    void noOutputsShownTwice() {
        ScheduleRig rig;
        rig.put(scheduleModule(1, "[]", rig.clock.now()));
        openEditor(rig, R"({"n":"Z","i":1,"t":1,"zones":[]})");
        QVERIFY(rig.named(QStringLiteral("scheduleEditorPage.noOutputs")));
        QVERIFY(rig.named(QStringLiteral("scheduleEditorPage.noOutputsHint")));
        QVERIFY(!rig.named(QStringLiteral("scheduleEditorPage.timeline")));
    }

    // The strip turns stale the moment the reading passes 600 s, without any action.
    void clockExpiry() {
        ScheduleRig rig;
        ModuleVM m = scheduleModule(1, "[]", rig.clock.now());
        m.uat = rig.clock.now() - seconds(590);
        // The device time is set to the same moment as the reading, so the clock itself is right
        // and only the reading's age can bring up the strip.
        m.time = duration_cast<seconds>(m.uat->time_since_epoch()).count();
        rig.put(m);
        openEditor(rig, R"({"n":"Z","i":1,"t":1,"zones":[]})");
        QVERIFY(editor(rig)->isClockExpiryArmed());
        QVERIFY(!rig.named(QStringLiteral("scheduleEditorPage.clockStrip"))->isVisible());
        // 590 s + 10 s is exactly 600 s, which still counts as fresh; the 2 ms added below cross
        // the limit. The rig's clock is moved by hand, so no real time has to pass.
        rig.clock.advance(milliseconds(10000));
        QVERIFY(!rig.named(QStringLiteral("scheduleEditorPage.clockStrip"))->isVisible());
        rig.clock.advance(milliseconds(2));
        QTRY_VERIFY(rig.named(QStringLiteral("scheduleEditorPage.clockStrip"))->isVisible());
    }

    void zonePreview_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<bool>("warning");
        // A dur of 0 means no end: the output stays in its state, and the warning shows.
        QTest::newRow("new step") << R"({"sid":0,"dur":0,"del":0,"cmd":1})"
                                  << "Turn Pump On|Leave it On until another command changes it" << false << true;
        // cmd 0 opens the advanced part from the start, and the closing line names the opposite
        // state.
        QTest::newRow("off step") << R"({"sid":0,"dur":60,"del":0,"cmd":0})"
                                  << "Turn Pump Off|Keep it Off for 1 minute|Then turn it On" << true << false;
        // del 90 adds the waiting line in front; without a delay the preview begins with the turn
        // itself.
        QTest::newRow("delayed") << R"({"sid":0,"dur":600,"del":90,"cmd":1})"
                                 << "Wait 1 minute and 30 seconds after schedule starts|Turn Pump On|"
                                    "Keep it On for 10 minutes|Then turn it Off"
                                 << false << false;
        // A command other than 0 or 1 is previewed as Off but, unlike 0, leaves the advanced part
        // closed. The warning comes from dur 0, as in the first row.
        QTest::newRow("unknown command") << R"({"sid":0,"dur":0,"del":0,"cmd":7})"
                                         << "Turn Pump Off|Leave it Off until another command changes it" << false
                                         << true;
    }
    void zonePreview() {
        QFETCH(QString, zone);
        QFETCH(QString, lines);
        QFETCH(bool, advanced);
        QFETCH(bool, warning);
        ScheduleRig rig;
        ScreenArgs args = ScreenArgs::record(QStringLiteral("M1"), ZoneM::fromMap(js(zone.toUtf8().constData())));
        // The output's name travels in the arguments' text and is the "Pump" in the expected
        // lines.
        args.text = QStringLiteral("Pump");
        rig.navigator->open(Screen::scheduleOutputEditor, args);
        auto* page = qobject_cast<SchedOutputEditV*>(rig.top());
        QVERIFY(page);
        QCOMPARE(page->previewLines().join(u'|'), lines);
        QCOMPARE(page->isAdvancedExpanded(), advanced);
        QCOMPARE(rig.named(QStringLiteral("scheduleOutputPage.zeroWarning"))->isVisible(), warning);
        // The expected state is read from the row's own JSON: On is checked for cmd 1 alone, so
        // cmd 7 leaves it unchecked.
        QCOMPARE(rig.named<QAbstractButton>(QStringLiteral("scheduleOutputPage.on"))->isChecked(),
                 zone.contains(QStringLiteral(R"("cmd":1)")));
        // Hours do not wrap at a day: 93600 s is shown as 26 hours, not as 2.
        QCOMPARE(page->formatDuration(26 * 3600), QStringLiteral("26:00:00"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output has to be included below it,
// after the full definition.
HALVO_TEST(SchedEditTest)
#include "tst_sched_edit.moc"
