/*
 * Edits the reservoir part of one water-level sensor. The constructor reads the sensor from the
 * local store into m_sensor, and the form is built from that copy; accepted edits are written back
 * into it, so they survive a rebuild. A change that alters which fields appear goes through a
 * queued redraw, which replaces the whole scroll body. Saving hands the complete copy to the
 * command layer and holds off a second save through m_saving until the outcome arrives. Success
 * finishes the page with the sensor as its result; failure redraws the form from the same copy.
 */
#include "ui/module/sensors/NivoSettingsV.h"

#include "core/log/LogA.h"
#include "net/commands/Commands.h"
#include "net/commands/Handlers.h"
#include "store/DataDao.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CScaffold.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/Kit.h"
#include "ui/kit/form/WChoice.h"
#include "ui/kit/form/WTextField.h"
#include "ui/module/sensors/VirtualSensorRules.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/Theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace halvo {

namespace {

QColor nivoText(const ColorScheme& c) { return c.onSurface; }
QColor nivoMuted(const ColorScheme& c) { return c.onSurfaceVariant; }

// Fixed to two places for display: 1.5 shows as "1.50", 0.456 as "0.46", an absent value as an
// empty field. The rounding does not reach the sensor unless the user edits the field.
QString twoDecimals(std::optional<double> v) { return v ? QString::number(*v, 'f', 2) : QString(); }

// The text is set before the caller connects to edited, so filling the field cannot write a
// rounded number back. The input hint steers an on-screen keyboard and checks nothing, so callers
// still parse the text.
WTextField* nivoNumber(const QString& name, const QString& caption, const QString& text) {
    auto* f = new WTextField(name, caption);
    f->setLayoutDirection(Qt::LeftToRight);
    f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    f->setValue(text);
    return f;
}

}  // namespace

// The order matters: retranslate() redraws, which needs m_scroll in place and m_sensor already
// read. Without args.id the id is -1, and the lookup in load() uses that.
NivoSettingsV::NivoSettingsV(const ScreenContext& ctx, const ScreenArgs& args, QWidget* parent)
    : ModulePage(ctx, args.mid, QStringLiteral("nivoPage"), ModuleLeavePolicy::keepLastData, parent),
      m_id(args.id.value_or(-1)) {
    m_scroll = addScrollBody(QStringLiteral("scroll"));
    load();
    retranslate();
    followModule();
}

// Looks through the first stored collection for the id. No match or a failed read leaves m_sensor
// empty; the page then opens with just the Save button, and save() reports the error.
void NivoSettingsV::load() {
    try {
        if (context().data) {
            const QList<Collection<SensorCM1>> lists = context().data->querySensors(mid());
            if (!lists.isEmpty())
                for (const SensorCM1& s : lists.front().items)
                    if (s.id == m_id) m_sensor = s;
        }
    } catch (...) {
        LogA::e(QStringLiteral("water level sensor not read"), errorText(std::current_exception()));
    }
    if (m_sensor)
        LogA::i(QStringLiteral("config:: ") + m_sensor->toString());
    else
        LogA::w(QStringLiteral("no stored sensor %1 of %2").arg(m_id).arg(mid()));
}

// The body's texts are fixed when its widgets are built, so a language change needs a rebuild and
// not just a new title.
void NivoSettingsV::retranslate() {
    ModulePage::retranslate();
    frame()->appBar()->setTitle(tr("Sensor settings"));
    redraw();
}

// Callers run inside a signal of a widget that redraw() replaces; queuing lets that handler return
// first. The flag folds several requests made before the event loop runs into one rebuild.
void NivoSettingsV::scheduleRedraw() {
    if (m_redrawPending) return;
    m_redrawPending = true;
    QMetaObject::invokeMethod(this, [this] { redraw(); }, Qt::QueuedConnection);
}

void NivoSettingsV::redraw() {
    m_redrawPending = false;
    replaceScrollBody(m_scroll, buildBody());
}

// Builds a new widget tree from m_sensor. Shape 4 gets the lookup table, another set shape gets
// the three measured numbers, an unset shape gets the drop-down alone, and a sensor without
// reservoir data gets no fields.
QWidget* NivoSettingsV::buildBody() {
    auto* body = new QWidget;
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(Space::l, Space::m, Space::l, Space::l);
    col->setSpacing(Space::m);
    if (m_sensor && m_sensor->nivo) {
        const NivoData& nivo = *m_sensor->nivo;
        col->addWidget(new TintLabel(tr("Reservoir sensor"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold), nivoText));
        QList<Choice> shapes;
        // Code 0 has no label of its own and falls to "Unknown". The codes are wrapped as
        // qlonglong both here and in setValue below, so choice and value have the same type.
        for (int64_t code = 0; code <= 4; ++code) shapes << Choice{vsensor::shapeLabel(code), QVariant::fromValue<qlonglong>(code)};
        auto* shape = new WDropDown(objectName() + QStringLiteral(".shape"), tr("Reservoir type"), shapes);
        // An absent shape is passed as an invalid QVariant and not as 0, because 0 is one of the
        // choices.
        shape->setValue(nivo.t ? QVariant::fromValue<qlonglong>(*nivo.t) : QVariant());
        connect(shape, &WField::edited, this, [this, shape] {
            // An invalid choice must be dropped here: toLongLong() would turn it into 0 and store
            // the "Unknown" shape.
            if (!m_sensor || !m_sensor->nivo || !shape->value().isValid()) return;
            m_sensor->nivo->t = shape->value().toLongLong();
            // The shape decides which fields stand below it, so the body is rebuilt.
            scheduleRedraw();
        });
        col->addWidget(shape);
        if (nivo.t && *nivo.t != 4) {
            auto* fields = new QWidget;
            fields->setLayoutDirection(Qt::LeftToRight);
            auto* fl = new QVBoxLayout(fields);
            fl->setContentsMargins(0, 0, 0, 0);
            fl->setSpacing(Space::l);
            // The member pointer lets one loop show and store all three numbers. Distances use two
            // decimals, while a volume of 1500 shows as "1500".
            struct Slot {
                const char* key;
                QString caption;
                std::optional<double> NivoData::*member;
                bool decimals;
            };
            const Slot slots[] = {{"min", tr("Distance when full (meters)"), &NivoData::min, true},
                                  {"max", tr("Distance when empty (meters)"), &NivoData::max, true},
                                  {"vol", tr("Reservoir volume (liters)"), &NivoData::vol, false}};
            for (const Slot& s : slots) {
                const std::optional<double> v = nivo.*s.member;
                auto* f = nivoNumber(objectName() + u'.' + QLatin1String(s.key), s.caption,
                                     s.decimals ? twoDecimals(v) : vsensor::formatNumber(v));
                // Copied out of the table because the handler outlives this call, while the table
                // is local to it.
                const auto member = s.member;
                // A number replaces the stored value; any other text leaves it.
                connect(f, &WField::edited, this, [this, f, member] {
                    // Tested again because the handler runs long after the build.
                    if (!m_sensor || !m_sensor->nivo) return;
                    if (const std::optional<double> n = vsensor::parseNumber(f->value())) (*m_sensor->nivo).*member = n;
                });
                fl->addWidget(f);
            }
            col->addWidget(fields);
        } else if (nivo.t == 4) {
            auto* table = new QWidget;
            table->setLayoutDirection(Qt::LeftToRight);
            auto* tl = new QVBoxLayout(table);
            tl->setContentsMargins(0, 0, 0, 0);
            tl->setSpacing(Space::m);
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            tl->addWidget(line);
            tl->addWidget(new TintLabel(tr("Lookup table points"), Theme::font(TextStyle::TitleSmall, QFont::DemiBold), nivoText));
            auto* help = new TintLabel(
                tr("Define the relationship between sensor readings (X) and water level percentage (Y). Points are sorted."),
                Theme::font(TextStyle::BodySmall), nivoMuted);
            help->setWordWrap(true);
            tl->addWidget(help);
            auto* xy = new QHBoxLayout;
            xy->setSpacing(Space::m);
            auto* x = nivoNumber(objectName() + QStringLiteral(".x"), tr("X value (sensor reading)"), {});
            x->setPlaceholder(QStringLiteral("X"));
            auto* y = nivoNumber(objectName() + QStringLiteral(".y"), tr("Y value (% level)"), {});
            y->setPlaceholder(QStringLiteral("Y"));
            for (WTextField* f : {x, y}) {
                QLineEdit* e = f->lineEdit();
                // Cuts the text back as it is typed: "12a" becomes "12". textEdited is not emitted
                // by setText, so the correction does not call this handler again. Setting the text
                // moves the cursor, hence the test for a real difference.
                connect(e, &QLineEdit::textEdited, e, [e](const QString& typed) {
                    const QString kept = vsensor::lookupFieldText(typed);
                    if (kept != typed) e->setText(kept);
                });
                xy->addWidget(f, 1);
            }
            tl->addLayout(xy);
            auto* buttons = new QHBoxLayout;
            auto* addPoint = new CEButton(m_lookupEditing ? tr("Update point") : tr("Add point"));
            addPoint->setObjectName(objectName() + QStringLiteral(".addPoint"));
            buttons->addWidget(addPoint, 1);
            if (m_lookupEditing) {
                auto* cancel = makeButton(ButtonKind::Outlined, objectName() + QStringLiteral(".cancelPoint"));
                cancel->setText(tr("Cancel"));
                connect(cancel, &QPushButton::clicked, this, [this] {
                    // Leaving the mode needs a rebuild, since the button label and this Cancel
                    // button depend on the flag. X and Y come back empty because they are built
                    // without text.
                    m_lookupEditing = false;
                    scheduleRedraw();
                });
                buttons->addWidget(cancel);
            }
            tl->addLayout(buttons);
            auto* grid = new QGridLayout;
            grid->setHorizontalSpacing(Space::l);
            grid->addWidget(new TintLabel(tr("X (m)"), Theme::font(TextStyle::LabelLarge, QFont::DemiBold), nivoText), 0, 0);
            grid->addWidget(new TintLabel(tr("Y (%)"), Theme::font(TextStyle::LabelLarge, QFont::DemiBold), nivoText), 0, 1);
            // Row 0 holds the captions, so point i sits on row i + 1, while the button names count
            // from 0: the first row has ".editPoint0".
            for (int i = 0; i < m_points.size(); ++i) {
                grid->addWidget(new ValueText(vsensor::formatNumber(m_points[i].first)), i + 1, 0);
                grid->addWidget(new ValueText(vsensor::formatNumber(m_points[i].second)), i + 1, 1);
                auto* edit = makeButton(ButtonKind::Text, objectName() + QStringLiteral(".editPoint%1").arg(i));
                edit->setText(tr("Edit"));
                connect(edit, &QPushButton::clicked, this, [this] {
                    m_lookupEditing = true;
                    scheduleRedraw();
                });
                auto* remove = makeButton(ButtonKind::Danger, objectName() + QStringLiteral(".deletePoint%1").arg(i));
                remove->setText(tr("Delete"));
                auto* actions = new QHBoxLayout;
                actions->addWidget(edit);
                actions->addWidget(remove);
                actions->addStretch(1);
                grid->addLayout(actions, i + 1, 2);
            }
            // The button column takes the spare width, which keeps the two number columns narrow.
            grid->setColumnStretch(2, 1);
            tl->addLayout(grid);
            col->addWidget(table);
        }
    }
    col->addSpacing(Space::l);
    auto* save = new CEButton(tr("Save"));
    save->setObjectName(objectName() + QStringLiteral(".save"));
    // The button is made anew at each redraw, so its state comes from m_saving; save() therefore
    // redraws after changing the flag.
    save->setEnabled(!m_saving);
    connect(save, &QPushButton::clicked, this, &NivoSettingsV::save);
    col->addWidget(save);
    col->addStretch(1);
    return body;
}

// Sends the sensor as it stands in m_sensor. A call during a running save returns at once, which
// also covers callers other than the button.
void NivoSettingsV::save() {
    if (m_saving) return;
    LogA::i(QStringLiteral("config: ") + (m_sensor ? m_sensor->toString() : QStringLiteral("none")));
    const ModuleVM* m = module();
    // Without a sensor, module or command layer nothing is sent, and the user reads the same text
    // as for a failed send.
    if (!m_sensor || !m || !context().commands) {
        LogA::e(QStringLiteral("Error: no sensor to save"));
        if (context().dialogs) context().dialogs->toast(CommandRoad::errorSendingText(), true);
        return;
    }
    m_saving = true;
    frame()->setBusy(true);
    redraw();
    start(context().commands->collections().saveSensor(*m, *m_sensor), [this](Outcome o) {
        // Cleared before either outcome is handled, so the redraw after a failure builds an
        // enabled Save button.
        m_saving = false;
        frame()->setBusy(false);
        if (!o.ok) {
            LogA::e(QStringLiteral("Error: ") + o.error);
            // The module's own words stay in the log; the user reads what every save says.
            if (context().dialogs) context().dialogs->toast(CommandRoad::errorSendingText(), true);
            redraw();
            return;
        }
        if (context().dialogs) context().dialogs->toast(tr("Saved"), false);
        // The edited sensor goes back as the page's result, so the opener need not read it again.
        if (Navigator* nav = context().navigator) nav->finish(this, *m_sensor);
    });
}

}  // namespace halvo
