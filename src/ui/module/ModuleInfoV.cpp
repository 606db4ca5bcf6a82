/*
 * Shows one module's information as cards and refreshes it on request or on a timer. A module
 * report, a link change or a new language leads to rebuild(), which makes a complete new body from
 * the current data and then either moves its contents onto the widgets already shown or swaps it
 * in. Requests for fresh data go out through refresh(), which counts those still open so that live
 * ticks can wait for them. The text report is made from the data, not from the widgets, at the
 * moment it is copied or saved.
 */
#include "ui/module/ModuleInfoV.h"

#include "app/startup/Startup.h"
#include "core/log/LogA.h"
#include "core/util/LocalText.h"
#include "net/commands/Handlers.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/TransportGlyph.h"
#include "ui/kit/form/FlowLayout.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <typeinfo>

namespace halvo {

namespace mi = moduleinfo;

// The refresh button: a click refreshes once, a long press (or the menu key) toggles live.
class RefreshButton final : public PaintedButton {
public:
    // The clock must not be null, as the timer is made from it in the initializer list; the page
    // passes the default clock when its context has none. The timer fires once per press.
    RefreshButton(Clock* clock, QWidget* parent)
        : PaintedButton(QStringLiteral("moduleInfoV.refresh"), parent), m_hold(clock->createTimer(this)) {
        m_hold->setSingleShot(true);
        connect(m_hold, &Timer::timeout, this, [this] {
            // Marked before the callback runs, so the release that ends this press is not taken
            // for a tap as well.
            m_fired = true;
            if (onLongPress) onLongPress();
        });
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return {40, 40}; }
    // Both callbacks may stay empty; they are tested before each call.
    std::function<void()> onTap;
    std::function<void()> onLongPress;
    // Changes only the look and the tooltip. The live timer belongs to the page, which calls this
    // through updateBar() whenever it switches the mode.
    void setLive(bool live) {
        m_live = live;
        setToolTip(live ? QStringLiteral("Stop live updates") : QStringLiteral("Refresh (long-press for live)"));
        update();
    }

protected:
    // The base handler is not called, so mouse taps reach the page through onTap and not through
    // clicked(). Other buttons neither start the hold nor end it.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        m_fired = false;
        m_hold->start(std::chrono::milliseconds(500));
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        // Read before the reset below. Let go after 200 ms, the timer is stopped in time and onTap
        // runs; let go after 700 ms, onLongPress has already run at 500 ms and the release does
        // nothing more.
        const bool wasHeld = m_fired;
        m_hold->stop();
        m_fired = false;
        // Moving off the button before letting go cancels the tap, but a hold that has already
        // fired stays in effect.
        if (!wasHeld && rect().contains(e->position().toPoint()) && onTap) onTap();
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int k = e->key();
        // The keyboard's way to the long press: the menu key, or Shift+F10, which commonly stands
        // for it.
        if (k == Qt::Key_Menu || (k == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier))) {
            if (onLongPress) onLongPress();
            return;
        }
        // Only the first event of a held key refreshes; the repeats would otherwise send a request
        // each.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && !e->isAutoRepeat()) {
            if (onTap) onTap();
            return;
        }
        PaintedButton::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (keyboardFocus() || hovered()) {
            // Keyboard focus gets an outline as well as the fill, hovering only the fill.
            p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
            p.setBrush(Theme::alpha(c.onSurface, 0.06));
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        Glyphs::paint(p, m_live ? Glyph::Sync : Glyph::Refresh, QRectF(10, 10, 20, 20),
                      m_live ? c.primary : c.onSurface);
    }

private:
    Timer* m_hold;
    bool m_fired = false;
    bool m_live = false;
};

namespace {

// Needs the theme's current colours, so it is asked each time a body is made; muted, like a value
// outside the enum, falls to the last line.
QColor roleColor(mi::Role r) {
    const ColorScheme& c = Theme::colors();
    switch (r) {
    case mi::Role::primary: return c.primary;
    case mi::Role::tertiary: return c.tertiary;
    case mi::Role::error: return c.error;
    case mi::Role::muted: break;
    }
    return c.onSurfaceVariant;
}

// Makes an empty card without a parent; adding it to a layout gives it one. The name is also the
// style sheet's selector, so the frame and border apply to the card and not to its children.
// Callers cast layout() to QVBoxLayout, so the layout type made here must stay.
QFrame* card(const QString& name) {
    auto* f = new QFrame;
    f->setObjectName(name);
    const ColorScheme& c = Theme::colors();
    f->setStyleSheet(
        QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:16px;}")
            .arg(name, c.surfaceContainer.name(), Theme::alpha(c.outlineVariant, 0.6).name(QColor::HexArgb)));
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(8);
    return f;
}

QLabel* heading(const QString& text) {
    auto* h = new QLabel(text);
    h->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
    return h;
}

// Plain text keeps Qt from reading a value that looks like markup as rich text. An active pill
// takes text, fill and border from its role; an inactive one is neutral except for the error role,
// which still colours the text.
QLabel* pill(const mi::Pill& p, const QString& name) {
    auto* l = new QLabel(mi::pillText(p));
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    const ColorScheme& c = Theme::colors();
    const QColor col = roleColor(p.role);
    if (p.active) {
        l->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border:1px solid %3;border-radius:12px;"
                                        "padding:4px 10px;font-weight:600;}")
                             .arg(col.name(), Theme::alpha(col, 0.10).name(QColor::HexArgb),
                                  Theme::alpha(col, 0.35).name(QColor::HexArgb)));
    } else {
        l->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border:1px solid %3;border-radius:12px;"
                                        "padding:4px 10px;font-weight:500;}")
                             .arg(p.role == mi::Role::error ? c.error.name() : c.onSurfaceVariant.name(),
                                  Theme::alpha(c.onSurface, 0.05).name(QColor::HexArgb),
                                  Theme::alpha(c.outlineVariant, 0.6).name(QColor::HexArgb)));
    }
    l->setProperty("active", p.active);
    return l;
}

// A label and its value; with a copy action the row is a button that copies the value.
class InfoRowButton final : public PaintedButton {
public:
    InfoRowButton(const QString& name, const QString& label, const QString& value, bool copyable,
                  QWidget* parent = nullptr)
        : PaintedButton(name, parent), m_label(label), m_value(value) {
        // copyable decides only focus and cursor here. The copying itself is connected by the code
        // that makes the row.
        setFocusPolicy(copyable ? Qt::StrongFocus : Qt::NoFocus);
        if (copyable) setCursor(Qt::PointingHandCursor);
        setMinimumHeight(36);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A row without a label (the identity line) is read as its value alone.
        setAccessibleName(label.isEmpty() ? value : label + QStringLiteral(": ") + ltrInRtl(value));
    }
    QColor valueColor;
    const QString& label() const { return m_label; }
    const QString& value() const { return m_value; }
    QSize sizeHint() const override { return {240, 36}; }
    // What other shows, on this row: a report changes the texts, not the row that has the keys.
    void takeTexts(const InfoRowButton& other) {
        // Most values stand still from one report to the next, and an unchanged row skips the
        // repaint.
        if (m_label == other.m_label && m_value == other.m_value && valueColor == other.valueColor) return;
        m_label = other.m_label;
        m_value = other.m_value;
        valueColor = other.valueColor;
        // Taken over ready-made, because the constructor of the other row has already joined label
        // and value and set the reading direction.
        setAccessibleName(other.accessibleName());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Rows that cannot be copied do not light up under the mouse, since a click on them does
        // nothing.
        if (keyboardFocus() || (hovered() && focusPolicy() != Qt::NoFocus)) {
            p.setPen(keyboardFocus() ? QPen(c.primary, 2) : Qt::NoPen);
            p.setBrush(Theme::alpha(c.onSurface, 0.05));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        }
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF r = QRectF(rect()).adjusted(8, 0, -8, 0);
        // The sides are worked out here, so AlignAbsolute is needed to keep Qt from mirroring them
        // a second time in a right-to-left layout.
        const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const Qt::Alignment end = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);
        p.setFont(Theme::font(TextStyle::BodyMedium));
        p.setPen(c.onSurfaceVariant);
        p.drawText(r, Qt::AlignVCenter | start, m_label);
        // Values (addresses, versions, times) read left to right, at the end of the row, or
        // at its start when the row has no label.
        p.setFont(Theme::font(TextStyle::BodyMedium, QFont::DemiBold));
        p.setPen(valueColor.isValid() ? valueColor : c.onSurface);
        // Set after the label is drawn, so the label keeps the row's own direction and only the
        // value is forced.
        p.setLayoutDirection(Qt::LeftToRight);
        p.drawText(r, Qt::AlignVCenter | (m_label.isEmpty() ? start : end), m_value);
    }

private:
    QString m_label;
    QString m_value;
};

}  // namespace

// m_links may be null, and then links() reports no connection at all; an empty m_status turns
// refresh() into a no-op. The toolbar, the footer and the scroll area are made first, because
// retranslate() and followModule() can lead to a rebuild that uses them.
ModuleInfoV::ModuleInfoV(const ScreenContext& ctx, const ScreenArgs& args, HomeLinks* links, StatusRequest status,
                         QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("moduleInfoV"), ModuleLeavePolicy::keepLastData, parent),
      m_links(links),
      m_status(std::move(status)) {
    Clock* clock = ctx.clock ? ctx.clock : &Clock::defaultClock();
    m_liveBadge = named(new QLabel(QStringLiteral("\u25CF LIVE")), QStringLiteral("liveBadge"));
    const ColorScheme& c = Theme::colors();
    m_liveBadge->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:10px;padding:2px 8px;"
                                              "font-weight:600;}")
                                   .arg(c.primary.name(), Theme::alpha(c.primary, 0.15).name(QColor::HexArgb)));
    m_liveBadge->hide();
    m_refresh = new RefreshButton(clock, nullptr);
    // Both callbacks capture the page, which is fine as long as the button lives in the page's own
    // bar.
    m_refresh->onTap = [this] { refresh(); };
    m_refresh->onLongPress = [this] { _toggleLive(); };
    auto* share = new IconButton(Glyph::Share, QStringLiteral("moduleInfoV.share"));
    connect(share, &QAbstractButton::clicked, this, &ModuleInfoV::shareInfo);
    m_share = share;
    // The bar places its first action at the end: share, refresh, then the live badge.
    frame()->appBar()->addAction(m_share);
    frame()->appBar()->addAction(m_refresh);
    frame()->appBar()->addAction(m_liveBadge);
    m_footer = named(new QLabel, QStringLiteral("appVersion"));
    m_footer->setAlignment(Qt::AlignCenter);
    m_footer->setFont(Theme::font(TextStyle::BodySmall));
    m_footer->setText(QStringLiteral("APP: ") + startup::versionText());
    frame()->setFooter(m_footer);
    m_scroll = addScrollBody(QStringLiteral("moduleInfoScroll"));
    // The badge and the pills depend on the links too, so a link change has to redraw the page
    // even when the module itself reports nothing.
    if (m_links) connect(m_links, &HomeLinks::changed, this, &ModuleInfoV::rebuild);
    updateBar();
    // Already builds a first body through rebuild() when the module is known, before the page
    // starts to follow it.
    retranslate();
    followModule();
}

// Read afresh on each call, so the page and the report use the links as they are at that moment.
mi::Links ModuleInfoV::links() const {
    if (!m_links) return {};
    return mi::Links::from(m_links->inputsFor(mid()));
}

bool ModuleInfoV::_isLive() const { return m_live && m_live->isActive(); }

// Starts or ends the live mode. The timer exists only while the mode is on, and updateBar()
// afterwards brings the badge and the button in line with it.
void ModuleInfoV::_toggleLive() {
    if (_isLive()) {
        m_live->stop();
        m_live->deleteLater();
        // Cleared at once, while the object itself is deleted later by the event loop; _isLive()
        // thus says false when updateBar() asks it.
        m_live = nullptr;
    } else {
        Clock* clock = context().clock ? context().clock : &Clock::defaultClock();
        m_live = clock->createTimer(this);
        connect(m_live, &Timer::timeout, this, &ModuleInfoV::tick);
        // No request is sent here; the first one comes with the first tick.
        m_live->start(kLiveInterval);
    }
    updateBar();
}

void ModuleInfoV::tick() {
    // Ticks do not pile up behind a slow module: the next request waits for the last one.
    if (m_out > 0) return;
    refresh();
}

// Unlike a tick, a tap is not held back by a request on its way, so several can be open together.
// That is why m_out is a count: with a tick's request and a tap's request open it is 2, and ticks
// go on once both have ended.
void ModuleInfoV::refresh() {
    const ModuleVM* vm = module();
    if (!vm || !m_status) return;
    // Counted before the start, so that a request which ends at once still finds its own count to
    // take back.
    ++m_out;
    // The result is only used to lower the count. The new values reach the page through
    // moduleChanged().
    start(
        m_status(*vm), [this](bool) { --m_out; },
        [this](std::exception_ptr e) {
            // A failure must lower the count as well, otherwise the ticks would wait forever for
            // an answer. It is only logged, so a module that is away does not raise a message at
            // every tick.
            --m_out;
            LogA::w(QStringLiteral("status request failed"), errorText(e));
        });
}

void ModuleInfoV::updateBar() {
    const bool live = _isLive();
    m_liveBadge->setVisible(live);
    m_refresh->setLive(live);
}

void ModuleInfoV::moduleChanged(const ModuleVM&) { rebuild(); }

void ModuleInfoV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Device info"));
    rebuild();
}

// text goes to the clipboard unchanged, and label appears only in the message. Both objects can be
// missing, and each is tested on its own.
void ModuleInfoV::_copy(const QString& label, const QString& text) {
    if (QClipboard* cb = QApplication::clipboard()) cb->setText(text);
    if (context().dialogs) context().dialogs->snackbar(tr("%1 copied").arg(label));
}

// Empty when the module is not known. Otherwise it holds the values at the time of the call, even
// if the page was drawn from an older report.
QString ModuleInfoV::reportText() const {
    const ModuleVM* vm = module();
    return vm ? mi::report(*vm, links(), startup::versionText()) : QString();
}

void ModuleInfoV::copyReport() { _copy(tr("Report"), reportText()); }

bool ModuleInfoV::saveReport(const QString& path) {
    QFile f(path);
    // The steps run in order and stop at the first failure. flush() is part of the test because
    // write() may only fill a buffer; a full disk could otherwise show up after the success
    // message. An existing file is replaced, and text mode writes the platform's line ends.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) || f.write(reportText().toUtf8()) < 0 ||
        !f.flush()) {
        if (context().dialogs) context().dialogs->info(tr("The report could not be saved."));
        return false;
    }
    if (context().dialogs) context().dialogs->snackbar(tr("Report saved"));
    return true;
}

void ModuleInfoV::shareInfo() {
    QList<MenuEntry<int>> entries{{0, tr("Copy report")}, {1, tr("Save report as text file")}};
    // The point is the button's lower left corner in screen coordinates, so the menu opens right
    // below it.
    const QPoint at = m_share->mapToGlobal(QPoint(0, m_share->height()));
    start(PopupMenu::show_menu<int>(at, entries), [this](std::optional<int> choice) {
        // A menu closed without a choice ends here.
        if (!choice) return;
        if (*choice == 0) {
            copyReport();
            return;
        }
        // Looked up now, since time has passed while the menu was open. It can be null, and the
        // suggested name is then "module.txt".
        const ModuleVM* vm = module();
        auto* dialog = new QFileDialog(this, tr("Save report"), QString(), tr("Text files (*.txt)"));
        dialog->setObjectName(QStringLiteral("saveReportDialog"));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("txt"));
        dialog->selectFile((vm ? vm->mid : QStringLiteral("module")) + QStringLiteral(".txt"));
        // open() returns at once, so the dialog has to outlive this function; it deletes itself
        // when it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The report is made only when a path has been chosen, so the file holds the values of
        // that moment and not those from when the dialog opened.
        connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { saveReport(path); });
        dialog->open();
    });
}

namespace {

// The widgets below root in the order they were made, each with its kind and name: two
// bodies made alike from two reports list the same, whatever their texts.
QList<QWidget*> madeInOrder(QWidget* root) { return root->findChildren<QWidget*>(); }

// Compares the exact class and the object name at each position. The names matter when the count
// stays the same: if "copy.WifiIp" goes and "copy.EthernetIp" comes, the bodies differ and the
// page is remade. The equal classes are also what makes the static casts in showTextsOf() valid.
bool madeAlike(const QList<QWidget*>& a, const QList<QWidget*>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (typeid(*a[i]) != typeid(*b[i]) || a[i]->objectName() != b[i]->objectName()) return false;
    return true;
}

// What fresh shows, moved onto shown, widget by widget; false (nothing moved) when the two
// were not made alike (a card, an alert or an address came or went).
bool showTextsOf(QWidget* shown, QWidget* fresh) {
    const QList<QWidget*> to = madeInOrder(shown);
    const QList<QWidget*> from = madeInOrder(fresh);
    // The whole comparison comes before the first change, so a mismatch leaves the shown body
    // untouched.
    if (!madeAlike(to, from)) return false;
    for (qsizetype i = 0; i < to.size(); ++i) {
        QWidget* w = to[i];
        const QWidget* f = from[i];
        // Set only when different, because a new style sheet makes Qt style the widget again even
        // if the text is the same. A pill whose state changes gets its new colours this way.
        if (w->styleSheet() != f->styleSheet()) w->setStyleSheet(f->styleSheet());
        if (w->isEnabled() != f->isEnabled()) w->setEnabled(f->isEnabled());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const auto* other = static_cast<const QLabel*>(f);
            if (!other->pixmap().isNull()) {
                // Pixels are compared, since two pixmaps painted separately are different objects
                // even when they look alike.
                if (label->pixmap().toImage() != other->pixmap().toImage()) label->setPixmap(other->pixmap());
            } else if (label->text() != other->text()) {
                label->setText(other->text());
            }
        } else if (auto* row = dynamic_cast<InfoRowButton*>(w)) {
            // The class has no Q_OBJECT macro, so it is found with dynamic_cast instead of
            // qobject_cast. The row keeps its focus and its click connection.
            row->takeTexts(*static_cast<const InfoRowButton*>(f));
        } else if (auto* glyph = qobject_cast<TransportGlyph*>(w)) {
            // The signal bars are part of the look, so a new signal strength shows without a new
            // glyph.
            glyph->setLook(static_cast<const TransportGlyph*>(f)->look());
        }
    }
    return true;
}

}  // namespace

// A ticking module reports every second: when the body comes out as it stands (the same
// cards, rows and pills), only its texts change, so the row with the keys, the scroll
// position and the user's reading place stay; otherwise the body is made anew.
void ModuleInfoV::rebuild() {
    QWidget* body = makeBody();
    // No module, no new body: what is on screen stays as it is.
    if (!body) return;
    if (QWidget* shown = m_scroll->widget(); shown && showTextsOf(shown, body)) {
        // The fresh body was only a source of values and has no parent, so it has to be deleted
        // here. On the other path it goes to the scroll area and becomes the shown body.
        delete body;
        return;
    }
    replaceScrollBody(m_scroll, body);
}

// Builds all cards from the current data and returns them without a parent, so the caller has to
// place or delete the body. Object names must be the same for the same content, because the
// in-place update recognises widgets by class, name and order. A card or row that exists only
// under some condition leads to a swap when the condition changes.
QWidget* ModuleInfoV::makeBody() {
    const ModuleVM* found = module();
    if (!found) return nullptr;
    // A copy, so that all the cards are built from one and the same state.
    const ModuleVM vm = *found;
    const mi::Links l = links();
    const ColorScheme& c = Theme::colors();

    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(16, 8, 16, 16);
    col->setSpacing(10);

    // Identity.
    {
        QFrame* f = card(QStringLiteral("identityCard"));
        auto* row = new QHBoxLayout;
        auto* tile = new QLabel;
        const mi::TypeIcon ti = mi::typeIcon(vm.type);
        // A type that is neither water nor bolt gets the chip.
        const Glyph g = ti == mi::TypeIcon::water ? Glyph::Drop : ti == mi::TypeIcon::bolt ? Glyph::Bolt : Glyph::Chip;
        // Painted for the screen's pixel ratio so that it stays sharp on dense displays.
        tile->setPixmap(Glyphs::pixmap(g, c.onPrimaryContainer, 24, tile->devicePixelRatioF()));
        tile->setAlignment(Qt::AlignCenter);
        tile->setFixedSize(36, 36);
        tile->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;").arg(c.primaryContainer.name()));
        row->addWidget(tile);
        auto* texts = new QVBoxLayout;
        // The badge sits beside the title only: the model and id line below gets the card's
        // whole width, so a narrow window does not cut the id.
        auto* titleLine = new QHBoxLayout;
        auto* title = new QLabel(mi::title(vm));
        title->setObjectName(QStringLiteral("identityTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setFont(Theme::font(TextStyle::TitleMedium, QFont::DemiBold));
        titleLine->addWidget(title, 1);
        const mi::BadgeLook badge = mi::connectionBadge(vm, l);
        // Always passed as active, so the role colours the chip even when the module is
        // unreachable; only the muted role makes it grey.
        titleLine->addWidget(pill(mi::Pill{mi::badgeLabel(badge.badge), true, badge.role, QString(), false},
                                  QStringLiteral("connectionChip")),
                             0, Qt::AlignTop);
        texts->addLayout(titleLine);
        // Shows the model and the id together, but a click copies the id alone. The id can be
        // captured here, unlike the values of the address rows, because the page stays with one
        // module.
        auto* sn = new InfoRowButton(QStringLiteral("copy.SN"), QString(),
                                     mi::model(vm) + QStringLiteral(" \u00B7 ") + vm.mid, true);
        // Fixed to left-to-right, so the text starts at the left in right-to-left languages too; a
        // row without a label draws its value at the start.
        sn->setLayoutDirection(Qt::LeftToRight);
        connect(sn, &QAbstractButton::clicked, this, [this, id = vm.mid] { _copy(QStringLiteral("S/N"), id); });
        texts->addWidget(sn);
        row->addLayout(texts, 1);
        static_cast<QVBoxLayout*>(f->layout())->addLayout(row);
        col->addWidget(f);
    }

    // Alerts.
    if (const QList<mi::Alert> alerts = mi::collectAlerts(vm.statusFlags); !alerts.isEmpty()) {
        // The banner exists only when there is an alert. The first alert to come or the last to go
        // thus changes the widget list and remakes the body.
        auto* banner = new QFrame;
        banner->setObjectName(QStringLiteral("alertsBanner"));
        banner->setStyleSheet(QStringLiteral("#alertsBanner{background:%1;border-radius:14px;}")
                                  .arg(Theme::alpha(c.errorContainer, 0.18).name(QColor::HexArgb)));
        auto* bl = new QVBoxLayout(banner);
        bl->setContentsMargins(14, 12, 14, 12);
        bl->setSpacing(6);
        for (const mi::Alert& a : alerts) {
            auto* line = new QLabel(a.text);
            line->setObjectName(QStringLiteral("alert"));
            line->setStyleSheet(QStringLiteral("color:%1;font-weight:600;").arg(roleColor(a.role).name()));
            bl->addWidget(line);
        }
        col->addWidget(banner);
    }

    // Connectivity.
    {
        QFrame* f = card(QStringLiteral("connectivityCard"));
        auto* fl = static_cast<QVBoxLayout*>(f->layout());
        fl->addWidget(heading(QStringLiteral("Connectivity")));
        auto* pills = new QWidget;
        auto* flow = new FlowLayout(pills, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        // Pills are named by position: pill.conn0 is Wi-Fi, pill.conn1 the internet, pill.conn2
        // the local connection and pill.conn3 Ethernet when present. While their number stays the
        // same, a report only changes their texts and colours.
        int k = 0;
        for (const mi::Pill& p : mi::connectivityPills(vm, l))
            flow->addWidget(pill(p, QStringLiteral("pill.conn%1").arg(k++)));
        fl->addWidget(pills);
        for (const mi::InfoRow& r : mi::addressRows(vm)) {
            auto* b = new InfoRowButton(QStringLiteral("copy.") + r.key, r.label, r.value, true);
            // The value the row shows when clicked: later reports change it in place.
            connect(b, &QAbstractButton::clicked, this, [this, b] { _copy(b->label(), b->value()); });
            fl->addWidget(b);
        }
        col->addWidget(f);
    }

    // Cellular.
    if (vm.hasSimHardware()) {
        QFrame* f = card(QStringLiteral("cellularCard"));
        auto* fl = static_cast<QVBoxLayout*>(f->layout());
        fl->addWidget(heading(QStringLiteral("Cellular")));
        // Without flags the card stays and says so. Once they arrive the card has other widgets,
        // so the body is swapped and not updated in place.
        if (!vm.simStatusFlags) {
            auto* none = new QLabel(QStringLiteral("Status unavailable"));
            none->setObjectName(QStringLiteral("cellularUnavailable"));
            none->setEnabled(false);
            fl->addWidget(none);
        } else {
            auto* signal = new QWidget;
            auto* sr = new QHBoxLayout(signal);
            sr->setContentsMargins(0, 0, 0, 0);
            auto* row = new InfoRowButton(QStringLiteral("signal"), QStringLiteral("Signal"),
                                          vm.simStatusFlags->csqLabel(), false);
            sr->addWidget(row, 1);
            // The bars come from the same signal value as the label beside them: a csq of 9 lights
            // three of the four.
            auto* glyph = new TransportGlyph(GlyphLook{GlyphKind::cellular, mi::csqBars(vm.simStatusFlags->csq()), true,
                                                       GlyphFault::none, c.primary, 20});
            glyph->setObjectName(QStringLiteral("signalGlyph"));
            sr->addWidget(glyph);
            fl->addWidget(signal);
            auto* pills = new QWidget;
            auto* flow = new FlowLayout(pills, 8);
            flow->setContentsMargins(0, 0, 0, 0);
            // Optional pills share these names. If "Roaming" ends as "SMS pending" begins, the
            // count is unchanged, so the same label simply takes the new text.
            int k = 0;
            for (const mi::Pill& p : mi::cellularPills(vm))
                flow->addWidget(pill(p, QStringLiteral("pill.cell%1").arg(k++)));
            fl->addWidget(pills);
        }
        col->addWidget(f);
    }

    // System.
    {
        QFrame* f = card(QStringLiteral("systemCard"));
        auto* fl = static_cast<QVBoxLayout*>(f->layout());
        fl->addWidget(heading(QStringLiteral("System")));
        fl->addWidget(
            new InfoRowButton(QStringLiteral("firmware"), tr("Firmware version"), mi::firmwareText(vm), false));
        fl->addWidget(new InfoRowButton(QStringLiteral("hardware"), tr("Hardware version"),
                                        mi::hardwareVersionText(vm.hv), false));
        fl->addWidget(new InfoRowButton(QStringLiteral("uptime"), tr("Uptime"), mi::formatUptime(vm.uptime), false));
        fl->addWidget(new InfoRowButton(QStringLiteral("deviceTime"), tr("Device time"),
                                        mi::deviceTimeText(vm.moduleTime()), false));
        // The row appears only when the module names a reason, and its value is drawn in the error
        // colour.
        if (const std::optional<QString> reset = mi::lastResetText(vm)) {
            auto* r = new InfoRowButton(QStringLiteral("lastReset"), QStringLiteral("Last reset"), *reset, false);
            r->valueColor = c.error;
            fl->addWidget(r);
        }
        col->addWidget(f);
    }
    // Takes up the spare height at the end, so the cards stay together at the top of a tall
    // window.
    col->addStretch(1);
    return body;
}

}  // namespace halvo
