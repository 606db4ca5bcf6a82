/*
 * Gives each alert channel type its two texts: toString builds the form with the enum's name, and
 * idOf the short id used in rules. The two differ for the direct channels, where directSms has the
 * id "dsms" and directCall "dcal", so one cannot stand in for the other.
 */
#include "core/notify/NotificationChannel.h"

#include "core/util/EnumText.h"

namespace halvo {

QString toString(NotificationChannelType t) {
    switch (t) {
    case NotificationChannelType::push: return enumText("NotificationChannelType", "push");
    case NotificationChannelType::sms: return enumText("NotificationChannelType", "sms");
    case NotificationChannelType::call: return enumText("NotificationChannelType", "call");
    case NotificationChannelType::directSms: return enumText("NotificationChannelType", "directSms");
    case NotificationChannelType::directCall: return enumText("NotificationChannelType", "directCall");
    }
    return {};
}

QString NotificationChannel::idOf(NotificationChannelType t) {
    switch (t) {
    case NotificationChannelType::push: return QStringLiteral("push");
    case NotificationChannelType::sms: return QStringLiteral("sms");
    case NotificationChannelType::call: return QStringLiteral("call");
    case NotificationChannelType::directSms: return QStringLiteral("dsms");
    case NotificationChannelType::directCall: return QStringLiteral("dcal");
    }
    // A value outside the enum gives an empty id.
    return {};
}

}  // namespace halvo
