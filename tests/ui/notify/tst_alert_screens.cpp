// The alert screens driven by name in a real window: the alert rules screen with its banners,
// credit and cards, the rule editor sheet and its checks, the older per-user alarm screen,
// the update banner card and the channel set-up sheets.
#include "core/log/LogA.h"
#include "core/notify/UserAlarmToggles.h"
#include "support/FakeAlertBackend.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WSheetFrame.h"
#include "ui/kit/form/WTextField.h"
#include "ui/notify/AlertRuleCard.h"
#include "ui/notify/ChannelConfigSheets.h"
#include "ui/notify/DirectRuleEditorSheet.h"
#include "ui/notify/NotificationCard.h"
#include "ui/notify/NotificationSettingsV.h"
#include "ui/notify/NotificationSettingsV2.h"
#include "ui/notify/NotifyKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace alertscreens {

// The rig starts with everything working: the cloud is connected, and module m1 is directly
// connected with a local address. A test then worsens the one link or answer it is about.
// ctx.links is a plain pointer to the rig's own links object, so a page sees a later setBackend or
// setDirect at once.
struct AlertRig : NavHost {
    StaticHomeLinks links;
    FakeAlertBackend backend;
    AlertRig() {
        ctx.links = &links;
        links.setBackend(WSReconnectStatus::connected);
        links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        links.setLocalIp(QStringLiteral("m1"), QStringLiteral("127.0.0.1"));
        // dnotif.get receives the canned SIM record. Any other method gets its own params echoed
        // back, so a save reads as accepted with just the values that were sent.
        backend.sim->answer = [](const Json& r) {
            if (r["method"] == "dnotif.get") return DirectNotifRpcExchange{J(kSimGet), std::nullopt};
            return DirectNotifRpcExchange{Json{{"params", r["params"]}}, std::nullopt};
        };
    }
    // Answers and link states that the first load should see must be set before this call, because
    // the page loads while it is being opened. The events run here let that load finish, which is
    // why callers read the cards without waiting.
    NotificationSettingsV2* openRules(ModuleVM vm = alertModule()) {
        auto* page = new NotificationSettingsV2(ctx, std::move(vm), backend);
        navigator->push(page);
        QCoreApplication::processEvents();
        return page;
    }
    // Looks the overlay up afresh on each call and gives null once the sheet is gone, so the tests
    // can wait on it both for opening and for closing. A pointer kept from before the close must
    // not be used afterwards.
    DirectRuleEditorSheet* sheet() const { return qobject_cast<DirectRuleEditorSheet*>(overlay("ruleEditorSheet")); }
    // Searches the whole window, not one page, and gives null when no widget has both this type
    // and this name. Tests use that null to prove that a part is absent.
    template <typename T = QWidget>
    T* named(const QString& name) const {
        return window->findChild<T*>(name);
    }
};

// Takes what follows the first dash of each card's object name, so "alertRuleCard-SS_TRG" gives
// "SS_TRG". The list keeps the order in which the cards are found, so comparing it checks their
// order as well as which ones exist.
QStringList cardCodes(QWidget* page) {
    QStringList out;
    for (auto* c : page->findChildren<AlertRuleCard*>()) out << c->objectName().section(u'-', 1);
    return out;
}

}  // namespace alertscreens

using namespace alertscreens;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. The tests build their own rig or host, so no widget or backend state passes from one
// to the next.
class TestAlertScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row. telegramSheet() searches the whole log for the
    // token, so entries left by earlier tests must not be in it.
    void init() { LogA::clearEntries(); }

    void rulesScreen() {
        AlertRig rig;
        // The cloud knows one rule with one channel, push for SS_TRG. It is set before the page
        // opens so that the first load already reads it.
        rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_TRG","methods":["push"]}]})"); };
        auto* page = rig.openRules();
        QCOMPARE(cardCodes(page), (QStringList{"SS_TRG", "SS_ARM", "SS_DSM", "SCH_RUN"}));
        QCOMPARE(rig.named<QLabel>("creditText")->text(), QStringLiteral("Current Balance: 1200 Toman"));
        QVERIFY(!rig.named<QWidget>("cloudBanner"));
        auto* trg = page->findChild<AlertRuleCard*>("alertRuleCard-SS_TRG");
        // The chips join both sources: push comes from the cloud list above, while the SIM chip
        // comes from the record that dnotif.get answers.
        QCOMPARE(trg->chipTexts(), (QStringList{"Push Notification", "SMS (SIM)"}));
        // SS_ARM has no channel in either source. Its card is still shown, with a single dash as
        // its chip.
        QCOMPARE(page->findChild<AlertRuleCard*>("alertRuleCard-SS_ARM")->chipTexts(), QStringList{"\u2014"});
    }

    // Cloud down at the start: the banner with Retry, no credit, nothing asked of the backend.
    void cloudDownBanner() {
        AlertRig rig;
        // The link must be down before the page opens. Otherwise the first load would already have
        // asked for the rules and the credit, and the empty call list below would not hold.
        rig.links.setBackend(WSReconnectStatus::disconnected);
        auto* page = rig.openRules();
        QVERIFY(rig.backend.calls.isEmpty());
        auto* banner = page->findChild<SourceBanner*>("cloudBanner");
        QVERIFY(banner);
        QCOMPARE(banner->message(), QStringLiteral("Cloud notifications: Unavailable"));
        QVERIFY(banner->retryButton());
        QVERIFY(!rig.named<QWidget>("creditRow"));
        // The cloud comes back: everything is read again and the banner goes.
        rig.links.setBackend(WSReconnectStatus::connected);
        // Compared without waiting, so both requests must go out as part of the state change
        // itself. The list was empty before, so these two are the complete reload, in this order.
        QCOMPARE(rig.backend.calls, (QStringList{"notif.getall", "credit.get"}));
        // findChild also finds hidden widgets, so this demands that the banner has left the page
        // and is not merely invisible.
        QVERIFY(!page->findChild<SourceBanner*>("cloudBanner"));
        QVERIFY(rig.named<QWidget>("creditRow"));
    }

    void cardsByCapability_data() {
        // The column type must match the streamed values exactly, hence the int64_t casts in the
        // rows. A plain 0x20 would be an int, which Qt Test rejects at run time.
        QTest::addColumn<int64_t>("flags");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("security, no SIM") << int64_t(0x20) << QStringList{"SS_TRG", "SS_ARM", "SS_DSM"};
        QTest::newRow("SIM, no security") << int64_t(0x1) << QStringList{"SCH_RUN"};
        // With neither capability the list of cards is empty, yet the test still expects the
        // information card on the page.
        QTest::newRow("neither") << int64_t(0) << QStringList{};
    }
    void cardsByCapability() {
        QFETCH(int64_t, flags);
        QFETCH(QStringList, cards);
        AlertRig rig;
        auto* page = rig.openRules(alertModule(flags));
        QCOMPARE(cardCodes(page), cards);
        QVERIFY(rig.named<QWidget>("infoCard"));
        // Bit 0x1 is the SIM capability. In the rows 0x20 and 0 it is unset, and then the module
        // must not be asked at all, not even for a read.
        if (!(flags & 1)) QVERIFY(rig.backend.sim->methods.isEmpty());
    }

    // Enter on a card opens its editor; a flipped switch and Save send one change, the sheet
    // closes and the card shows the new chip.
    void editorSavesFromKeyboard() {
        AlertRig rig;
        auto* page = rig.openRules();
        auto* tap = page->findChild<QWidget*>("alertRuleTap-SS_ARM");
        // The key goes to the focused card, as it would for someone who reached it with Tab.
        tap->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tap, Qt::Key_Return);
        QTRY_VERIFY(rig.sheet());
        DirectRuleEditorSheet* sheet = rig.sheet();
        QVERIFY(!sheet->channelSwitch("call"));  // armed has no cloud call
        sheet->channelSwitch("push")->click();
        sheet->saveButton()->click();
        QTRY_VERIFY(!rig.sheet());
        // The first two calls, notif.getall and credit.get, belong to opening the page and are
        // skipped. What is left shows that one flipped switch sends one notif.set, followed by one
        // fresh read of the rules.
        QCOMPARE(rig.backend.calls.mid(2), (QStringList{"notif.set SS_ARM push 1", "notif.getall"}));
        // The new cloud list is put in by hand and read once more, so the chip checked below comes
        // from the backend's answer and not from the switch in the closed sheet.
        rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_ARM","methods":["push"]}]})"); };
        runSync(page->controller().loadCloud());
        QCOMPARE(page->findChild<AlertRuleCard*>("alertRuleCard-SS_ARM")->chipTexts(),
                 QStringList{"Push Notification"});
    }

    // The editor opened from the keyboard gives the keyboard back to its card when it closes,
    // so Tab goes on from there; after a save the redrawn card takes it.
    void editorClosedReturnsFocusToItsCard_data() {
        // Escape and Cancel leave SS_DSM unchanged. The Save row uses SS_ARM because the list
        // answered after its save names that rule.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("code");
        QTest::newRow("Escape") << QStringLiteral("escape") << QStringLiteral("SS_DSM");
        QTest::newRow("Cancel") << QStringLiteral("cancel") << QStringLiteral("SS_DSM");
        QTest::newRow("Save") << QStringLiteral("save") << QStringLiteral("SS_ARM");
    }
    void editorClosedReturnsFocusToItsCard() {
        QFETCH(QString, how);
        QFETCH(QString, code);
        AlertRig rig;
        auto* page = rig.openRules();
        // The name is kept because a save can replace the card. The tap pointer may then be dead,
        // while the name still finds the card drawn in its place.
        const QString name = QStringLiteral("alertRuleTap-") + code;
        auto* tap = page->findChild<QWidget*>(name);
        tap->setFocus(Qt::TabFocusReason);
        QTest::keyClick(tap, Qt::Key_Return);
        QTRY_VERIFY(rig.sheet());
        // Focus has to be inside the sheet first. If it had stayed on the card, finding it there
        // after the close would prove nothing.
        QVERIFY(rig.sheet()->isAncestorOf(QApplication::focusWidget()) || rig.sheet()->hasFocus());
        if (how == u"escape") {
            // The key goes to whichever widget holds the focus inside the sheet, so Escape must
            // work from there and not only when sent to the sheet itself.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (how == u"cancel") {
            rig.sheet()->cancelButton()->click();
        } else {
            // Set before Save is clicked, since the save reads the rules again and that read has
            // to bring the new chip that redraws the card.
            rig.backend.getall = [] { return J(R"({"params":[{"type":"SS_ARM","methods":["push"]}]})"); };
            rig.sheet()->channelSwitch("push")->click();
            rig.sheet()->saveButton()->click();
        }
        QTRY_VERIFY(!rig.sheet());
        // Reads the focus anew at each attempt and gives an empty string when no widget has it,
        // which can happen for a moment while the sheet closes or the card is replaced.
        const auto focused = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        QTRY_COMPARE(focused(), name);
        QVERIFY(page->isAncestorOf(QApplication::focusWidget()));
    }

    // Nothing editable: every switch and Save disabled, Cancel (and Escape) still close.
    void editorWithoutEditableChannels() {
        AlertRig rig;
        // Both sources are cut before the page opens: the first line takes away push, sms and
        // call, the second the direct channels dsms and dcal.
        rig.links.setBackend(WSReconnectStatus::disconnected);
        rig.links.setDirect("m1", PhoneDirectConnectionState::unavailable);
        auto* page = rig.openRules();
        page->openEditor("SS_TRG");
        QTRY_VERIFY(rig.sheet());
        DirectRuleEditorSheet* sheet = rig.sheet();
        QVERIFY(!sheet->saveButton()->isEnabled());
        QVERIFY(sheet->cancelButton()->isEnabled());
        // SS_TRG has all five channels, so each lookup finds a switch. For SS_ARM "call" would
        // give null, as editorSavesFromKeyboard() shows.
        for (const char* id : {"push", "sms", "call", "dsms", "dcal"}) QVERIFY(!sheet->channelSwitch(id)->isEnabled());
        // The reason is added as a second line under the channel's usual description and does not
        // replace it.
        QCOMPARE(sheet->findChild<QLabel*>("channelSubtitle-push")->text(),
                 QStringLiteral("Instant alerts to your phone\nUnavailable. Check the connection and retry."));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!rig.sheet());
    }

    // The sheet's checks: no SIM users, no recipient chosen, a duration out of range; a
    // recipient that is no SIM user stays in the set unseen.
    void editorChecks() {
        AlertRig rig;
        auto* page = rig.openRules();
        page->openEditor("SS_TRG");
        QTRY_VERIFY(rig.sheet());
        DirectRuleEditorSheet* sheet = rig.sheet();
        // "Ali (09121112222)" is chosen for SMS; the call has no one yet.
        QVERIFY(sheet->findChild<WChip*>("recipient-dsms-0")->isChecked());
        QCOMPARE(sheet->findChild<WChip*>("recipient-dsms-0")->text(), QStringLiteral("Ali (09121112222)"));
        // SIM users exist here, so the switch goes on although nobody is chosen for the call yet.
        // The missing recipient is only reported on Save; compare editorWithoutSimUsers(), where
        // the switch itself refuses.
        sheet->channelSwitch("dcal")->click();
        QVERIFY(sheet->channelSwitch("dcal")->isChecked());
        sheet->saveButton()->click();
        QCOMPARE(rig.ui.toasts.last(), QStringLiteral("Select at least one SIM user for direct channels."));
        sheet->findChild<WChip*>("recipient-dcal-1")->click();
        // 65535 is the highest duration allowed, so 65536 is the first value that must be refused.
        // The recipient is chosen just before, so the duration is the only problem left.
        sheet->findChild<WTextField*>("callDuration")->setValue(QStringLiteral("65536"));
        sheet->saveButton()->click();
        QCOMPARE(rig.ui.toasts.last(), QStringLiteral("Call duration must be between 0 and 65535 seconds."));
        // Off and on again keeps the choice and the duration.
        sheet->channelSwitch("dcal")->click();
        sheet->channelSwitch("dcal")->click();
        // Turning a channel off does not clear its fields. Even the refused 65536 is still there,
        // so the user can correct it without typing everything again.
        QCOMPARE(sheet->selected("dcal"), QStringList{"09123334444"});
        QCOMPARE(sheet->findChild<WTextField*>("callDuration")->value(), QStringLiteral("65536"));
        sheet->findChild<WTextField*>("callDuration")->setValue(QStringLiteral("30"));
        sheet->saveButton()->click();
        QTRY_VERIFY(!rig.sheet());
        // A save sends the rule's direct channels together: "t" is the rule, and each entry of
        // "ms" has a method "m" and its recipients "u". Only dcal carries a duration "du", here
        // 30. The untouched dsms entry is sent along with the changed one.
        QCOMPARE(dumpJsonQ(rig.backend.sim->requests.last()["params"]),
                 QStringLiteral(R"({"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"]},)"
                                R"({"m":"dcal","u":["09123334444"],"du":30}]})"));
    }

    void editorWithoutSimUsers() {
        AlertRig rig;
        // Replaces the rig's answer for every method with a record that has no SIM users and no
        // rules. It has to be in place before the page opens and reads it.
        rig.backend.sim->answer = [](const Json&) {
            return DirectNotifRpcExchange{J(R"({"params":{"susers":[],"dnotifs":[]}})"), std::nullopt};
        };
        auto* page = rig.openRules();
        page->openEditor("SCH_RUN");
        QTRY_VERIFY(rig.sheet());
        DirectRuleEditorSheet* sheet = rig.sheet();
        sheet->channelSwitch("dcal")->click();
        // With no SIM user to choose, the click is undone at once and the toast says what to add
        // first.
        QVERIFY(!sheet->channelSwitch("dcal")->isChecked());
        QCOMPARE(rig.ui.toasts.last(), QStringLiteral("Add phone numbers that are allowed to call the device."));
    }

    // A save that fails, or is refused before sending, keeps the sheet open; it stays busy
    // until the user closed the information dialog, then its buttons are back.
    void failedSaveKeepsSheet_data() {
        QTest::addColumn<bool>("cloudUp");
        QTest::addColumn<QString>("info");
        // In this row the request goes out and the backend throws, so the outcome is uncertain and
        // the message says so. In the other row the cloud is already down and nothing is sent.
        QTest::newRow("half done") << true << "Some changes may have been applied.";
        QTest::newRow("refused") << false << "Cloud notification settings are unavailable.";
    }
    void failedSaveKeepsSheet() {
        QFETCH(bool, cloudUp);
        QFETCH(QString, info);
        AlertRig rig;
        QuestionGate closed;
        // Makes the information dialog wait for the gate, so the test can look at the sheet while
        // the dialog is still open.
        rig.ui.holdInfos = &closed;
        auto* page = rig.openRules();
        page->openEditor("SS_TRG");
        QTRY_VERIFY(rig.sheet());
        rig.backend.set = [](const QString&) -> Json { throw AppError(QStringLiteral("refused")); };
        rig.sheet()->channelSwitch("sms")->click();
        // The link drops only after the switch was flipped, while the sheet was already editable.
        // So the save has to check the link itself and cannot rely on its state at opening.
        if (!cloudUp) rig.links.setBackend(WSReconnectStatus::disconnected);
        rig.sheet()->saveButton()->click();
        QTRY_COMPARE(rig.ui.infos.size(), 1);
        QVERIFY2(rig.ui.infos.first().startsWith(info), qPrintable(rig.ui.infos.first()));
        // Gives the sheet a chance to enable its buttons too early. Without this the next check
        // could pass simply because nothing had run yet.
        QCoreApplication::processEvents();
        QVERIFY(!rig.sheet()->saveButton()->isEnabled());
        Q_EMIT closed.answered(true);
        QTRY_VERIFY(rig.sheet()->saveButton()->isEnabled());
        // The flipped switch survives the failure, so the user can press Save again without
        // repeating the choice.
        QVERIFY(rig.sheet()->channelSwitch("sms")->isChecked());
        QVERIFY(!page->controller().isSaving());
        // Calls are recorded with their arguments, as in "notif.set SS_ARM push 1", so the list is
        // joined and searched for the method name alone.
        if (!cloudUp) QVERIFY(!rig.backend.calls.join(u' ').contains(QStringLiteral("notif.set")));
    }

    void banner() {
        UiHost host({360, 400});
        int taps = 0;
        // Sixty letters without a space make the text too long for one line of the 300 pixel card,
        // so it depends on word wrap.
        auto* card = new NotificationCard([&] { ++taps; }, QStringLiteral("Update device software ") + QString(60, u'x'),
                                          host.window.get());
        card->setFixedWidth(300);
        card->show();
        QApplication::processEvents();
        QVERIFY(card->findChild<QLabel*>("notificationCardText")->wordWrap());
        QTest::mouseClick(card, Qt::LeftButton);
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        // One tap comes from the mouse click and one from Return, so each way of activating the
        // card must fire exactly once.
        QCOMPARE(taps, 2);
        // An empty callback makes a card that only informs. A click must not try to call it, and
        // the keyboard skips the card because it takes no focus.
        auto* still = new NotificationCard({}, QStringLiteral("Update device software"), host.window.get());
        still->show();
        QTest::mouseClick(still, Qt::LeftButton);  // shows and does nothing
        QCOMPARE(still->focusPolicy(), Qt::NoFocus);
    }

    // The older per-user screen: switches from the user's entries; Save sends the others'
    // entries and the switches on, closes and says "Saved".
    void userAlarms() {
        AlertRig rig;
        QStringList sent;
        // The entry of u2 carries an extra field "x" that the screen has no switch for. It is
        // there to show that a save passes other users' entries on unchanged.
        Json record = J(R"({"users":[{"id":"u1"}],"notif":[{"uid":"u2","type":"SS_ALARM","ntype":"sms","x":1},
                                                        {"uid":"u1","type":"SS_ALARM","ntype":"push"}]})");
        // The page asks for the signed-in user through a callback that reads this variable, so
        // changing it later acts like a change of account while the screen is open.
        QString uid = QStringLiteral("u1");
        auto* page = new NotificationSettingsV(
            rig.ctx, QStringLiteral("m1"), [record](QString) -> QCoro::Task<Json> { co_return record; },
            [&sent](QString, Json values) -> QCoro::Task<Json> {
                sent << dumpJsonQ(values);
                co_return J(R"({"result":"ok"})");
            },
            [&uid] { return std::optional<QString>(uid); });
        rig.navigator->push(page);
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->toggle("SS_ALARM", "push")->isChecked());
        // u2 has sms for this alarm, but the switch stays off, because only the entries of the
        // signed-in user u1 set the switches.
        QVERIFY(!page->toggle("SS_ALARM", "sms")->isChecked());
        // Another account signs in meanwhile: the save is refused.
        uid = QStringLiteral("u9");
        page->save();
        QVERIFY(sent.isEmpty());
        QCOMPARE(rig.ui.errors.last(), QStringLiteral("The signed-in account changed. Open this screen again."));
        uid = QStringLiteral("u1");
        page->toggle("SS_CHANGE", "call")->click();
        page->toggle("SS_ALARM", "push")->click();
        page->findChild<QPushButton*>("saveUserAlarms")->click();
        QTRY_COMPARE(sent.size(), 1);
        // The entry of u2 comes first and keeps its "x". For u1 the push entry is gone since its
        // switch was turned off, and the newly switched call is added.
        QCOMPARE(sent[0], QStringLiteral(R"([{"uid":"u2","type":"SS_ALARM","ntype":"sms","x":1},)"
                                         R"({"uid":"u1","type":"SS_CHANGE","ntype":"call"}])"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        QCOMPARE(rig.ui.toasts.last(), QStringLiteral("Saved"));
    }

    void userAlarmsBrokenRecord() {
        AlertRig rig;
        // The record lists only u2 while u1 is signed in, and that is what makes the load fail.
        // The missing "notif" list is no problem in itself: userAlarmsSaveTimesOut() loads a
        // record without one.
        auto* page = new NotificationSettingsV(
            rig.ctx, QStringLiteral("m1"),
            [](QString) -> QCoro::Task<Json> { co_return J(R"({"users":[{"id":"u2"}]})"); },
            [](QString, Json) -> QCoro::Task<Json> { co_return Json::object(); },
            [] { return std::optional<QString>(QStringLiteral("u1")); });
        rig.navigator->push(page);
        // Waits for the load to end and not for isLoaded(), which stays false after a failure.
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(!page->isLoaded());
        // No Save button is built, so a record that could not be read cannot be overwritten from
        // this screen.
        QVERIFY(!page->findChild<QPushButton*>("saveUserAlarms"));
        QCOMPARE(rig.ui.errors.size(), 1);
    }

    void userAlarmsSaveTimesOut() {
        AlertRig rig;
        QuestionGate gate;
        auto* page = new NotificationSettingsV(
            rig.ctx, QStringLiteral("m1"),
            [](QString) -> QCoro::Task<Json> { co_return J(R"({"users":[{"id":"u1"}]})"); },
            [&gate](QString, Json) -> QCoro::Task<Json> {
                // The save hangs here until the gate is answered, which keeps the page busy until
                // the time limit runs out.
                co_await qCoro(&gate, &QuestionGate::answered);
                co_return Json::object();
            },
            [] { return std::optional<QString>(QStringLiteral("u1")); });
        rig.navigator->push(page);
        QTRY_VERIFY(page->isLoaded());
        page->save();
        QVERIFY(page->isBusy());
        // Moves the test clock by the full limit, so the timeout fires without real waiting. The
        // page must then report one error and stay open.
        rig.clock.advance(NotificationSettingsV::kSaveLimit);
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(rig.ui.errors.size(), 1);
        QCOMPARE(rig.topName(), page->objectName());
        // Lets the held reply arrive after the timeout while page and gate still exist, so the
        // waiting coroutine can run to its end.
        Q_EMIT gate.answered(true);
        QCoreApplication::processEvents();
    }

    void channelChecks_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        // An empty problem means the value is accepted. A single space counts as empty for the
        // token, and the last row shows that spaces around an address are ignored.
        QTest::newRow("token empty") << "token" << " " << "This field is required";
        QTest::newRow("token without colon") << "token" << "12345ABC" << "Invalid bot token format";
        QTest::newRow("token") << "token" << "1:x" << "";
        QTest::newRow("bare host") << "url" << "example.com" << "Invalid URL format";
        QTest::newRow("no host") << "url" << "https://" << "Invalid URL format";
        QTest::newRow("url") << "url" << " https://example.com/webhook " << "";
    }
    void channelChecks() {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        // Any kind other than "token" is checked as an address.
        QCOMPARE(kind == "token" ? channelsheets::botTokenProblem(value) : channelsheets::urlProblem(value), problem);
    }

    void webhookHeaders() {
        WebhookHeaders h;
        QVERIFY(channelsheets::addHeader(h, " Authorization ", "Bearer a"));
        QVERIFY(channelsheets::addHeader(h, "X-Id", "1"));
        QVERIFY(!channelsheets::addHeader(h, "X-Empty", " "));
        // The name is trimmed before it is stored, so this meets the earlier " Authorization " and
        // replaces its value. The result has two headers, not three, and the blank X-Empty was
        // never added.
        QVERIFY(channelsheets::addHeader(h, "Authorization", "Bearer b"));
        QCOMPARE(h, (WebhookHeaders{{"Authorization", "Bearer b"}, {"X-Id", "1"}}));
        // User name, password, query and fragment are all dropped, since each of them can carry a
        // secret. Only scheme, host and path may reach the log.
        QCOMPARE(channelsheets::loggableUrl("https://user:pw@example.com/hook?token=s3cret#x"),
                 QStringLiteral("https://example.com/hook"));
    }

    // Both channel sheets open with the grab handle on top and the channel's sign at the
    // reading start of the title, in either direction.
    void channelSheetHeader_data() {
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("Telegram, left to right") << true << Qt::LeftToRight;
        QTest::newRow("Telegram, right to left") << true << Qt::RightToLeft;
        QTest::newRow("webhook, left to right") << false << Qt::LeftToRight;
        QTest::newRow("webhook, right to left") << false << Qt::RightToLeft;
    }
    void channelSheetHeader() {
        QFETCH(bool, telegram);
        QFETCH(Qt::LayoutDirection, direction);
        UiHost host({420, 760});
        // Set before the sheet is created, so that the sheet takes the direction over from its
        // parent window.
        host.window->setLayoutDirection(direction);
        ChannelSheetBase* sheet = nullptr;
        if (telegram) sheet = new TelegramConfigSheet(host.window.get(), {}, {});
        else sheet = new WebhookConfigSheet(host.window.get(), {}, {});
        sheet->open();
        QCoreApplication::processEvents();
        auto* handle = sheet->findChild<WSheetHandle*>();
        auto* badge = sheet->findChild<QWidget*>("sheetBadge");
        auto* title = sheet->findChild<QLabel*>("sheetTitle");
        QVERIFY(handle && badge && title);
        QCOMPARE(title->text(), telegram ? QStringLiteral("Telegram") : QStringLiteral("Webhook"));
        // These positions are relative to each widget's parent, so the comparisons have meaning
        // only while handle, badge and title sit in the same parent.
        QVERIFY(handle->geometry().bottom() < badge->y());
        QVERIFY(handle->isVisible() && badge->isVisible());
        if (direction == Qt::LeftToRight) QVERIFY(badge->geometry().right() < title->x());
        else QVERIFY(badge->x() > title->geometry().right());
    }

    // Save closes only after the host's callback completed; a failing one keeps the sheet;
    // no log line holds the token.
    void telegramSheet() {
        UiHost host({420, 760});
        QuestionGate gate;
        QStringList got;
        bool fail = false;
        auto* sheet = new TelegramConfigSheet(
            host.window.get(),
            [&](QString token, QString chat) -> QCoro::Task<> {
                // Recorded before the wait, so the test can see what was handed over while the
                // save is still pending.
                got << token + u'|' + chat;
                co_await qCoro(&gate, &QuestionGate::answered);
                // Read only after the gate opens, so the flag's value at that moment decides
                // whether this save fails.
                if (fail) throw AppError(QStringLiteral("host failed"));
            },
            ChannelSetupHost{[](QString) {}}.telegramTest());
        sheet->open();
        // Becomes null if the closed sheet is deleted, so the last check works whether closing
        // hides the sheet or destroys it.
        QPointer<TelegramConfigSheet> alive(sheet);
        sheet->saveButton()->click();
        QCOMPARE(sheet->tokenField()->errorText(), QStringLiteral("This field is required"));
        QVERIFY(got.isEmpty());
        // Typed key by key so that the field's input filter takes part: the letter is dropped and
        // "-10a01" becomes "-1001".
        QTest::keyClicks(sheet->chatField()->lineEdit(), "-10a01");
        QCOMPARE(sheet->chatField()->value(), QStringLiteral("-1001"));
        sheet->tokenField()->setValue(QStringLiteral(" 123:SECRETTOKEN "));
        sheet->testButton()->click();
        QTRY_VERIFY(sheet->testButton()->isEnabled());
        fail = true;
        sheet->saveButton()->click();
        // The spaces around the token are gone. Nothing is waited for, as the callback runs up to
        // its wait during the click itself.
        QCOMPARE(got, QStringList{"123:SECRETTOKEN|-1001"});
        QVERIFY(!sheet->saveButton()->isEnabled());
        Q_EMIT gate.answered(true);
        QTRY_VERIFY(sheet->saveButton()->isEnabled());
        QVERIFY(alive && alive->isVisible());
        fail = false;
        // The callback is already waiting when click() returns, so the gate can be answered right
        // away. Answered any earlier, the signal would be lost and the save would hang.
        sheet->saveButton()->click();
        Q_EMIT gate.answered(true);
        QTRY_VERIFY(!alive || !alive->isVisible());
        for (const auto& entry : LogA::getLogs()) QVERIFY(!entry.message.contains(QStringLiteral("SECRETTOKEN")));
    }

    void webhookSheet() {
        UiHost host({420, 900});
        QStringList got;
        auto* sheet = new WebhookConfigSheet(
            host.window.get(),
            [&](QString url, QString method, WebhookHeaders headers) -> QCoro::Task<> {
                got << url + u' ' + method + u' ' + QString::number(headers.size());
                co_return;
            },
            {});
        sheet->open();
        sheet->urlField()->setValue(QStringLiteral("https://example.com/webhook"));
        sheet->methodBox()->setCurrentText(QStringLiteral("PATCH"));
        sheet->headerNameEdit()->setText(QStringLiteral("Authorization"));
        sheet->headerValueEdit()->setText(QStringLiteral("Bearer x"));
        // Moves the two edits into the header list, clears them, and adds a row whose remove
        // button is named after the header.
        sheet->addHeaderFromFields();
        QVERIFY(sheet->headerNameEdit()->text().isEmpty());
        QVERIFY(sheet->findChild<QWidget*>("headerRemove-Authorization"));
        sheet->saveButton()->click();
        QCOMPARE(got, QStringList{"https://example.com/webhook PATCH 1"});
    }

    // At a phone's width the webhook sheet's rows keep their natural height once the sheet has
    // settled (fields polished at first show, a header row added), in a window that holds the
    // whole form and in one too short for it (there the form scrolls).
    void webhookSheetAtPhoneWidth_data() {
        QTest::addColumn<int>("height");
        // The same form is measured in both windows. Only the short one may scroll, and neither
        // may squeeze a row.
        QTest::newRow("tall window") << 860;
        QTest::newRow("short window") << 480;
    }
    void webhookSheetAtPhoneWidth() {
        QFETCH(int, height);
        UiHost host({400, height});
        auto* sheet = new WebhookConfigSheet(host.window.get(), {}, {});
        sheet->open();
        sheet->headerNameEdit()->setText(QStringLiteral("Authorization"));
        sheet->headerValueEdit()->setText(QStringLiteral("Bearer 123"));
        sheet->addHeaderFromFields();
        // The address field's edit holds the focus, whose wider border the style does not
        // re-measure; the field around it counts.
        const QList<QWidget*> rows{sheet->urlField(),        sheet->methodBox(),  sheet->headerNameEdit(),
                                   sheet->headerValueEdit(), sheet->testButton(), sheet->saveButton()};
        // Lists each row that is lower than its size hint together with both heights, so a failure
        // names the squeezed widget instead of only reporting false.
        const auto squeezed = [&] {
            QStringList out;
            for (QWidget* w : rows)
                if (w->height() < w->sizeHint().height())
                    out << QStringLiteral("%1: %2 < %3")
                               .arg(w->objectName())
                               .arg(w->height())
                               .arg(w->sizeHint().height());
            return out;
        };
        QTRY_COMPARE(squeezed(), QStringList());
        // The card must fit inside the window even at a height of 480, so it is the form inside
        // that gives way by scrolling.
        QVERIFY(host.window->rect().contains(sheet->card()->geometry()));
        QVERIFY(sheet->saveButton()->isVisible());
        // A scroll bar maximum above 0 means the form is taller than its view. The check below
        // expects that at 480, where height < 600 holds, and expects 0 at 860.
        const auto* scroll = sheet->findChild<QScrollArea*>("sheetScroll");
        // The card is placed again once its layout settles, a few events later on a busy machine.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum() > 0, height < 600);
    }
};
HALVO_TEST(TestAlertScreens)
#include "tst_alert_screens.moc"
