#pragma once
// One event type of a module's alert rules: the channels it supports and the channels on
// for it now. The alert rules screen rewrites the flags whenever it merges its sources; the
// rule editor starts from a copy.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace halvo {

// Channel id to on/off, in the order the ids were first set (a later set keeps the place).
class ChannelFlags {
public:
    bool value(const QString& id) const {
        for (const auto& [k, v] : m_entries)
            if (k == id) return v;
        return false;
    }
    bool contains(const QString& id) const {
        for (const auto& e : m_entries)
            if (e.first == id) return true;
        return false;
    }
    void set(const QString& id, bool on) {
        for (auto& e : m_entries)
            if (e.first == id) {
                e.second = on;
                return;
            }
        m_entries.append({id, on});
    }
    void clear() { m_entries.clear(); }
    const QList<std::pair<QString, bool>>& entries() const { return m_entries; }
    bool operator==(const ChannelFlags&) const = default;

private:
    QList<std::pair<QString, bool>> m_entries;
};

struct NotificationEventType {
    QString code;  // "SS_TRG", "SS_ARM", "SS_DSM", "SCH_RUN"
    QString name;  // in the language active when it was made
    QString icon;  // "warning", "shield", "clock"
    QStringList channelIds;
    ChannelFlags enabled;  // starts empty; an absent id is off

    NotificationEventType(QString c, QString n, QString i, QStringList ids)
        : code(std::move(c)), name(std::move(n)), icon(std::move(i)), channelIds(std::move(ids)) {}

    bool isChannelEnabled(const QString& id) const { return enabled.value(id); }
};

}  // namespace halvo
