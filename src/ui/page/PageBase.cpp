/*
 * Shared base behaviour for screens: binding to the module list, a frame built on first use, the
 * default handling of failed tasks and the Enter key rule for forms. bindView() keeps one
 * connection, and a rebuild of the list reaches the subclass through viewChanged(), while
 * modules() reads the same list on demand.
 */
#include "ui/page/PageBase.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/CScaffold.h"

#include <QVBoxLayout>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

namespace halvo {

PageBase::PageBase(const QString& objectName, QWidget* parent) : QWidget(parent) { setObjectName(objectName); }

PageBase::~PageBase() = default;

void PageBase::bindView(ModuleListModel* modules) {
    // Rebinding drops the earlier list's signal first, so the page hears from one list at a time;
    // binding null just leaves it unbound.
    if (m_viewConnection) disconnect(m_viewConnection);
    m_view = modules;
    if (!modules) return;
    m_viewConnection = connect(modules, &ModuleListModel::modulesChanged, this, [this] {
        if (m_view) viewChanged(m_view->modules());
    });
    if (modules->isLoaded()) viewChanged(modules->modules());
}

ModuleVMList PageBase::modules() const {
    if (m_view) return m_view->modules();
    static const ModuleVMList none = std::make_shared<const std::vector<ModuleVM>>();
    return none;
}

CScaffold* PageBase::frame() {
    // Later calls must return here, since a widget takes only one layout.
    if (m_frame) return m_frame;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new CScaffold(this);
    m_frame->setObjectName(objectName() + QStringLiteral(".frame"));
    m_frame->setAppBar(new CAppBar2);
    layout->addWidget(m_frame);
    return m_frame;
}

void PageBase::viewChanged(const ModuleVMList&) {}

void PageBase::taskFailed(std::exception_ptr error) {
    LogA::w(QStringLiteral("%1: a task failed").arg(objectName()), errorText(error));
    Utils::snackbarError(Utils::generateErrorMessage(error));
}

void PageBase::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

bool PageBase::enterSavesForm(QKeyEvent* event) {
    const bool plainEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!plainEnter) return false;
    if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); button && button->isEnabled()) {
        button->animateClick();
        event->accept();
        return false;
    }
    return true;
}

}  // namespace halvo
