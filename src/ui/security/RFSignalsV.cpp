/*
 * Shows one module's stored RF codes below a card with the last received code, and lets the user
 * save, rename and delete codes. _load reads the library, decoding it on a worker thread, into
 * m_codes; rebuild then sets the row count, and the list asks codeCard for the rows it needs.
 * Received packets set m_last, m_lastAt and a timed highlight and leave m_codes alone. Requests go
 * out through sendRf with m_busy set while they run. Cards hold their row number, so a change to
 * m_codes must be followed by rebuild.
 */
#include "ui/security/RFSignalsV.h"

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
#include "ui/page/ModulePage.h"
#include "ui/security/CodeDialogs.h"
#include "ui/security/SecurityParts.h"
#include "ui/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <variant>
#include <QVBoxLayout>

namespace halvo {

namespace {

constexpr std::chrono::seconds kRfNotice{3};

// The arguments are taken by value because the coroutine can outlive the call that started it;
// references to the caller's objects could dangle after the first suspension. A context without
// commands gives a failed outcome, so callers handle it like any other failed request.
QCoro::Task<Outcome> sendRf(ScreenContext ctx, ModuleVM module, Json request) {
    if (!ctx.commands) co_return Outcome::failure(commands::Security::connectionErrorEnglish());
    co_return co_await ctx.commands->security().rfRequest(std::move(module), std::move(request));
}

// The module's code library: the failure's text, or the codes not hidden, read off the UI
// thread (a library may hold tens of thousands).
QCoro::Task<std::variant<QString, CodeListRead<RFCodeM>>> readCodes(ScreenContext ctx, ModuleVM module) {
    Outcome outcome = co_await sendRf(ctx, std::move(module), JRPC::rf_codes_get_all());
    if (!outcome.ok) co_return outcome.error;
    // The whole outcome moves into the job, since params points into its reply and must stay valid
    // on the other thread. A reply without "params" is read as a default Json.
    auto work = [outcome = std::move(outcome)]() -> std::variant<QString, CodeListRead<RFCodeM>> {
        const Json* params = outcome.reply ? json::find(*outcome.reply, "params") : nullptr;
        // An AppError becomes the text alternative here, so _load sees a failed request and an
        // unreadable reply in the same form.
        try {
            CodeListRead<RFCodeM> read = readCodeList<RFCodeM>(params ? *params : Json(), "rf.codes_get_all");
            // Hidden codes are dropped before the list reaches the page. Row numbers therefore
            // count only visible codes, and _savedLastCode does not find a hidden one.
            read.codes.removeIf([](const RFCodeM& code) { return code.hidden; });
            return read;
        } catch (const AppError& e) {
            return e.message();
        }
    };
    // Awaited by name: an init-capture inside the awaited expression is destroyed twice.
    QCoro::Task<std::variant<QString, CodeListRead<RFCodeM>>> reading = runOffThread(std::move(work));
    co_return co_await std::move(reading);
}

// One stored code: icon, name, detail line, and the edit and delete buttons.
class RFCodeCard final : public HighlightCard {
public:
    // Highlight and changeable are fixed when the card is made. To show a new state the page makes
    // the card again, as setHighlight and the link's changed handler do.
    RFCodeCard(const RFCodeM& code, bool highlighted, bool changeable, std::function<void()> edit,
               std::function<void()> remove, QWidget* parent)
        : HighlightCard(highlighted, {}, parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m, Space::s, Space::m);
        row->setSpacing(Space::m);
        row->addWidget(new IconBox(
            Glyph::Remote, 40, 22, [](const ColorScheme& c) { return c.primary; }, this));
        auto* col = new QVBoxLayout;
        col->setSpacing(Space::xxs);
        auto* name = new TintLabel(
            text::forDisplay(code.displayName()), Theme::font(TextStyle::TitleSmall, QFont::DemiBold),
            [](const ColorScheme& c) { return c.onSurface; }, this);
        name->setObjectName(QStringLiteral("name"));
        col->addWidget(name);
        if (const QString detail = code.detailLine(); !detail.isEmpty()) {
            auto* d = new TintLabel(
                detail, Theme::font(TextStyle::BodySmall), [](const ColorScheme& c) { return c.onSurfaceVariant; },
                this);
            d->setObjectName(QStringLiteral("detail"));
            col->addWidget(d);
        }
        row->addLayout(col, 1);
        auto* editButton = new IconButton(Glyph::Pencil, QStringLiteral("edit"), this);
        editButton->setColorFn([](const ColorScheme& c) { return c.primary; });
        editButton->setToolTip(QStringLiteral("Edit"));
        auto* deleteButton = new IconButton(Glyph::Trash, QStringLiteral("delete"), this);
        deleteButton->setColorFn([](const ColorScheme& c) { return c.error; });
        deleteButton->setToolTip(QStringLiteral("Delete"));
        editButton->setEnabled(changeable);
        deleteButton->setEnabled(changeable);
        row->addWidget(editButton);
        row->addWidget(deleteButton);
        QObject::connect(editButton, &QAbstractButton::clicked, this, std::move(edit));
        QObject::connect(deleteButton, &QAbstractButton::clicked, this, std::move(remove));
    }
};

}  // namespace

RFSignalsV::RFSignalsV(const ScreenContext& ctx, const ModuleVM& module)
    : PageBase(QStringLiteral("rfSignalsPage")), m_ctx(ctx), m_module(module),
      m_link(new ModuleLinkLine(ctx, module.mid, this)) {
    frame()->appBar()->setTitle(QStringLiteral("RF Signals"));
    // A module may keep tens of thousands of codes: only the cards near the view are made.
    m_list = new LazyRowList(objectName() + QStringLiteral(".scroll"));
    m_list->setRowMargins(QMargins(Space::l, Space::s, Space::l, Space::l + Space::l));
    m_list->setRowSpacing(Space::s);
    m_list->setMaxRowWidth(840);
    m_list->setRowMaker([this](int row) { return codeCard(row); }, [](int, int) { return 72; });
    frame()->setBody(m_link->over(m_list));
    // Reachability enables the save button in the header and the edit and delete buttons on the
    // cards, so the top is rebuilt and every row is marked for remaking.
    connect(m_link, &ModuleLinkLine::changed, this, [this] {
        rebuildTop();
        m_list->remakeRows([](int) { return true; });
    });
    // _handleWsData and rebuildTop choose their clock the same way. Keep the three in step, or the
    // age of the last code would be the difference between two unrelated clocks.
    Clock* clock = ctx.clock ? ctx.clock : &Clock::defaultClock();
    if (ctx.packets) connect(ctx.packets, &PacketFeed::packet, this, &RFSignalsV::_handleWsData);
    m_highlightTimer = clock->createTimer(this);
    m_highlightTimer->setSingleShot(true);
    connect(m_highlightTimer, &Timer::timeout, this, [this] { setHighlight(std::nullopt); });
    // The reception line ages between codes.
    m_redrawTimer = clock->createTimer(this);
    // Redraws come every 30 s, so the line moves in steps: if a tick falls 5 s after a code it
    // reads "Received just now", and the next one, at 35 s, reads "Received 35s ago".
    connect(m_redrawTimer, &Timer::timeout, this, [this] {
        if (m_lastAt) rebuildTop();
    });
    m_redrawTimer->start(kRedraw);
    // The first rebuild gives the page its reception card before the library is read. It needs
    // m_list and m_link, so both calls stay at the end of the constructor.
    rebuild();
    _load();
}

// Each unit is cut down, not rounded: 9.9 s counts as 9 and reads "just now", 119 s reads "1m ago"
// and 7199 s reads "1h ago". A negative time also falls in the first range.
QString RFSignalsV::_lastReceivedLabel(std::optional<std::chrono::microseconds> elapsed) {
    using namespace std::chrono;
    if (!elapsed) return QStringLiteral("No RF code received yet");
    const int64_t s = duration_cast<seconds>(*elapsed).count();
    if (s < 10) return QStringLiteral("Received just now");
    if (s < 60) return QStringLiteral("Received %1s ago").arg(s);
    if (s < 3600) return QStringLiteral("Received %1m ago").arg(s / 60);
    if (s < 86400) return QStringLiteral("Received %1h ago").arg(s / 3600);
    return QStringLiteral("Received %1d ago").arg(s / 86400);
}

std::optional<RFCodeM> RFSignalsV::_savedLastCode() const {
    // This test is needed because a stored entry may lack a code, and two empty optionals compare
    // equal: without it, such an entry would pass as the saved last code. A received code of 0 is
    // still a value and gets past it.
    if (!m_last) return std::nullopt;
    for (const RFCodeM& c : m_codes)
        if (c.code == m_last) return c;
    return std::nullopt;
}

// The buttons follow the link but not m_busy, so this check at the start of _saveLast, _rename and
// _delete is what turns down a press while a request runs.
bool RFSignalsV::canChange() const { return !m_busy && m_link->isReachable(); }

// A plain flag, not a count: one call with false ends the busy state however many calls with true
// came before.
void RFSignalsV::setBusy(bool busy) {
    m_busy = busy;
    frame()->setBusy(busy);
}

void RFSignalsV::notice(const QString& text, bool error) {
    if (!m_ctx.dialogs) return;
    if (error) m_ctx.dialogs->errorNotice(shownErrorText(text), kRfNotice);
    else m_ctx.dialogs->snackbar(text);
}

void RFSignalsV::_load() {
    // Without this capability no request is sent; the error takes the place of the list.
    if (!m_module.hasRfCodeLibraryCapability()) {
        m_error = QStringLiteral("RF receiver is not configured");
        rebuild();
        return;
    }
    setBusy(true);
    m_error.reset();
    // A failed read leaves the old entries in m_codes, but rebuild gives the list no rows while
    // m_error is set.
    start(readCodes(m_ctx, m_module), [this](std::variant<QString, CodeListRead<RFCodeM>> read) {
        if (const QString* error = std::get_if<QString>(&read)) {
            m_error = shownErrorText(*error);
        } else {
            CodeListRead<RFCodeM>& codes = std::get<CodeListRead<RFCodeM>>(read);
            m_codes = std::move(codes.codes);
            // Refused codes do not make the read fail: the codes that were read are shown, and the
            // notice says that the list is cut.
            if (codes.refused > 0)
                notice(QStringLiteral("The module sent more codes than it can hold; the first %1 are shown")
                           .arg(kMostCodesShown),
                       true);
        }
        setBusy(false);
        rebuild();
    });
}

void RFSignalsV::_handleWsData(const HubPacket& packet) {
    if (!packet.message.json) return;
    const std::optional<int64_t> code = commands::Security::rfCodeOf(*packet.message.json);
    // The test is for a missing code, not for zero, so code 0 is accepted. Codes reported by other
    // modules are ignored.
    if (!code || !commands::Security::isFromModule(packet, m_module)) return;
    Clock* clock = m_ctx.clock ? m_ctx.clock : &Clock::defaultClock();
    m_last = code;
    m_lastAt = clock->now();
    // Each code restarts the full 900 ms. With codes at 0 ms and 500 ms the highlight ends at 1400
    // ms, even when both are the same code and setHighlight has nothing to redraw.
    m_highlightTimer->stop();
    m_highlightTimer->start(kHighlight);
    setHighlight(code);
    rebuildTop();
}

void RFSignalsV::_saveLast() {
    if (!canChange() || !m_last || _savedLastCode()) return;
    // Copied because another packet may replace m_last while the dialog is open. The request then
    // uses the code the dialog returns.
    const int64_t code = *m_last;
    // The dialog's message callback may run after the page is gone; the QPointer is null by then
    // and the message is dropped.
    QPointer<RFSignalsV> self(this);
    start(RFCodeDialog::ask(code, QString(), QString(), false,
                            [self](QString t) {
                                if (self) self->notice(t, true);
                            }),
          [this](std::optional<RFEditValues> values) {
              if (!values || !values->code) return;
              runSave(JRPC::rf_code_upsert(*values->code, values->device, values->name));
          });
}

void RFSignalsV::_rename(int index) {
    if (!canChange() || index < 0 || index >= m_codes.size()) return;
    // A copy, not a reference or the index: m_codes may be replaced while the dialog is open, and
    // the answer must still apply to the entry the user picked.
    const RFCodeM code = m_codes[index];
    // Without a code or an id the module could not tell which code to rename.
    if (!code.rid && !code.code) {
        notice(QStringLiteral("RF code is required"), true);
        return;
    }
    QPointer<RFSignalsV> self(this);
    start(RFCodeDialog::ask(code.code, code.name.value_or(QString()), code.device.value_or(QString()),
                            code.rid.has_value(),
                            [self](QString t) {
                                if (self) self->notice(t, true);
                            }),
          [this, code](std::optional<RFEditValues> values) {
              if (!values) return;
              // The code shown in the dialog is not sent: the rid names the code where it can.
              runSave(JRPC::rf_code_rename(code.code, values->device, code.rid, values->name));
          });
}

void RFSignalsV::runSave(Json request) {
    setBusy(true);
    start(sendRf(m_ctx, m_module, std::move(request)), [this](Outcome outcome) {
        // Busy must end before _load, which sets it again for its own read. In the other order the
        // page would count as idle while the library is still being read.
        setBusy(false);
        if (!outcome.ok) {
            notice(outcome.error, true);
            return;
        }
        // The library is read again instead of patched, so the list shows what the module now
        // holds. A failed save returns earlier and leaves the list as it was.
        _load();
        notice(QStringLiteral("RF code saved"), false);
    });
}

void RFSignalsV::_delete(int index) {
    // Deleting needs the user's confirmation, so without dialogs nothing is deleted.
    if (!canChange() || index < 0 || index >= m_codes.size() || !m_ctx.dialogs) return;
    const RFCodeM code = m_codes[index];
    if (!code.rid && !code.code) {
        notice(QStringLiteral("RF code is required"), true);
        return;
    }
    start(m_ctx.dialogs->confirm(QStringLiteral("Delete ") + text::forDisplay(code.displayName()) + u'?'), [this, code](bool yes) {
        if (!yes) return;
        setBusy(true);
        start(sendRf(m_ctx, m_module, JRPC::rf_code_delete(code.code, code.rid)), [this, code](Outcome outcome) {
            setBusy(false);
            if (!outcome.ok) {
                notice(outcome.error, true);
                return;
            }
            // Matches by rid when there is one: of two entries with code 1234 and rids 7 and 8,
            // deleting the first leaves the second. Without a rid, every entry with that code
            // goes. The check above for an entry with neither keeps this from matching all entries
            // that lack a code.
            m_codes.removeIf([&code](const RFCodeM& c) { return code.rid ? c.rid == code.rid : c.code == code.code; });
            // Later entries have moved up by at least one, so their cards must be made again with
            // new row numbers.
            rebuild();
            notice(QStringLiteral("RF code deleted"), false);
        });
    });
}

void RFSignalsV::setHighlight(std::optional<int64_t> code) {
    // m_highlight takes its new value before the rows are remade, because codeCard reads it.
    const std::optional<int64_t> was = std::exchange(m_highlight, code);
    if (was == code) return;
    // Only the cards of the codes that light up or go out are made again.
    m_list->remakeRows([&](int row) {
        // value() gives a default entry for a row out of range. The tests on was and code below
        // keep entries without a code from matching an empty highlight. Going from 100 to 200
        // remakes the cards of both codes; when the timer ends, only those of 200.
        const std::optional<int64_t> c = m_codes.value(row).code;
        return (was && c == was) || (code && c == code);
    });
}

// The index must be valid, which holds as long as rebuild sets the row count from m_codes. The
// card is made without a parent and handed to the list.
QWidget* RFSignalsV::codeCard(int i) {
    const RFCodeM& code = m_codes[i];
    auto* item = new RFCodeCard(
        code, m_highlight && code.code == m_highlight, m_link->isReachable(), [this, i] { _rename(i); },
        [this, i] { _delete(i); }, nullptr);
    item->setObjectName(objectName() + QStringLiteral(".code.%1").arg(i));
    return item;
}

void RFSignalsV::rebuild() {
    rebuildTop();
    m_list->resetRows(m_error ? 0 : int(m_codes.size()));
}

// Builds new widgets on each call, so keep no pointers to the old ones. Either the header or the
// empty widget is set and the other cleared, so the error and the reception card do not appear
// together.
void RFSignalsV::rebuildTop() {
    if (m_error) {
        auto* host = new QWidget;
        auto* col = new QVBoxLayout(host);
        auto* text = new TintLabel(
            *m_error, Theme::font(TextStyle::BodyLarge), [](const ColorScheme& c) { return c.onSurfaceVariant; }, host);
        text->setObjectName(objectName() + QStringLiteral(".error"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        col->addStretch(1);
        col->addWidget(text);
        col->addStretch(1);
        m_list->setHeader(nullptr);
        m_list->setEmptyWidget(host);
        return;
    }
    m_list->setEmptyWidget(nullptr);
    auto* host = new QWidget;
    auto* col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Space::s);
    // The reception card.
    auto* card = new CardSurface(host);
    card->setObjectName(objectName() + QStringLiteral(".last"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xs);
    texts->addWidget(new TintLabel(
        QStringLiteral("Last RF"), Theme::font(TextStyle::LabelLarge),
        [](const ColorScheme& c) { return c.onSurfaceVariant; }, card));
    auto* value = new TintLabel(
        m_last ? QString::number(*m_last) : QStringLiteral("No capture"),
        Theme::font(TextStyle::HeadlineSmall, QFont::Bold), [](const ColorScheme& c) { return c.onSurface; }, card);
    value->setObjectName(QStringLiteral("code"));
    value->setLeftToRight(true);
    texts->addWidget(value);
    Clock* clock = m_ctx.clock ? m_ctx.clock : &Clock::defaultClock();
    // With no reception time the label gets an empty value and says that no code has come yet. A
    // code from 320 s ago reads "Received 5m ago".
    auto* when = new TintLabel(
        _lastReceivedLabel(m_lastAt ? std::optional<std::chrono::microseconds>(clock->now() - *m_lastAt)
                                    : std::nullopt),
        Theme::font(TextStyle::BodySmall), [](const ColorScheme& c) { return c.onSurfaceVariant; }, card);
    when->setObjectName(QStringLiteral("received"));
    texts->addWidget(when);
    // Looked up once, so that the "Saved as" line and the button's style, text, icon and state
    // agree.
    const std::optional<RFCodeM> saved = _savedLastCode();
    if (saved) {
        auto* as = new TintLabel(
            QStringLiteral("Saved as ") + saved->displayName(), Theme::font(TextStyle::BodySmall),
            [](const ColorScheme& c) { return c.primary; }, card);
        as->setObjectName(QStringLiteral("savedAs"));
        texts->addWidget(as);
    }
    row->addLayout(texts, 1);
    QPushButton* save = named(makeButton(saved ? ButtonKind::Outlined : ButtonKind::Filled, QString(), card),
                              QStringLiteral("saveLast"));
    save->setText(saved ? QStringLiteral("Saved") : QStringLiteral("Save last"));
    save->setIcon(Glyphs::icon(saved ? Glyph::Check : Glyph::Plus,
                               saved ? Theme::colors().primary : Theme::colors().onPrimary, Size::iconM));
    // Off when there is no code, when it is already stored or when the module cannot be reached. A
    // running request does not disable it; _saveLast checks that itself.
    save->setEnabled(m_last && !saved && m_link->isReachable());
    connect(save, &QPushButton::clicked, this, [this] { _saveLast(); });
    row->addWidget(save, 0, Qt::AlignVCenter);
    col->addWidget(card);
    // This hint is part of the header, below the reception card, because the list's empty widget
    // is used for errors alone.
    if (m_codes.isEmpty()) {
        auto* empty = new TintLabel(
            QStringLiteral("No RF codes saved. Receive a code and save it."), Theme::font(TextStyle::BodyMedium),
            [](const ColorScheme& c) { return c.onSurfaceVariant; }, host);
        empty->setObjectName(objectName() + QStringLiteral(".empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        col->addSpacing(Space::xxl);
        col->addWidget(empty);
    }
    m_list->setHeader(host);
}

}  // namespace halvo
