#pragma once
// The editor of one group: its name (a dialog) and its members, drawn as the module's live
// cards in a wrapping list where they are dragged (or moved with Alt+Up/Alt+Down) into a
// new order; each card's minus button (or Delete) removes it, Add offers outputs, inputs and
// sensor values the group does not hold yet. It works on a copy; a group without a name is
// refused before anything is sent; a passing save closes this page only, a failure keeps
// the page and the changes.
#include "core/module/ModuleVM.h"
#include "ui/page/EditorPage.h"

class QScrollArea;

namespace halvo {

class WCardList;

class GroupEditV final : public EditorPage<GroupM> {
    Q_OBJECT
public:
    // args.mid: the module; args.value: the GroupM to edit (a new one carries only its id).
    GroupEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    using EditorPage<GroupM>::copy;
    bool isNew() const { return m_isNew; }
    WCardList* items() const { return m_items; }

    void rename();
    void addItem();
    void removeItem(int index);
    void moveItem(int from, int to);

protected:
    bool isDirty() const override;
    QCoro::Task<Outcome> runSave() override;
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ModuleVM* module() const;
    void changed();
    void redraw();
    QWidget* buildBody();
    void offer(int kind);

    QString m_mid;
    bool m_isNew = true;
    bool m_redrawPending = false;
    int m_drawnWidth = 0;
    std::optional<int> m_focusIndex;
    QScrollArea* m_scroll;
    WCardList* m_items = nullptr;
};

}  // namespace halvo
