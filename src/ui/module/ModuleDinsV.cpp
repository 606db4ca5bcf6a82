#include "ui/module/ModuleDinsV.h"

#include "ui/home/DeviceCard.h"
#include "ui/kit/CScaffold.h"
#include "ui/module/ModuleCardCommands.h"
#include "ui/theme/Theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

ModuleDinsV::ModuleDinsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleDinsV"), ModuleLeavePolicy::keepLastData, parent),
      m_cards(moduleCardCommands(ctx)) {
    frame()->setBodyPadding(QMargins(0, 0, 0, 0));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("inputsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentLayout()->addWidget(m_scroll, 1);
    retranslate();
    followModule();
}

void ModuleDinsV::moduleChanged(const ModuleVM&) { rebuild(); }

void ModuleDinsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Inputs"));
    rebuild();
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
    const QString focused = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();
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
            g->addWidget(card, k / 2, k % 2);
            ++k;
        }
        col->addWidget(cells);
        col->addStretch(1);
    }
    const int scrollY = m_scroll->verticalScrollBar()->value();
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(body);
    delete old;
    m_scroll->verticalScrollBar()->setValue(scrollY);
    if (!focused.isEmpty())
        if (auto* w = body->findChild<QWidget*>(focused)) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace halvo
