/*
 * Exercises the module-level commands: saving items and settings, switching cloud access,
 * deleting, hiding and forgetting modules, reading status and renaming. Tests of a single request
 * use a plain Bench with scripted replies; those that need real HTTP use Wired, which puts the
 * same handlers in front of a fake module and a fake backend on loopback. Both compare what was
 * sent with what the stores hold and what the user was shown afterwards. Order matters in many of
 * them: recorded writes are cleared or a snapshot is taken after the setup, so that the checks see
 * the command's effect alone.
 */
#include "CommandsFixture.h"
#include "app/startup/AccountModuleRemoval.h"
#include "net/hub/DeviceList.h"
#include "net/commands/Commands.h"
#include "net/http/HttpClient.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "simkit/FakeBackend.h"
#include "simkit/FakeModule.h"
#include "store/DashboardPrefsDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "support/TestRegistry.h"

#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

const char* const kModuleOk = R"({"success":true,"__halvoTransport":"local"})";
// It carries the local transport mark like a real answer, but its error key makes the reply test
// fail.
const char* const kLocalTimeout = R"({"error":"timeout","ip":"127.0.0.1","__halvoTransport":"local"})";

// The command layer with a fake module on loopback and the fake backend behind a real
// local HTTP client and backend client.
struct Wired {
    // Supplies the stores, the fake UI and the recorded requests; its handlers are replaced at the
    // end of the constructor.
    Bench b;
    FakeModule module;
    FakeBackend backend;
    // Declared before remote, which is built on it, so that it is destroyed after remote.
    HttpClient http;
    std::unique_ptr<RPC_Remote_Service> remote;
    // One box backs both preference stores, and forgetAndHide writes to it directly. It has to
    // stand before them, because their initialisers use it.
    std::shared_ptr<MemoryBox> box = std::make_shared<MemoryBox>();
    DashboardPrefsDao dashboard{box};
    // The function names the current account, u1; the pending-sync key used in forgetAndHide has
    // to name the same one.
    HomeLocationsPrefsDao homeLocations{box, [] { return std::optional<QString>(QStringLiteral("u1")); }};
    QStringList flags;

    // Starts both fakes before the handlers are built. The hooks and the backend address function
    // capture this, so a Wired has to stay where it was constructed and cannot be moved.
    Wired() {
        module.start();
        module.setModuleId(QStringLiteral("M1"));
        backend.start();
        // Loopback requests must reach the fakes directly, whatever proxy the machine has
        // configured.
        http.setProxy(QNetworkProxy::NoProxy);
        // The base address is passed as a function, so it is asked for when the client needs it
        // and not fixed here.
        remote = std::make_unique<RPC_Remote_Service>(http, [this] { return backend.baseUrl(); });
        HandlersDeps d;
        d.requests = &b.f.requests;
        d.router = b.f.router.get();
        d.states = b.f.states.get();
        d.data = b.f.data.get();
        d.configs = b.f.configs.get();
        d.ui = &b.ui;
        d.http = fixedHttpClient(http);
        d.remote = remote.get();
        d.dashboard = &dashboard;
        d.homeLocations = &homeLocations;
        d.setRemoteAccessFlag = [this](const QString& mid, bool on) { flags << mid + (on ? QStringLiteral(":on") : QStringLiteral(":off")); };
        // Records the call and hides nothing. The parts are joined as hide:mid:config:address,
        // with an absent configuration or address left as an empty part; forgetAndHide relies on
        // this layout.
        d.hideDevice = [this](QString mid, std::optional<ConfigM> c, std::optional<QString> ip) -> QCoro::Task<> {
            b.deviceList << QStringLiteral("hide:%1:%2:%3")
                                .arg(mid, c ? dumpJsonQ(c->toMap()) : QString(), ip.value_or(QString()));
            co_return;
        };
        d.removeDevice = [this](QString mid) -> QCoro::Task<> {
            b.deviceList << QStringLiteral("remove:") + mid;
            co_return;
        };
        // Replaces the bench's own handlers, so tests go on calling w.b.handlers but reach the
        // HTTP fakes. The stores and UI passed in d are still the bench's, which is why their
        // contents can be checked through w.b.
        b.handlers = std::make_unique<Handlers>(std::move(d));
    }

    // Points the view at the fake module's address, so take it while the module is running.
    // Leaving firmware out gives a module whose version is unknown.
    ModuleVM vm(int generation, std::optional<QString> firmware = std::nullopt) const {
        ModuleVM m = commandModule(generation);
        m.localIp = module.address();
        m.v = std::move(firmware);
        return m;
    }
    QStringList moduleMethods() const {
        QStringList out;
        for (const auto& c : module.calls()) out << c.method;
        return out;
    }
    // Gives an empty string when the module was not called, so a comparison fails plainly instead
    // of reading past an empty list.
    QString lastModuleBody() const {
        return module.calls().isEmpty() ? QString() : dumpJsonQ(module.calls().last().body);
    }
    QStringList backendMethods() const {
        QStringList out;
        for (const auto& c : backend.calls()) out << c.method;
        return out;
    }
};

// Gives a module one entry in the configuration store, one in the state store and two data
// documents. Every one of them holds its own mid, which lets the delete test search a whole
// snapshot for traces of a module.
void storeModule(RouterFixture& f, const char* mid) {
    const QString m = QString::fromLatin1(mid);
    f.configs->set(ConfigM::fromMap(Json{{"mid", mid}, {"type", 3}, {"nodeName", "n"}}));
    f.states->set(StateM::fromMap(Json{{"mid", mid}, {"douts", 1}}));
    f.data->set(Json{{"t", "scheds"}, {"_v", nullptr}, {"_c", 1}, {"mid", mid}, {"items", Json::array()}},
                m + "-scheds");
    f.data->set(Json{{"mid", mid}, {"t", "config"}, {"network", 2}}, m + "-config");
}

}  // namespace

class ModuleCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Saving an output or input replaces the stored item with the same "i", never the one
    // at that position, and only after a reply that passes the reply test.
    void itemSave_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("closes");
        // The stored ids 0, 2 and 5 sit at positions 0, 1 and 2. Saving id 2 must change B at
        // position 1; using the id as a position would overwrite C instead.
        QTest::newRow("output by id, not position")
            << "douts"
            << R"({"i":2,"n":"Z"})" << kModuleOk << "c=4;0:A,2:Z,5:C" << QStringList{"Saved"} << 1;
        // Id 5 lies beyond the last position, 2, so a lookup by position would find nothing to
        // replace.
        QTest::newRow("output id past the positions")
            << "douts"
            << R"({"i":5,"n":"Z"})" << kModuleOk << "c=4;0:A,2:B,5:Z" << QStringList{"Saved"} << 1;
        // The module accepts the save, so "Saved" is shown first; then no stored item has id 7,
        // the store update fails, a second toast follows and the command returns false.
        QTest::newRow("output not stored") << "douts"
                                           << R"({"i":7,"n":"Z"})" << kModuleOk << "c=4;0:A,2:B,5:C"
                                           << QStringList{"Saved", "Error sending data"} << 0;
        QTest::newRow("output, local time-out")
            << "douts"
            << R"({"i":2,"n":"Z"})" << kLocalTimeout << "c=4;0:A,2:B,5:C" << QStringList{"Error sending data"} << 0;
        QTest::newRow("input by id") << "dins"
                                     << R"({"i":5,"n":"Z","t":1})" << kModuleOk << "c=4;0:A,2:B,5:Z"
                                     << QStringList{"Saved"} << 1;
        // An answer with a plain text error counts as a refusal: the list stays as it was and the
        // page is not told to close.
        QTest::newRow("input, module error") << "dins"
                                             << R"({"i":5,"n":"Z","t":1})"
                                             << R"({"error":"busy"})"
                                             << "c=4;0:A,2:B,5:C" << QStringList{"Error sending data"} << 0;
    }
    void itemSave() {
        QFETCH(QString, kind);
        QFETCH(QString, item);
        QFETCH(QString, reply);
        QFETCH(QString, after);
        QFETCH(QStringList, toasts);
        QFETCH(int, closes);
        Bench b;
        const Json stored = Json{{"t", kind.toStdString()},
                                 {"_v", nullptr},
                                 {"_c", 4},
                                 {"mid", "M1"},
                                 {"items", js(R"([{"i":0,"n":"A"},{"i":2,"n":"B"},{"i":5,"n":"C"}])")}};
        // The document key is the module id, a dash and the kind, so M1-douts or M1-dins, matching
        // the "t" inside the document.
        b.f.data->set(stored, QStringLiteral("M1-") + kind);
        b.replyWith(reply);
        const Json map = js(item.toUtf8().constData());
        const bool ok = kind == u"douts" ? runSync(b.handlers->on_dout_save(commandModule(1), DoutM1::fromMap(map)))
                                         : runSync(b.handlers->on_din_save(commandModule(1), DinM1::fromMap(map)));
        QCOMPARE(b.f.requests.calls[0].method(),
                 kind == u"douts" ? QStringLiteral("config.dout_upsert") : QStringLiteral("config.din_upsert"));
        QCOMPARE(collectionSummary(b.f.datasDoc(QStringLiteral("M1-") + kind)), after);
        QCOMPARE(b.ui.toasts, toasts);
        // The command's result tells the page whether to close, so true has to go with closes = 1.
        QCOMPARE(ok, closes == 1);
    }

    void localSettingsSave_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("accepted") << kModuleOk << QStringList{"Saved, restarting..."};
        QTest::newRow("local time-out") << kLocalTimeout << QStringList{"Error sending data"};
        QTest::newRow("no reply") << "" << QStringList{"Error sending data"};
    }
    void localSettingsSave() {
        QFETCH(QString, reply);
        QFETCH(QStringList, toasts);
        Bench b;
        b.replyWith(reply);
        // Taken before the save, because accepted settings are not stored locally either: the
        // snapshot must be equal in every row.
        const QString before = b.f.snapshot();
        const bool ok = runSync(b.handlers->on_lconfig_save(commandModule(1), LConfigM::fromMap(js(R"({"mqe":1})"))));
        const Json& params = b.f.requests.calls[0].request.at("params");
        QCOMPARE(b.f.requests.calls[0].method(), QStringLiteral("lconfig.set"));
        // The restart announced in the toast is asked for in the same request, through reset.
        QCOMPARE(dumpJsonQ(params.at("reset")), QStringLiteral("true"));
        QCOMPARE(b.ui.toasts, toasts);
        // The expected result is read off the toast: the command returns true in the row that does
        // not show the sending error.
        QCOMPARE(ok, toasts.first() != u"Error sending data");
        QCOMPARE(b.f.snapshot(), before);
    }

    // Cloud access per generation and firmware: the exact body the module gets, the
    // backend call for its token, and what is stored or shown afterwards.
    void cloudAccess_data() {
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("backend");
        QTest::addColumn<QString>("stored");  // "configs:<network>", "datas:<network>" or ""
        QTest::addColumn<QStringList>("flags");
        // A legacy module gets a new token from the backend, and its stored configuration then has
        // network 2. Switching off needs no backend call: the literal "local" is sent in place of
        // a token and network becomes 1.
        QTest::newRow("legacy on") << 0 << "" << true << R"({"method":"lconfig.set","params":{"token":"T-new"}})"
                                   << QStringList{"module.get_new_token"} << "configs:2" << QStringList{};
        QTest::newRow("legacy off") << 0 << "" << false << R"({"method":"lconfig.set","params":{"token":"local"}})"
                                    << QStringList{} << "configs:1" << QStringList{};
        // From this version on, access is a setting, rc 1 for off and 2 for on. No token is
        // involved and neither store is changed; the remote access flag is set through the hook
        // instead.
        QTest::newRow("switch firmware off")
            << 1 << "4.03+100" << false << R"({"method":"lconfig.set","params":{"rc":1,"reset":false}})"
            << QStringList{} << "" << QStringList{"M1:off"};
        QTest::newRow("switch firmware on")
            << 1 << "4.41+124" << true << R"({"method":"lconfig.set","params":{"rc":2,"reset":false}})" << QStringList{}
            << "" << QStringList{"M1:on"};
        // 4.03+99 is one build below the 4.03+100 used above, so the two rows pin the limit from
        // both sides. Here a token goes out as tokenm with reset true, and the network is noted in
        // the data document.
        QTest::newRow("older firmware on")
            << 1 << "4.03+99" << true << R"({"method":"lconfig.set","params":{"tokenm":"T-mqtt","reset":true}})"
            << QStringList{"module.get_token_for_mqtt"} << "datas:2" << QStringList{};
        // Build 200 does not lift 4.02 over the limit: the version is compared before the build
        // number.
        QTest::newRow("older firmware off")
            << 1 << "4.02+200" << false << R"({"method":"lconfig.set","params":{"tokenm":"local","reset":true}})"
            << QStringList{} << "datas:1" << QStringList{};
        // With no firmware known, the module is treated like the older ones and gets a token.
        QTest::newRow("unknown firmware on")
            << 1 << "" << true << R"({"method":"lconfig.set","params":{"tokenm":"T-mqtt","reset":true}})"
            << QStringList{"module.get_token_for_mqtt"} << "datas:2" << QStringList{};
    }
    void cloudAccess() {
        QFETCH(int, generation);
        QFETCH(QString, firmware);
        QFETCH(bool, enable);
        QFETCH(QString, body);
        QFETCH(QStringList, backend);
        QFETCH(QString, stored);
        QFETCH(QStringList, flags);
        Wired w;
        w.backend.setRpcReply(QStringLiteral("module.get_new_token"), js(R"({"params":{"token":"T-new"}})"));
        w.backend.setRpcReply(QStringLiteral("module.get_token_for_mqtt"), js(R"({"params":{"token":"T-mqtt"}})"));
        // The extra nodeName shows that storing the network adds a key to this document and does
        // not replace it. The configuration store stays empty, so an entry found there later came
        // from the command.
        w.b.f.data->set(js(R"({"mid":"M1","t":"config","nodeName":"kept"})"), QStringLiteral("M1-config"));
        const ModuleVM m = w.vm(generation, firmware.isEmpty() ? std::nullopt : std::optional<QString>(firmware));
        // Drops writes recorded during the setup, since an empty list is later taken to mean that
        // the command stored nothing.
        w.b.written.clear();

        runSync(w.b.handlers->onRemoteNetworkSet(m, enable));

        // Reading the configuration comes first, because the reply proves which module is
        // answering before the setting is sent.
        QCOMPARE(w.moduleMethods(), (QStringList{"config.get", "lconfig.set"}));
        QCOMPARE(w.lastModuleBody(), body);
        QCOMPARE(w.backendMethods(), backend);
        if (!backend.isEmpty())
            QCOMPARE(dumpJsonQ(w.backend.lastCall().body.at("params")), QStringLiteral(R"({"mid":"M1"})"));
        QCOMPARE(w.flags, flags);
        const auto config = w.b.f.configs->getByMid(QStringLiteral("M1"));
        const auto datas = w.b.f.datasDoc(QStringLiteral("M1-config"));
        if (stored.startsWith(u"configs:")) {
            // mid(8) cuts off "configs:", so "configs:2" gives 2; further down, mid(6) does the
            // same for "datas:".
            QCOMPARE(int(*config->network), stored.mid(8).toInt());
        } else {
            QVERIFY(!config);
        }
        if (stored.startsWith(u"datas:")) {
            QCOMPARE(dumpJsonQ(*datas),
                     QStringLiteral(R"({"mid":"M1","t":"config","nodeName":"kept","network":%1})").arg(stored.mid(6)));
        } else {
            QCOMPARE(dumpJsonQ(*datas), QStringLiteral(R"({"mid":"M1","t":"config","nodeName":"kept"})"));
        }
        // Rows that expect nothing stored must not cause a write either, not even one that leaves
        // the contents equal.
        QCOMPARE(w.b.written.mids.isEmpty(), stored.isEmpty());
        // The tokens are module credentials: never in the log.
        QVERIFY(!RouterFixture::loggedContaining(QStringLiteral("T-new")));
        QVERIFY(!RouterFixture::loggedContaining(QStringLiteral("T-mqtt")));
    }

    // Whatever answers at the module's address must prove its id before any setting (least
    // of all the token) goes to it.
    void tokenOnlyToProvenModule_data() {
        QTest::addColumn<QString>("configReply");
        QTest::newRow("another module") << R"({"params":{"mid":"M9"}})";
        QTest::newRow("no id") << R"({"params":{"nodeName":"x"}})";
        QTest::newRow("no params") << R"({"result":"ok"})";
    }
    void tokenOnlyToProvenModule() {
        QFETCH(QString, configReply);
        Wired w;
        // Replaces the configuration answer that would name M1. An answer with another id and one
        // without any id have to be refused alike.
        w.module.setReply(QStringLiteral("config.get"), js(configReply.toUtf8().constData()));
        // The backend could hand out a token, so the empty call list below means that it was not
        // asked, not that it failed.
        w.backend.setRpcReply(QStringLiteral("module.get_token_for_mqtt"), js(R"({"params":{"token":"T-mqtt"}})"));
        bool threw = false;
        try {
            // Firmware 4.00+1 takes the token path, the case where a wrong receiver matters most.
            runSync(w.b.handlers->onRemoteNetworkSet(w.vm(1, QStringLiteral("4.00+1")), true));
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(threw);
        // The exchange stops after the identity check: no setting is sent, no token is fetched and
        // nothing is stored.
        QCOMPARE(w.moduleMethods(), QStringList{"config.get"});
        QVERIFY(w.backend.calls().isEmpty());
        QVERIFY(!w.b.f.datasDoc(QStringLiteral("M1-config")));
    }

    // A refused setting or a failing backend leaves the stored connection as it was; HTTP
    // failures are also shown.
    void cloudAccessFailures_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("moduleMethods");
        QTest::addColumn<bool>("shown");
        // The module answers over HTTP but with success false, so the command throws without
        // showing an error itself. The other two rows fail in the HTTP exchange and do show one.
        QTest::newRow("module refuses") << "refuse" << QStringList{"config.get", "lconfig.set"} << false;
        QTest::newRow("backend down") << "backend" << QStringList{"config.get"} << true;
        QTest::newRow("module gone") << "gone" << QStringList{} << true;
    }
    void cloudAccessFailures() {
        QFETCH(QString, failure);
        QFETCH(QStringList, moduleMethods);
        QFETCH(bool, shown);
        Wired w;
        if (failure == u"refuse") w.module.setReply(QStringLiteral("lconfig.set"), js(R"({"success":false})"));
        // The else belongs to this second if, so the "refuse" and "gone" rows get a working token
        // reply and fail for their own reason.
        if (failure == u"backend") w.backend.setRpcRaw(QStringLiteral("module.get_new_token"), {500, "{}"});
        else w.backend.setRpcReply(QStringLiteral("module.get_new_token"), js(R"({"params":{"token":"T-new"}})"));
        const ModuleVM m = w.vm(0);
        // Stopped after the view was made, so the view still holds an address at which nobody
        // answers any more. The command fails on its first request, hence the empty method list.
        if (failure == u"gone") w.module.stop();
        bool threw = false;
        try {
            runSync(w.b.handlers->onRemoteNetworkSet(m, true));
        } catch (const std::exception&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(w.moduleMethods(), moduleMethods);
        QVERIFY(!w.b.f.configs->getByMid(QStringLiteral("M1")));
        QCOMPARE(w.b.ui.errors.size(), shown ? 1 : 0);
    }

    // Deleting a module removes its stored data, preferences and list entry, and nothing
    // of any other module (one whose id starts the same way included).
    void deleteRemovesOnlyThatModule_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("offline");  // -1 absent, 0 false, 1 true
        QTest::addColumn<int>("backendStatus");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QStringList>("backend");
        QTest::newRow("confirmed") << true << 0 << 200 << true << QStringList{"module.delete"};
        // An unset offline mark is different from false: with false the backend is asked to delete
        // the module, with no mark it is not, and the local removal goes ahead.
        QTest::newRow("no offline mark skips the backend") << true << -1 << 200 << true << QStringList{};
        QTest::newRow("backend HTTP failure") << true << 1 << 503 << true << QStringList{"module.delete"};
        // Status 0 is a marker of this table, not an HTTP status: the backend answers normally but
        // with an error in the body.
        QTest::newRow("backend refuses") << true << 0 << 0 << true << QStringList{"module.delete"};
        QTest::newRow("not confirmed") << false << 0 << 200 << false << QStringList{};
    }
    void deleteRemovesOnlyThatModule() {
        QFETCH(bool, confirmed);
        QFETCH(int, offline);
        QFETCH(int, backendStatus);
        QFETCH(bool, deleted);
        QFETCH(QStringList, backend);
        Wired w;
        storeModule(w.b.f, "M1");
        // M10 begins with M1, so a removal that matched ids or keys by prefix would take its data
        // too.
        storeModule(w.b.f, "M10");
        if (backendStatus == 0)
            w.backend.setRpcReply(QStringLiteral("module.delete"), js(R"({"error":{"message":"no"}})"));
        else w.backend.setRpcReply(QStringLiteral("module.delete"), js(R"({"params":{}})"), backendStatus);
        DashboardPrefs prefs;
        prefs.favorites = {DashboardItemRef{QStringLiteral("module"), QStringLiteral("M1"), {}, {}},
                           DashboardItemRef{QStringLiteral("module"), QStringLiteral("M10"), {}, {}}};
        w.dashboard.set(prefs);
        QString others;
        {
            // What the other module has, before.
            RouterFixture& f = w.b.f;
            others =
                dumpJsonQ(*f.stateDoc(QStringLiteral("M10"))) + dumpJsonQ(*f.datasDoc(QStringLiteral("M10-scheds")));
        }
        // Holds both modules' stored data, for the row where the user declines and nothing may
        // change.
        const QString before = w.b.f.snapshot();
        w.b.ui.confirmAnswer = confirmed;
        ModuleVM m = w.vm(1);
        m.name = QStringLiteral("Barn");
        // With -1 the mark stays unset; assigning false instead would turn that row into an
        // ordinary backend deletion.
        if (offline >= 0) m.offline = offline == 1;

        bool result = false;
        bool threw = false;
        try {
            result = runSync(w.b.handlers->onDeleteModuleRemote(m));
        } catch (const std::exception&) {
            threw = true;
        }
        QCOMPARE(w.b.ui.questions.size(), 1);
        QVERIFY(w.b.ui.questions[0].contains(QStringLiteral("remote access to Barn from")));
        QCOMPARE(w.backendMethods(), backend);
        QCOMPARE(result, deleted);
        // A failing backend is reported through the UI and must not escape as an exception,
        // because the local removal still has to finish.
        QVERIFY(!threw);
        if (!deleted) {
            QCOMPARE(w.b.f.snapshot(), before);
            QVERIFY(w.b.deviceList.isEmpty());
            return;
        }
        QCOMPARE(w.b.deviceList, QStringList{"remove:M1"});
        // A module the backend kept is not called removed.
        const bool remoteKept = offline >= 0 && backendStatus != 200;
        QCOMPARE(w.b.ui.snackbars, remoteKept ? QStringList{} : QStringList{"Deleted"});
        QCOMPARE(w.b.ui.errors.size(), remoteKept ? 1 : 0);
        if (remoteKept) QVERIFY(w.b.ui.errors[0].contains(QStringLiteral("remote access was not removed")));
        const QString after = w.b.f.snapshot();
        // The closing quote after M1 is part of the search, so the entries of M10, which have to
        // remain, do not match.
        QVERIFY2(!after.contains(QLatin1String("\"mid\":\"M1\"")), qPrintable(after));
        // M10's state and schedules must be the same text as before, not merely present.
        QCOMPARE(dumpJsonQ(*w.b.f.stateDoc(QStringLiteral("M10"))) +
                     dumpJsonQ(*w.b.f.datasDoc(QStringLiteral("M10-scheds"))),
                 others);
        QVERIFY(w.b.f.configs->getByMid(QStringLiteral("M10")));
        QVERIFY(w.b.f.datasDoc(QStringLiteral("M10-config")));
        const auto favs = w.dashboard.get().favorites;
        QCOMPARE(favs.size(), 1);
        QCOMPARE(favs[0].mid, QStringLiteral("M10"));
    }

    // Forgetting keeps a hidden entry with the registry configuration; hiding keeps the data.
    // Neither touches the account's home locations: the module stays in its location (and
    // nothing is queued for the other computers); only this computer's manual order drops it.
    void forgetAndHide() {
        Wired w;
        storeModule(w.b.f, "M1");
        HomeLocation kitchen;
        kitchen.id = QStringLiteral("k");
        kitchen.name = QStringLiteral("Kitchen");
        // Puts M1 in the kitchen twice over: as the module's location, which belongs to the
        // account, and in the manual order, which belongs to this computer. Forgetting may remove
        // just the second.
        w.homeLocations.set(HomeLocationsPrefs{}
                                .upsertLocation(kitchen)
                                .setModuleLocationIds(QStringLiteral("M1"), {QStringLiteral("k")})
                                .withManualOrder(QStringLiteral("k"), {QStringLiteral("M1")}));
        // Clears the pending mark after the setup's own write, so a mark found at the end can only
        // come from hiding or forgetting.
        w.box->put(HomeLocationsPrefsDao::pendingKey(QStringLiteral("u1")), false);
        ModuleVM m = w.vm(1, QStringLiteral("4.41+124"));
        m.type = ModuleType::NIVO;
        m.pn = QStringLiteral("PN-7");
        m.hv = 12;
        // The configuration expected in the recorded hide entry, with the separating colons
        // included so that it must match from end to end. The fields come from the view, not from
        // the stored configuration, whose nodeName is "n".
        const QString registry =
            QStringLiteral(R"(:{"mid":"M1","type":%1,"pn":"PN-7","nodeName":"Pump house","v":"4.41+124","hv":12}:)")
                .arg(ModuleType::NIVO.code);
        // Hiding comes first, while the data is still there to be kept. It asks nothing: the one
        // question recorded at the end belongs to forgetting.
        runSync(w.b.handlers->onHideModuleLocal(m));
        QCOMPARE(w.b.ui.snackbars, QStringList{"Saved"});
        QVERIFY(w.b.f.stateDoc(QStringLiteral("M1")));
        QCOMPARE(w.b.deviceList.size(), 1);
        w.b.ui.confirmAnswer = true;
        runSync(w.b.handlers->onForgetModuleLocal(m));
        QCOMPARE(w.b.ui.questions, QStringList{"Remove?"});
        QCOMPARE(w.b.ui.snackbars, (QStringList{"Saved", "Deleted"}));
        QVERIFY(!w.b.f.stateDoc(QStringLiteral("M1")));
        QVERIFY(!w.b.f.datasDoc(QStringLiteral("M1-scheds")));
        const HomeLocationsPrefs locations = w.homeLocations.get();
        QCOMPARE(locations.locationIdsForModule(QStringLiteral("M1")), QStringList{QStringLiteral("k")});
        QVERIFY(locations.manualOrderForScope(QStringLiteral("k")).isEmpty());
        QVERIFY(!w.homeLocations.hasPendingSync(QStringLiteral("u1")));
        // Both actions go through the hide hook, so both entries have the same form: module id,
        // registry configuration, then the address. An entry beginning with remove: would fail
        // here.
        for (const QString& entry : w.b.deviceList) {
            QVERIFY(entry.startsWith(QStringLiteral("hide:M1:")));
            QVERIFY2(entry.contains(registry), qPrintable(entry));
            QVERIFY(entry.endsWith(w.module.address()));
        }
    }

    // A module taken off the account (the cloud's notice) leaves this computer's account
    // data, its favourite and its locations; another module, and one the user approved on
    // the local network, stay.
    void accountRemovalForgetsTheModule_data() {
        QTest::addColumn<bool>("approvedHere");
        QTest::newRow("through the cloud only") << false;
        QTest::newRow("approved on the local network") << true;
    }
    void accountRemovalForgetsTheModule() {
        QFETCH(bool, approvedHere);
        Wired w;
        storeModule(w.b.f, "M1");
        // M10 shares M1's prefix and location, so it shows that the removal compares whole ids.
        storeModule(w.b.f, "M10");
        DashboardPrefs prefs;
        prefs.favorites = {DashboardItemRef{QStringLiteral("module"), QStringLiteral("M1"), {}, {}}};
        w.dashboard.set(prefs);
        HomeLocation kitchen;
        kitchen.id = QStringLiteral("k");
        kitchen.name = QStringLiteral("Kitchen");
        w.homeLocations.set(HomeLocationsPrefs{}
                                .upsertLocation(kitchen)
                                .setModuleLocationIds(QStringLiteral("M1"), {QStringLiteral("k")})
                                .setModuleLocationIds(QStringLiteral("M10"), {QStringLiteral("k")}));
        // With no entries, the device list holds no local approval, which is the case where the
        // module's data may go.
        DeviceList devices(DeviceList::Hooks{});
        if (approvedHere) {
            WsListEntry e;
            e.mid = QStringLiteral("M1");
            e.ip = QStringLiteral("127.0.0.1");
            e.show = true;
            // An entry with show set is what marks M1 as approved here; it alone makes the second
            // row keep everything.
            devices.put(e);
        }
        ModuleVM one = w.vm(1);
        ModuleVM ten = one;
        ten.mid = QStringLiteral("M10");
        auto modules = std::make_shared<const std::vector<ModuleVM>>(std::vector<ModuleVM>{one, ten});
        // Plain pointers to the stores of w, so stores must not be used after w is gone.
        AccountModuleStores stores{w.b.f.configs.get(), w.b.f.states.get(), w.b.f.data.get(), &w.dashboard,
                                   &w.homeLocations};
        const QStringList gone = forgetModuleLeftAccount(QStringLiteral("M1"), modules, &devices, stores);
        // The returned list names the modules that were forgotten and is empty when the local
        // approval kept M1.
        QCOMPARE(gone, approvedHere ? QStringList{} : QStringList{QStringLiteral("M1")});
        QCOMPARE(!w.b.f.configs->getByMid(QStringLiteral("M1")), !approvedHere);
        QCOMPARE(!w.b.f.stateDoc(QStringLiteral("M1")), !approvedHere);
        QCOMPARE(w.dashboard.get().favorites.isEmpty(), !approvedHere);
        QCOMPARE(w.homeLocations.get().locationIdsForModule(QStringLiteral("M1")).isEmpty(), !approvedHere);
        QVERIFY(w.b.f.configs->getByMid(QStringLiteral("M10")));
        QCOMPARE(w.homeLocations.get().locationIdsForModule(QStringLiteral("M10")), QStringList{QStringLiteral("k")});
    }

    // The live status is stored only when newer; silent reads show nothing.
    void statusRead_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("toasts");
        // The stored state is dated 2020, so 2030 replaces it and douts goes from 1 to 3, while
        // 2001 in the next row is turned down.
        QTest::newRow("newer") << R"({"params":{"mid":"M1","uat":"2030-01-01T00:00:00.000Z","douts":3}})" << false
                               << true << QStringList{};
        // An outdated status returns false but is no failure, so nothing is shown; the same goes
        // for a reply without params.
        QTest::newRow("older") << R"({"params":{"mid":"M1","uat":"2001-01-01T00:00:00.000Z","douts":3}})" << false
                               << false << QStringList{};
        QTest::newRow("no params") << R"({"success":true})" << false << false << QStringList{};
        QTest::newRow("no reply") << "" << false << false << QStringList{"Error sending data"};
        QTest::newRow("no reply, silent") << "" << true << false << QStringList{};
    }
    void statusRead() {
        QFETCH(QString, reply);
        QFETCH(bool, silent);
        QFETCH(bool, stored);
        QFETCH(QStringList, toasts);
        Bench b;
        b.f.states->set(StateM::fromMap(js(R"({"mid":"M1","uat":"2020-01-01T00:00:00.000Z","douts":1})")));
        b.replyWith(reply);
        b.written.clear();
        const bool result = runSync(b.handlers->status_get(commandModule(1), false, silent));
        QCOMPARE(result, stored);
        QCOMPARE(*b.f.states->get(QStringLiteral("M1"))->douts, stored ? 3 : 1);
        QCOMPARE(b.ui.toasts, toasts);
        // Silence has to reach the request layer too, or a connection error could still be
        // prompted from there.
        QCOMPARE(b.f.requests.calls[0].options.promptConnectionErrors, !silent);
        QCOMPARE(b.written.mids.isEmpty(), !stored);
    }

    // Renames from the legacy module screen: a one-way frame with the new name and icon.
    void legacyRenames() {
        Bench b;
        // The legacy names live in position-based lists: output 1 is relays[1]. Its extra thr must
        // survive the rename, because the frame carries the whole entry and not just the name.
        b.f.configs->set(ConfigM::fromMap(
            js(R"({"mid":"M1","type":3,"relays":[{"n":"R0"},{"n":"R1","thr":2.5}],"inputs":[{"n":"I0","t":1}]})")));
        // The answer the fake dialog gives to each of the renames below: a new name and no icon.
        b.ui.nameAndIcon = NameAndIcon{QStringLiteral("Gate"), nullptr};
        ModuleVM m = commandModule(0);
        ModuleDOut out;
        out.id = 1;
        out.name = QStringLiteral("R1");
        m.douts = shareList<ModuleDOut>({out});
        ModuleDIn in;
        in.id = 0;
        m.dins = shareList<ModuleDIn>({in});
        runSync(b.handlers->onSubmoduleOutputLongTap(m, 1));
        runSync(b.handlers->onSubmoduleInputLongTap(m, 0));
        QCOMPARE(b.frames.size(), 2);
        // The expected entry goes through RelayM as well, so the comparison covers the values and
        // does not depend on how RelayM writes out its other fields.
        QCOMPARE(dumpJsonQ(b.frames[0].second),
                 QStringLiteral(R"({"method":"config.dout_set","params":{"i":1,"data":%1}})")
                     .arg(dumpJsonQ(RelayM::fromMap(js(R"({"n":"Gate","thr":2.5})")).toMap())));
        QCOMPARE(b.frames[1].second.at("method").get<std::string>(), std::string("config.din_set"));
        QCOMPARE(b.frames[1].second.at("params").at("data").at("n").get<std::string>(), std::string("Gate"));

        // Not connected: the output sends nothing, the input says so.
        m.localStatus = WSReconnectStatus::disconnected;
        runSync(b.handlers->onSubmoduleOutputLongTap(m, 1));
        runSync(b.handlers->onSubmoduleInputLongTap(m, 0));
        QCOMPARE(b.frames.size(), 2);
        // One toast for two taps: it comes from the input, as the output tap ends quietly.
        QCOMPARE(b.ui.toasts, QStringList{"Unable to send data to module"});

        // A position the stored configuration does not have.
        out.id = 4;
        // The list holds a copy of out, so the new id takes effect only through a new list.
        m.douts = shareList<ModuleDOut>({out});
        // Connected again, otherwise the tap would end at the connection check and never get to
        // look up position 4 among the two relays.
        m.localStatus = WSReconnectStatus::connected;
        runSync(b.handlers->onSubmoduleOutputLongTap(m, 4));
        QCOMPARE(b.ui.toasts, (QStringList{"Unable to send data to module", "Error sending data"}));
    }

    // A current module's output rename stores the output list the module answers with,
    // but only when that answer is this module's list.
    void outputRenameStoresOwnList_data() {
        QTest::addColumn<QString>("listReply");
        QTest::addColumn<bool>("stored");
        QTest::newRow("own list") << R"({"params":{"t":"douts","_c":3,"mid":"M1","items":[{"i":1,"n":"Gate"}]}})"
                                  << true;
        QTest::newRow("other module") << R"({"params":{"t":"douts","_c":3,"mid":"M2","items":[]}})" << false;
        QTest::newRow("other type") << R"({"params":{"t":"dins","_c":3,"mid":"M1","items":[]}})" << false;
    }
    void outputRenameStoresOwnList() {
        QFETCH(QString, listReply);
        QFETCH(bool, stored);
        Bench b;
        b.ui.nameAndIcon = NameAndIcon{QStringLiteral("Gate"), nullptr};
        // The rename makes two requests, so the answer depends on the method: the list request
        // gets the row's reply, anything else a plain success.
        b.f.requests.respond = [listReply](const Json& r, const SendOptions&) -> std::optional<Json> {
            if (r.at("method") == "config.dout_get_all") return js(listReply.toUtf8().constData());
            return js(kModuleOk);
        };
        ModuleVM m = commandModule(1);
        ModuleDOut out;
        out.id = 1;
        // The lock field is set to 0, which leaves the output open for renaming; it is sent back
        // unchanged with the new name.
        out.ul = 0;
        m.douts = shareList<ModuleDOut>({out});
        runSync(b.handlers->onSubmoduleOutputLongTap(m, 1));
        // The list is fetched after the save was accepted, so that it already contains the new
        // name.
        QCOMPARE(b.f.requests.methods(), (QStringList{"config.dout_upsert", "config.dout_get_all"}));
        QCOMPARE(b.sent(0), QStringLiteral(R"({"method":"config.dout_upsert","params":{"i":1,"n":"Gate","ul":0}})"));
        QCOMPARE(b.f.datasDoc(QStringLiteral("M1-douts")).has_value(), stored);
        // A list for M2 is dropped altogether, not filed under the module it names.
        QVERIFY(!b.f.datasDoc(QStringLiteral("M2-douts")));
    }

    // The settings form starts from the stored configuration of the module's generation,
    // and only with one and with a local address to send to (else the refusal says why).
    void settingsFormStart() {
        Bench b;
        // Fills the configuration store, from which a legacy module's form starts. A generation-1
        // module does not read it, so the same setup leaves that one without a known
        // configuration.
        b.f.configs->set(ConfigM::fromMap(js(R"({"mid":"M1","type":3})")));
        const auto& settings = b.handlers->commands().moduleSettings();
        const auto legacy = settings.settingsFormStart(commandModule(0));
        QVERIFY(legacy.refusal.isEmpty());
        QVERIFY(legacy.config && legacy.config->mid);
        QCOMPARE(*legacy.config->mid, QStringLiteral("M1"));
        const auto current = settings.settingsFormStart(commandModule(1));
        QVERIFY(!current.config);
        QCOMPARE(current.refusal,
                 QStringLiteral("The module's settings are not known yet. Wait until it has been reached once."));
        ModuleVM noAddress = commandModule(0);
        // The configuration is still known, so the missing address alone has to cause this
        // refusal, with its own text.
        noAddress.localIp.reset();
        QCOMPARE(settings.settingsFormStart(noAddress).refusal,
                 QStringLiteral("The module's settings can be changed only on its local network."));
        // The refusals are returned as text for the caller to show; the command itself shows
        // nothing.
        QVERIFY(b.ui.infos.isEmpty());
    }
};
HALVO_TEST(ModuleCommandsTest)
#include "tst_module_commands.moc"
