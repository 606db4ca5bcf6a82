/*
 * Draws the card dashboard from two inputs, the module list handed to setModules and a stored
 * preferences record, and turns taps, menus and sheets into changes of that record. Edits go
 * through update, which rereads the record, applies one change, redraws and then stores. refresh
 * compares a text signature of the layout with the last one: a difference replaces the whole
 * widget tree, otherwise the existing tiles and cards get fresh values in place. Dialogs are
 * coroutines that may outlast the widgets they began from, so they hold guarded pointers and check
 * them after waiting.
 */
#include "ui/home/dashboard/HomeDashboardV.h"

#include "core/log/LogA.h"
#include "core/module/ListBounds.h"
#include "core/time/Clock.h"
#include "store/DashboardPrefsDao.h"
#include "ui/kit/HomeLinks.h"
#include "ui/home/dashboard/DashboardCards.h"
#include "ui/home/dashboard/DashboardTiles.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/ClearLayout.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/form/WSheetFrame.h"
#include "ui/theme/Theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

// Compared with the width of the top-level window, not of the dashboard itself: 719 is narrow, 720
// is wide.
constexpr int kWideWindow = 720;

// The two numbers are minimum tile widths for DashboardGrid, one for wide and one for narrow
// windows. A zero marks a section that is built without a grid, so the number is never used there.
struct SectionInfo {
    Glyph icon;
    int wideMin;
    int narrowMin;
};

// The table is built once, on the first call. A key it does not know gets no glyph and a width of
// 200, which has no visible effect because buildSection returns null for such a key.
SectionInfo sectionInfo(const QString& key) {
    static const QHash<QString, SectionInfo> info{
        {QStringLiteral("alerts"), {Glyph::Warning, 0, 0}},
        {QStringLiteral("favorites"), {Glyph::Star, 240, 168}},
        {QStringLiteral("rooms"), {Glyph::Grid, 180, 180}},
        {QStringLiteral("security"), {Glyph::Shield, 360, 300}},
        {QStringLiteral("water"), {Glyph::Drop, 320, 260}},
        {QStringLiteral("watering"), {Glyph::Leaf, 360, 300}},
        {QStringLiteral("controls"), {Glyph::Gear, 220, 168}},
        {QStringLiteral("allModules"), {Glyph::Chip, 0, 0}},
    };
    return info.value(key, {Glyph::None, 200, 200});
}

// The key of m_tiles. The section is part of it because one item may stand in several places at
// once, say among the favorites and in a room, and each place has a tile of its own.
QString refKey(const QString& section, const DashboardItemRef& ref) { return section + u'|' + ref.key(); }

QString tileName(const QString& section, const DashboardItemRef& ref) {
    return QStringLiteral("dashboardTile_") + section + u'_' + ref.key();
}

// A menu under anchor; chosen runs with the value while the anchor still stands.
QCoro::Task<> popup(QPointer<QWidget> anchor, QList<MenuEntry<QString>> entries,
                    std::function<void(const QString&)> chosen) {
    // Everything arrives by value because the coroutine goes on after its caller has returned; a
    // reference parameter could dangle once the menu is awaited.
    if (!anchor) co_return;
    const QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
    const std::optional<QString> value = co_await PopupMenu::show_menu<QString>(at, std::move(entries));
    // A rebuild while the menu is open destroys the anchor and clears the guarded pointer, so the
    // choice is then dropped. The pointer has to be tested here again, after the wait.
    if (anchor && value) chosen(*value);
}

// Offers the actions for one item and carries out the chosen one. roomId is set when the item was
// pressed inside a room, and only then is the entry with value 2 offered, which is what makes the
// unchecked *roomId below valid.
QCoro::Task<> itemMenu(QPointer<HomeDashboardV> self, DashboardItemRef ref, std::optional<QString> roomId,
                       ResolvedDashboardItem item, bool favorite) {
    QList<PickerOption<int>> options;
    options.append({0, favorite ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites"),
                    std::nullopt, favorite ? Glyph::StarFilled : Glyph::Star});
    options.append({1, QStringLiteral("Add to room"), std::nullopt, Glyph::Grid});
    if (roomId) options.append({2, QStringLiteral("Remove from this room"), std::nullopt, Glyph::Close});
    options.append({3, QStringLiteral("Open module"), std::nullopt, Glyph::Forward});
    const std::optional<int> chosen =
        co_await dPicker<int>(std::move(options), item.title + QStringLiteral(" · ") + item.subtitle);
    // The dashboard may have been destroyed while the picker was open; the guarded pointer is then
    // null and nothing is done, just as when no entry was chosen.
    if (!self || !chosen) co_return;
    switch (*chosen) {
    case 0: self->toggleFavorite(ref); break;
    case 1: self->pickRoomForItem(ref); break;
    case 2: self->removeItemFromRoom(*roomId, ref); break;
    case 3: self->openModuleOf(ref); break;
    }
}

// One name dialog for three cases: with roomId it renames that room, without it a room is added,
// and with thenPick the room picker for that item follows the adding.
QCoro::Task<> roomName(QPointer<HomeDashboardV> self, std::optional<QString> roomId, std::optional<QString> initial,
                       std::optional<DashboardItemRef> thenPick) {
    EditNameOptions o;
    o.initialName = initial;
    o.hint = QStringLiteral("Room name");
    const std::optional<QString> name =
        co_await dEditName2(initial ? QStringLiteral("Rename room") : QStringLiteral("Add room"), std::move(o));
    if (!self || !name) co_return;
    if (roomId) {
        self->renameRoom(*roomId, *name);
        co_return;
    }
    const std::optional<QString> added = self->addRoomNamed(*name);
    // addRoomNamed returns nothing for a blank name, so the picker follows only when a room was
    // really made. The item is not put into the new room by itself; the user still picks it from
    // the list.
    if (added && thenPick) self->pickRoomForItem(*thenPick);
}

QCoro::Task<> roomPicker(QPointer<HomeDashboardV> self, DashboardItemRef ref) {
    QList<PickerOption<QString>> options;
    // The entry with an empty id stands for making a room. It cannot be confused with a room made
    // by addRoomNamed, whose ids are decimal clock values.
    options.append({QString(), QStringLiteral("Add room"), std::nullopt, Glyph::Plus});
    // Read before the first wait, so the list shows the rooms as they were when the picker opened.
    // A room deleted in the meantime does no harm: addItemToRoom finds no match and leaves the
    // rooms as they are.
    for (const DashboardRoom& room : self->prefs().rooms)
        options.append({room.id, room.name, std::nullopt, Glyph::Grid});
    const std::optional<QString> chosen = co_await dPicker<QString>(std::move(options), QStringLiteral("Add to room"));
    if (!self || !chosen) co_return;
    if (chosen->isEmpty()) self->addRoom();  // the item is not put into the new room
    else self->addItemToRoom(*chosen, ref);
}

QCoro::Task<> deleteRoom(QPointer<HomeDashboardV> self, QString roomId, QString name) {
    const std::optional<bool> ok =
        co_await AppDialog::confirm(self, QStringLiteral("Delete room?"),
                                    QStringLiteral("This removes \"") + name +
                                        QStringLiteral("\" from the dashboard. Devices and modules are not deleted."),
                                    QStringLiteral("Delete"));
    // Compared with true on purpose: the answer is an optional bool, and a plain test of the
    // optional would also accept an answer of false.
    if (self && ok == true) self->deleteRoomNow(roomId);
}

}  // namespace

// Reads the preferences but builds no content yet. The widgets appear with the first refresh,
// which comes from setModules, a change of the links or a change between narrow and wide.
HomeDashboardV::HomeDashboardV(DashboardDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps)) {
    setObjectName(QStringLiteral("homeDashboard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_prefs = current();
    if (m_deps.links) connect(m_deps.links, &HomeLinks::changed, this, [this] { refresh(); });
}

// Without a store the member copy is the record, so changes last as long as this widget. A store
// that throws is logged and answered with a default record, which keeps the exception out of the
// Qt event handlers that lead here.
DashboardPrefs HomeDashboardV::current() const {
    if (!m_deps.prefs) return m_prefs;
    try {
        return m_deps.prefs->get();
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("dashboard preferences unreadable"), QString::fromUtf8(e.what()));
        return DashboardPrefs{};
    }
}

// The one path by which the operations below change the preferences. change receives a copy and
// returns the new record; it runs to its end before anything is redrawn, so the callers' lambdas
// may capture their arguments by reference.
void HomeDashboardV::update(const std::function<DashboardPrefs(DashboardPrefs)>& change) {
    // The stored record as it is now, never the copy read at start: what others stored in
    // the meantime (a module's references removed) stays.
    DashboardPrefs next = change(current());
    // Set before refresh, since the signature and the sections are made from m_prefs. The screen
    // therefore shows the change even when storing it fails afterwards.
    m_prefs = next;
    refresh();
    if (m_deps.prefs) {
        try {
            m_deps.prefs->set(next);
        } catch (const std::exception& e) {
            LogA::w(QStringLiteral("dashboard preferences not stored"), QString::fromUtf8(e.what()));
            // Leaves before the saved callback, which is thus told only of changes the store took.
            // With no store at all the callback still runs.
            return;
        }
    }
    if (m_deps.saved) m_deps.saved();
}

// Without links every module counts as unreachable. With them the module itself decides from the
// backend state, the time that connection was made and the direct connection.
bool HomeDashboardV::reachable(const ModuleVM& vm) const {
    if (!m_deps.links) return false;
    const LinkInputs in = m_deps.links->inputsFor(vm.mid);
    return vm.resolveReachability(in.backendConnected, in.backendConnectedAt, in.directConnected()) !=
           DeviceReachability::unreachable;
}

void HomeDashboardV::setModules(QList<ModuleVM> modules) {
    m_modules = std::move(modules);
    refresh();
}

// section must be the name the grid was built with: a section key such as favorites, or the word
// room followed directly by the room id. Returns null when no such tile is on the screen.
DashboardItemTile* HomeDashboardV::tile(const QString& section, const DashboardItemRef& ref) const {
    return m_tiles.value(refKey(section, ref));
}

DashboardModuleCard* HomeDashboardV::card(const QString& section, const QString& mid) const {
    return m_cards.value(section + u'|' + mid);
}

// Keeps the order of the module list. Any key other than security or water is treated as watering,
// so call it with those three keys only.
QList<ModuleVM> HomeDashboardV::modulesOf(const QString& section) const {
    QList<ModuleVM> out;
    for (const ModuleVM& vm : m_modules) {
        const bool has = section == QLatin1String("security") ? vm.hasDashboardSecurityPurpose()
                         : section == QLatin1String("water")  ? vm.hasDashboardWaterPurpose()
                                                              : vm.hasDashboardWateringPurpose();
        if (has) out << vm;
    }
    return out;
}

// Unlike the top height, this one is not remembered. A rebuild makes a new slot with height 0, so
// the height has to be set again after layoutChanged.
void HomeDashboardV::setModulesHeight(int h) {
    if (m_slot && m_slot->height() != h) m_slot->setFixedHeight(h);
}

void HomeDashboardV::setTopHeight(int h) {
    // Kept even when there is no slot yet, because rebuild gives the next top slot this height.
    m_topHeight = h;
    if (m_topSlot && m_topSlot->height() != h) m_topSlot->setFixedHeight(h);
}

int HomeDashboardV::heightForWidth(int w) const { return m_layout->totalHeightForWidth(w); }

void HomeDashboardV::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    updateWide();
}

void HomeDashboardV::changeEvent(QEvent* e) {
    // A new parent can mean another top-level window of another width, without any resize of the
    // dashboard itself.
    if (e->type() == QEvent::ParentChange) updateWide();
    QWidget::changeEvent(e);
}

// Does nothing until the threshold is crossed, so ordinary resizing stays cheap. Crossing it
// changes the first part of the signature, which makes refresh rebuild.
void HomeDashboardV::updateWide() {
    const bool wide = window()->width() >= kWideWindow;
    if (wide == m_wide) return;
    m_wide = wide;
    refresh();
}

// Takes the first few visible outputs and then the first few scenes of each home control module,
// in module order. The limits hold per module: one with 8 visible outputs and 3 scenes gives 6 + 3
// = 9 references when wide and 4 + 2 = 6 when narrow.
QList<DashboardItemRef> HomeDashboardV::controlRefs() const {
    QList<DashboardItemRef> out;
    const int outputs = m_wide ? 6 : 4, scenes = m_wide ? 4 : 2;
    for (const ModuleVM& vm : m_modules) {
        if (!vm.hasDashboardHomeControlPurpose()) continue;
        const QList<ModuleDOut> visible = vm.visible_douts();
        for (int i = 0; i < std::min<int>(outputs, int(visible.size())); ++i)
            out.append({QStringLiteral("output"), vm.mid, visible[i].id, std::nullopt});
        const QList<SceneM> list =
            bounds::held(vm.sceneList(), bounds::kSceneIds, [](const SceneM& r) { return r.id; });
        for (int i = 0; i < std::min<int>(scenes, int(list.size())); ++i)
            out.append({QStringLiteral("scene"), vm.mid, list[i].id, std::nullopt});
    }
    return out;
}

// Builds one string from everything that must cause a rebuild. Whatever buildSection starts to
// depend on for its choice of widgets has to be added here as well, or the screen keeps the old
// widgets until something else changes.
QString HomeDashboardV::signature() const {
    // What decides the widgets; a change elsewhere only updates the tiles in place.
    const auto reach = [this](const ModuleVM& vm) { return reachable(vm); };
    QStringList parts{m_wide ? QStringLiteral("wide") : QStringLiteral("narrow"), m_prefs.sectionOrder.join(u','),
                      m_prefs.hiddenSections.join(u','),
                      m_modulesOpen ? QStringLiteral("open") : QStringLiteral("closed")};
    // Alert tiles are not updated in place, so their texts are part of the signature and a changed
    // text rebuilds them.
    for (const DashboardAlert& a : dashboard::collectAlerts(m_modules, reach)) parts << a.title << a.detail;
    // Only references that resolve are listed. An item that vanishes or comes back therefore
    // changes the signature, while a new value of an item that is still there does not.
    auto resolved = [&](const QList<DashboardItemRef>& refs) {
        for (const DashboardItemRef& r : refs)
            if (dashboard::resolveRef(r, m_modules, reach)) parts << r.key();
    };
    // The marker words keep neighbouring lists apart. Without them, favorites A and B with no
    // controls would read the same as favorite A with control B.
    parts << QStringLiteral("fav");
    resolved(m_prefs.favorites);
    for (const DashboardRoom& room : m_prefs.rooms) {
        parts << QStringLiteral("room") << room.id << room.name;
        resolved(room.items);
    }
    parts << QStringLiteral("controls");
    resolved(controlRefs());
    // The module cards: which modules have one and which parts each shows.
    for (const QString& section : {QStringLiteral("security"), QStringLiteral("water"), QStringLiteral("watering")}) {
        parts << section;
        for (const ModuleVM& vm : modulesOf(section)) {
            const bool r = reachable(vm);
            const DashboardCardModel m = section == QLatin1String("security") ? dashboard::securityCard(vm, r)
                                         : section == QLatin1String("water")  ? dashboard::waterCard(vm, r)
                                                                              : dashboard::wateringCard(vm, r);
            // Only the shape of the card counts here; values that change within the same shape
            // reach the card through setModule in refresh.
            parts << vm.mid + u':' + dashboard::cardShape(m);
        }
    }
    parts << QStringLiteral("modules");
    // Ids in list order, so a module that is added, removed or moved rebuilds the dashboard.
    for (const ModuleVM& vm : m_modules) parts << vm.mid;
    return parts.join(u'\n');
}

// Called after every change of modules, preferences, links or width class. It works from m_prefs
// and does not reread the store.
void HomeDashboardV::refresh() {
    const QString sig = signature();
    if (sig != m_signature || !m_content) {
        // Stored before rebuilding, because rebuild ends by emitting layoutChanged. A listener
        // that leads back to refresh then meets the new signature and does not start a second
        // rebuild.
        m_signature = sig;
        rebuild();
        return;
    }
    const auto reach = [this](const ModuleVM& vm) { return reachable(vm); };
    // The set of tiles is right at this point, since an equal signature means the same references
    // resolve. Each tile is looked up again by the reference it already shows.
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        if (auto item = dashboard::resolveRef(it.value()->item().ref, m_modules, reach)) it.value()->setItem(*item);
    for (DashboardModuleCard* c : std::as_const(m_cards))
        for (const ModuleVM& vm : m_modules)
            if (vm.mid == c->module().mid) c->setModule(vm, reachable(vm));
}

void HomeDashboardV::rebuild() {
    // The maps hold plain pointers into the old tree, so they are emptied before that tree goes.
    // buildSection also relies on an empty m_tiles to recognise duplicates.
    m_tiles.clear();
    m_cards.clear();
    if (m_content) {
        // Out of the tree at once: lookups by name and focus chains never meet the old tiles.
        m_content->hide();
        m_content->setParent(nullptr);
        // Deleted later, not at once: a rebuild is often started by a click on a widget inside
        // this tree, whose signal is still being delivered.
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto* v = new QVBoxLayout(m_content);
    v->setContentsMargins(0, Space::s, 0, Space::s);
    v->setSpacing(0);

    // Header: the title, on wide windows "Add", and the menu.
    auto* header = new QHBoxLayout;
    auto* title = new TintLabel(QStringLiteral("Dashboard"), Theme::font(TextStyle::TitleLarge, QFont::Bold),
                                roles::onSurface, m_content);
    title->setObjectName(QStringLiteral("dashboardTitle"));
    title->setLeftToRight(true);
    header->addWidget(title, 1);
    if (m_wide) {
        QPushButton* add = makeButton(ButtonKind::Filled, QStringLiteral("dashboardAddButton"), m_content, Glyph::Plus);
        add->setText(QStringLiteral("Add"));
        connect(add, &QPushButton::clicked, this, &HomeDashboardV::showAddItemSheet);
        header->addWidget(add);
    }
    auto* menu = new IconButton(Glyph::MoreVert, QStringLiteral("dashboardMenuButton"), m_content);
    menu->setToolTip(QStringLiteral("Dashboard options"));
    connect(menu, &QAbstractButton::clicked, this, [this, menu] {
        QList<MenuEntry<QString>> items;
        // Narrow windows have no Add button in the header, so the entry moves into this menu and
        // both widths can reach the sheet.
        if (!m_wide) items.append({QStringLiteral("add"), QStringLiteral("Add item")});
        items.append({QStringLiteral("sections"), QStringLiteral("Manage sections")});
        QCoro::connect(popup(menu, std::move(items),
                             [this](const QString& value) {
                                 if (value == QLatin1String("add")) showAddItemSheet();
                                 if (value == QLatin1String("sections")) showSectionsSheet();
                             }),
                       this, [] {});
    });
    header->addWidget(menu);
    v->addLayout(header);
    auto* topSlot = new QWidget(m_content);
    topSlot->setObjectName(QStringLiteral("dashboardTopSlot"));
    // The new slot starts with the last height given to setTopHeight, so the space above the
    // sections does not collapse on a rebuild.
    topSlot->setFixedHeight(m_topHeight);
    v->addWidget(topSlot);
    m_topSlot = topSlot;
    v->addSpacing(Space::m);

    m_shown.clear();
    for (const QString& key : std::as_const(m_prefs.sectionOrder)) {
        // A key listed twice in the order is built only once. m_shown holds the sections actually
        // on the screen, so one that had nothing to show is not in it.
        if (m_prefs.hiddenSections.contains(key) || m_shown.contains(key)) continue;
        // Null means the section has nothing to show now; it then takes no space and gets no
        // title.
        if (QWidget* section = buildSection(key, m_content)) {
            v->addWidget(section);
            m_shown << key;
        }
    }
    m_layout->addWidget(m_content);
    // The height for a given width follows from the content just replaced, so the parent layout
    // has to ask for it again.
    updateGeometry();
    Q_EMIT layoutChanged();
}

// The callbacks are optional. Each is tested first because calling an empty std::function throws.
void HomeDashboardV::run(const ResolvedDashboardItem& item) {
    switch (item.action) {
    case DashboardAction::none: break;
    case DashboardAction::switchOutput:
        if (m_deps.switchOutput) m_deps.switchOutput(item.module, item.actionId);
        break;
    case DashboardAction::runScene:
        if (m_deps.runScene) m_deps.runScene(item.module, item.actionId);
        break;
    case DashboardAction::runSchedule:
        if (m_deps.runSchedule) m_deps.runSchedule(item.module, item.actionId);
        break;
    case DashboardAction::openModule:
        if (m_deps.openModule) m_deps.openModule(item.module);
        break;
    }
}

// Makes a tile and enters it in m_tiles, through which refresh later updates it. The tile is wired
// to run on a tap and to the item menu on a long press.
DashboardItemTile* HomeDashboardV::makeTile(const ResolvedDashboardItem& item, const QString& section,
                                            std::optional<QString> roomId, QWidget* parent) {
    auto* t = new DashboardItemTile(item, tileName(section, item.ref), parent, m_deps.clock);
    t->onTap = [this](const ResolvedDashboardItem& i) { run(i); };
    // The room id travels with the tile, so a long press inside a room can offer removal from that
    // room. Favorites and controls pass none and do not get that entry.
    t->onLongPress = [this, roomId](const ResolvedDashboardItem& i) { showItemMenu(i.ref, roomId); };
    m_tiles.insert(refKey(section, item.ref), t);
    return t;
}

// Makes the card for one of the three module sections and enters it in m_cards under section and
// module id. A module with several purposes gets a card in each matching section, and the section
// in the key keeps them apart.
DashboardModuleCard* HomeDashboardV::makeCard(const QString& section, const ModuleVM& vm, QWidget* parent) {
    DashboardCardActions a;
    a.open = m_deps.openModule;
    a.switchOutput = m_deps.switchOutput;
    a.runSchedule = m_deps.runSchedule;
    a.securityTap = m_deps.securityTap;
    QPointer<HomeDashboardV> self(this);
    // Queued: the favourite and the menu may rebuild the dashboard, card and all.
    a.toggleFavorite = [self](const DashboardItemRef& ref) {
        if (self)
            QMetaObject::invokeMethod(
                self, [self, ref] { if (self) self->toggleFavorite(ref); }, Qt::QueuedConnection);
    };
    a.itemMenu = [self](const DashboardItemRef& ref) {
        if (self) self->showItemMenu(ref);
    };
    const QString name = QStringLiteral("dashboardCard_") + section + u'_' + vm.mid;
    const bool r = reachable(vm);
    DashboardModuleCard* c = nullptr;
    if (section == QLatin1String("security")) c = new SecurityModuleCard(vm, r, std::move(a), name, parent, m_deps.clock);
    else if (section == QLatin1String("water")) c = new WaterModuleCard(vm, r, std::move(a), name, parent, m_deps.clock);
    else c = new WateringModuleCard(vm, r, std::move(a), name, parent, m_deps.clock);
    m_cards.insert(section + u'|' + vm.mid, c);
    return c;
}

// Builds one section or returns null when it has nothing to show or the key is unknown. Favorites
// and the module list always return a section, falling back to a hint card when they are empty; a
// room without items does the same inside its panel.
QWidget* HomeDashboardV::buildSection(const QString& key, QWidget* parent) {
    const auto reach = [this](const ModuleVM& vm) { return reachable(vm); };
    const SectionInfo info = sectionInfo(key);
    const QString title = dashboard::sectionLabel(key);
    const int minW = m_wide ? info.wideMin : info.narrowMin;

    auto grid = [&](const QList<DashboardItemRef>& refs, const QString& section, std::optional<QString> roomId,
                    int min) -> DashboardGrid* {
        QList<ResolvedDashboardItem> items;
        for (const DashboardItemRef& r : refs)
            if (auto item = dashboard::resolveRef(r, m_modules, reach)) items << *item;
        // References that no longer resolve stay in the preferences but get no tile. If none is
        // left, null lets the caller choose between a hint card and dropping the section.
        if (items.isEmpty()) return nullptr;
        auto* g = new DashboardGrid(min);
        g->setObjectName(QStringLiteral("dashboardGrid_") + section);
        for (const ResolvedDashboardItem& item : items) {
            // Favorites stored as A, B, A give two tiles: the second A is already in m_tiles under
            // the same section key.
            if (m_tiles.contains(refKey(section, item.ref))) continue;  // one tile per reference
            g->addTile(makeTile(item, section, roomId, g));
        }
        return g;
    };

    if (key == QLatin1String("alerts")) {
        const QList<DashboardAlert> alerts = dashboard::collectAlerts(m_modules, reach);
        if (alerts.isEmpty()) return nullptr;
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(Space::s);
        for (const DashboardAlert& a : alerts) col->addWidget(new DashboardAlertTile(a, body));
        return dashboardSection(key, info.icon, title, body, nullptr, parent);
    }
    if (key == QLatin1String("favorites")) {
        QWidget* trailing = nullptr;
        if (m_wide) {
            QPushButton* add =
                makeButton(ButtonKind::Text, QStringLiteral("dashboardFavoritesAdd"), nullptr, Glyph::Plus);
            add->setText(QStringLiteral("Add"));
            connect(add, &QPushButton::clicked, this, &HomeDashboardV::showAddItemSheet);
            trailing = add;
        }
        QWidget* body = grid(m_prefs.favorites, key, std::nullopt, minW);
        if (!body)
            body = new DashboardHintCard(
                Glyph::Star, QStringLiteral("No favorites yet"),
                QStringLiteral("Add outputs, sensors, scenes, schedules, or security controls."),
                [this] { showAddItemSheet(); }, QStringLiteral("dashboardFavoritesHint"));
        return dashboardSection(key, info.icon, title, body, trailing, parent);
    }
    if (key == QLatin1String("rooms")) {
        // Without rooms the section and its Room button are absent, so the first room is made from
        // the add sheet or from an item's room entry.
        if (m_prefs.rooms.isEmpty()) return nullptr;
        QWidget* trailing = nullptr;
        if (m_wide) {
            QPushButton* add = makeButton(ButtonKind::Text, QStringLiteral("dashboardRoomAdd"), nullptr, Glyph::Plus);
            add->setText(QStringLiteral("Room"));
            connect(add, &QPushButton::clicked, this, &HomeDashboardV::addRoom);
            trailing = add;
        }
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(10);
        for (const DashboardRoom& room : std::as_const(m_prefs.rooms)) {
            auto* panel = new QWidget(body);
            panel->setObjectName(QStringLiteral("dashboardRoom_") + room.id);
            auto* pv = new QVBoxLayout(panel);
            pv->setContentsMargins(0, 0, 0, 0);
            pv->setSpacing(Space::s);
            auto* row = new QHBoxLayout;
            auto* name =
                new TintLabel(room.name, Theme::font(TextStyle::TitleSmall, QFont::Bold), roles::onSurface, panel);
            name->setObjectName(QStringLiteral("dashboardRoomName"));
            row->addWidget(name, 1);
            auto* options = new IconButton(Glyph::MoreVert, QStringLiteral("dashboardRoomMenu_") + room.id, panel);
            options->setToolTip(QStringLiteral("Room options"));
            // Copied, because room refers into m_prefs, which an update replaces while the button
            // can still be clicked.
            const QString id = room.id;
            connect(options, &QAbstractButton::clicked, this, [this, options, id] {
                QList<MenuEntry<QString>> entries{{QStringLiteral("rename"), QStringLiteral("Rename room")},
                                                  {QStringLiteral("delete"), QStringLiteral("Delete room")}};
                QCoro::connect(popup(options, std::move(entries),
                                     [this, id](const QString& value) {
                                         if (value == QLatin1String("rename")) promptRename(id);
                                         if (value == QLatin1String("delete")) confirmDelete(id);
                                     }),
                               this, [] {});
            });
            row->addWidget(options);
            pv->addLayout(row);
            // The section name contains the room id, so the same item placed in two rooms gets two
            // separate tiles. The menu of each then removes it from the right room.
            QWidget* items = grid(room.items, QStringLiteral("room") + room.id, room.id, 180);
            if (!items)
                items = new DashboardHintCard(Glyph::Grid, QStringLiteral("Room is empty"),
                                              QStringLiteral("Add dashboard items to this room from the Add menu."), {},
                                              QStringLiteral("dashboardRoomEmpty"));
            pv->addWidget(items);
            col->addWidget(panel);
        }
        return dashboardSection(key, info.icon, title, body, trailing, parent);
    }
    if (key == QLatin1String("controls")) {
        QWidget* body = grid(controlRefs(), key, std::nullopt, minW);
        if (!body) return nullptr;
        return dashboardSection(key, info.icon, title, body, nullptr, parent);
    }
    if (key == QLatin1String("security") || key == QLatin1String("water") || key == QLatin1String("watering")) {
        const QList<ModuleVM> mods = modulesOf(key);
        if (mods.isEmpty()) return nullptr;
        // The cards are made with the grid as their parent and placed in module order. A module
        // needs no duplicate check by reference here, as modulesOf goes through the list once.
        auto* g = new DashboardGrid(minW);
        g->setObjectName(QStringLiteral("dashboardGrid_") + key);
        for (const ModuleVM& vm : mods) g->addTile(makeCard(key, vm, g));
        return dashboardSection(key, info.icon, title, g, nullptr, parent);
    }
    if (key == QLatin1String("allModules")) {
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(Space::s);
        if (m_modules.isEmpty()) {
            col->addWidget(
                new DashboardHintCard(Glyph::CloudOff, QStringLiteral("No modules are visible"),
                                      QStringLiteral("New or hidden modules can still appear above while pairing."), {},
                                      QStringLiteral("dashboardNoModules"), body));
            // There is no slot in this case, and clearing the pointer keeps setModulesHeight from
            // resizing one of the previous tree.
            m_slot = nullptr;
        } else {
            QPushButton* toggle = makeButton(ButtonKind::Outlined, QStringLiteral("dashboardClassicToggle"), body,
                                             m_modulesOpen ? Glyph::ArrowUp : Glyph::ArrowDown);
            toggle->setText(QStringLiteral("Open classic module list"));
            toggle->setCheckable(true);
            toggle->setChecked(m_modulesOpen);
            connect(toggle, &QPushButton::clicked, this, [this] {
                // The open state is part of the signature, so this refresh rebuilds and replaces
                // the very button being clicked. That works because the old tree is deleted later.
                m_modulesOpen = !m_modulesOpen;
                refresh();
            });
            col->addWidget(toggle);
            auto* slot = new QWidget(body);
            slot->setObjectName(QStringLiteral("dashboardModulesSlot"));
            // Starts empty and is sized from outside through setModulesHeight. It is visible only
            // while the list is open.
            slot->setFixedHeight(0);
            slot->setVisible(m_modulesOpen);
            col->addWidget(slot);
            m_slot = slot;
        }
        return dashboardSection(key, info.icon, title, body, nullptr, parent);
    }
    return nullptr;
}

// ---- operations ------------------------------------------------------------------------

void HomeDashboardV::toggleFavorite(const DashboardItemRef& ref) {
    update([&](DashboardPrefs p) {
        const qsizetype at = p.favorites.indexOf(ref);
        if (at >= 0) p.favorites.removeAt(at);
        else p.favorites.append(ref);
        return p;
    });
}

// An item already in the room is not added twice, and an unknown room id changes no room. The
// record is stored again in either case.
void HomeDashboardV::addItemToRoom(const QString& roomId, const DashboardItemRef& ref) {
    update([&](DashboardPrefs p) {
        for (DashboardRoom& room : p.rooms)
            if (room.id == roomId && !room.items.contains(ref)) room.items.append(ref);
        return p;
    });
}

// Takes out every occurrence in that room; favorites and other rooms keep theirs.
void HomeDashboardV::removeItemFromRoom(const QString& roomId, const DashboardItemRef& ref) {
    update([&](DashboardPrefs p) {
        for (DashboardRoom& room : p.rooms)
            if (room.id == roomId) room.items.removeAll(ref);
        return p;
    });
}

// Returns the id of the new room, or nothing when the name is blank after trimming, in which case
// nothing is stored. Names need not differ, since rooms are told apart by id.
std::optional<QString> HomeDashboardV::addRoomNamed(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const Clock& clock = m_deps.clock ? *m_deps.clock : Clock::defaultClock();
    QString id = QString::number(clock.nowMs());
    // Two rooms made within one millisecond still get ids of their own.
    const DashboardPrefs now = current();
    auto taken = [&](const QString& candidate) {
        for (const DashboardRoom& r : now.rooms)
            if (r.id == candidate) return true;
        return false;
    };
    // Counts up from the clock value until an id is free. With rooms 5000 and 5001 present and the
    // clock at 5000, the new room becomes 5002; when the first id is free the loop does not run at
    // all.
    for (int64_t ms = clock.nowMs(); taken(id);) id = QString::number(++ms);
    update([&](DashboardPrefs p) {
        p.rooms.append(DashboardRoom{id, trimmed, {}});
        return p;
    });
    return id;
}

// Surrounding spaces are cut off, and a blank name leaves the room and the stored record
// untouched.
void HomeDashboardV::renameRoom(const QString& roomId, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return;
    update([&](DashboardPrefs p) {
        for (DashboardRoom& room : p.rooms)
            if (room.id == roomId) room.name = trimmed;
        return p;
    });
}

// The room goes together with its list of items. Favorites are a list of their own and are not
// touched.
void HomeDashboardV::deleteRoomNow(const QString& roomId) {
    update([&](DashboardPrefs p) {
        p.rooms.removeIf([&](const DashboardRoom& r) { return r.id == roomId; });
        return p;
    });
}

// Only the hidden list changes. The key keeps its place in the order, so a section shown again
// returns to where it was.
void HomeDashboardV::setSectionVisible(const QString& key, bool visible) {
    update([&](DashboardPrefs p) {
        if (visible) p.hiddenSections.removeAll(key);
        else if (!p.hiddenSections.contains(key)) p.hiddenSections.append(key);
        return p;
    });
}

// Moves within the full order, hidden sections included, so a step past a hidden neighbour changes
// nothing visible. For alerts, favorites, rooms, moving favorites by 1 goes from index 1 to 2;
// another step would lead to 3 and is refused without storing.
void HomeDashboardV::moveSection(const QString& key, int step) {
    const DashboardPrefs now = current();
    const qsizetype at = now.sectionOrder.indexOf(key);
    const qsizetype to = at + step;
    if (at < 0 || to < 0 || to >= now.sectionOrder.size()) return;
    update([&](DashboardPrefs p) {
        const qsizetype from = p.sectionOrder.indexOf(key);
        // update reads the record afresh, so the position is looked up again and the target
        // checked against the list as it is now; QList::move needs both inside the list.
        if (from >= 0 && to < p.sectionOrder.size()) p.sectionOrder.move(from, to);
        return p;
    });
}

// ---- menus and sheets ------------------------------------------------------------------

void HomeDashboardV::showItemMenu(const DashboardItemRef& ref, std::optional<QString> roomId) {
    const auto item = dashboard::resolveRef(ref, m_modules, [this](const ModuleVM& vm) { return reachable(vm); });
    if (!item) return;
    const bool favorite = current().favorites.contains(ref);
    QCoro::connect(itemMenu(QPointer<HomeDashboardV>(this), ref, roomId, *item, favorite), this, [] {});
}

void HomeDashboardV::openModuleOf(const DashboardItemRef& ref) {
    // The module as shown now, reachable or not: opening needs no link.
    for (const ModuleVM& vm : m_modules)
        if (vm.mid == ref.mid) {
            if (m_deps.openModule) m_deps.openModule(vm);
            return;
        }
}

void HomeDashboardV::pickRoomForItem(const DashboardItemRef& ref) {
    QPointer<HomeDashboardV> self(this);
    if (current().rooms.isEmpty()) {
        // No room yet: ask for one first; cancelling ends it.
        QCoro::connect(roomName(self, std::nullopt, std::nullopt, ref), this, [] {});
        return;
    }
    // Brings the member copy up to date first, since the picker takes its rooms from prefs().
    // Others may have changed the stored record since the last update here.
    m_prefs = current();
    QCoro::connect(roomPicker(self, ref), this, [] {});
}

void HomeDashboardV::addRoom() {
    QCoro::connect(roomName(QPointer<HomeDashboardV>(this), std::nullopt, std::nullopt, std::nullopt), this, [] {});
}

// Does nothing when the room is gone. The loop refers into the temporary record returned by
// current(), which lives until the loop ends because rooms is a plain member of it; the coroutine
// takes copies and does not depend on it.
void HomeDashboardV::promptRename(const QString& roomId) {
    for (const DashboardRoom& room : current().rooms)
        if (room.id == roomId) {
            QCoro::connect(roomName(QPointer<HomeDashboardV>(this), roomId, room.name, std::nullopt), this, [] {});
            return;
        }
}

// Looks the room up again so that the question shows its present name. The deletion itself goes by
// id, after the answer.
void HomeDashboardV::confirmDelete(const QString& roomId) {
    for (const DashboardRoom& room : current().rooms)
        if (room.id == roomId) {
            QCoro::connect(deleteRoom(QPointer<HomeDashboardV>(this), roomId, room.name), this, [] {});
            return;
        }
}

// Lists everything that can be placed, with a star button and a room button on each row. The rows
// are made once from the modules and preferences at the time of opening, and the buttons act at
// once through the usual operations.
void HomeDashboardV::showAddItemSheet() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dashboardAddItemBody"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::xs);
    QPushButton* room = makeButton(ButtonKind::Text, QStringLiteral("dashboardAddRoomRow"), body, Glyph::Grid);
    room->setText(QStringLiteral("Add room"));
    connect(room, &QPushButton::clicked, this, [this] { addRoom(); });
    col->addWidget(room);
    const auto reach = [this](const ModuleVM& vm) { return reachable(vm); };
    const DashboardPrefs now = current();
    int row = 0;
    for (const DashboardItemRef& ref : dashboard::availableRefs(m_modules)) {
        const auto item = dashboard::resolveRef(ref, m_modules, reach);
        // row is not advanced for a skipped reference, so the object names of the rows count up
        // from 0 without gaps.
        if (!item) continue;
        auto* line = new QWidget(body);
        line->setObjectName(QStringLiteral("dashboardAddItemRow_%1").arg(row));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(Space::s, Space::xs, Space::s, Space::xs);
        auto* icon = new GlyphWidget(glyphOf(item->icon), Size::iconL, line);
        h->addWidget(icon);
        auto* texts = new TintLabel(item->title + u'\n' + item->subtitle, font(), roles::onSurface, line);
        h->addWidget(texts, 1);
        const bool fav = now.favorites.contains(ref);
        auto* star = new IconButton(fav ? Glyph::StarFilled : Glyph::Star,
                                    QStringLiteral("dashboardAddItemStar_%1").arg(row), line);
        star->setToolTip(fav ? QStringLiteral("Remove favorite") : QStringLiteral("Add favorite"));
        // The reference is captured by value because the list it comes from is gone once this
        // function returns, while the button lives on.
        connect(star, &QAbstractButton::clicked, this, [this, ref] { toggleFavorite(ref); });
        h->addWidget(star);
        auto* toRoom = new IconButton(Glyph::Grid, QStringLiteral("dashboardAddItemRoom_%1").arg(row), line);
        toRoom->setToolTip(QStringLiteral("Add to room"));
        connect(toRoom, &QAbstractButton::clicked, this, [this, ref] { pickRoomForItem(ref); });
        h->addWidget(toRoom);
        col->addWidget(line);
        ++row;
    }
    col->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("dashboardAddItemScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the body, so the rows are destroyed together with it.
    scroll->setWidget(body);
    // Half the height of the window: 400 for a window 800 high.
    scroll->setMinimumHeight(int(window()->height() * 0.5));
    // The result is ignored, since the buttons have already stored their changes and closing the
    // sheet has nothing left to save.
    QCoro::connect(openSheet(this, QStringLiteral("dashboardAddItemSheet"), QStringLiteral("Add item"), scroll,
                             [] { return true; }),
                   this, [](bool) {});
}

// Shows one row per section, hidden ones included, with a check box and two arrows. After each
// change the rows are thrown away and made again from the stored record, so the order and the
// arrow states follow it.
void HomeDashboardV::showSectionsSheet() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dashboardSectionsBody"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, Space::l);
    col->setSpacing(Space::xs);
    auto* text =
        new TintLabel(QStringLiteral("Hide, show, or reorder dashboard sections."), font(), roles::onSurface, body);
    text->setWordWrap(true);
    text->setLeftToRight(true);
    col->addWidget(text);
    auto* rows = new QWidget(body);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(rows);
    // A refill is queued and may run after the sheet has closed and deleted the rows; the guarded
    // pointer tells it so.
    QPointer<QWidget> rowsGuard(rows);
    auto fill = std::make_shared<std::function<void()>>();
    // The rows hold the filler, the filler only a weak link to itself.
    std::weak_ptr<std::function<void()>> weakFill = fill;
    *fill = [this, rowsGuard, rowsLayout, weakFill] {
        // This strong link is what the new rows capture. It also keeps the function alive while it
        // runs and clearLayout drops the old rows along with their links.
        const auto fill = weakFill.lock();
        if (!rowsGuard || !fill) return;
        clearLayout(rowsLayout);
        const DashboardPrefs now = current();
        const QStringList& order = now.sectionOrder;
        for (int i = 0; i < order.size(); ++i) {
            const QString key = order[i];
            auto* row = new QWidget(rowsGuard);
            row->setObjectName(QStringLiteral("dashboardSectionRow_") + key);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* box = new QCheckBox(dashboard::sectionLabel(key), row);
            box->setObjectName(QStringLiteral("dashboardSectionVisible_") + key);
            // Set before the signal is connected below, so filling in the state does not count as
            // a click and store the preferences.
            box->setChecked(!now.hiddenSections.contains(key));
            connect(box, &QCheckBox::toggled, this, [this, key, fill](bool on) {
                setSectionVisible(key, on);
                // Queued because the refill removes this very check box, which is still in the
                // middle of emitting its signal.
                QMetaObject::invokeMethod(
                    this, [fill] { (*fill)(); }, Qt::QueuedConnection);
            });
            h->addWidget(box, 1);
            auto* up = new IconButton(Glyph::ArrowUp, QStringLiteral("dashboardSectionUp_") + key, row);
            up->setToolTip(QStringLiteral("Move up"));
            // The first row cannot go up and the last cannot go down: of three rows, row 0 has
            // only Down, row 1 both and row 2 only Up. moveSection checks the range itself as
            // well.
            up->setEnabled(i > 0);
            auto* down = new IconButton(Glyph::ArrowDown, QStringLiteral("dashboardSectionDown_") + key, row);
            down->setToolTip(QStringLiteral("Move down"));
            down->setEnabled(i + 1 < order.size());
            for (auto [button, step] : {std::pair{up, -1}, std::pair{down, 1}})
                connect(button, &QAbstractButton::clicked, this, [this, key, step, fill] {
                    moveSection(key, step);
                    // Queued for the same reason as with the check box: the arrow being clicked is
                    // among the widgets the refill removes.
                    QMetaObject::invokeMethod(
                        this, [fill] { (*fill)(); }, Qt::QueuedConnection);
                });
            h->addWidget(up);
            h->addWidget(down);
            rowsLayout->addWidget(row);
        }
    };
    (*fill)();
    // The final callback holds the filler while the sheet is open, so it does not depend on the
    // rows alone. The rows store each change at once, which is why the result is not used.
    QCoro::connect(openSheet(this, QStringLiteral("dashboardSectionsSheet"), QStringLiteral("Dashboard sections"), body,
                             [] { return true; }),
                   this, [fill](bool) {});
}

}  // namespace halvo
