// The home screen on the real road of a packet: the router stores it, the module list
// rebuilds the one module it names, and only that module's block redraws; a ping and a
// module's log text change nothing.
#include "HomeFixture.h"
#include "net/router/RouterFixture.h"
#include "net/vm/HomeModuleListService.h"
#include "store/StoreChanges.h"
#include "support/TestRegistry.h"
#include "ui/home/HomeView.h"
#include "ui/home/OutputTile.h"
#include "ui/theme/ThemeManager.h"

#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Counts whole-list builds and single-module builds of the real list service.
class CountingSource final : public IModuleListSource {
public:
    explicit CountingSource(std::shared_ptr<HomeModuleListService> inner) : m_inner(std::move(inner)) {}
    int full = 0, single = 0;
    QCoro::Task<ModuleVMList> calcModuleVms() override {
        ++full;
        return m_inner->calcModuleVms();
    }
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override {
        ++single;
        return m_inner->calcModuleVm(std::move(mid));
    }

private:
    std::shared_ptr<HomeModuleListService> m_inner;
};

void seed(DocumentDb& db, const QString& mid) {
    db.setData(db::datasStore(),
               js(QStringLiteral(R"({"t":"config","mid":"%1","type":2,"rc":2,"nodeName":"Hall %1"})")
                      .arg(mid)
                      .toUtf8()
                      .constData()),
               mid + QStringLiteral("-config"));
    db.setData(
        db::statesStore(),
        js(QStringLiteral(R"({"mid":"%1","douts":0,"uat":"2024-01-01T00:00:01.000Z"})").arg(mid).toUtf8().constData()),
        mid);
}

Json statePacket(const char* mid, int douts, const char* uat) {
    Json frame = Json::object();
    frame["header"] = Json::object({{"type", "EVT"}, {"src", mid}});
    frame["payload"] = Json::object({{"params", Json::object({{"t", "state"}, {"douts", douts}, {"uat", uat}})}});
    return frame;
}

}  // namespace

class TestHomePackets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ThemeManager::instance().ensureInstalled(); }

    void packetRedrawsOnlyItsModule() {
        RouterFixture f;
        // The seeding's own batch of changes goes out before the list listens, so the only
        // change the list hears is the packet's, however slow the machine.
        int batches = 0;
        QObject::connect(&f.db->changes(), &StoreChanges::changed, [&batches] { ++batches; });
        seed(*f.db, QStringLiteral("M1"));
        seed(*f.db, QStringLiteral("M2"));
        QTRY_VERIFY(batches > 0);
        auto service =
            std::make_shared<HomeModuleListService>(f.configs, f.states, f.data, std::make_shared<FakeHubLinkView>());
        auto source = std::make_shared<CountingSource>(service);
        ModuleListModel model(source);
        model.subscribe(&f.db->changes());
        HomeViewDeps deps;
        deps.modules = &model;
        deps.moduleSectionRedesign = [] { return true; };
        HomeView view(deps);
        view.resize(900, 700);
        view.show();
        QTRY_VERIFY(model.isLoaded());
        ModuleSectionV* m1 = view.block(QStringLiteral("M1"));
        ModuleSectionV* m2 = view.block(QStringLiteral("M2"));
        QVERIFY(m1 && m2);
        auto* tile = m1->findChild<RedesignedOutputTile*>(QStringLiteral("out-M1-0"));
        QVERIFY(tile && !tile->isOn());
        const int fullBefore = source->full, singleBefore = source->single;
        QSignalSpy changed(&model, &ModuleListModel::modulesChanged);

        f.feed(statePacket("M1", 1, "2024-01-01T00:00:02.000Z"));
        QTRY_COMPARE(changed.count(), 1);
        QApplication::processEvents();
        QVERIFY(tile->isOn());
        QCOMPARE(m1->updateCount(), 1);
        QCOMPARE(m2->updateCount(), 0);
        QCOMPARE(source->full, fullBefore);  // one module rebuilt, not the list
        QCOMPARE(source->single, singleBefore + 1);
        QCOMPARE(f.afterPackets, 1);

        // Nothing stored, nothing rebuilt, nothing redrawn.
        f.feed(QStringLiteral("__ping__"));
        f.feed(QStringLiteral("boot ok"));
        // An older state of the same module is dropped by the router.
        f.feed(statePacket("M1", 0, "2024-01-01T00:00:01.500Z"));
        QTest::qWait(50);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m1->updateCount(), 1);
        QVERIFY(tile->isOn());
        QCOMPARE(f.afterPackets, 2);  // the dropped state was a packet; the ping and the log line were not
    }
};

HALVO_TEST(TestHomePackets)
#include "tst_home_packets.moc"
