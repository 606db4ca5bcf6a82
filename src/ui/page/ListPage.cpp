/*
 * Drives a page of rows over one module's collection. The typed subclass turns each module change
 * into titles and calls setRows(); updateState() then picks between the list, the loading or empty
 * text, and neither after a failed load. Mouse and keyboard input arrives through signals and
 * eventFilter() and ends in openRow(), run() or askDelete(). Both commands go through
 * runCommand(), whose busy flag refuses further menus, runs and deletes until the outcome is in.
 */
#include "ui/page/ListPage.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/Handlers.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/PopupMenu.h"
#include "ui/page/MessageLine.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace halvo {

namespace {
enum class RowAction { run, remove };
}

ListPageBase::ListPageBase(const ScreenContext& ctx, QString mid, const QString& objectName,
                           ModuleLeavePolicy policy, QWidget* parent)
    : ModulePage(ctx, std::move(mid), objectName, policy, parent) {
    m_error = named(new MessageLine(MessageLine::Kind::error), QStringLiteral("error"));
    m_retry = makeButton(ButtonKind::Outlined, objectName + QStringLiteral(".retry"));
    m_retry->hide();
    auto* errorRow = new QHBoxLayout;
    errorRow->addWidget(m_error, 1);
    errorRow->addWidget(m_retry);
    contentLayout()->addLayout(errorRow);

    m_empty = named(new QLabel, QStringLiteral("empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setTextFormat(Qt::PlainText);
    contentLayout()->addWidget(m_empty, 1);

    m_list = named(new QListWidget, QStringLiteral("list"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Key presses reach the list itself while context menu events reach its viewport, so both need
    // the filter.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_list->hide();
    contentLayout()->addWidget(m_list, 1);

    m_add = makeButton(ButtonKind::Filled, objectName + QStringLiteral(".add"));
    frame()->setFloatingActionButton(m_add);
    // Stays hidden until setRows() knows whether the module takes one more item.
    m_add->hide();

    connect(m_retry, &QPushButton::clicked, this, [this] {
        // Clearing the failure first brings the loading text back if no rows have ever arrived.
        showLoadError({});
        reload();
    });
    connect(m_add, &QPushButton::clicked, this, [this] { addItem(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { openRow(m_list->row(item)); });
    updateState();
}

int ListPageBase::rowCount() const { return m_list->count(); }

// isHidden() tells whether the line itself was hidden, so a failure is still reported while the
// whole page is off screen.
QString ListPageBase::failureText() const { return m_error->isHidden() ? QString() : m_error->text(); }

QString ListPageBase::emptyText() const { return tr("Nothing here yet"); }

void ListPageBase::retranslate() {
    ModulePage::retranslate();
    m_retry->setText(tr("Retry"));
    m_add->setText(tr("Add"));
    updateState();
}

// Leaves m_loaded alone, so a page still waiting for its module keeps the loading text rather than
// claiming to be empty.
void ListPageBase::moduleMissing() { updateState(); }

void ListPageBase::setRows(const QList<std::pair<QString, QString>>& rows, bool canAdd) {
    m_loaded = true;
    // The current row stays current across a rebuild of the module.
    const int current = m_list->currentRow();
    m_list->clear();
    for (const auto& [title, subtitle] : rows) {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        auto* item = new QListWidgetItem(subtitle.isEmpty() ? title : title + u'\n' + subtitle, m_list);
        item->setToolTip(title);
    }
    if (current >= 0 && current < m_list->count()) m_list->setCurrentRow(current);
    m_add->setVisible(canAdd);
    updateState();
}

void ListPageBase::showLoadError(const QString& text) {
    m_loadFailed = !text.isEmpty();
    m_error->show(text);
    m_retry->setVisible(m_loadFailed);
    updateState();
}

// Rows win whenever there are some, even beside a load error. Without rows, a failed load hides
// this label too and leaves the error line to speak; otherwise it reads as loading until the first
// setRows(), and as empty after it.
void ListPageBase::updateState() {
    const bool hasRows = m_list->count() > 0;
    m_list->setVisible(hasRows);
    const bool loading = !m_loaded && !m_loadFailed;
    m_empty->setVisible(!hasRows && !m_loadFailed);
    m_empty->setText(loading ? tr("Loading…") : emptyText());
}

void ListPageBase::openRowMenu(int row) {
    // Also refuses the -1 that currentRow() gives when no row is current.
    if (row < 0 || row >= m_list->count() || m_busy) return;
    QList<MenuEntry<RowAction>> entries;
    if (canRun()) entries.append({RowAction::run, tr("Run")});
    if (canDelete()) entries.append({RowAction::remove, tr("Delete")});
    if (entries.isEmpty()) return;
    QListWidgetItem* item = m_list->item(row);
    // visualItemRect() is in viewport coordinates, so the viewport does the mapping. The menu
    // opens at the row's centre, for the mouse as for the keyboard.
    const QPoint at = m_list->viewport()->mapToGlobal(m_list->visualItemRect(item).center());
    QCoro::Task<std::optional<RowAction>> menu = PopupMenu::show_menu(at, entries);
    // run() and askDelete() check the range and the busy flag again, because either may have
    // changed while the menu was open.
    start(std::move(menu), [this, row](std::optional<RowAction> chosen) {
        if (!chosen) return;
        if (*chosen == RowAction::run) run(row);
        else askDelete(row);
    });
}

void ListPageBase::run(int row) {
    if (row < 0 || row >= m_list->count() || m_busy || !canRun()) return;
    runCommand(runRow(row));
}

void ListPageBase::askDelete(int row) {
    if (row < 0 || row >= m_list->count() || m_busy || !canDelete()) return;
    ICommandUi* dialogs = context().dialogs;
    // Without a dialog service nothing can be confirmed, so nothing is deleted.
    if (!dialogs) return;
    const QString title = rowTitle(row);
    start(dialogs->confirm(tr("Delete \u201c%1\u201d?").arg(title)), [this, row](bool yes) {
        if (yes) runCommand(deleteRow(row));
    });
}

void ListPageBase::runCommand(QCoro::Task<Outcome> task) {
    m_busy = true;
    m_error->show({});
    frame()->setBusy(true);
    // Shared by the normal and the exception path, so the busy state ends either way. The focus
    // goes back to the list so that its keys work again.
    auto finish = [this](Outcome outcome) {
        m_busy = false;
        frame()->setBusy(false);
        if (!outcome.ok) m_error->show(outcome.error.isEmpty() ? tr("That did not work") : outcome.error);
        m_list->setFocus();
    };
    start(std::move(task), finish, [this, finish](std::exception_ptr error) {
        LogA::w(objectName() + QStringLiteral(": command failed"), halvo::errorText(error));
        finish(Outcome::failure(Utils::generateErrorMessage(error)));
    });
}

// Returning true keeps the list's own handling from seeing the key. Menu and Delete are consumed
// even with no current row, where the range checks make them do nothing; Enter without a row is
// passed on.
bool ListPageBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_list->currentRow();
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            openRowMenu(row);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 0) {
            openRow(row);
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            askDelete(row);
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // The event's position is relative to the viewport, as itemAt() expects. A click below the
        // last row finds no item and goes on to the base class.
        if (QListWidgetItem* item = m_list->itemAt(menu->pos())) {
            // Makes the clicked row current first, so the highlight matches the row the menu acts
            // on.
            m_list->setCurrentItem(item);
            openRowMenu(m_list->row(item));
            return true;
        }
    }
    return ModulePage::eventFilter(watched, event);
}

}  // namespace halvo
