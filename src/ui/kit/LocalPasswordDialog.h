#pragma once
// The modal dialog that asks for a module's local password when the module refuses the
// stored credentials. It checks each entered password with the module before it closes;
// texts are English only.
#include "net/auth/LocalAuthService.h"
#include "ui/kit/DialogOverlay.h"

#include <QPointer>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace halvo {

class LocalPasswordDialog final : public DialogOverlay {
    Q_OBJECT
public:
    static constexpr int kMaxLength = LocalAuthService::kMaxPasswordLength;

    LocalPasswordDialog(QWidget* host, LocalPasswordRequest request, std::shared_ptr<std::optional<bool>> result);

    // Opens the dialog over the application's window; false without a window or when the
    // user cancels.
    static QCoro::Task<bool> ask(LocalPasswordRequest request);

    bool isBusy() const { return m_busy; }
    QString errorText() const;

protected:
    void onEnter() override { submit(); }

private:
    enum class Outcome { accepted, refused, failed };
    static QCoro::Task<Outcome> check(std::function<QCoro::Task<bool>(QString)> submitFn, QString password);
    void submit();
    void finishCheck(Outcome outcome);
    void setBusy(bool busy);
    void setError(const QString& text);
    void toggleObscured();

    LocalPasswordRequest m_request;
    std::shared_ptr<std::optional<bool>> m_result;
    QLineEdit* m_field;
    QPushButton* m_eye;
    QLabel* m_error;
    QLabel* m_counter;
    QProgressBar* m_spinner;
    QPushButton* m_cancel;
    QPushButton* m_unlock;
    bool m_busy = false;
    bool m_obscured = true;
    bool m_closing = false;
};

// The prompt LocalAuthService asks: the dialog above.
class LocalPasswordPrompt final : public ILocalPasswordPrompt {
public:
    QCoro::Task<bool> askLocalPassword(LocalPasswordRequest request) override;
    // Sets one process-wide prompt on the module authentication (the screen context's).
    static void install(LocalAuthService* auth);
};

}  // namespace halvo
