#pragma once
// Setting a module's clock from this computer's, from the schedule screens.
#include "core/module/ModuleVM.h"
#include "ui/nav/ScreenContext.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

class QWidget;

namespace halvo {

// Only over the local link: with the socket up and a local address, asks first, sends
// "time.set" and reads the state again; "Device clock updated" only after a passing reply,
// else "Failed to set time" while the screen is still shown. Without a local link, the
// same-Wi-Fi dialog and nothing is sent. True when the clock was set.
QCoro::Task<bool> syncScheduleDeviceClock(QPointer<QWidget> screen, ScreenContext ctx, ModuleVM module);

}  // namespace halvo
