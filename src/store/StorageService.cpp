/*
 * Routes key-value reads and writes to a box by name. box() opens a named box once and remembers
 * it; reads, writes, removals and clears pass through target(), which picks the remembered box or
 * the fallback that init() opened. Calling box() redirects later access for that name, and entries
 * that went to the fallback before stay there.
 */
#include "store/StorageService.h"

#include "core/util/ServiceRegistry.h"
#include "store/KeyValueBoxes.h"

namespace halvo {

StorageService& StorageService::I() { return ServiceRegistry::get<StorageService>(); }

StorageService::StorageService(Opener opener) : m_open(std::move(opener)) {
    // init() opens the fallback through this same function, so an opener passed in replaces the
    // real boxes for the fallback too.
    if (!m_open)
        m_open = [](const QString& name) -> std::shared_ptr<IKeyValueBox> { return KeyValueBoxes::open(name); };
}

QCoro::Task<> StorageService::init() {
    m_fallback = m_open(KeyValueBoxes::kAppStorage);
    // Listed under its own name as well, so box() with that name returns this object instead of
    // opening a second one.
    m_boxes.insert(KeyValueBoxes::kAppStorage, m_fallback);
    co_return;
}

IKeyValueBox& StorageService::box(const QString& name) {
    auto it = m_boxes.constFind(name);
    if (it != m_boxes.constEnd()) return **it;
    auto b = m_open(name);
    m_boxes.insert(name, b);
    return *b;
}

IKeyValueBox& StorageService::target(const QString& box) const {
    if (auto it = m_boxes.constFind(box); it != m_boxes.constEnd()) return **it;
    // Reached only when the named box is not open and init() has not run yet.
    if (!m_fallback) throw AppError(QStringLiteral("Storage service is not initialised"));
    return *m_fallback;
}

std::optional<Json> StorageService::read(const QString& key, const QString& box) const { return target(box).get(key); }

Json StorageService::readOr(const QString& key, Json fallback, const QString& box) const {
    auto v = read(key, box);
    // A value that is present but JSON null still counts as found, so the fallback is not used for
    // it.
    return v ? std::move(*v) : std::move(fallback);
}

namespace {
// A stored value, or the JSON that stored text decodes to.
std::optional<Json> decoded(std::optional<Json> v) {
    if (!v) return std::nullopt;
    if (v->is_string()) return parseJson(v->get_ref<const std::string&>());
    return v;
}
}  // namespace

std::optional<Json> StorageService::readJson(const QString& key, const QString& box) const {
    auto v = decoded(read(key, box));
    if (!v || !v->is_object()) return std::nullopt;
    return v;
}

std::optional<std::vector<Json>> StorageService::readJsonList(const QString& key, const QString& box) const {
    auto v = decoded(read(key, box));
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<Json> out;
    out.reserve(v->size());
    for (const auto& item : *v) {
        // One wrong item fails the whole list, so a caller can tell a damaged list from a missing
        // one, which gives none.
        if (!item.is_object()) throw AppError(QStringLiteral("List \"%1\" holds an item that is not a map").arg(key));
        out.push_back(item);
    }
    return out;
}

void StorageService::write(const QString& key, Json value, const QString& box) {
    target(box).put(key, std::move(value));
}

void StorageService::writeJson(const QString& key, Json map, const QString& box) { write(key, std::move(map), box); }

void StorageService::writeList(const QString& key, const std::vector<Json>& list, const QString& box) {
    Json arr = Json::array();
    for (const auto& item : list) arr.push_back(item);
    write(key, std::move(arr), box);
}

void StorageService::remove(const QString& key, const QString& box) { target(box).remove(key); }

QStringList StorageService::keysOf(const QString& box) const {
    // No fallback here: an unopened box has no keys.
    auto it = m_boxes.constFind(box);
    return it == m_boxes.constEnd() ? QStringList() : (*it)->keys();
}

void StorageService::clear(const QString& box) { target(box).clear(); }

}  // namespace halvo
