/*
 * Builds the dashboard's security, water and watering cards from a view model, together with the
 * pressable pills, actions and metric they are made of. A card derives its model from the module
 * and compares it with the one shown: a different shape rebuilds the body, while a mere change of
 * values refills the existing widgets by position. Presses on the parts and on the card end in
 * callbacks of the card's action set, which get the module as it stands at that moment. A part
 * without an action lets the press through to the card, which opens the module.
 */
#include "ui/home/dashboard/DashboardCards.h"

#include "core/time/Clock.h"
#include "ui/home/dashboard/DashboardTiles.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/ClearLayout.h"
#include "ui/kit/LongPress.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/sensors/SensorCardUtils.h"
#include "ui/theme/Theme.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace halvo {

namespace {

constexpr int kCardPartGap = 6;       // between pills and between mini actions
constexpr int kLabelMax = 140;    // a mini action's label
constexpr int kPad = Space::m;    // inside a card and the metric

QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }

QFont pillFont() { return Theme::font(TextStyle::LabelMedium, QFont::Bold); }
QFont actionLabelFont() { return Theme::font(TextStyle::BodyMedium, QFont::Medium); }
QFont actionStateFont() { return Theme::font(TextStyle::LabelSmall, QFont::Bold); }

QString sectionTitle(DashboardCardKind kind) {
    // With no default case, a compiler that warns about switches can point out a kind without a
    // title.
    switch (kind) {
    case DashboardCardKind::security: return QStringLiteral("Security");
    case DashboardCardKind::water: return QStringLiteral("Water level");
    case DashboardCardKind::watering: return QStringLiteral("Watering");
    }
    return {};
}

Glyph headerGlyph(DashboardCardKind kind) {
    switch (kind) {
    case DashboardCardKind::security: return Glyph::Shield;
    case DashboardCardKind::water: return Glyph::Drop;
    case DashboardCardKind::watering: return Glyph::Leaf;
    }
    return Glyph::Chip;
}

// Names in any script read in their own direction; the side they stand at is chosen by
// the caller (AlignAbsolute), so the painter must not mirror it again.
void drawText(QPainter& p, const QRect& r, bool atRight, const QString& text) {
    p.setLayoutDirection(Qt::LayoutDirectionAuto);
    p.drawText(r, Qt::AlignAbsolute | (atRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
}

}  // namespace

// ---- pressable ---------------------------------------------------------------------------

DashboardPressable::DashboardPressable(const QString& objectName, QWidget* parent, Clock* clock) : QWidget(parent) {
    setObjectName(objectName);
    // The timer stands for a held press. It marks the press as used before calling hold(), so the
    // release that follows does not also tap.
    m_timer = longPressTimer(
        this,
        [this] {
            if (!m_pressed) return;
            m_fired = true;
            hold();
        },
        clock);
}

// Either function may be empty, and the call may be repeated as a part's rights change. With
// neither the widget leaves the tab order; the hand cursor appears only where a click does
// something.
void DashboardPressable::setPressActions(std::function<void()> tap, std::function<void()> hold) {
    m_tap = std::move(tap);
    m_hold = std::move(hold);
    const bool any = m_tap || m_hold;
    setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DashboardPressable::tap() {
    if (m_tap) m_tap();
}

void DashboardPressable::hold() {
    if (m_hold) m_hold();
}

void DashboardPressable::mousePressEvent(QMouseEvent* e) {
    // The base class ignores the event, and Qt then offers it to the parent. That is how a click
    // on a pill without actions reaches the card beneath it.
    if (e->button() != Qt::LeftButton || (!m_tap && !m_hold)) return QWidget::mousePressEvent(e);
    m_pressed = true;
    m_fired = false;
    // Without a hold action no timer runs, so even a long press ends as a tap on release.
    if (m_hold) m_timer->start(kLongPressDelay);
}

void DashboardPressable::mouseReleaseEvent(QMouseEvent* e) {
    // A release whose press was not taken here is passed on as well.
    if (e->button() != Qt::LeftButton || !m_pressed) return QWidget::mouseReleaseEvent(e);
    m_pressed = false;
    m_timer->stop();
    // Letting go outside the widget cancels the tap, and a press that already fired its hold does
    // nothing more.
    if (!m_fired && rect().contains(e->position().toPoint())) tap();
}

// The keyboard needs no timing: Menu or Shift+F10 holds at once, and Return, Enter or Space taps.
// A key without a matching action goes on to the parent, so Return on a pill that has only a hold
// opens the card.
void DashboardPressable::keyPressEvent(QKeyEvent* e) {
    const bool menu = e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier));
    const bool activate = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (menu && m_hold) return hold();
    if (activate && m_tap) return tap();
    QWidget::keyPressEvent(e);
}

void DashboardPressable::contextMenuEvent(QContextMenuEvent* e) {
    // Without a hold the request moves up to the parent; with one it runs at once, with no
    // long-press delay.
    if (!m_hold) return QWidget::contextMenuEvent(e);
    e->accept();
    hold();
}

void DashboardPressable::paintFocus(QPainter& p, const QRectF& r, int radius) const {
    if (!hasFocus()) return;
    p.setPen(QPen(Theme::colors().primary, 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the ring inside the given
    // rectangle.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
}

// ---- state pill --------------------------------------------------------------------------

StatePill::StatePill(const QString& objectName, QWidget* parent, Clock* clock)
    : DashboardPressable(objectName, parent, clock) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatePill::setPill(const QString& text, bool highlighted) {
    // An unchanged pill costs neither a repaint nor a layout pass.
    if (text == m_text && highlighted == m_on) return;
    const bool resized = text != m_text;
    m_text = text;
    m_on = highlighted;
    // The highlight is only a colour on screen, so the spoken name carries it as a word.
    setAccessibleName(highlighted ? text + QStringLiteral(", on") : text);
    // Only the text decides the size; a change of highlight needs just the repaint.
    if (resized) updateGeometry();
    update();
}

QSize StatePill::sizeHint() const {
    const QFontMetrics fm(pillFont());
    // The 2 extra pixels make the text area in paintEvent wider than the measured text, so a pill
    // at its hinted size is not elided.
    return {fm.horizontalAdvance(m_text) + 2 * Space::sm + 2, fm.height() + 2 * 6};
}

void StatePill::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? c.primaryContainer : c.surfaceContainerHighest);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, Radius::l, Radius::l);
    p.setFont(pillFont());
    p.setPen(m_on ? c.onPrimaryContainer : c.onSurfaceVariant);
    const QRect text = rect().adjusted(Space::sm, 0, -Space::sm, 0);
    p.setLayoutDirection(Qt::LayoutDirectionAuto);
    p.drawText(text, Qt::AlignCenter, QFontMetrics(pillFont()).elidedText(m_text, Qt::ElideRight, text.width()));
    paintFocus(p, box, Radius::l);
}

// ---- mini action -------------------------------------------------------------------------

MiniAction::MiniAction(const QString& objectName, QWidget* parent, Clock* clock)
    : DashboardPressable(objectName, parent, clock) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MiniAction::setAction(Glyph glyph, const QString& label, const QString& state, bool highlighted) {
    if (glyph == m_glyph && label == m_label && state == m_state && highlighted == m_on) return;
    // The icon's box has a fixed size, so a new glyph or highlight alone leaves the layout as it
    // is.
    const bool resized = label != m_label || state != m_state;
    m_glyph = glyph;
    m_label = label;
    m_state = state;
    m_on = highlighted;
    setAccessibleName(label + QStringLiteral(", ") + state);
    if (resized) updateGeometry();
    update();
}

QSize MiniAction::sizeHint() const {
    const QFontMetrics lfm(actionLabelFont()), sfm(actionStateFont());
    // A longer label does not widen the action past the cap; paintEvent cuts it with an ellipsis
    // instead.
    const int label = std::min(kLabelMax, lfm.horizontalAdvance(m_label) + 1);
    return {Space::sm + Size::iconS + kCardPartGap + label + Space::s + sfm.horizontalAdvance(m_state) + 1 + Space::sm,
            std::max(Size::iconS, lfm.height()) + 2 * Space::s};
}

QSize MiniAction::minimumSizeHint() const {
    const QFontMetrics sfm(actionStateFont());
    // The label may shrink to 40, but the state keeps its full width, so a narrow row still tells
    // on from off.
    return {Space::sm + Size::iconS + kCardPartGap + 40 + Space::s + sfm.horizontalAdvance(m_state) + 1 + Space::sm,
            sizeHint().height()};
}

void MiniAction::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? c.secondaryContainer : c.surfaceContainerHighest);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, Radius::l, Radius::l);

    // Icon at the reading start, the state at the far end, the label between them.
    const int w = width(), h = height();
    const QRectF icon(rtl ? w - Space::sm - Size::iconS : Space::sm, (h - Size::iconS) / 2.0, Size::iconS, Size::iconS);
    Glyphs::paint(p, m_glyph, icon, m_on ? c.onSecondaryContainer : c.onSurfaceVariant);
    const QFontMetrics lfm(actionLabelFont()), sfm(actionStateFont());
    const int stateW = sfm.horizontalAdvance(m_state) + 1;
    const int stateX = rtl ? Space::sm : w - Space::sm - stateW;
    p.setFont(actionStateFont());
    p.setPen(m_on ? c.onSecondaryContainer : c.onSurfaceVariant);
    drawText(p, QRect(stateX, 0, stateW, h), !rtl, m_state);
    // At most the cap, and not below 0, so a very narrow widget does not yield a rectangle of
    // negative width.
    const int labelW = std::max(0, std::min(kLabelMax, w - 2 * Space::sm - Size::iconS - kCardPartGap - Space::s - stateW));
    // In right-to-left the label's box ends at the icon, so its own width is subtracted; a short
    // box stays beside the icon rather than drifting to the state.
    const int labelX = rtl ? w - Space::sm - Size::iconS - kCardPartGap - labelW : Space::sm + Size::iconS + kCardPartGap;
    p.setFont(actionLabelFont());
    p.setPen(c.onSurface);
    drawText(p, QRect(labelX, 0, labelW, h), rtl, lfm.elidedText(m_label, Qt::ElideRight, labelW));
    paintFocus(p, box, Radius::l);
}

// ---- large metric ------------------------------------------------------------------------

LargeMetric::LargeMetric(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardCardMetric"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPad, kPad, kPad, kPad);
    row->setSpacing(Space::m);
    auto* drop = new GlyphWidget(Glyph::Drop, Size::iconXL, this);
    // The colour is given as a function of the scheme, not as a fixed value, so it can be looked
    // up again for another theme.
    drop->setColorFn([](const ColorScheme& c) { return c.onPrimaryContainer; });
    row->addWidget(drop);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xxs);
    m_label = new TintLabel(QString(), Theme::font(TextStyle::LabelLarge), muted, this);
    m_label->setObjectName(QStringLiteral("dashboardCardMetricLabel"));
    col->addWidget(m_label);
    QFont big = Theme::font(TextStyle::HeadlineSmall, QFont::ExtraBold);
    m_value = new TintLabel(QString(), big, [](const ColorScheme& c) { return c.onPrimaryContainer; }, this);
    m_value->setObjectName(QStringLiteral("dashboardCardMetricValue"));
    m_value->setLeftToRight(true);  // a reading with its unit
    col->addWidget(m_value);
    row->addLayout(col, 1);
    // Only made here; the card connects its click in build(), because the card knows which
    // favourite it stands for.
    m_star = new IconButton(Glyph::Star, QStringLiteral("dashboardCardMetricFavorite"), this);
    m_star->setToolTip(QStringLiteral("Favorite"));
    m_star->setAccessibleName(QStringLiteral("Favorite"));
    row->addWidget(m_star, 0, Qt::AlignTop);
}

void LargeMetric::setMetric(const DashboardWaterMetric& metric, bool current) {
    m_label->setText(metric.label);
    m_value->setText(metric.value);
    // The colour role is replaced only when the reading turns current or stale, not on every new
    // value.
    if (current != m_current) {
        m_current = current;
        m_value->setColorRole(current ? ColorRole([](const ColorScheme& c) { return c.onPrimaryContainer; })
                                      : ColorRole([](const ColorScheme& c) { return Theme::alpha(c.onPrimaryContainer, 0.46); }));
    }
    // Sight gets the faded value and the tooltip; the spoken name is told separately whether the
    // reading is current.
    setAccessibleName(SensorCardUtils::spoken(metric.label + QStringLiteral(": ") + metric.value, current));
    setToolTip(current ? QString() : SensorCardUtils::notCurrentText());
}

QString LargeMetric::label() const { return m_label->text(); }
QString LargeMetric::value() const { return m_value->text(); }

void LargeMetric::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(Theme::colors().primaryContainer, 0.55));
    p.drawRoundedRect(QRectF(rect()), Radius::lm, Radius::lm);
}

// ---- header ------------------------------------------------------------------------------

ModuleCardHeader::ModuleCardHeader(Glyph icon, bool withPill, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardCardHeader"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(Space::s);
    auto* glyph = new GlyphWidget(icon, Size::iconL, this);
    glyph->setObjectName(QStringLiteral("dashboardCardIcon"));
    glyph->setColorFn([](const ColorScheme& c) { return c.primary; });
    m_row->addWidget(glyph);
    m_title = new TintLabel(QString(), Theme::font(TextStyle::TitleSmall, QFont::Bold), roles::onSurface, this);
    m_title->setObjectName(QStringLiteral("dashboardCardTitle"));
    // Ignored lets the title take the space left over without its length setting the card's width.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_row->addWidget(m_title, 1);
    if (withPill) {
        // The pill gets no press actions, so it only informs: it takes no focus, and clicks on it
        // open the card.
        m_pill = new StatePill(QStringLiteral("dashboardCardLink"), this);
        m_row->addWidget(m_pill);
    }
}

void ModuleCardHeader::setModule(const QString& label, bool reachable) {
    // The label is set for every card; the security card's header has no pill, hence the test
    // below.
    m_title->setText(label);
    if (m_pill) m_pill->setPill(reachable ? QStringLiteral("Online") : QStringLiteral("Unreachable"), reachable);
}

void ModuleCardHeader::addTrailing(QWidget* w) { m_row->addWidget(w); }

// ---- module card -------------------------------------------------------------------------

DashboardModuleCard::DashboardModuleCard(DashboardCardKind kind, const ModuleVM& vm, bool reachable,
                                         DashboardCardActions actions, const QString& objectName, QWidget* parent,
                                         Clock* clock)
    : DashboardPressable(objectName, parent, clock), m_kind(kind), m_vm(vm), m_model(modelFor(vm, reachable)),
      m_actions(std::move(actions)), m_clock(clock) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(kPad, kPad, kPad, kPad);
    m_layout->setSpacing(Space::s);
    m_header = new ModuleCardHeader(headerGlyph(kind), kind != DashboardCardKind::security, this);
    m_layout->addWidget(m_header);
    // The star stands for the module's security as a whole. Other cards carry their star on the
    // metric, where there is one.
    if (kind == DashboardCardKind::security) {
        m_star = new IconButton(Glyph::Star, QStringLiteral("dashboardCardFavorite"), m_header);
        m_star->setToolTip(QStringLiteral("Favorite"));
        m_star->setAccessibleName(QStringLiteral("Favorite"));
        connect(m_star, &QAbstractButton::clicked, this, [this] {
            if (m_actions.toggleFavorite)
                m_actions.toggleFavorite({QStringLiteral("security"), m_vm.mid, std::nullopt, std::nullopt});
        });
        m_header->addTrailing(m_star);
    }
    // The card itself only taps; the empty second function means a long press on its background
    // still opens the module on release. The module is read when tapped, so the newest one is
    // passed.
    setPressActions(
        [this] {
            if (m_actions.open) m_actions.open(m_vm);
        },
        {});
    // Last, because it needs the header, the layout and the actions set up above.
    build();
}

// The kind is fixed for the card's life, so successive models come from the same builder and can
// be compared.
DashboardCardModel DashboardModuleCard::modelFor(const ModuleVM& vm, bool reachable) const {
    switch (m_kind) {
    case DashboardCardKind::security: return dashboard::securityCard(vm, reachable);
    case DashboardCardKind::water: return dashboard::waterCard(vm, reachable);
    case DashboardCardKind::watering: return dashboard::wateringCard(vm, reachable);
    }
    return {};
}

bool DashboardModuleCard::sameShape(const DashboardCardModel& a, const DashboardCardModel& b) const {
    return dashboard::cardShape(a) == dashboard::cardShape(b);
}

// Both comparisons come before the old model is replaced. The module is stored even when the model
// is equal, since callbacks pass it on and it may differ in ways the card does not show.
void DashboardModuleCard::setModule(const ModuleVM& vm, bool reachable) {
    DashboardCardModel next = modelFor(vm, reachable);
    const bool reshape = !sameShape(next, m_model);
    const bool changed = !(next == m_model);
    m_vm = vm;
    m_model = std::move(next);
    // Told before any rebuild and regardless of the comparison, because the arm control works from
    // the module and not from the card's model.
    if (m_arm) m_arm->setModule(vm);
    if (reshape) build();
    else if (changed) fill();
}

// Finds a widget by the object name build() gave it. Null when the current model has no such part;
// the pointer is good only until the next rebuild.
MiniAction* DashboardModuleCard::action(const QString& key) const {
    for (MiniAction* a : m_actionWidgets)
        if (a->objectName() == QStringLiteral("dashboardCardAction_") + key) return a;
    return nullptr;
}

StatePill* DashboardModuleCard::pill(const QString& key) const {
    for (StatePill* p : m_pillWidgets)
        if (p->objectName() == QStringLiteral("dashboardCardPill_") + key) return p;
    return nullptr;
}

// Turns a part's declared tap and hold into callbacks. Ids and references are copied into them,
// while the module is read through the card at press time, so a command does not start from an
// outdated state. A part that declares neither gets empty functions, which makes it inert.
void DashboardModuleCard::partActions(DashboardPressable* w, const DashboardCardPart& part) {
    std::function<void()> tap, hold;
    if (part.tap == DashboardAction::switchOutput)
        tap = [this, id = part.tapId] {
            if (m_actions.switchOutput) m_actions.switchOutput(m_vm, id);
        };
    else if (part.tap == DashboardAction::runSchedule)
        tap = [this, id = part.tapId] {
            if (m_actions.runSchedule) m_actions.runSchedule(m_vm, id);
        };
    if (part.hold == DashboardCardPart::Hold::itemMenu)
        hold = [this, ref = part.ref] {
            if (m_actions.itemMenu) m_actions.itemMenu(ref);
        };
    else if (part.hold == DashboardCardPart::Hold::favorite)
        hold = [this, ref = part.ref] {
            if (m_actions.toggleFavorite) m_actions.toggleFavorite(ref);
        };
    w->setPressActions(std::move(tap), std::move(hold));
}

void DashboardModuleCard::build() {
    ++m_builds;
    if (m_arm) m_arm->setParent(this);  // kept across builds: a command it runs keeps its spinner
    // Detaching the old body takes it out of the layout and out of searches by object name at
    // once. deleteLater keeps its widgets alive until control returns to the event loop, so a
    // rebuild reached from one of their own click handlers does not destroy the sender.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    // These point into the old body. They are cleared before anything new is made, so fill() and
    // the lookups cannot reach widgets about to be deleted.
    m_metric = nullptr;
    m_empty = nullptr;
    m_status = nullptr;
    m_actionWidgets.clear();
    m_pillWidgets.clear();
    // The arm control was moved out of the old body above, so it does not go with it and has to be
    // deleted here when the new model has none.
    if (m_arm && !m_model.armControl) {
        delete m_arm;
        m_arm = nullptr;
    }

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("dashboardCardBody"));
    auto* col = new QVBoxLayout(m_body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    if (m_kind == DashboardCardKind::security) {
        m_status = new TintLabel(QString(), Theme::font(TextStyle::BodyMedium), muted, m_body);
        m_status->setObjectName(QStringLiteral("dashboardCardStatus"));
        col->addWidget(m_status);
        if (m_model.armControl) {
            if (!m_arm) {
                SecurityTap tap = m_actions.securityTap;
                // Calling an empty std::function throws, so without a handler the control gets a
                // coroutine that finishes at once.
                if (!tap) tap = [](ModuleVM, SSState) -> QCoro::Task<> { co_return; };
                m_arm = new WSS_ON_OFF(m_vm, std::move(tap), m_body);
                m_arm->setObjectName(QStringLiteral("dashboardCardArm"));
            } else {
                // Qt hides a widget when its parent changes, which is why show() follows below.
                m_arm->setParent(m_body);
            }
            col->addWidget(m_arm);
            m_arm->show();
        }
    }
    if (m_model.metric) {
        m_metric = new LargeMetric(m_body);
        connect(m_metric->star(), &QAbstractButton::clicked, this, [this] {
            // The favourite is looked up at click time, so after a refill the star refers to the
            // metric now shown.
            if (m_model.metric && m_actions.toggleFavorite) m_actions.toggleFavorite(m_model.metric->favorite);
        });
        col->addWidget(m_metric);
    }
    if (!m_model.emptyText.isEmpty()) {
        m_empty = new TintLabel(QString(), Theme::font(TextStyle::BodyMedium), muted, m_body);
        m_empty->setObjectName(QStringLiteral("dashboardCardEmpty"));
        m_empty->setWordWrap(true);
        m_empty->setLeftToRight(true);
        col->addWidget(m_empty);
    }
    // Each part in a holder of its own layout; the widgets kept in order for fill().
    auto addParts = [this, col](const QList<DashboardCardPart>& parts, QLayout* lay, auto make) {
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(kCardPartGap);
        for (const DashboardCardPart& part : parts) {
            // The maker also appends the widget to its list, so list order equals part order;
            // fill() pairs the two by index. The parent is the holder on which the layout was
            // created.
            DashboardPressable* w = make(part, lay->parentWidget());
            partActions(w, part);
            lay->addWidget(w);
        }
        col->addWidget(lay->parentWidget());
    };
    if (!m_model.actions.isEmpty()) {
        // The watering card's schedules stand one per line; the other actions wrap.
        auto* holder = new QWidget(m_body);
        // Both layouts are created on the holder, which is what lets addParts find it through
        // parentWidget().
        QLayout* lay = m_kind == DashboardCardKind::watering ? static_cast<QLayout*>(new QVBoxLayout(holder))
                                                             : new FlowLayout(holder, kCardPartGap);
        addParts(m_model.actions, lay, [this](const DashboardCardPart& part, QWidget* parent) {
            auto* a = new MiniAction(QStringLiteral("dashboardCardAction_") + part.key, parent, m_clock);
            m_actionWidgets << a;
            return static_cast<DashboardPressable*>(a);
        });
    }
    if (!m_model.pills.isEmpty()) {
        auto* holder = new QWidget(m_body);
        addParts(m_model.pills, new FlowLayout(holder, kCardPartGap), [this](const DashboardCardPart& part, QWidget* parent) {
            auto* p = new StatePill(QStringLiteral("dashboardCardPill_") + part.key, parent, m_clock);
            m_pillWidgets << p;
            return static_cast<DashboardPressable*>(p);
        });
    }
    m_layout->addWidget(m_body);
    // Children added to a card already on screen start hidden, so the body is shown explicitly.
    m_body->show();
    // The widgets above are made without their texts and states; this call supplies them, on a
    // first build and on a rebuild alike.
    fill();
}

// Writes the model's values into the widgets build() made. It adds and removes none, so the model
// must have the shape of the last build; setModule() sees to that.
void DashboardModuleCard::fill() {
    m_header->setModule(m_model.label, m_model.reachable);
    if (m_status) m_status->setText(m_model.status);
    // An unreachable module's reading stays visible but is marked as not current.
    if (m_metric && m_model.metric) m_metric->setMetric(*m_model.metric, m_model.reachable);
    if (m_empty) m_empty->setText(m_model.emptyText);
    // Bounded by both lists, so a difference in length leaves the surplus untouched instead of
    // reading past an end.
    for (int i = 0; i < m_actionWidgets.size() && i < m_model.actions.size(); ++i) {
        const DashboardCardPart& part = m_model.actions[i];
        m_actionWidgets[i]->setAction(glyphOf(part.icon), part.label, part.state, part.highlighted);
        partActions(m_actionWidgets[i], part);  // a lock that came or went
    }
    for (int i = 0; i < m_pillWidgets.size() && i < m_model.pills.size(); ++i) {
        const DashboardCardPart& part = m_model.pills[i];
        m_pillWidgets[i]->setPill(part.label, part.highlighted);
        // Renewed like the actions above, because the old callbacks hold the previous ids and
        // references.
        partActions(m_pillWidgets[i], part);
    }
    describe();
    // New texts can wrap differently and change the card's height, so the parent layout has to ask
    // again.
    updateGeometry();
}

void DashboardModuleCard::describe() {
    // What a screen reader says of the card: the section and module, then its parts.
    setAccessibleName(sectionTitle(m_kind) + QStringLiteral(": ") + m_model.label);
    QStringList said;
    // The security card shows no link pill, so its description leaves the link out as well.
    if (m_kind != DashboardCardKind::security) said << (m_model.reachable ? QStringLiteral("Online") : QStringLiteral("Unreachable"));
    if (!m_model.status.isEmpty()) said << m_model.status;
    if (m_model.metric)
        said << SensorCardUtils::spoken(m_model.metric->label + QStringLiteral(" ") + m_model.metric->value,
                                        m_model.reachable);
    if (!m_model.emptyText.isEmpty()) said << m_model.emptyText;
    // Label and state are joined by a space and the parts by commas: an action "Pump" in state
    // "On", followed by a highlighted pill "Rain", reads "Pump On, Rain on".
    for (const DashboardCardPart& p : m_model.actions) said << p.label + QStringLiteral(" ") + p.state;
    for (const DashboardCardPart& p : m_model.pills)
        said << p.label + (p.highlighted ? QStringLiteral(" on") : QStringLiteral(" off"));
    setAccessibleDescription(said.join(QStringLiteral(", ")));
}

// Wrapped actions, pills and text need more height on a narrow card. When nothing in the layout
// depends on the width, Qt gives no positive height, and the layout's ordinary hint is used.
int DashboardModuleCard::heightForWidth(int w) const {
    const int h = m_layout->totalHeightForWidth(w);
    return h > 0 ? h : m_layout->totalSizeHint().height();
}

// The height is worked out for the hinted width, so the two belong together.
QSize DashboardModuleCard::sizeHint() const { return {320, heightForWidth(320)}; }

void DashboardModuleCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1-wide outline falls on whole pixels and is not clipped at the widget's
    // edge.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surface);
    p.drawRoundedRect(card, Radius::xl, Radius::xl);
    // Drawn last, so the focus ring lies over the outline.
    paintFocus(p, card, Radius::xl);
}

void DashboardModuleCard::changeEvent(QEvent* e) {
    // Painted parts read the theme at paint time; a palette change repaints them.
    if (e->type() == QEvent::PaletteChange) update();
    DashboardPressable::changeEvent(e);
}

}  // namespace halvo
