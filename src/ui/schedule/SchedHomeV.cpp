#include "ui/schedule/SchedHomeV.h"

#include "app/modes/AppLifecycle.h"
#include "core/time/Clock.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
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
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace halvo {

namespace {

Micros clockNow(const ScreenContext& ctx) { return ctx.clock ? ctx.clock->now() : Clock::defaultClock().now(); }

}  // namespace

SchedHomeV::SchedHomeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("schedulesPage"), ModuleLeavePolicy::backToFirst, parent),
      m_now(clockNow(ctx)) {
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    m_list = new QVBoxLayout(body);
    // 96 px below the last card so "New" never covers it.
    m_list->setContentsMargins(Space::m, Space::m, Space::m, 96);
    m_list->setSpacing(Space::s);
    m_strip = new ScheduleClockStrip(objectName() + QStringLiteral(".clockStrip"));
    m_list->addWidget(m_strip);
    m_list->addSpacing(Space::xs);

    m_empty = named(new QWidget, QStringLiteral("empty"));
    auto* emptyCol = new QVBoxLayout(m_empty);
    emptyCol->setAlignment(Qt::AlignCenter);
    emptyCol->setSpacing(Space::m);
    auto* badge = new GlyphWidget(Glyph::Calendar, 48);
    badge->setColorFn([](const ColorScheme& c) { return c.primary; });
    emptyCol->addWidget(badge, 0, Qt::AlignHCenter);
    m_emptyTitle = named(new QLabel, QStringLiteral("emptyTitle"));
    m_emptyTitle->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyText = named(new QLabel, QStringLiteral("emptyText"));
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setMaximumWidth(420);
    m_emptyAdd = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".createFirst"), nullptr, Glyph::Plus);
    emptyCol->addWidget(m_emptyTitle);
    emptyCol->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    emptyCol->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    m_list->addWidget(m_empty, 1);
    m_list->addStretch(0);
    m_scroll->setWidget(body);
    contentLayout()->addWidget(m_scroll, 1);

    m_new = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".new"), nullptr, Glyph::Plus);
    frame()->setFloatingActionButton(m_new);
    connect(m_new, &QPushButton::clicked, this, &SchedHomeV::onAdd);
    connect(m_emptyAdd, &QPushButton::clicked, this, &SchedHomeV::onAdd);
    connect(m_strip, &ScheduleClockStrip::syncClicked, this, &SchedHomeV::syncClock);
    connect(m_strip, &ScheduleClockStrip::checkAgainClicked, this, [this] { refreshClock(true); });

    Clock& clock = ctx.clock ? *ctx.clock : Clock::defaultClock();
    m_minute = clock.createTimer(this);
    connect(m_minute, &Timer::timeout, this, &SchedHomeV::tick);
    m_minute->start(std::chrono::seconds(60));
    connect(&AppLifecycle::instance(), &AppLifecycle::foregroundChanged, this, [this](bool foreground) {
        if (foreground) tick();
    });

    retranslate();
    followModule();
    // After the first frame.
    QTimer::singleShot(0, this, &SchedHomeV::refreshClockIfNeeded);
}

ScheduleCard* SchedHomeV::card(int64_t id) const { return m_cards.value(id); }

bool SchedHomeV::reachable(const ModuleVM& m) const {
    return m.localStatus == WSReconnectStatus::connected || m.isCloudAccessEnabled();
}

void SchedHomeV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Schedules"));
    m_new->setText(tr("New"));
    m_emptyTitle->setText(tr("No schedules yet"));
    m_emptyText->setText(
        tr("Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval."));
    m_emptyAdd->setText(tr("Create your first schedule"));
}

void SchedHomeV::moduleChanged(const ModuleVM&) { redraw(); }

void SchedHomeV::redraw() {
    const ModuleVM* m = module();
    if (!m) return;
    const DeviceClock clock = scheduleClockForModule(*m, m_now);
    const bool local = m->localStatus == WSReconnectStatus::connected;
    m_strip->setClock(clock, local && m->hasLocalIp(), reachable(*m));

    const QList<ScheduleM>& list = m->schedList();
    QList<int64_t> order;
    QHash<int64_t, ScheduleCard*> kept;
    for (const ScheduleM& s : list) {
        const int64_t id = s.id.value_or(0);
        if (kept.contains(id)) continue;  // one card per id
        ScheduleCard* card = m_cards.take(id);
        if (!card) {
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
            card = new ScheduleCard(QStringLiteral("%1.card.%2:%3").arg(objectName(), m->mid).arg(id), std::move(a));
        }
        card->setData(s, clock, m_now);
        kept.insert(id, card);
        order << id;
    }
    for (ScheduleCard* gone : std::as_const(m_cards)) gone->deleteLater();
    m_cards = kept;
    if (order != m_order) {
        for (ScheduleCard* c : std::as_const(m_cards)) m_list->removeWidget(c);
        int at = m_list->indexOf(m_empty);
        for (int64_t id : order) m_list->insertWidget(at++, m_cards.value(id));
        m_order = order;
    }
    m_empty->setVisible(list.isEmpty());
    if (list.isEmpty()) {
        const int h = m_scroll->viewport()->height();
        m_empty->setMinimumHeight(h > 280 ? h - 130 : h);
    }
    const bool full = schedule::atLimit(m->protocolGeneration, list.size());
    m_new->setEnabled(!full);
}

void SchedHomeV::tick() {
    m_now = clockNow(context());
    redraw();
    refreshClockIfNeeded();
}

void SchedHomeV::refreshClockIfNeeded() {
    const ModuleVM* m = module();
    if (!m) return;
    if (shouldAutomaticallyRefreshDeviceClock(clockNow(context()), m->uat, m->time)) refreshClock(false);
}

void SchedHomeV::refreshClock(bool force) {
    const ModuleVM* m = module();
    if (!m || !context().commands) return;
    const Micros at = clockNow(context());
    if (!m_gate.mayStart(at, reachable(*m), force)) return;
    m_gate.started(at);
    start(context().commands->collections().readScheduleClock(*m), [this](Outcome) {
        m_gate.finished();
        m_now = clockNow(context());
        redraw();
    }, [this](std::exception_ptr) {
        m_gate.finished();
        m_now = clockNow(context());
        redraw();
    });
}

void SchedHomeV::showOutcome(const Outcome& outcome, const QString& success) {
    if (!context().dialogs) return;
    if (outcome.ok)
        context().dialogs->toast(success, false);
    else
        context().dialogs->errorNotice(outcome.error, std::chrono::seconds(4));
}

void SchedHomeV::onAdd() {
    const ModuleVM* m = module();
    if (!m || !context().navigator) return;
    const int gen = m->protocolGeneration;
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
    const ModuleVM vm = *m;
    Commands* commands = context().commands;
    const Outcome outcome = co_await commands->collections().saveSchedule(vm, changed);
    if (!self) co_return;
    showOutcome(outcome, tr("Saved"));
}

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
        if (yes != true || !m || !context().commands) return;
        start(context().commands->collections().deleteSchedule(*m, schedule.id.value_or(0)),
              [this](Outcome out) { showOutcome(out, tr("Deleted")); });
    });
}

void SchedHomeV::syncClock() {
    const ModuleVM* m = module();
    if (!m || m_syncing) return;
    m_syncing = true;
    start(syncScheduleDeviceClock(QPointer<QWidget>(this), context(), *m), [this](bool) {
        m_syncing = false;
        m_now = clockNow(context());
        redraw();
    });
}

}  // namespace halvo
