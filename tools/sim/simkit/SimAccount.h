#pragma once
// What the simulated backend keeps for the signed-in account, beside the modules
// themselves: per module the users it is shared with, the per-user notification entries,
// the cloud alert channels per event type, the credit, the enrollment state and the event
// history; for the account its support tickets and the diagnostics uploaded. Answers the
// backend's JSON-RPC methods that read and change these.
#include "core/json/Json.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace halvo::test {

class SimAccount {
public:
    // The signed-in user as the backend sees it ({"_id", "displayName", "phone"}); read at
    // each call, so a sign-in with another phone is followed.
    explicit SimAccount(std::function<Json()> user);

    // A module joins the account: owned by the user, with events of every kind.
    void addModule(const QString& mid, const QString& name);
    void removeModule(const QString& mid);
    bool hasModule(const QString& mid) const { return m_modules.count(toStd(mid)) > 0; }

    // Answers one backend JSON-RPC method; nullopt for a method this account does not know.
    std::optional<Json> answer(const QString& method, const Json& params);
    // Every method answer() knows.
    static QStringList methods();

    // --- what the console changes ---
    // Adds an event to a module's history ({"type", ...}); the backend's time and index are
    // added. False for a module the account does not have.
    bool addEvent(const QString& mid, Json event);
    // "owned_by_you", "shared_with_you", "unclaimed", "owned_by_another", "not_registered".
    bool setEnrollment(const QString& mid, const QString& state, const QString& ownerLast4 = {});
    bool setCredit(const QString& mid, std::optional<int64_t> credit);
    // A new ticket (returns its number), an agent's answer, a request for a device snapshot.
    QString addTicket(const QString& subject);
    bool agentReply(const QString& ticketNumber, const QString& body);
    bool requestSnapshot(const QString& ticketNumber, const QString& instructions);
    // The REST uploads of the support desk ("/support/diagnostics", ".../snapshots").
    Json createDiagnostic(const Json& payload);
    std::optional<Json> appendSnapshot(const Json& body);
    std::optional<QByteArray> attachment(int64_t id) const;
    const Json& uploads() const { return m_uploads; }  // every diagnostics upload, in order

private:
    struct Module {
        std::string name;
        Json users = Json::array();  // shared with, the owner not included
        Json notif = Json::array();  // per-user notification entries
        std::map<std::string, Json> channels;  // event type -> its cloud channels
        std::optional<int64_t> credit = 25000;
        std::string enrollment = "owned_by_you";
        std::string ownerLast4;
        Json events = Json::array();
        int64_t nextEvent = 1;
    };
    Module* module(const Json& params);
    Json owner() const;
    Json ticketSummary(const Json& ticket) const;
    Json* ticket(const Json& params);
    Json ticketCommand(Json& ticket, std::optional<int64_t> messageId = std::nullopt);
    void seedEvents(Module& m);
    void seedSupport();

    std::function<Json()> m_user;
    std::map<std::string, Module> m_modules;
    Json m_tickets = Json::array();  // ticket detail maps, newest last
    int64_t m_nextMessage = 1;
    int64_t m_nextTicket = 1;
    Json m_uploads = Json::array();
    std::map<int64_t, QByteArray> m_attachments;
};

}  // namespace halvo::test
