/*
 * Shows one module as a single scrolling page: link state, outputs, inputs, readings, shortcuts,
 * an update banner and the settings rows. Each change of the module or the language rebuilds the
 * whole body from a snapshot of the module, while a change of reachability only enables or
 * disables the output rows already there. Clicks on settings rows go through runRow(), which reads
 * the module again, checks whether a local link is needed, and then opens a page or starts an
 * asynchronous call. The scroll area must exist before the first rebuild, as every rebuild puts
 * its new body there.
 */
#include "ui/module/ModuleDetailsV.h"

#include "net/commands/Handlers.h"
#include "ui/home/BackendConnectionIcon.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/HomeIcons.h"
#include "ui/home/SceneCard.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/module/AppBarGap.h"
#include "ui/module/ListRow.h"
#include "ui/module/ModuleCardCommands.h"
#include "ui/nav/Navigator.h"
#include "ui/notify/NotificationCard.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace halvo {

namespace ml = modulelayout;

namespace {

// A task that is already complete, for rename callbacks that must return one even when the
// handlers are gone.
QCoro::Task<> noRename() { co_return; }

// The legacy rows' rename dialogs go through the commands.
LegacyRowCommands legacyCommands(const ScreenContext& ctx) {
    LegacyRowCommands c;
    c.outputs = moduleCardCommands(ctx);
    // The rename callbacks are kept with the rows and may run much later, so they check a guarded
    // pointer at the time of the call.
    QPointer<Handlers> h(ctx.handlers);
    c.renameOutput = [h](ModuleVM vm, int64_t id) { return h ? h->onSubmoduleOutputLongTap(std::move(vm), id) : noRename(); };
    c.renameInput = [h](ModuleVM vm, int64_t id) { return h ? h->onSubmoduleInputLongTap(std::move(vm), id) : noRename(); };
    return c;
}

Glyph rowGlyph(ml::LegacyRow row) {
    switch (row) {
    case ml::LegacyRow::GeneralSettings: return Glyph::Gear;
    case ml::LegacyRow::NetworkSettings: return Glyph::Wifi;
    case ml::LegacyRow::InternetConnection: return Glyph::Cloud;
    case ml::LegacyRow::SetTime: return Glyph::Clock;
    case ml::LegacyRow::RfSignals: return Glyph::Sensor;
    case ml::LegacyRow::ZonesKeyfobs: return Glyph::Sensor;
    case ml::LegacyRow::SecuritySettings: return Glyph::Shield;
    case ml::LegacyRow::Notifications: return Glyph::Bell;
    case ml::LegacyRow::Sharing: return Glyph::People;
    case ml::LegacyRow::ModbusServer: return Glyph::Grid;
    case ml::LegacyRow::DeviceInfo: return Glyph::Info;
    case ml::LegacyRow::Update: return Glyph::ArrowUp;
    }
    // Reached only by a value outside the cases above; such a row gets no glyph.
    return Glyph::None;
}

QString rowKey(ml::LegacyRow row) {
    // Indexed by the enum's number, so the order here must match the order in which LegacyRow
    // declares its values. A row added there without a key here would read past the end of the
    // array. The key becomes part of the row's object name, so it is not translated.
    static const char* const keys[] = {"generalSettings", "networkSettings", "internetConnection", "setTime",
                                       "rfSignals",       "zonesKeyfobs",    "securitySettings",   "notifications",
                                       "sharing",         "modbusServer",    "deviceInfo",         "update"};
    return QLatin1String(keys[int(row)]);
}

// A reading row: the catalogue icon, the title and the value in large accent text.
// A large reading whose last glyph ("%" above all) inks past its advance, which is all a
// label measures: it keeps room for the overhang of the font it is drawn in, which is known
// only once the label sits in its row (the family comes from the page).
class ReadingLabel final : public QLabel {
public:
    explicit ReadingLabel(const QString& text) : QLabel(text) { fit(); }

protected:
    void changeEvent(QEvent* e) override {
        // A font set on the label or inherited from its parent arrives here, and the margin
        // measured with the earlier font no longer fits.
        if (e->type() == QEvent::FontChange) fit();
        QLabel::changeEvent(e);
    }

private:
    void fit() {
        const QString t = text();
        if (t.isEmpty()) return;
        const QFontMetrics fm = fontMetrics();
        // QRect::right() is one less than the true edge, hence the + 1. Ink that starts at 2 and
        // is 61 wide has right() 62 and ends at 63; with an advance of 60 it overhangs by 3.
        const int ink = fm.tightBoundingRect(t).right() + 1 - fm.horizontalAdvance(t);
        // Takes the largest of three needs, each with a spare pixel where measured: for an
        // overhang of 3 and a last glyph with right bearing -2, that is the maximum of 2, 3 and 4,
        // so 4. The floor of 2 holds when nothing overhangs.
        setContentsMargins(0, 0, std::max({2, -fm.rightBearing(t.back()) + 1, ink + 1}), 0);
    }
};

QWidget* readingRow(int iconId, const QString& title, const QString& value, const QString& name) {
    auto* icon = new QLabel;
    // On the row's white in every theme.
    icon->setPixmap(ciconPixmap(CIcon::fromInt(iconId), true, QColor(0, 0, 0, 138), 36, icon->devicePixelRatioF()));
    icon->setFixedSize(36, 36);
    auto* t = new QLabel(title);
    t->setObjectName(name + QStringLiteral(".title"));
    auto* v = new ReadingLabel(value);
    v->setObjectName(name);
    // Keeps the number, its sign and its unit in the same order in right-to-left languages.
    v->setLayoutDirection(Qt::LeftToRight);
    QFont f = v->font();
    f.setPointSize(22);
    // Changing the font sends FontChange, so the label measures its margin again at the larger
    // size.
    v->setFont(f);
    QPalette pal = v->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().success);
    v->setPalette(pal);
    return new SubModuduleBaseV(icon, t, nullptr, v);
}

}  // namespace

ModuleDetailsV::ModuleDetailsV(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links,
                               LegacyLocalCalls calls, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleDetailsV"), ModuleLeavePolicy::backToFirst, parent),
      m_links(links), m_calls(std::move(calls)), m_rowCommands(legacyCommands(ctx)) {
    frame()->setBodyPadding(QMargins(0, 0, 0, 0));
    // The bar places its first action at the end: the gap, then the badge before it.
    frame()->appBar()->addAction(new AppBarGap(24));
    // Created once here rather than in rebuild(), so the badge stays in the bar while the body
    // below it is replaced.
    m_cloud = named(new BackendConnectionIcon(links), QStringLiteral("cloudLink"));
    frame()->appBar()->addAction(m_cloud);
    // Must come before retranslate(), which rebuilds the body at once if the module is already
    // known and needs m_scroll for that.
    m_scroll = addScrollBody(QStringLiteral("moduleDetailsScroll"));
    retranslate();
    followModule();
}

void ModuleDetailsV::moduleChanged(const ModuleVM& vm) {
    // A missing name and an empty one are treated alike, so the bar is not left without a title.
    frame()->appBar()->setTitle(vm.name && !vm.name->isEmpty() ? *vm.name : tr("Module"));
    rebuild();
}

void ModuleDetailsV::linkChanged(bool reachable) {
    // Looks the rows up each time instead of keeping a list, because rebuild() replaces them.
    // Input rows, readings and settings rows are not touched.
    for (SubModuleSwitchV* row : findChildren<SubModuleSwitchV*>()) row->setEnabled(reachable);
}

void ModuleDetailsV::retranslate() {
    ModulePage::retranslate();
    // The body's texts are translated as its widgets are made, so a new language needs a rebuild,
    // and the fallback title has to be set again too.
    if (const ModuleVM* vm = module()) moduleChanged(*vm);
}

void ModuleDetailsV::rebuild() {
    const ModuleVM* found = module();
    // With no module there is nothing to draw, and the body shown so far stays as it is.
    if (!found) return;
    // Works on a copy, so the whole body is built from one state of the module even if the listed
    // one changes.
    const ModuleVM vm = *found;

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(0);

    // The link row reads left to right in every language.
    auto* linkRow = new QWidget;
    linkRow->setObjectName(QStringLiteral("linkRow"));
    linkRow->setLayoutDirection(Qt::LeftToRight);
    auto* lr = new QHBoxLayout(linkRow);
    lr->setContentsMargins(0, 0, 0, 0);
    // m_link and m_lastUpdate point into the body being built, so each rebuild assigns them anew;
    // don't keep copies of them elsewhere.
    m_link = named(new DeviceLinkStatus(vm, m_links), QStringLiteral("linkStatus"));
    m_lastUpdate = new WLastUpdate(vm, Theme::font(TextStyle::Caption), context().clock);
    lr->addWidget(m_link);
    lr->addStretch();
    lr->addWidget(m_lastUpdate);
    col->addWidget(linkRow);
    col->addSpacing(8);

    // The distance and the hint appear together or not at all, depending on whether
    // reservoirPrompt() returns a text.
    if (const std::optional<QString> distance = ml::reservoirPrompt(vm)) {
        auto* d = new QLabel(*distance);
        d->setObjectName(QStringLiteral("reservoirDistance"));
        d->setLayoutDirection(Qt::LeftToRight);
        QFont f = d->font();
        f.setPointSize(32);
        d->setFont(f);
        auto* hint = new QLabel(tr("Please enter reservoir specifications"));
        hint->setObjectName(QStringLiteral("reservoirPrompt"));
        col->addWidget(d, 0, Qt::AlignHCenter);
        col->addWidget(hint, 0, Qt::AlignHCenter);
    }
    for (const ModuleDOut& o : vm.outputs()) {
        // A missing hd counts as 0, so only an explicit 1 leaves the output out.
        if (o.hd.value_or(0) == 1) continue;
        // Switching needs the module: the rows wait for the link, as the current screen's tiles do.
        auto* row = new SubModuleSwitchV(vm, o, m_rowCommands);
        // Sets the starting state only; linkChanged() updates the row when reachability changes
        // without a rebuild.
        row->setEnabled(isModuleReachable());
        col->addWidget(row);
        col->addSpacing(4);
    }
    if (!vm.inputs().isEmpty()) {
        for (const ModuleDIn& in : vm.inputs()) {
            col->addWidget(new SubModuleInputV(vm, in, m_rowCommands));
            col->addSpacing(4);
        }
        // Adds to the 4 px after the last input, so a gap of 8 closes the group; with no inputs
        // there is no gap at all.
        col->addSpacing(4);
    }
    // Tests whether a reading is present, not its value, so a temperature of 0 still gets its row.
    // Humidity works the same way.
    if (vm.tmpr) {
        col->addWidget(readingRow(80, tr("Temperature"), ml::temperatureText(*vm.tmpr), QStringLiteral("temperature")));
        col->addSpacing(4);
    }
    if (vm.hmdt) {
        col->addWidget(readingRow(81, tr("Humidity"), ml::humidityText(*vm.hmdt), QStringLiteral("humidity")));
        col->addSpacing(4);
    }
    col->addSpacing(16);
    Navigator* nav = context().navigator;
    // The click handlers run after this function has returned, so they capture the mid by value
    // and not the local vm.
    const QString mid = vm.mid;
    if (vm.hasSchedCapability()) {
        auto* r = new ListRow(Glyph::Calendar, QStringLiteral("schedulesRow"));
        r->setTitle(tr("Schedules"));
        connect(r, &QAbstractButton::clicked, this, [nav, mid] {
            if (nav) nav->open(Screen::schedules, ScreenArgs::module(mid));
        });
        col->addWidget(r);
        col->addSpacing(8);
    }
    if (ml::showsIfThen(vm.type)) {
        auto* r = new ListRow(Glyph::PlayCircle, QStringLiteral("ifThenRow"));
        r->setTitle(tr("If-Then"));
        connect(r, &QAbstractButton::clicked, this, [nav, mid] {
            if (nav) nav->open(Screen::rules, ScreenArgs::module(mid));
        });
        col->addWidget(r);
    }
    if (vm.needs_update()) {
        col->addSpacing(16);
        auto* banner = new NotificationCard(
            [this, nav, mid] {
                // Looks the module up at the click, not at the rebuild, because the phone may have
                // joined or left the local network since. A module that is gone is handled like
                // one without a local link: the notice is shown and no page opens.
                const ModuleVM* m = module();
                if (!m || !ml::hasLocalLink(*m)) {
                    if (context().dialogs)
                        context().dialogs->info(
                            tr("To update, you must be connected to the device local Wi‑Fi network."));
                    return;
                }
                if (nav) nav->open(Screen::moduleUpdate, ScreenArgs::module(mid));
            },
            tr("Update device software"));
        banner->setObjectName(QStringLiteral("updateBanner"));
        col->addWidget(banner);
    }
    col->addSpacing(16);
    QList<QWidget*> rows;
    for (const ml::LegacyRowPlan& plan : ml::legacySettingsRows(vm)) {
        // The plan decides which rows exist, their order and whether they are enabled; the object
        // name is built from the fixed key, as in "row.setTime".
        auto* r = new ListRow(rowGlyph(plan.row), QStringLiteral("row.") + rowKey(plan.row));
        r->setTitle(rowTitle(plan.row));
        r->setEnabled(plan.enabled);
        const ml::LegacyRow row = plan.row;
        // Captures only the row's kind. Whether it needs a local link is worked out again in
        // runRow(), so an outdated plan is not used.
        connect(r, &QAbstractButton::clicked, this, [this, row] { runRow(row); });
        rows << r;
    }
    auto* section = new WSection(tr("Settings"), rows);
    section->setObjectName(QStringLiteral("settingsSection"));
    col->addWidget(section);
    // Takes up the spare height, so the rows stay together at the top when the content is shorter
    // than the page.
    col->addStretch(1);

    // Done last, so the page changes over to a complete body in one step.
    replaceScrollBody(m_scroll, body);
}

QString ModuleDetailsV::rowTitle(ml::LegacyRow row) const {
    switch (row) {
    case ml::LegacyRow::GeneralSettings: return tr("General settings");
    case ml::LegacyRow::NetworkSettings: return tr("Network settings");
    case ml::LegacyRow::InternetConnection: return tr("Internet connection");
    case ml::LegacyRow::SetTime: return tr("Set time");
    case ml::LegacyRow::RfSignals: return QStringLiteral("RF Signals");
    case ml::LegacyRow::ZonesKeyfobs: return QStringLiteral("Zones & Keyfobs");
    case ml::LegacyRow::SecuritySettings: return tr("Security settings");
    case ml::LegacyRow::Notifications: return tr("Notifications");
    case ml::LegacyRow::Sharing: return tr("Sharing");
    case ml::LegacyRow::ModbusServer: return tr("Modbus server");
    case ml::LegacyRow::DeviceInfo: return tr("Device info");
    case ml::LegacyRow::Update: return tr("Update");
    }
    // Reached only by a value outside the cases above, which gets an empty title.
    return {};
}

bool ModuleDetailsV::_has_local_connection() {
    const ModuleVM* vm = module();
    // Not a plain query: without a local link it also shows a notice before returning false, so
    // call it only in answer to a user's action.
    if (vm && ml::hasLocalLink(*vm)) return true;
    if (context().dialogs) context().dialogs->info(tr("To change this setting, connect to the device local Wi‑Fi"));
    return false;
}

void ModuleDetailsV::runRow(ml::LegacyRow row) {
    const ModuleVM* vm = module();
    if (!vm) return;
    // The link check stands last in the condition because it can show a notice; it must run only
    // for the clicked row, and only if that row needs the link. A row that is no longer in the
    // plan passes without the check.
    for (const ml::LegacyRowPlan& plan : ml::legacySettingsRows(*vm))
        if (plan.row == row && plan.needsLocalLink && !_has_local_connection()) return;
    Navigator* nav = context().navigator;
    const ScreenArgs args = ScreenArgs::module(vm->mid);
    // Holds its own copy of the arguments, so each case below only has to name its screen.
    auto open = [nav, args](Screen s) {
        if (nav) nav->open(s, args);
    };
    switch (row) {
    case ml::LegacyRow::GeneralSettings: open(Screen::deviceSettings); break;
    case ml::LegacyRow::NetworkSettings: openNetworkSettings(); break;
    case ml::LegacyRow::InternetConnection: open(Screen::cloudSettings); break;
    case ml::LegacyRow::SetTime: setTime(); break;
    case ml::LegacyRow::RfSignals: open(Screen::rfSignals); break;
    case ml::LegacyRow::ZonesKeyfobs: open(Screen::rfSensors); break;
    case ml::LegacyRow::SecuritySettings: open(Screen::securitySettings); break;
    case ml::LegacyRow::Notifications: open(Screen::notificationSettingsLegacy); break;
    case ml::LegacyRow::Sharing:
        // Sharing depends on cloud access, not on the screen alone: without it the user is told
        // where to go first, and no page opens.
        if (vm->isCloudAccessEnabled()) {
            open(Screen::shareWith);
        } else if (context().dialogs) {
            context().dialogs->info(
                tr("This device is not connected to the internet. First go to Internet Connection settings."));
        }
        break;
    case ml::LegacyRow::ModbusServer: open(Screen::modbusSettings); break;
    case ml::LegacyRow::DeviceInfo: open(Screen::moduleInfo); break;
    case ml::LegacyRow::Update: open(Screen::moduleUpdate); break;
    }
}

void ModuleDetailsV::openNetworkSettings() {
    const ModuleVM* vm = module();
    // Without a reader callback the row does nothing, and no message is shown.
    if (!vm || !m_calls.readLocalConfig) return;
    // The read finishes later, so the callback keeps its own copy; the result then goes with the
    // module it was read from, even if the listed one has changed.
    const ModuleVM target = *vm;
    // A failed or late read shows nothing.
    start(
        m_calls.readLocalConfig(target),
        [this, target](std::optional<LConfigM> config) {
            // An empty result is treated like a failure: the settings page needs a configuration
            // to start from, so it isn't opened.
            if (!config || !context().navigator) return;
            ScreenArgs args = ScreenArgs::record(target.mid, *config);
            // A module without a local address passes an empty text.
            args.text = target.localIp.value_or(QString());
            context().navigator->open(Screen::moduleNetworkSettings, args);
        },
        [](std::exception_ptr) {});
}

void ModuleDetailsV::setTime() {
    const ModuleVM* vm = module();
    if (!vm || !context().dialogs || !m_calls.setTime) return;
    // Copied before the question is asked, so the time is set on the module the user was asked
    // about, whatever happens to the list meanwhile.
    const ModuleVM target = *vm;
    // Two tasks in sequence: the second starts only from the first one's callback, after a yes.
    // Declining ends it without a message, while the call itself ends in a toast on success or a
    // dialog on failure.
    start(context().dialogs->confirm(tr("Set device time using phone time?")), [this, target](bool yes) {
        if (!yes) return;
        start(
            m_calls.setTime(target), [this] { context().dialogs->toast(tr("Device time set"), false); },
            [this](std::exception_ptr) { context().dialogs->info(tr("Failed to set time")); });
    });
}

}  // namespace halvo
