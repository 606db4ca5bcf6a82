/*
 * Shows the alarm's mode as a row of buttons and, while the siren output is on, a pulsing banner
 * above them. Data comes in through setModule(), and refresh() derives what is visible from m_vm
 * and m_pending. A click runs _set(), which marks the target as pending, awaits the tap callback
 * on copies and clears the mark again; it does not change m_vm, so the highlighted button moves
 * only when setModule() brings a new state. Failures pass out of _set() and end in
 * loggingFailure(). The banner drives its own timer from its show and hide events.
 */
#include "ui/security/WSS_ON_OFF.h"

#include "core/log/LogA.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/RoundedBox.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

// From this firmware on the control offers Stay; below it there are only Off and Away.
constexpr const char* kStayFirmware = "4.32";

// A scheme may leave the container roles unset. The banner's face then falls back to the plain
// error colour and its text to onSurface.
QColor errorContainerOf(const ColorScheme& c) { return c.errorContainer.isValid() ? c.errorContainer : c.error; }
QColor onErrorContainer(const ColorScheme& c) {
    return c.onErrorContainer.isValid() ? c.onErrorContainer : c.onSurface;
}

// A failed command is logged; the command layer has already told the user.
QCoro::Task<> loggingFailure(QCoro::Task<> task) {
    // Awaiting rethrows what the task threw. The handlers end it here, because the click handler
    // starts this task with an empty continuation and nobody else would catch it.
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("security arm command failed"), QString::fromUtf8(e.what()));
    } catch (...) {
        LogA::e(QStringLiteral("security arm command failed"));
    }
}

QString modeObjectName(SSState mode) { return QStringLiteral("securityMode-") + QLatin1String(mode.name()); }

}  // namespace

// ---- mode button ---------------------------------------------------------------------------

SecurityModeButton::SecurityModeButton(ModeInfo info, QWidget* parent)
    : PaintedButton(modeObjectName(info.mode), parent), m_info(std::move(info)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_info.label);
    // The spinner: 8 degrees every 16 ms make a full turn in 45 steps, about 0.7 s. The timer runs
    // only while the button is pending.
    m_spin = new QTimer(this);
    m_spin->setInterval(16);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void SecurityModeButton::setSelected(bool on) {
    if (on == m_selected) return;
    m_selected = on;
    update();
}

void SecurityModeButton::setPending(bool on) {
    if (on == m_pending) return;
    m_pending = on;
    if (on) m_spin->start();
    else m_spin->stop();
    update();
}

void SecurityModeButton::setLabel(const QString& label) {
    m_info.label = label;
    setAccessibleName(label);
    update();
}

// A mode without its own colour, such as Off, resolves it from the theme on each paint and so
// follows a theme change.
QColor SecurityModeButton::mainColor() const { return m_info.main.isValid() ? m_info.main : Theme::colors().onSurface; }

QColor SecurityModeButton::secondColor() const {
    return m_info.second.isValid() ? m_info.second : Theme::colors().onSurfaceVariant;
}

void SecurityModeButton::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 3 px left free at the bottom hold the shadow, which is the same box moved down by 2.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -3);
    const QColor main = mainColor();
    QColor glyphColor, labelColor;
    if (m_selected) {
        QColor shadow = main;
        shadow.setAlpha(c.dark ? 60 : 40);
        paintRoundedBox(p, r.translated(0, 2), 12, shadow);
        QColor tint = main;
        tint.setAlpha(c.dark ? 55 : 40);
        QColor outline = main;
        outline.setAlpha(80);
        paintRoundedBox(p, r, 12, Theme::blend(tint, c.dark ? c.surfaceContainerHigh : c.surface, tint.alphaF()),
                        outline, 1);
        glyphColor = labelColor = main;
    } else {
        QColor fill = c.onSurface;
        fill.setAlpha(c.dark ? 10 : 4);
        if (hovered() && isEnabled()) fill.setAlpha(fill.alpha() + 12);
        QColor outline = c.outlineVariant;
        outline.setAlpha(std::max(outline.alpha() * 30 / 255, 30));
        paintRoundedBox(p, r, 12, fill, Theme::alpha(c.outlineVariant, 0.6), 1);
        glyphColor = Theme::alpha(secondColor(), 100 / 255.0 + 0.35);
        labelColor = Theme::alpha(c.onSurfaceVariant, 120 / 255.0 + 0.3);
    }
    paintFocusRing(p, r.adjusted(1, 1, -1, -1), 11);
    const QRectF icon(r.center().x() - 10, r.top() + 9, 20, 20);
    if (m_pending) {
        p.setPen(QPen(main, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus turns
        // the 270 degree arc clockwise.
        p.drawArc(icon.adjusted(1, 1, -1, -1), -m_angle * 16, 270 * 16);
    } else {
        Glyphs::paint(p, m_info.glyph, icon, glyphColor);
    }
    p.setPen(labelColor);
    p.setFont(Theme::font(TextStyle::LabelSmall, m_selected ? QFont::Bold : QFont::Medium));
    p.drawText(QRectF(r.left() + 4, icon.bottom() + 5, r.width() - 8, 16), Qt::AlignHCenter | Qt::AlignTop,
               m_info.label);
}

// ---- siren banner ---------------------------------------------------------------------------

namespace {

// The badge: the bell on a disc that warms with the pulse. It lies inside the banner's face,
// whose colour it paints its whole square with, so a step of the pulse repaints the badge
// alone and nothing behind it.
class SirenBadge final : public QWidget {
public:
    // The banner passes itself as both banner and parent, so the pointer stays valid for the
    // badge's lifetime.
    SirenBadge(const SirenActiveBanner* banner, QWidget* parent) : QWidget(parent), m_banner(banner) {
        setObjectName(QStringLiteral("sirenBadge"));
        setFixedSize(32, 32);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        syncOpaque();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        const QColor face = errorContainerOf(c);
        QPainter p(this);
        // An opaque widget must fill its whole rectangle, or the corners outside the disc keep
        // stale pixels. With a translucent face the banner shows through, and a second coat would
        // change its colour.
        if (testAttribute(Qt::WA_OpaquePaintEvent)) p.fillRect(rect(), face);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::blend(face, c.error, 0.25 * m_banner->pulse()));
        p.drawEllipse(QRectF(rect()));
        p.drawPixmap(QPointF(7, 7), bell(c.onError));
    }
    void changeEvent(QEvent* e) override {
        // Either event may bring colours with another alpha, so the opaque flag is worked out
        // again.
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) syncOpaque();
        QWidget::changeEvent(e);
    }

private:
    // Only a face of a solid colour hides what lies behind the badge.
    void syncOpaque() { setAttribute(Qt::WA_OpaquePaintEvent, errorContainerOf(Theme::colors()).alpha() == 255); }
    // The bell is the costly part of the badge and never changes with the pulse.
    const QPixmap& bell(const QColor& color) {
        const qreal dpr = devicePixelRatioF();
        // Redrawn only when the colour or the screen's pixel ratio differs from the cached one. At
        // a ratio of 1.5 the pixmap is 27 pixels wide but is still drawn as 18 units.
        if (m_bell.isNull() || m_bellColor != color || m_bell.devicePixelRatio() != dpr) {
            m_bell = QPixmap((QSizeF(18, 18) * dpr).toSize());
            m_bell.setDevicePixelRatio(dpr);
            m_bell.fill(Qt::transparent);
            QPainter bp(&m_bell);
            bp.setRenderHint(QPainter::Antialiasing);
            Glyphs::paint(bp, Glyph::BellRinging, QRectF(0, 0, 18, 18), color);
            m_bellColor = color;
        }
        return m_bell;
    }
    const SirenActiveBanner* m_banner;
    QPixmap m_bell;
    QColor m_bellColor;
};

}  // namespace

SirenActiveBanner::SirenActiveBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sirenBanner"));
    // A coarse timer: a step a millisecond or two late is not seen, and it may share the
    // wake-up of other timers.
    m_tick.setInterval(kStepMs);
    connect(&m_tick, &QTimer::timeout, this, &SirenActiveBanner::step);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    // In the layout, so the badge follows the reading direction.
    m_badge = new SirenBadge(this, this);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    QFont small = Theme::font(TextStyle::LabelSmall, QFont::ExtraBold);
    small.setPixelSize(10);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    m_active = new TintLabel(
        QString(), small, [](const ColorScheme& c) { return Theme::alpha(onErrorContainer(c), 0.75); }, this);
    m_title = new TintLabel(QString(), Theme::font(TextStyle::TitleSmall, QFont::Bold), onErrorContainer, this);
    m_title->setObjectName(QStringLiteral("sirenTitle"));
    // A long siren name must not force the banner wider, so the label's width hint is ignored.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(m_active);
    col->addWidget(m_title);
    row->addLayout(col, 1);
    retranslate();
}

void SirenActiveBanner::setOutput(const std::optional<ModuleDOut>& siren) {
    m_name = siren ? siren->name : std::nullopt;
    retranslate();
}

QString SirenActiveBanner::title() const { return m_title->text(); }

void SirenActiveBanner::retranslate() {
    m_active->setText(QLocale().toUpper(tr("Alarm active")));
    const QString name = m_name.value_or(QString());
    m_title->setText(name.isEmpty() ? tr("Alarm Siren") : name);
}

void SirenActiveBanner::showEvent(QShowEvent* e) {
    // The pulse runs only while the banner can be seen, from its dimmest.
    m_p = 0;
    m_since.start();
    m_tick.start();
    QWidget::showEvent(e);
}

void SirenActiveBanner::hideEvent(QHideEvent* e) {
    m_tick.stop();
    m_p = 0;
    QWidget::hideEvent(e);
}

void SirenActiveBanner::step() {
    // From the time shown, not the steps counted: a late step does not stretch the breath.
    const double x = double(m_since.elapsed() % kCycleMs) / kCycleMs;
    // A triangle wave from 0 up to 1 and back: x = 0.25 gives 0.5, x = 0.5 gives 1 and x = 0.75
    // gives 0.5 again.
    m_p = x < 0.5 ? 2 * x : 2 - 2 * x;
    // Only the glow around the face and the badge change with the pulse, so the rest of the banner
    // is not asked to repaint.
    update(m_glowBand);
    m_badge->update();
}

QRectF SirenActiveBanner::face() const { return QRectF(rect()).adjusted(3, 2, -3, -4); }

void SirenActiveBanner::resizeEvent(QResizeEvent* e) {
    // Inside the face, clear of its outline and the outline's antialiasing, nothing moves
    // with the pulse: the glow shows only around it.
    QPainterPath inner;
    inner.addRoundedRect(face().adjusted(2.5, 2.5, -2.5, -2.5), 9.5, 9.5);
    // Depends on the size alone, so it is worked out here and not in each step().
    m_glowBand = QRegion(rect()) - QRegion(inner.toFillPolygon().toPolygon());
    QWidget::resizeEvent(e);
}

QRegion SirenActiveBanner::pulseArea() const { return m_glowBand + m_badge->geometry(); }

void SirenActiveBanner::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

void SirenActiveBanner::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double blur = 6 + 10 * m_p;
    const QRectF r = face();
    // The glow: a few widening rings of the error colour fading out.
    p.setPen(Qt::NoPen);
    const double glow = 0.10 + 0.18 * m_p;
    // Widest ring first, each inner one stronger. At full pulse blur is 16, so the widest has grow
    // = 0.5 + 16 * 3 / 9 = 5.83: it reaches 2.9 px out at the sides and bottom and 1.5 at the top,
    // within the 3, 4 and 2 px that face() leaves free.
    for (int i = 3; i >= 1; --i) {
        const double grow = 0.5 * m_p + blur * i / 9.0;
        p.setBrush(Theme::alpha(c.error, glow / (i + 1)));
        p.drawRoundedRect(r.adjusted(-grow / 2, -grow / 4, grow / 2, grow / 2), 12 + grow / 2, 12 + grow / 2);
    }
    p.setBrush(errorContainerOf(c));
    p.setPen(QPen(Theme::alpha(c.error, 0.45), 1));
    p.drawRoundedRect(r, 12, 12);
}

// ---- control --------------------------------------------------------------------------------

SSState WSS_ON_OFF::shownMode(std::optional<SSState> state) {
    // night counts as stay, and a missing or other state as off. _set() compares with this value
    // too, so while the module is in night a click on Stay sends nothing.
    if (!state) return SSState::off;
    switch (state->member()) {
    case SSState::night:
    case SSState::stay: return SSState::stay;
    case SSState::away: return SSState::away;
    default: return SSState::off;
    }
}

WSS_ON_OFF::WSS_ON_OFF(const ModuleVM& module, SecurityTap tap, QWidget* parent)
    : QWidget(parent), m_vm(module), m_tap(std::move(tap)) {
    setObjectName(QStringLiteral("securityControl-") + module.mid);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    m_banner = new SirenActiveBanner(this);
    // Hidden until refresh() finds the siren on; otherwise it would appear with its parent.
    m_banner->hide();
    col->addWidget(m_banner);
    m_row = new QWidget(this);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    col->addWidget(m_row);
    rebuildButtons();
    refresh();
}

QList<SSState> WSS_ON_OFF::modes() const {
    QList<SSState> out;
    for (auto* b : m_buttons) out << b->info().mode;
    return out;
}

SecurityModeButton* WSS_ON_OFF::button(SSState mode) const {
    for (auto* b : m_buttons)
        if (b->info().mode == mode) return b;
    return nullptr;
}

void WSS_ON_OFF::rebuildButtons() {
    const bool stay = m_vm.firmwareAtLeast(QString::fromLatin1(kStayFirmware));
    // The count is enough to tell the two possible sets apart. Returning here keeps the present
    // buttons, with their focus and spinner, when a new module state needs the same set.
    if (m_buttons.size() == (stay ? 3 : 2)) return;
    qDeleteAll(m_buttons);
    m_buttons.clear();
    QList<SecurityModeButton::ModeInfo> infos;
    infos.append({SSState::off, tr("Off"), Glyph::LockOpen, QColor(), QColor()});
    // "Stay" and "Away" read the same in every language.
    if (stay) infos.append({SSState::stay, QStringLiteral("Stay"), Glyph::House, QColor(0x26A69A), QColor(0x4DB6AC)});
    infos.append({SSState::away, QStringLiteral("Away"), Glyph::ShieldCheck, QColor(0xEF5350), QColor(0xE57373)});
    for (const auto& info : std::as_const(infos)) {
        auto* b = new SecurityModeButton(info, m_row);
        // The click captures the mode, not info, which belongs to a local list.
        const SSState mode = info.mode;
        connect(b, &QAbstractButton::clicked, this,
                [this, mode] { QCoro::connect(loggingFailure(_set(mode)), this, [] {}); });
        m_rowLayout->addWidget(b, 1);
        m_buttons << b;
    }
}

void WSS_ON_OFF::setModule(const ModuleVM& module) {
    m_vm = module;
    // New buttons start neither selected nor pending, so refresh() must follow. A running command
    // stays in m_pending, and its button keeps spinning.
    rebuildButtons();
    refresh();
}

// Can be repeated freely: the buttons' setters ignore unchanged values, and a banner already
// visible gets no new show event, so its pulse goes on undisturbed.
void WSS_ON_OFF::refresh() {
    const SSState shown = shownMode(m_vm.securityState);
    for (auto* b : std::as_const(m_buttons)) {
        b->setSelected(b->info().mode == shown);
        b->setPending(m_pending && b->info().mode == *m_pending);
    }
    const std::optional<ModuleDOut> siren = m_vm.securitySirenOutput();
    // Only a state of exactly 1 counts as sounding; without a siren output the banner is hidden.
    const bool sounding = siren && siren->state == 1;
    m_banner->setOutput(siren);
    m_banner->setVisible(sounding);
}

QCoro::Task<> WSS_ON_OFF::_set(SSState target) {
    const SSState shown = shownMode(m_vm.securityState);
    // One command at a time: while one is pending, clicks on any mode are dropped, as is a click
    // on the mode already shown.
    if (target == shown || m_pending || !m_tap) co_return;
    m_pending = target;
    refresh();
    QPointer<WSS_ON_OFF> self(this);
    // Copies: the control may be gone when the command ends.
    const SecurityTap tap = m_tap;
    const ModuleVM vm = m_vm;
    // Kept aside so that the pending mark is cleared on failure as well, before the exception goes
    // on to the caller.
    std::exception_ptr failure;
    try {
        QCoro::Task<> command = tap(vm, target);
        co_await std::move(command);
    } catch (...) {
        failure = std::current_exception();
    }
    // self turns null when the control was destroyed during the wait; then no member may be
    // touched.
    if (self) {
        self->m_pending.reset();
        self->refresh();
    }
    if (failure) std::rethrow_exception(failure);
}

void WSS_ON_OFF::retranslate() {
    // The banner reacts to a language change by itself, so only this label is renewed here.
    if (auto* off = button(SSState::off)) off->setLabel(tr("Off"));
}

void WSS_ON_OFF::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

}  // namespace halvo
