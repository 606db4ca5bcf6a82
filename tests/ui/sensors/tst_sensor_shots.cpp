// Pictures of module blocks with sensor cards and the arm control (the siren sounding), a
// legacy reservoir block, the security sensor list's parts and the drawer, in light and
// dark, English and Persian; each checked to have drawn every character of its texts.
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/drawer/DrawerV.h"
#include "ui/home/HomeView.h"
#include "ui/kit/PageStack.h"
#include "ui/security/RFSensorCards.h"
#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/ModuleSensorsArea.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

// The type goes in as a raw number through fromInt, as the state does in sensor(), so a picture
// can use kinds by number. No caller here passes a name, so each value keeps an empty optional.
SensorValue value(int type, double v, std::optional<QString> name = {}) {
    SensorValue s;
    s.t = SensorType_t::fromInt(type);
    s.v = v;
    s.name = std::move(name);
    return s;
}

// State 1 is the default. Only the boiler card below passes another one, 3, so that one picture
// shows two states side by side.
SensorVM1 sensor(int64_t id, const QString& name, QList<SensorValue> values, int64_t state = 1) {
    SensorVM1 s;
    s.id = id;
    s.name = name;
    s.values = std::move(values);
    s.state = SensorState2::fromInt(state);
    return s;
}

ModuleDOut out(int64_t id, int state, const QString& name) {
    ModuleDOut o;
    o.id = id;
    o.state = state;
    o.name = name;
    return o;
}

// The modules of the pictures, in order.
class ListSource final : public IModuleListSource {
public:
    std::vector<ModuleVM> modules;
    // Hands out a fresh copy of the list on each call, so a later change to modules cannot alter a
    // list the model already holds.
    QCoro::Task<ModuleVMList> calcModuleVms() override {
        co_return std::make_shared<const std::vector<ModuleVM>>(modules);
    }
    // The id is taken by value because a coroutine keeps its by-value parameters in its own frame,
    // while a reference could outlive the caller's string. An unknown id gives nullopt.
    QCoro::Task<std::optional<ModuleVM>> calcModuleVm(QString mid) override {
        for (const ModuleVM& m : modules)
            if (m.mid == mid) co_return m;
        co_return std::nullopt;
    }
};

}  // namespace

// Each picture slot runs once per row of addShotRows(). It applies the row's theme and language
// before it builds any widget, then saves under a fixed prefix plus the row's tag, so the rows do
// not overwrite each other's pictures.
class TestSensorShots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once after the last slot, so the last row's theme and language do not
    // stay on.
    void cleanupTestCase() { resetShotMode(); }

    void blocks_data() { addShotRows(); }
    void blocks() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        const bool fa = lang == u"fa";
        // Both texts are UTF-8 literals, hence fromUtf8 for either language. The flag is captured
        // by value.
        auto t = [fa](const char* en, const char* persian) { return QString::fromUtf8(fa ? persian : en); };
        const QString tag = QString::fromLatin1(QTest::currentDataTag());

        ModuleVM alarm;
        alarm.mid = QStringLiteral("KR-0001");
        alarm.name = t("Villa", "ویلا");
        alarm.type = ModuleType::KORA;
        alarm.protocolGeneration = 1;
        alarm.v = QStringLiteral("4.70+160");
        alarm.security_system_enabled = 1;
        alarm.securityState = SSState(SSState::away);
        SecuritySystemConfig ssc;
        // The same number as the id of the yard siren output below, which has state 1. Change the
        // two together, or the picture may lose its sounding siren.
        ssc.alarm_pin_ind = 2;
        alarm.ssc = ssc;
        alarm.douts = shareList<ModuleDOut>({out(0, 1, t("Lights", "چراغ‌ها")), out(1, 0, t("Gate", "درب")),
                                             out(2, 1, t("Yard siren", "آژیر حیاط"))});
        alarm.sensors_v1 = shareList<SensorVM1>(
            {sensor(1, t("Living room", "پذیرایی"), {value(2, 22.46), value(3, 41)}),
             sensor(2, t("Roof tank", "مخزن پشت بام"), {value(5, 64), value(4, 1.2), value(6, 820)}),
             sensor(3, t("Boiler", "موتورخانه"), {value(2, 61.5)}, 3)});

        // The legacy block: generation 0 with its reading in sensors_v0, where the first module
        // uses generation 1 and sensors_v1. Its output list is set but empty.
        ModuleVM nivo;
        nivo.mid = QStringLiteral("NV-0002");
        nivo.name = t("Old tank", "مخزن قدیمی");
        nivo.type = ModuleType::NIVO;
        nivo.protocolGeneration = 0;
        ModuleSensorV0 level;
        // 57.3 lies between the limits 20 and 120, so the block is drawn for a reading within its
        // range.
        level.value = 57.3;
        level.min = 20;
        level.max = 120;
        level.tankType = NivoType::CUBIC;
        nivo.sensors_v0 = shareList<ModuleSensorV0>({level});
        nivo.douts = shareList<ModuleDOut>({});

        auto source = std::make_shared<ListSource>();
        source->modules = {alarm, nivo};
        ModuleListModel model(source);
        StaticHomeLinks links;
        links.setDirect(alarm.mid, PhoneDirectConnectionState::connected);
        links.setDirect(nivo.mid, PhoneDirectConnectionState::connected);
        // Declared after the source, the model and the links, so it is destroyed before them. The
        // home view is its child and gets pointers to the model and the links, which must outlive
        // it.
        QWidget window;
        window.resize(1000, 1240);
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        auto* home = createHomeView(deps, &window);
        // No layout holds the view, so each resize of the window has to be passed on by hand.
        home->resize(window.size());
        window.show();
        // The list comes from a coroutine, so wait for it, then let pending events run before
        // looking for the control.
        QTRY_VERIFY(model.isLoaded());
        QApplication::processEvents();
        auto* control = window.findChild<WSS_ON_OFF*>();
        // Stops the row before a picture without the banner is saved. The pointer is tested first
        // because findChild gives null when nothing matches.
        QVERIFY(control && control->banner()->isVisible());
        saveShot(&window, QStringLiteral("sensors_blocks_") + tag);

        // Narrow: one card per row.
        window.resize(520, 1700);
        home->resize(window.size());
        saveShot(&window, QStringLiteral("sensors_blocks_narrow_") + tag);
    }

    void securityList_data() { addShotRows(); }
    void securityList() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QWidget window;
        window.resize(520, 760);
        auto* col = new QVBoxLayout(&window);
        col->setContentsMargins(16, 16, 16, 16);
        col->setSpacing(10);
        col->addWidget(new RFCodeWaitingBanner({}, &window));
        col->addWidget(new RFSensorCard(SSSensor::fromMap(Json{{"t", 1}, {"z", 2}, {"c", 123456}, {"n", "Front door"}}),
                                        {}, {}, true, &window));
        col->addWidget(new RFSensorCard(SSSensor::fromMap(Json{{"t", 0}, {"z", 4}, {"c", 0}, {"n", "Hall PIR"}}), {},
                                        {}, false, &window));
        // The empty name shows how a card without one is drawn. This entry also carries "a" where
        // the two above carry "z".
        col->addWidget(new RFSensorCard(SSSensor::fromMap(Json{{"t", 10}, {"a", 5}, {"c", 77}, {"n", ""}}), {}, {},
                                        false, &window));
        col->addWidget(new RFConnectionErrorBanner({}, &window));
        // Stretch 1 gives this widget the height left over, so the cards above are not spread
        // apart.
        col->addWidget(new RFSensorsEmptyState({}, &window), 1);
        window.show();
        saveShot(&window, QStringLiteral("security_list_") + tag);
    }

    void drawer_data() { addShotRows(); }
    void drawer() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QWidget window;
        window.resize(300, 640);
        auto* col = new QVBoxLayout(&window);
        // Without margins the drawer fills the whole 300 by 640 window.
        col->setContentsMargins(0, 0, 0, 0);
        DrawerDeps d;
        d.versionText = QStringLiteral("1.4.0+52");
        // The callbacks do nothing, as the picture is taken without a click.
        d.openDevices = [] {};
        d.openSupport = [] {};
        col->addWidget(new DrawerV(d, &window));
        window.show();
        saveShot(&window, QStringLiteral("drawer_") + tag);
    }
};

HALVO_TEST(TestSensorShots)
#include "tst_sensor_shots.moc"
