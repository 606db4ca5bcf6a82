#pragma once
// A scene card that takes taps, long presses and keys: a tap, Enter or Space runs it; a long
// press, a right click, the menu key or Shift+F10 asks for its menu; Delete asks to remove.
#include "core/module/ModuleVM.h"

#include <QPoint>
#include <QWidget>
#include <functional>

namespace halvo {

class WSceneCard;

class SceneTile final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> run;
        std::function<void(QPoint global)> menu;
        std::function<void()> remove;
    };
    SceneTile(const QString& objectName, const SceneM& scene, const ModuleVM& vm, Actions actions,
              QWidget* parent = nullptr);
    WSceneCard* card() const { return m_card; }
    // Where the last press went down (global), or the card's centre.
    QPoint lastTouch() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    WSceneCard* m_card;
    Actions m_actions;
    QPoint m_touch;
    bool m_touched = false;
    qint64 m_pressMs = -1;
};

}  // namespace halvo
