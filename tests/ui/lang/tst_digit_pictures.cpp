// Pictures of the places where numbers from several sources meet, in Persian and Arabic: the
// schedule cards, the connectivity sheet over Wi-Fi and cellular, the module information.
// They must draw every character; a person checks on them that each text keeps one digit
// script and that signal values, versions and addresses read left to right.
#include "../RouteRig.h"
#include "core/time/Clock.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/home/ConnectivitySheet.h"
#include "ui/home/DeviceLinkStatus.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

// Rows of the right-to-left languages and German (the longest words), light and dark.
void addLanguageRows() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("dark");
    for (const char* l : {"fa", "ar", "de"})
        for (const bool dark : {false, true})
            QTest::addRow("%s_%s", l, dark ? "dark" : "light") << QString::fromLatin1(l) << dark;
}

}  // namespace

class DigitPicturesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { resetShotMode(); }

    void pictures_data() {
        QTest::addColumn<QString>("lang");
        for (const char* l : {"fa", "ar"}) QTest::newRow(l) << QString::fromLatin1(l);
    }
    void pictures() {
        QFETCH(QString, lang);
        const auto mode = shotModeScope(false, lang);
        RouteRig rig({420, 860});
        for (const Screen s : {Screen::schedules, Screen::moduleInfo}) {
            QVERIFY(rig.open(RouteCase{screenKey(s), s, ScreenArgs::module(QStringLiteral("M1"))}));
            saveShot(rig.window.get(), QStringLiteral("digits_%1_%2").arg(screenKey(s), lang));
            rig.closeAll();
        }
        // Unreachable, so the sheet also says when the module last reported; Wi-Fi with its
        // signal and a roaming SIM with its chain.
        ModuleVM vm = routeModule();
        vm.statusFlags = StatusFlags(512);
        vm.rssi = -58;
        vm.simStatusFlags = SimStatusFlags(16 | 32 | 64 | 128 | 2048 | 4096 | 9);
        vm.uat = Clock::defaultClock().now() - std::chrono::minutes(75);  // the sheet reads the real clock
        // Framed as the sheet's card frames it: the sheet has no margins of its own, and drawn
        // bare its texts touch the picture's edges as if cut.
        QWidget card;
        auto* frame = new QVBoxLayout(&card);
        frame->setContentsMargins(20, 12, 20, 16);
        frame->addWidget(new ConnectivitySheet(vm, nullptr, &card));
        card.resize(420, card.sizeHint().height());
        card.show();
        saveShot(&card, QStringLiteral("digits_connectivity_%1").arg(lang));
    }

    // The settings hub, a rule editor and the schedule cards at a phone's width in each
    // language and look: every character drawn.
    void pagesInEveryLanguage_data() { addLanguageRows(); }
    void pagesInEveryLanguage() {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        const auto mode = shotModeScope(dark, lang);
        RouteRig rig({420, 860});
        const ModuleVM m = routeModule();
        const QString mid = QStringLiteral("M1");
        for (const RouteCase& c :
             {RouteCase{screenKey(Screen::settings), Screen::settings, {}},
              RouteCase{screenKey(Screen::ruleDetails), Screen::ruleDetails, ScreenArgs::record(mid, m.ifts->first())},
              RouteCase{screenKey(Screen::schedules), Screen::schedules, ScreenArgs::module(mid)}}) {
            QVERIFY2(rig.open(c), qPrintable(c.name));
            saveShot(rig.window.get(), QStringLiteral("lang_%1_%2_%3")
                                           .arg(c.name, lang, dark ? QStringLiteral("dark") : QStringLiteral("light")));
            rig.closeAll();
        }
    }

    // The connectivity sheet as the module page opens it, in a window 420 px wide read right
    // to left: every part of it stands inside the sheet's visible width, none cut at an edge.
    void connectivitySheetFitsNarrowWindow_data() { addLanguageRows(); }
    void connectivitySheetFitsNarrowWindow() {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        const auto mode = shotModeScope(dark, lang);
        RouteRig rig({420, 860});
        ModuleVM vm = routeModule();
        vm.statusFlags = StatusFlags(512);
        vm.rssi = -58;
        vm.simStatusFlags = SimStatusFlags(16 | 32 | 64 | 128 | 2048 | 4096 | 9);
        vm.uat = rig.clock.now() - std::chrono::minutes(75);
        rig.put(vm);
        QVERIFY(rig.open(RouteCase{screenKey(Screen::moduleDetails), Screen::moduleDetails,
                                   ScreenArgs::module(QStringLiteral("M1"))}));
        auto* pill = rig.window->findChild<DeviceLinkStatus*>();
        QVERIFY(pill);
        QTest::keyClick(pill, Qt::Key_Return);
        QWidget* sheet = nullptr;
        QTRY_VERIFY((sheet = rig.named<QWidget>(QStringLiteral("connectivitySheet"))) && sheet->isVisible());
        RouteRig::settle();
        auto* scroll = qobject_cast<QScrollArea*>(sheet->parentWidget()->parentWidget());
        QVERIFY(scroll);
        QCOMPARE(sheet->layoutDirection(), lang == QLatin1String("de") ? Qt::LeftToRight : Qt::RightToLeft);
        const QRect seen = scroll->viewport()->rect();
        QVERIFY2(sheet->width() <= seen.width(),
                 qPrintable(QStringLiteral("sheet %1 px in a view of %2").arg(sheet->width()).arg(seen.width())));
        QStringList outside;
        for (QWidget* w : sheet->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->size().isEmpty()) continue;
            const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            if (at.left() < seen.left() || at.right() > seen.right())
                outside << QStringLiteral("%1 %2 (%3..%4 of 0..%5)")
                               .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                               .arg(at.left())
                               .arg(at.right())
                               .arg(seen.right());
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
        saveShot(rig.window.get(), QStringLiteral("connectivity_420_%1_%2")
                                       .arg(lang, dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
};

HALVO_TEST(DigitPicturesTest)
#include "tst_digit_pictures.moc"
