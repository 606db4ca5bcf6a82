/*
 * Strips secrets, phone numbers and RF codes out of JSON values and free text.
 * sanitizeSupportValue starts the recursive walk, which judges entries by their key and by the map
 * around them and hands the strings it keeps to sanitizeSupportText. That function sends a text
 * that is itself a JSON map or list back through the walk, then runs the ordered textRules and the
 * phone mask over the result. Context travels down by value in Walk, so one branch cannot affect
 * another.
 */
#include "core/support/SupportSanitizer.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace halvo {

namespace {

// ECMAScript's \s spelled out: PCRE2's \s lacks NBSP, U+FEFF and the Unicode spaces.
const QString kSanitizerWs = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
    "\\x{3000}\\x{FEFF}");

// An invalid expression matches nothing, so a mistake in a pattern would let secrets through
// silently; the assertion stops on it where assertions are on.
QRegularExpression caseless(const QString& pattern) {
    QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    Q_ASSERT_X(re.isValid(), "SupportSanitizer", qPrintable(re.errorString() + u' ' + pattern));
    return re;
}

// Adds its own brackets, so it fits only a \s outside brackets. A pattern with "[^\s" must go
// through notWs first, which puts the bare characters into the class already open.
QString ws(QString pattern) { return pattern.replace(QLatin1String("\\s"), u'[' + kSanitizerWs + u']'); }
QString notWs(QString pattern) { return pattern.replace(QLatin1String("[^\\s"), QStringLiteral("[^") + kSanitizerWs); }

// The word must be set off by "_", "-" or an end of the key: "wifi-token" matches, "tempToken" and
// "tokenCount" do not. \z is stricter than $, which also matches before a final line break.
const QRegularExpression& secretKeyPattern() {
    static const QRegularExpression re = caseless(QStringLiteral(
        "(^|[_-])(password|passwd|pwd|token|authorization|secret|claimcode|claim_code|privatekey|private_key|apikey|"
        "api_key|access_token|refresh_token|fcmtoken|fcm_token|wifi_password)(\\z|[_-])"));
    return re;
}

const QRegularExpression& whiteSpaceRun() {
    static const QRegularExpression re(u'[' + kSanitizerWs + QStringLiteral("]+"));
    return re;
}

struct TextRule {
    QRegularExpression re;
    bool keepFirstGroup;
    QString replacement;
};

// Each rule works on the output of the one before. Bearer and basic come first because the
// named-value rule stops at white space: of "Authorization: Bearer abc" it would leave abc. The
// quoted-name rule passes over values that begin with "[removed ", so "token":"[removed
// credential]", as the walk leaves it, keeps its name.
const std::vector<TextRule>& textRules() {
    static const std::vector<TextRule> rules = [] {
        const QString secretWords = QStringLiteral(
            "password|passwd|pwd|token|authorization|secret|claim[_-]?code|private[_-]?key|api[_-]?key|"
            "access[_-]?token|refresh[_-]?token|fcm[_-]?token|wifi[_-]?password");
        std::vector<TextRule> v;
        // Credentials, their names included.
        v.push_back(
            {caseless(ws(QStringLiteral("\\b(?:bearer|basic)\\s+[A-Za-z0-9._~+/=-]+"))), false, kRemovedCredential});
        v.push_back({caseless(ws(notWs(QStringLiteral("\\b(?:%1)\\s*[:=]\\s*[^\\s,;]+").arg(secretWords)))), false,
                     kRemovedCredential});
        // Forms the two above miss: quoted names ("token":"…"), names that end in a secret
        // word ("tempToken=…", "X-Local-Token: …"), assertions and signed tokens.
        v.push_back(
            {caseless(ws(QStringLiteral(
                             "[\"']?[A-Za-z0-9_-]*(?:password|passwd|pwd|token|tokenm|secret|assertion|signature|mqp|"
                             "psk|apikey|api_key)[\"']?\\s*[:=]\\s*(?![\"']?\\[removed )"
                             "(?:\"(?:[^\"\\\\]|\\\\.)*\"|'[^']*'|[^%1,;\"'}\\]]+)")
                             .arg(kSanitizerWs))),
             false, kRemovedCredential});
        // Three Base64url parts joined by dots, the shape of a JSON Web Token, found even without
        // a name before it. Base64 tells upper from lower case, so this rule is not caseless.
        v.push_back({QRegularExpression(QStringLiteral("\\beyJ[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+")),
                     false, kRemovedCredential});
        // Raw RF codes.
        v.push_back({caseless(ws(QStringLiteral("\\brf(?:_?code)?\\s*[:=]\\s*[\"']?(?:0x[0-9a-f]+|\\d+)[\"']?"))),
                     false, kRemovedRfCode});
        // Group 1 keeps the name and separator: "code": 1234 becomes "code": [removed RF code].
        // The rule above has already taken unquoted rf names whole; a quoted "rfcode" reaches this
        // one.
        v.push_back({caseless(ws(QStringLiteral(
                         "([\"']?(?:rfcode|rf_code|code|c)[\"']?\\s*[:=]\\s*)[\"']?(?:0x[0-9a-f]+|\\d+)[\"']?"))),
                     true, kRemovedRfCode});
        return v;
    }();
    return rules;
}

// Every match of re replaced by what fn makes of it.
QString replaceMatches(const QRegularExpression& re, const QString& text,
                       const std::function<QString(const QRegularExpressionMatch&)>& fn) {
    auto it = re.globalMatch(text);
    if (!it.hasNext()) return text;
    QString out;
    qsizetype last = 0;
    // Offsets refer to the original text, so replacements of another length do not shift them, and
    // replaced text is not searched again.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += fn(m);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString applySanitizerRule(const TextRule& rule, const QString& text) {
    return replaceMatches(rule.re, text, [&rule](const QRegularExpressionMatch& m) -> QString {
        return rule.keepFirstGroup ? m.captured(1) + rule.replacement : rule.replacement;
    });
}

// ---- phone numbers -------------------------------------------------------------------

QString maskedPhone(const QString& text) {
    // "+98 912 345 6789" keeps 6789; with fewer than four digits none are shown.
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return QStringLiteral("\u2022\u2022\u2022\u2022 ") + (digits.size() >= 4 ? digits.right(4) : QString());
}

// International numbers ("+98 912 345 6789"), national ones ("09123456789") and bare
// runs of 10 to 15 digits. Runs of 10 or 13 digits that start with 1 are unix times in
// seconds or milliseconds, which diagnostics need, and stay.
QString maskPhonesInText(const QString& text) {
    // The look-arounds refuse a neighbouring letter, digit or "_", so no part of an identifier or
    // of a 16-digit run is taken for a phone number.
    static const QRegularExpression re(
        QStringLiteral("(?<![A-Za-z0-9_+])(?:\\+[0-9](?:[ -]?[0-9]){7,14}|0[0-9]{9,13}|[0-9]{10,15})(?![A-Za-z0-9_])"));
    return replaceMatches(re, text, [](const QRegularExpressionMatch& m) -> QString {
        const QString found = m.captured(0);
        // A number written with "+" fails startsWith, so "+1" numbers are masked whatever their
        // length.
        const bool unixTime = found.startsWith(u'1') && (found.size() == 10 || found.size() == 13);
        return unixTime ? found : maskedPhone(found);
    });
}

// ---- keys ----------------------------------------------------------------------------

// The words of a key: split at "_", "-", white space and lower-to-upper case changes.
QStringList keyWords(const QString& key) {
    QStringList words;
    QString cur;
    QChar prev;
    for (QChar c : key) {
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum) {
            if (!cur.isEmpty()) words << cur.toLower();
            cur.clear();
        } else {
            // A capital after a capital does not split, so "APIKey" stays one word, "apikey",
            // which extraSecretKey knows.
            if (!cur.isEmpty() && c.isUpper() && (prev.isLower() || prev.isDigit())) {
                words << cur.toLower();
                cur.clear();
            }
            cur += c;
        }
        prev = c;
    }
    if (!cur.isEmpty()) words << cur.toLower();
    return words;
}

// Keys that hold credentials of this system although the documented pattern misses them:
// camel-case names (tempToken, newToken, localToken), the module's MQTT token and
// password ("tokenm", "mqp"), the local token parameter "lt", the local actor context
// "_ac" and the parts of a signed assertion.
bool extraSecretKey(const QString& key) {
    // Compared whole and with punctuation kept: "_ac" is hit, "ac" is not, and neither is "salt"
    // for its "lt".
    static const QSet<QString> exact{QStringLiteral("tokenm"), QStringLiteral("mqp"), QStringLiteral("lt"),
                                     QStringLiteral("_ac"),    QStringLiteral("sig"), QStringLiteral("psk")};
    if (exact.contains(key.trimmed().toLower())) return true;
    static const QSet<QString> words{QStringLiteral("password"),   QStringLiteral("passwd"),
                                     QStringLiteral("pwd"),        QStringLiteral("token"),
                                     QStringLiteral("tokens"),     QStringLiteral("authorization"),
                                     QStringLiteral("secret"),     QStringLiteral("secrets"),
                                     QStringLiteral("assertion"),  QStringLiteral("assertions"),
                                     QStringLiteral("signature"),  QStringLiteral("apikey"),
                                     QStringLiteral("privatekey"), QStringLiteral("claimcode"),
                                     QStringLiteral("cookie"),     QStringLiteral("credential"),
                                     QStringLiteral("credentials")};
    // The secret word names what the value is when it ends the key: "tempToken" is a token,
    // "tokenCount" is not.
    const QStringList w = keyWords(key);
    if (w.isEmpty()) return false;
    if (words.contains(w.last())) return true;
    // Joins the last two words only: "wifiApiKey" gives "apikey" and is hit, "apiKeyCount" gives
    // "keycount" and is not.
    return w.size() >= 2 && words.contains(w[w.size() - 2] + w.last());  // api_key, claimCode
}

// A phone word counts anywhere in the key, as in "phoneNumber", but "ph" must be the whole compact
// key, so "graph" is not hit.
bool phoneKey(const QString& key) {
    static const QSet<QString> exact{QStringLiteral("ph"), QStringLiteral("msisdn")};
    if (exact.contains(supportCompactKey(key))) return true;
    static const QSet<QString> words{QStringLiteral("phone"), QStringLiteral("phones"), QStringLiteral("mobile"),
                                     QStringLiteral("recipients")};
    for (const QString& w : keyWords(key))
        if (words.contains(w)) return true;
    return false;
}

// This set and the two below hold compact forms and must be asked with supportCompactKey's result;
// an entry with a capital or "_" would never match.
const QSet<QString>& securityCodeKeys() {
    static const QSet<QString> s{QStringLiteral("c"), QStringLiteral("code"), QStringLiteral("rfcode"),
                                 QStringLiteral("securitycode")};
    return s;
}
const QSet<QString>& rfCodeCollectionKeys() {
    static const QSet<QString> s{QStringLiteral("rfs"), QStringLiteral("rfcodes"),
                                 QStringLiteral("radiofrequencycodes")};
    return s;
}
const QSet<QString>& securitySensorCollectionKeys() {
    static const QSet<QString> s{QStringLiteral("sss"), QStringLiteral("sssensors"), QStringLiteral("securitysensors"),
                                 QStringLiteral("securitysystemsensors")};
    return s;
}

// The value of the map's first entry whose compact key is one of typeKeys.
const Json* firstTypeEntry(const Json& map, std::initializer_list<const char*> typeKeys) {
    // The map's own order decides, not that of typeKeys: of "type" and "t" the one met first wins,
    // even if it is null. The pointer is into map and lives no longer than it.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString ck = supportCompactKey(toQ(it.key()));
        for (const char* k : typeKeys)
            if (ck == QLatin1String(k)) return &it.value();
    }
    return nullptr;
}

QString valueText(const Json& v) {
    if (v.is_string()) return toQ(v.get<std::string>());
    return QString::fromStdString(dumpJson(v));
}

// A packet or request about RF codes ("NotifyRFCode", "rf.codes_get_all" …): every code
// field inside it, at any depth, is a raw RF code.
bool isRfPacket(const Json& map) {
    const Json* method = firstTypeEntry(map, {"method"});
    if (!method || !method->is_string()) return false;
    const QString cm = supportCompactKey(valueText(*method));
    return cm == QLatin1String("notifyrfcode") || cm.startsWith(QLatin1String("rf"));
}

// A direct-alert method ({"m": "dsms"/"dcal", "u": [phones]}).
bool isDirectMethod(const Json& map) {
    const Json* m = json::find(map, "m");
    if (!m || !m->is_string()) return false;
    const QString v = supportCompactKey(valueText(*m));
    return v == QLatin1String("dsms") || v == QLatin1String("dcal");
}

// A signed local actor assertion: "ar" and "sig" side by side.
bool isAssertion(const Json& map) { return json::has(map, "ar") && json::has(map, "sig"); }

// What a value inherits from those around it. omitSecurityCode, rfScope and phone stay set for
// everything below once they are set; the two collection flags last one level, as each child's are
// worked out anew from its own key.
struct Walk {
    SanitizeOptions opt;
    bool rfScope = false;  // inside an RF packet: every code field goes
    bool phone = false;    // under a phone key: every scalar is masked
};

constexpr int kMaxDepth = 128;

Json walk(const Json& v, const QString* key, Walk w, int depth) {
    // Bounds the recursion, so deeply nested input cannot exhaust the stack; the starting value
    // has depth 0.
    if (depth > kMaxDepth) return jsonText(QStringLiteral("[removed nested data]"));
    if (key) {
        // Makes "wifi password" match as "wifi_password". A hit replaces the whole value, maps and
        // lists included, before anything in it is looked at.
        QString k = *key;
        k.replace(whiteSpaceRun(), QStringLiteral("_"));
        if (secretKeyPattern().match(k).hasMatch() || extraSecretKey(*key)) return jsonText(kRemovedCredential);
        if (phoneKey(*key)) w.phone = true;
    }
    if (v.is_object()) {
        // Read from the untouched map before the loop, because they depend on sibling entries that
        // may come later.
        const bool rfCondition = isRfIfttCondition(v);
        const bool rfPacket = isRfPacket(v);
        const bool directMethod = isDirectMethod(v);
        const bool assertion = isAssertion(v);
        Json out = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            const QString k = toQ(it.key());
            const QString ck = supportCompactKey(k);
            // An RF condition drops codes from its own map only, so {"t":60,"c":123} becomes
            // {"t":60}; an RF packet also passes rfScope down to its children.
            const bool omitHere = w.opt.omitSecurityCode || rfCondition || rfPacket || w.rfScope;
            if (omitHere && securityCodeKeys().contains(ck)) continue;
            // No key rule knows "ar", so it is removed here; "sig" falls to extraSecretKey in the
            // walk.
            if (assertion && k == QLatin1String("ar")) {
                out[it.key()] = jsonText(kRemovedCredential);
                continue;
            }
            Walk child;
            child.opt.omitSecurityCode = w.opt.omitSecurityCode;
            child.opt.rfCodeCollection = rfCodeCollectionKeys().contains(ck);
            child.opt.securitySensorCollection = securitySensorCollectionKeys().contains(ck);
            child.rfScope = w.rfScope || rfPacket;
            child.phone = w.phone || (directMethod && k == QLatin1String("u"));
            out[it.key()] = walk(it.value(), &k, child, depth + 1);
        }
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& e : v) {
            Walk child;
            // A list of RF codes strips every element, a sensor list only the RF ones: under
            // "sss", {"t":1,"c":5} loses "c" while {"t":2,"c":7} keeps it.
            child.opt.omitSecurityCode = w.opt.omitSecurityCode || w.opt.rfCodeCollection ||
                                         (w.opt.securitySensorCollection && isRfSecurityEntry(e));
            child.rfScope = w.rfScope;
            child.phone = w.phone;
            out.push_back(walk(e, nullptr, child, depth + 1));
        }
        return out;
    }
    // Numbers turn into masked text as well; booleans and null pass unchanged.
    if (w.phone && (v.is_string() || v.is_number())) return jsonText(maskedPhone(valueText(v)));
    // The string may hold JSON and re-enter the walk; this ends because a decoded string is
    // shorter than the JSON text that held it.
    if (v.is_string()) return jsonText(sanitizeSupportText(toQ(v.get<std::string>())));
    return v;
}

}  // namespace

QString supportCompactKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (QChar c : key.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) out += c;
    return out;
}

bool matchesSecretKeyPattern(const QString& key) {
    QString k = key;
    k.replace(whiteSpaceRun(), QStringLiteral("_"));
    return secretKeyPattern().match(k).hasMatch();
}

bool isRfIfttCondition(const Json& value) {
    if (!value.is_object()) return false;
    const Json* t = firstTypeEntry(value, {"t", "type"});
    if (!t || t->is_null()) return false;
    // 60 and 60.0 both count; the text "60" does not.
    if (t->is_number()) return t->get<double>() == 60.0;
    return supportCompactKey(valueText(*t)) == QLatin1String("rftrigger");
}

bool isRfSecurityEntry(const Json& value) {
    if (!value.is_object()) return false;
    const Json* t = firstTypeEntry(value, {"t", "type", "sensortype"});
    if (!t || t->is_null()) return false;
    std::optional<int64_t> n;
    // Tested first because is_number_integer is true of unsigned numbers too. A value beyond int64
    // leaves n unset instead of wrapping to a negative one.
    if (t->is_number_unsigned()) {
        if (t->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max())) n = int64_t(t->get<uint64_t>());
    } else if (t->is_number_integer()) {
        n = t->get<int64_t>();
    } else if (t->is_number()) {
        n = json::truncToInt(t->get<double>());
    } else if (t->is_string()) n = json::parseIntText(toQ(t->get<std::string>()).trimmed());
    if (n && (*n == 1 || *n == 10)) return true;
    static const QSet<QString> words{QStringLiteral("rf"), QStringLiteral("wirelessrf"),
                                     QStringLiteral("wirelessrfsensor"), QStringLiteral("rfremote")};
    return words.contains(supportCompactKey(valueText(*t)));
}

// The key given here is checked only for secret and phone names. A list passed on its own under
// "rfs" or "sss" needs its collection flag set in options, since the walk derives those flags only
// for entries of a map.
Json sanitizeSupportValue(const Json& value, const QString* key, SanitizeOptions options) {
    Walk w;
    w.opt = options;
    return walk(value, key, w, 0);
}

QString sanitizeSupportText(const QString& text) {
    QString out = text;
    if (const std::optional<Json> j = parseJson(text.toUtf8()); j && (j->is_object() || j->is_array())) {
        try {
            out = dumpJsonQ(sanitizeSupportValue(*j));
        } catch (const std::exception&) {
            out = text;
        }
    }
    // Runs over the original text too when the JSON pass threw. Phones come last: masked first,
    // "code=9123456789" would become "code=•••• 6789", which the RF rule no longer matches, and
    // four digits of the code would stay.
    for (const TextRule& rule : textRules()) out = applySanitizerRule(rule, out);
    return maskPhonesInText(out);
}

}  // namespace halvo
