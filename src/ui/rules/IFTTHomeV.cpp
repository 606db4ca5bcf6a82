/*
 * Lists a module's if-then rules as cards and turns card clicks into commands or an editor screen.
 * Module updates reach redraw, which decides which rules get a card, gives each card a key and a
 * list position, and then either resets the column or refills the cards already made. m_keys and
 * m_at are parallel, one entry per row, and must change together, because the card maker and the
 * filler look up rows in them. Card actions carry only a rule id. Commands answer later through
 * callbacks, and m_pending overlays the stored switch state until then.
 */
#include "ui/rules/IFTTHomeV.h"

#include "core/rules/RuleEditing.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/LazyCardColumn.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleCard.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace halvo {

IFTTHomeV::IFTTHomeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("rulesPage"), ModuleLeavePolicy::backToFirst, parent) {
    // A module may send thousands of rules: only the cards near the view are made.
    m_column = new LazyCardColumn(objectName(), Glyph::Bolt);
    m_column->setRowMaker([this](int row) { return makeCard(row); }, [](int, int) { return 140; });
    contentLayout()->addWidget(m_column, 1);

    m_new = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".new"), nullptr, Glyph::Plus);
    frame()->setFloatingActionButton(m_new);
    connect(m_new, &QPushButton::clicked, this, &IFTTHomeV::onAdd);
    connect(m_column->createFirstButton(), &QPushButton::clicked, this, &IFTTHomeV::onAdd);

    // The column and both buttons must exist by now: retranslate sets their texts, and module
    // updates lead to redraw, which uses them too.
    retranslate();
    followModule();
}

// Finds only cards the column has made so far, so null can also mean that the rule is listed but
// its card is not made yet. With a repeated id, the first card holds the plain id as its key and
// is the one returned.
RuleCard* IFTTHomeV::card(int64_t id) const {
    const QString key = QString::number(id);
    for (QWidget* w : m_column->madeRows()) {
        const int row = m_column->rowOf(w);
        if (row >= 0 && size_t(row) < m_keys.size() && m_keys[size_t(row)] == key) return qobject_cast<RuleCard*>(w);
    }
    return nullptr;
}

void IFTTHomeV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("If-Then Rules"));
    m_new->setText(tr("New"));
    m_column->setEmptyTexts(
        tr("No automations yet"),
        tr("Create rules that run when something happens, for example turn on a light when motion is detected."),
        tr("Create your first automation"));
}

void IFTTHomeV::moduleChanged(const ModuleVM&) { redraw(); }

// Points into the module's own list, so take a deep copy before changing the rule or keeping it. A
// rule without an id never matches.
const IFTTM* IFTTHomeV::ruleById(int64_t id) const {
    const ModuleVM* m = module();
    if (!m) return nullptr;
    for (const IFTTM& r : m->ruleList())
        if (r.id == id) return &r;
    return nullptr;
}

void IFTTHomeV::redraw() {
    const ModuleVM* m = module();
    if (!m) return;
    const QList<IFTTM>& list = m->ruleList();
    bounds::Shown held = bounds::shown(list, bounds::kRuleIds, [](const IFTTM& r) { return r.id; });
    // Redraw runs on every module update, so the notice depends on m_leftOut reporting a change
    // and is not repeated each time.
    if (m_leftOut.changed("rules", m->mid, held, bounds::kRuleIds) && context().dialogs)
        context().dialogs->errorNotice(
            tr("The module sent more rules than it can hold, or some numbered out of range; those are not shown"),
            std::chrono::seconds(6));
    std::vector<QString> keys;
    keys.reserve(size_t(held.at.size()));
    QSet<QString> taken;
    for (const qsizetype position : std::as_const(held.at)) {
        // Keys must be unique within the list. If positions 0, 1 and 2 are held with ids 3, 3 and
        // none, the keys are "3", "at1" and "at2".
        const IFTTM& r = list[position];
        // A rule without an id (or a repeated one) can be shown, not acted on by id.
        const QString key = r.id && !taken.contains(QString::number(*r.id)) ? QString::number(*r.id)
                                                                            : QStringLiteral("at%1").arg(position);
        taken.insert(key);
        keys.push_back(key);
    }
    // Stored even when the keys stay the same, since positions can shift under equal keys. It must
    // also precede resetRows, because makeCard reads m_at.
    m_at = std::move(held.at);
    if (keys != m_keys) {
        // Other rules or another order: the cards near the view are made anew.
        m_keys = std::move(keys);
        m_column->resetRows(int(m_keys.size()));
    } else {
        // The same rules: the made cards take their new data in place.
        for (QWidget* w : m_column->madeRows())
            if (auto* card = qobject_cast<RuleCard*>(w)) fillCard(card, m_column->rowOf(card));
    }
    // Counts the module's whole list, including rules that got no card.
    m_new->setEnabled(list.size() < rules::kMaxRules);
}

void IFTTHomeV::fillCard(RuleCard* card, int row) {
    const ModuleVM* m = module();
    // Positions date from the last redraw, so they are checked against the list as it is now.
    if (!m || row < 0 || row >= m_at.size() || m_at[row] >= m->ruleList().size()) return;
    const IFTTM& r = m->ruleList()[m_at[row]];
    const bool pending = r.id && m_pending.contains(*r.id);
    // While a save runs, the position asked for wins over the stored one.
    const bool shownOn = pending ? m_pending.value(*r.id) : rules::isEnabled(r);
    card->setData(r, *m, shownOn, pending);
}

QWidget* IFTTHomeV::makeCard(int row) {
    const ModuleVM* m = module();
    RuleCard::Actions a;
    const qsizetype at = row < m_at.size() ? m_at[row] : -1;
    const std::optional<int64_t> ruleId =
        m && at >= 0 && at < m->ruleList().size() ? m->ruleList()[at].id : std::nullopt;
    // The actions capture the id by value, not the row or a pointer, because the card can outlive
    // the list it was made from.
    if (ruleId) {
        const int64_t id = *ruleId;
        a.runOnce = [this, id] { onRunOnce(id); };
        a.edit = [this, id] { onEdit(id); };
        a.remove = [this, id] { onDelete(id); };
        a.toggle = [this, id](bool on) { onToggle(id, on); };
    }
    auto* card = new RuleCard(
        QStringLiteral("%1.card.%2:%3").arg(objectName(), m ? m->mid : QString(), m_keys[size_t(row)]), std::move(a));
    fillCard(card, row);
    return card;
}

void IFTTHomeV::showOutcome(bool ok, const QString& error, const QString& success) {
    if (!context().dialogs) return;
    if (ok)
        context().dialogs->toast(success, false);
    else
        context().dialogs->errorNotice(error, std::chrono::seconds(4));
}

void IFTTHomeV::openEditor(const IFTTM& rule) {
    if (!context().navigator) return;
    // An empty result means the editor gave back no saved rule, so nothing is announced.
    start(context().navigator->openForResult<IFTTM>(Screen::ruleDetails, ScreenArgs::record(mid(), rule)),
          [this](std::optional<IFTTM> saved) {
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void IFTTHomeV::onAdd() {
    const ModuleVM* m = module();
    if (!m) return;
    const int64_t id = rules::firstAvailableId(m->ruleList());
    // A first free id above the limit means no id is left. This check also covers the button of
    // the empty block, which redraw does not switch off.
    if (id > rules::kMaxRules) {
        if (context().dialogs) context().dialogs->toast(tr("Maximum 12 automations can be created"), true);
        return;
    }
    openEditor(rules::newRule(id));
}

void IFTTHomeV::onEdit(int64_t id) {
    // The editor works on its own copy: the listed rule is shared and stays as stored.
    if (const IFTTM* r = ruleById(id)) openEditor(r->deepCopy());
}

void IFTTHomeV::onToggle(int64_t id, bool on) {
    const IFTTM* r = ruleById(id);
    const ModuleVM* m = module();
    // One save at a time per rule: a second switch is ignored until the first is answered.
    if (!r || !m || !context().commands || m_pending.contains(id)) return;
    IFTTM changed = r->deepCopy();
    changed.e = on ? 1 : 0;
    // Marked before redraw so the card shows the new position at once. If rule 4 is off and is
    // switched on, m_pending holds 4 with true and the card shows on. The answer removes the entry
    // first, so the next redraw shows the stored value: off if the save failed and the module
    // still lists it as off.
    m_pending.insert(id, on);
    redraw();
    start(context().commands->collections().saveRule(*m, std::move(changed)), [this, id](Outcome o) {
        m_pending.remove(id);
        redraw();
        showOutcome(o.ok, o.error, tr("Saved"));
    });
}

void IFTTHomeV::onRunOnce(int64_t id) {
    start(dConfirmation(tr("Run this automation now?")), [this, id](std::optional<bool> yes) {
        // Fetched only after the answer, as the module may have changed while the dialog was open.
        // A dialog closed without a choice counts as no.
        const ModuleVM* m = module();
        if (yes != true || !m || !context().commands) return;
        // Read now and captured by value, so the callback needs no module pointer when the outcome
        // arrives.
        const bool legacy = m->protocolGeneration == 0;
        start(context().commands->collections().runRule(*m, id), [this, legacy](Outcome o) {
            // Legacy modules cannot run a rule: that is information, not a failed delivery.
            if (!o.ok && legacy && context().dialogs)
                context().dialogs->info(o.error);
            else
                showOutcome(o.ok, o.error, tr("Executed"));
        });
    });
}

void IFTTHomeV::onDelete(int64_t id) {
    start(dConfirmation(tr("Are you sure you want to delete this If-Then?")), [this, id](std::optional<bool> yes) {
        const ModuleVM* m = module();
        if (yes != true || !m || !context().commands) return;
        // No card is removed here; it goes when a module update without the rule reaches redraw.
        start(context().commands->collections().deleteRule(*m, id),
              [this](Outcome o) { showOutcome(o.ok, o.error, tr("Deleted")); });
    });
}

}  // namespace halvo
