#pragma once
// The groups of one module as rows in the module's order: a tap (or Enter) opens the group's
// editor, the red button (or Delete) asks and deletes it, Add opens the editor for a new
// group with the next free id. Saves and deletes go through the command facade; the rows
// redraw from the module feed.
#include "core/module/ListBounds.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QPushButton;
class QScrollArea;

namespace halvo {

class GroupsV final : public ModulePage {
    Q_OBJECT
public:
    GroupsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    void addGroup();
    void editGroup(int64_t id);
    void deleteGroup(int64_t id);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the rows show: each group's id and name, in order.
    static QList<QPair<int64_t, QString>> rowsOf(const ModuleVM& module);
    void rebuild();
    void openEditor(const GroupM& group);
    std::optional<GroupM> groupById(int64_t id) const;

    QScrollArea* m_scroll;
    QList<QPair<int64_t, QString>> m_shownRows;
    bool m_rebuildWaits = false;
    QPushButton* m_add;
    bounds::LeftOutNotice m_leftOut;
};

}  // namespace halvo
