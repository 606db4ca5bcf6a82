#pragma once
// The encrypted secret store as the rest of the client sees it: user record, module
// tokens and passwords, local actor assertions. Reads and writes are synchronous on the
// in-memory map; the implementation persists each change before returning.
#include <QMap>
#include <QString>
#include <optional>

namespace halvo {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    virtual std::optional<QString> read(const QString& key) const = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual QMap<QString, QString> readAll() const = 0;
};

// Keeps secrets for this run only; used in tests and when no keyring exists.
class MemorySecretStore final : public ISecretStore {
public:
    std::optional<QString> read(const QString& key) const override {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return *it;
    }
    void write(const QString& key, const QString& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }
    QMap<QString, QString> readAll() const override { return m_values; }

private:
    QMap<QString, QString> m_values;
};

}  // namespace halvo
