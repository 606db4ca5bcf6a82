/*
 * Opens the support pages through a real navigator while their context points at a fake desk and
 * share service, so a test can script the replies and read what reached the desk. The constructor
 * puts both fakes into the context and then installs the route factory that hands this context to
 * each page it creates. The lookups search the page on top at the moment of the call, so their
 * result changes with navigation.
 */
#pragma once
// The support pages over a fake desk and share service, with the real routes.
#include "support/FakeSupportDesk.h"
#include "support/UiHost.h"
#include "ui/shell/Routes.h"
#include "ui/support/NewSupportTicketV.h"
#include "ui/support/SupportHubV.h"
#include "ui/support/SupportTicketV.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace halvo::test {

struct SupportRig : NavHost {
    std::shared_ptr<FakeSupportDesk> desk = std::make_shared<FakeSupportDesk>();
    std::shared_ptr<FakeShareService> share = std::make_shared<FakeShareService>();

    // The factory captures this, so a rig has to stay where it was built: a copy or a moved rig
    // would still create pages from the old context.
    explicit SupportRig(QSize size = {900, 700}) : NavHost(size) {
        ctx.support = desk;
        ctx.share = share;
        navigator->setFactory([this](Screen s, const ScreenArgs& a) { return routes::create(ctx, s, a); });
    }
    // Null when there is no page or the top one has another type, so it also serves as a check of
    // which page is open.
    template <typename P>
    P* page() const {
        return qobject_cast<P*>(top());
    }
    QAbstractButton* button(const QString& name) const {
        return top() ? top()->findChild<QAbstractButton*>(name) : nullptr;
    }
    QStringList labels(const QString& name) const {
        QStringList out;
        if (top())
            for (auto* l : top()->findChildren<QLabel*>(name))
                if (l->isVisibleTo(top())) out << l->text();
        return out;
    }
    // Waits up to two seconds for the load. A timeout only warns and still returns the page; null
    // means another page is on top.
    SupportTicketV* openTicket(const QString& id, bool justCreated = false) {
        ScreenArgs args;
        args.text = id;
        args.value = justCreated;
        navigator->open(Screen::supportTicket, args);
        auto* p = page<SupportTicketV>();
        if (p && !QTest::qWaitFor([p] { return !p->isLoading(); }, 2000)) qWarning("ticket still loading");
        return p;
    }
};

inline SupportTicket ticket(const QString& id, const QString& status, const QString& responseState = QStringLiteral("none")) {
    SupportTicket t;
    t.id = id;
    t.ticketNumber = QStringLiteral("SUP-") + id;
    t.subject = QStringLiteral("Subject ") + id;
    t.status = status;
    t.responseState = responseState;
    t.revision = 7;
    return t;
}

inline SupportMessage message(int64_t id, int64_t sequence, const QString& author, const QString& body) {
    SupportMessage m;
    m.id = id;
    m.sequence = sequence;
    m.authorType = author;
    m.body = body;
    return m;
}

}  // namespace halvo::test
