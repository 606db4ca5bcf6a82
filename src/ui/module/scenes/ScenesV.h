#pragma once
// The scenes of one module as scene cards, two to a row: a tap (or Enter) runs the scene, a
// long press (menu key, Shift+F10, right click) opens "Settings" and "Delete", Delete asks
// and removes. Add and "Create First Scene" open the editor for a new scene with the next
// free id. Runs, saves and deletes go through the command facade; the grid redraws from the
// module feed.
#include "core/module/ListBounds.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <QPoint>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace halvo {

class SceneTile;

class ScenesV final : public ModulePage {
    Q_OBJECT
public:
    ScenesV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

    // The card of that scene, or null.
    SceneTile* tile(int64_t id) const;

    void addScene();
    void runScene(int64_t id);
    void editScene(int64_t id);
    void deleteScene(int64_t id);
    // The long-press menu of a card, at a global point.
    void openMenu(int64_t id, QPoint at);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fitTiles();
    void showOutcome(bool ok, const QString& error, const QString& success);
    std::optional<SceneM> sceneById(int64_t id) const;
    // The scenes the module can hold, in its order; says once when others were left out.
    QList<SceneM> heldScenes(const ModuleVM& vm);

    QScrollArea* m_scroll;
    QPushButton* m_add;
    QList<SceneTile*> m_tiles;
    // The scenes the cards were made from.
    std::optional<QList<SceneM>> m_shown;
    bounds::LeftOutNotice m_leftOut;
};

}  // namespace halvo
