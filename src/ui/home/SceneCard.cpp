/*
 * Draws a scene as a card whose avatar shows whether the module's outputs match it, and keeps a
 * label with the age of a module's last report. On the card, setData stores the models, compares
 * them and starts the grow animation when the match flips; paintEvent reads that flag and the
 * animation's progress. The name sits in a child label and is cut again when the data, the label's
 * size or the language changes. The age label rebuilds its text on a timer, on a new module and on
 * a language change.
 */
#include "ui/home/SceneCard.h"

#include "core/util/DisplayText.h"
#include "core/util/LocalText.h"
#include "ui/kit/RelativeTime.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>

namespace halvo {

namespace {
// Used both to paint the avatar and to keep the title clear of it.
constexpr int kAvatar = 40;
}

WSceneCard::WSceneCard(const SceneM& scene, const ModuleVM& vm, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("sceneTitle"));
    // A scene's name is data: markup in it shows as typed.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::TitleMedium, QFont::Bold));
    // Ignored keeps the text out of the width calculation, so a long name cannot widen the card
    // and a cut one cannot shrink it.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->installEventFilter(this);
    row->addWidget(m_title, 1);
    placeTitle();
    m_swap = new QVariantAnimation(this);
    m_swap->setDuration(250);
    m_swap->setStartValue(0.0);
    m_swap->setEndValue(1.0);
    connect(m_swap, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setData(scene, vm);
    // The card is not visible yet, so setData started no animation; this puts it at its end.
    m_swap->setCurrentTime(250);
}

void WSceneCard::setData(const SceneM& scene, const ModuleVM& vm) {
    m_scene = scene;
    m_vm = vm;
    setObjectName(QStringLiteral("scene-%1-%2").arg(vm.mid).arg(scene.id.value_or(0)));
    const bool active = sceneIsActive();
    if (active != m_active) {
        m_active = active;
        // A hidden card skips the animation and shows the new look in full when it next appears.
        if (isVisible()) m_swap->start();
    }
    showTitle();
    update();
}

void WSceneCard::showTitle() {
    const QString full = title();
    // A tile narrower than its name cut the name off mid-letter, with nothing to say it went on.
    const int width = m_title->width();
    // Before the label is shown its width is not settled, so the full name goes in; the Show and
    // Resize events seen by eventFilter cut it later.
    const QString shown =
        m_title->isVisible() && width > 0 ? m_title->fontMetrics().elidedText(full, Qt::ElideRight, width) : full;
    m_title->setText(shown);
    m_title->setToolTip(shown == full ? QString() : full);
}

bool WSceneCard::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_title && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) showTitle();
    return QWidget::eventFilter(watched, e);
}

bool WSceneCard::sceneIsActive(const SceneM& scene, const ModuleVM& vm) {
    const QList<ModuleDOut>& outs = vm.outputs();
    if (scene.outputs.isEmpty() || outs.isEmpty()) return false;
    for (const SceneOutputM& want : scene.outputs) {
        const ModuleDOut* found = nullptr;
        for (const ModuleDOut& o : outs) {
            // An entry without an id matches no output, so the scene counts as inactive.
            if (want.id && o.id == *want.id) {
                found = &o;
                break;
            }
        }
        // Compared as 64-bit values, so a large wanted value is not cut down to one that happens
        // to match.
        if (!found || !want.v || int64_t(found->state) != *want.v) return false;
    }
    return true;
}

QString WSceneCard::title() const {
    if (m_scene.name && !m_scene.name->isEmpty()) return text::forDisplay(*m_scene.name);
    return tr("Scene ") + QString::number(m_scene.id.value_or(0));
}

QSize WSceneCard::sizeHint() const {
    // In a row without a width bound: half the screen less 16, within 160..260, half as high.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double sw = s ? s->geometry().width() : 800;
    const int w = int(std::clamp(sw / 2 - 16, 160.0, 260.0));
    // Cards 180 or wider stop at 90: a screen 400 wide gives 184 by 90, not 92.
    return {w, std::clamp(w / 2, 70, 90)};
}

void WSceneCard::placeTitle() {
    // 12 from the sides, 8 from top and bottom, after the 4 of the card's own margin; the
    // avatar's side is the reading start. A layout's margins do not turn with the direction:
    // in right-to-left the title ran under the avatar.
    const int avatarSide = 16 + kAvatar + 12;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    layout()->setContentsMargins(rtl ? 16 : avatarSide, 12, rtl ? avatarSide : 16, 12);
    // A Latin name on a right-to-left card starts beside the avatar too, not at the far side.
    m_title->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
}

void WSceneCard::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LayoutDirectionChange) placeTitle();
    if (e->type() == QEvent::LanguageChange) showTitle();
    QWidget::changeEvent(e);
}

void WSceneCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c.dark ? c.surfaceContainer : c.surfaceContainerLowest);
    p.drawRoundedRect(card, 16, 16);
    // The holder: filled when active, outlined otherwise; the new look grows in.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? card.right() - 12 - kAvatar : card.left() + 12;
    const QPointF centre(x + kAvatar / 2.0, card.center().y());
    const double t = m_swap->currentValue().toDouble();
    // Only a running animation scales the mark; otherwise it is drawn at full size.
    const double scale = m_swap->state() == QAbstractAnimation::Running ? t : 1.0;
    const double r = kAvatar / 2.0 * scale;
    if (m_active) {
        p.setBrush(c.primaryContainer);
        p.drawEllipse(centre, r, r);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Theme::alpha(c.primary, 0.55), 1.5));
        // Half the pen's 1.5 comes off the radius, so the outline's outer edge matches the filled
        // circle.
        p.drawEllipse(centre, r - 0.75, r - 0.75);
    }
    const QColor icon = m_active ? c.onPrimaryContainer : Theme::alpha(c.primary, 0.55);
    const double g = 24 * scale;
    Glyphs::paint(p, Glyph::Grid, QRectF(centre.x() - g / 2, centre.y() - g / 2, g, g), icon);
}

// ---- last update -----------------------------------------------------------------------

WLastUpdate::WLastUpdate(const ModuleVM& vm, QFont font, Clock* clock, QWidget* parent)
    : QLabel(parent), m_vm(vm), m_clock(clock ? clock : &Clock::defaultClock()) {
    setObjectName(QStringLiteral("lastUpdate"));
    setTextFormat(Qt::PlainText);
    setFont(font);
    Timer* t = m_clock->createTimer(this);
    connect(t, &Timer::timeout, this, &WLastUpdate::rebuild);
    t->start(kRefresh);
    rebuild();
}

void WLastUpdate::setModule(const ModuleVM& vm) {
    m_vm = vm;
    rebuild();
}

QString WLastUpdate::textFor(const ModuleVM& vm, Micros now) {
    // Without a report time the text stays empty, even when the last state timed out.
    if (!vm.uat) return QString();
    QString out = tr("Updated ") + relativeAgo(*vm.uat, now);
    if (vm.timedOut.value_or(false)) out += QStringLiteral(" - ") + tr("Update failed");
    return out;
}

void WLastUpdate::rebuild() { setText(textFor(m_vm, m_clock->now())); }

void WLastUpdate::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) rebuild();
    QLabel::changeEvent(e);
}

}  // namespace halvo
