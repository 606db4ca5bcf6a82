#pragma once
// The input and output editors' rules apart from their widgets: the record each card hands
// its editor, the values the fields start with, their labels, and the record a save sends.
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "core/module/ModuleDOut.h"

#include <QList>
#include <optional>

namespace halvo::ioeditor {

// ---- outputs --------------------------------------------------------------------------------

// A fresh record of the output: id, name, startup state, icon, "inv", "hd", "ul".
DoutM1 doutRecord(const ModuleDOut& out);
// 0..3 as they are, anything else (or none) 1.
int64_t _normalizedStartupState(std::optional<int64_t> ss);
// "No action" (English only), "Turn Off", "Turn On", "Keep last state", else "Startup state".
QString _startupLabel(int64_t state);

struct DoutFormValues {
    QString name;
    std::optional<int64_t> startupState;
    std::optional<bool> inverted;
};
// The record as a save sends it: the name field's text, the startup state and the switch.
DoutM1 doutToSave(DoutM1 record, const DoutFormValues& form);

// ---- inputs ---------------------------------------------------------------------------------

// A fresh record of the input: id, name, icon, type, "o", "inv", "it".
DinM1 dinRecord(const ModuleDIn& in);
// "Detached", "Edge", "Momentary", "Toggle".
QString _getInputTypeName(int64_t type);
// The output's name, else "Output " and its id + 1.
QString _outputName(const ModuleDOut& out);
// The output the output field starts with: "o" (else the input's own id) when one of the
// outputs has it, else the first output; none without outputs.
std::optional<int64_t> _normalizedOutputId(const DinM1& record, const QList<ModuleDOut>& outputs);

struct DinFormValues {
    QString name;
    std::optional<int64_t> type;
    std::optional<int64_t> output;  // the output field's value; none without the field
    bool hasOutputField = false;
    bool outputChosen = false;  // the user picked an output
};
// The record as a save sends it. The link is written only when the user picked an output or
// the record already had one; without an output field the link goes.
DinM1 dinToSave(DinM1 record, const DinFormValues& form);

}  // namespace halvo::ioeditor
