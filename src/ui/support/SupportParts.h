#pragma once
// The display parts the support pages share: cards, counts, the status chip, the message
// bubble, the two-pane layout, the solved bar, device option labels and the emoji button.
// Each is made from its values and keeps no state of the conversation.
#include "core/support/SupportDeviceOption.h"
#include "core/support/SupportRecords.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/form/WField.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QBoxLayout;
class QPlainTextEdit;

namespace halvo {

// The page column: its content centred, no wider than the page maximum of the width class
// (full width below 720), with the gutter at both sides.
class SupportPageColumn final : public QWidget {
    Q_OBJECT
public:
    SupportPageColumn(QWidget* content, double desktop, double largeDesktop, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* m_content;
    double m_desktop, m_large;
};

// A rounded surface painted in theme roles: the frame of every support card.
class SupportSurface : public QWidget {
    Q_OBJECT
public:
    struct Corners {
        int topStart = 12, topEnd = 12, bottomStart = 12, bottomEnd = 12;
    };
    SupportSurface(ColorRole fill, ColorRole border, Corners corners, QWidget* parent = nullptr);
    void setFill(ColorRole fill);
    // A tap (click, Enter or Space while focused) runs it; the surface then takes focus.
    void setOnTap(std::function<void()> onTap);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    ColorRole m_fill, m_border;
    Corners m_corners;
    std::function<void()> m_onTap;
};

// A flat card with rounded corners and a thin outline border.
SupportSurface* supportSectionCard(QWidget* child, const QString& objectName, QWidget* parent = nullptr);

QWidget* supportPageIntro(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

SupportSurface* supportActionCard(Glyph icon, const QString& title, const QString& subtitle,
                                  std::function<void()> onTap, const QString& objectName, QWidget* parent = nullptr);

QWidget* supportMetric(const QString& label, int value, const QString& objectName, QWidget* parent = nullptr);

// A pill with the status label: muted for "resolved" and "closed".
class SupportStatusChip final : public QLabel {
    Q_OBJECT
public:
    explicit SupportStatusChip(const QString& status, QWidget* parent = nullptr);
    bool isMuted() const { return m_muted; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_muted;
};

// The accent bar is tertiary when the ticket waits for the customer.
SupportSurface* supportTicketCard(const SupportTicket& ticket, std::function<void()> onTap, QWidget* parent = nullptr);
bool supportTicketAccentIsTertiary(const QWidget* card);

// Two panes side by side (7 to 3, 16 apart) from 720 of width, stacked below. Its object
// name follows: "support-wide-layout" or "support-phone-layout".
class SupportAdaptivePair final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 720;
    SupportAdaptivePair(QWidget* primary, QWidget* secondary, QWidget* parent = nullptr);
    bool isWide() const { return m_wide; }
    // Applies the layout for this width (the resize event does it for the real width).
    void layoutFor(int width);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QBoxLayout* m_box;
    bool m_wide = false;
};

struct SupportBubbleParts {
    SupportMessage message;
    QList<SupportAttachment> attachments;
    QString customerLabel;
    QString supportLabel;
    std::function<void(const SupportAttachment&)> onOpenAttachment;
    // The bytes of a picture, later; a failure shows the fallback.
    std::function<QCoro::Task<QByteArray>(const SupportAttachment&)> loadAttachment;
    std::function<void()> onWithdraw;  // none: no delete button
};

class SupportMessageBubble final : public QWidget {
    Q_OBJECT
public:
    explicit SupportMessageBubble(SupportBubbleParts parts, QWidget* parent = nullptr);
    bool isCustomer() const { return m_customer; }

private:
    QWidget* attachmentView(const SupportAttachment& a, QWidget* parent);
    SupportBubbleParts m_parts;
    bool m_customer;
};

// A picture decoded within the preview limits, or null (too large, not a picture).
QImage decodeSupportPreview(const QByteArray& bytes);

QWidget* supportAttachmentFallback(const SupportAttachment& attachment, QWidget* parent = nullptr);

SupportSurface* supportSolvedTopBar(const QString& title, const QString& actionLabel, bool busy,
                                    std::function<void()> onSolved, QWidget* parent = nullptr);

// "Name · ⁦MID⁩" (the id isolated left to right), or the id alone.
QString supportDeviceOptionText(const SupportDeviceOption& option);

// The empty state: icon, title, message and, with both label and action, a button.
SupportSurface* supportEmpty(Glyph icon, const QString& title, const QString& message,
                             const std::optional<QString>& actionLabel, std::function<void()> onAction,
                             const QString& objectName, QWidget* parent = nullptr);

// A multi-line text field in the form frame: grows from minLines to maxLines, then
// scrolls; text beyond maxLength UTF-16 units is cut off as it is typed or pasted.
class SupportTextArea final : public WField {
    Q_OBJECT
public:
    SupportTextArea(const QString& objectName, const QString& caption, int minLines, int maxLines, int maxLength,
                    QWidget* parent = nullptr);
    QPlainTextEdit* edit() const { return m_edit; }
    QString value() const;
    void setPlaceholder(const QString& text);
    // The owner's check: the problem text for a value, empty when it is fine.
    void setValidator(std::function<QString(const QString&)> validator) { m_validator = std::move(validator); }
    QString problem() const override;
    QWidget* focusTarget() const override;

private:
    void fit();
    QPlainTextEdit* m_edit;
    int m_minLines, m_maxLines, m_maxLength;
    std::function<QString(const QString&)> m_validator;
};

// The 36 emojis the picker offers, in order.
const QStringList& supportEmojis();

struct EmojiInsertion {
    QString text;
    int caret = 0;
};
// Replaces the selection [start, end) (UTF-16 positions) by the emoji, with the selection
// rules of the picker: an invalid selection appends, positions past the end are clamped
// and an end before the start becomes the start.
EmojiInsertion insertSupportEmoji(const QString& text, int start, int end, const QString& emoji);

// The "Emoji" button; it inserts the chosen emoji into the field at its selection.
class SupportEmojiPickerButton final : public QPushButton {
    Q_OBJECT
public:
    SupportEmojiPickerButton(QPlainTextEdit* field, std::function<void()> onChanged, QWidget* parent = nullptr);
    // The dialog; completes once it has closed and any insertion is done.
    QCoro::Task<> showPicker();

private:
    QPointer<QPlainTextEdit> m_field;
    std::function<void()> m_onChanged;
};

// The emoji dialog: the chosen emoji, none when cancelled.
QCoro::Task<std::optional<QString>> dSupportEmoji();

}  // namespace halvo
