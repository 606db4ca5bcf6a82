/*
 * Plays the account side of the backend in memory: modules with their users, events, alert
 * channels and credit, and support tickets with messages and snapshot requests. answer() takes a
 * method name and its params, handles "support." methods first, then account deletion, and only
 * then methods that work on the module named by "mid". It returns a result, an error object, or
 * nullopt when the caller has to answer. Setters such as addEvent, setEnrollment and agentReply
 * change the same state that answer() reads, so their effect shows in the next call.
 */
#include "simkit/SimAccount.h"

#include "simkit/SimModule.h"

#include <QDateTime>
#include <QUuid>
#include <algorithm>
#include <vector>

namespace halvo::test {

namespace {
std::string isoAgo(qint64 seconds) {
    return toStd(QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs));
}
Json accountReply(Json params) { return Json{{"result", "ok"}, {"params", std::move(params)}}; }
Json accountError(const std::string& message) { return Json{{"error", {{"message", message}}}}; }
// A missing key and a value of another type both give an empty string, so callers test empty() for
// either case.
std::string textParam(const Json& params, const char* key) {
    const Json* v = json::find(params, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}
// Accepts JSON integers only: 3 passes, while 3.0 and "3" give nullopt.
std::optional<int64_t> intOf(const Json& params, const char* key) {
    const Json* v = json::find(params, key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    return v->get<int64_t>();
}
// Lets phone numbers be compared however they were typed: "+1 (555) 010-4567" becomes
// "15550104567". A number without its country code still differs from one that has it.
std::string digitsOf(const std::string& phone) {
    std::string d;
    for (char c : phone)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// The alert types and the cloud channels each takes.
const std::map<std::string, std::vector<std::string>>& cloudChannels() {
    // Both notif.set and notif.getall read this table. The map sorts its keys, so notif.getall
    // lists SS_ARM, SS_DSM, SS_TRG rather than the order written here.
    static const std::map<std::string, std::vector<std::string>> m = {
        {"SS_TRG", {"push", "sms", "call", "telegram", "webhook"}},
        {"SS_ARM", {"push", "sms", "telegram", "webhook"}},
        {"SS_DSM", {"push", "sms", "telegram", "webhook"}},
    };
    return m;
}

// The only states setEnrollment accepts. module.claim succeeds from "unclaimed" alone.
const char* const kEnrollmentStates[] = {"owned_by_you", "shared_with_you", "unclaimed", "owned_by_another",
                                         "not_registered"};
}  // namespace

SimAccount::SimAccount(std::function<Json()> user) : m_user(std::move(user)) { seedSupport(); }

// Asks m_user on each call, so a changed name or phone shows at once. m_user must return a JSON
// object, because value() throws on other types. "displayName" wins over "name".
Json SimAccount::owner() const {
    const Json u = m_user();
    return Json{{"id", u.value("_id", "")},
                {"phone", u.value("phone", "")},
                {"name", u.value("displayName", u.value("name", ""))},
                {"role", "owner"}};
}

// Adding a known module again keeps its events, users and credit, but resets its name, its
// enrollment and its SS_TRG channels.
void SimAccount::addModule(const QString& mid, const QString& name) {
    Module& m = m_modules[toStd(mid)];
    m.name = toStd(name);
    m.enrollment = "owned_by_you";
    m.channels["SS_TRG"] = Json::array({"push"});
    if (m.events.empty()) seedEvents(m);
}

// Drops the event counter along with the history, so adding the module again seeds a fresh one.
void SimAccount::removeModule(const QString& mid) { m_modules.erase(toStd(mid)); }

// A history with one event of every kind, oldest first, over the last two days.
void SimAccount::seedEvents(Module& m) {
    const Json seeded[] = {
        {{"type", "ESP_BT"}, {"msg2", "power on"}},
        {{"type", "ESP_ONL"}},
        {{"type", "DO_CHG"}, {"v1", 0}, {"v2", 1}, {"act", "on"}, {"a", "app"}, {"p", "windows"}, {"r", "local"}},
        {{"type", "DO_CHG"}, {"v1", 0}, {"v2", 0}, {"n", 3}, {"sec", 40}, {"a", "schedule"}},
        {{"type", "DI_CHG"}, {"v1", 1}, {"v2", 1}, {"a", "input"}},
        {{"type", "OBJ_CHG"}, {"entity", "scene"}, {"msg2", "Evening"}, {"op", "update"}, {"a", "app"}, {"an", "Sam"}},
        {{"type", "SCH_RUN"}, {"v1", 1}, {"msg2", "Morning"}, {"a", "schedule"}},
        {{"type", "IFT_RUN"}, {"v1", 4}, {"msg2", "Night"}, {"a", "iftt"}},
        {{"type", "SCN_RUN"}, {"v1", 3}, {"msg2", "Evening"}, {"a", "app"}, {"ap4", "5678"}},
        {{"type", "SS_ARM"}, {"a", "remote"}, {"an", "Keyfob 1"}},
        {{"type", "SS_TRG"}, {"msg2", "Front door"}},
        {{"type", "SS_SON"}},
        {{"type", "SS_SOF"}},
        {{"type", "SS_DSM"}, {"a", "sms"}, {"ap4", "4567"}},
        {{"type", "ESP_OFL"}},
        {{"type", "ESP_RBT"}},
        {{"type", "DBG"}, {"msg", "heap 41 kB"}},
    };
    // Spreads the events evenly: 172800 s over 17 entries is a step of 10164 s. The first lies
    // 172800 s back and the last 172800 - 16 * 10164 = 10176 s, so none is in the future and
    // events added later with the current time come after them.
    const qint64 span = 2 * 24 * 3600;
    const qint64 count = qint64(std::size(seeded));
    for (qint64 i = 0; i < count; ++i) {
        Json e = seeded[i];
        e["index"] = m.nextEvent++;
        e["ts_server"] = isoAgo(span - i * (span / count));
        m.events.push_back(std::move(e));
    }
}

bool SimAccount::addEvent(const QString& mid, Json event) {
    auto it = m_modules.find(toStd(mid));
    if (it == m_modules.end() || !event.is_object()) return false;
    Module& m = it->second;
    // The index is set here even if the event brings its own, so numbering goes on from the seeded
    // events without repeats. A "ts_server" given by the caller is kept.
    event["index"] = m.nextEvent++;
    if (!event.contains("ts_server")) event["ts_server"] = isoAgo(0);
    m.events.push_back(std::move(event));
    // The backend keeps a bounded history.
    if (m.events.size() > 500) m.events.erase(m.events.begin());
    return true;
}

bool SimAccount::setEnrollment(const QString& mid, const QString& state, const QString& ownerLast4) {
    const std::string s = toStd(state);
    // Checked before the lookup below, which creates entries, so an unknown state leaves no module
    // behind.
    if (std::none_of(std::begin(kEnrollmentStates), std::end(kEnrollmentStates), [&](const char* k) { return s == k; }))
        return false;
    // Creates the module when it is not known yet. Such an entry has no name and no seeded history
    // until addModule is called for it.
    Module& m = m_modules[toStd(mid)];
    m.enrollment = s;
    m.ownerLast4 = toStd(ownerLast4);
    return true;
}

// No credit (nullopt) differs from a credit of 0: credit.get then answers an empty object instead
// of {"credit": 0}.
bool SimAccount::setCredit(const QString& mid, std::optional<int64_t> credit) {
    auto it = m_modules.find(toStd(mid));
    if (it == m_modules.end()) return false;
    it->second.credit = credit;
    return true;
}

SimAccount::Module* SimAccount::module(const Json& params) {
    auto it = m_modules.find(textParam(params, "mid"));
    return it == m_modules.end() ? nullptr : &it->second;
}

// Keep in step with the branches of answer(). "module.list_for_user" has no branch there and
// yields nullopt, which leaves that answer to the caller.
QStringList SimAccount::methods() {
    return {QStringLiteral("credit.get"),
            QStringLiteral("module.claim"),
            QStringLiteral("module.delete"),
            QStringLiteral("module.enrollment_status"),
            QStringLiteral("module.get"),
            QStringLiteral("module.get_events"),
            QStringLiteral("module.get_new_token"),
            QStringLiteral("module.get_token_for_mqtt"),
            QStringLiteral("module.get_users"),
            QStringLiteral("module.list_for_user"),
            QStringLiteral("module.notif_user_set"),
            QStringLiteral("module.remove_user"),
            QStringLiteral("module.share_with_user"),
            QStringLiteral("module.transfer_ownership"),
            QStringLiteral("notif.getall"),
            QStringLiteral("notif.set"),
            QStringLiteral("support.configuration"),
            QStringLiteral("support.tickets.get"),
            QStringLiteral("support.tickets.list"),
            QStringLiteral("support.tickets.messages.withdraw"),
            QStringLiteral("support.tickets.read"),
            QStringLiteral("support.tickets.reply"),
            QStringLiteral("support.tickets.status"),
            QStringLiteral("user.delete_account")};
}

std::optional<Json> SimAccount::answer(const QString& methodName, const Json& params) {
    const std::string method = toStd(methodName);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    if (method.rfind("support.", 0) == 0) {
        if (method == "support.configuration") {
            Json categories = Json::array(
                {Json{{"key", "connectivity"}, {"name", "Connection problems"}, {"defaultPriority", "normal"},
                      {"description", "The app or a module does not connect."}},
                 Json{{"key", "hardware"}, {"name", "Module hardware"}, {"defaultPriority", "high"},
                      {"description", "Relays, inputs, sensors, power."}},
                 Json{{"key", "account"}, {"name", "Account and billing"}, {"defaultPriority", "low"},
                      {"description", "Sign-in, sharing, credit."}}});
            return accountReply(Json{{"categories", std::move(categories)}, {"source", {{"name", "halvo-sim"}}}});
        }
        if (method == "support.tickets.list") {
            Json data = Json::array();
            // addTicket appends, so walking backwards lists the newest ticket first.
            for (auto it = m_tickets.rbegin(); it != m_tickets.rend(); ++it) data.push_back(ticketSummary(*it));
            return accountReply(Json{{"data", data}, {"total", data.size()}, {"page", 1}, {"limit", 50}});
        }
        // Each support method from here on needs a known "ticketId", so even an unknown method
        // name answers "Ticket not found" without one.
        Json* t = ticket(params);
        if (!t) return accountError("Ticket not found");
        if (method == "support.tickets.get") {
            // Works on a copy: the stored answers under "idempotency" are internal and must not be
            // erased from the ticket itself, or repeated commands would no longer be recognised.
            Json detail = *t;
            detail["ticket"] = ticketSummary(*t);
            detail.erase("idempotency");
            return accountReply(std::move(detail));
        }
        if (method == "support.tickets.read") {
            // The read mark only moves forward: at 3, a late call with 2 leaves it at 3, and a
            // missing sequence counts as 0. The revision stays as it is, so reading does not make
            // a waiting command stale.
            const int64_t seq = intOf(params, "messageSequence").value_or(0);
            (*t)["lastReadMessageSequence"] = std::max<int64_t>((*t)["lastReadMessageSequence"].get<int64_t>(), seq);
            return accountReply(Json{{"ticket", ticketSummary(*t)}});
        }
        // Commands: a repeated idempotency key answers what the first answered; a stale
        // revision is refused.
        const std::string key = textParam(params, "idempotencyKey");
        if (key.empty()) return accountError("idempotencyKey is required");
        // Must come before the revision check. A reply sent with expectedRevision 3 raises the
        // ticket to 4; its retry still says 3 and would be refused as stale instead of getting the
        // first answer.
        if (const Json* done = json::find((*t)["idempotency"], key)) return *done;
        // A command without "expectedRevision" is refused like a stale one.
        const auto expected = intOf(params, "expectedRevision");
        if (!expected || *expected != (*t)["revision"].get<int64_t>())
            return accountError("The ticket has changed meanwhile; reload it");
        // Errors below return directly and are not stored, so a failed command can be corrected
        // and sent again with the same key.
        Json answer;
        if (method == "support.tickets.reply") {
            const std::string body = textParam(params, "body");
            if (body.empty()) return accountError("The message is empty");
            const int64_t id = m_nextMessage++;
            const int64_t seq = int64_t((*t)["messages"].size()) + 1;
            (*t)["messages"].push_back(Json{{"id", id},
                                            {"sequence", seq},
                                            {"authorType", "external_customer"},
                                            {"body", body},
                                            {"createdAt", isoAgo(0)}});
            (*t)["status"] = "open";
            (*t)["responseState"] = "waiting_for_agent";
            // Has to follow the push_back above, because ticketCommand takes the sequence from the
            // last message.
            answer = ticketCommand(*t, id);
        } else if (method == "support.tickets.status") {
            const std::string action = textParam(params, "action");
            if (action != "resolve" && action != "reopen") return accountError("Unknown action");
            (*t)["status"] = action == "resolve" ? "resolved" : "open";
            answer = ticketCommand(*t);
        } else if (method == "support.tickets.messages.withdraw") {
            const auto id = intOf(params, "messageId");
            Json& messages = (*t)["messages"];
            // Without a "messageId" the test fails for each message, and the command ends in
            // "Message not found".
            const auto it = std::find_if(messages.begin(), messages.end(),
                                         [&](const Json& m) { return id && m.value("id", int64_t(0)) == *id; });
            if (it == messages.end()) return accountError("Message not found");
            if (it->value("authorType", "") != "external_customer") return accountError("Only your own messages");
            messages.erase(it);
            // No id is passed, so the answer carries the ticket alone and does not report some
            // other message as the result.
            answer = ticketCommand(*t);
        } else {
            return std::nullopt;
        }
        (*t)["idempotency"][key] = answer;
        return answer;
    }

    // Comes before the module lookup because it needs no "mid". It only confirms; modules and
    // tickets stay as they are.
    if (method == "user.delete_account") return accountReply(Json{{"deleted", true}});

    // May be null: the next two methods have their own answers for an unknown module, so the null
    // check comes after them.
    Module* m = module(params);
    const std::string mid = textParam(params, "mid");
    if (method == "module.enrollment_status") {
        const std::string state = m ? m->enrollment : "not_registered";
        Json p{{"status", state}};
        if (m && !m->ownerLast4.empty()) p["ownerPhoneLast4"] = m->ownerLast4;
        return accountReply(std::move(p));
    }
    if (method == "module.claim") {
        if (!m) return accountError("Module not registered");
        // The expected code is computed from the module id by SimModule, so nothing has to be
        // stored here. It is tested before the enrollment, so a wrong code gets the same error
        // whatever the module's state.
        if (textParam(params, "claimCode") != toStd(SimModule::claimCode(QString::fromStdString(mid))))
            return accountError("Invalid claim code");
        if (m->enrollment != "unclaimed") return accountError("Module is not available to claim");
        m->enrollment = "owned_by_you";
        return accountReply(Json{{"mid", mid}, {"status", "owned_by_you"}});
    }
    if (!m) return std::nullopt;  // the caller answers "Module not found"

    if (method == "module.get") {
        // The owner is put first on each request and is not kept in m->users, which holds only the
        // people the module is shared with.
        Json users = Json::array({owner()});
        for (const Json& u : m->users) users.push_back(u);
        return accountReply(Json{{"mid", mid}, {"name", m->name}, {"users", users}, {"notif", m->notif}});
    }
    if (method == "module.get_users") {
        Json users = Json::array({owner()});
        for (const Json& u : m->users) users.push_back(u);
        return accountReply(std::move(users));
    }
    if (method == "module.share_with_user" || method == "module.remove_user" ||
        method == "module.transfer_ownership") {
        const std::string phone = textParam(params, "phone");
        // Besides refusing short input, this guarantees the four last digits that a transfer cuts
        // out below.
        if (digitsOf(phone).size() < 6) return accountError("Invalid phone number");
        // Compares digits only, so a user shared as "+1 555 010 4567" is also found as
        // "1-555-010-4567".
        auto same = [&](const Json& u) { return digitsOf(u.value("phone", "")) == digitsOf(phone); };
        const bool isOwner = same(owner());
        const auto found = std::find_if(m->users.begin(), m->users.end(), same);
        if (method == "module.share_with_user") {
            if (isOwner || found != m->users.end()) return accountError("Already shared with this user");
            m->users.push_back(
                Json{{"id", "u-" + digitsOf(phone)}, {"phone", phone}, {"name", nullptr}, {"role", "user"}});
        } else if (method == "module.remove_user") {
            if (found == m->users.end()) return accountError("User not found");
            m->users.erase(found);
        } else {
            if (isOwner) return accountError("You already own this module");
            // The module leaves this account; the caller takes it off the module list.
            m->enrollment = "owned_by_another";
            // "+1 555 010 4567" has 11 digits, so substr(7) leaves "4567", which
            // module.enrollment_status then reports as "ownerPhoneLast4".
            m->ownerLast4 = digitsOf(phone).substr(digitsOf(phone).size() - 4);
        }
        return Json{{"result", "ok"}};
    }
    if (method == "module.delete") {
        // The entry stays, so its enrollment can still be asked for and module.claim can take it
        // back with its name, events and users.
        m->enrollment = "unclaimed";
        return Json{{"result", "ok"}};
    }
    // Returns the whole kept history, oldest first; no other parameter than "mid" is read.
    if (method == "module.get_events") return accountReply(Json{{"items", m->events}});
    // The token depends on the module id alone, so repeated calls return the same one.
    if (method == "module.get_new_token" || method == "module.get_token_for_mqtt")
        return accountReply(Json{{"token", "sim-token-" + mid}});
    if (method == "module.notif_user_set") {
        const Json* values = json::find(params, "values");
        // Only the list itself is checked. Its entries are stored as sent and come back under
        // "notif" in module.get.
        if (!values || !values->is_array()) return accountError("values: expected a list");
        m->notif = *values;
        return Json{{"result", "ok"}};
    }
    if (method == "notif.getall") {
        Json list = Json::array();
        for (const auto& [type, channels] : cloudChannels()) {
            (void)channels;
            // A type nobody has set yet is still listed, with an empty list of methods.
            const auto it = m->channels.find(type);
            list.push_back(Json{{"type", type}, {"methods", it == m->channels.end() ? Json::array() : it->second}});
        }
        return accountReply(std::move(list));
    }
    if (method == "notif.set") {
        const std::string type = textParam(params, "type");
        const std::string channel = textParam(params, "method");
        const Json* value = json::find(params, "value");
        // The channel must belong to the type: "call" is accepted for SS_TRG but refused for
        // SS_ARM.
        const auto allowed = cloudChannels().find(type);
        if (allowed == cloudChannels().end() ||
            std::find(allowed->second.begin(), allowed->second.end(), channel) == allowed->second.end())
            return accountError("Invalid notification type or method");
        if (!value || !value->is_boolean()) return accountError("value: expected true or false");
        // operator[] adds a null entry for a type not set before; the next line turns it into a
        // list.
        Json& list = m->channels[type];
        if (!list.is_array()) list = Json::array();
        // Removing the channel first keeps it from appearing twice. With ["push", "sms"], setting
        // "push" to true gives ["sms", "push"], and false gives ["sms"].
        Json kept = Json::array();
        for (const Json& c : list)
            if (c != channel) kept.push_back(c);
        if (value->get<bool>()) kept.push_back(channel);
        list = std::move(kept);
        return Json{{"result", "ok"}};
    }
    if (method == "credit.get") return accountReply(m->credit ? Json{{"credit", *m->credit}} : Json::object());
    // The module is known but the method is not, so the caller has to answer.
    return std::nullopt;
}

// ---- support ------------------------------------------------------------------------------

void SimAccount::seedSupport() {
    const QString number = addTicket(QStringLiteral("Module 2 drops off Wi-Fi at night"));
    agentReply(number, QStringLiteral("Thanks for writing. Does it come back on its own after a while?"));
    // back() is the ticket addTicket has just appended. It already holds sequence 1 from addTicket
    // and 2 from agentReply, hence the 3 below.
    Json& t = m_tickets.back();
    t["messages"].push_back(Json{{"id", m_nextMessage++},
                                 {"sequence", 3},
                                 {"authorType", "external_customer"},
                                 {"body", "Yes, after about ten minutes."},
                                 {"createdAt", isoAgo(0)}});
    t["lastReadMessageSequence"] = 2;
    // The same id links the entry in the ticket with the bytes in m_attachments, where
    // attachment() looks them up.
    const int64_t attachmentId = 15;
    t["attachments"].push_back(Json{{"id", attachmentId},
                                    {"filename", "router-log.txt"},
                                    {"mimeType", "text/plain"},
                                    {"byteSize", 43},
                                    {"messageId", t["messages"][0]["id"]},
                                    {"parentType", "message"}});
    m_attachments[attachmentId] = QByteArrayLiteral("22:01 wlan0: disassociated (reason 4)\n.....\n");
    requestSnapshot(number, QStringLiteral("Please send a snapshot while the module is offline."));
    // From here m_tickets.back() means this second ticket and no longer the one above.
    const QString old = addTicket(QStringLiteral("How do I share a module?"));
    agentReply(old, QStringLiteral("Open the module's settings, then Sharing."));
    m_tickets.back()["status"] = "resolved";
    m_tickets.back()["responseState"] = "none";
}

QString SimAccount::addTicket(const QString& subject) {
    const int64_t n = m_nextTicket++;
    // The first number is offset by 1000: n = 1 gives "SIM-1001".
    const std::string number = "SIM-" + std::to_string(1000 + n);
    // Ids are UUIDs, as the backend's: a notification names its ticket by one. Made from the
    // ticket's number, so every run has the same ids.
    static const QUuid kTickets = QUuid::createUuidV5(QUuid(), QStringLiteral("halvo-sim tickets"));
    const QString id = QUuid::createUuidV5(kTickets, QString::number(n)).toString(QUuid::WithoutBraces);
    Json t{{"id", toStd(id)},
           {"ticketNumber", number},
           {"subject", toStd(subject)},
           {"status", "new"},
           {"responseState", "none"},
           {"priority", "normal"},
           {"revision", 1},
           {"createdAt", isoAgo(0)},
           {"lastActivityAt", isoAgo(0)},
           {"messages", Json::array()},
           {"attachments", Json::array()},
           {"lastReadMessageSequence", 0},
           {"deviceSnapshots", Json::object()},
           {"idempotency", Json::object()}};
    // Each ticket starts with a message whose text is the subject. createDiagnostic relies on
    // messages[0] being there and replaces its body.
    t["messages"].push_back(Json{{"id", m_nextMessage++},
                                 {"sequence", 1},
                                 {"authorType", "external_customer"},
                                 {"body", toStd(subject)},
                                 {"createdAt", isoAgo(0)}});
    m_tickets.push_back(std::move(t));
    // Returns the number rather than the id; agentReply and requestSnapshot can take it because
    // ticket() matches either.
    return toQ(number);
}

// The pointer leads into m_tickets, so use it at once and do not keep it across addTicket, which
// appends there.
Json* SimAccount::ticket(const Json& params) {
    const std::string id = textParam(params, "ticketId");
    for (Json& t : m_tickets)
        if (t["id"] == id || t["ticketNumber"] == id) return &t;
    return nullptr;
}

Json SimAccount::ticketSummary(const Json& t) const {
    Json s = Json::object();
    // at() throws on a missing key, so each field named here must be set when addTicket builds the
    // ticket.
    for (const char* k :
         {"id", "ticketNumber", "subject", "status", "responseState", "priority", "revision", "createdAt", "lastActivityAt"})
        s[k] = t.at(k);
    return s;
}

// Finishes a command after the caller has changed the ticket. The revision is raised before the
// summary is taken, so the client receives the value it must send as its next "expectedRevision".
Json SimAccount::ticketCommand(Json& t, std::optional<int64_t> messageId) {
    t["revision"] = t["revision"].get<int64_t>() + 1;
    t["lastActivityAt"] = isoAgo(0);
    Json answer{{"ticket", ticketSummary(t)}};
    if (messageId) {
        answer["messageId"] = *messageId;
        // Reads the last message, so a messageId may be passed only for the message just appended.
        answer["messageSequence"] = t["messages"].back()["sequence"];
    }
    return accountReply(std::move(answer));
}

// Raises the revision as a customer command does, so a command prepared before the agent's reply
// is refused until the client reloads the ticket.
bool SimAccount::agentReply(const QString& ticketNumber, const QString& body) {
    Json* t = ticket(Json{{"ticketId", toStd(ticketNumber)}});
    if (!t) return false;
    const int64_t seq = int64_t((*t)["messages"].size()) + 1;
    (*t)["messages"].push_back(
        Json{{"id", m_nextMessage++}, {"sequence", seq}, {"authorType", "agent"}, {"body", toStd(body)}, {"createdAt", isoAgo(0)}});
    (*t)["status"] = "open";
    (*t)["responseState"] = "waiting_for_customer";
    (*t)["revision"] = (*t)["revision"].get<int64_t>() + 1;
    (*t)["lastActivityAt"] = isoAgo(0);
    return true;
}

// A ticket has one pending request at a time, and a new one replaces it. The request id draws on
// the message counter, so message ids skip a number here.
bool SimAccount::requestSnapshot(const QString& ticketNumber, const QString& instructions) {
    Json* t = ticket(Json{{"ticketId", toStd(ticketNumber)}});
    if (!t) return false;
    (*t)["deviceSnapshots"]["pendingRequest"] =
        Json{{"requestId", "req-" + std::to_string(m_nextMessage++)}, {"instructions", toStd(instructions)}, {"requestedAt", isoAgo(0)}};
    (*t)["revision"] = (*t)["revision"].get<int64_t>() + 1;
    return true;
}

Json SimAccount::createDiagnostic(const Json& payload) {
    m_uploads.push_back(payload);
    const std::string subject = textParam(payload, "subject");
    const std::string description = textParam(payload, "description");
    // Without a subject, at most the first 60 bytes of the description serve as one; the full
    // description then becomes the first message.
    const QString number = addTicket(toQ(subject.empty() ? description.substr(0, 60) : subject));
    Json& t = m_tickets.back();
    if (!description.empty()) t["messages"][0]["body"] = description;
    if (const Json* mid = json::find(payload, "moduleId")) t["deviceSnapshots"]["selectedModuleId"] = *mid;
    // The report number is the count of uploads, which appendSnapshot shares: a report followed by
    // a snapshot gives "r-1" and "s-2".
    return Json{{"state", "report_created"},
                {"ticketId", t["id"]},
                {"reportId", "r-" + std::to_string(m_uploads.size())},
                {"mode", payload.value("mode", "identified")},
                {"ticketNumber", toStd(number)},
                {"messageId", t["messages"][0]["id"]}};
}

std::optional<Json> SimAccount::appendSnapshot(const Json& body) {
    Json* t = ticket(body);
    // An unknown ticket leaves before the upload is recorded, so it does not use up a number.
    if (!t) return std::nullopt;
    m_uploads.push_back(body);
    Json& snapshots = (*t)["deviceSnapshots"];
    // "count" is absent until the first snapshot, which therefore gets sequence 1.
    const int64_t count = snapshots.value("count", int64_t(0)) + 1;
    snapshots["count"] = count;
    snapshots["latestCapturedAt"] = isoAgo(0);
    const Json* pending = json::find(snapshots, "pendingRequest");
    // False only when the upload names the request still pending. Sending the same "requestId"
    // again finds the request gone and gives true. This must be worked out before the erase below,
    // since pending points into snapshots.
    const bool replayed = !(pending && pending->value("requestId", "") == textParam(body, "requestId"));
    snapshots.erase("pendingRequest");
    return Json{{"snapshotId", "s-" + std::to_string(m_uploads.size())},
                {"sequence", count},
                {"capturedAt", isoAgo(0)},
                {"replayed", replayed}};
}

std::optional<QByteArray> SimAccount::attachment(int64_t id) const {
    const auto it = m_attachments.find(id);
    if (it == m_attachments.end()) return std::nullopt;
    return it->second;
}

}  // namespace halvo::test
