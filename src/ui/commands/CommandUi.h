#pragma once
// What the command layer shows, in the window: dialogs, notices and the duration sheet.
#include "net/commands/Handlers.h"

namespace halvo {

class CommandUi final : public ICommandUi {
public:
    void info(const QString& text) override;
    QCoro::Task<> infoClosed(QString text) override;
    void errorNotice(const QString& text, std::chrono::milliseconds duration) override;
    void toast(const QString& text, bool isLong) override;
    QCoro::Task<std::optional<std::chrono::microseconds>> pickDuration() override;
    QString errorMessage(std::exception_ptr error) override;

    void snackbar(const QString& text) override;
    QCoro::Task<bool> confirm(QString text) override;
    QCoro::Task<std::optional<NameAndIcon>> editNameAndIcon(QString name, const CIcon* icon) override;
};

}  // namespace halvo
