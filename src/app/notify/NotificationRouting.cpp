/*
 * Turns a payload text into a page to open, and carries such a text from one process to another.
 * forward() writes it to a local socket, and the listening side gathers it until the sender
 * disconnects, then emits payloadReceived. handleNotificationPayload() checks size and JSON before
 * handleRemoteNotificationData() looks for a ticket first and a module second. A ticket that
 * arrives while nobody is signed in waits in m_pending until userChanged() brings a user.
 */
#include "app/notify/NotificationRouting.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>

namespace halvo {

namespace {

const QRegularExpression& uuidPattern() {
    static const QRegularExpression re(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& deepLinkPattern() {
    // Anchored at the path, so a link with a scheme and host does not match. After the id only
    // "/", "?" or "#" may start further text. The group is looser than a UUID, as 36 hyphens would
    // fit, so the caller checks the capture again.
    static const QRegularExpression re(QStringLiteral("^/support/tickets/([0-9a-f-]{36})(?:[/?#].*)?$"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// The value's text: strings as they are, numbers and booleans written out; none for the rest.
std::optional<QString> payloadText(const Json& data, const char* key) {
    const auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_string()) return toQ(it->get<std::string>());
    // A number or boolean becomes its JSON text, so a "mid" of 17 reads as "17". Null, arrays and
    // objects count as absent.
    if (it->is_number() || it->is_boolean()) return toQ(it->dump());
    return std::nullopt;
}

bool isUsableNotificationMid(const QString& mid) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.:-]{1,128}$"));
    return re.match(mid).hasMatch();
}

void ignoredPayload(const QString& why) { LogA::w(QStringLiteral("Ignoring invalid notification payload: ") + why); }

}  // namespace

bool isSupportTicketUuid(const QString& text) { return uuidPattern().match(text).hasMatch(); }

std::optional<QString> supportTicketIdFromNotificationData(const Json& data) {
    if (payloadText(data, "type") != QStringLiteral("support")) return std::nullopt;
    const QString id = payloadText(data, "ticketId").value_or(QString()).trimmed();
    // An unusable "ticketId" does not end the search; the deeplink is still tried.
    if (isSupportTicketUuid(id)) return id;
    const QString link = payloadText(data, "deeplink").value_or(QString()).trimmed();
    const QRegularExpressionMatch m = deepLinkPattern().match(link);
    if (m.hasMatch() && isSupportTicketUuid(m.captured(1))) return m.captured(1);
    return std::nullopt;
}

NotificationRouting::NotificationRouting(NotificationDestinations destinations, QObject* parent)
    : QObject(parent), m_to(std::move(destinations)) {}

QCoro::Task<> NotificationRouting::handleNotificationPayload(std::optional<QString> payload) {
    if (!payload || payload->isEmpty()) co_return;
    // The limit counts UTF-8 bytes, not QString characters: "é" counts as 2. Exactly 4096 bytes
    // pass.
    const QByteArray bytes = payload->toUtf8();
    if (bytes.size() > kMaxPayloadBytes) {
        ignoredPayload(QStringLiteral("longer than %1 bytes").arg(kMaxPayloadBytes));
        co_return;
    }
    Json data;
    try {
        data = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
    } catch (const std::exception& e) {
        ignoredPayload(QString::fromUtf8(e.what()));
        co_return;
    }
    if (!data.is_object()) co_return;
    QCoro::Task<> routing = handleRemoteNotificationData(std::move(data));
    co_await std::move(routing);
}

QCoro::Task<> NotificationRouting::handleRemoteNotificationData(Json data) {
    // A "support" payload without a valid ticket id is not dropped here; it goes on to the module
    // route below.
    if (const std::optional<QString> ticketId = supportTicketIdFromNotificationData(data)) {
        // A missing signedIn callback counts as signed out. Only one ticket is held, so a later
        // one replaces it.
        if (!m_to.signedIn || !m_to.signedIn()) {
            m_pending = ticketId;
            LogA::i(QStringLiteral("Support destination deferred until sign-in"));
            co_return;
        }
        if (m_to.openTicket) m_to.openTicket(*ticketId);
        co_return;
    }
    const QString mid = payloadText(data, "mid").value_or(QString());
    if (mid.isEmpty()) co_return;
    // The id goes into a page and its requests: only the characters module ids use.
    if (!isUsableNotificationMid(mid)) {
        ignoredPayload(QStringLiteral("unusable module id"));
        co_return;
    }
    // This object may be deleted while the rebuild is awaited. The guard then turns null and m_to
    // is not touched after the wait.
    QPointer<NotificationRouting> self(this);
    if (m_to.recomputeModules) {
        try {
            QCoro::Task<> rebuilding = m_to.recomputeModules();
            co_await std::move(rebuilding);
        } catch (...) {
            ignoredPayload(errorText(std::current_exception()));
            co_return;
        }
    }
    if (self && m_to.openEvents) m_to.openEvents(mid);
}

void NotificationRouting::userChanged(const std::optional<QString>& userId) {
    if (!userId) {
        LogA::i(QStringLiteral("User is currently signed out!"));
        return;
    }
    LogA::i(QStringLiteral("User ") + *userId + QStringLiteral(" is signed in!"));
    if (!m_pending) return;
    const QString ticketId = *m_pending;
    // Cleared before opening, so a nested userChanged() call cannot open the ticket twice. A
    // sign-out returns earlier and keeps the waiting ticket.
    m_pending.reset();
    if (m_to.openTicket) m_to.openTicket(ticketId);
}

std::optional<QString> notificationPayloadArgument(const QStringList& arguments) {
    static const QString flag = QStringLiteral("--notification-payload");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // The first match decides. As the last argument the bare flag gives none, while
        // "--notification-payload=" gives an empty text, which the router ignores.
        if (a == flag) return i + 1 < arguments.size() ? std::optional<QString>(arguments[i + 1]) : std::nullopt;
        if (a.startsWith(flag + u'=')) return a.mid(flag.size() + 1);
    }
    return std::nullopt;
}

NotificationLaunchChannel::NotificationLaunchChannel(QString serverName, QObject* parent)
    : QObject(parent), m_name(std::move(serverName)) {}

NotificationLaunchChannel::~NotificationLaunchChannel() = default;

QString NotificationLaunchChannel::defaultServerName() {
    const QString place = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'|' +
                          QDir::homePath();
    // The same folders give the same name, so two processes of one user can meet. Sixteen hex
    // digits keep it short, as socket paths have a length limit.
    const QByteArray hash = QCryptographicHash::hash(place.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("halvo-notify-") + QString::fromLatin1(hash);
}

bool NotificationLaunchChannel::forward(const QString& serverName, const QString& payload, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) return false;
    // Cutting to one byte over the limit, 4097, keeps an oversized payload recognisable as such;
    // cut to 4096 it would pass the size check.
    QByteArray bytes = payload.toUtf8();
    // A longer payload would be refused by the receiver anyway.
    if (bytes.size() > NotificationRouting::kMaxPayloadBytes) bytes.truncate(NotificationRouting::kMaxPayloadBytes + 1);
    socket.write(bytes);
    socket.disconnectFromServer();
    // Closing waits for unsent bytes, and this wait lets them go out without an event loop. The
    // timeout applies separately here and to connecting.
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
    return true;
}

bool NotificationLaunchChannel::listen() {
    if (m_server) return true;
    auto* server = new QLocalServer(this);
    // Only this user may hand the app a payload.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_name)) {
        // A stale socket file of a crashed run: take the name over when nobody answers.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        // The order matters: the name is removed only after the probe got no answer, otherwise a
        // running instance would lose its socket.
        if (probe.waitForConnected(200) || !QLocalServer::removeServer(m_name) || !server->listen(m_name)) {
            delete server;
            return false;
        }
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QPointer<QLocalSocket> socket(s);
            connect(s, &QLocalSocket::readyRead, this, [socket, buffer] {
                if (!socket) return;
                buffer->append(socket->readAll());
                // Aborting triggers the disconnected handler below, which logs the oversized
                // payload.
                if (buffer->size() > NotificationRouting::kMaxPayloadBytes) socket->abort();
            });
            connect(s, &QLocalSocket::disconnected, this, [this, socket, buffer] {
                if (socket) {
                    // The disconnect marks the end of the message, so remaining bytes are read
                    // first. Decoding waits until then because a chunk may end inside a UTF-8
                    // character.
                    buffer->append(socket->readAll());
                    socket->deleteLater();
                }
                if (buffer->size() > NotificationRouting::kMaxPayloadBytes) {
                    ignoredPayload(QStringLiteral("longer than %1 bytes").arg(NotificationRouting::kMaxPayloadBytes));
                    return;
                }
                Q_EMIT payloadReceived(QString::fromUtf8(*buffer));
            });
        }
    });
    return true;
}

QString NotificationLaunchChannel::fullServerName() const { return m_server ? m_server->fullServerName() : QString(); }

}  // namespace halvo
