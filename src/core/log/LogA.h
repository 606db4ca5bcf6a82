#pragma once
// The client's log: levels, redaction of secrets, and the in-memory list that support
// diagnostics export. Every subsystem logs through these static functions; nothing is
// written to a file.
#include "core/json/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace halvo {

class LogA {
public:
    // Values are the severity numbers carried in exported entries (smaller is more severe).
    // Off is only ever a configured level.
    enum class Level { Fatal = 0, Error = 1, Warning = 2, Info = 3, Debug = 4, Trace = 5, Off = 7 };

    struct Entry {
        QDateTime time;  // local time the entry was made
        Level level;
        QString message;  // already redacted

        // {"msg", "ts" (UTC, ISO-8601), "level" (severity number)}: the export form.
        Json toMap() const;
        // "{l: <level>, msg: <text>, ts: <local time>}"
        QString toString() const;
    };
    using LogM = Entry;

    static void d(const QString& message, const QString& error = {});
    static void i(const QString& message, const QString& error = {});
    static void w(const QString& message, const QString& error = {}, const QString& stack = {});
    static void e(const QString& message, const QString& error = {}, const QString& stack = {});

    // Logs at debug level only when value differs from the last one recorded under key.
    static void _logIfChanged(const QString& key, const QString& value, const QString& message);

    // "off", "trace", "debug", "info", "warn"/"warning", "error", "fatal" (trimmed, any case).
    static std::optional<Level> levelFromName(const QString& name);
    static void configure(Level level);
    static Level level();
    // Whether a message of this level would be kept and printed.
    static bool passes(Level level);

    // Removes secrets from a text before it is printed or kept.
    static QString redact(const QString& text);

    // An entry's text is cut to this many characters, and the kept entries hold at most
    // kMaxKeptChars characters together (a peer's megabyte packet must not multiply into
    // the log).
    static constexpr qsizetype kMaxEntryChars = 16384;
    static constexpr qsizetype kMaxKeptChars = 512 * 1024;

    // The kept entries, oldest first (at most 1000).
    static QList<Entry> entries();
    static QList<Entry> getLogs() { return entries(); }
    static void clearEntries();

    // Tests may silence printing to stderr; entries are still kept.
    static void setPrintEnabled(bool on);
};

}  // namespace halvo
