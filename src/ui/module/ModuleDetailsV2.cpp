/*
 * Builds the page of one module as a single column that is made anew, not patched, on a report, a
 * language change, an answer to the group menu, or a resize that alters the layout. rebuild()
 * reads the module, asks the layout rules which sections the filter leaves, has the builders make
 * them, swaps the column into the scroll area and then sets which controls take taps. The filter,
 * the layout key, the link pill and the footer holder outlive each column; tiles and cards do not,
 * so they are looked up again by type or object name. A press on a group title stores its position
 * before the click opens the menu there, and the choice returns through applyGroupChoice() to
 * another rebuild.
 */
#include "ui/module/ModuleDetailsV2.h"

#include "core/util/DisplayText.h"
#include "net/commands/Handlers.h"
#include "ui/home/DeviceCard.h"
#include "ui/home/DeviceLinkStatus.h"
#include "ui/home/OutputTile.h"
#include "ui/home/SceneCard.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/WhenReleased.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/module/AppBarGap.h"
#include "ui/module/ModuleCardCommands.h"
#include "ui/nav/Navigator.h"
#include "ui/security/WSS_ON_OFF.h"
#include "ui/sensors/SensorCards.h"
#include "ui/theme/Theme.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace halvo {

namespace ml = modulelayout;

// One position for the whole class: titles are replaced at each rebuild and hold no pointer to
// their page, so they write here and _onTapGroupsDropDown() reads it.
QPoint ModuleDetailsV2::_tapPos;

namespace {

// A section's title: large text; a press records where the group filter opens, a click
// (Enter, Space or the menu key) opens it.
class SectionTitle final : public PaintedButton {
public:
    SectionTitle(const QString& text, const QString& name, QWidget* parent = nullptr)
        : PaintedButton(name, parent), m_text(text) {
        setFont(Theme::font(TextStyle::TitleLarge));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setAccessibleName(text);
    }
    // The 16 extra pixels hold the highlight drawn in paintEvent(): a text 100 wide asks for 116,
    // the highlight is 114 wide and starts at 1, which leaves one pixel free on each side.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(m_text) + 16, fm.height() + 12};
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Stored before the base handler runs, so the position is in place when the click follows
        // on release.
        ModuleDetailsV2::_tapPos = e->globalPosition().toPoint();
        PaintedButton::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // A key has no pointer position, so the menu drops from the title's lower leading corner:
        // left, or right in a right-to-left layout. Without this it would open where the mouse
        // last pressed.
        ModuleDetailsV2::_tapPos = mapToGlobal(rtl ? rect().bottomRight() : rect().bottomLeft());
        // The menu key and Shift+F10 click at once on the press and do not reach the base class;
        // other keys go on to it.
        if (e->key() == Qt::Key_Menu || (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) {
            click();
            return;
        }
        PaintedButton::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (keyboardFocus() || hovered()) {
            p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
            p.setBrush(Theme::alpha(c.onSurface, 0.05));
            const QFontMetrics fm(font());
            // The highlight follows the text, not the widget: a text 100 wide in a title 300 wide
            // gets 114 pixels, from x = 1, or from x = 300 - 1 - 114 = 185 in a right-to-left
            // layout. A title too narrow for that caps it at its own width less 2.
            const int w = std::min(width() - 2, fm.horizontalAdvance(m_text) + 14);
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            p.drawRoundedRect(QRectF(rtl ? width() - 1 - w : 1, 1, w, height() - 2), 8, 8);
        }
        p.setPen(c.onSurface);
        p.setFont(font());
        p.drawText(rect().adjusted(7, 0, -7, 0), Qt::AlignVCenter | Qt::AlignLeading, m_text);
    }

private:
    QString m_text;
};

// A scene card that runs its scene on a click (or Enter / Space).
class SceneButton final : public PaintedButton {
public:
    SceneButton(const SceneM& scene, const ModuleVM& vm, QWidget* parent = nullptr)
        : PaintedButton(QStringLiteral("runScene-%1").arg(scene.id.value_or(0)), parent) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(2, 2, 2, 2);
        auto* card = new WSceneCard(scene, vm, this);
        // The card covers nearly the whole button and would be offered each press first;
        // transparent to the mouse, it lets hover and clicks reach the button.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(card);
        setAccessibleName(card->title());
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // With the fixed size policy this is the exact size: the card plus the 2-pixel margin on each
    // side.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // Draws the focus ring alone, as the card paints itself as a child. A pen 2 wide on a
    // rectangle inset by 1 fills just the 2-pixel margin, so the card does not cover it.
    void paintEvent(QPaintEvent*) override {
        if (!keyboardFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Theme::colors().primary, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
    }
};

QGridLayout* grid(QWidget* host, int spacing) {
    auto* g = new QGridLayout(host);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(spacing);
    g->setVerticalSpacing(spacing);
    return g;
}

// Columns that get no widget are given the same stretch, so a lone card in a grid of three keeps
// about a third of the width and does not spread over the row.
void equalColumns(QGridLayout* g, int cols) {
    for (int c = 0; c < cols; ++c) g->setColumnStretch(c, 1);
}

// Ends up in the button's object name, so it stays the same in every language, unlike the label.
QString actionKey(ml::Action a) {
    switch (a) {
    case ml::Action::Settings: return QStringLiteral("settings");
    case ml::Action::History: return QStringLiteral("history");
    case ml::Action::IfThen: return QStringLiteral("ifThen");
    case ml::Action::Schedules: return QStringLiteral("schedules");
    }
    return {};
}

Glyph actionGlyph(ml::Action a) {
    switch (a) {
    case ml::Action::Settings: return Glyph::Gear;
    case ml::Action::History: return Glyph::History;
    case ml::Action::IfThen: return Glyph::PlayCircle;
    case ml::Action::Schedules: return Glyph::Calendar;
    }
    return Glyph::None;
}

}  // namespace

ModuleDetailsV2::ModuleDetailsV2(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleDetailsV2"), ModuleLeavePolicy::backToFirst, parent),
      m_cards(moduleCardCommands(ctx)),
      m_sensorPages(sensorCardContext(ctx)),
      m_links(links) {
    // rebuild() sets the gutters itself as margins of the column's outer row; padding here would
    // be added to them and make availableWidth() too large.
    frame()->setBodyPadding(QMargins(0, 0, 0, 0));
    // m_scroll has no default value, so it must be set before retranslate(), whose rebuild() hands
    // it on as soon as there is a module.
    m_scroll = addScrollBody(QStringLiteral("moduleDetailsScroll"));
    retranslate();
    followModule();
}

double ModuleDetailsV2::availableWidth() const {
    // The page's own width: the scroll area's viewport follows it only after this resize.
    const double w = width() > 0 ? width() : (window() ? window()->width() : 0);
    // The window's width picks the metrics, while the page's width is what gets divided.
    // layoutKey() and rebuild() pass the same three limits; other values here would make the key
    // describe a page different from the one built.
    const AdaptiveMetrics m = AdaptiveBreakpoints::metrics(window() ? window()->width() : w, 1120, 1280, 960);
    // A page 800 wide with a gutter of 16 gives 768, unless maxPageWidth is lower. An infinite
    // maxPageWidth sets no cap, and a page narrower than its two gutters gives 0 instead of a
    // negative width.
    return std::max(0.0, std::min(w - 2 * m.gutter, m.maxPageWidth));
}

// Holds the choices that follow from the width, not the width itself, so a resize that changes
// none of them builds nothing. From 880 to 899 the last part stays 0; at 900 it turns 1 and the
// sensors go to two columns. A new choice by width in a builder needs its own part here, or a
// resize would leave the old arrangement standing.
QString ModuleDetailsV2::layoutKey() const {
    const double avail = availableWidth();
    const AdaptiveSizeClass cls = AdaptiveBreakpoints::sizeClassForWidth(window() ? window()->width() : width());
    const AdaptiveMetrics m = AdaptiveBreakpoints::metrics(window() ? window()->width() : width(), 1120, 1280, 960);
    // Must be the same width that rebuild() gives buildScenes(): the page's cap when there is one,
    // else the available width.
    const double sceneWidth = std::isfinite(m.maxPageWidth) ? m.maxPageWidth : avail;
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(int(cls))
        .arg(ml::_cols(avail, 210))
        .arg(ml::_cols(avail, ml::ungroupedTileWidth(avail)))
        .arg(ml::scenesWrap(sceneWidth))
        .arg(avail >= 900);
}

void ModuleDetailsV2::moduleChanged(const ModuleVM& vm) {
    frame()->appBar()->setTitle(vm.name.value_or(QString()));
    // Title and link pill are updated outside the rebuild. The pill needs a module to be made, so
    // it waits for the first report and is then kept and only told of later ones.
    if (!m_link) {
        // The bar places its first action at the end: the gap, then the pill before it.
        frame()->appBar()->addAction(new AppBarGap(8));
        m_link = named(new DeviceLinkStatus(vm, m_links), QStringLiteral("linkStatus"));
        frame()->appBar()->addAction(m_link);
    } else {
        m_link->setModule(vm);
    }
    // The page is made anew from each report: one during a press waits for the release.
    applyWhenReleased(this, m_rebuildWaits, [this] { rebuild(true); });
}

void ModuleDetailsV2::resizeEvent(QResizeEvent* event) {
    ModulePage::resizeEvent(event);
    // Runs at each step of a window drag; unforced, it stops at the key comparison unless the
    // layout really changes.
    rebuild(false);
}

void ModuleDetailsV2::retranslate() {
    ModulePage::retranslate();
    // Forced, because the layout key knows nothing of the language and the labels are fixed when
    // the widgets are made.
    rebuild(true);
}

// force is for changes the layout key cannot see: a new report, another language or another
// filter.
void ModuleDetailsV2::rebuild(bool force) {
    const ModuleVM* vm = module();
    // Returns before the key is stored, so a build skipped for want of a module is not taken for
    // done.
    if (!vm) return;
    const QString key = layoutKey();
    if (!force && key == m_builtKey) return;
    m_builtKey = key;

    const AdaptiveMetrics m = AdaptiveBreakpoints::metrics(window() ? window()->width() : width(), 1120, 1280, 960);
    const double avail = availableWidth();

    auto* outer = new QWidget;
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->setContentsMargins(int(m.gutter), 0, int(m.gutter), 12);
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("moduleDetailsColumn"));
    if (std::isfinite(m.maxPageWidth)) column->setMaximumWidth(int(m.maxPageWidth));
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    outerRow->addStretch();
    // The column's factor of 100 against the zero stretches gives it the full width until it
    // reaches its maximum; what is left then goes to both sides equally and centres it. The
    // footer's bar is centred the same way.
    outerRow->addWidget(column, 100);
    outerRow->addStretch();

    // The narrow bar sits in the page's footer, in one holder that stays; the wide one
    // leads the content.
    if (!m_bottomBar) {
        m_bottomBar = new QWidget;
        m_bottomBar->setObjectName(QStringLiteral("bottomActionsHolder"));
        auto* centred = new QHBoxLayout(m_bottomBar);
        centred->setContentsMargins(0, 0, 0, 0);
        frame()->setFooter(m_bottomBar);
    }
    auto* holder = static_cast<QHBoxLayout*>(m_bottomBar->layout());
    // Deleting a layout item does not delete its widget, so the old bar is hidden and detached at
    // once, and its name cannot be found beside the new one's. deleteLater() lets a button that is
    // still handling an event finish; stretches have no widget and only lose their item.
    while (QLayoutItem* item = holder->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    // Just one bar is built per pass, so the action names stay unique; on wider windows the footer
    // holder stays, empty and hidden.
    m_bottomBar->setVisible(m.isPhone());
    if (m.isPhone()) {
        holder->addStretch();
        holder->addWidget(buildActions(true), 100);
        holder->addStretch();
    } else {
        col->addWidget(buildActions(false));
        col->addSpacing(14);
    }

    const ml::SectionPlan plan = ml::planSections(*vm, m_filter);
    // Scenes and groups are checked even when the filter hides them, so the notice about entries
    // left out does not depend on the filter.
    const QList<SceneM> scenes = heldScenes(*vm);
    if (plan.scenes && !scenes.isEmpty())
        col->addWidget(buildScenes(*vm, scenes, std::isfinite(m.maxPageWidth) ? m.maxPageWidth : avail));
    const QSet<qsizetype> groups = heldGroups(*vm);
    for (const GroupM* g : plan.groups) {
        // The plan's pointers lead into the module's own group list, so the difference is the
        // group's place there: the third group gives 2. Both must come from the same unchanged
        // list. Going by place keeps groups apart even when they share an id or have none.
        if (!groups.contains(g - vm->groupList().constData())) continue;
        col->addWidget(buildGroup(*vm, *g, avail));
        col->addSpacing(12);
    }
    if (plan.ungrouped) col->addWidget(buildUngrouped(*vm, plan, avail));
    col->addStretch(1);

    replaceScrollBody(m_scroll, outer);
    // Comes after the swap, because the search starts at the page and the new column has no parent
    // before it. linkChanged() alone would not do: fresh tiles need the present state even when
    // the link has not changed.
    enableLinkControls();
}

void ModuleDetailsV2::linkChanged(bool) { enableLinkControls(); }

// Searches the page each time instead of keeping pointers, which a rebuild would leave dangling.
void ModuleDetailsV2::enableLinkControls() {
    QList<QWidget*> controls;
    for (OutputCell* tile : findChildren<OutputCell*>()) controls << tile;
    controls << findChild<QWidget*>(QStringLiteral("securityControl"));
    enableWithLink(controls);
    // The sensors stay readable, marked as the module's last report.
    for (DeviceCard3* card : findChildren<DeviceCard3*>()) card->setCurrent(isModuleReachable());
}

// Needs a module: vm is used unchecked, and rebuild() calls this only after finding one.
QWidget* ModuleDetailsV2::buildActions(bool narrow) {
    const ModuleVM* vm = module();
    auto* bar = new QFrame;
    // The name is also the selector in the style sheet below and must match it; the selector keeps
    // border and background on the frame and off the buttons inside.
    bar->setObjectName(narrow ? QStringLiteral("module-detail-bottom-actions")
                              : QStringLiteral("module-detail-wide-actions"));
    const ColorScheme& c = Theme::colors();
    QLayout* layout = nullptr;
    if (narrow) {
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 6, 8, 6);
        layout = row;
        bar->setMaximumWidth(700);
        // HexArgb carries the alpha into the style sheet; the plain colour name would drop it and
        // make both colours opaque.
        bar->setStyleSheet(QStringLiteral("#module-detail-bottom-actions{border-top:1px solid %1;background:%2;}")
                               .arg(Theme::alpha(c.outlineVariant, 0.6).name(QColor::HexArgb),
                                    Theme::alpha(c.surface, 0.92).name(QColor::HexArgb)));
    } else {
        auto* flow = new FlowLayout(bar, 8);
        flow->setContentsMargins(10, 10, 10, 10);
        layout = flow;
        bar->setStyleSheet(QStringLiteral("#module-detail-wide-actions{border:1px solid %1;border-radius:14px;"
                                          "background:%2;}")
                               .arg(Theme::alpha(c.outlineVariant, 0.7).name(QColor::HexArgb),
                                    Theme::alpha(c.surfaceContainer, 0.6).name(QColor::HexArgb)));
    }
    for (ml::Action a : ml::actionsFor(*vm)) {
        QString label;
        switch (a) {
        case ml::Action::Settings: label = tr("Settings"); break;
        case ml::Action::History: label = tr("History"); break;
        case ml::Action::IfThen: label = tr("If-Then"); break;
        case ml::Action::Schedules: label = tr("Schedules"); break;
        }
        QAbstractButton* b = nullptr;
        if (narrow) {
            auto* t = new QToolButton;
            t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            t->setIcon(Glyphs::icon(actionGlyph(a), c.onSurfaceVariant, 26));
            t->setIconSize(QSize(26, 26));
            t->setAutoRaise(true);
            t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            t->setFont(Theme::font(TextStyle::LabelSmall));
            b = t;
        } else {
            auto* p = new QPushButton;
            p->setIcon(Glyphs::icon(actionGlyph(a), c.onSecondaryContainer, 18));
            p->setIconSize(QSize(18, 18));
            p->setProperty("tonal", true);
            // The border is the focus mark; "outline" keeps the style's own dotted one off the label.
            p->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:18px;"
                                            "padding:8px 16px;min-height:24px;outline:none;}"
                                            "QPushButton:focus{border:2px solid %3;}")
                                 .arg(c.secondaryContainer.name(), c.onSecondaryContainer.name(), c.primary.name()));
            b = p;
        }
        b->setText(label);
        b->setObjectName(QStringLiteral("action.") + actionKey(a));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QAbstractButton::clicked, this, [this, a] { runAction(a); });
        layout->addWidget(b);
    }
    return bar;
}

// Passes on the module's id, not its data. Without a navigator the click does nothing.
void ModuleDetailsV2::runAction(ml::Action a) {
    Navigator* nav = context().navigator;
    if (!nav) return;
    const ScreenArgs args = ScreenArgs::module(mid());
    switch (a) {
    case ml::Action::Settings: nav->open(Screen::moduleSettings, args); break;
    case ml::Action::History: nav->open(Screen::events, args); break;
    case ml::Action::IfThen: nav->open(Screen::rules, args); break;
    case ml::Action::Schedules: nav->open(Screen::schedules, args); break;
    }
}

// For titles that open the group filter. The scenes title is made directly in buildScenes(), since
// its click opens the scenes screen instead.
QWidget* ModuleDetailsV2::sectionTitle(const QString& text, const QString& name) {
    auto* t = new SectionTitle(text, name);
    connect(t, &QAbstractButton::clicked, this, &ModuleDetailsV2::_onTapGroupsDropDown);
    return t;
}

QList<SceneM> ModuleDetailsV2::heldScenes(const ModuleVM& vm) {
    const QList<SceneM>& all = vm.sceneList();
    const bounds::Shown held = bounds::shown(all, bounds::kSceneIds, [](const SceneM& s) { return s.id; });
    // changed() stands first so that it sees each result even when there are no dialogs to show
    // the notice. Its memory is a member because this runs at every rebuild and must not repeat
    // the notice each time.
    if (m_scenesLeftOut.changed("scenes", vm.mid, held, bounds::kSceneIds) && context().dialogs)
        context().dialogs->errorNotice(
            tr("The module sent more scenes than it can hold, or some numbered out of range; those are not shown"),
            std::chrono::seconds(6));
    return bounds::pick(all, held);
}

// Returns places in the group list, not ids: if the second of three groups is left out, the set is
// {0, 2}. Callers must count places in the same list.
QSet<qsizetype> ModuleDetailsV2::heldGroups(const ModuleVM& vm) {
    const bounds::Shown held = bounds::shown(vm.groupList(), bounds::kGroupIds, [](const GroupM& g) { return g.id; });
    if (m_groupsLeftOut.changed("groups", vm.mid, held, bounds::kGroupIds) && context().dialogs)
        context().dialogs->errorNotice(
            tr("The module sent more groups than it can hold, or some numbered out of range; those are not shown"),
            std::chrono::seconds(6));
    return QSet<qsizetype>(held.at.begin(), held.at.end());
}

QWidget* ModuleDetailsV2::buildScenes(const ModuleVM& vm, const QList<SceneM>& scenes, double width) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("sceneSection"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* title = new SectionTitle(tr("Scenes"), QStringLiteral("scenesTitle"));
    connect(title, &QAbstractButton::clicked, this, [this] {
        if (Navigator* nav = context().navigator) nav->open(Screen::scenes, ScreenArgs::module(mid()));
    });
    col->addWidget(title, 0, Qt::AlignLeading);
    col->addSpacing(6);
    auto* cards = new QWidget;
    QList<SceneButton*> buttons;
    for (const SceneM& s : scenes) {
        auto* b = new SceneButton(s, vm, cards);
        const int64_t id = s.id.value_or(0);
        connect(b, &QAbstractButton::clicked, this, [this, id] {
            // Reads the module at the time of the click, since the button may be older than the
            // latest data; only the id is kept from building. With the module gone, the click does
            // nothing.
            const ModuleVM* m = module();
            if (m && context().handlers) start(context().handlers->scene_run(*m, id), [] {});
        });
        buttons << b;
    }
    // Both layouts take the same buttons: either they wrap over several lines, or they stay in one
    // line that scrolls sideways.
    if (ml::scenesWrap(width)) {
        cards->setObjectName(QStringLiteral("scenesWrap"));
        auto* flow = new FlowLayout(cards, 10);
        flow->setContentsMargins(0, 0, 0, 0);
        for (auto* b : buttons) flow->addWidget(b);
        col->addWidget(cards);
    } else {
        cards->setObjectName(QStringLiteral("scenesRow"));
        auto* row = new QHBoxLayout(cards);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        for (auto* b : buttons) row->addWidget(b);
        row->addStretch();
        auto* scroller = new QScrollArea;
        scroller->setObjectName(QStringLiteral("scenesScroll"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidget(cards);
        scroller->setWidgetResizable(true);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Taken once the buttons are in the row, so the size hint is that of the tallest card: 120
        // gives a height of 134, with the spare 14 for the horizontal scroll bar. The vertical bar
        // is off, so a lower height would cut the cards.
        scroller->setFixedHeight(cards->sizeHint().height() + 14);
        col->addWidget(scroller);
    }
    col->addSpacing(16);
    auto* line = new QFrame;
    line->setObjectName(QStringLiteral("sceneDivider"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("#sceneDivider{background:%1;}").arg(Theme::colors().outlineVariant.name()));
    col->addWidget(line);
    col->addSpacing(8);
    return section;
}

QWidget* ModuleDetailsV2::buildGroup(const ModuleVM& vm, const GroupM& group, double available) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("groupSection-%1").arg(group.id.value_or(0)));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(sectionTitle(text::forDisplay(group.name),
                                QStringLiteral("groupTitle-%1").arg(group.id.value_or(0))),
                   0, Qt::AlignLeading);
    auto* cells = new QWidget;
    // Must be at least 1, as the cells' places are found by dividing by it. layoutKey() makes the
    // same call, which is why a change of columns triggers a rebuild.
    const int cols = ml::_cols(available, 210);
    QGridLayout* g = grid(cells, 8);
    equalColumns(g, cols);
    int k = 0;
    for (const GroupItemM& item : group.items) {
        const ml::MemberCell cell = ml::memberCell(vm, item);
        QWidget* w = nullptr;
        switch (cell.kind) {
        // The kind tells which pointer of the cell may be read; each case uses only its own.
        case ml::MemberCell::Kind::Output:
            w = DeviceCard::output(vm, *cell.output, true, m_cards, context().clock, cells);
            break;
        case ml::MemberCell::Kind::Input:
            w = DeviceCard::input(vm, *cell.input, true, m_cards, context().clock, cells);
            break;
        case ml::MemberCell::Kind::SensorValue: w = DeviceCard::sensor(*cell.value, context().clock, cells); break;
        // A member with nothing to show still takes a cell, so those after it keep their places in
        // the grid.
        case ml::MemberCell::Kind::Empty:
            w = new QWidget(cells);
            w->setObjectName(QStringLiteral("emptyMember"));
            break;
        }
        w->setFixedHeight(86);
        // Fills row by row: with 3 columns the fifth member has k = 4 and goes to row 1, column 1.
        g->addWidget(w, k / cols, k % cols);
        ++k;
    }
    col->addWidget(cells);
    return section;
}

QWidget* ModuleDetailsV2::buildUngrouped(const ModuleVM& vm, const ml::SectionPlan& plan, double available) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("ungroupedSection"));
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(sectionTitle(plan.ungroupedTitle == ml::UngroupedTitle::All ? tr("All") : tr("No group"),
                                QStringLiteral("ungroupedTitle")),
                   0, Qt::AlignLeading);
    if (plan.security) {
        auto* arm = new WSS_ON_OFF(vm, m_cards.securityTap);
        // enableLinkControls() finds the control by this name; under another it would no longer
        // follow the link.
        arm->setObjectName(QStringLiteral("securityControl"));
        col->addWidget(arm);
        col->addSpacing(8);
    }
    if (plan.sensors) {
        auto* cards = new QWidget;
        cards->setObjectName(QStringLiteral("sensorCards"));
        // The 900 is repeated in layoutKey() and must change together with it: 899 gives one
        // column, 900 gives two.
        const int cols = available >= 900 ? 2 : 1;
        QGridLayout* g = grid(cards, 12);
        equalColumns(g, cols);
        int k = 0;
        for (const SensorVM1& s : vm.sensors()) {
            auto* card = new DeviceCard3(vm, s, m_sensorPages, cards);
            g->addWidget(card, k / cols, k % cols);
            ++k;
        }
        col->addWidget(cards);
        col->addSpacing(8);
    }
    if (plan.outputs) {
        auto* tiles = new QWidget;
        tiles->setObjectName(QStringLiteral("outputGrid"));
        // The same expression as in layoutKey(), so tiles are laid out again as soon as their
        // column count changes.
        const int cols = ml::_cols(available, ml::ungroupedTileWidth(available));
        QGridLayout* g = grid(tiles, 8);
        equalColumns(g, cols);
        int k = 0;
        for (const ModuleDOut& o : vm.douts_ungrouped()) {
            auto* card = DeviceCard::output(vm, o, true, m_cards, context().clock, tiles);
            card->setFixedHeight(86);
            g->addWidget(card, k / cols, k % cols);
            ++k;
        }
        col->addWidget(tiles);
        col->addSpacing(64);
    }
    return section;
}

void ModuleDetailsV2::_onTapGroupsDropDown() {
    const ModuleVM* vm = module();
    if (!vm) return;
    const QList<ml::GroupMenuEntry> entries = ml::groupMenu(*vm);
    const QSet<qsizetype> held = heldGroups(*vm);
    QList<MenuEntry<int>> rows;
    qsizetype group = -1;  // the entry's place in the module's group list
    for (int i = 0; i < entries.size(); ++i) {
        const ml::GroupMenuEntry& e = entries[i];
        // The count goes up only for group entries, because && stops before it for the others.
        // With All, Divider, A, B the two groups get places 0 and 1, and B is skipped if 1 is not
        // held. This relies on the menu listing the module's groups in full and in their own
        // order.
        if (e.kind == ml::GroupMenuEntry::Kind::Group && !held.contains(++group)) continue;
        switch (e.kind) {
        // Each row carries its index in entries, not in rows, so skipped groups do not shift what
        // a choice refers to.
        case ml::GroupMenuEntry::Kind::All: rows << MenuEntry<int>{i, tr("All groups")}; break;
        case ml::GroupMenuEntry::Kind::Divider: rows << MenuEntry<int>{i, QString(), false}; break;
        case ml::GroupMenuEntry::Kind::Group: rows << MenuEntry<int>{i, text::forDisplay(e.name)}; break;
        case ml::GroupMenuEntry::Kind::NoGroup: rows << MenuEntry<int>{i, tr("No group")}; break;
        case ml::GroupMenuEntry::Kind::Manage: rows << MenuEntry<int>{i, tr("Manage groups"), true, Glyph::Gear}; break;
        }
    }
    // The answer comes later, when the module may have changed, so the lambda keeps its own copy
    // of the entries the indices belong to.
    start(PopupMenu::show_menu<int>(_tapPos, rows), [this, entries](std::optional<int> chosen) {
        if (chosen && *chosen >= 0 && *chosen < entries.size()) {
            applyGroupChoice(entries[*chosen]);
        } else {
            // Reached when the menu closes without a choice; the page is rebuilt with the filter
            // as it was.
            rebuild(true);
        }
    });
}

// An empty filter means all, kNoGroup what no group holds, and other values a group's id. Manage
// opens another screen and leaves the filter alone.
void ModuleDetailsV2::applyGroupChoice(const ml::GroupMenuEntry& entry) {
    switch (entry.kind) {
    case ml::GroupMenuEntry::Kind::All: m_filter.reset(); break;
    case ml::GroupMenuEntry::Kind::NoGroup: m_filter = ml::kNoGroup; break;
    case ml::GroupMenuEntry::Kind::Group: m_filter = entry.groupId; break;
    case ml::GroupMenuEntry::Kind::Manage:
        if (Navigator* nav = context().navigator) nav->open(Screen::groups, ScreenArgs::module(mid()));
        break;
    case ml::GroupMenuEntry::Kind::Divider: break;
    }
    // Forced, because the filter is not part of the layout key and an unforced rebuild would find
    // nothing to do.
    rebuild(true);
}

}  // namespace halvo
