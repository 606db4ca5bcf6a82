/*
 * Edits one virtual sensor and sends its values or definition to the module. m_sensor holds what
 * the page shows, edits included; m_read holds the last known definition, filled in with the same
 * defaults, so comparing the two tells which fields the user changed. loadTask sets both,
 * followStored merges later store changes under the edits, and field handlers write straight into
 * m_sensor. Commands run between beginBusy and endBusy, one at a time. A change in the number of
 * values rebuilds the body; other store changes go into the existing fields.
 */
#include "ui/module/sensors/VirtualSensorSettingsV.h"

#include "core/log/LogA.h"
#include "core/util/AppError.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "store/DataDao.h"
#include "store/StoreChanges.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Glyph.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/sensors/VirtualSensorRules.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QApplication>
#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace halvo {

namespace {

constexpr int kVirtualMaxWidth = 980;

QColor virtualText(const ColorScheme& c) { return c.onSurface; }
QColor virtualMuted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor virtualAccent(const ColorScheme& c) { return c.primary; }
QColor virtualError(const ColorScheme& c) { return c.error; }

// Overwrites the margins of the given layout, and the card takes the layout over.
QWidget* virtualCard(QLayout* content) {
    auto* card = new CardSurface(nullptr, Radius::xl);
    content->setContentsMargins(Space::l, Space::l, Space::l, Space::l);
    card->setLayout(content);
    return card;
}

// Keeps the content at most 980 wide, centred.
QWidget* centred(QWidget* content) {
    auto* outer = new QWidget;
    auto* row = new QHBoxLayout(outer);
    row->setContentsMargins(0, 0, 0, 0);
    content->setMaximumWidth(kVirtualMaxWidth);
    row->addStretch(0);
    // With stretch 1 against 0 the content takes the whole width until it reaches its maximum;
    // what is left then goes to the two sides.
    row->addWidget(content, 1);
    row->addStretch(0);
    return outer;
}

// Uses the same number format as showFields(), so a value that has not changed compares equal as
// text there and is not set again.
WTextField* numberField(const QString& name, const QString& caption, std::optional<double> value) {
    auto* f = new WTextField(name, caption);
    f->setLayoutDirection(Qt::LeftToRight);
    f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    f->setValue(vsensor::formatNumber(value));
    return f;
}

// A field the user has not changed since the last read takes the newly read value.
template <typename T>
void takeUnedited(T& shown, const T& read, const T& now) {
    // With 60 read and 60 shown, a new 90 is taken; with 75 shown, the 75 stays. A field edited
    // and then put back counts as unchanged.
    if (shown == read) shown = now;
}

// The module's new definition under the user's edits (all three filled in).
void mergeRead(SensorCM1& shown, const SensorCM1& read, const SensorCM1& now) {
    // Each field is judged by itself, so an edited name does not hold back a new status. A field
    // left out of this list keeps the shown value.
    takeUnedited(shown.name, read.name, now.name);
    takeUnedited(shown.t, read.t, now.t);
    takeUnedited(shown.st, read.st, now.st);
    takeUnedited(shown.s, read.s, now.s);
    takeUnedited(shown.cl, read.cl, now.cl);
    takeUnedited(shown.cr, read.cr, now.cr);
    takeUnedited(shown.pe, read.pe, now.pe);
    takeUnedited(shown.cd, read.cd, now.cd);
    takeUnedited(shown.lut, read.lut, now.lut);
    takeUnedited(shown.nivo, read.nivo, now.nivo);
    // An untouched list is taken whole, even when the module's list now has another length.
    if (shown.values == read.values) {
        shown.values = now.values;
        return;
    }
    // Values added or removed by the user: their places no longer match the module's.
    QList<SensorValue>& mine = *shown.values;
    // These dereferences rely on normalizeConfig(), which leaves a list with at least one value in
    // each of the three.
    const QList<SensorValue>& before = *read.values;
    const QList<SensorValue>& after = *now.values;
    // If the user removed one of three values, place 1 may now hold what was at place 2, so
    // nothing is merged and the user's list stays as it is.
    if (mine.size() != before.size()) return;
    // Bounded by the new list too: with three values shown and two now on the module, the first
    // two are merged and the third stays.
    for (qsizetype i = 0; i < mine.size() && i < after.size(); ++i) {
        SensorValue& v = mine[i];
        const SensorValue& r = before[i];
        const SensorValue& n = after[i];
        takeUnedited(v.name, r.name, n.name);
        takeUnedited(v.v, r.v, n.v);
        takeUnedited(v.t, r.t, n.t);
        takeUnedited(v.m, r.m, n.m);
        takeUnedited(v.lo, r.lo, n.lo);
        takeUnedited(v.hi, r.hi, n.hi);
        takeUnedited(v.d, r.d, n.d);
        takeUnedited(v.p, r.p, n.p);
        takeUnedited(v.j, r.j, n.j);
    }
}

}  // namespace

// The buttons, the scroll body and the footer must exist before loadTask starts, because redraw()
// and updateButtons() use them without a null test. Without args.id the id is -1.
VirtualSensorSettingsV::VirtualSensorSettingsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("virtualSensorPage"), ModuleLeavePolicy::keepLastData, parent),
      m_id(args.id.value_or(-1)) {
    // English only, left to right whatever the language.
    setLayoutDirection(Qt::LeftToRight);
    frame()->appBar()->setTitle(QStringLiteral("Virtual sensor"));
    m_refresh = new IconButton(Glyph::Refresh, objectName() + QStringLiteral(".refresh"));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_delete = new IconButton(Glyph::Trash, objectName() + QStringLiteral(".delete"));
    m_delete->setToolTip(QStringLiteral("Delete sensor"));
    m_delete->setAccessibleName(QStringLiteral("Delete sensor"));
    frame()->appBar()->addAction(m_refresh);
    frame()->appBar()->addAction(m_delete);
    connect(m_refresh, &QAbstractButton::clicked, this, &VirtualSensorSettingsV::load);
    connect(m_delete, &QAbstractButton::clicked, this, &VirtualSensorSettingsV::deleteSensor);

    m_scroll = addScrollBody(QStringLiteral("scroll"));
    m_bar = new QWidget;
    m_bar->setObjectName(objectName() + QStringLiteral(".bar"));
    auto* inner = new QWidget;
    auto* bl = new QHBoxLayout(inner);
    bl->setContentsMargins(Space::l, Space::s, Space::l, Space::s);
    bl->setSpacing(Space::sm);
    m_applyAll = makeButton(ButtonKind::Outlined, objectName() + QStringLiteral(".applyAll"), nullptr, Glyph::PlayCircle);
    m_applyAll->setText(QStringLiteral("Apply runtime"));
    m_save = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".save"), nullptr, Glyph::Check);
    m_save->setText(QStringLiteral("Save definition"));
    bl->addWidget(m_applyAll);
    bl->addWidget(m_save, 1);
    auto* barRow = new QVBoxLayout(m_bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->addWidget(centred(inner));
    // The footer lies outside the scroll body, so it survives redraws; redraw() just shows or
    // hides it.
    frame()->setFooter(m_bar);
    connect(m_applyAll, &QPushButton::clicked, this, &VirtualSensorSettingsV::applyAll);
    connect(m_save, &QPushButton::clicked, this, &VirtualSensorSettingsV::saveDefinition);
    followModule();
    if (StoreChanges* changes = context().storeChanges) {
        connect(changes, &StoreChanges::changed, this, [this](const QList<StoreChange>& batch) {
            // The stored sensors of a module share one key, so a change to another sensor of this
            // module arrives here too; followStored() drops it when this sensor is the same as
            // before.
            const QString key = mid() + QStringLiteral("-sensors");
            // Returns at the first match: followStored() reads the store afresh, so one call
            // covers the whole batch. A clear counts whatever its key.
            for (const StoreChange& c : batch)
                if (c.kind == StoreChangeKind::clear || (c.store == QLatin1String("datas") && c.key == key))
                    return followStored();
        });
    }
    start(loadTask(false), [] {});
}

namespace {
// The width inside a card: the page less the body's and the card's padding, within 980.
int virtualCardWidth(int pageWidth) { return std::min(kVirtualMaxWidth, pageWidth - 2 * Space::l) - 2 * Space::l; }
}  // namespace

// The six number fields divide evenly by each result: one row of six, two rows of three, or three
// rows of two.
int VirtualSensorSettingsV::valueColumns() const {
    const int w = virtualCardWidth(width());
    return w >= 900 ? 6 : w >= 620 ? 3 : 2;
}

// Rebuilds when a width limit is crossed and not at each step of a resize. The drawn marks are set
// by a body that shows a sensor, hence the test for m_sensor.
void VirtualSensorSettingsV::resizeEvent(QResizeEvent* event) {
    ModulePage::resizeEvent(event);
    // The limit must match the one in buildBody(); with different numbers the mark and this test
    // would disagree and keep asking for redraws.
    const bool wideFlags = virtualCardWidth(width()) >= 720;
    if (m_sensor && (valueColumns() != m_drawnColumns || wideFlags != m_drawnWideFlags)) scheduleRedraw();
}

// A refresh puts the newly read definition in place of both copies, so unsaved edits are dropped.
// It is refused during a command or another load.
void VirtualSensorSettingsV::load() {
    if (m_busy || m_loading) return;
    start(loadTask(true), [] {});
}

// Returns the sensor as stored, without defaults; callers normalise it before comparing or showing
// it. No store, no list and no match give the same empty result.
std::optional<SensorCM1> VirtualSensorSettingsV::storedSensor() const {
    if (!context().data) return std::nullopt;
    const QList<Collection<SensorCM1>> lists = context().data->querySensors(mid());
    if (lists.isEmpty()) return std::nullopt;
    for (const SensorCM1& s : lists.front().items)
        if (s.id == m_id) return s;
    return std::nullopt;
}

// Fills m_sensor and m_read, or sets m_error. The flag and the first redraw come before any
// waiting, so the spinner shows and a second load is refused.
QCoro::Task<> VirtualSensorSettingsV::loadTask(bool askModule) {
    QPointer<VirtualSensorSettingsV> self(this);
    m_loading = true;
    m_error.clear();
    redraw();
    try {
        // Opening shows the stored copy, which follows the module; Refresh and Retry ask the
        // module itself, and fall back to the stored copy when it cannot be read.
        std::optional<SensorCM1> found = askModule ? std::nullopt : storedSensor();
        QString readError;
        if (!found && module() && context().commands) {
            // Copied before the wait, so the read does not depend on what module() points to
            // later.
            const ModuleVM vm = *module();
            Commands* commands = context().commands;
            const Outcome read = co_await commands->collections().readSensors(vm);
            // The page may have been destroyed during the wait; no member may be touched before
            // this test.
            if (!self) co_return;
            if (!read.ok) readError = read.error;
            // The list is picked up from the store and not from the outcome, so a failed read
            // still finds an older copy.
            found = storedSensor();
        }
        // With a stored copy to show, a failed read is just a notice over the page and does not
        // replace it.
        if (found && !readError.isEmpty() && context().dialogs)
            context().dialogs->errorNotice(readError, std::chrono::seconds(4));
        if (!found) {
            m_error = QStringLiteral("Sensor %1 was not found.").arg(m_id);
            m_sensor.reset();
        } else if (!found->isVirtual()) {
            // This test must come before normalizeConfig(), which sets the source to virtual and
            // would turn any other sensor into one.
            m_error = QStringLiteral("Sensor %1 is not a virtual sensor.").arg(m_id);
            m_sensor.reset();
        } else {
            // Defaults are filled in before both copies are taken. A period the module left out
            // becomes 60 in each, so it does not look like a user's edit.
            vsensor::normalizeConfig(*found);
            m_sensor = found;
            m_read = found;
        }
    } catch (...) {
        const QString text = halvo::errorText(std::current_exception());
        LogA::e(QStringLiteral("virtual sensor load failed: ") + text);
        // m_sensor may still hold an earlier definition, but a set m_error is enough for
        // buildBody() to show the error view with Retry.
        m_error = text;
    }
    m_loading = false;
    redraw();
}

// Brings a change in the store into the open page without losing edits. It is skipped during a
// load, which sets both copies itself, and a sensor that has vanished or is no longer virtual
// leaves the page as it is.
void VirtualSensorSettingsV::followStored() {
    if (m_loading || !m_sensor || !m_read) return;
    std::optional<SensorCM1> now = storedSensor();
    if (!now || !now->isVirtual()) return;
    vsensor::normalizeConfig(*now);
    // Both sides carry the same defaults, so this compares real content and ends here for a change
    // that did not touch this sensor.
    if (*now == *m_read) return;
    // Counted before the merge, because the merge may replace the list.
    const qsizetype drawn = m_sensor->values->size();
    mergeRead(*m_sensor, *m_read, *now);
    // Moved last: mergeRead() needs the old m_read to tell edits from untouched fields.
    m_read = std::move(now);
    // The cards exist per value, so another count needs new cards; with the same count the fields
    // can be updated in place.
    if (m_sensor->values->size() != drawn) scheduleRedraw();
    else showFields();
}

// Finds the fields by object name, so the names here must match those given in buildBody() and
// buildValueCard(). A name that is not found is skipped.
void VirtualSensorSettingsV::showFields() {
    // In place, so the field being typed in keeps its text and cursor.
    QWidget* focus = QApplication::focusWidget();
    // Focus sits on an inner widget, such as a text field's line edit, hence the ancestor test. A
    // null widget counts as not idle, which is what skips missing fields.
    const auto idle = [focus](QWidget* w) { return w && !(focus && w->isAncestorOf(focus)); };
    const auto text = [&](const QString& name, const QString& value) {
        auto* f = findChild<WTextField*>(name);
        if (idle(f) && f->value() != value) f->setValue(value);
    };
    const auto choice = [&](const QString& name, const QVariant& value) {
        auto* f = findChild<WDropDown*>(name);
        if (idle(f)) f->setValue(value);
    };
    const QString page = objectName();
    text(page + QStringLiteral(".name"), m_sensor->name.value_or(QString()));
    // An absent code becomes -1, which is none of the choices; 0 would wrongly show "NA".
    choice(page + QStringLiteral(".status"), QVariant::fromValue<qlonglong>(m_sensor->s.value_or(-1)));
    choice(page + QStringLiteral(".local"), QVariant::fromValue<qlonglong>(m_sensor->cl.value_or(-1)));
    choice(page + QStringLiteral(".remote"), QVariant::fromValue<qlonglong>(m_sensor->cr.value_or(-1)));
    if (auto* pulse = findChild<WSwitchField*>(page + QStringLiteral(".pulseError")); idle(pulse))
        pulse->setValue(m_sensor->pe == 1);
    const QList<SensorValue>& values = *m_sensor->values;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const SensorValue& v = values[i];
        const QString base = page + QStringLiteral(".value.") + QString::number(i);
        text(base + QStringLiteral(".name"), v.name.value_or(QString()));
        choice(base + QStringLiteral(".type"), v.t ? QVariant(v.t->code) : QVariant());
        // Shows the fallback pattern for an unknown code and leaves the code in m_sensor alone.
        choice(base + QStringLiteral(".pattern"), QVariant::fromValue<qlonglong>(vsensor::modeFor(v.m.value_or(0)).value));
        if (auto* d = findChild<QLabel*>(base + QStringLiteral(".description")))
            d->setText(QString::fromLatin1(vsensor::modeFor(v.m.value_or(0)).description));
        text(base + QStringLiteral(".v"), vsensor::formatNumber(v.v));
        text(base + QStringLiteral(".lo"), vsensor::formatNumber(v.lo));
        text(base + QStringLiteral(".hi"), vsensor::formatNumber(v.hi));
        text(base + QStringLiteral(".d"), vsensor::formatNumber(v.d));
        text(base + QStringLiteral(".p"), vsensor::formatNumber(v.p));
        text(base + QStringLiteral(".j"), vsensor::formatNumber(v.j));
    }
}

// Gathers the conditions for a command: after true, callers may dereference m_sensor, module() and
// the command layer. After false nothing was changed, and endBusy() must not be called.
bool VirtualSensorSettingsV::beginBusy() {
    if (m_busy || !m_sensor || !module() || !context().commands) return false;
    m_busy = true;
    frame()->setBusy(true);
    // Rebuilt with m_busy set, so the add, apply and remove buttons are made disabled.
    redraw();
    return true;
}

void VirtualSensorSettingsV::endBusy() {
    m_busy = false;
    frame()->setBusy(false);
    redraw();
}

// Logs and shows the text but leaves the busy state alone, because applyAllTask() calls it between
// two values while still busy.
void VirtualSensorSettingsV::failed(const QString& text) {
    LogA::e(QStringLiteral("virtual sensor action failed: ") + text);
    if (context().dialogs) context().dialogs->errorNotice(text, std::chrono::seconds(4));
}

void VirtualSensorSettingsV::addValue() {
    if (!m_sensor || m_busy) return;
    QList<SensorValue> values = m_sensor->values.value_or(QList<SensorValue>{});
    if (values.size() >= vsensor::kMaxValues) return;
    // The old size is the new value's place: with two values present it goes to index 2 and is
    // named "Value 3".
    values << vsensor::newValue(int(values.size()));
    m_sensor->values = values;
    scheduleRedraw();
}

// The last value cannot be removed, in line with normalizeConfig(), which would put a default one
// back. Later values move down one place, and the rebuilt cards get handlers with the new indexes.
void VirtualSensorSettingsV::removeValue(int index) {
    if (!m_sensor || m_busy) return;
    QList<SensorValue> values = m_sensor->values.value_or(QList<SensorValue>{});
    if (values.size() < 2 || index < 0 || index >= values.size()) return;
    values.removeAt(index);
    m_sensor->values = values;
    scheduleRedraw();
}

// Sends one value as shown, without saving the definition: m_read is not touched, so unsaved edits
// still count as unsaved.
void VirtualSensorSettingsV::applyValue(int index) {
    if (!m_sensor || index < 0 || index >= m_sensor->values.value_or(QList<SensorValue>{}).size()) return;
    // Comes before beginBusy() because that redraws: a cleared period becomes 60 here, and the
    // user sees the number that is sent.
    vsensor::normalizeConfig(*m_sensor);
    if (!beginBusy()) return;
    const ModuleVM vm = *module();
    start(context().commands->collections().testSetSensor(vm, vsensor::testSetParams(*m_sensor, m_id, index)),
          [this](Outcome o) {
              endBusy();
              if (!o.ok) return failed(o.error);
              if (context().dialogs) context().dialogs->toast(QStringLiteral("Runtime value applied."), false);
          });
}

void VirtualSensorSettingsV::applyAll() {
    if (!m_sensor) return;
    vsensor::normalizeConfig(*m_sensor);
    if (!beginBusy()) return;
    // endBusy() runs when the task completes, so it also follows a run in which some values
    // failed.
    start(applyAllTask(), [this] { endBusy(); });
}

// Sends the values one after another, each waiting for the outcome of the one before.
QCoro::Task<> VirtualSensorSettingsV::applyAllTask() {
    QPointer<VirtualSensorSettingsV> self(this);
    const ModuleVM vm = *module();
    // A snapshot: the store may change m_sensor between two sends, and the whole run should use
    // one definition and one count.
    const SensorCM1 sensor = *m_sensor;
    Commands* commands = context().commands;
    bool all = true;
    for (int i = 0; i < sensor.values.value_or(QList<SensorValue>{}).size(); ++i) {
        const Json params = vsensor::testSetParams(sensor, m_id, i);
        const Outcome o = co_await commands->collections().testSetSensor(vm, params);
        // Tested after each wait, since the page can go away between two values.
        if (!self) co_return;
        // A value that fails says so; the next ones are still sent.
        if (!o.ok) {
            all = false;
            failed(o.error);
        }
    }
    if (all && context().dialogs) context().dialogs->toast(QStringLiteral("Runtime values applied."), false);
}

// Normalising first gives m_sensor the same filled-in form as m_read, so the two can be compared
// after the save.
void VirtualSensorSettingsV::saveDefinition() {
    if (!m_sensor) return;
    vsensor::normalizeConfig(*m_sensor);
    if (!beginBusy()) return;
    const ModuleVM vm = *module();
    start(context().commands->collections().saveSensor(vm, *m_sensor), [this](Outcome o) {
        // Ends the busy state for both outcomes. After a failure m_read stays as it was, so the
        // edits still count as unsaved.
        endBusy();
        if (!o.ok) return failed(o.error);
        // What was saved is what the module now holds, before its own report comes back.
        if (m_sensor) m_read = m_sensor;
        if (context().dialogs) context().dialogs->toast(QStringLiteral("Virtual sensor saved."), false);
    });
}

// Asks before edits are lost. There is no question while a command runs, when no sensor was
// loaded, or without dialogs to ask with.
QCoro::Task<bool> VirtualSensorSettingsV::mayLeave() {
    if (m_busy || !m_sensor || !m_read || !context().dialogs) co_return true;
    SensorCM1 shown = *m_sensor;
    // Works on a copy, so asking does not alter the fields. A cleared period that was 60 gets its
    // 60 back here and does not count as a change.
    vsensor::normalizeConfig(shown);
    if (shown == *m_read) co_return true;
    QPointer<VirtualSensorSettingsV> self(this);
    const QString question = QCoreApplication::translate("halvo::EditorPageBase", "Discard your changes?");
    const bool discard = co_await context().dialogs->confirm(question);
    // Also answers no when the page was destroyed while the question was open.
    co_return discard && self;
}

// Asks first, then sends the delete; the page closes after a success and stays open with a notice
// after a failure.
void VirtualSensorSettingsV::deleteSensor() {
    if (!m_sensor || !m_sensor->id || m_busy || !context().dialogs) return;
    start(context().dialogs->confirm(QStringLiteral("Delete this virtual sensor?")), [this](bool yes) {
        // The page lives on while the question is open, so the sensor is tested again, and
        // beginBusy() refuses if another command has started meanwhile.
        if (!yes || !m_sensor || !beginBusy()) return;
        const ModuleVM vm = *module();
        start(context().commands->collections().deleteSensor(vm, *m_sensor->id), [this](Outcome o) {
            endBusy();
            if (!o.ok) return failed(o.error);
            if (context().dialogs) context().dialogs->toast(QStringLiteral("Virtual sensor deleted."), false);
            if (Navigator* nav = context().navigator) nav->close(this);
        });
    });
}

// Queued because callers include handlers of widgets in the body that redraw() replaces; the flag
// joins several requests into one.
void VirtualSensorSettingsV::scheduleRedraw() {
    if (m_redrawPending) return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

void VirtualSensorSettingsV::redraw() {
    m_redrawPending = false;
    // The footer's actions need a loaded sensor, so it is hidden while loading and in the error
    // view.
    m_bar->setVisible(!m_loading && m_error.isEmpty() && m_sensor);
    replaceScrollBody(m_scroll, buildBody());
    // Must follow the new body, whose apply buttons were made without regard to the link.
    updateButtons();
}

// A link change affects the buttons alone, so the body is not rebuilt and a field being typed in
// is left alone.
void VirtualSensorSettingsV::linkChanged(bool) { updateButtons(); }

void VirtualSensorSettingsV::updateButtons() {
    const bool ready = !m_busy && isModuleReachable();
    m_refresh->setEnabled(ready);
    m_delete->setEnabled(ready && m_sensor.has_value());
    m_applyAll->setEnabled(ready);
    m_save->setEnabled(ready);
    // The apply buttons belong to the current body and no pointers to them are kept, so they are
    // found by the end of their name. ".applyAll" does not end that way and is set above.
    for (IconButton* apply : findChildren<IconButton*>())
        if (apply->objectName().endsWith(QLatin1String(".apply"))) apply->setEnabled(ready);
}

// Builds one of three views: the spinner, the error with Retry, or the form. The first two return
// early.
QWidget* VirtualSensorSettingsV::buildBody() {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::xl);
    if (m_loading) {
        col->addStretch(1);
        auto* spin = new CircularProgress;
        spin->setObjectName(objectName() + QStringLiteral(".loading"));
        col->addWidget(spin, 0, Qt::AlignHCenter);
        col->addStretch(1);
        return body;
    }
    if (!m_error.isEmpty() || !m_sensor) {
        col->addStretch(1);
        auto* icon = new GlyphWidget(Glyph::ErrorOutline, 48);
        icon->setColorFn(&virtualError);
        col->addWidget(icon, 0, Qt::AlignHCenter);
        auto* text = new TintLabel(m_error, Theme::font(TextStyle::BodyLarge), virtualText);
        text->setObjectName(objectName() + QStringLiteral(".errorText"));
        // Error texts can come from elsewhere, so any markup in them is shown as plain characters.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        col->addWidget(text);
        auto* retry = makeButton(ButtonKind::Filled, objectName() + QStringLiteral(".retry"), nullptr, Glyph::Refresh);
        retry->setText(QStringLiteral("Retry"));
        connect(retry, &QPushButton::clicked, this, &VirtualSensorSettingsV::load);
        col->addWidget(retry, 0, Qt::AlignHCenter);
        col->addStretch(1);
        return body;
    }
    // Records the layout this body is built with; resizeEvent() compares against it to decide on a
    // rebuild.
    m_drawnWideFlags = virtualCardWidth(width()) >= 720;
    m_drawnColumns = valueColumns();
    auto* content = new QWidget;
    auto* cc = new QVBoxLayout(content);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(Space::m);

    // The sensor: its id, the virtual marker and its name.
    auto* sensorCol = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    auto* science = new GlyphWidget(Glyph::Sensor, Size::iconXL);
    science->setColorFn(&virtualAccent);
    head->addWidget(science);
    head->addWidget(new TintLabel(QStringLiteral("Sensor %1").arg(m_id), Theme::font(TextStyle::TitleMedium, QFont::DemiBold),
                                  virtualText));
    auto* chip = new TintLabel(QStringLiteral("p:50"), Theme::font(TextStyle::LabelSmall, QFont::DemiBold), virtualAccent);
    chip->setObjectName(objectName() + QStringLiteral(".chip"));
    head->addWidget(new GlyphWidget(Glyph::Chip, Size::iconS));
    head->addWidget(chip);
    head->addStretch(1);
    sensorCol->addLayout(head);
    auto* name = new WTextField(objectName() + QStringLiteral(".name"), QStringLiteral("Name"));
    name->setValue(m_sensor->name.value_or(QString()));
    // An emptied name is stored as "Virtual" at once, while the field itself stays empty as the
    // user types.
    connect(name, &WField::edited, this, [this, name] {
        if (!m_sensor) return;
        const QString t = name->value().trimmed();
        m_sensor->name = t.isEmpty() ? QStringLiteral("Virtual") : t;
    });
    sensorCol->addWidget(name);
    cc->addWidget(virtualCard(sensorCol));

    // Run-time flags.
    auto* flagsCol = new QVBoxLayout;
    flagsCol->addWidget(new TintLabel(QStringLiteral("Runtime flags"), Theme::font(TextStyle::TitleSmall, QFont::DemiBold),
                                      virtualText));
    QList<Choice> statusChoices;
    for (const auto& [code, label] : vsensor::statuses()) statusChoices << Choice{QString::fromLatin1(label), QVariant::fromValue<qlonglong>(code)};
    QList<Choice> qualities;
    // Gives "NA" for 0, then "0%" to "100%" in steps of 20.
    for (int64_t q = 0; q <= 6; ++q) qualities << Choice{vsensor::qualityLabel(q), QVariant::fromValue<qlonglong>(q)};
    auto* status = new WDropDown(objectName() + QStringLiteral(".status"), QStringLiteral("Status"), statusChoices);
    auto* local = new WDropDown(objectName() + QStringLiteral(".local"), QStringLiteral("Local"), qualities);
    auto* remote = new WDropDown(objectName() + QStringLiteral(".remote"), QStringLiteral("Remote"), qualities);
    // As in showFields(), -1 stands for an absent code and matches no choice.
    status->setValue(QVariant::fromValue<qlonglong>(m_sensor->s.value_or(-1)));
    local->setValue(QVariant::fromValue<qlonglong>(m_sensor->cl.value_or(-1)));
    remote->setValue(QVariant::fromValue<qlonglong>(m_sensor->cr.value_or(-1)));
    // An invalid choice is ignored here and in the next two handlers; converted, it would store 0,
    // which is a real code.
    connect(status, &WField::edited, this, [this, status] { if (m_sensor && status->value().isValid()) m_sensor->s = status->value().toLongLong(); });
    connect(local, &WField::edited, this, [this, local] { if (m_sensor && local->value().isValid()) m_sensor->cl = local->value().toLongLong(); });
    connect(remote, &WField::edited, this, [this, remote] { if (m_sensor && remote->value().isValid()) m_sensor->cr = remote->value().toLongLong(); });
    auto* pulse = new WSwitchField(objectName() + QStringLiteral(".pulseError"), QStringLiteral("Pulse error"));
    // Just 1 shows as on. Another stored number shows as off and stays until the switch is used,
    // which writes 1 or 0.
    pulse->setValue(m_sensor->pe == 1);
    connect(pulse, &WField::edited, this, [this, pulse] { if (m_sensor) m_sensor->pe = pulse->value() ? 1 : 0; });
    // The cast gives both branches of the conditional one pointer type. The same four fields stand
    // in a row on a wide card and in a column on a narrow one.
    QBoxLayout* flags = m_drawnWideFlags ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    flags->setSpacing(Space::m);
    for (QWidget* w : {static_cast<QWidget*>(status), static_cast<QWidget*>(local), static_cast<QWidget*>(remote),
                       static_cast<QWidget*>(pulse)})
        flags->addWidget(w, 1);
    flagsCol->addLayout(flags);
    cc->addWidget(virtualCard(flagsCol));

    // The values.
    const QList<SensorValue> values = m_sensor->values.value_or(QList<SensorValue>{});
    auto* header = new QHBoxLayout;
    header->addWidget(new TintLabel(QStringLiteral("Generated values"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold),
                                    virtualText));
    header->addStretch(1);
    auto* add = makeButton(ButtonKind::Outlined, objectName() + QStringLiteral(".addValue"), nullptr, Glyph::Plus);
    // The label doubles as the counter: "2/4" means two more can be added.
    add->setText(QStringLiteral("%1/%2").arg(values.size()).arg(vsensor::kMaxValues));
    // Repeats the tests of addValue(), so the button is not offered when the call would do
    // nothing.
    add->setEnabled(values.size() < vsensor::kMaxValues && !m_busy);
    connect(add, &QPushButton::clicked, this, &VirtualSensorSettingsV::addValue);
    header->addWidget(add);
    auto* info = new GlyphWidget(Glyph::Info, Size::iconL);
    info->setToolTip(QStringLiteral("Up to 4 values; each follows its pattern on the module."));
    header->addWidget(info);
    cc->addLayout(header);
    for (int i = 0; i < values.size(); ++i) cc->addWidget(buildValueCard(i, m_drawnColumns));
    col->addWidget(centred(content));
    col->addStretch(1);
    return body;
}

// Needs m_sensor with a value at index. The reference v serves the build alone; handlers keep the
// index instead, because a list change would leave a reference dangling.
QWidget* VirtualSensorSettingsV::buildValueCard(int index, int columns) {
    const QString base = objectName() + QStringLiteral(".value.") + QString::number(index);
    const SensorValue& v = (*m_sensor->values)[index];
    const int count = int(m_sensor->values->size());
    auto* card = new QVBoxLayout;
    card->setSpacing(Space::sm);
    auto* head = new QHBoxLayout;
    auto* title = new TintLabel(QStringLiteral("Value %1").arg(index + 1), Theme::font(TextStyle::TitleSmall, QFont::DemiBold),
                                virtualText);
    title->setObjectName(base + QStringLiteral(".title"));
    head->addWidget(title);
    head->addStretch(1);
    auto* apply = new IconButton(Glyph::PlayCircle, base + QStringLiteral(".apply"));
    apply->setToolTip(QStringLiteral("Apply this value at runtime"));
    apply->setAccessibleName(QStringLiteral("Apply this value at runtime"));
    // Takes just the busy state into account; updateButtons() adds reachability right after the
    // rebuild.
    apply->setEnabled(!m_busy);
    apply->setColorFn(&virtualAccent);
    auto* remove = new IconButton(Glyph::Close, base + QStringLiteral(".remove"));
    remove->setToolTip(QStringLiteral("Remove value"));
    remove->setAccessibleName(QStringLiteral("Remove value"));
    // The last remaining value cannot be removed, as in removeValue().
    remove->setEnabled(count >= 2 && !m_busy);
    connect(apply, &QAbstractButton::clicked, this, [this, index] { applyValue(index); });
    connect(remove, &QAbstractButton::clicked, this, [this, index] { removeValue(index); });
    head->addWidget(apply);
    head->addWidget(remove);
    card->addLayout(head);

    // Each field writes into the value at its place, looked up again at each edit.
    const auto valueAt = [this, index]() -> SensorValue* {
        // After a removal the old card stays until the queued redraw; its index may then be past
        // the end, and the edit is dropped.
        if (!m_sensor || !m_sensor->values || index >= m_sensor->values->size()) return nullptr;
        return &(*m_sensor->values)[index];
    };
    auto* name = new WTextField(base + QStringLiteral(".name"), QStringLiteral("Name"));
    name->setValue(v.name.value_or(QString()));
    connect(name, &WField::edited, this, [valueAt, name] {
        // An emptied name is stored as empty and stays so: normalizeValue() fills a name that is
        // absent, not one that is empty.
        if (SensorValue* sv = valueAt()) sv->name = name->value().trimmed();
    });
    QList<Choice> types;
    for (const SensorType_t& t : SensorType_t::values()) types << Choice{QString::fromLatin1(t.name), t.code};
    auto* type = new WDropDown(base + QStringLiteral(".type"), QStringLiteral("Type"), types);
    type->setValue(v.t ? QVariant(v.t->code) : QVariant());
    connect(type, &WField::edited, this, [valueAt, type] {
        if (SensorValue* sv = valueAt(); sv && type->value().isValid()) sv->t = SensorType_t::fromInt(type->value().toInt());
    });
    // Name and type share a row from three columns up and stack below that.
    QBoxLayout* nameType = columns >= 3 ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    nameType->setSpacing(Space::m);
    nameType->addWidget(name, 1);
    nameType->addWidget(type, 1);
    card->addLayout(nameType);

    QList<Choice> patterns;
    for (const vsensor::Mode& m : vsensor::modes()) patterns << Choice{QString::fromLatin1(m.label), QVariant::fromValue<qlonglong>(m.value)};
    auto* pattern = new WDropDown(base + QStringLiteral(".pattern"), QStringLiteral("Pattern"), patterns);
    // A code the page does not know shows as Manual and is kept until a pattern is picked.
    pattern->setValue(QVariant::fromValue<qlonglong>(vsensor::modeFor(v.m.value_or(0)).value));
    auto* description = new TintLabel(QString::fromLatin1(vsensor::modeFor(v.m.value_or(0)).description),
                                      Theme::font(TextStyle::BodySmall), virtualMuted);
    description->setObjectName(base + QStringLiteral(".description"));
    description->setWordWrap(true);
    // The pattern does not change the card's layout, so its description is replaced in place
    // without a redraw.
    connect(pattern, &WField::edited, this, [valueAt, pattern, description] {
        SensorValue* sv = valueAt();
        if (!sv || !pattern->value().isValid()) return;
        sv->m = pattern->value().toLongLong();
        description->setText(QString::fromLatin1(vsensor::modeFor(*sv->m).description));
    });
    card->addWidget(pattern);

    auto* grid = new QGridLayout;
    grid->setSpacing(Space::sm);
    // Pairs a name ending and caption with the member it edits, so one loop builds the six fields
    // and their handlers.
    struct NumberSlot {
        const char* key;
        const char* caption;
        std::optional<double> SensorValue::*member;
    };
    static const NumberSlot slots[] = {{"v", "Value", &SensorValue::v}, {"lo", "Low", &SensorValue::lo},
                                       {"hi", "High", &SensorValue::hi},  {"d", "Delta", &SensorValue::d},
                                       {"p", "Period", &SensorValue::p}, {"j", "Noise", &SensorValue::j}};
    int k = 0;
    for (const NumberSlot& slot : slots) {
        auto* f = numberField(base + u'.' + QLatin1String(slot.key), QString::fromLatin1(slot.caption), v.*slot.member);
        // Copied so that the handler holds the member pointer itself and no reference to the loop
        // variable.
        const auto member = slot.member;
        // Text that is not a number stores none; the next fill-in gives the default.
        connect(f, &WField::edited, this, [valueAt, f, member] {
            if (SensorValue* sv = valueAt()) (*sv).*member = vsensor::parseNumber(f->value());
        });
        // Fills row by row: with three columns, k = 4 gives row 1, column 1, which is "Period".
        grid->addWidget(f, k / columns, k % columns);
        ++k;
    }
    // Equal stretch keeps the columns the same width whatever their captions.
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    card->addLayout(grid);
    // Created earlier because the pattern handler needs it, but placed below the numbers.
    card->addWidget(description);
    return virtualCard(card);
}

}  // namespace halvo
