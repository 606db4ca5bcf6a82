#include "net/vm/ModuleListModel.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/StartTimeline.h"
#include "store/IDb.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace halvo {

ModuleListModel::ModuleListModel(std::shared_ptr<IModuleListSource> source, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_list(std::make_shared<const ModuleVMs>()) {
    if (!m_source) throw AppError(QStringLiteral("module list: no source"));
    m_rebuildTimer.setSingleShot(true);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &ModuleListModel::rebuildPending);
}

const ModuleVM* ModuleListModel::find(const QString& mid) const { return m_list->find(mid); }

QCoro::Task<ModuleVMList> ModuleListModel::refresh() {
    QPointer<ModuleListModel> self(this);
    const quint64 seq = nextSequence();
    std::shared_ptr<IModuleListSource> source = m_source;  // outlives this object if need be
    ModuleVMList list = co_await source->calcModuleVms();
    if (!self) co_return list;
    if (publish(seq, list)) {
        m_wholeSequence = seq;
    } else if (list && seq > m_wholeSequence) {
        // Overtaken only by rebuilds of single modules while it was built (a whole build can
        // take turns of the event loop): theirs are newer for their modules, this one for
        // every other.
        std::vector<ModuleVMs::Entry> merged = list->entries();
        for (ModuleVMs::Entry& vm : merged)
            if (m_moduleSequence.value(vm->mid) > seq)
                if (ModuleVMs::Entry newer = m_list->entryOf(vm->mid)) vm = std::move(newer);
        if (publish(nextSequence(), std::make_shared<const ModuleVMs>(std::move(merged)))) m_wholeSequence = seq;
    }
    // A copy first: g++ 12 moves from a member named in co_return.
    ModuleVMList shown = m_list;
    co_return shown;
}

QCoro::Task<ModuleVMList> ModuleListModel::refreshModules(QStringList mids) {
    QPointer<ModuleListModel> self(this);
    const quint64 seq = nextSequence();
    std::shared_ptr<IModuleListSource> source = m_source;
    std::vector<ModuleVMs::Entry> rebuilt;
    for (const QString& mid : mids) {
        std::optional<ModuleVM> vm = co_await source->calcModuleVm(mid);
        if (!self) co_return ModuleVMList{};
        if (!vm || !find(mid)) co_return co_await refresh();
        rebuilt.push_back(std::make_shared<const ModuleVM>(std::move(*vm)));
    }
    // Put onto the list shown now, not the one shown when this started: a build published
    // meanwhile keeps its other modules. Only the rebuilt entries are new; the list shares
    // every other view model and the places of the module ids with the one before.
    std::vector<std::pair<std::size_t, ModuleVMs::Entry>> changes;
    changes.reserve(rebuilt.size());
    for (ModuleVMs::Entry& vm : rebuilt) {
        const qsizetype at = m_list->indexOf(vm->mid);
        if (at < 0) co_return co_await refresh();
        if (!m_list->hasRepeatedIds()) {
            changes.emplace_back(std::size_t(at), vm);
            continue;
        }
        // A module id listed twice: every copy is rebuilt (the list's look-up gives the first).
        for (std::size_t i = std::size_t(at); i < m_list->size(); ++i)
            if ((*m_list)[i].mid == vm->mid) changes.emplace_back(i, vm);
    }
    if (publish(seq, m_list->withReplaced(changes), mids))
        for (const QString& mid : std::as_const(mids)) m_moduleSequence.insert(mid, seq);
    ModuleVMList shown = m_list;
    co_return shown;
}

namespace {
ModuleListDelta deltaOf(const ModuleVMs& before, const ModuleVMs& after, const std::optional<QStringList>& rebuilt) {
    ModuleListDelta d;
    if (after.sameIdsAs(before)) {
        // The same module ids in the same places (one module patched): nothing came, went
        // or moved.
        if (!rebuilt) {
            for (const ModuleVM& vm : after) d.changed << vm.mid;
            return d;
        }
        // In list order, as a walk of the list gives them.
        std::vector<std::pair<qsizetype, QString>> listed;
        for (const QString& mid : *rebuilt)
            if (const qsizetype at = after.indexOf(mid); at >= 0) listed.emplace_back(at, mid);
        std::sort(listed.begin(), listed.end());
        for (const auto& [at, mid] : listed)
            if (d.changed.isEmpty() || d.changed.back() != mid) d.changed << mid;
        return d;
    }
    d.reordered = before.size() != after.size();
    QSet<QString> listed;
    listed.reserve(qsizetype(after.size()));
    for (qsizetype i = 0; i < qsizetype(after.size()); ++i) {
        const QString& mid = after[size_t(i)].mid;
        listed.insert(mid);
        const qsizetype was = before.indexOf(mid);
        if (was < 0) {
            d.added << mid;
            d.changed << mid;
            d.reordered = true;
            continue;
        }
        if (was != i) d.reordered = true;
        if (!rebuilt || rebuilt->contains(mid)) d.changed << mid;
    }
    for (const ModuleVM& vm : before)
        if (!listed.contains(vm.mid)) d.removed << vm.mid;
    return d;
}
}  // namespace

bool ModuleListModel::publish(quint64 seq, ModuleVMList list, std::optional<QStringList> rebuilt) {
    if (seq <= m_published || !list) return false;
    const ModuleListDelta delta = deltaOf(*m_list, *list, rebuilt);
    m_published = seq;
    m_issued = std::max(m_issued, seq);
    m_list = std::move(list);
    const bool firstLoad = !m_loaded;
    m_loaded = true;
    if (firstLoad) startMark("list-loaded");
    Q_EMIT listChanged(delta);
    Q_EMIT modulesChanged();
    if (firstLoad) Q_EMIT loadedChanged(true);
    return true;
}

void ModuleListModel::setRemoteAccessFlag(const QString& mid, bool enabled) {
    std::vector<std::pair<std::size_t, ModuleVMs::Entry>> changes;
    for (std::size_t i = 0; i < m_list->size(); ++i) {
        if ((*m_list)[i].mid != mid) continue;
        ModuleVM vm = (*m_list)[i];
        enabled ? vm.statusFlags.set() : vm.statusFlags.clear();
        changes.emplace_back(i, std::make_shared<const ModuleVM>(std::move(vm)));
    }
    const quint64 seq = nextSequence();
    if (!changes.empty() && publish(seq, m_list->withReplaced(changes), QStringList{mid}))
        m_moduleSequence.insert(mid, seq);
}

std::optional<QStringList> ModuleListModel::modulesNamed(const QList<StoreChange>& batch) {
    QStringList mids;
    for (const StoreChange& c : batch) {
        const bool moduleStore =
            c.store == db::configsStore() || c.store == db::statesStore() || c.store == db::datasStore();
        if (!moduleStore) continue;
        if (c.kind == StoreChangeKind::clear || c.mid.isEmpty()) return std::nullopt;
        if (!mids.contains(c.mid)) mids << c.mid;
    }
    return mids;
}

bool ModuleListModel::concernsModules(const QList<StoreChange>& batch) {
    for (const StoreChange& c : batch)
        if (c.store == db::configsStore() || c.store == db::statesStore() || c.store == db::datasStore()) return true;
    return false;
}

void ModuleListModel::subscribe(StoreChanges* changes) {
    if (m_changes) disconnect(m_changes, nullptr, this, nullptr);
    m_changes = changes;
    m_rebuildTimer.stop();
    m_pendingMids.clear();
    m_pendingWhole = false;
    if (!changes) return;
    connect(changes, &StoreChanges::changed, this, [this](const QList<StoreChange>& batch) {
        if (!concernsModules(batch)) return;
        if (const std::optional<QStringList> mids = modulesNamed(batch)) {
            for (const QString& mid : *mids) m_pendingMids.insert(mid);
        } else {
            m_pendingWhole = true;
        }
        // A timer waits out the rest of the frame; while changes keep coming the event loop may
        // hold timers back behind them, so a change that finds the frame over rebuilds itself.
        const qint64 since = m_sinceRebuild.isValid() ? m_sinceRebuild.elapsed() : kFrameMs;
        if (since >= kFrameMs) {
            m_rebuildTimer.stop();
            rebuildPending();
        } else if (!m_rebuildTimer.isActive()) {
            m_rebuildTimer.start(int(kFrameMs - since));
        }
    });
}

void ModuleListModel::rebuildPending() {
    m_sinceRebuild.start();
    if (std::exchange(m_pendingWhole, false)) {
        m_pendingMids.clear();
        refreshQuietly(std::nullopt);
        return;
    }
    if (m_pendingMids.isEmpty()) return;
    // A burst that named many modules is rebuilt a share per turn, so no turn of the event
    // loop runs long; the rest goes on in the next turn, queued behind what came meanwhile
    // (a timer would wait behind a steady stream of packets).
    QStringList mids;
    for (auto it = m_pendingMids.begin(); it != m_pendingMids.end() && mids.size() < kModulesPerTurn;) {
        mids << *it;
        it = m_pendingMids.erase(it);
    }
    refreshQuietly(mids);
    if (m_pendingMids.isEmpty() || m_continuing) return;
    m_continuing = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_continuing = false;
            if (m_pendingWhole || !m_pendingMids.isEmpty()) rebuildPending();
        },
        Qt::QueuedConnection);
}

// A rebuild nobody awaits: its failure is logged, the shown list stays.
QCoro::Task<> ModuleListModel::refreshQuietly(std::optional<QStringList> mids) {
    QPointer<ModuleListModel> self(this);
    try {
        if (mids) co_await refreshModules(*mids);
        else co_await refresh();
    } catch (const std::exception& e) {
        if (self) LogA::w(QStringLiteral("Module list rebuild failed"), errorText(e));
    }
}

}  // namespace halvo
