/*
 * Runs the save cycle shared by editor pages. Edits, link changes and setters meet in
 * updateSave(), which works out the button's state. save() takes an attempt number, starts the
 * time limit and then the command, and the outcome, the exception and the timeout end in
 * finishSave(), which accepts whichever comes first. Subclasses supply the checks, the command and
 * what follows success through virtual methods.
 */
#include "ui/page/EditorPage.h"

#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/util/AppError.h"
#include "net/commands/Handlers.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/page/MessageLine.h"
#include "ui/page/ModulePage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

EditorPageBase::EditorPageBase(const ScreenContext& ctx, const QString& objectName, QWidget* parent)
    : PageBase(objectName, parent), m_ctx(ctx) {
    auto* body = new QWidget;
    m_form = new QVBoxLayout(body);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_error = named(new MessageLine(MessageLine::Kind::error, body), QStringLiteral("error"));
    m_form->addWidget(m_error);
    m_save = makeButton(ButtonKind::Filled, objectName + QStringLiteral(".save"));
    // Unchanged at first; the subclass's edits enable it.
    m_save->setEnabled(false);
    frame()->setBody(body);
    frame()->appBar()->addAction(m_save);
    connect(m_save, &QPushButton::clicked, this, &EditorPageBase::save);
}

QString EditorPageBase::failureText() const { return m_error->isHidden() ? QString() : m_error->text(); }

void EditorPageBase::setTitle(const QString& title) { frame()->appBar()->setTitle(title); }

void EditorPageBase::retranslate() {
    m_save->setText(tr("Save"));
}

void EditorPageBase::followModuleLink(const QString& mid) {
    // The page follows one module for its whole life: a second call changes nothing, even with
    // another mid.
    if (m_link) return;
    m_link = new ModuleLinkLine(m_ctx, mid, this);
    m_form->insertWidget(m_form->indexOf(m_error) + 1, m_link->line());
    connect(m_link, &ModuleLinkLine::changed, this, &EditorPageBase::updateSave);
    // Save follows on the next turn, not from here: called from a constructor, the
    // subclass's checks may read widgets it has not made yet.
    QMetaObject::invokeMethod(this, [this] { updateSave(); }, Qt::QueuedConnection);
}

// A page that follows no module counts as reachable, so its Save never waits for a link.
bool EditorPageBase::isModuleReachable() const { return !m_link || m_link->isReachable(); }

void EditorPageBase::edited() {
    if (!m_saving) m_error->hide();
    updateSave();
}

void EditorPageBase::setEditable(bool editable) {
    m_editable = editable;
    updateSave();
}

void EditorPageBase::setSaveAlwaysOn(bool on) {
    m_alwaysOn = on;
    updateSave();
}

// Calls the subclass's isDirty() and isValid(), so it must not run from this class's own
// constructor. Always-on skips those two checks, but not the editable, link and running-save ones.
void EditorPageBase::updateSave() {
    m_save->setEnabled(m_editable && isModuleReachable() && !m_saving && (m_alwaysOn || (isDirty() && isValid())));
    editStateChanged();
}

void EditorPageBase::showError(const QString& text) { m_error->show(text); }

void EditorPageBase::save() {
    // Enter and outside callers get here without the button, so its conditions are tested again.
    if (m_saving || !m_editable || !isModuleReachable()) return;
    if (!m_alwaysOn && (!isDirty() || !isValid())) return;
    // Reached with an invalid copy only when Save is always on; otherwise the line before has
    // already returned.
    if (!isValid()) {
        reportInvalid();
        return;
    }
    m_saving = true;
    const int attempt = ++m_attempt;
    m_error->hide();
    updateSave();
    frame()->setBusy(true);
    if (m_ctx.clock) {
        // One timer serves all saves. finishSave() stops it, so a timeout belongs to the save
        // running then and can read m_attempt instead of capturing a number.
        if (!m_limit) {
            m_limit = m_ctx.clock->createTimer(this);
            m_limit->setSingleShot(true);
            connect(m_limit, &Timer::timeout, this, [this] {
                finishSave(m_attempt, Outcome::failure(tr("No answer in time. Your changes are kept; try again.")));
            });
        }
        m_limit->start(saveLimit());
    }
    start(runSave(), [this, attempt](Outcome outcome) { finishSave(attempt, std::move(outcome)); },
          [this, attempt](std::exception_ptr error) {
              LogA::w(objectName() + QStringLiteral(": save failed"), halvo::errorText(error));
              finishSave(attempt, Outcome::failure(Utils::generateErrorMessage(error)));
          });
}

void EditorPageBase::finishSave(int attempt, Outcome outcome) {
    // Only the save running now ends it; one that passed its limit is dropped.
    if (attempt != m_attempt || !m_saving) return;
    // Moving the number on retires this attempt. If save 1 times out, the counter goes to 2 and
    // the next save takes 3, so a late answer carrying 1 matches nothing.
    ++m_attempt;
    // Cleared before saved(), so a subclass that calls setOriginal() there gets Save worked out as
    // for an idle page.
    m_saving = false;
    if (m_limit) m_limit->stop();
    frame()->setBusy(false);
    if (outcome.ok) {
        saved();
        editStateChanged();
        return;
    }
    showError(outcome.error.isEmpty() ? tr("Saving failed") : outcome.error);
    updateSave();
}

QCoro::Task<bool> EditorPageBase::mayLeave() {
    if (!hasChanges() || !m_ctx.dialogs) co_return true;
    // The page may be destroyed while the question is open; the guard then turns the answer into
    // false without touching the page.
    QPointer<EditorPageBase> self(this);
    const bool discard = co_await m_ctx.dialogs->confirm(tr("Discard your changes?"));
    co_return discard && self;
}

void EditorPageBase::keyPressEvent(QKeyEvent* event) {
    if (enterSavesForm(event)) {
        save();
        event->accept();
        return;
    }
    PageBase::keyPressEvent(event);
}

}  // namespace halvo
