#pragma once
// The if-then rules of one module: a card per rule (or the empty block) and "New", off at
// the rule limit. Switching, running and deleting go through the command facade; the rule
// editor saves itself. The list redraws from the module feed, never by itself: a switch
// being saved shows its new position until the answer, then the stored value again.
#include "core/module/ListBounds.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <QHash>
#include <vector>

class QPushButton;

namespace halvo {

class IFTTM;
class LazyCardColumn;
class RuleCard;

class IFTTHomeV final : public ModulePage {
    Q_OBJECT
public:
    IFTTHomeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    RuleCard* card(int64_t id) const;
    bool isPending(int64_t id) const { return m_pending.contains(id); }

    void onAdd();
    void onEdit(int64_t id);
    void onToggle(int64_t id, bool on);
    void onRunOnce(int64_t id);
    void onDelete(int64_t id);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;

private:
    void redraw();
    QWidget* makeCard(int row);
    void fillCard(RuleCard* card, int row);
    const IFTTM* ruleById(int64_t id) const;
    void openEditor(const IFTTM& rule);
    void showOutcome(bool ok, const QString& error, const QString& success);

    LazyCardColumn* m_column;
    QPushButton* m_new;
    std::vector<QString> m_keys;  // of each card: the rule's id, else "at<position>"
    QList<qsizetype> m_at;        // where each card's rule stands in the module's list
    bounds::LeftOutNotice m_leftOut;
    // Rules whose switch change is being saved, with the position asked for.
    QHash<int64_t, bool> m_pending;
};

}  // namespace halvo
