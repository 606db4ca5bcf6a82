/*
 * Checks theme and language from the stored value to the pixels on screen. Controller tests feed a
 * ThemeController from an in-memory box and watch either a recording host or the real
 * ThemeManager; widget tests open dialogs, the language page and single controls, then read texts,
 * focus and colours back. Theme, language and the service registry are shared by the whole
 * application, so cleanup() puts them back after each row. Stored settings change through tasks,
 * which runSync drives to their end, while effects that need the event loop are awaited with QTRY
 * checks.
 */
#include "UiFixture.h"
#include "app/l10n/AppLocalizations.h"
#include "app/l10n/Localization.h"
#include "app/theme/ThemeController.h"
#include "core/module/SensorType.h"
#include "core/schedule/ScheduleM.h"
#include "core/util/ServiceRegistry.h"
#include "support/LayoutChecks.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Kit.h"
#include "ui/login/LanguageInitV.h"
#include "ui/shell/Routes.h"
#include "ui/theme/FontPrimer.h"
#include "ui/theme/Theme.h"

#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTest>
#include <QXmlStreamReader>

using namespace halvo;
using halvo::test::NavHost;
using halvo::test::runSync;
using halvo::test::UiHost;

namespace {

// The first-run language page as the shell opens it: through the routes, over a first page.
LanguageInitV* openLanguagePage(NavHost& host, ThemeController* theme) {
    // The context is filled before open(), because the factory builds the page from it. The
    // factory keeps a reference to host and must not outlive it. theme may be null, and the result
    // is null when the opened page is of another type, so callers check it.
    host.ctx.theme = theme;
    host.navigator->setFactory([&host](Screen s, const ScreenArgs& a) { return routes::create(host.ctx, s, a); });
    return qobject_cast<LanguageInitV*>(host.navigator->open(Screen::languageInit));
}

// Stands in for ThemeManager where a test needs to know what the controller asked for and how
// often. Modes are kept in order with repeats, so a second call shows up as a longer list; for
// locales the calls are counted and the value is ignored.
struct RecordingHost : IThemeHost {
    QList<ThemeMode> modes;
    int locales = 0;
    void applyThemeMode(ThemeMode m) override { modes.append(m); }
    void applyLocale(const std::optional<AppLocale>&) override { ++locales; }
};

}  // namespace

class TestTheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fonts are primed one per turn of the event loop, so what else the UI thread has to do
    // gets through between them; priming ends when all are done, when it is no longer
    // wanted, or with its owner.
    void fontPrimerTakesOneFontPerTurn_data() {
        // The 99 lies well above the four fonts, so it never ends the priming. With 2, the
        // question is answered yes for asked = 0 and 1 and no at 2, which leaves two fonts primed.
        QTest::addColumn<int>("wantedFor");  // turns the owner still wants it
        QTest::addColumn<bool>("ownerGoes");
        QTest::addColumn<int>("primed");
        QTest::newRow("all") << 99 << false << 4;
        QTest::newRow("no longer wanted") << 2 << false << 2;
        QTest::newRow("owner gone") << 99 << true << 1;
    }
    // Uses a marker queued behind the primer's first turn to look in between two fonts, then lets
    // the primer end in one of the three ways and compares the count.
    void fontPrimerTakesOneFontPerTurn() {
        QFETCH(int, wantedFor);
        QFETCH(bool, ownerGoes);
        QFETCH(int, primed);
        auto owner = std::make_unique<QObject>();
        QList<QFont> fonts;
        // Four sizes make four different fonts of one family and weight.
        for (int px : {13, 17, 19, 23}) {
            QFont font = Theme::font(TextStyle::BodyMedium, QFont::Bold);
            font.setPixelSize(px);
            fonts << font;
        }
        int asked = 0;
        // The primer deletes itself at its end or goes with its owner; the QPointer turns null in
        // both cases, and the test waits for that.
        QPointer<FontPrimer> primer =
            FontPrimer::start(owner.get(), fonts, FontPrimer::sampleFor(QLocale(QLocale::Persian)),
                              [&asked, wantedFor] { return asked++ < wantedFor; });
        int ended = -1;
        // Connecting after start() is early enough because no font is primed until the event loop
        // turns, as the next check confirms.
        connect(primer, &FontPrimer::finished, this, [&ended](int count) { ended = count; });
        QCOMPARE(primer->primed(), 0);  // nothing before the event loop turns
        // A turn queued now runs after the first font, before the second.
        int seen = -1;
        // Queued calls run in the order they were posted, so this one comes after the turn start()
        // has queued and before the one that follows it.
        QMetaObject::invokeMethod(
            qApp, [&] { seen = primer ? primer->primed() : -1; }, Qt::QueuedConnection);
        QTRY_VERIFY(seen >= 0);
        QCOMPARE(seen, 1);
        // Deleting the owner here, with one font done, must take the primer along and leave the
        // other three untouched.
        if (ownerGoes) owner.reset();
        QTRY_VERIFY(!primer);
        // With the owner gone no final count is expected from finished, so the count seen in
        // between is compared instead.
        QCOMPARE(ownerGoes ? seen : ended, primed);
    }

    // QTest runs this after each row, also when a failed check has left the test early, so no test
    // has to undo its own language, theme or controller on every path.
    void cleanup() {
        Localization::apply(std::nullopt);
        ThemeManager::instance().applyLocale(std::nullopt);
        ThemeManager::instance().applyDark(false);
        ServiceRegistry::remove<ThemeController>();
    }

    void storedThemeMode_data() {
        // The column holds JSON text, not the bare value: "dark" carries its quotes, and 1 is a
        // number where a text is expected. Rows must parse, because the result of parseJson is
        // used unchecked.
        QTest::addColumn<QString>("stored");  // empty: absent
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << "\"light\"" << int(ThemeMode::Light);
        QTest::newRow("dark") << "\"dark\"" << int(ThemeMode::Dark);
        QTest::newRow("capital D") << "\"Dark\"" << int(ThemeMode::System);
        QTest::newRow("absent") << "" << int(ThemeMode::System);
        QTest::newRow("not a text") << "1" << int(ThemeMode::System);
    }
    void storedThemeMode() {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        MemoryBox box;
        // The absent row puts nothing, so the controller meets a missing key.
        if (!stored.isEmpty()) box.put(QStringLiteral("theme_mode"), *parseJson(stored.toUtf8()));
        RecordingHost rec;
        ThemeController tc(&box, &rec);
        tc.onInit();
        QCOMPARE(int(tc.themeMode()), mode);
        // The host is told exactly once, also when the stored value is unusable and the mode falls
        // back to System.
        QCOMPARE(rec.modes, QList<ThemeMode>{ThemeMode(mode)});
    }

    // Stored text is a language, an underscore and an optional country. Spaces around it and a
    // missing underscore are accepted, and the old code iw comes back as he.
    void storedLocale_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::newRow("fa_") << "fa_" << true << "fa"
                             << "";
        QTest::newRow("en_US") << "en_US" << true << "en"
                               << "US";
        QTest::newRow("de without _") << "de" << true << "de"
                                      << "";
        QTest::newRow("trimmed") << "  ar_ " << true << "ar"
                                 << "";
        QTest::newRow("deprecated code") << "iw_" << true << "he"
                                         << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
    }
    void storedLocale() {
        QFETCH(QString, stored);
        QFETCH(bool, present);
        QFETCH(QString, language);
        QFETCH(QString, country);
        MemoryBox box;
        box.put(QStringLiteral("locale"), jsonText(stored));
        RecordingHost rec;
        ThemeController tc(&box, &rec);
        tc.onInit();
        QCOMPARE(tc.locale().has_value(), present);
        // Without a usable locale the host must not be called at all.
        QCOMPARE(rec.locales, present ? 1 : 0);
        if (present) {
            // locale() is an optional, so it is opened only in rows that expect a value.
            QCOMPARE(tc.locale()->languageCode, language);
            QCOMPARE(tc.locale()->countryCode, country);
        }
    }

    // Writes with one controller and reads with another. The inner braces destroy the first, so
    // the second can know the values only from the box.
    void setLocaleStoresAndReloads() {
        MemoryBox box;
        {
            ThemeController tc(&box);
            runSync(tc.setLocale(AppLocale{QStringLiteral("de"), {}}));
            runSync(tc.setThemeMode(ThemeMode::Dark));
        }
        // The underscore is stored even without a country: de becomes "de_".
        QCOMPARE(box.get(QStringLiteral("locale"))->get<std::string>(), "de_");
        QCOMPARE(box.get(QStringLiteral("theme_mode"))->get<std::string>(), "dark");
        ThemeController again(&box);
        again.onInit();
        QCOMPARE(again.locale()->languageCode, QStringLiteral("de"));
        QCOMPARE(again.themeMode(), ThemeMode::Dark);
        QCOMPARE(Localization::activeLanguage(), QStringLiteral("de"));
    }

    // Support is decided by the language, so fa_IR counts as fa. Urdu has no text set of its own
    // and resolves to Arabic, not to the English used when no locale is given.
    void supportedLanguages_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("fa_IR") << "fa_IR" << true << "fa";
        QTest::newRow("ur") << "ur_" << false << "ar";
        QTest::newRow("en") << "en_" << true << "en";
    }
    void supportedLanguages() {
        QFETCH(QString, stored);
        QFETCH(bool, supported);
        QFETCH(QString, resolved);
        const auto l = AppLocale::fromStoredText(stored);
        // The rows must hold text that parses, since the optional is opened without a check.
        QCOMPARE(Localization::isSupported(*l), supported);
        QCOMPARE(Localization::resolveLanguage(l), resolved);
        QCOMPARE(Localization::resolveLanguage(std::nullopt), QStringLiteral("en"));
    }

    void textSetsAndDirection_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << "en"
                            << "Yes" << false << "Name";
        QTest::newRow("fa") << "fa"
                            << "بله" << true << "نام";
        QTest::newRow("de") << "de"
                            << "Ja" << false << "Name";
        QTest::newRow("ar") << "ar"
                            << "نعم" << true << "الاسم";
    }
    // Opens a dialog in the default language, switches with the dialog on screen, and reads the
    // new wording and direction from that same dialog.
    void textSetsAndDirection() {
        QFETCH(QString, lang);
        QFETCH(QString, yes);
        QFETCH(bool, rtl);
        QFETCH(QString, name);
        UiHost host;
        MemoryBox box;
        // This controller gets the real ThemeManager as its host, so the switch reaches the
        // application and its widgets, not just the box.
        auto tc = std::make_shared<ThemeController>(&box, &ThemeManager::instance());
        ServiceRegistry::put<ThemeController>(tc);
        // A dialog open before the switch retranslates at once.
        auto task = dConfirmation(QStringLiteral("Sure?"));
        runSync(tc->setLocale(AppLocale{lang, {}}));
        QApplication::processEvents();
        QWidget* dlg = host.overlay(QStringLiteral("dConfirmation"));
        QCOMPARE(dlg->findChild<QPushButton*>(QStringLiteral("confirmButton"))->text(), yes);
        // The direction is checked twice: for the application, which new widgets follow, and for
        // the dialog that was already open.
        QCOMPARE(QGuiApplication::layoutDirection() == Qt::RightToLeft, rtl);
        QCOMPARE(dlg->layoutDirection() == Qt::RightToLeft, rtl);
        // Services without a widget read the same set.
        QCOMPARE(l10n().localeName(), lang);
        QCOMPARE(l10n().name(), name);
        // PID is written the same in all four languages.
        QCOMPARE(l10n().controllerTypePID(), QStringLiteral("PID"));
        // Closes the dialog so that its task can finish before the host goes away.
        QTest::keyClick(dlg, Qt::Key_Escape);
        runSync(std::move(task));
    }

    // The device's country plays no part: de_AT gives de. A language without a text set, such as
    // French, gives en.
    void languageScreenPreselects_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("selected");
        QTest::newRow("German") << "de_AT"
                                << "de";
        QTest::newRow("French") << "fr_FR"
                                << "en";
        QTest::newRow("Persian") << "fa_IR"
                                 << "fa";
    }
    void languageScreenPreselects() {
        QFETCH(QString, device);
        QFETCH(QString, selected);
        QCOMPARE(LanguageInitV::initialCode(QLocale(device)), selected);
    }

    // Every text has its wording in every language: an unfinished or empty entry shows the
    // English text (or nothing) to the user; a translation that drops or adds a placeholder
    // loses a value or prints "%2" to the user.
    void textSetsComplete_data() {
        QTest::addColumn<QString>("lang");
        for (const char* l : {"en", "fa", "de", "ar"}) QTest::newRow(l) << QString::fromLatin1(l);
    }
    // Walks the translation source as a stream. A context's name comes before its messages and a
    // source before its translation, so the last name and source read belong to the translation at
    // hand and serve as its label in a failure.
    void textSetsComplete() {
        QFETCH(QString, lang);
        // Reads the .ts file from the source tree, where the unfinished marks are still present.
        QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../translations/halvo_%1.ts").arg(lang));
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
        QXmlStreamReader xml(&f);
        QString context, source;
        int entries = 0;
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        // Gives the distinct placeholders in sorted order, so a translation may reorder or repeat
        // them: "%2: %1, %1" and "%1 of %2" both give %1 and %2. A text that has lost %2 gives a
        // shorter list and fails.
        const auto placeholders = [](const QString& t) {
            QStringList out;
            for (auto it = placeholder.globalMatch(t); it.hasNext();) out << it.next().captured();
            out.sort();
            out.removeDuplicates();
            return out;
        };
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const bool unfinished = xml.attributes().value(QStringLiteral("type")) == u"unfinished";
                // readElementText accepts plain text only. A child element raises a reader error,
                // which ends the loop and is caught by the hasError check below.
                const QString text = xml.readElementText();
                ++entries;
                QVERIFY2(!unfinished && !text.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(context, source)));
                QVERIFY2(placeholders(text) == placeholders(source),
                         qPrintable(QStringLiteral("%1: %2 -> %3").arg(context, source, text)));
            }
        }
        // atEnd() is also true after an error, so without this check a broken file would pass with
        // the entries read so far.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString() + QString::number(xml.lineNumber())));
        // Keeps a file without a single translation from passing because nothing was compared.
        QVERIFY(entries > 0);

    }

    // Record labels from the core library come from the same text sets.
    void recordLabelsFollowLanguage_data() {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("sensorType");
        QTest::newRow("en") << "en"
                            << "1 hour and 5 seconds"
                            << "Humidity";
        QTest::newRow("de") << "de"
                            << "1 Stunde und 5 Sekunden"
                            << "Luftfeuchte";
        QTest::newRow("fa") << "fa"
                            << "۱ ساعت و ۵ ثانیه"
                            << "رطوبت";
    }
    // 3605 seconds are 1 hour, 0 minutes and 5 seconds; the expected texts leave the zero minutes
    // out and join the other two parts.
    void recordLabelsFollowLanguage() {
        QFETCH(QString, lang);
        QFETCH(QString, duration);
        QFETCH(QString, sensorType);
        Localization::apply(AppLocale{lang, {}});
        const QString d = ScheduleM::duration_to_readable(3605);
        const QString t = SensorType_t::toStringFa(3);
        // Both texts are taken while the language is active, and the default is put back before
        // the comparisons, which may leave the function early.
        Localization::apply(std::nullopt);
        QCOMPARE(d, duration);
        QCOMPARE(t, sensorType);
    }

    // Follows a user who taps one language, sees the page change, taps another and confirms. The
    // stored value is read after each choice to show that a tap alone is enough to store it.
    void languageScreenTapAndConfirm() {
        NavHost host;
        MemoryBox box;
        auto tc = std::make_shared<ThemeController>(&box, &ThemeManager::instance());
        ServiceRegistry::put<ThemeController>(tc);
        // A QPointer, because the page is deleted after confirming and the test waits for exactly
        // that.
        QPointer<LanguageInitV> v = openLanguagePage(host, tc.get());
        QVERIFY(v);
        QCOMPARE(host.top(), v.data());
        auto* welcome = v->findChild<QLabel*>(QStringLiteral("welcomeLabel"));
        QCOMPARE(welcome->text(), QStringLiteral("Welcome!"));
        QTest::mouseClick(v->findChild<QWidget*>(QStringLiteral("languageCard_fa")), Qt::LeftButton);
        QApplication::processEvents();
        // Stored and shown at once; the Persian own name reads right to left.
        QCOMPARE(box.get(QStringLiteral("locale"))->get<std::string>(), "fa_");
        // The label found before the tap is read again: the page changes its texts in place and
        // keeps its widgets.
        QCOMPARE(welcome->text(), QStringLiteral("خوش آمدید!"));
        QCOMPARE(v->findChild<QWidget*>(QStringLiteral("languageCard_fa"))
                     ->findChild<QLabel*>(QStringLiteral("ownName"))
                     ->layoutDirection(),
                 Qt::RightToLeft);
        // Confirming must keep the latest tap, so de_ replaces the fa_ stored a moment ago.
        QTest::mouseClick(v->findChild<QWidget*>(QStringLiteral("languageCard_de")), Qt::LeftButton);
        QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        // The page goes away through the event loop, not inside the click, hence the wait.
        QTRY_VERIFY(!v);
        QCOMPARE(box.get(QStringLiteral("locale"))->get<std::string>(), "de_");
        QCOMPARE(host.topName(), QStringLiteral("firstPage"));
    }

    // Each card shows its language's own name above the English one, both from the reading
    // start of the interface language, whatever direction the own name runs in; the four
    // cards are the same size.
    void languageCardsLineUp_data() {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("fa") << QStringLiteral("fa");
    }
    // Measures the drawn text, not the label boxes: a label can be as wide as its card while its
    // text sits at either end.
    void languageCardsLineUp() {
        QFETCH(QString, lang);
        test::applyShotMode(false, lang);
        // The guard resets the mode on every way out, including a failed check.
        const auto reset = qScopeGuard([] { test::resetShotMode(); });
        NavHost host({420, 800});
        // No controller is needed: the language is already set by the shot mode and nothing is
        // confirmed here.
        QPointer<LanguageInitV> v = openLanguagePage(host, nullptr);
        QVERIFY(v);
        QApplication::processEvents();
        const bool rtl = lang == QStringLiteral("fa");
        QSize cardSize;
        for (const auto& language : LanguageInitV::languages()) {
            auto* card = v->findChild<QWidget*>(QStringLiteral("languageCard_") + language.code);
            QVERIFY(card);
            // The first card sets the size that the others are compared with.
            if (cardSize.isEmpty()) cardSize = card->size();
            QCOMPARE(card->size(), cardSize);
            const auto startOf = [&](const char* name) {
                auto* label = card->findChild<QLabel*>(QLatin1String(name));
                // inkRect is relative to the label, so it is moved into the card's coordinates;
                // otherwise two labels at different offsets could not be compared.
                const QRect ink = test::inkRect(label).translated(label->mapTo(card, QPoint(0, 0)));
                // Reading starts at the right edge in Persian and at the left edge in English, for
                // both names on a card.
                return rtl ? ink.right() : ink.left();
            };
            const int own = startOf("ownName");
            const int english = startOf("englishName");
            // Two pixels are allowed because first letters of different scripts leave different
            // gaps before their ink.
            QVERIFY2(std::abs(own - english) <= 2,
                     qPrintable(QStringLiteral("%1: own name starts at %2, English name at %3")
                                    .arg(language.code)
                                    .arg(own)
                                    .arg(english)));
        }
    }

    // Before any click: the selected card has the keys, the arrows move along the cards,
    // Space chooses, Enter chooses and confirms, and the page below gets its focus back.
    void languageScreenByKeyboard() {
        NavHost host;
        auto* field = new QLineEdit(host.stack->widget(0));
        field->setObjectName(QStringLiteral("phoneEdit"));
        field->show();
        // The page below is on screen, as it is when the shell opens the language page.
        QTRY_VERIFY(field->isVisible());
        // Focus is set before the language page opens, since this is the widget that must get it
        // back at the end.
        field->setFocus();
        MemoryBox box;
        auto tc = std::make_shared<ThemeController>(&box, &ThemeManager::instance());
        ServiceRegistry::put<ThemeController>(tc);
        QPointer<LanguageInitV> v = openLanguagePage(host, tc.get());
        QVERIFY(v);
        const auto card = [&](const char* code) {
            return v->findChild<QWidget*>(QStringLiteral("languageCard_") + QLatin1String(code));
        };
        // The preselection depends on the machine's locale, so it is asked for, not assumed.
        // Afterwards the focus is put on en to give the arrows a known start.
        const QString first = v->selectedCode();
        QCOMPARE(QApplication::focusWidget(), card(first.toLatin1().constData()));
        card("en")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), card("fa"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(v->selectedCode(), QStringLiteral("fa"));
        // Moving with Down has stored nothing yet; Space does, and the write may need a few turns
        // of the event loop.
        QTRY_COMPARE(box.get(QStringLiteral("locale"))->get<std::string>(), "fa_");
        // From fa the three presses lead to de, ar and ar again, so the focus does not wrap round
        // to en.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // stays on the last card
        QCOMPARE(QApplication::focusWidget(), card("ar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), card("de"));
        // Nothing to go back to: the page stays until a language is confirmed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Alt+Left is the usual back key, tried in addition to Escape.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        QCoreApplication::processEvents();
        QCOMPARE(host.top(), v.data());
        // The focus is on de while fa is still the selected code, so a stored de_ proves that
        // Enter chose the focused card before confirming.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Hidden is enough here; the page may be deleted a little later.
        QTRY_VERIFY(!v || !v->isVisible());
        QCOMPARE(box.get(QStringLiteral("locale"))->get<std::string>(), "de_");
        QCOMPARE(QApplication::focusWidget(), field);
    }

    // Pixels of the states a user reads at a glance, in both themes: the disabled danger
    // button is the button at 35 % over the surface, and radio marks and check boxes stand
    // out from the surface (Fusion's own outline vanishes on the dark one).
    void statesLookRight_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Draws real widgets in one theme and compares single pixels with the colours of the scheme.
    void statesLookRight() {
        QFETCH(bool, dark);
        UiHost host;
        ThemeManager::instance().applyThemeMode(dark ? ThemeMode::Dark : ThemeMode::Light);
        auto restore = qScopeGuard([] { ThemeManager::instance().applyThemeMode(ThemeMode::Light); });
        // Taken after the theme is applied, so it is the scheme the widgets below are drawn with.
        const ColorScheme& c = Theme::colors();
        // Three levels per channel absorb rounding in blending and painting.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
                   std::abs(a.blue() - b.blue()) <= 3;
        };
        // The sum of the three channel differences, from 0 for equal colours to 765 between black
        // and white. The 150 asked for below is reached by a grey 50 levels away from the surface.
        const auto contrast = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };

        QPushButton* danger = makeButton(ButtonKind::Danger, QStringLiteral("dangerButton"), host.window.get());
        danger->resize(160, 44);
        danger->show();
        const QPoint corner(12, danger->height() / 2);  // inside the fill, away from any text
        QVERIFY(near(danger->grab().toImage().pixelColor(corner), c.error));
        danger->setEnabled(false);
        const QColor off = danger->grab().toImage().pixelColor(corner);
        // With 35 % of the danger colour, a channel of 200 over a surface of 250 comes out at 70 +
        // 162.5, about 233.
        QVERIFY2(near(off, Theme::blend(c.error, c.surface, 0.35)), qPrintable(off.name()));

        for (bool checkBox : {false, true})
            for (bool checked : {false, true}) {
                // Owned by the loop although the window is its parent: deleting a child takes it
                // off the parent's list, so each control is gone before the next one is shown.
                std::unique_ptr<QAbstractButton> b;
                if (checkBox) b = std::make_unique<QCheckBox>(QString(), host.window.get());
                else b = std::make_unique<QRadioButton>(QString(), host.window.get());
                b->setChecked(checked);
                b->resize(40, 40);
                b->show();
                QStyleOptionButton opt;
                // The style needs the control's size and state to say where it draws the mark.
                opt.initFrom(b.get());
                const QRect mark = b->style()->subElementRect(checkBox ? QStyle::SE_CheckBoxIndicator
                                                                       : QStyle::SE_RadioButtonIndicator,
                                                              &opt, b.get());
                // On a high-density screen the grab has more pixels than the widget has units;
                // scaling it back lets the mark's rectangle be used as pixel positions.
                const QImage img = b->grab().toImage().scaled(b->size());
                int best = 0;
                // The strongest pixel counts, since a ring or a box outline covers only a small
                // part of the rectangle.
                for (int x = mark.left(); x <= mark.right(); ++x)
                    for (int y = mark.top(); y <= mark.bottom(); ++y)
                        best = std::max(best, contrast(img.pixelColor(x, y), c.surface));
                QVERIFY2(best >= 150, qPrintable(QStringLiteral("%1 %2: contrast %3")
                                                     .arg(checkBox ? "check box" : "radio")
                                                     .arg(checked ? "on" : "off")
                                                     .arg(best)));
            }
    }

    // Confirms without touching a card: the German preselection alone has to reach the box.
    void languageScreenConfirmStoresPreselection() {
        UiHost host;
        MemoryBox box;
        auto tc = std::make_shared<ThemeController>(&box, &ThemeManager::instance());
        ServiceRegistry::put<ThemeController>(tc);
        ScreenContext ctx;
        ctx.theme = tc.get();
        QPointer<LanguageInitV> v = new LanguageInitV(ctx, QLocale(QStringLiteral("de_DE")), host.window.get());
        // This host has no navigator to close the page, so done is wired to deleteLater and the
        // vanished page shows that the signal came.
        connect(v, &LanguageInitV::done, v, &QObject::deleteLater);
        QTest::mouseClick(v->findChild<QPushButton*>(QStringLiteral("confirmButton")), Qt::LeftButton);
        QTRY_VERIFY(!v);
        QCOMPARE(box.get(QStringLiteral("locale"))->get<std::string>(), "de_");
    }

    // Pins a few colours to exact values and checks the others by their relation, which still
    // holds when shades are tuned.
    void schemesFromSeed() {
        const ColorScheme& l = Theme::light();
        const ColorScheme& d = Theme::dark();
        QVERIFY(!l.dark && d.dark);
        QCOMPARE(d.primary, QColor::fromRgba(0xFF6DD7DE));
        QCOMPARE(d.error, QColor::fromRgba(0xFFFF8F91));
        // Readable pairs: text colours far from their backgrounds in lightness.
        for (const ColorScheme* c : {&l, &d}) {
            // lightness() runs from 0 to 255, so 150 is more than half the scale. Coloured
            // surfaces such as primary and error lie nearer the middle, hence the lower limit of
            // 90.
            QVERIFY(std::abs(c->surface.lightness() - c->onSurface.lightness()) > 150);
            QVERIFY(std::abs(c->primary.lightness() - c->onPrimary.lightness()) > 90);
            QVERIFY(std::abs(c->error.lightness() - c->onError.lightness()) > 90);
        }
        // The primary keeps the seed's hue.
        QVERIFY(std::abs(l.primary.hslHue() - QColor::fromRgba(Theme::kSeed).hslHue()) < 12);
        QCOMPARE(l.warning, QColor::fromRgba(0xFF915C04));
        QCOMPARE(d.warning, QColor::fromRgba(0xFFE3A544));
    }

    // A dark field lets the card under it show through; a light one is the plain surface.
    void darkTextFieldsAreTranslucent() {
        UiHost host;
        auto* edit = new QLineEdit(host.window.get());
        edit->resize(200, 48);
        edit->show();
        auto restore = qScopeGuard([] { ThemeManager::instance().applyDark(false); });
        // Paints the field over a chosen colour and reads one pixel of its fill. If black and
        // white backdrops give different results, the fill is translucent; if both give the
        // surface colour, it is opaque.
        const auto fillOver = [edit](const QColor& backdrop) {
            QImage img(edit->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(backdrop);
            QPainter p(&img);
            // The flags leave out DrawWindowBackground, so the window's background does not cover
            // the backdrop before the field is painted.
            edit->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
            p.end();
            // For the 200 x 48 field this is pixel (194, 24): inside the frame at the right end,
            // and the field holds no text.
            return img.pixelColor(edit->width() - 6, edit->height() / 2).rgb();
        };
        ThemeManager::instance().applyDark(true);
        QVERIFY(fillOver(Qt::black) != fillOver(Qt::white));
        ThemeManager::instance().applyDark(false);
        QCOMPARE(fillOver(Qt::black), Theme::light().surface.rgb());
        QCOMPARE(fillOver(Qt::white), Theme::light().surface.rgb());
    }

    // Applying the theme that stands restyles no widget (start-up applies the
    // light theme and then the chosen one, most often the same); another theme recolours
    // the widgets in place.
    void sameThemeRestylesNothing() {
        UiHost host;
        auto* button = new QPushButton(QStringLiteral("Save"), host.window.get());
        button->setProperty("kind", QStringLiteral("filled"));
        button->show();
        // Sets the standing theme first, so the second call with Light below is a true repeat
        // whatever ran before.
        ThemeManager::instance().applyThemeMode(ThemeMode::Light);
        auto restore = qScopeGuard([] { ThemeManager::instance().applyThemeMode(ThemeMode::Light); });
        QApplication::processEvents();
        // Counts the events a widget gets when its style or palette changes. Returning false lets
        // them through, so the button still reacts as usual.
        struct StyleChanges : QObject {
            int count = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::StyleChange || e->type() == QEvent::PaletteChange) ++count;
                return false;
            }
        } changes;
        // Installed after the queued events have run, so changes from the first call are not
        // counted.
        button->installEventFilter(&changes);
        ThemeManager::instance().applyThemeMode(ThemeMode::Light);
        QApplication::processEvents();
        QCOMPARE(changes.count, 0);
        ThemeManager::instance().applyThemeMode(ThemeMode::Dark);
        // The colours must arrive without an application style sheet.
        QVERIFY(qApp->styleSheet().isEmpty());
        // A sixth of the width from the left lies in the fill, ahead of the centred text.
        QCOMPARE(button->grab().toImage().pixelColor(button->width() / 6, button->height() / 2), Theme::dark().primary);
    }

    // Compares the family twice: the one the theme builds its fonts from and the one widgets get
    // by default from the application.
    void fontIsEmbedded() {
        ThemeManager::instance().ensureInstalled();
        QCOMPARE(Theme::fontFamily(), QStringLiteral("Vazirmatn"));
        QCOMPARE(QApplication::font().family(), QStringLiteral("Vazirmatn"));
    }
};

HALVO_TEST(TestTheme)
#include "tst_theme.moc"
