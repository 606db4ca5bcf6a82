// The country guess of the phone field and the phone-number rules it leans on.
#include "BuildConfig.h"
#include "app/account/CountryDetectorService.h"
#include "app/account/PhoneRules.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QScopeGuard>

#include <QTest>

using namespace halvo;

// Tests two pure lookups and one loadable module. The country guess is fed with a language list, a
// primary locale and a UTC offset, so its results do not depend on the machine. The phone rules
// turn typed text into numbers and regions. The last test takes their module away by pointing the
// search at an empty folder, and gives it back at the end, because that setting is shared by the
// whole process.
class CountryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void detect_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<int>("offset");        // 9999: unknown
        QTest::addColumn<QString>("expected");  // "" = none
        // 210 minutes is UTC+3:30, which points to IR and outweighs both German locales.
        QTest::newRow("time zone wins") << QStringList{"de-DE"} << "de_DE" << 210 << "IR";
        QTest::newRow("agreeing votes") << QStringList{"fa-IR"} << "fa_IR" << 210 << "IR";
        // 180 minutes gives no country, so the locales decide and TR comes out. The next row is
        // the opposite case: -180 votes for AR and beats en-US.
        QTest::newRow("UTC+3 has no vote") << QStringList{"tr-TR"} << "tr_TR" << 180 << "TR";
        QTest::newRow("UTC-3 with en-US") << QStringList{"en-US"} << "en_US" << -180 << "AR";
        // An entry without a country is passed over and the next one is used, so de-AT gives AT.
        QTest::newRow("first entry without country") << QStringList{"en", "de-AT"} << "en" << 9999 << "AT";
        // DD is no longer in use as a country code and is mapped to DE.
        QTest::newRow("retired code") << QStringList{"de-DD"} << "" << 9999 << "DE";
        // The middle part names a script, so the country is taken from the part after it.
        QTest::newRow("script part skipped") << QStringList{"zh-Hant-TW"} << "" << 9999 << "TW";
        QTest::newRow("primary as fallback") << QStringList{"fa"} << "fa_IR" << 9999 << "IR";
        QTest::newRow("nothing") << QStringList{"en"} << "C" << 9999 << "";
        // 185 minutes is UTC+3:05, which matches no entry, and there is no locale to fall back on.
        // In the next row 330, UTC+5:30, is enough for IN by itself.
        QTest::newRow("offset absent from table") << QStringList{} << "" << 185 << "";
        QTest::newRow("offset only") << QStringList{} << "" << 330 << "IN";
    }
    void detect() {
        QFETCH(QStringList, preferred);
        QFETCH(QString, primary);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        // Turns the marker 9999 into an absent offset, since a plain 0 would mean UTC.
        const auto got = CountryDetectorService::detect(preferred, primary,
                                                        offset == 9999 ? std::nullopt : std::optional<int>(offset));
        QCOMPARE(got.value_or(QString()), expected);
    }

    void phoneRules() {
        QCOMPARE(phone::dialCode(QStringLiteral("de")), QStringLiteral("+49"));
        // The calling code in the number wins over the region passed as the default, so +49 gives
        // DE although US is given.
        QCOMPARE(phone::regionOfInternational(QStringLiteral("+4915112345678"), QStringLiteral("US")),
                 std::optional<QString>("DE"));
        // A number too short to be valid still names its country by the calling code.
        QCOMPARE(phone::regionOfInternational(QStringLiteral("+49301"), QStringLiteral("US")),
                 std::optional<QString>("DE"));
        QVERIFY(!phone::regionOfInternational(QStringLiteral("+"), QStringLiteral("US")));

        // A national number: the leading 0 is dropped and +49 put in front.
        const phone::Report ok = phone::evaluate(QStringLiteral("DE"), QStringLiteral("0151 1234 5678"));
        QVERIFY(ok.valid);
        QCOMPARE(ok.number, QStringLiteral("+4915112345678"));
        // An invalid number is still put together, so 12-3 gives +49123 with valid false. Callers
        // must look at the flag and not at whether there is a number.
        const phone::Report bad = phone::evaluate(QStringLiteral("DE"), QStringLiteral("12-3"));
        QVERIFY(!bad.valid);
        QCOMPARE(bad.number, QStringLiteral("+49123"));
        // Keeps the first plus, drops the later one and the punctuation, and cuts the result at 15
        // characters, so just 123 of the last group remains.
        QCOMPARE(phone::dialable(QStringLiteral("+1 (704) +440-9318 1234567890")), QStringLiteral("+17044409318123"));
        // The exact grouping is left open; the digits must survive it and some separator must have
        // been added.
        const QString formatted = phone::formatAsYouType(QStringLiteral("US"), QStringLiteral("7044409318"));
        QCOMPARE(phone::dialable(formatted), QStringLiteral("7044409318"));
        QVERIFY(formatted.size() > 10);  // grouped
    }

    // Without the loadable rules every call answers as for an unknown region, nothing
    // passes as valid and the reason names the module; the default folders find it again.
    void phoneRulesWithoutTheirModule() {
        test::TempDir empty;
        phone::setModuleDirectories({empty.path()});
        // The checks return from the slot when they fail, so the default folders are restored by a
        // guard and not by a last line. It is declared after the folder object and therefore runs
        // before that is destroyed.
        const auto restore = qScopeGuard([] { phone::setModuleDirectories({}); });
        QVERIFY(!phone::available());
        QVERIFY(phone::unavailableReason().contains(QStringLiteral("halvo_phonerules")));
        QVERIFY(phone::unavailableReason().contains(empty.path()));
        QVERIFY(phone::supportedRegions().isEmpty());
        QCOMPARE(phone::dialCode(QStringLiteral("DE")), QString());
        // The typed digits are still joined into a number, but without the rules it is never
        // reported as valid.
        const phone::Report r = phone::evaluate(QStringLiteral("DE"), QStringLiteral("+49 151 1234 5678"));
        QVERIFY(!r.valid);
        QCOMPARE(r.number, QStringLiteral("+4915112345678"));
        QCOMPARE(phone::formatAsYouType(QStringLiteral("US"), QStringLiteral("(704) 440")), QStringLiteral("704440"));
        QVERIFY(!phone::regionOfInternational(QStringLiteral("+4915112345678"), QStringLiteral("US")));

        // A file of that name that is no module is refused with the loader's reason.
        QFile fake(empty.file(QString::fromLatin1(build::kPhoneRulesFile)));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("not a library");
        fake.close();
        // The same folder is set again now that the file exists, so the next check does not rest
        // on the earlier miss.
        phone::setModuleDirectories({empty.path()});
        QVERIFY(!phone::available());
        QVERIFY(!phone::unavailableReason().isEmpty());

        // An empty list stands for the default folders.
        phone::setModuleDirectories({});
        QVERIFY2(phone::available(), qPrintable(phone::unavailableReason()));
        QVERIFY(phone::unavailableReason().isEmpty());
        QCOMPARE(phone::dialCode(QStringLiteral("DE")), QStringLiteral("+49"));
    }
};

HALVO_TEST(CountryTest)
#include "tst_country.moc"
