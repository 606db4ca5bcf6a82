// The status, capability and SIM words: every bit of each table, the derived states and
// the signal-quality label.
#include "core/module/ModuleFlags.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;

// Runs three flag-word wrappers through Qt Test's data-driven pattern: a slot ending in _data
// fills a table of rows, and the slot of the same name runs once per row and fetches its columns
// by name. The bit slots compare a wrapper's answers with literal tables written out here, and the
// later slots check values decoded from a whole word, then changes to a word, equality and
// hashing. An absent word is a case of its own, apart from a word of 0. The metatype declarations
// let the enums travel through the tables as column values.
Q_DECLARE_METATYPE(WifiVirtualState)
Q_DECLARE_METATYPE(ResetReasonLast)

class TestModuleFlags : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per documented bit: the bit alone answers has() for itself and for no other
    // bit of the table; an absent word answers nothing.
    void statusBits_data() {
        QTest::addColumn<qint64>("bit");
        for (qint64 bit : {StatusFlags::wifiStaConfigured, StatusFlags::wifiStaConnected, StatusFlags::accessPointOn,
                           StatusFlags::useEthernetIp, StatusFlags::simHardware, StatusFlags::remoteAccessEnabled,
                           StatusFlags::lowMemory, StatusFlags::storageError, StatusFlags::firmwareUpdateError,
                           StatusFlags::fatalError})
            QTest::addRow("0x%llx", static_cast<long long>(bit)) << bit;
    }
    void statusBits() {
        QFETCH(qint64, bit);
        // The numbers repeat the constants on purpose: if a constant in the header changes its
        // value, contains() fails. A new bit has to be added both here and in the data slot.
        const QList<qint64> table{0x100,    0x200,     0x400,     0x800,     0x100000,
                                  0x400000, 0x1000000, 0x2000000, 0x4000000, 0x80000000LL};
        QVERIFY(table.contains(bit));
        const StatusFlags f(bit);
        // Row 0x200, for example, needs has(0x200) to be true and has() to be false for the nine
        // other entries, which catches a constant that covers more than one bit.
        for (qint64 other : table) QCOMPARE(f.has(other), other == bit);
        const StatusFlags none;  // a named one: GCC 12 warns falsely on a temporary's empty value
        QVERIFY(!none.has(bit));
    }

    void configBits_data() {
        QTest::addColumn<qint64>("bit");
        for (qint64 bit :
             {ConfigFlags::simModem, ConfigFlags::scheduler, ConfigFlags::mqtt, ConfigFlags::modbusSlave,
              ConfigFlags::securitySystem, ConfigFlags::scenes, ConfigFlags::rules, ConfigFlags::automaticControls,
              ConfigFlags::ethernet, ConfigFlags::ir, ConfigFlags::irReceive, ConfigFlags::irTransmit,
              ConfigFlags::groups, ConfigFlags::rfCodeLibrary, ConfigFlags::remoteDirectNotifications})
            QTest::addRow("%lld", static_cast<long long>(bit)) << bit;
    }
    void configBits() {
        QFETCH(qint64, bit);
        // The values 2 and 0x8000 are not in the table, so no row checks them.
        const QList<qint64> table{1, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 0x4000, 0x10000};
        QVERIFY(table.contains(bit));
        const ConfigFlags f(bit);
        for (qint64 other : table) QCOMPARE(f.has(other), other == bit);
    }

    // Each SIM member reads its own bit only; the signal quality lives in the low nibble.
    void simBits_data() {
        QTest::addColumn<qint64>("word");
        // Holds the name of the one accessor that must answer true; an empty name means that none
        // may.
        QTest::addColumn<QString>("member");
        QTest::newRow("modemOk") << 16LL << "modemOk";
        QTest::newRow("simReady") << 32LL << "simReady";
        QTest::newRow("netRegistered") << 64LL << "netRegistered";
        QTest::newRow("gprsConnected") << 128LL << "gprsConnected";
        QTest::newRow("smsPending") << 256LL << "smsPending";
        QTest::newRow("callRinging") << 512LL << "callRinging";
        QTest::newRow("roaming") << 2048LL << "roaming";
        QTest::newRow("ipAssigned") << 4096LL << "ipAssigned";
        QTest::newRow("gprsDataDegraded") << 0x4000LL << "gprsDataDegraded";
        // 1024 lies between callRinging (512) and roaming (2048), so this row catches an accessor
        // that is off by one bit.
        QTest::newRow("bit 1024 is no member") << 1024LL << "";
        QTest::newRow("signal bits are no member") << 0xFLL << "";
    }
    void simBits() {
        QFETCH(qint64, word);
        QFETCH(QString, member);
        const SimStatusFlags f(word);
        const QList<QPair<QString, bool>> members{
            {"modemOk", f.modemOk()},
            {"simReady", f.simReady()},
            {"netRegistered", f.netRegistered()},
            {"gprsConnected", f.gprsConnected()},
            {"smsPending", f.smsPending()},
            {"callRinging", f.callRinging()},
            {"roaming", f.roaming()},
            {"ipAssigned", f.ipAssigned()},
            {"gprsDataDegraded", f.gprsDataDegraded()},
        };
        // With an empty member name the right side is false for the whole list, so all nine
        // accessors must be off.
        for (const auto& [name, on] : members) QCOMPARE(on, name == member);
        // The lowest member bit is 16, so the quality is 0 in the member rows and 15 only in the
        // 0xF row.
        QCOMPARE(f.csq(), int(word & 0xF));
    }

    void csqLabel_data() {
        QTest::addColumn<QVariant>("word");  // invalid: absent
        QTest::addColumn<QString>("label");
        QTest::newRow("absent") << QVariant() << "N/A";
        // 0x60 has a low nibble of 0, which is labelled Unknown rather than 0%.
        QTest::newRow("0x60: quality 0") << QVariant(0x60LL) << "0/15 (Unknown)";
        QTest::newRow("0x6F: full") << QVariant(0x6FLL) << "15/15 (100%)";
        // 10 * 100 / 15 is 66.67, so cutting off the fraction would give 66 and fail.
        QTest::newRow("10 rounds 66.67 up") << QVariant(10LL) << "10/15 (67%)";
        QTest::newRow("1 rounds 6.67 up") << QVariant(1LL) << "1/15 (7%)";
        QTest::newRow("3 is exactly 20") << QVariant(3LL) << "3/15 (20%)";
        // 0x7FF5 & 0xF is 5, and 5 of 15 is 33.33, which rounds down to 33.
        QTest::newRow("higher bits ignored") << QVariant(0x7FF5LL) << "5/15 (33%)";
    }
    void csqLabel() {
        QFETCH(QVariant, word);
        QFETCH(QString, label);
        // An invalid variant becomes nullopt, not 0: the first gives "N/A", while a present word
        // with quality 0 gives "0/15 (Unknown)".
        const SimStatusFlags f(word.isValid() ? std::optional<int64_t>(word.toLongLong()) : std::nullopt);
        QCOMPARE(f.csqLabel(), label);
    }

    void wifiState_data() {
        QTest::addColumn<QVariant>("word");
        QTest::addColumn<WifiVirtualState>("state");
        QTest::newRow("absent") << QVariant() << WifiVirtualState::notConfigured;
        // The connected bit counts only together with the configured bit 0x100; alone it changes
        // nothing.
        QTest::newRow("connected without configured") << QVariant(0x200LL) << WifiVirtualState::notConfigured;
        QTest::newRow("configured") << QVariant(0x100LL) << WifiVirtualState::configuredNotConnected;
        QTest::newRow("configured and connected") << QVariant(0x300LL) << WifiVirtualState::configuredConnected;
    }
    void wifiState() {
        QFETCH(QVariant, word);
        QFETCH(WifiVirtualState, state);
        const StatusFlags f(word.isValid() ? std::optional<int64_t>(word.toLongLong()) : std::nullopt);
        // Comparing the names instead of the enum values makes a failure print readable states.
        QCOMPARE(toString(f.FLAG_VIRT_WIFI_STATE()), toString(state));
    }

    void resetReason_data() {
        QTest::addColumn<QVariant>("word");
        QTest::addColumn<ResetReasonLast>("reason");
        QTest::addColumn<QString>("label");
        QTest::newRow("absent") << QVariant() << ResetReasonLast::none << "None";
        // All 28 bits below the code are set, so this fails if the code is read from too low a
        // position.
        QTest::newRow("code 0") << QVariant(0x0FFFFFFFLL) << ResetReasonLast::none << "None";
        // The code takes bits 28 to 30, so code 1 is the word 0x10000000.
        QTest::newRow("code 1") << QVariant(1LL << 28) << ResetReasonLast::software << "Software reset";
        QTest::newRow("code 2") << QVariant(2LL << 28) << ResetReasonLast::wdt << "Watchdog";
        QTest::newRow("code 3") << QVariant(3LL << 28) << ResetReasonLast::brownout << "Brownout";
        QTest::newRow("code 4") << QVariant(4LL << 28) << ResetReasonLast::exception << "Exception";
        QTest::newRow("code 5") << QVariant(5LL << 28) << ResetReasonLast::stackOverflow << "Stack overflow";
        // Code 6 has no reason of its own and falls back to none, while 7 maps to other.
        QTest::newRow("code 6 reads as none") << QVariant(6LL << 28) << ResetReasonLast::none << "None";
        QTest::newRow("code 7") << QVariant(7LL << 28) << ResetReasonLast::other << "Other";
        // The word is 0xA0000000. Shifted right by 28 it gives 10, and only a mask of three bits
        // brings that down to 2, the watchdog.
        QTest::newRow("bit 31 is not part of the code")
            << QVariant(0x80000000LL | (2LL << 28)) << ResetReasonLast::wdt << "Watchdog";
    }
    void resetReason() {
        QFETCH(QVariant, word);
        QFETCH(ResetReasonLast, reason);
        QFETCH(QString, label);
        const StatusFlags f(word.isValid() ? std::optional<int64_t>(word.toLongLong()) : std::nullopt);
        QCOMPARE(toString(f.FLAG_VIRT_RESET_REASON_LAST()), toString(reason));
        // The panic answer follows from the reason alone, so a software reset counts as one and
        // the unassigned code 6 does not.
        QCOMPARE(f.FLAG_VIRT_HAD_LAST_PANIC(), reason != ResetReasonLast::none);
        QCOMPARE(resetReasonLabel(reason), label);
    }

    // set/clear touch only the remote-access bit, and an absent word becomes a word.
    void remoteAccessBit() {
        StatusFlags f;
        f.set();
        QCOMPARE(f.value, std::optional<int64_t>(0x400000));
        StatusFlags g(0x80000000LL | 0x400000 | 0x300);
        // 0x300 and bit 31 must survive, which shows that clear() removes one bit and does not
        // reset the word.
        g.clear();
        QCOMPARE(g.value, std::optional<int64_t>(0x80000000LL | 0x300));
        // Clearing a bit that is already off must leave the word as it is.
        g.clear();
        QCOMPARE(g.value, std::optional<int64_t>(0x80000000LL | 0x300));
        StatusFlags h;
        // The result is a present 0, not an absent word, and the two compare as different.
        h.clear();
        QCOMPARE(h.value, std::optional<int64_t>(0));
    }

    // Equal words are equal and hash alike; an absent word differs from 0.
    void equality() {
        QVERIFY(StatusFlags(5) == StatusFlags(5));
        QCOMPARE(qHash(ConfigFlags(64)), qHash(ConfigFlags(64)));
        QVERIFY(!(StatusFlags() == StatusFlags(0)));
        // The text carries the enum's type name before the value, so renaming either one breaks
        // this check.
        QCOMPARE(toString(CloudPresence::disconnected), QStringLiteral("CloudPresence.disconnected"));
        QCOMPARE(toString(DeviceReachability::localAndRemote), QStringLiteral("DeviceReachability.localAndRemote"));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp file.
HALVO_TEST(TestModuleFlags)
#include "tst_module_flags.moc"
