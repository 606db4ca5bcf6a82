#include "ui/page/ModulePage.h"

#include "ui/kit/HomeLinks.h"
#include "ui/kit/CScaffold.h"
#include "ui/nav/Navigator.h"
#include "ui/page/MessageLine.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

ModulePage::ModulePage(const ScreenContext& ctx, QString mid, const QString& objectName, ModuleLeavePolicy policy,
                       QWidget* parent)
    : PageBase(objectName, parent), m_ctx(ctx), m_watch(new ModuleWatch(ctx.modules, std::move(mid), this)),
      m_policy(policy) {
    auto* body = new QWidget;
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_notice = named(new MessageLine(MessageLine::Kind::notice, body), QStringLiteral("moduleNotice"));
    m_content->addWidget(m_notice);
    m_link = named(new MessageLine(MessageLine::Kind::error, body), QStringLiteral("moduleLink"));
    // The app's sentence in the user's language, also on pages left to right in every one.
    m_link->setLayoutDirection(QGuiApplication::layoutDirection());
    m_content->addWidget(m_link);
    frame()->setBody(body);
}

const ModuleVM* ModulePage::module() const {
    if (!m_stale)
        if (const ModuleVM* live = m_watch->module()) return live;
    return m_shown ? &*m_shown : nullptr;
}

void ModulePage::redraw(const ModuleVM& vm) {
    m_shown = vm;
    ++m_redraws;
    moduleChanged(vm);
}

void ModulePage::followModule() {
    connect(m_watch, &ModuleWatch::left, this, &ModulePage::onLeft);
    connect(m_watch, &ModuleWatch::generationChanged, this, &ModulePage::onGeneration);
    connect(m_watch, &ModuleWatch::changed, this, [this] {
        if (m_generationChanged) return;  // the page stays on the data of the older generation
        if (m_stale) showNotice(false);
        updateLink();
        if (const ModuleVM* vm = m_watch->module()) redraw(*vm);
    });
    // The link's own changes (a local socket lost, the cloud socket back) come without a
    // rebuild of the module.
    m_links = m_ctx.links;
    if (m_links) connect(m_links, &HomeLinks::changed, this, &ModulePage::updateLink);
    updateLink();
    if (const ModuleVM* vm = m_watch->module()) {
        redraw(*vm);
    } else {
        moduleMissing();
    }
}

bool ModulePage::reachableNow(const ModuleVM* vm, HomeLinks* links) {
    // Demo modules live in the app: they have no link to lose.
    if (!vm || !links || links->appMode() == HomeAppMode::demo) return true;
    const LinkInputs in = links->inputsFor(vm->mid);
    return vm->resolveReachability(in.backendConnected, in.backendConnectedAt, in.directConnected()) !=
           DeviceReachability::unreachable;
}

QString ModulePage::unreachableText() {
    return tr("This module cannot be reached right now. What needs it waits until it is back.");
}

void ModulePage::updateLink() {
    const bool reachable = reachableNow(m_stale ? nullptr : m_watch->module(), m_links);
    const bool changed = reachable != m_reachable;
    m_reachable = reachable;
    showLinkText();
    if (changed) linkChanged(reachable);
}

void ModulePage::enableWithLink(const QList<QWidget*>& widgets) const {
    for (QWidget* w : widgets)
        if (w) w->setEnabled(m_reachable);
}

void ModulePage::showLinkText() {
    m_link->show(m_reachable ? QString() : unreachableText());
}

void ModulePage::onLeft() {
    if (m_policy == ModuleLeavePolicy::backToFirst) {
        if (m_ctx.navigator) m_ctx.navigator->backToFirst();
        return;
    }
    showNotice(true);
}

void ModulePage::onGeneration(int, int) {
    if (m_policy == ModuleLeavePolicy::backToFirst) {
        if (m_ctx.navigator) m_ctx.navigator->backToFirst();
        return;
    }
    m_generationChanged = true;
    showNotice(true);
}

void ModulePage::showNotice(bool on) {
    m_stale = on;
    m_notice->setVisible(on);
    updateNotice();
}

void ModulePage::retranslate() {
    updateNotice();
    m_link->setLayoutDirection(QGuiApplication::layoutDirection());
    showLinkText();
}

void ModulePage::updateNotice() {
    if (!m_stale) return;
    m_notice->setText(m_generationChanged ? tr("This module was updated to another protocol. The page shows its last data.")
                                          : tr("This module is no longer in your list. The page shows its last data."));
}

QScrollArea* ModulePage::addScrollBody(const QString& objectName) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->addWidget(scroll, 1);
    return scroll;
}

void ModulePage::replaceScrollBody(QScrollArea* scroll, QWidget* body) {
    // Only the keyboard's own widget, and only while it is in the body that goes: a dialog
    // over the page, a page pushed over it, or the page's own app bar keeps the keys while
    // the body redraws.
    QWidget* had = QApplication::focusWidget();
    const bool ours = had && scroll->widget() && scroll->widget()->isAncestorOf(had);
    const QString focused = ours ? had->objectName() : QString();
    auto* edit = ours ? qobject_cast<QLineEdit*>(had) : nullptr;
    const int cursor = edit ? edit->cursorPosition() : -1;
    // Parked on the scroll area meanwhile, so taking the old body does not send the keys
    // along the Tab chain (and through the focus-out handlers of the fields on the way).
    if (ours) scroll->setFocus(Qt::OtherFocusReason);
    QScrollBar* bar = scroll->verticalScrollBar();
    const int scrollY = bar->value();
    QWidget* old = scroll->takeWidget();
    scroll->setWidget(body);
    delete old;
    keepScroll(bar, scrollY);
    if (!ours) return;
    QWidget* again = focused.isEmpty() ? nullptr : body->findChild<QWidget*>(focused);
    if (again && again->isEnabled() && again->isVisibleTo(body)) {
        again->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(again); e && cursor >= 0) e->setCursorPosition(cursor);
    }
}

void ModulePage::keepScroll(QScrollBar* bar, int value) {
    bar->setValue(value);
    if (bar->value() == value) return;
    // The new body has not told the scroll area its height yet: once it has, the page goes
    // back to where the user was (unless the user scrolled meanwhile).
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(bar, &QScrollBar::rangeChanged, this, [bar, value, once, at = bar->value()]() mutable {
        if (bar->value() != at) {  // the user scrolled meanwhile
            disconnect(*once);
            return;
        }
        bar->setValue(value);
        at = bar->value();
        if (at == value) disconnect(*once);
    });
}

ModuleLinkLine::ModuleLinkLine(const ScreenContext& ctx, QString mid, QWidget* page)
    : QObject(page), m_links(ctx.links), m_modules(ctx.modules), m_mid(std::move(mid)),
      m_line(new MessageLine(MessageLine::Kind::error, page)) {
    m_line->setObjectName(page->objectName() + QStringLiteral(".moduleLink"));
    // As on a ModulePage: in the user's direction whatever the page's.
    m_line->setLayoutDirection(QGuiApplication::layoutDirection());
    m_line->installEventFilter(this);
    // The link's own changes come without a rebuild of the module; the module's (its last
    // report, its local socket) come with one.
    if (m_links) connect(m_links, &HomeLinks::changed, this, &ModuleLinkLine::update);
    if (m_modules) connect(m_modules, &ModuleListModel::listChanged, this, &ModuleLinkLine::update);
    m_reachable = reachableNow();
    showText();
}

QWidget* ModuleLinkLine::over(QWidget* body) {
    auto* both = new QWidget;
    auto* column = new QVBoxLayout(both);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_line);
    column->addWidget(body, 1);
    return both;
}

bool ModuleLinkLine::reachableNow() const {
    return ModulePage::reachableNow(m_modules ? m_modules->find(m_mid) : nullptr, m_links);
}

void ModuleLinkLine::update() {
    const bool reachable = reachableNow();
    if (reachable == m_reachable) return;
    m_reachable = reachable;
    showText();
    Q_EMIT changed(reachable);
}

void ModuleLinkLine::showText() { m_line->show(m_reachable ? QString() : ModulePage::unreachableText()); }

bool ModuleLinkLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_line && event->type() == QEvent::LanguageChange) {
        m_line->setLayoutDirection(QGuiApplication::layoutDirection());
        showText();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace halvo
