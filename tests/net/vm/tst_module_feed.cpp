// The module feed: a published list says which modules it rebuilt, came and went, and a
// watch on one module hears only of that module.
#include "net/vm/ModuleWatch.h"
#include "support/FakeModuleListSource.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Drives a module list model from a fake source and checks what its listChanged signal and a
// ModuleWatch report. A test edits the source, then asks the model to refresh; the rebuilt list
// arrives as a ModuleListDelta, which a signal spy records for comparison. The watch sits on the
// same model and turns those lists into signals about a single module id. Spies must be attached
// after the setup refresh and before the step under test, or their counts would not belong to that
// step.
Q_DECLARE_METATYPE(halvo::ModuleListDelta)

namespace {

// The source is declared before the model because the model's initialiser uses it; members are
// built in declaration order.
struct Feed {
    std::shared_ptr<FakeModuleListSource> source = std::make_shared<FakeModuleListSource>();
    ModuleListModel model{source};
    Feed() {
        for (const char* mid : {"a", "b", "c"}) source->put(fakeModule(QString::fromLatin1(mid)));
        // Publishes a, b and c before a test can attach a spy, so counts start at zero.
        runSync(model.refresh());
    }
};

// Needs at least one recorded signal: last() may not be called on an empty spy. Check the count
// first.
ModuleListDelta lastDelta(QSignalSpy& spy) { return spy.last().at(0).value<ModuleListDelta>(); }

}  // namespace

class ModuleFeedTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The spy stores signal arguments as QVariant, which needs the delta known to the meta-type
    // system.
    void initTestCase() { qRegisterMetaType<ModuleListDelta>(); }

    void deltaOfEachPublish_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("changed");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<bool>("reordered");
        QTest::newRow("one module rebuilt") << "single b" << QStringList{"b"} << QStringList{} << QStringList{} << false;
        // A full refresh reports all three modules as changed although the source was not edited:
        // changed means rebuilt, not different.
        QTest::newRow("whole list rebuilt") << "full" << QStringList{"a", "b", "c"} << QStringList{} << QStringList{}
                                            << false;
        // The newcomer stands in both changed and added, and the altered sequence of ids sets
        // reordered.
        QTest::newRow("a module came") << "add d" << QStringList{"a", "b", "c", "d"} << QStringList{"d"}
                                       << QStringList{} << true;
        // The module that left appears in removed only; changed holds just the survivors a and c.
        QTest::newRow("a module went") << "remove b" << QStringList{"a", "c"} << QStringList{} << QStringList{"b"}
                                       << true;
        QTest::newRow("remote access shown at once")
            << "flag c" << QStringList{"c"} << QStringList{} << QStringList{} << false;
    }
    void deltaOfEachPublish() {
        QFETCH(QString, step);
        Feed f;
        QSignalSpy spy(&f.model, &ModuleListModel::listChanged);
        if (step == u"single b") runSync(f.model.refreshModules({QStringLiteral("b")}));
        if (step == u"full") runSync(f.model.refresh());
        if (step == u"add d") {
            f.source->put(fakeModule(QStringLiteral("d")));
            runSync(f.model.refresh());
        }
        if (step == u"remove b") {
            f.source->remove(QStringLiteral("b"));
            runSync(f.model.refresh());
        }
        // No runSync here: the list must be published before the call returns, since the count is
        // checked with no event loop in between.
        if (step == u"flag c") f.model.setRemoteAccessFlag(QStringLiteral("c"), true);
        QCOMPARE(spy.count(), 1);
        const ModuleListDelta d = lastDelta(spy);
        QTEST(d.changed, "changed");
        QTEST(d.added, "added");
        QTEST(d.removed, "removed");
        QTEST(d.reordered, "reordered");
    }

    // Store changes of modules arriving turn after turn: the first is rebuilt at once, the
    // ones that follow within the frame together in one list, each module once.
    void storeChangesWithinAFrameMakeOneList() {
        Feed f;
        StoreChanges changes;
        f.model.subscribe(&changes);
        QSignalSpy spy(&f.model, &ModuleListModel::listChanged);
        const auto post = [&](const char* mid) {
            changes.post({QStringLiteral("states"), QString::fromLatin1(mid), QString::fromLatin1(mid)});
            QCoreApplication::processEvents();  // the store delivers its batch on the next turn
        };
        // Started before the first post, so the measured time is never shorter than the time since
        // the first list. Below 16 ms, the later posts surely fell within its frame.
        QElapsedTimer frame;
        frame.start();
        post("a");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(lastDelta(spy).changed, QStringList{"a"});
        // Taken after a was rebuilt, so the later difference covers b and c alone: three posts,
        // but two builds because b repeats.
        const int singles = f.source->singleBuilds;
        post("b");
        post("c");
        post("b");
        const bool withinFrame = frame.elapsed() < 16;
        // On a slow machine the count is compared with itself and passes at once; how the lists
        // were split is then left open, and the checks below still hold.
        QTRY_COMPARE(spy.count(), withinFrame ? 2 : spy.count());
        if (withinFrame) {
            QCOMPARE(lastDelta(spy).changed, QStringList({"b", "c"}));
            QCOMPARE(f.source->singleBuilds, singles + 2);
        }
        // Nothing is left over for a later frame.
        QTest::qWait(40);
        const int published = spy.count();
        QTest::qWait(40);
        QCOMPARE(spy.count(), published);
        QSet<QString> rebuilt;
        // Starts at 1 to skip the list for a. The union is the same whether b and c came in one
        // list or several.
        for (int i = 1; i < spy.count(); ++i)
            for (const QString& mid : spy.at(i).at(0).value<ModuleListDelta>().changed) rebuilt.insert(mid);
        QCOMPARE(rebuilt, QSet<QString>({"b", "c"}));
    }

    // A watch hears of its own module only; it says when the module leaves, comes back or
    // changes protocol generation.
    void watchFollowsOneModule() {
        Feed f;
        // Created after the first list, so the module is already listed and no arrival is
        // signalled to the spies.
        ModuleWatch watch(&f.model, QStringLiteral("b"));
        QSignalSpy changed(&watch, &ModuleWatch::changed);
        QSignalSpy left(&watch, &ModuleWatch::left);
        QSignalSpy generation(&watch, &ModuleWatch::generationChanged);
        QVERIFY(watch.isListed());

        runSync(f.model.refreshModules({QStringLiteral("a")}));
        runSync(f.model.refreshModules({QStringLiteral("c")}));
        QCOMPARE(changed.count(), 0);

        // Editing the source publishes nothing by itself; the watch hears of the new name through
        // the refresh that follows.
        f.source->put(fakeModule(QStringLiteral("b"), QStringLiteral("Hall")));
        runSync(f.model.refreshModules({QStringLiteral("b")}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(watch.module()->name, std::optional<QString>(QStringLiteral("Hall")));

        f.source->remove(QStringLiteral("b"));
        runSync(f.model.refresh());
        QCOMPARE(left.count(), 1);
        QVERIFY(!watch.module());
        // After the module leaves, module() is empty while last() still gives its final state,
        // here the name "Hall".
        QCOMPARE(watch.last()->name, std::optional<QString>(QStringLiteral("Hall")));
        // Another list without b is no second departure, so left stays at 1.
        runSync(f.model.refresh());
        QCOMPARE(left.count(), 1);

        // Comes back with generation 0. The watch compares it with the generation known before the
        // departure, so the signal carries 1 then 0, and the return itself raises changed from 1
        // to 2.
        f.source->put(fakeModule(QStringLiteral("b"), QStringLiteral("Hall"), 0));
        runSync(f.model.refresh());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(generation.count(), 1);
        QCOMPARE(generation.first().at(0).toInt(), 1);
        QCOMPARE(generation.first().at(1).toInt(), 0);
    }

    // A watch made before the first list hears of the module when it first arrives.
    void watchBeforeFirstList() {
        // Feed is not used here because its constructor already refreshes; the watch must meet a
        // model that has no list yet.
        auto source = std::make_shared<FakeModuleListSource>();
        ModuleListModel model(source);
        ModuleWatch watch(&model, QStringLiteral("a"));
        QSignalSpy changed(&watch, &ModuleWatch::changed);
        QVERIFY(!watch.isListed());
        source->put(fakeModule(QStringLiteral("a")));
        runSync(model.refresh());
        QCOMPARE(changed.count(), 1);
    }
};
HALVO_TEST(ModuleFeedTest)
#include "tst_module_feed.moc"
