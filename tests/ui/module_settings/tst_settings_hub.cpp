// The module settings hub: rows per capability and link, lock marks and the banner, the
// local-link guard, what each row opens, the identity and chip, the grid, and the local
// password and clock actions.
#include "SettingsRig.h"
#include "net/update/UploadService.h"
#include "support/TestRegistry.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/ModuleInfoRules.h"
#include "ui/theme/Theme.h"
#include "ui/module/settings/HubWidgets.h"
#include "ui/module/settings/SettingsDialogs.h"

#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;
using namespace halvo::modsettings;

namespace {

const QString kLocalWifi = QStringLiteral("To change this setting, connect to the device local Wi\u2011Fi");

// The cards as "section:row,row*" (* marks a locked row), cards joined by " | ".
QString hubSummary(const ModuleSettingsV* hub) {
    // Rows and cards are taken in the order findChildren gives them, so the summary checks their
    // order as well as which ones exist. Hidden cards are left out, which makes the text describe
    // what can be seen.
    QStringList cards;
    for (auto* card : hub->findChildren<SectionCard*>()) {
        if (card->isHidden() || !card->parentWidget()) continue;
        QStringList rows;
        for (auto* row : card->findChildren<SettingRow*>())
            rows << rowKey(row->state().row) + (row->isLocked() ? QStringLiteral("*") : QString());
        cards << sectionKey(card->section()) + u':' + rows.join(u',');
    }
    return cards.join(QStringLiteral(" | "));
}

// The module goes into the source before the page opens, because the hub builds its rows from it.
// Events are run so that the rows exist when the caller looks them up. The result is null if some
// other page came up.
ModuleSettingsV* openHub(SettingsRig& rig, const ModuleVM& vm) {
    rig.put(vm);
    auto* hub = qobject_cast<ModuleSettingsV*>(rig.openScreen(Screen::moduleSettings));
    QApplication::processEvents();
    return hub;
}

void tapRow(ModuleSettingsV* hub, HubRow row) {
    // A row exists only if the module's capabilities call for it, so the lookup is checked before
    // the click. A failure returns from this helper and not from the calling test.
    SettingRow* w = hub->row(row);
    QVERIFY2(w, qPrintable(rowKey(row)));
    QTest::mouseClick(w, Qt::LeftButton);
}

}  // namespace

// Each test shapes a ModuleVM by its flags, type, address and link state, opens the hub on it, and
// checks either what the hub shows or what a tap leads to. A tap can end in three ways: a page on
// the navigator, a text in the rig's infos, or a dialog or question. Those lists start empty with
// each rig, so comparing them whole also catches a message too many.
class SettingsHubTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The firmware page asks its endpoint at once: here a closed loopback port.
    void initTestCase() { UploadService::setFirmwareEndpoint(QUrl(QStringLiteral("http://127.0.0.1:9/firmware/update"))); }
    // The endpoint is static and would outlast this class; nullopt takes the override away.
    void cleanupTestCase() { UploadService::setFirmwareEndpoint(std::nullopt); }
    void rowsPerCapabilityAndLink_data() {
        QTest::addColumn<qlonglong>("flags");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("link");  // "local", "away", "noip"
        QTest::addColumn<bool>("banner");
        QTest::addColumn<QString>("cards");
        // With no capability flag the capability rows are absent rather than locked, and the
        // security card is missing altogether.
        QTest::newRow("plain module on its local link")
            << 0LL << 3 << "local" << false
            << "general:generalSettings,networkSettings,notifications,events | "
               "connectivity:internetConnection,localPassword,sharing | automation:scenes | "
               "device:deviceInfo,update";
        // Locked are the rows that have to talk to the module over its local link. General
        // settings, notifications, events, sharing, scenes, security settings and device info stay
        // open, and so does the local password row.
        QTest::newRow("every capability, DOVA, link missing")
            << qlonglong(ConfigFlags::simModem | ConfigFlags::mqtt | ConfigFlags::modbusSlave |
                         ConfigFlags::securitySystem | ConfigFlags::ir | ConfigFlags::rfCodeLibrary)
            << 7 << "away" << true
            << "general:generalSettings,networkSettings*,notifications,events | "
               "connectivity:internetConnection*,mqtt*,modbus*,localPassword,sharing | "
               "security:zonesKeyfobs*,securitySettings | automation:scenes,irRemotes*,rfSignals* | "
               "device:simUsers*,setTime*,deviceInfo,update*";
        // The link state and the address are judged separately. With the link up, the MQTT row is
        // not marked although there is no address to send to; a tap on such a row is answered with
        // an error, as guardAndOpen shows for Modbus.
        QTest::newRow("link up without an address: only the password is locked")
            << qlonglong(ConfigFlags::mqtt) << 20 << "noip" << false
            << "general:generalSettings,networkSettings,notifications,events | "
               "connectivity:internetConnection,mqtt,localPassword*,sharing | automation:scenes | "
               "device:setTime,deviceInfo,update";
    }
    void rowsPerCapabilityAndLink() {
        QFETCH(qlonglong, flags);
        QFETCH(int, type);
        QFETCH(QString, link);
        QFETCH(bool, banner);
        QFETCH(QString, cards);
        SettingsRig rig;
        ModuleVM vm = rig.module(flags);
        // fromInt gives an optional that is used unchecked, so the type column may hold known
        // values only.
        vm.type = *ModuleType::fromInt(type);
        // "away" changes the link state and keeps the address; "noip" does the reverse. That way
        // each cause is tried by itself.
        if (link == u"away") vm.localStatus = WSReconnectStatus::disconnected;
        // The address field is filled here, but with a text that is no address. A check for an
        // empty field alone would take it for usable.
        if (link == u"noip") vm.localIp = QStringLiteral("(IP unset)");
        ModuleSettingsV* hub = openHub(rig, vm);
        QVERIFY(hub);
        QCOMPARE(hubSummary(hub), cards);
        QCOMPARE(hub->isBannerShown(), banner);
    }

    // Inputs and advanced controllers appear with what they act on; old firmware has no
    // local password.
    void rowsThatNeedContent() {
        SettingsRig rig;
        ModuleVM vm = rig.module();
        // Older than the 4.50 that the rig's module reports, and old enough for the local password
        // row to be left out.
        vm.v = QStringLiteral("4.41+123");
        ModuleDIn in;
        in.id = 1;
        // One input is enough for the inputs row. Controllers are left unset, so their row has to
        // stay away.
        vm.dins = shareList<ModuleDIn>({in});
        ModuleSettingsV* hub = openHub(rig, vm);
        QVERIFY(hub->row(HubRow::inputs));
        QVERIFY(!hub->row(HubRow::advancedControllers));
        QVERIFY(!hub->row(HubRow::localPassword));
    }

    // A row's title is drawn as it is, one "&" in "Zones & Keyfobs", and takes no shortcut:
    // an "&" in a button's text would otherwise make Alt+Space open the zones.
    void rowTitlesTakeNoShortcut() {
        SettingsRig rig;
        // The capabilities are switched on together so that the loop below meets as many rows as
        // possible, the zones row with its "&" among them.
        ModuleVM vm = rig.module(ConfigFlags::simModem | ConfigFlags::mqtt | ConfigFlags::modbusSlave |
                                 ConfigFlags::securitySystem | ConfigFlags::ir | ConfigFlags::rfCodeLibrary);
        vm.type = ModuleType::DOVA;
        ModuleSettingsV* hub = openHub(rig, vm);
        QVERIFY(hub);
        SettingRow* zones = hub->row(HubRow::zonesKeyfobs);
        QVERIFY(zones);
        QCOMPARE(zones->title(), QStringLiteral("Zones & Keyfobs"));
        // Assistive technology reads this name, so an "&" doubled for drawing must not leak into
        // it.
        QCOMPARE(zones->accessibleName(), QStringLiteral("Zones & Keyfobs"));
        for (auto* row : hub->findChildren<SettingRow*>())
            QVERIFY2(row->shortcut().isEmpty(), qPrintable(row->title() + u' ' + row->shortcut().toString()));
        const int depth = rig.navigator->depth();
        // Sent to the hub itself, because a shortcut would act from anywhere in the window and not
        // just on the focused row.
        QTest::keyClick(hub, Qt::Key_Space, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(rig.navigator->depth(), depth);
    }

    // A guarded row without the link says why and opens nothing; with it, the row opens
    // its screen through the navigator.
    void guardAndOpen_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("opened");
        const auto key = [](HubRow r) { return rowKey(r); };
        // A locked row can still be tapped. It answers with the reason, and the empty last column
        // means that no page may open.
        QTest::newRow("modbus away") << key(HubRow::modbus) << "away" << kLocalWifi << "";
        // Not locked, since the link is up, so the tap gets past the guard and then fails for want
        // of an address. The message is therefore a different one.
        QTest::newRow("modbus without address") << key(HubRow::modbus) << "noip" << "Connection error" << "";
        QTest::newRow("set time away") << key(HubRow::setTime) << "away" << kLocalWifi << "";
        QTest::newRow("modbus") << key(HubRow::modbus) << "local" << "" << "modbusSettingsPage";
        QTest::newRow("sim users") << key(HubRow::simUsers) << "local" << "" << "simUsersPage";
        QTest::newRow("update") << key(HubRow::update) << "local" << "" << "moduleUpdatePage";
        // Events open with the link away, which shows that the guard belongs to single rows and
        // not to the hub.
        QTest::newRow("events need no link") << key(HubRow::events) << "away" << "" << "eventsV";
        QTest::newRow("sharing without cloud access")
            << key(HubRow::sharing) << "local"
            << "This device is not connected to the internet. First go to Internet Connection settings." << "";
        // The rule needs two things at once: the module on its own hotspot address and no SIM
        // modem. The test body sets both for this link value.
        QTest::newRow("internet on the hotspot without SIM")
            << key(HubRow::internetConnection) << "hotspot" << "First connect the device to a router/modem" << "";
        QTest::newRow("general settings without a stored configuration")
            << key(HubRow::generalSettings) << "local"
            << "The module's settings are not known yet. Wait until it has been reached once." << "";
        // No info text and no page are expected here.
        QTest::newRow("security settings without a stored configuration") << key(HubRow::securitySettings) << "local"
                                                                           << "" << "";
    }
    void guardAndOpen() {
        QFETCH(QString, row);
        QFETCH(QString, link);
        QFETCH(QString, info);
        QFETCH(QString, opened);
        SettingsRig rig;
        ModuleVM vm = rig.module(ConfigFlags::simModem | ConfigFlags::modbusSlave | ConfigFlags::securitySystem);
        vm.type = ModuleType::DOVA;
        if (link == u"away") vm.localStatus = WSReconnectStatus::disconnected;
        if (link == u"noip") vm.localIp = QStringLiteral("(IP unset)");
        // Clearing the flags removes the SIM modem, and with it the rows for Modbus, SIM users and
        // security. The internet row doesn't depend on a flag, so it is still there to tap.
        if (link == u"hotspot") {
            vm.localIp = QStringLiteral("192.168.4.1");
            vm.configFlags = ConfigFlags(0);
        }
        ModuleSettingsV* hub = openHub(rig, vm);
        const int depth = rig.navigator->depth();
        // The table names rows by key, and the key is looked up among the cards this module really
        // gets. A key that isn't among them would leave generalSettings as the target, so a new
        // table row needs a module that shows it.
        HubRow target = HubRow::generalSettings;
        for (const HubCard& card : hubCards(vm))
            for (const HubRowState& s : card.rows)
                if (rowKey(s.row) == row) target = s.row;
        tapRow(hub, target);
        QApplication::processEvents();
        // An expected empty text means an empty list, so a row that opens its page must not show
        // an info as well.
        QCOMPARE(rig.ui.infos, info.isEmpty() ? QStringList{} : QStringList{info});
        if (opened.isEmpty()) {
            // The depth is compared because the top page is the hub itself in this case; an
            // unchanged depth proves that nothing was pushed.
            QCOMPARE(rig.navigator->depth(), depth);
        } else {
            QCOMPARE(rig.topName(), opened);
        }
    }

    void identity_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("named") << "Pump" << "HV-4R" << "Pump" << QStringLiteral("HV-4R \u00B7 M1");
        // A name of blanks counts as none, and the part number moves up into the title. The
        // subtitle keeps its own form, part number and id.
        QTest::newRow("blank name") << "  " << "HV-4R" << "HV-4R" << QStringLiteral("HV-4R \u00B7 M1");
        // Without a part number the type's name takes its place in both lines.
        QTest::newRow("no part number") << "" << "" << "DOVA" << QStringLiteral("DOVA \u00B7 M1");
    }
    void identity() {
        QFETCH(QString, name);
        QFETCH(QString, pn);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        SettingsRig rig;
        ModuleVM vm = rig.module();
        vm.type = ModuleType::DOVA;
        // An empty column becomes a missing value, while the blank name stays a text of two
        // spaces, so both kinds of "no name" are covered.
        vm.name = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        vm.pn = pn.isEmpty() ? std::nullopt : std::optional<QString>(pn);
        ModuleSettingsV* hub = openHub(rig, vm);
        QCOMPARE(hub->titleText(), title);
        QCOMPARE(hub->subtitleText(), subtitle);
    }

    void chip_data() {
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("presence");  // the module's own cloud report
        QTest::addColumn<QString>("label");
        QTest::newRow("both") << true << true << "connected" << "connected";
        // The app reaches its backend, and yet the module reports that its own cloud link is down.
        // The report decides, so the chip doesn't claim a full connection.
        QTest::newRow("local, cloud says disconnected") << true << true << "disconnected" << "Local only";
        // An unknown report is not taken as a disconnected one: with the direct link up, the chip
        // still says "connected".
        QTest::newRow("local, cloud unknown") << true << false << "unknown" << "connected";
        QTest::newRow("remote only") << false << true << "connected" << "Online";
        QTest::newRow("nothing") << false << false << "unknown" << "Unreachable";
    }
    void chip() {
        QFETCH(bool, direct);
        QFETCH(bool, cloud);
        QFETCH(QString, presence);
        QFETCH(QString, label);
        SettingsRig rig;
        ModuleVM vm = rig.module();
        // The rig's clock gives one instant for the whole test. The report is then exactly zero
        // old when the chip is worked out, and can't go stale on a slow run.
        const Micros now = rig.clock.now();
        vm.reportedPresence = presence == u"connected"      ? CloudPresence::connected
                              : presence == u"disconnected" ? CloudPresence::disconnected
                                                            : CloudPresence::unknown;
        vm.presenceObservedAt = now;
        vm.presenceReceivedAt = now;
        rig.links.setDirect(QStringLiteral("M1"),
                            direct ? PhoneDirectConnectionState::connected : PhoneDirectConnectionState::unavailable);
        // The backend has been up for five minutes, and the report was received after that, within
        // the present connection. Without a backend there is no start time to give.
        rig.links.setBackend(cloud ? WSReconnectStatus::connected : WSReconnectStatus::disconnected,
                             cloud ? std::optional<Micros>(now - std::chrono::minutes(5)) : std::nullopt);
        // The kind is worked out by a plain function from values passed in. The chip is then built
        // on its own, without a hub, so this checks the rule and the label but not the page's
        // wiring.
        const ChipKind kind = connectionChip(vm, cloud, cloud ? std::optional<Micros>(now - std::chrono::minutes(5))
                                                              : std::nullopt,
                                             direct, now);
        ConnectionChip chip;
        chip.setKind(kind);
        QCOMPARE(chip.text(), label);
    }

    // Phone widths stack the cards; wider pages hold two columns at most. Without the
    // security capability four cards remain.
    void columns_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("phone") << 600 << 1;
        QTest::newRow("tablet") << 900 << 2;
        QTest::newRow("wide") << 1400 << 2;
    }
    void columns() {
        QFETCH(int, width);
        QFETCH(int, columns);
        SettingsRig rig(QSize(width, 800));
        ModuleSettingsV* hub = openHub(rig, rig.module());
        // The column count follows from the width after layout, which may come later than opening
        // the page.
        QTRY_COMPARE(hub->columnCount(), columns);
        // The four are general, connectivity, automation and device. The number stays the same at
        // each width, so cards are moved between columns and not dropped.
        QCOMPARE(hub->findChildren<SectionCard*>().size(), 4);
    }

    // The keys reach every row in reading order; Enter opens the focused one.
    void keyboard() {
        SettingsRig rig;
        ModuleSettingsV* hub = openHub(rig, rig.module());
        SettingRow* first = hub->row(HubRow::generalSettings);
        // The starting point is set by hand; from there each key goes to whichever widget has the
        // focus, so a wrong stop on the way makes the last check fail.
        first->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), hub->row(HubRow::networkSettings));
        // The second Tab leads from network settings to notifications, the third row of the card,
        // whose page is the one expected below.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(rig.topName(), QStringLiteral("notificationSettingsV2"));
    }

    void localPasswordTarget_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        // The name is trimmed, and the id is added in brackets to tell modules of the same name
        // apart.
        QTest::newRow("name and id") << " Pump " << "Pump (A1B2)";
        // The id is not added a second time when the name already contains it.
        QTest::newRow("name holds the id") << "Pump A1B2" << "Pump A1B2";
        // With no name left after trimming, the id stands alone and without brackets.
        QTest::newRow("blank") << "   " << "A1B2";
    }
    void localPasswordTarget() {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QCOMPARE(modsettings::localPasswordTarget(name, QStringLiteral("A1B2")), target);
    }

    // The dialog holds 31 characters at most, hides them, and Enter saves what was typed;
    // an empty text clears the password.
    void localPassword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("set") << "hunter2" << "M1:hunter2" << "Local password saved";
        // Forty keys are typed and the last nine have no effect. The text is saved at 31
        // characters rather than refused.
        QTest::newRow("cut at 31") << QString(40, u'x') << QStringLiteral("M1:") + QString(31, u'x')
                                   << "Local password saved";
        // No key is typed before Return, so saving an empty field has to work: it is the way to
        // remove a password, and it has its own toast.
        QTest::newRow("cleared") << "" << "M1:" << "Local password cleared";
    }
    void localPassword() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(QString, toast);
        SettingsRig rig;
        ModuleSettingsV* hub = openHub(rig, rig.module());
        tapRow(hub, HubRow::localPassword);
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = rig.overlay(QStringLiteral("newLocalPasswordDialog"))));
        auto* field = dialog->findChild<WTextField*>(QStringLiteral("newPassword"));
        QVERIFY(field->isObscured());
        // The dialog names the module it acts on, in the form localPasswordTarget gives: name
        // first, then the id in brackets.
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("bodyText"))->text() ==
                QStringLiteral("Set local password for Pump (M1)."));
        QTest::keyClicks(field->lineEdit(), typed);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        // The toast is waited for because saving runs as a coroutine. The password list is
        // complete by then and is compared whole, so a second save would be noticed.
        QTRY_COMPARE(rig.ui.toasts, QStringList{toast});
        QCOMPARE(rig.passwords, QStringList{sent});
    }

    void localPasswordNeedsAnAddress() {
        SettingsRig rig;
        ModuleVM vm = rig.module();
        // The link is still up, so the missing address alone has to stop the row.
        vm.localIp = std::nullopt;
        ModuleSettingsV* hub = openHub(rig, vm);
        tapRow(hub, HubRow::localPassword);
        // This row answers with the local Wi-Fi text, unlike Modbus, which reports a connection
        // error in the same state.
        QTRY_COMPARE(rig.ui.infos, QStringList{kLocalWifi});
        QVERIFY(!rig.overlay(QStringLiteral("newLocalPasswordDialog")));
    }

    // Set time asks first, then sends the computer's second; a refusal says it failed.
    void setTime() {
        SettingsRig rig;
        // Half a second past the full second: 1765000000500 ms has to become 1765000000. Rounding
        // to the nearest second could give 1765000001, so the fraction must be cut off.
        rig.clock.setNow(ts::fromEpochMillis(1'765'000'000'500));
        ModuleVM vm = rig.module();
        vm.type = ModuleType::PELI;
        ModuleSettingsV* hub = openHub(rig, vm);
        tapRow(hub, HubRow::setTime);
        // The rig has not been told to confirm yet, so the question is asked and then nothing may
        // be sent.
        QTRY_COMPARE(rig.ui.questions, QStringList{"Set device time using phone time?"});
        QVERIFY(rig.device.calls().isEmpty());

        rig.ui.confirmAnswer = true;
        tapRow(hub, HubRow::setTime);
        // No reply is scripted for time.set so far, and the device's default answer counts as
        // success.
        QTRY_COMPARE(rig.ui.toasts, QStringList{"Device time set"});
        QCOMPARE(rig.lastDeviceBody(), QStringLiteral(R"({"method":"time.set","params":{"unixtime":1765000000}})"));

        // Scripted after a success on the same hub, so the earlier result must not cover up the
        // failure.
        rig.device.setReply(QStringLiteral("time.set"), Json{{"error", "rtc"}});
        tapRow(hub, HubRow::setTime);
        QTRY_COMPARE(rig.ui.infos, QStringList{"Failed to set time"});
    }

    // The MQTT row reads the local configuration and opens the editor with it; a failed read
    // says so.
    void mqttRead() {
        SettingsRig rig;
        ModuleSettingsV* hub = openHub(rig, rig.module(ConfigFlags::mqtt));
        // Can be set after the hub has opened, because the configuration is read when the row is
        // tapped and not before.
        rig.device.setReply(QStringLiteral("lconfig.get"), Json{{"error", "locked"}});
        tapRow(hub, HubRow::mqtt);
        QTRY_COMPARE(rig.ui.infos, QStringList{"Connection error"});
        // The second tap reads again with the new reply. A failure must not be remembered, or the
        // row would stay dead until the hub was reopened.
        rig.device.setReply(QStringLiteral("lconfig.get"), Json{{"params", {{"mqe", 1}, {"mqs", "broker"}}}});
        tapRow(hub, HubRow::mqtt);
        // The editor opens once the read has succeeded, since it takes the configuration it edits
        // from its arguments.
        QTRY_COMPARE(rig.topName(), QStringLiteral("mqttSettingsPage"));
    }

    // Device info follows a ticking module where it stands: a report changes the texts of
    // the rows shown, not the rows, so the keys and the scroll position stay, and a copied
    // value is the one shown. A report that adds an alert makes the body anew.
    // At the narrowest window the model and id line is shown whole, beside the connection
    // badge as well as with it.
    void deviceInfoShowsTheWholeId() {
        SettingsRig rig({410, 720});
        ModuleVM vm = rig.module();
        vm.pn = QStringLiteral("KORA-PRO-SIM-000123");  // a long model beside the id
        rig.put(vm);
        QWidget* page = rig.openScreen(Screen::moduleInfo);
        QVERIFY(page);
        auto* sn = page->findChild<QAbstractButton*>(QStringLiteral("copy.SN"));
        QVERIFY(sn);
        QApplication::processEvents();
        // Has to be the font the row draws with; measured in another size or weight, the width
        // would prove nothing.
        const QFontMetrics fm(Theme::font(TextStyle::BodyMedium, QFont::DemiBold));
        const QString text = moduleinfo::model(vm) + QStringLiteral(" \u00B7 ") + vm.mid;
        // The row draws its value 8 px in from each side.
        QVERIFY2(sn->width() - 16 >= fm.horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 px for \"%2\"").arg(sn->width()).arg(text)));
    }

    void deviceInfoUpdatesInPlace() {
        // Low enough for the content not to fit, so there is a scroll position to lose.
        SettingsRig rig({410, 360});
        ModuleVM vm = rig.module();
        vm.mac = QStringLiteral("AA:BB:CC:00:00:01");
        vm.uptime = 60;
        rig.put(vm);
        QWidget* page = rig.openScreen(Screen::moduleInfo);
        QVERIFY(page);
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("moduleInfoScroll"));
        QVERIFY(scroll);
        // A QPointer turns null when its object is destroyed. That lets the test tell widgets that
        // were kept from ones made anew, without touching a dead pointer.
        const QPointer<QWidget> body = scroll->widget();
        const QPointer<QAbstractButton> mac = page->findChild<QAbstractButton*>(QStringLiteral("copy.Mac"));
        const QPointer<QWidget> uptime = page->findChild<QWidget*>(QStringLiteral("uptime"));
        QVERIFY(body && mac && uptime);
        mac->setFocus(Qt::TabFocusReason);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const int y = scroll->verticalScrollBar()->value();
        // With nothing to scroll, y would be 0 and the later comparison would pass without proving
        // anything.
        QVERIFY(y > 0);

        // Values change while the set of rows stays the same, which is the case that has to be
        // handled in place.
        vm.mac = QStringLiteral("AA:BB:CC:00:00:02");
        vm.uptime = 3600 * 5;
        vm.name = QStringLiteral("Pump 2");
        rig.put(vm);
        QApplication::processEvents();
        // The same three objects are still alive, so the texts were changed on them and no new
        // body was built.
        QVERIFY(body && mac && uptime);
        QCOMPARE(scroll->widget(), body.data());
        QCOMPARE(QApplication::focusWidget(), mac.data());
        QCOMPARE(scroll->verticalScrollBar()->value(), y);
        // The accessible name has to follow the shown text, or a screen reader would go on reading
        // the old uptime.
        QVERIFY2(uptime->accessibleName().endsWith(moduleinfo::formatUptime(vm.uptime)), qPrintable(uptime->accessibleName()));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("identityTitle"))->text(), moduleinfo::title(vm));
        // The row existed before the second report, so a value captured when it was built would
        // put the old address on the clipboard.
        mac->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("AA:BB:CC:00:00:02"));

        // This status adds an alert, so the content changes in kind and the body is replaced.
        vm.statusFlags = StatusFlags(0x80000000LL);
        rig.put(vm);
        QApplication::processEvents();
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("alertsBanner")));
        // The null pointer shows that the old body is gone, and the mac row that had the focus
        // went with it.
        QVERIFY(!body);
        // Made anew, the page gives the keys back to the row that had them.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("copy.Mac"));
    }
};

HALVO_TEST(SettingsHubTest)
#include "tst_settings_hub.moc"
