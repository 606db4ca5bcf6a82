#pragma once
// A bottom sheet with a drag handle, a title and one radio entry per choice. The mark
// follows the value the owner reports, also while the sheet is open.
#include "ui/kit/DialogOverlay.h"

#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QRadioButton;

namespace halvo {

// Every entry stands in the sheet's direction, so the marks form one column at the reading
// start; a label in another script still reads in its own direction.
struct RadioEntry {
    QString label;
    QString objectName;
};

class RadioSheet final : public DialogOverlay {
    Q_OBJECT
public:
    RadioSheet(QWidget* host, const QString& objectName, QString title, QList<RadioEntry> entries,
               std::function<int()> marked, std::shared_ptr<std::optional<int>> result);
    // Marks the entry the owner reports now.
    void remark();
    QRadioButton* entry(int index) const { return m_entries.value(index); }

private:
    std::function<int()> m_marked;
    std::shared_ptr<std::optional<int>> m_result;
    QList<QRadioButton*> m_entries;
};

// Opens the sheet (built over WindowHost::host()) and completes with the chosen index, none
// when dismissed.
QCoro::Task<std::optional<int>> openRadioSheet(RadioSheet* sheet, std::shared_ptr<std::optional<int>> result);

}  // namespace halvo
