#pragma once
// The dialogs of the sign-in pages: the offline-mode confirmation, the second-password
// dialog, the missing-name prompt and the special-mode dialog.
#include "core/module/WSReconnectStatus.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace halvo {

class Auth;
class DemoModeService;

// "Continue Offline": true; "Cancel": false; dismissed: none.
QCoro::Task<std::optional<bool>> dOfflineModeConfirmation();
// The typed password, untrimmed (never blank); none when cancelled or dismissed.
QCoro::Task<std::optional<QString>> dSecondPassword();

// Asks a signed-in user without a display name for one, when the account service asked
// for it (the request is taken here, so it is offered once per decision); never in demo or
// offline mode.
QCoro::Task<> promptForMissingUserName(QWidget* page, Auth* account, const DemoModeService* modes);

// Explains demo (isDemo) or offline mode; "Sign In" signs out into the phone page.
// Does nothing while another dialog is open.
QCoro::Task<> showSpecialModeDialog(Auth* account, bool isDemo);
// A tap on the home screen's cloud icon in normal mode; ensureConnected asks the hub to
// connect the cloud socket.
void onCloudIconTap(WSReconnectStatus status, const std::function<void()>& ensureConnected);

}  // namespace halvo
