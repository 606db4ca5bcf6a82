/*
 * Builds the signed-in page once, with empty labels, and refills it in place afterwards.
 * retranslate() writes the texts and ends in reload(), which rebuilds the module rows from the
 * store. A change of user or language goes through retranslate(), while a refresh notice needs
 * only reload(). Signing out runs as a coroutine beside the page.
 */
#include "ui/shell/HomePlaceholder.h"

#include "app/account/Auth.h"
#include "app/modes/DemoModeService.h"
#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/util/RefreshNotifier.h"
#include "core/util/ServiceRegistry.h"
#include "store/DataDao.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/login/LoginDialogs.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace halvo {

namespace {
// The click handler drops the returned task, so a failure is caught here to be logged and shown.
// Nothing after the await touches the page, which may be gone by then.
QCoro::Task<> signOutFrom(QPointer<HomePlaceholder> self) {
    Auth* auth = Auth::I();
    if (!auth) co_return;
    try {
        co_await auth->signOut();
    } catch (...) {
        LogA::e(QStringLiteral("Sign-out failed"), errorText(std::current_exception()));
        AppNotice::error(Utils::generateErrorMessage(std::current_exception()));
    }
}
}  // namespace

HomePlaceholder::HomePlaceholder(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homePage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new CScaffold(this);
    m_scaffold->setAppBar(new CAppBar2(QStringLiteral("VELTO")));
    outer->addWidget(m_scaffold);
    m_badge = makeButton(ButtonKind::Outlined, QStringLiteral("modeBadge"));
    m_scaffold->appBar()->addAction(m_badge);

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, Space::l, 0, Space::l);
    col->setSpacing(Space::m);
    m_user = makeLabel(QString(), TextStyle::TitleMedium, 600, QStringLiteral("homeUser"), body);
    col->addWidget(m_user);
    m_heading = makeLabel(QString(), TextStyle::LabelLarge, 700, QStringLiteral("modulesHeading"), body);
    setLabelRole(m_heading, secondaryTextRole());
    col->addWidget(m_heading);
    // The rows get a layout of their own, so reload() can empty it without touching the heading
    // above or the button below.
    m_list = new QVBoxLayout;
    m_list->setSpacing(Space::s);
    col->addLayout(m_list);
    col->addStretch(1);
    m_signOut = makeButton(ButtonKind::Outlined, QStringLiteral("signOutButton"), body);
    col->addWidget(m_signOut, 0, Qt::AlignHCenter);
    m_scaffold->setBody(body);

    connect(m_signOut, &QPushButton::clicked, this, [this] { signOutFrom(this); });
    connect(m_badge, &QPushButton::clicked, this, [] {
        // The mode is asked again on the click, since the badge shows it only as of the last
        // retranslate().
        if (DemoModeService* modes = DemoModeService::I(); modes && modes->isSpecialMode())
            showSpecialModeDialog(modes->isDemoMode());
    });
    if (Auth* auth = Auth::I()) connect(auth, &Auth::userChanged, this, &HomePlaceholder::retranslate);
    RefreshNotifier::listen([this](PageToRefresh) { reload(); }, this);
    retranslate();
    reload();
    // The name prompt waits for the page to be on screen.
    QTimer::singleShot(0, this, [this] { promptForMissingUserName(this); });
}

void HomePlaceholder::retranslate() {
    const Auth* auth = Auth::I();
    const std::optional<UserModel> user = auth ? auth->currentUser() : std::nullopt;
    QString who = user ? user->displayName.value_or(QString()).trimmed() : QString();
    // A display name of blanks trims to empty, so the phone is shown instead, and the uid only
    // when no phone is set.
    if (who.isEmpty() && user) who = user->phone.value_or(user->uid.value_or(QString()));
    m_user->setText(tr("Signed in as %1").arg(who));
    const DemoModeService* modes = DemoModeService::I();
    m_badge->setVisible(modes && modes->isSpecialMode());
    if (modes && modes->isSpecialMode()) m_badge->setText(modes->isDemoMode() ? QStringLiteral("DEMO") : QStringLiteral("OFFLINE"));
    m_heading->setText(tr("Modules"));
    m_signOut->setText(tr("Sign out"));
    // The row for an empty list holds a translated text and is made only in reload(), so a new
    // language has to rebuild the list too.
    reload();
}

void HomePlaceholder::reload() {
    // takeAt() hands over the layout item but not its widget, which stays a child of the page
    // body, so both are deleted, the widget first because it is read from the item.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_mids.clear();
    // Without a store the list stays empty and the "No modules yet" row appears. Configs without
    // an id are skipped: three configs, one of them lacking an id, give two rows.
    if (const DataDao* datas = ServiceRegistry::find<DataDao>()) {
        for (const ConfigM& c : datas->queryConfigs())
            if (c.mid) m_mids << *c.mid;
    }
    for (const QString& mid : m_mids) {
        auto* row = new InfoRow(Glyph::Output, mid, QString());
        row->setObjectName(QStringLiteral("module_") + mid);
        m_list->addWidget(row);
    }
    if (m_mids.isEmpty()) {
        auto* none = makeLabel(tr("No modules yet"), TextStyle::BodyMedium, -1, QStringLiteral("noModules"), nullptr);
        setLabelRole(none, secondaryTextRole());
        m_list->addWidget(none);
    }
}

void HomePlaceholder::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

}  // namespace halvo
