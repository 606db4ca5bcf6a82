/*
 * Checks how an incoming config map is merged with the stored one when the lists sss and rfs carry
 * private data. Each row of merge_data gives both maps as JSON text, the transport and the
 * expected result, which merge() parses and compares as dumped text. The other data-driven tests
 * pin the two helpers those results rest on: the revision read from a map, which decides whose
 * lists win, and the identity of a list item, which decides where a stored code goes back.
 */
#include "core/json/Json.h"
#include "store/ConfigMerge.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using halvo::test::J;

class TestConfigMerge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs merge() once per row and QFETCH looks columns up by name and type, so a renamed
    // or retyped column must change in both functions.
    void merge_data() {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("stored");  // empty: nothing stored
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first local store with a private list")
            << R"({"mid":"A","_c":12,"sss":[{"rid":1,"c":"X"}]})"
            << "" << true
            << R"({"mid":"A","_c":12,"sss":[{"rid":1,"c":"X"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":true})";
        QTest::newRow("first store without private lists") << R"({"mid":"A","_c":3})"
                                                           << "" << false << R"({"mid":"A","_c":3})";
        // The text "7" becomes the number 7 in the bookkeeping, while _c itself keeps its text
        // form.
        QTest::newRow("first cloud store, revision as text")
            << R"({"_c":"7","rfs":[]})"
            << "" << false << R"({"_c":"7","rfs":[],"__halvoPrivateVersion":7,"__halvoPrivateLocal":false})";
        // The stored text "null" is not empty, so the merge gets a pointer to a JSON null and must
        // treat it like nothing stored. Without a revision the version key is left out, not
        // written as null.
        QTest::newRow("first store without revision") << R"({"rfs":[]})"
                                                      << "null" << false << R"({"rfs":[],"__halvoPrivateLocal":false})";
        // 11 is below 12, so both lists and the bookkeeping stay as stored, yet _c still becomes
        // 11: the revision rule covers the private lists, not the rest of the map.
        QTest::newRow("stored 12, older cloud copy keeps the stored lists")
            << R"({"_c":11,"sss":[{"rid":1}],"rfs":[{"rid":2}]})"
            << R"({"sss":[{"rid":1,"c":"S"}],"rfs":[{"rid":2,"c":"R"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":true})"
            << false
            << R"({"_c":11,"sss":[{"rid":1,"c":"S"}],"rfs":[{"rid":2,"c":"R"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":true})";
        // An equal revision is enough for the remote copy to win. Codes then return by identity:
        // rid 1 gets AA but keeps its new n, and the item with code CX matches the stored c CX of
        // the same type 3. A null c counts as missing, so rid 6 gets R6. The rfs item with rid 0
        // has neither id nor code, so it stays bare although a stored rid 0 item exists. The 7
        // passes through untouched.
        QTest::newRow("stored 12, cloud 12 takes the cloud lists and puts codes back")
            << R"({"_c":12,"sss":[{"rid":1,"t":2,"n":"new"},{"rid":0,"t":2,"c":"BB","n":"new"},{"t":3,"code":"CX"},7],"rfs":[{"rid":5},{"rid":0},{"rid":6,"c":null}]})"
            << R"({"sss":[{"rid":1,"t":2,"c":"AA","n":"old"},{"rid":0,"t":2,"c":"BB"},{"t":3,"c":"CX"}],"rfs":[{"rid":5,"c":"R5"},{"rid":0,"c":"R0"},{"rid":6,"c":"R6"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":true})"
            << false
            << R"({"_c":12,"sss":[{"rid":1,"t":2,"n":"new","c":"AA"},{"rid":0,"t":2,"c":"BB","n":"new"},{"t":3,"code":"CX","c":"CX"},7],"rfs":[{"rid":5,"c":"R5"},{"rid":0},{"rid":6,"c":"R6"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":false})";
        QTest::newRow("stored 12, cloud copy without revision keeps the stored list")
            << R"({"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateVersion":12,"__halvoPrivateLocal":false})" << false
            << R"({"sss":[1],"__halvoPrivateVersion":12,"__halvoPrivateLocal":false})";
        // With no version on either side the stored local flag decides: true protects the stored
        // list here, while false lets the incoming list through two rows below.
        QTest::newRow("stored local without version, cloud without revision: stored stays")
            << R"({"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateLocal":true})" << false << R"({"sss":[1],"__halvoPrivateLocal":true})";
        QTest::newRow("stored local without version, cloud with revision: cloud taken")
            << R"({"_c":3,"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateLocal":true})" << false
            << R"({"_c":3,"sss":[2],"__halvoPrivateVersion":3,"__halvoPrivateLocal":false})";
        QTest::newRow("stored from the cloud without version: cloud without revision taken")
            << R"({"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateLocal":false})" << false << R"({"sss":[2],"__halvoPrivateLocal":false})";
        // A local copy skips the revision check, so the stored version drops from 12 to 2, and rid
        // 5 stays without its code R5.
        QTest::newRow("local copy wins with a lower revision and gets no code repair")
            << R"({"_c":2,"rfs":[{"rid":5}]})"
            << R"({"rfs":[{"rid":5,"c":"R5"}],"__halvoPrivateVersion":12,"__halvoPrivateLocal":false})" << true
            << R"({"_c":2,"rfs":[{"rid":5}],"__halvoPrivateVersion":2,"__halvoPrivateLocal":true})";
        // One version and one flag cover both lists, so the untouched rfs now sits under version 6
        // as well.
        QTest::newRow("only sss incoming and taken: stored rfs stays, bookkeeping the incoming one")
            << R"({"_c":6,"sss":[2]})"
            << R"({"sss":[1],"rfs":[9],"__halvoPrivateVersion":5,"__halvoPrivateLocal":true})" << false
            << R"({"_c":6,"sss":[2],"rfs":[9],"__halvoPrivateVersion":6,"__halvoPrivateLocal":false})";
        QTest::newRow("only sss incoming and kept: stored bookkeeping stays")
            << R"({"_c":4,"sss":[2]})"
            << R"({"sss":[1],"rfs":[9],"__halvoPrivateVersion":5,"__halvoPrivateLocal":true})" << false
            << R"({"_c":4,"sss":[1],"rfs":[9],"__halvoPrivateVersion":5,"__halvoPrivateLocal":true})";
        // A null list counts as an incoming list, and without a revision it loses to stored
        // version 5.
        QTest::newRow("cloud null over a newer stored list: stored stays")
            << R"({"sss":null})"
            << R"({"sss":[1],"__halvoPrivateVersion":5})" << false << R"({"sss":[1],"__halvoPrivateVersion":5})";
        // The old version 5 disappears, because the bookkeeping follows the incoming map, which
        // has no revision.
        QTest::newRow("local null is stored")
            << R"({"sss":null})"
            << R"({"sss":[1],"__halvoPrivateVersion":5})" << true << R"({"sss":null,"__halvoPrivateLocal":true})";
        QTest::newRow("revision from v_c, equal to the stored one")
            << R"({"v_c":5,"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateVersion":5})" << false
            << R"({"v_c":5,"sss":[2],"__halvoPrivateVersion":5,"__halvoPrivateLocal":false})";
        // 5.9 is cut to 5, so revision 5 ties and wins; compared uncut, it would lose.
        QTest::newRow("stored version as a real is cut")
            << R"({"_c":5,"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateVersion":5.9})" << false
            << R"({"_c":5,"sss":[2],"__halvoPrivateVersion":5,"__halvoPrivateLocal":false})";
        // Unlike the text revision in _c, a stored version "9" is ignored; if it were read as 9,
        // revision 4 would lose.
        QTest::newRow("stored version as text counts as none")
            << R"({"_c":4,"sss":[2]})"
            << R"({"sss":[1],"__halvoPrivateVersion":"9"})" << false
            << R"({"_c":4,"sss":[2],"__halvoPrivateVersion":4,"__halvoPrivateLocal":false})";
        // The higher revision 9 does not raise the stored version, since no list arrived with it.
        QTest::newRow("no private list incoming: stored lists and bookkeeping copied")
            << R"({"_c":9,"name":"x"})"
            << R"({"sss":[1],"rfs":[2],"__halvoPrivateVersion":5,"__halvoPrivateLocal":true})" << false
            << R"({"_c":9,"name":"x","sss":[1],"rfs":[2],"__halvoPrivateVersion":5,"__halvoPrivateLocal":true})";
        QTest::newRow("cloud list over a stored non-list: taken whole")
            << R"({"_c":9,"rfs":[{"rid":1}]})"
            << R"({"rfs":"x"})" << false
            << R"({"_c":9,"rfs":[{"rid":1}],"__halvoPrivateVersion":9,"__halvoPrivateLocal":false})";
    }
    void merge() {
        QFETCH(QString, incoming);
        QFETCH(QString, stored);
        QFETCH(bool, local);
        QFETCH(QString, expected);
        const Json in = J(incoming);
        // The optional owns the parsed map that the pointer passed to the merge refers to, so it
        // must outlive that call.
        const std::optional<Json> st = stored.isEmpty() ? std::nullopt : std::optional<Json>(J(stored));
        const std::string inBefore = dumpJson(in);
        const Json out =
            mergePrivateConfigMaps(in, st ? &*st : nullptr, local ? ConfigTransport::local : ConfigTransport::remote);
        // The expected text is parsed and dumped the same way as the result, so its spacing does
        // not matter.
        QCOMPARE(dumpJsonQ(out), dumpJsonQ(J(expected)));
        // The merge must work on a copy and leave the caller's incoming map unchanged.
        QCOMPARE(dumpJson(in), inBefore);
    }

    void versionOf_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("integer") << R"({"_c":12})"
                                 << "12";
        // The cut goes towards zero; rounding down would give -3.
        QTest::newRow("real cut") << R"({"_c":-2.7})"
                                  << "-2";
        QTest::newRow("text") << R"({"_c":" 13 "})"
                              << "13";
        // A _c that is present and not null decides alone, even when it cannot be read.
        QTest::newRow("text that is no integer, v_c not used") << R"({"_c":"x","v_c":3})"
                                                               << "";
        QTest::newRow("null _c falls back to v_c") << R"({"_c":null,"v_c":"4"})"
                                                   << "4";
        QTest::newRow("boolean") << R"({"_c":true})"
                                 << "";
        QTest::newRow("none") << R"({})"
                              << "";
    }
    void versionOf() {
        QFETCH(QString, map);
        QFETCH(QString, expected);
        const auto v = configmerge::_versionOf(J(map));
        QCOMPARE(v ? QString::number(*v) : QString(), expected);
    }

    void rfIdentity_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");  // empty: none
        QTest::newRow("rid") << R"({"rid":5,"c":"X"})"
                             << "rfs"
                             << "rid:5";
        // Text and number give the same identity, so copies that differ in the type of rid still
        // match.
        QTest::newRow("rid as text") << R"({"rid":"5"})"
                                     << "rfs"
                                     << "rid:5";
        // A rid of 0 means no id, so the code identifies the item instead.
        QTest::newRow("rid 0 falls back to the code") << R"({"rid":0,"c":"AB"})"
                                                      << "rfs"
                                                      << "legacy:AB";
        QTest::newRow("rid 0 without code") << R"({"rid":0})"
                                            << "rfs"
                                            << "";
        QTest::newRow("code key") << R"({"rid":"0","code":7})"
                                  << "rfs"
                                  << "legacy:7";
        QTest::newRow("null c uses code") << R"({"c":null,"code":"Q"})"
                                          << "rfs"
                                          << "legacy:Q";
        QTest::newRow("sss with type") << R"({"t":2,"c":"AB"})"
                                       << "sss"
                                       << "legacy:2:AB";
        // A missing type is written as the word null, which keeps untyped items apart from typed
        // ones with the same code.
        QTest::newRow("sss without type") << R"({"c":"AB"})"
                                          << "sss"
                                          << "legacy:null:AB";
    }
    void rfIdentity() {
        QFETCH(QString, item);
        QFETCH(QString, list);
        QFETCH(QString, expected);
        const auto id = configmerge::_rfIdentity(J(item), list.toStdString());
        QCOMPARE(id ? toQ(*id) : QString(), expected);
    }

    void transportText() {
        QCOMPARE(toString(ConfigTransport::local), QStringLiteral("ConfigTransport.local"));
        QCOMPARE(toString(ConfigTransport::remote), QStringLiteral("ConfigTransport.remote"));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in this source file
// rather than in a header.
HALVO_TEST(TestConfigMerge)
#include "tst_configmerge.moc"
