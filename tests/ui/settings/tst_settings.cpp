/*
 * Drives the settings page, the account deletion dialog and the update gate with simulated clicks
 * and keys, and the change notes and app lock services by direct calls. Widgets are found by
 * object name, so renaming one in the interface breaks its test here. Storage is in memory and
 * time in the service tests is a FakeClock that moves only when advanced. The tests that switch
 * language work on the shared ThemeManager instance, so each has to end in English, which other
 * tests expect at their start.
 */
#include "../kit/UiFixture.h"
#include "app/l10n/Localization.h"
#include "app/lock/AppLockService.h"
#include "app/theme/ThemeController.h"
#include "app/update/AppUpdatePolicyService.h"
#include "app/update/LatestChangesService.h"
#include "store/IKeyValueBox.h"
#include "store/ISecretStore.h"
#include "support/FakeClock.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "ui/kit/AppNotice.h"
#include "ui/settings/DeleteAccountDialog.h"
#include "ui/settings/SettingsV.h"
#include "ui/theme/ThemeManager.h"
#include "ui/update/AppUpdateGate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using namespace halvo;
using namespace std::chrono_literals;
using test::FakeClock;
using test::runSync;
using test::UiHost;

namespace {

// Builds the answer the update service would get. Its version 3.11.0 and build 40 are above the
// installed 3.10.0 and 36 used in gate(), which also compares the link and the version text with
// the values set here.
Json decision(const char* mode, int revision = 1) {
    Json j = Json::object();
    j["mode"] = mode;
    j["policyRevision"] = revision;
    j["latestVersion"] = "3.11.0";
    j["latestBuild"] = 40;
    j["updateUrl"] = "https://example.invalid/get";
    j["message"] = Json{{"title", "New version"}, {"body", "Please update."}};
    j["checkedAt"] = "2024-01-01T00:00:00Z";
    j["validUntil"] = "2024-03-01T00:00:00Z";
    return j;
}

// Swallows theme and language changes, so a test that only needs a controller leaves the
// application's look alone.
struct Applier final : IThemeHost {
    void applyThemeMode(ThemeMode) override {}
    void applyLocale(const std::optional<AppLocale>&) override {}
};

}  // namespace

class SettingsShellTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deleteAccount_data() {
        // The typed text is trimmed at its ends and then compared as text. Blanks around the
        // number pass, while a blank inside it or the local form without the country prefix fails.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "+989121234567" << true;
        QTest::newRow("blanks around") << "  +989121234567 " << true;
        QTest::newRow("space inside") << "+98912 1234567" << false;
        QTest::newRow("without prefix") << "09121234567" << false;
        QTest::newRow("empty") << "" << false;
    }
    void deleteAccount() {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        UiHost host;
        // The coroutine starts at once and stops where it waits for the user, so the dialog can be
        // looked up on the next line. Its answer is read from the task at the end.
        auto task = dDeleteAccount(QStringLiteral("+989121234567"));
        QWidget* dlg = host.overlay(QStringLiteral("dDeleteAccount"));
        QVERIFY(dlg);
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("phoneField"));
        auto* del = dlg->findChild<QPushButton*>(QStringLiteral("deleteButton"));
        QVERIFY(!del->isEnabled());
        field->setText(typed);
        QCOMPARE(del->isEnabled(), matches);
        // Return is pressed in both cases: with a match it confirms, and without one it must bring
        // up the error even though the button is disabled.
        QTest::keyClick(field, Qt::Key_Return);
        if (matches) {
            QCOMPARE(runSync(std::move(task)), std::optional<bool>(true));
            return;
        }
        // A wrong number keeps the dialog open with the error; typing clears it.
        auto* error = dlg->findChild<QLabel*>(QStringLiteral("errorText"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Phone number does not match"));
        QTest::keyClick(field, Qt::Key_1);
        QVERIFY(!error->isVisible());
        // Neither Escape nor a tap outside closes it; Cancel answers false.
        QTest::keyClick(dlg, Qt::Key_Escape);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(dlg->isVisible());
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        // Cancel gives a real false, not an empty optional.
        QCOMPARE(runSync(std::move(task)), std::optional<bool>(false));
    }

    // With no locale set the name is English. The region plays no part, so German with "AT" is
    // still "Deutsch", and a language without an entry, here "tr", falls back to English.
    void languageNames() {
        QCOMPARE(SettingsV::languageName(std::nullopt), QStringLiteral("English"));
        QCOMPARE(SettingsV::languageName(AppLocale{"fa", {}}), QStringLiteral("فارسی"));
        QCOMPARE(SettingsV::languageName(AppLocale{"de", "AT"}), QStringLiteral("Deutsch"));
        QCOMPARE(SettingsV::languageName(AppLocale{"ar", {}}), QStringLiteral("العربية"));
        QCOMPARE(SettingsV::languageName(AppLocale{"tr", {}}), QStringLiteral("English"));
    }

    void settingsLayoutAndTiles_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The rows show one column at 719 and two at 1100. They do not fix the exact width at
        // which the page changes over.
        QTest::newRow("phone 719") << 719 << 1;
        QTest::newRow("wide 1100") << 1100 << 2;
    }
    void settingsLayoutAndTiles() {
        QFETCH(int, width);
        QFETCH(int, columns);
        UiHost host({width, 800});
        MemoryBox box;
        Applier applier;
        ThemeController theme(&box, &applier);
        auto* page = new SettingsV(theme, {QStringLiteral("3.10.0+36"), {}}, host.window.get());
        page->resize(width, 800);
        page->show();
        QTRY_COMPARE(page->gridColumns(), columns);
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("languageTileSubtitle"))->text(), QStringLiteral("English"));
        // The version keeps its order inside a right-to-left sentence.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("aboutTileSubtitle"))->text(),
                 QStringLiteral("Version: \u20663.10.0+36\u2069"));
        auto* lockSwitch = page->findChild<QAbstractButton*>(QStringLiteral("appLockSwitch"));
        QVERIFY(!lockSwitch->isChecked());
        // A click must leave the switch off, in line with appLockStaysOff() below.
        QTest::mouseClick(lockSwitch, Qt::LeftButton);
        QVERIFY(!lockSwitch->isChecked());
    }

    // The language sheet marks the current language, stores the chosen one and the window
    // mirrors; the theme sheet's marks follow the controller while it is open.
    void languageAndThemeSheets() {
        UiHost host({900, 700});
        MemoryBox box;
        // The real ThemeManager is the host here, because the page mirrors only if the new
        // language reaches the application. Applier would drop it.
        ThemeController theme(&box, &ThemeManager::instance());
        auto* page = new SettingsV(theme, {QStringLiteral("3.10.0+36"), {}}, host.window.get());
        page->resize(900, 700);
        page->show();
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("languageTile")), Qt::LeftButton);
        QWidget* sheet = nullptr;
        // The assignment inside the check is repeated on each try, so sheet holds the overlay as
        // soon as it appears.
        QTRY_VERIFY((sheet = host.overlay(QStringLiteral("languageSheet"))));
        QVERIFY(sheet->findChild<QRadioButton*>(QStringLiteral("languageEntry_en"))->isChecked());
        auto* fa = sheet->findChild<QRadioButton*>(QStringLiteral("languageEntry_fa"));
        QTest::mouseClick(fa, Qt::LeftButton);
        QTRY_VERIFY(!host.overlay(QStringLiteral("languageSheet")));
        QTRY_COMPARE(theme.locale()->languageCode, QStringLiteral("fa"));
        QVERIFY(box.get(QStringLiteral("locale")).has_value());
        QTRY_COMPARE(page->layoutDirection(), Qt::RightToLeft);
        QTRY_COMPARE(page->findChild<QLabel*>(QStringLiteral("languageTileSubtitle"))->text(),
                     SettingsV::languageName(AppLocale{QStringLiteral("fa"), {}}));

        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("themeTile")), Qt::LeftButton);
        QTRY_VERIFY((sheet = host.overlay(QStringLiteral("themeSheet"))));
        // The buttons are named after the numeric value of the mode, so the name is built from the
        // enum and not written out.
        auto* system = sheet->findChild<QRadioButton*>(QStringLiteral("themeEntry_%1").arg(int(ThemeMode::System)));
        auto* dark = sheet->findChild<QRadioButton*>(QStringLiteral("themeEntry_%1").arg(int(ThemeMode::Dark)));
        QVERIFY(system->isChecked());
        // Set through the controller and not by a click, which proves that the open sheet listens
        // to it.
        runSync(theme.setThemeMode(ThemeMode::Dark));
        QVERIFY(dark->isChecked() && !system->isChecked());
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!host.overlay(QStringLiteral("themeSheet")));
        // Escape only closes the sheet; the mode set meanwhile stays.
        QCOMPARE(theme.themeMode(), ThemeMode::Dark);
        // Put the shared instance back. The next test expects a left-to-right page when it begins.
        runSync(theme.setLocale(AppLocale{QStringLiteral("en"), {}}));
        runSync(theme.setThemeMode(ThemeMode::System));
    }

    // A language of the other direction chosen while the page is open: the sections swap
    // sides at once, and texts that now wrap to more lines get the room (none is clipped).
    void openPageFollowsTheLanguage_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("two columns") << 1100;
        QTest::newRow("one column") << 500;
    }
    void openPageFollowsTheLanguage() {
        QFETCH(int, width);
        UiHost host({width, 800});
        MemoryBox box;
        ThemeController theme(&box, &ThemeManager::instance());
        auto* page = new SettingsV(theme, {QStringLiteral("3.10.0+36"), {}}, host.window.get());
        page->resize(width, 800);
        page->show();
        // A failed check returns from the function at once, so the language is restored by a guard
        // and not by a last line. The guard is declared after the controller and therefore runs
        // while that still exists.
        auto restore = qScopeGuard([&] { runSync(theme.setLocale(AppLocale{QStringLiteral("en"), {}})); });
        QApplication::processEvents();
        auto* appearance = page->findChild<QWidget*>(QStringLiteral("appearanceSection"));
        auto* protection = page->findChild<QWidget*>(QStringLiteral("protectionSection"));
        // Read after the events have run, when the layout has settled. With one column there are
        // no sides to swap, and that row checks only the direction and the label heights.
        const bool twoColumns = page->gridColumns() == 2;
        if (twoColumns) QVERIFY(appearance->x() < protection->x());
        runSync(theme.setLocale(AppLocale{QStringLiteral("fa"), {}}));
        QTRY_COMPARE(page->layoutDirection(), Qt::RightToLeft);
        QApplication::processEvents();
        if (twoColumns) QTRY_VERIFY(appearance->x() > protection->x());
        // Every label of the page has at least the height its text needs at its width.
        for (QLabel* l : page->findChildren<QLabel*>()) {
            // heightForWidth gives a usable height only for labels that wrap, and hidden or empty
            // ones have nothing to clip.
            if (!l->isVisibleTo(page) || !l->wordWrap() || l->text().isEmpty()) continue;
            QTRY_VERIFY2(l->height() >= l->heightForWidth(l->width()),
                         qPrintable(l->objectName() + QStringLiteral(": ") + l->text()));
        }
    }

    // Language after language through the sheet, as a user tries them: each choice holds
    // its own text (a choice freed twice broke the second switch of a session).
    void languageAfterLanguage() {
        UiHost host({900, 700});
        MemoryBox box;
        ThemeController theme(&box, &ThemeManager::instance());
        auto* page = new SettingsV(theme, {QStringLiteral("3.10.0+36"), {}}, host.window.get());
        page->resize(900, 700);
        page->show();
        // The order covers changes of direction and changes within one: left to right into
        // Persian, on to Arabic, back with German, then English. Each sheet is checked in the
        // language chosen on the pass before, so the Arabic pass looks at a Persian sheet. Ending
        // with "en" leaves the shared instance in English.
        for (const char* code : {"fa", "ar", "de", "en"}) {
            const QString lang = QString::fromLatin1(code);
            QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("languageTile")), Qt::LeftButton);
            QWidget* sheet = nullptr;
            QTRY_VERIFY((sheet = host.overlay(QStringLiteral("languageSheet"))));
            // The marks stand in one column at the reading start of the interface, whatever
            // the direction of each language's own name; the title starts there too.
            const QList<QRadioButton*> radios = sheet->findChildren<QRadioButton*>();
            // One button per language in the loop above; a new language changes both.
            QCOMPARE(radios.size(), 4);
            for (QRadioButton* r : radios) {
                QCOMPARE(r->layoutDirection(), page->layoutDirection());
                QCOMPARE(r->x(), radios.front()->x());
                QCOMPARE(r->width(), radios.front()->width());
            }
            auto* title = sheet->findChild<QLabel*>(QStringLiteral("dialogTitle"));
            // visualAlignment turns a leading alignment into the side really used: AlignLeft in a
            // right-to-left title becomes AlignRight. It also sets AlignAbsolute, which belongs to
            // the horizontal mask, so that flag is removed or the comparison would fail.
            QCOMPARE(QStyle::visualAlignment(title->layoutDirection(), title->alignment()) & ~Qt::AlignAbsolute & Qt::AlignHorizontal_Mask,
                     page->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
            QTest::mouseClick(sheet->findChild<QRadioButton*>(QStringLiteral("languageEntry_") + lang), Qt::LeftButton);
            QTRY_VERIFY(!host.overlay(QStringLiteral("languageSheet")));
            QTRY_COMPARE(theme.locale()->languageCode, lang);
            // The controller's value alone would not show that the loaded texts changed too.
            QCOMPARE(Localization::activeLanguage(), lang);
            QCOMPARE(page->findChild<QLabel*>(QStringLiteral("languageTileSubtitle"))->text(),
                     SettingsV::languageName(AppLocale{lang, {}}));
        }
    }

    // Each mode gets its own surface; "Update now" opens the decision's link.
    void gate_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("surface");
        // Whether the wrapped pages can still be seen; only the required mode hides them.
        QTest::addColumn<bool>("childVisible");
        QTest::newRow("none") << "none"
                              << "" << true;
        QTest::newRow("recommended") << "recommended"
                                     << "updateBanner" << true;
        QTest::newRow("persistent") << "persistent"
                                    << "persistentUpdateDialog" << true;
        QTest::newRow("required") << "required"
                                  << "requiredUpdatePage" << false;
    }
    void gate() {
        QFETCH(QString, mode);
        QFETCH(QString, surface);
        QFETCH(bool, childVisible);
        UiHost host;
        FakeClock clock;
        MemoryBox box;
        const Json answer = decision(mode.toUtf8().constData());
        AppUpdatePolicyService policy([answer](Json) -> QCoro::Task<Json> { co_return answer; },
                                      AppInfo{"HALVO", "example.app", "3.10.0", "36"}, box, clock, {});
        // The decision must be in place before the gate is built, since the surfaces are checked
        // right after show() without waiting.
        runSync(policy.refresh(true));
        auto* child = new QWidget;
        child->setObjectName(QStringLiteral("pages"));
        auto* gate = new AppUpdateGate(policy, child, host.window.get());
        gate->resize(host.window->size());
        gate->show();
        QCOMPARE(child->isVisible(), childVisible);
        for (const char* name : {"updateBanner", "persistentUpdateDialog", "requiredUpdatePage"}) {
            QWidget* w = gate->findChild<QWidget*>(QString::fromLatin1(name));
            // All three names are checked in every row, so a second surface showing next to the
            // expected one fails too. A surface that was never created counts as not visible, and
            // the empty name of the "none" row matches none of them.
            QCOMPARE(w && w->isVisible(), surface == QLatin1String(name));
        }
        // A banner leaves going back free, while the persistent dialog and the required page block
        // it.
        QCOMPARE(gate->allowsBack(), mode == "none" || mode == "recommended");
        if (surface.isEmpty()) return;
        QList<QUrl> opened;
        // Records the link in place of opening it, and returns true to report success.
        Utils::setUrlOpener([&opened](const QUrl& u) {
            opened.append(u);
            return true;
        });
        auto* surfaceWidget = gate->findChild<QWidget*>(surface);
        QTest::mouseClick(surfaceWidget->findChild<QPushButton*>(QStringLiteral("updateNowButton")), Qt::LeftButton);
        // The opener holds a reference to the local list, so it is removed before the comparison,
        // which returns early when it fails.
        Utils::setUrlOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl("https://example.invalid/get")});
        // "Continue" removes the dialog and frees going back again.
        if (mode == "persistent") {
            QTest::mouseClick(surfaceWidget->findChild<QPushButton*>(QStringLiteral("continueButton")), Qt::LeftButton);
            QTRY_VERIFY(!gate->findChild<QWidget*>(QStringLiteral("persistentUpdateDialog")));
            QVERIFY(gate->allowsBack());
        }
        if (mode == "required") {
            // The pill has to name the offered version, not the installed 3.10.0.
            QVERIFY(gate->findChild<QLabel*>(QStringLiteral("versionPill"))->text().contains("3.11.0"));
        }
    }

    void latestChanges_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first run") << ""
                                   << "3.10.0+36" << false;
        QTest::newRow("older build") << "3.10.0+35"
                                     << "3.10.0+36" << true;
        // The versions are compared as text. After the common "3." the "9" sorts behind the "1",
        // so the stored "3.9.0+30" counts as later than "3.10.0+36" and no notes appear. In the
        // row above, the last digit decides, 5 before 6.
        QTest::newRow("text order says older") << "3.9.0+30"
                                               << "3.10.0+36" << false;
        QTest::newRow("same") << "3.10.0+36"
                              << "3.10.0+36" << false;
    }
    void latestChanges() {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(bool, shown);
        FakeClock clock;
        MemoryBox box;
        // The first run is a box without the key, not one holding an empty text.
        if (!stored.isEmpty()) box.put("version", jsonText(stored));
        int notes = 0;
        QString title;
        LatestChangesService svc(box, current, clock, [&](QString t, QString) -> QCoro::Task<> {
            ++notes;
            title = t;
            co_return;
        });
        bool done = false;
        // Task and flag are parameters and not captures: the lambda object is gone after this
        // statement, while parameters live on in the coroutine's frame. It runs until the service
        // waits on the clock and sets the flag once run() has finished.
        [](QCoro::Task<> t, bool* d) -> QCoro::Task<> {
            co_await std::move(t);
            *d = true;
        }(svc.run(), &done);
        // The service finishes after a full 2000 ms: at 1999 it is still waiting, and one more
        // completes it. The wait is the same when there is nothing to show.
        clock.advance(1999ms);
        QVERIFY(!done);
        clock.advance(1ms);
        // The resumed coroutine may need the event loop to get to its end.
        QTRY_VERIFY(done);
        QCOMPARE(notes, shown ? 1 : 0);
        if (shown) QCOMPARE(title, QStringLiteral("Update ") + current);
        // The running version is stored in every row, shown or not, so the next start compares
        // against it.
        QCOMPARE(toQ(box.get("version")->get<std::string>()), current);
    }

    // A stored hash and salt do not turn the lock on, even after reload() has had the chance to
    // read them. Going to the background then records no time, so coming back 600 seconds later
    // has nothing to measure and does not lock.
    void appLockStaysOff() {
        FakeClock clock;
        MemorySecretStore secrets;
        secrets.write("appLock.pinHash", "h");
        secrets.write("appLock.pinSalt", "s");
        AppLockService lock(secrets, clock);
        lock.reload();
        QVERIFY(!lock.enabled());
        QVERIFY(!lock.locked());
        lock.markBackgrounded();
        clock.advance(600s);
        QVERIFY(!lock.handleResumed());
        QVERIFY(!lock.backgroundedAt());
    }
};
HALVO_TEST(SettingsShellTest)
#include "tst_settings.moc"
