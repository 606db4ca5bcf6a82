/*
 * Edits a module's network set-up: joining a Wi-Fi network or opening a hotspot, and the static
 * address of a module that came with one. User actions change the state members, and rebuild()
 * draws the captions, visibility and scan area from them. A scan runs under a time limit and ends
 * in scanFinished(), whether it succeeded or not. Saving goes through onDone(), which validates
 * the visible fields, builds the configuration with record() and closes the page after a good
 * outcome. entered() is compared with a snapshot from the constructor to decide whether leaving
 * needs a question.
 */
#include "ui/module/network/ModuleNetworkSettingsV.h"

#include "core/log/LogA.h"
#include "core/time/Clock.h"
#include "core/time/Timeout.h"
#include "core/util/AppError.h"
#include "core/util/Digits.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/ClearLayout.h"
#include "ui/kit/SettleLayout.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/network/KeptCall.h"
#include "ui/module/network/NetworkParts.h"
#include "ui/module/network/NetworkValidators.h"
#include "ui/nav/Navigator.h"
#include "ui/page/ModulePage.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace halvo {

namespace {

using NV = NetworkValidators;
constexpr int kFormMaxWidth = 640;
constexpr int kResultsMaxHeight = 280;
constexpr std::chrono::seconds kSaveErrorNotice{3};

QColor nsOnSurface(const ColorScheme& c) { return c.onSurface; }
QColor nsMuted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor nsError(const ColorScheme& c) { return c.error; }

QString trimmedValue(const WTextField* field) { return field->value().trimmed(); }

// A 1-px line in the outline colour.
class NetDivider final : public QWidget {
public:
    explicit NetDivider(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The colour is read at paint time, so a repaint after a theme change picks up the new
        // scheme.
        p.fillRect(rect(), Theme::colors().outlineVariant);
    }
};

// The rounded information box under the password.
class NetInfoBox final : public QWidget {
public:
    explicit NetInfoBox(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.primary, 0.08));
        p.drawRoundedRect(QRectF(rect()), Radius::l, Radius::l);
    }
};

QCoro::Task<QList<WifiNetworkM>> scanWithin(std::function<QCoro::Task<QList<WifiNetworkM>>()> scan, Clock* clock) {
    // A page without a scan function fails through the same path as a timeout, so the user sees
    // the scan error and can still type the name.
    if (!scan) throw AppError(QStringLiteral("No module to scan with"));
    // The scan may end after the limit gave up on it: it keeps its own copy of the call.
    QCoro::Task<QList<WifiNetworkM>> task = netsetup::keptCall(std::move(scan));
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(ModuleNetworkSettingsV::kScanLimit);
    // A null clock selects the default one; a clock from the context lets the caller govern the
    // time limit.
    co_return co_await withTimeout(std::move(task), limit, QStringLiteral("Wi-Fi scan"),
                                   clock ? *clock : Clock::defaultClock());
}

}  // namespace

ModuleNetworkSettingsV::Calls ModuleNetworkSettingsV::callsFor(const ScreenContext& ctx, QString mid, QString address,
                                                               QString label) {
    Calls calls;
    // Without a command layer both functions stay empty: a scan then reports a failure, and
    // onDone() stops before saving.
    if (!ctx.commands) return calls;
    QPointer<commands::ModuleSettings> settings(&ctx.commands->moduleSettings());
    // The address, id and label are captured by value because the closure can outlive the page
    // that asked.
    calls.scan = [settings, mid, address, label]() -> QCoro::Task<QList<WifiNetworkM>> {
        if (!settings) throw AppError(QStringLiteral("No module settings"));
        co_return co_await settings->scanWifi(address, mid, label);
    };
    calls.save = [settings, mid, address, label](LConfigM config) -> QCoro::Task<Outcome> {
        // A lost settings object is reported as a failed Outcome and not thrown, so it arrives in
        // onDone()'s first callback with the text to show.
        if (!settings) co_return Outcome::failure(QCoreApplication::translate("Handlers", "Error configuring module"));
        co_return co_await settings->saveNetwork(address, mid, label, std::move(config));
    };
    return calls;
}

ModuleNetworkSettingsV::ModuleNetworkSettingsV(const ScreenContext& ctx, QString mid, LConfigM config,
                                               bool scanSupported, Calls calls, QWidget* parent)
    : PageBase(QStringLiteral("moduleNetworkSettingsPage"), parent),
      m_ctx(ctx),
      m_mid(std::move(mid)),
      m_config(std::move(config)),
      m_scanSupported(scanSupported),
      m_calls(std::move(calls)),
      m_link(new ModuleLinkLine(ctx, m_mid, this)) {
    // Opening state.
    m_isAp = m_config.isAp == 1;
    // Depends on the configuration alone, so it can be asked before the address fields exist.
    m_advancedOpen = hasInitialAdvancedNetwork();
    const QString initialIp = m_config.ips.value_or(QString()).trimmed();
    const QString initialGateway = m_config.ipg.value_or(QString()).trimmed();
    // m_autoGateway holds the gateway this page proposed itself, as opposed to one the module
    // stored or the user typed. It is set here only if the module has a valid address but no
    // gateway; onStaticIpChanged() later replaces a proposed gateway and leaves a typed one alone.
    if (initialGateway.isEmpty() && NV::parseIpv4Host(initialIp)) m_autoGateway = NV::defaultGatewayFor(initialIp);
    // Kept as the module gave it; the places that compare it with a scanned name sanitize it
    // first.
    m_currentName = m_config.ssid;

    m_save = makeButton(ButtonKind::Text, QStringLiteral("network-save-button"), nullptr, Glyph::Check);
    frame()->appBar()->addAction(m_save);
    connect(m_save, &QPushButton::clicked, this, &ModuleNetworkSettingsV::onDone);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("network-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form lies in its own widget because a QScrollArea scrolls exactly one widget; it is
    // handed over once it is filled.
    auto* outer = new QWidget;
    auto* centre = new QHBoxLayout(outer);
    // The scroll area reaches the window's edges and the gutters are inside it, so on a
    // narrow window the form keeps its distance from the scroll bar.
    frame()->setBodyPadding(QMargins(0, Space::s, 0, 0));
    centre->setContentsMargins(Space::l, 0, Space::l, 0);
    auto* column = new QWidget(outer);
    column->setMaximumWidth(kFormMaxWidth);
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, Space::s, 0, Space::xxl);
    col->setSpacing(Space::m);

    m_heading = new TintLabel({}, Theme::font(TextStyle::TitleMedium, QFont::DemiBold), nsOnSurface, column);
    m_heading->setWordWrap(true);
    m_subheading = new TintLabel({}, Theme::font(TextStyle::BodyMedium), nsMuted, column);
    m_subheading->setWordWrap(true);
    col->addWidget(m_heading);
    col->addWidget(m_subheading);

    m_station = new netsetup::ModeCard(Glyph::Wifi, QStringLiteral("network-mode-station"), column);
    m_hotspot = new netsetup::ModeCard(Glyph::Share, QStringLiteral("network-mode-hotspot"), column);
    connect(m_station, &QAbstractButton::clicked, this, [this] { setApMode(false); });
    connect(m_hotspot, &QAbstractButton::clicked, this, [this] { setApMode(true); });
    col->addWidget(m_station);
    col->addWidget(m_hotspot);
    col->addWidget(new NetDivider(column));

    // The scan panel.
    m_scanPanel = new QWidget(column);
    m_scanPanel->setObjectName(QStringLiteral("wifi-network-scan-panel"));
    auto* panel = new QVBoxLayout(m_scanPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(Space::s);
    auto* buttonRow = new QHBoxLayout;
    m_scanButton = makeButton(ButtonKind::Outlined, QStringLiteral("wifi-scan-button"), m_scanPanel, Glyph::Search);
    // Focused only by Tab: when it holds the focus at a scan, a keyboard user pressed it.
    m_scanButton->setFocusPolicy(Qt::TabFocus);
    m_scanSpinner = new CircularProgress(m_scanPanel, 18);
    m_scanSpinner->setObjectName(QStringLiteral("wifi-scan-spinner"));
    m_scanSpinner->hide();
    buttonRow->addWidget(m_scanSpinner);
    buttonRow->addWidget(m_scanButton, 1);
    panel->addLayout(buttonRow);
    m_scanArea = new QWidget(m_scanPanel);
    m_scanAreaLayout = new QVBoxLayout(m_scanArea);
    m_scanAreaLayout->setContentsMargins(0, 0, 0, 0);
    m_scanAreaLayout->setSpacing(Space::s);
    // Matches the first state of the scan, which shows nothing. Later visibility changes go
    // through rebuildScanArea().
    m_scanArea->setVisible(false);
    m_scanFade = new netsetup::CrossFade(m_scanArea);
    panel->addWidget(m_scanArea);
    connect(m_scanButton, &QPushButton::clicked, this, &ModuleNetworkSettingsV::scanForNetworks);
    col->addWidget(m_scanPanel);

    // Name and password.
    m_ssid = new WTextField(QStringLiteral("network-ssid-field"), {}, WTextField::Mode::text, column);
    m_ssid->setValue(NV::sanitizeWifiText(m_config.ssid));
    // A validator answers with the error text, and an empty string means the value is accepted; a
    // missing optional is therefore turned into an empty string.
    m_ssid->setValidator([this](const QString& value) {
        return NV::wifiSsid(value, tr("Field cannot be empty")).value_or(QString());
    });
    connect(m_ssid, &WField::edited, this, [this] { onSsidChanged(m_ssid->value()); });
    col->addWidget(m_ssid);

    m_password = new WTextField(QStringLiteral("network-password-field"), {}, WTextField::Mode::text, column);
    m_password->setObscured(true);
    // Passwords are entered left to right in right-to-left languages as well.
    m_password->lineEdit()->setLayoutDirection(Qt::LeftToRight);
    m_password->setValue(NV::sanitizeWifiText(m_config.password));
    m_password->setValidator([this](const QString& value) {
        // Only an empty password is waved through for an open network. A typed one still goes
        // through the normal check, and the mode and the picked network are read when the check
        // runs, not when it is installed.
        if (selectedNetworkIsOpen() && NV::sanitizeWifiText(value).isEmpty()) return QString();
        return NV::wifiPassword(value, m_isAp, tr("Password must be at least 8 characters"),
                                tr("Field cannot be empty"))
            .value_or(QString());
    });
    // The field's own show button is found by the name built from the field's name. It gets a new
    // name here, and retranslate() has to look it up by that one.
    if (auto* eye = m_password->findChild<QAbstractButton*>(QStringLiteral("network-password-fieldShow"))) {
        eye->setObjectName(QStringLiteral("wifi-password-visibility"));
        connect(eye, &QAbstractButton::toggled, this, [this, eye](bool shown) {
            eye->setToolTip(shown ? tr("Hide password") : tr("Show password"));
            eye->setAccessibleName(eye->toolTip());
        });
    }
    col->addWidget(m_password);

    auto* infoBox = new NetInfoBox(column);
    auto* infoRow = new QHBoxLayout(infoBox);
    infoRow->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    infoRow->setSpacing(Space::m);
    auto* infoIcon = new GlyphWidget(Glyph::Info, 20, infoBox);
    infoIcon->setColorFn([](const ColorScheme& c) { return c.primary; });
    infoRow->addWidget(infoIcon, 0, Qt::AlignTop);
    m_info = new TintLabel({}, Theme::font(TextStyle::BodyMedium), nsOnSurface, infoBox);
    m_info->setObjectName(QStringLiteral("network-info"));
    m_info->setWordWrap(true);
    infoRow->addWidget(m_info, 1);
    col->addWidget(infoBox);

    // The static address.
    m_advancedButton = makeButton(ButtonKind::Text, QStringLiteral("network-advanced-button"), column);
    col->addWidget(m_advancedButton, 0, Qt::AlignLeading);
    connect(m_advancedButton, &QPushButton::clicked, this, [this] {
        // Folding has an effect beyond the looks: while the section is closed its fields are
        // neither validated nor written by record().
        m_advancedOpen = !m_advancedOpen;
        rebuild();
    });
    m_advancedBox = new QWidget(column);
    auto* advanced = new QVBoxLayout(m_advancedBox);
    advanced->setContentsMargins(0, 0, 0, 0);
    advanced->setSpacing(Space::m);
    // Addresses read left to right; digits of any script are taken as ASCII ones.
    const auto addressField = [this](const QString& name) {
        auto* field = new WTextField(name, {}, WTextField::Mode::text, m_advancedBox);
        field->lineEdit()->setLayoutDirection(Qt::LeftToRight);
        field->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        field->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers);
        connect(field, &WField::edited, this, [field] {
            const QString ascii = digits::toAscii(field->value());
            // Written back only if a digit was converted, so ordinary ASCII typing leaves the text
            // and the cursor alone.
            if (ascii != field->value()) field->setValue(ascii);
        });
        return field;
    };
    m_ips = addressField(QStringLiteral("network-ips-field"));
    m_ips->setValue(initialIp);
    m_ips->setValidator([](const QString& value) { return NV::optionalIpv4Host(value).value_or(QString()); });
    // Qt runs slots in the order they were connected. The digit conversion from addressField() was
    // connected first, so this one reads the address already in ASCII.
    connect(m_ips, &WField::edited, this, [this] { onStaticIpChanged(m_ips->value()); });
    m_ipg = addressField(QStringLiteral("network-ipg-field"));
    // A stored gateway wins over the proposed one; without either the field starts empty.
    m_ipg->setValue(initialGateway.isEmpty() ? m_autoGateway.value_or(QString()) : initialGateway);
    m_ipg->setValidator([this](const QString& value) {
        // The address is read at the time of the check, so the gateway is judged against what
        // stands in the other field now.
        return NV::gatewayIpv4Host(value, tr("Field cannot be empty"), m_ips->value()).value_or(QString());
    });
    connect(m_ipg, &WField::edited, this, [this] { onGatewayChanged(m_ipg->value()); });
    advanced->addWidget(m_ips);
    advanced->addWidget(m_ipg);
    col->addWidget(m_advancedBox);
    col->addStretch(1);

    // Enter in one of these fields acts like the save button.
    for (WTextField* field : {m_ssid, m_password, m_ips, m_ipg})
        connect(field, &WField::submitted, this, &ModuleNetworkSettingsV::onDone);

    scroll->setWidget(outer);
    frame()->setBody(m_link->over(scroll));
    // The save and scan buttons depend on whether the module can be reached, so a change of the
    // link redraws them.
    connect(m_link, &ModuleLinkLine::changed, this, &ModuleNetworkSettingsV::rebuild);
    retranslate();
    // Taken after the fields hold their opening values, the proposed gateway included, so an
    // untouched form compares as equal in mayLeave().
    m_enteredAtStart = entered();
}

// ---- derived state ---------------------------------------------------------------------------

bool ModuleNetworkSettingsV::hasInitialAdvancedNetwork() const {
    // Looks at the configuration the page was opened with and not at the fields. Emptying the
    // address therefore does not make the section vanish while the user is in it.
    return !m_config.ips.value_or(QString()).trimmed().isEmpty() || !m_config.ipg.value_or(QString()).trimmed().isEmpty();
}

// A module that came without a static address is not offered one here, and a hotspot has none to
// set.
bool ModuleNetworkSettingsV::canShowAdvancedNetwork() const { return !m_isAp && hasInitialAdvancedNetwork(); }

// The one test for whether the address fields count; the address handler, the validation and the
// saving all rely on it.
bool ModuleNetworkSettingsV::advancedNetworkActive() const { return canShowAdvancedNetwork() && m_advancedOpen; }

bool ModuleNetworkSettingsV::selectedNetworkIsOpen() const {
    // The picked network counts only while the name still matches it. Otherwise a name typed by
    // hand could inherit the open network's right to an empty password.
    return !m_isAp && m_selected && m_selected->encryption == 0 &&
           NV::sanitizeWifiText(m_currentName) == m_selected->ssid;
}

// ---- actions ---------------------------------------------------------------------------------

void ModuleNetworkSettingsV::setApMode(bool on) {
    m_isAp = on;
    // Going back to station mode unfolds the address section even if the user had folded it
    // before, so stored values come into view again.
    if (!on && hasInitialAdvancedNetwork()) m_advancedOpen = true;
    rebuild();
}

void ModuleNetworkSettingsV::onSsidChanged(const QString& text) {
    m_currentName = NV::sanitizeWifiText(text);
    // Typing another name drops the pick. Typing the old name again does not restore it; that
    // takes a new pick or a new scan.
    if (m_selected && m_selected->ssid != *m_currentName) m_selected.reset();
    rebuild();
}

void ModuleNetworkSettingsV::selectNetwork(const WifiNetworkM& network) {
    // Compared before m_currentName is overwritten below; afterwards the two names would be equal.
    const bool nameChanges = NV::sanitizeWifiText(m_currentName) != network.ssid;
    // Picking the current secured network again keeps the password already typed. Another name
    // clears it, since it belonged to the former network, and an open network clears it in either
    // case.
    const bool clearPassword = nameChanges || network.encryption == 0;
    m_currentName = network.ssid;
    m_selected = network;
    // A password for a new network starts hidden, even if the former one had been made visible.
    if (nameChanges) m_password->setObscured(true);
    rebuild();
    m_ssid->setValue(network.ssid);
    if (clearPassword) m_password->setValue(QString());
    if (network.requiresPassword()) {
        QPointer<ModuleNetworkSettingsV> self(this);
        // The focus moves on the next turn of the event loop, after the click that led here has
        // been dealt with. Given this as context, Qt drops the timer if the page is destroyed
        // first.
        QTimer::singleShot(0, this, [self] {
            if (self) self->m_password->focusTarget()->setFocus(Qt::OtherFocusReason);
        });
    } else if (m_password->focusTarget()->hasFocus()) {
        m_password->focusTarget()->clearFocus();
    }
}

void ModuleNetworkSettingsV::scanForNetworks() {
    if (m_scanRunning || !m_link->isReachable()) return;
    // Has to be read before the next line clears the focus.
    m_focusAfterScan = m_scanButton->hasFocus();
    // Comes before rebuild() disables the scan button, because Qt passes the focus on when a
    // focused widget is disabled. scanFinished() then takes an empty focus as the sign that the
    // user has not gone elsewhere.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    m_scanRunning = true;
    m_scanFailed = false;
    rebuild();
    // Both endings lead to scanFinished(): a list means success, nullopt means the scan threw or
    // ran out of time.
    start(
        scanWithin(m_calls.scan, m_ctx.clock),
        [this](QList<WifiNetworkM> results) { scanFinished(std::move(results), {}); },
        [this](std::exception_ptr error) { scanFinished(std::nullopt, errorText(error)); });
}

void ModuleNetworkSettingsV::scanFinished(std::optional<QList<WifiNetworkM>> results, const QString& error) {
    if (results) {
        const QString name = NV::sanitizeWifiText(m_currentName);
        // The pick is looked up anew, since the fresh entry may differ in its encryption. If the
        // name is no longer found the pick is lost, and an empty password stops being accepted.
        // With several entries of one name the first is taken.
        m_selected.reset();
        for (const WifiNetworkM& n : *results)
            if (n.ssid == name) {
                m_selected = n;
                break;
            }
        // Moved only after the loop above has read the list.
        m_results = std::move(*results);
        m_scanFailed = false;
    } else {
        LogA::i(QStringLiteral("Wi-Fi scan failed: ") + error);
        // m_results is left as it was, so networks from an earlier scan stay available below the
        // error message.
        m_scanFailed = true;
    }
    // Both flags have to be set before rebuild(), which shows results only when a scan is done and
    // none is running.
    m_scanDone = true;
    m_scanRunning = false;
    rebuild();
    // The keyboard user who started the scan goes on from its result: the picked network,
    // else the first one, else the button again (nothing found, or the scan failed).
    if (std::exchange(m_focusAfterScan, false) && !QApplication::focusWidget()) {
        // Searched after rebuild(), so the rows for the new results are there.
        const QList<netsetup::NetworkRow*> rows = m_scanArea->findChildren<netsetup::NetworkRow*>();
        QWidget* next = m_scanButton;
        if (!m_scanFailed && !rows.isEmpty()) {
            next = rows.first();
            for (netsetup::NetworkRow* row : rows)
                if (row->isSelected()) next = row;
        }
        next->setFocus(Qt::TabFocusReason);
    }
}

void ModuleNetworkSettingsV::onStaticIpChanged(const QString& text) {
    const QString ip = text.trimmed();
    // Edits count only while the section is shown and unfolded.
    if (!advancedNetworkActive()) return;
    const QString gateway = trimmedValue(m_ipg);
    if (!gateway.isEmpty() && gateway != m_autoGateway.value_or(QString())) return;
    if (NV::parseIpv4Host(ip)) {
        m_autoGateway = NV::defaultGatewayFor(ip);
        m_ipg->setValue(*m_autoGateway);
    } else {
        // While the address is incomplete the proposal is withdrawn, and the next valid address
        // brings a new one. The old gateway thus cannot stay behind beside an address it was not
        // derived from.
        if (m_autoGateway && gateway == *m_autoGateway) m_ipg->setValue(QString());
        m_autoGateway.reset();
    }
}

void ModuleNetworkSettingsV::onGatewayChanged(const QString& text) {
    const QString gateway = text.trimmed();
    // A gateway of the user's own ends the proposal. An emptied field does not, and the next valid
    // address fills it again.
    if (!gateway.isEmpty() && gateway != m_autoGateway.value_or(QString())) m_autoGateway.reset();
}

LConfigM ModuleNetworkSettingsV::record() const {
    // Starts from an empty record and not from m_config, so whatever is not set below is left
    // unset instead of being sent back as it was read.
    LConfigM c;
    c.ssid = NV::sanitizeWifiText(m_ssid->value());
    c.password = NV::sanitizeWifiText(m_password->value());
    c.isAp = m_isAp ? 1 : 0;
    // The cloud switch stays as the module reported it.
    if (m_config.rc == RemoteConnection::enabled || m_config.rc == RemoteConnection::disabled) c.rc = m_config.rc;
    const QString ip = trimmedValue(m_ips);
    const QString gateway = trimmedValue(m_ipg);
    // There are three outcomes. Unfolded with an address, both values are written, and a blank
    // gateway is derived from the address. Unfolded with an empty address, both become empty
    // strings. Folded or in hotspot mode, both stay unset.
    if (!m_isAp && hasInitialAdvancedNetwork() && m_advancedOpen && !ip.isEmpty()) {
        c.ips = ip;
        c.ipg = gateway.isEmpty() ? NV::defaultGatewayFor(ip) : gateway;
    } else if (advancedNetworkActive()) {
        // An emptied address clears the module's static address.
        c.ips = QString();
        c.ipg = QString();
    }
    return c;
}

QStringList ModuleNetworkSettingsV::entered() const {
    // Compares raw values, so text that is changed and then restored counts as unchanged. The
    // address fields take part even while they are hidden.
    return {m_isAp ? QStringLiteral("ap") : QStringLiteral("station"), m_ssid->value(), m_password->value(),
            m_ips->value(), m_ipg->value()};
}

QCoro::Task<bool> ModuleNetworkSettingsV::mayLeave() {
    // There is no question while a save runs, for an unchanged form, or when no dialog layer could
    // ask it.
    if (m_saving || entered() == m_enteredAtStart || !m_ctx.dialogs) co_return true;
    QPointer<ModuleNetworkSettingsV> self(this);
    // The editors' own question, in their words.
    const bool discard =
        co_await m_ctx.dialogs->confirm(QCoreApplication::translate("halvo::EditorPageBase", "Discard your changes?"));
    // If the page was destroyed while the question was open, the answer no longer permits
    // anything.
    co_return discard && self;
}

void ModuleNetworkSettingsV::onDone() {
    if (m_saving || !m_link->isReachable()) return;
    QList<WTextField*> fields{m_ssid, m_password};
    // Folded fields are left out, since an error in them would block saving without being visible.
    if (advancedNetworkActive()) fields << m_ips << m_ipg;
    WTextField* firstBad = nullptr;
    // validate() stands first in the condition so that it runs for each field and each shows its
    // own error; only the first bad one is remembered for the focus.
    for (WTextField* field : fields)
        if (!field->validate() && !firstBad) firstBad = field;
    if (firstBad) {
        // Error texts can change the fields' heights, so the layouts are settled before the focus
        // moves.
        settleLayouts(firstBad);
        firstBad->focusTarget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    const LConfigM config = record();
    LogA::d(QStringLiteral("network set-up of ") + m_mid + QStringLiteral(": ") + config.toString());
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    if (!m_calls.save) return;
    // Set before rebuild(), which disables the save button from it; the test at the top of this
    // method stops an Enter key during the save.
    m_saving = true;
    rebuild();
    start(
        netsetup::keptCall(m_calls.save, config),
        [this](Outcome outcome) {
            // The state is restored before the outcome is looked at, so after a refusal the form
            // can be corrected and saved again.
            m_saving = false;
            rebuild();
            if (outcome.ok) {
                if (Navigator* nav = m_ctx.navigator) nav->close(this);
                return;
            }
            // A refusal brings its own text, whereas an exception below is logged and shown with a
            // general one.
            if (m_ctx.dialogs) m_ctx.dialogs->errorNotice(outcome.error, kSaveErrorNotice);
        },
        [this](std::exception_ptr error) {
            LogA::i(QStringLiteral("network set-up failed"), errorText(error));
            m_saving = false;
            rebuild();
            if (m_ctx.dialogs)
                m_ctx.dialogs->errorNotice(QCoreApplication::translate("Handlers", "Error configuring module"),
                                           kSaveErrorNotice);
        });
}

// ---- drawing the state -----------------------------------------------------------------------

void ModuleNetworkSettingsV::rebuild() {
    // Redraws from the members and never writes the field values, so it can run on each keystroke
    // without disturbing what is being typed.
    m_save->setEnabled(!m_saving && m_link->isReachable());
    m_station->setSelected(!m_isAp);
    m_hotspot->setSelected(m_isAp);
    // The panel is hidden and not destroyed, so results survive a switch to hotspot mode and back.
    m_scanPanel->setVisible(!m_isAp && m_scanSupported);

    m_ssid->setCaption(m_isAp ? tr("Network Name") : tr("WiFi Name"));
    m_ssid->setPlaceholder(m_isAp ? tr("Choose a name for your network") : tr("e.g. MyHomeWiFi"));
    m_ssid->setRequired(tr("Field cannot be empty"));
    // An empty password is fine only for the open network picked from the scan.
    m_password->setRequired(selectedNetworkIsOpen() ? QString() : tr("Field cannot be empty"));
    m_password->setCaption(tr("Password"));
    if (selectedNetworkIsOpen()) m_password->setPlaceholder(tr("No password is required for this network"));
    else if (m_isAp) m_password->setPlaceholder(tr("Choose a strong password (min 8 chars)"));
    else m_password->setPlaceholder(tr("Enter the WiFi password"));

    const QString name = m_currentName.value_or(QString());
    if (m_isAp) {
        m_info->setText(tr("The Device will create a Wi‑Fi network named '") +
                        (name.isEmpty() ? tr("your device") : name) +
                        tr("'. Connect your phone to this network to access the device."));
    } else {
        m_info->setText(tr("Device will join '") + (name.isEmpty() ? tr("selected network") : name) +
                        tr("' network and be accessible through your router."));
    }

    const bool canShow = canShowAdvancedNetwork();
    m_advancedButton->setVisible(canShow);
    m_advancedButton->setText(tr("Advanced Settings") + (m_advancedOpen ? QStringLiteral("  ▴") : QStringLiteral("  ▾")));
    // Tests the fold state as well as canShow, because m_advancedOpen keeps its value while the
    // section is hidden in hotspot mode.
    m_advancedBox->setVisible(canShow && m_advancedOpen);
    m_ips->setCaption(tr("Static IP"));
    m_ipg->setCaption(tr("Gateway IP"));
    // Called here because the marked row depends on the name, which may have changed through
    // typing.
    rebuildScanArea();
    // The information text changes with the mode and the name, often by a line.
    settleLayouts(m_info);
}

void ModuleNetworkSettingsV::rebuildScanArea() {
    m_scanButton->setEnabled(!m_scanRunning && m_link->isReachable());
    m_scanButton->setText(m_scanRunning ? tr("Scanning nearby networks…") : tr("Scan networks"));
    m_scanSpinner->setVisible(m_scanRunning);

    // Nothing while a scan runs and before the first one.
    ScanShows shows = ScanShows::nothing;
    // A first scan that fails shows the error alone. If an earlier scan had found networks, a
    // failed one shows the error above them.
    if (m_scanDone && !m_scanRunning) {
        if (m_scanFailed) shows = m_results.isEmpty() ? ScanShows::failure : ScanShows::failureAndNetworks;
        else shows = m_results.isEmpty() ? ScanShows::noNetworks : ScanShows::networks;
    }
    // Only a change of what is shown fades.
    const bool changes = shows != m_scanShows;
    // Running and not yet started both show nothing, but the object name still tells them apart.
    if (m_scanRunning) m_scanArea->setObjectName(QStringLiteral("wifi-scan-progress"));
    else if (!m_scanDone) m_scanArea->setObjectName(QStringLiteral("wifi-scan-idle"));
    else if (m_scanFailed) m_scanArea->setObjectName(QStringLiteral("wifi-scan-error-results"));
    else m_scanArea->setObjectName(QStringLiteral("wifi-scan-results"));

    // The same networks with another one picked: the rows are marked where they stand, so
    // the focus and the list's scroll position stay with them.
    const QList<netsetup::NetworkRow*> rows = m_scanArea->findChildren<netsetup::NetworkRow*>();
    // m_rowsShow holds the networks the present rows were built from, so equality means no row has
    // to be replaced. The clicked row thus stays in place while selectNetwork() runs from its
    // signal.
    if (!changes && !m_results.isEmpty() && m_rowsShow == m_results && rows.size() == m_results.size()) {
        const QString name = NV::sanitizeWifiText(m_currentName);
        for (netsetup::NetworkRow* row : rows) row->setSelected(row->network().ssid == name);
        return;
    }

    // Has to come before clearLayout() removes the content that is being faded out.
    if (changes) m_scanFade->capture();
    // buildScanArea() reads this member, so it is set first.
    m_scanShows = shows;
    clearLayout(m_scanAreaLayout);
    buildScanArea();
    // A change leaves the visibility to the fade. Without a change it is set directly, unless a
    // fade is still running: a rebuild caused by typing in that moment would otherwise cut it
    // short.
    if (changes) m_scanFade->run(shows != ScanShows::nothing);
    else if (!m_scanFade->isRunning()) m_scanArea->setVisible(shows != ScanShows::nothing);
}

void ModuleNetworkSettingsV::buildScanArea() {
    // Emptied first, so the early returns below leave no record of rows that no longer exist; the
    // reuse test in rebuildScanArea() then fails as it should.
    m_rowsShow.clear();
    if (m_scanShows == ScanShows::nothing) return;

    const auto message = [this](Glyph glyph, const QString& text, bool error, const QString& name) {
        auto* row = new QWidget(m_scanArea);
        row->setObjectName(name);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* icon = new GlyphWidget(glyph, 18, row);
        icon->setColorFn(error ? nsError : nsMuted);
        auto* label = new TintLabel(text, Theme::font(TextStyle::BodyMedium), error ? nsError : nsMuted, row);
        label->setWordWrap(true);
        h->addWidget(icon, 0, Qt::AlignTop);
        h->addWidget(label, 1);
        m_scanAreaLayout->addWidget(row);
    };
    // An error does not end the method: if earlier networks are present, their list follows below
    // the message.
    if (m_scanFailed)
        message(Glyph::CloudOff, tr("Couldn’t scan networks. You can still enter the Wi-Fi name manually."), true,
                QStringLiteral("wifi-scan-error"));
    else if (m_results.isEmpty())
        message(Glyph::Search, tr("No networks found. Move closer to your router and try again."), false,
                QStringLiteral("wifi-scan-empty"));
    if (m_results.isEmpty()) return;

    auto* list = new QScrollArea(m_scanArea);
    list->setObjectName(QStringLiteral("wifi-scan-list"));
    list->setFrameShape(QFrame::NoFrame);
    list->setWidgetResizable(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget;
    auto* v = new QVBoxLayout(rows);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const QString name = NV::sanitizeWifiText(m_currentName);
    bool first = true;
    for (const WifiNetworkM& network : m_results) {
        if (!first) v->addWidget(new NetDivider(rows));
        first = false;
        auto* row = new netsetup::NetworkRow(network, network.ssid == name, rows);
        // The network is captured by value, as m_results may be replaced while the row exists.
        connect(row, &QAbstractButton::clicked, this, [this, network] { selectNetwork(network); });
        v->addWidget(row);
    }
    m_rowsShow = m_results;
    list->setWidget(rows);
    // Equal minimum and maximum fix the height to the content up to the limit: rows of 150 pixels
    // give 152 and no scrolling, rows of 600 give 280 and a scroll bar.
    list->setMaximumHeight(std::min(kResultsMaxHeight, rows->sizeHint().height() + 2));
    list->setMinimumHeight(std::min(kResultsMaxHeight, rows->sizeHint().height() + 2));
    m_scanAreaLayout->addWidget(list);
}

void ModuleNetworkSettingsV::retranslate() {
    frame()->appBar()->setTitle(tr("Network Setup"));
    m_save->setText(tr("Save"));
    m_heading->setText(tr("How would you communicate with the device?"));
    m_subheading->setText(tr("Choose one of the options below"));
    m_station->setTexts(tr("Connect to WiFi"), tr("Device will connect to your home or office WiFi"));
    m_hotspot->setTexts(tr("Create Hotspot"), tr("Device creates its own network"));
    if (auto* eye = findChild<QAbstractButton*>(QStringLiteral("wifi-password-visibility"))) {
        // A checked button means the password is visible, so it offers to hide it.
        eye->setToolTip(eye->isChecked() ? tr("Hide password") : tr("Show password"));
        eye->setAccessibleName(eye->toolTip());
    }
    // Texts that depend on the mode, the name or the scan are written there and not here.
    rebuild();
}

void ModuleNetworkSettingsV::keyPressEvent(QKeyEvent* event) {
    // Enter pressed outside the text fields saves as well; other keys go on to the base class.
    if (enterSavesForm(event)) {
        onDone();
        event->accept();
        return;
    }
    PageBase::keyPressEvent(event);
}

}  // namespace halvo
