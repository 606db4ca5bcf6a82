#include "core/util/ServiceRegistry.h"

#include <QHash>
#include <unordered_map>

namespace halvo {

namespace {
struct ServiceEntry {
    std::shared_ptr<void> service;
    bool permanent = false;
    quint64 order = 0;  // when it was registered: later services are built over earlier ones
};
struct ValueEntry {
    QVariant value;
    bool permanent = false;
};
struct RegistryState {
    std::unordered_map<std::type_index, ServiceEntry> services;
    QHash<QString, ValueEntry> values;
    quint64 registrations = 0;
};
RegistryState& registryState() {
    static RegistryState s;
    return s;
}
}  // namespace

void ServiceRegistry::putRaw(std::type_index type, std::shared_ptr<void> service, bool permanent) {
    // Assign after moving the old one out so its destructor never runs while the map is
    // being changed (a destructor may itself look up services).
    auto& services = registryState().services;
    std::shared_ptr<void> old;
    if (auto it = services.find(type); it != services.end()) old = std::move(it->second.service);
    services[type] = ServiceEntry{std::move(service), permanent, ++registryState().registrations};
}

std::shared_ptr<void> ServiceRegistry::findRaw(std::type_index type) {
    auto& services = registryState().services;
    auto it = services.find(type);
    return it == services.end() ? nullptr : it->second.service;
}

void ServiceRegistry::removeRaw(std::type_index type) {
    auto& services = registryState().services;
    auto it = services.find(type);
    if (it == services.end()) return;
    std::shared_ptr<void> old = std::move(it->second.service);
    services.erase(it);
}

void ServiceRegistry::putValue(const QString& tag, QVariant value, bool permanent) {
    registryState().values.insert(tag, ValueEntry{std::move(value), permanent});
}

QVariant ServiceRegistry::value(const QString& tag) {
    auto& values = registryState().values;
    auto it = values.constFind(tag);
    return it == values.constEnd() ? QVariant() : it->value;
}

bool ServiceRegistry::hasValue(const QString& tag) { return registryState().values.contains(tag); }

// Services go newest first, one at a time, the others still registered: a service is
// built over those registered before it (the hub over the shell it notifies), and what it
// does as it goes (failing its pending requests, whose waiters then tell the user) may
// still reach them. The map's own order would free them at random.
void ServiceRegistry::releaseNewestFirst(bool permanentToo) {
    auto& services = registryState().services;
    for (;;) {
        auto newest = services.end();
        for (auto it = services.begin(); it != services.end(); ++it)
            if ((permanentToo || !it->second.permanent) &&
                (newest == services.end() || it->second.order > newest->second.order))
                newest = it;
        if (newest == services.end()) return;
        std::shared_ptr<void> dropped = std::move(newest->second.service);
        services.erase(newest);
        dropped.reset();
    }
}

void ServiceRegistry::clearTransient() {
    releaseNewestFirst(false);
    registryState().values.removeIf([](const auto& it) { return !it.value().permanent; });
}

void ServiceRegistry::reset() {
    releaseNewestFirst(true);
    registryState().values.clear();
}

}  // namespace halvo
