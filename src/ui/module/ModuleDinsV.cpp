#include "ui/module/ModuleDinsV.h"

#include "ui/home/DeviceCard.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/WhenReleased.h"
#include "ui/module/ModuleCardCommands.h"
#include "ui/theme/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

ModuleDinsV::ModuleDinsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleDinsV"), ModuleLeavePolicy::keepLastData, parent),
      m_cards(moduleCardCommands(ctx)) {
    frame()->setBodyPadding(QMargins(0, 0, 0, 0));
    m_scroll = addScrollBody(QStringLiteral("inputsScroll"));
    retranslate();
    followModule();
}

// Each report (an input's state) updates the cards where they stand, so the keys and the
// scroll position stay with them; other inputs than shown remake the body. Either waits for
// the release of a press, or the press held for an input's settings lost its card about
// every second try.
void ModuleDinsV::moduleChanged(const ModuleVM&) {
    applyWhenReleased(this, m_rebuildWaits, [this] {
        if (!updateCards()) rebuild();
    });
}

void ModuleDinsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Inputs"));
    rebuild();
}

bool ModuleDinsV::updateCards() {
    const ModuleVM* vm = module();
    if (!vm) return false;
    const QList<ModuleDIn>& ins = vm->inputs();
    if (ins.isEmpty() || ins.size() != m_shown.size()) return false;
    for (int i = 0; i < ins.size(); ++i)
        if (ins[i].id != m_shown[i].first || !m_shown[i].second) return false;
    for (int i = 0; i < ins.size(); ++i)
        m_shown[i].second->setFields(DeviceCard::inputFields(*vm, ins[i], true, m_cards));
    return true;
}

void ModuleDinsV::resizeEvent(QResizeEvent* event) {
    ModulePage::resizeEvent(event);
    // Cells are twice as wide as high.
    if (QWidget* w = m_scroll->widget())
        for (auto* card : w->findChildren<DeviceCard*>()) card->setFixedHeight(std::max(60, card->width() / 2));
}

void ModuleDinsV::rebuild() {
    const ModuleVM* found = module();
    if (!found) return;
    const ModuleVM vm = *found;
    QList<QPair<int64_t, QPointer<DeviceCard>>> shown;
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(8, 12, 8, 8);
    if (vm.inputs().isEmpty()) {
        auto* none = new QLabel(tr("No inputs available"));
        none->setObjectName(QStringLiteral("noInputs"));
        none->setFont(Theme::font(TextStyle::BodyLarge));
        none->setAlignment(Qt::AlignCenter);
        col->addWidget(none, 1);
    } else {
        auto* cells = new QWidget;
        auto* g = new QGridLayout(cells);
        g->setContentsMargins(0, 0, 0, 8);
        g->setSpacing(8);
        g->setColumnStretch(0, 1);
        g->setColumnStretch(1, 1);
        int k = 0;
        for (const ModuleDIn& in : vm.inputs()) {
            auto* card = DeviceCard::input(vm, in, true, m_cards, context().clock, cells);
            card->setMinimumHeight(60);
            shown << qMakePair(in.id, QPointer<DeviceCard>(card));
            g->addWidget(card, k / 2, k % 2);
            ++k;
        }
        col->addWidget(cells);
        col->addStretch(1);
    }
    replaceScrollBody(m_scroll, body);
    m_shown = std::move(shown);
}

}  // namespace halvo
