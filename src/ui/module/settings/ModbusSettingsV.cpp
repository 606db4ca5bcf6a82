/*
 * Loads two numbers from a module as text, checks them while they are typed and sends them back as
 * integers. Loading and saving are coroutines that find the module by id each time they run, so
 * they act on its current record. The text rules come from modsettings and are used twice, by the
 * field validators for the message and by isValid for the page as a whole.
 */
#include "ui/module/settings/ModbusSettingsV.h"

#include "core/util/AppError.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/settings/ModuleSettingsRules.h"

#include <QVBoxLayout>

namespace halvo {

namespace {

// Returns a copy, so the coroutines below hold their own record across an await even if the list
// changes meanwhile.
std::optional<ModuleVM> listed(const ScreenContext& ctx, const QString& mid) {
    const ModuleVM* vm = ctx.modules ? ctx.modules->find(mid) : nullptr;
    if (!vm) return std::nullopt;
    return *vm;
}

// An unlisted module, absent commands and an empty read all end in the same AppError, since each
// leaves the result unset.
QCoro::Task<ModbusFields> readModbus(ScreenContext ctx, QString mid) {
    const auto vm = listed(ctx, mid);
    std::optional<LConfigM> read;
    if (vm && ctx.commands) read = co_await ctx.commands->moduleSettings().readLocalConfig(*vm, std::nullopt, ctx.clock);
    if (!read) throw AppError(QCoreApplication::translate("ModbusSettingsV", "Connection error"));
    // A value the module didn't report stays an empty string. With msi 3 and no msb the fields
    // become "3" and "", and validation then asks for the baud rate.
    ModbusFields fields;
    if (read->msi) fields.slaveId = QString::number(*read->msi);
    if (read->msb) fields.baudRate = QString::number(*read->msb);
    co_return fields;
}

QCoro::Task<Outcome> saveModbus(ScreenContext ctx, QString mid, ModbusFields fields) {
    const auto vm = listed(ctx, mid);
    if (!vm || !ctx.commands)
        co_return Outcome::failure(QCoreApplication::translate("Handlers", "Error sending data"));
    // toLongLong gives 0 for text it can't parse, so the fields must have passed isValid before
    // they get here.
    co_return co_await ctx.commands->moduleSettings().saveModbus(*vm, fields.slaveId.toLongLong(),
                                                                 fields.baudRate.toLongLong());
}

}  // namespace

// Both lambdas keep their own context and id, because they run after the constructor's reference
// arguments may be gone.
ModbusSettingsV::ModbusSettingsV(const ScreenContext& ctx, const ScreenArgs& args)
    : SettingsPage(ctx, QStringLiteral("modbusSettingsPage"), [ctx, mid = args.mid] { return readModbus(ctx, mid); },
                   [ctx, mid = args.mid](ModbusFields f) { return saveModbus(ctx, mid, std::move(f)); }) {
    setLayoutDirection(Qt::LeftToRight);
    m_slaveId = new WTextField(objectName() + QStringLiteral(".msi"), QString(), WTextField::Mode::numeric);
    m_slaveId->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int64_t>::max());
    m_slaveId->setValidator([](const QString& text) { return modsettings::slaveIdError(text); });
    m_baudRate = new WTextField(objectName() + QStringLiteral(".msb"), QString(), WTextField::Mode::numeric);
    // This range is far wider than the rule: 4800 lies inside it and is refused only by the
    // validator.
    m_baudRate->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int64_t>::max());
    m_baudRate->setValidator([](const QString& text) { return modsettings::baudRateError(text); });
    m_section = new WSection(QString(), {m_slaveId, m_baudRate});
    formLayout()->addSpacing(16);
    formLayout()->addWidget(m_section);
    formLayout()->addStretch(1);
    for (WTextField* field : {m_slaveId, m_baudRate}) {
        // An edit in either field rebuilds the whole record from both. Invalid text is stored too,
        // so isValid sees what is on screen; the copy must be updated before edited() is called.
        connect(field, &WField::edited, this, [this, field] {
            field->validate();
            copy() = ModbusFields{m_slaveId->value(), m_baudRate->value()};
            edited();
        });
    }
    followModuleLink(args.mid);
    // Needs the section and both fields to exist, as it sets their captions.
    retranslate();
    load();
}

bool ModbusSettingsV::isValid() const {
    return modsettings::slaveIdError(copy().slaveId).isEmpty() && modsettings::baudRateError(copy().baudRate).isEmpty();
}

void ModbusSettingsV::showRecord(const ModbusFields& fields) {
    m_slaveId->setValue(fields.slaveId);
    m_baudRate->setValue(fields.baudRate);
    // What the module reported and what is missing are shown at once.
    m_slaveId->validate();
    m_baudRate->validate();
}

void ModbusSettingsV::saved() {
    if (context().dialogs) context().dialogs->toast(tr("Success"), false);
    SettingsPage::saved();
}

void ModbusSettingsV::retranslate() {
    SettingsPage::retranslate();
    setTitle(tr("Modbus settings"));
    m_section->setTitle(tr("Modbus slave (server) settings"));
    m_slaveId->setCaption(tr("Slave ID"));
    m_baudRate->setCaption(tr("Baud rate"));
}

}  // namespace halvo
