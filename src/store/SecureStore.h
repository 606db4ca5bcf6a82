#pragma once
// The encrypted secret store: every entry in one JSON map, kept in one file encrypted with
// AES-256-GCM. The 32-byte key comes from a key provider (the OS keyring). Without a
// keyring the entries live in memory for this run only and the file is never touched.
#include "platform/ISecretKeyProvider.h"
#include "store/ISecretStore.h"

#include <memory>

namespace halvo {

class SecureStore final : public ISecretStore {
public:
    // What opening found, so the UI can tell the user once.
    enum class Mode {
        NotOpened,
        Persistent,  // entries are saved to the encrypted file
        MemoryOnly,  // no keyring: entries last for this run only
    };

    SecureStore(QString filePath, std::shared_ptr<ISecretKeyProvider> keys);
    // Gets the key (creating one on first use) and reads the file. A file that cannot be
    // decrypted or read is moved aside (never deleted) and the store starts empty;
    // movedAsidePath() then names where it went.
    QCoro::Task<> init();

    std::optional<QString> read(const QString& key) const override;
    // Saves before returning; when the file cannot be written the change is undone and
    // AppError is thrown.
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    QMap<QString, QString> readAll() const override;

    Mode mode() const { return m_mode; }
    QString movedAsidePath() const { return m_movedAside; }
    QString filePath() const { return m_path; }

    // "secrets.bin" in the application's data folder.
    static QString defaultPath();
    // The cipher library sets itself up on first use (its configuration, providers and the
    // cipher's implementation: milliseconds): this does that on a pool thread, so the store's
    // opening at start-up finds it done.
    static void prepareCipherInBackground();

    // File layout: magic "HVS1", 12-byte IV, ciphertext, 16-byte GCM tag; the magic is
    // authenticated as associated data.
    static QByteArray seal(const QByteArray& key, const QByteArray& plain);
    static std::optional<QByteArray> open(const QByteArray& key, const QByteArray& sealed);

private:
    void load();
    void moveAside(const QString& why);
    void save(const QMap<QString, QString>& values) const;

    QString m_path;
    std::shared_ptr<ISecretKeyProvider> m_keys;
    QByteArray m_key;
    Mode m_mode = Mode::NotOpened;
    QString m_movedAside;
    QMap<QString, QString> m_values;
};

}  // namespace halvo
