// The demo modules as demo mode stores them and the home list reads them: every output
// shows a picture of the icon catalogue, never the "unknown" mark.
#include "HomeFixture.h"
#include "app/modes/DemoModeService.h"
#include "net/vm/HomeModuleListService.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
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
        auto db = DocumentDb::open(dir.file(QStringLiteral("demo.db")));
        const Micros now = Clock::defaultClock().now();
        for (const QString& mid : {DemoModeService::kDemoMid1, DemoModeService::kDemoMid2}) {
            for (const DemoModeService::SeedDoc& d : DemoModeService::demoDatas(mid, now))
                db->setData(db::datasStore(), d.map, d.key);
            db->setData(db::statesStore(), DemoModeService::demoState(mid, now), mid);
        }
        HomeModuleListService service(std::make_shared<ConfigDao>(db), std::make_shared<StateDao>(db),
                                      std::make_shared<DataDao>(db), std::make_shared<NoHub>());
        const ModuleVMList list = runSync(service.calcModuleVms());
        QCOMPARE(int(list->size()), 2);
        for (const ModuleVM& vm : *list) {
            QVERIFY(vm.douts && !vm.douts->isEmpty());
            for (const ModuleDOut& o : *vm.douts) {
                QVERIFY2(o.icon, qPrintable(vm.mid));
                QVERIFY2(o.icon != &CIcon::unknown(), qPrintable(vm.mid + u' ' + o.name.value_or(QString())));
                QVERIFY(CIcon::values().contains(o.icon));
            }
        }
    }
};

HALVO_TEST(TestHomeDemo)
#include "tst_home_demo.moc"
