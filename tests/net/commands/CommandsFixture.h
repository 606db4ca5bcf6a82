/*
 * Builds command handlers whose collaborators are fixture parts or recorders, so a test can run a
 * command and inspect what it caused. Requests are answered by a scripted callback and kept in
 * f.requests.calls, stored documents and states live in f, and the remaining outward calls append
 * to lists in the bench. Helpers script the reply, build a module and render a stored list as
 * short text for comparison.
 */
#pragma once
// The command layer over a real store in a temporary folder, a scripted request road and a
// UI that records what it was asked to show.
#include "../router/RouterFixture.h"
#include "net/commands/Handlers.h"
#include "net/hub/CommunicationService.h"
#include "support/FakeCommandUi.h"
#include "support/ModuleWrites.h"

#include <QStringList>

namespace halvo::test {

using RecordingUi = FakeCommandUi;

// Member order matters: written is initialised from f.db, and handlers comes last so it is
// destroyed before the objects its raw pointers refer to. The callbacks capture this, so a bench
// must stay where it was built.
struct Bench {
    RouterFixture f;
    RecordingUi ui;
    bool demo = false;
    ModuleWrites written{f.db->changes()};
    QList<Json> legacySent;
    QList<QPair<QString, Json>> frames;  // one-way local frames by module id
    QStringList deviceList;              // "hide:<mid>:<config mid>:<ip>", "remove:<mid>"
    QList<QPair<QString, Json>> localPosts;
    std::unique_ptr<Handlers> handlers;

    Bench() {
        HandlersDeps d;
        d.requests = &f.requests;
        d.router = f.router.get();
        d.states = f.states.get();
        d.ui = &ui;
        // Read at call time, so a test can flip demo after construction.
        d.isDemoMode = [this] { return demo; };
        d.data = f.data.get();
        d.configs = f.configs.get();
        d.sendLocalFrame = [this](const QString& mid, const Json& frame) { frames.append({mid, frame}); };
        d.hideDevice = [this](QString mid, std::optional<ConfigM> c, std::optional<QString> ip) -> QCoro::Task<> {
            // A missing config mid or ip leaves its field empty: M1 alone gives "hide:M1::".
            deviceList
                << QStringLiteral("hide:%1:%2:%3").arg(mid, c && c->mid ? *c->mid : QString(), ip.value_or(QString()));
            co_return;
        };
        d.removeDevice = [this](QString mid) -> QCoro::Task<> {
            deviceList << QStringLiteral("remove:") + mid;
            co_return;
        };
        d.sendOld = [this](Json r, LegacyModuleTarget) -> QCoro::Task<> {
            legacySent << r;
            co_return;
        };
        d.localPost = [this](QString a, Json r) -> QCoro::Task<Json> {
            localPosts.append({a, r});
            co_return Json::object();
        };
        handlers = std::make_unique<Handlers>(std::move(d));
    }

    void storeState(const char* mid, int64_t douts) {
        StateM s = StateM::fromMap(Json{{"mid", mid}, {"douts", douts}});
        f.states->set(s);
    }
    // Answers every request with this reply text ("" for no reply).
    void replyWith(const QString& reply) {
        // The reply is captured by copy, so it outlives this call and serves later requests until
        // replaced.
        f.requests.respond = [reply](const Json&, const SendOptions&) -> std::optional<Json> {
            if (reply.isEmpty()) return std::nullopt;
            return js(reply.toUtf8().constData());
        };
    }
    QString sent(size_t i = 0) const {
        return i < f.requests.calls.size() ? dumpJsonQ(f.requests.calls[i].request) : QString();
    }
    int64_t storedDouts(const char* mid) {
        auto s = f.states->get(QString::fromLatin1(mid));
        // -1 stands for both no stored state and a state without douts.
        return s && s->douts ? *s->douts : -1;
    }
};

inline ModuleVM commandModule(int generation, bool local = true) {
    ModuleVM m;
    m.mid = QStringLiteral("M1");
    m.name = QStringLiteral("Pump house");
    m.protocolGeneration = generation;
    m.localStatus = local ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
    m.localIp = QStringLiteral("127.0.0.1:8080");
    return m;
}

// A stored collection as "c=<_c>;<i>:<n>,…", or "none".
inline QString collectionSummary(const std::optional<Json>& doc) {
    // An item without a name still shows its id, as "7:", and an empty list gives "c=5;", which
    // stays distinct from "none".
    if (!doc) return QStringLiteral("none");
    QStringList items;
    for (const Json& item : doc->at("items"))
        items << QStringLiteral("%1:%2").arg(json::scalarText(json::find(item, "i")).value_or(QStringLiteral("?")),
                                             json::scalarText(json::find(item, "n")).value_or(QString()));
    const Json& c = doc->at("_c");
    return QStringLiteral("c=%1;%2").arg(c.is_null() ? QStringLiteral("null") : dumpJsonQ(c), items.join(u','));
}

}  // namespace halvo::test
