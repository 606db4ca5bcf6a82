#include "net/vm/HomeModuleListService.h"

#include "net/vm/PrebuiltModuleList.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/OffThread.h"
#include "store/IDb.h"

#include <qcoro/qcorofuture.h>

#include <QHash>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

namespace halvo {

namespace {

// The first record of each module id, looked up in constant time: a list of 200 modules
// would otherwise cost a scan of every list per module.
template <class T>
QHash<QString, const T*> firstByMid(const QList<T>& records) {
    QHash<QString, const T*> index;
    index.reserve(records.size());
    for (const T& r : records) {
        if constexpr (std::is_same_v<decltype(r.mid), QString>) {
            if (!index.contains(r.mid)) index.insert(r.mid, &r);
        } else {
            if (r.mid && !index.contains(*r.mid)) index.insert(*r.mid, &r);
        }
    }
    return index;
}

template <class T>
const T* lookup(const QHash<QString, const T*>& index, const QString& mid) {
    return index.value(mid, nullptr);
}

// Puts vm in place of the element with the same module id, or appends it.
class ResultList {
public:
    void put(ModuleVM vm) {
        const auto it = m_index.constFind(vm.mid);
        if (it != m_index.cend()) {
            m_list[*it] = std::move(vm);
            return;
        }
        m_index.insert(vm.mid, m_list.size());
        m_list.push_back(std::move(vm));
    }
    std::vector<ModuleVM> take() { return std::move(m_list); }

private:
    std::vector<ModuleVM> m_list;
    QHash<QString, size_t> m_index;
};

void logSkipped(const QString& mid, const std::exception& e) {
    LogA::w(QStringLiteral("Module %1 left out of the module list").arg(mid), errorText(e));
}

// What the builder needs of the hub, read once per build.
class HubIndex {
public:
    // Only one module, when given (that module's own build): the device list and the
    // sockets are walked without hashing every entry.
    explicit HubIndex(const IHubLinkView* hub, const QString& only = {}) {
        if (!hub) return;
        if (!only.isEmpty()) {
            const QString key = hubNormalizeMid(only);
            for (const WsListEntry& e : hub->deviceEntries())
                if (e.mid == key) {
                    m_hidden.insert(e.mid, e.show == false);
                    break;
                }
            m_clients = hub->localClients();
            for (const HubLocalClient& c : m_clients)
                if (hubNormalizeMid(c.id) == key) {
                    m_status.insert(key, c.status);
                    break;
                }
            return;
        }
        for (const WsListEntry& e : hub->deviceEntries())
            if (!m_hidden.contains(e.mid)) m_hidden.insert(e.mid, e.show == false);
        m_clients = hub->localClients();
        for (const HubLocalClient& c : m_clients) {
            const QString key = hubNormalizeMid(c.id);
            if (!m_status.contains(key)) m_status.insert(key, c.status);
        }
    }

    // Hidden only when the device list has the module and its show flag is false.
    bool hidden(const QString& mid) const { return m_hidden.value(hubNormalizeMid(mid), false); }
    WSReconnectStatus localStatus(const QString& mid) const {
        return m_status.value(hubNormalizeMid(mid), WSReconnectStatus::disconnected);
    }

    void logClientsOnce() {
        if (m_logged || !LogA::passes(LogA::Level::Debug)) return;
        m_logged = true;
        static const char* const names[] = {"disconnected", "connecting", "connected", "closed", "disposed"};
        QStringList items;
        for (const HubLocalClient& c : m_clients)
            items << hubNormalizeMid(c.id) + u',' + c.address + QStringLiteral("=WSReconnectStatus.") +
                         QLatin1String(names[static_cast<int>(c.status)]);
        const QString text = QStringLiteral("clients.ws_status=") + items.join(u';');
        LogA::_logIfChanged(QStringLiteral("clients.ws_status"), text, text);
    }

private:
    QHash<QString, bool> m_hidden;
    QHash<QString, WSReconnectStatus> m_status;
    QList<HubLocalClient> m_clients;
    bool m_logged = false;
};

// The data records of a module's parts, of one module or of all.
struct PartRecords {
    // Current generation only.
    decltype(std::declval<const DataDao&>().queryDouts()) douts;
    decltype(std::declval<const DataDao&>().queryDins()) dins;
    decltype(std::declval<const DataDao&>().querySensors()) sensors;
    decltype(std::declval<const DataDao&>().queryScenes()) scenes;
    decltype(std::declval<const DataDao&>().queryGroups()) groups;
    decltype(std::declval<const DataDao&>().queryACs()) acs;
    // Both generations.
    decltype(std::declval<const DataDao&>().queryScheds()) scheds;
    decltype(std::declval<const DataDao&>().queryIFTTTs()) ifts;
};

}  // namespace

// A module's records besides its state, as buildModule reads them. A state packet changes
// the state alone, so its module's next build reads only that.
struct HomeModuleListService::ModuleRecords : PartRecords {
    QList<BStatM> bstat;
    QList<ConfigM> current;
    std::optional<ConfigM> legacy;  // legacy generation only
};

struct HomeModuleListService::RecordCache {
    QHash<QString, std::shared_ptr<const ModuleRecords>> byMid;
};

HomeModuleListService::HomeModuleListService(std::shared_ptr<ConfigDao> configs, std::shared_ptr<StateDao> states,
                                             std::shared_ptr<DataDao> datas, std::shared_ptr<const IHubLinkView> hub)
    : m_configs(std::move(configs)), m_states(std::move(states)), m_datas(std::move(datas)), m_hub(std::move(hub)) {
    if (!m_configs || !m_states || !m_datas) throw AppError(QStringLiteral("module list: data access missing"));
    IDb& db = m_datas->db();
    if (&m_configs->db() != &db || !db.reportsChanges()) return;
    // Each write names its module before it returns, so what is kept of a module is never
    // older than its records.
    m_cache = std::make_shared<RecordCache>();
    m_cacheWatch = QObject::connect(&db.changes(), &StoreChanges::recorded, &db.changes(),
                                    [cache = m_cache](const StoreChange& c) {
                                        if (c.store != db::datasStore() && c.store != db::configsStore()) return;
                                        if (c.kind == StoreChangeKind::clear || c.mid.isEmpty()) cache->byMid.clear();
                                        else cache->byMid.remove(c.mid);
                                    });
}

HomeModuleListService::~HomeModuleListService() { QObject::disconnect(m_cacheWatch); }

std::shared_ptr<const HomeModuleListService::ModuleRecords> HomeModuleListService::recordsOf(
    const QString& mid) const {
    if (m_cache)
        if (const auto it = m_cache->byMid.constFind(mid); it != m_cache->byMid.cend()) return *it;
    ++m_moduleReads;
    auto r = std::make_shared<ModuleRecords>();
    r->bstat = m_datas->queryBStats(mid);
    r->current = m_datas->queryConfigs(mid);
    if (!r->current.isEmpty()) {
        r->douts = m_datas->queryDouts(mid);
        r->dins = m_datas->queryDins(mid);
        r->sensors = m_datas->querySensors(mid);
        r->scenes = m_datas->queryScenes(mid);
        r->groups = m_datas->queryGroups(mid);
        r->acs = m_datas->queryACs(mid);
    } else {
        r->legacy = m_configs->getByMid(mid);
    }
    r->scheds = m_datas->queryScheds(mid);
    r->ifts = m_datas->queryIFTTTs(mid);
    if (m_cache) m_cache->byMid.insert(mid, r);
    return r;
}

namespace {

// Every record a whole list reads, each kind read once.
struct ListReads : PartRecords {
    QList<ConfigM> legacyConfigs;  // the legacy generation's own store
    QList<StateM> states;
    QList<ConfigM> configs;  // the current generation's, among the data records
    QList<BStatM> bstats;
};

enum class Reads { oneByOne, sideBySide };
constexpr int kReadThreads = 4;

// sideBySide: the kinds are read and parsed on kReadThreads threads at once, which only a
// snapshot allows (a live database belongs to the UI thread). Most of a whole build is this
// parse.
ListReads readAll(const ConfigDao* legacy, const StateDao& stateDao, const DataDao& datas, Reads how) {
    ListReads r;
    // Each kind is one read; the costliest kinds are listed first (their share differs
    // between households), and each thread takes the next kind not yet taken.
    const std::function<void()> reads[] = {
        [&] { r.configs = datas.queryConfigs(); },
        [&] { r.states = stateDao.query(); },
        [&] { r.sensors = datas.querySensors(); },
        [&] { r.scheds = datas.queryScheds(); },
        [&] { r.douts = datas.queryDouts(); },
        [&] { r.ifts = datas.queryIFTTTs(); },
        [&] { r.dins = datas.queryDins(); },
        [&] { r.scenes = datas.queryScenes(); },
        [&] { r.groups = datas.queryGroups(); },
        [&] { r.acs = datas.queryACs(); },
        [&] { r.bstats = datas.queryBStats(); },
        [&] {
            if (legacy) r.legacyConfigs = legacy->query();
        },
    };
    if (how == Reads::oneByOne) {
        for (const auto& read : reads) read();
        return r;
    }
    std::atomic<size_t> next{0};
    std::mutex failing;
    std::exception_ptr failed;
    // What a read throws reaches the caller as it would one by one (the first one thrown).
    const auto takeReads = [&] {
        for (size_t i = next++; i < std::size(reads); i = next++) {
            try {
                reads[i]();
            } catch (...) {
                const std::lock_guard<std::mutex> held(failing);
                if (!failed) failed = std::current_exception();
            }
        }
    };
    std::vector<std::future<void>> others;
    for (int t = 1; t < kReadThreads; ++t) others.push_back(std::async(std::launch::async, takeReads));
    takeReads();
    // Every read ends before r goes.
    for (std::future<void>& other : others) other.get();
    if (failed) std::rethrow_exception(failed);
    return r;
}

// The current-generation part.
void buildCurrent(const ListReads& r, HubIndex& hub, ResultList& out) {
    const auto configOf = firstByMid(r.configs);
    const auto doutsOf = firstByMid(r.douts);
    const auto dinsOf = firstByMid(r.dins);
    const auto schedsOf = firstByMid(r.scheds);
    const auto sensorsOf = firstByMid(r.sensors);
    const auto iftsOf = firstByMid(r.ifts);
    const auto scenesOf = firstByMid(r.scenes);
    const auto groupsOf = firstByMid(r.groups);
    const auto acsOf = firstByMid(r.acs);
    const auto bstatOf = firstByMid(r.bstats);

    for (const StateM& state : r.states) {
        if (hub.hidden(state.mid)) continue;
        const ConfigM* config = lookup(configOf, state.mid);
        if (!config) continue;
        hub.logClientsOnce();
        ModuleVM::V1Collections c;
        c.acs = lookup(acsOf, state.mid);
        c.dins = lookup(dinsOf, state.mid);
        c.douts = lookup(doutsOf, state.mid);
        c.groups = lookup(groupsOf, state.mid);
        c.ifts = lookup(iftsOf, state.mid);
        c.scenes = lookup(scenesOf, state.mid);
        c.scheds = lookup(schedsOf, state.mid);
        c.sensors = lookup(sensorsOf, state.mid);
        try {
            out.put(ModuleVM::from_config_state_v1(*config, state, hub.localStatus(state.mid),
                                                   lookup(bstatOf, state.mid), c));
        } catch (const std::exception& e) {
            logSkipped(state.mid, e);
        }
    }
}

// Legacy modules first, then the current ones over the same states.
std::vector<ModuleVM> buildAll(const ConfigDao& configDao, const StateDao& stateDao, const DataDao& datas,
                               HubIndex& hub, Reads how = Reads::oneByOne) {
    const ListReads r = readAll(&configDao, stateDao, datas, how);
    const auto stateOf = firstByMid(r.states);
    const auto schedsOf = firstByMid(r.scheds);
    const auto iftsOf = firstByMid(r.ifts);
    const auto bstatOf = firstByMid(r.bstats);

    ResultList out;
    for (const ConfigM& config : r.legacyConfigs) {
        const QString mid = config.mid.value_or(QString());
        if (hub.hidden(mid)) continue;
        const StateM* state = lookup(stateOf, mid);
        if (!state) continue;
        try {
            out.put(ModuleVM::from_config_state_v0(config, *state, hub.localStatus(mid), lookup(bstatOf, mid),
                                                   lookup(iftsOf, mid), lookup(schedsOf, mid)));
        } catch (const std::exception& e) {
            logSkipped(mid, e);
        }
    }
    buildCurrent(r, hub, out);
    return out.take();
}

}  // namespace

std::vector<ModuleVM> HomeModuleListService::build() const {
    HubIndex hub(m_hub.get());
    return buildAll(*m_configs, *m_states, *m_datas, hub);
}

std::vector<ModuleVM> HomeModuleListService::buildV1() const {
    HubIndex hub(m_hub.get());
    ResultList out;
    buildCurrent(readAll(nullptr, *m_states, *m_datas, Reads::oneByOne), hub, out);
    return out.take();
}

namespace {
template <class T>
const T* firstOf(const QList<T>& list) {
    return list.isEmpty() ? nullptr : &list.front();
}
}  // namespace

std::optional<ModuleVM> HomeModuleListService::buildModule(const QString& mid) const {
    HubIndex hub(m_hub.get(), mid);
    if (hub.hidden(mid)) return std::nullopt;
    try {
        const std::optional<StateM> state = m_states->get(mid);
        if (!state || state->mid != mid) return std::nullopt;
        const std::shared_ptr<const ModuleRecords> records = recordsOf(mid);
        const ModuleRecords& r = *records;
        if (!r.current.isEmpty()) {
            hub.logClientsOnce();
            ModuleVM::V1Collections c{firstOf(r.acs),  firstOf(r.dins),   firstOf(r.douts),  firstOf(r.groups),
                                      firstOf(r.ifts), firstOf(r.scenes), firstOf(r.scheds), firstOf(r.sensors)};
            return ModuleVM::from_config_state_v1(r.current.front(), *state, hub.localStatus(mid), firstOf(r.bstat),
                                                  c);
        }
        if (!r.legacy) return std::nullopt;
        return ModuleVM::from_config_state_v0(*r.legacy, *state, hub.localStatus(mid), firstOf(r.bstat),
                                              firstOf(r.ifts), firstOf(r.scheds));
    } catch (const std::exception& e) {
        logSkipped(mid, e);
        return std::nullopt;
    }
}

QCoro::Task<std::optional<ModuleVM>> IModuleListSource::calcModuleVm(QString) { co_return std::nullopt; }

QCoro::Task<std::optional<ModuleVM>> HomeModuleListService::calcModuleVm(QString mid) { co_return buildModule(mid); }

// ---- the list built ahead: it needs the builder's own view of the hub ----

ModuleVMList PrebuiltModuleList::build(const std::shared_ptr<IDb>& db) {
    HubIndex hub(nullptr);
    const ConfigDao configs(db);
    const StateDao states(db);
    const DataDao datas(db);
    return makeModuleVMList(buildAll(configs, states, datas, hub, Reads::sideBySide));
}

PrebuiltModuleList::PrebuiltModuleList(QFuture<ModuleVMList> building, IDb& db)
    : m_building(std::move(building)), m_stale(std::make_shared<bool>(false)) {
    m_watch = QObject::connect(&db.changes(), &StoreChanges::recorded, [stale = m_stale](const StoreChange& c) {
        if (c.store == db::configsStore() || c.store == db::statesStore() || c.store == db::datasStore()) *stale = true;
    });
}

PrebuiltModuleList::~PrebuiltModuleList() { QObject::disconnect(m_watch); }

QCoro::Task<std::optional<ModuleVMList>> PrebuiltModuleList::take(std::shared_ptr<const IHubLinkView> hub) {
    std::shared_ptr<bool> stale = m_stale;
    QFuture<ModuleVMList> building = m_building;
    if (*stale) co_return std::nullopt;
    ModuleVMList list;
    try {
        list = co_await building;  // rethrows what the build threw
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("The module list built ahead failed"), errorText(e));
        co_return std::nullopt;
    }
    if (*stale || !list) co_return std::nullopt;
    const HubIndex index(hub.get());
    qsizetype hidden = 0;
    for (const ModuleVM& vm : *list) {
        if (index.localStatus(vm.mid) != WSReconnectStatus::disconnected) co_return std::nullopt;
        if (index.hidden(vm.mid)) ++hidden;
    }
    if (hidden == 0) co_return list;
    std::vector<ModuleVMs::Entry> shown;
    shown.reserve(list->size() - size_t(hidden));
    for (const ModuleVMs::Entry& vm : list->entries())
        if (!index.hidden(vm->mid)) shown.push_back(vm);
    co_return ModuleVMList(std::make_shared<const ModuleVMs>(std::move(shown)));
}

PrebuiltFirstSource::PrebuiltFirstSource(std::shared_ptr<HomeModuleListService> builder,
                                         std::shared_ptr<const IHubLinkView> hub,
                                         std::shared_ptr<PrebuiltModuleList> first)
    : m_builder(std::move(builder)), m_hub(std::move(hub)), m_first(std::move(first)) {
    if (!m_builder) throw AppError(QStringLiteral("module list: no builder"));
}

QCoro::Task<ModuleVMList> PrebuiltFirstSource::calcModuleVms() {
    // Held across the waits: the caller may drop this source meanwhile.
    std::shared_ptr<HomeModuleListService> builder = m_builder;
    if (std::shared_ptr<PrebuiltModuleList> first = std::exchange(m_first, nullptr)) {
        std::optional<ModuleVMList> ahead = co_await first->take(m_hub);
        if (ahead) co_return *ahead;
    }
    ModuleVMList list = co_await builder->calcModuleVms();
    co_return list;
}

QCoro::Task<std::optional<ModuleVM>> PrebuiltFirstSource::calcModuleVm(QString mid) {
    std::shared_ptr<HomeModuleListService> builder = m_builder;
    std::optional<ModuleVM> vm = co_await builder->calcModuleVm(std::move(mid));
    co_return vm;
}

QCoro::Task<ModuleVMList> HomeModuleListService::calcModuleVms() {
    // The stores' records are read and turned into view models on a pool thread, from a
    // snapshot taken now: a long list would otherwise hold the UI thread for a whole parse
    // of every record. The hub's part is read here, on the thread that owns it.
    IDb& db = m_datas->db();
    std::shared_ptr<IDb> frozen;
    if (&m_configs->db() == &db && &m_states->db() == &db)
        frozen = db.snapshot({db::configsStore(), db::statesStore(), db::datasStore()});
    if (!frozen) co_return makeModuleVMList(build());
    HubIndex hub(m_hub.get());
    hub.logClientsOnce();
    auto work = [frozen, hub]() mutable -> ModuleVMList {
        const ConfigDao configs(frozen);
        const StateDao states(frozen);
        const DataDao datas(frozen);
        return makeModuleVMList(buildAll(configs, states, datas, hub, Reads::sideBySide));
    };
    QCoro::Task<ModuleVMList> building = runOffThread(std::move(work));
    ModuleVMList list = co_await std::move(building);
    co_return list;
}

QCoro::Task<ModuleVMList> HomeModuleListService::calcModuleVmsV1() {
    co_return makeModuleVMList(buildV1());
}

QList<WsListEntry> HomeModuleListService::approvedDevicesAwaitingData(const QList<WsListEntry>& entries,
                                                                      const QStringList& mids, bool enabled) {
    QList<WsListEntry> out;
    if (!enabled) return out;
    for (const WsListEntry& e : entries)
        if (e.show == true && !mids.contains(e.mid)) out << e;
    return out;
}

}  // namespace halvo
