/*
 * Turns a user record into a UserModel and back, and gives it a log text and a hash. Reading runs
 * from fromJson through fromMap, which accepts loosely typed values; writing runs from toJson
 * through toMap. Unset fields are written as null and come back unset, so they survive the round
 * trip.
 */
#include "app/account/UserModel.h"

#include "core/util/AppError.h"

#include <QHash>

namespace halvo {

namespace {

// Any value as text: texts as they are, numbers and booleans by their JSON form, lists and
// maps as their JSON text. Absent and null give none.
std::optional<QString> anyText(const Json& map, const char* key) {
    const Json* v = json::find(map, key);
    if (!v) return std::nullopt;
    if (auto s = json::scalarText(v)) return s;
    return dumpJsonQ(*v);
}

std::optional<QString> firstNonEmpty(const Json& map, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        auto t = anyText(map, k);
        // Blank texts are passed over: a "displayName" of two spaces and a "name" of " Ada " give
        // "Ada".
        if (t && !t->trimmed().isEmpty()) return t->trimmed();
    }
    return std::nullopt;
}

Json textOrNull(const std::optional<QString>& s) { return s ? jsonText(*s) : Json(nullptr); }

bool present(const std::optional<QString>& s) { return s && !s->trimmed().isEmpty(); }

}  // namespace

bool UserModel::hasValidSession() const { return present(uid) && present(token); }

std::optional<UserModel> UserModel::fromMap(const Json& map) {
    if (!map.is_object()) return std::nullopt;
    UserModel u;
    u.uid = anyText(map, "_id");
    // A blank "_id" still counts as found, so "id" is not tried; hasValidSession then refuses the
    // user.
    if (!u.uid) u.uid = anyText(map, "id");
    u.displayName = firstNonEmpty(map, {"displayName", "name"});
    u.phone = anyText(map, "phone");
    u.avatar = anyText(map, "avatar");
    u.token = anyText(map, "token");
    // Another type, such as 1 or "true", leaves the field unset, which keeps "unknown" apart from
    // "no password".
    if (const Json* p = json::find(map, "hasPassword"); p && p->is_boolean()) u.hasPassword = p->get<bool>();
    return u;
}

Json UserModel::toMap() const {
    Json m = Json::object();
    m["_id"] = textOrNull(uid);
    m["displayName"] = textOrNull(displayName);
    m["phone"] = textOrNull(phone);
    m["avatar"] = textOrNull(avatar);
    m["token"] = textOrNull(token);
    m["hasPassword"] = hasPassword ? Json(*hasPassword) : Json(nullptr);
    return m;
}

QString UserModel::toJson() const { return dumpJsonQ(toMap()); }

std::optional<UserModel> UserModel::fromJson(const QString& text) {
    const auto parsed = parseJson(toStd(text));
    // Only unparsable text and null throw; other JSON that is no object, such as [] or 3, gives an
    // empty result from fromMap instead.
    if (!parsed || parsed->is_null()) throw AppError(QStringLiteral("Invalid user JSON"), AppError::Kind::Format);
    return fromMap(*parsed);
}

QString UserModel::toString() const {
    auto f = [](const std::optional<QString>& s) { return s ? *s : QStringLiteral("null"); };
    // All values go into one arg() call, which substitutes in a single pass, so a display name
    // containing "%3" is shown as it is.
    return QStringLiteral("UserModel(uid: %1, displayName: %2, phone: %3, avatar: %4, token: %5, hasPassword: %6)")
        .arg(f(uid), f(displayName), f(phone), f(avatar), token ? QStringLiteral("<set>") : QStringLiteral("null"),
             hasPassword ? (*hasPassword ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}

size_t qHash(const UserModel& u, size_t seed) {
    auto h = [](const std::optional<QString>& s) { return s ? ::qHash(*s) : size_t(0x9e37); };
    // The -1 keeps an unset flag apart from false (0) and true (1).
    return qHashMulti(seed, h(u.uid), h(u.displayName), h(u.phone), h(u.avatar), h(u.token),
                      u.hasPassword ? int(*u.hasPassword) : -1);
}

}  // namespace halvo
