// Pictures of the update banner, the persistent update dialog, the required-update page and
// the settings screen in English and Persian, light and dark: they must draw, show every
// character and mirror in Persian.
#include "../kit/UiFixture.h"
#include "app/theme/ThemeController.h"
#include "app/update/AppUpdatePolicyService.h"
#include "core/log/LogA.h"
#include "store/IKeyValueBox.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/settings/SettingsV.h"
#include "ui/update/AppUpdateGate.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace halvo;
using namespace halvo::test;

namespace {

// The answer the policy service gets from its fake fetch, the same for each picture except for the
// mode. Its build 40 is above the installed build 36 that the test puts in AppInfo, and 3.11.0 is
// above 3.10.0, so version and build agree that something newer exists.
Json shotDecision(const char* mode) {
    Json j = Json::object();
    j["mode"] = mode;
    j["policyRevision"] = 1;
    j["latestVersion"] = "3.11.0";
    j["latestBuild"] = 40;
    j["updateUrl"] = "https://example.invalid/get";
    j["message"] = Json{{"title", "New version"}, {"body", "A new version with fixes is ready."}};
    j["checkedAt"] = "2024-01-01T00:00:00Z";
    j["validUntil"] = "2024-03-01T00:00:00Z";
    return j;
}

// ThemeController needs a host to hand its changes to. This one drops them, so nothing the
// controller applies through it can replace the look and language that applyShotMode has set for
// the row.
struct NoApply final : IThemeHost {
    void applyThemeMode(ThemeMode) override {}
    void applyLocale(const std::optional<AppLocale>&) override {}
};

}  // namespace

class SettingsShotsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LogA::setPrintEnabled(false); }
    void cleanupTestCase() { resetShotMode(); }

    void surfaces_data() { addShotRows(); }
    void surfaces() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        applyShotMode(dark, lang);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const bool rtl = lang == QLatin1String("fa");

        // Window, clock and boxes are built anew for each mode, so a decision stored for one
        // picture cannot show up in the next.
        for (const char* mode : {"recommended", "persistent", "required"}) {
            UiHost host({900, 640});
            FakeClock clock;
            MemoryBox box;
            const Json answer = shotDecision(mode);
            // The coroutine reads the captured answer through its closure, so the closure has to
            // outlive the task. runSync below finishes the task while the policy still exists.
            AppUpdatePolicyService policy([answer](Json) -> QCoro::Task<Json> { co_return answer; },
                                          AppInfo{"HALVO", "example.app", "3.10.0", "36"}, box, clock, {});
            // The decision is fetched before the gate is built, so the gate finds it from the
            // start.
            runSync(policy.refresh(true));
            MemoryBox themeBox;
            NoApply apply;
            ThemeController theme(&themeBox, &apply);
            // The settings screen stands under the gate, as any page does in the app.
            auto* page = new SettingsV(theme, {QStringLiteral("3.10.0+36"), {}});
            auto* gate = new AppUpdateGate(policy, page, host.window.get());
            auto* lay = new QVBoxLayout(host.window.get());
            lay->setContentsMargins(0, 0, 0, 0);
            lay->addWidget(gate);
            // Lets the pending layout and show events run; the checks and the picture need the
            // finished window.
            QApplication::processEvents();
            QCOMPARE(gate->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
            // Wrapping the mode in QByteArray compares the text; two bare const char pointers
            // would compare addresses.
            const char* surface = QByteArray(mode) == "recommended"  ? "updateBanner"
                                  : QByteArray(mode) == "persistent" ? "persistentUpdateDialog"
                                                                     : "requiredUpdatePage";
            QWidget* shown = gate->findChild<QWidget*>(QString::fromLatin1(surface));
            QVERIFY(shown && shown->isVisible());
            saveShot(host.window.get(), QStringLiteral("UpdateGate_%1_%2").arg(QLatin1String(mode), tag));
        }
    }
};
HALVO_TEST(SettingsShotsTest)

#include "tst_settings_shots.moc"
