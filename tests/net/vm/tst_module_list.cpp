// The module list built from an open store and the hub's link view: both generations,
// hidden modules, module-id normalisation, local socket status, and damaged documents that
// must cost only their own module.
#include "core/time/Clock.h"
#include "net/vm/HomeModuleListService.h"
#include "net/vm/PrebuiltModuleList.h"
#include "store/DocumentDb.h"
#include "support/FakeHubLinkView.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QPromise>
#include <QTest>
#include <algorithm>

using namespace halvo;
using halvo::test::FakeHubLinkView;
using halvo::test::J;

namespace {

// A store whose reads fail, as a damaged database would: every read, or with inner only
// those of one store (and one record type there, when given).
class FailingDb final : public IDb {
public:
    FailingDb() = default;
    FailingDb(std::shared_ptr<IDb> inner, QString store, std::string type = {})
        : m_inner(std::move(inner)), m_store(std::move(store)), m_type(std::move(type)) {}
    std::vector<Json> query(const QString& store, const std::optional<FilterData>& filter) const override {
        const bool typeFails = m_type.empty() || (filter && filter->map.value("t", Json()) == m_type);
        if (!m_inner || (store == m_store && typeFails)) throw AppError(QStringLiteral("disk gone"));
        return m_inner->query(store, filter);
    }
    std::optional<Json> doc(const QString&, const QString&) const override { return std::nullopt; }
    QString setData(const QString&, const Json&, const std::optional<QString>& key, bool) override {
        return key.value_or(QString());
    }
    int deleteDocs(const QString&, const std::optional<FilterData>&) override { return 0; }

private:
    std::shared_ptr<IDb> m_inner;
    QString m_store;
    std::string m_type;
};

template <class List>
QStringList midsOf(const List& list) {
    QStringList out;
    for (const ModuleVM& vm : list) out << vm.mid;
    return out;
}

template <class List>
QList<int> generationsOf(const List& list) {
    QList<int> out;
    for (const ModuleVM& vm : list) out << vm.protocolGeneration;
    return out;
}

}  // namespace

class TestModuleList : public QObject {
    Q_OBJECT

    test::TempDir m_dir;
    std::shared_ptr<DocumentDb> m_db;
    std::shared_ptr<FakeHubLinkView> m_hub;
    std::unique_ptr<HomeModuleListService> m_service;

    // Records are written as raw maps, so damaged ones can be written too.
    void legacyConfig(const QString& mid, const QString& extra = {}) {
        m_db->setData(db::configsStore(), J(QStringLiteral(R"({"mid":"%1","type":2%2})").arg(mid, extra)), mid);
    }
    void state(const QString& mid, const QString& extra = {}) {
        m_db->setData(db::statesStore(), J(QStringLiteral(R"({"mid":"%1"%2})").arg(mid, extra)), mid);
    }
    void currentConfig(const QString& mid, const QString& extra = {}) {
        m_db->setData(db::datasStore(), J(QStringLiteral(R"({"t":"config","mid":"%1","type":2%2})").arg(mid, extra)),
                      mid + QStringLiteral("-config"));
    }
    void collection(const QString& mid, const QString& type, const QString& items) {
        m_db->setData(db::datasStore(),
                      J(QStringLiteral(R"({"t":"%1","_v":null,"_c":1,"mid":"%2","items":%3})").arg(type, mid, items)),
                      mid + u'-' + type);
    }
    std::vector<ModuleVM> build() { return m_service->build(); }

private Q_SLOTS:
    void init() {
        m_db = DocumentDb::open(m_dir.file(QStringLiteral("database-%1.db").arg(QTest::currentTestFunction())));
        m_hub = std::make_shared<FakeHubLinkView>();
        m_service =
            std::make_unique<HomeModuleListService>(std::make_shared<ConfigDao>(m_db), std::make_shared<StateDao>(m_db),
                                                    std::make_shared<DataDao>(m_db), m_hub);
    }
    void cleanup() {
        m_service.reset();
        m_db.reset();
    }

    // Legacy modules in store order; a current module with a legacy one's id takes its
    // place; modules without a state, or a current configuration without one, get none.
    void generationsMerge() {
        legacyConfig(QStringLiteral("a"));
        legacyConfig(QStringLiteral("b"));
        legacyConfig(QStringLiteral("no-state"));
        currentConfig(QStringLiteral("b"), QStringLiteral(R"(,"nodeName":"current b")"));
        currentConfig(QStringLiteral("c"));
        currentConfig(QStringLiteral("d-no-state"));
        for (const char* mid : {"a", "b", "c", "orphan-state"}) state(QString::fromLatin1(mid));

        const auto list = build();
        QCOMPARE(midsOf(list), (QStringList{"a", "b", "c"}));
        QCOMPARE(generationsOf(list), (QList<int>{0, 1, 1}));
        QCOMPARE(list[1].name, QStringLiteral("current b"));

        const auto current = m_service->buildV1();
        QCOMPARE(midsOf(current), (QStringList{"b", "c"}));
        // The asynchronous form gives the same list.
        const ModuleVMList viaTask = test::runSync(m_service->calcModuleVms());
        QCOMPARE(midsOf(*viaTask), midsOf(list));

        // One module built alone is the one the whole list holds.
        for (const ModuleVM& vm : list) {
            const std::optional<ModuleVM> alone = test::runSync(m_service->calcModuleVm(vm.mid));
            QVERIFY(alone);
            QCOMPARE(alone->toString(), vm.toString());
            QCOMPARE(alone->protocolGeneration, vm.protocolGeneration);
        }
        for (const char* mid : {"no-state", "d-no-state", "orphan-state", "unknown"})
            QVERIFY(!m_service->buildModule(QString::fromLatin1(mid)));
        m_hub->show(QStringLiteral("c"), false);
        QVERIFY(!m_service->buildModule(QStringLiteral("c")));
    }

    // Hidden only by an entry whose show flag is false; undecided or missing entries show.
    void hiddenModules() {
        for (const char* mid : {"a", "b", "c", "d"}) {
            legacyConfig(QString::fromLatin1(mid));
            currentConfig(QString::fromLatin1(mid) + QStringLiteral("1"));
            state(QString::fromLatin1(mid));
            state(QString::fromLatin1(mid) + QStringLiteral("1"));
        }
        m_hub->show(QStringLiteral("a"), false);
        m_hub->show(QStringLiteral("b"), std::nullopt);
        m_hub->show(QStringLiteral("c"), true);
        m_hub->show(QStringLiteral("a1"), false);
        QCOMPARE(midsOf(build()), (QStringList{"b", "c", "d", "b1", "c1", "d1"}));
    }

    // The device list and the local sockets know a module by its id without the first
    // "velto-"; the state is matched by the full id.
    void normalisedIds() {
        legacyConfig(QStringLiteral("velto-ABC"));
        state(QStringLiteral("velto-ABC"));
        state(QStringLiteral("ABC"), QStringLiteral(R"(,"rssi":-1)"));  // not this module's state
        currentConfig(QStringLiteral("xvelto-Q"));
        state(QStringLiteral("xvelto-Q"));

        m_hub->client(QStringLiteral("other"), WSReconnectStatus::connected);
        m_hub->client(QStringLiteral("velto-ABC"), WSReconnectStatus::connecting);
        m_hub->client(QStringLiteral("ABC"), WSReconnectStatus::connected);  // a later client is not asked
        m_hub->client(QStringLiteral("xQ"), WSReconnectStatus::closed);
        auto list = build();
        QCOMPARE(midsOf(list), (QStringList{"velto-ABC", "xvelto-Q"}));
        QVERIFY(list[0].localStatus == WSReconnectStatus::connecting);
        QVERIFY(!list[0].rssi);
        QVERIFY(list[1].localStatus == WSReconnectStatus::closed);

        m_hub->show(QStringLiteral("ABC"), false);
        m_hub->show(QStringLiteral("xQ"), false);
        QVERIFY(build().empty());

        m_hub->entries.clear();
        m_hub->clients.clear();
        list = build();
        QVERIFY(list[0].localStatus == WSReconnectStatus::disconnected);
    }

    // Collections, backend status and outputs come from the store by exact module id.
    void currentModuleFromStore() {
        currentConfig(QStringLiteral("m"), QStringLiteral(R"(,"rc":4,"cf":8192)"));
        state(QStringLiteral("m"), QStringLiteral(R"(,"douts":132,"sensors":[{"i":1,"values":[20.5]}])"));
        collection(QStringLiteral("m"), QStringLiteral("douts"), QStringLiteral(R"([{"i":2,"n":"Two"},{"i":7}])"));
        collection(QStringLiteral("m"), QStringLiteral("groups"),
                   QStringLiteral(R"([{"i":1,"n":"G","items":[{"t":1,"i":7}]}])"));
        collection(QStringLiteral("m"), QStringLiteral("sensors"), QStringLiteral(R"([{"i":1,"values":[{"t":2}]}])"));
        collection(QStringLiteral("M"), QStringLiteral("scenes"), QStringLiteral(R"([{"i":1,"n":"not for m"}])"));
        collection(QStringLiteral("m"), QStringLiteral("scheds"), QStringLiteral("[]"));
        const QString received = ts::formatIso8601Utc(Clock::defaultClock().now());
        m_db->setData(
            db::datasStore(),
            J(QStringLiteral(R"({"t":"bstat","mid":"m","online":true,"_backendReceivedAt":"%1"})").arg(received)),
            QStringLiteral("m-bstat"));

        const auto list = build();
        QCOMPARE(list.size(), size_t(1));
        const ModuleVM& vm = list[0];
        QList<int64_t> ids;
        for (const auto& d : vm.outputs()) ids << d.id;
        QCOMPARE(ids, (QList<int64_t>{2, 7}));
        QCOMPARE(vm.getSwichById(2)->state, 1);
        QCOMPARE(vm.getSwichById(7)->state, 1);
        QCOMPARE(vm.getSwichById(7)->group->name, QStringLiteral("G"));
        QCOMPARE(vm.getSensorById(1, 0)->to_string_for_ui(), QStringLiteral("20.5°"));
        QVERIFY(!vm.scenes);
        QVERIFY(vm.scheds && vm.scheds->isEmpty());
        QVERIFY(!vm.acs);
        QVERIFY(vm.reportedPresence == CloudPresence::connected);
        QCOMPARE(vm.offline, std::optional<bool>(false));
    }

    // One unreadable document (wrong kinds, unknown type, bad item) costs only its own
    // module, or only its own collection; the rest of the list is built.
    void damagedDocuments() {
        legacyConfig(QStringLiteral("good0"));
        legacyConfig(QStringLiteral("badkind0"), QStringLiteral(R"(,"nodeName":5)"));
        legacyConfig(QStringLiteral("unknowntype0"));
        m_db->setData(db::configsStore(), J(R"({"mid":"unknowntype0","type":99})"), QStringLiteral("unknowntype0"));
        currentConfig(QStringLiteral("good1"));
        currentConfig(QStringLiteral("badkind1"), QStringLiteral(R"(,"v":[1])"));
        currentConfig(QStringLiteral("notype1"));
        m_db->setData(db::datasStore(), J(R"({"t":"config","mid":"notype1"})"), QStringLiteral("notype1-config"));
        currentConfig(QStringLiteral("baditems1"), QStringLiteral(R"(,"rc":2)"));
        collection(QStringLiteral("baditems1"), QStringLiteral("douts"), QStringLiteral(R"([{"i":0},5])"));
        collection(QStringLiteral("baditems1"), QStringLiteral("scenes"), QStringLiteral(R"([{"i":"x"}])"));
        currentConfig(QStringLiteral("badstate1"));
        for (const char* mid : {"good0", "badkind0", "unknowntype0", "good1", "badkind1", "notype1", "baditems1"})
            state(QString::fromLatin1(mid));
        state(QStringLiteral("badstate1"), QStringLiteral(R"(,"rssi":"strong")"));

        LogA::setPrintEnabled(false);
        const auto list = build();
        LogA::setPrintEnabled(true);
        QCOMPARE(midsOf(list), (QStringList{"good0", "baditems1", "good1"}));
        const ModuleVM& partial = list[1];
        QCOMPARE(partial.outputs().size(), 2);  // numbered by "rc" when the collection is unreadable
        QVERIFY(!partial.scenes);
        QCOMPARE(m_service->buildModule(QStringLiteral("baditems1"))->outputs().size(), 2);
        for (const char* mid : {"badkind0", "unknowntype0", "badkind1", "notype1", "badstate1"})
            QVERIFY(!m_service->buildModule(QString::fromLatin1(mid)));
        bool warned = false;
        for (const auto& e : LogA::entries()) warned = warned || e.message.contains(QLatin1String("unknowntype0"));
        QVERIFY(warned);

        // Reopened with a cut line and one nested past the bound among the records, the list
        // built ahead from the store as opened is the one a build from the store gives.
        m_db->sync();
        const QString path = m_db->path();
        m_service.reset();
        m_db.reset();
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write(R"({"key":"good1-douts","store":"datas","value":{"t":"douts","mid":"good1","items":[{"i":1)"
                   "\n");
        file.write(R"({"key":"good0","store":"states","value":{"mid":"good0","x":)" + QByteArray(100, '[') +
                   QByteArray(100, ']') + "}}\n");
        file.close();
        const std::shared_ptr<DocumentDb> reopened = DocumentDb::open(path);
        LogA::setPrintEnabled(false);
        const ModuleVMList ahead =
            PrebuiltModuleList::build(reopened->snapshot({db::configsStore(), db::statesStore(), db::datasStore()}));
        const HomeModuleListService fromStore(std::make_shared<ConfigDao>(reopened),
                                              std::make_shared<StateDao>(reopened), std::make_shared<DataDao>(reopened),
                                              m_hub);
        const std::vector<ModuleVM> expected = fromStore.build();
        LogA::setPrintEnabled(true);
        QCOMPARE(midsOf(*ahead), (QStringList{"good0", "baditems1", "good1"}));
        QVERIFY(std::equal(ahead->begin(), ahead->end(), expected.begin(), expected.end()));
        // The file's own lines, checked by position at the open and parsed only by the build,
        // give the very modules that were written.
        QVERIFY(std::equal(ahead->begin(), ahead->end(), list.begin(), list.end()));
    }

    // The list built ahead from the store as opened stands in for the first build only
    // while it is what a build would give now; otherwise the first build reads the store.
    void prebuiltFirstList_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QStringList>("mids");
        QTest::newRow("as opened") << "" << true << QStringList{"a", "b", "c"};
        QTest::newRow("a module the hub hides") << "hide b" << true << QStringList{"a", "c"};
        QTest::newRow("a write of another store") << "other store" << true << QStringList{"a", "b", "c"};
        QTest::newRow("a module written since") << "new state" << false << QStringList{"a", "b", "c", "d"};
        QTest::newRow("a module removed since") << "delete" << false << QStringList{"b", "c"};
        QTest::newRow("a local link up") << "link up" << false << QStringList{"a", "b", "c"};
        QTest::newRow("the build failed") << "failed" << false << QStringList{"a", "b", "c"};
    }
    void prebuiltFirstList() {
        QFETCH(QString, change);
        QFETCH(bool, taken);
        QFETCH(QStringList, mids);
        m_db = DocumentDb::open(m_dir.file(QStringLiteral("prebuilt-%1.db").arg(QTest::currentDataTag())));
        legacyConfig(QStringLiteral("a"));
        currentConfig(QStringLiteral("b"));
        currentConfig(QStringLiteral("c"));
        currentConfig(QStringLiteral("d"));
        for (const char* mid : {"a", "b", "c"}) state(QString::fromLatin1(mid));
        QPromise<ModuleVMList> building;
        building.start();
        if (change == QLatin1String("failed"))
            building.setException(std::make_exception_ptr(AppError(QStringLiteral("disk gone"))));
        else
            building.addResult(
                PrebuiltModuleList::build(m_db->snapshot({db::configsStore(), db::statesStore(), db::datasStore()})));
        const ModuleVMList ahead = change == QLatin1String("failed") ? nullptr : building.future().result();
        building.finish();
        // Written before the offer, so unseen by it: tells the list built ahead apart.
        currentConfig(QStringLiteral("c"), QStringLiteral(R"(,"nodeName":"renamed")"));
        auto builder =
            std::make_shared<HomeModuleListService>(std::make_shared<ConfigDao>(m_db), std::make_shared<StateDao>(m_db),
                                                    std::make_shared<DataDao>(m_db), m_hub);
        PrebuiltFirstSource source(builder, m_hub, std::make_shared<PrebuiltModuleList>(building.future(), *m_db));

        if (change == QLatin1String("hide b")) m_hub->show(QStringLiteral("b"), false);
        if (change == QLatin1String("other store"))
            m_db->setData(QStringLiteral("prefs"), J(R"({"x":1})"), QStringLiteral("x"));
        if (change == QLatin1String("new state")) state(QStringLiteral("d"));
        if (change == QLatin1String("delete")) m_db->deleteDocs(db::configsStore());
        if (change == QLatin1String("link up")) m_hub->client(QStringLiteral("b"), WSReconnectStatus::connected);

        LogA::setPrintEnabled(false);
        const ModuleVMList first = test::runSync(source.calcModuleVms());
        LogA::setPrintEnabled(true);
        QCOMPARE(midsOf(*first), mids);
        const auto nameOfC = [](const ModuleVMList& list) {
            for (const ModuleVM& vm : *list)
                if (vm.mid == QLatin1String("c")) return vm.name.value_or(QString());
            return QString();
        };
        QCOMPARE(nameOfC(first) != QLatin1String("renamed"), taken);
        if (change == QLatin1String("as opened")) QCOMPARE(first, ahead);  // taken whole, not copied
        if (change == QLatin1String("link up"))
            QCOMPARE(int(first->at(1).localStatus), int(WSReconnectStatus::connected));
        // Offered once: the next build reads the store.
        const ModuleVMList second = test::runSync(source.calcModuleVms());
        QCOMPARE(midsOf(*second), mids);
        QCOMPARE(nameOfC(second), QStringLiteral("renamed"));
    }

    void failingStoreFailsTheCall() {
        auto db = std::make_shared<FailingDb>();
        HomeModuleListService service(std::make_shared<ConfigDao>(db), std::make_shared<StateDao>(db),
                                      std::make_shared<DataDao>(db), m_hub);
        QVERIFY_THROWS_EXCEPTION(AppError, test::runSync(service.calcModuleVms()));
    }

    // The list built ahead reads its record kinds on several threads: a read that fails on
    // any of them fails the whole build, as one read after another would.
    void failingReadFailsTheBuildAhead_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("type");
        QTest::newRow("legacy configs") << db::configsStore() << QString();
        QTest::newRow("states") << db::statesStore() << QString();
        QTest::newRow("current configs") << db::datasStore() << QStringLiteral("config");
        QTest::newRow("sensors") << db::datasStore() << QStringLiteral("sensors");
        QTest::newRow("battery states") << db::datasStore() << QStringLiteral("bstat");
    }
    void failingReadFailsTheBuildAhead() {
        QFETCH(QString, store);
        QFETCH(QString, type);
        m_db = DocumentDb::open(m_dir.file(QStringLiteral("ahead-%1.db").arg(QTest::currentDataTag())));
        legacyConfig(QStringLiteral("a"));
        currentConfig(QStringLiteral("b"));
        for (const char* mid : {"a", "b"}) state(QString::fromLatin1(mid));
        const auto frozen = [this] {
            return m_db->snapshot({db::configsStore(), db::statesStore(), db::datasStore()});
        };
        QCOMPARE(midsOf(*PrebuiltModuleList::build(frozen())), (QStringList{"a", "b"}));
        QVERIFY_THROWS_EXCEPTION(AppError, PrebuiltModuleList::build(std::make_shared<FailingDb>(
                                               frozen(), store, type.toStdString())));
    }

    void awaitingData_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("not loaded yet") << false << QStringList{};
        QTest::newRow("loaded") << true << QStringList{"b", "B"};
    }
    void awaitingData() {
        QFETCH(bool, enabled);
        QFETCH(QStringList, expected);
        FakeHubLinkView hub;
        hub.show(QStringLiteral("a"), true);  // has a view model
        hub.show(QStringLiteral("b"), true);
        hub.show(QStringLiteral("hidden"), false);
        hub.show(QStringLiteral("undecided"), std::nullopt);
        hub.show(QStringLiteral("B"), true);  // ids compare exactly
        QStringList got;
        for (const WsListEntry& e :
             HomeModuleListService::approvedDevicesAwaitingData(hub.entries, QStringList{"a", "velto-b", "x"}, enabled))
            got << e.mid;
        QCOMPARE(got, expected);
    }
};

HALVO_TEST(TestModuleList)
#include "tst_module_list.moc"
