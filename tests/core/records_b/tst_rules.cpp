/*
 * Checks how rule conditions, rule actions and whole rule records travel between JSON, objects and
 * display text. Rows in the data slots hold JSON text; J parses it, fromMap builds the object, and
 * toMap with dumpJsonQ turns it back into text that is compared character by character, so key
 * order and the form of numbers count. FakeRuleModule stands in for the module that supplies the
 * names of inputs, outputs, sensors and the like for the display texts. The conditions and actions
 * are tested alone first, then inside a rule record, where one bad element makes the whole read
 * fail.
 */
#include "FakeRuleModule.h"
#include "core/log/LogA.h"
#include "core/rules/IFTTM.h"
#include "core/util/AppError.h"
#include "support/RecordTest.h"
#include "support/TestRegistry.h"

using namespace halvo;
using halvo::test::FakeRuleModule;
using halvo::test::J;

class TestRuleConditions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this once before the first test of the class; nothing in the class turns
    // printing on again.
    void initTestCase() { LogA::setPrintEnabled(false); }

    // Each row pairs a tolerated input with the short-key form written for it. The second column
    // must also survive being read and written again, so it has to be the final form and not an
    // intermediate one.
    void readWrite_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The texts "30", "3" and "25.5" come back as numbers, while i2 and c already are numbers
        // and pass unchanged.
        QTest::newRow("sensor, lenient numbers") << R"({"t":"30","i":"3","i2":1,"v":"25.5","c":1})"
                                                 << R"({"t":30,"i":3,"i2":1,"v":25.5,"c":1})";
        // The long keys type, id and trigVal are written as t, i and v. A missing i2 is still
        // written as null for this kind, and the value 1 becomes 1.0 because v is a real number.
        QTest::newRow("long keys of an input") << R"({"type":1,"id":2,"trigVal":1})"
                                               << R"({"t":1,"i":2,"i2":null,"v":1.0})";
        // An id of 0.9 is cut to 0, not rounded to 1, and a hold time given as the text "10" is
        // written as the number 10.
        QTest::newRow("hold time and real id") << R"({"t":20,"i":0.9,"v":30,"c":-1,"to":"10"})"
                                               << R"({"t":20,"i":0,"i2":null,"v":30.0,"c":-1,"to":10})";
        // A null under i counts as missing, so id is consulted and gives 4. The value 0 is a real
        // value and is written as 0.0, not as null.
        QTest::newRow("alias only when first key null") << R"({"t":2,"i":null,"id":4,"v":0})"
                                                        << R"({"t":2,"i":4,"i2":null,"v":0.0})";
        // The text "up" and the boolean true yield no number. An absent v is written as null, but
        // an absent c is left out altogether.
        QTest::newRow("unreadable value stays absent") << R"({"t":40,"v":"up","c":true})"
                                                       << R"({"t":40,"i":null,"i2":null,"v":null})";
        // Many text-to-number routines accept "nan", yet JSON has no way to write it, so the read
        // must treat it as absent.
        QTest::newRow("non-finite text is no number") << R"({"t":21,"v":"nan"})"
                                                      << R"({"t":21,"i":null,"i2":null,"v":null})";
        QTest::newRow("security state") << R"({"t":70,"i":0,"i2":0,"v":1})"
                                        << R"({"t":70,"i":0,"i2":0,"v":1.0})";
        // A missing dw becomes 127, which is seven set bits, one for each day. The inv key is left
        // out when the window is not inverted.
        QTest::newRow("time window defaults") << R"({"t":50,"st":3600,"et":7200})"
                                              << R"({"t":50,"st":3600,"et":7200,"dw":127})";
        // The text "60" and the real 120.5 both end as whole seconds, 60 and 120, and inverted
        // appears in the output as inv.
        QTest::newRow("time window long keys")
            << R"({"type":50,"startTime":"60","endTime":120.5,"daysOfWeek":3,"inverted":1})"
            << R"({"t":50,"st":60,"et":120,"dw":3,"inv":1})";
        // The alias is tried when the first key is missing or null, not when its value is
        // unreadable. Here st holds "noon", so the result is 0 and the 100 under startTime is
        // ignored.
        QTest::newRow("unreadable key not replaced by alias") << R"({"t":50,"st":"noon","startTime":100,"et":5})"
                                                              << R"({"t":50,"st":0,"et":5,"dw":127})";
        // With a rid present the code is dropped on writing. The time-out 1100 is left out too,
        // whereas the 900 in the next row is written.
        QTest::newRow("rf rid wins over code") << R"({"t":60,"rid":5,"code":99,"to":1100})"
                                               << R"({"t":60,"rid":5})";
        // The code may be hexadecimal text: 0x1A is 16 + 10 = 26, and it is written back in
        // decimal.
        QTest::newRow("rf code, own time-out") << R"({"t":60,"rfCode":"0x1A","timeout":900})"
                                               << R"({"t":60,"code":26,"to":900})";
        QTest::newRow("rf neither") << R"({"t":60})"
                                    << R"({"t":60})";
        QTest::newRow("ir hash alias") << R"({"t":61,"hash":4660})"
                                       << R"({"t":61,"irh":4660})";
        // Unlike the RF case above, a hash and an id do not exclude each other; both are kept and
        // irCodeId becomes irid.
        QTest::newRow("ir both") << R"({"t":61,"irh":1,"irCodeId":9})"
                                 << R"({"t":61,"irh":1,"irid":9})";
    }
    void readWrite() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(dumpJsonQ(IfBase::fromMap(J(in))->toMap()), out);
        // Reading the written form must give exactly that form again, otherwise a record would
        // drift with each load and save.
        QCOMPARE(dumpJsonQ(IfBase::fromMap(J(out))->toMap()), out);
    }

    // A type code that is zero, unknown, missing or unreadable must stop the read, because the
    // code decides which condition object is built.
    void invalidType_data() {
        QTest::addColumn<QString>("in");
        QTest::newRow("zero") << R"({"t":0,"i":1})";
        QTest::newRow("not in table") << R"({"t":99})";
        QTest::newRow("missing") << R"({"i":1})";
        // The valid type under the long key does not help: t is present, so its unreadable text is
        // not replaced by the alias.
        QTest::newRow("unreadable") << R"({"t":"abc","type":1})";
    }
    void invalidType() {
        QFETCH(QString, in);
        try {
            IfBase::fromMap(J(in));
            // Reached only when fromMap returns normally, so a read that wrongly succeeds is
            // reported as a failure and does not pass unnoticed.
            QFAIL("read should fail");
        } catch (const AppError& e) {
            // Only the start of the message is compared because the rest differs from row to row.
            // TestRuleActions checks one such message in full.
            QVERIFY2(e.message().startsWith(QLatin1String("invalid type = ")), qPrintable(e.message()));
        }
    }

    // The json column holds a complete JSON value, so the rows for text carry their own quotes
    // inside the C++ string.
    void toIntV0_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("value");
        QTest::newRow("text with blanks") << "\" 42 \"" << true << 42LL;
        QTest::newRow("empty text") << "\"\"" << false << 0LL;
        QTest::newRow("hex") << "\"0x1A\"" << true << 26LL;
        // Text must be a whole number. The text "1.5" gives nothing, although the real number 7.9
        // in the next row is accepted and cut to 7.
        QTest::newRow("real text") << "\"1.5\"" << false << 0LL;
        QTest::newRow("real") << "7.9" << true << 7LL;
        // Cutting goes toward zero, so -2.9 gives -2; rounding down would give -3.
        QTest::newRow("negative real") << "-2.9" << true << -2LL;
        QTest::newRow("bool") << "true" << false << 0LL;
        // 1e30 is far above the largest 64-bit integer, about 9.2e18. Converting such a double is
        // undefined in C++, so the range has to be checked before the conversion.
        QTest::newRow("out of range real") << "1e30" << false << 0LL;
    }
    void toIntV0() {
        QFETCH(QString, json);
        QFETCH(bool, present);
        QFETCH(qint64, value);
        const Json j = J(json);
        const auto got = IfBase::_to_int_v0(&j);
        QCOMPARE(got.has_value(), present);
        // The value is compared only for rows that expect one, since dereferencing an empty
        // optional is undefined. The row's 0 is just a filler in the other case.
        if (present) QCOMPARE(*got, value);
    }

    void toDoubleV0() {
        // The list is addressed by position below. Blanks around a number are tolerated, while
        // empty text, other text and booleans give nothing, and "1e400" is refused because it
        // exceeds the range of a double.
        const Json values = J(R"([" 2.5 ", "", 3, "x", false, "1e400"])");
        QCOMPARE(IfBase::_to_double_v0(&values[0]), 2.5);
        QVERIFY(!IfBase::_to_double_v0(&values[1]));
        QCOMPARE(IfBase::_to_double_v0(&values[2]), 3.0);
        QVERIFY(!IfBase::_to_double_v0(&values[3]));
        QVERIFY(!IfBase::_to_double_v0(&values[4]));
        QVERIFY(!IfBase::_to_double_v0(&values[5]));
        // A null pointer is a permitted argument and reads as absent, so a lookup that finds no
        // key can be passed straight on.
        QVERIFY(!IfBase::_to_double_v0(nullptr));
    }

    void codesMapBothWays() {
        // Code 0 plus the twelve condition kinds that the rows of this class use. Adding a kind
        // means changing this number and giving the new kind its own rows.
        QCOMPARE(IfType::values().size(), 13);
        for (const IfType& t : IfType::values()) {
            QCOMPARE(IfType::fromIndex(t.code).name, t.name);
            QCOMPARE(IfType::fromName(QLatin1String(t.name)).code, t.code);
            // Code 0 has a table entry but no condition that can be read, as the "zero" row of
            // invalidType shows.
            if (t.code == 0) continue;
            // A map holding nothing but the code must be enough to build each kind, so no other
            // field may be required on reading.
            const IfPtr c = IfBase::fromMap(Json{{"t", t.code}});
            QCOMPARE(c->type().code, t.code);
            QCOMPARE(c->toMap()["t"].get<int>(), t.code);
        }
        // An unknown code or name yields the entry with code 0 and does not throw. It is fromMap
        // that turns this into an error.
        QCOMPARE(IfType::fromIndex(23).code, 0);
        QCOMPARE(IfType::fromName(QStringLiteral("Nope")).code, 0);
        // The name is pinned letter by letter, because fromName finds an entry by exactly this
        // text.
        QCOMPARE(QString::fromLatin1(IfType::fromIndex(40).name), QStringLiteral("IntertnetConnection_Trigger"));
    }

    // Ids of inputs and outputs count from 0 but are shown from 1, so id 4 without a name appears
    // as 5. Several expected texts end in a blank that belongs to the result.
    void texts_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("text");
        QTest::newRow("input named") << R"({"t":1,"i":2,"v":1})"
                                     << "Input Door was on ";
        QTest::newRow("input unknown") << R"({"t":1,"i":4,"v":1})"
                                       << "Input 5 was on ";
        // A missing value reads as off, whereas a missing id, two rows below, makes the whole text
        // "Invalid type".
        QTest::newRow("input unnamed, off") << R"({"t":1,"i":6})"
                                            << "Input 7 was off ";
        // The shown number is the id plus one, which no longer fits a signed 64-bit integer here.
        // The sum must therefore be formed in a wider or unsigned type.
        QTest::newRow("largest id") << R"({"t":1,"i":9223372036854775807})"
                                    << "Input 9223372036854775808 was off ";
        QTest::newRow("input missing id") << R"({"t":1,"v":1})"
                                          << "Invalid type";
        QTest::newRow("output empty name reads as its number") << R"({"t":2,"i":4,"v":0})"
                                                               << "Output 5 was off ";
        // A name that already starts with the word for its kind gets no second prefix, so the
        // result is not "Input Input 10".
        QTest::newRow("input named like its kind") << R"({"t":1,"i":9,"v":1})"
                                                   << "Input 10 was on ";
        // The lower-case word in the expected text shows that the name keeps its own spelling when
        // the prefix is left out.
        QTest::newRow("output named like its kind") << R"({"t":2,"i":7,"v":1})"
                                                    << "output 8 was on ";
        // The kind's word has to stand alone at the start of the name. "Outputfan" merely begins
        // with the same letters, so it still gets the prefix.
        QTest::newRow("a name that only starts with the word") << R"({"t":2,"i":8,"v":1})"
                                                               << "Output Outputfan was on ";
        // Without c the comparison reads as "less"; the rows with c of 1 and 2 read as "more".
        // Whole numbers are shown with one decimal, as 30.0.
        QTest::newRow("temperature less") << R"({"t":20,"v":30})"
                                          << "Temperature is less than 30.0";
        // A hold time of 0 is treated like a missing one, so no "For more than" part is put in
        // front.
        QTest::newRow("hold time 0 no prefix") << R"({"t":21,"v":40.5,"c":1,"to":0})"
                                               << "Humidity is more than 40.5";
        QTest::newRow("hold time prefix") << R"({"t":22,"v":2,"c":2,"to":10})"
                                          << "For more than 10 seconds Level meter is more than 2.0";
        QTest::newRow("level meter missing value") << R"({"t":22})"
                                                   << "Invalid type";
        QTest::newRow("sensor named") << R"({"t":30,"i":3,"i2":1,"v":25.5,"c":1})"
                                      << "Tank Temperature is more than 25.5";
        // A sensor without a name is shown by its id as it stands: 8 stays 8, unlike inputs and
        // outputs, which add one.
        QTest::newRow("sensor unnamed untyped") << R"({"t":30,"i":8,"i2":0,"v":-1})"
                                                << "Sensor 8 is less than -1.0";
        // When the module does not know the sensor the condition text is empty, but the hold time
        // is still put in front, which leaves the trailing blank.
        QTest::newRow("sensor gone") << R"({"t":30,"i":9,"i2":0,"v":1,"to":5})"
                                     << "For more than 5 seconds ";
        // Both i and i2 are needed to find a sensor; without i2 the result is empty text.
        QTest::newRow("sensor without index") << R"({"t":30,"i":3,"v":1})"
                                              << "";
        QTest::newRow("internet up") << R"({"t":40,"v":1})"
                                     << "Internet is connected";
        QTest::newRow("internet absent") << R"({"t":40})"
                                         << "Internet is not connected";
        // The value 0.5 gives the same label that action state 1 has in TestRuleActions.
        QTest::newRow("security label") << R"({"t":70,"v":0.5})"
                                        << "Security mode is Armed";
        // An unknown state falls back to its number without decimals, and a missing one to a
        // question mark.
        QTest::newRow("security unknown") << R"({"t":70,"v":9})"
                                          << "Security mode is 9";
        QTest::newRow("security absent") << R"({"t":70})"
                                         << "Security mode is ?";
        // Too large for any integer type, so the number must be printed from the double and not
        // converted first.
        QTest::newRow("security huge") << R"({"t":70,"v":1e300})"
                                       << "Security mode is 1e+300";
        QTest::newRow("runtime") << R"({"t":71,"v":2})"
                                 << "Security runtime is Alarm";
        QTest::newRow("window everyday") << R"({"t":50,"st":3600,"et":7200})"
                                         << "Time is between 01:00 and 02:00, every day";
        // The end of the day is shown as 24:00 and does not wrap to 00:00. The day mask 3 has bits
        // 0 and 1 set, which are Saturday and Sunday.
        QTest::newRow("window inverted") << R"({"t":50,"st":0,"et":86400,"dw":3,"inv":1})"
                                         << "Time is NOT between 00:00 and 24:00 on Sat, Sun";
        // A mask of 0 is not the same as a missing one: it names no days, so nothing follows "on",
        // while a missing mask means every day.
        QTest::newRow("window no days") << R"({"t":50,"st":60,"et":120,"dw":0})"
                                        << "Time is between 00:01 and 00:02 on ";
        QTest::newRow("rf learned by rid") << R"({"t":60,"rid":7})"
                                           << "RF Gate triggered";
        // The learned name here is itself "RF 222", and the fixed prefix is added regardless,
        // which explains the doubled word.
        QTest::newRow("rf learned by code") << R"({"t":60,"code":222})"
                                            << "RF RF 222 triggered";
        QTest::newRow("rf security sensor") << R"({"t":60,"code":333})"
                                            << "RF Window triggered";
        // A code that leads to no usable name falls back to the code itself, while the unknown rid
        // in the next row falls back to a general wording.
        QTest::newRow("rf security sensor unnamed") << R"({"t":60,"code":444})"
                                                    << "RF remote code 444 received";
        QTest::newRow("rf unknown rid") << R"({"t":60,"rid":8})"
                                        << "RF RF trigger triggered";
        // With both keys present the id is shown and the hash is ignored; the hash is used only in
        // the row without an id.
        QTest::newRow("ir by id") << R"({"t":61,"irh":5,"irid":3})"
                                  << "IR remote code #3 received";
        QTest::newRow("ir by hash") << R"({"t":61,"irh":5})"
                                    << "IR remote hash 5 received";
    }
    void texts() {
        QFETCH(QString, in);
        QFETCH(QString, text);
        const FakeRuleModule module;
        QCOMPARE(IfBase::fromMap(J(in))->tostring_for_ui(module), text);
    }

    void equality() {
        auto a = IfBase::fromMap(J(R"({"t":30,"i":3,"i2":1,"v":25})"));
        // Equality works on the values after reading, so long keys and numbers given as text make
        // no difference.
        QVERIFY(*a == *IfBase::fromMap(J(R"({"t":"30","id":3,"id2":1,"trigVal":"25"})")));
        // Equal conditions must have equal hashes, also when one was read from 25 and the other
        // from 25.0.
        QCOMPARE(a->hash(), IfBase::fromMap(J(R"({"t":30,"i":3,"i2":1,"v":25.0})"))->hash());
        QVERIFY(!(*a == *IfBase::fromMap(J(R"({"t":30,"i":3,"i2":0,"v":25})"))));
        // The fields are the same and only the type code differs, which is enough to make two
        // conditions unequal.
        QVERIFY(!(*a == *IfBase::fromMap(J(R"({"t":20,"i":3,"i2":1,"v":25})"))));
        QVERIFY(!(*IfBase::fromMap(J(R"({"t":50})")) == *IfBase::fromMap(J(R"({"t":61})"))));
        // A missing time-out equals one of 1100, which fits the row above where 1100 is not
        // written.
        QVERIFY(*IfBase::fromMap(J(R"({"t":60,"rid":1})")) == *IfBase::fromMap(J(R"({"t":60,"rfId":1,"to":1100})")));
    }
};
HALVO_TEST(TestRuleConditions)

class TestRuleActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The same scheme as for conditions: short keys come out, long keys and numbers as text are
    // tolerated, and the output must read back to itself.
    void readWrite_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("switch with delay") << R"({"t":1,"i":3,"s":1,"del":5})"
                                           << R"({"t":1,"i":3,"s":1,"del":5})";
        QTest::newRow("switch long keys") << R"({"type":"1","id":2,"state":2,"duration":"60","delay":3})"
                                          << R"({"t":1,"i":2,"s":2,"dur":60,"del":3})";
        // For a switch the id and state are written even when missing, as null, while duration and
        // delay are left out.
        QTest::newRow("switch bare") << R"({"t":1})"
                                     << R"({"t":1,"i":null,"s":null})";
        // With dyn 1 the text is generated, so a stored message is dropped on writing.
        QTest::newRow("notify automatic drops message") << R"({"t":2,"dyn":1,"message":"hi"})"
                                                        << R"({"t":2,"dyn":1})";
        QTest::newRow("notify dyn as text") << R"({"t":2,"dyn":"1"})"
                                            << R"({"t":2,"dyn":1})";
        // Only 1 means automatic. With 2 the dyn key disappears and the message is kept, here
        // converted from the number 5 to the text "5".
        QTest::newRow("notify dyn 2 is not automatic") << R"({"t":2,"dyn":2,"message":5})"
                                                       << R"({"t":2,"message":"5"})";
        QTest::newRow("notify dyn 0") << R"({"t":2,"dyn":0})"
                                      << R"({"t":2,"message":null})";
        // This kind has no delay, so del is read over and lost. The phone key is written as ph.
        QTest::newRow("sms drops delay") << R"({"t":3,"phone":"+4912","message":"m","del":9})"
                                         << R"({"t":3,"ph":"+4912","message":"m"})";
        QTest::newRow("sms automatic") << R"({"t":3,"ph":"1","dyn":1})"
                                       << R"({"t":3,"ph":"1","dyn":1})";
        // A number under ph is turned into text, and a missing duration is written as 0, which the
        // display text shows as "Keep connected".
        QTest::newRow("call default duration") << R"({"t":4,"ph":12345})"
                                               << R"({"t":4,"ph":"12345","dur":0})";
        QTest::newRow("sched") << R"({"t":10,"id":2})"
                               << R"({"t":10,"i":2})";
        QTest::newRow("scene") << R"({"t":11,"i":5})"
                               << R"({"t":11,"i":5})";
        QTest::newRow("security state") << R"({"t":12,"state":"2"})"
                                        << R"({"t":12,"s":2})";
        QTest::newRow("ir send") << R"({"t":13,"codeId":4})"
                                 << R"({"t":13,"irid":4})";
        QTest::newRow("delay default") << R"({"t":20})"
                                       << R"({"t":20,"del":0})";
        QTest::newRow("delay long key") << R"({"t":20,"delay":7.9})"
                                        << R"({"t":20,"del":7})";
    }
    void readWrite() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(dumpJsonQ(ThenBase::fromMap(J(in))->toMap()), out);
        QCOMPARE(dumpJsonQ(ThenBase::fromMap(J(out))->toMap()), out);
    }

    void codesMapBothWays() {
        // Code 0 plus the nine action kinds that have rows in readWrite_data.
        QCOMPARE(ThenType::values().size(), 10);
        for (const ThenType& t : ThenType::values()) {
            QCOMPARE(ThenType::fromIndex(t.code).name, t.name);
            if (t.code == 0) {
                // As with conditions, code 0 can be looked up but not read as an action.
                QVERIFY_THROWS_EXCEPTION(AppError, ThenBase::fromMap(Json{{"t", 0}}));
                continue;
            }
            const ThenPtr a = ThenBase::fromMap(Json{{"t", t.code}});
            QCOMPARE(a->getType().code, t.code);
            QCOMPARE(a->toMap()["t"].get<int>(), t.code);
        }
        try {
            // Code 5 is not in the table, and the message must name the code that was refused.
            ThenBase::fromMap(J(R"({"t":5})"));
            QFAIL("read should fail");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("invalid type = 5"));
        }
    }

    void texts_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("text");
        QTest::newRow("switch named with delay") << R"({"t":1,"i":3,"s":1,"del":5})"
                                                 << "Turn output Kitchen On after 5 seconds delay";
        QTest::newRow("switch unknown output") << R"({"t":1,"i":3000,"s":1})"
                                               << "Turn output 3001 On";
        // The id is given as text, and adding one for display passes the signed 64-bit limit just
        // as in the input row of TestRuleConditions.
        QTest::newRow("switch largest id") << R"({"t":1,"i":"9223372036854775807"})"
                                           << "Turn output 9223372036854775808 On";
        QTest::newRow("switch named like its kind") << R"({"t":1,"i":7,"s":0})"
                                                    << "Turn output 8 Off";
        // State 2 selects the "Toggle" wording, which replaces "Turn output" and the On or Off at
        // the end.
        QTest::newRow("toggle named like its kind") << R"({"t":1,"i":7,"s":2})"
                                                    << "Toggle output 8";
        // An empty name falls back to the number, and the duration is always placed before the
        // delay.
        QTest::newRow("switch empty name, off, both times") << R"({"t":1,"i":4,"s":0,"dur":10,"del":2})"
                                                            << "Turn output 5 Off for 10 seconds after 2 seconds delay";
        QTest::newRow("switch toggle no id") << R"({"t":1,"s":2})"
                                             << "Toggle output ?";
        QTest::newRow("notify") << R"({"t":2,"message":"x"})"
                                << "Send notification";
        QTest::newRow("notify auto") << R"({"t":2,"dyn":1})"
                                     << "Auto message";
        // The blanks around the phone number are removed for display. A number of blanks alone
        // counts as missing and becomes "-" in the next row.
        QTest::newRow("sms trimmed") << R"({"t":3,"ph":" 0912 ","dyn":1})"
                                     << "Send SMS to 0912 (Auto message)";
        QTest::newRow("sms blank phone") << R"({"t":3,"ph":"  "})"
                                         << "Send SMS to -";
        QTest::newRow("call keep") << R"({"t":4,"ph":"1"})"
                                   << "Call 1 (Keep connected)";
        // A duration other than 0 turns the call into a missed call alert; without one it stays
        // connected.
        QTest::newRow("call missed") << R"({"t":4,"dur":20})"
                                     << "Call - (Missed call alert)";
        QTest::newRow("sched named") << R"({"t":10,"i":1})"
                                     << "Run schedule Morning";
        QTest::newRow("sched unknown") << R"({"t":10,"i":4})"
                                       << "Run schedule 5";
        QTest::newRow("sched named like its kind") << R"({"t":10,"i":2})"
                                                   << "Run Schedule 3";
        QTest::newRow("sched no id") << R"({"t":10})"
                                     << "Run schedule ?";
        QTest::newRow("scene named") << R"({"t":11,"i":5})"
                                     << "Run scenario Night";
        QTest::newRow("scene unnamed") << R"({"t":11,"i":6})"
                                       << "Run scenario 7";
        QTest::newRow("scene named like its kind") << R"({"t":11,"i":8})"
                                                   << "Run Scenario 9";
        QTest::newRow("scene no id") << R"({"t":11})"
                                     << "Run scenario ?";
        QTest::newRow("security known") << R"({"t":12,"s":1})"
                                        << "Security: Armed";
        // Unlike the security condition, which shows an unknown state as its number, the action
        // shows a question mark.
        QTest::newRow("security unknown") << R"({"t":12,"s":9})"
                                          << "Security: ?";
        QTest::newRow("ir by id") << R"({"t":13,"irid":4})"
                                  << "Send IR code #4";
        QTest::newRow("ir no id") << R"({"t":13})"
                                  << "Send IR code #?";
        QTest::newRow("delay") << R"({"t":20,"del":30})"
                               << "Wait for 30 seconds";
    }
    void texts() {
        QFETCH(QString, in);
        QFETCH(QString, text);
        QCOMPARE(ThenBase::fromMap(J(in))->to_string_for_ui(FakeRuleModule()), text);
    }

    // The code name is for display only. It replaces "#4" in the text, with its blanks kept, and
    // must not reach the JSON, where irid alone identifies the code.
    void irCodeNameShownButNeverWritten() {
        ThenIRSend a;
        a.irid = 4;
        a.codeName = QStringLiteral(" TV power ");
        QCOMPARE(a.to_string_for_ui(FakeRuleModule()), QStringLiteral("Send IR code  TV power "));
        QCOMPARE(dumpJsonQ(a.toMap()), QStringLiteral(R"({"t":13,"irid":4})"));
    }

    // The debug text uses its own field labels, not the JSON keys, and prints missing values as
    // null.
    void debugTexts() {
        QCOMPARE(ThenBase::fromMap(J(R"({"t":1,"i":3})"))->toString(),
                 QStringLiteral("ThenSwitch(id: 3, state: null, duration: null, delay: null)"));
        QCOMPARE(ThenBase::fromMap(J(R"({"t":20,"del":4})"))->toString(), QStringLiteral("ThenDelay(seconds: 4)"));
    }
};
HALVO_TEST(TestRuleActions)

class TestRuleRecord : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives an input, its current form and its legacy form. The legacy form renames i to
    // id and i2 to id2 and drops nulls.
    void generations_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("legacy");
        // A repeat period of 0 is not written. The missing i2 of the sensor shows the difference:
        // the current form has it as null, the legacy form leaves it out.
        QTest::newRow("legacy renaming and pruning")
            << R"({"i":3,"n":"x","rp":0,"ifs":[[{"t":30,"i":3,"v":25}]],"thens":[{"t":11,"i":5}]})"
            << R"({"i":3,"ifs":[[{"t":30,"i":3,"i2":null,"v":25.0}]],"thens":[{"t":11,"i":5}],"n":"x"})"
            << R"({"id":3,"ifs":[[{"t":30,"id":3,"v":25.0}]],"thens":[{"t":11,"id":5}],"n":"x"})";
        // Adjacent string literals are joined by the compiler, so each JSON text spans two of
        // them. The key irid is not renamed, since only exact matches of i and i2 are.
        QTest::newRow("two groups, several actions")
            << R"({"id":"7","ifs":[[{"t":1,"i":0,"i2":0,"v":1},{"t":50,"st":0,"et":60}],[{"t":61,"irid":2}]],)"
               R"("thens":[{"t":1,"i":1,"s":1,"dur":5},{"t":20,"del":3},{"t":3,"ph":null,"message":"m"}],"e":1,"repeatPeriod":60})"
            << R"({"i":7,"ifs":[[{"t":1,"i":0,"i2":0,"v":1.0},{"t":50,"st":0,"et":60,"dw":127}],[{"t":61,"irid":2}]],)"
               R"("thens":[{"t":1,"i":1,"s":1,"dur":5},{"t":20,"del":3},{"t":3,"ph":null,"message":"m"}],"e":1,"rp":60})"
            << R"({"id":7,"ifs":[[{"t":1,"id":0,"id2":0,"v":1.0},{"t":50,"st":0,"et":60,"dw":127}],[{"t":61,"irid":2}]],)"
               R"("thens":[{"t":1,"id":1,"s":1,"dur":5},{"t":20,"del":3},{"t":3,"message":"m"}],"e":1,"rp":60})";
        QTest::newRow("empty rule, no id") << R"({})"
                                           << R"({"i":null,"ifs":[],"thens":[]})"
                                           << R"({"ifs":[],"thens":[]})";
        // A negative period is dropped like 0, and null in place of the action list reads as an
        // empty list.
        QTest::newRow("negative period dropped") << R"({"i":1,"rp":-5,"thens":null})"
                                                 << R"({"i":1,"ifs":[],"thens":[]})"
                                                 << R"({"id":1,"ifs":[],"thens":[]})";
    }
    void generations() {
        QFETCH(QString, in);
        QFETCH(QString, current);
        QFETCH(QString, legacy);
        // Both generations read back to the same record.
        test::compareGenerations<IFTTM>(in, current, legacy, true);
    }

    // Renaming applies to keys, not values, so "k":"i" stays as it is. Nulls are removed from maps
    // and also from lists, which turns [null,{"i":4}] into [{"id":4}].
    void legacyRenamingAtEveryDepth() {
        const Json in = J(R"({"i":1,"x":[{"i2":null,"y":{"i":2,"i2":3,"z":[null,{"i":4}]}},null],"k":"i"})");
        QCOMPARE(dumpJsonQ(IFTTM::toLegacy(in)),
                 QStringLiteral(R"({"id":1,"x":[{"y":{"id":2,"id2":3,"z":[{"id":4}]}}],"k":"i"})"));
    }

    // One unusable part refuses the whole rule. Keeping the rest would leave a rule that acts
    // under other conditions than those stored.
    void failsAsAWhole_data() {
        QTest::addColumn<QString>("in");
        QTest::newRow("e as boolean") << R"({"i":1,"e":true})";
        // The enabled flag must be an integer; the tolerance for numbers as text that the id
        // enjoys does not extend to it.
        QTest::newRow("e as text") << R"({"i":1,"e":"1"})";
        QTest::newRow("name as number") << R"({"i":1,"n":5})";
        QTest::newRow("condition not a map") << R"({"i":1,"ifs":[[3]]})";
        QTest::newRow("group not a list") << R"({"i":1,"ifs":[{"t":1}]})";
        // The first group is valid, so this shows that an error in a later group still discards
        // what was already read.
        QTest::newRow("bad condition") << R"({"i":1,"ifs":[[{"t":1}],[{"t":0}]]})";
        QTest::newRow("bad action") << R"({"i":1,"thens":[{"t":1},{"t":99}]})";
        QTest::newRow("action not a map") << R"({"i":1,"thens":["x"]})";
    }
    void failsAsAWhole() {
        QFETCH(QString, in);
        QVERIFY_THROWS_EXCEPTION(AppError, IFTTM::fromMap(J(in)));
    }

    // Rules are equal when their ids are, whatever their names or flags. The operator therefore
    // cannot tell whether a rule was edited; compare the written forms for that.
    void equalityById() {
        QVERIFY(IFTTM::fromMap(J(R"({"i":2,"n":"a"})")) == IFTTM::fromMap(J(R"({"id":2,"n":"b","e":1})")));
        QVERIFY(!(IFTTM::fromMap(J(R"({"i":2})")) == IFTTM::fromMap(J(R"({"i":3})"))));
    }

    void deepCopyIsIndependent() {
        const IFTTM r = IFTTM::fromMap(J(R"({"i":1,"ifs":[[{"t":1,"i":0,"v":1}]],"thens":[{"t":20,"del":1}]})"));
        IFTTM c = r.deepCopy();
        // The casts rely on the types in the JSON above: t 1 builds an IfDIO and t 20 a ThenDelay.
        // Changing those codes would make the casts undefined.
        static_cast<IfDIO&>(*c.ifs[0][0]).i = 9;
        static_cast<ThenDelay&>(*c.thens[0]).seconds = 9;
        // If the copy shared its elements with r, the 9s written above would show up here in place
        // of 0 and 1.
        QCOMPARE(dumpJsonQ(r.toMap()),
                 QStringLiteral(R"({"i":1,"ifs":[[{"t":1,"i":0,"i2":null,"v":1.0}]],"thens":[{"t":20,"del":1}]})"));
    }
};
HALVO_TEST(TestRuleRecord)

#include "tst_rules.moc"
