// The entry editor's checks and result, the kind sheet, and the alarm settings with what
// their Save sends.
#include "SecurityRig.h"
#include "support/TestRegistry.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/security/RFSensorEditV.h"
#include "ui/security/SSSettingsV.h"
#include "ui/security/SecurityParts.h"
#include "ui/security/SecuritySheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Starts from the stored JSON form, so a test can leave a key out or give it an odd value just as
// a module's list might.
SSSensor sensorOf(const char* json) { return SSSensor::fromMap(js(json)); }

// The editor of that entry on top of the rig's stack; the test reads its result.
struct OpenEditor {
    // Declared first and so destroyed last, after the result fields below it.
    SecurityRig rig;
    RFSensorEditV* page = nullptr;
    std::optional<SSSensor> returned;
    // Needed beside returned, which is empty both while the editor is open and after it was left
    // without saving.
    bool closed = false;

    // The callback writes through this, so the object must stay where it was built; the tests keep
    // it as a local and never copy it.
    explicit OpenEditor(const SSSensor& sensor) {
        rig.put(securityModule());
        QCoro::connect(rig.navigator->openForResult<SSSensor>(Screen::rfSensorEditor,
                                                             ScreenArgs::record(QStringLiteral("M1"), sensor)),
                       rig.window.get(), [this](std::optional<SSSensor> r) {
                           returned = std::move(r);
                           closed = true;
                       });
        QApplication::processEvents();
        // Null if the editor did not end up on top, which newSensorChecks verifies before using
        // it.
        page = qobject_cast<RFSensorEditV*>(rig.top());
    }
    QLineEdit* name() const { return rig.named<QLineEdit>(QStringLiteral("rfSensorEditPage.nameInput")); }
    // Null when the editor has no such switch; keyfobChecks uses that to show that a keyfob has no
    // siren setting.
    WSwitchField* sw(const char* which) const {
        return rig.named<WSwitchField>(QStringLiteral("rfSensorEditPage.") + QLatin1String(which));
    }
    // Events are run once, but a successful save may take longer to come back, so the tests still
    // poll closed.
    void save() {
        rig.click(QStringLiteral("rfSensorEditPage.save"));
        QApplication::processEvents();
    }
};

QCoro::Task<std::optional<SSSensorType>> askKind() { co_return co_await SensorTypeDialog::ask(); }

}  // namespace

// The name check and the settings values are tested as plain static functions without a window.
// The other tests open a real page or sheet in a rig and read the result it hands back or the
// request it sends.
class SecurityFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameCheck_data() {
        QTest::addColumn<QString>("name");
        // The message the check returns; an empty one means the name is accepted.
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << "" << "Name cannot be empty";
        // Blanks alone count as no name, in line with the trimming done on save.
        QTest::newRow("blank") << "   " << "Name cannot be empty";
        // The limit is inclusive: 16 passes and 17 is refused.
        QTest::newRow("16 units") << "ABCDEFGHIJKLMNOP" << "";
        QTest::newRow("17 units") << "ABCDEFGHIJKLMNOPQ" << "Name must be at most 16 characters";
        // An emoji takes two UTF-16 units: eight of them are 16 units.
        QTest::newRow("8 emoji") << QString::fromUtf8("😀😀😀😀😀😀😀😀") << "";
        // Nine UTF-16 units but 17 bytes in UTF-8, so this row would fail if the limit counted
        // bytes.
        QTest::newRow("persian") << QString::fromUtf8("درب ورودی") << "";
    }
    void nameCheck() {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        QCOMPARE(RFSensorEditV::nameProblem(name), problem);
    }

    void newSensorChecks() {
        // As the list hands a caught code over: no name, no zone, siren on, chime off.
        SSSensor fresh;
        fresh.code = 305;
        fresh.type = SSSensorType::RF;
        // No zone is set, so name and zone are both missing at the first save.
        OpenEditor e(fresh);
        QVERIFY(e.page);
        QCOMPARE(e.page->frame()->appBar()->title(), QStringLiteral("Edit Sensor"));
        QCOMPARE(e.page->findChild<QLabel*>(QStringLiteral("detail"))->text(), QStringLiteral("Code: 305"));
        QVERIFY(e.sw("siren")->value());
        QVERIFY(!e.sw("chime")->value());
        // The name is checked first: the field gets its error and a general toast follows, with no
        // word yet about the zone.
        e.save();
        QCOMPARE(e.rig.named<WTextField>(QStringLiteral("rfSensorEditPage.name"))->errorText(),
                 QStringLiteral("Name cannot be empty"));
        QCOMPARE(e.rig.ui.toasts, QStringList{QStringLiteral("Please fill in the required fields")});
        e.name()->setText(QStringLiteral("Hall"));
        e.save();
        // The toast of the first save is still in the list, so only the last one is compared.
        QCOMPARE(e.rig.ui.toasts.last(), QStringLiteral("Zone cannot be empty"));
        QVERIFY(!e.closed);
        // Panic turns the siren off; a later zone leaves it off; the user may turn it on.
        e.page->chooseZone(SSSensorZone::panic24h);
        QVERIFY(!e.sw("siren")->value());
        e.page->chooseZone(SSSensorZone::perimeter);
        QVERIFY(!e.sw("siren")->value());
        e.sw("siren")->setValue(true);
        // The siren was switched on by hand just before; typing a name must not turn it off again.
        e.name()->setText(QStringLiteral("  Hall  "));
        e.save();
        QTRY_VERIFY(e.closed);
        QVERIFY(e.returned);
        // Siren on and chime off are the defaults, so neither is written. An "si" key here would
        // mean that the panic zone's effect had stayed behind.
        QCOMPARE(dumpJsonQ(e.returned->toMap()), QStringLiteral(R"({"c":305,"n":"Hall","z":2,"t":1})"));
    }

    void keyfobChecks() {
        // A keyfob without "a": the missing action is what the first save has to stop at.
        OpenEditor e(sensorOf(R"({"c":77,"t":10,"n":"Fob"})"));
        QCOMPARE(e.page->frame()->appBar()->title(), QStringLiteral("Edit Command"));
        QVERIFY(!e.sw("siren"));
        e.save();
        QCOMPARE(e.rig.ui.toasts, QStringList{QStringLiteral("Command cannot be empty")});
        e.page->chooseAction(SSRemoteAction::ArmHome);
        // Action rows are named after the action's number, and ArmHome is 4, the same 4 that is
        // written as "a" below.
        QVERIFY(e.rig.named<SecurityChoiceRow>(QStringLiteral("rfSensorEditPage.action.4"))->isSelected());
        e.save();
        QTRY_VERIFY(e.closed);
        QCOMPARE(dumpJsonQ(e.returned->toMap()), QStringLiteral(R"({"c":77,"n":"Fob","a":4,"t":10})"));
    }

    // Stored values the switches cannot show come back normalised; undefined zones and a
    // None action pass their checks unchanged.
    void storedOddities_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        // A 2 is neither on nor off. Both switches fall back to their defaults, siren on and chime
        // off, and defaults are not written, so the two keys vanish while the rest, rid included,
        // stays.
        QTest::newRow("chime 2, siren 2") << R"({"rid":5,"c":9,"n":"Hall","z":2,"t":1,"si":2,"ch":2})"
                                          << R"({"rid":5,"c":9,"n":"Hall","z":2,"t":1})";
        // The zone check asks whether a zone is set, not whether it is a known one: 0 passes here,
        // while the missing zone in newSensorChecks is refused.
        QTest::newRow("undefined zone") << R"({"c":9,"n":"Hall","z":0,"t":1})" << R"({"c":9,"n":"Hall","z":0,"t":1})";
        // Likewise for the action: a stored 0 passes, a missing one is refused in keyfobChecks.
        QTest::newRow("keyfob action none") << R"({"c":9,"n":"Fob","a":0,"t":10})" << R"({"c":9,"n":"Fob","a":0,"t":10})";
        // The code is not among the checks, and saving must not make one up: no "c" goes in and
        // none comes out.
        QTest::newRow("wired without code") << R"({"n":"Gate","z":7,"t":0})" << R"({"n":"Gate","z":7,"t":0})";
    }
    void storedOddities() {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        OpenEditor e(sensorOf(stored.toUtf8().constData()));
        // Saved without touching a field, so any difference between stored and saved comes from
        // the editor itself.
        e.save();
        QTRY_VERIFY(e.closed);
        QVERIFY(e.returned);
        QCOMPARE(dumpJsonQ(e.returned->toMap()), saved);
    }

    void nameLength() {
        // The stored name has 26 characters, ten over the limit.
        OpenEditor e(sensorOf(R"({"c":9,"n":"A stored name that is long","z":2,"t":1})"));
        // Shown whole, refused until shortened.
        QCOMPARE(e.name()->text(), QStringLiteral("A stored name that is long"));
        e.save();
        QCOMPARE(e.rig.named<WTextField>(QStringLiteral("rfSensorEditPage.name"))->errorText(),
                 QStringLiteral("Name must be at most 16 characters"));
        e.name()->clear();
        // Typed key by key, unlike the stored text: of the 18 letters the field takes the first
        // 16, and Q and R are dropped.
        QTest::keyClicks(e.name(), QStringLiteral("ABCDEFGHIJKLMNOPQR"));
        QCOMPARE(e.name()->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
        e.save();
        QTRY_VERIFY(e.closed);
        QCOMPARE(e.returned->name, std::optional<QString>(QStringLiteral("ABCDEFGHIJKLMNOP")));
    }

    void backReturnsNothing() {
        OpenEditor e(sensorOf(R"({"rid":5,"c":9,"n":"Hall","z":2,"t":1})"));
        e.name()->setText(QStringLiteral("Changed"));
        e.rig.navigator->back();
        QTRY_VERIFY(e.closed);
        // The changed name is thrown away: the caller gets an empty result, not the edited entry.
        QVERIFY(!e.returned);
    }

    void kindSheet() {
        SecurityRig rig;
        // Two levels: the outer one is empty until the sheet answers, the inner one is empty when
        // the answer was a cancel.
        std::optional<std::optional<SSSensorType>> got;
        QCoro::connect(askKind(), rig.window.get(), [&got](std::optional<SSSensorType> k) { got = k; });
        QApplication::processEvents();
        auto* sheet = rig.named<SensorTypeDialog>(QStringLiteral("sensorTypeDialog"));
        QVERIFY(sheet);
        QStringList titles;
        // Fixes the order of the rows, which row(2) further down depends on to reach Remote.
        for (int i = 0; i < 3; ++i) titles << sheet->row(i)->title();
        QCOMPARE(titles, QStringList({QStringLiteral("Wired"), QStringLiteral("Wireless"), QStringLiteral("Remote")}));
        rig.click(QStringLiteral("cancelButton"));
        QTRY_VERIFY(got.has_value());
        QVERIFY(!got->has_value());

        // Without the reset the cancel from the first sheet would still be held, and the wait
        // below would pass at once on the old answer.
        got.reset();
        QCoro::connect(askKind(), rig.window.get(), [&got](std::optional<SSSensorType> k) { got = k; });
        QApplication::processEvents();
        sheet = qobject_cast<SensorTypeDialog*>(rig.overlay(QStringLiteral("sensorTypeDialog")));
        QVERIFY(sheet);
        // Return on a row both chooses and answers; this sheet needs no further button.
        QTest::keyClick(sheet->row(2), Qt::Key_Return);
        QTRY_VERIFY(got.has_value());
        QCOMPARE(**got, SSSensorType(SSSensorType::RF_Remote));
    }

    void noInputsSelectsZero() {
        SecurityRig rig;
        std::optional<std::optional<int>> got;
        // The list of inputs is empty, so there is no row to choose.
        QCoro::connect(SelectWiredInputDialog::ask({}), rig.window.get(), [&got](std::optional<int> i) { got = i; });
        QApplication::processEvents();
        rig.click(QStringLiteral("selectButton"));
        QTRY_VERIFY(got.has_value());
        // Confirming still answers with input 0. An empty inner value would mean that the sheet
        // had been cancelled.
        QCOMPARE(*got, std::optional<int>(0));
    }

    void settingsValues_data() {
        // ad and tc are the texts as typed, ae is the switch, and ssc is the JSON the form must
        // produce from them.
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("tc");
        QTest::addColumn<bool>("ae");
        QTest::addColumn<QString>("ssc");
        // Blank fields have different fallbacks: 0 for ad, 120 for tc.
        QTest::newRow("blank") << "" << "" << false << R"({"ad":0,"ae":0,"tc":120})";
        // Text that is not a number is treated like a blank field.
        QTest::newRow("letters") << "abc" << "" << true << R"({"ad":0,"ae":1,"tc":120})";
        QTest::newRow("blanks around") << " 45 " << "30" << false << R"({"ad":45,"ae":0,"tc":30})";
        // No lower bound is applied: -5 is kept, and a typed 0 stays 0 instead of turning into the
        // fallback of 120.
        QTest::newRow("negative") << "-5" << "0" << false << R"({"ad":-5,"ae":0,"tc":0})";
        // Only whole numbers are read. 1.5 gives 0 and 2.0 gives 120, the fallbacks, rather than
        // being cut to 1 and 2.
        QTest::newRow("decimal point") << "1.5" << "2.0" << false << R"({"ad":0,"ae":0,"tc":120})";
    }
    void settingsValues() {
        QFETCH(QString, ad);
        QFETCH(QString, tc);
        QFETCH(bool, ae);
        QFETCH(QString, ssc);
        QCOMPARE(dumpJsonQ(SSSettingsV::formValues(ad, tc, ae).toMap()), ssc);
    }

    void settingsSave_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("closes");
        // A record without ssc still sends a full set of values, the same ones that blank fields
        // give.
        QTest::newRow("no ssc, passing reply")
            << R"({"mid":"M1","t":1})" << R"({"result":"ok","__halvoTransport":"local"})"
            << R"({"method":"config.set","params":{"ssc":{"ad":0,"ae":0,"tc":120},"reset":false}})" << true;
        // The switch is on for 1 alone, so a stored 2 goes out as 0. The "is" key has no field in
        // the form and is not sent.
        QTest::newRow("stored ae 2 sends 0")
            << R"({"mid":"M1","t":1,"ssc":{"ad":30,"ae":2,"tc":60,"is":3}})" << R"({"result":"ok"})"
            << R"({"method":"config.set","params":{"ssc":{"ad":30,"ae":0,"tc":60},"reset":false}})" << true;
        // The values are sent unchanged, but a reply with an error keeps the page open.
        QTest::newRow("error reply")
            << R"({"mid":"M1","t":1,"ssc":{"ad":30,"ae":1,"tc":60}})" << R"({"error":"timeout"})"
            << R"({"method":"config.set","params":{"ssc":{"ad":30,"ae":1,"tc":60},"reset":false}})" << false;
        QTest::newRow("no reply") << R"({"mid":"M1","t":1})" << ""
                                  << R"({"method":"config.set","params":{"ssc":{"ad":0,"ae":0,"tc":120},"reset":false}})"
                                  << false;
    }
    void settingsSave() {
        QFETCH(QString, stored);
        QFETCH(QString, reply);
        QFETCH(QString, sent);
        QFETCH(bool, closes);
        SecurityRig rig;
        rig.put(securityModule());
        rig.bench.replyWith(reply);
        // The form is filled from the record passed here, not from the module put into the rig
        // above.
        rig.navigator->open(Screen::securitySettings,
                            ScreenArgs::record(QStringLiteral("M1"), ConfigM::fromMap(js(stored.toUtf8().constData()))));
        QApplication::processEvents();
        auto* page = qobject_cast<SSSettingsV*>(rig.top());
        QVERIFY(page);
        rig.click(QStringLiteral("securitySettingsPage.save"));
        // The result is checked once the save has ended, whether it got a reply or not.
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(rig.sent(), sent);
        if (closes) {
            // Compared by name because the page may already be deleted after a good save, so its
            // pointer is not used here.
            QTRY_VERIFY(rig.topName() != QStringLiteral("securitySettingsPage"));
            QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("Saved")});
        } else {
            QCOMPARE(rig.top(), static_cast<QWidget*>(page));
            // One fixed message covers both failures; unlike the sensor list, this page does not
            // show the text of the error.
            QCOMPARE(rig.ui.errors, QStringList{QStringLiteral("Error setting module")});
        }
    }

    void settingsFields() {
        SecurityRig rig;
        rig.put(securityModule());
        rig.navigator->open(Screen::securitySettings,
                            ScreenArgs::record(QStringLiteral("M1"), ConfigM::fromMap(js(R"({"mid":"M1","t":1})"))));
        QApplication::processEvents();
        // The two fields differ when nothing is stored: ad stays blank although a save sends 0 for
        // it, while tc shows its fallback of 120.
        QCOMPARE(rig.named<WTextField>(QStringLiteral("securitySettingsPage.ad"))->value(), QString());
        QCOMPARE(rig.named<WTextField>(QStringLiteral("securitySettingsPage.tc"))->value(), QStringLiteral("120"));
        QVERIFY(!rig.named<WSwitchField>(QStringLiteral("securitySettingsPage.ae"))->value());
    }
};

HALVO_TEST(SecurityFormsTest)
#include "tst_security_forms.moc"
