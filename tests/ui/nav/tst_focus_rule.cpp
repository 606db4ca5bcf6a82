// The keyboard follows what the user sees: a pushed page takes it, a covered page gets no
// key and cannot take the focus back (its redraws focus their controls by name), a dialog
// over a page keeps it while the page below redraws, Escape closes only the top-most thing,
// and popping gives the uncovered page the control it had.
#include "../kit/UiFixture.h"
#include "support/KeyTyping.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Focus.h"
#include "ui/page/PageBase.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

// A framed page with the given controls in its body: "b" a push button, "t" a tool button,
// "e" a line edit; "a" a push button among the app bar's actions.
class KeyPage final : public PageBase {
public:
    KeyPage(const QString& name, const QString& controls) : PageBase(name) {
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        for (int i = 0; i < controls.size(); ++i) {
            QWidget* w = nullptr;
            if (controls[i] == u'a') {
                auto* action = new QPushButton(QStringLiteral("Add"));
                action->setObjectName(name + QStringLiteral(".c%1").arg(i));
                frame()->appBar()->addAction(action);
                continue;
            }
            if (controls[i] == u'b' || controls[i] == u't') {
                QAbstractButton* b = controls[i] == u'b' ? static_cast<QAbstractButton*>(new QPushButton)
                                                         : new QToolButton;
                b->setText(QStringLiteral("Button %1").arg(i));
                connect(b, &QAbstractButton::clicked, this, [this, i] { clicks << i; });
                w = b;
            } else {
                w = new QLineEdit;
            }
            w->setObjectName(name + QStringLiteral(".c%1").arg(i));
            col->addWidget(w);
        }
        frame()->setBody(body);
    }
    QWidget* control(int i) const { return findChild<QWidget*>(objectName() + QStringLiteral(".c%1").arg(i)); }
    QList<int> clicks;
    // Outlives the page, which goes with deleteLater.
    std::shared_ptr<int> asked = std::make_shared<int>(0);
    bool askWithDialog = false;
    QCoro::Task<bool> mayLeave() override {
        ++*asked;
        if (!askWithDialog) co_return true;
        const std::optional<bool> discard = co_await dConfirmation(QStringLiteral("Discard?"));
        co_return discard.value_or(false);
    }
};

struct FocusRig : NavHost {
    FocusRig() {
        // Pages on top of a first page that holds a focused control, as the home does.
        stack->setFocus();
    }
    KeyPage* push(const QString& name, const QString& controls) {
        auto* page = new KeyPage(name, controls);
        navigator->push(page);
        return page;
    }
    int openDialogs(const QString& name) const {
        int n = 0;
        for (QWidget* w : window->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) n += w->isVisible();
        return n;
    }
};


QCoro::Task<> askName(std::shared_ptr<std::optional<QString>> out, std::shared_ptr<bool> done) {
    *out = co_await dEditName2(QStringLiteral("Name"));
    *done = true;
}

// A page whose second control has the keys, and the name dialog asked over it: name gets
// the answer, done turns true when the dialog has answered.
struct NameAskedOverPage {
    FocusRig rig;
    KeyPage* page = nullptr;
    std::shared_ptr<std::optional<QString>> name = std::make_shared<std::optional<QString>>();
    std::shared_ptr<bool> done = std::make_shared<bool>(false);

    NameAskedOverPage() {
        page = rig.push(QStringLiteral("page"), QStringLiteral("bb"));
        page->control(1)->setFocus();
    }
    // Asks (again) and waits for the dialog; false when it did not open.
    bool ask() {
        *done = false;
        QCoro::connect(askName(name, done), rig.window.get(), [] {});
        return QTest::qWaitFor([this] { return rig.overlay(QStringLiteral("dEditName2")) != nullptr; });
    }
};

}  // namespace

class FocusRuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first text input wins; else the first control of the body; else an action of the
    // app bar (a page with nothing to show but "Add"). Never the back arrow, which only a
    // page without any control of its own starts with: a stray Space would close the page.
    void pushedPageTakesFocus_data() {
        QTest::addColumn<QString>("controls");
        QTest::addColumn<int>("focused");  // -1: the app bar
        QTest::newRow("button then field") << "bbe" << 2;
        QTest::newRow("buttons only") << "bb" << 0;
        QTest::newRow("app bar action, button") << "ab" << 1;
        QTest::newRow("app bar action only") << "a" << 0;
        QTest::newRow("nothing") << "" << -1;
    }
    void pushedPageTakesFocus() {
        QFETCH(QString, controls);
        QFETCH(int, focused);
        FocusRig rig;
        rig.push(QStringLiteral("below"), QStringLiteral("b"))->control(0)->setFocus();
        KeyPage* page = rig.push(QStringLiteral("top"), controls);
        if (focused < 0) QVERIFY(holdsFocus(page->frame()->appBar()));
        else QCOMPARE(QApplication::focusWidget(), page->control(focused));
    }

    // Return and the keypad's Enter click the focused push or tool button of a page, once,
    // as Space does (Qt passes Enter from such a button on to its parents); with a modifier,
    // or on a text field, nothing is clicked.
    void enterClicksFocusedButton_data() {
        QTest::addColumn<QString>("controls");  // the second one has the keys
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QList<int>>("clicks");
        QTest::newRow("return") << "bb" << int(Qt::Key_Return) << 0 << QList<int>{1};
        QTest::newRow("keypad enter") << "bb" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QList<int>{1};
        QTest::newRow("tool button") << "bt" << int(Qt::Key_Return) << 0 << QList<int>{1};
        QTest::newRow("shift+return") << "bb" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QList<int>{};
        QTest::newRow("text field") << "be" << int(Qt::Key_Return) << 0 << QList<int>{};
    }
    void enterClicksFocusedButton() {
        QFETCH(QString, controls);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QList<int>, clicks);
        FocusRig rig;
        KeyPage* page = rig.push(QStringLiteral("page"), controls);
        page->control(1)->setFocus(Qt::TabFocusReason);
        QVERIFY(pressKey(Qt::Key(key), Qt::KeyboardModifiers(mods)));
        QCOMPARE(page->clicks, clicks);
        QCOMPARE(QApplication::focusWidget(), page->control(1));
    }

    // What a covered page's redraw does (focus one of its controls by name) moves nothing;
    // Space acts on the page shown; back, the covered page has its control again.
    void coveredPageGetsNoKeys() {
        FocusRig rig;
        KeyPage* below = rig.push(QStringLiteral("below"), QStringLiteral("bb"));
        below->control(1)->setFocus();
        KeyPage* top = rig.push(QStringLiteral("top"), QStringLiteral("be"));
        QVERIFY(!below->isEnabled());
        below->control(0)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), top->control(1));
        QCOMPARE(typeText(QStringLiteral("ab c"), [&] { below->control(0)->setFocus(); }), 0);
        QCOMPARE(qobject_cast<QLineEdit*>(top->control(1))->text(), QStringLiteral("ab c"));
        top->control(0)->setFocus();
        QVERIFY(pressKey(Qt::Key_Space));
        QCOMPARE(top->clicks, QList<int>{0});
        QVERIFY(below->clicks.isEmpty());
        QVERIFY(rig.stack->pop());
        QVERIFY(below->isEnabled());
        QCOMPARE(QApplication::focusWidget(), below->control(1));
    }

    // A dialog over a page keeps the keys while the page focuses its own controls; Escape
    // then closes the dialog only, and the focus goes back to the page.
    void dialogKeepsKeysWhilePageRedraws() {
        NameAskedOverPage t;
        KeyPage* page = t.page;
        QVERIFY(t.ask());
        const QString typed = QStringLiteral("Door open at night");
        QCOMPARE(typeText(typed, [&] { page->control(0)->setFocus(); }), 0);
        QVERIFY(pressKey(Qt::Key_Return));
        QTRY_VERIFY(*t.done);
        QCOMPARE(t.name->value_or(QStringLiteral("<none>")), typed);
        QCOMPARE(QApplication::focusWidget(), page->control(1));

        QVERIFY(t.ask());
        page->control(0)->setFocus();
        QVERIFY(pressKey(Qt::Key_Escape));
        QTRY_VERIFY(*t.done);
        QVERIFY(!t.name->has_value());
        QCOMPARE(t.rig.top(), page);
        QCOMPARE(*page->asked, 0);
    }

    // The control the dialog came from was rebuilt under it: the one of that name in the
    // new body gets the keys back; with none, the page's first control.
    void dialogReturnsToRebuiltControl() {
        NameAskedOverPage t;
        KeyPage* page = t.page;
        QVERIFY(t.ask());
        // The page redraws its body: same names, new widgets.
        auto* again = new QPushButton(QStringLiteral("again"));
        again->setObjectName(page->control(1)->objectName());
        QWidget* body = page->control(1)->parentWidget();
        delete page->control(1);
        body->layout()->addWidget(again);
        again->show();
        QVERIFY(pressKey(Qt::Key_Escape));
        QTRY_VERIFY(*t.done);
        QCOMPARE(QApplication::focusWidget(), again);
    }

    // Escape twice on a page that asks before it goes: one question, which the second
    // Escape closes; the page stays. Escape and then confirming: exactly that page goes.
    void escapeTwiceAsksOnce() {
        FocusRig rig;
        KeyPage* below = rig.push(QStringLiteral("below"), QStringLiteral("b"));
        KeyPage* editor = rig.push(QStringLiteral("editor"), QStringLiteral("e"));
        editor->askWithDialog = true;
        const std::shared_ptr<int> asked = editor->asked;
        QVERIFY(pressKey(Qt::Key_Escape));
        QTRY_COMPARE(rig.openDialogs(QStringLiteral("dConfirmation")), 1);
        QVERIFY(pressKey(Qt::Key_Escape));
        QTRY_COMPARE(rig.openDialogs(QStringLiteral("dConfirmation")), 0);
        QCoreApplication::processEvents();
        QCOMPARE(*asked, 1);
        QCOMPARE(rig.top(), editor);
        QCOMPARE(rig.navigator->depth(), 3);

        QVERIFY(pressKey(Qt::Key_Escape));
        QTRY_COMPARE(rig.openDialogs(QStringLiteral("dConfirmation")), 1);
        QVERIFY(pressKey(Qt::Key_Return));
        QTRY_COMPARE(rig.navigator->depth(), 2);
        QCOMPARE(rig.top(), below);
        QCOMPARE(*asked, 2);
        QCOMPARE(rig.openDialogs(QStringLiteral("dConfirmation")), 0);
        QVERIFY(holdsFocus(below));
    }

    // A scroll area is a Tab stop only when nothing else scrolls it by keys (no control
    // inside, more content than shows); then it shows the kit's ring and the arrows scroll
    // it. Otherwise Tab and Shift+Tab go past it, and a page does not start on it.
    void scrollAreaIsAStopOnlyWhenNothingElseScrollsIt_data() {
        QTest::addColumn<bool>("control");  // a button inside, under the text
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("stops");
        QTest::newRow("a control inside") << true << 40 << false;
        QTest::newRow("long text only") << false << 40 << true;
        QTest::newRow("text that fits") << false << 1 << false;
    }
    void scrollAreaIsAStopOnlyWhenNothingElseScrollsIt() {
        QFETCH(bool, control);
        QFETCH(int, lines);
        QFETCH(bool, stops);
        installKeyboardRules();
        QWidget window;
        window.resize(300, 400);
        auto* col = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        area->setObjectName(QStringLiteral("area"));
        area->setWidgetResizable(true);
        area->setFixedHeight(120);
        auto* body = new QWidget;
        auto* bodyCol = new QVBoxLayout(body);
        QStringList text;
        for (int i = 0; i < lines; ++i) text << QStringLiteral("Line %1").arg(i);
        bodyCol->addWidget(new QLabel(text.join(u'\n')));
        auto* inside = control ? new QPushButton(QStringLiteral("Inside")) : nullptr;
        if (inside) bodyCol->addWidget(inside);
        area->setWidget(body);
        auto* after = new QPushButton(QStringLiteral("After"));
        col->addWidget(area);
        col->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* first = stops ? area : control ? static_cast<QWidget*>(inside) : after;
        // An area that asks for Tab (the app's style gives a page's areas click focus only).
        area->setFocusPolicy(Qt::StrongFocus);
        QTRY_COMPARE(firstFocusTarget(&window), first);

        after->setFocus(Qt::TabFocusReason);
        QVERIFY(pressKey(Qt::Key_Tab));
        QTRY_COMPARE(QApplication::focusWidget(), first);
        if (stops) {
            QVERIFY(pressKey(Qt::Key_Down));
            QVERIFY(area->verticalScrollBar()->value() > 0);
            const int ringed = primaryPixels(area);
            area->clearFocus();
            QVERIFY2(ringed > primaryPixels(area) + area->height(), qPrintable(QString::number(ringed)));
        }
        // Shift+Tab from the next stop after the area's text goes past the area too.
        QWidget* from = control ? static_cast<QWidget*>(inside) : after;
        from->setFocus(Qt::TabFocusReason);
        QVERIFY(pressKey(Qt::Key_Backtab, Qt::ShiftModifier));
        QTRY_COMPARE(QApplication::focusWidget(), stops ? static_cast<QWidget*>(area) : after);
    }
};

HALVO_TEST(FocusRuleTest)
#include "tst_focus_rule.moc"
