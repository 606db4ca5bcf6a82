/*
 * Keeps one attempt record per key and decides from it whether a fetch may start. A caller builds
 * the key and the revision text, calls tryStart, and on true ends the fetch with fail or succeed;
 * only then can takeNewer hand out a revision that was refused meanwhile. Waits grow with repeated
 * failures of the same revision, and a new revision starts again without them. The rest turns
 * capability values, revisions and module errors into the text and answers the sync works with.
 */
#include "net/router/AutomaticSyncBackoff.h"

#include "core/util/EnumText.h"

#include <algorithm>
#include <iterator>

namespace halvo {

QString toString(CollectionCapability c) {
    switch (c) {
    case CollectionCapability::required: return enumText("CollectionCapability", "required");
    case CollectionCapability::enabled: return enumText("CollectionCapability", "enabled");
    case CollectionCapability::disabled: return enumText("CollectionCapability", "disabled");
    case CollectionCapability::unknown: break;
    }
    return enumText("CollectionCapability", "unknown");
}

QString collectionSyncRevision(std::optional<int64_t> revision, std::optional<int64_t> configVersion,
                               std::optional<int64_t> configFlags) {
    const auto part = [](std::optional<int64_t> v) { return v ? QString::number(*v) : QStringLiteral("unknown"); };
    return part(revision) + u':' + part(configVersion) + u':' + part(configFlags);
}

QString automaticSyncKey(const QString& mid, const Json& request) {
    const Json* method = request.is_object() ? json::find(request, "method") : nullptr;
    const QString name = method && method->is_string() ? toQ(method->get<std::string>()) : QStringLiteral("unknown");
    return mid + u':' + name;
}

bool isFeatureDisabledRpcError(const std::optional<Json>& error) {
    if (!error || !error->is_object()) return false;
    const Json* code = json::find(*error, "code");
    // The number 403 only: 403.0 is that number too, the text "403" is not.
    if (!code || !code->is_number() || code->get<double>() != 403.0) return false;
    const Json* msg = json::find(*error, "msg");
    // "message" is read only when "msg" is absent; a "msg" that has no text form ends in false
    // without a second try.
    if (!msg) msg = json::find(*error, "message");
    const std::optional<QString> text = json::scalarText(msg);
    if (!text) return false;
    const QString t = text->trimmed().toLower();
    return t.contains(QLatin1String("not enabled")) || t.contains(QLatin1String("disabled"));
}

Micros AutomaticSyncBackoff::now() const { return (m_clock ? *m_clock : Clock::defaultClock()).now(); }

bool AutomaticSyncBackoff::tryStart(const QString& key, const QString& syncRevision) {
    auto it = m_attempts.find(key);
    if (it != m_attempts.end() && it->inFlight) {
        // A later request overwrites an earlier one, so only the newest refused revision is kept;
        // asking again for the revision in flight records nothing.
        if (it->revision != syncRevision) m_newer.insert(key, syncRevision);
        return false;
    }
    // Another revision replaces the whole record, which also drops the disabled mark, the failure
    // count and the wait of the old one.
    if (it == m_attempts.end() || it->revision != syncRevision) {
        Attempt fresh;
        fresh.revision = syncRevision;
        it = m_attempts.insert(key, fresh);
    }
    if (it->disabled) return false;
    if (it->nextAllowed && now() < *it->nextAllowed) return false;
    it->inFlight = true;
    return true;
}

std::chrono::seconds AutomaticSyncBackoff::fail(const QString& key, const QString& syncRevision,
                                                bool untilRevisionChanges) {
    auto it = m_attempts.find(key);
    // A failure of a revision that the record no longer holds must not delay the current one.
    if (it == m_attempts.end() || it->revision != syncRevision) return std::chrono::seconds(0);
    it->inFlight = false;
    if (untilRevisionChanges) {
        it->disabled = true;
        it->nextAllowed.reset();
        return std::chrono::seconds(0);
    }
    const int last = static_cast<int>(std::size(kDelays)) - 1;
    // With no earlier failure the wait is 2 s, after one it is 5 s; from the fifth failure on the
    // index stays at the last entry, 30 s.
    const auto delay = kDelays[std::min(it->failures, last)];
    ++it->failures;
    it->nextAllowed = now() + delay;
    return delay;
}

void AutomaticSyncBackoff::succeed(const QString& key) { m_attempts.remove(key); }

std::optional<QString> AutomaticSyncBackoff::takeNewer(const QString& key, const QString& fetched) {
    // While a fetch is in flight the newer revision is its to take (a caller whose fetch was
    // refused asks too, and must leave it).
    if (const auto a = m_attempts.constFind(key); a != m_attempts.constEnd() && a->inFlight) return std::nullopt;
    const auto it = m_newer.find(key);
    if (it == m_newer.end()) return std::nullopt;
    const QString newer = *it;
    m_newer.erase(it);
    // The entry is already removed here, so a revision equal to the fetched one is used up and
    // causes no second fetch.
    if (newer == fetched) return std::nullopt;
    return newer;
}

std::optional<AutomaticSyncBackoff::Attempt> AutomaticSyncBackoff::attempt(const QString& key) const {
    const auto it = m_attempts.constFind(key);
    if (it == m_attempts.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace halvo
