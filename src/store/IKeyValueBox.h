#pragma once
// One key-value box (a named JSON object persisted as one file with a backup copy).
// Values are JSON so integers, reals, lists and maps keep their kind.
#include "core/json/Json.h"

#include <QMap>
#include <QStringList>
#include <optional>

namespace halvo {

class IKeyValueBox {
public:
    virtual ~IKeyValueBox() = default;
    virtual QString name() const = 0;
    virtual std::optional<Json> get(const QString& key) const = 0;
    virtual void put(const QString& key, Json value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual void clear() = 0;
    virtual QStringList keys() const = 0;

    bool contains(const QString& key) const { return get(key).has_value(); }
};

// A box that lives in memory only (tests, and callers that need a scratch box).
class MemoryBox final : public IKeyValueBox {
public:
    explicit MemoryBox(QString name = QStringLiteral("memory")) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    std::optional<Json> get(const QString& key) const override {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return *it;
    }
    void put(const QString& key, Json value) override { m_values.insert(key, std::move(value)); }
    void remove(const QString& key) override { m_values.remove(key); }
    void clear() override { m_values.clear(); }
    QStringList keys() const override { return m_values.keys(); }

private:
    QString m_name;
    QMap<QString, Json> m_values;
};

}  // namespace halvo
