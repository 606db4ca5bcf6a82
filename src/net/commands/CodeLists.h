#pragma once
// The stored code lists the rule editors offer, read from the module: the reply comes back
// in the outcome. A reply counts when it names no error (its "params" may still be no
// list); no reply is "Connection error". IR codes go local or through the cloud; raw RF
// codes only ever over the local link, so without it nothing is sent.
#include "core/module/ModuleVM.h"
#include "net/commands/Outcome.h"

#include <qcoro/qcorotask.h>

namespace halvo {

class IModuleRequests;

namespace commands {

QCoro::Task<Outcome> readIrCodes(IModuleRequests* requests, ModuleVM module);
QCoro::Task<Outcome> readRfCodes(IModuleRequests* requests, ModuleVM module);

}  // namespace commands
}  // namespace halvo
