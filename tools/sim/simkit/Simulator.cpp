#include "simkit/Simulator.h"

#include <QStringList>

namespace halvo::test {

Simulator::Simulator(QObject* parent) : QObject(parent), m_smsCode(m_server.account().code) {
    m_ticker.setTimerType(Qt::CoarseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &Simulator::tick);
}

Simulator::~Simulator() {
    m_ticker.stop();
    for (auto& m : m_modules) m_server.removeModule(m.get());
}

bool Simulator::start(const Options& options) {
    m_options = options;
    m_rng.seed(options.seed);
    if (!m_server.start(options.port)) return false;
    for (int i = 0; i < options.modules; ++i)
        if (!addModule(1)) return false;
    for (int i = 0; i < options.gen0; ++i)
        if (!addModule(0)) return false;
    setTicking(options.tickMs);
    return true;
}

void Simulator::setSmsCode(const QString& code) {
    m_smsCode = code;
    m_server.account().code = code;
}

SimModule* Simulator::addModule(int generation) {
    SimModule::Options o;
    const int n = generation == 1 ? ++m_made1 : ++m_made0;
    o.generation = generation == 0 ? 0 : 1;
    o.mid = QStringLiteral("SIM%1-%2").arg(o.generation).arg(n, 4, 10, QLatin1Char('0'));
    o.name = (o.generation == 1 ? QStringLiteral("Sim module %1") : QStringLiteral("Sim classic %1")).arg(n);
    o.outputs = m_options.outputs;
    o.inputs = m_options.inputs;
    o.password = m_options.password;
    auto module = std::make_unique<SimModule>(o);
    if (!module->start()) return nullptr;
    SimModule* raw = module.get();
    m_modules.push_back(std::move(module));
    m_server.addModule(raw);
    return raw;
}

void Simulator::removeModule(SimModule* module) {
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        if (it->get() != module) continue;
        m_server.removeModule(module);
        module->drop();
        m_modules.erase(it);
        return;
    }
}

SimModule* Simulator::module(const QString& ref) const {
    bool isNumber = false;
    const int index = ref.toInt(&isNumber);
    if (isNumber) return index >= 1 && index <= int(m_modules.size()) ? m_modules[size_t(index - 1)].get() : nullptr;
    for (const auto& m : m_modules)
        if (m->mid().compare(ref, Qt::CaseInsensitive) == 0) return m.get();
    return nullptr;
}

void Simulator::setTicking(int intervalMs) {
    m_options.tickMs = intervalMs;
    if (intervalMs > 0) m_ticker.start(intervalMs);
    else m_ticker.stop();
}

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
    for (const auto& m : m_modules) {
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
        "  add gen0|gen1 | remove <m>        change the account's modules (DeviceListChanged)\n"
        "  backend down|up                   the backend goes away / comes back\n"
        "  backend fault none|hang|bad|reject-token\n"
        "  update none|banner|dialog|required   what /app-updates/check answers\n"
        "  tick <ms>                         live changes every <ms> (0: stop)\n"
        "  quit");
}

QString Simulator::command(const QString& line) {
    const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty()) return QString();
    const QString verb = w[0].toLower();
    auto error = [](const QString& why) -> QString { return QStringLiteral("error: ") + why; };
    auto onOff = [&](int at) -> std::optional<bool> {
        const QString v = w.value(at).toLower();
        if (v == QLatin1String("on") || v == QLatin1String("1")) return true;
        if (v == QLatin1String("off") || v == QLatin1String("0")) return false;
        return std::nullopt;
    };
    if (verb == QLatin1String("help")) return QStringLiteral("ok\n") + help();
    if (verb == QLatin1String("list")) return QStringLiteral("ok\n") + describe();
    if (verb == QLatin1String("update")) {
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
    if (verb == QLatin1String("tick")) {
        bool ok = false;
        const int ms = w.value(1).toInt(&ok);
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

    static const QStringList moduleVerbs = {QStringLiteral("switch"),  QStringLiteral("input"),
                                            QStringLiteral("rename"),  QStringLiteral("drop"),
                                            QStringLiteral("back"),    QStringLiteral("refuse"),
                                            QStringLiteral("slow"),    QStringLiteral("state"),
                                            QStringLiteral("garbage"), QStringLiteral("remove")};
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
    if (verb == QLatin1String("drop")) {
        m->drop();
        m_server.pushBstat(m, false);
        return QStringLiteral("ok drop ") + m->mid();
    }
    if (verb == QLatin1String("back")) {
        if (!m->comeBack()) return error(QStringLiteral("port taken"));
        m_server.pushBstat(m, true);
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
        if (!ok || ms < 0) return error(QStringLiteral("slow <m> <ms>"));
        m->setSlow(ms);
        return QStringLiteral("ok slow %1 %2").arg(m->mid()).arg(ms);
    }
    if (verb == QLatin1String("state")) {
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
    if (verb == QLatin1String("remove")) {
        const QString mid = m->mid();
        removeModule(m);
        return QStringLiteral("ok remove ") + mid;
    }
    return error(QStringLiteral("unknown command \"%1\" (try help)").arg(verb));
}

}  // namespace halvo::test
