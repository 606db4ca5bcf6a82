/*
 * Gathers what the application knows about every module it has met into one JSON snapshot for
 * support. It reads the stores, observations and connection transitions first, derives the set of
 * modules from the selection, the options and those records, sorts it, and then files each record
 * under its module. Logs, packet and command histories and backend transitions follow as
 * application-wide lists. Modules are matched by supportMidKey throughout, so differences in case
 * or outer spaces do not split one module in two.
 */
#include "net/support/SupportSnapshotBundle.h"

#include "core/support/SupportSanitizer.h"

#include <QHash>
#include <algorithm>

namespace halvo {

namespace {

QString timeText(Micros t) { return ts::formatIso8601Utc(t); }

// The trimmed module id of a record, or nothing when the record is no map or its id is missing or
// blank. An id that is not text is read through scalarText.
std::optional<QString> midOf(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    const Json* v = json::find(record, "mid");
    if (!v) return std::nullopt;
    const std::optional<QString> t =
        v->is_string() ? std::optional<QString>(toQ(v->get<std::string>())) : json::scalarText(v);
    if (!t) return std::nullopt;
    const QString trimmed = t->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

Json sanitized(const Json& v) { return sanitizeSupportValue(v); }

}  // namespace

// The form used for comparing only: " ab12 " and "AB12" both become "AB12". The output shows the
// id as first written.
QString supportMidKey(const QString& mid) { return mid.trimmed().toUpper(); }

Json buildSupportSnapshotBundle(const QList<SupportDeviceOption>& options,
                                const std::optional<QString>& selectedModuleId, const SupportSnapshotSources& src) {
    const Clock& clock = src.clock ? *src.clock : Clock::defaultClock();
    const Micros capturedAt = clock.now();

    // The index ties three arrays together: stores, storeNames and the recordKeys further down
    // must keep the same order. Without a database the lists stay empty, yet each device still
    // gets all three keys.
    std::vector<Json> stores[3];
    const QString storeNames[3] = {db::configsStore(), db::statesStore(), db::datasStore()};
    if (src.db)
        for (int i = 0; i < 3; ++i) stores[i] = src.db->query(storeNames[i]);

    QHash<QString, SupportDeviceOption> optionByKey;
    // When two options share a key, the later one replaces the earlier.
    for (const SupportDeviceOption& o : options)
        if (!o.mid.trimmed().isEmpty()) optionByKey.insert(supportMidKey(o.mid), o);

    const QList<Json> observations = src.observations ? src.observations() : QList<Json>();
    // Taken once and used twice, for the devices and for the backend list at the end, so both
    // parts describe the same moment.
    const QList<ConnectionTransition> transitions =
        src.transitions ? src.transitions() : ConnectionTransitionJournal::shared().snapshot();

    // Module keys with the first written form met.
    QStringList keys;
    QHash<QString, QString> firstForm;
    // Registers a module the first time its key turns up and ignores blank ids and repeats, so
    // keys holds no duplicates and no empty key.
    auto meet = [&](const std::optional<QString>& raw) {
        if (!raw) return;
        const QString t = raw->trimmed();
        if (t.isEmpty()) return;
        const QString k = supportMidKey(t);
        if (firstForm.contains(k)) return;
        firstForm.insert(k, t);
        keys << k;
    };
    // The order of these calls decides which spelling is kept. With "ab12" selected and "AB12"
    // stored, one device results and its mid reads "ab12".
    meet(selectedModuleId);
    for (const SupportDeviceOption& o : options) meet(o.mid);
    for (const auto& store : stores)
        for (const Json& r : store) meet(midOf(r));
    for (const Json& o : observations) meet(midOf(o));

    // A blank selection counts as none; otherwise the comparisons below would look for an empty
    // key.
    const std::optional<QString> selectedKey = selectedModuleId && !selectedModuleId->trimmed().isEmpty()
                                                   ? std::optional<QString>(supportMidKey(*selectedModuleId))
                                                   : std::nullopt;
    // The sort name: the option's display name, else the id as first written, in lower case so
    // that the case-sensitive comparison below ignores case.
    auto nameOf = [&](const QString& key) {
        const auto it = optionByKey.constFind(key);
        if (it != optionByKey.constEnd())
            if (const std::optional<QString> d = it->displayName()) return d->toLower();
        return firstForm.value(key).toLower();
    };
    // The selected module comes first, the rest by name. With "Zone" selected next to "attic" and
    // "Barn", the result is Zone, attic, Barn. Equal names keep the order in which they were met.
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        const bool sa = selectedKey && a == *selectedKey;
        const bool sb = selectedKey && b == *selectedKey;
        if (sa != sb) return sa;
        return QString::compare(nameOf(a), nameOf(b), Qt::CaseSensitive) < 0;
    });

    Json devices = Json::array();
    for (const QString& key : keys) {
        const auto opt = optionByKey.constFind(key);
        const bool hasOption = opt != optionByKey.constEnd();
        Json d = Json::object();
        d["mid"] = jsonText(firstForm.value(key));
        d["selected"] = selectedKey && key == *selectedKey;
        const std::optional<QString> display = hasOption ? opt->displayName() : std::nullopt;
        d["displayName"] = display ? jsonText(*display) : Json();
        // Null means that no option describes this module, which is different from false.
        d["accountDevice"] = hasOption ? Json(opt->accountDevice) : Json();
        Json records = Json::object();
        const char* recordKeys[3] = {"configs", "states", "datas"};
        for (int i = 0; i < 3; ++i) {
            Json list = Json::array();
            for (const Json& r : stores[i]) {
                const std::optional<QString> mid = midOf(r);
                // Both sides are compared as keys, so records spelled differently reach the same
                // device. A record without a usable id is left out of every device.
                if (mid && supportMidKey(*mid) == key) list.push_back(sanitized(r));
            }
            records[recordKeys[i]] = std::move(list);
        }
        d["records"] = std::move(records);
        Json obs = Json::array();
        for (const Json& o : observations) {
            const std::optional<QString> mid = midOf(o);
            if (mid && supportMidKey(*mid) == key) obs.push_back(sanitized(o));
        }
        d["appObservations"] = std::move(obs);
        Json local = Json::array();
        for (const ConnectionTransition& t : transitions) {
            // Only local connections belong to a device here; the remote ones are listed once for
            // the whole application at the end.
            if (t.route != ConnectionRoute::localWs || !t.mid) continue;
            if (supportMidKey(*t.mid) == key && !t.mid->trimmed().isEmpty()) local.push_back(sanitized(t.toJson()));
        }
        d["appConnectionTransitions"] = std::move(local);
        devices.push_back(std::move(d));
    }

    Json out = Json::object();
    out["schemaVersion"] = 2;
    out["capturedAt"] = jsonText(timeText(capturedAt));
    out["selectedModuleId"] = selectedModuleId ? jsonText(*selectedModuleId) : Json();
    // The count must be read before the next line moves the array away.
    out["deviceCount"] = devices.size();
    out["devices"] = std::move(devices);

    Json appLogs = Json::array();
    const QList<LogA::Entry> logs = src.appLogs ? src.appLogs() : LogA::getLogs();
    for (const LogA::Entry& e : logs) {
        Json m = Json::object();
        // The entry is built as a map first and then sanitised whole. The level stays a number
        // here, not a name.
        m["msg"] = jsonText(e.message);
        m["ts"] = jsonText(timeText(ts::fromEpochMillis(e.time.toMSecsSinceEpoch())));
        m["level"] = static_cast<int>(e.level);
        appLogs.push_back(sanitized(m));
    }
    out["appLogs"] = std::move(appLogs);

    auto packetList = [](const QList<PacketM>& list) {
        Json arr = Json::array();
        for (const PacketM& p : list) arr.push_back(sanitizeSupportValue(p.toMap()));
        return arr;
    };
    // A source that is not set falls back to the process-wide packet log.
    out["packetHistory"] = packetList(src.packets ? src.packets() : PacketLogger::getLogs());
    out["commandHistory"] = packetList(src.commands ? src.commands() : PacketLogger::getCommandLogs());

    Json remote = Json::array();
    for (const ConnectionTransition& t : transitions)
        if (t.route == ConnectionRoute::remoteWs) remote.push_back(sanitized(t.toJson()));
    out["appBackendConnectionTransitions"] = std::move(remote);
    return out;
}

}  // namespace halvo
