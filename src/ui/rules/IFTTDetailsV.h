#pragma once
// The editor of one if-then rule: its name, its condition groups (any group fires the rule,
// all conditions of a group must hold), its ordered actions and, on firmware that can, the
// repeat period. It works on a copy of the rule and saves it itself through the command
// facade: a passing save closes it with the saved rule; a failure keeps the page and the
// user's changes. The condition group editor and the action editors open as screens for
// their result; the other actions are picked in dialogs here.
#include "core/module/IRCodeM.h"
#include "core/module/ModuleVM.h"
#include "core/rules/IFTTM.h"
#include "ui/page/EditorPage.h"

class QScrollArea;

namespace halvo {

class IFTTDetailsV final : public EditorPage<IFTTM> {
    Q_OBJECT
public:
    // args.mid: the module; args.value: the IFTTM to edit (the list hands a copy).
    IFTTDetailsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    // The editor of the rule in args, or of a new one (the module's first free id) when args
    // hold none; null when the module is not listed.
    static IFTTDetailsV* create(const ScreenContext& ctx, const ScreenArgs& args);

    using EditorPage<IFTTM>::copy;

    // The operations of the page (public for keyboard and tests).
    void editName();
    // A group's position, or -1 for a new group.
    void editGroup(int index);
    void removeGroup(int index);
    void addAction();
    void editAction(int index);
    void removeAction(int index);
    // to counted before the move (a drop after the last action is the action count).
    void moveAction(int from, int to);
    void editRepeatPeriod();

    QString repeatPeriodLabel() const;

protected:
    bool isDirty() const override;
    QCoro::Task<Outcome> runSave() override;
    void retranslate() override;

private:
    void changed();
    void scheduleRedraw();
    void redraw();
    QWidget* buildBody();
    QWidget* buildGroupCard(int index);
    QWidget* buildThenCard(int index);
    // The action's editor: a screen, a dialog, or nothing; a new action object or none.
    QCoro::Task<ThenPtr> editThen(ThenPtr action);
    QCoro::Task<ThenPtr> pickIrCode(ThenPtr action);
    void applyEditedAction(ThenPtr original, ThenPtr edited);
    const ModuleVM& module() const { return m_module; }

    QString m_mid;
    ModuleVM m_module;
    bool m_isNew = false;
    bool m_redrawPending = false;
    QScrollArea* m_scroll;
};

}  // namespace halvo
