/*
 * Builds the cards and hints of the home screen from kit parts and reports the user's choices
 * through callbacks; it changes no device or list itself. The constructors create the labels
 * without their fixed wording, and a retranslate method fills it in, once at the end of
 * construction and again from changeEvent when the language changes. Values from outside, such as
 * a name, a count or a scope label, come in through setters. The labels must exist before those
 * methods run, so the order inside the constructors matters.
 */
#include "ui/home/HomeNotices.h"

#include "core/util/LocalText.h"
#include "ui/kit/RelativeTime.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

// Plain text is forced so that a name containing markup characters is shown as typed. The object
// name is set only when one is given.
QLabel* textLabel(TextStyle style, int weight, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(parent);
    l->setFont(Theme::font(style, weight));
    l->setTextFormat(Qt::PlainText);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

// Works on a copy of the label's palette and replaces only WindowText, the role a QLabel draws its
// text with, so the other roles stay as they were.
void setColor(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// A scheme may come without a tertiary colour; the secondary one then stands in.
QColor tertiaryOf(const ColorScheme& c) { return c.tertiary.isValid() ? c.tertiary : c.secondary; }

// The square badge of the new-device card: a primary gradient with a broadcast mark.
class BroadcastBadge final : public QWidget {
public:
    explicit BroadcastBadge(QWidget* parent) : QWidget(parent) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // In the 44 x 44 widget this leaves a 42 x 42 square from (1, 0) to (43, 42). The shadow
        // is the same square moved down by 2, so it ends exactly at the lower edge and is not
        // clipped.
        const QRectF r = QRectF(rect()).adjusted(1, 0, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.shadow, 0.12));
        p.drawRoundedRect(r.translated(0, 2), 14, 14);
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, Theme::alpha(c.primary, 0.95));
        g.setColorAt(1, Theme::alpha(c.primary, 0.65));
        p.setBrush(g);
        p.drawRoundedRect(r, 14, 14);
        // A dot with two pairs of arcs around it: a module announcing itself.
        const QPointF m = r.center();
        p.setBrush(c.onPrimary);
        p.drawEllipse(m, 2.6, 2.6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.onPrimary, 2, Qt::SolidLine, Qt::RoundCap));
        // Radii of 6.5 and 10.5 give arc boxes 13 and 21 wide, both centred on the dot.
        for (const double rad : {6.5, 10.5}) {
            const QRectF arc(m.x() - rad, m.y() - rad, 2 * rad, 2 * rad);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The first arc runs from -50 to 50 degrees on the right, the second from 130 to 230
            // on the left.
            p.drawArc(arc, -50 * 16, 100 * 16);
            p.drawArc(arc, 130 * 16, 100 * 16);
        }
    }
};

// The count circle of the recovery notice.
class CountCircle final : public QWidget {
public:
    explicit CountCircle(QWidget* parent) : QWidget(parent) {
        setFixedSize(40, 40);
        // A painter opened on a widget starts with the widget's font, so paintEvent needs no font
        // of its own.
        setFont(Theme::font(TextStyle::LabelLarge, QFont::Bold));
    }
    void setText(const QString& t) {
        m_text = t;
        // The size is fixed, so a new text needs a repaint but no new layout.
        update();
    }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.secondaryContainer.isValid() ? c.secondaryContainer : c.secondary);
        p.drawEllipse(QRectF(rect()));
        p.setPen(c.onSecondaryContainer);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

}  // namespace

// ---- new device ------------------------------------------------------------------------

WNewDeviceCard::WNewDeviceCard(QString mid, QString name, std::function<void(bool)> decide, QWidget* parent)
    : QWidget(parent), m_mid(std::move(mid)), m_decide(std::move(decide)) {
    // The module id is part of the object name, and of both button names below, so that several
    // cards on the screen can be told apart.
    setObjectName(QStringLiteral("newDeviceCard-") + m_mid);
    const ColorScheme& c = Theme::colors();
    auto* content = new QWidget(this);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new BroadcastBadge(content));
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    m_title = textLabel(TextStyle::TitleMedium, 900, content);
    QFont tf = m_title->font();
    tf.setLetterSpacing(QFont::AbsoluteSpacing, -0.2);
    m_title->setFont(tf);
    m_subtitle = textLabel(TextStyle::BodySmall, 600, content, QStringLiteral("newDeviceName"));
    setColor(m_subtitle, c.onSurfaceVariant);
    // With the Ignored policy a long name does not widen the card; the label takes whatever width
    // the badge and the icon leave.
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(m_title);
    names->addWidget(m_subtitle);
    head->addLayout(names, 1);
    m_badge = textLabel(TextStyle::LabelSmall, 900, content, QStringLiteral("newDeviceBadge"));
    QFont bf = m_badge->font();
    bf.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_badge->setFont(bf);
    const QColor t = tertiaryOf(c);
    // The colours are written as #AARRGGBB, which Qt style sheets accept; the plain #RRGGBB form
    // would lose the transparency of the background and the border.
    m_badge->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border:1px solid %3;border-radius:10px;"
                                          "padding:2px 8px;}")
                               .arg(t.name(QColor::HexArgb), Theme::alpha(t, 0.10).name(QColor::HexArgb),
                                    Theme::alpha(t, 0.18).name(QColor::HexArgb)));
    head->addWidget(m_badge, 0, Qt::AlignVCenter);
    col->addLayout(head);

    auto* box = new QWidget(content);
    box->setObjectName(QStringLiteral("newDeviceInfo"));
    // Lets the style sheet paint the background and border of this plain widget. The rule is bound
    // to the object name so that it does not reach the rows inside.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#newDeviceInfo{background:%1;border:1px solid %2;border-radius:14px;}")
                           .arg(Theme::alpha(c.surfaceContainerHighest, 0.35).name(QColor::HexArgb),
                                Theme::alpha(c.outlineVariant, 0.35).name(QColor::HexArgb)));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(8);
    auto* nameRow = new InfoRow(Glyph::Label, QString(), QString(), box);
    // The name value starts empty because setName fills it below and may change it later; the id
    // is fixed for the life of the card and is passed in at once.
    auto* idRow = new InfoRow(Glyph::Info, QString(), m_mid, box);
    m_nameLabel = nameRow->labelWidget();
    m_nameValue = nameRow->valueWidget();
    // Both values come from the device side, so they are shown as plain text like the labels made
    // by textLabel.
    m_nameValue->setTextFormat(Qt::PlainText);
    m_idLabel = idRow->labelWidget();
    idRow->valueWidget()->setTextFormat(Qt::PlainText);
    rows->addWidget(nameRow);
    rows->addWidget(idRow);
    col->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_add = makeButton(ButtonKind::Filled, QStringLiteral("newDeviceAdd-") + m_mid, content, Glyph::Check);
    m_reject = makeButton(ButtonKind::Outlined, QStringLiteral("newDeviceReject-") + m_mid, content, Glyph::Close);
    // Equal stretch and an expanding width policy share the row between the two buttons, whatever
    // the length of their translated texts.
    for (QPushButton* b : {m_add, m_reject}) {
        b->setMinimumHeight(44);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(b, 1);
    }
    // Adding reports the decision at once, while rejecting goes through a confirmation first. In
    // neither case does the card remove itself: its owner takes it away once the entry is decided.
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_decide) m_decide(true);
    });
    connect(m_reject, &QPushButton::clicked, this, &WNewDeviceCard::reject);
    col->addLayout(buttons);

    AppCard::Options o;
    o.padding = QMargins(16, 14, 16, 14);
    o.margin = QMargins(0, 0, 0, 0);
    auto* card = new AppCard(content, o, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    // These two come last because they write to the labels and buttons created above.
    setName(name);
    retranslate();
}

// An unnamed module shows its id in the subtitle, so the heading is not left blank, while the name
// row stays empty. With id "A1" and no name, the subtitle reads "A1".
void WNewDeviceCard::setName(const QString& name) {
    m_name = name;
    m_subtitle->setText(name.isEmpty() ? m_mid : name);
    m_nameValue->setText(name);
}

// The wording follows the layout direction and not the translation table, which is why changeEvent
// also listens for a change of direction.
QString WNewDeviceCard::badgeText() const {
    return layoutDirection() == Qt::RightToLeft ? QStringLiteral("جدید") : QStringLiteral("NEW");
}

void WNewDeviceCard::retranslate() {
    m_title->setText(tr("New device detected"));
    // The colon is added after the translation, so the translated string holds the bare word only.
    m_nameLabel->setText(tr("Name") + QStringLiteral(": "));
    m_idLabel->setText(tr("ID") + QStringLiteral(": "));
    m_add->setText(tr("Add"));
    m_reject->setText(tr("Reject"));
    m_badge->setText(badgeText());
}

// The base class still gets the event, so Qt's own handling of the change is kept.
void WNewDeviceCard::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange || e->type() == QEvent::LayoutDirectionChange) retranslate();
    QWidget::changeEvent(e);
}

// Asks before it reports a rejection. The dialog is awaited without blocking, so the card may be
// deleted while it is open; passing the card as context keeps the callback from running on a dead
// object.
void WNewDeviceCard::reject() {
    ConfirmationOptions o;
    o.title = tr("The device will not be added");
    o.confirmLabel = tr("OK");
    o.cancelLabel = tr("Back");
    QCoro::connect(dConfirmation(tr("You can change this later from the Devices page in the side menu."), o), this,
                   [this](std::optional<bool> yes) {
                       // An empty answer counts as no, so decide(false) is called only after an
                       // explicit confirmation and the card otherwise stays as it is.
                       if (yes.value_or(false) && m_decide) m_decide(false);
                   });
}

// ---- recovery notice ------------------------------------------------------------------

HomeDeviceRecoveryNotice::HomeDeviceRecoveryNotice(int count, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_count(count) {
    setObjectName(QStringLiteral("homeDeviceRecoveryNotice"));
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The member is a plain QWidget pointer because CountCircle is known only in this source file.
    // The static casts below rely on it being a CountCircle, so another widget type here would
    // break them.
    m_badge = new CountCircle(content);
    m_badge->setObjectName(QStringLiteral("recoveryCount"));
    row->addWidget(m_badge);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = textLabel(TextStyle::TitleSmall, QFont::DemiBold, content, QStringLiteral("recoveryTitle"));
    m_subtitle = textLabel(TextStyle::BodySmall, -1, content);
    for (QLabel* l : {m_title, m_subtitle}) {
        l->setWordWrap(true);
        // Caps each text at two lines plus 2 pixels of slack: a line spacing of 16 gives a maximum
        // height of 34.
        l->setMaximumHeight(QFontMetrics(l->font()).lineSpacing() * 2 + 2);
    }
    setColor(m_subtitle, Theme::colors().onSurfaceVariant);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    auto* arrow = new GlyphWidget(Glyph::Forward, Size::iconL, content);
    arrow->setDirectional(true);
    row->addWidget(arrow);

    AppCard::Options o;
    // The tap handler moves into the card's options; the notice keeps no copy of it.
    o.onTap = std::move(onTap);
    o.margin = QMargins(0, 0, 0, 0);
    o.color = [](const ColorScheme& c) { return Theme::blend(c.secondaryContainer, c.surface, 0.32); };
    o.border = [](const ColorScheme& c) { return Theme::alpha(c.secondary, 0.28); };
    auto* card = new AppCard(content, o, this);
    card->setObjectName(QStringLiteral("homeDeviceRecoveryCard"));
    card->setCursor(Qt::PointingHandCursor);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    retranslate();
}

// The circle has a fixed size, so its text is kept to three characters. A count of 120 shows "99+"
// here, while the title still names 120.
QString HomeDeviceRecoveryNotice::badgeText(int count) {
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

// The active language decides which numbers take the singular form. That sentence has the number
// written as a word, so it has no placeholder to fill.
QString HomeDeviceRecoveryNotice::titleFor(int count) {
    if (pluralIsOne(count)) return tr("One saved device needs attention");
    return tr("%1 saved devices need attention").arg(count);
}

QString HomeDeviceRecoveryNotice::title() const { return m_title->text(); }
QString HomeDeviceRecoveryNotice::badge() const { return static_cast<CountCircle*>(m_badge)->text(); }

// An unchanged count is ignored, which makes it cheap to call on each list update. The constructor
// has already written the texts, so a first call with the same count leaves nothing blank.
void HomeDeviceRecoveryNotice::setCount(int count) {
    if (count == m_count) return;
    m_count = count;
    retranslate();
}

void HomeDeviceRecoveryNotice::retranslate() {
    static_cast<CountCircle*>(m_badge)->setText(badgeText(m_count));
    m_title->setText(titleFor(m_count));
    m_subtitle->setText(tr("Review unavailable entries in Devices."));
}

void HomeDeviceRecoveryNotice::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

// ---- nothing found ----------------------------------------------------------------------

namespace {

// Builds a row with a dot and a text, and hands the label back through the reference so that
// retranslate can fill it; until then the row has no text.
QWidget* instructionRow(QLabel*& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* dot = new GlyphWidget(Glyph::Circle, 8, row);
    dot->setColorFn([](const ColorScheme& c) { return c.primary; });
    h->addWidget(dot, 0, Qt::AlignTop);
    dot->setContentsMargins(0, 6, 0, 0);
    text = textLabel(TextStyle::BodyLarge, -1, row);
    text->setWordWrap(true);
    setColor(text, Theme::alpha(Theme::colors().onSurface, 0.70));
    h->addWidget(text, 1);
    return row;
}

}  // namespace

WDeviceNotFound::WDeviceNotFound(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeNoDevicesHint"));
    const ColorScheme& c = Theme::colors();
    auto* col = new QVBoxLayout(this);
    // The added 4 matches the inset at which paintEvent draws the card, so the contents keep 24
    // and 28 pixels from its visible edge and not from the widget's.
    col->setContentsMargins(24 + 4, 28 + 4, 24 + 4, 28 + 4);
    col->setSpacing(0);
    auto* circle = new QWidget(this);
    circle->setFixedSize(60, 60);
    circle->setObjectName(QStringLiteral("notFoundCircle"));
    // A radius of 30, half of the 60 pixel side, turns the square into a circle.
    circle->setStyleSheet(QStringLiteral("#notFoundCircle{background:%1;border-radius:30px;}")
                              .arg(Theme::alpha(c.primary, 0.12).name(QColor::HexArgb)));
    auto* spin = new CircularProgress(circle, 26);
    // Centres the spinner by hand, as the circle has no layout: (60 - 26) / 2 = 17.
    spin->move(17, 17);
    col->addWidget(circle, 0, Qt::AlignHCenter);
    col->addSpacing(24);
    m_title = textLabel(TextStyle::Headline7, QFont::DemiBold, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    col->addWidget(m_title);
    col->addSpacing(12);
    m_lead = textLabel(TextStyle::BodyLarge, -1, this);
    m_lead->setAlignment(Qt::AlignCenter);
    m_lead->setWordWrap(true);
    setColor(m_lead, Theme::alpha(c.onSurface, 0.70));
    col->addWidget(m_lead);
    col->addSpacing(20);
    col->addWidget(instructionRow(m_rowWifi, this));
    col->addSpacing(12);
    col->addWidget(instructionRow(m_rowVpn, this));
    retranslate();
}

// Adds the offline text and the sign-in button below the rows already there. It works once: a
// later call returns at once, and its handler is dropped in favour of the first.
void WDeviceNotFound::setOfflineMode(std::function<void()> signIn) {
    if (m_offline) return;
    // The cast holds because the constructor installs a QVBoxLayout on this widget.
    auto* col = static_cast<QVBoxLayout*>(layout());
    col->addSpacing(20);
    m_offline = textLabel(TextStyle::BodyMedium, -1, this);
    m_offline->setObjectName(QStringLiteral("offlineModeHint"));
    m_offline->setWordWrap(true);
    m_offline->setAlignment(Qt::AlignCenter);
    col->addWidget(m_offline);
    col->addSpacing(12);
    m_signIn = makeButton(ButtonKind::Outlined, QStringLiteral("offlineSignIn"), this);
    connect(m_signIn, &QPushButton::clicked, this, [signIn = std::move(signIn)] {
        // With an empty handler the button is still shown, but a click does nothing.
        if (signIn) signIn();
    });
    col->addWidget(m_signIn, 0, Qt::AlignHCenter);
    // Called only now because retranslate takes a set m_offline as the sign that m_signIn exists
    // too; between the two assignments that would not be true.
    retranslate();
}

void WDeviceNotFound::retranslate() {
    m_title->setText(tr("No new devices found yet."));
    m_lead->setText(tr("For faster connection, please check the following:"));
    m_rowWifi->setText(tr("Phone and device are connected to the same Wi-Fi network."));
    m_rowVpn->setText(tr("Turn off VPN temporarily."));
    // Both pointers stay null until setOfflineMode has run, and the constructor calls this method
    // before that.
    if (m_offline) {
        m_offline->setText(
            tr("In offline mode, modules on this network appear here by themselves and are switched "
               "directly. Sign in to see your account's modules and reach them from anywhere."));
        m_signIn->setText(tr("Sign in"));
    }
}

void WDeviceNotFound::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

void WDeviceNotFound::paintEvent(QPaintEvent*) {
    // A raised card with a tinted inner box.
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin of 4 leaves room for the shadow, which is drawn 2 pixels lower and so ends 2
    // pixels above the widget's bottom edge.
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    p.setPen(Qt::NoPen);
    // The shadow is drawn stronger on a dark scheme, at 0.30 against 0.10.
    p.setBrush(Theme::alpha(c.shadow, c.dark ? 0.30 : 0.10));
    p.drawRoundedRect(r.translated(0, 2), 12, 12);
    p.setBrush(c.dark ? c.surfaceContainer : c.surfaceContainerLowest);
    p.drawRoundedRect(r, 12, 12);
    p.setBrush(Theme::alpha(c.surfaceContainer, 0.40));
    p.drawRoundedRect(r, 10, 10);
}

// ---- empty location -----------------------------------------------------------------------

LocationEmptyState::LocationEmptyState(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeLocationEmptyState"));
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* pin = new GlyphWidget(Glyph::Pin, Size::iconL, content);
    pin->setColorFn(secondaryTextRole());
    row->addWidget(pin, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = textLabel(TextStyle::TitleSmall, QFont::DemiBold, content, QStringLiteral("locationEmptyTitle"));
    m_scope = textLabel(TextStyle::BodySmall, -1, content, QStringLiteral("locationEmptyScope"));
    // A palette role is used here in place of a fixed colour, so the text follows later palette
    // changes without further code.
    m_scope->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* l : {m_title, m_scope}) {
        l->setWordWrap(true);
        texts->addWidget(l);
    }
    row->addLayout(texts, 1);
    AppCard::Options o;
    o.margin = QMargins(0, 0, 0, 0);
    auto* card = new AppCard(content, o, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    retranslate();
}

// The label is data supplied by the owner, so retranslate leaves it alone. After a language change
// the owner has to set it again if its wording depends on the language.
void LocationEmptyState::setScopeLabel(const QString& label) { m_scope->setText(label); }
QString LocationEmptyState::scopeLabel() const { return m_scope->text(); }
QString LocationEmptyState::title() const { return m_title->text(); }

void LocationEmptyState::retranslate() { m_title->setText(tr("No modules in this location")); }

// Only the title is renewed here; the scope line keeps its text until the next setScopeLabel.
void LocationEmptyState::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

}  // namespace halvo
