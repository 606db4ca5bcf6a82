#pragma once
// The parts of a module's list of security sensors and keyfobs: one card per entry, the
// empty state, the banner while the module waits for a sensor's code and the banner that
// stands in for the list when the module cannot be reached. They hold no state and send
// nothing: every action is the list screen's.
#include "core/security/SSSensor.h"
#include "ui/kit/Glyph.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>

namespace halvo {

class IconBox;
class TintLabel;

class RFSensorCard final : public QWidget {
    Q_OBJECT
public:
    RFSensorCard(const SSSensor& sensor, std::function<void()> onTap, std::function<void()> onDelete,
                 bool highlighted = false, QWidget* parent = nullptr);

    // "Zone: …" for RF sensors, "Input N • Zone: …" for wired ones, "Command: …" for keyfobs.
    static QString _subtitle(const SSSensor& sensor);
    // "Wired", "Wireless" or "Remote".
    static QString _typeLabel(const SSSensor& sensor);
    // "Code: N" for a sensor that is not wired and has a code; empty otherwise.
    static QString _codeLine(const SSSensor& sensor);
    static Glyph glyphFor(const SSSensor& sensor);

    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }
    QString title() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    SSSensor m_sensor;
    std::function<void()> m_onTap;
    bool m_highlighted;
    IconBox* m_icon;
    TintLabel* m_name;
    QString m_title;  // the name as shown, before eliding
};

class RFSensorsEmptyState final : public QWidget {
    Q_OBJECT
public:
    explicit RFSensorsEmptyState(std::function<void()> onAdd, QWidget* parent = nullptr);
};

class RFCodeWaitingBanner final : public QWidget {
    Q_OBJECT
public:
    explicit RFCodeWaitingBanner(std::function<void()> onCancel, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

class RFConnectionErrorBanner final : public QWidget {
    Q_OBJECT
public:
    explicit RFConnectionErrorBanner(std::function<void()> onRetry, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace halvo
