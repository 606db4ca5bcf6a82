// Duration sheet, seasonal adjustment, icon and name dialog, and the plain alert.
#include "ui/kit/DialogOverlay.h"
#include "ui/kit/DialogParts.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PageStack.h"
#include "ui/kit/WheelPicker.h"
#include "ui/theme/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace halvo {

using namespace std::chrono;

namespace {

// A rounded box painted with colour roles (the readout, status and note cards).
class TintBox final : public QWidget {
public:
    using Fn = std::function<QColor(const ColorScheme&)>;
    // Colours are given as functions of the scheme and called at each paint, so a repaint after a
    // theme switch picks up the new colours. A null border means no outline. The fill has to be
    // set by the time the box is painted.
    TintBox(Fn fill, Fn border, int radius, QWidget* parent)
        : QWidget(parent), m_fill(std::move(fill)), m_border(std::move(border)), m_radius(radius) {}
    void setColors(Fn fill, Fn border) {
        m_fill = std::move(fill);
        m_border = std::move(border);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_border ? QPen(m_border(c), 1) : Qt::NoPen);
        p.setBrush(m_fill(c));
        // Insetting by half a pixel puts the centre of the 1-wide pen in the middle of the edge
        // pixels. The outline then stays inside the widget and is drawn crisply on straight sides.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    Fn m_fill, m_border;
    int m_radius;
};

// Pads with a zero to at least two digits and does not cut longer numbers: 5 gives "05" and 125
// gives "125".
QString twoDigits(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// ---------------------------------------------------------------- duration

class DurationSheet final : public DialogOverlay {
    Q_OBJECT
public:
    // Three wheels edit one value, m_value, which the readout displays and confirm returns. It
    // starts as the caller's duration and is replaced when a wheel turns. Confirming untouched
    // wheels therefore returns the start value with its fractions of a second intact.
    DurationSheet(QWidget* host, microseconds start, std::optional<QString> title,
                  std::shared_ptr<std::optional<microseconds>> result)
        : DialogOverlay(host, QStringLiteral("dEditDuration"), Geometry{560, 0, 0, 24, 20, true}),
          m_value(start),
          m_title(std::move(title)),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xl, Space::s, Space::xl, Space::l);
        col->setSpacing(Space::m);
        auto* handle = new TintBox([](const ColorScheme& c) { return c.outline; }, nullptr, Radius::xs, card());
        handle->setFixedSize(36, 4);
        col->addWidget(handle, 0, Qt::AlignHCenter);

        auto* header = new QHBoxLayout;
        header->setSpacing(Space::sm);
        auto* timer = new GlyphWidget(Glyph::Timer, Size::iconL, card());
        timer->setColorFn(primaryRole());
        header->addWidget(timer);
        // Left empty here, because retranslate() fills in either the caller's title or the
        // translated default.
        m_titleLabel = makeLabel(QString(), TextStyle::TitleMedium, 700, QStringLiteral("dialogTitle"), card());
        header->addWidget(m_titleLabel, 1);
        auto* close = new IconButton(Glyph::Close, QStringLiteral("closeButton"), card(), 32, 18);
        header->addWidget(close);
        col->addLayout(header);
        connect(close, &QAbstractButton::clicked, this, &DialogOverlay::dismiss);

        auto* readout =
            new TintBox([](const ColorScheme& c) { return Theme::alpha(c.primary, 0.10); },
                        [](const ColorScheme& c) { return Theme::alpha(c.primary, 0.30); }, Radius::m, card());
        readout->setObjectName(QStringLiteral("durationReadoutBox"));
        // Fixed left to right so that the clock icon and the digits keep their order in
        // right-to-left languages, matching the wheels below.
        readout->setLayoutDirection(Qt::LeftToRight);
        auto* rl = new QHBoxLayout(readout);
        rl->setContentsMargins(Space::m, Space::sm, Space::m, Space::sm);
        rl->addStretch(1);
        auto* clock = new GlyphWidget(Glyph::Clock, Size::iconS, readout);
        clock->setColorFn(primaryRole());
        rl->addWidget(clock);
        m_readout = new QLabel(readout);
        m_readout->setObjectName(QStringLiteral("durationReadout"));
        m_readout->setFont(Theme::monoFont(22, 800));
        setLabelRole(m_readout, primaryRole());
        rl->addWidget(m_readout);
        rl->addStretch(1);
        col->addWidget(readout);

        auto* wheels = new TintBox([](const ColorScheme& c) { return c.surfaceContainer; }, nullptr, Radius::l, card());
        wheels->setFixedHeight(Size::wheelHeight);
        wheels->setLayoutDirection(Qt::LeftToRight);  // hours, minutes, seconds in every language
        auto* wl = new QHBoxLayout(wheels);
        wl->setContentsMargins(Space::l, 0, Space::l, 0);
        m_h = new WheelPicker(0, 23, QStringLiteral("hoursWheel"), wheels);
        m_m = new WheelPicker(0, 59, QStringLiteral("minutesWheel"), wheels);
        m_s = new WheelPicker(0, 59, QStringLiteral("secondsWheel"), wheels);
        // Drops any fraction of a second and splits the rest. For 3725 seconds the hours are 1,
        // the minutes 62 % 60 = 2 and the seconds 5. The hours are capped at 23, the top of that
        // wheel.
        const int64_t total = duration_cast<seconds>(start).count();
        m_h->setValue(static_cast<int>(std::min<int64_t>(total / 3600, 23)));
        m_m->setValue(static_cast<int>(total / 60 % 60));
        m_s->setValue(static_cast<int>(total % 60));
        for (auto* w : {m_h, m_m, m_s}) {
            wl->addWidget(w, 1);
            // Connected after the wheels have their start values, so setting those cannot reach
            // wheelsTurned() and replace m_value with a figure rounded to whole seconds.
            connect(w, &WheelPicker::turned, this, &DurationSheet::wheelsTurned);
        }
        col->addWidget(wheels);

        auto* buttons = new QHBoxLayout;
        m_zero = makeButton(ButtonKind::Text, QStringLiteral("zeroButton"), card(), Glyph::Zero);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card());
        buttons->addWidget(m_zero);
        buttons->addStretch(1);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_confirm);
        col->addLayout(buttons);
        // Writes zero straight to the result whatever the wheels show, then closes. This is a real
        // value, unlike cancel, which leaves the result empty.
        connect(m_zero, &QPushButton::clicked, this, [this] {
            *m_result = microseconds(0);
            finish();
        });
        connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
        connect(m_confirm, &QPushButton::clicked, this, &DurationSheet::confirm);
        retranslate();
        // The readout is otherwise updated only when a wheel turns, so the start value has to be
        // shown once here.
        showValue();
    }
    WheelPicker* hours() const { return m_h; }

protected:
    void onEnter() override { confirm(); }

private:
    void confirm() {
        *m_result = m_value;
        finish();
    }
    void wheelsTurned() {
        // Rebuilds the whole value from all three wheels, whichever one moved: 1, 2 and 5 give
        // 3600 + 120 + 5 = 3725 seconds. The largest possible value is 86399 seconds, or 23:59:59.
        // Converting seconds to microseconds is exact, so no cast is needed.
        m_value = seconds(int64_t(m_h->value()) * 3600 + m_m->value() * 60 + m_s->value());
        showValue();
    }
    void showValue() {
        // Uses the same split as the constructor, so 3725 seconds reads "01:02:05". Fractions of a
        // second are not displayed.
        const int64_t total = duration_cast<seconds>(m_value).count();
        m_readout->setText(twoDigits(total / 3600) + QLatin1Char(':') + twoDigits(total / 60 % 60) + QLatin1Char(':') +
                           twoDigits(total % 60));
    }
    void retranslate() override {
        // A title from the caller is shown unchanged; only the default is translated.
        m_titleLabel->setText(m_title ? *m_title : tr("Duration"));
        m_zero->setText(tr("Zero"));
        m_cancel->setText(tr("Cancel"));
        m_confirm->setText(tr("Confirm"));
    }

    microseconds m_value;
    std::optional<QString> m_title;
    // Stays empty unless confirm, Enter or the zero button stores a duration.
    std::shared_ptr<std::optional<microseconds>> m_result;
    QLabel* m_titleLabel;
    QLabel* m_readout;
    WheelPicker *m_h, *m_m, *m_s;
    QPushButton *m_zero, *m_cancel, *m_confirm;
};

// ---------------------------------------------------------------- seasonal adjustment

class SeasonalDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // The switch and the slider write to m_enabled and m_value, and refresh() derives the texts,
    // colours and visibility from those two. Confirm returns both, so the percentage is kept even
    // when the adjustment is switched off.
    SeasonalDialog(QWidget* host, bool enabled, int percent, std::shared_ptr<std::optional<SeasonalAdjust>> result)
        : DialogOverlay(host, QStringLiteral("dEditSeasonalAdjust"), Geometry{420, 0, 24, 24, 20}),
          m_enabled(enabled),
          m_value(percent),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
        col->setSpacing(Space::m);
        HeaderRow header = addHeaderRow(this, col, QString(), Glyph::Leaf, TextStyle::TitleLarge);
        m_title = header.title;

        auto* status = new TintBox([](const ColorScheme& c) { return Theme::alpha(c.surfaceContainer, 0.5); },
                                   [](const ColorScheme& c) { return c.outline; }, Radius::l, card());
        auto* sl = new QHBoxLayout(status);
        // The margins differ at the start and end of the row, so they go through the helper that
        // mirrors them for right-to-left layouts.
        setStartEndMargins(status, sl, QMargins(Space::l, Space::m, Space::m, Space::m));
        m_status = makeLabel(QString(), TextStyle::TitleMedium, 700, QStringLiteral("statusText"), status);
        sl->addWidget(m_status, 1);
        m_switch = new WSwitch(status);
        m_switch->setObjectName(QStringLiteral("enabledSwitch"));
        // Set before toggled is connected, so refresh() does not run while the note and slider are
        // still missing.
        m_switch->setChecked(enabled);
        sl->addWidget(m_switch);
        col->addWidget(status);

        // Created without colours. This works because retranslate(), at the end of the
        // constructor, calls refresh(), which sets a fill before the box can be painted.
        m_note = new TintBox(nullptr, nullptr, Radius::l, card());
        auto* nl = new QHBoxLayout(m_note);
        nl->setContentsMargins(Space::m, Space::sm, Space::m, Space::sm);
        m_noteGlyph = new GlyphWidget(Glyph::Info, Size::iconM, m_note);
        nl->addWidget(m_noteGlyph, 0, Qt::AlignTop);
        m_noteText = makeLabel(QString(), TextStyle::BodySmall, -1, QStringLiteral("noteText"), m_note);
        m_noteText->setWordWrap(true);
        nl->addWidget(m_noteText, 1);
        col->addWidget(m_note);

        m_sliderBlock = new QWidget(card());
        auto* bl = new QVBoxLayout(m_sliderBlock);
        bl->setContentsMargins(0, 0, 0, 0);
        auto* ends = new QHBoxLayout;
        auto* zero = new ValueText(QStringLiteral("0%"), m_sliderBlock);
        auto* max = new ValueText(QStringLiteral("200%"), m_sliderBlock);
        m_pill = new ValueText(QString(), m_sliderBlock);
        m_pill->setObjectName(QStringLiteral("percentPill"));
        m_pill->setFont(Theme::monoFont(15, 800));
        m_pill->setContentsMargins(Space::sm, Space::xs, Space::sm, Space::xs);
        m_pill->setAutoFillBackground(false);
        setLabelRole(m_pill, primaryRole());
        // The pill label paints no background of its own; this box around it supplies the rounded
        // tint.
        pillBox = new TintBox([](const ColorScheme& c) { return Theme::alpha(c.primary, 0.12); }, nullptr, Radius::sm,
                              m_sliderBlock);
        auto* pl = new QHBoxLayout(pillBox);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(m_pill);
        ends->addWidget(zero);
        ends->addStretch(1);
        ends->addWidget(pillBox);
        ends->addStretch(1);
        ends->addWidget(max);
        bl->addLayout(ends);
        m_slider = new QSlider(Qt::Horizontal, m_sliderBlock);
        m_slider->setObjectName(QStringLiteral("percentSlider"));
        // A position from 0 to 40 times 5 gives 0 % to 200 %, matching the labels at the two ends.
        m_slider->setRange(0, 40);  // steps of 5 %
        {
            QSignalBlocker block(m_slider);
            // Adding 2 before the division rounds to the nearest step: 102 gives 104 / 5 = 20,
            // shown at 100 %, and 103 gives 105 / 5 = 21, shown at 105 %. m_value is not rounded,
            // so 103 is returned as 103 unless the slider is moved.
            m_slider->setValue(std::clamp((percent + 2) / 5, 0, 40));
        }
        bl->addWidget(m_slider);
        col->addWidget(m_sliderBlock);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card(), Glyph::Check);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_confirm);
        col->addLayout(buttons);

        connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
            m_enabled = on;
            refresh();
        });
        // From the first move on, the percentage is a multiple of 5.
        connect(m_slider, &QSlider::valueChanged, this, [this](int step) {
            m_value = step * 5;
            refresh();
        });
        connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
        connect(m_confirm, &QPushButton::clicked, this, &SeasonalDialog::confirm);
        // Also brings the status, note and pill up to date, because retranslate() ends in
        // refresh(). It must come last, as those calls use nearly every widget built above.
        retranslate();
    }

protected:
    void onEnter() override { confirm(); }

private:
    void confirm() {
        *m_result = SeasonalAdjust{m_enabled, m_value};
        finish();
    }
    // The status and note texts depend on the switch as well as the language, so they are left to
    // refresh(), which picks the right pair.
    void retranslate() override {
        m_title->setText(tr("Seasonal settings"));
        m_cancel->setText(tr("Cancel"));
        m_confirm->setText(tr("Confirm"));
        refresh();
    }
    // Called after each change of state or language, and safe to repeat because it sets everything
    // from m_enabled and m_value. Both branches must set the same properties; one left out would
    // keep its look from the other state.
    void refresh() {
        const QString pct = QLocale().toString(m_value);
        if (m_enabled) {
            // The second percent sign is literal text, since only %1 is a placeholder: 85 gives
            // "Enabled 85%". The number is formatted for the default locale first.
            m_status->setText(tr("Enabled %1%").arg(pct));
            setLabelRole(m_status, primaryRole());
            m_noteText->setText(tr("Times will be adjusted according to the entered percentage"));
            m_note->setColors([](const ColorScheme& c) { return Theme::alpha(c.primary, 0.08); },
                              [](const ColorScheme& c) { return Theme::alpha(c.primary, 0.25); });
            m_noteGlyph->setColorFn(primaryRole());
        } else {
            m_status->setText(tr("Disabled"));
            setLabelRole(m_status, secondaryTextRole());
            m_noteText->setText(tr("Times will be applied without changes"));
            m_note->setColors([](const ColorScheme& c) { return Theme::alpha(c.surfaceContainer, 0.4); },
                              [](const ColorScheme& c) { return c.outline; });
            m_noteGlyph->setColorFn(secondaryTextRole());
        }
        m_pill->setValue(QString::number(m_value) + QLatin1Char('%'));
        // A switched-off adjustment has no percentage to edit, so the slider disappears with its
        // labels. That changes the height the content needs, hence the relayout() after it.
        m_sliderBlock->setVisible(m_enabled);
        relayout();
    }

    bool m_enabled;
    int m_value;
    std::shared_ptr<std::optional<SeasonalAdjust>> m_result;
    QLabel* m_title;
    QLabel* m_status;
    WSwitch* m_switch;
    TintBox* m_note;
    GlyphWidget* m_noteGlyph;
    QLabel* m_noteText;
    QWidget* m_sliderBlock;
    ValueText* m_pill;
    TintBox* pillBox;
    QSlider* m_slider;
    QPushButton *m_cancel, *m_confirm;
};

// ---------------------------------------------------------------- icon and name

// Draws a catalogue entry tinted with one colour.
void paintCIcon(QPainter& p, const CIcon& icon, const QRectF& r, const QColor& color) {
    const CIcon::Plan plan = icon.plan(true, std::nullopt, std::nullopt, static_cast<int>(r.width()));
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The image is sized in device pixels to stay sharp on dense screens: a 24 x 24 area at a
    // ratio of 2 gives 48 x 48. The ratio is set on the image only after painting, so the drawing
    // below can use plain pixel coordinates.
    QImage img((r.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before the icon's transparency
    // can be relied on.
    img.fill(Qt::transparent);
    bool drawn = false;
    {
        QPainter ip(&img);
        ip.setRenderHint(QPainter::Antialiasing);
        if (plan.kind == CIcon::Plan::Kind::Raster) {
            QImage src(plan.resource);
            // A missing or unreadable image leaves drawn false, which leads to the circle below.
            // The SVG branch does the same with isValid().
            if (!src.isNull()) {
                ip.drawImage(QRectF(QPointF(0, 0), QSizeF(img.size())), src);
                drawn = true;
            }
        } else {
            QSvgRenderer svg(plan.resource);
            if (svg.isValid()) {
                svg.render(&ip, QRectF(QPointF(0, 0), QSizeF(img.size())));
                drawn = true;
            }
        }
        if (drawn) {
            // SourceIn keeps the alpha already in the image and takes the colour from the fill.
            // Opaque parts become fully tinted, soft edges stay soft and empty parts stay empty.
            ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
            ip.fillRect(img.rect(), color);
        }
    }
    if (!drawn) {
        Glyphs::paint(p, Glyph::Circle, r, color);
        return;
    }
    // Makes the 48-pixel image from a ratio of 2 cover 24 logical units again. Without it the icon
    // would be drawn too large.
    img.setDevicePixelRatio(dpr);
    p.drawImage(r.topLeft(), img);
}

class IconTile final : public PaintedButton {
    Q_OBJECT
public:
    // The icon must not be null, as its id and name are read here. The tile stores only the
    // pointer, so the entry has to outlive it.
    IconTile(const CIcon* icon, QWidget* parent)
        : PaintedButton(QStringLiteral("iconTile_%1").arg(icon->id), parent), m_icon(icon) {
        setCheckable(true);
        setToolTip(icon->name);
        setMinimumSize(32, 32);
        // The width is ignored as a wish and comes from the grid column, so all columns can be
        // equally wide. The height then follows the width, which makes the tiles square.
        QSizePolicy sp(QSizePolicy::Ignored, QSizePolicy::Preferred);
        sp.setHeightForWidth(true);
        setSizePolicy(sp);
    }
    const CIcon* icon() const { return m_icon; }
    QSize sizeHint() const override { return {52, 52}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return w; }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& c = Theme::colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool sel = isChecked();
        // Leaves a pixel on each side for the border, which is up to 1.6 wide and centred on this
        // rectangle's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(sel ? c.primary : c.outline, sel ? 1.6 : 1.0));
        QColor fill = sel ? Theme::alpha(c.primary, 0.14) : Theme::alpha(c.surfaceContainer, 0.4);
        // The hover tint is mixed into whichever fill was chosen, so a selected tile still reacts
        // to the pointer.
        if (hovered()) fill = Theme::blend(c.onSurface, fill, 0.06);
        p.setBrush(fill);
        p.drawRoundedRect(r, Radius::l, Radius::l);
        // Inside the border, which a selected tile draws in the same colour.
        paintFocusRing(p, r.adjusted(3, 3, -3, -3), Radius::l - 3);
        QRectF ir(0, 0, Size::iconTile, Size::iconTile);
        ir.moveCenter(r.center());
        // The selected icon takes the accent. The others use the full text colour on dark themes
        // and the quieter secondary one on light themes.
        paintCIcon(p, *m_icon, ir, sel ? c.primary : (c.dark ? c.onSurface : c.secondaryText()));
    }

private:
    const CIcon* m_icon;
};

class EditIconDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // The type decides which sections exist: name field, icon grid or both. The pointers of a
    // section that is left out stay null, and the methods below test them or m_type before use.
    // m_selected starts with the current icon, so confirming without a choice returns that icon.
    EditIconDialog(QWidget* host, const CIcon* current, EditIconOptions o,
                   std::shared_ptr<std::optional<EditIconResult>> result)
        : DialogOverlay(host, QStringLiteral("dEditIcon"), Geometry{480, 640, 20, 24, 20}),
          m_type(o.type),
          m_selected(current),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xl, Space::xl, Space::xl, Space::l);
        col->setSpacing(Space::m);
        HeaderRow header = addHeaderRow(this, col, QString(), Glyph::Pencil, TextStyle::TitleLarge);
        m_title = header.title;

        auto* scroll = new QScrollArea(card());
        scroll->setObjectName(QStringLiteral("editIconBody"));
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* body = new QWidget;
        auto* bl = new QVBoxLayout(body);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(Space::s);
        if (m_type != dEditCardType_t::icon_only) {
            m_nameCaption = caption(body, Glyph::Label, bl);
            m_name = new QLineEdit(body);
            m_name->setObjectName(QStringLiteral("nameField"));
            m_name->setText(o.currentName.value_or(QString()));
            m_name->addAction(Glyphs::icon(Glyph::Title, Theme::colors().onSurfaceVariant, Size::iconM),
                              QLineEdit::LeadingPosition);
            bl->addWidget(m_name);
            if (m_type != dEditCardType_t::name_only) bl->addSpacing(Space::xl - Space::s);
        }
        if (m_type != dEditCardType_t::name_only) {
            m_gridCaption = caption(body, Glyph::Grid, bl);
            m_gridHost = new QWidget(body);
            m_grid = new QGridLayout(m_gridHost);
            m_grid->setContentsMargins(0, 0, 0, 0);
            m_grid->setSpacing(Space::s);
            // A list given by the caller is used as it is, even when empty or containing hidden
            // entries. The hidden filter applies to the default list alone.
            const QList<const CIcon*> icons = o.icons ? *o.icons : defaultIcons();
            for (const CIcon* ic : icons) {
                auto* t = new IconTile(ic, m_gridHost);
                // Entries are compared by address, so the current icon must be the same object as
                // the one offered. If it is not among them, no tile is checked, but m_selected
                // still holds it.
                t->setChecked(ic == m_selected);
                connect(t, &QAbstractButton::clicked, this, [this, t] { select(t); });
                m_tiles.append(t);
            }
            bl->addWidget(m_gridHost);
            // The tiles were created but not yet put in the grid; this call gives them their first
            // positions.
            placeTiles();
        }
        bl->addStretch(1);
        scroll->setWidget(body);
        col->addWidget(scroll, 1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        m_confirm = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card(), Glyph::Check);
        buttons->addWidget(m_cancel);
        buttons->addWidget(m_confirm);
        col->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, &DialogOverlay::dismiss);
        connect(m_confirm, &QPushButton::clicked, this, &EditIconDialog::confirm);
        // The title, captions and buttons have no text until this call.
        retranslate();
    }
    int columns() const { return m_columns; }

protected:
    void onEnter() override { confirm(); }
    // Resizing can change the window between landscape and portrait, so the number of columns is
    // worked out again after the base class has handled the new size.
    void resizeEvent(QResizeEvent* e) override {
        DialogOverlay::resizeEvent(e);
        placeTiles();
    }

private:
    static QList<const CIcon*> defaultIcons() {
        QList<const CIcon*> out;
        for (const CIcon* ic : CIcon::values())
            if (!ic->hidden) out.append(ic);
        return out;
    }
    // Adds a small glyph and an empty label to the given layout and returns the label, so that
    // retranslate() can set its text.
    QLabel* caption(QWidget* body, Glyph g, QVBoxLayout* bl) {
        auto* row = new QHBoxLayout;
        row->setSpacing(Space::s);
        auto* gw = new GlyphWidget(g, Size::iconS - 2, body);
        gw->setColorFn(secondaryTextRole());
        row->addWidget(gw);
        auto* l = makeLabel(QString(), TextStyle::LabelSmall, 800, QStringLiteral("sectionCaption"), body);
        QFont f = l->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        // Capitals come from the font, so the translations can keep normal spelling. The font is
        // copied from the label first, which preserves the theme's size and weight.
        f.setCapitalization(QFont::AllUppercase);
        l->setFont(f);
        setLabelRole(l, secondaryTextRole());
        row->addWidget(l, 1);
        bl->addLayout(row);
        return l;
    }
    void placeTiles() {
        // There is no grid when only the name is edited, yet resizeEvent() still calls this
        // method.
        if (!m_grid) return;
        // Landscape windows get 7 columns, portrait ones 4.
        const QWidget* w = parentWidget();
        // A square window, or no parent, gives 4 columns. A window of 1000 x 600 gives 7.
        const int cols = w && w->width() > w->height() ? 7 : 4;
        // Resize events come often, so nothing is moved while the column count is unchanged and
        // all tiles are in place. On the first call m_columns is 0, which matches neither count.
        if (cols == m_columns && m_grid->count() == m_tiles.size()) return;
        m_columns = cols;
        // All tiles leave the grid before any is added again, so old and new positions do not mix.
        // Their order in m_tiles sets the new places: tile 9 goes to row 1, column 2 with 7
        // columns, and to row 2, column 1 with 4.
        for (auto* t : m_tiles) m_grid->removeWidget(t);
        for (int i = 0; i < m_tiles.size(); ++i) m_grid->addWidget(m_tiles[i], i / cols, i % cols);
        // Covers all 7 possible columns. After a change from 7 to 4, the last three must drop to
        // stretch 0, or they would go on taking width while empty.
        for (int c = 0; c < 7; ++c) m_grid->setColumnStretch(c, c < cols ? 1 : 0);
    }
    void select(IconTile* tile) {
        m_selected = tile->icon();
        // Sets each tile explicitly so that exactly one is checked. Clicking the selected tile
        // makes the button uncheck itself first, and this checks it again, so a selection cannot
        // be cleared by clicking.
        for (auto* t : m_tiles) t->setChecked(t == tile);
    }
    void confirm() {
        EditIconResult r;
        // The field exists for each type except icon_only, so m_name is valid here. An empty field
        // gives an empty name, not an absent one; the name is cut to length but not trimmed.
        if (m_type != dEditCardType_t::icon_only) r.name = cutCardName(m_name->text());
        r.icon = m_selected;
        *m_result = r;
        finish();
    }
    void retranslate() override {
        m_title->setText(tr("Edit Card"));
        // The captions and the name field are null when their section was not built.
        if (m_nameCaption) m_nameCaption->setText(tr("Custom Name"));
        if (m_name) m_name->setPlaceholderText(tr("Enter name"));
        if (m_gridCaption) m_gridCaption->setText(tr("Select Icon"));
        m_cancel->setText(tr("Cancel"));
        m_confirm->setText(tr("Confirm"));
    }

    dEditCardType_t m_type;
    const CIcon* m_selected;
    std::shared_ptr<std::optional<EditIconResult>> m_result;
    QLabel* m_title;
    QLabel* m_nameCaption = nullptr;
    QLabel* m_gridCaption = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_gridHost = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<IconTile*> m_tiles;
    // Zero until the tiles are first placed, which makes that first call to placeTiles() go ahead.
    int m_columns = 0;
    QPushButton *m_cancel, *m_confirm;
};

// ---------------------------------------------------------------- plain alert

class AlertDialog final : public DialogOverlay {
    Q_OBJECT
public:
    // A plainer question than ConfirmationDialog, with no icon. It has the same three outcomes:
    // true for confirm or Enter, false for cancel and an empty result when dismissed.
    AlertDialog(QWidget* host, const QString& title, const QString& message, const QString& confirmLabel,
                std::shared_ptr<std::optional<bool>> result)
        : DialogOverlay(host, QStringLiteral("appDialogConfirm"), Geometry{400, 0, 32, 24, 20}),
          m_result(std::move(result)) {
        auto* col = new QVBoxLayout(card());
        col->setContentsMargins(Space::xxl, Space::xxl, Space::xxl, Space::l);
        col->setSpacing(Space::l);
        auto* t = makeLabel(title, TextStyle::TitleLarge, 600, QStringLiteral("dialogTitle"), card());
        t->setWordWrap(true);
        col->addWidget(t);
        auto* m = makeLabel(message, TextStyle::BodyMedium, -1, QStringLiteral("dialogMessage"), card());
        m->setWordWrap(true);
        setLabelRole(m, secondaryTextRole());
        col->addWidget(m);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_cancel = makeButton(ButtonKind::Text, QStringLiteral("cancelButton"), card());
        auto* ok = makeButton(ButtonKind::Filled, QStringLiteral("confirmButton"), card());
        // This text comes from the caller and is set once. That is why only the cancel button is
        // kept as a member for retranslate().
        ok->setText(confirmLabel);
        row->addWidget(m_cancel);
        row->addWidget(ok);
        col->addLayout(row);
        connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
        connect(ok, &QPushButton::clicked, this, [this] { answer(true); });
        retranslate();
    }

protected:
    void onEnter() override { answer(true); }
    void retranslate() override { m_cancel->setText(tr("Cancel")); }

private:
    // Storing false for the cancel button keeps a deliberate refusal apart from a dismissal, which
    // stores nothing.
    void answer(bool v) {
        *m_result = v;
        finish();
    }
    std::shared_ptr<std::optional<bool>> m_result;
    QPushButton* m_cancel;
};

}  // namespace

// These strings include the type's name. The last case leaves the switch, so the final return
// covers it and the function returns a string on every path.
QString toString(dEditCardType_t t) {
    switch (t) {
    case dEditCardType_t::name_and_icon: return QStringLiteral("dEditCardType_t.name_and_icon");
    case dEditCardType_t::icon_only: return QStringLiteral("dEditCardType_t.icon_only");
    case dEditCardType_t::name_only: break;
    }
    return QStringLiteral("dEditCardType_t.name_only");
}

// Counts UTF-16 code units, not visible characters. Fifteen letters followed by an emoji make 17
// units; the cut at 16 would keep only the first half of the emoji, so 15 letters remain. A name
// of 16 units or fewer is returned unchanged.
QString cutCardName(const QString& name) {
    if (name.size() <= 16) return name;
    QString cut = name.left(16);
    // Half a character would be written out as "?": drop it.
    if (cut.back().isHighSurrogate()) cut.chop(1);
    return cut;
}

// None means the sheet was closed without confirming, whereas a zero duration is a valid answer.
// Callers should test for a value and not compare with zero.
QCoro::Task<std::optional<microseconds>> dEditDuration(microseconds start, std::optional<QString> title) {
    QWidget* host = WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<microseconds>>();
    auto* dlg = new DurationSheet(host, start, std::move(title), result);
    co_return co_await detail::awaitDialog(dlg, result, dlg->hours());
}

QCoro::Task<std::optional<SeasonalAdjust>> dEditSeasonalAdjust(QWidget* context, bool enabled,
                                                               std::optional<int> percent) {
    // Any widget can serve as context, since the dialog goes over the top-level window that
    // contains it. With a null context the application's host window is used.
    QWidget* host = context ? context->window() : WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<SeasonalAdjust>>();
    auto* dlg = new SeasonalDialog(host, enabled, percent.value_or(100), result);
    co_return co_await detail::awaitDialog(dlg, result);
}

QCoro::Task<std::optional<EditIconResult>> dEditIcon(const CIcon* current, EditIconOptions options) {
    QWidget* host = WindowHost::host();
    // A current icon is required even when only the name is edited, because it is what the
    // result's icon falls back to. This check is what keeps EditIconResult::icon from being null.
    if (!host || !current) co_return std::nullopt;
    auto result = std::make_shared<std::optional<EditIconResult>>();
    auto* dlg = new EditIconDialog(host, current, std::move(options), result);
    co_return co_await detail::awaitDialog(dlg, result);
}

// Both true and false are values in the returned optional, so callers have to look at the value
// itself; cancel and confirm each set one.
QCoro::Task<std::optional<bool>> AppDialog::confirm(QWidget* context, QString title, QString message,
                                                    QString confirmLabel) {
    QWidget* host = context ? context->window() : WindowHost::host();
    if (!host) co_return std::nullopt;
    auto result = std::make_shared<std::optional<bool>>();
    auto* dlg = new AlertDialog(host, title, message, confirmLabel, result);
    co_return co_await detail::awaitDialog(dlg, result);
}

}  // namespace halvo

#include "DialogsEdit.moc"
