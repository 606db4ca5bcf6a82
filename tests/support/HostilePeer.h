#pragma once
// A peer on 127.0.0.1 that misbehaves on purpose, speaking raw bytes so that it can break
// every rule a well-behaved HTTP server or WebSocket server keeps: replies that never end,
// trickle, or stop short of what they announced; socket frames that are too large, never
// finish a message, are no frames at all, or come in a flood. It stops by itself once it
// has sent its budget or the client is gone.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;
class QTimer;

namespace halvo::test {

class HostilePeer : public QObject {
    Q_OBJECT
public:
    enum class Attack {
        EndlessBody,          // HTTP 200, chunked, never ends
        HugeAnnouncedBody,    // HTTP 200 announcing far more than any cap, then sending it
        Trickle,              // HTTP 200, one byte per trickle interval, never done
        CutShort,             // HTTP 200 announcing 1 MiB, 100 bytes, then the connection closes
        OversizeFrame,        // socket: one text frame announcing 1 GiB, then its bytes
        EndlessContinuation,  // socket: a text message whose continuation frames never end
        GarbageFrames,        // socket: bytes that are no frame at all
        FrameFlood,           // socket: many text frames (small ones by default) as fast as the link takes them
        DeepJsonBody,         // HTTP 200 whose JSON body nests `nesting` levels deep
        DeepJsonFrame,        // socket: one text frame nesting `nesting` levels, then a flood frame
    };

    explicit HostilePeer(Attack attack, QObject* parent = nullptr);
    ~HostilePeer() override;

    bool start();  // listens on 127.0.0.1, a free port
    QString hostPort() const;
    bool isSocketAttack() const;

    // The most it sends on one connection (default 256 MiB).
    void setBudget(qint64 bytes) { m_budget = bytes; }
    void setTrickleIntervalMs(int ms) { m_trickleMs = ms; }
    void setFloodFrames(int count) { m_floodFrames = count; }
    // The text of each flood frame (default floodFrameText()): a large valid packet makes
    // the flood one of big packets.
    void setFloodText(QByteArray text) { m_floodText = std::move(text); }
    // Levels of nested lists inside the deep JSON attacks' top map (default 80,000).
    void setNesting(int levels) { m_nesting = levels; }
    // The deep JSON document: {"method":"deep","params":[[...]]} with `levels` lists.
    static QByteArray deepJson(int levels);
    // The text of each flood frame.
    static QByteArray floodFrameText() { return QByteArrayLiteral("{\"method\":\"flood\"}"); }

    qint64 bytesSent() const { return m_sent; }
    int connections() const { return m_connections; }

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void begin(QTcpSocket* socket, const QByteArray& head);
    void pump();
    QByteArray nextChunk();
    void send(const QByteArray& bytes);

    Attack m_attack;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_active;
    QTimer* m_trickle;
    qint64 m_budget = 256LL * 1024 * 1024;
    int m_trickleMs = 250;
    int m_floodFrames = 20000;
    QByteArray m_floodText = floodFrameText();
    int m_nesting = 80000;
    int m_floodSent = 0;
    qint64 m_sent = 0;
    int m_connections = 0;
    bool m_continuing = false;
};

}  // namespace halvo::test
