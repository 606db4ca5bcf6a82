/*
 * Edits one automatic control on a working copy and hands it to the command layer on save. Tapping
 * a row opens a dialog, whose answer goes to an apply method; that changes copy() and calls
 * changedCopy(), which redraws the texts and calls edited(). Sensors and outputs are read from
 * m_module, a copy of the module taken when the page opens, while saving looks the module up
 * again. runSave() checks the working copy first and goes on to the base class only when there are
 * no problems.
 */
#include "ui/controls/ACEditV.h"
#include "core/util/TextForm.h"

#include "core/log/LogA.h"
#include "core/rules/AutomaticControlEditing.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "ui/controls/ACTexts.h"
#include "ui/kit/Dialogs.h"
#include "ui/nav/Screen.h"
#include "ui/rules/RuleParts.h"
#include "ui/theme/Theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <tuple>

namespace halvo {

namespace {

// Two rule cards side by side from 520 px of width, else one above the other.
class ACRuleChoice final : public QWidget {
public:
    ACRuleChoice() {
        // Passing this installs the layout on the widget, which then owns it; the stacked
        // direction holds until a resize chooses another.
        m_box = new QBoxLayout(QBoxLayout::TopToBottom, this);
        m_box->setContentsMargins(0, 0, 0, 0);
        m_box->setSpacing(Space::s);
    }
    QBoxLayout* box() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent* e) override {
        // Decided again on every resize, because the width can change while the page is open: 519
        // px stacks the cards, 520 px puts them in a row.
        const QBoxLayout::Direction d = e->size().width() >= 520
                                            ? (layoutDirection() == Qt::RightToLeft ? QBoxLayout::RightToLeft
                                                                                    : QBoxLayout::LeftToRight)
                                            : QBoxLayout::TopToBottom;
        if (m_box->direction() != d) m_box->setDirection(d);
        QWidget::resizeEvent(e);
    }

private:
    QBoxLayout* m_box;
};

QLabel* acLabel(TextStyle style, int weight = -1, EdgeLabel::Edge edge = EdgeLabel::Edge::start) {
    auto* l = new EdgeLabel(edge);
    l->setWordWrap(true);
    l->setFont(Theme::font(style, weight));
    return l;
}

void acTint(QLabel* l, bool muted) {
    // Works on a copy of the label's palette, so the other colour roles stay as they were.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, muted ? Theme::colors().onSurfaceVariant : Theme::colors().onSurface);
    l->setPalette(pal);
}

// "<b>ON</b> when value is <b>below</b> 20.5": the state and direction words in bold.
QString acRuleLine(const QString& state, const QString& direction, const QString& threshold) {
    // The label reads this as rich text, so the threshold is escaped; state and direction are
    // fixed words from refresh(). The three values go in with one arg() call, so a percent sign in
    // one of them is not taken for a placeholder.
    return QStringLiteral("<b>%1</b> when value is <b>%2</b> %3").arg(state, direction, threshold.toHtmlEscaped());
}

}  // namespace

ACEditV::ACEditV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : EditorPage(ctx, QStringLiteral("automaticControlEditorPage"),
                 args.valueAs<AutomaticControlM>().value_or(AutomaticControlM()).copyWith(),
                 [ctx, mid = args.mid](AutomaticControlM c) -> QCoro::Task<Outcome> {
                     // Looked up at save time, because the module may have gone since the page
                     // opened. The captures belong to the lambda and not to the coroutine frame,
                     // so they are read before the wait and not after it.
                     const ModuleVM* live = ctx.modules ? ctx.modules->find(mid) : nullptr;
                     if (!live || !ctx.commands)
                         co_return Outcome::failure(QCoreApplication::translate("halvo::ACEditV", "The module is gone"));
                     // The copy lives in the coroutine frame and stays valid across the wait,
                     // whatever happens to the entry find() pointed to.
                     const ModuleVM vm = *live;
                     co_return co_await ctx.commands->collections().saveAutomaticControl(vm, std::move(c));
                 },
                 parent) {
    followModuleLink(args.mid);
    if (const ModuleVM* m = ctx.modules ? ctx.modules->find(args.mid) : nullptr) m_module = *m;
    // Counts as new unless the module already holds a control with the same id. A control without
    // an id matches none and is therefore new.
    m_isNew = true;
    for (const AutomaticControlM& c : m_module.automaticControls())
        if (c.id && c.id == original().id) m_isNew = false;

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(objectName() + QStringLiteral(".scroll"));
    // The body follows the width of the view, so long texts wrap; with the horizontal bar off they
    // could not be reached otherwise.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::s, Space::l, Space::xxl);
    col->setSpacing(Space::s);
    m_scroll->setWidget(body);
    formLayout()->addWidget(m_scroll, 1);

    // Each call appends to the body's layout, so the order of these calls is the order on the
    // page. The type row only shows a value and gets no tap action.
    m_name = addRow(body, QStringLiteral("name"), true);
    m_type = addRow(body, QStringLiteral("type"), false);
    m_sensor = addRow(body, QStringLiteral("sensor"), true);
    m_output = addRow(body, QStringLiteral("output"), true);
    m_thresholdsCaption = addCaption(body);
    m_lower = addRow(body, QStringLiteral("lower"), true);
    m_upper = addRow(body, QStringLiteral("upper"), true);
    m_ruleCaption = addCaption(body);
    auto* choice = new ACRuleChoice;
    // The tuples hold the addresses of the members, so the loop fills m_onBelow, m_onAbove and
    // their texts. The last entry says whether the card stands for ON below the band.
    for (auto [card, text, key, below] : {std::tuple{&m_onBelow, &m_onBelowText, "onBelow", true},
                                          std::tuple{&m_onAbove, &m_onAboveText, "onAbove", false}}) {
        *card = new RuleTapCard(objectName() + u'.' + QLatin1String(key));
        // A lambda cannot capture a structured binding before C++20, so the flag is copied into a
        // plain variable first.
        const bool onBelow = below;
        (*card)->setOnTap([this, onBelow] { chooseOnBelow(onBelow); });
        auto* v = new QVBoxLayout(*card);
        v->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
        *text = new EdgeLabel;
        (*text)->setObjectName(objectName() + u'.' + QLatin1String(key) + QStringLiteral("Text"));
        (*text)->setTextFormat(Qt::RichText);
        (*text)->setFont(Theme::font(TextStyle::BodyMedium));
        (*text)->setWordWrap(true);
        v->addWidget(*text);
        choice->box()->addWidget(*card, 1);
    }
    col->addWidget(choice);
    m_filteringCaption = addCaption(body);
    m_stable = addRow(body, QStringLiteral("stable"), true);
    col->addStretch(1);

    m_name.card->setOnTap([this] { editName(); });
    m_sensor.card->setOnTap([this] { editSensor(); });
    m_output.card->setOnTap([this] { editOutput(); });
    m_lower.card->setOnTap([this] { editLower(); });
    m_upper.card->setOnTap([this] { editUpper(); });
    m_stable.card->setOnTap([this] { editStableTime(); });
    // Runs refresh() at its end, which writes to the rows, captions and rule texts, so all of them
    // have to be built before this call.
    retranslate();
    edited();
    setSaveAlwaysOn(true);
}

ACEditV* ACEditV::create(const ScreenContext& ctx, const ScreenArgs& args) {
    // Checked here because the constructor would accept missing data and open an empty control on
    // an empty module. The caller has to expect nullptr.
    if (!ctx.modules || !ctx.modules->find(args.mid) || !args.valueAs<AutomaticControlM>()) return nullptr;
    return new ACEditV(ctx, args);
}

// The two maps are compared as text, so a stored control whose stable time goes from 30 to 60 and
// back to 30 is unchanged again. A field that toMap() leaves out would not count as a change.
bool ACEditV::isDirty() const {
    // A stored control that cannot be saved as it is keeps Save on, so that pressing it lists
    // what is wrong (nothing is sent then).
    return m_isNew || !acs::check(copy()).isEmpty() || dumpJson(copy().toMap()) != dumpJson(original().toMap());
}

// Builds a card with title and detail on one side and the value on the other. The key names the
// parts: "lower" gives names ending in ".lower", ".lowerDetail" and ".lowerValue". The returned
// pointers do not own the widgets; those belong to the body.
ACEditV::Row ACEditV::addRow(QWidget* into, const QString& key, bool tappable) {
    Row r{};
    r.card = new RuleTapCard(objectName() + u'.' + key);
    // A row that only shows a value is skipped by Tab and keeps the arrow pointer, so it does not
    // look tappable.
    if (!tappable) {
        r.card->setFocusPolicy(Qt::NoFocus);
        r.card->setCursor(Qt::ArrowCursor);
    }
    auto* h = new QHBoxLayout(r.card);
    h->setContentsMargins(Space::l, Space::m, Space::l, Space::m);
    h->setSpacing(Space::m);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Space::xxs);
    r.title = acLabel(TextStyle::TitleSmall, QFont::DemiBold);
    r.detail = acLabel(TextStyle::BodySmall);
    r.detail->setObjectName(r.card->objectName() + QStringLiteral("Detail"));
    acTint(r.detail, true);
    // Hidden until there is text for it: refresh() shows it for a chosen sensor, retranslate() for
    // the stable time.
    r.detail->hide();
    texts->addWidget(r.title);
    texts->addWidget(r.detail);
    h->addLayout(texts, 1);
    r.value = acLabel(TextStyle::BodyMedium, -1, EdgeLabel::Edge::end);
    r.value->setObjectName(r.card->objectName() + QStringLiteral("Value"));
    r.value->setWordWrap(false);
    acTint(r.value, true);
    h->addWidget(r.value, 0, Qt::AlignVCenter);
    into->layout()->addWidget(r.card);
    return r;
}

QLabel* ACEditV::addCaption(QWidget* into) {
    auto* l = ruleCaption(QString());
    // The cast relies on the widget already having a vertical layout.
    auto* col = static_cast<QVBoxLayout*>(into->layout());
    col->addSpacing(Space::s);
    col->addWidget(l);
    return l;
}

void ACEditV::retranslate() {
    EditorPage::retranslate();
    m_name.title->setText(tr("Name"));
    m_type.title->setText(tr("Controller Type"));
    // These section and row titles read the same in every language.
    m_thresholdsCaption->setText(QStringLiteral("THRESHOLDS"));
    m_lower.title->setText(QStringLiteral("Lower threshold"));
    m_upper.title->setText(QStringLiteral("Upper threshold"));
    m_filteringCaption->setText(QStringLiteral("SENSOR FILTERING"));
    m_stable.title->setText(QStringLiteral("Stable time"));
    m_stable.detail->setText(QStringLiteral("Sensor condition must stay true before ACS acts. 0 disables this wait."));
    m_stable.detail->show();
    // Several titles that depend on the working copy are translated too, such as "Select output",
    // so they have to be set again here.
    refresh();
}

QString ACEditV::title() const {
    // Only an absent name gets the placeholder; a name that is present but empty gives an empty
    // title.
    if (!copy().name) return tr("New controller");
    return *copy().name;
}

void ACEditV::refresh() {
    const AutomaticControlM& c = copy();
    setTitle(title());
    m_name.value->setText(c.name.value_or(QString()));
    m_type.value->setText(c.type ? c.type->toLocalizedString() : QString());

    std::optional<SensorValueVM> sensor;
    // Both ids are needed for the lookup. When the module does not have that value, the row asks
    // for a choice again, but the ids in the working copy stay until the user picks another.
    if (c.i1 && c.i2) sensor = m_module.getSensorById(*c.i1, *c.i2);
    m_sensor.title->setText(sensor ? tr("Measured value") : tr("Select measured value"));
    m_sensor.detail->setVisible(sensor.has_value());
    if (sensor) m_sensor.detail->setText(ACTexts::sensorName(*sensor) + QStringLiteral(" - ") + ACTexts::valueTypeName(*sensor));

    const std::optional<ModuleDOut> output = c.oid ? m_module.getSwichById(*c.oid) : std::nullopt;
    m_output.title->setText(output ? tr("Output") : tr("Select output"));
    QString outputName;
    if (output) outputName = output->name ? *output->name : tr("Output ") + text::plusOne(output->id);
    m_output.value->setText(outputName);

    const std::optional<double> lower = c.lowerThreshold();
    const std::optional<double> upper = c.upperThreshold();
    // A threshold that is not set shows as blank, so it cannot be mistaken for 0.
    m_lower.value->setText(lower ? acs::oneDecimal(*lower) : QString());
    m_upper.value->setText(upper ? acs::oneDecimal(*upper) : QString());

    // Put together in mixed case and raised to capitals at the end: an output named "Pump" gives
    // "TURN OUTPUT PUMP", and no output gives "TURN OUTPUT".
    QString ruleTitle;
    if (!output)
        ruleTitle = QStringLiteral("Turn output");
    else if (output->name && !output->name->isEmpty())
        ruleTitle = QStringLiteral("Turn output ") + *output->name;
    else
        ruleTitle = QStringLiteral("Turn ") + tr("Output ") + text::plusOne(output->id);
    m_ruleCaption->setText(ruleTitle.toUpper());

    const QString l = lower ? acs::oneDecimal(*lower) : QString();
    const QString u = upper ? acs::oneDecimal(*upper) : QString();
    // "Below" goes with the lower threshold and "above" with the upper one on both cards; only ON
    // and OFF change places. With 20 and 25, this card says ON below 20 and OFF above 25, and the
    // other says ON above 25 and OFF below 20.
    m_onBelowText->setText(acRuleLine(QStringLiteral("ON"), QStringLiteral("below"), l) + QStringLiteral("<br>") +
                           acRuleLine(QStringLiteral("OFF"), QStringLiteral("above"), u));
    m_onAboveText->setText(acRuleLine(QStringLiteral("ON"), QStringLiteral("above"), u) + QStringLiteral("<br>") +
                           acRuleLine(QStringLiteral("OFF"), QStringLiteral("below"), l));
    // Only the value 1 selects ON below; anything else marks the other card.
    const bool onBelow = c.output_inverted == 1;
    m_onBelow->setTone(onBelow ? RuleTone::accent : RuleTone::plain);
    m_onAbove->setTone(onBelow ? RuleTone::plain : RuleTone::accent);
    // Each text is paired with the flag of its own card, so exactly one of them gets the primary
    // colour.
    for (auto [text, chosen] : {std::pair{m_onBelowText, onBelow}, std::pair{m_onAboveText, !onBelow}}) {
        QPalette pal = text->palette();
        pal.setColor(QPalette::WindowText, chosen ? Theme::colors().primary : Theme::colors().onSurface);
        text->setPalette(pal);
    }
    m_onBelow->setAccessibleName(QStringLiteral("ON below, OFF above"));
    m_onAbove->setAccessibleName(QStringLiteral("ON above, OFF below"));
    m_stable.value->setText(ACTexts::stableTime(c.stable_time_s));
}

// Every apply method ends here after changing copy(). A change that skips this leaves old texts on
// the page and edited() uncalled.
void ACEditV::changedCopy() {
    refresh();
    edited();
}

void ACEditV::applyName(const QString& name) {
    copy() = copy().copyWith(name);
    changedCopy();
}

void ACEditV::applyLower(const QString& typed) {
    // Text that does not read as a number is dropped, and the threshold keeps its earlier value;
    // applyUpper() does the same.
    if (const std::optional<double> v = acs::readNumber(typed)) {
        acs::setLower(copy(), *v);
        changedCopy();
    }
}

void ACEditV::applyUpper(const QString& typed) {
    if (const std::optional<double> v = acs::readNumber(typed)) {
        acs::setUpper(copy(), *v);
        changedCopy();
    }
}

void ACEditV::applySensor(int64_t sensorId, int64_t valueIndex) {
    // A pair of ids that the module copy does not know changes nothing. watch() receives the whole
    // sensor value, not just its ids.
    if (const auto value = m_module.getSensorById(sensorId, valueIndex)) {
        acs::watch(copy(), *value);
        changedCopy();
    }
}

void ACEditV::applyOutput(int64_t id) {
    // Not checked against the module here: editOutput() offers only the module's own outputs. With
    // an id that cannot be found, the row would go back to "Select output".
    copy().oid = id;
    changedCopy();
}

void ACEditV::applyStableTime(int64_t seconds) {
    // Held in whole seconds; 0 means no wait, as the row's detail text tells the user.
    copy().stable_time_s = seconds;
    changedCopy();
}

void ACEditV::chooseOnBelow(bool onBelow) {
    // Has to match the test in refresh(), where 1 marks the ON below card.
    copy().output_inverted = onBelow ? 1 : 0;
    changedCopy();
}

void ACEditV::editName() {
    EditNameOptions o;
    o.initialName = copy().name.value_or(QString());
    start(dEditName2(tr("Controller Name"), o), [this](std::optional<QString> name) {
        // No name means the dialog gave no answer, and the working copy stays as it was.
        if (name) applyName(*name);
    });
}

void ACEditV::editSensor() {
    // One sensor can supply several values, so an option carries both ids: (3, 0) and (3, 1) are
    // separate choices.
    QList<PickerOption<QPair<int64_t, int64_t>>> options;
    for (const SensorValueVM& v : m_module.sensors_value_vms())
        options.append(PickerOption<QPair<int64_t, int64_t>>(QPair<int64_t, int64_t>(v.sensorId, v.valueIndex),
                                                             ACTexts::sensorName(v), ACTexts::valueTypeName(v),
                                                             Glyph::Sensor));
    start(dPicker(options, tr("Select measured value")), [this](std::optional<QPair<int64_t, int64_t>> picked) {
        if (picked) applySensor(picked->first, picked->second);
    });
}

void ACEditV::editOutput() {
    QList<PickerOption<int64_t>> options;
    // Options carry the output's id and not its place in the list, so the order of the outputs
    // does not matter.
    for (const ModuleDOut& o : m_module.outputs())
        options.append(PickerOption<int64_t>(o.id, o.name ? *o.name : tr("Output ") + text::plusOne(o.id),
                                             std::nullopt, Glyph::Output));
    start(dPicker(options, tr("Select output")), [this](std::optional<int64_t> picked) {
        if (picked) applyOutput(*picked);
    });
}

void ACEditV::editLower() { editThreshold(true); }

void ACEditV::editUpper() { editThreshold(false); }

void ACEditV::editThreshold(bool lower) {
    EditNameOptions o;
    const std::optional<double> now = lower ? copy().lowerThreshold() : copy().upperThreshold();
    // A threshold that is not set opens an empty field instead of a 0 that could be confirmed by
    // accident.
    o.initialName = now ? acs::editableNumber(*now) : QString();
    o.keyboardType = KeyboardType::numberSignedDecimal;
    // Numbers are typed left to right on right-to-left pages too.
    o.textDirection = Qt::LeftToRight;
    const QString title = lower ? QStringLiteral("Lower threshold") : QStringLiteral("Upper threshold");
    // The flag is captured by value, because the answer arrives after this method has returned.
    start(dEditName2(title, o), [this, lower](std::optional<QString> typed) {
        if (!typed) return;
        if (lower)
            applyLower(*typed);
        else
            applyUpper(*typed);
    });
}

void ACEditV::editStableTime() {
    // An absent or negative time opens the dialog at 0, so a stored -5 starts there. The stored
    // value itself changes only when a duration is picked.
    const int64_t now = std::max<int64_t>(copy().stable_time_s.value_or(0), 0);
    start(dEditDuration(std::chrono::seconds(now), QStringLiteral("Stable time")),
          [this](std::optional<std::chrono::microseconds> picked) {
              // The cast cuts off fractions of a second: 1500000 microseconds become 1 second.
              if (picked) applyStableTime(std::chrono::duration_cast<std::chrono::seconds>(*picked).count());
          });
}

QCoro::Task<Outcome> ACEditV::runSave() {
    QStringList problems;
    for (acs::Problem p : acs::check(copy())) problems << ACTexts::problem(p);
    // All problems are reported in one message, one per line, and returning here keeps the base
    // class from starting the save.
    if (!problems.isEmpty()) co_return Outcome::failure(problems.join(u'\n'));
    LogA::d(copy().toString() + u'=' + dumpJsonQ(copy().toMap()));
    co_return co_await EditorPage::runSave();
}

}  // namespace halvo
