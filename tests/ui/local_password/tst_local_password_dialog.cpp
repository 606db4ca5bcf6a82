/*
 * Runs the local password dialog from prompt to answer inside a test window, with a scripted
 * module in place of a real one. Each test but the first starts a prompt as a coroutine, finds the
 * dialog among the host's overlays, then types and clicks as a user would. The dialog's submit
 * callback leads into the script, which notes the password and then accepts, refuses or throws.
 * The result comes back through the probe, while error texts and notices are read from the
 * widgets. The script's flags are plain shared state, so a test must set them before the click
 * they are meant to affect.
 */
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/LocalPasswordDialog.h"
#include "ui/kit/UiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::test;

namespace {

// What the module says to each password: accepted, refused, or unreachable (throws);
// it can hold its answer until released.
class ModuleScript : public QObject {
    Q_OBJECT
public:
    QString accepted;
    bool unreachable = false;
    bool hold = false;
    QStringList tried;
    void release() { Q_EMIT released(); }
Q_SIGNALS:
    void released();
};

// The password is taken by value because it must live in the coroutine frame across the wait
// below. The script is a raw pointer, so it has to outlive the task.
QCoro::Task<bool> answer(ModuleScript* s, QString password) {
    // Noted before any wait or throw, so `tried` also counts attempts that hang or fail.
    s->tried << password;
    // `hold` is read once per call, but `unreachable` only after the release, so a test can still
    // change the outcome of a held check.
    if (s->hold) co_await qCoro(s, &ModuleScript::released);
    if (s->unreachable) throw AppError(QStringLiteral("no route"));
    co_return password == s->accepted;
}

// Gives null for a null dialog as well as for a missing child; findChild also searches nested
// widgets.
template <typename T>
T* child(QWidget* dlg, const QString& name) {
    return dlg ? dlg->findChild<T*>(name) : nullptr;
}

QString noticeText() {
    AppNoticeCard* c = AppNotice::current();
    return c ? c->text() : QString();
}

// This is a coroutine so that `prompt` lives in its frame until the answer arrives. Returning the
// inner task directly would destroy the prompt while the dialog is still open.
QCoro::Task<bool> ask(ModuleScript* s, QString label, QString details) {
    LocalPasswordRequest r;
    r.address = QStringLiteral("127.0.0.1:1");
    r.mid = QStringLiteral("M1");
    r.label = std::move(label);
    r.details = std::move(details);
    // The lambda is no coroutine itself: it copies the pointer into the frame of `answer`, so a
    // suspended check doesn't depend on the closure.
    r.submit = [s](QString pw) { return answer(s, std::move(pw)); };
    LocalPasswordPrompt prompt;
    co_return co_await prompt.askLocalPassword(std::move(r));
}

}  // namespace

class TestLocalPasswordDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function. AppNotice is reached through static calls
    // rather than through the host, so its guard is reset separately.
    void init() {
        host = std::make_unique<UiHost>();
        AppNotice::resetGuard();
    }
    void cleanup() { host.reset(); }

    void noWindowGivesFalse() {
        // Drops the host that init has just made, so the prompt has no window to open in and must
        // end by itself with false.
        host.reset();
        ModuleScript s;
        QCOMPARE(runSync(ask(&s, QStringLiteral("Hall (M1)"), QStringLiteral("ID: M1 | IP: 127.0.0.1:1"))), false);
    }

    // Texts, obscured field with focus, and the modal rules: neither Escape nor a click
    // outside closes it; Cancel answers false.
    void showsTheModuleAndCancels() {
        ModuleScript s;
        auto probe = startTask(ask(&s, QStringLiteral("Hall (M1)"), QStringLiteral("ID: M1 | IP: 127.0.0.1:1")));
        // Looked up without waiting: the dialog has to be open by the time startTask returns.
        QWidget* dlg = host->overlay(QStringLiteral("localPasswordDialog"));
        QVERIFY(dlg);
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("title"))->text(), QStringLiteral("Local password"));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("bodyText"))->text(),
                 QStringLiteral("Enter the local password for Hall (M1)."));
        QCOMPARE(child<QLabel>(dlg, QStringLiteral("detailsText"))->text(), QStringLiteral("ID: M1 | IP: 127.0.0.1:1"));
        auto* field = child<QLineEdit>(dlg, QStringLiteral("passwordField"));
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        // Focus may only arrive through the event loop, hence the retrying check.
        QTRY_VERIFY(field->hasFocus());
        QTest::mouseClick(child<QPushButton>(dlg, QStringLiteral("eyeButton")), Qt::LeftButton);
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QCOMPARE(child<QPushButton>(dlg, QStringLiteral("unlockButton"))->text(), QStringLiteral("Unlock"));

        QTest::keyClick(dlg, Qt::Key_Escape);
        // The point (2, 2) is in the overlay's own coordinates, near its top left corner and away
        // from the card.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(host->overlay(QStringLiteral("localPasswordDialog")));
        QVERIFY(!probe->done);
        QTest::mouseClick(child<QPushButton>(dlg, QStringLiteral("cancelButton")), Qt::LeftButton);
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->value, std::optional<bool>(false));
        QVERIFY(s.tried.isEmpty());
    }

    // 32 characters are refused before anything is sent; 31 are sent.
    void lengthLimit() {
        ModuleScript s;
        s.accepted = QString(31, u'x');
        auto probe = startTask(ask(&s, QStringLiteral("Hall"), QStringLiteral("IP: 1")));
        QWidget* dlg = host->overlay(QStringLiteral("localPasswordDialog"));
        auto* field = child<QLineEdit>(dlg, QStringLiteral("passwordField"));
        field->setText(QString(32, u'x'));
        QTest::keyClick(field, Qt::Key_Return);
        auto* dialog = static_cast<LocalPasswordDialog*>(dlg);
        QCOMPARE(dialog->errorText(), QStringLiteral("Password is too long."));
        // Checked right after the key press, so the refusal must come from the dialog itself and
        // not from a finished check.
        QVERIFY(s.tried.isEmpty());
        field->setText(QString(31, u'x'));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->value, std::optional<bool>(true));
        QCOMPARE(s.tried, QStringList{QString(31, u'x')});
        QCOMPARE(noticeText(), QStringLiteral("Local password accepted for Hall"));
    }

    // A wrong password keeps the dialog open with its error and "Retry"; an unreachable
    // module says so; controls are disabled while a check runs.
    void wrongThenUnreachableThenRight() {
        ModuleScript s;
        s.accepted = QStringLiteral("right");
        auto probe = startTask(ask(&s, QStringLiteral("Hall"), QStringLiteral("IP: 1")));
        auto* dialog = static_cast<LocalPasswordDialog*>(host->overlay(QStringLiteral("localPasswordDialog")));
        auto* field = child<QLineEdit>(dialog, QStringLiteral("passwordField"));
        auto* unlock = child<QPushButton>(dialog, QStringLiteral("unlockButton"));
        auto* cancel = child<QPushButton>(dialog, QStringLiteral("cancelButton"));

        // Setting this after the prompt has started is early enough, as the script isn't asked
        // until Unlock is clicked.
        s.hold = true;
        QTest::keyClicks(field, QStringLiteral("wrong"));
        QTest::mouseClick(unlock, Qt::LeftButton);
        QVERIFY(dialog->isBusy());
        QVERIFY(!field->isEnabled() && !unlock->isEnabled() && !cancel->isEnabled());
        // Cleared for later attempts; the one already waiting goes on only through release().
        s.hold = false;
        s.release();
        QTRY_VERIFY(!dialog->isBusy());
        QCOMPARE(dialog->errorText(), QStringLiteral("Wrong password. Try again or cancel."));
        QCOMPARE(unlock->text(), QStringLiteral("Retry"));
        // The refused text stays and is selected, so typing replaces it.
        QCOMPARE(field->selectedText(), QStringLiteral("wrong"));
        QCOMPARE(noticeText(), QStringLiteral("Wrong local password for Hall"));
        QVERIFY(!probe->done);

        // The field still holds "wrong", but the throw comes before the comparison, so the outcome
        // is "could not check" and not "wrong password".
        s.unreachable = true;
        QTest::mouseClick(unlock, Qt::LeftButton);
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("Could not check password. Try again or cancel."));
        QCOMPARE(noticeText(), QStringLiteral("Could not check local password for Hall"));

        s.unreachable = false;
        field->setText(QStringLiteral("right"));
        QTest::mouseClick(unlock, Qt::LeftButton);
        QTRY_VERIFY(probe->done);
        QCOMPARE(probe->value, std::optional<bool>(true));
    }

private:
    std::unique_ptr<UiHost> host;
};

HALVO_TEST(TestLocalPasswordDialog)
#include "tst_local_password_dialog.moc"
