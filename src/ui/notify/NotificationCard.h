#pragma once
// A small warning banner: a warning icon and one line of text (it wraps when long). A tap
// (or Enter when focused) runs its action; without one it only shows.
#include <QWidget>
#include <functional>

class QLabel;

namespace halvo {

class NotificationCard final : public QWidget {
    Q_OBJECT
public:
    NotificationCard(std::function<void()> onTap, const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    std::function<void()> m_onTap;
    QLabel* m_text;
    bool m_pressed = false;
};

}  // namespace halvo
