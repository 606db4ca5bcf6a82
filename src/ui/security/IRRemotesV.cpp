/*
 * Shows and manages the infrared codes stored by one module, as a lazily built list under a header
 * that holds the banners and the last received code. User actions become requests through sendIr,
 * whose replies update m_codes, m_last and m_error, and the widgets are then made anew from those
 * members. Packets pushed by the module arrive separately in _handleWsData, which updates the last
 * code and ends a learning session. m_busy blocks overlapping user requests, while m_learning
 * spans the longer wait between an accepted learn request and the code, the cancel or the timeout.
 */
#include "ui/security/IRRemotesV.h"

#include "core/module/CodeListRead.h"
#include "core/time/Clock.h"
#include "core/util/DisplayText.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "net/hub/PacketFeed.h"
#include "net/jrpc/JRPC.h"
#include "net/rpc/ReplyError.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/LazyRowList.h"
#include "core/util/OffThread.h"
#include "ui/kit/PopupMenu.h"
#include "ui/page/ModulePage.h"
#include "ui/security/CodeDialogs.h"
#include "ui/security/SecurityParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QPointer>
#include <variant>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Passed with error notices only; success messages go to the snackbar without a duration.
constexpr std::chrono::seconds kIrNotice{3};

// The context, module and request are taken by value, so they live in the coroutine for as long as
// it is suspended. A context without commands gives an ordinary failure with the connection error
// text, so callers handle a single kind of error.
QCoro::Task<Outcome> sendIr(ScreenContext ctx, ModuleVM module, Json request) {
    if (!ctx.commands) co_return Outcome::failure(connectionErrorText());
    co_return co_await ctx.commands->security().irRequest(std::move(module), std::move(request));
}

// The payload is read from the reply's "params" member. A missing reply or member gives a null
// Json, which is why callers test is_object() before they build a code from it.
Json irResultOf(const Outcome& outcome) {
    if (!outcome.reply) return Json();
    const Json* params = json::find(*outcome.reply, "params");
    return params ? *params : Json();
}

// The module's stored codes, or the failure's text; read off the UI thread (a reply may
// hold far more than a module keeps).
QCoro::Task<std::variant<QString, CodeListRead<IRCodeM>>> readIrCodes(ScreenContext ctx, ModuleVM module) {
    Outcome outcome = co_await sendIr(ctx, std::move(module), JRPC::ir_codes_get_all());
    if (!outcome.ok) co_return outcome.error;
    // The work owns the moved outcome and touches no page state, as it runs away from the UI
    // thread.
    auto work = [outcome = std::move(outcome)]() -> std::variant<QString, CodeListRead<IRCodeM>> {
        try {
            return readCodeList<IRCodeM>(irResultOf(outcome), "ir.codes_get_all");
        } catch (const AppError& e) {
            // An AppError from reading becomes the same text result as a failed request, so _load
            // has one error path for both.
            return e.message();
        }
    };
    // Awaited by name: an init-capture inside the awaited expression is destroyed twice.
    QCoro::Task<std::variant<QString, CodeListRead<IRCodeM>>> reading = runOffThread(std::move(work));
    co_return co_await std::move(reading);
}

// An id of 0 counts as no id, just like an absent one. Requests that address a stored code
// dereference code.id, so this must be tested first.
bool hasId(const IRCodeM& code) { return code.id && *code.id != 0; }

// With muted set the label takes the secondary text colour, otherwise the main one. The name
// becomes the label's object name.
TintLabel* irLine(const QString& text, TextStyle style, int weight, const QString& name, QWidget* parent,
                  bool muted = true) {
    auto* l = new TintLabel(text, Theme::font(style, weight),
                            muted ? ColorRole([](const ColorScheme& c) { return c.onSurfaceVariant; })
                                  : ColorRole([](const ColorScheme& c) { return c.onSurface; }),
                            parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// The widgets and timers are created first, because retranslate() and _load() at the end both lead
// to rebuild(), which uses the list, the link line and the buttons. Buttons start with empty texts
// that retranslate() fills in.
IRRemotesV::IRRemotesV(const ScreenContext& ctx, const ModuleVM& module)
    : PageBase(QStringLiteral("irRemotesPage")), m_ctx(ctx), m_module(module),
      m_link(new ModuleLinkLine(ctx, module.mid, this)) {
    m_refresh = named(new IconButton(Glyph::Refresh, QString()), QStringLiteral("refresh"));
    frame()->appBar()->addAction(m_refresh);
    connect(m_refresh, &QAbstractButton::clicked, this, [this] { _load(); });
    // A module may keep tens of thousands of codes: only the cards near the view are made.
    m_list = new LazyRowList(objectName() + QStringLiteral(".scroll"));
    // Room under the last card for the floating "Learn".
    m_list->setRowMargins(QMargins(Space::l, Space::s, Space::l, Space::l + Space::l + 72));
    m_list->setRowSpacing(Space::s);
    m_list->setMaxRowWidth(840);
    m_list->setRowMaker([this](int row) { return codeCard(row); }, [](int, int) { return 96; });
    frame()->setBody(m_link->over(m_list));
    // Each card fixes the enabled state of its send button when it is made, so a link change has
    // to remake the rows as well as the header.
    connect(m_link, &ModuleLinkLine::changed, this, [this] {
        rebuildTop();
        m_list->remakeRows([](int) { return true; });
    });
    m_learn = named(makeButton(ButtonKind::Filled, QString()), QStringLiteral("learn"));
    m_learn->setIcon(Glyphs::icon(Glyph::Plus, Theme::colors().onPrimary, Size::iconM));
    frame()->setFloatingActionButton(m_learn);
    connect(m_learn, &QPushButton::clicked, this, [this] { _onLearn(); });
    // Both timers come from the context's clock if it has one, otherwise from the default clock.
    Clock* clock = ctx.clock ? ctx.clock : &Clock::defaultClock();
    m_learnTimer = clock->createTimer(this);
    m_learnTimer->setSingleShot(true);
    connect(m_learnTimer, &Timer::timeout, this, [this] {
        // A code may arrive before the reply to the learn request. That reply then starts this
        // timer although learning is already over, and the test keeps the timeout from sending a
        // needless cancel.
        if (m_learning) _cancelLearn();
    });
    m_highlightTimer = clock->createTimer(this);
    m_highlightTimer->setSingleShot(true);
    connect(m_highlightTimer, &Timer::timeout, this, [this] {
        // setHighlight remakes list cards only. The last code's card is part of the header, so it
        // needs rebuildTop() to lose its highlight too.
        setHighlight(std::nullopt);
        rebuildTop();
    });
    // The feed is optional. Without this connection no received code reaches the page, and a
    // learning session ends by cancel or timeout.
    if (ctx.packets) connect(ctx.packets, &PacketFeed::packet, this, &IRRemotesV::_handleWsData);
    retranslate();
    _load();
}

// The header and the cards hold translated text from when they were made, so a language change
// ends in a full rebuild.
void IRRemotesV::retranslate() {
    frame()->appBar()->setTitle(tr("IR remotes"));
    m_refresh->setToolTip(tr("Refresh"));
    m_learn->setText(tr("Learn IR code"));
    rebuild();
}

// Error texts pass through shownErrorText first, while success texts are shown as given. Without a
// dialogs service the message is dropped.
void IRRemotesV::notice(const QString& text, bool error) {
    if (!m_ctx.dialogs) return;
    if (error) m_ctx.dialogs->errorNotice(shownErrorText(text), kIrNotice);
    else m_ctx.dialogs->snackbar(text);
}

bool IRRemotesV::canSendNow() const { return !m_busy && m_link->isReachable(); }

// This is a plain flag, not a counter: the first setBusy(false) ends the busy state. A chain of
// requests must therefore clear it only in its last callback and on each early exit.
void IRRemotesV::setBusy(bool busy) {
    m_busy = busy;
    frame()->setBusy(busy);
    rebuild();
}

// Checks what the module can do first, then the connection, and sends nothing if either fails; the
// reason is left in m_error for the banner. Otherwise it reads the stored codes and then, for a
// module that can receive, the last code.
void IRRemotesV::_load() {
    if (!m_module.hasIrCapability()) {
        m_error = tr("IR receiver is not configured on this module.");
        rebuild();
        return;
    }
    if (m_module.localStatus != WSReconnectStatus::connected || !m_module.hasLocalIp()) {
        // The text is looked up in the ModuleSettingsV translation context, so its translation is
        // shared with that screen. Changing the wording here would lose the match.
        m_error =
            QCoreApplication::translate("ModuleSettingsV", "To change this setting, connect to the device local Wi‑Fi");
        rebuild();
        return;
    }
    // Cleared before setBusy(true), whose rebuild then already removes the old error banner.
    m_error.reset();
    setBusy(true);
    start(readIrCodes(m_ctx, m_module), [this](std::variant<QString, CodeListRead<IRCodeM>> read) {
        if (const QString* error = std::get_if<QString>(&read)) {
            // m_codes is left alone on failure, so codes from an earlier read stay listed below
            // the error banner. m_error must be set before setBusy(false), which draws it.
            m_error = shownErrorText(*error);
            setBusy(false);
            return;
        }
        CodeListRead<IRCodeM>& codes = std::get<CodeListRead<IRCodeM>>(read);
        m_codes = std::move(codes.codes);
        // A reply with too many codes is still a success: the accepted ones are listed, and the
        // notice tells that the rest were left out.
        if (codes.refused > 0)
            notice(tr("The module sent more codes than it can hold; the first %1 are shown").arg(kMostCodesShown), true);
        // A module that can only transmit has no last received code to ask for, so the busy state
        // ends here.
        if (!m_module.hasIrReceiveCapability()) {
            setBusy(false);
            return;
        }
        // The page stays busy through this second request, and the closing setBusy(false) draws
        // the list and the last code together. A failure here is not reported; like a reply that
        // is not an object, it leaves m_last as it was.
        start(sendIr(m_ctx, m_module, JRPC::ir_last_get()), [this](Outcome last) {
            if (last.ok) {
                const Json code = irResultOf(last);
                if (code.is_object()) m_last = IRCodeM::fromMap(code);
            }
            setBusy(false);
        });
    });
}

// Called for every packet of the feed, so it filters step by step: a JSON object, the right
// method, object params, and this page's module as sender. Anything else is ignored without a
// message.
void IRRemotesV::_handleWsData(const HubPacket& packet) {
    const std::shared_ptr<const Json>& doc = packet.message.json;
    if (!doc || !doc->is_object()) return;
    const Json* method = json::find(*doc, "method");
    // The type is tested before get<std::string>(), which throws on a value that is not a string.
    if (!method || !method->is_string() || method->get<std::string>() != "NotifyIRCode") return;
    const Json* params = json::find(*doc, "params");
    if (!params || !params->is_object() || !commands::Security::isFromModule(packet, m_module)) return;
    const IRCodeM code = IRCodeM::fromMap(*params);
    m_last = code;
    // Restarting gives each code a full highlight period. With codes at 0 and 600 ms and
    // kHighlight at 900 ms, the highlight ends at 1500 ms, not at 900.
    m_highlightTimer->stop();
    m_highlightTimer->start(kHighlight);
    if (m_learning) {
        // The module stored the learned code itself: read the list again.
        m_highlightHash = code.hash;
        m_learnTimer->stop();
        // Cleared before _load(), so that its first rebuild already drops the waiting banner and
        // brings the learn button back.
        m_learning = false;
        notice(tr("IR code learned"), false);
        _load();
        return;
    }
    setHighlight(code.hash);
    rebuildTop();
}

// Asks for a name and device, then puts the module into learning. The reply only confirms that
// learning began; the code itself comes later through _handleWsData.
void IRRemotesV::_onLearn() {
    if (!canSendNow() || m_learning) return;
    if (!m_module.hasIrReceiveCapability()) {
        notice(tr("IR receiver is not configured on this module."), true);
        return;
    }
    start(IRNameDialog::ask(tr("Learn IR code"), tr("Learn IR code"), QString(), QString()),
          [this](std::optional<IRNameResult> answer) {
              if (!answer) return;
              // Set before setBusy(true), whose rebuild shows the waiting banner and hides the
              // learn button.
              m_learning = true;
              setBusy(true);
              // Device comes before name here, as in the rename and save requests. Both have the
              // same type, so swapping them would compile unnoticed.
              start(sendIr(m_ctx, m_module, JRPC::ir_learn_start(answer->device, answer->name)),
                    [this](Outcome outcome) {
                        if (outcome.ok) {
                            m_learnTimer->stop();
                            // The window of 45 seconds counts from the module's acceptance, not
                            // from the closing of the dialog.
                            m_learnTimer->start(kLearnWindow);
                        } else {
                            m_learning = false;
                            notice(outcome.error, true);
                        }
                        setBusy(false);
                    });
          });
}

// Reached from the banner's button and from the timeout. The page leaves learning at once, without
// waiting for the reply and without becoming busy.
void IRRemotesV::_cancelLearn() {
    m_learnTimer->stop();
    m_learning = false;
    rebuild();
    // Failures of the cancel are of no use to the user.
    start(sendIr(m_ctx, m_module, JRPC::ir_learn_cancel()), [](Outcome) {});
}

// Shared path of the send, save, rename and delete requests. Requests that change the stored list
// pass reload, so the page shows what the module now holds instead of editing m_codes itself.
void IRRemotesV::runMutation(Json request, QString success, bool reload) {
    setBusy(true);
    start(sendIr(m_ctx, m_module, std::move(request)), [this, success, reload](Outcome outcome) {
        // Ends this request's busy state before _load() starts its own; the other way round, it
        // would clear the flag while the list is still being read.
        setBusy(false);
        if (!outcome.ok) {
            notice(outcome.error, true);
            return;
        }
        notice(success, false);
        if (reload) _load();
    });
}

// The index comes from a card and is checked against the current list before use. A code without a
// usable id is skipped silently, since the request names the code by id.
void IRRemotesV::_onSend(int index) {
    if (!canSendNow() || index < 0 || index >= m_codes.size() || !hasId(m_codes[index])) return;
    if (!m_module.hasIrTransmitCapability()) {
        notice(tr("IR transmitter is not configured on this module."), true);
        return;
    }
    runMutation(JRPC::ir_code_send(*m_codes[index].id), tr("IR code sent"), false);
}

// The request carries no code: the module sends the one it holds as last. m_last only decides
// whether the action is available.
void IRRemotesV::_onSendLast() {
    if (!canSendNow() || !m_last) return;
    if (!m_module.hasIrTransmitCapability()) {
        notice(tr("IR transmitter is not configured on this module."), true);
        return;
    }
    runMutation(JRPC::ir_last_send(), tr("IR code sent"), false);
}

// The last code's own name and device prefill the dialog. Only the edited device and name go into
// the request, not the signal.
void IRRemotesV::_onSaveLast() {
    if (!canSendNow() || !m_last) return;
    const IRCodeM last = *m_last;
    start(IRNameDialog::ask(tr("Save last IR code"), tr("Save"), last.name.value_or(QString()),
                            last.device.value_or(QString())),
          [this](std::optional<IRNameResult> answer) {
              if (!answer || !m_last) return;
              runMutation(JRPC::ir_code_save_last(answer->device, answer->name), tr("Saved"), true);
          });
}

void IRRemotesV::_onCodeAction(int index, CodeAction action) {
    if (m_busy || index < 0 || index >= m_codes.size()) return;
    // Copied, because a reload can replace m_codes while a dialog is open. The later request uses
    // the id from this copy, so it still concerns the code that was chosen even if its index has
    // moved.
    const IRCodeM code = m_codes[index];
    // Details are let through without a link, because onDetails can show the code as listed.
    if (action != CodeAction::details && !m_link->isReachable()) return;
    switch (action) {
    case CodeAction::details: onDetails(code); return;
    case CodeAction::rename:
        start(IRNameDialog::ask(tr("Edit"), tr("Save"), code.name.value_or(QString()), code.device.value_or(QString())),
              [this, code](std::optional<IRNameResult> answer) {
                  if (!answer || !hasId(code)) return;
                  runMutation(JRPC::ir_code_rename(*code.id, answer->device, answer->name), tr("Saved"), true);
              });
        return;
    case CodeAction::remove:
        // Without a dialogs service nobody can confirm, so nothing is deleted.
        if (!hasId(code) || !m_ctx.dialogs) return;
        start(m_ctx.dialogs->confirm(tr("Delete IR code?")), [this, code](bool yes) {
            if (yes) runMutation(JRPC::ir_code_delete(*code.id), tr("IR code deleted"), true);
        });
        return;
    }
}

// Asks the module for the code when it has an id and the link is up, and otherwise shows the
// listed copy. A failed request gives a notice and no sheet.
void IRRemotesV::onDetails(IRCodeM code) {
    if (!hasId(code) || !m_link->isReachable()) {
        setBusy(true);
        start(IRDetailsSheet::present(code), [this] { setBusy(false); });
        return;
    }
    setBusy(true);
    start(sendIr(m_ctx, m_module, JRPC::ir_code_get(*code.id)), [this, code](Outcome outcome) {
        if (!outcome.ok) {
            notice(outcome.error, true);
            setBusy(false);
            return;
        }
        const Json result = irResultOf(outcome);
        // A successful reply without an object falls back to the listed code, so the sheet still
        // opens.
        const IRCodeM shown = result.is_object() ? IRCodeM::fromMap(result) : code;
        // The page stays busy while the sheet is open.
        start(IRDetailsSheet::present(shown), [this] { setBusy(false); });
    });
}

void IRRemotesV::rebuild() {
    rebuildTop();
    m_list->resetRows(int(m_codes.size()));
}

// The new hash is stored before the rows are remade, since codeCard reads m_highlightHash. The
// header is left to the caller.
void IRRemotesV::setHighlight(std::optional<int64_t> hash) {
    const std::optional<int64_t> was = std::exchange(m_highlightHash, hash);
    if (was == hash) return;
    // Only the cards of the codes that light up or go out are made again.
    m_list->remakeRows([&](int row) {
        const std::optional<int64_t> h = m_codes.value(row).hash;
        return (was && h == was) || (hash && h == hash);
    });
}

// Updates the refresh and learn buttons, then builds a whole new header from the current state
// instead of changing the old one. From top to bottom it holds the learning banner, the error
// banner, the last code and the empty text, each only when it applies.
void IRRemotesV::rebuildTop() {
    const bool linked = m_link->isReachable();
    m_refresh->setEnabled(!m_busy && linked);
    m_learn->setVisible(!m_learning);
    // An error also switches learning off, until a new _load() gets far enough to clear it.
    m_learn->setEnabled(!m_busy && linked && !m_error && m_module.hasIrReceiveCapability());
    const bool canSend = m_module.hasIrTransmitCapability();
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    if (m_learning) {
        auto* banner = new CardSurface(host);
        banner->setObjectName(objectName() + QStringLiteral(".learning"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
        row->addWidget(new CircularProgress(banner, 20));
        row->addWidget(irLine(tr("Waiting for an IR code..."), TextStyle::BodyMedium, QFont::Medium,
                              QStringLiteral("text"), banner, false),
                       1);
        QPushButton* cancel = named(makeButton(ButtonKind::Text, QString(), banner), QStringLiteral("cancelLearn"));
        cancel->setText(tr("Cancel"));
        connect(cancel, &QPushButton::clicked, this, [this] { _cancelLearn(); });
        row->addWidget(cancel);
        col->addWidget(banner);
    }
    if (m_error) {
        auto* banner = new CardSurface(host);
        banner->setObjectName(objectName() + QStringLiteral(".error"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
        row->addWidget(new IconBox(
            Glyph::ErrorOutline, 32, 20, [](const ColorScheme& c) { return c.error; }, banner));
        auto* text = irLine(*m_error, TextStyle::BodyMedium, QFont::Normal, QStringLiteral("text"), banner, false);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        QPushButton* again = named(makeButton(ButtonKind::Text, QString(), banner), QStringLiteral("errorRefresh"));
        again->setText(tr("Refresh"));
        again->setEnabled(linked);
        connect(again, &QPushButton::clicked, this, [this] { _load(); });
        row->addWidget(again);
        col->addWidget(banner);
    }
    if (m_last) {
        const IRCodeM last = *m_last;
        // The empty handler gives this card no details action, unlike the cards in the list.
        auto* card = new HighlightCard(m_highlightHash && last.hash == *m_highlightHash, {}, host);
        card->setObjectName(objectName() + QStringLiteral(".last"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(Space::xxs);
        texts->addWidget(
            irLine(tr("Last received IR code"), TextStyle::LabelLarge, QFont::Normal, QStringLiteral("label"), card));
        texts->addWidget(
            irLine(text::forDisplay(last.displayName()), TextStyle::TitleSmall, QFont::DemiBold, QStringLiteral("name"), card, false));
        const QString device = last.device.value_or(QString()).trimmed();
        // With a device, the card shows the device and the detail line; without one, the hash
        // stands in for both. A device of spaces alone counts as none.
        if (!device.isEmpty()) {
            texts->addWidget(irLine(tr("Device") + QStringLiteral(": ") + device, TextStyle::BodySmall, QFont::Normal,
                                    QStringLiteral("device"), card));
            texts->addWidget(
                irLine(last.detailLine(), TextStyle::BodySmall, QFont::Normal, QStringLiteral("detail"), card));
        } else {
            auto* hash = irLine(last.hashHex(), TextStyle::BodySmall, QFont::Normal, QStringLiteral("hash"), card);
            hash->setLeftToRight(true);
            texts->addWidget(hash);
        }
        row->addLayout(texts, 1);
        // A module that cannot transmit gets no send button at all, while a lost link only
        // disables it. Saving needs no transmitter, so that button stays.
        if (canSend) {
            auto* send = named(new IconButton(Glyph::PlayCircle, QString(), card), QStringLiteral("sendLast"));
            send->setToolTip(tr("Send"));
            send->setEnabled(linked);
            connect(send, &QAbstractButton::clicked, this, [this] { _onSendLast(); });
            row->addWidget(send);
        }
        QPushButton* save = named(makeButton(ButtonKind::Outlined, QString(), card), QStringLiteral("saveLast"));
        save->setText(tr("Save"));
        save->setEnabled(linked);
        connect(save, &QPushButton::clicked, this, [this] { _onSaveLast(); });
        row->addWidget(save);
        col->addWidget(card);
    }
    if (m_codes.isEmpty()) {
        auto* empty = new QWidget(host);
        empty->setObjectName(objectName() + QStringLiteral(".empty"));
        auto* e = new QVBoxLayout(empty);
        e->setContentsMargins(Space::xl, Space::xxl, Space::xl, Space::xxl);
        e->addWidget(new IconBox(
                         Glyph::Remote, 64, 36, [](const ColorScheme& c) { return c.onSurfaceVariant; }, empty),
                     0, Qt::AlignHCenter);
        // With an error and no codes, the error is repeated here, so the page does not claim that
        // the module stores nothing when the list could not be read.
        auto* text = irLine(m_error ? *m_error : tr("No IR codes stored. Learn codes from IR remotes first."),
                            TextStyle::BodyMedium, QFont::Normal, QStringLiteral("text"), empty);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        e->addWidget(text);
        col->addWidget(empty);
    }
    m_list->setHeader(host);
}

// Makes the card for one row when the list asks for it. The handlers keep the index, not the code,
// and look it up in m_codes when clicked, so the methods they call check the range again. The
// index must be valid here, as it is used unchecked.
QWidget* IRRemotesV::codeCard(int i) {
    const bool canSend = m_module.hasIrTransmitCapability();
    const IRCodeM& code = m_codes[i];
    auto* card = new HighlightCard(
        m_highlightHash && code.hash == *m_highlightHash, [this, i] { _onCodeAction(i, CodeAction::details); },
        nullptr);
    card->setObjectName(objectName() + QStringLiteral(".code.%1").arg(i));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
    row->addWidget(new IconBox(
        Glyph::Remote, 40, 22, [](const ColorScheme& c) { return c.primary; }, card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    auto* name =
        irLine(text::forDisplay(code.displayName()), TextStyle::TitleSmall, QFont::DemiBold, QStringLiteral("name"), card, false);
    // The Ignored policy makes the layout disregard the name's own width, so a long name cannot
    // stretch the card.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    const QString device = code.device.value_or(QString()).trimmed();
    if (!device.isEmpty())
        texts->addWidget(irLine(tr("Device") + QStringLiteral(": ") + device, TextStyle::BodySmall, QFont::Normal,
                                QStringLiteral("device"), card));
    texts->addWidget(irLine(code.detailLine(), TextStyle::BodySmall, QFont::Normal, QStringLiteral("detail"), card));
    auto* hash = irLine(code.hashHex(), TextStyle::BodySmall, QFont::Normal, QStringLiteral("hash"), card);
    // Keeps the hexadecimal hash reading left to right in right-to-left languages too.
    hash->setLeftToRight(true);
    texts->addWidget(hash);
    row->addLayout(texts, 1);
    if (canSend) {
        auto* send = new IconButton(Glyph::PlayCircle, QStringLiteral("send"), card);
        send->setToolTip(tr("Send"));
        send->setEnabled(m_link->isReachable());
        connect(send, &QAbstractButton::clicked, this, [this, i] { _onSend(i); });
        row->addWidget(send);
    }
    auto* more = new IconButton(Glyph::MoreVert, QStringLiteral("menu"), card);
    // The guarded pointer turns null if the button is destroyed, so the handler never positions
    // the menu by a dead widget.
    QPointer<IconButton> anchor(more);
    connect(more, &QAbstractButton::clicked, this, [this, i, anchor] {
        if (!anchor) return;
        // Editing and deleting are asked of the module.
        const bool linked = m_link->isReachable();
        const QList<MenuEntry<CodeAction>> entries{{CodeAction::details, tr("Device info")},
                                                   {CodeAction::rename, tr("Edit"), linked},
                                                   {CodeAction::remove, tr("Delete"), linked}};
        // The menu opens at the button's lower left corner: for a button 40 high at global (300,
        // 200), that is (300, 240).
        start(PopupMenu::show_menu(anchor->mapToGlobal(QPoint(0, anchor->height())), entries),
              [this, i](std::optional<CodeAction> chosen) {
                  // The entries reflect the link at the time the menu opened. _onCodeAction tests
                  // busy state, range and link again, as they may have changed before the choice;
                  // closing the menu without one does nothing.
                  if (chosen) _onCodeAction(i, *chosen);
              });
    });
    row->addWidget(more);
    return card;
}

}  // namespace halvo
