#pragma once
// One output of a module as a tile that switches it with one click: icon over a glow when
// on, the name, the state word, a spinner while the command runs. The tile only starts
// commands; the command layer checks the lock, sends and updates the stored state, and the
// tile changes when the module's new view model arrives.
#include "core/module/ModuleVM.h"
#include "core/time/Clock.h"
#include "ui/home/Gestures.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QTimer;
class QVariantAnimation;

namespace halvo {

// The commands a tile starts: a switch (toggle) and a timed switch (asks the duration).
struct OutputCommands {
    std::function<QCoro::Task<>(ModuleVM, int64_t)> switchTap;
    std::function<QCoro::Task<>(ModuleVM, int64_t)> switchLongTap;
    // Arms or disarms the module's security system (the block's arm control).
    std::function<QCoro::Task<>(ModuleVM, SSState)> securityTap;
    // Opens the output's settings editor (the output card's menu); absent: nothing.
    std::function<QCoro::Task<>(ModuleVM, int64_t)> openSettings;
    // Opens the input's settings editor (the input card's long press); absent: nothing.
    std::function<QCoro::Task<>(ModuleVM, int64_t)> openInputSettings;
};

// One output on the home list in either block layout: a redesigned tile or a classic
// card. Both are named "out-<module id>-<output id>", so tools and end-to-end tests reach
// an output the same way whichever layout the user chose.
class OutputCell : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual bool isOn() const = 0;
    virtual bool isPending() const = 0;
    // A tap: starts the switch unless the output is locked or a command is pending.
    virtual void _onTap() = 0;

    // How many cells may fade a change of their look at the same time.
    static constexpr int kMaxFading = 3;
    // Cells fading now (all of the process).
    static int fadingNow() { return s_fading; }

protected:
    // A fade from 0 to 1 over ms that counts among the cells fading while it runs.
    QVariantAnimation* makeFade(int ms);
    // Whether a change of look may fade rather than show at once: a fade that runs turns;
    // else only a cell on screen fades, and in a storm of changes only the first few, so a
    // burst of packets cannot make every frame repaint dozens of cells, nor a scrolled-away
    // block ask for frames at all.
    bool mayFade(const QVariantAnimation* fade) const;

private:
    static int s_fading;
};

class RedesignedOutputTile final : public OutputCell {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPendingLimit{10000};
    static constexpr std::chrono::milliseconds kLongPress = kLongPressDelay;
    RedesignedOutputTile(const ModuleVM& vm, const ModuleDOut& out, OutputCommands commands, Clock* clock = nullptr,
                         QWidget* parent = nullptr);

    // A new view model of the module with this output; the pending and pressed flags stay.
    void setOutput(const ModuleVM& vm, const ModuleDOut& out);
    const ModuleDOut& output() const { return m_out; }

    bool isOn() const override { return m_out.state == 1; }
    bool isLocked() const { return m_out.ul.value_or(0) == 1 || m_out.hd.value_or(0) == 1; }
    bool isPending() const override { return m_pending; }
    bool isPressed() const { return m_pressed; }
    QString displayLabel() const;
    // "Locked" (English only), else "On" or "Off".
    QString stateWord() const;

    void _onTap() override;
    void _onLongPress();
    void _setPressed(bool pressed);

    QSize sizeHint() const override { return {180, 88}; }
    QSize minimumSizeHint() const override { return {120, 88}; }

protected:
    void focusInEvent(QFocusEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void setPending(bool on);
    void refreshAccessibility();

    ModuleVM m_vm;
    ModuleDOut m_out;
    OutputCommands m_commands;
    Clock* m_clock;
    bool m_pending = false;
    bool m_pressed = false;
    bool m_longFired = false;
    bool m_keyboardFocus = false;
    uint64_t m_run = 0;
    Timer* m_longTimer;
    QTimer* m_spin;
    int m_spinAngle = 0;
    QVariantAnimation* m_glow;
    QRect m_glowRect;
};

}  // namespace halvo
