#pragma once
// The client's log: levels, redaction of secrets, and the in-memory list that support
// diagnostics export. Every subsystem logs through these static functions.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace halvo {

class LogA {
public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

    struct Entry {
        QDateTime time;
        Level level;
        QString message;  // already redacted
    };

    static void d(const QString& message, const QString& error = {});
    static void i(const QString& message, const QString& error = {});
    static void w(const QString& message, const QString& error = {});
    static void e(const QString& message, const QString& error = {}, const QString& stack = {});

    // Logs at debug level only when value differs from the last one recorded under key.
    static void _logIfChanged(const QString& key, const QString& value, const QString& message);

    static std::optional<Level> levelFromName(const QString& name);
    static void configure(Level level);
    static Level level();

    // Removes secrets from a text before it is printed or kept.
    static QString redact(const QString& text);

    // The kept entries, oldest first (at most 1000).
    static QList<Entry> entries();
    static void clearEntries();

    // Tests may silence printing to stderr; entries are still kept.
    static void setPrintEnabled(bool on);
};

}  // namespace halvo
