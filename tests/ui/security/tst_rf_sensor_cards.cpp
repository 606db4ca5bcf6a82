// The security sensor list's parts: the card's subtitle, kind and code line per kind of
// entry, and that every button runs the list screen's action and nothing else.
#include "core/json/Json.h"
#include "support/TestRegistry.h"
#include "ui/security/RFSensorCards.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

using namespace halvo;

namespace {

// The parsed result is dereferenced at once, so the text passed in must be valid JSON.
SSSensor entry(const char* json) { return SSSensor::fromMap(*parseJson(std::string_view(json))); }

}  // namespace

// card checks the texts derived from an entry, row by row, while actions checks which callback a
// click reaches.
class TestRFSensorCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "t" decides how the rest is read: 1 is wireless and shows its zone, 0 is wired and uses "c"
    // as an input number, 10 is a remote and shows the command from "a".
    void card_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("rf perimeter") << R"({"t":1,"z":2,"n":"Door"})"
                                      << "Zone: Perimeter"
                                      << "Wireless"
                                      << ""
                                      << "Door";
        // A zone number without a name falls back to "Undefined" instead of leaving the subtitle
        // empty.
        QTest::newRow("rf unknown zone") << R"({"t":1,"z":5,"n":"Door"})"
                                         << "Zone: Undefined"
                                         << "Wireless"
                                         << ""
                                         << "Door";
        QTest::newRow("rf with code") << R"({"t":1,"z":4,"c":123456,"n":"Hall"})"
                                      << "Zone: Interior"
                                      << "Wireless"
                                      << "Code: 123456"
                                      << "Hall";
        // Inputs count from 0 in the data and from 1 on the card, so c 0 reads "Input 1" and c 3
        // in the next row reads "Input 4". The code line stays empty, since "c" is no radio code
        // here.
        QTest::newRow("wired input 0") << R"({"t":0,"z":4,"c":0,"n":"Window"})"
                                       << "Input 1 • Zone: Interior"
                                       << "Wired"
                                       << ""
                                       << "Window";
        QTest::newRow("wired input 3") << R"({"t":0,"z":7,"c":3,"n":"Smoke"})"
                                       << "Input 4 • Zone: Fire 24h"
                                       << "Wired"
                                       << ""
                                       << "Smoke";
        // A missing "c" reads the same as 0 and gives "Input 1".
        QTest::newRow("wired without code") << R"({"t":0,"z":2,"n":"Gate"})"
                                            << "Input 1 • Zone: Perimeter"
                                            << "Wired"
                                            << ""
                                            << "Gate";
        QTest::newRow("keyfob arm away") << R"({"t":10,"a":5,"c":77,"n":"Fob"})"
                                         << "Command: Arm Away"
                                         << "Remote"
                                         << "Code: 77"
                                         << "Fob";
        // The missing action and the missing code are handled apart: the command reads
        // "Undefined", while the code line is left empty.
        QTest::newRow("keyfob without action") << R"({"t":10,"n":"Fob"})"
                                               << "Command: Undefined"
                                               << "Remote"
                                               << ""
                                               << "Fob";
        QTest::newRow("no name") << R"({"t":1,"z":2,"n":""})"
                                 << "Zone: Perimeter"
                                 << "Wireless"
                                 << ""
                                 << "Unnamed";
    }
    void card() {
        QFETCH(QString, json);
        QFETCH(QString, subtitle);
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, title);
        const SSSensor s = entry(json.toUtf8().constData());
        // The three texts are first checked through the class functions and then, for title and
        // code, on a built card, so a failure shows whether the text or the card is wrong.
        QCOMPARE(RFSensorCard::_subtitle(s), subtitle);
        QCOMPARE(RFSensorCard::_typeLabel(s), kind);
        QCOMPARE(RFSensorCard::_codeLine(s), code);
        // The callbacks are left empty because nothing is clicked in this test.
        RFSensorCard card(s, {}, {});
        QCOMPARE(card.title(), title);
        auto* codeLabel = card.findChild<QLabel*>(QStringLiteral("rfSensorCode"));
        // A card without a code may have no label for it at all, which counts as empty text.
        QCOMPARE(codeLabel ? codeLabel->text() : QString(), code);
    }

    void actions() {
        int taps = 0, deletes = 0;
        RFSensorCard card(
            entry(R"({"t":1,"z":2,"n":"Door"})"), [&] { ++taps; }, [&] { ++deletes; });
        // Gives the card a known size, so that the click at (100, 40) lands inside it at
        // mid-height.
        card.resize(360, 80);
        card.show();
        card.findChild<QAbstractButton*>(QStringLiteral("rfSensorDelete"))->click();
        QCOMPARE(deletes, 1);
        // The button sits on a card that reacts to taps itself, so its click must not also run the
        // tap action.
        QCOMPARE(taps, 0);
        // A click on the card's body does the opposite: taps goes to 1 and deletes stays at 1.
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(taps, 1);
        QCOMPARE(deletes, 1);
        card.setHighlighted(true);
        QVERIFY(card.isHighlighted());

        // Separate counters, so a button wired to the wrong callback would leave its own at 0.
        int adds = 0, cancels = 0, retries = 0;
        RFSensorsEmptyState empty([&] { ++adds; });
        RFCodeWaitingBanner waiting([&] { ++cancels; });
        RFConnectionErrorBanner error([&] { ++retries; });
        // click() runs the buttons without showing the widgets, so these three need no size or
        // position.
        empty.findChild<QAbstractButton*>(QStringLiteral("rfSensorsAdd"))->click();
        waiting.findChild<QAbstractButton*>(QStringLiteral("rfCodeWaitingCancel"))->click();
        error.findChild<QAbstractButton*>(QStringLiteral("rfConnectionRetry"))->click();
        QCOMPARE(adds, 1);
        QCOMPARE(cancels, 1);
        QCOMPARE(retries, 1);
    }
};

HALVO_TEST(TestRFSensorCards)
#include "tst_rf_sensor_cards.moc"
