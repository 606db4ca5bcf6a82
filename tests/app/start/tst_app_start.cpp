// The whole start-up routine in its own process: the shell reaches the app, the theme
// controller is registered and attached, the first-run language screen behaves, and the
// demo number leads to a working home screen.
#include "app/l10n/Localization.h"
#include "app/startup/Startup.h"
#include "app/theme/ThemeController.h"
#include "core/json/Json.h"
#include "core/util/ServiceRegistry.h"
#include "net/hub/WsHub.h"
#include "store/KeyValueBoxes.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/home/HomeView.h"
#include "ui/home/OutputTile.h"
#include "ui/login/LanguageInitV.h"
#include "ui/kit/PageStack.h"
#include "ui/login/LoginGetPhoneV.h"
#include "ui/login/PhoneField.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace halvo;

class AppStartTest : public QObject {
    Q_OBJECT
    test::TempDir m_home;

private Q_SLOTS:
    void initTestCase() {
        // The database and the secret store follow the home folder even in test mode.
        qputenv("HOME", m_home.path().toUtf8());
        KeyValueBoxes::setDirectory(m_home.file(QStringLiteral("boxes")));
        // Start-up steps that call the backend must reach nothing but this machine.
        KeyValueBoxes::open(KeyValueBoxes::kDev)
            ->put(QStringLiteral("state.server_url"), jsonText(QStringLiteral("http://127.0.0.1:9")));
        // No discovery: the home screen's hub would otherwise ask the local network.
        KeyValueBoxes::open(KeyValueBoxes::kWsHub)->put(QStringLiteral("mdns_enabled"), Json(false));
    }

    void firstRunAsksForLanguageOnceAndAppliesIt() {
        std::exception_ptr failure;
        ui::AppBootstrap shell(startup::initializeApplication, ui::createAppRoot,
                               [&failure](std::exception_ptr e) { failure = e; });
        shell.resize(1024, 720);
        WindowHost::setHost(&shell);
        shell.show();
        QTRY_VERIFY_WITH_TIMEOUT(shell.isReady() || shell.hasError(), 60000);
        QVERIFY2(!failure, qPrintable(shell.stage()));
        QVERIFY(shell.application());
        // The update gate stands around the root application.
        QCOMPARE(shell.application()->objectName(), QStringLiteral("appUpdateGate"));
        QVERIFY(shell.application()->findChild<QWidget*>(QStringLiteral("appRoot")));

        ThemeController* controller = ThemeController::to();
        QVERIFY(controller);
        QVERIFY(!controller->locale());

        // Nothing stored yet: the language screen covers the window after the first frame.
        LanguageInitV* screen = nullptr;
        QTRY_VERIFY((screen = shell.findChild<LanguageInitV*>()) && screen->isVisible());
        QCOMPARE(screen->geometry(), shell.rect());
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("languageCard_fa")), Qt::LeftButton);
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(!shell.findChild<LanguageInitV*>());

        QCOMPARE(controller->locale()->languageCode, QStringLiteral("fa"));
        QCOMPARE(KeyValueBoxes::defaultBox()->get(QStringLiteral("locale"))->get<std::string>(), "fa_");
        QCOMPARE(Localization::activeLanguage(), QStringLiteral("fa"));
        QTRY_COMPARE(shell.layoutDirection(), Qt::RightToLeft);

        // The demo number signs in without a network; the real home screen lists the demo
        // modules, starts the hub, and a tile switches its output through the command layer.
        LoginGetPhoneV* phone = nullptr;
        QTRY_VERIFY((phone = shell.findChild<LoginGetPhoneV*>()) && phone->isVisible());
        QLineEdit* edit = phone->phoneField()->edit();
        QTest::keyClicks(edit, QStringLiteral("+1 704 440 9318"));
        QTest::keyClick(edit, Qt::Key_Return);
        HomeView* home = nullptr;
        QTRY_VERIFY((home = shell.findChild<HomeView*>()) && home->isVisible());
        QTRY_VERIFY(home->block(QStringLiteral("DEMO-PELI-001")) && home->block(QStringLiteral("DEMO-PELI-002")));
        QTRY_VERIFY(WsHub::I() && WsHub::I()->isInitialized());
        // Tiles are rebuilt when their module changes: look them up by name each time.
        const QString name = QStringLiteral("out-DEMO-PELI-001-0");
        auto tile = [&] { return home->findChild<OutputCell*>(name); };
        QTRY_VERIFY(tile() && tile()->isVisible());
        const bool wasOn = tile()->isOn();
        QTest::mouseClick(tile(), Qt::LeftButton);
        QTRY_VERIFY(tile() && tile()->isOn() != wasOn);
        WindowHost::setHost(nullptr);
    }
};
HALVO_TEST(AppStartTest)

#include "tst_app_start.moc"
