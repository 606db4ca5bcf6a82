#pragma once
// Two small elements of the module screens: a scene with a mark of whether the module's
// outputs stand as the scene sets them, and the "Updated …" line of a module's last report.
#include "core/module/ModuleVM.h"
#include "core/time/Clock.h"

#include <QLabel>
#include <QWidget>

class QVariantAnimation;

namespace halvo {

class WSceneCard final : public QWidget {
    Q_OBJECT
public:
    WSceneCard(const SceneM& scene, const ModuleVM& vm, QWidget* parent = nullptr);
    void setData(const SceneM& scene, const ModuleVM& vm);

    // Every listed output exists and has the listed state; an empty list never matches.
    static bool sceneIsActive(const SceneM& scene, const ModuleVM& vm);
    bool sceneIsActive() const { return sceneIsActive(m_scene, m_vm); }
    // The name (cut for display), else "Scene " and the id.
    QString title() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The title as wide as the label allows, ending in "…" where the name is longer.
    void showTitle();
    void placeTitle();

    SceneM m_scene;
    ModuleVM m_vm;
    bool m_active = false;
    QLabel* m_title;
    QVariantAnimation* m_swap;
};

// "Updated 5 minutes ago", rebuilt every 30 s; " - Update failed" when the module's last
// state timed out; empty when the module never reported.
class WLastUpdate final : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRefresh{30000};
    WLastUpdate(const ModuleVM& vm, QFont font, Clock* clock = nullptr, QWidget* parent = nullptr);
    void setModule(const ModuleVM& vm);
    static QString textFor(const ModuleVM& vm, Micros now);

protected:
    void changeEvent(QEvent*) override;

private:
    void rebuild();

    ModuleVM m_vm;
    Clock* m_clock;
};

}  // namespace halvo
