#pragma once
// The plain rows of the older module screen: one per output with its switch, one per
// input. A row keeps no state of its own; its screen builds it anew after each refresh.
#include "core/module/ModuleVM.h"
#include "ui/home/OutputTile.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace halvo {

// What the rows start: the output switch and timed switch, and the rename-and-icon dialogs
// of an output or an input.
struct LegacyRowCommands {
    OutputCommands outputs;
    std::function<QCoro::Task<>(ModuleVM, int64_t)> renameOutput;
    std::function<QCoro::Task<>(ModuleVM, int64_t)> renameInput;
};

// Tells a click from a long press (and Enter/Space from the menu key) on one area.
class PressArea final : public QWidget {
    Q_OBJECT
public:
    explicit PressArea(QWidget* parent = nullptr);
    std::function<void()> onTap;
    std::function<void()> onLongPress;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    Timer* m_long;
    bool m_fired = false;
    bool m_ring = false;
};

// The row frame: leading element, title with an optional subtitle, optional trailing
// element; white in every theme.
class SubModuduleBaseV : public QWidget {
    Q_OBJECT
public:
    SubModuduleBaseV(QWidget* leading, QWidget* title, QWidget* subtitle, QWidget* trailing, QWidget* parent = nullptr);

protected:
    explicit SubModuduleBaseV(QWidget* parent) : QWidget(parent) {}
    // Lays the parts out (subtitle and trailing may be null); called once.
    void setParts(QWidget* leading, QWidget* title, QWidget* subtitle, QWidget* trailing);
    void paintEvent(QPaintEvent*) override;
};

class SubModuleSwitchV final : public SubModuduleBaseV {
    Q_OBJECT
public:
    SubModuleSwitchV(const ModuleVM& vm, const ModuleDOut& out, LegacyRowCommands commands, QWidget* parent = nullptr);
    QString title() const;
    QString subtitle() const;

private:
    ModuleVM m_vm;
    ModuleDOut m_out;
};

class SubModuleInputV final : public SubModuduleBaseV {
    Q_OBJECT
public:
    SubModuleInputV(const ModuleVM& vm, const ModuleDIn& in, LegacyRowCommands commands, QWidget* parent = nullptr);
    QString title() const;
    QString subtitle() const;

private:
    ModuleVM m_vm;
    ModuleDIn m_in;
};

}  // namespace halvo
