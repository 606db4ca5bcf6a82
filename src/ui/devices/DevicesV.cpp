#include "ui/devices/DevicesV.h"

#include "core/time/Clock.h"
#include "core/util/AppError.h"
#include "net/commands/Handlers.h"
#include "ui/devices/DeviceCard.h"
#include "ui/devices/DeviceManagerPort.h"
#include "ui/devices/IpAddressDialog.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LazyRowList.h"
#include "ui/kit/PopupMenu.h"
#include "ui/locations/HomeLocationAssignment.h"
#include "ui/nav/ScreenContext.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace halvo {

namespace {

using devices::Filter;

// Used when the caller gives no confirmRemove prompt. An answer without a value counts as No, so
// only an explicit Yes removes.
QCoro::Task<bool> confirmRemoveDialog(QString deviceTitle) {
    ConfirmationOptions o;
    o.title = QCoreApplication::translate("halvo::DevicesV", "Remove?");
    o.destructive = true;
    o.confirmLabel = QCoreApplication::translate("halvo::DevicesV", "Yes");
    o.cancelLabel = QCoreApplication::translate("halvo::DevicesV", "No");
    QCoro::Task<std::optional<bool>> asking = dConfirmation(std::move(deviceTitle), std::move(o));
    const std::optional<bool> yes = co_await std::move(asking);
    co_return yes.value_or(false);
}

QString devicesFailedText(std::exception_ptr e) {
    return QCoreApplication::translate("halvo::DevicesV", "Failed: ") + errorText(std::move(e));
}

// The flows run to their end after the page has closed, so their notices still show.
QCoro::Task<> addByIpFlow(DevicesV::Prompts prompts, QPointer<DeviceManagerPort> port, ICommandUi* ui) {
    // The prompts, the port pointer and the text are held by the coroutine itself, so none of this
    // needs the page. The ui pointer is a plain one and has to outlive the flow.
    QCoro::Task<std::optional<QString>> asking =
        prompts.askIp(QCoreApplication::translate("halvo::DevicesV", "Add by IP"), QString());
    const std::optional<QString> typed = co_await std::move(asking);
    // The port is tested after the dialog, because it can be destroyed while the question is open
    // and the guarded pointer then reads null.
    if (!typed || typed->trimmed().isEmpty() || !port) co_return;
    try {
        QCoro::Task<bool> adding = port->addManualByIp(typed->trimmed());
        const bool stored = co_await std::move(adding);
        // An answer of false means nothing was stored; it gives no success notice and no error
        // either.
        if (stored && ui) ui->snackbar(QCoreApplication::translate("halvo::DevicesV", "Success"));
    } catch (...) {
        if (ui) ui->errorNotice(devicesFailedText(std::current_exception()), std::chrono::seconds(3));
    }
}

// Works on its own copy of the entry, so the comparison below is against the address that was
// passed to the prompt, whatever the list has done since.
QCoro::Task<> changeIpFlow(DevicesV::Prompts prompts, QPointer<DeviceManagerPort> port, ICommandUi* ui,
                           WsListEntry entry) {
    QCoro::Task<std::optional<QString>> asking = prompts.askIp(QStringLiteral("Change IP"), entry.ip);
    const std::optional<QString> typed = co_await std::move(asking);
    const QString ip = typed ? typed->trimmed() : QString();
    // Trimming comes first, so the old address with a space after it counts as unchanged and the
    // module is not contacted.
    if (ip.isEmpty() || ip == entry.ip || !port) co_return;
    try {
        QCoro::Task<bool> changing = port->changeIp(entry.mid, ip);
        if (co_await std::move(changing) && ui)
            ui->snackbar(QCoreApplication::translate("halvo::DevicesV", "Success"));
    } catch (...) {
        if (ui) ui->errorNotice(devicesFailedText(std::current_exception()), std::chrono::seconds(3));
    }
}

// Asks nothing beforehand, so one test of the port at the start is enough; the port is not touched
// after the wait.
QCoro::Task<> refreshFlow(QPointer<DeviceManagerPort> port, ICommandUi* ui, QString mid) {
    if (!port) co_return;
    try {
        QCoro::Task<bool> reading = port->refreshConfig(std::move(mid));
        if (co_await std::move(reading) && ui) ui->snackbar(QCoreApplication::translate("halvo::DevicesV", "Success"));
    } catch (...) {
        if (ui) ui->errorNotice(devicesFailedText(std::current_exception()), std::chrono::seconds(3));
    }
}

// Has no catch of its own: a failure of the removal leaves through the task to whoever started it.
QCoro::Task<> removeFlow(DevicesV::Prompts prompts, QPointer<DeviceManagerPort> port, WsListEntry entry) {
    QCoro::Task<bool> asking = prompts.confirmRemove(devices::deviceTitle(entry));
    if (!co_await std::move(asking) || !port) co_return;
    co_await port->remove(std::move(entry));
}

// Plain text, so characters that look like markup are shown as they are. The colour is read from
// the theme once, so the label keeps it until it is built again.
QLabel* devicesMutedLabel(const QString& text, TextStyle style, const QString& name, QWidget* parent) {
    QLabel* l = makeLabel(text, style, QFont::Normal, name, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Theme::colors().onSurfaceVariant);
    l->setPalette(p);
    return l;
}

// Fixed, untranslated names that end the chips' object names, so a chip can be found in any
// language.
QString devicesFilterKey(Filter f) {
    switch (f) {
    case Filter::all: return QStringLiteral("all");
    case Filter::approved: return QStringLiteral("approved");
    case Filter::discovered: return QStringLiteral("discovered");
    case Filter::hidden: return QStringLiteral("hidden");
    }
    return {};
}

}  // namespace

// Builds the parts that last as long as the page. The header, the chips, the empty view and the
// cards are made again by each rebuild and are not kept here.
DevicesV::DevicesV(const ScreenContext& ctx, DeviceManagerPort* port, Prompts prompts, QWidget* parent)
    : PageBase(QStringLiteral("devicesPage"), parent), m_ctx(ctx), m_port(port), m_ui(ctx.dialogs),
      m_prompts(std::move(prompts)) {
    // Only prompts the caller left empty get a default, so each can be replaced on its own.
    if (!m_prompts.askIp) m_prompts.askIp = askIpAddress;
    if (!m_prompts.confirmRemove) m_prompts.confirmRemove = confirmRemoveDialog;
    if (!m_prompts.copy) m_prompts.copy = [](QString v) { QGuiApplication::clipboard()->setText(v); };

    CScaffold* scaffold = frame();
    auto* holder = new QWidget(scaffold);
    auto* outer = new QVBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_searchField = named(new QLineEdit(holder), QStringLiteral("search"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->addAction(Glyphs::icon(Glyph::Search, Theme::colors().onSurfaceVariant, 18),
                             QLineEdit::LeadingPosition);
    m_searchField->setVisible(false);
    // Runs on each change of the text, also when code sets or clears it; setSearchOpen() and the
    // empty view's Clear button rely on this to refresh the list.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_search = t.trimmed();
        rebuild();
    });
    auto* top = new QVBoxLayout;
    top->setContentsMargins(Space::l, Space::s, Space::l, 0);
    top->setSpacing(Space::s);
    top->addWidget(m_searchField);
    outer->addLayout(top);
    // Only the cards near the view are made: two hundred modules open as fast as ten.
    m_list = new LazyRowList(QStringLiteral("devicesPage.scroll"), holder);
    // The second function gives the list a height for rows that have not been made. makeStandIn()
    // uses the same guess, so both agree.
    m_list->setRowMaker([this](int row) { return makeRow(row); },
                        [this](int row, int) { return guessRowHeight(row); });
    outer->addWidget(m_list, 1);
    scaffold->setBody(holder);
    scaffold->setBodyPadding(QMargins());

    m_searchToggle = new IconButton(Glyph::Search, objectName() + QStringLiteral(".searchToggle"), scaffold);
    connect(m_searchToggle, &QAbstractButton::clicked, this, [this] { setSearchOpen(!m_searchOpen); });
    m_scanButton = new IconButton(Glyph::Refresh, objectName() + QStringLiteral(".scan"), scaffold);
    m_scanButton->setToolTip(QStringLiteral("Scan now"));
    connect(m_scanButton, &QAbstractButton::clicked, this, [this] { start(runScan(), [] {}); });
    m_scanBusy = new CircularProgress(scaffold, 18);
    m_scanBusy->setObjectName(objectName() + QStringLiteral(".scanning"));
    m_addIcon = new IconButton(Glyph::Plus, objectName() + QStringLiteral(".addIp"), scaffold);
    connect(m_addIcon, &QAbstractButton::clicked, this, &DevicesV::addByIpDialog);
    m_overflow = new IconButton(Glyph::MoreVert, objectName() + QStringLiteral(".overflow"), scaffold);
    connect(m_overflow, &QAbstractButton::clicked, this, &DevicesV::openOverflow);
    for (QWidget* w : {static_cast<QWidget*>(m_searchToggle), static_cast<QWidget*>(m_scanButton), m_scanBusy,
                       static_cast<QWidget*>(m_addIcon), static_cast<QWidget*>(m_overflow)})
        scaffold->appBar()->addAction(w);
    m_fab = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".addIpFab"), scaffold, Glyph::Plus);
    connect(m_fab, &QPushButton::clicked, this, &DevicesV::addByIpDialog);
    scaffold->setFloatingActionButton(m_fab);

    // Without a port the page still works and lists nothing. The address and the scan switch are
    // read once here; later the switch state follows toggleMdns(), not the changed signal.
    if (m_port) {
        connect(m_port, &DeviceManagerPort::changed, this, &DevicesV::rebuild);
        m_myIp = m_port->thisComputerIp();
        m_autoScan = m_port->isMdnsEnabled();
    }
    // Comes last: it sets the texts and does the first rebuild, which uses the list, the buttons
    // and the values read from the port above.
    retranslate();
}

// Before the page has a width it is judged as if it were 400 wide.
bool DevicesV::isPhone() const {
    return AdaptiveBreakpoints::sizeClassForWidth(width() > 0 ? width() : 400) == AdaptiveSizeClass::phone;
}

// Only the lasting widgets get their texts here; the rebuild at the end makes the others anew in
// the current language.
void DevicesV::retranslate() {
    frame()->appBar()->setTitle(tr("Devices"));
    m_searchToggle->setToolTip(tr("Search"));
    m_searchField->setPlaceholderText(tr("Search"));
    m_addIcon->setToolTip(tr("Add by IP"));
    m_fab->setText(tr("Add by IP"));
    rebuild();
}

void DevicesV::resizeEvent(QResizeEvent* e) {
    PageBase::resizeEvent(e);
    // Rebuilds only when the layout kind or the column count changes, so dragging the window edge
    // within one layout keeps the cards. A phone layout has one column, so its column count needs
    // no test.
    if (isPhone() != m_phoneLayout || (!m_phoneLayout && gridColumns() != m_columns)) rebuild();
}

void DevicesV::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Find)) {
        setSearchOpen(true);
    } else if (e->key() == Qt::Key_F5 || e->matches(QKeySequence::Refresh)) {
        // Pressing it again during a scan does nothing, as runScan() returns at once while one is
        // running.
        start(runScan(), [] {});
    } else if (e->key() == Qt::Key_Escape && m_searchOpen) {
        setSearchOpen(false);
    } else {
        PageBase::keyPressEvent(e);
        return;
    }
    e->accept();
}

void DevicesV::setSearchOpen(bool open) {
    m_searchOpen = open;
    m_searchField->setVisible(open);
    m_searchToggle->setGlyph(open ? Glyph::Close : Glyph::Search);
    if (open) {
        m_searchField->setFocus();
    } else {
        // Clearing fires textChanged, which empties m_search and rebuilds, so a closed field never
        // goes on narrowing the list. If it was already empty there is no signal and no rebuild.
        m_searchField->clear();
    }
}

void DevicesV::setSearchText(const QString& text) {
    // Opened first, so that the text narrowing the list is visible to the user.
    if (!m_searchOpen) setSearchOpen(true);
    m_searchField->setText(text);
}

void DevicesV::setFilter(Filter f) {
    m_filter = f;
    rebuild();
}

void DevicesV::toggleExpanded(const QString& mid) {
    // The removal answers false when the id was not in the set, and then it is inserted. The set
    // holds ids rather than rows, so a card stays expanded when a rebuild moves it.
    if (!m_expanded.remove(mid)) m_expanded.insert(mid);
    rebuild();
}

// Also called alone by runScan(), so the start and end of a scan don't rebuild the list. With
// auto-scan on, exactly one of button and spinner shows; with it off, neither does. The add icon
// and the floating button replace each other in the same way.
void DevicesV::rebuildAppBar() {
    m_scanButton->setVisible(m_autoScan && !m_scanning);
    m_scanBusy->setVisible(m_autoScan && m_scanning);
    m_addIcon->setVisible(!m_phoneLayout);
    m_fab->setVisible(m_phoneLayout);
    // Under the title; no line while this computer has no address.
    frame()->appBar()->setSubtitle(m_myIp.isEmpty() ? QString() : tr("My IP: ") + ltrIsolated(m_myIp));
}

// The columns are worked out from the width left between the gutters: a page 1200 wide with a
// gutter of 24 has 1152 for its cards.
int DevicesV::gridColumns() const {
    const bool large = AdaptiveBreakpoints::sizeClassForWidth(width()) == AdaptiveSizeClass::largeDesktop;
    const int gutter = int(AdaptiveBreakpoints::gutterForWidth(width()));
    return AdaptiveBreakpoints::gridColumnCount(large ? 3 : 2, width() - 2 * gutter, 360);
}

// Replaces the listing, the header and the rows together. The layout, the listing, the column
// count and the time must be set before the rows are reset, because makeRow() and guessRowHeight()
// read them.
void DevicesV::rebuild() {
    m_phoneLayout = isPhone();
    QString focusedMid;
    // Taken before the rows are reset, since the focused card goes with them. The id finds the
    // same module again even if it has moved.
    if (auto* card = qobject_cast<devices::DeviceCard*>(QApplication::focusWidget())) focusedMid = card->mid();
    const QList<WsListEntry> all = m_port ? m_port->entries() : QList<WsListEntry>();
    const auto connected = [this](const QString& mid) {
        return m_port && m_port->localStatus(mid) == WSReconnectStatus::connected;
    };
    m_listing = devices::computeListing(all, connected, m_search, m_filter);
    rebuildAppBar();

    const int gutter = int(AdaptiveBreakpoints::gutterForWidth(width()));
    // Has to be at least 1: the row arithmetic below divides by it.
    m_columns = m_phoneLayout ? 1 : gridColumns();
    // The wider bottom margin belongs to the phone layout, where the floating button is shown over
    // the page.
    m_list->setRowMargins(QMargins(gutter, Space::s, gutter, m_phoneLayout ? 96 : 24));
    m_list->setRowSpacing(m_phoneLayout ? Space::s : 12);
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(Space::s);
    headerColumn->addWidget(buildHeader());
    headerColumn->addWidget(buildFilterBar());
    m_list->setHeader(header);
    m_list->setEmptyWidget(m_listing.listed.isEmpty() ? buildEmpty() : nullptr);
    // Read once per rebuild, so cards made later while scrolling count their ages from the same
    // moment as the first ones.
    m_now = m_ctx.clock ? m_ctx.clock->now() : Clock::defaultClock().now();
    const int count = int(m_listing.listed.size());
    // Stays -1 when no card had the focus or its module is no longer listed; the loop ends at the
    // first match.
    int at = -1;
    for (int i = 0; !focusedMid.isEmpty() && i < count && at < 0; ++i)
        if (m_listing.listed[i].mid == focusedMid) at = i;
    // The rows are numbered anew: what stood in before stands for nothing now.
    m_standIns.clear();
    m_rowToMake = at < 0 ? -1 : at / m_columns;
    // Rounded up, so a short last line counts as a row: 7 cards in 3 columns give (7 + 2) / 3 = 3
    // rows.
    m_list->resetRows((count + m_columns - 1) / m_columns);
    if (at < 0) {
        m_rowToMake = -1;
        return;
    }
    QPointer<devices::DeviceCard> target;
    QWidget* row = m_list->showRow(at / m_columns);
    // The exemption ends here; left set, it would let a row of that number pass the limit on later
    // turns.
    m_rowToMake = -1;
    if (row) {
        // With one column the row is the card itself. In a grid this cast gives null, and the loop
        // below looks for the card among the line's direct children.
        target = qobject_cast<devices::DeviceCard*>(row);
        for (auto* card : row->findChildren<devices::DeviceCard*>(Qt::FindDirectChildrenOnly))
            if (card->mid() == focusedMid) target = card;
    }
    // The new card is shown on the next turn; the focus follows it there.
    if (target)
        QMetaObject::invokeMethod(
            this,
            [target] {
                // Tested again, as another rebuild may have destroyed the card before this runs.
                if (target) target->setFocus();
            },
            Qt::QueuedConnection);
}

void DevicesV::comeBackNextTurn() {
    if (m_turnPosted) return;
    m_turnPosted = true;
    QMetaObject::invokeMethod(this, &DevicesV::continueCards, Qt::QueuedConnection);
}

void DevicesV::noteCardMade() {
    ++m_turnCards;
    comeBackNextTurn();
}

QWidget* DevicesV::makeStandIn(int row) {
    auto* standIn = new QWidget;
    standIn->setObjectName(QStringLiteral("devicesPage.standIn"));
    // Takes the height the list was told to expect, so the rows below don't shift when it goes in.
    standIn->setFixedHeight(guessRowHeight(row));
    m_standIns.insert(row);
    comeBackNextTurn();
    return standIn;
}

void DevicesV::continueCards() {
    // Cleared before any row is remade: the cards made below must be able to post the following
    // turn.
    m_turnPosted = false;
    m_turnCards = 0;
    if (m_standIns.empty()) return;
    // Rows on screen first, then the others in order.
    const auto [first, last] = m_list->visibleRows();
    // The numbers are copied out because the loop below, and makeRow() within it, change the set
    // while rows are being replaced.
    std::vector<int> order;
    for (int r : m_standIns)
        if (r >= first && r <= last) order.push_back(r);
    for (int r : m_standIns)
        if (r < first || r > last) order.push_back(r);
    for (int r : order) {
        // Rows not reached stay in the set. The cards that used up the limit have already posted
        // another turn, so the work goes on until the set is empty.
        if (m_turnCards >= kCardsPerTurn) break;
        // Taken out before the row is looked up, so a row the list has dropped does not linger
        // here as waiting.
        m_standIns.erase(r);
        // A row the list let go meanwhile is made again when it comes near.
        if (QWidget* w = m_list->rowWidget(r); w && w->objectName() == QLatin1String("devicesPage.standIn"))
            m_list->remakeRow(r);
    }
}

// Each card counts towards the turn's limit. The operation holds a guarded page pointer and its
// own copy of the entry, so it acts on the module as it was when the card was made and does
// nothing once the page is gone.
QWidget* DevicesV::makeCard(const WsListEntry& e) {
    QPointer<DevicesV> self(this);
    noteCardMade();
    return new devices::DeviceCard(
        e, m_port && m_port->localStatus(e.mid) == WSReconnectStatus::connected,
        m_port ? m_port->localStatus(e.mid) : std::nullopt, m_expanded.contains(e.mid), m_now,
        [self, e](devices::CardOp op) {
            if (self) self->cardOp(e, int(op));
        });
}

QWidget* DevicesV::makeRow(int row) {
    // The limit is tested per row, not per card: a grid line begun just below it is finished, so
    // three columns can go two cards over.
    if (m_turnCards >= kCardsPerTurn && row != m_rowToMake) return makeStandIn(row);
    m_standIns.erase(row);
    const int first = row * m_columns;
    // The bare card is the row here. The index is in range because rebuild() gave the list no more
    // rows than there are cards.
    if (m_columns == 1) return makeCard(m_listing.listed[first]);
    // A line of the grid: the cards share its width evenly, a short last line too.
    auto* line = new QWidget;
    auto* cells = new QHBoxLayout(line);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(12);
    for (int i = first; i < first + m_columns; ++i) {
        if (i < m_listing.listed.size()) {
            QWidget* card = makeCard(m_listing.listed[i]);
            // The card must be a direct child of the line, as rebuild() searches only those when
            // it restores the focus.
            card->setParent(line);
            cells->addWidget(card, 1, Qt::AlignTop);
        } else {
            // Fills the empty cells of a short last line with the same share: one card in three
            // columns keeps a third of the width.
            cells->addStretch(1);
        }
    }
    return line;
}

// One expanded card lifts the guess for its whole line, since the tallest card sets the line's
// height.
int DevicesV::guessRowHeight(int row) const {
    const int first = row * m_columns;
    for (int i = first; i < first + m_columns && i < m_listing.listed.size(); ++i)
        if (m_expanded.contains(m_listing.listed[i].mid)) return 360;
    return 132;
}

QWidget* DevicesV::buildHeader() {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("autoScanPanel"));
    const ColorScheme& c = Theme::colors();
    // The rule names this one panel. Labels are QFrames too and would each get the border and
    // background from a rule for the bare type.
    panel->setStyleSheet(QStringLiteral("QFrame#autoScanPanel{background:%1;border:1px solid %2;border-radius:12px;}")
                             .arg(c.surfaceContainerHighest.name(), c.outlineVariant.name()));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(Space::m, Space::sm, Space::m, Space::sm);
    row->setSpacing(Space::m);
    auto* icon = new GlyphWidget(m_autoScan ? Glyph::Wifi : Glyph::CloudOff, 22, panel);
    if (m_autoScan) icon->setColorFn([](const ColorScheme& s) { return s.primary; });
    else icon->setColorFn([](const ColorScheme& s) { return s.onSurfaceVariant; });
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(makeLabel(m_autoScan ? tr("Auto-scan ON") : tr("Auto-scan OFF"), TextStyle::TitleSmall,
                               QFont::DemiBold, objectName() + QStringLiteral(".autoScanTitle"), panel));
    // These are totals over the whole list, so a search does not change them. Three approved with
    // two connected and five undecided reads 2/3 connected, 5 discovered.
    const QString subtitle =
        m_autoScan ? QString::number(m_listing.allApprovedConnected) + u'/' + QString::number(m_listing.allApproved) +
                         QStringLiteral(" connected \u00B7 ") + QString::number(m_listing.allDiscovered) +
                         QStringLiteral(" discovered")
                   : tr("Auto-scan disabled. Add devices manually by IP.");
    texts->addWidget(devicesMutedLabel(subtitle, TextStyle::BodySmall, objectName() + QStringLiteral(".autoScanSubtitle"), panel));
    row->addLayout(texts, 1);
    auto* sw = new WSwitch(panel);
    sw->setObjectName(objectName() + QStringLiteral(".autoScan"));
    sw->setCheckable(true);
    sw->setChecked(m_autoScan);
    // Listens to clicks, so setting the switch from code starts nothing. The argument is the state
    // after the click.
    connect(sw, &QAbstractButton::clicked, this, [this](bool on) { start(toggleMdns(on), [] {}); });
    row->addWidget(sw);
    return panel;
}

QWidget* DevicesV::buildFilterBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, Space::xs, 0, Space::xs);
    row->setSpacing(6);
    const ColorScheme& c = Theme::colors();
    // The count is that of the group after the search, so a chip tells how many cards it would
    // show.
    const auto chip = [&](Filter f, const QString& label, int count) {
        auto* b = new QPushButton(bar);
        b->setObjectName(objectName() + QStringLiteral(".filter.") + devicesFilterKey(f));
        b->setText(label + QStringLiteral("  ") + QString::number(count));
        b->setCheckable(true);
        // The chips are not an exclusive group: a click changes m_filter, and the rebuild makes a
        // new bar in which only the matching chip is checked.
        b->setChecked(m_filter == f);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton{border-radius:16px;padding:6px 14px;font-weight:600;"
                                        "background:%1;border:1px solid %2;color:%3;min-height:24px;}"
                                        "QPushButton:checked{background:%4;border:1px solid %5;color:%6;}"
                                        "QPushButton:focus{border:2px solid %7;}")
                             .arg(c.surfaceContainerHighest.name(), c.outlineVariant.name(), c.onSurface.name(),
                                  c.secondaryContainer.name(), c.outline.name(), c.onSecondaryContainer.name(),
                                  c.primary.name()));
        connect(b, &QPushButton::clicked, this, [this, f] { setFilter(f); });
        row->addWidget(b);
    };
    // The sum of the three groups, hidden ones included, which is what the unfiltered list holds.
    chip(Filter::all, tr("All"), m_listing.approved + m_listing.discovered + m_listing.hidden);
    chip(Filter::approved, tr("My devices"), m_listing.approved);
    chip(Filter::discovered, tr("Network"), m_listing.discovered);
    chip(Filter::hidden, tr("Hidden"), m_listing.hidden);
    row->addStretch(1);
    return bar;
}

// Chooses the message by why nothing is listed. The search is tested first, because with text
// typed the filter alone does not explain an empty list.
QWidget* DevicesV::buildEmpty() {
    auto* box = new QWidget;
    box->setObjectName(objectName() + QStringLiteral(".empty"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(0, 48, 0, 24);
    col->setSpacing(Space::s);
    col->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Glyph icon = Glyph::Grid;
    QString title, hint;
    QList<QPushButton*> buttons;
    const auto button = [&](ButtonKind kind, const QString& name, Glyph g, const QString& text,
                            std::function<void()> fn) {
        QPushButton* b = makeButton(kind, objectName() + u'.' + name, box, g);
        b->setText(text);
        connect(b, &QPushButton::clicked, this, std::move(fn));
        buttons.append(b);
    };
    const QString sameWifi = tr("Phone and device are connected to the same Wi-Fi network.");
    const QString disabled = tr("Auto-scan disabled. Add devices manually by IP.");
    const auto scan = [this] { start(runScan(), [] {}); };
    if (!m_search.isEmpty()) {
        icon = Glyph::Search;
        title = tr("No devices found.");
        // Empties the text but leaves the field open; the change signal then rebuilds the list.
        button(ButtonKind::Text, QStringLiteral("clearSearch"), Glyph::None, tr("Clear"),
               [this] { m_searchField->clear(); });
    } else if (m_filter == Filter::hidden) {
        icon = Glyph::EyeOff;
        title = tr("Hidden");
        hint = tr("No hidden devices.");
    } else if (m_filter == Filter::discovered) {
        icon = Glyph::Wifi;
        title = tr("No new devices found yet.");
        // The hint fits the button below it: with scanning on it speaks of the network and offers
        // a scan, with it off it offers to turn scanning on.
        hint = m_autoScan ? sameWifi : disabled;
        if (m_autoScan)
            button(ButtonKind::Filled, QStringLiteral("scanNow"), Glyph::Refresh, QStringLiteral("Scan now"), scan);
        else
            button(ButtonKind::Filled, QStringLiteral("autoScanOn"), Glyph::Wifi, tr("Auto-scan ON"),
                   [this] { start(toggleMdns(true), [] {}); });
    } else {
        // Shared by the filters for all and for approved devices. Adding by address is offered in
        // both scan states, as it does not depend on discovery.
        title = tr("No devices found.");
        hint = m_autoScan ? sameWifi : disabled;
        button(ButtonKind::Outlined, QStringLiteral("emptyAddIp"), Glyph::Plus, tr("Add by IP"),
               [this] { addByIpDialog(); });
        if (m_autoScan) button(ButtonKind::Outlined, QStringLiteral("emptyScan"), Glyph::Refresh, tr("Scan"), scan);
    }
    auto* circle = new QFrame(box);
    circle->setFixedSize(84, 84);
    circle->setStyleSheet(QStringLiteral("background:%1;border-radius:42px;")
                              .arg(Theme::colors().surfaceContainerHighest.name()));
    auto* glyph = new GlyphWidget(icon, 38, circle);
    glyph->setColorFn([](const ColorScheme& s) { return s.onSurfaceVariant; });
    // Centred by hand, without a layout: (84 - 38) / 2 = 23.
    glyph->move(23, 23);
    col->addWidget(circle, 0, Qt::AlignHCenter);
    QLabel* t = makeLabel(title, TextStyle::TitleMedium, QFont::DemiBold, objectName() + QStringLiteral(".emptyTitle"), box);
    t->setAlignment(Qt::AlignCenter);
    col->addWidget(t);
    if (!hint.isEmpty()) {
        QLabel* h = devicesMutedLabel(hint, TextStyle::BodyMedium, objectName() + QStringLiteral(".emptyHint"), box);
        h->setAlignment(Qt::AlignCenter);
        col->addWidget(h);
    }
    // The hidden filter offers no action, so it gets no button row.
    if (!buttons.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::s);
        row->addStretch(1);
        for (QPushButton* b : buttons) row->addWidget(b);
        row->addStretch(1);
        col->addLayout(row);
    }
    return box;
}

// The operation comes as an int, so its value must be one of CardOp.
void DevicesV::cardOp(const WsListEntry& e, int op) {
    switch (devices::CardOp(op)) {
    case devices::CardOp::toggle: toggleExpanded(e.mid); break;
    case devices::CardOp::approve: setShow(e.mid, true); break;
    case devices::CardOp::hide: setShow(e.mid, false); break;
    // Restoring takes the decision back instead of approving: the entry becomes undecided and
    // returns to the discovered group.
    case devices::CardOp::restore: setShow(e.mid, std::nullopt); break;
    case devices::CardOp::refresh: refreshConfig(e.mid); break;
    case devices::CardOp::copyId: copy(e.mid, QStringLiteral("ID")); break;
    case devices::CardOp::copyIp: copy(e.ip, QStringLiteral("IP")); break;
    case devices::CardOp::changeIp: changeIpDialog(e); break;
    case devices::CardOp::remove: confirmRemove(e); break;
    }
}

QCoro::Task<> DevicesV::runScan() {
    // One scan at a time for the page. The flag is set before the first wait, so a second call
    // made meanwhile ends here.
    if (m_scanning) co_return;
    m_scanning = true;
    rebuildAppBar();
    QPointer<DevicesV> self(this);
    // A failure is kept until the busy state is undone; thrown straight away it would leave the
    // spinner on and block later scans.
    std::exception_ptr failure;
    try {
        if (m_port) co_await m_port->scanOnce();
    } catch (...) {
        failure = std::current_exception();
    }
    // The page may close during either wait, and its members must not be touched after that. A
    // kept failure is then dropped with it.
    if (!self) co_return;
    Clock& clock = m_ctx.clock ? *m_ctx.clock : Clock::defaultClock();
    // Waits after a failed scan too, so the spinner stays for at least this time even when the
    // scan ends at once.
    co_await clock.sleep(kScanSettle);
    if (!self) co_return;
    m_scanning = false;
    rebuildAppBar();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> DevicesV::toggleMdns(bool on) {
    QPointer<DevicesV> self(this);
    // If this throws, the lines below don't run and m_autoScan keeps its old value.
    if (m_port) co_await m_port->setMdnsEnabled(on);
    if (!self) co_return;
    // Set before the rebuild, as the header, the empty view and the scan button all read it.
    m_autoScan = on;
    rebuild();
    // Comes after the rebuild, so the app bar already counts scanning as on and can show the
    // spinner.
    if (on) co_await runScan();
}

// The flow gets copies of the prompts and the port pointer and never the page itself, which lets
// it finish after the page has closed. The two starters below and confirmRemove() do the same.
void DevicesV::addByIpDialog() { start(addByIpFlow(m_prompts, m_port, m_ui), [] {}); }

void DevicesV::changeIpDialog(const WsListEntry& entry) { start(changeIpFlow(m_prompts, m_port, m_ui, entry), [] {}); }

void DevicesV::refreshConfig(const QString& mid) { start(refreshFlow(m_port, m_ui, mid), [] {}); }

void DevicesV::copy(const QString& value, const QString& label) {
    // An entry without an address leaves the clipboard as it was and shows no notice.
    if (value.isEmpty()) return;
    m_prompts.copy(value);
    if (m_ui) m_ui->snackbar(label + QStringLiteral(" copied"));
}

void DevicesV::confirmRemove(const WsListEntry& entry) { start(removeFlow(m_prompts, m_port, entry), [] {}); }

// Does not touch the list itself: the card moves to its new group when the port reports a change
// and rebuild() runs.
void DevicesV::setShow(const QString& mid, std::optional<bool> show) {
    if (m_port) start(m_port->setShow(mid, show), [] {});
}

void DevicesV::openOverflow() {
    // Each row is a fixed key with a translated label, so the choice below does not depend on the
    // language.
    QList<MenuEntry<QString>> entries;
    entries.append({QStringLiteral("mdns"), m_autoScan ? tr("Auto-scan ON") : tr("Auto-scan OFF")});
    entries.append({QStringLiteral("addIp"), tr("Add by IP")});
    const QPoint at = m_overflow->mapToGlobal(QPoint(0, m_overflow->height()));
    // Captures nothing and takes its arguments by value. The closure is gone when this method
    // returns while the menu is still open, so a captured variable would no longer exist when the
    // coroutine resumes.
    auto choose = [](QPoint pos, QList<MenuEntry<QString>> list) -> QCoro::Task<std::optional<QString>> {
        QCoro::Task<std::optional<QString>> t = PopupMenu::show_menu(pos, std::move(list));
        co_return co_await std::move(t);
    };
    // A menu closed without a choice gives no key, which equals neither name, so nothing happens.
    start(choose(at, std::move(entries)), [this](std::optional<QString> key) {
        // The state is read when the row is chosen, not when the menu was opened, so a switch made
        // in between is respected.
        if (key == QStringLiteral("mdns")) start(toggleMdns(!m_autoScan), [] {});
        else if (key == QStringLiteral("addIp")) addByIpDialog();
    });
}

}  // namespace halvo
