/*
 * Plays a relay module for the simulator: it keeps the module's configuration, collections and
 * live state, answers JSON methods and reports changes to local sockets and to the cloud side. A
 * request passes from m_peer to respond(), which applies a configured fault or hands it to
 * dispatch(), and that runs the handler registered in m_methods. Handlers change m_conf, m_kept or
 * the state words, raise the matching revision where clients follow one, and then call
 * pushState(), so the pushed state already carries the new counters. Generation 1 keeps each
 * collection as its own document, while the older generation holds outputs and inputs inside the
 * configuration and pushes its lists. While m_down is set, requests get no answer and pushState()
 * sends nothing.
 */
#include "simkit/SimModule.h"

#include "core/time/Clock.h"
#include "core/time/Timestamp.h"

#include <QCryptographicHash>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace halvo::test {

namespace {
constexpr int kPeli = 20;  // a current-generation relay module
constexpr int kKora = 2;   // an older relay module
// What a current module can do: SIM modem, scheduler, MQTT, Modbus, security system,
// scenes, rules, automatic controls, IR (learn and send), groups, RF code library and
// direct notifications.
constexpr int64_t kAllFeatures = 1 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 1024 | 2048 | 4096 | 8192 | 0x4000 | 0x10000;
constexpr int64_t kSimFeatures = 1 | 0x10000;  // the modem and direct notifications
constexpr int64_t kWifiConfigured = 0x100;
constexpr int64_t kWifiConnected = 0x200;
constexpr int64_t kSimHardware = 0x100000;
constexpr int64_t kRemoteEnabled = 0x400000;
// A sensor that is fine, with full local and remote link quality.
constexpr int64_t kSensorOk = 1 | (6 << 4) | (6 << 7);

// Shifting a 64-bit word by 64 or more, or by a negative count, is undefined, so the range test
// must come first; an index outside 0..63 reads as off. With word 5 (binary 101), index 2 is on
// and index 1 is off.
bool bitOf(uint64_t word, int index) { return index >= 0 && index < 64 && (word >> index) & 1u; }
// Returns the changed word and leaves the argument alone, so callers must assign the result. An
// index outside 0..63 gives the word back unchanged. From 5, switching index 1 on gives 7 and
// switching index 0 off gives 4.
uint64_t withBit(uint64_t word, int index, bool on) {
    if (index < 0 || index >= 64) return word;
    const uint64_t bit = uint64_t(1) << index;
    return on ? word | bit : word & ~bit;
}
// Keeps one decimal: 21.46 becomes 214.6, rounds to 215 and comes back as 21.5.
double rounded(double v) { return std::round(v * 10.0) / 10.0; }

Json rpcReply(Json params) { return Json{{"result", "ok"}, {"params", std::move(params)}}; }
Json ok() { return Json{{"result", "ok"}}; }
// The error travels in the reply body only. A handler that returns this map still answers with the
// normal transport status; respond() sets status 500 itself for a simulated failure.
Json errorMap(int code, const std::string& message) {
    return Json{{"error", {{"code", code}, {"message", message}}}};
}

// A request's fault of its own: bad parameters answer an error map, never a crash.
struct BadParams {
    // Names the parameter and what was expected; dispatch() puts "Invalid params: " in front. The
    // struct does not derive from std::exception, so dispatch() needs a catch clause of its own
    // for it.
    std::string message;
};

// Hands back the same reference after the check, so it can wrap the argument at its first use.
// Handlers call it before searching for keys, which turns a list or a bare value into a 400
// answer.
const Json& paramsMap(const Json& params) {
    if (!params.is_object()) throw BadParams{"params: expected a map"};
    return params;
}
// A missing key, a text, a boolean and a number with a fraction part such as 1.0 all throw; no
// conversion is tried.
int64_t intParam(const Json& params, const char* key) {
    const Json* v = json::find(paramsMap(params), key);
    if (!v || !v->is_number_integer()) throw BadParams{std::string(key) + ": expected an integer"};
    return v->get<int64_t>();
}
// The forgiving counterpart of intParam(): a missing or non-integer field gives nullopt instead of
// throwing, so one odd entry in a list does not stop a loop. Despite the default key it reads
// other integer fields too, such as "p", "m" or "v". Comparing nullopt with a plain number is
// false, so entries without an id never match one.
std::optional<int64_t> itemId(const Json& item, const char* key = "i") {
    const Json* v = item.is_object() ? json::find(item, key) : nullptr;
    if (!v || !v->is_number_integer()) return std::nullopt;
    return v->get<int64_t>();
}

// Keys of the configuration that "config.set" never changes: identity, model, counts.
bool isFixedConfigKey(const std::string& key) {
    // A fixed key in a "config.set" request is skipped without an error and the other keys of the
    // same request still apply. "relays" and "inputs" are here because their length has to stay
    // equal to the number of outputs and inputs.
    static const char* const fixed[] = {"mid", "t",  "_c", "v_c", "type", "v",    "hv",     "rc",
                                        "ic",  "cf", "pn", "mac", "reset", "relays", "inputs", "network"};
    return std::any_of(std::begin(fixed), std::end(fixed), [&](const char* k) { return key == k; });
}

// The collection types with their state counters, as the client's sync reads them.
const char* counterOf(const std::string& type) {
    // These names are the keys stateMap() writes. A type missing here gives nullptr, and
    // stateMap() then leaves its counter out of the state, so a new collection needs a line here
    // for clients to notice its changes.
    if (type == "douts") return "v_douts";
    if (type == "dins") return "v_dins";
    if (type == "sensors") return "v_sensors";
    if (type == "scenes") return "v_scenes";
    if (type == "groups") return "v_groups";
    if (type == "scheds") return "v_s";
    if (type == "ifts") return "v_i";
    if (type == "acs") return "v_acs";
    return nullptr;
}
}  // namespace

// Builds ten characters from the module id: "C", then its letters and digits in upper case, filled
// with zeros on the right. "ab-12" becomes "CAB12" and then "CAB1200000". The last argument of
// leftJustified() cuts a longer code down to ten, so long ids that begin alike share one code.
QString SimModule::claimCode(const QString& mid) {
    QString code = QStringLiteral("C");
    for (const QChar c : mid)
        if (c.isLetterOrNumber()) code += c.toUpper();
    return code.leftJustified(10, u'0', true);
}

// Outputs and inputs are bits of 64-bit words, hence the limit of 64. The clamp has to come before
// seedDocuments() and defineMethods(), since the first builds one entry per output and input and
// the second copies the counts into handlers.
SimModule::SimModule(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    m_options.outputs = std::clamp(m_options.outputs, 0, 64);
    m_options.inputs = std::clamp(m_options.inputs, 0, 64);
    seedDocuments();
    defineMethods();
    m_peer.setModuleId(m_options.mid, m_options.name);
    if (m_options.password) m_peer.setPassword(*m_options.password);
    // Who it is may be asked without the password: the app probes an address this way
    // before it knows which module answers there.
    m_peer.setOpenMethods({QStringLiteral("config.get")});
    // An outcome without a body means that no answer is sent at all, which differs from an empty
    // map. The silent flag carries that difference; the empty object only fills the body field.
    m_peer.setDefaultHandler([this](const Json& request) {
        const Outcome o = respond(request);
        FakeModule::Reply r;
        r.status = o.status;
        r.body = o.body.value_or(Json::object());
        r.delayMs = o.delayMs;
        r.silent = !o.body.has_value();
        return r;
    });
    // Only the socket that has just opened gets the greeting; later changes go to every socket
    // through sendLocal().
    connect(&m_peer, &FakeModule::socketOpened, this, [this](QWebSocket* socket) {
        for (const Json& frame : localGreeting()) socket->sendTextMessage(dumpJsonQ(frame));
    });
    connect(&m_peer, &FakeModule::frameReceived, this, &SimModule::onLocalFrame);
    m_peer.setPathHandler(QStringLiteral("/update"),
                          [this](const LoopbackRequest& req, LoopbackResponder r) { onUpload(req, r); });
}

bool SimModule::start() { return m_peer.start(); }

// The configured name comes first because "config.set" may change "nodeName". The name from the
// options serves when that key is missing or is not text.
QString SimModule::name() const {
    const Json* n = json::find(m_conf, "nodeName");
    return n && n->is_string() ? toQ(n->get<std::string>()) : m_options.name;
}

// ---- what the module keeps ----------------------------------------------------------------

void SimModule::seedDocuments() {
    // Generation 1 gets feature bits and separate documents for outputs, inputs, sensors and the
    // rest. Otherwise the outputs and inputs become the arrays "relays" and "inputs" inside the
    // configuration, and the function returns before the newer collections are made.
    const bool current = m_options.generation == 1;
    m_conf["nodeName"] = toStd(m_options.name);
    if (current) {
        m_conf["pn"] = "PELI-4R";
        m_conf["type"] = kPeli;
        m_conf["v"] = "4.70+160";
        m_conf["hv"] = 12;
        m_conf["cf"] = kAllFeatures;
        m_conf["tz_off"] = 12600;
        m_conf["sc"] = 1;
        m_conf["mqe"] = 0;
        m_conf["rs"] = 0;
        m_conf["ss"] = 1;
        // The last output drives the siren.
        m_conf["ssc"] = Json{{"is", m_options.outputs > 0 ? m_options.outputs - 1 : 255}, {"ad", 180}, {"ae", 1}, {"tc", 120}};
        // A door, a motion sensor, a wired zone and a keyfob that arms away.
        m_conf["sss"] = Json::array({Json{{"rid", 11}, {"c", 5592500}, {"n", "Front door"}, {"z", 2}, {"t", 1}},
                                     Json{{"rid", 12}, {"c", 5592600}, {"n", "Hall motion"}, {"z", 4}, {"t", 1}},
                                     Json{{"n", "Wired zone 1"}, {"z", 2}, {"t", 0}},
                                     Json{{"rid", 13}, {"c", 5592700}, {"n", "Keyfob 1"}, {"a", 5}, {"t", 10}}});
        m_conf["network"] = 2;
    } else {
        m_conf["type"] = kKora;
        m_conf["v"] = "3.20";
        m_conf["network"] = 2;
        // Scheduler and security system switched on, so the older schedule and rule forms
        // and the per-user alarm screen can be tried on this generation too.
        m_conf["sc"] = 1;
        m_conf["ss"] = 1;
        // The position in this array is the output's index. renameOutput() and "config.dout_set"
        // check an index against m_options.outputs and then use it here, so there must be exactly
        // one entry per output.
        Json relays = Json::array();
        for (int i = 0; i < m_options.outputs; ++i)
            relays.push_back(Json{{"n", toStd(QStringLiteral("Output %1").arg(i + 1))}, {"ic", 30}});
        m_conf["relays"] = std::move(relays);
        Json inputs = Json::array();
        for (int i = 0; i < m_options.inputs; ++i)
            inputs.push_back(Json{{"n", toStd(QStringLiteral("Input %1").arg(i + 1))}});
        m_conf["inputs"] = std::move(inputs);
    }

    m_lconfig = Json{{"ssid", "SimNet"}, {"password", "simnet-pass"}, {"ips", ""},    {"ipg", ""},
                     {"isAp", 0},        {"rc", 2},                   {"msb", 9600}, {"msi", 1},
                     {"mqe", 0},         {"mqs", ""},                 {"mqo", 0},    {"mqu", ""},
                     {"mqp", ""}};
    // cloudEnabled() compares this text with "local" for the older generation; a different value,
    // like this one, means that the cloud is on.
    if (!current) m_lconfig["token"] = "sim-cloud-token";
    // "dnotif.patch" accepts only phone numbers found in this list as recipients.
    m_lconfig["susers"] = Json::array({Json{{"ph", "989121234567"}, {"n", "Owner"}}});
    m_lconfig["dnotifs"] = Json::array();
    m_wifi = Json::array({Json{{"ssid", "SimNet"}, {"rssi", -52}, {"encryption", 3}},
                          Json{{"ssid", "Neighbour"}, {"rssi", -77}, {"encryption", 3}},
                          Json{{"ssid", "Open Cafe"}, {"rssi", -84}, {"encryption", 0}}});
    // The remote bit agrees with the "rc" of 2 seeded above; "lconfig.set" keeps the two in step
    // afterwards.
    m_status = kWifiConfigured | kWifiConnected | kRemoteEnabled;
    if (current && m_options.sim) m_status |= kSimHardware;
    // Without a SIM the modem and direct notification bits are taken out of the feature word.
    // setSim() makes the same change at run time, together with the hardware bit in m_status.
    if (current && !m_options.sim) m_conf["cf"] = kAllFeatures & ~kSimFeatures;

    // Legacy modules keep schedules and rules too; they push their lists instead of
    // answering for them.
    m_kept["scheds"];
    m_kept["ifts"];
    if (!current) return;

    Json douts = Json::array();
    // Ids count from 0, like the bits of the state word, while the names count from 1: the entry
    // with id 1 is called "Output 2".
    for (int i = 0; i < m_options.outputs; ++i)
        douts.push_back(Json{{"i", i}, {"n", toStd(QStringLiteral("Output %1").arg(i + 1))}, {"ss", 1}, {"ic", 30}});
    m_kept["douts"].items = std::move(douts);
    Json dins = Json::array();
    for (int i = 0; i < m_options.inputs; ++i)
        dins.push_back(Json{{"i", i}, {"n", toStd(QStringLiteral("Input %1").arg(i + 1))}});
    m_kept["dins"].items = std::move(dins);

    // Sensor id 0 is a special case in stateMap(), which reports the live temperature and humidity
    // for it in that order and does not look at this list. The two entries must therefore stay in
    // the same order.
    Json climate{{"i", 0},
                 {"n", "Climate"},
                 {"t", 1},
                 {"values", Json::array({Json{{"n", "Temperature"}, {"t", 2}}, Json{{"n", "Humidity"}, {"t", 3}}})}};
    // A virtual sensor the module makes up itself: one value bouncing between 0 and 100.
    Json level{{"n", "Level"}, {"v", 40.0}, {"t", 5}, {"m", 1}, {"lo", 0.0},
               {"hi", 100.0},  {"d", 5.0},  {"p", 10.0}, {"j", 0.0}};
    // tick() recognises a virtual sensor by "p" being 50 on the sensor and a linear value by "m"
    // being 1 on the value. Changing either here would leave the level standing still.
    Json test{{"i", 1},  {"n", "Test sensor"}, {"t", 1},  {"p", 50},
              {"s", 1},  {"cl", 6},            {"cr", 6}, {"pe", 0},
              {"values", Json::array({std::move(level)})}};
    // A water tank measured by distance: full at 20 cm, empty at 180 cm, 1000 litres.
    Json tank{{"i", 2},
              {"n", "Tank"},
              {"t", 5},
              {"values", Json::array({Json{{"n", "Water level"}, {"t", 5}}})},
              {"nivo", {{"t", 1}, {"max", 180.0}, {"min", 20.0}, {"vol", 1000.0}}}};
    m_kept["sensors"].items = Json::array({std::move(climate), std::move(test), std::move(tank)});
    // Naming the key is enough: operator[] inserts an empty collection, so documents() and the
    // counters in stateMap() include it before the first item is added.
    m_kept["scenes"];
    m_kept["groups"];
    m_kept["acs"];
    // A weekly program to start with: output 2 on for ten minutes at 06:30 every day.
    m_kept["scheds"].items = Json::array({Json{{"n", "Garden watering"},
                                               {"i", 1},
                                               {"e", true},
                                               {"wd", 127},
                                               {"ss", Json::array({390})},
                                               {"t", 1},
                                               {"zones", Json::array({Json{{"sid", 1}, {"dur", 600}, {"del", 0}, {"cmd", 1}}})}}});

    m_rf = Json::array({Json{{"c", 5592405}, {"rid", 1}, {"n", "Gate"}, {"dev", "Remote A"}},
                        Json{{"c", 1398101}, {"rid", 2}, {"n", "Garage"}, {"dev", "Remote A"}}});
    // Must lie above the ids seeded just before. It grows with each new code and is not set back
    // on a delete, so a removed code's "rid" is not handed out again. m_nextIrId follows the same
    // rule.
    m_nextRid = 3;
    m_ir = Json::array({Json{{"id", 1},
                             {"n", "TV power"},
                             {"dev", "TV"},
                             {"hash", 3772793023LL},
                             {"p", "NEC"},
                             {"pt", 3},
                             {"bits", 32},
                             {"v", "0x20DF10EF"},
                             {"a", 4},
                             {"c", 8},
                             {"rl", 68},
                             {"frq", 38}}});
    m_nextIrId = 2;
}

// The configuration has a counter of its own outside m_kept. An unknown type answers 0 and is not
// added as a collection.
int SimModule::revision(const QString& type) const {
    if (type == QLatin1String("config")) return m_configRevision;
    const auto it = m_kept.find(toStd(type));
    return it == m_kept.end() ? 0 : it->second.revision;
}

// Output names live in the "douts" document on generation 1 and in the configuration on the older
// one, so the counter to watch for a rename differs.
int SimModule::outputsRevision() const {
    return m_options.generation == 1 ? revision(QStringLiteral("douts")) : m_configRevision;
}

// A type the module does not keep gives a document with no entry in m_kept behind it, taken from a
// local default; a const method cannot insert one. The default must be declared before the
// reference that may bind to it.
Json SimModule::collectionDoc(const std::string& type) const {
    const auto it = m_kept.find(type);
    const Kept empty;
    const Kept& k = it == m_kept.end() ? empty : it->second;
    return Json{{"t", type}, {"_c", k.revision}, {"mid", toStd(m_options.mid)}, {"items", k.items}};
}

// The counts and the revision are written after the stored keys, so the live values win over
// anything stored under "rc", "ic" or "_c". Only generation 1 marks the map with "t" here;
// cloudGreeting() adds the mark for the older one, where the map travels in a mixed list.
Json SimModule::configMap() const {
    Json c = Json::object();
    c["mid"] = toStd(m_options.mid);
    if (m_options.generation == 1) c["t"] = "config";
    for (const auto& [key, value] : m_conf.items()) c[key] = value;
    c["rc"] = m_options.outputs;
    c["ic"] = m_options.inputs;
    c["_c"] = m_configRevision;
    return c;
}

// The configuration is the first document and the collections follow. The older generation has no
// separate documents and gives an empty list.
std::vector<Json> SimModule::documents() const {
    if (m_options.generation != 1) return {};
    std::vector<Json> out{configMap()};
    for (const auto& entry : m_kept) out.push_back(collectionDoc(entry.first));
    return out;
}

// ---- live state ---------------------------------------------------------------------------

bool SimModule::output(int index) const { return bitOf(m_outputs, index); }
bool SimModule::input(int index) const { return bitOf(m_inputs, index); }

// An index outside the module's outputs is ignored without a sign to the caller. The state is
// pushed even if the output already had this value. No event is emitted here: "sw.set" adds DO_CHG
// itself, so a direct call changes the output without a history entry.
void SimModule::setOutput(int index, bool on) {
    if (index < 0 || index >= m_options.outputs) return;
    m_outputs = withBit(m_outputs, index, on);
    pushState();
}

// Unlike setOutput(), this emits its event itself, and does so before the state is pushed, so a
// listener hears of the change first.
void SimModule::setInput(int index, bool on) {
    if (index < 0 || index >= m_options.inputs) return;
    m_inputs = withBit(m_inputs, index, on);
    Q_EMIT event(Json{{"type", "DI_CHG"}, {"v1", index}, {"v2", on ? 1 : 0}, {"a", "input"}});
    pushState();
}

void SimModule::renameOutput(int index, const QString& name) {
    if (index < 0 || index >= m_options.outputs) return;
    if (m_options.generation == 0) {
        // The range check above is what keeps this index inside "relays", whose length equals the
        // number of outputs. The revision must rise before configMap() is called below, as the map
        // carries it.
        m_conf["relays"][size_t(index)]["n"] = toStd(name);
        ++m_configRevision;
        sendLocal(Json{{"method", "NotifyConfig"}, {"params", configMap()}});
        // Through the cloud the whole configuration travels in a batch with the state.
        if (!m_down) Q_EMIT stateChanged(cloudGreeting().front());
        pushState();
        return;
    }
    for (Json& item : m_kept["douts"].items)
        if (itemId(item) == index) item["n"] = toStd(name);
    changedCollection("douts");
}

// Moves the simulation one step and pushes one state at the end. Temperature and humidity take
// small random steps inside fixed bounds, with humidity moving three times as far. Uptime grows by
// one per call, so it counts calls, not measured time. The caller owns the generator, and the same
// seed and starting state repeat the same sequence on the same standard library.
void SimModule::tick(std::mt19937& rng) {
    std::normal_distribution<double> step(0.0, 0.15);
    m_temperature = std::clamp(m_temperature + step(rng), 5.0, 40.0);
    m_humidity = std::clamp(m_humidity + step(rng) * 3, 10.0, 95.0);
    m_uptime += 1;
    // On average one call in ten flips a random input. The count is tested first because a
    // distribution from 0 to -1 is not allowed. The bit is changed directly, so no DI_CHG event
    // goes out as it would from setInput().
    if (m_options.inputs > 0 && std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
        const int i = std::uniform_int_distribution<int>(0, m_options.inputs - 1)(rng);
        m_inputs = withBit(m_inputs, i, !bitOf(m_inputs, i));
    }
    // Virtual sensors follow their pattern: a linear one bounces between its bounds.
    // Their definition holds the value, so its revision moves with it, as a real module's does:
    // a client that follows the revision reads the new value.
    if (auto it = m_kept.find("sensors"); it != m_kept.end()) {
        bool moved = false;
        for (Json& sensor : it->second.items) {
            if (itemId(sensor, "p") != 50 || !sensor.contains("values") || !sensor["values"].is_array()) continue;
            for (Json& v : sensor["values"]) {
                if (!v.is_object() || itemId(v, "m") != 1) continue;
                moved = true;
                const double lo = v.value("lo", 0.0), hi = v.value("hi", 100.0);
                double d = v.value("d", 1.0);
                double next = v.value("v", lo) + d;
                // A step past a bound turns round and is taken from the old value instead. With
                // bounds 0 and 100, value 100 and step 5, the sum is 105, so the step becomes -5
                // and the value 95. The new direction is stored for the next call.
                if (next > hi || next < lo) {
                    d = -d;
                    // std::clamp needs its lower bound first, and a client may have set "lo" above
                    // "hi"; min and max put them in order. The clamp matters when the step is
                    // wider than the range: with bounds 0 and 10, value 4 and step 20, turning
                    // round gives -16, which is held at 0.
                    next = std::clamp(v.value("v", lo) + d, std::min(lo, hi), std::max(lo, hi));
                    v["d"] = d;
                }
                v["v"] = rounded(next);
            }
        }
        // One rise per call covers all values moved in it, and it happens before pushState() so
        // that the pushed counter and the new readings belong together.
        if (moved) ++it->second.revision;
    }
    pushState();
}

// Without an offset the module has no time and reports 0, whatever the real clock says. With an
// offset of -30 it runs thirty seconds behind.
int64_t SimModule::moduleNow() const {
    const int64_t real = std::chrono::floor<std::chrono::seconds>(Clock::defaultClock().now()).time_since_epoch().count();
    return m_clockOffset ? real + *m_clockOffset : 0;
}

void SimModule::setClockOffset(std::optional<int64_t> seconds) {
    m_clockOffset = seconds;
    pushState();
}

// The offset from UTC is part of the configuration, not of the state, so the configuration's
// revision has to rise for a client to read it again.
void SimModule::setTimezoneOffset(int64_t seconds) {
    m_conf["tz_off"] = seconds;
    ++m_configRevision;
    pushState();
}

Json SimModule::stateMap() const {
    Json s = Json::object();
    s["mid"] = toStd(m_options.mid);
    s["t"] = "state";
    s["rssi"] = -58;
    // The whole word goes out as one number, bit 0 for output 0: outputs 0 and 2 on give 5. The
    // cast is to a signed type, so with output 63 on the number is negative.
    s["douts"] = int64_t(m_outputs);
    s["dins"] = int64_t(m_inputs);
    // The address the module is reached at: this one listens on its own port.
    s["ip"] = toStd(address());
    s["time"] = moduleNow();
    s["uptime"] = m_uptime;
    s["tmpr"] = rounded(m_temperature);
    s["hmdt"] = rounded(m_humidity);
    // The module's own time of this state: a client orders states by it.
    s["uat"] = toStd(ts::formatIso8601Local(Clock::defaultClock().now()));
    // The older state ends here: no status word, counters, sensor readings or security fields.
    if (m_options.generation != 1) return s;
    s["s"] = m_status;
    if (m_options.sim) {
        s["simStrength"] = 21;
        s["sim_status"] = 1;
    }
    s["v_c"] = m_configRevision;
    // Sending each revision lets a client compare it with the one it holds and fetch only the
    // collections that changed.
    for (const auto& [type, kept] : m_kept)
        if (const char* counter = counterOf(type)) s[counter] = kept.revision;
    if (const auto it = m_kept.find("sensors"); it != m_kept.end()) {
        Json readings = Json::array();
        for (const Json& sensor : it->second.items) {
            const auto id = itemId(sensor);
            // An entry without an integer id cannot be matched by a reader, so it gets no reading.
            if (!id) continue;
            Json values = Json::array();
            if (*id == 0) {
                values = Json::array({rounded(m_temperature), rounded(m_humidity)});
            } else if (const Json* list = json::find(sensor, "values"); list && list->is_array()) {
                for (const Json& v : *list) {
                    const Json* given = v.is_object() ? json::find(v, "v") : nullptr;
                    // A tank without a reading of its own stands at three quarters.
                    values.push_back(given && given->is_number() ? given->get<double>() : 75.0);
                }
            }
            readings.push_back(Json{{"i", *id}, {"values", std::move(values)}, {"s", kSensorOk}});
        }
        s["sensors"] = std::move(readings);
    }
    // The security fields are present only while "ss" is 1 in the configuration. "config.set" may
    // change that key, so their absence is a normal state.
    if (const Json* ss = json::find(m_conf, "ss"); ss && *ss == 1) {
        s["sss"] = m_sss;
        s["ssr"] = m_ssr;
    }
    return s;
}

// The two generations wrap the same state differently: generation 1 uses a header and payload
// packet, the older one a method frame with the module id at the top.
Json SimModule::localStateFrame(const Json& state) const {
    if (m_options.generation == 1) {
        Json header{{"type", "PUB"}, {"src", toStd(m_options.mid)}};
        return Json{{"header", std::move(header)}, {"payload", {{"params", state}}}};
    }
    return Json{{"method", "NotifyStatus"}, {"mid", toStd(m_options.mid)}, {"params", state}};
}

// Generation 1 uses one form on both roads. The older one sends the cloud a list of documents, so
// even a single state is wrapped in an array.
Json SimModule::cloudStateFrame(const Json& state) const {
    if (m_options.generation == 1) return localStateFrame(state);
    return Json{{"method", "NotifyDatas"}, {"mid", toStd(m_options.mid)}, {"params", Json::array({state})}};
}

// What a newly opened socket hears first. A generation 1 client can ask for each collection, so
// one state is enough. The older generation has no method that returns its schedules or rules, so
// the greeting must carry them beside the configuration and the state.
std::vector<Json> SimModule::localGreeting() const {
    if (m_options.generation == 1) return {localStateFrame(stateMap())};
    return {Json{{"method", "NotifyConfig"}, {"params", configMap()}}, localStateFrame(stateMap()),
            Json{{"method", "NotifySched"}, {"params", collectionDoc("scheds")}},
            Json{{"method", "NotifyData"}, {"params", collectionDoc("ifts")}}};
}

Json SimModule::stateFrameForCloud() const { return cloudStateFrame(stateMap()); }

std::vector<Json> SimModule::cloudGreeting() const {
    if (m_options.generation == 1) return {stateFrameForCloud()};
    // The older generation's cloud greeting is one frame with four documents in a list. Each needs
    // its "t" to be told apart, and configMap() leaves that out for this generation, so it is
    // added to this copy.
    Json config = configMap();
    config["t"] = "config";
    return {Json{{"method", "NotifyDatas"},
                 {"mid", toStd(m_options.mid)},
                 {"params", Json::array({config, stateMap(), collectionDoc("scheds"), collectionDoc("ifts")})}}};
}

// Changes made while the module is down are kept but not told; comeBack() pushes the state once it
// is up again.
void SimModule::pushState() {
    if (m_down) return;
    // One state with one time of its own by both roads, as a module sends it: two copies
    // stamped apart made the second look older than the first, a stale state at every tick.
    const Json state = stateMap();
    sendLocal(localStateFrame(state));
    Q_EMIT stateChanged(cloudStateFrame(state));
}

// A legacy module tells about a changed schedule or rule list by pushing it.
void SimModule::pushLegacyLists() {
    if (m_down) return;
    sendLocal(Json{{"method", "NotifySched"}, {"params", collectionDoc("scheds")}});
    sendLocal(Json{{"method", "NotifyData"}, {"params", collectionDoc("ifts")}});
    Q_EMIT cloudFrame(Json{{"method", "NotifyDatas"},
                           {"mid", toStd(m_options.mid)},
                           {"params", Json::array({collectionDoc("scheds"), collectionDoc("ifts")})}});
}

void SimModule::sendLocal(const Json& frame) { m_peer.sendToAll(dumpJsonQ(frame)); }

// ---- methods ------------------------------------------------------------------------------

void SimModule::define(const char* method, Handler handler) { m_methods[method] = std::move(handler); }

// The login method is added by hand because it has no entry in the handler table this list is
// built from.
QStringList SimModule::methods() const {
    QStringList out;
    for (const auto& entry : m_methods) out << toQ(entry.first);
    out << QStringLiteral("local_auth.login");
    out.sort();
    return out;
}

// Call this after the items have been changed, since the frames are built here from what is
// stored. The revision rises first, so the state pushed below already carries it. The returned
// ok() lets a handler end with this call.
Json SimModule::changedCollection(const std::string& type) {
    ++m_kept[type].revision;
    if (m_options.generation == 0) pushLegacyLists();
    pushState();
    return ok();
}

// Runs a scene (its outputs take their values) or marks a schedule or rule as run.
Json SimModule::runItem(const std::string& type, int64_t id) {
    // Points into the stored list, so nothing below may add or remove items of this type. The loop
    // does not stop at the first match: with a repeated id the last entry is run.
    const Json* found = nullptr;
    for (const Json& item : m_kept[type].items)
        if (itemId(item, m_options.generation == 0 ? "id" : "i") == id) found = &item;
    if (!found) return errorMap(404, "Not found");
    if (type == "scenes") {
        if (const Json* outs = json::find(*found, "o"); outs && outs->is_array()) {
            for (const Json& o : *outs) {
                const auto out = itemId(o);
                const auto v = itemId(o, "v");
                // Only 0 and 1 are taken as output values here. Other values, and outputs the
                // module does not have, are passed over while the rest of the scene still applies.
                if (out && v && (*v == 0 || *v == 1) && *out >= 0 && *out < m_options.outputs)
                    m_outputs = withBit(m_outputs, int(*out), *v == 1);
            }
        }
        pushState();
    }
    if (type == "ifts") {
        // Run once: the rule's switch actions happen now (delays and durations left out).
        const char* idKey = m_options.generation == 0 ? "id" : "i";
        if (const Json* thens = json::find(*found, "thens"); thens && thens->is_array()) {
            for (const Json& a : *thens) {
                if (!a.is_object() || itemId(a, "t") != 1) continue;
                const auto out = itemId(a, idKey);
                const auto state = itemId(a, "s");
                if (!out || !state || *out < 0 || *out >= m_options.outputs || *state < 0 || *state > 2) continue;
                // State 2 toggles, 1 switches on and 0 switches off. Actions work on m_outputs one
                // after another, so a later one sees the earlier result: two toggles of the same
                // output leave it as it was. A single push after the loop reports the outcome.
                const bool on = *state == 2 ? !bitOf(m_outputs, int(*out)) : *state == 1;
                m_outputs = withBit(m_outputs, int(*out), on);
            }
        }
        pushState();
    }
    // A schedule gets here without touching the outputs or pushing a state; its run shows only as
    // this event.
    const char* kind = type == "scenes" ? "SCN_RUN" : type == "scheds" ? "SCH_RUN" : "IFT_RUN";
    Q_EMIT event(Json{{"type", kind}, {"i", id}});
    return ok();
}

void SimModule::defineCollection(const char* type, const char* getAll, const char* upsert, const char* del,
                                 const char* run) {
    // The handlers outlive this call and each captures its own copy of the type name. A null name
    // for the read, delete or run method leaves that method undefined, so a request for it is
    // answered as not found.
    const std::string t = type;
    if (getAll) define(getAll, [this, t](const Json&) { return rpcReply(collectionDoc(t)); });
    define(upsert, [this, t](const Json& params) {
        Json item = paramsMap(params);
        // The "reset" key belongs to the request and is not stored with the item; "lconfig.set"
        // leaves it out in the same way.
        item.erase("reset");
        Json& items = m_kept[t].items;
        auto id = itemId(item);
        if (!id) {
            // A new item without an id gets the first free one from 1.
            int64_t next = 1;
            // Ends at one above the highest id in use: ids 1 and 4 give 5, and an empty list gives
            // 1. Gaps left by deleted items are not filled.
            for (const Json& i : items) next = std::max(next, itemId(i).value_or(0) + 1);
            item["i"] = next;
            id = next;
        }
        bool replaced = false;
        // A match is replaced as a whole, not merged, so a field left out of the request is gone
        // afterwards.
        for (Json& existing : items) {
            if (itemId(existing) == id) {
                existing = item;
                replaced = true;
            }
        }
        if (!replaced) {
            // Outputs and inputs are fixed by the hardware and tied to bits of the state words, so
            // they may be edited but not added. A request without an id ends here as well unless
            // the computed id already exists.
            if (t == "douts" || t == "dins") return errorMap(404, t == "douts" ? "No such output" : "No such input");
            items.push_back(item);
        }
        changedCollection(t);
        // The answer holds the stored item with its id, which is how a client learns the id given
        // to a new one.
        return rpcReply(item);
    });
    if (del) {
        define(del, [this, t](const Json& params) {
            const int64_t id = intParam(params, "i");
            Json& items = m_kept[t].items;
            Json kept = Json::array();
            for (const Json& i : items)
                if (itemId(i) != id) kept.push_back(i);
            // An unchanged size means that nothing matched; leaving here keeps the revision as it
            // was and pushes nothing.
            if (kept.size() == items.size()) return errorMap(404, "Not found");
            items = std::move(kept);
            return changedCollection(t);
        });
    }
    if (run) define(run, [this, t](const Json& params) { return runItem(t, intParam(params, "i")); });
}

// Fills the table dispatch() looks in. Methods common to both generations come first; the older
// generation adds its own and returns, and the rest belongs to generation 1. Defining a name twice
// would replace the earlier handler.
void SimModule::defineMethods() {
    const bool current = m_options.generation == 1;
    define("config.get", [this](const Json&) { return rpcReply(configMap()); });
    define("status.get", [this](const Json&) { return rpcReply(stateMap()); });
    define("config.set", [this, current](const Json& params) {
        for (const auto& [key, value] : paramsMap(params).items()) {
            if (isFixedConfigKey(key)) continue;
            if (key == "ssc" && value.is_object()) {
                // The module keeps its own siren output: only the given settings change.
                Json& ssc = m_conf["ssc"];
                // The older generation starts without "ssc", and a request with a plain value may
                // have replaced the map, so an empty map is put in place before keys are set on
                // it.
                if (!ssc.is_object()) ssc = Json::object();
                for (const auto& [k, v] : value.items()) ssc[k] = v;
                continue;
            }
            m_conf[key] = value;
        }
        ++m_configRevision;
        if (!current) sendLocal(Json{{"method", "NotifyConfig"}, {"params", configMap()}});
        pushState();
        return rpcReply(configMap());
    });
    define("sw.set", [this](const Json& params) {
        const int64_t id = intParam(params, "id");
        const int64_t state = intParam(params, "state");
        if (id < 0 || id >= m_options.outputs || (state != 0 && state != 1)) return errorMap(400, "Invalid output");
        // The pushed state goes out before the event below, and the event carries the values from
        // the request. The range check above has to pass first, because setOutput() would ignore a
        // bad index in silence and the request would still be answered with ok.
        setOutput(int(id), state == 1);
        Q_EMIT event(Json{{"type", "DO_CHG"}, {"v1", id}, {"v2", state}, {"act", state == 1 ? "on" : "off"}, {"a", "app"}});
        return Json{{"result", "ok"}, {"params", {{"id", id}, {"state", state}}}};
    });
    define("sss.set", [this](const Json& params) {
        const int64_t state = intParam(params, "state");
        if (state < 1 || state > 4) return errorMap(400, "Invalid security state");
        m_sss = state;
        // State 1 disarms and also clears the alarm value that setAlarm() raised. States 2 to 4
        // count as arming and leave that value alone.
        if (state == 1) m_ssr = 0;
        pushState();
        Q_EMIT event(Json{{"type", state == 1 ? "SS_DSM" : "SS_ARM"}, {"state", state}});
        return ok();
    });
    // Keeps the difference to the real clock, not the time itself, so the module's clock runs on.
    // Setting 1000100 while the real clock shows 1000000 stores 100; a minute later moduleNow()
    // gives 1000160.
    define("time.set", [this](const Json& params) {
        const int64_t unixtime = intParam(params, "unixtime");
        const int64_t real =
            std::chrono::floor<std::chrono::seconds>(Clock::defaultClock().now()).time_since_epoch().count();
        setClockOffset(unixtime - real);
        return ok();
    });
    define("lconfig.get", [this](const Json&) { return rpcReply(m_lconfig); });
    define("lconfig.set", [this](const Json& params) {
        // Read before the settings change, so that cloudAccessChanged is emitted only when access
        // really switched and not on every save. The signal comes after the state push.
        const bool cloudBefore = cloudEnabled();
        for (const auto& [key, value] : paramsMap(params).items())
            if (key != "reset") m_lconfig[key] = value;
        // "rc" of 2 sets the remote bit and another integer clears it. When the key is missing or
        // holds no integer, the bit stays as it was.
        if (const Json* rc = json::find(m_lconfig, "rc"); rc && rc->is_number_integer())
            m_status = rc->get<int64_t>() == 2 ? (m_status | kRemoteEnabled) : (m_status & ~kRemoteEnabled);
        pushState();
        if (cloudEnabled() != cloudBefore) Q_EMIT cloudAccessChanged(cloudEnabled());
        return ok();
    });
    define("local_auth.set_password", [this](const Json& params) {
        const Json* pw = json::find(paramsMap(params), "password");
        if (!pw || !pw->is_string()) throw BadParams{"password: expected text"};
        const QString password = toQ(pw->get<std::string>());
        // An empty text removes the password. The options and the peer each hold the password, so
        // both must be updated together.
        m_options.password = password.isEmpty() ? std::nullopt : std::optional<QString>(password);
        m_peer.changePassword(m_options.password);
        return ok();
    });
    define("auth.pbkey_get", [this](const Json&) {
        return rpcReply(Json{{"pbkey", "SIMPBKEY-" + toStd(m_options.mid)}, {"claim", toStd(claimCode(m_options.mid))}});
    });
    define("sys.wifi_scan_sync", [this](const Json&) { return rpcReply(Json{{"items", m_wifi}}); });

    if (!current) {
        // The older generation: schedules by "id", the whole rule list at once, outputs and
        // inputs by index inside the configuration.
        define("sched.upsert", [this](const Json& params) {
            Json item = paramsMap(params);
            const auto id = itemId(item, "id");
            // The older generation does not hand out ids: the client has to choose one, and a
            // request without it is refused.
            if (!id) throw BadParams{"id: expected an integer"};
            Json& items = m_kept["scheds"].items;
            bool replaced = false;
            for (Json& existing : items) {
                if (itemId(existing, "id") == id) {
                    existing = item;
                    replaced = true;
                }
            }
            if (!replaced) items.push_back(item);
            return changedCollection("scheds");
        });
        define("sched.del", [this](const Json& params) {
            const int64_t id = intParam(params, "id");
            Json kept = Json::array();
            for (const Json& i : m_kept["scheds"].items)
                if (itemId(i, "id") != id) kept.push_back(i);
            // An id that is not in the list still answers ok, raises the revision and pushes the
            // lists again, where generation 1 answers 404.
            m_kept["scheds"].items = std::move(kept);
            return changedCollection("scheds");
        });
        define("sched.run", [this](const Json& params) { return runItem("scheds", intParam(params, "id")); });
        define("iftt.set", [this](const Json& params) {
            const Json* list = json::find(paramsMap(params), "iftts");
            if (!list || !list->is_array()) throw BadParams{"iftts: expected a list"};
            // Replaces all rules at once: a rule missing from the request is deleted, and an empty
            // list clears them all.
            m_kept["ifts"].items = *list;
            return changedCollection("ifts");
        });
        // Builds one handler for outputs and one for inputs. The count is copied when the handler
        // is made and must equal the array's length. The key is kept as a bare pointer, which is
        // fine for the string literals passed below.
        auto setEntry = [this](const char* key, int count) {
            return [this, key, count](const Json& params) {
                const int64_t i = intParam(params, "i");
                const Json* data = json::find(params, "data");
                // The bound also protects the array, since indexing a JSON array past its end
                // would make it grow. Within the entry only the given keys change.
                if (i < 0 || i >= count || !data || !data->is_object()) return errorMap(400, "Invalid index");
                for (const auto& [k, v] : data->items()) m_conf[key][size_t(i)][k] = v;
                ++m_configRevision;
                sendLocal(Json{{"method", "NotifyConfig"}, {"params", configMap()}});
                pushState();
                return ok();
            };
        };
        define("config.dout_set", setEntry("relays", m_options.outputs));
        define("config.din_set", setEntry("inputs", m_options.inputs));
        return;
    }

    defineCollection("douts", "config.dout_get_all", "config.dout_upsert", nullptr);
    defineCollection("dins", "config.din_get_all", "config.din_upsert", nullptr);
    defineCollection("sensors", "sensors.config_get_all", "sensors.upsert", "sensors.del_by_id");
    defineCollection("scenes", "scenes.get_all", "scenes.upsert", "scenes.del_by_id", "scenes.run");
    defineCollection("groups", "groups.get_all", "groups.upsert", "groups.del_by_id");
    defineCollection("scheds", "sched.get_all", "sched.upsert", "sched.del_by_id", "sched.run");
    defineCollection("ifts", "ift.get_all", "ift.upsert", "ift.del_by_id", "ift.run");
    defineCollection("acs", "acs.get_all", "acs.upsert", "acs.del_by_id");

    defineCodeMethods();

    // A virtual sensor's value takes the given settings at once, without being kept.
    define("sensors.test_set", [this](const Json& params) {
        // The settings are written into the stored definition, but the revision is not raised
        // here. For a linear value the next tick() raises it.
        const int64_t id = intParam(params, "i");
        const int64_t index = intParam(params, "i2");
        for (Json& sensor : m_kept["sensors"].items) {
            if (itemId(sensor) != id) continue;
            if (itemId(sensor, "p") != 50) return errorMap(400, "Not a virtual sensor");
            Json& values = sensor["values"];
            if (!values.is_array() || index < 0 || index >= int64_t(values.size()))
                return errorMap(400, "Invalid value index");
            for (const char* k : {"n", "t", "v", "m", "lo", "hi", "d", "p", "j"})
                if (const Json* v = json::find(params, k)) values[size_t(index)][k] = *v;
            // These belong to the sensor itself, not to one of its values. "p" is deliberately
            // absent: on the sensor it is the mark of a virtual one, while the "p" taken above is
            // the value's own.
            for (const char* k : {"s", "cl", "cr", "pe"})
                if (const Json* v = json::find(params, k)) sensor[k] = *v;
            pushState();
            return ok();
        }
        return errorMap(404, "Not found");
    });

    {
        define("dnotif.get", [this](const Json&) {
            if (!m_options.sim) return errorMap(403, "Direct notifications not enabled");
            return rpcReply(Json{{"susers", m_lconfig.value("susers", Json::array())},
                                 {"dnotifs", m_lconfig.value("dnotifs", Json::array())}});
        });
        define("dnotif.patch", [this](const Json& params) {
            if (!m_options.sim) return errorMap(403, "Direct notifications not enabled");
            const Json* t = json::find(paramsMap(params), "t");
            const Json* ms = json::find(params, "ms");
            static const char* const types[] = {"SS_TRG", "SS_ARM", "SS_DSM", "SCH_RUN"};
            if (!t || !t->is_string() ||
                std::none_of(std::begin(types), std::end(types), [&](const char* k) { return *t == k; }))
                return errorMap(400, "Invalid event type");
            // At most two methods are taken, and an empty list is valid: it removes the rule for
            // this event type. All checks come before m_lconfig is written, so a refused request
            // changes nothing.
            if (!ms || !ms->is_array() || ms->size() > 2) return errorMap(400, "Invalid methods");
            Json users = m_lconfig.value("susers", Json::array());
            for (const Json& m : *ms) {
                const Json* u = m.is_object() ? json::find(m, "u") : nullptr;
                if (!u || !u->is_array() || u->empty()) return errorMap(400, "Invalid recipients");
                for (const Json& phone : *u) {
                    const bool known = std::any_of(users.begin(), users.end(), [&](const Json& user) {
                        return user.is_object() && user.value("ph", std::string()) == phone;
                    });
                    if (!known) return errorMap(400, "Recipient is not a SIM user");
                }
            }
            // Copies the rules of the other event types and then adds the new one, which keeps at
            // most one rule per type. A patched rule moves to the end of the list.
            Json rules = Json::array();
            for (const Json& r : m_lconfig.value("dnotifs", Json::array()))
                if (!(r.is_object() && r.value("t", std::string()) == t->get<std::string>())) rules.push_back(r);
            if (!ms->empty()) rules.push_back(Json{{"t", *t}, {"ms", *ms}});
            m_lconfig["dnotifs"] = std::move(rules);
            return rpcReply(Json{{"t", *t}, {"ms", *ms}});
        });
    }
}

// ---- RF and IR codes ---------------------------------------------------------------------

namespace {
// The stored code a request names: by "rid" when it has one, else by "c".
Json::iterator findRfCode(Json& codes, const Json& params) {
    // A "rid" decides alone: if it matches nothing, "c" is not tried even when the request has it.
    // With neither key no code matches and the end iterator is returned. The iterator holds only
    // until the list is changed.
    const auto rid = itemId(params, "rid");
    const auto c = itemId(params, "c");
    return std::find_if(codes.begin(), codes.end(), [&](const Json& code) {
        return rid ? itemId(code, "rid") == rid : (c && itemId(code, "c") == c);
    });
}
Json::iterator findIrCode(Json& codes, int64_t id) {
    return std::find_if(codes.begin(), codes.end(), [&](const Json& code) { return itemId(code, "id") == id; });
}
// "n" and "dev" as given: each only when present.
void takeNameAndDevice(Json& code, const Json& params) {
    for (const char* k : {"n", "dev"})
        if (const Json* v = json::find(params, k); v && v->is_string()) code[k] = *v;
}
}  // namespace

void SimModule::defineCodeMethods() {
    define("rf.codes_get_all", [this](const Json&) { return rpcReply(m_rf); });
    define("rf.code_upsert", [this](const Json& params) {
        const int64_t c = intParam(params, "c");
        if (c <= 0) return errorMap(400, "Invalid code");
        // Searches with "c" alone, so a "rid" in the request cannot select another code. Saving a
        // known code again keeps its "rid" and changes just its name and device.
        auto it = findRfCode(m_rf, Json{{"c", c}});
        if (it == m_rf.end()) {
            m_rf.push_back(Json{{"c", c}, {"rid", m_nextRid++}});
            // Adding to the array may move its elements, so the iterator is taken anew from the
            // changed list.
            it = std::prev(m_rf.end());
        }
        takeNameAndDevice(*it, params);
        // The configuration carries a copy of the code list under "rfs". Whatever changes m_rf has
        // to refresh that copy, as the rename and delete methods below do too.
        m_conf["rfs"] = m_rf;
        return rpcReply(*it);
    });
    define("rf.code_rename", [this](const Json& params) {
        const auto it = findRfCode(m_rf, paramsMap(params));
        if (it == m_rf.end()) return errorMap(404, "No such code");
        takeNameAndDevice(*it, params);
        m_conf["rfs"] = m_rf;
        return rpcReply(*it);
    });
    define("rf.code_delete", [this](const Json& params) {
        const auto it = findRfCode(m_rf, paramsMap(params));
        if (it == m_rf.end()) return errorMap(404, "No such code");
        m_rf.erase(it);
        m_conf["rfs"] = m_rf;
        return ok();
    });

    define("ir.codes_get_all", [this](const Json&) { return rpcReply(m_ir); });
    define("ir.code_get", [this](const Json& params) {
        const auto it = findIrCode(m_ir, intParam(params, "id"));
        return it == m_ir.end() ? errorMap(404, "No such code") : rpcReply(*it);
    });
    // Only checks that the code exists; no state, event or frame results from sending.
    define("ir.code_send", [this](const Json& params) {
        const auto it = findIrCode(m_ir, intParam(params, "id"));
        return it == m_ir.end() ? errorMap(404, "No such code") : ok();
    });
    define("ir.code_delete", [this](const Json& params) {
        const auto it = findIrCode(m_ir, intParam(params, "id"));
        if (it == m_ir.end()) return errorMap(404, "No such code");
        m_ir.erase(it);
        return ok();
    });
    define("ir.code_rename", [this](const Json& params) {
        const auto it = findIrCode(m_ir, intParam(params, "id"));
        if (it == m_ir.end()) return errorMap(404, "No such code");
        takeNameAndDevice(*it, params);
        return ok();
    });
    define("ir.code_save_last", [this](const Json& params) {
        if (!m_irLast) return errorMap(404, "No code received");
        // Works on a copy, so the last received code stays available and may be saved again; each
        // save gets a new id.
        Json code = *m_irLast;
        code["id"] = m_nextIrId++;
        takeNameAndDevice(code, paramsMap(params));
        m_ir.push_back(code);
        return rpcReply(code);
    });
    define("ir.last_get", [this](const Json&) {
        return m_irLast ? rpcReply(*m_irLast) : errorMap(404, "No code received");
    });
    define("ir.last_send", [this](const Json&) { return m_irLast ? ok() : errorMap(404, "No code received"); });
    define("ir.learn_start", [this](const Json& params) {
        Json learning = Json::object();
        takeNameAndDevice(learning, paramsMap(params));
        // Having a value at all is what marks learning as active, even when no name was given and
        // the map is empty. A second start replaces the names of the first. receiveIr() ends the
        // learning with the next code.
        m_irLearning = std::move(learning);
        return ok();
    });
    define("ir.learn_cancel", [this](const Json&) {
        m_irLearning.reset();
        return ok();
    });
}

void SimModule::announce(const Json& frame, bool local, bool cloud) {
    if (m_down) return;
    if (local) sendLocal(frame);
    if (cloud) Q_EMIT cloudFrame(frame);
}

void SimModule::receiveRf(int64_t code, bool local, bool cloud) {
    // A received radio code is only announced and not added to m_rf; a client that wants to keep
    // it calls "rf.code_upsert".
    announce(Json{{"method", "NotifyRFCode"}, {"mid", toStd(m_options.mid)}, {"params", {{"c", code}}}}, local, cloud);
}

void SimModule::receiveIr(const QString& value, bool local, bool cloud) {
    bool isNumber = false;
    // Hex text is used as the hash directly: "1F" gives 31. The conversion also fails for a number
    // that does not fit in 32 bits, such as "123456789", which is then hashed as text.
    uint32_t hash = value.toUInt(&isNumber, 16);
    if (!isNumber) {
        // Text that is no hex number still gives the same hash on every run.
        hash = 2166136261u;
        // FNV-1a over the UTF-8 bytes. The cast to an unsigned byte keeps bytes above 127 from
        // being sign-extended, and the product wraps at 32 bits by design.
        for (const char ch : value.toUtf8()) hash = (hash ^ uint8_t(ch)) * 16777619u;
    }
    Json code{{"hash", int64_t(hash)},
              {"p", "NEC"},
              {"pt", 3},
              {"bits", 32},
              {"v", toStd(value)},
              {"rl", 68},
              {"frq", 38}};
    // Stored before the learning step, so the last code has neither an id nor a learned name;
    // "ir.code_save_last" adds them when it saves.
    m_irLast = code;
    if (m_irLearning) {
        // Learning with "auto": the module keeps the code itself under the given name.
        Json kept = code;
        kept["id"] = m_nextIrId++;
        for (const auto& [k, v] : m_irLearning->items()) kept[k] = v;
        m_ir.push_back(kept);
        m_irLearning.reset();
        // The announcement then carries the stored entry with its id and name, so a client can
        // tell a learned code from one that was merely received.
        code = kept;
    }
    announce(Json{{"method", "NotifyIRCode"}, {"mid", toStd(m_options.mid)}, {"params", code}}, local, cloud);
}

void SimModule::setAlarm(bool on) {
    m_ssr = on ? 7 : 0;
    const Json* ssc = json::find(m_conf, "ssc");
    const auto siren = ssc ? itemId(*ssc, "is") : std::nullopt;
    // The siren is the output named by "is" in "ssc". With four outputs the seeded value is 3;
    // with none it is 255, which fails this range check, so the alarm sounds no output. The bit is
    // set directly so that a single push at the end shows alarm and siren together.
    if (siren && *siren >= 0 && *siren < m_options.outputs) m_outputs = withBit(m_outputs, int(*siren), on);
    if (on) Q_EMIT event(Json{{"type", "SS_TRG"}, {"msg2", "Zone 1"}});
    if (siren && *siren >= 0 && *siren < m_options.outputs) Q_EMIT event(Json{{"type", on ? "SS_SON" : "SS_SOF"}});
    pushState();
}

// Looks the handler up and turns whatever it throws into an error map: BadParams for the checks
// made here, std::exception for a JSON value of the wrong type. Changes a handler made before
// throwing are not undone. The code -32601 is JSON-RPC's "method not found".
Json SimModule::dispatch(const std::string& method, const Json& params) {
    const auto it = m_methods.find(method);
    if (it == m_methods.end()) return errorMap(-32601, "Method not found: " + method);
    try {
        return it->second(params);
    } catch (const BadParams& e) {
        return errorMap(400, "Invalid params: " + e.message);
    } catch (const std::exception& e) {
        return errorMap(400, std::string("Invalid params: ") + e.what());
    }
}

SimModule::Outcome SimModule::respond(const Json& request) {
    Outcome out;
    if (m_down) {
        out.body.reset();
        return out;
    }
    const Json* methodValue = request.is_object() ? json::find(request, "method") : nullptr;
    // A request that is no map, or has no text as method, goes on with an empty name. A "*" fault
    // still applies to it; otherwise dispatch() answers that the method was not found.
    const std::string method =
        methodValue && methodValue->is_string() ? methodValue->get<std::string>() : std::string();
    const Json* params = request.is_object() ? json::find(request, "params") : nullptr;

    // A fault set for the method itself wins over the one set for "*". Silent, fail and error
    // return before dispatch(), so the method does not run and nothing changes.
    Fault fault;
    if (auto f = m_faults.find(toQ(method)); f != m_faults.end()) fault = f->second;
    else if (auto all = m_faults.find(QStringLiteral("*")); all != m_faults.end()) fault = all->second;
    switch (fault.kind) {
    case Fault::Kind::silent: out.body.reset(); return out;
    case Fault::Kind::fail:
        out.status = 500;
        out.body = errorMap(500, "Simulated failure");
        return out;
    case Fault::Kind::error:
        out.body = errorMap(fault.code, toStd(fault.message.isEmpty() ? QStringLiteral("Simulated error")
                                                                          : fault.message));
        return out;
    // Only the answer is late. The method runs at once, so the state it pushes can reach a client
    // before the reply does.
    case Fault::Kind::slow: out.delayMs = fault.delayMs; break;
    case Fault::Kind::none: break;
    }
    out.body = dispatch(method, params ? *params : Json::object());
    return out;
}

void SimModule::setFault(const QString& method, Fault fault) {
    // Clearing removes the method's entry, after which a fault set for "*" applies to it again. A
    // method can therefore not be exempted from "*" by giving it the kind none.
    if (fault.kind == Fault::Kind::none) m_faults.erase(method);
    else m_faults[method] = std::move(fault);
}

// The older generation takes some commands as one-way frames on its socket.
void SimModule::onLocalFrame(const QString& text) {
    if (text == QLatin1String("ping")) return;
    const auto j = parseJson(text.toUtf8());
    // Text that does not parse, is no map or has no method is dropped without an answer. The rest
    // passes through respond(), so faults apply here too, but the outcome is thrown away because
    // these frames expect no reply.
    if (!j || !j->is_object() || !json::find(*j, "method")) return;
    (void)respond(*j);
}

void SimModule::setSim(bool on) {
    m_options.sim = on;
    if (m_options.generation != 1) return;
    // The feature bits and the hardware bit change together, and only for generation 1; the older
    // one records just the option. The revision rises because "cf" belongs to the configuration.
    const int64_t cf = m_conf.value("cf", int64_t(0));
    m_conf["cf"] = on ? (cf | kSimFeatures) : (cf & ~kSimFeatures);
    m_status = on ? (m_status | kSimHardware) : (m_status & ~kSimHardware);
    ++m_configRevision;
    pushState();
}

bool SimModule::cloudEnabled() const {
    // The older generation switches the cloud off with the token text "local", and a missing token
    // counts as on. Generation 1 is off only when "rc" is the integer 1; a missing value or one of
    // another type counts as on.
    if (m_options.generation == 0) return m_lconfig.value("token", std::string()) != "local";
    const Json* rc = json::find(m_lconfig, "rc");
    return !(rc && rc->is_number_integer() && rc->get<int64_t>() == 1);
}

// ---- firmware ----------------------------------------------------------------------------

QString SimModule::firmwareVersion() const {
    const Json* v = json::find(m_conf, "v");
    return v && v->is_string() ? toQ(v->get<std::string>()) : QString();
}

namespace {
// The content of the multipart form's part named "file"; empty when there is none.
QByteArray filePart(const LoopbackRequest& req) {
    const QByteArray type = req.header("Content-Type").value_or(QByteArray());
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0) return {};
    QByteArray boundary = type.mid(at + 9).trimmed();
    // The boundary may be quoted in the header; the quotes are not part of the delimiter in the
    // body.
    if (boundary.startsWith('"')) boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = QByteArray("--") + boundary;
    // The line break before a delimiter belongs to the delimiter, not to the content. Searching
    // with it included keeps two extra bytes out of the image, which would otherwise break the
    // size and checksum comparison.
    const QByteArray nextDelimiter = QByteArray("\r\n") + delimiter;
    qsizetype pos = 0;
    while ((pos = req.body.indexOf(delimiter, pos)) >= 0) {
        pos += delimiter.size();
        const qsizetype headEnd = req.body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0) return {};
        const QByteArray head = req.body.mid(pos, headEnd - pos);
        const qsizetype next = req.body.indexOf(nextDelimiter, headEnd);
        // Without a following delimiter the upload was cut short, and it counts as having no file.
        if (next < 0) return {};
        // Skips the four bytes of the blank line after the part's headers. With headEnd at 100 and
        // next at 612, the content starts at 104 and is 508 bytes long.
        if (head.contains("name=\"file\"")) return req.body.mid(headEnd + 4, next - headEnd - 4);
        pos = next;
    }
    return {};
}
}  // namespace

// A firmware image arrives: the headers must describe it; then the module runs the new
// version (after a reboot, in a real one).
void SimModule::onUpload(const LoopbackRequest& req, LoopbackResponder responder) {
    // The headers are recorded before faults and checks, so uploads that are refused or left
    // unanswered are in the list too.
    m_uploads.append(req.headers);
    Fault fault;
    // Uploads have the fault name "update" of their own; a fault set for "*" is not looked at
    // here.
    if (auto f = m_faults.find(QStringLiteral("update")); f != m_faults.end()) fault = f->second;
    switch (fault.kind) {
    case Fault::Kind::silent: return;
    case Fault::Kind::fail: responder.send(500, "Simulated failure", "text/plain"); return;
    case Fault::Kind::error: responder.send(fault.code, fault.message.toUtf8(), "text/plain"); return;
    case Fault::Kind::slow:
    case Fault::Kind::none: break;
    }
    const QByteArray image = filePart(req);
    const QString version = QString::fromUtf8(req.header("X-HALVO-FW-Version").value_or(QByteArray())).trimmed();
    const QByteArray size = req.header("X-HALVO-FW-Size").value_or(QByteArray());
    const QByteArray digest = req.header("X-HALVO-FW-SHA256").value_or(QByteArray());
    int status = 200;
    QByteArray text = "OK";
    // The first failed check decides the answer. The size is compared as decimal text, so "0512"
    // does not match an image of 512 bytes. The digest must be lower-case hex, because that is
    // what toHex() produces.
    if (req.method != "POST" || image.isEmpty()) {
        status = 400;
        text = "No firmware file";
    } else if (version.isEmpty() || size != QByteArray::number(image.size())) {
        status = 400;
        text = "Firmware headers do not match the file";
    } else if (digest != QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex()) {
        status = 400;
        text = "Firmware checksum mismatch";
    }
    const int delay = fault.kind == Fault::Kind::slow ? fault.delayMs : 0;
    // Even with a delay of 0 this runs from the event loop, after the function has returned, so
    // everything needed is captured by value and req is not used. With this object as context, the
    // call is dropped if the module is destroyed first. The new version is taken over only after
    // the answer was sent, and a refused image changes nothing.
    QTimer::singleShot(delay, this, [this, responder, status, text, version]() mutable {
        responder.send(status, text, "text/plain");
        if (status != 200) return;
        m_conf["v"] = toStd(version);
        ++m_configRevision;
        Q_EMIT event(Json{{"type", "ESP_RBT"}});
        pushState();
    });
}

// ---- faults -------------------------------------------------------------------------------

void SimModule::drop() {
    // Set before the sockets are dropped, so that nothing triggered by the closing can still
    // answer or push a state.
    m_down = true;
    m_peer.drop();
}

bool SimModule::comeBack() {
    if (!m_peer.comeBack()) return false;
    // Cleared only once the peer is up again; if that fails the module stays down. It must be
    // cleared before pushState(), which sends nothing while it is set.
    m_down = false;
    pushState();
    return true;
}

void SimModule::setRefusing(bool on) {
    m_peer.setHttpMode(on ? FakeModule::HttpMode::Refuse : FakeModule::HttpMode::Normal);
    m_peer.setWsAccept(on ? FakeModule::WsAccept::Unauthorized : FakeModule::WsAccept::Accept);
    // Comes after both modes are set, so a client that reconnects at once meets the refusal.
    // Turning refusal off leaves existing sockets alone.
    if (on) m_peer.closeAll(4401, QStringLiteral("unauthorized"));
}

void SimModule::setSlow(int delayMs) {
    // Shares the peer's HTTP mode with setRefusing(), so the later call wins: a delay of 0 or less
    // returns HTTP to normal even if it was refusing before. Sockets are not affected.
    m_peer.setHttpMode(delayMs > 0 ? FakeModule::HttpMode::Slow : FakeModule::HttpMode::Normal, delayMs);
}

void SimModule::sendGarbage() {
    // Three kinds of bad frame: JSON cut off in the middle, text that is no JSON at all, and below
    // them valid JSON that is a list where a map is expected. They test different steps of a
    // client's parsing.
    m_peer.sendToAll(QStringLiteral("{\"header\": {\"type\": \"PUB\", \"src\""));
    m_peer.sendToAll(QStringLiteral("\x01\x02 not a packet"));
    m_peer.sendToAll(QStringLiteral("[1, 2, 3]"));
}

}  // namespace halvo::test
