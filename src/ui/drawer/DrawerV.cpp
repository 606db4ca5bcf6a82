/*
 * Builds the home drawer, fills its texts and runs the actions behind its rows. The constructor
 * lays out everything but the location section, then retranslate(), refreshUser() and
 * loadLocations() fill in what can change later. The location section is rebuilt as a whole from
 * m_prefs, while m_drawn remembers what is on screen so that an unchanged store does not redraw
 * it. Page rows close the drawer before they call their callback. Logging out and deleting the
 * account are coroutines that copy what they need first, since the drawer may be gone when they
 * resume. createDrawerV() wires all this to the services of a screen context.
 */
#include "ui/drawer/DrawerV.h"

#include "app/account/Auth.h"
#include "app/modes/DemoModeService.h"
#include "app/theme/ThemeController.h"
#include "core/log/LogA.h"
#include "core/util/Uncaught.h"
#include "net/rpc/RPC_Remote_Service.h"
#include "store/HomeLocationsPrefsDao.h"
#include "store/IDb.h"
#include "ui/drawer/DrawerSections.h"
#include "ui/kit/AppNotice.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/Focus.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/nav/Navigator.h"
#include "ui/nav/ScreenContext.h"
#include "ui/settings/DeleteAccountDialog.h"
#include "ui/settings/SettingsV.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

QCoro::Task<> deleteAllModuleCache(std::shared_ptr<IDb> db) {
    // Without a database there is nothing to empty, so the task ends at once; callers can pass
    // their pointer on unchecked.
    if (!db) co_return;
    db->deleteDocs(db::configsStore());
    db->deleteDocs(db::statesStore());
    db->deleteDocs(db::datasStore());
}

// The three joined buttons of the theme row.
class ThemeModeToggle final : public QWidget {
public:
    ThemeModeToggle(ThemeController* theme, QWidget* parent) : QWidget(parent), m_theme(theme) {
        setObjectName(QStringLiteral("drawerTheme"));
        // Three cells of 36 by 32 make a widget 108 wide. The hit test and the painting use the
        // same 36, so the numbers must change together.
        setFixedSize(3 * 36, 32);
        setCursor(Qt::PointingHandCursor);
        // A keyboard user changes the theme here too: Tab reaches it, the arrows pick.
        setFocusPolicy(Qt::StrongFocus);
        // The toggle follows the controller rather than its own clicks, so a mode changed
        // elsewhere is shown and announced here too.
        if (m_theme) connect(m_theme, &ThemeController::themeModeChanged, this, [this] { retell(); });
        retell();
    }
    // What a screen reader says: the row's name and the mode now chosen.
    void retell() {
        // Looked up through DrawerV because this class has no Q_OBJECT and so no translation
        // context of its own.
        setAccessibleName(DrawerV::tr("Theme"));
        setAccessibleDescription(SettingsV::themeModeLabel(current()));
        update();
    }
    // Cell order is System, Light, Dark. indexOf() is the inverse, and the glyph array in
    // paintEvent() must keep the same order.
    static ThemeMode modeAt(int i) { return i == 0 ? ThemeMode::System : i == 1 ? ThemeMode::Light : ThemeMode::Dark; }
    // With no controller the toggle shows System, and choose() then does nothing.
    ThemeMode current() const { return m_theme ? m_theme->themeMode() : ThemeMode::System; }

protected:
    // Taken here: a press passed on would reach the slide-in drawer, which closes on it.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The clamp gives a release dragged past an edge to the nearest cell. For example x = 80
        // gives 80 / 36 = 2, which is Dark; in right-to-left the same spot is mirrored to 0,
        // System.
        const int i = std::clamp(int(e->position().x()) / 36, 0, 2);
        choose(layoutDirection() == Qt::RightToLeft ? 2 - i : i);
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int at = indexOf(current());
        // The arrows follow the cells as drawn, which mirror in right-to-left.
        const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
        // Arrows stop at the ends and only Space wraps: from Dark (2) it goes to (2 + 1) % 3 = 0,
        // System. Up and Down are not mirrored, as they have no side.
        switch (e->key()) {
        case Qt::Key_Left: choose(std::clamp(at - forward, 0, 2)); break;
        case Qt::Key_Right: choose(std::clamp(at + forward, 0, 2)); break;
        case Qt::Key_Up: choose(std::max(at - 1, 0)); break;
        case Qt::Key_Down: choose(std::min(at + 1, 2)); break;
        case Qt::Key_Home: choose(0); break;
        case Qt::Key_End: choose(2); break;
        case Qt::Key_Space: choose((at + 1) % 3); break;
        // Returns before the accept below, so that keys not used here keep their normal handling
        // by QWidget.
        default: QWidget::keyPressEvent(e); return;
        }
        e->accept();
    }
    void focusInEvent(QFocusEvent* e) override {
        // The ring depends on how the focus came, so the reason is kept here for paintEvent(),
        // which can no longer ask for it.
        m_ring = showsFocusMark(e->reason());
        QWidget::focusInEvent(e);
        update();
    }
    void changeEvent(QEvent* e) override {
        // Name and description are stored strings, so a new language needs them set again.
        if (e->type() == QEvent::LanguageChange) retell();
        QWidget::changeEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        m_ring = false;
        QWidget::focusOutEvent(e);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the one-pixel pen on the outermost pixels; without it half
        // of the outline would be cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const Glyph glyphs[] = {Glyph::Auto, Glyph::Sun, Glyph::Moon};
        for (int index = 0; index < 3; ++index) {
            // index is the mode and i the column it is drawn in. In right-to-left System (0) lands
            // in column 2, matching the mirroring in mouseReleaseEvent().
            const int i = layoutDirection() == Qt::RightToLeft ? 2 - index : index;
            const QRectF cell(i * 36, 0, 36, 32);
            const bool on = modeAt(index) == current();
            if (on) {
                p.setPen(Qt::NoPen);
                p.setBrush(c.secondaryContainer);
                p.drawRoundedRect(cell.adjusted(2, 2, -2, -2), 8, 8);
            }
            Glyphs::paint(p, glyphs[index], QRectF(cell.center().x() - 9, cell.center().y() - 9, 18, 18),
                          on ? c.onSecondaryContainer : c.onSurfaceVariant);
        }
        if (m_ring && hasFocus()) drawFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), 9);
    }

private:
    static int indexOf(ThemeMode mode) { return mode == ThemeMode::System ? 0 : mode == ThemeMode::Light ? 1 : 2; }
    void choose(int index) {
        // Choosing the current mode again starts no task. The repaint is not done here: it comes
        // with themeModeChanged.
        if (m_theme && modeAt(index) != current())
            QCoro::connect(m_theme->setThemeMode(modeAt(index)), this, [] {});
    }

    ThemeController* m_theme;
    bool m_ring = false;
};

namespace {

QWidget* divider(QWidget* parent) {
    // A plain widget painted through an event filter, so no widget subclass is needed. The line
    // sits at 4.5, the middle of the 9 pixel height, and stops 16 short of both sides.
    auto* line = new QWidget(parent);
    line->setFixedHeight(9);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    class Line final : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            auto* w = static_cast<QWidget*>(o);
            QPainter p(w);
            // The colour is read at each paint, so a divider takes on a new theme the next time it
            // is repainted.
            p.setPen(QPen(Theme::colors().outlineVariant, 1));
            p.drawLine(QPointF(16, 4.5), QPointF(w->width() - 16, 4.5));
            // Returning true stops the event here, so QWidget's own paint handler does not run
            // after the line is drawn.
            return true;
        }
    };
    // The filter is a child of the line it watches, so both are destroyed together.
    line->installEventFilter(new Line(line));
    return line;
}

// This and onSurface() are handed to labels and glyphs as functions instead of fixed colours, so
// the colour is worked out from a scheme passed in.
QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor onSurface(const ColorScheme& c) { return c.onSurface; }

}  // namespace

DrawerV::DrawerV(DrawerDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps)) {
    setObjectName(QStringLiteral("drawer"));
    // Defaults for the callbacks left empty. The flows below call these four without a check, so
    // they must be set before any row can be clicked.
    if (!m_deps.confirm) m_deps.confirm = [](QString q) { return dConfirmation(std::move(q)); };
    if (!m_deps.confirmDeleteAccount)
        m_deps.confirmDeleteAccount = [](QString phone) { return dDeleteAccount(std::move(phone)); };
    if (!m_deps.notice) m_deps.notice = [](const QString& t) { Utils::toast(t); };
    if (!m_deps.openUrl) m_deps.openUrl = [](const QUrl& u) { Utils::launchExternalUrl(u); };

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header: logo, brand, user.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setFixedHeight(100);
    auto* hrow = new QHBoxLayout(header);
    hrow->setContentsMargins(18, 12, 18, 12);
    hrow->setSpacing(12);
    auto* logo = new QLabel(header);
    logo->setFixedSize(40, 40);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QIcon(QStringLiteral(":/icons/201_velto_logo.svg")).pixmap(28, 28));
    logo->setStyleSheet(QStringLiteral("QLabel{border:1px solid rgba(128,128,128,90);border-radius:10px;}"));
    hrow->addWidget(logo, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    // Labels start empty here; retranslate() and refreshUser() give them their text, so first
    // display and language change share one path.
    m_brand = new TintLabel(QString(), Theme::font(TextStyle::TitleMedium, QFont::Bold), onSurface, header);
    m_user = new TintLabel(QString(), Theme::font(TextStyle::BodySmall), muted, header);
    m_user->setObjectName(QStringLiteral("drawerUser"));
    names->addStretch(1);
    names->addWidget(m_brand);
    names->addWidget(m_user);
    names->addStretch(1);
    hrow->addLayout(names, 1);
    outer->addWidget(header);
    outer->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("drawerContent"));
    // Neither the content nor the viewport fills its background, so the colour painted by
    // DrawerV::paintEvent() shows through the list.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 4, 0, 8);
    m_list->setSpacing(0);

    // Keeps the label with its untranslated text for retranslate(). Only the pointer is stored, so
    // text must be a string literal or something else that outlives the drawer.
    auto addText = [&](QLabel* l, const char* text) { m_texts.append({l, text}); };

    // Theme row.
    auto* themeRow = new QWidget(content);
    auto* trow = new QHBoxLayout(themeRow);
    trow->setContentsMargins(18, 6, 14, 6);
    trow->setSpacing(14);
    auto* themeIcon = new GlyphWidget(Glyph::Brightness, 22, themeRow);
    themeIcon->setColorFn(muted);
    trow->addWidget(themeIcon);
    auto* themeTitle = new TintLabel(QString(), Theme::font(TextStyle::BodyMedium), onSurface, themeRow);
    addText(themeTitle, QT_TR_NOOP("Theme"));
    trow->addWidget(themeTitle, 1);
    m_themeToggle = new ThemeModeToggle(m_deps.theme, themeRow);
    trow->addWidget(m_themeToggle);
    m_list->addWidget(themeRow);
    m_list->addWidget(divider(content));
    // The place where rebuildLocations() inserts its section: after the theme row and its divider,
    // so index 2. It stays valid because everything later is appended behind it; a new item above
    // must be added before this line.
    m_locationsAt = m_list->count();

    m_list->addSpacing(4);
    // Makes a row that leads to a page. The title is only stored as the trKey property;
    // retranslate() reads it back and sets the translated text, so a row made here needs no entry
    // in m_texts.
    auto addRow = [&](Glyph g, const char* name, const char* title, std::function<void()> action) {
        auto* row = new DrawerRow(int(g), QString::fromLatin1(name), content);
        row->setChevron(true);
        row->setProperty("trKey", QString::fromLatin1(title));
        connect(row, &QAbstractButton::clicked, this, std::move(action));
        m_list->addWidget(row);
        return row;
    };
    // Tested once while building: with no callback there is no row, which is why the handler can
    // call it unchecked. The same holds for support below.
    if (m_deps.openDevices)
        addRow(Glyph::Devices, "drawerDevices", QT_TR_NOOP("Devices"), [this] {
            closeDrawer();
            m_deps.openDevices();
        });
    addRow(Glyph::Gear, "drawerSettings", QT_TR_NOOP("Settings"), [this] { openSettings(); });
    if (m_deps.openSupport)
        addRow(Glyph::Support, "drawerSupport", QT_TR_NOOP("Contact support"), [this] {
            closeDrawer();
            m_deps.openSupport();
        });
    addRow(Glyph::Privacy, "drawerPrivacy", QT_TR_NOOP("Privacy"), [this] { openPrivacy(); });
    m_list->addWidget(divider(content));
    auto* account = new TintLabel(QString(), Theme::font(TextStyle::LabelLarge, QFont::Bold), onSurface, content);
    account->setContentsMargins(18, 4, 18, 4);
    addText(account, QT_TR_NOOP("Account"));
    m_list->addWidget(account);
    auto* logout =
        addRow(Glyph::Logout, "drawerLogOut", QT_TR_NOOP("Log out"), [this] { QCoro::connect(logOut(), this, [] {}); });
    auto* del = addRow(Glyph::DeleteUser, "drawerDeleteAccount", QT_TR_NOOP("Delete Account"),
                       [this] { QCoro::connect(deleteAccount(), this, [] {}); });
    // Both rows ask for confirmation instead of leading to a page, so they lose the chevron that
    // addRow() gave them.
    for (DrawerRow* r : {logout, del}) {
        r->setDanger(true);
        r->setChevron(false);
    }
    // Kept so that refreshUser() can hide the row; until this is set that method skips it.
    m_deleteRow = del;
    m_list->addStretch(1);
    scroll->setWidget(content);
    // The scroll area takes all spare height, so header and footer stay in place while the rows
    // between them scroll.
    outer->addWidget(scroll, 1);

    // Footer: the version.
    outer->addWidget(divider(this));
    auto* footer = new QWidget(this);
    auto* frow = new QHBoxLayout(footer);
    frow->setContentsMargins(18, 6, 18, 12);
    frow->setSpacing(12);
    auto* versionIcon = new GlyphWidget(Glyph::Info, 20, footer);
    versionIcon->setColorFn(muted);
    frow->addWidget(versionIcon);
    m_versionTitle = new TintLabel(QString(), Theme::font(TextStyle::BodySmall), muted, footer);
    frow->addWidget(m_versionTitle, 1);
    m_version = new TintLabel(m_deps.versionText, Theme::font(TextStyle::BodySmall), muted, footer);
    m_version->setObjectName(QStringLiteral("drawerVersion"));
    // The member is declared as a QLabel, which lacks this setter, hence the cast. It keeps the
    // version in left-to-right order in right-to-left languages.
    static_cast<TintLabel*>(m_version)->setLeftToRight(true);
    frow->addWidget(m_version);
    outer->addWidget(footer);

    if (m_deps.auth) connect(m_deps.auth, &Auth::userChanged, this, &DrawerV::refreshUser);
    // Comes after all rows exist, since it finds them by searching the children.
    retranslate();
    refreshUser();
    loadLocations();
    if (m_deps.changes && m_deps.locations)
        connect(m_deps.changes, &StoreChanges::changed, this, [this](const QList<StoreChange>& batch) {
            // Batches that do not touch the location preferences are passed over, which spares a
            // read for unrelated writes.
            if (m_deps.locations && m_deps.locations->concerns(batch)) loadLocations();
        });
}

void DrawerV::retranslate() {
    m_brand->setText(tr("VELTO"));
    for (const auto& [label, text] : std::as_const(m_texts)) label->setText(tr(text));
    // Only rows carrying trKey are titled here; a DrawerRow without it keeps the title it has.
    for (DrawerRow* r : findChildren<DrawerRow*>())
        if (r->property("trKey").isValid()) r->setTitle(tr(r->property("trKey").toString().toUtf8().constData()));
    m_versionTitle->setText(tr("App version"));
    // The user line contains a translated word as well, so it has to be composed again.
    refreshUser();
}

void DrawerV::refreshUser() {
    const auto& user = m_deps.auth ? m_deps.auth->currentUser() : std::nullopt;
    // A phone of only spaces counts as none. Trimming is just for this test; the number is kept as
    // it came. deleteAccount() reads the same member, so the row and the action agree.
    m_phone = user && user->phone && !user->phone->trimmed().isEmpty() ? user->phone : std::nullopt;
    m_user->setVisible(bool(m_phone));
    if (m_phone) m_user->setText(tr("User") + QStringLiteral(" ") + ltrIsolated(*m_phone));
    // Deleting asks for the account's phone number: an account without one (offline mode)
    // has nothing the row could do.
    if (m_deleteRow) m_deleteRow->setVisible(bool(m_phone));
}

void DrawerV::loadLocations() {
    // Without a store the preferences are empty. On the first call m_drawn holds nothing, so the
    // section is always built once.
    m_prefs = m_deps.locations ? m_deps.locations->get() : HomeLocationsPrefs{};
    // Unchanged preferences keep the section as drawn, and the row the user is on.
    if (m_drawn && *m_drawn == m_prefs) return;
    rebuildLocations();
}

void DrawerV::rebuildLocations() {
    // Recorded before the early return below, so that having no locations also counts as drawn and
    // loadLocations() does not come back here for the same state.
    m_drawn = m_prefs;
    // Deleting a widget also takes it out of the layout, so m_locationsAt is the right place
    // again. The pointers are cleared because the method may return with no section, and
    // locationSection() then gives null.
    delete m_locations;
    m_locations = nullptr;
    delete m_locationsDivider;
    m_locationsDivider = nullptr;
    if (!m_prefs.hasLocations()) return;
    LocationDrawerSection::Actions a;
    a.setScope = [this](const QString& s) { setLocationScope(s); };
    a.setSortMode = [this](const QString& s, HomeLocationSortMode m) { setSortMode(s, m); };
    // Left empty when the page is missing, which is how the section knows to leave out the entry.
    // The manager button below works the same way.
    if (m_deps.openManualOrder)
        a.openManualOrder = [this](const QString& s) {
            closeDrawer();
            m_deps.openManualOrder(s);
        };
    if (m_deps.openLocationsManager)
        a.openLocationsManager = [this] {
            closeDrawer();
            m_deps.openLocationsManager();
        };
    QWidget* content = m_list->parentWidget();
    m_locations = new LocationDrawerSection(m_prefs, std::move(a), content);
    m_locationsDivider = divider(content);
    m_list->insertWidget(m_locationsAt, m_locations);
    m_list->insertWidget(m_locationsAt + 1, m_locationsDivider);
}

void DrawerV::setLocationScope(const QString& scope) {
    // The new choice is put in m_prefs first, because both the queued rebuild and the store write
    // take it from there.
    m_prefs = m_prefs.withSelectedLocation(scope).normalized();
    // Deferred: the section's row that called us is deleted by the rebuild.
    QMetaObject::invokeMethod(
        this, [this] { rebuildLocations(); }, Qt::QueuedConnection);
    if (m_deps.locations) m_deps.locations->set(m_prefs);
    closeDrawer();
}

void DrawerV::setSortMode(const QString& scope, HomeLocationSortMode mode) {
    // Unlike choosing a scope, sorting leaves the drawer open. The rebuild is queued here too, as
    // the call comes from the section that it deletes.
    m_prefs = m_prefs.withSortMode(scope, mode).normalized();
    QMetaObject::invokeMethod(
        this, [this] { rebuildLocations(); }, Qt::QueuedConnection);
    if (m_deps.locations) m_deps.locations->set(m_prefs);
}

void DrawerV::closeDrawer() {
    // Looks for the nearest scaffold above and stops there, whether or not its drawer is open.
    // With no scaffold around it, nothing happens.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<CScaffold*>(w)) {
            if (s->isDrawerOpen()) s->closeDrawer();
            return;
        }
}

void DrawerV::openSettings() {
    closeDrawer();
    if (m_deps.openSettings) m_deps.openSettings();
}

void DrawerV::openPrivacy() {
    closeDrawer();
    QWidget* host = WindowHost::host();
    // With no window host the drawer has closed already, but no sheet is shown.
    if (!host) return;
    DialogOverlay::Geometry g;
    g.sheet = true;
    g.maxWidth = 560;
    auto* overlay = new DialogOverlay(host, QStringLiteral("privacySheet"), g);
    auto* col = new QVBoxLayout(overlay->card());
    col->setContentsMargins(8, 8, 8, 8);
    // The link handler holds a guarded pointer to the sheet and its own copy of openUrl, not this,
    // so a link does not depend on the drawer still being there.
    QPointer<DialogOverlay> sheet(overlay);
    auto open = m_deps.openUrl;
    col->addWidget(new PrivacyOptionsSheet(
        [sheet, open](const QUrl& url) {
            if (sheet) sheet->dismiss();
            open(url);
        },
        overlay->card()));
    overlay->open();
}

QCoro::Task<> DrawerV::logOut() {
    // Copies: signing out replaces the home page, and this drawer with it.
    const auto confirm = m_deps.confirm;
    Auth* auth = m_deps.auth;
    std::shared_ptr<IDb> db = m_deps.db;
    const QString question = tr("Sign out from this account?");
    const std::optional<bool> ok = co_await confirm(question);
    // A dialog closed without an answer gives no value and counts as no.
    if (!ok.value_or(false) || !auth) co_return;
    // Sign-out is awaited before the stores are emptied, so a sign-out that throws leaves the
    // local data as it was. Nothing after the first wait may use this.
    co_await auth->signOut();
    co_await deleteAllModuleCache(std::move(db));
}

QCoro::Task<> DrawerV::deleteAccount() {
    // Copied along with the callbacks below, for the same reason as in logOut(): the drawer may be
    // replaced during a wait.
    const std::optional<QString> phone = m_phone;
    if (!phone || !m_deps.auth) co_return;
    const auto confirmDelete = m_deps.confirmDeleteAccount;
    const auto notice = m_deps.notice;
    // The local copy also keeps the callable, and whatever it captured, alive while the task it
    // returned is running.
    const auto request = m_deps.deleteAccount;
    const bool special = m_deps.isSpecialMode && m_deps.isSpecialMode();
    Auth* auth = m_deps.auth;
    std::shared_ptr<IDb> db = m_deps.db;
    const QString deleted = tr("Your account has been successfully deleted");
    const QString failed = tr("Failed to delete account. Please try again.");
    const std::optional<bool> ok = co_await confirmDelete(*phone);
    if (!ok.value_or(false)) co_return;
    bool done = false;
    try {
        // A demo or offline account exists only here: nothing to delete at the backend, and
        // the placeholder session must not reach it.
        if (!special && request) {
            QCoro::Task<bool> call = request();
            done = co_await std::move(call);
        }
        // Session and local stores are given up only after the backend reported success; a refusal
        // leaves the user signed in with the data intact.
        if (done) {
            co_await auth->signOut();
            co_await deleteAllModuleCache(std::move(db));
        }
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("account deletion failed"), QString::fromUtf8(e.what()));
        done = false;
    }
    notice(done ? deleted : failed);
}

void DrawerV::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

void DrawerV::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.fillRect(rect(), c.dark ? c.surfaceContainerLow : c.surface);
}

QWidget* createDrawerV(const ScreenContext& ctx, QWidget* parent) {
    DrawerDeps d;
    d.auth = ctx.account;
    d.theme = ctx.theme;
    d.locations = ctx.homeLocations;
    d.changes = ctx.storeChanges;
    // The page callbacks exist only with a navigator; otherwise the Devices and Support rows are
    // not built. Each one tests the guarded pointer again when clicked, as the navigator may be
    // gone by then.
    if (QPointer<Navigator> nav = ctx.navigator) {
        d.openSettings = [nav] {
            if (nav) nav->open(Screen::settings);
        };
        d.openSupport = [nav] {
            if (nav) nav->open(Screen::supportHub);
        };
        d.openLocationsManager = [nav] {
            if (nav) nav->open(Screen::homeLocations);
        };
        d.openDevices = [nav] {
            if (nav) nav->open(Screen::devices);
        };
        d.openManualOrder = [nav](const QString& scope) {
            ScreenArgs args;
            args.text = scope;
            if (nav) nav->open(Screen::homeLocationManualOrder, std::move(args));
        };
    }
    d.db = ctx.db;
    d.versionText = ctx.versionText;
    QPointer<DemoModeService> modes(ctx.modes);
    d.isSpecialMode = [modes] { return modes && modes->isSpecialMode(); };
    // Held weakly so that the drawer does not keep the service alive. If it has gone, deletion
    // returns false, which the user sees as a failure.
    std::weak_ptr<RPC_Remote_Service> remote = ctx.remote;
    d.deleteAccount = [remote]() -> QCoro::Task<bool> {
        // The locked pointer lives in the coroutine's frame, so the service cannot be destroyed
        // while the call is under way.
        std::shared_ptr<RPC_Remote_Service> rpc = remote.lock();
        if (!rpc) co_return false;
        QCoro::Task<bool> call = rpc->v1_user_delete_account();
        co_return co_await std::move(call);
    };
    // The dialogs, the notice and the link opener were left unset; the constructor fills in the
    // shared ones.
    return new DrawerV(std::move(d), parent);
}

}  // namespace halvo
