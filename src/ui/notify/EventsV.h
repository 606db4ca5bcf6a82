#pragma once
// A module's event history as the backend keeps it: newest first, grouped by local day,
// five quick filters with their counts and a filter sheet over user, entity and action.
// Read when the page opens and again on Refresh (or F5); demo mode shows built-in events,
// offline mode none.
#include "core/notify/ModuleEvent.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace halvo {

class IconButton;
class EventFilterPill;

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
    const EventListView& view() const { return m_view; }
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
    void loaded(QList<ModuleEvent> events);
    void recompute();
    void rebuildBody();
    QWidget* tile(const ModuleEvent& e, QWidget* parent) const;

    ScreenContext m_ctx;
    QString m_mid;
    Fetch m_fetch;
    bool m_loading = false;
    QList<ModuleEvent> m_all;
    EventListView m_view;
    EventSelection m_selection;
    QList<std::pair<QString, QList<int>>> m_groups;

    IconButton* m_filterButton;
    IconButton* m_refreshButton;
    QList<EventFilterPill*> m_pills;
    QScrollArea* m_scroll;
};

}  // namespace halvo
