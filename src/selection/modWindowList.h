// The windows on the screen at the moment it is frozen, for the overlay to outline and take
// with a click; and what lies under a point: a window, else the monitor.
#pragma once

#include <windows.h>

#include <vector>

namespace modWindowList {

// The top-level windows that the user sees, front to back, each as the user sees it (the
// compositor's frame bounds where the system gives them), in screen coordinates. Hidden,
// minimised and cloaked windows are left out, and so are the desktop's own windows and this
// program's.
std::vector<RECT> WindowsOnScreen();

// What a click at `point` takes: the first of `windows` (front to back) that holds it, else
// the first of `monitors` that holds it; empty when none does.
RECT TargetAt(const std::vector<RECT>& windows, const std::vector<RECT>& monitors, POINT point);

}  // namespace modWindowList
