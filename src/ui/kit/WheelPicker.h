#pragma once
// A vertical wheel of whole numbers (the hours, minutes and seconds of the duration sheet).
// The mouse wheel, the arrow keys and a click on a neighbouring row turn it.
#include <QWidget>

namespace halvo {

class WheelPicker final : public QWidget {
    Q_OBJECT
public:
    WheelPicker(int minimum, int maximum, const QString& objectName, QWidget* parent = nullptr);
    int value() const { return m_value; }
    // Sets the shown value (clamped) without reporting a turn.
    void setValue(int v);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // Turns the wheel by steps as the user would (clamped; reports the turn).
    void turn(int steps);
    QSize sizeHint() const override { return {64, 200}; }

Q_SIGNALS:
    // Only for turns by the user.
    void turned(int value);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int rowHeight() const { return height() / 5; }
    int m_min, m_max, m_value;
    int m_wheelAccum = 0;
};

}  // namespace halvo
