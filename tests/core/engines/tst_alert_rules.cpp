// The alert rules screen's rules without widgets: event types per module, how the
// backend's preferences and the module's SIM rules merge, what one editor answer changes,
// and the rule editor's checks.
#include "core/notify/AlertRules.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace halvo;
using namespace halvo::test;
namespace ar = halvo::alertrules;

namespace alertrulestest {

// Goes through the same parser as a backend reply, so the JSON text must keep the "params" wrapper
// that a response has.
DirectNotifSnapshotM snapshot(const char* json) { return DirectNotifSnapshotM::fromRpcResponse(J(json)); }

// Starting point for the savePlan and currentRule tests: SS_TRG sends dsms to the first user and
// dcal to the second with a duration of 30. SS_ARM has no rule here, so it serves as the event
// without stored settings. Changing a number or the duration here shifts the expected values of
// both tests.
const char* kSnapshot = R"({"params":{"susers":[{"ph":"09121112222","n":"Ali"},{"ph":"09123334444"}],
    "dnotifs":[{"t":"SS_TRG","ms":[{"m":"dsms","u":["09121112222"]},{"m":"dcal","u":["09123334444"],"du":30}]}]}})";

// Keeps the order of the flag entries and drops those that are present but off. The callers
// compare whole lists, so they check the order of the merge as well as its content.
QStringList enabledIds(const NotificationEventType& t) {
    QStringList out;
    for (const auto& [id, on] : t.enabled.entries())
        if (on) out << id;
    return out;
}

ar::RuleEditorResult resultFrom(const NotificationEventType& t) {
    ar::RuleEditorResult r;
    r.enabledChannels = t.enabled;
    return r;
}

}  // namespace alertrulestest

using namespace alertrulestest;

// Qt Test runs each private slot as a test, and a slot named like another plus "_data" fills the
// table for it. The test body then runs once per row, and QFETCH must use the same column names
// and types as addColumn.
class TestAlertRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The flag decides between all four event types and the schedule alone. Other tests here reach
    // types by index, such as types[3] for SCH_RUN, so the order checked below is part of the
    // contract.
    void eventTypesByCapability() {
        QStringList codes;
        for (const auto& t : ar::initEventTypes(true)) codes << t.code;
        QCOMPARE(codes, (QStringList{"SS_TRG", "SS_ARM", "SS_DSM", "SCH_RUN"}));
        const auto types = ar::initEventTypes(true);
        QVERIFY(types[0].channelIds.contains("call"));
        QVERIFY(!types[1].channelIds.contains("call"));  // armed and disarmed: no cloud call
        QVERIFY(!types[2].channelIds.contains("call"));
        // The schedule type carries SIM channels only, which is why it is the one type left when
        // the flag is false.
        QCOMPARE(types[3].channelIds, (QStringList{"dsms", "dcal"}));
        QCOMPARE(ar::initEventTypes(false).size(), 1);
        QCOMPARE(ar::initEventTypes(false)[0].name, QStringLiteral("Run schedule"));
    }

    // A method may be given as plain text or as a map with a "method" key. In the first row "push"
    // and the map's "sms" are kept, while the empty name, the number and the null are dropped
    // without an error.
    void cloudMethods_data() {
        QTest::addColumn<QString>("prefs");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("texts and maps") << R"([{"type":"SS_TRG","methods":["push",{"method":"sms"},{"method":""},7,null]}])"
                                        << "SS_TRG" << QStringList{"push", "sms"};
        // Entries for the same event type are not merged: the search stops at the first SS_ARM
        // entry, so "push" from the second one does not appear.
        QTest::newRow("first entry counts")
            << R"([{"type":"SS_ARM","methods":["sms"]},{"type":"SS_ARM","methods":["push"]}])"
            << "SS_ARM" << QStringList{"sms"};
        // Text and map forms of one id count as the same id, so three mentions of push give a
        // single element.
        QTest::newRow("repeats collapse") << R"([{"type":"SS_TRG","methods":["push","push",{"method":"push"}]}])"
                                          << "SS_TRG" << QStringList{"push"};
        // A bare string is not taken as a list of one; the result is empty.
        QTest::newRow("methods not a list") << R"([{"type":"SS_TRG","methods":"push"}])"
                                            << "SS_TRG" << QStringList{};
        QTest::newRow("no entry") << R"([{"type":"SS_ARM","methods":["push"]}])"
                                  << "SS_TRG" << QStringList{};
        // Items that are not maps, or whose type is not text, are passed over and do not end the
        // search, so the valid entry in last place is still found.
        QTest::newRow("odd items skipped") << R"([3,"x",{"type":1},{"type":"SS_TRG","methods":["call"]}])"
                                           << "SS_TRG" << QStringList{"call"};
        // A top-level object is not searched even though it names the event type; only a list of
        // entries counts.
        QTest::newRow("not a list") << R"({"type":"SS_TRG"})" << "SS_TRG" << QStringList{};
    }
    void cloudMethods() {
        QFETCH(QString, prefs);
        QFETCH(QString, code);
        QFETCH(QStringList, ids);
        const Json p = J(prefs);
        QCOMPARE(ar::cloudMethodIds(&p, code), ids);
    }

    // Both sources merge into each event type; ids an event type lacks are ignored, and a SIM
    // method without recipients stays off.
    void mergeSources() {
        // The merge writes into this list in place, so the later merge without sources starts from
        // flags that are already set.
        auto types = ar::initEventTypes(true);
        const Json prefs = J(R"([{"type":"SS_TRG","methods":["sms","push","telegram"]},
                                 {"type":"SS_ARM","methods":["call","push"]}])");
        // The SS_TRG rule adds one SIM method to the cloud ones. SCH_RUN has dsms with an empty
        // recipient list beside dcal with one number, so only dcal may come on.
        DirectNotifSnapshotM snap(
            {DirectNotifRuleM{QStringLiteral("SS_TRG"), {DirectNotifMethodM{QStringLiteral("dsms"), {"0912"}, {}}}},
             DirectNotifRuleM{QStringLiteral("SCH_RUN"),
                              {DirectNotifMethodM{QStringLiteral("dsms"), {}, {}},
                               DirectNotifMethodM{QStringLiteral("dcal"), {"0912"}, {}}}}},
            {});
        ar::syncEventTypes(types, &prefs, &snap);
        // Cloud ids come first in the order of the preferences, here sms before push, and the SIM
        // id follows them.
        QCOMPARE(enabledIds(types[0]), (QStringList{"sms", "push", "telegram", "dsms"}));
        // The preferences also name "call" for SS_ARM, but that type has no such channel, so the
        // id is dropped and not added to it.
        QCOMPARE(enabledIds(types[1]), QStringList{"push"});
        QCOMPARE(enabledIds(types[2]), QStringList{});
        QCOMPARE(enabledIds(types[3]), QStringList{"dcal"});
        // A later merge without sources empties the flags.
        ar::syncEventTypes(types, nullptr, nullptr);
        // The entries are gone, not just set to false: each merge rebuilds the flags from its
        // sources and keeps nothing from the one before.
        QVERIFY(types[0].enabled.entries().isEmpty());
    }

    // The cloud channels keep their places whether or not there is SIM support, and the two SIM
    // channels are appended after them. Telegram is absent from the offer although an SS_TRG event
    // type can have it enabled, as mergeSources shows.
    void offeredChannels() {
        QStringList ids;
        for (const auto& c : ar::offeredChannels(false)) ids << c.id;
        QCOMPARE(ids, (QStringList{"push", "sms", "call"}));
        const auto withSim = ar::offeredChannels(true);
        QCOMPARE(withSim.size(), 5);
        QCOMPARE(withSim[3].title, QStringLiteral("SMS (SIM)"));
        QCOMPARE(withSim[4].title, QStringLiteral("Call (SIM)"));
        QVERIFY(withSim[4].isDirect());
        // "Run schedule" offers only the SIM channels.
        QCOMPARE(ar::channelsOf(ar::initEventTypes(false)[0], withSim).size(), 2);
        // Without SIM support nothing is left of the schedule's channels, so callers of channelsOf
        // must cope with an empty list.
        QCOMPARE(ar::channelsOf(ar::initEventTypes(false)[0], ar::offeredChannels(false)).size(), 0);
    }

    // Each state has three wordings: a banner, a reason why a channel is unavailable, and a short
    // chip text. The state travels through the table as an int and is cast back to the enum in the
    // test.
    void stateTexts_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("chip");
        using S = NotificationSourceState;
        QTest::newRow("loading") << int(S::loading) << "Loading…"
                                 << "Loading settings…"
                                 << "Loading…";
        QTest::newRow("unreachable") << int(S::unreachable) << "Unavailable"
                                     << "Unavailable. Check the connection and retry."
                                     << "Unavailable";
        QTest::newRow("unsupported") << int(S::unsupported) << "Manage locally"
                                     << "Connect locally to manage this setting."
                                     << "Manage locally";
        QTest::newRow("forbidden") << int(S::forbidden) << "Only the device owner can manage this setting."
                                   << "Only the device owner can manage this setting."
                                   << "Owner only";
        QTest::newRow("error") << int(S::error) << "Could not load this setting. Retry."
                               << "Could not load this setting. Retry."
                               << "Error";
        // A loaded source needs no banner and no chip, so both are empty. The reason text is still
        // filled, because a channel can be unavailable although its source was read.
        QTest::newRow("loaded") << int(S::loaded) << ""
                                << "No route is currently available."
                                << "";
    }
    void stateTexts() {
        QFETCH(int, state);
        QFETCH(QString, banner);
        QFETCH(QString, reason);
        QFETCH(QString, chip);
        const auto s = NotificationSourceState(state);
        QCOMPARE(ar::bannerMessage(s), banner);
        QCOMPARE(ar::unavailableChannelText(s), reason);
        QCOMPARE(ar::chipStateText(s), chip);
    }

    // What one editor answer changes: cloud switches in the result's order, and a direct
    // change only when the canonical forms differ.
    void savePlan_data() {
        // Each row is one editor answer for SS_TRG, compared with two stored sources: the row's
        // cloud preferences and the SIM rule in kSnapshot. The patch column is read only in rows
        // where directChanged is true.
        QTest::addColumn<QString>("prefs");
        QTest::addColumn<QStringList>("flags");  // "id=1" / "id=0", in order
        QTest::addColumn<QStringList>("dsms");
        QTest::addColumn<QStringList>("dcal");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("directChanged");
        QTest::addColumn<QString>("patch");
        // Stored cloud state for most rows: sms is on and every other cloud channel counts as off.
        const QString trg = R"([{"type":"SS_TRG","methods":["sms"]}])";
        // The same recipients as in kSnapshot, so rows that pass them with a duration of 30 leave
        // the SIM rule as it is.
        const QStringList dsms{"09121112222"}, dcal{"09123334444"};
        QTest::newRow("nothing changed") << trg << QStringList{"sms=1", "dsms=1", "dcal=1"} << dsms << dcal << 30
                                         << QStringList{} << false << "";
        QTest::newRow("cloud sms off") << trg << QStringList{"sms=0", "dsms=1", "dcal=1"} << dsms << dcal << 30
                                       << QStringList{"sms=0"} << false << "";
        // The changes follow the order of the flags and skip the SIM ids between them, giving sms
        // and then push.
        QTest::newRow("two in result order") << trg << QStringList{"sms=0", "dsms=1", "dcal=1", "push=1"} << dsms
                                             << dcal << 30 << QStringList{"sms=0", "push=1"} << false << "";
        // An id the editor does not offer can still appear in the flags. Telegram is missing from
        // the stored methods and on in the answer, so it is reported like any other cloud switch.
        QTest::newRow("telegram counts as cloud") << trg << QStringList{"sms=1", "telegram=1", "dsms=1", "dcal=1"}
                                                  << dsms << dcal << 30 << QStringList{"telegram=1"} << false << "";
        // Numbers are compared by their digits. "0912-111-2222" and "0912 111 2222" both become
        // 09121112222 and collapse into one recipient, and "+0912 333 4444" becomes 09123334444,
        // so the result equals the stored rule.
        QTest::newRow("spaces, plus and dashes are no change")
            << trg << QStringList{"sms=1", "dsms=1", "dcal=1"} << QStringList{"0912-111-2222", "0912 111 2222"}
            << QStringList{"+0912 333 4444"} << 30 << QStringList{} << false << "";
        // The patch holds the complete method list, so the untouched dcal is written along with
        // the changed dsms. Recipients are written as bare digits and in the order given, not
        // sorted.
        QTest::newRow("another recipient")
            << trg << QStringList{"sms=1", "dsms=1", "dcal=1"} << QStringList{"09123334444", "0912-111-2222"}
            << dcal << 30 << QStringList{} << true
            << R"([{"m":"dsms","u":["09123334444","09121112222"]},{"m":"dcal","u":["09123334444"],"du":30}])";
        // Neither the preferences nor the flags mention a cloud channel, so the duration going
        // from 30 to 45 is the only difference. It marks the whole SIM rule as changed.
        QTest::newRow("another duration")
            << R"([])" << QStringList{"dsms=1", "dcal=1"} << dsms << dcal << 45 << QStringList{} << true
            << R"([{"m":"dsms","u":["09121112222"]},{"m":"dcal","u":["09123334444"],"du":45}])";
        // A duration of 0 is written by leaving "du" out. The stored 30 makes this a change, not a
        // match.
        QTest::newRow("duration to 0") << trg << QStringList{"sms=1", "dsms=1", "dcal=1"} << dsms << dcal << 0
                                       << QStringList{} << true
                                       << R"([{"m":"dsms","u":["09121112222"]},{"m":"dcal","u":["09123334444"]}])";
        // The recipients are still passed in, but the switches decide what is written. An empty
        // list replaces the stored rule.
        QTest::newRow("both SIM channels off removes") << trg << QStringList{"sms=1", "dsms=0", "dcal=0"} << dsms
                                                       << dcal << 30 << QStringList{} << true << "[]";
        // dsms is on but has nobody to send to, so it is treated as off. With dcal off too, the
        // patch is empty, just as when both switches are off.
        QTest::newRow("a channel on without recipients") << trg << QStringList{"sms=1", "dsms=1", "dcal=0"}
                                                         << QStringList{} << dcal << 30 << QStringList{} << true
                                                         << "[]";
    }
    void savePlan() {
        QFETCH(QString, prefs);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, dsms);
        QFETCH(QStringList, dcal);
        QFETCH(int, duration);
        QFETCH(QStringList, changes);
        QFETCH(bool, directChanged);
        QFETCH(QString, patch);
        ar::RuleEditorResult r;
        // Splits "sms=0" into the id before the equals sign and a value that is true only when the
        // text ends in 1. The order of these calls becomes the order of the flags, and so of the
        // expected changes.
        for (const QString& f : flags) r.enabledChannels.set(f.section(u'=', 0, 0), f.endsWith(u'1'));
        r.recipients.insert("dsms", dsms);
        r.recipients.insert("dcal", dcal);
        r.callDuration = duration;
        const Json p = J(prefs);
        const DirectNotifSnapshotM snap = snapshot(kSnapshot);
        const ar::AlertSavePlan plan = ar::planAlertSave("SS_TRG", r, &p, &snap);
        QStringList got;
        // Turns each change back into the "id=1" form of the table, so that id, value and order
        // are checked in one comparison.
        for (const auto& c : plan.cloudChanges) got << c.id + (c.value ? "=1" : "=0");
        QCOMPARE(got, changes);
        QCOMPARE(plan.directChanged, directChanged);
        if (directChanged) {
            Json written = Json::array();
            for (const auto& m : plan.patchMethods) written.push_back(*m.toMap());
            // Compared as text, so the key order m, u, du and the absence of spaces in the
            // expected strings matter.
            QCOMPARE(dumpJsonQ(written), patch);
        }
    }

    // Without a loaded snapshot every switched-on SIM channel with recipients is a change.
    void savePlanWithoutSnapshot() {
        ar::RuleEditorResult r;
        r.enabledChannels.set("dsms", true);
        r.recipients.insert("dsms", {"0912"});
        QVERIFY(ar::planAlertSave("SCH_RUN", r, nullptr, nullptr).directChanged);
        // The recipient stays in the result, but with the switch off there is nothing to write.
        // That equals having no stored rule, so no change is reported.
        r.enabledChannels.set("dsms", false);
        QVERIFY(!ar::planAlertSave("SCH_RUN", r, nullptr, nullptr).directChanged);
    }

    // These lookups supply the editor's current values. A missing event type gives an empty list
    // or 0, and so does a null snapshot for the duration, so a caller cannot tell a stored 0 from
    // no rule.
    void currentRule() {
        const DirectNotifSnapshotM snap = snapshot(kSnapshot);
        QCOMPARE(ar::ruleRecipients(&snap, "SS_TRG", "dcal"), QStringList{"09123334444"});
        QCOMPARE(ar::ruleRecipients(&snap, "SS_ARM", "dcal"), QStringList{});
        QCOMPARE(ar::ruleCallDuration(&snap, "SS_TRG"), 30);
        QCOMPARE(ar::ruleCallDuration(&snap, "SS_ARM"), 0);
        QCOMPARE(ar::ruleCallDuration(nullptr, "SS_TRG"), 0);
    }

    void simUserLabels_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        // Both parts are trimmed before they are joined, so the stray spaces do not end up inside
        // the brackets.
        QTest::newRow("name and phone") << " 0912 " << " Ali " << "Ali (0912)";
        QTest::newRow("blank name") << "0912" << "  " << "0912";
        QTest::newRow("no name") << "0912" << QString() << "0912";
        // A phone without a single digit gives an empty label even when there is a name; the
        // caller takes that as a sign to show no chip.
        QTest::newRow("no digits: no chip") << "+-" << "Ali" << "";
    }
    void simUserLabels() {
        QFETCH(QString, phone);
        QFETCH(QString, name);
        QFETCH(QString, label);
        SimUserM u;
        u.ph = phone;
        // A null name leaves the optional field unset, while the blank row sets it to spaces. Both
        // must fall back to the phone alone.
        if (!name.isNull()) u.n = name;
        QCOMPARE(ar::simUserLabel(u), label);
    }

    // The "saved" value is checked only in rows without a notice; in the others it is a filler.
    // dsmsChosen gives recipients to both SIM channels, not just to dsms.
    void editorSave_data() {
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<bool>("dsmsChosen");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<bool>("callEditable");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("saved");
        const QString pick = "Select at least one SIM user for direct channels.";
        const QString range = "Call duration must be between 0 and 65535 seconds.";
        QTest::newRow("dsms without users") << QStringList{"dsms"} << false << "0" << true << pick << 0;
        // callEditable turns off only the range check on the duration. A direct channel that is on
        // must still have a recipient.
        QTest::newRow("not editable still checked") << QStringList{"dcal"} << false << "0" << false << pick << 0;
        QTest::newRow("65535 saves") << QStringList{"dcal"} << true << "65535" << true << "" << 65535;
        QTest::newRow("65536") << QStringList{"dcal"} << true << "65536" << true << range << 0;
        // The spaces around the number do not make it unreadable: it is parsed as -1 and refused,
        // not turned into 0 like text that is no number.
        QTest::newRow("-1") << QStringList{"dcal"} << true << " -1 " << true << range << 0;
        // With dcal off the range is not enforced, so no notice appears. A negative value is still
        // raised to 0 before it is returned.
        QTest::newRow("-1 with dcal off saves as 0") << QStringList{} << true << "-1" << true << "" << 0;
        // Only the lower end is corrected when dcal is off: 65536 comes back unchanged, one above
        // the limit that applies when dcal is on.
        QTest::newRow("65536 with dcal off") << QStringList{"push"} << true << "65536" << true << "" << 65536;
        // Text that is not a whole number is read as 0, which lies within the range, so the save
        // goes through without a notice. The empty and fraction rows follow the same rule.
        QTest::newRow("letters are 0") << QStringList{"dcal"} << true << "abc" << true << "" << 0;
        QTest::newRow("empty is 0") << QStringList{"dcal"} << true << "" << true << "" << 0;
        QTest::newRow("fraction is 0") << QStringList{"dcal"} << true << "12.5" << true << "" << 0;
        QTest::newRow("not editable skips the range") << QStringList{"dcal"} << true << "70000" << false << ""
                                                      << 70000;
    }
    void editorSave() {
        QFETCH(QStringList, on);
        QFETCH(bool, dsmsChosen);
        QFETCH(QString, duration);
        QFETCH(bool, callEditable);
        QFETCH(QString, notice);
        QFETCH(int, saved);
        ChannelFlags flags;
        for (const QString& id : on) flags.set(id, true);
        QHash<QString, QStringList> chosen;
        if (dsmsChosen) {
            chosen.insert("dsms", {"0912"});
            chosen.insert("dcal", {"0913"});
        }
        const ar::RuleEditorCheck check = ar::checkRuleEditorSave(flags, chosen, duration, callEditable);
        QCOMPARE(check.notice, notice);
        // When there is a notice the save is refused, and the test makes no claim about the result
        // that comes with it.
        if (notice.isEmpty()) {
            QCOMPARE(check.result.callDuration, saved);
            QCOMPARE(check.result.enabledChannels, flags);
            // Recipients go back for both channels, whether on or not.
            QCOMPARE(check.result.recipients.value("dsms"), dsmsChosen ? QStringList{"0912"} : QStringList{});
            QVERIFY(check.result.recipients.contains("dcal"));
        }
    }

    // A card's chips: enabled offered channels in offered order, then a chip per source the
    // event type uses while it cannot be read.
    void cardChips_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<int>("cloud");
        QTest::addColumn<int>("direct");
        QTest::addColumn<QStringList>("chips");
        using S = NotificationSourceState;
        // The switches are set with dsms first, yet push leads the chips, because the offered list
        // sets the order and not the flags.
        QTest::newRow("offered order") << "SS_TRG" << true << QStringList{"dsms", "push"} << int(S::loaded)
                                       << int(S::loaded) << QStringList{"push", "dsms"};
        // Telegram is not among the offered channels, and dsms is offered only with SIM support,
        // so two enabled switches produce no chip.
        QTest::newRow("not offered: no chip") << "SS_TRG" << false << QStringList{"telegram", "dsms"}
                                              << int(S::loaded) << int(S::loaded) << QStringList{};
        // SCH_RUN has no cloud channel, so an unreachable cloud does not concern it. Only the SIM
        // state shows, in its short chip wording.
        QTest::newRow("schedule ignores the cloud") << "SCH_RUN" << true << QStringList{} << int(S::unreachable)
                                                    << int(S::forbidden) << QStringList{"SIM: Owner only"};
        QTest::newRow("both loading") << "SS_TRG" << true << QStringList{} << int(S::loading) << int(S::loading)
                                      << QStringList{"Cloud: Loading…", "SIM: Loading…"};
        // The SIM source is in error, but without SIM channels on offer the card has no use for it
        // and stays silent.
        QTest::newRow("no SIM hardware: no SIM chip") << "SS_TRG" << false << QStringList{} << int(S::loaded)
                                                      << int(S::error) << QStringList{};
    }
    void cardChips() {
        QFETCH(QString, code);
        QFETCH(bool, sim);
        QFETCH(QStringList, enabled);
        QFETCH(int, cloud);
        QFETCH(int, direct);
        QFETCH(QStringList, chips);
        // Takes the first type of either list: SS_TRG from the full one or SCH_RUN from the
        // schedule-only one. Those are the only two codes the table can use.
        NotificationEventType type = ar::initEventTypes(code != "SCH_RUN").first();
        for (const QString& id : enabled) type.enabled.set(id, true);
        const ar::CardChips got = ar::cardChips(type, ar::offeredChannels(sim), NotificationSourceState(cloud),
                                                NotificationSourceState(direct));
        QStringList texts;
        for (const auto& c : got.channels) texts << c.id;
        // Source chips come after the channel chips, each written as label, colon and state text,
        // which is the form the table expects.
        for (const auto& [label, state] : got.sources) texts << label + ": " + ar::chipStateText(state);
        QCOMPARE(texts, chips);
    }

    // A flipped switch keeps its place in the flags; a new one goes last.
    void flagsKeepOrder() {
        ChannelFlags f;
        f.set("sms", true);
        f.set("push", false);
        f.set("sms", false);
        QCOMPARE(f.entries().first().first, QStringLiteral("sms"));
        QCOMPARE(f.value("sms"), false);
        // An id that was never set reads as false, the same as one switched off; only contains()
        // tells the two apart.
        QCOMPARE(f.value("call"), false);
        QVERIFY(!f.contains("call"));
    }
};
HALVO_TEST(TestAlertRules)
#include "tst_alert_rules.moc"
