#pragma once
// An editor of one record: it works on a copy (the lists of the module feed are shared and
// read-only), enables Save while the copy differs from the original (or the record is new,
// see isDirty) and is valid, and saves through an awaited command that returns an Outcome:
//  - Save disables itself and shows the busy overlay until the command ends; a second Save
//    meanwhile sends nothing;
//  - success closes this page only, handing the saved copy to an opener that waits for a
//    result (Navigator::openForResult);
//  - failure keeps the page and the user's changes and shows the failure text inline;
//  - a command that does not end within saveLimit() counts as failed (its late end is
//    dropped) so the user can try again;
//  - back asks to discard only when the copy differs from what the page opened with
//    (hasChanges): a new record the user never touched leaves at once, though its Save is
//    on; a save that ends after the user went back closes nothing.
// Enter saves; Escape goes back.
//
//   class GroupEditV final : public EditorPage<GroupM> {
//   public:
//       GroupEditV(const ScreenContext& ctx, const ScreenArgs& args)
//           : EditorPage(ctx, QStringLiteral("groupEditorPage"), *args.valueAs<GroupM>(),
//                        [ctx, mid = args.mid](GroupM g) -> QCoro::Task<Outcome> {
//                            const ModuleVM* m = ctx.modules->find(mid);  // the module as it is now
//                            if (!m) co_return Outcome::failure(tr("The module is gone"));
//                            co_return co_await ctx.commands->collections().saveGroup(*m, std::move(g));
//                        }) {
//           // fields bound to copy() (a Form<GroupM> of ui/kit/form); each change calls edited()
//           formLayout()->addWidget(...);
//           retranslate();
//       }
//   protected:
//       bool isValid() const override { return !copy().name.isEmpty(); }
//       void retranslate() override { EditorPage::retranslate(); setTitle(tr("Group")); }
//   };
// Records whose operator== does not compare every field (IFTTM compares ids) override
// isDirty(); an editor of a record not stored yet returns true there so Save is on from the
// start. The leave question compares the copy with the original by value and by its map form,
// whatever isDirty() says.
#include "core/json/Json.h"
#include "net/commands/Outcome.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <chrono>
#include <functional>

class QPushButton;
class QVBoxLayout;

namespace halvo {

class MessageLine;
class ModuleLinkLine;
class Timer;

class EditorPageBase : public PageBase {
    Q_OBJECT
public:
    EditorPageBase(const ScreenContext& ctx, const QString& objectName, QWidget* parent = nullptr);

    const ScreenContext& context() const { return m_ctx; }
    // Saves when Save is enabled and no save runs.
    void save();
    bool isSaving() const { return m_saving; }
    // Save may be pressed: the copy differs from the original, or the record is new.
    virtual bool isDirty() const = 0;
    // The copy differs from what the page opened with (or was last given by setOriginal):
    // leaving drops the user's work, so back asks first.
    virtual bool hasChanges() const = 0;
    // The copy may be saved (the form's checks pass).
    virtual bool isValid() const { return true; }
    // The failure shown inline, empty when none.
    QString failureText() const;

    QCoro::Task<bool> mayLeave() override;

    // The module the record belongs to: while it cannot be reached, a line under the app bar
    // says so and Save waits for it (call once, from the constructor or from the opener).
    void followModuleLink(const QString& mid);
    bool isModuleReachable() const;

    static constexpr std::chrono::milliseconds kDefaultSaveLimit{30000};

protected:
    // Call after every change of the copy: updates Save and clears a shown failure.
    void edited();
    void setTitle(const QString& title);
    // Under the app bar: the inline error line, then what the subclass adds here.
    QVBoxLayout* formLayout() const { return m_form; }
    QPushButton* saveButton() const { return m_save; }
    void showError(const QString& text);
    // Lets the form be edited and saved (a settings page shows it only once loaded).
    void setEditable(bool editable);
    // Save stays on while nothing changed and while the form is not valid (editors whose
    // Save always answers: an untouched Save sends the record as it is, an invalid one says
    // what is wrong through reportInvalid()); only a running save turns it off.
    void setSaveAlwaysOn(bool on);
    virtual void reportInvalid() {}
    bool isEditable() const { return m_editable; }

    virtual std::chrono::milliseconds saveLimit() const { return kDefaultSaveLimit; }
    // Sends the copy; the outcome decides whether the page closes.
    virtual QCoro::Task<Outcome> runSave() = 0;
    // A passing save: closes this page, handing the saved copy to a waiting opener.
    virtual void saved() = 0;
    // Save's state was updated (after an edit, a save's start or end).
    virtual void editStateChanged() {}

    // A subclass's retranslate() calls this one too.
    void retranslate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finishSave(int attempt, Outcome outcome);
    void updateSave();

    ScreenContext m_ctx;
    MessageLine* m_error;
    QPushButton* m_save;
    QVBoxLayout* m_form;
    Timer* m_limit = nullptr;
    int m_attempt = 0;
    bool m_saving = false;
    bool m_editable = true;
    bool m_alwaysOn = false;
    ModuleLinkLine* m_link = nullptr;
};

template <class T>
class EditorPage : public EditorPageBase {
public:
    using SaveCommand = std::function<QCoro::Task<Outcome>(T)>;

    EditorPage(const ScreenContext& ctx, const QString& objectName, T original, SaveCommand command,
               QWidget* parent = nullptr)
        : EditorPageBase(ctx, objectName, parent), m_original(original), m_copy(std::move(original)),
          m_command(std::move(command)) {}

    const T& original() const { return m_original; }
    const T& copy() const { return m_copy; }
    bool isDirty() const override { return !(m_copy == m_original); }
    bool hasChanges() const override {
        if (!(m_copy == m_original)) return true;
        // Some records compare by id only: their map form tells an edit apart.
        if constexpr (requires(const T& t) { t.toMap(); })
            return dumpJson(m_copy.toMap()) != dumpJson(m_original.toMap());
        return false;
    }

protected:
    // The record being edited; call edited() after changing it.
    T& copy() { return m_copy; }
    // A new original (a settings page once loaded, a discard): the copy starts over from it.
    void setOriginal(T original) {
        m_original = original;
        m_copy = std::move(original);
        edited();
    }
    QCoro::Task<Outcome> runSave() override {
        if (!m_command) return noCommand();
        return m_command(m_copy);
    }
    void saved() override {
        if (Navigator* nav = context().navigator) nav->finish(this, m_copy);
    }

private:
    static QCoro::Task<Outcome> noCommand() { co_return Outcome::failure(QStringLiteral("Nothing to save with")); }

    T m_original;
    T m_copy;
    SaveCommand m_command;
};

}  // namespace halvo
