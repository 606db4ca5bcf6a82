/*
 * Reads and stores one binary entry of the Secret Service. A read checks the bus, tries the direct
 * read and falls back to a keychain job; a store probes the service first and then runs a write
 * job. Both share m_usable, which is unset until the first probe or read settles it. A settled no
 * makes later calls fail without asking again, while a yes can still turn into a no when a later
 * direct read gets no answer.
 */
#include "platform/KeyringKeyProvider.h"

#include "core/time/Timeout.h"
#include "core/util/StartTimeline.h"
#include "platform/SecretServiceRead.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <memory>
#include <qt6keychain/keychain.h>

namespace halvo {

namespace {
using secretservice::ask;

// Owns a keyring job: deleted with us once it has finished, or left to delete itself when
// it finishes after we stopped waiting for it.
struct JobOwner {
    QKeychain::Job* job;
    bool finished = false;
    // Auto-delete is off because the callers read the job's error and data after it has finished.
    explicit JobOwner(QKeychain::Job* j) : job(j) { job->setAutoDelete(false); }
    ~JobOwner() {
        if (finished) {
            // Not a plain delete: the coroutine may have been resumed from within the job's own
            // finished signal.
            job->deleteLater();
        } else {
            // The job is its own receiver here, so the connection does not depend on this owner,
            // which is about to go.
            QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        }
    }
    JobOwner(const JobOwner&) = delete;
    JobOwner& operator=(const JobOwner&) = delete;
};

// False means the limit passed first. The result is also kept in owner, whose destructor chooses
// by it how the job is deleted, so the owner must outlive this call.
QCoro::Task<bool> runJob(JobOwner& owner, std::chrono::milliseconds limit) {
    // Set up before the start, so that a job finishing quickly is not missed.
    auto finished = signalWithin(owner.job, &QKeychain::Job::finished, limit);
    owner.job->start();
    owner.finished = co_await std::move(finished);
    co_return owner.finished;
}

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

// Neither a missing answer nor a D-Bus error message counts as a reply.
bool isReply(const std::optional<QDBusMessage>& answer) {
    return answer && answer->type() == QDBusMessage::ReplyMessage;
}

QDBusMessage busCall(const QString& method, const QVariantList& args) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(args);
    return call;
}
}  // namespace

// An empty warn becomes a function that does nothing, so m_warn can be called without a test. An
// empty keychainRead stays empty and selects the keychain job in readKey.
KeyringKeyProvider::KeyringKeyProvider(Warn warn, QString service, QString entry, std::chrono::milliseconds probeLimit,
                                       std::chrono::milliseconds jobLimit, KeychainRead keychainRead)
    : m_service(std::move(service)),
      m_entry(std::move(entry)),
      m_probeLimit(probeLimit),
      m_jobLimit(jobLimit),
      m_warn(warn ? std::move(warn) : [](const QString&, const QString&) {}),
      m_keychainRead(std::move(keychainRead)) {}

QCoro::Task<bool> KeyringKeyProvider::secretServiceOnBus(QDBusConnection bus, std::chrono::milliseconds limit) {
    if (!bus.isConnected()) co_return false;
    // Named locals, not temporaries inside co_await (GCC 12 ends their lifetime too early).
    QDBusMessage hasOwnerCall = busCall(QStringLiteral("NameHasOwner"), {kSecretService});
    auto hasOwner = ask(bus, hasOwnerCall, limit);
    const std::optional<QDBusMessage> owner = co_await std::move(hasOwner);
    if (!isReply(owner)) co_return false;
    // A running service settles it. Otherwise the name may still be startable: not owned but
    // listed as activatable gives true, neither gives false.
    if (owner->arguments().value(0).toBool()) co_return true;
    QDBusMessage listCall = busCall(QStringLiteral("ListActivatableNames"), {});
    auto activatable = ask(bus, listCall, limit);
    const std::optional<QDBusMessage> names = co_await std::move(activatable);
    co_return isReply(names) && names->arguments().value(0).toStringList().contains(kSecretService);
}

// The limit applies to each question, not to the whole. With 800 ms, two bus questions and the
// property read, each answered just in time, take up to about 2400 ms.
QCoro::Task<bool> KeyringKeyProvider::secretServiceAnswers(std::chrono::milliseconds limit) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto onBus = secretServiceOnBus(bus, limit);
    if (!co_await std::move(onBus)) co_return false;
    // One question the service itself must answer (a bus-level ping is answered even by a
    // service whose own loop is stuck); an error reply is an answer too. Starts an
    // activatable service.
    QDBusMessage propertyCall =
        QDBusMessage::createMethodCall(kSecretService, QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    propertyCall.setArguments({QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Collections")});
    auto answered = ask(bus, propertyCall, limit);
    const std::optional<QDBusMessage> reply = co_await std::move(answered);
    co_return reply.has_value();
}

QCoro::Task<bool> KeyringKeyProvider::serviceUsable() {
    if (!m_usable) {
        const std::chrono::milliseconds limit = m_probeLimit;
        const bool usable = co_await secretServiceAnswers(limit);
        if (usable) {
            m_usable = true;
        } else {
            noSecretService();
        }
    }
    const bool usable = *m_usable;
    co_return usable;
}

QCoro::Task<ISecretKeyProvider::Result> KeyringKeyProvider::readKey() {
    // An unset optional does not equal false, so only a settled no stops here; a first read goes
    // on.
    if (m_usable == false) co_return Result{Status::Unavailable, {}};
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Skipped once the service has proved usable, as by an earlier read or store.
    if (!m_usable) {
        auto onBus = secretServiceOnBus(bus, m_probeLimit);
        if (!co_await std::move(onBus)) {
            noSecretService();
            co_return Result{Status::Unavailable, {}};
        }
    }
    // Opening the session is the question the service itself must answer, under the probe's
    // short limit, so a stuck service costs one limit here as it does before a write.
    auto direct = secretservice::readKeychainBinary(bus, m_service, m_entry, m_probeLimit);
    secretservice::Read read = co_await std::move(direct);
    // Only silence counts against the service. With any other outcome it did answer, so it is
    // marked usable below even if no key was read.
    if (read.outcome == secretservice::Read::Outcome::NoAnswer) {
        noSecretService();
        co_return Result{Status::Unavailable, {}};
    }
    m_usable = true;
    if (read.outcome == secretservice::Read::Outcome::Key) {
        startMark("key-read-direct");
        co_return Result{Status::Ok, std::move(read.key)};
    }
    startMark("key-read-keychain");
    // The fallback's result is passed on unchanged and m_usable stays true, even if the fallback
    // itself fails.
    if (m_keychainRead) {
        auto fallBack = m_keychainRead();
        co_return co_await std::move(fallBack);
    }
    auto job = readWithKeychainJob();
    co_return co_await std::move(job);
}

void KeyringKeyProvider::noSecretService() {
    m_warn(QStringLiteral("No secret service answers on the session bus"), {});
    m_usable = false;
}

QCoro::Task<ISecretKeyProvider::Result> KeyringKeyProvider::readWithKeychainJob() {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    // Created before the first wait, so every way out of this coroutine disposes of the job.
    JobOwner owner(job);
    job->setKey(m_entry);
    if (!co_await runJob(owner, m_jobLimit)) {
        // Unlike a failed probe, this leaves m_usable alone, so a later call tries the keyring
        // again.
        m_warn(QStringLiteral("System keyring did not answer"), {});
        co_return Result{Status::Unavailable, {}};
    }
    if (job->error() == QKeychain::NoError) co_return Result{Status::Ok, job->binaryData()};
    // Kept apart from the other errors because the store creates a new key when none exists; a
    // locked keyring reported as NotFound could get its existing key replaced.
    if (job->error() == QKeychain::EntryNotFound) co_return Result{Status::NotFound, {}};
    m_warn(QStringLiteral("System keyring unavailable"), job->errorString());
    co_return Result{Status::Unavailable, {}};
}

QCoro::Task<bool> KeyringKeyProvider::storeKey(QByteArray key) {
    if (!co_await serviceUsable()) co_return false;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    JobOwner owner(job);
    job->setKey(m_entry);
    job->setBinaryData(key);
    // After a time-out the job is left running and may still write the key, so false here does not
    // prove that nothing was stored.
    if (!co_await runJob(owner, m_jobLimit)) co_return false;
    if (job->error() != QKeychain::NoError) {
        m_warn(QStringLiteral("Could not store the secret-store key in the system keyring"), job->errorString());
        co_return false;
    }
    co_return true;
}

}  // namespace halvo
