#pragma once
// Record tests: JSON from test text, and the round-trip check most record tables share.
#include "core/json/Json.h"
#include "core/util/AppError.h"

#include <QHash>
#include <QString>
#include <QTest>
#include <functional>

namespace halvo::test {

inline Json J(const QString& text) {
    auto j = parseJson(text.toUtf8());
    if (!j) qFatal("bad JSON in test: %s", qPrintable(text));
    return *j;
}

// Reads a map with a record's reader and gives the text its writer writes.
using Rewrite = std::function<QString(const Json&)>;
template <class Record>
QString rewritten(const Json& map) {
    return dumpJsonQ(Record::fromMap(map).toMap());
}

enum class Rewrites { Once, AndAgain };

// `in` must be written as `out`; with AndAgain, writing what was written must change nothing
// (records whose reader renames a key, such as a revision read from "_c", use Once).
inline void compareRewrite(const Rewrite& rewrite, const QString& in, const QString& out,
                           Rewrites mode = Rewrites::AndAgain) {
    QCOMPARE(rewrite(J(in)), out);
    if (mode == Rewrites::AndAgain) QCOMPARE(rewrite(J(out)), out);
}

// Tables that cover several records name each row's record family.
using Families = QHash<QString, Rewrite>;

inline Rewrite familyOf(const Families& families, const QString& family) {
    const Rewrite rewrite = families.value(family);
    if (!rewrite) qFatal("unknown record family: %s", qPrintable(family));
    return rewrite;
}

// Columns and bodies of such tables: "family", "in" and (for a round trip) "out".
inline void addFamilyColumns(bool withOut) {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("in");
    if (withOut) QTest::addColumn<QString>("out");
}
inline void compareFamilyRewrite(const Families& families) {
    QFETCH(QString, family);
    QFETCH(QString, in);
    QFETCH(QString, out);
    compareRewrite(familyOf(families, family), in, out);
}
inline void expectFamilyFailure(const Families& families) {
    QFETCH(QString, family);
    QFETCH(QString, in);
    QVERIFY_THROWS_EXCEPTION(AppError, familyOf(families, family)(J(in)));
}

// Both wire generations of a record: `in` is written as `current` (toMap) and as `legacy`
// (toMap_v0); the current form reads back unchanged, and with legacyReadsBack so does the
// legacy form, to the current one.
template <class Record>
void compareGenerations(const QString& in, const QString& current, const QString& legacy, bool legacyReadsBack) {
    const Record r = Record::fromMap(J(in));
    QCOMPARE(dumpJsonQ(r.toMap()), current);
    QCOMPARE(dumpJsonQ(r.toMap_v0()), legacy);
    QCOMPARE(rewritten<Record>(J(current)), current);
    if (legacyReadsBack) QCOMPARE(rewritten<Record>(J(legacy)), current);
}

}  // namespace halvo::test
