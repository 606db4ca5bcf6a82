#include "ui/commands/CommandUi.h"

#include "core/util/Uncaught.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Dialogs.h"

namespace halvo {

void CommandUi::info(const QString& text) { runGuarded(Utils::info(text)); }

void CommandUi::errorNotice(const QString& text, std::chrono::milliseconds duration) { AppNotice::error(text, duration); }

void CommandUi::toast(const QString& text, bool isLong) { Utils::toast(text, isLong); }

QCoro::Task<std::optional<std::chrono::microseconds>> CommandUi::pickDuration() {
    co_return co_await dEditDuration(std::chrono::microseconds(0));
}

QString CommandUi::errorMessage(std::exception_ptr error) { return Utils::generateErrorMessage(error); }

}  // namespace halvo
