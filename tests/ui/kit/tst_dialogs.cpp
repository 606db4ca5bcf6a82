/*
 * Drives the app's dialogs, pickers and popup menu with simulated mouse and key events and checks
 * what their awaitable calls return. A typical test starts the task, looks up the open overlay on
 * the host window by object name, acts on its widgets and then hands the task to runSync for the
 * result. The input has to come before runSync, because a dialog left unanswered gives it nothing
 * to finish with. Results are optional: an empty one means the user closed without choosing, which
 * the tests keep apart from real answers such as false, zero or an empty name. The host window is
 * the one shared state, and it is made anew for each test row.
 */
#include "UiFixture.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WheelPicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace halvo;
using namespace std::chrono;
using halvo::test::runSync;
using halvo::test::UiHost;

namespace {

// Tolerates a null dlg, so a dialog that did not open shows up as a warning and a null result
// instead of a crash in the lookup. The warning is no failure in itself: some tests call this to
// prove that a widget is absent.
template <typename W = QWidget>
W* child(QWidget* dlg, const QString& name) {
    W* w = dlg ? dlg->findChild<W*>(name) : nullptr;
    if (!w) qWarning("missing widget %s", qPrintable(name));
    return w;
}

// QVERIFY2 returns from this helper alone. When the widget is missing the test is marked failed,
// but the calling test function still runs its next lines.
void click(QWidget* dlg, const QString& name) {
    auto* w = child<QWidget>(dlg, name);
    QVERIFY2(w, qPrintable(name));
    QTest::mouseClick(w, Qt::LeftButton);
}

// Sends the key where a user's key press would land: to the focused widget if it lies inside the
// dialog, otherwise to the dialog itself. Without the ancestor check a key could go to a widget of
// the window behind.
void key(QWidget* dlg, Qt::Key k) {
    QWidget* target = dlg->window()->focusWidget();
    if (!target || !dlg->isAncestorOf(target)) target = dlg;
    QTest::keyClick(target, k);
}

// Ways to leave a dialog other than confirming. Data rows store the value as int and cast it back.
enum class Close { Escape, Outside, CloseButton, Cancel };

// Works on the dialogs that have the matching part: CloseButton and Cancel need a child of that
// name, while Escape and Outside need none. What the caller gets back differs by dialog: Cancel is
// false for a confirmation but no value for a name or a duration.
void closeWithoutChoice(QWidget* dlg, Close how) {
    switch (how) {
    case Close::Escape: key(dlg, Qt::Key_Escape); break;
    // The point (3, 3) is in the overlay's top left corner, clear of the centred card and of the
    // sheet, so the click hits the overlay itself.
    case Close::Outside: QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(3, 3)); break;
    case Close::CloseButton: click(dlg, QStringLiteral("closeButton")); break;
    case Close::Cancel: click(dlg, QStringLiteral("cancelButton")); break;
    }
}

}  // namespace

// Qt Test runs init and cleanup around each test function, and around each row of the data-driven
// ones, so no row sees an overlay or focus left by the row before.
class TestDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<UiHost> host;

private Q_SLOTS:
    // Must come before any dialog call: the dialogs open over this window, and overlays are looked
    // up through it.
    void init() { host = std::make_unique<UiHost>(); }
    // Runs after a failed test too, so a dialog left open goes away with its window. Tests that
    // already dropped the host are fine, as resetting an empty pointer does nothing.
    void cleanup() { host.reset(); }

    // With the host gone there is nothing to open over. The calls must then finish by themselves,
    // without input; one that waited for an answer would hang here. dInfo has no result, so
    // returning from runSync is its whole check.
    void noWindowGivesNone() {
        host.reset();
        QVERIFY(!runSync(dConfirmation(QStringLiteral("x"))).has_value());
        QVERIFY(!runSync(dEditName2(QStringLiteral("x"))).has_value());
        QVERIFY(!runSync(dEditDuration(seconds(5))).has_value());
        runSync(dInfo(QStringLiteral("returns at once")));
    }

    // Cancel and dismissal are different answers: the cancel button gives false, while Escape and
    // a click outside give no value. The names "confirmButton" and "cancelButton" double as object
    // names to click.
    void confirmation_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");  // -1 none, 0 false, 1 true
        QTest::newRow("confirm") << "confirmButton" << 1;
        QTest::newRow("cancel") << "cancelButton" << 0;
        QTest::newRow("enter") << "enter" << 1;
        QTest::newRow("escape") << "escape" << -1;
        QTest::newRow("outside") << "outside" << -1;
    }
    void confirmation() {
        QFETCH(QString, action);
        QFETCH(int, expected);
        // The task is held while the dialog is driven and moved into runSync afterwards, which
        // takes the answer the clicks produced.
        auto task = dConfirmation(QStringLiteral("Delete the schedule?"));
        QWidget* dlg = host->overlay(QStringLiteral("dConfirmation"));
        QVERIFY(dlg);
        // Message alone: no title, default answers.
        QVERIFY(!child<QLabel>(dlg, QStringLiteral("dialogTitle")));
        QCOMPARE(child<QPushButton>(dlg, QStringLiteral("confirmButton"))->text(), QStringLiteral("Yes"));
        QCOMPARE(child<QPushButton>(dlg, QStringLiteral("cancelButton"))->text(), QStringLiteral("No"));
        if (action == QLatin1String("enter")) {
            // Focus is put on the dialog itself so that no button handles Return. This tests the
            // dialog's own default, which is to confirm.
            dlg->setFocus();
            QTest::keyClick(dlg, Qt::Key_Return);
        } else if (action == QLatin1String("escape")) {
            closeWithoutChoice(dlg, Close::Escape);
        } else if (action == QLatin1String("outside")) {
            closeWithoutChoice(dlg, Close::Outside);
        } else {
            click(dlg, action);
        }
        const auto r = runSync(std::move(task));
        // The empty case is checked by has_value, since false is a valid answer here: expected 0
        // compares with optional(false), expected 1 with optional(true).
        if (expected < 0) QVERIFY(!r.has_value());
        else QCOMPARE(r, std::optional<bool>(expected == 1));
    }

    // Title, labels and look come from the options and replace the defaults. The confirm label
    // holds an "&" to check that the button's text comes back with it unchanged, and the
    // destructive flag is read from the button's "kind" property.
    void confirmationOwnLabelsAndDestructiveLook() {
        ConfirmationOptions o;
        o.title = QStringLiteral("Delete");
        o.destructive = true;
        o.confirmLabel = QStringLiteral("Delete & go");
        o.cancelLabel = QStringLiteral("Keep");
        auto task = dConfirmation(QStringLiteral("Really?"), o);
        QWidget* dlg = host->overlay(QStringLiteral("dConfirmation"));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete"));
        auto* confirm = child<QPushButton>(dlg, QStringLiteral("confirmButton"));
        QCOMPARE(confirm->text(), QStringLiteral("Delete & go"));
        QCOMPARE(confirm->property("kind").toString(), QStringLiteral("danger"));
        // Enter on the focused cancel button presses cancel, not confirm.
        auto* cancel = child<QPushButton>(dlg, QStringLiteral("cancelButton"));
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Return);
        QCOMPARE(runSync(std::move(task)), std::optional<bool>(false));
    }

    // The two buttons are the card's whole tab cycle: from cancel to confirm, then round to cancel
    // again instead of out to the window behind. The window's own focusWidget is read, which does
    // not depend on the window being the active one on the desktop.
    void tabStaysInsideTheCard() {
        auto task = dConfirmation(QStringLiteral("Tab?"));
        QWidget* dlg = host->overlay(QStringLiteral("dConfirmation"));
        auto* cancel = child<QPushButton>(dlg, QStringLiteral("cancelButton"));
        auto* confirm = child<QPushButton>(dlg, QStringLiteral("confirmButton"));
        cancel->setFocus();
        QTest::keyClick(cancel, Qt::Key_Tab);
        QCOMPARE(host->window->focusWidget(), confirm);
        QTest::keyClick(confirm, Qt::Key_Tab);
        QCOMPARE(host->window->focusWidget(), cancel);
        closeWithoutChoice(dlg, Close::Escape);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // The keyboard goes back to the button that opened a dialog however the dialog closes,
    // and nowhere when that button went away meanwhile.
    void focusReturnsToTheOpener_data() {
        // "escape", "outside" and "deleted" are handled by name below; any other value is taken as
        // the object name of a button to click.
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("tap outside") << "outside";
        QTest::newRow("answer") << "confirmButton";
        QTest::newRow("opener deleted") << "deleted";
    }
    void focusReturnsToTheOpener() {
        QFETCH(QString, how);
        // A QPointer, because one row deletes the button while the dialog is open; it then turns
        // null and tells the final check which case applies. Otherwise the window owns the button.
        QPointer<QPushButton> opener = new QPushButton(QStringLiteral("Open"), host->window.get());
        opener->show();
        opener->setFocus();
        QCOMPARE(host->window->focusWidget(), opener.data());
        auto task = dConfirmation(QStringLiteral("Focus?"));
        QPointer<QWidget> dlg = host->overlay(QStringLiteral("dConfirmation"));
        // Opening must first move the focus into the dialog. If it stayed on the opener, the check
        // at the end would pass without anything being given back.
        QVERIFY(dlg && dlg->isAncestorOf(host->window->focusWidget()));
        if (how == QLatin1String("escape")) closeWithoutChoice(dlg, Close::Escape);
        else if (how == QLatin1String("outside")) closeWithoutChoice(dlg, Close::Outside);
        else if (how == QLatin1String("deleted")) {
            // Deleted before the dialog closes, so closing has to cope with a remembered opener
            // that no longer exists.
            delete opener;
            closeWithoutChoice(dlg, Close::Escape);
        } else click(dlg, how);
        runSync(std::move(task));
        // With the opener gone there is no focus target to compare, so it is enough that the
        // dialog closed: it is either already deleted, which the QPointer shows as null, or
        // hidden.
        if (opener) QCOMPARE(host->window->focusWidget(), opener.data());
        else QVERIFY(!dlg || !dlg->isVisible());
    }

    // An info dialog has a single button, so there is no answer to return. The missing cancel
    // button is looked up with findChild directly, which avoids the warning that child would
    // print. After the task ends the overlay must be gone as well.
    void info() {
        InfoOptions o;
        o.title = QStringLiteral("Time set");
        auto task = dInfo(QStringLiteral("The module clock was set."), o);
        QWidget* dlg = host->overlay(QStringLiteral("dInfo"));
        QVERIFY(dlg);
        QCOMPARE(child<QPushButton>(dlg, QStringLiteral("confirmButton"))->text(), QStringLiteral("Confirm"));
        QVERIFY(!dlg->findChild<QPushButton*>(QStringLiteral("cancelButton")));
        click(dlg, QStringLiteral("confirmButton"));
        runSync(std::move(task));
        QVERIFY(!host->overlay(QStringLiteral("dInfo")));
    }

    // The message is 200 times "word ", 1000 characters, far too long for one line. The card must
    // keep its width of 400 and grow in height instead, yet leave at least 24 pixels above it.
    void longMessageWrapsInsideTheCard() {
        auto task = dConfirmation(QString(QStringLiteral("word ")).repeated(200));
        QWidget* dlg = host->overlay(QStringLiteral("dConfirmation"));
        QWidget* card = child(dlg, QStringLiteral("dialogCard"));
        QCOMPARE(card->width(), 400);
        QVERIFY(card->geometry().top() >= 24);
        closeWithoutChoice(dlg, Close::Escape);
        runSync(std::move(task));
    }

    // The initial text starts selected, so the first key typed replaces "Old name" instead of
    // adding to it. The spaces around "Hall" must come back too: trimming is left to the caller.
    void editNameSelectsInitialTextAndReturnsItAsTyped() {
        EditNameOptions o;
        o.initialName = QStringLiteral("Old name");
        auto task = dEditName2(QStringLiteral("Schedule name"), o);
        QWidget* dlg = host->overlay(QStringLiteral("dEditName2"));
        auto* field = child<QLineEdit>(dlg, QStringLiteral("nameField"));
        QCOMPARE(field->selectedText(), QStringLiteral("Old name"));
        QTest::keyClicks(field, QStringLiteral("  Hall "));
        QCOMPARE(field->text(), QStringLiteral("  Hall "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(runSync(std::move(task)), std::optional<QString>(QStringLiteral("  Hall ")));
    }

    // Blank means nothing but spaces, not just empty. Three spaces are enough to show the clear
    // button, since there is something to clear, but confirm stays disabled and Return is ignored.
    // Clearing empties the field and disables confirm again without closing the dialog.
    void editNameRefusesBlankText() {
        auto task = dEditName2(QStringLiteral("Value"));
        QWidget* dlg = host->overlay(QStringLiteral("dEditName2"));
        auto* field = child<QLineEdit>(dlg, QStringLiteral("nameField"));
        auto* confirm = child<QPushButton>(dlg, QStringLiteral("confirmButton"));
        auto* clear = child<QWidget>(dlg, QStringLiteral("clearButton"));
        QVERIFY(!confirm->isEnabled());
        QVERIFY(!clear->isVisible());
        QTest::keyClicks(field, QStringLiteral("   "));
        QVERIFY(clear->isVisible());
        QVERIFY(!confirm->isEnabled());
        QTest::keyClick(field, Qt::Key_Return);  // does nothing
        QVERIFY(host->overlay(QStringLiteral("dEditName2")));
        QTest::keyClicks(field, QStringLiteral("abc"));
        QVERIFY(confirm->isEnabled());
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(field->text(), QString());
        QVERIFY(!confirm->isEnabled());
        QVERIFY(host->overlay(QStringLiteral("dEditName2")));
        closeWithoutChoice(dlg, Close::Cancel);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // The numeric look belongs to the two unsigned number keyboards; signed decimals and phone
    // numbers keep the plain look.
    void editNameNumericLook_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("number") << int(KeyboardType::number) << true;
        QTest::newRow("unsigned decimal") << int(KeyboardType::numberDecimal) << true;
        QTest::newRow("signed decimal") << int(KeyboardType::numberSignedDecimal) << false;
        QTest::newRow("phone") << int(KeyboardType::phone) << false;
    }
    // The keyboard type changes the look and not what the field takes, so "1x" is typed and
    // confirmed in each row, the numeric ones included.
    void editNameNumericLook() {
        QFETCH(int, type);
        QFETCH(bool, numeric);
        EditNameOptions o;
        o.keyboardType = KeyboardType(type);
        auto task = dEditName2(QStringLiteral("Threshold"), o);
        QWidget* dlg = host->overlay(QStringLiteral("dEditName2"));
        auto* field = child<QLineEdit>(dlg, QStringLiteral("nameField"));
        QCOMPARE(field->property("numericLook").toBool(), numeric);
        // Letters are accepted whatever the keyboard; the caller decides.
        QTest::keyClicks(field, QStringLiteral("1x"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(runSync(std::move(task)), std::optional<QString>(QStringLiteral("1x")));
    }

    // For a name, cancel counts as a dismissal like the other three ways, unlike in a
    // confirmation, where it answers false.
    void editNameClosesWithoutValue_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("escape") << int(Close::Escape);
        QTest::newRow("outside") << int(Close::Outside);
        QTest::newRow("close button") << int(Close::CloseButton);
        QTest::newRow("cancel") << int(Close::Cancel);
    }
    // The field starts with a valid name, so a dialog that returned its current text on closing
    // would be caught.
    void editNameClosesWithoutValue() {
        QFETCH(int, how);
        EditNameOptions o;
        o.initialName = QStringLiteral("kept?");
        auto task = dEditName2(QStringLiteral("Name"), o);
        closeWithoutChoice(host->overlay(QStringLiteral("dEditName2")), Close(how));
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // The search field needs both at least six options and the searchable flag: 5 options show
    // none, 6 do, and 6 with the flag off show none.
    void pickerSearchFieldOnlyForLongLists_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("searchable");
        QTest::addColumn<bool>("shown");
        QTest::newRow("five") << 5 << true << false;
        QTest::newRow("six") << 6 << true << true;
        QTest::newRow("six, not searchable") << 6 << false << false;
    }
    void pickerSearchFieldOnlyForLongLists() {
        QFETCH(int, count);
        QFETCH(bool, searchable);
        QFETCH(bool, shown);
        QList<PickerOption<int>> opts;
        for (int i = 0; i < count; ++i) opts.append({i, QStringLiteral("Output %1").arg(i + 1)});
        auto task = dPicker(opts, QStringLiteral("Add output"), searchable);
        QWidget* dlg = host->overlay(QStringLiteral("dPicker"));
        QCOMPARE(dlg->findChild<QLineEdit*>(QStringLiteral("searchField")) != nullptr, shown);
        closeWithoutChoice(dlg, Close::CloseButton);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // The expected lists hold option indices. "  LAMP " is trimmed and matched without regard to
    // case, so it finds "Desk lamp" (1) and "lamp" (3). "garden" occurs in the second line of
    // option 4 alone, so that line is searched too.
    void pickerSearch_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("empty keeps order") << "" << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("capitals and spaces") << "  LAMP " << QList<int>{1, 3};
        QTest::newRow("second line only") << "garden" << QList<int>{4};
        QTest::newRow("nothing") << "zzz" << QList<int>{};
    }
    void pickerSearch() {
        QFETCH(QString, query);
        QFETCH(QList<int>, shown);
        QList<PickerOption<QString>> opts{
            {QStringLiteral("a"), QStringLiteral("Fan")},
            {QStringLiteral("b"), QStringLiteral("Desk lamp")},
            {QStringLiteral("c"), QStringLiteral("Heater")},
            {QStringLiteral("d"), QStringLiteral("lamp")},
            {QStringLiteral("e"), QStringLiteral("Pump"), QStringLiteral("Garden output")},
            {QStringLiteral("f"), QStringLiteral("Gate")},
        };
        auto task = dPicker(opts, QStringLiteral("Pick"), true);
        QWidget* dlg = host->overlay(QStringLiteral("dPicker"));
        auto* search = child<QLineEdit>(dlg, QStringLiteral("searchField"));
        QTest::keyClicks(search, query);
        QList<int> got;
        // Filtering hides rows and does not remove or renumber them, so pickerRow_4 is option 4
        // under any query. isHidden reads the row's own flag, so a row that is merely scrolled out
        // of sight still counts as shown.
        for (int i = 0; i < opts.size(); ++i)
            if (!child<QWidget>(dlg, QStringLiteral("pickerRow_%1").arg(i))->isHidden()) got.append(i);
        QCOMPARE(got, shown);
        auto* empty = child<QLabel>(dlg, QStringLiteral("emptyLabel"));
        // The empty label is the counterpart of the rows: it shows exactly when no option matches.
        QCOMPARE(!empty->isHidden(), shown.isEmpty());
        QCOMPARE(empty->text(), QStringLiteral("Nothing here."));
        // Clearing the query brings every option back in order.
        search->clear();
        for (int i = 0; i < opts.size(); ++i)
            QVERIFY(!child<QWidget>(dlg, QStringLiteral("pickerRow_%1").arg(i))->isHidden());
        closeWithoutChoice(dlg, Close::Escape);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // Both options read "Same", so the label cannot tell them apart. Tapping row 1 must return
    // that row's value, -1, and not the 1 of the first option with an equal label.
    void pickerReturnsTheTappedDuplicate() {
        QList<PickerOption<int>> opts{{1, QStringLiteral("Same")}, {-1, QStringLiteral("Same")}};
        auto task = dPicker(opts, QStringLiteral("Compare"));
        QWidget* dlg = host->overlay(QStringLiteral("dPicker"));
        QTest::mouseClick(child<QWidget>(dlg, QStringLiteral("pickerRow_1")), Qt::LeftButton);
        QCOMPARE(runSync(std::move(task)), std::optional<int>(-1));
    }

    // With no options there is no row to tap. The empty label shows from the start, before any
    // query, and closing gives no value.
    void pickerEmptyListCanOnlyBeClosed() {
        auto task = dPicker(QList<PickerOption<int>>{}, QStringLiteral("Nothing"), true);
        QWidget* dlg = host->overlay(QStringLiteral("dPicker"));
        QVERIFY(!child<QLabel>(dlg, QStringLiteral("emptyLabel"))->isHidden());
        closeWithoutChoice(dlg, Close::Outside);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // The start is 1 h 2 min 5.25 s; the readout and the wheels show whole seconds, 01:02:05. Down
    // raises a wheel by one, so 28 presses take the minutes from 2 to 30. The result is rebuilt
    // from the wheels as 3600 + 1800 + 5 = 5405 s, without the quarter second.
    void durationReadoutAndWheels() {
        auto task = dEditDuration(hours(1) + minutes(2) + seconds(5) + microseconds(250000));
        QWidget* dlg = host->overlay(QStringLiteral("dEditDuration"));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("durationReadout"))->text(), QStringLiteral("01:02:05"));
        auto* h = child<WheelPicker>(dlg, QStringLiteral("hoursWheel"));
        auto* m = child<WheelPicker>(dlg, QStringLiteral("minutesWheel"));
        auto* s = child<WheelPicker>(dlg, QStringLiteral("secondsWheel"));
        QCOMPARE(h->value(), 1);
        QCOMPARE(m->value(), 2);
        QCOMPARE(s->value(), 5);
        // Turning the minutes keeps the other parts (and drops the fraction).
        m->setFocus();
        for (int i = 0; i < 28; ++i) QTest::keyClick(m, Qt::Key_Down);
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("durationReadout"))->text(), QStringLiteral("01:30:05"));
        click(dlg, QStringLiteral("confirmButton"));
        QCOMPARE(runSync(std::move(task)), std::optional<microseconds>(seconds(3600 + 30 * 60 + 5)));
    }

    // The wheels end at 23, 59 and 59, although a starting value may lie beyond that, such as 100
    // hours. Turning stops at the ends and does not wrap: +100 lands on the maximum and -100 on 0.
    // Once turned, the result comes from the wheels, here 86399 s, one second short of a day.
    void durationLimits() {
        auto task = dEditDuration(hours(100));
        QWidget* dlg = host->overlay(QStringLiteral("dEditDuration"));
        // Long starting values are shown in full and kept while untouched.
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("durationReadout"))->text(), QStringLiteral("100:00:00"));
        auto* h = child<WheelPicker>(dlg, QStringLiteral("hoursWheel"));
        auto* m = child<WheelPicker>(dlg, QStringLiteral("minutesWheel"));
        auto* s = child<WheelPicker>(dlg, QStringLiteral("secondsWheel"));
        QCOMPARE(h->maximum(), 23);
        QCOMPARE(m->maximum(), 59);
        QCOMPARE(s->maximum(), 59);
        h->turn(100);
        m->turn(100);
        s->turn(100);
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("durationReadout"))->text(), QStringLiteral("23:59:59"));
        s->turn(-100);
        QCOMPARE(s->value(), 0);
        s->turn(59);
        click(dlg, QStringLiteral("confirmButton"));
        QCOMPARE(runSync(std::move(task)), std::optional<microseconds>(seconds(23 * 3600 + 59 * 60 + 59)));
    }

    // The counterpart of the turned wheels: confirmed untouched, the starting value comes back
    // exactly, down to the extra microsecond that no wheel can show. Rebuilding it from the wheels
    // would give 90 s.
    void durationUntouchedKeepsFraction() {
        const microseconds start = seconds(90) + microseconds(1);
        auto task = dEditDuration(start, QStringLiteral("Delay"));
        QWidget* dlg = host->overlay(QStringLiteral("dEditDuration"));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delay"));
        key(dlg, Qt::Key_Return);
        QCOMPARE(runSync(std::move(task)), std::optional<microseconds>(start));
    }

    // The zero button is an answer, a duration of 0, and closes the dialog by itself. The other
    // rows give no value, so a caller can tell "set to zero" from "leave as it was".
    void durationZeroAndDismiss_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("zero");
        QTest::newRow("zero") << "zeroButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
        QTest::newRow("close") << "closeButton" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("above the sheet") << "outside" << false;
    }
    // Called without a title, the dialog shows its default, "Duration". The start of 42 s differs
    // from zero, so the zero row cannot pass by returning the starting value.
    void durationZeroAndDismiss() {
        QFETCH(QString, action);
        QFETCH(bool, zero);
        auto task = dEditDuration(seconds(42));
        QWidget* dlg = host->overlay(QStringLiteral("dEditDuration"));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("dialogTitle"))->text(), QStringLiteral("Duration"));
        if (action == QLatin1String("escape")) closeWithoutChoice(dlg, Close::Escape);
        else if (action == QLatin1String("outside")) closeWithoutChoice(dlg, Close::Outside);
        else click(dlg, action);
        const auto r = runSync(std::move(task));
        if (zero) QCOMPARE(r, std::optional<microseconds>(microseconds(0)));
        else QVERIFY(!r.has_value());
    }

    // Without a starting percentage the dialog shows 100%. The slider counts in steps of 5%, so
    // position 13 reads 65% and position 0 reads 0%, which still counts as enabled.
    void seasonalSliderStepsAndStatus() {
        auto task = dEditSeasonalAdjust(host->window.get(), true, std::nullopt);
        QWidget* dlg = host->overlay(QStringLiteral("dEditSeasonalAdjust"));
        QVERIFY(dlg);
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("statusText"))->text(), QStringLiteral("Enabled 100%"));
        auto* slider = child<QSlider>(dlg, QStringLiteral("percentSlider"));
        slider->setValue(0);
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("statusText"))->text(), QStringLiteral("Enabled 0%"));
        slider->setValue(13);
        QCOMPARE(child<ValueText>(dlg, QStringLiteral("percentPill"))->text(), QStringLiteral("65%"));
        click(dlg, QStringLiteral("confirmButton"));
        QCOMPARE(runSync(std::move(task)), std::optional<SeasonalAdjust>(SeasonalAdjust{true, 65}));
    }

    // 37 is not a multiple of 5, so no slider position stands for it. It must be shown and
    // returned as given as long as the slider is not moved. Switching off hides the slider and
    // explains the effect, but the percentage stays in the result, ready for when it is switched
    // on again.
    void seasonalOffKeepsPercentAndOddStart() {
        auto task = dEditSeasonalAdjust(host->window.get(), true, 37);
        QWidget* dlg = host->overlay(QStringLiteral("dEditSeasonalAdjust"));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("statusText"))->text(), QStringLiteral("Enabled 37%"));
        QTest::mouseClick(child<QWidget>(dlg, QStringLiteral("enabledSwitch")), Qt::LeftButton);
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("statusText"))->text(), QStringLiteral("Disabled"));
        QVERIFY(!child<QSlider>(dlg, QStringLiteral("percentSlider"))->isVisible());
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("noteText"))->text(),
                 QStringLiteral("Times will be applied without changes"));
        click(dlg, QStringLiteral("confirmButton"));
        QCOMPARE(runSync(std::move(task)), std::optional<SeasonalAdjust>(SeasonalAdjust{false, 37}));
    }

    // Escape must give no value instead of the starting pair of false and 50, which would look
    // like a confirmed choice.
    void seasonalDismissed() {
        auto task = dEditSeasonalAdjust(host->window.get(), false, 50);
        closeWithoutChoice(host->overlay(QStringLiteral("dEditSeasonalAdjust")), Close::Escape);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // The type decides which parts exist. A part that is left out must not appear in the dialog,
    // and its value is not the user's to change.
    void editIconKinds_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasName");
        QTest::addColumn<bool>("hasGrid");
        QTest::newRow("name and icon") << int(dEditCardType_t::name_and_icon) << true << true;
        QTest::newRow("icon only") << int(dEditCardType_t::icon_only) << false << true;
        QTest::newRow("name only") << int(dEditCardType_t::name_only) << true << false;
    }
    void editIconKinds() {
        QFETCH(int, type);
        QFETCH(bool, hasName);
        QFETCH(bool, hasGrid);
        // Two different icons from the offered list: the dialog starts on one and the test picks
        // the other, so a result equal to the start would show that the tap was lost.
        const CIcon* current = CIcon::douts().at(0);
        const CIcon* other = CIcon::douts().at(3);
        EditIconOptions o;
        o.currentName = QStringLiteral("Lamp");
        o.icons = CIcon::douts();
        o.type = dEditCardType_t(type);
        auto task = dEditIcon(current, o);
        QWidget* dlg = host->overlay(QStringLiteral("dEditIcon"));
        QCOMPARE(dlg->findChild<QLineEdit*>(QStringLiteral("nameField")) != nullptr, hasName);
        // Tiles are named after the icon's id, not its place in the list.
        auto* tile = dlg->findChild<QAbstractButton*>(QStringLiteral("iconTile_%1").arg(other->id));
        QCOMPARE(tile != nullptr, hasGrid);
        if (tile) QTest::mouseClick(tile, Qt::LeftButton);
        click(dlg, QStringLiteral("confirmButton"));
        const auto r = runSync(std::move(task));
        QVERIFY(r.has_value());
        // The name is set in the result just when the name field was there, which lets the caller
        // tell "not asked" from an empty name. The icon is returned in each case: the tapped one
        // with a grid, else the current one, compared by pointer.
        QCOMPARE(r->name.has_value(), hasName);
        if (hasName) QCOMPARE(*r->name, QStringLiteral("Lamp"));
        QCOMPARE(r->icon, hasGrid ? other : current);
    }

    // Names are cut to 16 UTF-16 units on confirming. Spaces and empty text pass unchanged, unlike
    // in dEditName2, which refuses blank text.
    void editIconNameCut_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("20 chars") << "abcdefghijklmnopqrst"
                                  << "abcdefghijklmnop";
        QTest::newRow("16 chars") << "abcdefghijklmnop"
                                  << "abcdefghijklmnop";
        QTest::newRow("spaces") << "   "
                                << "   ";
        QTest::newRow("empty") << ""
                               << "";
        // The emoji takes two units, the 16th and 17th after 15 letters. A plain cut at 16 would
        // keep half of the pair and leave broken text, so the whole character is dropped and 15
        // letters remain.
        QTest::newRow("pair split at 16") << QStringLiteral("abcdefghijklmno\U0001F600x") << "abcdefghijklmno";
    }
    void editIconNameCut() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        EditIconOptions o;
        o.type = dEditCardType_t::name_only;
        auto task = dEditIcon(&CIcon::fromInt(30), o);
        QWidget* dlg = host->overlay(QStringLiteral("dEditIcon"));
        auto* field = child<QLineEdit>(dlg, QStringLiteral("nameField"));
        // setText puts in the whole string at once, with the surrogate pair intact.
        field->setText(typed);
        click(dlg, QStringLiteral("confirmButton"));
        const auto r = runSync(std::move(task));
        QCOMPARE(r->name.value(), expected);
    }

    // Columns are counted from the layout itself: tiles in one column share their left edge, so
    // the number of different x positions is the number of columns.
    void editIconGridColumnsFollowWindowShape() {
        auto task = dEditIcon(&CIcon::fromInt(30));
        QWidget* dlg = host->overlay(QStringLiteral("dEditIcon"));
        // No tile is marked when the current icon is not offered; closing keeps nothing.
        const auto tiles = dlg->findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^iconTile_")));
        QVERIFY(!tiles.isEmpty());
        // Reads the list gathered before the resize, so the same buttons must live on when the
        // grid is laid out again.
        auto columnsOf = [&] {
            QSet<int> xs;
            for (auto* t : tiles) xs.insert(t->geometry().x());
            return xs.size();
        };
        QCOMPARE(columnsOf(), 7);  // 900 x 700
        // From wide to tall: the grid goes from 7 columns to 4. The new layout may take a few
        // turns of the event loop, so the check below is retried.
        host->window->resize(500, 800);
        QApplication::processEvents();
        QTRY_COMPARE(columnsOf(), 4);
        closeWithoutChoice(dlg, Close::Cancel);
        QVERIFY(!runSync(std::move(task)).has_value());
    }

    // Same three outcomes as dConfirmation: true, false for cancel and no value for a click
    // outside.
    void appDialogConfirm_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("confirm") << "confirmButton" << 1;
        QTest::newRow("cancel") << "cancelButton" << 0;
        QTest::newRow("outside") << "outside" << -1;
    }
    // This entry point is given its window by the caller, where dConfirmation is called without
    // one.
    void appDialogConfirm() {
        QFETCH(QString, action);
        QFETCH(int, expected);
        auto task = AppDialog::confirm(host->window.get(), QStringLiteral("Remove"), QStringLiteral("Remove it?"),
                                       QStringLiteral("Remove"));
        QWidget* dlg = host->overlay(QStringLiteral("appDialogConfirm"));
        if (action == QLatin1String("outside")) closeWithoutChoice(dlg, Close::Outside);
        else click(dlg, action);
        const auto r = runSync(std::move(task));
        if (expected < 0) QVERIFY(!r.has_value());
        else QCOMPARE(r, std::optional<bool>(expected == 1));
    }

    // Each action is a script of steps separated by commas; "click:N" clicks the entry at index N.
    // The first Down moves onto the first entry and the second onto "Delete & forget", so Return
    // gives 20. The disabled row needs its Escape, because clicking entry 2 leaves the menu open.
    void popupMenu_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("choose second") << "click:1" << std::optional<int>(20);
        QTest::newRow("disabled entry does nothing, then escape") << "click:2,escape" << std::optional<int>();
        QTest::newRow("escape") << "escape" << std::optional<int>();
        QTest::newRow("keyboard") << "down,down,return" << std::optional<int>(20);
    }
    void popupMenu() {
        QFETCH(QString, action);
        QFETCH(std::optional<int>, expected);
        const QList<MenuEntry<int>> entries{{10, QStringLiteral("Rename")},
                                            {20, QStringLiteral("Delete & forget")},
                                            {30, QStringLiteral("Share"), false}};
        // The probe lets the test go on while the menu is open and reports later whether the task
        // is done, failed or has a value.
        auto probe = test::startTask(PopupMenu::show_menu<int>(host->window->mapToGlobal(QPoint(40, 40)), entries));
        auto* menu = host->window->findChild<QMenu*>(QStringLiteral("popupMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // The label is shown as written: "&" is no mnemonic marker.
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Delete && forget"));
        for (const QString& step : action.split(u',')) {
            if (step.startsWith(u"click:")) {
                // "click:" is six characters long, so mid(6) leaves the index.
                QAction* a = menu->actions().at(step.mid(6).toInt());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            } else if (step == u"escape") {
                QTest::keyClick(menu, Qt::Key_Escape);
            } else if (step == u"down") {
                QTest::keyClick(menu, Qt::Key_Down);
            } else {
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
        QTRY_VERIFY(probe->done);
        QVERIFY(!probe->error);
        // The probe's value is itself an optional: the outer one says that the task returned, the
        // inner one whether an entry was chosen.
        QCOMPARE(*probe->value, expected);
        // The menu must not pile up under the window after use. It may be deleted in a later turn
        // of the event loop, hence the retry.
        QTRY_VERIFY(!host->window->findChild<QMenu*>(QStringLiteral("popupMenu")));
    }

    // Two separate reasons to show nothing: no entries although there is a window, then an entry
    // but no window. Both calls must finish with no value and without input.
    void popupMenuWithoutWindowOrEntries() {
        QVERIFY(!runSync(PopupMenu::show_menu<int>(QPoint(), {})).has_value());
        host.reset();
        QVERIFY(!runSync(PopupMenu::show_menu<int>(QPoint(), {{1, QStringLiteral("One")}})).has_value());
    }
};

HALVO_TEST(TestDialogs)
#include "tst_dialogs.moc"
