// The drawer: log out (confirmation, sign-out, module stores emptied, the phone page shown),
// account deletion (never sent in demo or offline mode, failures reported, success signs
// out), the location section and the module-cache clean-up.
#include "core/util/ServiceRegistry.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IKeyValueBox.h"
#include "store/ObservedBox.h"
#include "support/AccountRig.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "ui/drawer/DrawerSections.h"
#include "ui/drawer/DrawerV.h"
#include "app/theme/ThemeController.h"
#include "support/UiHost.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/UiFixture.h"
#include "ui/nav/ScreenContext.h"
#include "ui/settings/SettingsV.h"
#include "ui/shell/AppRoot.h"
#include "ui/theme/ThemeManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

// The deleter does nothing, so the pointer can go where a shared_ptr is wanted while the Rig stays
// the owner. Whoever holds the result must let go of it before the Rig ends.
template <typename T>
std::shared_ptr<T> borrowed(T* p) {
    return std::shared_ptr<T>(p, [](T*) {});
}

// Stands in for a dialog that is answered at once. The argument is taken by value, so it lives in
// the coroutine's own frame and not with the caller.
QCoro::Task<std::optional<bool>> answer(std::optional<bool> a) { co_return a; }

// A signed-in demo user (it has a phone number) with module records in the three module
// stores and one record elsewhere.
struct Rig {
    AccountRig acc;
    QStringList notices;
    // Counted by the lambdas of deps(), so a test can tell that a question was asked or a request
    // made, and how often.
    int confirmations = 0, deleteConfirmations = 0, deleteCalls = 0;
    // No value means the dialog was dismissed, false that it was declined. Both start as true, so
    // a test that sets nothing gets past the question.
    std::optional<bool> confirmAnswer = true, deleteAnswer = true;
    // Left empty, the deletion succeeds; deleteAccount() puts in one that can refuse or throw.
    std::function<QCoro::Task<bool>()> backendDelete;
    bool special = false;

    Rig() {
        // Run to its end here, so a test starts with a current user and need not wait for one.
        runSync(acc.auth->signinWithSmsCode(DemoModeService::kDemoPhone, 1));
        fillStores();
    }
    // The record in "other" is the control: a clean-up that emptied too much would take it along.
    void fillStores() {
        for (const QString& store : {db::configsStore(), db::statesStore(), db::datasStore()})
            acc.db->setData(store, Json{{"mid", "M9"}}, QStringLiteral("M9"));
        acc.db->setData(QStringLiteral("other"), Json{{"x", 1}}, QStringLiteral("k"));
    }
    // Counts the three module stores and leaves out "other", so 0 means the module cache is gone
    // and says nothing about the rest.
    int moduleDocs() const {
        int n = 0;
        for (const QString& store : {db::configsStore(), db::statesStore(), db::datasStore()})
            n += int(acc.db->query(store).size());
        return n;
    }
    // The lambdas capture this, so the Rig must outlive the drawer and must not move. The tests
    // declare it first for that reason. Answers and flags are read at the time of the call, so
    // changing them after deps() still works.
    DrawerDeps deps() {
        DrawerDeps d;
        d.auth = acc.auth.get();
        d.db = acc.db;
        d.isSpecialMode = [this] { return special; };
        d.deleteAccount = [this]() -> QCoro::Task<bool> {
            // Counted before the backend runs, so a request that throws is still one call; the
            // exception then passes through the co_await to the drawer.
            ++deleteCalls;
            if (!backendDelete) co_return true;
            QCoro::Task<bool> call = backendDelete();
            co_return co_await std::move(call);
        };
        // The question's text is ignored: the tests check that it was asked and what follows from
        // the answer, not the wording.
        d.confirm = [this](QString) {
            ++confirmations;
            return answer(confirmAnswer);
        };
        d.confirmDeleteAccount = [this](QString) {
            ++deleteConfirmations;
            return answer(deleteAnswer);
        };
        d.notice = [this](const QString& t) { notices << t; };
        return d;
    }
};

// The id is the name in lower case, so "Kitchen" is selected as "kitchen", and the order runs from
// 0 as listed. The selected id is not checked against the list, which lets locations() store one
// that does not exist.
HomeLocationsPrefs prefsWith(QStringList names, const QString& selected) {
    HomeLocationsPrefs p;
    int order = 0;
    // upsertLocation() returns the changed preferences, so the result has to be assigned back for
    // the next round to build on it.
    for (const QString& n : names) p = p.upsertLocation(HomeLocation{n.toLower(), n, order++, 1, 1}, 1);
    return p.withSelectedLocation(selected);
}

}  // namespace

class TestDrawer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot once before the others, so the theme is in place before the first
    // widget is built.
    void initTestCase() { ThemeManager::instance().ensureInstalled(); }

    void deleteAllModuleCacheKeepsOtherStores() {
        Rig r;
        // Without this check the count of 0 below would also pass on stores that had been empty
        // from the start.
        QVERIFY(r.moduleDocs() >= 3);
        runSync(deleteAllModuleCache(r.acc.db));
        QCOMPARE(r.moduleDocs(), 0);
        QCOMPARE(r.acc.db->query(QStringLiteral("other")).size(), size_t(1));
    }

    void logOutNeedsConfirmation_data() {
        QTest::addColumn<int>("answer");  // -1: dismissed
        QTest::newRow("no") << 0;
        QTest::newRow("dismissed") << -1;
    }
    void logOutNeedsConfirmation() {
        QFETCH(int, answer);
        Rig r;
        // 0 becomes a plain "no" and -1 an empty optional. Neither may be taken for consent: code
        // that only asked whether there is a value would sign out on the first row.
        r.confirmAnswer = answer < 0 ? std::nullopt : std::optional<bool>(answer == 1);
        DrawerV drawer(r.deps());
        // The number is compared with itself later and not with 3, so records stored by the
        // sign-in do not matter.
        const int before = r.moduleDocs();
        runSync(drawer.logOut());
        QCOMPARE(r.confirmations, 1);
        QVERIFY(r.acc.auth->currentUser());
        QCOMPARE(r.moduleDocs(), before);
    }

    // A confirmed log out signs out, empties the module stores and the root shows the
    // phone page.
    void logOutShowsPhonePage() {
        Rig r;
        // The registry is global, so entries left by another test go first. It must be filled
        // before MyApp is built, since MyApp is given nothing but its parent.
        ServiceRegistry::reset();
        ServiceRegistry::put<Auth>(borrowed(r.acc.auth.get()));
        ServiceRegistry::put<DemoModeService>(borrowed(r.acc.modes.get()));
        ServiceRegistry::putValue(QStringLiteral("country"), QStringLiteral("US"));
        // Declared after the Rig, so it goes first and takes its child widgets along while the
        // account they use still exists.
        QWidget window;
        window.resize(900, 700);
        WindowHost::setHost(&window);
        auto* layout = new QVBoxLayout(&window);
        auto* app = new ui::MyApp(&window);
        layout->addWidget(app);
        window.show();
        QApplication::processEvents();
        // Makes sure the phone page is not showing yet; otherwise the last check would prove
        // nothing about the log out.
        QVERIFY(app->pages()->currentWidget()->objectName() != u"loginGetPhoneV");

        // Made with new because the page is its parent and deletes it; on the stack it could be
        // destroyed twice.
        auto* drawer = new DrawerV(r.deps(), app->pages()->currentWidget());
        runSync(drawer->logOut());
        // The root may react to the sign-out through the event loop, so it gets a turn before the
        // page is looked at.
        QApplication::processEvents();
        QVERIFY(!r.acc.auth->currentUser());
        QCOMPARE(r.moduleDocs(), 0);
        QCOMPARE(app->pages()->currentWidget()->objectName(), QStringLiteral("loginGetPhoneV"));

        // The host and the registry hold plain pointers to objects of this function, so both are
        // cleared before those objects go.
        WindowHost::setHost(nullptr);
        ServiceRegistry::reset();
    }

    // The drawer the home route builds takes the account and the database from the screen
    // context: a confirmed log out signs out and empties the module stores.
    void contextDrawerLogsOutAndEmptiesTheStores() {
        Rig r;
        QWidget window;
        window.resize(900, 700);
        WindowHost::setHost(&window);
        window.show();
        // Takes the place of Rig::deps(): none of the Rig's ready answers are used here, so the
        // real confirmation dialog opens and has to be clicked.
        ScreenContext ctx;
        ctx.account = r.acc.auth.get();
        ctx.modes = r.acc.modes.get();
        ctx.db = r.acc.db;
        auto* drawer = qobject_cast<DrawerV*>(createDrawerV(ctx, &window));
        QVERIFY(drawer);
        bool done = false;
        // Only started, not waited for: the log out stays suspended until the dialog is answered,
        // and the answer comes from this same function further down. Waiting here with runSync
        // would never end.
        QCoro::connect(drawer->logOut(), &window, [&done] { done = true; });
        QWidget* dialog = nullptr;
        // The macro evaluates the expression again and again while events run, so the assignment
        // repeats until the dialog exists. The second pair of parentheses marks the assignment as
        // intended.
        QTRY_VERIFY((dialog = window.findChild<QWidget*>(QStringLiteral("dConfirmation"))));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(done);
        QVERIFY(!r.acc.auth->currentUser());
        QCOMPARE(r.moduleDocs(), 0);
        QCOMPARE(r.acc.db->query(QStringLiteral("other")).size(), size_t(1));
        WindowHost::setHost(nullptr);
    }

    // A drawer row taken by the keyboard opens with Enter (either key) as with Space.
    void rowOpensFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        // Qt reports the Enter key of the number pad as a key of its own, with the keypad
        // modifier, so the row sends both.
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void rowOpensFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Rig r;
        int opened = 0;
        DrawerDeps d = r.deps();
        // The row's only effect is this counter, which lives on the stack and so has to outlast
        // the drawer declared after it.
        d.openSupport = [&opened] { ++opened; };
        DrawerV drawer(std::move(d));
        drawer.show();
        auto* row = drawer.findChild<QAbstractButton*>(QStringLiteral("drawerSupport"));
        QVERIFY(row);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // keyClick sends a press and a release, so exactly 1 also shows that the row does not open
        // on both.
        QCOMPARE(opened, 1);
    }

    // Over a narrow page the drawer slides in over a scrim: Tab and Shift+Tab go round the
    // drawer's own stops and never reach the covered page; the theme row is one of them and
    // its arrows pick the mode the way the cells are drawn (mirrored in right-to-left).
    void slideInDrawerKeepsTheKeys_data() {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void slideInDrawerKeepsTheKeys() {
        QFETCH(bool, rtl);
        Rig r;
        MemoryBox box;
        // The box and the theme are declared before the host, so they outlive the widgets that
        // hold pointers to them.
        ThemeController theme(&box);
        UiHost host({410, 720});
        host.window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto* s = new CScaffold(host.window.get());
        s->setAppBar(new CAppBar2(QStringLiteral("Home")));
        auto* body = new QWidget;
        auto* bl = new QVBoxLayout(body);
        // Two stops on the covered page give Tab somewhere wrong to go; without them the focus
        // could hardly leave the drawer.
        for (const char* name : {"pageFirst", "pageSecond"}) {
            auto* b = new QPushButton(QString::fromLatin1(name));
            b->setObjectName(QString::fromLatin1(name));
            bl->addWidget(b);
        }
        s->setBody(body);
        DrawerDeps d = r.deps();
        d.theme = &theme;
        s->setDrawer(new DrawerV(std::move(d)));
        // The scaffold is in no layout, so nothing else gives it the size of the window.
        s->setGeometry(host.window->rect());
        s->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.window.get()));
        s->openDrawer();
        QVERIFY(s->isDrawerOpen());
        auto* slideIn = s->findChild<QWidget*>(QStringLiteral("cscaffold-drawer"));
        auto* toggle = s->findChild<QWidget*>(QStringLiteral("drawerTheme"));
        QVERIFY(slideIn && toggle);
        bool reachedToggle = false;
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // Forty steps each way go past the last stop and round again as long as the drawer has
            // fewer stops than that, so the wrap at both ends is covered.
            for (int i = 0; i < 40; ++i) {
                QWidget* f = QApplication::focusWidget();
                QVERIFY(f);
                QTest::keyClick(f, key);
                // Read again after the key, since the first value is only the widget that received
                // it.
                f = QApplication::focusWidget();
                // No focus at all fails like focus on the page, which is why the message allows
                // for a null f.
                QVERIFY2(f && slideIn->isAncestorOf(f),
                         qPrintable(QStringLiteral("step %1 left the drawer for %2").arg(i).arg(f ? f->objectName() : QString())));
                reachedToggle = reachedToggle || f == toggle;
            }
        }
        // Staying inside is not enough: a theme row skipped by Tab would pass the loop, so it must
        // have been reached at least once.
        QVERIFY(reachedToggle);

        toggle->setFocus(Qt::TabFocusReason);
        // The cells run System, Light, Dark in reading direction, so "forward" is Left when
        // mirrored. From System the first press gives Light, the second Dark, and the third stays
        // at Dark: the arrows stop at the end and do not wrap. Home then returns to System.
        QTest::keyClick(toggle, rtl ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(theme.themeMode(), ThemeMode::Light);
        QTest::keyClick(toggle, rtl ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(theme.themeMode(), ThemeMode::Dark);
        QTest::keyClick(toggle, rtl ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(theme.themeMode(), ThemeMode::Dark);
        QTest::keyClick(toggle, Qt::Key_Home);
        QCOMPARE(theme.themeMode(), ThemeMode::System);
        // The description read out by a screen reader must follow the mode, not just the picture.
        QCOMPARE(toggle->accessibleDescription(), SettingsV::themeModeLabel(ThemeMode::System));

        // Escape closes the drawer and the keys go back to the page.
        QTest::keyClick(toggle, Qt::Key_Escape);
        QVERIFY(!s->isDrawerOpen());
    }

    // The theme row shows where the keys are: its picture with the focus from Tab differs
    // from the one without focus, and the ring goes with the focus.
    void themeRowShowsItsFocus() {
        Rig r;
        MemoryBox box;
        ThemeController theme(&box);
        DrawerDeps d = r.deps();
        d.theme = &theme;
        DrawerV drawer(std::move(d));
        drawer.resize(300, 600);
        drawer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&drawer));
        // A widget has the focus only while its window is active, so without this hasFocus() below
        // could be false for a reason unrelated to the theme row.
        QApplication::setActiveWindow(&drawer);
        auto* toggle = drawer.findChild<QWidget*>(QStringLiteral("drawerTheme"));
        QWidget* row = nullptr;
        // Any visible button that Tab can reach will do: it is only a place to keep the focus
        // while the row is drawn without it.
        for (auto* b : drawer.findChildren<QAbstractButton*>())
            if (!row && b->isVisible() && (b->focusPolicy() & Qt::TabFocus)) row = b;
        QVERIFY(toggle && row);
        row->setFocus(Qt::MouseFocusReason);
        // Taken while another widget has the focus, so it is the reference for both comparisons:
        // the picture must differ from it with the focus and match it pixel for pixel afterwards.
        const QImage plain = toggle->grab().toImage();
        toggle->setFocus(Qt::TabFocusReason);
        QVERIFY(toggle->hasFocus());
        QVERIFY(toggle->grab().toImage() != plain);
        row->setFocus(Qt::MouseFocusReason);
        QCOMPARE(toggle->grab().toImage(), plain);
    }

    void deleteAccount_data() {
        QTest::addColumn<bool>("special");
        QTest::addColumn<int>("backend");  // 1 deleted, 0 refused, -1 throws
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("signedOut");
        QTest::addColumn<QString>("notice");
        const QString ok = QStringLiteral("Your account has been successfully deleted");
        const QString failed = QStringLiteral("Failed to delete account. Please try again.");
        QTest::newRow("deleted") << false << 1 << true << 1 << true << ok;
        QTest::newRow("refused") << false << 0 << true << 1 << false << failed;
        QTest::newRow("request fails") << false << -1 << true << 1 << false << failed;
        // The backend is set to succeed, so zero calls can only mean that the drawer never asked
        // it. The user is told the deletion failed and stays signed in.
        QTest::newRow("demo or offline: nothing sent") << true << 1 << true << 0 << false << failed;
        // Declining is not a failure: no request, no notice, and the account stays.
        QTest::newRow("cancelled") << false << 1 << false << 0 << false << "";
    }
    void deleteAccount() {
        QFETCH(bool, special);
        QFETCH(int, backend);
        QFETCH(bool, confirmed);
        QFETCH(int, calls);
        QFETCH(bool, signedOut);
        QFETCH(QString, notice);
        Rig r;
        r.special = special;
        // Assigning a bool fills the optional, so the "cancelled" row is a declined question, not
        // a dismissed one.
        r.deleteAnswer = confirmed;
        // The closure stays in the Rig for the whole test. That matters for a coroutine lambda,
        // because its captures live in the closure and not in the coroutine's frame.
        r.backendDelete = [backend]() -> QCoro::Task<bool> {
            // Thrown inside a coroutine, so the error does not leave the call itself but is kept
            // in the task and thrown again where the task is awaited.
            if (backend < 0) throw AppError(QStringLiteral("HTTP 500"));
            co_return backend == 1;
        };
        const int before = r.moduleDocs();
        DrawerV drawer(r.deps());
        runSync(drawer.deleteAccount());
        // Holds for each row, so in demo or offline mode the question is still asked before the
        // request is refused.
        QCOMPARE(r.deleteConfirmations, 1);
        QCOMPARE(r.deleteCalls, calls);
        QCOMPARE(!r.acc.auth->currentUser(), signedOut);
        // The module stores are emptied only along with the sign-out; a refused, failed or
        // cancelled deletion leaves them as they were.
        QCOMPARE(r.moduleDocs(), signedOut ? 0 : before);
        // The whole list is compared, so a second notice fails the test as much as a wrong one.
        QCOMPARE(r.notices, notice.isEmpty() ? QStringList{} : QStringList{notice});
    }

    // Without a signed-in phone number (offline mode) "Delete Account" is not offered and
    // does nothing, and the header shows no user.
    void deleteAccountWithoutPhone() {
        Rig r;
        // Signed out before the drawer is built, so the drawer starts without a user and does not
        // have to notice the change.
        runSync(r.acc.auth->signOut());
        DrawerV drawer(r.deps());
        runSync(drawer.deleteAccount());
        QCOMPARE(r.deleteConfirmations, 0);
        QVERIFY(r.notices.isEmpty());
        // isHidden() and not isVisible(), because this drawer is never shown: a child of an
        // unshown window is not visible even when nobody hid it.
        QVERIFY(drawer.findChild<QLabel*>(QStringLiteral("drawerUser"))->isHidden());
        QVERIFY(drawer.findChild<QWidget*>(QStringLiteral("drawerDeleteAccount"))->isHidden());
        QVERIFY(!drawer.findChild<QWidget*>(QStringLiteral("drawerLogOut"))->isHidden());
    }

    // The user's number keeps its order inside a right-to-left line ("+49…", not "…49+").
    void phoneNumberStaysLeftToRight() {
        Rig r;
        DrawerV drawer(r.deps());
        QVERIFY(!drawer.findChild<QWidget*>(QStringLiteral("drawerDeleteAccount"))->isHidden());
        const QString text = drawer.findChild<QLabel*>(QStringLiteral("drawerUser"))->text();
        // U+2066 opens a left-to-right isolate and U+2069 closes it, so the plus sign and the
        // digits keep their order whatever the direction of the line. Only the end of the text is
        // checked; what stands before the number is free.
        QVERIFY2(text.endsWith(QChar(0x2066) + DemoModeService::kDemoPhone + QChar(0x2069)), qPrintable(text));
    }

    void locations() {
        Rig r;
        auto box = std::make_shared<MemoryBox>();
        auto dao =
            std::make_shared<HomeLocationsPrefsDao>(box, [] { return std::optional<QString>(QStringLiteral("u1")); });
        DrawerDeps d = r.deps();
        d.locations = dao;
        DrawerV drawer(d);
        // With nothing stored there are no locations and so no section; callers of
        // locationSection() must expect null.
        QVERIFY(!drawer.locationSection());

        // A stored scope naming a deleted location shows "all" as current.
        dao->set(prefsWith({QStringLiteral("Kitchen"), QStringLiteral("Garage")}, QStringLiteral("gone")));
        // These deps carry no change feed, so the drawer is told by hand to read the preferences
        // again.
        drawer.loadLocations();
        LocationDrawerSection* s = drawer.locationSection();
        QVERIFY(s);
        // The two fixed scopes frame the user's locations, which stand in their stored order in
        // between.
        QCOMPARE(s->scopes(), (QStringList{"all", "kitchen", "garage", "unassigned"}));
        QCOMPARE(s->currentScope(), QStringLiteral("all"));
        QVERIFY(s->row(QStringLiteral("all"))->isCurrent());
        QCOMPARE(s->row(QStringLiteral("kitchen"))->title(), QStringLiteral("Kitchen"));
        QCOMPARE(s->currentSortMode(), HomeLocationSortMode::manual);

        // A sort mode goes to the current scope and the drawer stays.
        s->chooseSort(QStringLiteral("name"));
        QCOMPARE(dao->get().sortModeForScope(QStringLiteral("all")), HomeLocationSortMode::name);

        // Choosing a scope stores it; the section follows.
        QApplication::processEvents();
        // Asked from the drawer again, since storing the sort mode may have replaced the section
        // and s could point to a deleted one.
        drawer.locationSection()->row(QStringLiteral("garage"))->click();
        QCOMPARE(dao->get().selectedLocationId, QStringLiteral("garage"));
        QApplication::processEvents();
        QCOMPARE(drawer.locationSection()->currentScope(), QStringLiteral("garage"));
    }

    // The sort menu opens under its button toward the reading end and stays whole inside
    // the window, with the drawer at either edge (also after a run-time direction change).
    void sortMenuInsideTheWindow_data() {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void sortMenuInsideTheWindow() {
        QFETCH(bool, rtl);
        Rig r;
        UiHost host({800, 600});
        auto box = std::make_shared<MemoryBox>();
        auto dao =
            std::make_shared<HomeLocationsPrefsDao>(box, [] { return std::optional<QString>(QStringLiteral("u1")); });
        dao->set(prefsWith({QStringLiteral("Kitchen")}, QStringLiteral("all")));
        DrawerDeps d = r.deps();
        d.locations = dao;
        d.openManualOrder = [](const QString&) {};
        auto* drawer = new DrawerV(d, host.window.get());
        drawer->setGeometry(0, 0, 300, 600);  // at the left edge: the far side in right to left
        drawer->show();
        // Changed only after the drawer is shown, so the menu has to take the direction at the
        // time it opens and not the one the drawer was built with.
        host.window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The window is 800 wide and the drawer 300, so x = 500 puts it against the right edge.
        if (rtl) drawer->move(500, 0);
        QApplication::processEvents();
        auto* sort = drawer->findChild<QAbstractButton*>(QStringLiteral("drawer-location-sort"));
        QVERIFY(sort);
        sort->click();
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = host.window->findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible());
        // The menu is a window of its own and reports its place in screen coordinates, so the host
        // and the button are mapped to those as well.
        const QRect window(host.window->mapToGlobal(QPoint(0, 0)), host.window->size());
        QVERIFY2(window.contains(menu->geometry()),
                 qPrintable(QStringLiteral("menu %1,%2 %3x%4")
                                .arg(menu->x())
                                .arg(menu->y())
                                .arg(menu->width())
                                .arg(menu->height())));
        // Under the button, its reading start at the button's.
        const QRect button(sort->mapToGlobal(QPoint(0, 0)), sort->size());
        // QRect::bottom() is the last row inside the rectangle: a button 40 high at y = 100 ends
        // at 139, so a menu at 139 or lower passes.
        QVERIFY(menu->y() >= button.bottom());
        // The reading start is the right edge in right-to-left and the left edge otherwise, with
        // one pixel of tolerance. The second condition accepts a menu that had no room there and
        // was pushed against the window's far edge.
        if (rtl) QVERIFY(std::abs(menu->geometry().right() - button.right()) <= 1 || menu->x() == window.left());
        else QVERIFY(std::abs(menu->x() - button.left()) <= 1 || menu->geometry().right() == window.right());
        menu->close();
        host.window->setLayoutDirection(Qt::LeftToRight);
    }

    // The section follows writes of the user's preferences through the typed store events,
    // whoever wrote them, and is rebuilt only when they changed: a module's packets and
    // writes of other records leave it as drawn.
    void locationsFollowTypedChanges() {
        Rig r;
        // The box and the drawer keep its address, so it is declared before them and destroyed
        // after them.
        StoreChanges changes;
        // Passes writes on to the inner box and reports them to changes, so the drawer hears of
        // dao->set() without a call to loadLocations().
        auto box = std::make_shared<ObservedBox>(std::make_shared<MemoryBox>(QStringLiteral("default")), &changes);
        auto dao =
            std::make_shared<HomeLocationsPrefsDao>(box, [] { return std::optional<QString>(QStringLiteral("u1")); });
        DrawerDeps d = r.deps();
        d.locations = dao;
        d.changes = &changes;
        DrawerV drawer(d);
        QVERIFY(!drawer.locationSection());

        dao->set(prefsWith({QStringLiteral("Kitchen")}, QStringLiteral("kitchen")));
        QTRY_VERIFY(drawer.locationSection());
        // A QPointer turns null when its widget is deleted, so it can show both that the section
        // was kept and, at the end, that the old one is gone.
        QPointer<LocationDrawerSection> drawn = drawer.locationSection();
        QCOMPARE(drawn->currentScope(), QStringLiteral("kitchen"));

        for (int i = 0; i < 3; ++i) changes.post({db::statesStore(), QStringLiteral("M9"), QStringLiteral("M9")});
        box->put(QStringLiteral("other_key"), 1);
        // Lets a rebuild that was merely queued take place, since otherwise the comparison below
        // would pass too early.
        QCoreApplication::processEvents();
        // A rebuilt section would differ even if it got the same address, because the guarded
        // pointer would have turned null.
        QCOMPARE(drawer.locationSection(), drawn.data());

        dao->set(prefsWith({QStringLiteral("Kitchen"), QStringLiteral("Shed")}, QStringLiteral("shed")));
        // The section is checked for null on each try, as it may be missing for a moment while it
        // is being replaced.
        QTRY_VERIFY(drawer.locationSection() && drawer.locationSection()->currentScope() == u"shed");
        // Polled as well, because the old widget may be deleted only by a later turn of the event
        // loop.
        QTRY_VERIFY(!drawn);
    }
};

HALVO_TEST(TestDrawer)
#include "tst_drawer.moc"
