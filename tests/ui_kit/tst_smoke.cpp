/*
 * Shows a confirmation question in an empty window, clicks its confirm button and expects the
 * answer true.
 */
#include "ui/kit/Dialogs.h"
#include "ui/kit/Navigator.h"
#include "ui/theme/ThemeManager.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QPushButton>
#include <QTest>

using namespace halvo;

class TestSmoke : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void confirm() {
        ThemeManager::instance().ensureInstalled();
        QWidget host;
        host.resize(800, 600);
        host.show();
        Navigator::setHost(&host);
        auto task = dConfirmation(QStringLiteral("Delete?"));
        // Searched at once, before the task is awaited: the dialog has to exist when dConfirmation
        // returns, and the click comes before runSync.
        auto* b = host.findChild<QPushButton*>(QStringLiteral("confirmButton"));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
        auto r = halvo::test::runSync(std::move(task));
        QCOMPARE(r, std::optional<bool>(true));
    }
};
HALVO_TEST(TestSmoke)
#include "tst_smoke.moc"
