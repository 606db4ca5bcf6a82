#pragma once
// The rules of a module's alert rules screen that need no widgets: its event types and
// channels, how the backend's preferences and the module's direct rules merge into them,
// what the user is told when a channel cannot be changed, what one editor answer changes,
// and the checks of the rule editor.
#include "core/json/Json.h"
#include "core/module/DirectNotifSnapshotM.h"
#include "core/notify/NotificationChannel.h"
#include "core/notify/NotificationEventType.h"
#include "core/notify/NotificationSourceState.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace halvo::alertrules {

// "push", "sms", "call", "telegram", "webhook": kept by the backend.
const QStringList& cloudChannelIds();
// "dsms", "dcal": sent by the module from its SIM.
const QStringList& directChannelIds();
inline bool isCloudChannel(const QString& id) { return cloudChannelIds().contains(id); }
inline bool isDirectChannel(const QString& id) { return directChannelIds().contains(id); }

// A module's event types in screen order: the three alarm events with the security system,
// then "Run schedule". Names in the active language.
QList<NotificationEventType> initEventTypes(bool hasSecuritySystem);

// The backend's method ids for an event type from a "notif.getall" list: the first entry of
// that type counts; texts and maps' non-empty "method" texts, repeats collapsed. None when
// preferences is null or not a list.
QStringList cloudMethodIds(const Json* preferences, const QString& code);

// Rebuilds every event type's flags from both sources as they stand (the last good loads).
void syncEventTypes(QList<NotificationEventType>& types, const Json* cloudPreferences,
                    const DirectNotifSnapshotM* snapshot);

// The channels the screen offers, in order; the two SIM channels only with SIM hardware.
QList<NotificationChannel> offeredChannels(bool hasSimHardware);
// The offered channels the event type supports, in the offered order.
QList<NotificationChannel> channelsOf(const NotificationEventType& type, const QList<NotificationChannel>& offered);

// What an event type's card shows: a chip per enabled offered channel (in offered order),
// then a chip per source the event type uses while it cannot be read ("Cloud", "SIM").
struct CardChips {
    QList<NotificationChannel> channels;
    QList<std::pair<QString, NotificationSourceState>> sources;
    bool isEmpty() const { return channels.isEmpty() && sources.isEmpty(); }
};
CardChips cardChips(const NotificationEventType& type, const QList<NotificationChannel>& offered,
                    NotificationSourceState cloud, NotificationSourceState direct);

// The source banner's message; empty in the loaded states.
QString bannerMessage(NotificationSourceState state);
// Why a channel cannot be changed, by the state of its source.
QString unavailableChannelText(NotificationSourceState state);
// The short state text of a card's source chip; empty in the loaded states.
QString chipStateText(NotificationSourceState state);

// What the rule editor hands to the save.
struct RuleEditorResult {
    ChannelFlags enabledChannels;             // the event type's flags with the user's switches
    QHash<QString, QStringList> recipients;  // "dsms", "dcal" to phone numbers
    int64_t callDuration = 0;                // "dcal", seconds, 0 or more
};

struct CloudChange {
    QString id;
    bool value = false;
    bool operator==(const CloudChange&) const = default;
};

// What one editor answer changes for one event type.
struct AlertSavePlan {
    QList<CloudChange> cloudChanges;  // in the order of the result's flags
    bool directChanged = false;
    // The methods of the direct patch (none: the rule is removed); meaningful when
    // directChanged.
    QList<DirectNotifMethodM> patchMethods;
};
AlertSavePlan planAlertSave(const QString& code, const RuleEditorResult& result, const Json* cloudPreferences,
                            const DirectNotifSnapshotM* snapshot);

// The current rule's recipients of a direct channel, and its call duration (0 without one).
QStringList ruleRecipients(const DirectNotifSnapshotM* snapshot, const QString& code, const QString& channelId);
int64_t ruleCallDuration(const DirectNotifSnapshotM* snapshot, const QString& code);

// ---- the rule editor ------------------------------------------------------------------------

// A SIM user's chip caption: "Name (phone)" or the phone; empty when the phone has no digit
// (the user gets no chip).
QString simUserLabel(const SimUserM& user);

// The call duration as typed: a whole number, else 0.
int64_t parseCallDuration(const QString& text);

inline constexpr int64_t kMaxCallDuration = 65535;

// The editor's Save: the notice that stops it, or the result to hand to the screen.
struct RuleEditorCheck {
    QString notice;  // empty when the result may be saved
    RuleEditorResult result;
};
RuleEditorCheck checkRuleEditorSave(const ChannelFlags& enabled, const QHash<QString, QStringList>& selected,
                                    const QString& durationText, bool callEditable);

// Persian or English by the active language (texts written in these two only).
QString persianOrEnglish(const QString& persian, const QString& english);

}  // namespace halvo::alertrules
