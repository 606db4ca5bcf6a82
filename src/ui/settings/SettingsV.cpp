/*
 * Lays out the settings page as four cards in an adaptive grid and runs the theme and language
 * pickers. The tiles are created without text; retranslate fills them and the section titles, and
 * runs again on a language change, on the controller's theme or locale signals and after a picker
 * closes. A picker opens a RadioSheet and starts a coroutine that waits for the chosen index, maps
 * it through a fixed order table and awaits the setter of the ThemeController. The controller is
 * the single source of the current values: tile subtitles and sheet marks are both read from it.
 */
#include "ui/settings/SettingsV.h"

#include "app/l10n/Localization.h"
#include "ui/kit/Adaptive.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/settings/RadioSheet.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace halvo {

namespace {

constexpr int kMinCardWidth = 380;

// One row of a section: glyph, title and subtitle; a click, Enter or Space runs its action.
class SettingsTile final : public QWidget {
public:
    // Both labels start empty, and the owner sets their text through the public pointers. Their
    // object names derive from the tile's: "themeTile" gives "themeTileTitle" and
    // "themeTileSubtitle".
    SettingsTile(Glyph glyph, const QString& objectName, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap)) {
        setObjectName(objectName);
        // A tile with an empty action still shows its texts but takes no focus and no hand cursor;
        // the event handlers test the action again before calling it.
        if (m_onTap) {
            setFocusPolicy(Qt::StrongFocus);
            setCursor(Qt::PointingHandCursor);
        }
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Space::l, Space::m, Space::m, Space::m);
        row->setSpacing(Space::l);
        auto* icon = new GlyphWidget(glyph, Size::iconXL, this);
        icon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* col = new QVBoxLayout;
        col->setSpacing(Space::xxs);
        title = makeLabel({}, TextStyle::BodyLarge, 500, objectName + QStringLiteral("Title"), this);
        subtitle = makeLabel({}, TextStyle::BodySmall, -1, objectName + QStringLiteral("Subtitle"), this);
        subtitle->setWordWrap(true);
        setLabelRole(subtitle, secondaryTextRole());
        col->addWidget(title);
        col->addWidget(subtitle);
        row->addLayout(col, 1);
    }
    QLabel* title;
    QLabel* subtitle;

protected:
    // The action runs on release and only inside the row, so a press can be called off by dragging
    // away before letting go.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (m_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) m_onTap();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (m_onTap && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
            m_onTap();
            return;
        }
        // Other keys go to the base class, which leaves them unaccepted so that a parent can
        // handle them, for example to move the focus or scroll.
        QWidget::keyPressEvent(e);
    }
    // Paints only the focus tint; without focus the card behind shows through.
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(Theme::colors().primary, 0.08));
        p.drawRoundedRect(rect(), Radius::m, Radius::m);
    }

private:
    std::function<void()> m_onTap;
};

// A thin divider indented 56 at the start and 12 at the end.
class TileDivider final : public QWidget {
public:
    explicit TileDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int start = 56, end = 12;
        // The indents swap sides with the reading direction. In a row 400 wide the line is 332
        // long either way, starting at x 56 from left to right and at x 12 from right to left.
        const QRect r = rtl ? rect().adjusted(end, 0, -start, 0) : rect().adjusted(start, 0, -end, 0);
        p.fillRect(r, Theme::colors().outlineVariant);
    }
};

// Hands the title label back through the out parameter, so the caller can set its text later.
// Adding the tiles to the layout moves them from the parent they were built with to the card's
// content, which owns them from then on.
QWidget* sectionCard(const QString& objectName, QLabel** title, QList<QWidget*> tiles, QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, Space::m, 0, Space::s);
    col->setSpacing(Space::xs);
    *title = makeLabel({}, TextStyle::TitleSmall, 700, objectName + QStringLiteral("Title"), content);
    setLabelRole(*title, primaryRole());
    (*title)->setContentsMargins(Space::l, 0, Space::l, Space::xs);
    col->addWidget(*title);
    for (int i = 0; i < tiles.size(); ++i) {
        // Dividers stand between tiles only: two tiles get one, a single tile none.
        if (i > 0) col->addWidget(new TileDivider(content));
        col->addWidget(tiles[i]);
    }
    AppCard::Options o;
    // The tiles bring their own margins, so the card adds none and a tile's focus tint can span
    // its full width.
    o.padding = QMargins(0, 0, 0, 0);
    auto* card = new AppCard(content, o, parent);
    card->setObjectName(objectName);
    return card;
}

}  // namespace

// Copies the look of a SettingsTile but ends in a switch and has no action. It translates itself
// in changeEvent, so the page keeps no pointers to its labels.
AppLockSettingsSection::AppLockSettingsSection(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appLockRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Space::l, Space::m, Space::m, Space::m);
    row->setSpacing(Space::l);
    auto* icon = new GlyphWidget(Glyph::Power, Size::iconXL, this);
    icon->setColorFn([](const ColorScheme& c) { return c.onSurfaceVariant; });
    row->addWidget(icon);
    auto* col = new QVBoxLayout;
    m_title = makeLabel({}, TextStyle::BodyLarge, 500, QStringLiteral("appLockTitle"), this);
    m_subtitle = makeLabel({}, TextStyle::BodySmall, -1, QStringLiteral("appLockSubtitle"), this);
    m_subtitle->setWordWrap(true);
    setLabelRole(m_subtitle, secondaryTextRole());
    col->addWidget(m_title);
    col->addWidget(m_subtitle);
    row->addLayout(col, 1);
    auto* sw = new WSwitch(this);
    sw->setObjectName(QStringLiteral("appLockSwitch"));
    sw->setChecked(false);
    // Shown off and inert: the lock is not available on this platform.
    sw->setEnabled(false);
    row->addWidget(sw);
    retranslate();
}

void AppLockSettingsSection::retranslate() {
    m_title->setText(tr("App lock"));
    m_subtitle->setText(tr("App lock is available on Android and iOS devices."));
}

void AppLockSettingsSection::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) retranslate();
}

// Each language is named in itself and not through tr, so users can find theirs whatever language
// is active. No locale, or a code not listed here, gives "English".
QString SettingsV::languageName(const std::optional<AppLocale>& locale) {
    const QString code = locale ? locale->languageCode : QString();
    if (code == QLatin1String("fa")) return QStringLiteral("فارسی");
    if (code == QLatin1String("de")) return QStringLiteral("Deutsch");
    if (code == QLatin1String("ar")) return QStringLiteral("العربية");
    return QStringLiteral("English");
}

QString SettingsV::themeModeLabel(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::System: return tr("System");
    case ThemeMode::Light: return tr("Light mode");
    case ThemeMode::Dark: return tr("Dark mode");
    }
    // Reached only for a value outside the three enumerators; the switch has no default, so a
    // compiler can warn when a new mode is not handled.
    return tr("System");
}

// Builds tiles, then cards, then the scroll body, and calls retranslate last, because that needs
// every label pointer and all four section titles in place. The controller is used for as long as
// the page lives, so it must outlive it.
SettingsV::SettingsV(ThemeController& theme, Options options, QWidget* parent)
    : QWidget(parent), m_theme(theme), m_options(std::move(options)) {
    setObjectName(QStringLiteral("settingsPage"));
    auto* scaffold = new CScaffold(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
    auto* bar = new CAppBar2(tr("Settings"), scaffold);
    scaffold->setAppBar(bar);

    m_grid = new AdaptiveGrid(kMinCardWidth, 2, 14, 14);
    auto* themeTile = new SettingsTile(
        Glyph::Circle, QStringLiteral("themeTile"), [this] { showThemePicker(); }, m_grid);
    auto* languageTile = new SettingsTile(
        Glyph::Label, QStringLiteral("languageTile"), [this] { showLanguagePicker(); }, m_grid);
    m_themeTitle = themeTile->title;
    m_themeValue = themeTile->subtitle;
    m_languageTitle = languageTile->title;
    m_languageValue = languageTile->subtitle;
    // The caller's function is the tile's action as it stands; if it is empty, the row is inert.
    auto* locationsTile =
        new SettingsTile(Glyph::Grid, QStringLiteral("locationsTile"), m_options.openLocations, m_grid);
    m_locTitle = locationsTile->title;
    m_locSubtitle = locationsTile->subtitle;
    // The text is put together at the click, so it follows the language active at that moment.
    auto* aboutTile = new SettingsTile(
        Glyph::Info, QStringLiteral("aboutTile"),
        [this] {
            QMessageBox::about(this, tr("About app"),
                               QApplication::applicationName() + QStringLiteral("\n") + tr("Version: ") +
                                   ltrIsolated(m_options.versionText));
        },
        m_grid);
    m_aboutTitle = aboutTile->title;
    m_aboutValue = aboutTile->subtitle;
    m_aboutValue->setText(QString());

    QLabel* t1 = nullptr;
    QLabel* t2 = nullptr;
    QLabel* t3 = nullptr;
    QLabel* t4 = nullptr;
    m_grid->addItem(sectionCard(QStringLiteral("appearanceSection"), &t1, {themeTile, languageTile}, m_grid));
    m_grid->addItem(
        sectionCard(QStringLiteral("protectionSection"), &t2, {new AppLockSettingsSection(m_grid)}, m_grid));
    m_grid->addItem(sectionCard(QStringLiteral("homeSection"), &t3, {locationsTile}, m_grid));
    m_grid->addItem(sectionCard(QStringLiteral("aboutSection"), &t4, {aboutTile}, m_grid));
    // retranslate addresses these by position, so the order here and the indexes there must change
    // together.
    m_sectionTitles = {t1, t2, t3, t4};

    auto* page = new QWidget;
    auto* pageCol = new QVBoxLayout(page);
    pageCol->setContentsMargins(0, Space::l, 0, Space::l);
    pageCol->addWidget(m_grid);
    pageCol->addStretch(1);
    auto* body = new AdaptivePageBody(page, 1040, 1120, 840);
    auto* scroll = new QScrollArea(scaffold);
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport, which the grid needs to choose its number of
    // columns.
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    scaffold->setBody(scroll);

    // A theme change sends no LanguageChange event, so the subtitle showing the mode would go
    // stale without this connection.
    connect(&m_theme, &ThemeController::themeModeChanged, this, [this] { retranslate(); });
    connect(&m_theme, &ThemeController::localeChanged, this, [this] { retranslate(); });
    retranslate();
}

int SettingsV::gridColumns() const { return m_grid->columnCount(); }

// Sets every text from current state and keeps nothing between calls, so overlapping triggers,
// such as a locale signal and the end of a picker, do no harm.
void SettingsV::retranslate() {
    if (auto* bar = findChild<CAppBar2*>()) bar->setTitle(tr("Settings"));
    m_sectionTitles[0]->setText(tr("Appearance"));
    m_sectionTitles[1]->setText(tr("App protection"));
    m_sectionTitles[2]->setText(QStringLiteral("Home"));  // the same word in every language
    m_sectionTitles[3]->setText(tr("About app"));
    m_themeTitle->setText(tr("Theme"));
    m_themeValue->setText(themeModeLabel(m_theme.themeMode()));
    m_languageTitle->setText(tr("Language"));
    m_languageValue->setText(languageName(m_theme.locale()));
    // Written in Persian and English only.
    const bool fa = Localization::activeLanguage() == QLatin1String("fa");
    m_locTitle->setText(fa ? QStringLiteral("مکان‌ها") : QStringLiteral("Locations"));
    m_locSubtitle->setText(
        fa ? QStringLiteral("ماژول‌ها را بر اساس خانه، محل کار، مشتری یا هر مکانی گروه‌بندی "
                            "کنید. "
                            "این کار اختیاری است و آفلاین هم کار می‌کند.")
           : QStringLiteral("Group modules by home, workplace, customer, or any location. This is "
                            "optional and works offline."));
    m_aboutTitle->setText(tr("About app"));
    m_aboutValue->setText(tr("Version: ") + ltrIsolated(m_options.versionText));
}

void SettingsV::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::LanguageChange) retranslate();
}

namespace {
// The position in this table is the index the sheet returns: picking row 2 means Dark. The
// entries, themeIndex and chooseTheme all rely on it, and the loop bound of 3 in themeIndex must
// follow its length.
constexpr ThemeMode kThemeOrder[] = {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark};
// Works the same way for languages, with the bound of 4 in languageIndex; row 1 stands for "fa".
constexpr const char* kLanguageOrder[] = {"en", "fa", "de", "ar"};

int themeIndex(const ThemeController& theme) {
    for (int i = 0; i < 3; ++i)
        if (kThemeOrder[i] == theme.themeMode()) return i;
    return -1;
}

// A controller without a locale counts as English, in line with languageName. A code outside the
// table gives -1, which marks no row.
int languageIndex(const ThemeController& theme) {
    const QString current = theme.locale() ? theme.locale()->languageCode : QStringLiteral("en");
    for (int i = 0; i < 4; ++i)
        if (current == QLatin1String(kLanguageOrder[i])) return i;
    return -1;
}

// Suspends until the sheet closes. A dismissal returns false and leaves the mode alone; otherwise
// the task completes only after the setter has, so the caller's follow-up sees the new mode. The
// sheet is not touched after the first await, as it may be gone by then.
QCoro::Task<bool> chooseTheme(RadioSheet* sheet, std::shared_ptr<std::optional<int>> result, ThemeController* theme) {
    const std::optional<int> picked = co_await openRadioSheet(sheet, std::move(result));
    if (!picked) co_return false;
    // The index needs no range check: it comes from a row, and the rows were built from this same
    // table.
    co_await theme->setThemeMode(kThemeOrder[*picked]);
    co_return true;
}

QCoro::Task<bool> chooseLanguage(RadioSheet* sheet, std::shared_ptr<std::optional<int>> result,
                                 ThemeController* theme) {
    const std::optional<int> picked = co_await openRadioSheet(sheet, std::move(result));
    if (!picked) co_return false;
    // Named first: GCC 12 destroys a braced temporary inside a co_await expression twice.
    AppLocale locale{QString::fromLatin1(kLanguageOrder[*picked]), {}};
    co_await theme->setLocale(std::move(locale));
    co_return true;
}
}  // namespace

// Needs a window host and does nothing without one. The optional is shared by the sheet, which
// writes the choice, and the coroutine, which reads it.
void SettingsV::showThemePicker() {
    QWidget* host = WindowHost::host();
    if (!host) return;
    QList<RadioEntry> entries;
    // The object name carries the enum's numeric value, not the row's position.
    for (ThemeMode m : kThemeOrder) entries.append({themeModeLabel(m), QStringLiteral("themeEntry_%1").arg(int(m))});
    auto result = std::make_shared<std::optional<int>>();
    ThemeController* theme = &m_theme;
    // The callback captures the controller and not the page, so the sheet can ask for its mark
    // without the page.
    auto* sheet = new RadioSheet(
        host, QStringLiteral("themeSheet"), tr("Theme"), entries, [theme] { return themeIndex(*theme); }, result);
    // With the sheet as receiver, the connection ends when the sheet is destroyed; until then a
    // mode changed elsewhere moves the mark.
    connect(theme, &ThemeController::themeModeChanged, sheet, &RadioSheet::remark);
    // The page is the context, so the callback is dropped if the page is destroyed first. The flag
    // is ignored: a refresh after a dismissal merely sets the same texts again.
    QCoro::connect(chooseTheme(sheet, result, theme), this, [this](bool) { retranslate(); });
}

void SettingsV::showLanguagePicker() {
    QWidget* host = WindowHost::host();
    if (!host) return;
    QList<RadioEntry> entries;
    for (const char* code : kLanguageOrder) {
        const QString c = QString::fromLatin1(code);
        // Using languageName here keeps a row's label equal to the subtitle the tile shows once
        // that language is chosen.
        entries.append({languageName(AppLocale{c, {}}), QStringLiteral("languageEntry_") + c});
    }
    auto result = std::make_shared<std::optional<int>>();
    ThemeController* theme = &m_theme;
    auto* sheet = new RadioSheet(
        host, QStringLiteral("languageSheet"), tr("Language"), entries, [theme] { return languageIndex(*theme); },
        result);
    // Setting the locale emits its signal, which moves the mark if the sheet is still there.
    connect(theme, &ThemeController::localeChanged, sheet, &RadioSheet::remark);
    QCoro::connect(chooseLanguage(sheet, result, theme), this, [this](bool) { retranslate(); });
}

}  // namespace halvo
