// The support parts: emoji insertion by UTF-16 units, device option labels, status chips
// and ticket accents, the two-pane switch at 720, picture previews within their limits,
// and the share service's file names and private folder.
#include "platform/ShareService.h"
#include "core/support/SupportKeys.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/support/SupportParts.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace supportparts {

// Turns a UTF-8 literal into a QString, for the emoji in this file. The u'/' further down is a
// char16_t literal and has nothing to do with this function.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Encodes a real picture in memory, so its header carries the given size. The fill is needed
// because a new QImage starts with uninitialised pixels.
QByteArray png(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

}  // namespace supportparts

using namespace supportparts;

class TestSupportParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emojiList() {
        const QStringList& list = supportEmojis();
        QCOMPARE(list.size(), 36);
        QCOMPARE(list.first(), u("👍"));
        QCOMPARE(list.last(), u("💯"));
        // Exactly the warning sign, the heart and the hammer and wrench carry U+FE0F.
        QStringList selected;
        // The variation selector is a code unit of its own at the end of the string, so endsWith
        // finds it. It also makes those emoji one unit longer, which matters for the caret
        // positions below.
        for (const QString& e : list)
            if (e.endsWith(QChar(0xFE0F))) selected << e;
        QCOMPARE(selected, (QStringList{u("⚠️"), u("❤️"), u("🛠️")}));
    }

    // Start, end and caret count UTF-16 units, as QTextCursor positions do. The caret must land
    // after the inserted emoji, at the start of the insertion plus the emoji's length, which is
    // one, two or three units here.
    void emojiInsertion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        // The thumb is a surrogate pair, so the caret moves from 2 to 4.
        QTest::newRow("caret after second letter") << "abcd" << 2 << 2 << u("👍") << u("ab👍cd") << 4;
        // Units 1 and 2, "bc", are replaced. The warning sign and its selector are two units, so
        // the caret is 1 + 2 = 3.
        QTest::newRow("second and third replaced") << "abcd" << 1 << 3 << u("⚠️") << u("a⚠️d") << 3;
        // A negative start stands for no selection: the emoji goes to the end, at 4 + 2 = 6.
        QTest::newRow("invalid selection appends") << "abcd" << -1 << -1 << u("🙂") << u("abcd🙂") << 6;
        // The start is cut to the text length 2, so this appends too and gives 2 + 2 = 4.
        QTest::newRow("start past the end") << "ab" << 9 << 9 << u("🙂") << u("ab🙂") << 4;
        // A reversed range deletes nothing. It counts as an empty selection at 3, and the one-unit
        // check mark leaves the caret at 4.
        QTest::newRow("end before start") << "abcd" << 3 << 1 << u("✅") << u("abc✅d") << 4;
        // The end is cut to 4, so "cd" goes and the caret is 2 + 1 = 3.
        QTest::newRow("end past the end") << "abcd" << 2 << 40 << u("✅") << u("ab✅") << 3;
        // The longest case: a surrogate pair and the selector make three units.
        QTest::newRow("empty text") << "" << 0 << 0 << u("🛠️") << u("🛠️") << 3;
    }
    void emojiInsertion() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, emoji);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        const EmojiInsertion done = insertSupportEmoji(text, start, end, emoji);
        QCOMPARE(done.text, expected);
        QCOMPARE(done.caret, caret);
    }

    // The button inserts at the field's selection through the dialog, and Cancel changes nothing.
    void emojiButtonInsertsAtSelection() {
        UiHost host;
        auto* field = new QPlainTextEdit(host.window.get());
        field->setPlainText(QStringLiteral("abcd"));
        // textCursor returns a copy, so the selection takes effect only when it is set back on the
        // field. Anchor 1 and position 3 select "bc", the same case as the second row of the table
        // above.
        QTextCursor c = field->textCursor();
        c.setPosition(1);
        c.setPosition(3, QTextCursor::KeepAnchor);
        field->setTextCursor(c);
        int changed = 0;
        auto* button = new SupportEmojiPickerButton(field, [&changed] { ++changed; }, host.window.get());
        QCOMPARE(button->objectName(), QStringLiteral("support-emoji-picker-button"));
        button->click();
        QWidget* dialog = nullptr;
        // The assignment runs again on each try, so dialog holds the overlay as soon as it exists.
        QTRY_VERIFY((dialog = host.overlay(QStringLiteral("supportEmojiDialog"))));
        // The pattern would match the picker button's own name too, but that button is a child of
        // the window and not of the dialog, so the count is of the emoji alone.
        QCOMPARE(dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^support-emoji-"))).size(), 36);
        dialog->findChild<QPushButton*>(u("support-emoji-⚠️"))->click();
        QTRY_COMPARE(field->toPlainText(), u("a⚠️d"));
        QCOMPARE(field->textCursor().position(), 3);
        // The selection must be gone, or the next key typed would replace text.
        QVERIFY(!field->textCursor().hasSelection());
        QCOMPARE(changed, 1);

        button->click();
        QTRY_VERIFY((dialog = host.overlay(QStringLiteral("supportEmojiDialog"))));
        dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
        // Waits until the dialog has closed before checking that the text and the change count are
        // still those of the first insertion.
        QTRY_VERIFY(!host.overlay(QStringLiteral("supportEmojiDialog")));
        QCOMPARE(field->toPlainText(), u("a⚠️d"));
        QCOMPARE(changed, 1);
    }

    void deviceOptionText_data() {
        QTest::addColumn<QString>("mid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The id stands between a left-to-right isolate, U+2066, and its closing mark, U+2069.
        // This keeps its letters, dash and digits in order when the label is shown in
        // right-to-left text.
        QTest::newRow("named") << "VELTO-AB12" << "Kitchen" << (u("Kitchen · ") + QChar(0x2066) + "VELTO-AB12" + QChar(0x2069));
        QTest::newRow("no name") << "VELTO-AB12" << "" << "VELTO-AB12";
        // The comparison ignores case: a name that only repeats the id in small letters would add
        // nothing, so the id stands alone and without the marks.
        QTest::newRow("name is the id") << "VELTO-AB12" << "velto-ab12" << "VELTO-AB12";
    }
    void deviceOptionText() {
        QFETCH(QString, mid);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        SupportDeviceOption o;
        o.mid = mid;
        // An empty name in the table means the option has none, so the field stays unset instead
        // of holding an empty string.
        if (!name.isEmpty()) o.name = name;
        QCOMPARE(supportDeviceOptionText(o), expected);
    }

    // The two results come from different fields: the muted chip from the status, the tertiary
    // accent from the response state. The resolved row has both at once, and the last row shows
    // that an unknown status is not muted and does not hide the accent.
    void statusChipAndAccent_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("responseState");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("tertiary");
        QTest::newRow("closed") << "closed" << "none" << true << false;
        QTest::newRow("resolved, waiting") << "resolved" << "waiting_for_customer" << true << true;
        QTest::newRow("open") << "open" << "none" << false << false;
        QTest::newRow("unknown status, waiting") << "on_hold" << "waiting_for_customer" << false << true;
    }
    void statusChipAndAccent() {
        QFETCH(QString, status);
        QFETCH(QString, responseState);
        QFETCH(bool, muted);
        QFETCH(bool, tertiary);
        UiHost host;
        SupportTicket t;
        t.id = QStringLiteral("t1");
        t.status = status;
        t.responseState = responseState;
        QWidget* card = supportTicketCard(t, {}, host.window.get());
        auto* chip = card->findChild<SupportStatusChip*>();
        QVERIFY(chip);
        QCOMPARE(chip->isMuted(), muted);
        QCOMPARE(chip->text(), supportStatusLabel(status));
        QCOMPARE(supportTicketAccentIsTertiary(card), tertiary);
    }

    // The two widths stand on either side of the switch, so moving the limit by one pixel in
    // either direction fails a row.
    void adaptivePair_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::newRow("719 stacks") << 719 << "support-phone-layout";
        QTest::newRow("720 side by side") << 720 << "support-wide-layout";
    }
    void adaptivePair() {
        QFETCH(int, width);
        QFETCH(QString, name);
        UiHost host(QSize(width, 600));
        auto* a = new QWidget;
        auto* b = new QWidget;
        auto* pair = new SupportAdaptivePair(a, b, host.window.get());
        pair->resize(width, 400);
        pair->show();
        // The pair names itself after the layout in use, which makes the object name the sign that
        // the switch has happened.
        QTRY_COMPARE(pair->objectName(), name);
        QApplication::processEvents();
        if (name == QLatin1String("support-wide-layout")) {
            QCOMPARE(a->y(), b->y());
            // Side by side, the first child gets more than twice the width of the second; stacked,
            // both have the same width and the second lies below.
            QVERIFY(a->width() > 2 * b->width());
        } else {
            QVERIFY(b->y() > a->y());
            QCOMPARE(a->width(), b->width());
        }
    }

    // Customer messages stand at the end side with the withdraw button when offered;
    // others at the start side with the support label.
    void bubbleSides() {
        UiHost host;
        SupportBubbleParts customer;
        customer.message.authorType = QStringLiteral("external_customer");
        customer.customerLabel = QStringLiteral("You");
        customer.supportLabel = QStringLiteral("Velto support");
        customer.onWithdraw = [] {};
        auto* mine = new SupportMessageBubble(customer, host.window.get());
        QVERIFY(mine->isCustomer());
        QVERIFY(mine->findChild<QWidget*>(QStringLiteral("withdrawButton")));
        QCOMPARE(mine->findChild<QLabel*>(QStringLiteral("senderLabel"))->text(), QStringLiteral("You"));
        // The button depends on the callback alone: the same customer message without one has no
        // way to withdraw.
        customer.onWithdraw = {};
        QVERIFY(!SupportMessageBubble(customer).findChild<QWidget*>(QStringLiteral("withdrawButton")));

        SupportBubbleParts other = customer;
        // A system message is not from the customer, so it takes the support side and label just
        // as an agent's would. The customer label is still set in the copied parts and must not be
        // used.
        other.message.authorType = QStringLiteral("system");
        SupportMessageBubble theirs(other);
        QVERIFY(!theirs.isCustomer());
        QCOMPARE(theirs.findChild<QLabel*>(QStringLiteral("senderLabel"))->text(), QStringLiteral("Velto support"));
    }

    // A picture whose download fails shows the fallback with its name and still opens;
    // an archive is a row.
    void bubbleAttachments() {
        UiHost host;
        SupportBubbleParts parts;
        SupportAttachment picture;
        picture.id = 1;
        picture.filename = QStringLiteral("screen.png");
        picture.mimeType = QStringLiteral("image/png");
        SupportAttachment archive;
        archive.id = 2;
        archive.filename = QStringLiteral("logs.zip");
        archive.mimeType = QStringLiteral("application/zip");
        parts.attachments = {picture, archive};
        QList<int64_t> opened;
        parts.onOpenAttachment = [&opened](const SupportAttachment& a) { opened << a.id; };
        // The co_return is never reached, but it makes the lambda a coroutine. Without it the
        // exception would leave the call itself, before there is a task; with it the failure
        // arrives when the bubble awaits the download.
        parts.loadAttachment = [](const SupportAttachment&) -> QCoro::Task<QByteArray> {
            throw std::runtime_error("gone");
            co_return QByteArray();
        };
        auto* bubble = new SupportMessageBubble(parts, host.window.get());
        bubble->show();
        QWidget* fallback = nullptr;
        QTRY_VERIFY((fallback = bubble->findChild<QWidget*>(QStringLiteral("attachmentFallback"))));
        // The name is read from the tooltip, where it has to be in full.
        QVERIFY(fallback->findChild<QLabel*>(QStringLiteral("attachmentName"))->toolTip() == QStringLiteral("screen.png"));
        QTest::mouseClick(bubble->findChild<QWidget*>(QStringLiteral("attachmentPicture")), Qt::LeftButton);
        QTest::mouseClick(bubble->findChild<QWidget*>(QStringLiteral("attachmentRow")), Qt::LeftButton);
        // The order of the ids shows that each click opened its own attachment: the failed picture
        // first, then the archive.
        QCOMPARE(opened, (QList<int64_t>{1, 2}));
    }

    void previewLimits() {
        // An ordinary small picture passes, while bytes that are no picture and an empty array
        // both give a null image instead of an exception. The last picture, 5000 by 2, has only
        // 10,000 pixels and a small file, so the case is about its long side and not its area.
        QVERIFY(!decodeSupportPreview(png(QSize(20, 10))).isNull());
        QVERIFY(decodeSupportPreview(QByteArray("not a picture")).isNull());
        QVERIFY(decodeSupportPreview({}).isNull());
        // A header that claims a huge picture is refused before any pixel is decoded.
        QVERIFY(decodeSupportPreview(png(QSize(5000, 2))).isNull());
    }

    // The name keeps only what follows the last separator, loses its control characters, and
    // becomes "attachment" if nothing usable is left. For "x/.." the last part is "..", which
    // would point at the parent folder, so it is replaced as well.
    void shareFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "report.pdf" << "report.pdf";
        QTest::newRow("path climbs") << "../../etc/passwd" << "passwd";
        // Backslashes separate folders here even on systems where they are legal in a file name.
        QTest::newRow("backslashes") << "C:\\temp\\a.txt" << "a.txt";
        QTest::newRow("control characters") << QStringLiteral("a\u0001b\nc.txt") << "abc.txt";
        QTest::newRow("dot") << "." << "attachment";
        QTest::newRow("dot dot") << "x/.." << "attachment";
        QTest::newRow("empty") << "" << "attachment";
        // Nothing follows the last slash, so the folder name is not taken in its place.
        QTest::newRow("trailing slash") << "dir/" << "attachment";
    }
    void shareFileNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(shareFileName(name), expected);
    }

    void shareFileNameLength() {
        // The limit is in bytes, not characters. The name has 206 UTF-16 units, which would fit in
        // 255, but each é takes two bytes in UTF-8 and the emoji four, so it is 400 + 4 + 4 = 408
        // bytes long and has to be cut.
        const QString longName = QString(200, QChar(0xE9)) + u("😀.txt");
        const QString cut = shareFileName(longName);
        QVERIFY(cut.toUtf8().size() <= 255);
        QVERIFY(!cut.isEmpty());
        // A cut inside a surrogate pair would leave half a character at the end, which cannot be
        // encoded.
        QVERIFY(!cut.back().isHighSurrogate());
    }

    // The bytes land in a folder only this user can enter, under the cleaned name.
    void desktopShareWritesPrivately() {
        QStringList opened;
        // The opener stands in for the desktop: it receives the path of the written file and
        // returns whether it could be opened. Here it only records the path, so no real program
        // starts.
        DesktopShareService share([&opened](const QString& path) {
            opened << path;
            return true;
        });
        runSync(share.shareFile("abc", QStringLiteral("text/plain"), QStringLiteral("../x.txt")));
        QCOMPARE(opened.size(), 1);
        const QFileInfo file(opened.first());
        QCOMPARE(file.fileName(), QStringLiteral("x.txt"));
        // The slash matters: without it, a neighbouring folder whose name merely begins the same
        // way would pass too.
        QVERIFY(file.absoluteFilePath().startsWith(share.folder() + u'/'));
        QFile f(file.absoluteFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("abc"));
        const QFileDevice::Permissions dir = QFile::permissions(share.folder());
        // Group and others may not list the folder, and others may not enter it. Without the right
        // to enter, the files inside are out of their reach whatever their own permissions are.
        QVERIFY(!(dir & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther)));
        // The same name again does not overwrite the first file.
        runSync(share.shareFile("def", QStringLiteral("text/plain"), QStringLiteral("x.txt")));
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0] != opened[1]);

        // When the opener says no, the share has to fail with an exception; otherwise the caller
        // would take a file that never opened for a success.
        DesktopShareService refusing([](const QString&) { return false; });
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 runSync(refusing.shareFile("a", QStringLiteral("text/plain"), QStringLiteral("a"))));
    }
};
HALVO_TEST(TestSupportParts)
#include "tst_support_parts.moc"
