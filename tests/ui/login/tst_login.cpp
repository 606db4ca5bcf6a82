// Signing in through the real pages, driven by keyboard and by name, against the fake
// backend on 127.0.0.1.
#include "LoginRig.h"
#include "app/account/PhoneRules.h"
#include "app/l10n/Localization.h"
#include "app/modes/AppLifecycle.h"
#include "core/log/LogA.h"
#include "net/hub/WsHub.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/home/BackendConnectionIcon.h"
#include "ui/home/HomeView.h"
#include "ui/kit/CScaffold.h"
#include "ui/login/PhoneField.h"
#include "ui/login/PinCodeVerificationV.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// These tests run the root application in a LoginRig window and act on its pages with key presses
// and clicks, then compare what the pages show with what reached the fake backend and the account
// store. Server answers arrive through the event loop, so results that depend on them are awaited
// with the QTRY macros, while local checks are compared at once. A test sets up the backend
// account, stored user, language or clock before start() or before the rig is built, because the
// first page already depends on them. This number is in the form that the phone field reports,
// without spaces.
const QString kPhone = QStringLiteral("+4915112345678");

// The cast gives null when another page is on top, so the helper also answers whether the phone
// page is showing. Ask again after a page change rather than keeping the pointer.
LoginGetPhoneV* phonePage(LoginRig& rig) { return qobject_cast<LoginGetPhoneV*>(rig.current()); }
PinCodeVerificationV* codePage(LoginRig& rig) { return qobject_cast<PinCodeVerificationV*>(rig.current()); }

// Types the number into the focused phone field and confirms with Enter.
void enterPhone(LoginRig& rig, const QString& number) {
    LoginGetPhoneV* page = phonePage(rig);
    // A failed check in a helper leaves just the helper; the calling test is marked as failed but
    // runs on.
    QVERIFY(page);
    QLineEdit* edit = page->phoneField()->edit();
    // Waiting here also proves that the page focuses the field by itself, without a click.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, number);
    QTest::keyClick(edit, Qt::Key_Return);
}

// From the phone page to the code page with the default number.
void toCodePage(LoginRig& rig) {
    enterPhone(rig, kPhone);
    QTRY_VERIFY(codePage(rig));
    // The page can be current before its cells have the focus, hence two waits.
    QTRY_COMPARE(QApplication::focusWidget(), codePage(rig)->codeField());
}

// Typing as a keyboard of another script does: each key press carries its character.
void typeText(QWidget* w, const QString& text) {
    for (QChar ch : text) {
        // QTest::keyClicks reduces characters to Latin-1, which has no Persian or Arabic-Indic
        // digits, so the events are built by hand with the character as their text. sendEvent
        // delivers at once, so events on the stack are fine.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

void typeCode(LoginRig& rig, const QString& code) {
    PinCodeField* field = codePage(rig)->codeField();
    // Six presses empty the six cells whatever was typed before, so a second attempt in the same
    // test starts clean.
    for (int i = 0; i < 6; ++i) QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, code);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

// Each test builds its own rig, and with it a new backend and account store. Process-wide state
// such as the lifecycle, the language and the clock is not part of the rig and has to be put back
// separately.
class LoginFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    // The lifecycle is a single instance that outlives the rigs. The probe step in
    // windowDrivesForeground, for one, refers to a local counter that is gone when the test ends.
    void cleanup() { AppLifecycle::instance().resetForTests(); }

    // Typing an international number picks its country, Enter asks for the code and opens
    // the code page, the code signs in and the home page replaces the phone page.
    void phoneToCodeToHome() {
        LoginRig rig;
        rig.start();
        LoginGetPhoneV* page = phonePage(rig);
        QVERIFY(page);
        QCOMPARE(page->country(), QStringLiteral("US"));
        QLineEdit* edit = page->phoneField()->edit();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, kPhone);
        // The dial code 49 turns the starting US into DE, but with a short delay after the last
        // key.
        QTRY_COMPARE(page->country(), QStringLiteral("DE"));
        QVERIFY(page->phoneField()->lastReport().valid);
        QCOMPARE(page->phoneField()->lastReport().number, kPhone);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(codePage(rig));
        const auto sms = rig.acc.backend.callsTo(QStringLiteral("/auth/req_sms_code"));
        QCOMPARE(sms.size(), 1);
        // The whole body is compared as text, so an additional field would fail as well.
        QCOMPARE(dumpJsonQ(sms.at(0).body), QStringLiteral(R"({"phone":"+4915112345678","signature":""})"));
        PinCodeVerificationV* code = codePage(rig);
        QCOMPARE(code->phone(), kPhone);
        // The countdown starts at 120, and the resend button stays hidden while it runs.
        QCOMPARE(rig.find<QLabel>(QStringLiteral("countdown"))->text(), QStringLiteral("120"));
        QVERIFY(rig.find<QPushButton>(QStringLiteral("resendButton"))->isHidden());
        QTRY_COMPARE(QApplication::focusWidget(), code->codeField());
        typeCode(rig, QStringLiteral("123456"));
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        // A count of 1 means that home replaced both login pages, so there is no way back to them.
        QCOMPARE(rig.app->pages()->count(), 1);
        QCOMPARE(rig.acc.auth->currentUserId(), std::optional<QString>("u-100"));
        QVERIFY(rig.acc.secrets->read(Auth::kUserKey));
        // The default account has a name; the prompt is for accounts without one, as in
        // namePromptAfterSignIn.
        QVERIFY(!rig.overlay(QStringLiteral("userNamePrompt")));
    }

    // A number and a code typed in Persian or Arabic-Indic digits sign in as ASCII ones;
    // the phone field shows the number in ASCII digits.
    void digitsOfEveryScript_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::newRow("persian") << QString::fromUtf8("+۴۹۱۵۱۱۲۳۴۵۶۷۸") << QString::fromUtf8("۱۲۳۴۵۶");
        QTest::newRow("arabic-indic") << QString::fromUtf8("+٤٩١٥١١٢٣٤٥٦٧٨") << QString::fromUtf8("١٢٣٤٥٦");
        // Spaces and three kinds of digits in one input must still give +4915112345678 and 123456.
        QTest::newRow("mixed") << QString::fromUtf8("+49 ۱۵۱ ١٢٣٤٥٦٧٨") << QString::fromUtf8("12۳٤56");
    }
    void digitsOfEveryScript() {
        QFETCH(QString, phone);
        QFETCH(QString, code);
        LoginRig rig;
        rig.start();
        LoginGetPhoneV* page = phonePage(rig);
        QVERIFY(page);
        QLineEdit* edit = page->phoneField()->edit();
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        typeText(edit, phone);
        // The country follows the dial code a moment after typing.
        QTRY_COMPARE(page->country(), QStringLiteral("DE"));
        QTRY_VERIFY(page->phoneField()->lastReport().valid);
        QCOMPARE(page->phoneField()->lastReport().number, kPhone);
        // The field may group the digits with spaces for display, so these are removed before
        // comparing.
        QCOMPARE(QString(edit->text()).remove(u' '), kPhone);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(codePage(rig));
        QCOMPARE(codePage(rig)->phone(), kPhone);
        PinCodeField* field = codePage(rig)->codeField();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        typeText(field, code);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
    }

    void phoneFieldChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << "   "
                               << "Please enter your phone number";
        QTest::newRow("too short") << "12"
                                   << "Invalid phone number";
        // The rig starts in US and this number has no dial code to change that, so a German
        // national number is judged by US rules and fails.
        QTest::newRow("national form of another country") << "015112345678"
                                                          << "Invalid phone number";
    }
    void phoneFieldChecks() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        LoginRig rig;
        rig.start();
        enterPhone(rig, typed);
        // No wait is needed: the field is checked locally within the Enter press, before a request
        // could go out.
        QCOMPARE(phonePage(rig)->phoneField()->error(), message);
        QVERIFY(phonePage(rig));
        QCOMPARE(rig.acc.backend.calls().size(), 0);
    }

    void smsRequestFailureStaysOnPage() {
        LoginRig rig;
        rig.acc.backend.account().smsStatus = 503;
        rig.start();
        enterPhone(rig, kPhone);
        QTRY_COMPARE(rig.noticeText(), QStringLiteral("SMS service unavailable"));
        // The notice can appear before the request has fully ended, so the busy state is awaited
        // on its own.
        QTRY_VERIFY(!phonePage(rig)->isBusy());
        QVERIFY(phonePage(rig));
    }

    // A wrong code: the notice, the error line, the page stays; a short code sends nothing.
    void wrongCode() {
        LoginRig rig;
        rig.start();
        toCodePage(rig);
        typeCode(rig, QStringLiteral("111111"));
        QTRY_COMPARE(rig.noticeText(), QStringLiteral("Wrong verification code"));
        QTRY_VERIFY(!codePage(rig)->isBusy());
        QVERIFY(codePage(rig)->errorShown());
        QVERIFY(!rig.acc.auth->currentUser());

        // Signing in so far has already made calls, so the short code is measured against this
        // count and not against zero.
        const int before = int(rig.acc.backend.calls().size());
        AppNotice::resetGuard();
        typeCode(rig, QStringLiteral("123"));
        QVERIFY(codePage(rig)->errorShown());
        QCOMPARE(rig.acc.backend.calls().size(), before);

        // After both failures the page must still accept the right code without being reopened.
        typeCode(rig, QStringLiteral("123456"));
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
    }

    // The backend words a wrong code in English; the notice speaks the user's language.
    void wrongCodeInTheUsersLanguage() {
        Localization::apply(AppLocale{QStringLiteral("fa"), {}});
        // The language is process-wide. The guard restores it even when a check returns early, and
        // being declared before the rig it runs after the pages are gone.
        const auto restore = qScopeGuard([] { Localization::apply(std::nullopt); });
        LoginRig rig;
        rig.start();
        toCodePage(rig);
        typeCode(rig, QStringLiteral("111111"));
        QTRY_COMPARE(rig.noticeText(), PinCodeVerificationV::tr("Wrong verification code"));
        // tr() returns the English source text when a translation is missing, so the comparison
        // above would then pass with an English notice. This line rules that out.
        QVERIFY(rig.noticeText() != QStringLiteral("Wrong verification code"));
    }

    // Whatever the user pressed last (Confirm with the mouse, Resend), after a wrong or short
    // code and after a new code was sent the keys are in the code cells again.
    void focusReturnsToTheCodeCells_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("typed");
        QTest::newRow("wrong code") << "confirm"
                                    << "111111";
        QTest::newRow("short code") << "confirm"
                                    << "123";
        QTest::newRow("resend") << "resend"
                                << "";
    }
    void focusReturnsToTheCodeCells() {
        QFETCH(QString, step);
        QFETCH(QString, typed);
        FakeClock clock;
        // The fake clock has to be the default before the page starts its countdown. Declared
        // before the rig, it also outlives the pages that use it.
        clock.makeDefault();
        LoginRig rig;
        rig.start();
        toCodePage(rig);
        PinCodeVerificationV* page = codePage(rig);
        PinCodeField* cells = page->codeField();
        if (step == QLatin1String("resend")) {
            // Jumps over the whole countdown, after which the resend button appears.
            clock.advance(std::chrono::seconds(PinCodeVerificationV::kCountdownSeconds));
            auto* resend = page->findChild<QPushButton*>(QStringLiteral("resendButton"));
            QTRY_VERIFY(resend->isVisible());
            QTest::mouseClick(resend, Qt::LeftButton);
            // The first of the two requests is the one that opened the code page.
            QTRY_COMPARE(rig.acc.backend.callsTo(QStringLiteral("/auth/req_sms_code")).size(), 2);
            QTRY_VERIFY(resend->isHidden());
        } else {
            QTest::keyClicks(cells, typed);
            // A mouse click can move the focus to the button, which a press of Enter in the cells
            // would not do; that is the case under test.
            QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
            QTRY_VERIFY(page->errorShown());
            QTRY_VERIFY(!page->isBusy());
        }
        // Both branches end here: the cells must get the keys back without a click from the user.
        QTRY_COMPARE(QApplication::focusWidget(), cells);
    }

    // The second password: wrong, the notice and the dialog again; cancel keeps the
    // temporary token; Confirm reopens the dialog without a new code; right signs in.
    void wrongSecondPassword() {
        LoginRig rig;
        // With a password on the account, the right code alone does not sign in; it leads to the
        // second-password dialog.
        rig.acc.backend.account().password = QStringLiteral("pw-right");
        rig.start();
        toCodePage(rig);
        typeCode(rig, QStringLiteral("123456"));
        QWidget* dlg = nullptr;
        // The assignment inside the macro is repeated with each poll, so dlg holds the visible
        // dialog once the wait succeeds. The other dialog waits work the same way.
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("secondPasswordDialog"))));
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QTest::keyClick(field, Qt::Key_Return);  // blank: the field's own message
        QVERIFY(dlg->findChild<QLabel*>(QStringLiteral("passwordError"))->isVisible());
        QTest::keyClicks(field, QStringLiteral("pw-wrong"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(rig.noticeText().startsWith(QLatin1String("Incorrect second password.")));
        // The dialog is looked up anew after the wrong password, because the pointer from before
        // may belong to one that has closed.
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("secondPasswordDialog"))));
        QVERIFY(!rig.acc.auth->currentUser());

        QTest::keyClick(dlg, Qt::Key_Escape);
        QTRY_VERIFY(!codePage(rig)->isPasswordDialogOpen());
        QVERIFY(!codePage(rig)->isBusy());
        // The temporary token from the accepted code survives the cancel, and this is what lets
        // Confirm go on without another code.
        QCOMPARE(codePage(rig)->pendingTempToken(), std::optional<QString>("temp-100"));
        // Taken before Confirm is pressed again; an equal count at the end proves that the code
        // was not sent twice.
        const int logins = int(rig.acc.backend.callsTo(QStringLiteral("/auth/login_with_sms")).size());

        codePage(rig)->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("secondPasswordDialog"))));
        // The reopened dialog has its own field, so the earlier pointer must not be used.
        field = dlg->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QTest::keyClicks(field, QStringLiteral("pw-right"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        QCOMPARE(rig.acc.backend.callsTo(QStringLiteral("/auth/login_with_sms")).size(), logins);
        QCOMPARE(rig.acc.auth->currentUserId(), std::optional<QString>("u-100"));
    }

    // The demo number signs in at once: two demo modules, and not a single request.
    void demoNumberGoesHomeWithoutNetwork() {
        LoginRig rig;
        rig.start();
        // This counter is static and runs on through the tests, so it is compared with its value
        // before sign-in. Together with the backend's call list it also covers requests to other
        // addresses.
        const int64_t requests = HttpInterceptor::requestCount();
        enterPhone(rig, QStringLiteral("+1 704 440 9318"));
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        auto* home = qobject_cast<HomeView*>(rig.current());
        QVERIFY(home);
        // Both demo blocks have to exist; the wait allows the home page to build them after it is
        // shown.
        QTRY_VERIFY(home->block(QStringLiteral("DEMO-PELI-001")) && home->block(QStringLiteral("DEMO-PELI-002")));
        auto* badge = rig.find<BackendConnectionIcon>(QStringLiteral("backendConnectionIcon"));
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->accessibleName(), QStringLiteral("DEMO"));
        QCOMPARE(rig.acc.backend.calls().size(), 0);
        QCOMPARE(HttpInterceptor::requestCount(), requests);
    }

    // Without the phone-number rules the page says why; an ordinary number cannot pass, while
    // the demo number still signs in. With the rules the note is not there.
    void missingPhoneRulesAreExplained() {
        {
            // The block ends this rig before the next begins. A rig sets the window host and the
            // service registry for the whole process and clears them in its destructor, which
            // would strip a second rig still in use.
            LoginRig rig;
            rig.start();
            QVERIFY(rig.find<QLabel>(QStringLiteral("phoneRulesMissing"))->isHidden());
        }
        test::TempDir empty;
        // An empty directory leaves no rules to find. It is set before the rig is built, so the
        // page sees the lack of rules from the start.
        phone::setModuleDirectories({empty.path()});
        const auto restore = qScopeGuard([] { phone::setModuleDirectories({}); });
        LoginRig rig;
        rig.start();
        auto* note = rig.find<QLabel>(QStringLiteral("phoneRulesMissing"));
        QVERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("Offline mode still works")));
        // The note names the directory that was searched, so the user can tell where the rules are
        // expected.
        QVERIFY(note->text().contains(empty.path()));
        enterPhone(rig, kPhone);
        QCOMPARE(phonePage(rig)->phoneField()->error(), QStringLiteral("Invalid phone number"));
        QCOMPARE(rig.acc.backend.calls().size(), 0);
        // enterPhone types into whatever the field holds; without clearing, the demo number would
        // be added to the rejected one.
        phonePage(rig)->phoneField()->edit()->clear();
        enterPhone(rig, QStringLiteral("+1 704 440 9318"));
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        QCOMPARE(rig.acc.backend.calls().size(), 0);
    }

    // Offline mode from the phone page, and back out through the special-mode dialog.
    void offlineModeAndBack() {
        LoginRig rig;
        rig.start();
        rig.find<QPushButton>(QStringLiteral("offlineButton"))->click();
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("offlineModeDialog"))));
        dlg->findChild<QPushButton*>(QStringLiteral("continueOfflineButton"))->click();
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        QVERIFY(rig.acc.modes->isOfflineMode());
        auto* badge = rig.find<BackendConnectionIcon>(QStringLiteral("backendConnectionIcon"));
        QCOMPARE(badge->accessibleName(), QStringLiteral("OFFLINE"));
        // In a special mode the badge on the home page is also the way out: a click on it opens
        // the dialog with the sign-in button.
        QTest::mouseClick(badge, Qt::LeftButton);
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("specialModeDialog"))));
        dlg->findChild<QPushButton*>(QStringLiteral("signInButton"))->click();
        QTRY_VERIFY(phonePage(rig));
        QVERIFY(rig.acc.modes->appMode() == AppMode::normal);
        // Leaving offline mode resets the hub exactly once.
        QCOMPARE(rig.acc.hubResets, 1);
        QCOMPARE(rig.acc.backend.calls().size(), 0);
    }

    // A stored sign-in restored at start goes straight to the home page.
    void restartWithStoredUserGoesHome() {
        LoginRig rig;
        UserModel u;
        u.uid = QStringLiteral("u-100");
        u.displayName = QStringLiteral("Sam");
        u.token = QStringLiteral("tok-100");
        rig.acc.secrets->write(Auth::kUserKey, u.toJson());
        // The user must be stored before init() reads it, and init() must finish before start(),
        // where the root picks its first page.
        runSync(rig.acc.auth->init());
        rig.start();
        // Compared without waiting: home has to be the very first page, with no phone page shown
        // in between.
        QCOMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        QVERIFY(!rig.window->findChild<LoginGetPhoneV*>());
        runSync(rig.acc.auth->signOut());
        // Signing out outside the pages must bring the phone page back too, and the stored user
        // must be gone.
        QTRY_VERIFY(phonePage(rig));
        QVERIFY(!rig.acc.secrets->read(Auth::kUserKey));
    }

    // An account without a name is asked for one once, after the code.
    void namePromptAfterSignIn() {
        LoginRig rig;
        // The user record has just an id, which makes the name prompt appear after the code.
        rig.acc.backend.account().user = Json{{"_id", "u-100"}};
        rig.start();
        toCodePage(rig);
        typeCode(rig, QStringLiteral("123456"));
        QWidget* dlg = nullptr;
        QTRY_VERIFY((dlg = rig.overlay(QStringLiteral("userNamePrompt"))));
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Enter on the empty field shows the field's own message and sends nothing to the profile
        // endpoint.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(dlg->findChild<QLabel*>(QStringLiteral("nameError"))->text(),
                 QStringLiteral("Enter a name or choose Not now."));
        QCOMPARE(rig.acc.backend.callsTo(QStringLiteral("/user/profile")).size(), 0);
        // The surrounding spaces are cut off: both the stored user and the request carry Kim.
        QTest::keyClicks(field, QStringLiteral("  Kim  "));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(rig.current()->objectName(), QStringLiteral("homePage"));
        QTRY_VERIFY(!rig.overlay(QStringLiteral("userNamePrompt")));
        QCOMPARE(rig.acc.auth->currentUser()->displayName, std::optional<QString>("Kim"));
        QCOMPARE(dumpJsonQ(rig.acc.backend.callsTo(QStringLiteral("/user/profile")).at(0).body),
                 QStringLiteral(R"({"name":"Kim"})"));
    }

    void codeCellsTakeAPastedCode() {
        PinCodeField field;
        // Pasting keeps just the digits, so the words and dashes fall away and 123456 is left.
        QApplication::clipboard()->setText(QStringLiteral("Your code: 12-34-56"));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.code(), QStringLiteral("123456"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        // Backspace leaves 12345. Then 9 takes the sixth cell, x is ignored as no digit, and 8
        // finds no free cell, which gives 123459.
        QTest::keyClicks(&field, QStringLiteral("9x8"));
        QCOMPARE(field.code(), QStringLiteral("123459"));
    }

    // Hidden or minimised is the background; losing the focus is not.
    void windowDrivesForeground() {
        LoginRig rig;
        rig.start();
        int resumed = 0;
        // The counter rises once for each return to the foreground. The window is already showing
        // when the step is added, so start-up does not count.
        AppLifecycle::instance().addResumeStep(QStringLiteral("probe"), [&resumed]() -> QCoro::Task<> {
            ++resumed;
            co_return;
        });
        QVERIFY(AppLifecycle::isForeground());
        QWidget other;
        other.show();
        // Another window of the application takes the focus while the first stays visible, which
        // must not count as going to the background.
        QApplication::setActiveWindow(&other);
        QApplication::processEvents();
        QVERIFY(AppLifecycle::isForeground());
        rig.window->hide();
        QTRY_VERIFY(!AppLifecycle::isForeground());
        // The hub's own flag must already agree once the lifecycle has changed, so it is checked
        // without a wait.
        QVERIFY(!WsHub::appForeground());
        rig.window->show();
        QTRY_VERIFY(AppLifecycle::isForeground());
        QVERIFY(WsHub::appForeground());
        // Resume steps are coroutines and may finish after the state has changed, hence the wait.
        QTRY_COMPARE(resumed, 1);
        rig.window->showMinimized();
        QTRY_VERIFY(!AppLifecycle::isForeground());
        rig.window->showNormal();
        QTRY_VERIFY(AppLifecycle::isForeground());
        // Minimising and restoring counts as a second round, just as hiding and showing did.
        QTRY_COMPARE(resumed, 2);
    }
};

HALVO_TEST(LoginFlowTest)
#include "tst_login.moc"
