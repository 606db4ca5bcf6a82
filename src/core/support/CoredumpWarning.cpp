/*
 * Reads a stored crash warning from JSON and writes it back. The crash time decides whether there
 * is a warning at all; once it parses, an unusable value in another field falls back to a default
 * or to none instead of rejecting the record.
 */
#include "core/support/CoredumpWarning.h"

namespace halvo {

std::optional<CoredumpWarning> CoredumpWarning::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const std::optional<QString> crashText = json::scalarText(json::find(value, "crashAt"));
    if (!crashText) return std::nullopt;
    const std::optional<Micros> crashAt = ts::parseIso8601(*crashText);
    if (!crashAt) return std::nullopt;

    CoredumpWarning w;
    w.crashAt = *crashAt;
    // Without readable text here the status keeps the member's initial value, "unknown".
    if (auto s = json::scalarText(json::find(value, "status"))) w.status = *s;
    // Only a real boolean counts: a peer's "true" text does not mark the dump valid.
    const auto isTrue = [&](const char* key) {
        const Json* v = json::find(value, key);
        return v && v->is_boolean() && v->get<bool>();
    };
    w.valid = isTrue("valid");
    w.hasImage = isTrue("hasImage");
    w.imageSize = json::lenientInt(value, "imageSize");
    w.module = json::scalarText(json::find(value, "module"));
    w.line = json::lenientInt(value, "line");
    return w;
}

Json CoredumpWarning::toJson() const {
    Json m = Json::object();
    m["crashAt"] = toStd(ts::formatIso8601Utc(crashAt));
    m["status"] = toStd(status);
    m["valid"] = valid;
    m["hasImage"] = hasImage;
    // A default Json is null, which keeps the key in the output when the size is absent.
    m["imageSize"] = imageSize ? Json(*imageSize) : Json();
    m["module"] = module ? Json(toStd(*module)) : Json();
    m["line"] = line ? Json(*line) : Json();
    return m;
}

}  // namespace halvo
