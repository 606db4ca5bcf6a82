/*
 * Runs a confirmation question as a coroutine and answers it with a real mouse click. Each data
 * row gets a new window and page stack from init(), and cleanup() destroys them, so no dialog
 * carries over to the next row.
 */
#include "../kit/UiFixture.h"
#include "support/RunSync.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "ui/commands/CommandUi.h"
#include "ui/kit/PageStack.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

class CommandScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<UiHost> host;
    // A child of the host window, so it is valid only between init() and cleanup().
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
        // startTask returns once the coroutine suspends, leaving the dialog open for the click;
        // waiting for the result here would block.
        auto probe = startTask(ui.confirm(QStringLiteral("Remove?")));
        QWidget* dlg = host->overlay(QStringLiteral("dConfirmation"));
        QVERIFY(dlg);
        auto* b = dlg->findChild<QAbstractButton*>(button);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(probe->done);
        QCOMPARE(*probe->value, answer);
    }
};
HALVO_TEST(CommandScreensTest)
#include "tst_command_screens.moc"
