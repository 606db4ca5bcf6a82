#include "ui/notify/EventsV.h"

#include "app/l10n/Formats.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "net/commands/Handlers.h"
#include "ui/home/HomeLinks.h"
#include "ui/home/RelativeTime.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/notify/NotifyKit.h"
#include "ui/theme/Theme.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

// One quick filter: its label and the number of events it lets through.
class EventFilterPill final : public PaintedButton {
public:
    EventFilterPill(EventFilter f, QWidget* parent) : PaintedButton(QString(), parent), m_filter(f) {
        setCheckable(true);
        setFont(Theme::font(TextStyle::LabelLarge, QFont::Medium));
    }
    EventFilter filter() const { return m_filter; }
    void setCount(int n) {
        m_count = n;
        updateGeometry();
        update();
    }
    int count() const { return m_count; }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return {Space::m + fm.horizontalAdvance(text()) + Space::s + badgeWidth() + Space::s, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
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
        QRectF textRect(rtl ? r.right() - Space::m - textW : r.left() + Space::m, r.top(), textW, r.height());
        p.setPen(on ? c.onSecondaryContainer : c.onSurfaceVariant);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
        const int bw = badgeWidth();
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
        const QFontMetrics fm(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
        return std::max(20, fm.horizontalAdvance(QString::number(m_count)) + 12);
    }
    EventFilter m_filter;
    int m_count = 0;
};

namespace {

QColor eventToneFill(const ColorScheme& c, EventSeverity s) {
    switch (s) {
    case EventSeverity::success: return c.secondaryContainer;
    case EventSeverity::warning: return c.tertiaryContainer;
    case EventSeverity::critical: return c.errorContainer;
    case EventSeverity::info: break;
    }
    return c.primaryContainer;
}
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
        const double inset = width() * 0.25;
        Glyphs::paint(p, m_glyph, QRectF(rect()).adjusted(inset, inset, -inset, -inset), eventToneInk(c, m_tone));
    }

private:
    Glyph m_glyph;
    EventSeverity m_tone;
};

// The rounded card that holds one day's tiles.
class EventDayCard final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(c.dark ? c.surfaceContainer : c.surfaceContainerLowest);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::xl, Radius::xl);
    }
};


QDateTime eventLocalTime(Micros t) { return QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(t)).toLocalTime(); }

QString eventDayText(Micros t) { return formats::englishWeekdayDayMonth(eventLocalTime(t).date()); }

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
            for (QComboBox* b : {m_user, m_entity, m_action}) b->setCurrentIndex(0);
        });
        connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
        retranslate();
    }

protected:
    void onEnter() override { confirm(); }
    void retranslate() override {
        m_title->setText(EventsV::tr("Filter"));
        m_userCaption->setText(EventsV::tr("User"));
        m_entityCaption->setText(EventsV::tr("Entity"));
        m_actionCaption->setText(EventsV::tr("Action"));
        for (QComboBox* b : {m_user, m_entity, m_action}) b->setItemText(0, EventsV::tr("All"));
        m_clear->setText(EventsV::tr("Clear"));
        m_confirm->setText(EventsV::tr("Confirm"));
    }

private:
    QComboBox* addBox(QVBoxLayout* col, const QString& name, const QList<std::pair<QString, QString>>& options,
                      const std::optional<QString>& current) {
        auto* caption = notifyLabel(QString(), TextStyle::LabelLarge, card(), QFont::Medium);
        (name == QLatin1String("filterUser") ? m_userCaption
                                             : name == QLatin1String("filterEntity") ? m_entityCaption
                                                                                     : m_actionCaption) = caption;
        col->addWidget(caption);
        auto* box = new QComboBox(card());
        box->setObjectName(name);
        box->addItem(QString());
        for (const auto& [key, label] : options) box->addItem(label, key);
        if (current) box->setCurrentIndex(std::max(0, box->findData(*current)));
        col->addWidget(box);
        return box;
    }
    static std::optional<QString> chosen(const QComboBox* b) {
        if (b->currentIndex() <= 0) return std::nullopt;
        return b->currentData().toString();
    }
    void confirm() {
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

// The history of a reply, read strictly: a bad item fails the whole read.
QCoro::Task<QList<ModuleEvent>> fetchEvents(EventsV::Fetch fetch, QString mid) {
    const Json reply = co_await fetch(mid);
    co_return readModuleEvents(reply);
}

QCoro::Task<std::optional<EventSelection>> openEventFilter(QWidget* host, EventListView view) {
    auto result = std::make_shared<std::optional<EventSelection>>();
    auto* sheet = new EventFilterSheet(host->window(), view, result);
    co_return co_await detail::awaitDialog<EventSelection>(sheet, result);
}

}  // namespace

EventsV::EventsV(const ScreenContext& ctx, QString mid, Fetch fetch, QWidget* parent)
    : PageBase(QStringLiteral("eventsV"), parent), m_ctx(ctx), m_mid(std::move(mid)), m_fetch(std::move(fetch)) {
    CScaffold* f = frame();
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
    for (EventFilter fl : eventfilter::values()) {
        auto* pill = new EventFilterPill(fl, pills);
        pill->setObjectName(QStringLiteral("eventPill-%1").arg(int(fl)));
        connect(pill, &QAbstractButton::clicked, this, [this, fl] { setQuickFilter(fl); });
        row->addWidget(pill);
        m_pills << pill;
    }
    col->addWidget(pills);
    m_scroll = new QScrollArea(page);
    m_scroll->setObjectName(QStringLiteral("eventsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    col->addWidget(m_scroll, 1);
    f->setBody(page);

    m_view = EventListView::calc(m_all, m_selection);
    retranslate();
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
    if (m_loading && runningTasks() > 0) return;
    m_loading = true;
    frame()->setBusy(true);
    const HomeAppMode mode = m_ctx.links ? m_ctx.links->appMode() : HomeAppMode::normal;
    if (mode == HomeAppMode::demo) {
        QList<ModuleEvent> demo;
        for (const Json& e : DemoModeService::getDemoEvents(m_ctx.clock ? *m_ctx.clock : Clock::defaultClock()))
            demo << ModuleEvent::fromJson(e);
        loaded(std::move(demo));
        return;
    }
    if (mode == HomeAppMode::offline) {
        DemoModeService::showOfflineModeMessage();
        loaded({});
        return;
    }
    if (!m_fetch) {
        loaded(m_all);
        return;
    }
    start(
        fetchEvents(m_fetch, m_mid), [this](QList<ModuleEvent> events) { loaded(std::move(events)); },
        [this](std::exception_ptr error) {
            LogA::e(QStringLiteral("Events of %1 not loaded").arg(m_mid), errorText(error));
            if (m_ctx.dialogs)
                m_ctx.dialogs->errorNotice(m_ctx.dialogs->errorMessage(error), std::chrono::milliseconds(3000));
            m_loading = false;
            frame()->setBusy(false);
        });
}

void EventsV::loaded(QList<ModuleEvent> events) {
    m_all = std::move(events);
    m_loading = false;
    frame()->setBusy(false);
    recompute();
}

void EventsV::setQuickFilter(EventFilter filter) {
    if (m_loading) return;
    m_selection.quick = filter;
    recompute();
}

void EventsV::setSelection(EventSelection selection) {
    if (m_loading) return;
    m_selection = selection;
    recompute();
}

void EventsV::openFilter() {
    if (m_loading) return;
    QCoro::connect(openEventFilter(this, m_view), this, [this](std::optional<EventSelection> chosen) {
        if (!chosen) return;
        EventSelection s = *chosen;
        s.quick = m_selection.quick;
        setSelection(s);
    });
}

void EventsV::recompute() {
    m_view = EventListView::calc(m_all, m_selection);
    m_selection = m_view.selection;
    m_groups = groupEventsByDay(m_all, m_view.shown, eventDayText);
    m_filterButton->setGlyph(m_selection.hasAdvanced() ? Glyph::FunnelFilled : Glyph::Funnel);
    for (int i = 0; i < m_pills.size(); ++i) {
        m_pills[i]->setCount(m_view.counts.value(i));
        m_pills[i]->setChecked(m_pills[i]->filter() == m_selection.quick);
    }
    rebuildBody();
}

QStringList EventsV::dayTitles() const {
    QStringList out;
    for (const auto& g : m_groups) out << g.first;
    return out;
}

QWidget* EventsV::tile(const ModuleEvent& e, QWidget* parent) const {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("eventTile"));
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    row->setSpacing(Space::m);
    row->addWidget(new EventToneBadge(notifyGlyph(e.icon()), e.severity(), Size::avatar, w), 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xxs);
    auto* text = notifyLabel(e.toEventStr(), TextStyle::BodyLarge, w, e.severity() == EventSeverity::critical ? QFont::DemiBold : QFont::Medium);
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
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg(lt.hour(), 2, 10, QLatin1Char('0'))
                            .arg(lt.minute(), 2, 10, QLatin1Char('0'))
                            .arg(lt.second(), 2, 10, QLatin1Char('0'));
    const Micros now = (m_ctx.clock ? *m_ctx.clock : Clock::defaultClock()).now();
    auto* time = notifyLabel(ltrIsolated(hms) + QStringLiteral(" \u2022 ") + relativeAgo(t, now), TextStyle::BodySmall, w, -1, true);
    time->setObjectName(QStringLiteral("eventTime"));
    time->setWordWrap(false);
    when->addWidget(time, 1);
    col->addLayout(when);
    row->addLayout(col, 1);
    return w;
}

void EventsV::rebuildBody() {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::s, Space::l, Space::l);
    col->setSpacing(Space::s);
    if (m_groups.isEmpty()) {
        col->addStretch(1);
        const bool filtered = !m_all.isEmpty();
        auto* badge = new EventToneBadge(filtered ? Glyph::FunnelOff : Glyph::History, EventSeverity::info, 72, body);
        badge->setObjectName(filtered ? QStringLiteral("emptyFiltered") : QStringLiteral("emptyHistory"));
        col->addWidget(badge, 0, Qt::AlignHCenter);
        auto* none = notifyLabel(tr("No data"), TextStyle::TitleMedium, body, QFont::Medium, true);
        none->setObjectName(QStringLiteral("noData"));
        none->setAlignment(Qt::AlignHCenter);
        col->addWidget(none);
        col->addStretch(2);
    }
    for (int g = 0; g < m_groups.size(); ++g) {
        const auto& [day, items] = m_groups[g];
        auto* header = new QWidget(body);
        header->setObjectName(QStringLiteral("dayHeader-%1").arg(g));
        auto* hl = new QHBoxLayout(header);
        hl->setContentsMargins(Space::xs, Space::m, Space::xs, Space::xs);
        hl->setSpacing(Space::s);
        auto* cal = new GlyphWidget(Glyph::Calendar, Size::iconM, header);
        cal->setColorFn([](const ColorScheme& c) { return c.primary; });
        hl->addWidget(cal);
        auto* dayLabel = new ValueText(day, header);
        dayLabel->setObjectName(QStringLiteral("dayTitle"));
        dayLabel->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
        hl->addWidget(dayLabel);
        auto* count = new QLabel(QString::number(items.size()), header);
        count->setObjectName(QStringLiteral("dayCount"));
        count->setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
        count->setAlignment(Qt::AlignCenter);
        count->setMinimumWidth(22);
        count->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:9px;padding:1px 6px;}")
                                 .arg(Theme::colors().secondaryContainer.name(),
                                      Theme::colors().onSecondaryContainer.name()));
        hl->addWidget(count);
        hl->addStretch(1);
        col->addWidget(header);
        auto* card = new EventDayCard(body);
        card->setObjectName(QStringLiteral("dayCard-%1").arg(g));
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        for (int k = 0; k < items.size(); ++k) {
            if (k > 0) {
                auto* line = new QFrame(card);
                line->setFrameShape(QFrame::HLine);
                line->setFixedHeight(1);
                line->setStyleSheet(QStringLiteral("QFrame{background:%1;border:none;}")
                                        .arg(Theme::colors().outlineVariant.name()));
                auto* indent = new QHBoxLayout;
                indent->setContentsMargins(Space::m + Size::avatar + Space::m, 0, 0, 0);
                indent->addWidget(line);
                cl->addLayout(indent);
            }
            cl->addWidget(tile(m_all[items[k]], card));
        }
        col->addWidget(card);
    }
    if (!m_groups.isEmpty()) col->addStretch(1);
    const int y = m_scroll->verticalScrollBar()->value();
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(body);
    delete old;
    m_scroll->verticalScrollBar()->setValue(y);
}

}  // namespace halvo
