// The monitors of the desktop: where each one is, their bounds, and what no monitor shows.
#pragma once

#include <windows.h>

#include <vector>

#include "handles/handle.h"

namespace modMonitors {

// Every monitor's rectangle on the screen, in physical pixels.
std::vector<RECT> MonitorRects();

// The bounding rectangle of every monitor (the virtual screen); the primary's top left is
// (0, 0), so a monitor left of or above it makes the left or top negative.
RECT Desktop();

// What of `area` (screen coordinates) the monitors show and what no monitor shows, with the
// area's top left as (0, 0): the shown part as rectangles that don't overlap, the rest as a
// region; no region when every pixel of the area is on a monitor.
struct Coverage {
  std::vector<RECT> shown;
  handles::UniqueRegion uncovered;
};
Coverage Cover(const RECT& area);

// Where a window with this rectangle goes so that the user sees it: where it is when a
// monitor shows some of it, else onto the monitor nearest to it, inside its work area.
POINT OnAMonitor(const RECT& window);

}  // namespace modMonitors
