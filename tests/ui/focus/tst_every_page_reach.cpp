// Every route's page at a phone's, a laptop's and a desktop's window, left to right and right
// to left: Tab reaches the page's last control, and that control is in view once it has the
// keys (the page scrolled to it).
#include "../RouteRig.h"
#include "support/KeyTyping.h"
#include "support/TestRegistry.h"
#include "ui/kit/Focus.h"

#include <QTest>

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

}  // namespace

class EveryPageReachTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void lastControlReachableAndShown_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("rtl");
        const QList<RouteCase> cases = RouteRig::cases();
        for (const QSize size : {QSize(410, 720), QSize(1024, 720), QSize(1200, 990)})
            for (bool rtl : {false, true})
                for (int i = 0; i < cases.size(); ++i)
                    QTest::addRow("%s %dx%d %s", qPrintable(cases[i].name), size.width(), size.height(),
                                  rtl ? "rtl" : "ltr")
                        << i << size << rtl;
    }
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
};

HALVO_TEST(EveryPageReachTest)
#include "tst_every_page_reach.moc"
