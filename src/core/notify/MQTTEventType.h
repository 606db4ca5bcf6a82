#pragma once
// Kinds of module events ("type" of each event) and the channels alerts go out on.
#include <QList>
#include <QString>
#include <optional>

namespace halvo {

// Members in declaration order; the index is the position.
enum class MQTTEventType {
    NA,
    DOUT_CHANGE,
    OBJECT_CHANGE,
    DIN_CHANGE,
    ESP_BOOT,
    ESP_REBOOT,
    ESP_ONLINE,
    ESP_OFFLINE,
    SCHED_RUN,
    IFTT_RUN,
    SCENE_RUN,
    SS_ARM,
    SS_DISARM,
    SS_TRG,
    SS_SON,
    SS_SOF,
    DEBUG,
};

namespace mqttEventType {
// Every member in declaration order.
const QList<MQTTEventType>& values();
// The wire code the module writes ("SS_DSM" for SS_DISARM, "DBG" for DEBUG …).
QString code(MQTTEventType t);
const char* name(MQTTEventType t);
// The member carrying exactly that code, or none.
std::optional<MQTTEventType> fromCode(const QString& code);
// An event's type: NA when the event has none or no member carries its code.
MQTTEventType ofEvent(const std::optional<QString>& code);
}  // namespace mqttEventType

QString toString(MQTTEventType t);  // "MQTTEventType.SS_ARM"

}  // namespace halvo
