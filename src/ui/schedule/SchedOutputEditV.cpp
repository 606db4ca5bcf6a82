#include "ui/schedule/SchedOutputEditV.h"

#include "core/schedule/ScheduleEditing.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

QPushButton* rowButton(const QString& name) {
    auto* b = new QPushButton;
    b->setObjectName(name);
    b->setMinimumHeight(56);
    b->setCursor(Qt::PointingHandCursor);
    // Long texts are cut, never widen the page past the window.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return b;
}

}  // namespace

SchedOutputEditV::SchedOutputEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : PageBase(QStringLiteral("scheduleOutputPage"), parent), m_ctx(ctx), m_title(args.text),
      m_zone(args.valueAs<ZoneM>().value_or(ZoneM{})), m_advanced(m_zone.cmd == 0) {
    m_save = makeButton(ButtonKind::Text, objectName() + QStringLiteral(".save"), nullptr, Glyph::Check);
    frame()->appBar()->addAction(m_save);
    connect(m_save, &QPushButton::clicked, this, &SchedOutputEditV::save);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    col->setSpacing(Space::m);

    auto* previewCard = named(new QWidget, QStringLiteral("preview"));
    auto* pcol = new QVBoxLayout(previewCard);
    m_previewTitle = new QLabel;
    m_previewTitle->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
    pcol->addWidget(m_previewTitle);
    m_preview = new QVBoxLayout;
    pcol->addLayout(m_preview);
    col->addWidget(new AppCard(previewCard));

    m_timing = new QLabel;
    m_timing->setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
    col->addWidget(m_timing);
    m_duration = rowButton(objectName() + QStringLiteral(".duration"));
    m_delay = rowButton(objectName() + QStringLiteral(".delay"));
    col->addWidget(m_duration);
    col->addWidget(m_delay);
    m_zeroWarning = named(new QLabel, QStringLiteral("zeroWarning"));
    col->addWidget(m_zeroWarning);

    m_advancedHeader = rowButton(objectName() + QStringLiteral(".advanced"));
    col->addWidget(m_advancedHeader);
    m_advancedBody = new QWidget;
    auto* acol = new QVBoxLayout(m_advancedBody);
    acol->setContentsMargins(0, 0, 0, 0);
    m_actionCaption = new QLabel;
    acol->addWidget(m_actionCaption);
    auto* pills = new QHBoxLayout;
    m_on = rowButton(objectName() + QStringLiteral(".on"));
    m_off = rowButton(objectName() + QStringLiteral(".off"));
    m_on->setCheckable(true);
    m_off->setCheckable(true);
    pills->addWidget(m_on);
    pills->addWidget(m_off);
    acol->addLayout(pills);
    col->addWidget(m_advancedBody);
    col->addStretch(1);
    scroll->setWidget(body);
    frame()->setBody(scroll);

    connect(m_duration, &QPushButton::clicked, this, [this] { pickDuration(false); });
    connect(m_delay, &QPushButton::clicked, this, [this] { pickDuration(true); });
    connect(m_advancedHeader, &QPushButton::clicked, this, &SchedOutputEditV::toggleAdvanced);
    connect(m_on, &QPushButton::clicked, this, [this] { setCommand(1); });
    connect(m_off, &QPushButton::clicked, this, [this] { setCommand(0); });
    retranslate();
}

QString SchedOutputEditV::formatDuration(int64_t seconds) const {
    if (layoutDirection() == Qt::RightToLeft) return ScheduleM::duration_to_readable(seconds);
    return schedule::hhmmss(seconds);
}

QStringList SchedOutputEditV::previewLines() const {
    const QString state = isOn() ? tr("On") : tr("Off");
    const QString other = isOn() ? tr("Off") : tr("On");
    QStringList lines;
    if (m_zone.delay > 0)
        lines << tr("Wait %1 after schedule starts").arg(ScheduleM::duration_to_readable(m_zone.delay));
    lines << tr("Turn %1 %2").arg(m_title, state);
    if (m_zone.duration != 0) {
        lines << tr("Keep it %1 for %2").arg(state, ScheduleM::duration_to_readable(m_zone.duration));
        lines << tr("Then turn it %1").arg(other);
    } else {
        lines << tr("Leave it %1 until another command changes it").arg(state);
    }
    return lines;
}

void SchedOutputEditV::retranslate() {
    frame()->appBar()->setTitle(m_title);
    m_save->setText(tr("Save"));
    m_previewTitle->setText(tr("When this schedule runs"));
    m_timing->setText(tr("Timing").toUpper());
    m_zeroWarning->setText(tr("Duration is zero"));
    m_actionCaption->setText(tr("Action when activated"));
    m_on->setText(tr("On"));
    m_off->setText(tr("Off"));
    redraw();
}

void SchedOutputEditV::redraw() {
    while (QLayoutItem* item = m_preview->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int n = 0;
    for (const QString& line : previewLines()) {
        auto* l = new QLabel(QStringLiteral("%1  %2").arg(++n).arg(line));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setObjectName(objectName() + QStringLiteral(".previewLine%1").arg(n));
        m_preview->addWidget(l);
    }
    m_duration->setText(tr("Command duration") + QStringLiteral("\n") + tr("How long the command stays applied") +
                        QStringLiteral("   ") + ltrIsolated(formatDuration(m_zone.duration)));
    m_delay->setText(tr("Command delay") + QStringLiteral("\n") +
                     tr("Wait after the schedule starts, before applying this output command") +
                     QStringLiteral("   ") + ltrIsolated(formatDuration(m_zone.delay)));
    const bool zero = m_zone.duration == 0;
    m_zeroWarning->setVisible(zero);
    const ColorScheme& c = Theme::colors();
    m_duration->setStyleSheet(zero ? QStringLiteral("QPushButton{border:1px solid %1;border-radius:10px;text-align:left;padding:8px}")
                                         .arg(c.error.name())
                                   : QStringLiteral("QPushButton{text-align:left;padding:8px}"));
    m_delay->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:8px}"));
    m_advancedHeader->setText(tr("Advanced Settings") + (m_advanced ? QStringLiteral("  ▴") : QStringLiteral("  ▾")));
    m_advancedBody->setVisible(m_advanced);
    m_on->setChecked(!m_zone.cmd || *m_zone.cmd == 1);
    m_off->setChecked(m_zone.cmd == 0);
}

void SchedOutputEditV::pickDuration(bool delay) {
    const int64_t current = delay ? m_zone.delay : m_zone.duration;
    const QString title = delay ? tr("Command delay") : tr("Active duration");
    start(dEditDuration(std::chrono::seconds(current), title), [this, delay](std::optional<std::chrono::microseconds> d) {
        if (!d) return;
        const int64_t secs = std::chrono::duration_cast<std::chrono::seconds>(*d).count();
        if (delay)
            setDelay(secs);
        else
            setDuration(secs);
    });
}

void SchedOutputEditV::setCommand(int64_t cmd) {
    m_zone.cmd = cmd;
    redraw();
}
void SchedOutputEditV::setDuration(int64_t seconds) {
    m_zone.duration = std::max<int64_t>(0, seconds);
    redraw();
}
void SchedOutputEditV::setDelay(int64_t seconds) {
    m_zone.delay = std::max<int64_t>(0, seconds);
    redraw();
}
void SchedOutputEditV::toggleAdvanced() {
    m_advanced = !m_advanced;
    redraw();
}

void SchedOutputEditV::save() {
    if (m_ctx.navigator) m_ctx.navigator->finish(this, m_zone);
}

}  // namespace halvo
