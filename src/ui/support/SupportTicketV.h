#pragma once
// One support request: its number, subject and status, the conversation, the attachments,
// and the support team's request for fresh device information. The user replies,
// withdraws own messages, marks the request solved or reopens it, opens attachments on the
// desktop (or saves one where they choose, when nothing on the desktop opens it) and sends
// the requested snapshot; each change is followed by a reload, and Refresh (F5) reloads.
#include "core/support/SupportKeys.h"
#include "core/support/SupportRecords.h"
#include "ui/nav/ScreenContext.h"
#include "ui/page/PageBase.h"

#include <QHash>
#include <exception>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace halvo {

class SupportTextArea;

class SupportTicketV final : public PageBase {
    Q_OBJECT
public:
    // Below this window width an active request offers "Mark solved" in a bar at the top.
    static constexpr int kSolvedBarBelow = 720;

    SupportTicketV(const ScreenContext& ctx, QString ticketId, bool justCreated, QWidget* parent = nullptr);
    ~SupportTicketV() override;

    const QString& ticketId() const { return m_ticketId; }
    bool isLoading() const { return m_loading; }
    bool isBusy() const { return m_busy; }
    const std::optional<SupportTicketDetail>& detail() const { return m_detail; }
    const std::optional<QString>& replyKey() const { return m_replyKey.key(); }
    const std::optional<QString>& snapshotKey() const { return m_snapshotKey.key(); }
    QPlainTextEdit* replyEdit() const;
    // The solved bar is shown (an active request on a narrow window).
    bool showsSolvedBar() const;

    void load();
    void sendReply();
    void changeStatus(const QString& action);
    void withdrawMessage(const SupportMessage& message);
    void download(const SupportAttachment& attachment);
    void sendRequestedSnapshot();

protected:
    void retranslate() override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Preview;
    QCoro::Task<QByteArray> previewBytes(int64_t attachmentId);
    void redraw();
    void setBusy(bool on);
    void showFailure(std::exception_ptr error);
    // Nothing on the desktop took the attachment: says so and offers to save it.
    void offerSaveAs(const SupportAttachment& attachment, QByteArray bytes);
    QWidget* buildContent();
    QWidget* conversationCard();
    QWidget* attachmentsCard();
    QWidget* snapshotCard();
    // Runs an action and then a reload, with the busy overlay throughout.
    void runAction(QCoro::Task<> action, std::function<void()> succeeded = {});

    ScreenContext m_ctx;
    QString m_ticketId;
    bool m_justCreated;
    bool m_loading = true;
    bool m_busy = false;
    std::exception_ptr m_error;
    std::optional<SupportTicketDetail> m_detail;
    HeldIdempotencyKey m_replyKey;
    HeldIdempotencyKey m_snapshotKey;
    QHash<int64_t, std::shared_ptr<Preview>> m_previews;
    bool m_solvedBarShown = false;

    QWidget* m_body;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_bar = nullptr;
    QScrollArea* m_scroll;
    SupportTextArea* m_reply;
    QWidget* m_refresh = nullptr;
};

}  // namespace halvo
