// The whole start-up routine in its own process: the shell reaches the app, the theme
// controller is registered and attached, and the first-run language screen behaves.
#include "app/l10n/Localization.h"
#include "app/startup/Startup.h"
#include "app/theme/ThemeController.h"
#include "core/json/Json.h"
#include "core/util/ServiceRegistry.h"
#include "store/KeyValueBoxes.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/kit/LanguageInitV.h"
#include "ui/kit/Navigator.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"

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
    }

    void firstRunAsksForLanguageOnceAndAppliesIt() {
        std::exception_ptr failure;
        ui::AppBootstrap shell(startup::initializeApplication, ui::createAppRoot,
                               [&failure](std::exception_ptr e) { failure = e; });
        shell.resize(1024, 720);
        Navigator::setHost(&shell);
        shell.show();
        QTRY_VERIFY_WITH_TIMEOUT(shell.isReady() || shell.hasError(), 60000);
        QVERIFY2(!failure, qPrintable(shell.stage()));
        QVERIFY(shell.application());
        QCOMPARE(shell.application()->objectName(), QStringLiteral("appRoot"));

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
        Navigator::setHost(nullptr);
    }
};
HALVO_TEST(AppStartTest)

#include "tst_app_start.moc"
