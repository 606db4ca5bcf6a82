/*
 * Shows one support ticket as a page and carries out what the customer does with it: reply,
 * reopen, mark solved, withdraw a message, open an attachment, send requested device information.
 * The state is a loaded ticket, an error and the loading and busy flags; redraw() rebuilds the
 * content from them, so a change of state takes effect on screen through a redraw. Actions go
 * through one path that sends, fetches the ticket again and marks it read, because the next action
 * needs the new revision. The reply field is the one piece of content that moves from each build
 * to the next. Asynchronous work can end after the page has closed, so it holds guarded pointers
 * or shared data.
 */
#include "ui/support/SupportTicketV.h"

#include "app/support/SupportDesk.h"
#include "core/log/LogA.h"
#include "net/commands/Handlers.h"
#include "platform/ShareService.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/support/SupportParts.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QSaveFile>
#include <QFrame>
#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <qcoro/qcorofuture.h>

namespace halvo {

// The shared outcome of one attachment download. The page keeps one per attachment id, and bubbles
// that show the same picture wait on copies of this future.
struct SupportTicketV::Preview {
    QFuture<QByteArray> bytes;
};

namespace {

QColor ticketMuted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor ticketOnSurface(const ColorScheme& c) { return c.onSurface; }

// Makes a wrapping label in a theme role. The text format is left at its default, so callers that
// show text written by people (subject, file name, instructions) switch the label to plain text
// themselves.
TintLabel* ticketText(const QString& s, TextStyle style, int weight, ColorRole role, QWidget* parent,
                      const QString& objectName) {
    auto* l = new TintLabel(s, Theme::font(style, weight), std::move(role), parent);
    l->setWordWrap(true);
    l->setObjectName(objectName);
    return l;
}

// Runs to its end whether or not the page that asked is still open, so every preview
// that waits on it hears its outcome.
QCoro::Task<> fetchPreview(std::shared_ptr<SupportDesk> desk, int64_t id,
                           std::shared_ptr<QPromise<QByteArray>> promise) {
    // A failed download must not leave this coroutine as an exception, since the waiting previews
    // listen to the promise and not to this task. It is stored in the promise and reaches them
    // through the future.
    try {
        QByteArray bytes = co_await desk->attachmentDownload(id);
        promise->addResult(std::move(bytes));
    } catch (...) {
        promise->setException(std::current_exception());
    }
    // Needed after a result and after an exception alike: a future counts as finished once this is
    // called, and the previews wait for that.
    promise->finish();
}

// Makes a key for the read, status and withdraw calls, with the default clock when the context has
// none. Replies and snapshots take theirs from m_replyKey and m_snapshotKey instead, which are
// told when the call has succeeded.
QString freshKey(const ScreenContext& ctx, const QString& operation) {
    return supportIdempotencyKey(operation, ctx.clock ? *ctx.clock : Clock::defaultClock());
}

}  // namespace

SupportTicketV::SupportTicketV(const ScreenContext& ctx, QString ticketId, bool justCreated, QWidget* parent)
    : PageBase(QStringLiteral("supportTicketPage"), parent),
      m_ctx(ctx),
      m_ticketId(std::move(ticketId)),
      m_justCreated(justCreated) {
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("supportTicketScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes all spare height. The solved bar, when there is one, is inserted above
    // it at index 0 and so stays in place while the content scrolls.
    m_bodyLayout->addWidget(m_scroll, 1);
    frame()->setBodyPadding({0, 0, 0, 0});
    frame()->setBody(m_body);
    // What pulling the conversation down does on a phone: the way on after "has changed
    // meanwhile; reload it", and for news from support.
    auto* refresh = new IconButton(Glyph::Refresh, objectName() + QStringLiteral(".refreshButton"));
    connect(refresh, &QAbstractButton::clicked, this, [this] {
        if (!m_busy) load();
    });
    frame()->appBar()->addAction(refresh);
    m_refresh = refresh;

    // The reply field outlives every redraw of the content around it.
    m_reply = named(new SupportTextArea(QStringLiteral("replyField"), {}, 3, 8, 100000), QStringLiteral("replyField"));
    // Typing does not redraw the page; it just switches the send button. The button is looked up
    // by name at each change because every redraw makes a new one, and a stored pointer would soon
    // point to a deleted widget.
    connect(m_reply->edit(), &QPlainTextEdit::textChanged, this, [this] {
        if (auto* send = findChild<QPushButton*>(objectName() + QStringLiteral(".sendButton")))
            send->setEnabled(!m_busy && !m_reply->value().trimmed().isEmpty());
    });
    // Ctrl+Enter sends; taken from the field's own key presses, so it works wherever the
    // field has the focus (a shortcut waits for an active window).
    m_reply->edit()->installEventFilter(this);
    // Has to come after the refresh button, the scroll area and the reply field exist, since
    // retranslate() sets texts on them and ends in a redraw that uses them all. That first redraw
    // shows the spinner, as there is neither a ticket nor an error yet.
    retranslate();
    load();
}

// Inside a content widget the field is deleted with its parent. While the spinner or the
// unavailable view is up it has no parent, and then this is what frees it.
SupportTicketV::~SupportTicketV() {
    // The reply field may sit in no content at this moment.
    if (m_reply && !m_reply->parent()) delete m_reply;
}

QPlainTextEdit* SupportTicketV::replyEdit() const { return m_reply->edit(); }

// False until a ticket is loaded. For an active ticket it depends on the width alone, so a resize
// can change the answer without any change to the ticket.
bool SupportTicketV::showsSolvedBar() const { return m_detail && m_detail->ticket.isActive() && width() < kSolvedBarBelow; }

// Sets texts on the widgets that outlive a redraw. All other texts are created in redraw(), so
// rebuilding the content is enough to translate them.
void SupportTicketV::retranslate() {
    m_refresh->setToolTip(tr("Refresh"));
    m_refresh->setAccessibleName(tr("Refresh"));
    m_reply->setCaption(tr("Reply"));
    m_reply->setPlaceholder(tr("Write your reply…"));
    redraw();
}

// Takes Return and the keypad's Enter with Ctrl held. Returning true keeps the key from the field,
// so no line break is added; this holds even when sendReply() turns the request down because the
// text is blank or the page is busy.
bool SupportTicketV::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_reply->edit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            sendReply();
            return true;
        }
    }
    return PageBase::eventFilter(watched, event);
}

// The platform's refresh key does what the refresh button does. While the page is busy the key
// goes on to the base class unhandled.
void SupportTicketV::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Refresh) && !m_busy) {
        load();
        event->accept();
        return;
    }
    PageBase::keyPressEvent(event);
}

// m_solvedBarShown holds what the last redraw decided, so the page is rebuilt when the width
// crosses kSolvedBarBelow and not at every step of a drag. On a crossing, "Mark solved" moves
// between the top bar and the status line.
void SupportTicketV::resizeEvent(QResizeEvent* e) {
    PageBase::resizeEvent(e);
    if (showsSolvedBar() != m_solvedBarShown) redraw();
}

// The flag is set before the redraw because the buttons read it as they are built. This is also
// how they become usable again, so each path that sets busy has to end in setBusy(false).
void SupportTicketV::setBusy(bool on) {
    m_busy = on;
    m_refresh->setEnabled(!on);
    frame()->setBusy(on);
    redraw();
}

void SupportTicketV::showFailure(std::exception_ptr error) {
    if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(m_ctx.dialogs->errorMessage(error), std::chrono::seconds(3));
}

// Fetches the ticket without marking the page busy. A ticket already shown stays on screen
// meanwhile; the spinner appears just when there is none. Without a support desk it ends at once
// with an error and starts nothing.
void SupportTicketV::load() {
    if (!m_ctx.support) {
        m_error = std::make_exception_ptr(std::runtime_error("no support desk"));
        m_loading = false;
        redraw();
        return;
    }
    m_loading = true;
    redraw();
    // The lambda below captures nothing and gets its values as parameters. Parameters are copied
    // into the coroutine's frame and live as long as it does, while captures belong to the lambda
    // object, which is gone when this statement ends.
    auto desk = m_ctx.support;
    // The ticket, then the read mark up to its highest message; one read call at most.
    start(
        [](std::shared_ptr<SupportDesk> d, QString id, QString readKey,
           QPointer<SupportTicketV> self) -> QCoro::Task<std::pair<SupportTicketDetail, std::exception_ptr>> {
            // The page may close during this wait, so it is reached through the guarded pointer
            // afterwards. The ticket is shown right away, before the read mark, so a slow or
            // failing read call does not hold it back.
            SupportTicketDetail detail = co_await d->ticketGet(id);
            if (self) {
                self->m_detail = detail;
                self->m_error = nullptr;
                self->redraw();
            }
            // Messages are not assumed to be in order. With sequences 3, 7, 5 and a last read of
            // 5, highest becomes 7 and is reported as read; with a last read of 7 no call is made.
            // With no messages it stays 0.
            int64_t highest = 0;
            for (const SupportMessage& m : detail.messages) highest = std::max(highest, m.sequence);
            std::exception_ptr readFailure;
            if (highest > detail.lastReadMessageSequence) {
                try {
                    co_await d->ticketRead(id, highest, readKey);
                } catch (...) {
                    // Returned beside the ticket instead of thrown, so the load still counts as a
                    // success. redraw() looks at m_error just when there is no ticket, so the
                    // conversation stays visible.
                    readFailure = std::current_exception();
                }
            }
            co_return std::make_pair(std::move(detail), readFailure);
        }(desk, m_ticketId, freshKey(m_ctx, QStringLiteral("read")), QPointer<SupportTicketV>(this)),
        [this](std::pair<SupportTicketDetail, std::exception_ptr> result) {
            if (result.second) m_error = result.second;
            m_loading = false;
            redraw();
        },
        [this](std::exception_ptr error) {
            m_error = error;
            m_loading = false;
            redraw();
        });
}

// The common path of all changes to the ticket: busy on, send, run the success step, fetch the
// ticket again, mark it read, busy off. Callers check m_busy, m_detail and the support desk first;
// the desk is used here without a check. When the action itself fails, the customer gets a notice
// and m_detail keeps its old revision until the next load.
void SupportTicketV::runAction(QCoro::Task<> action, std::function<void()> succeeded) {
    setBusy(true);
    start(
        std::move(action),
        [this, succeeded = std::move(succeeded)] {
            // Runs as soon as the action has gone through, before the reload. If the reload then
            // fails, the action still counts as done: a sent reply is cleared from the field, and
            // the page goes on showing the ticket it had.
            if (succeeded) succeeded();
            // The reload keeps the overlay up; it ends with the load.
            auto desk = m_ctx.support;
            start(
                [](std::shared_ptr<SupportDesk> d, QString id) -> QCoro::Task<SupportTicketDetail> {
                    co_return co_await d->ticketGet(id);
                }(desk, m_ticketId),
                [this](SupportTicketDetail detail) {
                    // Replaces the revision that the next reply, status change or withdrawal will
                    // send along.
                    m_detail = std::move(detail);
                    m_error = nullptr;
                    int64_t highest = 0;
                    for (const SupportMessage& m : m_detail->messages) highest = std::max(highest, m.sequence);
                    // The same test as in load(): a read call is made when a message lies beyond
                    // the last read one. In that case busy ends in the callbacks of that call,
                    // hence the return below.
                    if (highest > m_detail->lastReadMessageSequence) {
                        start(m_ctx.support->ticketRead(m_ticketId, highest, freshKey(m_ctx, QStringLiteral("read"))),
                              [this] { setBusy(false); },
                              [this](std::exception_ptr e) {
                                  m_error = e;
                                  setBusy(false);
                              });
                        return;
                    }
                    setBusy(false);
                },
                [this](std::exception_ptr e) {
                    m_error = e;
                    setBusy(false);
                });
        },
        [this](std::exception_ptr error) {
            showFailure(error);
            setBusy(false);
        });
}

// Text of nothing but spaces or line breaks is not sent. The field and the key are settled in the
// success step, so after a failure the customer's text is still there and the key has not been
// reported as used.
void SupportTicketV::sendReply() {
    const QString text = m_reply->value().trimmed();
    if (m_busy || !m_detail || text.isEmpty() || !m_ctx.support) return;
    const QString key = m_replyKey.take(QStringLiteral("reply"), {}, m_ctx.clock ? *m_ctx.clock : Clock::defaultClock());
    runAction(m_ctx.support->ticketReply(m_ticketId, text, m_detail->ticket.revision, key), [this] {
        m_reply->edit()->clear();
        m_replyKey.succeeded();
    });
}

// The action is "reopen" or "resolve", from the buttons in the status line and the solved bar. The
// loaded revision goes with it, so the request names the state of the ticket that the customer
// saw.
void SupportTicketV::changeStatus(const QString& action) {
    if (m_busy || !m_detail || !m_ctx.support) return;
    runAction(m_ctx.support->ticketStatus(m_ticketId, action, m_detail->ticket.revision,
                                          freshKey(m_ctx, QStringLiteral("status"))));
}

// Just the customer's own messages can be withdrawn. The id is copied first because the answer
// comes later, when a redraw may have removed the bubble that holds the message.
void SupportTicketV::withdrawMessage(const SupportMessage& message) {
    if (m_busy || !m_detail || !message.isCustomer() || !m_ctx.support) return;
    const int64_t messageId = message.id;
    start(AppDialog::confirm(this, tr("Delete message"), tr("Delete this message from your conversation?"),
                             tr("Delete message")),
          [this, messageId](std::optional<bool> yes) {
              // The page may have changed while the question was open, so busy and the ticket are
              // checked again. The revision is read here, after the answer, so that a reload in
              // the meantime is taken into account. A dialog closed without an answer counts as
              // no.
              if (!yes.value_or(false) || m_busy || !m_detail) return;
              runAction(m_ctx.support->messageWithdraw(m_ticketId, messageId, m_detail->ticket.revision,
                                                       freshKey(m_ctx, QStringLiteral("withdraw"))));
          });
}

// Fetches the file, hands it to the desktop, and offers to save it when that does not work. The
// result is empty when the file was opened and holds the bytes when it was not. A failed download
// takes the error path instead and offers nothing to save.
void SupportTicketV::download(const SupportAttachment& attachment) {
    if (!m_ctx.support) return;
    setBusy(true);
    start(
        // The bytes come back when the desktop did not take them.
        [](std::shared_ptr<SupportDesk> desk, std::shared_ptr<ShareService> share,
           SupportAttachment a) -> QCoro::Task<std::optional<QByteArray>> {
            QByteArray bytes = co_await desk->attachmentDownload(a.id);
            bool opened = false;
            // Without a share service, opened stays false and the customer goes straight to the
            // save dialog. An exception from sharing is logged and kept inside, because the
            // downloaded bytes are still good for saving.
            if (share) {
                try {
                    co_await share->shareFile(bytes, a.mimeType, a.filename);
                    opened = true;
                } catch (...) {
                    LogA::w(QStringLiteral("attachment not opened on the desktop"), errorText(std::current_exception()));
                }
            }
            co_return opened ? std::optional<QByteArray>() : std::optional<QByteArray>(std::move(bytes));
        }(m_ctx.support, m_ctx.share, attachment),
        [this, attachment](std::optional<QByteArray> unopened) {
            setBusy(false);
            if (unopened) offerSaveAs(attachment, std::move(*unopened));
        },
        [this](std::exception_ptr error) {
            showFailure(error);
            setBusy(false);
        });
}

// Tells the customer why a save dialog appears, then opens it without blocking. The bytes live in
// the connection's handler, so they are released with the dialog; on cancel fileSelected is not
// emitted and nothing is written.
void SupportTicketV::offerSaveAs(const SupportAttachment& attachment, QByteArray bytes) {
    const QString name = shareFileName(attachment.filename);
    if (m_ctx.dialogs)
        m_ctx.dialogs->errorNotice(tr("No program on this computer opens %1. Choose where to save it.").arg(name),
                                   std::chrono::seconds(4));
    auto* dialog = new QFileDialog(this, tr("Save attachment"));
    dialog->setObjectName(QStringLiteral("saveAttachmentDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->selectFile(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, bytes = std::move(bytes)](const QString& path) {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place on commit(). The checks run in
        // order, so a file that could not be opened or was written in part is not committed, and
        // an existing file of that name stays as it was.
        const bool saved = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        if (!m_ctx.dialogs) return;
        if (saved) m_ctx.dialogs->snackbar(tr("Attachment saved"));
        else m_ctx.dialogs->errorNotice(tr("The attachment could not be saved there."), std::chrono::seconds(4));
    });
    dialog->open();
}

QCoro::Task<QByteArray> SupportTicketV::previewBytes(int64_t attachmentId) {
    // One download per attachment for as long as the page is open; a failure stays.
    std::shared_ptr<Preview> preview = m_previews.value(attachmentId);
    if (!preview) {
        // Entered into the map before the download starts. A redraw builds new bubbles that ask
        // for the same ids again; they find this entry and wait on its future, so a redraw costs
        // no second download.
        preview = std::make_shared<Preview>();
        auto promise = std::make_shared<QPromise<QByteArray>>();
        promise->start();
        preview->bytes = promise->future();
        m_previews.insert(attachmentId, preview);
        // Tied to the application object and not to the page, so closing the page does not cut the
        // download off from the previews that wait for it.
        QCoro::connect(fetchPreview(m_ctx.support, attachmentId, promise), QCoreApplication::instance(), [] {});
    }
    // A copy of the future shares its state and stays valid if the page and its map go away during
    // the wait. Nothing of the page may be touched after the co_await.
    QFuture<QByteArray> bytes = preview->bytes;
    co_return co_await bytes;
}

// Answers a pending request from support in two stages: read the device options, then build the
// report and append it to the ticket. Request id, key and selected module are copied up front,
// because m_detail can be replaced before the options arrive.
void SupportTicketV::sendRequestedSnapshot() {
    if (m_busy || !m_detail || !m_detail->deviceSnapshots.pendingRequest || !m_ctx.support) return;
    const QString requestId = m_detail->deviceSnapshots.pendingRequest->requestId;
    // A key per snapshot request, kept across failed attempts for that request.
    const QString key = m_snapshotKey.take(QStringLiteral("snapshot-") + requestId, requestId,
                                           m_ctx.clock ? *m_ctx.clock : Clock::defaultClock());
    const std::optional<QString> selected = m_detail->deviceSnapshots.selectedModuleId;
    // Covers the first stage, which runs outside runAction(). The second stage sets busy again and
    // ends it, so just the early exits have to switch it off here.
    setBusy(true);
    start(
        m_ctx.support->deviceOptions(),
        [this, requestId, key, selected](QList<SupportDeviceOption> options) {
            SupportReportRequest r;
            r.moduleId = selected;
            r.idempotencyKey = key;
            r.options = std::move(options);
            Json payload;
            // buildReport() runs inside the success callback, not in a task, so what it throws has
            // to be caught here. Otherwise it would miss the error callback below and the page
            // would stay busy.
            try {
                payload = m_ctx.support->buildReport(r);
            } catch (...) {
                showFailure(std::current_exception());
                setBusy(false);
                return;
            }
            runAction(m_ctx.support->diagnosticAppend(m_ticketId, requestId, key, std::move(payload)), [this] {
                m_snapshotKey.succeeded();
                if (m_ctx.dialogs) m_ctx.dialogs->snackbar(tr("Updated device information sent"));
            });
        },
        [this](std::exception_ptr error) {
            showFailure(error);
            setBusy(false);
        });
}

// Needs a pending request, which buildContent() checks before the call. Instructions that are
// empty or all spaces are replaced by a standard sentence; others are shown unchanged.
QWidget* SupportTicketV::snapshotCard() {
    const SupportSnapshotRequest& request = *m_detail->deviceSnapshots.pendingRequest;
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    auto* head = new QHBoxLayout;
    auto* icon = new GlyphWidget(Glyph::Sync, Size::iconXL, inner);
    icon->setColorFn([](const ColorScheme& c) { return c.onTertiaryContainer; });
    head->addWidget(icon);
    auto onTertiary = [](const ColorScheme& c) { return c.onTertiaryContainer; };
    head->addWidget(ticketText(tr("Support requested updated device information"), TextStyle::TitleSmall, QFont::Bold,
                               onTertiary, inner, QStringLiteral("snapshotHeading")),
                    1);
    col->addLayout(head);
    const QString instructions =
        request.instructions.trimmed().isEmpty()
            ? tr("Complete the requested checks, then send the updated device information.")
            : request.instructions;
    auto* body = ticketText(instructions, TextStyle::BodyMedium, -1, onTertiary, inner,
                            QStringLiteral("snapshotInstructions"));
    // The instructions come with the ticket, so they are shown as written, and any markup in them
    // appears as text.
    body->setTextFormat(Qt::PlainText);
    col->addWidget(body);
    col->addWidget(ticketText(tr("Includes app/platform details; configuration, state, and telemetry for all known "
                                 "devices; and recent app, packet, command, and connection logs. Credentials and raw "
                                 "packet contents are removed."),
                              TextStyle::BodySmall, -1, onTertiary, inner, QStringLiteral("snapshotStatement")));
    auto* button = named(makeButton(ButtonKind::Filled, QStringLiteral("snapshotButton"), inner, Glyph::ArrowUp),
                         QStringLiteral("snapshotButton"));
    button->setText(tr("Share diagnostics with support"));
    button->setEnabled(!m_busy);
    connect(button, &QPushButton::clicked, this, [this] { sendRequestedSnapshot(); });
    col->addWidget(button, 0, Qt::AlignTrailing);
    auto* card = new SupportSurface([](const ColorScheme& c) { return c.tertiaryContainer; }, nullptr, {}, nullptr);
    card->setObjectName(QStringLiteral("snapshotCard"));
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    box->addWidget(inner);
    return card;
}

QWidget* SupportTicketV::conversationCard() {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::m);
    col->addWidget(ticketText(tr("Conversation"), TextStyle::TitleMedium, QFont::Bold, ticketOnSurface, inner,
                              QStringLiteral("conversationHeading")));
    // The callbacks below are kept by the bubbles and can run after the page is gone, so they test
    // this pointer first.
    QPointer<SupportTicketV> self(this);
    for (const SupportMessage& m : m_detail->messages) {
        SupportBubbleParts parts;
        parts.message = m;
        // Puts each attachment under the message it names. One without a message id appears in no
        // bubble, but the attachments card still lists it.
        for (const SupportAttachment& a : m_detail->attachments)
            if (a.messageId && *a.messageId == m.id) parts.attachments << a;
        parts.customerLabel = tr("You");
        parts.supportLabel = tr("Velto support");
        parts.onOpenAttachment = [self](const SupportAttachment& a) {
            if (self) self->download(a);
        };
        parts.loadAttachment = [self](const SupportAttachment& a) -> QCoro::Task<QByteArray> {
            if (!self) throw std::runtime_error("closed");
            // self is used up to this point and not after the wait. previewBytes() runs at once to
            // its own first wait, so the lambda and the page may both be gone while the picture
            // loads.
            QCoro::Task<QByteArray> bytes = self->previewBytes(a.id);
            co_return co_await std::move(bytes);
        };
        // Messages from support get no callback, and a bubble without one has no delete button.
        // The message is copied into the callback, as m_detail can be replaced under it.
        if (m.isCustomer())
            parts.onWithdraw = [self, m] {
                if (self) self->withdrawMessage(m);
            };
        col->addWidget(new SupportMessageBubble(std::move(parts), inner));
    }
    auto* divider = new QFrame(inner);
    divider->setFrameShape(QFrame::HLine);
    col->addWidget(divider);
    if (!m_detail->ticket.isActive())
        col->addWidget(ticketText(tr("Sending a new reply will reopen this request."), TextStyle::BodySmall, -1,
                                  ticketMuted, inner, QStringLiteral("reopenNote")));
    // redraw() has taken the field out of the old content; here it enters the new one with its
    // text intact. setParent() hides a widget, which is why show() follows.
    m_reply->setParent(inner);
    col->addWidget(m_reply);
    m_reply->show();
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    // Gets no change callback: an inserted emoji changes the document, and the textChanged handler
    // from the constructor then updates the send button.
    auto* emoji = new SupportEmojiPickerButton(m_reply->edit(), {}, inner);
    emoji->setEnabled(!m_busy);
    actions->addWidget(emoji);
    auto* send = named(makeButton(ButtonKind::Filled, QStringLiteral("sendButton"), inner, Glyph::Forward),
                       QStringLiteral("sendButton"));
    send->setText(tr("Send reply"));
    // The same condition as in the constructor's textChanged handler. Keep the two alike, or the
    // button will change state on a redraw without any typing.
    send->setEnabled(!m_busy && !m_reply->value().trimmed().isEmpty());
    connect(send, &QPushButton::clicked, this, [this] { sendReply(); });
    actions->addWidget(send);
    col->addLayout(actions);
    return supportSectionCard(inner, QStringLiteral("conversationCard"));
}

QWidget* SupportTicketV::attachmentsCard() {
    auto* inner = new QWidget;
    auto* col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    col->addWidget(ticketText(tr("Attachments"), TextStyle::TitleMedium, QFont::Bold, ticketOnSurface, inner,
                              QStringLiteral("attachmentsHeading")));
    QPointer<SupportTicketV> self(this);
    for (const SupportAttachment& a : m_detail->attachments) {
        auto* row = new SupportSurface(nullptr, nullptr, {8, 8, 8, 8}, inner);
        row->setObjectName(QStringLiteral("attachmentListRow"));
        const bool pdf = a.mimeType == QLatin1String("application/pdf");
        row->setProperty("pdfIcon", pdf);
        row->setOnTap([self, a] {
            if (self) self->download(a);
        });
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(Space::xs, Space::xs, Space::xs, Space::xs);
        auto* icon = new GlyphWidget(pdf ? Glyph::Label : Glyph::Grid, Size::iconL, row);
        icon->setColorFn(ticketMuted);
        h->addWidget(icon);
        auto* texts = new QVBoxLayout;
        auto* name = ticketText(a.filename, TextStyle::BodySmall, -1, ticketOnSurface, row, QStringLiteral("attachmentName"));
        name->setTextFormat(Qt::PlainText);
        // Room for two lines of the name and two pixels more: with a line spacing of 16 the limit
        // is 34. A longer name is cut off, so it cannot stretch the row.
        name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(name);
        auto* size = ticketText(supportFormatBytes(a.byteSize), TextStyle::LabelSmall, -1, ticketMuted, row,
                                QStringLiteral("attachmentSize"));
        // Keeps number and unit in order when the interface runs right to left.
        size->setLeftToRight(true);
        texts->addWidget(size);
        h->addLayout(texts, 1);
        h->addWidget(new GlyphWidget(Glyph::Share, Size::iconM, row));
        col->addWidget(row);
    }
    if (m_detail->attachments.isEmpty())
        col->addWidget(ticketText(tr("No screenshots or documents attached."), TextStyle::BodySmall, -1, ticketMuted,
                                  inner, QStringLiteral("noAttachments")));
    // Takes the spare height, so the rows stay at the top when the conversation beside them is
    // taller.
    col->addStretch(1);
    return supportSectionCard(inner, QStringLiteral("attachmentsCard"));
}

// Builds the page for a loaded ticket; m_detail must be set. It also relies on redraw() having
// updated m_solvedBarShown, which decides where "Mark solved" goes.
QWidget* SupportTicketV::buildContent() {
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::m);
    if (m_detail->deviceSnapshots.pendingRequest) col->addWidget(snapshotCard());
    if (m_justCreated) {
        auto* created = new QWidget;
        auto* row = new QHBoxLayout(created);
        row->setContentsMargins(0, 0, 0, 0);
        auto* check = new GlyphWidget(Glyph::Check, Size::iconXL, created);
        check->setColorFn([](const ColorScheme& c) { return c.success; });
        row->addWidget(check);
        row->addWidget(ticketText(tr("Support request created"), TextStyle::TitleSmall, QFont::Bold, ticketOnSurface,
                                  created, QStringLiteral("createdText")),
                       1);
        col->addWidget(supportSectionCard(created, QStringLiteral("createdCard")));
    }
    const SupportTicket& t = m_detail->ticket;
    auto* number = ticketText(t.ticketNumber, TextStyle::LabelMedium, QFont::Bold,
                              [](const ColorScheme& c) { return c.primary; }, content, QStringLiteral("ticketNumber"));
    number->setLeftToRight(true);
    col->addWidget(number);
    auto* subject = ticketText(t.subject, TextStyle::HeadlineSmall, QFont::Bold, ticketOnSurface, content,
                               QStringLiteral("ticketSubject"));
    subject->setTextFormat(Qt::PlainText);
    col->addWidget(subject);

    auto* status = new QWidget(content);
    auto* flow = new FlowLayout(status, Space::s);
    flow->addWidget(new SupportStatusChip(t.status, status));
    if (t.needsCustomerReply())
        flow->addWidget(ticketText(tr("The support team is waiting for your reply."), TextStyle::BodySmall, -1,
                                   [](const ColorScheme& c) { return c.tertiary; }, status, QStringLiteral("waitingNote")));
    // One button at most stands here. A ticket that is not active offers reopening; an active one
    // offers "Mark solved", unless the bar at the top already does. Either way there is a single
    // place to change the status.
    if (!t.isActive()) {
        auto* reopen = named(makeButton(ButtonKind::Outlined, QStringLiteral("reopenButton"), status, Glyph::Refresh),
                             QStringLiteral("reopenButton"));
        reopen->setText(tr("Reopen request"));
        reopen->setEnabled(!m_busy);
        connect(reopen, &QPushButton::clicked, this, [this] { changeStatus(QStringLiteral("reopen")); });
        flow->addWidget(reopen);
    } else if (!m_solvedBarShown) {
        auto* solve = named(makeButton(ButtonKind::Filled, QStringLiteral("markSolvedButton"), status, Glyph::Check),
                            QStringLiteral("markSolvedButton"));
        solve->setText(tr("Mark solved"));
        solve->setEnabled(!m_busy);
        connect(solve, &QPushButton::clicked, this, [this] { changeStatus(QStringLiteral("resolve")); });
        flow->addWidget(solve);
    }
    col->addWidget(status);
    col->addWidget(new SupportAdaptivePair(conversationCard(), attachmentsCard(), content));
    col->addStretch(1);
    return content;
}

// Rebuilds the title, the bar and the content from the current state. It runs on every change of
// busy or loading, so what must survive it (reply text, focus, scroll position) is carried over by
// hand.
void SupportTicketV::redraw() {
    frame()->appBar()->setTitle(m_detail ? m_detail->ticket.ticketNumber : tr("Contact support"));
    // Decided before the content is built, since buildContent() leaves out its own button when the
    // bar is shown.
    m_solvedBarShown = showsSolvedBar();
    if (m_bar) {
        delete m_bar;
        m_bar = nullptr;
    }
    if (m_solvedBarShown) {
        m_bar = supportSolvedTopBar(tr("Issue resolved?"), tr("Mark solved"), m_busy,
                                    [this] { changeStatus(QStringLiteral("resolve")); }, m_body);
        // Gives the button the page's name as a prefix, like the others here. This counts on the
        // bar holding a button named "solvedButton".
        m_bar->findChild<QPushButton*>(QStringLiteral("solvedButton"))
            ->setObjectName(objectName() + QStringLiteral(".solvedButton"));
        m_bodyLayout->insertWidget(0, m_bar);
    }

    // Keep the reply field out of the content that is about to go.
    const bool replyFocused = m_reply->edit()->hasFocus();
    // Without this the field would be deleted with the old content and the typed text lost.
    // Leaving its parent also costs it the focus, so that was noted just before.
    m_reply->setParent(nullptr);
    QWidget* content = nullptr;
    // A loaded ticket wins over everything, so a failed refresh does not replace it. Without one,
    // the spinner shows while loading or before the first load, and the unavailable view once an
    // error is set and nothing is running.
    if (m_detail) {
        content = new SupportPageColumn(buildContent(), 1180, 1240);
    } else if (m_loading || !m_error) {
        content = new QWidget;
        auto* box = new QVBoxLayout(content);
        auto* spinner = new CircularProgress(content);
        spinner->setObjectName(QStringLiteral("ticketSpinner"));
        box->addWidget(spinner, 0, Qt::AlignCenter);
    } else {
        auto* inner = new QWidget;
        auto* box = new QVBoxLayout(inner);
        box->addStretch(1);
        auto* icon = new GlyphWidget(Glyph::CloudOff, 40, inner);
        icon->setColorFn([](const ColorScheme& c) { return c.primary; });
        box->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = ticketText(tr("Support is unavailable"), TextStyle::TitleMedium, QFont::Bold, ticketOnSurface,
                                 inner, QStringLiteral("unavailableTitle"));
        title->setAlignment(Qt::AlignCenter);
        box->addWidget(title);
        auto* retry = named(makeButton(ButtonKind::Filled, QStringLiteral("retryButton"), inner), QStringLiteral("retryButton"));
        retry->setText(tr("Retry"));
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        box->addWidget(retry, 0, Qt::AlignHCenter);
        box->addStretch(1);
        content = inner;
    }
    // Read before the swap and set again after it, so a redraw does not throw the reader back to
    // the top. A value beyond the new range is clamped by the scroll bar.
    const int scrollY = m_scroll->verticalScrollBar()->value();
    // setWidget() would delete the previous content on the spot. Taking it out first leaves its
    // end to the code below.
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(content);
    if (old) {
        old->hide();
        old->setParent(nullptr);
        // Deleted later because a redraw often starts inside a click on this very content: a tap
        // on an attachment row calls download(), which redraws while the row's callback is still
        // running and its attachment still in use.
        old->deleteLater();
    }
    m_scroll->verticalScrollBar()->setValue(scrollY);
    // The field has a parent just when the ticket view was built. Under the spinner or the
    // unavailable view there is no visible field to take the focus.
    if (replyFocused && m_reply->parent()) m_reply->edit()->setFocus(Qt::OtherFocusReason);
}

}  // namespace halvo
