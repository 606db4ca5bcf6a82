/*
 * Turns a generation-1 sensor into the content of its card: value rows, a level gauge or metric
 * tiles, plus an optional settings button and long-press action. The registry hands out the first
 * renderer whose matches() accepts the sensor, and that renderer's body() then describes the
 * readings as plain data for the card to paint. Renderers are shared const objects, so the sensor,
 * module and context come in with each call. Value texts go through
 * DeviceCard3::_formatSensorValue, which keeps the number format the same in rows and tiles.
 */
#include "ui/sensors/SensorRenderers.h"

#include "ui/kit/CardParts.h"
#include "ui/sensors/SensorCardUtils.h"
#include "ui/sensors/SensorCards.h"

#include <QGuiApplication>

namespace halvo {

namespace {

QColor muted(const ColorScheme& c) { return c.onSurfaceVariant; }

// One matching value is enough, wherever it stands in the list. Values without a type are skipped,
// so a sensor whose values are all untyped never matches by code.
bool hasTypeCode(const SensorVM1& sensor, std::initializer_list<int> codes) {
    for (const SensorValue& v : sensor.values)
        if (v.t && std::find(codes.begin(), codes.end(), v.t->code) != codes.end()) return true;
    return false;
}

QList<QWidget*> editorButton(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                             SensorPage page, const QString& tip, QWidget* parent) {
    // With no page opener in the context a button would do nothing, so the header gets none.
    if (!ctx.openPage) return {};
    auto* b = new GlyphButton(Glyph::Tune, QStringLiteral("sensorSettings-%1").arg(sensor.id), muted, parent, 32, 22);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    // The lambda holds its own copies of the opener, module and sensor id, since the references
    // passed in may be gone by the time of a click. The page therefore opens with the module as it
    // was when the button was built. The button as context object ends the connection with it.
    QObject::connect(b, &QAbstractButton::clicked, b,
                     [open = ctx.openPage, module, page, id = sensor.id] { open(page, module, id); });
    return {b};
}

// The long-press twin of editorButton: same page, same captured copies. Without an opener it
// returns an empty function, which callers must test before calling.
std::function<void()> editorAction(const SensorCardContext& ctx, const ModuleVM& module, const SensorVM1& sensor,
                                   SensorPage page) {
    if (!ctx.openPage) return {};
    return [open = ctx.openPage, module, page, id = sensor.id] { open(page, module, id); };
}

}  // namespace

// The defaults add no button and no long-press action; a renderer with an editor page overrides
// both.
QList<QWidget*> SensorRenderer::buildHeaderActions(const SensorCardContext&, const ModuleVM&, const SensorVM1&,
                                                   QWidget*) const {
    return {};
}

std::function<void()> SensorRenderer::onLongPress(const SensorCardContext&, const ModuleVM&, const SensorVM1&) const {
    return {};
}

// ---- virtual ---------------------------------------------------------------------------

bool VirtualSensorRenderer::matches(const SensorVM1& sensor) const { return sensor.p == SensorCM1::VirtualSource; }

SensorBody VirtualSensorRenderer::body(const SensorVM1& sensor) const {
    SensorBody b;
    // Every value gets a row here, unlike sensorValueRows, which leaves some out.
    for (const SensorValue& v : sensor.values) b.values << sensorValueRow(sensor, v);
    return b;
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

SensorBody WaterLevelRenderer::body(const SensorVM1& sensor) const {
    const SensorValue* level = SensorCardUtils::firstOf(sensor, 5);
    SensorBody b;
    b.kind = SensorBody::Kind::gauge;
    // The gauge needs a number even when the reading is missing, so it falls back to 0. The
    // percent is passed on as reported, without clamping.
    b.gaugePercent = level ? level->v.value_or(0.0) : 0.0;
    b.values = sensorValueRows(sensor);
    return b;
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

SensorBody TempHumidityRenderer::body(const SensorVM1& sensor) const {
    SensorBody b;
    if (sensor.values.isEmpty()) return b;  // "No data"
    // Code 2 fills the temperature tile and code 3 the humidity tile. Code 1 is used only when
    // both are absent: values with codes 1 and 3 give a dash for temperature and the code 3
    // reading for humidity.
    const SensorValue* t = SensorCardUtils::firstOf(sensor, 2);
    const SensorValue* h = SensorCardUtils::firstOf(sensor, 3);
    const SensorValue* c = SensorCardUtils::firstOf(sensor, 1);
    auto fmt = [&](const SensorValue* v) -> QString {
        return v ? DeviceCard3::_formatSensorValue(sensor.id, *v) : QStringLiteral("—");
    };
    b.kind = SensorBody::Kind::metrics;
    // matches() asks for code 3 or 1, so a sensor that gets here without code 3 has code 1, shown
    // in a single combined tile.
    if (!t && !h) {
        b.metrics << SensorBody::Metric{Glyph::Thermostat,
                                        QCoreApplication::translate("SensorCard", "Temperature & Humidity"), fmt(c)};
        return b;
    }
    // Temperature first: the card keeps it on the left in both directions.
    b.metrics << SensorBody::Metric{Glyph::Thermometer, QCoreApplication::translate("SensorCard", "Temperature"),
                                    fmt(t)}
              << SensorBody::Metric{Glyph::Drop, QCoreApplication::translate("SensorCard", "Humidity"), fmt(h)};
    return b;
}

// ---- generic ---------------------------------------------------------------------------

SensorBody GenericSensorRenderer::body(const SensorVM1& sensor) const {
    SensorBody b;
    b.values = sensorValueRows(sensor);
    return b;
}

// ---- registry and shared tiles -----------------------------------------------------------

const QList<const SensorRenderer*>& SensorRendererRegistry::renderers() {
    // Function-local statics are built once, on first use, and live until the program exits, so a
    // card can keep a plain pointer to its renderer.
    static const VirtualSensorRenderer v;
    static const WaterLevelRenderer w;
    static const TempHumidityRenderer t;
    static const GenericSensorRenderer g;
    // Order decides when several would match: a virtual sensor with a code 5 value stays virtual,
    // and one with codes 5 and 3 gets the gauge. The generic renderer must stay last, as
    // getRenderer falls back to the last entry.
    static const QList<const SensorRenderer*> list{&v, &w, &t, &g};
    return list;
}

const SensorRenderer& SensorRendererRegistry::getRenderer(const SensorVM1& sensor) {
    for (const SensorRenderer* r : renderers())
        if (r->matches(sensor)) return *r;
    return *renderers().back();  // the generic renderer accepts every sensor
}

QList<SensorBody::Value> sensorValueRows(const SensorVM1& sensor) {
    // The first value, and the third when there are more than two: the second channel of
    // these sensors is a raw reading the module keeps for itself.
    QList<SensorBody::Value> rows;
    if (!sensor.values.isEmpty()) rows << sensorValueRow(sensor, sensor.values[0]);
    // Four values give rows for the first and third; two values give only the first. The size test
    // also guards the index.
    if (sensor.values.size() > 2) rows << sensorValueRow(sensor, sensor.values[2]);
    return rows;
}

// The label depends on the application's layout direction at the time of the call, so rows built
// before a change of direction keep their old labels until body() runs again.
SensorBody::Value sensorValueRow(const SensorVM1& sensor, const SensorValue& value) {
    return {SensorCardUtils::typeLabel(value, QGuiApplication::isRightToLeft()),
            DeviceCard3::_formatSensorValue(sensor.id, value)};
}

}  // namespace halvo
