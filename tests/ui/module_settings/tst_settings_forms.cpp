// The forms the settings hub opens: the module name, Modbus, MQTT and the SIM users, driven
// by object name against a fake module on loopback.
#include "SettingsRig.h"
#include "support/TestRegistry.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/settings/DeviceSettingsV.h"
#include "ui/module/settings/MQTTEV.h"
#include "ui/module/settings/ModbusSettingsV.h"
#include "ui/module/settings/ModuleSettingsRules.h"
#include "ui/module/settings/SettingsDialogs.h"
#include "ui/module/settings/SimUsersV.h"
#include "ui/page/ModulePage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Clears the field first, because keyClicks types at the cursor and would add to the old value.
// Sending real keys runs the field's checks as a user's typing does. An empty text leaves the
// field cleared.
void typeInto(WTextField* field, const QString& text) {
    field->lineEdit()->selectAll();
    QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(field->lineEdit(), text);
}

// Relies on the pages naming their Save button after themselves, as in "modbusSettingsPage.save".
// The result is null if a page has no such button.
QPushButton* saveOf(QWidget* page) { return page->findChild<QPushButton*>(page->objectName() + QStringLiteral(".save")); }

// Answers the SIM user dialog that is open with this name and phone.
void answerSimDialog(SettingsRig& rig, const QString& name, const QString& phone) {
    QWidget* dialog = nullptr;
    // The dialog may open a little after the call that asks for it, so the lookup is repeated and
    // the assignment keeps the last result. A timeout returns from this helper alone; the calling
    // test carries on with its next line.
    QTRY_VERIFY((dialog = rig.overlay(QStringLiteral("simUserDialog"))));
    auto* d = static_cast<modsettings::SimUserDialog*>(dialog);
    typeInto(d->nameField(), name);
    typeInto(d->phoneField(), phone);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
}

}  // namespace

// Each form test builds its own SettingsRig, puts a module in it, scripts the device's replies and
// opens one page. The outcome is then read in three places: the body the device received, the
// page's failure text or the toasts, and the name of the top page, which tells whether the form
// closed. Replies go in before the step that triggers the request. Waiting checks are used
// wherever an answer has to cross loopback first.
class SettingsFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modbusChecks_data() {
        QTest::addColumn<QString>("slaveId");
        QTest::addColumn<QString>("slaveError");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("baudError");
        QTest::newRow("empty") << "" << "Enter slave ID" << "" << "Enter baud rate";
        // "9600x" is refused as a whole; the leading digits are not taken as a number.
        QTest::newRow("letters") << "abc" << "Slave ID must be numeric" << "9600x" << "Baud rate must be numeric";
        // Zero passes as a slave ID although the message for -1 speaks of a positive number. 9600
        // is itself an allowed baud rate, and 9599 in the next row is the first one refused.
        QTest::newRow("edges") << "0" << "" << "9600" << "";
        QTest::newRow("below") << "-1" << "Slave ID must be positive" << "9599" << "Baud rate must be at least 9600";
        QTest::newRow("no upper bound") << "99999999" << "" << "115200" << "";
    }
    void modbusChecks() {
        QFETCH(QString, slaveId);
        QFETCH(QString, slaveError);
        QFETCH(QString, baud);
        QFETCH(QString, baudError);
        QCOMPARE(modsettings::slaveIdError(slaveId), slaveError);
        QCOMPARE(modsettings::baudRateError(baud), baudError);
    }

    // The form starts from the module's values, shows a check's message under its field,
    // and sends the two integers; a refusal keeps the page with the failure.
    void modbusForm() {
        SettingsRig rig;
        rig.put(rig.module(ConfigFlags::modbusSlave));
        // The page reads its values when it opens, so the reply has to be scripted before that.
        // "msi" fills the slave ID field and "msb" the baud rate.
        rig.device.setReply(QStringLiteral("lconfig.get"), Json{{"params", {{"msi", 1}, {"msb", 9600}}}});
        auto* page = qobject_cast<ModbusSettingsV*>(rig.openScreen(Screen::modbusSettings));
        QVERIFY(page);
        // Until the read has come back the fields don't hold the module's values.
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(page->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(page->slaveIdField()->value(), QStringLiteral("1"));
        QCOMPARE(page->baudRateField()->value(), QStringLiteral("9600"));

        typeInto(page->baudRateField(), QStringLiteral("4800"));
        QCOMPARE(page->baudRateField()->errorText(), QStringLiteral("Baud rate must be at least 9600"));
        // One field with an error is enough to hold Save back, although the slave ID is still
        // valid.
        QVERIFY(!saveOf(page)->isEnabled());

        typeInto(page->baudRateField(), QStringLiteral("115200"));
        QVERIFY(page->baudRateField()->errorText().isEmpty());
        // A code 400 reply arrives as an ordinary answer over a working link, so this tries the
        // refusal and not a lost connection.
        rig.device.setReply(QStringLiteral("lconfig.set"), Json{{"error", {{"code", 400}, {"msg", "bad"}}}});
        QTest::mouseClick(saveOf(page), Qt::LeftButton);
        QTRY_COMPARE(page->failureText(), QStringLiteral("Error sending data"));
        // Both values go out although one was edited, and as JSON integers rather than the text of
        // the fields.
        QCOMPARE(rig.lastDeviceBody(), QStringLiteral(R"({"method":"lconfig.set","params":{"msi":1,"msb":115200}})"));
        // The form has to be usable again after a refusal; if it stayed busy, the second press
        // below would do nothing.
        QVERIFY(!page->frame()->isBusy());
        QCOMPARE(rig.topName(), QStringLiteral("modbusSettingsPage"));

        // The same form is saved again without retyping, which works because the refusal left the
        // typed values in place.
        rig.device.setReply(QStringLiteral("lconfig.set"), Json{{"result", "ok"}});
        QTest::mouseClick(saveOf(page), Qt::LeftButton);
        // A confirmed save closes the form and brings the first page back, with one toast.
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.ui.toasts, QStringList{"Success"});
    }

    void modbusReadFails() {
        SettingsRig rig;
        rig.put(rig.module(ConfigFlags::modbusSlave));
        rig.device.setReply(QStringLiteral("lconfig.get"), Json{{"error", "locked"}});
        auto* page = qobject_cast<ModbusSettingsV*>(rig.openScreen(Screen::modbusSettings));
        QTRY_COMPARE(page->failureText(), QStringLiteral("Connection error"));
        // A failed read must not count as loaded, or the form would offer values that never came
        // from the module.
        QVERIFY(!page->isLoaded());
    }

    // The switch turned on and off again sends "mqe": 0; the other local values never go.
    void mqttEditor() {
        SettingsRig rig;
        rig.put(rig.module(ConfigFlags::mqtt));
        // The configuration travels with the page's arguments, so no lconfig.get reply is
        // scripted. It has no "mqe", and the switch therefore starts off.
        const LConfigM read = LConfigM::fromMap(
            Json{{"ssid", "Home"}, {"password", "wifi-secret"}, {"mqs", "broker"}, {"mqu", "u"}, {"mqp", "p"}});
        auto* page = qobject_cast<MQTTEV*>(
            rig.navigator->open(Screen::mqttSettings, ScreenArgs::record(QStringLiteral("M1"), read)));
        QVERIFY(page);
        QVERIFY(saveOf(page)->isEnabled());  // Save answers untouched too
        QVERIFY(!page->enabledField()->value());
        QVERIFY(page->passwordField()->isObscured());
        // Two clicks bring the switch back to off, where it began. The request below still has to
        // carry it.
        QTest::mouseClick(page->enabledField()->switchButton(), Qt::LeftButton);
        QTest::mouseClick(page->enabledField()->switchButton(), Qt::LeftButton);
        typeInto(page->serverField(), QStringLiteral("mqtt.lan"));
        // A refusal need not have an "error" key: a "status" of "error" counts as one as well.
        rig.device.setReply(QStringLiteral("lconfig.set"), Json{{"status", "error"}});
        QTest::mouseClick(saveOf(page), Qt::LeftButton);
        QTRY_COMPARE(page->failureText(), QStringLiteral("Error sending data"));
        // The body is compared whole, which is what shows that the Wi-Fi name and password stay
        // out of it. User and password of the broker go along unedited, and "reset" is true,
        // matching the restart named in the toast.
        QCOMPARE(rig.lastDeviceBody(),
                 QStringLiteral(
                     R"({"method":"lconfig.set","params":{"mqe":0,"mqs":"mqtt.lan","mqu":"u","mqp":"p","reset":true}})"));
        rig.device.setReply(QStringLiteral("lconfig.set"), Json{{"result", "ok"}});
        QTest::mouseClick(saveOf(page), Qt::LeftButton);
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.ui.toasts, QStringList{"Saved, restarting..."});
    }

    // While the module cannot be reached the English page shows the app's shared link line
    // (in the app's own direction) and Save waits; the typed values stay for when it is back.
    void mqttEditorWaitsForTheLink() {
        SettingsRig rig;
        rig.put(rig.module(ConfigFlags::mqtt));
        auto* page = qobject_cast<MQTTEV*>(rig.navigator->open(
            Screen::mqttSettings, ScreenArgs::record(QStringLiteral("M1"), LConfigM::fromMap(Json{{"mqs", "broker"}}))));
        QVERIFY(page);
        auto* line = page->findChild<QLabel*>(QStringLiteral("mqttSettingsPage.moduleLink"));
        // The line exists from the start but is hidden. isVisibleTo asks whether it would show if
        // the page did, so the result doesn't depend on the window being on screen.
        QVERIFY(line && !line->isVisibleTo(page));
        QTRY_VERIFY(saveOf(page)->isEnabled());

        // The checks that follow don't wait, so the page has to react to the link change within
        // this call.
        rig.links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::unavailable);
        QVERIFY(line->isVisibleTo(page));
        QCOMPARE(line->text(), ModulePage::unreachableText());
        // The page is fixed left to right because its content is English, while this line is in
        // the app's language and follows the app's direction.
        QCOMPARE(line->layoutDirection(), QGuiApplication::layoutDirection());
        QCOMPARE(page->layoutDirection(), Qt::LeftToRight);
        typeInto(page->serverField(), QStringLiteral("mqtt.lan"));
        QVERIFY(!saveOf(page)->isEnabled());
        // Return in a field is a second way to save, so disabling the button alone would not be
        // enough.
        QTest::keyClick(page->serverField()->lineEdit(), Qt::Key_Return);  // nothing is sent
        // The list can be empty at this point because opening the page with a record sends nothing
        // either.
        QVERIFY(rig.device.calls().isEmpty());

        rig.links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        QVERIFY(!line->isVisibleTo(page));
        // Nothing has to be typed again once the link is back: Save is enabled by the link change
        // itself.
        QVERIFY(saveOf(page)->isEnabled());
        QCOMPARE(page->serverField()->value(), QStringLiteral("mqtt.lan"));
    }

    // A rename the module does not confirm keeps the page, the typed name and the failure.
    void nameFormKeepsFailure() {
        SettingsRig rig;
        rig.put(rig.module());
        // The route also checks the stored configuration and address; the form is what is tried here.
        auto* page = new DeviceSettingsV(rig.ctx, ScreenArgs::module(QStringLiteral("M1")),
                                         ConfigM::fromMap(Json{{"mid", "M1"}, {"nodeName", "Pump"}}));
        // Pushed by hand, so the form is on the stack without passing the route's checks.
        rig.navigator->push(page);
        QVERIFY(page);
        QCOMPARE(page->nameField()->value(), QStringLiteral("Pump"));
        typeInto(page->nameField(), QStringLiteral("Well"));
        // No reply is scripted on the central road, so the rename ends unconfirmed.
        QTest::keyClick(page->nameField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(page->failureText(), QStringLiteral("Failed to save settings"));
        // The name is sent over the central road and not to the module's local address, once,
        // without a retry.
        QCOMPARE(rig.central.calls.size(), size_t(1));
        QCOMPARE(dumpJsonQ(rig.central.calls[0].request),
                 QStringLiteral(R"({"method":"config.set","params":{"nodeName":"Well"}})"));
        QCOMPARE(page->nameField()->value(), QStringLiteral("Well"));
        QCOMPARE(rig.topName(), QStringLiteral("deviceSettingsPage"));
    }

    void simUserChecks_data() {
        QTest::addColumn<QStringList>("phones");  // "phone|name"
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("duplicate");
        // Punctuation, blanks and the plus sign go, leaving 989121234567. A name made of blanks
        // becomes no name, shown here as "-".
        QTest::newRow("digits only, names trimmed")
            << QStringList{"+98 912-123 4567| Ali ", "4915|   "} << "989121234567:Ali,4915:-" << false;
        // Both texts reduce to 0912123. The first entry is kept as it stands, without a name, and
        // the second is dropped together with its name "x"; the flag reports that this happened.
        QTest::newRow("spaces and dashes make no new number")
            << QStringList{"0912 123|", "0912-123|x"} << "0912123:-" << true;
        QTest::newRow("no digit at all is dropped") << QStringList{"abc|x", "12|"} << "12:-" << false;
    }
    void simUserChecks() {
        QFETCH(QStringList, phones);
        QFETCH(QString, kept);
        QFETCH(bool, duplicate);
        QList<SimUserM> users;
        for (const QString& p : phones) {
            // Empty parts are kept by split, so "12|" still gives two. Each entry needs its "|",
            // or parts[1] would be out of range.
            const QStringList parts = p.split(u'|');
            users << SimUserM{parts[0], parts[1]};
        }
        const auto check = modsettings::checkSimUsers(users);
        QCOMPARE(check.duplicate, duplicate);
        QStringList out;
        // "-" marks a name that is absent, so an empty name left in place would show up as a
        // difference.
        for (const SimUserM& u : check.users) out << u.ph.value_or(QString()) + u':' + u.n.value_or(QStringLiteral("-"));
        QCOMPARE(out.join(u','), kept);
    }

    // Add, refuse a duplicate, then remove both: the last removal sends an empty list.
    void simUsersFlow() {
        SettingsRig rig;
        rig.put(rig.module(ConfigFlags::simModem));
        // One user is already stored, so adding has to extend a list and not start one.
        rig.device.setReply(QStringLiteral("lconfig.get"),
                            Json{{"params", {{"susers", Json::array({{{"ph", "989121234567"}, {"n", "Owner"}}})}}}});
        rig.device.setReply(QStringLiteral("lconfig.set"), Json{{"result", "ok"}});
        auto* page = qobject_cast<SimUsersV*>(rig.openScreen(Screen::simUsers));
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->shownUsers().size(), 1);

        page->_onAddUser();
        // The blank name has to disappear from the request, and the phone has to arrive as digits:
        // "+49 (151) 222" becomes 49151222.
        answerSimDialog(rig, QStringLiteral("  "), QStringLiteral("+49 (151) 222"));
        QTRY_COMPARE(page->shownUsers().size(), 2);
        // The full list is sent each time, old entries first. An entry without a name has no "n"
        // key at all.
        QCOMPARE(rig.lastDeviceBody(),
                 QStringLiteral(R"({"method":"lconfig.set","params":{"susers":[{"ph":"989121234567","n":"Owner"},)"
                                R"({"ph":"49151222"}],"reset":false}})"));
        QCOMPARE(rig.ui.toasts, QStringList{"Saved"});

        // Counted before the duplicate is tried, so the check below can show that no further
        // request went out.
        const int sent = rig.device.calls().size();
        page->_onAddUser();
        // Written differently from the entry above but equal to it once the dashes are gone.
        answerSimDialog(rig, QStringLiteral("Again"), QStringLiteral("49-151-222"));
        QTRY_COMPARE(rig.ui.errors, QStringList{"This phone number is already added"});
        QCOMPARE(rig.device.calls().size(), sent);

        // Removing asks first; from here on the rig answers yes.
        rig.ui.confirmAnswer = true;
        page->_onDeleteUser(page->shownUsers().at(0));
        QTRY_COMPARE(page->shownUsers().size(), 1);
        QCOMPARE(rig.ui.questions.last(), QStringLiteral("Remove SIM user 989121234567?"));
        // The list has moved up after the first removal, so index 0 is now the second user.
        page->_onDeleteUser(page->shownUsers().at(0));
        QTRY_VERIFY(page->shownUsers().isEmpty());
        // An empty array has to be sent explicitly; leaving "susers" out would not tell the module
        // that the last user is gone.
        QCOMPARE(rig.lastDeviceBody(), QStringLiteral(R"({"method":"lconfig.set","params":{"susers":[],"reset":false}})"));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("simUsersPage.empty")));
    }

    // The phone field refuses a text without digits; a failed write keeps the list.
    void simUsersRefusals() {
        SettingsRig rig;
        rig.put(rig.module(ConfigFlags::simModem));
        // A reply without "susers" is a valid one: it loads as an empty list and ends the loading
        // state.
        rig.device.setReply(QStringLiteral("lconfig.get"), Json{{"params", Json::object()}});
        rig.device.setReply(QStringLiteral("lconfig.set"), Json{{"error", "full"}});
        auto* page = qobject_cast<SimUsersV*>(rig.openScreen(Screen::simUsers));
        QTRY_VERIFY(!page->isLoading());
        page->_onAddUser();
        // "--" has no digit, so the confirm click in the helper leaves the dialog open with the
        // message under the phone field.
        answerSimDialog(rig, QStringLiteral("Ali"), QStringLiteral("--"));
        auto* dialog = static_cast<modsettings::SimUserDialog*>(rig.overlay(QStringLiteral("simUserDialog")));
        QVERIFY(dialog);
        QCOMPARE(dialog->phoneField()->errorText(), QStringLiteral("Please enter your phone number"));
        typeInto(dialog->phoneField(), QStringLiteral("0912"));
        // Return in the phone field confirms the dialog just as the button does.
        QTest::keyClick(dialog->phoneField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(rig.ui.errors, QStringList{"Error sending data"});
        // The new user is not in the list, since a write the module refused must not look stored.
        QVERIFY(page->shownUsers().isEmpty());
        // The saving state ends with the failure too, so another try is possible.
        QVERIFY(!page->isSaving());
    }
};

HALVO_TEST(SettingsFormsTest)
#include "tst_settings_forms.moc"
