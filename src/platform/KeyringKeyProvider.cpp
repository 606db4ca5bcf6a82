#include "platform/KeyringKeyProvider.h"

#include "core/log/LogA.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace halvo {

namespace {
// Owns a keyring job: deleted with us once it has finished, or left to delete itself when
// it finishes after we stopped waiting for it.
struct JobOwner {
    QKeychain::Job* job;
    bool finished = false;
    explicit JobOwner(QKeychain::Job* j) : job(j) { job->setAutoDelete(false); }
    ~JobOwner() {
        if (finished) {
            job->deleteLater();
        } else {
            QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        }
    }
    JobOwner(const JobOwner&) = delete;
    JobOwner& operator=(const JobOwner&) = delete;
};

QCoro::Task<bool> runJob(JobOwner& owner, std::chrono::milliseconds limit) {
    auto finished = qCoro(owner.job, &QKeychain::Job::finished, limit);
    owner.job->start();
    owner.finished = (co_await std::move(finished)).has_value();
    co_return owner.finished;
}
}  // namespace

KeyringKeyProvider::KeyringKeyProvider(QString service, QString entry, std::chrono::milliseconds limit)
    : m_service(std::move(service)), m_entry(std::move(entry)), m_limit(limit) {}

QCoro::Task<ISecretKeyProvider::Result> KeyringKeyProvider::readKey() {
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    JobOwner owner(job);
    job->setKey(m_entry);
    if (!co_await runJob(owner, m_limit)) {
        LogA::w(QStringLiteral("System keyring did not answer"));
        co_return Result{Status::Unavailable, {}};
    }
    if (job->error() == QKeychain::NoError) co_return Result{Status::Ok, job->binaryData()};
    if (job->error() == QKeychain::EntryNotFound) co_return Result{Status::NotFound, {}};
    LogA::w(QStringLiteral("System keyring unavailable"), job->errorString());
    co_return Result{Status::Unavailable, {}};
}

QCoro::Task<bool> KeyringKeyProvider::storeKey(QByteArray key) {
    auto* job = new QKeychain::WritePasswordJob(m_service);
    JobOwner owner(job);
    job->setKey(m_entry);
    job->setBinaryData(key);
    if (!co_await runJob(owner, m_limit)) co_return false;
    if (job->error() != QKeychain::NoError) {
        LogA::w(QStringLiteral("Could not store the secret-store key in the system keyring"), job->errorString());
        co_return false;
    }
    co_return true;
}

}  // namespace halvo
