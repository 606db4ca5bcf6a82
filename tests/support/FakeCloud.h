#pragma once
// The cloud's socket endpoint on 127.0.0.1 ("/api/v1"): accepts sockets, records every
// frame, and answers enveloped requests at once or when the test says, in any order, or
// sends frames of its own (foreign replies, pushed packets).
#include "core/json/Json.h"
#include "support/LoopbackHttpServer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWebSocket;
class QWebSocketServer;

namespace halvo::test {

class FakeCloud : public QObject {
    Q_OBJECT
public:
    explicit FakeCloud(QObject* parent = nullptr);
    ~FakeCloud() override;

    bool start();  // listens on 127.0.0.1, a free port
    quint16 port() const { return m_http.port(); }
    // "ws://127.0.0.1:<port>/api/v1" with the query given (already encoded).
    QString socketUrl(const QString& query = {}) const;
    LoopbackHttpServer& http() { return m_http; }

    // When set, handshakes are refused with this HTTP status.
    void setRefuseStatus(std::optional<int> status) { m_refuse = status; }
    // Answer every "REQ" at once with a "RESP" whose payload is {"result": "ok"}.
    void setAutoReply(bool on) { m_autoReply = on; }

    int handshakes() const { return m_handshakes; }
    int openSockets() const;
    const std::optional<LoopbackRequest>& lastHandshake() const { return m_http.lastUpgrade(); }
    const QStringList& frames() const { return m_frames; }  // every text frame received
    QList<Json> requests() const;                            // the decoded "REQ" envelopes

    // A frame answering an envelope: header {type, src: its dst, dst: its src, seq, cid}.
    static Json replyFor(const Json& envelope, const Json& payload, const QString& type = QStringLiteral("RESP"));
    void reply(const Json& envelope, const Json& payload, const QString& type = QStringLiteral("RESP"));
    void sendToAll(const QString& text);
    void sendToAll(const Json& frame);
    void closeAll(int code, const QString& reason = {});
    std::optional<int> lastCloseCode() const { return m_lastCloseCode; }
    QString lastCloseReason() const { return m_lastCloseReason; }

private:
    LoopbackHttpServer m_http;
    QWebSocketServer* m_ws;
    std::optional<int> m_refuse;
    bool m_autoReply = false;
    int m_handshakes = 0;
    QList<QPointer<QWebSocket>> m_sockets;
    QStringList m_frames;
    std::optional<int> m_lastCloseCode;
    QString m_lastCloseReason;
};

}  // namespace halvo::test
