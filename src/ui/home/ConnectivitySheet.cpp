/*
 * Turns one module's last known state and the hub's link inputs into a verdict, rows of status and
 * a modal sheet around them. The static functions judge and word the state without creating
 * widgets; rebuild() calls them and lays out the result with the row helpers. Everything visible
 * hangs under m_content, which is thrown away and made again when the links or the language
 * change, so no pointer into it may outlive a rebuild. The module is a copy taken at construction:
 * a link change brings new inputs, not new module fields. showDeviceConnectivitySheet() puts the
 * widget in an overlay and waits until that closes.
 */
#include "ui/home/ConnectivitySheet.h"

#include "core/time/Clock.h"
#include "core/util/LocalText.h"
#include "ui/kit/RelativeTime.h"
#include "ui/home/SignalPercent.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Kit.h"
#include "ui/theme/Theme.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace halvo {

namespace {

// The degraded-data flag counts only from this firmware on. The reason, the summary and the glyph
// all ask for it before they read gprsDataDegraded(), so the three stay in agreement.
const QString kGprsHealthFirmware = QStringLiteral("4.67+153");

// Text colour and font are fixed when the label is made. Wrapping is on by default; a caller that
// needs one line turns it off afterwards, as chainRow() does for its value.
QLabel* label(const QString& text, TextStyle style, int weight, const QColor& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    // At the reading start also when the text itself runs the other way (untranslated
    // words, ids).
    l->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                    (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    l->setFont(Theme::font(style, weight));
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// Wi-Fi is the one kind given a level here, 3, because this icon stands for the transport in
// general and not for a measured signal. The measured one is drawn by transportRow().
QWidget* glyphIcon(GlyphKind kind, const QColor& color, QWidget* parent) {
    return new TransportGlyph({kind, kind == GlyphKind::wifi ? 3 : 0, true, GlyphFault::none, color, 18}, parent);
}

// The colour is passed as a function of the scheme, not as a value, so the glyph can ask for it
// again when it paints under another theme.
GlyphWidget* kitIcon(Glyph g, GlyphWidget::ColorFn color, QWidget* parent, int size = 18) {
    auto* w = new GlyphWidget(g, size, parent);
    w->setColorFn(color);
    return w;
}

}  // namespace

// Two questions in turn: is there a path at all, and if it is a local one, is the internet side
// known to be down. Remote reachability alone ends at cloud; local and localAndRemote both leave
// the switch for the second question.
Reach ConnectivitySheet::_reachFor(const ModuleVM& vm, const LinkInputs& in, std::optional<Micros> now) {
    switch (vm.resolveReachability(in.backendConnected, in.backendConnectedAt, in.directConnected(), now)) {
    case DeviceReachability::unreachable: return Reach::unreachable;
    case DeviceReachability::remote: return Reach::cloud;
    case DeviceReachability::local:
    case DeviceReachability::localAndRemote: break;
    }
    // Both conditions are needed for localOnly. A module with a direct link, cloud access
    // configured and presence disconnected gets the warning; with presence unknown, or with cloud
    // access not configured, the same module stays local.
    if (vm.effectiveCloudPresence(in.backendConnected, in.backendConnectedAt, now) == CloudPresence::disconnected &&
        vm.isCloudAccessConfigured(now))
        return Reach::localOnly;
    return Reach::local;
}

// Returns the first broken link, checked from the modem outwards, because the later flags mean
// little once an earlier one has failed. With no SIM card and no registration the answer is the
// missing card, not the coverage. Empty means that nothing known explains the silence, and
// rebuild() then uses a general sentence.
std::optional<QString> ConnectivitySheet::_lastReportedReason(const ModuleVM& vm) {
    if (vm.hasSimHardware() && vm.simStatusFlags) {
        const SimStatusFlags& sim = *vm.simStatusFlags;
        if (!sim.modemOk()) return tr("The cellular modem is not responding.");
        if (!sim.simReady()) return tr("No SIM card is detected.");
        if (!sim.netRegistered()) return tr("The SIM has no network coverage.");
        if (!sim.gprsConnected()) return tr("The SIM has signal but no data connection — usually credit or APN.");
        if (vm.firmwareAtLeast(kGprsHealthFirmware) && sim.gprsDataDegraded())
            return tr("GPRS is connected, but internet data is failing.");
    }
    // Reached by modules without SIM hardware or flags, and also by SIM modules whose cellular
    // checks all passed. A cellular fault therefore hides a Wi-Fi one.
    if (vm.statusFlags.FLAG_VIRT_WIFI_STATE() == WifiVirtualState::configuredNotConnected)
        return tr("The device cannot join its saved Wi-Fi network.");
    return std::nullopt;
}

// Follows the same order as _lastReportedReason(), but has a text for every state, including the
// healthy ones and the case that no flags have arrived.
QString ConnectivitySheet::_cellularSummary(const ModuleVM& vm) {
    if (!vm.simStatusFlags) return tr("No status reported yet");
    const SimStatusFlags& sim = *vm.simStatusFlags;
    if (!sim.modemOk()) return tr("Modem not responding");
    if (!sim.simReady()) return tr("No SIM card detected");
    if (!sim.netRegistered()) return tr("Searching for a network");
    // The signal is worked out after the registration check, so a percentage is never shown for a
    // modem that is still searching.
    const QString s = QString::number(cellularPercent(sim.csq())) + QStringLiteral("%");
    if (!sim.gprsConnected()) return tr("Signal %1 · no data connection").arg(s);
    if (vm.firmwareAtLeast(kGprsHealthFirmware) && sim.gprsDataDegraded())
        return tr("GPRS is connected, but internet data is failing.");
    // Roaming is tested last, as it is a remark on a working connection; any fault above takes its
    // place.
    if (sim.roaming()) return tr("Data connected · %1 · roaming").arg(s);
    return tr("Data connected · %1").arg(s);
}

// Gives the cellular path as steps that depend on each other. Steps before the first failure are
// ok, that one is fail, and those after it are unknown. With modem and SIM fine but no
// registration: ok, ok, fail, then unknown for mobile data and IP address. Without flags the list
// is empty.
QList<ChainStep> ConnectivitySheet::_cellularChain(const ModuleVM& vm) {
    if (!vm.simStatusFlags) return {};
    const SimStatusFlags& sim = *vm.simStatusFlags;
    struct Def {
        QString label, okValue, failValue;
        bool set;
    };
    // The order is part of the logic: each step needs the one above it, and the loop below blames
    // the first that is not set. A new step has to go in at its place in the path.
    const QList<Def> defs{
        {tr("Modem"), tr("Responding"), tr("Not responding"), sim.modemOk()},
        {tr("SIM card"), tr("Ready"), tr("Not detected"), sim.simReady()},
        {tr("Network"), sim.roaming() ? tr("Registered (roaming)") : tr("Registered"), tr("No coverage"),
         sim.netRegistered()},
        {tr("Mobile data"), tr("connected"), tr("not connected"), sim.gprsConnected()},
        {tr("IP Address"), tr("Assigned"), tr("Not assigned"), sim.ipAssigned()},
    };
    QList<ChainStep> out;
    bool failed = false;
    for (const Def& d : defs) {
        // After a failure the flag of a later step is not read at all, so a stale or contradictory
        // "set" cannot show up as a tick below a cross.
        if (failed) {
            out << ChainStep{d.label, QStringLiteral("—"), StepState::unknown};
            continue;
        }
        out << ChainStep{d.label, d.set ? d.okValue : d.failValue, d.set ? StepState::ok : StepState::fail};
        // Set after the step has been added, so the failing step itself still shows its own
        // failure text.
        failed = !d.set;
    }
    return out;
}

// The caller hands in both colours and the function picks one. Without flags the glyph stays at
// level 0, inactive and neutral, which reads as "nothing known" and not as a fault.
GlyphLook ConnectivitySheet::cellularGlyph(const ModuleVM& vm, const QColor& neutral, const QColor& warning) {
    GlyphLook g{GlyphKind::cellular, 0, false, GlyphFault::none, neutral, 18};
    if (!vm.simStatusFlags) return g;
    const SimStatusFlags& sim = *vm.simStatusFlags;
    g.level = cellularLevelForCsq(sim.csq());
    g.active = sim.netRegistered();
    // The first match wins, again from the modem outwards. Missing registration gets no fault
    // mark, since active is already false then; roaming is marked only when data works.
    if (!sim.modemOk()) g.fault = GlyphFault::alert;
    else if (!sim.simReady()) g.fault = GlyphFault::slash;
    else if (!sim.netRegistered()) g.fault = GlyphFault::none;
    else if (!sim.gprsConnected() || (vm.firmwareAtLeast(kGprsHealthFirmware) && sim.gprsDataDegraded()))
        g.fault = GlyphFault::alert;
    else if (sim.roaming()) g.fault = GlyphFault::roam;
    // Roaming keeps the neutral colour because it is no fault. rebuild() uses the same two fault
    // kinds to decide on the warning tone of the row title, so change both together.
    if (g.fault == GlyphFault::alert || g.fault == GlyphFault::slash) g.color = warning;
    return g;
}

// m_column and m_lastReportTimer must exist before rebuild() runs, as it adds to the one and
// starts or stops the other. The hub is held weakly: if it goes away, a later rebuild falls back
// to default inputs.
ConnectivitySheet::ConnectivitySheet(const ModuleVM& vm, HomeLinks* links, QWidget* parent)
    : QWidget(parent), m_vm(vm), m_links(links) {
    setObjectName(QStringLiteral("connectivitySheet"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_lastReportTimer = new QTimer(this);
    // Every 30 seconds is enough for a relative time, and the tick rewrites one label without
    // rebuilding the sheet.
    m_lastReportTimer->setInterval(30000);
    connect(m_lastReportTimer, &QTimer::timeout, this, &ConnectivitySheet::updateLastReport);
    if (links) connect(links, &HomeLinks::changed, this, &ConnectivitySheet::rebuild);
    rebuild();
}

// The texts are translated when the rows are built, so a new language needs new rows.
void ConnectivitySheet::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) rebuild();
    QWidget::changeEvent(e);
}

// Makes a heading owned by m_content; like the row helpers it can be called only after rebuild()
// has created the new content. Upper case follows the current locale, which matters for letters
// such as the Turkish i.
QLabel* ConnectivitySheet::sectionLabel(const QString& text) {
    auto* l =
        label(QLocale().toUpper(text), TextStyle::LabelSmall, QFont::Bold, Theme::colors().onSurfaceVariant, m_content);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    l->setFont(f);
    l->setContentsMargins(0, 12, 0, 4);
    return l;
}

// The tone colours the title alone; without one the title has the normal text colour. The subtitle
// stays muted even in a warning row.
QWidget* ConnectivitySheet::transportRow(const GlyphLook& g, const QString& title, const QString& subtitle,
                                         const std::optional<QColor>& tone) {
    auto* row = new QWidget(m_content);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(12);
    h->addWidget(new TransportGlyph(g, row), 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(label(title, TextStyle::BodyMedium, QFont::DemiBold, tone.value_or(Theme::colors().onSurface), row));
    v->addWidget(label(subtitle, TextStyle::BodySmall, QFont::Normal, Theme::colors().onSurfaceVariant, row));
    h->addLayout(v, 1);
    return row;
}

// Has three outcomes: ok, neutral and failure, with ok winning over neutral. The failure text
// serves both of the others, so for a neutral row the caller passes the text for "unknown" there.
// The tone of the detail and the mark at the end are chosen by the same order.
QWidget* ConnectivitySheet::reachRow(QWidget* icon, const QString& title, const QString& failure, bool ok,
                                     const QString& okText, bool neutral) {
    const ColorScheme& c = Theme::colors();
    const QColor tone = ok ? c.primary : neutral ? c.onSurfaceVariant : c.warning;
    auto* row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("reachRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 4, 0, 4);
    h->setSpacing(12);
    // Callers pass the icon without a parent; from here the row owns it and deletes it.
    icon->setParent(row);
    h->addWidget(icon, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(label(title, TextStyle::BodyMedium, QFont::DemiBold, c.onSurface, row));
    auto* detail = label(ok ? okText : failure, TextStyle::BodySmall, QFont::Normal, tone, row);
    detail->setObjectName(QStringLiteral("reachDetail"));
    v->addWidget(detail);
    h->addLayout(v, 1);
    GlyphWidget* mark = ok ? kitIcon(
                                 Glyph::Check, [](const ColorScheme& s) { return s.primary; }, row, 20)
                        : neutral ? kitIcon(
                                        Glyph::Circle, [](const ColorScheme& s) { return s.onSurfaceVariant; }, row, 20)
                                  : kitIcon(
                                        Glyph::ErrorOutline, [](const ColorScheme& s) { return s.warning; }, row, 20);
    h->addWidget(mark, 0, Qt::AlignVCenter);
    return row;
}

QWidget* ConnectivitySheet::chainRow(const ChainStep& step) {
    const ColorScheme& c = Theme::colors();
    auto* row = new QWidget(m_content);
    row->setObjectName(QStringLiteral("chainRow"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 2, 0, 2);
    h->setSpacing(10);
    QWidget* mark = nullptr;
    if (step.state == StepState::ok)
        mark = kitIcon(
            Glyph::Check, [](const ColorScheme& s) { return s.primary; }, row, 16);
    else if (step.state == StepState::fail)
        mark = kitIcon(
            Glyph::Close, [](const ColorScheme& s) { return s.warning; }, row, 16);
    else mark = label(QStringLiteral("—"), TextStyle::BodySmall, QFont::Normal, c.onSurfaceVariant, row);
    // One width for the glyphs and the dash alike, so the step names line up in a column.
    mark->setFixedWidth(16);
    h->addWidget(mark);
    h->addWidget(label(step.label, TextStyle::BodyMedium, QFont::Normal,
                       step.state == StepState::unknown ? c.onSurfaceVariant : c.onSurface, row),
                 1);
    auto* value = label(step.value, TextStyle::BodyMedium, step.state == StepState::fail ? QFont::Bold : QFont::Normal,
                        step.state == StepState::fail ? c.warning : c.onSurfaceVariant, row);
    value->setObjectName(QStringLiteral("chainValue"));
    // The value stays on one line and the stretching step name gives way and wraps instead.
    value->setWordWrap(false);
    h->addWidget(value);
    return row;
}

// Does nothing while the label does not exist, which is the case in every state but unreachable.
void ConnectivitySheet::updateLastReport() {
    if (m_lastReport && m_vm.uat)
        m_lastReport->setText(tr("Last reported ") + relativeAgo(*m_vm.uat, Clock::defaultClock().now()));
}

// Builds the whole sheet anew from the module copy and the present link inputs. The verdict is
// settled first, since the headline, the last-report line and the list of checks all depend on it.
void ConnectivitySheet::rebuild() {
    const ColorScheme& c = Theme::colors();
    const LinkInputs in = m_links ? m_links->inputsFor(m_vm.mid) : LinkInputs{};
    m_reach = _reachFor(m_vm, in);
    // Deleting the old content takes its children along, including the last-report label, so that
    // pointer is cleared before anything can use it. Qt also takes the deleted widget out of
    // m_column.
    delete m_content;
    m_lastReport = nullptr;
    m_content = new QWidget(this);
    auto* col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    // A name of nothing but spaces counts as no name, and the module id is shown instead.
    const QString name = m_vm.name && !m_vm.name->trimmed().isEmpty() ? *m_vm.name : m_vm.mid;
    col->addWidget(label(name, TextStyle::LabelMedium, QFont::Normal, c.onSurfaceVariant, m_content));

    QString headline, explanation;
    QColor tone = c.primary;
    switch (m_reach) {
    case Reach::unreachable: {
        headline = tr("Cannot reach this device");
        const auto reason = _lastReportedReason(m_vm);
        explanation =
            reason ? QString(tr("Last reported: ") + *reason) : tr("It is not answering over any connection.");
        tone = c.error;
        break;
    }
    case Reach::localOnly:
        headline = tr("Reachable on this network only");
        explanation =
            tr("The device is not connected to the internet, so you will not be able to control it once "
               "you leave this Wi-Fi.");
        tone = c.warning;
        break;
    case Reach::local:
        headline = tr("Connected directly");
        explanation =
            tr("Your phone is talking to the device over the local network, which is the fastest path. It "
               "is also reachable over the internet.");
        break;
    case Reach::cloud:
        headline = tr("Connected over the internet");
        explanation =
            tr("Commands travel through the cloud. Joining the same Wi-Fi as the device gives a faster, "
               "direct connection.");
        break;
    }
    auto* head = label(headline, TextStyle::TitleMedium, QFont::Bold, tone, m_content);
    head->setObjectName(QStringLiteral("reachHeadline"));
    col->addWidget(head);
    auto* expl = label(explanation, TextStyle::BodyMedium, QFont::Normal, c.onSurfaceVariant, m_content);
    expl->setObjectName(QStringLiteral("reachExplanation"));
    col->addWidget(expl);
    // The age of the last report is of use only when the module is silent. The text is filled in
    // at once, as the timer's first tick comes 30 seconds later.
    if (m_reach == Reach::unreachable && m_vm.uat) {
        m_lastReport = label({}, TextStyle::BodySmall, QFont::Normal, c.onSurfaceVariant, m_content);
        m_lastReport->setObjectName(QStringLiteral("lastReported"));
        col->addWidget(m_lastReport);
        updateLastReport();
        m_lastReportTimer->start();
    } else {
        m_lastReportTimer->stop();
    }

    // The module's own links; a module that reports none gets no empty heading.
    QLabel* const linksHeading = sectionLabel(tr("Connections"));
    linksHeading->setObjectName(QStringLiteral("connectionsHeading"));
    col->addWidget(linksHeading);
    // The number of items up to and including the heading. If no row is added below, the count is
    // unchanged and the heading is hidden.
    const int linksFrom = col->count();
    const QColor neutral = c.onSurfaceVariant;
    const StatusFlags& st = m_vm.statusFlags;
    if (st.has(2048))
        col->addWidget(transportRow({GlyphKind::ethernet, 0, true, GlyphFault::none, neutral, 18}, tr("Ethernet"),
                                    tr("connected"), std::nullopt));
    if (st.has(1024))
        col->addWidget(transportRow({GlyphKind::accessPoint, 0, true, GlyphFault::none, neutral, 18},
                                    tr("Wi-Fi access point"), tr("Broadcasting its own setup network"), std::nullopt));
    const QString wifiTitle = tr("Wi‑Fi");
    // At most one Wi-Fi row is shown, and the order decides which: a joined network first, then
    // the old-firmware conflict, then the saved network that was not joined. The last is skipped
    // while the access point row is shown.
    if (st.has(512)) {
        // A reading of 0 is treated like a missing one, so the row says just "connected" without a
        // percentage. A value of -61 gives the percentage with "-61 dBm", isolated so that the
        // minus sign stays in front in right-to-left text.
        const bool hasRssi = m_vm.rssi && *m_vm.rssi != 0;
        const QString sub =
            hasRssi ? tr("Connected · %1% (%2)")
                          .arg(wifiPercent(*m_vm.rssi))
                          .arg(ltrIsolated(QString::number(*m_vm.rssi) + QStringLiteral(" dBm")))
                    : tr("connected");
        col->addWidget(transportRow({GlyphKind::wifi, wifiLevelForRssi(m_vm.rssi), true, GlyphFault::none, neutral, 18},
                                    wifiTitle, sub, std::nullopt));
    } else if (m_vm.hasLegacyWifiStaTelemetryConflict(in.directConnected())) {
        col->addWidget(transportRow({GlyphKind::wifi, 0, false, GlyphFault::none, neutral, 18}, wifiTitle,
                                    tr("Local connection active; this older firmware may report Wi-Fi incorrectly"),
                                    std::nullopt));
    } else if (st.has(256) && !st.has(1024)) {
        col->addWidget(transportRow({GlyphKind::wifi, 0, false, GlyphFault::slash, c.warning, 18}, wifiTitle,
                                    tr("Saved network not joined"), c.warning));
    }
    const bool hasSim = m_vm.hasSimHardware();
    // The row appears for any SIM module, even before flags arrive; the detailed chain further
    // down waits for the flags.
    if (hasSim) {
        const GlyphLook g = cellularGlyph(m_vm, neutral, c.warning);
        const bool warn = g.fault == GlyphFault::alert || g.fault == GlyphFault::slash;
        col->addWidget(transportRow(g, tr("Cellular"), _cellularSummary(m_vm),
                                    warn ? std::optional<QColor>(c.warning) : std::nullopt));
    }
    linksHeading->setVisible(col->count() > linksFrom);

    // The two legs.
    col->addWidget(sectionLabel(tr("Reach")));
    // The direct leg is known either way, so it is never neutral: without a direct connection it
    // shows as a warning.
    col->addWidget(reachRow(glyphIcon(GlyphKind::localPeers, c.onSurfaceVariant, nullptr),
                            tr("This phone to the device"), tr("No direct connection right now"), in.directConnected(),
                            tr("Direct, over your local network"), false));
    const CloudPresence presence = m_vm.effectiveCloudPresence(in.backendConnected, in.backendConnectedAt);
    // Used when the presence is neither connected nor disconnected, and tells a cloud link that is
    // turned off from one whose state is not known. Such a row is neutral, while a known
    // disconnection gets the warning look.
    const QString unknownText =
        m_vm.isCloudAccessConfigured() ? tr("Not known right now") : tr("Turned off for this device");
    col->addWidget(reachRow(glyphIcon(GlyphKind::cloud, c.onSurfaceVariant, nullptr), tr("The device to the internet"),
                            presence == CloudPresence::disconnected
                                ? tr("Not connected — no access from outside this network")
                                : unknownText,
                            presence == CloudPresence::connected, tr("Connected — reachable from anywhere"),
                            presence == CloudPresence::unknown));

    if (hasSim && m_vm.simStatusFlags) {
        col->addWidget(sectionLabel(tr("Cellular detail")));
        for (const ChainStep& s : _cellularChain(m_vm)) col->addWidget(chainRow(s));
    }

    if (m_reach == Reach::unreachable) {
        col->addWidget(sectionLabel(tr("Things to check")));
        // The icons are created without a parent, so each has to pass through the loop below,
        // where its row takes it over.
        const QList<std::pair<QWidget*, QString>> bullets{
            {kitIcon(
                 Glyph::Power, [](const ColorScheme& s) { return s.onSurfaceVariant; }, nullptr),
             tr("Make sure the device is powered on.")},
            {glyphIcon(GlyphKind::wifi, c.onSurfaceVariant, nullptr),
             tr("Check the device’s Wi‑Fi or Ethernet connection.")},
            {kitIcon(
                 Glyph::Person, [](const ColorScheme& s) { return s.onSurfaceVariant; }, nullptr),
             tr("Verify your phone has an active internet connection.")},
            {glyphIcon(GlyphKind::accessPoint, c.onSurfaceVariant, nullptr),
             tr("For direct control, connect your phone to the same Wi‑Fi network as the device.")},
        };
        for (const auto& [icon, text] : bullets) {
            auto* row = new QWidget(m_content);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 2, 0, 2);
            h->setSpacing(10);
            icon->setParent(row);
            h->addWidget(icon, 0, Qt::AlignTop);
            h->addWidget(label(text, TextStyle::BodyMedium, QFont::Normal, c.onSurface, row), 1);
            col->addWidget(row);
        }
    }

    col->addSpacing(12);
    auto* confirm = makeButton(ButtonKind::Filled, QStringLiteral("connectivityConfirm"), m_content);
    confirm->setText(tr("Confirm"));
    // The button is new after each rebuild, so outside code connects to the sheet's own signal,
    // which stays the same.
    connect(confirm, &QPushButton::clicked, this, &ConnectivitySheet::confirmed);
    col->addWidget(confirm);
    m_column->addWidget(m_content);
}

// The module and the hub pointer come by value because the coroutine goes on after the caller's
// expression has ended, and references could dangle by then. Without a host it finishes at once.
QCoro::Task<> showDeviceConnectivitySheet(QWidget* host, ModuleVM vm, QPointer<HomeLinks> links) {
    if (!host) co_return;
    auto* overlay = new DialogOverlay(host, QStringLiteral("connectivitySheetOverlay"),
                                      DialogOverlay::Geometry{560, 0, 0, 0, 20, true});
    auto* card = overlay->card();
    auto* lay = new QVBoxLayout(card);
    lay->setContentsMargins(20, 12, 20, 16);
    auto* handle = new QWidget(card);
    handle->setObjectName(QStringLiteral("dragHandle"));
    handle->setFixedSize(32, 4);
    handle->setAutoFillBackground(true);
    QPalette pal = handle->palette();
    pal.setColor(QPalette::Window, Theme::alpha(Theme::colors().onSurfaceVariant, 0.4));
    handle->setPalette(pal);
    lay->addWidget(handle, 0, Qt::AlignHCenter);
    auto* scroll = new QScrollArea(card);
    scroll->setFrameShape(QFrame::NoFrame);
    // The sheet takes the width of the viewport, so its labels wrap and only vertical scrolling is
    // left.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* sheet = new ConnectivitySheet(vm, links.data(), scroll);
    scroll->setWidget(sheet);
    lay->addWidget(scroll);
    QPointer<DialogOverlay> guard(overlay);
    // Confirm just closes the overlay; the guard turns a late signal into nothing once the overlay
    // is gone.
    QObject::connect(sheet, &ConnectivitySheet::confirmed, overlay, [guard] {
        if (guard) guard->dismiss();
    });
    // The wait needs a place for a result, but it is not read here: the caller learns that the
    // sheet has closed, not how.
    auto result = std::make_shared<std::optional<bool>>();
    co_await detail::awaitDialog<bool>(overlay, result);
}

}  // namespace halvo
