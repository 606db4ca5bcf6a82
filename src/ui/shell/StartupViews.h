#pragma once
// The two pages of the start-up shell: progress (StartupProgress.h) and failure (support
// code, error details, "Copy diagnostic details").
#include "ui/shell/StartupProgress.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace halvo::ui {

class StartupFailureView : public QWidget {
    Q_OBJECT
public:
    explicit StartupFailureView(QWidget* parent = nullptr);
    void setFailure(const QString& stageLabel, std::exception_ptr error);
    // Support code, a line break and the error details: what the copy button copies.
    QString diagnosticText() const;
    QPushButton* copyButton() const { return m_copy; }

private:
    QLabel* m_details;
    QPushButton* m_copy;
};

}  // namespace halvo::ui
