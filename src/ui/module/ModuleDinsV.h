#pragma once
// The inputs of one module as input cards, two to a row; a long press on a card opens that
// input's settings. The list follows its module and keeps its last data when the module
// leaves the list.
#include "ui/home/OutputTile.h"
#include "ui/nav/Screen.h"
#include "ui/page/ModulePage.h"

class QLabel;
class QScrollArea;

namespace halvo {

class DeviceCard;

class ModuleDinsV final : public ModulePage {
    Q_OBJECT
public:
    ModuleDinsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);

protected:
    void moduleChanged(const ModuleVM& module) override;
    void retranslate() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The same inputs as shown, in the same order: each card takes its new fields.
    bool updateCards();
    void rebuild();

    OutputCommands m_cards;
    QScrollArea* m_scroll;
    // The cards on screen, by input id in their order.
    QList<QPair<int64_t, QPointer<DeviceCard>>> m_shown;
    bool m_rebuildWaits = false;
};

}  // namespace halvo
