#include "ui/shell/ShellFrame.h"

#include <QLocale>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace halvo::ui {

namespace {
// The shell's own frame: a fixed light look and US English, whatever the app's theme and
// language will be.
const QColor kOnSurface(0x19, 0x1C, 0x1D);

QPalette shellPalette() {
    QPalette p;
    const QColor surface(0xFA, 0xFD, 0xFD), onSurface = kOnSurface, primary(0x0A, 0xA7, 0xB2);
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, QColor(0xEE, 0xF4, 0xF4));
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::ButtonText, primary.darker(130));
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0x6F, 0x79, 0x79));
    return p;
}

// QScrollArea's own size hint asks the font for a line height, which would load the font
// before the first frame; the window is sized by its owner, so the page's hint will do.
class ShellScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override {
        const QWidget* page = widget();
        return page ? page->sizeHint() : QAbstractScrollArea::sizeHint();
    }
};
}  // namespace

QColor shellTextColour() { return kOnSurface; }

QWidget* buildShellFrame(QWidget* pages) {
    auto* frame = new QWidget;
    frame->setAutoFillBackground(true);
    frame->setPalette(shellPalette());
    frame->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    frame->setLayoutDirection(Qt::LeftToRight);

    auto* scroll = new ShellScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(28, 28, 28, 28);
    auto* cols = new QHBoxLayout;
    pages->setMaximumWidth(440);
    cols->addStretch(1);
    cols->addWidget(pages, 100);
    cols->addStretch(1);
    rows->addStretch(1);
    rows->addLayout(cols);
    rows->addStretch(1);
    scroll->setWidget(page);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(scroll);
    return frame;
}

}  // namespace halvo::ui
