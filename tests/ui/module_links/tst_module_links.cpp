// Every page of one module, as the app's routes build it, says under its app bar that the
// module cannot be reached while its link is down, in the app's own direction, and drops the
// line once the module is back.
#include "../RouteRig.h"
#include "support/TestRegistry.h"
#include "ui/kit/HomeLinks.h"
#include "ui/page/ModulePage.h"

#include <QGuiApplication>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Screens about no module at all.
const QList<Screen>& screensOfNoModule() {
    static const QList<Screen> screens{Screen::languageInit,    Screen::loginPhone,    Screen::loginCode,
                                      Screen::home,            Screen::settings,      Screen::homeLocations,
                                      Screen::homeLocationManualOrder, Screen::devices, Screen::supportHub,
                                      Screen::supportTicket,   Screen::newSupportTicket};
    return screens;
}

// Screens of one module that never ask the module: the backend answers them (sharing, the
// event history, the per-user alarms; the alert rules show a banner per source they could not
// read), or they hand their result back to the editor that opened them, which waits for the
// link itself.
const QList<Screen>& screensWithoutTheLink() {
    static const QList<Screen> screens{Screen::shareWith,        Screen::events,
                                      Screen::notificationSettings, Screen::notificationSettingsLegacy,
                                      Screen::scheduleOutputEditor, Screen::ruleConditions,
                                      Screen::ruleActionType,   Screen::ruleSwitchAction,
                                      Screen::ruleNotifyAction, Screen::ruleSmsAction,
                                      Screen::ruleCallAction};
    return screens;
}

// The pages that follow the link: every route's case about a module, and the two settings
// forms the routes open only with a stored configuration.
QList<RouteCase> linkCases() {
    QList<RouteCase> cases;
    for (const RouteCase& c : RouteRig::cases())
        if (!c.args.mid.isEmpty() && !screensWithoutTheLink().contains(c.screen)) cases << c;
    const QString mid = QStringLiteral("M1");
    cases << RouteCase{screenKey(Screen::deviceSettings), Screen::deviceSettings, ScreenArgs::module(mid)}
          << RouteCase{screenKey(Screen::securitySettings), Screen::securitySettings,
                       ScreenArgs::record(mid, ConfigM::fromMap(js(R"({"mid":"M1","nodeName":"Greenhouse"})")))};
    return cases;
}

}  // namespace

class ModuleLinksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    // A screen added later is either tested below or said to need no link.
    void everyScreenIsDecided() {
        QList<Screen> tested;
        for (const RouteCase& c : linkCases()) tested << c.screen;
        for (Screen s : allScreens()) {
            const int places = int(tested.contains(s)) + int(screensOfNoModule().contains(s)) +
                               int(screensWithoutTheLink().contains(s));
            QVERIFY2(places == 1, qPrintable(screenKey(s) + QStringLiteral(": in %1 lists").arg(places)));
        }
    }

    void lineFollowsTheLink_data() {
        QTest::addColumn<int>("index");
        const QList<RouteCase> cases = linkCases();
        for (int i = 0; i < cases.size(); ++i) QTest::newRow(qPrintable(cases[i].name)) << i;
    }
    void lineFollowsTheLink() {
        QFETCH(int, index);
        // Right to left: pages laid out left to right in every language still show the
        // sentence in the user's direction.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        StaticHomeLinks links;  // no local socket, no cloud
        RouteRig rig({900, 720});
        // The form of the module's name opens only with a stored configuration.
        rig.bench.f.data->set(js(R"({"t":"config","mid":"M1","nodeName":"Greenhouse"})"));
        rig.ctx.links = &links;
        const RouteCase c = linkCases().at(index);
        QWidget* page = rig.open(c);
        QVERIFY2(page, qPrintable(c.name + QStringLiteral(": no page")));
        QCOMPARE(page, rig.top());
        auto* line = page->findChild<QLabel*>(page->objectName() + QStringLiteral(".moduleLink"));
        QVERIFY2(line, qPrintable(page->objectName() + QStringLiteral(" has no link line")));
        QVERIFY(line->isVisibleTo(page));
        QCOMPARE(line->text(), ModulePage::unreachableText());
        QCOMPARE(line->layoutDirection(), Qt::RightToLeft);

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        RouteRig::settle();
        QVERIFY(!line->isVisibleTo(page));

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::unavailable);
        RouteRig::settle();
        QVERIFY(line->isVisibleTo(page));
        rig.closeAll();
    }
};

HALVO_TEST(ModuleLinksTest)
#include "tst_module_links.moc"
