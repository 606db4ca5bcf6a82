// The shared module list: only newer builds replace the shown list, store changes of
// module data start a rebuild, a failed build keeps what is shown.
#include "net/vm/ModuleListModel.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QHash>
#include <numeric>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorosignal.h>

using namespace halvo;

namespace {

class Gate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

ModuleVMList listOf(std::initializer_list<const char*> mids) {
    std::vector<ModuleVM> list;
    for (const char* mid : mids) {
        ModuleVM vm;
        vm.mid = QString::fromLatin1(mid);
        list.push_back(vm);
    }
    return std::make_shared<const std::vector<ModuleVM>>(std::move(list));
}

// Each build waits for its own gate, so a test decides the order builds finish in.
class GatedSource final : public IModuleListSource {
public:
    std::vector<std::unique_ptr<Gate>> gates;
    std::vector<ModuleVMList> results;
    QHash<QString, ModuleVM> singles;  // what a rebuild of one module alone gives, at once
    int calls = 0;

    void expect(ModuleVMList result) {
        gates.push_back(std::make_unique<Gate>());
        results.push_back(std::move(result));
    }
    QCoro::Task<ModuleVMList> calcModuleVms() override {
        const auto n = static_cast<size_t>(calls++);
        Gate* gate = gates.at(n).get();
        ModuleVMList result = results.at(n);
        co_await qCoro(gate, &Gate::opened);
        co_return result;
    }
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override {
        if (!singles.contains(mid)) co_return std::nullopt;
        co_return singles.value(mid);
    }
};

// Modules by id with a name each.
ModuleVMList named(std::initializer_list<std::pair<const char*, const char*>> modules) {
    std::vector<ModuleVM> list;
    for (const auto& [mid, name] : modules) {
        ModuleVM vm;
        vm.mid = QString::fromLatin1(mid);
        vm.name = QString::fromLatin1(name);
        list.push_back(vm);
    }
    return std::make_shared<const std::vector<ModuleVM>>(std::move(list));
}

QStringList namesOf(const ModuleVMList& list) {
    QStringList out;
    for (const ModuleVM& vm : *list) out << vm.name.value_or(QString());
    return out;
}

// Builds at once: a fresh list of "m" and "n" per call, or a failure; single modules
// alone only when supportsSingle is set (as the store's builder does).
class CountingSource final : public IModuleListSource {
public:
    int calls = 0;
    int singleCalls = 0;
    bool fail = false;
    bool supportsSingle = false;
    QCoro::Task<ModuleVMList> calcModuleVms() override {
        ++calls;
        if (fail) throw AppError(QStringLiteral("store gone"));
        co_return listOf({"m", "n"});
    }
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override {
        ++singleCalls;
        if (!supportsSingle || mid == u"gone") co_return std::nullopt;
        ModuleVM vm;
        vm.mid = mid;
        vm.name = QStringLiteral("rebuilt %1").arg(singleCalls);
        co_return vm;
    }
};

// A listing of many modules; each module alone rebuilds with a name that counts its
// rebuilds.
class ManySource final : public IModuleListSource {
public:
    explicit ManySource(int n) {
        for (int i = 0; i < n; ++i) mids << QStringLiteral("m%1").arg(i);
    }
    QStringList mids;
    QHash<QString, int> rebuilds;
    QCoro::Task<ModuleVMList> calcModuleVms() override {
        std::vector<ModuleVM> list;
        for (const QString& mid : std::as_const(mids)) {
            ModuleVM vm;
            vm.mid = mid;
            list.push_back(vm);
        }
        co_return std::make_shared<const std::vector<ModuleVM>>(std::move(list));
    }
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override {
        ModuleVM vm;
        vm.mid = mid;
        vm.name = QStringLiteral("rebuilt %1").arg(++rebuilds[mid]);
        co_return vm;
    }
};

QStringList midsOf(const ModuleVMList& list) {
    QStringList out;
    for (const ModuleVM& vm : *list) out << vm.mid;
    return out;
}

}  // namespace

class TestModuleListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void olderBuildFinishingLastDoesNotWin() {
        auto source = std::make_shared<GatedSource>();
        const ModuleVMList older = listOf({"old"});
        const ModuleVMList newer = listOf({"new", "newer"});
        source->expect(older);
        source->expect(newer);
        ModuleListModel model(source);
        QSignalSpy changed(&model, &ModuleListModel::modulesChanged);
        QSignalSpy loaded(&model, &ModuleListModel::loadedChanged);
        QVERIFY(model.modules()->empty());
        QVERIFY(!model.isLoaded());

        auto first = model.refresh();
        auto second = model.refresh();
        Q_EMIT source->gates[1]->opened();
        QCOMPARE(test::runSync(std::move(second)).get(), newer.get());
        Q_EMIT source->gates[0]->opened();
        // The older build completes with the list shown, which stays the newer one.
        QCOMPARE(test::runSync(std::move(first)).get(), newer.get());
        QCOMPARE(model.modules().get(), newer.get());
        QCOMPARE(model.sequence(), 2u);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(loaded.count(), 1);
        QVERIFY(model.isLoaded());

        // Lists computed elsewhere follow the same rule.
        const quint64 stale = model.nextSequence();
        const quint64 fresh = model.nextSequence();
        QVERIFY(model.publish(fresh, listOf({"fresh"})));
        QVERIFY(!model.publish(stale, listOf({"stale"})));
        QCOMPARE(midsOf(model.modules()), QStringList{"fresh"});
        QCOMPARE(loaded.count(), 1);
    }

    // A whole build takes turns of the event loop; a module rebuilt alone meanwhile keeps
    // that newer view when the whole build lands, every other module takes the whole one.
    void wholeBuildOvertakenByOneModuleKeepsBoth() {
        auto source = std::make_shared<GatedSource>();
        source->expect(named({{"a", "a1"}, {"b", "b1"}}));
        source->expect(named({{"a", "a2"}, {"b", "b2"}, {"c", "c2"}}));
        ModuleListModel model(source);
        auto first = model.refresh();
        Q_EMIT source->gates[0]->opened();
        test::runSync(std::move(first));

        auto whole = model.refresh();
        ModuleVM b;
        b.mid = QStringLiteral("b");
        b.name = QStringLiteral("b3");
        source->singles.insert(b.mid, b);
        test::runSync(model.refreshModules({QStringLiteral("b")}));
        QCOMPARE(namesOf(model.modules()), QStringList({"a1", "b3"}));
        QSignalSpy changed(&model, &ModuleListModel::modulesChanged);
        Q_EMIT source->gates[1]->opened();
        test::runSync(std::move(whole));
        QCOMPARE(namesOf(model.modules()), QStringList({"a2", "b3", "c2"}));
        QCOMPARE(changed.count(), 1);
    }

    // A module rebuilt alone takes its place, or every place of a module id listed twice;
    // the other places keep their view models.
    void moduleRebuildTakesEveryPlaceOfItsId_data() {
        QTest::addColumn<QStringList>("mids");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("listed once") << QStringList{"a", "b", "c"} << QStringList{"a1", "b2", "c1"};
        QTest::newRow("listed twice") << QStringList{"b", "a", "b"} << QStringList{"b2", "a1", "b2"};
    }
    void moduleRebuildTakesEveryPlaceOfItsId() {
        QFETCH(QStringList, mids);
        QFETCH(QStringList, expected);
        std::vector<ModuleVM> list;
        for (const QString& mid : mids) {
            ModuleVM vm;
            vm.mid = mid;
            vm.name = mid + u'1';
            list.push_back(vm);
        }
        auto source = std::make_shared<GatedSource>();
        source->expect(std::make_shared<const std::vector<ModuleVM>>(std::move(list)));
        ModuleListModel model(source);
        auto first = model.refresh();
        Q_EMIT source->gates[0]->opened();
        test::runSync(std::move(first));
        const ModuleVMList before = model.modules();
        ModuleVM b;
        b.mid = QStringLiteral("b");
        b.name = QStringLiteral("b2");
        source->singles.insert(b.mid, b);
        test::runSync(model.refreshModules({QStringLiteral("b")}));
        QCOMPARE(namesOf(model.modules()), expected);
        const ModuleVMList after = model.modules();
        for (std::size_t i = 0; i < after->size(); ++i)
            if ((*after)[i].mid != u"b") QCOMPARE(after->entries()[i].get(), before->entries()[i].get());
    }

    // One rebuild per batch that touches module data; other stores are ignored.
    void storeChangesRebuild() {
        auto source = std::make_shared<CountingSource>();
        ModuleListModel model(source);
        StoreChanges changes;
        model.subscribe(&changes);
        QSignalSpy changed(&model, &ModuleListModel::modulesChanged);

        changes.post({QStringLiteral("states"), QStringLiteral("m"), QStringLiteral("m")});
        changes.post({QStringLiteral("datas"), QStringLiteral("m-douts"), QStringLiteral("m")});
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(source->calls, 1);

        changes.post({QStringLiteral("dev"), QStringLiteral("state.server_url"), {}});
        QTest::qWait(20);
        QCOMPARE(source->calls, 1);

        changes.post({QStringLiteral("configs"), {}, {}, StoreChangeKind::clear});
        QTRY_COMPARE(changed.count(), 2);

        // A failed rebuild is logged and the shown list stays.
        const ModuleVMList shown = model.modules();
        source->fail = true;
        LogA::setPrintEnabled(false);
        changes.post({QStringLiteral("states"), QStringLiteral("m"), QStringLiteral("m")});
        QTRY_COMPARE(source->calls, 3);
        LogA::setPrintEnabled(true);
        QCOMPARE(model.modules().get(), shown.get());
        QVERIFY_THROWS_EXCEPTION(AppError, test::runSync(model.refresh()));
        QCOMPARE(model.modules().get(), shown.get());

        model.subscribe(nullptr);
        source->fail = false;
        changes.post({QStringLiteral("states"), QStringLiteral("m"), QStringLiteral("m")});
        QTest::qWait(20);
        QCOMPARE(source->calls, 4);
    }

    // The remote-access bit shows at once in a new list; a list a screen still holds does
    // not change under it.
    void remoteAccessFlag() {
        auto source = std::make_shared<CountingSource>();
        ModuleListModel model(source);
        test::runSync(model.refresh());
        const ModuleVMList held = model.modules();
        QVERIFY(!held->front().statusFlags.has(StatusFlags::remoteAccessEnabled));

        model.setRemoteAccessFlag(QStringLiteral("m"), true);
        QVERIFY(model.find(QStringLiteral("m"))->statusFlags.has(StatusFlags::remoteAccessEnabled));
        QVERIFY(!held->front().statusFlags.has(StatusFlags::remoteAccessEnabled));
        QVERIFY(!model.find(QStringLiteral("n"))->statusFlags.has(StatusFlags::remoteAccessEnabled));
        QCOMPARE(model.sequence(), 2u);

        model.setRemoteAccessFlag(QStringLiteral("m"), false);
        QVERIFY(!model.find(QStringLiteral("m"))->statusFlags.has(StatusFlags::remoteAccessEnabled));
        model.setRemoteAccessFlag(QStringLiteral("unknown"), true);  // nothing to change
        QCOMPARE(model.sequence(), 3u);
        QVERIFY(!model.find(QStringLiteral("unknown")));
    }

    // A batch that names its modules rebuilds those alone, each in its place; a module that
    // is not listed, or has no view model now, or a change of a whole store, rebuilds all.
    void perModuleRebuilds() {
        auto source = std::make_shared<CountingSource>();
        source->supportsSingle = true;
        ModuleListModel model(source);
        StoreChanges changes;
        model.subscribe(&changes);
        QSignalSpy changed(&model, &ModuleListModel::modulesChanged);

        changes.post({QStringLiteral("states"), QStringLiteral("m"), QStringLiteral("m")});
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(source->calls, 1);  // nothing listed yet: the whole list
        const ModuleVMList before = model.modules();

        changes.post({QStringLiteral("datas"), QStringLiteral("n-douts"), QStringLiteral("n")});
        changes.post({QStringLiteral("dev"), QStringLiteral("x"), {}});
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(source->calls, 1);
        QCOMPARE(midsOf(model.modules()), (QStringList{"m", "n"}));
        QCOMPARE(model.find(QStringLiteral("n"))->name, QStringLiteral("rebuilt 2"));
        QVERIFY(!model.find(QStringLiteral("m"))->name);
        QVERIFY(!before->back().name);  // the list a screen held is untouched

        changes.post({QStringLiteral("states"), QStringLiteral("new"), QStringLiteral("new")});
        QTRY_COMPARE(changed.count(), 3);
        QCOMPARE(source->calls, 2);
        changes.post({QStringLiteral("states"), QStringLiteral("gone"), QStringLiteral("gone")});
        QTRY_COMPARE(changed.count(), 4);
        QCOMPARE(source->calls, 3);
        changes.post({QStringLiteral("datas"), {}, {}, StoreChangeKind::clear});
        QTRY_COMPARE(changed.count(), 5);
        QCOMPARE(source->calls, 4);

        QCOMPARE(ModuleListModel::modulesNamed(
                     QList<StoreChange>{{QStringLiteral("states"), QStringLiteral("a"), QStringLiteral("a")},
                                        {QStringLiteral("datas"), QStringLiteral("a-x"), QStringLiteral("a")}}),
                 std::optional<QStringList>(QStringList{"a"}));
        QVERIFY(!ModuleListModel::modulesNamed(QList<StoreChange>{{QStringLiteral("datas"), QStringLiteral("k"), {}}}));
    }

    // A burst that names more modules than a turn takes is rebuilt over several turns, each
    // module once, the last packets' modules too; the list keeps its order throughout.
    void burstRebuiltAShareATurn() {
        const int n = 3 * ModuleListModel::kModulesPerTurn + 5;
        auto source = std::make_shared<ManySource>(n);
        ModuleListModel model(source);
        test::runSync(model.refresh());
        StoreChanges changes;
        model.subscribe(&changes);
        QList<int> shares;
        connect(&model, &ModuleListModel::listChanged, this,
                [&shares](const ModuleListDelta& d) { shares << int(d.changed.size()); });

        for (const QString& mid : std::as_const(source->mids)) changes.post({QStringLiteral("states"), mid, mid});
        QTRY_COMPARE(source->rebuilds.size(), n);
        QTRY_COMPARE(std::accumulate(shares.begin(), shares.end(), 0), n);
        QVERIFY2(shares.size() >= 4, qPrintable(QStringLiteral("%1 lists").arg(shares.size())));
        for (int share : std::as_const(shares)) QVERIFY(share <= ModuleListModel::kModulesPerTurn);
        for (const QString& mid : std::as_const(source->mids))
            QCOMPARE(model.find(mid)->name, QStringLiteral("rebuilt 1"));
        QCOMPARE(midsOf(model.modules()), source->mids);

        // A change of a module during or after the shares is never lost: it is rebuilt again.
        shares.clear();
        for (const QString& mid : std::as_const(source->mids)) changes.post({QStringLiteral("states"), mid, mid});
        QTRY_VERIFY(!shares.isEmpty());
        changes.post({QStringLiteral("states"), QStringLiteral("m0"), QStringLiteral("m0")});
        QTRY_COMPARE(std::accumulate(shares.begin(), shares.end(), 0) >= n, true);
        QTRY_VERIFY(source->rebuilds.value(QStringLiteral("m0")) >= 2);
        QTRY_COMPARE(model.find(QStringLiteral("m0"))->name,
                     QStringLiteral("rebuilt %1").arg(source->rebuilds.value(QStringLiteral("m0"))));
    }
};

HALVO_TEST(TestModuleListModel)
#include "tst_module_list_model.moc"
