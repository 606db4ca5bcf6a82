// The settings base: it loads from the module before the form can be edited, shows a
// failure or a load past its limit with Retry, and Discard puts the loaded values back.
#include "core/util/AppError.h"
#include "support/TestRegistry.h"
#include "support/UiHost.h"
#include "ui/page/SettingsPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <qcoro/qcorosignal.h>

using namespace halvo;
using namespace halvo::test;

namespace {

struct Broker {
    QString host;
    bool operator==(const Broker&) const = default;
};

// The module's side of the settings tests: each read waits until the test answers it.
class ModuleSide final : public QObject {
    Q_OBJECT
public:
    int reads = 0;
    // Every read that is waiting listens to the same signal, so one emit answers them together.
    // The read is counted before it suspends, and a test can check the count without answering.
    QCoro::Task<Broker> read() {
        ++reads;
        const QString answer = co_await qCoro(this, &ModuleSide::answered);
        if (answer.isEmpty()) throw AppError(QStringLiteral("Connection error"));
        co_return Broker{answer};
    }
Q_SIGNALS:
    void answered(QString host);
};

class BrokerPage final : public SettingsPage<Broker> {
public:
    BrokerPage(const ScreenContext& ctx, ModuleSide* side)
        : SettingsPage(ctx, QStringLiteral("brokerPage"), [side] { return side->read(); },
                       [](Broker) -> QCoro::Task<Outcome> { co_return Outcome::success(); }) {
        m_host = named(new QLineEdit, QStringLiteral("host"));
        formLayout()->addWidget(m_host);
        // textEdited reports typing and stays silent on setText, so showRecord can fill the field
        // without marking the form as changed.
        connect(m_host, &QLineEdit::textEdited, this, [this](const QString& t) {
            // The working copy is updated before edited() is called, so the base sees the new
            // value when it reacts.
            copy().host = t;
            edited();
        });
        retranslate();
        // Comes last, because a finished load calls showRecord, which writes to the field made
        // above.
        load();
    }
    QLineEdit* host() const { return m_host; }
    QPushButton* button(const char* name) const {
        return findChild<QPushButton*>(QStringLiteral("brokerPage.") + QLatin1String(name));
    }

protected:
    void showRecord(const Broker& b) override { m_host->setText(b.host); }

private:
    QLineEdit* m_host;
};

}  // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsThenEditsAndDiscards() {
        NavHost host;
        ModuleSide side;
        auto* page = new BrokerPage(host.ctx, &side);
        host.navigator->push(page);
        // Nothing has answered the read yet, so the page must be loading and its frame busy.
        QVERIFY(page->isLoading());
        QVERIFY(page->frame()->isBusy());
        Q_EMIT side.answered(QStringLiteral("10.0.0.2"));
        QTRY_VERIFY(page->isLoaded());
        QCOMPARE(page->host()->text(), QStringLiteral("10.0.0.2"));
        // Loaded and unchanged: there is nothing to save and nothing to discard.
        QVERIFY(!page->button("save")->isEnabled());
        QVERIFY(!page->button("discard")->isEnabled());

        // With the old text selected, the typed keys replace it instead of being added to it. Real
        // key events are needed for textEdited to fire.
        page->host()->selectAll();
        QTest::keyClicks(page->host(), QStringLiteral("broker.lan"));
        QVERIFY(page->button("save")->isEnabled());
        QVERIFY(page->button("discard")->isEnabled());
        QTest::mouseClick(page->button("discard"), Qt::LeftButton);
        QCOMPARE(page->host()->text(), QStringLiteral("10.0.0.2"));
        QVERIFY(!page->isDirty());
        QVERIFY(!page->button("save")->isEnabled());
    }

    void loadFailureOffersRetry_data() {
        QTest::addColumn<bool>("hang");
        QTest::newRow("read failed") << false;
        QTest::newRow("no answer within the limit") << true;
    }
    void loadFailureOffersRetry() {
        QFETCH(bool, hang);
        NavHost host;
        ModuleSide side;
        auto* page = new BrokerPage(host.ctx, &side);
        host.navigator->push(page);
        // Both ways to fail must end in the same state: the clock moves by exactly the load limit
        // with the read still open, or an empty answer makes the read throw.
        if (hang) host.clock.advance(SettingsPage<Broker>::kDefaultLoadLimit);
        else Q_EMIT side.answered(QString());
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->isLoaded());
        QVERIFY(!page->failureText().isEmpty());
        QVERIFY(!page->frame()->isBusy());
        QVERIFY(!page->button("retry")->isHidden());
        // Nothing can be saved before the settings are read.
        page->host()->setText(QStringLiteral("x"));
        // setText does not emit textEdited, so the signal is sent by hand to run the page's edit
        // handler. Save has to stay disabled even then.
        Q_EMIT page->host()->textEdited(QStringLiteral("x"));
        QVERIFY(!page->button("save")->isEnabled());

        QTest::mouseClick(page->button("retry"), Qt::LeftButton);
        // One read from the constructor and one from Retry.
        QCOMPARE(side.reads, 2);
        if (hang) {
            // The late answer of the first read is dropped; the second read's counts.
            Q_EMIT side.answered(QStringLiteral("late"));
        } else {
            Q_EMIT side.answered(QStringLiteral("10.0.0.3"));
        }
        QTRY_VERIFY(page->isLoaded());
        QVERIFY(page->failureText().isEmpty());
        QVERIFY(page->button("retry")->isHidden());
    }
};
HALVO_TEST(SettingsPageTest)
#include "tst_settings_page.moc"
