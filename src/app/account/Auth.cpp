/*
 * Holds the signed-in user and keeps it in step with the secret store and the app mode. At
 * start-up init() restores a stored user; SMS and password logins meet in completeSignIn(), while
 * demo and offline sign-ins build a placeholder user locally. setUser() replaces the user and
 * signals the change, but storing it is a separate step, save(). Around a login or a restore the
 * name prompt is decided, after an attempt to fetch a missing name. The object can be destroyed
 * while a coroutine waits, which is what the QPointer checks after co_await are for.
 */
#include "app/account/Auth.h"

#include "app/account/BackendService.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "core/util/ServiceRegistry.h"

#include <QStringList>

namespace halvo {

namespace {

// Unset, empty and whitespace-only all count as no name.
bool blank(const std::optional<QString>& s) { return !s || s->trimmed().isEmpty(); }

// Lists key names without their values, so a login response can be logged without its token.
QString keysOf(const Json& map) {
    if (!map.is_object()) return QStringLiteral("none");
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it) keys << toQ(it.key());
    return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

// The order of the tests sets their priority: a special mode or an existing name rules the prompt
// out, then a forced check overrides an earlier dismissal. Unforced, a blank name prompts unless
// "1" was stored; an unset dismissal differs from "1" and so prompts.
bool shouldPromptForMissingUserName(const std::optional<QString>& displayName, bool forceCheck, bool specialMode,
                                    const std::optional<QString>& dismissedVersion) {
    if (specialMode) return false;
    if (!blank(displayName)) return false;
    if (forceCheck) return true;
    return dismissedVersion != QStringLiteral("1");
}

// Encoding the id leaves only letters, digits, "-" and "_" in the key, whatever the id contains.
// The id "ab" gives the suffix YWI, with the padding dropped.
QString userNamePromptDismissalKey(const QString& userId) {
    const QByteArray encoded =
        userId.trimmed().toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("user_name_prompt_v1-") + QString::fromLatin1(encoded);
}

Auth::Auth(Deps deps, QObject* parent) : QObject(parent), m_deps(std::move(deps)) {
    // The other methods use the store without a null check, so it is required from the start.
    if (!m_deps.secrets) throw AppError(QStringLiteral("The secret store is not open"));
}

Auth* Auth::I() { return ServiceRegistry::find<Auth>(); }

Clock& Auth::clock() const { return m_deps.clock ? *m_deps.clock : Clock::defaultClock(); }

// Asks the provider at each call and throws when there is no client, so callers can use the
// reference directly.
BackendService& Auth::backend() const {
    BackendService* b = m_deps.backend ? m_deps.backend() : nullptr;
    if (!b) throw AppError(QStringLiteral("The backend client is not available"));
    return *b;
}

bool Auth::specialMode() const { return m_deps.modes && m_deps.modes->isSpecialMode(); }

// An id of spaces only counts as none, so callers never get an empty id.
std::optional<QString> Auth::currentUserId() const {
    if (!m_user || !m_user->uid) return std::nullopt;
    const QString id = m_user->uid->trimmed();
    if (id.isEmpty()) return std::nullopt;
    return id;
}

// Gives nothing in demo or offline mode, which keeps the placeholder tokens of those users from
// being handed out as backend tokens.
std::optional<QString> Auth::backendToken() const {
    if (!m_user || !m_user->token || specialMode()) return std::nullopt;
    const QString t = m_user->token->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

void Auth::setUser(std::optional<UserModel> user) {
    // Setting an equal user emits nothing, so listeners run only on a real change.
    if (user == m_user) return;
    m_user = std::move(user);
    Q_EMIT userChanged();
}

// Makes the stored copy match m_user, removing it when nobody is signed in. It has to follow the
// change of m_user, not precede it.
void Auth::save() {
    if (m_user) m_deps.secrets->write(kUserKey, m_user->toJson());
    else m_deps.secrets->remove(kUserKey);
}

// A stored user must pass three checks before it is set: it decodes, it has a valid session, and
// it fits the app mode. A record that fails one is removed, so the next start does not meet it
// again.
QCoro::Task<> Auth::init() {
    QPointer<Auth> self(this);
    const std::optional<QString> stored = m_deps.secrets->read(kUserKey);
    if (!stored) {
        LogA::w(QStringLiteral("Auth NOT logged in"));
        // Without a user nothing may run in a special mode: the next sign-in decides.
        if (specialMode()) co_await m_deps.modes->disableSpecialMode();
        co_return;
    }
    std::optional<UserModel> user;
    try {
        user = UserModel::fromJson(*stored);
    } catch (...) {
        m_deps.secrets->remove(kUserKey);
        LogA::w(QStringLiteral("Auth cache ignored because it could not be decoded"));
        co_return;
    }
    if (!user || !user->hasValidSession()) {
        m_deps.secrets->remove(kUserKey);
        LogA::w(QStringLiteral("Auth cache ignored because it has no valid session"));
        if (specialMode()) co_await m_deps.modes->disableSpecialMode();
        co_return;
    }
    // The demo and offline users belong to their mode. A placeholder user without its mode
    // would send its placeholder token; a real user inside a special mode would see
    // commands "succeed" without being sent. Either way the mismatch is undone here.
    const QString uid = user->uid->trimmed();
    // Without a mode service the mode counts as normal, so a stored placeholder user is then
    // dropped.
    const AppMode mode = m_deps.modes ? m_deps.modes->appMode() : AppMode::normal;
    const bool demoUser = uid == kDemoUid, offlineUser = uid == kOfflineUid;
    // Example: a stored demo user while the mode is offline loses its record, and offline mode is
    // switched off as well.
    if ((demoUser && mode != AppMode::demo) || (offlineUser && mode != AppMode::offline)) {
        m_deps.secrets->remove(kUserKey);
        LogA::w(QStringLiteral("Auth cache ignored because its app mode is not active"));
        if (specialMode()) co_await m_deps.modes->disableSpecialMode();
        co_return;
    }
    // Here the account is kept and only the mode is given up, unlike the placeholder mismatch
    // above.
    if (!demoUser && !offlineUser && specialMode()) {
        LogA::w(QStringLiteral("Auth: stored account found in %1 mode; returning to normal mode").arg(toString(mode)));
        co_await m_deps.modes->disableSpecialMode();
        if (!self) co_return;
    }
    try {
        // Set before the prompt is prepared, because a fetched name is written into m_user and
        // only if its id matches.
        setUser(user);
        co_await prepareNamePrompt(*user, false);
        if (!self) co_return;
        LogA::i(QStringLiteral("Auth loaded for ") + uid);
    } catch (...) {
        if (!self) co_return;
        // The user may already be set when the exception arrives, so both the record and the user
        // in memory are taken back.
        m_deps.secrets->remove(kUserKey);
        setUser(std::nullopt);
        LogA::w(QStringLiteral("Auth cache ignored because it could not be decoded"),
                errorText(std::current_exception()));
    }
}

// A demo number is answered locally with true, so no code is requested from the backend.
QCoro::Task<Json> Auth::reqSmsCode(QString phone) {
    if (DemoModeService::isDemoPhone(phone)) co_return Json(true);
    co_return co_await backend().req_sms_code(phone, QString());
}

QCoro::Task<SmsSignInResult> Auth::signinWithSmsCode(QString phone, int64_t code) {
    if (DemoModeService::isDemoPhone(phone)) {
        co_await signinSpecialMode(phone);
        co_return SmsSignInResult::success();
    }
    QPointer<Auth> self(this);
    const SmsLoginResult result = co_await backend().login_with_sms(phone, code);
    if (!self) throw AppError(QStringLiteral("Sign-in cancelled"));
    // Nobody is signed in yet at this point: the temporary token goes back to the caller, who
    // passes it to finalizePasswordLogin() together with the password.
    if (result.requiresPassword()) co_return SmsSignInResult::awaitingPassword(*result.tempToken);
    co_await completeSignIn(result.user.value_or(Json()), QStringLiteral("SMS login"));
    co_return SmsSignInResult::success();
}

QCoro::Task<UserModel> Auth::finalizePasswordLogin(QString password, QString tempToken) {
    QPointer<Auth> self(this);
    const Json data = co_await backend().finalize_password_login(password, tempToken);
    if (!self) throw AppError(QStringLiteral("Sign-in cancelled"));
    co_return co_await completeSignIn(data, QStringLiteral("password login"));
}

// Throws a Format error unless the map yields a user with a valid session, so code after it can
// rely on one.
UserModel Auth::requireLoginUser(const Json& map, const QString& label) const {
    const std::optional<UserModel> user = UserModel::fromMap(map);
    if (user && user->hasValidSession()) return *user;
    LogA::w(label + QStringLiteral(" returned an incomplete auth response keys=") + keysOf(map));
    throw AppError(QStringLiteral("Invalid login response"), AppError::Kind::Format);
}

// The response is checked first, so an invalid one leaves the current mode and user as they were.
// `label` only names the login path in the log.
QCoro::Task<UserModel> Auth::completeSignIn(Json userMap, QString label) {
    QPointer<Auth> self(this);
    const UserModel user = requireLoginUser(userMap, label);
    // A real account never runs inside demo or offline mode.
    if (specialMode()) {
        LogA::i(QStringLiteral("Auth: leaving %1 mode for an account sign-in").arg(toString(m_deps.modes->appMode())));
        co_await m_deps.modes->disableSpecialMode();
        if (!self) throw AppError(QStringLiteral("Sign-in cancelled"));
    }
    // Set after the special mode is left, since backendToken() gives nothing and the name refresh
    // is skipped while one is active.
    setUser(user);
    // The forced check also clears an earlier dismissal, so a nameless account is asked again
    // after each login.
    co_await prepareNamePrompt(user, true);
    if (!self) throw AppError(QStringLiteral("Sign-in cancelled"));
    // The push-token update has nothing to do on this platform.
    save();
    // A copy: the task may move from what it is given.
    co_return UserModel(*m_user);
}

QCoro::Task<> Auth::signinSpecialMode(QString phone) {
    if (!m_deps.modes) throw AppError(QStringLiteral("The app mode service is not available"));
    // Falls back to the number as typed when it has no canonical form.
    const QString canonical = DemoModeService::resolveDemoPhone(phone).value_or(phone);
    QPointer<Auth> self(this);
    // The mode comes before the user, so listeners of userChanged already find demo mode active.
    // init() also accepts a stored demo user only in that mode.
    co_await m_deps.modes->enableDemoMode();
    if (!self) co_return;
    LogA::i(QStringLiteral("Demo mode enabled"));
    UserModel u;
    u.uid = kDemoUid;
    u.displayName = QStringLiteral("Demo User");
    u.phone = canonical;
    u.token = QStringLiteral("mock-grant-stub");
    setUser(u);
    m_namePrompt = false;
    save();
    LogA::i(QStringLiteral("Special mode login complete for ") + kDemoUid);
}

QCoro::Task<UserModel> Auth::signinOfflineMode() {
    if (!m_deps.modes) throw AppError(QStringLiteral("The app mode service is not available"));
    QPointer<Auth> self(this);
    // Demo modules must not linger in offline mode, where they would look like real ones.
    if (m_deps.modes->isDemoMode()) co_await m_deps.modes->disableSpecialMode();
    co_await m_deps.modes->enableOfflineMode();
    if (!self) throw AppError(QStringLiteral("Sign-in cancelled"));
    LogA::i(QStringLiteral("Offline mode enabled"));
    UserModel u;
    u.uid = kOfflineUid;
    u.displayName = QStringLiteral("Offline User");
    u.token = QStringLiteral("local-grant-sample");
    setUser(u);
    // The placeholder has a name of its own, so a request left from an earlier user is dropped.
    m_namePrompt = false;
    save();
    LogA::i(QStringLiteral("Offline mode login complete for ") + kOfflineUid);
    co_return u;
}

// The order matters: the special mode is left first, then the hub is reset, and only then is the
// user cleared and the record removed. Listeners of userChanged therefore run when the hub reset
// has finished.
QCoro::Task<> Auth::signOut() {
    QPointer<Auth> self(this);
    LogA::i(QStringLiteral("Auth.signOut: starting"));
    if (m_deps.modes && m_deps.modes->isSpecialMode()) {
        LogA::i(QStringLiteral("Auth.signOut: disabling special mode (%1)").arg(toString(m_deps.modes->appMode())));
        co_await m_deps.modes->disableSpecialMode();
        if (!self) co_return;
    }
    const AppMode mode = m_deps.modes ? m_deps.modes->appMode() : AppMode::normal;
    LogA::i(QStringLiteral("Auth.signOut: mode after disable = ") + toString(mode));
    LogA::i(QStringLiteral("Auth.signOut: resetting WsHub"));
    if (m_deps.hubReset) {
        // The copy lives in the coroutine's frame, so the function and what it captures survive
        // even if this object is destroyed during the reset.
        HubReset reset = m_deps.hubReset;
        co_await reset();
        if (!self) co_return;
    }
    LogA::i(QStringLiteral("Auth.signOut: WsHub reset complete, _initialized should be false"));
    setUser(std::nullopt);
    m_namePrompt = false;
    save();
    LogA::i(QStringLiteral("Auth.signOut: complete"));
}

// Emits no userChanged. With no user signed in, the save removes the record.
void Auth::updateToken(const QString& token) {
    // The placeholder users of demo and offline mode keep their own tokens.
    if (m_user && !specialMode()) m_user->token = token;
    save();
}

// The backend's version of the name wins over the typed one. Typing " Guest " sends "Guest", and
// that is also what is kept if the answer holds no name or a blank one.
QCoro::Task<> Auth::updateDisplayName(QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) throw AppError(QStringLiteral("Name is required"));
    QPointer<Auth> self(this);
    const Json answer = co_await backend().updateProfileName(trimmed);
    if (!self) co_return;
    // The user may have signed out while the request was running.
    if (m_user) {
        const Json* n = json::find(answer, "name");
        const QString fromBackend = n ? json::scalarText(n).value_or(QString()).trimmed() : QString();
        m_user->displayName = fromBackend.isEmpty() ? trimmed : fromBackend;
    }
    m_namePrompt = false;
    if (const auto id = currentUserId()) {
        try {
            // With a name set the dismissal has no more use. A failure here is only logged,
            // because the name itself has already been changed.
            m_deps.secrets->remove(userNamePromptDismissalKey(*id));
        } catch (...) {
            LogA::w(QStringLiteral("User-name prompt dismissal could not be cleared"));
        }
    }
    // m_user was edited in place, not through setUser(), so the signal is sent by hand.
    Q_EMIT userChanged();
    save();
}

// Reading the request clears it, so one request leads to one prompt.
bool Auth::takeNamePromptRequest() { return std::exchange(m_namePrompt, false); }

// The dismissal is stored per user. The flag is cleared first, so the prompt is gone for this run
// even when nobody is signed in or the write fails.
void Auth::dismissNamePrompt() {
    m_namePrompt = false;
    const auto id = currentUserId();
    if (!id) return;
    try {
        m_deps.secrets->write(userNamePromptDismissalKey(*id), QStringLiteral("1"));
    } catch (...) {
        LogA::w(QStringLiteral("User-name prompt dismissal could not be saved"));
    }
}

// Takes the user by value because the coroutine still needs it after waiting, when m_user may have
// changed. A login calls it with forceCheck true, a restored session with false.
QCoro::Task<> Auth::prepareNamePrompt(UserModel user, bool forceCheck) {
    const QString id = user.uid.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        m_namePrompt = false;
        co_return;
    }
    QPointer<Auth> self(this);
    const bool refreshed = co_await refreshMissingDisplayName(user);
    if (!self) co_return;
    // After a failed refresh a blank name may only be unknown here, so a restored session is not
    // asked for it. A login asks anyway.
    if (!forceCheck && blank(user.displayName) && !refreshed) {
        m_namePrompt = false;
        co_return;
    }
    // The name as the refresh may have filled it in.
    const std::optional<QString> name = m_user && m_user->uid == user.uid ? m_user->displayName : user.displayName;
    const QString key = userNamePromptDismissalKey(id);
    if (forceCheck) {
        // A forced check ignores dismissals, so none is read.
        m_namePrompt = shouldPromptForMissingUserName(name, true, specialMode(), std::nullopt);
        try {
            m_deps.secrets->remove(key);
        } catch (...) {
            LogA::w(QStringLiteral("User-name prompt dismissal could not be reset"));
        }
    } else {
        // Stays unset when the read fails, which counts as not dismissed.
        std::optional<QString> dismissed;
        try {
            dismissed = m_deps.secrets->read(key);
        } catch (...) {
            LogA::w(QStringLiteral("User-name prompt dismissal could not be loaded"));
        }
        m_namePrompt = shouldPromptForMissingUserName(name, false, specialMode(), dismissed);
    }
}

// The result says whether the name's state is known, not whether there is a name. It is true when
// nothing had to be fetched, in a special mode, or when the profile of the same user arrived, even
// with a blank name; an error, a timeout or another user's profile gives false.
QCoro::Task<bool> Auth::refreshMissingDisplayName(UserModel user) {
    if (!blank(user.displayName) || specialMode()) co_return true;
    QPointer<Auth> self(this);
    try {
        // The time limit keeps a slow backend from holding up the sign-in or the start, both of
        // which wait for this call.
        const Json map = co_await withTimeout(backend().getCurrentUserProfile(), m_deps.profileTimeout,
                                              QStringLiteral("Profile refresh"), clock());
        if (!self) co_return false;
        const std::optional<UserModel> fetched = UserModel::fromMap(map);
        if (fetched && fetched->uid == user.uid) {
            const QString name = fetched->displayName.value_or(QString()).trimmed();
            // m_user is compared again because the account may have changed during the wait;
            // otherwise the name could land on another user.
            if (!name.isEmpty() && m_user && m_user->uid == user.uid) {
                m_user->displayName = name;
                Q_EMIT userChanged();
                save();
            }
            co_return true;
        }
        LogA::w(QStringLiteral("User profile refresh returned a different user"));
        co_return false;
    } catch (...) {
        LogA::w(QStringLiteral("User profile refresh failed before name prompt"), errorText(std::current_exception()));
        co_return false;
    }
}

}  // namespace halvo
