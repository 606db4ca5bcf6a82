#pragma once
// The start-up shell's progress page (logo, spinner, support code). Needs Qt Widgets and Qt
// SVG only: the executable shows it as its first frame while the client itself loads.
#include <QWidget>

class QLabel;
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

// A centred, wrapped plain-text line of the shell, its font scaled from the default and
// fixed in family.
QLabel* shellTextLabel(const QString& text, qreal pointScale = 1.0, bool bold = false);

}  // namespace halvo::ui
