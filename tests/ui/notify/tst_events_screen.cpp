// The event history page: the read, the pills and their counts, the day groups, the filter
// sheet and its icon, a failed read that keeps the list, demo and offline modes.
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/LazyRowList.h"
#include "ui/notify/EventsV.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace eventsscreen {

const char* kHistory = R"({"params":{"items":[
    {"type":"SS_ARM","ts_server":"2024-01-01T08:00:00Z","a":"remote","an":"Keyfob 1"},
    {"type":"DO_CHG","v1":0,"v2":1,"act":"on","a":"app","an":"Sam","ts_server":"2023-12-31T20:00:00Z"},
    {"type":"SS_TRG","msg2":"Front door","ts_server":"2024-01-01T09:00:00Z"},
    {"type":"ESP_ONL","ts_server":"2023-12-31T10:00:00Z"}]}})";

struct EventsRig : NavHost {
    StaticHomeLinks links;
    int fetches = 0;
    std::function<Json()> reply = [] { return J(kHistory); };
    EventsRig() { ctx.links = &links; }
    EventsV* open() {
        auto* page = new EventsV(ctx, QStringLiteral("m1"), [this](QString) { return fetch(); });
        navigator->push(page);
        if (!QTest::qWaitFor([page] { return !page->isLoading(); }, 2000)) qWarning("events still loading");
        return page;
    }
    QCoro::Task<Json> fetch() {
        ++fetches;
        co_return reply();
    }
};

QStringList shownTexts(EventsV* page) {
    QStringList out;
    for (auto* l : page->findChildren<QLabel*>("eventText")) out << l->text();
    return out;
}

// n output events, one a minute back from 2024-01-10 12:00 UTC, every third by a user.
Json longHistory(int n) {
    Json items = Json::array();
    const qint64 newest = QDateTime(QDate(2024, 1, 10), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < n; ++i) {
        Json e = Json::object();
        e["type"] = "DO_CHG";
        e["v1"] = i % 4;
        e["v2"] = i % 2;
        e["ts_server"] = (newest - i * 60) * 1000;
        if (i % 3 == 0) {
            e["a"] = "app";
            e["an"] = "Sam";
        }
        items.push_back(std::move(e));
    }
    Json reply = Json::object();
    reply["params"]["items"] = std::move(items);
    return reply;
}

}  // namespace eventsscreen

using namespace eventsscreen;

class TestEventsScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void historyByDay() {
        EventsRig rig;
        auto* page = rig.open();
        QCOMPARE(rig.fetches, 1);
        // Asia/Tehran (UTC+3:30): the last two events fall on Sunday 31 December.
        QCOMPARE(page->dayTitles(), (QStringList{"Mon 1 Jan", "Sun 31 Dec"}));
        QCOMPARE(shownTexts(page), (QStringList{"Zone Front door triggered", "Alarm armed", "Output 1: On",
                                                 "Device online"}));
        QCOMPARE(page->findChild<QAbstractButton*>("eventPill-1")->text(), QStringLiteral("Security"));
        QCOMPARE(page->view().counts, (QList<int>{4, 2, 0, 1, 1}));

        page->findChild<QAbstractButton*>("eventPill-1")->click();
        QCOMPARE(shownTexts(page), (QStringList{"Zone Front door triggered", "Alarm armed"}));
        QCOMPARE(page->dayTitles(), QStringList{"Mon 1 Jan"});
    }

    // In a right-to-left language an event text in Latin letters starts on the right, as the
    // page does, not on the left where its own script would put it.
    void textsStartAtTheReadingStart() {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
        EventsRig rig;
        auto* page = rig.open();
        const QList<QLabel*> labels = page->findChildren<QLabel*>("eventText");
        QVERIFY(!labels.isEmpty());
        for (QLabel* l : labels)
            QCOMPARE(l->alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute), Qt::AlignAbsolute | Qt::AlignRight);
    }

    // The sheet applies only on Confirm; an advanced filter fills the funnel and leaves the
    // counts alone; a refresh without the chosen option returns to all.
    void filterSheet() {
        EventsRig rig;
        auto* page = rig.open();
        page->openFilter();
        QTRY_VERIFY(rig.overlay("eventFilterSheet"));
        QWidget* sheet = rig.overlay("eventFilterSheet");
        auto* user = sheet->findChild<QComboBox*>("filterUser");
        QCOMPARE(user->itemText(0), QStringLiteral("All"));
        user->setCurrentIndex(user->findData(QStringLiteral("Sam")));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!rig.overlay("eventFilterSheet"));
        QVERIFY(!page->view().selection.actor);

        page->openFilter();
        QTRY_VERIFY(rig.overlay("eventFilterSheet"));
        sheet = rig.overlay("eventFilterSheet");
        user = sheet->findChild<QComboBox*>("filterUser");
        user->setCurrentIndex(user->findData(QStringLiteral("Sam")));
        sheet->findChild<QPushButton*>("filterConfirm")->click();
        QTRY_COMPARE(shownTexts(page), QStringList{"Output 1: On"});
        QCOMPARE(page->view().counts, (QList<int>{4, 2, 0, 1, 1}));

        rig.reply = [] { return J(R"({"params":{"items":[{"type":"ESP_ONL"}]}})"); };
        QTest::keyClick(page, Qt::Key_F5);
        QTRY_COMPARE(rig.fetches, 2);
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->view().selection.actor);
        QCOMPARE(shownTexts(page), QStringList{"Device online"});
    }

    // A bad item fails the whole read: the error notice, and the list shown before stays.
    void failedReadKeepsList() {
        EventsRig rig;
        auto* page = rig.open();
        rig.reply = [] { return J(R"({"params":{"items":[{"type":"SS_ARM"},{"v1":"1"}]}})"); };
        page->findChild<QAbstractButton*>("eventsRefresh")->click();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(rig.ui.errors.size(), 1);
        QCOMPARE(page->events().size(), 4);
        rig.reply = []() -> Json { throw AppError(QStringLiteral("Module not found")); };
        page->load();
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(rig.ui.errors.last(), QStringLiteral("Module not found"));
        QCOMPARE(shownTexts(page).size(), 4);
    }

    // Ten thousand events: the list knows every row (the days' headers and the events) but
    // makes only those near the view; scrolling to the end makes the last ones, and the
    // arrows walk from event to event over a day's header.
    void longHistoryMakesOnlyRowsNearTheView() {
        EventsRig rig;
        const Json history = longHistory(10000);
        rig.reply = [&history] { return history; };
        auto* page = rig.open();
        QCOMPARE(page->events().size(), 10000);
        const int days = int(page->dayTitles().size());
        QCOMPARE(days, 8);  // 10,000 minutes from noon back, in Tehran's days
        LazyRowList* list = page->list();
        QCOMPARE(list->rowCount(), 10000 + days);
        QTRY_VERIFY(list->madeCount() > 5);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        const int made = int(page->findChildren<QWidget*>(QStringLiteral("eventTile")).size());
        QVERIFY2(made > 5 && made < 80, qPrintable(QString::number(made)));
        QVERIFY(list->madeTotal() < 100);

        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        QVERIFY(list->rowWidget(list->rowCount() - 1));
        QVERIFY(!list->rowWidget(1));
        QVERIFY(page->findChildren<QWidget*>(QStringLiteral("eventTile")).size() < 100);
        // The oldest event closes the list.
        QCOMPARE(list->rowWidget(list->rowCount() - 1)->findChild<QLabel*>(QStringLiteral("eventText"))->text(),
                 QStringLiteral("Output 4: On"));

        // The first day's last event, then Down: the next day's first event.
        list->verticalScrollBar()->setValue(0);
        const auto* firstDay = page->findChild<QWidget*>(QStringLiteral("dayHeader-0"));
        QVERIFY(firstDay);
        const int firstDayCount = firstDay->findChild<QLabel*>(QStringLiteral("dayCount"))->text().toInt();
        QVERIFY(list->focusRow(firstDayCount));
        QCOMPARE(list->rowOf(QApplication::focusWidget()), firstDayCount);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(list->rowOf(QApplication::focusWidget()), firstDayCount + 2);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("eventTile"));
        QVERIFY(!QApplication::focusWidget()->accessibleName().isEmpty());

        // A quick filter over a long history is worked out off the UI thread, then shown.
        page->findChild<QAbstractButton*>("eventPill-1")->click();
        QTRY_COMPARE(page->view().selection.quick, EventFilter::security);
        QTRY_VERIFY(page->findChild<QWidget*>(QStringLiteral("emptyFiltered")));
        QCOMPARE(list->rowCount(), 0);
    }

    void modes() {
        EventsRig rig;
        rig.links.setAppMode(HomeAppMode::demo);
        auto* demo = rig.open();
        QCOMPARE(rig.fetches, 0);
        QCOMPARE(demo->events().size(), 10);
        rig.links.setAppMode(HomeAppMode::offline);
        auto* offline = rig.open();
        QCOMPARE(rig.fetches, 0);
        QVERIFY(offline->events().isEmpty());
        QVERIFY(offline->findChild<QLabel*>("noData"));
        QVERIFY(offline->findChild<QWidget*>("emptyHistory"));
    }
};
HALVO_TEST(TestEventsScreen)
#include "tst_events_screen.moc"
