/*
 * Shows one automatic control as a card and passes what the user asks for to the Actions
 * callbacks, without changing the control itself. The constructor builds the rows once, and
 * setData() fills them from a control, its module and the switch position. The card keeps those
 * arguments, so retranslate() can fill the rows again when the language changes. Clicks and keys
 * end in the same three callbacks, and an empty callback is skipped.
 */
#include "ui/controls/ACCard.h"

#include "core/rules/AutomaticControlEditing.h"
#include "ui/controls/ACTexts.h"
#include "ui/kit/Kit.h"
#include "ui/rules/RuleParts.h"
#include "ui/schedule/ScheduleCard.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

namespace {

QFrame* acDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette pal = line->palette();
    // A plain frame line is drawn in the WindowText colour, so this role sets the colour of the
    // divider.
    pal.setColor(QPalette::WindowText, Theme::colors().outlineVariant);
    line->setPalette(pal);
    return line;
}

}  // namespace

ACCard::ACCard(const QString& objectName, Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)) {
    setObjectName(objectName);
    // The card takes focus by Tab and by click; the key handling and the focus border both depend
    // on it.
    setFocusPolicy(Qt::StrongFocus);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::s);
    col->setSpacing(Space::s);

    auto* top = new QHBoxLayout;
    top->setSpacing(Space::s);
    m_name = label(QStringLiteral("name"), int(TextStyle::TitleMedium), false);
    m_name->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
    top->addWidget(m_name, 1);
    m_state = label(QStringLiteral("state"), int(TextStyle::BodyMedium), true);
    // The state keeps to one line, while the name beside it takes the spare width and wraps.
    m_state->setWordWrap(false);
    top->addWidget(m_state);
    m_switch = new WSwitch;
    m_switch->setObjectName(objectName + QStringLiteral(".switch"));
    // The click has already flipped the switch when this runs. With m_shownOn true it stands at
    // off here, goes back to on, and moves only when setData() brings a new position.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        // The list decides what is shown; the switch only asks.
        m_switch->setChecked(m_shownOn);
        if (m_actions.toggle) m_actions.toggle();
    });
    top->addWidget(m_switch, 0, Qt::AlignVCenter);
    col->addLayout(top);
    col->addWidget(acDivider());

    auto* middle = new QHBoxLayout;
    m_type = label(QStringLiteral("type"), int(TextStyle::BodyMedium), false);
    middle->addWidget(m_type, 1, Qt::AlignTop);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(Space::xxs);
    m_lower = label(QStringLiteral("lower"), int(TextStyle::BodySmall), true);
    m_upper = label(QStringLiteral("upper"), int(TextStyle::BodySmall), true);
    m_rule = label(QStringLiteral("rule"), int(TextStyle::BodySmall), true);
    m_stable = label(QStringLiteral("stable"), int(TextStyle::BodySmall), true);
    m_current = label(QStringLiteral("current"), int(TextStyle::BodySmall), true);
    for (QLabel* l : {m_lower, m_upper, m_rule, m_stable, m_current}) facts->addWidget(l, 0, Qt::AlignTrailing);
    middle->addLayout(facts);
    col->addLayout(middle);
    col->addWidget(acDivider());

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Space::s);
    m_edit = new ScheduleCardButton(Glyph::Pencil, QString(), objectName + QStringLiteral(".edit"));
    m_delete = new ScheduleCardButton(Glyph::Trash, QString(), objectName + QStringLiteral(".delete"));
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        if (m_actions.edit) m_actions.edit();
    });
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        if (m_actions.remove) m_actions.remove();
    });
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    col->addLayout(buttons);
    // Fills the button labels left empty above. It also runs setData() on a default control, so
    // every label and button used there has to exist by now.
    retranslate();
}

// The key becomes part of the object name: on a card named "card1", the key "state" gives
// "card1.state". The card's own name must therefore be set before the first call.
QLabel* ACCard::label(const QString& key, int style, bool end) {
    // The band and rule texts are English on every page: they line up by the page's
    // direction, not their own.
    auto* l = new EdgeLabel(end ? EdgeLabel::Edge::end : EdgeLabel::Edge::start);
    l->setObjectName(objectName() + u'.' + key);
    l->setWordWrap(true);
    l->setFont(Theme::font(TextStyle(style)));
    return l;
}

void ACCard::retranslate() {
    m_edit->setLabel(tr("Edit"));
    m_delete->setLabel(tr("Delete"));
    m_switch->setAccessibleName(m_name->text());
    // The members go in by reference and setData() assigns them to themselves, so both types must
    // allow self-assignment.
    setData(m_control, m_module, m_shownOn, m_pending);
}

void ACCard::setData(const AutomaticControlM& c, const ModuleVM& module, bool shownOn, bool pending) {
    m_control = c;
    m_module = module;
    m_shownOn = shownOn;
    m_pending = pending;
    m_name->setText(c.name.value_or(QString()));
    m_state->setText(shownOn ? tr("Enabled") : tr("Disabled"));
    // setChecked() does not emit clicked, so filling the card never calls the toggle action.
    m_switch->setChecked(shownOn);
    m_switch->setEnabled(!pending);
    std::optional<SensorValueVM> value;
    // The reading is found by the pair of ids. If either id is absent or the module has no such
    // value, the type and the current value stay blank after their captions.
    if (c.i1 && c.i2) value = module.getSensorById(*c.i1, *c.i2);
    m_type->setText(tr("Controller ") + (value && value->type ? value->type->toStringFa() : QString()));
    // The band, the rule and the stable time read the same in every language.
    m_lower->setText(QStringLiteral("Lower: ") + acs::thresholdText(c.lowerThreshold()));
    m_upper->setText(QStringLiteral("Upper: ") + acs::thresholdText(c.upperThreshold()));
    m_rule->setText(acs::ruleText(c));
    m_stable->setText(QStringLiteral("Stable: ") + ACTexts::stableTime(c.stable_time_s));
    m_current->setText(tr("Current Value: ") +
                       (value && value->value ? acs::oneDecimal(*value->value) : QString()));
}

void ACCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& c = Theme::colors();
    const qreal w = hasFocus() ? 2.0 : 1.0;
    p.setBrush(c.surfaceContainerLow);
    p.setPen(QPen(hasFocus() ? c.primary : c.outlineVariant, w));
    // The pen is centred on the outline, so the rectangle shrinks by half its width to keep the
    // stroke inside the card: 1 px on each side for the 2 px focus border, 0.5 px otherwise.
    p.drawRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), Radius::l, Radius::l);
}

void ACCard::keyPressEvent(QKeyEvent* e) {
    // Returning without the base call leaves the event accepted, so the parent does not see the
    // key. When there is no matching action, the base class ignores the event and it travels on to
    // the parent.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_actions.edit) {
        m_actions.edit();
        return;
    }
    if (e->key() == Qt::Key_Space && m_actions.toggle) {
        m_actions.toggle();
        return;
    }
    if (e->key() == Qt::Key_Delete && m_actions.remove) {
        m_actions.remove();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ACCard::changeEvent(QEvent* e) {
    // Reaches cards that are already on screen, using the data from the last setData() call.
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

}  // namespace halvo
