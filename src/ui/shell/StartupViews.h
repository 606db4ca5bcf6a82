#pragma once
// The two pages of the start-up shell: progress (logo, spinner, support code) and failure
// (support code, error details, "Copy diagnostic details").
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace halvo::ui {

// An indeterminate circular spinner.
class StartupSpinner : public QWidget {
    Q_OBJECT
public:
    explicit StartupSpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* m_timer;
    int m_angle = 0;
};

// Built without its two texts on screen: the first line of text a process lays out loads
// and shapes its font, which would hold back the window's first frame. Until showTexts()
// the texts' place is kept free at about their height, so logo and spinner stay put.
class StartupProgressView : public QWidget {
    Q_OBJECT
public:
    explicit StartupProgressView(QWidget* parent = nullptr);
    void setStage(const QString& stageLabel);
    QString supportCode() const;
    void showTexts();
    bool textsShown() const { return m_textsShown; }

private:
    QLabel* m_title;
    QLabel* m_code;
    QWidget* m_textSpace;
    bool m_textsShown = false;
};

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
