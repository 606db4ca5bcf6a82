/*
 * Runs halvo-sim as a child process and talks to it through its standard streams. Startup collects
 * what the banner tells until the ready line; after that, commands go to standard input and
 * answers come back on standard output. Both directions share one line reader, which takes each
 * line out of the buffer for good, so calls must follow one another and a line skipped by one is
 * gone for the next.
 */
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace halvo::test {

SimProcess::~SimProcess() { stop(); }

bool SimProcess::start(const QStringList& args, int timeoutMs) {
    m_proc.setProgram(QStringLiteral(HALVO_SIM_BINARY));
    m_proc.setArguments(args);
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    m_proc.start();
    if (!m_proc.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("halvo-sim did not start: ") + m_proc.errorString();
        return false;
    }
    static const QRegularExpression moduleLine(
        QStringLiteral(R"(^\s+\d+\. (\S+)\s+gen (\d)\s+(127\.0\.0\.1:\d+)\s+password (\S+))"));
    static const QRegularExpression codeLine(QStringLiteral(R"(SMS sign-in code: (\d+))"));
    // A fresh deadline: launching and reading the banner may each take timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    QString line;
    while (readLine(line, int(deadline.remainingTime()))) {
        if (line.startsWith(QLatin1String("ready "))) {
            m_url = line.mid(6).trimmed();
            return true;
        }
        if (auto m = codeLine.match(line); m.hasMatch()) m_code = m.captured(1);
        if (auto m = moduleLine.match(line); m.hasMatch())
            m_modules.append({m.captured(1), m.captured(2).toInt(), m.captured(3), m.captured(4)});
    }
    m_error = QStringLiteral("no ready line from halvo-sim; it said: ") + m_all +
              QString::fromLocal8Bit(m_proc.readAllStandardError());
    return false;
}

void SimProcess::stop() {
    if (m_proc.state() == QProcess::NotRunning) return;
    m_proc.write("quit\n");
    // Three seconds to quit by itself, then it is killed.
    if (!m_proc.waitForFinished(3000)) {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

bool SimProcess::readLine(QString& line, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype nl = m_buffer.indexOf('\n');
        // Buffered lines come first, even past the deadline or after the process ended. From
        // "ok\nab" the caller gets "ok", and "ab" waits for its newline.
        if (nl >= 0) {
            line = QString::fromUtf8(m_buffer.left(nl));
            m_buffer.remove(0, nl + 1);
            m_all += line + u'\n';
            return true;
        }
        if (deadline.hasExpired() || m_proc.state() == QProcess::NotRunning) return false;
        if (m_proc.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            m_buffer += m_proc.readAllStandardOutput();
    }
}

QString SimProcess::command(const QString& line, int timeoutMs) {
    m_proc.write(line.toUtf8() + '\n');
    m_proc.waitForBytesWritten(1000);
    QDeadlineTimer deadline(timeoutMs);
    QString answer;
    while (readLine(answer, int(deadline.remainingTime())))
        if (answer.startsWith(QLatin1String("ok")) || answer.startsWith(QLatin1String("error"))) return answer;
    return QString();
}

std::optional<Json> SimProcess::show(const QString& mid, const QString& what, int timeoutMs) {
    // One deadline spans answer and document: if the "ok" takes 4 of 10 seconds, 6 remain.
    QDeadlineTimer deadline(timeoutMs);
    if (command(QStringLiteral("show %1 %2").arg(mid, what), timeoutMs) != QLatin1String("ok")) return std::nullopt;
    // The document ends where the lines read so far parse as a whole.
    QByteArray text;
    QString line;
    while (readLine(line, int(deadline.remainingTime()))) {
        text += line.toUtf8() + '\n';
        if (std::optional<Json> doc = parseJson(text)) return doc;
    }
    return std::nullopt;
}

}  // namespace halvo::test
