#pragma once
// The SMS code page: six code cells, "Confirm" (and the second-password dialog when the
// account has one), a 120 s countdown before the code may be sent again, and the support
// link.
#include <QPointer>
#include <QWidget>
#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace halvo {

class Auth;
class DemoModeService;
class CScaffold;
class Navigator;
class Timer;
struct ScreenContext;

// Six cells of one code: typed digits fill them in order, Backspace empties the last,
// a paste takes the digits of the pasted text (the text itself when it has none), Enter
// submits. Always left to right.
class PinCodeField final : public QWidget {
    Q_OBJECT
public:
    explicit PinCodeField(QWidget* parent = nullptr);
    QString code() const { return m_code; }
    void setCode(const QString& code);
    void shake();
    QSize sizeHint() const override;

Q_SIGNALS:
    void codeChanged(const QString& code);
    void submitted();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void paste();
    QString m_code;
    QVariantAnimation* m_shake;
    qreal m_offset = 0;
};

class PinCodeVerificationV final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 120;

    PinCodeVerificationV(const ScreenContext& ctx, QString phone, QWidget* parent = nullptr);
    ~PinCodeVerificationV() override;

    QString phone() const { return m_phone; }
    PinCodeField* codeField() const { return m_codeField; }
    int timeout() const { return m_timeout; }
    bool isBusy() const;
    bool errorShown() const;
    bool isPasswordDialogOpen() const { return m_dialogOpen; }
    const std::optional<QString>& pendingTempToken() const { return m_tempToken; }

    void confirm();
    void resend();

    // Failures of the shared HTTP client only; the path is the request's.
    static bool isInvalidSmsCodeError(std::exception_ptr error, const QString& path);
    static bool isIncorrectPasswordError(std::exception_ptr error, const QString& path);

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void retranslate();
    void tick();
    void updateCountdown();
    void setBusy(bool busy);
    void setErrorShown(bool shown);

    friend struct PinCodeFlow;

    QPointer<Navigator> m_navigator;
    QPointer<Auth> m_account;
    QPointer<DemoModeService> m_modes;
    QString m_phone;
    std::optional<QString> m_tempToken;
    bool m_dialogOpen = false;
    int m_timeout = kCountdownSeconds;
    Timer* m_timer;
    bool m_focusedOnce = false;

    CScaffold* m_scaffold;
    QLabel* m_heading;
    QLabel* m_sentTo;
    PinCodeField* m_codeField;
    QLabel* m_error;
    QLabel* m_countdown;
    QPushButton* m_resend;
    QPushButton* m_confirm;
    QPushButton* m_support;
};

}  // namespace halvo
