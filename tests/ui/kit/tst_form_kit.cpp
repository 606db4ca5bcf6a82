/*
 * Drives the form widgets of the kit through real mouse and key events and checks what their
 * values, error lines, focus and signals do in response. Most tests build an FkPage, add fields to
 * its column and reach the inner line edits and error labels by object name, since those names are
 * built from the name given to the field. Tests with a matching _data function run once per row of
 * its table. The later tests join the fields up: a FormGroup, a Form bound to a record, and a
 * sheet awaited as a task. The last one renders all the fields together and saves pictures.
 * Default locale and shot mode are shared by the whole process, so tests that change them set them
 * again before they end.
 */
#include "UiFixture.h"
#include "support/ScreenshotKit.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/Form.h"
#include "ui/kit/form/WCardList.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WPickers.h"
#include "ui/kit/form/WSheetFrame.h"
#include "ui/kit/form/WTextField.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

// A record as an editor would hold it.
struct FkRecord {
    QString name;
    QString address;
    // Minutes after midnight, the unit WTimeOfDay uses: 90 is 01:30.
    int start = 0;
    bool enabled = false;
    // Memberwise equality, so two records are equal only when all four members match.
    bool operator==(const FkRecord&) const = default;
};

// A shown window holding the widgets of one test.
struct FkPage {
    // Members are initialized in this order: page needs host.window as its parent, and column
    // needs page. The window owns the page and the page owns the column, so nothing here is
    // deleted by hand.
    UiHost host{{480, 800}};
    QWidget* page = new QWidget(host.window.get());
    QVBoxLayout* column = new QVBoxLayout(page);
    FkPage() {
        // The page sits in no layout of the window, so it gets its size by hand, once.
        page->setGeometry(host.window->rect());
        page->show();
    }
    // Puts the widget into the column, which makes the page its parent and owner, and hands back
    // the same pointer with its own type. Pending events are processed first, so the widget is
    // shown and laid out before a test clicks it or reads its geometry.
    template <class W>
    W* add(W* w) {
        column->addWidget(w);
        w->show();
        QApplication::processEvents();
        return w;
    }
};

// Relies on the inner line edit being named after its field: "port" gives "portInput". The search
// goes through all descendants and gives null when there is no such name.
QLineEdit* fkInput(QWidget* root, const QString& field) {
    return root->findChild<QLineEdit*>(field + QStringLiteral("Input"));
}
// Types text as a keyboard of any script would (QTest's key clicks know ASCII only).
void fkType(QWidget* target, const QString& text) {
    // Going by code point keeps a character outside the basic plane in one key event instead of
    // splitting its surrogate pair. The key code is Key_unknown, so the target has only the
    // event's text to go by. sendEvent delivers at once, so the field can be read as soon as this
    // returns.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(target, &release);
    }
}

// Finds the label even while it is hidden, which lets tests check that an error is not shown yet.
QLabel* fkError(QWidget* root, const QString& field) { return root->findChild<QLabel*>(field + QStringLiteral("Error")); }

}  // namespace

// Each function ending in _data fills the table for the test of the same name, and QFETCH there
// must repeat the column names and types exactly. The class lives in a .cpp file, so its moc
// output is included after it, at the end.
class FormKitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What each mode keeps of typed text, and whether the result is acceptable.
    void textModes_data() {
        // The mode travels as an int and is cast back in the test. The values streamed into each
        // row must follow the order of these columns.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("problem");
        using M = WTextField::Mode;
        QTest::newRow("numeric Persian digits") << int(M::numeric) << QString::fromUtf8("۱۲") << "12" << "";
        QTest::newRow("numeric Arabic-Indic digits") << int(M::numeric) << QString::fromUtf8("٤٥") << "45" << "";
        // The letter and the minus sign are both refused, which leaves 12, inside the 0 to 100
        // range set by the test.
        QTest::newRow("numeric drops letters") << int(M::numeric) << "1a2-" << "12" << "";
        // A number out of range is kept as typed and reported, not clamped: the value stays 150.
        QTest::newRow("numeric above range") << int(M::numeric) << "150" << "150" << "Enter a number from 0 to 100";
        // Plus, space and hyphen survive in a phone number, the x is dropped and the Persian
        // digits become 98.
        QTest::newRow("phone") << int(M::phone) << QString::fromUtf8("+۹۸ 912-x") << "+98 912-" << "";
        QTest::newRow("ipv4 with port") << int(M::ipv4) << QString::fromUtf8("۱۹۲.168.1.2:80") << "192.168.1.2:80"
                                        << "";
        // Every letter of host.local is dropped and only its dot is left, so the value is "." and
        // fails as an address.
        QTest::newRow("ipv4 host name refused")
            << int(M::ipv4) << "host.local"
            << "."
            << "Enter an IPv4 address such as 192.168.1.20, optionally with a port";
        // All these characters are allowed, so the text stays whole; the last part fails because
        // 300 is above 255.
        QTest::newRow("ipv4 part too big") << int(M::ipv4) << "10.0.0.300" << "10.0.0.300"
                                           << "Enter an IPv4 address such as 192.168.1.20, optionally with a port";
        // Free text is the one mode here that does not turn Persian digits into ASCII ones.
        QTest::newRow("text keeps digits as typed") << int(M::text) << QString::fromUtf8("اتاق ۲") << QString::fromUtf8("اتاق ۲")
                                                    << "";
    }
    void textModes() {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, problem);
        FkPage p;
        auto* f = p.add(new WTextField(QStringLiteral("field"), QStringLiteral("Field"), WTextField::Mode(mode)));
        // Set for every mode, though only the numeric rows depend on it: 12 and 45 pass, 150 does
        // not.
        f->setRange(0, 100);
        QSignalSpy edits(f, &WField::edited);
        fkType(fkInput(p.page, QStringLiteral("field")), typed);
        QCOMPARE(f->value(), value);
        QCOMPARE(f->problem(), problem);
        // Asks only for at least one signal, because the number of characters typed differs from
        // row to row.
        QVERIFY(!edits.isEmpty());
        // Numbers and addresses read left to right in every language.
        QCOMPARE(f->lineEdit()->layoutDirection(),
                 mode == int(WTextField::Mode::text) ? f->layoutDirection() : Qt::LeftToRight);
    }

    // The error line stays quiet until the form is validated, then follows every edit; an
    // error from elsewhere goes with the next edit.
    void errorLine() {
        FkPage p;
        auto* f = p.add(new WTextField(QStringLiteral("name"), QStringLiteral("Name")));
        f->setRequired(QStringLiteral("Enter a name"));
        // An empty result means the value is fine; any other text is the message to show. Five
        // characters pass, six do not.
        f->setValidator([](const QString& v) { return v.size() > 5 ? QStringLiteral("At most 5") : QString(); });
        QLineEdit* input = fkInput(p.page, QStringLiteral("name"));
        QLabel* error = fkError(p.page, QStringLiteral("name"));
        // Seven letters already break the limit, yet the label must stay hidden because validate()
        // has not run.
        QTest::keyClicks(input, QStringLiteral("abcdefg"));
        QVERIFY(error->isHidden());
        QVERIFY(!f->validate());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("At most 5"));
        // The input carries its error state as a dynamic property as well, which a style sheet
        // selector can match.
        QCOMPARE(input->property("error").toBool(), true);
        // Two deletions bring seven letters down to five, which the validator accepts, so the
        // error goes without another validate().
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClick(input, Qt::Key_Backspace);
        QVERIFY(error->isHidden());
        input->selectAll();
        // Emptying the field brings up the required message at once, since the field has been
        // validated before.
        QTest::keyClick(input, Qt::Key_Delete);
        QCOMPARE(error->text(), QStringLiteral("Enter a name"));
        QTest::keyClicks(input, QStringLiteral("ok"));
        // "ok" passes both rules, so this message can only come from outside. Typing "!" gives
        // "ok!", still valid, and the edit clears the message.
        f->setError(QStringLiteral("Name taken"));
        QCOMPARE(f->errorText(), QStringLiteral("Name taken"));
        QTest::keyClicks(input, QStringLiteral("!"));
        QVERIFY(!f->hasError());
    }

    // The button that reveals a password is a toggle: the click turns the echo to normal and
    // Space, the second activation, hides the text again. Its object name is the field's name plus
    // "Show".
    void obscuredFieldShows() {
        FkPage p;
        auto* f = p.add(new WTextField(QStringLiteral("pass"), QStringLiteral("Password")));
        f->setObscured(true);
        auto* show = p.page->findChild<QAbstractButton*>(QStringLiteral("passShow"));
        QVERIFY(show && show->isVisible());
        QCOMPARE(f->lineEdit()->echoMode(), QLineEdit::Password);
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(f->lineEdit()->echoMode(), QLineEdit::Normal);
        show->setFocus(Qt::TabFocusReason);
        QTest::keyClick(show, Qt::Key_Space);
        QCOMPARE(f->lineEdit()->echoMode(), QLineEdit::Password);
    }

    // Validating a form shows every problem and puts the focus on the first bad field;
    // Enter in a field asks for submission.
    void formValidateFocusesFirstBad() {
        FkPage p;
        FormGroup group;
        auto* a = p.add(new WTextField(QStringLiteral("a"), QStringLiteral("A")));
        auto* b = p.add(new WTextField(QStringLiteral("b"), QStringLiteral("B"), WTextField::Mode::numeric));
        auto* c = p.add(new WDropDown(QStringLiteral("c"), QStringLiteral("C"), {{QStringLiteral("One"), 1}}));
        b->setRequired(QStringLiteral("Enter a number"));
        c->setRequired(QStringLiteral("Choose one"));
        // The list type is spelled out because the pointers have different classes and a bare
        // brace list could not deduce one. Fields join in the order a, b, c; a has no rule and
        // passes, so b is the first bad one.
        for (WField* f : std::initializer_list<WField*>{a, b, c}) group.add(f);
        // QApplication::focusWidget() reports a widget only while its window is active, so the
        // focus check below depends on this.
        p.host.window->activateWindow();
        // isValid() only answers and leaves the error labels hidden; validate() gives the same
        // answer but also shows the messages and moves the focus.
        QVERIFY(!group.isValid());
        QVERIFY(fkError(p.page, QStringLiteral("b"))->isHidden());
        QVERIFY(!group.validate());
        QCOMPARE(QApplication::focusWidget(), fkInput(p.page, QStringLiteral("b")));
        // The second bad field shows its message too, so validation does not stop at the first
        // problem.
        QCOMPARE(fkError(p.page, QStringLiteral("c"))->text(), QStringLiteral("Choose one"));
        QTest::keyClicks(fkInput(p.page, QStringLiteral("b")), QStringLiteral("7"));
        QSignalSpy submitted(b, &WField::submitted);
        QTest::keyClick(fkInput(p.page, QStringLiteral("b")), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        c->comboBox()->setFocus();
        // The drop-down starts with nothing chosen, which is why it failed above. Down selects its
        // first entry, and value() gives that entry's data, 1, not its index 0.
        QTest::keyClick(c->comboBox(), Qt::Key_Down);
        QCOMPARE(c->value(), QVariant(1));
        QVERIFY(group.validate());
    }

    void timeOfDay_data() {
        QTest::addColumn<bool>("endOfDay");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("value");
        // Times are minutes after midnight: 7 * 60 + 30 is 450.
        QTest::newRow("morning") << false << 7 * 60 + 30 << 7 * 60 + 30;
        // 1440 is 24 * 60. Where the end of the day is not allowed, it is clamped to 1439, which
        // is 23:59.
        QTest::newRow("24:00 refused") << false << 1440 << 1439;
        QTest::newRow("24:00 allowed") << true << 1440 << 1440;
        // 1500 would be 25:00 and comes down to 1440, the highest value even with the end of the
        // day allowed.
        QTest::newRow("beyond the day") << true << 1500 << 1440;
        QTest::newRow("negative") << false << -5 << 0;
    }
    void timeOfDay() {
        QFETCH(bool, endOfDay);
        QFETCH(int, set);
        QFETCH(int, value);
        FkPage p;
        auto* t = p.add(new WTimeOfDay(QStringLiteral("start"), QStringLiteral("Start"), endOfDay));
        t->setValue(set);
        QCOMPARE(t->value(), value);
        QCOMPARE(t->hourBox()->maximum(), endOfDay ? 24 : 23);
        // 24:00 is the only time with hour 24, so the minute box is disabled there and enabled for
        // every other value.
        QCOMPARE(t->minuteBox()->isEnabled(), value != 1440);
    }

    // Up on the hour wheel of 23:30 reaches 24:00 (never 24:30) where allowed.
    void timeOfDayKeyboard() {
        FkPage p;
        auto* t = p.add(new WTimeOfDay(QStringLiteral("end"), QStringLiteral("End"), true));
        // 23:30 is 1410. Raising the hour alone would make 24 * 60 + 30 = 1470, so the minutes
        // have to fall to zero to give 1440.
        t->setValue(23 * 60 + 30);
        QSignalSpy edits(t, &WField::edited);
        t->hourBox()->setFocus();
        QTest::keyClick(t->hourBox(), Qt::Key_Up);
        QCOMPARE(t->value(), 1440);
        QVERIFY(!t->minuteBox()->isEnabled());
        QVERIFY(!edits.isEmpty());
        // Hours stay before minutes in a right-to-left page.
        p.page->setLayoutDirection(Qt::RightToLeft);
        QApplication::processEvents();
        // Both positions are mapped to the page, so they can be compared whatever the parents of
        // the two boxes are.
        QVERIFY(t->hourBox()->mapTo(p.page, QPoint()).x() < t->minuteBox()->mapTo(p.page, QPoint()).x());
    }

    // The date counts in the language's calendar: Persian in Persian.
    void datePicker_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("monthName");
        QTest::newRow("en") << "en_US" << QDate(2026, 3, 21) << 2026 << 3 << 21 << "March";
        QTest::newRow("de") << "de_DE" << QDate(2026, 12, 15) << 2026 << 12 << 15 << QString::fromUtf8("Dezember");
        // 21 March 2026 is the first day of the Persian year 1405, so year, month and day all
        // differ from the Gregorian ones.
        QTest::newRow("fa Nowruz") << "fa_IR" << QDate(2026, 3, 21) << 1405 << 1 << 1 << QString::fromUtf8("فروردین");
        // The first six Persian months have 31 days and the next ones 30, so month 9 starts on 22
        // November and 15 December is its day 24.
        QTest::newRow("fa autumn") << "fa_IR" << QDate(2026, 12, 15) << 1405 << 9 << 24 << QString::fromUtf8("آذر");
    }
    void datePicker() {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, monthName);
        // A default-constructed QLocale copies the current default, kept here so the last line can
        // put it back. The new default is set before the picker is built, because the picker is
        // given no locale of its own.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        FkPage p;
        auto* d = p.add(new WDatePicker(QStringLiteral("date"), QStringLiteral("Date")));
        d->setValue(date);
        QCOMPARE(d->yearBox()->value(), year);
        // The combo box counts months from 0 and the table from 1.
        QCOMPARE(d->monthBox()->currentIndex() + 1, month);
        QCOMPARE(d->dayBox()->value(), day);
        QCOMPARE(d->monthBox()->currentText(), monthName);
        // Whatever calendar the boxes show, value() returns the same QDate that was set.
        QCOMPARE(d->value(), date);
        // The next day by the keyboard is the next calendar day.
        d->dayBox()->setFocus();
        // No row falls on the last day of its month, so Up on the day box never has to carry into
        // the next month.
        QTest::keyClick(d->dayBox(), Qt::Key_Up);
        QCOMPARE(d->value(), date.addDays(1));
        QLocale::setDefault(before);
    }

    // A day beyond the chosen month's length comes back to its last day.
    void dateDayFitsMonth() {
        const QLocale before;
        // Fixes the Gregorian calendar, so the month after January is February with its 28 days in
        // 2025.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        FkPage p;
        auto* d = p.add(new WDatePicker(QStringLiteral("due"), QStringLiteral("Due")));
        d->setValue(QDate(2025, 1, 31));
        d->monthBox()->setFocus();
        // The month moves from January to February while the day box holds 31; the date becomes 28
        // February, not 3 March.
        QTest::keyClick(d->monthBox(), Qt::Key_Down);
        QCOMPARE(d->value(), QDate(2025, 2, 28));
        // 28 February lies one day before the new range. problem() reports the range's message
        // right away, without an edit or a validate().
        d->setRange(QDate(2025, 3, 1), QDate(2025, 12, 31), QStringLiteral("From March"));
        QCOMPARE(d->problem(), QStringLiteral("From March"));
        QLocale::setDefault(before);
    }

    void chips_data() {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QVariantList>("after");
        // Both rows make the same two choices, value 0 and then value 2. With single choice the
        // second replaces the first; with multiple choice both remain.
        QTest::newRow("single") << false << QVariantList{2};
        QTest::newRow("multiple") << true << QVariantList{0, 2};
    }
    void chips() {
        QFETCH(bool, multiple);
        QFETCH(QVariantList, after);
        FkPage p;
        auto* c = p.add(new WChips(QStringLiteral("days"), QStringLiteral("Days"),
                                   {{QStringLiteral("Sat"), 0}, {QStringLiteral("Sun"), 1}, {QStringLiteral("Mon"), 2}},
                                   multiple));
        c->setMinimum(1, QStringLiteral("Choose a day"));
        // Nothing is chosen at first, so the minimum of one is not met.
        QCOMPARE(c->problem(), QStringLiteral("Choose a day"));
        QTest::mouseClick(c->chip(0), Qt::LeftButton);
        // From the keyboard: right arrow to the next chip, Space toggles it.
        c->chip(0)->setFocus(Qt::TabFocusReason);
        // The arrows move only the focus: chip 1 is passed on the way to chip 2 and its value 1 is
        // absent from both expected results.
        QTest::keyClick(c->chip(0), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), c->chip(1));
        QTest::keyClick(c->chip(1), Qt::Key_Right);
        QTest::keyClick(c->chip(2), Qt::Key_Space);
        QCOMPARE(c->value(), after);
        QVERIFY(c->problem().isEmpty());
        // Right to left: the right arrow goes back.
        c->setLayoutDirection(Qt::RightToLeft);
        // Chip 2 still has the focus, and with the direction turned round its right-hand neighbour
        // is chip 1.
        QTest::keyClick(c->chip(2), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), c->chip(1));
    }

    // Alt+Up/Alt+Down move the focused card and keep the focus on it; a drop lands where it
    // is let go, in both arrangements.
    void cardList_data() {
        QTest::addColumn<int>("arrangement");
        QTest::newRow("vertical") << int(WCardList::Arrangement::vertical);
        QTest::newRow("wrapping") << int(WCardList::Arrangement::wrapping);
    }
    void cardList() {
        QFETCH(int, arrangement);
        FkPage p;
        auto* list = p.add(new WCardList(QStringLiteral("cards"), WCardList::Arrangement(arrangement)));
        for (const char* n : {"A", "B", "C", "D"}) {
            auto* card = new QLabel(QString::fromLatin1(n));
            card->setObjectName(QStringLiteral("card") + QString::fromLatin1(n));
            // A fixed size of 100 by 40 makes sure the drop points below, a few pixels from an
            // edge, fall in the intended half of a card.
            card->setFixedSize(100, 40);
            list->addCard(card);
        }
        QApplication::processEvents();
        // Reads the current order as a string. The unchecked cast holds because every card added
        // above is a QLabel.
        auto names = [list] {
            QString s;
            for (QWidget* w : list->cards()) s += static_cast<QLabel*>(w)->text();
            return s;
        };
        QSignalSpy moves(list, &WCardList::moved);
        // Keeps pointing at card A wherever it moves. Two steps down take ABCD to BACD and then
        // BCAD, and one step up returns to BACD.
        QWidget* a = list->cards().first();
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(a, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(names(), QStringLiteral("BCAD"));
        QCOMPARE(QApplication::focusWidget(), a);
        QTest::keyClick(a, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(names(), QStringLiteral("BACD"));
        QCOMPARE(moves.size(), 3);
        // The signal carries the old position and then the new one: A went from 2 to 1.
        QCOMPARE(moves.last(), (QVariantList{2, 1}));
        // The first card stays first under Alt+Up.
        list->cards().first()->setFocus();
        // B is already first, so nothing moves and no fourth signal is sent.
        QTest::keyClick(list->cards().first(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(moves.size(), 3);
        // Where a dragged card lands (Qt delivers drops only while a real drag runs): D
        // (position 3) on the first card's leading half goes first, B on D's trailing half
        // stays after it, A past the last card goes last.
        QApplication::processEvents();
        // The order is BACD here, so the first card is B. Five pixels in from its top left corner
        // is the leading half in both arrangements.
        const QRect first = list->cards().first()->geometry();
        QVERIFY(list->moveCard(3, list->dropIndex(3, QPoint(first.left() + 5, first.top() + 5))));
        QCOMPARE(names(), QStringLiteral("DBAC"));
        // Makes the layout place the cards now; without it the geometry read next could still be
        // D's old place.
        list->layout()->activate();
        const QRect d = list->cards().first()->geometry();
        // The halves are split along the direction in which cards follow each other: top and
        // bottom in a vertical list, left and right in a wrapping one.
        const QPoint trailingHalf = arrangement == int(WCardList::Arrangement::vertical)
                                        ? QPoint(d.center().x(), d.bottom() - 2)
                                        : QPoint(d.right() - 2, d.center().y());
        // The result is the position the card would have once taken out of its old place. B, at 1,
        // dropped just after D, at 0, therefore stays at 1, and A past the end gets 3, not 4, in a
        // list of four.
        QCOMPARE(list->dropIndex(1, trailingHalf), 1);
        QCOMPARE(list->dropIndex(2, QPoint(list->width() - 1, list->height() - 1)), 3);
    }

    // Edits write the bound members of the copy; dirty compares with the starting record.
    void formBinding() {
        FkPage p;
        auto* name = p.add(new WTextField(QStringLiteral("name"), QStringLiteral("Name")));
        auto* address = p.add(new WTextField(QStringLiteral("ip"), QStringLiteral("Address"), WTextField::Mode::ipv4));
        auto* start = p.add(new WTimeOfDay(QStringLiteral("start"), QStringLiteral("Start")));
        auto* on = p.add(new WSwitchField(QStringLiteral("on"), QStringLiteral("Enabled")));
        // The starting record goes in before the fields are bound, and each bind() fills its field
        // from it, as the name and start checks below show.
        Form<FkRecord> form(FkRecord{QStringLiteral("Gate"), QStringLiteral("10.0.0.2"), 90, false});
        // The first function reads the member to fill the field, the second writes the field's new
        // value into the form's copy.
        form.bind(name, [](const FkRecord& r) { return r.name; }, [](FkRecord& r, const QString& v) { r.name = v; });
        form.bind(address, [](const FkRecord& r) { return r.address; },
                  [](FkRecord& r, const QString& v) { r.address = v; });
        form.bind(start, [](const FkRecord& r) { return r.start; }, [](FkRecord& r, int v) { r.start = v; });
        form.bind(on, [](const FkRecord& r) { return r.enabled; }, [](FkRecord& r, bool v) { r.enabled = v; });
        int changes = 0;
        form.onChange([&] { ++changes; });
        QCOMPARE(name->value(), QStringLiteral("Gate"));
        QCOMPARE(start->value(), 90);
        QVERIFY(!form.isDirty());
        QVERIFY(form.isValid());

        QTest::keyClicks(name->lineEdit(), QStringLiteral("s"));
        QCOMPARE(form.value().name, QStringLiteral("Gates"));
        QVERIFY(form.isDirty());
        // Taking the letter away makes the copy equal to the starting record again, so dirty is
        // worked out by comparing and is not a flag that stays set.
        QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!form.isDirty());
        QTest::mouseClick(on->switchButton(), Qt::LeftButton);
        QVERIFY(form.value().enabled);
        address->lineEdit()->selectAll();
        // Only the dot of gate.local gets through the address field, which is not an address. It
        // is the only bad field, so validate() moves the focus there.
        QTest::keyClicks(address->lineEdit(), QStringLiteral("gate.local"));
        QVERIFY(!form.isValid());
        QVERIFY(!form.validate());
        QCOMPARE(QApplication::focusWidget(), address->lineEdit());
        // A lower bound, because typing an address can report several changes while the switch
        // reports at least one.
        QVERIFY(changes >= 3);

        // A reset refills every field, makes the new record the one dirty compares with and leaves
        // the form valid despite the bad address before it. The address carries a port, which this
        // mode accepts, and 600 is 10:00.
        form.reset(FkRecord{QStringLiteral("Barn"), QStringLiteral("10.0.0.9:8080"), 600, true});
        QCOMPARE(name->value(), QStringLiteral("Barn"));
        QCOMPARE(address->value(), QStringLiteral("10.0.0.9:8080"));
        QCOMPARE(start->value(), 600);
        QVERIFY(on->value());
        QVERIFY(!form.isDirty());
        QVERIFY(form.isValid());
    }

    // Done runs the owner's accept, which may keep the sheet open; Escape dismisses it.
    void sheet() {
        UiHost host;
        auto* field = new WTextField(QStringLiteral("label"), QStringLiteral("Label"));
        field->setRequired(QStringLiteral("Enter a label"));
        QString taken;
        // The task is started and control comes back while the sheet is still open, so the test
        // can act on it. The probe tells when the task has finished and with what value.
        auto probe = startTask(openSheet(host.window.get(), QStringLiteral("labelSheet"), QStringLiteral("New label"),
                                         field, [&] {
                                             // Returning false keeps the sheet open with the error
                                             // showing; true closes it and becomes the task's
                                             // result.
                                             if (!field->validate()) return false;
                                             taken = field->value();
                                             return true;
                                         }));
        QWidget* sheet = host.overlay(QStringLiteral("labelSheet"));
        QVERIFY(sheet);
        // The label is still empty, so accept refuses and the task must not be done.
        QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("sheetDone")), Qt::LeftButton);
        QVERIFY(!probe->done);
        QCOMPARE(field->errorText(), QStringLiteral("Enter a label"));
        QTest::keyClicks(field->lineEdit(), QStringLiteral("Porch"));
        // Enter in the field takes the same path as Done: accept runs, since taken is filled.
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        // Waits with the event loop running, because the task need not finish within the key
        // press.
        QTRY_VERIFY(probe->done);
        QCOMPARE(*probe->value, true);
        QCOMPARE(taken, QStringLiteral("Porch"));

        // In a right-to-left window the title starts at the right, a Latin one too.
        host.window->setLayoutDirection(Qt::RightToLeft);
        auto second = startTask(openSheet(host.window.get(), QStringLiteral("otherSheet"), QStringLiteral("Other"),
                                          new QLabel(QStringLiteral("x")), [] { return true; }));
        QVERIFY(host.overlay(QStringLiteral("otherSheet")));
        auto* title = host.overlay(QStringLiteral("otherSheet"))->findChild<QLabel*>(QStringLiteral("sheetTitle"));
        // visualAlignment turns a leading alignment into the side really used. It may also set
        // AlignAbsolute, a bit that lies inside the horizontal mask, so that bit is cleared before
        // comparing with AlignRight.
        QCOMPARE(QStyle::visualAlignment(title->layoutDirection(), title->alignment()) & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        // This sheet's accept would return true, so the false result shows that Escape closes it
        // without counting as accepted.
        QTest::keyClick(host.overlay(QStringLiteral("otherSheet")), Qt::Key_Escape);
        QTRY_VERIFY(second->done);
        QCOMPARE(*second->value, false);
    }

    // Pictures of every field in the four looks, a phone-wide page.
    void pictures_data() { addShotRows(); }
    void pictures() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        // Applied before any widget is built. The window and its fields live in an inner block, so
        // they are gone before resetShotMode() runs.
        applyShotMode(dark, lang);
        const bool fa = lang == u"fa";
        auto t = [fa](const char* en, const char* f) { return fa ? QString::fromUtf8(f) : QString::fromUtf8(en); };
        {
            UiHost host({420, 1180});
            host.window->setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
            auto* page = new QWidget(host.window.get());
            auto* col = new QVBoxLayout(page);
            col->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
            col->setSpacing(Space::l);
            auto* name = new WTextField(QStringLiteral("name"), t("Name", "نام"));
            name->setValue(t("Garden lights", "چراغ‌های باغ"));
            auto* port = new WTextField(QStringLiteral("port"), t("Port", "درگاه"), WTextField::Mode::numeric);
            port->setRange(1, 65535);
            // 70000 is above 65535, and validate() brings up the error line, so the picture shows
            // a field in its error state.
            port->setValue(QStringLiteral("70000"));
            port->validate();
            auto* ip = new WTextField(QStringLiteral("ip"), t("Address", "آدرس"), WTextField::Mode::ipv4);
            ip->setValue(QStringLiteral("192.168.1.20:8080"));
            auto* phone = new WTextField(QStringLiteral("phone"), t("Phone", "تلفن"), WTextField::Mode::phone);
            phone->setValue(QStringLiteral("+98 912 345 6789"));
            auto* pass = new WTextField(QStringLiteral("pass"), t("Password", "گذرواژه"));
            pass->setObscured(true);
            pass->setValue(QStringLiteral("secret"));
            auto* kind = new WDropDown(QStringLiteral("kind"), t("Kind", "نوع"),
                                       {{t("Weekly", "هفتگی"), 1}, {t("Periodic", "دوره‌ای"), 2}});
            // Chooses by the entry's value, not its index: 1 is Weekly, the first entry.
            kind->setValue(1);
            auto* days = new WChips(QStringLiteral("days"), t("Days", "روزها"),
                                    {{t("Sat", "شنبه"), 0},
                                     {t("Sun", "یکشنبه"), 1},
                                     {t("Mon", "دوشنبه"), 2},
                                     {t("Tue", "سه‌شنبه"), 3},
                                     {t("Wed", "چهارشنبه"), 4},
                                     {t("Thu", "پنجشنبه"), 5},
                                     {t("Fri", "جمعه"), 6}},
                                    true);
            days->setValue({0, 2, 4});
            auto* start = new WTimeOfDay(QStringLiteral("start"), t("Start", "شروع"));
            start->setValue(6 * 60 + 30);
            auto* end = new WTimeOfDay(QStringLiteral("end"), t("End", "پایان"), true);
            // Shows the end of the day, with the minute box disabled.
            end->setValue(1440);
            // Must come before the date picker is built, so that the Persian picture shows the
            // date as day 24 of month 9 of 1405.
            QLocale::setDefault(QLocale(fa ? QStringLiteral("fa_IR") : QStringLiteral("en_US")));
            auto* date = new WDatePicker(QStringLiteral("date"), t("From", "از تاریخ"));
            date->setValue(QDate(2026, 12, 15));
            auto* on = new WSwitchField(QStringLiteral("on"), t("Enabled", "فعال"));
            on->setValue(true);
            auto* cards = new WCardList(QStringLiteral("cards"), WCardList::Arrangement::wrapping);
            for (const char* n : {"1", "2", "3", "4", "5"}) {
                auto* card = new AppCard(new QLabel(t("Zone ", "ناحیه ") + QString::fromLatin1(n)));
                card->setFixedSize(110, 52);
                cards->addCard(card);
            }
            // The list names the common base class because the pointers differ in type; its order
            // is the order from top to bottom in the picture.
            for (QWidget* w : std::initializer_list<QWidget*>{name, port, ip, phone, pass, kind, days, start, end,
                                                               date, on, cards})
                col->addWidget(w);
            col->addStretch(1);
            page->setGeometry(host.window->rect());
            page->show();
            QApplication::processEvents();
            // The address stays left to right even in the Persian picture, while the name follows
            // the page.
            QCOMPARE(ip->lineEdit()->layoutDirection(), Qt::LeftToRight);
            QCOMPARE(name->lineEdit()->layoutDirection(), fa ? Qt::RightToLeft : Qt::LeftToRight);
            // The file name tells the looks apart, such as formkit_dark_fa for the dark Persian
            // one.
            saveShot(page, QStringLiteral("formkit_") + (dark ? QStringLiteral("dark_") : QStringLiteral("light_")) +
                               lang);
            QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        }
        resetShotMode();
    }
};

HALVO_TEST(FormKitTest)
#include "tst_form_kit.moc"
