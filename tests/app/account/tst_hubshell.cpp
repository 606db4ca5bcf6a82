// What the hub reads of the application through its shell.
#include "app/account/AppHubShell.h"
#include "app/modes/NoticeSink.h"
#include "support/AccountRig.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

// Tests the shell through which the hub sees the app. It is built from the account service, the
// mode service and two callbacks, for the app state and the server address, and it answers from
// them when asked, so a later sign-in or a new state shows without rebuilding it. In the other
// direction it passes the hub's messages on to the notice sink, which is global.
class HubShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test, also a failed one. The sink installed below refers to a local list, so
    // it must be gone before another test can send a notice.
    void cleanup() { setServiceNoticeSink(nullptr); }

    void readsModeUserAndSwitches() {
        AccountRig rig;
        std::optional<AppState> state;
        // Captures the state by reference, so the value assigned further down is seen by the same
        // shell. While it is empty, nothing counts as disabled.
        AppHubShell shell({rig.auth.get(), rig.modes.get(), [&state] { return state; },
                           [] { return QStringLiteral("https://b.example"); }});
        QVERIFY(!shell.currentUser());
        QVERIFY(!shell.shouldBlockRemoteCalls());
        QVERIFY(!shell.remoteDisabled());
        QCOMPARE(shell.serverUrl(), QStringLiteral("https://b.example"));

        runSync(rig.auth->signinWithSmsCode(QStringLiteral("+4915112345678"), 123456));
        QCOMPARE(shell.currentUserId(), std::optional<QString>("u-100"));
        QCOMPARE(shell.currentUser()->token, QStringLiteral("tok-100"));
        QCOMPARE(shell.appModeName(), QStringLiteral("normal"));

        // Sets the remote switch alone, to show that the local one is read separately.
        state = AppState::fromMap(Json{{"disable_remote", true}});
        QVERIFY(shell.remoteDisabled());
        QVERIFY(!shell.localDisabled());

        runSync(rig.auth->signOut());
        runSync(rig.auth->signinOfflineMode());
        QVERIFY(shell.isOfflineMode());
        QVERIFY(shell.shouldBlockRemoteCalls());
        QCOMPARE(shell.currentUserId(), std::optional<QString>("offline-user-001"));
    }

    void noticesReachTheWindow() {
        AccountRig rig;
        // The two callbacks are left empty, as notices need neither of them.
        AppHubShell shell({rig.auth.get(), rig.modes.get(), {}, {}});
        QStringList seen;
        setServiceNoticeSink([&seen](const QString& text, ServiceNoticeKind kind, std::chrono::milliseconds d) {
            // Each notice becomes kind, milliseconds and text. A toast is kind 0 with 2000 ms, or
            // 4000 when the long flag is set; info is kind 1 with 0.
            seen << QStringLiteral("%1 %2 %3").arg(int(kind)).arg(d.count()).arg(text);
        });
        shell.toast(QStringLiteral("short"));
        shell.toast(QStringLiteral("long"), true);
        shell.info(QStringLiteral("dialog"));
        QCOMPARE(seen, QStringList({QStringLiteral("0 2000 short"), QStringLiteral("0 4000 long"),
                                    QStringLiteral("1 0 dialog")}));
    }
};

HALVO_TEST(HubShellTest)
#include "tst_hubshell.moc"
