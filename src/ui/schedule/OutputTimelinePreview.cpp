/*
 * Draws the steps of a schedule as horizontal bars on a common time scale, one lane per step,
 * inside a sideways-scrolling area. setData() stores the steps and label settings, and relayout()
 * turns them into pixel ranges and hands each lane its share. The lanes paint from these copies
 * and report taps through the owner's laneTapped signal. A duration of 0 means a step without an
 * end: its bar fades out and the total becomes ∞. Resizing and language changes run relayout()
 * again on the stored data.
 */
#include "ui/schedule/OutputTimelinePreview.h"

#include "core/schedule/ScheduleEditing.h"
#include "core/schedule/ScheduleTimelineLayout.h"
#include "core/util/TextForm.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <limits>

namespace halvo {

// A missing output and one with a missing or empty name all get the numbered fallback. The
// translation context is given by hand, as a free function has no tr() of its own.
QString scheduleOutputName(const ModuleVM& module, int64_t outputId) {
    const std::optional<ModuleDOut> out = module.getSwichById(outputId);
    if (out && out->name && !out->name->isEmpty()) return *out->name;
    return QCoreApplication::translate("OutputTimelinePreview", "Output %1").arg(text::plusOne(outputId));
}

namespace {

constexpr int kLaneHeight = 48;

// The time labels of one lane. An empty end means the step has no end to show; split means start
// and end stand apart at the two ends of the bar instead of joined in one text.
struct LaneText {
    QString start, end;
    bool split = false;
};

// The end of a step in seconds; steps a module could never hold end at the largest time.
int64_t stepEnd(const ZoneM& z) {
    int64_t end = 0;
    // Signed overflow is undefined in C++, so the sum is checked rather than tested afterwards.
    return __builtin_add_overflow(z.delay, z.duration, &end) ? std::numeric_limits<int64_t>::max() : end;
}

// Times show as clock times when the start of day is known, otherwise through the formatter,
// otherwise as plain seconds. With neither, a delay of 10 and a duration of 20 give "10" and "30":
// apart from a width of 190 on, joined as "10 - 30" below it.
LaneText laneText(const ZoneM& z, double width, std::optional<int64_t> startOfDay,
                  const OutputTimelinePreview::Formatter& format) {
    const auto label = [&](int64_t s) {
        return startOfDay ? schedule::timelineClockLabel(s, *startOfDay) : (format ? format(s) : QString::number(s));
    };
    LaneText t{label(z.delay), z.duration > 0 ? label(stepEnd(z)) : QString(), false};
    t.split = z.duration > 0 && width >= 190;
    return t;
}

// One step's lane, a widget of its own so that tests and screen readers find it by name.
class Lane final : public QWidget {
public:
    // The index is fixed for the lane's life. relayout() adds and removes lanes only at the end of
    // the list, so it stays equal to the step's position.
    Lane(QWidget* parent, OutputTimelinePreview* owner, int index) : QWidget(parent), m_owner(owner), m_index(index) {
        setCursor(Qt::PointingHandCursor);
    }
    ZoneM zone;
    ScheduleTimelineRange range;
    QString name;
    std::optional<int64_t> startOfDay;
    OutputTimelinePreview::Formatter format;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Everything is measured from the left and flipped for right to left: in a lane 300 wide,
        // a bar from 20 to 70 moves to 230 to 280.
        const auto mirror = [&](QRectF r) {
            if (rtl) r.moveLeft(width() - r.right());
            return r;
        };
        const ZoneM& z = zone;
        const ScheduleTimelineRange& r = range;
        // A step without a command is coloured like command 1; other values get the error colour.
        const QColor bar = z.cmd.value_or(1) == 1 ? c.primary : c.error;
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceContainerHighest);
        p.drawRoundedRect(mirror(QRectF(0, 12, width(), 10)), 5, 5);
        if (z.delay > 0) {
            p.setBrush(Theme::alpha(bar, 0.15));
            p.setPen(QPen(Theme::alpha(bar, 0.4), 1));
            p.drawRoundedRect(mirror(QRectF(0, 12, std::max(r.left, 2.0), 10)), 5, 5);
        }
        // At least 4 px wide, so that a very short step on a long scale can still be seen.
        const QRectF barRect = mirror(QRectF(r.left, 8, std::max(r.width, 4.0), 18));
        if (z.duration == 0) {
            // The gradient runs from the start side of the bar, which is the right end in right to
            // left.
            QLinearGradient g(rtl ? barRect.topRight() : barRect.topLeft(), rtl ? barRect.topLeft() : barRect.topRight());
            g.setColorAt(0, bar);
            g.setColorAt(1, Theme::alpha(bar, 0));
            p.setBrush(g);
        } else {
            p.setBrush(bar);
        }
        // The waiting stretch above may have left an outline pen set; the bar is drawn without
        // one.
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(barRect, 9, 9);
        QFont f = Theme::font(TextStyle::LabelSmall, QFont::Bold);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(barRect.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeading,
                   p.fontMetrics().elidedText(name, Qt::ElideRight, int(barRect.width()) - 16));
        // Takes the width from the layout, not the widened bar, so that laneLabels() reaches the
        // same split decision as the painting.
        const LaneText t = laneText(z, r.width, startOfDay, format);
        const QRectF labels = mirror(QRectF(r.left, 29, std::max(r.width, 120.0), 14));
        // The start label stands at the bar's start: the left end in left to right, the
        // right end in right to left. The sides are chosen here, so the alignment is
        // absolute (the painter would mirror it again).
        if (t.split) {
            // Taking 4 px off each half leaves a gap of 8 px between the labels: a width of 200
            // gives two halves of 96.
            const double half = labels.width() / 2 - 4;
            const QRectF leftHalf(labels.left(), labels.top(), half, labels.height());
            const QRectF rightHalf(labels.right() - half, labels.top(), half, labels.height());
            p.setPen(c.onSurfaceVariant);
            p.drawText(rtl ? rightHalf : leftHalf, Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                       p.fontMetrics().elidedText(t.start, Qt::ElideRight, int(half)));
            p.setPen(bar);
            p.drawText(rtl ? leftHalf : rightHalf, Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight),
                       p.fontMetrics().elidedText(t.end, Qt::ElideRight, int(half)));
        } else {
            p.setPen(bar);
            p.drawText(labels, Qt::AlignHCenter, t.end.isEmpty() ? t.start : t.start + QStringLiteral(" - ") + t.end);
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Releasing outside the lane emits nothing, so a press can be abandoned by moving away.
        if (rect().contains(e->position().toPoint())) Q_EMIT m_owner->laneTapped(m_index);
    }

private:
    OutputTimelinePreview* m_owner;
    int m_index;
};

// The lanes one under the other, 48 px apart; they are made anew with the steps.
class Lanes final : public QWidget {
public:
    using QWidget::QWidget;
    // Zones and ranges match by index. They are kept beside the lanes so that laneLabels() can
    // work out the texts without painting.
    QList<ZoneM> zones;
    QList<ScheduleTimelineRange> ranges;
    std::optional<int64_t> startOfDay;
    OutputTimelinePreview::Formatter format;
    // The lanes are also children of this widget, which deletes those left at the end; relayout()
    // deletes surplus ones itself and takes them off the list.
    QList<Lane*> lanes;
};

}  // namespace

OutputTimelinePreview::OutputTimelinePreview(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    auto* header = new QHBoxLayout;
    auto* icon = new GlyphWidget(Glyph::Timer, Size::iconM);
    icon->setColorFn([](const ColorScheme& c) { return c.primary; });
    header->addWidget(icon);
    m_title = new QLabel;
    m_title->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
    header->addWidget(m_title, 1);
    m_total = new QLabel;
    m_total->setObjectName(objectName + QStringLiteral(".total"));
    m_total->setLayoutDirection(Qt::LeftToRight);
    header->addWidget(m_total);
    col->addLayout(header);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(objectName + QStringLiteral(".scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lanes = new Lanes(this);
    m_lanes->setObjectName(objectName + QStringLiteral(".lanes"));
    m_scroll->setWidget(m_lanes);
    col->addWidget(m_scroll);
    m_title->setText(tr("Timing"));
}

void OutputTimelinePreview::setData(const QList<ZoneM>& zones, const ModuleVM& module,
                                    std::optional<int64_t> startSecondOfDay, Formatter format) {
    // The members are set before totalText() and relayout() run, since both read them.
    m_zones = zones;
    m_module = module;
    m_start = startSecondOfDay;
    m_format = std::move(format);
    m_total->setText(totalText());
    relayout();
}

// The total is the latest end, not the sum: steps from 0 to 30 and from 20 to 25 give 30. One step
// with duration 0 makes it ∞ whatever the others hold, and no steps give 0.
QString OutputTimelinePreview::totalText() const {
    int64_t longest = 0;
    for (const ZoneM& z : m_zones) {
        if (z.duration == 0) return QStringLiteral("∞");
        longest = std::max(longest, stepEnd(z));
    }
    return m_format ? m_format(longest) : QString::number(longest);
}

// Gives two texts for a split lane, one for a joined lane, and none for an index outside the steps
// or their ranges.
QStringList OutputTimelinePreview::laneLabels(int index) const {
    auto* lanes = static_cast<Lanes*>(m_lanes);
    if (index < 0 || index >= lanes->zones.size() || index >= lanes->ranges.size()) return {};
    const LaneText t = laneText(lanes->zones[index], lanes->ranges[index].width, m_start, m_format);
    if (t.split) return {t.start, t.end};
    return {t.end.isEmpty() ? t.start : t.start + QStringLiteral(" - ") + t.end};
}

void OutputTimelinePreview::relayout() {
    auto* lanes = static_cast<Lanes*>(m_lanes);
    QList<ScheduleTimelineInterval> intervals;
    for (const ZoneM& z : m_zones) intervals.append({z.delay, z.duration});
    // The viewport can have no width before the first layout; 320 px then stands in until a resize
    // brings the real one.
    const int available = m_scroll->viewport()->width();
    const ScheduleTimelineLayout layout =
        ScheduleTimelineLayout::build(intervals, available > 0 ? double(available) : 320.0);
    // Set before the loop below, because laneLabels() reads them for the accessible names.
    lanes->zones = m_zones;
    lanes->ranges = layout.ranges;
    lanes->startOfDay = m_start;
    lanes->format = m_format;
    const int width = int(std::ceil(layout.width));
    const int count = int(std::min(m_zones.size(), layout.ranges.size()));
    while (lanes->lanes.size() > count) delete lanes->lanes.takeLast();
    // Existing lanes are reused and refilled below, so only the missing ones are created. A child
    // added to a parent that is already visible stays hidden until shown.
    while (lanes->lanes.size() < count) {
        auto* lane = new Lane(lanes, this, int(lanes->lanes.size()));
        lane->show();
        lanes->lanes << lane;
    }
    for (int i = 0; i < count; ++i) {
        Lane* lane = lanes->lanes[i];
        const ZoneM& z = m_zones[i];
        lane->zone = z;
        lane->range = layout.ranges[i];
        lane->name = scheduleOutputName(m_module, z.subNodeId);
        lane->startOfDay = m_start;
        lane->format = m_format;
        lane->setObjectName(QStringLiteral("schedule-output-timeline-lane-%1").arg(z.subNodeId));
        lane->setAccessibleName(lane->name + QStringLiteral(", ") + laneLabels(i).join(QStringLiteral(" - ")));
        // Each lane is 44 px high in a 48 px step, which leaves 4 px between lanes; the third one
        // starts at 96.
        lane->setGeometry(0, kLaneHeight * i, width, kLaneHeight - 4);
        lane->update();
    }
    lanes->setFixedSize(width, kLaneHeight * int(m_zones.size()));
    // Vertical scrolling is off, so the area must be as high as its lanes: 144 px for three steps.
    // Room for the horizontal bar is added only when the content is wider than the viewport; the
    // half pixel keeps rounding from counting as wider.
    m_scroll->setFixedHeight(lanes->height() + (layout.width > available + 0.5 ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0));
}

void OutputTimelinePreview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    relayout();
}

void OutputTimelinePreview::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) {
        m_title->setText(tr("Timing"));
        m_total->setText(totalText());
        relayout();  // "Output N" of unnamed outputs
    }
}

}  // namespace halvo
