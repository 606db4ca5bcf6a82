// The firmware page in a window: the version check and what it enables, the update with
// and without a direct link to the module, and pictures for review. The firmware endpoint
// and the module are loopback peers.
#include "net/auth/LocalAuthService.h"
#include "net/commands/Commands.h"
#include "net/update/UploadService.h"
#include "simkit/FakeModule.h"
#include "simkit/LoopbackHttpServer.h"
#include "../ModuleScreenRig.h"
#include "support/RunSync.h"
#include "support/StreamedHttpPeer.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/AppNotice.h"
#include "ui/module/update/ModuleUpdateV.h"
#include "ui/shell/Routes.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QLabel>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Answers the token questions of the upload. A successful unlock swaps tok-1 for tok-2, so a test
// can tell a send made before it from one made after it.
struct UpdateAuth final : LocalAuthHooks {
    QString token = QStringLiteral("tok-1");
    bool unlockAnswer = false;
    int unlocks = 0;
    // The header is built from the token at the time of the call and both arguments are ignored,
    // so headers asked for after a successful unlock carry the new token.
    QList<HttpHeader> headersForHost(const QString&, const std::optional<QString>&) override {
        return {{LocalAuthService::kTokenHeader, token.toUtf8()}};
    }
    // Counts refused attempts too. The token changes before the task completes, so whoever awaits
    // it and sends again finds the new one.
    QCoro::Task<bool> unlock(QString, std::optional<QString>, std::optional<QString>) override {
        ++unlocks;
        if (unlockAnswer) token = QStringLiteral("tok-2");
        co_return unlockAnswer;
    }
};

// Both peers read these fields when a request arrives, so a test may change them after
// construction, but has to do so before the request goes out. The handlers hold a pointer to the
// rig, which must therefore stay where it was built.
struct UpdateRig : NavHost {
    LoopbackHttpServer backend;
    FakeModule device;
    UpdateAuth auth;
    // Without a value the version check gets a 404, whatever headStatus says.
    std::optional<QString> offered = QStringLiteral("4.80+170");
    int headStatus = 200;
    int heads = 0, gets = 0;
    QByteArray image = QByteArray(70000, 'f');
    QList<LoopbackRequest> uploads;
    int uploadStatus = 200;

    explicit UpdateRig(QSize size = {900, 700}) : NavHost(size) {
        backend.listen();
        backend.setHandler([this](const LoopbackRequest& req, LoopbackResponder r) {
            // HEAD is the version check; any other method counts as a download and gets the image,
            // independent of offered and headStatus.
            if (req.method == "HEAD") {
                ++heads;
                if (!offered) r.send(404, {}, "text/plain");
                else r.send(headStatus, {}, "application/octet-stream", {{"x-halvo-fw-version", offered->toUtf8()}});
            } else {
                ++gets;
                r.send(200, image, "application/octet-stream");
            }
        });
        // The address is read after listen(), and the endpoint is set before a page opens, since
        // an opening page asks for the version. The setting is static, shared by the whole
        // process.
        UploadService::setFirmwareEndpoint(QUrl(QStringLiteral("http://%1/firmware/update").arg(backend.hostPort())));
        device.start();
        device.setModuleId(QStringLiteral("M1"));
        // Uploads are recorded before the token is looked at, so refused sends count as well. The
        // comparison is with the token the hooks hold now, so a page that sends what they give it
        // passes.
        device.setPathHandler(QStringLiteral("/update"), [this](const LoopbackRequest& req, LoopbackResponder r) {
            uploads << req;
            const bool allowed = req.header("X-HALVO-Local-Token") == auth.token.toUtf8();
            r.send(allowed ? uploadStatus : 401, allowed ? "OK" : "Unauthorized", "text/plain");
        });
        CommandDeps d;
        d.localAuth = &auth;
        commands = std::make_unique<Commands>(std::move(d));
        ctx.commands = commands.get();
        // The factory reaches ctx through the rig each time a page opens, so pages get the
        // commands set just above.
        navigator->setFactory([this](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
        stack->show();
        AppNotice::resetGuard();
    }
    // Puts the process-wide endpoint back, also when a test has replaced it; otherwise later code
    // would still ask a server that is gone.
    ~UpdateRig() { UploadService::setFirmwareEndpoint(std::nullopt); }

    // The id is the one given to the device. The address is filled in with or without a link, so
    // the two cases differ in localStatus alone.
    ModuleVM module(std::optional<QString> version, bool linked) const {
        ModuleVM vm = fakeModule(QStringLiteral("M1"), QStringLiteral("Pump"));
        vm.type = ModuleType::KORA;
        vm.v = std::move(version);
        vm.localIp = device.address();
        vm.localStatus = linked ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
        return vm;
    }
    // Runs the refresh to its end before returning, so the module list is up to date when a page
    // is opened next.
    void put(const ModuleVM& vm) {
        source->put(vm);
        runSync(modules->refresh());
    }
    // The module is put first because its screen opens only for a listed module. The result of the
    // wait is dropped: a check that takes over ten seconds shows up in the caller's own
    // comparisons. Null means that no page, or another kind of page, was opened.
    ModuleUpdateV* open(const ModuleVM& vm) {
        put(vm);
        auto* page = qobject_cast<ModuleUpdateV*>(navigator->open(Screen::moduleUpdate, ScreenArgs::module(vm.mid)));
        if (page) (void)QTest::qWaitFor([page] { return !page->isCheckingVersion(); }, 10000);
        return page;
    }
    // A missing label gives a text no test expects, which keeps it apart from a label that is
    // there but empty, as the current version is when the module reports none.
    QString shown(ModuleUpdateV* page, const char* name) const {
        auto* l = page->findChild<QLabel*>(QStringLiteral("moduleUpdatePage.") + QLatin1String(name));
        return l ? l->text() : QStringLiteral("<missing>");
    }
    QAbstractButton* updateButton(ModuleUpdateV* page) const {
        return page->findChild<QAbstractButton*>(QStringLiteral("moduleUpdatePage.update"));
    }
};

}  // namespace

class ModuleUpdateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionsCompareAsText_data() {
        QTest::addColumn<QString>("current");  // "-" for none
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("offered");
        QTest::newRow("next build") << "4.46+129" << "4.46+130" << true;
        // The texts first differ at their third character, where 9 sorts after 1. So 4.9 counts as
        // later than 4.10 and no update is offered.
        QTest::newRow("character order, not numbers") << "4.9+140" << "4.10+150" << false;
        QTest::newRow("equal") << "4.46+130" << "4.46+130" << false;
        QTest::newRow("older latest") << "4.50+130" << "4.46+130" << false;
        QTest::newRow("prefix sorts first") << "4.46" << "4.46+1" << true;
        QTest::newRow("no current version") << "-" << "4.46+130" << false;
    }
    void versionsCompareAsText() {
        QFETCH(QString, current);
        QFETCH(QString, latest);
        QFETCH(bool, offered);
        const std::optional<QString> now = current == QLatin1String("-") ? std::nullopt : std::optional<QString>(current);
        QCOMPARE(ModuleUpdateV::canUpdate(now, latest), offered);
        // With no known latest version there is nothing to offer, whatever the module runs.
        QVERIFY(!ModuleUpdateV::canUpdate(now, std::nullopt));
    }

    void versionCheckAnswers_data() {
        QTest::addColumn<QString>("offered");  // "-": the endpoint answers 404
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("current");  // "-": the module reports none
        QTest::addColumn<QString>("latestShown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("notice");
        QTest::newRow("newer firmware") << "4.80+170" << 200 << "4.50+130" << "4.80+170" << true << "";
        // A 404 means there is nothing newer, not a failure: the page repeats the current 4.50+130
        // as the latest and shows no notice.
        QTest::newRow("no newer firmware") << "-" << 404 << "4.50+130" << "4.50+130" << false << "";
        QTest::newRow("404, no current version") << "-" << 404 << "-" << "..." << false << "";
        // The reply carries 4.80+170 even with status 500; the page must not show or offer it.
        QTest::newRow("server error") << "4.80+170" << 500 << "4.50+130" << "..." << false << "Server connection error";
        QTest::newRow("no version header") << "" << 200 << "4.50+130" << "..." << false << "Server connection error";
    }
    void versionCheckAnswers() {
        QFETCH(QString, offered);
        QFETCH(int, status);
        QFETCH(QString, current);
        QFETCH(QString, latestShown);
        QFETCH(bool, enabled);
        QFETCH(QString, notice);
        UpdateRig rig;
        // Set before open(), which sends the version check and waits for it. In the 404 rows it is
        // the missing value here that makes the server answer 404, not the status.
        rig.offered = offered == QLatin1String("-") ? std::nullopt : std::optional<QString>(offered);
        rig.headStatus = status;
        ModuleUpdateV* page =
            rig.open(rig.module(current == QLatin1String("-") ? std::nullopt : std::optional<QString>(current), true));
        QVERIFY(page);
        QCOMPARE(rig.shown(page, "latestVersion"), latestShown);
        QCOMPARE(rig.shown(page, "currentVersion"), current == QLatin1String("-") ? QString() : current);
        QCOMPARE(rig.updateButton(page)->isEnabled(), enabled);
        AppNoticeCard* card = AppNotice::current();
        QCOMPARE(card ? card->text() : QString(), notice);
        if (!notice.isEmpty()) {
            // The notice is the page's: it goes with the page.
            QPointer<AppNoticeCard> held(card);
            // Leaving may delete the card or just hide it. The guarded pointer turns null on
            // deletion, so the check accepts both.
            rig.navigator->back();
            QTRY_VERIFY(!held || !held->isVisible());
        }
    }

    // The version is asked once in the page's life: module refreshes and a failed check
    // send nothing more.
    void versionIsAskedOnce() {
        UpdateRig rig;
        rig.headStatus = 500;
        ModuleUpdateV* page = rig.open(rig.module(QStringLiteral("4.50+130"), true));
        QVERIFY(page);
        // Version and link both change, and the first check has failed: each could tempt the page
        // to ask again.
        ModuleVM changed = rig.module(QStringLiteral("4.51+100"), false);
        rig.put(changed);
        QTRY_COMPARE(rig.shown(page, "currentVersion"), QStringLiteral("4.51+100"));
        // The page has taken the new version by now; the pause gives a stray second request time
        // to reach the server before the count is read.
        QTest::qWait(50);
        QCOMPARE(rig.heads, 1);
    }

    // Without a direct link the image is downloaded and kept; the next try on the same page
    // uploads it without a second download.
    void updateKeepsTheImageUntilTheModuleIsReachable() {
        UpdateRig rig;
        rig.ui.confirmAnswer = true;
        ModuleUpdateV* page = rig.open(rig.module(QStringLiteral("4.50+130"), false));
        QVERIFY(page);
        rig.updateButton(page)->click();
        // Not being busy is also true before the click has started anything, so the wait needs the
        // held image too.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy() && page->holdsImage(), 10000);
        QCOMPARE(rig.ui.questions, QStringList{QStringLiteral("Update")});
        QCOMPARE(rig.ui.infos, QStringList{QStringLiteral("Update requires WiFi connection to module")});
        QCOMPARE(rig.gets, 1);
        QVERIFY(rig.uploads.isEmpty());
        // The digest is the SHA-256 of the downloaded bytes in lower-case hex.
        QCOMPARE(page->digest(), QString::fromLatin1(QCryptographicHash::hash(rig.image, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(page->downloadProgress(), std::optional<double>(1.0));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("moduleUpdatePage.download"))->isVisible());

        // The same page stays open and just the link changes, so the next click starts with the
        // image already held.
        rig.put(rig.module(QStringLiteral("4.50+130"), true));
        rig.updateButton(page)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy() && page->isFinished(), 10000);
        QCOMPARE(rig.gets, 1);
        QCOMPARE(rig.uploads.size(), 1);
        // The version sent is the one from the check, 4.80+170, not the module's own 4.50+130.
        QCOMPARE(rig.uploads.first().header("X-HALVO-FW-Version"), std::optional<QByteArray>("4.80+170"));
        QCOMPARE(rig.uploads.first().header("X-HALVO-FW-Type"), std::optional<QByteArray>("KORA"));
        QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("Update completed successfully")});
        QVERIFY(rig.ui.errors.isEmpty());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("moduleUpdatePage.upload"))->isVisible());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("moduleUpdatePage.upload.done"))->isVisible());
    }

    // An image streamed without a length: its progress is unknown, so no download section;
    // the whole image still goes to the module.
    void imageWithoutALengthStillUpdates() {
        UpdateRig rig;
        // This peer writes its replies as raw bytes, so the image can go out in chunks with no
        // length. It takes over the rig's download count, as the rig's own server is not asked in
        // this test.
        StreamedHttpPeer streamed([&rig](const QByteArray& method) {
            if (method == "HEAD")
                return QByteArray("HTTP/1.1 200 OK\r\nx-halvo-fw-version: 4.80+170\r\nContent-Length: 0\r\n"
                                  "Connection: close\r\n\r\n");
            ++rig.gets;
            return chunkedReply(200, rig.image);
        });
        QVERIFY(streamed.listen());
        // Replaces the endpoint the rig has set, and has to come before open(), which sends the
        // first request.
        UploadService::setFirmwareEndpoint(QUrl(QStringLiteral("http://%1/firmware/update").arg(streamed.hostPort())));
        rig.ui.confirmAnswer = true;
        ModuleUpdateV* page = rig.open(rig.module(QStringLiteral("4.50+130"), true));
        QVERIFY(page);
        rig.updateButton(page)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy() && page->isFinished(), 10000);
        QCOMPARE(rig.gets, 1);
        QVERIFY(page->holdsImage());
        // An unknown length gives no progress value at all, not zero and not 1.0 after the end.
        QVERIFY(!page->downloadProgress());
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("moduleUpdatePage.download"))->isVisible());
        QCOMPARE(rig.uploads.size(), 1);
        // The size has to come from the bytes received, here 70000, since the download announced
        // none.
        QCOMPARE(rig.uploads.first().header("X-HALVO-FW-Size"), std::optional<QByteArray>(QByteArray::number(rig.image.size())));
        QVERIFY(rig.uploads.first().body.contains(rig.image));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("moduleUpdatePage.upload"))->isVisible());
        QCOMPARE(rig.ui.toasts, QStringList{QStringLiteral("Update completed successfully")});
    }

    void refusedUpdatesSayUpdateFailed_data() {
        QTest::addColumn<bool>("unlocks");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("uploads");
        QTest::addColumn<bool>("finished");
        // The stale token gets a 401 and the unlock fails, so nothing is sent again: one upload.
        QTest::newRow("401, password dialog dismissed") << false << 200 << 1 << false;
        QTest::newRow("401, unlocked, second send passes") << true << 200 << 2 << true;
        // The first send gets a 401, the second carries tok-2 and gets a 400. That answer leads to
        // no further unlock and no third send.
        QTest::newRow("module refuses the image") << true << 400 << 2 << false;
    }
    void refusedUpdatesSayUpdateFailed() {
        QFETCH(bool, unlocks);
        QFETCH(int, status);
        QFETCH(int, uploads);
        QFETCH(bool, finished);
        UpdateRig rig;
        rig.ui.confirmAnswer = true;
        // The rig's own handler would accept this token, as it compares with whatever the hooks
        // hold; that is why the test installs a stricter one below.
        rig.auth.token = QStringLiteral("stale");
        rig.auth.unlockAnswer = unlocks;
        rig.uploadStatus = status;
        // The module takes only the token an unlock gives.
        rig.device.setPathHandler(QStringLiteral("/update"), [&rig](const LoopbackRequest& req, LoopbackResponder r) {
            rig.uploads << req;
            if (req.header("X-HALVO-Local-Token") != QByteArray("tok-2")) r.send(401, "Unauthorized", "text/plain");
            else r.send(rig.uploadStatus, "done", "text/plain");
        });
        ModuleUpdateV* page = rig.open(rig.module(QStringLiteral("4.50+130"), true));
        rig.updateButton(page)->click();
        // The upload count is part of the wait because the page is also not busy before the click
        // takes effect.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy() && rig.uploads.size() == uploads, 10000);
        QTRY_VERIFY(!rig.ui.errors.isEmpty() || !rig.ui.toasts.isEmpty());
        QCOMPARE(page->isFinished(), finished);
        QCOMPARE(rig.ui.errors, finished ? QStringList() : QStringList{QStringLiteral("Update failed")});
        // One unlock in each row, also when the send after it is refused.
        QCOMPARE(rig.auth.unlocks, 1);
        // The image stays for another try.
        QVERIFY(page->holdsImage());
        // The button stays enabled after a finished update too; the listed module still has
        // 4.50+130 here.
        QVERIFY(rig.updateButton(page)->isEnabled());
    }

    void declinedQuestionDownloadsNothing() {
        UpdateRig rig;
        rig.ui.confirmAnswer = false;
        ModuleUpdateV* page = rig.open(rig.module(QStringLiteral("4.50+130"), true));
        rig.updateButton(page)->click();
        QTRY_COMPARE(rig.ui.questions.size(), 1);
        // Leaves a moment after the answer for a download to start wrongly, so that the zero below
        // means something.
        QTest::qWait(20);
        QVERIFY(!page->isBusy());
        QCOMPARE(rig.gets, 0);
    }

    void pictures_data() { addShotRows(); }
    void pictures() {
        shootAtEachSize([](const QString& tag, QSize size) {
            // A new rig for each size: the window gets its size on construction, and the update
            // leaves the previous page finished.
            UpdateRig rig(size);
            rig.ui.confirmAnswer = true;
            ModuleUpdateV* page = rig.open(rig.module(QStringLiteral("4.50+130"), true));
            QVERIFY(page);
            // open() has waited for the version check, so this picture shows its outcome rather
            // than the check in progress.
            saveShot(rig.window.get(), QStringLiteral("module_update_") + tag);
            rig.updateButton(page)->click();
            QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy() && page->isFinished(), 10000);
            saveShot(rig.window.get(), QStringLiteral("module_update_done_") + tag);
        });
    }
};

HALVO_TEST(ModuleUpdateTest)
#include "tst_module_update.moc"
