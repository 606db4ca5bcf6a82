// The sharing page in a window over a loopback backend: what it lists, what each action
// asks and sends, what a failure leaves, and pictures for review.
#include "net/commands/Commands.h"
#include "net/http/HttpClient.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "simkit/FakeBackend.h"
#include "../ModuleScreenRig.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/module/share/ShareWithV.h"
#include "ui/shell/Routes.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// The id is built from the phone, so "+491700000001" gets "u-+491700000001" and users with
// different phones have different ids. Without a name argument the field is still sent, as JSON
// null.
Json shareUser(const char* phone, const char* role = "user", Json name = nullptr) {
    return Json{{"id", std::string("u-") + phone}, {"phone", phone}, {"name", std::move(name)}, {"role", role}};
}

// Starting from an explicit array keeps "params" a list whatever the number of items. Items are
// not checked, which lets a test slip a bare string in among the users.
Json usersReply(std::initializer_list<Json> users) {
    Json list = Json::array();
    for (const Json& u : users) list.push_back(u);
    return Json{{"params", list}};
}

const Json kOwner = shareUser("+4915112345678", "owner", "Sam");

// Joins a navigator window to a fake backend through the real command path: the page calls
// Commands, which goes through RPC_Remote_Service and HttpClient to the loopback server. By
// default the list holds only the owner and all three changes succeed. A test replaces replies
// before open() to shape the first load, and after it to shape what follows.
struct ShareRig : NavHost {
    FakeBackend backend;
    HttpClient http;
    std::unique_ptr<RPC_Remote_Service> remote;

    explicit ShareRig(QSize size = {900, 700}) : NavHost(size) {
        backend.start();
        // Keeps a proxy configured on the machine from catching the loopback requests.
        http.setProxy(QNetworkProxy::NoProxy);
        // The address is asked for through a callback rather than copied here, so the service gets
        // it from the running backend.
        remote = std::make_unique<RPC_Remote_Service>(http, [this] { return backend.baseUrl(); });
        CommandDeps d;
        d.remote = remote.get();
        commands = std::make_unique<Commands>(std::move(d));
        // Must be in place before a screen is opened, since the factory below builds pages from
        // ctx.
        ctx.commands = commands.get();
        navigator->setFactory([this](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        stack->show();
        backend.setRpcReply(QStringLiteral("module.get_users"), usersReply({kOwner}));
        for (const char* m : {"module.share_with_user", "module.remove_user", "module.transfer_ownership"})
            backend.setRpcReply(QString::fromLatin1(m), Json{{"result", "ok"}});
    }
    ~ShareRig() {
        // Members of this struct are destroyed before those of its NavHost base, so without this
        // reset the window and its page would outlive remote, http and backend.
        window.reset();  // the page goes before the backend client it uses
    }
    // Returns null if the screen that opens is not a ShareWithV. Otherwise it waits up to 10
    // seconds for the first load to end, so callers can inspect the rows at once.
    ShareWithV* open() {
        auto* page = qobject_cast<ShareWithV*>(navigator->open(Screen::shareWith, ScreenArgs::module(QStringLiteral("M1"))));
        if (page) (void)QTest::qWaitFor([page] { return !page->isBusy(); }, 10000);
        return page;
    }
    // Looks rows up by number from 0 and stops at the first one missing, so it relies on the page
    // numbering its rows without gaps. The phone is read from the row's accessible name.
    QStringList shownPhones(ShareWithV* page) const {
        QStringList phones;
        for (int i = 0;; ++i) {
            auto* row = page->findChild<QWidget*>(QStringLiteral("shareWithPage.user.%1").arg(i));
            if (!row) return phones;
            phones << row->accessibleName();
        }
    }
    // Gives null when the page has no such button, which the list test uses to check that the
    // actions are absent after a failed load.
    QAbstractButton* row(ShareWithV* page, const QString& name) const {
        return page->findChild<QAbstractButton*>(QStringLiteral("shareWithPage.") + name);
    }
    // The calls after the first load: "method phone" each.
    QStringList sent(int from = 1) const {
        // Starting at 1 skips the module.get_users call made by open(); a test of that first load
        // passes 0. A removal reads "module.remove_user +491700000001", and a call without a phone
        // is the method name alone.
        QStringList out;
        for (qsizetype i = from; i < backend.calls().size(); ++i) {
            const FakeBackend::Call& c = backend.calls()[i];
            QString line = c.method;
            if (const Json* p = json::find(c.body, "params")) {
                // A call for a different module, or with no mid, gets this suffix, so every exact
                // comparison in the tests also checks the module.
                if (json::optText(*p, "mid") != std::optional<QString>(QStringLiteral("M1"))) line += QStringLiteral(" (another mid)");
                if (auto phone = json::optText(*p, "phone")) line += u' ' + *phone;
            }
            out << line;
        }
        return out;
    }
    // Answers the open phone dialog: typed after the "09" it starts with; none cancels.
    void answerPhone(const std::optional<QString>& typed) {
        QWidget* dlg = nullptr;
        // The dialog may appear only after the click has returned, so it is polled for.
        QTRY_VERIFY((dlg = overlay(QStringLiteral("dEditName2"))));
        auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("09"));
        QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
        if (!typed) {
            QTest::keyClick(field, Qt::Key_Escape);
            return;
        }
        // Keys are added after the prefix, so "351112222" is accepted as "09351112222", and an
        // empty string accepts "09" itself.
        QTest::keyClicks(field, *typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

}  // namespace

// Each test builds its own ShareRig, opens the page, then acts through its buttons and dialogs as
// a user would. Results are checked on three sides: the calls that reached the backend, the rows
// shown, and the questions, infos and errors recorded by rig.ui. Replies are usually changed
// between the first load and the action, so that a reload can be told from the old list.
class ShareWithTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listLeavesOutTheOwner_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("phones");
        QTest::addColumn<bool>("sections");
        // Replies travel as raw bytes, so rows with a wrong shape reach the page just as a backend
        // would send them.
        const auto text = [](const Json& j) { return QByteArray::fromStdString(dumpJson(j)); };
        QTest::newRow("owner and two users, in the reply's order")
            << text(usersReply({shareUser("+491700000002"), kOwner, shareUser("+491700000001", "user", "Kim")}))
            << QStringList{"+491700000002", "+491700000001"} << true;
        QTest::newRow("shared with nobody") << text(usersReply({kOwner})) << QStringList{} << true;
        QTest::newRow("params not a list") << text(Json{{"params", {{"phone", "+491700000001"}}}}) << QStringList{}
                                           << false;
        // One bad item fails the whole load: no rows or sections are expected, even though the
        // owner entry beside it is well formed.
        QTest::newRow("an item that is no map") << text(usersReply({kOwner, "+491700000001"})) << QStringList{} << false;
        QTest::newRow("backend error") << text(Json{{"error", {{"message", "Module not found"}}}}) << QStringList{}
                                       << false;
    }
    void listLeavesOutTheOwner() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, phones);
        QFETCH(bool, sections);
        ShareRig rig;
        // Has to come before open(), which triggers the load. The status is 200 even for the error
        // row, so that failure is carried by the body alone.
        rig.backend.setRpcRaw(QStringLiteral("module.get_users"), FakeBackend::Reply{200, reply});
        ShareWithV* page = rig.open();
        QVERIFY(page);
        QCOMPARE(rig.sent(0), QStringList{QStringLiteral("module.get_users")});
        QCOMPARE(page->sectionsShown(), sections);
        QCOMPARE(rig.shownPhones(page), phones);
        // After a failed load the page is empty but for its title.
        QCOMPARE(rig.row(page, QStringLiteral("share")) != nullptr, sections);
        QCOMPARE(rig.row(page, QStringLiteral("transfer")) != nullptr, sections);
        // A failed load reports exactly one error. Its text is compared only for the row where the
        // backend supplies the message.
        QCOMPARE(rig.ui.errors.size(), sections ? 0 : 1);
        if (reply.contains("Module not found")) QCOMPARE(rig.ui.errors, QStringList{QStringLiteral("Module not found")});
    }

    void sharingSendsThePhoneAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("phone");
        QTest::newRow("number typed after 09") << "121234567" << "09121234567";
        // Return is pressed without typing, so the bare prefix is sent; the page is expected to
        // pass it on unchanged.
        QTest::newRow("accepted unchanged") << "" << "09";
    }
    void sharingSendsThePhoneAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, phone);
        ShareRig rig;
        ShareWithV* page = rig.open();
        // The first load showed only the owner. Changing the reply now means the new phone can
        // appear in the rows only if the page reads the list again after sharing.
        rig.backend.setRpcReply(QStringLiteral("module.get_users"),
                                usersReply({kOwner, shareUser(phone.toUtf8().constData())}));
        rig.row(page, QStringLiteral("share"))->click();
        rig.answerPhone(typed);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.ui.infos.isEmpty(), 10000);
        // The list was read again before the dialog said so.
        QCOMPARE(rig.sent(), (QStringList{QStringLiteral("module.share_with_user ") + phone,
                                          QStringLiteral("module.get_users")}));
        QCOMPARE(rig.shownPhones(page), QStringList{phone});
        QCOMPARE(rig.ui.infos,
                 QStringList{QStringLiteral("Module successfully shared. Restart the module to apply changes.")});
        QVERIFY(rig.ui.questions.isEmpty());
        QVERIFY(!page->isBusy());
    }

    void cancelledPhoneSendsNothing() {
        ShareRig rig;
        ShareWithV* page = rig.open();
        rig.row(page, QStringLiteral("share"))->click();
        rig.answerPhone(std::nullopt);
        // Once the dialog has closed, the short wait lets the event loop run, so a request sent by
        // mistake would have time to show up.
        QTRY_VERIFY(!rig.overlay(QStringLiteral("dEditName2")));
        QTest::qWait(20);
        QCOMPARE(rig.sent(), QStringList());
        QVERIFY(!page->isBusy());
    }

    void removalAsksFirst_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void removalAsksFirst() {
        QFETCH(bool, yes);
        ShareRig rig;
        rig.backend.setRpcReply(QStringLiteral("module.get_users"),
                                usersReply({kOwner, shareUser("+491700000001"), shareUser("+491700000002")}));
        ShareWithV* page = rig.open();
        rig.ui.confirmAnswer = yes;
        // The list loaded above still has both users; this shorter one is what the reload after a
        // removal will get.
        rig.backend.setRpcReply(QStringLiteral("module.get_users"), usersReply({kOwner, shareUser("+491700000002")}));
        // The row's delete button, or Delete on the row itself.
        if (yes) {
            // Row 0 is the first user shown, +491700000001, although the owner comes first in the
            // reply, because the owner takes no row.
            auto* del = page->findChild<QAbstractButton*>(QStringLiteral("shareWithPage.user.0.delete"));
            QVERIFY(del);
            del->click();
        } else {
            auto* row = page->findChild<QWidget*>(QStringLiteral("shareWithPage.user.0"));
            QVERIFY(row);
            row->setFocus();
            QTest::keyClick(row, Qt::Key_Delete);
        }
        QTRY_COMPARE(rig.ui.questions,
                     QStringList{QStringLiteral("Are you sure you want to remove access for +491700000001?")});
        if (!yes) {
            // A declined removal has no visible end to wait for, so the event loop gets 20 ms in
            // which a wrong call could appear.
            QTest::qWait(20);
            QCOMPARE(rig.sent(), QStringList());
            return;
        }
        // Counting the calls is not enough, as the second may be recorded before its answer is
        // shown; the page must also have stopped being busy.
        QTRY_VERIFY_WITH_TIMEOUT(rig.sent().size() == 2 && !page->isBusy(), 10000);
        QCOMPARE(rig.sent(), (QStringList{QStringLiteral("module.remove_user +491700000001"),
                                          QStringLiteral("module.get_users")}));
        QCOMPARE(rig.shownPhones(page), QStringList{QStringLiteral("+491700000002")});
        QVERIFY(rig.ui.infos.isEmpty());
    }

    // A transfer asks before the number; declined, no number is asked.
    void transferAsksBeforeThePhone() {
        ShareRig rig;
        ShareWithV* page = rig.open();
        rig.row(page, QStringLiteral("transfer"))->click();
        // confirmAnswer has not been set yet, so this first question is answered with the rig's
        // default, which declines.
        QTRY_COMPARE(rig.ui.questions.size(), 1);
        QCOMPARE(rig.ui.questions.first(),
                 QStringLiteral("After transfer, only the new owner can access this device. Are you sure?"));
        QTest::qWait(20);
        QVERIFY(!rig.overlay(QStringLiteral("dEditName2")));

        rig.ui.confirmAnswer = true;
        rig.row(page, QStringLiteral("transfer"))->click();
        rig.answerPhone(QStringLiteral("351112222"));
        // The count also covers the declined attempt: had it sent anything, the exact comparison
        // below would fail.
        QTRY_VERIFY_WITH_TIMEOUT(rig.sent().size() == 2 && !page->isBusy(), 10000);
        QCOMPARE(rig.sent(), (QStringList{QStringLiteral("module.transfer_ownership 09351112222"),
                                          QStringLiteral("module.get_users")}));
        QVERIFY(rig.ui.infos.isEmpty());
        QVERIFY(rig.ui.errors.isEmpty());
    }

    void failedChangeKeepsTheList() {
        ShareRig rig;
        rig.backend.setRpcReply(QStringLiteral("module.get_users"), usersReply({kOwner, shareUser("+491700000001")}));
        ShareWithV* page = rig.open();
        // Only the share reply turns into an error; reading the list would still succeed. The
        // single call expected below therefore shows that a failed change does not trigger a
        // reload, and the old row stays.
        rig.backend.setRpcReply(QStringLiteral("module.share_with_user"),
                                Json{{"error", {{"message", "Already shared with this user"}}}});
        rig.row(page, QStringLiteral("share"))->click();
        rig.answerPhone(QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(!rig.ui.errors.isEmpty() && !page->isBusy(), 10000);
        QCOMPARE(rig.ui.errors, QStringList{QStringLiteral("Already shared with this user")});
        QCOMPARE(rig.sent(), QStringList{QStringLiteral("module.share_with_user 091")});
        QCOMPARE(rig.shownPhones(page), QStringList{QStringLiteral("+491700000001")});
        QVERIFY(page->sectionsShown());
        QVERIFY(rig.ui.infos.isEmpty());
    }

    void pictures_data() { addShotRows(); }
    void pictures() {
        shootAtEachSize([](const QString& tag, QSize size) {
            ShareRig rig(size);
            // One user with a name and one without, so the picture shows both kinds of row.
            rig.backend.setRpcReply(QStringLiteral("module.get_users"),
                                    usersReply({kOwner, shareUser("+491700000001", "user", "Kim"),
                                                shareUser("09121234567")}));
            QVERIFY(rig.open());
            saveShot(rig.window.get(), QStringLiteral("share_with_") + tag);
        });
    }
};

HALVO_TEST(ShareWithTest)
#include "tst_share_with.moc"
