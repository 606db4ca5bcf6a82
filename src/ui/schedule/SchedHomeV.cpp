/*
 * Shows the schedules of one module as lazily made cards and passes the user's commands on. A
 * module change or a tick sets m_now, and redraw() then derives the clock strip, the ids to show
 * (m_order) and their places in the module's list (m_shown). The column asks makeCard() for the
 * rows it needs, and makeCard() reads that stored state, so redraw() must store it first. A card's
 * actions look their schedule up again by id, and the outcomes are told through showOutcome().
 * Clock reads pass through m_gate, which must hear of every start and every finish.
 */
#include "ui/schedule/SchedHomeV.h"

#include "app/modes/AppLifecycle.h"
#include "core/time/Clock.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/LazyCardColumn.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/nav/Navigator.h"
#include "ui/schedule/ScheduleCard.h"
#include "ui/schedule/ScheduleClockStrip.h"
#include "ui/schedule/ScheduleClockSync.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace halvo {

namespace {

// The context's clock wins over the default one. The constructor picks the clock for the minute
// timer by the same rule, so the time shown and the ticks come from one source.
Micros clockNow(const ScreenContext& ctx) { return ctx.clock ? ctx.clock->now() : Clock::defaultClock().now(); }

}  // namespace

SchedHomeV::SchedHomeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("schedulesPage"), ModuleLeavePolicy::backToFirst, parent),
      m_now(clockNow(ctx)) {
    // A module may keep thousands of schedules: only the cards near the view are made.
    m_column = new LazyCardColumn(objectName(), Glyph::Calendar);
    m_column->setRowMargins(QMargins(Space::m, Space::m, Space::m, 96));
    m_column->setRowMaker([this](int row) { return makeCard(row); }, [](int, int) { return 150; });
    m_strip = new ScheduleClockStrip(objectName() + QStringLiteral(".clockStrip"));
    m_column->addHeader(m_strip, Space::xs);
    contentLayout()->addWidget(m_column, 1);

    m_new = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".new"), nullptr, Glyph::Plus);
    frame()->setFloatingActionButton(m_new);
    connect(m_new, &QPushButton::clicked, this, &SchedHomeV::onAdd);
    connect(m_column->createFirstButton(), &QPushButton::clicked, this, &SchedHomeV::onAdd);
    connect(m_strip, &ScheduleClockStrip::syncClicked, this, &SchedHomeV::syncClock);
    connect(m_strip, &ScheduleClockStrip::checkAgainClicked, this, [this] { refreshClock(true); });

    Clock& clock = ctx.clock ? *ctx.clock : Clock::defaultClock();
    m_minute = clock.createTimer(this);
    connect(m_minute, &Timer::timeout, this, &SchedHomeV::tick);
    m_minute->start(std::chrono::seconds(60));
    connect(&AppLifecycle::instance(), &AppLifecycle::foregroundChanged, this, [this](bool foreground) {
        if (foreground) tick();
    });

    // Both calls come after the widgets are built: retranslate() writes to m_new and m_column, and
    // drawing the module needs the strip as well.
    retranslate();
    followModule();
    // After the first frame.
    QTimer::singleShot(0, this, &SchedHomeV::refreshClockIfNeeded);
}

// Searches the made cards only, so null can also mean that the schedule exists but its card is
// away from the view. A schedule without an id counts as id 0, here as in redraw().
ScheduleCard* SchedHomeV::card(int64_t id) const {
    for (QWidget* w : m_column->madeRows())
        if (auto* c = qobject_cast<ScheduleCard*>(w); c && c->schedule().id.value_or(0) == id) return c;
    return nullptr;
}

bool SchedHomeV::reachable(const ModuleVM& m) const {
    return m.localStatus == WSReconnectStatus::connected || m.isCloudAccessEnabled();
}

void SchedHomeV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Schedules"));
    m_new->setText(tr("New"));
    m_column->setEmptyTexts(
        tr("No schedules yet"),
        tr("Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval."),
        tr("Create your first schedule"));
}

void SchedHomeV::moduleChanged(const ModuleVM&) {
    // Drawn with the time of this change: a schedule saved a moment ago (its first run set to
    // the editor's now) would otherwise be judged against the list's last minute tick and
    // promise a first run that has already passed.
    m_now = clockNow(context());
    redraw();
}

void SchedHomeV::redraw() {
    const ModuleVM* m = module();
    if (!m) return;
    const DeviceClock clock = scheduleClockForModule(*m, m_now);
    const bool local = m->localStatus == WSReconnectStatus::connected;
    // Reachable is the wider condition, as cloud access is enough for it; the second argument asks
    // for a local connection and a known local IP.
    m_strip->setClock(clock, local && m->hasLocalIp(), reachable(*m));

    const QList<ScheduleM>& list = m->schedList();
    // One card per id, in list order, of the schedules the module can hold.
    const bounds::IdRange ids = bounds::scheduleIds(m->protocolGeneration);
    const bounds::Shown held = bounds::shown(list, ids, [](const ScheduleM& s) { return s.id; });
    if (m_leftOut.changed("schedules", m->mid, held, ids) && context().dialogs)
        context().dialogs->errorNotice(
            tr("The module sent more schedules than it can hold, or some numbered out of range; those are not shown"),
            std::chrono::seconds(6));
    // Keeps the first entry of each id. If the bounds hold all of a list with ids 5, 7, 5, shown
    // becomes {0, 1} and order {5, 7}.
    std::vector<int> shown;
    shown.reserve(size_t(held.at.size()));
    QSet<int64_t> seen;
    seen.reserve(held.at.size());
    for (const qsizetype i : held.at)
        if (!seen.contains(list[i].id.value_or(0))) {
            seen.insert(list[i].id.value_or(0));
            shown.push_back(int(i));
        }
    std::vector<int64_t> order;
    order.reserve(shown.size());
    for (int i : shown) order.push_back(list[i].id.value_or(0));
    // Stored before resetRows(), because makeCard() reads both. m_shown must be renewed even when
    // the ids stay the same: a list going from ids 5, 5, 7 to 5, 7 keeps the order {5, 7}, but the
    // place of 7 moves from 2 to 1.
    m_clock = clock;
    m_shown = std::move(shown);
    if (order != m_order) {
        // Another set of schedules or another order: the cards near the view are made anew.
        m_order = std::move(order);
        m_column->resetRows(int(m_order.size()));
    } else {
        // The same schedules: the made cards take their new data in place (a switch that is
        // busy stays busy).
        for (QWidget* w : m_column->madeRows())
            if (auto* card = qobject_cast<ScheduleCard*>(w))
                card->setData(list[m_shown[size_t(m_column->rowOf(card))]], clock, m_now);
    }
    // Counts the module's whole list, including entries that were left out of the cards.
    const bool full = schedule::atLimit(m->protocolGeneration, list.size());
    m_new->setEnabled(!full);
}

// The actions capture the id and not the row or the record, since a card outlives many feed
// updates. At the click the current list is searched, so the action gets the record as it stands
// then; if the schedule has gone, nothing happens.
QWidget* SchedHomeV::makeCard(int row) {
    const ModuleVM* m = module();
    const int64_t id = m_order[size_t(row)];
    ScheduleCard::Actions a;
    a.runOnce = [this, id] {
        if (const ModuleVM* mm = module())
            for (const ScheduleM& x : mm->schedList())
                if (x.id.value_or(0) == id) return onRunOnce(x);
    };
    a.edit = [this, id] {
        if (const ModuleVM* mm = module())
            for (const ScheduleM& x : mm->schedList())
                if (x.id.value_or(0) == id) return onEdit(x);
    };
    a.remove = [this, id] {
        if (const ModuleVM* mm = module())
            for (const ScheduleM& x : mm->schedList())
                if (x.id.value_or(0) == id) return onDelete(x);
    };
    a.toggle = [this, id](bool value) { return onToggle(id, value); };
    auto* card = new ScheduleCard(QStringLiteral("%1.card.%2:%3").arg(objectName(), m ? m->mid : QString()).arg(id),
                                  std::move(a));
    // A row may be made long after the last redraw(), when the module's list may already be
    // shorter than m_shown expects. The card then starts without data instead of reading past the
    // end.
    if (m && m_shown[size_t(row)] < m->schedList().size()) card->setData(m->schedList()[m_shown[size_t(row)]], m_clock, m_now);
    return card;
}

// Also run on the return to the foreground. The redraw comes first, so times and clock state are
// current even when no read is due or the module can't be reached.
void SchedHomeV::tick() {
    m_now = clockNow(context());
    redraw();
    refreshClockIfNeeded();
}

void SchedHomeV::refreshClockIfNeeded() {
    const ModuleVM* m = module();
    if (!m) return;
    // Judges the age of the last reading by the time now, not by m_now, which may be almost a
    // minute old. The read is not forced, so the gate can still turn it down.
    if (shouldAutomaticallyRefreshDeviceClock(clockNow(context()), m->uat, m->time)) refreshClock(false);
}

void SchedHomeV::refreshClock(bool force) {
    const ModuleVM* m = module();
    if (!m || !context().commands) return;
    const Micros at = clockNow(context());
    // The gate decides from the time, the reachability and the force flag. started() follows at
    // once, before the request is made, so that a second call meanwhile finds a read in flight.
    if (!m_gate.mayStart(at, reachable(*m), force)) return;
    m_gate.started(at);
    start(
        context().commands->collections().readScheduleClock(*m),
        [this](Outcome) {
            // Both endings must call finished(), or the gate would keep counting this read as in
            // flight. The outcome is not shown: a failed read stays silent, and the redraw shows
            // what the module now holds.
            m_gate.finished();
            m_now = clockNow(context());
            redraw();
        },
        [this](std::exception_ptr) {
            m_gate.finished();
            m_now = clockNow(context());
            redraw();
        });
}

void SchedHomeV::showOutcome(const Outcome& outcome, const QString& success) {
    if (!context().dialogs) return;
    if (outcome.ok) context().dialogs->toast(success, false);
    else context().dialogs->errorNotice(outcome.error, std::chrono::seconds(4));
}

void SchedHomeV::onAdd() {
    const ModuleVM* m = module();
    if (!m || !context().navigator) return;
    const int gen = m->protocolGeneration;
    // The button is disabled at the limit, but only as of the last redraw, and onAdd() is public
    // too, so the limit is checked again here.
    if (schedule::atLimit(gen, m->schedList().size())) return;
    const int64_t id = schedule::firstAvailableId(gen, m->schedList());
    if (schedule::idRefused(gen, id)) {
        if (context().dialogs)
            context().dialogs->toast(tr("At most %1 schedules can be created").arg(schedule::maxAllowed(gen)), true);
        return;
    }
    start(context().navigator->openForResult<ScheduleM>(Screen::scheduleEditor,
                                                        ScreenArgs::record(mid(), schedule::newSchedule(id))),
          [this](std::optional<ScheduleM> saved) {
              // No value means that the editor was left without saving. The saved record serves
              // only to trigger the toast; the card itself changes with the module feed.
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void SchedHomeV::onEdit(const ScheduleM& schedule) {
    if (!context().navigator) return;
    start(context().navigator->openForResult<ScheduleM>(Screen::scheduleEditor, ScreenArgs::record(mid(), schedule)),
          [this](std::optional<ScheduleM> saved) {
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

QCoro::Task<> SchedHomeV::onToggle(int64_t id, bool value) {
    // The page may be destroyed while the save is awaited, so no member may be touched after
    // co_await until this pointer has been checked.
    QPointer<SchedHomeV> self(this);
    const ModuleVM* m = module();
    if (!m || !context().commands) co_return;
    const ScheduleM* found = nullptr;
    for (const ScheduleM& x : m->schedList())
        if (x.id.value_or(0) == id) found = &x;
    if (!found) co_return;
    // The whole stored record with only "e" changed; the card follows the stored copy.
    const ScheduleM schedule = *found;
    ScheduleM::Changes change;
    change.enabled = value;
    const ScheduleM changed = schedule.copyWith(change);
    // The module and the changed record are copied into the coroutine, as pointers into the feed's
    // list may not outlive the suspension.
    const ModuleVM vm = *m;
    Commands* commands = context().commands;
    const Outcome outcome = co_await commands->collections().saveSchedule(vm, changed);
    if (!self) co_return;
    showOutcome(outcome, tr("Saved"));
}

// Taken by value, because the answer arrives after the caller's reference into the module's list
// may have gone.
void SchedHomeV::onRunOnce(ScheduleM schedule) {
    const QString question = tr("Run this schedule now?");
    start(dConfirmation(question), [this, schedule](std::optional<bool> yes) {
        const ModuleVM* m = module();
        if (yes != true || !m || !context().commands) return;
        start(context().commands->collections().runSchedule(*m, schedule.id.value_or(0)),
              [this](Outcome o) { showOutcome(o, tr("Executed")); });
    });
}

void SchedHomeV::onDelete(ScheduleM schedule) {
    ConfirmationOptions o;
    o.title = tr("Delete");
    o.destructive = true;
    o.confirmLabel = tr("Delete");
    const QString question = tr("Are you sure you want to delete this schedule?");
    start(dConfirmation(question, o), [this, schedule](std::optional<bool> yes) {
        const ModuleVM* m = module();
        // A dismissed dialog gives no value and counts as a no. The module is fetched again here,
        // since it may have changed or disappeared while the question was open.
        if (yes != true || !m || !context().commands) return;
        start(context().commands->collections().deleteSchedule(*m, schedule.id.value_or(0)),
              [this](Outcome out) { showOutcome(out, tr("Deleted")); });
    });
}

void SchedHomeV::syncClock() {
    const ModuleVM* m = module();
    // One sync at a time: further clicks are ignored until the callback clears the flag. The
    // callback redraws whatever the result, so the strip follows the module's state and not the
    // returned bool.
    if (!m || m_syncing) return;
    m_syncing = true;
    start(syncScheduleDeviceClock(QPointer<QWidget>(this), context(), *m), [this](bool) {
        m_syncing = false;
        m_now = clockNow(context());
        redraw();
    });
}

}  // namespace halvo
