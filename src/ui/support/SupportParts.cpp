/*
 * Builds the widgets that support screens are put together from: tappable cards, message bubbles
 * with attachments, a two-column layout, a growing text field and an emoji picker. Nearly all of
 * it rests on one painted surface that looks up its colours while painting and turns a click or a
 * key press into a callback; the builder functions fill such surfaces with labels, glyphs and
 * layouts. Pictures arrive through a coroutine: a bubble first shows a spinner, then swaps it for
 * the decoded image or a fallback tile. The emoji button opens a dialog, awaits its shared result
 * and edits the text field through a cursor. Widgets belong to their Qt parents, so code that
 * resumes after a wait checks that its widget still exists.
 */
#include "ui/support/SupportParts.h"

#include "app/l10n/Formats.h"
#include "core/support/SupportKeys.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/theme/Theme.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

namespace halvo {

namespace {

// Colour roles are functions of the scheme rather than fixed colours, so whoever holds one can
// look the colour up again under another theme.
QColor mutedText(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor onSurfaceText(const ColorScheme& c) { return c.onSurface; }
QColor primaryText(const ColorScheme& c) { return c.primary; }

// Labels made here wrap by default; callers that need one unbroken line, such as dates and sizes,
// switch wrapping off afterwards. A weight of -1 is handed on to Theme::font as it is, and an
// empty object name is not set.
TintLabel* partText(const QString& s, TextStyle style, int weight, ColorRole role, QWidget* parent,
                const QString& objectName = {}) {
    auto* l = new TintLabel(s, Theme::font(style, weight), std::move(role), parent);
    l->setWordWrap(true);
    if (!objectName.isEmpty()) l->setObjectName(objectName);
    return l;
}

// Uses the time zone of the device, so the calendar day can differ from the UTC one: 23:30 UTC is
// already the next day at UTC+2.
QDateTime supportLocalTime(Micros t) { return QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(t), QTimeZone::systemTimeZone()); }

// Previews come from the backend: a picture larger than this, or one that would need more
// memory to decode, shows the fallback tile instead.
constexpr qsizetype kPreviewMaxBytes = 8 * 1024 * 1024;
// Both sides are checked against this separately: 4096 passes, 4097 does not.
constexpr int kPreviewMaxSide = 4096;
// QImageReader takes this limit in megabytes. 4096 x 4096 pixels at 4 bytes each come to exactly
// 64 MiB, so the largest allowed square still fits at that depth, while the same square at 8 bytes
// a pixel needs 128 and fails to read.
constexpr int kPreviewAllocationMb = 64;

}  // namespace

// The margins set here are just a start; resizeEvent replaces the side ones as soon as the width
// is known. Adding the content to the layout makes it a child of this column.
SupportPageColumn::SupportPageColumn(QWidget* content, double desktop, double largeDesktop, QWidget* parent)
    : QWidget(parent), m_content(content), m_desktop(desktop), m_large(largeDesktop) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::l, Space::s, Space::l, Space::l);
    row->addWidget(content, 1);
}

// Centres the content by widening the side margins instead of limiting the content widget. With a
// width of 1200 and a maximum of 800 each side gets 200, unless the gutter is larger.
void SupportPageColumn::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const double maxWidth = AdaptiveBreakpoints::pageMaxWidthForWidth(width(), m_desktop, m_large);
    const int gutter = int(AdaptiveBreakpoints::gutterForWidth(width()));
    // The maximum may be infinite, meaning no limit, and converting an infinite value to int is
    // undefined, hence the test first. When the page is narrower than the maximum the difference
    // is negative and the gutter wins.
    const int side = std::isfinite(maxWidth) ? std::max(gutter, int((width() - maxWidth) / 2)) : gutter;
    layout()->setContentsMargins(side, Space::s, side, Space::l);
}

SupportSurface::SupportSurface(ColorRole fill, ColorRole border, Corners corners, QWidget* parent)
    : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_corners(corners) {
    // The whole surface is drawn in paintEvent, so a style sheet background is kept off.
    setAttribute(Qt::WA_StyledBackground, false);
}

void SupportSurface::setFill(ColorRole fill) {
    m_fill = std::move(fill);
    update();
}

// The callback decides whether the surface is interactive at all: with an empty function it takes
// no focus, shows the plain arrow, draws no focus ring and leaves mouse and key events to the base
// class.
void SupportSurface::setOnTap(std::function<void()> onTap) {
    m_onTap = std::move(onTap);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Fill and border roles are resolved against the current theme on every paint, so after a theme
// change a repaint is enough. A null fill role paints nothing and a null border role draws no
// outline.
void SupportSurface::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A one pixel pen is centred on the path, so the path is moved in by half a pixel; otherwise
    // the outer half of the border would fall outside the widget. A 100 pixel wide card runs from
    // 0.5 to 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Corners are named by reading side; paint them by physical side.
    const double tl = rtl ? m_corners.topEnd : m_corners.topStart, tr = rtl ? m_corners.topStart : m_corners.topEnd;
    const double bl = rtl ? m_corners.bottomEnd : m_corners.bottomStart;
    const double br = rtl ? m_corners.bottomStart : m_corners.bottomEnd;
    QPainterPath path;
    // The outline runs clockwise from the top left. Each corner is a quadratic curve whose control
    // point is the corner of the rectangle, so a radius of 0 collapses to a square corner without
    // a special case.
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + tr);
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl);
    path.lineTo(r.left(), r.top() + tl);
    path.quadTo(r.left(), r.top(), r.left() + tl, r.top());
    p.setPen(m_border ? QPen(m_border(c), 1) : Qt::NoPen);
    p.setBrush(m_fill ? m_fill(c) : Qt::transparent);
    p.drawPath(path);
    // The focus ring follows the same outline and is drawn last, so it lies over the border.
    if (hasFocus() && m_onTap) {
        p.setPen(QPen(c.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

// The tap fires on release, and just when the pointer is still inside, so dragging off the card
// cancels it. A surface without a callback passes the event to QWidget, which ignores it, and it
// then travels to the parent; that is how a click on a badge or accent inside a card still reaches
// the card.
void SupportSurface::mouseReleaseEvent(QMouseEvent* e) {
    if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        // Calls a copy, because the callback may replace m_onTap or delete this surface, which
        // would destroy the function while it runs. For the same reason no member is touched after
        // the call.
        auto tap = m_onTap;
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

// The keyboard counterpart of a click, reachable because setOnTap gives the surface strong focus.
// The callback is copied for the same reason as in mouseReleaseEvent.
void SupportSurface::keyPressEvent(QKeyEvent* e) {
    if (m_onTap && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        auto tap = m_onTap;
        tap();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Takes the child over: adding it to the card's layout reparents it, so a child may be created
// without a parent.
SupportSurface* supportSectionCard(QWidget* child, const QString& objectName, QWidget* parent) {
    auto* card = new SupportSurface([](const ColorScheme& c) { return c.surface; },
                                    [](const ColorScheme& c) { return c.outlineVariant; }, {}, parent);
    card->setObjectName(objectName);
    auto* box = new QVBoxLayout(card);
    box->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    box->addWidget(child);
    return card;
}

QWidget* supportPageIntro(const QString& title, const QString& subtitle, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setMaximumWidth(680);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::xs);
    col->addWidget(partText(title, TextStyle::HeadlineSmall, QFont::Bold, onSurfaceText, w, QStringLiteral("introTitle")));
    col->addWidget(partText(subtitle, TextStyle::BodyMedium, -1, mutedText, w, QStringLiteral("introText")));
    return w;
}

// The whole card is the tap target. The badge is a surface too but gets no callback, so it neither
// takes focus nor swallows clicks.
SupportSurface* supportActionCard(Glyph icon, const QString& title, const QString& subtitle,
                                  std::function<void()> onTap, const QString& objectName, QWidget* parent) {
    auto* card = new SupportSurface([](const ColorScheme& c) { return c.primaryContainer; }, nullptr, {}, parent);
    card->setObjectName(objectName);
    card->setOnTap(std::move(onTap));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    row->setSpacing(Space::m);
    auto* badge = new SupportSurface([](const ColorScheme& c) { return c.primary; }, nullptr, {10, 10, 10, 10}, card);
    badge->setFixedSize(44, 44);
    auto* badgeBox = new QVBoxLayout(badge);
    badgeBox->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new GlyphWidget(icon, Size::iconXL, badge);
    glyph->setColorFn([](const ColorScheme& c) { return c.onPrimary; });
    badgeBox->addWidget(glyph, 0, Qt::AlignCenter);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xxs);
    auto onContainer = [](const ColorScheme& c) { return c.onPrimaryContainer; };
    col->addWidget(partText(title, TextStyle::TitleMedium, QFont::Bold, onContainer, card, QStringLiteral("actionTitle")));
    col->addWidget(partText(subtitle, TextStyle::BodySmall, -1, onContainer, card, QStringLiteral("actionText")));
    row->addLayout(col, 1);
    auto* arrow = new GlyphWidget(Glyph::Forward, Size::iconL, card);
    arrow->setDirectional(true);
    arrow->setColorFn([](const ColorScheme& c) { return c.onPrimaryContainer; });
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    return card;
}

QWidget* supportMetric(const QString& label, int value, const QString& objectName, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::xxs);
    auto* number = partText(QString::number(value), TextStyle::HeadlineSmall, QFont::Bold, onSurfaceText, w,
                        QStringLiteral("metricValue"));
    number->setAlignment(Qt::AlignCenter);
    number->setLeftToRight(true);
    auto* caption = partText(label, TextStyle::BodySmall, -1, mutedText, w, QStringLiteral("metricLabel"));
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(number);
    col->addWidget(caption);
    // Expanding sideways lets several metrics in one row share the width instead of shrinking to
    // their text.
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

// Two statuses are muted, resolved and closed; any other value, including one this code does not
// know, gets the highlighted colours. The comparison uses the raw status, not the translated
// label, so it holds in every language. The label is fixed at construction.
SupportStatusChip::SupportStatusChip(const QString& status, QWidget* parent)
    : QLabel(supportStatusLabel(status), parent),
      m_muted(status == QLatin1String("resolved") || status == QLatin1String("closed")) {
    setObjectName(QStringLiteral("statusChip"));
    setFont(Theme::font(TextStyle::LabelSmall, QFont::Bold));
    // These margins become the padding inside the pill, because paintEvent fills the full
    // rectangle but places the text in contentsRect.
    setContentsMargins(Space::s, Space::xxs, Space::s, Space::xxs);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Replaces QLabel's own painting, so the text is drawn here by hand. A radius of half the height
// gives fully round ends: 10 for a chip 20 high.
void SupportStatusChip::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_muted ? c.surfaceContainerHighest : c.secondaryContainer);
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setPen(m_muted ? c.onSurfaceVariant : c.onSecondaryContainer);
    p.setFont(font());
    p.drawText(contentsRect(), Qt::AlignCenter, text());
}

// The card is a snapshot of the ticket: nothing here follows later changes to it. The accent bar,
// and the property that records it, depend on whether the ticket waits for the customer.
SupportSurface* supportTicketCard(const SupportTicket& ticket, std::function<void()> onTap, QWidget* parent) {
    auto* card = new SupportSurface([](const ColorScheme& c) { return c.surface; },
                                    [](const ColorScheme& c) { return c.outlineVariant; }, {}, parent);
    card->setObjectName(QStringLiteral("ticketCard"));
    card->setOnTap(std::move(onTap));
    const bool waiting = ticket.needsCustomerReply();
    // Kept as a dynamic property so that supportTicketAccentIsTertiary can tell the accent from a
    // plain QWidget pointer, without comparing colours.
    card->setProperty("accentTertiary", waiting);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    row->setSpacing(Space::m);
    // On dark both accents are pale tones of near hues: the one that waits for the user
    // keeps its full tone, the other is dimmed towards the card.
    auto* accent = new SupportSurface(waiting ? ColorRole([](const ColorScheme& c) { return c.tertiary; })
                                              : ColorRole([](const ColorScheme& c) {
                                                    return c.dark ? Theme::blend(c.primary, c.surface, 0.45) : c.primary;
                                                }),
                                      nullptr, {2, 2, 2, 2}, card);
    accent->setObjectName(QStringLiteral("ticketAccent"));
    accent->setFixedWidth(4);
    accent->setMinimumHeight(40);
    row->addWidget(accent);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xs);
    col->addWidget(partText(ticket.subject, TextStyle::TitleSmall, QFont::Bold, onSurfaceText, card,
                        QStringLiteral("ticketSubject")));
    auto* line = new QWidget(card);
    auto* flow = new FlowLayout(line, Space::s);
    auto* number = partText(ticket.ticketNumber, TextStyle::BodySmall, -1, mutedText, line, QStringLiteral("ticketNumber"));
    // The number and the date are kept unwrapped, so each stays whole when the line runs out of
    // room.
    number->setWordWrap(false);
    number->setLeftToRight(true);
    flow->addWidget(number);
    flow->addWidget(new SupportStatusChip(ticket.status, line));
    auto* date = partText(formats::mediumDate(supportLocalTime(ticket.lastActivityAt).date()), TextStyle::BodySmall, -1,
                      mutedText, line, QStringLiteral("ticketDate"));
    date->setWordWrap(false);
    flow->addWidget(date);
    col->addWidget(line);
    row->addLayout(col, 1);
    auto* chevron = new GlyphWidget(Glyph::Forward, Size::iconM, card);
    chevron->setDirectional(true);
    chevron->setColorFn(mutedText);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    return card;
}

// False for a null card, and also for a widget without the property, since an invalid QVariant
// converts to false.
bool supportTicketAccentIsTertiary(const QWidget* card) { return card && card->property("accentTertiary").toBool(); }

// Starts stacked; layoutFor switches to columns once a resize reports enough width. The object
// name states the current arrangement and has to change together with it.
SupportAdaptivePair::SupportAdaptivePair(QWidget* primary, QWidget* secondary, QWidget* parent) : QWidget(parent) {
    m_box = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(16);
    m_box->addWidget(primary);
    m_box->addWidget(secondary);
    setObjectName(QStringLiteral("support-phone-layout"));
}

// Chooses between stacked and side by side from the width alone; a width equal to kWideFrom
// already counts as wide.
void SupportAdaptivePair::layoutFor(int width) {
    const bool wide = width >= kWideFrom;
    // Resizes come often, so nothing is touched unless the arrangement changes. The direction of
    // the box is compared as well, so that the flag alone cannot suppress a needed switch.
    if (wide == m_wide && m_box->direction() == (wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom)) return;
    m_wide = wide;
    m_box->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The columns share the width 7 to 3 after the 16 pixels of spacing: 1000 leaves 984, about
    // 689 and 295, as far as their minimum sizes allow. Stacked, both factors go back to 0 so that
    // heights follow the content.
    m_box->setStretch(0, wide ? 7 : 0);
    m_box->setStretch(1, wide ? 3 : 0);
    // Side by side, the shorter column stays at the top at its own height; stacked, the alignment
    // is cleared so that both fill their cells again.
    m_box->setAlignment(m_box->itemAt(0)->widget(), wide ? Qt::AlignTop : Qt::Alignment());
    m_box->setAlignment(m_box->itemAt(1)->widget(), wide ? Qt::AlignTop : Qt::Alignment());
    setObjectName(wide ? QStringLiteral("support-wide-layout") : QStringLiteral("support-phone-layout"));
}

void SupportAdaptivePair::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutFor(width());
}

// Returns a null image for every kind of failure, so callers need a single check. The tests go
// from cheap to costly: byte count, then the size from the header, then the real decoding.
QImage decodeSupportPreview(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.size() > kPreviewMaxBytes) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kPreviewAllocationMb);
    // Reads the dimensions without decoding the pixels, so an oversized picture is turned down
    // before memory is spent on it. A format that cannot report its size gives an invalid one and
    // is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kPreviewMaxSide || size.height() > kPreviewMaxSide) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

// The tile has no callback of its own, so a click on it inside a picture holder goes up to the
// holder and still opens the attachment.
QWidget* supportAttachmentFallback(const SupportAttachment& attachment, QWidget* parent) {
    auto* box = new SupportSurface([](const ColorScheme& c) { return c.surfaceContainerHigh; }, nullptr,
                                   {12, 12, 12, 12}, parent);
    box->setObjectName(QStringLiteral("attachmentFallback"));
    box->setFixedWidth(280);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    auto* icon = new GlyphWidget(Glyph::Grid, Size::iconXL, box);
    icon->setColorFn(mutedText);
    row->addWidget(icon);
    auto* name = new TintLabel({}, Theme::font(TextStyle::BodySmall), onSurfaceText, box);
    name->setObjectName(QStringLiteral("attachmentName"));
    // The name is cut to 220 pixels to leave room for the icon and margins in the 280 pixel tile;
    // the tooltip keeps it in full.
    name->setText(name->fontMetrics().elidedText(attachment.filename, Qt::ElideRight, 220));
    name->setToolTip(attachment.filename);
    row->addWidget(name, 1);
    return box;
}

// m_customer is read from m_parts because the argument has already been moved from, so m_parts
// must be declared before it in the class. m_parts also has to be filled before the body runs, as
// attachmentView reads the callbacks from it.
SupportMessageBubble::SupportMessageBubble(SupportBubbleParts parts, QWidget* parent)
    : QWidget(parent), m_parts(std::move(parts)), m_customer(m_parts.message.isCustomer()) {
    setObjectName(QStringLiteral("messageBubble"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Customer bubbles point to the end side, others to the start side.
    SupportSurface::Corners corners{16, 16, m_customer ? 16 : 4, m_customer ? 4 : 16};
    auto* bubble = new SupportSurface(
        // The light container tone of the seed is a loud cyan over a whole bubble: softened
        // towards the page, the same hue.
        m_customer ? ColorRole([](const ColorScheme& c) {
            return c.dark ? c.primaryContainer : Theme::blend(c.primaryContainer, c.surfaceContainerLow, 0.45);
        })
                   : ColorRole([](const ColorScheme& c) { return c.surfaceContainerHigh; }),
        nullptr, corners, this);
    bubble->setObjectName(QStringLiteral("bubbleSurface"));
    bubble->setMaximumWidth(640);
    // The stretch goes before a customer bubble and after any other, pushing it to the end or
    // start side. Qt mirrors the row in right-to-left layouts, which matches the corners swapped
    // in SupportSurface::paintEvent.
    if (m_customer) outer->addStretch(1);
    outer->addWidget(bubble, 0);
    if (!m_customer) outer->addStretch(1);

    auto* col = new QVBoxLayout(bubble);
    col->setContentsMargins(Space::m, Space::s, Space::m, Space::m);
    col->setSpacing(Space::xs);
    auto* header = new QHBoxLayout;
    header->setSpacing(Space::s);
    header->addWidget(partText(m_customer ? m_parts.customerLabel : m_parts.supportLabel, TextStyle::LabelMedium,
                           QFont::Bold, onSurfaceText, bubble, QStringLiteral("senderLabel")));
    // The delete button exists just when a withdraw callback was given, so the caller decides
    // which messages can be withdrawn.
    if (m_parts.onWithdraw) {
        auto* del = new IconButton(Glyph::Trash, QStringLiteral("withdrawButton"), bubble, 28, 16);
        del->setToolTip(QCoreApplication::translate("QPlatformTheme", "Delete"));
        auto withdraw = m_parts.onWithdraw;
        connect(del, &QAbstractButton::clicked, this, [withdraw] { withdraw(); });
        header->addWidget(del);
    }
    header->addStretch(1);
    auto* when = partText(formats::monthDayTime(supportLocalTime(m_parts.message.createdAt)), TextStyle::LabelSmall, -1,
                      mutedText, bubble, QStringLiteral("messageTime"));
    when->setWordWrap(false);
    header->addWidget(when);
    col->addLayout(header);
    auto* body = partText(m_parts.message.body, TextStyle::BodyMedium, -1, onSurfaceText, bubble,
                      QStringLiteral("messageBody"));
    // By default QLabel guesses the format, and a message that contains markup would be rendered
    // as rich text. Plain text shows the body exactly as it was written.
    body->setTextFormat(Qt::PlainText);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    col->addWidget(body);
    for (const SupportAttachment& a : m_parts.attachments) col->addWidget(attachmentView(a, bubble));
}

// Anything whose type does not start with image/ becomes a row with name and size; pictures get a
// holder that is filled later. The callbacks are copied into the lambdas, and a tap does nothing
// when no open callback was given.
QWidget* SupportMessageBubble::attachmentView(const SupportAttachment& a, QWidget* parent) {
    auto open = m_parts.onOpenAttachment;
    if (!a.mimeType.startsWith(QLatin1String("image/"))) {
        auto* row = new SupportSurface([](const ColorScheme& c) { return c.surfaceContainerLow; }, nullptr,
                                       {10, 10, 10, 10}, parent);
        row->setObjectName(QStringLiteral("attachmentRow"));
        // Set for every attachment that is not an image, whatever its actual type.
        row->setProperty("pdfIcon", true);
        row->setOnTap([open, a] {
            if (open) open(a);
        });
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(Space::s, Space::s, Space::s, Space::s);
        h->addWidget(new GlyphWidget(Glyph::Label, Size::iconL, row));
        h->addWidget(partText(a.filename, TextStyle::BodySmall, -1, onSurfaceText, row, QStringLiteral("attachmentName")), 1);
        auto* size = partText(supportFormatBytes(a.byteSize), TextStyle::LabelSmall, -1, mutedText, row);
        size->setWordWrap(false);
        size->setLeftToRight(true);
        h->addWidget(size);
        h->addWidget(new GlyphWidget(Glyph::Share, Size::iconM, row));
        return row;
    }
    // Without fill or border the holder is invisible; it supplies the tap area, the focus ring and
    // a fixed place whose content can be swapped.
    auto* holder = new SupportSurface(nullptr, nullptr, {12, 12, 12, 12}, parent);
    holder->setObjectName(QStringLiteral("attachmentPicture"));
    holder->setOnTap([open, a] {
        if (open) open(a);
    });
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    auto* spinnerBox = new QWidget(holder);
    spinnerBox->setObjectName(QStringLiteral("attachmentLoading"));
    spinnerBox->setFixedSize(280, 120);
    auto* sb = new QVBoxLayout(spinnerBox);
    sb->addWidget(new CircularProgress(spinnerBox, 24), 0, Qt::AlignCenter);
    box->addWidget(spinnerBox);
    if (!m_parts.loadAttachment) return holder;
    // The load can outlast the bubble, for instance when the page is rebuilt. The guard turns null
    // once the holder is destroyed; spinnerBox is a child of the holder, so its raw pointer may be
    // used just after the guard has been checked.
    QPointer<SupportSurface> guard(holder);
    auto showFallback = [guard, spinnerBox, a] {
        if (!guard) return;
        delete spinnerBox;
        guard->layout()->addWidget(supportAttachmentFallback(a, guard));
    };
    // The loader and the attachment are parameters, not captures: parameters are copied into the
    // coroutine frame, while captures would die with this temporary lambda at the first
    // suspension. Exceptions become nullopt, so a failed load reaches the same continuation as a
    // successful one.
    QCoro::connect(
        [](std::function<QCoro::Task<QByteArray>(const SupportAttachment&)> load,
           SupportAttachment att) -> QCoro::Task<std::optional<QByteArray>> {
            try {
                co_return co_await load(att);
            } catch (...) {
                co_return std::nullopt;
            }
        }(m_parts.loadAttachment, a),
        holder, [guard, spinnerBox, showFallback](std::optional<QByteArray> bytes) {
            if (!guard) return;
            // A failed load, empty data, an oversized picture and undecodable bytes all end as a
            // null image and therefore as the fallback tile.
            const QImage image = bytes ? decodeSupportPreview(*bytes) : QImage();
            if (image.isNull()) {
                showFallback();
                return;
            }
            delete spinnerBox;
            auto* picture = new QLabel(guard);
            picture->setObjectName(QStringLiteral("attachmentImage"));
            // Fits the picture into 280 x 280 and keeps its proportions: 1400 x 700 becomes 280 x
            // 140. Small pictures are enlarged as well, so 100 x 50 gives the same size.
            picture->setPixmap(QPixmap::fromImage(image.scaled(280, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            guard->layout()->addWidget(picture);
        });
    return holder;
}

// The busy flag is applied once when the bar is built; the bar does not follow later changes of
// it.
SupportSurface* supportSolvedTopBar(const QString& title, const QString& actionLabel, bool busy,
                                    std::function<void()> onSolved, QWidget* parent) {
    auto* bar = new SupportSurface(
        [](const ColorScheme& c) {
            QColor tint = c.primaryContainer;
            // Partly transparent, so the page behind the bar shows through the tint.
            tint.setAlphaF(0.6);
            return tint;
        },
        nullptr, {0, 0, 0, 0}, parent);
    bar->setObjectName(QStringLiteral("solvedBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(Space::l, Space::s, Space::l, Space::s);
    row->addWidget(partText(title, TextStyle::LabelLarge, QFont::Bold, onSurfaceText, bar, QStringLiteral("solvedTitle")), 1);
    auto* button = makeButton(ButtonKind::Filled, QStringLiteral("solvedButton"), bar, Glyph::Check);
    button->setText(actionLabel);
    button->setEnabled(!busy);
    QObject::connect(button, &QPushButton::clicked, bar, [onSolved] {
        if (onSolved) onSolved();
    });
    row->addWidget(button);
    return bar;
}

// Joins name and id with a middle dot, or gives the id alone when there is no name. The id is
// isolated as left-to-right text so that a right-to-left name next to it does not reorder its
// characters.
QString supportDeviceOptionText(const SupportDeviceOption& option) {
    if (const std::optional<QString> name = option.displayName())
        return *name + QStringLiteral(" · ") + ltrIsolated(option.mid);
    return option.mid;
}

SupportSurface* supportEmpty(Glyph icon, const QString& title, const QString& message,
                             const std::optional<QString>& actionLabel, std::function<void()> onAction,
                             const QString& objectName, QWidget* parent) {
    // Created without a parent on purpose: supportSectionCard adopts it at the end.
    auto* content = new QWidget;
    auto* col = new QVBoxLayout(content);
    col->setSpacing(Space::s);
    auto* glyph = new GlyphWidget(icon, 40, content);
    glyph->setColorFn(primaryText);
    col->addWidget(glyph, 0, Qt::AlignHCenter);
    auto* t = partText(title, TextStyle::TitleMedium, QFont::Bold, onSurfaceText, content, QStringLiteral("emptyTitle"));
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    auto* m = partText(message, TextStyle::BodyMedium, -1, mutedText, content, QStringLiteral("emptyText"));
    m->setAlignment(Qt::AlignCenter);
    col->addWidget(m);
    // The button needs both a label and a callback; with one of them missing the card is purely
    // informative.
    if (actionLabel && onAction) {
        auto* button = makeButton(ButtonKind::Filled, QStringLiteral("emptyAction"), content);
        button->setText(*actionLabel);
        QObject::connect(button, &QPushButton::clicked, content, [onAction] { onAction(); });
        col->addWidget(button, 0, Qt::AlignHCenter);
    }
    return supportSectionCard(content, objectName, parent);
}

// The limit counts UTF-16 units, as QString::size does, so an emoji usually uses up two or more.
// It is enforced after the change, which covers typing, pasting and text inserted by code alike.
SupportTextArea::SupportTextArea(const QString& objectName, const QString& caption, int minLines, int maxLines,
                                 int maxLength, QWidget* parent)
    : WField(objectName, caption, parent), m_minLines(minLines), m_maxLines(maxLines), m_maxLength(maxLength) {
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(objectName + QStringLiteral("Input"));
    // Tab moves to the next field instead of entering a tab character.
    m_edit->setTabChangesFocus(true);
    setControl(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        const QString now = m_edit->toPlainText();
        if (now.size() > m_maxLength) {
            qsizetype keep = m_maxLength;
            // If the cut would fall between the halves of a surrogate pair, the whole character
            // goes. With a limit of 10 and an emoji at units 9 and 10, counted from 0, nine units
            // are kept.
            if (keep > 0 && now.at(keep - 1).isHighSurrogate()) --keep;
            // Removing the surplus changes the text again; without the blocker this handler would
            // call itself. The text is cut at its end, wherever the new characters went in, and
            // the caret ends up there.
            QSignalBlocker block(m_edit);
            QTextCursor c = m_edit->textCursor();
            c.setPosition(int(keep));
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            m_edit->setTextCursor(c);
        }
        // Runs after the trimming, so the height and whatever userEdited triggers see the final
        // text.
        fit();
        userEdited();
    });
    // No change signal has come yet, so the empty field gets its minimum height here.
    fit();
}

QString SupportTextArea::value() const { return m_edit->toPlainText(); }

void SupportTextArea::setPlaceholder(const QString& text) { m_edit->setPlaceholderText(text); }

// An empty string means there is no problem, which is also the answer when no validator is set.
QString SupportTextArea::problem() const { return m_validator ? m_validator(value()) : QString(); }

QWidget* SupportTextArea::focusTarget() const { return m_edit; }

// Lets the field grow with its text between the two line limits, beyond which it scrolls. With 5
// lines of 18 pixels, a document margin of 4 and a frame of 1, the height is 90 + 8 + 2 + 4 = 104.
void SupportTextArea::fit() {
    const int line = m_edit->fontMetrics().lineSpacing();
    const int frame = 2 * int(m_edit->document()->documentMargin()) + 2 * m_edit->frameWidth() + 4;
    // The layout of QPlainTextEdit reports the document height in lines, not pixels, and counts
    // wrapped lines too. std::clamp needs the minimum to be no larger than the maximum.
    const int lines = std::clamp(int(m_edit->document()->size().height()), m_minLines, m_maxLines);
    m_edit->setFixedHeight(lines * line + frame);
}

const QStringList& supportEmojis() {
    // Built on the first call and kept, so the returned reference stays valid. The adjacent
    // literals join into one string, so the space that ends the first one is needed to separate
    // its last emoji from the next. Some entries consist of several code units; measure them with
    // size().
    static const QStringList list = QString::fromUtf8(
                                        "👍 👎 🙏 ✅ ❌ ⚠️ 🔧 📱 📶 🔌 💡 🔋 🙂 😊 😄 😅 😂 🤔 😕 😟 😢 😠 🎉 ❤️ 💚 👀 "
                                        "📎 📷 🛠️ ⏳ 🕐 📍 🔄 🚀 👌 💯")
                                        .split(u' ');
    return list;
}

// Replaces the range from start to end, in UTF-16 units, and returns the new text with the caret
// behind the emoji. "Hello" with 1, 3 and a two-unit emoji gives "H", the emoji and "lo", with the
// caret at 3.
EmojiInsertion insertSupportEmoji(const QString& text, int start, int end, const QString& emoji) {
    const int length = int(text.size());
    // A negative offset on either side means no known position, so the emoji is appended.
    if (start < 0 || end < 0) {
        start = length;
        end = length;
    }
    // The order matters: start is limited to the text first, then an end before it collapses to a
    // plain insertion, and last the end is limited. The cuts below can therefore rely on 0 <=
    // start <= end <= length.
    start = std::min(start, length);
    if (end < start) end = start;
    end = std::min(end, length);
    EmojiInsertion out;
    out.text = text.left(start) + emoji + text.mid(end);
    out.caret = start + int(emoji.size());
    return out;
}

namespace {

// The choice leaves through the shared optional: it is written just when an emoji is clicked, so
// cancelling leaves it empty.
class EmojiDialog final : public DialogOverlay {
public:
    EmojiDialog(QWidget* host, std::shared_ptr<std::optional<QString>> result)
        : DialogOverlay(host, QStringLiteral("supportEmojiDialog"), Geometry{340, 0, 24, 24, 20}),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::xxl, Space::xxl, Space::l);
        col->setSpacing(Space::m);
        m_title = makeLabel({}, TextStyle::TitleMedium, QFont::Bold, QStringLiteral("dialogTitle"), card());
        col->addWidget(m_title);
        auto* grid = new QWidget(card());
        grid->setFixedWidth(280);
        auto* g = new QGridLayout(grid);
        g->setContentsMargins(0, 0, 0, 0);
        g->setSpacing(4);
        const QStringList& emojis = supportEmojis();
        for (int i = 0; i < emojis.size(); ++i) {
            const QString emoji = emojis[i];
            auto* b = new QPushButton(emoji, grid);
            b->setObjectName(QStringLiteral("support-emoji-") + emoji);
            b->setFixedSize(40, 40);
            b->setFlat(true);
            QFont f = b->font();
            f.setPixelSize(22);
            b->setFont(f);
            // The result is stored before finish(), so it is in place when the waiting coroutine
            // goes on.
            QObject::connect(b, &QPushButton::clicked, this, [this, emoji] {
                *m_result = emoji;
                finish();
            });
            // Six to a row: index 7 lands in row 1, column 1. Six buttons of 40 with five gaps of
            // 4 take 260 of the 280 pixels.
            g->addWidget(b, i / 6, i % 6);
        }
        col->addWidget(grid, 0, Qt::AlignHCenter);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(); });
        col->addWidget(m_cancel, 0, Qt::AlignRight);
        // Must come after the title and the cancel button exist, since it writes to both; they
        // were created without text.
        retranslate();
    }

protected:
    void retranslate() override {
        // The context is spelled out so that the strings are looked up under the picker button,
        // next to its own tr() texts.
        m_title->setText(QCoreApplication::translate("halvo::SupportEmojiPickerButton", "Choose an emoji"));
        m_cancel->setText(QCoreApplication::translate("halvo::SupportEmojiPickerButton", "Cancel"));
    }

private:
    // Held jointly with the coroutine in dSupportEmoji, so the value survives whichever of the two
    // goes first.
    std::shared_ptr<std::optional<QString>> m_result;
    QLabel* m_title;
    QPushButton* m_cancel;
};

}  // namespace

// Gives nullopt both when the user cancels and when there is no host window to show the dialog in;
// callers cannot tell the two apart and need not.
QCoro::Task<std::optional<QString>> dSupportEmoji() {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<QString>>();
    auto* dlg = new EmojiDialog(host, result);
    co_return co_await detail::awaitDialog(dlg, result);
}

SupportEmojiPickerButton::SupportEmojiPickerButton(QPlainTextEdit* field, std::function<void()> onChanged,
                                                   QWidget* parent)
    : QPushButton(parent), m_field(field), m_onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("support-emoji-picker-button"));
    setText(tr("Emoji"));
    setIcon(Glyphs::icon(Glyph::Sparkles, Theme::colors().primary, 18));
    setProperty("kind", QStringLiteral("outlined"));
    // A click handler cannot await, so the coroutine is started here and nothing is left to do
    // when it completes.
    connect(this, &QPushButton::clicked, this, [this] { QCoro::connect(showPicker(), this, [] {}); });
}

// Waits for a choice, then puts it in place of the current selection. The selection is read after
// the dialog has closed, so it reflects the field as it is at that moment.
QCoro::Task<> SupportEmojiPickerButton::showPicker() {
    QPointer<SupportEmojiPickerButton> self(this);
    const std::optional<QString> emoji = co_await dSupportEmoji();
    // This button may be destroyed while the dialog is open. self has to be tested first, because
    // m_field is a member and reading it through a dead object would be invalid.
    if (!self || !emoji || !m_field) co_return;
    QTextCursor cursor = m_field->textCursor();
    const EmojiInsertion done =
        insertSupportEmoji(m_field->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), *emoji);
    // One edit of the chosen range; the caret ends after the emoji with nothing selected.
    const int start = done.caret - int(emoji->size());
    // Recovers the end of the replaced range from the lengths, so the limits applied by
    // insertSupportEmoji carry over. For "Hello" with 1 to 3 selected and a two-unit emoji: the
    // start is 3 - 2 = 1, the result keeps 5 - 2 = 3 old units, so 5 - 3 = 2 were replaced and the
    // end is 3.
    const int end = start + int(m_field->toPlainText().size() - (done.text.size() - emoji->size()));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Inserting over the selection replaces it and keeps the undo history, which setPlainText
    // would clear.
    cursor.insertText(*emoji);
    cursor.setPosition(done.caret);
    // textCursor() returned a copy, so the caret in the field moves just when the cursor is handed
    // back.
    m_field->setTextCursor(cursor);
    if (m_onChanged) m_onChanged();
}

}  // namespace halvo
