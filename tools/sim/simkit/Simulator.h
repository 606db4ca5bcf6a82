#pragma once
// The whole bench: one backend (SimServer) and any number of simulated modules of both
// generations, ticking on a timer, steered by text commands (the halvo-sim console) or by
// the C++ API (tests, benchmarks).
#include "simkit/SimModule.h"
#include "simkit/SimServer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <random>
#include <vector>

namespace halvo::test {

class Simulator : public QObject {
    Q_OBJECT
public:
    struct Options {
        int modules = 2;  // current-generation modules
        int gen0 = 1;     // older-generation modules
        quint32 seed = 1;
        quint16 port = 0;   // the backend's; 0: a free one
        int tickMs = 1000;  // 0: no live changes on their own
        int outputs = 4;
        int inputs = 2;
        std::optional<QString> password = QStringLiteral("1234");  // every module's local password
        bool userWithoutName = false;              // the account has no name yet (the app asks for one)
        std::optional<QString> secondPassword;     // the account's second password after the SMS code
    };

    explicit Simulator(QObject* parent = nullptr);
    ~Simulator() override;

    bool start(const Options& options);
    SimServer& server() { return m_server; }
    const std::vector<std::unique_ptr<SimModule>>& modules() const { return m_modules; }
    // By 1-based position or module id; nullptr when there is none.
    SimModule* module(const QString& ref) const;
    SimModule* addModule(int generation);
    void removeModule(SimModule* module);

    QString smsCode() const { return m_smsCode; }
    void setSmsCode(const QString& code);
    QString serverUrl() const { return m_server.baseUrl(); }
    // What the console prints at start: where everything listens and how to point the app at it.
    QString describe() const;

    void setTicking(int intervalMs);
    // Runs one console command; the answer starts with "ok" or "error".
    QString command(const QString& line);
    static QString help();
    // What exists, in short: module methods of both generations, backend methods, REST paths
    // and the console commands.
    static QString summary();

private:
    void tick();

    Options m_options;
    SimServer m_server;
    std::vector<std::unique_ptr<SimModule>> m_modules;
    std::mt19937 m_rng;
    QTimer m_ticker;
    int m_made1 = 0;
    int m_made0 = 0;
    QString m_smsCode;
};

}  // namespace halvo::test
