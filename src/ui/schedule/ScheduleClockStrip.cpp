/*
 * Shows a banner about the state of a module's clock and hides itself when there is nothing to
 * say. setClock stores the clock and two flags, and redraw turns them into a content: its kind
 * picks colour and glyph, its action picks the button. Clicks only leave as signals, so the host
 * does the work and then calls setClock with the new clock. A language change runs redraw again
 * from the stored values.
 */
#include "ui/schedule/ScheduleClockStrip.h"

#include "core/module/ModuleVM.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Colour of the frame and the ground. Drift falls back to the secondary colour when the scheme has
// no valid tertiary one. redraw makes the same choice for the icon, so a change here belongs there
// too.
QColor stripRole(const ColorScheme& c, ClockStripKind kind) {
    switch (kind) {
    case ClockStripKind::unset: return c.error;
    case ClockStripKind::drift: return c.tertiary.isValid() ? c.tertiary : c.secondary;
    case ClockStripKind::zoneDifferent: return c.primary;
    default: return c.onSurfaceVariant;
    }
}

Glyph stripGlyph(ClockStripKind kind) {
    switch (kind) {
    case ClockStripKind::unset: return Glyph::Clock;
    case ClockStripKind::drift: return Glyph::Timer;
    case ClockStripKind::stale: return Glyph::History;
    case ClockStripKind::unknown: return Glyph::Help;
    case ClockStripKind::zoneUnknown:
    case ClockStripKind::zoneDifferent: return Glyph::Globe;
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so a compiler
    // that warns about unhandled values can point at a newly added kind.
    return Glyph::Clock;
}

}  // namespace

ScheduleClockStrip::ScheduleClockStrip(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::m, Space::m, Space::m, Space::s);
    row->setSpacing(Space::m);
    m_icon = new GlyphWidget(Glyph::Clock, 21);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* col = new QVBoxLayout;
    col->setSpacing(Space::xs);
    m_title = new QLabel;
    m_title->setObjectName(objectName + QStringLiteral(".title"));
    m_title->setFont(Theme::font(TextStyle::TitleSmall, QFont::Bold));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_body = new QLabel;
    m_body->setObjectName(objectName + QStringLiteral(".body"));
    m_body->setFont(Theme::font(TextStyle::BodySmall));
    m_body->setTextFormat(Qt::PlainText);
    m_body->setWordWrap(true);
    col->addWidget(m_title);
    col->addWidget(m_body);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_sync = makeButton(ButtonKind::Text, objectName + QStringLiteral(".sync"), nullptr, Glyph::Sync);
    m_check = makeButton(ButtonKind::Text, objectName + QStringLiteral(".checkAgain"), nullptr, Glyph::Sync);
    actions->addWidget(m_sync);
    actions->addWidget(m_check);
    col->addLayout(actions);
    row->addLayout(col, 1);
    connect(m_sync, &QPushButton::clicked, this, &ScheduleClockStrip::syncClicked);
    connect(m_check, &QPushButton::clicked, this, &ScheduleClockStrip::checkAgainClicked);
    // Starts hidden, since no clock is known yet. An explicitly hidden child also stays hidden
    // when its parent is shown, so no empty banner appears before setClock.
    hide();
}

DeviceClock ScheduleClockStrip::scheduleClockForModule(const ModuleVM& module, Micros phoneNow) {
    // The qualified name reaches the free function; without it the call would find this member and
    // recurse without end.
    return halvo::scheduleClockForModule(module, phoneNow);
}

void ScheduleClockStrip::setClock(const DeviceClock& clock, bool canSyncLocally, bool hasCheckAgain) {
    m_clock = clock;
    m_canSync = canSyncLocally;
    m_hasCheckAgain = hasCheckAgain;
    redraw();
}

void ScheduleClockStrip::redraw() {
    m_content = ScheduleClockStripText::content(m_clock, m_canSync, m_hasCheckAgain);
    // Visibility is settled before the early return, so a clock that has come into order takes the
    // banner away. The labels keep their old texts while hidden.
    setVisible(m_content.has_value());
    if (!m_content) return;
    m_icon->setGlyph(stripGlyph(m_content->kind));
    const ColorScheme& c = Theme::colors();
    const QColor role = stripRole(c, m_content->kind);
    // The icon's colour is read when painting; the role is kept in a palette for that.
    QPalette pal = palette();
    pal.setColor(QPalette::Link, role);
    setPalette(pal);
    // The functions capture nothing and pick from the scheme they are given, so the icon does not
    // hold on to a colour from an earlier theme.
    switch (m_content->kind) {
    case ClockStripKind::unset: m_icon->setColorFn([](const ColorScheme& s) { return s.error; }); break;
    case ClockStripKind::drift:
        m_icon->setColorFn([](const ColorScheme& s) { return s.tertiary.isValid() ? s.tertiary : s.secondary; });
        break;
    case ClockStripKind::zoneDifferent: m_icon->setColorFn([](const ColorScheme& s) { return s.primary; }); break;
    default: m_icon->setColorFn([](const ColorScheme& s) { return s.onSurfaceVariant; }); break;
    }
    m_title->setText(m_content->title);
    m_body->setText(m_content->body);
    // Starting from the label's own palette changes the text colour and leaves its other roles
    // alone.
    QPalette muted = m_body->palette();
    muted.setColor(QPalette::WindowText, c.onSurfaceVariant);
    m_body->setPalette(muted);
    m_sync->setText(tr("Sync clock"));
    m_check->setText(tr("Check again"));
    // The action has one value, so at most one of the two buttons shows, and neither does for any
    // other action.
    m_sync->setVisible(m_content->action == ClockStripAction::sync);
    m_check->setVisible(m_content->action == ClockStripAction::checkAgain);
    // Title and body are joined into one name, so a screen reader can read the whole message from
    // the banner itself.
    setAccessibleName(m_content->title + QStringLiteral(". ") + m_content->body);
    update();
}

void ScheduleClockStrip::paintEvent(QPaintEvent*) {
    // The optional is read below, so a paint without content has to stop here.
    if (!m_content) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const QColor role = stripRole(c, m_content->kind);
    p.setBrush(Theme::blend(role, c.surface, 0.06));
    p.setPen(QPen(Theme::alpha(role, 0.28), 1));
    // The half-pixel inset puts the middle of the 1 px line on pixel centres and keeps the line
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void ScheduleClockStrip::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Only a language change is answered. redraw sets this widget's palette, so answering palette
    // changes here as well would call redraw from within itself.
    if (e->type() == QEvent::LanguageChange) redraw();
}

}  // namespace halvo
