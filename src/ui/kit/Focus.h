#pragma once
// Where the keyboard goes: the control a page or a panel starts with, and whether a widget
// is where the keys are now; and the keyboard rules every page follows.
#include <Qt>

class QPainter;
class QRectF;
class QWidget;

namespace halvo {

// The control that takes the keys when root shows: its first text input, else its first
// control outside the app bar, else the app bar's first action, and the back arrow only when
// root has nothing else (it would turn a stray Space into "back"); null when root has none.
// A scroll area is skipped unless it is the only way to scroll its content by keys. Follows
// the Tab order.
QWidget* firstFocusTarget(QWidget* root);
// root holds the application's focus widget.
bool holdsFocus(const QWidget* root);

// Installs, once for the application, what holds on every page and panel: Return and the
// keypad's Enter click a focused push or tool button (as Space does); a control that Tab,
// Shift+Tab or a shortcut gives the keys inside a scroll area is scrolled into view, also
// when the keys came from outside the area (the app bar, the footer); a Tab stop that cannot
// be seen (no size, or clipped away) passes the keys on, and so does a scroll area whose
// content holds a control or fits; a scroll area that keeps the keys shows the kit's ring.
// The page stack calls it.
void installKeyboardRules();
// Draws the kit's ring over w (and what it holds) while the keyboard has it: for a Tab stop
// that draws no focus mark of its own, such as a plain widget holding a card.
void drawsFocusRing(QWidget* w);
// The user's last input was a key, not the pointer: a control that gets the focus from the
// program (a redraw, a closed dialog) then shows its focus mark too, as after Tab.
bool keyboardInUse();
// A control focused for this reason shows its focus mark: Tab, Shift+Tab, or any reason but
// a click while the keyboard is in use.
bool showsFocusMark(Qt::FocusReason reason);
// Tab and Shift+Tab for a layer over the page (a dialog, the slide-in drawer): the keys go
// round root's own Tab stops in their order and never reach the page below. Returns true
// (the move is handled), also when root has no stop.
bool cycleFocusWithin(QWidget* root, bool next);
// The kit's focus ring: 2 px of the primary colour along r.
void drawFocusRing(QPainter& p, const QRectF& r, qreal radius);

}  // namespace halvo
