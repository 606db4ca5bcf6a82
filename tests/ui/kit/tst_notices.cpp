/*
 * Checks the short-lived notices shown over the app window: when one is refused as a repeat, how
 * long it lives, how wide it is and where it stands among controls and dialogs. It also checks
 * helpers that build error messages, phone numbers and device ids and that open links. Time comes
 * from a fake clock moved by hand, so limits are tested to the millisecond. The clock, window,
 * repeat guard, language, locale and link opener are reached through static calls, so one test
 * could affect the next; init and cleanup renew the first three, and a test that changes another
 * must leave it fit for later tests.
 */
#include "UiFixture.h"
#include "app/l10n/Localization.h"
#include "net/http/HttpClient.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/DialogOverlay.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QTest>

using namespace halvo;
using namespace std::chrono;
using halvo::test::FakeClock;
using halvo::test::UiHost;

class TestNotices : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<UiHost> host;

private Q_SLOTS:
    // The fake clock becomes the default before the window is built, so nothing made along with
    // the window can pick up another clock first.
    void init() {
        clock = std::make_unique<FakeClock>();
        clock->makeDefault();
        host = std::make_unique<UiHost>();
        // The guard is static and remembers text across tests; several tests show "Saved" and
        // would risk a refusal left over from an earlier one.
        AppNotice::resetGuard();
    }
    // Takes things down in the reverse order of init: the window and its notices go while the fake
    // clock still exists.
    void cleanup() {
        AppNotice::resetGuard();
        host.reset();
        clock.reset();
    }

    // A refused notice is reported as a null card. The clock stands at 0 for the first error and
    // at 1999 for its repeat, one millisecond inside the guard's time.
    void duplicateGuard() {
        QVERIFY(AppNotice::error(QStringLiteral("Error sending data")));
        clock->advance(milliseconds(1999));
        QVERIFY(!AppNotice::error(QStringLiteral("Error sending data")));
        // Another kind is another notice.
        QVERIFY(AppNotice::info(QStringLiteral("Error sending data")));
        // This moves the clock to 3999, exactly 2000 ms after the info was accepted at 1999, so a
        // repeat is allowed from 2000 ms on, not just after it.
        clock->advance(milliseconds(2000));
        QVERIFY(AppNotice::info(QStringLiteral("Error sending data")));
        // Surrounding spaces do not make a new text.
        QVERIFY(!AppNotice::info(QStringLiteral("  Error sending data ")));
    }

    // The clock stands still here, so the last call falls within the guard's time. It is refused
    // only if the blank text did not replace "Saved" as the remembered one.
    void blankShowsNothingAndKeepsGuard() {
        QVERIFY(AppNotice::info(QStringLiteral("Saved")));
        QVERIFY(!AppNotice::info(QStringLiteral("   ")));
        QVERIFY(!AppNotice::info(QStringLiteral("Saved")));
    }

    void oneNoticeAtATimeAndClosesAfterItsDuration() {
        // The first card is read through a raw pointer right after the second replaces it, before
        // the event loop turns: it has to be hidden at once but not yet deleted. The second is
        // held by a QPointer because the test outlives it.
        AppNoticeCard* first = AppNotice::info(QStringLiteral("One"));
        QPointer<AppNoticeCard> second = AppNotice::error(QStringLiteral("Two"));
        QVERIFY(first != second.data());
        QVERIFY(!first->isVisible());
        QCOMPARE(AppNotice::current(), second.data());
        QCOMPARE(second->findChild<QLabel*>(QStringLiteral("noticeText"))->text(), QStringLiteral("Two"));
        // An error lasts 4000 ms by default: at 3999 it still shows, and one more millisecond ends
        // it.
        clock->advance(milliseconds(3999));
        QVERIFY(second && second->isVisible());
        clock->advance(milliseconds(1));
        // The pointer clears only when the card is destroyed, which may take further turns of the
        // event loop, hence the waiting check.
        QTRY_VERIFY(!second);
    }

    void durations_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("requested");  // -1: none
        QTest::addColumn<int>("expected");
        const int info = int(AppNoticeType::info), error = int(AppNoticeType::error);
        QTest::newRow("info default") << info << "Saved" << -1 << 2800;
        QTest::newRow("error default") << error << "Failed" << -1 << 4000;
        QTest::newRow("capped at 6 s") << info << "Saved" << 20000 << 6000;
        QTest::newRow("module not found, any case") << error << "MODULE NOT FOUND" << -1 << 4000;
        // For an error with this text a request of 5000 becomes 4000, while 3000 in the next row
        // is kept: 4000 is a ceiling, not a fixed time. The info rows after it are held only to
        // the 6000 cap.
        QTest::newRow("module was not found 5 s") << error << "The module was not found" << 5000 << 4000;
        QTest::newRow("module not found short") << error << "module not found" << 3000 << 3000;
        QTest::newRow("info keeps its time") << info << "module not found" << 5000 << 5000;
        QTest::newRow("info capped") << info << "module not found" << 9000 << 6000;
    }
    void durations() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, requested);
        QFETCH(int, expected);
        // A negative request becomes an empty optional, which makes durationFor fall back to the
        // default of the kind.
        const auto req = requested < 0 ? std::nullopt : std::optional<milliseconds>(requested);
        QCOMPARE(AppNotice::durationFor(AppNoticeType(kind), text, req).count(), expected);
    }

    // Each call uses a different text because the clock does not move: a repeat could be refused,
    // and the null card would then be dereferenced. The error shortcut passes its own 3000 instead
    // of taking the 4000 default for errors.
    void shortcutsUseTheirTimes() {
        QCOMPARE(Snackbars::info(QStringLiteral("a"))->duration(), milliseconds(3000));
        QCOMPARE(Snackbars::error(QStringLiteral("b"))->duration(), milliseconds(3000));
        QCOMPARE(Utils::toast(QStringLiteral("c"))->duration(), milliseconds(2000));
        QCOMPARE(Utils::toast(QStringLiteral("d"), true)->duration(), milliseconds(4000));
        QCOMPARE(Utils::snackbarError(QStringLiteral("e"))->kind(), AppNoticeType::error);
    }

    // The two rows sit on either side of the switch: a 519 px window gives 519 - 24 = 495, while
    // from 520 the notice is a fixed 420.
    void widthFollowsWindow_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("noticeWidth");
        QTest::newRow("519") << 519 << 519 - 24;
        QTest::newRow("520") << 520 << 420;
    }
    void widthFollowsWindow() {
        QFETCH(int, windowWidth);
        QFETCH(int, noticeWidth);
        host->window->resize(windowWidth, 600);
        auto* n = AppNotice::info(QStringLiteral("Saved"));
        QCOMPARE(n->width(), noticeWidth);
        // QRect::bottom() is the last row of pixels inside the rectangle, so a 12 px margin in a
        // 600 px window gives 587, not 588.
        QCOMPARE(n->geometry().bottom(), 600 - 12 - 1);
    }

    // A notice never covers a button or field the user may need next: it stands above the
    // lowest one under it, or at the top when the window has no free room lower down.
    void noticeLeavesControlsFree_data() {
        // Each control covers 40 px from its top. With one at 540 the notice ends at pixel row
        // 532. With controls at 480 and 540 it does not settle in the 20 px gap between them but
        // goes above both, to 472. One at 100 ends at 139, far above the usual place, and changes
        // nothing.
        QTest::addColumn<QList<int>>("controlTops");  // 40 high, full width
        QTest::addColumn<int>("noticeBottom");
        QTest::newRow("none") << QList<int>{} << 600 - 12 - 1;
        QTest::newRow("Confirm at the bottom") << QList<int>{540} << 540 - 8;
        QTest::newRow("Support under Confirm") << QList<int>{480, 540} << 480 - 8;
        QTest::newRow("high up, not in the way") << QList<int>{100} << 600 - 12 - 1;
    }
    void noticeLeavesControlsFree() {
        QFETCH(QList<int>, controlTops);
        QFETCH(int, noticeBottom);
        host->window->resize(800, 600);
        QList<QWidget*> controls;
        for (int top : controlTops) {
            auto* b = new QPushButton(QStringLiteral("Control"), host->window.get());
            b->setGeometry(0, top, 800, 40);
            // A child added to a window that is already shown stays hidden until show() is called,
            // and a hidden control would not move the notice.
            b->show();
            controls << b;
        }
        // This button would lie across the usual place of the notice, from 560 to 599. The "none"
        // row still expects 587, so hidden controls must not count.
        auto* hidden = new QPushButton(QStringLiteral("Hidden"), host->window.get());
        hidden->setGeometry(0, 560, 800, 40);
        hidden->hide();
        auto* n = AppNotice::info(QStringLiteral("SMS service unavailable"));
        QCOMPARE(n->geometry().bottom(), noticeBottom);
        for (QWidget* c : std::as_const(controls)) QVERIFY(!c->geometry().intersects(n->geometry()));
        // Deleting a child widget also takes it out of its parent, so the window will not delete
        // these a second time.
        qDeleteAll(controls);
        delete hidden;
    }

    // A dialog that opens while a notice shows (a module's password right after "Success")
    // leaves the notice on top of it and clear of the dialog's buttons.
    void noticeStaysAboveALaterDialog() {
        host->window->resize(800, 600);
        QPointer<AppNoticeCard> notice = AppNotice::info(QStringLiteral("Success"));
        QVERIFY(notice);
        auto* dialog = new DialogOverlay(host->window.get(), QStringLiteral("laterDialog"), DialogOverlay::Geometry{});
        auto* column = new QVBoxLayout(dialog->card());
        auto* ok = new QPushButton(QStringLiteral("OK"), dialog->card());
        // A button at least 400 px tall fills most of the 600 px window, which leaves the notice
        // little room clear of it.
        ok->setMinimumHeight(400);
        column->addWidget(ok);
        dialog->open();
        // Qt keeps sibling widgets in stacking order, so a later place in children() means drawn
        // on top.
        const QObjectList order = host->window->children();
        QVERIFY(order.indexOf(notice.data()) > order.indexOf(dialog));
        QVERIFY(notice->isVisible());
        // The button's own geometry is relative to the card. It is mapped to the window so that it
        // can be compared with the notice's.
        const QRect button(ok->mapTo(host->window.get(), QPoint(0, 0)), ok->size());
        QVERIFY(!button.intersects(notice->geometry()));
        dialog->dismiss();
    }

    // The call without a window returns null, yet its text is kept for another try. The fake clock
    // is never moved here; only the event loop turns while the check waits, and the window must be
    // set again by then.
    void noWindowRetriesOnceThenDrops() {
        WindowHost::setHost(nullptr);
        QVERIFY(!AppNotice::info(QStringLiteral("Early")));
        WindowHost::setHost(host->window.get());
        QTRY_VERIFY(AppNotice::current());
        QCOMPARE(AppNotice::current()->text(), QStringLiteral("Early"));
    }

    // For a JSON object the text comes from errorFa, message or error, and from the error's own
    // text when none of them gives one.
    void errorMessages_data() {
        QTest::addColumn<bool>("http");
        QTest::addColumn<int>("status");  // 0: no response
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("errorFa first") << true << 400 << QStringLiteral(R"({"message":"Bad","errorFa":"خطا"})")
                                       << QStringLiteral("خطا");
        QTest::newRow("message") << true << 400 << R"({"message":"Bad input"})"
                                 << "Bad input";
        QTest::newRow("error key") << true << 400 << R"({"error":"Nope"})"
                                   << "Nope";
        QTest::newRow("not a text") << true << 400 << R"({"message":42})"
                                    << "own text";
        // The key that is present decides even when its value is unusable: errorFa holds a number,
        // so the result is the own text and not "m". A null, two rows further down, counts as
        // absent and lets message through.
        QTest::newRow("first present key decides") << true << 400 << R"({"errorFa":1,"message":"m"})"
                                                   << "own text";
        QTest::newRow("no keys") << true << 400 << R"({"x":"y"})"
                                 << "own text";
        QTest::newRow("null value is no value") << true << 400 << R"({"errorFa":null,"message":"m"})"
                                                << "m";
        QTest::newRow("empty text") << true << 400 << R"({"message":""})"
                                    << "own text";
        // Without a JSON object the result is a space and the status, so the own text is not used.
        // The list body below is valid JSON but is treated the same way.
        QTest::newRow("text body") << true << 401 << "Unauthorized"
                                   << " 401";
        QTest::newRow("status without body") << true << 500 << ""
                                             << " 500";
        QTest::newRow("list body") << true << 502 << "[1]"
                                   << " 502";
        // With no status there was no answer at all, and the localized connection message replaces
        // the own text.
        QTest::newRow("no response") << true << 0 << ""
                                     << "Connection error";
        QTest::newRow("other error") << false << 0 << ""
                                     << "own text";
    }
    // Runs each row through both overloads, first with hand-filled facts and then with a thrown
    // type, so the two ways cannot drift apart.
    void errorMessages() {
        QFETCH(bool, http);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        ErrorFacts f;
        f.isHttp = http;
        // Zero and an empty body leave their fields unset, which is how the facts say that nothing
        // was received.
        if (status) f.status = status;
        if (!body.isEmpty()) f.body = parseJson(body.toUtf8());
        f.ownText = QStringLiteral("own text");
        QCOMPARE(Utils::generateErrorMessage(f), expected);

        // The same failure as the HTTP client reports it.
        const QString own = QStringLiteral("own text");
        const std::exception_ptr e =
            !http ? std::make_exception_ptr(AppError(own))
                  : std::make_exception_ptr(HttpError(own, status ? AppError::Kind::General : AppError::Kind::Network,
                                                      status, body.toUtf8()));
        QCOMPARE(Utils::generateErrorMessage(e), expected);
    }

    void connectionErrorInActiveLanguage() {
        Localization::apply(AppLocale{QStringLiteral("fa"), {}});
        const auto e = std::make_exception_ptr(HttpError(QStringLiteral("refused"), AppError::Kind::Network));
        const QString fa = Utils::generateErrorMessage(e);
        // The language is put back before the first check, because a failing QVERIFY leaves the
        // slot at once. The same exception then gives the other language, so the text is chosen
        // when asked for, not when the error is made.
        Localization::apply(std::nullopt);
        QVERIFY(!fa.isEmpty());
        QVERIFY(fa != QStringLiteral("Connection error"));
        QCOMPARE(Utils::generateErrorMessage(e), QStringLiteral("Connection error"));
    }

    void phoneNumbers_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plus and groups") << "+98 912 345 6789"
                                         << "+989123456789";
        QTest::newRow("leading zeros and dashes") << "0912-345-6789"
                                                  << "9123456789";
        QTest::newRow("no digits") << "  abc  "
                                   << "abc";
        QTest::newRow("spaces") << "   "
                                << "";
        // Twenty-two digits do not fit in a 64-bit integer, so the number must pass through as
        // text instead of overflowing.
        QTest::newRow("too long stays digits") << "1234567890123456789012"
                                               << "1234567890123456789012";
    }
    void phoneNumbers() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // The digits of the result follow the default locale, as the Persian test shows, so this
        // test sets its own and does not depend on the order of tests.
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        QCOMPARE(Utils::formatPhoneNumber(in), out);
    }

    void phoneNumberInPersianDigits() {
        QLocale::setDefault(QLocale(QStringLiteral("fa")));
        QCOMPARE(Utils::formatPhoneNumber(QStringLiteral("+98 912")), QStringLiteral("+۹۸۹۱۲"));
        QLocale::setDefault(QLocale(QStringLiteral("en")));
    }

    // The id is "w" followed by the machine id with each brace turned into an underscore, while
    // the hyphen stays. A blank machine id gives way to the host name, trimmed and with its inner
    // space replaced: " my pc " becomes "wmy_pc".
    void deviceIds_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("id");
        QTest::newRow("braces") << "{AB-12}"
                                << "pc"
                                << "w_AB-12_";
        QTest::newRow("blank id uses host") << "  "
                                            << " my pc "
                                            << "wmy_pc";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "wunknown";
    }
    void deviceIds() {
        QFETCH(QString, machine);
        // This local hides the window host member of the same name for the rest of the slot.
        QFETCH(QString, host);
        QFETCH(QString, id);
        QCOMPARE(Utils::deviceIdFrom(machine, host), id);
    }

    void externalLinks() {
        QList<QUrl> opened;
        Utils::setUrlOpener([&](const QUrl& u) {
            opened.append(u);
            return u.host() != QLatin1String("fails.invalid");
        });
        QVERIFY(Utils::launchExternalUrl(QUrl(QStringLiteral("https://halvo.invalid/terms"))));
        QVERIFY(!AppNotice::current());
        // With false as the second argument the failure is still returned, but no notice appears.
        QVERIFY(!Utils::launchExternalUrl(QUrl(QStringLiteral("https://fails.invalid/x")), false));
        QVERIFY(!AppNotice::current());
        QVERIFY(!Utils::launchExternalUrl(QUrl(QStringLiteral("https://fails.invalid/y"))));
        QVERIFY(AppNotice::current());
        // What failed is said, with the link, long enough to read or copy it elsewhere.
        QCOMPARE(AppNotice::current()->text(),
                 QStringLiteral("No app could open this link: \u2066https://fails.invalid/y\u2069"));
        // The link sits between Unicode isolate marks, which keep its order intact inside
        // right-to-left text, and the time is the longest that the durations test allows.
        QCOMPARE(AppNotice::current()->duration(), milliseconds(6000));
        QCOMPARE(opened.size(), 3);
        // The opener refers to the local list, so it must be removed before the slot returns.
        Utils::setUrlOpener(nullptr);
    }
};

HALVO_TEST(TestNotices)
#include "tst_notices.moc"
