// The home screen with two demo-like modules, and the connectivity sheet, in light and
// dark, English and Persian: saved for review and checked to have drawn every character
// of their texts and to mirror in Persian.
#include "HomeFixture.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/home/HomeView.h"
#include "ui/kit/Navigator.h"

#include <QApplication>

using namespace halvo;
using namespace halvo::test;

class TestHomeScreenshots : public QObject {
    Q_OBJECT

    void setMode(bool dark, const QString& lang) {
        ThemeManager::instance().ensureInstalled();
        ThemeManager::instance().applyDark(dark);
        Localization::apply(AppLocale{lang, {}});
        ThemeManager::instance().applyLocale(AppLocale{lang, {}});
        QApplication::processEvents();
    }

    void save(QWidget* w, const QString& name) {
        QApplication::processEvents();
        const QImage img = w->grab().toImage();
        QVERIFY(!img.isNull());
        QVERIFY2(distinctColours(img) > 20, qPrintable(name + QStringLiteral(" looks blank")));
        const QStringList missing = missingGlyphs(w);
        QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing.join(QStringLiteral("; "))));
        QVERIFY(img.save(QDir(shotDir()).filePath(name + QStringLiteral(".png"))));
    }

private Q_SLOTS:
    void cleanupTestCase() { resetShotMode(); }

    void home_data() { addShotRows(); }
    void home() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        setMode(dark, lang);
        const bool fa = lang == u"fa";
        auto t = [fa](const char* en, const char* persian) { return QString::fromUtf8(fa ? persian : en); };

        auto source = std::make_shared<MapSource>();
        // A relay board on Wi-Fi with a SIM, reachable directly; a water-level module
        // reachable only through the cloud, with a locked output.
        ModuleVM relay = module(QStringLiteral("KR-0001"), t("Living room", "پذیرایی"),
                                {output(0, 1, t("Ceiling light", "چراغ سقف")), output(1, 0, t("Fan", "پنکه")),
                                 output(2, 0), output(3, 1, t("Garden pump", "پمپ باغ"))},
                                512 | StatusFlags::simHardware | StatusFlags::remoteAccessEnabled);
        relay.rssi = -58;
        relay.pn = QStringLiteral("KORA-4R");
        relay.simStatusFlags = SimStatusFlags(16 | 32 | 64 | 128 | 11);
        ModuleVM tank = module(QStringLiteral("NV-0002"), t("Roof tank", "مخزن پشت بام"),
                               {output(0, 0, t("Valve", "شیر آب")), output(1, 1, t("Siren", "آژیر"), 1)},
                               2048 | StatusFlags::remoteAccessEnabled);
        tank.type = ModuleType::NIVO;
        tank.pn = QStringLiteral("NIVO-PRO");
        const Micros up = ts::fromEpochMillis(1704067200000);
        tank.reportedPresence = CloudPresence::connected;
        tank.presenceReceivedAt = up + std::chrono::seconds(5);
        relay.reportedPresence = CloudPresence::connected;
        relay.presenceReceivedAt = up + std::chrono::seconds(5);
        source->put(relay);
        source->put(tank);
        ModuleListModel model(source);
        StaticHomeLinks links;
        links.setDirect(relay.mid, PhoneDirectConnectionState::connected);
        links.setBackend(WSReconnectStatus::connected, up);

        QWidget window;
        window.resize(1180, 620);
        HomeViewDeps deps;
        deps.modules = &model;
        deps.links = &links;
        auto* home = createHomeView(deps, &window);
        home->resize(window.size());
        window.show();
        Navigator::setHost(&window);
        QTRY_VERIFY(model.isLoaded());
        QApplication::processEvents();
        auto* title = home->findChild<QWidget*>(QStringLiteral("moduleName-KR-0001"));
        auto* pill = home->findChild<QWidget*>(QStringLiteral("linkStatus-KR-0001"));
        QVERIFY(title && pill);
        const int tx = title->mapTo(home, QPoint()).x(), px = pill->mapTo(home, QPoint()).x();
        QVERIFY2(fa ? px < tx : px > tx, "the pill stands at the end of the header");
        save(&window, QStringLiteral("home_%1").arg(QString::fromLatin1(QTest::currentDataTag())));

        // A narrow window: one column.
        window.resize(560, 760);
        home->resize(window.size());
        save(&window, QStringLiteral("home_narrow_%1").arg(QString::fromLatin1(QTest::currentDataTag())));

        // The connectivity sheet of the relay board.
        QTest::mouseClick(pill, Qt::LeftButton);
        QTRY_VERIFY(window.findChild<QWidget*>(QStringLiteral("connectivitySheet")));
        save(&window, QStringLiteral("home_sheet_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        auto* confirm = window.findChild<QAbstractButton*>(QStringLiteral("connectivityConfirm"));
        QVERIFY(confirm);
        confirm->click();
        QApplication::processEvents();
        Navigator::setHost(nullptr);
    }
};

HALVO_TEST(TestHomeScreenshots)
#include "tst_home_screenshots.moc"
