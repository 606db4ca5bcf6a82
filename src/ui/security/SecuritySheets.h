#pragma once
// The two sheets that start adding a security entry: which kind to add, and for a wired
// sensor which of the module's inputs it is wired to. They send and store nothing.
#include "core/module/ModuleVM.h"
#include "core/security/SSSensor.h"
#include "ui/kit/DialogOverlay.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace halvo {

class SecurityChoiceRow;

// "Input type": Wired, Wireless, Remote in that order; a tap closes with that kind.
class SensorTypeDialog final : public DialogOverlay {
    Q_OBJECT
public:
    SensorTypeDialog(QWidget* host, std::shared_ptr<std::optional<SSSensorType>> result);
    SecurityChoiceRow* row(int index) const { return m_rows.value(index); }
    static QCoro::Task<std::optional<SSSensorType>> ask();

protected:
    // Enter on a focused row chooses it.
    void onEnter() override;

private:
    std::shared_ptr<std::optional<SSSensorType>> m_result;
    QList<SecurityChoiceRow*> m_rows;
};

// "Select input": one row per input of the module, the first preselected; "Select" (or
// Enter) closes with the 0-based position of the highlighted one, which becomes the wired
// sensor's code.
class SelectWiredInputDialog final : public DialogOverlay {
    Q_OBJECT
public:
    SelectWiredInputDialog(QWidget* host, const QList<ModuleDIn>& inputs, std::shared_ptr<std::optional<int>> result);
    SecurityChoiceRow* row(int index) const { return m_rows.value(index); }
    int selectedIndex() const { return m_selected; }
    static QCoro::Task<std::optional<int>> ask(QList<ModuleDIn> inputs);

protected:
    void onEnter() override;

private:
    void select(int index);
    void submit();

    std::shared_ptr<std::optional<int>> m_result;
    QList<SecurityChoiceRow*> m_rows;
    int m_selected = 0;
};

}  // namespace halvo
