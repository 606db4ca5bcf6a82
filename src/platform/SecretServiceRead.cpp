#include "platform/SecretServiceRead.h"

#include "core/time/Timeout.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QScopeGuard>
#include <array>
#include <cstring>
#include <gcrypt.h>
#include <memory>

namespace halvo::secretservice {

namespace {
const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kAlgorithm = QStringLiteral("dh-ietf1024-sha256-aes128-cbc-pkcs7");

// The second Oakley group (1024-bit MODP, generator 2).
constexpr char kPrimeHex[] =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF";
constexpr size_t kPrimeBytes = 128;
constexpr unsigned kExponentBits = 256;
constexpr size_t kAesKeyBytes = 16;
constexpr qsizetype kBlockBytes = 16;
// Far above the base64 text of any key of ours; a longer value is someone else's.
constexpr qsizetype kMaxCipherBytes = 4096;

// QtKeychain's item for binary data.
const QString kSchema = QStringLiteral("org.qt.keychain");
const QString kBinaryType = QStringLiteral("base64");

// The application's set-up of the library, unless someone did it first (libsecret, which the
// keychain job loads later, leaves a finished set-up as it is). The secure memory keeps the
// key material off swap where the system allows; where it cannot be locked it stays quiet.
bool cryptoReady() {
    static const bool ready = [] {
        if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) return true;
        if (!gcry_check_version(GCRYPT_VERSION)) return false;
        gcry_control(GCRYCTL_DISABLE_SECMEM_WARN);
        gcry_control(GCRYCTL_INIT_SECMEM, 32768, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    return ready;
}

// Released numbers are wiped by the library.
struct Mpi {
    gcry_mpi_t v = nullptr;
    Mpi() = default;
    explicit Mpi(gcry_mpi_t m) : v(m) {}
    ~Mpi() { gcry_mpi_release(v); }
    Mpi(const Mpi&) = delete;
    Mpi& operator=(const Mpi&) = delete;
};

// A buffer of key material, zeroed when it goes.
template <size_t N>
struct Wiped {
    std::array<unsigned char, N> bytes{};
    ~Wiped() { explicit_bzero(bytes.data(), N); }
};

bool hmacSha256(const unsigned char* key, size_t keyLength, const unsigned char* data, size_t length,
                unsigned char* out32) {
    gcry_md_hd_t md = nullptr;
    if (gcry_md_open(&md, GCRY_MD_SHA256, GCRY_MD_FLAG_HMAC | GCRY_MD_FLAG_SECURE) != 0) return false;
    const bool ok = gcry_md_setkey(md, key, keyLength) == 0;
    if (ok) {
        gcry_md_write(md, data, length);
        std::memcpy(out32, gcry_md_read(md, GCRY_MD_SHA256), 32);
    }
    gcry_md_close(md);
    return ok;
}

// Our side of the session's key exchange.
class DhExchange {
public:
    bool generate() {
        if (gcry_mpi_scan(&m_prime.v, GCRYMPI_FMT_HEX, kPrimeHex, 0, nullptr) != 0) return false;
        // A 256-bit exponent, top bit set: more than twice the group's strength, which is what
        // a safe-prime group asks for, at a quarter of a full-length one's cost (the two
        // exponentiations were most of the read's instructions).
        m_private.v = gcry_mpi_snew(kExponentBits);
        gcry_mpi_randomize(m_private.v, kExponentBits, GCRY_STRONG_RANDOM);
        gcry_mpi_set_bit(m_private.v, kExponentBits - 1);
        Mpi two(gcry_mpi_set_ui(nullptr, 2));
        m_public.v = gcry_mpi_new(1024);
        gcry_mpi_powm(m_public.v, two.v, m_private.v, m_prime.v);
        return true;
    }

    QByteArray publicKey() const {
        unsigned char* buffer = nullptr;
        size_t length = 0;
        if (gcry_mpi_aprint(GCRYMPI_FMT_USG, &buffer, &length, m_public.v) != 0) return {};
        QByteArray key(reinterpret_cast<const char*>(buffer), qsizetype(length));
        gcry_free(buffer);
        return key;
    }

    // The session's AES key from the service's public key: HKDF-SHA256 (no salt, no info) of
    // the shared secret, big-endian and padded to the prime's length. False for a public key
    // outside 2..p-2, which would make the secret guessable.
    bool aesKey(const QByteArray& peer, Wiped<kAesKeyBytes>& out) const {
        if (peer.isEmpty() || size_t(peer.size()) > kPrimeBytes) return false;
        Mpi y;
        if (gcry_mpi_scan(&y.v, GCRYMPI_FMT_USG, peer.constData(), size_t(peer.size()), nullptr) != 0) return false;
        Mpi top(gcry_mpi_new(1024));
        gcry_mpi_sub_ui(top.v, m_prime.v, 1);
        if (gcry_mpi_cmp_ui(y.v, 1) <= 0 || gcry_mpi_cmp(y.v, top.v) >= 0) return false;
        Mpi shared(gcry_mpi_snew(1024));
        gcry_mpi_powm(shared.v, y.v, m_private.v, m_prime.v);

        Wiped<kPrimeBytes> secret;
        size_t length = 0;
        if (gcry_mpi_print(GCRYMPI_FMT_USG, nullptr, 0, &length, shared.v) != 0 || length > kPrimeBytes) return false;
        const size_t pad = kPrimeBytes - length;
        if (gcry_mpi_print(GCRYMPI_FMT_USG, secret.bytes.data() + pad, length, nullptr, shared.v) != 0) return false;

        Wiped<32> pseudoRandomKey;
        const std::array<unsigned char, 32> noSalt{};
        if (!hmacSha256(noSalt.data(), noSalt.size(), secret.bytes.data(), kPrimeBytes, pseudoRandomKey.bytes.data()))
            return false;
        Wiped<32> block;
        const unsigned char counter = 1;
        if (!hmacSha256(pseudoRandomKey.bytes.data(), 32, &counter, 1, block.bytes.data())) return false;
        std::memcpy(out.bytes.data(), block.bytes.data(), kAesKeyBytes);
        return true;
    }

private:
    Mpi m_prime, m_private, m_public;
};

// The plaintext without its PKCS#7 padding, or nothing when the sizes or the padding are
// wrong. The caller wipes what it gets.
std::optional<QByteArray> decrypt(const Wiped<kAesKeyBytes>& key, const QByteArray& iv, const QByteArray& cipher) {
    if (iv.size() != kBlockBytes || cipher.isEmpty() || cipher.size() % kBlockBytes != 0 ||
        cipher.size() > kMaxCipherBytes)
        return std::nullopt;
    gcry_cipher_hd_t aes = nullptr;
    if (gcry_cipher_open(&aes, GCRY_CIPHER_AES128, GCRY_CIPHER_MODE_CBC, GCRY_CIPHER_SECURE) != 0) return std::nullopt;
    QByteArray plain(cipher.size(), '\0');
    const bool ok = gcry_cipher_setkey(aes, key.bytes.data(), kAesKeyBytes) == 0 &&
                    gcry_cipher_setiv(aes, iv.constData(), size_t(iv.size())) == 0 &&
                    gcry_cipher_decrypt(aes, plain.data(), size_t(plain.size()), cipher.constData(),
                                        size_t(cipher.size())) == 0;
    gcry_cipher_close(aes);
    const int pad = ok ? static_cast<unsigned char>(plain.back()) : 0;
    bool padded = pad >= 1 && pad <= kBlockBytes;
    for (int i = 1; padded && i <= pad; ++i) padded = static_cast<unsigned char>(plain[plain.size() - i]) == pad;
    if (!padded) {
        plain.fill('\0');
        return std::nullopt;
    }
    plain.truncate(plain.size() - pad);  // what stays past the end is padding only
    return plain;
}

QDBusMessage serviceCall(const QString& method, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kServicePath, kServiceInterface, method);
    call.setArguments(args);
    return call;
}

bool isReply(const std::optional<QDBusMessage>& answer, const char* signature) {
    return answer && answer->type() == QDBusMessage::ReplyMessage && answer->signature() == QLatin1String(signature);
}

QList<QDBusObjectPath> pathsIn(const QVariant& value) {
    QList<QDBusObjectPath> paths;
    const auto arg = value.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        arg >> path;
        paths.append(path);
    }
    arg.endArray();
    return paths;
}

struct Secret {
    QDBusObjectPath item;
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
};

// The secrets of a GetSecrets reply (its signature checked by the caller).
QList<Secret> secretsIn(const QVariant& value) {
    QList<Secret> secrets;
    const auto arg = value.value<QDBusArgument>();
    arg.beginMap();
    while (!arg.atEnd()) {
        Secret secret;
        QString contentType;
        arg.beginMapEntry();
        arg >> secret.item;
        arg.beginStructure();
        arg >> secret.session >> secret.parameters >> secret.value >> contentType;
        arg.endStructure();
        arg.endMapEntry();
        secrets.append(std::move(secret));
    }
    arg.endMap();
    return secrets;
}

QDBusArgument attributes(const QString& service, const QString& entry) {
    QDBusArgument map;
    map.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    const std::pair<QString, QString> pairs[] = {{QStringLiteral("server"), service},
                                                 {QStringLiteral("user"), entry},
                                                 {QStringLiteral("type"), kBinaryType},
                                                 {QStringLiteral("xdg:schema"), kSchema}};
    for (const auto& [name, value] : pairs) {
        map.beginMapEntry();
        map << name << value;
        map.endMapEntry();
    }
    map.endMap();
    return map;
}

Read fallBack(const char* why) { return Read{Read::Outcome::FallBack, {}, why}; }

}  // namespace

QCoro::Task<std::optional<QDBusMessage>> ask(QDBusConnection bus, QDBusMessage call, std::chrono::milliseconds limit) {
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(call, int(limit.count())));
    if (!watcher->isFinished()) {
        auto done = signalWithin(watcher.get(), &QDBusPendingCallWatcher::finished, limit);
        if (!co_await std::move(done)) co_return std::nullopt;
    }
    switch (watcher->error().type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
    case QDBusError::NoServer: co_return std::nullopt;
    default:
        // A service the bus could not start never answers either.
        if (watcher->error().name().startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn")))
            co_return std::nullopt;
        break;
    }
    co_return watcher->reply();
}

QCoro::Task<Read> readKeychainBinary(QDBusConnection bus, QString service, QString entry,
                                     std::chrono::milliseconds limit) {
    DhExchange dh;
    if (!cryptoReady() || !dh.generate()) co_return fallBack("no key exchange");
    QDBusMessage openCall =
        serviceCall(QStringLiteral("OpenSession"), {kAlgorithm, QVariant::fromValue(QDBusVariant(dh.publicKey()))});
    auto opening = ask(bus, openCall, limit);
    const std::optional<QDBusMessage> opened = co_await std::move(opening);
    if (!opened) co_return Read{Read::Outcome::NoAnswer, {}, "the service did not answer"};
    if (!isReply(opened, "vo")) co_return fallBack("no session");
    const auto session = opened->arguments().value(1).value<QDBusObjectPath>();
    // Whatever was opened goes again; the service drops the session's key with it, and
    // nothing waits for that.
    const auto close = qScopeGuard([bus, session]() mutable {
        bus.send(QDBusMessage::createMethodCall(kService, session.path(), QStringLiteral("org.freedesktop.Secret.Session"),
                                                QStringLiteral("Close")));
    });
    const QVariant output = opened->arguments().value(0).value<QDBusVariant>().variant();
    Wiped<kAesKeyBytes> aesKey;
    if (output.metaType() != QMetaType::fromType<QByteArray>() || !dh.aesKey(output.toByteArray(), aesKey))
        co_return fallBack("the service's public key is unusable");

    QDBusMessage searchCall = serviceCall(QStringLiteral("SearchItems"), {QVariant::fromValue(attributes(service, entry))});
    auto searching = ask(bus, searchCall, limit);
    const std::optional<QDBusMessage> found = co_await std::move(searching);
    if (!isReply(found, "aoao")) co_return fallBack("no usable search reply");
    const QList<QDBusObjectPath> unlocked = pathsIn(found->arguments().value(0));
    const QList<QDBusObjectPath> locked = pathsIn(found->arguments().value(1));
    if (unlocked.size() != 1 || !locked.isEmpty()) co_return fallBack("not exactly one unlocked item");

    QDBusMessage secretsCall =
        serviceCall(QStringLiteral("GetSecrets"), {QVariant::fromValue(unlocked), QVariant::fromValue(session)});
    auto getting = ask(bus, secretsCall, limit);
    const std::optional<QDBusMessage> got = co_await std::move(getting);
    if (!isReply(got, "a{o(oayays)}")) co_return fallBack("no usable secrets reply");
    const QList<Secret> secrets = secretsIn(got->arguments().value(0));
    if (secrets.size() != 1 || secrets[0].item != unlocked[0] || secrets[0].session != session)
        co_return fallBack("the secrets reply is not the item's");

    std::optional<QByteArray> text = decrypt(aesKey, secrets[0].parameters, secrets[0].value);
    if (!text) co_return fallBack("the secret does not decrypt");
    QByteArray::FromBase64Result key = QByteArray::fromBase64Encoding(*text, QByteArray::AbortOnBase64DecodingErrors);
    text->fill('\0');
    if (!key || key.decoded.isEmpty()) {
        key.decoded.fill('\0');
        co_return fallBack("the secret is not base64");
    }
    co_return Read{Read::Outcome::Key, std::move(key.decoded), ""};
}

}  // namespace halvo::secretservice
