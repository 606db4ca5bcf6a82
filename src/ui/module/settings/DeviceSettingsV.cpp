/*
 * Builds the editor page for a module's name: one text field and a help line over the base class's
 * working copy, plus the function the base class saves with. Typing writes the field into copy()
 * and then calls edited(). Saving looks the module up by its id and sends the name through the
 * module settings commands.
 */
#include "ui/module/settings/DeviceSettingsV.h"

#include "net/commands/Commands.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/form/WTextField.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace halvo {

namespace {
// The parameters are values because the coroutine may still need them after the caller has
// returned. A module that is gone from the list by then ends in a failure outcome.
QCoro::Task<Outcome> saveNameOf(ScreenContext ctx, QString mid, QString name) {
    const ModuleVM* vm = ctx.modules ? ctx.modules->find(mid) : nullptr;
    if (!vm || !ctx.commands)
        co_return Outcome::failure(QCoreApplication::translate("Handlers", "Failed to save settings"));
    // The module as it is now: its link decides the road.
    ModuleVM module = *vm;
    co_return co_await ctx.commands->moduleSettings().saveName(std::move(module), std::move(name));
}
}  // namespace

DeviceSettingsV::DeviceSettingsV(const ScreenContext& ctx, const ScreenArgs& args, const ConfigM& config)
    : EditorPage(ctx, QStringLiteral("deviceSettingsPage"), config.nodeName.value_or(QString()),
                 [ctx, mid = args.mid](QString name) { return saveNameOf(ctx, mid, std::move(name)); }) {
    followModuleLink(args.mid);
    auto* card = new QWidget;
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    m_name = new WTextField(objectName() + QStringLiteral(".nodeName"), QString(), WTextField::Mode::text, card);
    // A configuration without a name starts as an empty string.
    m_name->setValue(copy());
    col->addWidget(m_name);
    m_help = new QLabel(card);
    m_help->setWordWrap(true);
    m_help->setFont(Theme::font(TextStyle::BodySmall));
    col->addWidget(m_help);
    formLayout()->addWidget(card);
    formLayout()->addStretch(1);
    connect(m_name, &WField::edited, this, [this] {
        copy() = m_name->value();
        edited();
    });
    // Sets texts on m_name and m_help, so both must exist by now.
    retranslate();
    setSaveAlwaysOn(true);
}

void DeviceSettingsV::retranslate() {
    EditorPage::retranslate();
    setTitle(tr("Module settings"));
    m_name->setCaption(tr("Module name"));
    m_name->setPlaceholder(tr("Optional"));
    m_help->setText(tr("Used to identify this module in the app."));
}

}  // namespace halvo
