/*
 * Checks DataDao on a real DocumentDb in a temporary folder: the keys it gives to documents, its
 * typed queries, and the rules by which a new config or status report meets the stored one. init()
 * puts a fresh database under each test; the tests write through the DAO and then often look past
 * it at the raw documents, joined to one text, so that a lost field, a changed field order or an
 * extra document shows as a difference. The status rules are a table of stored document, incoming
 * document, whether a write is reported, and what must lie in the store afterwards.
 */
#include "core/json/Json.h"
#include "core/util/AppError.h"
#include "store/DataDao.h"
#include "store/DocumentDb.h"
#include "support/RecordTest.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;
using halvo::test::TempDir;

namespace {
// An empty store gives an empty text, so comparing with QString() proves that nothing was written.
// The dump keeps the field order, which the expected texts therefore have to follow.
QString datas(const IDb& db) {
    QStringList out;
    for (const Json& v : db.query(db::datasStore())) out << dumpJsonQ(v);
    return out.join(u'\n');
}
}  // namespace

class TestDataDao : public QObject {
    Q_OBJECT
    TempDir m_dir;
    // Shared with the DAO, so a test sees through it at once what the DAO wrote.
    std::shared_ptr<DocumentDb> m_db;
    std::unique_ptr<DataDao> m_dao;

private Q_SLOTS:
    // Qt Test calls this before each test function and also before each data row, so no row of
    // upsertBStat finds the document of the row before.
    void init() {
        QFile::remove(m_dir.file(QStringLiteral("database.db")));
        m_db = DocumentDb::open(m_dir.file(QStringLiteral("database.db")));
        m_dao = std::make_unique<DataDao>(m_db);
    }

    void setKeys() {
        QCOMPARE(m_dao->set(J(R"({"mid":"M1","t":"douts","items":[]})")), QStringLiteral("M1-douts"));
        // The key is module id, hyphen, type; a missing type becomes the word "null". A key given
        // by the caller, as in the next check, is used unchanged.
        QCOMPARE(m_dao->set(J(R"({"mid":"M1"})")), QStringLiteral("M1-null"));
        QCOMPARE(m_dao->set(J(R"({"x":1})"), QStringLiteral("mine")), QStringLiteral("mine"));
        QVERIFY(m_db->doc(db::datasStore(), QStringLiteral("M1-douts")));
        QVERIFY(m_db->doc(db::datasStore(), QStringLiteral("mine")));
    }

    void queriesFilterByTypeAndModule() {
        for (const char* mid : {"M2", "M1", "M10"}) {
            for (const char* t : {"douts", "dins"}) {
                Json c = Collection<DoutM1>::empty(QString::fromLatin1(mid), QString::fromLatin1(t)).toMap();
                m_dao->set(c);
            }
        }
        // A damaged document hides only itself.
        m_dao->set(J(R"({"mid":"M3","t":"douts","items":"broken"})"));
        // Four douts documents are stored, but the one of M3 has a text where its items should be
        // and is left out. The rest come in key order, not in the order written: "M1-douts" is
        // before "M10-douts" because a hyphen sorts before a digit.
        const auto all = m_dao->queryDouts();
        QCOMPARE(all.size(), 3);
        QCOMPARE(*all[0].mid, QStringLiteral("M1"));
        QCOMPARE(*all[1].mid, QStringLiteral("M10"));
        QCOMPARE(*all[2].mid, QStringLiteral("M2"));
        const auto one = m_dao->queryDins(QStringLiteral("M10"));
        QCOMPARE(one.size(), 1);
        QCOMPARE(*one[0].type, QStringLiteral("dins"));
        QVERIFY(m_dao->queryDouts(QStringLiteral("nobody")).isEmpty());
        QVERIFY(m_dao->querySensors().isEmpty() && m_dao->queryScenes().isEmpty() && m_dao->queryGroups().isEmpty());
        QVERIFY(m_dao->queryScheds().isEmpty() && m_dao->queryIFTTTs().isEmpty() && m_dao->queryACs().isEmpty());
        // Both documents of M1 go, douts and dins; of the readable douts, M10 and M2 remain.
        QCOMPARE(m_dao->delete_by_mid(QStringLiteral("M1")), 2);
        QCOMPARE(m_dao->queryDouts().size(), 2);
    }

    void upsertConfigMergesWithTheStoredCopy() {
        QVERIFY_THROWS_EXCEPTION(AppError, m_dao->upsertConfig(J(R"({"mid":"","sss":[]})"), ConfigTransport::local));
        try {
            m_dao->upsertConfig(J(R"({"_c":3})"), ConfigTransport::local);
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("config.mid is required"));
        }
        // Both refusals, for an empty and for a missing module id, come before anything is stored.
        QCOMPARE(datas(*m_db), QString());

        const QString key = m_dao->upsertConfig(J(R"({"mid":"M1","t":"config","_c":12,"rfs":[{"rid":5,"c":"R5"}]})"),
                                                ConfigTransport::local);
        QCOMPARE(key, QStringLiteral("M1-config"));
        // The second upsert reads what the first wrote: the cloud copy gets the code back.
        m_dao->upsertConfig(J(R"({"mid":"M1","t":"config","_c":12,"rfs":[{"rid":5}]})"), ConfigTransport::remote);
        QCOMPARE(
            datas(*m_db),
            QStringLiteral(
                R"({"mid":"M1","t":"config","_c":12,"rfs":[{"rid":5,"c":"R5"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":false})"));
        // Version 11 is below the 12 kept from before: _c follows the incoming document, yet its
        // empty rfs does not remove the stored entry, and __halvoPrivateVersion stays at 12.
        m_dao->upsertConfig(J(R"({"mid":"M1","t":"config","_c":11,"rfs":[]})"), ConfigTransport::remote);
        QCOMPARE(
            datas(*m_db),
            QStringLiteral(
                R"({"mid":"M1","t":"config","_c":11,"rfs":[{"rid":5,"c":"R5"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":false})"));
    }

    void upsertBStat_data() {
        QTest::addColumn<QString>("stored");  // empty: none
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<bool>("wrote");
        QTest::addColumn<QString>("after");  // empty: as incoming
        const QString T1 = QStringLiteral("2024-05-01T10:00:00Z");
        const QString T2 = QStringLiteral("2024-05-01T10:00:01Z");
        auto m = [](const QString& body) { return QStringLiteral(R"({"mid":"M","t":"bstat",%1})").arg(body); };

        QTest::newRow("nothing stored") << "" << m(R"("_cnt":1)") << true << "";
        QTest::newRow("stored without counter is replaced")
            << m(R"("online":true)") << m(R"("online":false)") << true << "";
        QTest::newRow("lower counter") << m(R"("_cnt":9)") << m(R"("_cnt":7)") << false << m(R"("_cnt":9)");
        QTest::newRow("higher counter") << m(R"("_cnt":9)") << m(R"("_cnt":10)") << true << "";
        // Counters are compared as whole numbers: 10.7 counts as 10 and beats 9, while 9.9 in the
        // next row counts as 9 and changes nothing. The document itself is stored with its 10.7
        // uncut.
        QTest::newRow("real counter cut") << m(R"("_cnt":9)") << m(R"("_cnt":10.7)") << true << "";
        QTest::newRow("real counter cut to equal")
            << m(R"("_cnt":9)") << m(R"("_cnt":9.9)") << false << m(R"("_cnt":9)");
        // Without an incoming counter the times decide, and only a strictly later one wins. The
        // report then replaces the whole document, so the stored _cnt of 4 is gone afterwards.
        QTest::newRow("no counter, later time") << m(QStringLiteral(R"("_cnt":4,"observedAt":"%1")").arg(T1))
                                                << m(QStringLiteral(R"("observedAt":"%1")").arg(T2)) << true << "";
        QTest::newRow("no counter, same time") << m(QStringLiteral(R"("_cnt":4,"observedAt":"%1")").arg(T1))
                                               << m(QStringLiteral(R"("observedAt":"%1")").arg(T1)) << false
                                               << m(QStringLiteral(R"("_cnt":4,"observedAt":"%1")").arg(T1));
        QTest::newRow("no counter, stored time missing")
            << m(R"("_cnt":4)") << m(QStringLiteral(R"("observedAt":"%1")").arg(T2)) << false << m(R"("_cnt":4)");
        QTest::newRow("no counter, uat when observedAt is null")
            << m(QStringLiteral(R"("_cnt":4,"uat":"%1")").arg(T1))
            << m(QStringLiteral(R"("observedAt":null,"uat":"%1")").arg(T2)) << true << "";
        QTest::newRow("no counter, unreadable observedAt does not fall back to uat")
            << m(QStringLiteral(R"("_cnt":4,"uat":"%1")").arg(T1))
            << m(QStringLiteral(R"("observedAt":"soon","uat":"%1")").arg(T2)) << false
            << m(QStringLiteral(R"("_cnt":4,"uat":"%1")").arg(T1));
        QTest::newRow("equal counters, a stale report wins over online")
            << m(R"("_cnt":5,"online":true,"x":1)")
            << m(R"("_cnt":5,"online":false,"stale":true,"_backendReceivedAt":"R")") << true << "";
        // The stored copy is already offline, so of the incoming report only _backendReceivedAt is
        // taken: x stays and stale is not added.
        QTest::newRow("equal counters, only the receipt time changes")
            << m(R"("_cnt":5,"online":false,"x":1,"_backendReceivedAt":"R0")")
            << m(R"("_cnt":5,"online":false,"stale":true,"_backendReceivedAt":"R1")") << true
            << m(R"("_cnt":5,"online":false,"x":1,"_backendReceivedAt":"R1")");
        QTest::newRow("equal counters without receipt time")
            << m(R"("_cnt":5,"online":true)") << m(R"("_cnt":5,"online":false)") << false
            << m(R"("_cnt":5,"online":true)");
    }
    void upsertBStat() {
        QFETCH(QString, stored);
        QFETCH(QString, incoming);
        QFETCH(bool, wrote);
        QFETCH(QString, after);
        // set() stores without the rules under test, and derives the same M-bstat key under which
        // upsertBStat looks for the stored copy.
        if (!stored.isEmpty()) m_dao->set(J(stored));
        const auto key = m_dao->upsertBStat(J(incoming));
        QCOMPARE(key.has_value(), wrote);
        if (key) QCOMPARE(*key, QStringLiteral("M-bstat"));
        // Checked for refused reports too, where the stored document must be unchanged. Parsing
        // and dumping the expected text removes differences that are only in its writing.
        QCOMPARE(datas(*m_db), dumpJsonQ(J(after.isEmpty() ? incoming : after)));
    }

    void upsertBStatNeedsAModule() {
        try {
            m_dao->upsertBStat(J(R"({"t":"bstat","_cnt":1})"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("bstat.mid is required"));
        }
        QCOMPARE(datas(*m_db), QString());
    }

    void bstatQuery() {
        m_dao->upsertBStat(J(R"({"t":"bstat","mid":"M2","online":true,"_cnt":3})"));
        m_dao->upsertBStat(J(R"({"t":"bstat","mid":"M1","online":"yes"})"));  // unreadable: skipped
        const auto list = m_dao->queryBStats();
        // M1 would sort before M2, so the count of 3 at the first place also shows that the
        // unreadable document was dropped.
        QCOMPARE(list.size(), 1);
        QCOMPARE(*list[0].cnt, 3);
    }
};

HALVO_TEST(TestDataDao)
#include "tst_datadao.moc"
