/*
 * Builds the schedule editor page and turns its taps into edits of one working copy, copy(). Most
 * handlers write to that copy and end in changed(), which queues redraw(); that replaces the whole
 * scroll body with a new one from buildBody(), so the widgets are throwaway views and the copy
 * holds the truth. Pickers and dialogs run as coroutines given to start(), whose callbacks check
 * the copy again before writing. Module news, a return to the foreground and an expiry timer renew
 * m_reference, the instant the clock strip is measured against. runSave() checks the copy and
 * sends it to the module.
 */
#include "ui/schedule/SchedEditV.h"

#include "app/l10n/Formats.h"
#include "app/modes/AppLifecycle.h"
#include "core/log/LogA.h"
#include "core/module/CIcon.h"
#include "core/schedule/ScheduleNextRun.h"
#include "core/time/Clock.h"
#include "core/util/Digits.h"
#include "core/util/DisplayText.h"
#include "core/util/TextForm.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "net/vm/ModuleWatch.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/kit/form/WCardList.h"
#include "ui/kit/form/WPickers.h"
#include "ui/kit/form/WSheetFrame.h"
#include "ui/schedule/OutputTimelinePreview.h"
#include "ui/schedule/ScheduleClockStrip.h"
#include "ui/schedule/ScheduleClockSync.h"
#include "ui/schedule/ScheduleParts.h"
#include "ui/schedule/SchedulePickers.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// What a line edit holds at most (Qt's default limit): a longer name is shown cut.
constexpr qsizetype kLineEditMostChars = 32767;

// A first run in whole seconds as an instant; none past what microseconds hold.
std::optional<Micros> epochSeconds(int64_t s) {
    // The builtin reports overflow by returning true, so the largest second that passes is
    // 9223372036854; one more gives none. Both callers in this file then fall back to the current
    // time, which keeps an absurd first run from a module from wrapping into a wrong date.
    int64_t us = 0;
    if (__builtin_mul_overflow(s, int64_t{1000000}, &us)) return std::nullopt;
    return ts::fromEpochMicros(us);
}

// The page reads its current time through here, and the constructor takes the expiry timer from
// the same choice of clock. A clock given in the context therefore governs the countdown, the
// default windows and the expiry together.
Micros editorNow(const ScreenContext& ctx) { return ctx.clock ? ctx.clock->now() : Clock::defaultClock().now(); }

// Letter spacing can't be set on the label directly: font() gives a read-only reference, so the
// font is copied, changed and set again.
QLabel* editorSectionLabel(const QString& text) {
    auto* l = new QLabel(text.toUpper());
    l->setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    l->setFont(f);
    return l;
}

// Plain text keeps markup characters in the string visible as typed. The colour is read once here,
// so the label follows a theme change only when the body is built again.
QLabel* mutedLabel(const QString& text) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    l->setPalette(pal);
    return l;
}

// A warning line in the error colour: a warning glyph and the text on a light tint.
QWidget* hintRow(QLabel* text) {
    // The tint needs setAutoFillBackground(true), since a plain child widget doesn't paint its
    // Window colour by default. The layout takes the label over, so the caller must not delete it.
    // Both palette colours are fixed at this moment, while the glyph asks for its colour through a
    // function.
    const ColorScheme& c = Theme::colors();
    auto* box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette bg = box->palette();
    bg.setColor(QPalette::Window, Theme::blend(c.error, c.surface, 0.08));
    box->setPalette(bg);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
    row->setSpacing(Space::s);
    auto* icon = new GlyphWidget(Glyph::Warning, Size::iconM);
    icon->setColorFn([](const ColorScheme& cs) { return cs.error; });
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    QPalette fg = text->palette();
    fg.setColor(QPalette::WindowText, c.error);
    text->setPalette(fg);
    row->addWidget(icon);
    row->addWidget(text, 1);
    return box;
}

// A start time or a window: a clock glyph, the time and a small remove control.
SchedulePill* timePill(const QString& name, const QString& text) {
    // The pill isn't checkable, so a tap is just a click and leaves no pressed state behind.
    // buildBody() reaches the remove button with findChild<IconButton*>(), so that button must
    // stay the first and only IconButton inside the pill.
    auto* pill = new SchedulePill(name, text, Glyph::Clock);
    pill->setCheckable(false);
    auto* x = new IconButton(Glyph::Close, name + QStringLiteral(".remove"), nullptr, 28, 14);
    // A free function has no tr() of its own. Spelling out the class as context lets this string
    // share its translation with the "Remove" used in buildBody().
    x->setAccessibleName(QCoreApplication::translate("halvo::SchedEditV", "Remove"));
    pill->setTrailing(x);
    return pill;
}

QString clockTime(int64_t minutes) { return ScheduleM::toHM(minutes); }

}  // namespace

// A missing schedule in the arguments becomes an empty ScheduleM. The order of the body matters:
// the scroll area must exist before retranslate() draws into it, and the timer before
// armClockExpiry() starts it.
SchedEditV::SchedEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : EditorPage<ScheduleM>(ctx, QStringLiteral("scheduleEditorPage"), args.valueAs<ScheduleM>().value_or(ScheduleM{}),
                            {}, parent),
      m_mid(args.mid), m_reference(editorNow(ctx)) {
    followModuleLink(m_mid);
    if (const ModuleVM* m = module()) {
        // The two fallbacks differ on purpose of the comparison: a copy without an id counts as -1
        // and a listed schedule without one as -2, so two missing ids never match. The page is new
        // unless a listed schedule has the same id, and isDirty() relies on that flag.
        const int64_t id = copy().id.value_or(-1);
        m_isNew = true;
        for (const ScheduleM& s : m->schedList())
            if (s.id.value_or(-2) == id) m_isNew = false;
    }
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // With no sideways scrolling the content has to fit the width, which is why the longer labels
    // wrap and the time pills sit in a FlowLayout.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formLayout()->addWidget(m_scroll, 1);
    m_strip = nullptr;

    // A changed module may carry a new clock reading as well as new outputs or sensors.
    // renewReference() therefore both redraws and sets the expiry timer again.
    auto* watch = new ModuleWatch(ctx.modules, m_mid, this);
    connect(watch, &ModuleWatch::changed, this, [this] {
        renewReference();
    });
    // Only the return to the foreground matters: the reference instant may have aged while the app
    // was away, and the strip would go on showing a clock judged against that older time.
    connect(&AppLifecycle::instance(), &AppLifecycle::foregroundChanged, this, [this](bool fg) {
        if (fg) renewReference();
    });
    Clock& clock = ctx.clock ? *ctx.clock : Clock::defaultClock();
    m_expiry = clock.createTimer(this);
    m_expiry->setSingleShot(true);
    // On expiry the reference moves on and the strip is drawn again. The timer isn't armed anew,
    // because the deadline has just passed and armClockExpiry() would return without starting it;
    // the next module change does that.
    connect(m_expiry, &Timer::timeout, this, [this] {
        m_reference = editorNow(context());
        scheduleRedraw();
    });
    // Must come before retranslate(), which draws at once: the periodic section reads m_period and
    // m_countdown, and both are filled here.
    refreshPeriodDisplay();
    retranslate();
    armClockExpiry();
    edited();
    setSaveAlwaysOn(true);
}

// Gives null when the module can't be found, so no page opens for it. A schedule in the arguments
// is edited as it is; without one, a new schedule with an id chosen from the module's generation
// and present list goes into a copy of the arguments, leaving the caller's untouched.
SchedEditV* SchedEditV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    const ModuleVM* m = ctx.modules ? ctx.modules->find(args.mid) : nullptr;
    if (!m) return nullptr;
    if (args.valueAs<ScheduleM>()) return new SchedEditV(ctx, args);
    ScreenArgs withNew = args;
    withNew.value = schedule::newSchedule(schedule::firstAvailableId(m->protocolGeneration, m->schedList()));
    return new SchedEditV(ctx, withNew);
}

// Looked up on each call and null when the module isn't there. Handlers ask again after a picker
// closes instead of keeping the pointer, since the model may have changed while the user was
// choosing.
const ModuleVM* SchedEditV::module() const { return context().modules ? context().modules->find(m_mid) : nullptr; }

// Compares the two schedules in their serialised form, so setting a value and then setting it back
// leaves the page clean. A new schedule is dirty even before its first edit.
bool SchedEditV::isDirty() const { return m_isNew || dumpJson(copy().toMap()) != dumpJson(original().toMap()); }

bool SchedEditV::isClockExpiryArmed() const { return m_expiry && m_expiry->isActive(); }

// The body's texts are set only in buildBody(), so a language change needs a full rebuild. It
// calls redraw() directly and not through the queue, which also gives the constructor its first
// body.
void SchedEditV::retranslate() {
    EditorPage<ScheduleM>::retranslate();
    setTitle(tr("Edit schedule"));
    redraw();
}

// The layout direction decides, not the language: right-to-left layouts get the readable form,
// others hh:mm:ss. The timeline preview receives this method as its formatter.
QString SchedEditV::formatDuration(int64_t seconds) const {
    if (layoutDirection() == Qt::RightToLeft) return ScheduleM::duration_to_readable(seconds);
    return schedule::hhmmss(seconds);
}

// The closing step of an edit, to be called after the copy is written. Handlers that touch the
// type, period or first run call refreshPeriodDisplay() before it, as the redraw doesn't compute
// those values again.
void SchedEditV::changed() {
    edited();
    scheduleRedraw();
}

void SchedEditV::scheduleRedraw() {
    // The sections are rebuilt after the event that changed the schedule has finished: the
    // button or field that delivered it must not be deleted under its own signal.
    if (m_redrawPending) return;
    // Several changes within one event end in a single rebuild, as the flag stays set until
    // redraw() clears it. Passing the page as the context object drops the queued call if the page
    // is destroyed first.
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

// Use this when the clock reading or its age may have changed; unlike changed(), it doesn't mark
// an edit. The reference is set before the redraw is queued, so the new strip is measured against
// the new instant.
void SchedEditV::renewReference() {
    m_reference = editorNow(context());
    scheduleRedraw();
    armClockExpiry();
}

// Stopping first means a module without a usable reading leaves no old timer running. The limit is
// the reading's time plus 600 s and 1 ms: a reading taken at 12:00:00 expires at 12:10:00.001.
void SchedEditV::armClockExpiry() {
    m_expiry->stop();
    const ModuleVM* m = module();
    if (!m || !m->time || *m->time <= 0 || !m->uat) return;
    // Stale strictly after 600 s: the redraw lands just past that.
    const Micros deadline = *m->uat + std::chrono::microseconds(600001000);
    const Micros now = editorNow(context());
    if (deadline <= now) return;
    // Rounded up, so the timer isn't asked to fire before the deadline: 1500 microseconds left
    // become 2 ms. Rounding down would eat into the 1 ms margin and could redraw while the reading
    // still counts as fresh.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    m_expiry->start(left);
}

// The schedule stores its period as one number; the value and unit shown, and the days, hours and
// minutes to the next run, are derived from it here. Call it after changing type, period or first
// run and before the redraw, or the page shows the former values.
void SchedEditV::refreshPeriodDisplay() {
    m_period = schedule::periodDisplayFor(copy());
    m_countdown = calcIntervalDiffs(copy(), editorNow(context()));
}

// Clearing the flag first lets a change made during the rebuild queue another one. Focus, cursor
// and scroll position are saved before the old body goes, because the focused widget is deleted
// with it; only its object name survives to find its successor.
void SchedEditV::redraw() {
    m_redrawPending = false;
    QWidget* focused = QApplication::focusWidget();
    // A focus outside this page gives an empty name, so a rebuild doesn't pull the focus away from
    // a dialog or another page.
    const QString focusName = focused && isAncestorOf(focused) ? focused->objectName() : QString();
    int cursor = -1;
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) cursor = edit->cursorPosition();
    const int scrollY = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    QWidget* body = buildBody();
    m_scroll->setWidget(body);  // deletes the old body
    m_body = body;
    m_scroll->verticalScrollBar()->setValue(scrollY);
    if (!focusName.isEmpty())
        if (auto* w = body->findChild<QWidget*>(focusName)) {
            // Each accepted digit in the period field causes a rebuild, so without this the user
            // would lose the field after one key. It works because buildBody() gives the new
            // widgets the same object names as the old.
            w->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(w); edit && cursor >= 0) edit->setCursorPosition(cursor);
        }
}

// Reads the copy and the module and writes neither; the new body goes to the scroll area, which
// owns it. The module may be null, so each use is guarded. Click handlers capture a row's index,
// never a reference into the lists, and an index is good only until the next rebuild, which is why
// the handlers check it again.
QWidget* SchedEditV::buildBody() {
    const ScheduleM& s = copy();
    const ModuleVM* m = module();
    const QString p = objectName() + u'.';
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::xxl);
    col->setSpacing(Space::s);
    const auto section = [col](const QString& caption) {
        col->addSpacing(Space::s);
        col->addWidget(editorSectionLabel(caption));
    };

    // 1. The clock strip.
    m_strip = new ScheduleClockStrip(p + QStringLiteral("clockStrip"));
    if (m) {
        // The module counts as reachable over an open local connection or through the cloud, the
        // same test refreshClock() makes before it reads. The clock is judged at m_reference, not
        // at the present moment, so it changes state only when the reference is renewed.
        const bool local = m->localStatus == WSReconnectStatus::connected;
        const bool reach = local || m->isCloudAccessEnabled();
        m_strip->setClock(scheduleClockForModule(*m, m_reference), local && m->hasLocalIp(), reach);
    }
    connect(m_strip, &ScheduleClockStrip::syncClicked, this, &SchedEditV::syncClock);
    connect(m_strip, &ScheduleClockStrip::checkAgainClicked, this, &SchedEditV::refreshClock);
    col->addWidget(m_strip);

    // 2. The name card.
    const QString name = s.name.value_or(QString()).trimmed();
    auto* nameCard = new ScheduleRowCard(p + QStringLiteral("name"), Glyph::Label);
    nameCard->setTexts(tr("Schedule name"), name.isEmpty() ? tr("Enter a schedule name") : text::forDisplay(name));
    nameCard->setError(name.isEmpty());
    nameCard->setChevron(false);
    auto* nameEdit = new IconButton(Glyph::Pencil, p + QStringLiteral("nameEdit"));
    nameEdit->setAccessibleName(tr("Schedule name"));
    nameEdit->setFocusPolicy(Qt::NoFocus);  // the card itself takes the focus
    nameCard->addTrailing(nameEdit);
    connect(nameCard, &QAbstractButton::clicked, this, &SchedEditV::editName);
    connect(nameEdit, &QAbstractButton::clicked, this, &SchedEditV::editName);
    col->addWidget(nameCard);

    // 3. The type.
    section(tr("Schedule type"));
    auto* types = new QHBoxLayout;
    types->setSpacing(Space::s);
    // A schedule without a type is drawn as weekly, with the weekly pill checked, though the copy
    // itself isn't given a type by drawing it.
    const bool weekly = s.type == SchedIntervalType::Weekly || !s.type;
    const bool periodic = s.type == SchedIntervalType::Periodic;
    auto* weeklyPill = new SchedulePill(p + QStringLiteral("typeWeekly"), tr("Weekly"), Glyph::Calendar);
    auto* periodicPill = new SchedulePill(p + QStringLiteral("typePeriodic"), tr("Periodic"), Glyph::Repeat);
    periodicPill->setAccent([](const ColorScheme& cs) { return cs.tertiary.isValid() ? cs.tertiary : cs.secondary; });
    weeklyPill->setChecked(weekly);
    periodicPill->setChecked(periodic);
    // A tap on the chosen pill keeps it chosen.
    connect(weeklyPill, &QAbstractButton::clicked, this, [this, weeklyPill] {
        weeklyPill->setChecked(true);
        changeType(SchedIntervalType::Weekly);
    });
    connect(periodicPill, &QAbstractButton::clicked, this, [this, periodicPill] {
        periodicPill->setChecked(true);
        changeType(SchedIntervalType::Periodic);
    });
    types->addWidget(weeklyPill, 1);
    types->addWidget(periodicPill, 1);
    col->addLayout(types);

    // 4. Days and starts, or period, first run and windows.
    if (weekly) {
        // This caption stays English except in Persian.
        const QString daysCaption = QLocale().language() == QLocale::Persian ? tr("Days of Week")
                                                                             : QStringLiteral("Days of Week");
        section(daysCaption);
        auto* days = new QHBoxLayout;
        days->setSpacing(Space::xs);
        const auto selected = s.customWeekDayIsSelected();
        // The position in this table is the weekday bit, and the week starts on Saturday: bit 0 is
        // Saturday, bit 2 Monday, bit 6 Friday. QT_TR_NOOP only marks the texts for translation;
        // tr(names[bit]) translates them when the chip is made. Reordering the table would
        // mislabel the stored days.
        static const char* const names[] = {QT_TR_NOOP("Sa"), QT_TR_NOOP("Su"), QT_TR_NOOP("Mo"), QT_TR_NOOP("Tu"),
                                            QT_TR_NOOP("We"), QT_TR_NOOP("Th"), QT_TR_NOOP("Fr")};
        for (int bit = 0; bit < 7; ++bit) {
            auto* chip = new SchedulePill(p + QStringLiteral("day%1").arg(bit), tr(names[bit]));
            chip->setRound(true);
            chip->setChecked(selected[size_t(bit)]);
            connect(chip, &QAbstractButton::clicked, this, [this, bit](bool on) { setWeekday(bit, on); });
            days->addWidget(chip);
        }
        days->addStretch(1);
        col->addLayout(days);
        section(tr("Start times"));
        if (s.starts.isEmpty()) col->addWidget(mutedLabel(tr("No start time selected")));
        auto* startsBox = new QWidget;
        auto* starts = new FlowLayout(startsBox, Space::s);
        for (int i = 0; i < s.starts.size(); ++i) {
            auto* t = timePill(p + QStringLiteral("start%1").arg(i), clockTime(s.starts[i]));
            connect(t, &QAbstractButton::clicked, this, [this, i] { editStartTime(i); });
            connect(t->findChild<IconButton*>(), &QAbstractButton::clicked, this, [this, i] { removeStartTime(i); });
            starts->addWidget(t);
        }
        // The box gets a parent only when it is added to the column. An empty one would still take
        // up a gap there, so it is deleted by hand instead, together with its layout. The box for
        // time ranges is treated the same way.
        if (!s.starts.isEmpty()) col->addWidget(startsBox);
        else delete startsBox;
        auto* add = makeButton(ButtonKind::Outlined, p + QStringLiteral("addStart"), nullptr, Glyph::Plus);
        add->setText(tr("Add start time"));
        connect(add, &QPushButton::clicked, this, &SchedEditV::addStartTime);
        col->addWidget(add);
    } else if (periodic) {
        section(tr("Repeat every"));
        auto* periodCard = new QWidget;
        auto* row = new QHBoxLayout(periodCard);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::s);
        auto* repeatIcon = new GlyphWidget(Glyph::Repeat, Size::iconL);
        repeatIcon->setColorFn([](const ColorScheme& cs) { return cs.tertiary.isValid() ? cs.tertiary : cs.secondary; });
        auto* repeatText = new QLabel(tr("Repeat every"));
        repeatText->setFont(Theme::font(TextStyle::TitleSmall, QFont::Bold));
        // QString::number() writes plain digits without group separators, so the text can be
        // parsed again when the user edits it.
        auto* field = new QLineEdit(QString::number(m_period.value));
        field->setObjectName(p + QStringLiteral("periodValue"));
        field->setAlignment(Qt::AlignCenter);
        field->setFixedWidth(90);
        field->setLayoutDirection(Qt::LeftToRight);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setAccessibleName(tr("Repeat every"));
        // textEdited reports typing only, not text set by code. Other digit forms are turned into
        // ASCII first. An empty text or 0 is ignored without a redraw, so the user can clear the
        // field and type 12: the empty step changes nothing, then 1 and 12 are each applied.
        connect(field, &QLineEdit::textEdited, this, [this](const QString& text) {
            bool ok = false;
            const qlonglong v = digits::toAscii(text.trimmed()).toLongLong(&ok, 10);
            if (ok && v > 0) setPeriodValue(v);
        });
        auto* unit = new QComboBox;
        unit->setObjectName(p + QStringLiteral("periodUnit"));
        unit->addItem(tr("Day"), int(schedule::PeriodDisplayUnit::days));
        unit->addItem(tr("Hour"), int(schedule::PeriodDisplayUnit::hours));
        unit->addItem(tr("Minute"), int(schedule::PeriodDisplayUnit::minutes));
        // A period that is no whole number of minutes (from a module) shows its seconds.
        if (m_period.unit == schedule::PeriodDisplayUnit::seconds)
            unit->addItem(tr("Second"), int(schedule::PeriodDisplayUnit::seconds));
        // Runs after the items are in, including the one for seconds: findData() gives -1 for a
        // unit without an item, and the box would then show no choice.
        unit->setCurrentIndex(unit->findData(int(m_period.unit)));
        unit->setAccessibleName(tr("Repeat every"));
        // activated fires for the user's choice and not for setCurrentIndex() above, so building
        // the box doesn't edit the schedule. The unit comes from the item's data, which keeps it
        // independent of the order of the items.
        connect(unit, &QComboBox::activated, this, [this, unit](int index) {
            setPeriodUnit(schedule::PeriodDisplayUnit(unit->itemData(index).toInt()));
        });
        row->addWidget(repeatIcon);
        row->addWidget(repeatText);
        row->addStretch(1);
        row->addWidget(field);
        row->addWidget(unit);
        col->addWidget(periodCard);

        // A first run that is missing or too large for microseconds is shown as the current time.
        // pickFirstRun() uses the same fallback, so the picker opens on the date the card shows.
        const Micros first = (s.firstEpoch ? epochSeconds(*s.firstEpoch) : std::nullopt)
                                 .value_or(editorNow(context()));
        auto* firstRun = new ScheduleRowCard(p + QStringLiteral("firstRun"), Glyph::Calendar);
        firstRun->setTexts(tr("Start Time"), tr("In %1 days, %2 hours and %3 minutes")
                                                 .arg(QLocale().toString(qlonglong(m_countdown[0])),
                                                      QLocale().toString(qlonglong(m_countdown[1])),
                                                      QLocale().toString(qlonglong(m_countdown[2]))));
        firstRun->setValue(ltrIsolated(formatScheduleDateTime(
                               QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(first), Qt::LocalTime), QLocale())),
                           false, false);
        connect(firstRun, &QAbstractButton::clicked, this, &SchedEditV::pickFirstRun);
        col->addWidget(firstRun);

        // Time ranges are offered only for periods shown in a unit below a day. setPeriodUnit()
        // clears them when days are chosen, so none stay behind unseen.
        if (m_period.unit != schedule::PeriodDisplayUnit::days) {
            section(tr("Time Range"));
            if (s.starts.isEmpty()) col->addWidget(mutedLabel(tr("No time ranges")));
            auto* rangesBox = new QWidget;
            auto* ranges = new FlowLayout(rangesBox, Space::s);
            // Starts and ends are parallel lists joined by index: range 1 runs from starts[1] to
            // ends[1]. A module may send fewer ends than starts, so the loop follows the starts.
            for (int i = 0; i < s.starts.size(); ++i) {
                // A window whose end is missing shows its start alone.
                const QString text = i < s.ends.size()
                                         ? tr("%1 to %2").arg(clockTime(s.starts[i]), clockTime(s.ends[i]))
                                         : clockTime(s.starts[i]);
                auto* t = timePill(p + QStringLiteral("range%1").arg(i), text);
                connect(t, &QAbstractButton::clicked, this, [this, i] { upsertRange(i); });
                connect(t->findChild<IconButton*>(), &QAbstractButton::clicked, this, [this, i] { removeRange(i); });
                ranges->addWidget(t);
            }
            if (!s.starts.isEmpty()) col->addWidget(rangesBox);
            else delete rangesBox;
            auto* add = makeButton(ButtonKind::Outlined, p + QStringLiteral("addRange"), nullptr, Glyph::Plus);
            add->setText(tr("Add time range"));
            connect(add, &QPushButton::clicked, this, [this] { upsertRange(std::nullopt); });
            col->addWidget(add);
        }
    }

    // 5. Outputs.
    section(tr("Outputs"));
    const QList<ZoneM> zones = s.zones.value_or(QList<ZoneM>{});
    if (zones.isEmpty()) {
        col->addWidget(named(mutedLabel(tr("No output selected")), QStringLiteral("noOutputs")));
    } else {
        auto* list = new WCardList(p + QStringLiteral("zones"), WCardList::Arrangement::vertical);
        list->setReorderable(zones.size() > 1);
        for (int i = 0; i < zones.size(); ++i) {
            const ZoneM& z = zones[i];
            auto* row = new ScheduleRowCard(p + QStringLiteral("zone%1.open").arg(i), Glyph::Output);
            // Without a module an empty ModuleVM stands in, so the row still gets a name made from
            // the output's id. The wait is mentioned only for a step that has one.
            row->setTexts(scheduleOutputName(m ? *m : ModuleVM{}, z.subNodeId),
                          z.delay != 0 ? z.getDurationDelay() : z.getDuration());
            // The output's own icon; "toggle1" for an output without one or one the module
            // does not know.
            const std::optional<ModuleDOut> out = m ? m->getSwichById(z.subNodeId) : std::nullopt;
            row->setIcon(out && out->icon ? out->icon : &CIcon::toggle1());
            // Only a command that is present and not 1 gets the error colour. Steps added on this
            // page carry 1, and a step without a command keeps the normal look.
            if (z.cmd && *z.cmd != 1) row->setAccent([](const ColorScheme& cs) { return cs.error; });
            if (zones.size() > 1) {
                auto* handle = new GlyphWidget(Glyph::DragHandle, Size::iconL);
                handle->setColorFn([](const ColorScheme& cs) { return cs.onSurfaceVariant; });
                handle->setCursor(Qt::OpenHandCursor);
                handle->setToolTip(tr("Drag or press Alt+Up / Alt+Down to move"));
                row->setLeading(handle);
            }
            auto* del = new IconButton(Glyph::Trash, p + QStringLiteral("zone%1.delete").arg(i));
            del->setColorFn([](const ColorScheme& cs) { return cs.error; });
            del->setAccessibleName(tr("Delete"));
            row->addTrailing(del);
            connect(row, &QAbstractButton::clicked, this, [this, i] { editZone(i); });
            connect(del, &QAbstractButton::clicked, this, [this, i] { deleteZone(i); });
            list->addCard(row);
        }
        // Example with three outputs: dragging the first to the end reports from 0, to 2, and
        // becomes moveZone(0, 3); dragging the last to the top reports from 2, to 0, and is passed
        // on unchanged. Without the added 1, a downward move would land one place short.
        connect(list, &WCardList::moved, this, [this](int from, int to) {
            // The list reports the position after the move; the editor's reorder counts it
            // before the removal.
            moveZone(from, to > from ? to + 1 : to);
        });
        col->addWidget(list);
    }
    auto* addZoneButton = makeButton(ButtonKind::Outlined, p + QStringLiteral("addZone"), nullptr, Glyph::Plus);
    addZoneButton->setText(tr("Add Output"));
    connect(addZoneButton, &QPushButton::clicked, this, &SchedEditV::addZone);
    col->addWidget(addZoneButton);
    if (!zones.isEmpty()) {
        auto* preview = new OutputTimelinePreview(p + QStringLiteral("timeline"));
        // The formatter captures the page, which is sound because the preview sits inside the
        // page's body and doesn't outlive it. Without a known start time the preview shows offsets
        // in place of clock times.
        preview->setData(zones, m ? *m : ModuleVM{}, schedule::timelineStartSecondOfDay(s),
                         [this](int64_t secs) { return formatDuration(secs); });
        connect(preview, &OutputTimelinePreview::laneTapped, this, [this](int i) { editZone(i); });
        col->addWidget(new AppCard(preview));
    } else {
        col->addWidget(hintRow(named(new QLabel(tr("No output selected")), QStringLiteral("noOutputsHint"))));
    }

    // 6. Seasonal settings.
    section(tr("Seasonal settings"));
    // Comparing the optional with true treats a missing setting as disabled. When enabled without
    // a percentage, the card shows 100.
    const bool esa = s.enabledSeasonalAdjust == true;
    auto* seasonal = new ScheduleRowCard(p + QStringLiteral("seasonal"), Glyph::Leaf);
    seasonal->setAccent([](const ColorScheme& cs) { return cs.tertiary.isValid() ? cs.tertiary : cs.secondary; });
    seasonal->setTexts(tr("Seasonal settings"),
                       esa ? tr("Adjusts watering durations seasonally") : tr("Use base durations year-round"));
    seasonal->setValue(esa ? tr("Enabled %1%").arg(s.seasonalAdjust.value_or(100)) : tr("Disabled"), true, esa);
    connect(seasonal, &QAbstractButton::clicked, this, &SchedEditV::editSeasonalAdjust);
    col->addWidget(seasonal);

    // 7. Sensor conditions, when the module has current-generation sensors.
    if (m && m->sensors_v1 && !m->sensors_v1->isEmpty()) {
        section(tr("Sensors"));
        if (s.ifs.isEmpty()) col->addWidget(mutedLabel(tr("No sensor conditions")));
        for (int i = 0; i < s.ifs.size(); ++i) {
            const IfDIO& cond = s.ifs[i];
            // A condition names its sensor value by two numbers, the sensor's id and the value's
            // index. If the module no longer has that pair, the row shows "?" and can still be
            // removed.
            const auto value = m->getSensorById(cond.i.value_or(0), cond.i2.value_or(0));
            // Seventeen significant digits are enough to tell any two doubles apart. The next line
            // makes whole numbers look like decimals: 25 becomes "25.0", while 0.5 stays as it is
            // and 1e+20 is left alone because of its exponent.
            QString number = QString::number(cond.v.value_or(0), 'g', 17);
            if (!number.contains(u'.') && !number.contains(u'e')) number += QStringLiteral(".0");
            const QString text = QStringLiteral("%1 (%2) %3 %4")
                                     .arg(value ? value->name.value_or(QString()) : QStringLiteral("?"),
                                          value && value->type ? value->type->toStringFa() : QString(),
                                          cond.c == 1 ? tr("greater than") : tr("less than"), number);
            auto* r = new QHBoxLayout;
            r->setSpacing(Space::s);
            // A comparison of 1 means greater than; other values are drawn as less than.
            // addCondition() stores 1 or -1 to match.
            auto* arrow = new GlyphWidget(cond.c == 1 ? Glyph::ArrowUp : Glyph::ArrowDown, Size::iconM);
            if (cond.c == 1)
                arrow->setColorFn([](const ColorScheme& cs) { return cs.primary; });
            else
                arrow->setColorFn([](const ColorScheme& cs) { return cs.tertiary.isValid() ? cs.tertiary : cs.secondary; });
            auto* l = new QLabel(text);
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            l->setObjectName(p + QStringLiteral("condition%1").arg(i));
            auto* x = new IconButton(Glyph::Close, p + QStringLiteral("condition%1.remove").arg(i));
            x->setColorFn([](const ColorScheme& cs) { return cs.error; });
            x->setAccessibleName(tr("Remove"));
            connect(x, &QAbstractButton::clicked, this, [this, i] { removeCondition(i); });
            r->addWidget(arrow);
            r->addWidget(l, 1);
            r->addWidget(x);
            col->addLayout(r);
        }
        auto* add = makeButton(ButtonKind::Outlined, p + QStringLiteral("addCondition"), nullptr, Glyph::Plus);
        add->setText(tr("Add sensor condition"));
        connect(add, &QPushButton::clicked, this, &SchedEditV::addCondition);
        col->addWidget(add);
    }
    col->addStretch(1);
    return body;
}

// ---- operations ----------------------------------------------------------------------------

void SchedEditV::editName() {
    EditNameOptions o;
    o.initialName = copy().name.value_or(QString());
    o.prefixIcon = Glyph::Label;
    // The dialog's answer is compared with the text as the field could show it. A stored name of
    // 40,000 characters comes back as its first 32,767; that equals `shown`, so the copy keeps the
    // full name. No answer means the dialog was cancelled.
    start(dEditName2(tr("Schedule name"), o), [this, shown = o.initialName->left(kLineEditMostChars)](
                                                    std::optional<QString> name) {
        // Confirmed as shown: a name longer than the field holds (from a module) stays whole.
        if (!name || *name == shown) return;
        copy().name = *name;
        changed();
    });
}

void SchedEditV::changeType(SchedIntervalType t) {
    // Rounded down to whole seconds, the unit in which the schedule keeps its first run. The
    // shared changeType() edits the copy in place, so the derived period and countdown have to be
    // refreshed after it.
    const int64_t now = std::chrono::floor<std::chrono::seconds>(editorNow(context())).time_since_epoch().count();
    schedule::changeType(copy(), t, now);
    refreshPeriodDisplay();
    changed();
}

// The seven flags are read as a set, one is changed and the set is written back, which leaves the
// other days alone. Bit 0 is Saturday and 6 is Friday; the range check keeps a wrong bit from
// indexing outside the array.
void SchedEditV::setWeekday(int bit, bool on) {
    auto days = copy().customWeekDayIsSelected();
    if (bit < 0 || bit > 6) return;
    days[size_t(bit)] = on;
    copy().setCustomWeekDayIsSelected(days);
    changed();
}

// Times go in and come out as minutes since midnight, so 06:00 is 360; no value means the user
// cancelled. On this page only the end of a time range passes true for endOfDay.
QCoro::Task<std::optional<int>> SchedEditV::pickTime(int minutes, QString help, bool endOfDay) {
    return pickScheduleTime(this, minutes, std::move(help), endOfDay);
}

void SchedEditV::addStartTime() {
    // The limit is checked before the picker opens, so the user doesn't choose a time in vain. The
    // message spells out 5 itself and has to be changed together with kMaxStartTimes.
    if (copy().starts.size() >= schedule::kMaxStartTimes) {
        if (context().dialogs) context().dialogs->info(tr("You can select at most 5 start times"));
        return;
    }
    start(pickTime(6 * 60, QString(), false), [this](std::optional<int> m) {
        if (!m) return;
        copy().starts.append(*m);
        changed();
    });
}

// The index is checked twice, since the list may have become shorter while the picker was open.
// Writing to a position past the end would be out of bounds.
void SchedEditV::editStartTime(int index) {
    if (index < 0 || index >= copy().starts.size()) return;
    start(pickTime(int(copy().starts[index]), QString(), false), [this, index](std::optional<int> m) {
        if (!m || index >= copy().starts.size()) return;
        copy().starts[index] = *m;
        changed();
    });
}

void SchedEditV::removeStartTime(int index) {
    if (index < 0 || index >= copy().starts.size()) return;
    copy().starts.removeAt(index);
    changed();
}

// Changes the number and keeps the unit on display. A value that gives no period leaves the copy
// as it was, and what the user typed stays in the field because nothing is redrawn; the message
// appears only for positive values, as zero or less isn't "too long".
void SchedEditV::setPeriodValue(int64_t value) {
    const std::optional<int64_t> period = schedule::periodSeconds(value, m_period.unit);
    if (!period) {
        if (value > 0) showError(tr("The period is too long"));
        return;
    }
    copy().period = *period;
    refreshPeriodDisplay();
    changed();
}

void SchedEditV::setPeriodUnit(schedule::PeriodDisplayUnit unit) {
    const std::optional<int64_t> period = schedule::periodSeconds(m_period.value, unit);
    if (!period) {
        showError(tr("The period is too long"));
        // The box already shows the unit the user chose, but the copy has kept its period. The
        // redraw sets the box back to the unit in m_period.
        scheduleRedraw();
        return;
    }
    copy().period = *period;
    // The time ranges are hidden for a period in days, so they are dropped here; otherwise they
    // would remain in the schedule where the user can't see or remove them.
    if (unit == schedule::PeriodDisplayUnit::days) {
        copy().starts.clear();
        copy().ends.clear();
    }
    refreshPeriodDisplay();
    changed();
}

void SchedEditV::pickFirstRun() {
    const Micros first =
        (copy().firstEpoch ? epochSeconds(*copy().firstEpoch) : std::nullopt).value_or(editorNow(context()));
    const QDateTime initial = QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(first), Qt::LocalTime);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(editorNow(context())), Qt::LocalTime);
    start(showDateAndTimePicker(this, initial, now), [this](std::optional<QDateTime> picked) {
        if (!picked) return;
        // The schedule keeps whole seconds, so milliseconds are dropped. The countdown on the card
        // depends on this value and is refreshed before the redraw.
        copy().firstEpoch = picked->toSecsSinceEpoch();
        refreshPeriodDisplay();
        changed();
    });
}

// With an index this edits that range, without one it adds a new range. Start and end are asked
// for one after the other, and the copy is touched only once both are known.
void SchedEditV::upsertRange(std::optional<int> index) {
    const ScheduleM& s = copy();
    int startAt = 0, endAt = 0;
    if (index) {
        if (*index < 0 || *index >= s.starts.size()) return;
        // Stored times are brought into 0 to 1440 before they reach the picker. A missing end is
        // proposed an hour after the start but not past midnight: a start of 23:30 is 1410, and
        // 1470 is cut to 1440.
        startAt = int(std::clamp<int64_t>(s.starts[*index], 0, ScheduleM::kMinutesPerDay));
        endAt = *index < s.ends.size() ? int(std::clamp<int64_t>(s.ends[*index], 0, ScheduleM::kMinutesPerDay))
                                       : std::min<int>(startAt + 60, 1440);
    } else {
        const QTime now = QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(editorNow(context())), Qt::LocalTime).time();
        // Proposes the current full hour: at 14:25 the range is 840 to 900, that is 14:00 to
        // 15:00. At 23:10 it is 1380 to 1440.
        startAt = now.hour() * 60;
        endAt = (now.hour() + 1) * 60;  // 24:00 in the last hour of the day
    }
    QPointer<SchedEditV> self(this);
    // The lambda captures nothing and takes all it needs as parameters, because parameters are
    // kept in the coroutine's frame while captures would die with the temporary lambda at the
    // first wait. The page may be closed during either picker, so the QPointer is tested after
    // each one.
    auto task = [](QPointer<SchedEditV> page, int from, int to) -> QCoro::Task<std::optional<std::pair<int, int>>> {
        if (!page) co_return std::nullopt;
        const std::optional<int> a = co_await page->pickTime(from, tr("Start Time"), false);
        if (!a || !page) co_return std::nullopt;
        const std::optional<int> b = co_await page->pickTime(to, tr("End Time"), true);
        if (!b || !page) co_return std::nullopt;
        co_return std::make_pair(*a, *b);
    }(self, startAt, endAt);
    start(std::move(task), [this, index](std::optional<std::pair<int, int>> picked) {
        if (!picked) return;
        std::optional<qsizetype> at;
        if (index) at = *index;
        // A refused pair, such as 10:00 to 09:00, brings up the message and ends without
        // changed(), so no edit is recorded.
        if (!schedule::upsertWindow(copy(), at, picked->first, picked->second)) {
            if (context().dialogs) context().dialogs->info(tr("End time must be after start time"));
            return;
        }
        changed();
    });
}

void SchedEditV::removeRange(int index) {
    schedule::removeWindow(copy(), index);
    changed();
}

// Adding takes two stages: pick an output, then set up its step in the output editor. The step
// joins the copy only when the editor returns one, so leaving either stage adds nothing.
void SchedEditV::addZone() {
    const ModuleVM* m = module();
    if (!m || !m->douts) return;
    const QList<ModuleDOut> candidates = schedule::outputsForNewStep(copy(), *m->douts);
    if (candidates.isEmpty()) {
        if (context().dialogs) context().dialogs->snackbar(tr("All outputs are already added."));
        return;
    }
    QList<PickerOption<int64_t>> options;
    for (const ModuleDOut& o : candidates) {
        // An output with a name shows it with the number as the second line; one without shows the
        // number alone. Ids count from 0 and the labels from 1, so id 0 reads "Output 1".
        const bool named = o.name && !o.name->isEmpty();
        const QString number = tr("Output %1").arg(text::plusOne(o.id));
        // The row builder below keeps this raw pointer and uses it when the picker makes its rows,
        // so the icon must live at least that long. It must not point into the local candidate
        // list.
        const CIcon* icon = o.icon ? o.icon : &CIcon::toggle1();
        options.append(PickerOption<int64_t>(o.id, named ? *o.name : number,
                                             named ? std::optional<QString>(number) : std::nullopt, Glyph::Output,
                                             nullptr, [icon](QWidget* parent) -> QWidget* {
                                                 return new OutputIconView(*icon, Size::iconL, parent);
                                             }));
    }
    const QString mid = m_mid;
    QPointer<SchedEditV> self(this);
    // As in upsertRange(), the coroutine gets its data as parameters and not as captures. After
    // the picker it tests the page, then looks up the module and the output again, since either
    // may have gone while the list was open.
    auto task = [](QPointer<SchedEditV> page, QList<PickerOption<int64_t>> opts,
                   QString title) -> QCoro::Task<std::optional<ZoneM>> {
        const std::optional<int64_t> id = co_await dPicker(std::move(opts), std::move(title), true);
        if (!id || !page) co_return std::nullopt;
        const ModuleVM* mm = page->module();
        if (!mm || !mm->getSwichById(*id) || !page->context().navigator) co_return std::nullopt;
        ZoneM z;
        z.subNodeId = *id;
        z.cmd = 1;
        ScreenArgs args = ScreenArgs::record(page->m_mid, z);
        args.text = scheduleOutputName(*mm, *id);
        co_return co_await page->context().navigator->openForResult<ZoneM>(Screen::scheduleOutputEditor, args);
    }(self, options, tr("Select output"));
    start(std::move(task), [this](std::optional<ZoneM> z) {
        if (!z) return;
        // A schedule may have no list of steps at all, which differs from an empty one; the list
        // must exist before anything can be appended.
        if (!copy().zones) copy().zones = QList<ZoneM>{};
        copy().zones->append(*z);
        changed();
    });
}

void SchedEditV::editZone(int index) {
    if (!copy().zones || index < 0 || index >= copy().zones->size() || !context().navigator) return;
    // The step is copied, so the editor works on its own record while the page may be redrawn. The
    // result replaces the whole step at that index, provided the list still reaches that far.
    const ZoneM z = copy().zones->at(index);
    ScreenArgs args = ScreenArgs::record(m_mid, z);
    const ModuleVM* m = module();
    args.text = scheduleOutputName(m ? *m : ModuleVM{}, z.subNodeId);
    // The tapped row is replaced, whichever other row uses the same output.
    start(context().navigator->openForResult<ZoneM>(Screen::scheduleOutputEditor, args),
          [this, index, z](std::optional<ZoneM> edited) {
              if (!edited || !copy().zones || index >= copy().zones->size()) return;
              copy().zones->replace(index, *edited);
              changed();
          });
}

void SchedEditV::deleteZone(int index) {
    if (!copy().zones || index < 0 || index >= copy().zones->size()) return;
    ConfirmationOptions o;
    o.title = tr("Delete");
    o.destructive = true;
    o.confirmLabel = tr("Delete");
    start(dConfirmation(tr("Are you sure you want to delete this output?"), o), [this, index](std::optional<bool> yes) {
        // Both a "no" and a dismissed dialog fail the comparison with true. The index is checked
        // again because the list may have changed while the question was open.
        if (yes != true || !copy().zones || index >= copy().zones->size()) return;
        copy().zones->removeAt(index);
        changed();
    });
}

// `to` is counted in the list as it is before the step is taken out, so a move to the very end
// passes the number of steps. Callers that know only the final position must convert it, as the
// card list's handler does.
void SchedEditV::moveZone(int from, int to) {
    schedule::moveZone(copy(), from, to);
    changed();
}

void SchedEditV::editSeasonalAdjust() {
    // The percentage is passed as empty when none was ever set, so the dialog can tell that from a
    // stored 100. Flag and percentage are written back together, so a chosen percentage is kept
    // even with the adjustment switched off.
    std::optional<int> percent;
    if (copy().seasonalAdjust) percent = int(*copy().seasonalAdjust);
    start(dEditSeasonalAdjust(this, copy().enabledSeasonalAdjust == true, percent),
          [this](std::optional<SeasonalAdjust> picked) {
              if (!picked) return;
              copy().enabledSeasonalAdjust = picked->enabled;
              copy().seasonalAdjust = picked->percent;
              changed();
          });
}

void SchedEditV::addCondition() {
    const ModuleVM* m = module();
    if (!m) return;
    QList<SensorValueVM> candidates;
    // Offers only sensor values without a condition yet. A value is identified by sensor id and
    // value index together, so a second value of the same sensor is still offered, but one value
    // can't be given two conditions here.
    for (const SensorValueVM& v : m->sensors_value_vms()) {
        bool used = false;
        for (const IfDIO& c : copy().ifs)
            if (c.i == v.sensorId && c.i2 == v.valueIndex) used = true;
        if (!used) candidates.append(v);
    }
    if (candidates.isEmpty()) {
        if (context().dialogs) context().dialogs->snackbar(tr("No more sensors available."));
        return;
    }
    QList<PickerOption<int>> options;
    // The option's key is the position in `candidates`, not a sensor id. The callback below holds
    // its own copy of that list, so the position still means the same value if the module's
    // sensors change in the meantime.
    for (int k = 0; k < candidates.size(); ++k) {
        const SensorValueVM& v = candidates[k];
        const QString name = v.name && !v.name->isEmpty() ? *v.name : tr("Sensor %1").arg(text::plusOne(v.sensorId));
        options.append(PickerOption<int>(k, name, v.type ? std::optional<QString>(v.type->toStringFa()) : std::nullopt,
                                         Glyph::Sensor));
    }
    // Asks for sensor, comparison and limit in turn; cancelling one of them ends the whole with no
    // result. The texts are translated beforehand and passed in, so the coroutine doesn't need the
    // page.
    auto task = [](QList<PickerOption<int>> opts, QString title, QString condTitle, QString gt, QString lt,
                   QString valueTitle) -> QCoro::Task<std::optional<std::tuple<int, int, double>>> {
        const std::optional<int> k = co_await dPicker(std::move(opts), std::move(title), true);
        if (!k) co_return std::nullopt;
        QList<PickerOption<int>> cmp;
        cmp.append(PickerOption<int>(1, gt, std::nullopt, Glyph::ArrowUp));
        cmp.append(PickerOption<int>(-1, lt, std::nullopt, Glyph::ArrowDown));
        const std::optional<int> c = co_await dPicker(std::move(cmp), std::move(condTitle));
        if (!c) co_return std::nullopt;
        EditNameOptions o;
        o.keyboardType = KeyboardType::numberSignedDecimal;
        o.hint = QStringLiteral("0");
        o.prefixIcon = Glyph::Ruler;
        const std::optional<QString> text = co_await dEditName2(std::move(valueTitle), o);
        if (!text) co_return std::nullopt;
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) co_return std::nullopt;
        co_return std::make_tuple(*k, *c, v);
    }(options, tr("Select sensor"), tr("Select condition"), tr("greater than"), tr("less than"), tr("Value"));
    start(std::move(task), [this, candidates](std::optional<std::tuple<int, int, double>> picked) {
        if (!picked) return;
        const auto [k, c, v] = *picked;
        if (k < 0 || k >= candidates.size()) return;
        IfDIO cond(IfType::Sensor);
        cond.i = candidates[k].sensorId;
        cond.i2 = candidates[k].valueIndex;
        cond.v = v;
        cond.c = c;
        copy().ifs.append(cond);
        changed();
    });
}

void SchedEditV::removeCondition(int index) {
    if (index < 0 || index >= copy().ifs.size()) return;
    copy().ifs.removeAt(index);
    changed();
}

void SchedEditV::syncClock() {
    const ModuleVM* m = module();
    // The flag blocks a second sync while one is running. It is cleared whether or not the sync
    // succeeded, and the reference is renewed in both cases so the strip shows the module's latest
    // reading.
    if (!m || m_syncing) return;
    m_syncing = true;
    start(syncScheduleDeviceClock(QPointer<QWidget>(this), context(), *m), [this](bool) {
        m_syncing = false;
        renewReference();
    });
}

void SchedEditV::refreshClock() {
    const ModuleVM* m = module();
    if (m_refreshing || !m || !context().commands) return;
    // A module with neither a local connection nor cloud access can't answer, so no read is
    // started and the flag stays clear for the next try.
    if (m->localStatus != WSReconnectStatus::connected && !m->isCloudAccessEnabled()) return;
    m_refreshing = true;
    // Shared by the success and the error callback, hence the parameter pack. Both must clear the
    // flag: if only success did, one failed read would block all later ones.
    const auto done = [this](auto&&...) {
        m_refreshing = false;
        renewReference();
    };
    start(context().commands->collections().readScheduleClock(*m), [done](Outcome) { done(); },
          [done](std::exception_ptr) { done(); });
}

QCoro::Task<Outcome> SchedEditV::runSave() {
    const ModuleVM* m = module();
    if (!m || !context().commands) co_return Outcome::failure(tr("The module is gone"));
    // Works on the editor's own copy. The unit on display is passed along because it lives in
    // m_period and not in the schedule.
    const schedule::SaveProblem problem = schedule::prepareForSave(copy(), m->protocolGeneration, m_period.unit);
    QString text;
    switch (problem) {
    case schedule::SaveProblem::none: break;
    case schedule::SaveProblem::noName: text = tr("Enter a schedule name"); break;
    case schedule::SaveProblem::noDays: text = tr("Select days"); break;
    case schedule::SaveProblem::notOneStart: text = tr("Legacy v0 devices require exactly one weekly start time."); break;
    }
    if (!text.isEmpty()) {
        // The redraw brings the page in line with the copy after the check, and the user is told
        // what to correct. The same text goes back as the failure, so nothing is sent.
        scheduleRedraw();
        if (context().dialogs) context().dialogs->info(text);
        co_return Outcome::failure(text);
    }
    // Module and schedule are copied into the coroutine's frame before the wait. The module
    // pointer may not survive until the answer comes, and edits made meanwhile must not alter what
    // is being sent.
    const ModuleVM vm = *m;
    const ScheduleM toSend = copy();
    Commands* commands = context().commands;
    co_return co_await commands->collections().saveSchedule(vm, toSend);
}

}  // namespace halvo
