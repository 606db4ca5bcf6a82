// The support hub: its states (spinner, unavailable with Retry, list, empty), the counts,
// both calls failing the load together, a failed reload that keeps the list, and the
// reload once an opened page leaves.
#include "SupportRig.h"
#include "support/TestRegistry.h"

using namespace halvo;
using namespace halvo::test;

class TestSupportHub : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row names the one surface that may be present. The two failing rows have two tickets
    // ready on purpose: a list that did arrive must not be shown when the other call failed.
    void states_data() {
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<int>("tickets");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no requests") << QStringList{} << 0 << "hubEmpty";
        QTest::newRow("requests") << QStringList{} << 2 << "ticketCard";
        QTest::newRow("list fails") << QStringList{"ticketsList"} << 2 << "hubUnavailable";
        QTest::newRow("configuration fails, list arrives") << QStringList{"configuration"} << 2 << "hubUnavailable";
    }
    void states() {
        QFETCH(QStringList, failing);
        QFETCH(int, tickets);
        QFETCH(QString, shown);
        SupportRig rig;
        for (const QString& m : failing) rig.desk->failing << m;
        // The reply is filled before the hub opens, because opening it starts the load.
        for (int i = 0; i < tickets; ++i) rig.desk->ticketsReply.tickets << ticket(QString::number(i), QStringLiteral("open"));
        rig.navigator->open(Screen::supportHub);
        auto* hub = rig.page<SupportHubV>();
        QVERIFY(hub);
        QTRY_VERIFY(!hub->isLoading());
        // Both calls start at once.
        QCOMPARE(rig.desk->methods(), (QStringList{"configuration", "ticketsList"}));
        // Goes through all four surfaces and not just the expected one, so two shown together
        // would fail. The spinner is never the expected one, so it must be gone in each row.
        for (const QString& name : QStringList{"hubEmpty", "ticketCard", "hubUnavailable", "hubSpinner"}) {
            const bool present = hub->findChild<QWidget*>(name) != nullptr;
            QVERIFY2(present == (name == shown), qPrintable(name));
        }
        if (shown == QLatin1String("hubUnavailable")) {
            // Nothing from a half-failed load is kept, and "Ask for help" does nothing.
            QVERIFY(!hub->configuration());
            QVERIFY(hub->tickets().tickets.isEmpty());
            QTest::mouseClick(hub->findChild<QWidget*>(QStringLiteral("askForHelp")), Qt::LeftButton);
            QCOMPARE(rig.top(), hub);
            // Retry is tried against a desk that now works and returns one new ticket, so a card
            // can come only from a fresh load. The button is looked up inside the unavailable
            // surface because emptyAction is a name the empty state could use too.
            rig.desk->failing.clear();
            rig.desk->ticketsReply.tickets = {ticket(QStringLiteral("9"), QStringLiteral("new"))};
            hub->findChild<QWidget*>(QStringLiteral("hubUnavailable"))->findChild<QAbstractButton*>("emptyAction")->click();
            QTRY_VERIFY(hub->findChild<QWidget*>(QStringLiteral("ticketCard")));
        }
        // The empty state offers no action of its own, unlike the unavailable state, where the
        // same button name is Retry.
        if (shown == QLatin1String("hubEmpty"))
            QVERIFY(!hub->findChild<QWidget*>(QStringLiteral("hubEmpty"))->findChild<QAbstractButton*>("emptyAction"));
    }

    void counts() {
        SupportRig rig;
        // Active leaves out resolved and closed, so a, d and e make 3. Waiting looks at the
        // response state whatever the status is, so the resolved b counts along with d and makes
        // 2. The two counts overlap in d and do not add up to the five cards.
        rig.desk->ticketsReply.tickets = {ticket("a", "open"), ticket("b", "resolved", "waiting_for_customer"),
                                          ticket("c", "closed"), ticket("d", "new", "waiting_for_customer"),
                                          ticket("e", "pending")};
        rig.navigator->open(Screen::supportHub);
        auto* hub = rig.page<SupportHubV>();
        QTRY_VERIFY(!hub->isLoading());
        // Both tiles name their number label metricValue, so the tile has to be found first and
        // the label inside it.
        auto value = [hub](const char* name) {
            return hub->findChild<QWidget*>(name)->findChild<QLabel*>("metricValue")->text();
        };
        QCOMPARE(value("activeCount"), QStringLiteral("3"));
        QCOMPARE(value("waitingCount"), QStringLiteral("2"));
        QCOMPARE(hub->findChildren<QWidget*>("ticketCard").size(), 5);
    }

    // A failed reload leaves list and counts as they were; the refresh button waits for a
    // running load.
    void failedReloadKeepsList() {
        SupportRig rig;
        rig.desk->ticketsReply.tickets = {ticket("a", "open")};
        rig.navigator->open(Screen::supportHub);
        auto* hub = rig.page<SupportHubV>();
        QTRY_VERIFY(!hub->isLoading());
        // The same call is both held and failing: it first stops at the gate, where the running
        // reload can be looked at, and fails once the gate opens. Ticket a was loaded before this
        // and is what must survive.
        rig.desk->failing << QStringLiteral("configuration");
        rig.desk->held << QStringLiteral("configuration");
        rig.button(QStringLiteral("supportHubPage.refreshButton"))->click();
        QVERIFY(hub->isLoading());
        QVERIFY(!rig.button(QStringLiteral("supportHubPage.refreshButton"))->isEnabled());
        // The list stays in place during the reload as well, not just after it has failed.
        QVERIFY(hub->findChild<QWidget*>(QStringLiteral("ticketCard")));
        Q_EMIT rig.desk->gate.opened();
        QTRY_VERIFY(!hub->isLoading());
        // The hub remembers the failure, but with a list to show it neither switches to the
        // unavailable surface nor reports an error through the UI.
        QVERIFY(hub->hasError());
        QVERIFY(hub->findChild<QWidget*>(QStringLiteral("ticketCard")));
        QVERIFY(!hub->findChild<QWidget*>(QStringLiteral("hubUnavailable")));
        QVERIFY(hub->configuration());
        QVERIFY(rig.ui.errors.isEmpty());
    }

    // Opening a request and coming back reloads once; the form opens with the loaded
    // configuration.
    void reloadsWhenOpenedPageLeaves() {
        SupportRig rig;
        rig.desk->ticketsReply.tickets = {ticket("a", "open")};
        rig.navigator->open(Screen::supportHub);
        auto* hub = rig.page<SupportHubV>();
        QTRY_VERIFY(!hub->isLoading());
        QTest::mouseClick(hub->findChild<QWidget*>(QStringLiteral("ticketCard")), Qt::LeftButton);
        auto* page = rig.page<SupportTicketV>();
        QVERIFY(page);
        QCOMPARE(page->ticketId(), QStringLiteral("a"));
        QTRY_VERIFY(!page->isLoading());
        // One list call so far, from opening the hub; looking at a ticket does not add another.
        QCOMPARE(rig.desk->callsOf("ticketsList").size(), 1);
        rig.navigator->back();
        QTRY_COMPARE(rig.top(), hub);
        QTRY_COMPARE(rig.desk->callsOf("ticketsList").size(), 2);
        // The count has already reached 2 here. The short wait gives a second, unwanted reload
        // time to show up, which the waiting compare above would miss because it stops at the
        // first match.
        QTest::qWait(10);
        QCOMPARE(rig.desk->callsOf("ticketsList").size(), 2);

        // The help button is tried only after the reload has ended, when the hub has its
        // configuration for the form.
        QTRY_VERIFY(!hub->isLoading());
        QTest::mouseClick(hub->findChild<QWidget*>(QStringLiteral("askForHelp")), Qt::LeftButton);
        QVERIFY(rig.page<NewSupportTicketV>());
    }

    // A request the hub did not open itself (the form's new request, a notification's):
    // coming back to the hub reloads it all the same, so status and counts are today's.
    void reloadsWhenShownAgain() {
        SupportRig rig;
        rig.desk->ticketsReply.tickets = {ticket("a", "open")};
        rig.navigator->open(Screen::supportHub);
        auto* hub = rig.page<SupportHubV>();
        QTRY_VERIFY(!hub->isLoading());
        QCOMPARE(hub->activeCount(), 1);
        // Opens the ticket through the navigator, past the hub, so the hub has no opened page of
        // its own to wait for. The value is false because this is not a just created request.
        ScreenArgs args;
        args.text = QStringLiteral("a");
        args.value = false;
        rig.navigator->open(Screen::supportTicket, args);
        QVERIFY(rig.page<SupportTicketV>());
        // The ticket changes while the hub is covered. Only a new load can bring the active count
        // from 1 to 0.
        rig.desk->ticketsReply.tickets = {ticket("a", "resolved")};
        rig.navigator->back();
        QTRY_COMPARE(rig.top(), hub);
        QTRY_COMPARE(rig.desk->callsOf("ticketsList").size(), 2);
        QTRY_VERIFY(!hub->isLoading());
        QCOMPARE(hub->activeCount(), 0);
    }
};
HALVO_TEST(TestSupportHub)
#include "tst_support_hub.moc"
