/*
 * Draws the pieces a Wi-Fi setup page is built from: a selectable card, a row for one scanned
 * network, and a cross-fade for a box whose content changes. Card and row let the mouse through
 * their child widgets, so a click anywhere lands on the button itself; both keep a selected flag
 * that the caller sets and that steers their painting. The fade works in a fixed order: capture()
 * takes a picture of the old content, the caller changes the box, then run() fades the picture out
 * over the new content. Each fade ends in done(), which also sets the box's final visibility.
 */
#include "ui/module/network/NetworkParts.h"

#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

namespace halvo::netsetup {

namespace {
QColor netPrimary(const ColorScheme& c) { return c.primary; }
QColor netOnSurface(const ColorScheme& c) { return c.onSurface; }
QColor netMuted(const ColorScheme& c) { return c.onSurfaceVariant; }

// The old look of a cross-fading box, drawn over the box at a falling opacity; clicks go
// through to the new content below.
class FadeCover final : public QWidget {
public:
    // Meant to be a sibling of the fading box rather than its child, so the opacity effect on the
    // box does not fade the cover too.
    FadeCover(QPixmap picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture)) {
        setObjectName(QStringLiteral("crossFadeCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    void setOpacity(double opacity) {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    double m_opacity = 1.0;
};
}  // namespace

// Maps a strength in dBm to bars: -50 gives level 3, -60 level 2, -70 level 1, and -85 level 1
// with the alert mark. Zero is tested first, since it would otherwise pass the -55 check and show
// as the strongest signal.
GlyphLook signalLook(int64_t rssi) {
    GlyphLook look;
    look.kind = GlyphKind::wifi;
    look.size = 22;
    look.color = Theme::colors().onSurfaceVariant;
    if (rssi == 0 || rssi < -78) {
        look.level = 1;
        look.fault = GlyphFault::alert;
    } else if (rssi >= -55) {
        look.level = 3;
    } else if (rssi >= -67) {
        look.level = 2;
    } else {
        look.level = 1;
    }
    return look;
}

// ---- mode card -------------------------------------------------------------------------------

ModeCard::ModeCard(Glyph icon, const QString& objectName, QWidget* parent) : PaintedButton(objectName, parent) {
    // A click does not toggle the card; its selected look changes only through setSelected().
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    row->setSpacing(Space::m);
    m_icon = new GlyphWidget(icon, 24, this);
    m_icon->setColorFn(netPrimary);
    auto* disc = new QWidget(this);
    disc->setFixedSize(44, 44);
    auto* discLayout = new QHBoxLayout(disc);
    // Margins of 10 on both sides of the 44 pixel disc leave exactly 24 for the icon.
    discLayout->setContentsMargins(10, 10, 10, 10);
    discLayout->addWidget(m_icon);
    // paintEvent() finds the disc by this name, built from the card's own object name. Renaming
    // the card alone would make the circle vanish.
    disc->setObjectName(objectName + QStringLiteral("Icon"));
    // The attribute covers the disc's children too, which is why the icon is not in the loop
    // below.
    disc->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(disc, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m_title = new TintLabel({}, Theme::font(TextStyle::TitleSmall, QFont::DemiBold), netOnSurface, this);
    m_description = new TintLabel({}, Theme::font(TextStyle::BodySmall), netMuted, this);
    m_description->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    m_check = new GlyphWidget(Glyph::Check, 20, this);
    m_check->setColorFn(netPrimary);
    m_check->setVisible(false);
    row->addWidget(m_check, 0, Qt::AlignVCenter);
    for (QWidget* w :
         {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_check)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ModeCard::setTexts(const QString& title, const QString& description) {
    m_title->setText(title);
    m_description->setText(description);
    setAccessibleName(title);
    setAccessibleDescription(description);
}

// Changes this card alone; whoever selects one card has to deselect the other.
void ModeCard::setSelected(bool selected) {
    m_selected = selected;
    m_check->setVisible(selected);
    update();
}

void ModeCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 pixel border is centred on this rectangle's edge, so an inset of 1 keeps it from being
    // cut off at the widget's bounds.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = m_selected ? Theme::alpha(c.primary, 0.10) : (c.dark ? c.surfaceContainer : c.surfaceContainerLowest);
    if (hovered()) fill = Theme::blend(c.onSurface, fill, 0.04);
    p.setPen(QPen(m_selected || keyboardFocus() ? c.primary : c.outlineVariant, m_selected || keyboardFocus() ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, Radius::xl, Radius::xl);
    // Keyboard focus: a second ring inside the border, which the selected card's border
    // alone would not tell apart.
    if (keyboardFocus()) {
        p.setPen(QPen(Theme::alpha(c.primary, 0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        // The radius shrinks along with the inset, so the inner ring's corners run nearly parallel
        // to the border's.
        p.drawRoundedRect(r.adjusted(3.5, 3.5, -3.5, -3.5), Radius::xl - 3, Radius::xl - 3);
    }
    // The icon's circle.
    const QWidget* disc = findChild<QWidget*>(objectName() + QStringLiteral("Icon"));
    // The disc is a direct child, so its geometry is already in the card's coordinates. The card
    // paints before its children, which puts the icon on top of the circle.
    if (disc) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.primary, m_selected ? 0.18 : 0.10));
        p.drawEllipse(QRectF(disc->geometry()));
    }
}

// ---- network row -----------------------------------------------------------------------------

NetworkRow::NetworkRow(const WifiNetworkM& network, bool selected, QWidget* parent)
    : PaintedButton(QStringLiteral("wifi-network-") + network.ssid, parent), m_network(network) {
    setCursor(Qt::PointingHandCursor);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
    m_row->setSpacing(Space::m);
    auto* signal = new TransportGlyph(signalLook(network.rssi), this);
    m_row->addWidget(signal, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m_name = new TintLabel({}, Theme::font(TextStyle::BodyLarge), netOnSurface, this);
    // Network names read left to right and are shown as they are, on one line.
    m_name->setLeftToRight(true);
    // With the width hint ignored, a long name cannot widen the row, and setting a shortened text
    // does not change the label's width and trigger another resize.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_name);
    auto* detailRow = new QHBoxLayout;
    detailRow->setSpacing(Space::xs);
    auto* lock = new GlyphWidget(Glyph::LockOpen, 14, this);
    lock->setColorFn(netMuted);
    if (network.requiresPassword()) {
        auto* closed = new GlyphWidget(Glyph::Lock, 14, this);
        closed->setColorFn(netMuted);
        detailRow->addWidget(closed);
        // This glyph is in no layout here, so left visible it would sit in the row's top left
        // corner.
        lock->hide();
    } else {
        detailRow->addWidget(lock);
    }
    m_detail = new TintLabel(detailText(), Theme::font(TextStyle::BodySmall), netMuted, this);
    detailRow->addWidget(m_detail, 1);
    texts->addLayout(detailRow);
    m_row->addLayout(texts, 1);
    for (QWidget* w : findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(network.ssid);
    m_name->installEventFilter(this);
    // Comes last because it needs the row layout and the name label, and because its call to
    // elideName() gives the label its first text.
    setSelected(selected);
}

// Creates the check mark on demand and removes it again, so calling this twice with the same value
// adds no second mark.
void NetworkRow::setSelected(bool selected) {
    m_selected = selected;
    m_name->setFont(Theme::font(TextStyle::BodyLarge, selected ? QFont::Bold : QFont::Normal));
    m_name->setColorRole(selected ? ColorRole(netPrimary) : ColorRole(netOnSurface));
    if (selected && !m_check) {
        auto* check = new GlyphWidget(Glyph::Check, 20, this);
        check->setColorFn(netPrimary);
        check->setObjectName(objectName() + QStringLiteral("Check"));
        // The constructor's loop over the children has already run or has not seen this widget, so
        // the attribute is set here as well.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(check, 0, Qt::AlignVCenter);
        m_check = check;
    } else if (!selected && m_check) {
        // Out of the tree at once, so a look-up by name no longer finds it.
        m_check->hide();
        m_check->setParent(nullptr);
        m_check->deleteLater();
        m_check = nullptr;
    }
    setAccessibleDescription(selected ? QCoreApplication::translate("halvo::ModuleNetworkSettingsV", "Selected") +
                                            u' ' + detailText()
                                      : detailText());
    // Bold text is wider than normal text, so the name has to be shortened anew after the font
    // change.
    elideName();
    update();
}

// For a protected network at -61 this gives "Password required · -61 dBm", with invisible isolate
// characters around the strength.
QString NetworkRow::detailText() const {
    const QString kind = m_network.requiresPassword()
                             ? QCoreApplication::translate("halvo::ModuleNetworkSettingsV", "Password required")
                             : QCoreApplication::translate("halvo::ModuleNetworkSettingsV", "Open network");
    // The strength reads left to right inside right-to-left text.
    return kind + QStringLiteral(" · ") + QChar(0x2066) + QString::number(m_network.rssi) + QStringLiteral(" dBm") +
           QChar(0x2069);
}

// ---- cross-fade ------------------------------------------------------------------------------

namespace {
bool& fadesHeld() {
    static bool held = false;
    return held;
}
}  // namespace

// Read once, when a fade starts: a held fade stays paused at its beginning until finish() or the
// next capture() ends it. Changing the flag neither pauses nor resumes a fade already under way.
void CrossFade::setHeld(bool held) { fadesHeld() = held; }

CrossFade::CrossFade(QWidget* box) : QObject(box), m_box(box), m_animation(new QVariantAnimation(this)) {
    m_animation->setDuration(kDurationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { step(v.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &CrossFade::done);
}

// A paused fade counts as running, so finish() ends held fades too.
bool CrossFade::isRunning() const { return m_animation->state() != QAbstractAnimation::Stopped; }

void CrossFade::finish() {
    if (!isRunning()) return;
    // Jumping to the end stops the animation, which ends the fade.
    m_animation->setCurrentTime(m_animation->totalDuration());
    // Stopping an animation short of its end does not emit finished, so done() is called directly.
    // A second call to done() does no harm, as it clears its pointers.
    if (isRunning()) {
        m_animation->stop();
        done();
    }
}

// Call before the content changes. An earlier fade is ended first, so the picture shows settled
// content rather than a half-transparent box. A hidden or empty box leaves no picture, and run()
// then only fades the new content in.
void CrossFade::capture() {
    finish();
    m_picture = QPixmap();
    if (m_box->isVisible() && m_box->height() > 0) m_picture = m_box->grab();
}

// Call after the content has changed; shown tells whether the box stays visible afterwards. With
// nothing to fade, or with the window not on screen, the end state is applied at once.
void CrossFade::run(bool shown) {
    m_shownAfter = shown;
    QWidget* parent = m_box->parentWidget();
    if ((m_picture.isNull() && !shown) || !parent || !m_box->window()->isVisible()) {
        m_picture = QPixmap();
        done();
        return;
    }
    // Needed when fading out as well: the box keeps its place in the layout until done() hides it.
    m_box->setVisible(true);
    if (!m_picture.isNull()) {
        // Holds the old height during the fade, so shorter new content does not make everything
        // below jump. The size is in logical pixels: a grab 300 pixels high at a ratio of 2 gives
        // 150.
        m_box->setMinimumHeight(m_picture.deviceIndependentSize().toSize().height());
        auto* cover = new FadeCover(m_picture, parent);
        m_cover = cover;
        cover->setGeometry(QRect(m_box->pos(), m_picture.deviceIndependentSize().toSize()));
        cover->show();
        cover->raise();
    }
    if (shown) {
        m_effect = new QGraphicsOpacityEffect(m_box);
        // Starts fully transparent, so the new content does not flash before the first step.
        m_effect->setOpacity(0.0);
        m_box->setGraphicsEffect(m_effect);
    }
    // The cover has its own copy. Clearing this one keeps a later run() without capture() from
    // showing an outdated picture.
    m_picture = QPixmap();
    m_animation->start();
    if (fadesHeld()) m_animation->pause();
}

// At 0.25 the new content is a quarter opaque and the old picture three quarters. The cover is
// moved on each step because the layout may shift the box meanwhile.
void CrossFade::step(double t) {
    if (m_effect) m_effect->setOpacity(t);
    if (auto* cover = static_cast<FadeCover*>(m_cover.data())) {
        cover->move(m_box->pos());
        cover->setOpacity(1.0 - t);
    }
}

void CrossFade::done() {
    if (m_cover) {
        m_cover->hide();
        m_cover->deleteLater();
    }
    m_cover = nullptr;
    // Removing the effect also deletes it, so the pointer is cleared right after.
    if (m_effect) m_box->setGraphicsEffect(nullptr);
    m_effect = nullptr;
    // Lifts the height held by run(), and would also drop any minimum height set on the box
    // elsewhere.
    m_box->setMinimumHeight(0);
    m_box->setVisible(m_shownAfter);
}

// Always shortens the full name from the network, not the label's current text, so a widened row
// shows more of it again. The floor of 40 covers a label that has not been laid out yet.
void NetworkRow::elideName() {
    const int width = std::max(40, m_name->width());
    m_name->setText(m_name->fontMetrics().elidedText(m_network.ssid, Qt::ElideRight, width));
}

// The label's width is known only once the layout has run, and it changes when the check mark
// comes or goes. The event is passed on, not consumed.
bool NetworkRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name && event->type() == QEvent::Resize) elideName();
    return PaintedButton::eventFilter(watched, event);
}

void NetworkRow::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    QColor fill = m_selected ? Theme::alpha(c.primary, 0.08) : QColor(Qt::transparent);
    // Hover replaces the selection tint here, whereas the card mixes its hover tint into the fill.
    if (hovered()) fill = Theme::alpha(c.onSurface, 0.05);
    p.fillRect(rect(), fill);
    if (keyboardFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.primary, 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

}  // namespace halvo::netsetup
