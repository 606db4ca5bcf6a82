/*
 * Edits one event type's rule: a switch per channel and, for direct channels, recipient chips and
 * a call duration. The constructor copies the switch states and recipients from its inputs into
 * m_enabled and m_selected, and clicks change those copies through flip and toggleRecipient. save
 * has alertrules::checkRuleEditorSave judge the copies and passes an accepted result to the
 * caller's onSave. The sheet closes only when that task answers true, so a refused or unsuccessful
 * save leaves the edits in place. openDirectRuleEditor is the awaitable way in.
 */
#include "ui/notify/DirectRuleEditorSheet.h"

#include "core/module/DirectNotifRuleM.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WSheetFrame.h"
#include "ui/kit/form/WTextField.h"
#include "ui/notify/NotifyKit.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

using alertrules::persianOrEnglish;


bool isSimChannelId(const QString& id) { return alertrules::isDirectChannel(id); }

}  // namespace

DirectRuleEditorSheet::DirectRuleEditorSheet(QWidget* host, RuleEditorInputs inputs)
    : DialogOverlay(host, QStringLiteral("ruleEditorSheet"), Geometry{560, 0, 0, 24, Radius::xxl, true}),
      m_in(std::move(inputs)) {
    // A working copy; m_in keeps the state the sheet was opened with.
    m_enabled = m_in.eventType.enabled;
    // Gives every direct channel an entry, even an empty one. Recipients are reduced by
    // digitsOnly, the same function the chips use below, so the two compare equal. Two spellings
    // of one number that reduce to the same digits are kept once, and an entry without digits is
    // dropped.
    for (const QString& id : alertrules::directChannelIds()) {
        QStringList set;
        for (const QString& r : m_in.initialRecipients.value(id)) {
            const QString d = phone::digitsOnly(r);
            if (!d.isEmpty() && !set.contains(d)) set << d;
        }
        m_selected.insert(id, set);
    }

    auto* col = new QVBoxLayout(card());
    col->setContentsMargins(Space::xxl, Space::s, Space::xxl, Space::l);
    col->setSpacing(Space::s);
    col->addWidget(new WSheetHandle(card()));
    auto* header = new QHBoxLayout;
    header->setSpacing(Space::m);
    auto* icon = new GlyphWidget(notifyGlyph(m_in.eventType.icon), Size::iconXL, card());
    icon->setColorFn([](const ColorScheme& c) { return c.error; });
    header->addWidget(icon);
    auto* title = new QLabel(m_in.eventType.name, card());
    title->setObjectName(QStringLiteral("ruleEditorTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(Theme::font(TextStyle::TitleMedium, QFont::Bold));
    header->addWidget(title, 1);
    col->addLayout(header);
    col->addWidget(notifyDivider(card()));

    // Only the channel blocks scroll; the header above and the buttons below stay in view.
    auto* scroll = new QScrollArea(card());
    scroll->setObjectName(QStringLiteral("ruleEditorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* blocks = new QVBoxLayout(body);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(Space::s);
    for (const NotificationChannel& c : m_in.channels) {
        // A channel that cannot be edited is still listed with its current state. Its controls are
        // disabled and its subtitle gains a second line with the reason.
        const bool editable = m_in.editableChannels.contains(c.id);
        Block b;
        b.id = c.id;
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::m);
        auto* g = new GlyphWidget(notifyGlyph(c.icon), Size::iconXL, body);
        g->setColorFn([](const ColorScheme& s) { return s.primary; });
        row->addWidget(g, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        auto* name = new QLabel(c.title, body);
        name->setTextFormat(Qt::PlainText);
        name->setFont(Theme::font(TextStyle::BodyLarge, QFont::Medium));
        texts->addWidget(name);
        QString sub = c.description;
        if (!editable) sub += u'\n' + m_in.unavailableTexts.value(c.id);
        auto* subtitle = notifyLabel(sub, TextStyle::BodySmall, body, -1, true);
        subtitle->setObjectName(QStringLiteral("channelSubtitle-") + c.id);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        b.toggle = new WSwitch(body);
        b.toggle->setObjectName(QStringLiteral("channelSwitch-") + c.id);
        b.toggle->setAccessibleName(c.title);
        b.toggle->setChecked(m_enabled.value(c.id));
        b.toggle->setEnabled(editable);
        row->addWidget(b.toggle, 0, Qt::AlignVCenter);
        blocks->addLayout(row);
        // clicked comes from the user's action and not from setChecked, so setting the switch in
        // code, above or in flip, does not call flip. The id is copied because c does not outlive
        // the loop.
        connect(b.toggle, &QAbstractButton::clicked, this, [this, id = c.id](bool on) { flip(id, on); });

        if (isSimChannelId(c.id)) {
            b.details = new QWidget(body);
            b.details->setObjectName(QStringLiteral("channelDetails-") + c.id);
            auto* d = new QVBoxLayout(b.details);
            // Indented by the icon's width plus the row's spacing, so the details line up under
            // the channel's texts.
            d->setContentsMargins(Size::iconXL + Space::m, 0, 0, 0);
            d->setSpacing(Space::s);
            // Without SIM users there is nobody to choose, so a hint stands in for the chips; flip
            // refuses to turn the channel on in this state.
            if (m_in.simUsers.isEmpty()) {
                auto* hint = notifyLabel(tr("Add phone numbers that are allowed to call the device."), TextStyle::BodySmall, b.details, -1, true);
                hint->setObjectName(QStringLiteral("noSimUsers-") + c.id);
                d->addWidget(hint);
            } else {
                auto* chipsBox = new QWidget(b.details);
                auto* flow = new FlowLayout(chipsBox, Space::s);
                flow->setContentsMargins(0, 0, 0, 0);
                // Counts the chips made, not the users: if the second of three users has an empty
                // label, the chips' names end in 0 and 1.
                int k = 0;
                for (const SimUserM& u : m_in.simUsers) {
                    const QString label = alertrules::simUserLabel(u);
                    if (label.isEmpty()) continue;
                    const QString phone = phone::digitsOnly(u.ph.value_or(QString()));
                    auto* chip = new WChip(label, QStringLiteral("recipient-%1-%2").arg(c.id).arg(k++), chipsBox);
                    // Matches by digits, so a recipient stored with other punctuation than the
                    // user's number still shows as chosen.
                    chip->setChecked(m_selected.value(c.id).contains(phone));
                    chip->setEnabled(editable);
                    connect(chip, &QAbstractButton::clicked, this,
                            [this, id = c.id, phone](bool on) { toggleRecipient(id, phone, on); });
                    flow->addWidget(chip);
                }
                d->addWidget(chipsBox);
            }
            // m_duration is a single field, made only for this channel. It stays null when the
            // channel is not listed, and save allows for that.
            if (c.id == QLatin1String("dcal")) {
                m_duration = new WTextField(QStringLiteral("callDuration"),
                                            persianOrEnglish(QStringLiteral("مدت تماس (ثانیه)"),
                                                             QStringLiteral("Call duration (seconds)")),
                                            WTextField::Mode::numeric, b.details);
                m_duration->setRange(-9999999, 9999999);
                m_duration->setPlaceholder(
                    persianOrEnglish(QStringLiteral("۰ = متصل بماند"), QStringLiteral("0 = keep connected")));
                m_duration->setValue(QString::number(m_in.initialCallDuration));
                m_duration->setEnabled(editable);
                d->addWidget(m_duration);
            }
            // Follows the same rule as flip: the details show only while the channel is on.
            b.details->setVisible(m_enabled.value(c.id));
            blocks->addWidget(b.details);
        }
        blocks->addWidget(notifyDivider(body));
        // The block is copied into the list, but it holds pointers, so the copy refers to the same
        // widgets.
        m_blocks << b;
    }
    // Takes up spare height, so that a short list stays at the top instead of spreading out.
    blocks->addStretch(1);
    scroll->setWidget(body);
    col->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(Space::s);
    m_cancel = makeButton(ButtonKind::Outlined, QStringLiteral("ruleEditorCancel"), card());
    m_save = makeButton(ButtonKind::Filled, QStringLiteral("ruleEditorSave"), card());
    actions->addWidget(m_cancel, 1);
    actions->addWidget(m_save, 1);
    col->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    connect(m_save, &QPushButton::clicked, this, &DirectRuleEditorSheet::save);
    retranslate();
    // Sets the starting state: with no editable channel, Save is disabled from the beginning.
    updateButtons();
}

// A text supplied by the caller wins over the translated default and stays the same in every
// language. Both buttons must exist before this is called.
void DirectRuleEditorSheet::retranslate() {
    m_save->setText(m_in.saveText.isEmpty() ? tr("Save") : m_in.saveText);
    m_cancel->setText(m_in.cancelText.isEmpty() ? tr("Cancel") : m_in.cancelText);
}

// Returns null for a channel that is not listed.
WSwitch* DirectRuleEditorSheet::channelSwitch(const QString& id) const {
    for (const Block& b : m_blocks)
        if (b.id == id) return b.toggle;
    return nullptr;
}

// Needs calling after each change of m_saving. Cancel is disabled as well while a save runs, and
// Save also needs at least one editable channel.
void DirectRuleEditorSheet::updateButtons() {
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving && !m_in.editableChannels.isEmpty());
}

void DirectRuleEditorSheet::flip(const QString& id, bool on) {
    Block* block = nullptr;
    for (Block& b : m_blocks)
        if (b.id == id) block = &b;
    if (!block) return;
    // The click has already moved the switch, so a refusal has to move it back. m_enabled is not
    // touched, which keeps it in step with the switch.
    if (on && isSimChannelId(id) && m_in.simUsers.isEmpty()) {
        block->toggle->setChecked(false);
        if (m_in.notice) m_in.notice(tr("Add phone numbers that are allowed to call the device."));
        return;
    }
    // Only the on/off state changes. The chosen recipients stay in m_selected, so turning a
    // channel off and on again brings the same choice back.
    m_enabled.set(id, on);
    if (block->details) block->details->setVisible(on);
    // Showing or hiding the details changes the height of the content, so the sheet is laid out
    // again.
    relayout();
}

// Keeps the list free of duplicates and in the order of choosing: with a and b chosen, turning a
// off and on gives b, a.
void DirectRuleEditorSheet::toggleRecipient(const QString& id, const QString& phone, bool on) {
    QStringList& set = m_selected[id];
    if (on && !set.contains(phone)) set << phone;
    if (!on) set.removeAll(phone);
}

void DirectRuleEditorSheet::save() {
    // The enabled check also covers the case without editable channels, however save is reached.
    if (m_saving || !m_save->isEnabled()) return;
    // Without a duration field an empty text is passed, and the last argument says whether the
    // call channel may be edited at all.
    const alertrules::RuleEditorCheck check =
        alertrules::checkRuleEditorSave(m_enabled, m_selected, m_duration ? m_duration->value() : QString(),
                                        m_in.editableChannels.contains(QStringLiteral("dcal")));
    // A notice text means that the rule was refused: it is shown, and the sheet stays open with
    // nothing saved.
    if (!check.notice.isEmpty()) {
        if (m_in.notice) m_in.notice(check.notice);
        return;
    }
    if (!m_in.onSave) return;
    // Set before onSave is called, because its task may complete at once and the handler below
    // would then clear the flag within this same call.
    m_saving = true;
    updateButtons();
    QCoro::connect(m_in.onSave(check.result), this, [this](bool saved) {
        // The buttons are released whatever the answer, so after false the user can try again or
        // cancel.
        m_saving = false;
        updateButtons();
        if (saved) finish();
    });
}

// Does nothing without a host. The sheet is placed on the host's whole window and not on the host
// widget alone. The caller gets no result value; what was saved reaches it through onSave in the
// inputs.
QCoro::Task<> openDirectRuleEditor(QWidget* host, RuleEditorInputs inputs) {
    if (!host) co_return;
    auto result = std::make_shared<std::optional<bool>>();
    auto* sheet = new DirectRuleEditorSheet(host->window(), std::move(inputs));
    co_await detail::awaitDialog<bool>(sheet, result);
}

}  // namespace halvo
