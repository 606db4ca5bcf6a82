// Output tiles: one command per burst of clicks while it runs, the spinner bounded by the
// 10 s limit on the injected clock, locked outputs inert, keyboard activation, the long
// press starting the timed switch.
#include "HomeFixture.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"
#include "ui/home/DeviceCard.h"
#include "ui/home/OutputTile.h"
#include "ui/theme/ThemeManager.h"

#include <QImage>
#include <QTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

using namespace halvo;
using namespace std::chrono;
using halvo::test::FakeClock;
using halvo::test::module;
using halvo::test::output;

namespace {

// A signal to wait on. Each tap gets its own object, so a test can end one command while another
// still hangs.
class Release : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void go();
};

// Records the commands and holds each tap until its own release.
struct CommandLog {
    QList<int64_t> taps, longTaps;
    // Held by pointer because a suspended hold() waits on the object's address; when the vector
    // grows, the pointers move but the Release objects stay where they are.
    std::vector<std::unique_ptr<Release>> releases;
    bool fail = false;

    // Ends the command of tap i, counted from 0 in the order of the taps. An index without a tap
    // throws.
    void release(size_t i) { Q_EMIT releases.at(i)->go(); }
    // Also emits for commands that ended earlier; nobody waits on those any more, so a second call
    // ends only the newer ones.
    void releaseAll() {
        for (auto& r : releases) Q_EMIT r->go();
    }
    // A static function with the log as a parameter, since parameters are copied into the
    // coroutine frame. As a coroutine lambda it would read its captures after the wait from a
    // closure that may be gone by then.
    static QCoro::Task<> hold(CommandLog* log, int64_t id) {
        // A QCoro task runs at once up to its first wait, so a test can read taps directly after
        // the click.
        log->taps << id;
        log->releases.push_back(std::make_unique<Release>());
        co_await qCoro(log->releases.back().get(), &Release::go);
        // Read only after the release, so a test can still decide to fail a command that is
        // already hanging.
        if (log->fail) throw std::runtime_error("reply failed");
    }
    static QCoro::Task<> timed(CommandLog* log, int64_t id) {
        log->longTaps << id;
        co_return;
    }
    // The callbacks are plain lambdas that pass this on, so the log has to outlive the tile; the
    // tests declare it first for that reason.
    OutputCommands commands() {
        OutputCommands c;
        c.switchTap = [this](ModuleVM, int64_t id) { return hold(this, id); };
        c.switchLongTap = [this](ModuleVM, int64_t id) { return timed(this, id); };
        return c;
    }
};

}  // namespace

// All slots run on one object and share its clock, which is never set back. The tests therefore
// count on advances from their own start and not on absolute times.
class TestOutputTile : public QObject {
    Q_OBJECT

    FakeClock clock;

private Q_SLOTS:
    void initTestCase() { ThemeManager::instance().ensureInstalled(); }

    // A storm of changes: only a few cells fade their new look at once, and none outside the
    // visible part (a block scrolled away); every cell still shows its new state at once.
    void fadesAreFewAndOnScreen_data() {
        QTest::addColumn<bool>("classic");
        QTest::newRow("tiles") << false;
        QTest::newRow("classic cards") << true;
    }
    void fadesAreFewAndOnScreen() {
        QFETCH(bool, classic);
        QWidget host;
        host.resize(800, 400);
        // Only 100 px high, so it clips the 300 px list inside it. Cells placed at y 150 are shown
        // as far as Qt's visible flag goes, yet no part of them is on screen.
        auto* shown = new QWidget(&host);  // what a scrolled list shows of its blocks
        shown->setGeometry(0, 0, 800, 100);
        auto* list = new QWidget(shown);
        list->setGeometry(0, 0, 800, 300);
        const ModuleVM vm = module("m", "M");
        // The casts rely on classic having chosen the cell's type when it was built below.
        const auto switchTo = [&vm, classic](OutputCell* cell, int id, int state) {
            if (classic) static_cast<DeviceCard*>(cell)->setFields(DeviceCard::outputFields(vm, output(id, state), true, {}));
            else static_cast<RedesignedOutputTile*>(cell)->setOutput(vm, output(id, state));
        };
        std::vector<OutputCell*> cells;
        // Cells 0 to 5 fill one row from x 0 to 770. Cells 6 to 8 start again at x 0 in the row at
        // y 150, below the visible 100 px.
        for (int i = 0; i < 9; ++i) {
            OutputCell* cell = classic ? static_cast<OutputCell*>(DeviceCard::output(vm, output(i, 0), true, {}, nullptr, list))
                                       : new RedesignedOutputTile(vm, output(i, 0), {}, nullptr, list);
            // Six in the visible part, three below it.
            cell->setGeometry((i % 6) * 130, i < 6 ? 0 : 150, 120, 88);
            cells.push_back(cell);
        }
        host.show();
        QApplication::processEvents();
        // The hidden cells change first, while nothing else fades, so the count of 0 speaks for
        // them alone.
        for (int i = 6; i < 9; ++i) switchTo(cells[size_t(i)], i, 1);
        QCOMPARE(OutputCell::fadingNow(), 0);
        for (int i = 0; i < 6; ++i) switchTo(cells[size_t(i)], i, 1);
        // Six visible cells changed in a row and the count stops at the limit; the cells beyond it
        // take their new look without a fade.
        QCOMPARE(OutputCell::fadingNow(), OutputCell::kMaxFading);
        for (auto* c : cells) QVERIFY(c->isOn());
        // The cells were built without the fake clock, so the end of the fades is awaited in real
        // time. The count has to be back at 0 for the exact numbers below.
        QTRY_COMPARE(OutputCell::fadingNow(), 0);
        // A cell closed while it fades leaves the count right.
        switchTo(cells[0], 0, 0);
        QCOMPARE(OutputCell::fadingNow(), 1);
        // The count is shared by all cells, so a place not given back would be lost to the others
        // for the rest of the run. cells[0] dangles from here on and isn't used again.
        delete cells[0];
        QCOMPARE(OutputCell::fadingNow(), 0);
    }

    void labelsAndStateWords_data() {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<QVariant>("ul");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("word");
        // An invalid QVariant stands for a missing value, while QVariant(QString()) in the next
        // row is a name that is present but empty. Both give "Output 1" for id 0.
        QTest::newRow("unnamed id 0") << QVariant() << 1 << QVariant() << "Output 1"
                                      << "On";
        QTest::newRow("empty name") << QVariant(QString()) << 0 << QVariant() << "Output 1"
                                    << "Off";
        QTest::newRow("named, locked") << QVariant(QStringLiteral("Pump")) << 1 << QVariant(1) << "Pump"
                                       << "Locked";
        QTest::newRow("ul 0 is not a lock") << QVariant(QStringLiteral("Gate")) << 0 << QVariant(0) << "Gate"
                                            << "Off";
    }
    void labelsAndStateWords() {
        QFETCH(QVariant, name);
        QFETCH(int, state);
        QFETCH(QVariant, ul);
        QFETCH(QString, label);
        QFETCH(QString, word);
        // isValid() keeps the two cases apart: a null string inside a QVariant is still valid and
        // becomes a present, empty name.
        const ModuleDOut out = output(0, state, name.isValid() ? std::optional(name.toString()) : std::nullopt,
                                      ul.isValid() ? std::optional<int64_t>(ul.toInt()) : std::nullopt);
        RedesignedOutputTile tile(module("m", "M", {out}), out, {}, &clock);
        QCOMPARE(tile.objectName(), QStringLiteral("out-m-0"));
        QCOMPARE(tile.displayLabel(), label);
        QCOMPARE(tile.stateWord(), word);
        QCOMPARE(tile.accessibleName(), label + QStringLiteral(", ") + word);
    }

    void quickClicksSendOneCommand() {
        CommandLog log;
        const ModuleDOut out = output(2, 0, QStringLiteral("Lamp"));
        RedesignedOutputTile tile(module("m", "M", {out}), out, log.commands(), &clock);
        tile.resize(180, 88);
        tile.show();
        QTest::mouseClick(&tile, Qt::LeftButton);
        QTest::mouseClick(&tile, Qt::LeftButton);
        QTest::mouseDClick(&tile, Qt::LeftButton);
        // Two clicks and a double click arrive while the first command is held, so just the first
        // of them may reach the log.
        QCOMPARE(log.taps, (QList<int64_t>{2}));
        QVERIFY(tile.isPending());
        log.releaseAll();
        // Polled because the tile may notice the end of the command only once the event loop runs.
        QTRY_VERIFY(!tile.isPending());
        // Once the command has finished the next click sends again.
        QTest::mouseClick(&tile, Qt::LeftButton);
        QCOMPARE(log.taps, (QList<int64_t>{2, 2}));
        log.releaseAll();
        QTRY_VERIFY(!tile.isPending());
    }

    void hangingCommandClearsTheSpinnerAtTheLimit() {
        CommandLog log;
        const ModuleDOut out = output(0, 1);
        RedesignedOutputTile tile(module("m", "M", {out}), out, log.commands(), &clock);
        tile._onTap();
        QVERIFY(tile.isPending());
        // One millisecond short of the 10 000 ms limit, so the two checks pin the limit to the
        // exact millisecond.
        clock.advance(9999ms);
        QVERIFY(tile.isPending());
        clock.advance(1ms);
        QVERIFY(!tile.isPending());
        // A tap after the limit starts a second command although the first still hangs.
        tile._onTap();
        QCOMPARE(log.taps.size(), 2);
        // The first command's late reply (at 12 s) must not end the second one's wait.
        clock.advance(2000ms);
        // The first command is now 12 s old and the second has waited 2 s of its own limit. If the
        // tile didn't tell them apart, this reply would clear the second one's spinner.
        log.release(0);
        // Real time for the late reply to work its way through the event loop. Polling can't help
        // here, as the check is that nothing changes.
        QTest::qWait(20);
        QVERIFY(tile.isPending());
        // Set after the first command has ended, so only the second one throws.
        log.fail = true;  // an error ends the wait silently
        log.release(1);
        QTRY_VERIFY(!tile.isPending());
    }

    void newStateKeepsThePendingFlag() {
        CommandLog log;
        const ModuleVM vm = module("m", "M", {output(0, 0)});
        RedesignedOutputTile tile(vm, output(0, 0), log.commands(), &clock);
        tile._onTap();
        // The new state arrives while the command still hangs: it has to show at once, but only
        // the end of the command may clear the spinner.
        tile.setOutput(module("m", "M", {output(0, 1)}), output(0, 1));
        QVERIFY(tile.isPending());
        QVERIFY(tile.isOn());
        log.releaseAll();
        QTRY_VERIFY(!tile.isPending());
    }

    void lockedTileSendsNothing_data() {
        QTest::addColumn<QString>("lock");
        QTest::newRow("ul") << "ul";
        QTest::newRow("hd") << "hd";
    }
    void lockedTileSendsNothing() {
        QFETCH(QString, lock);
        CommandLog log;
        // The output is on, so the tile has to prefer "Locked" to "On". The next line sets just
        // one of the two fields, named by the table row, so each has to lock by itself.
        ModuleDOut out = output(1, 1, QStringLiteral("Siren"));
        (lock == u"ul" ? out.ul : out.hd) = 1;
        RedesignedOutputTile tile(module("m", "M", {out}), out, log.commands(), &clock);
        tile.resize(180, 88);
        tile.show();
        QCOMPARE(tile.focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(&tile, Qt::LeftButton);
        // The key goes straight to the tile although it can't take focus, so the key handler
        // itself has to respect the lock.
        QTest::keyClick(&tile, Qt::Key_Return);
        QTest::keyClick(&tile, Qt::Key_Space);
        QTest::mousePress(&tile, Qt::LeftButton);
        QVERIFY(!tile.isPressed());
        clock.advance(RedesignedOutputTile::kLongPress + std::chrono::milliseconds(150));
        QTest::mouseRelease(&tile, Qt::LeftButton);
        // Called directly, past the mouse handling, so the long-press handler needs its own check
        // of the lock.
        tile._onLongPress();
        QVERIFY(log.taps.isEmpty());
        QVERIFY(log.longTaps.isEmpty());
        QVERIFY(!tile.isPending());
        QCOMPARE(tile.stateWord(), QStringLiteral("Locked"));
    }

    void keyboardActivates_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyboardActivates() {
        QFETCH(int, key);
        CommandLog log;
        const ModuleDOut out = output(3, 0);
        RedesignedOutputTile tile(module("m", "M", {out}), out, log.commands(), &clock);
        // The counterpart of the locked tile, which has NoFocus: a tile that can be switched is
        // reached by Tab and by click.
        QCOMPARE(tile.focusPolicy(), Qt::StrongFocus);
        QTest::keyClick(&tile, Qt::Key(key));
        QCOMPARE(log.taps, (QList<int64_t>{3}));
        log.releaseAll();
        QTRY_VERIFY(!tile.isPending());
    }

    void longPressStartsTheTimedSwitch() {
        CommandLog log;
        const ModuleDOut out = output(4, 0);
        RedesignedOutputTile tile(module("m", "M", {out}), out, log.commands(), &clock);
        tile.resize(180, 88);
        tile.show();
        QTest::mousePress(&tile, Qt::LeftButton);
        QVERIFY(tile.isPressed());
        // Stops 1 ms before the delay, so the next advance proves that the long press fires
        // exactly at kLongPress.
        clock.advance(RedesignedOutputTile::kLongPress - std::chrono::milliseconds(1));
        QVERIFY(log.longTaps.isEmpty());
        clock.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(log.longTaps, (QList<int64_t>{4}));
        QTest::mouseRelease(&tile, Qt::LeftButton);
        // The release after a long press is not also a tap, and no spinner shows.
        QVERIFY(log.taps.isEmpty());
        QVERIFY(!tile.isPending());
        QVERIFY(!tile.isPressed());
        // The menu key does the same from the keyboard.
        QTest::keyClick(&tile, Qt::Key_Menu);
        // The timed command logs before it returns, so the second entry is there right after the
        // key.
        QCOMPARE(log.longTaps.size(), 2);
    }

    // The output card in right to left is the mirror of left to right: the title and the
    // state word sit next to the icon (not at the far edge), the state dot by its word.
    void cardMirrorsInRightToLeft_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("wide");
        QTest::newRow("on, phone width") << true << false;
        QTest::newRow("off, phone width") << false << false;
        QTest::newRow("on, wide") << true << true;
    }
    void cardMirrorsInRightToLeft() {
        QFETCH(bool, on);
        QFETCH(bool, wide);
        // Draws the card in the given direction and gives the first and last column with ink in
        // the band of the texts, in logical pixels.
        const auto inkSpan = [&](Qt::LayoutDirection dir) {
            DeviceCard::Fields f;
            f.title = QStringLiteral("Lamp");
            f.value = on ? QStringLiteral("On") : QStringLiteral("Off");
            f.state = on;
            f.statusDot = true;
            f.emphasizeState = true;
            DeviceCard card(f, &clock);
            card.setLayoutDirection(dir);
            card.resize(wide ? 520 : 300, 86);
            const QImage img = card.grab().toImage();
            // The grabbed image may have more pixels than the widget has units, so the positions
            // below are scaled up and the result is divided back.
            const qreal scale = qreal(img.width()) / card.width();
            // Sampled at mid width and 5 px from the top, above the scanned band, so it is plain
            // card background.
            const QColor bg = img.pixelColor(img.width() / 2, int(5 * scale));
            int first = -1, last = -1;
            // Leaves out 6 px at either side, so the card's edge doesn't count as ink.
            for (int x = int(6 * scale); x < img.width() - int(6 * scale); ++x)
                for (int y = int(28 * scale); y < int(54 * scale); ++y) {
                    const QColor c = img.pixelColor(x, y);
                    // Sums the differences of the three channels: 30 in each makes 90 and is still
                    // background, so faint tints and soft glyph edges are passed over.
                    if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) + std::abs(c.blue() - bg.blue()) >
                        90) {
                        // Columns run from left to right, so first is set once and last moves on
                        // with each column that has ink; one such pixel settles a column.
                        if (first < 0) first = x;
                        last = x;
                        break;
                    }
                }
            return std::pair{first / scale, last / scale};
        };
        const auto [l0, l1] = inkSpan(Qt::LeftToRight);
        const auto [r0, r1] = inkSpan(Qt::RightToLeft);
        const double width = wide ? 520 : 300;
        // A card without ink leaves first at -1, which would otherwise go into the mirror sum as a
        // position.
        QVERIFY(l0 >= 0 && r0 >= 0);
        // Mirroring turns x into width - 1 - x and swaps the ends. At width 300, ink from 16 to
        // 120 has to appear from 179 to 283: 299 - 283 is 16 and 299 - 179 is 120. Up to 3 px of
        // difference is allowed at each end.
        QVERIFY2(std::abs((width - 1 - r1) - l0) <= 3 && std::abs((width - 1 - r0) - l1) <= 3,
                 qPrintable(QStringLiteral("ltr %1..%2, rtl %3..%4").arg(l0).arg(l1).arg(r0).arg(r1)));
    }
};

HALVO_TEST(TestOutputTile)
#include "tst_output_tile.moc"
