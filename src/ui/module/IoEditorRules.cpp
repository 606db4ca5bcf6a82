/*
 * Converts a listed output or input to the record its editor works on, and folds the form's values
 * back into that record for a save. The functions keep no state: doutRecord() or dinRecord() makes
 * the record, the normalizing helpers choose starting values, and doutToSave() or dinToSave()
 * changes its own copy and returns it. Record fields the form doesn't cover pass through as they
 * were.
 */
#include "ui/module/IoEditorRules.h"

#include "core/util/TextForm.h"

#include <QCoreApplication>

namespace halvo::ioeditor {

DoutM1 doutRecord(const ModuleDOut& out) {
    DoutM1 d;
    d.id = out.id;
    d.name = out.name;
    d.ss = out.ss;
    d.icon = out.icon;
    d.inv = out.inv;
    d.hd = out.hd;
    d.ul = out.ul;
    return d;
}

int64_t _normalizedStartupState(std::optional<int64_t> ss) {
    if (ss && *ss >= 0 && *ss <= 3) return *ss;
    // A missing value and one such as 7 or -1 both become 1, which _startupLabel() names "Turn
    // Off".
    return 1;
}

QString _startupLabel(int64_t state) {
    switch (state) {
    case 0: return QStringLiteral("No action");
    case 1: return QCoreApplication::translate("ModuleDoutsEV", "Turn Off");
    case 2: return QCoreApplication::translate("ModuleDoutsEV", "Turn On");
    case 3: return QCoreApplication::translate("ModuleDoutsEV", "Keep last state");
    default: return QCoreApplication::translate("ModuleDoutsEV", "Startup state");
    }
}

DoutM1 doutToSave(DoutM1 record, const DoutFormValues& form) {
    record.name = form.name;
    // An unset optional leaves the record's own value in place.
    if (form.startupState) record.ss = *form.startupState;
    if (form.inverted) record.inv = *form.inverted ? 1 : 0;
    return record;
}

DinM1 dinRecord(const ModuleDIn& in) {
    DinM1 d;
    d.id = in.id;
    d.name = in.name;
    // The input glyph is what screens draw for an input without an icon of its own, not a
    // number the module keeps: written back as "ic" 2 it read again as the unknown icon.
    d.icon = in.icon == &CIcon::input() ? nullptr : in.icon;
    d.t = in.switchType ? in.switchType->code : 0;
    d.boundOutputId = in.o;
    d.inv = in.inv;
    d.it = in.it;
    return d;
}

QString _getInputTypeName(int64_t type) {
    switch (type) {
    case 0: return QCoreApplication::translate("ModuleDinsEV", "Detached");
    case 1: return QCoreApplication::translate("ModuleDinsEV", "Edge");
    case 2: return QCoreApplication::translate("ModuleDinsEV", "Momentary");
    case 3: return QCoreApplication::translate("ModuleDinsEV", "Toggle");
    default: return QString::number(type);
    }
}

QString _outputName(const ModuleDOut& out) {
    if (out.name && !out.name->isEmpty()) return *out.name;
    return QCoreApplication::translate("ModuleDinsEV", "Output %1").arg(text::plusOne(out.id));
}

std::optional<int64_t> _normalizedOutputId(const DinM1& record, const QList<ModuleDOut>& outputs) {
    if (outputs.isEmpty()) return std::nullopt;
    // With no bound output and id 3, the candidate is 3; if the outputs are 0 and 1 nothing
    // matches, and the first one's id is returned.
    const int64_t candidate = record.boundOutputId ? *record.boundOutputId : record.id.value_or(0);
    for (const ModuleDOut& o : outputs)
        if (o.id == candidate) return candidate;
    return outputs.first().id;
}

DinM1 dinToSave(DinM1 record, const DinFormValues& form) {
    record.name = form.name;
    if (form.type) record.t = *form.type;
    // The output field starts on some output even for an unlinked input, so its value counts only
    // after a pick or when a link already existed.
    if (form.outputChosen || record.boundOutputId) {
        if (form.hasOutputField)
            record.boundOutputId = form.output;
        else
            record.boundOutputId.reset();
    }
    return record;
}

}  // namespace halvo::ioeditor
