/*
 * Shows update notices over the app's main widget, or a full page in its place, as the policy
 * service decides. Construction, decisionChanged and a language change all lead to redraw(), which
 * drops the present notices, builds those the policy now asks for and ends in place(). Clicks
 * either open a link or report back to the policy; a notice is not taken down by its own button
 * but by the next redraw(). No layout manages the gate's children, so place() sets their geometry
 * after each rebuild and resize.
 */
#include "ui/update/AppUpdateGate.h"

#include "BuildConfig.h"
#include "app/l10n/Formats.h"
#include "app/update/AppUpdatePolicyService.h"
#include "core/log/LogA.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/DialogParts.h"
#include "ui/theme/Theme.h"

#include <QCalendar>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// These widths are upper bounds in logical pixels; in a narrow window place() or the page's layout
// goes below them.
constexpr int kBannerMaxWidth = 620;
constexpr int kPersistentMaxWidth = 460;
constexpr int kRequiredMaxWidth = 520;
constexpr int kEdge = 12;

// Swallows every press so the app below cannot be used while the dialog shows.
class Scrim final : public QWidget {
public:
    explicit Scrim(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("updateScrim"));
        // Lets the scrim take the focus by a click or Tab; its keyPressEvent() sees keys only
        // while it holds the focus.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Theme::alpha(Theme::colors().scrim, 0.45));
    }
    // An accepted event ends here; an ignored one would travel on to the parent widget.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
};

// A raised card with curved corners.
class RaisedCard final : public QWidget {
public:
    // The card's whole look comes from paintEvent(), which leaves the area outside the curved
    // corners unpainted.
    explicit RaisedCard(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground, false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& c = Theme::colors();
        p.setPen(QPen(Theme::alpha(c.outlineVariant, 0.6), 1));
        p.setBrush(c.surfaceContainerHigh);
        // A 1 pixel pen is centred on its path, so the path is moved in by half a pixel. At a
        // width of 100 it runs from 0.5 to 99.5 and the line covers 0 to 100 without being cut
        // off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::xl, Radius::xl);
    }
};

}  // namespace

// The gate becomes the parent, and so the owner, of child, which must not be null. The policy is
// used for as long as the gate lives and must outlast it.
AppUpdateGate::AppUpdateGate(AppUpdatePolicyService& policy, QWidget* child, QWidget* parent)
    : QWidget(parent), m_policy(policy), m_child(child) {
    setObjectName(QStringLiteral("appUpdateGate"));
    // setParent() hides a widget; redraw() below shows it again unless an update is required.
    m_child->setParent(this);
    connect(&m_policy, &AppUpdatePolicyService::decisionChanged, this, [this] { redraw(); });
    // Shows a decision that was made before the signal was connected.
    redraw();
}

QUrl AppUpdateGate::supportUrl() {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromUtf8(build::kLegalHost));
    url.setPath(QStringLiteral("/support"));
    return url;
}

// Without a link the click does nothing.
void AppUpdateGate::openLink(const std::optional<QUrl>& url) {
    if (!url) return;
    if (url->scheme() != QLatin1String("https"))
        LogA::w(QStringLiteral("Opening an update link that is not https: ") + url->toString());
    Utils::launchExternalUrl(*url);
}

// The recommended banner does not stop going back; the two stronger notices do.
bool AppUpdateGate::allowsBack() const { return !m_policy.showRequired() && !m_policy.showPersistent(); }

void AppUpdateGate::redraw() {
    // The pointers are set to null because place() tests them and must not touch a widget about to
    // be deleted. deleteLater() matters when a click inside a notice causes this rebuild: the
    // clicked button still has to return from its signal. Hiding first keeps the old notice from
    // showing until then.
    for (QWidget** w : {&m_banner, &m_scrim, &m_persistentCard, &m_required}) {
        if (*w) {
            (*w)->hide();
            (*w)->deleteLater();
            *w = nullptr;
        }
    }
    // A required update excludes the other notices and hides the app. The banner and the
    // persistent dialog may show together; the banner is built first, so the scrim raised after it
    // covers it.
    if (m_policy.showRequired()) {
        m_child->hide();
        buildRequired();
    } else {
        m_child->show();
        if (m_policy.showRecommended()) buildBanner();
        if (m_policy.showPersistent()) buildPersistent();
    }
    place();
}

void AppUpdateGate::buildBanner() {
    const auto& d = m_policy.decision();
    auto* card = new RaisedCard(this);
    card->setObjectName(QStringLiteral("updateBanner"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
    row->setSpacing(Space::m);
    auto* icon = new GlyphWidget(Glyph::ArrowUp, Size::iconXL, card);
    icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xs);
    // A decision without a message gives empty texts, and the buttons still show.
    const AppUpdateMessage msg = d.message.value_or(AppUpdateMessage{});
    auto* title = makeLabel(msg.title, TextStyle::TitleSmall, 700, QStringLiteral("bannerTitle"), card);
    title->setWordWrap(true);
    auto* body = makeLabel(msg.body, TextStyle::BodySmall, -1, QStringLiteral("bannerBody"), card);
    body->setWordWrap(true);
    auto* update = makeButton(ButtonKind::Text, QStringLiteral("updateNowButton"), card, Glyph::Forward);
    update->setText(tr("Update now"));
    col->addWidget(title);
    col->addWidget(body);
    col->addWidget(update, 0, Qt::AlignLeading);
    // The text column gets all spare width, while the icon and the close button keep theirs.
    row->addLayout(col, 1);
    auto* close = new IconButton(Glyph::Close, QStringLiteral("remindLaterButton"), card);
    close->setToolTip(tr("Remind me later"));
    row->addWidget(close, 0, Qt::AlignTop);
    // The link is copied into the click handler, so the handler does not depend on the decision
    // object staying unchanged.
    const auto url = d.updateUrl;
    connect(update, &QPushButton::clicked, this, [url] { openLink(url); });
    connect(close, &QAbstractButton::clicked, this, [this] { m_policy.dismissRecommended(); });
    m_banner = card;
    // A child added to a parent that is already visible stays hidden until it is shown.
    m_banner->show();
    m_banner->raise();
}

// Stacks the scrim over the app and then the card over the scrim; the raise() calls must keep this
// order, or the scrim would cover the buttons.
void AppUpdateGate::buildPersistent() {
    const auto& d = m_policy.decision();
    m_scrim = new Scrim(this);
    m_scrim->show();
    m_scrim->raise();
    // place() limits the height to the window, so a long message scrolls here.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("persistentUpdateDialog"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area and its viewport paint no background, so the scrim shows around the card's
    // curved corners.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    auto* card = new RaisedCard(scroll);
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Space::xxl, Space::xxl, Space::xxl, Space::l);
    col->setSpacing(Space::m);
    auto* hero = new HeroIcon(Glyph::ArrowUp, primaryRole(), card);
    col->addWidget(hero, 0, Qt::AlignHCenter);
    const AppUpdateMessage msg = d.message.value_or(AppUpdateMessage{});
    auto* title = makeLabel(msg.title, TextStyle::HeadlineSmall, 800, QStringLiteral("dialogTitle"), card);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    auto* body = makeLabel(msg.body, TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    col->addWidget(body);
    if (d.enforcementStartsAt) {
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(ts::toEpochMillis(*d.enforcementStartsAt));
        // The moment is turned into local time before the time of day is dropped, so the date can
        // differ by zone: 22:00 UTC on the 3rd reads as the 4th at UTC+3:30.
        auto* date = makeLabel(tr("This update becomes required after %1.").arg(formats::longDate(when.toLocalTime().date())), TextStyle::BodySmall,
                               600, QStringLiteral("enforcementDate"), card);
        date->setAlignment(Qt::AlignCenter);
        date->setWordWrap(true);
        col->addWidget(date);
    }
    auto* update = makeButton(ButtonKind::Filled, QStringLiteral("updateNowButton"), card, Glyph::Forward);
    update->setText(tr("Update now"));
    col->addWidget(update);
    auto* later = makeButton(ButtonKind::Text, QStringLiteral("continueButton"), card);
    later->setText(tr("Continue for now"));
    col->addWidget(later, 0, Qt::AlignHCenter);
    // The card has its layout by now; a layout added after setWidget() would leave the card
    // invisible. The scroll area owns the card from here on.
    scroll->setWidget(card);
    const auto url = d.updateUrl;
    connect(update, &QPushButton::clicked, this, [url] { openLink(url); });
    connect(later, &QPushButton::clicked, this, [this] { m_policy.continuePersistent(); });
    // place() casts this pointer back to QScrollArea, so the dialog must stay one.
    m_persistentCard = scroll;
    m_persistentCard->show();
    m_persistentCard->raise();
    // Moves the focus from the covered page to the dialog, so that typed keys do not go on to a
    // field below.
    update->setFocus();
}

// Needs no scrim, since redraw() has hidden the app and this page fills the gate.
void AppUpdateGate::buildRequired() {
    const auto& d = m_policy.decision();
    auto* page = new QScrollArea(this);
    page->setObjectName(QStringLiteral("requiredUpdatePage"));
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    auto* outer = new QWidget(page);
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->addStretch(1);
    auto* content = new QWidget(outer);
    content->setMaximumWidth(kRequiredMaxWidth);
    // With stretches of 1, 100 and 1 the content takes nearly the whole width until it reaches its
    // maximum, and the rest is split between the sides: at 1000 pixels it gets 520 and each side
    // about 240.
    outerRow->addWidget(content, 100);
    outerRow->addStretch(1);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(Space::xxl, Space::huge, Space::xxl, Space::huge);
    col->setSpacing(Space::l);
    // Together with the stretch at the end this centres the content vertically; when the window is
    // too short, both shrink to nothing and the page scrolls.
    col->addStretch(1);
    auto* badge = new HeroIcon(Glyph::Warning, errorRole(), content, 88, 40);
    col->addWidget(badge, 0, Qt::AlignHCenter);
    const AppUpdateMessage msg = d.message.value_or(AppUpdateMessage{});
    auto* title = makeLabel(msg.title, TextStyle::HeadlineSmall, 900, QStringLiteral("requiredTitle"), content);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    // Changing a copy of the label's font keeps its family and weight.
    QFont big = title->font();
    big.setPixelSize(28);
    title->setFont(big);
    col->addWidget(title);
    auto* body = makeLabel(msg.body, TextStyle::BodyLarge, -1, QStringLiteral("requiredBody"), content);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    col->addWidget(body);
    if (d.latestVersion) {
        // Both values go in by one arg() call, so a percent sign in the first is not taken for a
        // placeholder.
        auto* pill = makeLabel(tr("Installed %1 · Latest %2").arg(m_policy.appInfo().version, *d.latestVersion),
                               TextStyle::LabelLarge, 600, QStringLiteral("versionPill"), content);
        pill->setAlignment(Qt::AlignCenter);
        pill->setContentsMargins(Space::m, Space::xs, Space::m, Space::xs);
        // The selector names the pill, so the rule reaches no other label. The colour is written
        // in when the page is built.
        pill->setStyleSheet(QStringLiteral("QLabel#versionPill { border-radius: 12px; background: %1; }")
                                .arg(Theme::colors().surfaceContainerHighest.name()));
        col->addWidget(pill, 0, Qt::AlignHCenter);
    }
    auto* update = makeButton(ButtonKind::Filled, QStringLiteral("updateNowButton"), content, Glyph::Forward);
    update->setText(tr("Update now"));
    col->addWidget(update);
    auto* support = makeButton(ButtonKind::Text, QStringLiteral("contactSupportButton"), content, Glyph::Help);
    support->setText(tr("Contact support"));
    col->addWidget(support, 0, Qt::AlignHCenter);
    col->addStretch(1);
    page->setWidget(outer);
    const auto url = d.updateUrl;
    connect(update, &QPushButton::clicked, this, [url] { openLink(url); });
    connect(support, &QPushButton::clicked, this, [] { openLink(supportUrl()); });
    m_required = page;
    m_required->show();
    m_required->raise();
}

void AppUpdateGate::place() {
    m_child->setGeometry(rect());
    if (m_required) m_required->setGeometry(rect());
    if (m_scrim) m_scrim->setGeometry(rect());
    if (m_persistentCard) {
        // At a gate width of 1000 the card is 460 wide and starts at 270; at 400 it is 400 - 48 =
        // 352 wide and starts at 24.
        const int w = std::min(kPersistentMaxWidth, width() - 2 * Space::xxl);
        auto* scroll = static_cast<QScrollArea*>(m_persistentCard);
        const int contentH = scroll->widget() ? scroll->widget()->heightForWidth(w) : 0;
        // heightForWidth() gives -1 when the height does not depend on the width, and the size
        // hint then wins. A gate 600 high allows at most 552; what is taller scrolls.
        const int h = std::min(std::max(contentH, scroll->widget() ? scroll->widget()->sizeHint().height() : 0),
                               height() - 2 * Space::xxl);
        m_persistentCard->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    }
    if (m_banner) {
        const int w = std::min(kBannerMaxWidth, width() - 2 * kEdge);
        // Wrapped texts make the height depend on the width, so the width is settled first. At a
        // gate width of 500 the banner is 476 wide.
        const int h = m_banner->hasHeightForWidth() ? m_banner->heightForWidth(w) : m_banner->sizeHint().height();
        m_banner->setGeometry((width() - w) / 2, kEdge, w, h);
    }
}

// Moves the existing notices without rebuilding them, so focus and scroll position survive a
// resize.
void AppUpdateGate::resizeEvent(QResizeEvent*) { place(); }

void AppUpdateGate::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The tr() texts are fixed when a notice is built, so a new language needs a rebuild.
    if (e->type() == QEvent::LanguageChange) redraw();
}

}  // namespace halvo
