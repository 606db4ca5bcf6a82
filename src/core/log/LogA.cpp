#include "core/log/LogA.h"

#include <QHash>
#include <cstdio>

namespace halvo {

namespace {
struct LogState {
    LogA::Level level = LogA::Level::Warning;
    QList<LogA::Entry> entries;
    QHash<QString, QString> lastValues;
    bool print = true;
};
LogState& state() {
    static LogState s;
    return s;
}
constexpr int kMaxEntries = 1000;
constexpr int kDropOnOverflow = 50;

const char* levelName(LogA::Level l) {
    switch (l) {
    case LogA::Level::Debug: return "D";
    case LogA::Level::Info: return "I";
    case LogA::Level::Warning: return "W";
    case LogA::Level::Error: return "E";
    }
    return "?";
}

void log(LogA::Level level, const QString& message, const QString& error, const QString& stack) {
    auto& s = state();
    if (level < s.level) return;
    QString text = message;
    if (!error.isEmpty()) text += QStringLiteral(" | ") + error;
    if (!stack.isEmpty()) text += u'\n' + stack;
    text = LogA::redact(text);
    if (s.print) {
        const QByteArray line = text.toUtf8();
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.constData());
    }
    s.entries.append({QDateTime::currentDateTimeUtc(), level, text});
    if (s.entries.size() > kMaxEntries) s.entries.remove(0, kDropOnOverflow);
}
}  // namespace

void LogA::d(const QString& m, const QString& e) { log(Level::Debug, m, e, {}); }
void LogA::i(const QString& m, const QString& e) { log(Level::Info, m, e, {}); }
void LogA::w(const QString& m, const QString& e) { log(Level::Warning, m, e, {}); }
void LogA::e(const QString& m, const QString& e, const QString& st) { log(Level::Error, m, e, st); }

void LogA::_logIfChanged(const QString& key, const QString& value, const QString& message) {
    auto& s = state();
    if (s.level > Level::Debug) return;
    auto it = s.lastValues.find(key);
    if (it != s.lastValues.end() && *it == value) return;
    s.lastValues.insert(key, value);
    d(message);
}

std::optional<LogA::Level> LogA::levelFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("debug")) return Level::Debug;
    if (n == QLatin1String("info")) return Level::Info;
    if (n == QLatin1String("warning")) return Level::Warning;
    if (n == QLatin1String("error")) return Level::Error;
    return std::nullopt;
}

void LogA::configure(Level level) { state().level = level; }
LogA::Level LogA::level() { return state().level; }

QString LogA::redact(const QString& text) {
    // Filled in with the full rule set by the log's own change; until then nothing is
    // redacted here, so callers must not log secrets.
    return text;
}

QList<LogA::Entry> LogA::entries() { return state().entries; }
void LogA::clearEntries() { state().entries.clear(); }
void LogA::setPrintEnabled(bool on) { state().print = on; }

}  // namespace halvo
