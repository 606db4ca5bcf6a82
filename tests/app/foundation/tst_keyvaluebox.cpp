#include "core/util/ServiceRegistry.h"
#include "store/KeyValueBoxes.h"
#include "store/StorageService.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QtTest>

using namespace halvo;
using halvo::test::TempDir;

namespace {
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
}  // namespace

class KeyValueBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openWithDamagedFiles_data() {
        QTest::addColumn<QByteArray>("main");  // "<missing>": no file
        QTest::addColumn<QByteArray>("bak");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray good = "{\"theme_mode\":\"dark\",\"n\":1.0}";
        QTest::newRow("new box") << QByteArray("<missing>") << QByteArray("<missing>") << QByteArray("{}");
        QTest::newRow("good main, broken bak") << good << QByteArray("{") << good;
        QTest::newRow("main cut mid-json, good bak") << QByteArray("{\"theme_mode\":\"da") << good << good;
        QTest::newRow("empty main, good bak") << QByteArray() << good << good;
        QTest::newRow("main a list, good bak") << QByteArray("[1]") << good << good;
        QTest::newRow("main bad utf-8, good bak") << QByteArray("{\"a\":\"\xff\"}") << good << good;
        QTest::newRow("both broken") << QByteArray("{x") << QByteArray("nope") << QByteArray("{}");
        QTest::newRow("broken main, empty bak") << QByteArray("{x") << QByteArray() << QByteArray("{}");
        QTest::newRow("broken main, null bak") << QByteArray("{x") << QByteArray("null") << QByteArray("{}");
        QTest::newRow("missing main, good bak") << QByteArray("<missing>") << good << good;
    }
    void openWithDamagedFiles() {
        QFETCH(QByteArray, main);
        QFETCH(QByteArray, bak);
        QFETCH(QByteArray, expected);
        TempDir dir;
        if (main != "<missing>") writeFile(dir.file("b.json"), main);
        if (bak != "<missing>") writeFile(dir.file("b.bak"), bak);
        auto box = KeyValueBox::openIn(dir.path(), QStringLiteral("b"));
        QCOMPARE(QByteArray::fromStdString(dumpJson(box->content())), expected);
        // Whatever was recovered is on disk in the main file at once.
        QCOMPARE(readFile(dir.file("b.json")), expected);
        const bool mainWasBad = main != "<missing>" && !parseJson(main).value_or(Json()).is_object();
        if (mainWasBad && !main.isEmpty()) QCOMPARE(readFile(dir.file("b.json.unreadable")), main);
        // A backup that could not serve is made whole again.
        QVERIFY(parseJson(readFile(dir.file("b.bak"))).has_value());
        QVERIFY(!box->hasPendingWrite());
    }

    // Saves cut short by a kill leave "<box>.json.XXXXXX" or "<box>.bak.XXXXXX"; the box
    // removes its own at load and nothing else.
    void staleSavesRemovedAtLoad() {
        TempDir dir;
        const QByteArray good = "{\"k\":1}";
        writeFile(dir.file("b.json"), good);
        writeFile(dir.file("b.bak"), good);
        const QStringList stale{"b.bak.Ab3xYz", "b.json.q1W2e3"};
        const QStringList kept{"b.json.unreadable", "b.bak.toolong7", "bb.bak.Ab3xYz", "c.bak.Ab3xYz", "b.bak.Ab3-Yz"};
        for (const QString& f : stale + kept) writeFile(dir.file(f), "{\"partial");
        auto box = KeyValueBox::openIn(dir.path(), QStringLiteral("b"));
        QCOMPARE(QByteArray::fromStdString(dumpJson(box->content())), good);
        for (const QString& f : stale) QVERIFY2(!QFile::exists(dir.file(f)), qPrintable(f));
        for (const QString& f : kept) QVERIFY2(QFile::exists(dir.file(f)), qPrintable(f));
    }

    void writesAreCoalescedAndLatestWins() {
        TempDir dir;
        auto box = KeyValueBox::openIn(dir.path(), QStringLiteral("w"));
        box->put(QStringLiteral("k"), 1);
        box->put(QStringLiteral("k"), 2);
        QCOMPARE(box->get(QStringLiteral("k"))->get<int>(), 2);  // visible before any write
        QCOMPARE(readFile(dir.file("w.json")), QByteArray("{}"));
        QCoreApplication::processEvents();
        QCOMPARE(readFile(dir.file("w.json")), QByteArray("{\"k\":2}"));
        QCOMPARE(readFile(dir.file("w.bak")), QByteArray("{\"k\":2}"));

        // An explicit flush writes the newest map; the write queued earlier finds nothing
        // left to do and cannot put an older state back.
        box->put(QStringLiteral("k"), 3);
        box->put(QStringLiteral("list"), Json::array({1, 2.5, "x"}));
        box->flush();
        box->remove(QStringLiteral("list"));
        box->put(QStringLiteral("k"), 4);
        QCoreApplication::processEvents();
        QCOMPARE(readFile(dir.file("w.json")), QByteArray("{\"k\":4}"));

        box->clear();
        box.reset();  // pending change written on destruction
        QCOMPARE(readFile(dir.file("w.json")), QByteArray("{}"));
        QCOMPARE(readFile(dir.file("w.bak")), QByteArray("{}"));
    }

    // A value put again as it stands is no change and rewrites no file; a value that only
    // looks equal (another kind of number, another key order) is one.
    void sameValueWritesNothing_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("put");
        QTest::addColumn<bool>("written");
        QTest::newRow("same text") << QByteArray("\"1.2.0\"") << QByteArray("\"1.2.0\"") << false;
        QTest::newRow("same list") << QByteArray("[]") << QByteArray("[]") << false;
        QTest::newRow("same map") << QByteArray("{\"a\":1,\"b\":[true]}") << QByteArray("{\"a\":1,\"b\":[true]}")
                                  << false;
        QTest::newRow("other text") << QByteArray("\"1.2.0\"") << QByteArray("\"1.3.0\"") << true;
        QTest::newRow("real over integer") << QByteArray("1") << QByteArray("1.0") << true;
        QTest::newRow("other key order") << QByteArray("{\"a\":1,\"b\":2}") << QByteArray("{\"b\":2,\"a\":1}") << true;
        QTest::newRow("null over missing") << QByteArray() << QByteArray("null") << true;
    }
    void sameValueWritesNothing() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, put);
        QFETCH(bool, written);
        TempDir dir;
        const QByteArray file = stored.isEmpty() ? QByteArray("{}") : "{\"k\":" + stored + "}";
        writeFile(dir.file("s.json"), file);
        writeFile(dir.file("s.bak"), file);
        auto box = KeyValueBox::openIn(dir.path(), QStringLiteral("s"));
        box->put(QStringLiteral("k"), *parseJson(put));
        QCOMPARE(box->hasPendingWrite(), written);
        QCoreApplication::processEvents();
        QCOMPARE(readFile(dir.file("s.json")), written ? "{\"k\":" + put + "}" : file);
        QCOMPARE(QByteArray::fromStdString(dumpJson(*box->get(QStringLiteral("k")))), put);
    }

    void unwritableFolderKeepsChangeInMemory() {
        TempDir dir;
        auto box = KeyValueBox::openIn(dir.path(), QStringLiteral("ro"));
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        box->put(QStringLiteral("k"), true);
        box->flush();
        const bool canStillWrite = QFileInfo(dir.path()).isWritable();  // root ignores modes
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(box->get(QStringLiteral("k")), std::optional<Json>(true));
        if (!canStillWrite) {
            QVERIFY(box->hasPendingWrite());
            box->flush();
        }
        QCOMPARE(readFile(dir.file("ro.json")), QByteArray("{\"k\":true}"));
    }

    void facilityOpensEachBoxOnce() {
        TempDir dir;
        KeyValueBoxes::setDirectory(dir.path());
        auto a = KeyValueBoxes::open(KeyValueBoxes::kDev);
        QCOMPARE(KeyValueBoxes::open(KeyValueBoxes::kDev), a);
        QCOMPARE(KeyValueBoxes::find(KeyValueBoxes::kWsHub), nullptr);
        a->put(QStringLiteral("state.server_url"), "https://x.invalid");
        KeyValueBoxes::closeAll();
        auto again = KeyValueBoxes::open(KeyValueBoxes::kDev);
        QVERIFY(again != a);
        QCOMPARE(again->get(QStringLiteral("state.server_url")), std::optional<Json>("https://x.invalid"));
        KeyValueBoxes::closeAll();
        KeyValueBoxes::setDirectory({});
    }
};
HALVO_TEST(KeyValueBoxTest)

class StorageServiceTest : public QObject {
    Q_OBJECT
    std::shared_ptr<MemoryBox> m_appStorage, m_wsHub;
    std::unique_ptr<StorageService> m_s;
    const QString hub = QStringLiteral("ws_hub");

private Q_SLOTS:
    void init() {
        m_appStorage = std::make_shared<MemoryBox>(QStringLiteral("app_storage"));
        m_wsHub = std::make_shared<MemoryBox>(hub);
        m_s = std::make_unique<StorageService>([this](const QString& n) -> std::shared_ptr<IKeyValueBox> {
            return n == QLatin1String("ws_hub") ? m_wsHub : m_appStorage;
        });
        test::runSync(m_s->init());
    }

    void fallbackUntilBoxOpened() {
        m_s->write(QStringLiteral("mdns_enabled"), false, hub);
        QVERIFY(m_appStorage->contains(QStringLiteral("mdns_enabled")));
        QCOMPARE(m_s->keysOf(hub), QStringList());
        QCOMPARE(m_s->readOr(QStringLiteral("mdns_enabled"), true, hub), Json(false));

        m_s->box(hub);
        QCOMPARE(m_s->read(QStringLiteral("mdns_enabled"), hub), std::nullopt);
        QCOMPARE(m_s->readOr(QStringLiteral("mdns_enabled"), true, hub), Json(true));
        m_s->write(QStringLiteral("mdns_enabled"), false, hub);
        QCOMPARE(m_s->keysOf(hub), QStringList{QStringLiteral("mdns_enabled")});
        m_s->clear(hub);
        QCOMPARE(m_s->keysOf(hub), QStringList());
        QVERIFY(m_appStorage->contains(QStringLiteral("mdns_enabled")));  // fallback untouched
    }

    void readJsonForms_data() {
        QTest::addColumn<QString>("stored");  // JSON of the stored value
        QTest::addColumn<QString>("map");     // readJson result, "absent" when none
        QTest::newRow("map") << "{\"a\":1}"
                             << "{\"a\":1}";
        QTest::newRow("text of a map") << "\"{\\\"a\\\":1}\""
                                       << "{\"a\":1}";
        QTest::newRow("text of a list") << "\"[1]\""
                                        << "absent";
        QTest::newRow("undecodable text") << "\"{a\""
                                          << "absent";
        QTest::newRow("number") << "5"
                                << "absent";
    }
    void readJsonForms() {
        QFETCH(QString, stored);
        QFETCH(QString, map);
        m_s->write(QStringLiteral("k"), *parseJson(stored.toStdString()), hub);
        const auto got = m_s->readJson(QStringLiteral("k"), hub);
        QCOMPARE(got ? dumpJsonQ(*got) : QStringLiteral("absent"), map);
    }

    void readJsonListAsListOrText() {
        const std::vector<Json> devices{Json{{"mid", "A1"}, {"show", true}}, Json{{"mid", "B2"}}};
        m_s->writeList(QStringLiteral("ws_devices_v1"), devices, hub);
        QCOMPARE(*m_s->readJsonList(QStringLiteral("ws_devices_v1"), hub), devices);
        QVERIFY(m_appStorage->get(QStringLiteral("ws_devices_v1"))->is_array());  // not encoded text
        m_s->write(QStringLiteral("ws_devices_v1"), dumpJson(Json(devices)), hub);
        QCOMPARE(*m_s->readJsonList(QStringLiteral("ws_devices_v1"), hub), devices);
        m_s->write(QStringLiteral("ws_devices_v1"), Json::array({1}), hub);
        QVERIFY_THROWS_EXCEPTION(AppError, m_s->readJsonList(QStringLiteral("ws_devices_v1"), hub));
        m_s->write(QStringLiteral("ws_devices_v1"), "[oops", hub);
        QCOMPARE(m_s->readJsonList(QStringLiteral("ws_devices_v1"), hub), std::nullopt);
        m_s->remove(QStringLiteral("ws_devices_v1"), hub);
        QCOMPARE(m_s->readJsonList(QStringLiteral("ws_devices_v1"), hub), std::nullopt);
    }

    void staticAccessorUsesRegistry() {
        QVERIFY_THROWS_EXCEPTION(AppError, StorageService::I());
        auto s = std::make_shared<StorageService>();
        ServiceRegistry::put(s);
        QCOMPARE(&StorageService::I(), s.get());
        ServiceRegistry::reset();
    }
};
HALVO_TEST(StorageServiceTest)

#include "tst_keyvaluebox.moc"
