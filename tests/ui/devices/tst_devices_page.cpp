// The device manager page driven by object names over a fake hub: the list, the chips, the
// search, and each operation's hub call and notice.
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "FakeDeviceManager.h"
#include "ui/devices/DeviceCard.h"
#include "ui/devices/DevicesV.h"
#include "ui/devices/IpAddressDialog.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/LazyRowList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace halvo::test {

namespace {

// An empty `ip` makes a network-discovered entry and any other a manual one. `show` holds the
// decision: true approved, false hidden, unset undecided. An entry without a name gets no config,
// so it has no node name, version or part number either.
WsListEntry pageEntry(const QString& mid, std::optional<bool> show, const QString& ip, const QString& name = {}) {
    WsListEntry e;
    e.mid = mid;
    e.ip = ip;
    e.detection = ip.isEmpty() ? Detection::mdns : Detection::manualIp;
    e.show = show;
    // A fixed instant, not the current time, so the entry is the same on every run.
    e.lastUpdated = ts::fromEpochMillis(1704067200000 - 10000);
    if (!name.isEmpty()) e.config = ConfigM::fromMap(Json{{"nodeName", toStd(name)}, {"v", "3.12"}, {"pn", "KX-9"}});
    return e;
}

// Two hundred approved modules, M000 to M199.
QList<WsListEntry> manyEntries() {
    QList<WsListEntry> many;
    for (int i = 0; i < 200; ++i)
        many << pageEntry(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), true,
                          QStringLiteral("192.168.1.%1").arg(i + 2), QStringLiteral("Module %1").arg(i));
    return many;
}

// A page on a navigation host, wired to the fake hub and to prompts that answer from the rig's
// fields. The prompts capture `this` and the context keeps the hub's address, so a rig has to stay
// where it was built. A test sets `typed`, `removeAnswer` or `hub.answer` before the action that
// reads them.
struct PageRig {
    NavHost host;
    FakeDeviceManager hub;
    std::optional<QString> typed;  // the address dialog's answer
    QStringList asked;             // "title|initial"
    bool removeAnswer = true;
    QStringList removeQuestions, copied;
    DevicesV* page = nullptr;

    explicit PageRig(QSize size = {420, 800}) : host(size) {
        // One entry for each group: AP1 approved with an address, DI1 undecided and without an
        // address, HI1 hidden and without a name. The list is assigned directly, without
        // `changed()`, because no page is listening yet.
        hub.list = {pageEntry(QStringLiteral("AP1"), true, QStringLiteral("192.168.1.31"), QStringLiteral("Garage")),
                    pageEntry(QStringLiteral("DI1"), std::nullopt, QString(), QStringLiteral("Porch")),
                    pageEntry(QStringLiteral("HI1"), false, QStringLiteral("192.168.1.33"))};
        // Only AP1 has a socket status; `localStatus` gives nothing for the other two.
        hub.sockets.insert(QStringLiteral("AP1"), WSReconnectStatus::connected);
        host.ctx.deviceManager = &hub;
        DevicesV::Prompts p;
        // The strings are taken by value so that the coroutine owns them. An unset `typed` plays a
        // cancelled dialog, while an empty string plays OK on an empty field.
        p.askIp = [this](QString title, QString initial) -> QCoro::Task<std::optional<QString>> {
            // Title and prefilled text go into one string, so a dialog that opened empty is
            // recorded as "Add by IP|".
            asked << title + u'|' + initial;
            co_return typed;
        };
        p.confirmRemove = [this](QString title) -> QCoro::Task<bool> {
            removeQuestions << title;
            co_return removeAnswer;
        };
        p.copy = [this](QString v) { copied << v; };
        page = new DevicesV(host.ctx, &hub, p);
        host.stack->push(page);
        // Lets the page finish what it queued while being built and pushed, before a test looks at
        // it.
        QCoreApplication::processEvents();
    }
    // Null when the page has no card for this id. Tests look a card up again after each action
    // instead of keeping the pointer, since a redraw makes new cards.
    devices::DeviceCard* card(const QString& mid) const {
        return page->findChild<devices::DeviceCard*>(QStringLiteral("deviceCard.") + mid);
    }
    QStringList shown() const {
        QCoreApplication::processEvents();  // a redraw shows its new cards on the next turn
        QStringList out;
        // Cards are listed in child order, which the order checks rely on. `isVisibleTo(page)`
        // leaves out cards hidden inside the page and doesn't depend on the window being on
        // screen.
        for (auto* c : page->findChildren<devices::DeviceCard*>())
            if (c->isVisibleTo(page)) out << c->mid();
        return out;
    }
    // For the page's own controls, whose names carry the "devicesPage." prefix. Buttons on a card,
    // such as "deviceShow", are searched for within that card.
    QAbstractButton* button(const QString& name) const {
        return page->findChild<QAbstractButton*>(QStringLiteral("devicesPage.") + name);
    }
    // Waits until the page's coroutines are done, then gives the redraws they queued a turn. A
    // task waiting on the fake clock or on a held scan can't finish in here, so the clock is
    // advanced or the scan released first. On a timeout the macro by default returns from this
    // helper only, and the calling test goes on.
    void settle() {
        QTRY_COMPARE(page->runningTasks(), 0);
        QCoreApplication::processEvents();
    }
};

}  // namespace

// Qt Test runs these slots in the order they are declared, and a slot with a matching `_data`
// function once per row. Each page test builds its own rig, so recorded calls, notices and answers
// don't carry over from one row to the next.
class DevicesPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row. Test mode points the standard paths at separate
    // test locations, away from the user's own settings.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // Groups in order under "All", each chip showing its count; the header counts; the
    // chips select their group.
    void listAndChips() {
        PageRig rig;
        QCOMPARE(rig.shown(), (QStringList{"AP1", "DI1", "HI1"}));
        QCOMPARE(rig.button(QStringLiteral("filter.all"))->text(), QStringLiteral("All  3"));
        // Only the undecided DI1 counts as "Network".
        QCOMPARE(rig.button(QStringLiteral("filter.discovered"))->text(), QStringLiteral("Network  1"));
        auto* subtitle = rig.page->findChild<QLabel*>(QStringLiteral("devicesPage.autoScanSubtitle"));
        // The connected part counts approved modules: AP1 is connected out of one, and the hidden
        // HI1 is not in the total. DI1 is the one discovered.
        QCOMPARE(subtitle->text(), QStringLiteral("1/1 connected \u00B7 1 discovered"));
        // This computer's address is the line under the title.
        auto* myIp = rig.page->frame()->appBar()->subtitleLabel();
        QVERIFY(myIp->isVisibleTo(rig.page));
        // U+2066 and U+2069 isolate the address as left-to-right text, so its parts keep their
        // order inside a right-to-left translation.
        QCOMPARE(myIp->text(), QStringLiteral("My IP: \u2066192.168.1.20\u2069"));
        rig.button(QStringLiteral("filter.hidden"))->click();
        QCOMPARE(rig.shown(), QStringList{"HI1"});
        QCOMPARE(rig.page->filter(), devices::Filter::hidden);
        QVERIFY(rig.button(QStringLiteral("filter.hidden"))->isChecked());
        // The hub's list changes while the page is open: it is read afresh.
        rig.hub.setList({rig.hub.list.at(0)});
        // Only AP1 is left and the filter is still on hidden, so no card matches. The empty panel
        // then takes the name of the selected group as its title.
        QCOMPARE(rig.shown(), QStringList{});
        QVERIFY(!rig.page->findChild<QWidget*>(QStringLiteral("devicesPage.empty"))->isHidden());
        QCOMPARE(rig.page->findChild<QLabel*>(QStringLiteral("devicesPage.emptyTitle"))->text(), QStringLiteral("Hidden"));
    }

    // The search narrows the list and the chip counts, not the header's; a search that
    // finds nothing offers to clear it.
    void search() {
        PageRig rig;
        QTest::keyClick(rig.page, Qt::Key_F, Qt::ControlModifier);
        auto* field = rig.page->findChild<QLineEdit*>(QStringLiteral("devicesPage.search"));
        QVERIFY(field->isVisibleTo(rig.page));
        // Typed in lower case against the name "Porch": the match ignores case.
        QTest::keyClicks(field, QStringLiteral("porch"));
        QCOMPARE(rig.shown(), QStringList{"DI1"});
        QCOMPARE(rig.button(QStringLiteral("filter.all"))->text(), QStringLiteral("All  1"));
        QCOMPARE(rig.page->findChild<QLabel*>(QStringLiteral("devicesPage.autoScanSubtitle"))->text(),
                 QStringLiteral("1/1 connected \u00B7 1 discovered"));
        field->setText(QStringLiteral("nothing like it"));
        QCOMPARE(rig.shown(), QStringList{});
        // With a search active the empty title speaks of the search result, not of the selected
        // group.
        QCOMPARE(rig.page->findChild<QLabel*>(QStringLiteral("devicesPage.emptyTitle"))->text(),
                 QStringLiteral("No devices found."));
        rig.button(QStringLiteral("clearSearch"))->click();
        QCOMPARE(rig.shown().size(), 3);
    }

    // Each decision button calls the hub with the entry's id and value.
    void decisions_data() {
        // The rows stream plain literals into QString columns; Qt Test converts them.
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        QTest::newRow("show") << "DI1" << "deviceShow" << "show DI1 true";
        QTest::newRow("hide") << "DI1" << "deviceHide" << "show DI1 false";
        // Restoring takes the decision back to unset, so the entry is undecided again and not
        // approved.
        QTest::newRow("restore") << "HI1" << "deviceRestore" << "show HI1 unset";
        // A fresh rig answers yes to a removal question, so this row reaches the hub whether or
        // not the page asks first.
        QTest::newRow("remove a hidden one") << "HI1" << "deviceRemove" << "remove HI1 192.168.1.33";
    }
    void decisions() {
        QFETCH(QString, mid);
        QFETCH(QString, button);
        QFETCH(QString, call);
        PageRig rig;
        // The search starts at the card because the button names are the same on each card that
        // has them.
        rig.card(mid)->findChild<QAbstractButton*>(button)->click();
        rig.settle();
        // Comparing the whole list also proves that one click made one call and nothing else.
        QCOMPARE(rig.hub.calls, QStringList{call});
        // An approved card offers no approve button, whichever row is running.
        QVERIFY(!rig.card(QStringLiteral("AP1"))->findChild<QAbstractButton*>(QStringLiteral("deviceShow")));
    }

    // "Success" only when the hub stored what it read; a failure shows "Failed: " and its
    // text; an empty or unchanged address asks nothing of the hub.
    void addressOperations_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("typed");  // "<none>": cancelled
        QTest::addColumn<int>("answer");     // 1 stored, 0 not, -1 fails
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("notice");
        // The spaces around the address are in the typed text but not in the expected call, so the
        // page trims before it calls the hub.
        QTest::newRow("add stored") << "add" << " 192.168.1.50 " << 1 << "add 192.168.1.50" << "Success";
        // An empty notice means that neither a snackbar nor an error may appear.
        QTest::newRow("add not stored") << "add" << "192.168.1.51" << 0 << "add 192.168.1.51" << "";
        QTest::newRow("add fails") << "add" << "192.168.1.52" << -1 << "add 192.168.1.52" << "Failed: boom";
        QTest::newRow("add cancelled") << "add" << "<none>" << 1 << "" << "";
        // Two spaces trim to nothing, so this ends like a cancel although the dialog was accepted.
        QTest::newRow("add blank") << "add" << "  " << 1 << "" << "";
        QTest::newRow("change stored") << "change" << "192.168.1.60" << 1 << "changeIp AP1 192.168.1.60"
                                       << "Success";
        QTest::newRow("change refused") << "change" << "192.168.1.61" << 0 << "changeIp AP1 192.168.1.61" << "";
        // This is the address AP1 already has in the rig, so no call is expected.
        QTest::newRow("change to the same") << "change" << "192.168.1.31" << 1 << "" << "";
        QTest::newRow("change to nothing") << "change" << "" << 1 << "" << "";
        // Refresh opens no address dialog, so the typed text plays no part in these rows.
        QTest::newRow("refresh stored") << "refresh" << "" << 1 << "refresh AP1" << "Success";
        QTest::newRow("refresh not stored") << "refresh" << "" << 0 << "refresh AP1" << "";
        QTest::newRow("refresh fails") << "refresh" << "" << -1 << "refresh AP1" << "Failed: boom";
    }
    void addressOperations() {
        QFETCH(QString, op);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, call);
        QFETCH(QString, notice);
        PageRig rig;
        rig.typed = typed == QLatin1String("<none>") ? std::nullopt : std::optional<QString>(typed);
        // Maps the column to the fake's answer: 1 gives true, 0 gives false, and -1 leaves it
        // unset, which makes the fake throw an AppError with the text "boom".
        rig.hub.answer = answer < 0 ? std::nullopt : std::optional<bool>(answer == 1);
        // A copy, so the entry handed to the page doesn't depend on the hub's list during the
        // operation.
        const WsListEntry ap1 = rig.hub.list.at(0);
        if (op == QLatin1String("add")) rig.button(QStringLiteral("addIpFab"))->click();
        else if (op == QLatin1String("change")) rig.page->changeIpDialog(ap1);
        else rig.page->refreshConfig(ap1.mid);
        rig.settle();
        // Adding starts with an empty field, changing with the module's current address. Both rows
        // that end without a hub call still have to show the dialog first.
        if (op == QLatin1String("add")) QCOMPARE(rig.asked, QStringList{"Add by IP|"});
        if (op == QLatin1String("change")) QCOMPARE(rig.asked, QStringList{"Change IP|192.168.1.31"});
        QCOMPARE(rig.hub.calls, call.isEmpty() ? QStringList{} : QStringList{call});
        // The two lists are joined, so the check asks for one notice in total without saying
        // whether it came as a snackbar or an error.
        QCOMPARE((rig.host.ui.snackbars + rig.host.ui.errors), notice.isEmpty() ? QStringList{} : QStringList{notice});
    }

    // Copy and remove from the card's menu rows; the rows follow the decision.
    void menuOperations() {
        PageRig rig;
        QStringList keys;
        for (const auto& [key, label] : rig.card(QStringLiteral("AP1"))->menuRows()) keys << key;
        // The empty keys stand between the groups of rows.
        QCOMPARE(keys, (QStringList{"refresh", "hide", "", "copyMid", "copyIp", "changeIp", "", "remove"}));
        keys.clear();
        for (const auto& [key, label] : rig.card(QStringLiteral("DI1"))->menuRows()) keys << key;
        // Only the start of the menu differs by decision here: an undecided module offers
        // "approve" where an approved one has "refresh".
        QCOMPARE(keys.mid(0, 2), (QStringList{"approve", "hide"}));
        rig.page->copy(QStringLiteral("AP1"), QStringLiteral("ID"));
        rig.page->copy(QString(), QStringLiteral("IP"));  // DI1 has no address: nothing
        // The rig's copy prompt records the value, so the system clipboard is left alone. The
        // single notice also shows that the empty value raised none.
        QCOMPARE(rig.copied, QStringList{"AP1"});
        QCOMPARE(rig.host.ui.snackbars, QStringList{"ID copied"});
        // Remove asks with the device's title; "No" leaves everything.
        rig.removeAnswer = false;
        rig.card(QStringLiteral("AP1"))->setFocus();
        QTest::keyClick(rig.card(QStringLiteral("AP1")), Qt::Key_Delete);
        rig.settle();
        // The question carries the node name from the config, not the id AP1.
        QCOMPARE(rig.removeQuestions, QStringList{"Garage"});
        // The two copies above are covered too: neither of them may reach the hub.
        QVERIFY(rig.hub.calls.isEmpty());
        rig.removeAnswer = true;
        rig.page->confirmRemove(rig.hub.list.at(1));
        rig.settle();
        // The trailing space is what the fake writes before DI1's empty address.
        QCOMPARE(rig.hub.calls, QStringList{"remove DI1 "});
    }

    // Enter toggles a card's details and the focus stays on the card through the redraw.
    void keyboardExpands() {
        PageRig rig;
        rig.card(QStringLiteral("AP1"))->setFocus();
        QTest::keyClick(rig.card(QStringLiteral("AP1")), Qt::Key_Return);
        QVERIFY(rig.card(QStringLiteral("AP1"))->findChild<QWidget*>(QStringLiteral("deviceDetails")));
        // Detail labels are named after their caption. "Part #" shows the `pn` value that
        // `pageEntry` put in the config.
        auto* mac = rig.card(QStringLiteral("AP1"))->findChild<QLabel*>(QStringLiteral("detail.Part #"));
        QVERIFY(mac);
        QCOMPARE(mac->text(), QStringLiteral("KX-9"));
        // Focus may only settle after some turns of the event loop, so this retries and looks the
        // card up anew each time. The cast gives both sides of the comparison the same type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(rig.card(QStringLiteral("AP1"))));
        QTest::keyClick(rig.card(QStringLiteral("AP1")), Qt::Key_Return);
        QVERIFY(!rig.card(QStringLiteral("AP1"))->findChild<QWidget*>(QStringLiteral("deviceDetails")));
    }

    // One scan at a time; the control is busy for the settle time after it; switching
    // auto-scan on stores it and scans, off hides the scan control.
    void scanAndAutoScan() {
        PageRig rig;
        // The hub now suspends inside `scanOnce`, so the scan started by F5 is still running when
        // the button is clicked. The fake counts a scan before it waits, so a second one would
        // show at once.
        rig.hub.holdScans = true;
        QTest::keyClick(rig.page, Qt::Key_F5);
        rig.button(QStringLiteral("scan"))->click();
        QCOMPARE(rig.hub.scans, 1);
        QVERIFY(rig.page->isScanning());
        rig.hub.release();
        // The page has to resume from the finished scan and start its settle wait before the clock
        // moves; time advanced earlier would not count towards that wait.
        QCoreApplication::processEvents();
        // Checks the exact limit: still busy one millisecond short of the settle time, free once
        // that millisecond has passed.
        rig.host.clock.advance(DevicesV::kScanSettle - std::chrono::milliseconds(1));
        QVERIFY(rig.page->isScanning());
        rig.host.clock.advance(std::chrono::milliseconds(1));
        rig.settle();
        QVERIFY(!rig.page->isScanning());
        // Later scans must finish by themselves, since nothing calls `release()` again.
        rig.hub.holdScans = false;

        rig.button(QStringLiteral("autoScan"))->click();
        rig.settle();
        // The fake formats the bool as a number, so off reads "mdns 0" and on "mdns 1".
        QCOMPARE(rig.hub.calls, QStringList{"mdns 0"});
        QVERIFY(rig.button(QStringLiteral("scan"))->isHidden());
        QCOMPARE(rig.page->findChild<QLabel*>(QStringLiteral("devicesPage.autoScanSubtitle"))->text(),
                 QStringLiteral("Auto-scan disabled. Add devices manually by IP."));
        rig.button(QStringLiteral("autoScan"))->click();
        QCoreApplication::processEvents();
        // Switching on starts a scan with its own settle wait on the fake clock. Without this step
        // `settle()` would wait for a task that can't end.
        rig.host.clock.advance(DevicesV::kScanSettle);
        rig.settle();
        QCOMPARE(rig.hub.calls, (QStringList{"mdns 0", "mdns 1"}));
        // One scan from F5 and one from switching on; switching off started none.
        QCOMPARE(rig.hub.scans, 2);
    }

    // The address dialog hands back the trimmed text on OK or Enter, nothing on Cancel.
    void addressDialog() {
        // The dialog is a free function, so a plain UI host is enough and no page or hub is
        // needed.
        UiHost host;
        // The task is kept without being awaited, so the test can act as the user while the dialog
        // is open. `runSync` collects the answer only after the key press; called earlier, it
        // would wait for input that never comes.
        auto typed = askIpAddress(QStringLiteral("Change IP"), QStringLiteral("192.168.1.31"));
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = host.overlay(QStringLiteral("ipAddressDialog"))));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("ipAddressField"));
        QCOMPARE(field->text(), QStringLiteral("192.168.1.31"));
        field->setText(QStringLiteral("  10.0.0.5  "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(runSync(std::move(typed)), std::optional<QString>(QStringLiteral("10.0.0.5")));

        auto cancelled = askIpAddress(QStringLiteral("Add by IP"), QString());
        QTRY_VERIFY((dialog = host.overlay(QStringLiteral("ipAddressDialog"))));
        dialog->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click();
        // Cancel gives an unset optional, which callers can tell from an accepted empty text.
        QCOMPARE(runSync(std::move(cancelled)), std::optional<QString>());
    }

    // Two hundred modules: the cards near the view are made, in lines of three on a wide
    // window; scrolling to the end makes the last, and a change of the hub makes only the
    // cards near the view again.
    void manyModulesMakeOnlyCardsNearTheView_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::newRow("phone") << 420 << false;
        QTest::newRow("desktop") << 1300 << true;
    }
    void manyModulesMakeOnlyCardsNearTheView() {
        QFETCH(int, width);
        QFETCH(bool, grid);
        PageRig rig({width, 800});
        const QList<WsListEntry> many = manyEntries();
        rig.hub.setList(many);
        // Cards come a few per turn, so several turns are needed before counting them.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        auto* list = rig.page->findChild<LazyRowList*>(QStringLiteral("devicesPage.scroll"));
        QVERIFY(list);
        // Rounded-up division recovers the cards per line from the row count: 67 rows give (200 +
        // 66) / 67 = 3, and 200 rows give 399 / 200 = 1.
        const int perLine = (200 + list->rowCount() - 1) / list->rowCount();
        QCOMPARE(perLine > 1, grid);
        const int made = int(rig.page->findChildren<devices::DeviceCard*>().size());
        // At least three full lines must exist, nine cards when a line holds three, while the
        // upper limit stays far below the two hundred entries. The message prints the count on
        // failure.
        QVERIFY2(made >= perLine * 3 && made < 60, qPrintable(QString::number(made)));
        QVERIFY(rig.card(QStringLiteral("M000")));
        QVERIFY(!rig.card(QStringLiteral("M199")));
        // The same height in the layout means that the two cards sit side by side.
        if (grid) QCOMPARE(rig.card(QStringLiteral("M001"))->y(), rig.card(QStringLiteral("M000"))->y());

        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QVERIFY(rig.card(QStringLiteral("M199")));
        // Rows that scrolled out of reach give up their cards, which keeps the number of live
        // cards small.
        QVERIFY(!rig.card(QStringLiteral("M000")));
        // `madeTotal` is a running total, so the difference taken after the next change counts
        // only the cards which that change made.
        const int total = list->madeTotal();
        rig.hub.setList(many);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        // The last card is still there after the change, so the redraw kept the scroll position.
        QVERIFY(rig.card(QStringLiteral("M199")));
        QVERIFY(list->madeTotal() - total < 60);
        QVERIFY(rig.page->findChildren<devices::DeviceCard*>().size() < 60);
    }

    // Two hundred modules, opened on or arriving on the page, come a few cards per turn: a
    // turn makes at most its share (a line of the grid whole), rows past it stand in with
    // their height, and the next turns make theirs, those on screen first, until every row
    // on screen shows its cards.
    void manyModulesComeInSlices_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("opened");
        QTest::newRow("desktop, opened on the list") << 1300 << true;
        QTest::newRow("desktop, the list arrives") << 1300 << false;
        QTest::newRow("phone, the list arrives") << 420 << false;
    }
    void manyModulesComeInSlices() {
        QFETCH(int, width);
        QFETCH(bool, opened);
        PageRig rig({width, 800});
        const QList<WsListEntry> many = manyEntries();
        // Lets the first page finish its own three cards, so that they don't mix with the turns
        // counted below.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        DevicesV* page = rig.page;
        if (opened) {
            // Assigned without `changed()`, so the page already on the stack doesn't redraw and
            // only the new page reads the long list.
            rig.hub.list = many;
            // The prompts are left empty because this test starts nothing that would ask or copy.
            page = new DevicesV(rig.host.ctx, &rig.hub, {});
            rig.host.stack->push(page);
        } else {
            rig.hub.setList(many);
        }
        // Searched for in the local `page`: when a second page was pushed, the rig's first page
        // has a list of the same name.
        auto* list = page->findChild<LazyRowList*>(QStringLiteral("devicesPage.scroll"));
        QVERIFY(list && list->rowCount() > 0);
        const int perLine = (200 + list->rowCount() - 1) / list->rowCount();
        // A grid line is made whole, so a turn may go past its limit by the rest of one line: with
        // three cards per line, at most two extra.
        const int share = DevicesV::kCardsPerTurn + perLine - 1;
        // The cards of the two hundred (the rig's own three are not called "M…") made since
        // the last look.
        QSet<const QObject*> seen;
        // Counting also marks the cards as seen. It therefore has to be called once per turn, or
        // the number would cover several turns or none.
        const auto newCards = [&] {
            int n = 0;
            for (auto* c : page->findChildren<devices::DeviceCard*>())
                if (c->mid().startsWith(u'M') && !seen.contains(c)) {
                    seen.insert(c);
                    ++n;
                }
            return n;
        };
        // In both cases no events have been processed since the list reached the page, so these
        // are the cards made directly, before any later turn.
        const int first = newCards();
        QVERIFY2(first > 0 && first <= share, qPrintable(QString::number(first)));
        if (perLine > 1) QVERIFY(page->rowsAwaitingCards() > 0);

        // Counts the rows on screen that don't show their cards yet: either there is no widget, or
        // it is the placeholder. A negative first row ends the loop at once.
        const auto standingIn = [&] {
            int n = 0;
            const auto [first, last] = list->visibleRows();
            for (int r = first; r >= 0 && r <= last; ++r)
                if (QWidget* w = list->rowWidget(r); !w || w->objectName() == QLatin1String("devicesPage.standIn"))
                    ++n;
            return n;
        };
        int turns = 0;
        // The limit of forty turns makes a page that never finishes fail in the comparisons below
        // instead of looping forever.
        for (; turns < 40 && (standingIn() > 0 || page->rowsAwaitingCards() > 0); ++turns) {
            QCoreApplication::processEvents();
            const int made = newCards();
            QVERIFY2(made <= share, qPrintable(QString::number(made)));
        }
        QCOMPARE(standingIn(), 0);
        QCOMPARE(page->rowsAwaitingCards(), 0);
        QVERIFY(page->findChild<devices::DeviceCard*>(QStringLiteral("deviceCard.M000")));
        // Filling the page makes no cards for rows far from the view, however many turns pass.
        QVERIFY(!page->findChild<devices::DeviceCard*>(QStringLiteral("deviceCard.M199")));
    }

    void screenshots_data() { addShotRowsByWidth({420, 1200}); }
    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        QFETCH(int, width);
        // Theme and language are set before the rig is built, so the page is created with them.
        applyShotMode(dark, lang);
        PageRig rig(QSize(width, 760));
        // These edits go straight into the hub's list and send no `changed()`.
        rig.hub.list[0].lastMdnsSeen = rig.host.clock.now();
        rig.hub.list[2].coredumpWarning = std::nullopt;
        rig.page->toggleExpanded(QStringLiteral("AP1"));
        QCoreApplication::processEvents();
        // The data tag is part of the file name, so each row saves its own picture.
        saveShot(rig.host.window.get(), QStringLiteral("devices_") + QTest::currentDataTag());
        // Puts the mode back, so the next row or test doesn't start with this theme and language.
        resetShotMode();
    }
};

HALVO_TEST(DevicesPageTest)

}  // namespace halvo::test

#include "tst_devices_page.moc"
