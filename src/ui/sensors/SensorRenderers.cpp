#include "ui/sensors/SensorRenderers.h"

#include "ui/kit/CardParts.h"
#include "ui/sensors/SensorCardUtils.h"
#include "ui/sensors/SensorCards.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace halvo {

namespace {

QColor primary(const ColorScheme& c) { return c.primary; }
QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }

bool hasTypeCode(const SensorVM1& sensor, std::initializer_list<int> codes) {
    for (const SensorValue& v : sensor.values)
        if (v.t && std::find(codes.begin(), codes.end(), v.t->code) != codes.end()) return true;
    return false;
}

QList<QWidget*> editorButton(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                             SensorPage page, const QString& tip, QWidget* parent) {
    if (!ctx.openPage) return {};
    auto* b = new GlyphButton(Glyph::Tune, QStringLiteral("sensorSettings-%1").arg(sensor.id), muted, parent, 32, 22);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    QObject::connect(b, &QAbstractButton::clicked, b,
                     [open = ctx.openPage, module, page, id = sensor.id] { open(page, module, id); });
    return {b};
}

std::function<void()> editorAction(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                                   SensorPage page) {
    if (!ctx.openPage) return {};
    return [open = ctx.openPage, module, page, id = sensor.id] { open(page, module, id); };
}

// The primary-tinted chip holding a formatted value.
class ValueChip final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::alpha(Theme::colors().primary, 0.10));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

QWidget* noData(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("sensorNoData"));
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 8, 0, 8);
    col->setSpacing(8);
    auto* icon = new GlyphWidget(Glyph::Info, 32, w);
    icon->setColorFn([](const ColorScheme& c) { return Theme::alpha(c.onSurfaceVariant, 0.5); });
    col->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new TintLabel(QCoreApplication::translate("SensorCard", "No data"), Theme::font(TextStyle::BodySmall),
                               muted, w);
    text->setAlignment(Qt::AlignCenter);
    col->addWidget(text);
    return w;
}

// The body with the generic inner padding.
QWidget* padded(QWidget* inner, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(20, 0, 20, 20);
    inner->setParent(w);
    l->addWidget(inner);
    return w;
}

}  // namespace

QList<QWidget*> SensorRenderer::buildHeaderActions(const SensorCardContext&, const ModuleVM&, const SensorVM1&,
                                                   QWidget*) const {
    return {};
}

std::function<void()> SensorRenderer::onLongPress(const SensorCardContext&, const ModuleVM&, const SensorVM1&) const {
    return {};
}

// ---- virtual ---------------------------------------------------------------------------

bool VirtualSensorRenderer::matches(const SensorVM1& sensor) const { return sensor.p == SensorCM1::VirtualSource; }

QWidget* VirtualSensorRenderer::buildBody(const SensorCardContext&, const SensorVM1& sensor, QWidget* parent) const {
    if (sensor.values.isEmpty()) return padded(noData(nullptr), parent);
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(20, 0, 20, 20);
    col->setSpacing(10);
    for (const SensorValue& v : sensor.values) col->addWidget(buildSensorValueTile(sensor, v, w));
    return w;
}

QList<QWidget*> VirtualSensorRenderer::buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module,
                                                          const SensorVM1& sensor, QWidget* parent) const {
    return editorButton(ctx, module, sensor, SensorPage::VirtualSensorSettings,
                        QStringLiteral("Virtual sensor settings"), parent);
}

std::function<void()> VirtualSensorRenderer::onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                                         const SensorVM1& sensor) const {
    return editorAction(ctx, module, sensor, SensorPage::VirtualSensorSettings);
}

// ---- water level -----------------------------------------------------------------------

bool WaterLevelRenderer::matches(const SensorVM1& sensor) const { return hasTypeCode(sensor, {5}); }

QWidget* WaterLevelRenderer::buildBody(const SensorCardContext&, const SensorVM1& sensor, QWidget* parent) const {
    const SensorValue* level = SensorCardUtils::firstOf(sensor, 5);
    const double percent = level ? level->v.value_or(0.0) : 0.0;
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(20, 0, 20, 20);
    row->setSpacing(16);
    // The gauge stays on the left in both directions.
    w->setLayoutDirection(Qt::LeftToRight);
    auto* gauge = new WaterLevelGauge(percent, w);
    row->addWidget(gauge, 0, Qt::AlignTop);
    QWidget* values = buildSensorValues(sensor, !sensor.values.isEmpty(), w);
    values->setLayoutDirection(QGuiApplication::layoutDirection());
    row->addWidget(values, 1, Qt::AlignVCenter);
    return w;
}

QList<QWidget*> WaterLevelRenderer::buildHeaderActions(const SensorCardContext& ctx, const ModuleVM& module,
                                                       const SensorVM1& sensor, QWidget* parent) const {
    return editorButton(ctx, module, sensor, SensorPage::NivoSettings,
                        QCoreApplication::translate("SensorCard", "Settings"), parent);
}

std::function<void()> WaterLevelRenderer::onLongPress(const SensorCardContext& ctx, const ModuleVM& module,
                                                      const SensorVM1& sensor) const {
    return editorAction(ctx, module, sensor, SensorPage::NivoSettings);
}

// ---- temperature and humidity ----------------------------------------------------------

bool TempHumidityRenderer::matches(const SensorVM1& sensor) const { return hasTypeCode(sensor, {3, 1}); }

QWidget* TempHumidityRenderer::buildBody(const SensorCardContext&, const SensorVM1& sensor, QWidget* parent) const {
    if (sensor.values.isEmpty()) return padded(noData(nullptr), parent);
    const SensorValue* t = SensorCardUtils::firstOf(sensor, 2);
    const SensorValue* h = SensorCardUtils::firstOf(sensor, 3);
    const SensorValue* c = SensorCardUtils::firstOf(sensor, 1);
    auto fmt = [&](const SensorValue* v) -> QString {
        return v ? DeviceCard3::_formatSensorValue(sensor.id, *v) : QStringLiteral("—");
    };
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(20, 0, 20, 20);
    row->setSpacing(12);
    if (!t && !h) {
        row->addWidget(metricTile(Glyph::Thermostat,
                                  QCoreApplication::translate("SensorCard", "Temperature & Humidity"), fmt(c), w));
        return w;
    }
    // Temperature stays on the left in both directions.
    w->setLayoutDirection(Qt::LeftToRight);
    QWidget* temp = metricTile(Glyph::Thermometer, QCoreApplication::translate("SensorCard", "Temperature"), fmt(t), w);
    QWidget* hum = metricTile(Glyph::Drop, QCoreApplication::translate("SensorCard", "Humidity"), fmt(h), w);
    temp->setLayoutDirection(QGuiApplication::layoutDirection());
    hum->setLayoutDirection(QGuiApplication::layoutDirection());
    row->addWidget(temp, 1);
    row->addWidget(hum, 1);
    return w;
}

// ---- generic ---------------------------------------------------------------------------

QWidget* GenericSensorRenderer::buildBody(const SensorCardContext&, const SensorVM1& sensor, QWidget* parent) const {
    return padded(buildSensorValues(sensor, !sensor.values.isEmpty(), nullptr), parent);
}

// ---- registry and shared tiles -----------------------------------------------------------

const QList<const SensorRenderer*>& SensorRendererRegistry::renderers() {
    static const VirtualSensorRenderer v;
    static const WaterLevelRenderer w;
    static const TempHumidityRenderer t;
    static const GenericSensorRenderer g;
    static const QList<const SensorRenderer*> list{&v, &w, &t, &g};
    return list;
}

const SensorRenderer& SensorRendererRegistry::getRenderer(const SensorVM1& sensor) {
    for (const SensorRenderer* r : renderers())
        if (r->matches(sensor)) return *r;
    return *renderers().back();  // the generic renderer accepts every sensor
}

QWidget* buildSensorValues(const SensorVM1& sensor, bool hasValues, QWidget* parent) {
    if (!hasValues) return noData(parent);
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    // The first value, and the third when there are more than two: the second channel of
    // these sensors is a raw reading the module keeps for itself.
    if (!sensor.values.isEmpty()) col->addWidget(buildSensorValueTile(sensor, sensor.values[0], w));
    if (sensor.values.size() > 2) col->addWidget(buildSensorValueTile(sensor, sensor.values[2], w));
    return w;
}

QWidget* buildSensorValueTile(const SensorVM1& sensor, const SensorValue& value, QWidget* parent) {
    auto* tile = new TileFrame(parent);
    tile->setObjectName(QStringLiteral("sensorValue"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(10);
    auto* label = new TintLabel(SensorCardUtils::typeLabel(value, QGuiApplication::isRightToLeft()),
                                Theme::font(TextStyle::BodySmall, QFont::Medium), muted, tile);
    label->setObjectName(QStringLiteral("sensorValueLabel"));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    auto* chip = new ValueChip(tile);
    chip->setObjectName(QStringLiteral("sensorValueChip"));
    auto* cl = new QHBoxLayout(chip);
    cl->setContentsMargins(10, 4, 10, 4);
    auto* text = new TintLabel(DeviceCard3::_formatSensorValue(sensor.id, value),
                               Theme::font(TextStyle::TitleMedium, QFont::Bold), primary, chip);
    text->setObjectName(QStringLiteral("sensorValueText"));
    text->setLeftToRight(true);
    cl->addWidget(text);
    row->addWidget(chip, 0, Qt::AlignVCenter);
    return tile;
}

QWidget* metricTile(Glyph glyph, const QString& label, const QString& value, QWidget* parent) {
    auto* tile = new TileFrame(parent, true);
    tile->setObjectName(QStringLiteral("sensorMetric"));
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 12, 12, 14);
    row->setSpacing(12);
    row->addWidget(new IconBox(glyph, 40, 22, primary, tile), 0, Qt::AlignVCenter);
    auto* col = new QVBoxLayout;
    col->setSpacing(6);
    auto* l = new TintLabel(label, Theme::font(TextStyle::BodySmall), muted, tile);
    l->setObjectName(QStringLiteral("sensorMetricLabel"));
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* v = new TintLabel(value, Theme::font(TextStyle::TitleLarge, QFont::Bold), primary, tile);
    v->setObjectName(QStringLiteral("sensorMetricValue"));
    v->setLeftToRight(true);
    col->addWidget(l);
    col->addWidget(v);
    row->addLayout(col, 1);
    return tile;
}

}  // namespace halvo
