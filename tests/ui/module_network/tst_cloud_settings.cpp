// The internet connection page: the switch through the real command layer to a loopback
// module and backend per firmware, each answer of the enrollment check, the guards before
// anything is sent, and the danger zone (a failed removal from the account still deletes
// the local data and says so). Claim codes never reach the log.
#include "NetworkRig.h"
#include "core/log/LogA.h"
#include "support/TestRegistry.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/module/network/CloudSettingsV.h"

#include <QLabel>
#include <QPushButton>

using namespace halvo;
using namespace halvo::test;

namespace {

// One value serves three places: the fake module's key reply, the scripted claim code and the
// search through the log. It has to stay distinctive, because a short or common string could match
// an unrelated log message and fail the row.
const QString kClaim = QStringLiteral("QX7CLAIM42");

// Starts from the rig's module M1, which points at the fake device's loopback address and counts
// as locally connected, then overrides what these tests vary. An empty firmware leaves the version
// unset instead of storing an empty string.
ModuleVM cloudModule(const NetworkRig& rig, int generation, const QString& firmware, bool remote) {
    ModuleVM vm = rig.module(firmware);
    vm.protocolGeneration = generation;
    if (firmware.isEmpty()) vm.v.reset();
    // Assigns the whole flag set, so the module carries the remote access flag or no flag at all,
    // whatever the base module had.
    vm.statusFlags = StatusFlags(remote ? StatusFlags::remoteAccessEnabled : 0);
    return vm;
}

// The page's calls, scripted: what each call answers and what the page asked.
struct ScriptedCloud {
    QStringList asked;  // calls in order
    std::optional<QString> claimCode = kClaim;
    bool setFails = false;
    // Taken from the front, so the second entry answers the re-check that follows a failed claim.
    // A list that has run out also counts as a failure.
    QList<std::optional<ModuleEnrollmentStatus>> statuses;  // one per status call; none = failure
    bool claimFails = false;
    bool addAnswer = true;
    QStringList told;  // "<icon>|<text>"
    HomeAppMode mode = HomeAppMode::normal;

    // The callbacks hold a pointer to this script and read its fields when called. Fields changed
    // after this method returns therefore still take effect, and the script must not be moved or
    // destroyed while the page can still call it.
    CloudSettingsV::Calls calls() {
        CloudSettingsV::Calls c;
        c.appMode = [this] { return mode; };
        c.specialModeDialog = [this](bool demo) -> QCoro::Task<> {
            asked << (demo ? QStringLiteral("special:demo") : QStringLiteral("special:offline"));
            co_return;
        };
        // An unreadable code is an empty optional, not an exception; the guard row for it resets
        // claimCode to get that answer.
        c.readClaimCode = [this](ModuleVM) -> QCoro::Task<std::optional<QString>> {
            asked << QStringLiteral("claimCode");
            co_return claimCode;
        };
        // Records the request before it may throw, so a refused switch still shows up in the call
        // order. It leaves the module list alone, which is why the page's switch does not move in
        // tests that use it.
        c.setRemote = [this](ModuleVM, bool on) -> QCoro::Task<> {
            asked << (on ? QStringLiteral("set:on") : QStringLiteral("set:off"));
            if (setFails) throw AppError(QStringLiteral("module refused"));
            co_return;
        };
        // The id and code go into the record, for example "status:M1:QX7CLAIM42", so comparing the
        // order also proves that the code read from the module is the one handed on.
        c.enrollmentStatus = [this](QString mid, QString code) -> QCoro::Task<ModuleEnrollmentStatus> {
            asked << QStringLiteral("status:%1:%2").arg(mid, code);
            // The empty check must come first, since takeFirst needs a non-empty list. Both an
            // exhausted list and an empty entry end in the exception below.
            const auto s = statuses.isEmpty() ? std::nullopt : statuses.takeFirst();
            if (!s) throw AppError(QStringLiteral("backend down"));
            co_return *s;
        };
        c.claim = [this](QString mid, QString code) -> QCoro::Task<> {
            asked << QStringLiteral("claim:%1:%2").arg(mid, code);
            if (claimFails) throw AppError(QStringLiteral("claim refused"));
            co_return;
        };
        // Keeps the title and both button labels but drops the body text, so rows do not pin the
        // wording of the body.
        c.ask = [this](QString title, QString, QString confirm, QString cancel) -> QCoro::Task<bool> {
            asked << QStringLiteral("ask:%1|%2|%3").arg(title, confirm, cancel);
            co_return addAnswer;
        };
        // Messages go to their own list, not to the call order. The icon is stored as its number
        // so that a row can check icon and text in one string.
        c.tell = [this](QString, QString text, Glyph icon) -> QCoro::Task<> {
            told << QString::number(int(icon)) + u'|' + text;
            co_return;
        };
        // Recorded so that the busy test can show that a delete asked for during a change never
        // gets this far.
        c.deleteRemote = [this](ModuleVM) -> QCoro::Task<bool> {
            asked << QStringLiteral("delete");
            co_return true;
        };
        return c;
    }
};

ModuleEnrollmentStatus status(ModuleEnrollmentState s, std::optional<QString> last4 = std::nullopt) {
    return ModuleEnrollmentStatus{s, std::move(last4)};
}

// The module is put into the list before the page is built, because the page looks it up by id.
// The returned pointer is only good while the page stays open.
CloudSettingsV* openScripted(NetworkRig& rig, ScriptedCloud& script, const ModuleVM& vm) {
    rig.put(vm);
    auto* page = new CloudSettingsV(rig.ctx, ScreenArgs::module(vm.mid), script.calls());
    rig.navigator->push(page);
    QApplication::processEvents();
    return page;
}

}  // namespace

// Two kinds of test live here. The per-firmware and danger zone tests open the page by its route,
// so requests travel through the real handlers to the loopback fakes and need the long timeout.
// The others build the page with scripted calls that answer without any network. Each data row
// makes its own rig; the log is the state that outlives one, so the test that reads it clears it
// first.
class CloudSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Turning access on through the page: the claim code is read first on firmware that
    // enrolls, then the module proves its id and gets the switch of its firmware; the
    // switch follows the module once it changed.
    void switchPerFirmware_data() {
        // Column names and types must match the QFETCH lines below, and each row streams its
        // values in this order. "body" is the parameter object of the last device call, written
        // out as text.
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QStringList>("deviceCalls");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("backendCalls");
        // The key request comes before config.get because it carries the claim code that the later
        // enrollment check needs.
        QTest::newRow("enrolls") << 1 << "4.50+130" << QStringList{"auth.pbkey_get", "config.get", "lconfig.set"}
                                 << R"({"rc":2,"reset":false})" << QStringList{"module.enrollment_status"};
        QTest::newRow("switch, no enrollment yet")
            << 1 << "4.03+100" << QStringList{"config.get", "lconfig.set"} << R"({"rc":2,"reset":false})"
            << QStringList{};
        // The token in the body is the one the backend hands out, so this row also proves that the
        // backend is asked before the module is written to.
        QTest::newRow("older firmware") << 1 << "4.02+9" << QStringList{"config.get", "lconfig.set"}
                                        << R"({"tokenm":"T-mqtt","reset":true})"
                                        << QStringList{"module.get_token_for_mqtt"};
        // Same firmware as the first row but generation 0: the generation decides here, not the
        // version, and the request carries a different token under a different key.
        QTest::newRow("legacy") << 0 << "4.50+130" << QStringList{"config.get", "lconfig.set"}
                                << R"({"token":"T-new"})" << QStringList{"module.get_new_token"};
    }
    void switchPerFirmware() {
        QFETCH(int, generation);
        QFETCH(QString, firmware);
        QFETCH(QStringList, deviceCalls);
        QFETCH(QString, body);
        QFETCH(QStringList, backendCalls);
        NetworkRig rig;
        rig.device.setReply(QStringLiteral("auth.pbkey_get"),
                            Json{{"params", {{"pbkey", "PK"}, {"claim", toStd(kClaim)}}}});
        // An owner who is already the user ends the check quietly, so no question, claim or
        // snackbar follows and the expected backend list stays at one call.
        rig.backend.setRpcReply(QStringLiteral("module.enrollment_status"),
                                js(R"({"params":{"status":"owned_by_you"}})"));
        rig.backend.setRpcReply(QStringLiteral("module.get_token_for_mqtt"), js(R"({"params":{"token":"T-mqtt"}})"));
        rig.backend.setRpcReply(QStringLiteral("module.get_new_token"), js(R"({"params":{"token":"T-new"}})"));
        rig.put(cloudModule(rig, generation, firmware, false));
        // Log entries are shared by the whole process. Clearing them here limits the search at the
        // end to what this row wrote.
        LogA::clearEntries();
        QWidget* page = rig.navigator->open(Screen::cloudSettings, ScreenArgs::module(QStringLiteral("M1")));
        // Confirms that the route built the expected page; the QVERIFY stops the row before a null
        // pointer is used.
        auto* cloud = qobject_cast<CloudSettingsV*>(page);
        QVERIFY(cloud);
        QVERIFY(!cloud->accessSwitch()->isChecked());
        rig.click(QStringLiteral("cloudSettingsPage.internet"));
        QVERIFY(!cloud->accessSwitch()->isChecked());  // the tap alone moves nothing
        // Compares the full list in order. Once it matches, the last call is the lconfig.set, so
        // its body can be read below without a race against an earlier request.
        QTRY_COMPARE_WITH_TIMEOUT(rig.deviceMethods(), deviceCalls, kLoopback);
        QTRY_VERIFY_WITH_TIMEOUT(!cloud->isBusy(), kLoopback);
        // A text comparison of the whole object: an extra, missing or differently typed parameter
        // fails the row, not just a wrong value.
        QCOMPARE(dumpJsonQ(rig.device.calls().last().body["params"]), body);
        QTRY_COMPARE_WITH_TIMEOUT(rig.backendMethods(), backendCalls, kLoopback);
        // This is a plain string comparison, which works for the versions in this table:
        // "4.50+130" sorts after "4.03+100" and "4.02+9" before it. A row with "10.0+1" would sort
        // below "4.03+100" and skip these checks.
        if (firmware >= u"4.03+100" && generation == 1) {
            // The switch follows the module list, and the rig's setRemoteAccessFlag callback is
            // what changes the list here. The wait is needed because the refresh runs after the
            // module has answered.
            QTRY_VERIFY_WITH_TIMEOUT(cloud->accessSwitch()->isChecked(), kLoopback);
            QCOMPARE(rig.text(QStringLiteral("cloudSettingsPage.subtitle")), QStringLiteral("Internet connection is enabled"));
        }
        QVERIFY(rig.ui.snackbars.isEmpty());
        // Goes through each entry, so logging a raw reply to the key request, which contains the
        // code, would also fail the row.
        for (const LogA::Entry& e : LogA::entries())
            QVERIFY2(!e.message.contains(kClaim), qPrintable(e.message));
    }

    // Each answer of the enrollment check after turning access on.
    void enrollmentAnswers_data() {
        using S = ModuleEnrollmentState;
        QTest::addColumn<QList<std::optional<ModuleEnrollmentStatus>>>("statuses");
        QTest::addColumn<bool>("claimFails");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QStringList>("calls");  // after "claimCode", "set:on"
        QTest::addColumn<QString>("shown");      // "snack:", "error:", "tell:<icon>|" + text, or ""
        // These strings repeat the format that ScriptedCloud records; a change there must be made
        // here too.
        const QString st = QStringLiteral("status:M1:") + kClaim;
        const QString cl = QStringLiteral("claim:M1:") + kClaim;
        const QString ask = QStringLiteral("ask:Add device to your account?|Add to my account|Not now");
        const QString added = QStringLiteral("snack:Device added to your account");
        const QString notAdded =
            QStringLiteral("error:Internet connection is enabled, but the device could not be added to your account.");
        const QString people = QString::number(int(Glyph::People)) + u'|';
        const QString person = QString::number(int(Glyph::Person)) + u'|';
        using L = QList<std::optional<ModuleEnrollmentStatus>>;
        QTest::newRow("owned by you") << L{status(S::ownedByYou)} << false << true << QStringList{st} << "";
        // U+2066 and U+2069 are Unicode's left-to-right isolate and its end mark. They keep the
        // digits together inside right-to-left text, and they are part of the expected string
        // although they are invisible on screen.
        QTest::newRow("shared, digits")
            << L{status(S::sharedWithYou, QStringLiteral("1234"))} << false << true << QStringList{st}
            << QStringLiteral("tell:") + people +
                   QStringLiteral("Internet connection is enabled. This device is shared with your account. The "
                                  "owner's phone number ends in \u20661234\u2069.");
        QTest::newRow("shared, no digits")
            << L{status(S::sharedWithYou)} << false << true << QStringList{st}
            << QStringLiteral("tell:") + people +
                   QStringLiteral("Internet connection is enabled. This device is shared with your account and "
                                  "remains owned by another account.");
        QTest::newRow("another owner, digits")
            << L{status(S::ownedByAnother, QStringLiteral("9876"))} << false << true << QStringList{st}
            << QStringLiteral("tell:") + person +
                   QStringLiteral("Internet connection is enabled. This device belongs to an account whose phone "
                                  "number ends in \u20669876\u2069, so it was not added to your account.");
        // Two spaces count as no digits: the expected text is the one without a number, not a
        // sentence ending in blanks.
        QTest::newRow("another owner, blank digits")
            << L{status(S::ownedByAnother, QStringLiteral("  "))} << false << true << QStringList{st}
            << QStringLiteral("tell:") + person +
                   QStringLiteral("Internet connection is enabled. This device belongs to another account, so it "
                                  "was not added to your account.");
        // The separator sits at the start of the text here, whereas "people" and "person" already
        // end with it.
        QTest::newRow("not registered")
            << L{status(S::notRegistered)} << false << true << QStringList{st}
            << QStringLiteral("tell:") + QString::number(int(Glyph::CloudOff)) +
                   QStringLiteral("|Internet connection is enabled, but this device is not registered for account "
                                  "assignment. Please contact support.");
        // Declining ends the flow without a claim and without a message, since access itself was
        // turned on as asked.
        QTest::newRow("unclaimed, not now") << L{status(S::unclaimed)} << false << false << QStringList{st, ask} << "";
        QTest::newRow("unclaimed, added") << L{status(S::unclaimed)} << false << true << QStringList{st, ask, cl}
                                          << added;
        // A failed claim call does not prove that the claim failed, as the backend may have acted
        // before the answer was lost. The page asks for the status once more, and "owned by you"
        // counts as success with the usual message.
        QTest::newRow("claim failed but went through")
            << L{status(S::unclaimed), status(S::ownedByYou)} << true << true << QStringList{st, ask, cl, st} << added;
        QTest::newRow("claim failed, shared")
            << L{status(S::unclaimed), status(S::sharedWithYou)} << true << true << QStringList{st, ask, cl, st}
            << QStringLiteral("tell:") + people +
                   QStringLiteral("Internet connection is enabled. This device is shared with your account and "
                                  "remains owned by another account.");
        QTest::newRow("claim failed, still unclaimed")
            << L{status(S::unclaimed), status(S::unclaimed)} << true << true << QStringList{st, ask, cl, st}
            << notAdded;
        // The re-check fails too, so the claim is reported as not done, in the same words as when
        // the device is still unclaimed.
        QTest::newRow("claim failed, re-check failed")
            << L{status(S::unclaimed), std::nullopt} << true << true << QStringList{st, ask, cl, st} << notAdded;
        // Without a first status the page neither asks nor claims. The notice is a snackbar, not
        // an error, because the switch itself worked.
        QTest::newRow("status unavailable")
            << L{std::nullopt} << false << true << QStringList{st}
            << QStringLiteral("snack:Internet connection is enabled, but the device account could not be checked. "
                              "You can try again later.");
    }
    void enrollmentAnswers() {
        QFETCH(QList<std::optional<ModuleEnrollmentStatus>>, statuses);
        QFETCH(bool, claimFails);
        QFETCH(bool, add);
        QFETCH(QStringList, calls);
        QFETCH(QString, shown);
        NetworkRig rig;
        ScriptedCloud script;
        script.statuses = statuses;
        script.claimFails = claimFails;
        script.addAnswer = add;
        auto* page = openScripted(rig, script, cloudModule(rig, 1, QStringLiteral("4.50+130"), false));
        page->onToggleRemote(true);
        // The 2 stands for "claimCode" and "set:on", so a row with four further calls waits for
        // six. Using "at least" lets a surplus call reach the exact comparison below, which then
        // prints both lists.
        QTRY_VERIFY(script.asked.size() >= 2 + calls.size());
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(script.asked, QStringList({"claimCode", "set:on"}) + calls);
        // Gathers snackbars, errors and dialogs into one list with a prefix for the channel. The
        // right text in the wrong channel, or a second notice beside the expected one, therefore
        // fails.
        QStringList seen;
        for (const QString& s : rig.ui.snackbars) seen << QStringLiteral("snack:") + s;
        for (const QString& s : rig.ui.errors) seen << QStringLiteral("error:") + s;
        for (const QString& s : script.told) seen << QStringLiteral("tell:") + s;
        QCOMPARE(seen, shown.isEmpty() ? QStringList{} : QStringList{shown});
    }

    // What happens before, or instead of, enrollment.
    void guards_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("generation");
        // The state the module starts in, which also sets the direction: the click asks for the
        // opposite.
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("mode");  // HomeAppMode
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("claimReadable");
        QTest::addColumn<bool>("setFails");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("notices");  // toasts and snackbars
        const int normal = int(HomeAppMode::normal);
        // The special dialog takes the place of the whole change: neither the claim code is read
        // nor the switch sent.
        QTest::newRow("demo mode") << "4.50+130" << 1 << false << int(HomeAppMode::demo) << true << true << false
                                   << QStringList{"special:demo"} << QStringList{};
        QTest::newRow("offline mode") << "4.50+130" << 1 << false << int(HomeAppMode::offline) << true << true << false
                                      << QStringList{"special:offline"} << QStringList{};
        // The question is asked but the answer is no, so nothing reaches the module.
        QTest::newRow("off, declined") << "4.50+130" << 1 << true << normal << false << true << false << QStringList{}
                                       << QStringList{};
        QTest::newRow("off, no enrollment") << "4.50+130" << 1 << true << normal << true << true << false
                                            << QStringList{"set:off"} << QStringList{};
        // The app mode blocks only turning access on; turning it off is still sent and shows no
        // special dialog.
        QTest::newRow("off in demo mode") << "4.50+130" << 1 << true << int(HomeAppMode::demo) << true << true << false
                                          << QStringList{"set:off"} << QStringList{};
        QTest::newRow("firmware before enrollment") << "4.03+100" << 1 << false << normal << true << true << false
                                                    << QStringList{"set:on"} << QStringList{};
        QTest::newRow("legacy module") << "4.50+130" << 0 << false << normal << true << true << false
                                       << QStringList{"set:on"} << QStringList{};
        // An unreadable code does not stop the switch. Only the enrollment check is dropped, since
        // it needs the code, and the user is told so.
        QTest::newRow("claim code unreadable")
            << "4.50+130" << 1 << false << normal << true << false << false << QStringList{"claimCode", "set:on"}
            << QStringList{"Internet connection is enabled, but the device account could not be checked. You can try "
                           "again later."};
        // The change did not happen, so no enrollment check follows although a claim code was
        // read.
        QTest::newRow("switch fails") << "4.50+130" << 1 << false << normal << true << true << true
                                      << QStringList{"claimCode", "set:on"} << QStringList{"Error"};
    }
    void guards() {
        QFETCH(QString, firmware);
        QFETCH(int, generation);
        QFETCH(bool, remote);
        QFETCH(int, mode);
        QFETCH(bool, confirm);
        QFETCH(bool, claimReadable);
        QFETCH(bool, setFails);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, notices);
        NetworkRig rig;
        ScriptedCloud script;
        script.mode = HomeAppMode(mode);
        script.setFails = setFails;
        if (!claimReadable) script.claimCode.reset();
        rig.ui.confirmAnswer = confirm;
        auto* page = openScripted(rig, script, cloudModule(rig, generation, firmware, remote));
        QCOMPARE(page->accessSwitch()->isChecked(), remote);
        // A real click on the switch, so the path from the widget to the handler is covered too,
        // unlike the tests that call onToggleRemote directly.
        page->accessSwitch()->click();
        QTRY_VERIFY(!page->isBusy());
        QApplication::processEvents();
        QCOMPARE(script.asked, asked);
        QCOMPARE(rig.ui.toasts + rig.ui.snackbars, notices);
        // Only turning access off asks for confirmation, and it asks exactly once, also in the row
        // where the answer is no.
        QCOMPARE(rig.ui.questions.size(), remote ? 1 : 0);
        // The switch shows the module, which the scripted calls never changed.
        QCOMPARE(page->accessSwitch()->isChecked(), remote);
        // The switch must be usable again after each outcome, including a refused or cancelled
        // change.
        QVERIFY(page->accessSwitch()->isEnabled());
    }

    // While the change runs the page is busy and takes no second change or delete.
    void busyWhileSwitching() {
        // The replaced setRemote call stays suspended until the gate emits, which holds the page
        // in the middle of a change for as long as the checks need. The firmware is one without
        // enrollment, so "set" is the first and only call recorded.
        NetworkRig rig;
        ScriptedCloud script;
        QuestionGate gate;
        auto calls = script.calls();
        calls.setRemote = [&](ModuleVM, bool) -> QCoro::Task<> {
            script.asked << QStringLiteral("set");
            co_await qCoro(&gate, &QuestionGate::answered);
        };
        rig.put(cloudModule(rig, 1, QStringLiteral("4.03+100"), false));
        auto* page = new CloudSettingsV(rig.ctx, ScreenArgs::module(QStringLiteral("M1")), calls);
        rig.navigator->push(page);
        page->onToggleRemote(true);
        // Checked without running the event loop: the page has to be busy by the time
        // onToggleRemote returns, or a quick second tap could slip in.
        QVERIFY(page->isBusy());
        QVERIFY(page->frame()->isBusy());
        QVERIFY(!page->accessSwitch()->isEnabled());
        QVERIFY(!rig.named<QPushButton>(QStringLiteral("cloudSettingsPage.deleteRemote"))->isEnabled());
        // The handlers are called directly because disabled controls would swallow a click. This
        // shows that the handlers refuse on their own: the record still holds one "set" and no
        // "delete".
        page->onToggleRemote(true);
        page->onDeleteRemoteAccess();
        QCOMPARE(script.asked, QStringList{"set"});
        Q_EMIT gate.answered(true);
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(page->accessSwitch()->isEnabled());
    }

    // The danger zone names the module (its id when it has no name), removes it from the
    // account and deletes its local data; a removal the backend refused still deletes the
    // local copy and says remote access stays.
    void dangerZone_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("backendRefuses");
        QTest::newRow("named, removed") << "Barn" << false;
        QTest::newRow("unnamed, backend refuses") << "" << true;
    }
    void dangerZone() {
        QFETCH(QString, name);
        QFETCH(bool, backendRefuses);
        NetworkRig rig;
        ModuleVM vm = cloudModule(rig, 1, QStringLiteral("4.50+130"), true);
        // An unset name, not an empty one, so the label has to fall back to the id: the texts must
        // then say "M1".
        if (name.isEmpty()) vm.name.reset();
        else vm.name = name;
        vm.offline = false;  // the module has a cloud record
        rig.put(vm);
        // The refusal is an error reply from a backend that answers, not a lost connection.
        rig.backend.setRpcReply(QStringLiteral("module.delete"),
                                backendRefuses ? js(R"({"error":{"message":"no"}})") : js(R"({"params":{}})"));
        rig.ui.confirmAnswer = true;
        rig.navigator->open(Screen::cloudSettings, ScreenArgs::module(QStringLiteral("M1")));
        const QString label = name.isEmpty() ? QStringLiteral("M1") : name;
        // The button exists from the start but stays hidden until the danger zone is opened.
        // Visibility is taken relative to the window, so it does not depend on the window itself
        // being on screen.
        QVERIFY(!rig.named(QStringLiteral("cloudSettingsPage.deleteRemote"))->isVisibleTo(rig.window.get()));
        rig.click(QStringLiteral("cloudSettingsPage.dangerZone"));
        QVERIFY(rig.named(QStringLiteral("cloudSettingsPage.deleteRemote"))->isVisibleTo(rig.window.get()));
        QVERIFY(rig.text(QStringLiteral("cloudSettingsPage.dangerText"))
                    .startsWith(QStringLiteral("This will remove your remote access to %1 from").arg(label)));
        rig.click(QStringLiteral("cloudSettingsPage.deleteRemote"));
        // Returning to the first page marks the end of the whole flow, so the lists below are
        // compared at once without further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(rig.topName(), QStringLiteral("firstPage"), kLoopback);
        QCOMPARE(rig.ui.questions.size(), 1);
        QVERIFY(rig.ui.questions[0].contains(QStringLiteral("remote access to %1 from").arg(label)));
        QCOMPARE(rig.backendMethods(), QStringList{"module.delete"});
        // The same result is expected in both rows: the local removal runs whether or not the
        // backend agreed.
        QCOMPARE(rig.removed, QStringList{"M1"});
        if (backendRefuses) {
            QVERIFY(rig.ui.snackbars.isEmpty());
            QCOMPARE(rig.ui.errors.size(), 1);
            QVERIFY(rig.ui.errors[0].contains(QStringLiteral("remote access was not removed")));
        } else {
            // The plain success message belongs to this case alone; a refused removal must not
            // show it next to the error.
            QCOMPARE(rig.ui.snackbars, QStringList{"Deleted"});
        }
    }

    // A module that leaves the list closes the page back to the first one.
    void followsItsModule() {
        NetworkRig rig;
        ScriptedCloud script;
        auto* page = openScripted(rig, script, cloudModule(rig, 1, QStringLiteral("4.50+130"), false));
        QVERIFY(!page->accessSwitch()->isChecked());
        ModuleVM on = cloudModule(rig, 1, QStringLiteral("4.50+130"), true);
        // Replaces the entry with the same id, so the open page has to pick up the change from the
        // list without being reopened.
        rig.put(on);
        QTRY_VERIFY(page->accessSwitch()->isChecked());
        rig.source->remove(QStringLiteral("M1"));
        // Removing the module from the source is not enough; the list must be read again before
        // the page can notice. From here the page may be gone, so the last check uses the
        // navigator and not the page pointer.
        runSync(rig.modules->refresh());
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
    }
};

HALVO_TEST(CloudSettingsTest)
#include "tst_cloud_settings.moc"
