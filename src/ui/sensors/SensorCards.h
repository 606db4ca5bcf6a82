#pragma once
// The sensor cards of a module: one DeviceCard3 per generation-1 sensor (its body drawn by
// the sensor's renderer, a status chip in its header), one LegacySensorCard per legacy
// reservoir sensor, and the level gauge of water-level sensors.
#include "core/module/ModuleVM.h"
#include "ui/kit/CardParts.h"
#include "ui/kit/LongPress.h"
#include "ui/sensors/SensorRenderers.h"

#include <QWidget>

namespace halvo {

class SensorRenderer;

// The header's status pill: a check and no text when the sensor is OK, else the error
// colour with an error mark and the status text.
class SensorStatusChip final : public QWidget {
    Q_OBJECT
public:
    explicit SensorStatusChip(QWidget* parent = nullptr);
    void setStatus(bool ok, const QString& text);
    bool isOk() const { return m_ok; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_ok = false;
    QString m_text;
};

class DeviceCard3 final : public CardSurface {
    Q_OBJECT
public:
    DeviceCard3(const ModuleVM& module, const SensorVM1& sensor, SensorCardContext ctx = {}, QWidget* parent = nullptr);

    static QString _formatSensorValue(int64_t sensorId, const SensorValue& value);

    const SensorRenderer& renderer() const { return *m_renderer; }
    SensorStatusChip* statusChip() const { return m_chip; }
    int headerActionCount() const { return m_actions; }
    bool hasLongPress() const { return bool(m_longPress); }
    // Runs the long-press action as a held press would.
    void longPress();

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    const SensorRenderer* m_renderer;
    SensorStatusChip* m_chip;
    std::function<void()> m_longPress;
    Timer* m_hold;
    int m_actions = 0;
};

class WaterLevelGauge final : public QWidget {
    Q_OBJECT
public:
    explicit WaterLevelGauge(double percent, QWidget* parent = nullptr);
    // The fraction drawn, 0..1.
    double fraction() const;
    // The label: the fraction in whole percent and "%".
    QString label() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_percent;
};

class LegacySensorCard final : public CardSurface {
    Q_OBJECT
public:
    explicit LegacySensorCard(const ModuleSensorV0& sensor, QWidget* parent = nullptr);
    // The metrics shown, label and value, in order.
    QList<QPair<QString, QString>> metrics() const { return m_metrics; }

private:
    QList<QPair<QString, QString>> m_metrics;
};

}  // namespace halvo
