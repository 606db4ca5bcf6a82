#pragma once
// "Ask for help": the kind of help, the module concerned, a subject and a description, and
// consent to share a sanitised diagnostic report. The report is built once, on the first
// attempt that gets that far, and every retry sends it unchanged with the same key; on
// success the page gives way to the new request's conversation.
#include "core/json/Json.h"
#include "core/support/SupportDeviceOption.h"
#include "core/support/SupportRecords.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace halvo {

class SupportEmojiPickerButton;
class SupportTextArea;
class WDropDown;
class WTextField;

class NewSupportTicketV final : public PageBase {
    Q_OBJECT
public:
    NewSupportTicketV(const ScreenContext& ctx, SupportConfiguration configuration, QWidget* parent = nullptr);

    const QString& idempotencyKey() const { return m_key; }
    const std::optional<Json>& heldPayload() const { return m_payload; }
    bool isSubmitting() const { return m_submitting; }
    const QList<SupportDeviceOption>& deviceOptions() const { return m_options; }

    void submit();
    // Text the user typed would go with the page: back asks before discarding it.
    QCoro::Task<bool> mayLeave() override;

protected:
    void retranslate() override;

private:
    bool onStack() const;
    void setSubmitting(bool on);
    void updateButton();
    void fillDevices();
    void fail(const QString& text);

    ScreenContext m_ctx;
    SupportConfiguration m_configuration;
    QString m_key;
    std::optional<Json> m_payload;
    QList<SupportDeviceOption> m_options;
    bool m_submitting = false;

    QLabel* m_overline;
    QLabel* m_heading;
    QLabel* m_line;
    WDropDown* m_category = nullptr;
    WDropDown* m_device;
    WTextField* m_subject;
    SupportTextArea* m_description;
    SupportEmojiPickerButton* m_emoji;
    QCheckBox* m_consent;
    QLabel* m_consentText;
    QPushButton* m_submit;
};

}  // namespace halvo
