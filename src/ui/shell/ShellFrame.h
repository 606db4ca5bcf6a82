#pragma once
// The start-up shell's frame: a fixed light look and US English, whatever the app's theme and
// language will be, with the shell's pages centred in a scroll area. Needs Qt Widgets only:
// the executable shows it, with the progress page, as its first frame while the client loads.
#include <QColor>

class QWidget;

namespace halvo::ui {

// The frame around pages (which it takes); pages is held to the shell's width.
QWidget* buildShellFrame(QWidget* pages);
// The colour of the shell's texts.
QColor shellTextColour();

}  // namespace halvo::ui
