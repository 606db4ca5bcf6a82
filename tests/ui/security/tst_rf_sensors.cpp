// The zones and keyfobs screen: its sections, the add flow with a caught code or a chosen
// input, which pushed codes count, duplicates, edits, deletes and what each write sends.
#include "SecurityRig.h"
#include "support/TestRegistry.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/HomeLinks.h"
#include "ui/page/ModulePage.h"
#include "ui/security/RFSensorCards.h"
#include "ui/security/RFSensorEditV.h"
#include "ui/security/RFSensorsV.h"
#include "ui/security/SecurityParts.h"
#include "ui/security/SecuritySheets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// Three entries whose list positions the tests rely on: 0 is the wireless Front door (t 1), 1 the
// wired Window (t 0) and 2 the keyfob Fob (t 10). Each has a rid, so the list counts as known to
// the module. The sent text is compared with these strings byte for byte, so changing key order or
// spacing here breaks those checks.
const char* const kMixed = R"([{"rid":11,"c":5592500,"n":"Front door","z":2,"t":1},)"
                           R"({"rid":12,"c":1,"n":"Window","z":4,"t":0},)"
                           R"({"rid":13,"c":777,"n":"Fob","a":5,"t":10}])";

// The module has to be put into the rig before this call, because the page is opened for M1. The
// result is null when the opened page is not an RFSensorsV.
RFSensorsV* openSensors(SecurityRig& rig) {
    auto* page = qobject_cast<RFSensorsV*>(rig.navigator->open(Screen::rfSensors, ScreenArgs::module(QStringLiteral("M1"))));
    QApplication::processEvents();
    return page;
}

// Gives "none" when the tile or its label is missing, so a failed comparison tells an absent tile
// from one that shows 0.
QString statCount(SecurityRig& rig, const char* key) {
    auto* stat = rig.named(QStringLiteral("stat.") + QLatin1String(key));
    auto* label = stat ? stat->findChild<QLabel*>(QStringLiteral("count")) : nullptr;
    return label ? label->text() : QStringLiteral("none");
}

// Chooses a kind in the open kind sheet.
void chooseKind(SecurityRig& rig, SSSensorType kind) {
    // Rows are named after the number of the kind, not their place in the sheet: RF, stored as t
    // 1, is sensorType.1.
    auto* row = rig.named<SecurityChoiceRow>(QStringLiteral("sensorType.%1").arg(kind.value()));
    // A failed QVERIFY returns from this helper alone; the calling test runs on to its own next
    // check.
    QVERIFY(row);
    // The signal is emitted directly, so the choice does not depend on where the row is drawn or
    // on mouse events.
    Q_EMIT row->activated();
    QApplication::processEvents();
}

// Null when the top page is not an editor. The tests use that both ways: to reach the open editor
// and to prove that none was opened.
RFSensorEditV* editor(SecurityRig& rig) { return qobject_cast<RFSensorEditV*>(rig.top()); }

// Names the entry in the open editor, picks a zone (or an action) and saves.
void fillAndSave(SecurityRig& rig, const QString& name, std::optional<SSSensorZone> zone,
                 std::optional<SSRemoteAction> action = std::nullopt) {
    // Needs the editor on top already. A zone or action left as nullopt is not touched, so an edit
    // keeps the stored one: renaming Front door to Porch still sends z 2.
    RFSensorEditV* e = editor(rig);
    QVERIFY(e);
    auto* field = rig.named<QLineEdit>(QStringLiteral("rfSensorEditPage.nameInput"));
    QVERIFY(field);
    field->setText(name);
    if (zone) e->chooseZone(*zone);
    if (action) e->chooseAction(*action);
    rig.click(QStringLiteral("rfSensorEditPage.save"));
}

}  // namespace

// Each test builds its own SecurityRig, so no list, reply or message carries over to the next one.
// A slot ending in _data fills the rows for the slot of the same name, which then runs once per
// row.
class RFSensorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyAndSections() {
        SecurityRig rig;
        rig.put(securityModule());
        // Opened while the module has no entries. The same page object is kept when the list
        // arrives further down, so the test also covers the switch from empty to filled.
        RFSensorsV* page = openSensors(rig);
        QVERIFY(page);
        QCOMPARE(page->frame()->appBar()->title(), QStringLiteral("Security Zones & Keyfobs"));
        QVERIFY(rig.named(QStringLiteral("rfSensorsEmpty")));
        // With no entries the page's own add button is hidden, and tests that start from an empty
        // list click rfSensorsAdd instead.
        QVERIFY(!rig.named(QStringLiteral("rfSensorsPage.add"))->isVisible());

        rig.put(securityModule(kMixed));
        // The page is not reopened; it has to notice the changed module by itself, hence the
        // polling.
        QTRY_VERIFY(!rig.named(QStringLiteral("rfSensorsEmpty")));
        QVERIFY(rig.named(QStringLiteral("rfSensorsPage.add"))->isVisible());
        QCOMPARE(statCount(rig, "wireless"), QStringLiteral("1"));
        QCOMPARE(statCount(rig, "wired"), QStringLiteral("1"));
        QCOMPARE(statCount(rig, "remote"), QStringLiteral("1"));
        // Wireless first, then wired, then remote; each card keeps its list position.
        QStringList order;
        // The number in a card's name is the entry's index in the module's list, the same index
        // that _onEditSensor and _onDeleteSensor take.
        for (RFSensorCard* card : page->cards()) order << card->objectName();
        QCOMPARE(order, QStringList({QStringLiteral("rfSensorsPage.card.0"), QStringLiteral("rfSensorsPage.card.1"),
                                     QStringLiteral("rfSensorsPage.card.2")}));
        QVERIFY(rig.named(QStringLiteral("rfSensorsPage.section.remote")));
    }

    // The whole add flow of a wireless sensor: the kind, the wait, the caught code, the
    // editor and the one request with the new list.
    void addWireless() {
        SecurityRig rig;
        rig.put(securityModule(kMixed));
        RFSensorsV* page = openSensors(rig);
        // The answer is prepared before the save that needs it. It contains the new Hall entry,
        // which is looked for in the stored list at the end.
        rig.bench.replyWith(configReply(R"([{"rid":11,"c":5592500,"n":"Front door","z":2,"t":1},{"c":305,"n":"Hall","z":4,"t":1}])"));
        rig.click(QStringLiteral("rfSensorsPage.add"));
        chooseKind(rig, SSSensorType::RF);
        QVERIFY(page->isWaitingForCode());
        QVERIFY(rig.named(QStringLiteral("rfCodeWaiting")));
        // Not a code: ignored, the wait goes on.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"code":0}})"), true);
        // Here params is a bare string instead of an object, so there is no field to read a code
        // from, although the text itself is a number.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":"305"})"), true);
        // The same code that is accepted below, but pushed under M2 while the page belongs to M1.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"code":305}})"), true, QStringLiteral("M2"));
        QVERIFY(page->isWaitingForCode());
        // The code may arrive as text and under the key "code"; other tests send a number under
        // "c". Both forms end up as a number, here 305.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"code":"305"}})"), true);
        QVERIFY(!page->isWaitingForCode());
        RFSensorEditV* e = editor(rig);
        QVERIFY(e);
        // What the list hands to the editor before the user touches anything: the caught code, the
        // chosen kind, siren on and chime off.
        const SSSensor fresh = e->result();
        QCOMPARE(fresh.code, std::optional<int64_t>(305));
        QCOMPARE(fresh.type, SSSensorType(SSSensorType::RF));
        QCOMPARE(fresh.siren_enabled, int64_t(1));
        QCOMPARE(fresh.chime_enabled, int64_t(0));
        // An unset name and an empty one both pass here.
        QCOMPARE(fresh.name.value_or(QString()), QString());
        // The spaces around the name are there to be trimmed: "  Hall " goes out as "Hall".
        fillAndSave(rig, QStringLiteral("  Hall "), SSSensorZone(SSSensorZone::interior));
        QTRY_COMPARE(rig.sentCount(), size_t(1));
        // A write carries the whole list, not just the change: the three old entries untouched and
        // in order, then the new one at the end. Siren 1 and chime 0 are the defaults and are left
        // out of the written entry.
        QCOMPARE(rig.sent(),
                 QStringLiteral(R"({"method":"config.set","params":{"sss":[{"rid":11,"c":5592500,"n":"Front door","z":2,"t":1},)"
                                R"({"rid":12,"c":1,"n":"Window","z":4,"t":0},{"rid":13,"c":777,"n":"Fob","a":5,"t":10},)"
                                R"({"c":305,"n":"Hall","z":4,"t":1}],"reset":false}})"));
        QVERIFY(rig.bench.f.requests.calls[0].options.allowLocal);
        // A new RF entry has no "rid" yet: it must not travel through the cloud.
        QVERIFY(!rig.bench.f.requests.calls[0].options.allowCloud);
        // The stored list is read after the page has finished with the reply; checking earlier
        // could look before the answer was handled.
        QTRY_VERIFY(!page->isBusy());
        QVERIFY(rig.storedSss().contains(QLatin1String(R"({"c":305,"n":"Hall","z":4,"t":1})")));
        QVERIFY(rig.ui.errors.isEmpty());
    }

    // Which pushed codes end the wait: from the module's own socket always; through the
    // cloud only for a module without a usable address, and only when the packet names it.
    void codeSources_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("packet");
        // True when the packet must end the wait and open the editor with code 42, false when it
        // must change nothing.
        QTest::addColumn<bool>("counts");
        // The packet names its module in "mid", which is what lets a cloud packet count when the
        // module has no usable address.
        const QString named = QStringLiteral(R"({"method":"NotifyRFCode","mid":"M1","params":{"c":42}})");
        QTest::newRow("own socket") << "127.0.0.1:8080" << true << named << true;
        // The same packet as in the row above, but through the cloud: with a known address it is
        // ignored, even though it names M1.
        QTest::newRow("cloud, address known") << "127.0.0.1:8080" << false << named << false;
        QTest::newRow("cloud, no address, named") << "" << false << named << true;
        // The address can be a placeholder text rather than missing; it has to be treated like no
        // address at all.
        QTest::newRow("cloud, unset address, named") << "(IP unset)" << false << named << true;
        QTest::newRow("cloud, no address, other module")
            << "" << false << QStringLiteral(R"({"method":"NotifyRFCode","mid":"M9","params":{"c":42}})") << false;
        QTest::newRow("cloud, no address, unnamed")
            << "" << false << QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":42}})") << false;
        // The fraction is cut off, not rounded: 42.9 must reach the editor as 42, not 43.
        QTest::newRow("real code truncated")
            << "127.0.0.1:8080" << true << QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":42.9}})") << true;
        // Codes have to be above zero: -4 is ignored here, as 0 is in addWireless.
        QTest::newRow("negative") << "127.0.0.1:8080" << true
                                  << QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":-4}})") << false;
        // A method inside "header" is not recognised as a code push, even on the module's own
        // socket and with a valid number in the payload.
        QTest::newRow("framed packet") << "127.0.0.1:8080" << true
                                       << QStringLiteral(R"({"header":{"method":"NotifyRFCode"},"payload":{"c":42}})")
                                       << false;
        QTest::newRow("other method") << "127.0.0.1:8080" << true
                                      << QStringLiteral(R"({"method":"NotifyIRCode","params":{"c":42}})") << false;
    }
    // Brings the page to the waiting state in the same way for each row, then pushes a single
    // packet, so the outcome depends on the address, the way in and the packet alone.
    void codeSources() {
        QFETCH(QString, ip);
        QFETCH(bool, local);
        QFETCH(QString, packet);
        QFETCH(bool, counts);
        SecurityRig rig;
        ModuleVM vm = securityModule();
        // An empty column stands for no address at all, so it becomes nullopt instead of an empty
        // string.
        vm.localIp = ip.isEmpty() ? std::nullopt : std::optional<QString>(ip);
        rig.put(vm);
        RFSensorsV* page = openSensors(rig);
        // This module has no entries, so the add button is the one of the empty state.
        rig.click(QStringLiteral("rfSensorsAdd"));
        chooseKind(rig, SSSensorType::RF);
        QVERIFY(page->isWaitingForCode());
        rig.push(packet, local);
        // The wait and the editor have to agree: a packet that counts closes the first and opens
        // the second, an ignored one leaves the wait up and opens nothing.
        QCOMPARE(!page->isWaitingForCode(), counts);
        QCOMPARE(editor(rig) != nullptr, counts);
        // Guarded because editor() is null in the rows where the packet is ignored.
        if (counts) QCOMPARE(editor(rig)->result().code, std::optional<int64_t>(42));
    }

    void cancelThenHighlight() {
        SecurityRig rig;
        rig.put(securityModule(kMixed));
        RFSensorsV* page = openSensors(rig);
        rig.click(QStringLiteral("rfSensorsPage.add"));
        // A keyfob is added through the same wait for a code as a wireless sensor.
        chooseKind(rig, SSSensorType::RF_Remote);
        rig.click(QStringLiteral("rfCodeWaitingCancel"));
        QVERIFY(!page->isWaitingForCode());
        QVERIFY(!rig.named(QStringLiteral("rfCodeWaiting")));
        // After the cancel a code opens no editor but still marks its card for 800 ms.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":777}})"), true);
        // The code 777 belongs to Fob, yet with no wait running the list stays on top and no
        // editor is opened.
        QCOMPARE(rig.top(), static_cast<QWidget*>(page));
        auto* fob = rig.named<RFSensorCard>(QStringLiteral("rfSensorsPage.card.2"));
        QVERIFY(fob->isHighlighted());
        // Counted from the first push at 0 ms: the second comes at 500 and moves the end from 800
        // to 1300. At 900 the card is still marked, which fails if the first timer is left
        // running; at 1300 the mark is gone.
        rig.clock.advance(std::chrono::milliseconds(500));
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":777}})"), true);
        rig.clock.advance(std::chrono::milliseconds(400));
        QVERIFY(fob->isHighlighted());  // the second mark holds until 800 ms after it
        rig.clock.advance(std::chrono::milliseconds(400));
        QApplication::processEvents();
        QVERIFY(!fob->isHighlighted());
        // A wired sensor whose input index equals a received code is never marked.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":1}})"), true);
        QVERIFY(!rig.named<RFSensorCard>(QStringLiteral("rfSensorsPage.card.1"))->isHighlighted());
        QCOMPARE(rig.sentCount(), size_t(0));
    }

    void duplicates_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        // The user asks for a wireless sensor but presses the fob: 777 is taken by an entry of
        // another kind and still counts as a duplicate.
        QTest::newRow("keyfob's code caught") << int(SSSensorType::RF) << 777 << "Fob";
        // For a wired entry "c" is the index of the input, and index 1 is already used by Window.
        QTest::newRow("input equal to a code") << int(SSSensorType::Wired) << 1 << "Window";
    }
    void duplicates() {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, name);
        SecurityRig rig;
        ModuleVM vm = securityModule(kMixed);
        rig.put(vm);
        openSensors(rig);
        rig.click(QStringLiteral("rfSensorsPage.add"));
        // The row holds the kind as a plain int, so it is turned back into the enum before the
        // type is built.
        chooseKind(rig, SSSensorType(SSSensorTypeCode(kind)));
        // The kinds get their code in different ways: a wired one from the input sheet, a radio
        // one from a pushed packet. Both must end in the same message.
        if (kind == int(SSSensorType::Wired)) {
            auto* sheet = rig.named<SelectWiredInputDialog>(QStringLiteral("selectWiredInputDialog"));
            QVERIFY(sheet);
            // Rows count from zero and the row index is the entry's code, so row 1 is the input
            // that Window uses.
            Q_EMIT sheet->row(code)->activated();
            rig.click(QStringLiteral("selectButton"));
        } else {
            rig.push(QStringLiteral(R"({"method":"NotifyRFCode","params":{"c":%1}})").arg(code), true);
        }
        // The message names the entry that already holds the code, so the expected text ends in
        // Fob or Window depending on the row.
        QCOMPARE(rig.ui.infos, QStringList{QStringLiteral("This sensor was previously added with the name ") + name});
        QVERIFY(!editor(rig));
        QCOMPARE(rig.sentCount(), size_t(0));
    }

    void addWired() {
        SecurityRig rig;
        rig.put(securityModule());
        openSensors(rig);
        rig.bench.replyWith(configReply("[]"));
        rig.click(QStringLiteral("rfSensorsAdd"));
        chooseKind(rig, SSSensorType::Wired);
        auto* sheet = rig.named<SelectWiredInputDialog>(QStringLiteral("selectWiredInputDialog"));
        QVERIFY(sheet);
        // A named input shows its name with the number below it; an unnamed one shows the number
        // as title and nothing below. The number shown is the index plus one, so row 2 reads Input
        // 3.
        QCOMPARE(sheet->row(2)->title(), QStringLiteral("Door"));
        QCOMPARE(sheet->row(2)->subtitle(), QStringLiteral("Input 3"));
        QCOMPARE(sheet->row(0)->title(), QStringLiteral("Input 1"));
        QCOMPARE(sheet->row(0)->subtitle(), QString());
        // The first input is chosen from the start, and activating another row moves the choice
        // instead of adding to it.
        QVERIFY(sheet->row(0)->isSelected());
        Q_EMIT sheet->row(2)->activated();
        QVERIFY(sheet->row(2)->isSelected() && !sheet->row(0)->isSelected());
        rig.click(QStringLiteral("selectButton"));
        QVERIFY(editor(rig));
        // The code keeps the zero-based index, 2, while the editor's detail line shows the user
        // Input 3.
        QCOMPARE(editor(rig)->result().code, std::optional<int64_t>(2));
        QCOMPARE(editor(rig)->findChild<QLabel*>(QStringLiteral("detail"))->text(), QStringLiteral("Input 3"));
        // Leaving the editor without saving adds and sends nothing.
        rig.navigator->back();
        QTRY_VERIFY(!editor(rig));
        QCOMPARE(rig.sentCount(), size_t(0));
    }

    // The write is refused before it is sent when a new RF entry could only go through the
    // cloud, which would drop the whole list and answer with the old one.
    void cloudOnlyNewEntry() {
        SecurityRig rig;
        ModuleVM vm = securityModule(kMixed, false);
        // Without an address the code may arrive through the cloud, and the write has no local way
        // to the module.
        vm.localIp.reset();
        rig.put(vm);
        openSensors(rig);
        // An answer is ready, so the connection error below comes from the refusal and not from a
        // request that got no reply.
        rig.bench.replyWith(configReply(kMixed));
        rig.click(QStringLiteral("rfSensorsPage.add"));
        chooseKind(rig, SSSensorType::RF);
        // Pushed through the cloud, so the packet has to name M1 to count.
        rig.push(QStringLiteral(R"({"method":"NotifyRFCode","mid":"M1","params":{"c":4242}})"), false);
        fillAndSave(rig, QStringLiteral("Garage"), SSSensorZone(SSSensorZone::perimeter));
        QTRY_COMPARE(rig.ui.errors, QStringList{QStringLiteral("Connection error")});
        QCOMPARE(rig.sentCount(), size_t(0));
        // The refused entry must not reach the stored list either.
        QCOMPARE(rig.storedSss(), QStringLiteral("none"));

        // An edit of numbered entries may go through the cloud.
        rig.bench.f.requests.calls.clear();
        // Index 0 is Front door. Each entry of kMixed has a rid, so unlike the Garage attempt this
        // list may take the cloud.
        rig.named<RFSensorsV>(QStringLiteral("rfSensorsPage"))->_onEditSensor(0);
        // No zone is given, so the entry must go out with its old z 2 next to the new name.
        fillAndSave(rig, QStringLiteral("Porch"), std::nullopt);
        QTRY_COMPARE(rig.sentCount(), size_t(1));
        QVERIFY(!rig.bench.f.requests.calls[0].options.allowLocal);
        QVERIFY(rig.bench.f.requests.calls[0].options.allowCloud);
        QVERIFY(rig.sent().contains(QLatin1String(R"({"rid":11,"c":5592500,"n":"Porch","z":2,"t":1})")));
    }

    void editAndDelete_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stored");
        QTest::newRow("passing reply") << configReply(R"([{"rid":12,"c":1,"n":"Window","z":4,"t":0}])") << "" << true;
        // When the error is an object, its message is what the user sees.
        QTest::newRow("module error")
            << R"({"error":{"code":-32000,"message":"Flash busy"},"__halvoTransport":"local"})" << "Flash busy" << false;
        // When the error is a plain string, that string is shown as it is.
        QTest::newRow("local time-out") << R"({"error":"timeout","__halvoTransport":"local"})" << "timeout" << false;
        // An empty reply has no error text to show, so the general connection message takes its
        // place.
        QTest::newRow("no reply") << "" << "Connection error" << false;
    }
    // Runs a declined delete first and a confirmed one after it in the same rig, so the single
    // request counted at the end can be put down to the second.
    void editAndDelete() {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QFETCH(bool, stored);
        SecurityRig rig;
        rig.put(securityModule(kMixed));
        RFSensorsV* page = openSensors(rig);
        rig.bench.replyWith(reply);
        // The answer has to be set before the delete is asked for, since the question is answered
        // from this field.
        rig.ui.confirmAnswer = false;
        page->_onDeleteSensor(2);
        QTRY_COMPARE(rig.ui.questions, QStringList{QStringLiteral("Delete sensor?")});
        QCOMPARE(rig.sentCount(), size_t(0));
        rig.ui.confirmAnswer = true;
        // Delete on the focused card asks too.
        auto* card = rig.named<RFSensorCard>(QStringLiteral("rfSensorsPage.card.0"));
        card->setFocus();
        // Goes through the card's key handling, where the declined delete above called the page
        // directly; both have to end at the same question.
        QTest::keyClick(card, Qt::Key_Delete);
        QTRY_COMPARE(rig.sentCount(), size_t(1));
        // Front door is gone, and the other two go out in their old order with their rids, since
        // the request replaces the list as a whole.
        QCOMPARE(rig.sent(), QStringLiteral(R"({"method":"config.set","params":{"sss":[{"rid":12,"c":1,"n":"Window","z":4,"t":0},)"
                                            R"({"rid":13,"c":777,"n":"Fob","a":5,"t":10}],"reset":false}})"));
        QTRY_VERIFY(!page->isBusy());
        // An empty error column means that no message at all may appear.
        QCOMPARE(rig.ui.errors, error.isEmpty() ? QStringList{} : QStringList{error});
        QCOMPARE(rig.storedSss() != QStringLiteral("none"), stored);
        // The page shows the module's list until the module took the change.
        QCOMPARE(page->shownSensors().size(), 3);
    }

    void editOpensCopy() {
        SecurityRig rig;
        rig.put(securityModule(kMixed));
        RFSensorsV* page = openSensors(rig);
        rig.bench.replyWith(configReply(kMixed));
        auto* card = rig.named<RFSensorCard>(QStringLiteral("rfSensorsPage.card.2"));
        card->setFocus();
        // Return on the focused card opens the editor for that entry.
        QTest::keyClick(card, Qt::Key_Return);
        QVERIFY(editor(rig));
        // The title follows the kind: a keyfob gives Edit Command, a sensor Edit Sensor.
        QCOMPARE(editor(rig)->frame()->appBar()->title(), QStringLiteral("Edit Command"));
        fillAndSave(rig, QStringLiteral("Car fob"), std::nullopt, SSRemoteAction(SSRemoteAction::Disarm));
        QTRY_COMPARE(rig.sentCount(), size_t(1));
        // Disarm is written as 2 in place of the stored 5, while rid and code stay. The closing
        // bracket in the expected text pins the entry to the end of the list, its old place, and
        // the size check below rules out an added copy.
        QVERIFY(rig.sent().contains(QLatin1String(R"({"rid":13,"c":777,"n":"Car fob","a":2,"t":10}])")));
        QCOMPARE(page->shownSensors().size(), 3);
    }

    // The list writes an edited entry at once: while the module cannot be reached the editor
    // says so and Save (button and Enter) waits, keeping what was typed.
    void editorWaitsForTheLink() {
        // Declared before the rig because the rig's context points to it: locals are destroyed in
        // reverse order, so the links outlive the pages that use them.
        StaticHomeLinks links;
        SecurityRig rig;
        // Has to be set before the editor is opened, so that the editor finds these links.
        rig.ctx.links = &links;
        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        rig.put(securityModule(kMixed));
        // Opened directly with a record instead of from the list, so a finished save leads back to
        // firstPage.
        rig.navigator->open(Screen::rfSensorEditor,
                            ScreenArgs::record(QStringLiteral("M1"), SSSensor::fromMap(js(R"({"rid":13,"c":777,"n":"Fob","a":1,"t":10})"))));
        RFSensorEditV* e = editor(rig);
        QVERIFY(e);
        auto* line = e->findChild<QLabel*>(QStringLiteral("rfSensorEditPage.moduleLink"));
        // isVisibleTo asks whether the line would show along with the editor, so the check does
        // not depend on the window itself being on screen.
        QVERIFY(line && !line->isVisibleTo(e));
        auto* save = rig.named<QPushButton>(QStringLiteral("rfSensorEditPage.save"));
        QVERIFY(save->isEnabled());

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::unavailable);
        QVERIFY(line->isVisibleTo(e));
        QCOMPARE(line->text(), ModulePage::unreachableText());
        QVERIFY(!save->isEnabled());
        auto* field = rig.named<QLineEdit>(QStringLiteral("rfSensorEditPage.nameInput"));
        field->setText(QStringLiteral("Car fob"));
        // Enter and the direct call below both go round the disabled button, so the save itself
        // has to refuse while the link is down, not just the button.
        QTest::keyClick(field, Qt::Key_Return);
        e->_onSave();
        QApplication::processEvents();
        QCOMPARE(rig.top(), e);

        links.setDirect(QStringLiteral("M1"), PhoneDirectConnectionState::connected);
        QVERIFY(!line->isVisibleTo(e));
        QCOMPARE(e->result().name, std::optional<QString>(QStringLiteral("Car fob")));
        rig.click(QStringLiteral("rfSensorEditPage.save"));
        QTRY_COMPARE(rig.topName(), QStringLiteral("firstPage"));
    }

    // Deleting the last entry sends the empty list.
    void deleteLast() {
        SecurityRig rig;
        rig.put(securityModule(R"([{"rid":12,"c":1,"n":"Window","z":4,"t":0}])"));
        RFSensorsV* page = openSensors(rig);
        rig.bench.replyWith(configReply("[]"));
        rig.ui.confirmAnswer = true;
        // The single entry sits at index 0, and the question is answered yes beforehand.
        page->_onDeleteSensor(0);
        QTRY_COMPARE(rig.sentCount(), size_t(1));
        // The key "sss" must be present with an empty array: that is how the request says the list
        // is now empty.
        QCOMPARE(rig.sent(), QStringLiteral(R"({"method":"config.set","params":{"sss":[],"reset":false}})"));
    }

    void moduleMissing() {
        SecurityRig rig;
        rig.put(securityModule(kMixed));
        RFSensorsV* page = openSensors(rig);
        // Removing the module from the source is not enough; the refresh below has to finish
        // before the page can learn that the module is gone.
        rig.source->remove(QStringLiteral("M1"));
        runSync(rig.modules->refresh());
        QTRY_VERIFY(page->hasConnectionError());
        // Either form passes: the error panel is shown, or no card is left on the page.
        QVERIFY(rig.named(QStringLiteral("rfConnectionError")) || page->cards().isEmpty());
        // The module comes back while the same page is open, and the page has to recover with its
        // three cards without being reopened.
        rig.put(securityModule(kMixed));
        QTRY_VERIFY(!page->hasConnectionError());
        QCOMPARE(page->cards().size(), 3);
    }
};

HALVO_TEST(RFSensorsTest)
#include "tst_rf_sensors.moc"
