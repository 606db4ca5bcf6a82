// Pictures of the alert screens for review: the alert rules screen (loaded, and with its
// sources unavailable), the rule editor sheet, the event history with its filter sheet and
// the per-user alarm screen, in light and dark, English and Persian, narrow and wide.
#include "support/FakeAlertBackend.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/HomeLinks.h"
#include "ui/notify/ChannelConfigSheets.h"
#include "ui/notify/EventsV.h"
#include "ui/notify/NotificationCard.h"
#include "ui/notify/NotificationSettingsV.h"
#include "ui/notify/NotificationSettingsV2.h"

#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace alertshots {

// Seven events over three days, each type with different optional fields, so the picture shows
// rows with and without actor, number, text and values. The times are fixed so that the data is
// the same in each run.
const char* kShotHistory = R"({"params":{"items":[
    {"type":"SS_TRG","msg2":"Front door","ts_server":"2023-12-31T20:10:00Z"},
    {"type":"SS_ARM","a":"remote","an":"Keyfob 1","ts_server":"2023-12-31T19:00:00Z"},
    {"type":"DO_CHG","v1":0,"v2":1,"act":"on","n":3,"sec":40,"a":"app","p":"windows","r":"local","an":"Sam","ap4":"09121234567","ts_server":"2023-12-31T12:00:00Z"},
    {"type":"SCH_RUN","v1":1,"msg2":"Morning","a":"schedule","ts_server":"2023-12-30T04:00:00Z"},
    {"type":"ESP_OFL","ts_server":"2023-12-30T02:00:00Z"},
    {"type":"ESP_ONL","ts_server":"2023-12-30T02:05:00Z"},
    {"type":"SS_DSM","a":"sms","ap4":"4567","ts_server":"2023-12-29T18:00:00Z"}]}})";

// Gives the same history for any argument. Being a plain function, the coroutine has no captured
// variables that would have to outlive it.
QCoro::Task<Json> history(QString) { co_return J(kShotHistory); }
// The id u1 must match the user that screens() reports as signed in, because the alarm page does
// not load when that user is missing from the record.
QCoro::Task<Json> userRecord(QString) {
    co_return J(R"({"users":[{"id":"u1"}],"notif":[{"uid":"u1","type":"SS_ALARM","ntype":"push"},
                                                {"uid":"u1","type":"SS_CHANGE","ntype":"sms"}]})");
}
// Only fills the constructor's save argument; screens() takes a picture of the page and never
// saves.
QCoro::Task<Json> userSaved(QString, Json) { co_return Json::object(); }

}  // namespace alertshots

using namespace alertshots;

// Each row walks through all the screens in one window, and the pictures are the result. The few
// checks only wait for loading to end.
class TestAlertShots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row sets its own mode and none restores it, so it is put back once after the last row.
    void cleanupTestCase() { resetShotMode(); }

    void screens_data() {
        addShotRowsByWidth({400, 1100});
    }
    void screens() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        QFETCH(int, width);
        // Applied before the window and pages are built, so that they are created in the right
        // theme and language.
        applyShotMode(dark, lang);
        // The first arg() fills two places at once and the second adds the width. A light row with
        // language "en" at 400 gives "light_en_400", which keeps the file names of the rows apart.
        const QString tag = QStringLiteral("%1_%2_%3").arg(dark ? "dark" : "light", lang).arg(width);
        NavHost rig(QSize(width, 860));
        StaticHomeLinks links;
        rig.ctx.links = &links;
        links.setBackend(WSReconnectStatus::connected);
        links.setDirect(QStringLiteral("m1"), PhoneDirectConnectionState::connected);
        links.setLocalIp(QStringLiteral("m1"), QStringLiteral("127.0.0.1"));
        FakeAlertBackend backend;
        backend.getall = [] {
            return J(R"({"params":[{"type":"SS_TRG","methods":["push","sms"]},{"type":"SS_ARM","methods":["push"]}]})");
        };
        backend.credit = [] { return std::optional<Json>(Json(125000)); };
        // Nothing is saved here, so one answer serves every method.
        backend.sim->answer = [](const Json&) { return DirectNotifRpcExchange{J(kSimGet), std::nullopt}; };

        auto* rules = new NotificationSettingsV2(rig.ctx, alertModule(), backend);
        rig.navigator->push(rules);
        saveShot(rig.window.get(), QStringLiteral("alerts_rules_") + tag);
        rules->openEditor(QStringLiteral("SS_TRG"));
        QApplication::processEvents();
        saveShot(rig.window.get(), QStringLiteral("alerts_editor_") + tag);
        // The sheet is looked up first because a key cannot be sent to a null widget. It is closed
        // before going back so that it does not cover the next picture.
        if (QWidget* sheet = rig.overlay(QStringLiteral("ruleEditorSheet"))) QTest::keyClick(sheet, Qt::Key_Escape);
        rig.navigator->backToFirst();

        // Both sources unavailable: banners, chips and reasons.
        links.setBackend(WSReconnectStatus::disconnected);
        // The direct link stays connected, and the module itself answers with an error instead of
        // a result. With the cloud link cut, neither source delivers rules.
        backend.sim->answer = [](const Json&) { return DirectNotifRpcExchange{std::nullopt, J(R"({"code":403})")}; };
        auto* down = new NotificationSettingsV2(rig.ctx, alertModule(), backend);
        rig.navigator->push(down);
        saveShot(rig.window.get(), QStringLiteral("alerts_rules_down_") + tag);
        down->openEditor(QStringLiteral("SS_TRG"));
        QApplication::processEvents();
        saveShot(rig.window.get(), QStringLiteral("alerts_editor_down_") + tag);
        if (QWidget* sheet = rig.overlay(QStringLiteral("ruleEditorSheet"))) QTest::keyClick(sheet, Qt::Key_Escape);
        rig.navigator->backToFirst();

        auto* events = new EventsV(rig.ctx, QStringLiteral("m1"), history);
        rig.navigator->push(events);
        // Without this wait the picture could show the loading state instead of the events.
        QTRY_VERIFY(!events->isLoading());
        saveShot(rig.window.get(), QStringLiteral("alerts_events_") + tag);
        events->openFilter();
        QApplication::processEvents();
        saveShot(rig.window.get(), QStringLiteral("alerts_events_filter_") + tag);
        if (QWidget* sheet = rig.overlay(QStringLiteral("eventFilterSheet"))) QTest::keyClick(sheet, Qt::Key_Escape);
        rig.navigator->backToFirst();

        auto* legacy = new NotificationSettingsV(rig.ctx, QStringLiteral("m1"), userRecord, userSaved,
                                                 [] { return std::optional<QString>(QStringLiteral("u1")); });
        rig.navigator->push(legacy);
        QTRY_VERIFY(legacy->isLoaded());
        saveShot(rig.window.get(), QStringLiteral("alerts_user_alarms_") + tag);
        rig.navigator->backToFirst();

        // The channel sheets are opened straight on the window, over the first page. Their
        // callbacks are empty because nothing is saved or tested.
        auto* tg = new TelegramConfigSheet(rig.window.get(), {}, {});
        tg->open();
        QApplication::processEvents();
        saveShot(rig.window.get(), QStringLiteral("alerts_telegram_") + tag);
        // Closed before the webhook sheet opens, since both lie on the same window and would
        // appear together.
        tg->dismiss();
        auto* wh = new WebhookConfigSheet(rig.window.get(), {}, {});
        wh->open();
        wh->headerNameEdit()->setText(QStringLiteral("Authorization"));
        wh->headerValueEdit()->setText(QStringLiteral("Bearer 123"));
        wh->addHeaderFromFields();
        QApplication::processEvents();
        saveShot(rig.window.get(), QStringLiteral("alerts_webhook_") + tag);
        wh->dismiss();

        auto* holder = new QWidget;
        auto* hl = new QVBoxLayout(holder);
        // The text is looked up in the translations of ModuleDetailsV, so the Persian pictures can
        // show it translated.
        hl->addWidget(new NotificationCard([] {}, QCoreApplication::translate("ModuleDetailsV", "Update device software")));
        // The stretch takes up the free height, so the card stays at the top in its natural size
        // and is not pulled over the whole page.
        hl->addStretch(1);
        rig.navigator->push(holder);
        saveShot(rig.window.get(), QStringLiteral("alerts_update_card_") + tag);
        rig.navigator->backToFirst();
    }
};
HALVO_TEST(TestAlertShots)
#include "tst_alert_shots.moc"
