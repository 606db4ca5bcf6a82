#pragma once
// Where a notification that launched or activated the app leads: a support ticket (at once
// when someone is signed in, else after the next sign-in) or a module's event history.
// Payloads come from outside the app, so they are bounded and checked before use.
#include "core/json/Json.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLocalServer;

namespace halvo {

// A UUID of version 1 to 5 with the standard variant, any letter case.
bool isSupportTicketUuid(const QString& text);
// The ticket a "support" payload names, by "ticketId" or else its "deeplink".
std::optional<QString> supportTicketIdFromNotificationData(const Json& data);

struct NotificationDestinations {
    std::function<bool()> signedIn;
    std::function<void(const QString& ticketId)> openTicket;
    std::function<void(const QString& mid)> openEvents;
    // Rebuilds the shared module list; the events page opens only once it is done, so it
    // starts from what the store holds now. A failure keeps the app where it was.
    std::function<QCoro::Task<>()> recomputeModules;
};

class NotificationRouting final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPayloadBytes = 4096;
    static constexpr int kMaxMidLength = 128;

    explicit NotificationRouting(NotificationDestinations destinations, QObject* parent = nullptr);

    // Decodes and routes one payload text; anything unusable is logged once and ignored.
    // Completes when the destination has opened (or nothing will).
    QCoro::Task<> handleNotificationPayload(std::optional<QString> payload);
    QCoro::Task<> handleRemoteNotificationData(Json data);
    // The sign-in listener: a user (id) or none.
    void userChanged(const std::optional<QString>& userId);

    const std::optional<QString>& pendingTicket() const { return m_pending; }

private:
    NotificationDestinations m_to;
    std::optional<QString> m_pending;
};

// "--notification-payload <text>" or "--notification-payload=<text>" among the arguments.
std::optional<QString> notificationPayloadArgument(const QStringList& arguments);

// The desktop's way in for a payload: a second start of the app hands its payload to the
// running one over a local socket only this user can open, then ends.
class NotificationLaunchChannel final : public QObject {
    Q_OBJECT
public:
    explicit NotificationLaunchChannel(QString serverName = defaultServerName(), QObject* parent = nullptr);
    ~NotificationLaunchChannel() override;

    // Per user and per configuration folder.
    static QString defaultServerName();
    // Hands the payload to a running instance; false when none answered.
    static bool forward(const QString& serverName, const QString& payload, int timeoutMs = 1000);
    // Starts listening; false when the name cannot be taken.
    bool listen();
    QString fullServerName() const;

Q_SIGNALS:
    void payloadReceived(const QString& payload);

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace halvo
