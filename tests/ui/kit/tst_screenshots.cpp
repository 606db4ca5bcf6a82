// Renders every dialog and a sample page in light and dark, English and Persian, saves the
// pictures for review and checks that they really drew: not blank, every character of
// every shown text present in its font, and mirrored in Persian.
#include "UiFixture.h"
#include "app/l10n/Localization.h"
#include "support/RunSync.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/login/LanguageInitV.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace halvo;
using namespace std::chrono;
using halvo::test::runSync;
using halvo::test::UiHost;

using halvo::test::distinctColours;
using halvo::test::missingGlyphs;
using halvo::test::shotDir;

// Each data row gives a theme and a language. all() switches the application over, then builds the
// pages and dialogs one after another, each in a host of its own, and hands them to shoot(). File
// names end in the row's tag, so the rows do not overwrite each other's pictures.
class TestScreenshots : public QObject {
    Q_OBJECT

    void setMode(bool dark, const QString& lang) {
        // The language goes to Localization for the texts and to ThemeManager as well; all()
        // checks afterwards that the layout direction followed.
        ThemeManager::instance().ensureInstalled();
        ThemeManager::instance().applyDark(dark);
        Localization::apply(AppLocale{lang, {}});
        ThemeManager::instance().applyLocale(AppLocale{lang, {}});
        // Delivers the change events still queued, so widgets built next start out in the final
        // mode.
        QApplication::processEvents();
    }

    // A failed check returns from this helper alone: the row is marked as failed, but all() goes
    // on to the next picture. The file is written last, so a picture that fails a check is not
    // saved.
    void shoot(UiHost& host, const QString& name) {
        QApplication::processEvents();
        const QImage img = host.window->grab().toImage();
        QVERIFY2(!img.isNull() && img.width() > 100, qPrintable(name));
        // Smoothed text and icons bring many in-between shades, while an empty page has a handful
        // of flat colours.
        QVERIFY2(distinctColours(img) > 20, qPrintable(name + QStringLiteral(" looks blank")));
        const QStringList missing = missingGlyphs(host.window.get());
        QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing.join(QStringLiteral("; "))));
        // save() returns false when the folder is absent or cannot be written, which would
        // otherwise go unnoticed.
        QVERIFY(img.save(QDir(shotDir()).filePath(name + QStringLiteral(".png"))));
    }

    // In right-to-left pages the close button sits left of the title.
    static void checkHeaderMirrored(QWidget* dlg, bool rtl) {
        auto* title = dlg->findChild<QWidget*>(QStringLiteral("dialogTitle"));
        auto* close = dlg->findChild<QWidget*>(QStringLiteral("closeButton"));
        // A dialog without one of the two has no order to compare and passes.
        if (!title || !close) return;
        // Title and button may sit in different parents, so both left edges are mapped into the
        // dialog first. With the button at 20 and the title at 400, the check passes in Persian
        // and fails in English.
        const int tx = title->mapTo(dlg, QPoint()).x(), cx = close->mapTo(dlg, QPoint()).x();
        QVERIFY2(rtl ? cx < tx : cx > tx, qPrintable(dlg->objectName()));
    }

private Q_SLOTS:
    // Theme and language belong to the whole application, so the last row's choice would otherwise
    // outlast this class.
    void cleanupTestCase() { halvo::test::resetShotMode(); }

    void all_data() { halvo::test::addShotRows(); }
    void all() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        setMode(dark, lang);
        const bool fa = lang == QLatin1String("fa");
        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        // Texts below are picked by fa and geometry is judged by rtl, so the two have to agree
        // before anything is drawn.
        QCOMPARE(rtl, fa);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Sample texts come as pairs from here, not from the translation files. The literals are
        // UTF-8 bytes, hence fromUtf8 for both.
        auto t = [fa](const char* en, const char* persian) {
            return fa ? QString::fromUtf8(persian) : QString::fromUtf8(en);
        };

        {
            // The braces end the host's life, and with it the page's, before the next window is
            // built.
            UiHost host({1200, 760});
            auto* s = new CScaffold(host.window.get());
            auto* bar = new CAppBar2(t("Module settings", "تنظیمات ماژول"));
            bar->addAction(new IconButton(Glyph::Menu, QStringLiteral("menuButton")));
            s->setAppBar(bar);
            auto* drawer = new QWidget;
            auto* dl = new QVBoxLayout(drawer);
            dl->addWidget(new InfoRow(Glyph::Person, t("User", "کاربر"), QStringLiteral("0912 345 6789")));
            dl->addStretch(1);
            s->setDrawer(drawer);
            auto* body = new QWidget;
            auto* bl = new QVBoxLayout(body);
            bl->addWidget(
                new WSection(t("Network", "شبکه"),
                             {new InfoRow(Glyph::Info, t("Address", "آدرس"), QStringLiteral("192.168.4.1")),
                              new WSwitchField(QStringLiteral("cloud"), t("Internet access", "دسترسی اینترنت")),
                              new WSwitchField(QStringLiteral("mdns"), t("Discovery", "جستجوی خودکار"))}));
            // Adding the section to a layout installed on body made body its parent, which is why
            // findChild reaches the switch. One switch on and one off puts both states in the
            // picture.
            body->findChild<WSwitchField*>(QStringLiteral("cloud"))->setValue(true);
            auto* name = new WTextField(QStringLiteral("name"), t("Module name", "نام ماژول"));
            name->setValue(t("Kitchen", "آشپزخانه"));
            bl->addWidget(new WSection(t("General", "عمومی"), {name}));
            auto* cardContent = new QWidget;
            auto* cl = new QHBoxLayout(cardContent);
            cl->addWidget(new AppIconAvatar(Glyph::Output, SchemeTone::primary, true, true));
            cl->addWidget(new QLabel(t("Lamp", "چراغ")), 1);
            cl->addWidget(new ValueText(QStringLiteral("V-12:34")));
            bl->addWidget(new AppCard(cardContent));
            auto* ce = new CEButton(t("Save", "ذخیره"));
            ce->setObjectName(QStringLiteral("saveButton"));
            bl->addWidget(ce);
            bl->addStretch(1);
            s->setBody(body);
            // The page is a plain child of the window with no layout around it, so its size is set
            // by hand.
            s->setGeometry(host.window->rect());
            s->show();
            AppNotice::resetGuard();
            AppNotice::info(t("Saved", "ذخیره شد"));
            QApplication::processEvents();
            // QRect::right() is left + width - 1, so a panel flush with the right edge of the
            // 1200-pixel window ends at 1199. In English it has to start at 0 instead.
            const QRect panel = s->findChild<QWidget*>(QStringLiteral("cscaffold-permanent-navigation"))->geometry();
            QVERIFY(rtl ? panel.right() == 1199 : panel.left() == 0);
            shoot(host, QStringLiteral("scaffold_") + tag);
            AppNotice::resetGuard();
        }
        {
            // A phone-wide page: centred title, no permanent panel.
            UiHost host({480, 640});
            auto* s = new CScaffold(host.window.get());
            s->setAppBar(new CAppBar2(t("Schedules", "زمان‌بندی‌ها")));
            // Pages stack their sections from the top.
            auto* column = new QWidget;
            auto* cl = new QVBoxLayout(column);
            cl->setContentsMargins(0, 0, 0, 0);
            cl->addWidget(new WSection(
                t("Next run", "اجرای بعدی"),
                {new AppCard(new InfoRow(Glyph::Clock, t("Next run", "اجرای بعدی"), QStringLiteral("07:30")), {})}));
            cl->addStretch(1);
            s->setBody(column);
            s->setDrawer(new QLabel(QStringLiteral("drawer")));
            s->setGeometry(host.window->rect());
            s->show();
            // A drawer was set, yet at a width of 480 it must not stay open as a panel beside the
            // body.
            QVERIFY(!s->hasPermanentDrawer());
            shoot(host, QStringLiteral("scaffold_phone_") + tag);
            s->setBusy(true);
            shoot(host, QStringLiteral("scaffold_busy_") + tag);
        }

        // Opens a dialog, takes its picture and closes it. makeTask starts the dialog and returns
        // its pending task; the dialog is then looked up in the host by name. makeTask is a
        // template parameter because the dialogs return tasks of different types.
        auto run = [&](const QString& name, QSize size, auto makeTask) {
            UiHost host(size);
            auto task = makeTask(host);
            QWidget* dlg = host.overlay(name);
            QVERIFY2(dlg, qPrintable(name));
            checkHeaderMirrored(dlg, rtl);
            shoot(host, name + QLatin1Char('_') + tag);
            // Escape answers the dialog, so the task can finish. runSync waits for that while the
            // host is still alive; without the key it would wait for an answer nobody gives.
            QTest::keyClick(dlg, Qt::Key_Escape);
            runSync(std::move(task));
        };
        run(QStringLiteral("dConfirmation"), {720, 560}, [&](UiHost&) {
            ConfirmationOptions o;
            o.title = t("Delete schedule", "حذف زمان‌بندی");
            o.destructive = true;
            return dConfirmation(t("This schedule will be removed from the module.",
                                   "این زمان‌بندی از ماژول حذف می‌شود."),
                                 o);
        });
        run(QStringLiteral("dInfo"), {720, 560}, [&](UiHost&) {
            return dInfo(t("The module clock was set from this computer.", "ساعت ماژول از این رایانه تنظیم شد."));
        });
        run(QStringLiteral("dEditName2"), {720, 560}, [&](UiHost&) {
            EditNameOptions o;
            o.initialName = t("Garden lights", "چراغ‌های باغ");
            o.prefixIcon = Glyph::Label;
            return dEditName2(t("Schedule name", "نام زمان‌بندی"), o);
        });
        run(QStringLiteral("dPicker"), {720, 640}, [&](UiHost& h) {
            QList<PickerOption<int>> opts;
            // Odd indexes get a second line and even ones none, so the list shows both row shapes.
            // The number runs from 1 to 8 in the digits of the default locale.
            for (int i = 0; i < 8; ++i)
                opts.append({i, t("Output", "خروجی") + QLatin1Char(' ') + QLocale().toString(i + 1),
                             i % 2 ? std::optional<QString>(t("Living room", "اتاق نشیمن")) : std::nullopt,
                             Glyph::Output});
            auto task = dPicker(opts, t("Add output", "افزودن خروجی"), true);
            h.overlay(QStringLiteral("dPicker"))
                ->findChild<QLineEdit*>(QStringLiteral("searchField"))
                ->setText(QString());
            return task;
        });
        run(QStringLiteral("dEditIcon"), {900, 700}, [&](UiHost&) {
            EditIconOptions o;
            o.currentName = t("Lamp", "چراغ");
            return dEditIcon(CIcon::douts().at(0), o);
        });
        // Three different values, 1 h 2 min 5 s, make swapped fields visible in the picture.
        run(QStringLiteral("dEditDuration"), {720, 600},
            [&](UiHost&) { return dEditDuration(hours(1) + minutes(2) + seconds(5)); });
        run(QStringLiteral("dEditSeasonalAdjust"), {720, 640},
            [&](UiHost& h) { return dEditSeasonalAdjust(h.window.get(), true, 85); });
        {
            test::NavHost host({520, 760});
            ScreenContext ctx;
            auto* v = new LanguageInitV(ctx);
            host.navigator->push(v);
            // The page is given no locale here, so the row's language is selected by hand and the
            // picture does not hang on what the page preselects.
            v->select(lang);
            shoot(host, QStringLiteral("LanguageInitV_") + tag);
        }
    }
};

HALVO_TEST(TestScreenshots)
#include "tst_screenshots.moc"
