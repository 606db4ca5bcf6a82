/*
 * Turns a reply or an exception into the text shown to the user. replyFailureText asks
 * replyErrorText, which looks in the reply and then in its payload, and passes what it finds
 * through shownErrorText; when no usable text comes back, the caller's fallback stands in.
 */
#include "net/rpc/ReplyError.h"

#include "core/util/AppError.h"

#include <QCoreApplication>

namespace halvo {

namespace {
// A wire value as the user reads it: text as it is, numbers and flags in their JSON form,
// lists and maps as JSON.
QString valueText(const Json& v) {
    if (v.is_string()) return toQ(v.get_ref<const std::string&>());
    return toQ(dumpJson(v));
}

std::optional<QString> errorValueText(const Json* error) {
    if (!error || error->is_null()) return std::nullopt;
    if (!error->is_object()) return valueText(*error);
    // A null member is skipped, so {"msg": null, "code": 7} gives "7". An empty "msg" is not null
    // and ends the search with an empty text.
    for (const char* key : {"msg", "message", "code"}) {
        const Json* v = json::find(*error, key);
        if (v && !v->is_null()) return valueText(*v);
    }
    return std::nullopt;
}
}  // namespace

std::optional<QString> replyErrorText(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    // A non-null error here is final: even when it is a map that yields no text, the payload is
    // not searched.
    if (const Json* error = json::find(reply, "error"); error && !error->is_null()) return errorValueText(error);
    if (const Json* payload = json::find(reply, "payload"); payload && payload->is_object())
        return errorValueText(json::find(*payload, "error"));
    return std::nullopt;
}

QString connectionErrorText() { return QCoreApplication::translate("ReplyError", "Connection error"); }

QString replyFailureText(const std::optional<Json>& reply, const QString& fallback) {
    if (!reply || reply->is_null()) return connectionErrorText();
    // Blank text gives way to the fallback too.
    if (auto text = replyErrorText(*reply); text && !text->trimmed().isEmpty()) return shownErrorText(*text);
    return fallback;
}

QString shownErrorText(QString text) {
    static const QString prefix = QStringLiteral("Exception: ");
    if (text.startsWith(prefix)) text.remove(0, prefix.size());
    return text;
}

QString shownErrorText(std::exception_ptr error) { return shownErrorText(errorText(error)); }

}  // namespace halvo
