/*
 * Checks the commands that save, delete and run schedules, rules, automatic controls, scenes and
 * groups. The main test is a table: edit_data supplies the stored list, the item and the module's
 * reply, and edit runs the command on a fresh bench, then compares the request, the toasts, the
 * stored list and the recorded writes. Generation 0 rows cover the legacy wire form, generation 1
 * rows the newer one. The separate tests cover what the table can't express: the exact legacy rule
 * list, the rule run that sends nothing, the result returned by a save, and a stored list that
 * can't be read.
 */
#include "CommandsFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// The accepted reply shared by the successful rows. The failing rows spell out their own replies,
// because refusals come in several shapes.
const char* const kOk = R"({"success":true,"__halvoTransport":"local"})";

// Runs one collection command by name with the item map (or the id) of a table row.
void runCommand(Handlers& h, const QString& command, const ModuleVM& m, const Json& item) {
    // Delete and run rows hold a bare number such as "2", which parses to an integer and becomes
    // the id. Upsert rows hold an object, so id stays 0 there and goes unused.
    const int64_t id = item.is_number_integer() ? item.get<int64_t>() : 0;
    // The names must match the command column exactly. QFAIL returns from this helper alone, so
    // after an unknown name edit carries on to its own checks. The results of the upserts are
    // dropped here; savesSayWhetherTheEditorMayClose looks at them for some commands.
    if (command == u"sched_upsert") runSync(h.sched_upsert(m, ScheduleM::fromMap(item)));
    else if (command == u"sched_del") runSync(h.sched_del(m, id));
    else if (command == u"sched_run") runSync(h.sched_run(m, id));
    else if (command == u"ift_upsert") runSync(h.ift_upsert(m, IFTTM::fromMap(item)));
    else if (command == u"ift_del") runSync(h.ift_del(m, id));
    else if (command == u"ift_run") runSync(h.ift_run(m, id));
    else if (command == u"acs_upsert") runSync(h.acs_upsert(m, AutomaticControlM::fromMap(item)));
    else if (command == u"acs_del") runSync(h.acs_del(m, id));
    else if (command == u"scene_upsert") runSync(h.scene_upsert(m, SceneM::fromMap(item)));
    else if (command == u"scene_del") runSync(h.scene_del(m, id));
    else if (command == u"scene_run") runSync(h.scene_run(m, id));
    else if (command == u"group_upsert") runSync(h.group_upsert(m, GroupM::fromMap(item)));
    else if (command == u"group_del") runSync(h.group_del(m, id));
    else QFAIL("unknown command");
}

// Both items and c are pasted in as raw JSON, so "3" becomes the number 3 and the default becomes
// a JSON null. The three arguments go in with one arg call, so a percent sign inside one of them
// can't be taken for a placeholder.
QString storedDoc(const char* type, const char* items, const char* c = "null") {
    return QStringLiteral(R"({"t":"%1","_v":null,"_c":%3,"mid":"M1","items":%2})")
        .arg(QLatin1String(type), QLatin1String(items), QLatin1String(c));
}

}  // namespace

// Qt Test runs the private slots as tests and pairs edit with edit_data by the name suffix, so the
// two must be renamed together.
class CollectionCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each command in both generations: what goes on the wire, what the user is told and
    // the stored collection afterwards.
    void edit_data() {
        // The rows below stream their values in this column order, and edit fetches them by these
        // names and types. Adding or moving a column means changing the rows and the fetches too.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("generation");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");  // the stored document before, "" for none
        QTest::addColumn<QString>("item");    // the item's map or its id
        QTest::addColumn<QString>("reply");   // "" for no reply
        QTest::addColumn<QString>("method");  // method sent, "" for nothing sent
        QTest::addColumn<QString>("idKey");   // the key the item id goes under
        QTest::addColumn<QString>("after");   // collectionSummary of the stored document
        // Also decides whether edit treats the row as a success, so it influences the expected
        // writes as well.
        QTest::addColumn<QStringList>("toasts");

        // Kept as typed lists because the toasts column holds a QStringList and the streamed type
        // has to match it. Comparing whole lists also catches an extra or repeated toast.
        const QStringList saved{"Saved"}, deleted{"Deleted"}, executed{"Executed"}, failed{"Error sending data"};
        const QString scheds = storedDoc("scheds", R"([{"i":1,"n":"A"},{"i":2,"n":"B"}])");

        // The edited item keeps its place: id 1 stays ahead of id 2 after its name changes from A
        // to A2.
        QTest::newRow("schedule replaced in place")
            << "sched_upsert" << 1 << "scheds" << scheds << R"({"i":1,"n":"A2"})" << kOk << "sched.upsert"
            << "i"
            << "c=null;1:A2,2:B" << saved;
        // Id 7 matches nothing stored, so the item goes to the end and the existing two stay as
        // they were.
        QTest::newRow("schedule appended")
            << "sched_upsert" << 1 << "scheds" << scheds << R"({"i":7,"n":"C"})" << kOk << "sched.upsert"
            << "i"
            << "c=null;1:A,2:B,7:C" << saved;
        // With no document stored, an accepted save makes one holding just the new item, with a
        // null _c.
        QTest::newRow("schedule list created") << "sched_upsert" << 1 << "scheds"
                                               << ""
                                               << R"({"i":3,"n":"C"})" << kOk << "sched.upsert"
                                               << "i"
                                               << "c=null;3:C" << saved;
        // The method name is the same in both generations here; the difference is that the id
        // travels as "id" instead of "i".
        QTest::newRow("legacy schedule") << "sched_upsert" << 0 << "scheds" << scheds << R"({"i":2,"n":"B2"})" << kOk
                                         << "sched.upsert"
                                         << "id"
                                         << "c=null;1:A,2:B2" << saved;
        // The reply carries a transport mark just as the accepted one does, so the error must
        // decide the outcome. The stored list keeps the old name A.
        QTest::newRow("schedule local time-out") << "sched_upsert" << 1 << "scheds" << scheds << R"({"i":1,"n":"A2"})"
                                                 << R"({"error":"timeout","ip":"127.0.0.1","__halvoTransport":"local"})"
                                                 << "sched.upsert"
                                                 << "i"
                                                 << "c=null;1:A,2:B" << failed;
        // A failed save must not create a list: nothing was stored before, and the summary is
        // still "none".
        QTest::newRow("schedule offline answer") << "sched_upsert" << 1 << "scheds"
                                                 << ""
                                                 << R"({"i":1,"n":"A2"})"
                                                 << R"({"success":false,"offline":true,"error":"Offline mode"})"
                                                 << "sched.upsert"
                                                 << "i"
                                                 << "none" << failed;
        QTest::newRow("schedule deleted") << "sched_del" << 1 << "scheds" << scheds << "1" << kOk << "sched.del_by_id"
                                          << "i"
                                          << "c=null;2:B" << deleted;
        // Unlike the save, the delete changes both method and key for a legacy module: sched.del
        // with "id" in place of sched.del_by_id with "i".
        QTest::newRow("legacy schedule deleted") << "sched_del" << 0 << "scheds" << scheds << "2" << kOk << "sched.del"
                                                 << "id"
                                                 << "c=null;1:A" << deleted;
        // Success is reported although there is no local list to edit, and no empty document is
        // made in its place.
        QTest::newRow("schedule deleted, none stored") << "sched_del" << 1 << "scheds"
                                                       << ""
                                                       << "1" << kOk << "sched.del_by_id"
                                                       << "i"
                                                       << "none" << deleted;
        // This refusal has an error object and no success field, so a missing success field must
        // not be read as acceptance.
        QTest::newRow("schedule delete refused") << "sched_del" << 1 << "scheds" << scheds << "1"
                                                 << R"({"error":{"code":-1}})"
                                                 << "sched.del_by_id"
                                                 << "i"
                                                 << "c=null;1:A,2:B" << failed;
        // Running an item changes nothing in the list, so the summary afterwards equals the one
        // before.
        QTest::newRow("schedule run") << "sched_run" << 1 << "scheds" << scheds << "2" << kOk << "sched.run"
                                      << "i"
                                      << "c=null;1:A,2:B" << executed;
        QTest::newRow("legacy schedule run") << "sched_run" << 0 << "scheds" << scheds << "2" << kOk << "sched.run"
                                             << "id"
                                             << "c=null;1:A,2:B" << executed;

        // The _c of 3 equals the number of items here, which lets the rows below show when it
        // moves. Generation 1 edits leave it alone, while legacy edits change it along with the
        // list length.
        const QString rules = storedDoc("ifts", R"([{"i":1,"n":"R1"},{"i":2,"n":"R2"},{"i":3,"n":"R3"}])", "3");
        QTest::newRow("rule saved") << "ift_upsert" << 1 << "ifts" << rules << R"({"i":2,"n":"X"})" << kOk
                                    << "ift.upsert"
                                    << "i"
                                    << "c=3;1:R1,2:X,3:R3" << saved;
        QTest::newRow("rule list created") << "ift_upsert" << 1 << "ifts"
                                           << ""
                                           << R"({"i":2,"n":"X"})" << kOk << "ift.upsert"
                                           << "i"
                                           << "c=null;2:X" << saved;
        // Adding a fourth rule takes _c from 3 to 4. The id key is empty because iftt.set carries
        // the whole list and has no single id among its params.
        QTest::newRow("legacy rule added")
            << "ift_upsert" << 0 << "ifts" << rules << R"({"i":4,"n":"R4"})" << kOk << "iftt.set"
            << ""
            << "c=4;1:R1,2:R2,3:R3,4:R4" << saved;
        // A refusal given as a status text. Neither the new rule nor the raised _c may reach the
        // store.
        QTest::newRow("legacy rule refused") << "ift_upsert" << 0 << "ifts" << rules << R"({"i":4,"n":"R4"})"
                                             << R"({"status":"error"})"
                                             << "iftt.set"
                                             << ""
                                             << "c=3;1:R1,2:R2,3:R3" << failed;
        // Two rules remain but _c is still 3, in contrast to the legacy delete further down, where
        // it drops to 2.
        QTest::newRow("rule deleted") << "ift_del" << 1 << "ifts" << rules << "1" << kOk << "ift.del_by_id"
                                      << "i"
                                      << "c=3;2:R2,3:R3" << deleted;
        QTest::newRow("rule deleted, none stored") << "ift_del" << 1 << "ifts"
                                                   << ""
                                                   << "1" << kOk << "ift.del_by_id"
                                                   << "i"
                                                   << "none" << deleted;
        QTest::newRow("legacy rule deleted") << "ift_del" << 0 << "ifts" << rules << "3" << kOk << "iftt.set"
                                             << ""
                                             << "c=2;1:R1,2:R2" << deleted;
        // Id 9 is not in the list, yet the request still goes out and the user is told it was
        // deleted. The same three rules remain with _c at 3, and edit still expects a write for
        // M1.
        QTest::newRow("legacy rule not kept") << "ift_del" << 0 << "ifts" << rules << "9" << kOk << "iftt.set"
                                              << ""
                                              << "c=3;1:R1,2:R2,3:R3" << deleted;
        QTest::newRow("rule run") << "ift_run" << 1 << "ifts" << rules << "2" << kOk << "ift.run"
                                  << "i"
                                  << "c=3;1:R1,2:R2,3:R3" << executed;

        // One item with a _c of 5: the mismatch is useful, since a recount on save or delete would
        // show up as a different number.
        const QString acs = storedDoc("acs", R"([{"i":1,"n":"Heat"}])", "5");
        QTest::newRow("control saved") << "acs_upsert" << 1 << "acs" << acs << R"({"i":1,"n":"Cool"})" << kOk
                                       << "acs.upsert"
                                       << "i"
                                       << "c=5;1:Cool" << saved;
        QTest::newRow("control list created") << "acs_upsert" << 1 << "acs"
                                              << ""
                                              << R"({"i":1,"n":"Cool"})" << kOk << "acs.upsert"
                                              << "i"
                                              << "c=null;1:Cool" << saved;
        // Deleting the last item leaves a document with an empty list and its _c, so the result is
        // "c=5;" and not "none".
        QTest::newRow("control deleted") << "acs_del" << 1 << "acs" << acs << "1" << kOk << "acs.del_by_id"
                                         << "i"
                                         << "c=5;" << deleted;

        const QString scenes = storedDoc("scenes", R"([{"i":1,"n":"Night"},{"i":2,"n":"Day"}])", "2");
        QTest::newRow("scene saved") << "scene_upsert" << 1 << "scenes" << scenes << R"({"i":2,"n":"Noon"})" << kOk
                                     << "scenes.upsert"
                                     << "i"
                                     << "c=2;1:Night,2:Noon" << saved;
        QTest::newRow("scene deleted") << "scene_del" << 1 << "scenes" << scenes << "1" << kOk << "scenes.del_by_id"
                                       << "i"
                                       << "c=2;2:Day" << deleted;
        // An empty reply column means that no reply arrives at all. That counts as a failure, so
        // the scene stays in the stored list.
        QTest::newRow("scene delete, no reply") << "scene_del" << 1 << "scenes" << scenes << "1"
                                                << ""
                                                << "scenes.del_by_id"
                                                << "i"
                                                << "c=2;1:Night,2:Day" << failed;
        QTest::newRow("scene run") << "scene_run" << 1 << "scenes" << scenes << "1" << kOk << "scenes.run"
                                   << "i"
                                   << "c=2;1:Night,2:Day" << executed;

        // A group has an items array of its own inside the collection's items, so the two levels
        // share a key name.
        const QString groups = storedDoc("groups", R"([{"i":4,"n":"Garden","items":[]}])", "1");
        QTest::newRow("group saved") << "group_upsert" << 1 << "groups" << groups << R"({"i":5,"n":"Roof","items":[]})"
                                     << kOk << "groups.upsert"
                                     << "i"
                                     << "c=1;4:Garden,5:Roof" << saved;
        QTest::newRow("group deleted") << "group_del" << 1 << "groups" << groups << "4" << kOk << "groups.del_by_id"
                                       << "i"
                                       << "c=1;" << deleted;
        // Here the refusal sits one level down, inside payload. Garden must still be stored, so
        // looking for a top-level success field would not be enough.
        QTest::newRow("group delete refused") << "group_del" << 1 << "groups" << groups << "4"
                                              << R"({"payload":{"success":false}})"
                                              << "groups.del_by_id"
                                              << "i"
                                              << "c=1;4:Garden" << failed;
    }
    void edit() {
        QFETCH(QString, command);
        QFETCH(int, generation);
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QFETCH(QString, item);
        QFETCH(QString, reply);
        QFETCH(QString, method);
        QFETCH(QString, idKey);
        QFETCH(QString, after);
        QFETCH(QStringList, toasts);

        // A new bench for each row, so stored lists, toasts and requests don't carry over.
        Bench b;
        // Another module's list of the same kind must come through untouched.
        const QString other = storedDoc(type.toLatin1().constData(), R"([{"i":1,"n":"other"}])", "9")
                                  .replace(QLatin1String("\"M1\""), QLatin1String("\"M2\""));
        // Documents are keyed as module id, dash, type, for example "M2-scheds". The item in this
        // list has id 1, the same as many edited items, so a command that matched on the id
        // without the module would be caught.
        b.f.data->set(js(other.toUtf8().constData()), QStringLiteral("M2-") + type);
        if (!stored.isEmpty()) b.f.data->set(js(stored.toUtf8().constData()), QStringLiteral("M1-") + type);
        b.replyWith(reply);
        // Storing the lists above is a write too. Clearing the record leaves just what the command
        // itself writes.
        b.written.clear();

        runCommand(*b.handlers, command, commandModule(generation), js(item.toUtf8().constData()));

        // Comes before the indexing below: with no request recorded, calls[0] would be out of
        // range, and QCOMPARE returns from the test on a mismatch.
        QCOMPARE(b.f.requests.calls.size(), size_t(1));
        const Json& sent = b.f.requests.calls[0].request;
        QCOMPARE(b.f.requests.calls[0].method(), method);
        if (!idKey.isEmpty()) {
            const Json& params = sent.at("params");
            QVERIFY2(params.contains(idKey.toStdString()), qPrintable(b.sent()));
            // The other generation's key must be absent, so sending both "i" and "id" fails the
            // row.
            QVERIFY(!params.contains(idKey == u"i" ? "id" : "i"));
        }
        QCOMPARE(b.ui.toasts, toasts);
        QCOMPARE(collectionSummary(b.f.datasDoc(QStringLiteral("M1-") + type)), after);
        // Compares the full text, not the summary, so a change to any field of the M2 document
        // shows.
        QCOMPARE(dumpJsonQ(*b.f.datasDoc(QStringLiteral("M2-") + type)), dumpJsonQ(js(other.toUtf8().constData())));
        // Success is derived from the expected toasts rather than the command's result, which
        // runCommand discards.
        const bool ok = toasts != QStringList{"Error sending data"};
        const bool runOnly = command.endsWith(QLatin1String("_run"));
        // Runs never write; the others write this module's list on success when one is
        // stored (or made), and never another module's.
        const bool written = ok && !runOnly && after != u"none";
        // The whole list is compared, so a second write for M1 fails the row too. "schedule
        // deleted, none stored" succeeds but expects no write, because its summary afterwards is
        // "none".
        QCOMPARE(b.written.mids, written ? QStringList{"M1"} : QStringList{});
    }

    // Legacy rules go as the whole kept list in their legacy form.
    void legacyRuleListSent() {
        Bench b;
        // The rules differ on purpose: R1 has an e of 1 and R2 has none, so the expected text
        // shows that R1 keeps its value while the edited rule takes its own.
        b.f.data->set(js(storedDoc("ifts", R"([{"i":1,"n":"R1","e":1},{"i":2,"n":"R2"}])", "2").toUtf8().constData()),
                      QStringLiteral("M1-ifts"));
        b.replyWith(QString::fromLatin1(kOk));
        runSync(b.handlers->ift_upsert(commandModule(0), IFTTM::fromMap(js(R"({"i":2,"n":"New","e":0})"))));
        // On the wire the stored "i" becomes "id", and ifs and thens appear as empty arrays
        // although neither the stored rules nor the edit had them.
        QCOMPARE(b.sent(), QStringLiteral(R"({"method":"iftt.set","params":{"iftts":[)"
                                          R"({"id":1,"ifs":[],"thens":[],"n":"R1","e":1},)"
                                          R"({"id":2,"ifs":[],"thens":[],"n":"New","e":0}]}})"));
        // sent() reads the first recorded request, so the save has to be cleared before the delete
        // is checked.
        b.f.requests.calls.clear();
        // Works on the list the save just stored: dropping id 1 leaves rule 2 under its new name,
        // which also proves that the save was kept.
        runSync(b.handlers->ift_del(commandModule(0), 1));
        QCOMPARE(b.sent(),
                 QStringLiteral(
                     R"({"method":"iftt.set","params":{"iftts":[{"id":2,"ifs":[],"thens":[],"n":"New","e":0}]}})"));
        // Two rules less one gives a _c of 1, in step with the list that was sent.
        QCOMPARE(collectionSummary(b.f.datasDoc(QStringLiteral("M1-ifts"))), QStringLiteral("c=1;2:New"));
    }

    // A legacy rule run is not offered by the module: a dialog, nothing sent.
    void legacyRuleRunNotImplemented() {
        Bench b;
        runSync(b.handlers->ift_run(commandModule(0), 1));
        QVERIFY(b.f.requests.calls.empty());
        QCOMPARE(b.ui.infos, QStringList{"Not implemented"});
    }

    // A save says the editor may close on success only.
    void savesSayWhetherTheEditorMayClose() {
        Bench b;
        // Empty but present lists, so these saves add to an existing document instead of creating
        // one.
        b.f.data->set(js(storedDoc("scenes", "[]").toUtf8().constData()), QStringLiteral("M1-scenes"));
        b.f.data->set(js(storedDoc("groups", "[]").toUtf8().constData()), QStringLiteral("M1-groups"));
        b.f.data->set(js(storedDoc("acs", "[]").toUtf8().constData()), QStringLiteral("M1-acs"));
        b.replyWith(QString::fromLatin1(kOk));
        b.written.clear();
        QVERIFY(runSync(b.handlers->scene_upsert(commandModule(1), SceneM::fromMap(js(R"({"i":1,"n":"S"})")))));
        QCOMPARE(b.written.mids, QStringList{"M1"});
        // The record accumulates, so without this the group check would see M1 twice.
        b.written.clear();
        QVERIFY(runSync(b.handlers->group_upsert(commandModule(1), GroupM::fromMap(js(R"({"i":1,"n":"G","items":[]})")))));
        QCOMPARE(b.written.mids, QStringList{"M1"});
        QVERIFY(runSync(b.handlers->acs_upsert(commandModule(1), AutomaticControlM::fromMap(js(R"({"i":1})")))));
        // Replaces the accepting reply for the last save. The scene is the same as in the first
        // one, so the reply alone turns the result to false.
        b.replyWith(QStringLiteral(R"({"success":false})"));
        QVERIFY(!runSync(b.handlers->scene_upsert(commandModule(1), SceneM::fromMap(js(R"({"i":1,"n":"S"})")))));
    }

    // A stored list that does not read is left as it is, not replaced by a one-item list.
    void unreadableStoredListKept() {
        Bench b;
        // The document itself is valid JSON; the trouble is the item 5, a number where an item map
        // belongs.
        const Json damaged = js(R"({"t":"scheds","_v":null,"_c":4,"mid":"M1","items":[5]})");
        b.f.data->set(damaged, QStringLiteral("M1-scheds"));
        b.replyWith(QString::fromLatin1(kOk));
        const bool ok = runSync(b.handlers->sched_upsert(commandModule(1), ScheduleM::fromMap(js(R"({"i":1})"))));
        QVERIFY(!ok);
        QCOMPARE(dumpJsonQ(*b.f.datasDoc(QStringLiteral("M1-scheds"))), dumpJsonQ(damaged));
        // The order matters. The module accepted the schedule, so "Saved" comes first; the error
        // toast follows because the stored list could not be updated, and the command returns
        // false despite the good reply.
        QCOMPARE(b.ui.toasts, (QStringList{"Saved", "Error sending data"}));
    }
};
// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included below
// for its meta-object code to be built.
HALVO_TEST(CollectionCommandsTest)
#include "tst_collection_commands.moc"
