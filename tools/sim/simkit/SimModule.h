#pragma once
// A simulated module with live state, of either protocol generation, on its own loopback
// port: the local HTTP JSON-RPC and "/ws" socket come from FakeModule; this adds the
// module's documents (configuration, outputs, inputs, sensors), outputs that switch, inputs
// that change, a sensor that drifts, revision counters that rise when a collection
// changes, and the state frames a real module pushes to its local socket. The cloud side
// reaches it through answer() and stateFrameForCloud().
#include "core/json/Json.h"
#include "simkit/FakeModule.h"

#include <QObject>
#include <QString>
#include <optional>
#include <random>
#include <vector>

namespace halvo::test {

class SimModule : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString mid;
        QString name;
        int generation = 1;  // 1: framed packets and collections; 0: the older method packets
        int outputs = 4;
        int inputs = 2;
        std::optional<QString> password;  // none: the module is open
    };

    explicit SimModule(Options options, QObject* parent = nullptr);

    bool start();  // its own port on 127.0.0.1
    FakeModule& peer() { return m_peer; }
    const Options& options() const { return m_options; }
    QString mid() const { return m_options.mid; }
    int generation() const { return m_options.generation; }
    QString address() const { return m_peer.address(); }
    quint16 port() const { return m_peer.port(); }

    // --- live state ---
    bool output(int index) const;
    // Switches an output as a command would; the new state is pushed.
    void setOutput(int index, bool on);
    bool input(int index) const;
    void setInput(int index, bool on);
    double temperature() const { return m_temperature; }
    // One step of the module's own life: the sensor drifts, now and then an input changes.
    void tick(std::mt19937& rng);
    // Renames an output, which raises the outputs' revision counter (gen 1) or changes the
    // configuration (gen 0); the new state is pushed.
    void renameOutput(int index, const QString& name);
    int outputsRevision() const { return m_doutsRevision; }
    // Pushes the current state to the local sockets and asks the cloud to relay it.
    void pushState();

    // The state as its generation reports it ("t": "state").
    Json stateMap() const;
    // The configuration document (gen 1: the "config" collection; gen 0: NotifyConfig's).
    Json configMap() const;
    // The documents the app keeps of a current-generation module (configuration and
    // collections), as its automatic sync would store them; empty for generation 0.
    std::vector<Json> documents() const;
    // The packets a freshly opened socket receives (local) / the cloud relays.
    std::vector<Json> localGreeting() const;
    Json stateFrameForCloud() const;
    std::vector<Json> cloudGreeting() const;

    // Answers a JSON-RPC request as the module does; nullopt when it stays silent.
    std::optional<Json> answer(const Json& request);

    // --- faults ---
    void drop();      // closes its sockets and stops listening
    bool comeBack();  // listens again on the same port
    bool isDown() const { return m_down; }
    void setRefusing(bool on);  // every request and handshake answered 401
    void setSlow(int delayMs);  // 0: normal again
    void sendGarbage();         // frames that are no JSON at all

Q_SIGNALS:
    // The state changed; the frame is what the cloud relays for it.
    void stateChanged(const halvo::Json& cloudFrame);

private:
    Json collection(const char* type, int revision, Json items) const;
    Json doutsDoc() const;
    Json dinsDoc() const;
    Json sensorsDoc() const;
    void sendLocal(const Json& frame);

    Options m_options;
    FakeModule m_peer;
    uint64_t m_outputs = 0;
    uint64_t m_inputs = 0;
    std::vector<QString> m_outputNames;
    double m_temperature = 21.0;
    double m_humidity = 40.0;
    int m_configRevision = 1;
    int m_doutsRevision = 1;
    int m_dinsRevision = 1;
    int m_sensorsRevision = 1;
    int64_t m_uptime = 0;
    bool m_down = false;
};

}  // namespace halvo::test
