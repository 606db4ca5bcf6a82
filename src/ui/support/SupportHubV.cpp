#include "ui/support/SupportHubV.h"

#include "app/support/SupportDesk.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PageStack.h"
#include "ui/nav/Navigator.h"
#include "ui/support/SupportParts.h"
#include "ui/theme/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <utility>

namespace halvo {

namespace {

// Both calls start at once; either failing fails the load.
QCoro::Task<std::pair<SupportConfiguration, SupportTicketList>> loadHub(std::shared_ptr<SupportDesk> desk) {
    QCoro::Task<SupportConfiguration> configuration = desk->configuration();
    QCoro::Task<SupportTicketList> tickets = desk->ticketsList();
    std::exception_ptr failure;
    std::optional<SupportConfiguration> c;
    std::optional<SupportTicketList> t;
    try {
        c = co_await std::move(configuration);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        t = co_await std::move(tickets);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    co_return std::make_pair(std::move(*c), std::move(*t));
}

}  // namespace

SupportHubV::SupportHubV(const ScreenContext& ctx, QWidget* parent)
    : PageBase(QStringLiteral("supportHubPage"), parent), m_ctx(ctx) {
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("supportHubScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame()->setBodyPadding({0, 0, 0, 0});
    frame()->setBody(m_scroll);
    retranslate();
    followStack();
    load();
}

void SupportHubV::followStack() {
    PageStack* stack = m_ctx.navigator ? m_ctx.navigator->stack() : nullptr;
    if (!stack) return;
    connect(stack, &QStackedWidget::currentChanged, this, [this, stack] {
        if (stack->currentWidget() == this) {
            if (!m_covered) return;
            m_covered = false;
            load();
        } else if (stack->indexOf(this) >= 0) {
            m_covered = true;
        }
    });
}

int SupportHubV::activeCount() const {
    return int(std::count_if(m_tickets.tickets.begin(), m_tickets.tickets.end(),
                             [](const SupportTicket& t) { return t.isActive(); }));
}

int SupportHubV::waitingCount() const {
    return int(std::count_if(m_tickets.tickets.begin(), m_tickets.tickets.end(),
                             [](const SupportTicket& t) { return t.needsCustomerReply(); }));
}

void SupportHubV::retranslate() {
    frame()->appBar()->setTitle(tr("Contact support"));
    redraw();
}

void SupportHubV::load() {
    m_loading = true;
    redraw();
    if (!m_ctx.support) {
        m_error = std::make_exception_ptr(std::runtime_error("no support desk"));
        m_loading = false;
        redraw();
        return;
    }
    start(
        loadHub(m_ctx.support),
        [this](std::pair<SupportConfiguration, SupportTicketList> result) {
            m_configuration = std::move(result.first);
            m_tickets = std::move(result.second);
            m_error = nullptr;
            m_loading = false;
            redraw();
        },
        [this](std::exception_ptr error) {
            // No notice: the page shows the failure only while it has nothing listed.
            m_error = error;
            m_loading = false;
            redraw();
        });
}

void SupportHubV::openForm() {
    // Before a first successful load there is nothing to open the form with.
    if (!m_configuration) return;
    ScreenArgs args;
    args.value = *m_configuration;
    if (m_ctx.navigator) m_ctx.navigator->open(Screen::newSupportTicket, std::move(args));
}

void SupportHubV::openTicket(const QString& ticketId) {
    ScreenArgs args;
    args.text = ticketId;
    args.value = false;  // not just created
    if (m_ctx.navigator) m_ctx.navigator->open(Screen::supportTicket, std::move(args));
}

void SupportHubV::redraw() {
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::l);
    col->addWidget(supportPageIntro(tr("How can we help?"),
                                    tr("Ask a question or report a problem, then follow the conversation here."),
                                    content));
    col->addWidget(supportActionCard(Glyph::Message, tr("Ask for help"),
                                     tr("Your message becomes a support request you can return to at any time."),
                                     [this] { openForm(); }, QStringLiteral("askForHelp"), content));

    auto* counts = new QWidget;
    auto* countRow = new QHBoxLayout(counts);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->addWidget(supportMetric(tr("Active requests"), activeCount(), QStringLiteral("activeCount"), counts), 1);
    auto* divider = new QFrame(counts);
    divider->setFrameShape(QFrame::VLine);
    divider->setObjectName(QStringLiteral("countsDivider"));
    countRow->addWidget(divider);
    countRow->addWidget(supportMetric(tr("Waiting for you"), waitingCount(), QStringLiteral("waitingCount"), counts), 1);
    col->addWidget(supportSectionCard(counts, QStringLiteral("countsCard"), content));

    auto* heading = new QHBoxLayout;
    auto* title = new TintLabel(tr("My requests"), Theme::font(TextStyle::TitleMedium, QFont::Bold),
                                [](const ColorScheme& c) { return c.onSurface; }, content);
    heading->addWidget(title, 1);
    auto* refresh = new IconButton(Glyph::Refresh, objectName() + QStringLiteral(".refreshButton"), content);
    refresh->setToolTip(tr("Refresh"));
    refresh->setEnabled(!m_loading);
    connect(refresh, &QAbstractButton::clicked, this, [this] { load(); });
    heading->addWidget(refresh);
    col->addLayout(heading);

    const bool listed = !m_tickets.tickets.isEmpty();
    if (m_loading && !listed) {
        auto* spinner = new CircularProgress(content);
        spinner->setObjectName(QStringLiteral("hubSpinner"));
        col->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_error && !listed) {
        col->addWidget(supportEmpty(Glyph::CloudOff, tr("Support is unavailable"),
                                    tr("We could not connect to support. Please try again shortly."), tr("Retry"),
                                    [this] { load(); }, QStringLiteral("hubUnavailable"), content));
    } else if (listed) {
        for (const SupportTicket& t : m_tickets.tickets) {
            const QString id = t.id;
            col->addWidget(supportTicketCard(t, [this, id] { openTicket(id); }, content));
        }
    } else {
        col->addWidget(supportEmpty(Glyph::Message, tr("No requests yet"),
                                    tr("Your support conversations will stay here."), std::nullopt, {},
                                    QStringLiteral("hubEmpty"), content));
    }
    col->addStretch(1);

    const int scrollY = m_scroll->verticalScrollBar()->value();
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(new SupportPageColumn(content, 1120, 1240));
    if (old) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_scroll->verticalScrollBar()->setValue(scrollY);
}

}  // namespace halvo
