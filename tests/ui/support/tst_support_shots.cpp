// Pictures of the support pages for review: the hub with requests, the request form and a
// conversation with a pending snapshot request and attachments, narrow and wide, light and
// dark, English and Persian.
#include "SupportRig.h"
#include "support/ScreenshotKit.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QImage>

using namespace halvo;
using namespace halvo::test;

namespace supportshots {

// Callers pass well-formed ISO 8601 literals: the parse result is dereferenced without a test.
Micros at(const char* iso) { return *ts::parseIso8601(QString::fromLatin1(iso)); }

// Prepares the replies the pages read from the fake desk, so it runs before the first page is
// opened.
void fill(FakeSupportDesk& desk) {
    SupportCategory c;
    c.key = QStringLiteral("connectivity");
    c.name = QStringLiteral("Connection problems");
    desk.configurationReply.categories = {c};
    SupportTicket a = ticket(QStringLiteral("1042"), QStringLiteral("open"), QStringLiteral("waiting_for_customer"));
    a.subject = QStringLiteral("Module goes offline every evening");
    a.lastActivityAt = at("2026-12-13T18:05:00Z");
    SupportTicket b = ticket(QStringLiteral("1017"), QStringLiteral("resolved"));
    b.subject = QStringLiteral("Relay 2 does not switch");
    b.lastActivityAt = at("2026-11-02T09:30:00Z");
    desk.ticketsReply.tickets = {a, b};
    SupportDeviceOption o;
    o.mid = QStringLiteral("VELTO-3F2A91");
    o.name = QStringLiteral("Garden");
    desk.options = {o};
    // Encodes a real PNG in memory. The bytes have to decode, because a picture that can't be
    // decoded is shown as a fallback and the wait for attachmentImage in pages() would run out.
    QImage img(240, 140, QImage::Format_RGB32);
    img.fill(QColor(0x3a, 0x86, 0xc8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    // The key is the attachment id: 1 matches pic.id in the detail below.
    desk.files.insert(1, bytes);
    // Captures nothing and builds the detail anew on each call, so it stays valid after fill() has
    // returned.
    desk.detailReply = [](const QString&) {
        SupportTicketDetail d;
        d.ticket = ticket(QStringLiteral("1042"), QStringLiteral("open"), QStringLiteral("waiting_for_customer"));
        d.ticket.subject = QStringLiteral("Module goes offline every evening");
        SupportMessage m1 = message(1, 1, QStringLiteral("external_customer"),
                                    QStringLiteral("Every evening around 7 the garden module drops off the network."));
        m1.createdAt = at("2026-12-12T18:05:00Z");
        SupportMessage m2 = message(2, 2, QStringLiteral("agent"),
                                    QStringLiteral("Thanks. Could you send a screenshot of the module screen?"));
        m2.createdAt = at("2026-12-13T08:40:00Z");
        d.messages = {m1, m2};
        // Equal to the highest message sequence, so the conversation counts as read.
        d.lastReadMessageSequence = 2;
        SupportAttachment pic;
        pic.id = 1;
        pic.filename = QStringLiteral("module-screen.png");
        pic.mimeType = QStringLiteral("image/png");
        pic.byteSize = 48213;
        // Ties the picture to message 1, whose bubble then shows it.
        pic.messageId = 1;
        SupportAttachment pdf;
        pdf.id = 2;
        pdf.filename = QStringLiteral("router-settings.pdf");
        pdf.mimeType = QStringLiteral("application/pdf");
        pdf.byteSize = 1520000;
        d.attachments = {pic, pdf};
        SupportSnapshotRequest r;
        r.requestId = QStringLiteral("r1");
        // A pending request is what brings up the snapshot card.
        d.deviceSnapshots.pendingRequest = r;
        return d;
    };
}

}  // namespace supportshots

using namespace supportshots;

class TestSupportShots : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { resetShotMode(); }

    // 719 is the widest phone layout, one below the 720 limit; 1100 gets the wide one.
    void pages_data() { addShotRowsByWidth({719, 1100}); }
    void pages() {
        QFETCH(bool, dark);
        QFETCH(QString, lang);
        QFETCH(int, width);
        // Set before the rig exists, so that window and pages are built in this theme and
        // language.
        applyShotMode(dark, lang);
        const QString tag = QStringLiteral("%1_%2_%3").arg(dark ? "dark" : "light", lang).arg(width);
        SupportRig rig(QSize(width, 900));
        fill(*rig.desk);

        rig.navigator->open(Screen::supportHub);
        auto* hub = rig.page<SupportHubV>();
        // The hub loads asynchronously; a picture taken earlier would show it still loading.
        QTRY_VERIFY(!hub->isLoading());
        saveShot(rig.window.get(), QStringLiteral("support_hub_") + tag);

        ScreenArgs formArgs;
        // The form gets its categories through the arguments, here from the same reply the desk
        // gives.
        formArgs.value = rig.desk->configurationReply;
        rig.navigator->open(Screen::newSupportTicket, formArgs);
        // The page pointer is tested first because the condition is repeated until the form and
        // its device options are there.
        QTRY_VERIFY(rig.page<NewSupportTicketV>() && !rig.page<NewSupportTicketV>()->deviceOptions().isEmpty());
        saveShot(rig.window.get(), QStringLiteral("support_form_") + tag);

        // With true the page opens as for a request just created, with the created card.
        auto* page = rig.openTicket(QStringLiteral("1042"), true);
        QVERIFY(page);
        // The picture appears after the page itself, once its bytes are fetched and decoded.
        QTRY_VERIFY(page->findChild<QLabel*>(QStringLiteral("attachmentImage")));
        saveShot(rig.window.get(), QStringLiteral("support_ticket_") + tag);
        rig.navigator->backToFirst();
    }
};
HALVO_TEST(TestSupportShots)
#include "tst_support_shots.moc"
