/*
 * Chooses for each private list on its own whether the incoming or the stored one is kept. The
 * result starts as a copy of the incoming map, so everything besides the lists and their markers
 * comes from there. The markers record the revision and the link of the lists last taken, and the
 * next merge compares against them. A cloud list that is accepted still gets missing raw codes
 * back, item by item.
 */
#include "store/ConfigMerge.h"

#include "core/util/EnumText.h"

#include <unordered_map>

namespace halvo {

namespace {

const char kPrivateVersion[] = "__halvoPrivateVersion";
const char kPrivateLocal[] = "__halvoPrivateLocal";
const char* const kPrivateKeys[] = {"sss", "rfs"};

bool has(const Json& map, const char* key) { return map.is_object() && map.contains(key); }

// A value as text, the way identities were always spelled: texts as they are, null as
// "null", anything else as its JSON text.
std::string textOf(const Json* v) {
    if (!v || v->is_null()) return "null";
    if (v->is_string()) return v->get<std::string>();
    return dumpJson(*v);
}

}  // namespace

QString toString(ConfigTransport t) {
    return enumText("ConfigTransport", t == ConfigTransport::local ? "local" : "remote");
}

namespace configmerge {

std::optional<int64_t> _versionOf(const Json& map) {
    const Json* v = json::find(map, "_c");
    if (!v) v = json::find(map, "v_c");
    return json::lenientInt(v);
}

// A rid of 0 counts as none and falls back to the code. The number 7 and the text "7" both give
// "rid:7"; in "sss" the type joins the code, so t 2 with code A1 gives "legacy:2:A1".
std::optional<std::string> _rfIdentity(const Json& item, std::string_view key) {
    if (const Json* rid = json::find(item, "rid")) {
        const std::string text = textOf(rid);
        if (text != "0") return "rid:" + text;
    }
    const Json* code = json::find(item, "c");
    if (!code) code = json::find(item, "code");
    if (!code) return std::nullopt;
    if (key == "sss") return "legacy:" + textOf(json::find(item, "t")) + ":" + textOf(code);
    return "legacy:" + textOf(code);
}

Json _mergeSafeRfMetadata(const Json& incoming, const Json& stored, std::string_view key) {
    std::unordered_map<std::string, const Json*> index;
    for (const Json& item : stored) {
        if (!item.is_object()) continue;
        if (auto id = _rfIdentity(item, key)) index[*id] = &item;
    }
    Json out = Json::array();
    // Order and number of items follow the incoming list. With rid 4 and code A1 stored, an
    // incoming rid 4 without "c" gets A1 back; a stored item that the incoming list lacks is not
    // carried over.
    for (const Json& item : incoming) {
        if (!item.is_object()) {
            out.push_back(item);
            continue;
        }
        Json copy = item;
        // A null code is no code: the cloud copy lost it just the same.
        if (!json::find(copy, "c")) {
            if (auto id = _rfIdentity(copy, key)) {
                auto it = index.find(*id);
                if (it != index.end()) {
                    if (const Json* c = json::find(*it->second, "c")) copy["c"] = *c;
                }
            }
        }
        out.push_back(std::move(copy));
    }
    return out;
}

}  // namespace configmerge

Json mergePrivateConfigMaps(const Json& incoming, const Json* stored, ConfigTransport transport) {
    using namespace configmerge;
    Json result = incoming;
    const std::optional<int64_t> v = _versionOf(incoming);
    const bool local = transport == ConfigTransport::local;
    const bool remote = !local;

    if (!stored || !stored->is_object()) {
        if (!has(incoming, "sss") && !has(incoming, "rfs")) return result;
        if (v) result[kPrivateVersion] = *v;
        result[kPrivateLocal] = local;
        return result;
    }

    std::optional<int64_t> s;
    if (const Json* sv = json::find(*stored, kPrivateVersion); sv && sv->is_number()) s = json::lenientInt(sv);
    const Json* sl = json::find(*stored, kPrivateLocal);
    const bool storedLocal = sl && sl->is_boolean() && sl->get<bool>();
    // With revision 7 stored, a copy of revision 5 or of none is older, while 7 or 8 is not. With
    // no stored revision, only lists taken over the local link outrank a copy that has none
    // either.
    const bool storedNewer = (!s && storedLocal && !v) || (s && !v) || (s && v && *v < *s);

    bool tookIncoming = false;
    for (const char* k : kPrivateKeys) {
        // An absent list leaves the stored one in place; an empty array counts as present and can
        // replace it.
        if (!has(incoming, k)) {
            if (has(*stored, k)) result[k] = stored->at(k);
            continue;
        }
        if (remote && has(*stored, k) && storedNewer) {
            result[k] = stored->at(k);
            continue;
        }
        tookIncoming = true;
        if (remote && has(*stored, k) && incoming.at(k).is_array() && stored->at(k).is_array())
            result[k] = _mergeSafeRfMetadata(incoming.at(k), stored->at(k), k);
    }

    if (tookIncoming) {
        if (v) result[kPrivateVersion] = *v;
        result[kPrivateLocal] = local;
    } else {
        // Kept lists keep their markers: if revision 7 were lost here, a later cloud copy of
        // revision 6 would be accepted.
        for (const char* k : {kPrivateVersion, kPrivateLocal})
            if (has(*stored, k)) result[k] = stored->at(k);
    }
    return result;
}

}  // namespace halvo
