/*
 * Draws and fills two parts of the drawer: the list of home locations with its sort menu, and the
 * privacy sheet. Both are built from the same painted row, which draws its icon, text and end mark
 * itself and mirrors them for right-to-left layouts. Clicks leave through callbacks given at
 * construction; the section does not change the selected scope or the sort mode itself. Texts are
 * set by retranslate(), run once at the end of each constructor and again on a language change.
 */
#include "ui/drawer/DrawerSections.h"

#include "ui/kit/CardParts.h"
#include "ui/kit/PopupMenu.h"
#include "ui/login/LegalUrls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace halvo {

namespace {

QColor mutedRole(const ColorScheme& c) { return c.onSurfaceVariant; }

// A scope that is neither of the two fixed ones is taken for a location id and gets the pin.
Glyph scopeGlyph(const QString& scope) {
    if (scope == homeLocationScope::all) return Glyph::Grid;
    if (scope == homeLocationScope::unassigned) return Glyph::PinOff;
    return Glyph::Pin;
}

}  // namespace

QString homeLocationScopeLabel(const HomeLocationsPrefs& prefs, const QString& scope) {
    if (scope == homeLocationScope::unassigned)
        return QCoreApplication::translate("LocationDrawerSection", "Unassigned");
    for (const HomeLocation& l : prefs.locations)
        if (l.id == scope) return l.name;
    // "all", and a location that is gone (the home screen then shows every module).
    return QCoreApplication::translate("LocationDrawerSection", "All");
}

// ---- row ------------------------------------------------------------------------------------

DrawerRow::DrawerRow(int glyph, const QString& objectName, QWidget* parent)
    : PaintedButton(objectName, parent), m_glyph(glyph) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(44);
}

// The button's own text holds the title: paintEvent draws it from there, and title() reads it
// back.
void DrawerRow::setTitle(const QString& title) {
    setText(title);
    setAccessibleName(title);
    update();
}

QString DrawerRow::title() const { return text(); }

void DrawerRow::setGlyph(int glyph) {
    m_glyph = glyph;
    update();
}

// Layers go from back to front: the current-row fill, the hover or focus tint, icon, end mark,
// text. For a left-to-right row 300 wide, the inner box runs from 6 to 294 and the icon from 18 to
// 40. Text starts at 54, and with an end mark it is 288 - 48 - 38 = 202 wide, ending at 256,
// before the mark at 266.
void DrawerRow::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(6, 1, -6, -1);
    if (m_current) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.primaryContainer, 0.48));
        p.drawRoundedRect(r, 12, 12);
    }
    // Focus wins over hover, so a row with both gets the stronger tint once, not two tints on top
    // of each other.
    if (hovered() || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c.onSurface, hasFocus() ? 0.10 : 0.05));
        p.drawRoundedRect(r, 12, 12);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Danger outranks current here: a row that is both keeps the error colour for its icon.
    const QColor tone = m_danger ? c.error : (m_current ? c.primary : c.onSurfaceVariant);
    const double mid = r.center().y();
    const QRectF icon(rtl ? r.right() - 12 - 22 : r.left() + 12, mid - 11, 22, 22);
    Glyphs::paint(p, Glyph(m_glyph), icon, tone);
    double endInset = 12;
    // The check mark and the chevron share one place at the end, and the check wins on a current
    // row. The text gives up that width just when a mark is drawn.
    if (m_chevron || m_current) {
        const double size = m_current ? 18 : 18;
        const QRectF end(rtl ? r.left() + 10 : r.right() - 10 - size, mid - size / 2, size, size);
        if (m_current) {
            QPainter& q = p;
            q.setPen(QPen(c.primary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The check's points are set on a 24-unit grid and scaled to the mark: at size 18 the
            // factor is 0.75, so 10, 17 lands at 7.5, 12.75.
            const double s = size / 24.0;
            q.drawPolyline(QPolygonF({end.topLeft() + QPointF(5 * s, 12.5 * s), end.topLeft() + QPointF(10 * s, 17 * s),
                                      end.topLeft() + QPointF(19 * s, 7 * s)}));
        } else {
            Glyphs::paint(p, Glyph::Chevron, end, c.onSurfaceVariant, rtl);
        }
        endInset += size + 8;
    }
    p.setPen(m_danger ? c.error : c.onSurface);
    // The font must be set before the text is measured below, since the current row's heavier face
    // is wider and would be cut at the wrong place.
    p.setFont(Theme::font(TextStyle::BodyMedium, m_current ? QFont::DemiBold : QFont::Normal));
    const double start = 12 + 22 + 14;
    const QRectF text = rtl ? QRectF(r.left() + endInset, r.top(), r.width() - start - endInset, r.height())
                            : QRectF(r.left() + start, r.top(), r.width() - start - endInset, r.height());
    const QString shown = p.fontMetrics().elidedText(this->text(), Qt::ElideRight, int(text.width()));
    // The side is already chosen from the layout direction; AlignAbsolute keeps Qt from swapping
    // left and right a second time.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
}

// ---- location section ---------------------------------------------------------------------------

LocationDrawerSection::LocationDrawerSection(const HomeLocationsPrefs& prefs, Actions actions, QWidget* parent)
    : QWidget(parent), m_prefs(prefs), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("drawer-location-section"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 6, 0, 6);
    col->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(18, 0, 8, 2);
    m_title = new TintLabel(
        QString(), Theme::font(TextStyle::LabelLarge, QFont::Bold),
        [](const ColorScheme& c) { return c.onSurfaceVariant; }, this);
    head->addWidget(m_title, 1);
    m_sort = new GlyphButton(Glyph::Sort, QStringLiteral("drawer-location-sort"), mutedRole, this);
    connect(m_sort, &QAbstractButton::clicked, this, &LocationDrawerSection::showSortMenu);
    head->addWidget(m_sort);
    // The gear exists only when there is something to open, which is why its click calls the
    // callback untested and retranslate() checks the pointer.
    if (m_actions.openLocationsManager) {
        m_manage = new GlyphButton(Glyph::Gear, QStringLiteral("drawer-location-manage"), mutedRole, this);
        connect(m_manage, &QAbstractButton::clicked, this, [this] { m_actions.openLocationsManager(); });
        head->addWidget(m_manage);
    }
    col->addLayout(head);
    const QString current = currentScope();
    for (const QString& scope : scopes()) {
        // The object name carries the scope. row() finds a row by it, and retranslate() cuts the
        // prefix off to get the scope back, so the prefix must stay the same in all three places.
        auto* row = new DrawerRow(int(scopeGlyph(scope)), QStringLiteral("drawer-location-") + scope, this);
        row->setCurrent(scope == current);
        connect(row, &QAbstractButton::clicked, this, [this, scope] {
            if (m_actions.setScope) m_actions.setScope(scope);
        });
        col->addWidget(row);
        m_rows << row;
    }
    // Runs last because it writes to the title, the buttons and the rows made above.
    retranslate();
}

QString LocationDrawerSection::currentScope() const { return m_prefs.effectiveSelectedLocationId(); }

HomeLocationSortMode LocationDrawerSection::currentSortMode() const { return m_prefs.sortModeForScope(currentScope()); }

// Drawer order: "all" first, the locations in their set order, "unassigned" last. Locations a and
// b give all, a, b, unassigned.
QStringList LocationDrawerSection::scopes() const {
    QStringList out{homeLocationScope::all};
    for (const HomeLocation& l : m_prefs.orderedLocations()) out << l.id;
    out << homeLocationScope::unassigned;
    return out;
}

DrawerRow* LocationDrawerSection::row(const QString& scope) const {
    return findChild<DrawerRow*>(QStringLiteral("drawer-location-") + scope);
}

// Takes the value of a menu entry. "manualOrder" is a command rather than a sort mode, so it is
// caught before the conversion below; the other values are mode names. The scope is read at the
// time of the choice, not when the menu opened.
void LocationDrawerSection::chooseSort(const QString& value) {
    const QString scope = currentScope();
    if (value == u"manualOrder") {
        if (m_actions.openManualOrder) m_actions.openManualOrder(scope);
        return;
    }
    // The mode name is wrapped as Json because fromStored reads a mode in its stored form, through
    // a pointer; the local keeps it alive for the call.
    const Json stored = Json(value.toStdString());
    if (m_actions.setSortMode) m_actions.setSortMode(scope, homeLocationSortMode::fromStored(&stored));
}

void LocationDrawerSection::showSortMenu() {
    QList<MenuEntry<QString>> entries;
    const HomeLocationSortMode current = currentSortMode();
    // The macro just marks the labels for the translation tools; the lookup happens in the loop,
    // so the menu opens in the current language.
    const std::pair<HomeLocationSortMode, const char*> modes[] = {
        {HomeLocationSortMode::manual, QT_TRANSLATE_NOOP("LocationDrawerSection", "Manual")},
        {HomeLocationSortMode::name, QT_TRANSLATE_NOOP("LocationDrawerSection", "Name")},
        {HomeLocationSortMode::type, QT_TRANSLATE_NOOP("LocationDrawerSection", "Type")},
        {HomeLocationSortMode::status, QT_TRANSLATE_NOOP("LocationDrawerSection", "Status")}};
    for (const auto& [mode, label] : modes) {
        // Modes other than the current one get blanks in place of the check, to keep the labels
        // roughly in line.
        const QString mark = mode == current ? QStringLiteral("✓  ") : QStringLiteral("    ");
        entries.append(
            {homeLocationSortMode::name(mode), mark + QCoreApplication::translate("LocationDrawerSection", label)});
    }
    // Offered only with a handler, as choosing it would otherwise do nothing.
    if (m_actions.openManualOrder)
        entries.append(
            {QStringLiteral("manualOrder"), QCoreApplication::translate("LocationDrawerSection", "Edit manual order")});
    // Under the button, from its reading start.
    const QPoint at = m_sort->mapToGlobal(QPoint(isRightToLeft() ? m_sort->width() : 0, m_sort->height()));
    // The menu answers later, when the section may already be gone; the guarded pointer then drops
    // the answer. An empty answer means nothing was chosen.
    QPointer<LocationDrawerSection> self(this);
    QCoro::connect(PopupMenu::show_menu<QString>(at, entries), this, [self](std::optional<QString> v) {
        if (self && v) self->chooseSort(*v);
    });
}

void LocationDrawerSection::retranslate() {
    m_title->setText(QCoreApplication::translate("LocationDrawerSection", "Locations"));
    m_sort->setToolTip(QCoreApplication::translate("LocationDrawerSection", "Sort modules"));
    if (m_manage) m_manage->setToolTip(QCoreApplication::translate("LocationDrawerSection", "Manage locations"));
    // Titles are worked out afresh from the scope: "drawer-location-unassigned" gives
    // "unassigned", then its label in the new language. Location names come from the preferences
    // as they are.
    for (DrawerRow* r : std::as_const(m_rows))
        r->setTitle(homeLocationScopeLabel(m_prefs, r->objectName().mid(QStringLiteral("drawer-location-").size())));
}

void LocationDrawerSection::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

// ---- privacy sheet ----------------------------------------------------------------------------

PrivacyOptionsSheet::PrivacyOptionsSheet(std::function<void(const QUrl&)> open, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("privacyOptionsSheet"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(8, 8, 8, 12);
    col->setSpacing(4);
    m_title = new TintLabel(
        QString(), Theme::font(TextStyle::TitleLarge, QFont::Bold), [](const ColorScheme& c) { return c.onSurface; },
        this);
    m_title->setContentsMargins(12, 0, 12, 8);
    col->addWidget(m_title);
    m_policy = new DrawerRow(int(Glyph::Privacy), QStringLiteral("privacy-policy-option"), this);
    m_choices = new DrawerRow(int(Glyph::Tune), QStringLiteral("privacy-choices-option"), this);
    for (DrawerRow* r : {m_policy, m_choices}) {
        r->setChevron(true);
        col->addWidget(r);
    }
    // The callback is captured by value, because the constructor's parameter is gone by the time
    // of a click. An empty one makes the click do nothing.
    connect(m_policy, &QAbstractButton::clicked, this, [open] {
        if (open) open(LegalUrls::privacy());
    });
    connect(m_choices, &QAbstractButton::clicked, this, [open] {
        if (open) open(LegalUrls::privacyChoices());
    });
    retranslate();
}

void PrivacyOptionsSheet::retranslate() {
    m_title->setText(tr("Privacy"));
    m_policy->setTitle(tr("Privacy Policy"));
    m_choices->setTitle(tr("Privacy Choices"));
}

// The base class still gets the event after the texts are renewed, so Qt's own handling of the
// change goes on.
void PrivacyOptionsSheet::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(e);
}

}  // namespace halvo
