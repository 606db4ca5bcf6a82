/*
 * Asks the backend whether this build needs an update and keeps the resulting decision, from which
 * the show methods tell the UI what to display. A check runs from initializeAndCheck or
 * handleResumed through refresh, which lets concurrent callers share one request, to
 * performRefresh, which parses the reply and applies it. Only a "required" decision is cached in
 * the box, so it holds again at the next start before the backend has answered. A failed check
 * keeps a decision that is still valid and otherwise falls back to "none", so the application
 * stays usable.
 */
#include "app/update/AppUpdatePolicyService.h"

#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>

namespace halvo {

namespace {

constexpr auto kInstallationIdKey = "app_update.installation_id";
constexpr auto kCachedDecisionKey = "app_update.cached_decision";
constexpr auto kDismissalKey = "app_update.recommended_dismissal";
constexpr int64_t kDefaultRemindHours = 72;
constexpr int64_t kNoneValiditySeconds = 300;

QString key(const char* k) { return QString::fromLatin1(k); }

// An integer given as a number or as numeric text (base 10, surrounding blanks allowed).
std::optional<int64_t> lenientInteger(const Json& v) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            // A larger value would turn negative in the cast, so it is refused.
            if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        return v.get<int64_t>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole numbers only: 3.0 gives 3, 3.5 gives nothing. The limit stays below 2^53 (about
        // 9.007e15), up to which a double holds every integer exactly.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (v.is_string()) {
        const QString t = toQ(v.get<std::string>()).trimmed();
        // Stricter than toLongLong, which would also take a leading plus sign. Text that passes
        // but does not fit 64 bits is caught by ok below.
        static const QRegularExpression digits(QStringLiteral("\\A-?[0-9]+\\z"));
        if (!digits.match(t).hasMatch()) return std::nullopt;
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

// Zero passes here, as a policy revision may be 0; positiveInt starts at 1, for builds and
// reminder hours.
std::optional<int64_t> positiveOrZeroInt(const Json& v) {
    auto n = lenientInteger(v);
    if (!n || *n < 0) return std::nullopt;
    return n;
}

std::optional<int64_t> positiveInt(const Json& v) {
    auto n = lenientInteger(v);
    if (!n || *n < 1) return std::nullopt;
    return n;
}

std::optional<Micros> dateTime(const Json& v) {
    if (!v.is_string()) return std::nullopt;
    return ts::parseIso8601(toQ(v.get<std::string>()));
}

// The value as text, as a reason or a version is shown.
QString asText(const Json& v) {
    if (v.is_string()) return toQ(v.get<std::string>());
    if (v.is_null()) return {};
    return toQ(dumpJson(v));
}

// An absent value is written as JSON null, so the key stays in the object; tryParse reads such a
// null as absent again.
Json optText(const std::optional<QString>& s) { return s ? jsonText(*s) : Json(nullptr); }
Json optInt(const std::optional<int64_t>& n) { return n ? Json(*n) : Json(nullptr); }
Json optTime(const std::optional<Micros>& t) { return t ? jsonText(ts::formatIso8601Utc(*t)) : Json(nullptr); }

}  // namespace

QString appUpdateModeName(AppUpdateMode mode) {
    switch (mode) {
    case AppUpdateMode::none: return QStringLiteral("none");
    case AppUpdateMode::recommended: return QStringLiteral("recommended");
    case AppUpdateMode::persistent: return QStringLiteral("persistent");
    case AppUpdateMode::required: return QStringLiteral("required");
    }
    return QStringLiteral("none");
}

// Searches through appUpdateModeName, so both directions share one set of names. A new mode must
// also be added to this list, or its name is not recognised.
std::optional<AppUpdateMode> appUpdateModeFromName(const QString& name) {
    for (auto m :
         {AppUpdateMode::none, AppUpdateMode::recommended, AppUpdateMode::persistent, AppUpdateMode::required}) {
        if (appUpdateModeName(m) == name) return m;
    }
    return std::nullopt;
}

// Does not fail: a missing or non-text field stays empty, and tryParse then turns down a blank
// title or body.
AppUpdateMessage AppUpdateMessage::fromJson(const Json& json) {
    AppUpdateMessage m;
    if (!json.is_object()) return m;
    if (auto* t = json::find(json, "title"); t && t->is_string()) m.title = toQ(t->get<std::string>());
    if (auto* b = json::find(json, "body"); b && b->is_string()) m.body = toQ(b->get<std::string>());
    return m;
}

Json AppUpdateMessage::toJson() const {
    Json j = Json::object();
    j["title"] = jsonText(title);
    j["body"] = jsonText(body);
    return j;
}

AppUpdateDecision AppUpdateDecision::none(QString reason, Micros moment) {
    AppUpdateDecision d;
    d.mode = AppUpdateMode::none;
    d.reason = std::move(reason);
    d.policyRevision = 0;
    d.checkedAt = moment;
    d.validUntil = moment + std::chrono::seconds(kNoneValiditySeconds);
    return d;
}

// Reads backend replies and the cached copy alike. Mode, revision and both times are mandatory,
// and a bad one rejects the whole decision; the optional fields at the end are merely left unset
// when they cannot be used.
std::optional<AppUpdateDecision> AppUpdateDecision::tryParse(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    AppUpdateDecision d;

    const Json* mode = json::find(value, "mode");
    if (!mode || !mode->is_string()) return std::nullopt;
    auto m = appUpdateModeFromName(toQ(mode->get<std::string>()));
    if (!m) return std::nullopt;
    d.mode = *m;

    const Json* rev = json::find(value, "policyRevision");
    auto revision = rev ? positiveOrZeroInt(*rev) : std::nullopt;
    if (!revision) return std::nullopt;
    d.policyRevision = *revision;

    const Json* checked = json::find(value, "checkedAt");
    const Json* valid = json::find(value, "validUntil");
    auto checkedAt = checked ? dateTime(*checked) : std::nullopt;
    auto validUntil = valid ? dateTime(*valid) : std::nullopt;
    if (!checkedAt || !validUntil) return std::nullopt;
    d.checkedAt = *checkedAt;
    d.validUntil = *validUntil;

    // A mode that shows something must bring a build, a link and a message. For "none" these are
    // not even read, so they stay unset.
    if (d.mode != AppUpdateMode::none) {
        const Json* build = json::find(value, "latestBuild");
        d.latestBuild = build ? positiveInt(*build) : std::nullopt;
        if (!d.latestBuild) return std::nullopt;

        const Json* url = json::find(value, "updateUrl");
        if (!url || !url->is_string()) return std::nullopt;
        // Strict mode rejects malformed text instead of repairing it. QUrl returns the scheme in
        // lower case, so "HTTPS" passes the comparison below.
        const QUrl parsed(toQ(url->get<std::string>()), QUrl::StrictMode);
        const QString scheme = parsed.scheme();
        if (!parsed.isValid() || scheme.isEmpty() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            return std::nullopt;
        d.updateUrl = parsed;

        const Json* message = json::find(value, "message");
        if (!message || !message->is_object()) return std::nullopt;
        auto msg = AppUpdateMessage::fromJson(*message);
        if (msg.title.trimmed().isEmpty() || msg.body.trimmed().isEmpty()) return std::nullopt;
        d.message = msg;
    }

    if (const Json* reason = json::find(value, "reason"); reason && !reason->is_null()) d.reason = asText(*reason);
    if (const Json* latest = json::find(value, "latestVersion"); latest && !latest->is_null()) {
        const QString t = asText(*latest).trimmed();
        if (!t.isEmpty()) d.latestVersion = t;
    }
    // An unusable value such as 0 leaves the field unset, and dismissRecommended then uses its
    // default.
    if (const Json* remind = json::find(value, "remindAfterHours"); remind) d.remindAfterHours = positiveInt(*remind);
    if (const Json* starts = json::find(value, "enforcementStartsAt"); starts)
        d.enforcementStartsAt = dateTime(*starts);
    return d;
}

// The keys and formats must stay readable by tryParse, since a cached decision comes back through
// it after a restart.
Json AppUpdateDecision::toJson() const {
    Json j = Json::object();
    j["mode"] = jsonText(appUpdateModeName(mode));
    j["reason"] = jsonText(reason);
    j["policyRevision"] = policyRevision;
    j["latestVersion"] = optText(latestVersion);
    j["latestBuild"] = optInt(latestBuild);
    j["updateUrl"] = updateUrl ? jsonText(updateUrl->toString()) : Json(nullptr);
    j["message"] = message ? message->toJson() : Json(nullptr);
    j["remindAfterHours"] = optInt(remindAfterHours);
    j["checkedAt"] = jsonText(ts::formatIso8601Utc(checkedAt));
    j["validUntil"] = jsonText(ts::formatIso8601Utc(validUntil));
    j["enforcementStartsAt"] = optTime(enforcementStartsAt);
    return j;
}

// One refresh in flight; later callers wait for the same completion.
struct AppUpdatePolicyService::Flight {
    bool done = false;
    std::vector<std::function<void()>> waiters;
    void finish() {
        // Set before anyone is woken, so a caller that subscribes during the loop sees a finished
        // flight and does not join a list nobody will go through again.
        done = true;
        // Moved out first, so a callback that reaches this flight cannot change the list being
        // walked.
        auto w = std::move(waiters);
        for (auto& f : w) f();
    }
};

namespace {
// Completes when the flight finishes (at once when it already has).
class FlightAwaiter {
public:
    explicit FlightAwaiter(std::function<void(std::function<void()>)> subscribe) : m_subscribe(std::move(subscribe)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        // Resumes through the event loop, not directly. A flight that is already done wakes from
        // inside this very call, and a direct resume could destroy the awaiter while await_suspend
        // is still running.
        m_subscribe([h] {
            QMetaObject::invokeMethod(
                qApp, [h] { h.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() const noexcept {}

private:
    std::function<void(std::function<void()>)> m_subscribe;
};
}  // namespace

// Starts from a "none" decision marked "not_checked", so the show methods have something to read
// before the first check; performRefresh recognises that reason.
AppUpdatePolicyService::AppUpdatePolicyService(CheckCall check, AppInfo info, IKeyValueBox& box, Clock& clock,
                                               Options options, QObject* parent)
    : QObject(parent),
      m_check(std::move(check)),
      m_info(std::move(info)),
      m_box(box),
      m_clock(clock),
      m_options(std::move(options)),
      m_decision(AppUpdateDecision::none(QStringLiteral("not_checked"), clock.now())) {}

AppUpdatePolicyService::~AppUpdatePolicyService() = default;

// Any value other than exactly "dev" counts as "prod".
QString AppUpdatePolicyService::environmentName() const {
    return m_options.environment == QLatin1String("dev") ? QStringLiteral("dev") : QStringLiteral("prod");
}

// Names the installation state a cached decision belongs to, for example
// "sample.app::42::windows::prod::default". The build number is part of it, so once build 43 is
// installed a decision cached for build 42 no longer matches.
QString AppUpdatePolicyService::cacheScope() const {
    const QString channel = m_options.channel.isEmpty() ? QStringLiteral("default") : m_options.channel;
    return QStringList{m_info.packageName.trimmed().toLower(), m_info.buildNumber.trimmed(), QStringLiteral("windows"),
                       environmentName(), channel.toLower()}
        .join(QStringLiteral("::"));
}

// Needs m_installationId, so loadOrCreateInstallationId has to run first.
Json AppUpdatePolicyService::requestBody() const {
    Json body = Json::object();
    body["installationId"] = jsonText(m_installationId);
    body["appId"] = jsonText(m_info.packageName);
    body["platform"] = "windows";
    body["environment"] = jsonText(environmentName());
    body["channel"] = jsonText(m_options.channel.isEmpty() ? QStringLiteral("default") : m_options.channel);
    body["version"] = jsonText(m_info.version);
    const QString build = m_info.buildNumber.trimmed();
    bool ok = false;
    const qlonglong buildNumber = build.toLongLong(&ok, 10);
    // A build that is not a plain integer, such as "1.2", is sent as null and not as a guessed
    // number.
    body["build"] = ok ? Json(buildNumber) : Json(nullptr);
    QString locale = m_options.localeTag ? m_options.localeTag() : QString();
    body["locale"] = jsonText(locale.isEmpty() ? QStringLiteral("en") : locale);
    body["capabilities"] = Json::array({"app-update-policy-v1", "app-update-canonical-build-v1"});
    return body;
}

bool AppUpdatePolicyService::isUsableInstallationId(const QString& id) {
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_-]{20,80}\\z"));
    return pattern.match(id.trimmed()).hasMatch();
}

QString AppUpdatePolicyService::newInstallationId() {
    // 18 bytes encode to exactly 24 Base64 characters. With the 8 of "install_" that makes 32,
    // inside the 20 to 80 that isUsableInstallationId accepts, and the URL alphabet adds only "-"
    // and "_", which its pattern allows.
    QByteArray bytes(18, Qt::Uninitialized);
    auto* gen = QRandomGenerator::system();
    for (auto& b : bytes) b = static_cast<char>(gen->bounded(256));
    return QStringLiteral("install_") +
           QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The stored id is kept for as long as it is usable; a missing, non-text or malformed one is
// replaced and written back at once.
void AppUpdatePolicyService::loadOrCreateInstallationId() {
    if (auto stored = m_box.get(key(kInstallationIdKey)); stored && stored->is_string()) {
        const QString id = toQ(stored->get<std::string>()).trimmed();
        if (isUsableInstallationId(id)) {
            m_installationId = id;
            return;
        }
    }
    m_installationId = newInstallationId();
    m_box.put(key(kInstallationIdKey), jsonText(m_installationId));
}

void AppUpdatePolicyService::loadCachedDecision() {
    const auto cached = m_box.get(key(kCachedDecisionKey));
    if (!cached) return;
    if (cached->is_object()) {
        const Json* scope = json::find(*cached, "scope");
        const Json* decision = json::find(*cached, "decision");
        if (scope && scope->is_string() && toQ(scope->get<std::string>()) == cacheScope() && decision) {
            auto parsed = AppUpdateDecision::tryParse(*decision);
            // All three must hold: a readable decision, the mode "required" and a validity that
            // has not run out. Everything else falls through to the removal at the end, so a stale
            // entry is not examined again at the next start.
            if (parsed && parsed->mode == AppUpdateMode::required && parsed->isValidAt(m_clock.now())) {
                m_decision = *parsed;
                Q_EMIT decisionChanged();
                return;
            }
        }
    }
    m_box.remove(key(kCachedDecisionKey));
}

QCoro::Task<> AppUpdatePolicyService::initializeAndCheck() {
    // Both loads come before the request: its body carries the id, and a failed check can keep the
    // cached decision only if that is already in place.
    loadOrCreateInstallationId();
    loadCachedDecision();
    co_await refresh(true);
}

QCoro::Task<> AppUpdatePolicyService::refresh(bool force) {
    std::shared_ptr<Flight> flight = m_inFlight;
    if (!flight) {
        // Skips the request only when the call is not forced, the last one started within the
        // throttle and the decision is still valid; an expired decision is fetched again even
        // inside the throttle. The monotonic clock keeps a changed system time out of the
        // interval.
        if (!force && m_lastRefreshStartMs &&
            m_clock.monotonicMs() - *m_lastRefreshStartMs < std::chrono::milliseconds(kRefreshThrottle).count() &&
            m_decision.isValidAt(m_clock.now()))
            co_return;
        flight = std::make_shared<Flight>();
        // Stored before the task starts, because the task may finish without suspending and clears
        // this field itself.
        m_inFlight = flight;
        QPointer<AppUpdatePolicyService> self(this);
        // Captures nothing and takes parameters instead: those are copied into the coroutine's
        // frame, while captures would vanish with this temporary lambda at the first suspension.
        [](QPointer<AppUpdatePolicyService> self, std::shared_ptr<Flight> flight) -> QCoro::Task<> {
            co_await self->performRefresh(flight);
            if (self && self->m_inFlight == flight) self->m_inFlight.reset();
            // Runs even when the service was destroyed meanwhile, so that waiting callers are
            // still woken.
            flight->finish();
        }(self, flight);
    }
    if (flight->done) co_return;
    // A named awaiter: g++ 12 frees a temporary built inside co_await too early.
    FlightAwaiter awaiter([flight](std::function<void()> wake) {
        if (flight->done) {
            wake();
            return;
        }
        flight->waiters.push_back(std::move(wake));
    });
    co_await awaiter;
}

QCoro::Task<> AppUpdatePolicyService::performRefresh(std::shared_ptr<Flight>) {
    QPointer<AppUpdatePolicyService> self(this);
    // Taken before the request, so the reply's validity is judged at the moment of asking and the
    // time spent waiting does not count against it.
    const Micros startedAt = m_clock.now();
    // Recorded whatever the outcome, so a failed check is throttled too.
    m_lastRefreshStartMs = m_clock.monotonicMs();
    std::exception_ptr failure;
    try {
        Json reply = co_await withTimeout(m_check(requestBody()), kRequestTimeout,
                                          QStringLiteral("App update policy check"), m_clock);
        // The service may have been destroyed during the wait; from here on members are touched
        // only while it exists.
        if (!self) co_return;
        auto decision = AppUpdateDecision::tryParse(reply);
        if (!decision) throw AppError(QStringLiteral("Invalid app update policy response"), AppError::Kind::Format);
        if (!decision->isValidAt(startedAt))
            throw AppError(QStringLiteral("Expired app update policy response"), AppError::Kind::Format);
        const bool required = decision->mode == AppUpdateMode::required;
        applyDecision(*decision);
        if (required) {
            Json cache = Json::object();
            cache["scope"] = jsonText(cacheScope());
            cache["decision"] = m_decision.toJson();
            m_box.put(key(kCachedDecisionKey), std::move(cache));
        } else {
            // Any other valid answer withdraws an earlier "required", which would otherwise return
            // at the next start.
            m_box.remove(key(kCachedDecisionKey));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    LogA::w(QStringLiteral("App update policy check failed open"), errorText(failure));
    // A decision valid until 14:00 survives a failed check started at 13:00, but not one started
    // at 14:30. The initial "not_checked" is excluded although its 300 seconds may still be
    // running, so a failed first check ends as "policy_unavailable".
    if (m_decision.reason != QLatin1String("not_checked") && m_decision.isValidAt(startedAt)) co_return;
    applyDecision(AppUpdateDecision::none(QStringLiteral("policy_unavailable"), startedAt));
    m_box.remove(key(kCachedDecisionKey));
}

void AppUpdatePolicyService::applyDecision(AppUpdateDecision decision) {
    // The user's choice to continue counts for one revision and mode; a repeated answer with both
    // unchanged keeps it.
    if (decision.policyRevision != m_decision.policyRevision || decision.mode != m_decision.mode)
        m_continuedRevision.reset();
    m_decision = std::move(decision);
    Q_EMIT decisionChanged();
}

// Brings a persistent notice back on every return to the foreground, even when the throttle then
// suppresses the request.
QCoro::Task<> AppUpdatePolicyService::handleResumed() {
    if (m_decision.mode == AppUpdateMode::persistent) {
        m_continuedRevision.reset();
        Q_EMIT decisionChanged();
    }
    co_await refresh(false);
}

bool AppUpdatePolicyService::showRequired() const { return m_decision.mode == AppUpdateMode::required; }

bool AppUpdatePolicyService::showPersistent() const {
    // An empty m_continuedRevision differs from any revision, so the notice shows until
    // continuePersistent stores the current one.
    return m_decision.mode == AppUpdateMode::persistent && m_continuedRevision != m_decision.policyRevision;
}

bool AppUpdatePolicyService::showRecommended() const {
    if (m_decision.mode != AppUpdateMode::recommended) return false;
    const auto stored = m_box.get(key(kDismissalKey));
    if (!stored || !stored->is_object()) return true;
    const Json* rev = json::find(*stored, "revision");
    auto revision = rev ? positiveOrZeroInt(*rev) : std::nullopt;
    // A dismissal counts only for the revision it was made for. A damaged entry, here or in its
    // time below, shows the notice instead of hiding it.
    if (revision != m_decision.policyRevision) return true;
    const Json* until = json::find(*stored, "until");
    auto untilTime = until ? dateTime(*until) : std::nullopt;
    if (!untilTime) return true;
    return !(*untilTime > m_clock.now());
}

// The choice is held in memory only, unlike a dismissed recommendation, which goes into the box.
void AppUpdatePolicyService::continuePersistent() {
    if (m_decision.mode != AppUpdateMode::persistent) return;
    m_continuedRevision = m_decision.policyRevision;
    Q_EMIT decisionChanged();
}

void AppUpdatePolicyService::dismissRecommended() {
    if (m_decision.mode != AppUpdateMode::recommended) return;
    // With remindAfterHours 24, a dismissal on Monday at 10:00 lasts until Tuesday at 10:00;
    // without it the default of 72 hours gives three days.
    const int64_t hours = m_decision.remindAfterHours.value_or(kDefaultRemindHours);
    Json dismissal = Json::object();
    dismissal["revision"] = m_decision.policyRevision;
    dismissal["until"] = jsonText(ts::formatIso8601Utc(m_clock.now() + std::chrono::hours(hours)));
    m_box.put(key(kDismissalKey), std::move(dismissal));
    Q_EMIT decisionChanged();
}

}  // namespace halvo
