// Every route's page at a phone's, a laptop's and a desktop's window, left to right and right
// to left: Tab reaches the page's last control, and that control is in view once it has the
// keys (the page scrolled to it); on the busiest pages every stop is. Enter on a focused
// button does what a click does, and the rows that draw their own focus mark show it.
#include "../RouteRig.h"
#include "../kit/UiFixture.h"
#include "support/KeyTyping.h"
#include "support/TestRegistry.h"
#include "ui/kit/Focus.h"
#include "ui/theme/Theme.h"

#include <QAbstractItemView>
#include <QDir>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QScopeGuard>
#include <QTest>

#include <typeinfo>

using namespace halvo;
using namespace halvo::test;

namespace {

bool takesTab(const QWidget* w, const QWidget* page) {
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(page) && w->isEnabled();
}

// The page's last control in Tab order.
QWidget* lastControl(QWidget* page) {
    QWidget* last = nullptr;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && takesTab(w, page)) last = w;
    return last;
}

// How much of w the window shows: its rectangle cut by every parent's.
QRect shownPart(const QWidget* w) {
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        r &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    return r;
}

QString describe(const QWidget* w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
             : QStringLiteral("nothing");
}


// Rows "index", "size" and "rtl": the routes' pages of these screens (all when none) at a
// phone's, a laptop's and a desktop's window, in both directions.
void addPageRows(const QList<Screen>& screens) {
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("rtl");
    const QList<RouteCase> cases = RouteRig::cases();
    for (const QSize size : {QSize(410, 720), QSize(1024, 720), QSize(1200, 990)})
        for (bool rtl : {false, true})
            for (int i = 0; i < cases.size(); ++i)
                if (screens.isEmpty() || screens.contains(cases[i].screen))
                    QTest::addRow("%s %dx%d %s", qPrintable(cases[i].name), size.width(), size.height(),
                                  rtl ? "rtl" : "ltr")
                        << i << size << rtl;
}

RouteCase caseOf(Screen screen) {
    for (const RouteCase& c : RouteRig::cases())
        if (c.screen == screen) return c;
    return {};
}

// The shown button of that name below root.
QAbstractButton* shownButton(QWidget* root, const QString& name) {
    for (auto* b : root->findChildren<QAbstractButton*>(name))
        if (b->isVisible()) return b;
    return nullptr;
}

QWidget* shownWidget(QWidget* root, const QString& name) {
    for (auto* w : root->findChildren<QWidget*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}


}  // namespace

class EveryPageReachTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void lastControlReachableAndShown_data() { addPageRows({}); }
    void lastControlReachableAndShown() {
        QFETCH(int, index);
        QFETCH(QSize, size);
        QFETCH(bool, rtl);
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        RouteRig rig(size);
        const RouteCase c = RouteRig::cases().at(index);
        QWidget* page = rig.open(c);
        QVERIFY2(page, qPrintable(c.name + QStringLiteral(": no page")));
        QWidget* last = lastControl(page);
        if (!last) QSKIP("no control on this page");
        // Tab from the control the page started with, at most once round the page.
        int stops = 0;
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
            stops += page->isAncestorOf(w) && takesTab(w, page);
        QVERIFY2(holdsFocus(page), qPrintable(QStringLiteral("focus on ") + describe(QApplication::focusWidget())));
        for (int i = 0; i <= stops && QApplication::focusWidget() != last; ++i) {
            QVERIFY(pressKey(Qt::Key_Tab));
            RouteRig::settle();
        }
        QVERIFY2(QApplication::focusWidget() == last,
                 qPrintable(QStringLiteral("Tab stopped at %1, the last control is %2")
                                .arg(describe(QApplication::focusWidget()), describe(last))));
        const QRect shown = shownPart(last);
        QVERIFY2(shown.height() >= std::min(last->height(), 16) && shown.width() > 0,
                 qPrintable(QStringLiteral("%1 shows %2 of %3x%4")
                                .arg(describe(last))
                                .arg(shown.height())
                                .arg(last->width())
                                .arg(last->height())));
    }

    // Every Tab stop, not only the last, is in view once it has the keys, forwards and back:
    // the body scrolls wherever the keys come from (the app bar, the footer's actions, a
    // tile below the view, the lanes of the timing card), and no stop is one that cannot be
    // seen at all.
    void everyStopShown_data() { addPageRows({Screen::moduleDetails, Screen::scheduleEditor}); }
    void everyStopShown() {
        QFETCH(int, index);
        QFETCH(QSize, size);
        QFETCH(bool, rtl);
        QApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        RouteRig rig(size);
        QWidget* page = rig.open(RouteRig::cases().at(index));
        QVERIFY(page);
        int stops = 0;
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
            stops += page->isAncestorOf(w) && takesTab(w, page);
        QVERIFY(stops > 4);
        // The walk starts where a page starts (the initial focus is the other test's).
        firstFocusTarget(page)->setFocus(Qt::OtherFocusReason);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i <= stops; ++i) {
                const QString before = describe(QApplication::focusWidget());
                QVERIFY2(pressKey(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier),
                         qPrintable(QStringLiteral("stop %1: no focus before the key").arg(i)));
                QVERIFY2(QApplication::focusWidget(), qPrintable(QStringLiteral("stop %1: the key took the focus from %2").arg(i).arg(before)));
                RouteRig::settle();
                QWidget* w = QApplication::focusWidget();
                QVERIFY2(w && page->isAncestorOf(w), qPrintable(QStringLiteral("focus on ") + describe(w)));
                const QRect shown = shownPart(w);
                QVERIFY2(shown.height() >= std::min(w->height(), 16) && shown.width() > 0 && !w->size().isEmpty(),
                         qPrintable(QStringLiteral("stop %1 after %2: %3 %4x%5 shows %6x%7")
                                        .arg(i)
                                        .arg(key == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"))
                                        .arg(describe(w))
                                        .arg(w->width())
                                        .arg(w->height())
                                        .arg(shown.width())
                                        .arg(shown.height())));
            }
        }
    }

    // Where the keys rest, the page shows it. Scroll areas, plain frames and plain widgets
    // have no focus mark of their own: on every page, each of them that Tab stops at looks
    // different with the keys than without (the kit's ring, a row's tint), or Tab passes it.
    void plainStopsShowTheKeys_data() {
        QTest::addColumn<int>("index");
        const QList<RouteCase> cases = RouteRig::cases();
        for (int i = 0; i < cases.size(); ++i) QTest::addRow("%s", qPrintable(cases[i].name)) << i;
    }
    void plainStopsShowTheKeys() {
        QFETCH(int, index);
        RouteRig rig({410, 720});
        QWidget* page = rig.open(RouteRig::cases().at(index));
        QVERIFY(page);
        int stops = 0;
        for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
            stops += page->isAncestorOf(w) && takesTab(w, page);
        if (!stops) QSKIP("no control on this page");
        const auto plain = [](const QWidget* w) {
            if (qobject_cast<const QAbstractScrollArea*>(w))
                return !qobject_cast<const QAbstractItemView*>(w) && !qobject_cast<const QTextEdit*>(w) &&
                       !qobject_cast<const QPlainTextEdit*>(w);
            return typeid(*w) == typeid(QWidget) || typeid(*w) == typeid(QFrame);
        };
        QSet<const QWidget*> seen;
        for (int i = 0; i <= stops; ++i) {
            QVERIFY(pressKey(Qt::Key_Tab));
            RouteRig::settle();
            QWidget* w = QApplication::focusWidget();
            if (!w || !page->isAncestorOf(w) || !plain(w) || seen.contains(w)) continue;
            seen << w;
            const QImage marked = w->grab().toImage();
            w->clearFocus();
            RouteRig::settle();
            const QImage unmarked = w->grab().toImage();
            QVERIFY2(marked != unmarked, qPrintable(QStringLiteral("stop %1: %2 has the keys and shows nothing").arg(i).arg(describe(w))));
            w->setFocus(Qt::TabFocusReason);
            RouteRig::settle();
        }
    }

    // Enter on a focused action of the module page opens its page: the phone's footer holds
    // tool buttons, a wide page push buttons. On the rules page of a module without rules,
    // Enter on "Create your first automation" opens the rule editor.
    void enterOnFocusedActionOpensIt_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opens");
        for (const QSize size : {QSize(410, 720), QSize(1200, 990)}) {
            const QByteArray wide = size.width() > 1000 ? "wide" : "phone";
            QTest::addRow("%s settings", wide.constData()) << size << "settings" << "moduleSettingsHub";
            QTest::addRow("%s history", wide.constData()) << size << "history" << "eventsV";
            QTest::addRow("%s if-then", wide.constData()) << size << "ifThen" << "rulesPage";
        }
    }
    void enterOnFocusedActionOpensIt() {
        QFETCH(QSize, size);
        QFETCH(QString, action);
        QFETCH(QString, opens);
        RouteRig rig(size);
        QWidget* page = rig.open(caseOf(Screen::moduleDetails));
        QVERIFY(page);
        QAbstractButton* chip = shownButton(page, QStringLiteral("action.") + action);
        QVERIFY(chip);
        chip->setFocus(Qt::TabFocusReason);
        QVERIFY(pressKey(Qt::Key_Return));
        RouteRig::settle();
        QCOMPARE(rig.topName(), opens);
    }
    void enterCreatesFirstRule() {
        RouteRig rig({410, 720});
        ModuleVM m = *rig.modules->find(QStringLiteral("M1"));
        m.ifts = shareList(QList<IFTTM>{});
        rig.put(m);
        QWidget* page = rig.open(caseOf(Screen::rules));
        QVERIFY(page);
        QAbstractButton* create = shownButton(page, QStringLiteral("rulesPage.createFirst"));
        QVERIFY(create);
        create->setFocus(Qt::TabFocusReason);
        QVERIFY(pressKey(Qt::Key_Enter, Qt::KeypadModifier));
        RouteRig::settle();
        QCOMPARE(rig.topName(), QStringLiteral("ruleEditorPage"));
    }

    // The scene's name row, a row of the settings hub and the schedule's name row (red while
    // the name is missing) show the kit's ring while the keyboard has them, in both themes,
    // also after the page redrew them from a module report and gave them the keys back.
    void focusRingOnRows_data() {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char* theme = dark ? "dark" : "light";
            QTest::addRow("scene name %s", theme) << int(Screen::sceneEditor) << "sceneEditorPage.name" << dark;
            QTest::addRow("hub row %s", theme)
                << int(Screen::moduleSettings) << "moduleSettingsHub.row.networkSettings" << dark;
            QTest::addRow("schedule name %s", theme) << int(Screen::scheduleEditor) << "scheduleEditorPage.name" << dark;
        }
    }
    void focusRingOnRows() {
        QFETCH(int, screen);
        QFETCH(QString, row);
        QFETCH(bool, dark);
        ThemeManager::instance().applyDark(dark);
        auto light = qScopeGuard([] { ThemeManager::instance().applyDark(false); });
        RouteRig rig({410, 720});
        ModuleVM m = *rig.modules->find(QStringLiteral("M1"));
        // A schedule without a name: its row is drawn in the error colour.
        if (Screen(screen) == Screen::scheduleEditor) {
            RouteCase c = caseOf(Screen::scheduleEditor);
            ScheduleM s = std::any_cast<ScheduleM>(c.args.value);
            s.name = QString();
            c.args.value = s;
            QVERIFY(rig.open(c));
        } else {
            QVERIFY(rig.open(caseOf(Screen(screen))));
        }
        QWidget* target = shownWidget(rig.top(), row);
        QVERIFY(target);
        for (int i = 0; i < 100 && QApplication::focusWidget() != target; ++i) {
            QVERIFY(pressKey(Qt::Key_Tab));
            RouteRig::settle();
        }
        QCOMPARE(QApplication::focusWidget(), target);
        const int ringed = primaryPixels(target);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        rig.window->grab().save(QDir(shotDir()).filePath(QStringLiteral("focus_ring_%1.png").arg(tag)));
        // The module reports: the page redraws and gives the row (made anew) the keys back.
        m.name = QStringLiteral("Greenhouse 2");
        rig.put(m);
        RouteRig::settle();
        QWidget* again = QApplication::focusWidget();
        QVERIFY(again);
        QCOMPARE(again->objectName(), row);
        const int ringedAgain = primaryPixels(again);
        again->clearFocus();
        const int plain = primaryPixels(again);
        QVERIFY2(ringed > plain + again->width() && ringedAgain > plain + again->width(),
                 qPrintable(QStringLiteral("%1 / %2 / %3").arg(ringed).arg(ringedAgain).arg(plain)));
    }
};

HALVO_TEST(EveryPageReachTest)
#include "tst_every_page_reach.moc"
