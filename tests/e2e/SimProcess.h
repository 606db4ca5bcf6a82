#pragma once
// halvo-sim in its own process, as a user runs it: started with options, its banner read
// (backend address, SMS code, modules), steered by console commands.
#include "core/json/Json.h"

#include <QList>
#include <optional>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace halvo::test {

class SimProcess {
public:
    struct Module {
        QString mid;
        int generation = 1;
        QString address;  // "127.0.0.1:<port>"
        QString password;
    };

    ~SimProcess();
    // Starts the binary and waits for its "ready" line; false (and why in error()) otherwise.
    bool start(const QStringList& args, int timeoutMs = 20000);
    void stop();

    QString serverUrl() const { return m_url; }
    QString smsCode() const { return m_code; }
    const QList<Module>& modules() const { return m_modules; }
    QString error() const { return m_error; }
    QString output() const { return m_all; }

    // Sends one console command and returns its answer ("ok ..." or "error: ..."), or an
    // empty text when none came in time.
    QString command(const QString& line, int timeoutMs = 10000);
    // "show <mid> <what>": the document the module keeps, which the simulator prints over
    // several lines after its "ok"; none on an error or when it does not come in time.
    std::optional<Json> show(const QString& mid, const QString& what, int timeoutMs = 10000);

private:
    bool readLine(QString& line, int timeoutMs);

    QProcess m_proc;
    QByteArray m_buffer;
    QString m_all;
    QString m_url;
    QString m_code;
    QList<Module> m_modules;
    QString m_error;
};

}  // namespace halvo::test
