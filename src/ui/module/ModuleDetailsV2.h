#pragma once
// The screen of one current-generation module: its actions (settings, history, rules,
// schedules), scenes, groups with their members, and what no group holds with the security
// control and the sensors. Section titles open the group filter. It follows its module and
// returns to the first page when the module leaves the list.
#include "core/module/ListBounds.h"
#include "ui/home/OutputTile.h"
#include "ui/module/ModuleLayoutRules.h"
#include "ui/sensors/SensorRenderers.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

#include <QPoint>
#include <QSet>

class QScrollArea;

namespace halvo {

class DeviceLinkStatus;
class HomeLinks;

class ModuleDetailsV2 final : public ModulePage {
    Q_OBJECT
public:
    ModuleDetailsV2(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links, QWidget* parent = nullptr);

    modulelayout::GroupFilter groupFilter() const { return m_filter; }
    // Applies a choice of the group menu: "all", "edit", -1 or a group id (as the menu gives).
    void applyGroupChoice(const modulelayout::GroupMenuEntry& entry);
    // Opens the group filter at the position of the last press on a section title.
    void _onTapGroupsDropDown();
    void runAction(modulelayout::Action action);

    // Where the last press on a section title went down (global).
    static QPoint _tapPos;

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;
    void linkChanged(bool reachable) override;

private:
    void rebuild(bool force);
    // Output tiles and the arm control take taps only while the module can be reached.
    void enableLinkControls();
    QString layoutKey() const;
    double availableWidth() const;
    QWidget* buildActions(bool narrow);
    QWidget* buildScenes(const ModuleVM& vm, const QList<SceneM>& scenes, double width);
    // The scenes and groups the module can hold; says once when it sent more.
    QList<SceneM> heldScenes(const ModuleVM& vm);
    QSet<qsizetype> heldGroups(const ModuleVM& vm);
    QWidget* sectionTitle(const QString& text, const QString& name);
    QWidget* buildGroup(const ModuleVM& vm, const GroupM& group, double available);
    QWidget* buildUngrouped(const ModuleVM& vm, const modulelayout::SectionPlan& plan, double available);

    OutputCommands m_cards;
    SensorCardContext m_sensorPages;
    HomeLinks* m_links;
    DeviceLinkStatus* m_link = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_bottomBar = nullptr;
    modulelayout::GroupFilter m_filter;
    QString m_builtKey;
    bool m_rebuildWaits = false;
    bounds::LeftOutNotice m_scenesLeftOut;
    bounds::LeftOutNotice m_groupsLeftOut;
};

}  // namespace halvo
