/*
 * Draws one output of a module as a tile and turns clicks, long presses and keys on it into the
 * caller's commands. A tap does not change the shown state by itself: the tile spins until the
 * command ends or the limit passes, and the on or off look follows from the view model handed to
 * setOutput. The glow behind the icon is an animation whose current value paintEvent reads on each
 * repaint. A counter shared by all cells caps how many such fades run at once; a tile refused one
 * jumps straight to the end state. A locked output still shows its state but runs no command.
 */
#include "ui/home/OutputTile.h"
#include "core/util/TextForm.h"

#include "core/log/LogA.h"
#include "ui/home/Gestures.h"
#include "ui/home/HomeIcons.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/RoundedBox.h"
#include "ui/theme/Theme.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTimer>
#include <QVariantAnimation>
#include <qcoro/qcorotask.h>

namespace halvo {

// Fades running now, summed over all cells. A plain int without a lock, so cells belong to the GUI
// thread.
int OutputCell::s_fading = 0;

// The fade runs from 0 to 1 and belongs to the cell. Played backward it gives the way out, so one
// animation serves both directions.
QVariantAnimation* OutputCell::makeFade(int ms) {
    auto* fade = new QVariantAnimation(this);
    fade->setDuration(ms);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // The fade's own connection: a cell closed while it fades still counts it out.
    connect(fade, &QAbstractAnimation::stateChanged, fade,
            [](QAbstractAnimation::State now, QAbstractAnimation::State before) {
                // Counts changes into and out of Running, not calls to start(): starting a fade
                // that already runs changes no state and is not counted twice.
                if (now == QAbstractAnimation::Running) ++s_fading;
                else if (before == QAbstractAnimation::Running) --s_fading;
            });
    return fade;
}

// Whether a change may be animated. A fade under way may go on even at the cap, since it is
// already counted; a new one needs a free place and a cell that can be seen.
bool OutputCell::mayFade(const QVariantAnimation* fade) const {
    if (fade->state() == QAbstractAnimation::Running) return true;
    if (s_fading >= kMaxFading || !isVisible()) return false;
    // Some of it inside every parent up to the window: cheaper than visibleRegion(), which
    // also looks at every sibling of every parent (a long list's blocks).
    QRect r = rect();
    for (const QWidget* w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        // Moves the rectangle into the parent's coordinates and cuts it to the parent. A cell at y
        // 900 in a parent 800 high leaves nothing, so it gets no fade.
        r = r.translated(w->pos()) & w->parentWidget()->rect();
        if (r.isEmpty()) return false;
    }
    return true;
}

namespace {

const QColor kGreen = QColor::fromRgba(0xFF3ED085);
const QColor kGlow = QColor::fromRgba(0xFF5BE79C);

}  // namespace

RedesignedOutputTile::RedesignedOutputTile(const ModuleVM& vm, const ModuleDOut& out, OutputCommands commands,
                                           Clock* clock, QWidget* parent)
    : OutputCell(parent),
      m_vm(vm),
      m_out(out),
      m_commands(std::move(commands)),
      m_clock(clock ? clock : &Clock::defaultClock()) {
    setObjectName(QStringLiteral("out-%1-%2").arg(vm.mid).arg(out.id));
    setMinimumHeight(88);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_longTimer = longPressTimer(
        this,
        [this] {
            // Set before the command runs, so that the release ending this press does not count as
            // a tap too.
            m_longFired = true;
            _setPressed(false);
            _onLongPress();
        },
        m_clock);
    onContextRequest(this, [this](QPoint) {
        if (!isLocked()) _onLongPress();
    });
    m_spin = spinTimer(this, &m_spinAngle);
    m_glow = makeFade(320);
    // A frame of the fade repaints the glow's square only, not the whole tile.
    connect(m_glow, &QVariantAnimation::valueChanged, this,
            [this] { m_glowRect.isEmpty() ? update() : update(m_glowRect); });
    setOutput(vm, out);
    // A new tile starts at the end of its fade: an output already on glows at once.
    m_glow->setCurrentTime(isOn() ? 320 : 0);
}

void RedesignedOutputTile::setOutput(const ModuleVM& vm, const ModuleDOut& out) {
    // Read before m_out is replaced, else a change could not be noticed.
    const bool wasOn = isOn();
    m_vm = vm;
    m_out = out;
    setFocusPolicy(isLocked() ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(isLocked() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (isLocked()) _setPressed(false);
    if (wasOn != isOn() && mayFade(m_glow)) {
        // Turning the direction of a running fade makes it go back from where it stands, without a
        // jump; start() then does nothing more.
        m_glow->setDirection(isOn() ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_glow->start();
    } else {
        // Also reached when the on state is unchanged, so such an update arriving in mid-fade ends
        // the fade at once.
        m_glow->setCurrentTime(isOn() ? 320 : 0);
    }
    refreshAccessibility();
    update();
}

// A missing name and an empty one are treated alike: both give the numbered label.
QString RedesignedOutputTile::displayLabel() const {
    if (m_out.name && !m_out.name->isEmpty()) return *m_out.name;
    return tr("Output ") + text::plusOne(m_out.id);
}

QString RedesignedOutputTile::stateWord() const {
    if (isLocked()) return QStringLiteral("Locked");
    return isOn() ? tr("On") : tr("Off");
}

void RedesignedOutputTile::refreshAccessibility() {
    setAccessibleName(displayLabel() + QStringLiteral(", ") + stateWord());
    setToolTip(displayLabel());
}

void RedesignedOutputTile::setPending(bool on) {
    if (m_pending == on) return;
    m_pending = on;
    on ? m_spin->start() : m_spin->stop();
    update();
}

// Ignored while an earlier tap is pending, so quick double taps send one command.
void RedesignedOutputTile::_onTap() {
    if (isLocked() || m_pending || !m_commands.switchTap) return;
    setPending(true);
    // Numbers the taps so that late callbacks can be told apart. If tap 1 times out and tap 2
    // follows, the end of command 1 finds 1 against 2 and leaves the spinner of tap 2 alone; the
    // limit timer of an older tap is ignored the same way.
    const uint64_t run = ++m_run;
    // The command goes on after the limit; only the wait for it ends.
    m_clock->singleShot(kPendingLimit, this, [this, run] {
        if (run != m_run || !m_pending) return;
        LogA::i(QStringLiteral("ontap timeout"));
        setPending(false);
    });
    QCoro::connect(quietly(m_commands.switchTap(m_vm, m_out.id)), this, [this, run] {
        if (run == m_run) setPending(false);
    });
}

// Neither waits for a pending tap nor shows the spinner; nothing is done when the command ends.
void RedesignedOutputTile::_onLongPress() {
    if (isLocked() || !m_commands.switchLongTap) return;
    QCoro::connect(quietly(m_commands.switchLongTap(m_vm, m_out.id)), this, [] {});
}

void RedesignedOutputTile::_setPressed(bool pressed) {
    if (isLocked() || m_pressed == pressed) return;
    m_pressed = pressed;
    update();
}

void RedesignedOutputTile::mousePressEvent(QMouseEvent* e) {
    // The base class ignores the event, so presses with other buttons or on a locked tile go on to
    // the parent.
    if (e->button() != Qt::LeftButton || isLocked()) return QWidget::mousePressEvent(e);
    m_longFired = false;
    _setPressed(true);
    m_longTimer->start(kLongPressDelay);
    e->accept();
}

void RedesignedOutputTile::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || isLocked()) return QWidget::mouseReleaseEvent(e);
    m_longTimer->stop();
    _setPressed(false);
    // Letting go outside the tile cancels the tap, as does a long press that already fired.
    if (!m_longFired && rect().contains(e->position().toPoint())) _onTap();
    m_longFired = false;
    e->accept();
}

void RedesignedOutputTile::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A held key gives one tap; its repeats are swallowed here and do not reach the parent.
        if (e->isAutoRepeat()) return;
        _onTap();
        return;
    default: break;
    }
    QWidget::keyPressEvent(e);
}

void RedesignedOutputTile::focusOutEvent(QFocusEvent* e) {
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

void RedesignedOutputTile::changeEvent(QEvent* e) {
    // The accessible name and the tooltip are stored translated text, so they must be made again.
    if (e->type() == QEvent::LanguageChange) refreshAccessibility();
    QWidget::changeEvent(e);
}

void RedesignedOutputTile::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const bool on = isOn(), locked = isLocked();
    const QColor muted = c.onSurfaceVariant;
    QColor icon, border, labelColor = c.onSurface, wordColor;
    // Locked comes first: a locked output that is on keeps the green border and word, with only
    // its icon and label dimmed.
    if (locked) {
        icon = Theme::alpha(muted, 0.5);
        border = on ? Theme::alpha(kGreen, 0.42) : Theme::alpha(c.outlineVariant, 0.45);
        labelColor = Theme::alpha(c.onSurface, 0.55);
        wordColor = on ? kGreen : Theme::alpha(muted, 0.65);
    } else if (on) {
        icon = kGreen;
        border = Theme::alpha(kGreen, 0.42);
        wordColor = kGreen;
    } else {
        icon = Theme::alpha(muted, 0.6);
        border = Theme::alpha(c.outlineVariant, 0.45);
        wordColor = Theme::alpha(muted, 0.65);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_pressed) {
        const QPointF mid = r.center();
        // Shrinks to 97 percent about the centre while pressed: a width of 200 becomes 97 on each
        // side, 194 in all.
        r = QRectF(mid.x() - r.width() * 0.485, mid.y() - r.height() * 0.485, r.width() * 0.97, r.height() * 0.97);
    }
    const bool ring = hasFocus() && m_keyboardFocus;
    paintRoundedBox(p, r, 20, c.surface, ring ? c.primary : border, ring ? 2.0 : 1.0);

    // Icon over its glow, then the label and the state word, centred.
    const double iconSize = 26;
    const QFont labelFont = Theme::font(TextStyle::BodyMedium, QFont::Bold);
    QFont wordFont = Theme::font(TextStyle::LabelSmall, QFont::DemiBold);
    const QFontMetricsF lf(labelFont), wf(wordFont);
    // Icon, gap, label, gap and word as one block. With text heights of 20 and 15 it is 77 high,
    // so in a tile 88 high, centred at 44, it starts at 5.5.
    const double block = iconSize + 12 + lf.height() + 4 + wf.height();
    const double top = r.center().y() - block / 2;
    const QPointF iconCentre(r.center().x(), top + iconSize / 2);
    const double glow = m_glow->currentValue().toDouble();
    if (glow > 0) {
        QRadialGradient g(iconCentre, 36);
        QColor inner = kGlow;
        // Scales with the fade: halfway in the dark scheme the centre has an alpha of 0.275.
        inner.setAlphaF(float((c.dark ? 0.55 : 0.42) * glow));
        // One pixel more on each side than the circle of radius 36. Kept when the glow reaches 0,
        // so the last frame of a fade-out still repaints this square and clears it.
        m_glowRect = QRectF(iconCentre.x() - 37, iconCentre.y() - 37, 74, 74).toAlignedRect();
        QColor outer = kGlow;
        outer.setAlphaF(0);
        g.setColorAt(0, inner);
        g.setColorAt(1, outer);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(iconCentre, 36, 36);
    }
    // The output's own icon; the lamp when it has none.
    const CIcon& ci = m_out.icon ? *m_out.icon : CIcon::fromInt(30);
    drawCIcon(p, ci, true, QRectF(iconCentre.x() - iconSize / 2, top, iconSize, iconSize), icon);

    const double textWidth = r.width() - 24;
    p.setFont(labelFont);
    p.setPen(labelColor);
    const QRectF labelRect(r.left() + 12, top + iconSize + 12, textWidth, lf.height());
    p.drawText(labelRect, Qt::AlignHCenter | Qt::AlignVCenter,
               lf.elidedText(displayLabel(), Qt::ElideRight, textWidth));
    p.setFont(wordFont);
    p.setPen(wordColor);
    const QRectF wordRect(r.left() + 12, labelRect.bottom() + 4, textWidth, wf.height());
    // Lower case is for the painted word only; the accessible name keeps the word as stateWord
    // gives it.
    p.drawText(wordRect, Qt::AlignHCenter | Qt::AlignVCenter,
               wf.elidedText(QLocale().toLower(stateWord()), Qt::ElideRight, textWidth));

    if (m_pending) {
        const double d = 14;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const double x = rtl ? r.left() + 8 : r.right() - 8 - d;
        const QRectF spin(x, r.top() + 8, d, d);
        p.setPen(QPen(on ? kGreen : muted, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The
        // minus makes a growing angle turn clockwise: 90 starts the three-quarter arc at six
        // o'clock.
        p.drawArc(spin.adjusted(1, 1, -1, -1), -m_spinAngle * 16, 270 * 16);
    }
}

void RedesignedOutputTile::focusInEvent(QFocusEvent* e) {
    // The focus ring is drawn only for focus that came by keyboard, so a click leaves the normal
    // border.
    m_keyboardFocus = isKeyboardFocus(e->reason());
    update();
    QWidget::focusInEvent(e);
}

}  // namespace halvo
