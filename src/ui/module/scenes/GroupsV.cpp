/*
 * Lists a module's groups and starts adding, editing and deleting them. Reports arrive in
 * moduleChanged, which compares them with the rows last drawn and calls rebuild() only for a
 * difference. Each row carries its group's id, and eventFilter turns clicks and keys on the row
 * into editGroup or deleteGroup, which look the group up again by that id. Neither saving nor
 * deleting touches the rows directly: they change when the module's next report shows a different
 * list.
 */
#include "ui/module/scenes/GroupsV.h"

#include "core/util/DisplayText.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/WhenReleased.h"
#include "ui/module/scenes/SceneRules.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

QColor groupRowText(const ColorScheme& c) { return c.onSurface; }
QColor groupRowDelete(const ColorScheme& c) { return c.error; }
QColor groupRowMuted(const ColorScheme& c) { return c.onSurfaceVariant; }

// Holds the group's id on its row; eventFilter treats a widget without it as not being a row.
const char* const kGroupIdProperty = "groupId";

}  // namespace

GroupsV::GroupsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("groupsPage"), ModuleLeavePolicy::backToFirst, parent) {
    // The scroll area and the Add button must exist before retranslate(), which sets the button's
    // text and fills the area through rebuild().
    m_scroll = addScrollBody(QStringLiteral("scroll"));
    m_add = makeButton(ButtonKind::Text, objectName() + QStringLiteral(".add"), nullptr, Glyph::Plus);
    frame()->appBar()->addAction(m_add);
    connect(m_add, &QPushButton::clicked, this, &GroupsV::addGroup);
    retranslate();
    followModule();
}

void GroupsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Groups"));
    m_add->setText(tr("Add"));
    rebuild();
}

// Remade from a report that changed the groups, and only then: most reports are about
// other parts of the module, and the rows stay where they are (with the keys). One that
// comes between a row's press and its release (the tap opens the group on the release)
// waits for the release, or the tap went to a row no longer there.
void GroupsV::moduleChanged(const ModuleVM& module) {
    // Only ids, names and their order are compared. A change to a group's members does not rebuild
    // the rows, and does not need to, because editGroup reads the group afresh.
    if (rowsOf(module) == m_shownRows) return;
    applyWhenReleased(this, m_rebuildWaits, [this] { rebuild(); });
}

QList<QPair<int64_t, QString>> GroupsV::rowsOf(const ModuleVM& module) {
    QList<QPair<int64_t, QString>> rows;
    // A group without an id counts as 0 here, as it does for its row in rebuild().
    for (const GroupM& g : module.groupList()) rows << qMakePair(g.id.value_or(0), g.name);
    return rows;
}

// Returns a copy, so the caller can keep it across a dialog while reports replace the module's
// list.
std::optional<GroupM> GroupsV::groupById(int64_t id) const {
    if (const ModuleVM* m = module())
        for (const GroupM& g : m->groupList())
            if (g.id == id) return g;
    return std::nullopt;
}

void GroupsV::rebuild() {
    const ModuleVM* found = module();
    // If the module is gone, the rows already drawn stay as they are.
    if (!found) return;
    // Records the full list, including groups left out below, because moduleChanged compares
    // against the full list as well. Recording only the visible rows would make each report look
    // like a change whenever some are left out.
    m_shownRows = rowsOf(*found);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::l);
    col->setSpacing(0);
    auto* card = new CardSurface(nullptr, Radius::xl);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, Space::xs, 0, Space::xs);
    rows->setSpacing(0);
    const QList<GroupM>& all = found->groupList();
    // held.at contains positions in all, not ids; groups whose position is missing from it get no
    // row.
    const bounds::Shown held = bounds::shown(all, bounds::kGroupIds, [](const GroupM& g) { return g.id; });
    // changed() is asked before the check for dialogs, so it is given the present state even when
    // no notice can be shown.
    if (m_leftOut.changed("groups", found->mid, held, bounds::kGroupIds) && context().dialogs)
        context().dialogs->errorNotice(
            tr("The module sent more groups than it can hold, or some numbered out of range; those are not shown"),
            std::chrono::seconds(6));
    if (held.at.isEmpty()) {
        auto* none = new TintLabel(tr("No groups yet"), Theme::font(TextStyle::BodyLarge), groupRowMuted);
        none->setObjectName(objectName() + QStringLiteral(".empty"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
        rows->addWidget(none);
    }
    for (const qsizetype at : held.at) {
        const GroupM& g = all[at];
        const int64_t id = g.id.value_or(0);
        auto* row = new QWidget;
        row->setObjectName(objectName() + QStringLiteral(".group.") + QString::number(id));
        row->setProperty(kGroupIdProperty, QVariant::fromValue<qlonglong>(id));
        row->setFocusPolicy(Qt::StrongFocus);
        row->setCursor(Qt::PointingHandCursor);
        row->setAccessibleName(text::forDisplay(g.name));
        row->installEventFilter(this);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(Space::l, Space::s, Space::s, Space::s);
        auto* name = new TintLabel(QString(), Theme::font(TextStyle::BodyLarge), groupRowText);
        name->setObjectName(row->objectName() + QStringLiteral(".name"));
        showElided(name, g.name);
        // Lets the mouse events over the name go to the row itself, where the event filter is
        // installed.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        rl->addWidget(name, 1);
        auto* remove = new IconButton(Glyph::Trash, row->objectName() + QStringLiteral(".delete"), row);
        remove->setColorFn(&groupRowDelete);
        remove->setAccessibleName(tr("Delete"));
        // Captures the id and not g, which refers into the module's list and may not outlive this
        // call.
        connect(remove, &QAbstractButton::clicked, this, [this, id] { deleteGroup(id); });
        rl->addWidget(remove);
        rows->addWidget(row);
    }
    col->addWidget(card);
    col->addStretch(1);
    replaceScrollBody(m_scroll, body);
}

bool GroupsV::eventFilter(QObject* watched, QEvent* event) {
    auto* row = qobject_cast<QWidget*>(watched);
    const QVariant id = row ? row->property(kGroupIdProperty) : QVariant();
    if (id.isValid()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            // The row still gets the release when the pointer has been dragged off it, so the
            // position is checked: letting go outside the row cancels the tap.
            if (me->button() == Qt::LeftButton && row->rect().contains(me->position().toPoint())) {
                editGroup(id.toLongLong());
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                editGroup(id.toLongLong());
                return true;
            }
            if (key == Qt::Key_Delete) {
                deleteGroup(id.toLongLong());
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // The focused row is tinted, so the keyboard user sees where Enter and Delete go.
            const bool focused = event->type() == QEvent::FocusIn;
            // The background fill alone switches the tint on and off. The palette is set both
            // times, but its colour shows only while the fill is on.
            row->setAutoFillBackground(focused);
            QPalette pal = row->palette();
            pal.setColor(QPalette::Window, Theme::alpha(Theme::colors().primary, 0.10));
            row->setPalette(pal);
        }
    }
    return ModulePage::eventFilter(watched, event);
}

void GroupsV::openEditor(const GroupM& group) {
    if (!context().navigator) return;
    start(context().navigator->openForResult<GroupM>(Screen::groupEditor, ScreenArgs::record(mid(), group)),
          [this](std::optional<GroupM> saved) {
              // An empty result means the editor closed without a saved group, and then nothing is
              // announced.
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void GroupsV::addGroup() {
    const ModuleVM* m = module();
    if (!m) return;
    const std::optional<int64_t> id = scenes::firstFreeGroupId(*m);
    if (!id) {
        if (context().dialogs)
            context().dialogs->info(tr("All group numbers from 1 to 100 are in use. Delete a group to add another."));
        return;
    }
    // Only the id is filled in. The module is told nothing yet, so leaving the editor without
    // saving leaves nothing to undo. The editor sees the group as new because no listed group has
    // this id.
    GroupM group;
    group.id = *id;
    openEditor(group);
}

void GroupsV::editGroup(int64_t id) {
    if (const std::optional<GroupM> g = groupById(id)) openEditor(*g);
}

void GroupsV::deleteGroup(int64_t id) {
    const std::optional<GroupM> g = groupById(id);
    if (!g || !context().dialogs) return;
    const QString question = tr("Are you sure you want to delete group %1?").arg(text::forDisplay(g->name));
    start(context().dialogs->confirm(question), [this, id](bool yes) {
        // The module is looked up again after the question, since it may have left or been
        // replaced while the dialog was open; only the id is carried over.
        const ModuleVM* m = module();
        if (!yes || !m || !context().commands) return;
        start(context().commands->collections().deleteGroup(*m, id), [this](Outcome o) {
            // Checked once more, because the answer to the delete arrives later than the check
            // made before the question.
            if (!context().dialogs) return;
            if (o.ok)
                context().dialogs->toast(tr("Deleted"), false);
            else
                context().dialogs->errorNotice(o.error, std::chrono::seconds(4));
        });
    });
}

}  // namespace halvo
