/*
 * Turns a module's configuration JSON into a ConfigM and back, and merges, compares and prints
 * such records. Reading settles the old and new forms of the security settings first, then takes
 * the plain fields and the lists. The fields are optional, and absence carries meaning: an absent
 * field is left out of the written map and overwrites nothing in a merge. The field lists in
 * fromMap, toMap, copyWithM and operator== are kept by hand, so a new field needs an entry in each
 * of them where it should count.
 */
#include "core/module/ConfigM.h"

#include "core/json/JsonRead.h"
#include "core/json/JsonWrite.h"
#include "core/json/ToList.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/EnumText.h"
#include "core/util/TextForm.h"

#include <tuple>

namespace halvo {

QString toString(NetworkConnection_t n) {
    switch (n) {
    case NetworkConnection_t::NotSet: return enumText("NetworkConnection_t", "NotSet");
    case NetworkConnection_t::Local: return enumText("NetworkConnection_t", "Local");
    case NetworkConnection_t::Local_Remote: return enumText("NetworkConnection_t", "Local_Remote");
    }
    // Reached only by a value outside the three enumerators, which gives an empty string.
    return {};
}

// Each setting falls back on its own, so one unreadable value does not disturb the others. ic has
// no default and stays absent.
SecuritySystemConfig SecuritySystemConfig::fromMap(const Json& map) {
    SecuritySystemConfig c;
    c.alarm_pin_ind = json::lenientInt(map, "is").value_or(0);
    c.ic = json::lenientInt(map, "ic");
    c.ad = json::lenientInt(map, "ad").value_or(0);
    c.ae = json::lenientInt(map, "ae").value_or(0);
    c.tc = json::lenientInt(map, "tc").value_or(120);
    return c;
}

Json SecuritySystemConfig::toMap() const {
    Json m = Json::object();
    m["ad"] = ad;
    m["ae"] = ae;
    m["tc"] = tc;
    return m;
}

SecuritySystemConfig SecuritySystemConfig::copyWith(std::optional<int64_t> alarmPinInd) const {
    SecuritySystemConfig c = *this;
    if (alarmPinInd) c.alarm_pin_ind = *alarmPinInd;
    return c;
}

namespace {

// "ss" is a number in current firmware, a boolean in some, and in the oldest a map holding
// the siren output ("is"), which then also stands for the switch being on.
void readSecurity(const Json& map, ConfigM& c) {
    // Held back until "ssc" has been looked at, because a siren output given there takes
    // precedence over this one.
    std::optional<int64_t> legacySiren;
    const Json* ss = json::find(map, "ss");
    if (ss && ss->is_object()) {
        c.security_system_enabled = 1;
        legacySiren = json::lenientInt(*ss, "is");
    } else if (ss && ss->is_boolean()) {
        c.security_system_enabled = ss->get<bool>() ? 1 : 0;
    } else {
        c.security_system_enabled = json::lenientInt(ss);
    }
    const Json* ssc = json::find(map, "ssc");
    if (ssc && ssc->is_object()) {
        c.ssc = SecuritySystemConfig::fromMap(*ssc);
        // The old siren output only fills a gap. With "ss" {"is": 5} and "ssc" {"ad": 30} the
        // result is enabled 1, alarm_pin_ind 5, ad 30 and tc 120; had "ssc" carried "is" 3, the 3
        // would stay.
        if (!json::has(*ssc, "is") && legacySiren) c.ssc->alarm_pin_ind = *legacySiren;
    } else if (legacySiren) {
        // Without an "ssc" map the settings are created just to hold the siren output, so the rest
        // are the struct's defaults: ad 0, ae 0, tc 120.
        c.ssc = SecuritySystemConfig{};
        c.ssc->alarm_pin_ind = *legacySiren;
    }
}

}  // namespace

ConfigM ConfigM::fromMap(const Json& map) {
    json::requireObject(map, "config");
    const auto mid = json::find(map, "mid");
    // A packet without identity is logged but still read. The log line gives the number of keys,
    // not their names or values.
    if (!mid || (mid->is_string() && mid->get_ref<const std::string&>().empty()) || !json::has(map, "type"))
        LogA::i(QStringLiteral("Invalid config packet; keys=") + QString::number(map.size()));

    ConfigM c;
    readSecurity(map, c);
    c.mid = json::optText(map, "mid");
    c.part_number = json::optText(map, "pn");
    c.mac = json::optText(map, "mac");
    c.nodeName = json::optText(map, "nodeName");
    c.v = json::optText(map, "v");
    c.type = json::optInt(map, "type");
    c.nivo_min = json::optIntOrTrunc(map, "nivo_min");
    c.nivo_max = json::optIntOrTrunc(map, "nivo_max");
    c.nivo_vol = json::optIntOrTrunc(map, "nivo_vol");
    c.v_c = json::optIntOrTrunc(map, "_c");
    c.config_flags = json::optIntOrTrunc(map, "cf");
    c.dashboard_purpose = json::optIntOrTrunc(map, "dp");
    c.timezoneOffsetSeconds = json::optIntOrTrunc(map, "tz_off");
    c.hv = json::optIntOrTrunc(map, "hv");
    c.nivo_type = json::optCode<NivoType>(map, "nivo_type");
    c.sched_enabled = json::optInt(map, "sc");
    c.mqtt_enabled = json::optInt(map, "mqe");
    c.modbus_slave_enabled = json::optInt(map, "rs");
    // Both counts are always present after reading, so copyWithM takes them from any record read
    // here, a 0 included.
    c.relayCount = json::optInt(map, "rc").value_or(0);
    c.inputCount = json::optInt(map, "ic").value_or(0);
    if (auto n = json::optInt(map, "network")) {
        // The range is checked before the cast so that network holds one of the named modes. A 3,
        // for example, is logged and leaves network absent, and toMap then writes no "network".
        if (*n >= 0 && *n <= 2) c.network = static_cast<NetworkConnection_t>(*n);
        else LogA::w(QStringLiteral("Unknown network mode in config: ") + QString::number(*n));
    }
    c.relays = tolistAt<RelayM>(map, "relays");
    c.inputs = tolistAt<InputM>(map, "inputs");
    c.sssensors = tolistAt<SSSensor>(map, "sss");
    c.rfcodes = tolistAt<RFCodeM>(map, "rfs");
    return c;
}

std::optional<ConfigM> ConfigM::fromMap2(const Json& map) {
    if (map.is_null()) return std::nullopt;
    return fromMap(map);
}

Json ConfigM::toMap() const {
    using json::putOpt;
    Json m = Json::object();
    putOpt(m, "mid", mid);
    putOpt(m, "type", type);
    putOpt(m, "pn", part_number);
    putOpt(m, "nodeName", nodeName);
    putOpt(m, "nivo_min", nivo_min);
    putOpt(m, "nivo_max", nivo_max);
    putOpt(m, "nivo_vol", nivo_vol);
    // The wire carries the bare code, so the NivoType itself is not written.
    if (nivo_type) m["nivo_type"] = nivo_type->code;
    putOpt(m, "v", v);
    putOpt(m, "hv", hv);
    if (network) m["network"] = static_cast<int>(*network);
    putOpt(m, "rc", relayCount);
    putOpt(m, "ic", inputCount);
    putOpt(m, "cf", config_flags);
    putOpt(m, "dp", dashboard_purpose);
    putOpt(m, "tz_off", timezoneOffsetSeconds);
    json::putOptList(m, "relays", relays);
    json::putOptList(m, "inputs", inputs);
    putOpt(m, "v_c", v_c);
    putOpt(m, "mac", mac);
    putOpt(m, "sc", sched_enabled);
    putOpt(m, "mqe", mqtt_enabled);
    putOpt(m, "rs", modbus_slave_enabled);
    // Whatever form "ss" arrived in, it goes back as a number: a true or an old siren map is
    // written as 1.
    putOpt(m, "ss", security_system_enabled);
    json::putOptList(m, "sss", sssensors);
    json::putOptList(m, "rfs", rfcodes);
    if (ssc) m["ssc"] = ssc->toMap();
    return m;
}

ConfigM ConfigM::copyWithM(const ConfigM& o) const {
    ConfigM c = *this;
    // Tests whether the optional holds something, not whether that is zero or empty. An empty
    // relay list in the other record therefore replaces a filled one here, and a 0 replaces a 7.
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    take(c.mid, o.mid);
    take(c.part_number, o.part_number);
    take(c.type, o.type);
    take(c.mac, o.mac);
    take(c.nodeName, o.nodeName);
    take(c.nivo_min, o.nivo_min);
    take(c.nivo_max, o.nivo_max);
    take(c.nivo_vol, o.nivo_vol);
    take(c.nivo_type, o.nivo_type);
    take(c.v_c, o.v_c);
    take(c.network, o.network);
    take(c.v, o.v);
    take(c.hv, o.hv);
    take(c.relays, o.relays);
    take(c.inputs, o.inputs);
    take(c.relayCount, o.relayCount);
    take(c.inputCount, o.inputCount);
    take(c.config_flags, o.config_flags);
    take(c.dashboard_purpose, o.dashboard_purpose);
    take(c.timezoneOffsetSeconds, o.timezoneOffsetSeconds);
    take(c.sched_enabled, o.sched_enabled);
    take(c.mqtt_enabled, o.mqtt_enabled);
    take(c.modbus_slave_enabled, o.modbus_slave_enabled);
    take(c.security_system_enabled, o.security_system_enabled);
    take(c.sssensors, o.sssensors);
    take(c.rfcodes, o.rfcodes);
    // Taken as one block: the other record's ssc replaces all five settings, defaults included,
    // and is not merged setting by setting.
    take(c.ssc, o.ssc);
    return c;
}

QString ConfigM::toString() const {
    const auto model = moduleType();
    // A type code without a known model is printed as the stored type value instead of a name.
    const QString typeText = model ? QLatin1String(model->name) : text::of(type);
    return QStringLiteral("ConfigM(mid: ") + text::of(mid) + QStringLiteral(", type: ") + typeText +
           QStringLiteral(", mac: ") + text::of(mac) + QStringLiteral(", nodeName: ") + text::of(nodeName) +
           QStringLiteral(", rc:") + text::of(relayCount) + QStringLiteral(", ic:") + text::of(inputCount) +
           QStringLiteral(", dp:") + text::of(dashboard_purpose) + QStringLiteral(", v_c: ") + text::of(v_c) + u')';
}

bool ConfigM::operator==(const ConfigM& o) const {
    auto key = [](const ConfigM& c) {
        // std::tie builds a tuple of references, so the lists are compared in place without being
        // copied. The references point into the two records, which outlive the comparison.
        return std::tie(c.mid, c.type, c.mac, c.nodeName, c.nivo_min, c.nivo_max, c.nivo_vol, c.nivo_type, c.v_c,
                        c.network, c.v, c.hv, c.relays, c.inputs, c.relayCount, c.config_flags, c.dashboard_purpose,
                        c.timezoneOffsetSeconds, c.sched_enabled, c.mqtt_enabled, c.modbus_slave_enabled,
                        c.security_system_enabled, c.sssensors, c.rfcodes, c.ssc);
    };
    return key(*this) == key(o);
}

}  // namespace halvo
