// The home screen on the real road of a packet: the router stores it, the module list
// rebuilds the one module it names, and only that module's block redraws; a ping and a
// module's log text change nothing.
#include "HomeFixture.h"
#include "net/router/RouterFixture.h"
#include "net/vm/HomeModuleListService.h"
#include "store/StoreChanges.h"
#include "support/TestRegistry.h"
#include "ui/home/DeviceCard.h"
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

// Counts the paints inside some widgets (theirs and their children's).
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(const QList<QWidget*>& widgets) {
        for (QWidget* w : widgets) {
            m_counts.insert(w, 0);
            m_owner.insert(w, w);
            w->installEventFilter(this);
            for (QWidget* child : w->findChildren<QWidget*>()) {
                m_owner.insert(child, w);
                child->installEventFilter(this);
            }
        }
    }
    int of(QWidget* w) const { return m_counts.value(w); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            if (QObject* owner = m_owner.value(o)) ++m_counts[static_cast<QWidget*>(owner)];
        return false;
    }

private:
    QHash<QObject*, QObject*> m_owner;
    QHash<QWidget*, int> m_counts;
};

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

        const ModuleVMList before = model.modules();
        // Both blocks made and painted before the paints are counted.
        QTRY_VERIFY(!view.hasPending() && m1->isBuilt() && m2->isBuilt());
        QTest::qWait(30);
        PaintCounter paints({m1, m2});

        f.feed(statePacket("M1", 1, "2024-01-01T00:00:02.000Z"));
        QTRY_COMPARE(changed.count(), 1);
        QTRY_VERIFY(!view.hasPending());
        QTRY_VERIFY(paints.of(m1) > 0);
        QVERIFY(tile->isOn());
        QCOMPARE(m1->updateCount(), 1);
        QCOMPARE(m2->updateCount(), 0);
        QCOMPARE(paints.of(m2), 0);
        QCOMPARE(source->full, fullBefore);  // one module rebuilt, not the list
        QCOMPARE(source->single, singleBefore + 1);
        // The list's other view models are the ones shown before, not copies.
        const ModuleVMList after = model.modules();
        QCOMPARE(after->size(), before->size());
        for (std::size_t i = 0; i < after->size(); ++i)
            QCOMPARE(after->entries()[i].get() == before->entries()[i].get(), (*after)[i].mid != QLatin1String("M1"));
        QCOMPARE(f.afterPackets, 1);

        // Nothing stored, nothing rebuilt, nothing redrawn.
        f.feed(QStringLiteral("__ping__"));
        f.feed(QStringLiteral("boot ok"));
        // An older state of the same module is dropped by the router.
        f.feed(statePacket("M1", 0, "2024-01-01T00:00:01.500Z"));
        QTest::qWait(50);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(paints.of(m2), 0);
        QCOMPARE(m1->updateCount(), 1);
        QVERIFY(tile->isOn());
        QCOMPARE(f.afterPackets, 2);  // the dropped state was a packet; the ping and the log line were not

        // The next state of the module reads its state alone: its configuration and
        // collections are kept from the build before until one of them is written.
        const int reads = service->moduleReads();
        f.feed(statePacket("M1", 0, "2024-01-01T00:00:03.000Z"));
        QTRY_COMPARE(changed.count(), 2);
        QTRY_VERIFY(!tile->isOn());
        QCOMPARE(service->moduleReads(), reads);
        f.db->patchData(db::datasStore(), QStringLiteral("M1-config"), js(R"({"nodeName":"Porch"})"));
        QTRY_COMPARE(changed.count(), 3);
        QCOMPARE(service->moduleReads(), reads + 1);
        QTRY_COMPARE(view.block(QStringLiteral("M1"))->module().name, std::optional<QString>(QStringLiteral("Porch")));
        QCOMPARE(m2->updateCount(), 0);
    }

    // The classic cards of a module that cannot be reached are faded; a packet that switches
    // one output repaints that card, not its neighbours (a fade over the whole grid would
    // paint every card of the block again).
    void fadedCardRepaintsAlone() {
        RouterFixture f;
        int batches = 0;
        QObject::connect(&f.db->changes(), &StoreChanges::changed, [&batches] { ++batches; });
        seed(*f.db, QStringLiteral("M1"));
        QTRY_VERIFY(batches > 0);
        auto service =
            std::make_shared<HomeModuleListService>(f.configs, f.states, f.data, std::make_shared<FakeHubLinkView>());
        ModuleListModel model(service);
        model.subscribe(&f.db->changes());
        HomeViewDeps deps;
        deps.modules = &model;  // no links: nothing can be reached
        HomeView view(deps);
        view.resize(900, 700);
        view.show();
        QTRY_VERIFY(model.isLoaded());
        QTRY_VERIFY(view.block(QStringLiteral("M1")) && view.block(QStringLiteral("M1"))->isBuilt());
        ModuleSectionV* m1 = view.block(QStringLiteral("M1"));
        auto* first = m1->findChild<DeviceCard*>(QStringLiteral("out-M1-0"));
        auto* second = m1->findChild<DeviceCard*>(QStringLiteral("out-M1-1"));
        QVERIFY(first && second);
        QVERIFY(first->isDimmed() && second->isDimmed());
        QTRY_VERIFY(!view.hasPending());
        QTest::qWait(300);  // whatever the first frames animate has settled
        PaintCounter paints({first, second});

        f.feed(statePacket("M1", 1, "2024-01-01T00:00:02.000Z"));
        QTRY_VERIFY(first->isOn());
        QTRY_VERIFY(paints.of(first) > 0);
        QTest::qWait(300);
        QCOMPARE(paints.of(second), 0);
        QVERIFY(!second->isOn());
    }
};

HALVO_TEST(TestHomePackets)
#include "tst_home_packets.moc"
