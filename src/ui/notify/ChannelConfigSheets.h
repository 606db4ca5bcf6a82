#pragma once
// The set-up sheets of two channels that need an endpoint of the user's own: a Telegram bot
// (token and chat id) and a webhook (address, method, headers). Each validates its form and
// hands the values to its host's Save and "Send Test Notification" callbacks; the sheets
// store and send nothing. No screen offers these channels yet.
#include "ui/kit/DialogOverlay.h"

#include <QList>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace halvo {

class CircularProgress;
class WTextField;

using WebhookHeaders = QList<std::pair<QString, QString>>;

// The form checks, shared with tests.
namespace channelsheets {
QString botTokenProblem(const QString& token);  // empty when fine
QString urlProblem(const QString& url);
// Adds or replaces (in place) a header; both parts trimmed and non-empty, else nothing.
bool addHeader(WebhookHeaders& headers, const QString& name, const QString& value);
// The address as a log line may show it: without user info, query or fragment.
QString loggableUrl(const QString& url);
}  // namespace channelsheets

// Save, Cancel and the test button shared by both sheets.
class ChannelSheetBase : public DialogOverlay {
    Q_OBJECT
public:
    QPushButton* saveButton() const { return m_save; }
    QPushButton* testButton() const { return m_test; }
    bool isSaving() const { return m_saving; }
    bool isTesting() const { return m_testing; }
    // The sign in the header.
    enum class Badge { telegram, webhook };

protected:
    ChannelSheetBase(QWidget* host, const QString& objectName);
    // Handle, header, then the form rows the subclass adds to form(), then help, test and actions;
    // all between header and actions scrolls when the window is too short for it.
    void buildFrame(Badge badge, const QString& title, const QString& subtitle);
    QVBoxLayout* form() const { return m_form; }
    void finishFrame(const QString& help);
    // Validates; false keeps the sheet as it is.
    virtual bool validate() = 0;
    virtual QCoro::Task<> callSave() = 0;
    virtual QCoro::Task<> callTest() = 0;
    void retranslate() override;
    void onEnter() override { save(); }

private:
    void save();
    void test();
    static QCoro::Task<> run(QPointer<ChannelSheetBase> self, QCoro::Task<> task, bool saving);

    QVBoxLayout* m_col = nullptr;
    QVBoxLayout* m_body = nullptr;  // scrolls: the form, the help and the test button
    QVBoxLayout* m_form = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_help = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    CircularProgress* m_saveSpin = nullptr;
    CircularProgress* m_testSpin = nullptr;
    bool m_saving = false, m_testing = false;
};

class TelegramConfigSheet final : public ChannelSheetBase {
    Q_OBJECT
public:
    using Callback = std::function<QCoro::Task<>(QString botToken, QString chatId)>;
    TelegramConfigSheet(QWidget* host, Callback onSave, Callback onTest);

    WTextField* tokenField() const { return m_token; }
    WTextField* chatField() const { return m_chat; }

protected:
    bool validate() override;
    QCoro::Task<> callSave() override;
    QCoro::Task<> callTest() override;

private:
    Callback m_onSave, m_onTest;
    WTextField* m_token;
    WTextField* m_chat;
};

class WebhookConfigSheet final : public ChannelSheetBase {
    Q_OBJECT
public:
    using Callback = std::function<QCoro::Task<>(QString url, QString method, WebhookHeaders headers)>;
    WebhookConfigSheet(QWidget* host, Callback onSave, Callback onTest);

    WTextField* urlField() const { return m_url; }
    QComboBox* methodBox() const { return m_method; }
    const WebhookHeaders& headers() const { return m_headers; }
    void addHeaderFromFields();
    void removeHeader(const QString& name);
    QLineEdit* headerNameEdit() const { return m_headerName; }
    QLineEdit* headerValueEdit() const { return m_headerValue; }

protected:
    bool validate() override;
    QCoro::Task<> callSave() override;
    QCoro::Task<> callTest() override;

private:
    void showHeaders();

    Callback m_onSave, m_onTest;
    WTextField* m_url;
    QComboBox* m_method;
    QWidget* m_headerBox;
    QLineEdit* m_headerName;
    QLineEdit* m_headerValue;
    WebhookHeaders m_headers;
};

// What the alert rules screen's channel set-up does with the sheets' values: it logs that a
// configuration was saved or a test asked for (never the token or the headers) and says
// "Test notification sent"; nothing is stored or sent.
struct ChannelSetupHost {
    std::function<void(QString)> notice;
    TelegramConfigSheet::Callback telegramSave() const;
    TelegramConfigSheet::Callback telegramTest() const;
    WebhookConfigSheet::Callback webhookSave() const;
    WebhookConfigSheet::Callback webhookTest() const;
};

}  // namespace halvo
