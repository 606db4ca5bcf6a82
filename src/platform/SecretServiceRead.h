#pragma once
// The keyring's one common case read straight from the Secret Service on the session bus: an
// unlocked item that QtKeychain stored as binary data. A Diffie-Hellman session (the 1024-bit
// MODP group, HKDF-SHA256, AES-128-CBC with PKCS#7), one search and one GetSecrets are a few
// round trips on the connection the caller already holds, where a keychain job loads
// libsecret, GIO and GLib and talks to the service for much longer.
//
// Nothing else is interpreted here: no item, a locked or a second item, an error reply, a
// reply of another shape, a value that does not decrypt or decode, a call past its limit.
// The caller then runs the keychain job, which knows every case.
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace halvo::secretservice {

struct Read {
    enum class Outcome {
        Key,       // key holds the stored key
        FallBack,  // the service answered, but not with the plain case read here
        NoAnswer,  // the service did not answer opening a session within the limit
    };
    Outcome outcome = Outcome::FallBack;
    QByteArray key;
    const char* why = "";  // why it fell back; never holds anything secret
};

// Reads the item QtKeychain keeps for (service, entry) as binary data. Each call to the
// service waits at most limit; opening the session is the first call, so a service that is
// on the bus but stuck ends as NoAnswer after one limit.
QCoro::Task<Read> readKeychainBinary(QDBusConnection bus, QString service, QString entry,
                                     std::chrono::milliseconds limit);

// Sends call and waits for its answer (a reply or an error reply); nullopt when nothing
// answered in time or the callee is gone (or could not be started).
QCoro::Task<std::optional<QDBusMessage>> ask(QDBusConnection bus, QDBusMessage call, std::chrono::milliseconds limit);

}  // namespace halvo::secretservice
