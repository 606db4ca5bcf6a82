/*
 * Builds the card's widgets once and refills them from data. The constructor lays out the header
 * row and a summary box with two lines; setData stores the rule, its module and the two flags,
 * then has redraw write them into those widgets. A click on the switch does not settle anything
 * here: flipSwitch hands the wanted value to the toggle callback, and the card shows it after a
 * later setData. paintEvent draws the frame and the box behind the summary, while the badge and
 * the count labels paint themselves.
 */
#include "ui/rules/RuleCard.h"

#include "core/module/ModuleRuleText.h"
#include "core/rules/RuleEditing.h"
#include "core/util/DisplayText.h"
#include "core/util/LocalText.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CardColumn.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

namespace {

// The round badge at the start of a card: a lightning bolt, in the primary colour while the
// rule is enabled.
class RuleAvatar final : public QWidget {
public:
    RuleAvatar() { setFixedSize(Size::avatar, Size::avatar); }
    void setOn(bool on) {
        m_on = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        const QColor tone = m_on ? c.primary : c.onSurfaceVariant;
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(tone, 0.14));
        p.drawEllipse(QRectF(rect()));
        Glyphs::paint(p, Glyph::Bolt, QRectF(rect()).adjusted(10, 10, -10, -10), tone);
    }

private:
    bool m_on = false;
};

// "+3 more": a small framed count after a summary line.
class RuleMoreBadge final : public QLabel {
public:
    RuleMoreBadge() {
        setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
        setContentsMargins(6, 1, 6, 1);
    }

protected:
    // The frame goes down first and QLabel then writes the count over it. The half-pixel inset
    // puts the 1-pixel line on pixel centres, so it stays sharp and inside the widget.
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::colors().outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::s, Radius::s);
        QLabel::paintEvent(e);
    }
};

QLabel* ruleCardLabel(TextStyle style, int weight = -1) {
    auto* l = new EdgeLabel;
    l->setFont(Theme::font(style, weight));
    return l;
}

// The colour is copied into the label's palette and does not follow the theme from there, so
// redraw sets it on each run.
void paintText(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

}  // namespace

RuleCard::RuleCard(const QString& objectName, Actions actions, QWidget* parent)
    : ActionCard(objectName, {actions.runOnce, actions.edit, actions.remove}, parent),
      m_toggle(std::move(actions.toggle)) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(Space::m, Space::m, Space::s, Space::m);
    col->setSpacing(Space::s);

    auto* header = new QHBoxLayout;
    header->setSpacing(Space::m);
    m_avatar = new RuleAvatar;
    header->addWidget(m_avatar);
    m_title = part(ruleCardLabel(TextStyle::TitleMedium, QFont::Bold), QStringLiteral("title"));
    // With the Ignored policy the name's length has no say in the width: the title takes what the
    // switch and the menu leave, but at least 40 pixels.
    m_title->setMinimumWidth(40);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(m_title, 1);
    m_switch = part(new WSwitch, QStringLiteral("switch"));
    header->addWidget(m_switch);
    header->addWidget(makeMenuButton());
    col->addLayout(header);

    auto* summary = new QWidget;
    // The box behind the lines is drawn by the card's paintEvent, which finds this widget by its
    // object name; a filled background here would cover it.
    summary->setObjectName(objectName + QStringLiteral(".summary"));
    summary->setAutoFillBackground(false);
    auto* lines = new QVBoxLayout(summary);
    lines->setContentsMargins(Space::m, Space::s, Space::m, Space::s);
    lines->setSpacing(Space::xs);
    // Builds one summary line and hands its three labels back through the reference parameters, so
    // each call fills one set of members.
    auto line = [&](const QString& name, Glyph g, QLabel*& label, QLabel*& text, QLabel*& more) {
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::s);
        auto* icon = new GlyphWidget(g, Size::iconS);
        if (g == Glyph::Bolt)
            icon->setColorFn([](const ColorScheme& c) { return c.tertiary.isValid() ? c.tertiary : c.secondary; });
        else
            icon->setColorFn([](const ColorScheme& c) { return c.primary; });
        row->addWidget(icon);
        label = part(ruleCardLabel(TextStyle::LabelMedium, QFont::Bold), name + QStringLiteral("Label"));
        label->setMinimumWidth(44);
        row->addWidget(label);
        text = part(ruleCardLabel(TextStyle::BodyMedium), name + QStringLiteral("Text"));
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1);
        more = part(new RuleMoreBadge, name + QStringLiteral("More"));
        row->addWidget(more);
        lines->addLayout(row);
    };
    line(QStringLiteral("if"), Glyph::Bolt, m_ifLabel, m_ifText, m_ifMore);
    line(QStringLiteral("then"), Glyph::PlayCircle, m_thenLabel, m_thenText, m_thenMore);
    col->addWidget(summary);

    // By the time clicked arrives the button has already flipped itself. For an enabled rule the
    // switch is off here, setChecked(true) turns it back on, and flipSwitch asks for false.
    // setChecked does not emit clicked, so this does not loop.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        // The switch shows what the list says until the list redraws it.
        m_switch->setChecked(m_enabled);
        flipSwitch();
    });
}

void RuleCard::setData(const IFTTM& rule, const ModuleVM& module, bool enabled, bool pending) {
    m_rule = rule;
    m_module = module;
    m_enabled = enabled;
    m_pending = pending;
    redraw();
}

void RuleCard::redraw() {
    const ColorScheme& c = Theme::colors();
    const QString name = m_rule.name ? text::forDisplay(m_rule.name->trimmed()) : QString();
    const QString title = name.isEmpty() ? tr("Unnamed Automation") : name;
    showElided(m_title, title);
    static_cast<RuleAvatar*>(m_avatar)->setOn(m_enabled);
    m_switch->setChecked(m_enabled);
    m_switch->setEnabled(!m_pending);
    m_switch->setAccessibleName(title);

    // value_or covers a run before the first setData, when there is no module yet.
    const ModuleRuleText texts(m_module.value_or(ModuleVM{}));
    m_ifLabel->setText(tr("If").toUpper());
    m_thenLabel->setText(tr("Then").toUpper());
    paintText(m_ifLabel, c.tertiary.isValid() ? c.tertiary : c.secondary);
    paintText(m_thenLabel, c.primary);
    const IfPtr first = rules::firstCondition(m_rule);
    // The texts name outputs, scenes and schedules, whose names can be of any length.
    m_ifText->setText(first ? text::forDisplay(first->tostring_for_ui(texts)) : tr("No conditions"));
    // One condition is already in the text, so four give "+3 more". With one or none the result is
    // 0 or -1 and the badge is hidden.
    const int ifMore = rules::conditionCount(m_rule) - 1;
    m_ifMore->setVisible(ifMore > 0);
    m_ifMore->setText(tr("+%1 more").arg(localDigits(ifMore)));
    const ThenPtr then = m_rule.thens.isEmpty() ? nullptr : m_rule.thens.first();
    m_thenText->setText(then ? text::forDisplay(then->to_string_for_ui(texts)) : tr("No actions"));
    const int thenMore = static_cast<int>(m_rule.thens.size()) - 1;
    m_thenMore->setVisible(thenMore > 0);
    m_thenMore->setText(tr("+%1 more").arg(localDigits(thenMore)));
    m_ifText->setToolTip(m_ifText->text());
    m_thenText->setToolTip(m_thenText->text());

    // setGraphicsEffect deletes the effect that was installed before, so repeated redraws of a
    // disabled rule leave one effect, not a pile.
    if (m_enabled) {
        setGraphicsEffect(nullptr);
    } else {
        auto* dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.55);
        setGraphicsEffect(dim);
    }
    update();
}

void RuleCard::flipSwitch() {
    // A disabled switch stops clicks only. This method is public and can be called without the
    // switch, so it has to refuse a second change while one is being saved.
    if (m_pending || !m_toggle) return;
    m_toggle(!m_enabled);
}

void RuleCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ColorScheme& c = Theme::colors();
    paintFrame(p, m_enabled ? c.primary : c.outlineVariant, m_enabled ? 1.5 : 1.0);
    // The summary box under the header.
    if (QWidget* summary = findChild<QWidget*>(objectName() + QStringLiteral(".summary"))) {
        // The geometry is already in the card's coordinates, because the summary is a direct child
        // of the card.
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceContainerHigh);
        p.drawRoundedRect(QRectF(summary->geometry()), Radius::l, Radius::l);
    }
}

}  // namespace halvo
