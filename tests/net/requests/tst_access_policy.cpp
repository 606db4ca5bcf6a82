/*
 * Checks when an account module may use an actor assertion and when a new one may be requested for
 * it. Each policy test gives the policy a full module list or an added/removed notice, reports
 * denials, failures or successes, and reads the answer back through the two can... queries. A full
 * list has to come first, since a notice alone grants nothing. Waiting times are measured on a
 * FakeClock that the tests move by hand, so no test sleeps. The last table covers the parser that
 * turns notice JSON into the change that applyDeviceListChange takes.
 */
#include "net/auth/LocalActorAccessPolicy.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace std::chrono_literals;
using halvo::test::FakeClock;

class TestLocalActorAccessPolicy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalize_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "ab12"
                               << "AB12";
        QTest::newRow("blanks") << "  ab12 \t"
                                << "AB12";
        QTest::newRow("prefix") << "velto-ab12"
                                << "AB12";
        // Blanks have to go before the prefix is looked for, otherwise the leading blank would
        // keep it from being at the start. The prefix is matched without regard to case.
        QTest::newRow("prefix any case") << " VeLtO-ab12 "
                                         << "AB12";
        // One prefix is taken off per call, so normalizing is not repeatable here: velto-velto-ab
        // gives VELTO-AB, and a second pass over that would give AB.
        QTest::newRow("prefix only once") << "velto-velto-ab"
                                          << "VELTO-AB";
        QTest::newRow("prefix not at start kept") << "x-velto-ab"
                                                  << "X-VELTO-AB";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void normalize() {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(normalizeAccountModuleId(id), expected);
    }

    void nothingAllowedBeforeFirstList() {
        LocalActorAccessPolicy p;
        p.applyDeviceListChange({QStringLiteral("added"), QStringLiteral("AB12")});
        QVERIFY(!p.canUseActorAssertion(QStringLiteral("AB12")));
        QVERIFY(!p.canRequestActorAssertion(QStringLiteral("AB12")));
        // The list and the queries are normalized alike, so an entry given as ab12 answers to
        // velto-AB12 and to " ab12" below.
        p.replaceAccountModules({QStringLiteral("ab12")});
        QVERIFY(p.canUseActorAssertion(QStringLiteral("velto-AB12")));
        QVERIFY(p.canRequestActorAssertion(QStringLiteral(" ab12")));
        QVERIFY(!p.canUseActorAssertion(QStringLiteral("CD34")));
    }

    void replaceReturnsRemovedAndKeepsStateOfStayers() {
        FakeClock clock;
        LocalActorAccessPolicy p(&clock);
        p.replaceAccountModules({QStringLiteral("AA"), QStringLiteral("BB"), QStringLiteral("CC")});
        p.markPermissionDenied(QStringLiteral("AA"));
        p.markTransientFailure(QStringLiteral("BB"));
        p.markTransientFailure(QStringLiteral("CC"));

        // Blank ids are dropped, and velto-aa and bb count as AA and BB. The result is the old set
        // minus the new one, so CC is returned and the newcomer DD is not reported.
        const auto removed =
            p.replaceAccountModules({QStringLiteral(""), QStringLiteral("  "), QStringLiteral("velto-aa"),
                                     QStringLiteral("bb"), QStringLiteral("DD")});
        QCOMPARE(removed, QSet<QString>{QStringLiteral("CC")});
        QCOMPARE(p.accountModuleIds(),
                 (QSet<QString>{QStringLiteral("AA"), QStringLiteral("BB"), QStringLiteral("DD")}));
        // Denied stays denied while still listed; BB keeps waiting.
        QVERIFY(!p.canUseActorAssertion(QStringLiteral("AA")));
        // Waiting blocks just new requests, while a denial, as for AA above, blocks use as well.
        QVERIFY(p.canUseActorAssertion(QStringLiteral("BB")));
        QVERIFY(!p.canRequestActorAssertion(QStringLiteral("BB")));
        // The second failure in a row gives 60s * 2 = 120s. Had the new list reset BB, this would
        // be 60s again.
        QCOMPARE(p.markTransientFailure(QStringLiteral("BB")), 120s);  // count kept
        // CC left and came back: its failures are forgotten.
        p.replaceAccountModules({QStringLiteral("CC")});
        p.replaceAccountModules({QStringLiteral("CC"), QStringLiteral("AA")});
        QVERIFY(p.canRequestActorAssertion(QStringLiteral("CC")));
        // The list holding just CC dropped AA, so its denial went with it and AA returns with a
        // clean record.
        QVERIFY(p.canRequestActorAssertion(QStringLiteral("AA")));
    }

    void backoffDoublesToCap() {
        FakeClock clock;
        LocalActorAccessPolicy p(&clock);
        p.replaceAccountModules({QStringLiteral("AB")});
        // The wait starts at 60s and doubles with each failure in a row. The sixth would be 1920s
        // and is cut to 1800s, where it stays.
        const std::vector<std::chrono::seconds> expected{60s, 120s, 240s, 480s, 960s, 1800s, 1800s, 1800s};
        // The clock stands still in this loop, so a failure counts even while the wait from the
        // previous one is still running.
        for (auto want : expected) QCOMPARE(p.markTransientFailure(QStringLiteral("ab")), want);

        // Retry time is inclusive: allowed exactly at it, not a second before.
        LocalActorAccessPolicy q(&clock);
        q.replaceAccountModules({QStringLiteral("AB")});
        q.markTransientFailure(QStringLiteral("AB"));
        clock.setNow(clock.now() + 59s);
        QVERIFY(!q.canRequestActorAssertion(QStringLiteral("AB")));
        QVERIFY(q.canUseActorAssertion(QStringLiteral("AB")));
        clock.setNow(clock.now() + 1s);
        QVERIFY(q.canRequestActorAssertion(QStringLiteral("AB")));

        // A success clears both the wait and the count: without it the request would be blocked
        // and the next failure would give 120s or more, not 60s.
        q.markTransientFailure(QStringLiteral("AB"));
        q.markRefreshSucceeded(QStringLiteral("AB"));
        QVERIFY(q.canRequestActorAssertion(QStringLiteral("AB")));
        QCOMPARE(q.markTransientFailure(QStringLiteral("AB")), 60s);
    }

    void transientIgnoredOutsideOrDenied() {
        FakeClock clock;
        LocalActorAccessPolicy p(&clock);
        p.replaceAccountModules({QStringLiteral("AB"), QStringLiteral("CD")});
        // A result of 0s means that no wait was recorded. This holds for an unlisted id, a blank
        // one and, further down, a denied one, where the denial outranks any waiting.
        QCOMPARE(p.markTransientFailure(QStringLiteral("ZZ")), 0s);
        QCOMPARE(p.markTransientFailure(QStringLiteral("")), 0s);
        p.markPermissionDenied(QStringLiteral("CD"));
        QCOMPARE(p.markTransientFailure(QStringLiteral("CD")), 0s);
        // Joining later starts with a clean record.
        p.applyDeviceListChange({QStringLiteral("added"), QStringLiteral("ZZ")});
        QVERIFY(p.canRequestActorAssertion(QStringLiteral("ZZ")));
    }

    void changeNoticeLiftsDenialAndWaiting() {
        FakeClock clock;
        LocalActorAccessPolicy p(&clock);
        p.replaceAccountModules({QStringLiteral("AB"), QStringLiteral("CD")});
        p.markPermissionDenied(QStringLiteral("AB"));
        p.markTransientFailure(QStringLiteral("CD"));
        // Sending the full list again does not lift the denial of AB. An added notice does so
        // below, even though AB is already listed.
        p.replaceAccountModules({QStringLiteral("AB"), QStringLiteral("CD")});
        QVERIFY(!p.canRequestActorAssertion(QStringLiteral("AB")));

        p.applyDeviceListChange({QStringLiteral("added"), QStringLiteral("AB")});
        QVERIFY(p.canRequestActorAssertion(QStringLiteral("AB")));
        // Removal discards CD together with its running wait, so the added notice that follows
        // lets it request at once although the clock has not moved.
        p.applyDeviceListChange({QStringLiteral("removed"), QStringLiteral("CD")});
        QVERIFY(!p.canUseActorAssertion(QStringLiteral("CD")));
        p.applyDeviceListChange({QStringLiteral("added"), QStringLiteral("CD")});
        QVERIFY(p.canRequestActorAssertion(QStringLiteral("CD")));

        // Clearing goes back to the state before the first list, so every id is refused until a
        // new list arrives.
        p.clear();
        QVERIFY(!p.accountListKnown());
        QVERIFY(!p.canUseActorAssertion(QStringLiteral("AB")));
    }

    void parseNotice_data() {
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("action");  // empty: no change
        QTest::addColumn<QString>("mid");
        QTest::newRow("added") << R"({"action":"added","mid":"velto-ab12"})"
                               << "added"
                               << "AB12";
        QTest::newRow("blanks and capitals") << R"({"action":"  ReMoved ","mid":"ab"})"
                                             << "removed"
                                             << "AB";
        QTest::newRow("numeric mid") << R"({"action":"added","mid":42})"
                                     << "added"
                                     << "42";
        QTest::newRow("other action") << R"({"action":"changed","mid":"ab"})"
                                      << ""
                                      << "";
        QTest::newRow("missing mid") << R"({"action":"added"})"
                                     << ""
                                     << "";
        // The blank check has to follow normalization: " velto- " holds text, but nothing is left
        // of it after trimming and taking off the prefix.
        QTest::newRow("blank mid") << R"({"action":"added","mid":" velto- "})"
                                   << ""
                                   << "";
        QTest::newRow("mid of wrong kind") << R"({"action":"added","mid":{"a":1}})"
                                           << ""
                                           << "";
        QTest::newRow("not a map") << R"(["added","ab"])"
                                   << ""
                                   << "";
    }
    void parseNotice() {
        QFETCH(QString, params);
        QFETCH(QString, action);
        QFETCH(QString, mid);
        // The parse result is dereferenced unchecked, so every row needs valid JSON, even those
        // whose shape the notice parser must turn down.
        const auto change = parseAccountDeviceListChange(*parseJson(params.toUtf8()));
        QCOMPARE(change.has_value(), !action.isEmpty());
        if (change) {
            QCOMPARE(change->action, action);
            QCOMPARE(change->mid, mid);
        }
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
HALVO_TEST(TestLocalActorAccessPolicy)
#include "tst_access_policy.moc"
