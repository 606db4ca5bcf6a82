// The arm control: which modes a module's firmware offers, which one is marked, arming
// through the real command layer (the request sent, the spinner on the pressed button, one
// command at a time, the stored state afterwards) and the siren banner with its pulse.
#include "core/json/Json.h"
#include "net/commands/Handlers.h"
#include "net/hub/IModuleRequests.h"
#include "store/DocumentDb.h"
#include "store/StateDao.h"
#include "support/RunSync.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/ModuleSensorsArea.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotimer.h>

using namespace halvo;
using namespace halvo::test;
using namespace std::chrono_literals;

namespace {

// Answers each request after a delay on the event loop, as a module would.
class SlowRequests final : public IModuleRequests {
public:
    QList<Json> sent;
    std::optional<Json> reply;
    std::chrono::milliseconds delay{60};
    QCoro::Task<std::optional<Json>> send_v2(Json request, SendOptions) override {
        sent << request;
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(delay);
        co_await timer;
        co_return reply;
    }
};

struct SilentUi final : ICommandUi {
    QStringList errors;
    void info(const QString&) override {}
    void errorNotice(const QString& t, std::chrono::milliseconds) override { errors << t; }
    void toast(const QString&, bool) override {}
    QCoro::Task<std::optional<std::chrono::microseconds>> pickDuration() override { co_return std::nullopt; }
    QString errorMessage(std::exception_ptr) override { return QStringLiteral("failed"); }
};

// The command layer over a real state store in a temporary folder.
struct CommandRig {
    TempDir dir;
    std::shared_ptr<DocumentDb> db = DocumentDb::open(dir.file(QStringLiteral("database.db")));
    std::shared_ptr<StateDao> states = std::make_shared<StateDao>(db);
    SlowRequests requests;
    SilentUi ui;
    std::unique_ptr<Handlers> handlers;

    CommandRig() {
        HandlersDeps d;
        d.requests = &requests;
        d.states = states.get();
        d.ui = &ui;
        d.isDemoMode = [] { return false; };
        handlers = std::make_unique<Handlers>(std::move(d));
        states->set(StateM::fromMap(Json{{"mid", "M1"}, {"sss", 1}}));
    }
    SecurityTap tap() {
        return
            [h = handlers.get()](ModuleVM vm, SSState s) { return h->on_security_system_state_tap(std::move(vm), s); };
    }
};

ModuleVM module(std::optional<int> state, const char* firmware = "4.70+160") {
    ModuleVM vm;
    vm.mid = QStringLiteral("M1");
    vm.protocolGeneration = 1;
    vm.v = QString::fromLatin1(firmware);
    vm.security_system_enabled = 1;
    vm.securityState = state ? SSState::fromValue(*state) : std::nullopt;
    vm.douts = shareList<ModuleDOut>({});
    return vm;
}

ModuleVM withSiren(ModuleVM vm, int64_t index, int state, std::optional<QString> name) {
    ModuleDOut out;
    out.id = 3;
    out.state = state;
    out.name = std::move(name);
    vm.douts = shareList<ModuleDOut>({out});
    SecuritySystemConfig ssc;
    ssc.alarm_pin_ind = index;
    vm.ssc = ssc;
    return vm;
}

QList<int> codes(const QList<SSState>& modes) {
    QList<int> out;
    for (const SSState& m : modes) out << m.value();
    return out;
}

// The regions some widgets were painted in, in their own coordinates.
class PaintLog final : public QObject {
public:
    explicit PaintLog(const QList<QWidget*>& widgets) {
        for (QWidget* w : widgets) {
            m_regions.insert(w, {});
            w->installEventFilter(this);
        }
    }
    QList<QRegion> of(QWidget* w) const { return m_regions.value(w); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) m_regions[static_cast<QWidget*>(o)] << static_cast<QPaintEvent*>(e)->region();
        return false;
    }

private:
    QHash<QWidget*, QList<QRegion>> m_regions;
};

QCoro::Task<> throwing(ModuleVM, SSState) {
    throw AppError(QStringLiteral("boom"));
    co_return;
}

}  // namespace

class TestArmControl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownMode_data() {
        QTest::addColumn<int>("state");  // -1: none reported
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << -1 << 1;
        QTest::newRow("undefined") << 0 << 1;
        QTest::newRow("off") << 1 << 1;
        QTest::newRow("away") << 2 << 2;
        QTest::newRow("stay") << 3 << 3;
        QTest::newRow("night shows as stay") << 4 << 3;
    }
    void shownMode() {
        QFETCH(int, state);
        QFETCH(int, shown);
        QCOMPARE(WSS_ON_OFF::shownMode(state < 0 ? std::nullopt : SSState::fromValue(state)).value(), shown);
    }

    // Stay needs firmware 4.32; older modules offer Off and Away, and one in stay then shows
    // no button as marked.
    void modesByFirmware_data() {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<QList<int>>("selectedWhenStay");
        QTest::newRow("4.31+120") << "4.31+120" << QList<int>{1, 2} << QList<int>{};
        QTest::newRow("4.32") << "4.32" << QList<int>{1, 3, 2} << QList<int>{3};
        QTest::newRow("4.32+5") << "4.32+5" << QList<int>{1, 3, 2} << QList<int>{3};
        QTest::newRow("5.0") << "5.0" << QList<int>{1, 3, 2} << QList<int>{3};
        QTest::newRow("no version") << "" << QList<int>{1, 2} << QList<int>{};
    }
    void modesByFirmware() {
        QFETCH(QString, firmware);
        QFETCH(QList<int>, modes);
        QFETCH(QList<int>, selectedWhenStay);
        ModuleVM vm = module(3, firmware.toLatin1().constData());
        if (firmware.isEmpty()) vm.v.reset();
        WSS_ON_OFF control(vm, {});
        QCOMPARE(codes(control.modes()), modes);
        QList<int> selected;
        for (const SSState& m : control.modes())
            if (control.button(m)->isSelected()) selected << m.value();
        QCOMPARE(selected, selectedWhenStay);
        // A firmware update adds the button without a new control.
        control.setModule(module(3, "4.40"));
        QCOMPARE(codes(control.modes()), (QList<int>{1, 3, 2}));
    }

    // Away goes out as {"state":2,"reset":false}; while it runs only its button spins and
    // no other tap sends; the reply's state is stored and the module list told.
    void armAway() {
        CommandRig rig;
        rig.requests.reply = Json{{"params", {{"state", 2}, {"runtime_state", 0}}}};
        WSS_ON_OFF control(module(1), rig.tap());
        control.show();
        QVERIFY(control.button(SSState::off)->isSelected());
        control.button(SSState::away)->click();
        QCOMPARE(control.pendingMode(), std::optional<SSState>(SSState::away));
        QVERIFY(control.button(SSState::away)->isPending());
        QVERIFY(!control.button(SSState::off)->isPending());
        QVERIFY(!control.button(SSState::stay)->isPending());
        control.button(SSState::off)->click();
        control.button(SSState::stay)->click();
        QTRY_VERIFY(!control.pendingMode());
        QCOMPARE(rig.requests.sent.size(), 1);
        QCOMPARE(dumpJsonQ(rig.requests.sent.first()),
                 QStringLiteral(R"({"method":"sss.set","params":{"state":2,"reset":false}})"));
        QVERIFY(!control.button(SSState::away)->isPending());
        QCOMPARE(rig.states->get(QStringLiteral("M1"))->sss->value(), 2);
        // The caller hands in the refreshed module: Away is marked; the buttons react again.
        control.setModule(module(2));
        QVERIFY(control.button(SSState::away)->isSelected());
        control.button(SSState::off)->click();
        QTRY_COMPARE(rig.requests.sent.size(), 2);
        QTRY_VERIFY(!control.pendingMode());
    }

    // A module that does not answer keeps its stored mode; the mark is cleared.
    void noReplyChangesNothing() {
        CommandRig rig;
        WSS_ON_OFF control(module(1), rig.tap());
        control.button(SSState::away)->click();
        QVERIFY(control.button(SSState::away)->isPending());
        QTRY_VERIFY(!control.pendingMode());
        QCOMPARE(rig.states->get(QStringLiteral("M1"))->sss->value(), 1);
        QVERIFY(control.button(SSState::off)->isSelected());
    }

    // Tapping the mode already shown sends nothing.
    void tapOnShownMode_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("tapped");
        QTest::newRow("night, stay") << 4 << 3;
        QTest::newRow("undefined, off") << 0 << 1;
        QTest::newRow("none, off") << -1 << 1;
        QTest::newRow("away, away") << 2 << 2;
    }
    void tapOnShownMode() {
        QFETCH(int, state);
        QFETCH(int, tapped);
        CommandRig rig;
        WSS_ON_OFF control(module(state < 0 ? std::nullopt : std::optional(state)), rig.tap());
        control.button(*SSState::fromValue(tapped))->click();
        QVERIFY(!control.pendingMode());
        QTest::qWait(100);
        QVERIFY(rig.requests.sent.isEmpty());
    }

    // A night-mode module sends away when Away is tapped.
    void nightThenAway() {
        CommandRig rig;
        WSS_ON_OFF control(module(4), rig.tap());
        control.button(SSState::away)->click();
        QTRY_COMPARE(rig.requests.sent.size(), 1);
        QCOMPARE(rig.requests.sent.first()["params"]["state"].get<int>(), 2);
        QTRY_VERIFY(!control.pendingMode());
    }

    // An error thrown by the command layer clears the mark and is passed on.
    void errorClearsMark() {
        WSS_ON_OFF control(module(1), throwing);
        bool threw = false;
        try {
            runSync(control._set(SSState::away));
        } catch (const AppError&) {
            threw = true;
        }
        QVERIFY(threw);
        QVERIFY(!control.pendingMode());
        QVERIFY(!control.button(SSState::away)->isPending());
    }

    void sirenBanner_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("outputState");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("named siren on") << 3 << 1 << "Yard siren" << true << "Yard siren";
        QTest::newRow("unnamed siren on") << 3 << 1 << "" << true << "Alarm Siren";
        QTest::newRow("siren off") << 3 << 0 << "Yard siren" << false << "";
        QTest::newRow("no siren output (255)") << 255 << 1 << "Yard siren" << false << "";
        QTest::newRow("index names no output") << 7 << 1 << "Yard siren" << false << "";
    }
    void sirenBanner() {
        QFETCH(int, index);
        QFETCH(int, outputState);
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QFETCH(QString, title);
        WSS_ON_OFF control(withSiren(module(2), index, outputState,
                                     name.isEmpty() ? std::nullopt : std::optional(name)),
                           {});
        control.show();
        QCOMPARE(control.banner()->isVisible(), shown);
        QCOMPARE(control.banner()->isPulsing(), shown);
        if (shown) QCOMPARE(control.banner()->title(), title);
    }

    // The pulse moves while the banner shows and stops once the siren is off.
    void pulseStopsWhenHidden() {
        WSS_ON_OFF control(withSiren(module(2), 3, 1, {}), {});
        control.show();
        QVERIFY(control.banner()->isPulsing());
        QTRY_VERIFY(control.banner()->pulse() > 0.2);
        control.setModule(withSiren(module(2), 3, 0, {}));
        QVERIFY(!control.banner()->isVisible());
        QVERIFY(!control.banner()->isPulsing());
        control.setModule(withSiren(module(2), 3, 1, {}));
        QVERIFY(control.banner()->isPulsing());
        control.hide();
        QVERIFY(!control.banner()->isPulsing());
    }

    // While the siren sounds the pulse repaints the glow around the banner's face and the
    // badge, at its own pace: not the face with its texts, nor what lies behind the face.
    void pulseRepaintsOnlyItsGlow_data() {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void pulseRepaintsOnlyItsGlow() {
        QFETCH(bool, rtl);
        QWidget host;
        host.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto* lay = new QVBoxLayout(&host);
        auto* control = new WSS_ON_OFF(withSiren(module(2), 3, 1, QStringLiteral("Yard siren")), {}, &host);
        lay->addWidget(control);
        host.resize(420, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SirenActiveBanner* banner = control->banner();
        QVERIFY(banner->isPulsing());
        QCOMPARE(banner->badge()->x() > banner->width() / 2, rtl);
        QTest::qWait(100);  // the first frame is painted whole
        const QList<QLabel*> texts = banner->findChildren<QLabel*>();
        QCOMPARE(texts.size(), 2);
        PaintLog paints({&host, banner, banner->badge(), texts[0], texts[1]});
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(600);
        const qint64 ms = clock.elapsed();

        const QRegion face = QRegion(banner->rect()) - banner->pulseArea();
        QVERIFY(face.boundingRect().width() > banner->width() - 20);
        const QList<QRegion> steps = paints.of(banner);
        QVERIFY(!steps.isEmpty());
        // At most one paint a step (a coarse timer may fire a little early).
        QVERIFY2(steps.size() <= ms / (SirenActiveBanner::kStepMs - 3) + 1,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(steps.size()).arg(ms)));
        for (const QRegion& r : steps) QVERIFY(!r.intersects(face));
        QVERIFY(!paints.of(banner->badge()).isEmpty());
        const QRegion faceInHost = face.translated(banner->mapTo(&host, QPoint(0, 0)));
        for (const QRegion& r : paints.of(&host)) QVERIFY(!r.intersects(faceInHost));
        for (QLabel* text : texts) QVERIFY2(paints.of(text).isEmpty(), qPrintable(text->text()));
    }

    // The block's area carries the control only for a module with a security system.
    void areaPlacesControl() {
        ModuleVM vm = module(1);
        ModuleSensorsArea area(vm, {});
        area.show();
        QVERIFY(area.securityControl());
        QVERIFY(area.isVisible());
        vm.security_system_enabled = 0;
        area.setModule(vm);
        QVERIFY(!area.securityControl());
        QVERIFY(!area.isVisible());
    }
};

HALVO_TEST(TestArmControl)
#include "tst_arm_control.moc"
