#pragma once
// "Advanced controllers": the automatic controls of one module as cards; add, edit, switch
// and delete. The editor saves itself and closes itself after a passing reply; the list
// redraws from the module feed only. A switch being saved shows the asked position until
// the answer, then the stored value again; the listed control itself is never changed.
#include "core/rules/AutomaticControlM.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <QHash>

class QPushButton;

namespace halvo {

class ACCard;
class CardColumn;
class IconButton;

class ACsV final : public ModulePage {
    Q_OBJECT
public:
    ACsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    ACCard* card(int64_t id) const { return m_cards.value(id); }
    bool isPending(int64_t id) const { return m_pending.contains(id); }

    void onAdd();
    void onEdit(int64_t id);
    void onToggle(int64_t id);
    void onDelete(int64_t id);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    void redraw();
    std::optional<AutomaticControlM> controlById(int64_t id) const;
    void openEditor(const AutomaticControlM& control);

    CardColumn* m_column;
    IconButton* m_add;
    QHash<int64_t, ACCard*> m_cards;
    // Controls whose switch change is being saved, with the position asked for.
    QHash<int64_t, bool> m_pending;
};

}  // namespace halvo
