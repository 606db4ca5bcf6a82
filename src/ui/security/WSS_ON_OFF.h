#pragma once
// The arm control of a module's security system: one button per arm mode (Off, Stay from
// firmware 4.32, Away), the module's mode marked, a spinner on the button whose command
// runs, and above the row a pulsing banner while the siren output is on. The control sends
// through the command layer and shows the new mode once the module's next view model
// carries it.
#include "core/module/ModuleVM.h"
#include "ui/kit/Buttons.h"
#include "ui/kit/Glyph.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLabel;

namespace halvo {

class TintLabel;

// Sends the arming command of a module; the module's new state arrives with its next view
// model.
using SecurityTap = std::function<QCoro::Task<>(ModuleVM, SSState)>;

// One mode button: its glyph (or a spinner while its command runs) over its label.
class SecurityModeButton final : public PaintedButton {
    Q_OBJECT
public:
    struct ModeInfo {
        SSState mode;
        QString label;
        Glyph glyph;
        QColor main, second;  // invalid: the theme's text colours
    };
    SecurityModeButton(ModeInfo info, QWidget* parent = nullptr);
    const ModeInfo& info() const { return m_info; }
    void setSelected(bool on);
    void setPending(bool on);
    bool isSelected() const { return m_selected; }
    bool isPending() const { return m_pending; }
    void setLabel(const QString& label);
    QSize sizeHint() const override { return {96, 62}; }
    QSize minimumSizeHint() const override { return {64, 62}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor mainColor() const;
    QColor secondColor() const;
    ModeInfo m_info;
    bool m_selected = false;
    bool m_pending = false;
    QTimer* m_spin;
    int m_angle = 0;
};

// Shown while the siren sounds: a badge with a ringing bell, "ACTIVE" over the siren's
// name, and a glow that pulses while the banner is shown.
class SirenActiveBanner final : public QWidget {
    Q_OBJECT
public:
    // One breath of the glow, and how often it moves: 25 steps a second are smooth for a
    // glow this slow, at well under half the paints of the animation timer's rate.
    static constexpr int kCycleMs = 1800, kStepMs = 40;

    explicit SirenActiveBanner(QWidget* parent = nullptr);
    void setOutput(const std::optional<ModuleDOut>& siren);
    QString title() const;
    bool isPulsing() const { return m_tick.isActive(); }
    double pulse() const { return m_p; }
    // What a step of the pulse repaints: the band around the banner's face where the glow
    // shows, and the badge. The face itself and its texts do not change.
    QRegion pulseArea() const;
    QWidget* badge() const { return m_badge; }
    QSize sizeHint() const override { return {320, 64}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void retranslate();
    void step();
    QRectF face() const;
    QTimer m_tick;
    QElapsedTimer m_since;
    double m_p = 0;
    QRegion m_glowBand;
    std::optional<QString> m_name;
    QWidget* m_badge;
    TintLabel* m_active;
    TintLabel* m_title;
};

class WSS_ON_OFF final : public QWidget {
    Q_OBJECT
public:
    WSS_ON_OFF(const ModuleVM& module, SecurityTap tap, QWidget* parent = nullptr);

    // The mode the control marks for an arm state: night shows as stay, anything unknown
    // as off.
    static SSState shownMode(std::optional<SSState> state);

    void setModule(const ModuleVM& module);
    const ModuleVM& module() const { return m_vm; }
    std::optional<SSState> pendingMode() const { return m_pending; }
    // The modes offered, in button order.
    QList<SSState> modes() const;
    SecurityModeButton* button(SSState mode) const;
    SirenActiveBanner* banner() const { return m_banner; }

    // Runs one arm command; nothing when the target is the shown mode or a command runs.
    QCoro::Task<> _set(SSState target);

protected:
    void changeEvent(QEvent*) override;

private:
    void rebuildButtons();
    void refresh();
    void retranslate();

    ModuleVM m_vm;
    SecurityTap m_tap;
    std::optional<SSState> m_pending;
    SirenActiveBanner* m_banner;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QList<SecurityModeButton*> m_buttons;
};

}  // namespace halvo
