#pragma once
// The entry page of the support desk: an introduction, "Ask for help", the counts of active
// requests and of those waiting for the user, and the user's requests. It reloads when it
// opens, on Refresh or Retry, and each time it is the top page again after others covered
// it (a request, the form and the request it made, a request a notification opened).
#include "core/support/SupportRecords.h"
#include "ui/nav/ScreenContext.h"
#include "ui/nav/Screen.h"
#include "ui/page/PageBase.h"

#include <exception>
#include <optional>

class QScrollArea;

namespace halvo {

class SupportHubV final : public PageBase {
    Q_OBJECT
public:
    explicit SupportHubV(const ScreenContext& ctx, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool hasError() const { return bool(m_error); }
    const std::optional<SupportConfiguration>& configuration() const { return m_configuration; }
    const SupportTicketList& tickets() const { return m_tickets; }
    // The two counts of the loaded page.
    int activeCount() const;
    int waitingCount() const;

    void load();

protected:
    void retranslate() override;

private:
    void redraw();
    void openForm();
    void openTicket(const QString& ticketId);
    void followStack();

    ScreenContext m_ctx;
    QScrollArea* m_scroll;
    bool m_loading = true;
    bool m_covered = false;
    std::exception_ptr m_error;
    std::optional<SupportConfiguration> m_configuration;
    SupportTicketList m_tickets;
};

}  // namespace halvo
