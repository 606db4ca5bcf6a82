// The new request form: categories and devices, validation, consent, the payload built
// once and sent unchanged with the same key, the unlinked receipt, and the hand-over to
// the new request's conversation.
#include "SupportRig.h"
#include "support/TestRegistry.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/support/SupportParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace halvo;
using namespace halvo::test;

namespace supportform {

// Only the first category sets a default priority, high, which the retry test later finds in the
// report. The second leaves it unset.
SupportConfiguration twoCategories() {
    SupportConfiguration c;
    SupportCategory a;
    a.key = QStringLiteral("connectivity");
    a.name = QStringLiteral("Connectivity");
    a.defaultPriority = QStringLiteral("high");
    SupportCategory b;
    b.key = QStringLiteral("billing");
    b.name = QStringLiteral("Billing");
    c.categories = {a, b};
    return c;
}

// Opens the form while it is being constructed, so a test starts with the page on top. What the
// form asks the desk for at opening has to be set before that, which is why the device options are
// filled in first: one with a name and one with only its id.
struct FormRig : SupportRig {
    NewSupportTicketV* form = nullptr;
    explicit FormRig(SupportConfiguration configuration = twoCategories()) {
        SupportDeviceOption named;
        named.mid = QStringLiteral("VELTO-AA11");
        named.name = QStringLiteral("Kitchen");
        SupportDeviceOption bare;
        bare.mid = QStringLiteral("VELTO-BB22");
        desk->options = {named, bare};
        ScreenArgs args;
        // The form takes its categories from the screen arguments, so a test chooses them through
        // the constructor.
        args.value = configuration;
        navigator->open(Screen::newSupportTicket, args);
        form = page<NewSupportTicketV>();
    }
    // Most children carry the page name as a prefix: submitButton becomes
    // newSupportTicketPage.submitButton. The description input and the consent box are found by
    // their bare names instead.
    QString name(const char* n) const { return QStringLiteral("newSupportTicketPage.") + QLatin1String(n); }
    // Writes into the inner editors, so the form sees the same change signals as with typing. Both
    // calls replace the whole text, which lets the retry test edit by writing again.
    void write(const QString& subject, const QString& description) {
        form->findChild<WTextField*>(name("subjectField"))->lineEdit()->setText(subject);
        form->findChild<QPlainTextEdit*>(QStringLiteral("descriptionFieldInput"))->setPlainText(description);
    }
    QCheckBox* consent() const { return form->findChild<QCheckBox*>(QStringLiteral("support-diagnostics-consent")); }
    QAbstractButton* submit() const { return form->findChild<QAbstractButton*>(name("submitButton")); }
};

}  // namespace supportform

using namespace supportform;

class TestSupportForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithFirstCategoryAndDevices() {
        FormRig rig;
        QVERIFY(rig.form);
        auto* category = rig.form->findChild<WDropDown*>(rig.name("categoryField"));
        QVERIFY(category);
        QCOMPARE(category->value().toString(), QStringLiteral("connectivity"));
        auto* device = rig.form->findChild<WDropDown*>(rig.name("deviceField"));
        // The devices arrive after the form has opened, hence the waiting compare. Two options and
        // the leading "No device selected" entry make three.
        QTRY_COMPARE(device->comboBox()->count(), 3);
        QCOMPARE(device->comboBox()->itemText(0), QStringLiteral("No device selected"));
        QCOMPARE(device->comboBox()->itemText(1), supportDeviceOptionText(rig.desk->options[0]));
        QVERIFY(rig.form->idempotencyKey().startsWith(QStringLiteral("halvox-ticket-")));
    }

    void noCategories() {
        // An explicit empty configuration is needed here, since a plain FormRig would get the two
        // categories.
        FormRig rig{SupportConfiguration{}};
        QVERIFY(!rig.form->findChild<WDropDown*>(rig.name("categoryField")));
        rig.write(QString(), QStringLiteral("It stops at night"));
        rig.consent()->setChecked(true);
        rig.submit()->click();
        QTRY_COMPARE(rig.desk->payloads.size(), 1);
        const Json& p = rig.desk->payloads.first();
        // The two absent values travel differently: a missing category is an explicit null, while
        // an empty subject leaves its key out. Without a category there is no default priority to
        // take, and normal is sent.
        QVERIFY(p["categoryKey"].is_null());
        QCOMPARE(p["priority"], Json("normal"));
        QVERIFY(!p.contains("subject"));
    }

    // The limit lies at three characters after trimming: "ab" has two and is refused, "  abc  "
    // trims to three and is sent, and six spaces trim to nothing. The last row has a long enough
    // description, so consent alone stops it.
    void validation_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<bool>("sent");
        QTest::newRow("two characters") << "ab" << true << false;
        QTest::newRow("spaces only") << "      " << true << false;
        QTest::newRow("three after trimming") << "  abc  " << true << true;
        QTest::newRow("no consent") << "a real problem" << false << false;
    }
    void validation() {
        QFETCH(QString, description);
        QFETCH(bool, consent);
        QFETCH(bool, sent);
        FormRig rig;
        rig.write(QStringLiteral("Offline"), description);
        rig.consent()->setChecked(consent);
        QCOMPARE(rig.submit()->isEnabled(), consent);
        // Calls submit directly instead of clicking, because a disabled button ignores clicks.
        // This way the row without consent tests the form's own guard as well as the button.
        rig.form->submit();
        QApplication::processEvents();
        QCOMPARE(rig.desk->callsOf("diagnosticCreate").size(), sent ? 1 : 0);
        auto* field = rig.form->findChild<WField*>(rig.name("descriptionField"));
        // The field error is expected only where the description is the reason for stopping; a
        // refusal for lack of consent leaves the field without one.
        const bool shown = consent && !sent;
        QCOMPARE(field->errorText(), shown ? QStringLiteral("Please enter a description") : QString());
    }

    // A failed post keeps the built payload: an edit after it does not reach the backend,
    // and the retry carries the same key.
    void retrySendsTheSameRequest() {
        FormRig rig;
        auto* device = rig.form->findChild<WDropDown*>(rig.name("deviceField"));
        // The device can be chosen only once the list has arrived, so the test waits for it before
        // setting the value.
        QTRY_COMPARE(device->comboBox()->count(), 3);
        device->setValue(QStringLiteral("VELTO-AA11"));
        rig.write(QStringLiteral("Offline"), QStringLiteral("First words"));
        rig.consent()->setChecked(true);
        // In the fake desk, reports counts the builds and payloads counts the posts, failed ones
        // included. The failure is set on the post alone, so the build before it succeeds and
        // there is a payload to keep.
        rig.desk->failing << QStringLiteral("diagnosticCreate");
        rig.submit()->click();
        QTRY_COMPARE(rig.ui.errors.size(), 1);
        QVERIFY(rig.ui.errors.first().contains(QStringLiteral("boom")));
        QVERIFY(!rig.form->isSubmitting());
        QCOMPARE(rig.top(), rig.form);
        QCOMPARE(rig.desk->reports.size(), 1);
        QCOMPARE(rig.desk->reports.first().moduleId, std::optional<QString>(QStringLiteral("VELTO-AA11")));
        // The test never sets a priority; high comes from the default of the preselected
        // connectivity category.
        QCOMPARE(rig.desk->reports.first().priority, std::optional<QString>(QStringLiteral("high")));

        rig.write(QStringLiteral("Offline"), QStringLiteral("Edited words"));
        rig.desk->failing.clear();
        rig.submit()->click();
        // Two posts but still one report: the retry did not build again. Comparing the whole
        // payloads covers each key at once, and the description check shows that it is the text
        // from before the edit that was sent twice.
        QTRY_COMPARE(rig.desk->payloads.size(), 2);
        QCOMPARE(rig.desk->reports.size(), 1);
        QCOMPARE(rig.desk->payloads[1], rig.desk->payloads[0]);
        QCOMPARE(rig.desk->payloads[1]["description"], Json("First words"));
        QCOMPARE(rig.desk->payloads[1]["idempotencyKey"], Json(rig.form->idempotencyKey().toStdString()));
    }

    // The counterpart of the retry test: here the failure comes one step earlier, before a payload
    // exists. Nothing is held and nothing is posted, so the second click has to build again, which
    // gives two reports but one post.
    void buildFailureHoldsNothing() {
        FormRig rig;
        rig.write(QString(), QStringLiteral("Something broke"));
        rig.consent()->setChecked(true);
        rig.desk->failing << QStringLiteral("buildReport");
        rig.submit()->click();
        QTRY_COMPARE(rig.ui.errors.size(), 1);
        QVERIFY(!rig.form->heldPayload());
        QVERIFY(rig.desk->callsOf("diagnosticCreate").isEmpty());
        rig.desk->failing.clear();
        rig.submit()->click();
        QTRY_COMPARE(rig.desk->callsOf("diagnosticCreate").size(), 1);
        QCOMPARE(rig.desk->reports.size(), 2);
    }

    void unlinkedReceipt() {
        FormRig rig;
        // The post itself succeeds, but its receipt names no ticket, so there is no conversation
        // to open. The form treats this as an error, stays on top and can be submitted again.
        rig.desk->receipt.ticketId.reset();
        rig.write(QString(), QStringLiteral("Something broke"));
        rig.consent()->setChecked(true);
        rig.submit()->click();
        QTRY_COMPARE(rig.ui.errors, QStringList{QStringLiteral("Bad state: Support request was not linked")});
        QCOMPARE(rig.top(), rig.form);
        QVERIFY(!rig.form->isSubmitting());
        QVERIFY(rig.submit()->isEnabled());
    }

    // Success: the notice, and the conversation of the new request in place of the form.
    void successReplacesTheForm() {
        FormRig rig;
        rig.write(QString(), QStringLiteral("Something broke"));
        rig.consent()->setChecked(true);
        rig.submit()->click();
        // The new page appears only after the build and the post have finished, so the test waits
        // for it instead of reading it at once.
        QTRY_VERIFY(rig.page<SupportTicketV>());
        QCOMPARE(rig.ui.snackbars, QStringList{QStringLiteral("Support request created")});
        auto* ticketPage = rig.page<SupportTicketV>();
        // The id comes from the fake desk's default receipt, which this test leaves as it is.
        QCOMPARE(ticketPage->ticketId(), QStringLiteral("t-new"));
        QTRY_VERIFY(!ticketPage->isLoading());
        // The created card shows that the page was opened as a just created request, not as an
        // ordinary one from the list.
        QVERIFY(ticketPage->findChild<QWidget*>(QStringLiteral("createdCard")));
        // Had the conversation been pushed on top of the form, the depth would be 3, and going
        // back would land on the form that was already sent.
        QCOMPARE(rig.navigator->depth(), 2);  // the first page and the conversation
    }

    // A form closed while its post is in flight hears nothing of the answer.
    // Back asks before typed text goes: kept when the user says no, gone when yes; an
    // untouched form (or one of blanks only) leaves without a question.
    void backAsksBeforeDiscarding_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("left");
        // In this row and the next the answer is no, yet the form leaves. That can only pass if
        // the answer was never consulted.
        QTest::newRow("untouched") << QString() << QString() << false << false << true;
        QTest::newRow("blanks only") << QStringLiteral("  ") << QStringLiteral("\n ") << false << false << true;
        QTest::newRow("subject typed, kept") << QStringLiteral("Porch") << QString() << false << true << false;
        QTest::newRow("description typed, discarded") << QString() << QStringLiteral("It broke") << true << true << true;
    }
    void backAsksBeforeDiscarding() {
        QFETCH(QString, subject);
        QFETCH(QString, description);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, left);
        FormRig rig;
        rig.write(subject, description);
        rig.ui.confirmAnswer = answer;
        rig.navigator->back();
        QApplication::processEvents();
        // Compares the whole list, so a question asked twice fails as well as one that is missing.
        QCOMPARE(rig.ui.questions, asked ? QStringList{QStringLiteral("Discard your request?")} : QStringList());
        QTRY_COMPARE(rig.topName(), left ? QStringLiteral("firstPage") : QStringLiteral("newSupportTicketPage"));
        // Staying is not enough: the text that the question was meant to protect must still be in
        // the field.
        if (!left)
            QCOMPARE(rig.form->findChild<WTextField*>(rig.name("subjectField"))->lineEdit()->text(), subject);
    }

    void closedDuringPost() {
        FormRig rig;
        rig.write(QString(), QStringLiteral("Something broke"));
        rig.consent()->setChecked(true);
        // A held call waits in the fake desk until its gate opens, which gives the test time to
        // leave the form in the middle of the post.
        rig.desk->held << QStringLiteral("diagnosticCreate");
        rig.submit()->click();
        QVERIFY(rig.form->isSubmitting());
        rig.navigator->backToFirst();
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
        // Releases the post only once the form is off the stack, so the answer comes back to a
        // page the user has left. It must neither open the conversation nor show a notice or an
        // error.
        Q_EMIT rig.desk->gate.opened();
        QApplication::processEvents();
        QCOMPARE(rig.topName(), QStringLiteral("firstPage"));
        QVERIFY(rig.ui.snackbars.isEmpty());
        QVERIFY(rig.ui.errors.isEmpty());
    }
};
HALVO_TEST(TestSupportForm)
#include "tst_support_form.moc"
