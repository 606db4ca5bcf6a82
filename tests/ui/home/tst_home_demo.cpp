// The demo modules as demo mode stores them and the home list reads them: every output
// shows the catalogue picture that fits its name, never the "unknown" mark.
#include "HomeFixture.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

class TestHomeDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoOutputsUseCatalogueIcons() {
        TempDir dir;
        auto service = demoModuleList(DocumentDb::open(dir.file(QStringLiteral("demo.db"))));
        const ModuleVMList list = runSync(service->calcModuleVms());
        QCOMPARE(int(list->size()), 2);
        for (const ModuleVM& vm : *list) {
            QVERIFY(vm.douts && !vm.douts->isEmpty());
            for (const ModuleDOut& o : *vm.douts) {
                QVERIFY2(o.icon, qPrintable(vm.mid));
                QVERIFY2(o.icon != &CIcon::unknown(), qPrintable(vm.mid + u' ' + o.name.value_or(QString())));
                QVERIFY(CIcon::values().contains(o.icon));
                // The picture matches what the output is called.
                const QString name = o.name.value_or(QString());
                const QString key = name.contains(u"Pump")    ? QStringLiteral("pump")
                                    : name.contains(u"Valve") ? QStringLiteral("faucet")
                                    : name.contains(u"Fan")   ? QStringLiteral("fan")
                                                              : QStringLiteral("lamp");
                QCOMPARE(o.icon->name, key);
            }
        }
    }
};

HALVO_TEST(TestHomeDemo)
#include "tst_home_demo.moc"
