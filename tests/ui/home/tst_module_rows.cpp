// The small elements of the module screens: the scene card's active mark, the last-update
// line and its 30 s refresh, and the rows of the older module screen with their gestures.
#include "HomeFixture.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"
#include "ui/home/LegacyRows.h"
#include "ui/home/SceneCard.h"
#include "ui/theme/ThemeManager.h"

#include <QLabel>
#include <QTest>

using namespace halvo;
using halvo::test::FakeClock;
using halvo::test::module;
using halvo::test::output;

namespace {

// Builds a scene from pairs of output id and wanted value. A pair may hold no value, which is
// different from a wanted 0.
SceneM scene(std::optional<int64_t> id, QList<std::pair<int64_t, std::optional<int64_t>>> outs,
             std::optional<QString> name = {}) {
    SceneM s;
    s.id = id;
    s.name = std::move(name);
    for (const auto& [i, v] : outs) {
        SceneOutputM o;
        o.id = i;
        o.t = 1;
        o.v = v;
        s.outputs << o;
    }
    return s;
}

using Outs = QList<std::pair<int64_t, std::optional<int64_t>>>;

// What the rows started, by command and id.
struct Recorder {
    QStringList calls;
    // Makes a command that logs its word and the id, as "tap1", and ignores the module. The
    // function keeps a pointer to this Recorder, so the Recorder has to be declared before the
    // rows that use it.
    std::function<QCoro::Task<>(ModuleVM, int64_t)> record(const QString& what) {
        return [this, what](ModuleVM, int64_t id) -> QCoro::Task<> {
            calls << what + QString::number(id);
            co_return;
        };
    }
    LegacyRowCommands commands() {
        LegacyRowCommands c;
        c.outputs.switchTap = record(QStringLiteral("tap"));
        c.outputs.switchLongTap = record(QStringLiteral("timed"));
        c.renameOutput = record(QStringLiteral("renameOut"));
        c.renameInput = record(QStringLiteral("renameIn"));
        return c;
    }
};

// A press held past the long-press delay on the rows' clock.
void longPress(QWidget* w, FakeClock& clock) {
    // Nothing waits in real time: the clock jumps 150 ms past the delay while the button is down.
    // This works only for rows whose timers run on the clock passed in.
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
    clock.advance(kLongPressDelay + std::chrono::milliseconds(150));
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
}

}  // namespace

// Lets the test table carry the scene's output list in a QVariant. The alias is needed because the
// commas in the full type would split the macro's argument, and the macro stands outside the
// anonymous namespace because it specializes a Qt template.
Q_DECLARE_METATYPE(Outs)

class TestModuleRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots, so the theme is in place when the first widget is built.
    void initTestCase() { ThemeManager::instance().ensureInstalled(); }

    void sceneActive_data() {
        QTest::addColumn<Outs>("sceneOutputs");
        QTest::addColumn<int>("output3");  // -1: the module has no output 3
        QTest::addColumn<bool>("active");
        QTest::newRow("output 3 on, wanted on") << Outs{{3, 1}} << 1 << true;
        QTest::newRow("output 3 off, wanted on") << Outs{{3, 1}} << 0 << false;
        QTest::newRow("output 3 off, wanted off") << Outs{{3, 0}} << 0 << true;
        QTest::newRow("no output 3") << Outs{{3, 1}} << -1 << false;
        QTest::newRow("empty list") << Outs{} << 1 << false;
        // The output is off, so a missing value read as 0 would wrongly match here.
        QTest::newRow("missing value never matches") << Outs{{3, std::nullopt}} << 0 << false;
        // Output 3 is on as wanted, but output 0, which sceneActive() always adds switched off, is
        // wanted on. One mismatch is enough to make the scene inactive.
        QTest::newRow("all listed must match") << Outs{{3, 1}, {0, 1}} << 1 << false;
    }
    void sceneActive() {
        QFETCH(Outs, sceneOutputs);
        QFETCH(int, output3);
        QFETCH(bool, active);
        QList<ModuleDOut> outs{output(0, 0)};
        // The -1 of the table leaves output 3 out of the module; 0 and 1 become its state.
        if (output3 >= 0) outs << output(3, output3);
        QCOMPARE(WSceneCard::sceneIsActive(scene(1, sceneOutputs), module("m", "M", outs)), active);
    }

    void sceneCardFollowsTheModule() {
        WSceneCard card(scene(4, {{0, 1}}), module("m", "M", {output(0, 0)}));
        // A scene without a name is titled by its id as it stands, with no shift by one as in the
        // fallback names of the outputs.
        QCOMPARE(card.title(), QStringLiteral("Scene 4"));
        QVERIFY(!card.sceneIsActive());
        // Replaces scene and module together: output 0 goes from 0 to the wanted 1, so the same
        // card becomes active, and the new name takes the place of the fallback title.
        card.setData(scene(4, {{0, 1}}, QStringLiteral("Evening")), module("m", "M", {output(0, 1)}));
        QVERIFY(card.sceneIsActive());
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("sceneTitle"))->text(), QStringLiteral("Evening"));
        // A module without outputs never matches.
        QVERIFY(!WSceneCard::sceneIsActive(scene(4, {{0, 1}}), module("m", "M", {})));
    }

    void lastUpdateLine() {
        // Declared before the line because the line keeps working with its address; the clock is
        // then destroyed last.
        FakeClock clock;
        ModuleVM vm = module("m", "M");
        WLastUpdate line(vm, QFont(), &clock);
        QCOMPARE(line.text(), QString());  // never reported
        vm.uat = clock.now() - std::chrono::seconds(40);
        line.setModule(vm);
        QCOMPARE(line.text(), QStringLiteral("Updated 40 seconds ago"));
        // The phrase moves on without new data.
        clock.advance(WLastUpdate::kRefresh);
        // 40 s plus the 30 s refresh make 70 s, shown as 1 minute: the age is rounded down to
        // whole minutes.
        QCOMPARE(line.text(), QStringLiteral("Updated 1 minute ago"));
        clock.advance(std::chrono::minutes(5));
        // 70 s plus 5 minutes are 6 minutes 10 s, again rounded down.
        QCOMPARE(line.text(), QStringLiteral("Updated 6 minutes ago"));
        vm.timedOut = true;
        line.setModule(vm);
        // The clock hasn't moved, so the age stays the same and the failure is only appended to
        // it.
        QCOMPARE(line.text(), QStringLiteral("Updated 6 minutes ago - Update failed"));
    }

    void rowTexts_data() {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("outTitle");
        QTest::addColumn<QString>("outSub");
        QTest::addColumn<QString>("inTitle");
        QTest::addColumn<QString>("inSub");
        // rowTexts() uses id 2 for both rows, and the fallback names count from 1, hence "Output
        // 3" and "Input 3".
        QTest::newRow("unnamed, on") << std::optional<QString>() << 1 << "Output 3"
                                     << "On"
                                     << "Input 3"
                                     << "Active";
        // A name that is present but empty has to fall back just like a missing one.
        QTest::newRow("empty name, off") << std::optional<QString>("") << 0 << "Output 3"
                                         << "Off"
                                         << "Input 3"
                                         << "Inactive";
        QTest::newRow("named") << std::optional<QString>("Pump") << 0 << "Pump"
                               << "Off"
                               << "Pump"
                               << "Inactive";
    }
    void rowTexts() {
        QFETCH(std::optional<QString>, name);
        QFETCH(int, state);
        QFETCH(QString, outTitle);
        QFETCH(QString, outSub);
        QFETCH(QString, inTitle);
        QFETCH(QString, inSub);
        ModuleVM vm = module("m", "M");
        // The rows get no commands, as only their labels are read; the labels can be found without
        // showing the rows.
        SubModuleSwitchV out(vm, output(2, state, name), {});
        ModuleDIn din;
        din.id = 2;
        din.name = name;
        din.state = state;
        SubModuleInputV in(vm, din, {});
        QCOMPARE(out.findChild<QLabel*>(QStringLiteral("rowTitle"))->text(), outTitle);
        QCOMPARE(out.findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text(), outSub);
        QCOMPARE(in.findChild<QLabel*>(QStringLiteral("rowTitle"))->text(), inTitle);
        QCOMPARE(in.findChild<QLabel*>(QStringLiteral("rowSubtitle"))->text(), inSub);
        // "On" and "Active" stand out in green bold.
        const QLabel* sub = out.findChild<QLabel*>(QStringLiteral("rowSubtitle"));
        // Compared with the state and not just with true, so an off row that is bold or green
        // fails as well.
        QCOMPARE(sub->font().bold(), state == 1);
        QCOMPARE(sub->palette().color(QPalette::WindowText) == QColor::fromRgba(0xFF369638), state == 1);
    }

    void rowGestures() {
        FakeClock clock;  // the rows' long-press timers run on it
        // The rows aren't handed a clock, so this has to come before they are built; otherwise
        // longPress() would advance a clock that their timers don't use.
        clock.makeDefault();
        Recorder rec;
        ModuleVM vm = module("m", "M", {output(1, 0)});
        SubModuleSwitchV row(vm, output(1, 0), rec.commands());
        row.resize(400, 56);
        row.show();
        QWidget* sw = row.findChild<QWidget*>(QStringLiteral("rowSwitch-m:1"));
        QVERIFY(sw);
        QTest::mouseClick(sw, Qt::LeftButton);
        // A long press on the switch asks the duration; on the name it renames.
        longPress(sw, clock);
        // The press goes to the label's parent, the area that takes the rename gesture, and not to
        // the label.
        longPress(row.findChild<QLabel*>(QStringLiteral("rowTitle"))->parentWidget(), clock);
        sw->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sw, Qt::Key_Space);
        QApplication::processEvents();
        // The exact list also shows that the releases after the long presses added no tap: one
        // would stand as an extra "tap1" after "timed1" or "renameOut1".
        QCOMPARE(rec.calls, QStringList({"tap1", "timed1", "renameOut1", "tap1"}));

        ModuleDIn din;
        din.id = 0;
        SubModuleInputV in(vm, din, rec.commands());
        in.resize(400, 56);
        in.show();
        longPress(in.findChild<QLabel*>(QStringLiteral("rowTitle"))->parentWidget(), clock);
        QApplication::processEvents();
        // Output and input rows share one Recorder, so only the last entry is looked at. The
        // command carries the raw id 0, not the number 1 that a fallback name would show.
        QCOMPARE(rec.calls.last(), QStringLiteral("renameIn0"));
    }

    void rowStaysWhiteInDarkTheme() {
        ThemeManager::instance().applyDark(true);
        SubModuleSwitchV row(module("m", "M"), output(0, 0), {});
        row.resize(400, 56);
        const QImage img = row.grab().toImage();
        // The theme is global, so it is set back before the comparison: a failing QCOMPARE returns
        // at once and would leave the later tests dark.
        ThemeManager::instance().applyDark(false);
        // A point in the middle of the 400 px width and 3 px below the top edge, where the row's
        // background shows.
        QCOMPARE(img.pixelColor(200, 3), QColor(Qt::white));
    }
};

HALVO_TEST(TestModuleRows)
#include "tst_module_rows.moc"
