// Building the module list from an open store: 200 modules, half legacy and half current,
// every current one with full collections. Reported per build and per module, against the
// plain reads of the same records in the same run (the part of a build that is the store's).
#include "net/vm/HomeModuleListService.h"
#include "net/vm/PrebuiltModuleList.h"
#include "store/DocumentDb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace halvo;

namespace {

// Keep this divisible by four. Index parity decides legacy or current, so an even count gives
// equal halves, and BM_RebuildOneModule takes index kModules / 2 + 1, which must be odd to land on
// a current module: 200 gives 101, while 202 would give 102, a legacy one.
constexpr int kModules = 200;

// Stands in for the hub's links with two plain lists. They are public so that Fixture can fill
// them before any build asks for them.
class NoHub final : public IHubLinkView {
public:
    QList<WsListEntry> entries;
    QList<HubLocalClient> clients;
    QList<WsListEntry> deviceEntries() const override { return entries; }
    QList<HubLocalClient> localClients() const override { return clients; }
};

// Calls item with 0 to n - 1 in order, so each item works out its own id from the index. It starts
// from an array, so n = 0 gives [] and not null.
Json list(int n, const std::function<Json(int)>& item) {
    Json l = Json::array();
    for (int i = 0; i < n; ++i) l.push_back(item(i));
    return l;
}

// Wraps items in the envelope of a collection record. The type given here must match the suffix of
// the key the record is stored under.
Json collectionDoc(const std::string& mid, const char* type, Json items) {
    Json c = Json::object();
    c["t"] = type;
    c["_v"] = nullptr;
    c["_c"] = 3;
    c["mid"] = mid;
    c["items"] = std::move(items);
    return c;
}

// Parses its text anew on each call, which costs only set-up time: stores are filled before any
// timing starts. Only the id differs between the schedules of one module.
Json schedule(int i) {
    Json s = Json::parse(R"({"n":"Morning watering","e":true,"t":1,"wd":127,"ss":[360,1080],"es":[420,1140],)"
                         R"("zones":[{"sid":0,"dur":600,"del":0},{"sid":1,"dur":600,"del":600}]})");
    s["i"] = i;
    return s;
}
Json rule(int i) {
    Json r = Json::parse(R"({"n":"Door opens","e":1,"ifs":[[{"t":1,"i":0,"c":1}]],"thens":[{"t":1,"i":2,"s":1}]})");
    r["i"] = i;
    return r;
}

// The part of a config that both kinds share; the caller adds what sets them apart. Types go by i
// % 3 and kinds by i % 2, so both types occur in both kinds: 0 and 3 have type 5, one legacy and
// one current.
Json baseConfig(const std::string& mid, int i) {
    Json c = Json::object();
    c["mid"] = mid;
    c["type"] = i % 3 == 0 ? 5 : 2;
    c["nodeName"] = "Module " + std::to_string(i);
    c["pn"] = "KR-8";
    // The last part stays two digits, 10 to 89, and repeats after 80 modules (0, 80 and 160 share
    // 10), so a module must be told apart by its mid, not by this.
    c["mac"] = "AA:BB:CC:DD:EE:" + std::to_string(10 + i % 80);
    c["v"] = "4.41+124";
    c["hv"] = 12;
    c["network"] = 2;
    c["cf"] = 0x3FFC;
    c["sc"] = 1;
    c["ss"] = 1;
    c["rc"] = 8;
    c["ic"] = 8;
    c["ssc"] = Json::parse(R"({"is":3,"ad":60,"ae":1,"tc":120})");
    c["sss"] = list(4, [](int k) { return Json{{"n", "Zone " + std::to_string(k)}, {"t", 1}, {"c", 1000 + k}}; });
    return c;
}

// Both kinds get the same outputs and inputs; they differ in the sensors. A current module sends a
// list with ids 1 to 4 and three values each, a legacy one a single sensor0.
Json stateOf(const std::string& mid, int i, bool current) {
    Json s = Json::object();
    s["mid"] = mid;
    s["rssi"] = -60 - i % 20;
    s["s"] = 0x400300;
    s["sim_status"] = 0x6A;
    s["douts"] = 0x55;
    s["dins"] = 0x0F;
    s["tmpr"] = 21.5;
    s["hmdt"] = 40.0;
    s["ip"] = "10.0.0." + std::to_string(i % 250);
    s["time"] = 1714557600 + i;
    s["uptime"] = 3600;
    s["uat"] = "2024-05-01T10:00:00.123Z";
    s["sss"] = 1;
    s["ssr"] = 0;
    if (current)
        s["sensors"] = list(4, [](int k) { return Json{{"i", k + 1}, {"values", {20.5 + k, 40.25, 1.5}}, {"s", 1}}; });
    else s["sensor0"] = 97.5;
    return s;
}

// A store with kModules modules, written, closed and opened again as the app would find it.
void fillStore(const QString& path) {
    auto db = DocumentDb::open(path);
    for (int i = 0; i < kModules; ++i) {
        const bool current = i % 2 == 1;
        // Fixture and BM_RebuildOneModule spell this id out again, so a change of prefix or base
        // must be made in all three places.
        const std::string mid = "VELTO-" + std::to_string(100000 + i);
        const QString key = toQ(mid);
        db->setData(db::statesStore(), stateOf(mid, i, current), key);
        // A legacy module keeps its relays and inputs inside its one config record, in the configs
        // store. Only its schedules and rules are records of their own in the datas store.
        if (!current) {
            Json c = baseConfig(mid, i);
            c["relays"] = list(8, [](int k) { return Json{{"n", "Relay " + std::to_string(k)}, {"ic", 30}}; });
            c["inputs"] = list(8, [](int k) { return Json{{"n", "Input " + std::to_string(k)}, {"t", 1}}; });
            db->setData(db::configsStore(), c, key);
            db->setData(db::datasStore(), collectionDoc(mid, "scheds", list(4, schedule)),
                        key + QStringLiteral("-scheds"));
            db->setData(db::datasStore(), collectionDoc(mid, "ifts", list(4, rule)), key + QStringLiteral("-ifts"));
            continue;
        }
        // A current module has no record in the configs store: its config lies in the datas store
        // beside its collections, marked by its type.
        Json c = baseConfig(mid, i);
        c["t"] = "config";
        db->setData(db::datasStore(), c, key + QStringLiteral("-config"));
        // Takes the record's type and its key suffix from one argument, so they cannot differ:
        // "acs" for VELTO-100001 is stored under VELTO-100001-acs.
        auto put = [&](const char* type, Json items) {
            db->setData(db::datasStore(), collectionDoc(mid, type, std::move(items)), key + u'-' + QLatin1String(type));
        };
        put("douts", list(16, [](int k) {
                return Json{{"i", k}, {"n", "Output " + std::to_string(k)}, {"ic", 30}, {"inv", 0}, {"hd", 0}};
            }));
        put("dins", list(8, [](int k) { return Json{{"i", k}, {"n", "Input " + std::to_string(k)}, {"t", 1}}; }));
        // Ids run from 1 here, unlike the other collections, to match the ids in stateOf, and the
        // three values named match the three readings sent there.
        put("sensors", list(4, [](int k) {
                return Json{{"i", k + 1},
                            {"n", "Sensor " + std::to_string(k)},
                            {"t", 1},
                            {"values",
                             {Json{{"n", "T"}, {"t", 2}}, Json{{"n", "H"}, {"t", 3}}, Json{{"n", "L"}, {"t", 4}}}}};
            }));
        put("scenes", list(5, [](int k) {
                return Json{{"i", k},
                            {"n", "Scene " + std::to_string(k)},
                            {"e", 1},
                            {"o", {Json{{"i", 0}, {"t", 1}, {"v", 1}}, Json{{"i", 1}, {"t", 1}, {"v", 0}}}}};
            }));
        put("groups", list(3, [](int k) {
                return Json{{"i", k},
                            {"n", "Group " + std::to_string(k)},
                            {"items", {Json{{"t", 1}, {"i", k}}, Json{{"t", 3}, {"i", 1}, {"i2", k % 3}}}}};
            }));
        put("scheds", list(4, schedule));
        put("ifts", list(4, rule));
        put("acs", list(3, [](int k) {
                return Json{{"i", k},  {"n", "Heater"}, {"e", 1},    {"t", 1},   {"i1", 1},
                            {"i2", 0}, {"io", k},       {"s", 21.0}, {"h", 0.5}, {"st", 30}};
            }));
        db->setData(
            db::datasStore(),
            Json{{"t", "bstat"}, {"mid", mid}, {"online", true}, {"_backendReceivedAt", "2024-05-01T10:00:00Z"}},
            key + QStringLiteral("-bstat"));
    }
}

// The directory is declared first and so destroyed last, after the service and the store that use
// the file in it.
struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<DocumentDb> db;
    std::shared_ptr<NoHub> hub = std::make_shared<NoHub>();
    std::unique_ptr<HomeModuleListService> service;

    Fixture() {
        const QString path = dir.filePath(QStringLiteral("database.db"));
        fillStore(path);
        db = DocumentDb::open(path);
        // The odd step reaches both kinds in turn: 0, 7, 14 and on to 196, 29 modules in all.
        for (int i = 0; i < kModules; i += 7) {  // a device list and a few local sockets, as in use
            WsListEntry e;
            e.mid = QStringLiteral("VELTO-%1").arg(100000 + i);
            e.show = true;
            hub->entries << e;
            hub->clients << HubLocalClient{e.mid, QStringLiteral("10.0.0.9"), WSReconnectStatus::connected};
        }
        service =
            std::make_unique<HomeModuleListService>(std::make_shared<ConfigDao>(db), std::make_shared<StateDao>(db),
                                                    std::make_shared<DataDao>(db), hub);
    }
};

void BM_BuildModuleList(benchmark::State& state) {
    Fixture f;
    // An unmeasured build proves that the data is complete, as a short list would look fast. It
    // also means that no timed build is the first to read this store.
    const std::vector<ModuleVM> check = f.service->build();
    size_t withRules = 0;
    for (const ModuleVM& vm : check) withRules += vm.ruleList().isEmpty() ? 0 : 1;
    if (check.size() != size_t(kModules) || withRules != size_t(kModules)) {
        state.SkipWithError("the store did not give every module with its collections");
        return;
    }
    double buildNs = 0;
    double readNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto list = f.service->build();
        benchmark::DoNotOptimize(list);
        // Read before the list goes out of scope, so freeing it is not counted.
        const double ns = double(t.nsecsElapsed());
        buildNs += ns;
        state.SetIterationTime(ns / 1e9);

        // Baseline: the same records read through the store, nothing joined.
        state.PauseTiming();
        t.restart();
        // Reads 1,500 records: 100 configs, 200 states and 1,200 datas (2 for each legacy module,
        // 10 for each current one).
        size_t n = f.db->query(db::configsStore()).size() + f.db->query(db::statesStore()).size() +
                   f.db->query(db::datasStore()).size();
        benchmark::DoNotOptimize(n);
        readNs += double(t.nsecsElapsed());
        state.ResumeTiming();
    }
    const double iters = double(state.iterations());
    state.counters["build_ms"] = buildNs / iters / 1e6;
    state.counters["per_module_us"] = buildNs / iters / 1e3 / kModules;
    state.counters["store_reads_ms"] = readNs / iters / 1e6;
    // Each iteration adds one build and one pass of reads, so the totals can be divided without
    // the iteration count.
    state.counters["build_vs_reads"] = buildNs / readNs;
}
BENCHMARK(BM_BuildModuleList)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The list as start-up builds it ahead, off the UI thread: from a snapshot of the stores
// just opened (taken, then indexed by the build's first reads), every record kind read on
// threads side by side.
void BM_BuildModuleListAhead(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // The snapshot is taken inside the timed span, anew for each iteration, so its cost is
        // part of the result.
        ModuleVMList list = PrebuiltModuleList::build(
            f.db->snapshot({db::configsStore(), db::statesStore(), db::datasStore()}));
        const double ns = double(t.nsecsElapsed());
        if (!list || list->size() != size_t(kModules)) {
            state.SkipWithError("the list built ahead misses modules");
            return;
        }
        state.SetIterationTime(ns / 1e9);
    }
}
BENCHMARK(BM_BuildModuleListAhead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a packet of one module costs once the list is shown: that module rebuilt alone (a
// current one, the larger kind) and put into a copy of the list.
void BM_RebuildOneModule(benchmark::State& state) {
    Fixture f;
    const auto shown = std::make_shared<const std::vector<ModuleVM>>(f.service->build());
    const QString mid = QStringLiteral("VELTO-%1").arg(100000 + kModules / 2 + 1);
    // Tried once before the loop, which uses the result without checking it; nothing writes to the
    // store in between.
    if (!f.service->buildModule(mid)) {
        state.SkipWithError("the module did not build alone");
        return;
    }
    for (auto _ : state) {
        std::optional<ModuleVM> vm = f.service->buildModule(mid);
        // The shown list is const, so the new module goes into a full copy, and copying all 200 is
        // part of the cost measured.
        auto next = std::make_shared<std::vector<ModuleVM>>(*shown);
        for (ModuleVM& old : *next)
            if (old.mid == mid) old = *vm;
        benchmark::DoNotOptimize(next);
    }
}
// No manual time here, so the library times the whole loop body, including the freeing of the
// copy, which the two builds above leave out.
BENCHMARK(BM_RebuildOneModule)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    // Must outlive the benchmark run, as the Qt code under test works within it. Nothing is drawn,
    // so the core application is enough.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
