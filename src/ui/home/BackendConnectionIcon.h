#pragma once
// The cloud link indicator of the home app bar: "DEMO" or "OFFLINE" badges in those app
// modes, else the cloud socket's state: a cloud when connected, a spinner while it
// connects, a crossed-out cloud in the error colour otherwise.
#include "ui/kit/HomeLinks.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QTimer;

namespace halvo {

class BackendConnectionIcon final : public QWidget {
    Q_OBJECT
public:
    enum class Look { demo, offline, cloud, spinner, cloudOff };

    BackendConnectionIcon(HomeLinks* links, QWidget* parent = nullptr);
    static Look lookFor(HomeAppMode mode, WSReconnectStatus status);
    Look look() const { return m_look; }

    std::function<void(HomeAppMode)> onSpecialModeTap;
    std::function<void(WSReconnectStatus)> onCloudIconTap;

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void refresh();
    void activate();

    QPointer<HomeLinks> m_links;
    Look m_look = Look::cloudOff;
    QTimer* m_spin;
    int m_phase = 0;
    bool m_keyboardFocus = false;
};

}  // namespace halvo
