/*
 * Builds the JSON body of a support request from the collected inputs. The build method reads the
 * clock once, writes the request's fields, then reduces the newest log entries and packets to
 * short summaries whose ages are all measured from that one reading. The user's texts, the log
 * messages and the packet kinds pass the sanitiser on the way.
 */
#include "net/support/SupportDiagnosticPayloadBuilder.h"

#include "core/support/SupportSanitizer.h"

namespace halvo {

namespace {

// Age in whole milliseconds, held between 0 and kMaxAgeMs. From 5000000 back to 2500000
// microseconds is 2500; a time in the future gives 0.
int64_t ageMs(int64_t nowUs, int64_t thenUs) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(nowUs, thenUs, &diff)) diff = thenUs > nowUs ? -1 : std::numeric_limits<int64_t>::max();
    const int64_t ms = diff / 1000;
    return std::clamp<int64_t>(ms, 0, SupportDiagnosticPayloadBuilder::kMaxAgeMs);
}

// An unset value becomes JSON null, so its key stays in the body.
Json optText(const std::optional<QString>& v) { return v ? jsonText(*v) : Json(); }

template <class T>
QList<T> lastOf(const QList<T>& list, int n) {
    // Keeps the end of the list in its order: of 130 entries with n = 100, the first 30 are
    // skipped.
    return list.size() > n ? list.mid(list.size() - n) : list;
}

}  // namespace

QString SupportDiagnosticPayloadBuilder::levelName(LogA::Level level) {
    const int n = static_cast<int>(level);
    // Relies on the numeric order of LogA::Level; renumbering the levels would change the names
    // sent.
    if (n <= 1) return QStringLiteral("error");
    if (n == 2) return QStringLiteral("warning");
    if (n == 3) return QStringLiteral("info");
    return QStringLiteral("debug");
}

Json SupportDiagnosticPayloadBuilder::packetType(const Json* data) {
    if (data && data->is_object()) {
        // The first key present decides, in this order; the later ones are then not looked at.
        for (const char* key : {"method", "type", "t"}) {
            const Json* v = json::find(*data, key);
            if (!v) continue;
            // A kind is a short word; one that carries a credential or a number loses it.
            const QString text = v->is_string() ? toQ(v->get<std::string>()) : dumpJsonQ(*v);
            return PacketLogger::bounded(jsonText(sanitizeSupportText(text)), kTypeLimit);
        }
    }
    return Json("packet");
}

Json SupportDiagnosticPayloadBuilder::build(const SupportDiagnosticInputs& in, const Clock& clock) {
    const int64_t nowUs = ts::toEpochMicros(clock.now());
    Json p = Json::object();
    p["mode"] = "identified";
    // A blank subject leaves the key out altogether, unlike the optional fields below.
    if (in.subject && !in.subject->trimmed().isEmpty())
        p["subject"] = jsonText(sanitizeSupportText(in.subject->trimmed()));
    p["description"] = jsonText(sanitizeSupportText(in.description.trimmed()));
    p["categoryKey"] = optText(in.categoryKey);
    p["moduleId"] = optText(in.moduleId);
    p["priority"] = optText(in.priority);
    p["channel"] = "halvox";
    p["idempotencyKey"] = jsonText(in.idempotencyKey);
    p["app"] = Json{{"platform", toStd(in.platform)},
                    {"version", toStd(in.version)},
                    {"build", toStd(in.build)},
                    {"locale", toStd(in.locale)},
                    {"environment", "production"}};
    p["connectivity"] = Json{{"cloudAuthenticated", in.cloudAuthenticated}};

    Json logs = Json::array();
    for (const LogA::Entry& e : lastOf(in.logs, kLogLimit)) {
        Json s = Json::object();
        s["level"] = toStd(levelName(e.level));
        // Sanitised before the cut, so the sanitiser sees the whole message and the limit applies
        // to what is sent.
        s["message"] = jsonText(sanitizeSupportText(e.message).left(kMessageLimit));
        s["ageMs"] = ageMs(nowUs, e.time.toMSecsSinceEpoch() * 1000);
        logs.push_back(std::move(s));
    }
    p["logs"] = std::move(logs);

    Json packets = Json::array();
    for (const PacketM& pk : lastOf(in.packets, kPacketLimit)) {
        Json s = Json::object();
        s["direction"] = "inbound";
        // Any source other than "local" is reported as remote.
        s["transport"] = pk.src == QLatin1String("local") ? "local_ws" : "remote_ws";
        s["type"] = packetType(pk.data.get());
        s["outcome"] = "ok";
        s["ageMs"] = ageMs(nowUs, ts::toEpochMicros(pk.ts));
        packets.push_back(std::move(s));
    }
    p["packetSummaries"] = std::move(packets);
    p["clientSnapshot"] = in.clientSnapshot;
    return p;
}

}  // namespace halvo
