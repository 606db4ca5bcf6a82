#pragma once
// Empty room of a fixed width among the app bar's actions (the bar lays actions out by
// their size hints).
#include <QWidget>

namespace halvo {

class AppBarGap final : public QWidget {
public:
    explicit AppBarGap(int width, QWidget* parent = nullptr) : QWidget(parent), m_width(width) {
        setFixedWidth(width);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return {m_width, 1}; }

private:
    int m_width;
};

}  // namespace halvo
