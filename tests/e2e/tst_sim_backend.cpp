// What the simulated backend keeps for the account, read back on the wire: sharing,
// notification settings, alert channels, credit, enrollment, the event history, support
// tickets and uploads, the firmware endpoint and a module's firmware upload, and the
// account itself (the typed phone, no name, a second password, deletion).
#include "SimProcess.h"
#include "app/notify/NotificationRouting.h"
#include "simkit/Simulator.h"
#include "store/KeyValueBox.h"
#include "store/KeyValueBoxes.h"
#include "support/TempDir.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace halvo;
using namespace halvo::test;

namespace {

// A copy of what the reply held, so it can be used after the reply is gone. A connection that
// fails also leaves status at 0, because such a reply has no status attribute and toInt() on an
// invalid QVariant gives 0.
struct HttpAnswer {
    int status = 0;  // 0: none in time
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    // HTTP header names are case-insensitive, so the comparison is too. The first match wins. A
    // missing header gives an empty array, just as a header with an empty value does.
    QByteArray header(const QByteArray& name) const {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
        return {};
    }
    // A body that does not parse becomes a null Json, so a caller that expects an error status can
    // ignore the body without handling a parse failure.
    Json json() const { return parseJson(body).value_or(Json()); }
};

// One request on 127.0.0.1; the body is sent as it is, or as a multipart form.
HttpAnswer send(const QByteArray& verb, const QString& url, const QByteArray& body = {},
                const QList<std::pair<QByteArray, QByteArray>>& headers = {}, QHttpMultiPart* form = nullptr) {
    // Each call has its own manager, so no connection or cookie carries over from one request to
    // the next. The reply is declared after it and therefore destroyed first; the manager is the
    // reply's parent and would otherwise delete it a second time.
    QNetworkAccessManager nam;
    // A proxy set for the machine or the application must not catch these loopback requests.
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest req{QUrl(url)};
    // For a form, Qt writes the multipart content type with its boundary itself, but not over a
    // type already set. Setting JSON here would lose the boundary the receiver needs to split the
    // parts.
    if (!form) req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (const auto& [k, v] : headers) req.setRawHeader(k, v);
    // With a form the request is a POST and both verb and body are ignored. The form stays the
    // caller's: it must live until this function returns, when the reply that reads from it has
    // been destroyed.
    std::unique_ptr<QNetworkReply> reply(form ? nam.post(req, form) : nam.sendCustomRequest(req, verb, body));
    QSignalSpy done(reply.get(), &QNetworkReply::finished);
    HttpAnswer a;
    // wait() runs an event loop for up to five seconds. On a timeout the default answer with
    // status 0 goes back, and destroying the reply drops the request.
    if (!done.wait(5000)) return a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.body = reply->readAll();
    a.headers = reply->rawHeaderPairs();
    return a;
}

// Comparing serialized text makes a failed QCOMPARE print both documents. It is also strict:
// strings keep their quotes, so the expected value for an id is R"("u-100")", and the order of an
// object's members counts.
QString text(const Json& j) { return dumpJsonQ(j); }

}  // namespace

// The cases share one running simulator and Qt Test runs them in the order they are declared, so a
// case that changes something others rely on puts it back: the credit returns to 25000, the
// firmware to 4.80+170. The case that deletes the account stands last.
class SimulatorBackend : public QObject {
    Q_OBJECT
    Simulator m_sim;
    QString mid() const { return m_sim.module(QStringLiteral("1"))->mid(); }
    // Read from the running account at the time of the call and not cached, so a request carries
    // the token that is current then. A case that needs an old token has to copy it first.
    QByteArray bearer() { return "Bearer " + m_sim.server().account().token.toUtf8(); }

    // Returns the whole reply document, not just its params, because the cases tell success from
    // refusal by the presence of "error". The HTTP status is dropped here; cases that check it
    // call send() themselves.
    Json rpc(const char* method, Json params = Json::object()) {
        return send("POST", m_sim.serverUrl() + QStringLiteral("/api/v1/rpc"),
                    QByteArray::fromStdString(dumpJson(Json{{"method", method}, {"params", std::move(params)}})),
                    {{"Authorization", bearer()}})
            .json();
    }
    // Aims a call at module 1 by writing its id into the params, replacing a "mid" the caller may
    // have put there. Calls about module 2 or an unknown id therefore go through rpc() directly.
    Json moduleRpc(const char* method, Json params = Json::object()) {
        Json p = std::move(params);
        p["mid"] = toStd(mid());
        return rpc(method, std::move(p));
    }
    // Asks the backend for the list at each call, so the result shows the account as it is now. A
    // reply without "params" gives an empty list.
    QStringList accountMids() {
        QStringList out;
        for (const Json& row : rpc("module.list_for_user").value("params", Json::array()))
            out << toQ(row["module"].value("mid", ""));
        return out;
    }
    // The owner is among the users the backend returns and is skipped here, so a module shared
    // with nobody gives an empty list.
    QStringList sharedPhones() {
        QStringList out;
        for (const Json& u : moduleRpc("module.get_users").value("params", Json::array()))
            if (u.value("role", "") != "owner") out << toQ(u.value("phone", ""));
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        Simulator::Options o;
        // Two modules, so that module 2 can be transferred away and claimed back while module 1,
        // which moduleRpc() addresses, stays on the account.
        o.modules = 2;
        o.gen0 = 0;
        o.tickMs = 0;
        // The firmware case posts straight to the module without a local token and expects its
        // good upload to be accepted, so the modules must start without a password.
        o.password = std::nullopt;
        QVERIFY(m_sim.start(o));
    }

    void sharingKeepsTheUserList() {
        QCOMPARE(sharedPhones(), QStringList());
        QVERIFY(!moduleRpc("module.share_with_user", Json{{"phone", "+491700000001"}}).contains("error"));
        // The next call shares the same number written with spaces. It has to be refused as a
        // duplicate, so numbers are compared by their digits and not as typed text.
        QCOMPARE(sharedPhones(), QStringList({QStringLiteral("+491700000001")}));
        // Twice, or with the owner, is refused; removing an unknown user too.
        QVERIFY(moduleRpc("module.share_with_user", Json{{"phone", "+49 170 0000001"}}).contains("error"));
        QVERIFY(moduleRpc("module.share_with_user", Json{{"phone", "+4915112345678"}}).contains("error"));
        // This number was not shared before. Removing it has to fail and not count as a success
        // that changed nothing.
        QVERIFY(moduleRpc("module.remove_user", Json{{"phone", "+491799999999"}}).contains("error"));
        QVERIFY(!moduleRpc("module.remove_user", Json{{"phone", "+491700000001"}}).contains("error"));
        QCOMPARE(sharedPhones(), QStringList());

        // module.get names the signed-in user once among its users, with the notifications.
        const Json entries = Json::array({Json{{"uid", "u-100"}, {"type", "SS_ALARM"}, {"ntype", "sms"}}});
        // The entries are compared below as whole text, so they must come back from module.get
        // with the same members in the same order.
        QVERIFY(!moduleRpc("module.notif_user_set", Json{{"values", entries}}).contains("error"));
        const Json module = moduleRpc("module.get")["params"];
        QCOMPARE(text(module["notif"]), text(entries));
        QCOMPARE(text(module["users"][0]["id"]), QStringLiteral(R"("u-100")"));
        QCOMPARE(text(module["online"]), QStringLiteral("true"));
    }

    void alertChannelsAndCredit() {
        // One call changes one channel of one event type: true puts the channel in that type's
        // "methods", false takes it out.
        QVERIFY(!moduleRpc("notif.set", Json{{"type", "SS_ARM"}, {"method", "sms"}, {"value", true}}).contains("error"));
        QVERIFY(!moduleRpc("notif.set", Json{{"type", "SS_TRG"}, {"method", "push"}, {"value", false}}).contains("error"));
        const Json all = moduleRpc("notif.getall")["params"];
        // A type without channels keeps its row with an empty list: SS_DSM, which was not set
        // here, and SS_TRG, whose push was switched off. The rows come in a fixed order and not in
        // the order of the calls.
        QCOMPARE(text(all), QStringLiteral(R"([{"type":"SS_ARM","methods":["sms"]},)"
                                           R"({"type":"SS_DSM","methods":[]},{"type":"SS_TRG","methods":[]}])"));
        // Disarm and arm have no call channel; the value must be a boolean.
        QVERIFY(moduleRpc("notif.set", Json{{"type", "SS_DSM"}, {"method", "call"}, {"value", true}}).contains("error"));
        // The number 1 is refused although it could pass for true: the check is on the JSON type,
        // not on truthiness.
        QVERIFY(moduleRpc("notif.set", Json{{"type", "SS_TRG"}, {"method", "sms"}, {"value", 1}}).contains("error"));

        QCOMPARE(text(moduleRpc("credit.get")["params"]), QStringLiteral(R"({"credit":25000})"));
        // Unknown credit is shown by leaving the member out, hence the bare {} below. A client can
        // so tell "not known" from a credit of zero.
        QVERIFY(m_sim.command(QStringLiteral("credit 1 none")).startsWith(QLatin1String("ok")));
        QCOMPARE(text(moduleRpc("credit.get")["params"]), QStringLiteral("{}"));
        // Puts back the amount the simulator started with, so that other cases find it.
        m_sim.command(QStringLiteral("credit 1 25000"));
    }

    void eventHistoryGrows() {
        // The size is taken as a baseline because earlier cases may have added events; the checks
        // below are relative to it.
        const Json before = moduleRpc("module.get_events")["params"]["items"];
        QVERIFY(before.size() >= 16);
        // Everything after the event type is the message, spaces included, so "Back door" needs no
        // quotes.
        QVERIFY(m_sim.command(QStringLiteral("event 1 SS_TRG Back door")).startsWith(QLatin1String("ok")));
        m_sim.command(QStringLiteral("alarm 1 on"));
        m_sim.command(QStringLiteral("alarm 1 off"));
        const Json after = moduleRpc("module.get_events")["params"]["items"];
        // The console's event, then the alarm: triggered, siren on, siren off.
        QCOMPARE(after.size(), before.size() + 4);
        QCOMPARE(text(after.back()["type"]), QStringLiteral(R"("SS_SOF")"));
        // New events go to the end, so before.size() is the index of the first new one. With 16
        // earlier items, after[16] is the console's event, after[17] to after[19] come from the
        // alarm, and the list holds 20.
        QCOMPARE(text(after[before.size()]["msg2"]), QStringLiteral(R"("Back door")"));
        // The index rises along the list, so a later event can be recognised by its number as well
        // as by its place.
        QVERIFY(after.back()["index"].get<int64_t>() > after[before.size()]["index"].get<int64_t>());
        QVERIFY(after.back()["ts_server"].is_string());
    }

    // Transfer and deletion take a module off the account (the app hears it); a claim with
    // the module's code brings it back.
    void ownershipAndEnrollment() {
        // The id is fetched up front and kept, since the calls below go on naming the module while
        // it is off the account.
        const QString second = m_sim.module(QStringLiteral("2"))->mid();
        QVERIFY(accountMids().contains(second));
        QVERIFY(!rpc("module.transfer_ownership", Json{{"mid", toStd(second)}, {"phone", "+491700000002"}})
                     .contains("error"));
        QVERIFY(!accountMids().contains(second));
        // The last four digits shown are those of the phone the module was transferred to,
        // +491700000002, hence "0002". The status is answered although "x" is not the module's
        // claim code; only the claim itself checks the code.
        const Json status = rpc("module.enrollment_status", Json{{"mid", toStd(second)}, {"claimCode", "x"}});
        QCOMPARE(text(status["params"]), QStringLiteral(R"({"status":"owned_by_another","ownerPhoneLast4":"0002"})"));
        // Methods on a module that is not the account's answer an error.
        QVERIFY(rpc("module.get", Json{{"mid", toStd(second)}}).contains("error"));

        // The module still belongs to the other phone at this point. It is released first, so that
        // the wrong code is the reason for the refusal that follows.
        QVERIFY(m_sim.command(QStringLiteral("enroll %1 unclaimed").arg(second)).startsWith(QLatin1String("ok")));
        QVERIFY(rpc("module.claim", Json{{"mid", toStd(second)}, {"claimCode", "wrong"}}).contains("error"));
        // The refused attempt just before has no lasting effect: the right code still works
        // afterwards.
        QVERIFY(!rpc("module.claim", Json{{"mid", toStd(second)}, {"claimCode", toStd(SimModule::claimCode(second))}})
                     .contains("error"));
        QVERIFY(accountMids().contains(second));
        QCOMPARE(text(rpc("module.enrollment_status", Json{{"mid", toStd(second)}, {"claimCode", "x"}})["params"]),
                 QStringLiteral(R"({"status":"owned_by_you"})"));
        QCOMPARE(text(rpc("module.enrollment_status", Json{{"mid", "NOPE"}, {"claimCode", "x"}})["params"]),
                 QStringLiteral(R"({"status":"not_registered"})"));
        // The enrollment keys come from the module itself.
        const Json keys = m_sim.module(QStringLiteral("2"))->answer(Json{{"method", "auth.pbkey_get"}}).value();
        QCOMPARE(text(keys["params"]["claim"]), text(Json(toStd(SimModule::claimCode(second)))));
        QCOMPARE(SimModule::claimCode(second).size(), 10);
    }

    void unknownBackendMethodsAnswerAnError() {
        QVERIFY(rpc("teleport.now").contains("error"));
        // A known method with an unknown module id, as opposed to the unknown method above: both
        // have to end in an error.
        QVERIFY(rpc("module.get", Json{{"mid", "NOPE"}}).contains("error"));
    }

    // Tickets: replies with the revision last read, one answer per idempotency key.
    void supportTicketsFollowRevisionsAndKeys() {
        QVERIFY(rpc("support.configuration")["params"]["categories"].size() >= 2);
        const Json list = rpc("support.tickets.list")["params"];
        QVERIFY(list["data"].size() >= 2);
        // The oldest ticket: an open conversation with an attachment.
        const std::string id = list["data"].back()["id"];
        // A UUID, as a notification names its ticket.
        QVERIFY(isSupportTicketUuid(toQ(id)));
        const Json detail = rpc("support.tickets.get", Json{{"ticketId", id}})["params"];
        // Writes name the revision they were based on, and each accepted one raises it by one. If
        // the ticket is at r, the reply sends r and gives r + 1, the withdrawal sends r + 1, and
        // the resolve sends r + 2. The order of the calls is therefore fixed.
        const int64_t revision = detail["ticket"]["revision"];
        const size_t messages = detail["messages"].size();
        QVERIFY(!detail["attachments"].empty());

        // One revision behind, as if somebody else had changed the ticket since it was read.
        const Json stale{{"ticketId", id}, {"body", "Hi"}, {"channel", "halvox"}, {"idempotencyKey", "k1"},
                         {"expectedRevision", revision - 1}};
        QVERIFY(rpc("support.tickets.reply", stale).contains("error"));
        Json reply = stale;
        // The key "k1" stays the same as in the refused attempt. That the reply now goes through
        // shows that a refusal is not remembered as the answer for its key.
        reply["expectedRevision"] = revision;
        const Json first = rpc("support.tickets.reply", reply);
        QCOMPARE(text(first["params"]["ticket"]["revision"]), QString::number(revision + 1));
        // The repeat still names the old revision, which would be refused by itself. It gets the
        // first answer again, so the key is looked up before the revision is checked.
        QCOMPARE(text(rpc("support.tickets.reply", reply)), text(first));  // the same key again
        const Json after = rpc("support.tickets.get", Json{{"ticketId", id}})["params"];
        // The reply was accepted once and repeated once, yet the ticket has one message more, not
        // two.
        QCOMPARE(after["messages"].size(), messages + 1);
        QCOMPARE(text(after["messages"].back()["authorType"]), QStringLiteral(R"("external_customer")"));

        const Json withdraw{{"ticketId", id}, {"messageId", first["params"]["messageId"]}, {"idempotencyKey", "k2"},
                            {"expectedRevision", revision + 1}};
        QVERIFY(!rpc("support.tickets.messages.withdraw", withdraw).contains("error"));
        const Json resolve{{"ticketId", id}, {"action", "resolve"}, {"idempotencyKey", "k3"}, {"expectedRevision", revision + 2}};
        QCOMPARE(text(rpc("support.tickets.status", resolve)["params"]["ticket"]["status"]), QStringLiteral(R"("resolved")"));
        QVERIFY(rpc("support.tickets.get", Json{{"ticketId", "nope"}}).contains("error"));

        // The console answers as support would.
        const QString number = toQ(list["data"].back()["ticketNumber"]);
        // The console finds the ticket by its number, not by the UUID the backend methods take.
        // The rest of the line is the message.
        QVERIFY(m_sim.command(QStringLiteral("agent %1 Please restart it").arg(number)).startsWith(QLatin1String("ok")));
        const Json answered = rpc("support.tickets.get", Json{{"ticketId", id}})["params"];
        // The ticket was resolved a moment ago; the answer from support makes the customer the one
        // to act again.
        QCOMPARE(text(answered["ticket"]["responseState"]), QStringLiteral(R"("waiting_for_customer")"));
        QCOMPARE(text(answered["messages"].back()["body"]), QStringLiteral(R"("Please restart it")"));
    }

    // The column names and types have to match the QFETCH lines in the case below, which Qt looks
    // up by name at run time.
    void supportUploadsNeedTheToken_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");  // with the token
        QTest::newRow("diagnostics") << "/support/diagnostics"
                                     << R"({"mode":"identified","subject":"Lost","description":"It drops","moduleId":null})"
                                     << 200;
        // The placeholder stands for an id that has to be read from the running simulator; the
        // case replaces it before sending.
        QTest::newRow("snapshot of a ticket") << "/support/diagnostics/snapshots"
                                              << R"({"ticketId":"%OLDEST%","requestId":"r"})" << 200;
        // The id has the right form but belongs to no ticket, so the expected answer is 404 and
        // not 400.
        QTest::newRow("snapshot of no ticket") << "/support/diagnostics/snapshots"
                                               << R"({"ticketId":"00000000-0000-4000-8000-000000000000"})" << 404;
        QTest::newRow("not a map") << "/support/diagnostics" << "[1]" << 400;
    }
    void supportUploadsNeedTheToken() {
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(int, status);
        const QString url = m_sim.serverUrl() + path;
        // Bodies without the placeholder pass through this unchanged, so it can run for each row.
        body.replace(QStringLiteral("%OLDEST%"), toQ(rpc("support.tickets.list")["params"]["data"].back()["id"]));
        // Sent without a token first. The rows with an unknown ticket and a malformed body get 401
        // here as well, so the token is checked before the body is looked at.
        QCOMPARE(send("POST", url, body.toUtf8()).status, 401);
        const HttpAnswer a = send("POST", url, body.toUtf8(), {{"Authorization", bearer()}});
        QCOMPARE(a.status, status);
        // Tied to the row's name: if the row is renamed, these checks are skipped without a
        // failure.
        if (QByteArray(QTest::currentDataTag()) == "diagnostics") {
            const Json receipt = a.json();
            QCOMPARE(text(receipt["state"]), QStringLiteral(R"("report_created")"));
            // The receipt's ticket id is followed to a ticket that can be read like the others and
            // carries the subject that was uploaded.
            const Json ticket = rpc("support.tickets.get", Json{{"ticketId", receipt["ticketId"]}})["params"];
            QCOMPARE(text(ticket["ticket"]["subject"]), QStringLiteral(R"("Lost")"));
            // The description is checked in the server's own record of uploads, where the newest
            // one is last.
            QCOMPARE(text(m_sim.server().records().uploads().back()["description"]), QStringLiteral(R"("It drops")"));
        }
    }

    void attachmentsDownload() {
        const HttpAnswer a = send("GET", m_sim.serverUrl() + QStringLiteral("/support/attachments/15"), {},
                                  {{"Authorization", bearer()}});
        QCOMPARE(a.status, 200);
        QVERIFY(a.body.startsWith("22:01"));
        // The request carries a valid token, so the 404 is about the attachment's number and not
        // about access.
        QCOMPARE(send("GET", m_sim.serverUrl() + QStringLiteral("/support/attachments/16"), {},
                      {{"Authorization", bearer()}})
                     .status,
                 404);
    }

    // The firmware endpoint names the newest version and gives its image; the module takes
    // the image with headers that describe it and then runs that version.
    void firmwareCheckDownloadAndUpload() {
        const QString endpoint = m_sim.serverUrl() + QStringLiteral("/firmware/update");
        // HEAD delivers the version in a header without the image, so a client can compare it with
        // its own before it downloads anything.
        const HttpAnswer head = send("HEAD", endpoint, {}, {{"x-esp8266-version", "PELI_2.00+00.bin"}});
        QCOMPARE(head.status, 200);
        QCOMPARE(head.header("x-halvo-fw-version"), QByteArray("4.80+170"));
        const HttpAnswer image = send("GET", endpoint);
        QCOMPARE(image.status, 200);
        QCOMPARE(image.body, SimServer::firmwareImage(QStringLiteral("4.80+170")));

        SimModule* m = m_sim.module(QStringLiteral("1"));
        const QByteArray digest = QCryptographicHash::hash(image.body, QCryptographicHash::Sha256).toHex();
        // Builds a new form for each attempt and varies only the digest, so that the differing
        // results come from the digest or the fault. send() does not take the form over, which is
        // why it is deleted here after the call.
        auto upload = [&](const QByteArray& sha) {
            auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            QHttpPart file;
            file.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral(R"(form-data; name="file"; filename="fw.bin")"));
            file.setBody(image.body);
            form->append(file);
            const HttpAnswer a = send("POST", QStringLiteral("http://%1/update").arg(m->address()), {},
                                      {{"X-HALVO-FW-Type", "PELI"},
                                       {"X-HALVO-FW-Version", "4.80+170"},
                                       {"X-HALVO-FW-Size", QByteArray::number(image.body.size())},
                                       {"X-HALVO-FW-SHA256", sha}},
                                      form);
            delete form;
            return a.status;
        };
        // Sixty-four zeros have the length of a SHA-256 in hex but do not match the image, so the
        // refusal comes from comparing the digest with the content.
        QCOMPARE(upload(QByteArray(64, '0')), 400);
        QVERIFY(m_sim.command(QStringLiteral("fault 1 update error 401")).startsWith(QLatin1String("ok")));
        // The digest is right this time, so the 401 can only come from the fault. Here the fault's
        // number becomes the HTTP status itself.
        QCOMPARE(upload(digest), 401);
        m_sim.command(QStringLiteral("fault 1 update none"));
        QCOMPARE(upload(digest), 200);
        QCOMPARE(m->firmwareVersion(), QStringLiteral("4.80+170"));
        // Refused uploads are recorded too: one with 400, one with 401 and one with 200 make
        // three.
        QCOMPARE(m->uploads().size(), 3);

        QVERIFY(m_sim.command(QStringLiteral("firmware none")).startsWith(QLatin1String("ok")));
        QCOMPARE(send("HEAD", endpoint).status, 404);
        // Offers the version again, since the simulator is shared with the other cases.
        m_sim.command(QStringLiteral("firmware 4.80+170"));
    }

    // The settings writer points the app at the simulator and sets the home screen's mode,
    // keeping the rest of the app state.
    void settingsWriterSetsTheHomeMode() {
        TempDir dir;
        {
            // The box lives in its own block, so it is flushed and closed before the simulator
            // opens the same directory to write its settings.
            auto box = KeyValueBox::openIn(dir.path(), KeyValueBoxes::kDefaultBox);
            box->put(QStringLiteral("app_state"), Json{{"disable_local", true}});
            box->flush();
        }
        SimProcess sim;
        QVERIFY2(sim.start({QStringLiteral("--modules"), QStringLiteral("0"), QStringLiteral("--gen0"),
                            QStringLiteral("0"), QStringLiteral("--no-console"), QStringLiteral("--write-settings"),
                            dir.path(), QStringLiteral("--home-ui-mode"), QStringLiteral("dashboard")}),
                 qPrintable(sim.error()));
        // Stopped before the boxes are read back, so that nobody else has them open.
        sim.stop();
        const auto state = KeyValueBox::openIn(dir.path(), KeyValueBoxes::kDefaultBox)->get(QStringLiteral("app_state"));
        QVERIFY(state);
        // The word "dashboard" from the command line is stored as "dashboardPreview". The member
        // written beforehand is still there and comes first, so the state was merged and not
        // replaced.
        QCOMPARE(text(*state), QStringLiteral(R"({"disable_local":true,"home_ui_mode":"dashboardPreview"})"));
        // The address is kept in a different box from the app state, so both have to be opened to
        // see the whole effect of the writer.
        const auto url = KeyValueBox::openIn(dir.path(), KeyValueBoxes::kDev)->get(QStringLiteral("state.server_url"));
        QVERIFY(url && url->is_string());
        QCOMPARE(toQ(url->get<std::string>()), sim.serverUrl());
    }

    // The account signs in the phone that was typed; it can have no name or a second
    // password; deleting it ends its token.
    void accountFollowsTheSignIn() {
        const QString base = m_sim.serverUrl();
        m_sim.command(QStringLiteral("account name none"));
        // The password contains a space: the console takes the rest of the line as the password.
        m_sim.command(QStringLiteral("account password Secret 1"));
        const Json first =
            send("POST", base + QStringLiteral("/auth/login_with_sms"), R"({"phone":"+12025550123","code":123456})").json();
        // With a second password set, the code alone does not complete the sign-in. It gives a
        // temporary token, which the next request sends along with the password.
        QCOMPARE(text(first["data"]["status"]), QStringLiteral(R"("awaiting_password")"));
        const Json done = send("POST", base + QStringLiteral("/auth/finalize_password_login"),
                               QByteArray::fromStdString(dumpJson(
                                   Json{{"tempToken", first["data"]["tempToken"]}, {"password", "Secret 1"}})))
                              .json();
        QCOMPARE(text(done["data"]["phone"]), QStringLiteral(R"("+12025550123")"));
        // An account without a name leaves the member out; an empty string would fail this check.
        QVERIFY(!done["data"].contains("displayName"));

        // Copied before the deletion, because bearer() reads whatever token the account has at the
        // time and could no longer give the old one.
        const QByteArray oldToken = bearer();
        QCOMPARE(text(rpc("user.delete_account")["params"]), QStringLiteral(R"({"deleted":true})"));
        QCOMPARE(send("GET", base + QStringLiteral("/user/me"), {}, {{"Authorization", oldToken}}).status, 401);
        m_sim.command(QStringLiteral("account name Sam"));
    }
};
HALVO_TEST(SimulatorBackend)

#include "tst_sim_backend.moc"
