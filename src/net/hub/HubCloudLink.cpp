/*
 * Holds the single websocket to the backend for the signed-in user and keeps the account's module
 * list and the local actor tokens in step with it. ensureBackendConnected leaves a live or
 * connecting socket alone, while connectBackend replaces whatever is there. The socket's status
 * reports are mirrored in m_status, and each report of a connection starts a refresh of the
 * account's modules. Incoming frames go to the packet handler together with a callback through
 * which it reports changes of the device list. Callbacks and coroutines that may outlive the link
 * hold it through a QPointer.
 */
#include "net/hub/HubCloudLink.h"

#include "core/log/LogA.h"
#include "net/hub/IHubShell.h"
#include "net/hub/LocalActorAssertions.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "net/ws/ConnectionTransitionJournal.h"
#include "net/ws/WebsocketAuto.h"
#include "net/ws/WsErrors.h"
#include "store/ISecretStore.h"

namespace halvo {

namespace {

QString statusText(WSReconnectStatus status) { return QStringLiteral("WSReconnectStatus.") + statusName(status); }

// Form encoding of a query component: unreserved characters stay, a space becomes "+",
// every other byte of the UTF-8 form is percent-encoded. (QUrlQuery leaves "+" raw, which
// a server would read back as a space.)
QString formEncode(const QString& text) {
    static const char* const hex = "0123456789ABCDEF";
    QString out;
    // Unsigned, so that a byte above 0x7F gives a table index from 0 to 15 and not a negative one.
    // For example "a b+c" becomes "a+b%2Bc": the plus is 0x2B, whose high half is 2 and low half
    // 11, the letter B.
    for (const unsigned char c : text.toUtf8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += QLatin1Char(static_cast<char>(c));
        } else if (c == ' ') {
            out += u'+';
        } else {
            out += u'%';
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    return out;
}

// A finished task for a callback that must return something awaitable when the link is already
// gone.
QCoro::Task<> nothingToDo() { co_return; }

// Closes a replaced socket for good and lets it go once its close is done.
QCoro::Task<> closeAndRelease(QPointer<WebsocketAuto> socket) {
    if (!socket) co_return;
    co_await socket->close();
    // The socket may have been deleted while its close was awaited, hence the second check.
    if (socket) socket->deleteLater();
}

}  // namespace

// The shell must not be null: it is dereferenced here and again on every connect.
HubCloudLink::HubCloudLink(HubCloudLinkDeps deps, QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_clock(m_deps.clock ? m_deps.clock : &Clock::defaultClock()),
      m_policy(m_clock) {
    m_assertions = std::make_unique<LocalActorAssertions>(*m_deps.shell, m_deps.secrets, m_policy, *this, m_clock);
}

HubCloudLink::~HubCloudLink() {
    if (m_socket) {
        // The socket is a child of this object, but leaving it to the QObject base would delete it
        // only after the members its callbacks use are gone.
        delete m_socket.data();  // disposes without calling back
    }
}

// Swaps https for wss and http for ws in any letter case and leaves other schemes alone. The path
// is appended as it stands, so serverUrl must not end in a slash. The token is encoded because a
// "&" or "+" inside it would change the query.
QString HubCloudLink::backendSocketUrl(const QString& serverUrl, const QString& token) {
    QString base = serverUrl;
    if (base.startsWith(QLatin1String("https"), Qt::CaseInsensitive)) base.replace(0, 5, QStringLiteral("wss"));
    else if (base.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) base.replace(0, 4, QStringLiteral("ws"));
    return base + QStringLiteral("/api/v1?type=phone&token=") + formEncode(token) + QStringLiteral("&ch=app&p=") +
           QStringLiteral("windows");
}

QString HubCloudLink::redactUrl(const QString& url) { return WebsocketAuto::logUrlFor(url); }

// --- opening ---------------------------------------------------------------------------------

QCoro::Task<> HubCloudLink::ensureBackendConnected() {
    IHubShell& shell = *m_deps.shell;
    if (shell.shouldBlockRemoteCalls()) {
        LogA::i(QStringLiteral("ensureBackendConnected: skipping (special mode)"));
        co_return;
    }
    if (!shell.currentUser()) {
        LogA::i(QStringLiteral("ensureBackendConnected: skipping (no user)"));
        co_return;
    }
    // A socket that is still connecting counts too; replacing it would throw away an attempt
    // already under way.
    if (m_socket && m_socket->status() != WSReconnectStatus::disconnected) {
        LogA::i(QStringLiteral("ensureBackendConnected: already connected/connecting (") +
                statusText(m_socket->status()) + u')');
        co_return;
    }
    LogA::i(QStringLiteral("ensureBackendConnected: connecting (backend=") +
            (m_socket ? statusText(m_socket->status()) : QStringLiteral("null")) + u')');
    co_await connectBackend();
}

// Does not look at the state of the present socket: once the checks pass, it is replaced. Use
// ensureBackendConnected where a working connection should be kept.
QCoro::Task<> HubCloudLink::connectBackend() {
    IHubShell& shell = *m_deps.shell;
    if (shell.shouldBlockRemoteCalls()) {
        LogA::i(QStringLiteral("_connectBackend: skipping (special mode active)"));
        co_return;
    }
    const auto user = shell.currentUser();
    if (!user) {
        LogA::i(QStringLiteral("_connectBackend: skipping (no user logged in)"));
        co_return;
    }
    if (shell.remoteDisabled()) {
        LogA::i(QStringLiteral("_connectBackend: skipping (remote disabled in appState)"));
        co_return;
    }
    const QString token = user->token.trimmed();
    if (token.isEmpty()) {
        LogA::w(QStringLiteral("_connectBackend: skipping (missing auth token)"));
        co_return;
    }
    const QString url = backendSocketUrl(shell.serverUrl(), token);
    LogA::i(QStringLiteral("_connectBackend: connecting to ") + redactUrl(url));

    // The member is emptied first, so nothing more is sent through the old socket, which closes in
    // the background without holding up the new one.
    if (QPointer<WebsocketAuto> old = std::exchange(m_socket, nullptr)) closeAndRelease(old);

    WebsocketAutoOptions o = WebsocketAutoOptions::cloud(url);
    o.headers = nullptr;  // the token rides in the address
    o.diagnosticMid = std::nullopt;
    o.onStatus = [this](WSReconnectStatus s) { onSocketStatus(s); };
    o.onError = [](std::exception_ptr e) {
        LogA::d(QStringLiteral("ws backend error=") + (e ? wsErrorKind(e) : QStringLiteral("unknown")));
    };
    o.onData = [this](const WsMessage& message) { onSocketFrame(message); };
    IHubShell* shellPtr = m_deps.shell;
    // Asked at each call rather than fixed now, and bound to the shell instead of this link.
    o.userId = [shellPtr] { return shellPtr->currentUserId(); };
    o.clock = m_clock;
    o.journal = m_deps.journal;
    o.jitterMs = m_deps.jitterMs;
    if (m_deps.pingInterval) o.pingInterval = *m_deps.pingInterval;
    m_socket = new WebsocketAuto(std::move(o), this);
}

void HubCloudLink::onSocketStatus(WSReconnectStatus status) {
    LogA::i(QStringLiteral("_connectBackend: status changed to ") + statusText(status));
    if (status == WSReconnectStatus::connected) m_connectedAt = clock().now();
    else m_connectedAt.reset();
    // The new status is stored before the signal, so slots that ask the link see it, and before
    // the refresh, which returns unless m_status is connected. A repeated report sends no second
    // signal.
    const bool changed = m_status != status;
    m_status = status;
    if (changed) Q_EMIT backendStatusChanged(status);
    if (status == WSReconnectStatus::connected) refreshAccountModuleAccess();
}

void HubCloudLink::onSocketFrame(const WsMessage& message) {
    if (!m_packetHandler) return;
    HubInboundFrame frame;
    frame.message = message;
    frame.isLocal = false;
    frame.sourceUrl = m_socket ? redactUrl(m_socket->url()) : QString();
    // The handler may keep the frame longer than the link lives; the callback then answers with an
    // empty task.
    QPointer<HubCloudLink> self(this);
    frame.onAccountDeviceListChanged = [self](AccountDeviceListChange change) {
        return self ? self->handleAccountDeviceListChanged(std::move(change)) : nothingToDo();
    };
    m_packetHandler(frame);
}

// Resets the status itself instead of waiting for the socket to report it, and signals only if it
// was not already disconnected.
void HubCloudLink::closeBackend() {
    LogA::i(QStringLiteral("WsHub.closeBackend: disposing backend"));
    if (QPointer<WebsocketAuto> socket = std::exchange(m_socket, nullptr)) {
        socket->dispose();
        if (socket) socket->deleteLater();
    }
    m_connectedAt.reset();
    const bool changed = m_status != WSReconnectStatus::disconnected;
    m_status = WSReconnectStatus::disconnected;
    if (changed) Q_EMIT backendStatusChanged(m_status);
}

void HubCloudLink::nudge(bool resetBackoff) {
    if (m_socket) m_socket->nudgeConnection(resetBackoff);
}

// --- sending ---------------------------------------------------------------------------------

QCoro::Task<std::optional<Json>> HubCloudLink::sendRpcToBackend(Json packet, QString mid, int64_t deadlineMs) {
    // Keeps to the socket the request began with, even if m_socket is replaced during the wait.
    // Without a socket the answer is nullopt; an exception from the send passes to the caller.
    QPointer<WebsocketAuto> socket = m_socket;
    if (!socket) co_return std::nullopt;
    Json reply = co_await socket->send(std::move(packet), std::move(mid), deadlineMs);
    co_return std::optional<Json>(std::move(reply));
}

// Sends without waiting for a reply. With no socket the packet is dropped, not kept for later.
void HubCloudLink::sendToBackend(const Json& packet) {
    if (!m_socket) return;
    m_socket->add(dumpJsonQ(packet));
}

// --- the account's modules -------------------------------------------------------------------

QCoro::Task<> HubCloudLink::refreshAccountModuleAccess() {
    RPC_Remote_Service* rpc = m_deps.remoteRpc ? m_deps.remoteRpc() : nullptr;
    // One refresh at a time; a call that arrives during another is skipped, not queued.
    if (m_refreshRunning || m_status != WSReconnectStatus::connected || !rpc) co_return;
    m_refreshRunning = true;
    QPointer<HubCloudLink> self(this);
    std::exception_ptr failure;
    try {
        const QList<SupportDeviceOption> modules = co_await rpc->v1_module_list_for_user();
        if (!self) co_return;
        QStringList ids;
        for (const auto& m : modules) ids.append(m.mid);
        // The policy takes the new list first, because the checks below ask it which modules may
        // have a token. The result holds the ids whose tokens are then removed.
        const QSet<QString> left = m_policy.replaceAccountModules(ids);
        if (m_deps.onAccountModules) m_deps.onAccountModules(ids);
        m_assertions->removeStoredLocalActorTokensOutsideAccount();
        for (const QString& id : left) m_assertions->removeLocalActorToken(id);
        const QList<HubLocalClient> clients = m_deps.localClients ? m_deps.localClients() : QList<HubLocalClient>{};
        for (const HubLocalClient& client : clients) {
            const QString mid = hubNormalizeMid(client.id);
            // Only modules with a local client get a fresh token here, and only when the policy
            // allows it for the normalised id.
            if (m_policy.canRequestActorAssertion(mid)) m_assertions->refreshLocalActorToken(mid);
        }
    } catch (...) {
        // Held until the link is known to exist. If the list request itself fails, the previous
        // modules and tokens remain as they were.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) LogA::d(QStringLiteral("account module access refresh skipped: ") + errorText(failure));
    // Cleared after success and failure alike, or no later refresh would ever start.
    m_refreshRunning = false;
}

QCoro::Task<> HubCloudLink::handleAccountDeviceListChanged(AccountDeviceListChange change) {
    // The policy learns of the change before any token is touched. Every action other than
    // "removed" leads to a token refresh for the module.
    m_policy.applyDeviceListChange(change);
    if (change.action == QLatin1String("removed")) {
        m_assertions->removeLocalActorToken(change.mid);
        Q_EMIT moduleLeftAccount(change.mid);
    } else {
        m_assertions->refreshLocalActorToken(change.mid);
    }
    // Makes the function a coroutine, since nothing else in it awaits.
    co_return;
}

}  // namespace halvo
