#pragma once
// The phone sign-in page: a phone number whose country follows what is typed, "Confirm"
// (SMS code and the code page, or the demo sign-in for the demo number), "Use Offline
// Mode", the legal links and the support link.
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace halvo {

class Auth;
class CScaffold;
class Navigator;
class PhoneField;
class Timer;
struct ScreenContext;

class LoginGetPhoneV final : public QWidget {
    Q_OBJECT
public:
    explicit LoginGetPhoneV(const ScreenContext& ctx, QWidget* parent = nullptr);
    ~LoginGetPhoneV() override;

    PhoneField* phoneField() const { return m_field; }
    CScaffold* scaffold() const { return m_scaffold; }
    QString country() const { return m_country; }
    bool isBusy() const;

    // The field's check: the message, or empty when the number passes.
    QString validate() const;
    void confirm();
    void useOfflineMode();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void retranslate();
    void onPhoneChanged(const QString& iso, const QString& dialCode, const QString& number, bool valid);
    void scheduleCountryDetection(const QString& text);
    void runCountryDetection();
    void selectCountry(const QString& iso);
    std::optional<QString> composeE164Candidate(const QString& text) const;
    QString numberToCheck() const;
    void setBusy(bool busy);
    void closeIfOnTop();

    friend struct LoginGetPhoneFlow;

    QPointer<Navigator> m_navigator;
    QPointer<Auth> m_account;

    QString m_country = QStringLiteral("US");
    std::optional<QString> m_number;
    QString m_dialCode;
    bool m_valid = false;
    bool m_autoCountry = true;
    bool m_focusedOnce = false;
    QString m_pendingDetection;
    Timer* m_detectTimer;

    CScaffold* m_scaffold;
    QWidget* m_column;
    PhoneField* m_field;
    QLabel* m_welcome;
    QLabel* m_intro;
    QLabel* m_fieldLabel;
    QLabel* m_rulesMissing;
    QLabel* m_legal;
    QLabel* m_or;
    QLabel* m_offlineCaption;
    QPushButton* m_confirm;
    QPushButton* m_offline;
    QPushButton* m_support;
};

}  // namespace halvo
