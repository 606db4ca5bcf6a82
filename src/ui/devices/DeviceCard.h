#pragma once
// One entry of the device manager: avatar, title with the crash badge, status line, chips,
// the details when expanded and the decision buttons while the user has not approved it.
// It draws what it is given and calls the page's operations; a tap or Enter toggles the
// details, the menu key or Shift+F10 opens the more-menu, Delete asks to remove.
#include "ui/devices/DevicesRules.h"

#include <QFrame>
#include <functional>

class QLabel;

namespace halvo {

class IconButton;

namespace devices {

enum class CardOp { toggle, approve, hide, restore, refresh, copyId, copyIp, changeIp, remove };

class DeviceCard final : public QFrame {
    Q_OBJECT
public:
    using Op = std::function<void(CardOp op)>;
    DeviceCard(const WsListEntry& entry, bool connected, std::optional<WSReconnectStatus> status, bool expanded,
               Micros now, Op op, QWidget* parent = nullptr);

    const QString& mid() const { return m_mid; }
    const DeviceState& state() const { return m_state; }
    // The more-menu's rows for this entry: key and label, in order ("" = divider).
    QList<std::pair<QString, QString>> menuRows() const;
    void openMenu();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    QWidget* buildChips(const WsListEntry& e);
    QWidget* buildDetails(const WsListEntry& e, Micros now);
    QWidget* buildActions(const WsListEntry& e);

    QString m_mid;
    std::optional<bool> m_show;
    DeviceState m_state;
    bool m_connected;
    Op m_op;
    IconButton* m_more = nullptr;
};

// The state's colour in the present theme.
QColor stateColor(StateColor role);

}  // namespace devices
}  // namespace halvo
