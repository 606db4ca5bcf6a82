// The key read the executable begins as the process starts, and its hand-over to the client:
// the read runs on a thread of its own and is taken once, whether it answered before or after
// the client asked; a read that fails, throws or does not answer in time hands over "no
// keyring" with its reasons; the client's first read is the handed-over answer (the keyring
// is not asked again, the reasons reach the client's log), later reads and stores go to the
// client's own provider, and without a read to take the first read goes there too.
#include "app/startup/EarlyKey.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "platform/EarlyKeyring.h"
#include "platform/KeyringHandover.h"
#include "store/SecureStore.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QThread>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <qcoro/qcorotimer.h>

using namespace halvo;
using halvo::test::runSync;
using Status = ISecretKeyProvider::Status;

namespace {
// What one fake keyring does and what was asked of it.
struct FakeKeyring {
    QByteArray key;
    Status status = Status::Ok;
    int delayMs = 0;
    bool throws = false;
    QString warning;  // reported through the warning sink before answering
    std::atomic<int> reads{0};
    std::atomic<int> stores{0};
    std::atomic<bool> answered{false};
    std::atomic<QThread*> readOn{nullptr};
};

class FakeProvider final : public ISecretKeyProvider {
public:
    FakeProvider(std::shared_ptr<FakeKeyring> keyring, EarlyKeyringRead::Warn warn)
        : m_keyring(std::move(keyring)), m_warn(std::move(warn)) {}
    QCoro::Task<Result> readKey() override {
        const std::shared_ptr<FakeKeyring> k = m_keyring;
        k->readOn = QThread::currentThread();
        ++k->reads;
        if (k->delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(k->delayMs));
        if (!k->warning.isEmpty() && m_warn) m_warn(k->warning, QStringLiteral("because"));
        k->answered = true;
        if (k->throws) throw AppError(QStringLiteral("keyring broke"));
        co_return Result{k->status, k->key};
    }
    QCoro::Task<bool> storeKey(QByteArray key) override {
        ++m_keyring->stores;
        m_keyring->key = key;
        co_return true;
    }

private:
    std::shared_ptr<FakeKeyring> m_keyring;
    EarlyKeyringRead::Warn m_warn;
};

EarlyKeyringRead::Factory earlyReadOf(std::shared_ptr<FakeKeyring> keyring) {
    return [keyring](EarlyKeyringRead::Warn warn) { return std::make_shared<FakeProvider>(keyring, std::move(warn)); };
}

// The executable's side of the hand-over: one read, begun by the test.
std::unique_ptr<EarlyKeyringRead>& begunRead() {
    static std::unique_ptr<EarlyKeyringRead> read;
    return read;
}
bool takeBegunRead(keyring::Answer* out) {
    if (!begunRead()) return false;
    std::optional<EarlyKeyringRead::Answer> answer = begunRead()->take(std::chrono::seconds(5));
    if (!answer) return false;
    static_cast<EarlyKeyringRead::Answer&>(*out) = std::move(*answer);
    return true;
}

bool logged(const QString& text) {
    const QList<LogA::Entry> entries = LogA::entries();
    return std::any_of(entries.begin(), entries.end(), [&](const LogA::Entry& e) { return e.message.contains(text); });
}
}  // namespace

class EarlyKeyringTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        LogA::setPrintEnabled(false);
        LogA::clearEntries();
    }
    void cleanup() { begunRead().reset(); }
    void cleanupTestCase() { LogA::setPrintEnabled(true); }

    // An answer that keeps the taker waiting (answered after) or waits for it (before).
    void takenOnceWhetherAnsweredBeforeOrAfter_data() {
        QTest::addColumn<int>("answerAfterMs");
        QTest::newRow("answered before") << 0;
        QTest::newRow("answered after") << 200;
    }
    void takenOnceWhetherAnsweredBeforeOrAfter() {
        QFETCH(int, answerAfterMs);
        auto keyring = std::make_shared<FakeKeyring>();
        keyring->key = QByteArray(32, 'k');
        keyring->delayMs = answerAfterMs;
        EarlyKeyringRead read(earlyReadOf(keyring));
        if (answerAfterMs == 0) QTRY_VERIFY(keyring->answered);
        const std::optional<EarlyKeyringRead::Answer> answer = read.take(std::chrono::seconds(5));
        QVERIFY(answer);
        QCOMPARE(answer->result.status, Status::Ok);
        QCOMPARE(answer->result.key, QByteArray(32, 'k'));
        QVERIFY(answer->warnings.isEmpty());
        QCOMPARE(keyring->reads.load(), 1);
        QVERIFY(keyring->readOn.load() != QThread::currentThread());
        QVERIFY(!read.take(std::chrono::seconds(5)));  // handed over once
    }

    // A read that fails in any way, or takes longer than the taker waits, hands over "no
    // keyring" with why; an answer that comes after the taker gave up goes nowhere.
    void failedReadHandsOverNoKeyring_data() {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("noProvider");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("why");
        QTest::newRow("throws") << true << false << 0 << QStringLiteral("System keyring failed");
        QTest::newRow("no provider") << false << true << 0 << QStringLiteral("System keyring failed");
        QTest::newRow("too slow") << false << false << 300 << QStringLiteral("System keyring did not answer");
    }
    void failedReadHandsOverNoKeyring() {
        QFETCH(bool, throws);
        QFETCH(bool, noProvider);
        QFETCH(int, delayMs);
        QFETCH(QString, why);
        auto keyring = std::make_shared<FakeKeyring>();
        keyring->key = QByteArray(32, 'k');
        keyring->throws = throws;
        keyring->delayMs = delayMs;
        EarlyKeyringRead::Factory factory = earlyReadOf(keyring);
        if (noProvider) factory = [](EarlyKeyringRead::Warn) { return std::shared_ptr<ISecretKeyProvider>(); };
        EarlyKeyringRead read(factory);
        const std::optional<EarlyKeyringRead::Answer> answer = read.take(std::chrono::milliseconds(100));
        QVERIFY(answer);
        QCOMPARE(answer->result.status, Status::Unavailable);
        QVERIFY(answer->result.key.isEmpty());
        QVERIFY(!answer->warnings.isEmpty());
        QCOMPARE(answer->warnings.back().first, why);
        if (delayMs > 0) QTRY_VERIFY(keyring->answered);  // the late answer finds no one
        QVERIFY(!read.take(std::chrono::milliseconds(100)));
    }

    // The client's first read is the handed-over answer, with the early read's warnings in the
    // client's log; the keyring behind is asked only for what comes later.
    void clientTakesTheHandedOverReadFirst() {
        auto early = std::make_shared<FakeKeyring>();
        early->key = QByteArray(32, 'e');
        early->warning = QStringLiteral("Early read said");
        begunRead() = std::make_unique<EarlyKeyringRead>(earlyReadOf(early));
        auto rest = std::make_shared<FakeKeyring>();
        rest->key = QByteArray(32, 'r');
        HandedOverKeyProvider keys(takeBegunRead, std::make_shared<FakeProvider>(rest, nullptr));

        const ISecretKeyProvider::Result first = runSync(keys.readKey());
        QCOMPARE(first.status, Status::Ok);
        QCOMPARE(first.key, QByteArray(32, 'e'));
        QCOMPARE(rest->reads.load(), 0);
        QVERIFY(logged(QStringLiteral("Early read said")));

        const ISecretKeyProvider::Result second = runSync(keys.readKey());
        QCOMPARE(second.key, QByteArray(32, 'r'));
        QVERIFY(runSync(keys.storeKey(QByteArray(32, 'n'))));
        QCOMPARE(rest->reads.load(), 1);
        QCOMPARE(rest->stores.load(), 1);
        QCOMPARE(early->reads.load(), 1);
    }

    void withoutAnEarlyReadTheClientReadsItself() {
        auto rest = std::make_shared<FakeKeyring>();
        rest->status = Status::NotFound;
        HandedOverKeyProvider keys(takeBegunRead, std::make_shared<FakeProvider>(rest, nullptr));
        QCOMPARE(runSync(keys.readKey()).status, Status::NotFound);
        QCOMPARE(rest->reads.load(), 1);
    }

    // As the client composes it: the secret store opens, on the client's key thread, with the
    // key the executable's read handed over, and finds what an earlier run wrote with it.
    void secretStoreOpensWithTheHandedOverKey() {
        test::TempDir dir;
        const QString path = dir.file(QStringLiteral("secrets.bin"));
        auto keyring = std::make_shared<FakeKeyring>();
        keyring->status = Status::NotFound;
        const auto clientKeys = [keyring] {
            return startup::EarlyKey::start([keyring]() -> std::shared_ptr<ISecretKeyProvider> {
                return std::make_shared<HandedOverKeyProvider>(takeBegunRead,
                                                               std::make_shared<FakeProvider>(keyring, nullptr));
            });
        };
        {
            SecureStore first(path, clientKeys());  // no read begun: the client reads, then stores a key
            runSync(first.init());
            QCOMPARE(first.mode(), SecureStore::Mode::Persistent);
            first.write(QStringLiteral("user"), QStringLiteral("signed-in"));
        }
        QCOMPARE(keyring->stores.load(), 1);
        auto early = std::make_shared<FakeKeyring>();
        early->key = keyring->key;
        begunRead() = std::make_unique<EarlyKeyringRead>(earlyReadOf(early));
        const int readsBefore = keyring->reads.load();
        SecureStore again(path, clientKeys());
        runSync(again.init());
        QCOMPARE(again.mode(), SecureStore::Mode::Persistent);
        QCOMPARE(again.read(QStringLiteral("user")), QStringLiteral("signed-in"));
        QCOMPARE(keyring->reads.load(), readsBefore);
        QCOMPARE(early->reads.load(), 1);
    }
};
HALVO_TEST(EarlyKeyringTest)

#include "tst_early_keyring.moc"
