/*
 * Makes, paints and runs the cards for outputs, inputs and sensor values. The static functions
 * ending in Fields translate module state into a plain Fields value; the constructor or
 * setFields() takes it, and paintEvent() draws everything by hand from it and the animation
 * values. A tap, a key, a held press or a context request ends in run(), which starts the card's
 * action and shows a spinner until it finishes or the wait limit passes. The place of the last
 * press is one static point shared by all cards, because the long-press menu opens there.
 */
#include "ui/home/DeviceCard.h"
#include "core/util/TextForm.h"

#include "core/log/LogA.h"
#include "ui/home/Gestures.h"
#include "ui/home/HomeIcons.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/RoundedBox.h"
#include "ui/theme/Theme.h"

#include <QEasingCurve>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace halvo {

namespace {

constexpr double kAvatar = 40;

}  // namespace

QPoint DeviceCard::_tapPos;

// The emphasis animation has to exist before setFields(), which reads its state. Without a clock
// the default one is used, and it drives both the long press and the wait limit.
DeviceCard::DeviceCard(Fields f, Clock* clock, QWidget* parent)
    : OutputCell(parent), m_clock(clock ? clock : &Clock::defaultClock()) {
    setMinimumHeight(60);
    setAttribute(Qt::WA_Hover);
    m_longTimer = longPressTimer(
        this,
        [this] {
            // Marks the press as used up, so that the release that follows does not count as a tap
            // too.
            m_longFired = true;
            _onLongPress();
        },
        m_clock);
    // A context request has no left press before it, so it stores its own position for the menu.
    onContextRequest(this, [this](QPoint at) {
        if (!longPressOffered()) return;
        _tapPos = at;
        _onLongPress();
    });
    m_spin = spinTimer(this, &m_spinAngle);
    m_emphasis = makeFade(240);
    m_emphasis->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_emphasis, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setFields(std::move(f));
    // Puts the emphasis at its end state, so a card that is already on appears warm at once and
    // does not fade in.
    m_emphasis->setCurrentTime(m_f.emphasizeState && m_f.state ? 240 : 0);
}

// Takes new content for an existing card. The fields are replaced even when the look is unchanged,
// because the callbacks are not part of the comparison and may hold a newer module; only the
// repaint is saved.
void DeviceCard::setFields(Fields f) {
    const bool wasWarm = m_f.emphasizeState && m_f.state;
    // A module's packet hands every card of the block its fields again; those that look as
    // they did are not painted again.
    const bool sameLook = f.title == m_f.title && f.value == m_f.value && f.state == m_f.state &&
                          f.icon == m_f.icon && f.icon2 == m_f.icon2 && f.glyph == m_f.glyph && f.tone == m_f.tone &&
                          f.statusDot == m_f.statusDot && f.centerContentOnWide == m_f.centerContentOnWide &&
                          f.emphasizeState == m_f.emphasizeState && f.enableGestures == m_f.enableGestures;
    m_f = std::move(f);
    const bool warm = m_f.emphasizeState && m_f.state;
    // A change of warmth fades when fading is allowed. Otherwise the value jumps to its end,
    // unless a fade is running: that one is left to finish, so repeated packets with the same
    // state do not cut it short.
    if (warm != wasWarm && mayFade(m_emphasis)) {
        m_emphasis->setDirection(warm ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_emphasis->start();
    } else if (m_emphasis->state() != QAbstractAnimation::Running) {
        m_emphasis->setCurrentTime(warm ? 240 : 0);
    }
    // A card with nothing to run takes no keyboard focus and shows no hand cursor.
    const bool any = m_f.enableGestures && (m_f.onTap || m_f.onLongPress);
    setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(any ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(m_f.title + QStringLiteral(", ") + m_f.value);
    setToolTip(m_f.title);
    if (!sameLook) update();
}

// An output that is locked or hidden, with ul or hd equal to 1, shows "Locked", gets no callbacks
// and has its gestures switched off. Its state is still passed on, so a locked output that is on
// keeps the warm look.
DeviceCard::Fields DeviceCard::outputFields(const ModuleVM& vm, const ModuleDOut& out, bool enableGestures,
                                            const OutputCommands& commands) {
    const bool locked = out.ul.value_or(0) == 1 || out.hd.value_or(0) == 1;
    Fields f;
    f.title =
        out.name && !out.name->isEmpty() ? *out.name : tr("Output") + QStringLiteral(" ") + text::plusOne(out.id);
    f.value = locked ? QStringLiteral("Locked") : (out.state == 1 ? tr("On") : tr("Off"));
    f.state = out.state == 1;
    f.icon = out.icon ? out.icon : &CIcon::fromInt(30);
    f.icon2 = f.icon;
    f.centerContentOnWide = true;
    f.emphasizeState = true;
    f.enableGestures = enableGestures && !locked;
    if (!locked) {
        const int64_t id = out.id;
        // The callbacks hold copies of the module and the id, so they do not depend on the
        // references given here. Without a switch command the tap stays empty, while the long
        // press still offers its menu.
        if (commands.switchTap) f.onTap = [vm, id, tap = commands.switchTap] { return tap(vm, id); };
        f.onLongPress = [vm, id, commands] { return _onCardLongPress(vm, id, commands); };
    }
    return f;
}

DeviceCard* DeviceCard::output(const ModuleVM& vm, const ModuleDOut& out, bool enableGestures,
                               const OutputCommands& commands, Clock* clock, QWidget* parent) {
    auto* card = new DeviceCard(outputFields(vm, out, enableGestures, commands), clock, parent);
    card->setObjectName(QStringLiteral("out-%1-%2").arg(vm.mid).arg(out.id));
    return card;
}

// Inputs have no tap action, only a long press, and that only if the settings command is given.
DeviceCard::Fields DeviceCard::inputFields(const ModuleVM& vm, const ModuleDIn& in, bool enableGestures,
                                           const OutputCommands& commands) {
    Fields f;
    f.title =
        in.name && !in.name->isEmpty() ? *in.name : tr("Input") + QStringLiteral(" ") + text::plusOne(in.id);
    f.value = in.state == 1 ? tr("On") : tr("Off");
    // The linked output is the one named by o, or else the one with the input's own id. If the
    // module has it, its name follows the state, as in "On - Pump"; if not, the state stands
    // alone.
    if (const std::optional<ModuleDOut> linked = vm.getSwichById(in.o.value_or(in.id))) {
        const QString name = linked->name && !linked->name->isEmpty()
                                 ? *linked->name
                                 : tr("Output") + QStringLiteral(" ") + text::plusOne(linked->id);
        f.value += QStringLiteral(" - ") + name;
    }
    f.state = in.state == 1;
    f.icon = in.icon ? in.icon : &CIcon::input();
    f.icon2 = f.icon;
    f.tone = CardTone::secondary;
    f.statusDot = true;
    f.enableGestures = enableGestures;
    if (commands.openInputSettings) {
        const int64_t id = in.id;
        f.onLongPress = [vm, id, open = commands.openInputSettings] { return open(vm, id); };
    }
    return f;
}

DeviceCard* DeviceCard::input(const ModuleVM& vm, const ModuleDIn& in, bool enableGestures,
                              const OutputCommands& commands, Clock* clock, QWidget* parent) {
    auto* card = new DeviceCard(inputFields(vm, in, enableGestures, commands), clock, parent);
    card->setObjectName(QStringLiteral("in-%1-%2").arg(vm.mid).arg(in.id));
    return card;
}

// A sensor has no off state. With state always true the avatar is filled and the status dot has
// the success colour. No icon is set, so the painter uses the glyph.
DeviceCard::Fields DeviceCard::sensorFields(const SensorValueVM& value) {
    Fields f;
    f.title = value.type ? SensorType_t::toStringFa(value.type->code) : tr("Unknown");
    f.value = value.to_string_for_ui();
    f.state = true;
    f.glyph = Glyph::Sensor;
    f.statusDot = true;
    return f;
}

DeviceCard* DeviceCard::sensor(const SensorValueVM& value, Clock* clock, QWidget* parent) {
    auto* card = new DeviceCard(sensorFields(value), clock, parent);
    card->setObjectName(QStringLiteral("sensor-%1-%2").arg(value.sensorId).arg(value.valueIndex));
    return card;
}

// Splits the row into 2, 3 or 4 columns after taking off 16 for the margins and 8 for each gap. At
// 1200 that is (1200 - 16 - 24) / 4 = 290, at 400 it is (400 - 16 - 8) / 2 = 188. Very small
// windows give 0, not a negative width.
double DeviceCard::groupItemWidth(double windowWidth) {
    const int n = windowWidth >= 1200 ? 4 : windowWidth >= 900 ? 3 : 2;
    return std::max(0.0, (windowWidth - 16 - 8.0 * (n - 1)) / n);
}

// Always returns a box, so the caller can place it without a check. A group may refer to something
// the module does not have or that is hidden; the box then shrinks to 0 by 0 and takes no room.
QWidget* DeviceCard::from_groupitem(const GroupItemM& item, const ModuleVM& vm, double windowWidth, QWidget* parent) {
    auto* box = new QWidget(parent);
    const QString idText = item.id ? QString::number(*item.id) : QStringLiteral("null");
    box->setObjectName(QStringLiteral("groupItem-%1-%2").arg(item.t).arg(idText));
    QWidget* content = nullptr;
    const OutputCommands none;
    // A missing id becomes -1 for the lookups, while the object name says "null".
    const int64_t id = item.id.value_or(-1);
    auto notImplemented = [&] {
        auto* l =
            new QLabel(QStringLiteral("Not Implemented ") + idText + QStringLiteral(" ") + QString::number(item.t),
                       box);
        l->setObjectName(QStringLiteral("groupItemUnknown"));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    switch (item.t) {
    case GroupItemM::Output:
        if (const auto out = vm.getSwichById(id); out && out->hd.value_or(0) != 1)
            content = output(vm, *out, false, none, nullptr, box);
        break;
    case GroupItemM::Input:
        if (const ModuleDIn* in = vm.getDinById(id)) content = input(vm, *in, false, none, nullptr, box);
        break;
    case GroupItemM::SensorValue:
    case GroupItemM::Sensor:
        // The two sensor kinds share the lookup but differ when it fails: Sensor shows the
        // placeholder text, SensorValue leaves the box empty.
        if (const auto v = vm.getSensorById(id, item.id2.value_or(0))) content = sensor(*v, nullptr, box);
        else if (item.t == GroupItemM::Sensor) content = notImplemented();
        break;
    default: content = notImplemented();
    }
    if (!content) {
        box->setFixedSize(0, 0);
        return box;
    }
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    box->setFixedSize(int(groupItemWidth(windowWidth)), 86);
    return box;
}

// Opens the menu and runs the chosen command. Arguments come by value, since the coroutine waits
// for the user and the card's fields may be replaced meanwhile. The menu is part of the action
// that run() waits for, so the spinner is on while it is open. The menu position is read before
// the wait, so a later press elsewhere does not move it.
QCoro::Task<> DeviceCard::_onCardLongPress(ModuleVM vm, int64_t outputId, OutputCommands commands) {
    enum class Choice { TimedOn, Settings };
    QList<MenuEntry<Choice>> entries{{Choice::TimedOn, tr("Timed Command")}, {Choice::Settings, tr("Output Settings")}};
    const std::optional<Choice> choice = co_await PopupMenu::show_menu<Choice>(_tapPos, std::move(entries));
    if (!choice) co_return;
    if (*choice == Choice::TimedOn) {
        if (commands.switchLongTap) {
            QCoro::Task<> t = commands.switchLongTap(vm, outputId);
            co_await std::move(t);
        }
        co_return;
    }
    // Settings open only for an output that the module copy contains.
    if (!vm.getSwichById(outputId) || !commands.openSettings) co_return;
    QCoro::Task<> t = commands.openSettings(vm, outputId);
    co_await std::move(t);
}

// Centring needs a window of at least 720 and a card of at least 340, besides the flag in the
// fields. paintEvent() compares this very string, so a changed key must be changed there too.
QString DeviceCard::layoutKey() const {
    const bool wide = window() && window()->width() >= 720;
    return m_f.centerContentOnWide && wide && width() >= 340 ? QStringLiteral("device-card-wide-centered-layout")
                                                             : QStringLiteral("device-card-list-tile-layout");
}

void DeviceCard::setPending(bool on) {
    if (m_pending == on) return;
    m_pending = on;
    on ? m_spin->start() : m_spin->stop();
    update();
}

// Starts the action and keeps the card pending until the action ends or the limit passes,
// whichever comes first. Each start gets its own number, and both endings compare it. If run 1
// hits the limit and run 2 has begun, the late end of run 1 finds 2 in m_run and leaves the new
// spinner alone.
void DeviceCard::run(const Action& action, const char* timeoutLine) {
    setPending(true);
    const uint64_t run = ++m_run;
    const QString line = QString::fromLatin1(timeoutLine);
    // Only the wait ends at the limit; the command goes on and its result still lands.
    m_clock->singleShot(kPendingLimit, this, [this, run, line] {
        if (run != m_run || !m_pending) return;
        LogA::i(line);
        setPending(false);
    });
    // The card is the context of the callback, so a card deleted before the action ends is not
    // called back.
    QCoro::connect(quietly(action()), this, [this, run] {
        if (run == m_run) setPending(false);
    });
}

void DeviceCard::_onTap() {
    if (!tapOffered()) return;
    run(m_f.onTap, "ontap timeout");
}

void DeviceCard::_onLongPress() {
    if (!longPressOffered()) return;
    run(m_f.onLongPress, "onlongpress timeout");
}

// Only the left button is handled. The long-press timer is started just for cards that offer the
// gesture.
void DeviceCard::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    // Every card keeps where the last press went down, gestures or not.
    _tapPos = e->globalPosition().toPoint();
    m_longFired = false;
    if (longPressOffered()) m_longTimer->start(kLongPressDelay);
    e->accept();
}

void DeviceCard::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    m_longTimer->stop();
    // The tap needs a release inside the card and no long press before it; sliding off the card
    // before letting go cancels it.
    if (!m_longFired && rect().contains(e->position().toPoint())) _onTap();
    m_longFired = false;
    e->accept();
}

void DeviceCard::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
        // A held key would repeat the command, so repeats are swallowed and not passed on.
        if (!e->isAutoRepeat()) _onTap();
        return;
    }
    QWidget::keyPressEvent(e);
}

void DeviceCard::focusInEvent(QFocusEvent* e) {
    // The ring is for keyboard focus; focus gained by a click leaves the card without it.
    m_ring = isKeyboardFocus(e->reason());
    update();
    QWidget::focusInEvent(e);
}

void DeviceCard::focusOutEvent(QFocusEvent* e) {
    m_ring = false;
    update();
    QWidget::focusOutEvent(e);
}

void DeviceCard::setDimmed(bool dimmed) {
    if (dimmed == m_dimmed) return;
    m_dimmed = dimmed;
    update();
}

// Draws from back to front: shadow, frame, avatar, status dot, title, value line and spinner. The
// emphasis value t runs from 0, plain, to 1, warm, and mixes the frame colours on the way.
void DeviceCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const double t = m_emphasis->currentValue().toDouble();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dimmed) p.setOpacity(kDimOpacity);
    // The 6 pixels left free at the bottom are for the shadow, which moves down by up to 5 and so
    // stays inside the widget.
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -6);
    // Frame: surface warming to the primary container; with emphasis a border and a shadow.
    const QColor warm = Theme::blend(c.primaryContainer, c.surface, c.dark ? 0.34 : 0.26);
    QColor bg;
    bg.setRgbF(c.surface.redF() + (warm.redF() - c.surface.redF()) * float(t),
               c.surface.greenF() + (warm.greenF() - c.surface.greenF()) * float(t),
               c.surface.blueF() + (warm.blueF() - c.surface.blueF()) * float(t));
    // While it warms up or cools down every frame has a colour of its own: drawn directly
    // then, so the shared pieces of the settled looks stay few.
    const bool settled = m_emphasis->state() != QAbstractAnimation::Running;
    const auto box = [&p, settled](const QRectF& r, const QColor& fill, const QPen& pen) {
        const QColor line = pen.style() == Qt::NoPen ? QColor() : pen.color();
        if (settled) {
            paintRoundedBox(p, r, 16, fill, line, pen.style() == Qt::NoPen ? 0 : pen.widthF());
            return;
        }
        p.setPen(pen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 16, 16);
    };
    if (m_f.emphasizeState && t > 0)
        box(r.translated(0, 5 * t), Theme::alpha(c.primary, (c.dark ? 0.16 : 0.12) * t * 0.6), Qt::NoPen);
    QPen border = Qt::NoPen;
    if (m_f.emphasizeState) {
        const QColor from = Theme::alpha(c.outlineVariant, 0.36), to = Theme::alpha(c.primary, 0.62);
        QColor bc;
        bc.setRgbF(from.redF() + (to.redF() - from.redF()) * float(t),
                   from.greenF() + (to.greenF() - from.greenF()) * float(t),
                   from.blueF() + (to.blueF() - from.blueF()) * float(t),
                   from.alphaF() + (to.alphaF() - from.alphaF()) * float(t));
        border = QPen(bc, 1 + 0.35 * t);
    }
    // The focus ring takes the place of the emphasis border, so the two are never drawn on top of
    // each other.
    if (m_ring && hasFocus()) border = QPen(c.primary, 2);
    box(r, bg, border);

    // Content: the holder, 12 further the title over the value line, the spinner at the end.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QFont titleFont = Theme::font(TextStyle::TitleMedium, QFont::Bold);
    const bool warmText = m_f.emphasizeState && m_f.state;
    const QFont valueFont = Theme::font(TextStyle::BodySmall, warmText ? QFont::Bold : QFont::DemiBold);
    const QFontMetricsF tf(titleFont), vf(valueFont);
    const double pad = 12;
    const double spinner = m_pending ? 8 + 20 : 0;
    // Room for the text after padding, avatar, gap and spinner. With a frame 200 wide it is 200 -
    // 24 - 40 - 12 = 124, and 96 while pending, as the spinner takes 20 and a gap of 8.
    const double avail = r.width() - 2 * pad - kAvatar - 12 - spinner;
    const double textW = std::max(0.0, avail);
    const bool centred = layoutKey() == QLatin1String("device-card-wide-centered-layout");
    double groupW = kAvatar + 12 + textW + spinner;
    // When centred, the group shrinks to its natural text width. The extra 11 on the value line is
    // the 6 wide dot and a gap of 5.
    if (centred) {
        const double natural = std::max(tf.horizontalAdvance(m_f.title), vf.horizontalAdvance(m_f.value) + 11);
        groupW = kAvatar + 12 + std::min(textW, natural) + spinner;
    }
    const double startX = centred ? r.center().x() - groupW / 2 : (rtl ? r.right() - pad - groupW : r.left() + pad);
    // Maps an offset from the reading start to a left edge. In right to left it counts from the
    // other end of the group, so the parts below are placed once for both directions.
    auto xs = [&](double offset, double w) { return rtl ? startX + groupW - offset - w : startX + offset; };
    const double cy = r.center().y();
    const QRectF holder(xs(0, kAvatar), cy - kAvatar / 2, kAvatar, kAvatar);
    // Without a second icon the card is drawn as on whatever its state, since it has nothing to
    // show for off.
    const bool on = m_f.state || !m_f.icon2;
    const QColor toneC = m_f.tone == CardTone::primary ? c.primary : c.secondary;
    const QColor toneOn = m_f.tone == CardTone::primary ? c.onPrimaryContainer : c.onSecondaryContainer;
    const QColor toneFill = m_f.tone == CardTone::primary ? c.primaryContainer : c.secondaryContainer;
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(toneFill);
        // The inset is half of the 1.5 pen used for the hollow ring, which keeps the stroke inside
        // the 40 square and gives both forms the same base circle.
        p.drawEllipse(holder.adjusted(0.75, 0.75, -0.75, -0.75));
    } else {
        p.setPen(QPen(Theme::alpha(toneC, 0.55), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(holder.adjusted(0.75, 0.75, -0.75, -0.75));
    }
    const CIcon* icon = on ? m_f.icon : m_f.icon2;
    if (!icon && m_f.glyph != Glyph::None) {
        Glyphs::paint(p, m_f.glyph, QRectF(holder.center().x() - 12, holder.center().y() - 12, 24, 24), toneOn);
    } else if (icon) {
        const QColor ic = on ? toneOn
                             : (m_f.tone == CardTone::primary ? Theme::alpha(c.onSurfaceVariant, 0.58)
                                                              : Theme::alpha(c.secondary, 0.55));
        drawCIcon(p, *icon, on, QRectF(holder.center().x() - 13, holder.center().y() - 13, 26, 26), ic);
    }
    if (m_f.statusDot) {
        const double d = 9.6;
        // The dot sits in the lower corner of the avatar at the reading end; the outline in the
        // surface colour sets it apart from the fill.
        const QPointF dc(rtl ? holder.left() + d / 2 : holder.right() - d / 2, holder.bottom() - d / 2);
        p.setPen(QPen(c.surface, 1.5));
        p.setBrush(m_f.state ? c.success : c.outline);
        p.drawEllipse(dc, d / 2, d / 2);
    }
    const double textX = xs(kAvatar + 12, textW);
    const double block = tf.height() + 2 + vf.height();
    const QRectF titleR(textX, cy - block / 2, textW, tf.height());
    p.setFont(titleFont);
    p.setPen(c.onSurface);
    // Absolute: the painter would mirror a plain right alignment back to the left in right to left.
    const Qt::Alignment start = Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    p.drawText(titleR, start, tf.elidedText(m_f.title, Qt::ElideRight, textW));
    // Value line: with emphasis a dot before the text, filled when on and hollow when off.
    const QColor valueC = warmText ? c.primary : c.onSurfaceVariant;
    double vx = textX, vw = textW;
    const double vy = titleR.bottom() + 2;
    if (m_f.emphasizeState) {
        const QPointF dotC(rtl ? textX + textW - 3 : textX + 3, vy + vf.height() / 2);
        if (m_f.state) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            p.drawEllipse(dotC, 3, 3);
        } else {
            p.setPen(QPen(c.onSurfaceVariant, 1.2));
            p.setBrush(Qt::NoBrush);
            // The radius of 2.4 plus half the 1.2 pen makes 3, the same outer size as the filled
            // dot.
            p.drawEllipse(dotC, 2.4, 2.4);
        }
        vw = std::max(0.0, textW - 11);
        // In right to left the dot is at the right edge, so a narrower box with the same left edge
        // already leaves it room.
        if (!rtl) vx = textX + 11;
    }
    p.setFont(valueFont);
    p.setPen(valueC);
    p.drawText(QRectF(vx, vy, vw, vf.height()), start, vf.elidedText(m_f.value, Qt::ElideRight, vw));
    if (m_pending) {
        const QRectF spin(xs(groupW - 20, 20), cy - 10, 20, 20);
        p.setPen(QPen(c.onSurface, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counterclockwise when positive; the minus sign
        // makes the 270 degree arc turn clockwise as the angle grows.
        p.drawArc(spin.adjusted(1, 1, -1, -1), -m_spinAngle * 16, 270 * 16);
    }
}

}  // namespace halvo
