/*
 * The form is built from the page's working copy and is replaced as a whole after a change, with
 * no single widget updated in place. A user action goes through its dialog or button, alters
 * copy() and calls changed(), which reports the edit at once and queues one redraw(). redraw()
 * sets the title and swaps a fresh buildBody() into the scroll area, so whatever has to outlive a
 * change belongs in copy() or a member, not in a widget. The module is looked up by its id when
 * needed and may be null, for which the code here checks.
 */
#include "ui/module/scenes/SceneEditV.h"

#include "core/util/DisplayText.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/EditNameOrBlank.h"
#include "ui/kit/Kit.h"
#include "ui/module/scenes/EditorBody.h"
#include "ui/module/scenes/SceneRules.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Colours are given as functions of the scheme, so labels and buttons can hold the role and ask it
// for the colour of the scheme they are handed, where a stored QColor would stay fixed.
QColor sceneOnColor(const ColorScheme& c) { return c.primary; }
QColor sceneOffColor(const ColorScheme& c) { return c.error; }
QColor sceneMutedColor(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor sceneTextColor(const ColorScheme& c) { return c.onSurface; }

// The card starts without a parent and takes over content through its layout; the caller has to
// put the card into a layout of its own.
QWidget* sceneCard(QWidget* content) {
    auto* card = new CardSurface(nullptr, Radius::xl);
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    l->addWidget(content);
    return card;
}

// A plain HLine frame is drawn in the palette's WindowText colour, so that role carries the line's
// colour. It is read once here, and a divider gets a new theme's colour only by being built again.
QFrame* sceneDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette pal = line->palette();
    pal.setColor(QPalette::WindowText, Theme::colors().outlineVariant);
    line->setPalette(pal);
    return line;
}

}  // namespace

// The save function holds the facade and the module list through QPointer, so it finds null and no
// dangling pointer if one of them is gone when the save runs. It captures the module id by value
// for the same reason. Args without a scene start the editor on an empty SceneM.
SceneEditV::SceneEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : EditorPage<SceneM>(ctx, QStringLiteral("sceneEditorPage"), args.valueAs<SceneM>().value_or(SceneM{}),
                         [commands = QPointer<Commands>(ctx.commands), modules = QPointer<ModuleListModel>(ctx.modules),
                          mid = args.mid](SceneM s) {
                             return scenes::saveToModule<SceneM>(commands, modules, mid, std::move(s),
                                                             &commands::Collections::saveScene);
                         },
                         parent),
      m_mid(args.mid) {
    followModuleLink(m_mid);
    // m_isNew starts true and is cleared when the module already lists this id: with scenes 1 and
    // 2 reported, opening id 2 is an edit and id 3 a new scene. This is settled once, here; later
    // reports do not change it.
    if (const ModuleVM* m = module())
        for (const SceneM& s : m->sceneList())
            if (s.id == copy().id) m_isNew = false;
    // The scroll area must exist before retranslate() below, because that call reaches redraw(),
    // which puts the body into it.
    m_scroll = scenes::editorScroll(objectName() + QStringLiteral(".scroll"));
    formLayout()->addWidget(m_scroll, 1);
    retranslate();
    edited();
    setSaveAlwaysOn(true);
}

// Callers use the pointer at once and do not keep it across a dialog, since the module list may
// change in the meantime.
const ModuleVM* SceneEditV::module() const { return context().modules ? context().modules->find(m_mid) : nullptr; }

// A new scene is dirty even when untouched, because the module does not have it yet. An existing
// one is compared by content, so edits that cancel each other out leave it unchanged.
bool SceneEditV::isDirty() const { return m_isNew || !scenes::sameScene(copy(), original()); }

// The body's texts are translated while it is built, so a language change needs a full rebuild.
void SceneEditV::retranslate() {
    EditorPage<SceneM>::retranslate();
    redraw();
}

// edited() runs for each change, even while a redraw is waiting; only the rebuild is merged.
void SceneEditV::changed() {
    edited();
    // Rebuilt after the event that changed the scene: the button that delivered it must not
    // be deleted under its own signal.
    if (m_redrawPending) return;
    // Several changes before the event loop turns share one rebuild. The queued call is tied to
    // this page and is dropped if the page is destroyed first.
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

void SceneEditV::redraw() {
    // Cleared before the rebuild, so that a later change can queue the next one.
    m_redrawPending = false;
    const QString name = copy().name.value_or(QString());
    setTitle(name.isEmpty() ? tr("New Scene") : text::forDisplay(name));
    scenes::swapEditorBody(m_scroll, buildBody());
}

// Returns a widget without a parent, which redraw() hands to the scroll area. Object names come
// from the page's name and the output ids, so a row keeps its name from one rebuild to the next.
QWidget* SceneEditV::buildBody() {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::l);
    col->setSpacing(Space::m);

    // The name: one row that opens the rename dialog.
    auto* nameRow = new QWidget;
    auto* nr = new QHBoxLayout(nameRow);
    nr->setContentsMargins(0, 0, 0, 0);
    auto* nameTitle = new TintLabel(tr("Scene Name"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold), sceneTextColor);
    const QString name = copy().name.value_or(QString());
    auto* nameValue = new TintLabel(QString(), Theme::font(TextStyle::BodyLarge), sceneMutedColor);
    nameValue->setObjectName(objectName() + QStringLiteral(".nameValue"));
    showElided(nameValue, name.isEmpty() ? tr("Unnamed") : name);
    auto* pencil = new GlyphWidget(Glyph::Pencil, Size::iconL);
    nr->addWidget(nameTitle);
    nr->addSpacing(Space::l);
    // The stretch gives the value the width that title and pencil leave over, and a long name is
    // elided within it.
    nr->addWidget(nameValue, 1);
    nr->addWidget(pencil);
    AppCard::Options nameTap;
    nameTap.onTap = [this] { rename(); };
    nameTap.padding = QMargins(Space::l, Space::m, Space::l, Space::m);
    auto* nameCard = new AppCard(nameRow, nameTap);
    nameCard->setObjectName(objectName() + QStringLiteral(".name"));
    col->addWidget(nameCard);

    // The outputs.
    auto* outs = new QWidget;
    auto* oc = new QVBoxLayout(outs);
    oc->setContentsMargins(0, 0, 0, 0);
    oc->setSpacing(Space::s);
    oc->addWidget(new TintLabel(tr("Scene Outputs"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold), sceneTextColor));
    oc->addWidget(sceneDivider());
    const ModuleVM* m = module();
    if (copy().outputs.isEmpty()) {
        auto* none = new TintLabel(tr("No outputs added yet"), Theme::font(TextStyle::BodyMedium), sceneMutedColor);
        none->setObjectName(objectName() + QStringLiteral(".noOutputs"));
        oc->addWidget(none);
    }
    for (const SceneOutputM& entry : copy().outputs) {
        // An entry whose output the module no longer reports has no row; it stays saved.
        const std::optional<ModuleDOut> out = m && entry.id ? m->getSwichById(*entry.id) : std::nullopt;
        if (!out) continue;
        auto* row = new QWidget;
        row->setObjectName(objectName() + QStringLiteral(".output.") + QString::number(out->id));
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, Space::xs, 0, Space::xs);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        auto* title = new TintLabel(scenes::outputLabel(*out), Theme::font(TextStyle::BodyLarge), sceneTextColor);
        // Output names are data, and a label left to guess the format could read markup in them as
        // rich text.
        title->setTextFormat(Qt::PlainText);
        // An entry without a state counts as 0 and shows Off; a value other than 0 shows On.
        const bool on = entry.v.value_or(0) != 0;
        auto* state = new TintLabel(on ? tr("On") : tr("Off"), Theme::font(TextStyle::BodyMedium, QFont::DemiBold),
                                    on ? ColorRole(sceneOnColor) : ColorRole(sceneOffColor));
        state->setObjectName(row->objectName() + QStringLiteral(".state"));
        texts->addWidget(title);
        texts->addWidget(state);
        rl->addLayout(texts, 1);
        auto* remove = new IconButton(Glyph::Trash, row->objectName() + QStringLiteral(".remove"), row);
        remove->setColorFn(&sceneOffColor);
        remove->setAccessibleName(tr("Remove"));
        const int64_t id = out->id;
        connect(remove, &QAbstractButton::clicked, this, [this, id] { removeOutput(id); });
        rl->addWidget(remove);
        oc->addWidget(row);
    }
    auto* add = makeButton(ButtonKind::Text, objectName() + QStringLiteral(".addOutput"), nullptr, Glyph::Plus);
    add->setText(tr("Add Output"));
    connect(add, &QPushButton::clicked, this, &SceneEditV::addOutput);
    oc->addWidget(add, 0, Qt::AlignLeading);
    col->addWidget(sceneCard(outs));
    col->addStretch(1);
    return body;
}

void SceneEditV::rename() {
    EditNameOptions o;
    o.initialName = copy().name.value_or(QString());
    o.hint = tr("Enter scene name");
    start(dEditNameOrBlank(tr("Scene Name"), o), [this](std::optional<QString> text) {
        // An empty answer, or none, keeps the name; any other text is taken as typed.
        if (!text || text->isEmpty()) return;
        copy().name = nameAsEdited(copy().name.value_or(QString()), *text);
        changed();
    });
}

// Asks twice, first for the output and then for its state, and touches the copy only after both
// answers, so leaving either picker keeps the scene as it was. Picking output 4 and then On adds
// an entry with id 4 and v 1.
void SceneEditV::addOutput() {
    const ModuleVM* m = module();
    if (!m) return;
    const QList<ModuleDOut> candidates = scenes::sceneOutputCandidates(*m, copy());
    if (candidates.isEmpty()) {
        if (context().dialogs) context().dialogs->toast(tr("No more outputs available"), false);
        return;
    }
    QList<PickerOption<int64_t>> options;
    for (const ModuleDOut& d : candidates) options << PickerOption<int64_t>(d.id, scenes::outputLabel(d));
    start(dPicker(options, tr("Select output")), [this](std::optional<int64_t> outputId) {
        if (!outputId) return;
        QList<PickerOption<int64_t>> states;
        states << PickerOption<int64_t>(1, tr("On"), std::nullopt, Glyph::Power, &sceneOnColor)
               << PickerOption<int64_t>(0, tr("Off"), std::nullopt, Glyph::Power, &sceneOffColor);
        // The id is copied into the inner callback, because outputId is a parameter of the outer
        // one and is gone when the second picker answers.
        start(dPicker(states, tr("Select State")), [this, id = *outputId](std::optional<int64_t> state) {
            if (!state) return;
            scenes::addSceneOutput(copy(), id, *state);
            changed();
        });
    });
}

void SceneEditV::removeOutput(int64_t outputId) {
    scenes::removeSceneOutput(copy(), outputId);
    changed();
}

}  // namespace halvo
