// The module page: it redraws for its own module only, and applies its policy when the
// module leaves the list or changes protocol generation.
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/page/ModulePage.h"

#include "ui/kit/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Runs two small module pages on a real navigator over a fake source and checks when they redraw.
// A change takes two steps: the source gets new data, then a refresh run to its end carries it
// into the module list, which drives the open page. One page counts its redraws and shows a name,
// which is enough to check the leave and generation policy; the other rebuilds a long scrolling
// body, so that focus, cursor and scroll position have something to survive. Refreshes are
// synchronous, so most checks follow a change directly, and the QTRY ones wait for work the event
// loop finishes.
class NamePage final : public ModulePage {
public:
    NamePage(const ScreenContext& ctx, const QString& mid, ModuleLeavePolicy policy)
        : ModulePage(ctx, mid, QStringLiteral("namePage"), policy) {
        m_name = named(new QLabel, QStringLiteral("name"));
        contentLayout()->addWidget(m_name);
        // The label must exist before this call, because moduleChanged writes to it. It also has
        // to run in this constructor: from the base constructor a virtual call would not reach the
        // overrides here.
        followModule();
    }
    QString shown() const { return m_name->text(); }
    bool missing = false;

protected:
    // A module without a name is shown by its mid, so the label still tells which module it is.
    void moduleChanged(const ModuleVM& vm) override { m_name->setText(vm.name.value_or(vm.mid)); }
    void moduleMissing() override { missing = true; }

private:
    QLabel* m_name;
};

// A page that rebuilds its whole scrolling body of name fields on every change.
class FieldsPage final : public ModulePage {
public:
    FieldsPage(const ScreenContext& ctx, const QString& mid) : ModulePage(ctx, mid, QStringLiteral("fieldsPage")) {
        m_scroll = addScrollBody(QStringLiteral("scroll"));
        followModule();
    }
    QScrollArea* scroll() const { return m_scroll; }
    // Looks the field up by its full object name on each call, since a redraw replaces the
    // widgets. The part before the dot comes from the page's name; the loop below passes just "f0"
    // to "f29".
    QLineEdit* field(int i) const { return findChild<QLineEdit*>(QStringLiteral("fieldsPage.f%1").arg(i)); }

protected:
    void moduleChanged(const ModuleVM& vm) override {
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        // Thirty fields stacked in a column are far taller than the 300 pixel window of the test,
        // which gives the scroll bar a range to work with.
        for (int i = 0; i < 30; ++i) {
            auto* f = named(new QLineEdit(vm.name.value_or(QString())), QStringLiteral("f%1").arg(i));
            col->addWidget(f);
        }
        replaceScrollBody(m_scroll, body);
    }

private:
    QScrollArea* m_scroll;
};

// The flag is shared and taken by value, so the coroutine keeps it alive while it is suspended.
// The dialog's answer is ignored: the flag turns true however the dialog ends, Escape included.
QCoro::Task<> askName(std::shared_ptr<bool> done) {
    co_await dEditName2(QStringLiteral("Name"));
    *done = true;
}

// Both modules are listed before a test opens a page, so a page for "a" or "b" finds its data
// right away.
struct ModulePageRig : NavHost {
    ModulePageRig() {
        source->put(fakeModule(QStringLiteral("a"), QStringLiteral("Hall")));
        source->put(fakeModule(QStringLiteral("b"), QStringLiteral("Barn")));
        runSync(modules->refresh());
    }
    // The pointer is good while the page is on the navigator. A test whose policy closes the page
    // has to hold it in a QPointer.
    NamePage* open(const QString& mid, ModuleLeavePolicy policy) {
        auto* page = new NamePage(ctx, mid, policy);
        navigator->push(page);
        return page;
    }
    // Puts a new version under the same mid and refreshes that one module. Passing generation 0 is
    // how the tests make a module change its protocol generation.
    void rename(const QString& mid, const QString& name, int generation = 1) {
        source->put(fakeModule(mid, name, generation));
        runSync(modules->refreshModules({mid}));
    }
};

}  // namespace

class ModulePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void redrawsForItsOwnModuleOnly() {
        ModulePageRig rig;
        NamePage* page = rig.open(QStringLiteral("a"), ModuleLeavePolicy::backToFirst);
        // Opening on a listed module costs exactly one redraw, which is the base for the counts
        // below.
        QCOMPARE(page->redraws(), 1);
        QCOMPARE(page->shown(), QStringLiteral("Hall"));
        // Five refreshes of the neighbour change the shared list but must leave this page's count
        // at 1. The rename of "a" then has to bring it to exactly 2.
        for (int i = 0; i < 5; ++i) rig.rename(QStringLiteral("b"), QStringLiteral("Barn %1").arg(i));
        QCOMPARE(page->redraws(), 1);
        rig.rename(QStringLiteral("a"), QStringLiteral("Hall 2"));
        QCOMPARE(page->redraws(), 2);
        QCOMPARE(page->shown(), QStringLiteral("Hall 2"));
    }

    // Crosses the two policies with the two events. Rows that do not stay leave "shown" empty,
    // because the test returns before it reads that column.
    void leaveAndGenerationPolicy_data() {
        QTest::addColumn<ModuleLeavePolicy>("policy");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("shown");
        QTest::newRow("left, back to first") << ModuleLeavePolicy::backToFirst << "leave" << false << "";
        QTest::newRow("left, keep last data") << ModuleLeavePolicy::keepLastData << "leave" << true << "Hall";
        QTest::newRow("generation, back to first") << ModuleLeavePolicy::backToFirst << "generation" << false << "";
        QTest::newRow("generation, keep last data")
            << ModuleLeavePolicy::keepLastData << "generation" << true << "Hall";
    }
    void leaveAndGenerationPolicy() {
        QFETCH(ModuleLeavePolicy, policy);
        QFETCH(QString, event);
        QFETCH(bool, stays);
        QFETCH(QString, shown);
        ModulePageRig rig;
        rig.navigator->push(new QWidget);  // a page below, closed by backToFirst too
        // backToFirst destroys the page during the test, so a plain pointer would dangle; the
        // QPointer turns null and can be tested.
        QPointer<NamePage> page = rig.open(QStringLiteral("a"), policy);
        if (event == u"leave") {
            // Leaving needs a refresh of the whole list, while the generation change goes through
            // the refresh of a single module.
            rig.source->remove(QStringLiteral("a"));
            runSync(rig.modules->refresh());
        } else {
            rig.rename(QStringLiteral("a"), QStringLiteral("Hall v0"), 0);
        }
        if (!stays) {
            // A depth of 1 means that just the first page is left: the plain widget pushed above
            // it is gone as well as the module page.
            QCOMPARE(rig.navigator->depth(), 1);
            // Leaving the stack and being destroyed need not happen in the same step, so the null
            // pointer is waited for.
            QTRY_VERIFY(!page);
            return;
        }
        QCOMPARE(rig.top(), page.data());
        QVERIFY(page->isShowingLastData());
        QCOMPARE(page->shown(), shown);
        // The kept data is what module() returns too, not just what the label still says, so code
        // that reads the module sees the same name as the user.
        QCOMPARE(page->module()->name, std::optional<QString>(shown));
        auto* notice = page->findChild<QLabel*>(QStringLiteral("namePage.moduleNotice"));
        QVERIFY(notice && !notice->isHidden() && !notice->text().isEmpty());
        if (event == u"leave") {
            // The module comes back: shown live again, the notice goes.
            rig.source->put(fakeModule(QStringLiteral("a"), QStringLiteral("Hall again")));
            runSync(rig.modules->refresh());
            QCOMPARE(page->shown(), QStringLiteral("Hall again"));
            QVERIFY(!page->isShowingLastData());
            QVERIFY(notice->isHidden());
        } else {
            // After a generation change the page stays on the older data.
            rig.rename(QStringLiteral("a"), QStringLiteral("Hall v0 2"), 0);
            // The list now holds generation 0 data under the same mid, and a further change to it
            // must not slip past the policy.
            QCOMPARE(page->shown(), QStringLiteral("Hall"));
        }
    }

    // A redraw keeps the user's place: the focused field (by name, with its cursor) and the
    // scroll position while the page is on top; covered, or under a dialog, it takes no focus.
    void redrawKeepsWhereTheUserIs() {
        ModulePageRig rig;
        rig.window->resize(400, 300);
        auto* page = new FieldsPage(rig.ctx, QStringLiteral("a"));
        rig.navigator->push(page);
        QScrollBar* bar = page->scroll()->verticalScrollBar();
        // The range of the bar is known once the body has been laid out, which takes some turns of
        // the event loop.
        QTRY_VERIFY(bar->maximum() > 200);
        page->field(20)->setFocus();
        page->field(20)->setCursorPosition(2);
        bar->setValue(200);
        // Kept for comparing addresses and not to be used after the rename, which replaces the
        // body and its fields.
        QLineEdit* before = page->field(20);
        rig.rename(QStringLiteral("a"), QStringLiteral("Hall 2"));
        // Shows that the body really was rebuilt; otherwise the focus and cursor checks would pass
        // on the untouched old field.
        QVERIFY(page->field(20) != before);
        QCOMPARE(QApplication::focusWidget(), page->field(20));
        QCOMPARE(page->field(20)->cursorPosition(), 2);
        // The new body needs its layout before it can scroll as far as 200, so the position may
        // return a little later than the focus.
        QTRY_COMPARE(bar->value(), 200);

        auto* cover = new QLineEdit;
        rig.navigator->push(cover);
        QCOMPARE(QApplication::focusWidget(), cover);
        // The page is rebuilt while covered, so the field that had the focus is replaced out of
        // sight. After the pop the focus must land on its successor of the same name.
        rig.rename(QStringLiteral("a"), QStringLiteral("Hall 3"));
        QCOMPARE(QApplication::focusWidget(), cover);
        QVERIFY(rig.stack->pop());
        QTRY_COMPARE(QApplication::focusWidget(), page->field(20));

        auto done = std::make_shared<bool>(false);
        QCoro::connect(askName(done), rig.window.get(), [] {});
        QWidget* dialog = nullptr;
        // The assignment inside the condition repeats the lookup until the dialog is up and keeps
        // the pointer that was found.
        QTRY_VERIFY((dialog = rig.overlay(QStringLiteral("dEditName2"))));
        QWidget* typing = QApplication::focusWidget();
        QVERIFY(dialog->isAncestorOf(typing));
        rig.rename(QStringLiteral("a"), QStringLiteral("Hall 4"));
        QCOMPARE(QApplication::focusWidget(), typing);
        QTest::keyClick(typing, Qt::Key_Escape);
        QTRY_VERIFY(*done);
        // Escape went to the dialog alone: the page is still on top, and its field, rebuilt under
        // the dialog, gets the focus.
        QCOMPARE(rig.top(), page);
        QCOMPARE(QApplication::focusWidget(), page->field(20));

        // Keys on the page's own bar, outside the body that goes, stay where they are.
        QAbstractButton* barButton = nullptr;
        // Takes the first visible button that Tab can reach and that lies outside the scroll area,
        // so replacing the body does not destroy it.
        for (auto* b : page->findChildren<QAbstractButton*>())
            if (!barButton && !page->scroll()->isAncestorOf(b) && b->isVisible() && (b->focusPolicy() & Qt::TabFocus))
                barButton = b;
        QVERIFY(barButton);
        barButton->setFocus(Qt::TabFocusReason);
        rig.rename(QStringLiteral("a"), QStringLiteral("Hall 5"));
        QCOMPARE(QApplication::focusWidget(), barButton);
    }

    // With no data ever shown there is nothing for keepLastData to keep: the page reports the
    // module as missing, draws nothing and has no module. It goes on following the mid, so a
    // module listed later is drawn as usual.
    void openedForAnUnlistedModule() {
        ModulePageRig rig;
        NamePage* page = rig.open(QStringLiteral("zz"), ModuleLeavePolicy::keepLastData);
        QVERIFY(page->missing);
        QCOMPARE(page->redraws(), 0);
        QVERIFY(!page->module());
        rig.source->put(fakeModule(QStringLiteral("zz"), QStringLiteral("Late")));
        runSync(rig.modules->refresh());
        QCOMPARE(page->shown(), QStringLiteral("Late"));
    }
};
HALVO_TEST(ModulePageTest)
#include "tst_module_page.moc"
