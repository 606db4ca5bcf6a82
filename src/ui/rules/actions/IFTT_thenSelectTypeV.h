#pragma once
// "What to do": the kinds of action a rule of this module can take, grouped by what they
// act on; only what the module can carry out is offered. A tap closes the page with a fresh
// action of that kind (rules::RuleActionResult); back closes it with none.
#include "core/module/ModuleVM.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

class QScrollArea;

namespace halvo {

struct ScreenArgs;

class IFTT_thenSelectTypeV final : public PageBase {
    Q_OBJECT
public:
    // args.mid: the module.
    IFTT_thenSelectTypeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent = nullptr);
    static IFTT_thenSelectTypeV* create(const ScreenContext& ctx, const ScreenArgs& args);

    // The action kinds offered, by type code, in display order.
    static QList<int> offeredTypes(const ModuleVM& module);
    void pick(int typeCode);

protected:
    void retranslate() override;

private:
    void rebuild();

    ScreenContext m_ctx;
    ModuleVM m_module;
    QScrollArea* m_scroll;
};

}  // namespace halvo
