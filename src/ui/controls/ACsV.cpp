/*
 * Shows a module's automatic controls as cards and turns taps on them into an editor page or a
 * command. Each module update and each switch change ends in redraw, which matches controls to
 * existing cards by id, so a card survives updates. m_pending lies over the stored switch
 * positions from the moment a change is sent until its reply. Card actions carry only an id and
 * look the control up when they run, because the list may have changed since the card was made.
 */
#include "ui/controls/ACsV.h"

#include "core/log/LogA.h"
#include "core/rules/AutomaticControlEditing.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/controls/ACCard.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardColumn.h"
#include "ui/kit/Dialogs.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

ACsV::ACsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("automaticControlsPage"), ModuleLeavePolicy::backToFirst, parent) {
    // A module without controls says what they are and offers the first, as the other lists do.
    m_column = new CardColumn(objectName(), Glyph::Chip);
    contentLayout()->addWidget(m_column, 1);
    connect(m_column->createFirstButton(), &QPushButton::clicked, this, &ACsV::onAdd);

    m_add = new IconButton(Glyph::Plus, objectName() + QStringLiteral(".add"));
    frame()->appBar()->addAction(m_add);
    connect(m_add, &QAbstractButton::clicked, this, &ACsV::onAdd);
    // The texts go to m_column and m_add, so both must exist by now. Following the module comes
    // last, so that an update finds the column ready for redraw.
    retranslate();
    followModule();
}

void ACsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Advanced controllers"));
    m_add->setAccessibleName(tr("Add"));
    m_add->setToolTip(tr("Add"));
    m_column->setEmptyTexts(tr("No controllers yet"),
                            tr("A controller switches an output by a sensor's reading, for example a pump by the "
                               "water level."),
                            tr("Create your first controller"));
}

void ACsV::moduleChanged(const ModuleVM& module) {
    QStringList ids;
    for (const AutomaticControlM& c : module.automaticControls()) ids << c.toString();
    LogA::i(QStringLiteral("module acs=[") + ids.join(QStringLiteral(", ")) + u']');
    redraw();
}

// Returns a copy, which stays valid after the module changes. A control without an id never
// matches.
std::optional<AutomaticControlM> ACsV::controlById(int64_t id) const {
    if (const ModuleVM* m = module())
        for (const AutomaticControlM& c : m->automaticControls())
            if (c.id == id) return c;
    return std::nullopt;
}

void ACsV::redraw() {
    const ModuleVM* m = module();
    if (!m) return;
    // The hash of cards has no order, so the module's order is kept separately for placing them.
    QList<int64_t> order;
    QHash<int64_t, ACCard*> kept;
    for (const AutomaticControlM& c : m->automaticControls()) {
        // A control without an id (or a repeated one) cannot be acted on by id: not listed.
        if (!c.id || kept.contains(*c.id)) continue;
        const int64_t id = *c.id;
        // Taking a card out of m_cards marks it as still in use. With cards 1, 2, 3 and controls
        // 3, 1, 4, cards 3 and 1 are reused, 4 is created, and 2 is left behind to be deleted
        // below.
        ACCard* card = m_cards.take(id);
        if (!card) {
            ACCard::Actions a;
            a.toggle = [this, id] { onToggle(id); };
            a.edit = [this, id] { onEdit(id); };
            a.remove = [this, id] { onDelete(id); };
            card = new ACCard(QStringLiteral("%1.card.%2").arg(objectName()).arg(id), std::move(a));
        }
        const bool pending = m_pending.contains(id);
        card->setData(c, *m, pending ? m_pending.value(id) : c.enabled == 1, pending);
        kept.insert(id, card);
        order << id;
    }
    // Deletion is deferred because redraw can run inside a card's own toggle action.
    for (ACCard* gone : std::as_const(m_cards)) gone->deleteLater();
    m_cards = kept;
    QList<QWidget*> placed;
    for (int64_t id : std::as_const(order)) placed << m_cards.value(id);
    m_column->placeCards(placed);
}

void ACsV::openEditor(const AutomaticControlM& control) {
    if (!context().navigator) return;
    start(context().navigator->openForResult<AutomaticControlM>(Screen::automaticControlEditor,
                                                                ScreenArgs::record(mid(), control)),
          [this](std::optional<AutomaticControlM> saved) {
              // No value means the editor closed without a saved control, so nothing is announced.
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void ACsV::onAdd() {
    const ModuleVM* m = module();
    if (!m) return;
    openEditor(acs::newControl(*m, acs::firstAvailableId(m->automaticControls())));
}

void ACsV::onEdit(int64_t id) {
    // The editor works on its own copy; the listed control stays as stored.
    if (const auto c = controlById(id)) openEditor(c->copyWith());
}

void ACsV::onToggle(int64_t id) {
    const auto listed = controlById(id);
    const ModuleVM* m = module();
    // One change per control at a time: a further tap is ignored until the reply clears the mark.
    if (!listed || !m || !context().commands || m_pending.contains(id)) return;
    AutomaticControlM changed = listed->copyWith();
    changed.enabled = listed->enabled == 1 ? 0 : 1;
    // Marked before the redraw so the card moves at once. From enabled 0 the copy gets 1 and the
    // mark is true; an unset enabled counts as off and also becomes 1.
    m_pending.insert(id, changed.enabled == 1);
    redraw();
    start(context().commands->collections().saveAutomaticControl(*m, std::move(changed)), [this, id](Outcome o) {
        // The mark goes first, on success and failure alike, or the redraw would still show the
        // asked position and the switch would stay locked.
        m_pending.remove(id);
        redraw();
        if (!context().dialogs) return;
        if (o.ok) context().dialogs->toast(tr("Saved"), false);
        else context().dialogs->errorNotice(o.error, std::chrono::seconds(4));
    });
}

void ACsV::onDelete(int64_t id) {
    start(dConfirmation(tr("Are you sure you want to delete this controller?")), [this, id](std::optional<bool> yes) {
        // The module is fetched again because it may have changed while the question was open.
        // Both a refusal and a dismissed dialog fail the comparison with true.
        const ModuleVM* m = module();
        if (yes != true || !m || !context().commands) return;
        start(context().commands->collections().deleteAutomaticControl(*m, id), [this](Outcome o) {
            if (!context().dialogs) return;
            if (o.ok) context().dialogs->toast(tr("Deleted"), false);
            else context().dialogs->errorNotice(o.error, std::chrono::seconds(4));
        });
    });
}

}  // namespace halvo
