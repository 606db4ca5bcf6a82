/*
 * Builds a form from a copy of one entry and turns it back into an entry on Save. Whether the type
 * is RF_Remote decides the form: keyfobs get action rows, other types get zone rows and the two
 * switches. The choices live in m_zone and m_action, and refreshChoices copies them onto the rows.
 * The button, the name field's submit and the Return key all lead to _onSave, which checks the
 * link and the fields, then passes result() to the navigator once.
 */
#include "ui/security/RFSensorEditV.h"

#include "core/util/TextForm.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/nav/Navigator.h"
#include "ui/page/ModulePage.h"
#include "ui/security/SecurityParts.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

struct ZoneLook {
    Glyph glyph;
    QString subtitle;
};

// A free function has no tr(), so the translate call names the class's context by hand; it must
// stay equal to the class name for the text to be looked up beside the page's other strings.
ZoneLook zoneLook(const SSSensorZone& zone) {
    // Only the subtitle of "off" is translated; the others are English in every language.
    switch (zone.member()) {
    case SSSensorZone::off:
        return {Glyph::SensorOff,
                QCoreApplication::translate("RFSensorEditV", "Sensor is disabled and will not trigger alarms")};
    case SSSensorZone::perimeter:
        return {Glyph::ShieldCheck, QStringLiteral("For doors & windows. Active in all armed modes")};
    case SSSensorZone::interior: return {Glyph::SensorWaves, QStringLiteral("Bypassed in Stay mode")};
    case SSSensorZone::fire24h: return {Glyph::Thermometer, QStringLiteral("Always active (24h fire)")};
    case SSSensorZone::panic24h:
        return {Glyph::BellRinging, QStringLiteral("Always active (24h panic). Siren is off by default")};
    case SSSensorZone::water24h: return {Glyph::Drop, QStringLiteral("Always active (24h flood)")};
    case SSSensorZone::tamper24h: return {Glyph::CheckCircle, QStringLiteral("Always active (24h tamper)")};
    case SSSensorZone::undefined: break;
    }
    // Reached for undefined and for a value without a case, so such a row shows the unknown glyph
    // and no subtitle.
    return {Glyph::UnknownDevice, QString()};
}

// The nullopt takes the place where the sensor list passes the number of entries in a section; a
// form section has nothing to count.
QWidget* sectionTitle(Glyph glyph, const QString& title, const QString& name, QWidget* parent) {
    return securitySectionHeader(
        glyph, [](const ColorScheme& c) { return c.primary; }, title, std::nullopt, name, parent);
}

QLabel* hintLine(const QString& text, QWidget* parent) {
    auto* l = new TintLabel(
        text, Theme::font(TextStyle::BodySmall), [](const ColorScheme& c) { return c.onSurfaceVariant; }, parent);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The starting zone and action are copied from the entry before any row exists, and refreshChoices
// marks the matching row at the end. Whichever of the two has no rows on this form keeps its
// starting value through to result().
RFSensorEditV::RFSensorEditV(const ScreenContext& ctx, const QString& mid, const SSSensor& sensor)
    : PageBase(QStringLiteral("rfSensorEditPage")),
      m_ctx(ctx),
      m_sensor(sensor),
      m_zone(sensor.zone),
      m_action(sensor.remote_action),
      m_link(new ModuleLinkLine(ctx, mid, this)) {
    const bool keyfob = sensor.type == SSSensorType::RF_Remote;
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(0, Space::s, 0, Space::l);
    col->setSpacing(Space::m);

    // Header: the kind and what identifies the entry on the module.
    auto* head = new CardSurface(host);
    head->setObjectName(objectName() + QStringLiteral(".header"));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    headRow->setSpacing(Space::m);
    headRow->addWidget(new IconBox(securityKindGlyph(sensor.type), 52, 26, securityKindAccent(sensor.type), head));
    auto* headText = new QVBoxLayout;
    headText->addWidget(new TintLabel(
        sensor.type.toStringFa(), Theme::font(TextStyle::TitleMedium, QFont::DemiBold),
        [](const ColorScheme& c) { return c.onSurface; }, head));
    // A wired code is a 0-based input index, so it is shown as an input number, with a missing
    // code treated as index 0. Other types show the code itself, or no detail line at all when
    // there is none.
    if (sensor.type == SSSensorType::Wired) {
        auto* line = new TintLabel(
            tr("Input") + u' ' + text::plusOne(sensor.code.value_or(0)), Theme::font(TextStyle::BodyMedium),
            [](const ColorScheme& c) { return c.onSurfaceVariant; }, head);
        line->setObjectName(QStringLiteral("detail"));
        headText->addWidget(line);
    } else if (sensor.code) {
        auto* line = new TintLabel(
            tr("Code:") + u' ' + QString::number(*sensor.code), Theme::monoFont(13),
            [](const ColorScheme& c) { return c.onSurfaceVariant; }, head);
        line->setObjectName(QStringLiteral("detail"));
        line->setLeftToRight(true);
        headText->addWidget(line);
    }
    headRow->addLayout(headText, 1);
    col->addWidget(head);

    // Name.
    col->addWidget(sectionTitle(Glyph::Person, keyfob ? tr("Command Name") : tr("Sensor Name"),
                                objectName() + QStringLiteral(".nameSection"), host));
    m_name = new WTextField(objectName() + QStringLiteral(".name"), QString(), WTextField::Mode::text, host);
    m_name->setPlaceholder(keyfob ? tr("e.g. Main Remote, Bedroom") : tr("e.g. Front Door, Living Room"));
    // Must hold the starting text before the first keystroke: the edit handler below compares
    // against it and falls back to it. setValue does not seed it, because QLineEdit emits
    // textEdited for user edits only.
    m_lastName = sensor.name.value_or(QString());
    m_name->setValue(m_lastName);
    m_name->setRequired(tr("Name cannot be empty"));
    m_name->setValidator([](const QString& text) { return nameProblem(text); });
    // At most 16 units as typed; a longer stored name stays whole until it is shortened.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // Refuses only edits that make an overlong text longer. From a stored name of 20 units,
        // deleting one gives 19 and is accepted, but typing that one back gives 20 against 19 and
        // is refused. A paste is taken whole or not at all: 5 units into a name of 14 gives 19, so
        // nothing is inserted.
        if (text.size() > kMaxName && text.size() > m_lastName.size()) {
            // setText moves the cursor to the end, so its old place is worked out first. One unit
            // typed at position 5 of a 16-unit name leaves the cursor at 6; 6 minus the 1 unit of
            // growth is 5 again. The setText below does not re-enter this handler, as it emits no
            // textEdited.
            const int cursor = std::max(0, m_name->lineEdit()->cursorPosition() - int(text.size() - m_lastName.size()));
            m_name->lineEdit()->setText(m_lastName);
            m_name->lineEdit()->setCursorPosition(cursor);
            return;
        }
        m_lastName = text;
    });
    connect(m_name, &WField::submitted, this, [this] { _onSave(); });
    col->addWidget(m_name);

    if (!keyfob) {
        col->addWidget(
            sectionTitle(Glyph::ShieldCheck, tr("Zone"), objectName() + QStringLiteral(".zoneSection"), host));
        col->addWidget(hintLine(tr("Choose when this sensor should trigger an alarm"), host));
        for (const SSSensorZone& zone : SSSensorZone::selectableValues(sensor.zone)) {
            const ZoneLook look = zoneLook(zone);
            auto* row = new SecurityChoiceRow(
                look.glyph, [](const ColorScheme& c) { return c.primary; }, zone.toLocalized(), look.subtitle,
                SecurityChoiceRow::Trailing::CheckWhenSelected, host);
            row->setObjectName(objectName() + QStringLiteral(".zone.%1").arg(zone.value()));
            // The zone is captured by value, because the loop's reference points into a list that
            // is gone once the loop ends.
            connect(row, &SecurityChoiceRow::activated, this, [this, zone] { chooseZone(zone); });
            m_zoneRows << qMakePair(row, zone.value());
            col->addWidget(row);
        }
        // Siren and chime: English in every language.
        auto* switches = new CardSurface(host);
        auto* sw = new QVBoxLayout(switches);
        sw->setContentsMargins(Space::l, Space::s, Space::l, Space::s);
        m_siren = new WSwitchField(objectName() + QStringLiteral(".siren"), QStringLiteral("Siren"), switches);
        // The two switches read unusual values in opposite ways: for the siren anything but 0 is
        // on, for the chime only 1 is on. A stored 2 would therefore show siren on and chime off.
        // result() uses the same tests for keyfobs.
        m_siren->setValue(sensor.siren_enabled != 0);
        sw->addWidget(m_siren);
        sw->addWidget(hintLine(QStringLiteral("Enable siren for this zone"), switches));
        m_chime = new WSwitchField(objectName() + QStringLiteral(".chime"), QStringLiteral("Chime"), switches);
        m_chime->setValue(sensor.chime_enabled == 1);
        sw->addWidget(m_chime);
        sw->addWidget(hintLine(QStringLiteral("Play chime on zone trigger"), switches));
        col->addWidget(switches);
    } else {
        col->addWidget(sectionTitle(Glyph::Remote, tr("Command to security system"),
                                    objectName() + QStringLiteral(".actionSection"), host));
        col->addWidget(hintLine(tr("Choose what action this button will perform"), host));
        const struct {
            SSRemoteAction action;
            Glyph glyph;
            QString subtitle;
        } actions[] = {
            {SSRemoteAction::ArmAway, Glyph::ShieldCheck, QStringLiteral("Arm in away mode")},
            {SSRemoteAction::ArmHome, Glyph::House, QStringLiteral("Arm in stay mode")},
            {SSRemoteAction::Disarm, Glyph::LockOpen, tr("Disarm the security system")},
        };
        for (const auto& a : actions) {
            auto* row = new SecurityChoiceRow(
                a.glyph, [](const ColorScheme& c) { return c.secondary; }, a.action.toLocalized(), a.subtitle,
                SecurityChoiceRow::Trailing::CheckWhenSelected, host);
            row->setObjectName(objectName() + QStringLiteral(".action.%1").arg(a.action.value()));
            // Copied out because the lambda outlives the actions array, which is local to this
            // block.
            const SSRemoteAction action = a.action;
            connect(row, &SecurityChoiceRow::activated, this, [this, action] { chooseAction(action); });
            m_actionRows << qMakePair(row, a.action.value());
            col->addWidget(row);
        }
    }
    col->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName() + QStringLiteral(".scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(centredColumn(host, 720));
    frame()->setBody(m_link->over(scroll));

    // Save stays at the bottom, outside the scrolling content.
    auto* bar = new QWidget;
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(Space::l, Space::s, Space::l, Space::l);
    // Created without a label; retranslate sets it, which also covers a later change of language.
    m_save = named(makeButton(ButtonKind::Filled, QString()), QStringLiteral("save"));
    m_save->setIcon(Glyphs::icon(Glyph::Check, Theme::colors().onPrimary, Size::iconM));
    barRow->addWidget(m_save);
    frame()->setFooter(bar);
    connect(m_save, &QPushButton::clicked, this, [this] { _onSave(); });
    // The signal reports changes only, so the state at opening has to be read once by hand before
    // the connection takes over.
    m_save->setEnabled(m_link->isReachable());
    connect(m_link, &ModuleLinkLine::changed, m_save, &QWidget::setEnabled);
    // Both calls need widgets built above: refreshChoices walks the rows, and retranslate writes
    // to m_save.
    refreshChoices();
    retranslate();
}

void RFSensorEditV::retranslate() {
    const bool keyfob = m_sensor.type == SSSensorType::RF_Remote;
    frame()->appBar()->setTitle(keyfob ? tr("Edit Command") : tr("Edit Sensor"));
    m_save->setText(tr("Save"));
}

// The length is taken before trimming and in UTF-16 units, so outer spaces count and a character
// outside the basic plane, such as most emoji, counts as two. An entry stored with a longer name
// must have it shortened before the check passes, even if just its zone was edited.
QString RFSensorEditV::nameProblem(const QString& name) {
    if (name.trimmed().isEmpty()) return tr("Name cannot be empty");
    if (name.size() > kMaxName) return tr("Name must be at most 16 characters");
    return {};
}

// Each call with the panic zone switches the siren off, but opening an entry that already has that
// zone does not come through here, so its stored siren setting stays. m_siren is null on a
// keyfob's form.
void RFSensorEditV::chooseZone(SSSensorZone zone) {
    m_zone = zone;
    // A panic zone is silent unless the user turns the siren on again.
    if (zone == SSSensorZone::panic24h && m_siren) m_siren->setValue(false);
    refreshChoices();
}

void RFSensorEditV::chooseAction(SSRemoteAction action) {
    m_action = action;
    refreshChoices();
}

// Selects by comparing numeric values, which makes the rows of a group exclusive: setting one
// choice clears the others. With no choice yet, no row is selected. A form fills only one of the
// two lists, so the other loop does nothing.
void RFSensorEditV::refreshChoices() {
    for (const auto& [row, value] : m_zoneRows) row->setSelected(m_zone && m_zone->value() == value);
    for (const auto& [row, value] : m_actionRows) row->setSelected(m_action && m_action->value() == value);
}

// Works on a copy of the original entry, so m_sensor stays as it was opened and the call can be
// repeated. Siren and chime come out as plain 0 or 1 whatever number was stored.
SSSensor RFSensorEditV::result() const {
    SSSensor::Changes c;
    c.name = m_name->value().trimmed();
    c.zone = m_zone;
    c.remote_action = m_action;
    // Written as 0 for each saved entry, whatever the original held; the form has no control for
    // it.
    c.night_active = 0;
    // Keyfobs never show the switches: a new one carries siren 1 and chime 0.
    c.siren_enabled = m_siren ? (m_siren->value() ? 1 : 0) : (m_sensor.siren_enabled != 0 ? 1 : 0);
    c.chime_enabled = m_chime ? (m_chime->value() ? 1 : 0) : (m_sensor.chime_enabled == 1 ? 1 : 0);
    return m_sensor.copyWith(c);
}

void RFSensorEditV::_onSave() {
    // The disabled button does not cover every way in: Return and the field's submit signal get
    // here directly, so the link is tested again. m_done stops a second finish, since one Return
    // press can arrive both from the name field and through keyPressEvent.
    if (m_done || !m_link->isReachable()) return;
    ICommandUi* ui = m_ctx.dialogs;
    // The checks stop at the first problem, so the user sees one message at a time. The name comes
    // first and is the one check that also moves the focus.
    if (!m_name->validate()) {
        if (ui) ui->toast(tr("Please fill in the required fields"), false);
        m_name->focusTarget()->setFocus();
        return;
    }
    const bool keyfob = m_sensor.type == SSSensorType::RF_Remote;
    // A new entry can arrive with no zone or action, so the one this form offers must be picked
    // before saving; the other is not asked for.
    if (!keyfob && !m_zone) {
        if (ui) ui->toast(tr("Zone cannot be empty"), false);
        return;
    }
    if (keyfob && !m_action) {
        if (ui) ui->toast(tr("Command cannot be empty"), false);
        return;
    }
    // Set only after the checks pass, so a refused save can be tried again, and before finish, so
    // a second call made during it is turned away.
    m_done = true;
    if (m_ctx.navigator) m_ctx.navigator->finish(this, result());
}

// Catches Return and Enter that the focused child left unhandled, which lets them save from
// elsewhere on the page. Not passing them to the base ends their handling here.
void RFSensorEditV::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        _onSave();
        return;
    }
    PageBase::keyPressEvent(e);
}

}  // namespace halvo
