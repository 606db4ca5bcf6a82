#include "core/log/LogA.h"

#include "core/time/Timestamp.h"

#include <QHash>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace halvo {

namespace {
struct LogState {
    // Start-up configures the real level; until then info passes.
    LogA::Level level = LogA::Level::Info;
    QList<LogA::Entry> entries;
    QHash<QString, QString> lastValues;
    qsizetype keptChars = 0;  // of the entries' messages
    bool print = true;
};
LogState& state() {
    static LogState s;
    return s;
}
constexpr int kMaxEntries = 1000;
constexpr int kDropOnOverflow = 50;

// The first `keep` characters, never ending on half a surrogate pair.
QString head(const QString& text, qsizetype keep) {
    if (text.size() <= keep) return text;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
    return text.left(keep);
}

void log(LogA::Level level, const QString& message, const QString& error, const QString& stack) {
    if (!LogA::passes(level)) return;
    auto& s = state();
    QString text = message;
    if (!error.isEmpty()) text += u'\n' + error;
    if (!stack.isEmpty()) text += u'\n' + stack;
    // Redaction reads the text several times over: it gets a bounded piece (with room for
    // a secret that starts before the final cut), and the final cut comes after it, so no
    // secret is left half-hidden.
    const qsizetype whole = text.size();
    text = LogA::redact(head(text, 4 * LogA::kMaxEntryChars));
    if (text.size() > LogA::kMaxEntryChars || whole > 4 * LogA::kMaxEntryChars)
        text = head(text, LogA::kMaxEntryChars) + QStringLiteral("\u2026 (cut, %1 characters in all)").arg(whole);
    const int severity = static_cast<int>(level);
    // Work that runs off the UI thread (opening the database) may log too.
    static std::mutex writing;
    const std::lock_guard<std::mutex> lock(writing);
    if (s.print) {
        const QByteArray line = text.toUtf8();
        std::fprintf(stderr, "[LogA] %d: %s\n", severity, line.constData());
    }
    s.entries.append({QDateTime::currentDateTime(), level, text});
    s.keptChars += text.size();
    if (s.entries.size() > kMaxEntries) {
        for (int i = 0; i < kDropOnOverflow; ++i) s.keptChars -= s.entries.at(i).message.size();
        s.entries.remove(0, kDropOnOverflow);
    }
    // Bounded in bytes too: long entries leave fewer of them.
    qsizetype drop = 0;
    while (s.keptChars > LogA::kMaxKeptChars && drop < s.entries.size() - 1)
        s.keptChars -= s.entries.at(drop++).message.size();
    if (drop > 0) s.entries.remove(0, drop);
}

// ---- redaction ----------------------------------------------------------------------
// The patterns are written for ECMAScript semantics; PCRE2 differs in what \s covers, so
// the white-space class is spelled out (JS \s includes NBSP, U+FEFF, line/paragraph
// separators and all space separators).
const QString kWs = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
    "\\x{3000}\\x{FEFF}");
const QString kS = u'[' + kWs + u']';             // one white-space character
const QString kNotCommaWs = QStringLiteral("[^,") + kWs + u']';  // neither comma nor white space

struct RedactionRule {
    QRegularExpression re;
    std::function<QString(const QRegularExpressionMatch&)> replace;
};

// key part: the key, an optional closing quote, spaces and ":" or "=".
QString keyPart(const QString& keys) { return QStringLiteral("(\"?\\b(?:%1)\\b\"?%2*[:=]%2*)").arg(keys, kS); }

RedactionRule rule(const QString& pattern, bool caseless,
                   std::function<QString(const QRegularExpressionMatch&)> replace) {
    QRegularExpression::PatternOptions opts = QRegularExpression::NoPatternOption;
    if (caseless) opts |= QRegularExpression::CaseInsensitiveOption;
    RedactionRule r{QRegularExpression(pattern, opts), std::move(replace)};
    Q_ASSERT_X(r.re.isValid(), "LogA", qPrintable(r.re.errorString()));
    return r;
}

auto keepKeyThen(QString replacement) {
    return [replacement](const QRegularExpressionMatch& m) -> QString { return m.captured(1) + replacement; };
}

const std::vector<RedactionRule>& rules() {
    static const std::vector<RedactionRule> list = [] {
        const QString redacted = QStringLiteral("<REDACTED>");
        // A quoted JSON string value (escapes included) that is not already a marker.
        const QString quotedValue = QStringLiteral("\"(?!<(?:JWT|REDACTED|RF_CODE)>\")(?:[^\"\\\\]|\\\\.)+\"");
        std::vector<RedactionRule> v;
        // 1-8: the base rules, in this order.
        v.push_back(rule(QStringLiteral("\\beyJ[a-zA-Z0-9_-]+\\.[a-zA-Z0-9_-]+\\.[a-zA-Z0-9_-]+\\b"), false,
                         [](const QRegularExpressionMatch&) { return QStringLiteral("<JWT>"); }));
        v.push_back(rule(keyPart(QStringLiteral("token")) + QStringLiteral("([A-Za-z0-9._-]{10,})"), true,
                         keepKeyThen(redacted)));
        v.push_back(
            rule(keyPart(QStringLiteral("fcmToken")) + u'(' + kNotCommaWs + QStringLiteral("+)"), true, keepKeyThen(redacted)));
        v.push_back(
            rule(keyPart(QStringLiteral("authorization")) + u'(' + kNotCommaWs + QStringLiteral("+)"), true, keepKeyThen(redacted)));
        v.push_back(rule(keyPart(QStringLiteral("refreshToken")) + QStringLiteral("([A-Za-z0-9._-]{10,})"), true,
                         keepKeyThen(redacted)));
        v.push_back(rule(keyPart(QStringLiteral("deviceId")) + QStringLiteral("([A-Za-z0-9-]{6,})"), true,
                         keepKeyThen(redacted)));
        v.push_back(
            rule(keyPart(QStringLiteral("phone")) + QStringLiteral("(\\+?\\d{8,15})"), true, keepKeyThen(redacted)));
        v.push_back(rule(QStringLiteral("(\\brf(?:_?code)?%1*[:=]%1*)[\"']?(?:0x[0-9a-f]+|\\d+)[\"']?").arg(kS), true,
                         keepKeyThen(QStringLiteral("<RF_CODE>"))));

        // Added so that no secret reaches the log in the forms the rules above miss.
        // Quoted JSON values of the secret keys (the rules above skip quoted values).
        v.push_back(rule(keyPart(QStringLiteral("token|refreshToken|tempToken|deviceId|phone")) + quotedValue, true,
                         keepKeyThen(u'"' + redacted + u'"')));
        // "Authorization: Bearer x": rule 4 took only the scheme word; drop the credential
        // that follows (a run of 6+ characters with a digit or token punctuation, so a
        // plain word after the header is left alone).
        v.push_back(rule(QStringLiteral("(\"?\\bauthorization\\b\"?%1*[:=]%1*<REDACTED>)%1+"
                                        "(?=[^,\"%2]*[0-9._~+/=-])[^,\"%2]{6,}")
                             .arg(kS, kWs),
                         true, [](const QRegularExpressionMatch& m) { return m.captured(1); }));
        // The credential after "Bearer " anywhere else.
        v.push_back(rule(QStringLiteral("(\\bBearer%1+)(?!<)[^,\"'%2]+").arg(kS, kWs), true, keepKeyThen(redacted)));
        // Password-like keys, quoted or not.
        v.push_back(rule(keyPart(QStringLiteral("password|pass|psk|secret|tempToken|mqp")) + quotedValue, true,
                         keepKeyThen(u'"' + redacted + u'"')));
        v.push_back(rule(keyPart(QStringLiteral("password|pass|psk|secret|tempToken|mqp")) +
                             QStringLiteral("(?![\"<])[^,;}\\]\"%1]+").arg(kWs),
                         true, keepKeyThen(redacted)));
        // Device ids made as "w" + identity hold "_" or "." that rule 6 stops at: the rest
        // after a partly redacted value, and whole values rule 6 did not take.
        v.push_back(rule(QStringLiteral("(\"?\\bdeviceId\\b\"?%1*[:=]%1*<REDACTED>)[A-Za-z0-9._-]+").arg(kS), true,
                         [](const QRegularExpressionMatch& m) { return m.captured(1); }));
        v.push_back(rule(keyPart(QStringLiteral("deviceId")) + QStringLiteral("w[A-Za-z0-9._-]*[._][A-Za-z0-9._-]*"),
                         true, keepKeyThen(redacted)));

        // Forms that still passed in clear through the rules above.
        // Tokens in URL queries: the module socket's "lt" and the cloud socket's
        // form-encoded "token" (whose "%2B" stopped the token rule half-way).
        v.push_back(rule(QStringLiteral("([?&](?:lt|token)=)(?!<(?:JWT|REDACTED)>(?:[&#\\s\"',]|$))[^&#\\s\"',]+"),
                         true, keepKeyThen(redacted)));
        // The secret store's entries named with their values: "localAuthToken.<id>" and
        // "localAuthPassword.<id>", quoted (JSON) or not; and the Wi-Fi password key "wp".
        const QString secretKeys =
            QStringLiteral("(\"?\\b(?:wp|localAuth(?:Token|Password)\\.[A-Za-z0-9_.:-]*)\"?%1*[:=]%1*)").arg(kS);
        v.push_back(rule(secretKeys + quotedValue, true, keepKeyThen(u'"' + redacted + u'"')));
        v.push_back(rule(secretKeys + QStringLiteral("(?![\"<])[^,;}\\]\"%1]+").arg(kWs), true, keepKeyThen(redacted)));
        // "Token <x>" (an authorization scheme) and tokens that error texts quote after the
        // word: a run of 8+ token characters holding a digit or token punctuation, or 20+
        // letters, so a plain word after "token" stays.
        v.push_back(rule(QStringLiteral("(\\btoken%1+[\"']?)(?!<)(?:(?=[A-Za-z0-9._~+/=-]*[0-9._~+/=])"
                                        "[A-Za-z0-9._~+/=-]{8,}|[A-Za-z]{20,})")
                             .arg(kS),
                         true, keepKeyThen(redacted)));
        return v;
    }();
    return list;
}

QString applyRule(const RedactionRule& r, const QString& text) {
    auto it = r.re.globalMatch(text);
    if (!it.hasNext()) return text;
    QString out;
    qsizetype last = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += r.replace(m);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}
}  // namespace

Json LogA::Entry::toMap() const {
    Json m = Json::object();
    m["msg"] = toStd(message);
    m["ts"] = toStd(time.toUTC().toString(Qt::ISODateWithMs));
    m["level"] = static_cast<int>(level);
    return m;
}

QString LogA::Entry::toString() const {
    return QStringLiteral("{l: %1, msg: %2, ts: %3}")
        .arg(static_cast<int>(level))
        .arg(message, time.toString(Qt::ISODateWithMs));
}

void LogA::d(const QString& m, const QString& e) { log(Level::Debug, m, e, {}); }
void LogA::i(const QString& m, const QString& e) { log(Level::Info, m, e, {}); }
void LogA::w(const QString& m, const QString& e, const QString& st) { log(Level::Warning, m, e, st); }
void LogA::e(const QString& m, const QString& e, const QString& st) { log(Level::Error, m, e, st); }

void LogA::_logIfChanged(const QString& key, const QString& value, const QString& message) {
    if (!passes(Level::Debug)) return;
    auto& s = state();
    auto it = s.lastValues.find(key);
    if (it != s.lastValues.end() && *it == value) return;
    s.lastValues.insert(key, value);
    d(message);
}

std::optional<LogA::Level> LogA::levelFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("off")) return Level::Off;
    if (n == QLatin1String("trace")) return Level::Trace;
    if (n == QLatin1String("debug")) return Level::Debug;
    if (n == QLatin1String("info")) return Level::Info;
    if (n == QLatin1String("warn") || n == QLatin1String("warning")) return Level::Warning;
    if (n == QLatin1String("error")) return Level::Error;
    if (n == QLatin1String("fatal")) return Level::Fatal;
    return std::nullopt;
}

void LogA::configure(Level level) { state().level = level; }
LogA::Level LogA::level() { return state().level; }

bool LogA::passes(Level level) {
    const Level configured = state().level;
    if (configured == Level::Off) return false;
    return static_cast<int>(level) <= static_cast<int>(configured);
}

QString LogA::redact(const QString& text) {
    QString out = text;
    for (const auto& r : rules()) out = applyRule(r, out);
    return out;
}

QList<LogA::Entry> LogA::entries() { return state().entries; }
void LogA::clearEntries() {
    state().entries.clear();
    state().keptChars = 0;
}
void LogA::setPrintEnabled(bool on) { state().print = on; }

}  // namespace halvo
