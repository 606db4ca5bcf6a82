#pragma once
// A module's event history as the backend keeps it: newest first, grouped by local day,
// five quick filters with their counts and a filter sheet over user, entity and action.
// Read when the page opens and again on Refresh (or F5); demo mode shows built-in events,
// offline mode none.
#include "core/notify/ModuleEvent.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <functional>

#include <vector>

namespace halvo {

class IconButton;
class EventFilterPill;
class LazyRowList;

// What the list shows for a selection: the filter's view, the day groups and the rows, a
// day's header (position -1) and then its events (their position in the day).
struct EventsShown {
    EventListView view;
    QList<std::pair<QString, QList<int>>> groups;
    std::vector<std::pair<int, int>> rows;
};

class EventsV final : public PageBase {
    Q_OBJECT
public:
    // The backend's "module.get_events" reply for a module.
    using Fetch = std::function<QCoro::Task<Json>(QString mid)>;

    EventsV(const ScreenContext& ctx, QString mid, Fetch fetch, QWidget* parent = nullptr);

    // Reads the history again (the Refresh action, F5).
    void load();
    bool isLoading() const { return m_loading; }
    const QList<ModuleEvent>& events() const { return m_all; }
    const EventListView& view() const { return m_shown.view; }
    // The list of day headers and events; only the rows near the view are made.
    LazyRowList* list() const { return m_list; }
    // The day groups' texts in order.
    QStringList dayTitles() const;

    void setQuickFilter(EventFilter filter);
    void setSelection(EventSelection selection);
    // Opens the filter sheet.
    void openFilter();

protected:
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Above this many events a change of filter is worked out off the UI thread.
    static constexpr int kFilterOnUiThread = 2000;

    void loaded(QList<ModuleEvent> events, EventsShown shown);
    void recompute();
    void present(EventsShown shown);
    void rebuildBody();
    QWidget* makeRow(int row) const;
    int guessRowHeight(int row) const;
    QWidget* tile(const ModuleEvent& e, bool first, bool last) const;
    QWidget* dayHeader(int group) const;
    QWidget* emptyState() const;

    ScreenContext m_ctx;
    QString m_mid;
    Fetch m_fetch;
    bool m_loading = false;
    QList<ModuleEvent> m_all;
    EventSelection m_selection;
    EventsShown m_shown;
    int m_generation = 0;  // of the newest filter or load

    IconButton* m_filterButton;
    IconButton* m_refreshButton;
    QList<EventFilterPill*> m_pills;
    LazyRowList* m_list;
};

}  // namespace halvo
