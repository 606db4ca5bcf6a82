/*
 * Shows the modules of one scope as a list to be dragged or moved from the keyboard, and stores
 * the order on Save. The constructor filters and sorts the modules once, from the preferences as
 * they stand at opening. From then on the list widget itself holds the order, with a module id on
 * each row; order() reads the ids back and save() puts them into freshly read preferences before
 * leaving the page.
 */
#include "ui/locations/HomeLocationManualOrderV.h"

#include "net/vm/ModuleListModel.h"
#include "store/HomeLocationsPrefsDao.h"
#include "ui/drawer/DrawerSections.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/ListReorder.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

HomeLocationManualOrderV::HomeLocationManualOrderV(std::shared_ptr<HomeLocationsPrefsDao> dao, QString scopeId,
                                                   const QString& scopeLabel, const QList<ModuleVM>& modules,
                                                   QWidget* parent)
    : QWidget(parent), m_dao(std::move(dao)), m_scope(std::move(scopeId)) {
    setObjectName(QStringLiteral("manualOrderPage"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new CScaffold(this);
    lay->addWidget(scaffold);
    auto* bar = new CAppBar2(tr("Manual order"), scaffold);
    QPushButton* saveButton = makeButton(ButtonKind::Text, QStringLiteral("manualOrderSave"), bar);
    saveButton->setText(tr("Save"));
    connect(saveButton, &QPushButton::clicked, this, &HomeLocationManualOrderV::save);
    bar->addAction(saveButton);
    scaffold->setAppBar(bar);

    // The scope's modules in its stored manual order, whatever the scope sorts by now.
    const HomeLocationsPrefs stored = m_dao ? m_dao->get() : HomeLocationsPrefs{};
    // Only this copy is switched to manual. The stored sort mode stays as it is until save(), so
    // leaving the page without saving changes nothing.
    const HomeLocationsPrefs asManual = stored.withSortMode(m_scope, HomeLocationSortMode::manual);
    QList<HomeLocationModuleItem<const ModuleVM*>> items;
    // The second argument can be null because only label, typeLabel and mid are read from the
    // items below.
    for (const ModuleVM& vm : modules) items << homeLocationModuleItem(vm, nullptr);
    const auto shown = HomeLocationsPrefs::filterAndSortHomeLocationModules(items, asManual, m_scope);

    auto* body = new QWidget(scaffold);
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::l);
    col->setSpacing(Space::m);
    col->addWidget(
        makeLabel(scopeLabel, TextStyle::TitleMedium, QFont::DemiBold, QStringLiteral("manualOrderScope"), body));
    // An empty scope gets a message and no list, so m_list stays null; order() relies on that.
    if (shown.isEmpty()) {
        QLabel* none = makeLabel(tr("No modules in this location"), TextStyle::BodyMedium, -1,
                                 QStringLiteral("manualOrderEmpty"), body);
        none->setAlignment(Qt::AlignCenter);
        col->addWidget(none, 1);
    } else {
        m_list = new QListWidget(body);
        m_list->setObjectName(QStringLiteral("manualOrderList"));
        // Internal move together with the move action makes a drag shift the row inside this list
        // instead of copying it.
        m_list->setDragDropMode(QAbstractItemView::InternalMove);
        m_list->setDefaultDropAction(Qt::MoveAction);
        m_list->setSelectionMode(QAbstractItemView::SingleSelection);
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setSpacing(2);
        m_list->viewport()->setCursor(Qt::OpenHandCursor);  // the rows are dragged
        enableKeyboardReorder(m_list);
        for (const auto& item : shown) {
            auto* row = new QListWidgetItem(item.label + QStringLiteral("  ·  ") + item.typeLabel, m_list);
            // The id travels with the row when it is dragged. The visible text could not stand in
            // for it, as two modules may share a label and type.
            row->setData(Qt::UserRole, item.mid);
            // Only the height matters here; the list stretches its rows to its own width.
            row->setSizeHint(QSize(0, 48));
        }
        col->addWidget(m_list, 1);
    }
    scaffold->setBody(body);
}

QStringList HomeLocationManualOrderV::order() const {
    QStringList mids;
    // Save then stores an empty order for the scope and still sets it to manual.
    if (!m_list) return mids;
    for (int i = 0; i < m_list->count(); ++i) mids << m_list->item(i)->data(Qt::UserRole).toString();
    return mids;
}

void HomeLocationManualOrderV::save() {
    // Read again: a change stored elsewhere while the page was open stays.
    if (m_dao) {
        const HomeLocationsPrefs stored = m_dao->get();
        // Order and sort mode are changed on one copy and written by a single set(), so the store
        // does not pass through a state with just one of them.
        m_dao->set(stored.withManualOrder(m_scope, order()).withSortMode(m_scope, HomeLocationSortMode::manual));
    }
    // Reached without a store as well: Save then simply leaves the page. Outside a PageStack the
    // page stays open.
    if (PageStack* stack = PageStack::of(this)) stack->pop();
}

}  // namespace halvo
