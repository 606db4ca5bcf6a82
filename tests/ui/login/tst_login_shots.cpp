// Pictures of the phone page, the code page and the second-password dialog in English and
// Persian, light and dark: they must draw, show every character and mirror in Persian.
#include "LoginRig.h"
#include "app/l10n/Localization.h"
#include "core/log/LogA.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/login/LoginDialogs.h"
#include "ui/login/PhoneField.h"
#include "ui/login/PinCodeVerificationV.h"
#include "ui/nav/Navigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// For each row of theme and language the test sets both for the whole process, opens the phone
// page in a narrow window and walks through its filled and error states, the code page and the
// password dialog. shoot() checks and saves a picture of each state. No step waits for the
// backend: the code page is opened through the navigator, and the errors come from local checks.
class LoginShotsTest : public QObject {
    Q_OBJECT

    void shoot(LoginRig& rig, const QString& name) {
        // Pending layout and style changes are handled first, so the picture shows the finished
        // state.
        QApplication::processEvents();
        const QImage img = rig.window->grab().toImage();
        // A page that failed to draw has few colours; more than 20 is taken as real content.
        QVERIFY2(distinctColours(img) > 20, qPrintable(name + QStringLiteral(" looks blank")));
        const QStringList missing = missingGlyphs(rig.window.get());
        QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing.join(QStringLiteral("; "))));
        QVERIFY(img.save(QDir(shotDir()).filePath(name + QStringLiteral(".png"))));
    }

private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    // Theme and language stay set after a row, so they are put back once at the end.
    void cleanupTestCase() { halvo::test::resetShotMode(); }

    void pages_data() { halvo::test::addShotRows(); }
    void pages() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        ThemeManager::instance().ensureInstalled();
        ThemeManager::instance().applyDark(dark);
        Localization::apply(AppLocale{lang, {}});
        ThemeManager::instance().applyLocale(AppLocale{lang, {}});
        QApplication::processEvents();
        const bool rtl = lang == QLatin1String("fa");
        const QString tag = QString::fromLatin1(QTest::currentDataTag());

        LoginRig rig({480, 860});
        rig.start();
        auto* page = qobject_cast<LoginGetPhoneV*>(rig.current());
        QVERIFY(page);
        // Typed without a dial code, the number is read in the rig's starting country, US.
        QTest::keyClicks(page->phoneField()->edit(), QStringLiteral("2015550123"));
        // Numbers stay left to right; the page itself mirrors.
        QCOMPARE(page->phoneField()->countryButton()->mapTo(page, QPoint()).x() <
                     page->phoneField()->edit()->mapTo(page, QPoint()).x(),
                 true);
        auto* welcome = rig.find<QLabel>(QStringLiteral("welcomeTitle"));
        QCOMPARE(welcome->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        shoot(rig, QStringLiteral("LoginGetPhoneV_") + tag);
        // Selecting the text and deleting it leaves the field blank, so Enter brings up the error
        // for the second picture.
        QTest::keyClick(page->phoneField()->edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(page->phoneField()->edit(), Qt::Key_Backspace);
        QTest::keyClick(page->phoneField()->edit(), Qt::Key_Return);
        QVERIFY(!page->phoneField()->error().isEmpty());
        shoot(rig, QStringLiteral("LoginGetPhoneV_error_") + tag);

        ScreenArgs number;
        number.text = QStringLiteral("+12015550123");
        // Opening the page directly skips the SMS request that Enter on the phone page would make.
        auto* code = qobject_cast<PinCodeVerificationV*>(rig.app->navigator()->open(Screen::loginCode, number));
        QVERIFY(code);
        // Four of six digits are too few, so the error shows at once and nothing is sent.
        QTest::keyClicks(code->codeField(), QStringLiteral("1234"));
        QTest::keyClick(code->codeField(), Qt::Key_Return);
        QVERIFY(code->errorShown());
        const QString countdown = rig.find<QLabel>(QStringLiteral("countdown"))->text();
        // The escapes are the Persian digits one, two and zero: the same 120 in the user's script.
        QCOMPARE(countdown, rtl ? QString::fromUtf8("\u06F1\u06F2\u06F0") : QStringLiteral("120"));
        shoot(rig, QStringLiteral("PinCodeVerificationV_") + tag);

        // The coroutine opens the dialog before it first waits, so the overlay can be looked up on
        // the next line; its task is held while the dialog is open.
        auto task = dSecondPassword();
        QWidget* dlg = rig.overlay(QStringLiteral("secondPasswordDialog"));
        QVERIFY(dlg);
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("secret"));
        shoot(rig, QStringLiteral("secondPasswordDialog_") + tag);
        // Escape cancels the dialog before the rig and its window are taken down.
        QTest::keyClick(dlg, Qt::Key_Escape);
    }
};

HALVO_TEST(LoginShotsTest)
#include "tst_login_shots.moc"
