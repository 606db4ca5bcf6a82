#pragma once
// A simulated module with live state, of either protocol generation, on its own loopback
// port: the local HTTP JSON-RPC and "/ws" socket come from FakeModule; this adds what the
// module keeps (configuration, local configuration, outputs, inputs, sensors, scenes,
// groups, schedules, rules, automatic controls, RF and IR codes, direct SIM alerts), the
// methods that read and change it, revision counters that rise with every change, a clock
// that "time.set" moves, outputs that switch, inputs that change, sensors that drift, and
// the state frames a real module pushes to its local socket. Faults can be put on any
// method. The cloud side reaches it through respond() and stateFrameForCloud().
#include "core/json/Json.h"
#include "simkit/FakeModule.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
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
        bool sim = true;                  // a SIM modem (direct SMS and call alerts)
    };

    // What a method answers, and how.
    struct Outcome {
        std::optional<Json> body;  // none: no answer at all
        int status = 200;          // HTTP status on the local road
        int delayMs = 0;
    };

    // Faults put on a method by the console or a test.
    struct Fault {
        enum class Kind { none, fail, error, slow, silent };
        Kind kind = Kind::none;
        int delayMs = 0;   // slow
        int code = 500;    // error: the error map's code
        QString message;   // error: its message
    };

    explicit SimModule(Options options, QObject* parent = nullptr);

    // The claim code a module gives for enrollment (and the simulated backend takes): ten
    // letters and digits made from its id.
    static QString claimCode(const QString& mid);

    bool start();  // its own port on 127.0.0.1
    FakeModule& peer() { return m_peer; }
    const Options& options() const { return m_options; }
    QString mid() const { return m_options.mid; }
    int generation() const { return m_options.generation; }
    QString address() const { return m_peer.address(); }
    quint16 port() const { return m_peer.port(); }
    QString name() const;

    // --- live state ---
    bool output(int index) const;
    // Switches an output as a command would; the new state is pushed.
    void setOutput(int index, bool on);
    bool input(int index) const;
    void setInput(int index, bool on);
    double temperature() const { return m_temperature; }
    // One step of the module's own life: sensors drift, now and then an input changes.
    void tick(std::mt19937& rng);
    // Renames an output, which raises the outputs' revision counter (gen 1) or changes the
    // configuration (gen 0); the new state is pushed.
    void renameOutput(int index, const QString& name);
    int outputsRevision() const;
    // Revision of a kept document: "config" or a collection type ("douts", "scenes" ...).
    int revision(const QString& type) const;
    // Pushes the current state to the local sockets and asks the cloud to relay it.
    void pushState();

    // The module's clock: seconds its clock is ahead of the real one; none when never set.
    std::optional<int64_t> clockOffset() const { return m_clockOffset; }
    void setClockOffset(std::optional<int64_t> seconds);
    void setTimezoneOffset(int64_t seconds);

    // The state as its generation reports it ("t": "state").
    Json stateMap() const;
    // The configuration document (gen 1: the "config" collection; gen 0: NotifyConfig's).
    Json configMap() const;
    Json localConfig() const { return m_lconfig; }
    // A kept collection as "…get_all" answers it ({"t", "_c", "mid", "items"}).
    Json collectionDoc(const std::string& type) const;
    // The documents the app keeps of a current-generation module (configuration and
    // collections), as its automatic sync would store them; empty for generation 0.
    std::vector<Json> documents() const;
    // A state as the module sends it on its own socket and through the cloud.
    Json localStateFrame(const Json& state) const;
    Json cloudStateFrame(const Json& state) const;
    // The packets a freshly opened socket receives (local) / the cloud relays.
    std::vector<Json> localGreeting() const;
    Json stateFrameForCloud() const;
    std::vector<Json> cloudGreeting() const;

    // Answers a JSON-RPC request as the module does, faults included.
    Outcome respond(const Json& request);
    // The answer's body alone; nullopt when it stays silent.
    std::optional<Json> answer(const Json& request) { return respond(request).body; }

    // --- faults ---
    void drop();      // closes its sockets and stops listening
    bool comeBack();  // listens again on the same port
    bool isDown() const { return m_down; }
    void setRefusing(bool on);  // every request and handshake answered 401
    void setSlow(int delayMs);  // 0: normal again
    void sendGarbage();         // frames that are no JSON at all
    // A fault on one method, or on every method with "*"; Kind::none clears it.
    void setFault(const QString& method, Fault fault);
    void clearFaults() { m_faults.clear(); }
    // Wi-Fi scan: the networks it finds ({"ssid", "rssi", "encryption"}), or a failure.
    void setWifiNetworks(Json items) { m_wifi = std::move(items); }

    // --- things that happen to it ---
    // A code reaches its RF or IR receiver: announced on its socket and, when asked,
    // through the cloud; an IR code arriving while it learns is kept with the learned name.
    void receiveRf(int64_t code, bool local, bool cloud);
    void receiveIr(const QString& value, bool local, bool cloud);
    // The alarm goes off (the siren output switches on) or is silenced.
    void setAlarm(bool on);
    bool isLearningIr() const { return m_irLearning.has_value(); }
    // The SIM modem is fitted or taken out (its direct alerts and SIM users go with it).
    void setSim(bool on);
    // Whether its local configuration lets it reach the cloud ("rc" not 1; for the older
    // generation a token other than "local").
    bool cloudEnabled() const;

    // Firmware uploads received on "/update": the headers of each, in order.
    const QList<QList<std::pair<QByteArray, QByteArray>>>& uploads() const { return m_uploads; }
    QString firmwareVersion() const;

    // Every method this module answers (the rest answer a "Method not found" error map).
    QStringList methods() const;

Q_SIGNALS:
    // The state changed; the frame is what the cloud relays for it.
    void stateChanged(const halvo::Json& cloudFrame);
    // Another frame for the cloud to relay as it is (a changed legacy list, a learned code).
    void cloudFrame(const halvo::Json& frame);
    // Something the backend keeps in the module's event history happened ({"type", ...}).
    void event(const halvo::Json& item);
    // Its cloud connection was switched on or off in its local configuration.
    void cloudAccessChanged(bool on);

private:
    struct Kept {
        int revision = 1;
        Json items = Json::array();
    };
    using Handler = std::function<Json(const Json& params)>;

    void defineMethods();
    void defineCodeMethods();
    void announce(const Json& frame, bool local, bool cloud);
    void onUpload(const LoopbackRequest& req, LoopbackResponder responder);
    void define(const char* method, Handler handler);
    void defineCollection(const char* type, const char* getAll, const char* upsert, const char* del,
                          const char* run = nullptr);
    Json dispatch(const std::string& method, const Json& params);
    Json changedCollection(const std::string& type);
    Json runItem(const std::string& type, int64_t id);
    void seedDocuments();
    void onLocalFrame(const QString& text);
    void sendLocal(const Json& frame);
    void pushLegacyLists();
    int64_t moduleNow() const;

    Options m_options;
    FakeModule m_peer;
    uint64_t m_outputs = 0;
    uint64_t m_inputs = 0;
    double m_temperature = 21.0;
    double m_humidity = 40.0;
    int m_configRevision = 1;
    int64_t m_uptime = 0;
    int64_t m_status = 0;
    int64_t m_sss = 1;  // security system: off
    int64_t m_ssr = 0;  // idle
    bool m_down = false;
    Json m_conf = Json::object();     // the configuration but for its identity and counts
    Json m_lconfig = Json::object();  // the local configuration
    std::map<std::string, Kept> m_kept;
    std::map<std::string, Handler> m_methods;
    std::map<QString, Fault> m_faults;
    std::optional<int64_t> m_clockOffset = 0;
    Json m_rf = Json::array();               // stored RF codes
    int64_t m_nextRid = 1;
    Json m_ir = Json::array();               // stored IR codes
    int64_t m_nextIrId = 1;
    std::optional<Json> m_irLast;            // the last IR code received
    std::optional<Json> m_irLearning;        // {"n", "dev"} while it learns
    Json m_wifi = Json::array();
    QList<QList<std::pair<QByteArray, QByteArray>>> m_uploads;
};

}  // namespace halvo::test
