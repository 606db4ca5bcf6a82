#pragma once
// The elements the card dashboard is drawn with: the item tile, the alert tile, the hint
// card, the grid that spreads tiles over one to four columns, and a titled section frame.
// They keep no data of their own beyond what they show; the dashboard rebuilds or updates
// them.
#include "core/dashboard/DashboardItems.h"
#include "ui/kit/Glyph.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace halvo {

class Clock;
class Timer;

Glyph glyphOf(DashboardIcon icon);

// One resolved item, 72 high: tap (Enter) runs it when the item allows, a long press (held
// mouse, the menu key, Shift+F10 or a right click) opens its menu.
class DashboardItemTile final : public QWidget {
    Q_OBJECT
public:
    DashboardItemTile(ResolvedDashboardItem item, const QString& objectName, QWidget* parent = nullptr,
                      Clock* clock = nullptr);
    // Repaints only when something shown changed.
    void setItem(const ResolvedDashboardItem& item);
    const ResolvedDashboardItem& item() const { return m_item; }
    QSize sizeHint() const override { return {180, 72}; }
    QSize minimumSizeHint() const override { return {120, 72}; }

    std::function<void(const ResolvedDashboardItem&)> onTap;
    std::function<void(const ResolvedDashboardItem&)> onLongPress;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void tap();
    void longPress();
    void updateTip();

    ResolvedDashboardItem m_item;
    Timer* m_hold = nullptr;
    bool m_pressed = false;
    bool m_longFired = false;
};

class DashboardAlertTile final : public QWidget {
    Q_OBJECT
public:
    DashboardAlertTile(const DashboardAlert& alert, QWidget* parent = nullptr);
    const DashboardAlert& alert() const { return m_alert; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DashboardAlert m_alert;
};

// An icon, a title over a text and, with an action, a plus mark; a tap (Enter) runs it.
class DashboardHintCard final : public QWidget {
    Q_OBJECT
public:
    DashboardHintCard(Glyph icon, const QString& title, const QString& text, std::function<void()> action,
                      const QString& objectName, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QRect textRect(int w) const;
    Glyph m_icon;
    QString m_title, m_text;
    std::function<void()> m_action;
};

// Columns = floor(width / minimum), 1 to 4; every child (width - (n - 1) x 8) / n wide,
// 8 apart both ways; mirrored in right-to-left layouts.
class DashboardGrid final : public QWidget {
    Q_OBJECT
public:
    DashboardGrid(int minTileWidth, QWidget* parent = nullptr);
    void addTile(QWidget* w);
    const QList<QWidget*>& tiles() const { return m_tiles; }
    static int columnsFor(int width, int minTileWidth);
    int columns() const { return columnsFor(width(), m_min); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override { return {m_min, heightForWidth(m_min)}; }

protected:
    void resizeEvent(QResizeEvent*) override;
    // A card whose parts changed size asks again for its height.
    bool event(QEvent* e) override;

private:
    void place();
    int m_min;
    QList<QWidget*> m_tiles;
};

// The section's icon and bold title, an optional button at the end, the body below and
// 14 after it.
QWidget* dashboardSection(const QString& key, Glyph icon, const QString& title, QWidget* body,
                          QWidget* trailing = nullptr, QWidget* parent = nullptr);

}  // namespace halvo
