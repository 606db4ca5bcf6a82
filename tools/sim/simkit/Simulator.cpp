/*
 * Owns the simulated modules and the server that puts them on one account, and drives both through
 * typed one-line commands. start() applies the options, brings up the server, adds the modules and
 * then starts the timer whose ticks reach the modules that are up. Modules live in m_modules as
 * unique_ptr while the server gets raw pointers, so a module leaves the server before it is
 * destroyed. command() splits a line into words, finds the module by number or id where one is
 * needed, calls the server or the module, and returns text that begins with "ok" or "error: ", or
 * nothing for a blank line.
 */
#include "simkit/Simulator.h"

#include <QStringList>

namespace halvo::test {

// m_smsCode is read from m_server here, so m_server must be declared before it in the class:
// members are initialised in the order of declaration, not in the order of this list.
Simulator::Simulator(QObject* parent) : QObject(parent), m_smsCode(m_server.account().code) {
    m_ticker.setTimerType(Qt::CoarseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &Simulator::tick);
}

// The ticker stops and the modules leave the server while all members still exist. removeModule on
// the server reads the module's mid, so it cannot wait until the modules are gone.
Simulator::~Simulator() {
    m_ticker.stop();
    for (auto& m : m_modules) m_server.removeModule(m.get());
}

// Account settings are made before the server listens, so the first request already meets them.
// The first module that cannot start ends the call with false, before ticking begins.
bool Simulator::start(const Options& options) {
    m_options = options;
    // Module ticks draw from this generator, so the same seed hands them the same sequence of
    // random values.
    m_rng.seed(options.seed);
    if (options.userWithoutName) {
        m_server.account().user.erase("displayName");
        m_server.account().user.erase("name");
    }
    m_server.account().password = options.secondPassword;
    if (!m_server.start(options.port)) return false;
    // Generation 1 comes first, which fixes the numbers that commands use: with modules 2 and gen0
    // 1, number 1 is SIM1-0001, 2 is SIM1-0002 and 3 is SIM0-0001.
    for (int i = 0; i < options.modules; ++i)
        if (!addModule(1)) return false;
    for (int i = 0; i < options.gen0; ++i)
        if (!addModule(0)) return false;
    setTicking(options.tickMs);
    return true;
}

// The simulator's copy and the account's copy must stay equal, so both change here. Setting the
// code on the account alone would leave the simulator with the old one.
void Simulator::setSmsCode(const QString& code) {
    m_smsCode = code;
    m_server.account().code = code;
}

SimModule* Simulator::addModule(int generation) {
    SimModule::Options o;
    // Each generation has its own counter. It rises before the module starts and does not go back,
    // so a failed start or a removal leaves a gap and the id is not given out again.
    const int n = generation == 1 ? ++m_made1 : ++m_made0;
    o.generation = generation == 0 ? 0 : 1;
    // The number is padded to four digits and grows beyond that when needed: for generation 1, 3
    // gives "SIM1-0003" and 10000 gives "SIM1-10000".
    o.mid = QStringLiteral("SIM%1-%2").arg(o.generation).arg(n, 4, 10, QLatin1Char('0'));
    o.name = (o.generation == 1 ? QStringLiteral("Sim module %1") : QStringLiteral("Sim classic %1")).arg(n);
    o.outputs = m_options.outputs;
    o.inputs = m_options.inputs;
    o.password = m_options.password;
    auto module = std::make_unique<SimModule>(o);
    // The module has to start before the server announces it, since an app may connect at once. On
    // failure the unique_ptr frees it and neither list has seen it.
    if (!module->start()) return nullptr;
    // The raw pointer is taken before the move, which leaves module empty.
    SimModule* raw = module.get();
    m_modules.push_back(std::move(module));
    m_server.addModule(raw);
    return raw;
}

// The order matters: the server lets go first, so state changes and frames from drop() are no
// longer relayed, and erase destroys the module last. The caller's pointer is invalid afterwards.
// A module the account already gave up through the cloud is still in m_modules, and then the
// server's part does nothing. A pointer that is not in the list is ignored.
void Simulator::removeModule(SimModule* module) {
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        if (it->get() != module) continue;
        m_server.removeModule(module);
        module->drop();
        m_modules.erase(it);
        // The erase has made the iterator invalid, so the loop must not go on.
        return;
    }
}

// Text that is a whole number is taken as a position counted from 1, anything else as an id in
// either case: "2" is the second module and "sim1-0002" finds SIM1-0002. Removing a module moves
// the later positions down by one, while ids stay. "0", a position past the end and an unknown id
// give null.
SimModule* Simulator::module(const QString& ref) const {
    bool isNumber = false;
    const int index = ref.toInt(&isNumber);
    if (isNumber) return index >= 1 && index <= int(m_modules.size()) ? m_modules[size_t(index - 1)].get() : nullptr;
    for (const auto& m : m_modules)
        if (m->mid().compare(ref, Qt::CaseInsensitive) == 0) return m.get();
    return nullptr;
}

// Zero or less stops the live changes. Starting a running QTimer restarts it with the new
// interval, so it need not be stopped first.
void Simulator::setTicking(int intervalMs) {
    m_options.tickMs = intervalMs;
    if (intervalMs > 0) m_ticker.start(intervalMs);
    else m_ticker.stop();
}

// All modules share one generator and are ticked in list order, so adding, removing or dropping a
// module can change the values the others get, even with the same seed.
void Simulator::tick() {
    for (auto& m : m_modules)
        if (!m->isDown()) m->tick(m_rng);
}

QString Simulator::describe() const {
    QStringList out;
    out << QStringLiteral("halvo-sim: backend and cloud on %1").arg(serverUrl());
    out << QStringLiteral("  SMS sign-in code: %1 (any phone number; the demo number needs no server)").arg(smsCode());
    out << QStringLiteral("  point the app at it: box \"dev\", key \"state.server_url\" = \"%1\"").arg(serverUrl());
    out << QStringLiteral(
        "  (halvo-sim --write-settings <box folder> writes it; the app's box folder is ~/Documents/HALVO)");
    out << QStringLiteral("  modules (add one in the app by its address):");
    int i = 0;
    // The printed numbers count m_modules from 1, as module() does, so they can be typed back as
    // <m>.
    for (const auto& m : m_modules) {
        // Each arg() fills the lowest marker still left, so the calls must stay in the order of
        // the numbers in the text.
        out << QStringLiteral("    %1. %2  gen %3  %4  password %5%6")
                   .arg(++i)
                   .arg(m->mid())
                   .arg(m->generation())
                   .arg(m->address())
                   .arg(m->options().password.value_or(QStringLiteral("(none)")))
                   .arg(m->isDown() ? QStringLiteral("  [down]") : QString());
    }
    out << QStringLiteral("  type \"help\" for commands");
    return out.join(u'\n');
}

// This text is kept by hand. A command added to or changed in command() has to be changed here
// too, and summary() prints it as well.
QString Simulator::help() {
    return QStringLiteral(
        "commands (<m> is a module's number or id):\n"
        "  list                              modules and where they listen\n"
        "  state <m>                         outputs and inputs (1 = on, from number 0 up)\n"
        "  switch <m> <output> on|off        switch an output as the module's own button would\n"
        "  input <m> <input> on|off          change an input\n"
        "  rename <m> <output> <name>        rename an output (its collection revision rises)\n"
        "  drop <m> | back <m>               the module goes away / comes back on its port\n"
        "  refuse <m> on|off                 answer every request and handshake with 401\n"
        "  slow <m> <ms>                     answer after a delay (0: normal)\n"
        "  garbage <m>                       send frames that are no packets\n"
        "  fault <m> <method>|* none|fail|silent|slow <ms>|error [code] [message]\n"
        "                                    one method (or every one) answers 500, never,\n"
        "                                    late, or with an error map; none clears it\n"
        "  methods <m>                       the methods the module answers\n"
        "  calls <m> <method>                how many requests of a method came on the local port\n"
        "  show <m> config|lconfig|state|<collection>   what the module keeps, as JSON\n"
        "  clock <m> <seconds>|unset         the module's clock runs that far ahead (or was never set)\n"
        "  tz <m> <seconds>                  the module's UTC offset (\"tz_off\")\n"
        "  wifi <m> <ssid>:<rssi>[:<enc>] ...|none   what a Wi-Fi scan finds\n"
        "  rf <m> <code> [local|cloud|both]  an RF code reaches the module (default both roads)\n"
        "  ir <m> <hex> [local|cloud|both]   an IR code reaches it (kept when it is learning)\n"
        "  alarm <m> on|off                  the alarm goes off (siren output on) / is silenced\n"
        "  simcard <m> on|off                a SIM modem is fitted / taken out\n"
        "  add gen0|gen1 | remove <m>        change the account's modules (DeviceListChanged)\n"
        "  backend down|up                   the backend goes away / comes back\n"
        "  backend fault none|hang|bad|reject-token\n"
        "  update none|banner|dialog|required   what /app-updates/check answers\n"
        "  firmware <version>|none           the newest firmware /firmware/update offers (none: 404)\n"
        "  account name <text>|none          the account's name (none: the app asks for one)\n"
        "  account password <text>|none      the second password asked after the SMS code\n"
        "  event <m> <TYPE> [v1] [v2] [text]  add to the module's event history (DO_CHG, SS_TRG ...)\n"
        "  enroll <m> owned_by_you|shared_with_you|unclaimed|owned_by_another|not_registered [last4]\n"
        "  credit <m> <amount>|none          the account's credit for the module\n"
        "  ticket <subject>                  a new support ticket\n"
        "  agent <ticket> <text>             support answers a ticket (by its number, e.g. SIM-1001)\n"
        "  snapshot <ticket> [instructions]  support asks for a device snapshot\n"
        "  tick <ms>                         live changes every <ms> (0: stop)\n"
        "  quit");
}

QString Simulator::summary() {
    auto wrapped = [](const QStringList& words) {
        QStringList lines;
        QString line = QStringLiteral("   ");
        for (const QString& word : words) {
            // The test leaves out the space added below, so a line can reach 97 characters: 90 so
            // far plus a word of 6 makes 96, which still fits, and the space brings it to 97. A
            // word of 7 starts a new line.
            if (line.size() + word.size() > 96) {
                lines << line;
                line = QStringLiteral("   ");
            }
            line += u' ' + word;
        }
        lines << line;
        return lines.join(u'\n');
    };
    // These two modules are built only to be asked for their methods and are not started. The
    // printed lists therefore come from the modules themselves and need no upkeep here.
    SimModule::Options o;
    o.mid = o.name = QStringLiteral("x");
    const SimModule current(o);
    o.generation = 0;
    const SimModule older(o);
    return QStringLiteral("module methods, current generation (anything else answers an error map):\n") +
           wrapped(current.methods()) + QStringLiteral("\nmodule methods, older generation:\n") +
           wrapped(older.methods()) + QStringLiteral("\nbackend JSON-RPC (/api/v1/rpc):\n") +
           wrapped(SimAccount::methods()) +
           QStringLiteral("\nbackend REST: /auth/req_sms_code /auth/login_with_sms /auth/finalize_password_login "
                          "/user/me /user/profile\n    /user/settings/locations /app-updates/check "
                          "/support/diagnostics[/snapshots] /support/attachments/<id>\n"
                          "    HEAD|GET /firmware/update; a module takes POST /update (multipart firmware)\n") +
           help();
}

// Commands that need no module are tried first; the rest share one lookup of the second word.
// simplified() turns each run of white space into one space, so a name, subject or message joined
// again from the words has single spaces. Only the verb is lower-cased here, and each branch
// decides about its other words.
QString Simulator::command(const QString& line) {
    const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty()) return QString();
    const QString verb = w[0].toLower();
    auto error = [](const QString& why) -> QString { return QStringLiteral("error: ") + why; };
    // value() gives an empty string past the end of the list, so a missing word ends as nullopt
    // just like a wrong one and leads to the usage text. The other branches rely on the same for
    // words left out.
    auto onOff = [&](int at) -> std::optional<bool> {
        const QString v = w.value(at).toLower();
        if (v == QLatin1String("on") || v == QLatin1String("1")) return true;
        if (v == QLatin1String("off") || v == QLatin1String("0")) return false;
        return std::nullopt;
    };
    if (verb == QLatin1String("help")) return QStringLiteral("ok\n") + help();
    if (verb == QLatin1String("list")) return QStringLiteral("ok\n") + describe();
    if (verb == QLatin1String("update")) {
        // The position in this list is cast to UpdateMode, so the order must match the enum: none
        // 0, banner 1, dialog 2, required 3. Reordering only one of them would set a different
        // mode from the one named in the reply.
        static const QStringList modes = {QStringLiteral("none"), QStringLiteral("banner"), QStringLiteral("dialog"),
                                          QStringLiteral("required")};
        const qsizetype mode = modes.indexOf(w.value(1).toLower());
        if (mode < 0) return error(QStringLiteral("update none|banner|dialog|required"));
        m_server.setUpdateMode(static_cast<SimServer::UpdateMode>(mode));
        return QStringLiteral("ok update ") + modes[mode];
    }
    if (verb == QLatin1String("backend")) {
        const QString what = w.value(1).toLower();
        if (what == QLatin1String("down")) {
            m_server.stop();
            return QStringLiteral("ok backend down");
        }
        // comeBack() also returns true when the backend is already up, so a repeated "backend up"
        // is no error.
        if (what == QLatin1String("up"))
            return m_server.comeBack() ? QStringLiteral("ok backend up") : error(QStringLiteral("port taken"));
        if (what == QLatin1String("fault")) {
            const QString f = w.value(2).toLower();
            if (f == QLatin1String("none")) m_server.setFault(SimServer::Fault::none);
            else if (f == QLatin1String("hang")) m_server.setFault(SimServer::Fault::hang);
            else if (f == QLatin1String("bad")) m_server.setFault(SimServer::Fault::badBodies);
            else if (f == QLatin1String("reject-token")) m_server.setFault(SimServer::Fault::rejectToken);
            else return error(QStringLiteral("backend fault none|hang|bad|reject-token"));
            return QStringLiteral("ok backend fault ") + f;
        }
        return error(QStringLiteral("backend down|up|fault ..."));
    }
    if (verb == QLatin1String("firmware")) {
        const QString v = w.value(1);
        if (v.isEmpty()) return error(QStringLiteral("firmware <version>|none"));
        // Only the word "none" is compared without regard to case; a version is kept exactly as
        // typed.
        m_server.setFirmware(v.toLower() == QLatin1String("none") ? std::nullopt : std::optional<QString>(v));
        return QStringLiteral("ok firmware ") + v;
    }
    if (verb == QLatin1String("account")) {
        const QString what = w.value(1).toLower();
        const QString value = w.mid(2).join(u' ');
        // Leaving the text out counts as "none", so "account name" alone clears the name.
        const bool none = value.isEmpty() || value.toLower() == QLatin1String("none");
        FakeBackend::Account& a = m_server.account();
        if (what == QLatin1String("name")) {
            // Both fields are erased before displayName is set. Otherwise an older "name" would
            // stay beside the new one, or survive "none".
            a.user.erase("name");
            a.user.erase("displayName");
            if (!none) a.user["displayName"] = toStd(value);
            return QStringLiteral("ok account name ") + (none ? QStringLiteral("none") : value);
        }
        if (what == QLatin1String("password")) {
            a.password = none ? std::nullopt : std::optional<QString>(value);
            return QStringLiteral("ok account password ") + (none ? QStringLiteral("none") : QStringLiteral("set"));
        }
        return error(QStringLiteral("account name <text>|none | account password <text>|none"));
    }
    if (verb == QLatin1String("ticket")) {
        const QString subject = w.mid(1).join(u' ');
        if (subject.isEmpty()) return error(QStringLiteral("ticket <subject>"));
        return QStringLiteral("ok ticket ") + m_server.records().addTicket(subject);
    }
    if (verb == QLatin1String("agent") || verb == QLatin1String("snapshot")) {
        const QString text = w.mid(2).join(u' ');
        // An agent's reply needs text, while a snapshot request falls back to a standard sentence.
        // Both are false when the records do not accept the ticket number.
        const bool done = verb == QLatin1String("agent")
                              ? !text.isEmpty() && m_server.records().agentReply(w.value(1), text)
                              : m_server.records().requestSnapshot(
                                    w.value(1), text.isEmpty() ? QStringLiteral("Please send a device snapshot.") : text);
        if (!done) return error(verb + QStringLiteral(" <ticket number> <text> (no such ticket?)"));
        return QStringLiteral("ok %1 %2").arg(verb, w.value(1));
    }
    if (verb == QLatin1String("tick")) {
        bool ok = false;
        const int ms = w.value(1).toInt(&ok);
        // Zero is let through because it stops the ticking.
        if (!ok || ms < 0) return error(QStringLiteral("tick <ms>"));
        setTicking(ms);
        return QStringLiteral("ok tick %1").arg(ms);
    }
    if (verb == QLatin1String("add")) {
        const QString g = w.value(1).toLower();
        if (g != QLatin1String("gen0") && g != QLatin1String("gen1")) return error(QStringLiteral("add gen0|gen1"));
        SimModule* m = addModule(g == QLatin1String("gen0") ? 0 : 1);
        if (!m) return error(QStringLiteral("no free port"));
        return QStringLiteral("ok add %1 %2").arg(m->mid(), m->address());
    }

    // A new module command needs an entry here as well as a branch below; without the entry it is
    // answered as unknown. This test comes before the module lookup, so a mistyped verb is
    // reported as such even when the module is wrong too.
    static const QStringList moduleVerbs = {QStringLiteral("switch"),  QStringLiteral("input"),
                                            QStringLiteral("rename"),  QStringLiteral("drop"),
                                            QStringLiteral("back"),    QStringLiteral("refuse"),
                                            QStringLiteral("slow"),    QStringLiteral("state"),
                                            QStringLiteral("garbage"), QStringLiteral("remove"),
                                            QStringLiteral("fault"),   QStringLiteral("methods"),
                                            QStringLiteral("show"),    QStringLiteral("clock"),
                                            QStringLiteral("tz"),      QStringLiteral("wifi"),
                                            QStringLiteral("rf"),      QStringLiteral("ir"),
                                            QStringLiteral("alarm"),   QStringLiteral("event"),
                                            QStringLiteral("enroll"),  QStringLiteral("credit"),
                                            QStringLiteral("simcard"), QStringLiteral("calls")};
    if (!moduleVerbs.contains(verb)) return error(QStringLiteral("unknown command \"%1\" (try help)").arg(verb));
    SimModule* m = module(w.value(1));
    if (!m) return error(QStringLiteral("no module \"%1\"").arg(w.value(1)));
    if (verb == QLatin1String("switch") || verb == QLatin1String("input")) {
        bool ok = false;
        const int index = w.value(2).toInt(&ok);
        const auto on = onOff(3);
        if (!ok || !on) return error(verb + QStringLiteral(" <m> <index> on|off"));
        if (verb == QLatin1String("switch")) m->setOutput(index, *on);
        else m->setInput(index, *on);
        return QStringLiteral("ok %1 %2 %3 %4").arg(verb, m->mid()).arg(index).arg(*on ? "on" : "off");
    }
    if (verb == QLatin1String("rename")) {
        bool ok = false;
        const int index = w.value(2).toInt(&ok);
        const QString name = w.mid(3).join(u' ');
        if (!ok || name.isEmpty()) return error(QStringLiteral("rename <m> <output> <name>"));
        m->renameOutput(index, name);
        return QStringLiteral("ok rename %1 %2").arg(m->mid()).arg(index);
    }
    if (verb == QLatin1String("event")) {
        const QString type = w.value(2);
        if (type.isEmpty()) return error(QStringLiteral("event <m> <TYPE> [v1] [v2] [text]"));
        Json e{{"type", toStd(type)}};
        // Words from the fourth on are read as v1 and v2 as long as they are numbers, and the rest
        // becomes msg2. "event 1 DO_CHG 3 1 door open" gives v1 3, v2 1 and the text "door open";
        // "event 1 DO_CHG 3 door" gives v1 3 and the text "door". A text that itself starts with a
        // number therefore needs v1 and v2 before it.
        qsizetype next = 3;
        for (const char* key : {"v1", "v2"}) {
            bool isNumber = false;
            const int v = w.value(next).toInt(&isNumber);
            if (!isNumber) break;
            e[key] = v;
            ++next;
        }
        if (next < w.size()) e["msg2"] = toStd(w.mid(next).join(u' '));
        if (!m_server.records().addEvent(m->mid(), e)) return error(QStringLiteral("module not on the account"));
        return QStringLiteral("ok event %1 %2").arg(m->mid(), type);
    }
    if (verb == QLatin1String("enroll")) {
        // The records judge the status word, so a missing or refused one comes back as false and
        // gives the usage text.
        if (!m_server.records().setEnrollment(m->mid(), w.value(2).toLower(), w.value(3)))
            return error(QStringLiteral(
                "enroll <m> owned_by_you|shared_with_you|unclaimed|owned_by_another|not_registered [last4]"));
        return QStringLiteral("ok enroll %1 %2").arg(m->mid(), w.value(2).toLower());
    }
    if (verb == QLatin1String("credit")) {
        bool ok = false;
        const qlonglong amount = w.value(2).toLongLong(&ok);
        const bool none = w.value(2).toLower() == QLatin1String("none");
        // "none" does not parse as a number, so either ok or none has to hold. When none holds,
        // amount is not used.
        if ((!ok && !none) || !m_server.records().setCredit(m->mid(), none ? std::nullopt : std::optional<int64_t>(amount)))
            return error(QStringLiteral("credit <m> <amount>|none"));
        return QStringLiteral("ok credit %1 %2").arg(m->mid(), w.value(2));
    }
    if (verb == QLatin1String("drop")) {
        // The module stays on the account and in m_modules, so its number and id still work for
        // "back". The bstat is pushed here so that open sockets learn it is offline.
        m->drop();
        m_server.pushBstat(m, false);
        m_server.records().addEvent(m->mid(), Json{{"type", "ESP_OFL"}});
        return QStringLiteral("ok drop ") + m->mid();
    }
    if (verb == QLatin1String("back")) {
        // When the port cannot be had again, this returns before the push, so apps are not told
        // that the module is online.
        if (!m->comeBack()) return error(QStringLiteral("port taken"));
        m_server.pushBstat(m, true);
        m_server.records().addEvent(m->mid(), Json{{"type", "ESP_ONL"}});
        return QStringLiteral("ok back ") + m->mid();
    }
    if (verb == QLatin1String("refuse")) {
        const auto on = onOff(2);
        if (!on) return error(QStringLiteral("refuse <m> on|off"));
        m->setRefusing(*on);
        return QStringLiteral("ok refuse %1 %2").arg(m->mid(), *on ? "on" : "off");
    }
    if (verb == QLatin1String("slow")) {
        bool ok = false;
        const int ms = w.value(2).toInt(&ok);
        // Zero is allowed and brings back the normal speed.
        if (!ok || ms < 0) return error(QStringLiteral("slow <m> <ms>"));
        m->setSlow(ms);
        return QStringLiteral("ok slow %1 %2").arg(m->mid()).arg(ms);
    }
    if (verb == QLatin1String("state")) {
        // The leftmost digit is number 0: four outputs with 0 and 2 on print as 1010.
        QString outs, ins;
        for (int i = 0; i < m->options().outputs; ++i) outs += m->output(i) ? u'1' : u'0';
        for (int i = 0; i < m->options().inputs; ++i) ins += m->input(i) ? u'1' : u'0';
        return QStringLiteral("ok state %1 outputs %2 inputs %3 %4")
            .arg(m->mid(), outs, ins, m->isDown() ? QStringLiteral("down") : QStringLiteral("up"));
    }
    if (verb == QLatin1String("garbage")) {
        m->sendGarbage();
        return QStringLiteral("ok garbage ") + m->mid();
    }
    if (verb == QLatin1String("fault")) {
        const QString method = w.value(2);
        const QString kind = w.value(3).toLower();
        // The fault is put together first and handed to the module only when the whole line was
        // valid, so a mistyped command leaves an earlier fault in place.
        SimModule::Fault f;
        bool ok = true;
        if (kind == QLatin1String("none")) f.kind = SimModule::Fault::Kind::none;
        else if (kind == QLatin1String("fail")) f.kind = SimModule::Fault::Kind::fail;
        else if (kind == QLatin1String("silent")) f.kind = SimModule::Fault::Kind::silent;
        else if (kind == QLatin1String("slow")) {
            f.kind = SimModule::Fault::Kind::slow;
            // A missing delay fails to parse and clears ok, so "slow" without a number is refused,
            // as is a negative one.
            f.delayMs = w.value(4).toInt(&ok);
            ok = ok && f.delayMs >= 0;
        } else if (kind == QLatin1String("error")) {
            f.kind = SimModule::Fault::Kind::error;
            // Without a fifth word the code keeps the default of Fault. A message can only follow
            // a code: "error 5 not ready" gives code 5 and "not ready", while "error busy" is
            // refused because "busy" is no number.
            if (w.size() > 4) f.code = w.value(4).toInt(&ok);
            f.message = w.mid(5).join(u' ');
        } else {
            ok = false;
        }
        if (method.isEmpty() || !ok)
            return error(QStringLiteral("fault <m> <method>|* none|fail|silent|slow <ms>|error [code] [message]"));
        m->setFault(method, f);
        return QStringLiteral("ok fault %1 %2 %3").arg(m->mid(), method, kind);
    }
    if (verb == QLatin1String("methods")) return QStringLiteral("ok\n") + m->methods().join(u'\n');
    if (verb == QLatin1String("calls")) {
        if (w.value(2).isEmpty()) return error(QStringLiteral("calls <m> <method>"));
        return QStringLiteral("ok %1").arg(m->peer().callCount(w.value(2)));
    }
    if (verb == QLatin1String("show")) {
        const QString what = w.value(2).toLower();
        // The three fixed names are tried before the collections. Another name counts as a
        // collection only when its revision is above 0; otherwise the usage text comes back.
        Json doc;
        if (what == QLatin1String("config")) doc = m->configMap();
        else if (what == QLatin1String("lconfig")) doc = m->localConfig();
        else if (what == QLatin1String("state")) doc = m->stateMap();
        else if (!what.isEmpty() && m->revision(what) > 0) doc = m->collectionDoc(toStd(what));
        else return error(QStringLiteral("show <m> config|lconfig|state|<collection>"));
        return QStringLiteral("ok\n") + dumpJsonQ(doc, 2);
    }
    if (verb == QLatin1String("clock")) {
        const QString v = w.value(2).toLower();
        if (v == QLatin1String("unset")) {
            m->setClockOffset(std::nullopt);
            return QStringLiteral("ok clock %1 unset").arg(m->mid());
        }
        bool ok = false;
        // A negative number parses too, so the offset can go either way.
        const qlonglong secs = v.toLongLong(&ok);
        if (!ok) return error(QStringLiteral("clock <m> <seconds>|unset"));
        m->setClockOffset(secs);
        return QStringLiteral("ok clock %1 %2").arg(m->mid()).arg(secs);
    }
    if (verb == QLatin1String("tz")) {
        bool ok = false;
        const qlonglong secs = w.value(2).toLongLong(&ok);
        // The limits are 14 hours, or 50400 seconds, to either side and are included: 3600 sets
        // one hour ahead of UTC, and 50401 is refused.
        if (!ok || secs < -14 * 3600 || secs > 14 * 3600) return error(QStringLiteral("tz <m> <seconds>"));
        m->setTimezoneOffset(secs);
        return QStringLiteral("ok tz %1 %2").arg(m->mid()).arg(secs);
    }
    if (verb == QLatin1String("wifi")) {
        // Entries are gathered here and given to the module only after all of them were read, so
        // one bad entry leaves the earlier scan result as it was. No entries at all give an empty
        // list.
        Json items = Json::array();
        for (const QString& entry : w.mid(2)) {
            // "none" ends the reading, so alone it empties the list, and after other entries it
            // keeps those.
            if (entry.toLower() == QLatin1String("none")) break;
            // "Home:-60:3" gives the ssid "Home", rssi -60 and encryption 3. The colon is the
            // separator, so an ssid cannot contain one: in "A:B:-60" the second part is no number
            // and the entry is refused.
            const QStringList parts = entry.split(u':');
            bool ok = parts.size() >= 2 && parts.size() <= 3 && !parts[0].isEmpty();
            const int rssi = ok ? parts[1].toInt(&ok) : 0;
            if (!ok) return error(QStringLiteral("wifi <m> <ssid>:<rssi>[:<enc>] ...|none"));
            Json item{{"ssid", toStd(parts[0])}, {"rssi", rssi}};
            if (parts.size() == 3) item["encryption"] = parts[2].toInt();
            items.push_back(std::move(item));
        }
        // The count is taken before the move, after which items must not be relied on.
        const auto count = items.size();
        m->setWifiNetworks(std::move(items));
        return QStringLiteral("ok wifi %1 %2 networks").arg(m->mid()).arg(count);
    }
    if (verb == QLatin1String("rf") || verb == QLatin1String("ir")) {
        const QString road = w.value(3, QStringLiteral("both")).toLower();
        const bool local = road == QLatin1String("local") || road == QLatin1String("both");
        const bool cloud = road == QLatin1String("cloud") || road == QLatin1String("both");
        bool ok = !w.value(2).isEmpty() && (local || cloud) && m->generation() == 1;
        if (verb == QLatin1String("rf")) {
            // toLongLong overwrites ok, so the tests of road and generation made above have to be
            // repeated in the next condition. For "ir" the first value of ok is the one that
            // counts.
            const qlonglong code = w.value(2).toLongLong(&ok);
            if (!ok || code <= 0 || !(local || cloud) || m->generation() != 1)
                return error(QStringLiteral("rf <m> <code> [local|cloud|both] (current generation)"));
            m->receiveRf(code, local, cloud);
            return QStringLiteral("ok rf %1 %2 %3").arg(m->mid()).arg(code).arg(road);
        }
        if (!ok) return error(QStringLiteral("ir <m> <hex> [local|cloud|both] (current generation)"));
        // This is asked before the code is handed over, because receiving it may end the learning.
        // The reply thus tells whether the module was learning when the code came.
        const bool learned = m->isLearningIr();
        m->receiveIr(w.value(2), local, cloud);
        return QStringLiteral("ok ir %1 %2 %3%4").arg(m->mid(), w.value(2), road, learned ? " learned" : "");
    }
    if (verb == QLatin1String("simcard")) {
        const auto on = onOff(2);
        if (!on || m->generation() != 1) return error(QStringLiteral("simcard <m> on|off (current generation)"));
        m->setSim(*on);
        return QStringLiteral("ok simcard %1 %2").arg(m->mid(), *on ? "on" : "off");
    }
    if (verb == QLatin1String("alarm")) {
        const auto on = onOff(2);
        if (!on) return error(QStringLiteral("alarm <m> on|off"));
        m->setAlarm(*on);
        return QStringLiteral("ok alarm %1 %2").arg(m->mid(), *on ? "on" : "off");
    }
    if (verb == QLatin1String("remove")) {
        // The mid is copied first because removeModule destroys the module that m points to.
        const QString mid = m->mid();
        removeModule(m);
        return QStringLiteral("ok remove ") + mid;
    }
    // Reached only when a verb stands in moduleVerbs but has no branch above.
    return error(QStringLiteral("unknown command \"%1\" (try help)").arg(verb));
}

}  // namespace halvo::test
