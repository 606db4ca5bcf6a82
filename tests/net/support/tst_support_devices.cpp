/*
 * Checks how the support device options are merged from the account's devices, the two stores and
 * the hub's entries, and what remains when the account call fails. For each row load() fills a
 * memory database and a fake hub, runs the service once and compares one flattened string, so
 * order, names and origin are checked together. A failed account call still yields options, so the
 * failure is looked for in the log.
 */
#include "MemoryDb.h"
#include "core/log/LogA.h"
#include "net/support/SupportDeviceService.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "support/FakeHubLinkView.h"
#include "support/RecordTest.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <map>

using namespace halvo;
using halvo::test::FakeHubLinkView;
using halvo::test::J;
using halvo::test::MemoryDb;
using halvo::test::runSync;

// Loading the support device options from the backend, the stored configurations of both
// generations and the device list.
namespace {

// A missing name leaves the entry without a configuration at all, and show has three states: true,
// false and not given.
WsListEntry entry(const char* mid, std::optional<bool> show, std::optional<const char*> name = std::nullopt) {
    WsListEntry e;
    e.mid = QString::fromLatin1(mid);
    e.show = show;
    if (name) {
        ConfigM c;
        c.mid = e.mid;
        c.nodeName = QString::fromLatin1(*name);
        e.config = c;
    }
    return e;
}

// As a coroutine it throws inside its task, so the error reaches the service when it awaits the
// result and not when it calls fetch.
QCoro::Task<QList<SupportDeviceOption>> accountList(QList<SupportDeviceOption> options, bool fail) {
    if (fail) throw AppError(QStringLiteral("Connection error"));
    co_return options;
}

QString describe(const QList<SupportDeviceOption>& options) {
    QStringList out;
    for (const SupportDeviceOption& o : options)
        out << o.mid + u'/' + o.name.value_or(QStringLiteral("-")) + u'/' + (o.accountDevice ? u'A' : u'L');
    return out.join(u' ');
}

}  // namespace

class TestSupportDevices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void load_data() {
        QTest::addColumn<bool>("backendFails");
        QTest::addColumn<QString>("options");
        // AB12 has no name at the backend: the stored one fills it. H1 is hidden and not
        // stored; H2 is hidden but stored, so the store offers it.
        QTest::newRow("all sources") << false << "AB12/Old name/A G1/Boiler/L H2/-/L L1/-/L S1/Shown/L";
        // Without the account the stored spelling ab12 and the origin L remain, and the order is
        // by name, or by id where there is none: Boiler, H2, L1, Old name, Shown. In the row above
        // AB12 leads as the account's device, although Old name sorts after Boiler.
        QTest::newRow("backend fails") << true << "G1/Boiler/L H2/-/L L1/-/L ab12/Old name/L S1/Shown/L";
    }
    void load() {
        QFETCH(bool, backendFails);
        QFETCH(QString, options);
        auto db = std::make_shared<MemoryDb>();
        db->stores[db::configsStore()] = {J(R"({"mid":"ab12","type":1,"nodeName":"Old name"})")};
        // G1 has two records but gives one option.
        db->stores[db::datasStore()] = {J(R"({"mid":"G1","t":"config","type":1,"nodeName":"Boiler"})"),
                                        J(R"({"mid":"G1","t":"scheds","scheds":[]})")};
        ConfigDao configs(db);
        DataDao datas(db);
        FakeHubLinkView hub;
        // An unset show does not hide L1; H2's name here is not used either, as its option comes
        // from the store record, which has none.
        hub.entries = {entry("H1", false), entry("H2", false, "Hidden but stored"), entry("S1", true, "Shown"),
                       entry("L1", std::nullopt)};
        // A hidden module with a stored configuration is still offered, from the store.
        db->stores[db::configsStore()].push_back(J(R"({"mid":"H2","type":1})"));
        const QList<SupportDeviceOption> account{{QStringLiteral("AB12"), std::nullopt, true}};
        const auto fetch = [account, backendFails] { return accountList(account, backendFails); };
        // The log outlives a single row, so an earlier entry could otherwise satisfy the search
        // below.
        LogA::clearEntries();
        SupportDeviceService service(configs, datas, fetch, &hub);
        const QString got = describe(runSync(service.loadSupportDeviceOptions()));
        QCOMPARE(got, options);
        bool logged = false;
        for (const LogA::Entry& e : LogA::getLogs())
            logged =
                logged || e.message == QLatin1String("Failed to load account devices for support: Connection error");
        // Checks both ways: the message must be there after a failure and absent after a success.
        QCOMPARE(logged, backendFails);
    }
};
HALVO_TEST(TestSupportDevices)
#include "tst_support_devices.moc"
