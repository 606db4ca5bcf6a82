#pragma once
// The settings of a module's outputs and inputs (name, icon, behaviour), saved one item at
// a time. Each hands back its outcome; none shows or closes anything.
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "net/commands/CommandRoad.h"

namespace halvo::commands {

class Outputs final : public CommandRoad {
    Q_OBJECT
public:
    using CommandRoad::CommandRoad;

    // "config.dout_upsert"; the stored output with the same id is replaced (a stored list
    // without it is a failure; no stored list: nothing stored).
    QCoro::Task<Outcome> saveOutput(ModuleVM module, DoutM1 output);
    // "config.din_upsert", stored as saveOutput stores.
    QCoro::Task<Outcome> saveInput(ModuleVM module, DinM1 input);
};

}  // namespace halvo::commands
