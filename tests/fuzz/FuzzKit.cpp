/*
 * Supplies the random edits, the shared target list and the failure exit that the fuzz targets run
 * on. mutateJsonText parses a seed and edits its tree through mutateJson, which draws replacement
 * values from interestingValue. Text that does not parse, and about one seed in five regardless,
 * goes to mutateBytes instead. The mutators take their randomness from the caller's generator
 * alone, so the same generator state and input give the same result.
 */
#include "FuzzKit.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

namespace halvo::fuzz {

QList<Target>& targets() {
    // Built on the first call, so a Registration in another source file can append during static
    // initialisation whatever order the files come in.
    static QList<Target> list;
    return list;
}

QString dataDir() {
    // The variable wins over the compiled-in folder; set but empty, it counts as unset.
    const QByteArray env = qgetenv("HALVO_TEST_DATA");
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStringLiteral(HALVO_FUZZ_DATA);
}

void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "fuzz: check failed: %s (%s:%d)\n", condition, file, line);
    // Raises SIGABRT, which onSignal in FuzzMain.cpp catches to save the input.
    std::abort();
}

Json interestingValue(QRandomGenerator& rng) {
    static const std::vector<Json> values = [] {
        std::vector<Json> v;
        v.emplace_back(std::numeric_limits<int64_t>::min());
        v.emplace_back(std::numeric_limits<int64_t>::max());
        v.emplace_back(std::numeric_limits<uint64_t>::max());
        v.emplace_back(int64_t(-1));
        v.emplace_back(int64_t(0));
        v.emplace_back(int64_t(1));
        v.emplace_back(int64_t(2));
        v.emplace_back(int64_t(63));
        v.emplace_back(int64_t(64));
        v.emplace_back(int64_t(127));
        v.emplace_back(int64_t(128));
        v.emplace_back(int64_t(1439));
        v.emplace_back(int64_t(1440));
        v.emplace_back(int64_t(86400));
        // One past each end of the signed 32-bit range, here and on the next line.
        v.emplace_back(int64_t(2147483648LL));
        v.emplace_back(int64_t(-2147483649LL));
        v.emplace_back(1e308);
        v.emplace_back(-1e308);
        // Just beyond the int64_t maximum of about 9.22e18, so a cast from real to integer has no
        // valid result; the next line does the same below the minimum.
        v.emplace_back(9.3e18);
        v.emplace_back(-9.3e18);
        v.emplace_back(0.5);
        v.emplace_back(-0.0);
        v.emplace_back(true);
        v.emplace_back(false);
        v.emplace_back(nullptr);
        v.emplace_back("");
        v.emplace_back(" ");
        v.emplace_back("0x7fffffffffffffff");
        v.emplace_back("-9223372036854775809");
        v.emplace_back("velto-velto-M1");
        v.emplace_back("M1");
        v.emplace_back("\xd9\xa3\xdb\xb4");  // Arabic-Indic and Persian digits
        v.emplace_back("2024-01-01T00:00:00Z");
        v.emplace_back("9999-12-31T23:59:59.999999Z");
        v.emplace_back(Json::array());
        v.emplace_back(Json::object());
        return v;
    }();
    return values[rng.bounded(int(values.size()))];
}

namespace {
// Every node of the value, parents before children.
void collect(Json& v, std::vector<Json*>& out, int depth) {
    // The parent goes in first, so the list holds at least the root. The pointers reach into the
    // tree itself and hold only until it changes.
    out.push_back(&v);
    // Bounds the recursion: a node at depth 41 is still listed, but its children are not.
    if (depth > 40) return;
    if (v.is_structured())
        for (auto it = v.begin(); it != v.end(); ++it) collect(*it, out, depth + 1);
}

const char* const kKeys[] = {"t",  "mid", "i",  "n",    "e",   "ss",  "es",   "wd",     "fe",   "per", "zones",
                             "sid", "dur", "del", "cmd", "uat", "v_c", "_c",  "douts",  "items", "params",
                             "method", "header", "payload", "src", "type", "st", "et", "tz_off", "time", "h", "m", "s"};
}  // namespace

void mutateJson(Json& value, QRandomGenerator& rng) {
    // Collected afresh on each call, because one edit can free or move nodes the old pointers
    // named.
    std::vector<Json*> nodes;
    collect(value, nodes, 0);
    Json& node = *nodes[rng.bounded(int(nodes.size()))];
    switch (rng.bounded(8)) {
    case 0:
    case 1:
    case 2: node = interestingValue(rng); break;
    case 3:
        // An empty object has no key to remove and bounded() needs a positive limit, so it is
        // replaced like a scalar.
        if (node.is_object() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, rng.bounded(int(node.size())));
            node.erase(it);
        } else {
            node = interestingValue(rng);
        }
        break;
    case 4:
        if (node.is_object()) node[kKeys[rng.bounded(int(std::size(kKeys)))]] = interestingValue(rng);
        else if (node.is_array()) node.push_back(interestingValue(rng));
        else node = Json::array({node});
        break;
    case 5: {
        // A copy of another subtree (may repeat a record or a list element).
        const Json copy = *nodes[rng.bounded(int(nodes.size()))];
        // The copy was taken by value because the source may be node itself, its ancestor or its
        // child, which this write could destroy.
        if (node.is_array()) node.push_back(copy);
        else node = copy;
        break;
    }
    // Nests the node one level deeper: 5 can become {"t":5}.
    case 6: node = Json::object({{kKeys[rng.bounded(int(std::size(kKeys)))], node}}); break;
    default:
        // The shift is -2 to 2. Unsigned arithmetic is defined at the ends: the int64_t maximum
        // plus 2 becomes the minimum plus 1.
        if (node.is_number_integer()) {
            // Wraps at the ends of the range instead of overflowing.
            const auto v = static_cast<uint64_t>(node.get<int64_t>());
            node = static_cast<int64_t>(v + uint64_t(rng.bounded(5)) - 2);
        } else if (node.is_string()) {
            // Doubles the text, "ab" to "abab"; an empty one would stay empty, so it becomes "x".
            std::string s = node.get<std::string>();
            s.append(s.empty() ? std::string("x") : s);
            node = s;
        } else {
            node = interestingValue(rng);
        }
    }
}

QByteArray mutateBytes(QByteArray b, QRandomGenerator& rng) {
    static const char interesting[] = {'\0', '\x01', '"', '\\', '[', ']', '{', '}', ',', ':', '-', '0', '9', '\x7f', '\xc0', '\xff'};
    const int edits = 1 + rng.bounded(4);
    for (int e = 0; e < edits; ++e) {
        // An earlier cut at position 0 can leave nothing, and bounded() below needs a positive
        // size.
        if (b.isEmpty()) {
            b.append(interesting[rng.bounded(int(sizeof interesting))]);
            continue;
        }
        const int at = rng.bounded(int(b.size()));
        switch (rng.bounded(6)) {
        case 0: b[at] = char(b[at] ^ (1 << rng.bounded(8))); break;
        case 1: b[at] = interesting[rng.bounded(int(sizeof interesting))]; break;
        case 2: b.truncate(at); break;
        case 3: b.remove(at, 1 + rng.bounded(8)); break;
        // Repeats a piece of 1 to 32 bytes, shorter when the piece starts near the end, since
        // mid() stops there.
        case 4: b.insert(at, b.mid(rng.bounded(int(b.size())), 1 + rng.bounded(32))); break;
        default: b.insert(at, interesting[rng.bounded(int(sizeof interesting))]);
        }
    }
    return b;
}

QByteArray mutateJsonText(const QByteArray& seed, QRandomGenerator& rng) {
    if (rng.bounded(5) == 0) return mutateBytes(seed, rng);
    std::optional<Json> j = parseJson(seed);
    if (!j) return mutateBytes(seed, rng);
    const int rounds = 1 + rng.bounded(3);
    for (int i = 0; i < rounds; ++i) mutateJson(*j, rng);
    return QByteArray::fromStdString(dumpJson(*j));
}

}  // namespace halvo::fuzz
