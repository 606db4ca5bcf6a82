/*
 * Builds the settings form of one module input and keeps the edited copy in step with it. The
 * constructor first brings the copy to what an untouched save would send, then fills the fields
 * from it; after that, the field handlers write their values back into the copy and call edited().
 * The icon takes the same way through an asynchronous picker. When the module has no outputs,
 * m_output stays null and two labels stand in its place, so code that runs later has to test
 * m_output before using it.
 */
#include "ui/module/ModuleDinsEV.h"

#include "core/util/TextForm.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/IconRow.h"
#include "ui/module/IoEditorRules.h"

#include <QLabel>
#include <QVBoxLayout>

namespace halvo {

namespace {
// The values are the type numbers 0 to 3 held as int64_t, the same type that setValue() is given
// and that the edit handler reads back with toLongLong().
QList<Choice> typeChoices() {
    QList<Choice> out;
    for (int64_t t = 0; t <= 3; ++t) out << Choice{ioeditor::_getInputTypeName(t), QVariant::fromValue(t)};
    return out;
}

QList<Choice> outputChoices(const QList<ModuleDOut>& outputs) {
    QList<Choice> out;
    for (const ModuleDOut& o : outputs) out << Choice{ioeditor::_outputName(o), QVariant::fromValue(o.id)};
    return out;
}
}  // namespace

ModuleDinsEV::ModuleDinsEV(const ScreenContext& ctx, DinM1 record, QList<ModuleDOut> outputs, SaveCommand command,
                           QWidget* parent)
    : EditorPage(ctx, QStringLiteral("moduleDinsEV"), record, std::move(command), parent), m_outputs(std::move(outputs)) {
    const QString id = QString::number(record.id.value_or(0));
    // Worked out before copy() is filled, because both the copy and the drop-down's first
    // selection must start from the same output.
    const std::optional<int64_t> startOutput = ioeditor::_normalizedOutputId(record, m_outputs);
    // The fields' start values as an untouched Save sends them.
    copy() = ioeditor::dinToSave(record, {record.name.value_or(QString()), record.t, startOutput,
                                          !m_outputs.isEmpty(), false});

    m_name = new WTextField(QStringLiteral("n"), QString());
    m_name->setValue(copy().name.value_or(QString()));
    connect(m_name, &WField::edited, this, [this] {
        copy().name = m_name->value();
        edited();
    });
    connect(m_name, &WField::submitted, this, [this] { save(); });

    m_type = new WDropDown(QStringLiteral("input:type") + id, QString(), typeChoices());
    m_type->setValue(QVariant::fromValue(copy().t));
    connect(m_type, &WField::edited, this, [this] {
        // Without a valid value the copy keeps its former type. edited() still runs, and isValid()
        // reports the empty choice.
        if (m_type->value().isValid()) copy().t = m_type->value().toLongLong();
        edited();
    });

    QVBoxLayout* form = formLayout();
    form->addWidget(m_name);
    form->addWidget(m_type);
    if (!m_outputs.isEmpty()) {
        m_output = new WDropDown(QStringLiteral("input:output") + id, QString(), outputChoices(m_outputs));
        // With no start output nothing is selected here, and the copy gets an output id from this
        // field only after a choice.
        if (startOutput) m_output->setValue(QVariant::fromValue(*startOutput));
        connect(m_output, &WField::edited, this, [this] {
            if (m_output->value().isValid()) copy().boundOutputId = m_output->value().toLongLong();
            edited();
        });
        form->addWidget(m_output);
    } else {
        m_noOutputs = new QWidget;
        m_noOutputs->setObjectName(QStringLiteral("noOutputs"));
        auto* col = new QVBoxLayout(m_noOutputs);
        col->setContentsMargins(12, 8, 12, 8);
        m_noOutputsTitle = new QLabel;
        m_noOutputsText = new QLabel;
        m_noOutputsText->setEnabled(false);
        col->addWidget(m_noOutputsTitle);
        col->addWidget(m_noOutputsText);
        form->addWidget(m_noOutputs);
    }
    form->addSpacing(16);
    // The fallback icon goes to the row alone; copy().icon is not set from it, only from a pick in
    // pickIcon().
    m_icon = new IconRow(QStringLiteral("icon"), copy().icon ? copy().icon : &CIcon::input());
    connect(m_icon, &QAbstractButton::clicked, this, &ModuleDinsEV::pickIcon);
    form->addWidget(m_icon);
    form->addStretch(1);
    // Must follow the creation of the widgets: retranslate() uses the fields and the icon row
    // without a test, and either m_output or both labels.
    retranslate();
    edited();
    setSaveAlwaysOn(true);
}

// The type is always needed, the output only when its drop-down exists; a module without outputs
// can therefore still be saved.
bool ModuleDinsEV::isValid() const {
    if (!m_type->value().isValid()) return false;
    return !m_output || m_output->value().isValid();
}

// Both fields are validated in turn, with no early exit, so two missing choices are both reported.
void ModuleDinsEV::reportInvalid() {
    m_type->validate();
    if (m_output) m_output->validate();
}

void ModuleDinsEV::pickIcon() {
    EditIconOptions options;
    options.type = dEditCardType_t::icon_only;
    options.icons = CIcon::dins();
    // The answer comes later. A cancelled picker, or a result without an icon, leaves the copy and
    // the row as they were.
    start(dEditIcon(m_icon->icon(), options), [this](std::optional<EditIconResult> result) {
        if (!result || !result->icon) return;
        copy().icon = result->icon;
        m_icon->setIcon(result->icon);
        edited();
    });
}

void ModuleDinsEV::saved() {
    // The toast comes first because the base call closes the page. The dialogs pointer may be
    // null, and then only the message is dropped.
    if (ICommandUi* ui = context().dialogs) ui->toast(tr("Saved"), false);
    EditorPage::saved();
}

void ModuleDinsEV::retranslate() {
    EditorPage::retranslate();
    setTitle(tr("Input Settings"));
    m_name->setCaption(tr("Input name"));
    m_name->setPlaceholder(tr("Optional"));
    const int64_t id = copy().id.value_or(0);
    m_type->setCaption(tr("Input %1 type").arg(text::plusOne(id)));
    // The choice labels are built again so that they follow the language; their values stay 0 to
    // 3.
    m_type->setChoices(typeChoices());
    m_type->setRequired(tr("Please select input type"));
    if (m_output) {
        m_output->setCaption(tr("Output"));
        m_output->setChoices(outputChoices(m_outputs));
        m_output->setRequired(tr("Select output"));
    } else {
        m_noOutputsTitle->setText(tr("Output"));
        m_noOutputsText->setText(tr("No outputs added yet"));
    }
    m_icon->setTitle(tr("Icon"));
}

}  // namespace halvo
