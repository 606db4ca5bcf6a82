/*
 * Builds the settings form of one module output around an edited copy of its record. shownRecord()
 * first writes the values the fields will show into the copy, so the form and an untouched save
 * agree from the start. The field handlers then update the copy and call edited(), and the icon
 * joins in when its picker answers. The constructor makes all the widgets before it calls
 * retranslate(), which uses them without null tests.
 */
#include "ui/module/ModuleDoutsEV.h"

#include "net/commands/Handlers.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/IconRow.h"
#include "ui/module/IoEditorRules.h"

#include <QVBoxLayout>

namespace halvo {

namespace {
// The values the fields show, written into the record: what an untouched Save sends.
DoutM1 shownRecord(DoutM1 record) {
    // Only an inversion value of 1 counts as on; a missing value, 0 or 2 all start the switch at
    // off.
    const ioeditor::DoutFormValues form{record.name.value_or(QString()),
                                        ioeditor::_normalizedStartupState(record.ss), record.inv.value_or(0) == 1};
    return ioeditor::doutToSave(std::move(record), form);
}
}  // namespace

ModuleDoutsEV::ModuleDoutsEV(const ScreenContext& ctx, DoutM1 record, SaveCommand command, QWidget* parent)
    : EditorPage(ctx, QStringLiteral("moduleDoutsEV"), record, std::move(command), parent) {
    // Has to come before the fields are filled. They read the copy, and the startup field
    // dereferences copy().ss without a test, so this step must leave ss set.
    copy() = shownRecord(record);

    m_name = new WTextField(QStringLiteral("nodeName"), QString());
    m_name->setValue(copy().name.value_or(QString()));
    connect(m_name, &WField::edited, this, [this] {
        copy().name = m_name->value();
        edited();
    });
    connect(m_name, &WField::submitted, this, [this] { save(); });

    QList<Choice> states;
    for (int64_t s = 0; s <= 3; ++s) states << Choice{ioeditor::_startupLabel(s), QVariant::fromValue(s)};
    m_startup = new WDropDown(QStringLiteral("startupState"), QString(), states);
    m_startup->setValue(QVariant::fromValue(*copy().ss));
    connect(m_startup, &WField::edited, this, [this] {
        // An empty selection does not overwrite the startup state held in the copy.
        if (m_startup->value().isValid()) copy().ss = m_startup->value().toLongLong();
        edited();
    });

    m_inverted = new WSwitchField(QStringLiteral("inverted"), QString());
    m_inverted->setValue(copy().inv == 1);
    connect(m_inverted, &WField::edited, this, [this] {
        // A toggle stores exactly 1 or 0, the two values that the start of the form tells apart by
        // comparing with 1.
        copy().inv = m_inverted->value() ? 1 : 0;
        edited();
    });

    // A record without an icon shows a stand-by icon in the row, while copy().icon stays empty
    // until the user picks one.
    m_icon = new IconRow(QStringLiteral("icon"), copy().icon ? copy().icon : &CIcon::fromInt(30));
    connect(m_icon, &QAbstractButton::clicked, this, &ModuleDoutsEV::pickIcon);

    QVBoxLayout* form = formLayout();
    form->addWidget(m_name);
    form->addWidget(m_startup);
    form->addSpacing(2);
    form->addWidget(m_inverted);
    form->addWidget(m_icon);
    form->addStretch(1);
    retranslate();
    edited();
    setSaveAlwaysOn(true);
}

void ModuleDoutsEV::pickIcon() {
    EditIconOptions options;
    options.type = dEditCardType_t::icon_only;
    options.icons = CIcon::douts();
    // The picker opens on the icon in the row, which may be the stand-by one. Its answer arrives
    // later, and without an icon in it nothing changes and edited() is not called.
    start(dEditIcon(m_icon->icon(), options), [this](std::optional<EditIconResult> result) {
        if (!result || !result->icon) return;
        copy().icon = result->icon;
        m_icon->setIcon(result->icon);
        edited();
    });
}

void ModuleDoutsEV::saved() {
    // Shown before the base call closes the page; without a dialogs object the page closes
    // silently.
    if (ICommandUi* ui = context().dialogs) ui->toast(tr("Saved"), false);
    EditorPage::saved();
}

void ModuleDoutsEV::retranslate() {
    EditorPage::retranslate();
    setTitle(tr("Output Settings"));
    m_name->setCaption(tr("Output name"));
    m_name->setPlaceholder(tr("Optional"));
    m_startup->setCaption(tr("Startup state"));
    // Makes the same choices 0 to 3 as the constructor, with labels fetched anew for the current
    // language.
    QList<Choice> states;
    for (int64_t s = 0; s <= 3; ++s) states << Choice{ioeditor::_startupLabel(s), QVariant::fromValue(s)};
    m_startup->setChoices(states);
    m_inverted->setTitle(tr("Inverted"));
    m_icon->setTitle(tr("Icon"));
}

}  // namespace halvo
