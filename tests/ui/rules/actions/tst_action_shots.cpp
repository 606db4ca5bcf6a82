// Pictures of the notification, SMS and call action editors in English and Persian, light
// and dark, narrow and wide: they must draw, show every character, keep phone numbers left
// to right and mirror in Persian.
#include "../RulesRig.h"
#include "core/log/LogA.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/rules/actions/ActionParts.h"

#include <QLineEdit>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Opens the action editors and the action type chooser one after another and saves a picture of
// each for the size, language and theme of the current row. A single rig serves the whole table of
// pages for one size: a page is opened with its action, checked for direction, saved, and closed
// again before the next. The module claims the security, infrared and modem capabilities, so
// options that depend on them can appear.
class ActionShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() { addShotRows(); }
    void screens() {
        // The name becomes part of the picture's file name, so it has to be unique in the table;
        // the "sms" row, for example, is saved as rule_action_sms_ followed by the ending for size
        // and mode.
        const struct {
            Screen screen;
            const char* action;
            const char* name;
        } pages[] = {
            {Screen::ruleNotifyAction, R"({"t":2,"message":"Water on the basement floor"})", "notify"},
            {Screen::ruleNotifyAction, R"({"t":2,"dyn":1})", "notify_auto"},
            {Screen::ruleSmsAction, R"({"t":3,"ph":"+98 912 123 4567","message":"Door opened while armed"})", "sms"},
            {Screen::ruleSmsAction, R"({"t":3,"message":"\u0647\u0634\u062f\u0627\u0631"})", "sms_unicode_nophone"},
            {Screen::ruleCallAction, R"({"t":4,"ph":"+1 704 440 9318"})", "call"},
            {Screen::ruleCallAction, R"({"t":4,"ph":"0912","dur":45})", "call_missed"},
            {Screen::ruleSwitchAction, R"({"t":1,"i":5,"s":1,"dur":30,"del":5})", "switch"},
            {Screen::ruleActionType, R"({"t":1})", "chooser"},
        };
        shootNarrowAndWide([&](QSize size, const QString& end, const QString& lang) {
            RulesRig rig(size);
            rig.put(ruleModule(1, "[]", ConfigFlags::securitySystem | ConfigFlags::irTransmit | ConfigFlags::simModem));
            for (const auto& p : pages) {
                rules::RuleActionArgs args{ThenBase::fromMap(js(p.action))};
                rig.navigator->open(p.screen, ScreenArgs::record(QStringLiteral("M1"), args));
                // Handles the events that opening the page has queued, before its layout is
                // checked and drawn.
                QTest::qWait(0);
                QWidget* page = rig.top();
                QCOMPARE(page->layoutDirection(), lang == u"fa" ? Qt::RightToLeft : Qt::LeftToRight);
                // Single-line entries must stay left to right even when the page around them is
                // mirrored for Persian. Entries without a line edit are skipped.
                for (ActionEntry* e : page->findChildren<ActionEntry*>())
                    if (e->lineEdit()) QCOMPARE(e->lineEdit()->layoutDirection(), Qt::LeftToRight);
                saveShot(rig.window.get(), QStringLiteral("rule_action_%1_%2").arg(QLatin1String(p.name), end));
                // Closes the page just drawn, so each picture starts from the first page and the
                // stack does not grow.
                rig.navigator->backToFirst();
            }
        });
    }
};

HALVO_TEST(ActionShotsTest)
#include "tst_action_shots.moc"
