#pragma once
// Choosing among fixed options: a drop-down for one of many, chips for one or several of a
// few. Options carry a label (shown) and a value (what the form stores).
#include "ui/kit/Buttons.h"
#include "ui/kit/form/WField.h"

#include <QList>
#include <QVariant>

class QComboBox;
class QLabel;

namespace halvo {

class WSwitch;

struct Choice {
    QString label;
    QVariant value;
};

// One of many; "<name>Input" is the combo box. Without a current option the value is
// invalid (required makes that a problem).
class WDropDown final : public WField {
    Q_OBJECT
public:
    WDropDown(const QString& objectName, const QString& caption, QList<Choice> choices, QWidget* parent = nullptr);

    QVariant value() const;
    // Selects the option with that value (none when no option has it); not an edit.
    void setValue(const QVariant& value);
    // Replaces the options, keeping the current value when it is still offered.
    void setChoices(QList<Choice> choices);
    void setRequired(const QString& problemText) { m_required = problemText; }
    QComboBox* comboBox() const { return m_box; }

    QString problem() const override;
    QWidget* focusTarget() const override;

private:
    QComboBox* m_box;
    QString m_required;
};

// One chip: a rounded, checkable label.
class WChip final : public PaintedButton {
    Q_OBJECT
public:
    WChip(const QString& label, const QString& objectName, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// Chips that wrap in rows; single (radio-like) or multiple selection. The chips are named
// "<name>Chip<index>". Space or Enter toggles the focused chip; arrows move along the row.
class WChips final : public WField {
    Q_OBJECT
public:
    WChips(const QString& objectName, const QString& caption, QList<Choice> choices, bool multiple,
           QWidget* parent = nullptr);

    // The selected values in option order.
    QVariantList value() const;
    void setValue(const QVariantList& values);
    // At least this many chips must be selected (0: none needed), else problemText.
    void setMinimum(int count, const QString& problemText);
    WChip* chip(int index) const { return m_chips.value(index); }
    int count() const { return int(m_chips.size()); }

    QString problem() const override;
    QWidget* focusTarget() const override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<Choice> m_choices;
    QList<WChip*> m_chips;
    bool m_multiple;
    int m_minimum = 0;
    QString m_minimumProblem;
};

// On or off: the title at the start, the switch "<name>Switch" at the end; only the switch
// toggles (a tap on the title does nothing, so a scrolling finger changes nothing).
class WSwitchField final : public WField {
    Q_OBJECT
public:
    WSwitchField(const QString& objectName, const QString& title, QWidget* parent = nullptr);

    bool value() const;
    void setValue(bool on);
    void setTitle(const QString& title);
    WSwitch* switchButton() const { return m_switch; }

    QString problem() const override { return {}; }
    QWidget* focusTarget() const override;

private:
    QLabel* m_title;
    WSwitch* m_switch;
};

}  // namespace halvo
