/*
 * Reads and rewrites the list of alarm alert entries that all users of a module share.
 * readNotifications checks the reply and returns the entries, isOn looks up one switch in them,
 * and buildValues makes the list to save. An entry's presence means on, so switching off means
 * leaving it out.
 */
#include "core/notify/UserAlarmToggles.h"

#include "core/util/AppError.h"

#include <QStringList>

namespace halvo::useralarms {

namespace {

[[noreturn]] void broken(const char* what) {
    throw AppError(QStringLiteral("Unexpected module record: ") + QLatin1String(what), AppError::Kind::Format);
}

// A missing key or a value that is not a text never matches, so a numeric id does not equal the
// same digits as text.
bool textEquals(const Json& map, std::string_view key, const QString& value) {
    const Json* v = json::find(map, key);
    return v && v->is_string() && toQ(v->get_ref<const std::string&>()) == value;
}

}  // namespace

const QStringList& eventTypes() {
    static const QStringList types{QStringLiteral("SS_ALARM"), QStringLiteral("SS_CHANGE")};
    return types;
}

const QStringList& channels() {
    static const QStringList list{QStringLiteral("push"), QStringLiteral("sms"), QStringLiteral("call")};
    return list;
}

QString switchName(const QString& uid, const QString& type, const QString& channel) {
    return uid + u':' + type + u':' + channel;
}

QList<Json> readNotifications(const Json& params, const QString& uid) {
    if (!params.is_object()) broken("not a map");
    const Json* users = json::find(params, "users");
    if (!users || !users->is_array()) broken("no user list");
    int mine = 0;
    for (const Json& u : *users)
        if (u.is_object() && textEquals(u, "id", uid)) ++mine;
    // Both no match and a duplicate are refused.
    if (mine != 1) broken("the signed-in user is not listed once");
    QList<Json> out;
    const Json* notif = json::find(params, "notif");
    if (!notif) return out;
    if (!notif->is_array()) broken("notif is not a list");
    for (const Json& entry : *notif) {
        if (!entry.is_object()) broken("a notification entry is not a map");
        out << entry;
    }
    return out;
}

// The channel is stored under "ntype" and the event under "type".
bool isOn(const QList<Json>& notifs, const QString& uid, const QString& type, const QString& channel) {
    for (const Json& e : notifs)
        if (textEquals(e, "uid", uid) && textEquals(e, "ntype", channel) && textEquals(e, "type", type)) return true;
    return false;
}

Json buildValues(QList<Json>& notifs, const QString& uid, const QList<std::pair<QString, bool>>& switches) {
    // Must run before the copy below, or switches turned off would survive in their old entries.
    // New entries go only into the returned array, so notifs afterwards holds none of this user's.
    notifs.removeIf([&](const Json& e) { return textEquals(e, "uid", uid); });
    Json values = Json::array();
    for (const Json& e : notifs) values.push_back(e);
    for (const auto& [name, on] : switches) {
        // "u1:SS_ALARM:sms" gives uid "u1", type "SS_ALARM" and ntype "sms".
        const QStringList parts = name.split(u':');
        if (parts.size() < 3 || !on) continue;
        Json entry = Json::object();
        entry["uid"] = toStd(parts[0]);
        entry["type"] = toStd(parts[1]);
        entry["ntype"] = toStd(parts[2]);
        values.push_back(std::move(entry));
    }
    return values;
}

}  // namespace halvo::useralarms
