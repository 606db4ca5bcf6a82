// The automatic control list and editor by object name: the card texts, a new control's id
// and defaults, the switch sent as a copy, delete behind a question, the editor's band
// edits, its checks in order, one request for two quick Saves and a first control for a
// module that stores no control list yet.
#include "../rules/RulesRig.h"
#include "core/rules/AutomaticControlEditing.h"
#include "support/TestRegistry.h"
#include "ui/controls/ACEditV.h"
#include "ui/controls/ACsV.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// A null pointer leaves the module with a default SharedList, the case of no control list at all,
// while "[]" gives a list that exists and is empty. missingCollectionCreated depends on that
// difference.
ModuleVM acModule(const char* controls) {
    ModuleVM m = ruleModule(1, "[]");
    QList<AutomaticControlM> list;
    if (controls)
        for (const Json& item : js(controls)) list << AutomaticControlM::fromMap(item);
    m.acs = controls ? shareList(list) : SharedList<AutomaticControlM>();
    return m;
}

// The module goes into the list before the page opens, so the page finds it. The result is null
// when the page on top is of another type.
ACsV* openControls(RulesRig& rig, const char* controls) {
    rig.put(acModule(controls));
    rig.navigator->open(Screen::automaticControls, ScreenArgs::module(QStringLiteral("M1")));
    return qobject_cast<ACsV*>(rig.top());
}

// The two JSON texts are independent: "controls" is what the module lists and "control" is the
// record the editor starts from, so an editor can open on a control that is not listed. It opens
// straight over the first page, which is why a successful save or a back leads to "firstPage" in
// these tests and not to the control list.
ACEditV* openControlEditor(RulesRig& rig, const char* controls, const char* control) {
    rig.put(acModule(controls));
    rig.navigator->open(Screen::automaticControlEditor,
                        ScreenArgs::record(QStringLiteral("M1"), AutomaticControlM::fromMap(js(control))));
    return qobject_cast<ACEditV*>(rig.top());
}

QString cardText(const RulesRig& rig, int64_t id, const char* key) {
    return rig.text(QStringLiteral("automaticControlsPage.card.%1.%2").arg(id).arg(QLatin1String(key)));
}

}  // namespace

// Controls are written as JSON with their stored keys and mostly read back through toMap().
// Comparing the dumped text also checks key order, absent keys and number form: a setpoint given
// as 22 comes back as 22.0.
class AutomaticControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cardTexts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("texts");  // state, type, lower, upper, rule, stable, current
        // "s" is the middle of the band and "h" half its width, so 22 and 1.5 give 22 - 1.5 = 20.5
        // and 22 + 1.5 = 23.5. With "oin" 1 the output is on below the band, with 0 above it.
        QTest::newRow("on below, watched value")
            << R"({"i":1,"n":"Heat","e":1,"t":1,"i1":7,"i2":0,"io":5,"oin":1,"s":22,"h":1.5,"st":90})"
            << QStringList{"Enabled", "Controller Temperature & Humidity", "Lower: 20.5", "Upper: 23.5",
                           "ON below 20.5 / OFF above 23.5", "Stable: 90 seconds", "Current Value: 21.5"};
        QTest::newRow("on above, one second")
            << R"({"i":1,"e":0,"i1":7,"i2":0,"oin":0,"s":22,"h":1.5,"st":1})"
            << QStringList{"Disabled", "Controller Temperature & Humidity", "Lower: 20.5", "Upper: 23.5",
                           "ON above 23.5 / OFF below 20.5", "Stable: 1 second", "Current Value: 21.5"};
        // Without "h" neither end can be worked out, so both show a dash although "s" is set. A
        // sensor that cannot be found leaves the type and the current value blank, and an absent
        // "oin" reads as on above.
        QTest::newRow("no band, value gone") << R"({"i":1,"i1":9,"i2":0,"s":22})"
                                             << QStringList{"Disabled", "Controller ", "Lower: -", "Upper: -",
                                                            "ON above - / OFF below -", "Stable: Disabled",
                                                            "Current Value: "};
        // Ends are rounded to one decimal: -0.04 - 0.01 = -0.05 shows as -0.1, and -0.04 + 0.01 =
        // -0.03 shows as -0.0, keeping its minus sign. The chosen value still has a type to name,
        // but no reading to show.
        QTest::newRow("value without reading")
            << R"({"i":1,"i1":7,"i2":1,"s":-0.04,"h":0.01,"st":0})"
            << QStringList{"Disabled", "Controller Temperature", "Lower: -0.1", "Upper: -0.0", "ON above -0.0 / OFF below -0.1",
                           "Stable: Disabled", "Current Value: "};
    }
    void cardTexts() {
        QFETCH(QString, control);
        QFETCH(QStringList, texts);
        RulesRig rig;
        // Each row's control has id 1, which is the card read below. The temporary byte array
        // lives until the call ends, so its pointer stays valid while the list is parsed.
        openControls(rig, (QByteArray("[") + control.toUtf8() + "]").constData());
        QStringList shown;
        // The keys follow the order of the "texts" column; the two lists are compared position by
        // position.
        for (const char* key : {"state", "type", "lower", "upper", "rule", "stable", "current"})
            shown << cardText(rig, 1, key);
        QCOMPARE(shown, texts);
    }

    // Add: the first free id (100 when 1..99 are taken) and the defaults from the module's
    // first sensor value and first output.
    void addDefaults_data() {
        QTest::addColumn<QString>("controls");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("created");
        QString all = QStringLiteral("[");
        for (int i = 1; i <= 99; ++i) all += QStringLiteral(R"({"i":%1},)").arg(i);
        // Drops the comma after the last item, which JSON does not allow.
        all.chop(1);
        all += u']';
        // Ids 1, 2 and 4 are taken, so the new control gets 3, not 5. Its setpoint 21.5 is the
        // current reading of the first sensor value, with a half width of 1.0.
        QTest::newRow("gap") << R"([{"i":1},{"i":2},{"i":4}])" << false
                             << R"({"i":3,"e":1,"t":1,"i1":7,"i2":0,"io":0,"oin":1,"s":21.5,"h":1.0,"st":0})";
        QTest::newRow("all taken") << all << false
                                   << R"({"i":100,"e":1,"t":1,"i1":7,"i2":0,"io":0,"oin":1,"s":21.5,"h":1.0,"st":0})";
        // With nothing to choose from, the sensor and output keys are left out altogether rather
        // than written as 0, which would be a valid output id; the setpoint falls back to 0.0.
        QTest::newRow("no sensor, no output") << "[]" << true << R"({"i":1,"e":1,"t":1,"oin":1,"s":0.0,"h":1.0,"st":0})";
    }
    void addDefaults() {
        QFETCH(QString, controls);
        QFETCH(bool, bare);
        QFETCH(QString, created);
        RulesRig rig;
        ModuleVM m = acModule(controls.toUtf8().constData());
        // The lists are emptied before the module is put, since the add button takes its defaults
        // from the module the page sees.
        if (bare) {
            m.douts = shareList(QList<ModuleDOut>{});
            m.sensors_v1 = shareList(QList<SensorVM1>{});
        }
        rig.put(m);
        rig.navigator->open(Screen::automaticControls, ScreenArgs::module(QStringLiteral("M1")));
        rig.click(QStringLiteral("automaticControlsPage.add"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("automaticControlEditorPage"));
        auto* editor = qobject_cast<ACEditV*>(rig.top());
        // std::as_const picks the const copy(), so the control is only read here. The whole text
        // is compared, so an extra or missing key fails the row as well.
        QCOMPARE(dumpJsonQ(std::as_const(*editor).copy().toMap()), created);
        QCOMPARE(editor->title(), QStringLiteral("New controller"));
        QCOMPARE(rig.ui.errors, QStringList());
    }

    // The switch sends a copy with "e" flipped (absent counts as off) and shows the asked
    // position until the answer; the listed control never changes.
    void toggleSendsCopy() {
        RulesRig rig;
        // Commands work on this stored document while the page reads the fake module list, so the
        // same control is placed in both. A change to one does not show up in the other by itself.
        rig.bench.f.data->set(js(R"({"t":"acs","_v":1,"_c":3,"mid":"M1","items":[{"i":2,"n":"Fan"}]})"),
                              QStringLiteral("M1-acs"));
        ACsV* page = openControls(rig, R"([{"i":2,"n":"Fan"}])");
        const QString sw = QStringLiteral("automaticControlsPage.card.2.switch");
        QVERIFY(!rig.named<QAbstractButton>(sw)->isChecked());
        // The reply is held for 500 ms of the fake clock, so the pending state lasts until the
        // test moves the clock. Without the hold it could be over before the checks below run.
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = std::chrono::milliseconds(500);
        rig.click(sw);
        QTRY_VERIFY(page->isPending(2));
        QVERIFY(rig.named<QAbstractButton>(sw)->isChecked());
        // The switch is locked while its request is pending, so a second press cannot send the
        // opposite value.
        QVERIFY(!rig.named<QAbstractButton>(sw)->isEnabled());
        QTRY_COMPARE(rig.methods(), QStringList{QStringLiteral("acs.upsert")});
        // The listed control has no "e", which counts as off, so the copy gains "e":1 and keeps
        // its other fields.
        QCOMPARE(rig.lastParams(), QStringLiteral(R"({"i":2,"n":"Fan","e":1})"));
        QVERIFY(!rig.modules->find(QStringLiteral("M1"))->automaticControls().first().enabled);
        // Moving the clock by exactly the hold releases the reply, which ends the pending state
        // and brings the toast.
        rig.clock.advance(std::chrono::milliseconds(500));
        QTRY_VERIFY(!page->isPending(2));
        QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("Saved")});
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("methods");
        QTest::newRow("no") << false << QStringList();
        QTest::newRow("yes") << true << QStringList{QStringLiteral("acs.del_by_id")};
    }
    void deleteAsksFirst() {
        QFETCH(bool, yes);
        QFETCH(QStringList, methods);
        RulesRig rig;
        openControls(rig, R"([{"i":4,"n":"Fan"}])");
        rig.click(QStringLiteral("automaticControlsPage.card.4.delete"));
        // The dialog must be on screen before it can be answered, so the test waits for it.
        QTRY_VERIFY(rig.overlay(QStringLiteral("dConfirmation")));
        QVERIFY(rig.answer(yes));
        QTRY_COMPARE(rig.methods(), methods);
        // A delete sends the id alone, not the whole control.
        if (yes) QCOMPARE(rig.lastParams(), QStringLiteral(R"({"i":4})"));
    }

    // The band's other end stays where it is; text that is not a number changes nothing.
    void thresholds_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("band");
        // 22 and 1 give the ends 21 and 23. The upper end stays at 23, so a lower end of 18 makes
        // the middle (18 + 23) / 2 = 20.5 and the half width (23 - 18) / 2 = 2.5.
        QTest::newRow("lower 18") << R"({"i":1,"s":22,"h":1})" << true << "18" << R"("s":20.5,"h":2.5)";
        // Without "s" there is no other end to keep, so the lower end is set one below the typed
        // 30: 29 to 30 has its middle at 29.5 and half width 0.5. The stored "h" of 1 is not used.
        QTest::newRow("upper 30, no band") << R"({"i":1,"h":1})" << false << "30" << R"("s":29.5,"h":0.5)";
        // Crossed ends are accepted while editing: 25 and 23 give the middle 24 and a half width
        // of -1. Typing is not blocked, and the order of the ends is a matter for the checks at
        // Save.
        QTest::newRow("lower above upper") << R"({"i":1,"s":22,"h":1})" << true << "25" << R"("s":24.0,"h":-1.0)";
        QTest::newRow("comma ignored") << R"({"i":1,"s":22,"h":1})" << true << "2,5" << R"("s":22.0,"h":1.0)";
        // Blanks are trimmed before reading; the lower end stays at 21, so (21 + 24.5) / 2 = 22.75
        // and (24.5 - 21) / 2 = 1.75.
        QTest::newRow("blanks around") << R"({"i":1,"s":22,"h":1})" << false << " 24.5 " << R"("s":22.75,"h":1.75)";
        // Qt reads "inf" as a valid double, so a successful conversion is not enough and the value
        // must also be finite.
        QTest::newRow("infinity ignored") << R"({"i":1,"s":22,"h":1})" << false << "inf" << R"("s":22.0,"h":1.0)";
    }
    void thresholds() {
        QFETCH(QString, control);
        QFETCH(bool, lower);
        QFETCH(QString, typed);
        QFETCH(QString, band);
        RulesRig rig;
        ACEditV* page = openControlEditor(rig, "[]", control.toUtf8().constData());
        if (lower)
            page->applyLower(typed);
        else
            page->applyUpper(typed);
        // Only the band is searched for, so the other keys may differ between rows, but "s" and
        // "h" have to stand next to each other in the dump.
        QVERIFY2(dumpJsonQ(std::as_const(*page).copy().toMap()).contains(band), qPrintable(dumpJsonQ(std::as_const(*page).copy().toMap())));
    }

    void editableNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 20.0 << "20.0";
        QTest::newRow("negative whole") << -3.0 << "-3.0";
        QTest::newRow("half") << 22.5 << "22.5";
        // 0.1 has no exact binary form; the text is the shortest one that reads back as the same
        // double, not a long row of digits.
        QTest::newRow("shortest") << 0.1 << "0.1";
    }
    void editableNumber() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(acs::editableNumber(value), text);
        // The text has to survive the way back too, so that opening a field and leaving it
        // unchanged does not shift the value.
        QCOMPARE(acs::readNumber(text), std::optional<double>(value));
    }

    // Every problem at once, in order; nothing is sent.
    void validationOrder_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("errors");
        // An absent name is reported like an empty one, and each missing threshold gets its own
        // line. Stable time may be absent.
        QTest::newRow("bare") << R"({"i":1})"
                              << "Controller name cannot be empty\nSensor not selected\nLower threshold is required\n"
                                 "Upper threshold is required";
        // A half width of 0 makes both ends 22, and equal ends fail because the lower one must be
        // strictly less.
        QTest::newRow("empty name, equal ends, negative wait")
            << R"({"i":1,"n":"","i1":7,"i2":0,"s":22,"h":0,"st":-5})"
            << "Controller name cannot be empty\nLower threshold must be less than upper threshold\n"
               "Stable time cannot be negative";
        // A sensor id without the index of its value does not count as a choice.
        QTest::newRow("half a sensor") << R"({"i":1,"n":"a","i1":7,"s":22,"h":1})" << "Sensor not selected";
    }
    void validationOrder() {
        QFETCH(QString, control);
        QFETCH(QString, errors);
        RulesRig rig;
        ACEditV* page = openControlEditor(rig, "[]", control.toUtf8().constData());
        page->save();
        QTRY_COMPARE(page->failureText(), errors);
        QVERIFY(rig.methods().isEmpty());
        QCOMPARE(rig.topName(), QStringLiteral("automaticControlEditorPage"));
    }

    // Save is always on: a new control, a stored one that cannot be saved as it is (its
    // problems show only once Save is pressed) and an untouched stored one that is fine
    // (sent as it is). Back asks only after an edit.
    void saveAtOpen_data() {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("saveOn");
        QTest::addColumn<QString>("errors");
        const QString control = R"({"i":1,"n":"Heat","i1":7,"i2":0,"s":22,"h":1,"st":%1})";
        QTest::newRow("new") << "[]" << true << "";
        QTest::newRow("stored, fine") << "[" + control.arg(0) + "]" << true << "";
        QTest::newRow("stored, negative wait") << "[" + control.arg(-5) + "]" << true
                                               << "Stable time cannot be negative";
    }
    void saveAtOpen() {
        QFETCH(QString, listed);
        QFETCH(bool, saveOn);
        QFETCH(QString, errors);
        RulesRig rig;
        // A stored row opens the editor on the very control that is listed, by cutting the array's
        // brackets off. The new row lists nothing and brings its own valid control, so its save
        // passes the checks too.
        const QString control = listed == u"[]" ? QStringLiteral(R"({"i":1,"n":"Heat","i1":7,"i2":0,"s":22,"h":1})")
                                                : listed.mid(1, listed.size() - 2);
        ACEditV* page = openControlEditor(rig, listed.toUtf8().constData(), control.toUtf8().constData());
        auto* save = rig.find<QPushButton>(QStringLiteral("automaticControlEditorPage.save"));
        QCOMPARE(save->isEnabled(), saveOn);
        QVERIFY(page->failureText().isEmpty());
        if (saveOn) {
            save->click();
            if (errors.isEmpty()) {
                // The editor closing is the sign of a successful save; the steps below are for
                // rows that stay open with their problems shown.
                QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
                return;
            }
            QTRY_COMPARE(page->failureText(), errors);
            QVERIFY(rig.methods().isEmpty());
        }
        // The failed Save changed nothing in the control, so leaving does not raise a question.
        rig.navigator->back();
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QVERIFY(rig.ui.questions.isEmpty());
    }

    // On a right-to-left page the English-only titles keep their order but stand where the
    // page reads from, the values at its other end; the list's card lines up the same way.
    void englishTextsFollowThePageDirection() {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        // QVERIFY and QCOMPARE return from the function when they fail, so a guard restores the
        // direction on those paths as well; it is global and would otherwise reach later tests.
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        RulesRig rig;
        const char* control = R"({"i":1,"n":"Heat","i1":7,"i2":0,"io":5,"s":22,"h":1})";
        openControlEditor(rig, (QByteArray("[") + control + "]").constData(), control);
        // Without AlignAbsolute Qt mirrors left and right on a right-to-left page. With it the
        // flags name physical sides, so the reading start is the right and the end is the left.
        const Qt::Alignment start = Qt::AlignAbsolute | Qt::AlignRight, end = Qt::AlignAbsolute | Qt::AlignLeft;
        auto placed = [&rig](const QString& name) {
            auto* l = rig.find<QLabel>(name);
            // Vertical flags are masked out. A missing label gives an empty alignment, which
            // matches neither side, so the comparison fails instead of following a null pointer.
            return l ? l->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute) : Qt::Alignment();
        };
        for (const QString& title : {QStringLiteral("Lower threshold"), QStringLiteral("SENSOR FILTERING"),
                                     QStringLiteral("Sensor condition must stay true before ACS acts. 0 disables this wait.")}) {
            QLabel* shown = nullptr;
            // These titles are looked up by their text rather than by an object name.
            for (QLabel* l : rig.top()->findChildren<QLabel*>())
                if (l->text() == title) shown = l;
            QVERIFY2(shown, qPrintable(title));
            QCOMPARE(shown->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), start);
        }
        QCOMPARE(placed(QStringLiteral("automaticControlEditorPage.lowerValue")), end);
        QCOMPARE(placed(QStringLiteral("automaticControlEditorPage.onBelowText")), start);

        rig.navigator->backToFirst();
        openControls(rig, (QByteArray("[") + control + "]").constData());
        QCOMPARE(placed(QStringLiteral("automaticControlsPage.card.1.name")), start);
        QCOMPARE(placed(QStringLiteral("automaticControlsPage.card.1.rule")), end);
        // Back to left to right while open: the texts follow.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        // Lets pending events reach the page before the label is read again; the values' end is
        // now the physical right.
        QCoreApplication::processEvents();
        QCOMPARE(placed(QStringLiteral("automaticControlsPage.card.1.rule")), Qt::AlignAbsolute | Qt::AlignRight);
    }

    // Choosing a value centres a missing band on its reading; a later choice keeps the band.
    void sensorChoiceKeepsBand() {
        RulesRig rig;
        ACEditV* page = openControlEditor(rig, "[]", R"({"i":1,"n":"a"})");
        // The control has no band yet, so the reading 21.5 becomes its middle with a half width of
        // 1.0.
        page->applySensor(7, 0);
        QCOMPARE(dumpJsonQ(std::as_const(*page).copy().toMap()), QStringLiteral(R"({"i":1,"n":"a","i1":7,"i2":0,"s":21.5,"h":1.0})"));
        page->applySensor(7, 1);
        QCOMPARE(dumpJsonQ(std::as_const(*page).copy().toMap()), QStringLiteral(R"({"i":1,"n":"a","i1":7,"i2":1,"s":21.5,"h":1.0})"));
        QCOMPARE(rig.text(QStringLiteral("automaticControlEditorPage.sensorDetail")), QStringLiteral("Sensor 8 - Temperature"));
        page->applyStableTime(90);
        QCOMPARE(rig.text(QStringLiteral("automaticControlEditorPage.stableValue")), QStringLiteral("90 seconds"));
        page->chooseOnBelow(false);
        QVERIFY(dumpJsonQ(std::as_const(*page).copy().toMap()).contains(QStringLiteral(R"("oin":0)")));
    }

    // Two quick Saves send one request; the passing reply closes the editor only, and the
    // list stays open under it.
    void twoQuickSavesOneRequest() {
        RulesRig rig;
        rig.bench.f.data->set(js(R"({"t":"acs","_v":1,"_c":3,"mid":"M1","items":[]})"), QStringLiteral("M1-acs"));
        openControls(rig, "[]");
        rig.click(QStringLiteral("automaticControlsPage.add"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("automaticControlEditorPage"));
        auto* editor = qobject_cast<ACEditV*>(rig.top());
        // The defaults carry no name, and Save refuses a control without one, so the name is
        // needed for a request to go out at all.
        editor->applyName(QStringLiteral("Pump"));
        QCOMPARE(editor->title(), QStringLiteral("Pump"));
        rig.bench.f.requests.clock = &rig.clock;
        rig.bench.f.requests.hold = std::chrono::milliseconds(300);
        editor->save();
        // This save and the Return key below both arrive while the first request is still held,
        // when no reply has closed the editor yet.
        editor->save();
        QTest::keyClick(editor, Qt::Key_Return);
        rig.clock.advance(std::chrono::milliseconds(300));
        QTRY_COMPARE(rig.topName(), QStringLiteral("automaticControlsPage"));
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("acs.upsert")});
        QTRY_COMPARE(rig.ui.toasts, QStringList{QStringLiteral("Saved")});
        // The stored document is checked too, since a toast and a closed editor alone would not
        // show that the control was written.
        QVERIFY(dumpJsonQ(rig.bench.f.datasDoc(QStringLiteral("M1-acs"))->at("items")).contains(u"Pump"));
    }

    // A first control where no control list is stored: the list is created, the editor closes.
    void missingCollectionCreated() {
        RulesRig rig;
        // The null list and the untouched store leave the module without a control document, so
        // the save has nothing to add to and must create one.
        ACEditV* page = openControlEditor(rig, nullptr, R"({"i":1,"n":"Pump","i1":7,"i2":0,"s":22,"h":1})");
        page->save();
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.methods(), QStringList{QStringLiteral("acs.upsert")});
        QVERIFY(rig.bench.f.datasDoc(QStringLiteral("M1-acs")));
    }

    // A failed save keeps the page and the changes; the list's control stays as stored.
    void failureKeepsEditor() {
        RulesRig rig;
        ACEditV* page = openControlEditor(rig, R"([{"i":1,"n":"Pump","i1":7,"i2":0,"s":22,"h":1}])",
                                          R"({"i":1,"n":"Pump","i1":7,"i2":0,"s":22,"h":1})");
        // The message inside the error reply is the text the editor shows as its failure.
        rig.bench.replyWith(QStringLiteral(R"({"error":{"message":"busy"}})"));
        page->applyLower(QStringLiteral("18"));
        page->save();
        QTRY_COMPARE(page->failureText(), QStringLiteral("busy"));
        QCOMPARE(rig.topName(), QStringLiteral("automaticControlEditorPage"));
        // The edit survives in the editor: the upper end stays at 23, so the setpoint is (18 + 23)
        // / 2 = 20.5, while the listed control keeps 22.
        QCOMPARE(std::as_const(*page).copy().setpoint, std::optional<double>(20.5));
        QCOMPARE(rig.modules->find(QStringLiteral("M1"))->automaticControls().first().setpoint,
                 std::optional<double>(22.0));
    }
};

// Adds the class to the shared list under its own name, the text to pass as first argument to run
// it alone.
HALVO_TEST(AutomaticControlsTest)
#include "tst_automatic_controls.moc"
