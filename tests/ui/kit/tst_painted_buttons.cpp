// Buttons that paint themselves, in the screens that use them: each is reached by Tab, is
// pressed by Return, the keypad's Enter and Space, and shows its focus ring only when the
// keyboard brought the focus.
#include "core/module/CIcon.h"
#include "support/FakeModuleListSource.h"
#include "support/RunSync.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/Dialogs.h"
#include "ui/module/settings/ModuleSettingsV.h"
#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/SensorCards.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

using namespace halvo;
using halvo::test::fakeModule;
using halvo::test::NavHost;

namespace {

// One of the buttons under test, shown in its screen over a window whose first focus is a
// line edit before it.
struct PaintedSubject {
    // Declared first and so destroyed last: the dialog's task goes before the window it runs over.
    std::unique_ptr<NavHost> host = std::make_unique<NavHost>();
    // Keeps the dialog's coroutine until the destructor finishes it. It is empty for the kinds
    // that live on the page, and keysPress uses that to tell them apart.
    std::optional<QCoro::Task<std::optional<EditIconResult>>> dialog;
    QAbstractButton* button = nullptr;

    // Builds the screen for one kind, then looks the button up by object name. The pointer stays
    // null when no visible button has that name, so tests check it before use.
    explicit PaintedSubject(const QString& kind) {
        // Any screen that a press opens is replaced by a plain widget, so a press needs nothing
        // from the real target.
        host->navigator->setFactory([](Screen, const ScreenArgs&) {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("opened"));
            return w;
        });
        auto* page = new QWidget;
        auto* col = new QVBoxLayout(page);
        auto* before = new QLineEdit(page);
        col->addWidget(before);
        QString name;
        if (kind == QLatin1String("glyph button")) {
            SensorVM1 s;
            s.id = 9;
            s.p = 50;  // a virtual sensor: its card has a settings button
            SensorValue v;
            v.t = SensorType_t::fromInt(2);
            v.v = 21.5;
            s.values = {v};
            col->addWidget(
                new DeviceCard3(ModuleVM{}, s, SensorCardContext{[](SensorPage, const ModuleVM&, int64_t) {}}));
            name = QStringLiteral("sensorSettings-9");
        } else if (kind == QLatin1String("security mode")) {
            ModuleVM vm = fakeModule(QStringLiteral("M1"));
            vm.v = QStringLiteral("4.50+130");
            col->addWidget(new WSS_ON_OFF(vm, [](ModuleVM, SSState) -> QCoro::Task<> { co_return; }));
            name = QStringLiteral("securityMode-away");
        } else if (kind == QLatin1String("setting row")) {
            host->source->put(fakeModule(QStringLiteral("M1"), QStringLiteral("Pump")));
            // The module has to be loaded before the settings page is made, since the page is
            // given only its id.
            halvo::test::runSync(host->modules->refresh());
            col->addWidget(new ModuleSettingsV(host->ctx, ScreenArgs::module(QStringLiteral("M1"))));
            name = QStringLiteral("moduleSettingsHub.row.networkSettings");
        }
        host->stack->push(page);
        before->setFocus();
        if (kind == QLatin1String("icon tile")) {
            const CIcon* current = &CIcon::fromInt(30);
            // A QCoro task starts running when it is called, so the dialog is opened here, over a
            // page that already has its focus. The task ends only when the dialog is answered or
            // closed.
            dialog.emplace(dEditIcon(current));
            // Takes the first icon that is neither hidden nor the current one; its id gives the
            // tile's object name.
            for (const CIcon* ic : CIcon::values())
                if (!ic->hidden && ic != current) {
                    name = QStringLiteral("iconTile_%1").arg(ic->id);
                    break;
                }
        }
        // Pending show and layout events are handled first, because the lookup below goes by
        // visibility.
        QApplication::processEvents();
        for (auto* b : host->window->findChildren<QAbstractButton*>(name))
            if (b->isVisible()) button = b;
    }
    // Return or Space on a tile may already have closed the dialog, so Escape is sent only if it
    // is still there. The coroutine is then run to its end while the host is alive.
    ~PaintedSubject() {
        if (!dialog) return;
        if (QWidget* dlg = host->overlay(QStringLiteral("dEditIcon"))) QTest::keyClick(dlg, Qt::Key_Escape);
        halvo::test::runSync(std::move(*dialog));
    }
};

// These names must match the strings compared in PaintedSubject, which picks the screen by them.
void addSubjects() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"glyph button", "icon tile", "setting row", "security mode"}) QTest::newRow(kind) << kind;
}

}  // namespace

class TestPaintedButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tabReachesWithRing_data() { addSubjects(); }
    // Compares pictures of the button: focused by Tab, without focus, focused by mouse and focused
    // by Shift+Tab. The first and last must match, and so must the middle two.
    void tabReachesWithRing() {
        QFETCH(QString, kind);
        PaintedSubject s(kind);
        QVERIFY(s.button);
        QAbstractButton* b = s.button;
        // Each Tab goes to whatever has the focus at that moment. The limit of 80 ends the walk if
        // the button is never reached, and the comparison below then fails.
        for (int i = 0; i < 80 && QApplication::focusWidget() && QApplication::focusWidget() != b; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), b);
        const QImage ring = b->grab().toImage();
        b->clearFocus();
        const QImage plain = b->grab().toImage();
        QVERIFY(ring != plain);
        // A click's focus draws no ring.
        b->setFocus(Qt::MouseFocusReason);
        QVERIFY(b->hasFocus());
        QCOMPARE(b->grab().toImage(), plain);
        // Shift+Tab brings it back like Tab.
        b->clearFocus();
        // The reason is passed directly instead of pressing Shift+Tab, since the ring depends on
        // how the focus arrived.
        b->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(b->grab().toImage(), ring);
    }

    void keysPress_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* kind : {"glyph button", "icon tile", "setting row", "security mode"}) {
            const QString k = QString::fromLatin1(kind);
            QTest::addRow("%s, return", kind) << k << int(Qt::Key_Return) << int(Qt::NoModifier);
            // The keypad's Enter arrives with KeypadModifier set, so a button that accepts only
            // unmodified keys would miss it.
            QTest::addRow("%s, keypad enter", kind) << k << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
            QTest::addRow("%s, space", kind) << k << int(Qt::Key_Space) << int(Qt::NoModifier);
        }
    }
    void keysPress() {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PaintedSubject s(kind);
        QVERIFY(s.button);
        s.button->setFocus(Qt::TabFocusReason);
        // The spy counts exactly one click, so a key handled twice fails as surely as one ignored.
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        QTest::keyClick(s.button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.size(), 1);
        // A modified Return is not the button's press (a dialog, which takes it next, presses
        // its focused button).
        if (s.dialog) return;
        // The count must stay at the 1 left by the first press.
        QTest::keyClick(s.button, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicked.size(), 1);
    }
};

HALVO_TEST(TestPaintedButtons)
#include "tst_painted_buttons.moc"
