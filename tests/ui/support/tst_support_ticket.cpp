// The conversation page: read marks, reply keys kept until success, the solved bar below
// 720 and the status buttons, withdrawal behind its question, attachments, previews
// downloaded once, and snapshot keys per request.
#include "SupportRig.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"
#include "ui/kit/CScaffold.h"
#include "ui/support/SupportParts.h"

#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace halvo;
using namespace halvo::test;

namespace supportticket {

// Builds the reply for ticket t1. It sets no revision itself; the tests expect the 7 that comes
// with the ticket. With lastRead left at 0, messages numbered from 1 count as unread.
SupportTicketDetail detailWith(const QString& status, QList<SupportMessage> messages, int64_t lastRead = 0) {
    SupportTicketDetail d;
    d.ticket = ticket(QStringLiteral("t1"), status);
    d.messages = std::move(messages);
    d.lastReadMessageSequence = lastRead;
    return d;
}

// Finds a button by object name in the visible direct children of the window, where dialogs are
// placed. Hidden children are passed over, so a dialog already put away is not clicked again.
// Returns null while there is no such button, which lets callers poll it with QTRY_VERIFY.
QAbstractButton* dialogButton(SupportRig& rig, const char* name) {
    for (QWidget* w : rig.window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(name))) return b;
    return nullptr;
}

}  // namespace supportticket

using namespace supportticket;

// Each test builds its own rig and sets detailReply before openTicket, because the page loads as
// it opens. The fake desk records calls by name with their arguments as text, args[0] being the
// ticket id. Two lists steer it: a name in failing makes that call fail, a name in held makes it
// wait for the gate.
class TestSupportTicket : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The sequences are out of order on purpose: with 1, 2, 5, 4 and lastRead 3 the mark has to be
    // 5, the highest, not 4, the last in the list. An empty "sent" means that no call is expected.
    void readMarks_data() {
        QTest::addColumn<QList<int>>("sequences");
        QTest::addColumn<int>("lastRead");
        QTest::addColumn<QString>("sent");
        QTest::newRow("highest unread") << QList<int>{1, 2, 5, 4} << 3 << "5";
        QTest::newRow("all read") << QList<int>{1, 2, 5, 4} << 5 << "";
        QTest::newRow("no messages") << QList<int>{} << 0 << "";
    }
    void readMarks() {
        QFETCH(QList<int>, sequences);
        QFETCH(int, lastRead);
        QFETCH(QString, sent);
        SupportRig rig;
        QList<SupportMessage> messages;
        for (int s : sequences) messages << message(s, s, QStringLiteral("agent"), QStringLiteral("m"));
        // Captured by copy, so every later load gets the same messages and read position.
        rig.desk->detailReply = [=](const QString&) { return detailWith(QStringLiteral("open"), messages, lastRead); };
        rig.openTicket(QStringLiteral("t1"));
        // Read without waiting: the mark has to be sent by the time openTicket returns.
        const auto reads = rig.desk->callsOf("ticketRead");
        QCOMPARE(reads.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty()) {
            QCOMPARE(reads[0].args[1], sent);
            // args[2] is the idempotency key. Its prefix names the kind of call; the rest differs,
            // so only the start is compared.
            QVERIFY(reads[0].args[2].startsWith(QStringLiteral("halvox-read-")));
        }
    }

    // Opens the page through the navigator and looks at it in three states: loading, failed and
    // loaded after a retry. The title is checked while nothing has arrived yet, so it can't depend
    // on the ticket.
    void titleAndFailedFirstLoad() {
        SupportRig rig;
        rig.desk->failing << QStringLiteral("ticketGet");
        // Held as well as failing: the call waits at the gate, which leaves time to see the
        // spinner, and fails once the gate opens.
        rig.desk->held << QStringLiteral("ticketGet");
        ScreenArgs args;
        args.text = QStringLiteral("t1");
        rig.navigator->open(Screen::supportTicket, args);
        auto* page = rig.page<SupportTicketV>();
        QCOMPARE(page->frame()->appBar()->title(), QStringLiteral("Contact support"));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("ticketSpinner")));
        Q_EMIT rig.desk->gate.opened();
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(rig.button(QStringLiteral("supportTicketPage.retryButton")));
        // Both lists are emptied before the retry; otherwise the second load would wait at the
        // gate and fail like the first.
        rig.desk->failing.clear();
        rig.desk->held.clear();
        rig.button(QStringLiteral("supportTicketPage.retryButton"))->click();
        QTRY_VERIFY(page->detail());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("conversationCard")));
    }

    // Refresh in the app bar (and F5) reloads the request: the way on after a reply was
    // refused because the request changed meanwhile.
    void refreshReloads() {
        SupportRig rig;
        rig.desk->detailReply = [](const QString&) {
            return detailWith(QStringLiteral("open"), {message(5, 1, QStringLiteral("agent"), QStringLiteral("hello"))}, 1);
        };
        auto* page = rig.openTicket(QStringLiteral("t1"));
        QVERIFY(page && page->detail());
        QCOMPARE(page->detail()->messages.size(), 1);
        // Stands for news on the server: the page still shows one message until something makes it
        // load again.
        rig.desk->detailReply = [](const QString&) {
            return detailWith(QStringLiteral("open"),
                              {message(5, 1, QStringLiteral("agent"), QStringLiteral("hello")),
                               message(6, 2, QStringLiteral("agent"), QStringLiteral("news"))},
                              2);
        };
        rig.button(QStringLiteral("supportTicketPage.refreshButton"))->click();
        QTRY_COMPARE(page->detail()->messages.size(), 2);
        // F5 comes after the first reload has ended, so that it counts as a load of its own.
        QTRY_VERIFY(!page->isLoading());
        // The key goes to the reply field, so the shortcut has to work while the user is typing.
        QTest::keyClick(page->replyEdit(), Qt::Key_F5);
        // Three loads: the opening, the button and F5.
        QTRY_COMPARE(rig.desk->callsOf("ticketGet").size(), 3);
    }

    // An attachment nothing on the desktop opens: the user is told and saves it where they
    // choose.
    void attachmentSavedWhenNotOpened() {
        SupportRig rig;
        rig.desk->files.insert(2, QByteArray("%PDF"));
        rig.desk->detailReply = [](const QString&) {
            SupportTicketDetail d = detailWith(QStringLiteral("open"), {}, 0);
            SupportAttachment pdf;
            pdf.id = 2;
            pdf.filename = QStringLiteral("manual.pdf");
            pdf.mimeType = QStringLiteral("application/pdf");
            d.attachments = {pdf};
            return d;
        };
        // The share service refuses the file, which leads the page to the error message and the
        // save dialog.
        rig.share->fail = true;
        auto* page = rig.openTicket(QStringLiteral("t1"));
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("attachmentListRow")), Qt::LeftButton);
        QFileDialog* dialog = nullptr;
        // The assignment inside the condition is repeated until the dialog exists and keeps the
        // pointer for the steps below; the extra parentheses mark it as intended.
        QTRY_VERIFY((dialog = rig.window->findChild<QFileDialog*>(QStringLiteral("saveAttachmentDialog"))));
        QCOMPARE(rig.ui.errors.size(), 1);
        QVERIFY2(rig.ui.errors[0].contains(QStringLiteral("manual.pdf")), qPrintable(rig.ui.errors[0]));
        // The page is free again while the dialog is still open.
        QVERIFY(!page->isBusy());
        TempDir dir;
        const QString path = dir.path() + QStringLiteral("/kept.pdf");
        // selectFile and accept act on Qt's own dialog here; a native one would be outside the
        // reach of the test.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, through the public door
        // The message comes after the file is written, so waiting for it makes the read below meet
        // the whole content.
        QTRY_COMPARE(rig.ui.snackbars, QStringList{QStringLiteral("Attachment saved")});
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("%PDF"));
    }

    // A failed reply keeps text and key (also after an edit); success clears both.
    void replyKeys() {
        SupportRig rig;
        rig.desk->detailReply = [](const QString&) { return detailWith(QStringLiteral("open"), {}); };
        auto* page = rig.openTicket(QStringLiteral("t1"));
        auto send = [&] { return rig.button(QStringLiteral("supportTicketPage.sendButton")); };
        // Blanks alone don't count as a reply, so the button stays off.
        page->replyEdit()->setPlainText(QStringLiteral("   "));
        QVERIFY(!send()->isEnabled());
        // The blanks around the text tell two things apart: the call gets the trimmed text, while
        // the field keeps what was typed.
        page->replyEdit()->setPlainText(QStringLiteral(" Still offline "));
        QVERIFY(send()->isEnabled());
        rig.desk->failing << QStringLiteral("ticketReply");
        send()->click();
        QTRY_COMPARE(rig.ui.errors.size(), 1);
        QCOMPARE(page->replyEdit()->toPlainText(), QStringLiteral(" Still offline "));
        // The key of the failed attempt, kept to compare with the later ones. In a reply call
        // args[1] is the text, args[2] the ticket's revision and args[3] the key.
        const QString first = rig.desk->callsOf("ticketReply")[0].args[3];
        QCOMPARE(rig.desk->callsOf("ticketReply")[0].args[1], QStringLiteral("Still offline"));
        QCOMPARE(rig.desk->callsOf("ticketReply")[0].args[2], QStringLiteral("7"));
        QVERIFY(first.startsWith(QStringLiteral("halvox-reply-")));
        QCOMPARE(rig.desk->callsOf("ticketGet").size(), 1);  // no reload after a failure

        // Editing the text must not change the key: it belongs to the reply until one gets
        // through, not to its wording.
        page->replyEdit()->setPlainText(QStringLiteral("Still offline, edited"));
        rig.desk->failing.clear();
        // Ctrl+Return sends as the button does, and with the same key.
        QTest::keyClick(page->replyEdit(), Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(rig.desk->callsOf("ticketReply").size(), 2);
        QCOMPARE(rig.desk->callsOf("ticketReply")[1].args[3], first);
        // Clearing the field and reloading follow the successful call, so the checks wait until
        // the page is free.
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(page->replyEdit()->toPlainText(), QString());
        QVERIFY(!page->replyKey());
        // One load from the opening and one after the successful reply.
        QCOMPARE(rig.desk->callsOf("ticketGet").size(), 2);

        page->replyEdit()->setPlainText(QStringLiteral("Thanks"));
        send()->click();
        QTRY_COMPARE(rig.desk->callsOf("ticketReply").size(), 3);
        // The old key went with the success; sending it again would make a new reply look like a
        // repeat of the first.
        QVERIFY(rig.desk->callsOf("ticketReply")[2].args[3] != first);
    }

    // 719 and 720 stand on either side of the limit for the solved bar. An empty statusButton
    // means that neither button may be there: an active ticket at 719 has the bar instead, while a
    // resolved one at the same width has the reopen button and no bar.
    void layoutsByWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QString>("statusButton");
        QTest::addColumn<QString>("pair");
        QTest::newRow("719 active") << 719 << "open" << true << "" << "support-phone-layout";
        QTest::newRow("719 resolved") << 719 << "resolved" << false << "reopenButton" << "support-phone-layout";
        QTest::newRow("720 active") << 720 << "open" << false << "markSolvedButton" << "support-phone-layout";
        QTest::newRow("1100 closed") << 1100 << "closed" << false << "reopenButton" << "support-wide-layout";
    }
    void layoutsByWidth() {
        QFETCH(int, width);
        QFETCH(QString, status);
        QFETCH(bool, bar);
        QFETCH(QString, statusButton);
        QFETCH(QString, pair);
        SupportRig rig(QSize(width, 800));
        rig.desk->detailReply = [status](const QString&) { return detailWith(status, {}); };
        auto* page = rig.openTicket(QStringLiteral("t1"));
        QTRY_COMPARE(page->showsSolvedBar(), bar);
        QTRY_COMPARE(bool(rig.button(QStringLiteral("supportTicketPage.solvedButton"))), bar);
        // Checks both names in each row, so a wrong extra button fails too. For "720 active"
        // markSolvedButton must exist and reopenButton must not.
        for (const char* name : {"reopenButton", "markSolvedButton"})
            QCOMPARE(bool(rig.button(QStringLiteral("supportTicketPage.") + QLatin1String(name))),
                     statusButton == QLatin1String(name));
        QTRY_VERIFY(page->findChild<QWidget*>(pair));
        // Resolved and closed are treated alike: both show the note about reopening, and the reply
        // field stays enabled in either case.
        const bool inactive = status == QLatin1String("resolved") || status == QLatin1String("closed");
        QCOMPARE(bool(page->findChild<QLabel*>(QStringLiteral("reopenNote"))), inactive);
        QVERIFY(page->replyEdit()->isEnabled());
        // The row without a status button ends here, having nothing to click.
        if (!statusButton.isEmpty()) {
            rig.button(QStringLiteral("supportTicketPage.") + statusButton)->click();
            QTRY_COMPARE(rig.desk->callsOf("ticketStatus").size(), 1);
            // The action is the opposite of the present state: an open ticket sends "resolve", a
            // resolved or closed one "reopen".
            QCOMPARE(rig.desk->callsOf("ticketStatus")[0].args[1], inactive ? QStringLiteral("reopen") : QStringLiteral("resolve"));
            QVERIFY(rig.desk->callsOf("ticketStatus")[0].args[3].startsWith(QStringLiteral("halvox-status-")));
        }
    }

    // Only the user's own messages offer withdrawal; Cancel sends nothing, the question's
    // yes sends the message id with the revision.
    void withdraw() {
        SupportRig rig;
        rig.desk->detailReply = [](const QString&) {
            return detailWith(QStringLiteral("open"), {message(11, 1, QStringLiteral("external_customer"), QStringLiteral("mine")),
                                                       message(12, 2, QStringLiteral("agent"), QStringLiteral("theirs"))},
                              2);
        };
        auto* page = rig.openTicket(QStringLiteral("t1"));
        const auto bubbles = page->findChildren<SupportMessageBubble*>();
        // The bubbles are expected in message order: index 0 is the user's own message, index 1
        // the agent's.
        QCOMPARE(bubbles.size(), 2);
        QVERIFY(bubbles[0]->findChild<QAbstractButton*>(QStringLiteral("withdrawButton")));
        QVERIFY(!bubbles[1]->findChild<QAbstractButton*>(QStringLiteral("withdrawButton")));

        bubbles[0]->findChild<QAbstractButton*>(QStringLiteral("withdrawButton"))->click();
        QAbstractButton* cancel = nullptr;
        // The question appears after the click, not within it, so the button is polled for.
        QTRY_VERIFY((cancel = dialogButton(rig, "cancelButton")));
        cancel->click();
        // An absence can't be waited for with QTRY, which would pass at once. The pause gives a
        // wrongly sent call time to show up.
        QTest::qWait(20);
        QVERIFY(rig.desk->callsOf("messageWithdraw").isEmpty());

        // The bubbles are looked up again instead of using the earlier list, whose pointers would
        // dangle if the page had rebuilt them meanwhile.
        page->findChildren<SupportMessageBubble*>()[0]->findChild<QAbstractButton*>(QStringLiteral("withdrawButton"))->click();
        QAbstractButton* yes = nullptr;
        QTRY_VERIFY((yes = dialogButton(rig, "confirmButton")));
        yes->click();
        QTRY_COMPARE(rig.desk->callsOf("messageWithdraw").size(), 1);
        // Ticket id, message id and revision, in this order. Arguments after the third are left
        // out of the comparison.
        QCOMPARE(rig.desk->callsOf("messageWithdraw")[0].args.mid(0, 3), (QStringList{"t1", "11", "7"}));
    }

    // Every attachment is listed (PDF icon only for PDFs); a picture's bytes are fetched
    // once across reloads; opening one hands it to the share service.
    void attachments() {
        SupportRig rig;
        // These bytes belong to the picture with id 1 but are no image, so the preview has to end
        // in the fallback. Attachment 3 gets no bytes, as this test doesn't open it.
        rig.desk->files.insert(1, QByteArray("not really a png"));
        rig.desk->files.insert(2, QByteArray("%PDF"));
        rig.desk->detailReply = [](const QString&) {
            SupportTicketDetail d = detailWith(QStringLiteral("open"), {message(5, 1, QStringLiteral("agent"), QStringLiteral("see"))}, 1);
            SupportAttachment pic;
            pic.id = 1;
            pic.filename = QStringLiteral("shot.png");
            pic.mimeType = QStringLiteral("image/png");
            // Refers to the message's id, 5, not to its sequence, 1.
            pic.messageId = 5;
            SupportAttachment text;
            text.id = 2;
            text.filename = QStringLiteral("notes.txt");
            text.mimeType = QStringLiteral("text/plain");
            text.messageId = 99;  // names no message
            SupportAttachment pdf;
            pdf.id = 3;
            pdf.filename = QStringLiteral("manual.pdf");
            pdf.mimeType = QStringLiteral("application/pdf");
            d.attachments = {pic, text, pdf};
            return d;
        };
        auto* page = rig.openTicket(QStringLiteral("t1"));
        // All three are listed, including the text file whose messageId matches no message and the
        // PDF that has none set.
        const auto rows = page->findChildren<QWidget*>(QStringLiteral("attachmentListRow"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->property("pdfIcon").toBool(), false);
        QCOMPARE(rows[1]->property("pdfIcon").toBool(), false);
        QCOMPARE(rows[2]->property("pdfIcon").toBool(), true);
        const auto bubble = page->findChildren<SupportMessageBubble*>();
        QCOMPARE(bubble.size(), 1);
        // Only the picture belongs to message 5, so its bubble holds a single one.
        QCOMPARE(bubble[0]->findChildren<QWidget*>(QStringLiteral("attachmentPicture")).size(), 1);
        // Undecodable bytes: the fallback.
        QTRY_VERIFY(bubble[0]->findChild<QWidget*>(QStringLiteral("attachmentFallback")));
        // The picture's preview is the one download so far; files that aren't pictures are not
        // fetched just to list them.
        QCOMPARE(rig.desk->callsOf("attachmentDownload").size(), 1);
        page->load();
        QTRY_VERIFY(!page->isLoading());
        // Searched from the page again, because a reload may replace the bubble found before.
        QTRY_VERIFY(page->findChild<SupportMessageBubble*>()->findChild<QWidget*>(QStringLiteral("attachmentFallback")));
        // Still one: bytes already fetched are kept across the reload even though they didn't
        // decode.
        QCOMPARE(rig.desk->callsOf("attachmentDownload").size(), 1);

        // Row 1 is notes.txt with id 2, so the shared bytes below are those stored under 2,
        // whatever their content looks like.
        QTest::mouseClick(page->findChildren<QWidget*>(QStringLiteral("attachmentListRow"))[1], Qt::LeftButton);
        QTRY_COMPARE(rig.share->shared.size(), 1);
        QCOMPARE(rig.share->shared[0].title, QStringLiteral("notes.txt"));
        QCOMPARE(rig.share->shared[0].bytes, QByteArray("%PDF"));
        QCOMPARE(rig.desk->callsOf("attachmentDownload").size(), 2);  // sharing always downloads anew
        QTRY_VERIFY(!page->isBusy());
    }

    // Opens the page as for a request just created. The created card has to survive the reload
    // that follows a reply, and a ticket without attachments says so in a label.
    void noAttachmentsAndCreatedCard() {
        SupportRig rig;
        rig.desk->detailReply = [](const QString&) { return detailWith(QStringLiteral("open"), {}); };
        auto* page = rig.openTicket(QStringLiteral("t1"), true);
        QVERIFY(page->findChild<QLabel*>(QStringLiteral("noAttachments")));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("createdCard")));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("ticketNumber"))->text(), QStringLiteral("SUP-t1"));
        page->replyEdit()->setPlainText(QStringLiteral("More"));
        rig.button(QStringLiteral("supportTicketPage.sendButton"))->click();
        // The second load is the one after the reply; checking the card earlier would prove
        // nothing about the reload.
        QTRY_COMPARE(rig.desk->callsOf("ticketGet").size(), 2);
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("createdCard")));
    }

    // Two different pending requests get two keys; a failed upload retried for the same
    // request reuses its key.
    void snapshotKeys() {
        SupportRig rig;
        QString pending = QStringLiteral("r1");
        // Captured by reference: changing the variable later changes what the next load finds
        // pending.
        rig.desk->detailReply = [&pending](const QString&) {
            SupportTicketDetail d = detailWith(QStringLiteral("open"), {});
            d.deviceSnapshots.selectedModuleId = QStringLiteral("VELTO-AA11");
            SupportSnapshotRequest r;
            r.requestId = pending;
            d.deviceSnapshots.pendingRequest = r;
            return d;
        };
        auto* page = rig.openTicket(QStringLiteral("t1"));
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("snapshotCard")));
        // The request carries no instructions of its own, so the standard text is shown.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("snapshotInstructions"))->text(),
                 QStringLiteral("Complete the requested checks, then send the updated device information."));
        auto click = [&] { rig.button(QStringLiteral("supportTicketPage.snapshotButton"))->click(); };
        rig.desk->failing << QStringLiteral("diagnosticAppend");
        click();
        QTRY_COMPARE(rig.ui.errors.size(), 1);
        // The second click waits for the first attempt to end, so that it is a retry and not a
        // click during the upload.
        QTRY_VERIFY(!page->isBusy());
        click();
        // This attempt fails as well, since failing is not cleared yet, and the page goes on
        // holding the key for r1.
        QTRY_COMPARE(rig.desk->callsOf("diagnosticAppend").size(), 2);
        QTRY_VERIFY(!page->isBusy());
        const auto appends = rig.desk->callsOf("diagnosticAppend");
        QCOMPARE(appends[0].args[2], appends[1].args[2]);
        // The key contains the id of the request it was made for, which is how r1 and r2 can be
        // told apart below.
        QVERIFY(appends[0].args[2].startsWith(QStringLiteral("halvox-snapshot-r1-")));
        // The module is the one selected in the ticket's snapshot data, and the report itself
        // carries the same key as the call.
        QCOMPARE(rig.desk->reports.last().moduleId, std::optional<QString>(QStringLiteral("VELTO-AA11")));
        QCOMPARE(rig.desk->reports.last().idempotencyKey, appends[0].args[2]);

        // The next attempt finds another request pending.
        pending = QStringLiteral("r2");
        // The page learns of r2 through a load. The key for r1 is still unsent at this point and
        // must not be used for the new request.
        page->load();
        QTRY_VERIFY(!page->isLoading());
        rig.desk->failing.clear();
        click();
        QTRY_COMPARE(rig.desk->callsOf("diagnosticAppend").size(), 3);
        QTRY_VERIFY(!page->isBusy());
        const QString third = rig.desk->callsOf("diagnosticAppend")[2].args[2];
        QVERIFY(third.startsWith(QStringLiteral("halvox-snapshot-r2-")));
        QCOMPARE(rig.desk->callsOf("diagnosticAppend")[2].args[1], QStringLiteral("r2"));
        // Success drops the key, so a later upload makes a new one.
        QVERIFY(!page->snapshotKey());
        // One message in all: the two failed attempts showed errors instead.
        QCOMPARE(rig.ui.snackbars, QStringList{QStringLiteral("Updated device information sent")});
    }
};
HALVO_TEST(TestSupportTicket)
#include "tst_support_ticket.moc"
