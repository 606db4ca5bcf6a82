#include "ui/rules/IFTTHomeV.h"

#include "core/rules/RuleEditing.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/nav/Navigator.h"
#include "ui/rules/RuleCard.h"
#include "ui/theme/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

IFTTHomeV::IFTTHomeV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("rulesPage"), ModuleLeavePolicy::backToFirst, parent) {
    m_scroll = named(new QScrollArea, QStringLiteral("scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    m_list = new QVBoxLayout(body);
    // Room under the last card for "New".
    m_list->setContentsMargins(Space::m, Space::m, Space::m, 96);
    m_list->setSpacing(Space::s);

    m_empty = named(new QWidget, QStringLiteral("empty"));
    auto* emptyCol = new QVBoxLayout(m_empty);
    emptyCol->setAlignment(Qt::AlignCenter);
    emptyCol->setSpacing(Space::m);
    auto* badge = new GlyphWidget(Glyph::Bolt, 48);
    badge->setColorFn([](const ColorScheme& c) { return c.primary; });
    emptyCol->addWidget(badge, 0, Qt::AlignHCenter);
    m_emptyTitle = named(new QLabel, QStringLiteral("emptyTitle"));
    m_emptyTitle->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyText = named(new QLabel, QStringLiteral("emptyText"));
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setMaximumWidth(420);
    m_emptyAdd = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".createFirst"), nullptr, Glyph::Plus);
    emptyCol->addWidget(m_emptyTitle);
    emptyCol->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    emptyCol->addWidget(m_emptyAdd, 0, Qt::AlignHCenter);
    m_list->addWidget(m_empty, 1);
    m_list->addStretch(0);
    m_scroll->setWidget(body);
    contentLayout()->addWidget(m_scroll, 1);

    m_new = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".new"), nullptr, Glyph::Plus);
    frame()->setFloatingActionButton(m_new);
    connect(m_new, &QPushButton::clicked, this, &IFTTHomeV::onAdd);
    connect(m_emptyAdd, &QPushButton::clicked, this, &IFTTHomeV::onAdd);

    retranslate();
    followModule();
}

RuleCard* IFTTHomeV::card(int64_t id) const { return m_cards.value(QString::number(id)); }

void IFTTHomeV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("If-Then Rules"));
    m_new->setText(tr("New"));
    m_emptyTitle->setText(tr("No automations yet"));
    m_emptyText->setText(
        tr("Create rules that run when something happens, for example turn on a light when motion is detected."));
    m_emptyAdd->setText(tr("Create your first automation"));
}

void IFTTHomeV::moduleChanged(const ModuleVM&) { redraw(); }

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
    QStringList order;
    QHash<QString, RuleCard*> kept;
    int position = 0;
    for (const IFTTM& r : list) {
        // A rule without an id (or a repeated one) can be shown, not acted on by id.
        const QString key = r.id && !kept.contains(QString::number(*r.id)) ? QString::number(*r.id)
                                                                           : QStringLiteral("at%1").arg(position);
        ++position;
        RuleCard* card = m_cards.take(key);
        if (!card) {
            RuleCard::Actions a;
            if (r.id) {
                const int64_t id = *r.id;
                a.runOnce = [this, id] { onRunOnce(id); };
                a.edit = [this, id] { onEdit(id); };
                a.remove = [this, id] { onDelete(id); };
                a.toggle = [this, id](bool on) { onToggle(id, on); };
            }
            card = new RuleCard(QStringLiteral("%1.card.%2:%3").arg(objectName(), m->mid, key), std::move(a));
        }
        const bool pending = r.id && m_pending.contains(*r.id);
        const bool shownOn = pending ? m_pending.value(*r.id) : rules::isEnabled(r);
        card->setData(r, *m, shownOn, pending);
        kept.insert(key, card);
        order << key;
    }
    for (RuleCard* gone : std::as_const(m_cards)) gone->deleteLater();
    m_cards = kept;
    if (order != m_order) {
        for (RuleCard* c : std::as_const(m_cards)) m_list->removeWidget(c);
        int at = m_list->indexOf(m_empty);
        for (const QString& key : order) m_list->insertWidget(at++, m_cards.value(key));
        m_order = order;
    }
    m_empty->setVisible(list.isEmpty());
    if (list.isEmpty()) {
        const int h = m_scroll->viewport()->height();
        m_empty->setMinimumHeight(h > 280 ? h - 130 : h);
    }
    m_new->setEnabled(list.size() < rules::kMaxRules);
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
    start(context().navigator->openForResult<IFTTM>(Screen::ruleDetails, ScreenArgs::record(mid(), rule)),
          [this](std::optional<IFTTM> saved) {
              if (saved && context().dialogs) context().dialogs->toast(tr("Saved"), false);
          });
}

void IFTTHomeV::onAdd() {
    const ModuleVM* m = module();
    if (!m) return;
    const int64_t id = rules::firstAvailableId(m->ruleList());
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
    if (!r || !m || !context().commands || m_pending.contains(id)) return;
    IFTTM changed = r->deepCopy();
    changed.e = on ? 1 : 0;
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
        const ModuleVM* m = module();
        if (yes != true || !m || !context().commands) return;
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
        start(context().commands->collections().deleteRule(*m, id),
              [this](Outcome o) { showOutcome(o.ok, o.error, tr("Deleted")); });
    });
}

}  // namespace halvo
