#include "core/util/ServiceRegistry.h"

#include <QHash>
#include <unordered_map>

namespace halvo {

namespace {
struct ServiceEntry {
    std::shared_ptr<void> service;
    bool permanent = false;
};
struct ValueEntry {
    QVariant value;
    bool permanent = false;
};
struct RegistryState {
    std::unordered_map<std::type_index, ServiceEntry> services;
    QHash<QString, ValueEntry> values;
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
    services[type] = ServiceEntry{std::move(service), permanent};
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

void ServiceRegistry::clearTransient() {
    auto& s = registryState();
    std::vector<std::shared_ptr<void>> dropped;
    for (auto it = s.services.begin(); it != s.services.end();) {
        if (it->second.permanent) {
            ++it;
        } else {
            dropped.push_back(std::move(it->second.service));
            it = s.services.erase(it);
        }
    }
    s.values.removeIf([](const auto& it) { return !it.value().permanent; });
}

void ServiceRegistry::reset() {
    auto& s = registryState();
    auto services = std::move(s.services);
    s.services.clear();
    s.values.clear();
    services.clear();
}

}  // namespace halvo
