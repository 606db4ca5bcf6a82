// The link pill's slots and chip, and the connectivity sheet's verdict, rows and cellular
// chain, from module flags and the live link inputs.
#include "HomeFixture.h"
#include "support/TestRegistry.h"
#include "ui/home/ConnectivitySheet.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/theme/ThemeManager.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <algorithm>

// The data tables carry both types inside QVariant columns, so Qt's meta-type system has to know
// them. The macro specialises a Qt template, so it stands at global scope with fully qualified
// names, ahead of the anonymous namespace.
Q_DECLARE_METATYPE(halvo::ModuleVM)
Q_DECLARE_METATYPE(halvo::LinkInputs)

using namespace halvo;
using halvo::test::module;

namespace {

// These two need only differ from each other: modelFor puts the colours it is given into the
// slots, and kinds() recognises a warning by comparing with kWarn.
const QColor kNeutral(Qt::gray);
const QColor kWarn(Qt::yellow);
const Micros kCloudUp = ts::fromEpochMillis(1704067200000);

// The fields are the direct link, whether the cloud socket is up, and since when. With the socket
// down there is no start time to give.
const LinkInputs kLocal{PhoneDirectConnectionState::connected, false, std::nullopt};
const LinkInputs kNothing{PhoneDirectConnectionState::unavailable, false, std::nullopt};

// A module the cloud has seen while the account's socket was up.
ModuleVM onCloud(ModuleVM vm, CloudPresence presence) {
    vm.reportedPresence = presence;
    // One second after kCloudUp makes the presence report newer than the socket that cloudUp()
    // describes; the two helpers belong together.
    vm.presenceReceivedAt = kCloudUp + std::chrono::seconds(1);
    return vm;
}
// By default only the cloud path is open. Passing connected for the direct link opens both paths
// at once.
LinkInputs cloudUp(PhoneDirectConnectionState direct = PhoneDirectConnectionState::unavailable) {
    return {direct, true, kCloudUp};
}

// Writes the slots as one string, in order, so a row can check everything with one comparison. "~"
// marks an inactive slot, "/x" a fault, ":n" a level and "!" the warning colour:
// "cellular/alert:3!" is an active cellular slot with an alert, level 3, in kWarn.
QString kinds(const LinkPillModel& m) {
    QStringList out;
    // The member name slots needs Qt's lower-case keyword macros to be off, since they would
    // replace the word. Q_SLOTS in the classes below works either way.
    for (const auto& s : m.slots) {
        QString t = toString(s.kind).section(QLatin1Char('.'), 1);
        if (!s.active) t += QStringLiteral("~");
        if (s.fault != GlyphFault::none) t += QLatin1Char('/') + toString(s.fault).section(QLatin1Char('.'), 1);
        // Level 0 writes nothing, so a slot without bars reads the same as one that has no level.
        if (s.level) t += QLatin1Char(':') + QString::number(s.level);
        if (s.color == kWarn) t += QLatin1Char('!');
        out << t;
    }
    return out.join(QLatin1Char(' '));
}

// The default firmware is newer than 4.67+153, the first build whose data-failing bit 0x4000
// counts; rows about older firmware pass their own version.
ModuleVM withSim(int64_t sim, const QString& firmware = QStringLiteral("4.70+160")) {
    ModuleVM vm = module("m", "M", {}, StatusFlags::simHardware);
    vm.simStatusFlags = SimStatusFlags(sim);
    vm.v = firmware;
    return vm;
}

}  // namespace

// Checks the pill in two stages: first the static modelFor with plain inputs and no widget, then a
// real widget for live links, painted geometry, tool tips and theme changes.
class TestLinkStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pill_data() {
        QTest::addColumn<QVariant>("vm");
        QTest::addColumn<QVariant>("inputs");
        QTest::addColumn<QString>("slots");
        QTest::addColumn<int>("chip");
        using Chip = LinkPillModel::Chip;
        const auto row = [](const char* name, const ModuleVM& vm, const LinkInputs& in, const char* slots, Chip chip) {
            QTest::newRow(name) << QVariant::fromValue(vm) << QVariant::fromValue(in) << QString::fromLatin1(slots)
                                << int(chip);
        };
        // Three transports are flagged, yet no slot may appear: with no way to reach the module,
        // its flags are only an old report.
        row("unreachable shows only the chip", module("m", "M", {}, 2048 | 512 | 1024), kNothing, "",
            Chip::unreachable);
        row("local without transports", module("m", "M", {}, 0), kLocal, "", Chip::local);
        // 1024 is the access point and 256 a saved network. Beside an access point the unjoined
        // network raises no warning, while 256 alone, two rows below, does.
        row("access point and saved network", module("m", "M", {}, 1024 | 256), kLocal, "accessPoint", Chip::local);
        row("access point and Wi-Fi", module("m", "M", {}, 1024 | 512), kLocal, "accessPoint wifi", Chip::local);
        row("saved network not joined", module("m", "M", {}, 256), kLocal, "wifi~/slash!", Chip::local);
        row("ethernet first", module("m", "M", {}, 2048 | 512), kLocal, "ethernet wifi", Chip::local);
        // The 2048 here belongs to the SIM word and means roaming; in the module flags of the row
        // above the same number means Ethernet. The low four bits, the signal, are zero, so no
        // level is written.
        row("roaming, no bars", withSim(16 | 32 | 64 | 128 | 2048), kLocal, "cellular/roam", Chip::local);
        // A missing status word is not a zero one: missing gives a plain inactive slot, while
        // zero, in the next row, means the modem is silent and raises an alert.
        row(
            "sim without status",
            [] {
                auto vm = withSim(0);
                vm.simStatusFlags.reset();
                return vm;
            }(),
            kLocal, "cellular~", Chip::local);
        row("modem silent", withSim(0), kLocal, "cellular~/alert!", Chip::local);
        row("no sim card", withSim(16), kLocal, "cellular~/slash!", Chip::local);
        // This row and the next differ only in the build number, 153 against 152. From 153 on, bit
        // 0x4000 gives the alert and warning colour; before it the bit is ignored, and signal 9
        // gives level 3 in both.
        row("data failing, new firmware", withSim(16 | 32 | 64 | 128 | 0x4000 | 9, QStringLiteral("4.67+153")), kLocal,
            "cellular/alert:3!", Chip::local);
        row("data failing, older firmware", withSim(16 | 32 | 64 | 128 | 0x4000 | 9, QStringLiteral("4.67+152")),
            kLocal, "cellular:3", Chip::local);
        const ModuleVM cloudy =
            onCloud(module("m", "M", {}, StatusFlags::remoteAccessEnabled), CloudPresence::connected);
        row("remote only: no chip", cloudy, cloudUp(), "cloud", Chip::none);
        // The stored presence still says connected, but with the account's own socket down it
        // cannot be relied on, so the cloud turns inactive without a warning.
        row("cloud socket down: faint cloud", cloudy, kLocal, "cloud~", Chip::local);
        row("module off the cloud",
            onCloud(module("m", "M", {}, StatusFlags::remoteAccessEnabled), CloudPresence::disconnected),
            cloudUp(PhoneDirectConnectionState::connected), "cloud/slash!", Chip::local);
        // The module is reached through the cloud, so the chip must not say unreachable; without
        // the remote access flag there is no cloud slot either.
        row("cloud only, nothing configured", onCloud(module("m", "M", {}, 0), CloudPresence::connected), cloudUp(), "",
            Chip::none);
    }
    void pill() {
        QFETCH(QVariant, vm);
        QFETCH(QVariant, inputs);
        QFETCH(QString, slots);
        QFETCH(int, chip);
        const LinkPillModel m =
            DeviceLinkStatus::modelFor(vm.value<ModuleVM>(), inputs.value<LinkInputs>(), kNeutral, kWarn);
        QCOMPARE(kinds(m), slots);
        QCOMPARE(int(m.chip), chip);
    }

    void wifiLevelFollowsRssi() {
        ModuleVM vm = module("m", "M", {}, 512);
        // The same -60 dBm appears as 50% in the sheet, in wifiRowShowsPercentAndRssi.
        vm.rssi = -60;
        const auto m = DeviceLinkStatus::modelFor(vm, kLocal, kNeutral, kWarn);
        QCOMPARE(kinds(m), QStringLiteral("wifi:2"));
        for (const auto& s : m.slots) QCOMPARE(s.size, 16.0);
    }

    void widgetShowsTheUnreachablePillAndFollowsTheLinks() {
        ThemeManager::instance().ensureInstalled();
        StaticHomeLinks links;
        DeviceLinkStatus pill(module("m", "M", {}, 512), &links);
        QCOMPARE(pill.model().chip, LinkPillModel::Chip::unreachable);
        QCOMPARE(pill.accessibleName(), QStringLiteral("Unreachable"));
        links.setDirect(QStringLiteral("m"), PhoneDirectConnectionState::connected);
        pill.refresh();
        QCOMPARE(pill.model().chip, LinkPillModel::Chip::local);
        // The name lists the slots and then the chip. While unreachable it held the chip's word
        // alone, though the Wi-Fi flag was set then too.
        QCOMPARE(pill.accessibleName(), QStringLiteral("wifi, Local connection"));
    }

    // The pill paints its parts in a row from the reading start, the chip a little apart
    // from the slots; each part's tool tip names it (the unreachable chip says its word
    // itself); a theme change repaints the glyphs in the new colours.
    void paintedParts_data() {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void paintedParts() {
        QFETCH(bool, rtl);
        ThemeManager::instance().ensureInstalled();
        // The theme manager is shared by the whole process, so the light theme is set explicitly
        // here and restored at the end; the colour check below needs a known start.
        ThemeManager::instance().applyDark(false);
        StaticHomeLinks links;
        links.setDirect(QStringLiteral("m"), PhoneDirectConnectionState::connected);
        QWidget window;
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // The window owns the pill and is declared after links, so both widgets are gone before
        // the links they read.
        auto* pill = new DeviceLinkStatus(module("m", "M", {}, 512 | 2048), &links, &window);
        pill->resize(pill->sizeHint());
        window.show();
        // The parts are painted, not child widgets, so their places can only be asked for through
        // partRects().
        QVERIFY(pill->findChildren<QWidget*>().isEmpty());
        const QList<QRect> parts = pill->partRects();
        QCOMPARE(parts.size(), 3);  // ethernet, wifi, the local chip
        // QRect::right() is the last pixel inside, hence the -1: a part ending at 21 and a next
        // one starting at 29 leave 7 free pixels, 22 to 28.
        QCOMPARE(parts[1].left() - parts[0].right() - 1, 7);
        QCOMPARE(parts[2].left() - parts[1].right() - 1, 10);
        // The width runs to one past the last part's final pixel plus 6 of padding; the height
        // adds 8 to that of a slot.
        QCOMPARE(pill->sizeHint(), QSize(parts.back().right() + 1 + 6, parts[0].height() + 8));
        QCOMPARE(parts[2].center().y(), parts[0].center().y());  // the smaller chip stands centred
        // The first slot stands at the reading start.
        const QRect first = parts[0];
        // partRects() are left-to-right coordinates in both directions, so right to left the point
        // is mirrored: in a pill 100 wide, x 14 becomes 100 - 14 - 1 = 85.
        const QPoint at = rtl ? QPoint(pill->width() - first.center().x() - 1, first.center().y()) : first.center();
        // Sending the help event directly avoids waiting for a real hover. It needs the point both
        // in the pill's and in screen coordinates.
        QHelpEvent tip(QEvent::ToolTip, at, pill->mapToGlobal(at));
        QApplication::sendEvent(pill, &tip);
        QTRY_COMPARE(QToolTip::text(), pill->partText(0));
        QCOMPARE(pill->partText(0), QStringLiteral("ethernet"));
        // The tool tip is shared by the application, and both rows expect the same word, so it is
        // told to go before the next row.
        QToolTip::hideText();

        const QColor light = pill->model().slots[0].color;
        ThemeManager::instance().applyDark(true);
        // No refresh() is called: the theme change alone must have rebuilt the model with the new
        // colour.
        QCOMPARE(pill->model().slots[0].color, Theme::colors().onSurfaceVariant);
        QVERIFY(pill->model().slots[0].color != light);
        ThemeManager::instance().applyDark(false);
    }
};

// Checks the sheet's static helpers on bare modules, and whole sheets through the texts of their
// labels, looked up by object name.
class TestConnectivitySheet : public QObject {
    Q_OBJECT

    static QString text(const ConnectivitySheet& s, const char* name) {
        auto* l = s.findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Hidden labels are collected too, so finding a text proves that it exists, not that it is
    // visible.
    static QStringList allTexts(const ConnectivitySheet& s) {
        QStringList out;
        for (auto* l : s.findChildren<QLabel*>()) out << l->text();
        return out;
    }

private Q_SLOTS:
    void initTestCase() { ThemeManager::instance().ensureInstalled(); }

    void reach_data() {
        QTest::addColumn<QVariant>("vm");
        QTest::addColumn<QVariant>("inputs");
        QTest::addColumn<int>("reach");
        QTest::addColumn<QString>("headline");
        const ModuleVM configured = module("m", "M", {}, StatusFlags::remoteAccessEnabled);
        QTest::newRow("nothing") << QVariant::fromValue(module("m", "M")) << QVariant::fromValue(kNothing)
                                 << int(Reach::unreachable) << "Cannot reach this device";
        // The direct link works while a configured cloud reports the module gone, hence "only". In
        // the next row the cloud was never set up, so the same direct link is plain local.
        QTest::newRow("local, cloud off the module")
            << QVariant::fromValue(onCloud(configured, CloudPresence::disconnected))
            << QVariant::fromValue(cloudUp(PhoneDirectConnectionState::connected)) << int(Reach::localOnly)
            << "Reachable on this network only";
        QTest::newRow("local, cloud not configured, presence unknown")
            << QVariant::fromValue(module("m", "M", {}, 0)) << QVariant::fromValue(kLocal) << int(Reach::local)
            << "Connected directly";
        QTest::newRow("cloud only") << QVariant::fromValue(onCloud(configured, CloudPresence::connected))
                                    << QVariant::fromValue(cloudUp()) << int(Reach::cloud)
                                    << "Connected over the internet";
    }
    void reach() {
        QFETCH(QVariant, vm);
        QFETCH(QVariant, inputs);
        QFETCH(int, reach);
        QFETCH(QString, headline);
        QCOMPARE(int(ConnectivitySheet::_reachFor(vm.value<ModuleVM>(), inputs.value<LinkInputs>())), reach);
        // The same inputs now go through a links object, so the sheet must gather them itself and
        // reach the same verdict as _reachFor.
        StaticHomeLinks links;
        const LinkInputs in = inputs.value<LinkInputs>();
        links.setDirect(QStringLiteral("m"), in.direct);
        links.setBackend(in.backendConnected ? WSReconnectStatus::connected : WSReconnectStatus::disconnected,
                         in.backendConnectedAt);
        ConnectivitySheet sheet(vm.value<ModuleVM>(), &links);
        QCOMPARE(text(sheet, "reachHeadline"), headline);
        // No row sets uat, so not even the unreachable one has a report time to show;
        // silentModemBreaksTheChain sets it.
        QCOMPARE(sheet.findChild<QWidget*>(QStringLiteral("lastReported")) != nullptr, false);
    }

    // "Connections" heads the module's own links; a module that reports none has no
    // empty section.
    void connectionsSectionOnlyWithLinks_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no links") << 0 << false;
        QTest::newRow("Wi-Fi") << 512 << true;
        QTest::newRow("Ethernet") << 2048 << true;
    }
    void connectionsSectionOnlyWithLinks() {
        QFETCH(int, flags);
        QFETCH(bool, shown);
        ConnectivitySheet sheet(module("m", "M", {}, flags), nullptr);
        auto* heading = sheet.findChild<QLabel*>(QStringLiteral("connectionsHeading"));
        QVERIFY(heading);
        // The sheet is never shown, so isVisible() would be false in every row. isVisibleTo()
        // tells whether the heading would show along with the sheet.
        QCOMPARE(heading->isVisibleTo(&sheet), shown);
    }

    void silentModemBreaksTheChain() {
        // A zero status word means that the modem does not answer.
        ModuleVM vm = withSim(0);
        vm.uat = kCloudUp;
        ConnectivitySheet sheet(vm, nullptr);
        QCOMPARE(int(sheet.reach()), int(Reach::unreachable));
        QCOMPARE(text(sheet, "reachExplanation"),
                 QStringLiteral("Last reported: The cellular modem is not responding."));
        QVERIFY(text(sheet, "lastReported").startsWith(QStringLiteral("Last reported ")));
        const QList<ChainStep> chain = ConnectivitySheet::_cellularChain(vm);
        QCOMPARE(chain.size(), 5);
        QCOMPARE(chain[0].value, QStringLiteral("Not responding"));
        QCOMPARE(int(chain[0].state), int(StepState::fail));
        // Steps after the first failure are unknown, not failed: a silent modem tells nothing
        // about SIM, network or data.
        for (int i = 1; i < 5; ++i) {
            QCOMPARE(chain[i].value, QStringLiteral("—"));
            QCOMPARE(int(chain[i].state), int(StepState::unknown));
        }
        const GlyphLook g = ConnectivitySheet::cellularGlyph(vm, kNeutral, kWarn);
        QCOMPARE(int(g.fault), int(GlyphFault::alert));
        QCOMPARE(g.color, kWarn);
        QVERIFY(allTexts(sheet).contains(QStringLiteral("THINGS TO CHECK")));
    }

    void simReasonOutranksWifi() {
        ModuleVM vm = withSim(16);  // modem answers, no SIM card
        // Now there are two faults, no SIM and an unjoined saved network (256), and the SIM must
        // be named first. Once its word is healthy, below, the Wi-Fi reason comes through.
        vm.statusFlags = StatusFlags(StatusFlags::simHardware | 256);
        QCOMPARE(ConnectivitySheet::_lastReportedReason(vm), std::optional(QStringLiteral("No SIM card is detected.")));
        vm.simStatusFlags = SimStatusFlags(16 | 32 | 64 | 128);
        QCOMPARE(ConnectivitySheet::_lastReportedReason(vm),
                 std::optional(QStringLiteral("The device cannot join its saved Wi-Fi network.")));
    }

    void cellularSummary_data() {
        QTest::addColumn<QVariant>("sim");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("summary");
        // An invalid QVariant stands for no status word at all; the test turns it into an empty
        // optional.
        QTest::newRow("none") << QVariant() << "4.70+160"
                              << "No status reported yet";
        // The bits build on each other: 16 the modem answers, 32 a SIM is present, 64 it is on a
        // network, 128 data is connected. The summary names the first stage not reached.
        QTest::newRow("searching") << QVariant(16 | 32) << "4.70+160"
                                   << "Searching for a network";
        // The low four bits are the signal out of 15: 7 / 15 rounds to 47%, 8 / 15 to 53%, and 15
        // is 100%.
        QTest::newRow("no data") << QVariant(16 | 32 | 64 | 7) << "4.70+160"
                                 << "Signal 47% · no data connection";
        QTest::newRow("degraded") << QVariant(16 | 32 | 64 | 128 | 0x4000) << "4.67+153"
                                  << "GPRS is connected, but internet data is failing.";
        QTest::newRow("degraded ignored before 4.67+153") << QVariant(16 | 32 | 64 | 128 | 0x4000 | 15) << "4.67+152"
                                                          << "Data connected · 100%";
        QTest::newRow("roaming") << QVariant(16 | 32 | 64 | 128 | 2048 | 8) << "4.70+160"
                                 << "Data connected · 53% · roaming";
    }
    void cellularSummary() {
        QFETCH(QVariant, sim);
        QFETCH(QString, firmware);
        QFETCH(QString, summary);
        ModuleVM vm = withSim(0, firmware);
        if (sim.isValid()) vm.simStatusFlags = SimStatusFlags(sim.toLongLong());
        else vm.simStatusFlags.reset();
        QCOMPARE(ConnectivitySheet::_cellularSummary(vm), summary);
        // No status word: no chain at all.
        QCOMPARE(ConnectivitySheet::_cellularChain(vm).isEmpty(), !sim.isValid());
    }

    void wifiRowShowsPercentAndRssi() {
        StaticHomeLinks links;
        links.setDirect(QStringLiteral("m"), PhoneDirectConnectionState::connected);
        ModuleVM vm = module("m", "M", {}, 512);
        vm.rssi = -60;
        ConnectivitySheet sheet(vm, &links);
        // The two escapes are Unicode isolates that keep "-60 dBm" in left-to-right order inside
        // right-to-left text; they are part of the expected string.
        QVERIFY2(allTexts(sheet).contains(QStringLiteral("Connected · 50% (\u2066-60 dBm\u2069)")),
                 qPrintable(allTexts(sheet).join('|')));
        QVERIFY(allTexts(sheet).contains(QStringLiteral("Wi‑Fi")));  // with the non-breaking hyphen
        QVERIFY(!allTexts(sheet).contains(QStringLiteral("THINGS TO CHECK")));
    }

    void followsTheLinksWhileOpen() {
        StaticHomeLinks links;
        ConnectivitySheet sheet(module("m", "M"), &links);
        QCOMPARE(int(sheet.reach()), int(Reach::unreachable));
        // The sheet must follow by itself: the checks come straight after the change, with no
        // refresh call and no turn of the event loop.
        links.setDirect(QStringLiteral("m"), PhoneDirectConnectionState::connected);
        QCOMPARE(int(sheet.reach()), int(Reach::local));
        QCOMPARE(text(sheet, "reachHeadline"), QStringLiteral("Connected directly"));
    }
};

HALVO_TEST(TestLinkStatus)
HALVO_TEST(TestConnectivitySheet)
#include "tst_link_status.moc"
