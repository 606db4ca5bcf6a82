/*
 * Shows one schedule as a card and keeps its labels, chips and switch in step with the data last
 * handed in. The constructor builds the widgets once and leaves them empty; setData stores the
 * schedule, the module's clock and the present time, and redraw fills the widgets from those
 * three. A click on the switch runs flipSwitch, which awaits the toggle action and keeps the card
 * busy meanwhile. The card does not store the wanted state itself, so a new state shows only after
 * another setData. The small icon button at the end shares only the theme with the card.
 */
#include "ui/schedule/ScheduleCard.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "core/schedule/ScheduleNextRun.h"
#include "ui/kit/CardColumn.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/schedule/ScheduleTexts.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

QLabel* cardLabel(TextStyle style, int weight = -1) {
    auto* l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setFont(Theme::font(style, weight));
    return l;
}

// The schedule's name and kind stand at the reading start whatever script the name is in: a
// plain label puts a Latin name at the left of a right-to-left card, away from its kind.
class ScheduleNameLabel final : public QLabel {
public:
    ScheduleNameLabel(TextStyle style, int weight) {
        setTextFormat(Qt::PlainText);
        setFont(Theme::font(style, weight));
        alignStart();
    }

protected:
    void changeEvent(QEvent* e) override {
        // The side is worked out once per call, so it has to be worked out again when the label
        // lands in a parent of the other direction.
        if (e->type() == QEvent::LayoutDirectionChange) alignStart();
        QLabel::changeEvent(e);
    }

private:
    void alignStart() {
        const Qt::Alignment start = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        // AlignAbsolute stops Qt from mirroring left and right by itself; without it the side
        // chosen above would be swapped back in a right-to-left layout.
        setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute | start);
    }
};

// A small rounded chip: one line, at most 170 px, cut with an ellipsis.
class MetaChip final : public QLabel {
public:
    explicit MetaChip(const QString& text, QWidget* parent = nullptr) : QLabel(parent), m_full(text) {
        // The font comes before the elision below, which measures with it.
        setFont(Theme::font(TextStyle::LabelMedium));
        setTextFormat(Qt::PlainText);
        setContentsMargins(8, 3, 8, 3);
        setMaximumWidth(170);
        // 154 px is the 170 px limit less the 8 px margin on either side. A longer text ends in an
        // ellipsis, and the tooltip still gives it whole.
        setText(fontMetrics().elidedText(text, Qt::ElideRight, 170 - 16));
        setToolTip(text);
    }
    QString full() const { return m_full; }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceContainerHigh);
        p.drawRoundedRect(QRectF(rect()), Radius::sm, Radius::sm);
        QLabel::paintEvent(e);
    }

private:
    QString m_full;
};

}  // namespace

// The base class gets the three menu actions; toggle stays here because flipSwitch has to await
// it.
ScheduleCard::ScheduleCard(const QString& objectName, Actions actions, QWidget* parent)
    : ActionCard(objectName, {actions.runOnce, actions.edit, actions.remove}, parent),
      m_toggle(std::move(actions.toggle)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
    col->setSpacing(Space::s);

    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    m_title = part(new ScheduleNameLabel(TextStyle::TitleMedium, QFont::DemiBold), QStringLiteral("title"));
    m_type = part(new ScheduleNameLabel(TextStyle::BodySmall, -1), QStringLiteral("type"));
    names->addWidget(m_title);
    names->addWidget(m_type);
    header->addLayout(names, 1);
    auto* switchBox = new QWidget;
    auto* switchGrid = new QGridLayout(switchBox);
    switchGrid->setContentsMargins(0, 0, 0, 0);
    m_switch = part(new WSwitch, QStringLiteral("switch"));
    m_spinner = part(new CircularProgress(nullptr, 18), QStringLiteral("busy"));
    // Switch and spinner share one grid cell, so the spinner turns on top of the faded switch and
    // the header does not shift when the card becomes busy.
    switchGrid->addWidget(m_switch, 0, 0, Qt::AlignCenter);
    switchGrid->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    m_spinner->hide();
    header->addWidget(switchBox);
    header->addWidget(makeMenuButton());
    col->addLayout(header);

    auto* runRow = new QHBoxLayout;
    runRow->setSpacing(Space::s);
    m_runIcon = new GlyphWidget(Glyph::Clock, Size::iconM);
    runRow->addWidget(m_runIcon, 0, Qt::AlignTop);
    auto* runTexts = new QVBoxLayout;
    runTexts->setSpacing(2);
    m_nextRun = part(cardLabel(TextStyle::BodyMedium, QFont::Medium), QStringLiteral("nextRun"));
    m_nextRun->setWordWrap(true);
    m_hint = part(cardLabel(TextStyle::BodySmall), QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    runTexts->addWidget(m_nextRun);
    runTexts->addWidget(m_hint);
    runRow->addLayout(runTexts, 1);
    m_countdown = part(cardLabel(TextStyle::BodySmall, QFont::DemiBold), QStringLiteral("countdown"));
    // Only a starting limit: fitCountdown replaces it as soon as the card has a width.
    m_countdown->setMaximumWidth(96);
    m_countdown->setWordWrap(true);
    m_countdown->setAlignment(Qt::AlignTrailing | Qt::AlignTop);
    runRow->addWidget(m_countdown, 0, Qt::AlignTop);
    col->addLayout(runRow);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(Space::s);
    m_summaryIcon = new GlyphWidget(Glyph::Calendar, Size::iconS);
    m_summaryIcon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    summaryRow->addWidget(m_summaryIcon, 0, Qt::AlignTop);
    m_summary = part(cardLabel(TextStyle::BodySmall), QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    summaryRow->addWidget(m_summary, 1);
    col->addLayout(summaryRow);

    m_chips = part(new QWidget, QStringLiteral("chips"));
    auto* chipRow = new QHBoxLayout(m_chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    col->addWidget(m_chips);

    // A checkable button has already flipped itself when clicked arrives, so the old state is put
    // back first. setChecked does not emit clicked, so this starts no second flip.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        // The switch shows the schedule's state until the module's answer is stored.
        m_switch->setChecked(m_schedule.enabled == true);
        flipSwitch();
    });
}

void ScheduleCard::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The countdown's share depends on the card's width, so each resize works it out again.
    fitCountdown();
}

// The countdown takes up to a third of the card, so "in 4 hours and 1 minute" stays on one or
// two lines. A wrapping label is otherwise squeezed to its longest word beside a long next-run
// line (a Persian countdown stood in four lines at phone width): it keeps its one-line width
// up to that share.
void ScheduleCard::fitCountdown() {
    // A card 360 px wide gives a share of 120: a countdown of 180 px is held at 120 and wraps, one
    // of 70 px keeps its own width. At 240 px a third would be 80, so the floor of 96 applies.
    const int share = std::max(96, width() / 3);
    const int oneLine = m_countdown->fontMetrics().horizontalAdvance(m_countdown->text()) + 1;
    const int wide = std::min(oneLine, share);
    // Stops when nothing changed. Otherwise the updateGeometry below could lead to a resize, which
    // calls this method again, and so on.
    if (m_countdown->maximumWidth() == share && m_countdown->minimumWidth() == wide) return;
    m_countdown->setMaximumWidth(share);
    m_countdown->setMinimumWidth(wide);
    // The texts beside it now wrap at another width: the list around the card measures its
    // height again (it measured before this card knew its width).
    updateGeometry();
}

// The time is kept as given and nothing here moves it on, so the countdown stands still until the
// owner calls this again.
void ScheduleCard::setData(const ScheduleM& schedule, const DeviceClock& clock, Micros now) {
    m_schedule = schedule;
    m_clock = clock;
    m_now = now;
    redraw();
}

void ScheduleCard::redraw() {
    const ColorScheme& c = Theme::colors();
    // Anything other than true counts as off, here as in the frame and in flipSwitch, which then
    // asks for on.
    const bool enabled = m_schedule.enabled == true;
    m_title->setText(ScheduleCardText::title(m_schedule));
    m_type->setText(ScheduleCardText::typeText(m_schedule));
    const ScheduleNextRun run = calculateScheduleNextRun(m_schedule, m_clock);
    m_nextRun->setText(ScheduleCardText::nextRunText(run, m_now));
    m_runIcon->setGlyph(run.state == ScheduleNextRunState::paused ? Glyph::Timer : Glyph::Clock);
    if (enabled)
        m_runIcon->setColorFn([](const ColorScheme& s) { return s.primary; });
    else
        m_runIcon->setColorFn([](const ColorScheme& s) { return s.onSurfaceVariant; });
    // The label stores a fixed colour, taken from the theme at this moment, while the icon above
    // gets a function that picks it from the scheme.
    QPalette pal = m_nextRun->palette();
    pal.setColor(QPalette::WindowText, enabled ? c.onSurface : c.onSurfaceVariant);
    m_nextRun->setPalette(pal);
    const bool hasRun = run.phoneRunTime.has_value();
    m_countdown->setVisible(hasRun);
    // The new text may need another width, so fitCountdown has to follow setText. Without a run
    // time the label is just hidden and keeps its old text.
    if (hasRun) {
        m_countdown->setText(ScheduleCardText::countdown(m_now, *run.phoneRunTime));
        fitCountdown();
    }
    const QString hint = ScheduleCardText::deviceTimeHint(run);
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
    m_summaryIcon->setGlyph(m_schedule.type == SchedIntervalType::Weekly ? Glyph::Calendar : Glyph::Repeat);
    m_summary->setText(ScheduleCardText::summary(m_schedule));

    // The cast holds because the constructor gives m_chips a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(m_chips->layout());
    // takeAt hands the item over, so widget and item are both deleted here. The stretch at the end
    // has no widget, and deleting null does nothing. Deleting at once means the old chips are gone
    // before new ones reuse their names.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int i = 0;
    for (const QString& text : ScheduleCardText::chips(m_schedule))
        row->addWidget(part(new MetaChip(text), QStringLiteral("chip%1").arg(i++)));
    // The loop above removed the old stretch too; without a new one the chips would spread over
    // the row.
    row->addStretch(1);

    m_switch->setChecked(enabled);
    m_switch->setAccessibleName(m_title->text());
    update();
}

// Blocks the switch and the menu together, so no other action starts from them while a toggle
// runs.
void ScheduleCard::setBusy(bool busy) {
    m_busy = busy;
    m_switch->setEnabled(!busy);
    m_menu->setEnabled(!busy);
    m_spinner->setVisible(busy);
    auto* fade = new QGraphicsOpacityEffect(m_switch);
    fade->setOpacity(busy ? 0.25 : 1.0);
    // The switch takes ownership of an effect set on it, and Qt deletes the one it replaces. When
    // busy ends, null removes the fade, and the new effect, which was never installed, is deleted
    // below.
    m_switch->setGraphicsEffect(busy ? fade : nullptr);
    if (!busy) delete fade;
}

void ScheduleCard::flipSwitch() {
    // A second flip during a running one is dropped, and so is any flip on a card without a toggle
    // action.
    if (m_busy || !m_toggle) return;
    setBusy(true);
    const bool wanted = m_schedule.enabled != true;
    // The lambda captures nothing on purpose: captures would live in the temporary lambda object,
    // which is gone while the task is still suspended. Parameters are copied into the coroutine
    // and last as long as it does.
    QCoro::Task<> task = [](std::function<QCoro::Task<>(bool)> toggle, bool value) -> QCoro::Task<> {
        try {
            co_await toggle(value);
        } catch (...) {
            LogA::w(QStringLiteral("schedule toggle failed: ") + errorText(std::current_exception()));
        }
    }(m_toggle, wanted);
    // The catch above turns a failed toggle into a normal end, so busy is cleared either way. With
    // the card as context, the callback is not run once the card is destroyed.
    QCoro::connect(std::move(task), this, [this] { setBusy(false); });
}

void ScheduleCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& c = Theme::colors();
    paintFrame(p, m_schedule.enabled == true ? Theme::alpha(c.primary, 0.28) : c.outlineVariant, 1.0);
}

// ---- ScheduleCardButton ---------------------------------------------------------------------

ScheduleCardButton::ScheduleCardButton(Glyph icon, const QString& label, const QString& objectName, QWidget* parent)
    : PaintedButton(objectName, parent), m_icon(icon), m_label(label) {
    setFont(Theme::font(TextStyle::LabelSmall, 600));
    setAccessibleName(label);
}

void ScheduleCardButton::setLabel(const QString& label) {
    m_label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

QSize ScheduleCardButton::sizeHint() const {
    const QFontMetrics fm(font());
    // Height is 4 px above the icon, 22 for the icon, 4 between, the text line and 4 below: a 16
    // px line gives 50. A 60 px label makes the button 72 wide, a 30 px one the minimum of 50.
    // paintEvent uses the same offsets, so change them together.
    return {std::max(50, fm.horizontalAdvance(m_label) + 12), 22 + 4 + fm.height() + 8};
}

void ScheduleCardButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    if (hovered() || isDown() || keyboardFocus()) {
        p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
        p.setBrush(Theme::alpha(c.primary, isDown() ? 0.16 : 0.08));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 25, 25);
    }
    const QRectF icon((width() - 22) / 2.0, 4, 22, 22);
    Glyphs::paint(p, m_icon, icon, c.primary);
    p.setPen(c.onSurfaceVariant);
    p.drawText(QRectF(0, icon.bottom() + 4, width(), height() - icon.bottom() - 4), Qt::AlignHCenter | Qt::AlignTop,
               m_label);
}

}  // namespace halvo
