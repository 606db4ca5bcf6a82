// The navigator: pages open on top and close alone, a page opened for a result gives its
// value only when it finishes with one, back asks the page, and every screen id opens a
// named page through the routes.
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/CScaffold.h"
#include "ui/page/PageBase.h"
#include "ui/page/StandInPage.h"
#include "ui/shell/Routes.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// A page that may refuse to be left, as an editor with changes does.
class GuardedPage final : public PageBase {
public:
    explicit GuardedPage(const QString& name) : PageBase(name) {}
    bool allowLeave = true;
    int asked = 0;
    QCoro::Task<bool> mayLeave() override {
        ++asked;
        co_return allowLeave;
    }
};

// The routes of these tests: every screen gets a GuardedPage named after its key.
void plainRoutes(NavHost& host) {
    host.navigator->setFactory([](Screen screen, const ScreenArgs&) { return new GuardedPage(screenKey(screen)); });
}

void pressKey(QWidget* page, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    page->setFocus();
    QTest::keyClick(page, key, mods);
}

}  // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
    std::unique_ptr<NavHost> host;

private Q_SLOTS:
    void init() {
        host = std::make_unique<NavHost>();
        plainRoutes(*host);
    }
    void cleanup() { host.reset(); }

    void openBackAndClose() {
        QWidget* settings = host->navigator->open(Screen::settings);
        QWidget* locations = host->navigator->open(Screen::homeLocations);
        QWidget* order = host->navigator->open(Screen::homeLocationManualOrder);
        QCOMPARE(host->navigator->depth(), 4);
        QCOMPARE(host->top(), order);

        // Closing a page below the top leaves the pages above it.
        QVERIFY(host->navigator->close(locations));
        QCOMPARE(host->navigator->depth(), 3);
        QCOMPARE(host->top(), order);
        QVERIFY(!host->navigator->close(host->stack->widget(0)));

        host->navigator->back();
        QTRY_COMPARE(host->top(), settings);
        host->navigator->backToFirst();
        QCOMPARE(host->topName(), QStringLiteral("firstPage"));
        // Back on the first page does nothing.
        host->navigator->back();
        QCOMPARE(host->navigator->depth(), 1);
    }

    // Back, Escape and Alt+Left ask the page; a page that refuses stays.
    void backAsksThePage_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("allow");
        for (const char* how : {"arrow", "escape", "alt+left"}) {
            QTest::addRow("%s allowed", how) << how << true;
            QTest::addRow("%s refused", how) << how << false;
        }
    }
    void backAsksThePage() {
        QFETCH(QString, how);
        QFETCH(bool, allow);
        auto* page = static_cast<GuardedPage*>(host->navigator->open(Screen::settings));
        page->allowLeave = allow;
        if (how == u"arrow") {
            auto* scaffoldBack = page->frame()->findChild<QAbstractButton*>(QStringLiteral("backButton"));
            QVERIFY(scaffoldBack);
            QTRY_VERIFY(scaffoldBack->isVisible());
            QTest::mouseClick(scaffoldBack, Qt::LeftButton);
        } else if (how == u"escape") {
            pressKey(page, Qt::Key_Escape);
        } else {
            pressKey(page, Qt::Key_Left, Qt::AltModifier);
        }
        QTRY_COMPARE(page->asked, 1);
        QCoreApplication::processEvents();
        QCOMPARE(host->top() == page, !allow);
        QCOMPARE(host->navigator->depth(), allow ? 1 : 2);
    }

    // The opener of a page for a result gets the value the page finished with, and none
    // when the page was closed any other way.
    void openForResult_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("finished with a value") << "finish" << std::optional<int>(7);
        QTest::newRow("back") << "back" << std::optional<int>();
        QTest::newRow("escape") << "escape" << std::optional<int>();
        QTest::newRow("back to first") << "first" << std::optional<int>();
        QTest::newRow("closed") << "close" << std::optional<int>();
        QTest::newRow("finished with another type") << "wrong type" << std::optional<int>();
    }
    void openForResult() {
        QFETCH(QString, how);
        QFETCH(std::optional<int>, expected);
        auto probe = startTask(host->navigator->openForResult<int>(Screen::outputEditor, ScreenArgs::module("m1")));
        QWidget* page = host->top();
        QCOMPARE(page->objectName(), QStringLiteral("outputEditor"));
        QVERIFY(!probe->done);
        if (how == u"finish") QVERIFY(host->navigator->finish(page, 7));
        if (how == u"wrong type") QVERIFY(host->navigator->finish(page, QStringLiteral("7")));
        if (how == u"back") host->navigator->back();
        if (how == u"escape") pressKey(page, Qt::Key_Escape);
        if (how == u"first") host->navigator->backToFirst();
        if (how == u"close") host->navigator->close(page);
        QTRY_VERIFY(probe->done);
        QCOMPARE(*probe->value, expected);
        QCOMPARE(host->navigator->depth(), 1);
    }

    // Two pages waiting for results get their own values, whichever closes first.
    void resultsStayWithTheirPages() {
        auto first = startTask(host->navigator->openForResult<int>(Screen::groupEditor));
        QWidget* lower = host->top();
        auto second = startTask(host->navigator->openForResult<int>(Screen::sceneEditor));
        QWidget* upper = host->top();
        host->navigator->finish(lower, 1);
        QTRY_VERIFY(first->done);
        QCOMPARE(*first->value, std::optional<int>(1));
        QVERIFY(!second->done);
        QCOMPARE(host->top(), upper);
        host->navigator->finish(upper, 2);
        QTRY_VERIFY(second->done);
        QCOMPARE(*second->value, std::optional<int>(2));
    }

    // Every screen id opens a page named after it (its stand-in until it is built), with
    // the module id shown left to right on stand-ins.
    void everyScreenHasARoute() {
        host->source->put(fakeModule(QStringLiteral("m1"), QStringLiteral("Hall"), 0));
        runSync(host->modules->refresh());
        host->navigator->setFactory(
            [ctx = host->ctx](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        QSet<QString> names;
        for (Screen screen : allScreens()) {
            if (screen == Screen::deviceSettings) continue;  // needs a stored configuration: below
            QWidget* page = host->navigator->open(screen, ScreenArgs::module(QStringLiteral("m1")));
            QVERIFY2(page, qPrintable(screenKey(screen)));
            QVERIFY2(!page->objectName().isEmpty(), qPrintable(screenKey(screen)));
            names.insert(page->objectName());
            if (qobject_cast<StandInPage*>(page)) {
                QCOMPARE(page->objectName(), StandInPage::nameFor(screen));
                auto* mid = page->findChild<QLabel*>(page->objectName() + QStringLiteral(".module"));
                QVERIFY(mid);
                QCOMPARE(mid->text(), QStringLiteral("m1"));
                QCOMPARE(mid->layoutDirection(), Qt::LeftToRight);
            }
            host->navigator->backToFirst();
        }
        QCOMPARE(names.size(), allScreens().size() - 1);
    }

    // The module's settings form opens only with a stored configuration and a local address
    // to send it to; else nothing opens and the user is told why.
    void deviceSettingsRefusedWithoutAConfiguration() {
        host->source->put(fakeModule(QStringLiteral("m1"), QStringLiteral("Hall"), 0));
        runSync(host->modules->refresh());
        host->navigator->setFactory(
            [ctx = host->ctx](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        QVERIFY(!host->navigator->open(Screen::deviceSettings, ScreenArgs::module(QStringLiteral("m1"))));
        QCOMPARE(host->navigator->depth(), 1);
        QCOMPARE(host->ui.infos,
                 QStringList{"The module's settings are not known yet. Wait until it has been reached once."});
    }

    // The settings page opens the locations manager through the navigator, and the manual
    // order opens for the scope it was given.
    void settingsReachLocations() {
        host->navigator->setFactory(
            [ctx = host->ctx](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        QWidget* settings = host->navigator->open(Screen::settings);
        QVERIFY(settings);
        QCOMPARE(settings->objectName(), QStringLiteral("settingsPage"));
        auto* tile = settings->findChild<QWidget*>(QStringLiteral("locationsTile"));
        QVERIFY(tile);
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_Return);
        QCOMPARE(host->topName(), QStringLiteral("homeLocationsPage"));
        QCOMPARE(host->navigator->depth(), 3);

        ScreenArgs scope;
        scope.text = QStringLiteral("all");
        QWidget* order = host->navigator->open(Screen::homeLocationManualOrder, scope);
        QVERIFY(order);
        QCOMPARE(order->objectName(), QStringLiteral("manualOrderPage"));
    }

    // A module screen for a module that is not listed opens nothing.
    void unlistedModuleOpensNothing() {
        host->navigator->setFactory(
            [ctx = host->ctx](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        QVERIFY(!host->navigator->open(Screen::moduleDetails, ScreenArgs::module(QStringLiteral("gone"))));
        QCOMPARE(host->navigator->depth(), 1);
    }
};
HALVO_TEST(NavigatorTest)
#include "tst_navigator.moc"
