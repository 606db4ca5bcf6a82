/*
 * Builds and paints the widgets of a module's sensor list: the entry cards, the empty state and
 * two banners. A card copies its entry and works out its texts, chip and icon once, in the
 * constructor; later changes come only through setHighlighted. Colours travel as functions of the
 * ColorScheme, and the paint handlers here read Theme::colors() afresh at each paint. Clicks leave
 * through the std::function callbacks passed to the constructors, and an empty callback is
 * skipped.
 */
#include "ui/security/RFSensorCards.h"

#include "core/util/DisplayText.h"
#include "core/util/TextForm.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/CardParts.h"
#include "ui/rules/RuleParts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvo {

namespace {

// QColor ignores the alpha byte of a plain QRgb, so this value is fully opaque; the paler tints
// come from Theme::alpha and Theme::blend. It is fixed, not taken from the scheme, so a received
// code is marked in the same green under every theme.
const QColor kGreen = QColor(0x43A047);

// Returns a function, not a colour, so the holder can resolve it again when the scheme changes.
// The card's icon and its KindChip both take their accent from here, which keeps the two matched.
ColorRole accentFor(const SSSensor& s) {
    switch (s.type.member()) {
    case SSSensorType::Wired:
        // A default-constructed QColor is invalid, which is how a scheme without a tertiary colour
        // shows here; wired entries then share the secondary colour with remotes.
        return [](const ColorScheme& c) { return c.tertiary.isValid() ? c.tertiary : c.secondary; };
    case SSSensorType::RF: return [](const ColorScheme& c) { return c.primary; };
    case SSSensorType::RF_Remote: return [](const ColorScheme& c) { return c.secondary; };
    }
    // Reached for a type with no case above. _subtitle and glyphFor end the same way after their
    // switches, so such an entry still gets a card, with neutral looks.
    return [](const ColorScheme& c) { return c.outline; };
}

QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }
QColor onSurface(const ColorScheme& c) { return c.onSurface; }

// A small rounded chip with the kind's label in its accent colour.
class KindChip final : public QLabel {
public:
    // The margins enter QLabel's size hint, so the chip grows 8 px past its text at each side and
    // 2 px above and below. paintEvent fills the whole rect but centres the text in contentsRect,
    // which keeps that padding free.
    KindChip(const QString& text, ColorRole color, QWidget* parent) : QLabel(text, parent), m_color(std::move(color)) {
        setFont(Theme::font(TextStyle::LabelSmall, QFont::DemiBold));
        setContentsMargins(8, 2, 8, 2);
        setObjectName(QStringLiteral("rfSensorKind"));
    }

protected:
    // Replaces QLabel's own painting completely: one accent colour gives both the text and, at 12
    // percent opacity, the pill behind it.
    void paintEvent(QPaintEvent*) override {
        const QColor c = m_color(Theme::colors());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(c, 0.12));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        p.setPen(c);
        p.setFont(font());
        p.drawText(contentsRect(), Qt::AlignCenter, text());
    }

private:
    ColorRole m_color;
};

// The half-pixel inset keeps the 1 px pen, which is centred on the path, inside the widget: at
// width 300 the path runs from 0.5 to 299.5 and the stroke covers 0 to 300. The painter closes on
// return, so a caller may open its own on the same widget afterwards.
void paintBox(QWidget* w, const QColor& fill, const QColor& outline) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(QPen(outline, 1));
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

}  // namespace

// ---- card -----------------------------------------------------------------------------------

QString RFSensorCard::_subtitle(const SSSensor& s) {
    // Used for a missing zone, a missing remote action and an unknown type alike, so the subtitle
    // is not left blank for want of a value.
    const QString undefined = tr("Undefined");
    const QString zone = s.zone ? s.zone->toLocalized() : undefined;
    switch (s.type.member()) {
    case SSSensorType::RF: return tr("Zone:") + u' ' + zone;
    case SSSensorType::Wired:
        // A wired sensor's code is the 0-based index of the input it is wired to.
        return tr("Input") + u' ' + text::plusOne(s.code.value_or(0)) + QStringLiteral(" • ") + tr("Zone:") +
               u' ' + zone;
    case SSSensorType::RF_Remote:
        return tr("Command:") + u' ' + (s.remote_action ? s.remote_action->toLocalized() : undefined);
    }
    return undefined;
}

QString RFSensorCard::_typeLabel(const SSSensor& s) { return s.type.toStringFa(); }

QString RFSensorCard::_codeLine(const SSSensor& s) {
    // A wired entry's code is already in the subtitle as its input number, so it gets no line
    // here. The test is on whether a code is present, not on its value: a code of 0 still gives a
    // line. The constructor adds no label for an empty result.
    if (s.type == SSSensorType::Wired || !s.code) return {};
    return tr("Code:") + u' ' + QString::number(*s.code);
}

Glyph RFSensorCard::glyphFor(const SSSensor& s) {
    switch (s.type.member()) {
    case SSSensorType::Wired: return Glyph::Cable;
    case SSSensorType::RF: return Glyph::SensorWaves;
    case SSSensorType::RF_Remote: return Glyph::Remote;
    }
    return Glyph::UnknownDevice;
}

// onTap is kept for mouseReleaseEvent, while onDelete moves into the bin button's lambda and is
// not stored on the card. The layout runs from icon to text column to bin, and only the column has
// stretch, so it takes the spare width.
RFSensorCard::RFSensorCard(const SSSensor& sensor, std::function<void()> onTap, std::function<void()> onDelete,
                           bool highlighted, QWidget* parent)
    : QWidget(parent), m_sensor(sensor), m_onTap(std::move(onTap)), m_highlighted(highlighted) {
    setObjectName(QStringLiteral("rfSensorCard"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 8, 12);
    row->setSpacing(14);
    m_icon = new IconBox(glyphFor(sensor), 52, 26, accentFor(sensor), this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // An absent name and an empty one are treated alike: both lead to the fallback name, so the
    // card has a title to show.
    const QString name = sensor.name.value_or(QString());
    // A module's sensor name can be of any length: shown cut and elided to the card's width.
    m_title = text::forDisplay(name.isEmpty() ? SSSensor::fallbackName() : name);
    m_name = new TintLabel(QString(), Theme::font(TextStyle::TitleSmall, QFont::DemiBold), onSurface, this);
    m_name->setObjectName(QStringLiteral("rfSensorName"));
    // The label gets the elided form while m_title keeps the text from before eliding, which is
    // what title() returns whatever the card's width.
    showElided(m_name, m_title);
    top->addWidget(m_name, 1);
    if (const QString kind = _typeLabel(sensor); !kind.isEmpty())
        top->addWidget(new KindChip(kind, accentFor(sensor), this), 0, Qt::AlignVCenter);
    col->addLayout(top);
    auto* sub = new TintLabel(_subtitle(sensor), Theme::font(TextStyle::BodySmall), muted, this);
    sub->setObjectName(QStringLiteral("rfSensorSubtitle"));
    // Ignored lets the label shrink below the width of its text, so a long subtitle cannot force
    // the card wider than the list.
    sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    col->addWidget(sub);
    if (const QString code = _codeLine(sensor); !code.isEmpty()) {
        auto* c = new TintLabel(
            code, Theme::monoFont(11), [](const ColorScheme& s) { return Theme::alpha(s.onSurfaceVariant, 0.7); },
            this);
        c->setObjectName(QStringLiteral("rfSensorCode"));
        col->addWidget(c);
    }
    row->addLayout(col, 1);
    auto* bin = new GlyphButton(
        Glyph::Trash, QStringLiteral("rfSensorDelete"), [](const ColorScheme& c) { return Theme::alpha(c.error, 0.8); },
        this, 36, 20);
    bin->setToolTip(tr("Delete"));
    bin->setAccessibleName(tr("Delete"));
    // The bin is a child widget that takes its own mouse events, so pressing it does not also
    // count as a tap on the card. Calling an empty std::function would throw, hence the test.
    connect(bin, &QAbstractButton::clicked, this, [cb = std::move(onDelete)] {
        if (cb) cb();
    });
    row->addWidget(bin, 0, Qt::AlignVCenter);
    // The icon was created in the kind's accent, so the flag alone would leave it wrong on a card
    // that starts highlighted; this call sets the icon as well. It has to come after m_icon
    // exists.
    setHighlighted(highlighted);
}

QString RFSensorCard::title() const { return m_title; }

// Two things carry the state: the icon's colour role, swapped here, and the card's own fill,
// border and dot, which paintEvent draws from m_highlighted after update().
void RFSensorCard::setHighlighted(bool on) {
    m_highlighted = on;
    if (on) m_icon->setColorRole([](const ColorScheme&) { return kGreen; });
    else m_icon->setColorRole(accentFor(m_sensor));
    update();
}

// The card acts on release, and only with the pointer still inside, so a press can be called off
// by dragging away before letting go.
void RFSensorCard::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap) m_onTap();
    QWidget::mouseReleaseEvent(e);
}

void RFSensorCard::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 px so that the 2 px highlighted border, centred on this path, just reaches the
    // widget's edge. On a card 300 wide the path spans 1 to 299, and the glow below, widened by 1
    // again, spans 0 to 300.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_highlighted) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(kGreen, 0.10));
        p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 17, 17);
        p.setBrush(Theme::blend(kGreen, c.surface, 0.15));
        p.setPen(QPen(Theme::alpha(kGreen, 0.5), 2));
    } else {
        p.setBrush(c.dark ? c.surfaceContainerLow : c.surface);
        p.setPen(QPen(Theme::alpha(c.outlineVariant, 0.5), 1));
    }
    p.drawRoundedRect(r, 16, 16);
    if (m_highlighted) {
        // The "just received" dot at the icon tile's top corner.
        const QRect tile = m_icon->geometry();
        // The layout mirrors itself in right-to-left languages, so the dot switches sides to stay
        // at the corner facing the text. For a tile at x 14 and 52 wide, right() is 65 and the
        // dot's centre is at x 56. The icon is a direct child, so its geometry is already in card
        // coordinates.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QPointF at(rtl ? tile.left() + 9 : tile.right() - 9, tile.top() + 9);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(kGreen, 0.3));
        p.drawEllipse(at, 8, 8);
        p.setBrush(kGreen);
        p.drawEllipse(at, 5, 5);
    }
}

// ---- empty state and banners ------------------------------------------------------------------

RFSensorsEmptyState::RFSensorsEmptyState(std::function<void()> onAdd, QWidget* parent) : QWidget(parent) {
    // Equal stretches before and after the content keep it vertically centred in whatever height
    // the list page gives this widget.
    setObjectName(QStringLiteral("rfSensorsEmpty"));
    auto* col = new QVBoxLayout(this);
    col->setSpacing(12);
    col->addStretch(1);
    auto* circle = new IconBox(
        Glyph::SensorOff, 100, 48, [](const ColorScheme& c) { return c.primary; }, this, 0.16);
    col->addWidget(circle, 0, Qt::AlignHCenter);
    auto* title = new TintLabel(tr("You haven't added any sensors yet"),
                                Theme::font(TextStyle::TitleSmall, QFont::Medium), onSurface, this);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    col->addWidget(title);
    auto* hint = new TintLabel(
        tr("Add sensors and remotes to configure your alarm system"), Theme::font(TextStyle::BodySmall),
        [](const ColorScheme& c) { return Theme::alpha(c.onSurfaceVariant, 0.7); }, this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    col->addWidget(hint);
    QPushButton* add = makeButton(ButtonKind::Filled, QStringLiteral("rfSensorsAdd"), this);
    add->setText(QStringLiteral("+  ") + tr("Add Sensor"));
    connect(add, &QPushButton::clicked, this, [cb = std::move(onAdd)] {
        if (cb) cb();
    });
    col->addWidget(add, 0, Qt::AlignHCenter);
    col->addStretch(1);
}

RFCodeWaitingBanner::RFCodeWaitingBanner(std::function<void()> onCancel, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rfCodeWaiting"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(14);
    auto* box = new QWidget(this);
    // The fixed 48 px is the 24 px spinner plus a 12 px margin on both sides. The box draws
    // nothing itself; the banner's paintEvent puts the tinted square behind it.
    box->setFixedSize(48, 48);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    boxLayout->addWidget(new CircularProgress(box, 24));
    row->addWidget(box);
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    auto* title = new TintLabel(
        tr("Waiting to receive code from sensor"), Theme::font(TextStyle::TitleSmall, QFont::DemiBold),
        [](const ColorScheme& c) { return c.onPrimaryContainer; }, this);
    title->setWordWrap(true);
    auto* hint = new TintLabel(
        tr("Press a button on your sensor or remote to detect it"), Theme::font(TextStyle::BodySmall),
        [](const ColorScheme& c) { return Theme::alpha(c.onPrimaryContainer, 0.8); }, this);
    hint->setWordWrap(true);
    col->addWidget(title);
    col->addWidget(hint);
    row->addLayout(col, 1);
    QPushButton* cancel = makeButton(ButtonKind::Text, QStringLiteral("rfCodeWaitingCancel"), this);
    cancel->setText(tr("Cancel"));
    // On the list page this callback clears the wait and rebuilds the body holding this banner, so
    // the lambda does nothing with the banner after the call.
    connect(cancel, &QPushButton::clicked, this, [cb = std::move(onCancel)] {
        if (cb) cb();
    });
    row->addWidget(cancel, 0, Qt::AlignVCenter);
}

void RFCodeWaitingBanner::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    // paintBox has to finish first: a widget can have one active painter at a time, and the tinted
    // square must land on top of the fill.
    paintBox(this, c.primaryContainer, Theme::alpha(c.primary, 0.3));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(c.primary, 0.15));
    // Finds the box through its spinner, so the constructor must keep the CircularProgress as a
    // child of the box, and the box as a direct child of the banner for its geometry to be in
    // banner coordinates.
    const QWidget* box = findChild<CircularProgress*>()->parentWidget();
    p.drawRoundedRect(QRectF(box->geometry()), 12, 12);
}

RFConnectionErrorBanner::RFConnectionErrorBanner(std::function<void()> onRetry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rfConnectionError"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(14);
    row->addWidget(new IconBox(
                       Glyph::CloudOff, 44, 22, [](const ColorScheme& c) { return c.error; }, this, 0.15),
                   0, Qt::AlignVCenter);
    auto* text = new TintLabel(
        tr("Module connection error. Make sure you're connected to the same WiFi network as the module."),
        Theme::font(TextStyle::BodyMedium), [](const ColorScheme& c) { return c.onErrorContainer; }, this);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    QPushButton* retry = makeButton(ButtonKind::Outlined, QStringLiteral("rfConnectionRetry"), this);
    retry->setText(tr("Retry"));
    connect(retry, &QPushButton::clicked, this, [cb = std::move(onRetry)] {
        if (cb) cb();
    });
    row->addWidget(retry, 0, Qt::AlignVCenter);
}

void RFConnectionErrorBanner::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    // The icon box and the button are child widgets and paint over this, so just the background
    // and its border are drawn here.
    paintBox(this, c.errorContainer, Theme::alpha(c.error, 0.3));
}

}  // namespace halvo
