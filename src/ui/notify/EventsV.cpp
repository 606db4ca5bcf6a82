/*
 * Shows one module's event history as day cards, with quick-filter pills, a filter sheet and a
 * refresh. load() gets the events from demo data or the fetch function, showEvents() turns them
 * and the selection into counts, day groups and a flat row table, and loaded() stores the list and
 * passes the result to present(). A filter change skips the fetch and goes through recompute().
 * The rows are indices into m_shown and m_all, so both must belong together before the list is
 * rebuilt. m_loading holds filter changes back during a load, and m_generation drops worker
 * results that a newer choice or load has overtaken.
 */
#include "ui/notify/EventsV.h"

#include "app/l10n/Formats.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/LocalText.h"
#include "net/commands/Handlers.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/RelativeTime.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LazyRowList.h"
#include "core/util/OffThread.h"
#include "ui/kit/RoundedBox.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/notify/NotifyKit.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

// One quick filter: its label and the number of events it lets through.
class EventFilterPill final : public PaintedButton {
public:
    // The text stays empty here; EventsV::retranslate() fills it in, so a language change needs no
    // new pill.
    EventFilterPill(EventFilter f, QWidget* parent) : PaintedButton(QString(), parent), m_filter(f) {
        setCheckable(true);
        setFont(Theme::font(TextStyle::LabelLarge, QFont::Medium));
    }
    EventFilter filter() const { return m_filter; }
    void setCount(int n) {
        m_count = n;
        // The badge grows with the digits of the count, so the layout has to ask for sizeHint()
        // again, not just repaint.
        updateGeometry();
        update();
    }
    int count() const { return m_count; }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        // The sum follows the order in which paintEvent() places things: margin, text, gap, badge,
        // end margin. A change to one needs the same change in the other, or the badge runs off
        // the pill.
        return {Space::m + fm.horizontalAdvance(text()) + Space::s + badgeWidth() + Space::s, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the outline and the 2 px focus ring. At the hinted height of
        // 36 the pill is 32 high, so its corner radius is 16.
        const QRectF r = QRectF(rect()).adjusted(1, 2, -1, -2);
        const bool on = isChecked();
        p.setPen(on ? Qt::NoPen : QPen(c.outlineVariant, 1));
        p.setBrush(on ? c.secondaryContainer : (hovered() ? Theme::alpha(c.onSurface, 0.05) : QColor(Qt::transparent)));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        if (keyboardFocus()) {
            p.setPen(QPen(c.primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QFontMetrics fm(font());
        const int textW = fm.horizontalAdvance(text());
        // Right to left, the text starts at the right edge and the badge follows on its left;
        // otherwise the order is mirrored. The rectangle is exactly as wide as the text.
        QRectF textRect(rtl ? r.right() - Space::m - textW : r.left() + Space::m, r.top(), textW, r.height());
        p.setPen(on ? c.onSecondaryContainer : c.onSurfaceVariant);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
        const int bw = badgeWidth();
        // Ten above the centre and 20 high centres the badge, and the corner radius of 10 rounds
        // its ends fully.
        QRectF badge(rtl ? textRect.left() - Space::s - bw : textRect.right() + Space::s, r.center().y() - 10, bw, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? c.primary : c.surfaceContainerHighest);
        p.drawRoundedRect(badge, 10, 10);
        p.setPen(on ? c.onPrimary : c.onSurfaceVariant);
        QFont small = Theme::font(TextStyle::LabelSmall, QFont::DemiBold);
        p.setFont(small);
        p.drawText(badge, Qt::AlignCenter, QString::number(m_count));
    }

private:
    int badgeWidth() const {
        // Measures with the same small font that paintEvent() uses for the number; the pill's own
        // font is larger and would give a wrong width.
        const QFontMetrics fm(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
        // The number gets 6 px on each side but the badge is never narrower than it is high:
        // digits 7 px wide give 19, raised to 20, a circle, while 21 px give 33.
        return std::max(20, fm.horizontalAdvance(QString::number(m_count)) + 12);
    }
    EventFilter m_filter;
    int m_count = 0;
};

namespace {

// Info leaves the switch and shares the final return, so a value outside the listed cases also
// gets the primary tone.
QColor eventToneFill(const ColorScheme& c, EventSeverity s) {
    switch (s) {
    case EventSeverity::success: return c.secondaryContainer;
    case EventSeverity::warning: return c.tertiaryContainer;
    case EventSeverity::critical: return c.errorContainer;
    case EventSeverity::info: break;
    }
    return c.primaryContainer;
}
// Has to keep the same cases as eventToneFill(), because each ink is the colour made to be read on
// that fill.
QColor eventToneInk(const ColorScheme& c, EventSeverity s) {
    switch (s) {
    case EventSeverity::success: return c.onSecondaryContainer;
    case EventSeverity::warning: return c.onTertiaryContainer;
    case EventSeverity::critical: return c.onErrorContainer;
    case EventSeverity::info: break;
    }
    return c.onPrimaryContainer;
}

// The round badge of an event's icon in its tone.
class EventToneBadge final : public QWidget {
public:
    EventToneBadge(Glyph g, EventSeverity s, int size, QWidget* parent) : QWidget(parent), m_glyph(g), m_tone(s) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(eventToneFill(c, m_tone));
        p.drawEllipse(QRectF(rect()));
        // A quarter of the width on each side leaves the glyph half of it: a badge of 72 has an
        // inset of 18 and a glyph of 36.
        const double inset = width() * 0.25;
        Glyphs::paint(p, m_glyph, QRectF(rect()).adjusted(inset, inset, -inset, -inset), eventToneInk(c, m_tone));
    }

private:
    Glyph m_glyph;
    EventSeverity m_tone;
};

// One event of a day: its part of the day's rounded card (the top corners on the first,
// the bottom ones on the last, a divider after the icon column above every other), the
// tone badge and the three lines. A stop for the keys, so a screen reader reads it.
class EventTile final : public QWidget {
public:
    EventTile(bool first, bool last, QWidget* parent = nullptr) : QWidget(parent), m_first(first), m_last(last) {
        setObjectName(QStringLiteral("eventTile"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card's outline runs on past the ends that are not its own, and is cut there.
        const double past = Radius::xl * 2;
        // Half a pixel inwards puts the 1 px outline on whole pixels. A middle tile's rectangle
        // reaches twice the corner radius past both ends, so its round corners fall outside the
        // clip and only the straight sides show. A day's sole event is both first and last and
        // keeps all four corners.
        QRectF card = QRectF(rect()).adjusted(0.5, m_first ? 0.5 : -past, -0.5, m_last ? -0.5 : past);
        p.setClipRect(rect());
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(c.dark ? c.surfaceContainer : c.surfaceContainerLowest);
        p.drawRoundedRect(card, Radius::xl, Radius::xl);
        if (!m_first) {
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            // These are the left margin, badge size and spacing that EventsV::tile() gives its
            // layout; the divider lines up with the text only while both agree.
            const int indent = Space::m + Size::avatar + Space::m;
            // Without antialiasing the line at y = 0 stays one sharp pixel row; with it the stroke
            // would be centred on the edge and half of it cut off.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(c.outlineVariant, 1));
            p.drawLine(rtl ? 1 : indent, 0, rtl ? width() - indent : width() - 2, 0);
        }
        if (hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(c.primary, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), Radius::m, Radius::m);
        }
    }

private:
    bool m_first, m_last;
};

// The number of a day's events on a small rounded badge.
class DayCountBadge final : public QLabel {
public:
    DayCountBadge(int count, QWidget* parent) : QLabel(QString::number(count), parent) {
        setObjectName(QStringLiteral("dayCount"));
        setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
        setAlignment(Qt::AlignCenter);
        setMinimumWidth(22);
        // The margins only widen the size hint; paintEvent() centres the number in the whole
        // rectangle.
        setContentsMargins(6, 1, 6, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colours are read at each paint, so the badge follows a theme change without being
        // made anew.
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        paintRoundedBox(p, QRectF(rect()), 9, c.secondaryContainer);
        p.setPen(c.onSecondaryContainer);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Both the day grouping and the time on a tile come through here, so they agree on the time zone.
// An event at 23:30 UTC, for instance, belongs to the next day at UTC+1 and shows 00:30 there.
QDateTime eventLocalTime(Micros t) { return QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(t)).toLocalTime(); }

// The filter sheet: three drop-downs whose choices apply only on Confirm.
class EventFilterSheet final : public DialogOverlay {
public:
    EventFilterSheet(QWidget* host, const EventListView& view, std::shared_ptr<std::optional<EventSelection>> result)
        : DialogOverlay(host, QStringLiteral("eventFilterSheet"), Geometry{560, 0, 0, 24, Radius::xxl, true}),
          m_result(std::move(result)),
          m_pending(view.selection) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::l, Space::xxl, Space::l);
        col->setSpacing(Space::m);
        m_title = notifyLabel(QString(), TextStyle::TitleLarge, card(), -1);
        col->addWidget(m_title);
        QList<std::pair<QString, QString>> actors;
        // An actor without a label is listed by its key. The key is the item's data either way, so
        // the choice does not depend on the text shown.
        for (const EventOption& o : view.actors) actors.append({o.key, o.label.isEmpty() ? o.key : o.label});
        QList<std::pair<QString, QString>> entities, actions;
        for (const QString& e : view.entities) entities.append({e, e});
        for (const QString& a : view.actions) actions.append({a, a});
        m_user = addBox(col, QStringLiteral("filterUser"), actors, m_pending.actor);
        m_entity = addBox(col, QStringLiteral("filterEntity"), entities, m_pending.entity);
        m_action = addBox(col, QStringLiteral("filterAction"), actions, m_pending.action);
        auto* buttons = new QHBoxLayout;
        m_clear = makeButton(ButtonKind::Outlined, QStringLiteral("filterClear"), card());
        m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("filterConfirm"), card());
        buttons->addWidget(m_clear, 1);
        buttons->addWidget(m_confirm, 1);
        col->addLayout(buttons);
        connect(m_clear, &QPushButton::clicked, this, [this] {
            // Clear only moves the boxes back to their first item; the list is untouched until
            // Confirm.
            for (QComboBox* b : {m_user, m_entity, m_action}) b->setCurrentIndex(0);
        });
        connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
        // Has to follow the creation of the boxes and buttons, since it writes to every one of
        // them.
        retranslate();
    }

protected:
    void onEnter() override { confirm(); }
    void retranslate() override {
        m_title->setText(EventsV::tr("Filter"));
        m_userCaption->setText(EventsV::tr("User"));
        m_entityCaption->setText(EventsV::tr("Entity"));
        m_actionCaption->setText(EventsV::tr("Action"));
        // Item 0 stands for no restriction. Its text is replaced in place, so a language change
        // keeps the current choices.
        for (QComboBox* b : {m_user, m_entity, m_action}) b->setItemText(0, EventsV::tr("All"));
        m_clear->setText(EventsV::tr("Clear"));
        m_confirm->setText(EventsV::tr("Confirm"));
    }

private:
    QComboBox* addBox(QVBoxLayout* col, const QString& name, const QList<std::pair<QString, QString>>& options,
                      const std::optional<QString>& current) {
        // The object name decides which caption member is filled, and any name other than the
        // first two lands on the action caption. A fourth box would need its own branch.
        auto* caption = notifyLabel(QString(), TextStyle::LabelLarge, card(), QFont::Medium);
        (name == QLatin1String("filterUser") ? m_userCaption
                                             : name == QLatin1String("filterEntity") ? m_entityCaption
                                                                                     : m_actionCaption) = caption;
        col->addWidget(caption);
        auto* box = new QComboBox(card());
        box->setObjectName(name);
        // This item must stay first: chosen() reads index 0 as no choice and retranslate() writes
        // its text. Qt selects it by itself as the first item added.
        box->addItem(QString());
        for (const auto& [key, label] : options) box->addItem(label, key);
        // findData() returns -1 for a key that is not among the options; the max turns that into
        // item 0, so the box never ends up with nothing selected.
        if (current) box->setCurrentIndex(std::max(0, box->findData(*current)));
        col->addWidget(box);
        return box;
    }
    static std::optional<QString> chosen(const QComboBox* b) {
        // Covers both item 0 and the -1 of a box without a selection.
        if (b->currentIndex() <= 0) return std::nullopt;
        return b->currentData().toString();
    }
    void confirm() {
        // Only these three fields are replaced; the quick filter in m_pending stays as it was when
        // the sheet opened. The result is written before finish(), so it is in place when the
        // sheet closes.
        m_pending.actor = chosen(m_user);
        m_pending.entity = chosen(m_entity);
        m_pending.action = chosen(m_action);
        *m_result = m_pending;
        finish();
    }

    std::shared_ptr<std::optional<EventSelection>> m_result;
    EventSelection m_pending;
    QLabel* m_title;
    QLabel* m_userCaption = nullptr;
    QLabel* m_entityCaption = nullptr;
    QLabel* m_actionCaption = nullptr;
    QComboBox* m_user;
    QComboBox* m_entity;
    QComboBox* m_action;
    QPushButton* m_clear;
    QPushButton* m_confirm;
};

// The rows of the list: a day's header, then its events.
EventsShown showEvents(const QList<ModuleEvent>& all, const EventSelection& selection) {
    // Works on its arguments alone and touches no page member, which is why both the UI thread and
    // a worker can call it.
    EventsShown out;
    out.view = EventListView::calc(all, selection);
    // One day's text is made once, not once per event.
    QHash<QDate, QString> days;
    // A group is a day's text with a list of indices into all, not copies of the events; makeRow()
    // later looks them up in m_all.
    out.groups = groupEventsByDay(all, out.view.shown, [&days](Micros t) {
        const QDate d = eventLocalTime(t).date();
        auto it = days.find(d);
        if (it == days.end()) it = days.insert(d, formats::englishWeekdayDayMonth(d));
        return *it;
    });
    for (int g = 0; g < out.groups.size(); ++g) {
        // An index of -1 marks the header. Two days with 2 and 1 events give five rows: (0,-1),
        // (0,0), (0,1), (1,-1), (1,0).
        out.rows.push_back({g, -1});
        for (int k = 0; k < out.groups[g].second.size(); ++k) out.rows.push_back({g, k});
    }
    return out;
}

// The indices in shown refer to positions in all, so the two have to travel and be stored
// together.
struct EventsRead {
    QList<ModuleEvent> all;
    EventsShown shown;
};

// The history of a reply, read strictly (a bad item fails the whole read), filtered and
// grouped off the UI thread: a long history costs the page no frame.
QCoro::Task<EventsRead> fetchEvents(EventsV::Fetch fetch, QString mid, EventSelection selection) {
    // The parameters are taken by value, so they live in the coroutine's frame throughout the
    // wait. A failing fetch ends the coroutine here with its exception, which reaches load()'s
    // error callback.
    Json reply = co_await fetch(mid);
    // Awaited by name: an init-capture inside the awaited expression is destroyed twice.
    auto work = [reply = std::move(reply), selection] {
        EventsRead read;
        read.all = readModuleEvents(reply);
        read.shown = showEvents(read.all, selection);
        return read;
    };
    QCoro::Task<EventsRead> reading = runOffThread(std::move(work));
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<EventSelection>> openEventFilter(QWidget* host, EventListView view) {
    // The sheet and this coroutine share ownership, so neither depends on the other living longer.
    // Only confirm() fills it; a sheet closed in another way leaves it empty.
    auto result = std::make_shared<std::optional<EventSelection>>();
    auto* sheet = new EventFilterSheet(host->window(), view, result);
    co_return co_await detail::awaitDialog<EventSelection>(sheet, result);
}

}  // namespace

EventsV::EventsV(const ScreenContext& ctx, QString mid, Fetch fetch, QWidget* parent)
    : PageBase(QStringLiteral("eventsV"), parent), m_ctx(ctx), m_mid(std::move(mid)), m_fetch(std::move(fetch)) {
    CScaffold* f = frame();
    // The body brings no padding; the pill row and the list rows each set their own side margins
    // of Space::l and so stay aligned.
    f->setBodyPadding(QMargins(0, 0, 0, 0));
    m_filterButton = new IconButton(Glyph::Funnel, QStringLiteral("eventsFilter"));
    m_refreshButton = new IconButton(Glyph::Refresh, QStringLiteral("eventsRefresh"));
    f->appBar()->addAction(m_filterButton);
    f->appBar()->addAction(m_refreshButton);
    connect(m_filterButton, &QAbstractButton::clicked, this, &EventsV::openFilter);
    connect(m_refreshButton, &QAbstractButton::clicked, this, &EventsV::load);

    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The five pills wrap onto a second line in a narrow window rather than hide behind a
    // scroll bar.
    auto* pills = new QWidget(page);
    pills->setObjectName(QStringLiteral("eventPills"));
    auto* row = new FlowLayout(pills, Space::s);
    row->setContentsMargins(Space::l, Space::s, Space::l, Space::s);
    // The pills keep the order of eventfilter::values(), and present() reads the counts by pill
    // position, so that order must match the order of the counts.
    for (EventFilter fl : eventfilter::values()) {
        auto* pill = new EventFilterPill(fl, pills);
        pill->setObjectName(QStringLiteral("eventPill-%1").arg(int(fl)));
        connect(pill, &QAbstractButton::clicked, this, [this, fl] { setQuickFilter(fl); });
        row->addWidget(pill);
        m_pills << pill;
    }
    col->addWidget(pills);
    m_list = new LazyRowList(QStringLiteral("eventsScroll"), page);
    m_list->setRowMargins(QMargins(Space::l, Space::s, Space::l, Space::l));
    // The callbacks receive only a row number and read m_shown at the moment they are called. A
    // new m_shown therefore needs a resetRows() before rows are asked for again.
    m_list->setRowMaker([this](int row) { return makeRow(row); },
                        [this](int row, int) { return guessRowHeight(row); });
    col->addWidget(m_list, 1);
    f->setBody(page);

    // Works out the view of the empty list first, so that retranslate() and the filter sheet have
    // a complete m_shown before any events arrive.
    m_shown = showEvents(m_all, m_selection);
    retranslate();
    // Stays last: in demo and offline mode load() runs through to present() before it returns, and
    // that needs the pills, the buttons and the list.
    load();
}

void EventsV::retranslate() {
    frame()->appBar()->setTitle(tr("Events"));
    m_filterButton->setToolTip(tr("Filter"));
    m_filterButton->setAccessibleName(tr("Filter"));
    m_refreshButton->setToolTip(tr("Refresh"));
    m_refreshButton->setAccessibleName(tr("Refresh"));
    for (EventFilterPill* p : m_pills) {
        p->setText(eventfilter::label(p->filter()));
        p->updateGeometry();
    }
    // Tiles take their texts when they are made, so the rows are made again in the new language.
    // The filter result is reused as it is.
    rebuildBody();
}

void EventsV::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        load();
        return;
    }
    PageBase::keyPressEvent(event);
}

void EventsV::load() {
    // A second load is ignored while one is running. A filter worker alone does not block a
    // refresh, because m_loading is false then, and a flag left set with no task running does not
    // block one either.
    if (m_loading && runningTasks() > 0) return;
    m_loading = true;
    frame()->setBusy(true);
    // Without links the page behaves as in normal mode.
    const HomeAppMode mode = m_ctx.links ? m_ctx.links->appMode() : HomeAppMode::normal;
    if (mode == HomeAppMode::demo) {
        QList<ModuleEvent> demo;
        for (const Json& e : DemoModeService::getDemoEvents(m_ctx.clock ? *m_ctx.clock : Clock::defaultClock()))
            demo << ModuleEvent::fromJson(e);
        // Must be worked out before the next line moves the list away.
        EventsShown shown = showEvents(demo, m_selection);
        loaded(std::move(demo), std::move(shown));
        return;
    }
    if (mode == HomeAppMode::offline) {
        DemoModeService::showOfflineModeMessage();
        // Offline the list is emptied but the selection is kept, so the filter applies again after
        // the next load.
        loaded({}, showEvents({}, m_selection));
        return;
    }
    if (!m_fetch) {
        // With no fetch function the present list is filtered again and shown, which also ends the
        // busy state set above.
        loaded(m_all, showEvents(m_all, m_selection));
        return;
    }
    ++m_generation;  // a filter still being applied to the old list is dropped
    // The selection passed here still holds when the answer arrives, because the setters refuse
    // changes while m_loading is set.
    start(
        fetchEvents(m_fetch, m_mid, m_selection),
        [this](EventsRead read) { loaded(std::move(read.all), std::move(read.shown)); },
        [this](std::exception_ptr error) {
            // A failed load leaves m_all and m_shown alone, so the previous list stays on the
            // page. The flag and the busy state have to be reset here as well as in loaded(), or
            // the filters would stay locked.
            LogA::e(QStringLiteral("Events of %1 not loaded").arg(m_mid), errorText(error));
            if (m_ctx.dialogs)
                m_ctx.dialogs->errorNotice(m_ctx.dialogs->errorMessage(error), std::chrono::milliseconds(3000));
            m_loading = false;
            frame()->setBusy(false);
        });
}

void EventsV::loaded(QList<ModuleEvent> events, EventsShown shown) {
    // The list has to be in place before present(), whose rows index into it.
    m_all = std::move(events);
    m_loading = false;
    frame()->setBusy(false);
    present(std::move(shown));
}

void EventsV::setQuickFilter(EventFilter filter) {
    // A choice made during a load is dropped, not queued: the result on its way was filtered with
    // the old selection, and present() would write that back over the new one.
    if (m_loading) return;
    m_selection.quick = filter;
    recompute();
}

void EventsV::setSelection(EventSelection selection) {
    if (m_loading) return;
    // Replaces the quick filter too, so a caller that wants to keep it has to copy it in first, as
    // openFilter() does.
    m_selection = selection;
    recompute();
}

void EventsV::openFilter() {
    if (m_loading) return;
    // With the page as context, the callback is not run once the page is gone.
    QCoro::connect(openEventFilter(this, m_shown.view), this, [this](std::optional<EventSelection> chosen) {
        if (!chosen) return;
        EventSelection s = *chosen;
        // The sheet carries the quick filter from the time it opened; the one in force now wins.
        s.quick = m_selection.quick;
        setSelection(s);
    });
}

void EventsV::recompute() {
    // Counted up even when the work is done directly below, so that an older worker result still
    // under way cannot replace the newer list.
    const int generation = ++m_generation;
    if (m_all.size() <= kFilterOnUiThread) {
        present(showEvents(m_all, m_selection));
        return;
    }
    // A long history is sorted and grouped on a worker; the list shown stays meanwhile,
    // and only the newest choice is shown.
    auto work = [all = m_all, selection = m_selection] { return showEvents(all, selection); };
    // The worker has its own copies of the list and selection, so it shares no state with the
    // page. If choices 4 and 5 follow each other quickly, the result of 4 finds m_generation at 5
    // and is dropped, whichever finishes first.
    start(runOffThread(std::move(work)), [this, generation](EventsShown shown) {
        if (generation == m_generation) present(std::move(shown));
    });
}

void EventsV::present(EventsShown shown) {
    m_shown = std::move(shown);
    // The selection is taken back from the view, so the pills, the funnel and the next recompute()
    // start from what is really shown.
    m_selection = m_shown.view.selection;
    m_filterButton->setGlyph(m_selection.hasAdvanced() ? Glyph::FunnelFilled : Glyph::Funnel);
    for (int i = 0; i < m_pills.size(); ++i) {
        // value() gives 0 for a position without a count, where plain indexing would need the
        // range checked.
        m_pills[i]->setCount(m_shown.view.counts.value(i));
        // Every pill is set, not just the new one, which makes them act as one exclusive group. It
        // also checks the active pill again after a click on it has toggled it off.
        m_pills[i]->setChecked(m_pills[i]->filter() == m_selection.quick);
    }
    rebuildBody();
}

QStringList EventsV::dayTitles() const {
    QStringList out;
    for (const auto& g : m_shown.groups) out << g.first;
    return out;
}

// The texts are fixed when the tile is made; the phrase of age moves on only when the row is built
// again.
QWidget* EventsV::tile(const ModuleEvent& e, bool first, bool last) const {
    auto* w = new EventTile(first, last);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    row->setSpacing(Space::m);
    // Top alignment keeps the badge beside the first line when the event text wraps.
    row->addWidget(new EventToneBadge(notifyGlyph(e.icon()), e.severity(), Size::avatar, w), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xxs);
    const QString eventText = e.toEventStr();
    auto* text = notifyLabel(eventText, TextStyle::BodyLarge, w, e.severity() == EventSeverity::critical ? QFont::DemiBold : QFont::Medium);
    text->setObjectName(QStringLiteral("eventText"));
    col->addWidget(text);
    const QString actor = e.actorSummary();
    if (!actor.isEmpty()) {
        auto* a = notifyLabel(actor, TextStyle::BodySmall, w, -1, true);
        a->setObjectName(QStringLiteral("eventActor"));
        col->addWidget(a);
    }
    auto* when = new QHBoxLayout;
    when->setSpacing(Space::xs);
    auto* clock = new GlyphWidget(Glyph::Clock, Size::iconS - 2, w);
    clock->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    when->addWidget(clock);
    const Micros t = e.effectiveTimestamp();
    const QTime lt = eventLocalTime(t).time();
    // Each part is padded to two digits, so 7:05:09 becomes 07:05:09.
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg(lt.hour(), 2, 10, QLatin1Char('0'))
                            .arg(lt.minute(), 2, 10, QLatin1Char('0'))
                            .arg(lt.second(), 2, 10, QLatin1Char('0'));
    // The same clock that dates the demo events, so their ages stay consistent.
    const Micros now = (m_ctx.clock ? *m_ctx.clock : Clock::defaultClock()).now();
    // The clock time and the phrase of age come from different places: one digit script for both.
    const QString whenText = localDigits(ltrIsolated(hms) + QStringLiteral(" \u2022 ") + relativeAgo(t, now));
    auto* time = notifyLabel(whenText, TextStyle::BodySmall, w, -1, true);
    time->setObjectName(QStringLiteral("eventTime"));
    time->setWordWrap(false);
    when->addWidget(time, 1);
    col->addLayout(when);
    row->addLayout(col, 1);
    // The tile is one focus stop, so it carries the event as its name and the actor and time as
    // its description. Without an actor the description is the time alone, with no leading comma.
    w->setAccessibleName(eventText);
    w->setAccessibleDescription(actor.isEmpty() ? whenText : actor + QStringLiteral(", ") + whenText);
    return w;
}

QWidget* EventsV::dayHeader(int g) const {
    const auto& [day, items] = m_shown.groups[g];
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("dayHeader-%1").arg(g));
    auto* hl = new QHBoxLayout(header);
    // The gap above a day (after the card before it) and the one down to its card.
    hl->setContentsMargins(Space::xs, g == 0 ? Space::m : Space::m + Space::s, Space::xs, Space::xs + Space::s);
    hl->setSpacing(Space::s);
    auto* cal = new GlyphWidget(Glyph::Calendar, Size::iconM, header);
    cal->setColorFn([](const ColorScheme& c) { return c.primary; });
    hl->addWidget(cal);
    auto* dayLabel = new ValueText(day, header);
    dayLabel->setObjectName(QStringLiteral("dayTitle"));
    dayLabel->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
    hl->addWidget(dayLabel);
    // Counts the events of the day that passed the filter, not all that happened on it.
    hl->addWidget(new DayCountBadge(int(items.size()), header));
    hl->addStretch(1);
    header->setAccessibleName(day);
    return header;
}

QWidget* EventsV::makeRow(int row) const {
    // The row must lie within m_shown.rows; there is no range check.
    const auto [g, k] = m_shown.rows[size_t(row)];
    if (k < 0) return dayHeader(g);
    const QList<int>& items = m_shown.groups[g].second;
    // The position k decides the card's corners, while items[k] finds the event. In a day with one
    // event, first and last are both true.
    return tile(m_all[items[k]], k == 0, k == items.size() - 1);
}

int EventsV::guessRowHeight(int row) const {
    // Measured once per language and font: a header, and a tile with and without the actor.
    const auto [g, k] = m_shown.rows[size_t(row)];
    // The first header is lower because dayHeader() gives it a smaller gap above.
    if (k < 0) return g == 0 ? 44 : 52;
    const ModuleEvent& e = m_all[m_shown.groups[g].second[k]];
    // The conditional operator binds last, so any one of the three fields gives 90, the height
    // with an actor line.
    return e.a || e.an || e.ap4 ? 90 : 72;
}

QWidget* EventsV::emptyState() const {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->addStretch(1);
    // Called when there are no rows: if events exist all the same, the filter has hidden every
    // one, and the badge and its object name say so.
    const bool filtered = !m_all.isEmpty();
    auto* badge = new EventToneBadge(filtered ? Glyph::FunnelOff : Glyph::History, EventSeverity::info, 72, body);
    badge->setObjectName(filtered ? QStringLiteral("emptyFiltered") : QStringLiteral("emptyHistory"));
    col->addWidget(badge, 0, Qt::AlignHCenter);
    auto* none = notifyLabel(tr("No data"), TextStyle::TitleMedium, body, QFont::Medium, true);
    none->setObjectName(QStringLiteral("noData"));
    none->setAlignment(Qt::AlignHCenter);
    col->addWidget(none);
    // With stretches of 1 above and 2 below, the message sits a third of the way down the free
    // space.
    col->addStretch(2);
    return body;
}

void EventsV::rebuildBody() {
    // Expects m_shown and m_all to be final. The empty state is built only when there are no rows,
    // and the row count below includes the day headers.
    m_list->setEmptyWidget(m_shown.rows.empty() ? emptyState() : nullptr);
    m_list->resetRows(int(m_shown.rows.size()));
}

}  // namespace halvo
