#pragma once
// The channels an alert rule can use: three kept by the backend and two sent by the module
// itself from its SIM ("direct").
#include <QString>

namespace halvo {

enum class NotificationChannelType { push, sms, call, directSms, directCall };
QString toString(NotificationChannelType t);  // "NotificationChannelType.push"

// One channel as the alert-rule screen offers it; the screen fills the texts.
struct NotificationChannel {
    NotificationChannelType type = NotificationChannelType::push;
    QString id{};  // "push", "sms", "call", "dsms", "dcal"
    QString title{};
    QString description{};
    QString icon{};  // icon name of the UI's set

    bool isDirect() const {
        return type == NotificationChannelType::directSms || type == NotificationChannelType::directCall;
    }
    // The rule id of a channel type.
    static QString idOf(NotificationChannelType t);

    bool operator==(const NotificationChannel&) const = default;
};

}  // namespace halvo
