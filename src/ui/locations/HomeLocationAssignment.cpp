/*
 * Lets the user tick the locations of one module, and holds the helpers the other location screens
 * borrow. The constructor reads the preferences and seeds m_ticked; rebuildRows() draws a check
 * box per location from the two, and toggling a box changes m_ticked alone. Because the ticks live
 * outside the widgets, they survive a rebuild after a location is added. save() lays the ticks
 * over freshly read preferences, stores them and closes the sheet, while addLocation() waits for a
 * name and stores the new location straight away.
 */
#include "ui/locations/HomeLocationAssignment.h"

#include "core/time/Clock.h"
#include "store/HomeLocationsPrefsDao.h"
#include "ui/kit/HomeLinks.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/PageStack.h"
#include "ui/theme/Theme.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

// Takes the prompt by value so the coroutine frame owns a copy until the answer is in. A prompt
// written as a coroutine lambda reads its captures from the callable, which would be gone if the
// sheet and its m_askName were destroyed while the question was still open.
QCoro::Task<std::optional<QString>> askOnce(LocationNamePrompt ask) {
    QCoro::Task<std::optional<QString>> asking = ask();
    co_return co_await std::move(asking);
}

}  // namespace

// host must not be null, since its height is read here: the sheet asks for 82% of it, cut to whole
// pixels, so a host 720 high gives 590.
HomeLocationAssignmentSheet::HomeLocationAssignmentSheet(QWidget* host, std::shared_ptr<HomeLocationsPrefsDao> dao,
                                                         ModuleVM module, LocationNamePrompt askName)
    : DialogOverlay(host, QStringLiteral("homeLocationAssignment"),
                    Geometry{560, int(host->height() * 0.82), 0, 24, 20, true}),
      m_dao(std::move(dao)),
      m_module(std::move(module)),
      m_askName(std::move(askName)) {
    // Without a store the sheet works on empty preferences and store() keeps changes in memory
    // only.
    if (m_dao) m_prefs = m_dao->get();
    for (const QString& id : m_prefs.locationIdsForModule(m_module.mid)) m_ticked.insert(id);

    QLabel* title =
        makeLabel(tr("Assign locations"), TextStyle::TitleMedium, 700, QStringLiteral("dialogTitle"), card());
    QLabel* sub = makeLabel(homeLocationModuleLabel(m_module), TextStyle::BodySmall, -1,
                            QStringLiteral("locationAssignModule"), card());
    // Has to come before the other parts, as it creates the card's layout that they are added to.
    QVBoxLayout* col = locationSheetColumn(this, title, sub);

    auto* scroll = new QScrollArea(card());
    scroll->setFrameShape(QFrame::NoFrame);
    // With the horizontal bar off, the rows must follow the viewport's width; otherwise a long
    // name could run out of sight with no way to scroll to it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_rows = new QWidget(scroll);
    m_rows->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    scroll->setWidget(m_rows);
    // The stretch gives the list the spare height and keeps the footer at the bottom.
    col->addWidget(scroll, 1);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(Space::s);
    QPushButton* add = makeButton(ButtonKind::Text, QStringLiteral("locationAssignAdd"), card());
    add->setText(tr("Add location"));
    connect(add, &QPushButton::clicked, this, &HomeLocationAssignmentSheet::addLocation);
    foot->addWidget(add);
    foot->addStretch(1);
    QPushButton* cancel = makeButton(ButtonKind::Text, QStringLiteral("locationAssignCancel"), card());
    cancel->setText(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
    foot->addWidget(cancel);
    QPushButton* save = makeButton(ButtonKind::Filled, QStringLiteral("locationAssignSave"), card());
    save->setText(tr("Save"));
    connect(save, &QPushButton::clicked, this, &HomeLocationAssignmentSheet::save);
    foot->addWidget(save);
    col->addLayout(foot);
    // Needs m_rows and m_rowsLayout, so it runs once both exist.
    rebuildRows();
}

// Walks the locations and not the tick set, because a QSet has no order of its own. With locations
// a, b, c and ticks {c, a} the answer is a, c; a ticked id that no longer has a location is left
// out.
QStringList HomeLocationAssignmentSheet::selection() const {
    QStringList ids;
    for (const HomeLocation& l : m_prefs.orderedLocations())
        if (m_ticked.contains(l.id)) ids << l.id;
    return ids;
}

// Null when the location has no row. Rows replaced by a rebuild are not found, since
// clearLayoutLater() detaches them at once.
QCheckBox* HomeLocationAssignmentSheet::row(const QString& locationId) const {
    return m_rows->findChild<QCheckBox*>(QStringLiteral("locationAssign-") + locationId);
}

void HomeLocationAssignmentSheet::rebuildRows() {
    clearLayoutLater(m_rowsLayout);
    if (!m_prefs.hasLocations()) {
        QLabel* none =
            makeLabel(tr("No locations yet"), TextStyle::BodyMedium, -1, QStringLiteral("locationAssignEmpty"), m_rows);
        none->setAlignment(Qt::AlignCenter);
        m_rowsLayout->addSpacing(12);
        m_rowsLayout->addWidget(none);
        QPushButton* create = makeButton(ButtonKind::Filled, QStringLiteral("locationAssignCreate"), m_rows);
        create->setText(tr("Create location"));
        connect(create, &QPushButton::clicked, this, &HomeLocationAssignmentSheet::addLocation);
        m_rowsLayout->addSpacing(12);
        m_rowsLayout->addWidget(create, 0, Qt::AlignHCenter);
        m_rowsLayout->addSpacing(12);
        return;
    }
    for (const HomeLocation& l : m_prefs.orderedLocations()) {
        auto* tick = new QCheckBox(l.name, m_rows);
        tick->setObjectName(QStringLiteral("locationAssign-") + l.id);
        tick->setFont(Theme::font(TextStyle::BodyLarge));
        tick->setMinimumHeight(44);
        tick->setCursor(Qt::PointingHandCursor);
        // Set before the handler is connected, so drawing a row does not write to m_ticked.
        tick->setChecked(m_ticked.contains(l.id));
        // A copy for the handler, which outlives the loop's reference.
        const QString id = l.id;
        connect(tick, &QCheckBox::toggled, this, [this, id](bool on) {
            if (on) m_ticked.insert(id);
            else m_ticked.remove(id);
        });
        m_rowsLayout->addWidget(tick);
    }
}

// m_prefs takes the normalised form first and that same value is written, so the sheet's copy
// matches what it hands to the store.
void HomeLocationAssignmentSheet::store(HomeLocationsPrefs prefs) {
    m_prefs = prefs.normalized();
    if (m_dao) m_dao->set(m_prefs);
}

void HomeLocationAssignmentSheet::save() {
    // From the stored preferences, not the copy read at opening: a sync may have stored
    // newer ones meanwhile.
    if (m_dao) m_prefs = m_dao->get();
    // selection() runs after the reread above, so a ticked location that was deleted meanwhile
    // drops out of the saved ids.
    store(m_prefs.setModuleLocationIds(m_module.mid, selection()));
    finish();
}

void HomeLocationAssignmentSheet::addLocation() {
    // One prompt at a time: a second click while the name is being asked for does nothing.
    if (m_asking || !m_askName) return;
    // Set before the prompt starts. One that answers at once clears the flag in the callback, and
    // setting it afterwards would leave the button dead.
    m_asking = true;
    // With the sheet as context the callback is dropped if the sheet is destroyed before the
    // answer comes.
    QCoro::connect(askOnce(m_askName), this, [this](std::optional<QString> name) {
        // Cleared ahead of the checks below, so a cancelled or blank answer still allows another
        // try.
        m_asking = false;
        if (!name || name->trimmed().isEmpty()) return;
        // Read again, since the preferences may have changed while the prompt was open.
        if (m_dao) m_prefs = m_dao->get();
        const int64_t now = Clock::defaultClock().nowMs();
        HomeLocation l;
        // The id comes from the clock in milliseconds: at 1700000000000 it is "loc-1700000000000".
        l.id = QStringLiteral("loc-") + QString::number(now);
        l.name = name->trimmed();
        // Puts the location last: with three stored at orders 0 to 2 it gets 3.
        l.order = m_prefs.locations.size();
        l.createdAtMs = now;
        l.updatedAtMs = now;
        // Stored at once; the module joins it only when the sheet is saved.
        m_ticked.insert(l.id);
        store(m_prefs.upsertLocation(l, now));
        // The new row appears already ticked, as its id went into m_ticked above.
        rebuildRows();
        relayout();
    });
}

// Call it once per card, before anything else lays the card out: it installs the card's only
// layout. Both labels must exist.
QVBoxLayout* locationSheetColumn(DialogOverlay* sheet, QLabel* title, QLabel* subtitle) {
    QWidget* card = sheet->card();
    auto* col = new QVBoxLayout(card);
    col->setContentsMargins(Space::xl, Space::s, Space::xl, Space::l);
    col->setSpacing(Space::s);
    // The grip that says the sheet rises from the bottom.
    auto* grip = new QFrame(card);
    grip->setFixedSize(36, 4);
    // A frame without a shape draws nothing, so the bar is made by filling its background with the
    // palette's Window colour.
    grip->setAutoFillBackground(true);
    QPalette gp = grip->palette();
    gp.setColor(QPalette::Window, Theme::colors().outlineVariant);
    grip->setPalette(gp);
    col->addWidget(grip, 0, Qt::AlignHCenter);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* pin = new GlyphWidget(Glyph::Pin, Size::iconL, card);
    pin->setColorFn(secondaryTextRole());
    head->addWidget(pin, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // Either label may carry a name the user typed; a QLabel left to guess the format could render
    // it as markup.
    title->setTextFormat(Qt::PlainText);
    titles->addWidget(title);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(subtitle);
    head->addLayout(titles, 1);
    col->addLayout(head);
    auto* line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    col->addWidget(line);
    return col;
}

// Handles widgets placed directly in the layout, and spacers. Widgets inside a nested layout would
// be left behind, so callers should wrap such content in a widget.
void clearLayoutLater(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden and detached now, though deleted later, so the old widgets neither show
            // beside the new ones nor turn up in a findChild() by name.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        // takeAt() passes the item to the caller. Deleting it does not delete the widget it held.
        delete item;
    }
}

QCoro::Task<std::optional<QString>> promptHomeLocationName(std::optional<QString> initialValue) {
    EditNameOptions o;
    o.hint = QCoreApplication::translate("halvo::HomeLocationAssignmentSheet", "Location name");
    // Chosen before initialValue is moved into the options below.
    QString title = initialValue ? QCoreApplication::translate("halvo::HomeLocationAssignmentSheet", "Rename location")
                                 : QCoreApplication::translate("halvo::HomeLocationAssignmentSheet", "Create location");
    o.initialName = std::move(initialValue);
    QCoro::Task<std::optional<QString>> asking = dEditName2(std::move(title), std::move(o));
    const std::optional<QString> name = co_await std::move(asking);
    // A blank answer counts as a cancel, so callers get either a usable name or none; "  Office "
    // comes back as "Office".
    if (!name || name->trimmed().isEmpty()) co_return std::nullopt;
    co_return name->trimmed();
}

QCoro::Task<> showHomeLocationAssignment(std::shared_ptr<HomeLocationsPrefsDao> dao, ModuleVM module,
                                         LocationNamePrompt askName) {
    QWidget* host = WindowHost::host();
    if (!host || !dao) co_return;
    if (!askName) askName = [] { return promptHomeLocationName(); };
    auto* sheet = new HomeLocationAssignmentSheet(host, std::move(dao), std::move(module), std::move(askName));
    // The sheet is not given this result, so the caller learns that the sheet has closed but not
    // whether it was saved.
    auto result = std::make_shared<std::optional<bool>>();
    QCoro::Task<std::optional<bool>> closed = detail::awaitDialog(sheet, result);
    co_await std::move(closed);
}

}  // namespace halvo
