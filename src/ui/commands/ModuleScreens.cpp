/*
 * Builds the module page and the module settings page, and puts pages on and off the application's
 * page stack. Both screens start from page(), which returns the scaffold and hands back a content
 * widget whose vertical layout the caller fills. The stack is looked up anew for each push or
 * close, because there may be no window host or no stack in it. The labels show the values given
 * at creation and do not follow later changes.
 */
#include "ui/commands/ModuleScreens.h"

#include "ui/kit/CScaffold.h"
#include "ui/kit/PageStack.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace halvo {

namespace detail {
// destroyed comes from the page's destructor, so closed() means the page was deleted, not just
// hidden.
PageClosedWatch::PageClosedWatch(QWidget* page) { connect(page, &QObject::destroyed, this, &PageClosedWatch::closed); }
}  // namespace detail

PageStack* appPageStack() {
    QWidget* host = WindowHost::host();
    return host ? host->findChild<PageStack*>() : nullptr;
}

QCoro::Task<> pushAndWaitClosed(QWidget* page) {
    PageStack* stack = appPageStack();
    if (!stack) {
        // The page is taken over even without a stack, so a caller must not use the pointer after
        // this call.
        delete page;
        co_return;
    }
    // A page closes only on a later event-loop turn, so waiting after the push is in time.
    auto watch = std::make_unique<detail::PageClosedWatch>(page);
    stack->push(page);
    // After the wait only the watch, owned by this coroutine, may be touched: the page is gone.
    co_await qCoro(watch.get(), &detail::PageClosedWatch::closed);
}

void closeTopPage() {
    if (PageStack* stack = appPageStack(); stack && stack->canPop()) stack->pop();
}

namespace {
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // Names are data, so one holding markup such as <b>A</b> is shown with its tags instead of in
    // bold.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

QWidget* page(const QString& objectName, const QString& title, QWidget** body) {
    auto* scaffold = new CScaffold;
    scaffold->setObjectName(objectName);
    scaffold->setAppBar(new CAppBar2(title));
    auto* content = new QWidget;
    // Installs itself on the widget; both screen builders cast body->layout() to this type.
    new QVBoxLayout(content);
    scaffold->setBody(content);
    *body = content;
    return scaffold;
}
}  // namespace

QWidget* createModuleScreen(const ModuleVM& module, std::function<void()> settingsAction) {
    QWidget* body = nullptr;
    QWidget* screen = page(QStringLiteral("moduleDetailsPage"), module.name.value_or(module.mid), &body);
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    // Ids are read left to right whatever the page's direction.
    auto* id = plainLabel(module.mid, body);
    id->setObjectName(QStringLiteral("moduleId"));
    id->setLayoutDirection(Qt::LeftToRight);
    id->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft);
    layout->addWidget(id);
    for (const ModuleDOut& out : module.outputs())
        layout->addWidget(plainLabel(out.name.value_or(QStringLiteral("#%1").arg(out.id)), body));
    for (const ModuleDIn& in : module.inputs())
        layout->addWidget(plainLabel(in.name.value_or(QStringLiteral("#%1").arg(in.id)), body));
    layout->addStretch();
    if (settingsAction) {
        auto* action = new IconButton(Glyph::Pencil, QStringLiteral("moduleSettingsAction"));
        action->setToolTip(QCoreApplication::translate("ModuleScreens", "Settings"));
        // The page is the context object, so the connection ends when the page is deleted.
        QObject::connect(action, &QAbstractButton::clicked, screen, [settingsAction] { settingsAction(); });
        static_cast<CScaffold*>(screen)->appBar()->addAction(action);
    }
    return screen;
}

QWidget* createModuleSettingsScreen(const ModuleVM& module, const std::optional<ConfigM>& config) {
    QWidget* body = nullptr;
    QWidget* screen = page(QStringLiteral("moduleSettingsPage"),
                           QCoreApplication::translate("ModuleScreens", "Module settings"), &body);
    auto* layout = static_cast<QVBoxLayout*>(body->layout());
    // The first name present wins: the stored config's, then the module's, then the bare id.
    const QString name = config && config->nodeName ? *config->nodeName : module.name.value_or(module.mid);
    auto* label = plainLabel(name, body);
    label->setObjectName(QStringLiteral("moduleSettingsName"));
    layout->addWidget(label);
    if (!config) {
        auto* none =
            plainLabel(QCoreApplication::translate("ModuleScreens", "No settings stored for this module yet"), body);
        none->setObjectName(QStringLiteral("moduleSettingsMissing"));
        layout->addWidget(none);
    }
    layout->addStretch();
    return screen;
}

}  // namespace halvo
