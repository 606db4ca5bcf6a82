/*
 * Shows a module's alert rules as a scrolling column that is thrown away and built anew whenever
 * the controller reports a change. The controller holds the state; this page draws it and passes
 * on retries and edits. Connection changes reach the controller through HomeLinks, and its changed
 * signal leads back to rebuild(). A tap on a card opens the editor with a copy of what the
 * controller knows, and the editor saves through the controller. Since widgets do not survive a
 * rebuild, focus is carried over by object name.
 */
#include "ui/notify/NotificationSettingsV2.h"

#include "net/commands/Handlers.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/Kit.h"
#include "ui/notify/AlertRuleCard.h"
#include "ui/notify/DirectRuleEditorSheet.h"
#include "ui/notify/NotifyKit.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

namespace {

using alertrules::persianOrEnglish;


// The information dialog of a refused or half-done save: the save ends only once it is
// closed, so the sheet stays busy above it.
QCoro::Task<> infoClosed(ICommandUi* dialogs, QString text) {
    // Without dialogs this finishes at once and the save is not held up.
    if (dialogs) co_await dialogs->infoClosed(std::move(text));
}

// A free coroutine keeps its arguments in its own frame while it is suspended; the captures of a
// lambda coroutine would be lost with the lambda object. The answer is false if the controller is
// already gone when the save starts.
QCoro::Task<bool> saveRule(QPointer<AlertRulesController> ctl, QString code, alertrules::RuleEditorResult result) {
    if (!ctl) co_return false;
    co_return co_await ctl->save(code, std::move(result));
}

}  // namespace

NotificationSettingsV2::NotificationSettingsV2(const ScreenContext& ctx, ModuleVM module, IAlertBackend& backend,
                                               QWidget* parent)
    : PageBase(QStringLiteral("notificationSettingsV2"), parent), m_ctx(ctx) {
    // Copied first, because module is moved into the controller further down while the link
    // callbacks still need its id.
    const QString mid = module.mid;
    QPointer<HomeLinks> links(ctx.links);
    // The callbacks hold a guarded pointer: with no HomeLinks, or once it is destroyed, they
    // report not connected and no local address.
    AlertLinks alertLinks{
        [links] { return links && links->backendStatus() == WSReconnectStatus::connected; },
        [links, mid] { return links && links->directState(mid) == PhoneDirectConnectionState::connected; },
        [links, mid] { return links ? links->localIpFor(mid) : std::nullopt; }};
    ICommandUi* dialogs = ctx.dialogs;
    AlertPrompts prompts{[dialogs](QString text) { return infoClosed(dialogs, std::move(text)); },
                         [dialogs](QString text) {
                             if (dialogs) dialogs->toast(text, false);
                         }};
    Clock& clock = ctx.clock ? *ctx.clock : Clock::defaultClock();
    m_ctl = new AlertRulesController(std::move(module), backend, alertLinks, prompts, clock, this);

    frame()->setBodyPadding(QMargins(0, 0, 0, 0));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("alertRulesScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame()->setBody(m_scroll);

    // Connected before start(), so that no change reported during the start is missed. The
    // retranslate() call in between draws the first body from the controller's initial state.
    connect(m_ctl, &AlertRulesController::changed, this, &NotificationSettingsV2::rebuild);
    if (links) connect(links, &HomeLinks::changed, m_ctl, &AlertRulesController::connectivityChanged);
    retranslate();
    m_ctl->start();
}

void NotificationSettingsV2::retranslate() {
    frame()->appBar()->setTitle(tr("Notification Settings"));
    // Texts are set when the widgets are made, so a change of language needs a new body.
    rebuild();
}

QWidget* NotificationSettingsV2::creditRow(int64_t credit) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("creditRow"));
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(Space::xs, 0, 0, 0);
    l->setSpacing(Space::s);
    auto* wallet = new GlyphWidget(Glyph::Wallet, Size::iconXL, row);
    wallet->setColorFn([](const ColorScheme& c) { return c.primary; });
    l->addWidget(wallet);
    // The locale's digits are kept but its group separators are taken out: in an English locale
    // 1250000 is shown as 1250000, not 1,250,000.
    auto* text = notifyLabel(tr("Current Balance") + QStringLiteral(": ") +
                                QLocale().toString(qlonglong(credit)).remove(QLocale().groupSeparator()) +
                                u' ' + tr("Toman"),
                            TextStyle::BodyLarge, row, QFont::Medium);
    text->setObjectName(QStringLiteral("creditText"));
    l->addWidget(text, 1);
    // Topping up is not part of this app yet.
    auto* add = makeButton(ButtonKind::Text, QStringLiteral("addCredit"), row);
    add->setText(tr("Add Credit"));
    l->addWidget(add);
    return row;
}

// Builds the complete new body before swapping it in, and carries the scroll position and the
// keyboard focus across. It runs on each change the controller reports and on a change of
// language.
void NotificationSettingsV2::rebuild() {
    if (!m_ctl) return;
    frame()->setBusy(m_ctl->isSaving());
    // This is QWidget's own focusWidget(), the child of this page that last got focus, not the
    // application's. Its name is kept because the widget itself is deleted below; the name stays
    // empty if there is no such child.
    const QString focused = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::l);
    col->setSpacing(Space::m);

    if (const auto credit = m_ctl->credit()) col->addWidget(creditRow(*credit));

    auto* header = new QHBoxLayout;
    header->setSpacing(Space::s);
    auto* rules = new GlyphWidget(Glyph::Bell, Size::iconL, body);
    rules->setColorFn([](const ColorScheme& c) { return c.primary; });
    header->addWidget(rules);
    auto* title = notifyLabel(tr("Alert Rules"), TextStyle::TitleMedium, body, QFont::DemiBold);
    title->setObjectName(QStringLiteral("alertRulesTitle"));
    header->addWidget(title, 1);
    col->addLayout(header);

    using S = NotificationSourceState;
    QPointer<AlertRulesController> ctl(m_ctl);
    // Only these two states offer a retry. For the others the function stays empty, and
    // SourceBanner then makes no button.
    auto retryable = [](S s) { return s == S::unreachable || s == S::error; };
    if (isUnavailable(m_ctl->cloudState())) {
        std::function<void()> retry;
        if (retryable(m_ctl->cloudState()))
            retry = [ctl] {
                // The controller is checked when the button is clicked, and a reload is refused
                // during a save. The redraw comes through the changed signal, so there is nothing
                // to do when the task ends.
                if (ctl && !ctl->isSaving()) QCoro::connect(ctl->loadCloud(), ctl.data(), [] {});
            };
        col->addWidget(new SourceBanner(QStringLiteral("cloudBanner"),
                                        persianOrEnglish(QStringLiteral("اعلان‌های ابری"),
                                                         QStringLiteral("Cloud notifications")),
                                        m_ctl->cloudState(), retry, body));
    }
    // A module without SIM hardware gets no banner for the direct source, whatever its state.
    if (m_ctl->hasSimHardware() && isUnavailable(m_ctl->directState())) {
        std::function<void()> retry;
        if (retryable(m_ctl->directState()))
            retry = [ctl] {
                if (ctl && !ctl->isSaving()) QCoro::connect(ctl->loadDirect(), ctl.data(), [] {});
            };
        col->addWidget(new SourceBanner(QStringLiteral("directBanner"),
                                        persianOrEnglish(QStringLiteral("اعلان‌های مستقیم سیم‌کارت"),
                                                         QStringLiteral("Direct SIM notifications")),
                                        m_ctl->directState(), retry, body));
    }

    const QList<NotificationChannel> offered = m_ctl->offeredChannels();
    for (const NotificationEventType& type : m_ctl->eventTypes()) {
        // An event type that none of the offered channels can serve gets no card.
        if (alertrules::channelsOf(type, offered).isEmpty()) continue;
        // The tap handler outlives this loop, so it captures a copy of the code and looks the
        // event type up again in openEditor().
        const QString code = type.code;
        col->addWidget(new AlertRuleCard(type, offered, m_ctl->cloudState(), m_ctl->directState(),
                                         [this, code] { openEditor(code); }, body));
    }

    auto* info = new QWidget(body);
    auto* il = new QHBoxLayout(info);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(Space::s);
    auto* infoIcon = new GlyphWidget(Glyph::Info, Size::iconL, info);
    infoIcon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    il->addWidget(infoIcon, 0, Qt::AlignTop);
    auto* infoText = notifyLabel(tr("Configure which notification channels to use for each alert type. Channels "
                                   "marked with $ use credit."),
                                TextStyle::BodySmall, info);
    infoText->setObjectName(QStringLiteral("alertRulesInfo"));
    il->addWidget(infoText, 1);
    AppCard::Options o;
    o.color = [](const ColorScheme& c) { return c.surfaceContainerHigh; };
    auto* infoCard = new AppCard(info, o, body);
    infoCard->setObjectName(QStringLiteral("infoCard"));
    col->addWidget(infoCard);
    col->addStretch(1);

    // Read before the swap, as taking the old body out resets the scroll range. takeWidget() hands
    // ownership to the caller, hence the delete.
    const int scrollY = m_scroll->verticalScrollBar()->value();
    QWidget* old = m_scroll->takeWidget();
    m_scroll->setWidget(body);
    delete old;
    m_scroll->verticalScrollBar()->setValue(scrollY);
    // Works only for widgets whose object name is the same in each build, such as a banner's retry
    // button. If the new body has no widget of that name, focus is not set.
    if (!focused.isEmpty())
        if (auto* w = body->findChild<QWidget*>(focused)) w->setFocus(Qt::OtherFocusReason);
}

// Does nothing during a save or for a code the controller does not list. Otherwise it gathers the
// editor's inputs up front, so the editor works on copies and reaches the controller only through
// onSave.
void NotificationSettingsV2::openEditor(const QString& code) {
    if (!m_ctl || m_ctl->isSaving()) return;
    const NotificationEventType* type = nullptr;
    for (const NotificationEventType& t : m_ctl->eventTypes())
        if (t.code == code) type = &t;
    if (!type) return;
    RuleEditorInputs in;
    in.eventType = *type;
    in.channels = alertrules::channelsOf(*type, m_ctl->offeredChannels());
    // Each channel ends up in one of two places: it can be edited, or it has a text saying why
    // not.
    for (const NotificationChannel& c : in.channels) {
        if (m_ctl->isChannelEditable(c.id)) {
            in.editableChannels.insert(c.id);
        } else {
            in.unavailableTexts.insert(c.id, m_ctl->unavailableChannelText(c.id));
        }
    }
    const auto& snapshot = m_ctl->directSnapshot();
    // Null while there is no direct snapshot. The SIM users then keep their default, and the rule
    // helpers below are called with null.
    const DirectNotifSnapshotM* snap = snapshot ? &*snapshot : nullptr;
    if (snap) in.simUsers = snap->simUsers();
    for (const QString& id : alertrules::directChannelIds())
        in.initialRecipients.insert(id, alertrules::ruleRecipients(snap, code, id));
    in.initialCallDuration = alertrules::ruleCallDuration(snap, code);
    QPointer<AlertRulesController> ctl(m_ctl);
    in.onSave = [ctl, code](alertrules::RuleEditorResult result) { return saveRule(ctl, code, std::move(result)); };
    ICommandUi* dialogs = m_ctx.dialogs;
    in.notice = [dialogs](QString text) {
        if (dialogs) dialogs->toast(text, false);
    };
    in.saveText = tr("Save");
    in.cancelText = tr("Cancel");
    // A save redraws the cards, so the card the editor gives the keyboard back to can be gone by
    // then: its successor takes the focus instead.
    const QString cardName = QStringLiteral("alertRuleTap-") + code;
    const QWidget* had = QApplication::focusWidget();
    const bool cardHadFocus = had && had->objectName() == cardName && isAncestorOf(had);
    // The continuation is bound to this page and does not run if the page is destroyed while the
    // editor is open. It looks the card up by name, which finds the new card after a rebuild, and
    // it leaves the focus alone if the card did not have it before.
    QCoro::connect(openDirectRuleEditor(this, std::move(in)), this, [this, cardName, cardHadFocus] {
        if (!cardHadFocus) return;
        QWidget* card = findChild<QWidget*>(cardName);
        if (card && QApplication::focusWidget() != card) card->setFocus(Qt::PopupFocusReason);
    });
}

}  // namespace halvo
