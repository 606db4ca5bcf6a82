/*
 * Shows a module's scenes as a two-column grid of tiles, or an empty state with a create button,
 * and connects the tiles to the editor, the dialogs and the commands. Module reports arrive in
 * moduleChanged(), which refreshes the cards in place or calls rebuild(). m_shown and m_tiles are
 * filled together there and paired by index, so their order must stay the same. Tile actions carry
 * just the scene id and look the scene or module up when they run. Running, saving or deleting
 * does not touch the grid; it follows the next report.
 */
#include "ui/module/scenes/ScenesV.h"

#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/home/SceneCard.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PopupMenu.h"
#include "ui/module/scenes/SceneRules.h"
#include "ui/module/scenes/SceneTile.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {
enum class SceneMenu { settings, remove };
}

ScenesV::ScenesV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("scenesPage"), ModuleLeavePolicy::backToFirst, parent) {
    // The scroll area and the Add button must exist before retranslate(), which sets the button's
    // text and fills the body. Following the module comes last, when the page can take a report.
    m_scroll = addScrollBody(QStringLiteral("scroll"));
    m_add = makeButton(ButtonKind::Text, objectName() + QStringLiteral(".add"), nullptr, Glyph::Plus);
    frame()->appBar()->addAction(m_add);
    connect(m_add, &QPushButton::clicked, this, &ScenesV::addScene);
    retranslate();
    followModule();
}

// Relies on the object name that rebuild() gives the tile; the result is null when no tile has
// that id.
SceneTile* ScenesV::tile(int64_t id) const {
    return findChild<SceneTile*>(objectName() + QStringLiteral(".scene.") + QString::number(id));
}

void ScenesV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Scenes"));
    m_add->setText(tr("Add"));
    // The empty state's texts are set while the body is built, so they need a rebuild to change
    // language.
    rebuild();
}

void ScenesV::moduleChanged(const ModuleVM& vm) {
    // A report that leaves the scenes as they are (most: a sensor, an output) marks the cards
    // in place; remade every second, a card lost the press held for its menu.
    const QList<SceneM> scenes = heldScenes(vm);
    // m_shown is unset until rebuild() first finds the module, so the in-place path cannot run
    // before that. The size check guards the pairing by index below.
    if (m_shown && *m_shown == scenes && m_tiles.size() == scenes.size()) {
        for (qsizetype i = 0; i < scenes.size(); ++i)
            if (m_tiles[i]) m_tiles[i]->card()->setData(scenes[i], vm);
        return;
    }
    rebuild();
}

void ScenesV::resizeEvent(QResizeEvent* event) {
    ModulePage::resizeEvent(event);
    fitTiles();
}

// The height follows from the width: 300 wide gives 150 high, and below 128 the minimum of 64
// applies. It has to run again whenever the widths change.
void ScenesV::fitTiles() {
    // Each cell is twice as wide as high.
    for (SceneTile* t : std::as_const(m_tiles))
        if (t) t->setFixedHeight(std::max(64, t->width() / 2));
}

// Returns a copy, which stays valid when the module list changes later. It searches the module's
// full list, not just the scenes shown.
std::optional<SceneM> ScenesV::sceneById(int64_t id) const {
    if (const ModuleVM* m = module())
        for (const SceneM& s : m->sceneList())
            if (s.id == id) return s;
    return std::nullopt;
}

// Besides picking the scenes to show, this can raise the notice about those left out, so it is
// more than a getter. One report can pass here twice, from moduleChanged() and then rebuild(),
// which is why the notice hangs on m_leftOut.changed() and not simply on something being left out.
QList<SceneM> ScenesV::heldScenes(const ModuleVM& vm) {
    const QList<SceneM>& all = vm.sceneList();
    const bounds::Shown held = bounds::shown(all, bounds::kSceneIds, [](const SceneM& s) { return s.id; });
    if (m_leftOut.changed("scenes", vm.mid, held, bounds::kSceneIds) && context().dialogs)
        context().dialogs->errorNotice(
            tr("The module sent more scenes than it can hold, or some numbered out of range; those are not shown"),
            std::chrono::seconds(6));
    return bounds::pick(all, held);
}

void ScenesV::rebuild() {
    const ModuleVM* found = module();
    if (!found) return;
    // Works on a copy, so the tiles are built from one state of the module even if the list
    // changes meanwhile.
    const ModuleVM vm = *found;
    m_shown = heldScenes(vm);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::m, Space::m, Space::m, Space::m);
    // The old tiles are about to be replaced, so they are forgotten first; the loop below adds the
    // new ones in the order of m_shown.
    m_tiles.clear();
    if (m_shown->isEmpty()) {
        col->addStretch(1);
        auto* icon = new GlyphWidget(Glyph::PlayCircle, 64);
        icon->setObjectName(objectName() + QStringLiteral(".emptyIcon"));
        auto* faded = new QGraphicsOpacityEffect(icon);
        faded->setOpacity(0.5);
        icon->setGraphicsEffect(faded);
        col->addWidget(icon, 0, Qt::AlignHCenter);
        auto* text = new QLabel(tr("No scenes available"));
        text->setObjectName(objectName() + QStringLiteral(".empty"));
        text->setFont(Theme::font(TextStyle::TitleMedium));
        text->setAlignment(Qt::AlignCenter);
        col->addSpacing(Space::l);
        col->addWidget(text);
        col->addSpacing(Space::l);
        auto* create = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".createFirst"), nullptr, Glyph::Plus);
        create->setText(tr("Create First Scene"));
        connect(create, &QPushButton::clicked, this, &ScenesV::addScene);
        col->addWidget(create, 0, Qt::AlignHCenter);
        // With one part of stretch above and two below, the block stands a third of the way down
        // the free height.
        col->addStretch(2);
    } else {
        auto* cells = new QWidget;
        auto* grid = new QGridLayout(cells);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(Space::m);
        // Equal stretch keeps both columns the same width, so a single scene fills the left half
        // and not the whole row.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        int k = 0;
        for (const SceneM& s : std::as_const(*m_shown)) {
            const int64_t id = s.id.value_or(0);
            SceneTile::Actions a;
            a.run = [this, id] { runScene(id); };
            a.menu = [this, id](QPoint at) { openMenu(id, at); };
            a.remove = [this, id] { deleteScene(id); };
            auto* t = new SceneTile(objectName() + QStringLiteral(".scene.") + QString::number(id), s, vm, std::move(a),
                                    cells);
            // Fills row by row: the fourth tile, k = 3, lands in row 1, column 1.
            grid->addWidget(t, k / 2, k % 2);
            m_tiles << t;
            ++k;
        }
        col->addWidget(cells);
        col->addStretch(1);
    }
    replaceScrollBody(m_scroll, body);
    fitTiles();
    // The widths are known once the new body is laid out.
    QMetaObject::invokeMethod(this, [this] { fitTiles(); }, Qt::QueuedConnection);
}

// Success is a short toast, while a failure shows the command's own error text for four seconds.
void ScenesV::showOutcome(bool ok, const QString& error, const QString& success) {
    if (!context().dialogs) return;
    if (ok)
        context().dialogs->toast(success, false);
    else
        context().dialogs->errorNotice(error, std::chrono::seconds(4));
}

// The free number is picked before the editor opens, and the new scene goes there with nothing but
// that id. The module does not list it, which is how the editor knows it is new. Leaving without a
// save returns no scene and shows no toast.
void ScenesV::addScene() {
    const ModuleVM* m = module();
    if (!m || !context().navigator) return;
    const std::optional<int64_t> id = scenes::firstFreeSceneId(*m);
    if (!id) {
        if (context().dialogs) context().dialogs->info(tr("All scene numbers from 1 to 100 are in use. Delete a scene to add another."));
        return;
    }
    SceneM scene;
    scene.id = *id;
    start(context().navigator->openForResult<SceneM>(Screen::sceneEditor, ScreenArgs::record(mid(), scene)),
          [this](std::optional<SceneM> saved) {
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void ScenesV::runScene(int64_t id) {
    const ModuleVM* m = module();
    if (!m || !context().commands) return;
    start(context().commands->collections().runScene(*m, id),
          [this](Outcome o) { showOutcome(o.ok, o.error, tr("Executed")); });
}

// If the scene has gone since its menu was opened, nothing happens. The editor receives a copy of
// the current scene.
void ScenesV::editScene(int64_t id) {
    const std::optional<SceneM> scene = sceneById(id);
    if (!scene || !context().navigator) return;
    start(context().navigator->openForResult<SceneM>(Screen::sceneEditor, ScreenArgs::record(mid(), *scene)),
          [this](std::optional<SceneM> saved) {
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void ScenesV::deleteScene(int64_t id) {
    if (!sceneById(id) || !context().dialogs) return;
    start(context().dialogs->confirm(tr("Are you sure you want to delete this scene?")), [this, id](bool yes) {
        // The module is looked up again after the answer, because a pointer from before the dialog
        // may no longer be valid by then.
        const ModuleVM* m = module();
        if (!yes || !m || !context().commands) return;
        start(context().commands->collections().deleteScene(*m, id),
              [this](Outcome o) { showOutcome(o.ok, o.error, tr("Deleted")); });
    });
}

// Settings and Delete lead to the methods that also serve direct calls, so deleting from the menu
// asks the same question as the Delete key. Closing the menu without a choice does nothing.
void ScenesV::openMenu(int64_t id, QPoint at) {
    QList<MenuEntry<SceneMenu>> entries;
    entries << MenuEntry<SceneMenu>{SceneMenu::settings, tr("Settings")}
            << MenuEntry<SceneMenu>{SceneMenu::remove, tr("Delete")};
    start(PopupMenu::show_menu<SceneMenu>(at, entries), [this, id](std::optional<SceneMenu> chosen) {
        if (!chosen) return;
        if (*chosen == SceneMenu::settings)
            editScene(id);
        else
            deleteScene(id);
    });
}

}  // namespace halvo
