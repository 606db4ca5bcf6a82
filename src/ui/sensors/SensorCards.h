#pragma once
// The sensor cards of a module: one DeviceCard3 per generation-1 sensor (its body described
// by the sensor's renderer and painted by the card, a status chip in its header), one
// LegacySensorCard per legacy reservoir sensor, and the level gauge of water-level sensors.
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

// A sensor card paints its header (type mark, name) and its body itself; only the status
// chip and the editor button are widgets of their own. Its height follows from what it
// shows, not from its width.
class DeviceCard3 final : public CardSurface {
    Q_OBJECT
public:
    DeviceCard3(const ModuleVM& module, const SensorVM1& sensor, SensorCardContext ctx = {}, QWidget* parent = nullptr);

    static QString _formatSensorValue(int64_t sensorId, const SensorValue& value);
    // The same sensor's new readings, name or status, shown in place (the card keeps the keys
    // and its place in the Tab order). False, and nothing changed, for another sensor or one
    // of another kind: that needs a card of its own.
    bool setSensor(const SensorVM1& sensor);

    const SensorRenderer& renderer() const { return *m_renderer; }
    const SensorBody& body() const { return m_body; }
    QString name() const { return m_name; }
    SensorStatusChip* statusChip() const { return m_chip; }
    int headerActionCount() const { return int(m_actions.size()); }
    bool hasLongPress() const { return bool(m_longPress); }
    // Runs the long-press action as a held press would.
    void longPress();
    // What a mouse click on the card does (Enter and Space while it has the keys).
    void click();
    // False while the module cannot be reached: the values are its last report. The card
    // says so to screen readers and, when dim, draws its values faint (a dimmed block
    // around it already draws them so).
    void setCurrent(bool current, bool dim = true);
    bool isCurrent() const { return m_current; }
    // Where the name is painted, in the card's coordinates.
    QRect nameRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent*) override;
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void takeReadings(const SensorVM1& sensor);
    void describe();
    void measure();
    void placeChildren();
    int headerHeight() const;
    int bodyHeight() const;
    int valuesHeight() const;
    int valueRowHeight() const;
    void paintValueRows(QPainter& p, const QRect& area, bool rtl) const;
    void paintMetric(QPainter& p, const SensorBody::Metric& m, const QRect& tile, bool rtl) const;
    void paintNoData(QPainter& p, const QRect& area) const;

    int64_t m_id;
    const SensorRenderer* m_renderer;
    QString m_name;
    SensorBody m_body;
    SensorStatusChip* m_chip;
    QList<QWidget*> m_actions;
    std::function<void()> m_longPress;
    Timer* m_hold;
    QString m_said;  // the values, for screen readers
    bool m_current = true, m_dim = false;
    // Text sizes, read once per font and text rather than on every layout or paint.
    int m_nameHeight = 0, m_rowLabelHeight = 0, m_chipTextHeight = 0, m_metricLabelHeight = 0, m_metricValueHeight = 0,
        m_noDataHeight = 0;
    QList<int> m_chipTextWidths;
    int m_metricMinWidth = 0;
};

class WaterLevelGauge final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 64, kHeight = 140;
    explicit WaterLevelGauge(double percent, QWidget* parent = nullptr);
    // The fraction drawn, 0..1.
    double fraction() const { return fractionOf(m_percent); }
    // The label: the fraction in whole percent and "%".
    QString label() const { return labelOf(m_percent); }
    static double fractionOf(double percent);
    static QString labelOf(double percent);
    // Draws the gauge of a level into box (kWidth x kHeight): what the widget and the
    // sensor card show.
    static void paint(QPainter& p, const QRect& box, double percent);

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
    // As DeviceCard3::setCurrent.
    void setCurrent(bool current, bool dim = true);
    bool isCurrent() const { return m_current; }

private:
    QList<QPair<QString, QString>> m_metrics;
    QList<TintLabel*> m_values;
    bool m_current = true;
};

}  // namespace halvo
