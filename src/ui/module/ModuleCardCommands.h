#pragma once
// What the cards on a module's screens start: switching through the commands, and the
// output and input editors and sensor pages through the navigator (cards never open pages
// themselves); and the saves of those editors.
#include "core/module/DinM1.h"
#include "core/module/DoutM1.h"
#include "net/commands/Outcome.h"
#include "ui/home/OutputTile.h"
#include "ui/nav/ScreenContext.h"
#include "ui/sensors/SensorRenderers.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace halvo {

class Navigator;

// The output and input editors opened by the navigator; the switch commands stay as they are.
void addEditorOpeners(OutputCommands& commands, Navigator* navigator);
// Switching, arming, and the editors.
OutputCommands moduleCardCommands(const ScreenContext& ctx);
// The sensor cards' editor pages.
SensorCardContext sensorCardContext(const ScreenContext& ctx);

// Saves of one module's output or input settings ("config.dout_upsert", "config.din_upsert")
// with the module as it is listed when Save is pressed; a module no longer listed fails.
std::function<QCoro::Task<Outcome>(DoutM1)> outputSaver(const ScreenContext& ctx, QString mid);
std::function<QCoro::Task<Outcome>(DinM1)> inputSaver(const ScreenContext& ctx, QString mid);

}  // namespace halvo
