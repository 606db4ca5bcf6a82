#pragma once
// The dashboard's module cards: one card per module of the security, water level and
// watering sections, built from the parts below. A card shows the model of its module and
// updates its parts in place when a packet changes what they show; it rebuilds its body
// only when parts come or go. Every part says what it shows to screen readers.
#include "core/dashboard/DashboardCards.h"
#include "ui/kit/Glyph.h"
#include "ui/security/WSS_ON_OFF.h"

#include <QWidget>
#include <functional>

class QBoxLayout;
class QVBoxLayout;

namespace halvo {

class Clock;
class IconButton;
class Timer;
class TintLabel;

// Tap (Enter or Space) and long press (held mouse, the menu key, Shift+F10 or a right
// click) for the painted parts and the cards; focusable only when either does something.
class DashboardPressable : public QWidget {
    Q_OBJECT
public:
    DashboardPressable(const QString& objectName, QWidget* parent, Clock* clock);
    void setPressActions(std::function<void()> tap, std::function<void()> hold);
    bool hasTap() const { return bool(m_tap); }
    bool hasHold() const { return bool(m_hold); }
    void tap();
    void hold();

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void paintFocus(QPainter& p, const QRectF& r, int radius) const;

private:
    std::function<void()> m_tap, m_hold;
    Timer* m_timer = nullptr;
    bool m_pressed = false, m_fired = false;
};

// One line of bold text in a rounded box; highlighted: the primary container colours.
class StatePill final : public DashboardPressable {
    Q_OBJECT
public:
    StatePill(const QString& objectName, QWidget* parent = nullptr, Clock* clock = nullptr);
    void setPill(const QString& text, bool highlighted);
    QString text() const { return m_text; }
    bool isHighlighted() const { return m_on; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_on = false;
};

// An icon, a label of at most 140 px and a small bold state in a rounded box; highlighted:
// the secondary container colours.
class MiniAction final : public DashboardPressable {
    Q_OBJECT
public:
    MiniAction(const QString& objectName, QWidget* parent = nullptr, Clock* clock = nullptr);
    void setAction(Glyph glyph, const QString& label, const QString& state, bool highlighted);
    QString label() const { return m_label; }
    QString state() const { return m_state; }
    bool isHighlighted() const { return m_on; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Glyph m_glyph = Glyph::Power;
    QString m_label, m_state;
    bool m_on = false;
};

// The water reading: a drop, the label over the large value, and the favourite star.
class LargeMetric final : public QWidget {
    Q_OBJECT
public:
    explicit LargeMetric(QWidget* parent = nullptr);
    // current false: the module cannot be reached, so the reading is its last report; it
    // is drawn faint and said so.
    void setMetric(const DashboardWaterMetric& metric, bool current = true);
    bool isCurrent() const { return m_current; }
    IconButton* star() const { return m_star; }
    QString label() const;
    QString value() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TintLabel* m_label;
    TintLabel* m_value;
    IconButton* m_star;
    bool m_current = true;
};

// The card's icon, the module label and, on the water and watering cards, the pill
// "Online" or "Unreachable"; the security card puts its star there instead.
class ModuleCardHeader final : public QWidget {
    Q_OBJECT
public:
    ModuleCardHeader(Glyph icon, bool withPill, QWidget* parent = nullptr);
    void setModule(const QString& label, bool reachable);
    TintLabel* title() const { return m_title; }
    StatePill* pill() const { return m_pill; }
    void addTrailing(QWidget* w);

private:
    QBoxLayout* m_row;
    TintLabel* m_title;
    StatePill* m_pill = nullptr;
};

enum class DashboardCardKind { security, water, watering };

// What the cards ask of the dashboard; the cards send nothing themselves.
struct DashboardCardActions {
    std::function<void(const ModuleVM&)> open;
    std::function<void(const ModuleVM&, int64_t)> switchOutput;
    std::function<void(const ModuleVM&, int64_t)> runSchedule;
    std::function<void(const DashboardItemRef&)> itemMenu;
    std::function<void(const DashboardItemRef&)> toggleFavorite;
    SecurityTap securityTap;
};

class DashboardModuleCard : public DashboardPressable {
    Q_OBJECT
public:
    void setModule(const ModuleVM& vm, bool reachable);
    const ModuleVM& module() const { return m_vm; }
    const DashboardCardModel& model() const { return m_model; }
    DashboardCardKind kind() const { return m_kind; }
    ModuleCardHeader* header() const { return m_header; }
    // The part named by its key ("out3", "sched7", "in0", "siren"), or null.
    MiniAction* action(const QString& key) const;
    StatePill* pill(const QString& key) const;
    LargeMetric* metric() const { return m_metric; }
    WSS_ON_OFF* armControl() const { return m_arm; }
    // How many times the body was built (a packet that only changes states builds none).
    int builds() const { return m_builds; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    DashboardModuleCard(DashboardCardKind kind, const ModuleVM& vm, bool reachable, DashboardCardActions actions,
                        const QString& objectName, QWidget* parent, Clock* clock);
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;

private:
    DashboardCardModel modelFor(const ModuleVM& vm, bool reachable) const;
    bool sameShape(const DashboardCardModel& a, const DashboardCardModel& b) const;
    void build();
    void fill();
    void partActions(DashboardPressable* w, const DashboardCardPart& part);
    void describe();

    DashboardCardKind m_kind;
    ModuleVM m_vm;
    DashboardCardModel m_model;
    DashboardCardActions m_actions;
    Clock* m_clock;
    QVBoxLayout* m_layout;
    ModuleCardHeader* m_header;
    IconButton* m_star = nullptr;
    TintLabel* m_status = nullptr;
    WSS_ON_OFF* m_arm = nullptr;
    QWidget* m_body = nullptr;
    LargeMetric* m_metric = nullptr;
    TintLabel* m_empty = nullptr;
    QList<MiniAction*> m_actionWidgets;
    QList<StatePill*> m_pillWidgets;
    int m_builds = 0;
};

// Status, arm control, siren and input pills; a tap opens the module.
class SecurityModuleCard final : public DashboardModuleCard {
    Q_OBJECT
public:
    SecurityModuleCard(const ModuleVM& vm, bool reachable, DashboardCardActions actions, const QString& objectName,
                       QWidget* parent = nullptr, Clock* clock = nullptr)
        : DashboardModuleCard(DashboardCardKind::security, vm, reachable, std::move(actions), objectName, parent,
                              clock) {}
};

// The level reading and the pump, water and valve outputs.
class WaterModuleCard final : public DashboardModuleCard {
    Q_OBJECT
public:
    WaterModuleCard(const ModuleVM& vm, bool reachable, DashboardCardActions actions, const QString& objectName,
                    QWidget* parent = nullptr, Clock* clock = nullptr)
        : DashboardModuleCard(DashboardCardKind::water, vm, reachable, std::move(actions), objectName, parent, clock) {}
};

// The schedules and the first outputs.
class WateringModuleCard final : public DashboardModuleCard {
    Q_OBJECT
public:
    WateringModuleCard(const ModuleVM& vm, bool reachable, DashboardCardActions actions, const QString& objectName,
                       QWidget* parent = nullptr, Clock* clock = nullptr)
        : DashboardModuleCard(DashboardCardKind::watering, vm, reachable, std::move(actions), objectName, parent,
                              clock) {}
};

}  // namespace halvo
