#include "QuietLog.h"
#include "core/log/LogA.h"
#include "store/SecureStore.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QtTest>
#include <sys/stat.h>

using namespace halvo;
using halvo::test::runSync;
using halvo::test::TempDir;

namespace {
// A keyring in memory; `available` false plays a machine without one.
class FakeKeyProvider final : public ISecretKeyProvider {
public:
    bool available = true;
    bool storeFails = false;
    std::optional<QByteArray> stored;
    int stores = 0;

    QCoro::Task<Result> readKey() override {
        if (!available) co_return Result{Status::Unavailable, {}};
        if (!stored) co_return Result{Status::NotFound, {}};
        co_return Result{Status::Ok, *stored};
    }
    QCoro::Task<bool> storeKey(QByteArray key) override {
        ++stores;
        if (!available || storeFails) co_return false;
        stored = key;
        co_return true;
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<SecureStore> opened(const QString& path, std::shared_ptr<FakeKeyProvider> keys) {
    auto s = std::make_unique<SecureStore>(path, keys);
    runSync(s->init());
    return s;
}

}  // namespace

class SecureStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::quietLog(); }
    void cleanupTestCase() { LogA::setPrintEnabled(true); }

    void roundTripThroughEncryptedFile() {
        TempDir dir;
        const QString path = dir.file("secrets.bin");
        auto keys = std::make_shared<FakeKeyProvider>();
        {
            auto s = opened(path, keys);
            QCOMPARE(s->mode(), SecureStore::Mode::Persistent);
            QCOMPARE(keys->stores, 1);  // first run made the key
            QCOMPARE(keys->stored->size(), 32);
            s->write(QStringLiteral("user"), QStringLiteral("{\"token\":\"tok-secret-1\"}"));
            s->write(QStringLiteral("local_actor:u1:M1"), QString::fromUtf8("assertion ✓"));
            s->write(QStringLiteral("gone"), QStringLiteral("x"));
            s->remove(QStringLiteral("gone"));
        }
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.startsWith("HVS1"));
        QVERIFY(!bytes.contains("tok-secret-1"));
        QVERIFY(!bytes.contains("local_actor"));

        auto again = opened(path, keys);
        QCOMPARE(keys->stores, 1);  // the stored key is reused
        const QMap<QString, QString> expected{{QStringLiteral("user"), QStringLiteral("{\"token\":\"tok-secret-1\"}")},
                                              {QStringLiteral("local_actor:u1:M1"), QString::fromUtf8("assertion ✓")}};
        QCOMPARE(again->readAll(), expected);
        QCOMPARE(again->read(QStringLiteral("gone")), std::nullopt);

        // Each write takes a fresh IV, so the same content never gives the same file.
        again->write(QStringLiteral("user"), expected.value(QStringLiteral("user")));
        const QByteArray first = fileBytes(path);
        again->write(QStringLiteral("user"), expected.value(QStringLiteral("user")));
        QVERIFY(first.mid(4, 12) != fileBytes(path).mid(4, 12));
    }

    // Owner-only on a fresh store even with a permissive umask, and a leftover temporary
    // file of an interrupted save (with a wide mode) is not reused.
    void freshFileIsOwnerOnly() {
        TempDir dir;
        const QString path = dir.file("sub/secrets.bin");
        QVERIFY(QDir().mkpath(dir.file("sub")));
        QFile stale(path + ".tmp");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("old");
        stale.close();
        QVERIFY(QFile::setPermissions(stale.fileName(), QFileDevice::Permissions(0x6666)));
        const mode_t before = ::umask(0);
        auto keys = std::make_shared<FakeKeyProvider>();
        auto s = opened(path, keys);
        s->write(QStringLiteral("k"), QStringLiteral("v"));
        ::umask(before);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QVERIFY(!QFile::exists(path + ".tmp"));
        QCOMPARE(opened(path, keys)->read(QStringLiteral("k")), std::optional<QString>(QStringLiteral("v")));
    }

    void unreadableFileIsMovedAsideNotEmptied_data() {
        QTest::addColumn<int>("flipAt");  // byte to flip; -1: other key; -2: cut short
        QTest::newRow("ciphertext byte") << 20;
        QTest::newRow("iv byte") << 6;
        QTest::newRow("tag byte") << 1000000;  // clamped to the last byte
        QTest::newRow("magic") << 0;
        QTest::newRow("other key") << -1;
        QTest::newRow("truncated") << -2;
    }
    void unreadableFileIsMovedAsideNotEmptied() {
        QFETCH(int, flipAt);
        TempDir dir;
        const QString path = dir.file("secrets.bin");
        auto keys = std::make_shared<FakeKeyProvider>();
        opened(path, keys)->write(QStringLiteral("k"), QStringLiteral("v"));
        QByteArray bytes = fileBytes(path);
        if (flipAt == -1) {
            keys->stored = QByteArray(32, 'z');
        } else if (flipAt == -2) {
            bytes.truncate(10);
        } else {
            const int at = std::min<int>(flipAt, bytes.size() - 1);
            bytes[at] = char(bytes[at] ^ 0x01);
        }
        if (flipAt != -1) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        const QByteArray damaged = fileBytes(path);

        auto s = opened(path, keys);
        QCOMPARE(s->readAll(), (QMap<QString, QString>{}));
        QVERIFY(!s->movedAsidePath().isEmpty());
        QCOMPARE(fileBytes(s->movedAsidePath()), damaged);  // kept, byte for byte
        QVERIFY(!QFile::exists(path));
        QCOMPARE(test::loggedCount(QStringLiteral("moved aside")), 1);
        // The store goes on working with a new file.
        s->write(QStringLiteral("k2"), QStringLiteral("v2"));
        QCOMPARE(opened(path, keys)->read(QStringLiteral("k2")), std::optional<QString>(QStringLiteral("v2")));
    }

    void noKeyringKeepsSecretsInMemoryOnly() {
        TempDir dir;
        const QString path = dir.file("secrets.bin");
        auto keys = std::make_shared<FakeKeyProvider>();
        opened(path, keys)->write(QStringLiteral("old"), QStringLiteral("kept"));
        const QByteArray before = fileBytes(path);

        keys->available = false;
        auto s = opened(path, keys);
        QCOMPARE(s->mode(), SecureStore::Mode::MemoryOnly);
        QCOMPARE(test::loggedCount(QStringLiteral("No system keyring")), 1);
        s->write(QStringLiteral("new"), QStringLiteral("secret-value"));
        s->write(QStringLiteral("more"), QStringLiteral("x"));
        QCOMPARE(s->read(QStringLiteral("new")), std::optional<QString>(QStringLiteral("secret-value")));
        QCOMPARE(fileBytes(path), before);  // the file is neither read into nor written
        QCOMPARE(test::loggedCount(QStringLiteral("No system keyring")), 1);  // told once

        // A fresh machine without keyring never creates a file at all.
        TempDir other;
        auto fresh = opened(other.file("secrets.bin"), keys);
        fresh->write(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(QDir(other.path()).isEmpty());
    }

    void keyThatCannotBeStoredMeansMemoryOnly() {
        TempDir dir;
        auto keys = std::make_shared<FakeKeyProvider>();
        keys->storeFails = true;
        auto s = opened(dir.file("secrets.bin"), keys);
        QCOMPARE(s->mode(), SecureStore::Mode::MemoryOnly);
        s->write(QStringLiteral("a"), QStringLiteral("b"));
        QVERIFY(!QFile::exists(dir.file("secrets.bin")));
    }

    void failedSaveUndoesTheChange() {
        TempDir dir;
        auto keys = std::make_shared<FakeKeyProvider>();
        const QString path = dir.file("sub/secrets.bin");
        auto s = opened(path, keys);
        s->write(QStringLiteral("a"), QStringLiteral("1"));
        // A folder in place of the file makes every save fail.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(AppError, s->write(QStringLiteral("a"), QStringLiteral("2")));
        QCOMPARE(s->read(QStringLiteral("a")), std::optional<QString>(QStringLiteral("1")));
    }
};
HALVO_TEST(SecureStoreTest)

#include "tst_securestore.moc"
