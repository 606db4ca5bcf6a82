/*
 * Decides whether a reply map reports a failure and, for backend replies, picks the message to
 * show. Both public tests go through fails, which checks the reply and then its payload with the
 * same rules, and they differ in the flag that says whether a null "error" counts.
 */
#include "net/rpc/RpcReply.h"

namespace halvo {

namespace {
bool failsOwnTests(const Json& m, bool nullErrorFails) {
    if (!m.is_object()) return false;
    // Only a boolean false fails here: "success" as 0 or as the text "false" passes.
    if (auto it = m.find("success"); it != m.end() && it->is_boolean() && !it->get<bool>()) return true;
    if (auto it = m.find("status"); it != m.end() && it->is_string() && it->get_ref<const std::string&>() == "error")
        return true;
    if (auto it = m.find("error"); it != m.end() && (nullErrorFails || !it->is_null())) return true;
    return false;
}

bool fails(const Json& reply, bool nullErrorFails) {
    if (failsOwnTests(reply, nullErrorFails)) return true;
    if (reply.is_object())
        if (auto it = reply.find("payload"); it != reply.end() && it->is_object())
            return failsOwnTests(*it, nullErrorFails);
    return false;
}

// Blank or non-text values give nothing, which lets cloudReplyError move on to its next source.
std::optional<QString> replyTextOf(const Json* v) {
    if (v && v->is_string()) {
        QString s = toQ(v->get_ref<const std::string&>()).trimmed();
        if (!s.isEmpty()) return s;
    }
    return std::nullopt;
}

std::optional<QString> errorMessageOf(const Json& m) {
    const Json* err = json::find(m, "error");
    if (!err) return std::nullopt;
    if (err->is_object()) return replyTextOf(json::find(*err, "message"));
    return replyTextOf(err);
}
}  // namespace

bool rpcResultOk(const Json* reply) {
    if (!reply || reply->is_null()) return false;
    return !fails(*reply, true);
}

std::optional<QString> cloudReplyError(const Json& reply) {
    if (!fails(reply, false)) return std::nullopt;
    if (auto m = errorMessageOf(reply)) return m;
    if (const Json* p = json::find(reply, "payload"); p && p->is_object())
        if (auto m = errorMessageOf(*p)) return m;
    // With {"success": false, "error": null, "message": "Busy"} the null error holds no text, so
    // the answer is "Busy".
    if (auto m = replyTextOf(json::find(reply, "message"))) return m;
    return QStringLiteral("Request failed");
}

}  // namespace halvo
