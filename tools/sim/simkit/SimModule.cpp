#include "simkit/SimModule.h"

#include "core/time/Clock.h"
#include "core/time/Timestamp.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace halvo::test {

namespace {
constexpr int kPeli = 20;  // a current-generation relay module
constexpr int kKora = 2;   // an older relay module

bool bitOf(uint64_t word, int index) { return index >= 0 && index < 64 && (word >> index) & 1u; }
uint64_t withBit(uint64_t word, int index, bool on) {
    if (index < 0 || index >= 64) return word;
    const uint64_t bit = uint64_t(1) << index;
    return on ? word | bit : word & ~bit;
}
double rounded(double v) { return std::round(v * 10.0) / 10.0; }

Json rpcReply(Json params) { return Json{{"params", std::move(params)}}; }
}  // namespace

SimModule::SimModule(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    m_options.outputs = std::clamp(m_options.outputs, 0, 64);
    m_options.inputs = std::clamp(m_options.inputs, 0, 64);
    for (int i = 0; i < m_options.outputs; ++i) m_outputNames.push_back(QStringLiteral("Output %1").arg(i + 1));
    m_peer.setModuleId(m_options.mid, m_options.name);
    if (m_options.password) m_peer.setPassword(*m_options.password);
    // Who it is may be asked without the password: the app probes an address this way
    // before it knows which module answers there.
    m_peer.setOpenMethods({QStringLiteral("config.get")});
    // Every method the client may ask goes through answer(); the fake's defaults never speak.
    for (const char* method : {"config.get", "config.dout_get_all", "config.din_get_all", "sensors.config_get_all",
                               "scenes.get_all", "groups.get_all", "sched.get_all", "ift.get_all", "acs.get_all",
                               "sw.set", "status.get", "time.set", "lconfig.get", "sss.set"}) {
        m_peer.setHandler(QString::fromLatin1(method), [this](const Json& request) {
            const std::optional<Json> reply = answer(request);
            return FakeModule::Reply{200, reply.value_or(Json{{"error", {{"message", "Unknown method"}}}})};
        });
    }
    connect(&m_peer, &FakeModule::socketOpened, this, [this](QWebSocket* socket) {
        for (const Json& frame : localGreeting()) socket->sendTextMessage(dumpJsonQ(frame));
    });
}

bool SimModule::start() { return m_peer.start(); }

bool SimModule::output(int index) const { return bitOf(m_outputs, index); }
bool SimModule::input(int index) const { return bitOf(m_inputs, index); }

void SimModule::setOutput(int index, bool on) {
    if (index < 0 || index >= m_options.outputs) return;
    m_outputs = withBit(m_outputs, index, on);
    pushState();
}

void SimModule::setInput(int index, bool on) {
    if (index < 0 || index >= m_options.inputs) return;
    m_inputs = withBit(m_inputs, index, on);
    pushState();
}

void SimModule::renameOutput(int index, const QString& name) {
    if (index < 0 || index >= m_options.outputs) return;
    m_outputNames[size_t(index)] = name;
    if (m_options.generation == 0) {
        ++m_configRevision;
        Json notify{{"method", "NotifyConfig"}, {"params", configMap()}};
        sendLocal(notify);
        // Through the cloud the whole configuration travels in a batch with the state.
        if (!m_down) Q_EMIT stateChanged(cloudGreeting().front());
    } else {
        ++m_doutsRevision;
    }
    pushState();
}

void SimModule::tick(std::mt19937& rng) {
    std::normal_distribution<double> step(0.0, 0.15);
    m_temperature = std::clamp(m_temperature + step(rng), 5.0, 40.0);
    m_humidity = std::clamp(m_humidity + step(rng) * 3, 10.0, 95.0);
    m_uptime += 1;
    if (m_options.inputs > 0 && std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
        const int i = std::uniform_int_distribution<int>(0, m_options.inputs - 1)(rng);
        m_inputs = withBit(m_inputs, i, !bitOf(m_inputs, i));
    }
    pushState();
}

Json SimModule::stateMap() const {
    Json s = Json::object();
    s["mid"] = toStd(m_options.mid);
    s["t"] = "state";
    s["rssi"] = -58;
    s["douts"] = int64_t(m_outputs);
    s["dins"] = int64_t(m_inputs);
    // The address the module is reached at: this one listens on its own port.
    s["ip"] = toStd(address());
    s["time"] = QDateTime::currentSecsSinceEpoch();
    s["uptime"] = m_uptime;
    s["tmpr"] = rounded(m_temperature);
    s["hmdt"] = rounded(m_humidity);
    // The module's own time of this state: a client orders states by it.
    s["uat"] = toStd(ts::formatIso8601Local(Clock::defaultClock().now()));
    if (m_options.generation == 1) {
        s["v_c"] = m_configRevision;
        s["v_douts"] = m_doutsRevision;
        s["v_dins"] = m_dinsRevision;
        s["v_sensors"] = m_sensorsRevision;
        Json reading{{"i", 0}, {"values", Json::array({rounded(m_temperature), rounded(m_humidity)})}, {"s", 1}};
        s["sensors"] = Json::array({std::move(reading)});
    }
    return s;
}

Json SimModule::configMap() const {
    const std::string mid = toStd(m_options.mid);
    Json c = Json::object();
    c["mid"] = mid;
    if (m_options.generation == 1) {
        c["pn"] = toStd(m_options.name);
        c["t"] = "config";
        c["type"] = kPeli;
        c["v"] = "4.03+102";
        c["hv"] = 0;
        c["rc"] = m_options.outputs;
        c["ic"] = m_options.inputs;
        c["network"] = 2;
        c["_c"] = m_configRevision;
        return c;
    }
    c["type"] = kKora;
    c["nodeName"] = toStd(m_options.name);
    c["v"] = "3.20";
    c["network"] = 2;
    c["rc"] = m_options.outputs;
    c["ic"] = m_options.inputs;
    Json relays = Json::array();
    for (int i = 0; i < m_options.outputs; ++i)
        relays.push_back(Json{{"n", toStd(m_outputNames[size_t(i)])}, {"ic", 30}});
    c["relays"] = std::move(relays);
    Json inputs = Json::array();
    for (int i = 0; i < m_options.inputs; ++i)
        inputs.push_back(Json{{"n", toStd(QStringLiteral("Input %1").arg(i + 1))}});
    c["inputs"] = std::move(inputs);
    return c;
}

Json SimModule::collection(const char* type, int revision, Json items) const {
    return Json{{"t", type}, {"_c", revision}, {"mid", toStd(m_options.mid)}, {"items", std::move(items)}};
}

Json SimModule::doutsDoc() const {
    Json items = Json::array();
    for (int i = 0; i < m_options.outputs; ++i)
        items.push_back(Json{{"i", i}, {"n", toStd(m_outputNames[size_t(i)])}, {"ss", 1}, {"ic", 30}});
    return collection("douts", m_doutsRevision, std::move(items));
}

Json SimModule::dinsDoc() const {
    Json items = Json::array();
    for (int i = 0; i < m_options.inputs; ++i)
        items.push_back(Json{{"i", i}, {"n", toStd(QStringLiteral("Input %1").arg(i + 1))}});
    return collection("dins", m_dinsRevision, std::move(items));
}

Json SimModule::sensorsDoc() const {
    Json values = Json::array({Json{{"n", "Temperature"}, {"t", 2}}, Json{{"n", "Humidity"}, {"t", 3}}});
    Json sensor{{"i", 0}, {"n", "Climate"}, {"t", 1}, {"values", std::move(values)}};
    return collection("sensors", m_sensorsRevision, Json::array({std::move(sensor)}));
}

std::vector<Json> SimModule::documents() const {
    if (m_options.generation != 1) return {};
    return {configMap(), doutsDoc(), dinsDoc(), sensorsDoc()};
}

std::vector<Json> SimModule::localGreeting() const {
    if (m_options.generation == 1) {
        Json header{{"type", "PUB"}, {"src", toStd(m_options.mid)}};
        return {Json{{"header", std::move(header)}, {"payload", {{"params", stateMap()}}}}};
    }
    return {Json{{"method", "NotifyConfig"}, {"params", configMap()}},
            Json{{"method", "NotifyStatus"}, {"mid", toStd(m_options.mid)}, {"params", stateMap()}}};
}

Json SimModule::stateFrameForCloud() const {
    if (m_options.generation == 1) return localGreeting().front();
    return Json{{"method", "NotifyDatas"}, {"mid", toStd(m_options.mid)}, {"params", Json::array({stateMap()})}};
}

std::vector<Json> SimModule::cloudGreeting() const {
    if (m_options.generation == 1) return {stateFrameForCloud()};
    Json config = configMap();
    config["t"] = "config";
    return {
        Json{{"method", "NotifyDatas"}, {"mid", toStd(m_options.mid)}, {"params", Json::array({config, stateMap()})}}};
}

void SimModule::pushState() {
    if (m_down) return;
    if (m_options.generation == 1) sendLocal(localGreeting().front());
    else sendLocal(Json{{"method", "NotifyStatus"}, {"mid", toStd(m_options.mid)}, {"params", stateMap()}});
    Q_EMIT stateChanged(stateFrameForCloud());
}

void SimModule::sendLocal(const Json& frame) { m_peer.sendToAll(dumpJsonQ(frame)); }

std::optional<Json> SimModule::answer(const Json& request) {
    if (m_down) return std::nullopt;
    const Json* methodValue = request.is_object() ? json::find(request, "method") : nullptr;
    const std::string method =
        methodValue && methodValue->is_string() ? methodValue->get<std::string>() : std::string();
    const Json* params = request.is_object() ? json::find(request, "params") : nullptr;

    if (method == "config.get") return rpcReply(configMap());
    if (method == "status.get") return rpcReply(stateMap());
    if (m_options.generation == 1) {
        if (method == "config.dout_get_all") return rpcReply(doutsDoc());
        if (method == "config.din_get_all") return rpcReply(dinsDoc());
        if (method == "sensors.config_get_all") return rpcReply(sensorsDoc());
    }
    if (method == "sw.set") {
        const int64_t id = params && params->is_object() ? json::optInt(*params, "id").value_or(-1) : -1;
        const int64_t state = params && params->is_object() ? json::optInt(*params, "state").value_or(-1) : -1;
        if (id < 0 || id >= m_options.outputs || (state != 0 && state != 1))
            return Json{{"error", {{"message", "Invalid output"}}}};
        setOutput(int(id), state == 1);
        return Json{{"result", "ok"}, {"params", {{"id", id}, {"state", state}}}};
    }
    return Json{{"result", "ok"}};
}

void SimModule::drop() {
    m_down = true;
    m_peer.drop();
}

bool SimModule::comeBack() {
    if (!m_peer.comeBack()) return false;
    m_down = false;
    pushState();
    return true;
}

void SimModule::setRefusing(bool on) {
    m_peer.setHttpMode(on ? FakeModule::HttpMode::Refuse : FakeModule::HttpMode::Normal);
    m_peer.setWsAccept(on ? FakeModule::WsAccept::Unauthorized : FakeModule::WsAccept::Accept);
    if (on) m_peer.closeAll(4401, QStringLiteral("unauthorized"));
}

void SimModule::setSlow(int delayMs) {
    m_peer.setHttpMode(delayMs > 0 ? FakeModule::HttpMode::Slow : FakeModule::HttpMode::Normal, delayMs);
}

void SimModule::sendGarbage() {
    m_peer.sendToAll(QStringLiteral("{\"header\": {\"type\": \"PUB\", \"src\""));
    m_peer.sendToAll(QStringLiteral("\x01\x02 not a packet"));
    m_peer.sendToAll(QStringLiteral("[1, 2, 3]"));
}

}  // namespace halvo::test
