#include "ui/sensors/SensorCards.h"

#include "ui/sensors/SensorCardUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace halvo {

namespace {

QColor primary(const ColorScheme& c) { return c.primary; }
QColor onSurface(const ColorScheme& c) { return c.onSurface; }
QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }

}  // namespace

// ---- status chip -------------------------------------------------------------------------

SensorStatusChip::SensorStatusChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sensorStatus"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SensorStatusChip::setStatus(bool ok, const QString& text) {
    if (ok == m_ok && text == m_text) return;
    m_ok = ok;
    m_text = text;
    setToolTip(text);
    updateGeometry();
    update();
}

QSize SensorStatusChip::sizeHint() const {
    int w = 10 + 16 + 10;
    if (!m_text.isEmpty())
        w += 6 + QFontMetrics(Theme::font(TextStyle::LabelSmall, QFont::Medium)).horizontalAdvance(m_text);
    return {w, 26};
}

void SensorStatusChip::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    const QColor tone = m_ok ? c.primary : c.error;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::alpha(tone, 0.10));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF icon(rtl ? width() - 26 : 10, 5, 16, 16);
    Glyphs::paint(p, m_ok ? Glyph::CheckCircle : Glyph::ErrorOutline, icon, tone);
    if (m_text.isEmpty()) return;
    p.setPen(tone);
    p.setFont(Theme::font(TextStyle::LabelSmall, QFont::Medium));
    const QRectF text = rtl ? QRectF(10, 0, width() - 42, height()) : QRectF(32, 0, width() - 42, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_text);
}

// ---- sensor card ---------------------------------------------------------------------------

QString DeviceCard3::_formatSensorValue(int64_t sensorId, const SensorValue& value) {
    return SensorCardUtils::formatSensorValue(sensorId, value);
}

DeviceCard3::DeviceCard3(const ModuleVM& module, const SensorVM1& sensor, SensorCardContext ctx, QWidget* parent)
    : CardSurface(parent), m_renderer(&SensorRendererRegistry::getRenderer(sensor)) {
    setObjectName(QStringLiteral("sensorCard-%1").arg(sensor.id));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 5);
    col->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 14, 12);
    row->setSpacing(10);
    row->addWidget(new IconBox(Glyph::SensorWaves, 34, 20, primary, header), 0, Qt::AlignVCenter);
    auto* name = new TintLabel(sensor.name.value_or(QString()), Theme::font(TextStyle::TitleMedium, QFont::DemiBold),
                               onSurface, header);
    name->setObjectName(QStringLiteral("sensorName"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    name->setToolTip(sensor.name.value_or(QString()));
    row->addWidget(name, 1);
    const QList<QWidget*> actions = m_renderer->buildHeaderActions(ctx, module, sensor, header);
    for (QWidget* a : actions) row->addWidget(a, 0, Qt::AlignVCenter);
    m_actions = int(actions.size());
    m_chip = new SensorStatusChip(header);
    m_chip->setStatus(SensorCardUtils::isOk(sensor), SensorCardUtils::get_state_str(sensor));
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    col->addWidget(header);
    col->addWidget(m_renderer->buildBody(ctx, sensor, this));
    // Beside a taller card in the same row the content stays at the top.
    col->addStretch(1);

    m_longPress = m_renderer->onLongPress(ctx, module, sensor);
    m_hold = longPressTimer(
        this, [this] { longPress(); }, ctx.clock);
}

void DeviceCard3::longPress() {
    if (m_longPress) m_longPress();
}

void DeviceCard3::mousePressEvent(QMouseEvent* e) {
    // A tap shows nothing; only a held press opens the editor of the cards that have one.
    if (e->button() == Qt::LeftButton && m_longPress) m_hold->start(kLongPressDelay);
    CardSurface::mousePressEvent(e);
}

void DeviceCard3::mouseReleaseEvent(QMouseEvent* e) {
    m_hold->stop();
    CardSurface::mouseReleaseEvent(e);
}

// ---- gauge --------------------------------------------------------------------------------

WaterLevelGauge::WaterLevelGauge(double percent, QWidget* parent) : QWidget(parent), m_percent(percent) {
    setObjectName(QStringLiteral("waterLevelGauge"));
    setFixedSize(64, 140);
}

double WaterLevelGauge::fraction() const {
    if (std::isnan(m_percent)) return 0;
    return std::clamp(m_percent, 0.0, 100.0) / 100.0;
}

QString WaterLevelGauge::label() const { return QString::number(std::lround(fraction() * 100)) + u'%'; }

void WaterLevelGauge::paintEvent(QPaintEvent*) {
    const ColorScheme& c = Theme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surfaceContainerHighest.isValid() ? c.surfaceContainerHighest : c.surface);
    p.drawRoundedRect(box, 14, 14);
    const double h = box.height() * fraction();
    if (h > 0) {
        QLinearGradient g(0, box.bottom() - h, 0, box.bottom());
        g.setColorAt(0, Theme::alpha(c.primary, 0.20));
        g.setColorAt(1, Theme::alpha(c.primary, 0.10));
        QPainterPath clip;
        clip.addRoundedRect(box, 14, 14);
        p.setClipPath(clip);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(box.left(), box.bottom() - h, box.width(), h), 14, 14);
        p.setClipping(false);
    }
    p.setPen(c.onSurface);
    p.setFont(Theme::font(TextStyle::TitleSmall, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, label());
}

// ---- legacy reservoir card ------------------------------------------------------------------

namespace {

class LegacyMetric final : public TileFrame {
public:
    LegacyMetric(const QString& label, const QString& value, QWidget* parent) : TileFrame(parent) {
        setMinimumWidth(128);
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(14, 10, 14, 12);
        col->setSpacing(4);
        auto* l = new TintLabel(label, Theme::font(TextStyle::BodySmall), muted, this);
        auto* v = new TintLabel(value, Theme::font(TextStyle::TitleLarge, QFont::Bold), primary, this);
        v->setObjectName(QStringLiteral("legacyMetricValue"));
        v->setLeftToRight(true);
        col->addWidget(l);
        col->addWidget(v);
    }
};

}  // namespace

LegacySensorCard::LegacySensorCard(const ModuleSensorV0& sensor, QWidget* parent) : CardSurface(parent) {
    setObjectName(QStringLiteral("legacySensorCard-%1").arg(sensor.id));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4 + 20, 4 + 18, 4 + 20, 5 + 20);
    col->setSpacing(14);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new IconBox(Glyph::Drop, 34, 20, primary, this), 0, Qt::AlignVCenter);
    auto* title =
        new TintLabel(tr("Reservoir sensor"), Theme::font(TextStyle::TitleMedium, QFont::DemiBold), onSurface, this);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(title, 1);
    col->addLayout(head);

    m_metrics << qMakePair(tr("Distance"), QString::number(sensor.value, 'f', 1) + QStringLiteral(" cm"));
    if (std::optional<double> percent = getNivosorPercent(sensor); percent && !std::isnan(*percent))
        m_metrics << qMakePair(QStringLiteral("%"),
                               QString::number(std::lround(std::clamp(*percent, 0.0, 100.0))) + u'%');
    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(12);
    for (const auto& [label, value] : std::as_const(m_metrics))
        metrics->addWidget(new LegacyMetric(label, value, this));
    metrics->addStretch(1);
    col->addLayout(metrics);
    col->addStretch(1);
}

}  // namespace halvo
