/*
 * Lists the locations and lets the user add, rename, delete and reorder them and assign modules.
 * m_prefs is the copy on show: an edit changes it and goes through save(), which redraws and then
 * stores, while a change stored elsewhere arrives through StoreChanges and only redraws. Edits
 * that wait for a prompt read the store again once answered. A redraw builds a new list widget, so
 * m_list and its items must not be held across save() or rebuild(). The delegate paints the rows
 * and catches clicks on their actions; other input comes through the list's signals and
 * eventFilter().
 */
#include "ui/locations/HomeLocationsV.h"

#include "core/time/Clock.h"
#include "core/util/Uncaught.h"
#include "net/vm/ModuleListModel.h"
#include "store/HomeLocationsPrefsDao.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ListReorder.h"
#include "ui/kit/PopupMenu.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/locations/HomeLocationModulesSheet.h"
#include "ui/theme/Theme.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace halvo {

namespace {

// This wrapper and the two after it take the prompt by value, so the coroutine frame keeps the
// callable and its captures alive while the question is open, even if the page is destroyed.
QCoro::Task<std::optional<QString>> askName(HomeLocationsV::NamePrompt ask, std::optional<QString> current) {
    QCoro::Task<std::optional<QString>> asking = ask(std::move(current));
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QSet<QString>>> askModules(HomeLocationsV::ModulesPrompt ask, HomeLocation location,
                                                     QList<ModuleVM> modules, QSet<QString> ticked) {
    QCoro::Task<std::optional<QSet<QString>>> asking = ask(std::move(location), std::move(modules), std::move(ticked));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> askDelete(HomeLocationsV::DeleteConfirm confirm, QString name) {
    QCoro::Task<bool> asking = confirm(std::move(name));
    co_return co_await std::move(asking);
}

QCoro::Task<bool> confirmDeleteDialog(QString name) {
    ConfirmationOptions o;
    o.title = QCoreApplication::translate("halvo::HomeLocationsV", "Delete location?");
    o.destructive = true;
    o.confirmLabel = QCoreApplication::translate("halvo::HomeLocationsV", "Delete");
    QString text = QCoreApplication::translate("halvo::HomeLocationsV",
                                               "This removes \"%1\" from your locations. Modules are not deleted.")
                       .arg(name);
    QCoro::Task<std::optional<bool>> asking = dConfirmation(std::move(text), std::move(o));
    const std::optional<bool> yes = co_await std::move(asking);
    // Closing the dialog without an answer counts as no.
    co_return yes.value_or(false);
}

QCoro::Task<std::optional<QString>> chooseAction(QPoint at, QList<MenuEntry<QString>> entries) {
    QCoro::Task<std::optional<QString>> choosing = PopupMenu::show_menu(at, std::move(entries));
    co_return co_await std::move(choosing);
}

// A location row: its pin, the name over the module count, then its two actions and the
// grip that says the row can be dragged. A click on an action runs it; elsewhere the row
// opens its menu (the list's own click).
class LocationRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Called on the release of a left click inside an action. When unset, the click is still
    // consumed.
    std::function<void(const QString& id, HomeLocationsV::RowAction action)> onAction;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, 56}; }

    // Positions are measured from the row's reading start, so the same steps serve both text
    // directions.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ColorScheme& c = Theme::colors();
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect row = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool focus = option.state & QStyle::State_HasFocus;
        const bool selected = option.state & QStyle::State_Selected;
        const bool hover = option.state & QStyle::State_MouseOver;
        p->setPen(QPen(focus ? c.primary : Theme::alpha(c.outlineVariant, 0.6), focus ? 2 : 1));
        // Selection wins over hover when a row has both.
        p->setBrush(selected ? Theme::blend(c.primary, c.surface, 0.08)
                    : hover  ? Theme::blend(c.onSurface, c.surface, 0.04)
                             : c.surface);
        // The pen is centred on the outline and up to 2 wide, so an inset of 1 keeps the focus
        // ring from spilling out of the row.
        p->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), Radius::l, Radius::l);
        // QRect::right() is the last pixel inside, hence the + 1. For a row from 0, 400 wide,
        // offset 16 and width 24 start at x 16 left to right, and at 400 - 16 - 24 = 360 right to
        // left.
        const auto at = [&](int offset, int w) {  // offset from the row's reading start
            return QRect(rtl ? row.right() + 1 - offset - w : row.left() + offset, row.top(), w, row.height());
        };
        const QRect pin = at(Space::l, 24);
        Glyphs::paint(*p, Glyph::Pin, QRectF(pin.x(), pin.center().y() - 11, 22, 22), c.primary);
        // Rename is the action farthest from the row's end, so its near edge is where the text has
        // to stop.
        const QRect first = HomeLocationsV::rowActionRect(row, rtl, HomeLocationsV::RowAction::rename);
        const int textStart = Space::l + 24 + Space::m;
        // In a row 400 wide the rename slot begins 280 - Space::s from the reading start in both
        // directions; the text start and a gap come off that. A row too narrow for any text gives
        // 0 instead of a negative width.
        const int textW =
            std::max(0, (rtl ? row.right() + 1 - first.right() - 1 : first.left() - row.left()) - textStart - Space::s);
        const QRect text = at(textStart, textW);
        const QString name = index.data(HomeLocationsV::kNameRole).toString();
        const QString count = index.data(HomeLocationsV::kCountRole).toString();
        // The side is already picked from rtl. Without AlignAbsolute the painter could mirror it a
        // second time in a right-to-left layout.
        const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const QFont nameFont = Theme::font(TextStyle::TitleSmall, QFont::DemiBold);
        const QFont countFont = Theme::font(TextStyle::BodySmall);
        const QFontMetrics nf(nameFont), cf(countFont);
        // Centres the two lines as one block: around y 27, with heights 20 and 16, the name starts
        // at 27 - 18 = 9 and the count at 29.
        const int top = text.center().y() - (nf.height() + cf.height()) / 2;
        p->setFont(nameFont);
        p->setPen(c.onSurface);
        p->drawText(QRect(text.x(), top, text.width(), nf.height()), start | Qt::AlignVCenter,
                    nf.elidedText(name, Qt::ElideRight, text.width()));
        p->setFont(countFont);
        p->setPen(c.onSurfaceVariant);
        p->drawText(QRect(text.x(), top + nf.height(), text.width(), cf.height()), start | Qt::AlignVCenter,
                    cf.elidedText(count, Qt::ElideRight, text.width()));
        const auto glyphIn = [](const QRect& r) { return QRectF(r.center().x() - 9, r.center().y() - 9, 18, 18); };
        Glyphs::paint(*p, Glyph::Pencil,
                      glyphIn(HomeLocationsV::rowActionRect(row, rtl, HomeLocationsV::RowAction::rename)),
                      c.onSurfaceVariant);
        Glyphs::paint(*p, Glyph::Trash,
                      glyphIn(HomeLocationsV::rowActionRect(row, rtl, HomeLocationsV::RowAction::remove)), c.error);
        // The grip: three short lines.
        const QRectF grip = glyphIn(HomeLocationsV::rowActionRect(row, rtl, HomeLocationsV::RowAction::drag));
        p->setPen(QPen(c.outline, 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = -1; i <= 1; ++i) {
            const qreal y = grip.center().y() + i * 5;
            p->drawLine(QPointF(grip.left() + 3, y), QPointF(grip.right() - 3, y));
        }
        p->restore();
    }

    // True means the event was used here. The list still reports the click afterwards, which is
    // why onAction raises m_rowActionTaken.
    bool editorEvent(QEvent* e, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::MouseButtonPress) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) return false;
        const bool rtl = option.direction == Qt::RightToLeft;
        // The grip is left out on purpose: a press there has to reach the list, which starts the
        // drag.
        for (auto action : {HomeLocationsV::RowAction::rename, HomeLocationsV::RowAction::remove}) {
            // Uses the same rectangles as paint(), so the clickable area stays under the drawn
            // glyph.
            if (!HomeLocationsV::rowActionRect(option.rect, rtl, action).contains(me->position().toPoint())) continue;
            // The press is consumed too, but only the release runs the action, so it happens once
            // per click.
            if (e->type() == QEvent::MouseButtonRelease && onAction)
                onAction(index.data(Qt::UserRole).toString(), action);
            return true;
        }
        return false;
    }
};

}  // namespace

QRect HomeLocationsV::rowActionRect(const QRect& row, bool rtl, RowAction action) {
    // From the row's reading end: the grip, delete, rename; each 40 wide.
    const int slot = action == RowAction::drag ? 0 : action == RowAction::remove ? 1 : 2;
    const int w = 40;
    // For a row from 0, 400 wide, delete is slot 1: its left edge is at 320 - Space::s left to
    // right, and at Space::s + 40 right to left.
    const int fromEnd = Space::s + slot * w;
    QRect r(0, row.top(), w, row.height());
    r.moveLeft(rtl ? row.left() + fromEnd : row.right() + 1 - fromEnd - w);
    return r;
}

// An empty ask or confirmDelete is replaced by the standard dialog. Without a dao the page works
// on its own copy and stores nothing; without changes it does not follow outside edits.
HomeLocationsV::HomeLocationsV(std::shared_ptr<HomeLocationsPrefsDao> dao, StoreChanges* changes,
                               QList<ModuleVM> modules, NamePrompt ask, DeleteConfirm confirmDelete, QWidget* parent)
    : QWidget(parent),
      m_dao(std::move(dao)),
      m_modules(std::move(modules)),
      m_askName(ask ? std::move(ask) : NamePrompt([](std::optional<QString> current) {
          return promptHomeLocationName(std::move(current));
      })),
      m_confirmDelete(confirmDelete ? std::move(confirmDelete) : DeleteConfirm(confirmDeleteDialog)),
      m_askModules(showHomeLocationModules) {
    setObjectName(QStringLiteral("homeLocationsPage"));
    if (m_dao) m_prefs = m_dao->get();
    // Follows preferences stored elsewhere (a sync, the drawer) while it is open; its own
    // saves are drawn already and compare equal.
    if (changes)
        connect(changes, &StoreChanges::changed, this, [this](const QList<StoreChange>& batch) {
            if (!m_dao || !m_dao->concerns(batch)) return;
            const HomeLocationsPrefs stored = m_dao->get();
            // Returning here also spares the current row and the focus, which a rebuild throws
            // away.
            if (stored == m_prefs) return;
            // Taken over and redrawn without save(), since writing back what was just read would
            // be pointless.
            m_prefs = stored;
            rebuild();
        });
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new CScaffold(this);
    lay->addWidget(scaffold);
    scaffold->setAppBar(new CAppBar2(tr("Locations"), scaffold));
    QPushButton* add = makeButton(ButtonKind::Filled, QStringLiteral("locationsAdd"), scaffold);
    add->setText(tr("Add location"));
    connect(add, &QPushButton::clicked, this, &HomeLocationsV::addLocation);
    scaffold->setFloatingActionButton(add);
    m_body = new QWidget(scaffold);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(Space::l, Space::m, Space::l, 96);
    m_bodyLayout->setSpacing(Space::m);
    scaffold->setBody(m_body);
    rebuild();
}

// Counts the modules this page was given, so an assignment of a module outside m_modules does not
// show up in the number.
QString HomeLocationsV::countText(const QString& locationId) const {
    int n = 0;
    for (const ModuleVM& vm : m_modules)
        if (m_prefs.locationIdsForModule(vm.mid).contains(locationId)) ++n;
    if (n == 0) return tr("No modules");
    if (n == 1) return tr("1 module");
    return tr("%1 modules").arg(n);
}

void HomeLocationsV::rebuild() {
    // The old list may be the very one whose click or drop led here, so it is detached now and
    // deleted on a later turn.
    clearLayoutLater(m_bodyLayout);
    // Cleared at once so that eventFilter() and a queued takeShownOrder() do not work on the old
    // list. It stays null when there are no locations.
    m_list = nullptr;
    if (!m_prefs.hasLocations()) {
        auto* content = new QWidget;
        auto* col = new QVBoxLayout(content);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(makeLabel(tr("No locations yet"), TextStyle::TitleSmall, QFont::DemiBold,
                                 QStringLiteral("locationsEmpty"), content));
        QLabel* text = makeLabel(tr("Group modules by home, workplace, customer, or any location. This is optional and "
                                    "works offline."),
                                 TextStyle::BodySmall, -1, QString(), content);
        text->setWordWrap(true);
        text->setForegroundRole(QPalette::PlaceholderText);
        col->addWidget(text);
        QPushButton* create = makeButton(ButtonKind::Filled, QStringLiteral("locationsCreate"), content);
        create->setText(tr("Create location"));
        connect(create, &QPushButton::clicked, this, &HomeLocationsV::addLocation);
        col->addWidget(create, 0, Qt::AlignLeading);
        m_bodyLayout->addWidget(new AppCard(content, m_body));
        m_bodyLayout->addStretch(1);
        return;
    }
    m_list = new QListWidget(m_body);
    m_list->setObjectName(QStringLiteral("locationsList"));
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(2);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    enableKeyboardReorder(m_list);
    m_list->setMouseTracking(true);
    // The list does not take ownership of its delegate; being its child is what frees it.
    auto* rows = new LocationRowDelegate(m_list);
    rows->onAction = [this](const QString& id, RowAction action) {
        // The list's itemClicked follows for the same click, and this flag makes that handler skip
        // it.
        m_rowActionTaken = true;
        if (action == RowAction::rename) renameLocation(id);
        else if (action == RowAction::remove) deleteLocation(id);
    };
    m_list->setItemDelegate(rows);
    for (const HomeLocation& l : m_prefs.orderedLocations()) {
        // The delegate paints from the roles below. This text serves the list itself, for finding
        // a row by typing and for screen readers.
        auto* row = new QListWidgetItem(l.name + u'\n' + countText(l.id), m_list);
        row->setData(Qt::UserRole, l.id);
        row->setData(kNameRole, l.name);
        row->setData(kCountRole, countText(l.id));
        row->setSizeHint(QSize(0, 56));
    }
    // A tap assigns the location's modules (unless it hit one of the row's actions); a drag
    // moves the location; Enter, Delete and F2 act on the current row.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Reads and clears the flag in one go, so just one click is swallowed and the next tap on
        // the row works.
        if (std::exchange(m_rowActionTaken, false)) return;
        assignModules(item->data(Qt::UserRole).toString());
    });
    m_list->installEventFilter(this);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        // There is no item below the last row, and so no menu there.
        if (QListWidgetItem* item = m_list->itemAt(pos))
            openMenu(item->data(Qt::UserRole).toString(), m_list->viewport()->mapToGlobal(pos));
    });
    // A drop moves the rows (or, on some styles, removes and inserts them): once the view
    // is done, the order shown becomes the stored one.
    auto follow = [this] { QMetaObject::invokeMethod(this, &HomeLocationsV::takeShownOrder, Qt::QueuedConnection); };
    // Connected after the rows are filled in; otherwise each of those inserts would queue a
    // needless takeShownOrder().
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, follow);
    connect(m_list->model(), &QAbstractItemModel::rowsInserted, this, follow);
    m_bodyLayout->addWidget(m_list, 1);
}

bool HomeLocationsV::eventFilter(QObject* o, QEvent* e) {
    if (o == m_list && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        QListWidgetItem* item = m_list->currentItem();
        // Without a current row these keys pass through to the list.
        if (item && (key == Qt::Key_Delete || key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QString id = item->data(Qt::UserRole).toString();
            if (key == Qt::Key_Delete) deleteLocation(id);
            else if (key == Qt::Key_F2) renameLocation(id);
            else assignModules(id);
            // Consumed, so the list does not also handle the key, for instance by activating the
            // row on Enter.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void HomeLocationsV::openMenu(const QString& id, QPoint globalPos) {
    QList<MenuEntry<QString>> entries{{QStringLiteral("assign"), tr("Assign modules")},
                                      {QStringLiteral("rename"), tr("Rename location")},
                                      {QStringLiteral("delete"), tr("Delete")}};
    // id is copied because the reference belongs to the caller and the menu answers later. A
    // dismissed menu gives no choice, which matches none of the three names.
    QCoro::connect(chooseAction(globalPos, std::move(entries)), this, [this, id](std::optional<QString> choice) {
        if (choice == u"assign") assignModules(id);
        if (choice == u"rename") renameLocation(id);
        if (choice == u"delete") deleteLocation(id);
    });
}

// prefs is a copy, so callers may build it from m_prefs, which is overwritten here. The list is
// replaced: anything needed from the old rows has to be read before the call.
void HomeLocationsV::save(HomeLocationsPrefs prefs) {
    // Shown at once, then stored.
    m_prefs = prefs.normalized();
    rebuild();
    // Written last, so that a change signal raised by this write finds m_prefs already equal and
    // does not redraw again.
    if (m_dao) m_dao->set(m_prefs);
}

// Refreshes m_prefs without redrawing, so the rows may lag behind until save() or rebuild(). The
// reference is to m_prefs itself and changes with it; callers copy what they need across a prompt.
// Without a store it answers the copy in memory.
const HomeLocationsPrefs& HomeLocationsV::reread() {
    if (m_dao) m_prefs = m_dao->get();
    return m_prefs;
}

// Asks for the location's modules, then rewrites the location list of each module on the page and
// saves once.
void HomeLocationsV::assignModules(const QString& id) {
    std::optional<HomeLocation> location;
    for (const HomeLocation& l : reread().locations)
        if (l.id == id) location = l;
    // The location may have been deleted elsewhere since its row was drawn.
    if (!location || !m_askModules) return;
    // Normalised ids, the form the sheet compares its rows with.
    QSet<QString> ticked;
    for (const ModuleVM& vm : m_modules)
        if (m_prefs.locationIdsForModule(vm.mid).contains(id)) ticked.insert(HomeLocationsPrefs::normalizeMid(vm.mid));
    QCoro::connect(askModules(m_askModules, *location, m_modules, ticked), this,
                   [this, id](std::optional<QSet<QString>> chosen) {
                       // None is a cancel and changes nothing. An empty set is an answer too: it
                       // takes the page's modules out of the location.
                       if (!chosen) return;
                       // A copy that collects the changes of all modules. The store may have
                       // changed while the sheet was open, so the answer is applied to the newest
                       // preferences.
                       HomeLocationsPrefs next = reread();
                       if (!next.locationIds().contains(id)) return;  // deleted meanwhile
                       const QSet<QString> existing = next.locationIds();
                       // Modules outside m_modules were not offered in the sheet, so their
                       // assignments are left alone.
                       for (const ModuleVM& vm : m_modules) {
                           const QString mid = HomeLocationsPrefs::normalizeMid(vm.mid);
                           // The module's other locations keep their order, and ids of deleted
                           // ones are dropped. With id "b", a stored a, b, x where x no longer
                           // exists becomes a, b when ticked and a when not; a stored a alone
                           // becomes a, b when ticked.
                           QStringList ids;
                           for (const QString& l : next.locationIdsForModule(mid))
                               if (existing.contains(l) && (l != id || chosen->contains(mid))) ids << l;
                           if (chosen->contains(mid) && !ids.contains(id)) ids << id;
                           next = next.setModuleLocationIds(mid, ids);
                       }
                       save(next);
                   });
}

void HomeLocationsV::addLocation() {
    QCoro::connect(askName(m_askName, std::nullopt), this, [this](std::optional<QString> name) {
        if (!name || name->trimmed().isEmpty()) return;
        // The answer may come much later than the click, so the order and the insert below work on
        // the newest preferences.
        reread();
        const int64_t now = Clock::defaultClock().nowMs();
        // The current count as order puts it last: with two locations at 0 and 1 it gets 2.
        HomeLocation l{QStringLiteral("loc-") + QString::number(now), name->trimmed(), m_prefs.locations.size(), now,
                       now};
        save(m_prefs.upsertLocation(l, now));
    });
}

void HomeLocationsV::renameLocation(const QString& id) {
    std::optional<HomeLocation> current;
    // The copy on show is enough here, as it only supplies the name to start editing from.
    for (const HomeLocation& l : m_prefs.locations)
        if (l.id == id) current = l;
    if (!current) return;
    QCoro::connect(askName(m_askName, current->name), this, [this, id](std::optional<QString> name) {
        if (!name || name->trimmed().isEmpty()) return;
        // Looked up again after the prompt, so only the name changes and other fields keep their
        // newest stored values. If the location was deleted meanwhile nothing is saved, and the
        // rename does not bring it back.
        std::optional<HomeLocation> stored;
        for (const HomeLocation& l : reread().locations)
            if (l.id == id) stored = l;
        if (stored) save(m_prefs.upsertLocation(stored->copyWith(name->trimmed())));
    });
}

void HomeLocationsV::deleteLocation(const QString& id) {
    QString name;
    for (const HomeLocation& l : m_prefs.locations)
        if (l.id == id) name = l.name;
    // An id that is no longer in m_prefs leaves the name empty, and nothing is asked.
    if (name.isEmpty()) return;
    QCoro::connect(askDelete(m_confirmDelete, name), this, [this, id](bool yes) {
        // The name only served the question. The deletion goes by id and applies to freshly read
        // preferences, so other changes made meanwhile are kept.
        if (yes) save(reread().deleteLocation(id));
    });
}

// Runs queued after a drop, possibly more than once for the same move: the first run stores the
// order and later ones find nothing changed.
void HomeLocationsV::takeShownOrder() {
    // The list may have given way to the empty state before this queued call ran.
    if (!m_list) return;
    const QList<HomeLocation> stored = m_prefs.orderedLocations();
    // Takes only the sequence from the rows; the locations themselves come from m_prefs.
    QList<HomeLocation> shown;
    for (int i = 0; i < m_list->count(); ++i) {
        const QString id = m_list->item(i)->data(Qt::UserRole).toString();
        for (const HomeLocation& l : stored)
            if (l.id == id) shown << l;
    }
    // Mid-drop (a row taken out, not yet back) or nothing moved: nothing to store.
    if (shown.size() != stored.size() || shown == stored) return;
    // Numbered after the comparison above, which should see the moved sequence and not differences
    // in the numbers. Rows shown as b, a, c get orders 0, 1, 2.
    for (int i = 0; i < shown.size(); ++i) shown[i].order = i;
    // Id and focus are noted before save(), which replaces the list and its items.
    const QListWidgetItem* current = m_list->currentItem();
    const QString currentId = current ? current->data(Qt::UserRole).toString() : QString();
    const bool hadFocus = m_list->hasFocus();
    save(m_prefs.copyWith(shown).touch());
    // The list is built anew: a row moved from the keyboard stays current and focused, so
    // the next Alt+Up/Down moves it on.
    if (!m_list || currentId.isEmpty()) return;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toString() == currentId) m_list->setCurrentRow(i);
    if (hadFocus) m_list->setFocus();
}

// to is an insertion position counted before the move. In a, b, c, d, moving 0 to 3 becomes 2
// after the adjustment and gives b, c, a, d; moving 3 to 1 needs none and gives a, d, b, c.
void HomeLocationsV::moveLocation(int from, int to) {
    QList<HomeLocation> list = reread().orderedLocations();
    // A bad from is ignored while a bad to is clamped. Passing this check also proves the list is
    // not empty, so the clamp's upper bound is at least 0.
    if (from < 0 || from >= list.size()) return;
    // A drop position counts the moved row itself when it lies below it.
    if (from < to) --to;
    to = std::clamp(to, 0, int(list.size()) - 1);
    list.move(from, to);
    // Renumbers the whole list from 0, since a move shifts the places of the rows in between as
    // well.
    for (int i = 0; i < list.size(); ++i) list[i].order = i;
    // m_prefs was refreshed by reread() above, so the new order is laid over the latest stored
    // state.
    save(m_prefs.copyWith(list).touch());
}

}  // namespace halvo
