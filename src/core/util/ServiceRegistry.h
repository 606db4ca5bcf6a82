#pragma once
// The process-wide registry of services: one instance per type, found by type for the life
// of the process, plus plain values found by tag (e.g. the version text under "version").
// Start-up registers every service here; later code asks for them by type.
#include "core/util/AppError.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <qcoro/qcorotask.h>
#include <typeindex>

namespace halvo {

class ServiceRegistry {
public:
    // Registers service as the one instance of T, replacing an earlier one. A permanent
    // registration survives clearTransient(). When T has `void onRegistered()`, it runs
    // once here (the theme controller's start-up hook).
    template <typename T>
    static void put(std::shared_ptr<T> service, bool permanent = false) {
        if (!service) throw AppError(QStringLiteral("Cannot register an empty service"));
        if constexpr (requires(T & t) { t.onRegistered(); }) service->onRegistered();
        putRaw(std::type_index(typeid(T)), std::static_pointer_cast<void>(service), permanent);
    }

    // Awaits the service's own asynchronous initialisation, then registers the result.
    template <typename T>
    static QCoro::Task<std::shared_ptr<T>> putAsync(QCoro::Task<std::shared_ptr<T>> init, bool permanent = false) {
        std::shared_ptr<T> service = co_await std::move(init);
        put<T>(service, permanent);
        co_return service;
    }

    // The registered T, or nullptr.
    template <typename T>
    static T* find() {
        return static_cast<T*>(findRaw(std::type_index(typeid(T))).get());
    }
    template <typename T>
    static std::shared_ptr<T> findShared() {
        return std::static_pointer_cast<T>(findRaw(std::type_index(typeid(T))));
    }
    template <typename T>
    static bool isRegistered() {
        return find<T>() != nullptr;
    }
    // The registered T; throws AppError when there is none.
    template <typename T>
    static T& get() {
        T* s = find<T>();
        if (!s) throw AppError(QStringLiteral("Service not registered: %1").arg(QString::fromLatin1(typeid(T).name())));
        return *s;
    }
    template <typename T>
    static void remove() {
        removeRaw(std::type_index(typeid(T)));
    }

    // Plain values by tag (one per tag).
    static void putValue(const QString& tag, QVariant value, bool permanent = false);
    static QVariant value(const QString& tag);  // invalid QVariant when absent
    static bool hasValue(const QString& tag);

    // Drops every registration that is not permanent, the newest first.
    static void clearTransient();
    // Drops everything, permanent ones included, the newest first (the app's end, tests).
    static void reset();

private:
    static void releaseNewestFirst(bool permanentToo);
    static void putRaw(std::type_index type, std::shared_ptr<void> service, bool permanent);
    static std::shared_ptr<void> findRaw(std::type_index type);
    static void removeRaw(std::type_index type);
};

}  // namespace halvo
