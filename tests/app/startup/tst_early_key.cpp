// The secret store's key read on a thread of its own: the read and the store of a new key run
// off the UI thread, the store gets the same key whether the read answered before or after it
// asked, and a keyring that fails in any way leaves the store in memory for this run.
#include "app/startup/EarlyKey.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "store/SecureStore.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <mutex>
#include <qcoro/qcorotimer.h>

using namespace halvo;
using halvo::test::runSync;

namespace {
// A keyring shared by the providers of several runs, each made on its run's key thread.
struct ThreadedKeyring {
    std::mutex lock;
    std::optional<QByteArray> key;
    QList<QThread*> threads;  // where each read and store ran
    bool available = true;
    bool throws = false;
    int delayMs = 0;
    std::atomic<int> reads{0};
    std::atomic<bool> answered{false};

    void ranOn(QThread* thread) {
        const std::lock_guard<std::mutex> held(lock);
        threads << thread;
    }
};

class ThreadedKeyProvider final : public ISecretKeyProvider {
public:
    explicit ThreadedKeyProvider(std::shared_ptr<ThreadedKeyring> keyring) : m_keyring(std::move(keyring)) {}

    QCoro::Task<Result> readKey() override {
        const std::shared_ptr<ThreadedKeyring> k = m_keyring;
        k->ranOn(QThread::currentThread());
        ++k->reads;
        if (k->delayMs > 0) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(k->delayMs);
            co_await wait;
        }
        if (k->throws) throw AppError(QStringLiteral("keyring broke"));
        Result result{Status::Unavailable, {}};
        if (k->available) {
            const std::lock_guard<std::mutex> held(k->lock);
            result = k->key ? Result{Status::Ok, *k->key} : Result{Status::NotFound, {}};
        }
        k->answered = true;
        co_return result;
    }
    QCoro::Task<bool> storeKey(QByteArray key) override {
        const std::shared_ptr<ThreadedKeyring> k = m_keyring;
        k->ranOn(QThread::currentThread());
        if (!k->available) co_return false;
        const std::lock_guard<std::mutex> held(k->lock);
        k->key = key;
        co_return true;
    }

private:
    std::shared_ptr<ThreadedKeyring> m_keyring;
};

startup::EarlyKey::Factory keyringOf(std::shared_ptr<ThreadedKeyring> keyring) {
    return [keyring] { return std::make_shared<ThreadedKeyProvider>(keyring); };
}

std::unique_ptr<SecureStore> openedWith(const QString& path, std::shared_ptr<startup::EarlyKey> keys) {
    auto store = std::make_unique<SecureStore>(path, std::move(keys));
    runSync(store->init());
    return store;
}
}  // namespace

class EarlyKeyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { LogA::setPrintEnabled(false); }
    void cleanupTestCase() { LogA::setPrintEnabled(true); }

    void readAndStoreRunOffTheUiThread() {
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("secrets.bin"));
        auto keyring = std::make_shared<ThreadedKeyring>();
        {
            auto store = openedWith(path, startup::EarlyKey::start(keyringOf(keyring)));
            QCOMPARE(store->mode(), SecureStore::Mode::Persistent);
            QVERIFY(keyring->key && keyring->key->size() == 32);  // the first run made the key
            store->write(QStringLiteral("user"), QStringLiteral("signed-in"));
        }
        QCOMPARE(keyring->threads.size(), 2);  // one read, one store
        QVERIFY(!keyring->threads.contains(QThread::currentThread()));

        // The next run reads that key on its own thread and opens the file with it.
        auto again = openedWith(path, startup::EarlyKey::start(keyringOf(keyring)));
        QCOMPARE(again->mode(), SecureStore::Mode::Persistent);
        QCOMPARE(again->read(QStringLiteral("user")), QStringLiteral("signed-in"));
        QCOMPARE(keyring->threads.size(), 3);
        QVERIFY(!keyring->threads.contains(QThread::currentThread()));
    }

    // The store takes the read started with the thread, whether it answered long before the
    // store asked or only after: one read either way.
    void readAnsweredBeforeOrAfterTheStoreAsks_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("waitForAnswer");
        QTest::newRow("answered before") << 0 << true;
        QTest::newRow("answered after") << 200 << false;
    }
    void readAnsweredBeforeOrAfterTheStoreAsks() {
        QFETCH(int, delayMs);
        QFETCH(bool, waitForAnswer);
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("secrets.bin"));
        auto keyring = std::make_shared<ThreadedKeyring>();
        keyring->key = QByteArray(32, 'k');
        {
            auto first = openedWith(path, startup::EarlyKey::start(keyringOf(keyring)));
            first->write(QStringLiteral("token"), QStringLiteral("t-1"));
        }
        keyring->delayMs = delayMs;
        keyring->reads = 0;
        keyring->answered = false;
        std::shared_ptr<startup::EarlyKey> keys = startup::EarlyKey::start(keyringOf(keyring));
        if (waitForAnswer) QTRY_VERIFY(keyring->answered);
        auto store = openedWith(path, keys);
        QCOMPARE(store->mode(), SecureStore::Mode::Persistent);
        QCOMPARE(store->read(QStringLiteral("token")), QStringLiteral("t-1"));
        QCOMPARE(keyring->reads.load(), 1);
    }

    // No keyring, one that throws, or no provider at all: secrets live in memory for this
    // run, and the store's file is neither read nor written.
    void failedReadKeepsSecretsInMemory_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("noProvider");
        QTest::newRow("no keyring") << false << false << false;
        QTest::newRow("keyring throws") << true << true << false;
        QTest::newRow("no provider") << true << false << true;
    }
    void failedReadKeepsSecretsInMemory() {
        QFETCH(bool, available);
        QFETCH(bool, throws);
        QFETCH(bool, noProvider);
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("secrets.bin"));
        auto keyring = std::make_shared<ThreadedKeyring>();
        keyring->available = available;
        keyring->throws = throws;
        startup::EarlyKey::Factory factory = keyringOf(keyring);
        if (noProvider) factory = [] { return std::shared_ptr<ISecretKeyProvider>(); };
        auto store = openedWith(path, startup::EarlyKey::start(factory));
        QCOMPARE(store->mode(), SecureStore::Mode::MemoryOnly);
        store->write(QStringLiteral("user"), QStringLiteral("for now"));
        QCOMPARE(store->read(QStringLiteral("user")), QStringLiteral("for now"));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!keyring->key);
    }
};
HALVO_TEST(EarlyKeyTest)

#include "tst_early_key.moc"
