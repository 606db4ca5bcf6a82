#pragma once
// The older per-user alarm alerts of one module: which of two alarm events reach the
// signed-in user over push, SMS and call. The backend keeps one list of entries for all the
// module's users; a save sends it back whole with this user's entries replaced.
#include "core/json/Json.h"

#include <QList>
#include <QString>
#include <utility>

namespace halvo::useralarms {

// The two event rows ("SS_ALARM", "SS_CHANGE") and the three channels, in screen order.
const QStringList& eventTypes();
const QStringList& channels();

// "<uid>:<type>:<channel>".
QString switchName(const QString& uid, const QString& type, const QString& channel);

// A "module.get" reply's "params" as this screen needs it: a map whose "users" has exactly
// one entry with this user's id, and whose "notif" (absent: none) is a list of maps. Throws
// AppError (format) when the reply breaks that.
QList<Json> readNotifications(const Json& params, const QString& uid);

// Whether the user's entry for that event type and channel is in the list.
bool isOn(const QList<Json>& notifs, const QString& uid, const QString& type, const QString& channel);

// The "values" of a save: the entries of other users as they came, in their order, then one
// entry per switch that is on (switches in form order, names split at ":"; a name of fewer
// than three parts is skipped). The user's own entries are removed from notifs in place.
Json buildValues(QList<Json>& notifs, const QString& uid, const QList<std::pair<QString, bool>>& switches);

}  // namespace halvo::useralarms
