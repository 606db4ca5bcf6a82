#pragma once
// Work that waits for a window's first painted frame. Needs Qt Widgets only (the executable
// marks its own first frame with it).
#include <functional>

class QWidget;

namespace halvo::ui {

// Calls fn once, right after the first frame of window has been painted: of the window it
// is in, when it is not a window itself.
void onFirstFrame(QWidget* window, std::function<void()> fn);

// Calls fn once, as the first frame painted while shows() holds (asked as the frame starts)
// has been flushed to the window, in the same turn: what that turn left queued runs after fn
// (the start-up benchmark times the home screen's frame with it, as it times its minimal
// window's frame).
void onFirstFrameShowing(QWidget* window, std::function<bool()> shows, std::function<void()> fn);

}  // namespace halvo::ui
