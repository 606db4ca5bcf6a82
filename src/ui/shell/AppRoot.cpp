#include "ui/shell/AppRoot.h"

#include "app/account/Auth.h"
#include "app/modes/AppLifecycle.h"
#include "app/modes/NoticeSink.h"
#include "app/notify/NotificationRouting.h"
#include "app/theme/ThemeController.h"
#include "app/update/AppUpdatePolicyService.h"
#include "core/log/LogA.h"
#include "core/util/ServiceRegistry.h"
#include "core/util/Uncaught.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/PageStack.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/shell/HalvoApplication.h"
#include "ui/shell/Routes.h"
#include "ui/shell/ScreenServices.h"
#include "ui/theme/ThemeManager.h"
#include "ui/update/AppUpdateGate.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace halvo::ui {

namespace {

// The list a notification's events page starts from: rebuilt from the store first.
QCoro::Task<> rebuildModulesForNotification(QPointer<ModuleListModel> list) {
    if (!list) co_return;
    QCoro::Task<ModuleVMList> rebuilding = list->refresh();
    co_await std::move(rebuilding);
}

}  // namespace

MyApp::MyApp(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appRoot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new PageStack(this);
    layout->addWidget(m_pages);
    m_navigator = new Navigator(m_pages);
    m_context = buildScreenContext(m_navigator);
    m_navigator->setFactory(
        [ctx = m_context](Screen screen, const ScreenArgs& args) { return routes::create(*ctx, screen, args); });

    setServiceNoticeSink([](const QString& text, ServiceNoticeKind kind, std::chrono::milliseconds duration) {
        switch (kind) {
        case ServiceNoticeKind::dialog: runGuarded(Utils::info(text)); return;
        case ServiceNoticeKind::error: AppNotice::error(text, duration); return;
        case ServiceNoticeKind::toast: AppNotice::info(text, duration); return;
        }
    });
    if (Auth* auth = m_context->account) connect(auth, &Auth::userChanged, this, &MyApp::selectHome);
    routeNotifications();
    // A root made on its own is moved into the window (and the update gate) before it is
    // shown, and each move styles every widget under the application's style sheet again:
    // its first page is made once it stands where it is shown.
    if (parent) selectHome();
}

MyApp::~MyApp() = default;

void MyApp::routeNotifications() {
    QPointer<Navigator> nav = m_navigator;
    NotificationDestinations to;
    QPointer<Auth> account(m_context->account);
    to.signedIn = [account] { return account && account->currentUserId().has_value(); };
    to.openTicket = [nav](const QString& ticketId) {
        // After the next frame, so a page the sign-in is still placing stays under it.
        QTimer::singleShot(0, nav, [nav, ticketId] {
            ScreenArgs args;
            args.text = ticketId;
            args.value = false;
            if (nav) nav->open(Screen::supportTicket, args);
        });
    };
    to.openEvents = [nav](const QString& mid) {
        if (nav) nav->open(Screen::events, ScreenArgs::module(mid));
    };
    to.recomputeModules = [list = QPointer<ModuleListModel>(m_context->modules)] {
        return rebuildModulesForNotification(list);
    };
    auto* routing = new NotificationRouting(std::move(to), this);
    if (Auth* auth = account)
        connect(auth, &Auth::userChanged, routing, [routing, auth] { routing->userChanged(auth->currentUserId()); });
    if (auto* channel = ServiceRegistry::find<NotificationLaunchChannel>())
        connect(channel, &NotificationLaunchChannel::payloadReceived, routing, [this, routing](const QString& payload) {
            if (QWidget* w = window()) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            }
            runGuarded(routing->handleNotificationPayload(payload));
        });
    // The payload this start was launched with, routed once.
    const QVariant launch = ServiceRegistry::value(QStringLiteral("notificationPayload"));
    if (launch.isValid()) {
        ServiceRegistry::putValue(QStringLiteral("notificationPayload"), QVariant(), true);
        if (!launch.toString().isEmpty()) runGuarded(routing->handleNotificationPayload(launch.toString()));
    }
}

QWidget* MyApp::homePage() const { return m_pages->count() ? m_pages->widget(0) : nullptr; }

void MyApp::selectHome() {
    const Auth* auth = m_context->account;
    const std::optional<QString> uid = auth ? auth->currentUserId() : std::nullopt;
    LogA::d(QStringLiteral("logged in uid ") + uid.value_or(QStringLiteral("null")));
    const Home want = uid ? Home::signedIn : Home::signIn;
    if (want == m_home) return;
    m_home = want;
    // Signing out leaves nothing of the previous user's pages; signing in keeps the page
    // on top (the code page), which closes itself.
    if (want == Home::signIn) m_navigator->backToFirst();
    if (m_navigator->openAsFirst(want == Home::signedIn ? Screen::home : Screen::loginPhone)) return;
    // Start-up stops before this when the module stores cannot open; nothing to show.
    LogA::e(QStringLiteral("The home screen has no module list"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("homePage"));
    m_navigator->setFirst(page);
}

void MyApp::showEvent(QShowEvent* e) {
    if (m_home == Home::none) selectHome();
    QWidget::showEvent(e);
    watchWindow();
}

void MyApp::watchWindow() {
    QWidget* w = window();
    if (!w || w == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = w;
    w->installEventFilter(this);
}

void MyApp::setBackground(bool background) {
    if (background == m_background) return;
    m_background = background;
    if (background) AppLifecycle::instance().backgrounded();
    else runGuarded(AppLifecycle::instance().resumed());
}

bool MyApp::eventFilter(QObject* o, QEvent* e) {
    if (o == m_window) {
        switch (e->type()) {
        case QEvent::Hide: setBackground(true); break;
        case QEvent::Show:
            if (!m_window->isMinimized()) setBackground(false);
            break;
        case QEvent::WindowStateChange: setBackground(m_window->isMinimized() || !m_window->isVisible()); break;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

QWidget* createAppRoot() {
    ThemeController* controller = ThemeController::to();
    ThemeManager::instance().attach(controller);
    auto* root = new MyApp;
    // The update gate stands around every page, so a required update covers them all.
    QWidget* top = root;
    if (auto* policy = ServiceRegistry::find<AppUpdatePolicyService>()) top = new AppUpdateGate(*policy, root);
    if (controller && !controller->locale()) {
        // The screen covers the whole window, which has its final size only once painted.
        QPointer<Navigator> nav = root->navigator();
        onFirstFrame(root, [nav] {
            if (nav) nav->open(Screen::languageInit);
        });
    }
    return top;
}

}  // namespace halvo::ui
