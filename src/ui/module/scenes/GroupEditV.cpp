/*
 * Edits a group by changing a working copy and drawing the whole form again from it. Renaming,
 * adding, removing and moving each alter copy() and then call changed(), which queues one
 * redraw(); that builds a new body and swaps it into the lasting scroll area. Widgets inside the
 * body therefore live only until the next redraw, and members are known by their position in the
 * copy. The module is looked up by its id whenever it is needed, and each use allows for its
 * absence.
 */
#include "ui/module/scenes/GroupEditV.h"

#include "core/util/DisplayText.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/vm/ModuleListModel.h"
#include "ui/home/DeviceCard.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/EditNameOrBlank.h"
#include "ui/kit/Focus.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WCardList.h"
#include "ui/module/scenes/EditorBody.h"
#include "ui/module/scenes/SceneRules.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace halvo {

namespace {

QColor groupEditText(const ColorScheme& c) { return c.onSurface; }
QColor groupEditMuted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor groupEditAccent(const ColorScheme& c) { return c.primary; }

// The small red disc with a white minus at a member's top corner.
class MinusBadge final : public PaintedButton {
public:
    MinusBadge(const QString& objectName, QWidget* parent) : PaintedButton(objectName, parent) {
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme& c = Theme::colors();
        p.setPen(keyboardFocus() ? QPen(c.onSurface, 2) : Qt::NoPen);
        p.setBrush(c.error);
        // The inset of one pixel leaves room for the outer half of the focus pen, which is 2 wide
        // and would otherwise be cut off at the widget's edge.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        p.setPen(QPen(c.onError, 2.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF mid = QRectF(rect()).center();
        p.drawLine(QPointF(mid.x() - 5, mid.y()), QPointF(mid.x() + 5, mid.y()));
    }
};

// Set on each member's holder with its position in copy().items. Whether a widget has this
// property is also how eventFilter and moveItem recognise a member.
const char* const kItemIndexProperty = "groupItemIndex";

}  // namespace

GroupEditV::GroupEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : EditorPage<GroupM>(ctx, QStringLiteral("groupEditorPage"), args.valueAs<GroupM>().value_or(GroupM{}),
                         [commands = QPointer<Commands>(ctx.commands), modules = QPointer<ModuleListModel>(ctx.modules),
                          mid = args.mid](GroupM g) {
                             // The save captures guarded pointers and the module's id instead of a
                             // ModuleVM, so a report that arrives during editing is not
                             // overwritten by an older picture of the module.
                             return scenes::saveToModule<GroupM>(commands, modules, mid, std::move(g),
                                                             &commands::Collections::saveGroup);
                         },
                         parent),
      m_mid(args.mid) {
    followModuleLink(m_mid);
    // The group counts as new unless the module already lists one with its id; if the module
    // cannot be found, it stays new.
    if (const ModuleVM* m = module())
        for (const GroupM& g : m->groupList())
            if (g.id == copy().id) m_isNew = false;
    // The scroll area has to exist before retranslate(), whose redraw() puts the first body into
    // it.
    m_scroll = scenes::editorScroll(objectName() + QStringLiteral(".scroll"));
    formLayout()->addWidget(m_scroll, 1);
    retranslate();
    edited();
    setSaveAlwaysOn(true);
}

// Call this again for each use instead of keeping the pointer across a dialog, since the module
// may leave the list in the meantime.
const ModuleVM* GroupEditV::module() const { return context().modules ? context().modules->find(m_mid) : nullptr; }

// A new group is dirty even when untouched, so it can be told apart from an existing one opened
// without changes.
bool GroupEditV::isDirty() const { return m_isNew || !scenes::sameGroup(copy(), original()); }

void GroupEditV::retranslate() {
    EditorPage<GroupM>::retranslate();
    redraw();
}

void GroupEditV::resizeEvent(QResizeEvent* event) {
    EditorPage<GroupM>::resizeEvent(event);
    // The cards are sized for the window's width.
    const int w = window() ? window()->width() : width();
    if (w != m_drawnWidth && !m_redrawPending) {
        // The flag folds a run of resize events into one redraw, and queuing it keeps the body
        // from being replaced in the middle of a resize. The width is read again when the redraw
        // runs.
        m_redrawPending = true;
        QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
    }
}

void GroupEditV::changed() {
    edited();
    if (m_redrawPending) return;
    m_redrawPending = true;
    // Queued because the caller may be the click of a minus button that the redraw removes.
    // Several changes before the event loop runs again share one redraw, while edited() above has
    // already run for each.
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

void GroupEditV::redraw() {
    m_redrawPending = false;
    setTitle(text::forDisplay(copy().name));
    // After a keyboard move this names the holder at the new position. Otherwise it is empty, and
    // swapEditorBody falls back to the name of the widget that has the focus now.
    const QString moved =
        m_focusIndex ? objectName() + QStringLiteral(".item.") + QString::number(*m_focusIndex) : QString();
    m_focusIndex.reset();
    // Cleared before the swap so that it does not go on pointing into the old body; buildBody sets
    // it to the new list.
    m_items = nullptr;
    scenes::swapEditorBody(m_scroll, buildBody(), moved);
}

QWidget* GroupEditV::buildBody() {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::s, Space::m, Space::s, Space::l);
    col->setSpacing(Space::m);

    auto* nameRow = new QWidget;
    auto* nr = new QHBoxLayout(nameRow);
    nr->setContentsMargins(0, 0, 0, 0);
    nr->addWidget(new TintLabel(tr("Name"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold), groupEditText));
    nr->addSpacing(Space::l);
    auto* value = new TintLabel(QString(), Theme::font(TextStyle::BodyLarge), groupEditMuted);
    value->setObjectName(objectName() + QStringLiteral(".nameValue"));
    showElided(value, copy().name);
    nr->addWidget(value, 1);
    AppCard::Options tap;
    tap.onTap = [this] { rename(); };
    tap.padding = QMargins(Space::l, Space::m, Space::l, Space::m);
    auto* nameCard = new AppCard(nameRow, tap);
    nameCard->setObjectName(objectName() + QStringLiteral(".name"));
    col->addWidget(nameCard);

    const ModuleVM* m = module();
    m_drawnWidth = window() ? window()->width() : width();
    // Sized as for a window less this page's margins and the badges' room, so a row holds
    // the columns the width promises.
    const double windowWidth = std::max(0, m_drawnWidth - 48);
    m_items = new WCardList(objectName() + QStringLiteral(".items"), WCardList::Arrangement::wrapping);
    for (int i = 0; i < copy().items.size(); ++i) {
        const GroupItemM& item = copy().items[i];
        auto* holder = new QWidget;
        holder->setObjectName(objectName() + QStringLiteral(".item.") + QString::number(i));
        holder->setProperty(kItemIndexProperty, i);
        auto* hl = new QVBoxLayout(holder);
        // Room for the minus badge standing over the card's corner.
        hl->setContentsMargins(6, 6, 0, 0);
        // Without the module there is nothing live to draw, but an empty widget still takes the
        // place, so positions go on matching copy().items.
        QWidget* card = m ? DeviceCard::from_groupitem(item, *m, windowWidth, holder) : new QWidget(holder);
        // Mouse events pass through the card to its holder, so the live card does not react while
        // the members are being arranged.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        hl->addWidget(card);
        auto* minus = new MinusBadge(holder->objectName() + QStringLiteral(".remove"), holder);
        minus->setAccessibleName(tr("Remove"));
        // The badge is placed by hand, not by the layout. In a right-to-left page a card 200 wide
        // starts at 6 and ends at 206, so the badge goes to 182 and its right edge meets the
        // card's. This is worked out once, from the width the card has now.
        minus->move(isRTL(this) ? card->width() + 6 - 24 : 0, 0);
        minus->raise();
        // i is the position at the time of building, which is why a change to the members must be
        // followed by a redraw that numbers them afresh.
        connect(minus, &QAbstractButton::clicked, this, [this, i] { removeItem(i); });
        holder->installEventFilter(this);
        m_items->addCard(holder);
        // The holder takes the keys (Delete removes, Alt+arrows move) and has no look of its own.
        drawsFocusRing(holder);
    }
    connect(m_items, &WCardList::moved, this, [this](int from, int to) { moveItem(from, to); });
    col->addWidget(m_items);

    auto* add = makeButton(ButtonKind::Text, objectName() + QStringLiteral(".add"), nullptr, Glyph::Plus);
    add->setText(tr("Add"));
    connect(add, &QPushButton::clicked, this, &GroupEditV::addItem);
    auto* addCard = new CardSurface(nullptr, Radius::xl);
    auto* al = new QHBoxLayout(addCard);
    al->setContentsMargins(Space::s, Space::xs, Space::s, Space::xs);
    al->addWidget(add, 0, Qt::AlignLeading);
    al->addStretch(1);
    col->addWidget(addCard);
    col->addStretch(1);
    return body;
}

bool GroupEditV::eventFilter(QObject* watched, QEvent* event) {
    // Only Delete on a widget carrying the index property is consumed; other events go on to the
    // base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const QVariant index = watched->property(kItemIndexProperty);
        if (index.isValid()) {
            removeItem(index.toInt());
            return true;
        }
    }
    return EditorPage<GroupM>::eventFilter(watched, event);
}

void GroupEditV::rename() {
    EditNameOptions o;
    o.initialName = copy().name;
    // An absent text means the dialog gave no name and changes nothing, which differs from an
    // empty text.
    start(dEditNameOrBlank(tr("Group name"), o), [this](std::optional<QString> text) {
        // Taken as typed, even empty: Save refuses an empty name with its message.
        if (!text) return;
        copy().name = nameAsEdited(copy().name, *text);
        changed();
    });
}

// Adding takes two pickers: this one chooses the kind, and offer() then lists the items of that
// kind. The kind travels between them as the int value of GroupKind.
void GroupEditV::addItem() {
    const ModuleVM* m = module();
    if (!m) return;
    QList<PickerOption<int>> kinds;
    for (scenes::GroupKind k : scenes::groupKinds(*m)) {
        switch (k) {
        case scenes::GroupKind::output:
            kinds << PickerOption<int>(int(k), tr("Output"), std::nullopt, Glyph::Output, &groupEditAccent);
            break;
        case scenes::GroupKind::input:
            kinds << PickerOption<int>(int(k), tr("Input"), std::nullopt, Glyph::Circle, &groupEditAccent);
            break;
        case scenes::GroupKind::sensor:
            kinds << PickerOption<int>(int(k), tr("Sensor"), std::nullopt, Glyph::Sensor, &groupEditAccent);
            break;
        }
    }
    start(dPicker(kinds, tr("Select item")), [this](std::optional<int> kind) {
        if (kind) offer(*kind);
    });
}

void GroupEditV::offer(int kind) {
    // Looked up again, because the module may have left while the first picker was open.
    const ModuleVM* m = module();
    if (!m) return;
    const auto k = scenes::GroupKind(kind);
    // The offers are worked out against the copy, so members added or removed but not yet saved
    // count too.
    const QList<scenes::GroupOffer> offers = scenes::groupOffers(*m, copy(), k);
    QList<PickerOption<int>> rows;
    for (int i = 0; i < offers.size(); ++i) {
        const scenes::GroupOffer& o = offers[i];
        // A sensor value reads its type, then the sensor's name.
        rows << PickerOption<int>(i, o.trailing.isEmpty() ? o.label : o.label + QStringLiteral(" · ") + o.trailing);
    }
    const QString title = k == scenes::GroupKind::output  ? tr("Select output")
                          : k == scenes::GroupKind::input ? tr("Select input")
                                                          : tr("Select sensor");
    // The list is captured by value, so the chosen row number still points at the item the user
    // saw, whatever the module has reported since.
    start(dPicker(rows, title), [this, offers](std::optional<int> chosen) {
        if (!chosen || *chosen < 0 || *chosen >= offers.size()) return;
        copy().items.append(offers[*chosen].item);
        changed();
    });
}

void GroupEditV::removeItem(int index) {
    // An index outside the list is ignored, which covers a second removal that arrives before the
    // queued redraw has renumbered the holders.
    if (index < 0 || index >= copy().items.size()) return;
    copy().items.removeAt(index);
    changed();
}

void GroupEditV::moveItem(int from, int to) {
    // A move that moveGroupItem turns down neither marks the page as edited nor redraws it.
    if (!scenes::moveGroupItem(copy(), from, to)) return;
    // A card moved from the keyboard keeps the focus at its new place.
    if (QWidget* f = QApplication::focusWidget(); f && f->property(kItemIndexProperty).isValid()) m_focusIndex = to;
    changed();
}

QCoro::Task<Outcome> GroupEditV::runSave() {
    // An empty name ends here with a failure, before the base class gets to run the save.
    if (copy().name.isEmpty()) co_return Outcome::failure(tr("Group name cannot be empty"));
    co_return co_await EditorPage<GroupM>::runSave();
}

}  // namespace halvo
