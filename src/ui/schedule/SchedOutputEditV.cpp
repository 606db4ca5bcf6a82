/*
 * Edits what one schedule does to one output: how long to wait, which command to apply and for how
 * long. The page works on its own copy, m_zone, and sends nothing to the module. The setters
 * change that copy and call redraw(), which derives the preview, the rows, the warning and the
 * pills from it, so the widgets hold no state of their own to save. save() hands the copy to the
 * navigator as the page's result.
 */
#include "ui/schedule/SchedOutputEditV.h"

#include "core/schedule/ScheduleEditing.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/nav/Navigator.h"
#include "ui/schedule/ScheduleParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Falls back to the secondary colour for a scheme that defines no valid tertiary one.
QColor stepTertiary(const ColorScheme& c) { return c.tertiary.isValid() ? c.tertiary : c.secondary; }

// A numbered preview line: the number in a small disc of the step's colour, then the text.
class PreviewStep final : public QWidget {
public:
    // The 22 px spacer keeps the text clear of the 20 px disc that paintEvent() draws beside it.
    // Plain text format matters because the line can contain the output's name, which must not be
    // read as markup.
    PreviewStep(int number, const QString& text, bool on, QWidget* parent = nullptr)
        : QWidget(parent), m_number(number), m_on(on) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::s);
        row->addSpacing(22);
        m_text = new QLabel(text);
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        row->addWidget(m_text, 1);
    }
    QString text() const { return m_text->text(); }

protected:
    // The layout mirrors itself for right-to-left, but painting does not, so the disc's x is
    // worked out by hand: at width 300 it starts at 280 instead of 0. Capping the height at 28
    // keeps the disc by the first line of a wrapped text: heights 28 and 60 both give y = (28 -
    // 20) / 2 = 4.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        const QColor color = m_on ? c.primary : c.error;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF disc(rtl ? width() - 20 : 0, (std::min(height(), 28) - 20) / 2.0, 20, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(disc);
        p.setPen(m_on ? c.onPrimary : c.onError);
        p.setFont(Theme::font(TextStyle::LabelSmall, QFont::Bold));
        p.drawText(disc, Qt::AlignCenter, QLocale().toString(m_number));
    }

private:
    int m_number;
    bool m_on;
    QLabel* m_text;
};

}  // namespace

// Without a zone in args the page starts from a default one. The advanced part starts open when
// the command is 0, so that an off command is not hidden; a missing command does not equal 0 and
// leaves it closed. m_advanced reads m_zone, so m_zone must be declared before it.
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
    pcol->setSpacing(Space::s);
    auto* head = new QHBoxLayout;
    head->setSpacing(Space::m);
    m_previewIcon = new GlyphWidget(Glyph::Power, Size::iconXL);
    m_previewTitle = new QLabel;
    m_previewTitle->setFont(Theme::font(TextStyle::TitleSmall, QFont::DemiBold));
    head->addWidget(m_previewIcon);
    head->addWidget(m_previewTitle, 1);
    pcol->addLayout(head);
    m_preview = new QVBoxLayout;
    m_preview->setSpacing(Space::s);
    pcol->addLayout(m_preview);
    col->addWidget(new AppCard(previewCard));

    m_timing = new QLabel;
    m_timing->setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
    col->addWidget(m_timing);
    m_duration = new ScheduleRowCard(objectName() + QStringLiteral(".duration"), Glyph::Timer);
    m_delay = new ScheduleRowCard(objectName() + QStringLiteral(".delay"), Glyph::History);
    m_delay->setAccent(&stepTertiary);
    col->addWidget(m_duration);
    col->addWidget(m_delay);
    m_zeroBox = new QWidget;
    m_zeroBox->setAutoFillBackground(true);
    auto* zeroRow = new QHBoxLayout(m_zeroBox);
    zeroRow->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
    auto* warn = new GlyphWidget(Glyph::Warning, Size::iconM);
    warn->setColorFn([](const ColorScheme& c) { return c.onErrorContainer; });
    m_zeroWarning = named(new QLabel, QStringLiteral("zeroWarning"));
    zeroRow->addWidget(warn);
    zeroRow->addWidget(m_zeroWarning, 1);
    col->addWidget(m_zeroBox);

    m_advancedHeader = new ScheduleRowCard(objectName() + QStringLiteral(".advanced"), Glyph::Gear);
    m_advancedHeader->setChevron(false);
    m_advancedArrow = new GlyphWidget(Glyph::ArrowDown, Size::iconM);
    m_advancedArrow->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    m_advancedHeader->addTrailing(m_advancedArrow);
    col->addWidget(m_advancedHeader);
    m_advancedBody = new QWidget;
    auto* acol = new QVBoxLayout(m_advancedBody);
    acol->setContentsMargins(0, 0, 0, 0);
    m_actionCaption = new QLabel;
    m_actionCaption->setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
    acol->addWidget(m_actionCaption);
    auto* pills = new QHBoxLayout;
    m_on = new SchedulePill(objectName() + QStringLiteral(".on"), QString(), Glyph::Bolt);
    m_off = new SchedulePill(objectName() + QStringLiteral(".off"), QString(), Glyph::Close);
    m_off->setAccent([](const ColorScheme& c) { return c.error; });
    pills->addWidget(m_on, 1);
    pills->addWidget(m_off, 1);
    acol->addLayout(pills);
    col->addWidget(m_advancedBody);
    col->addStretch(1);
    scroll->setWidget(body);
    frame()->setBody(scroll);

    connect(m_duration, &QAbstractButton::clicked, this, [this] { pickDuration(false); });
    connect(m_delay, &QAbstractButton::clicked, this, [this] { pickDuration(true); });
    connect(m_advancedHeader, &QAbstractButton::clicked, this, &SchedOutputEditV::toggleAdvanced);
    // The pills write 1 for on and 0 for off, the same values that redraw() compares against.
    connect(m_on, &QAbstractButton::clicked, this, [this] { setCommand(1); });
    connect(m_off, &QAbstractButton::clicked, this, [this] { setCommand(0); });
    // Must stay last: it ends in redraw(), which touches the widgets created above.
    retranslate();
}

// Used for the two value rows. The preview sentences use the readable words in every language.
QString SchedOutputEditV::formatDuration(int64_t seconds) const {
    if (layoutDirection() == Qt::RightToLeft) return ScheduleM::duration_to_readable(seconds);
    return schedule::hhmmss(seconds);
}

// Gives two to four lines. No delay and no duration give "Turn" and "Leave it"; a delay of 30 with
// a duration of 600 gives "Wait", "Turn", "Keep it" and "Then turn it". A duration of zero means
// that the state is left as it is, not that it ends at once.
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
    // The title is the text passed in args and is not translated; it also names the output in the
    // preview.
    frame()->appBar()->setTitle(m_title);
    m_save->setText(tr("Save"));
    m_previewTitle->setText(tr("When this schedule runs"));
    m_timing->setText(tr("Timing").toUpper());
    m_zeroWarning->setText(tr("Duration is zero"));
    m_actionCaption->setText(tr("Action when activated").toUpper());
    m_on->setText(tr("On"));
    m_off->setText(tr("Off"));
    m_on->setAccessibleName(tr("On"));
    m_off->setAccessibleName(tr("Off"));
    redraw();
}

void SchedOutputEditV::redraw() {
    // The number of lines varies, so the preview is rebuilt each time. takeAt() hands over the
    // item, and deleting a layout item does not delete its widget, so both are deleted here. The
    // loop ends when the layout is empty and takeAt() returns null.
    while (QLayoutItem* item = m_preview->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int n = 0;
    for (const QString& line : previewLines()) {
        auto* l = new PreviewStep(++n, line, isOn());
        l->setObjectName(objectName() + QStringLiteral(".previewLine%1").arg(n));
        m_preview->addWidget(l);
    }
    if (isOn())
        m_previewIcon->setColorFn([](const ColorScheme& c) { return c.primary; });
    else
        m_previewIcon->setColorFn([](const ColorScheme& c) { return c.error; });
    m_duration->setTexts(tr("Command duration"), tr("How long the command stays applied"));
    m_duration->setValue(ltrIsolated(formatDuration(m_zone.duration)), false, false);
    m_delay->setTexts(tr("Command delay"), tr("Wait after the schedule starts, before applying this output command"));
    m_delay->setValue(ltrIsolated(formatDuration(m_zone.delay)), false, false);
    // Zero is pointed out by the box and by the error mark on the duration row, but it does not
    // block saving, since it is a valid choice with the meaning given in the preview.
    const bool zero = m_zone.duration == 0;
    m_zeroBox->setVisible(zero);
    const ColorScheme& c = Theme::colors();
    QPalette zp = m_zeroBox->palette();
    zp.setColor(QPalette::Window, c.errorContainer);
    zp.setColor(QPalette::WindowText, c.onErrorContainer);
    m_zeroBox->setPalette(zp);
    m_zeroWarning->setPalette(zp);
    m_duration->setError(zero, true);
    m_advancedHeader->setTexts(tr("Advanced Settings"), QString());
    m_advancedArrow->setGlyph(m_advanced ? Glyph::ArrowUp : Glyph::ArrowDown);
    m_advancedBody->setVisible(m_advanced);
    // A missing command shows as on. Any value other than 0 or 1 leaves both pills unchecked.
    m_on->setChecked(!m_zone.cmd || *m_zone.cmd == 1);
    m_off->setChecked(m_zone.cmd == 0);
}

// One dialog serves both rows; the flag is captured, so the answer goes to the value the dialog
// was opened for.
void SchedOutputEditV::pickDuration(bool delay) {
    const int64_t current = delay ? m_zone.delay : m_zone.duration;
    const QString title = delay ? tr("Command delay") : tr("Active duration");
    start(dEditDuration(std::chrono::seconds(current), title), [this, delay](std::optional<std::chrono::microseconds> d) {
        // No value means that the dialog was cancelled, and the zone stays as it was.
        if (!d) return;
        // The cast cuts off fractions: 90.9 s becomes 90.
        const int64_t secs = std::chrono::duration_cast<std::chrono::seconds>(*d).count();
        if (delay)
            setDelay(secs);
        else
            setDuration(secs);
    });
}

// A missing command becomes an explicit one only here. If neither pill is ever clicked, save()
// returns it still missing.
void SchedOutputEditV::setCommand(int64_t cmd) {
    m_zone.cmd = cmd;
    redraw();
}
void SchedOutputEditV::setDuration(int64_t seconds) {
    // Negative input is raised to zero, so -5 is stored as 0 and brings up the zero warning.
    m_zone.duration = std::max<int64_t>(0, seconds);
    redraw();
}
void SchedOutputEditV::setDelay(int64_t seconds) {
    m_zone.delay = std::max<int64_t>(0, seconds);
    redraw();
}
// Changes only what is visible. Closing the section keeps the chosen command in m_zone.
void SchedOutputEditV::toggleAdvanced() {
    m_advanced = !m_advanced;
    redraw();
}

// Returns the zone as it stands, even if nothing was changed. Without a navigator the click does
// nothing and the page stays open.
void SchedOutputEditV::save() {
    if (m_ctx.navigator) m_ctx.navigator->finish(this, m_zone);
}

}  // namespace halvo
