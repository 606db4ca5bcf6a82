/*
 * Shows one module's settings hub and turns a tap on a row into a screen or an action. Module
 * reports and language changes lead to rebuild(), which refreshes the identity, banner and chip,
 * then replaces the grid of cards unless it may keep an equal one. onRow() takes a row's key, asks
 * the local-link guard where the row needs it, and opens a screen or starts a coroutine. The
 * coroutines hold no pointer to the page: they return a Step, which apply() turns into a message,
 * a toast or an opened screen. m_cards and m_rows describe the current m_grid and must change with
 * it.
 */
#include "ui/module/settings/ModuleSettingsV.h"

#include "core/log/LogA.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/local/RestService.h"
#include "store/DataDao.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/CScaffold.h"
#include "ui/module/settings/HubWidgets.h"
#include "ui/module/settings/SettingsDialogs.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

using namespace modsettings;

namespace {

// The banner, the guard and the local password action share this text. A free function has no
// tr(), so the translation context is spelled out.
QString localWifiText() {
    return QCoreApplication::translate("ModuleSettingsV", "To change this setting, connect to the device local Wi‑Fi");
}

// The grid's cards: at least this wide, at most two columns.
constexpr double kHubCardMinWidth = 400;

// A scheme may come without a valid tertiary colour; the security card then takes the secondary
// one. The return after the switch covers a value outside the enumerators.
QColor accentOf(HubSection section) {
    const ColorScheme& c = Theme::colors();
    switch (section) {
    case HubSection::general:
    case HubSection::connectivity: return c.primary;
    case HubSection::security: return c.tertiary.isValid() ? c.tertiary : c.secondary;
    case HubSection::automation:
    case HubSection::device: return c.secondary;
    }
    return c.primary;
}

}  // namespace

// Builds the fixed frame of the page; what depends on the module is filled in by rebuild(). The
// widgets must exist before retranslate() at the end, which writes the banner's text and, with a
// module present, runs a whole rebuild.
ModuleSettingsV::ModuleSettingsV(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleSettingsHub")), m_links(links) {
    auto* scroll = named(new QScrollArea, QStringLiteral("scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, Space::l);
    column->setSpacing(0);

    // Identity: type icon, title and subtitle, the connection chip at the end.
    auto* identity = named(new QFrame, QStringLiteral("identity"));
    auto* idRow = new QHBoxLayout(identity);
    idRow->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    idRow->setSpacing(Space::m);
    auto* typeIcon = new HubIconBox(HubIcon::board, 40, 12, 22, identity);
    // Kept as a plain QWidget, but rebuild() casts it back to HubIconBox without a check, so the
    // object stored here must stay of that type.
    m_typeIcon = typeIcon;
    idRow->addWidget(typeIcon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    m_title = named(new QLabel(identity), QStringLiteral("title"));
    // The title can be a name somebody typed. Plain text stops QLabel from detecting markup in it
    // and rendering it as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::TitleMedium, 700));
    // An explicit minimum replaces the label's own, which would be the width of its text. A long
    // name is then cut off in a narrow window instead of widening the page.
    m_title->setMinimumWidth(40);
    m_subtitle = named(new QLabel(identity), QStringLiteral("subtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(Theme::font(TextStyle::BodySmall));
    m_subtitle->setMinimumWidth(40);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    idRow->addLayout(texts, 1);
    m_chip = named(new ConnectionChip(identity), QStringLiteral("chip"));
    idRow->addWidget(m_chip, 0, Qt::AlignVCenter);
    // The selector uses the frame's object name, so the radius does not spread to the child
    // widgets; the name has to be set before this line reads it.
    identity->setStyleSheet(QStringLiteral("#%1 { border-radius: 16px; }").arg(identity->objectName()));
    column->addWidget(identity);

    // Shown while the local link is missing.
    m_banner = named(new QFrame, QStringLiteral("localBanner"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    bannerRow->setSpacing(Space::m);
    auto* lock = new HubIconBox(HubIcon::padlock, 32, 10, 18, m_banner);
    lock->setColors(Theme::alpha(Theme::colors().tertiary, 0.15), Theme::colors().onTertiaryContainer);
    bannerRow->addWidget(lock);
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    column->addSpacing(Space::sm);
    column->addWidget(m_banner);
    column->addSpacing(Space::ml);

    // A lasting place in the column for the grid: rebuild() swaps the grid inside this host, and
    // the order of the column's other items is not disturbed.
    m_gridHost = new QWidget;
    new QVBoxLayout(m_gridHost);
    m_gridHost->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_gridHost);
    column->addStretch(1);

    scroll->setWidget(new AdaptivePageBody(m_body, 1080, 1160, 840));
    contentLayout()->addWidget(scroll, 1);
    // Without links the chip is still filled, from a default LinkInputs, but then it is refreshed
    // by rebuild() alone.
    if (m_links) connect(m_links, &HomeLinks::changed, this, &ModuleSettingsV::updateChip);
    retranslate();
    followModule();
}

void ModuleSettingsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Device settings"));
    m_bannerText->setText(localWifiText());
    // A full remake, without keepSameCards: the card list holds sections, row keys and flags but
    // no text, so it would compare equal after a language change and the old cards would stay.
    if (module()) rebuild();
}

// A live module reports many times a minute (a sensor's value, a tick of its clock) while its
// rows stay the same; remaking the cards then threw the page back to where the remade grid's
// first layout clamped the scroll, so the last cards could not be reached while it reported.
void ModuleSettingsV::moduleChanged(const ModuleVM&) { rebuild(true); }

// Refreshes the header on each call with a module, then decides about the cards. For example, a
// new sensor value leaves hubCards() with an equal list, so a call with keepSameCards stops after
// the header; if a row's locked flag turns from false to true, the lists differ and the grid is
// remade.
void ModuleSettingsV::rebuild(bool keepSameCards) {
    const ModuleVM* vm = module();
    if (!vm) return;
    const ColorScheme& c = Theme::colors();
    auto* typeIcon = static_cast<HubIconBox*>(m_typeIcon);
    typeIcon->setIcon(moduleTypeIcon(vm->type));
    typeIcon->setColors(Theme::alpha(c.primaryContainer, 0.6), c.onPrimaryContainer);

    m_title->setText(identityTitle(*vm));
    m_title->setToolTip(identityTitle(*vm));
    m_subtitle->setText(identitySubtitle(*vm));
    // The part number and id read left to right, also when the interface language runs right to
    // left.
    m_subtitle->setLayoutDirection(Qt::LeftToRight);
    m_banner->setVisible(!isLocalConnected(*vm));
    // Set again on each rebuild because the colour comes from the current theme. HexArgb keeps the
    // alpha of 0.3 in the colour's text; the default format would drop it and paint an opaque
    // banner.
    m_banner->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                                .arg(m_banner->objectName(), Theme::alpha(c.tertiaryContainer, 0.3).name(QColor::HexArgb)));
    updateChip();

    // The cards are made anew: rows come and go with the module's capabilities and link.
    QList<HubCard> cards = hubCards(*vm);
    // The test of m_grid matters on the first build: m_cards starts empty, so an empty list would
    // compare equal and no grid would be made.
    if (keepSameCards && m_grid && cards == m_cards) return;
    m_cards = cards;
    QWidget* had = m_grid ? static_cast<QWidget*>(m_grid) : nullptr;
    QWidget* focused = QApplication::focusWidget();
    // Remembers the focused row by name, because the widget itself is about to go. Focus outside
    // the old grid gives an empty name and is left alone.
    QString focusedName = focused && had && had->isAncestorOf(focused) ? focused->objectName() : QString();
    // These are bare pointers into the old grid. Cleared here, they cannot be found by row() once
    // those widgets are deleted.
    m_rows.clear();
    m_grid = new AdaptiveGrid(kHubCardMinWidth, 2, Space::ml, Space::ml);
    m_grid->setObjectName(objectName() + QStringLiteral(".grid"));
    for (const HubCard& card : m_cards) {
        auto* section = new SectionCard(card.section);
        section->setObjectName(objectName() + QStringLiteral(".section.") + sectionKey(card.section));
        for (const HubRowState& state : card.rows) {
            auto* row = new SettingRow(state, accentOf(card.section));
            // The name is built from the stable row key, so the same row has the same name in the
            // next grid; the return of focus below relies on it.
            row->setObjectName(objectName() + QStringLiteral(".row.") + rowKey(state.row));
            // Captures a copy of the key, not the state: the state is a reference into m_cards,
            // which a later rebuild replaces.
            connect(row, &QAbstractButton::clicked, this, [this, r = state.row] { onRow(r); });
            section->addRow(row);
            m_rows << row;
        }
        m_grid->addItem(section);
    }
    m_gridHost->layout()->addWidget(m_grid);
    if (had) {
        // Out of the page at once: only the new cards are the page's.
        had->hide();
        had->setParent(nullptr);
        // Deferred deletion lets a row of the old grid finish handling its own signal if the
        // rebuild happens during it.
        had->deleteLater();
    }
    // If the row is missing from the new cards, nothing is found and no focus is set.
    if (!focusedName.isEmpty())
        if (auto* again = m_grid->findChild<QWidget*>(focusedName)) again->setFocus();
}

// The chip joins two sources, the module and the state of its links, so it is refreshed both from
// rebuild() and when HomeLinks reports a change.
void ModuleSettingsV::updateChip() {
    const ModuleVM* vm = module();
    if (!vm) return;
    const LinkInputs in = m_links ? m_links->inputsFor(vm->mid) : LinkInputs{};
    m_chip->setKind(connectionChip(*vm, in.backendConnected, in.backendConnectedAt, in.directConnected()));
}

// The pointer is good until the next remake of the cards, so callers should look the row up again
// rather than keep it.
SettingRow* ModuleSettingsV::row(HubRow r) const {
    for (SettingRow* w : m_rows)
        if (w->state().row == r) return w;
    return nullptr;
}

int ModuleSettingsV::columnCount() const { return m_grid ? m_grid->columnCount() : 0; }
// isHidden() looks at the banner's own flag. isVisible() would also be false while the page itself
// is not on screen.
bool ModuleSettingsV::isBannerShown() const { return !m_banner->isHidden(); }
QString ModuleSettingsV::titleText() const { return m_title->text(); }
QString ModuleSettingsV::subtitleText() const { return m_subtitle->text(); }

// The refusal is shown here, so callers just stop on false. Without dialogs the answer is the
// same, but silent.
bool ModuleSettingsV::_ensureLocalConnection(const ModuleVM& vm) {
    switch (localGuard(vm)) {
    case GuardAnswer::pass: return true;
    case GuardAnswer::noLocalIp:
        if (context().dialogs) context().dialogs->info(QCoreApplication::translate("ModuleSettingsV", "Connection error"));
        return false;
    case GuardAnswer::notConnected:
        if (context().dialogs) context().dialogs->info(localWifiText());
        return false;
    }
    return false;
}

void ModuleSettingsV::open(Screen screen, ScreenArgs args) {
    if (Navigator* nav = context().navigator) nav->open(screen, std::move(args));
}

// The fields are independent, and an empty Step does nothing: that is how an action ends quietly,
// for example after a cancelled dialog.
void ModuleSettingsV::apply(const Step& step) {
    if (!step.info.isEmpty() && context().dialogs) context().dialogs->info(step.info);
    if (!step.toast.isEmpty() && context().dialogs) context().dialogs->toast(step.toast, true);
    if (step.open) open(*step.open, step.args);
}

void ModuleSettingsV::onRow(HubRow r) {
    const ModuleVM* current = module();
    if (!current) return;
    // A copy, because the pointer belongs to the page's live state, while this handler may show
    // dialogs and hands the module on to coroutines.
    const ModuleVM vm = *current;
    const ScreenContext& ctx = context();
    const auto guarded = [&] { return _ensureLocalConnection(vm); };
    const auto after = [this](Step step) { apply(step); };
    switch (r) {
    // The form's route reads the stored configuration and says why when it cannot open.
    case HubRow::generalSettings: open(Screen::deviceSettings, ScreenArgs::module(vm.mid)); return;
    case HubRow::networkSettings:
        if (guarded()) start(networkRead(ctx, vm), after);
        return;
    case HubRow::inputs: open(Screen::inputList, ScreenArgs::module(vm.mid)); return;
    case HubRow::notifications: open(Screen::notificationSettings, ScreenArgs::module(vm.mid)); return;
    case HubRow::events: open(Screen::events, ScreenArgs::module(vm.mid)); return;
    case HubRow::internetConnection:
        if (!guarded()) return;
        // The guard has passed, so the module is reachable. At the hotspot address, a module
        // without SIM hardware is told to join a router first; one with SIM hardware goes on to
        // the screen.
        if (vm.localIp == RestService::kHotspotAddress && !vm.hasSimHardware()) {
            if (ctx.dialogs) ctx.dialogs->info(tr("First connect the device to a router/modem"));
            return;
        }
        open(Screen::cloudSettings, ScreenArgs::module(vm.mid));
        return;
    case HubRow::mqtt:
        if (guarded()) start(mqttRead(ctx, vm), after);
        return;
    case HubRow::modbus:
        if (guarded()) open(Screen::modbusSettings, ScreenArgs::module(vm.mid));
        return;
    case HubRow::localPassword: start(localPassword(ctx, vm), after); return;
    case HubRow::sharing:
        // Sharing depends on cloud access rather than the local link, so the guard is not asked.
        if (vm.isCloudAccessEnabled()) {
            open(Screen::shareWith, ScreenArgs::module(vm.mid));
        } else if (ctx.dialogs) {
            ctx.dialogs->info(tr("This device is not connected to the internet. First go to Internet Connection "
                                 "settings."));
        }
        return;
    case HubRow::zonesKeyfobs:
        if (guarded()) open(Screen::rfSensors, ScreenArgs::module(vm.mid));
        return;
    case HubRow::securitySettings: {
        QList<ConfigM> stored;
        // An exception must not leave a slot called by Qt. A failed read is logged and leaves the
        // list empty, which opens nothing, as does a module with no stored record.
        try {
            if (ctx.data) stored = ctx.data->queryConfigs(vm.mid);
        } catch (...) {
            LogA::w(QStringLiteral("stored configuration unreadable for ") + vm.mid, errorText(std::current_exception()));
        }
        if (!stored.isEmpty()) open(Screen::securitySettings, ScreenArgs::record(vm.mid, stored.first()));
        return;
    }
    case HubRow::scenes: open(Screen::scenes, ScreenArgs::module(vm.mid)); return;
    case HubRow::advancedControllers: open(Screen::automaticControls, ScreenArgs::module(vm.mid)); return;
    case HubRow::irRemotes:
        if (guarded()) open(Screen::irRemotes, ScreenArgs::module(vm.mid));
        return;
    case HubRow::rfSignals:
        if (guarded()) open(Screen::rfSignals, ScreenArgs::module(vm.mid));
        return;
    case HubRow::simUsers:
        if (guarded()) open(Screen::simUsers, ScreenArgs::module(vm.mid));
        return;
    case HubRow::setTime:
        if (guarded()) start(setTime(ctx, vm), after);
        return;
    case HubRow::deviceInfo: open(Screen::moduleInfo, ScreenArgs::module(vm.mid)); return;
    case HubRow::update:
        if (guarded()) open(Screen::moduleUpdate, ScreenArgs::module(vm.mid));
        return;
    }
}

// ---- the four actions --------------------------------------------------------------------------
// They run as free coroutines: the page may be closed while they wait, and only the step they
// hand back is applied, by the page, if it is still there.

QCoro::Task<ModuleSettingsV::Step> ModuleSettingsV::networkRead(ScreenContext ctx, ModuleVM module) {
    // The parameters are taken by value so that they live in the coroutine's frame; references
    // would dangle once onRow() returns at the first wait.
    Step step;
    if (!ctx.commands) co_return step;
    // The id and address are copied first, since the module is moved into the read below.
    const QString mid = module.mid;
    const QString address = module.localIp.value_or(QString());
    // A module that does not answer in time opens nothing and says nothing.
    const std::optional<LConfigM> read =
        co_await ctx.commands->moduleSettings().readLocalConfig(std::move(module), kNetworkReadLimit, ctx.clock);
    if (!read) co_return step;
    step.open = Screen::moduleNetworkSettings;
    step.args = ScreenArgs::record(mid, *read);
    step.args.text = address;
    co_return step;
}

// Unlike the network read, this one passes no time limit, and a read without a result is reported
// to the user.
QCoro::Task<ModuleSettingsV::Step> ModuleSettingsV::mqttRead(ScreenContext ctx, ModuleVM module) {
    Step step;
    if (!ctx.commands) co_return step;
    const QString mid = module.mid;
    const std::optional<LConfigM> read =
        co_await ctx.commands->moduleSettings().readLocalConfig(std::move(module), std::nullopt, ctx.clock);
    if (!read) {
        step.info = QCoreApplication::translate("ModuleSettingsV", "Connection error");
        co_return step;
    }
    step.open = Screen::mqttSettings;
    step.args = ScreenArgs::record(mid, *read);
    co_return step;
}

// Checks for a local address itself, as onRow() starts it without the guard. The dialog has three
// outcomes: cancel gives no value and sends nothing, an empty text is sent and clears the
// password, and "abc" is sent and saved.
QCoro::Task<ModuleSettingsV::Step> ModuleSettingsV::localPassword(ScreenContext ctx, ModuleVM module) {
    Step step;
    if (!module.hasLocalIp()) {
        step.info = localWifiText();
        co_return step;
    }
    const QString details = QStringLiteral("ID: ") + module.mid + QStringLiteral(" | IP: ") + module.localIp.value_or(QString());
    const std::optional<QString> password =
        co_await NewLocalPasswordDialog::ask(localPasswordTarget(module.name, module.mid), details);
    if (!password || !ctx.commands) co_return step;
    const bool clearing = password->isEmpty();
    const Outcome outcome = co_await ctx.commands->moduleSettings().setLocalPassword(std::move(module), *password);
    if (!outcome.ok) {
        step.toast = outcome.error;
        co_return step;
    }
    step.toast = clearing ? QStringLiteral("Local password cleared") : QStringLiteral("Local password saved");
    co_return step;
}

// Needs dialogs as well as commands, because nothing is sent without a confirmed question. Success
// becomes a toast, while a failure goes to the info message.
QCoro::Task<ModuleSettingsV::Step> ModuleSettingsV::setTime(ScreenContext ctx, ModuleVM module) {
    Step step;
    if (!ctx.dialogs || !ctx.commands) co_return step;
    const bool yes = co_await ctx.dialogs->confirm(
        QCoreApplication::translate("ModuleSettingsV", "Set device time using phone time?"));
    if (!yes) co_return step;
    const Outcome outcome = co_await ctx.commands->moduleSettings().setTime(std::move(module), ctx.clock);
    if (outcome.ok) {
        step.toast = QCoreApplication::translate("ModuleSettingsV", "Device time set");
    } else {
        step.info = outcome.error;
    }
    co_return step;
}

}  // namespace halvo
