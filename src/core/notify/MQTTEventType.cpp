/*
 * Converts module event kinds between enum members, wire codes and names through one constant
 * table. The member's integer value is its row number, so name and code are direct lookups while a
 * code is found by scanning the rows. The table is read-only, so the functions can be called in
 * any order.
 */
#include "core/notify/MQTTEventType.h"

#include "core/util/EnumText.h"

namespace halvo {

namespace {
struct Row {
    const char* name;
    const char* code;
};
// Indexed by member.
constexpr Row kRows[] = {
    {"NA", "NA"},
    {"DOUT_CHANGE", "DO_CHG"},
    {"OBJECT_CHANGE", "OBJ_CHG"},
    {"DIN_CHANGE", "DI_CHG"},
    {"ESP_BOOT", "ESP_BT"},
    {"ESP_REBOOT", "ESP_RBT"},
    {"ESP_ONLINE", "ESP_ONL"},
    {"ESP_OFFLINE", "ESP_OFL"},
    {"SCHED_RUN", "SCH_RUN"},
    {"IFTT_RUN", "IFT_RUN"},
    {"SCENE_RUN", "SCN_RUN"},
    {"SS_ARM", "SS_ARM"},
    {"SS_DISARM", "SS_DSM"},
    {"SS_TRG", "SS_TRG"},
    {"SS_SON", "SS_SON"},
    {"SS_SOF", "SS_SOF"},
    {"DEBUG", "DBG"},
};
constexpr int kCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
// DEBUG must stay the last member for this count to cover the whole enum. It catches a missing row
// but not two swapped ones.
static_assert(kCount == static_cast<int>(MQTTEventType::DEBUG) + 1);
}  // namespace

namespace mqttEventType {

const QList<MQTTEventType>& values() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<MQTTEventType> all = [] {
        QList<MQTTEventType> v;
        for (int i = 0; i < kCount; ++i) v << static_cast<MQTTEventType>(i);
        return v;
    }();
    return all;
}

QString code(MQTTEventType t) { return QLatin1String(kRows[static_cast<int>(t)].code); }
const char* name(MQTTEventType t) { return kRows[static_cast<int>(t)].name; }

std::optional<MQTTEventType> fromCode(const QString& code) {
    for (int i = 0; i < kCount; ++i)
        if (code == QLatin1String(kRows[i].code)) return static_cast<MQTTEventType>(i);
    return std::nullopt;
}

// A missing code and an unknown one end alike: "XYZ" finds no row and gives NA.
MQTTEventType ofEvent(const std::optional<QString>& code) {
    return fromCode(code.value_or(QStringLiteral("NA"))).value_or(MQTTEventType::NA);
}

}  // namespace mqttEventType

QString toString(MQTTEventType t) { return enumText("MQTTEventType", mqttEventType::name(t)); }

}  // namespace halvo
