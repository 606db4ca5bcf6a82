#include "../kit/UiFixture.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "ui/commands/CommandUi.h"
#include "ui/commands/ModuleScreens.h"
#include "ui/kit/PageStack.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

QCoro::Task<bool> openAndWait(QWidget* page) {
    co_await pushAndWaitClosed(page);
    co_return true;
}

ModuleVM legacyModule() {
    ModuleVM m;
    m.mid = QStringLiteral("M1");
    m.name = QStringLiteral("Pump <b>house</b>");
    ModuleDOut out;
    out.id = 0;
    out.name = QStringLiteral("Valve");
    m.douts = shareList<ModuleDOut>({out});
    return m;
}

}  // namespace

class CommandScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<UiHost> host;
    PageStack* stack = nullptr;

private Q_SLOTS:
    void init() {
        host = std::make_unique<UiHost>();
        auto* layout = new QVBoxLayout(host->window.get());
        stack = new PageStack(host->window.get());
        layout->addWidget(stack);
        auto* home = new QWidget;
        home->setObjectName(QStringLiteral("homePage"));
        stack->push(home);
    }
    void cleanup() { host.reset(); }

    // The module screen stays open until it is closed; the caller's wait ends then, and its
    // settings action is the one handed in.
    void moduleScreenWaitsForClose() {
        int settingsTaps = 0;
        auto probe = startTask(openAndWait(createModuleScreen(legacyModule(), [&] { ++settingsTaps; })));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("moduleDetailsPage"));
        QVERIFY(!probe->done);
        auto* action = host->find<QAbstractButton>(QStringLiteral("moduleSettingsAction"));
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        QCOMPARE(settingsTaps, 1);
        // A module's name is shown as text, never as markup.
        const auto labels = stack->currentWidget()->findChildren<QLabel*>();
        bool titled = false;
        for (QLabel* l : labels)
            titled = titled || (l->text() == u"Pump <b>house</b>" && l->textFormat() == Qt::PlainText);
        QVERIFY(titled);
        closeTopPage();
        QTRY_VERIFY(probe->done);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("homePage"));
        // The first page is never closed.
        closeTopPage();
        QCOMPARE(stack->count(), 1);
    }

    void currentModuleHasNoSettingsAction() {
        ModuleVM m = legacyModule();
        m.protocolGeneration = 1;
        auto probe = startTask(openAndWait(createModuleScreen(m, {})));
        QVERIFY(!host->find<QAbstractButton>(QStringLiteral("moduleSettingsAction")));
        closeTopPage();
        QTRY_VERIFY(probe->done);
    }

    void settingsScreenWithoutConfiguration() {
        auto probe = startTask(openAndWait(createModuleSettingsScreen(legacyModule(), std::nullopt)));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("moduleSettingsPage"));
        QVERIFY(host->find<QLabel>(QStringLiteral("moduleSettingsMissing")));
        closeTopPage();
        QTRY_VERIFY(probe->done);
    }

    // The command layer's questions: only a confirmation counts as yes.
    void confirmation_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << "confirmButton" << true;
        QTest::newRow("no") << "cancelButton" << false;
    }
    void confirmation() {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        CommandUi ui;
        auto probe = startTask(ui.confirm(QStringLiteral("Remove?")));
        QWidget* dlg = host->overlay(QStringLiteral("dConfirmation"));
        QVERIFY(dlg);
        auto* b = dlg->findChild<QAbstractButton*>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(probe->done);
        QCOMPARE(*probe->value, answer);
    }

    // Without a window there is nothing to open: the wait ends at once.
    void noStackEndsAtOnce() {
        WindowHost::setHost(nullptr);
        QVERIFY(runSync(openAndWait(createModuleScreen(legacyModule(), {}))));
    }
};
HALVO_TEST(CommandScreensTest)
#include "tst_command_screens.moc"
