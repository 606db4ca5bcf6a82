// The network set-up page: what Save sends in each mode, the checks that stop it, the scan
// and its states, picking a scanned network, and the road to the module on loopback (the
// module must prove its id before the password goes; only an accepted save closes).
#include "NetworkRig.h"
#include "support/LayoutChecks.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/module/network/ModuleNetworkSettingsV.h"
#include "ui/module/network/NetworkParts.h"
#include "ui/kit/HomeLinks.h"
#include "ui/page/ModulePage.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::test;

namespace {

// A scan the test answers: true hands over the networks, false fails it.
struct ScriptedScan {
    QuestionGate gate;
    QList<WifiNetworkM> networks;
    int calls = 0;
    std::function<QCoro::Task<QList<WifiNetworkM>>()> fn() {
        return [this]() -> QCoro::Task<QList<WifiNetworkM>> {
            ++calls;
            const bool ok = co_await qCoro(&gate, &QuestionGate::answered);
            if (!ok) throw AppError(QStringLiteral("Wi-Fi scan failed"));
            QList<WifiNetworkM> found = networks;  // a copy: the script keeps its list
            co_return found;
        };
    }
};

WifiNetworkM wifi(const char* ssid, int64_t rssi, std::optional<int64_t> encryption) {
    return WifiNetworkM{QString::fromUtf8(ssid), rssi, encryption};
}

struct NetPage {
    NetworkRig& rig;
    ModuleNetworkSettingsV* page = nullptr;
    QList<LConfigM> saved;
    Outcome answer = Outcome::success();

    NetPage(NetworkRig& r, const char* config, ScriptedScan* scan = nullptr, bool scanSupported = true) : rig(r) {
        ModuleNetworkSettingsV::Calls calls;
        if (scan) calls.scan = scan->fn();
        calls.save = [this](LConfigM c) -> QCoro::Task<Outcome> {
            saved << c;
            co_return answer;
        };
        page = new ModuleNetworkSettingsV(rig.ctx, QStringLiteral("M1"), LConfigM::fromMap(js(config)), scanSupported,
                                          std::move(calls));
        rig.navigator->push(page);
        QApplication::processEvents();
    }
    WTextField* field(const char* name) const { return rig.named<WTextField>(QString::fromLatin1(name)); }
    // Scan pressed, the scan answered with its networks, the rows laid out and still.
    void scanned(ScriptedScan& scan) {
        rig.click(QStringLiteral("wifi-scan-button"));
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(!page->isScanning());
        page->scanFade()->finish();
        QApplication::processEvents();
    }
    QString sentParams() const {
        if (saved.isEmpty()) return QStringLiteral("<nothing sent>");
        return dumpJsonQ(JRPC::lconfig_set(saved.last(), true)["params"]);
    }
    bool visible(const char* name) const {
        QWidget* w = rig.named(QString::fromLatin1(name));
        return w && w->isVisibleTo(rig.window.get());
    }
};

// No label of the page shows its text cut, in the frame drawn after the last step.
#define NET_NOTHING_CUT(netPage, step)                                                                   \
    do {                                                                                                 \
        QApplication::processEvents();                                                                   \
        const QStringList cut = cutLabels((netPage).page);                                               \
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral(step ": ") + cut.join(QStringLiteral("; ")))); \
    } while (false)

}  // namespace

class NetworkSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opening_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("hotspot");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("gateway");
        QTest::newRow("hotspot") << R"({"ssid":"Spot","isAp":1,"ips":"192.168.1.50"})" << true << false << "192.168.1.1";
        QTest::newRow("isAp other value") << R"({"ssid":"Home","isAp":2})" << false << false << "";
        QTest::newRow("no static address") << R"({"ssid":"Home","ips":" ","ipg":""})" << false << false << "";
        QTest::newRow("address, automatic gateway") << R"({"ssid":"Home","ips":"192.168.1.50"})" << false << true
                                                    << "192.168.1.1";
        QTest::newRow("own gateway") << R"({"ssid":"Home","ips":"10.1.2.3","ipg":"10.1.2.254"})" << false << true
                                     << "10.1.2.254";
        QTest::newRow("gateway only") << R"({"ssid":"Home","ipg":"10.1.2.254"})" << false << true << "10.1.2.254";
    }
    void opening() {
        QFETCH(QString, config);
        QFETCH(bool, hotspot);
        QFETCH(bool, advanced);
        QFETCH(QString, gateway);
        NetworkRig rig;
        NetPage p(rig, config.toUtf8().constData());
        QCOMPARE(p.page->isAp(), hotspot);
        QCOMPARE(p.visible("network-advanced-button"), advanced);
        QCOMPARE(p.visible("network-ipg-field"), advanced);
        QCOMPARE(p.visible("wifi-network-scan-panel"), !hotspot);
        QCOMPARE(p.field("network-ipg-field")->value(), gateway);
        QCOMPARE(p.field("network-ssid-field")->caption(), hotspot ? QStringLiteral("Network Name") : QStringLiteral("WiFi Name"));
    }

    // What Save sends (or which field stops it) for each mode and static-address case. The
    // remote-connection code goes back as it was read, and is left out when unknown.
    void savePayloads_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("script");  // steps "mode:ap|sta", "<field>=<text>", "toggle"
        QTest::addColumn<QString>("expected");  // params sent, or "<field>: <message>"
        QTest::newRow("station unchanged") << R"({"ssid":"Home","password":"secret","isAp":0,"rc":2})" << ""
                                           << R"({"ssid":"Home","password":"secret","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("cloud off stays off") << R"({"ssid":"Home","password":"p","rc":1})" << ""
                                             << R"({"ssid":"Home","password":"p","isAp":0,"rc":1,"reset":true})";
        QTest::newRow("unknown rc left out") << R"({"ssid":"Home","password":"p","rc":7})" << ""
                                             << R"({"ssid":"Home","password":"p","isAp":0,"reset":true})";
        QTest::newRow("to hotspot") << R"({"ssid":"Home","password":"p","rc":2})"
                                    << "mode:ap|network-ssid-field=Spot|network-password-field=12345678"
                                    << R"({"ssid":"Spot","password":"12345678","isAp":1,"rc":2,"reset":true})";
        QTest::newRow("hotspot leaves the address out")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","rc":2})"
            << "mode:ap|network-password-field=12345678"
            << R"({"ssid":"Home","password":"12345678","isAp":1,"rc":2,"reset":true})";
        QTest::newRow("hotspot to station") << R"({"ssid":"Spot","password":"12345678","isAp":1,"rc":2})"
                                            << "mode:sta|network-ssid-field=Home|network-password-field=x"
                                            << R"({"ssid":"Home","password":"x","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("cleaned texts") << R"({"ssid":"Home","password":"p","rc":2})"
                                       << "network-ssid-field=  My Net\t |network-password-field= pass word "
                                       << R"({"ssid":"My Net","password":"pass word","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("static address with its default gateway")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","rc":2})" << "network-ips-field=10.0.0.7"
            << R"({"ssid":"Home","password":"p","ips":"10.0.0.7","ipg":"10.0.0.1","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("emptied gateway gets the default")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","ipg":"192.168.1.9","rc":2})"
            << "network-ipg-field="
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","ipg":"192.168.1.1","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("emptied address clears it")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","rc":2})" << "network-ips-field="
            << R"({"ssid":"Home","password":"p","ips":"","ipg":"","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("box shut leaves the address out")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","rc":2})" << "toggle"
            << R"({"ssid":"Home","password":"p","isAp":0,"rc":2,"reset":true})";
        QTest::newRow("own gateway without address")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","ipg":"192.168.1.9","rc":2})"
            << "network-ips-field=" << "network-ipg-field: Field cannot be empty";
        QTest::newRow("gateway in another subnet")
            << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","rc":2})" << "network-ipg-field=192.168.2.1"
            << "network-ipg-field: Gateway must be in the same subnet";
        QTest::newRow("bad address") << R"({"ssid":"Home","password":"p","ips":"192.168.1.50","rc":2})"
                                     << "network-ips-field=192.168.1.300"
                                     << "network-ips-field: Invalid IP address";
        QTest::newRow("short hotspot password") << R"({"ssid":"Home","password":"p"})" << "mode:ap"
                                                << "network-password-field: Password must be at least 8 characters";
        QTest::newRow("empty station password") << R"({"ssid":"Home","password":""})" << ""
                                                << "network-password-field: Field cannot be empty";
        QTest::newRow("name too long") << R"({"ssid":"Home","password":"p"})"
                                       << "network-ssid-field=abcdefghijabcdefghijabcdefghijab"
                                       << "network-ssid-field: Maximum 31 characters";
        QTest::newRow("name over the module's bytes")
            << R"({"ssid":"Home","password":"p"})"
            << QStringLiteral("network-ssid-field=") + QString(17, QChar(0x062E))
            << "network-ssid-field: Maximum 31 characters";
    }
    void savePayloads() {
        QFETCH(QString, config);
        QFETCH(QString, script);
        QFETCH(QString, expected);
        NetworkRig rig;
        NetPage p(rig, config.toUtf8().constData());
        for (const QString& step : script.split(u'|', Qt::SkipEmptyParts)) {
            if (step == u"mode:ap") rig.click(QStringLiteral("network-mode-hotspot"));
            else if (step == u"mode:sta") rig.click(QStringLiteral("network-mode-station"));
            else if (step == u"toggle") rig.click(QStringLiteral("network-advanced-button"));
            else typeText(rig.named<WTextField>(step.section(u'=', 0, 0)), step.section(u'=', 1));
        }
        rig.click(QStringLiteral("network-save-button"));
        QApplication::processEvents();
        if (expected.startsWith(u'{')) {
            QCOMPARE(p.sentParams(), expected);
            QCOMPARE(rig.topName(), QStringLiteral("firstPage"));
            return;
        }
        QCOMPARE(p.saved.size(), 0);
        const QString name = expected.section(QStringLiteral(": "), 0, 0);
        QCOMPARE(rig.named<WTextField>(name)->errorText(), expected.section(QStringLiteral(": "), 1));
        QCOMPARE(rig.top(), p.page);
    }

    // The gateway follows the typed address until the user types a gateway of their own;
    // an address that no longer parses takes the automatic gateway away.
    void automaticGateway() {
        NetworkRig rig;
        NetPage p(rig, R"({"ssid":"Home","password":"p","ips":"192.168.1.50"})");
        WTextField* ips = p.field("network-ips-field");
        WTextField* ipg = p.field("network-ipg-field");
        typeText(ips, QStringLiteral("10.0.0.7"));
        QCOMPARE(ipg->value(), QStringLiteral("10.0.0.1"));
        typeText(ips, QStringLiteral("10.0.0"));
        QCOMPARE(ipg->value(), QString());
        typeText(ips, QStringLiteral("172.16.4.9"));
        QCOMPARE(ipg->value(), QStringLiteral("172.16.4.1"));
        typeText(ipg, QStringLiteral("172.16.4.254"));
        typeText(ips, QStringLiteral("172.16.4.10"));
        QCOMPARE(ipg->value(), QStringLiteral("172.16.4.254"));
        // Persian digits are taken as the address's digits.
        typeText(ipg, QString());
        typeText(ips, QStringLiteral("\u06F1\u06F0.0.0.5"));
        QCOMPARE(ips->value(), QStringLiteral("10.0.0.5"));
    }

    // Escape with changed fields asks "Discard your changes?" as every editor does; an
    // answer of no keeps the page and what was typed. Fields as opened (the hotspot starting
    // with the station's name and password included) leave at once.
    void escapeAsksBeforeDiscarding_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("as opened") << "" << false << false << true;
        QTest::newRow("there and back") << "mode:ap|mode:sta" << false << false << true;
        QTest::newRow("name typed, keep") << "network-ssid-field=Barn" << false << true << false;
        QTest::newRow("name typed, discard") << "network-ssid-field=Barn" << true << true << true;
        QTest::newRow("hotspot picked, keep") << "mode:ap" << false << true << false;
        QTest::newRow("address typed, keep") << "network-ips-field=192.168.1.60" << false << true << false;
    }
    void escapeAsksBeforeDiscarding() {
        QFETCH(QString, script);
        QFETCH(bool, answer);
        NetworkRig rig;
        NetPage p(rig, R"({"ssid":"Home","password":"secret","ips":"192.168.1.50"})");
        for (const QString& step : script.split(u'|', Qt::SkipEmptyParts)) {
            if (step == u"mode:ap") rig.click(QStringLiteral("network-mode-hotspot"));
            else if (step == u"mode:sta") rig.click(QStringLiteral("network-mode-station"));
            else typeText(rig.named<WTextField>(step.section(u'=', 0, 0)), step.section(u'=', 1));
        }
        const QString typed = p.page->ssidField()->value();
        rig.ui.confirmAnswer = answer;
        QTest::keyClick(p.page->ssidField()->lineEdit(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QTEST(rig.ui.questions == QStringList{QStringLiteral("Discard your changes?")}, "asked");
        QTEST(rig.top() != p.page, "closed");
        if (rig.top() == p.page) QCOMPARE(p.page->ssidField()->value(), typed);
    }

    // Leaving for the hotspot hides the scan and the address; coming back reopens the box.
    void modeSwitchReopensAddress() {
        NetworkRig rig;
        NetPage p(rig, R"({"ssid":"Home","password":"p","ips":"192.168.1.50"})");
        rig.click(QStringLiteral("network-advanced-button"));
        QVERIFY(!p.visible("network-ips-field"));
        rig.click(QStringLiteral("network-mode-hotspot"));
        QVERIFY(!p.visible("network-advanced-button"));
        QVERIFY(!p.visible("wifi-network-scan-panel"));
        QVERIFY(rig.named<QLabel>(QStringLiteral("network-info"))->text().contains(QStringLiteral("named 'Home'")));
        rig.click(QStringLiteral("network-mode-station"));
        QVERIFY(p.visible("network-ips-field"));
        QVERIFY(p.visible("wifi-network-scan-panel"));
    }

    void scanStates() {
        NetworkRig rig;
        ScriptedScan scan;
        scan.networks = {wifi("Office", -70, 3), wifi("Home", -50, 4), wifi("Cafe", -80, 0)};
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        QVERIFY(rig.named(QStringLiteral("wifi-scan-idle")));
        rig.click(QStringLiteral("wifi-scan-button"));
        auto* button = rig.named<QPushButton>(QStringLiteral("wifi-scan-button"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Scanning nearby networks…"));
        QVERIFY(rig.named(QStringLiteral("wifi-scan-progress")));
        p.page->scanForNetworks();  // a second scan does not start while one runs
        QCOMPARE(scan.calls, 1);

        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(rig.named(QStringLiteral("wifi-scan-results")));
        QVERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Scan networks"));
        // The typed name is preselected; rows keep the module's order.
        QVERIFY(p.page->selectedNetwork() && p.page->selectedNetwork()->ssid == u"Home");
        QVERIFY(rig.named(QStringLiteral("wifi-network-HomeCheck")));
        QVERIFY(!rig.named(QStringLiteral("wifi-network-OfficeCheck")));
        QVERIFY(rig.named(QStringLiteral("wifi-network-Cafe")));

        // A failed rescan shows its message above the old list and keeps the selection.
        rig.click(QStringLiteral("wifi-scan-button"));
        Q_EMIT scan.gate.answered(false);
        QTRY_VERIFY(rig.named(QStringLiteral("wifi-scan-error-results")));
        QVERIFY(p.visible("wifi-scan-error"));
        QCOMPARE(rig.named(QStringLiteral("wifi-scan-error"))->findChild<QLabel*>()->text(),
                 QStringLiteral("Couldn’t scan networks. You can still enter the Wi-Fi name manually."));
        QVERIFY(rig.named(QStringLiteral("wifi-network-Office")));
        QVERIFY(p.page->selectedNetwork());

        // A rescan without the selected network drops the selection.
        scan.networks = {wifi("Office", -70, 3)};
        rig.click(QStringLiteral("wifi-scan-button"));
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(rig.named(QStringLiteral("wifi-scan-results")));
        QVERIFY(!p.page->selectedNetwork());
        QVERIFY(!rig.named(QStringLiteral("wifi-network-Home")));

        scan.networks.clear();
        rig.click(QStringLiteral("wifi-scan-button"));
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(p.visible("wifi-scan-empty"));
        QVERIFY(!rig.named(QStringLiteral("wifi-scan-list")));
    }

    // What follows the scan button cross-fades when it changes: the new rows fade in at
    // once usable; the old look fades out on top while the area keeps its height, and an
    // area left empty goes only when the fade ends. A rebuild that shows the same (a row
    // picked) does not fade. The fades are held: the test moves their time itself.
    void scanAreaCrossFades() {
        netsetup::CrossFade::setHeld(true);
        const auto release = qScopeGuard([] { netsetup::CrossFade::setHeld(false); });
        NetworkRig rig;
        ScriptedScan scan;
        scan.networks = {wifi("Office", -70, 3), wifi("Home", -50, 4)};
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        netsetup::CrossFade* fade = p.page->scanFade();
        QCOMPARE(fade->animation()->duration(), 180);
        QWidget* area = rig.named(QStringLiteral("wifi-scan-idle"));
        QVERIFY(area && !area->isVisibleTo(rig.window.get()));
        const auto opacity = [area]() -> double {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(area->graphicsEffect());
            return effect ? effect->opacity() : -1.0;
        };

        rig.click(QStringLiteral("wifi-scan-button"));
        QVERIFY(!fade->isRunning());  // nothing before, nothing while scanning
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(fade->isRunning());
        QVERIFY(area->isVisibleTo(rig.window.get()));
        QCOMPARE(opacity(), 0.0);
        QVERIFY(!rig.named(QStringLiteral("crossFadeCover")));  // nothing was shown before
        fade->animation()->setCurrentTime(90);
        QVERIFY(qAbs(opacity() - 0.5) < 0.01);
        rig.click(QStringLiteral("wifi-network-Office"));  // usable while it fades in
        QCOMPARE(p.field("network-ssid-field")->value(), QStringLiteral("Office"));
        QVERIFY(fade->isRunning());
        fade->finish();
        QVERIFY(!fade->isRunning());
        QVERIFY(!area->graphicsEffect());

        // Picking another row rebuilds the rows without a fade.
        rig.click(QStringLiteral("wifi-network-Home"));
        QVERIFY(!fade->isRunning());

        // A rescan empties the area: the old rows' picture fades out over the same height.
        QApplication::processEvents();
        const int listHeight = area->height();
        QVERIFY(listHeight > 0);
        rig.click(QStringLiteral("wifi-scan-button"));
        QVERIFY(fade->isRunning());
        QPointer<QWidget> cover(rig.named(QStringLiteral("crossFadeCover")));
        QVERIFY(cover && cover->isVisible());
        QVERIFY(!rig.named(QStringLiteral("wifi-network-Office")));
        QVERIFY(area->isVisibleTo(rig.window.get()));
        QCOMPARE(area->minimumHeight(), listHeight);
        fade->finish();
        QVERIFY(!area->isVisibleTo(rig.window.get()));
        QCOMPARE(area->minimumHeight(), 0);
        QVERIFY(!cover || !cover->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cover);
        Q_EMIT scan.gate.answered(false);
        QTRY_VERIFY(p.page->hasScanFailed());
        fade->finish();
    }

    // A scan started from the keyboard leaves no focus in a field meanwhile, and hands it on
    // to its result: the picked network, else the first, else the button again.
    void scanFromKeyboard_data() {
        QTest::addColumn<QString>("networks");  // "" none, "fail" a failed scan
        QTest::addColumn<QString>("focused");
        QTest::newRow("picked network") << "Office Home" << "wifi-network-Home";
        QTest::newRow("first network") << "Office Lab" << "wifi-network-Office";
        QTest::newRow("nothing found") << "" << "wifi-scan-button";
        QTest::newRow("failed") << "fail" << "wifi-scan-button";
    }
    void scanFromKeyboard() {
        QFETCH(QString, networks);
        QFETCH(QString, focused);
        NetworkRig rig;
        ScriptedScan scan;
        for (const QString& name : networks.split(u' ', Qt::SkipEmptyParts))
            if (name != u"fail") scan.networks << WifiNetworkM{name, -60, 3};
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        auto* button = rig.named<QWidget>(QStringLiteral("wifi-scan-button"));
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(p.page->isScanning());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        Q_EMIT scan.gate.answered(networks != u"fail");
        QTRY_VERIFY(!p.page->isScanning());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }

    // A mouse click on Scan leaves the focus alone afterwards.
    void scanByMouseMovesNoFocus() {
        NetworkRig rig;
        ScriptedScan scan;
        scan.networks = {wifi("Home", -50, 4)};
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        QTest::mouseClick(rig.named<QWidget>(QStringLiteral("wifi-scan-button")), Qt::LeftButton);
        QVERIFY(p.page->isScanning());
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(!p.page->isScanning());
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    // A mode card shows keyboard focus, the selected one too (its border alone would look
    // the same focused or not).
    void modeCardsShowKeyboardFocus() {
        NetworkRig rig;
        NetPage p(rig, R"({"ssid":"Home","password":"p"})");
        for (const char* name : {"network-mode-station", "network-mode-hotspot"}) {
            auto* card = rig.named(QString::fromLatin1(name));
            rig.named(QStringLiteral("network-ssid-fieldInput"))->setFocus(Qt::OtherFocusReason);
            const QImage plain = card->grab().toImage();
            card->setFocus(Qt::TabFocusReason);
            QVERIFY(card->hasFocus());
            QVERIFY2(card->grab().toImage() != plain, name);
        }
    }

    // On a narrow window whose form scrolls, the fields keep a gutter on both sides: none
    // runs under the scroll bar.
    void narrowFormKeepsGutters() {
        NetworkRig rig(QSize(410, 600));
        ScriptedScan scan;
        scan.networks = {wifi("Home", -50, 4), wifi("Office", -60, 4), wifi("Cafe", -70, 0)};
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        p.scanned(scan);
        auto* scroll = rig.named<QScrollArea>(QStringLiteral("network-scroll"));
        QScrollBar* bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        for (const char* name : {"network-ssid-field", "network-mode-station", "wifi-scan-button"}) {
            auto* w = rig.named(QString::fromLatin1(name));
            const QRect r(w->mapTo(scroll, QPoint(0, 0)), w->size());
            QVERIFY2(r.left() >= 8, name);
            QVERIFY2(r.right() < bar->mapTo(scroll, QPoint(0, 0)).x() - 8, name);
        }
    }

    // The information under the password changes with the mode and the typed name; at a
    // phone's and a wide window's width, in a left-to-right and a right-to-left language, its
    // wrapped text keeps its last line in the frame drawn right after the change.
    void infoTextFits_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("width");
        for (const int width : {410, 1200})
            for (const char* lang : {"en", "fa"})
                QTest::addRow("%s_%d", lang, width) << QString::fromLatin1(lang) << width;
    }
    void infoTextFits() {
        QFETCH(QString, lang);
        QFETCH(int, width);
        const auto mode = shotModeScope(false, lang);
        NetworkRig rig(QSize(width, 800));
        NetPage p(rig, R"({"ssid":"Office","password":"secret"})");
        NET_NOTHING_CUT(p, "station");
        rig.click(QStringLiteral("network-mode-hotspot"));
        NET_NOTHING_CUT(p, "hotspot");
        rig.click(QStringLiteral("network-save-button"));  // the password is too short here
        NET_NOTHING_CUT(p, "refused password");
        typeText(p.field("network-ssid-field"), QStringLiteral("Greenhouse Irrigation North"));
        NET_NOTHING_CUT(p, "long name");
        typeText(p.field("network-ssid-field"), QStringLiteral("Pump"));
        NET_NOTHING_CUT(p, "short name");
        rig.click(QStringLiteral("network-mode-station"));
        NET_NOTHING_CUT(p, "station again");
    }

    // The same when the form is taller than the window: the longer text needs more room
    // than the scrolled page had, also after the window is resized.
    void infoTextFitsWhenScrolled_data() { infoTextFits_data(); }
    void infoTextFitsWhenScrolled() {
        QFETCH(QString, lang);
        QFETCH(int, width);
        const auto mode = shotModeScope(false, lang);
        NetworkRig rig(QSize(width, 560));
        ScriptedScan scan;
        scan.networks = {wifi("Home", -50, 4), wifi("Office", -60, 4), wifi("Cafe", -70, 0), wifi("Far", -85, 4)};
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        p.scanned(scan);
        NET_NOTHING_CUT(p, "scanned");
        typeText(p.field("network-ssid-field"), QStringLiteral("Greenhouse Irrigation North"));
        NET_NOTHING_CUT(p, "long name");
        rig.window->resize(width == 410 ? 1200 : 410, 560);
        NET_NOTHING_CUT(p, "resized");
        rig.window->resize(width, 560);
        NET_NOTHING_CUT(p, "resized back");
    }

    // A module that does not answer within 12 s counts as a failed scan.
    void scanTimesOut() {
        NetworkRig rig;
        ScriptedScan scan;
        NetPage p(rig, R"({"ssid":"Home","password":"p"})", &scan);
        rig.click(QStringLiteral("wifi-scan-button"));
        rig.clock.advance(std::chrono::milliseconds(11900));
        QApplication::processEvents();
        QVERIFY(p.page->isScanning());
        rig.clock.advance(std::chrono::milliseconds(200));
        QTRY_VERIFY(p.page->hasScanFailed());
        QVERIFY(!p.page->isScanning());
        // The late answer changes nothing.
        Q_EMIT scan.gate.answered(true);
        QApplication::processEvents();
        QVERIFY(p.page->hasScanFailed());
        QVERIFY(p.page->scanResults().isEmpty());
    }

    void noScanPanelOnOldFirmware() {
        NetworkRig rig;
        NetPage p(rig, R"({"ssid":"Home"})", nullptr, false);
        QVERIFY(!p.visible("wifi-network-scan-panel"));
    }

    // Picking networks: an open one empties the password and lets it stay empty; the same
    // name keeps the typed password, another name empties it; editing the name away
    // drops the selection and the empty password is refused again.
    void pickingNetworks() {
        NetworkRig rig;
        ScriptedScan scan;
        scan.networks = {wifi("Home", -50, 4), wifi("Cafe", -60, 0), wifi("Lab", -90, std::nullopt)};
        NetPage p(rig, R"({"ssid":"Home","password":"secret","rc":2})", &scan);
        WTextField* ssid = p.field("network-ssid-field");
        WTextField* password = p.field("network-password-field");
        rig.click(QStringLiteral("wifi-scan-button"));
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(rig.named(QStringLiteral("wifi-network-Cafe")));

        rig.click(QStringLiteral("wifi-network-Home"));
        QCOMPARE(password->value(), QStringLiteral("secret"));

        rig.click(QStringLiteral("wifi-network-Cafe"));
        QCOMPARE(ssid->value(), QStringLiteral("Cafe"));
        QCOMPARE(password->value(), QString());
        QCOMPARE(password->lineEdit()->placeholderText(), QStringLiteral("No password is required for this network"));
        QVERIFY(!password->lineEdit()->hasFocus());

        // Enter on a row picks it; an unknown encryption needs a password, which gets the focus.
        auto* lab = rig.named<QWidget>(QStringLiteral("wifi-network-Lab"));
        lab->setFocus();
        QTest::keyClick(lab, Qt::Key_Return);
        QCOMPARE(ssid->value(), QStringLiteral("Lab"));
        QTRY_VERIFY(password->lineEdit()->hasFocus());

        rig.click(QStringLiteral("wifi-network-Cafe"));
        rig.click(QStringLiteral("network-save-button"));
        QCOMPARE(p.sentParams(), QStringLiteral(R"({"ssid":"Cafe","password":"","isAp":0,"rc":2,"reset":true})"));

        // The saved page has gone; the next one is alone in the window.
        QPointer<ModuleNetworkSettingsV> gone(p.page);
        QTRY_VERIFY(!gone);
        NetPage q(rig, R"({"ssid":"Home","password":"secret"})", &scan);
        rig.click(QStringLiteral("wifi-scan-button"));
        Q_EMIT scan.gate.answered(true);
        QTRY_VERIFY(q.page->selectedNetwork());
        rig.click(QStringLiteral("wifi-network-Cafe"));
        typeText(q.field("network-ssid-field"), QStringLiteral("Cafe 2"));
        QVERIFY(!q.page->selectedNetwork());
        rig.click(QStringLiteral("network-save-button"));
        QCOMPARE(q.saved.size(), 0);
        QCOMPARE(q.field("network-password-field")->errorText(), QStringLiteral("Field cannot be empty"));
    }

    // Picking a row far down a long list by keyboard: the rows are marked where they stand,
    // so the focus stays on the picked row and the list keeps its scroll position; a name
    // typed by hand moves the mark the same way.
    void pickingKeepsPlaceInList() {
        NetworkRig rig;
        ScriptedScan scan;
        for (const char* name : {"Net0", "Net1", "Net2", "Net3", "Net4", "Net5", "Net6", "Net7"})
            scan.networks << wifi(name, -50, 4);
        scan.networks << wifi("Cafe", -90, 0);
        NetPage p(rig, R"({"ssid":"Net0","password":"p"})", &scan);
        p.scanned(scan);
        auto* list = rig.named<QScrollArea>(QStringLiteral("wifi-scan-list"));
        QPointer<QWidget> cafe(rig.named(QStringLiteral("wifi-network-Cafe")));
        cafe->setFocus(Qt::TabFocusReason);
        list->ensureWidgetVisible(cafe);
        const int scrolled = list->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        QTest::keyClick(cafe, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(p.field("network-ssid-field")->value(), QStringLiteral("Cafe"));
        QVERIFY(cafe);
        QCOMPARE(QApplication::focusWidget(), cafe.data());
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        QVERIFY(rig.named(QStringLiteral("wifi-network-CafeCheck")));
        QVERIFY(!rig.named(QStringLiteral("wifi-network-Net0Check")));

        typeText(p.field("network-ssid-field"), QStringLiteral("Net3"));
        QVERIFY(rig.named(QStringLiteral("wifi-network-Net3Check")));
        QVERIFY(!rig.named(QStringLiteral("wifi-network-CafeCheck")));
        QCOMPARE(rig.named<QWidget>(QStringLiteral("wifi-network-Cafe")), cafe.data());
    }

    // Save is off while a save runs; a refused save keeps the page and the input.
    void saveRunsOnceAndKeepsPageOnFailure() {
        NetworkRig rig;
        NetPage p(rig, R"({"ssid":"Home","password":"secret"})");
        QuestionGate gate;
        ModuleNetworkSettingsV::Calls calls;
        int saves = 0;
        calls.save = [&](LConfigM) -> QCoro::Task<Outcome> {
            ++saves;
            const bool ok = co_await qCoro(&gate, &QuestionGate::answered);
            co_return ok ? Outcome::success() : Outcome::failure(QStringLiteral("Error configuring module"));
        };
        auto* page = new ModuleNetworkSettingsV(rig.ctx, QStringLiteral("M1"),
                                                LConfigM::fromMap(js(R"({"ssid":"Home","password":"secret"})")), true,
                                                std::move(calls));
        rig.navigator->push(page);
        auto* save = page->findChild<QPushButton*>(QStringLiteral("network-save-button"));
        save->click();
        QVERIFY(!save->isEnabled());
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(saves, 1);
        Q_EMIT gate.answered(false);
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(rig.ui.errors, QStringList{"Error configuring module"});
        QCOMPARE(rig.top(), page);
        QCOMPARE(page->ssidField()->value(), QStringLiteral("Home"));
    }

    // A module that cannot be reached: the page says so, the scan and Save (button and
    // Enter) wait for the link, and what was typed meanwhile is what goes once it is back.
    void waitsForTheLink() {
        StaticHomeLinks links;
        NetworkRig rig;
        rig.ctx.links = &links;
        rig.put(rig.module());
        ScriptedScan scan;
        NetPage p(rig, R"({"ssid":"Home","password":"secret123","isAp":0})", &scan);
        auto* line = p.page->findChild<QLabel*>(QStringLiteral("moduleNetworkSettingsPage.moduleLink"));
        QVERIFY(line && line->isVisibleTo(p.page));
        QCOMPARE(line->text(), ModulePage::unreachableText());
        auto* save = p.page->findChild<QPushButton*>(QStringLiteral("network-save-button"));
        auto* scanButton = p.page->findChild<QPushButton*>(QStringLiteral("wifi-scan-button"));
        QVERIFY(!save->isEnabled());
        QVERIFY(!scanButton->isEnabled());
        typeText(p.page->ssidField(), QStringLiteral("Office"));
        QTest::keyClick(p.page->ssidField()->lineEdit(), Qt::Key_Return);
        p.page->scanForNetworks();
        QApplication::processEvents();
        QCOMPARE(p.saved.size(), 0);
        QCOMPARE(scan.calls, 0);
        QVERIFY(!save->isEnabled());  // a typed change does not switch Save on

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        QVERIFY(!line->isVisibleTo(p.page));
        QVERIFY(save->isEnabled());
        QVERIFY(scanButton->isEnabled());
        save->click();
        QTRY_COMPARE(p.saved.size(), 1);
        QCOMPARE(p.saved.last().ssid, std::optional<QString>(QStringLiteral("Office")));
    }

    // A save that ends after the page closed touches nothing of it.
    void saveEndsAfterPageClosed() {
        NetworkRig rig;
        QuestionGate gate;
        ModuleNetworkSettingsV::Calls calls;
        const QString failure = QStringLiteral("Error configuring module");
        calls.save = [&gate, failure](LConfigM) -> QCoro::Task<Outcome> {
            co_await qCoro(&gate, &QuestionGate::answered);
            co_return Outcome::failure(failure);  // read from the call's captures after the wait
        };
        QPointer<ModuleNetworkSettingsV> page = new ModuleNetworkSettingsV(
            rig.ctx, QStringLiteral("M1"), LConfigM::fromMap(js(R"({"ssid":"Home","password":"secret"})")), true,
            std::move(calls));
        rig.navigator->push(page);
        page->onDone();
        rig.navigator->backToFirst();
        QTRY_VERIFY(!page);
        Q_EMIT gate.answered(false);
        QApplication::processEvents();
        QVERIFY(rig.ui.errors.isEmpty());
    }

    // Over loopback: the page opened by the route scans with the module and saves only after
    // the module at the address proved its id; a stranger there gets no password.
    void roadToTheModule_data() {
        QTest::addColumn<QString>("answeringMid");
        QTest::addColumn<QString>("setReply");
        QTest::addColumn<bool>("closes");
        QTest::newRow("accepted") << "M1" << R"({"result":"ok"})" << true;
        QTest::newRow("refused") << "M1" << R"({"error":{"message":"busy"}})" << false;
        QTest::newRow("another module") << "M9" << R"({"result":"ok"})" << false;
    }
    void roadToTheModule() {
        QFETCH(QString, answeringMid);
        QFETCH(QString, setReply);
        QFETCH(bool, closes);
        NetworkRig rig;
        rig.put(rig.module());
        rig.device.setModuleId(answeringMid);
        rig.device.setReply(QStringLiteral("sys.wifi_scan_sync"),
                            js(R"({"params":{"items":[{"ssid":"Home","rssi":-40,"encryption":3},{"ssid":"Cafe","rssi":-60,"encryption":0}]}})"));
        rig.device.setReply(QStringLiteral("lconfig.set"), js(setReply.toUtf8().constData()));
        ScreenArgs args = ScreenArgs::record(QStringLiteral("M1"), LConfigM::fromMap(js(R"({"ssid":"Home","password":"secret","rc":2})")));
        args.text = rig.device.address();
        QWidget* page = rig.navigator->open(Screen::moduleNetworkSettings, args);
        QVERIFY(qobject_cast<ModuleNetworkSettingsV*>(page));
        rig.click(QStringLiteral("wifi-scan-button"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.named(QStringLiteral("wifi-network-Cafe")), kLoopback);
        rig.click(QStringLiteral("network-save-button"));
        if (closes) {
            QTRY_COMPARE_WITH_TIMEOUT(rig.topName(), QStringLiteral("firstPage"), kLoopback);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(rig.ui.errors, QStringList{"Error configuring module"}, kLoopback);
            QCOMPARE(rig.top(), page);
        }
        const QStringList expected = answeringMid == u"M1"
                                         ? QStringList{"sys.wifi_scan_sync", "config.get", "lconfig.set"}
                                         : QStringList{"sys.wifi_scan_sync", "config.get"};
        QCOMPARE(rig.deviceMethods(), expected);
        if (answeringMid == u"M1")
            QCOMPARE(dumpJsonQ(rig.device.calls().last().body["params"]),
                     QStringLiteral(R"({"ssid":"Home","password":"secret","isAp":0,"rc":2,"reset":true})"));
    }
};

HALVO_TEST(NetworkSettingsTest)
#include "tst_network_settings.moc"
