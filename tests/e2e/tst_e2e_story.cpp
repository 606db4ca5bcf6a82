// The real application in this process against halvo-sim in its own: one user's story from
// the first start to sign-out, driven through the window by object names. The steps run in
// order and share the app and the simulator.
#include "SimProcess.h"
#include "app/account/Auth.h"
#include "app/account/BackendService.h"
#include "app/locations/HomeLocationsSyncService.h"
#include "app/startup/Startup.h"
#include "core/json/Json.h"
#include "core/log/LogA.h"
#include "core/util/ServiceRegistry.h"
#include "net/auth/LocalAuthService.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/discovery/MDNS_Service.h"
#include "net/http/HttpClient.h"
#include "net/hub/CommunicationService.h"
#include "net/hub/WsHub.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/rpc/RpcReply.h"
#include "net/update/UploadService.h"
#include "net/vm/ModuleListModel.h"
#include "store/ConfigDao.h"
#include "store/DataDao.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IDb.h"
#include "store/ISecretStore.h"
#include "store/KeyValueBoxes.h"
#include "store/ObservedBox.h"
#include "store/StateDao.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/home/DeviceCard.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/HomeView.h"
#include "ui/home/OutputTile.h"
#include "ui/home/dashboard/DashboardCards.h"
#include "ui/home/dashboard/DashboardTiles.h"
#include "ui/home/dashboard/HomeDashboardV.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LocalPasswordDialog.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/form/WTextField.h"
#include "ui/locations/HomeLocationsV.h"
#include "ui/login/LanguageInitV.h"
#include "ui/login/LoginGetPhoneV.h"
#include "ui/login/PhoneField.h"
#include "ui/login/PinCodeVerificationV.h"
#include "ui/module/network/CloudSettingsV.h"
#include "ui/module/network/ModuleNetworkSettingsV.h"
#include "ui/module/share/ShareWithV.h"
#include "ui/module/update/ModuleUpdateV.h"
#include "ui/nav/Navigator.h"
#include "ui/notify/DirectRuleEditorSheet.h"
#include "ui/notify/EventsV.h"
#include "ui/notify/NotificationSettingsV2.h"
#include "ui/rules/IFTTDetailsV.h"
#include "ui/rules/RuleCard.h"
#include "ui/rules/RuleParts.h"
#include "ui/schedule/ScheduleCard.h"
#include "ui/security/IRRemotesV.h"
#include "ui/shell/AppBootstrap.h"
#include "ui/shell/AppRoot.h"
#include "ui/support/NewSupportTicketV.h"
#include "ui/support/SupportHubV.h"
#include "ui/support/SupportTicketV.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

using namespace halvo;
using namespace halvo::test;

namespace {

constexpr int kNet = 20000;  // a step that waits for the network, a sync or a retry

QStringList listedMids() {
    QStringList out;
    if (auto* list = ServiceRegistry::find<ModuleListModel>())
        for (const ModuleVM& vm : *list->modules()) out << vm.mid;
    out.sort();
    return out;
}

std::optional<ModuleVM> listed(const QString& mid) {
    auto* list = ServiceRegistry::find<ModuleListModel>();
    const ModuleVM* vm = list ? list->find(mid) : nullptr;
    return vm ? std::optional<ModuleVM>(*vm) : std::nullopt;
}

bool scanInFlight() {
    WsHub* hub = WsHub::I();
    return hub && hub->isScanInFlight();
}

WSReconnectStatus localStatusOf(const QString& mid) {
    const auto vm = listed(mid);
    return vm ? vm->localStatus : WSReconnectStatus::disposed;
}

// The operating system's service discovery as it is on a network without modules that
// announce themselves: browses find nothing and never fail, so the own multicast querier
// never runs and the test sends nothing beyond 127.0.0.1.
class SilentBrowse final : public platform::ServiceBrowse {
public:
    void stop() override {}
};
class SilentBrowser final : public platform::ServiceBrowser {
public:
    std::unique_ptr<platform::ServiceBrowse> browse(const QString&) override {
        return std::make_unique<SilentBrowse>();
    }
};

}  // namespace

class EndToEndStory : public QObject {
    Q_OBJECT
    TempDir m_home;
    TempDir m_freshHome;  // a second computer's profile
    SimProcess m_sim;
    std::unique_ptr<ui::AppBootstrap> m_shell;

    ui::MyApp* app() const { return m_shell ? m_shell->findChild<ui::MyApp*>() : nullptr; }
    QWidget* page() const { return app() ? app()->pages()->currentWidget() : nullptr; }
    QString pageName() const { return page() ? page()->objectName() : QString(); }
    HomeView* home() const { return qobject_cast<HomeView*>(page()); }
    const SimProcess::Module& simModule(int generation) const {
        for (const auto& m : m_sim.modules())
            if (m.generation == generation) return m;
        return m_sim.modules().front();
    }
    // The outputs of a simulated module as the simulator reports them, "1" = on.
    QString simOutputs(const QString& mid) {
        const QStringList words = m_sim.command(QStringLiteral("state ") + mid).split(u' ');
        const qsizetype at = words.indexOf(QStringLiteral("outputs"));
        return at >= 0 ? words.value(at + 1) : QString();
    }
    OutputCell* tile(const QString& mid, int output) const {
        return page() ? page()->findChild<OutputCell*>(QStringLiteral("out-%1-%2").arg(mid).arg(output)) : nullptr;
    }
    // The shown one of the widgets of that name (a closed dialog lingers until it is deleted).
    QWidget* visibleOverlay(const QString& objectName) const {
        for (QWidget* w : m_shell->findChildren<QWidget*>(objectName))
            if (w->isVisible()) return w;
        return nullptr;
    }
    // Clicks the button of that name once it shows and takes clicks.
    void clickWhenReady(const QString& objectName) {
        QAbstractButton* b = nullptr;
        QTRY_VERIFY2((b = m_shell->findChild<QAbstractButton*>(objectName)) && b->isVisible() && b->isEnabled(),
                     qPrintable(objectName));
        b->click();
    }
    // Clicks the button of that name, which must take clicks now (a card's controls, in
    // the turn its card came).
    void clickNow(const QString& objectName) {
        auto* b = m_shell->findChild<QAbstractButton*>(objectName);
        QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(objectName));
        b->click();
    }
    // Answers the question that opened with its confirm button.
    void confirmQuestion() {
        QTRY_VERIFY(visibleOverlay(QStringLiteral("dConfirmation")));
        visibleOverlay(QStringLiteral("dConfirmation"))
            ->findChild<QPushButton*>(QStringLiteral("confirmButton"))
            ->click();
    }
    // One collection of a simulated module as the module stores it, as JSON text.
    QString simCollection(const QString& mid, const QString& collection) {
        const std::optional<Json> doc = m_sim.show(mid, collection);
        return doc ? dumpJsonQ(*doc) : QString();
    }

    // The app as main() builds it, on a profile of its own: the database, the secret store
    // and the boxes follow the home folder in test mode.
    void startApp(const QString& homeFolder) {
        qputenv("HOME", homeFolder.toUtf8());
        KeyValueBoxes::setDirectory(QDir(homeFolder).filePath(QStringLiteral("boxes")));
        KeyValueBoxes::open(KeyValueBoxes::kDev)->put(QStringLiteral("state.server_url"), jsonText(m_sim.serverUrl()));
        const auto buildRoot = [] { return ui::createAppRoot(); };
        m_shell =
            std::make_unique<ui::AppBootstrap>(startup::initializeApplication, buildRoot, [](std::exception_ptr) {});
        m_shell->resize(1100, 760);
        WindowHost::setHost(m_shell.get());
        m_shell->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->isReady() || m_shell->hasError(), 60000);
        QVERIFY2(!m_shell->hasError(), qPrintable(m_shell->stage()));
    }

    // The app closed as at exit; its boxes written out and closed.
    void stopApp() {
        // A discovery scan still running would leave its suspended tasks behind at exit.
        QTRY_VERIFY_WITH_TIMEOUT(!scanInFlight(), kNet);
        WindowHost::setHost(nullptr);
        m_shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The services go now, while everything they use at their end still exists.
        ServiceRegistry::reset();
    }

    // A first start: language, phone number, the code the simulator printed.
    void signInOnFirstRun() {
        LanguageInitV* language = nullptr;
        QTRY_VERIFY((language = m_shell->findChild<LanguageInitV*>()) && language->isVisible());
        QTest::mouseClick(language->findChild<QWidget*>(QStringLiteral("languageCard_en")), Qt::LeftButton);
        QTest::mouseClick(language->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(!m_shell->findChild<LanguageInitV*>());

        LoginGetPhoneV* phone = nullptr;
        QTRY_VERIFY((phone = qobject_cast<LoginGetPhoneV*>(page())));
        QLineEdit* edit = phone->phoneField()->edit();
        QTest::keyClicks(edit, QStringLiteral("+4915112345678"));
        QTest::keyClick(edit, Qt::Key_Return);

        PinCodeVerificationV* code = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((code = qobject_cast<PinCodeVerificationV*>(page())), kNet);
        QTest::keyClicks(code->codeField(), m_sim.smsCode());
        QTest::keyClick(code->codeField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("homePage"), kNet);
    }

    // The device manager's "Add by IP" with the module's address, then its local password
    // when the module asks for it.
    void devicesAddByIp(const SimProcess::Module& target, bool expectSuccess = false) {
        auto* add = page()->findChild<QAbstractButton*>(QStringLiteral("devicesPage.addIp"));
        QVERIFY(add && add->isVisible());
        add->click();
        QWidget* ask = nullptr;
        QTRY_VERIFY((ask = m_shell->findChild<QWidget*>(QStringLiteral("ipAddressDialog"))) && ask->isVisible());
        auto* address = ask->findChild<QLineEdit*>(QStringLiteral("ipAddressField"));
        QTest::keyClicks(address, target.address);
        QTest::keyClick(address, Qt::Key_Return);
        LocalPasswordDialog* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = m_shell->findChild<LocalPasswordDialog*>()) && dialog->isVisible(), kNet);
        if (expectSuccess) {
            // The module was stored before it asked for its password: "Success" shows, and
            // stays readable over the password dialog that opens after it.
            QTRY_VERIFY_WITH_TIMEOUT(AppNotice::current() && AppNotice::current()->text() == QStringLiteral("Success"),
                                     kNet);
            AppNoticeCard* notice = AppNotice::current();
            QVERIFY(notice->isVisible());
            QCOMPARE(notice->parentWidget(), dialog->parentWidget());
            const QObjectList order = dialog->parentWidget()->children();
            QVERIFY(order.indexOf(notice) > order.indexOf(dialog));
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"));
        QVERIFY(field);
        QTest::keyClicks(field, target.password);
        QTest::keyClick(field, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase() {
        LogA::setPrintEnabled(qEnvironmentVariableIsSet("HALVO_E2E_LOG"));
        MDNS_Service::Environment discovery;
        discovery.serviceBrowser = [] { return std::make_unique<SilentBrowser>(); };
        discovery.bindSocket = [](const QHostAddress&, quint16, bool, bool, int) {
            return std::unique_ptr<mdns::DatagramSocket>();
        };
        discovery.interfaces = [](QAbstractSocket::NetworkLayerProtocol) {
            return QList<platform::NetworkInterfaceAddress>();
        };
        MDNS_Service::setEnvironment(discovery);
        QVERIFY2(m_sim.start({QStringLiteral("--modules"), QStringLiteral("2"), QStringLiteral("--gen0"),
                              QStringLiteral("1"), QStringLiteral("--tick"), QStringLiteral("0")}),
                 qPrintable(m_sim.error()));
        QCOMPARE(m_sim.modules().size(), 3);
        QVERIFY(!m_sim.smsCode().isEmpty());
        ServiceRegistry::putValue(QStringLiteral("country"), QStringLiteral("US"));
        startApp(m_home.path());
    }

    void cleanupTestCase() {
        stopApp();
        m_sim.stop();
        // As main() does at exit: nothing may wait for the home folder, which goes first.
        KeyValueBoxes::flushAll();
        ServiceRegistry::putValue(QStringLiteral("country"), QVariant());
        MDNS_Service::resetEnvironment();
    }

    // First run: language, phone number, the code the simulator printed; the home screen
    // then lists the account's modules, learnt through the cloud socket alone.
    void firstRunSignsInAndListsTheAccountModules() {
        signInOnFirstRun();
        if (QTest::currentTestFailed()) return;
        QCOMPARE(Auth::I()->currentUserId(), std::optional<QString>(QStringLiteral("u-100")));

        QVERIFY(home());
        QStringList expected;
        for (const auto& m : m_sim.modules()) expected << m.mid;
        expected.sort();
        QTRY_COMPARE_WITH_TIMEOUT(listedMids(), expected, kNet);
        for (const QString& mid : expected)
            QTRY_VERIFY_WITH_TIMEOUT(home()->block(mid) && home()->block(mid)->isVisible(), kNet);
    }

    // Locations follow the account: one made here reaches the backend, and an installation
    // that holds none (its own record erased) gets it back from there.
    void locationsFollowTheAccount() {
        auto dao = ServiceRegistry::findShared<HomeLocationsPrefsDao>();
        auto* sync = ServiceRegistry::find<HomeLocationsSyncService>();
        QVERIFY(dao && sync);
        const QString uid = QStringLiteral("u-100");
        const QString mid = simModule(1).mid;
        HomeLocationsPrefs p =
            dao->get().upsertLocation(HomeLocation{QStringLiteral("loc-e2e"), QStringLiteral("Office"), 0, 1, 1});
        dao->set(p.setModuleLocationIds(mid, {QStringLiteral("loc-e2e")}));
        QVERIFY(dao->hasPendingSync(uid));
        QTRY_VERIFY_WITH_TIMEOUT(!dao->hasPendingSync(uid), kNet);
        const UserLocationsSettingsResponse stored =
            runSync(ServiceRegistry::get<BackendService>().getUserLocationSettings());
        QCOMPARE(QString::fromStdString(stored.settings["locations"][0]["name"].get<std::string>()),
                 QStringLiteral("Office"));

        auto box = KeyValueBoxes::defaultBox();
        box->remove(HomeLocationsPrefsDao::prefsKey(uid));
        box->remove(HomeLocationsPrefsDao::pendingKey(uid));
        QVERIFY(!dao->get().hasLocations());
        runSync(sync->syncNow());
        QCOMPARE(dao->get().locations.size(), 1);
        QCOMPARE(dao->get().locationIdsForModule(mid), QStringList{"loc-e2e"});
    }

    // A collection changed at a module raises its revision counter; the state that carries
    // it makes the app fetch the collection again, through the cloud. Older modules send
    // their whole configuration instead.
    void renamedOutputsReachTheAppByTheirRevision_data() {
        QTest::addColumn<int>("generation");
        QTest::newRow("current generation, through the cloud") << 1;
        QTest::newRow("older generation, through the cloud") << 0;
    }
    void renamedOutputsReachTheAppByTheirRevision() {
        QFETCH(int, generation);
        // The second current-generation module is never added locally in this story.
        const QString mid = generation == 1 ? m_sim.modules().at(1).mid : simModule(0).mid;
        // The output exists as soon as the configuration counts it; its name comes with the
        // first fetch of the outputs. A fetch still under way holds its key whatever revision
        // a newer state names, so the rename must come after it, as a user's would.
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid) && listed(mid)->getSwichById(3) && listed(mid)->getSwichById(3)->name,
                                 kNet);
        const QString name = QStringLiteral("Garden pump %1").arg(generation);
        QVERIFY(m_sim.command(QStringLiteral("rename %1 3 %2").arg(mid, name)).startsWith(QLatin1String("ok")));
        QTRY_COMPARE_WITH_TIMEOUT(listed(mid)->getSwichById(3)->name.value_or(QString()), name, kNet);
    }

    // A tap on a tile switches the simulated module's output; a change made at the module
    // reaches the tile.
    void switchingAnOutputReachesTheModuleAndTheTileFollows() {
        QVERIFY(home());
        const QString mid = simModule(1).mid;
        QTRY_VERIFY_WITH_TIMEOUT(tile(mid, 0), kNet);
        QCOMPARE(simOutputs(mid), QStringLiteral("0000"));
        QVERIFY(!tile(mid, 0)->isOn());
        tile(mid, 0)->_onTap();
        QTRY_COMPARE_WITH_TIMEOUT(simOutputs(mid), QStringLiteral("1000"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(tile(mid, 0)->isOn(), kNet);
        QTRY_VERIFY(!tile(mid, 0)->isPending());

        // Right after the tap: the module's state carries its own time, so the client's own
        // view of the fresh switch does not hold it back.
        QCOMPARE(m_sim.command(QStringLiteral("switch %1 2 on").arg(mid)).left(2), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(tile(mid, 2) && tile(mid, 2)->isOn(), kNet);
        QVERIFY(tile(mid, 0)->isOn());
    }

    // A click on a module's block opens its own screen: an output switched there reaches
    // the module; renamed in the output's editor, the name reaches the module and the list,
    // and the editor closes.
    void moduleScreenSwitchesAndRenamesAnOutput() {
        QVERIFY(home());
        const QString mid = simModule(1).mid;
        auto* header = home()->findChild<QWidget*>(QStringLiteral("moduleHeader-") + mid);
        QVERIFY(header);
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV2"), kNet);

        QTRY_VERIFY_WITH_TIMEOUT(tile(mid, 1), kNet);
        const bool wasOn = simOutputs(mid).mid(1, 1) == u'1';
        tile(mid, 1)->_onTap();
        QTRY_COMPARE_WITH_TIMEOUT(simOutputs(mid).mid(1, 1), QString(wasOn ? u'0' : u'1'), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(tile(mid, 1) && tile(mid, 1)->isOn() != wasOn, kNet);

        auto* card = qobject_cast<DeviceCard*>(tile(mid, 1));
        QVERIFY(card);
        card->_onLongPress();
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_shell->findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible());
        QAction* settings = menu->findChild<QAction*>(QStringLiteral("menuEntry_1"));
        QVERIFY(settings);
        settings->trigger();
        menu->hide();
        QTRY_COMPARE(pageName(), QStringLiteral("moduleDoutsEV"));
        auto* name = page()->findChild<WTextField*>(QStringLiteral("nodeName"));
        QVERIFY(name);
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Porch light"));
        auto* save = page()->findChild<QPushButton*>(QStringLiteral("moduleDoutsEV.save"));
        QVERIFY(save && save->isEnabled());
        save->click();
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV2"), kNet);
        // The module keeps the name: its own list of outputs says so.
        auto* comm = ServiceRegistry::find<CommunicationService>();
        QVERIFY(comm);
        Json none = Json::object();
        const auto kept = runSync(comm->send_v2(JRPC::request("config.dout_get_all", std::move(none)),
                                                Handlers::sendOptionsFor(*listed(mid))));
        QVERIFY(kept && dumpJsonQ(*kept).contains(QStringLiteral("\"Porch light\"")));
        QTRY_COMPARE_WITH_TIMEOUT(listed(mid)->getSwichById(1)->name.value_or(QString()), QStringLiteral("Porch light"),
                                  kNet);
        Navigator::of(page())->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // A module's alert rules: push for "Alarm Triggered" switched in the rule editor reaches
    // the backend's channels; then the module's events page reads its history.
    void alertRulesAndEventsOfAModule() {
        QVERIFY(home());
        const QString mid = simModule(1).mid;
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid), kNet);
        auto pushOn = [&mid] {
            const Json reply = runSync(RPC_Remote_Service::I()->v1_notif_getall(mid));
            for (const Json& entry : reply.at("params"))
                if (entry.value("type", "") == "SS_TRG")
                    for (const Json& m : entry.value("methods", Json::array()))
                        if (m == "push") return true;
            return false;
        };
        const bool wasOn = pushOn();
        Navigator::of(page())->open(Screen::notificationSettings, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("notificationSettingsV2"));
        auto* rules = qobject_cast<NotificationSettingsV2*>(page());
        QVERIFY(rules);
        QTRY_VERIFY_WITH_TIMEOUT(!isUnavailable(rules->controller().cloudState()), kNet);
        rules->openEditor(QStringLiteral("SS_TRG"));
        DirectRuleEditorSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_shell->findChild<DirectRuleEditorSheet*>(QStringLiteral("ruleEditorSheet"))));
        QCOMPARE(sheet->channelSwitch(QStringLiteral("push"))->isChecked(), wasOn);
        sheet->channelSwitch(QStringLiteral("push"))->click();
        sheet->saveButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<DirectRuleEditorSheet*>(QStringLiteral("ruleEditorSheet")), kNet);
        QCOMPARE(pushOn(), !wasOn);

        Navigator::of(page())->open(Screen::events, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("eventsV"));
        auto* events = qobject_cast<EventsV*>(page());
        QTRY_VERIFY_WITH_TIMEOUT(!events->isLoading() && !events->events().isEmpty(), kNet);
        // Rows near the view are made over a few turns after the list is read.
        const auto shownTexts = [events] {
            QStringList texts;
            for (auto* l : events->findChildren<QLabel*>(QStringLiteral("eventText"))) texts << l->text();
            return texts;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Zone Front door triggered")), kNet);
        QVERIFY(!events->dayTitles().isEmpty());
        Navigator::of(page())->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // What a module's name form sends: the module answers the new configuration, and the
    // revision it raised brings the name to the list.
    void renamingAModuleReachesTheList() {
        const QString mid = m_sim.modules().at(1).mid;
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid), kNet);
        auto* comm = ServiceRegistry::find<CommunicationService>();
        QVERIFY(comm);
        Json params = Json::object();
        params["nodeName"] = "Boiler room";
        const auto reply = runSync(
            comm->send_v2(JRPC::request("config.set", std::move(params)), Handlers::sendOptionsFor(*listed(mid))));
        QVERIFY(reply && rpcResultOk(&*reply));
        QCOMPARE(QString::fromStdString(reply->at("params").value("nodeName", "")), QStringLiteral("Boiler room"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(mid)->name.value_or(QString()), QStringLiteral("Boiler room"), kNet);
    }

    // What the scene editor sends: the module keeps the scene and the raised revision makes
    // the app fetch the scenes into its store.
    void savedSceneReachesTheStore() {
        const QString mid = m_sim.modules().at(1).mid;
        SceneM scene;
        scene.id = 5;
        scene.name = QStringLiteral("Movie night");
        scene.enabled = 1;
        auto* comm = ServiceRegistry::find<CommunicationService>();
        const auto reply = runSync(comm->send_v2(JRPC::scenes_upsert(scene), Handlers::sendOptionsFor(*listed(mid))));
        QVERIFY(reply && rpcResultOk(&*reply));
        auto storedNames = [&mid] {
            QStringList names;
            for (const Json& doc : ServiceRegistry::find<DataDao>()->queryType("scenes", mid))
                for (const Json& item : doc.value("items", Json::array())) names << toQ(item.value("n", ""));
            return names;
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedNames(), QStringList({QStringLiteral("Movie night")}), kNet);
    }

    // The backend's event history of a module holds events of every kind, as the events
    // page reads them.
    void moduleEventsAreRead() {
        const QString mid = simModule(1).mid;
        QCOMPARE(m_sim.command(QStringLiteral("event %1 DO_CHG 2 1 Porch light").arg(mid)).left(2),
                 QStringLiteral("ok"));
        const Json reply = runSync(RPC_Remote_Service::I()->v1_module_get_events(mid));
        const Json* items = json::find(reply.at("params"), "items");
        QVERIFY(items && items->is_array());
        QSet<QString> kinds;
        for (const Json& e : *items) kinds << toQ(e.value("type", ""));
        for (const char* kind : {"DO_CHG", "OBJ_CHG", "DI_CHG", "ESP_BT", "ESP_RBT", "ESP_ONL", "ESP_OFL", "SCH_RUN",
                                 "IFT_RUN", "SCN_RUN", "SS_ARM", "SS_DSM", "SS_TRG", "SS_SON", "SS_SOF", "DBG"})
            QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
        QCOMPARE(toQ(items->back().value("msg2", "")), QStringLiteral("Porch light"));
    }

    // Add by IP to an address where no module answers, or to one that is none: the
    // device manager says so in the hub's words, and lists nothing new.
    void addByIpToADeadAddressSaysSo_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("nothing listens") << QStringLiteral("127.0.0.1:1");
        QTest::newRow("not an address") << QStringLiteral("300.1.1.1");
    }
    void addByIpToADeadAddressSaysSo() {
        QFETCH(QString, address);
        Navigator* nav = app()->navigator();
        nav->open(Screen::devices);
        QTRY_COMPARE(pageName(), QStringLiteral("devicesPage"));
        const qsizetype entries = WsHub::I()->devices().entries().size();
        AppNotice::resetGuard();
        auto* add = page()->findChild<QAbstractButton*>(QStringLiteral("devicesPage.addIp"));
        QVERIFY(add && add->isVisible());
        add->click();
        QWidget* ask = nullptr;
        QTRY_VERIFY((ask = m_shell->findChild<QWidget*>(QStringLiteral("ipAddressDialog"))) && ask->isVisible());
        auto* field = ask->findChild<QLineEdit*>(QStringLiteral("ipAddressField"));
        QTest::keyClicks(field, address);
        QTest::keyClick(field, Qt::Key_Return);
        const QString expected = QStringLiteral("Config not available from ") + address;
        QTRY_VERIFY_WITH_TIMEOUT(AppNotice::current() && AppNotice::current()->text() == expected, kNet);
        QCOMPARE(AppNotice::current()->kind(), AppNoticeType::error);
        QCOMPARE(WsHub::I()->devices().entries().size(), entries);
        nav->back();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // A module added by its address: "Success" once it is stored, then its password, then
    // it is reached on its own socket.
    void moduleAddedByAddressGoesLocal() {
        WsHub* hub = WsHub::I();
        QVERIFY(hub);
        const SimProcess::Module target = simModule(1);
        // The device manager's "Add by IP": the address typed into its dialog.
        Navigator* nav = app()->navigator();
        nav->open(Screen::devices);
        QTRY_COMPARE(pageName(), QStringLiteral("devicesPage"));
        devicesAddByIp(target, true);
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(target.mid), WSReconnectStatus::connected, kNet);
        // Its card says it was typed in.
        const QString key = hubNormalizeMid(target.mid);
        QWidget* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = page()->findChild<QWidget*>(QStringLiteral("deviceCard.") + key)), kNet);
        auto* detection = card->findChild<QWidget*>(QStringLiteral("chipDetection"));
        QVERIFY(detection);
        QVERIFY(!detection->findChildren<QLabel*>().isEmpty());
        QCOMPARE(detection->findChildren<QLabel*>().constFirst()->text(), QStringLiteral("Manual"));
        nav->back();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));

        // Switched over the local road now, and the tile still follows.
        QVERIFY(home());
        QTRY_VERIFY_WITH_TIMEOUT(tile(target.mid, 1), kNet);
        tile(target.mid, 1)->_onTap();
        QTRY_COMPARE_WITH_TIMEOUT(simOutputs(target.mid).mid(1, 1), QStringLiteral("1"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(tile(target.mid, 1)->isOn(), kNet);
    }

    // The device manager removes a module: added by its address (so it has a card), then
    // its card's Delete and the question's Yes; the card goes, and so does the module's
    // block on the home screen.
    void moduleRemovedInTheDeviceManagerLeavesHome() {
        const SimProcess::Module target = m_sim.modules().at(1);
        QVERIFY(home());
        QTRY_VERIFY_WITH_TIMEOUT(home()->block(target.mid), kNet);
        // The module stands in a location of the account.
        auto dao = ServiceRegistry::findShared<HomeLocationsPrefsDao>();
        QVERIFY(dao && dao->get().locationIds().contains(QStringLiteral("loc-e2e")));
        const QString uid = QStringLiteral("u-100");
        dao->set(dao->get().setModuleLocationIds(target.mid, {QStringLiteral("loc-e2e")}));
        QTRY_VERIFY_WITH_TIMEOUT(!dao->hasPendingSync(uid), kNet);
        Navigator* nav = app()->navigator();
        nav->open(Screen::devices);
        QTRY_COMPARE(pageName(), QStringLiteral("devicesPage"));
        devicesAddByIp(target);
        if (QTest::currentTestFailed()) return;
        const QString key = hubNormalizeMid(target.mid);
        QWidget* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = page()->findChild<QWidget*>(QStringLiteral("deviceCard.") + key)), kNet);
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(target.mid), WSReconnectStatus::connected, kNet);
        QTRY_VERIFY_WITH_TIMEOUT((card = page()->findChild<QWidget*>(QStringLiteral("deviceCard.") + key)), kNet);

        card->setFocus();
        QTest::keyClick(card, Qt::Key_Delete);
        QWidget* ask = nullptr;
        QTRY_VERIFY((ask = m_shell->findChild<QWidget*>(QStringLiteral("dConfirmation"))) && ask->isVisible());
        ask->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page()->findChild<QWidget*>(QStringLiteral("deviceCard.") + key), kNet);
        nav->back();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
        QTRY_VERIFY_WITH_TIMEOUT(!listedMids().contains(target.mid), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!home()->block(target.mid), kNet);
        // Removed on this computer only: it stays in its location, here and at the backend.
        QCOMPARE(dao->get().locationIdsForModule(target.mid), QStringList{QStringLiteral("loc-e2e")});
        QVERIFY(!dao->hasPendingSync(uid));
        const UserLocationsSettingsResponse stored =
            runSync(ServiceRegistry::get<BackendService>().getUserLocationSettings());
        QVERIFY2(dumpJsonQ(stored.settings["moduleLocationIdsByMid"]).contains(target.mid),
                 qPrintable(dumpJsonQ(stored.settings)));
        // The story's location holds its one module again, here and at the backend.
        dao->set(dao->get().setModuleLocationIds(target.mid, {}));
        QTRY_VERIFY_WITH_TIMEOUT(!dao->hasPendingSync(uid), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!dumpJsonQ(runSync(ServiceRegistry::get<BackendService>().getUserLocationSettings())
                                                .settings["moduleLocationIdsByMid"])
                                      .contains(target.mid),
                                 kNet);
    }

    // The schedule screens against the simulator, on both generations: a schedule made in
    // the editor reaches the module and comes back as a card, the switch turns it off at the
    // module, the card's Delete removes it there; the clock strip sets the clock of the
    // module reached locally.
    void schedulesCreateSwitchDeleteAndClockSync_data() {
        QTest::addColumn<int>("generation");
        QTest::newRow("current generation, local") << 1;
        QTest::newRow("older generation, through the cloud") << 0;
    }
    void schedulesCreateSwitchDeleteAndClockSync() {
        QFETCH(int, generation);
        const QString mid = simModule(generation).mid;
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid).has_value(), kNet);
        Navigator* nav = app()->navigator();
        nav->open(Screen::schedules, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("schedulesPage"));
        auto storedNames = [&mid] {
            QStringList names;
            if (const auto vm = listed(mid))
                for (const ScheduleM& s : vm->schedList()) names << s.name.value_or(QString());
            return names;
        };
        const QString name = QStringLiteral("Evening %1").arg(generation);
        auto overlay = [this](const QString& objectName) -> QWidget* {
            for (QWidget* w : m_shell->findChildren<QWidget*>(objectName))
                if (w->isVisible()) return w;
            return nullptr;
        };

        // Create: name, one day and one start time (what the older generation needs).
        clickNow(QStringLiteral("schedulesPage.new"));
        QTRY_COMPARE(pageName(), QStringLiteral("scheduleEditorPage"));
        clickNow(QStringLiteral("scheduleEditorPage.name"));
        QTRY_VERIFY(overlay(QStringLiteral("dEditName2")));
        QTest::keyClicks(overlay(QStringLiteral("dEditName2"))->findChild<QLineEdit*>(QStringLiteral("nameField")),
                         name);
        QTest::keyClick(overlay(QStringLiteral("dEditName2"))->findChild<QLineEdit*>(QStringLiteral("nameField")),
                        Qt::Key_Return);
        QTRY_VERIFY(!overlay(QStringLiteral("dEditName2")));
        clickNow(QStringLiteral("scheduleEditorPage.day2"));
        clickNow(QStringLiteral("scheduleEditorPage.addStart"));
        QTRY_VERIFY(overlay(QStringLiteral("scheduleTimeSheet")));
        overlay(QStringLiteral("scheduleTimeSheet"))->findChild<QPushButton*>(QStringLiteral("sheetDone"))->click();
        QTRY_VERIFY(m_shell->findChild<QWidget*>(QStringLiteral("scheduleEditorPage.start0")));
        clickNow(QStringLiteral("scheduleEditorPage.save"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("schedulesPage"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(storedNames().contains(name), kNet);
        int64_t id = -1;
        for (const ScheduleM& s : listed(mid)->schedList())
            if (s.name == name) id = s.id.value_or(-1);
        QVERIFY(id >= 0);
        const QString card = QStringLiteral("schedulesPage.card.%1:%2").arg(mid).arg(id);
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->findChild<ScheduleCard*>(card), kNet);

        // Switch it off at the module.
        clickNow(card + QStringLiteral(".switch"));
        auto enabledAtApp = [&] {
            for (const ScheduleM& s : listed(mid)->schedList())
                if (s.id == id) return s.enabled == true;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!enabledAtApp(), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<QAbstractButton*>(card + QStringLiteral(".switch"))->isChecked(),
                                 kNet);

        // Delete it, after the question.
        m_shell->findChild<ScheduleCard*>(card)->openMenu();
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_shell->findChild<QMenu*>(card + QStringLiteral(".menuPopup"))));
        menu->findChild<QAction*>(QStringLiteral("delete"))->trigger();
        QTRY_VERIFY(overlay(QStringLiteral("dConfirmation")));
        overlay(QStringLiteral("dConfirmation"))->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!storedNames().contains(name), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<ScheduleCard*>(card), kNet);

        // The clock: only over the local link.
        if (generation == 1) {
            QVERIFY2(localStatusOf(mid) == WSReconnectStatus::connected, "the step before adds this module locally");
            // A module whose clock was never set: the strip offers the sync.
            QCOMPARE(m_sim.command(QStringLiteral("clock %1 unset").arg(mid)).left(2), QStringLiteral("ok"));
            QTRY_VERIFY_WITH_TIMEOUT(listed(mid)->time.has_value() && *listed(mid)->time == 0, kNet);
            QTRY_VERIFY_WITH_TIMEOUT(
                m_shell->findChild<QAbstractButton*>(QStringLiteral("schedulesPage.clockStrip.sync")) &&
                    m_shell->findChild<QAbstractButton*>(QStringLiteral("schedulesPage.clockStrip.sync"))->isVisible(),
                kNet);
            clickNow(QStringLiteral("schedulesPage.clockStrip.sync"));
            QTRY_VERIFY(overlay(QStringLiteral("dConfirmation")));
            overlay(QStringLiteral("dConfirmation"))->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
            QTRY_VERIFY_WITH_TIMEOUT(listed(mid)->time.value_or(0) > 0, kNet);
        }
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // A rule "input 1 On -> output 2 On" made on the screens reaches the module; switched off
    // and deleted from its card, the module follows. The older generation takes its whole
    // rule list each time.
    void rulesSaveSwitchDeleteOnTheModule_data() {
        QTest::addColumn<int>("generation");
        QTest::newRow("current generation") << 1;
        QTest::newRow("older generation") << 0;
    }
    void rulesSaveSwitchDeleteOnTheModule() {
        QFETCH(int, generation);
        const QString mid = simModule(generation).mid;
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid).has_value(), kNet);
        QVERIFY(listed(mid)->outputs().size() >= 2);
        const int64_t output2 = listed(mid)->outputs().at(1).id;
        const auto onModule = [this, &mid] { return simCollection(mid, QStringLiteral("ifts")); };
        const QString name = QStringLiteral("Porch %1").arg(generation);
        Navigator* nav = app()->navigator();
        nav->open(Screen::rules, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("rulesPage"));

        clickWhenReady(QStringLiteral("rulesPage.new"));
        QTRY_COMPARE(pageName(), QStringLiteral("ruleEditorPage"));
        auto* editor = qobject_cast<IFTTDetailsV*>(page());
        clickWhenReady(QStringLiteral("ruleEditorPage.editName"));
        QTRY_VERIFY(visibleOverlay(QStringLiteral("dEditName2")));
        auto* field = visibleOverlay(QStringLiteral("dEditName2"))->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!visibleOverlay(QStringLiteral("dEditName2")));
        clickWhenReady(QStringLiteral("ruleEditorPage.addGroup"));
        QTRY_COMPARE(pageName(), QStringLiteral("ruleGroupPage"));
        clickWhenReady(QStringLiteral("ruleGroupPage.inputs.row0.on"));
        QTRY_VERIFY(m_shell->findChild<QWidget*>(QStringLiteral("ruleGroupPage.inputs.row0.timeout")));
        clickWhenReady(QStringLiteral("ruleGroupPage.save"));
        QTRY_COMPARE(pageName(), QStringLiteral("ruleEditorPage"));
        QTRY_VERIFY(m_shell->findChild<QWidget*>(QStringLiteral("ruleEditorPage.group0")));
        // The action: "What to do" → "Change output status" → output 2, On.
        clickWhenReady(QStringLiteral("ruleEditorPage.addThen"));
        QTRY_COMPARE(pageName(), QStringLiteral("ruleActionTypePage"));
        RuleTapCard* option = nullptr;
        QTRY_VERIFY((option = m_shell->findChild<RuleTapCard*>(QStringLiteral("ruleActionTypePage.option1"))));
        option->setFocus();
        QTest::keyClick(option, Qt::Key_Return);
        QTRY_COMPARE(pageName(), QStringLiteral("ruleSwitchPage"));
        clickWhenReady(QStringLiteral("ruleSwitchPage.output1"));
        clickWhenReady(QStringLiteral("ruleSwitchPage.on"));
        QTRY_VERIFY(m_shell->findChild<QLabel*>(QStringLiteral("ruleSwitchPage.previewLine")) &&
                    m_shell->findChild<QLabel*>(QStringLiteral("ruleSwitchPage.previewLine"))->text().endsWith(u"On"));
        clickWhenReady(QStringLiteral("ruleSwitchPage.save"));
        QTRY_COMPARE(pageName(), QStringLiteral("ruleEditorPage"));
        QTRY_COMPARE(editor->copy().thens.size(), 1);
        QCOMPARE(editor->copy().thens.first()->id, std::optional<int64_t>(output2));
        clickWhenReady(QStringLiteral("ruleEditorPage.save"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("rulesPage"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(onModule().contains(name), kNet);
        const QString stored = onModule();
        QVERIFY2(stored.contains(QStringLiteral("\"t\":1")) && stored.contains(QStringLiteral("\"s\":1")),
                 qPrintable(stored));
        int64_t id = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const IFTTM& r : listed(mid)->ruleList())
                    if (r.name == name) id = r.id.value_or(-1);
                return id > 0;
            }(),
            kNet);
        const QString card = QStringLiteral("rulesPage.card.%1:%2").arg(mid).arg(id);
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->findChild<RuleCard*>(card), kNet);

        // Off at the module, from the card's switch.
        clickNow(card + QStringLiteral(".switch"));
        QTRY_VERIFY_WITH_TIMEOUT(onModule().contains(QStringLiteral("\"e\":0")), kNet);

        // Deleted after the question.
        m_shell->findChild<RuleCard*>(card)->openMenu();
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_shell->findChild<QMenu*>(card + QStringLiteral(".menuPopup"))));
        menu->findChild<QAction*>(QStringLiteral("delete"))->trigger();
        confirmQuestion();
        QTRY_VERIFY_WITH_TIMEOUT(!onModule().contains(name), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<RuleCard*>(card), kNet);
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // An automatic control added from the list reaches the module, is switched off from
    // its card and is deleted behind the question.
    void automaticControlAddSwitchDelete() {
        const QString mid = simModule(1).mid;
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid) && !listed(mid)->sensors_value_vms().isEmpty(), kNet);
        const auto onModule = [this, &mid] { return simCollection(mid, QStringLiteral("acs")); };
        const QString name = QStringLiteral("Greenhouse");
        Navigator* nav = app()->navigator();
        nav->open(Screen::automaticControls, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("automaticControlsPage"));
        clickWhenReady(QStringLiteral("automaticControlsPage.add"));
        QTRY_COMPARE(pageName(), QStringLiteral("automaticControlEditorPage"));
        RuleTapCard* nameRow = m_shell->findChild<RuleTapCard*>(QStringLiteral("automaticControlEditorPage.name"));
        QVERIFY(nameRow);
        nameRow->setFocus();
        QTest::keyClick(nameRow, Qt::Key_Space);
        QTRY_VERIFY(visibleOverlay(QStringLiteral("dEditName2")));
        auto* field = visibleOverlay(QStringLiteral("dEditName2"))->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!visibleOverlay(QStringLiteral("dEditName2")));
        // The dialog's answer reaches the editor a turn after it closed; a Save before that
        // checks a control without a name.
        QTRY_COMPARE(m_shell->findChild<QLabel*>(QStringLiteral("automaticControlEditorPage.nameValue"))->text(), name);
        clickWhenReady(QStringLiteral("automaticControlEditorPage.save"));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("automaticControlsPage"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(onModule().contains(name), kNet);
        int64_t id = -1;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const AutomaticControlM& c : listed(mid)->automaticControls())
                    if (c.name == name) id = c.id.value_or(-1);
                return id > 0;
            }(),
            kNet);
        const QString card = QStringLiteral("automaticControlsPage.card.%1").arg(id);
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->findChild<QWidget*>(card), kNet);

        // Off at the module, from the card's switch.
        clickNow(card + QStringLiteral(".switch"));
        QTRY_VERIFY_WITH_TIMEOUT(onModule().contains(QStringLiteral("\"e\":0")), kNet);

        // Deleted after the question.
        clickWhenReady(card + QStringLiteral(".delete"));
        confirmQuestion();
        QTRY_VERIFY_WITH_TIMEOUT(!onModule().contains(name), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<QWidget*>(card), kNet);
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // A module that drops is shown unreachable and is reached again once it is back, on
    // the retry schedule alone.
    void droppedModuleShowsUnreachableAndComesBack() {
        const QString mid = simModule(1).mid;
        QVERIFY2(localStatusOf(mid) == WSReconnectStatus::connected, "the step before adds this module locally");
        QCOMPARE(m_sim.command(QStringLiteral("drop ") + mid).left(2), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(localStatusOf(mid) != WSReconnectStatus::connected, kNet);
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid) && listed(mid)->reportedPresence != CloudPresence::connected, kNet);
        auto pill = [this, &mid]() -> DeviceLinkStatus* {
            ModuleSectionV* block = home() ? home()->block(mid) : nullptr;
            auto* status = block ? block->findChild<DeviceLinkStatus*>() : nullptr;
            return status && status->model().chip == LinkPillModel::Chip::unreachable ? status : nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pill() && pill()->isVisible(), kNet);
        // Back on its port: the hub's retries find it again (the first ones come every 5 s).
        QCOMPARE(m_sim.command(QStringLiteral("back ") + mid).left(2), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!pill() || !pill()->isVisible(), kNet);
    }

    // An editor open on a module that drops: once the link knows (the home's pill says
    // "Unreachable"), the editor says so and its requests wait; back, it is as before.
    void droppedModulesOpenEditorSaysSo() {
        const QString mid = simModule(1).mid;
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        Navigator* nav = app()->navigator();
        nav->open(Screen::virtualSensorSettings, ScreenArgs::item(mid, 1));
        QTRY_COMPARE(pageName(), QStringLiteral("virtualSensorPage"));
        auto* editor = page();
        auto* link = editor->findChild<QLabel*>(QStringLiteral("virtualSensorPage.moduleLink"));
        QVERIFY(link);
        QAbstractButton* save = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((save = editor->findChild<QAbstractButton*>(QStringLiteral("virtualSensorPage.save"))) &&
                                     save->isEnabled(),
                                 kNet);
        QVERIFY(!link->isVisible());

        QCOMPARE(m_sim.command(QStringLiteral("drop ") + mid).left(2), QStringLiteral("ok"));
        auto unreachable = [&] {
            const auto vm = listed(mid);
            return vm && localStatusOf(mid) != WSReconnectStatus::connected &&
                   vm->reportedPresence != CloudPresence::connected;
        };
        QTRY_VERIFY_WITH_TIMEOUT(unreachable(), kNet);
        // Shown as soon as the link knows: no request had to fail first.
        QTRY_VERIFY(link->isVisible());
        QVERIFY(!save->isEnabled());

        QCOMPARE(m_sim.command(QStringLiteral("back ") + mid).left(2), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!link->isVisible() && save->isEnabled(), kNet);
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // With the stored mode set to the dashboard: a favourite output tile switches the
    // simulated output; a dropped module raises its unreachable alert, which goes once the
    // module is back; the water card's pump switches and the watering card's schedule runs
    // on the module and becomes a favourite by a long press. The classic list returns with
    // the stored mode.
    void dashboardFavoriteSwitchesAndAlertsFollowTheLink() {
        const QString mid = simModule(1).mid;
        // Written as a tool in this process would: the home screen follows the store's
        // change event of the record.
        auto setMode = [](const char* mode) {
            IDb* db = ServiceRegistry::find<IDb>();
            QVERIFY(db);
            ObservedBox box(KeyValueBoxes::open(KeyValueBoxes::kDefaultBox), &db->changes());
            Json state = box.get(QStringLiteral("app_state")).value_or(Json::object());
            state["home_ui_mode"] = mode;
            box.put(QStringLiteral("app_state"), state);
        };
        setMode("dashboardPreview");
        QTRY_VERIFY(home() && home()->dashboard());
        HomeDashboardV* board = home()->dashboard();
        const DashboardItemRef output{QStringLiteral("output"), mid, 1, std::nullopt};
        board->toggleFavorite(output);
        DashboardItemTile* fav = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((fav = board->tile(QStringLiteral("favorites"), output)) && fav->item().reachable,
                                 kNet);
        const bool wasOn = simOutputs(mid).mid(1, 1) == QLatin1String("1");
        fav->setFocus();
        QTest::keyClick(fav, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(simOutputs(mid).mid(1, 1), QString(wasOn ? QStringLiteral("0") : QStringLiteral("1")),
                                  kNet);

        auto alertFor = [board, &mid] {
            for (DashboardAlertTile* a : board->findChildren<DashboardAlertTile*>())
                if (a->isVisible() && a->alert().title.endsWith(QStringLiteral(" is unreachable"))) {
                    for (const ModuleVM& vm : board->modules())
                        if (vm.mid == mid &&
                            a->alert().title == dashboard::moduleLabel(vm) + QStringLiteral(" is unreachable"))
                            return true;
                }
            return false;
        };
        QVERIFY(!alertFor());
        QCOMPARE(m_sim.command(QStringLiteral("drop ") + mid).left(2), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(alertFor(), kNet);
        QCOMPARE(m_sim.command(QStringLiteral("back ") + mid).left(2), QStringLiteral("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!alertFor(), kNet);

        board->toggleFavorite(output);

        // The module cards' parts as a user finds them: by the card's and the part's names,
        // the shown one (a card rebuilt by a packet leaves its old parts behind until deleted).
        auto shown = [board](const QString& name, QWidget* within) -> QWidget* {
            for (QWidget* w : (within ? within : board)->findChildren<QWidget*>(name))
                if (w->isVisible()) return w;
            return nullptr;
        };
        auto cardPart = [&shown, &mid](const char* section, const char* key) -> MiniAction* {
            auto* card = qobject_cast<DashboardModuleCard*>(
                shown(QStringLiteral("dashboardCard_%1_%2").arg(QLatin1String(section), mid), nullptr));
            if (!card || !card->model().reachable) return nullptr;
            return qobject_cast<MiniAction*>(shown(QStringLiteral("dashboardCardAction_") + QLatin1String(key), card));
        };

        // The water card: an output renamed on the module to a pump becomes its mini action,
        // whose tap switches the simulated output.
        QCOMPARE(m_sim.command(QStringLiteral("rename %1 0 Main pump").arg(mid)).left(2), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(cardPart("water", "out0"), kNet);
        const bool pumpOn = simOutputs(mid).left(1) == QLatin1String("1");
        MiniAction* pump = cardPart("water", "out0");
        QCOMPARE(pump->label(), QStringLiteral("Main pump"));
        pump->setFocus();
        QTest::keyClick(pump, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(simOutputs(mid).left(1), QString(pumpOn ? QStringLiteral("0") : QStringLiteral("1")),
                                  kNet);
        QTRY_COMPARE_WITH_TIMEOUT(cardPart("water", "out0") ? cardPart("water", "out0")->state() : QString(),
                                  QString(pumpOn ? QStringLiteral("Off") : QStringLiteral("On")), kNet);
        QCOMPARE(m_sim.command(QStringLiteral("rename %1 0 Output 1").arg(mid)).left(2), QStringLiteral("ok"));

        // The watering card: a tap on its schedule runs it on the module; a long press (the
        // menu key) makes it a favourite, and a second one takes it out again.
        auto runs = [this, &mid] { return m_sim.command(QStringLiteral("calls %1 sched.run").arg(mid)); };
        const QString before = runs();
        QVERIFY2(before.startsWith(QLatin1String("ok ")), qPrintable(before));
        QTRY_VERIFY_WITH_TIMEOUT(cardPart("watering", "sched1"), kNet);
        MiniAction* sched = cardPart("watering", "sched1");
        QCOMPARE(sched->label(), QStringLiteral("Garden watering"));
        sched->setFocus();
        QTest::keyClick(sched, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(runs(), QStringLiteral("ok %1").arg(before.mid(3).toInt() + 1), kNet);
        const QString favourite = QStringLiteral("dashboardTile_favorites_schedule|%1|1|").arg(mid);
        QVERIFY(!shown(favourite, nullptr));
        QTRY_VERIFY(cardPart("watering", "sched1"));
        QTest::keyClick(cardPart("watering", "sched1"), Qt::Key_Menu);
        QTRY_VERIFY_WITH_TIMEOUT(shown(favourite, nullptr), kNet);
        QCOMPARE(qobject_cast<DashboardItemTile*>(shown(favourite, nullptr))->item().title,
                 QStringLiteral("Garden watering"));
        QTRY_VERIFY(cardPart("watering", "sched1"));
        QTest::keyClick(cardPart("watering", "sched1"), Qt::Key_Menu);
        QTRY_VERIFY_WITH_TIMEOUT(!shown(favourite, nullptr), kNet);
        setMode("classic");
        QTRY_VERIFY(home() && !home()->dashboard());
        QTRY_VERIFY_WITH_TIMEOUT(home()->block(mid) && home()->block(mid)->isVisible(), kNet);
    }

    // A module's settings hub, opened from its screen while the module is on its local
    // link: renamed through the name form (its block shows the name, its counts stay), SIM
    // users added and all removed (the module ends with an empty list), and the Modbus form
    // read and written.
    void moduleSettingsHubEditsTheModule() {
        const QString mid = simModule(1).mid;
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        QVERIFY(m_sim.command(QStringLiteral("simcard %1 on").arg(mid)).startsWith(QLatin1String("ok")));
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid)->hasSimHardware(), kNet);
        const std::optional<Json> configBefore = m_sim.show(mid, QStringLiteral("config"));
        QVERIFY(configBefore && configBefore->contains("rc") && configBefore->contains("ic"));
        const qsizetype outputs = listed(mid)->outputs().size();
        const auto retype = [](WTextField* field, const QString& text) {
            QVERIFY(field);
            field->lineEdit()->selectAll();
            QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(field->lineEdit(), text);
        };
        const auto tapRow = [this](const char* key) {
            auto* row =
                page()->findChild<QAbstractButton*>(QStringLiteral("moduleSettingsHub.row.") + QLatin1String(key));
            QVERIFY2(row, key);
            QTest::mouseClick(row, Qt::LeftButton);
        };
        const auto simUsers = [this, &mid] {
            const std::optional<Json> local = m_sim.show(mid, QStringLiteral("lconfig"));
            return local && local->contains("susers") ? dumpJsonQ(local->at("susers")) : QStringLiteral("none");
        };
        const auto overlay = [this](const char* name) -> QWidget* {
            auto* w = m_shell->findChild<QWidget*>(QLatin1String(name));
            return w && w->isVisible() ? w : nullptr;
        };

        QVERIFY(home());
        QTest::mouseClick(home()->findChild<QWidget*>(QStringLiteral("moduleHeader-") + mid), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV2"), kNet);
        auto* settings = page()->findChild<QAbstractButton*>(QStringLiteral("action.settings"));
        QVERIFY(settings);
        settings->click();
        QTRY_COMPARE(pageName(), QStringLiteral("moduleSettingsHub"));

        tapRow("generalSettings");
        QTRY_COMPARE(pageName(), QStringLiteral("deviceSettingsPage"));
        auto* name = page()->findChild<WTextField*>(QStringLiteral("deviceSettingsPage.nodeName"));
        retype(name, QStringLiteral("Pump house"));
        QTest::keyClick(name->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleSettingsHub"), kNet);
        QTRY_COMPARE_WITH_TIMEOUT(listed(mid)->name.value_or(QString()), QStringLiteral("Pump house"), kNet);
        QTRY_COMPARE(page()->findChild<QLabel*>(QStringLiteral("moduleSettingsHub.title"))->text(),
                     QStringLiteral("Pump house"));
        const std::optional<Json> configAfter = m_sim.show(mid, QStringLiteral("config"));
        QVERIFY(configAfter);
        QCOMPARE(configAfter->value("nodeName", ""), "Pump house");
        QCOMPARE(configAfter->at("rc"), configBefore->at("rc"));
        QCOMPARE(configAfter->at("ic"), configBefore->at("ic"));
        QCOMPARE(listed(mid)->outputs().size(), outputs);

        tapRow("simUsers");
        QTRY_COMPARE(pageName(), QStringLiteral("simUsersPage"));
        QTRY_VERIFY_WITH_TIMEOUT(page()->findChild<QWidget*>(QStringLiteral("simUsersPage.user.0")), kNet);
        const QString before = simUsers();
        QVERIFY2(before.startsWith(u'[') && before != QStringLiteral("[]"), qPrintable(before));
        auto* add = page()->findChild<QPushButton*>(QStringLiteral("simUsersPage.add"));
        QVERIFY(add);
        add->click();
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = overlay("simUserDialog")));
        retype(dialog->findChild<WTextField*>(QStringLiteral("phone")), QStringLiteral("+49 151 000"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(simUsers().endsWith(QStringLiteral(R"({"ph":"49151000"}])")), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(page()->findChild<QWidget*>(QStringLiteral("simUsersPage.user.1")), kNet);
        // Removed one by one from the end: the last removal clears the module's list.
        for (;;) {
            QWidget* last = nullptr;
            for (int i = 0; auto* row = page()->findChild<QWidget*>(QStringLiteral("simUsersPage.user.%1").arg(i)); ++i)
                last = row;
            if (!last) break;
            QTest::mouseClick(last->findChild<QAbstractButton*>(QStringLiteral("delete")), Qt::LeftButton);
            QWidget* confirm = nullptr;
            QTRY_VERIFY((confirm = overlay("dConfirmation")));
            QTest::mouseClick(confirm->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
            // The list is drawn anew once the module took the change.
            const QPointer<QWidget> shown(last);
            QTRY_VERIFY_WITH_TIMEOUT(!shown, kNet);
        }
        QTRY_COMPARE_WITH_TIMEOUT(simUsers(), QStringLiteral("[]"), kNet);
        QVERIFY(page()->findChild<QWidget*>(QStringLiteral("simUsersPage.empty")));
        Navigator::of(page())->back();

        QTRY_COMPARE(pageName(), QStringLiteral("moduleSettingsHub"));
        tapRow("modbus");
        QTRY_COMPARE(pageName(), QStringLiteral("modbusSettingsPage"));
        auto* slave = page()->findChild<WTextField*>(QStringLiteral("modbusSettingsPage.msi"));
        auto* baud = page()->findChild<WTextField*>(QStringLiteral("modbusSettingsPage.msb"));
        QVERIFY(slave && baud);
        QTRY_COMPARE_WITH_TIMEOUT(baud->value(), QStringLiteral("9600"), kNet);
        QCOMPARE(slave->value(), QStringLiteral("1"));
        retype(slave, QStringLiteral("7"));
        retype(baud, QStringLiteral("19200"));
        auto* save = page()->findChild<QPushButton*>(QStringLiteral("modbusSettingsPage.save"));
        QVERIFY(save && save->isEnabled());
        save->click();
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleSettingsHub"), kNet);
        const std::optional<Json> local = m_sim.show(mid, QStringLiteral("lconfig"));
        QVERIFY(local);
        QCOMPARE(local->value("msi", 0), 7);
        QCOMPARE(local->value("msb", 0), 19200);

        Navigator::of(page())->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
        QTRY_COMPARE_WITH_TIMEOUT(home()->findChild<QLabel*>(QStringLiteral("moduleName-") + mid)->text(),
                                  QStringLiteral("Pump house"), kNet);
    }

    // The module's security list gets a wireless sensor caught from the code the module
    // reports, and its IR codes a learned one, which is then sent.
    void securitySensorAndLearnedIrCode() {
        const QString mid = simModule(1).mid;
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        const auto tapRow = [this](const char* key) {
            auto* row =
                page()->findChild<QAbstractButton*>(QStringLiteral("moduleSettingsHub.row.") + QLatin1String(key));
            QVERIFY2(row, key);
            QTest::mouseClick(row, Qt::LeftButton);
        };
        const auto overlay = [this](const char* name) -> QWidget* {
            for (QWidget* w : m_shell->findChildren<QWidget*>(QLatin1String(name)))
                if (w->isVisible()) return w;
            return nullptr;
        };
        const auto simSss = [this, &mid] {
            const std::optional<Json> config = m_sim.show(mid, QStringLiteral("config"));
            return config && config->contains("sss") ? dumpJsonQ(config->at("sss")) : QStringLiteral("none");
        };
        QVERIFY(home());
        QTest::mouseClick(home()->findChild<QWidget*>(QStringLiteral("moduleHeader-") + mid), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV2"), kNet);
        page()->findChild<QAbstractButton*>(QStringLiteral("action.settings"))->click();
        QTRY_COMPARE(pageName(), QStringLiteral("moduleSettingsHub"));

        tapRow("zonesKeyfobs");
        QTRY_COMPARE(pageName(), QStringLiteral("rfSensorsPage"));
        QTRY_VERIFY_WITH_TIMEOUT(page()->findChild<QWidget*>(QStringLiteral("rfSensorsPage.card.0")), kNet);
        const int before = int(listed(mid)->securitySensors().size());
        auto* add = page()->findChild<QPushButton*>(QStringLiteral("rfSensorsPage.add"));
        QVERIFY(add && add->isVisible());
        add->click();
        QWidget* kinds = nullptr;
        QTRY_VERIFY((kinds = overlay("sensorTypeDialog")));
        QTest::mouseClick(kinds->findChild<QWidget*>(QStringLiteral("sensorType.1")), Qt::LeftButton);
        QTRY_VERIFY(page()->findChild<QWidget*>(QStringLiteral("rfCodeWaiting")));
        QVERIFY(m_sim.command(QStringLiteral("rf %1 4321 local").arg(mid)).startsWith(QLatin1String("ok")));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("rfSensorEditPage"), kNet);
        auto* name = page()->findChild<QLineEdit*>(QStringLiteral("rfSensorEditPage.nameInput"));
        QVERIFY(name);
        QTest::keyClicks(name, QStringLiteral("Garage"));
        QTest::mouseClick(page()->findChild<QWidget*>(QStringLiteral("rfSensorEditPage.zone.2")), Qt::LeftButton);
        page()->findChild<QPushButton*>(QStringLiteral("rfSensorEditPage.save"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("rfSensorsPage"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(simSss().contains(QLatin1String(R"({"c":4321,"n":"Garage","z":2,"t":1})")), kNet);
        // The list shows the module's answer, with the new card after the others.
        QTRY_COMPARE_WITH_TIMEOUT(int(listed(mid)->securitySensors().size()), before + 1, kNet);
        QCOMPARE(listed(mid)->securitySensors().last().name, std::optional<QString>(QStringLiteral("Garage")));
        QTRY_VERIFY_WITH_TIMEOUT(page()->findChild<QWidget*>(QStringLiteral("rfSensorsPage.card.%1").arg(before)),
                                 kNet);
        Navigator::of(page())->back();

        QTRY_COMPARE(pageName(), QStringLiteral("moduleSettingsHub"));
        tapRow("irRemotes");
        QTRY_COMPARE(pageName(), QStringLiteral("irRemotesPage"));
        auto* learn = page()->findChild<QPushButton*>(QStringLiteral("irRemotesPage.learn"));
        QTRY_VERIFY_WITH_TIMEOUT(learn && learn->isEnabled(), kNet);
        auto* remotes = qobject_cast<IRRemotesV*>(page());
        QVERIFY(remotes);
        learn->click();
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = overlay("irNameDialog")));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("nameInput")), QStringLiteral("Volume up"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        // The module took the learn request once the page is no longer busy with it.
        QTRY_VERIFY_WITH_TIMEOUT(remotes->isLearning() && !remotes->isBusy(), kNet);
        QVERIFY(page()->findChild<QWidget*>(QStringLiteral("irRemotesPage.learning")));
        QVERIFY(m_sim.command(QStringLiteral("ir %1 20DF40BF local").arg(mid)).contains(QLatin1String("learned")));
        // The module stored the code itself; the list is read again and holds it after the
        // module's own.
        QTRY_VERIFY_WITH_TIMEOUT(!remotes->isLearning() && !remotes->isBusy() && remotes->codes().size() == 2, kNet);
        QWidget* card = page()->findChild<QWidget*>(QStringLiteral("irRemotesPage.code.1"));
        QVERIFY(card);
        QCOMPARE(card->findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Volume up"));
        QVERIFY(!page()->findChild<QWidget*>(QStringLiteral("irRemotesPage.learning")));
        auto* send = card->findChild<QAbstractButton*>(QStringLiteral("send"));
        QVERIFY(send);
        send->click();
        QVERIFY(remotes->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!remotes->isBusy(), kNet);
        QVERIFY(!remotes->errorText());
        QCOMPARE(remotes->codes().size(), 2);
        Navigator::of(page())->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // An older module reached on its own address: its screen opens from its block, and the
    // clock request its "Set time" row sends (through the same local calls the app builds)
    // sets the module's clock to this computer's.
    void olderModuleScreenAndItsClock() {
        WsHub* hub = WsHub::I();
        QVERIFY(hub);
        const SimProcess::Module target = simModule(0);
        QCOMPARE(m_sim.command(QStringLiteral("clock %1 -86400").arg(target.mid)).left(2), QStringLiteral("ok"));
        QCoro::connect(hub->devices().addManualByIp(target.address), this, [] {});
        QTRY_VERIFY_WITH_TIMEOUT(localStatusOf(target.mid) == WSReconnectStatus::connected ||
                                     (m_shell->findChild<LocalPasswordDialog*>() &&
                                      m_shell->findChild<LocalPasswordDialog*>()->isVisible()),
                                 kNet);
        if (auto* dialog = m_shell->findChild<LocalPasswordDialog*>(); dialog && dialog->isVisible()) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("passwordField"));
            QVERIFY(field);
            QTest::keyClicks(field, target.password);
            QTest::keyClick(field, Qt::Key_Return);
        }
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(target.mid), WSReconnectStatus::connected, kNet);

        QVERIFY(home());
        auto* header = home()->findChild<QWidget*>(QStringLiteral("moduleHeader-") + target.mid);
        QVERIFY(header);
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(
            page()->findChild<QAbstractButton*>(QStringLiteral("row.generalSettings")) &&
                page()->findChild<QAbstractButton*>(QStringLiteral("row.generalSettings"))->isEnabled(),
            kNet);

        Handlers* handlers = ServiceRegistry::find<Handlers>();
        QVERIFY(handlers);
        const int64_t before = QDateTime::currentSecsSinceEpoch();
        const Outcome set = runSync(handlers->commands().moduleSettings().setTime(*listed(target.mid), nullptr));
        QVERIFY2(set.ok, qPrintable(set.error));
        // The next state the module sends carries its clock.
        QCOMPARE(m_sim.command(QStringLiteral("switch %1 0 on").arg(target.mid)).left(2), QStringLiteral("ok"));
        auto clockNearNow = [&] {
            const auto vm = listed(target.mid);
            return vm && vm->time && *vm->time >= before - 1 && *vm->time <= QDateTime::currentSecsSinceEpoch() + 5;
        };
        QTRY_VERIFY_WITH_TIMEOUT(clockNearNow(), kNet);
        Navigator::of(page())->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // A module's scenes, groups and virtual sensor from their screens, over the local link:
    // a scene made in the editor reaches the module, runs there and is deleted; a new group
    // appears in the module screen's group filter; a value applied to the virtual sensor
    // comes back in the module's state.
    void scenesGroupsAndVirtualSensor() {
        const QString mid = simModule(1).mid;
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        Navigator* nav = app()->navigator();
        auto click = [this](const QString& objectName) {
            auto* b = m_shell->findChild<QAbstractButton*>(objectName);
            QVERIFY2(b && b->isVisible() && b->isEnabled(), qPrintable(objectName));
            b->click();
        };
        auto overlay = [this](const QString& objectName) -> QWidget* {
            for (QWidget* w : m_shell->findChildren<QWidget*>(objectName))
                if (w->isVisible()) return w;
            return nullptr;
        };
        auto pick = [&](int row) {
            QTRY_VERIFY(overlay(QStringLiteral("dPicker")));
            QTest::mouseClick(
                overlay(QStringLiteral("dPicker"))->findChild<QWidget*>(QStringLiteral("pickerRow_%1").arg(row)),
                Qt::LeftButton);
            QTRY_VERIFY(!overlay(QStringLiteral("dPicker")));
        };
        auto rename = [&](const QString& card, const QString& text) {
            QTest::keyClick(m_shell->findChild<QWidget*>(card), Qt::Key_Return);
            QTRY_VERIFY(overlay(QStringLiteral("dEditName2")));
            auto* field = overlay(QStringLiteral("dEditName2"))->findChild<QLineEdit*>(QStringLiteral("nameField"));
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY(!overlay(QStringLiteral("dEditName2")));
        };
        auto confirm = [&] {
            QTRY_VERIFY(overlay(QStringLiteral("dConfirmation")));
            overlay(QStringLiteral("dConfirmation"))->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        };

        // A record made through its list page and editor: "add", a name, the first row of the
        // first picker and row `second` of the next, Save, back on the list.
        auto createInEditor = [&](Screen list, const QString& listPage, const QString& editorPage, const QString& name,
                                  const QString& addButton, int second, const QString& addedRow) {
            nav->open(list, ScreenArgs::module(mid));
            QTRY_COMPARE(pageName(), listPage);
            click(listPage + QStringLiteral(".add"));
            QTRY_COMPARE(pageName(), editorPage);
            rename(editorPage + QStringLiteral(".name"), name);
            click(editorPage + addButton);
            pick(0);
            pick(second);
            QTRY_VERIFY(m_shell->findChild<QWidget*>(editorPage + addedRow));
            click(editorPage + QStringLiteral(".save"));
            QTRY_COMPARE_WITH_TIMEOUT(pageName(), listPage, kNet);
        };

        // A scene: output 0 on.
        QCOMPARE(m_sim.command(QStringLiteral("switch %1 0 off").arg(mid)).left(2), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(simOutputs(mid).startsWith(u'0'), kNet);
        createInEditor(Screen::scenes, QStringLiteral("scenesPage"), QStringLiteral("sceneEditorPage"),
                       QStringLiteral("Evening lights"), QStringLiteral(".addOutput"), 0, QStringLiteral(".output.0"));
        if (QTest::currentTestFailed()) return;
        int64_t sceneId = -1;
        auto sceneIdNamed = [&] {
            sceneId = -1;
            if (const auto vm = listed(mid))
                for (const SceneM& s : vm->sceneList())
                    if (s.name == QStringLiteral("Evening lights")) sceneId = s.id.value_or(-1);
            return sceneId;
        };
        QTRY_VERIFY_WITH_TIMEOUT(sceneIdNamed() >= 0, kNet);
        const QString tile = QStringLiteral("scenesPage.scene.%1").arg(sceneId);
        QTRY_VERIFY_WITH_TIMEOUT(m_shell->findChild<QWidget*>(tile), kNet);
        m_shell->findChild<QWidget*>(tile)->setFocus();
        QTest::keyClick(m_shell->findChild<QWidget*>(tile), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(simOutputs(mid).startsWith(u'1'), kNet);
        QTest::keyClick(m_shell->findChild<QWidget*>(tile), Qt::Key_Delete);
        confirm();
        QTRY_VERIFY_WITH_TIMEOUT(sceneIdNamed() < 0, kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!m_shell->findChild<QWidget*>(tile), kNet);

        // A group holding output 1, shown on the module screen and in its filter.
        createInEditor(Screen::groups, QStringLiteral("groupsPage"), QStringLiteral("groupEditorPage"),
                       QStringLiteral("Garden"), QStringLiteral(".add"), 1, QStringLiteral(".item.0"));
        if (QTest::currentTestFailed()) return;
        int64_t groupId = -1;
        auto groupIdNamed = [&] {
            groupId = -1;
            if (const auto vm = listed(mid))
                for (const GroupM& g : vm->groupList())
                    if (g.name == QStringLiteral("Garden")) groupId = g.id.value_or(-1);
            return groupId;
        };
        QTRY_VERIFY_WITH_TIMEOUT(groupIdNamed() >= 0, kNet);
        nav->backToFirst();
        nav->open(Screen::moduleDetails, ScreenArgs::module(mid));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV2"), kNet);
        const QString title = QStringLiteral("groupTitle-%1").arg(groupId);
        QTRY_VERIFY_WITH_TIMEOUT(page()->findChild<QAbstractButton*>(title), kNet);
        page()->findChild<QAbstractButton*>(title)->click();
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = m_shell->findChild<QMenu*>(QStringLiteral("popupMenu"))) && menu->isVisible());
        QStringList entries;
        for (QAction* a : menu->actions()) entries << a->text();
        QVERIFY2(entries.contains(QStringLiteral("Garden")), qPrintable(entries.join(u',')));
        menu->close();
        nav->backToFirst();

        // The virtual sensor: value 0 set to 42 at run time.
        nav->open(Screen::virtualSensorSettings, ScreenArgs::item(mid, 1));
        QTRY_COMPARE(pageName(), QStringLiteral("virtualSensorPage"));
        QLineEdit* v = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (v = m_shell->findChild<QLineEdit*>(QStringLiteral("virtualSensorPage.value.0.vInput"))), kNet);
        v->selectAll();
        QTest::keyClicks(v, QStringLiteral("42"));
        click(QStringLiteral("virtualSensorPage.value.0.apply"));
        auto reported = [&] {
            if (const auto vm = listed(mid))
                for (const SensorVM1& s : vm->sensors())
                    if (s.id == 1 && !s.values.isEmpty()) return s.values.front().v.value_or(-1);
            return -1.0;
        };
        QTRY_COMPARE_WITH_TIMEOUT(reported(), 42.0, kNet);
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // The module moves to its own hotspot and back onto the home network through its network
    // page (its cloud switch stays as it was read), then its internet access goes off and on
    // again, and the module nobody owned is added to the account with its claim code.
    void networkSetupAndInternetAccess() {
        const QString mid = simModule(1).mid;
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        const auto overlay = [this](const char* name) -> QWidget* {
            auto* w = m_shell->findChild<QWidget*>(QLatin1String(name));
            return w && w->isVisible() ? w : nullptr;
        };
        const auto noticeShown = [this](const QString& text) {
            for (const QLabel* l : m_shell->findChildren<QLabel*>(QStringLiteral("noticeText")))
                if (l->text() == text) return true;
            return false;
        };
        const auto lconfig = [this, &mid] {
            return m_sim.show(mid, QStringLiteral("lconfig")).value_or(Json::object());
        };
        const auto button = [this](const char* name) {
            return page() ? page()->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        };
        const auto press = [&button](const char* name) {
            QAbstractButton* b = button(name);
            QVERIFY2(b && b->isEnabled(), name);
            b->click();
        };
        const auto field = [this](const char* name) {
            return page() ? page()->findChild<WTextField*>(QLatin1String(name)) : nullptr;
        };
        const auto retype = [](WTextField* f, const QString& text) {
            QVERIFY(f);
            f->lineEdit()->selectAll();
            QTest::keyClick(f->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(f->lineEdit(), text);
        };
        const auto tapRow = [this](const char* key) {
            auto* row =
                page()->findChild<QAbstractButton*>(QStringLiteral("moduleSettingsHub.row.") + QLatin1String(key));
            QVERIFY2(row, key);
            QTest::mouseClick(row, Qt::LeftButton);
        };
        const Json rcBefore = lconfig().value("rc", Json());
        QVERIFY(
            m_sim.command(QStringLiteral("wifi %1 HomeNet:-50:3 Cafe:-70:0").arg(mid)).startsWith(QLatin1String("ok")));
        QVERIFY(home());
        Navigator* nav = Navigator::of(page());
        nav->open(Screen::moduleSettings, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("moduleSettingsHub"));

        // To its own hotspot.
        tapRow("networkSettings");
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleNetworkSettingsPage"), kNet);
        press("network-mode-hotspot");
        retype(field("network-ssid-field"), QStringLiteral("Pump AP"));
        retype(field("network-password-field"), QStringLiteral("pump-pass-1"));
        press("network-save-button");
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleSettingsHub"), kNet);
        Json local = lconfig();
        QCOMPARE(local.value("isAp", -1), 1);
        QCOMPARE(local.value("ssid", std::string()), "Pump AP");
        QCOMPARE(local.value("rc", Json()), rcBefore);

        // Back to the home network, picked from the module's own scan.
        tapRow("networkSettings");
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleNetworkSettingsPage"), kNet);
        QVERIFY(qobject_cast<ModuleNetworkSettingsV*>(page())->isAp());
        press("network-mode-station");
        press("wifi-scan-button");
        QTRY_VERIFY_WITH_TIMEOUT(button("wifi-network-HomeNet"), kNet);
        QVERIFY(button("wifi-network-Cafe"));
        press("wifi-network-HomeNet");
        QCOMPARE(field("network-ssid-field")->value(), QStringLiteral("HomeNet"));
        QTest::keyClicks(field("network-password-field")->lineEdit(), QStringLiteral("home-secret"));
        QTest::keyClick(field("network-password-field")->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleSettingsHub"), kNet);
        local = lconfig();
        QCOMPARE(local.value("isAp", -1), 0);
        QCOMPARE(local.value("ssid", std::string()), "HomeNet");
        QCOMPARE(local.value("password", std::string()), "home-secret");
        QCOMPARE(local.value("rc", Json()), rcBefore);

        // Internet access off, then on: the unclaimed module is offered and added.
        QVERIFY(m_sim.command(QStringLiteral("enroll %1 unclaimed").arg(mid)).startsWith(QLatin1String("ok")));
        tapRow("internetConnection");
        QTRY_COMPARE(pageName(), QStringLiteral("cloudSettingsPage"));
        auto* cloud = qobject_cast<CloudSettingsV*>(page());
        QVERIFY(cloud);
        QTRY_VERIFY_WITH_TIMEOUT(cloud->isRemote(), kNet);
        press("cloudSettingsPage.internet");
        QTRY_VERIFY(overlay("dConfirmation"));
        overlay("dConfirmation")->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!cloud->isBusy() && !cloud->isRemote(), kNet);
        QCOMPARE(lconfig().value("rc", 0), 1);
        QTRY_VERIFY(!overlay("dConfirmation"));
        press("cloudSettingsPage.internet");
        QTRY_VERIFY_WITH_TIMEOUT(overlay("dConfirmation"), kNet);
        overlay("dConfirmation")->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(noticeShown(QStringLiteral("Device added to your account")), kNet);
        QCOMPARE(lconfig().value("rc", 0), 2);
        QTRY_VERIFY_WITH_TIMEOUT(cloud->isRemote(), kNet);
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // Sharing through the backend: the module is shared with a further account by its
    // phone number, listed after the reload, then that account's access is taken away.
    void moduleSharedAndUnshared() {
        const QString mid = simModule(1).mid;
        const auto overlay = [this](const char* name) -> QWidget* {
            auto* w = m_shell->findChild<QWidget*>(QLatin1String(name));
            return w && w->isVisible() ? w : nullptr;
        };
        QVERIFY(home());
        Navigator* nav = Navigator::of(page());
        nav->open(Screen::shareWith, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("shareWithPage"));
        auto* share = qobject_cast<ShareWithV*>(page());
        QTRY_VERIFY_WITH_TIMEOUT(!share->isBusy(), kNet);
        QVERIFY(share->sectionsShown());
        const qsizetype before = share->users().size();

        page()->findChild<QAbstractButton*>(QStringLiteral("shareWithPage.share"))->click();
        QTRY_VERIFY(overlay("dEditName2"));
        auto* field = overlay("dEditName2")->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QCOMPARE(field->text(), QStringLiteral("09"));
        QTest::keyClicks(field, QStringLiteral("121110000"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!share->isBusy() && share->users().size() == before + 1, kNet);
        QCOMPARE(share->users().last().phone, QStringLiteral("09121110000"));
        QTRY_VERIFY(overlay("dInfo"));
        overlay("dInfo")->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY(!overlay("dInfo"));

        auto* remove = page()->findChild<QAbstractButton*>(
            QStringLiteral("shareWithPage.user.%1.delete").arg(share->users().size() - 1));
        QVERIFY(remove);
        remove->click();
        QTRY_VERIFY(overlay("dConfirmation"));
        overlay("dConfirmation")->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!share->isBusy() && share->users().size() == before, kNet);
        for (const ShareUser& u : share->users()) QVERIFY(u.phone != QLatin1String("09121110000"));
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // The firmware page asks the backend's endpoint for the latest version, downloads it and
    // uploads it to the module, which then runs the new version.
    void firmwareUpdateReachesTheModule() {
        const QString mid = simModule(1).mid;
        UploadService::setFirmwareEndpoint(QUrl(m_sim.serverUrl() + QStringLiteral("/firmware/update")));
        QTRY_COMPARE_WITH_TIMEOUT(localStatusOf(mid), WSReconnectStatus::connected, kNet);
        const QString before = listed(mid)->v.value_or(QString());
        const auto overlay = [this](const char* name) -> QWidget* {
            auto* w = m_shell->findChild<QWidget*>(QLatin1String(name));
            return w && w->isVisible() ? w : nullptr;
        };
        QVERIFY(home());
        Navigator* nav = Navigator::of(page());
        nav->open(Screen::moduleUpdate, ScreenArgs::module(mid));
        QTRY_COMPARE(pageName(), QStringLiteral("moduleUpdatePage"));
        auto* update = qobject_cast<ModuleUpdateV*>(page());
        QTRY_COMPARE_WITH_TIMEOUT(update->latestVersion(), std::optional<QString>(QStringLiteral("4.80+170")), kNet);
        QVERIFY2(ModuleUpdateV::canUpdate(before, QStringLiteral("4.80+170")), qPrintable(before));
        auto* button = page()->findChild<QAbstractButton*>(QStringLiteral("moduleUpdatePage.update"));
        QVERIFY(button->isEnabled());
        button->click();
        QTRY_VERIFY(overlay("dConfirmation"));
        overlay("dConfirmation")->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(update->isFinished() && !update->isBusy(), kNet);
        const std::optional<Json> config = m_sim.show(mid, QStringLiteral("config"));
        QVERIFY(config);
        QCOMPARE(config->value("v", ""), "4.80+170");
        QTRY_COMPARE_WITH_TIMEOUT(listed(mid)->v, std::optional<QString>(QStringLiteral("4.80+170")), kNet);
        QTRY_VERIFY(!button->isEnabled());
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
        UploadService::setFirmwareEndpoint(std::nullopt);
    }

    // A support request from the drawer: the form's report opens a ticket, the form gives
    // way to its conversation, and a reply, "Mark solved" and "Reopen request" reach it.
    void supportRequestConversation() {
        QVERIFY(home());
        auto* row = m_shell->findChild<QWidget*>(QStringLiteral("drawerSupport"));
        QVERIFY2(row, "the drawer offers support");
        Navigator* nav = Navigator::of(page());
        nav->open(Screen::supportHub);
        QTRY_COMPARE(pageName(), QStringLiteral("supportHubPage"));
        auto* hub = qobject_cast<SupportHubV*>(page());
        QTRY_VERIFY_WITH_TIMEOUT(!hub->isLoading(), kNet);
        QVERIFY(hub->configuration());
        const qsizetype before = hub->tickets().tickets.size();
        QTest::mouseClick(hub->findChild<QWidget*>(QStringLiteral("askForHelp")), Qt::LeftButton);
        QTRY_COMPARE(pageName(), QStringLiteral("newSupportTicketPage"));
        auto* form = qobject_cast<NewSupportTicketV*>(page());
        form->findChild<WTextField*>(QStringLiteral("newSupportTicketPage.subjectField"))
            ->lineEdit()
            ->setText(QStringLiteral("Porch light late"));
        form->findChild<QPlainTextEdit*>(QStringLiteral("descriptionFieldInput"))
            ->setPlainText(QStringLiteral("The porch light switches a minute late every evening."));
        form->findChild<QAbstractButton*>(QStringLiteral("support-diagnostics-consent"))->click();
        form->findChild<QAbstractButton*>(QStringLiteral("newSupportTicketPage.submitButton"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("supportTicketPage"), kNet);
        auto* ticket = qobject_cast<SupportTicketV*>(page());
        QTRY_VERIFY_WITH_TIMEOUT(ticket->detail() && !ticket->isLoading(), kNet);
        QVERIFY(ticket->findChild<QWidget*>(QStringLiteral("createdCard")));
        QCOMPARE(ticket->detail()->ticket.subject, QStringLiteral("Porch light late"));
        const QString ticketId = ticket->ticketId();

        const qsizetype messages = ticket->detail()->messages.size();
        ticket->replyEdit()->setPlainText(QStringLiteral("It happened again tonight."));
        ticket->findChild<QAbstractButton*>(QStringLiteral("supportTicketPage.sendButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ticket->isBusy() && ticket->detail()->messages.size() == messages + 1, kNet);
        QCOMPARE(ticket->detail()->messages.last().body, QStringLiteral("It happened again tonight."));
        QVERIFY(ticket->replyEdit()->toPlainText().isEmpty());

        ticket->findChild<QAbstractButton*>(QStringLiteral("supportTicketPage.markSolvedButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ticket->isBusy() && ticket->detail()->ticket.status == QLatin1String("resolved"),
                                 kNet);
        ticket->findChild<QAbstractButton*>(QStringLiteral("supportTicketPage.reopenButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ticket->isBusy() && ticket->detail()->ticket.status == QLatin1String("open"), kNet);
        // Support answers meanwhile: Refresh shows it.
        const qsizetype mine = ticket->detail()->messages.size();
        QVERIFY(m_sim.command(QStringLiteral("agent %1 We are looking into it").arg(ticket->detail()->ticket.ticketNumber))
                    .startsWith(QLatin1String("ok")));
        ticket->findChild<QAbstractButton*>(QStringLiteral("supportTicketPage.refreshButton"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ticket->isLoading() && ticket->detail()->messages.size() == mine + 1, kNet);

        // Back on the hub: the new request is listed, waiting for the user.
        nav->back();
        QTRY_COMPARE(pageName(), QStringLiteral("supportHubPage"));
        QTRY_VERIFY_WITH_TIMEOUT(!hub->isLoading() && hub->tickets().tickets.size() == before + 1, kNet);
        const auto listedTicket = std::find_if(hub->tickets().tickets.begin(), hub->tickets().tickets.end(),
                                               [&](const SupportTicket& t) { return t.id == ticketId; });
        QVERIFY(listedTicket != hub->tickets().tickets.end());
        QVERIFY(listedTicket->needsCustomerReply());
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));
    }

    // A module taken off the account elsewhere (the simulator's console) leaves this
    // computer: its open screen goes back to the home screen, as its leave policy says.
    void moduleLeavingTheAccountLeavesItsOpenScreen() {
        const QString added = m_sim.command(QStringLiteral("add gen1"));
        QVERIFY2(added.startsWith(QLatin1String("ok add ")), qPrintable(added));
        const QString mid = added.section(u' ', 2, 2);
        QVERIFY(home());
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid) && home()->block(mid), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(listed(mid)->getSwichById(0), kNet);
        auto* header = home()->findChild<QWidget*>(QStringLiteral("moduleHeader-") + mid);
        QVERIFY(header);
        QTest::mouseClick(header, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("moduleDetailsV2"), kNet);

        QVERIFY(m_sim.command(QStringLiteral("remove ") + mid).startsWith(QLatin1String("ok")));
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("homePage"), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!listed(mid), kNet);
        QTRY_VERIFY_WITH_TIMEOUT(!home()->block(mid), kNet);
    }

    // Sign-out leaves no module data and no credentials of the account; the modules' own
    // passwords stay.
    void signOutLeavesNothingOfTheAccount() {
        auto* secrets = ServiceRegistry::find<ISecretStore>();
        QVERIFY(secrets);
        QVERIFY(secrets->read(Auth::kUserKey));
        const bool wentLocal = !secrets->readAll().keys().filter(QStringLiteral("localAuthPassword.")).isEmpty();

        if (auto* logOut = m_shell->findChild<QAbstractButton*>(QStringLiteral("drawerLogOut"))) {
            // The drawer's row, then the question it asks.
            logOut->click();
            QWidget* confirm = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((confirm = m_shell->findChild<QWidget*>(QStringLiteral("dConfirmation"))) &&
                                         confirm->isVisible(),
                                     kNet);
            auto* yes = confirm->findChild<QPushButton*>(QStringLiteral("confirmButton"));
            QVERIFY(yes);
            yes->click();
        } else {
            // No screen offers sign-out yet (the drawer comes later): the account's own call.
            runSync(Auth::I()->signOut());
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginGetPhoneV*>(page()), kNet);

        QVERIFY(!Auth::I()->currentUserId());
        QVERIFY(!secrets->read(Auth::kUserKey));
        const QStringList keys = secrets->readAll().keys();
        QCOMPARE(keys.filter(QStringLiteral("local_actor:")), QStringList());
        QCOMPARE(keys.filter(QStringLiteral("localAuthPassword.")).isEmpty(), !wentLocal);
        QTRY_COMPARE(ServiceRegistry::find<StateDao>()->query().size(), 0);
        QCOMPARE(ServiceRegistry::find<ConfigDao>()->query().size(), 0);
        QCOMPARE(ServiceRegistry::find<DataDao>()->queryConfigs().size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(listedMids(), QStringList(), kNet);
    }

    // Locations follow the account to another computer: a profile that has never run signs
    // in and finds the location made at the start of the story, with its module, pulled
    // from the backend (the app starts again, on a second profile, after the sign-out).
    void locationsReachAFreshProfile() {
        QVERIFY(qobject_cast<LoginGetPhoneV*>(page()));
        stopApp();
        KeyValueBoxes::closeAll();
        startApp(m_freshHome.path());
        if (QTest::currentTestFailed()) return;
        signInOnFirstRun();
        if (QTest::currentTestFailed()) return;
        auto dao = ServiceRegistry::findShared<HomeLocationsPrefsDao>();
        QVERIFY(dao);
        const QString mid = simModule(1).mid;
        QTRY_COMPARE_WITH_TIMEOUT(dao->get().locations.size(), 1, kNet);
        QCOMPARE(dao->get().locations.front().name, QStringLiteral("Office"));
        QCOMPARE(dao->get().locationIdsForModule(mid), QStringList{QStringLiteral("loc-e2e")});

        // The locations page lists it with its module once the module is listed.
        QTRY_VERIFY_WITH_TIMEOUT(listedMids().contains(mid), kNet);
        Navigator* nav = app()->navigator();
        nav->open(Screen::homeLocations);
        QTRY_COMPARE(pageName(), QStringLiteral("homeLocationsPage"));
        // The page builds its list anew on each change: found again on every look.
        const auto onlyRow = [this](int role) {
            auto* list = page() ? page()->findChild<QAbstractItemView*>(QStringLiteral("locationsList")) : nullptr;
            if (!list || !list->isVisible() || list->model()->rowCount() != 1) return QString();
            return list->model()->index(0, 0).data(role).toString();
        };
        QTRY_COMPARE(onlyRow(HomeLocationsV::kNameRole), QStringLiteral("Office"));
        QTRY_COMPARE_WITH_TIMEOUT(onlyRow(HomeLocationsV::kCountRole), QStringLiteral("1 module"), kNet);
        nav->backToFirst();
        QTRY_COMPARE(pageName(), QStringLiteral("homePage"));

        // Signed out again, as the story goes on from the sign-in page.
        runSync(Auth::I()->signOut());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginGetPhoneV*>(page()), kNet);
        QTRY_COMPARE_WITH_TIMEOUT(listedMids(), QStringList(), kNet);
    }

    // The demo number signs in with the backend gone: two demo modules on the home screen.
    void demoNumberWorksWithoutNetwork() {
        QCOMPARE(m_sim.command(QStringLiteral("backend down")), QStringLiteral("ok backend down"));
        LoginGetPhoneV* phone = nullptr;
        QTRY_VERIFY((phone = qobject_cast<LoginGetPhoneV*>(page())));
        QLineEdit* edit = phone->phoneField()->edit();
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("+1 704 440 9318"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(pageName(), QStringLiteral("homePage"), kNet);
        QCOMPARE(Auth::I()->currentUserId(), std::optional<QString>(Auth::kDemoUid));
        QTRY_COMPARE_WITH_TIMEOUT(listedMids(),
                                  QStringList({QStringLiteral("DEMO-PELI-001"), QStringLiteral("DEMO-PELI-002")}),
                                  kNet);
    }
};
HALVO_TEST(EndToEndStory)

#include "tst_e2e_story.moc"
