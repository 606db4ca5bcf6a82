// The page base: late task results never reach a closed page, failures reach the page's
// handler, a language change retranslates, and the bound module list drives viewChanged.
#include "core/util/AppError.h"
#include "net/vm/ModuleListModel.h"
#include "support/TestRegistry.h"
#include "ui/page/PageBase.h"

#include <QEvent>
#include <QtTest>
#include <qcoro/qcorosignal.h>

using namespace halvo;

namespace {
// Completes the tasks waiting on it when the test says so.
class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened(int value);
};

// The failure is thrown after the wait, so it arrives as late as a result would and can also meet
// a page that is already closed.
QCoro::Task<int> waitFor(Gate* gate, bool fail) {
    const int value = co_await qCoro(gate, &Gate::opened);
    if (fail) throw AppError(QStringLiteral("the module did not answer"));
    co_return value;
}

class CountingPage final : public PageBase {
public:
    CountingPage() : PageBase(QStringLiteral("countingPage")) {}
    int retranslations = 0;
    int failures = 0;
    // Holds one entry for each viewChanged call, so a comparison checks the number and order of
    // the calls as well as the sizes.
    QList<std::size_t> listSizes;
    using PageBase::named;

protected:
    void retranslate() override { ++retranslations; }
    void taskFailed(std::exception_ptr) override { ++failures; }
    void viewChanged(const ModuleVMList& list) override { listSizes << list->size(); }
};

// Satisfies the model's constructor. The tests hand their lists to publish() themselves, so the
// empty list here plays no part in the checks.
class NoSource final : public IModuleListSource {
public:
    QCoro::Task<ModuleVMList> calcModuleVms() override { co_return std::make_shared<const std::vector<ModuleVM>>(); }
};

// The modules are default ones, since the tests look at nothing but the size of the list.
ModuleVMList listOf(std::size_t n) { return std::make_shared<const std::vector<ModuleVM>>(n, ModuleVM{}); }
}  // namespace

class PageBaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lateResults_data() {
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("ownHandler");
        QTest::newRow("open page gets the result") << false << false << false;
        QTest::newRow("closed page gets nothing") << true << false << false;
        QTest::newRow("failure to the page's handler") << false << true << false;
        QTest::newRow("failure to the caller's handler") << false << true << true;
        // Sets both the failure and the caller's handler, to show that closing the page silences
        // that handler too and not just the page's own.
        QTest::newRow("closed page hears of no failure") << true << true << true;
    }
    void lateResults() {
        QFETCH(bool, closeFirst);
        QFETCH(bool, fail);
        QFETCH(bool, ownHandler);
        Gate gate;
        // Lives on the heap so that the test can delete it while its task is still waiting.
        auto* page = new CountingPage;
        QPointer<CountingPage> alive(page);
        // -1 stands for "nothing delivered", which cannot be mixed up with the 7 sent through the
        // gate.
        int delivered = -1;
        int handled = 0;
        // Left empty, it stands for a caller without a handler of its own, and a failure then goes
        // to taskFailed.
        std::function<void(std::exception_ptr)> handler;
        if (ownHandler) handler = [&handled](std::exception_ptr) { ++handled; };
        page->start(
            waitFor(&gate, fail), [&delivered](int v) { delivered = v; }, handler);
        QCOMPARE(page->runningTasks(), 1);
        // The task is still suspended on the gate here, so its result comes after the page is
        // gone.
        if (closeFirst) delete page;
        Q_EMIT gate.opened(7);
        QCoreApplication::processEvents();

        const bool open = !closeFirst;
        // An open page without failure gives 7; a failure or a closed page leaves -1.
        QCOMPARE(delivered, open && !fail ? 7 : -1);
        QCOMPARE(handled, open && fail && ownHandler ? 1 : 0);
        if (alive) {
            QCOMPARE(alive->failures, fail && !ownHandler ? 1 : 0);
            QCOMPARE(alive->runningTasks(), 0);
        }
        // Deletes the page in the rows that kept it open. In the others the pointer is null and
        // the delete does nothing.
        delete alive.data();
    }

    void languageChangeRetranslates() {
        CountingPage page;
        // The event is sent straight to the page, so no translator is needed. A count of exactly 2
        // also shows that construction did not call retranslate.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&page, &change);
        QCoreApplication::sendEvent(&page, &change);
        QCOMPARE(page.retranslations, 2);
        // Other changes leave the texts alone.
        QEvent font(QEvent::FontChange);
        QCoreApplication::sendEvent(&page, &font);
        QCOMPARE(page.retranslations, 2);
        QCOMPARE(page.named(new QWidget(&page), QStringLiteral("addButton"))->objectName(),
                 QStringLiteral("countingPage.addButton"));
    }

    void boundListDrivesTheView() {
        ModuleListModel modules(std::make_shared<NoSource>());
        CountingPage page;
        page.bindView(&modules);
        QVERIFY(page.listSizes.isEmpty());  // nothing loaded yet
        QVERIFY(modules.publish(modules.nextSequence(), listOf(2)));
        // Checked without running the event loop: the page hears of the new list before publish()
        // returns.
        QCOMPARE(page.listSizes, QList<std::size_t>{2});
        QCOMPARE(page.modules()->size(), std::size_t(2));

        // A page bound to a loaded list shows it at once.
        CountingPage late;
        late.bindView(&modules);
        QCOMPARE(late.listSizes, QList<std::size_t>{2});

        // Rebinding drops the old list.
        ModuleListModel other(std::make_shared<NoSource>());
        // The new model has nothing loaded, so binding to it adds no entry to listSizes.
        page.bindView(&other);
        QVERIFY(modules.publish(modules.nextSequence(), listOf(3)));
        QCOMPARE(page.listSizes, QList<std::size_t>{2});
        // The second page is still bound to the first model and gets the size 3, which proves the
        // list did go out. The outer parentheses keep the macro from splitting the braces at the
        // comma.
        QCOMPARE(late.listSizes, (QList<std::size_t>{2, 3}));
    }

    void listGoneBeforePage() {
        CountingPage page;
        {
            // The inner block destroys the model while the page is still bound to it.
            ModuleListModel modules(std::make_shared<NoSource>());
            page.bindView(&modules);
        }
        QVERIFY(!page.view());
        // Without a model the page still returns a list that can be dereferenced, an empty one, so
        // callers need no null check.
        QCOMPARE(page.modules()->size(), std::size_t(0));
    }
};
HALVO_TEST(PageBaseTest)

#include "tst_pagebase.moc"
