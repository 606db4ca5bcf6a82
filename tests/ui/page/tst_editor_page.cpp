// The editor base: Save follows the copy's changes and checks, awaits the command with the
// page busy, sends one request for two quick Saves, closes only itself on success (handing
// the value to its opener), keeps the user's changes on failure or past its limit, asks
// before discarding changes, and a save ending after the user left closes nothing else.
#include "core/json/Json.h"
#include "core/util/AppError.h"
#include "support/TaskProbe.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/kit/CScaffold.h"
#include "ui/page/EditorPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::test;

namespace {

struct Named {
    QString name;
    int id = 1;
    bool operator==(const Named&) const = default;
};

// A record that compares by id only, as the rules do: its map form shows an edit.
struct ById {
    int id = 1;
    QString name;
    bool operator==(const ById& o) const { return id == o.id; }
    Json toMap() const { return Json{{"i", id}, {"n", name.toStdString()}}; }
};

class ByIdEditor final : public EditorPage<ById> {
public:
    explicit ByIdEditor(const ScreenContext& ctx)
        : EditorPage(ctx, QStringLiteral("byIdEditor"), ById{1, QStringLiteral("Pump")}, {}) {}
    void rename(const QString& name) {
        copy().name = name;
        edited();
    }
};

// The command of the editor tests: records each request and ends it when told.
class SaveGate final : public QObject {
    Q_OBJECT
public:
    QList<Named> sent;
    QCoro::Task<Outcome> send(Named record) {
        sent << record;
        const Outcome outcome = co_await qCoro(this, &SaveGate::answered);
        co_return outcome;
    }
Q_SIGNALS:
    void answered(halvo::Outcome outcome);
};

class NameEditor final : public EditorPage<Named> {
public:
    // isNew: the record is not stored yet, so it may be saved untouched.
    NameEditor(const ScreenContext& ctx, Named record, SaveCommand save, bool isNew = false)
        : EditorPage(ctx, QStringLiteral("nameEditor"), std::move(record), std::move(save)), m_isNew(isNew) {
        m_field = named(new QLineEdit(copy().name), QStringLiteral("name"));
        formLayout()->addWidget(m_field);
        connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
            copy().name = text;
            edited();
        });
        retranslate();
    }
    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return EditorPageBase::saveButton(); }

    bool isDirty() const override { return m_isNew || EditorPage::isDirty(); }
    void alwaysOn() { setSaveAlwaysOn(true); }
    int invalidReports = 0;

protected:
    bool isValid() const override { return !copy().name.trimmed().isEmpty(); }
    void reportInvalid() override { ++invalidReports; }

private:
    QLineEdit* m_field;
    bool m_isNew;
};

struct EditorRig : NavHost {
    SaveGate gate;
    // The editor over "Pump"; pushed unless the navigator builds it for a route.
    NameEditor* make(std::function<QCoro::Task<Outcome>(Named)> save = {}) {
        if (!save) save = [this](Named n) { return gate.send(std::move(n)); };
        return new NameEditor(ctx, Named{QStringLiteral("Pump")}, std::move(save));
    }
    NameEditor* open(std::function<QCoro::Task<Outcome>(Named)> save = {}, bool isNew = false) {
        if (!save) save = [this](Named n) { return gate.send(std::move(n)); };
        NameEditor* page = new NameEditor(ctx, Named{QStringLiteral("Pump")}, std::move(save), isNew);
        navigator->push(page);
        page->field()->setFocus();
        return page;
    }
    static void type(NameEditor* page, const QString& text) {
        page->field()->selectAll();
        QTest::keyClicks(page->field(), text);
    }
};

QCoro::Task<Outcome> throwingSave(Named) {
    throw AppError(QStringLiteral("socket closed"));
    co_return Outcome::success();
}

}  // namespace

class EditorPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An editor whose Save always answers: untouched, it sends the record as it is; with
    // the form invalid it reports what is wrong and sends nothing; only a running save
    // turns it off.
    void saveAlwaysOn() {
        EditorRig rig;
        NameEditor* page = rig.open();
        page->alwaysOn();
        QVERIFY(page->saveButton()->isEnabled());
        EditorRig::type(page, QStringLiteral("   "));
        QVERIFY(page->saveButton()->isEnabled());
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(page->invalidReports, 1);
        QVERIFY(rig.gate.sent.isEmpty());
        EditorRig::type(page, QStringLiteral("Pump"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(rig.gate.sent, QList<Named>{Named{QStringLiteral("Pump")}});
        QVERIFY(!page->saveButton()->isEnabled());
        Q_EMIT rig.gate.answered(Outcome::failure(QStringLiteral("Error sending data")));
        QTRY_VERIFY(page->saveButton()->isEnabled());
    }

    void saveFollowsChangesAndChecks() {
        EditorRig rig;
        NameEditor* page = rig.open();
        QVERIFY(!page->saveButton()->isEnabled());
        EditorRig::type(page, QStringLiteral("Valve"));
        QVERIFY(page->saveButton()->isEnabled());
        EditorRig::type(page, QStringLiteral("   "));
        QVERIFY(!page->saveButton()->isEnabled());
        // Back to the original: nothing to save.
        EditorRig::type(page, QStringLiteral("Pump"));
        QVERIFY(!page->saveButton()->isEnabled());
        QTest::keyClick(page->field(), Qt::Key_Return);
        QVERIFY(rig.gate.sent.isEmpty());
    }

    // Enter on a focused button of the form presses that button and saves nothing; Enter in
    // a field saves.
    void enterPressesTheFocusedButton() {
        EditorRig rig;
        NameEditor* page = rig.open();
        auto* other = new QPushButton(QStringLiteral("Other"), page->field()->parentWidget());
        other->show();
        QSignalSpy pressed(other, &QPushButton::clicked);
        EditorRig::type(page, QStringLiteral("Valve"));
        other->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other));
        QTest::keyClick(other, Qt::Key_Return);
        QTRY_COMPARE(pressed.count(), 1);
        QVERIFY(rig.gate.sent.isEmpty());
        page->field()->setFocus();
        QTest::keyClick(page->field(), Qt::Key_Return);
        QCOMPARE(rig.gate.sent.size(), 1);
        Q_EMIT rig.gate.answered(Outcome::success());
        QTRY_COMPARE(rig.navigator->depth(), 1);
    }

    // The command passes, fails, throws, or hangs past the editor's limit.
    void saveOutcome_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("error");
        QTest::newRow("passes") << "pass" << true << "";
        QTest::newRow("fails with its text") << "fail" << false << "Error sending data";
        QTest::newRow("fails without text") << "fail silent" << false << "Saving failed";
        QTest::newRow("hangs past the limit") << "hang" << false << "No answer in time. Your changes are kept; try again.";
    }
    void saveOutcome() {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        QFETCH(QString, error);
        EditorRig rig;
        rig.navigator->setFactory([&rig](Screen, const ScreenArgs&) { return rig.make(); });
        auto result = startTask(rig.navigator->openForResult<Named>(Screen::groupEditor));
        auto* page = static_cast<NameEditor*>(rig.top());
        page->field()->setFocus();
        EditorRig::type(page, QStringLiteral("Valve"));
        QTest::keyClick(page->field(), Qt::Key_Return);
        QCOMPARE(rig.gate.sent.size(), 1);
        QCOMPARE(rig.gate.sent[0].name, QStringLiteral("Valve"));
        QVERIFY(page->isSaving());
        QVERIFY(page->frame()->isBusy());
        QVERIFY(!page->saveButton()->isEnabled());

        if (how == u"pass") Q_EMIT rig.gate.answered(Outcome::success());
        if (how == u"fail") Q_EMIT rig.gate.answered(Outcome::failure(QStringLiteral("Error sending data")));
        if (how == u"fail silent") Q_EMIT rig.gate.answered(Outcome::failure({}));
        if (how == u"hang") rig.clock.advance(EditorPageBase::kDefaultSaveLimit);
        QCoreApplication::processEvents();

        if (closes) {
            QTRY_VERIFY(result->done);
            QCOMPARE(result->value->value().name, QStringLiteral("Valve"));
            QCOMPARE(rig.navigator->depth(), 1);
            return;
        }
        QCOMPARE(rig.top(), page);
        QVERIFY(!result->done);
        QCOMPARE(page->failureText(), error);
        QCOMPARE(page->field()->text(), QStringLiteral("Valve"));
        QVERIFY(!page->frame()->isBusy());
        QVERIFY(page->saveButton()->isEnabled());
        if (how == u"hang") {
            // The late end of the dropped save changes nothing; a new Save sends again.
            Q_EMIT rig.gate.answered(Outcome::success());
            QCoreApplication::processEvents();
            QCOMPARE(rig.top(), page);
        }
        // An edit clears the failure; the next Save is a new request.
        EditorRig::type(page, QStringLiteral("Valve 2"));
        QVERIFY(page->failureText().isEmpty());
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(rig.gate.sent.size(), 2);
        Q_EMIT rig.gate.answered(Outcome::failure({}));
        QTRY_VERIFY(!page->isSaving());
    }

    void commandThatThrowsKeepsThePage() {
        EditorRig rig;
        NameEditor* page = rig.open(throwingSave);
        EditorRig::type(page, QStringLiteral("Valve"));
        page->save();
        QTRY_VERIFY(!page->isSaving());
        QCOMPARE(rig.top(), page);
        QVERIFY(!page->failureText().isEmpty());
    }

    void twoQuickSavesSendOneRequest() {
        EditorRig rig;
        NameEditor* page = rig.open();
        EditorRig::type(page, QStringLiteral("Valve"));
        page->save();
        QTest::keyClick(page->field(), Qt::Key_Return);
        page->save();
        QCOMPARE(rig.gate.sent.size(), 1);
        Q_EMIT rig.gate.answered(Outcome::success());
        QTRY_COMPARE(rig.navigator->depth(), 1);
    }

    // The user went back while the save ran: its end closes nothing (not the page below).
    void saveEndingAfterBackClosesNothingElse() {
        EditorRig rig;
        auto* below = new QWidget;
        below->setObjectName(QStringLiteral("belowPage"));
        rig.navigator->push(below);
        NameEditor* page = rig.open();
        EditorRig::type(page, QStringLiteral("Valve"));
        page->save();
        rig.ui.confirmAnswer = true;
        rig.navigator->back();
        QTRY_COMPARE(rig.top(), below);
        Q_EMIT rig.gate.answered(Outcome::success());
        QCoreApplication::processEvents();
        QCOMPARE(rig.top(), below);
        QCOMPARE(rig.navigator->depth(), 2);
    }

    void backAsksBeforeDiscarding_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("unchanged leaves at once") << false << false << false << true;
        QTest::newRow("changed, discard") << true << true << true << true;
        QTest::newRow("changed, keep editing") << true << false << true << false;
    }
    void backAsksBeforeDiscarding() {
        QFETCH(bool, changed);
        QFETCH(bool, answer);
        EditorRig rig;
        NameEditor* page = rig.open();
        if (changed) EditorRig::type(page, QStringLiteral("Valve"));
        rig.ui.confirmAnswer = answer;
        QTest::keyClick(page->field(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QTEST(!rig.ui.questions.isEmpty(), "asked");
        QTEST(rig.navigator->depth() == 1, "closed");
        if (rig.navigator->depth() == 2) QCOMPARE(page->field()->text(), QStringLiteral("Valve"));
    }

    // Save is on for a new record even untouched; the question comes only when the copy
    // differs from what the page opened with.
    void saveAndLeaveQuestionApart_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("saveOn");
        QTest::addColumn<bool>("asked");
        QTest::newRow("new, untouched") << true << false << true << false;
        QTest::newRow("new, edited") << true << true << true << true;
        QTest::newRow("stored, untouched") << false << false << false << false;
        QTest::newRow("stored, edited") << false << true << true << true;
    }
    void saveAndLeaveQuestionApart() {
        QFETCH(bool, isNew);
        QFETCH(bool, edit);
        EditorRig rig;
        NameEditor* page = rig.open({}, isNew);
        // Typed and typed back: the copy is as opened again.
        EditorRig::type(page, QStringLiteral("Valve"));
        if (!edit) EditorRig::type(page, QStringLiteral("Pump"));
        QTEST(page->saveButton()->isEnabled(), "saveOn");
        rig.ui.confirmAnswer = false;
        QTest::keyClick(page->field(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QTEST(!rig.ui.questions.isEmpty(), "asked");
        QCOMPARE(rig.navigator->depth(), edit ? 2 : 1);
    }

    void recordComparedByIdStillAsks() {
        EditorRig rig;
        auto* page = new ByIdEditor(rig.ctx);
        rig.navigator->push(page);
        page->rename(QStringLiteral("Valve"));
        rig.ui.confirmAnswer = false;
        rig.navigator->back();
        QCoreApplication::processEvents();
        QCOMPARE(rig.ui.questions.size(), 1);
        QCOMPARE(rig.navigator->depth(), 2);
    }

    // Escape twice while the question is open asks once.
    void secondBackWhileAskingAsksNothing() {
        EditorRig rig;
        QuestionGate answers;
        rig.ui.holdQuestions = &answers;
        NameEditor* page = rig.open();
        EditorRig::type(page, QStringLiteral("Valve"));
        rig.navigator->back();
        rig.navigator->back();
        QCOMPARE(rig.ui.questions.size(), 1);
        Q_EMIT answers.answered(true);
        QTRY_COMPARE(rig.navigator->depth(), 1);
        Q_UNUSED(page);
    }
};
HALVO_TEST(EditorPageTest)
#include "tst_editor_page.moc"
