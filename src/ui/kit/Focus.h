#pragma once
// Where the keyboard goes: the control a page or a panel starts with, and whether a widget
// is where the keys are now.
class QWidget;

namespace halvo {

// The control that takes the keys when root shows: its first text input, else its first
// control outside the app bar (the back arrow would turn a stray Space into "back"), else
// the first one of the app bar; null when root has none. Follows the Tab order.
QWidget* firstFocusTarget(QWidget* root);
// root holds the application's focus widget.
bool holdsFocus(const QWidget* root);

}  // namespace halvo
