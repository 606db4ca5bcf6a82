/*
 * Runs the module settings commands against recorded endpoints and checks what leaves, by which
 * road, and what the store holds afterwards. A test builds its own rig, takes a module view from
 * it, alters that view where needed, and runs a command to its end with runSync. The rig then
 * shows the traffic on each road: scripted central requests, local socket frames, HTTP bodies at
 * the fake module, and password calls. Failure tests also check that the other road stayed unused
 * or that nothing was stored.
 */
#include "CommandsFixture.h"
#include "net/commands/Commands.h"
#include "net/http/HttpClient.h"
#include "simkit/FakeModule.h"
#include "support/TestRegistry.h"

#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// The settings commands over a real store, the scripted central road and a fake module on
// loopback behind a real local HTTP client.
struct SettingsRig {
    RouterFixture f;
    FakeModule module;
    HttpClient http;
    QList<QPair<QString, Json>> frames;
    QStringList passwordCalls;  // "<address>|<mid>|<label>|<password length>"
    QStringList refreshed;
    bool passwordRefused = false;
    // Declared last so that it is destroyed first: its dependencies point into f and http, and its
    // callbacks capture this rig. For the same reason the rig must not be moved or copied once
    // built.
    std::unique_ptr<Commands> commands;

    SettingsRig() {
        module.start();
        module.setModuleId(QStringLiteral("M1"));
        // A direct connection, so a proxy set up on the test machine cannot get between the client
        // and the loopback module.
        http.setProxy(QNetworkProxy::NoProxy);
        CommandDeps d;
        d.requests = &f.requests;
        d.data = f.data.get();
        d.configs = f.configs.get();
        d.http = fixedHttpClient(http);
        d.sendLocalFrame = [this](const QString& mid, const Json& frame) { frames.append({mid, frame}); };
        // The call is recorded before the refusal is thrown, so a refused password still shows up
        // in passwordCalls. The parameters are taken by value because a coroutine keeps them in
        // its frame, where references could dangle. Only the length of the password is kept.
        d.setLocalPassword = [this](QString address, QString password, QString mid, QString label) -> QCoro::Task<> {
            passwordCalls << QStringLiteral("%1|%2|%3|%4").arg(address, mid, label).arg(password.size());
            if (passwordRefused) throw AppError(QStringLiteral("HTTP 403"));
            co_return;
        };
        d.refreshConfigFor = [this](QString mid) -> QCoro::Task<> {
            refreshed << mid;
            co_return;
        };
        commands = std::make_unique<Commands>(std::move(d));
    }
    commands::ModuleSettings& settings() { return commands->moduleSettings(); }
    // Replaces the fixture's address with that of the running fake, so local HTTP really reaches
    // it. Generation 1 is the default; the legacy test passes 0.
    ModuleVM vm(int generation = 1) const {
        ModuleVM m = commandModule(generation);
        m.localIp = module.address();
        return m;
    }
    // Empty when no request arrived, so a comparison fails cleanly instead of reading the last
    // item of an empty list.
    QString lastBody() const { return module.calls().isEmpty() ? QString() : dumpJsonQ(module.calls().last().body); }
    // Gives nothing both when M1 has no stored configuration and when the stored one has no name.
    std::optional<QString> storedName() const {
        const QList<ConfigM> found = f.data->queryConfigs(QStringLiteral("M1"));
        return found.isEmpty() ? std::nullopt : found.first().nodeName;
    }
};

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot
// with the same base name, which then runs once per row, so the two names must change together.
class ModuleSettingsCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A rename sends the name alone; only a passing reply that carries this module's
    // configuration is stored, and then as the module answered it.
    void renameCurrentGeneration_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("own configuration")
            << R"({"params":{"mid":"M1","t":"config","nodeName":"Roof","rc":4},"__halvoTransport":"local"})" << true
            << "Roof";
        // This reply has no error, yet the rename fails: the mid is M9, not M1, and the old name
        // stays.
        QTest::newRow("another module's configuration")
            << R"({"params":{"mid":"M9","t":"config","nodeName":"Roof"},"__halvoTransport":"remote"})" << false
            << "Old";
        QTest::newRow("no configuration") << R"({"success":true,"__halvoTransport":"local"})" << false << "Old";
        // The params would fit M1, but the error outweighs them and nothing is stored.
        QTest::newRow("error reply") << R"({"error":{"code":-1,"msg":"busy"},"params":{"mid":"M1","nodeName":"Roof"}})"
                                     << false << "Old";
        QTest::newRow("no reply") << "" << false << "Old";
    }
    void renameCurrentGeneration() {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        SettingsRig r;
        r.f.data->upsertConfig(js(R"({"mid":"M1","t":"config","nodeName":"Old","rc":4,"ic":2})"), ConfigTransport::local);
        // Starts listening after the "Old" row is written, so that the seed does not count as a
        // write of the command.
        ModuleWrites written(r.f.db->changes());
        r.f.requests.respond = [reply](const Json&, const SendOptions&) -> std::optional<Json> {
            if (reply.isEmpty()) return std::nullopt;
            return js(reply.toUtf8().constData());
        };
        const Outcome o = runSync(r.settings().saveName(r.vm(), QStringLiteral("Roof")));
        // The name travels without a reset flag, unlike the legacy frame in the next test.
        QCOMPARE(dumpJsonQ(r.f.requests.calls.at(0).request),
                 QStringLiteral(R"({"method":"config.set","params":{"nodeName":"Roof"}})"));
        QCOMPARE(o.ok, ok);
        QCOMPARE(o.error, ok ? QString() : QStringLiteral("Failed to save settings"));
        QCOMPARE(r.storedName().value_or(QString()), stored);
        QCOMPARE(written.mids, ok ? QStringList{"M1"} : QStringList{});
    }

    // The older generation gets the one-way frame on its socket, and only while it is there.
    void renameLegacy() {
        SettingsRig r;
        // An empty name is a valid value: it goes out as "" and is neither dropped nor refused.
        Outcome o = runSync(r.settings().saveName(r.vm(0), QString()));
        QVERIFY(o.ok);
        QCOMPARE(r.frames.size(), 1);
        QCOMPARE(dumpJsonQ(r.frames[0].second),
                 QStringLiteral(R"({"method":"config.set","params":{"nodeName":"","reset":false}})"));

        // With the socket down the rename fails. The frame count stays at 1 from the first save,
        // and the central road is not tried instead.
        ModuleVM away = r.vm(0);
        away.localStatus = WSReconnectStatus::disconnected;
        o = runSync(r.settings().saveName(away, QStringLiteral("X")));
        QCOMPARE(o.error, QStringLiteral("Failed to save settings"));
        QCOMPARE(r.frames.size(), 1);
        QVERIFY(r.f.requests.calls.empty());
    }

    // The local saves: the exact body the module gets, and an error reply is a failure.
    void localSaves_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("body");
        QTest::newRow("mqtt: the four values and reset, no Wi-Fi or token")
            << "mqtt" << R"({"method":"lconfig.set","params":{"mqe":1,"mqs":"broker.lan","mqu":"u","mqp":"p w","reset":true}})";
        QTest::newRow("mqtt without a switch keeps it absent")
            << "mqtt-no-mqe" << R"({"method":"lconfig.set","params":{"mqs":"b","reset":true}})";
        QTest::newRow("modbus") << "modbus" << R"({"method":"lconfig.set","params":{"msi":0,"msb":115200}})";
        // The second user has no name, so its entry has no "n" key at all, not an empty one.
        QTest::newRow("sim users, names optional")
            << "sim" << R"({"method":"lconfig.set","params":{"susers":[{"ph":"989121234567","n":"Owner"},{"ph":"4915"}],"reset":false}})";
        // An empty list is still sent, as an empty array; the key does not disappear.
        QTest::newRow("the last sim user removed") << "sim-none"
                                                   << R"({"method":"lconfig.set","params":{"susers":[],"reset":false}})";
    }
    void localSaves() {
        QFETCH(QString, what);
        QFETCH(QString, body);
        // Both passes expect the same body, since the module's refusal can only change the
        // outcome. A new rig for each keeps the recorded calls apart.
        for (const bool refused : {false, true}) {
            SettingsRig r;
            if (refused) r.module.setReply(QStringLiteral("lconfig.set"), js(R"({"error":{"code":400,"msg":"no"}})"));
            // A plain function that returns the command's task, not a coroutine itself, so its
            // temporary closure may be gone before runSync drives the task. Any name not matched
            // above the last line means the empty user list.
            QCoro::Task<Outcome> task = [&]() -> QCoro::Task<Outcome> {
                if (what == u"mqtt")
                    return r.settings().saveMqtt(r.vm(), LConfigM::fromMap(js(
                        R"({"ssid":"Home","password":"wifi-secret","token":"T","mqe":1,"mqs":"broker.lan","mqu":"u","mqp":"p w","msi":3})")));
                if (what == u"mqtt-no-mqe") return r.settings().saveMqtt(r.vm(), LConfigM::fromMap(js(R"({"mqs":"b"})")));
                if (what == u"modbus") return r.settings().saveModbus(r.vm(), 0, 115200);
                if (what == u"sim")
                    return r.settings().saveSimUsers(
                        r.vm(), {SimUserM{QStringLiteral("989121234567"), QStringLiteral("Owner")},
                                 SimUserM{QStringLiteral("4915"), std::nullopt}});
                return r.settings().saveSimUsers(r.vm(), {});
            }();
            const Outcome o = runSync(std::move(task));
            QCOMPARE(r.lastBody(), body);
            QCOMPARE(o.ok, !refused);
            QCOMPARE(o.error, refused ? QStringLiteral("Error sending data") : QString());
            // Local settings never take the cloud road.
            QVERIFY(r.f.requests.calls.empty());
        }
    }

    void localSaveWithoutAddress() {
        SettingsRig r;
        ModuleVM m = r.vm();
        // Placeholder text in the address field counts as no address: the save reports an ordinary
        // failure and the fake sees no request.
        m.localIp = QStringLiteral("(IP unset)");
        const Outcome o = runSync(r.settings().saveModbus(m, 1, 9600));
        QCOMPARE(o.error, QStringLiteral("Error sending data"));
        QVERIFY(r.module.calls().isEmpty());
    }

    void localPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("refreshes");
        // The configuration is refreshed once after an accepted password, and not at all after a
        // failure.
        QTest::newRow("set") << "10.0.0.5" << false << "" << 1;
        QTest::newRow("module refuses") << "10.0.0.5" << true << "Error configuring module" << 0;
        QTest::newRow("no address") << "(IP unset)" << false << "Error configuring module" << 0;
    }
    void localPassword() {
        QFETCH(QString, address);
        QFETCH(bool, refused);
        QFETCH(QString, error);
        QFETCH(int, refreshes);
        SettingsRig r;
        r.passwordRefused = refused;
        ModuleVM m = r.vm();
        m.localIp = address;
        const Outcome o = runSync(r.settings().setLocalPassword(m, QStringLiteral("s3cret")));
        QCOMPARE(o.error, error);
        QCOMPARE(r.refreshed.size(), refreshes);
        QCOMPARE(r.passwordCalls,
                 address.startsWith(u'(') ? QStringList{} : QStringList{address + QStringLiteral("|M1|Pump house|6")});
    }

    void setTime() {
        SettingsRig r;
        // The 999 milliseconds tell truncation from rounding: 1765000123999 must become
        // 1765000123, not 1765000124.
        r.f.clock.setNow(ts::fromEpochMillis(1'765'000'123'999));
        Outcome o = runSync(r.settings().setTime(r.vm(), &r.f.clock));
        QVERIFY(o.ok);
        QCOMPARE(r.lastBody(), QStringLiteral(R"({"method":"time.set","params":{"unixtime":1765000123}})"));
        r.module.setReply(QStringLiteral("time.set"), js(R"({"status":"error"})"));
        o = runSync(r.settings().setTime(r.vm(), &r.f.clock));
        QCOMPARE(o.error, QStringLiteral("Failed to set time"));
    }

    // The read gives the module's local configuration, none for a refusal, a reply that is
    // not one, or a module that does not answer within the limit.
    void readLocalConfig() {
        SettingsRig r;
        r.module.setReply(QStringLiteral("lconfig.get"), js(R"({"params":{"msi":1,"msb":9600,"susers":[]}})"));
        auto read = runSync(r.settings().readLocalConfig(r.vm(), std::nullopt, nullptr));
        QVERIFY(read);
        QCOMPARE(read->msb.value_or(0), 9600);

        // One value of the wrong type, text for "msi", discards the whole reply.
        r.module.setReply(QStringLiteral("lconfig.get"), js(R"({"params":{"msi":"one"}})"));
        QVERIFY(!runSync(r.settings().readLocalConfig(r.vm(), std::nullopt, nullptr)));
        r.module.setReply(QStringLiteral("lconfig.get"), js(R"({"error":"locked"})"));
        QVERIFY(!runSync(r.settings().readLocalConfig(r.vm(), std::nullopt, nullptr)));

        // A well-formed reply, so an empty result further down can only come from the time limit.
        // The fake and the command share one clock, and the test moves it by hand.
        r.module.setReply(QStringLiteral("lconfig.get"), js(R"({"params":{"msi":1}})"));
        r.module.setClock(&r.f.clock);
        r.module.setHttpMode(FakeModule::HttpMode::Slow, 10'000);
        // The outer optional tells whether the callback has run, the inner one is its result.
        // Shared ownership keeps it valid if a failed check leaves the test before the callback
        // fires.
        auto shared = std::make_shared<std::optional<std::optional<LConfigM>>>();
        QCoro::connect(r.settings().readLocalConfig(r.vm(), std::chrono::seconds(5), &r.f.clock), &r.http,
                       [shared](std::optional<LConfigM> c) { *shared = std::move(c); });
        // Three reads came before, so the fourth call is the slow one. The clock may move only
        // once it has arrived; an earlier jump could pass before the limit is running.
        QTRY_COMPARE(r.module.calls().size(), 4);
        r.f.clock.advance(std::chrono::seconds(5));
        QTRY_VERIFY(shared->has_value());
        QVERIFY(!**shared);
    }
};

// Q_OBJECT is used in a .cpp here, so the .moc include below must stay after the class: it brings
// in the meta-object code through which the slots are found.
HALVO_TEST(ModuleSettingsCommandsTest)
#include "tst_module_settings_commands.moc"
