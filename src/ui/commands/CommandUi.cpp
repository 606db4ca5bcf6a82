/*
 * Forwards what the command layer asks to show to the window's dialogs, notices and snackbars,
 * awaiting the dialogs whose answer the caller needs.
 */
#include "ui/commands/CommandUi.h"

#include "core/util/Uncaught.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Dialogs.h"

namespace halvo {

// Starts the dialog and returns without waiting for it; infoClosed() is the form to await.
void CommandUi::info(const QString& text) { runGuarded(Utils::info(text)); }

QCoro::Task<> CommandUi::infoClosed(QString text) { co_await Utils::info(std::move(text)); }

void CommandUi::errorNotice(const QString& text, std::chrono::milliseconds duration) {
    AppNotice::error(text, duration);
}

void CommandUi::toast(const QString& text, bool isLong) { Utils::toast(text, isLong); }

QCoro::Task<std::optional<std::chrono::microseconds>> CommandUi::pickDuration() {
    co_return co_await dEditDuration(std::chrono::microseconds(0));
}

QString CommandUi::errorMessage(std::exception_ptr error) { return Utils::generateErrorMessage(error); }

void CommandUi::snackbar(const QString& text) { Snackbars::info(text); }

QCoro::Task<bool> CommandUi::confirm(QString text) {
    const std::optional<bool> answer = co_await dConfirmation(std::move(text));
    // A dialog that closes without an answer counts as a refusal.
    co_return answer.value_or(false);
}

QCoro::Task<std::optional<NameAndIcon>> CommandUi::editNameAndIcon(QString name, const CIcon* icon) {
    EditIconOptions options;
    options.currentName = name;
    const auto picked = co_await dEditIcon(icon, options);
    if (!picked) co_return std::nullopt;
    // A result without a name keeps the name passed in, so picking just an icon does not lose it.
    co_return NameAndIcon{picked->name.value_or(name), picked->icon};
}

}  // namespace halvo
