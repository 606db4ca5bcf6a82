// Typing while a module reports: the module's own screen lies under the editors and redraws
// after every key, yet every character of a name goes into the name dialog and the saved
// record carries exactly what was typed; Space and Enter on a page just opened act on that
// page only.
#include "../rules/RulesRig.h"
#include "../schedule/ScheduleRig.h"
#include "support/KeyTyping.h"
#include "support/TestRegistry.h"
#include "ui/kit/Focus.h"

#include <QLineEdit>
#include <QSet>
#include <QPointer>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// One module with what the rule, schedule, scene and group editors read.
ModuleVM liveModule(Micros now, int tick) {
    ModuleVM m = ruleModule(1, "[]", ConfigFlags::irTransmit);
    m.name = QStringLiteral("Live %1").arg(tick);
    m.scheds = shareList(QList<ScheduleM>{});
    m.scenes = shareList(QList<SceneM>{});
    m.groups = shareList(QList<GroupM>{});
    m.tz_off = 12600;
    m.uat = now - std::chrono::seconds(10);
    m.time = std::chrono::duration_cast<std::chrono::seconds>(m.uat->time_since_epoch()).count();
    return m;
}

struct LiveRig : ModuleScreenRig {
    int ticks = 0;
    LiveRig() : ModuleScreenRig({900, 760}, kRuleOk) { put(liveModule(clock.now(), 0)); }
    // The module reports: its screen (and every page following it) redraws.
    void tick() {
        source->put(liveModule(clock.now(), ++ticks));
        runSync(modules->refreshModules({QStringLiteral("M1")}));
    }
    QWidget* openModule() {
        QWidget* page = navigator->open(Screen::moduleDetails, ScreenArgs::module(QStringLiteral("M1")));
        // The user works the module's screen: one of its controls has the keys.
        if (QWidget* first = firstFocusTarget(page)) first->setFocus();
        return page;
    }
    QString sentName() const {
        if (bench.f.requests.calls.empty()) return QStringLiteral("<nothing sent>");
        const Json& params = bench.f.requests.calls.back().request.at("params");
        for (const char* key : {"n", "name"})
            if (params.contains(key) && params.at(key).is_string()) return QString::fromStdString(params.at(key).get<std::string>());
        return QStringLiteral("<no name in %1>").arg(dumpJsonQ(params));
    }
};

ScreenArgs editorArgs(const QString& kind) {
    const QString mid = QStringLiteral("M1");
    if (kind == u"rule") return ScreenArgs::record(mid, IFTTM::fromMap(js(R"({"i":1,"e":1})")));
    if (kind == u"schedule")
        return ScreenArgs::record(mid, ScheduleM::fromMap(js(R"({"i":3,"e":true,"wd":5,"ss":[60],"t":1,"zones":[]})")));
    if (kind == u"scene") return ScreenArgs::record(mid, SceneM::fromMap(js(R"({"i":1,"o":[{"i":0,"v":1}]})")));
    return ScreenArgs::record(mid, GroupM::fromMap(js(R"({"i":1,"items":[{"i":0,"t":1}]})")));
}

Screen editorScreen(const QString& kind) {
    if (kind == u"rule") return Screen::ruleDetails;
    if (kind == u"schedule") return Screen::scheduleEditor;
    if (kind == u"scene") return Screen::sceneEditor;
    return Screen::groupEditor;
}

}  // namespace

class LiveTypingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameDialogsTakeEveryKey_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("opener");  // takes Space to open the name dialog
        QTest::addColumn<QString>("name");
        const QString latin = QStringLiteral("Porch lamp and back door, 2nd floor #12!");
        // With a zero-width non-joiner, which Persian words carry.
        const QString persian = QStringLiteral("چراغ حیاط و در ورودی ساختمان، طبقه‌ی دوم");
        const QList<std::pair<const char*, const char*>> kinds = {{"rule", "ruleEditorPage.editName"},
                                                                   {"schedule", "scheduleEditorPage.name"},
                                                                   {"scene", "sceneEditorPage.name"},
                                                                   {"group", "groupEditorPage.name"}};
        for (const auto& [kind, opener] : kinds) {
            QTest::addRow("%s, Latin", kind) << kind << opener << latin;
            QTest::addRow("%s, Persian", kind) << kind << opener << persian;
        }
    }
    void nameDialogsTakeEveryKey() {
        QFETCH(QString, kind);
        QFETCH(QString, opener);
        QFETCH(QString, name);
        QCOMPARE(name.size(), 40);
        LiveRig rig;
        QWidget* modulePage = rig.openModule();
        QVERIFY(modulePage);
        QWidget* editor = rig.navigator->open(editorScreen(kind), editorArgs(kind));
        QVERIFY(editor);
        for (int i = 0; i < 3; ++i) rig.tick();
        QVERIFY(holdsFocus(editor));

        QWidget* open = rig.named(opener);
        QVERIFY2(open, qPrintable(opener));
        open->setFocus();
        rig.tick();
        QVERIFY(pressKey(Qt::Key_Space));
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = rig.overlay(QStringLiteral("dEditName2"))));
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("nameField"));
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(typeText(name, [&] { rig.tick(); }), 0);
        QCOMPARE(field->text(), name);
        // The answer reaches the editor on a later turn than the dialog closes: wait until
        // the dialog is gone for good, as a user's next click would.
        const QPointer<QWidget> closing = dialog;
        QVERIFY(pressKey(Qt::Key_Return));
        QTRY_VERIFY(closing.isNull());
        QCOMPARE(rig.top(), editor);
        QVERIFY(holdsFocus(editor));
        rig.tick();

        rig.click(editor->objectName() + QStringLiteral(".save"));
        QTRY_COMPARE(rig.top(), modulePage);
        QCOMPARE(rig.sentName(), name);
        QCOMPARE(rig.navigator->depth(), 2);
    }

    // Space on a page just opened over the live module screen works that page, never the
    // screen below (which opened the same page again and again).
    void keysOnAFreshPageStayThere_data() {
        QTest::addColumn<Screen>("screen");
        QTest::newRow("schedules") << Screen::schedules;
        QTest::newRow("rules") << Screen::rules;
        QTest::newRow("scenes") << Screen::scenes;
        QTest::newRow("groups") << Screen::groups;
        QTest::newRow("settings hub") << Screen::moduleSettings;
    }
    void keysOnAFreshPageStayThere() {
        QFETCH(Screen, screen);
        LiveRig rig;
        QWidget* modulePage = rig.openModule();
        QWidget* page = rig.navigator->open(screen, ScreenArgs::module(QStringLiteral("M1")));
        QVERIFY(page);
        for (int i = 0; i < 3; ++i) rig.tick();
        QVERIFY(holdsFocus(page));
        QVERIFY(pressKey(Qt::Key_Space));
        for (int i = 0; i < 3; ++i) rig.tick();
        QCoreApplication::processEvents();
        QCOMPARE(rig.stack->widget(1), modulePage);
        QCOMPARE(rig.stack->widget(2), page);
        QSet<QString> names;
        for (int i = 0; i < rig.stack->count(); ++i) {
            const QString n = rig.stack->widget(i)->objectName();
            QVERIFY2(!names.contains(n), qPrintable(n + QStringLiteral(" twice")));
            names << n;
        }
        // Nothing the key opened may be left without the keys either.
        if (QWidget* focus = QApplication::focusWidget(); focus && rig.stack->isAncestorOf(focus))
            QVERIFY(holdsFocus(rig.top()));
    }
};

HALVO_TEST(LiveTypingTest)
#include "tst_live_typing.moc"
