/*
 * Derives what a module's screens show purely from its ModuleVM and the given widths, returning
 * plain values and touching no widgets. For the current generation, planSections picks the
 * sections and groups, memberCell resolves each group member to something drawable, and the width
 * helpers size the boxes. For the legacy generation, legacySettingsRows lists the rows and marks
 * which ones the local link currently allows. Plans and cells can hold pointers to the module's
 * groups and inputs, so they must not outlive that data.
 */
#include "ui/module/ModuleLayoutRules.h"

#include "ui/sensors/SensorCardUtils.h"

#include <algorithm>
#include <cmath>

namespace halvo::modulelayout {

QList<Action> actionsFor(const ModuleVM& vm) {
    QList<Action> out{Action::Settings, Action::History, Action::IfThen};
    if (vm.hasSchedCapability()) out << Action::Schedules;
    return out;
}

int _cols(double width, double tileWidth) {
    // Written as !(x > 0) so that NaN is rejected along with zero and negative sizes.
    if (!(width > 0) || !(tileWidth > 0) || !std::isfinite(width)) return 2;
    const double whole = std::floor(width / tileWidth);
    // Clamping while still a double keeps a huge quotient from overflowing the int. 700 / 210
    // gives 3 columns; 300 / 210 gives 1, raised to 2.
    return static_cast<int>(std::clamp(whole, 2.0, 6.0));
}

double ungroupedTileWidth(double available) { return available >= 1200 ? 220 : 210; }

bool scenesWrap(double sectionWidth) { return sectionWidth >= 900; }

// The 12 is the gap between the two cards: 900 gives 444 each.
double sensorCardWidth(double available) { return available >= 900 ? (available - 12) / 2 : available; }

double memberBoxWidth(double available) {
    const int cols = _cols(available, 210);
    // The gaps come out after the columns are counted, so a box can be narrower than 210: 630
    // gives 3 columns of about 204.7. At width 0 the formula yields -4, hence the floor at zero.
    return std::max(0.0, (available - (cols - 1) * 8.0) / cols);
}

SectionPlan planSections(const ModuleVM& vm, GroupFilter filter) {
    SectionPlan plan;
    plan.scenes = !vm.sceneList().isEmpty();
    const QList<GroupM>& groups = vm.groupList();
    // An unset filter also differs from kNoGroup, so it enters here and takes every group.
    if (!groups.isEmpty() && filter != kNoGroup) {
        for (const GroupM& g : groups)
            if (!filter || g.id == *filter) plan.groups << &g;
    }
    // With no filter, the ungrouped section appears only if the module has no groups; otherwise it
    // must be chosen explicitly.
    const bool ungroupedChosen = filter == kNoGroup || (!filter && groups.isEmpty());
    const QList<ModuleDOut> outputs = vm.douts_ungrouped();
    // An ungrouped sensor or output is required to open the section; the security capability alone
    // does not.
    plan.ungrouped = ungroupedChosen && (!vm.sensors_ungrouped().isEmpty() || !outputs.isEmpty());
    if (plan.ungrouped) {
        plan.ungroupedTitle = groups.isEmpty() ? UngroupedTitle::All : UngroupedTitle::NoGroup;
        plan.security = vm.hasSecuritySystemCapability();
        plan.sensors = !vm.sensors().isEmpty();
        plan.outputs = !outputs.isEmpty();
    }
    return plan;
}

MemberCell memberCell(const ModuleVM& vm, const GroupItemM& item) {
    MemberCell cell;
    if (!item.id) return cell;
    const int64_t id = *item.id;
    switch (item.t) {
    case GroupItemM::Output:
        // An output whose hd is 1 stays Empty; a missing hd counts as 0 and is shown.
        if (auto out = vm.getSwichById(id); out && out->hd.value_or(0) != 1) {
            cell.kind = MemberCell::Kind::Output;
            cell.output = std::move(out);
        }
        break;
    case GroupItemM::Input:
        if (const ModuleDIn* in = vm.getDinById(id)) {
            cell.kind = MemberCell::Kind::Input;
            cell.input = in;
        }
        break;
    case GroupItemM::SensorValue:
    case GroupItemM::Sensor:
        // Both sensor kinds share this lookup, with a missing id2 read as 0.
        if (auto v = vm.getSensorById(id, item.id2.value_or(0))) {
            cell.kind = MemberCell::Kind::SensorValue;
            cell.value = std::move(v);
        }
        break;
    default: break;
    }
    return cell;
}

QList<GroupMenuEntry> groupMenu(const ModuleVM& vm) {
    using K = GroupMenuEntry::Kind;
    auto entry = [](K kind) { return GroupMenuEntry{kind, 0, QString()}; };
    QList<GroupMenuEntry> out{entry(K::All), entry(K::Divider)};
    for (const GroupM& g : vm.groupList()) out << GroupMenuEntry{K::Group, g.id.value_or(0), g.name};
    // Skipped without groups, since two dividers would otherwise be adjacent.
    if (!vm.groupList().isEmpty()) out << entry(K::Divider);
    out << entry(K::NoGroup) << entry(K::Divider) << entry(K::Manage);
    return out;
}

// ---- legacy generation ----------------------------------------------------------------------

bool hasLocalLink(const ModuleVM& vm) { return vm.localStatus == WSReconnectStatus::connected; }

bool showsIfThen(const ModuleType& type) {
    return type == ModuleType::DOVA || type == ModuleType::NIVOPRO || type == ModuleType::BRAX ||
           type == ModuleType::PELI;
}

bool showsSetTime(const ModuleType& type) { return type == ModuleType::DOVA || type == ModuleType::PELI; }

QList<LegacyRowPlan> legacySettingsRows(const ModuleVM& vm) {
    const bool link = hasLocalLink(vm);
    QList<LegacyRowPlan> out;
    // Rows needing the link stay listed without it, only disabled, so the row order doesn't shift
    // when the link drops.
    auto add = [&](LegacyRow row, bool local) { out << LegacyRowPlan{row, local, !local || link}; };
    add(LegacyRow::GeneralSettings, true);
    add(LegacyRow::NetworkSettings, true);
    add(LegacyRow::InternetConnection, true);
    if (showsSetTime(vm.type)) add(LegacyRow::SetTime, true);
    if (vm.hasRfCodeLibraryCapability()) add(LegacyRow::RfSignals, true);
    if (vm.hasSecuritySystemCapability()) {
        add(LegacyRow::ZonesKeyfobs, true);
        add(LegacyRow::SecuritySettings, false);
        add(LegacyRow::Notifications, false);
    }
    add(LegacyRow::Sharing, false);
    if (vm.hasModbusSlaveCapability()) add(LegacyRow::ModbusServer, true);
    add(LegacyRow::DeviceInfo, false);
    add(LegacyRow::Update, true);
    return out;
}

std::optional<QString> reservoirPrompt(const ModuleVM& vm) {
    const QList<ModuleSensorV0>& sensors = vm.legacySensors();
    // Only the first sensor is considered.
    if (sensors.isEmpty() || getNivosorPercent(sensors.first())) return std::nullopt;
    return QString::number(sensors.first().value, 'f', 1) + QStringLiteral(" cm");
}

namespace {
// Up to `decimals` decimals without trailing zeros, in Latin digits.
QString trimmedNumber(double value, int decimals) {
    QString s = QString::number(value, 'f', decimals);
    // Without this check, a whole number such as 100 would lose its zeros and become 1.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A small negative such as -0.04 at one decimal is trimmed to "-0".
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}
}  // namespace

// Exactly -100 is still printed.
QString temperatureText(double value) { return value < -100 ? QString() : trimmedNumber(value, 1); }

QString humidityText(double value) {
    return value < -100 ? QString() : trimmedNumber(value, 0) + QStringLiteral("\u066A");
}

}  // namespace halvo::modulelayout
