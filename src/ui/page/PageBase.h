#pragma once
// The base of a screen: a named page that binds to the shared module list, retranslates
// itself when the language changes, and starts its asynchronous work only through
// QCoro::connect with itself as the context, so a page that was closed (deleted) while a
// task ran never hears of its result.
//
// Screens of one module derive from ModulePage, module collections from ListPage<T>,
// editors of one record from EditorPage<T>, module settings forms from SettingsPage
// (all in ui/page); a plain page derives from PageBase and frames itself with frame().
//
//   class ScheduleListV final : public PageBase {
//   public:
//       ScheduleListV(ModuleListModel* modules, QWidget* parent)
//           : PageBase(QStringLiteral("scheduleListPage"), parent) {
//           m_add = named(new QPushButton, QStringLiteral("addButton"));  // "scheduleListPage.addButton"
//           bindView(modules);    // viewChanged() now and after every rebuild of the list
//           retranslate();
//       }
//   protected:
//       void retranslate() override { m_add->setText(tr("Add")); }
//       void viewChanged(const ModuleVMList& list) override { ... update only what changed ... }
//       void onAdd() { start(m_api->add(...), [this](Json reply) { ... }); }
//   };
#include "net/vm/ModuleListModel.h"
#include "ui/kit/LeaveCheck.h"

#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

class QKeyEvent;

namespace halvo {

class CScaffold;

class PageBase : public QWidget, public LeaveCheck {
    Q_OBJECT
public:
    // objectName: the page's stable name; tests find the page and, through named(), its
    // controls by it.
    explicit PageBase(const QString& objectName, QWidget* parent = nullptr);
    ~PageBase() override;

    // The module list this page shows. viewChanged() runs at once when a list is already
    // loaded, then after every published rebuild, while both the page and the list exist.
    void bindView(ModuleListModel* modules);
    ModuleListModel* view() const { return m_view; }
    // The list shown now (empty when unbound).
    ModuleVMList modules() const;

    // Tasks that started and have not delivered (or been dropped) yet.
    int runningTasks() const { return m_running; }

    // Runs task; done(result) (done() for Task<>) is called only if this page still exists
    // when it completes. A failure goes to failed, or to taskFailed() when none is given.
    template <typename T, typename Done>
    void start(QCoro::Task<T> task, Done done, std::function<void(std::exception_ptr)> failed = {}) {
        ++m_running;
        QCoro::connect(caught(std::move(task)), this,
                       [this, done = std::move(done), failed = std::move(failed)](TaskResult<T> outcome) {
                           --m_running;
                           if (outcome.error) {
                               if (failed) {
                                   failed(outcome.error);
                               } else {
                                   taskFailed(outcome.error);
                               }
                           } else if constexpr (std::is_void_v<T>) {
                               done();
                           } else {
                               done(std::move(*outcome.value));
                           }
                       });
    }

    // Asked before the user's back (app bar arrow, Escape, Alt+Left) closes this page;
    // false keeps it open. An editor with unsaved changes asks to discard them first.
    QCoro::Task<bool> mayLeave() override { co_return true; }

    // The page's scaffold (app bar, body, busy overlay), made on first use to fill the page.
    CScaffold* frame();

protected:
    // Sets every user-visible text; called on QEvent::LanguageChange. Subclasses call it
    // once themselves after building their widgets.
    virtual void retranslate() {}
    // The bound list was rebuilt (or bound while loaded).
    virtual void viewChanged(const ModuleVMList& modules);
    // A started task failed and its caller gave no handler: shown as an error notice.
    virtual void taskFailed(std::exception_ptr error);

    // Names a control "<page name>.<name>" and returns it.
    template <typename W>
    W* named(W* widget, const QString& name) {
        widget->setObjectName(objectName() + u'.' + name);
        return widget;
    }

    void changeEvent(QEvent* event) override;
    // Return or Enter with no modifier but the keypad's saves a form, unless a button of the
    // page has the focus: then it presses that button (outside dialogs Qt passes Enter on
    // from a focused button to its parents, where it would save the form instead). True
    // when the caller should save.
    static bool enterSavesForm(QKeyEvent* event);

private:
    template <typename T>
    struct TaskResult {
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::exception_ptr error;
    };
    template <typename T>
    static QCoro::Task<TaskResult<T>> caught(QCoro::Task<T> task) {
        TaskResult<T> outcome;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
            } else {
                outcome.value = co_await std::move(task);
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        co_return outcome;
    }

    QPointer<ModuleListModel> m_view;
    CScaffold* m_frame = nullptr;
    QMetaObject::Connection m_viewConnection;
    int m_running = 0;
};

}  // namespace halvo
