#pragma once
// Shared parts of the fuzz loops: the random source, the mutators and the registry of
// targets. A target takes one input and returns whether the code under test accepted it;
// a crash, a sanitizer report or a broken invariant (FUZZ_CHECK) ends the run.
#include "core/json/Json.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <functional>

namespace halvo::fuzz {

struct Target {
    QString name;
    QString about;
    // Inputs to start from (each mutated many times).
    std::function<QList<QByteArray>()> seeds;
    // Turns a seed into a new input; the default mix below when empty.
    std::function<QByteArray(const QByteArray&, QRandomGenerator&)> mutate;
    // Runs one input; true when it was accepted (only counted).
    std::function<bool(const QByteArray&)> run;
};

QList<Target>& targets();
struct Registration {
    explicit Registration(Target t) { targets().append(std::move(t)); }
};

// Values that sit at the edges of what records and parsers meet: the ends of the 64-bit
// range, zero and one, times of day, huge reals, empty and odd texts, deep nesting.
Json interestingValue(QRandomGenerator& rng);
// Changes one node of a JSON value: another interesting value, a removed or added key, a
// copied subtree, a value wrapped in a list or map.
void mutateJson(Json& value, QRandomGenerator& rng);
// Flips, sets, cuts, repeats and inserts bytes.
QByteArray mutateBytes(QByteArray bytes, QRandomGenerator& rng);
// For JSON inputs: a tree mutation of the parsed seed most of the time, bytes otherwise.
QByteArray mutateJsonText(const QByteArray& seed, QRandomGenerator& rng);

// Ends the run with the message when the condition fails (kept in release builds too).
[[noreturn]] void fail(const char* condition, const char* file, int line);
#define FUZZ_CHECK(c) ((c) ? void(0) : ::halvo::fuzz::fail(#c, __FILE__, __LINE__))

// Where the seed files of the tests live (tests/data).
QString dataDir();

}  // namespace halvo::fuzz
