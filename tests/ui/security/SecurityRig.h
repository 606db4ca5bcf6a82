#pragma once
// The security screens in a window with the app's navigator and routes, over the command
// layer on a real store and a scripted request road; modules come from a fake list and
// pushed packets from a feed the test publishes on.
#include "../ModuleScreenRig.h"
#include "net/hub/PacketFeed.h"

#include <QAbstractButton>
#include <QTest>

namespace halvo::test {

// A module with its local link, the security system and the given "sss" list.
inline ModuleVM securityModule(const char* sss = "[]", bool local = true) {
    ModuleVM m = commandModule(1, local);
    QList<SSSensor> list;
    for (const Json& item : js(sss)) list << SSSensor::fromMap(item);
    m.sss = shareList(list);
    QList<ModuleDIn> ins;
    for (int i = 0; i < 3; ++i) {
        ModuleDIn in;
        in.id = i;
        if (i == 2) in.name = QStringLiteral("Door");
        ins << in;
    }
    m.dins = shareList(ins);
    return m;
}

// What a module answers "config.set" with: its configuration holding that list.
inline QString configReply(const char* sss) {
    return QStringLiteral(R"({"result":"ok","params":{"mid":"M1","t":"config","sss":%1},"__halvoTransport":"local"})")
        .arg(QString::fromLatin1(sss));
}

struct SecurityRig : ModuleScreenRig {
    PacketFeed feed;

    explicit SecurityRig(QSize size = {900, 700}) : ModuleScreenRig(size) { ctx.packets = &feed; }
    // Clicks and lets what the click posted run.
    void click(const QString& name) const {
        ModuleScreenRig::click(name);
        QApplication::processEvents();
    }
    // A "NotifyRFCode" or any packet, from this module's own socket (local) or the cloud.
    void push(const QString& text, bool local, const QString& mid = QStringLiteral("M1")) {
        HubPacket p;
        p.message = WsMessage::fromText(text);
        p.source.isLocal = local;
        p.source.mid = local ? mid : QString();
        p.source.url = local ? QStringLiteral("ws://127.0.0.1:8080/ws") : QStringLiteral("wss://cloud.example/ws");
        feed.publish(p);
        QApplication::processEvents();
    }
    QString sent(size_t i = 0) const { return bench.sent(i); }
    size_t sentCount() const { return bench.f.requests.calls.size(); }
    // The stored configuration's "sss", or "none".
    QString storedSss() const {
        const QList<ConfigM> stored = bench.f.data->queryConfigs(QStringLiteral("M1"));
        if (stored.isEmpty()) return QStringLiteral("none");
        Json list = Json::array();
        for (const SSSensor& s : stored.first().sssensors.value_or(QList<SSSensor>{})) list.push_back(s.toMap());
        return dumpJsonQ(list);
    }
};

}  // namespace halvo::test
