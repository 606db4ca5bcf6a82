/*
 * Shows a module's security entries and runs the flows that add, edit and delete them. Module
 * updates fill m_sensors, and rebuild makes a fresh body from it. A user action opens a dialog or
 * the editor, changes a copy of the list and has _setConfig send the whole copy; the screen itself
 * changes only when the module reports its new list. m_flowOpen admits one dialog or editor at a
 * time and m_busy one write, while received codes either end a pending wait or light up the
 * matching cards.
 */
#include "ui/security/RFSensorsV.h"

#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/DisplayText.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/hub/PacketFeed.h"
#include "net/rpc/ReplyError.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/nav/Navigator.h"
#include "ui/security/RFSensorCards.h"
#include "ui/security/SecurityParts.h"
#include "ui/security/SecuritySheets.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// How long the error notices of this page stay up, for a vanished entry as well as for a failed
// write.
constexpr std::chrono::seconds kSensorNotice{3};

// One count of the statistics card: the icon in a tinted square, the number, the label.
QWidget* statItem(Glyph glyph, ColorRole accent, int count, const QString& label, const QString& name,
                  QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::xs);
    col->addWidget(new IconBox(glyph, 40, 22, accent, w), 0, Qt::AlignHCenter);
    auto* number = new TintLabel(
        QString::number(count), Theme::font(TextStyle::HeadlineSmall, QFont::Bold),
        [](const ColorScheme& c) { return c.onSurface; }, w);
    number->setObjectName(QStringLiteral("count"));
    number->setAlignment(Qt::AlignCenter);
    col->addWidget(number);
    auto* text = new TintLabel(
        label, Theme::font(TextStyle::BodySmall), [](const ColorScheme& c) { return c.onSurfaceVariant; }, w);
    text->setAlignment(Qt::AlignCenter);
    col->addWidget(text);
    return w;
}

// The parameters are taken by value on purpose: a coroutine keeps its own copies of those across a
// suspension, while references could dangle once the caller has returned. Without a command layer
// it ends at once with the connection error, so the caller has one failure path.
QCoro::Task<Outcome> saveSensorList(ScreenContext ctx, ModuleVM module, QList<SSSensor> list) {
    if (!ctx.commands) co_return Outcome::failure(connectionErrorText());
    co_return co_await ctx.commands->security().saveSensors(std::move(module), std::move(list));
}

}  // namespace

RFSensorsV::RFSensorsV(const ScreenContext& ctx, const ScreenArgs& args)
    : ModulePage(ctx, args.mid, QStringLiteral("rfSensorsPage"), ModuleLeavePolicy::keepLastData) {
    // The scroll area and the add button must exist before retranslate, which sets the button's
    // text and calls rebuild. The button starts hidden, and rebuild shows it only when there are
    // entries to list.
    m_scroll = addScrollBody(objectName() + QStringLiteral(".scroll"));
    m_add = named(makeButton(ButtonKind::Filled, QString()), QStringLiteral("add"));
    m_add->hide();
    frame()->setFloatingActionButton(m_add);
    connect(m_add, &QPushButton::clicked, this, [this] { _onAddSensor(); });
    if (ctx.packets) connect(ctx.packets, &PacketFeed::packet, this, &RFSensorsV::_handleWsData);
    retranslate();
    followModule();
    bindView(ctx.modules);
}

// m_sensors keeps its last content while the module cannot be reached, so the error state has to
// be checked here to report what is really on screen.
QList<SSSensor> RFSensorsV::shownSensors() const { return m_connectionError ? QList<SSSensor>{} : m_sensors; }

QList<RFSensorCard*> RFSensorsV::cards() const {
    QList<RFSensorCard*> out;
    // The order is that of the screen, grouped by kind, not that of m_sensors.
    for (const auto& [card, sensor] : m_cards) out << card;
    return out;
}

void RFSensorsV::retranslate() {
    ModulePage::retranslate();
    // The page's title is English in every language.
    frame()->appBar()->setTitle(QStringLiteral("Security Zones & Keyfobs"));
    m_add->setText(QStringLiteral("+  ") + tr("Add Sensor"));
    // The card and banner texts are fixed when those widgets are created, so a change of language
    // needs a new body.
    rebuild();
}

// Also serves as the Retry action and as the way in and out of the error state from viewChanged.
// When the module is not listed, or is listed but has no data yet, the previous m_sensors is kept.
void RFSensorsV::_init() {
    const bool listed = context().modules && context().modules->find(mid());
    m_connectionError = !listed;
    if (const ModuleVM* vm = listed ? module() : nullptr) m_sensors = vm->securitySensors();
    rebuild();
}

// Data from the module proves it is reachable, so the error state ends here too. This is also how
// a successful write becomes visible, since _setConfig leaves m_sensors alone.
void RFSensorsV::moduleChanged(const ModuleVM& vm) {
    m_connectionError = false;
    m_sensors = vm.securitySensors();
    rebuild();
}

void RFSensorsV::moduleMissing() {
    m_connectionError = true;
    rebuild();
}

void RFSensorsV::viewChanged(const ModuleVMList&) {
    const bool listed = context().modules && context().modules->find(mid());
    // Goes on only when the listing and the error state disagree; otherwise each change to any
    // module in the list would rebuild this page for nothing.
    if (listed == !m_connectionError) return;
    _init();
}

void RFSensorsV::rebuild() {
    // Cleared first because the pointers belong to the body about to be replaced. The error and
    // empty branches return early and rely on the list being empty already.
    m_cards.clear();
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(0, Space::s, 0, Space::l);
    col->setSpacing(Space::s);
    // The error banner replaces everything, including the waiting banner, but m_waiting is left
    // set, so the wait shows again once the module is back.
    if (m_connectionError) {
        m_add->hide();
        col->addWidget(new RFConnectionErrorBanner([this] { _init(); }, host));
        col->addStretch(1);
        swapScrollBody(m_scroll, centredColumn(host, 840));
        return;
    }
    if (m_waiting) col->addWidget(new RFCodeWaitingBanner([this] { _cancelWaitingForCode(); }, host));
    if (m_sensors.isEmpty()) {
        m_add->hide();
        col->addWidget(new RFSensorsEmptyState([this] { _onAddSensor(); }, host), 1);
        swapScrollBody(m_scroll, centredColumn(host, 840));
        return;
    }
    m_add->show();
    // Slots 0, 1 and 2 stand for wireless, wired and remote here and in kinds, labels and keys
    // below, so the four must keep the same order. Two RF entries and one remote give 2, 0, 1: the
    // statistics show all three numbers, but the wired section is left out.
    int counts[3] = {0, 0, 0};
    for (const SSSensor& s : m_sensors)
        ++counts[s.type == SSSensorType::RF ? 0 : s.type == SSSensorType::Wired ? 1 : 2];
    auto* stats = new CardSurface(host);
    stats->setObjectName(objectName() + QStringLiteral(".stats"));
    auto* statRow = new QHBoxLayout(stats);
    statRow->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    const SSSensorType kinds[3] = {SSSensorType::RF, SSSensorType::Wired, SSSensorType::RF_Remote};
    const QString labels[3] = {tr("Wireless"), tr("Wired"), tr("Remote")};
    const QString keys[3] = {QStringLiteral("wireless"), QStringLiteral("wired"), QStringLiteral("remote")};
    for (int k = 0; k < 3; ++k)
        statRow->addWidget(statItem(securityKindGlyph(kinds[k]), securityKindAccent(kinds[k]), counts[k], labels[k],
                                    QStringLiteral("stat.") + keys[k], stats),
                           1);
    col->addWidget(stats);
    for (int k = 0; k < 3; ++k) {
        if (counts[k] == 0) continue;
        col->addWidget(securitySectionHeader(securityKindGlyph(kinds[k]), securityKindAccent(kinds[k]), labels[k],
                                             counts[k], objectName() + QStringLiteral(".section.") + keys[k], host));
        // The index i is the place in m_sensors, not in the section, because the callbacks use it
        // to look the entry up. With a list of wired, RF, RF, the wireless section comes first and
        // holds cards 1 and 2, and the wired card keeps 0.
        for (int i = 0; i < m_sensors.size(); ++i) {
            const SSSensor& s = m_sensors[i];
            if (s.type != kinds[k]) continue;
            auto* card = new RFSensorCard(
                s, [this, i] { _onEditSensor(i); }, [this, i] { _onDeleteSensor(i); }, false, host);
            card->setObjectName(objectName() + QStringLiteral(".card.%1").arg(i));
            // Cards have no key handling of their own: this lets them take the focus, and the
            // event filter turns their keys into the same calls the mouse makes, using the
            // sensorIndex property.
            card->setFocusPolicy(Qt::StrongFocus);
            card->setProperty("sensorIndex", i);
            card->installEventFilter(this);
            m_cards << qMakePair(card, s);
            col->addWidget(card);
        }
    }
    // Room for the floating button under the last card.
    col->addSpacing(72);
    col->addStretch(1);
    // New cards start unlit, so codes still in m_recent are applied before the body is swapped in;
    // otherwise a rebuild would drop a running highlight.
    updateHighlights();
    swapScrollBody(m_scroll, centredColumn(host, 840));
}

void RFSensorsV::updateHighlights() {
    for (const auto& [card, sensor] : m_cards) {
        // Wired entries are left out because their code is an input index, which could equal a
        // received RF code by chance. Entries without a code cannot match.
        const bool on =
            sensor.type != SSSensorType::Wired && sensor.code && m_recent.contains(QString::number(*sensor.code));
        if (card->isHighlighted() != on) card->setHighlighted(on);
    }
}

bool RFSensorsV::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Only the cards are given this property here, so an invalid value means some other
        // watched object, whose events go on to the base class.
        const QVariant index = watched->property("sensorIndex");
        if (index.isValid()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                _onEditSensor(index.toInt());
                // Returning true consumes the key, so it does not travel on to the page.
                return true;
            }
            if (key == Qt::Key_Delete) {
                _onDeleteSensor(index.toInt());
                return true;
            }
        }
    }
    return ModulePage::eventFilter(watched, event);
}

// ---- received codes ---------------------------------------------------------------------------

void RFSensorsV::_handleWsData(const HubPacket& packet) {
    // Packets drop out in steps: no JSON, no RF code in it, module data not available, sent by
    // another module. Only a code from this page's module gets past them.
    if (!packet.message.json) return;
    const std::optional<int64_t> code = commands::Security::rfCodeOf(*packet.message.json);
    if (!code) return;
    const ModuleVM* vm = module();
    if (!vm || !commands::Security::isFromModule(packet, *vm)) return;
    LogA::i(QStringLiteral("RF signal received for current device"));
    if (m_waiting) {
        // The kind is copied and the wait cleared before anything else, so one code answers one
        // wait and rebuild no longer draws the banner. The code then goes on to the highlighting
        // below, so a sensor that was already added also lights up.
        const SSSensorType kind = *m_waiting;
        m_waiting.reset();
        rebuild();
        withCode(kind, *code);
    }
    const QString text = QString::number(*code);
    // Each reception adds its own item and its own timer, and a timer removes one item. A code
    // received twice is in the list twice, so its card stays lit until the later timer has run
    // out.
    m_recent << text;
    updateHighlights();
    Clock* clock = context().clock ? context().clock : &Clock::defaultClock();
    // The page is the timer's parent and the connection's context, so closing the page ends both.
    // On timeout the timer is still emitting its signal, hence deleteLater rather than delete.
    Timer* timer = clock->createTimer(this);
    timer->setSingleShot(true);
    connect(timer, &Timer::timeout, this, [this, timer, text] {
        m_recent.removeOne(text);
        updateHighlights();
        timer->deleteLater();
    });
    timer->start(kHighlight);
}

// ---- adding -----------------------------------------------------------------------------------

void RFSensorsV::_onAddSensor() {
    if (m_busy || m_flowOpen || m_connectionError) return;
    m_flowOpen = true;
    start(SensorTypeDialog::ask(), [this](std::optional<SSSensorType> kind) {
        // Each continuation clears the flag before it can return, since a cancelled dialog that
        // left it set would block adding, editing and deleting for good.
        m_flowOpen = false;
        if (!kind) return;
        if (*kind != SSSensorType::Wired) {
            // A new wait replaces one still pending; it has no time limit.
            m_waiting = kind;
            rebuild();
            return;
        }
        // Looked up after the dialog has closed, since the module may have changed or gone
        // meanwhile; with no module the input dialog gets an empty list.
        const ModuleVM* vm = module();
        m_flowOpen = true;
        start(SelectWiredInputDialog::ask(vm ? vm->inputs() : QList<ModuleDIn>{}), [this](std::optional<int> input) {
            m_flowOpen = false;
            if (input) withCode(SSSensorType::Wired, *input);
        });
    });
}

void RFSensorsV::_cancelWaitingForCode() {
    if (!m_waiting) return;
    m_waiting.reset();
    rebuild();
}

void RFSensorsV::withCode(SSSensorType kind, int64_t code) {
    for (const SSSensor& s : m_sensors) {
        // Comparing an empty optional with a number gives unequal, so entries without a code are
        // passed over. The first match ends the flow with a message naming that entry, and no
        // editor opens.
        if (s.code != code) continue;
        if (context().dialogs)
            context().dialogs->info(tr("This sensor was previously added with the name") + u' ' +
                                    text::forDisplay(s.name.value_or(QString())));
        return;
    }
    // The starting values for the editor: siren on, chime off. Zone, name and action are not
    // filled in here.
    SSSensor fresh;
    fresh.code = code;
    fresh.type = kind;
    fresh.night_active = 0;
    fresh.siren_enabled = 1;
    fresh.chime_enabled = 0;
    if (!context().navigator) return;
    m_flowOpen = true;
    start(context().navigator->openForResult<SSSensor>(Screen::rfSensorEditor, ScreenArgs::record(mid(), fresh)),
          [this](std::optional<SSSensor> edited) {
              m_flowOpen = false;
              LogA::i(QStringLiteral("RF sensor editor completed"));
              // Backing out of the editor gives an empty result, and nothing is then written.
              if (edited) _addSensor(*edited);
          });
}

void RFSensorsV::_addSensor(const SSSensor& sensor) {
    // The list is copied when the editor closes, not when it opened, so module updates that came
    // in between are kept.
    QList<SSSensor> list = m_sensors;
    list << sensor;
    _setConfig(list, QStringLiteral("Adding RF security entry; total="));
}

// ---- editing and deleting -----------------------------------------------------------------------

int RFSensorsV::findEntry(const QList<SSSensor>& list, const SSSensor& entry, int index) {
    // The rid identifies the entry when it has one, and otherwise the code does. Two entries that
    // both lack a code compare equal, which is one reason to try the old index first.
    const auto same = [&entry](const SSSensor& s) { return entry.rid ? s.rid == entry.rid : s.code == entry.code; };
    if (index >= 0 && index < list.size() && same(list[index])) return index;
    // Covers a list that shifted meanwhile: if the entry was opened at index 2 and the one at 0
    // has since gone, it is found at 1. A result of -1 means it is no longer there.
    for (int i = 0; i < list.size(); ++i)
        if (same(list[i])) return i;
    return -1;
}

void RFSensorsV::_onEditSensor(int index) {
    if (m_busy || m_flowOpen || index < 0 || index >= m_sensors.size() || !context().navigator) return;
    // A copy, because m_sensors can be replaced while the editor is open; findEntry later uses it
    // to find the entry in the newer list.
    const SSSensor entry = m_sensors[index];
    m_flowOpen = true;
    start(context().navigator->openForResult<SSSensor>(Screen::rfSensorEditor,
                                                       ScreenArgs::record(mid(), entry.copyWith())),
          [this, entry, index](std::optional<SSSensor> edited) {
              m_flowOpen = false;
              if (!edited) return;
              QList<SSSensor> list = m_sensors;
              const int at = findEntry(list, entry, index);
              if (at < 0) {
                  if (context().dialogs) context().dialogs->errorNotice(tr("Sensor not found"), kSensorNotice);
                  return;
              }
              // Replaces the entry in place, so the order of the list sent to the module does not
              // change.
              list[at] = *edited;
              _setConfig(list, QStringLiteral("Updating RF security entry; total="));
          });
}

void RFSensorsV::_onDeleteSensor(int index) {
    if (m_busy || m_flowOpen || index < 0 || index >= m_sensors.size() || !context().dialogs) return;
    const SSSensor entry = m_sensors[index];
    m_flowOpen = true;
    start(context().dialogs->confirm(tr("Delete sensor?")), [this, entry, index](bool yes) {
        m_flowOpen = false;
        if (!yes) return;
        // The list shown stays as the module has it until the module has taken the change.
        QList<SSSensor> list = m_sensors;
        const int at = findEntry(list, entry, index);
        // If the entry went away while the question was open, there is nothing left to remove, so
        // no message is shown; editing reports the same case as an error.
        if (at < 0) return;
        list.removeAt(at);
        _setConfig(list, QStringLiteral("Removing RF security entry; total="));
    });
}

// ---- writing ----------------------------------------------------------------------------------

void RFSensorsV::_setConfig(QList<SSSensor> list, const QString& logLine) {
    // Takes the complete new list, not a single change. While another write is running or the
    // module has no data, the call does nothing.
    const ModuleVM* vm = module();
    if (m_busy || !vm) return;
    LogA::i(logLine + QString::number(list.size()));
    // Raised before start, because a task that finishes at once would otherwise clear the flag
    // before it was set, leaving the page busy.
    m_busy = true;
    frame()->setBusy(true);
    start(saveSensorList(context(), *vm, std::move(list)), [this](Outcome outcome) {
        // Cleared for success and failure alike. A failure leaves the old list on screen with a
        // notice, and a success shows itself through the module's next update.
        m_busy = false;
        frame()->setBusy(false);
        if (!outcome.ok && context().dialogs)
            context().dialogs->errorNotice(shownErrorText(outcome.error), kSensorNotice);
    });
}

}  // namespace halvo
