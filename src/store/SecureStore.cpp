/*
 * Holds the secrets as a map in memory and mirrors it to one encrypted file. init must finish
 * first: it obtains the key, settles the mode and loads the file through open and the JSON parser.
 * After that, reads are answered from the map alone, while each change goes through save, which
 * seals the whole map and replaces the file. The mode decides whether save touches the disk, and
 * moveAside can still lower it to memory-only during loading.
 */
#include "store/SecureStore.h"

#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace halvo {

namespace {
constexpr int kKeyLen = 32;
constexpr int kIvLen = 12;
constexpr int kTagLen = 16;
const QByteArray kMagic = QByteArrayLiteral("HVS1");

// Frees the cipher context on every way out, including a throw. Copying is deleted because two
// owners would free the same context. Allocation can give null, so users test p before the first
// cipher call.
struct CipherCtx {
    EVP_CIPHER_CTX* p = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(p); }
    CipherCtx() = default;
    CipherCtx(const CipherCtx&) = delete;
    CipherCtx& operator=(const CipherCtx&) = delete;
};

// data() detaches a shared array first, so writing through this pointer does not alter other
// copies of the array.
auto* u8(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }
auto* u8(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
}  // namespace

// Encrypts under a fresh random IV on each call, because GCM loses its protection when an IV
// repeats under one key. The IV travels in the output, so open needs only the key. 100 bytes of
// plain text give 4 + 12 + 100 + 16 = 132 bytes.
QByteArray SecureStore::seal(const QByteArray& key, const QByteArray& plain) {
    if (key.size() != kKeyLen) throw AppError(QStringLiteral("Secret store key has the wrong size"));
    QByteArray iv(kIvLen, Qt::Uninitialized);
    if (RAND_bytes(u8(iv), kIvLen) != 1) throw AppError(QStringLiteral("No random bytes for the secret store"));
    CipherCtx ctx;
    QByteArray out(plain.size() + kTagLen, Qt::Uninitialized);
    int len = 0, total = 0;
    // The order matters: cipher first, then the IV length, then key and IV, which are read using
    // that length. The update with a null output feeds the magic in as associated data, so it must
    // come before the text. The chain stops at the first failure.
    bool ok = ctx.p && EVP_EncryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.p, nullptr, nullptr, u8(key), u8(iv)) == 1 &&
              EVP_EncryptUpdate(ctx.p, nullptr, &len, u8(kMagic), int(kMagic.size())) == 1 &&
              EVP_EncryptUpdate(ctx.p, u8(out), &len, u8(plain), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.p, u8(out) + total, &len) == 1;
    total += len;
    QByteArray tag(kTagLen, Qt::Uninitialized);
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) == 1;
    if (!ok) throw AppError(QStringLiteral("Could not encrypt the secret store"));
    out.truncate(total);
    return kMagic + iv + out + tag;
}

// Gives nullopt, not an exception, for a wrong key size, short input, another magic or a tag that
// does not match. The shortest input accepted is 4 + 12 + 16 = 32 bytes, an empty plain text.
std::optional<QByteArray> SecureStore::open(const QByteArray& key, const QByteArray& sealed) {
    if (key.size() != kKeyLen) return std::nullopt;
    if (sealed.size() < kMagic.size() + kIvLen + kTagLen || !sealed.startsWith(kMagic)) return std::nullopt;
    const QByteArray iv = sealed.mid(kMagic.size(), kIvLen);
    const QByteArray tag = sealed.right(kTagLen);
    const QByteArray body = sealed.mid(kMagic.size() + kIvLen, sealed.size() - kMagic.size() - kIvLen - kTagLen);
    CipherCtx ctx;
    QByteArray out(body.size() + kTagLen, Qt::Uninitialized);
    QByteArray tagCopy = tag;
    int len = 0, total = 0;
    bool ok = ctx.p && EVP_DecryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.p, nullptr, nullptr, u8(key), u8(iv)) == 1 &&
              EVP_DecryptUpdate(ctx.p, nullptr, &len, u8(kMagic), int(kMagic.size())) == 1 &&
              EVP_DecryptUpdate(ctx.p, u8(out), &len, u8(body), int(body.size())) == 1;
    total = len;
    // The expected tag has to be set before the final call, which does the comparison. The copy is
    // there because the control call takes a non-const pointer.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.p, EVP_CTRL_GCM_SET_TAG, kTagLen, tagCopy.data()) == 1;
    // Final fails when the tag does not match: nothing decrypted is used then.
    ok = ok && EVP_DecryptFinal_ex(ctx.p, u8(out) + total, &len) == 1;
    if (!ok) return std::nullopt;
    total += len;
    out.truncate(total);
    return out;
}

SecureStore::SecureStore(QString filePath, std::shared_ptr<ISecretKeyProvider> keys)
    : m_path(std::move(filePath)), m_keys(std::move(keys)) {}

// The context is thrown away and a failure is ignored here; a real seal or open runs the same step
// and reports it.
void SecureStore::prepareCipherInBackground() {
    QThreadPool::globalInstance()->start([] {
        CipherCtx ctx;
        if (ctx.p) (void)EVP_DecryptInit_ex(ctx.p, EVP_aes_256_gcm(), nullptr, nullptr, nullptr);
    });
}

QString SecureStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("secrets.bin"));
}

// The store must stay alive until this task ends, since it uses members after each wait.
QCoro::Task<> SecureStore::init() {
    auto result = co_await m_keys->readKey();
    // Only a definite "not found" makes a new key. Any other failure may hide an existing key, and
    // a new one could not open the present file.
    if (result.status == ISecretKeyProvider::Status::NotFound) {
        QByteArray key(kKeyLen, Qt::Uninitialized);
        // The new key is used only once the provider has stored it; otherwise this run would write
        // a file that no later run could decrypt.
        if (RAND_bytes(u8(key), kKeyLen) == 1 && co_await m_keys->storeKey(key)) {
            result = {ISecretKeyProvider::Status::Ok, key};
        } else {
            result = {ISecretKeyProvider::Status::Unavailable, {}};
        }
    }
    if (result.status != ISecretKeyProvider::Status::Ok || result.key.size() != kKeyLen) {
        // A key of the wrong size cannot have made the file; leave both alone.
        m_mode = Mode::MemoryOnly;
        LogA::w(QStringLiteral("No system keyring: secrets are kept in memory for this run only"));
        co_return;
    }
    m_key = result.key;
    // Set before load, because moveAside may switch the mode to memory-only and that must stand.
    m_mode = Mode::Persistent;
    load();
}

void SecureStore::load() {
    QFile f(m_path);
    // No file is the normal first run: the map stays empty and nothing is moved.
    if (!f.exists()) return;
    if (!f.open(QIODevice::ReadOnly)) {
        moveAside(QStringLiteral("cannot be opened"));
        return;
    }
    const QByteArray sealed = f.readAll();
    // Closed before any moveAside below, as Windows refuses to rename an open file.
    f.close();
    const auto plain = open(m_key, sealed);
    if (!plain) {
        moveAside(QStringLiteral("failed its integrity check"));
        return;
    }
    const auto map = parseJson(*plain);
    if (!map || !map->is_object()) {
        moveAside(QStringLiteral("does not hold a map"));
        return;
    }
    // Filled apart from m_values, so a bad entry halfway through leaves the store empty rather
    // than partly loaded.
    QMap<QString, QString> values;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (!it.value().is_string()) {
            moveAside(QStringLiteral("holds a value that is not text"));
            return;
        }
        values.insert(toQ(it.key()), toQ(it.value().get<std::string>()));
    }
    m_values = std::move(values);
}

void SecureStore::moveAside(const QString& why) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = m_path + QStringLiteral(".unreadable-") + stamp;
    // The stamp counts whole seconds, so a second file within the same second gets "-1" after it,
    // then "-2", until a name is free.
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = m_path + QStringLiteral(".unreadable-%1-%2").arg(stamp).arg(n);
    if (QFile::rename(m_path, target)) {
        m_movedAside = target;
        LogA::e(QStringLiteral("Secret store file %1; moved aside to %2, starting empty").arg(why, target));
    } else {
        // The file stays where it is and is not overwritten: keep this run in memory.
        m_mode = Mode::MemoryOnly;
        LogA::e(QStringLiteral("Secret store file %1 and could not be moved aside; secrets are kept in memory "
                               "for this run only")
                    .arg(why));
    }
}

// Outside persistent mode this returns as if saved, so write and remove then change memory only.
// Errors from seal pass to the caller as they are; those from replacing the file are logged and
// thrown again with a general message.
void SecureStore::save(const QMap<QString, QString>& values) const {
    if (m_mode != Mode::Persistent) return;
    Json map = Json::object();
    for (auto it = values.cbegin(); it != values.cend(); ++it) map[toStd(it.key())] = toStd(it.value());
    const QByteArray sealed = seal(m_key, QByteArray::fromStdString(dumpJson(map)));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    try {
        // Owner-only from the first byte: the file never exists with a wider mode.
        fileops::replaceFile(m_path, sealed, 0600);
    } catch (const AppError& e) {
        LogA::e(QStringLiteral("Could not save the secret store"), e.message());
        throw AppError(QStringLiteral("Could not save the secret store"));
    }
}

std::optional<QString> SecureStore::read(const QString& key) const {
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd()) return std::nullopt;
    return *it;
}

void SecureStore::write(const QString& key, const QString& value) {
    // The change is made on a copy and adopted only after save returns, so a throw leaves memory
    // matching the old file.
    auto next = m_values;
    next.insert(key, value);
    save(next);
    m_values = std::move(next);
}

void SecureStore::remove(const QString& key) {
    // An absent key returns early and spares a rewrite of the whole file.
    if (!m_values.contains(key)) return;
    auto next = m_values;
    next.remove(key);
    save(next);
    m_values = std::move(next);
}

QMap<QString, QString> SecureStore::readAll() const { return m_values; }

}  // namespace halvo
